// TaskScheduler: the one circular list of started tasks, in 16-byte nodes of a fixed pool. A
// task's place is fixed when it is started, by the insertion rule below (the list is not kept
// sorted by priority); each run steps the active tasks in list order, then activates the tasks
// started since the previous run.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Keeps started tasks in a doubly linked ring and steps them once per run. The ring's sentinel,
// whose address this helper returns, sits inside the pool record: an empty list is the sentinel
// linked to itself, so linking and unlinking need no null cases. Nodes come from a fixed array,
// and a node's used mark must change together with the pool's used count. The constructor
// publishes the scheduler globally, and the pool must be built by func_0013A900 before a task is
// started or a run is made.
KV_INLINE u32 scheduler_sentinel(GuestContext* ctx, u32 scheduler) {
    return TaskScheduler::pool.get(ctx, scheduler) + TaskNodePool::sentinel;
}

// The old next link is read before it is overwritten. With `at` the sentinel of an empty ring,
// `next` is the sentinel too, and the same four stores give a ring of two.
void scheduler_link_after(GuestContext* ctx, u32 node, u32 at) {
    u32 next = TaskNode::next.get(ctx, at);
    TaskNode::prev.set(ctx, node, at);
    TaskNode::next.set(ctx, node, next);
    TaskNode::prev.set(ctx, next, node);
    TaskNode::next.set(ctx, at, node);
}

// Takes the task's node out of the scheduler's list, when it is there.
void scheduler_unlink(GuestContext* ctx, u32 scheduler, u32 t) {
    // Searches by task address, because a task does not record its node. A task that is not in the
    // list changes nothing.
    u32 pool = TaskScheduler::pool.get(ctx, scheduler);
    u32 sentinel = pool + TaskNodePool::sentinel;
    for (u32 n = TaskNode::next.get(ctx, sentinel); n != sentinel; n = TaskNode::next.get(ctx, n)) {
        poll(ctx);
        if (TaskNode::task.get(ctx, n) != t) continue;
        if (TaskNodePool::used.get(ctx, pool) != 0) {
            u32 prev = TaskNode::prev.get(ctx, n), next = TaskNode::next.get(ctx, n);
            TaskNode::next.set(ctx, prev, next);
            TaskNode::prev.set(ctx, next, prev);
            // The freed node keeps its own next and prev. The run loop relies on this when a task
            // ends itself during its step: it still reads the next link from that node.
            TaskNode::used.set(ctx, n, 0);
            TaskNodePool::used.set(ctx, pool, TaskNodePool::used.get(ctx, pool) - 1);
        }
        return;
    }
}
}  // namespace

// Leaves the pool at 0, so the scheduler cannot take tasks until func_0013A900 has run on it.
GUEST_FUNCTION_EU(0x0013AA00, 0x20, func_0013AA00) {
    u32 s = arg<0>(ctx);
    TaskScheduler::vtable.set(ctx, s, TaskScheduler::vt_scheduler);
    TaskScheduler::pool.set(ctx, s, 0);
    TaskScheduler::running.set(ctx, s, 0);
    st<u32>(ctx, task_scheduler_ptr, s);
    ret(ctx, s);
}

GUEST_FUNCTION_EU(0x0013AA20, 0x10, func_0013AA20) { ret(ctx, ld<u32>(ctx, task_scheduler_ptr)); }
// Clears the global pointer; the system set-up does this before it allocates the scheduler.
GUEST_FUNCTION_EU(0x0013AA30, 0x10, func_0013AA30) { st<u32>(ctx, task_scheduler_ptr, 0); }

GUEST_FUNCTION_EU(0x0013A8B0, 0x50, func_0013A8B0) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s != 0) {
        TaskScheduler::vtable.set(ctx, s, TaskScheduler::vt_scheduler);
        st<u32>(ctx, task_scheduler_ptr, 0);
        if (frees(flags)) call(ctx, func_001004B0, self, s);
    }
    ret(ctx, s);
}

// Allocates the pool record and `count` nodes, then makes the list empty. The system set-up asks
// for 96 nodes, which fixes how many tasks can be linked at once.
GUEST_FUNCTION_EU(0x0013A900, 0xF0, func_0013A900) {
    u32 s = arg<0>(ctx), count = arg<1>(ctx);
    // Without its pool the scheduler has no list: the game cannot run its tasks.
    u32 pool = call(ctx, func_00100670, self, TaskNodePool::size);
    if (pool == 0) frame_core_out_of_memory(ctx, "task scheduler: the node pool", TaskNodePool::size);
    st<u32>(ctx, pool + 24, 0);
    // The extra 16 bytes lie in front of the array: 96 nodes of 16 bytes need 96 * 16 + 16 = 1552.
    u32 bytes = count * TaskNode::size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    if (block == 0) frame_core_out_of_memory(ctx, "task scheduler: the node array", bytes);
    u32 nodes = call(ctx, func_00102580, self, block, 0x0013A9F0u, 0u, TaskNode::size, count);
    TaskNodePool::nodes.set(ctx, pool, nodes);
    TaskNodePool::count.set(ctx, pool, (s32)count);
    TaskNodePool::used.set(ctx, pool, 0);
    // The node constructor clears only the task word, so the used mark and both links are cleared
    // here. The search for a free node depends on the mark being 0.
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 n = nodes + TaskNode::size * i;
        TaskNode::used.set(ctx, n, 0);
        TaskNode::prev.set(ctx, n, 0);
        TaskNode::next.set(ctx, n, 0);
    }
    u32 sentinel = pool + TaskNodePool::sentinel;
    // The sentinel is not part of the node array, so the search for a free node never meets it.
    TaskNode::used.set(ctx, sentinel, 1);
    TaskNode::next.set(ctx, sentinel, sentinel);
    TaskNode::prev.set(ctx, sentinel, sentinel);
    // Stored last, when the nodes and the empty ring are complete.
    TaskScheduler::pool.set(ctx, s, pool);
    TaskScheduler::run_count.set(ctx, s, 0);
}

GUEST_FUNCTION_EU(0x0013A9F0, 0x10, func_0013A9F0) {
    TaskNode::task.set(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}

// Gives the task a node and a place in the list. The priority is read only at this moment, so
// changing it later does not move the task.
GUEST_FUNCTION_EU(0x0013A550, 0x360, func_0013A550) {
    u32 s = arg<0>(ctx), t = arg<1>(ctx);
    u32 pool = TaskScheduler::pool.get(ctx, s);
    s32 count = TaskNodePool::count.get(ctx, pool);
    s32 linked = TaskNodePool::used.get(ctx, pool);
    u32 node = 0;
    // The search is skipped when every node is in use; otherwise the free node with the lowest
    // index is taken.
    if (linked != count) {
        u32 nodes = TaskNodePool::nodes.get(ctx, pool);
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 n = nodes + TaskNode::size * (u32)i;
            if (TaskNode::used.get(ctx, n) != 0) continue;
            TaskNode::used.set(ctx, n, 1);
            node = n;
            break;
        }
    }
    if (node == 0) {
        ret(ctx, linked >= 2 ? 0 : 1);
        return;
    }
    TaskNode::task.set(ctx, node, t);
    u16 p = Task::priority.get(ctx, t);
    u32 sentinel = pool + TaskNodePool::sentinel;
    u32 first = TaskNode::next.get(ctx, sentinel);
    // The rule depends on how many tasks were linked before this one. With one task of priority 5,
    // a new 9 goes after it, while a new 5 or 3 goes before it.
    if (linked == 0) {
        scheduler_link_after(ctx, node, sentinel);
    } else if (linked == 1) {
        // After the one task when this one's priority is higher, else before it.
        scheduler_link_after(ctx, node, p > Task::priority.get(ctx, TaskNode::task.get(ctx, first)) ? first : sentinel);
    } else {
        // Right after the first task of a higher priority, else at the end.
        u32 at = TaskNode::prev.get(ctx, sentinel);
        // Stops at the first higher priority, not the last. Adding 15 to 30, 20, 10 gives 30, 15,
        // 20, 10; adding 40 finds nothing higher and goes to the end.
        for (u32 n = first; n != sentinel; n = TaskNode::next.get(ctx, n)) {
            poll(ctx);
            if (Task::priority.get(ctx, TaskNode::task.get(ctx, n)) > p) {
                at = n;
                break;
            }
        }
        scheduler_link_after(ctx, node, at);
    }
    TaskNodePool::used.set(ctx, pool, linked + 1);
    ret(ctx, 1);
}

// Runs one frame's tasks in two passes, steps first and activations second. run_count covers both:
// three tasks stepped and one activated give 4.
GUEST_FUNCTION_EU(0x0013A2A0, 0x130, func_0013A2A0) {
    u32 s = arg<0>(ctx);
    TaskScheduler::run_count.set(ctx, s, 0);
    u32 sentinel = scheduler_sentinel(ctx, s);
    if (TaskNode::next.get(ctx, sentinel) == sentinel) return;
    // A step may end and start tasks: the next node is read after it returns.
    for (u32 n = TaskNode::next.get(ctx, sentinel); n != sentinel; n = TaskNode::next.get(ctx, n)) {
        poll(ctx);
        u32 t = TaskNode::task.get(ctx, n);
        // Skips tasks that are only started, including those started by a step earlier in this
        // same pass.
        if (Task::state.get(ctx, t) != Task::active) continue;
        TaskScheduler::run_count.set(ctx, s, TaskScheduler::run_count.get(ctx, s) + 1);
        // Names the task being stepped for the length of its step only; it is 0 again between
        // steps.
        TaskScheduler::running.set(ctx, s, t);
        vcall(ctx, t, Task::vtable.offset, Task::slot_step, self);
        TaskScheduler::running.set(ctx, s, 0);
    }
    // A separate pass after all the steps, so a new task is never stepped in the run that
    // activates it, wherever it was inserted.
    for (u32 n = TaskNode::next.get(ctx, sentinel); n != sentinel; n = TaskNode::next.get(ctx, n)) {
        poll(ctx);
        u32 t = TaskNode::task.get(ctx, n);
        if (Task::state.get(ctx, t) != Task::started) continue;
        Task::state.set(ctx, t, Task::active);
        TaskScheduler::run_count.set(ctx, s, TaskScheduler::run_count.get(ctx, s) + 1);
    }
}

// Ends one task without touching its children. It leaves the list before its slots run, and the
// state changes last, so both slots still see the earlier state. The scheduler comes from the
// global pointer, not from the task's own field.
GUEST_FUNCTION_EU(0x00139E60, 0xD0, func_00139E60) {
    u32 t = arg<0>(ctx);
    scheduler_unlink(ctx, ld<u32>(ctx, task_scheduler_ptr), t);
    vcall(ctx, t, Task::vtable.offset, Task::slot_end_first, self);
    vcall(ctx, t, Task::vtable.offset, Task::slot_end_second, self);
    Task::state.set(ctx, t, Task::ended);
}

// Takes a task off the given scheduler and calls only the first end slot. The state is left as it
// was, and the result is 1 even if the task was not in the list.
GUEST_FUNCTION_EU(0x0013A3D0, 0xA0, func_0013A3D0) {
    u32 s = arg<0>(ctx), t = arg<1>(ctx);
    scheduler_unlink(ctx, s, t);
    vcall(ctx, t, Task::vtable.offset, Task::slot_end_first, self);
    ret(ctx, 1);
}

}  // namespace guest
