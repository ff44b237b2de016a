// Engine messages and the thread queues: a thread's +4 heads a chain of messages ordered by
// level, highest first, equal levels in posting order. A post wakes the thread when its message
// became first and reaches the thread's threshold.
#include "guest/engine/engine.h"

namespace guest {

GUEST_FUNCTION_EU(0x002A9870, 0x80, func_002A9870) {
    u32 thread = arg<0>(ctx);
    u32 m = arg<1>(ctx);
    engine_lock(ctx, self);
    u32 level = EngineMessage::level.get(ctx, m);
    u32 cur = thread;
    u32 next = ChainNode::next.get(ctx, cur);
    while (next != 0 && EngineMessage::level.get(ctx, next) >= level) {  // no poll: inside the engine lock
        cur = next;
        next = ChainNode::next.get(ctx, cur);
    }
    call(ctx, func_002AB740, self, cur, m);
    engine_unlock(ctx, self);
}

GUEST_FUNCTION_EU(0x002A9900, 0x50, func_002A9900) {
    u32 thread = arg<0>(ctx);
    engine_lock(ctx, self);
    u32 m = ChainNode::next.get(ctx, thread);
    call(ctx, func_002AB890, self, thread, m);
    engine_unlock(ctx, self);
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002AA9E0, 0x90, func_002AA9E0) {
    u32 thread = arg<0>(ctx);
    u32 m = arg<1>(ctx);
    call(ctx, func_002A9870, self, thread, m);
    if (EngineThread::first_message.get(ctx, thread) == m &&
        EngineMessage::level.get(ctx, m) >= EngineThread::threshold.get(ctx, thread)) {
        u32 id = EngineThread::id.get(ctx, thread);
        if (ld<u8>(ctx, in_interrupt_flag) != 0) {
            call(ctx, func_00110510, self, id);
        } else {
            call(ctx, func_0010F590, self, id);
        }
    }
}

namespace {
// Cancel the counted wake-ups, then sleep once when nothing of the threshold's level is first.
void engine_messages_settle(GuestContext* ctx, u32 thread, u32 self) {
    call(ctx, func_0010F5B0, self, EngineThread::id.get(ctx, thread));
    u32 first = EngineThread::first_message.get(ctx, thread);
    if (first == 0 || EngineMessage::level.get(ctx, first) < EngineThread::threshold.get(ctx, thread))
        call(ctx, func_002A8170, self, thread + EngineThread::record);
}
}  // namespace

// Wait: a message of level 126 at the front is deleted unexecuted and the wait goes on.
GUEST_FUNCTION_EU(0x002AA8F0, 0xF0, func_002AA8F0) {
    u32 thread = arg<0>(ctx);
    EngineThread::threshold.set(ctx, thread, arg<1>(ctx));
    engine_messages_settle(ctx, thread, self);
    u32 m = call(ctx, func_002A9900, self, thread);
    while (EngineMessage::level.get(ctx, m) == 126) {
        poll(ctx);
        if (m != 0) vcall(ctx, m, 0, 8, self, 1u);
        engine_messages_settle(ctx, thread, self);
        m = call(ctx, func_002A9900, self, thread);
    }
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002A9C30, 0x70, func_002A9C30) {
    u32 m = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (m == 0) {
        ret(ctx, 0);
        return;
    }
    EngineMessage::vtable.set(ctx, m, EngineMessage::vt_message);
    call(ctx, func_002AB970, self, m, 0u);
    if (engine_frees(flag)) call(ctx, func_002A99F0, self, m, EngineMessage::size);
    ret(ctx, m);
}

namespace {
void engine_messages_execute(GuestContext* ctx, u32 self) {
    u32 target = EngineMessage::target.get(ctx, arg<0>(ctx));
    vcall(ctx, target, 0, 12, self);
    ret(ctx, 1);
}
void engine_messages_destroy(GuestContext* ctx, u32 vtable, u32 self) {
    u32 m = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (m != 0) {
        EngineMessage::vtable.set(ctx, m, vtable);
        call(ctx, func_002A9C30, self, m, 0u);
        if (engine_frees(flag)) call(ctx, func_002A99F0, self, m, EngineMessage::size);
    }
    ret(ctx, m);
}
}  // namespace

// The four InterruptMessage classes: execute runs the target's slot +12.
GUEST_FUNCTION_EU(0x002A9550, 0x30, func_002A9550) { engine_messages_execute(ctx, self); }
GUEST_FUNCTION_EU(0x002A9580, 0x30, func_002A9580) { engine_messages_execute(ctx, self); }
GUEST_FUNCTION_EU(0x002A95B0, 0x30, func_002A95B0) { engine_messages_execute(ctx, self); }
GUEST_FUNCTION_EU(0x002A95E0, 0x30, func_002A95E0) { engine_messages_execute(ctx, self); }
GUEST_FUNCTION_EU(0x002A9610, 0x70, func_002A9610) { engine_messages_destroy(ctx, 0x004DAC20, self); }
GUEST_FUNCTION_EU(0x002A9680, 0x70, func_002A9680) { engine_messages_destroy(ctx, 0x004DAC30, self); }
GUEST_FUNCTION_EU(0x002A96F0, 0x70, func_002A96F0) { engine_messages_destroy(ctx, 0x004DAC40, self); }
GUEST_FUNCTION_EU(0x002A9760, 0x70, func_002A9760) { engine_messages_destroy(ctx, 0x004DAC50, self); }
GUEST_FUNCTION_EU(0x002A98F0, 0x10, func_002A98F0) { ret(ctx, 1); }

}  // namespace guest
