// The character list screen: twelve list places up to the current one, the current character's
// portrait and sprite, a count or a time, with sound effects from its own bank while it enters;
// its exit slides each owner by a case the guest table picks. The family's pieces otherwise; a
// member without memory is left out.
#include "guest/frame_core/frame_core.h"
#include "guest/sprite_control/sprite_control.h"
#include "guest/statistics/statistics.h"

namespace guest {

// Fills sixteen sprite owners from loaded art, brings them in by a timed table, waits for confirm,
// then slides and fades them out. func_00360E50 constructs the screen, and func_00360C60 has to
// store the kind, list and place before the update func_0035FDE0 runs its first step. The update
// keeps its position in CL::step: the low steps load, list_rows fills the owners, 256 to 513 show
// them, 768 and 769 slide them out, and 0xFF00 on closes. Owners, flags, sound bank and holders
// live in the task's fields, and func_00360CC0 releases them just before the task ends.
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect
GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);  // sound bank load step
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);  // sound bank file
GUEST_DECLARE2(func_001B6630, 0x001B6630, 0x001B7A60);  // SoundBank constructor
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // digits
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // owner time
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // record frame
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // owner set-up
GUEST_DECLARE2(func_00360CC0, 0x00360CC0, 0x00366D90);

namespace {
namespace CL = CharacterListScreen;

constexpr u32 k_list_appear = 0x00414A30;
constexpr u32 k_list_places = 0x00414810;  // per owner: count record table, x, y, depth
constexpr u32 k_list_time_rows = 0x00414920;
constexpr u32 k_list_slides = 0x004BBDD0;  // per owner: the exit case's code address
constexpr u32 k_list_sound_file = 5661, k_list_sound_size = 76, k_list_flags_size = 16;
constexpr u32 k_list_sound_enter = 5, k_list_sound_portrait = 8;
// Offsets from the start of func_0035FDE0. Added to its address 0x0035FDE0 they give 0x00360A30,
// 0x00360A78 and 0x00360AB8, the three entries registered at the end of the file, so the two sets
// have to change together.
constexpr u32 k_list_case_right = 0xC50, k_list_case_left = 0xC98, k_list_case_none = 0xCD8;
constexpr u32 k_sound_bank_vptr = 72;

u32 list_owner(u32 owners, u32 i) { return owners + k_sprite_owner_size * i; }
// A record's word at +188 points to its frame, which holds the width as a u16 at +52 and the
// height at +54. Both helpers follow that pointer, so the record needs its frame set first.
f32 list_frame_w(GuestContext* ctx, u32 record) { return cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, record + 188) + 52)); }
f32 list_frame_h(GuestContext* ctx, u32 record) { return cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, record + 188) + 54)); }
void list_sound(GuestContext* ctx, u32 t, u32 sound, u32 ra) {
    // A bank of 0 means its allocation failed in step 0; the screen then runs on silently.
    if (u32 bank = CL::sounds.get(ctx, t)) call(ctx, func_001B5FF0, ra, bank, sound, 127u, 64u);
}
bool list_busy(GuestContext* ctx, u32 holder, u32 ra) {
    // A missing holder counts as not busy, so a failed allocation cannot hold up step 2.
    return holder && vcall(ctx, holder, ArtHolder::vptr.offset, ArtHolder::slot_busy, ra) != 0;
}

void list_rows(GuestContext* ctx, u32 t, u32 owners, u32 frames, u32 ra) {
    // Sets up all the owners first, then gives them their contents. It runs once, from step 2,
    // after the art, sounds and portrait have finished loading, because frames and sizes are read
    // here.
    s32 kind = CL::kind.get(ctx, t);
    u32 table = kind == 4 ? k_list_time_rows : k_list_places, flags = CL::owner_flags.get(ctx, t);
    for (u32 i = 0; i < CL::owner_count; ++i) {
        poll(ctx);
        u32 owner = list_owner(owners, i), row = table + 16 * i;
        call(ctx, func_0030FCB0, ra, owner, frames, 0u, ld<u32>(ctx, row), (u32)-1, ld_f(ctx, row + 12));
        ranking_family_rest(ctx, owner, row, ra);
        // Clears the owner's "has appeared" byte. Step 257 sets bit 0 in it and step 512 reads it
        // for owner 15; the array may be null, hence the test.
        if (flags) st<u8>(ctx, flags + i, 0);
    }
    s32 k = CL::place.get(ctx, t);
    u32 list = CL::list.get(ctx, t);
    for (s32 j = 0; j < 12; ++j) {
        poll(ctx);
        u32 owner = list_owner(owners, (u32)j);
        // Places after the current one get no frame, and places before it also get the hide call.
        // With k = 3, owners 0 to 3 get a frame, 0 to 2 are hidden, and 4 to 11 are only sized
        // below.
        if (j <= k) {
            // List entries are 8 bytes with the character id at +4. Place 11 takes the stored
            // character instead, since func_00360C60 may have replaced the id from the list.
            u32 id = j >= 11 ? (u32)CL::character.get(ctx, t) : ld<u16>(ctx, list + 8 * (u32)j + 4);
            call(ctx, func_0030F550, ra, owner, id, 1u, 0u);
            if (j < k) ranking_owner_call(ctx, owner, k_owner_slot_hide, ra, 0u, 0u);
        }
        u32 r = ranking_record(ctx, owner, 1);
        ranking_record_set(ctx, r, k_record_slot_width, 52.8f, ra);
        ranking_record_set(ctx, r, k_record_slot_height, 35.2f, ra);
        // Minus half the size centres the record on its owner. The size is read back through the
        // getters, so width and height must be set before this: 52.8 by 35.2 gives an offset of
        // -26.4, -17.6 if the getters return what was set.
        ranking_record_set(ctx, r, k_record_slot_x, fmul(-0.5f, ranking_record_get(ctx, r, k_record_slot_get_width, ra)), ra);
        ranking_record_set(ctx, r, k_record_slot_y, fmul(-0.5f, ranking_record_get(ctx, r, k_record_slot_get_height, ra)), ra);
    }

    // The current character's sprite, right-aligned on its layout's x.
    u32 sprite = list_owner(owners, 14);
    call(ctx, func_0030F550, ra, sprite, (u32)CL::character.get(ctx, t) + 45, 2u, 0u);
    call(ctx, func_0030F310, ra, sprite, 2u);
    u32 r2 = ranking_record(ctx, sprite, 2);
    s32 right = ld<s32>(ctx, SpriteOwner::layout.get(ctx, sprite) + 16 * 2 + 4);
    // Takes the frame's width off the layout's x so that the right edge stays put whatever the
    // sprite's width: x 600 and width 120 give 480.
    ranking_record_set(ctx, r2, k_record_slot_x, cvt_s_w(right - (s32)ld<u16>(ctx, ld<u32>(ctx, r2 + 188) + 52)), ra);

    u32 value = list_owner(owners, 13);
    // Kind 4 shows the time and kind 2 the zero-based place; other kinds leave owner 13 without a
    // value.
    if (kind == 4)
        ranking_family_time(ctx, value, CL::time.get(ctx, t), 2, ra);
    else if (kind == 2)
        call(ctx, func_0030E580, ra, value, 2u, 2u, (u32)k);

    u32 portrait_frames = ranking_family_frames(ctx, CL::portrait.get(ctx, t));
    if (portrait_frames == 0) return;  // no portrait: owner 15 stays empty
    u32 portrait = list_owner(owners, 15);
    SpriteOwner::frames.set(ctx, portrait, portrait_frames);
    call(ctx, func_0030F550, ra, portrait, 1u, 0u, 0u);
    call(ctx, func_0030F310, ra, portrait, 0u);
    u32 r0 = ranking_record(ctx, portrait, 0);
    // Centres the portrait horizontally and puts its bottom edge on the owner's origin: a 200 by
    // 300 frame gets the offset -100, -300.
    ranking_record_set(ctx, r0, k_record_slot_x, fmul(-0.5f, list_frame_w(ctx, r0)), ra);
    ranking_record_set(ctx, r0, k_record_slot_y, fneg(list_frame_h(ctx, r0)), ra);
}

// An owner's exit slide by the case its table word names; a word naming no case slides nothing.
void list_slide(GuestContext* ctx, u32 owner, u32 i, f32 v, u32 target, u32 self) {
    f32 by;
    if (target == self + k_list_case_right) {
        by = v;
    } else if (target == self + k_list_case_left) {
        by = fneg(v);
    } else {
        if (target != self + k_list_case_none) {
            // The flag is static, so the message appears once per run of the program, not once per
            // owner or screen.
            static bool told;
            if (!told) log_line("guest", "character list: slide case %08X of owner %u is not one of the three", target, i);
            told = true;
        }
        return;
    }
    vcall(ctx, owner, 0, k_owner_slot_get_x, self);
    // ret_f_of reads the result the getter has just left in the context, so no other guest call
    // may come between these two lines.
    vcall(ctx, owner, 0, k_owner_slot_x, self, fadd(ret_f_of(ctx), by));
}
}  // namespace

// The flags and the sound bank are zeroed here because func_00360CC0 and list_sound test or
// release them, perhaps before step 0 or 2 has filled them.
GUEST_FUNCTION_EU(0x00360E50, 0x70, func_00360E50) {
    u32 t = arg<0>(ctx);
    ranking_family_construct(ctx, t, {CL::vt_main, CL::vt_second, CL::vt_third}, k_list_members, self,
                             "the character list screen's class tables");
    CL::owner_flags.set(ctx, t, 0);
    CL::sounds.set(ctx, t, 0);
    ret(ctx, t);
}

// Stores the list's address and not a copy, so the list has to stay valid until list_rows has read
// it in step 2. With k = 3 the character comes from list + 28 and the image number from list + 30.
GUEST_FUNCTION_EU(0x00360C60, 0x60, func_00360C60) {
    u32 t = arg<0>(ctx), list = arg<2>(ctx);
    s32 kind = arg<1, s32>(ctx), k = arg<3, s32>(ctx);
    CL::kind.set(ctx, t, kind);
    CL::list.set(ctx, t, list);
    CL::place.set(ctx, t, k);
    CL::character.set(ctx, t, ld<u16>(ctx, list + 8 * (u32)k + 4));
    if (kind == 2 && k == 11) CL::character.set(ctx, t, 15);
    CL::image_number.set(ctx, t, ld<u16>(ctx, list + 8 * (u32)k + 6));
    CL::time.set(ctx, t, arg_f<0>(ctx));
}

// The Japanese result screen releases its members through this function's copy func_00360CC0.
GUEST_FUNCTION2(0x00360CC0, 0xF0, 0x00366D90, 0xF0, func_00360CC0) {
    // Owners go before the holders whose frames they were given, and the view goes last because
    // the holders were started on it. The flags and bank fields are zeroed so that no stale
    // address stays behind.
    u32 t = arg<0>(ctx);
    ranking_family_drop_task(ctx, CL::image.addr(t), self);
    ranking_family_drop_owners(ctx, CL::owners.addr(t), self);
    call(ctx, func_00100430, self, CL::owner_flags.get(ctx, t));
    CL::owner_flags.set(ctx, t, 0);
    ranking_family_drop_holder(ctx, CL::holder.addr(t), self);
    ranking_family_drop_holder(ctx, CL::portrait.addr(t), self);
    if (u32 bank = CL::sounds.get(ctx, t)) vcall(ctx, bank, k_sound_bank_vptr, 8, self, 1u);
    CL::sounds.set(ctx, t, 0);
    ranking_family_drop_view(ctx, CL::view.addr(t), CL::owns_view.addr(t), self);
}

namespace {
// The slide out from owner `from` (whose case is `first`, 0: the table's), then the end of the
// slide when owner 0 has faded out.
void list_slide_out(GuestContext* ctx, u32 t, u32 owners, u32 from, u32 first, f32 dt, u32 self) {
    // Both amounts scale with the frame step: dt = 1 gives a slide of about 8.53 and a fade amount
    // of about 0.033.
    f32 v = fdiv(fmul(512.0f, dt), 60.0f), d = fdiv(dt, 30.0f);
    for (u32 i = from; owners && i < CL::owner_count; ++i) {
        poll(ctx);
        u32 owner = list_owner(owners, i);
        // The override applies to the starting owner alone; a first of 0 leaves that one to the
        // table too.
        list_slide(ctx, owner, i, v, i == from && first != 0 ? first : ld<u32>(ctx, k_list_slides + 4 * i), self);
        ranking_family_fade(ctx, owner, d, self);
    }
    // Owner 0 alone decides the end, even when the loop started at a later owner. Without owners
    // the slide ends at once, so the screen can still close.
    if (owners == 0 || SpriteOwner::opacity.get(ctx, list_owner(owners, 0)) <= 0.0f) CL::step.set(ctx, t, 0xFF00);
}
}  // namespace

// A slide case entered through the table goes on with the slide loop at the owner the update keeps
// in $s1, for the screen in $s0: that owner slides by the entry's own case, the later ones by the
// table, and the frame ends as the slide's does.
GUEST_FUNCTION_EU(0x0035FDE0, 0xE80, func_0035FDE0) {
    // A nonzero entry means control arrived at one of the slide cases, so the arguments are not
    // the update's: screen and owner index come from the registers. The index is unsigned, so a
    // negative one is refused as well, and the tail still runs to finish the frame.
    if (entry != 0) {
        u32 t = (u32)reg(ctx, S0), i = (u32)reg(ctx, S1);
        if (i >= CL::owner_count) {
            static bool logged = false;
            if (!logged) log_line("guest", "character list: slide owner %u entered at %08X is past the sixteen; none slides", i, entry);
            logged = true;
        } else {
            list_slide_out(ctx, t, CL::owners.get(ctx, t), i, entry, ld_f(ctx, default_draw_step), self);
        }
        return ranking_family_tail(ctx, CL::owners.get(ctx, t), CL::owner_count, ld_f(ctx, default_draw_step), self);
    }
    u32 t = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u16 step = CL::step.get(ctx, t);
    // Changes the field and the local copy together. A later plain "if" can therefore run the new
    // step in the same frame (1 into 2, 256 into 257, 512 into 513), while an "else if" leaves it
    // for the next frame.
    auto go = [&](u16 s) { CL::step.set(ctx, t, step = s); };
    u32 owners = CL::owners.get(ctx, t), flags = CL::owner_flags.get(ctx, t);
    u32 count = CL::owner_count;

    if (step == 0) {
        ranking_family_open(ctx, t, k_list_members, CL::image_number.get(ctx, t), self);
        u32 bank = call(ctx, func_00100670, self, k_list_sound_size);
        if (bank) {
            call(ctx, func_001B6630, self, bank);
        } else {
            log_line("guest", "character list: no memory for its sound bank; it plays no sounds");
        }
        CL::sounds.set(ctx, t, bank);
        if (bank) {
            vcall(ctx, bank, k_sound_bank_vptr, 12, self, 8u);
            call(ctx, func_001B62D0, self, bank, k_list_sound_file, (u32)-1);
        }
        CL::holder.set(ctx, t, ranking_family_start_holder(ctx, ArtHolder::vt_list, CL::view.get(ctx, t), self));
        go(1);
    } else if (step == 1) {
        u32 image = CL::image.get(ctx, t);
        // A missing image counts as shown, so the screen does not wait for it forever.
        if (image == 0 || ScreenImageTask::step.get(ctx, image) == ScreenImageTask::step_shown) {
            CL::portrait.set(ctx, t,
                             ranking_family_new_portrait(ctx, (u32)CL::character.get(ctx, t), CL::view.get(ctx, t), self));
            go(2);
        }
    }
    if (step == 2) {
        u32 bank = CL::sounds.get(ctx, t);
        // The tests short-circuit: the sound bank's load step runs only once the art is ready, and
        // the portrait is asked only after both.
        if (list_busy(ctx, CL::holder.get(ctx, t), self) || (bank && call(ctx, func_001B60C0, self, bank) != 0) ||
            list_busy(ctx, CL::portrait.get(ctx, t), self)) {
            ranking_family_tail(ctx, owners, count, dt, self);
            return;
        }
        u32 frames = ranking_family_frames(ctx, CL::holder.get(ctx, t));
        if (frames) {
            owners = ranking_family_new_owners(ctx, count, self);
            CL::owners.set(ctx, t, owners);
            flags = call(ctx, func_00100530, self, k_list_flags_size);
            CL::owner_flags.set(ctx, t, flags);
            if (owners) list_rows(ctx, t, owners, frames, self);
        } else {
            log_line("guest", "character list: its art did not load; it shows nothing");
        }
        // Taken with or without art. With no owners the later steps still run, so the player can
        // confirm and leave.
        go(256);
    } else if (step == 256) {
        ranking_family_place(ctx, owners, count, k_list_appear, CL::view.get(ctx, t), self);
        CL::timer.set(ctx, t, 0.0f);
        CL::next_entry.set(ctx, t, 0);
        list_sound(ctx, t, k_list_sound_enter, self);
        go(257);
    }
    if (step == 257) {
        CL::timer.set(ctx, t, fadd(CL::timer.get(ctx, t), dt));
        s32 k = CL::next_entry.get(ctx, t);
        u32 e = k_list_appear + AppearEntry::size * (u32)k;
        // A negative start ends the table; the step then waits for the last owners to stop moving.
        // At most one entry is handled per frame, so two entries with the same start appear one
        // frame apart.
        if (AppearEntry::start.get(ctx, e) < 0) {
            if (!ranking_family_moving(ctx, owners, count, self)) go(512);
        } else if (CL::timer.get(ctx, t) >= cvt_s_w(AppearEntry::start.get(ctx, e))) {
            if (u32 owner = ranking_family_appear_owner(ctx, owners, count, e)) {
                u32 o = (u32)AppearEntry::owner.get(ctx, e), place = k_list_places + 16 * o;
                vcall(ctx, owner, 0, k_owner_slot_move, self, ld_f(ctx, place + 4), ld_f(ctx, place + 8),
                      cvt_s_w(AppearEntry::duration.get(ctx, e)));
                if (flags) st<u8>(ctx, flags + o, (u8)(ld<u8>(ctx, flags + o) | 1));
                if (o == 15) list_sound(ctx, t, k_list_sound_portrait, self);
            }
            // The entry is passed even when it has no owner to move, otherwise the table would
            // stop there.
            CL::next_entry.set(ctx, t, k + 1);
        }
        if (ranking_family_pressed(ctx, self) & k_ranking_confirm) go(512);
        ranking_family_tail(ctx, owners, count, dt, self);
        // Returning here keeps a change to 512 for the next frame; without it the step below would
        // run at once and the tail a second time.
        return;
    }
    if (step == 512) {
        for (u32 i = 0; owners && i < count; ++i) {
            poll(ctx);
            // Puts each owner at its resting place, which also brings in those that a confirm
            // skipped during 257.
            ranking_family_rest(ctx, list_owner(owners, i), k_list_places + 16 * i, self);
        }
        // Plays the portrait's sound if owner 15 had not yet appeared when the entrance was cut
        // short. With the flag set it has already played.
        if (!(flags && (ld<u8>(ctx, flags + 15) & 1))) list_sound(ctx, t, k_list_sound_portrait, self);
        CL::timer.set(ctx, t, 5.0f);
        go(513);
    }
    if (step == 513) {
        if (ranking_family_pressed(ctx, self) & k_ranking_confirm) go(768);
    } else if (step == 768 || step == 769) {
        // Must come before the slide, which may write 0xFF00 to the step field; afterwards it
        // would overwrite that and the screen would not close.
        go(769);
        list_slide_out(ctx, t, owners, 0, 0, dt, self);
    } else if (step == 0xFF00 || step == 0xFF01) {
        u32 image = CL::image.get(ctx, t);
        if (step == 0xFF00) {
            ranking_family_leave(ctx, image, owners, count, self);
            go(0xFF01);
        }
        if (ranking_family_gone(ctx, image, owners, count, self)) {
            // The members are released while the task still exists, and only then is the task
            // ended.
            call(ctx, func_00360CC0, self, t);
            call(ctx, func_00139AB0, self, t);
        }
    }
    // Reads the owners' field again, because the release above may have dropped the array that the
    // local variable still points to.
    ranking_family_tail(ctx, CL::owners.get(ctx, t), count, dt, self);
}
GUEST_ENTRY_EU(0x00360A30, func_0035FDE0);
GUEST_ENTRY_EU(0x00360A78, func_0035FDE0);
GUEST_ENTRY_EU(0x00360AB8, func_0035FDE0);

}  // namespace guest
