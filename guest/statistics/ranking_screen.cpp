// The ranking screen family's shared pieces and the ranking table screen: the five-entry score
// or time ranking of the save data laid out on six SpriteOwners, brought in by an appear table,
// shown until confirmed, faded out and released. A member whose allocation failed is left out.
#include "guest/base_objects/base_objects.h"
#include "guest/engine/engine.h"
#include "guest/sprite_control/sprite_control.h"
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_00138DE0);     // pad state
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pad buttons pressed
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // textured element constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // render packets
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render-packet record
GUEST_DECLARE2(func_00162100, 0x00162100, 0x00162D00);  // view field of view
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // view rectangle
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // view registered for drawing
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);  // LayoutView constructor
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);  // folded character id
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // digits
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // owner time
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);  // owner position
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // record frame
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // owner set-up
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor

namespace {
namespace RS = RankingScreen;

constexpr u32 k_ranking_appear = 0x00415280;   // AppearEntry records
constexpr u32 k_ranking_places = 0x004151A0;   // per owner: record table, x, y, depth
// The time ranking takes each owner's record table and set-up depth from here; the position it
// rests at still comes from k_ranking_places.
constexpr u32 k_ranking_time_rows = 0x00415210;
// With a kind other than these two, ranking_rows still sets up the title and five rows but gives
// them no digits, face or name from a ranking.
constexpr s32 k_ranking_score = 3, k_ranking_time = 4;

u32 ranking_owner(u32 owners, u32 i) { return owners + k_sprite_owner_size * i; }

// The values a run stores: survival's wins are a halfword; the time trial's total is a count of
// frames that its displays convert to a whole number.
bool ranking_value_stored(u32 v, bool times) {
    // A word above 65535 cannot have come from a halfword counter, so ranking_shown replaces it.
    if (!times) return v <= 0xFFFF;
    f32 t = u2f(v);
    // An exponent of all ones means infinity or NaN, and both are rejected by their bits before
    // the range is compared. The upper bound is 2 to the 31st, which keeps the later conversion to
    // a signed whole number in range.
    return (v & 0x7F800000u) != 0x7F800000u && t >= 0.0f && t < 2147483648.0f;
}
constexpr s32 ranking_character_values = 88;  // 44 characters and their alternative forms

// Builds the screen's contents once the art is loaded. Owner 0 is the title and owners 1 to 5 are
// the places, so place r is owner r + 1. Every owner must be set up by the first loop before
// records are reached through it.
void ranking_rows(GuestContext* ctx, u32 t, u32 owners, u32 frames, u32 ra) {
    s32 kind = RS::kind.get(ctx, t);
    u32 table = kind == k_ranking_time ? k_ranking_time_rows : k_ranking_places;
    for (u32 i = 0; i < RS::owner_count; ++i) {
        poll(ctx);
        u32 owner = ranking_owner(owners, i), row = table + 16 * i;
        call(ctx, func_0030FCB0, ra, owner, frames, 0u, ld<u32>(ctx, row), (u32)-1, ld_f(ctx, row + 12));
        ranking_family_rest(ctx, owner, k_ranking_places + 16 * i, ra);
    }
    u32 title = ranking_record(ctx, ranking_owner(owners, 0), 2);
    // Aligns the title's record by its right edge at 472: a width of 200 puts its x at 272.
    ranking_record_set(ctx, title, k_record_slot_x, fsub(472.0f, ranking_record_get(ctx, title, k_record_slot_get_width, ra)), ra);
    for (u32 r = 0; r < 5; ++r) {
        poll(ctx);
        u32 owner = ranking_owner(owners, r + 1);
        // Record 0 shows the place itself: frames 88 to 92 for places 0 to 4.
        call(ctx, func_0030F550, ra, owner, 88 + r, 0u, 0u);
        if (kind == k_ranking_time || kind == k_ranking_score) {
            const bool times = kind == k_ranking_time;
            const RankingShown e = ranking_shown(ctx, times ? float_ranking() : int_ranking(), r, times);
            u32 mark;
            if (times) {
                // Six digits fill records 3 to 8 here, while the three score digits fill 3 to 5.
                // That is why the highlight mark has a different record in each layout, 11 or 6.
                ranking_family_time(ctx, owner, u2f(e.value), 3, ra);
                mark = 11;
            } else {
                call(ctx, func_0030E580, ra, owner, 3u, 3u, e.value);
                mark = 6;
            }
            // Faces and names lie 44 frames apart in the art, so a folded id of 7 gives face frame
            // 7 and name frame 51.
            u32 id = call(ctx, func_0017BFE0, ra, e.tag);
            call(ctx, func_0030F550, ra, owner, id, 1u, 0u);
            call(ctx, func_0030F550, ra, owner, id + 44, 2u, 0u);
            // A highlighted value outside 0 to 4 matches no row, so nothing is marked.
            if (RS::highlighted.get(ctx, t) == (s32)r) call(ctx, func_0030F550, ra, owner, 95u, mark, 0u);
        }
        u32 face = ranking_record(ctx, owner, 1), name = ranking_record(ctx, owner, 2);
        ranking_record_set(ctx, face, k_record_slot_width, 57.6f, ra);
        ranking_record_set(ctx, face, k_record_slot_height, 38.4f, ra);
        call(ctx, func_0030F310, ra, owner, 2u);
        // Long names are squeezed to 160 and shorter ones keep their natural width. The negated
        // comparison also catches a width that is not a number.
        if (!(ranking_record_get(ctx, name, k_record_slot_get_width, ra) < 160.0f))
            ranking_record_set(ctx, name, k_record_slot_width, 160.0f, ra);
    }
}

}  // namespace

// Reads one place and checks its value and character separately, so a bad half is replaced from
// the same place of the default table while the good half is kept. The saved table itself is not
// changed. The caller must keep place within the table, as it is not checked here.
RankingShown ranking_shown(GuestContext* ctx, u32 table, u32 place, bool times) {
    // One flag per ranking, indexed by times, so a damaged table is logged once for its values and
    // once for its characters instead of for every row.
    static bool value_logged[2], tag_logged[2];
    const char* what = times ? "time" : "survival";
    u32 at = table + RankingEntry::size * place;
    u32 fallback = (times ? ranking_defaults_float : ranking_defaults_int) + RankingEntry::size * place;
    RankingShown r = {RankingEntry::value.get(ctx, at), RankingEntry::tag.get(ctx, at)};
    if (!ranking_value_stored(r.value, times)) {
        if (!value_logged[times]) {
            value_logged[times] = true;
            log_line("guest", "the %s ranking's place %u holds the value %08X, which no run stores: shown as the default's",
                     what, place, r.value);
        }
        r.value = RankingEntry::value.get(ctx, fallback);
    }
    // Valid characters are 0 to 87. The tag is compared as signed, so FFFFFFFF reads as -1 and
    // falls back to the default.
    if ((s32)r.tag < 0 || (s32)r.tag >= ranking_character_values) {
        if (!tag_logged[times]) {
            tag_logged[times] = true;
            log_line("guest", "the %s ranking's place %u holds the character %d, which is none: shown as the default's", what,
                     place, (s32)r.tag);
        }
        r.tag = RankingEntry::tag.get(ctx, fallback);
    }
    return r;
}

u32 ranking_owner_call(GuestContext* ctx, u32 owner, u32 slot, u32 ra, u32 a, u32 b) {
    return vcall(ctx, owner, 0, slot, ra, a, b);
}
// Gives the address of a record inside the owner's record array. The index is not checked, and the
// owner must already have been set up.
u32 ranking_record(GuestContext* ctx, u32 owner, u32 index) {
    return SpriteOwner::records.get(ctx, owner) + k_ranking_record_size * index;
}

// A record keeps its class table pointer at offset 8, unlike an owner, which has it at 0. The
// float result is taken from the context right after the call, before another call can replace it.
f32 ranking_record_get(GuestContext* ctx, u32 record, u32 slot, u32 ra) {
    vcall(ctx, record, 8, slot, ra);
    return ret_f_of(ctx);
}
void ranking_record_set(GuestContext* ctx, u32 record, u32 slot, f32 v, u32 ra) { vcall(ctx, record, 8, slot, ra, v); }

// Puts an owner at its table position by building a four-float vector of x, y, depth and 1.0 in a
// temporary guest stack frame. The entry's first word is the record table and is skipped.
void ranking_family_rest(GuestContext* ctx, u32 owner, u32 entry, u32 ra) {
    Frame f(ctx, 0x10);
    u32 pos = f.at(0);
    st_f(ctx, pos, ld_f(ctx, entry + 4));
    st_f(ctx, pos + 4, ld_f(ctx, entry + 8));
    st_f(ctx, pos + 8, ld_f(ctx, entry + 12));
    st_f(ctx, pos + 12, 1.0f);
    call(ctx, func_0030E910, ra, owner, pos);
}

// Splits a count of frames at 60 a second into minutes, seconds and hundredths. For 3725.5, s is
// 3725, giving 1 minute and 2 seconds; the 5.5 frames left over give 550 / 60, so 9 hundredths,
// shown as 01 02 09.
void ranking_family_time(GuestContext* ctx, u32 owner, f32 t, u32 first, u32 ra) {
    s32 s = cvt_w_s(t);
    s32 minutes = div32(s, 3600);
    // Minutes have two digits, so they stop at 99; seconds and hundredths go on counting past that
    // point.
    if (minutes >= 100) minutes = 99;
    s32 seconds = rem32(div32(s, 60), 60);
    f32 part = fadd(cvt_s_w(rem32(s, 60)), fsub(t, cvt_s_w(s)));
    s32 hundredths = cvt_w_s(fdiv(fmul(part, 100.0f), 60.0f));
    // Fields go from the least significant upwards, two records each. With first at 3, hundredths
    // use 3 and 4, seconds 5 and 6, minutes 7 and 8, and the loop below touches 4, 6 and 8.
    call(ctx, func_0030E580, ra, owner, first, 2u, (u32)hundredths);
    call(ctx, func_0030E580, ra, owner, first + 2, 2u, (u32)seconds);
    call(ctx, func_0030E580, ra, owner, first + 4, 2u, (u32)minutes);
    // The tens records show even for a zero, so each field keeps two digits.
    for (u32 r = first + 1; r <= first + 5; r += 2) ranking_owner_call(ctx, owner, k_owner_slot_hide, ra, 0u, r);  // no poll: three
}

// Turns an appear entry into the address of the owner it names, or 0 when there are no owners or
// the index is out of range. Callers must test for 0. A bad index is logged once, not on each
// frame.
u32 ranking_family_appear_owner(GuestContext* ctx, u32 owners, u32 count, u32 entry) {
    s32 i = AppearEntry::owner.get(ctx, entry);
    if (owners == 0) return 0;
    if (i < 0 || (u32)i >= count) {
        static bool told;
        if (!told) log_line("guest", "ranking screen: appear entry names owner %d of %u; skipped", i, count);
        told = true;
        return 0;
    }
    return ranking_owner(owners, (u32)i);
}

// Moves the owners to their starting positions and then attaches them to the view's element, or to
// 0 without a view. The appear table has no count: a negative start ends it.
void ranking_family_place(GuestContext* ctx, u32 owners, u32 count, u32 table, u32 view, u32 ra) {
    for (u32 e = table; AppearEntry::start.get(ctx, e) >= 0; e += AppearEntry::size) {
        poll(ctx);
        if (u32 owner = ranking_family_appear_owner(ctx, owners, count, e)) {
            vcall(ctx, owner, 0, k_owner_slot_x, ra, AppearEntry::x.get(ctx, e));
            vcall(ctx, owner, 0, k_owner_slot_y, ra, AppearEntry::y.get(ctx, e));
            ranking_owner_call(ctx, owner, k_owner_slot_appear, ra, (u32)AppearEntry::argument.get(ctx, e));
        }
    }
    for (u32 i = 0; owners && i < count; ++i) {
        poll(ctx);
        ranking_owner_call(ctx, ranking_owner(owners, i), k_owner_slot_attach, ra,
                           view ? view + ScreenLayoutView::element : 0u);
    }
}

// Stops at the first owner still moving. With no owners the answer is false, so a screen without
// rows does not wait here for ever.
bool ranking_family_moving(GuestContext* ctx, u32 owners, u32 count, u32 ra) {
    for (u32 i = 0; owners && i < count; ++i) {
        poll(ctx);
        if (ranking_owner_call(ctx, ranking_owner(owners, i), k_owner_slot_moving, ra) != 0) return true;
    }
    return false;
}

// Takes d off the owner's current opacity and holds the result at zero, so a large step cannot
// pass a negative value on.
void ranking_family_fade(GuestContext* ctx, u32 owner, f32 d, u32 ra) {
    f32 time = fsub(SpriteOwner::opacity.get(ctx, owner), d);
    call(ctx, func_0030E810, ra, owner, time < 0.0f ? 0.0f : time);
}

// True once the picture task has ended, or was never made, and every owner reports that it has
// left. Meant to be asked again on later frames after ranking_family_leave.
bool ranking_family_gone(GuestContext* ctx, u32 image, u32 owners, u32 count, u32 ra) {
    if (image != 0 && Task::state.get(ctx, image) != Task::ended) return false;
    for (u32 i = 0; owners && i < count; ++i) {
        poll(ctx);
        if (ranking_owner_call(ctx, ranking_owner(owners, i), k_owner_slot_left, ra) == 0) return false;
    }
    return true;
}

void ranking_family_take_view(GuestContext* ctx, u32 view_at, u32 owns_at, u32 ra) {
    // A view that is already there is kept and the ownership byte stays as it was, so
    // ranking_family_drop_view will not delete a view this code did not create.
    if (ld<u32>(ctx, view_at) != 0) return;
    u32 v = ranking_family_new_view(ctx, ra);
    st<u32>(ctx, view_at, v);
    if (v) {
        st<u8>(ctx, v + 228, 1);
        if (ScreenLayoutView::packets.get(ctx, v) == 0) {
            u32 rec = call(ctx, func_00100670, ra, 32u);
            // If this allocation fails the view stays usable with packets at 0, and the art
            // holders are then handed 0. The owns bit is set just when the record was really made.
            if (rec) {
                call(ctx, func_0014FE60, ra, rec);
                ScreenLayoutView::packets.set(ctx, v, rec);
                call(ctx, func_0014FCE0, ra, rec, 512u, 512u, 0u, 1u);
                ScreenLayoutView::owns.set(ctx, v, ScreenLayoutView::owns.get(ctx, v) | 1);
            }
        }
    }
    st<u8>(ctx, owns_at, 1);
}

// Like ranking_family_start_holder, but uses the larger holder with an id. The folded character id
// is stored before the load call is made.
u32 ranking_family_new_portrait(GuestContext* ctx, u32 character, u32 view, u32 ra) {
    u32 holder = ranking_family_new_holder(ctx, eu_data(ctx, ArtHolder::vt_portrait, "the portrait holder's class table"),
                                           ArtHolder::size_with_id, view, ra);
    if (holder == 0) return 0;
    ArtHolder::id.set(ctx, holder, 0);
    ArtHolder::id.set(ctx, holder, (s32)call(ctx, func_0017BFE0, ra, character));
    vcall(ctx, holder, ArtHolder::vptr.offset, ArtHolder::slot_load, ra, view ? ScreenLayoutView::packets.get(ctx, view) : 0u);
    return holder;
}

// Runs the Task constructor first and then puts this class's three tables over the ones it left.
// The second and third are found by their distance from the main one, so only the main address is
// looked up. Clearing the members matters: later steps and the release take 0 to mean not made.
void ranking_family_construct(GuestContext* ctx, u32 t, const TaskTables& tables, const RankingMembers& m, u32 ra,
                              const char* what) {
    call(ctx, func_0013A040, ra, t, MenuScreenTask::priority);
    const u32 main = eu_data(ctx, tables.main, what);
    Task::vtable.set(ctx, t, main);
    Task::vt_items.set(ctx, t, main + (tables.second - tables.main));
    Task::vt_links.set(ctx, t, main + (tables.third - tables.main));
    st<u32>(ctx, t + m.holder, 0);
    // An offset of 0 in the member list means the screen has no portrait; writing there would hit
    // the start of the task.
    if (m.portrait) st<u32>(ctx, t + m.portrait, 0);
    st<u32>(ctx, t + m.owners, 0);
    st<u32>(ctx, t + m.image, 0);
    st<u32>(ctx, t + m.view, 0);
    st<u8>(ctx, t + m.owns_view, 0);
}

void ranking_family_open(GuestContext* ctx, u32 t, const RankingMembers& m, s32 image_number, u32 ra) {
    // The view must come first, because the picture task is given it when it is made.
    ranking_family_take_view(ctx, t + m.view, t + m.owns_view, ra);
    st<u32>(ctx, t + m.image, ranking_family_new_image(ctx, t, ld<u32>(ctx, t + m.view), image_number, ra));
}

u32 ranking_family_start_holder(GuestContext* ctx, u32 vtable, u32 view, u32 ra) {
    u32 holder = ranking_family_new_holder(ctx, vtable, ArtHolder::size, view, ra);
    if (holder)
        vcall(ctx, holder, ArtHolder::vptr.offset, ArtHolder::slot_load, ra, view ? ScreenLayoutView::packets.get(ctx, view) : 0u);
    return holder;
}

// Starts the exit without waiting for it: the picture is told to close and the owners to leave.
// ranking_family_gone then tells when both are done.
void ranking_family_leave(GuestContext* ctx, u32 image, u32 owners, u32 count, u32 ra) {
    if (image) ScreenImageTask::close.set(ctx, image, 1);
    for (u32 i = 0; owners && i < count; ++i) {
        poll(ctx);
        ranking_owner_call(ctx, ranking_owner(owners, i), k_owner_slot_leave, ra);
    }
}

// Clearing the pointer after the delete makes a second release of the same member do nothing.
void ranking_family_drop_task(GuestContext* ctx, u32 at, u32 ra) {
    if (u32 task = ld<u32>(ctx, at)) vcall(ctx, task, Task::vtable.offset, Task::slot_delete, ra, 1u);
    st<u32>(ctx, at, 0);
}
// Counterpart of ranking_family_new_owners: the array is destroyed with the same element
// destructor it was built with.
void ranking_family_drop_owners(GuestContext* ctx, u32 at, u32 ra) {
    call(ctx, func_001022C0, ra, ld<u32>(ctx, at), (u32)SpriteOwner::dtor);
    st<u32>(ctx, at, 0);
}
void ranking_family_drop_holder(GuestContext* ctx, u32 at, u32 ra) {
    if (u32 h = ld<u32>(ctx, at)) vcall(ctx, h, ArtHolder::vptr.offset, ArtHolder::slot_delete, ra, 1u);
    st<u32>(ctx, at, 0);
}
void ranking_family_drop_view(GuestContext* ctx, u32 view_at, u32 owns_at, u32 ra) {
    if (ld<u8>(ctx, owns_at) == 0) return;
    if (u32 v = ld<u32>(ctx, view_at)) vcall(ctx, v, ScreenLayoutView::vptr.offset, 8, ra, 1u);
    st<u32>(ctx, view_at, 0);
}
// The view goes last, since the picture, the owners and the art holders were given it, its element
// or its packets.
void ranking_family_release(GuestContext* ctx, u32 t, const RankingMembers& m, u32 ra) {
    ranking_family_drop_task(ctx, t + m.image, ra);
    ranking_family_drop_owners(ctx, t + m.owners, ra);
    ranking_family_drop_holder(ctx, t + m.holder, ra);
    if (m.portrait) ranking_family_drop_holder(ctx, t + m.portrait, ra);
    ranking_family_drop_view(ctx, t + m.view, t + m.owns_view, ra);
}

u32 ranking_family_new_view(GuestContext* ctx, u32 ra) {
    namespace V = ScreenLayoutView;
    u32 v = call(ctx, func_00100670, ra, V::size);
    if (v == 0) {
        log_line("guest", "ranking screen: no memory for its view; it draws nothing");
        return 0;
    }
    call(ctx, func_001626E0, ra, v, ld<u32>(ctx, engine_object_ptr), 4096u);
    V::vptr.set(ctx, v, eu_data(ctx, V::vt_main, "the ranking screens' view class tables"));
    V::vptr2.set(ctx, v, V::vt_part);
    // Height is asked for before width, and each result is read before the next call. The
    // rectangle then runs from 0, 0 to the width and height as whole numbers.
    call(ctx, func_002BF970, ra);
    s32 h = cvt_w_s(ret_f_of(ctx));
    call(ctx, func_002BF9A0, ra);
    s32 w = cvt_w_s(ret_f_of(ctx));
    Frame f(ctx, 0x10);
    u32 rect = f.at(0);
    st<u32>(ctx, rect, 0);
    st<u32>(ctx, rect + 4, 0);
    st<s32>(ctx, rect + 8, w);
    st<s32>(ctx, rect + 12, h);
    call(ctx, func_00162290, ra, v, rect);
    st<u8>(ctx, ld<u32>(ctx, v + 236) + 324, 0);
    call(ctx, func_001624B0, ra, v, 1u);
    st<u8>(ctx, v + 228, 0);
    // The angle is in radians and equals 20 degrees.
    call(ctx, func_00162100, ra, v, 0.34906587f);
    // Must be cleared here, as ranking_family_take_view tests packets to decide whether to make
    // the record.
    V::packets.set(ctx, v, 0);
    V::owns.set(ctx, v, 0);
    return v;
}

u32 ranking_family_new_image(GuestContext* ctx, u32 screen, u32 view, s32 image, u32 ra) {
    namespace SI = ScreenImageTask;
    u32 c = call(ctx, func_00100670, ra, SI::size);
    if (c == 0) {
        log_line("guest", "ranking screen: no memory for its picture; it shows none");
        return 0;
    }
    call(ctx, func_0013A040, ra, c, MenuScreenTask::priority);
    Task::vtable.set(ctx, c, eu_data(ctx, SI::vt_main, "the ranking screens' picture class tables"));
    Task::vt_items.set(ctx, c, SI::vt_second);
    Task::vt_links.set(ctx, c, SI::vt_third);
    call(ctx, func_0014E400, ra, c + SI::element, 1u);
    SI::holder.set(ctx, c, 0);
    SI::view.set(ctx, c, view);
    SI::close.set(ctx, c, 0);
    SI::image.set(ctx, c, image);
    // The task joins the screen's children last, when its fields are already filled in.
    call(ctx, func_0013A470, ra, screen, c);
    return c;
}

// Makes a holder without loading it; callers do that through the load slot. The caller's class
// table replaces the one BaseObject's constructor set, and size must match that class.
u32 ranking_family_new_holder(GuestContext* ctx, u32 vtable, u32 size, u32 view, u32 ra) {
    u32 holder = call(ctx, func_00100670, ra, size);
    if (holder == 0) {
        log_line("guest", "ranking screen: no memory for an art holder; it goes on without that art");
        return 0;
    }
    call(ctx, func_00321210, ra, holder);
    ArtHolder::vptr.set(ctx, holder, vtable);
    return holder;
}

// Follows holder to record to the record's first word, giving 0 if any of them is missing. The
// screen takes that 0 as art that did not load.
u32 ranking_family_frames(GuestContext* ctx, u32 holder) {
    u32 record = holder ? ArtHolder::record.get(ctx, holder) : 0;
    return record ? ld<u32>(ctx, record) : 0;
}

u32 ranking_family_new_owners(GuestContext* ctx, u32 count, u32 ra) {
    // Asks for 16 bytes more than the elements need. The pointer to keep is the one array
    // construction returns, not this block.
    u32 block = call(ctx, func_00100530, ra, count * k_sprite_owner_size + 16);
    if (block == 0) {
        log_line("guest", "ranking screen: no memory for its %u sprite owners; it shows none", count);
        return 0;
    }
    return call(ctx, func_00102580, ra, block, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor, k_sprite_owner_size, count);
}

void ranking_family_tail(GuestContext* ctx, u32 owners, u32 count, f32 dt, u32 ra) {
    if (owners == 0) return;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        vcall(ctx, ranking_owner(owners, i), 0, k_owner_slot_step, ra, dt);
    }
}

u32 ranking_family_pressed(GuestContext* ctx, u32 ra) {
    return call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), (u32)-1);
}

GUEST_FUNCTION_EU(0x0035E700, 0x70, func_0035E700) {
    u32 o = arg<0>(ctx);
    ranking_family_construct(ctx, o, {RS::vt_main, RS::vt_second, RS::vt_third}, k_ranking_members, self,
                             "the ranking screen's class tables");
    ret(ctx, o);
}

// Must be called before the screen's first step: the picture number is read in step 0, and the
// kind and highlighted place when the rows are built in step 2.
GUEST_FUNCTION_EU(0x0035E6F0, 0x10, func_0035E6F0) {
    u32 t = arg<0>(ctx);
    RS::kind.set(ctx, t, arg<1, s32>(ctx));
    RS::highlighted.set(ctx, t, arg<2, s32>(ctx));
    RS::image_number.set(ctx, t, arg<3, s32>(ctx));
}

// Advances the screen by one frame. Steps 0 to 2 open it and wait for picture and art, 256 and 257
// bring the owners in, 512 and 513 show them until confirm, 768 and 769 fade them, and FF00 and
// FF01 leave and release. Some steps run on into the next within one call, others wait for the
// next call.
GUEST_FUNCTION_EU(0x0035DA80, 0xC70, func_0035DA80) {
    u32 t = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u16 step = RS::step.get(ctx, t);
    // Updates the local copy together with the field, so the tests further down see the new step
    // in the same call.
    auto go = [&](u16 s) { RS::step.set(ctx, t, step = s); };
    u32 owners = RS::owners.get(ctx, t);

    if (step == 0) {
        ranking_family_open(ctx, t, k_ranking_members, RS::image_number.get(ctx, t), self);
        RS::holder.set(ctx, t, ranking_family_start_holder(ctx, ArtHolder::vt_ranking, RS::view.get(ctx, t), self));
        go(1);
    }
    if (step == 1) {
        u32 image = RS::image.get(ctx, t);
        // Without a picture task there is nothing to wait for, so the screen moves straight on.
        if (image == 0 || ScreenImageTask::step.get(ctx, image) == ScreenImageTask::step_shown) go(2);
    }
    if (step == 2) {
        u32 holder = RS::holder.get(ctx, t);
        if (holder && vcall(ctx, holder, ArtHolder::vptr.offset, ArtHolder::slot_busy, self) != 0) {
            ranking_family_tail(ctx, owners, RS::owner_count, dt, self);
            return;
        }
        u32 frames = ranking_family_frames(ctx, holder);
        if (frames) {
            owners = ranking_family_new_owners(ctx, RS::owner_count, self);
            RS::owners.set(ctx, t, owners);
            if (owners) ranking_rows(ctx, t, owners, frames, self);
        } else {
            log_line("guest", "ranking screen: its art did not load; it shows no rows");
        }
        // Reached even when the art or the owners are missing: owners is then 0, the loops below
        // skip themselves, and the screen can still be confirmed and closed. Step 256 waits for
        // the next call because it is the else branch of this test.
        go(256);
    } else if (step == 256) {
        ranking_family_place(ctx, owners, RS::owner_count, k_ranking_appear, RS::view.get(ctx, t), self);
        RS::timer.set(ctx, t, 0.0f);
        RS::next_entry.set(ctx, t, 0);
        go(257);
    }
    if (step == 257) {
        RS::timer.set(ctx, t, fadd(RS::timer.get(ctx, t), dt));
        s32 k = RS::next_entry.get(ctx, t);
        u32 e = k_ranking_appear + AppearEntry::size * (u32)k;
        bool moving = false;
        // Once next_entry reaches the end mark every entry has been started, and the step lasts
        // until no owner is moving.
        if (AppearEntry::start.get(ctx, e) < 0) {
            moving = ranking_family_moving(ctx, owners, RS::owner_count, self);
            // At most one entry starts per call, so two entries with the same start time set off
            // on consecutive calls.
            if (!moving) go(512);
        } else if (RS::timer.get(ctx, t) >= cvt_s_w(AppearEntry::start.get(ctx, e))) {
            if (u32 owner = ranking_family_appear_owner(ctx, owners, RS::owner_count, e)) {
                // The destination is picked by the entry's number and the owner by the entry's
                // field, so the order of the appear table has to agree with the order of the
                // places.
                u32 place = k_ranking_places + 16 * (u32)k;
                vcall(ctx, owner, 0, k_owner_slot_move, self, ld_f(ctx, place + 4), ld_f(ctx, place + 8),
                      cvt_s_w(AppearEntry::duration.get(ctx, e)));
            }
            RS::next_entry.set(ctx, t, k + 1);
        }
        // moving stays false while entries are still to be started, so confirm can cut the
        // entrance short then. After the last one has started, this block is skipped until the
        // movement stops.
        if (!moving) {
            if (ranking_family_pressed(ctx, self) & k_ranking_confirm) go(512);
            if (owners) {
                u32 head = ranking_owner(owners, 0);
                vcall(ctx, head, 0, k_owner_slot_height, self);
                // Ties the title's time to the value just returned: 32 gives 0, 8 gives 0.75 and 0
                // gives 1.
                call(ctx, func_0030E810, self, head, fdiv(fsub(32.0f, ret_f_of(ctx)), 32.0f));
            }
        }
        ranking_family_tail(ctx, owners, RS::owner_count, dt, self);
        // Returning here keeps the press that ended the entrance from also being read by step 513
        // in the same call.
        return;
    }
    if (step == 512) {
        // Sets the final position and full opacity outright, which is needed when confirm stopped
        // owners midway and when the title's time was left below 1.
        for (u32 i = 0; owners && i < RS::owner_count; ++i) {
            poll(ctx);
            ranking_family_rest(ctx, ranking_owner(owners, i), k_ranking_places + 16 * i, self);
            call(ctx, func_0030E810, self, ranking_owner(owners, i), 1.0f);
        }
        go(513);
    }
    if (step == 513) {
        if (ranking_family_pressed(ctx, self) & k_ranking_confirm) go(768);
    } else if (step == 768 || step == 769) {
        go(769);
        // Opacity falls from 1 to 0 over about 30 units of dt, so a step of 2 takes about 15
        // calls.
        f32 d = fdiv(dt, 30.0f);
        for (u32 i = 0; owners && i < RS::owner_count; ++i) {
            poll(ctx);
            ranking_family_fade(ctx, ranking_owner(owners, i), d, self);
        }
        // Owner 0 can stand for the others, since step 512 set them all to 1 and each call takes
        // the same amount from each.
        if (owners == 0 || SpriteOwner::opacity.get(ctx, ranking_owner(owners, 0)) <= 0.0f) go(0xFF00);
    } else if (step == 0xFF00 || step == 0xFF01) {
        u32 image = RS::image.get(ctx, t);
        // The request to leave is made once; FF01 repeats just the check below until everything is
        // gone.
        if (step == 0xFF00) {
            ranking_family_leave(ctx, image, owners, RS::owner_count, self);
            go(0xFF01);
        }
        if (ranking_family_gone(ctx, image, owners, RS::owner_count, self)) {
            ranking_family_release(ctx, t, k_ranking_members, self);
            call(ctx, func_00139AB0, self, t);
        }
    }
    // Reads the owners from the task again because the local copy may be out of date: the release
    // above destroys the array and clears the field, and the tail then does nothing.
    ranking_family_tail(ctx, RS::owners.get(ctx, t), RS::owner_count, dt, self);
}

}  // namespace guest
