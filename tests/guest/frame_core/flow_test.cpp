// The top-level flow over fake jump tables in guest data, with its Japanese differences; the flow
// task object; the list cursor and the system flag bits; the item menu; the save-data task's
// unit.
#include "guest/frame_core/frame_core.h"
#include "runtime/release.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/frame_core/fc_functions.h"

namespace {

using namespace guest;
using namespace fc_test;

// Runs the guest's flow, cursor and item menu functions on hand-built guest objects and compares
// guest memory and the recorded calls with expected values. Flow's SetUp prepares a scheduler, a
// system object, pad records and a flow task. A typical flow test runs a state once to create a
// child, marks that child ended by hand, and runs the state again to see it deleted and the next
// state chosen. The Cursor tests need just a bare ListCursor record, while Menu builds on Flow
// because its menus take the flow task as owner. Calls pile up in g_calls, so counts hold from its
// last clearing.
constexpr u32 k_flow_table = 0x00418950, k_flow_table_jp = 0x0041F350, k_selection_table = 0x00418920;
// One recorder group serves the children's tables and the item menu's table alike. A recorded slot
// call therefore tells which slot was used, and the object has to be told from the call's first
// argument.
constexpr u32 k_child_slots = 10;

// The other areas' screen and mode constructors: a Task of priority 1536 on a recording table.
void fake_task_constructor(GuestContext* ctx, u32 entry) {
    // The call is recorded under the faked address, which is how count_of and calls_to find it. RA
    // is read here, before the nested call below brings its own return address.
    g_calls.push_back({entry, {arg<0>(ctx)}, {}, reg(ctx, RA)});
    call(ctx, func_0013A040, 0x00100008, arg<0>(ctx), 1536u);
    // Set after the base setup so that the recording table is in force on return. The creating
    // state may still store its own class table over it, as the child with table 0x004DE800 shows,
    // which is why SetUp fills those tables too.
    Task::vtable.set(ctx, arg<0>(ctx), class_table(k_child_slots));
    ret(ctx, arg<0>(ctx));
}

class Flow : public FrameCoreTest {
protected:
    // Several tests call this again inside their loops to start each case afresh, so it allocates
    // new objects, points the system object pointer at the new one and clears the recorded calls
    // last.
    void SetUp() override {
        FrameCoreTest::SetUp();
        scheduler = mem(TaskScheduler::size);
        run(ctx(), func_0013AA00, scheduler);
        run(ctx(), func_0013A900, scheduler, 96u);
        system = mem(SystemObject::size);
        // Guest code reaches the pads through this pointer: system object, then task table, then
        // pad task. A gap in the chain would leave the button tests writing to records that the
        // flow never reads.
        st<u32>(ctx(), system_object_ptr, system);
        u32 table = mem(SystemTaskTable::size);
        SystemObject::task_table.set(ctx(), system, table);
        pads = mem(PadTask::size);
        SystemTaskTable::pad_task.set(ctx(), table, pads);
        SystemObject::sound_bank.set(ctx(), system, 0x00C80000);
        flow = mem(FlowTask::size);
        run(ctx(), func_0013DA70, flow);
        // This second call is the preparation that puts the state at 1. The Japanese test runs it
        // on an otherwise untouched block and finds the same state.
        run(ctx(), func_0013DA50, flow);
        // The flow's own table gets group 9, apart from the children's group 10, so that a call of
        // its child-added slot can be told from calls on a child.
        class_slots(FlowTask::vt_main, 9);
        run(ctx(), func_0013A4F0, scheduler, flow);
        // The disc's class tables of the children the states create.
        // Their tables lie close together in guest data: only the slots the flow calls are written.
        for (u32 t : {0x004DBFF0u, 0x004D1C90u, 0x004DE760u, 0x004DE800u, 0x004DE7B0u, 0x004D9E20u, 0x004C9660u,
                      SaveFlow::vt_main, ItemMenuTask::vt_main})
            for (u32 off : {8u, 44u, 56u, 64u, 68u, 72u, 76u, 100u, 104u}) st<u32>(ctx(), t + off, slot_fn(k_child_slots, off));
        // The menu's table gets just the slot its deletion uses. As this is a recorder, the menu's
        // real destructor does not run when the flow deletes the menu.
        st<u32>(ctx(), ItemMenu::vt_menu + 8, slot_fn(k_child_slots, 8));
        for (u32 a : {0x002C3900u, 0x002C1F90u, 0x002C0490u, 0x002BFF60u, 0x002D2960u, 0x002C5080u, 0x002407A0u})
            fake(a, fake_task_constructor);
        g_calls.clear();
    }
    // Goes through the dispatcher, so the state number and the jump table matter. Tests that run a
    // state's function directly bypass both.
    void step() { run(ctx(), func_0013D450, flow); }
    // Both words are written on each call, so press(0) also clears an earlier button. They stay as
    // set until the next write, and the repeat word that moves the menu cursor is separate.
    void press(u16 pressed, u16 held = 0) {
        PadPortRecord::pressed.set(ctx(), pad_record(pads, 0), pressed);
        PadPortRecord::held.set(ctx(), pad_record(pads, 0), held);
    }
    s32 state() { return FlowTask::state.get(ctx(), flow); }
    u32 child() { return FlowTask::child.get(ctx(), flow); }
    u32 scheduler = 0, system = 0, pads = 0, flow = 0;
};

TEST_F(Flow, PreparedFlowTask) {
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(Task::step.get(ctx(), flow), 0u);
    EXPECT_EQ(child(), 0u);
    EXPECT_EQ(FlowTask::rotation.get(ctx(), flow), 0u);
    EXPECT_EQ(Task::priority.get(ctx(), flow), 1536u);
    // Destroying a running flow task ends it first, then frees it.
    run(ctx(), func_00138EF0, flow, 1u);
    EXPECT_EQ(Task::state.get(ctx(), flow), Task::ended);
    EXPECT_EQ(g_freed.back(), flow);
}

TEST_F(Flow, JapanesePreparationAndReleaseMakeTheirOwnObject) {
    // Must come before the calls below, because it makes the same function names act as the
    // Japanese release. The functions with the _jp suffix name a Japanese body directly, and other
    // tests here run them without this switch.
    use_japanese();
    u32 t = mem(FlowTask::size);
    run(ctx(), func_0013DA50, t);
    EXPECT_EQ(FlowTask::state.get(ctx(), t), 1);
    EXPECT_EQ(count_of(0x002C68D0), 1u);
    run(ctx(), func_0013DA40, t);
    EXPECT_EQ(count_of(0x002C6890), 1u);
}

TEST_F(Flow, CreateAndWaitThroughTheJumpTable) {
    FlowTask::state.set(ctx(), flow, 3);
    // The table is indexed by state, four bytes an entry: state 3 reads 0x00418950 + 12 =
    // 0x0041895C. The entry is an address inside the dispatcher, 0x0013D450 + 0x3F0 = 0x0013D840.
    st<u32>(ctx(), k_flow_table + 4 * 3, 0x0013D840);  // +0x3f0: 156 bytes, table 0x4DE800
    step();
    u32 c = child();
    ASSERT_NE(c, 0u);
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 156u);
    EXPECT_EQ(Task::vtable.get(ctx(), c), 0x004DE800u);
    EXPECT_EQ(Task::vt_items.get(ctx(), c), 0x004DE808u);
    EXPECT_EQ(Task::vt_links.get(ctx(), c), 0x004DE814u);
    EXPECT_EQ(Task::state.get(ctx(), c), Task::started);
    EXPECT_EQ(Task::step.get(ctx(), flow), 1u);
    // Nothing happens until the child has ended; then it is destroyed and the state is 7.
    step();
    EXPECT_EQ(child(), c);
    Task::state.set(ctx(), c, Task::ended);
    step();
    ASSERT_EQ(count_of(slot_fn(k_child_slots, Task::slot_delete)), 1u);
    // The second argument 1 asks the destructor to free the memory as well. The slot is a
    // recorder, so the child's block stays readable.
    EXPECT_EQ(calls_to(slot_fn(k_child_slots, Task::slot_delete))[0].a[1], 1u);
    EXPECT_EQ(child(), 0u);
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(Task::step.get(ctx(), flow), 0u);
}

TEST_F(Flow, StatesOutsideTheTableRunTheBootState) {
    // The European table covers states 0 to 17, so 18 is the first index past its end, 40 lies far
    // beyond it and -1 tests the lower side.
    for (s32 s : {18, 40, -1}) {
        SetUp();
        FlowTask::state.set(ctx(), flow, s);
        step();
        ASSERT_EQ(count_of(0x001B62D0), 1u) << s;
        EXPECT_EQ(calls_to(0x001B62D0)[0].a[1], 5660u);
        EXPECT_EQ(calls_to(0x001B62D0)[0].a[2], 0x1E0000u);
    }
}

TEST_F(Flow, BootStateExecutableComboAndReleaseCode) {
    struct Case {
        u16 held0, held1;
        bool exec;
    };
    // The held words of both pads are combined: 0x1000 on one and 0x8000 on the other give 0x9000,
    // the same as one pad holding both. The match is exact, so 0xD000, with 0x4000 added, is
    // refused, and so is 0x1000 alone.
    for (Case c : {Case{0x9000, 0, true}, Case{0x1000, 0x8000, true}, Case{0xD000, 0, false}, Case{0x1000, 0, false}}) {
        SetUp();
        PadPortRecord::held.set(ctx(), pad_record(pads, 0), c.held0);
        PadPortRecord::held.set(ctx(), pad_record(pads, 1), c.held1);
        run(ctx(), func_0013D2F0, flow);
        EXPECT_EQ(count_of(0x00137600), c.exec ? 1u : 0u) << c.held0 << "/" << c.held1;
        EXPECT_EQ(Task::step.get(ctx(), flow), c.exec ? 0u : 1u);
        if (c.exec) {
            EXPECT_EQ(calls_to(0x00137600)[0].a[0], 0x004186E0u);
        }
    }
    // The load's steps, then the release code's state.
    for (u32 code : {2u, 0u}) {
        SetUp();
        // Starts past the button check, at the step that waits for the load. A result of 1 from
        // 0x001B60C0 keeps the step at 1, and 0 moves it to 2, where the release code picks state
        // 4 or 5.
        Task::step.set(ctx(), flow, 1);
        g_result[0x001B60C0] = 1;
        run(ctx(), func_0013D2F0, flow);
        EXPECT_EQ(Task::step.get(ctx(), flow), 1u);
        g_result[0x001B60C0] = 0;
        run(ctx(), func_0013D2F0, flow);
        EXPECT_EQ(Task::step.get(ctx(), flow), 2u);
        g_result[0x0023FC40] = code;
        run(ctx(), func_0013D2F0, flow);
        EXPECT_EQ(count_of(0x0030C930), 1u);
        EXPECT_EQ(state(), code == 2 ? 4 : 5);
        EXPECT_EQ(count_of(0x0023FC10), code == 2 ? 0u : 1u);
        EXPECT_EQ(count_of(0x0023FC00), code == 2 ? 0u : 1u);
    }
}

TEST_F(Flow, SelectionResultsAndTheRotation) {
    // The eight entries fit the results -1 to 6. The results 7 and -2, one on either side, both
    // lead to state 6.
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), k_selection_table + 4 * i, 0x0013CA38 + 0x10 * i);
    // The six values differ, so the state reached shows both which table was read and at which
    // index.
    const s32 rotation[3] = {21, 22, 23}, rotation_code[3] = {31, 32, 33};
    for (u32 i = 0; i < 3; ++i) {
        st<s32>(ctx(), 0x003DA560 + 4 * i, rotation[i]);
        st<s32>(ctx(), 0x003DA570 + 4 * i, rotation_code[i]);
    }
    // Plays one whole round: the first run creates the child, and the second reads its result,
    // deletes it and sets the next state. The result must be in place before the second run. The
    // last recorded call is taken because earlier rounds leave theirs in the list.
    auto select = [&](s32 result) {
        Task::step.set(ctx(), flow, 0);
        run(ctx(), func_0013C900, flow);
        u32 c = child();
        EXPECT_EQ(calls_to(0x00237340).back().a[0], c);
        st<s16>(ctx(), c + 60, (s16)result);
        Task::state.set(ctx(), c, Task::ended);
        run(ctx(), func_0013C900, flow);
        EXPECT_EQ(child(), 0u);
        EXPECT_EQ(Task::step.get(ctx(), flow), 0u);
        return state();
    };
    EXPECT_EQ(select(-1), 11);
    EXPECT_EQ(select(0), 12);
    EXPECT_EQ(select(5), 17);
    EXPECT_EQ(select(7), 6);
    EXPECT_EQ(select(-2), 6);
    // Result 6 rotates among the three states of the release code's table.
    g_result[0x0023FC40] = 0;
    // The counter starts at 0, since the results tried above do not advance it, and both tables
    // share it. Counts 0 and 1 give 21 and 22; after the code changes, count 2 gives 33 and count
    // 3, being 0 mod 3, gives 31.
    EXPECT_EQ(select(6), 21);
    EXPECT_EQ(select(6), 22);
    g_result[0x0023FC40] = 2;
    EXPECT_EQ(select(6), 33);
    EXPECT_EQ(select(6), 31);
    EXPECT_EQ(FlowTask::rotation.get(ctx(), flow), 4u);
    // The counter is 16 bits wide, so 65535 + 1 wraps to 0. Index 0 then comes up twice running,
    // as 65535 is also a multiple of 3.
    FlowTask::rotation.set(ctx(), flow, 65535);
    EXPECT_EQ(select(6), 31);  // 65535 mod 3 = 0
    EXPECT_EQ(FlowTask::rotation.get(ctx(), flow), 0u);
}

TEST_F(Flow, SaveDataStateSetsTheStreamModeBeforeTheChildGoes) {
    run(ctx(), func_0013CD40, flow);
    u32 c = child();
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 1560u);
    EXPECT_EQ(Task::vtable.get(ctx(), c), 0x004C89B0u);
    EXPECT_EQ(ld<u32>(ctx(), c + 1204), 0x004C8A00u);
    EXPECT_EQ(count_of(slot_fn(k_child_slots, 100)), 1u);
    Task::state.set(ctx(), c, Task::ended);
    run(ctx(), func_0013CD40, flow);
    // The result {0, 1} means that the calls came in the order listed.
    EXPECT_EQ(order_of({0x001B73F0, slot_fn(k_child_slots, Task::slot_delete)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(state(), 6);
}

TEST_F(Flow, MovieStateAndTheBattleFlowState) {
    run(ctx(), func_0013CB90, flow);
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 76u);
    EXPECT_EQ(calls_to(0x002C38F0)[0].a[1], 0u);
    // The child is constructed and given its argument before the flow's child-added slot is
    // called, so the flow is never told of a half-built task.
    EXPECT_EQ(order_of({0x002C3900, 0x002C38F0, slot_fn(9, Task::slot_child_added)}), (std::vector<u32>{0, 1, 2}));
    // The Japanese body of the same state makes a 72-byte task.
    g_calls.clear();
    Task::step.set(ctx(), flow, 0);
    run(ctx(), func_0013CB90_jp, flow);
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 72u);

    // The battle flow state's next state follows the release code.
    for (u32 code : {2u, 0u}) {
        SetUp();
        g_result[0x0023FC40] = code;
        run(ctx(), func_0013CC60, flow);
        Task::state.set(ctx(), child(), Task::ended);
        run(ctx(), func_0013CC60, flow);
        EXPECT_EQ(state(), code != 0 ? 7 : 8);
    }
}

TEST_F(Flow, ItemMenuStateClosesOnItsReleasesButton) {
    struct Case {
        bool japanese;
        u16 button;
        bool closes;
        s32 leave;
    };
    for (Case c : {Case{false, pad_circle, true, 4}, Case{false, pad_cross, false, 0}, Case{true, pad_cross, true, 5},
                   Case{true, pad_circle, false, 0}}) {
        SetUp();
        // The Japanese body is run without use_japanese, so the menu pointer, the task pointer and
        // the flag bits are read at the same addresses in both kinds of case.
        auto state_fn = c.japanese ? func_0013D140_jp : func_0013D140;
        run(ctx(), state_fn, flow);
        u32 menu = ld<u32>(ctx(), item_menu_ptr);
        ASSERT_NE(menu, 0u);
        u32 item_task = ld<u32>(ctx(), item_menu_task_ptr);
        EXPECT_EQ(MenuItem::task.get(ctx(), ItemMenu::items.get(ctx(), menu)), item_task);
        EXPECT_EQ(MenuItem::label.get(ctx(), ItemMenu::items.get(ctx(), menu)), 0x00418940u);
        EXPECT_EQ(Task::vtable.get(ctx(), item_task), 0x004C9660u);
        EXPECT_EQ(ld<u32>(ctx(), system_flag_bits), 1u);
        // Three bits are set so that closing can be seen to clear the lower two and keep the
        // third: 7 becomes 4.
        st<u32>(ctx(), system_flag_bits, 7);
        press(c.button);
        run(ctx(), state_fn, flow);
        // The menu's destructor slot is a recorder here, so a pointer of 0 shows that the state
        // itself clears it.
        EXPECT_EQ(ld<u32>(ctx(), item_menu_ptr) == 0, c.closes);
        if (!c.closes) continue;
        EXPECT_EQ(count_of(slot_fn(k_child_slots, 8)), 1u);  // the menu's deleting destructor
        EXPECT_EQ(ld<u32>(ctx(), system_flag_bits), 4u);
        EXPECT_EQ(state(), c.leave);
    }
}

TEST_F(Flow, JapaneseFlowHas19StatesAndTheMovieSkipState) {
    use_japanese();
    // The pointer's address depends on the release, so what SetUp stored at the European address
    // has to be stored again after the switch.
    st<u32>(ctx(), system_object_ptr, system);  // at its Japanese address
    st<u32>(ctx(), k_flow_table_jp + 4 * 18, 0x0013D770);  // the Japanese table's +0x170 entry
    // 19 and above run the boot state, a function of the flow that no description places in the
    // Japanese program: it ends there.
    FlowTask::state.set(ctx(), flow, 19);
    // The death test runs its statement in a separate process, so nothing the dispatcher does
    // there reaches the flow task used below.
    EXPECT_DEATH(run(ctx(), func_0013D450_jp, flow), "call to func_0013D2F0, which is not built for the Japanese release");
    // State 18 is the table's: the movie-skip state, whose child is a task of the Japanese program.
    FlowTask::state.set(ctx(), flow, 18);
    Task::step.set(ctx(), flow, 0);
    // Its first step builds the child and adds it to the flow: the task insertion's helper has no
    // Japanese address in any description, so the Japanese program ends there.
    EXPECT_DEATH(run(ctx(), func_0013D450_jp, flow), "call to func_0013A550, which is not built for the Japanese release");

    // Its waiting steps: START asks the child to end, its end leads to state 7.
    u32 c = mem(108);
    Task::vtable.set(ctx(), c, class_table(k_child_slots));
    FlowTask::child.set(ctx(), flow, c);
    Task::step.set(ctx(), flow, 1);
    // The European state of that address (the 72-byte front-end task) is no function of the Japanese
    // program: called by its name there it ends in the fatal dump.
    EXPECT_EXIT(run(ctx(), func_0013C780, flow), ::testing::ExitedWithCode(1),
                "call to func_0013C780, which is not built for the Japanese release");
    run(ctx(), func_0013C780_japanese, flow);
    EXPECT_EQ(Task::step.get(ctx(), flow), 1u);
    press(pad_start);
    run(ctx(), func_0013C780_japanese, flow);
    EXPECT_EQ(ld<u8>(ctx(), c + 100), 1u);
    EXPECT_EQ(Task::step.get(ctx(), flow), 2u);
    Task::state.set(ctx(), c, Task::ended);
    run(ctx(), func_0013C780_japanese, flow);
    EXPECT_EQ(count_of(slot_fn(k_child_slots, Task::slot_delete)), 1u);
    EXPECT_EQ(state(), 7);
}

// ---- List cursor and flag bits -------------------------------------------------------------------
class Cursor : public FrameCoreTest {
protected:
    u32 cursor(s16 count, s16 visible, s16 at, s16 first) {
        u32 c = mem(16);
        ListCursor::count.set(ctx(), c, count);
        ListCursor::visible.set(ctx(), c, visible);
        ListCursor::cursor.set(ctx(), c, at);
        ListCursor::first.set(ctx(), c, first);
        return c;
    }
};

TEST_F(Cursor, MovesOneRowAtATimeDraggingTheFirstVisibleRow) {
    struct Case {
        s16 count, visible, at, first;
        s32 target;
        s16 at_after, first_after;
    };
    // With four visible rows, moving from 0 to 6 shows rows 0 to 3 until the cursor reaches 4;
    // rows 4, 5 and 6 then each pull the first row on by one, to 3. Targets are clamped, so -3
    // becomes 0 and 40 becomes 9. With no move, a first row that does not fit the cursor is left
    // alone, and with no visible rows the first row follows each step, ending at 2.
    const Case cases[] = {
        {10, 4, 0, 0, 6, 6, 3},   {10, 4, 6, 3, 1, 1, 1},  {10, 4, 6, 3, 4, 4, 3},   {10, 4, 2, 0, -3, 0, 0},
        {10, 4, 2, 0, 40, 9, 6},  {10, 4, 5, 9, 5, 5, 9},  {10, 4, 12, 9, 40, 9, 9}, {10, 0, 0, 0, 2, 2, 2},
        {1, 1, 0, 0, 7, 0, 0},
    };
    for (const Case& k : cases) {
        u32 c = cursor(k.count, k.visible, k.at, k.first);
        run(ctx(), func_0013BA20, c, (u32)k.target);
        EXPECT_EQ(ListCursor::cursor.get(ctx(), c), k.at_after) << k.at << " to " << k.target;
        EXPECT_EQ(ListCursor::first.get(ctx(), c), k.first_after) << k.at << " to " << k.target;
    }
}

TEST_F(Cursor, AnEmptyListReturnsAtOnceAndTheModeMenuGetsItsExtraRow) {
    u32 empty = cursor(0, 4, 0, 0);
    run(ctx(), func_0013BA20, empty, 3u);  // the guest loop would never end
    EXPECT_EQ(ListCursor::cursor.get(ctx(), empty), 0);
    u32 c = cursor(10, 10, 0, 0);
    // The function tells this caller by its return address alone: with it, target 4 becomes 5.
    call(ctx(), func_0013BA20, g_release_addresses.menu_count_ra, c, 4u);
    EXPECT_EQ(ListCursor::cursor.get(ctx(), c), 5);
    run(ctx(), func_0013BA20, c, 4u);  // from elsewhere 4 stays 4
    EXPECT_EQ(ListCursor::cursor.get(ctx(), c), 4);
}

TEST_F(Cursor, FlagBits) {
    // The bit number is taken modulo 32, so 33 sets bit 1, value 2. Setting bit 0 then makes 3,
    // and clearing bit 1 leaves 1.
    run(ctx(), func_0013C340, 33u);
    EXPECT_EQ(ld<u32>(ctx(), system_flag_bits), 2u);
    run(ctx(), func_0013C340, 0u);
    run(ctx(), func_0013C320, 1u);
    EXPECT_EQ(ld<u32>(ctx(), system_flag_bits), 1u);
    u32 w = mem(4);
    st<u32>(ctx(), w, 0xFFFFFFFF);
    run(ctx(), func_0013DC20, w);
    EXPECT_EQ(ld<u32>(ctx(), w), 0xFFFFFFFEu);
    run(ctx(), func_0013DC10, w);
    // Setting the bit a second time must change nothing; an addition would carry 0xFFFFFFFF over
    // to 0.
    run(ctx(), func_0013DC10, w);
    EXPECT_EQ(ld<u32>(ctx(), w), 0xFFFFFFFFu);
}

// ---- Item menu -----------------------------------------------------------------------------------
class Menu : public Flow {
protected:
    // A menu of `slots` items under the flow task, its cursor at `at`.
    u32 menu(u32 slots, bool wrap = false, s16 at = 0) {
        u32 m = mem(ItemMenu::size);
        run(ctx(), func_0013BE10, m, flow);
        // This call creates and starts the menu's task, so the wrap flag and cursor can be written
        // only after it. The first visible row is not adjusted to the cursor given.
        run(ctx(), func_0013BCD0, m, slots);
        task = ItemMenu::task.get(ctx(), m);
        ListCursor::wrap.set(ctx(), task + ItemMenuTask::cursor, wrap ? 1 : 0);
        ListCursor::cursor.set(ctx(), task + ItemMenuTask::cursor, at);
        g_calls.clear();
        return m;
    }
    void repeat(u16 bits) { PadPortRecord::repeat.set(ctx(), pad_record(pads, 0), bits); }
    s16 at() { return ListCursor::cursor.get(ctx(), task + ItemMenuTask::cursor); }
    s16 first() { return ListCursor::first.get(ctx(), task + ItemMenuTask::cursor); }
    std::vector<u32> sounds() {
        std::vector<u32> out;
        for (const Call& c : calls_to(0x001B5FF0)) out.push_back(c.a[1]);
        return out;
    }
    u32 task = 0;
};

TEST_F(Menu, SetUpGivesAtMostTenVisibleRows) {
    for (u32 n : {10u, 25u, 4u}) {
        menu(n);
        EXPECT_EQ(ListCursor::visible.get(ctx(), task + ItemMenuTask::cursor), (s16)(n < 10 ? n : 10));
        EXPECT_EQ(ListCursor::count.get(ctx(), task + ItemMenuTask::cursor), (s16)n);
        EXPECT_EQ(Task::parent.get(ctx(), task), 0u);  // started under the owner, not linked
        EXPECT_EQ(Task::state.get(ctx(), task), Task::started);
    }
}

TEST_F(Menu, UpAndDownWithAndWithoutWrap) {
    struct Case {
        bool wrap;
        s16 at;
        u16 button;
        s16 at_after, first_after;
        std::vector<u32> sounds;
    };
    // A sound is played just when the cursor moves, so a blocked move at either end is silent. Up
    // and down together are both carried out: from row 1 the cursor returns to 1 with two sounds.
    // The first row stays 0 because three items fit in view.
    const Case cases[] = {
        {false, 0, pad_up, 0, 0, {}}, {true, 0, pad_up, 2, 0, {1}}, {true, 2, pad_down, 0, 0, {1}},
        {false, 2, pad_down, 2, 0, {}}, {false, 1, pad_up, 0, 0, {1}}, {false, 1, pad_up | pad_down, 1, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        SetUp();
        menu(3, c.wrap, c.at);
        repeat(c.button);
        run(ctx(), func_0013BE40, task);
        EXPECT_EQ(at(), c.at_after);
        EXPECT_EQ(first(), c.first_after);
        EXPECT_EQ(sounds(), c.sounds);
    }
}

TEST_F(Menu, CrossStartsTheItemsTaskAndTheMenuWaitsForIt) {
    u32 m = menu(3);
    u32 item_task = mem(Task::size);
    run(ctx(), func_0013A040, item_task, 1536u);
    Task::vtable.set(ctx(), item_task, class_table(2));
    // Over an empty slot: sound 2 and nothing else.
    press(pad_cross);
    run(ctx(), func_0013BE40, task);
    EXPECT_EQ(sounds(), (std::vector<u32>{2}));
    EXPECT_EQ(ItemMenuTask::mode.get(ctx(), task), 0u);
    // CIRCLE does nothing in the European release, but starts the item in the Japanese one.
    run(ctx(), func_0013BBB0, m, 0u, item_task, 0x00418940u);
    press(pad_circle);
    run(ctx(), func_0013BE40, task);
    EXPECT_EQ(ItemMenuTask::mode.get(ctx(), task), 0u);
    run(ctx(), func_0013BE40_jp, task);
    EXPECT_EQ(ItemMenuTask::mode.get(ctx(), task), 1u);
    EXPECT_EQ(run(ctx(), func_0013B9C0, m), 1u);
    EXPECT_EQ(Task::state.get(ctx(), item_task), Task::started);
    // Link the item's task as the menu task's child, as its owner does: the menu waits.
    run(ctx(), func_00139850, task, item_task);
    Task::step.set(ctx(), task, 1);
    run(ctx(), func_0013C2A0, task);
    EXPECT_EQ(ItemMenuTask::mode.get(ctx(), task), 1u);
    // Once it has gone: input on the next frame, none on the frame after, then every frame.
    run(ctx(), func_001398B0, item_task);
    run(ctx(), func_0013C2A0, task);
    EXPECT_EQ(ItemMenuTask::mode.get(ctx(), task), 0u);
    EXPECT_EQ(run(ctx(), func_0013B9C0, m), 0u);
    EXPECT_EQ(Task::step.get(ctx(), task), 2u);
    // Clears the CIRCLE left in the pad record, so the frames below carry no button.
    press(0);
    std::vector<u16> steps;
    for (int i = 0; i < 4; ++i) {
        run(ctx(), func_0013C2A0, task);
        steps.push_back(Task::step.get(ctx(), task));
    }
    EXPECT_EQ(steps, (std::vector<u16>{0, 1, 1, 1}));
}

TEST_F(Menu, DestroyingTheMenuEndsItsTaskAndPlaysSoundThree) {
    u32 m = menu(2);
    run(ctx(), func_0013C360, m, 1u);
    EXPECT_EQ(Task::state.get(ctx(), task), Task::ended);
    EXPECT_EQ(count_of(slot_fn(k_child_slots, Task::slot_delete)), 1u);
    EXPECT_EQ(sounds(), (std::vector<u32>{3}));
    EXPECT_EQ(g_freed.back(), m);
    // Without a task: no sound.
    u32 bare = mem(ItemMenu::size);
    run(ctx(), func_0013BE10, bare, flow);
    g_calls.clear();
    // Flag 0 asks for destruction without freeing.
    run(ctx(), func_0013C360, bare, 0u);
    EXPECT_TRUE(sounds().empty());
}

// ---- The save-data unit ----------------------------------------------------------------------------
TEST_F(Flow, AxisLimitRecordSplitsItsValues) {
    u32 r = mem(52);
    Frame f(ctx(), 0x10);
    // The record's address and the values 1 to 7 take up the eight integer argument registers, so
    // the eighth halfword is passed on the stack and ends up at +14.
    st<u64>(ctx(), f.at(0), 0x9999);
    g_calls.clear();
    call(ctx(), func_0013C6B0, 0x00100008, r, 1u, 2u, 3u, 4u, 5u, 6u, 7u, -1.0f, -2.5f, 0.0f, -0.0f);
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(ld<u16>(ctx(), r + 2 * i), i + 1);
    EXPECT_EQ(ld<u16>(ctx(), r + 14), 0x9999u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 20), -1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 24), 0.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 28), 2.5f);
    EXPECT_EQ(ld<u32>(ctx(), r + 32), 0u);
    // Compared as bits, because a float comparison treats -0.0 and 0.0 as equal.
    EXPECT_EQ(ld<u32>(ctx(), r + 40), 0x80000000u);  // -0.0 is kept as B
    EXPECT_EQ(ld<u32>(ctx(), r + 44), 0u);
    EXPECT_EQ(calls_to(0x00351040)[0].a[0], r + 48);
}

TEST_F(Flow, SaveDataTaskFromItsSecondBaseIsDestroyedWhole) {
    u32 t = mem(SaveFlow::size);
    run(ctx(), func_0013CF80, t);
    EXPECT_EQ(SaveFlow::socket.get(ctx(), t), -1);
    EXPECT_EQ(ld<u32>(ctx(), t + 1224), 0x004C96B0u);
    st<u16>(ctx(), 0x004FF79C, 0x77);
    SaveFlow::mode.set(ctx(), t, 5);
    // The old mode, 5, moves to previous_mode before the new one is loaded from the guest word set
    // above.
    run(ctx(), func_0013CF50, t);
    EXPECT_EQ(SaveFlow::previous_mode.get(ctx(), t), 5u);
    EXPECT_EQ(SaveFlow::mode.get(ctx(), t), 0x77u);
    class_slots(SaveFlow::vt_part_own, 3);
    class_slots(SaveFlow::vt_base_main, 4);
    // The pointer passed is the second base, 60 bytes into the object. The function has to step
    // back by 60, or it would free an address that was never allocated. The two recorder groups
    // show that the part's slot receives t + 60 and the main base's slot receives t.
    run(ctx(), func_0013DC80, t + 60, 1u);
    EXPECT_EQ(g_freed.back(), t);
    EXPECT_EQ(calls_to(slot_fn(3, 16))[0].a[0], t + 60);
    EXPECT_EQ(calls_to(slot_fn(4, 104))[0].a[0], t);
    EXPECT_EQ(order_of({0x00156AD0, 0x001575C0}), (std::vector<u32>{0, 1}));
}

}  // namespace
