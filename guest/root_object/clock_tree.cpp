// The object clock tree: ClockNodes with a speed, a hold, a timed speed override and a local
// clock, updated once per frame from clock_tree_root so that a hold or an override on one node
// acts on its whole subtree.
#include "guest/root_object/root_object.h"

namespace guest {

// Advances trees of nodes linked by parent, child and next, with time flowing downwards.
// func_00141EB0 is given a step, scales it by the node's factor, moves the node's timers and
// clock, then recurses with the unscaled step for siblings and the scaled one for children.
// func_00141B60 makes the same walk but writes steps alone. The other routines edit the links or
// start an override; clearing a node's links does not take it out of a sibling list, so a listed
// node has to be detached first.
GUEST_DECLARE_EU(func_00141EB0);
GUEST_DECLARE_EU(func_00141B60);
GUEST_DECLARE_EU(func_00141AD0);
GUEST_DECLARE_EU(func_00142030);
GUEST_DECLARE_EU(func_00142190);
GUEST_DECLARE_EU(func_001421C0);
GUEST_DECLARE_EU(func_001423D0);
GUEST_DECLARE_EU(func_001423C0);
GUEST_DECLARE_EU(func_00142250);

namespace {
// The factor: 0 while held, the override speed while an override runs, else the speed.
f32 clock_tree_factor(GuestContext* ctx, u32 n) {
    if (!(ClockNode::hold.get(ctx, n) <= 0.0f)) return 0.0f;
    if (!(ClockNode::override_time.get(ctx, n) <= 0.0f)) return ClockNode::override_speed.get(ctx, n);
    return ClockNode::speed.get(ctx, n);
}

// +24 = (parent +24 x factor(parent)) x factor(node), 0 without a parent.
void clock_tree_inherit(GuestContext* ctx, u32 n) {
    u32 p = ClockNode::parent.get(ctx, n);
    if (p == 0) {
        ClockNode::step.set(ctx, n, 0.0f);
        return;
    }
    f32 a = clock_tree_factor(ctx, n), b = clock_tree_factor(ctx, p);
    ClockNode::step.set(ctx, n, fmul(fmul(ClockNode::step.get(ctx, p), b), a));
}

// The caller must know that p has a child: with none, the loop would start reading links at node
// 0. Both users test the child link first.
u32 clock_tree_last_child(GuestContext* ctx, u32 p) {
    u32 c = ClockNode::child.get(ctx, p);
    for (u32 next = ClockNode::next.get(ctx, c); next != 0; next = ClockNode::next.get(ctx, c)) {
        poll(ctx);
        c = next;
    }
    return c;
}

// Leaves k's own next and parent links as they are. A next link still set on k would bring its
// whole chain into the list, and the caller has to store the parent.
void clock_tree_append(GuestContext* ctx, u32 p, u32 k) {
    if (ClockNode::child.get(ctx, p) == 0) {
        ClockNode::child.set(ctx, p, k);
    } else {
        ClockNode::next.set(ctx, clock_tree_last_child(ctx, p), k);
    }
}

// Unlinks `n` from its parent's list; `links` is the node whose links are cleared.
void clock_tree_detach(GuestContext* ctx, u32 links, u32 n) {
    u32 p = ClockNode::parent.get(ctx, links);
    if (p != 0) {
        // The neighbour takes over n's next link before that link is cleared below. With children
        // A, B, C, removing B makes A point to C. If n is not in the list, c ends at 0 and no
        // neighbour changes, but the links are still cleared.
        if (ClockNode::child.get(ctx, p) == n) {
            ClockNode::child.set(ctx, p, ClockNode::next.get(ctx, n));
        } else {
            u32 c = ClockNode::child.get(ctx, p);
            while (c != 0 && ClockNode::next.get(ctx, c) != n) {
                poll(ctx);
                c = ClockNode::next.get(ctx, c);
            }
            if (c != 0) ClockNode::next.set(ctx, c, ClockNode::next.get(ctx, n));
        }
    }
    ClockNode::next.set(ctx, links, 0);
    ClockNode::parent.set(ctx, links, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x00141EB0, 0x180, func_00141EB0) {
    u32 n = arg<0>(ctx);
    f32 s = arg_f<0>(ctx);
    // Read before the timers change, so the update in which a hold or an override runs out still
    // uses the old factor.
    f32 f = clock_tree_factor(ctx, n);
    f32 d = fmul(s, f);
    f32 hold = ClockNode::hold.get(ctx, n);
    if (hold <= 0.0f) {
        ClockNode::hold.set(ctx, n, 0.0f);
        if (!(ClockNode::override_time.get(ctx, n) <= 0.0f)) {
            // The first update after an override is set only marks it as started and takes no time
            // from it.
            if (ClockNode::override_started.get(ctx, n) == 0) {
                ClockNode::override_started.set(ctx, n, 1);
            } else {
                // The remaining time falls by the scaled step, not by the step handed in. With a
                // step of 1, speed 0.5 and time 2, one update starts the override and four more
                // use it up.
                f32 t = fsub(ClockNode::override_time.get(ctx, n), d);
                ClockNode::override_time.set(ctx, n, t);
                if (t <= 0.0f) {
                    ClockNode::override_speed.set(ctx, n, 0.0f);
                    ClockNode::override_time.set(ctx, n, 0.0f);
                    ClockNode::override_started.set(ctx, n, 0);
                }
            }
        }
    } else {
        f32 ot = ClockNode::override_time.get(ctx, n);
        f32 r = ot <= 0.0f ? ClockNode::speed.get(ctx, n) : ot;
        ClockNode::hold.set(ctx, n, fmsub(fadd(hold, 0.0f), s, r));
    }
    f32 w = ClockNode::clock.get(ctx, n);
    // The clock is brought back by 10000 before the new step is added, so a value of 10000.5
    // continues from 0.5 and the float keeps its fine resolution.
    if (!(w <= 10000.0f)) {
        w = fsub(w, 10000.0f);
        ClockNode::clock.set(ctx, n, w);
    }
    f32 next_clock = fadd(w, d);
    // The step is what the clock really moved by after rounding, not d itself.
    f32 applied = fsub(next_clock, w);
    ClockNode::clock.set(ctx, n, next_clock);
    ClockNode::step.set(ctx, n, applied);
    // The limits 0 and 8 apply to the stored step alone. With d at 12 the clock moves by about 12,
    // the step reads 8 and the children are still handed 12.
    if (!(applied <= 8.0f)) ClockNode::step.set(ctx, n, 8.0f);
    if (ClockNode::step.get(ctx, n) < 0.0f) ClockNode::step.set(ctx, n, 0.0f);
    u32 sibling = ClockNode::next.get(ctx, n);
    if (sibling != 0) call(ctx, func_00141EB0, self, sibling, s);
    u32 child = ClockNode::child.get(ctx, n);
    if (child != 0) call(ctx, func_00141EB0, self, child, d);
}

// Refreshes the steps of a subtree and of the siblings after it without moving clocks or timers.
// The step is not limited to 0..8 here, and children are scaled from the value just stored.
GUEST_FUNCTION_EU(0x00141B60, 0x2F0, func_00141B60) {
    u32 n = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    ClockNode::step.set(ctx, n, fmul(v, clock_tree_factor(ctx, n)));
    u32 sibling = ClockNode::next.get(ctx, n);
    if (sibling != 0) call(ctx, func_00141B60, self, sibling, v);
    u32 child = ClockNode::child.get(ctx, n);
    if (child != 0) call(ctx, func_00141B60, self, child, ClockNode::step.get(ctx, n));
}

GUEST_FUNCTION_EU(0x00141AD0, 0x90, func_00141AD0) { clock_tree_inherit(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00142030, 0x40, func_00142030) { ret_f(ctx, clock_tree_factor(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00141E50, 0x10, func_00141E50) { ret(ctx, ClockNode::child.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00141E60, 0x10, func_00141E60) { ret(ctx, ClockNode::next.get(ctx, arg<0>(ctx))); }

// A time of 0 cancels the override. Clearing the started mark makes a renewed override skip its
// first update again.
GUEST_FUNCTION_EU(0x00141E70, 0x40, func_00141E70) {
    u32 n = arg<0>(ctx);
    f32 t = arg_f<0>(ctx), speed = arg_f<1>(ctx);
    if (t != 0.0f) {
        ClockNode::override_time.set(ctx, n, t);
        ClockNode::override_speed.set(ctx, n, speed);
    } else {
        ClockNode::override_speed.set(ctx, n, 0.0f);
        ClockNode::override_time.set(ctx, n, 0.0f);
    }
    ClockNode::override_started.set(ctx, n, 0);
}

GUEST_FUNCTION_EU(0x00142190, 0x30, func_00142190) { clock_tree_reset(ctx, arg<0>(ctx)); }

// The list owner and the stored parent are separate arguments; the set-up of the static nodes
// passes the root for both.
GUEST_FUNCTION_EU(0x001421C0, 0x60, func_001421C0) {
    u32 owner = arg<0>(ctx);
    u32 parent = arg<1>(ctx);
    u32 child = arg<2>(ctx);
    clock_tree_append(ctx, owner, child);
    ClockNode::parent.set(ctx, child, parent);
}

GUEST_FUNCTION_EU(0x001424E0, 0x100, func_001424E0) {
    u32 p = arg<0>(ctx);
    u32 k = arg<1>(ctx);
    clock_tree_append(ctx, p, k);
    ClockNode::parent.set(ctx, k, p);
    clock_tree_reset(ctx, k);
    // Runs last because it reads the parent link and takes the node's factor as the reset leaves
    // it.
    clock_tree_inherit(ctx, k);
}

GUEST_FUNCTION_EU(0x001425E0, 0x70, func_001425E0) { clock_tree_detach(ctx, arg<0>(ctx), arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001423D0, 0x70, func_001423D0) { clock_tree_detach(ctx, arg<0>(ctx), arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x001423C0, 0x10, func_001423C0) {
    u32 n = arg<0>(ctx);
    ClockNode::parent.set(ctx, n, 0);
    ClockNode::next.set(ctx, n, 0);
    ClockNode::child.set(ctx, n, 0);
}

// Remove: the node's children go to its parent, appended in their order.
GUEST_FUNCTION_EU(0x001422D0, 0xF0, func_001422D0) {
    u32 n = arg<0>(ctx);
    // Saved first, since the detach clears the parent link that the children are about to receive.
    u32 p = ClockNode::parent.get(ctx, n);
    call(ctx, func_001423D0, self, n, n);
    for (u32 x = ClockNode::child.get(ctx, n); x != 0;) {
        poll(ctx);
        u32 next = ClockNode::next.get(ctx, x);
        ClockNode::parent.set(ctx, x, p);
        // Without a new parent the children become separate roots. Otherwise their chain stays
        // whole and is hung on in one piece: A, n, B with n holding X, Y becomes A, B, X, Y.
        if (p == 0) ClockNode::next.set(ctx, x, 0);
        x = next;
    }
    if (p != 0) {
        if (ClockNode::child.get(ctx, p) == 0) {
            ClockNode::child.set(ctx, p, ClockNode::child.get(ctx, n));
        } else {
            ClockNode::next.set(ctx, clock_tree_last_child(ctx, p), ClockNode::child.get(ctx, n));
        }
    }
    ClockNode::next.set(ctx, n, 0);
    ClockNode::child.set(ctx, n, 0);
    call(ctx, func_001423C0, self, n);
}

// Sets the links without reading them, so it can run on raw memory.
GUEST_FUNCTION_EU(0x00142440, 0x50, func_00142440) {
    u32 n = arg<0>(ctx);
    ClockNode::vtable.set(ctx, n, ClockNode::vt_link);
    ClockNode::parent.set(ctx, n, 0);
    ClockNode::next.set(ctx, n, 0);
    ClockNode::child.set(ctx, n, 0);
    ClockNode::vtable.set(ctx, n, ClockNode::vt_node);
    clock_tree_reset(ctx, n);
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x00142250, 0x80, func_00142250) {
    u32 n = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (n == 0) {
        ret(ctx, 0);
        return;
    }
    ClockNode::vtable.set(ctx, n, ClockNode::vt_node);
    // The table is set to vt_node first, so this call goes through the node's own table even when
    // the object carried another.
    vcall(ctx, n, 12, 20, self, flag);
    ClockNode::vtable.set(ctx, n, ClockNode::vt_link);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, n);
    ret(ctx, n);
}

// The vt_link counterpart of func_00142250: no virtual call, and a null node is returned
// unchanged.
GUEST_FUNCTION_EU(0x00142490, 0x50, func_00142490) {
    u32 n = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (n != 0) {
        ClockNode::vtable.set(ctx, n, ClockNode::vt_link);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, n);
    }
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x00142070, 0x120, func_00142070) {
    const u32 r = clock_tree_root;
    const u32 nodes[3] = {r, r + ClockNode::size, r + 2 * ClockNode::size};
    // All three nodes are cleared before any is linked, because the append follows the root's
    // child and next links.
    for (u32 n : nodes) {  // no poll: three nodes
        ClockNode::parent.set(ctx, n, 0);
        ClockNode::next.set(ctx, n, 0);
        ClockNode::child.set(ctx, n, 0);
        clock_tree_reset(ctx, n);
    }
    for (u32 i = 1; i < 3; ++i) {  // no poll: two nodes
        u32 k = nodes[i];
        // The link comes before func_00141AD0, which needs the parent. The root ends with the
        // first node as its child and the second as that node's sibling.
        call(ctx, func_001421C0, self, r, r, k);
        call(ctx, func_00142190, self, k);
        call(ctx, func_00141AD0, self, k);
    }
}

GUEST_FUNCTION_EU(0x00142220, 0x30, func_00142220) {
    // The size and the count of 3 must match the row of nodes that func_00142070 sets up from the
    // same address.
    call(ctx, func_00102360, self, clock_tree_root, 0x00142250u, ClockNode::size, 3u);
}

}  // namespace guest
