// The follow-up selection over a recording heap, sprite owner, pads and cursor graph: the panel's
// set-up with its frames, the carousel step, the per-frame layout and visibility, the task's
// object, and a whole run of the task: accept, refusal and give-up.
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/character_select/select_fakes.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0017DFA0, 0x0017DFA0, 0x0017EEE0);
GUEST_DECLARE2(func_0017CE10, 0x0017CE10, 0x0017DD50);
GUEST_DECLARE_EU(func_0017CEE0);
GUEST_DECLARE2(func_0017CF80, 0x0017CF80, 0x0017DEC0);
GUEST_DECLARE_EU(func_0017D1C0);
GUEST_DECLARE_EU(func_0017D4D0);
GUEST_DECLARE_EU(func_0017D780);
GUEST_DECLARE2(func_0017C3D0, 0x0017C3D0, 0x0017D2F0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;
using namespace select_test;

// Numbers of the fake class tables. They must differ from each other and from those in
// select_fakes.h, or calls through two classes would be recorded at the same slot address.
constexpr u32 k_cursor_table = 13, k_view_table = 14,
              k_holder_table = 8, k_result_table = 5;

// The cursor graph: the current cell and its record, moved by the step functions.
s32 g_cell;
// Answers the cell a signed distance from the current one without moving there. Adding 11 keeps
// the remainder from going negative: from cell 0, a step of -1 gives 10.
void fake_cell_away(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, (u32)((g_cell + arg<1, s32>(ctx) + 11) % 11));
}
// Counts from the cell passed in, not from g_cell, so a caller can walk the ring while the cursor
// stays put; 10 is followed by 0.
void fake_next_cell(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, (u32)((arg<1, s32>(ctx) + 1) % 11));
}
// Of these fakes, this is the one that moves the cursor; the others read g_cell.
void fake_make_current(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_cell = arg<1, s32>(ctx);
}
u32 g_records;
void fake_current_state(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, SlotRecord::state.get(ctx, g_records + 12 * (u32)g_cell));
}
// Cell 10 answers -1, the id of the random record, where the other cells answer their own number.
void fake_current_value(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, SlotRecord::id.get(ctx, g_records + 12 * (u32)g_cell));
}
void fake_cursor_slot(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, (u32)g_cell);
}
u16 g_pressed;
// Gives the same buttons whichever port is asked for; the port itself is checked from the recorded
// call.
void fake_pressed(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_pressed);
}
void fake_system(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, ld<u32>(ctx, 0x005000A0));
}
// Stands in for the base constructor, so it has to leave the step at 0: the task's memory may hold
// anything, and its run starts from that step.
void fake_task_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    Task::step.set(ctx, arg<0>(ctx), 0);
    Task::state.set(ctx, arg<0>(ctx), 2);
}
// The owner's fade time, as the sprite owner's time setter leaves it.
void fake_owner_time(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    SpriteOwner::opacity.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
}

class FollowUpPanelTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        scratch_reset();
        for (u32 a : {0x0030FCB0u, 0x0014EE30u, 0x0030D620u, 0x002A1E20u, 0x0031F3E0u, 0x00313770u, 0x00321210u,
                      0x001419B0u, 0x0031F660u, 0x0031F2B0u, 0x0031F610u, 0x00139AB0u, 0x0015CEB0u, 0x00162130u,
                      0x002A0780u, 0x0030E910u, 0x0030F550u, 0x0030CC50u, 0x00138DE0u, 0x0013E080u})
            fake(a, recording_fake);
        fake(0x0030DD60, piece_ctor);
        fake(0x0030FEE0, owner_ctor);
        fake(0x0031EFD0, fake_cell_away);
        fake(0x0031F0B0, fake_next_cell);
        fake(0x0031F200, fake_make_current);
        fake(0x0031F450, fake_current_state);
        fake(0x0031F3F0, fake_current_value);
        fake(0x0013E020, fake_pressed);
        fake(0x00139590, fake_system);
        fake(0x0013A040, fake_task_ctor);
        fake(0x0030E810, fake_owner_time);
        fake(slot_fn(k_cursor_table, 20), fake_cursor_slot);
        g_cell = 0;
        g_pressed = 0;
        // The draw step scales movement per frame; at 1 the carousel needs four frames for a cell,
        // which the expected cell lists rely on.
        st_f(ctx(), default_draw_step, 1.0f);
        u32 system = mem(16);
        st<u32>(ctx(), 0x005000A0, system);
        st<u32>(ctx(), system + 8, 0x00A00000);
        // Entry e holds value e; entries 3 and 7 cannot be taken; record 10 is the random one.
        g_records = SlotTables::ten;
        for (u32 e = 0; e < 11; ++e) {
            SlotRecord::state.set(ctx(), g_records + 12 * e, e == 3 || e == 7 ? 2 : 3);
            SlotRecord::id.set(ctx(), g_records + 12 * e, e == 10 ? -1 : (s32)e);
        }
        // Room for 30 picture frames of 64 bytes, reached from the holder through its word at +24
        // and the record's first word. frame_of() turns a piece's picture pointer back into an
        // index from this base.
        frames = mem(64 * 30);
        u32 record = mem(16);
        st<u32>(ctx(), record, frames);
        holder = mem(32);
        st<u32>(ctx(), holder + 8, class_table(k_holder_table));
        st<u32>(ctx(), holder + 24, record);
        graph = mem(CursorGraph::size_of);
        CursorGraph::cursor.set(ctx(), graph, object(32, 8, k_cursor_table));
        CursorGraph::records.set(ctx(), graph, g_records);
        p = mem(FollowUpPanel::size);
        FollowUpPanel::resources.set(ctx(), p, holder);
        FollowUpPanel::graph.set(ctx(), p, graph);
        FollowUpPanel::view.set(ctx(), p, object(1552, 176, k_view_table));
        FollowUpPanel::sound_player.set(ctx(), p, 0x00A20000);
    }
    u32 piece(u32 k) { return FollowUpPanel::pieces.get(ctx(), p) + StripPiece::size * k; }
    u32 frame_of(u32 k) { return (StripPiece::picture.get(ctx(), piece(k)) - frames) / 64; }
    // The node position a piece was last placed at.
    f32 x_of(u32 k) { return ld_f(ctx(), StripPiece::stream.get(ctx(), piece(k)) + SelectPiece::node_position); }
    f32 y_of(u32 k) { return ld_f(ctx(), StripPiece::stream.get(ctx(), piece(k)) + SelectPiece::node_position + 4); }
    // Lists, in call order, the pieces whose hidden slot was called with the given value. The call
    // is made on the root object 84 bytes into a piece, so taking off the array's start and 84 and
    // dividing by the piece size gives the index.
    std::vector<u32> hidden_calls(u32 value) {
        std::vector<u32> out;
        for (const Call& c : calls_to(slot_fn(k_root_table, SelectPiece::root_slot_hidden)))
            if (c.a[1] == value) out.push_back((c.a[0] - FollowUpPanel::pieces.get(ctx(), p) - 84) / StripPiece::size);
        return out;
    }
    u32 frames = 0, holder = 0, graph = 0, p = 0;
};

TEST_F(FollowUpPanelTest, SetUpBuildsPiecesOwnerAndOneGroupByte) {
    // Nonzero values beforehand, so that the zeros read at the end show that the set-up writes
    // both bytes.
    FollowUpPanel::hide_all.set(ctx(), p, 7);
    FollowUpPanel::changed.set(ctx(), p, 7);
    run(ctx(), func_0017DFA0, p);

    auto arrays = calls_to(0x00100530);
    ASSERT_EQ(arrays.size(), 3u);
    const u32 bytes[3] = {11440, 176, 1};
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(arrays[i].a[0], bytes[i]) << i;
    // Ten row pieces, 0 to 9, and eleven entry pieces, 10 to 20.
    EXPECT_EQ(count_of(0x0030DD60), 21u);
    u32 owner = FollowUpPanel::owner.get(ctx(), p);
    ASSERT_NE(owner, 0u);
    auto set_up = calls_to(0x0030FCB0);
    ASSERT_EQ(set_up.size(), 1u);
    const u32 want[5] = {owner, frames, 0x003E7580, 0x003E7610, 0xFFFFFFFFu};
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(set_up[0].a[i], want[i]) << i;
    EXPECT_EQ(set_up[0].f[0], 0.0f);
    // Rows take frames 1 and 2, entries 16 + k, entries that cannot be taken frame 27.
    for (u32 k = 0; k < 5; ++k) {
        EXPECT_EQ(frame_of(k), 1u) << k;
        EXPECT_EQ(frame_of(k + 5), 2u) << k;
    }
    // Entry 4 takes frame 20, but entry 3 takes 27 in place of 19. The random entry, 10, can be
    // taken and gets frame 26.
    for (u32 k = 0; k < 11; ++k) EXPECT_EQ(frame_of(10 + k), k == 3 || k == 7 ? 27u : 16 + k) << k;
    auto scales = calls_to(slot_fn(k_piece_table, SelectPiece::slot_scale));
    ASSERT_EQ(scales.size(), 21u);
    EXPECT_EQ(ld_f(ctx(), scales.back().a[1] + 4), 0.06666667f);  // the rows come last
    EXPECT_EQ(FollowUpPanel::group_count.get(ctx(), p), 1);
    ASSERT_NE(FollowUpPanel::groups.get(ctx(), p), 0u);
    EXPECT_EQ(ld<u8>(ctx(), FollowUpPanel::groups.get(ctx(), p)), 0u);
    EXPECT_EQ(FollowUpPanel::hide_all.get(ctx(), p), 0u);
    EXPECT_EQ(FollowUpPanel::changed.get(ctx(), p), 0u);

    // The layout steps use the pieces unchecked: a failed piece array ends through the fatal dump.
    SetUp();
    // Makes the request of exactly this size fail, so it must follow the piece array's size if
    // that changes. The death test runs the call in a child process, so the failure does not touch
    // this one.
    g_fail_bytes = 11440;
    EXPECT_DEATH(run(ctx(), func_0017DFA0, p), "func_0017DFA0.*11440-byte piece array");
}

TEST_F(FollowUpPanelTest, CarouselRepeatsAHeldDirectionEveryFourFramesAndStopsOnAChoice) {
    run(ctx(), func_0017DFA0, p);
    g_result[0x0031F3E0] = 0xFFFFFFFFu;  // nothing chosen
    g_calls.clear();
    std::vector<s32> cells;
    // The cursor starts at cell 0, so the three moves back reach 10, 9 and 8; the calls between
    // them find the scroll still running and ignore the held button.
    for (int n = 0; n < 9; ++n) {
        run(ctx(), func_0017CF80, p, 0x80u, 1u);
        cells.push_back(g_cell);
    }
    // Moves at frames 0, 4 and 8: back one cell each time, wrapping.
    EXPECT_EQ(cells, (std::vector<s32>{10, 10, 10, 10, 9, 9, 9, 9, 8}));
    // One sound for each move, not for each frame the button is held.
    EXPECT_EQ(count_of(0x00313770), 3u);
    EXPECT_EQ(FollowUpPanel::changed.get(ctx(), p), 1u);
    run(ctx(), func_0017CF80, p, 0u, 0u);
    // The last move was made by the ninth call. One call later the scroll stands at -0.75, which
    // fits a start at -1 and a quarter of a cell closed per call: after four it is at rest and a
    // held button can move again.
    EXPECT_EQ(FollowUpPanel::scroll.get(ctx(), p), -0.75f);
    // At rest with the cursor already chosen the buttons do nothing.
    FollowUpPanel::scroll.set(ctx(), p, 0.0f);
    g_result[0x0031F3E0] = 2;
    g_calls.clear();
    run(ctx(), func_0017CF80, p, 0x20u, 0u);
    EXPECT_EQ(count_of(0x0031F200), 0u);
    EXPECT_EQ(FollowUpPanel::scroll.get(ctx(), p), 0.0f);
}

TEST_F(FollowUpPanelTest, LayoutShowsFiveEntriesAroundTheCursorAndPlacesTheRows) {
    run(ctx(), func_0017DFA0, p);
    g_cell = 4;
    g_calls.clear();
    run(ctx(), func_0017D1C0, p, 0.5f);
    // The eleven entries are hidden first and the five near the cursor shown afterwards; the ten
    // row pieces are not touched.
    EXPECT_EQ(hidden_calls(1).size(), 11u);
    // Cell 4 shows cells 2 to 6, and entry pieces start at 10, which gives 12 to 16.
    EXPECT_EQ(hidden_calls(0), (std::vector<u32>{12, 13, 14, 15, 16}));
    for (u32 i = 0; i < 5; ++i) {
        // An entry's x is its distance in cells from the cursor while the scroll is 0: -2 for cell
        // 2, 0 for cell 4, 2 for cell 6.
        EXPECT_EQ(x_of(12 + i), -2.0f + (f32)i) << i;
        EXPECT_EQ(y_of(12 + i), -0.375f) << i;
    }
    run(ctx(), func_0017D4D0, p, 1.0f);
    // The row pieces stand half a cell to the right of the entries, from -1.5 to 2.5, the first
    // row below zero in y and the second above it.
    EXPECT_EQ(x_of(0), -1.5f);
    EXPECT_EQ(x_of(4), 2.5f);
    EXPECT_EQ(y_of(4), -0.44166666f);
    EXPECT_EQ(x_of(5), -1.5f);
    EXPECT_EQ(y_of(9), 0.375f);
}

TEST_F(FollowUpPanelTest, VisibilityHidesAllOrOneGroup) {
    run(ctx(), func_0017DFA0, p);
    struct Case {
        u8 flag;
        s32 group;
        // The owner's expected hide argument, or 2 where no call may be made. Group -1 means the
        // whole panel, 21 pieces and the owner; group 0 reaches the owner alone; group 1 is past
        // the group count of 1 and does nothing.
        u32 pieces_touched, owner_hidden;
    } cases[] = {{1, -1, 21, 1}, {0, -1, 21, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 0, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << (int)k.flag << " group " << k.group);
        // Both flags are cleared so that a case does not start from what the one before it left
        // hidden.
        FollowUpPanel::hide_all.set(ctx(), p, 0);
        st<u8>(ctx(), FollowUpPanel::groups.get(ctx(), p), 0);
        g_calls.clear();
        run(ctx(), func_0017D780, p, (u32)k.flag, k.group);
        EXPECT_EQ(hidden_calls(k.flag).size(), k.pieces_touched);
        auto owner = calls_to(slot_fn(k_owner_table, SpriteOwner::slot_hide));
        if (k.owner_hidden == 2) {
            EXPECT_TRUE(owner.empty());  // no such group
            continue;
        }
        ASSERT_EQ(owner.size(), 1u);
        EXPECT_EQ(owner[0].a[1], k.owner_hidden);
        EXPECT_EQ(owner[0].a[2], 0xFFFFFFFFu);
    }
}

TEST_F(FollowUpPanelTest, TaskObjectAndItsHolderDestructor) {
    u32 t = mem(FollowUpSelect::size);
    // A nonzero fill, so that the fields read as 0 below must have been written by the
    // constructor.
    memset(g_ram + t, 0xCD, FollowUpSelect::size);
    EXPECT_EQ(run(ctx(), func_0017CE10, t), t);
    EXPECT_EQ(Task::vtable.get(ctx(), t), FollowUpSelect::vt_main);
    // The result object begins at t + 60 and keeps its class table 4 bytes in; its calls receive t
    // + 60, not the task.
    EXPECT_EQ(ld<u32>(ctx(), t + 64), FollowUpSelect::vt_result);
    EXPECT_EQ(FollowUpSelect::result_flags.get(ctx(), t), 0u);
    EXPECT_EQ(ld<u32>(ctx(), t + 120), FollowUpSelect::vt_holder);
    EXPECT_EQ(FollowUpSelect::repeat_delay.get(ctx(), t), 15.0f);
    // Compared as raw bits, while the delay above is compared as a float.
    EXPECT_EQ(FollowUpSelect::repeat_interval.get(ctx(), t), SelectScene::repeat_interval_bits);
    EXPECT_EQ(FollowUpSelect::port.get(ctx(), t), -1);
    for (u32 at : {104u, 144u, 148u, 176u, 180u, 184u}) EXPECT_EQ(ld<u32>(ctx(), t + at), 0u) << at;
    EXPECT_EQ(FollowUpSelect::accepted.get(ctx(), t), 0u);

    class_slots(0x004DE5E0, 1);
    class_slots(0x004DE600, 2);
    // The low 16 bits of the flags decide on freeing: 1 frees the object, while 0 and 0x10000 both
    // leave it allocated.
    for (u32 flags : {1u, 0u, 0x10000u}) {
        g_calls.clear();
        g_freed.clear();
        u32 h = mem(28);
        run(ctx(), func_0017CEE0, h, flags);
        // The derived table's slot 12 runs before the base's, and the object is left with the base
        // table, so the order in which the tables are stored matters.
        EXPECT_EQ(order_of({slot_fn(1, 12), slot_fn(2, 12)}), (std::vector<u32>{0, 1}));
        EXPECT_EQ(ld<u32>(ctx(), h + 8), 0x004DE600u);
        EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u) << flags;
    }
}

// A whole follow-up selection: built over the scene's fields, run frame by frame.
class FollowUpTaskTest : public FollowUpPanelTest {
protected:
    void SetUp() override {
        FollowUpPanelTest::SetUp();
        // Puts recording slots at the addresses the constructor stores as class tables, so calls
        // through the task's own objects are recorded under these numbers.
        class_slots(FollowUpSelect::vt_holder, k_holder_table);
        class_slots(FollowUpSelect::vt_result, k_result_table);
        // The piece and owner destructors store the classes' own tables.
        class_slots(StripPiece::vt_piece, k_piece_table);
        class_slots(RootObject::vt_root, k_root_table);
        class_slots(SpriteOwner::vt_owner, k_owner_table);
        for (u32 a : {0x002B13D0u, 0x002A2540u}) fake(a, recording_fake);
        // Taken from the heap, and constructed before the fields below are filled in: the
        // constructor writes the task's fields and would undo values set earlier.
        t = heap_take(FollowUpSelect::size);
        run(ctx(), func_0017CE10, t);
        FollowUpSelect::view.set(ctx(), t, FollowUpPanel::view.get(ctx(), p));
        FollowUpSelect::packets.set(ctx(), t, 0x00A30000);
        FollowUpSelect::sound_player.set(ctx(), t, 0x00A20000);
        FollowUpSelect::previous.set(ctx(), t, 5);
        st<u32>(ctx(), t + FollowUpSelect::holder + 24, ld<u32>(ctx(), holder + 24));  // as its start leaves it
        // The lookup of the previous value answers cell 5, which is where the cursor is expected
        // to start.
        g_result[0x0031F2B0] = 5;
        // The graph's set-up is a recording fake that fills in nothing, so its records and cursor
        // are put in place by hand.
        CursorGraph::records.set(ctx(), t + FollowUpSelect::graph, g_records);
        CursorGraph::cursor.set(ctx(), t + FollowUpSelect::graph, object(32, 8, k_cursor_table));
        g_result[slot_fn(k_root_table, 24)] = 1;
        g_result[slot_fn(k_owner_table, 164)] = 1;
    }
    void frame() { run(ctx(), func_0017C3D0, t); }
    // Checks the step before running a frame, so it returns 0 if the task is already there. The
    // limit of 400 frames turns a stuck task into a failure with -1 instead of an endless loop.
    int until(u16 step) {
        for (int n = 0; n < 400; ++n) {
            if (Task::step.get(ctx(), t) == step) return n;
            frame();
        }
        ADD_FAILURE() << "task step " << std::hex << Task::step.get(ctx(), t) << ", not " << step;
        return -1;
    }
    u32 panel() { return FollowUpSelect::panel.get(ctx(), t); }
    u32 t = 0;
};

TEST_F(FollowUpTaskTest, AcceptRefuseAndGiveUp) {
    struct Case {
        // Cells 5 and 7 are one that can be taken and one that cannot, by the states SetUp gives
        // the records.
        s32 cell;
        u16 button;
        u16 next;
        u32 sound_bank, sound_id;
        bool accepted;
    } cases[] = {
        {5, 0x4000, 0x300, 1, 8, true},    // Cross on an available entry
        {7, 0x4000, 0x201, 1, 6, false},   // Cross on one that cannot be taken: refused, still choosing
        {5, 0x1000, 0x201, 0, 0, false},   // Triangle does nothing here
        {5, 0x2000, 0x400, 0, 5, false},   // Circle gives up
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << k.cell << " button " << std::hex << k.button);
        SetUp();
        // The holder reports its resource loaded at once: steps 0 and 1 run in the first frame.
        frame();
        EXPECT_EQ(Task::step.get(ctx(), t), 0x100u);
        EXPECT_EQ(calls_to(slot_fn(k_holder_table, 24)).at(0).a[1], 0x00A30000u);
        ASSERT_NE(panel(), 0u);
        // The previous value was 5 and g_cell was reset to 0, so the task must have moved the
        // cursor itself.
        EXPECT_EQ(g_cell, 5);  // the cursor starts on the previous value
        EXPECT_EQ(calls_to(0x0031F660).at(0).a[1], 11u);
        EXPECT_GE(until(0x201), 0);
        // By the time choices are accepted the panel has finished opening and its owner has faded
        // in to 1.
        EXPECT_EQ(FollowUpPanel::step.get(ctx(), panel()), 0u);
        EXPECT_EQ(SpriteOwner::opacity.get(ctx(), FollowUpPanel::owner.get(ctx(), panel())), 1.0f);
        // Moves the cursor directly, without the carousel, so no scroll is under way when the
        // button is pressed.
        g_cell = k.cell;
        g_calls.clear();
        g_pressed = k.button;
        frame();
        // The press lasts one frame; left on, it would be seen again by the frames that until()
        // runs.
        g_pressed = 0;
        auto sounds = calls_to(0x00313770);
        // The id and not the bank marks silence, since the sound for Circle has bank 0 with id 5.
        if (k.sound_id == 0) {
            EXPECT_TRUE(sounds.empty());
        } else {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].a[1], k.sound_bank);
            EXPECT_EQ(sounds[0].a[2], k.sound_id);
        }
        EXPECT_EQ(Task::step.get(ctx(), t), k.next);
        EXPECT_EQ(calls_to(0x0013E020).back().a[1], 0xFFFFFFFFu);  // both ports
        // The task is still choosing, so there is no closing run to check.
        if (k.next == 0x201) continue;
        // Out: the flash (accepted) or the fade, the slide, the detach and the release.
        EXPECT_GT(until(0xFF02), 0);
        EXPECT_EQ(panel(), 0u);
        EXPECT_EQ(count_of(0x00139AB0), 1u);
        EXPECT_EQ(count_of(0x0031F610), 1u);
        // Giving up goes through the same release as accepting, but leaves the flag at 0 and does
        // not call the result object.
        EXPECT_EQ(FollowUpSelect::accepted.get(ctx(), t), k.accepted ? 1u : 0u);
        EXPECT_EQ(count_of(slot_fn(k_result_table, 8)), k.accepted ? 1u : 0u);
        if (k.accepted) {
            EXPECT_EQ(FollowUpSelect::value.get(ctx(), t), 5);
            EXPECT_EQ(calls_to(slot_fn(k_result_table, 8)).at(0).a[0], t + 60);
        }
        // The holder is released once on either way out; a second call would release it twice.
        EXPECT_EQ(count_of(slot_fn(k_holder_table, 12)), 1u);
    }
}

}  // namespace
