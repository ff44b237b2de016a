// The record result screen: the place a new result took in a ranking (or a mark for none), the
// character and portrait, the score or the time, with a shrinking trail on the place mark when
// the result was placed. The family's pieces otherwise; a member without memory is left out.
#include "guest/frame_core/frame_core.h"
#include "guest/sprite_control/sprite_control.h"
#include "guest/statistics/statistics.h"

namespace guest {

// Runs a stepped task that loads its art, fills five sprite owners from the values stored by
// func_0035FCE0, and plays them in and out. Each call of func_0035EC80 acts on the stored step and
// may fall through into the next. record_rows fills the owners once; func_0035E7E0 and
// func_0035EA70 find the same owners through the task, so its owners field must be set before they
// are called. Steps 0 to 2 load, 256 to 259 play the entrance and trail, 512 and 513 hold, 768 and
// 769 fade, and 0xFF00 and 0xFF01 release.
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);  // folded character id
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // digits
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // owner time
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // record frame
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // owner set-up
GUEST_DECLARE_EU(func_0035E7E0);
GUEST_DECLARE_EU(func_0035EA70);
GUEST_DECLARE_JP(func_00364A10);  // the Japanese time screen's time

namespace {
namespace RR = RecordResultScreen;

// The screen's tables have no Japanese address: the Japanese run ends at their first use.
u32 record_appear_table(GuestContext* ctx) { return eu_data(ctx, 0x00414F30, "the record result screen's entrance"); }
// per owner: score record table, x, y, depth
u32 record_place_table(GuestContext* ctx) { return eu_data(ctx, 0x00414E70, "the record result screen's places"); }
u32 record_time_row_table(GuestContext* ctx) { return eu_data(ctx, 0x00414ED0, "the record result screen's time rows"); }
constexpr f32 k_record_trail = 90.0f;

u32 record_owner(u32 owners, u32 i) { return owners + k_sprite_owner_size * i; }
// The size of a record's current SpriteFrame.
f32 record_frame_w(GuestContext* ctx, u32 record) { return cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, record + 188) + 52)); }
f32 record_frame_h(GuestContext* ctx, u32 record) { return cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, record + 188) + 54)); }
// Puts the middle of a record at x = at: with at 368 and a width of 100, x becomes 318. The record
// must already have its size, so callers run func_0030F310 on it first.
void record_centre_x(GuestContext* ctx, u32 record, f32 at, u32 ra) {
    ranking_record_set(ctx, record, k_record_slot_x,
                       fsub(at, fmul(0.5f, ranking_record_get(ctx, record, k_record_slot_get_width, ra))), ra);
}

void record_rows(GuestContext* ctx, u32 t, u32 owners, u32 frames, u32 ra) {
    // A time (kind 4) is set up from its own rows, but only the table address and the depth are
    // read from them. The resting place below comes from the place table for either choice.
    u32 table = RR::kind.get(ctx, t) == 4 ? record_time_row_table(ctx) : record_place_table(ctx);
    for (u32 i = 0; i < RR::owner_count; ++i) {
        poll(ctx);
        u32 owner = record_owner(owners, i), row = table + 16 * i;
        call(ctx, func_0030FCB0, ra, owner, frames, 0u, ld<u32>(ctx, row), (u32)-1, ld_f(ctx, row + 12));
        ranking_family_rest(ctx, owner, record_place_table(ctx) + 16 * i, ra);
    }
    // Right-aligns the header's record 2 at x = 472: a width of 200 gives 272.
    u32 header = ranking_record(ctx, record_owner(owners, 1), 2);
    ranking_record_set(ctx, header, k_record_slot_x,
                       fsub(472.0f, ranking_record_get(ctx, header, k_record_slot_get_width, ra)), ra);

    u32 mark = record_owner(owners, 0);
    s32 position = RR::position.get(ctx, t);
    // Positions 0 to 4 pick frames 48 to 52, and 5 or more share frame 53. Step 257 uses the same
    // limit of 5 to decide whether the trail plays, so the two must change together.
    u32 place_frame = position < 5 ? 48 + (u32)position : 53;
    s32 n = SpriteOwner::count.get(ctx, mark);
    // Every record of the mark gets the same frame, centred on the owner's origin, because
    // func_0035E7E0 later turns all but the last into scaled copies.
    for (s32 j = 0; j < n; ++j) {
        poll(ctx);
        call(ctx, func_0030F550, ra, mark, place_frame, (u32)j, 0u);
        call(ctx, func_0030F310, ra, mark, (u32)j);
        u32 r = ranking_record(ctx, mark, (u32)j);
        ranking_record_set(ctx, r, k_record_slot_x, fmul(-0.5f, ranking_record_get(ctx, r, k_record_slot_get_width, ra)), ra);
        ranking_record_set(ctx, r, k_record_slot_y, fmul(-0.5f, ranking_record_get(ctx, r, k_record_slot_get_height, ra)), ra);
    }

    u32 fighter = record_owner(owners, 2);
    // The folded character id serves directly as the frame number of record 2. Its size has to be
    // set from that frame before the centring below can use it.
    call(ctx, func_0030F550, ra, fighter, call(ctx, func_0017BFE0, ra, RR::character.get(ctx, t)), 2u, 0u);
    call(ctx, func_0030F310, ra, fighter, 2u);
    u32 name = ranking_record(ctx, fighter, 2);
    record_centre_x(ctx, name, 368.0f, ra);
    ranking_record_set(ctx, name, k_record_slot_y,
                       fsub(252.0f, fmul(0.5f, ranking_record_get(ctx, name, k_record_slot_get_height, ra))), ra);
    ranking_owner_call(ctx, fighter, k_owner_slot_refresh, ra);

    u32 value = record_owner(owners, 3);
    if (RR::kind.get(ctx, t) == 4) {
        // The Japanese screen draws its time through its own routine.
        if (is_jp()) call(ctx, func_00364A10, ra, t);
        else call(ctx, func_0035EA70, ra, t);
    } else if (RR::kind.get(ctx, t) == 3) {
        // The score goes into the digit records from record 1 on, while record 0 takes frame 45,
        // as it takes frame 44 for a time.
        call(ctx, func_0030E580, ra, value, 1u, 3u, RR::score.get(ctx, t));
        call(ctx, func_0030F550, ra, value, 45u, 0u, 0u);
        call(ctx, func_0030F310, ra, value, 0u);
        record_centre_x(ctx, ranking_record(ctx, value, 0), 368.0f, ra);
    }

    u32 portrait_frames = ranking_family_frames(ctx, RR::portrait.get(ctx, t));
    if (portrait_frames == 0) return;  // no portrait: owner 4 stays empty
    u32 portrait = record_owner(owners, 4);
    SpriteOwner::frames.set(ctx, portrait, portrait_frames);
    call(ctx, func_0030F550, ra, portrait, 0u, 0u, 0u);
    call(ctx, func_0030F310, ra, portrait, 0u);
    u32 r = ranking_record(ctx, portrait, 0);
    // The portrait is centred on its owner's x and ends at the owner's y: a frame of 128 by 200
    // starts at (-64, -200).
    ranking_record_set(ctx, r, k_record_slot_x, fmul(-0.5f, record_frame_w(ctx, r)), ra);
    ranking_record_set(ctx, r, k_record_slot_y, fneg(record_frame_h(ctx, r)), ra);
}

void record_trail(GuestContext* ctx, u32 t, f32 s, u32 ra) { call(ctx, func_0035E7E0, ra, t, s); }
void record_show_mark(GuestContext* ctx, u32 owners, u32 hide, u32 ra) {
    if (owners) ranking_owner_call(ctx, record_owner(owners, 0), k_owner_slot_hide, ra, hide, (u32)-1);
}
}  // namespace

// The Japanese copy takes its European twin's size: no Japanese neighbour of it is placed.
GUEST_FUNCTION2(0x0035FD00, 0x70, 0x00365D10, 0x70, func_0035FD00) {
    u32 o = arg<0>(ctx);
    ranking_family_construct(ctx, o, {RR::vt_main, RR::vt_second, RR::vt_third}, k_record_members, self,
                             "the record result screen's class tables");
    ret(ctx, o);
}

// Stores what the steps read later. Kind 3 shows the score and kind 4 the time; the image number
// is used by step 0, so this has to run before the first step.
GUEST_FUNCTION_EU(0x0035FCE0, 0x20, func_0035FCE0) {
    u32 t = arg<0>(ctx);
    RR::kind.set(ctx, t, arg<1, s32>(ctx));
    RR::position.set(ctx, t, arg<2, s32>(ctx));
    RR::score.set(ctx, t, arg<3>(ctx));
    RR::time.set(ctx, t, arg_f<0>(ctx));
    RR::character.set(ctx, t, arg<4>(ctx));
    RR::image_number.set(ctx, t, arg<5, s32>(ctx));
}

// The trail: the place mark's records before the last are copies, scaled down from s to 1.0.
GUEST_FUNCTION_EU(0x0035E7E0, 0x290, func_0035E7E0) {
    u32 t = arg<0>(ctx);
    f32 s = arg_f<0>(ctx);
    u32 owners = RR::owners.get(ctx, t);
    if (owners == 0) return;
    u32 mark = record_owner(owners, 0);
    s32 n = SpriteOwner::count.get(ctx, mark);
    // With n = 4 and s = 5.0, d is 4.0 and the copies j = 0, 1, 2 get the scales 5, 4 and 3 and
    // the parameters 0.125, 0.25 and 0.375. The last record is not scaled.
    f32 d = fsub(s, 1.0f), fn = cvt_s_w(n);
    for (s32 j = 0; j < n - 1; ++j) {
        poll(ctx);
        f32 f = fdiv(cvt_s_w(j + 1), fn);
        f32 g = fadd(1.0f, fdiv(fmul(cvt_s_w(n - j), d), fn));
        // At s = 1.0 d is zero, so each copy comes out at exactly 1.0 and is hidden.
        if (g > 1.0f) {
            u32 r = ranking_record(ctx, mark, (u32)j);
            f32 w = record_frame_w(ctx, r), h = record_frame_h(ctx, r);
            ranking_record_set(ctx, r, k_record_slot_width, fmul(g, w), self);
            ranking_record_set(ctx, r, k_record_slot_height, fmul(g, h), self);
            ranking_record_set(ctx, r, k_record_slot_x, fmul(g, fmul(-0.5f, w)), self);
            // Scales about y = 20 instead of the centre: a height of 40 at scale 5 starts at -180
            // and still ends at 20. At scale 1 this gives the plain centred -0.5 * h.
            ranking_record_set(ctx, r, k_record_slot_y, fadd(20.0f, fmul(g, fsub(fmul(-0.5f, h), 20.0f))), self);
            ranking_record_set(ctx, r, k_record_slot_param, fmul(0.5f, f), self);
            ranking_owner_call(ctx, mark, k_owner_slot_hide, self, 0u, (u32)j);
        } else {
            ranking_owner_call(ctx, mark, k_owner_slot_hide, self, 1u, (u32)j);
        }
    }
    ranking_owner_call(ctx, mark, k_owner_slot_hide, self, 0u, (u32)(n - 1));
}

// Writes the task's time into owner 3, then centres its record 0. It does nothing for another kind
// or before the owners exist.
GUEST_FUNCTION_EU(0x0035EA70, 0x210, func_0035EA70) {
    u32 t = arg<0>(ctx);
    u32 owners = RR::owners.get(ctx, t);
    if (RR::kind.get(ctx, t) != 4 || owners == 0) return;
    u32 value = record_owner(owners, 3);
    ranking_family_time(ctx, value, RR::time.get(ctx, t), 1, self);
    call(ctx, func_0030F550, self, value, 44u, 0u, 0u);
    call(ctx, func_0030F310, self, value, 0u);
    record_centre_x(ctx, ranking_record(ctx, value, 0), 368.0f, self);
}

// The Japanese copy takes its European twin's size: no Japanese neighbour of it is placed.
GUEST_FUNCTION2(0x0035EC80, 0xF20, 0x00364C90, 0xF20, func_0035EC80) {
    u32 t = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u16 step = RR::step.get(ctx, t);
    // Updates the local step along with the stored one, so a later "if" in the same call can act
    // on the new step, while an "else if" of the same chain waits for the next call.
    auto go = [&](u16 s) { RR::step.set(ctx, t, step = s); };
    u32 owners = RR::owners.get(ctx, t);
    u32 count = RR::owner_count;

    if (step == 0) {
        ranking_family_open(ctx, t, k_record_members, RR::image_number.get(ctx, t), self);
        const u32 holder_class = eu_data(ctx, ArtHolder::vt_record, "the record screen's art holder class table");
        RR::holder.set(ctx, t, ranking_family_start_holder(ctx, holder_class, RR::view.get(ctx, t), self));
        go(1);
    } else if (step == 1) {
        u32 image = RR::image.get(ctx, t);
        // The portrait is not started until the background image is shown; a missing image counts
        // as shown.
        if (image == 0 || ScreenImageTask::step.get(ctx, image) == ScreenImageTask::step_shown) {
            RR::portrait.set(ctx, t, ranking_family_new_portrait(ctx, RR::character.get(ctx, t), RR::view.get(ctx, t), self));
            go(2);
        }
    }
    if (step == 2) {
        u32 holders[2] = {RR::holder.get(ctx, t), RR::portrait.get(ctx, t)};
        for (u32 h : holders) {  // no poll: the two holders
            // While either holder is busy the step stays at 2, but the tail still has to run for
            // this call.
            if (h && vcall(ctx, h, ArtHolder::vptr.offset, ArtHolder::slot_busy, self) != 0) {
                ranking_family_tail(ctx, owners, count, dt, self);
                return;
            }
        }
        u32 frames = ranking_family_frames(ctx, RR::holder.get(ctx, t));
        if (frames) {
            owners = ranking_family_new_owners(ctx, count, self);
            // Stored before record_rows runs, because func_0035EA70 reads the owners from the task
            // and would otherwise draw no time.
            RR::owners.set(ctx, t, owners);
            if (owners) record_rows(ctx, t, owners, frames, self);
        } else {
            log_line("guest", "record result screen: its art did not load; it shows nothing");
        }
        go(256);
    } else if (step == 256) {
        ranking_family_place(ctx, owners, count, record_appear_table(ctx), RR::view.get(ctx, t), self);
        // The mark stays hidden through the entrance, until step 258 or 512 shows it.
        record_show_mark(ctx, owners, 1, self);
        RR::timer.set(ctx, t, 0.0f);
        RR::next_entry.set(ctx, t, 0);
        go(257);
    }
    if (step == 257) {
        RR::timer.set(ctx, t, fadd(RR::timer.get(ctx, t), dt));
        s32 k = RR::next_entry.get(ctx, t);
        // At most one entry starts per call, so two entries with the same start time begin on
        // successive calls. A negative start ends the list.
        u32 e = record_appear_table(ctx) + AppearEntry::size * (u32)k;
        bool moving = false;
        if (AppearEntry::start.get(ctx, e) < 0) {
            moving = ranking_family_moving(ctx, owners, count, self);
            // A result in the first five goes on to the trail, any other straight to the resting
            // screen.
            if (!moving) go(RR::position.get(ctx, t) < 5 ? 258 : 512);
        } else if (RR::timer.get(ctx, t) >= cvt_s_w(AppearEntry::start.get(ctx, e))) {
            if (u32 owner = ranking_family_appear_owner(ctx, owners, count, e)) {
                u32 place = record_place_table(ctx) + 16 * (u32)AppearEntry::owner.get(ctx, e);
                vcall(ctx, owner, 0, k_owner_slot_move, self, ld_f(ctx, place + 4), ld_f(ctx, place + 8),
                      cvt_s_w(AppearEntry::duration.get(ctx, e)));
            }
            // Advances even when the entry yielded no owner, so that entry can't hold up the rest.
            RR::next_entry.set(ctx, t, k + 1);
        }
        if (!moving) {
            // This runs after the choice of 258 above, so a press in the same call wins and skips
            // the trail. No press is read while the list is done but owners still move.
            if (ranking_family_pressed(ctx, self) & k_ranking_confirm) go(512);
            if (owners) {
                u32 header = record_owner(owners, 1);
                vcall(ctx, header, 0, k_owner_slot_height, self);
                // The value rises as the slot's result falls: 32 gives 0, 16 gives 0.5 and 0 gives
                // 1.0.
                call(ctx, func_0030E810, self, header, fdiv(fsub(32.0f, ret_f_of(ctx)), 32.0f));
            }
        }
        ranking_family_tail(ctx, owners, count, dt, self);
        return;
    }
    if (step == 258) {
        // The timer served the entrance until here and now counts the trail from zero.
        RR::timer.set(ctx, t, 0.0f);
        record_trail(ctx, t, 5.0f, self);
        record_show_mark(ctx, owners, 0, self);
        go(259);
    }
    if (step == 259) {
        f32 time = fadd(RR::timer.get(ctx, t), dt);
        RR::timer.set(ctx, t, time);
        if (time > k_record_trail) {
            RR::timer.set(ctx, t, time = k_record_trail);
            go(512);
        }
        // The scale falls in a straight line over the trail: 5.0 at time 0, 3.0 at 45 and 1.0 at
        // 90. The clamp above keeps it from going below 1.0.
        record_trail(ctx, t, fadd(1.0f, fdiv(fmul(fsub(k_record_trail, time), 4.0f), k_record_trail)), self);
        if (owners) ranking_owner_call(ctx, record_owner(owners, 0), k_owner_slot_refresh, self);
        if (ranking_family_pressed(ctx, self) & k_ranking_confirm) go(512);
        ranking_family_tail(ctx, owners, count, dt, self);
        return;
    }
    if (step == 512) {
        // A press can arrive with owners still on their way, so each one is put at its resting
        // place here, however this step was reached.
        for (u32 i = 0; owners && i < count; ++i) {
            poll(ctx);
            ranking_family_rest(ctx, record_owner(owners, i), record_place_table(ctx) + 16 * i, self);
            call(ctx, func_0030E810, self, record_owner(owners, i), 1.0f);
        }
        record_trail(ctx, t, 1.0f, self);
        record_show_mark(ctx, owners, 0, self);
        go(513);
    }
    if (step == 513) {
        if (ranking_family_pressed(ctx, self) & k_ranking_confirm) go(768);
    } else if (step == 768 || step == 769) {
        go(769);
        // For dt = 1 the owners slide about 8.5 and fade by 1/30, so a full fade takes 30 units of
        // time and covers 256 in x.
        f32 slide = fdiv(fmul(512.0f, dt), 60.0f), d = fdiv(dt, 30.0f);
        for (u32 i = 0; owners && i < count; ++i) {
            poll(ctx);
            u32 owner = record_owner(owners, i);
            if (i != 1) {
                // The portrait leaves to the left, the place, character and value to the right.
                vcall(ctx, owner, 0, k_owner_slot_get_x, self);
                f32 x = ret_f_of(ctx);
                vcall(ctx, owner, 0, k_owner_slot_x, self, i == 4 ? fsub(x, slide) : fadd(x, slide));
            }
            ranking_family_fade(ctx, owner, d, self);
        }
        // Owner 0 stands for the whole group, since all owners fade by the same amount. Without
        // owners there is nothing to wait for.
        if (owners == 0 || SpriteOwner::opacity.get(ctx, record_owner(owners, 0)) <= 0.0f) go(0xFF00);
    }
    if (step == 0xFF00 || step == 0xFF01) {
        u32 image = RR::image.get(ctx, t);
        // The leave request is made once; the check below then repeats on each call until the
        // image and owners are gone.
        if (step == 0xFF00) {
            ranking_family_leave(ctx, image, owners, count, self);
            go(0xFF01);
        }
        if (ranking_family_gone(ctx, image, owners, count, self)) {
            ranking_family_release(ctx, t, k_record_members, self);
            call(ctx, func_00139AB0, self, t);
        }
    }
    // Reads the owners from the task again, because the local pointer predates the release above.
    ranking_family_tail(ctx, RR::owners.get(ctx, t), count, dt, self);
}

}  // namespace guest
