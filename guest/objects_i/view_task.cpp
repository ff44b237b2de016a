// The view task: a task with its own node in the time tree, a clock in milliseconds that its
// screen reads and may pause (a paused view freezes the whole tree), and the name table of the
// command streams its screen parses. Also the reset of the global time state.
#include "guest/root_object/clock_tree.h"
#include "guest/objects_i/objects_i.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_0013AA20);  // the scheduler's top-level list
GUEST_DECLARE_EU(func_0013A4F0);  // start a task at the top level
GUEST_DECLARE(func_0013A470);  // add a child task

namespace {

constexpr u32 view_class_address = 0x004A8CC8;
constexpr f32 view_frame_ms = 16.666666f;  // 0x41855555: the milliseconds of one 60 Hz frame
constexpr f32 view_freeze_time = 300.0f;

void view_tables(GuestContext* ctx, u32 view) {
    st<u32>(ctx, view + 56, ViewTask::vt_main);
    st<u32>(ctx, view + 20, ViewTask::vt_items);
    st<u32>(ctx, view + 36, ViewTask::vt_links);
    ViewTask::node_vtable.set(ctx, view, ViewTask::vt_node);
}

// The time fields of a TimeNode (+16..+40) back to a running node at scale 1.
void view_node_times(GuestContext* ctx, u32 node) {
    st_f(ctx, node + 16, 0.0f);
    st_f(ctx, node + 20, 1.0f);
    st_f(ctx, node + 24, 0.0f);
    st_f(ctx, node + 28, 0.0f);
    st_f(ctx, node + 40, 0.0f);
    st_f(ctx, node + 36, 0.0f);
    st<u8>(ctx, node + 32, 0);
}

u32 view_block(GuestContext* ctx, GuestFunction alloc, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, alloc, ra, bytes);
    if (block == 0) fatal(ctx, "view task start: no %s of %u bytes", what, bytes);
    return block;
}

}  // namespace

GUEST_FUNCTION_EU(0x001CB020, 0x70, func_001CB020) {
    f32 start = arg_f<0>(ctx);
    view_node_times(ctx, clock_tree_root);
    view_node_times(ctx, default_draw_owner);
    ViewTask::clock.set(ctx, arg<0>(ctx), start);
}

GUEST_FUNCTION_EU(0x001CB090, 0x10, func_001CB090) { ret_f(ctx, ViewTask::clock.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x001CB0A0, 0x50, func_001CB0A0) {
    u32 view = arg<0>(ctx);
    if (ViewTask::paused.get(ctx, view) == 0) {
        st_f(ctx, clock_tree_root + 28, 0.0f);
        f32 clock = ViewTask::clock.get(ctx, view);
        ViewTask::clock.set(ctx, view, fadd(clock, fmul(ViewTask::node_delta.get(ctx, view), view_frame_ms)));
    } else {
        // Written on every refresh, so the tree stays frozen for as long as the view is paused.
        st_f(ctx, clock_tree_root + 28, view_freeze_time);
    }
}

GUEST_FUNCTION_EU(0x001CB0F0, 0x100, func_001CB0F0) {
    u32 view = arg<0>(ctx);
    view_node_times(ctx, view + ViewTask::node);
    vcall(ctx, default_draw_owner, 12, 12, self, view + ViewTask::node);
    ViewTask::clock.set(ctx, view, 0.0f);
    u32 parent = ViewTask::parent.get(ctx, view);
    if (parent == 0) call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), view);
    else call(ctx, func_0013A470, self, parent, view);
    // The game tests only the table for its vptr and clears its slots and fills in the pool
    // regardless, so neither block can be missing.
    u32 table = view_block(ctx, func_00100670, NameTable::size, "name table", self);
    NameTable::vtable.set(ctx, table, NameTable::vt);
    NameTable::pool.set(ctx, table, 0);
    ViewTask::names.set(ctx, view, table);
    for (u32 i = 0; i < NameTable::slot_count; ++i) {
        poll(ctx);
        st<u32>(ctx, table + NameTable::slots + 4 * i, 0);
    }
    u32 pool = view_block(ctx, func_00100530, NameTable::pool_size, "name pool", self);
    NameTable::pool.set(ctx, table, pool);
    NameTable::cursor.set(ctx, table, pool);
    NameTable::used.set(ctx, table, 0);
}

GUEST_FUNCTION_EU(0x001CB1F0, 0xF0, func_001CB1F0) {
    u32 view = arg<0>(ctx), flags = arg<1>(ctx);
    if (view == 0) return ret(ctx, 0);
    view_tables(ctx, view);
    u32 table = ViewTask::names.get(ctx, view);
    if (table != 0) {
        vcall(ctx, table, NameTable::vtable.offset, NameTable::slot_delete, self, 1u);
        ViewTask::names.set(ctx, view, 0);
    }
    ViewTask::node_vtable.set(ctx, view, ClockNode::vt_node);
    vcall(ctx, view + ViewTask::node, 12, 20, self);
    ViewTask::node_vtable.set(ctx, view, ClockNode::vt_link);
    call(ctx, func_00139F30, self, view, 0u);
    if (objects_i_frees(flags)) call(ctx, func_001004B0, self, view);
    ret(ctx, view);
}

GUEST_FUNCTION_EU(0x001CB380, 0xC0, func_001CB380) {
    u32 view = arg<0>(ctx), parent = arg<1>(ctx);
    call(ctx, func_0013A040, self, view, ViewTask::priority);
    ViewTask::node_vtable.set(ctx, view, ClockNode::vt_link);
    ViewTask::node_parent.set(ctx, view, 0);
    ViewTask::node_next.set(ctx, view, 0);
    ViewTask::node_child.set(ctx, view, 0);
    ViewTask::node_vtable.set(ctx, view, ClockNode::vt_node);
    view_node_times(ctx, view + ViewTask::node);
    view_tables(ctx, view);
    ViewTask::parent.set(ctx, view, parent);
    ViewTask::names.set(ctx, view, 0);
    ViewTask::fresh.set(ctx, view, 1);
    ViewTask::paused.set(ctx, view, 0);
    ret(ctx, view);
}

GUEST_FUNCTION_EU(0x001CB5F0, 0x10, func_001CB5F0) { ret(ctx, view_class_address); }

GUEST_FUNCTION_EU(0x001CB600, 0x10, func_001CB600) {}

// Entries through the secondary bases at +4, +24 and +60.
GUEST_FUNCTION_EU(0x001CB610, 0x10, func_001CB610) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_001CB1F0);
}
GUEST_FUNCTION_EU(0x001CB620, 0x10, func_001CB620) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_001CB1F0);
}
GUEST_FUNCTION_EU(0x001CB630, 0x10, func_001CB630) {
    set_reg(ctx, A0, arg<0>(ctx) - 60);
    jump(ctx, func_001CB1F0);
}

}  // namespace guest
