// The FlowTask: the 72-byte task that carries the game's top-level flow. Its construction,
// preparation and destruction; the Japanese release prepares and releases one more object.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Moves state from the constructor's 0 to 1 and gives rotation its first value here, as the
// constructor leaves it unset; child is not touched.
void flow_task_prepare(GuestContext* ctx, u32 t) {
    FlowTask::state.set(ctx, t, 1);
    Task::step.set(ctx, t, 0);
    FlowTask::rotation.set(ctx, t, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x0013DA70, 0x60, func_0013DA70) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    // Stored after the base constructor, so that this class's three tables are the ones that
    // remain.
    Task::vtable.set(ctx, t, FlowTask::vt_main);
    Task::vt_items.set(ctx, t, FlowTask::vt_items);
    Task::vt_links.set(ctx, t, FlowTask::vt_links);
    FlowTask::state.set(ctx, t, 0);
    FlowTask::child.set(ctx, t, 0);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x0013DA50, 0x20, func_0013DA50) { flow_task_prepare(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_JP(0x0013DC20, 0x20, func_0013DA50) {
    flow_task_prepare(ctx, arg<0>(ctx));
    call(ctx, func_002C68D0, self);
}

GUEST_FUNCTION_EU(0x0013DA40, 0x10, func_0013DA40) {}
// Counterpart of the object creation that ends the Japanese func_0013DA50.
GUEST_FUNCTION_JP(0x0013DC00, 0x10, func_0013DA40) { call(ctx, func_002C6890, self); }

// A null task skips everything and is returned as it came.
GUEST_FUNCTION_EU(0x00138EF0, 0x80, func_00138EF0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        Task::vtable.set(ctx, t, FlowTask::vt_main);
        Task::vt_items.set(ctx, t, FlowTask::vt_items);
        Task::vt_links.set(ctx, t, FlowTask::vt_links);
        call(ctx, func_0013DA40, self, t);
        call(ctx, func_00139F30, self, t, 0u);
        // Comes last, as the calls above still use the block. Only the low 16 bits of flags count,
        // as signed: 1 frees, 0 and 0xFFFF do not.
        if (frees(flags)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

}  // namespace guest
