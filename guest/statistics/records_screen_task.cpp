// The Japanese program's records screen: the five stored records of one kind (counts or times)
// on six sprite owners in front of a projected view, moved along a timeline, held until the
// player confirms, faded out and released. Its members form one block at +60 of the task (the
// records board) with operations of its own. Also the task's destructor and two small methods of
// the same class group.
#include "guest/sprite_control/sprite_control.h"
#include "guest/engine/engine.h"
#include "guest/save_data/save_data.h"
#include "guest/statistics/statistics.h"

namespace guest {

// Steps a task through loading, a timed entrance, a hold, a fade and a release. func_00363940
// drives it: it makes the view, then a companion task and a loader that both take the view, then
// the owners from the loaded frames, and it releases them when the companion and owners have
// finished. The board at +60 holds the loader, owners, view and settings, while the companion,
// clock and timeline position belong to the task. func_00364700 must set the kind, highlight and
// parameter before the first step. Missing members are passed over at most steps, and the release
// clears the fields it has dealt with.
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00138DE0);     // pad state
GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE(func_00139F30);     // Task destructor
GUEST_DECLARE(func_0013A040);     // Task constructor
GUEST_DECLARE(func_0013A470);     // add a child task
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pressed buttons of a port
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // element constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // packet record: render packets
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // packet record constructor
GUEST_DECLARE2(func_00162100, 0x00162100, 0x00162D00);  // view: half field of view
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // view: viewport
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // LayoutScreen: layer
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);  // LayoutView constructor
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);  // folded character id
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // draw a number into digit records
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // sprite owner: step time
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);  // sprite owner: position
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);  // a record's size from its frame
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // sprite rectangle set-up
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_JP(func_003645C0);
GUEST_DECLARE_JP(func_00364030_japanese);
GUEST_DECLARE_JP(func_00367510);

namespace {

// Functions here take either the task or the board inside it, and both are plain u32 addresses.
// The clear, release and delete_owners functions want the board (task + 60); the start, build,
// timeline, fade and other board functions want the task.
constexpr u32 rs_board = 60;
// Six owners of 160 bytes take 960 bytes; the allocation asks for 16 more. A change of the count
// or size has to be carried into the byte total by hand.
constexpr u32 rs_owner_size = 160, rs_owner_count = 6, rs_owners_bytes = 976;
constexpr u32 rs_view_size = 944, rs_companion_size = 464, rs_loader_size = 28, rs_packets_size = 32;
// Rows of the first two tables are 16 bytes: a table address, x, y and depth. Timeline records are
// 24 bytes: start time, owner index, starting x and y, a word for the o_arg slot, and the third
// argument of the move. A negative start time ends the timeline.
constexpr u32 rs_positions = 0x0041BB80, rs_time_setup = 0x0041BBF0, rs_timeline = 0x0041BC60;
constexpr u32 rs_confirm = 0x2000;

// Sprite owner slots.
constexpr u32 o_arg = 28, o_move = 40, o_x_of = 100, o_set_x = 116, o_set_y = 120, o_busy = 136, o_attach = 156,
              o_leave = 160, o_gone = 164, o_show = 168, o_step = 176;
// Slots of a sprite record's table at its +8.
constexpr u32 r_width = 64, r_height = 68, r_measure = 100, r_x = 124;

// Does not check for missing owners: callers test the owners field first.
u32 rs_owner_of(GuestContext* ctx, u32 task, u32 i) { return RecordsBoard::owners.get(ctx, task + rs_board) + rs_owner_size * i; }
u32 rs_record_of(GuestContext* ctx, u32 owner, u32 r) { return ld<u32>(ctx, owner + 144) + 320 * r; }

// Each owner of the board, in order (none while the owners are missing).
template <class F>
void rs_each_owner(GuestContext* ctx, u32 task, F f) {
    if (RecordsBoard::owners.get(ctx, task + rs_board) == 0) return;
    for (u32 i = 0; i < rs_owner_count; ++i) {
        poll(ctx);
        f(rs_owner_of(ctx, task, i));
    }
}

// The owner a timeline record names; an index past the six owners moves none (logged once).
u32 rs_timeline_owner(GuestContext* ctx, u32 owners, u32 index) {
    if (index < rs_owner_count) return owners + rs_owner_size * index;
    static bool logged;
    if (!logged) log_line("guest", "records screen: a timeline record names owner %u of 6; it is skipped", index);
    logged = true;
    return 0;
}

// The final place of owner i: row i of the position table.
void rs_place(GuestContext* ctx, u32 owner, u32 i, u32 vec, u32 ra) {
    // Skips the row's first word, which only the owner set-up uses, and passes x, y and depth as a
    // vector with 1.0 as its fourth part.
    u32 row = rs_positions + 16 * i;
    st_f(ctx, vec, ld_f(ctx, row + 4));
    st_f(ctx, vec + 4, ld_f(ctx, row + 8));
    st_f(ctx, vec + 8, ld_f(ctx, row + 12));
    st_f(ctx, vec + 12, 1.0f);
    call(ctx, func_0030E910, ra, owner, vec);
}

bool rs_confirmed(GuestContext* ctx, u32 ra) {
    return (call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), 0xFFFFFFFFu) & rs_confirm) != 0;
}

}  // namespace

// Only zeroes the fields and frees nothing, so it suits a newly constructed board. The kind,
// highlight and parameter are left as they were.
void records_board_clear(GuestContext* ctx, u32 b) {
    RecordsBoard::loader.set(ctx, b, 0);
    RecordsBoard::owners.set(ctx, b, 0);
    RecordsBoard::view.set(ctx, b, 0);
    RecordsBoard::owns_view.set(ctx, b, 0);
}

// The owners go first, since they were set up with the loader's frames and attached to the view.
// The loader and view fields are zeroed afterwards, so a second call passes over both. A view the
// board does not own is neither deleted nor forgotten.
void records_board_release(GuestContext* ctx, u32 b, u32 ra) {
    records_board_delete_owners(ctx, b, ra);
    if (u32 loader = RecordsBoard::loader.get(ctx, b)) vcall(ctx, loader, 8, 8, ra, 1u);
    RecordsBoard::loader.set(ctx, b, 0);
    if (RecordsBoard::owns_view.get(ctx, b) != 0) {
        if (u32 view = RecordsBoard::view.get(ctx, b)) vcall(ctx, view, 176, 8, ra, 1u);
        RecordsBoard::view.set(ctx, b, 0);
    }
}

void records_companion_release(GuestContext* ctx, u32 task, u32 ra) {
    if (u32 companion = RecordsScreenTask::companion.get(ctx, task))
        vcall(ctx, companion, MenuScreenTask::vptr.offset, MenuScreenTask::task_slot_delete, ra, 1u);
    RecordsScreenTask::companion.set(ctx, task, 0);
}

GUEST_FUNCTION_JP(0x00363FC0, 0x70, func_00363FC0) {
    u32 task = arg<0>(ctx);
    // The Task constructor has to come first, as the board and the class tables are written into
    // the object it sets up.
    call(ctx, func_0013A040, self, task, MenuScreenTask::priority);
    records_board_clear(ctx, task + rs_board);
    MenuScreenTask::vptr.set(ctx, task, 0x004E6AB0);
    MenuScreenTask::vptr2.set(ctx, task, 0x004E6AB8);
    MenuScreenTask::vptr3.set(ctx, task, 0x004E6AC4);
    RecordsScreenTask::companion.set(ctx, task, 0);
    ret(ctx, task);
}

// $a0 the board, $a1 the kind, $a2 the row to highlight, $a3 the companion's parameter.
GUEST_FUNCTION_JP(0x00364700, 0x10, func_00364700) {
    u32 b = arg<0>(ctx);
    // Kinds 3 (counts) and 4 (times) fill the rows; any other leaves them with their place labels
    // only. A highlight outside 0 to 4 matches no row.
    RecordsBoard::kind.set(ctx, b, (s32)arg<1>(ctx));
    RecordsBoard::highlight.set(ctx, b, (s32)arg<2>(ctx));
    RecordsBoard::parameter.set(ctx, b, (s32)arg<3>(ctx));
}

// Takes the addresses of the view and ownership fields instead of a board, so it isn't tied to one
// layout. It returns the view, or 0 when the heap had none; the ownership flag becomes 1 in both
// cases, and the release checks the view pointer as well.
u32 records_make_view(GuestContext* ctx, u32 view_at, u32 flag_at, u32 ra) {
    Frame f(ctx, 0x30);
    u32 rect = f.at(0x10);
    u32 v = call(ctx, func_00100670, ra, rs_view_size);
    if (v) {
        call(ctx, func_001626E0, ra, v, ld<u32>(ctx, engine_object_ptr), 4096u);
        st<u32>(ctx, v + 176, 0x004E6A70);
        st<u32>(ctx, v + 196, 0x004E6A80);
        // The height is fetched before the width, and each result has to be read before the next
        // call replaces it. The rectangle is stored as 0, 0, width, height.
        call(ctx, func_002BF970, ra);
        s32 h = cvt_w_s(ret_f_of(ctx));
        call(ctx, func_002BF9A0, ra);
        s32 w = cvt_w_s(ret_f_of(ctx));
        st<s32>(ctx, rect, 0);
        st<s32>(ctx, rect + 4, 0);
        st<s32>(ctx, rect + 8, w);
        st<s32>(ctx, rect + 12, h);
        call(ctx, func_00162290, ra, v, rect);
        st<u8>(ctx, ld<u32>(ctx, v + 236) + 324, 0);
        call(ctx, func_001624B0, ra, v, 1u);
        st<u8>(ctx, v + 228, 0);
        call(ctx, func_00162100, ra, v, 0.34906587f);
        // +932 holds the packet record and +928 its flag bits. They must be zeroed before the
        // check below, which makes a packet record only when +932 is 0.
        st<u32>(ctx, v + 932, 0);
        st<u32>(ctx, v + 928, 0);
    }
    st<u32>(ctx, view_at, v);
    if (v) {
        st<u8>(ctx, v + 228, 1);
        if (ld<u32>(ctx, v + 932) == 0) {
            u32 r = call(ctx, func_00100670, ra, rs_packets_size);
            if (r) call(ctx, func_0014FE60, ra, r);
            // Stored even when the allocation failed, so +932 is then 0, the same value the loader
            // is given when there is no view.
            st<u32>(ctx, v + 932, r);
            if (r) call(ctx, func_0014FCE0, ra, r, 512u, 512u, 0u, 1u);
            st<u32>(ctx, v + 928, ld<u32>(ctx, v + 928) | 1);
        }
    }
    st<u8>(ctx, flag_at, 1);
    return v;
}

// The board's view, when it has none: a LayoutView over the whole screen at a 20-degree half
// field of view, with a packet record of its own. Nothing is stored through a view the heap
// could not give.
GUEST_FUNCTION_JP(0x003645C0, 0x140, func_003645C0) {
    u32 b = arg<0>(ctx);
    // A view already in the field is kept, and its ownership flag stays unchanged.
    if (RecordsBoard::view.get(ctx, b) != 0) return;
    records_make_view(ctx, b + RecordsBoard::view.offset, b + RecordsBoard::owns_view.offset, self);
}

// The six owners: owner 0 the frame, owners 1 to 5 the stored rows of the board's kind with
// their place labels, characters and the highlight; then the timeline's start places.
GUEST_FUNCTION_JP(0x00364030, 0x590, func_00364030_japanese) {
    u32 b = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 vec = f.at(0x10);
    u32 a = call(ctx, func_00100530, self, rs_owners_bytes);
    if (a) a = call(ctx, func_00102580, self, a, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor, rs_owner_size, rs_owner_count);
    // Stored before the check, so after a failed allocation the field holds 0 and the later steps
    // find no owners.
    RecordsBoard::owners.set(ctx, b, a);
    if (!a) return;  // no owners to fill
    s32 kind = RecordsBoard::kind.get(ctx, b);
    // The kind changes only the table address and depth used for set-up; rs_place then takes the
    // position from rs_positions for both.
    u32 setup = kind == 4 ? rs_time_setup : rs_positions;
    // Read through the loader's record, so the build must wait until the loader is no longer busy,
    // as step 2 does.
    u32 frames = ld<u32>(ctx, TextPackageLoader::record.get(ctx, RecordsBoard::loader.get(ctx, b)));
    for (u32 i = 0; i < rs_owner_count; ++i) {
        poll(ctx);
        u32 o = a + rs_owner_size * i, row = setup + 16 * i;
        call(ctx, func_0030FCB0, self, o, frames, 0u, ld<u32>(ctx, row), 0xFFFFFFFFu, ld_f(ctx, row + 12));
        rs_place(ctx, o, i, vec, self);
    }
    u32 frame_record = rs_record_of(ctx, a, 2);
    vcall(ctx, frame_record, 8, r_measure, self);
    // Right-aligns record 2 of the frame owner at x = 472: a measured width of 200 gives 272.
    vcall(ctx, frame_record, 8, r_x, self, fsub(472.0f, ret_f_of(ctx)));
    for (u32 r = 0; r < 5; ++r) {
        poll(ctx);
        u32 o = a + rs_owner_size * (r + 1);
        // Row r lives in owner r + 1, since owner 0 is the frame. Its record 0 gets the place
        // label, frames 88 to 92.
        call(ctx, func_0030F550, self, o, 88 + r, 0u, 0u);
        u32 layer = 0, id = 0;
        if (kind == 4) {
            const RankingShown e = ranking_shown(ctx, float_ranking(), r, true);
            // A time of 83450 ms gives 45 hundredths, 23 seconds and 1 minute, placed from records
            // 3, 5 and 7 on. Minutes wrap at 60, so one full hour shows 0.
            u32 ms = time_milliseconds(u2f(e.value));
            call(ctx, func_0030E580, self, o, 3u, 2u, (ms % 1000) / 10);
            call(ctx, func_0030E580, self, o, 5u, 2u, (ms / 1000) % 60);
            call(ctx, func_0030E580, self, o, 7u, 2u, (ms / 60000) % 60);
            // Records 4, 6 and 8 are the second of each two-digit group. The 0 is the same
            // argument that shows a record in the hide slot of the sibling screen.
            for (u32 tens = 4; tens <= 8; tens += 2) {
                poll(ctx);
                vcall(ctx, o, 0, o_show, self, 0u, tens);
            }
            layer = 11;
            id = e.tag;
        } else if (kind == 3) {
            const RankingShown e = ranking_shown(ctx, int_ranking(), r, false);
            call(ctx, func_0030E580, self, o, 3u, 3u, e.value);
            layer = 6;
            id = e.tag;
        }
        if (kind == 3 || kind == 4) {
            // The folded id picks two frames: itself for record 1 and itself plus 44 for record 2.
            // A folded id of 5 uses frames 5 and 49.
            u32 k = call(ctx, func_0017BFE0, self, id);
            call(ctx, func_0030F550, self, o, k, 1u, 0u);
            k = call(ctx, func_0017BFE0, self, id);
            call(ctx, func_0030F550, self, o, k + 44, 2u, 0u);
            // The highlight goes into the record after the digits of a count (record 6, after 3 to
            // 5), but into record 11 for a time.
            if (RecordsBoard::highlight.get(ctx, b) == (s32)r) call(ctx, func_0030F550, self, o, 95u, layer, 0u);
        }
        u32 rec1 = rs_record_of(ctx, o, 1);
        vcall(ctx, rec1, 8, r_width, self, 57.6f);
        vcall(ctx, rec1, 8, r_height, self, 38.4f);
        // Record 2 takes its frame's natural size first, so that the measurement below is of that
        // frame. A width of 160 or more is then set to 160: 200 shrinks, 150 stays.
        call(ctx, func_0030F310, self, o, 2u);
        u32 rec2 = rs_record_of(ctx, o, 2);
        vcall(ctx, rec2, 8, r_measure, self);
        if (!(ret_f_of(ctx) < 160.0f)) vcall(ctx, rec2, 8, r_width, self, 160.0f);
    }
    // Replaces the x and y that rs_place gave with the entrance's starting ones. If two timeline
    // records name the same owner, the later one decides where it starts.
    for (u32 n = 0; ld<s32>(ctx, rs_timeline + 24 * n) >= 0; ++n) {
        poll(ctx);
        u32 t = rs_timeline + 24 * n;
        u32 o = rs_timeline_owner(ctx, a, ld<u32>(ctx, t + 4));
        if (!o) continue;
        vcall(ctx, o, 0, o_set_x, self, ld_f(ctx, t + 8));
        vcall(ctx, o, 0, o_set_y, self, ld_f(ctx, t + 12));
        vcall(ctx, o, 0, o_arg, self, ld<u32>(ctx, t + 16));
    }
}

// Builds the companion with its fields at +60, +448 and +452 cleared; records_board_start then
// fills in the view at +452 and the parameter at +456. Returns 0 when the heap has no memory for
// it.
u32 records_companion_build(GuestContext* ctx, u32 ra) {
    u32 t = call(ctx, func_00100670, ra, rs_companion_size);
    if (!t) return 0;
    call(ctx, func_0013A040, ra, t, MenuScreenTask::priority);
    MenuScreenTask::vptr.set(ctx, t, 0x004E6C20);
    MenuScreenTask::vptr2.set(ctx, t, 0x004E6C28);
    MenuScreenTask::vptr3.set(ctx, t, 0x004E6C34);
    call(ctx, func_0014E400, ra, t + 64, 1u);
    st<u32>(ctx, t + 60, 0);
    st<u32>(ctx, t + 452, 0);
    st<u8>(ctx, t + 448, 0);
    return t;
}

// The view must exist before this runs, because the companion keeps its pointer and the loader is
// handed its packet record. A member that can't be allocated is stored as 0 and the rest still
// start.
void records_board_start(GuestContext* ctx, u32 task, u32 ra) {
    u32 b = task + rs_board;
    u32 t = records_companion_build(ctx, ra);
    RecordsScreenTask::companion.set(ctx, task, t);
    if (t) {
        st<u32>(ctx, t + 452, RecordsBoard::view.get(ctx, b));
        st<s32>(ctx, t + 456, RecordsBoard::parameter.get(ctx, b));
        call(ctx, func_0013A470, ra, task, t);
    }
    u32 l = call(ctx, func_00100670, ra, rs_loader_size);
    if (l) {
        call(ctx, func_00321210, ra, l);
        TextPackageLoader::vptr.set(ctx, l, 0x004E6B00);
    }
    RecordsBoard::loader.set(ctx, b, l);
    if (l) {
        u32 v = RecordsBoard::view.get(ctx, b);
        vcall(ctx, l, TextPackageLoader::vptr.offset, 24, ra, v ? ld<u32>(ctx, v + 932) : 0u);
    }
}

// The companion is ready when the halfword at its start reads 256.
bool records_companion_ready(GuestContext* ctx, u32 task) {
    u32 companion = RecordsScreenTask::companion.get(ctx, task);
    return !companion || ld<u16>(ctx, companion) == 256;
}

// Slot 16 of the loader returns nonzero while it is still working.
bool records_loader_ready(GuestContext* ctx, u32 task, u32 ra) {
    u32 l = RecordsBoard::loader.get(ctx, task + rs_board);
    return !l || vcall(ctx, l, TextPackageLoader::vptr.offset, 16, ra) == 0;
}

void records_board_build(GuestContext* ctx, u32 task, u32 ra) {
    u32 b = task + rs_board;
    call(ctx, func_00364030_japanese, ra, b);
    u32 v = RecordsBoard::view.get(ctx, b);
    // Attaches the owners to the view at +672, or to 0 without a view. This needs the owners that
    // the call above has just made.
    rs_each_owner(ctx, task, [&](u32 o) { vcall(ctx, o, 0, o_attach, ra, v ? v + 672 : 0u); });
    RecordsScreenTask::clock.set(ctx, task, 0.0f);
    RecordsScreenTask::next.set(ctx, task, 0);
}

// Advances the clock by dt and starts at most one timeline record per call, so records with equal
// start times begin on successive calls. It returns running until the timeline is finished or, if
// read_confirm is set, a press is seen.
RecordsTimeline records_board_timeline(GuestContext* ctx, u32 task, f32 dt, bool read_confirm, u32 ra) {
    u32 b = task + rs_board;
    f32 clock = fadd(RecordsScreenTask::clock.get(ctx, task), dt);
    RecordsScreenTask::clock.set(ctx, task, clock);
    s32 n = RecordsScreenTask::next.get(ctx, task);
    u32 r = rs_timeline + 24 * (u32)n;
    u32 owners = RecordsBoard::owners.get(ctx, b);
    // Past the last record, the result stays running while any owner is busy. The confirm button
    // is not read on this path.
    if (ld<s32>(ctx, r) < 0) {
        if (owners) {
            for (u32 i = 0; i < rs_owner_count; ++i) {
                poll(ctx);
                if (vcall(ctx, rs_owner_of(ctx, task, i), 0, o_busy, ra) != 0) return RecordsTimeline::running;
            }
        }
        return RecordsTimeline::ended;
    }
    if (clock >= cvt_s_w(ld<s32>(ctx, r))) {
        // The target is row n of the positions, n being the number of the timeline record; the
        // owner comes from the record's own index.
        if (u32 o = owners ? rs_timeline_owner(ctx, owners, ld<u32>(ctx, r + 4)) : 0)
            vcall(ctx, o, 0, o_move, ra, ld_f(ctx, rs_positions + 4 + 16 * (u32)n), ld_f(ctx, rs_positions + 8 + 16 * (u32)n),
                  ld_f(ctx, r + 20));
        // Moves on even when the record named no usable owner, so the timeline can't stall on it.
        RecordsScreenTask::next.set(ctx, task, n + 1);
    }
    RecordsTimeline result = RecordsTimeline::running;
    if (read_confirm && rs_confirmed(ctx, ra)) result = RecordsTimeline::confirmed;
    if (owners) {
        u32 o0 = rs_owner_of(ctx, task, 0);
        vcall(ctx, o0, 0, o_x_of, ra);
        // Owner 0's value follows its x: 32 gives 0, 16 gives 0.5 and 0 gives 1.0.
        call(ctx, func_0030E810, ra, o0, fdiv(fsub(32.0f, ret_f_of(ctx)), 32.0f));
    }
    return result;
}

void records_board_final_places(GuestContext* ctx, u32 task, u32 ra) {
    Frame f(ctx, 0x20);
    u32 vec = f.at(0x10);
    u32 i = 0;
    // A press can cut the timeline short, so each owner is put straight at its final place with
    // the value 1.0. The counter relies on rs_each_owner visiting the owners in order.
    rs_each_owner(ctx, task, [&](u32 o) {
        rs_place(ctx, o, i++, vec, ra);
        call(ctx, func_0030E810, ra, o, 1.0f);
    });
}

bool records_board_fade(GuestContext* ctx, u32 task, f32 dt, u32 ra) {
    // For dt = 1 each owner loses 1/30, so a fade from 1.0 takes 30 units of time. The value is
    // held at 0, and owner 0 alone decides the result, as the final places started all owners at
    // 1.0.
    f32 d = fdiv(dt, 30.0f);
    rs_each_owner(ctx, task, [&](u32 o) {
        f32 v = fsub(ld_f(ctx, o + 124), d);
        call(ctx, func_0030E810, ra, o, v <= 0.0f ? 0.0f : v);
    });
    return RecordsBoard::owners.get(ctx, task + rs_board) == 0 || ld_f(ctx, rs_owner_of(ctx, task, 0) + 124) <= 0.0f;
}

void records_board_leave(GuestContext* ctx, u32 task, u32 ra) {
    rs_each_owner(ctx, task, [&](u32 o) { vcall(ctx, o, 0, o_leave, ra); });
}

// True only when each owner reports that it is gone, or when there are no owners.
bool records_board_gone(GuestContext* ctx, u32 task, u32 ra) {
    if (RecordsBoard::owners.get(ctx, task + rs_board) == 0) return true;
    for (u32 i = 0; i < rs_owner_count; ++i) {
        poll(ctx);
        if (vcall(ctx, rs_owner_of(ctx, task, i), 0, o_gone, ra) == 0) return false;
    }
    return true;
}

void records_board_step(GuestContext* ctx, u32 task, f32 dt, u32 ra) {
    rs_each_owner(ctx, task, [&](u32 o) { vcall(ctx, o, 0, o_step, ra, dt); });
}

void records_board_delete_owners(GuestContext* ctx, u32 board, u32 ra) {
    call(ctx, func_001022C0, ra, RecordsBoard::owners.get(ctx, board), (u32)SpriteOwner::dtor);
    // Cleared so that nothing reaches the destroyed array; rs_each_owner then does nothing.
    RecordsBoard::owners.set(ctx, board, 0);
}

// The step method. A member the heap could not give is skipped and counts as ready or gone.
GUEST_FUNCTION_JP(0x00363940, 0x680, func_00363940) {
    u32 task = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u32 b = task + rs_board;
    u32 s = MenuScreenTask::step.get(ctx, task);
    // set_step changes the stored step and the local s, so later tests in this call see the new
    // step. Where the code sets only the stored step, the change is first acted on in the next
    // call.
    auto set_step = [&](u32 v) {
        MenuScreenTask::step.set(ctx, task, (u16)v);
        s = v;
    };
    if (s == 0) {
        // The view comes first because records_board_start hands it on to the companion and the
        // loader.
        call(ctx, func_003645C0, self, b);
        records_board_start(ctx, task, self);
        set_step(1);
    }
    if (s == 1 && records_companion_ready(ctx, task)) set_step(2);
    if (s == 2) {
        if (records_loader_ready(ctx, task, self)) MenuScreenTask::step.set(ctx, task, 256);
    } else if (s == 256) {
        records_board_build(ctx, task, self);
        set_step(257);
    }
    if (s == 257) {
        // The timeline's end and a confirm press lead to the same step, which settles the owners
        // either way.
        if (records_board_timeline(ctx, task, dt, true, self) != RecordsTimeline::running)
            MenuScreenTask::step.set(ctx, task, 512);
    } else if (s == 512) {
        records_board_final_places(ctx, task, self);
        set_step(513);
    }
    if (s == 513) {
        if (rs_confirmed(ctx, self)) MenuScreenTask::step.set(ctx, task, 768);
    } else if (s == 768) {
        set_step(769);
    }
    u32 companion = RecordsScreenTask::companion.get(ctx, task);
    if (s == 769) {
        if (records_board_fade(ctx, task, dt, self)) MenuScreenTask::step.set(ctx, task, 0xFF00);
    } else if (s == 0xFF00) {
        // Set once, in the call that asks the owners to leave; step 0xFF01 then waits for the
        // companion's state to reach 4.
        if (companion) st<u8>(ctx, companion + 448, 1);
        records_board_leave(ctx, task, self);
        set_step(0xFF01);
    }
    if (s == 0xFF01 && (!companion || ld<s32>(ctx, companion + MenuScreenTask::state.offset) == 4) &&
        records_board_gone(ctx, task, self)) {
        // The companion goes before the board, because it holds a pointer to the view that the
        // board may delete.
        records_companion_release(ctx, task, self);
        records_board_release(ctx, b, self);
        call(ctx, func_00139AB0, self, task);
    }
    // Runs in every step. After a release the owners field is 0, so it does nothing then.
    records_board_step(ctx, task, dt, self);
}

// $a0 the task or 0, $a1 the flags: the memory goes when their low half is above 0.
GUEST_FUNCTION_JP(0x00367510, 0x170, func_00367510) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (!task) {
        ret(ctx, 0);
        return;
    }
    // Puts back the same three tables that the constructor func_00363FC0 wrote, before any member
    // is released.
    MenuScreenTask::vptr.set(ctx, task, 0x004E6AB0);
    MenuScreenTask::vptr2.set(ctx, task, 0x004E6AB8);
    MenuScreenTask::vptr3.set(ctx, task, 0x004E6AC4);
    records_companion_release(ctx, task, self);
    records_board_release(ctx, task + rs_board, self);
    records_board_release(ctx, task + rs_board, self);  // the board's own clean-up, on fields cleared by now
    call(ctx, func_00139F30, self, task, 0u);
    // Only the low 16 bits count, taken as signed: 1 frees the memory, while 0, 0x10000 and 0xFFFF
    // do not.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, task);
    ret(ctx, task);
}

// The address of the class's static record.
GUEST_FUNCTION_JP(0x00367680, 0x10, func_00367680) { ret(ctx, 0x004C26D0); }

GUEST_FUNCTION_JP(0x00367690, 0x8, func_00367690) {}

// The this-adjusting entries of the Task's secondary bases; the flags pass through.
GUEST_FUNCTION_JP(0x003678E0, 0x10, func_003678E0) {
    // This entry receives the address of the part at +4 and steps back to the task's start. It
    // jumps instead of calling, so the destructor's result goes directly to the caller.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00367510);
}
GUEST_FUNCTION_JP(0x003678F0, 0x10, func_003678F0) {
    // The same for the part at +24.
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00367510);
}

}  // namespace guest
