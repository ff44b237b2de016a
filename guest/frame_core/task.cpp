// Task: the base of everything run once per frame. Its construction and destruction, its start
// on the scheduler or under a parent, the end of a task with its whole subtree, the tree links of
// its link part, and the base destructors and this-adjusting entries of its two embedded parts.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Carries a task through its life: constructed, started, run by the scheduler, ended, destroyed. A
// task is one block with an embedded item container and an embedded link part, each with its own
// table pointer beside the main one. The link part forms a tree of parent, next sibling and first
// child, which is separate from the scheduler's list: linking in one does not link in the other.
// Ending takes a task off the scheduler and calls its end slots, while the detach methods change
// only the tree.
constexpr u32 task_name = 0x004188F0;

// Expects the task to be in the scheduler's list already. The slot is called last, so the task's
// own code sees its scheduler, state and step set and may change them.
void task_started(GuestContext* ctx, u32 t, u32 scheduler, u32 self) {
    Task::scheduler.set(ctx, t, scheduler);
    Task::state.set(ctx, t, Task::started);
    Task::step.set(ctx, t, 0);
    vcall(ctx, t, Task::vtable.offset, Task::slot_started, self);
}

// The last of the siblings that start at `c`.
u32 task_last_sibling(GuestContext* ctx, u32 c) {
    // `c` must not be 0. With no following sibling the loop does not run and `c` itself is
    // returned.
    for (u32 n = Task::next.get(ctx, c); n != 0; n = Task::next.get(ctx, c)) {
        poll(ctx);
        c = n;
    }
    return c;
}

// Appends the chain that starts at `k` after the last child of `p`.
void task_append_chain(GuestContext* ctx, u32 p, u32 k) {
    // Only one link is written, so whatever follows `k` comes along: children A, B and a chain X,
    // Y give A, B, X, Y. The parent fields are left to the caller.
    u32 first = Task::child.get(ctx, p);
    if (first == 0) {
        Task::child.set(ctx, p, k);
    } else {
        Task::next.set(ctx, task_last_sibling(ctx, first), k);
    }
}

// Unlinks task `t` from its parent's child chain; `links` is the address of its link part.
void task_detach(GuestContext* ctx, u32 links, u32 t) {
    // Word +0 of the link part is the parent and +4 the next sibling. A task without a parent just
    // has both words cleared.
    u32 p = ld<u32>(ctx, links);
    if (p != 0) {
        u32 next = ld<u32>(ctx, links + 4);
        if (Task::child.get(ctx, p) == t) {
            Task::child.set(ctx, p, next);
        } else {
            u32 c = Task::child.get(ctx, p);
            // Looks for the sibling just before `t`. If `t` is not in the chain, `c` ends at 0 and
            // the parent's chain stays unchanged.
            while (c != 0 && Task::next.get(ctx, c) != t) {
                poll(ctx);
                c = Task::next.get(ctx, c);
            }
            if (c != 0) Task::next.set(ctx, c, next);
        }
    }
    // The child link is kept, so a detached task takes its subtree with it.
    st<u32>(ctx, links + 4, 0);
    st<u32>(ctx, links, 0);
}

// The end of one task of a subtree (the removal of the scheduler, slots +76 and +64, state 4).
void task_end_tree(GuestContext* ctx, u32 x, u32 self) {
    // Later siblings end first, then the children, then the task itself. For a chain A, B where A
    // has a child C the order is B, C, A. The links are followed before the task's own end slots
    // run, since those may alter them.
    u32 next = Task::next.get(ctx, x);
    if (next != 0) task_end_tree(ctx, next, self);
    u32 child = Task::child.get(ctx, x);
    if (child != 0) task_end_tree(ctx, child, self);
    call(ctx, func_00139E60, self, x);
}

// The base destructors of the item container: its vtables, then the item array.
void task_items_destroy(GuestContext* ctx, bool mid, u32 self) {
    // The argument is the address of the container part, not of the task. `mid` only adds a store
    // that the next line overwrites, so the base table is in place in both cases.
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part != 0) {
        if (mid) st<u32>(ctx, part + 16, Task::vt_items_mid);
        st<u32>(ctx, part + 16, Task::vt_items_base);
        u32 items = ld<u32>(ctx, part);
        if (items != 0) {
            // The array block begins 16 bytes before its first item, so the address to free is
            // items - 16.
            call(ctx, func_00100430, self, items - 16);
            st<u32>(ctx, part, 0);
        }
        if (frees(flags)) call(ctx, func_001004B0, self, part);
    }
    ret(ctx, part);
}

}  // namespace

// Builds the embedded parts first and the task around them. The scheduler field is not written
// here; it is set when the task is started, and so must not be relied on before that.
GUEST_FUNCTION(0x0013A040, 0x110, func_0013A040) {
    u32 t = arg<0>(ctx), priority = arg<1>(ctx);
    Task::step.set(ctx, t, 0);
    Task::vt_items.set(ctx, t, Task::vt_items_base);
    Task::items.set(ctx, t, 0);
    Task::item_capacity.set(ctx, t, 0);
    Task::item_count.set(ctx, t, 0);
    Task::item_word12.set(ctx, t, 0);
    // Room for the 16 bytes in front of the array and ten items of 8 bytes: 16 + 10 * 8 = 96.
    u32 block = call(ctx, func_00100530, self, 96u);
    u32 items = 0;
    // The array constructor runs 0x0013A290 on each item. Without a block the pointer stays 0,
    // which the destructors test for.
    if (block != 0) items = call(ctx, func_00102580, self, block, 0x0013A290u, 0u, 8u, 10u);
    Task::items.set(ctx, t, items);
    Task::item_capacity.set(ctx, t, 10);
    Task::item_count.set(ctx, t, 0);
    Task::item_word12.set(ctx, t, 0);
    Task::vt_items.set(ctx, t, Task::vt_items_mid);
    Task::vt_links.set(ctx, t, Task::vt_links_base);
    Task::parent.set(ctx, t, 0);
    Task::next.set(ctx, t, 0);
    Task::child.set(ctx, t, 0);
    // The final tables go in after the parts have set theirs. A derived constructor then replaces
    // them with its own, as the sound layer's creation does.
    Task::vtable.set(ctx, t, Task::vt_main);
    Task::vt_items.set(ctx, t, Task::vt_items_final);
    Task::vt_links.set(ctx, t, Task::vt_links_final);
    Task::priority.set(ctx, t, (u16)priority);
    Task::state.set(ctx, t, Task::constructed);
    Task::flag.set(ctx, t, 0);
    Task::step.set(ctx, t, 0);
    ret(ctx, t);
}

// Item constructor, passed by guest address to the array constructor above. It clears the byte at
// +0 and the word at +4; bytes +1 to +3 keep their old contents.
GUEST_FUNCTION_EU(0x0013A290, 0x10, func_0013A290) {
    u32 item = arg<0>(ctx);
    st<u8>(ctx, item, 0);
    st<u32>(ctx, item + 4, 0);
    ret(ctx, item);
}

GUEST_FUNCTION(0x00139F30, 0x110, func_00139F30) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    // From here virtual calls reach the base slots only, because the derived part has already been
    // destroyed. A task whose own end slots must run has to be ended before it is deleted.
    Task::vtable.set(ctx, t, Task::vt_main);
    Task::vt_items.set(ctx, t, Task::vt_items_final);
    Task::vt_links.set(ctx, t, Task::vt_links_final);
    s32 state = Task::state.get(ctx, t);
    // In states 1 to 3 the task is ended here together with its children, so the scheduler's list
    // holds no node for a block about to be freed.
    if (state >= 1 && state <= 3) call(ctx, func_00139AB0, self, t);
    // The tables step back in the reverse order of construction, links first and then items,
    // before the item array is released.
    Task::vt_links.set(ctx, t, Task::vt_links_base);
    Task::vt_items.set(ctx, t, Task::vt_items_mid);
    Task::vt_items.set(ctx, t, Task::vt_items_base);
    u32 items = Task::items.get(ctx, t);
    if (items != 0) {
        call(ctx, func_00100430, self, items - 16);
        Task::items.set(ctx, t, 0);
    }
    if (frees(flags)) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// Starts a task with no parent involved. Linking comes before the started slot, so the task is
// already in the list when its own code first runs.
GUEST_FUNCTION_EU(0x0013A4F0, 0x60, func_0013A4F0) {
    u32 scheduler = arg<0>(ctx), t = arg<1>(ctx);
    call(ctx, func_0013A550, self, scheduler, t);
    task_started(ctx, t, scheduler, self);
    ret(ctx, 1);
}

// The child joins the parent's scheduler, so the parent must have been started itself. No tree
// link is written here: the parent is told through its child-added slot, after the child's started
// slot has run.
GUEST_FUNCTION(0x0013A470, 0x80, func_0013A470) {
    u32 parent = arg<0>(ctx), child = arg<1>(ctx);
    u32 list = Task::scheduler.get(ctx, parent);
    call(ctx, func_0013A550, self, list, child);
    task_started(ctx, child, list, self);
    vcall(ctx, parent, Task::vtable.offset, Task::slot_child_added, self, child);
    ret(ctx, 1);
}

// Ends the task and everything below it but not its siblings, which is why only the child chain
// goes to func_00139AF0. That method also ends the siblings after the task it is given.
GUEST_FUNCTION(0x00139AB0, 0x40, func_00139AB0) {
    u32 t = arg<0>(ctx);
    u32 child = Task::child.get(ctx, t);
    if (child != 0) call(ctx, func_00139AF0, self, child);
    call(ctx, func_00139E60, self, t);
}

GUEST_FUNCTION_EU(0x00139AF0, 0x320, func_00139AF0) { task_end_tree(ctx, arg<0>(ctx), self); }

// Makes `k` the last child of `p`. Only the parent field of `k` is set, so siblings chained behind
// it would keep the parent they had.
GUEST_FUNCTION_EU(0x00139850, 0x60, func_00139850) {
    u32 p = arg<0>(ctx), k = arg<1>(ctx);
    task_append_chain(ctx, p, k);
    Task::parent.set(ctx, k, p);
}

// Removes the task from its parent together with its subtree, which stays attached to it.
GUEST_FUNCTION_EU(0x001398B0, 0x70, func_001398B0) {
    u32 t = arg<0>(ctx);
    task_detach(ctx, t + Task::links_part, t);
}

GUEST_FUNCTION_EU(0x00139A20, 0x70, func_00139A20) { task_detach(ctx, arg<0>(ctx), arg<1>(ctx)); }

// Takes a single task out of the tree and hands its children to its parent. Where P has A, T, B
// and T has X, Y, removing T leaves P with A, B, X, Y.
GUEST_FUNCTION_EU(0x00139920, 0xF0, func_00139920) {
    u32 t = arg<0>(ctx);
    u32 p = Task::parent.get(ctx, t);
    call(ctx, func_00139A20, self, t + Task::links_part, t);
    u32 first = Task::child.get(ctx, t);
    for (u32 c = first; c != 0;) {
        poll(ctx);
        // Saved first, because the link is cleared below when there is no parent.
        u32 next = Task::next.get(ctx, c);
        Task::parent.set(ctx, c, p);
        // Without a parent the children become separate roots, so they must not remain chained to
        // each other.
        if (p == 0) Task::next.set(ctx, c, 0);
        c = next;
    }
    if (first != 0 && p != 0) task_append_chain(ctx, p, first);
    Task::parent.set(ctx, t, 0);
    Task::next.set(ctx, t, 0);
    Task::child.set(ctx, t, 0);
}

GUEST_FUNCTION_EU(0x00139A10, 0x10, func_00139A10) {
    u32 links = arg<0>(ctx);
    st<u32>(ctx, links + 0, 0);
    st<u32>(ctx, links + 4, 0);
    st<u32>(ctx, links + 8, 0);
}

GUEST_FUNCTION_EU(0x00139AA0, 0x10, func_00139AA0) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4)); }
GUEST_FUNCTION_EU(0x00139A90, 0x10, func_00139A90) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 8)); }
GUEST_FUNCTION_EU(0x00139E40, 0x10, func_00139E40) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 16)); }
GUEST_FUNCTION_EU(0x00139E50, 0x10, func_00139E50) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 20)); }
GUEST_FUNCTION_EU(0x00139E30, 0x10, func_00139E30) { ret(ctx, ld<u32>(ctx, arg<0>(ctx))); }
// Copies one word from the second address to the first and returns the destination address.
GUEST_FUNCTION_EU(0x00139E10, 0x10, func_00139E10) {
    st<u32>(ctx, arg<0>(ctx), ld<u32>(ctx, arg<1>(ctx)));
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x00139E20, 0x10, func_00139E20) { st<u8>(ctx, arg<0>(ctx), 0); }

GUEST_FUNCTION_EU(0x00139820, 0x10, func_00139820) { ret(ctx, task_name); }
GUEST_FUNCTION_EU(0x00139830, 0x10, func_00139830) {}
GUEST_FUNCTION_EU(0x00139840, 0x10, func_00139840) {}

GUEST_FUNCTION_EU(0x0013A1A0, 0x80, func_0013A1A0) { task_items_destroy(ctx, true, self); }
GUEST_FUNCTION_EU(0x0013A220, 0x70, func_0013A220) { task_items_destroy(ctx, false, self); }

// Only puts the base table back at +12. It does not detach anything, so neighbours in the tree
// keep pointing at the task unless it was detached before.
GUEST_FUNCTION_EU(0x0013A150, 0x50, func_0013A150) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part != 0) {
        st<u32>(ctx, part + 12, Task::vt_links_base);
        if (frees(flags)) call(ctx, func_001004B0, self, part);
    }
    ret(ctx, part);
}

// These entries receive the address of an embedded part, and this_adjust turns it into the task's
// address before the full method runs.
GUEST_FUNCTION_EU(0x0013AA40, 0x10, func_0013AA40) { this_adjust(ctx, Task::items_part, func_00139F30); }
GUEST_FUNCTION_EU(0x0013AA50, 0x10, func_0013AA50) { this_adjust(ctx, Task::links_part, func_00139F30); }
GUEST_FUNCTION_EU(0x0013AA60, 0x10, func_0013AA60) { this_adjust(ctx, Task::links_part, func_00139850); }
GUEST_FUNCTION_EU(0x0013AA70, 0x10, func_0013AA70) { this_adjust(ctx, Task::links_part, func_001398B0); }
GUEST_FUNCTION_EU(0x0013AA80, 0x10, func_0013AA80) { this_adjust(ctx, Task::links_part, func_00139920); }

}  // namespace guest
