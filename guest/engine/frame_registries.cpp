// The frame registries and the vertical-blank clock: registrations chained in descending level
// order whose clients are called once per engine frame, and frame_clock, the InterruptClient
// that counts vertical blanks and holds both registries.
#include "guest/engine/engine.h"

namespace guest {

namespace {
constexpr u32 vt_frame_client = 0x004DACC0;
constexpr u32 vt_owned_holder = 0x004DAD20;
// One table for each part at +0, +4, +8 and +12; func_002AA690 registers each part for a different
// interrupt cause.
constexpr u32 vt_interrupt_client[4] = {0x004DACD0, 0x004DACDC, 0x004DACE8, 0x004DACF4};

// The OwnedObjectHolder destruction: its object (the first registration) is deleted.
void frame_registries_drop_holder(GuestContext* ctx, u32 holder, u32 self) {
    // A holder keeps its object at +4, the same word the registry functions use as the head of
    // their chain, which is why a registry can be dropped with this.
    u32 owned = ld<u32>(ctx, holder + 4);
    ChainNode::vtable.set(ctx, holder, vt_owned_holder);
    if (owned != 0) vcall(ctx, owned, 0, 8, self, 1u);
    call(ctx, func_002AC1F0, self, holder, 0u);
}
}  // namespace

GUEST_DECLARE_EU(func_002A9030);
GUEST_DECLARE_EU(func_002A8D70);
GUEST_DECLARE_EU(func_002A8A80);
GUEST_DECLARE_EU(func_002A87C0);
GUEST_DECLARE_EU(func_002A8FB0);
GUEST_DECLARE_EU(func_002A8CF0);
GUEST_DECLARE_EU(func_002A8A00);
GUEST_DECLARE_EU(func_002A8740);
GUEST_DECLARE_EU(func_002AA5D0);
GUEST_DECLARE_EU(func_002AA5E0);
GUEST_DECLARE_EU(func_002AA5F0);

GUEST_FUNCTION_EU(0x002AA340, 0x90, func_002AA340) {
    u32 r = arg<0>(ctx);
    u32 client = arg<1>(ctx);
    engine_lock(ctx, self);
    u32 cur = ld<u32>(ctx, r + 4);
    if (cur != 0) {
        // The lock is taken a second time while already held, so the engine lock has to nest, and
        // each level needs its own unlock.
        engine_lock(ctx, self);
        while (cur != 0 && FrameRegistration::client.get(ctx, cur) != client) {  // no poll: inside the engine lock
            cur = FrameRegistration::next.get(ctx, cur);
        }
        engine_unlock(ctx, self);
    }
    engine_unlock(ctx, self);
    ret(ctx, cur);
}

GUEST_FUNCTION_EU(0x002AA3D0, 0xC0, func_002AA3D0) {
    u32 r = arg<0>(ctx);
    u32 g = arg<1>(ctx);
    engine_lock(ctx, self);
    s32 level = FrameRegistration::level.get(ctx, g);
    u32 prev = 0, cur = ld<u32>(ctx, r + 4);
    // The strict comparison stops at the first equal level, so among equals the newest comes
    // first: 128 into 200, 128, 64 gives 200, new 128, old 128, 64.
    while (cur != 0 && level < FrameRegistration::level.get(ctx, cur)) {  // no poll: inside the engine lock
        prev = cur;
        cur = FrameRegistration::next.get(ctx, cur);
    }
    if (prev == 0) {
        if (cur != 0) call(ctx, func_002AB740, self, g, cur);
        st<u32>(ctx, r + 4, g);
    } else {
        call(ctx, func_002AB740, self, prev, g);
    }
    engine_unlock(ctx, self);
}

// Run: every client's callback, outside the lock; a finished client's registration is unlinked
// and deleted in the same pass.
GUEST_FUNCTION_EU(0x002AA270, 0xD0, func_002AA270) {
    u32 r = arg<0>(ctx);
    engine_lock(ctx, self);
    u32 cur = ld<u32>(ctx, r + 4);
    while (cur != 0) {  // no poll: the engine lock is held at the back edge
        engine_unlock(ctx, self);
        u32 k = FrameRegistration::client.get(ctx, cur);
        // The client runs without the lock, so it can take time or use the registry itself. Only
        // the low byte of the answer counts: 256 would mean not finished.
        u8 finished = (u8)vcall(ctx, k, 0, 12, self);
        engine_lock(ctx, self);
        // Read after the callback, so a registration inserted right behind cur is still reached in
        // this pass, and before the deletion below, after which cur can no longer be read.
        u32 next = FrameRegistration::next.get(ctx, cur);
        if (finished != 0) {
            // The unlinking answers the head to store, which changes when cur was the first of the
            // chain.
            st<u32>(ctx, r + 4, call(ctx, func_002AB890, self, ld<u32>(ctx, r + 4), cur));
            vcall(ctx, cur, 0, 8, self, 1u);
        }
        cur = next;
    }
    engine_unlock(ctx, self);
}

GUEST_FUNCTION_EU(0x002AA490, 0xA0, func_002AA490) {
    u32 g = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (g == 0) {
        ret(ctx, 0);
        return;
    }
    u8 owns = FrameRegistration::owns_client.get(ctx, g);
    ChainNode::vtable.set(ctx, g, FrameRegistration::vt_registration);
    if (owns != 0) {
        // An inverted pair: the destructor is entered with the engine lock held, as in
        // func_002AA270, and gives it up so that the client's destructor runs unlocked; the lock
        // is then taken back for the caller.
        engine_unlock(ctx, self);
        u32 client = FrameRegistration::client.get(ctx, g);
        if (client != 0) vcall(ctx, client, 0, 8, self, 1u);
        engine_lock(ctx, self);
    }
    call(ctx, func_002AB970, self, g, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, g);
    ret(ctx, g);
}

GUEST_FUNCTION_EU(0x002AA590, 0x40, func_002AA590) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002AC240, self, o);
    ChainNode::vtable.set(ctx, o, vt_frame_client);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002AA530, 0x60, func_002AA530) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        ChainNode::vtable.set(ctx, o, vt_frame_client);
        call(ctx, func_002AC1F0, self, o, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002AA830, 0x90, func_002AA830) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        frame_registries_drop_holder(ctx, o, self);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// The InterruptClient's callbacks: the vertical blank start counts, the others do nothing.
GUEST_FUNCTION_EU(0x002AA600, 0x20, func_002AA600) {
    u32 o = arg<0>(ctx);
    st<u64>(ctx, o + 16, ld<u64>(ctx, o + 16) + 1);
    // Zero keeps the callback registered: interrupt_dispatch removes one that answers non-zero,
    // and the count would stop.
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x002AA5D0, 0x10, func_002AA5D0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002AA5E0, 0x10, func_002AA5E0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002AA5F0, 0x10, func_002AA5F0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002AA8C0, 0x10, func_002AA8C0) {
    // The dispatcher's list holds a pointer to the part, so each of these thunks moves back to the
    // start of the client: +4 is the vertical blank end, +8 GS and +12 SBUS.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002AA5F0);
}
GUEST_FUNCTION_EU(0x002AA8D0, 0x10, func_002AA8D0) {
    set_reg(ctx, A0, arg<0>(ctx) - 8);
    jump(ctx, func_002AA5E0);
}
GUEST_FUNCTION_EU(0x002AA8E0, 0x10, func_002AA8E0) {
    set_reg(ctx, A0, arg<0>(ctx) - 12);
    jump(ctx, func_002AA5D0);
}

namespace {
// Null has to stay null: 0 + 4 would pass for a callback pointer.
u32 frame_registries_part(u32 client, u32 offset) { return client != 0 ? client + offset : 0; }
}  // namespace

GUEST_FUNCTION_EU(0x002AA690, 0x80, func_002AA690) {
    u32 c = arg<0>(ctx);
    // Position 0 puts each part at the front of its list; a negative one would append. The
    // dispatcher must exist already, as the lists are read through its pointer.
    call(ctx, func_002A9030, self, ld<u32>(ctx, interrupt_dispatcher_ptr), c, 0);
    call(ctx, func_002A8D70, self, ld<u32>(ctx, interrupt_dispatcher_ptr), frame_registries_part(c, 4), 0);
    call(ctx, func_002A8A80, self, ld<u32>(ctx, interrupt_dispatcher_ptr), frame_registries_part(c, 8), 0);
    call(ctx, func_002A87C0, self, ld<u32>(ctx, interrupt_dispatcher_ptr), frame_registries_part(c, 12), 0);
}

GUEST_FUNCTION_EU(0x002AA620, 0x70, func_002AA620) {
    u32 c = arg<0>(ctx);
    // Removal goes by pointer, so the four offsets have to match those of func_002AA690. The lists
    // hold plain addresses, so this belongs before the client's memory is released.
    call(ctx, func_002A8FB0, self, ld<u32>(ctx, interrupt_dispatcher_ptr), c);
    call(ctx, func_002A8CF0, self, ld<u32>(ctx, interrupt_dispatcher_ptr), frame_registries_part(c, 4));
    call(ctx, func_002A8A00, self, ld<u32>(ctx, interrupt_dispatcher_ptr), frame_registries_part(c, 8));
    call(ctx, func_002A8740, self, ld<u32>(ctx, interrupt_dispatcher_ptr), frame_registries_part(c, 12));
}

GUEST_FUNCTION_EU(0x002AA710, 0x120, func_002AA710) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, o + 4 * i, vt_interrupt_client[i]);  // no poll: four words
    // Reverse order, +32 before +24. Both holders lie inside o, so only what they own is deleted
    // here and o itself is released once below.
    frame_registries_drop_holder(ctx, o + 32, self);
    frame_registries_drop_holder(ctx, o + 24, self);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

// ---- Delayed posts and call messages --------------------------------------------------------------
namespace {
constexpr u32 vt_call_message = 0x004DAD90;
constexpr u32 vt_delayed_post = 0x004DAD80;
}  // namespace

GUEST_FUNCTION_EU(0x002AB670, 0x60, func_002AB670) {
    u32 o = arg<0>(ctx);
    u32 target = arg<1>(ctx);
    u32 argument = arg<2>(ctx);
    call(ctx, func_002AC240, self, o);
    EngineMessage::level.set(ctx, o, 32);
    EngineMessage::target.set(ctx, o, target);
    EngineMessage::argument.set(ctx, o, argument);
    EngineMessage::vtable.set(ctx, o, vt_call_message);
    EngineMessage::next.set(ctx, o, 0);
    ret(ctx, o);
}

// Execute: a chain of CallMessages ends in one call of the last target's slot +12.
GUEST_FUNCTION_EU(0x002AB650, 0x20, func_002AB650) {
    u32 m = arg<0>(ctx);
    while (true) {
        poll(ctx);
        u32 target = EngineMessage::target.get(ctx, m);
        u32 slot = ld<u32>(ctx, ld<u32>(ctx, target) + 12);
        set_reg(ctx, A1, EngineMessage::argument.get(ctx, m));
        set_reg(ctx, A0, target);
        // A slot equal to self means the target is itself a call message, and the loop follows it
        // without a nested call. For A to B to X it ends in X's slot with B's argument; A's
        // argument is overwritten on the way.
        if (slot != self) {
            jump_ptr(ctx, slot);
            return;
        }
        m = target;
    }
}

GUEST_FUNCTION_EU(0x002AB6D0, 0x70, func_002AB6D0) {
    u32 m = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (m != 0) {
        EngineMessage::vtable.set(ctx, m, vt_call_message);
        call(ctx, func_002A9C30, self, m, 0u);
        if (engine_frees(flag)) call(ctx, func_002A99F0, self, m, EngineMessage::size);
    }
    ret(ctx, m);
}

// A DelayedPost registers itself in the application registry at level 128, unless it is there
// already; without 20 bytes for the registration it is not registered.
GUEST_FUNCTION_EU(0x002AB580, 0xD0, func_002AB580) {
    u32 o = arg<0>(ctx);
    u32 message = arg<1>(ctx);
    s32 count = arg<2, s32>(ctx);
    call(ctx, func_002AA590, self, o);
    ChainNode::vtable.set(ctx, o, vt_delayed_post);
    st<u32>(ctx, o + 4, message);
    st<s32>(ctx, o + 8, count);
    // The constructor itself puts o in the registry, so building one is enough to start the
    // countdown. The lookup keeps one client from being called twice per frame.
    if (call(ctx, func_002AA340, self, application_registry, o) == 0) {
        u32 g = call(ctx, func_00100670, self, 20u);
        if (g != 0) {
            frame_registration_init(ctx, g, o, 128, 1, self);
            call(ctx, func_002AA3D0, self, application_registry, g);
        } else {
            log_line("engine", "delayed post %08X: no memory for its registration", o);
        }
    }
    ret(ctx, o);
}

// The frame step: counts down, then posts the message to the engine thread serving its target.
// A post without a message (its pool slot was not had) only finishes.
GUEST_FUNCTION_EU(0x002AB4C0, 0x60, func_002AB4C0) {
    u32 o = arg<0>(ctx);
    // Counts before testing: with 3, the first two frames leave 2 and 1 and answer 0, and the
    // third reaches 0 and posts. A start of 1, 0 or less posts on the first frame.
    s32 count = ld<s32>(ctx, o + 8) - 1;
    st<s32>(ctx, o + 8, count);
    if (count > 0) {
        ret(ctx, 0);
        return;
    }
    u32 message = ld<u32>(ctx, o + 4);
    if (message != 0) {
        u32 target = EngineMessage::target.get(ctx, message);
        set_reg(ctx, A0, target);
        // Slot +8 of the target answers the thread that serves it; from the post on, the message
        // is that thread's.
        u32 thread = vcall(ctx, target, 0, 8, self);
        call(ctx, func_002AA9E0, self, thread, message);
    }
    // 1 means finished: func_002AA270 then unlinks and deletes the registration, so the message is
    // posted only once.
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002AB520, 0x60, func_002AB520) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        ChainNode::vtable.set(ctx, o, vt_delayed_post);
        call(ctx, func_002AA530, self, o, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

}  // namespace guest
