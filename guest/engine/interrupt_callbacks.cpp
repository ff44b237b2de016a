// The interrupt callback lists of the InterruptDispatcher, one per INTC cause. The engine's
// kernel handler of a cause only posts an InterruptMessage to the dispatcher; the dispatcher's
// thread then calls every registered callback, removing those that answer non-zero.
#include "guest/engine/engine.h"

namespace guest {

namespace {
struct InterruptFamily {
    u32 cause;
    u32 handler_id;  // offsets in the InterruptDispatcher
    u32 list;
    u32 handler;     // the kernel handler's guest address
    u32 message_vtable;
    u32 target;
};
constexpr InterruptFamily k_interrupt_sbus = {1, 256, 260, 0x002A8950, 0x004DAC20, 156};
constexpr InterruptFamily k_interrupt_gs = {0, 224, 228, 0x002A8C40, 0x004DAC30, 152};
constexpr InterruptFamily k_interrupt_vblank_end = {3, 192, 196, 0x002A8F00, 0x004DAC40, 148};
constexpr InterruptFamily k_interrupt_vblank_start = {2, 160, 164, 0x002A91C0, 0x004DAC50, 144};

u32 interrupt_list(GuestContext* ctx, u32 d, const InterruptFamily& f) { return ld<u32>(ctx, d + f.list); }

void interrupt_add(GuestContext* ctx, const InterruptFamily& f, bool gs, u32 self) {
    u32 d = arg<0>(ctx);
    u32 cb = arg<1>(ctx);
    s32 pos = arg<2, s32>(ctx);
    engine_lock(ctx, self);
    u32 list = interrupt_list(ctx, d, f);
    if (PointerArray::count.get(ctx, list) == 0) {
        u32 id = call(ctx, func_0010F340, self, f.cause, f.handler, -1);
        st<u32>(ctx, d + f.handler_id, id);
        call(ctx, func_001101A8, self, f.cause);
        if (gs) {
            u32 mask = call(ctx, func_00105C90, self);
            call(ctx, func_00105BC8, self, mask & ~0x300u);
        }
    }
    if (pos < 0) pos = PointerArray::count.get(ctx, list);
    call(ctx, func_002AB090, self, list, cb, pos);
    engine_unlock(ctx, self);
}

// Removal under the lock held by the caller. The handler goes with the last callback; with the
// list already empty nothing more happens, so an absent callback does not remove it again.
void interrupt_remove_locked(GuestContext* ctx, u32 d, u32 cb, const InterruptFamily& f, u32 self) {
    u32 list = interrupt_list(ctx, d, f);
    if (PointerArray::count.get(ctx, list) == 0) return;
    call(ctx, func_002AAEF0, self, list, cb);
    if (PointerArray::count.get(ctx, list) == 0) {
        u32 r = call(ctx, func_0010F360, self, f.cause, ld<u32>(ctx, d + f.handler_id));
        if (r == 0) call(ctx, func_00110140, self, f.cause);
    }
}

void interrupt_remove(GuestContext* ctx, const InterruptFamily& f, u32 self) {
    u32 d = arg<0>(ctx);
    u32 cb = arg<1>(ctx);
    engine_lock(ctx, self);
    interrupt_remove_locked(ctx, d, cb, f, self);
    engine_unlock(ctx, self);
}

void interrupt_dispatch(GuestContext* ctx, const InterruptFamily& f, u32 self) {
    u32 d = arg<0>(ctx);
    u32 list = interrupt_list(ctx, d, f);
    for (s32 i = 0; i < PointerArray::count.get(ctx, list); ++i) {
        poll(ctx);
        u32 cb = call(ctx, func_002AAE30, self, list, i);
        if (vcall(ctx, cb, 0, 8, self) != 0) {
            engine_lock(ctx, self);
            interrupt_remove_locked(ctx, d, cb, f, self);
            engine_unlock(ctx, self);
            --i;
        }
    }
}

// Interrupt context: post an InterruptMessage of level 32. Without a pool slot the interrupt
// has no message: the callbacks miss that one interrupt.
void interrupt_handler(GuestContext* ctx, const InterruptFamily& f, bool gs, u32 self) {
    call(ctx, func_002A86A0, self, engine_lock_count);
    u32 m = call(ctx, func_002A9A30, self, EngineMessage::size);
    u32 d = ld<u32>(ctx, interrupt_dispatcher_ptr);
    if (m != 0) {
        engine_message_init(ctx, m, f.message_vtable, d != 0 ? d + f.target : 0, 32, 0, self);
        call(ctx, func_002AA9E0, self, d, m);
    }
    if (gs) st<u64>(ctx, 0x12001000, 3);  // acknowledge SIGNAL and FINISH
    call(ctx, func_002A8690, self, engine_lock_count);
    ret(ctx, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A87C0, 0xA0, func_002A87C0) { interrupt_add(ctx, k_interrupt_sbus, false, self); }
GUEST_FUNCTION_EU(0x002A8740, 0x80, func_002A8740) { interrupt_remove(ctx, k_interrupt_sbus, self); }
GUEST_FUNCTION_EU(0x002A8860, 0xF0, func_002A8860) { interrupt_dispatch(ctx, k_interrupt_sbus, self); }
GUEST_FUNCTION_EU(0x002A8950, 0xB0, func_002A8950) { interrupt_handler(ctx, k_interrupt_sbus, false, self); }

GUEST_FUNCTION_EU(0x002A8A80, 0xD0, func_002A8A80) { interrupt_add(ctx, k_interrupt_gs, true, self); }
GUEST_FUNCTION_EU(0x002A8A00, 0x80, func_002A8A00) { interrupt_remove(ctx, k_interrupt_gs, self); }
GUEST_FUNCTION_EU(0x002A8B50, 0xF0, func_002A8B50) { interrupt_dispatch(ctx, k_interrupt_gs, self); }
GUEST_FUNCTION_EU(0x002A8C40, 0xB0, func_002A8C40) { interrupt_handler(ctx, k_interrupt_gs, true, self); }

GUEST_FUNCTION_EU(0x002A8D70, 0xA0, func_002A8D70) { interrupt_add(ctx, k_interrupt_vblank_end, false, self); }
GUEST_FUNCTION_EU(0x002A8CF0, 0x80, func_002A8CF0) { interrupt_remove(ctx, k_interrupt_vblank_end, self); }
GUEST_FUNCTION_EU(0x002A8E10, 0xF0, func_002A8E10) { interrupt_dispatch(ctx, k_interrupt_vblank_end, self); }
GUEST_FUNCTION_EU(0x002A8F00, 0xB0, func_002A8F00) { interrupt_handler(ctx, k_interrupt_vblank_end, false, self); }

GUEST_FUNCTION_EU(0x002A9030, 0xA0, func_002A9030) { interrupt_add(ctx, k_interrupt_vblank_start, false, self); }
GUEST_FUNCTION_EU(0x002A8FB0, 0x80, func_002A8FB0) { interrupt_remove(ctx, k_interrupt_vblank_start, self); }
GUEST_FUNCTION_EU(0x002A90D0, 0xF0, func_002A90D0) { interrupt_dispatch(ctx, k_interrupt_vblank_start, self); }
GUEST_FUNCTION_EU(0x002A91C0, 0xB0, func_002A91C0) { interrupt_handler(ctx, k_interrupt_vblank_start, false, self); }

// The thread getter of the dispatcher's interface parts: the dispatcher runs their work.
GUEST_FUNCTION_EU(0x002A9270, 0x10, func_002A9270) { ret(ctx, arg<0>(ctx)); }

}  // namespace guest
