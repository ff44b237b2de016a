// Tasks and the scheduler: construction and destruction, start and add-child, the insertion rule,
// the run's step and activation passes, the end of a subtree, the tree links and the node pool.
#include "guest/frame_core/frame_core.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/frame_core/fc_functions.h"

namespace {

using namespace guest;
using namespace fc_test;

class Tasks : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        scheduler = mem(TaskScheduler::size);
        run(ctx(), func_0013AA00, scheduler);
        run(ctx(), func_0013A900, scheduler, 96u);
        g_calls.clear();
    }
    // A task of the priority whose main table is recording table `table`.
    u32 task(u16 priority, u32 table = 0) {
        u32 t = mem(Task::size);
        run(ctx(), func_0013A040, t, (u32)priority);
        Task::vtable.set(ctx(), t, class_table(table));
        return t;
    }
    void start(u32 t) { run(ctx(), func_0013A4F0, scheduler, t); }
    std::vector<u32> run_order() {
        std::vector<u32> out;
        u32 sentinel = TaskScheduler::pool.get(ctx(), scheduler) + TaskNodePool::sentinel;
        for (u32 n = TaskNode::next.get(ctx(), sentinel); n != sentinel && out.size() < 200; n = TaskNode::next.get(ctx(), n))
            out.push_back(TaskNode::task.get(ctx(), n));
        return out;
    }
    u32 scheduler = 0;
};

TEST_F(Tasks, ConstructionBuildsTheItemArrayAndTheThreeTables) {
    u32 t = task(1536);
    EXPECT_EQ(Task::priority.get(ctx(), t), 1536u);
    EXPECT_EQ(Task::state.get(ctx(), t), 0);
    EXPECT_EQ(Task::item_capacity.get(ctx(), t), 10);
    EXPECT_EQ(Task::vt_items.get(ctx(), t), 0x004C87F8u);
    EXPECT_EQ(Task::vt_links.get(ctx(), t), 0x004C8804u);
    u32 items = Task::items.get(ctx(), t);
    ASSERT_NE(items, 0u);
    EXPECT_EQ(ld<u32>(ctx(), items - 12), 10u);  // the array header's count
    for (u32 i = 0; i < 10; ++i) EXPECT_EQ(ld<u32>(ctx(), items + 8 * i + 4), 0u);

    // Without the item array the task is built all the same.
    g_fail_bytes = 96;
    EXPECT_EQ(Task::items.get(ctx(), task(0)), 0u);
}

TEST_F(Tasks, InsertionFollowsTheRuleNotThePriorities) {
    // Starting 1536, 1536 and 0 lays out the run order [1536 (second), 0, 1536 (first)].
    {
        u32 x = task(1536), y = task(1536), z = task(0);
        for (u32 t : {x, y, z}) start(t);
        EXPECT_EQ(run_order(), (std::vector<u32>{y, z, x}));
    }
    struct Case {
        std::vector<u16> starts;
        u16 priority;
        u32 position;  // of the new task in the run order
    };
    const Case cases[] = {
        {{1536}, 1536, 0},         {{1536}, 2048, 1},         {{1536}, 0, 0},
        {{1536, 1536, 0}, 2048, 3}, {{1536, 1536, 0}, 1536, 3}, {{1536, 1536, 0}, 1024, 1}, {{1536, 1536, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        for (u16 p : c.starts) start(task(p));
        u32 added = task(c.priority);
        start(added);
        std::vector<u32> order = run_order();
        ASSERT_EQ(order.size(), c.starts.size() + 1);
        EXPECT_EQ(order[c.position], added) << "priority " << c.priority << " after " << c.starts.size() << " tasks";
    }
}

TEST_F(Tasks, StartSetsStateAndSchedulerAndCallsTheStartedSlot) {
    u32 t = task(0, 1);
    Task::step.set(ctx(), t, 7);
    EXPECT_EQ(run(ctx(), func_0013A4F0, scheduler, t), 1u);
    EXPECT_EQ(Task::state.get(ctx(), t), 2);
    EXPECT_EQ(Task::scheduler.get(ctx(), t), scheduler);
    EXPECT_EQ(Task::step.get(ctx(), t), 0u);
    ASSERT_EQ(count_of(slot_fn(1, Task::slot_started)), 1u);
    EXPECT_EQ(calls_to(slot_fn(1, Task::slot_started))[0].a[0], t);

    // Under a parent: the child joins the parent's scheduler and the parent hears of it.
    u32 child = task(0, 2);
    EXPECT_EQ(run(ctx(), func_0013A470, t, child), 1u);
    EXPECT_EQ(Task::scheduler.get(ctx(), child), scheduler);
    EXPECT_EQ(order_of({slot_fn(2, Task::slot_started), slot_fn(1, Task::slot_child_added)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(calls_to(slot_fn(1, Task::slot_child_added))[0].a[1], child);
    EXPECT_EQ(Task::child.get(ctx(), t), 0u);  // the tree links are the link part's work
}

// A step that starts another task and ends itself.
u32 g_spawn_task, g_spawn_scheduler;
void step_spawning(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx)}, {}, 0});
    u32 me = arg<0>(ctx);
    call(ctx, func_0013A4F0, 0x00100008, g_spawn_scheduler, g_spawn_task);
    call(ctx, func_00139AB0, 0x00100008, me);
}

TEST_F(Tasks, RunStepsActiveTasksThenActivatesNewOnes) {
    u32 a = task(1536, 1), b = task(1536, 2), c = task(0, 3);
    start(a);
    start(b);
    fake(slot_fn(1, Task::slot_step), step_spawning);
    g_spawn_task = c;
    g_spawn_scheduler = scheduler;
    // First run: nothing is active yet, both are activated.
    run(ctx(), func_0013A2A0, scheduler);
    EXPECT_EQ(TaskScheduler::run_count.get(ctx(), scheduler), 2);
    EXPECT_EQ(count_of(slot_fn(2, Task::slot_step)), 0u);
    // Second run: a's step starts c and ends a; b is still stepped, c only activated.
    run(ctx(), func_0013A2A0, scheduler);
    EXPECT_EQ(Task::state.get(ctx(), a), Task::ended);
    EXPECT_EQ(count_of(slot_fn(2, Task::slot_step)), 1u);
    EXPECT_EQ(count_of(slot_fn(3, Task::slot_step)), 0u);
    EXPECT_EQ(Task::state.get(ctx(), c), Task::active);
    EXPECT_EQ(TaskScheduler::run_count.get(ctx(), scheduler), 3);  // a, b stepped; c activated
    EXPECT_EQ(TaskScheduler::running.get(ctx(), scheduler), 0u);
    // Third run: a is gone, b and c are stepped.
    run(ctx(), func_0013A2A0, scheduler);
    EXPECT_EQ(count_of(slot_fn(1, Task::slot_step)), 1u);
    EXPECT_EQ(count_of(slot_fn(3, Task::slot_step)), 1u);
    EXPECT_EQ(run_order(), (std::vector<u32>{b, c}));
}

TEST_F(Tasks, EndingAParentEndsItsTreeLastBornDeepestFirst) {
    // P with children T1, T2, T3; T1 has a child T1a; T3 has a child T3a.
    u32 p = task(0, 0), t1 = task(0, 1), t2 = task(0, 2), t3 = task(0, 3), t1a = task(0, 4), t3a = task(0, 5);
    for (u32 k : {t1, t2, t3}) run(ctx(), func_00139850, p, k);
    run(ctx(), func_00139850, t1, t1a);
    run(ctx(), func_00139850, t3, t3a);
    run(ctx(), func_00139AB0, p);
    std::vector<u32> order = order_of({slot_fn(0, 76), slot_fn(1, 76), slot_fn(2, 76), slot_fn(3, 76), slot_fn(4, 76),
                                       slot_fn(5, 76)});
    EXPECT_EQ(order, (std::vector<u32>{5, 3, 2, 4, 1, 0}));
    for (u32 t : {p, t1, t2, t3, t1a, t3a}) EXPECT_EQ(Task::state.get(ctx(), t), Task::ended);
    // Each end calls +76, then +64; the tree stays as it was.
    EXPECT_EQ(order_of({slot_fn(0, 76), slot_fn(0, 64)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(Task::child.get(ctx(), p), t1);
    // A task never started ends all the same.
    u32 lone = task(0, 6);
    run(ctx(), func_00139AB0, lone);
    EXPECT_EQ(Task::state.get(ctx(), lone), Task::ended);
    EXPECT_EQ(count_of(slot_fn(6, 64)), 1u);
}

TEST_F(Tasks, TreeLinks) {
    u32 p = task(0), a = task(0), b = task(0), c = task(0), x = task(0), y = task(0);
    for (u32 k : {a, b, c}) run(ctx(), func_00139850, p, k);
    EXPECT_EQ(Task::next.get(ctx(), a), b);
    EXPECT_EQ(Task::parent.get(ctx(), c), p);
    run(ctx(), func_001398B0, b);  // detach from the middle
    EXPECT_EQ(Task::next.get(ctx(), a), c);
    EXPECT_EQ(Task::parent.get(ctx(), b), 0u);
    run(ctx(), func_001398B0, a);  // and the first
    EXPECT_EQ(Task::child.get(ctx(), p), c);

    // Removing a parentless task with children makes each child a root of its own.
    run(ctx(), func_00139850, x, a);
    run(ctx(), func_00139850, x, b);
    run(ctx(), func_00139920, x);
    for (u32 k : {a, b}) {
        EXPECT_EQ(Task::parent.get(ctx(), k), 0u);
        EXPECT_EQ(Task::next.get(ctx(), k), 0u);
    }
    EXPECT_EQ(Task::child.get(ctx(), x), 0u);
    // With a parent, the children move to the end of the parent's chain.
    run(ctx(), func_00139850, p, y);
    run(ctx(), func_00139850, y, a);
    run(ctx(), func_00139850, y, b);
    run(ctx(), func_00139920, y);
    EXPECT_EQ(Task::child.get(ctx(), p), c);
    EXPECT_EQ(Task::next.get(ctx(), c), a);
    EXPECT_EQ(Task::next.get(ctx(), a), b);
    EXPECT_EQ(Task::parent.get(ctx(), b), p);
}

TEST_F(Tasks, APoolOf96NodesRefusesThe97thAndReusesTheFirstFree) {
    std::vector<u32> tasks;
    for (int i = 0; i < 97; ++i) {
        tasks.push_back(task(0));
        start(tasks.back());
    }
    EXPECT_EQ(run_order().size(), 96u);
    EXPECT_EQ(Task::state.get(ctx(), tasks[96]), Task::started);  // started, but in no list
    // Ending the 97th unlinks nothing and still completes.
    run(ctx(), func_00139AB0, tasks[96]);
    EXPECT_EQ(run_order().size(), 96u);
    // After a removal the next start takes that node, the first free in array order.
    u32 nodes = TaskNodePool::nodes.get(ctx(), TaskScheduler::pool.get(ctx(), scheduler));
    run(ctx(), func_00139AB0, tasks[5]);
    u32 again = task(0);
    start(again);
    EXPECT_EQ(TaskNode::task.get(ctx(), nodes + 16 * 5), again);
}

TEST_F(Tasks, DestroyEndsOnlyLiveTasksThenFreesTheItemArray) {
    u32 fresh = task(0, 1), started = task(0, 2);
    start(started);
    u32 items = Task::items.get(ctx(), started);
    // The destructor puts the Task class's table back before it ends the task.
    run(ctx(), func_00139F30, fresh, 0u);
    EXPECT_EQ(count_of(slot_fn(k_task_slots, 76)), 0u);
    g_freed.clear();
    EXPECT_EQ(run(ctx(), func_00139F30, started, 1u), started);
    ASSERT_EQ(count_of(slot_fn(k_task_slots, 76)), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_task_slots, 76))[0].a[0], started);
    EXPECT_EQ(g_freed, (std::vector<u32>{items - 16, started}));
    EXPECT_EQ(Task::vt_items.get(ctx(), started), 0x004C8840u);
    EXPECT_EQ(Task::vt_links.get(ctx(), started), 0x004C8860u);
    EXPECT_EQ(run(ctx(), func_00139F30, 0u, 1u), 0u);
}

TEST_F(Tasks, AFailedPoolEndsInTheFatalDump) {
    g_fail_bytes = 96 * 16 + 16;
    u32 s = mem(TaskScheduler::size);
    run(ctx(), func_0013AA00, s);
    EXPECT_DEATH(run(ctx(), func_0013A900, s, 96u), "node array: the game heap has no 1552 bytes");
}

}  // namespace
