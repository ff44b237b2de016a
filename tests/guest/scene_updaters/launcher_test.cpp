// The screen launcher: its start, its two queries, its stop and the destructor chains.
#include "tests/guest/scene_updaters/scene_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00236230);
GUEST_DECLARE_EU(func_00236190);
GUEST_DECLARE_EU(func_00236140);
GUEST_DECLARE_EU(func_002361E0);
GUEST_DECLARE_EU(func_00233D60);
GUEST_DECLARE_EU(func_00237270);
}  // namespace guest

namespace scene_test {
namespace {

class LauncherTest : public SceneTest {
protected:
    // The constructor runs on a zeroed 32-byte block, so a field read back as non-zero was written
    // by guest code.
    u32 launcher() {
        u32 l = mem(32);
        run(ctx(), func_00236340, l);
        return l;
    }
};

TEST_F(LauncherTest, StartReservesBothSlotsAndStartsItsScreenTask) {
    // The fake adds 10000 to its argument, which marks numbers that passed through it: the 11854
    // reserved below is 1854 + 10000, and 13496 is 3496 + 10000.
    on(0x0035C810, [](GuestContext* c) { return arg<0>(c) + 10000; });
    u32 l = launcher();
    EXPECT_EQ(ScreenLauncher::vtable_ptr.get(ctx(), l), 0x004D9E00u);
    run(ctx(), func_00236230, l, 7u);
    auto reserves = calls_to(0x00321630);
    ASSERT_EQ(reserves.size(), 2u);
    EXPECT_EQ(reserves[0].a[1], 11854u);
    EXPECT_EQ(reserves[0].a[2], 0u);
    EXPECT_EQ(reserves[1].a[1], 13496u);
    EXPECT_EQ(reserves[1].a[2], 1u);
    u32 task = ScreenLauncher::screen_task.get(ctx(), l);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(ld<u32>(ctx(), task + 56), 0x004DDFF0u);
    EXPECT_EQ(ld<u32>(ctx(), task + 240), 0x004DE058u);
    EXPECT_EQ(LauncherScreenTask::start_arg.get(ctx(), task), 7);
    EXPECT_EQ(LauncherScreenTask::started.get(ctx(), task), 1u);
    auto preset = calls_to(0x0016B410);
    ASSERT_EQ(preset.size(), 1u);
    EXPECT_EQ(preset[0].a[0], task);
    EXPECT_EQ(preset[0].a[1], 4u);
    EXPECT_EQ(calls_to(0x00310300).at(0).a[0], ScreenLauncher::record.get(ctx(), l));
}

TEST_F(LauncherTest, FailedScreenTaskEndsThroughTheFatalDump) {
    u32 l = launcher();
    // Just the 432-byte request is refused, the size of the screen task. The death test runs the
    // start in a child process, so this process keeps its state.
    fail_alloc(432);
    EXPECT_DEATH(run(ctx(), func_00236230, l, 0u), "no block of 432 bytes");
}

TEST_F(LauncherTest, QueriesAskTheScreenTaskOnlyOnceTheSlotsAllow) {
    u32 l = launcher();
    u32 task = mem(432);
    st<u32>(ctx(), task + 56, table(1));
    ScreenLauncher::screen_task.set(ctx(), l, task);
    // Answers of 5 and 6 rather than 1 show that the queries pass the task's own result through.
    on(slot(1, 156), [](GuestContext*) { return 5u; });
    on(slot(1, 164), [](GuestContext*) { return 6u; });
    struct Case {
        u32 slots_busy, slots_ready, busy, closed, task_asked;
    } cases[] = {
        {1, 0, 1, 0, 0},  // the slots answer for the task
        {0, 1, 5, 6, 2},
    };
    for (const Case& k : cases) {
        g_calls.clear();
        // The captured reference names an element of cases, which lives until the test ends, so
        // these fakes still answer during the stop below.
        on(0x00320CF0, [&](GuestContext*) { return k.slots_busy; });
        on(0x00321250, [&](GuestContext*) { return k.slots_ready; });
        EXPECT_EQ(run(ctx(), func_00236190, l), k.busy);
        EXPECT_EQ(run(ctx(), func_00236140, l), k.closed);
        EXPECT_EQ(count(slot(1, 156)) + count(slot(1, 164)), k.task_asked);
    }
    // The stop calls the task's slot +44 with 1 and clears the pointer, which is why a second stop
    // finds no task.
    run(ctx(), func_002361E0, l);
    EXPECT_EQ(calls_to(slot(1, 44)).at(0).a[1], 1u);
    EXPECT_EQ(ScreenLauncher::screen_task.get(ctx(), l), 0u);
    g_calls.clear();
    run(ctx(), func_002361E0, l);
    EXPECT_EQ(count(0x00321030), 1u) << "a stop without a task only walks the slots";
    EXPECT_EQ(count(slot(1, 44)), 0u);
}

TEST_F(LauncherTest, DestructorsRunTheirTableChainsAndFreeOnPositiveFlags) {
    // The class tables are guest data: lay out the slot +12 of the ones the chains store.
    st<u32>(ctx(), 0x004D9E00 + 12, slot(2, 0x10));
    st<u32>(ctx(), 0x004DE5E0 + 12, slot(2, 0x20));
    st<u32>(ctx(), 0x004DE600 + 12, slot(2, 0x30));
    st<u32>(ctx(), 0x004D9E70 + 12, slot(2, 0x40));
    struct Case {
        GuestFunction fn;
        // The free depends on the sign of the low halfword: 1 frees the object, while 0x8000 reads
        // as -32768 and leaves it allocated.
        u32 flags;
        size_t own_release, frees;
    } cases[] = {
        {func_00233D60, 1, 1, 1},
        {func_00233D60, 0x8000, 1, 0},  // negative as a signed halfword
        {func_00237270, 1, 0, 1},       // the loader calls no method of its own table
    };
    for (const Case& k : cases) {
        g_calls.clear();
        u32 obj = mem(32);
        EXPECT_EQ(run(ctx(), k.fn, obj, k.flags), obj);
        EXPECT_EQ(count(slot(2, 0x10)), k.own_release);
        EXPECT_EQ(count(slot(2, 0x40)), 0u);
        // Adjacent indices prove that nothing is recorded between the two calls. If neither ran,
        // both indices would be -1 and 0 would not equal -1, so a missing chain fails too.
        EXPECT_EQ(first(slot(2, 0x20)) + 1, first(slot(2, 0x30))) << "the BaseObject chain, in order";
        EXPECT_EQ(count(0x001004B0), k.frees);
        // The destructors overwrite the table pointer at +8 as they go down the chain, so the
        // base's table is what remains.
        EXPECT_EQ(ld<u32>(ctx(), obj + 8), 0x004DE600u);
    }
    // A null object is returned as 0 even with the free flag set.
    EXPECT_EQ(run(ctx(), func_00233D60, 0u, 1u), 0u);
}

}  // namespace
}  // namespace scene_test
