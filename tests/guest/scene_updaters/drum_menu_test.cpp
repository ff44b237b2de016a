// The drum menu task: set-up from the unlock flags, release, the frame update's opening,
// selection, turning, back-out, confirm and closing states over fake owners, sprites and pads.
#include "tests/guest/scene_updaters/drum_menu_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00233B60);
// The set-up function at its two addresses; the second is the return address the Japanese set-up
// test expects to see.
GUEST_DECLARE2(func_00235B80, 0x00235B80, 0x002389E0);
}  // namespace guest

namespace scene_test {
namespace {

using namespace drum_test;

// From 170 to -170 the plain difference is -340, but the shorter way is +20 across the half turn.
// Spread over ten units that is 2 degrees per update, so the tenth turning update must land on the
// new entry.
TEST_F(DrumMenuTest, TurnTakesTheShorterWayAndEndsInTheTenthTurningUpdate) {
    angles({170.0f, -170.0f});
    M::angle.set(ctx(), m, 170.0f);
    M::state.set(ctx(), m, 0x0201);
    on(0x0031F3F0, [](GuestContext*) { return 1u; });  // the cursor moved to entry 1
    update();
    EXPECT_EQ(state(), 0x0202);
    EXPECT_EQ(cues(), (std::vector<std::pair<u32, u32>>{{1, 26}}));
    int turning = 0;
    // The cap of 20 ends the loop if the state never returns to 0x0200, and the count check below
    // then fails.
    while (state() != 0x0200 && turning < 20) {
        // Clearing before each update leaves only the fifth update's calls in the log when the
        // sizes are checked.
        g_calls.clear();
        update();
        ++turning;
        if (turning == 1) {
            EXPECT_EQ(M::rate.get(ctx(), m), 2.0f);
        }
        if (turning == 5) {
            // Half way: the old picture (record 0 of owner 5) has grown to 480 by 548.
            u32 old = record(5, 0);
            std::vector<f32> h, w;
            for (const Call& c : calls_to(slot(RECORD_T, 68)))
                if (c.a[0] == old) h.push_back(c.f[0]);
            for (const Call& c : calls_to(slot(RECORD_T, 64)))
                if (c.a[0] == old) w.push_back(c.f[0]);
            EXPECT_EQ(h, std::vector<f32>{480.0f});
            EXPECT_EQ(w, std::vector<f32>{548.0f});
        }
    }
    EXPECT_EQ(turning, 10);
    EXPECT_EQ(M::angle.get(ctx(), m), -170.0f) << "set exactly to the table's angle";
    EXPECT_EQ(M::entry.get(ctx(), m), 1);
    EXPECT_EQ(M::turn_left.get(ctx(), m), 0.0f);
}

TEST_F(DrumMenuTest, TurnRateCoversTheShorterDirectionInTenUnits) {
    struct Case {
        f32 from, to, rate;
    } cases[] = {{170.0f, -170.0f, 2.0f}, {-170.0f, 170.0f, -2.0f}, {0.0f, 180.0f, 18.0f},
                 {0.0f, -180.0f, 18.0f},  {10.0f, 100.0f, 9.0f}};
    // With a step of 0 the update works out the rate without any time passing.
    st_f(ctx(), default_draw_step, 0.0f);
    on(0x0031F3F0, [](GuestContext*) { return 1u; });
    for (const Case& k : cases) {
        angles({k.from, k.to});
        // Entry and angle are put back for each case, since the update before may have changed
        // them.
        M::entry.set(ctx(), m, 0);
        M::angle.set(ctx(), m, k.from);
        M::state.set(ctx(), m, 0x0202);
        update();
        EXPECT_EQ(M::rate.get(ctx(), m), k.rate) << k.from << " to " << k.to;
        EXPECT_EQ(state(), 0x0203);
    }
}

// One update from 0x0201 is run per row. The table pairs the pad word and the lock with the state
// and the exact cues expected, and only a confirmed row may reach the result call.
TEST_F(DrumMenuTest, InputBacksOutConfirmsOrRefusesALockedEntry) {
    struct Case {
        u32 buttons;
        bool locked;
        u16 next;
        std::vector<std::pair<u32, u32>> cues;
    } cases[] = {
        {0x2000, false, 0x0300, {{0, 3}}},
        {0x6000, false, 0x0300, {{0, 3}}},  // back out is tested first
        {0x4000, false, 0x0400, {{1, 7}, {1, 8}}},
        {0x4000, true, 0x0201, {{0, 4}}},
    };
    // This answer is what ends up in M::confirmed, while the 0 from the next fake keeps the cursor
    // on the current entry so that no turn starts.
    on(0x0031F3C0, [](GuestContext*) { return 5u; });
    on(0x0031F3F0, [](GuestContext*) { return 0u; });
    for (const Case& k : cases) {
        g_calls.clear();
        M::state.set(ctx(), m, 0x0201);
        // Back to -1 so that the 5 left by a confirming row can't be mistaken for this row's
        // result.
        M::confirmed.set(ctx(), m, -1);
        // Both fakes hold k by reference, so each pass installs its own pair before calling
        // update.
        on(0x0013E020, [&](GuestContext*) { return k.buttons; });
        on(0x0031F2F0, [&](GuestContext*) { return k.locked ? 0u : 1u; });
        update();
        EXPECT_EQ(state(), k.next) << std::hex << k.buttons;
        EXPECT_EQ(cues(), k.cues);
        bool confirmed = k.next == 0x0400;
        EXPECT_EQ(M::confirmed.get(ctx(), m), confirmed ? 5 : -1);
        EXPECT_EQ(count(slot(RESULT_T, 8)), confirmed ? 1u : 0u);
        if (confirmed) {
            // The call is made on the part of the task at +64, not on the task's start.
            EXPECT_EQ(calls_to(slot(RESULT_T, 8))[0].a[0], m + 64);
        }
    }
}

TEST_F(DrumMenuTest, StartWaitsForTheLauncherAndRunsTheTailWithoutTheControllerStep) {
    // A 1 from this slot means the launcher is still busy, so the first update must stay in 0x0000
    // while time is still counted.
    on(slot(LAUNCHER_T, 16), [](GuestContext*) { return 1u; });
    update();
    EXPECT_EQ(state(), 0x0000);
    EXPECT_EQ(count(slot(OWNER_T, 176)), 0u) << "no tail while the launcher is busy";
    EXPECT_EQ(M::elapsed.get(ctx(), m), 1.0f);
    // An empty behaviour makes the fake answer 0 again, which lets the start go on.
    on(slot(LAUNCHER_T, 16), nullptr);
    g_calls.clear();
    update();
    EXPECT_EQ(state(), 0x0100);
    auto stream = calls_to(0x001B6E20);
    ASSERT_EQ(stream.size(), 1u);
    EXPECT_EQ(stream[0].a[1], 116u);
    EXPECT_EQ(count(slot(OWNER_T, 176)), 6u);
    EXPECT_EQ(count(slot(TASK_T, 192)), 1u);
    // At 0x0100 the tail has run for the owners and the screen task, but the controller step is
    // still left out.
    EXPECT_EQ(count(0x003225E0), 0u);
}

TEST_F(DrumMenuTest, OpeningEndsAtExactlyOneAndFadesTheSceneOut) {
    u32 scene = mem(64);
    M::scene_controller.set(ctx(), m, scene);
    st_f(ctx(), owner(0) + 124, 0.9f);
    // 0.9 plus a step this large would go far past 1, so the expected 1.0 shows that the progress
    // is held at its end value.
    st_f(ctx(), default_draw_step, 100.0f);
    M::state.set(ctx(), m, 0x0103);
    update();
    EXPECT_EQ(state(), 0x0200);
    auto steps = calls_to(0x0030E810);
    ASSERT_EQ(steps.size(), 6u);
    for (const Call& c : steps) EXPECT_EQ(c.f[0], 1.0f);
    // The scene gets the complement of the progress: 1 - 1.0 = 0.
    EXPECT_EQ(calls_to(0x00322300).at(0).f[0], 0.0f);
    EXPECT_EQ(count(0x003225E0), 1u) << "the whole tail from 0x0200 on";
}

TEST_F(DrumMenuTest, BackOutWaitsTwoSecondsFromItsOwnStart) {
    M::elapsed.set(ctx(), m, 500.0f);
    M::state.set(ctx(), m, 0x0300);
    update();
    EXPECT_EQ(state(), 0x0301);
    EXPECT_EQ(M::elapsed.get(ctx(), m), 0.0f) << "restarted, and the case falls into 0x0301";
    // The limit is 120 units: 118.5 + 1 = 119.5 still waits, and the next update reaches 120.5 and
    // moves on.
    M::elapsed.set(ctx(), m, 118.5f);
    update();
    EXPECT_EQ(state(), 0x0301);
    update();
    EXPECT_EQ(state(), 0x0302);
    // State 0x0302 waits as well; it goes on to closing once this answers 1.
    on(0x00172D40, [](GuestContext*) { return 1u; });
    g_calls.clear();
    update();
    EXPECT_EQ(state(), 0xFF00);
    EXPECT_EQ(calls_to(0x0030CCB0).at(0).a[1], 257u);
    EXPECT_EQ(count(0x001B6E10), 1u);
}

// Closing has two steps: 0xFF00 tells every owner to close through slot 160, then slot 164 asks
// them in order whether they have closed. The asking ends at the first 0, so with owner 2 open
// there are three questions.
TEST_F(DrumMenuTest, ClosingStopsAtTheFirstOwnerStillOpenAndEndsTheTaskOnceAllHaveClosed) {
    M::state.set(ctx(), m, 0xFF00);
    u32 open_owner = owner(2);
    // open_owner is captured by reference, so setting it to 0 below closes the last owner without
    // installing a new fake.
    on(slot(OWNER_T, 164), [&](GuestContext* c) { return arg<0>(c) == open_owner ? 0u : 1u; });
    update();
    EXPECT_EQ(state(), 0xFF01);
    EXPECT_EQ(count(slot(OWNER_T, 160)), 6u);
    EXPECT_EQ(count(slot(OWNER_T, 164)), 3u) << "owners after the open one are not asked";
    EXPECT_EQ(count(0x003225E0) + count(slot(OWNER_T, 176)), 0u) << "no tail";
    EXPECT_EQ(count(0x003B7900), 0u) << "no display list";
    open_owner = 0;
    // With these four answering 1 as well, the next update ends the task.
    for (u32 a : {0x00310FD0u, slot(LAUNCHER_T, 20), 0x00322C40u, 0x0030D140u}) on(a, [](GuestContext*) { return 1u; });
    update();
    EXPECT_EQ(calls_to(0x00139AB0).size(), 1u);
    EXPECT_EQ(calls_to(0x00139AB0).at(0).a[0], m);
}

// The Japanese update swaps the two buttons: 0x4000 backs out (with the cue on bank 0) and 0x2000
// confirms (asking first whether the entry is open). The cue's and the open test's Japanese copies
// have no record, so each press ends at its own one.
u32 g_jp_pressed;
TEST_F(DrumMenuTest, TheJapaneseUpdateSwapsBackOutAndConfirm) {
    M::state.set(ctx(), m, 0x0201);
    struct Case {
        u32 buttons;
        const char* reached;
    } cases[] = {{0x4000, "call to 003185B0"}, {0x2000, "func_0031F2F0.*return address 00236C60"}};
    for (const Case& k : cases) {
        // The handler added below captures nothing, so the button word reaches it through a
        // global, set before the child process runs.
        g_jp_pressed = k.buttons;
        // The statement runs in a child process, so the release index and the added handlers don't
        // carry over to the next case.
        EXPECT_EXIT(
            {
                g_release_index = 1;
                h.add(0x0013E200, [](GuestContext* c, u32) { ret(c, g_jp_pressed); }, "pads");
                h.add(0x00138DE0, [](GuestContext* c, u32) { ret(c, 0); }, "pad task");
                update();
            },
            ::testing::ExitedWithCode(1), k.reached);
    }
}

// Here the task is built by its own constructor function, and set-up and release run for real.
// Tables at fixed guest addresses are filled with fake slots, and faked constructors store their
// own, so each destruction can be counted by table number.
class DrumMenuSetupTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Class tables of guest data that the set-up and release reach.
        st<u32>(ctx(), 0x004D9E00 + 8, slot(10, 8));
        // Table 10 stands behind the launcher the menu makes itself: slot 8 is its destruction.
        st<u32>(ctx(), 0x004D9E00 + 24, slot(10, 24));
        st<u32>(ctx(), 0x004CAED0 + 8, slot(11, 8));
        st<u32>(ctx(), 0x004C8A90 + 12, slot(13, 12));
        // The comma stores the table pointer the real constructor would have left and then returns
        // 0 to the guest.
        on(0x003B7C20, [this](GuestContext* c) { return st<u32>(c, arg<0>(c) + 4, table(12)), 0u; });
        on(0x00178800, [this](GuestContext* c) { return st<u32>(c, arg<0>(c) + 72, table(14)), 0u; });
        on(0x00178760, [this](GuestContext* c) { return st<u32>(c, arg<0>(c) + 12, mem(32)), 0u; });
        for (u32 e = 0; e < 6; ++e) st<u32>(ctx(), k_drum_owner_table + 16 * e, 0x100 + e);
        // Entry i sits at 10 * i degrees, so the starting angle shows which entry was looked up.
        for (u32 i = 0; i < 7; ++i) st_f(ctx(), k_drum_angles + 4 * i, 10.0f * i);
        m = mem(M::size_of);
        run(ctx(), func_002360A0, m);
    }
    // First word of a 12-byte cursor record.
    u32 cursor_state(u32 i) { return ld<u32>(ctx(), k_drum_cursor_records + 12 * i); }
    u32 m = 0;
};

TEST_F(DrumMenuSetupTest, UnlockFlagsOpenEntriesAndTheMenuOwnsOnlyTheLauncherItMade) {
    // Flags 59 to 61 belong to cursor records 2 to 4, and only bit 0 counts: 1 and 3 open their
    // entry, 2 does not.
    st<u8>(ctx(), unlock_flags + 59, 1);
    st<u8>(ctx(), unlock_flags + 60, 2);  // bit 0 clear
    st<u8>(ctx(), unlock_flags + 61, 3);
    // A state other than 0 or 3 shows that the record was left untouched, not rewritten.
    st<u32>(ctx(), k_drum_cursor_records + 12 * 3, 5);
    // A launcher argument of 0 makes the menu create its own and set M::flags to 1, which the
    // release goes by.
    run(ctx(), func_00235B80, m, 4u, 0u, 0x00AA0000u, 0x00BB0000u);
    EXPECT_EQ(cursor_state(2), 3u);
    EXPECT_EQ(cursor_state(3), 5u) << "a clear flag keeps the state it had";
    EXPECT_EQ(cursor_state(4), 3u);
    EXPECT_EQ(M::entry.get(ctx(), m), 4);
    // Entry 4 at 10 degrees per entry.
    EXPECT_EQ(M::angle.get(ctx(), m), 40.0f);
    EXPECT_EQ(M::owner_count.get(ctx(), m), 6);
    EXPECT_EQ(M::scene_controller.get(ctx(), m), 0x00AA0000u);
    EXPECT_EQ(M::sounds.get(ctx(), m), 0x00BB0000u);
    EXPECT_EQ(M::flags.get(ctx(), m), 1u);
    u32 own = M::launcher.get(ctx(), m);
    EXPECT_EQ(ld<u32>(ctx(), own + 8), 0x004D9E00u);
    EXPECT_EQ(calls_to(slot(10, 24)).at(0).a[1], 0u);
    auto array = calls_to(0x00102580);
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0].a[3], 160u);
    EXPECT_EQ(array[0].a[4], 6u);
    u32 view = M::view.get(ctx(), m), layer = M::layer.get(ctx(), m);
    EXPECT_EQ(ld<u32>(ctx(), view + 1524), 0x8000u);
    EXPECT_EQ(ld<u32>(ctx(), layer + 1524), 0x2000u);
    EXPECT_EQ(ld<u8>(ctx(), view + 228), 1u);
    EXPECT_EQ(ld_f(ctx(), view + 1440), -50.0f) << "the camera placed at angle 0";
    EXPECT_EQ(calls_to(0x0030D290).at(0).a[1], layer + 672);

    run(ctx(), func_00233B60, m);
    EXPECT_EQ(calls_to(slot(10, 8)).size(), 1u) << "its own launcher is destroyed";
    EXPECT_EQ(M::launcher.get(ctx(), m), 0u);
    EXPECT_EQ(M::flags.get(ctx(), m), 0u);
    EXPECT_EQ(count(slot(11, 8)), 2u) << "both camera screens";
    EXPECT_EQ(count(slot(12, 8)), 1u) << "the display list";
    EXPECT_EQ(count(0x0014CEA0), 2u) << "both parts of the fade controller";
    // Released pointers are zeroed, and the same task is set up again below.
    for (u32 off : {156u, 140u, 172u, 144u, 148u, 76u, 168u}) EXPECT_EQ(ld<u32>(ctx(), m + off), 0u) << off;

    g_calls.clear();
    // The second round hands in a launcher: flags stay 0, so the release neither destroys it nor
    // clears the pointer.
    u32 given = mem(32);
    run(ctx(), func_00235B80, m, 9u, given, 0u, 0u);
    EXPECT_EQ(M::entry.get(ctx(), m), 9) << "no matching record: the value stands";
    EXPECT_EQ(M::launcher.get(ctx(), m), given);
    EXPECT_EQ(M::flags.get(ctx(), m), 0u);
    run(ctx(), func_00233B60, m);
    EXPECT_EQ(count(slot(10, 8)), 0u) << "a handed-in launcher is left alone";
    EXPECT_EQ(M::launcher.get(ctx(), m), given);
}

TEST_F(DrumMenuSetupTest, UncheckedLayerAndNodeAllocationsEndThroughTheFatalDump) {
    struct Case {
        u32 bytes;
        const char* message;
    } cases[] = {{1552, "2D layer.*no block of 1552 bytes"}, {496, "background node.*no block of 496 bytes"}};
    for (const Case& k : cases) {
        // Allocations fail by exact byte count, so each case hits one kind of block and the others
        // still succeed.
        fail_alloc(k.bytes);
        EXPECT_DEATH(run(ctx(), func_00235B80, m, 0u, mem(32), 0u, 0u), k.message);
    }
}

// The Japanese set-up first gives cursor records 2 to 4 the states of its own table; its reader
// of the unlock flags (the European func_00236090) has no Japanese record, so it ends there.
TEST_F(DrumMenuSetupTest, TheJapaneseSetUpEndsAtTheUnlockFlagsReader) {
    EXPECT_EXIT(
        {
            g_release_index = 1;
            run(ctx(), func_00235B80, m, 0, 0u, 0u, 0u);
        },
        ::testing::ExitedWithCode(1), "func_00236090.*return address 002389E0");
}

}  // namespace
}  // namespace scene_test
