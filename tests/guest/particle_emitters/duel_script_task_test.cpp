// The duel script task: its construction, the road of its states from set-up to tear-down on fake
// timeline holders, the files chosen by fighter id, its queries and its package set.
#include "guest/frame_core/frame_core.h"
#include "tests/guest/particle_emitters/emitter_test.h"

namespace guest {
// As the tests use them, CBF40 constructs the task, CBF30 hands it three words, CBF10 gives it the
// two fighter ids and CB8C0 runs one step. CB8B0 and CB830 are the ready and finished queries.
// CB660 is the destructor, and CC140 is the destructor entered with a pointer 24 bytes into the
// task. CBFD0, CC0B0 and CB7A0 poll, release and destroy the package set.
GUEST_DECLARE_EU(func_001CBF40);
GUEST_DECLARE_EU(func_001CBF30);
GUEST_DECLARE_EU(func_001CBF10);
GUEST_DECLARE_EU(func_001CB8C0);
GUEST_DECLARE_EU(func_001CB8B0);
GUEST_DECLARE_EU(func_001CB830);
GUEST_DECLARE_EU(func_001CB660);
GUEST_DECLARE_EU(func_001CC140);
GUEST_DECLARE_EU(func_001CBFD0);
GUEST_DECLARE_EU(func_001CC0B0);
GUEST_DECLARE_EU(func_001CB7A0);
}  // namespace guest

namespace emitter_test {
namespace {

constexpr u32 kSetTable = 0x004CDDD0;
constexpr u32 kHolderCtor = 0x0022C610, kTracksStopped = 0x0022BB60, kTracksEnded = 0x0022BE50;
constexpr u32 kSystem = 0x00D10000;

class DuelScriptTaskTest : public EmitterTest {
protected:
    u32 task = 0, package = 0;
    // The fakes read these at the time of the call, so a test moves the task on by assigning them
    // between steps. A nonzero set_poll means the set still loads; a zero in stopped or ended
    // keeps the task waiting.
    u32 set_poll = 1, stopped = 1, ended = 1;

    void SetUp() override {
        EmitterTest::SetUp();
        // Sixteen slots of the set's class table lead to recorded addresses of class 3, so a
        // virtual call on the set is counted as slot(3, offset).
        for (u32 s = 0; s < 0x40; s += 4) st<u32>(ctx(), kSetTable + s, slot(3, s));
        on(slot(3, 16), [this](GuestContext*) { return set_poll; });
        // A holder gets a task of its own and a class table.
        on(kHolderCtor, [this](GuestContext* c) {
            // The first word points at the holder's own task, whose step and state the tear-down
            // test reads and sets. The table at +40 makes the holder's release countable as
            // slot(4, 8).
            u32 h = arg<0>(c);
            st<u32>(c, h, mem(Task::size));
            st<u32>(c, h + 40, table(4));
            return h;
        });
        on(kTracksStopped, [this](GuestContext*) { return stopped; });
        on(kTracksEnded, [this](GuestContext*) { return ended; });
        // Ids from 44 up fold onto the lower ones: 47 becomes 3 and 51 becomes 7.
        on(0x0017BFE0, [](GuestContext* c) { s32 id = (s32)arg<0>(c); return (u32)(id >= 44 ? id - 44 : id); });
        // The added 100000 marks the file ids that passed through this call, so they can be told
        // from ids used directly.
        on(0x0035C810, [](GuestContext* c) { return arg<0>(c) + 100000; });
        on(0x00139590, [](GuestContext*) { return kSystem; });
        st<u32>(ctx(), kSystem + 8, 0x00D20000);
        st_f(ctx(), 0x00523A10, 1.5f);
        task = mem(132);
        run(ctx(), func_001CBF40, task);
        run(ctx(), func_001CBF30, task, 0x111u, 0x222u, 0x333u);
        // The scripts' package: its entry offsets table and base.
        package = mem(64);
        u32 offsets = mem(32);
        // Entry i holds 0x100 * i, so the address handed to a script shows which entry it came
        // from.
        for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), offsets + 4 * i, 0x100 * i);
        st<u32>(ctx(), package + 20, offsets);
        st<u32>(ctx(), package + 24, 0x00D30000);
    }
    u16 state() { return Task::step.get(ctx(), task); }
    void set_state(u16 s) { Task::step.set(ctx(), task, s); }
    void step() { run(ctx(), func_001CB8C0, task); }
    // Five holder pointers fill +68 to +84 and five context pointers +88 to +104; the cue list
    // follows at +108.
    u32 holder(u32 i) { return ld<u32>(ctx(), task + 68 + 4 * i); }
    u32 context(u32 i) { return ld<u32>(ctx(), task + 88 + 4 * i); }
    // Set-up, loading and the built scripts, the set's first view being the scripts' package.
    void load() {
        // With set_poll at 1 this step creates the set and stays in state 1. The faked poll builds
        // no views, so they are written in by hand before it answers 0; the second step then
        // builds the five scripts from them and ends in state 255.
        step();
        u32 set = ld<u32>(ctx(), task + 60);
        for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), set + 12 + 4 * i, i == 0 ? package : 0x00D40000 + i);
        set_poll = 0;
        step();
    }
};

TEST_F(DuelScriptTaskTest, ConstructorBuildsTheTaskPart) {
    EXPECT_EQ(calls_to(0x0013A040).at(0).a[1], 1536u);
    EXPECT_EQ(ld<u32>(ctx(), task + 56), 0x004CDD80u);
    EXPECT_EQ(ld<u32>(ctx(), task + 20), 0x004CDD88u);
    EXPECT_EQ(ld<u32>(ctx(), task + 36), 0x004CDD94u);
    EXPECT_EQ(ld<u32>(ctx(), task + 112), 0x111u);
    EXPECT_EQ(ld<u32>(ctx(), task + 120), 0x333u);
    // The ids are kept as their low 16 bits: 0x10005 is stored as 5 and 0x20007 as 7.
    run(ctx(), func_001CBF10, task, 0x10005u, 0x20007u);
    EXPECT_EQ(ld<u32>(ctx(), task + 124), 5u);
    EXPECT_EQ(ld<u32>(ctx(), task + 128), 7u);
}

TEST_F(DuelScriptTaskTest, FilesFollowTheFightersFoldedIds) {
    const struct {
        u32 a, b;
    } cases[] = {{3, 7}, {47, 51}};
    for (auto c : cases) {
        g_calls.clear();
        // Going back to state 0 makes the next step acquire its files again, so both rows run on
        // the same task.
        set_state(0);
        run(ctx(), func_001CBF10, task, c.a, c.b);
        step();
        auto acquired = calls_to(0x00321630);
        ASSERT_EQ(acquired.size(), 5u);
        // Ids 47 and 51 fold to 3 and 7, so both rows want the same list: 13208, 1046, 1050,
        // 113005 and 113025. In the last two, 15 and 35 are five times the folded id.
        const u32 want[5] = {13208, 1043 + 3, 1043 + 7, 100000 + 12990 + 15, 100000 + 12990 + 35};
        for (u32 i = 0; i < 5; ++i) {
            EXPECT_EQ(acquired[i].a[1], want[i]) << c.a;
            EXPECT_EQ(acquired[i].a[2], i);
            EXPECT_EQ(acquired[i].a[3], 0u);
        }
        EXPECT_EQ(calls_to(0x00100300).at(0).a[0], 1u);
        EXPECT_EQ(calls_to(0x003217E0).at(0).a[1], 5u);
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), task + 60) + 8), kSetTable);
        EXPECT_EQ(state(), 1u);  // the set still loads
    }
}

TEST_F(DuelScriptTaskTest, RoadFromLoadingToTearDown) {
    load();
    ASSERT_EQ(state(), 255u);
    EXPECT_EQ(run(ctx(), func_001CB8B0, task), 1u);
    for (u32 i = 0; i < 5; ++i) {
        ASSERT_NE(holder(i), 0u);
        EXPECT_EQ(ld<u32>(ctx(), context(i)), i == 0 ? package : 0x00D40000 + i);
        EXPECT_EQ(ld<u32>(ctx(), context(i) + 4), 0x111u);
        EXPECT_EQ(calls_to(0x0022C3F0).at(i).a[1], 0x00D20000u + 672);
        EXPECT_EQ(calls_to(0x0022BE40).at(i).a[1], context(i));
        // Script i starts at entry i + 1 of the offsets table: the first at 0x00D30100, the fifth
        // at 0x00D30500. Entry 0 goes to no script.
        EXPECT_EQ(calls_to(0x0022C190).at(i).a[1], 0x00D30000u + 0x100 * (i + 1));
        EXPECT_EQ(calls_to(0x0013A470).at(i).a[1], ld<u32>(ctx(), holder(i)));
    }
    u32 list = ld<u32>(ctx(), task + 108);
    Call setup = calls_to(0x003136A0).at(0);
    EXPECT_EQ(setup.a[1], 0x333u);
    EXPECT_EQ(setup.a[2], 0x003E8930u);
    EXPECT_EQ(calls_to(0x00313680).at(0).a[1], 1u);
    EXPECT_FLOAT_EQ(calls_to(0x00313460).at(0).f[0], 1.5f);
    EXPECT_EQ(calls_to(0x00313460).at(0).a[0], list);

    g_calls.clear();
    step();  // nothing until the battle says play
    EXPECT_EQ(state(), 255u);
    EXPECT_EQ(count(0x0022BF30), 0u);
    EXPECT_EQ(run(ctx(), func_001CB830, task), 0u);

    // State 256 is set from outside to start play. One step starts the five holders, turns the
    // value passed at set-up from 1 to 0 and moves on to 257.
    set_state(256);
    step();
    EXPECT_EQ(state(), 257u);
    EXPECT_EQ(count(0x0022BF30), 5u);
    EXPECT_EQ(calls_to(0x00313680).at(0).a[1], 0u);
    EXPECT_EQ(calls_to(0x00100300).at(0).a[0], 0u);
    stopped = 0;
    // In state 257 the finished query depends on the holders: it stays 0 while their tracks run.
    EXPECT_EQ(run(ctx(), func_001CB830, task), 0u);
    stopped = 1;
    EXPECT_EQ(run(ctx(), func_001CB830, task), 1u);

    // Stop: the scripts' tracks are still running, then end, then their tasks end.
    set_state(512);
    // With the tracks still running, the step sends the stop to the five holders but gets no
    // further than 513. Each later wait is opened in turn: stopped leads to 0xFF01, then ended to
    // 0xFF02.
    stopped = 0;
    g_calls.clear();
    step();
    EXPECT_EQ(state(), 513u);
    EXPECT_EQ(count(0x0022BD20), 5u);
    EXPECT_EQ((s32)calls_to(0x0022BD20).at(0).a[1], -2);
    stopped = 1;
    ended = 0;
    step();
    EXPECT_EQ(state(), 0xFF01u);
    EXPECT_EQ(count(0x0022BED0), 5u);
    ended = 1;
    step();
    EXPECT_EQ(state(), 0xFF02u);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(Task::step.get(ctx(), ld<u32>(ctx(), holder(i))), 4u);
    // The holders' tasks must all have reached state 4 before anything is freed. Leaving the fifth
    // at 2 shows that a single late task holds back the whole tear-down.
    for (u32 i = 0; i < 5; ++i) Task::state.set(ctx(), ld<u32>(ctx(), holder(i)), i == 4 ? 2 : 4);
    step();
    EXPECT_EQ(count(0x00139AB0), 0u);
    Task::state.set(ctx(), ld<u32>(ctx(), holder(4)), 4);
    st<u32>(ctx(), list + 4, 0x00D50000);
    // Read before the step, because the tear-down clears this word and the release call is checked
    // against the old pointer.
    u32 set = ld<u32>(ctx(), task + 60);
    g_calls.clear();
    step();
    EXPECT_EQ(count(slot(4, 8)), 5u);
    EXPECT_EQ(calls_to(0x001B5E20).at(0).a[0], 0x00D50000u);
    EXPECT_EQ(calls_to(slot(3, 8)).at(0).a[0], set);
    EXPECT_EQ(count(0x001004B0), 6u);  // five contexts and the cue list
    EXPECT_EQ(calls_to(0x00139AB0).at(0).a[0], task);
    EXPECT_EQ(count(0x00313460), 0u);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(holder(i) | context(i), 0u);
    EXPECT_EQ(ld<u32>(ctx(), task + 60) | ld<u32>(ctx(), task + 108), 0u);
}

// The release of the cue list stops its bank's sounds with the stop parameter 0, not with the
// destructor's flags still in $a1 (0x10000: destroyed, not freed).
TEST_F(DuelScriptTaskTest, TheReleaseStopsTheCueBankWithParameter0) {
    u32 list = mem(32);
    st<u32>(ctx(), list + 4, 0x00D50000);
    st<u32>(ctx(), task + 108, list);
    run(ctx(), func_001CB660, task, 0x10000u);
    Call stop = calls_to(0x001B5E20).at(0);
    EXPECT_EQ(stop.a[0], 0x00D50000u);
    EXPECT_EQ(stop.a[1], 0u);
    EXPECT_EQ(ld<u32>(ctx(), task + 108), 0u);
}

// With no holder to wait for, one step runs from 512 through to the end of the task, without
// asking whether tracks have stopped.
TEST_F(DuelScriptTaskTest, StopWithoutHoldersTearsDownAtOnce) {
    set_state(512);
    step();
    EXPECT_EQ(count(kTracksStopped), 0u);
    EXPECT_EQ(count(0x00139AB0), 1u);
}

TEST_F(DuelScriptTaskTest, QueriesAnswerOnlyInTheirStates) {
    load();
    const struct {
        u16 state;
        u32 ready, finished;
    } cases[] = {{0, 0, 0}, {255, 1, 0}, {256, 0, 0}, {257, 0, 1}, {0xFF00, 0, 0}, {0x00FF, 1, 0}};
    // The fakes report stopped tracks throughout, so the answers here turn on the state alone. The
    // whole 16-bit value counts: 0xFF00 satisfies neither query, while 0x00FF is simply 255 again.
    for (auto c : cases) {
        set_state(c.state);
        EXPECT_EQ(run(ctx(), func_001CB8B0, task), c.ready) << c.state;
        EXPECT_EQ(run(ctx(), func_001CB830, task), c.finished) << c.state;
    }
    // Without a first holder the finished query answers 0 even in state 257.
    st<u32>(ctx(), task + 68, 0);
    set_state(257);
    EXPECT_EQ(run(ctx(), func_001CB830, task), 0u);
}

TEST_F(DuelScriptTaskTest, FailedAllocationsEndThroughTheFatalDump) {
    for (u32 bytes : {32u, 12u, 108u, 56u}) {
        fail_alloc(bytes);
        set_state(0);
        // A death test runs its statement in a child process, so the task in this process is not
        // advanced and the next size starts again from state 0.
        EXPECT_DEATH(load(), "func_001CB8C0: the game heap has no block of " + std::to_string(bytes) + " bytes");
    }
}

TEST_F(DuelScriptTaskTest, DestructorFreesTheMembersAndByFlags) {
    load();
    for (u32 flags : {1u, 0u}) {
        g_calls.clear();
        u32 t = task;
        // The first round passes task + 24 and still expects the task's own address back, so that
        // entry must step back 24 bytes. The second round finds the members already released and,
        // with flags 0, frees nothing.
        EXPECT_EQ(run(ctx(), flags ? func_001CC140 : func_001CB660, flags ? t + 24 : t, flags), t);
        EXPECT_EQ(calls_to(0x00139F30).at(0).a[1], 0u);
        u32 frees = count(0x001004B0);
        EXPECT_EQ(frees, flags ? 7u : 0u);  // contexts, the cue list, the object (first round only)
    }
}

TEST_F(DuelScriptTaskTest, PackageSetBuildsItsViewsOnceLoaded) {
    u32 set = mem(32), indices = mem(20);
    st<u32>(ctx(), set, indices);
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), indices + 4 * i, 10 + i);
    st<u32>(ctx(), set + 12 + 8, 0x00D60000);  // view 2 is built already
    on(0x00321440, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_001CBFD0, set), 1u);
    EXPECT_EQ(count(0x00100670), 0u);
    on(0x00321440, [](GuestContext*) { return 0u; });
    on(0x00321A60, [](GuestContext* c) { return 0x00E00000 + arg<0>(c); });
    EXPECT_EQ(run(ctx(), func_001CBFD0, set), 0u);
    auto attached = calls_to(0x001569F0);
    // View 2 exists already and is skipped, so four views are attached. The third of them is
    // therefore view 3, with index 13, and its address is 0x00E0000D.
    ASSERT_EQ(attached.size(), 4u);
    EXPECT_EQ(attached[2].a[1], 0x00E00000u + 13);
    EXPECT_EQ(ld<u32>(ctx(), set + 20), 0x00D60000u);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), set + 12) + 16), 0x004C96B0u);

    // All five views get a recorded table, the one that was built beforehand included, so the
    // release can be counted as five calls of slot(5, 8).
    for (u32 i = 0; i < 5; ++i)
        if (u32 v = ld<u32>(ctx(), set + 12 + 4 * i)) st<u32>(ctx(), v + 16, table(5));
    g_calls.clear();
    run(ctx(), func_001CC0B0, set);
    EXPECT_EQ(count(slot(5, 8)), 5u);
    EXPECT_EQ(count(0x00321680), 1u);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), set + 12 + 4 * i), 0u);

    g_calls.clear();
    // The destructor calls slot 12 once through the set's own table and once through this second
    // table, which it leaves in the set at +8. The second table therefore needs a recorded slot
    // too.
    st<u32>(ctx(), 0x004DE600 + 12, slot(6, 12));
    EXPECT_EQ(run(ctx(), func_001CB7A0, set, 1u), set);
    EXPECT_EQ(count(slot(3, 12)), 1u);
    EXPECT_EQ(count(slot(6, 12)), 1u);
    EXPECT_EQ(ld<u32>(ctx(), set + 8), 0x004DE600u);
    EXPECT_EQ(count(0x001004B0), 1u);
}

}  // namespace
}  // namespace emitter_test
