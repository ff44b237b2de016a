// Thread records and engine threads: an EngineThread couples one EE thread (its ThreadRecord at
// +32) with a message queue, a level (EE priority 127 - level) and a list of child threads. The
// InterruptDispatcher is the engine thread that runs the interrupt callback lists.
#include "guest/engine/engine.h"

namespace guest {

namespace {
constexpr u32 vt_engine_thread_base = 0x004DAC60;
constexpr u32 vt_engine_thread[3] = {0x004DAD30, 0x004DAD40, 0x004DAD50};  // at +0, +84, +88
constexpr u32 vt_dispatcher[7] = {0x004DAB90, 0x004DABA0, 0x004DABB0, 0x004DABC8, 0x004DABD8, 0x004DABE8, 0x004DABF8};
// Pairs index by index with vt_dispatcher. The first three offsets are those an EngineThread
// already has, so the dispatcher's tables replace the inherited ones; +144 to +156 are the parts
// that interrupt messages take as their target.
constexpr u32 k_dispatcher_vtable_at[7] = {0, 84, 88, 144, 148, 152, 156};
// The word at each holder points at the array directly behind it, at holder + 4. With the handler
// id in front, a cause takes 32 bytes: blocks at 160, 192, 224 and 256, ending at 288.
constexpr u32 k_dispatcher_lists[4][2] = {{164, 8}, {196, 8}, {228, 4}, {260, 4}};  // holder, capacity

// Inserting at the index equal to the count puts the value last. Reading the count and inserting
// are two steps, so the caller holds the engine lock across both.
void engine_threads_append(GuestContext* ctx, u32 array, u32 value, u32 self) {
    call(ctx, func_002AB090, self, array, value, PointerArray::count.get(ctx, array));
}
}  // namespace

GUEST_DECLARE_EU(func_002A9400);
GUEST_DECLARE_EU(func_002A9280);
GUEST_DECLARE_EU(func_002AAAF0);

// ---- ThreadRecord ---------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A80E0, 0x90, func_002A80E0) {
    u32 r = arg<0>(ctx);
    s32 priority = arg<1, s32>(ctx);
    s32 size = arg<2, s32>(ctx) + 15;
    // Rounds the stack size up to a multiple of 16: 100 becomes 115 and then 7 * 16 = 112, while
    // 4096 becomes 4111 and then 256 * 16 = 4096.
    size = div32(size, 16) * 16;
    ThreadRecord::vtable.set(ctx, r, ThreadRecord::vt_record);
    ThreadRecord::stack.set(ctx, r, call(ctx, func_00100530, self, size));
    ThreadRecord::stack_size.set(ctx, r, (u32)size);
    ThreadRecord::priority.set(ctx, r, (u32)priority);
    // Every record gets this same entry. It looks up the real body in the vtable only when the
    // thread runs, so a derived class can store its own vtable after this constructor.
    ThreadRecord::entry.set(ctx, r, 0x002A8190);
    ThreadRecord::gp.set(ctx, r, reg(ctx, GP));
    // Comes last because the record itself is handed over as the description of the thread: stack,
    // size, priority, entry and gp have to be in place by then.
    ThreadRecord::id.set(ctx, r, call(ctx, func_0010F460, self, r));
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002A8180, 0x10, func_002A8180) {
    u32 r = arg<0>(ctx);
    ret(ctx, call(ctx, func_0010F480, self, ThreadRecord::id.get(ctx, r), r));
}

GUEST_FUNCTION_EU(0x002A8170, 0x10, func_002A8170) { jump(ctx, func_0010F580); }

GUEST_FUNCTION_EU(0x002A8070, 0x70, func_002A8070) {
    u32 r = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (r != 0) {
        ThreadRecord::vtable.set(ctx, r, ThreadRecord::vt_record);
        u32 stack = ThreadRecord::stack.get(ctx, r);
        if (stack != 0) call(ctx, func_00100430, self, stack);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}

// The entry of every engine thread: the body is slot +8 of the record's vtable. At +0x10 the
// DisplayRequest destructor.
GUEST_FUNCTION_EU(0x002A8190, 0x80, func_002A8190) {
    u32 r = arg<0>(ctx);
    // Two routines share this body and the entry address tells them apart: 0x002A81A0 is self +
    // 0x10 and destroys a message, whose memory goes back by size through func_002A99F0 and not
    // through func_001004B0.
    if (entry == self + 0x10) {
        u32 flag = arg<1>(ctx);
        if (r != 0) {
            EngineMessage::vtable.set(ctx, r, 0x004DAB70);
            call(ctx, func_002A9C30, self, r, 0u);
            if (engine_frees(flag)) call(ctx, func_002A99F0, self, r, EngineMessage::size);
        }
        ret(ctx, r);
        return;
    }
    jump_ptr(ctx, ld<u32>(ctx, ThreadRecord::vtable.get(ctx, r) + 8));
}
GUEST_ENTRY_EU(0x002A81A0, func_002A8190);

// ---- EngineThread ---------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002AAC90, 0xC0, func_002AAC90) {
    u32 t = arg<0>(ctx);
    u32 owner = arg<1>(ctx);
    u32 level = arg<2>(ctx) & 0xFFFF;
    u32 stack = arg<3>(ctx);
    call(ctx, func_002A99B0, self, t);
    // The EE runs the lower priority number first, so a higher level is more urgent: the
    // dispatcher's level 80 gives 47. A level above 127 would make the number negative.
    call(ctx, func_002A80E0, self, t + EngineThread::record, 127 - level, stack);
    EngineThread::vtable.set(ctx, t, vt_engine_thread[0]);
    EngineThread::vtable_record.set(ctx, t, vt_engine_thread[1]);
    EngineThread::vtable_children.set(ctx, t, vt_engine_thread[2]);
    EngineThread::children.set(ctx, t, t + EngineThread::child_array);
    EngineThread::children_read.set(ctx, t, t + EngineThread::child_array);
    call(ctx, func_002AB2A0, self, t + EngineThread::child_array, 1, 0);
    st<u32>(ctx, t + 96, 0);
    EngineThread::level.set(ctx, t, level);
    EngineThread::owner.set(ctx, t, owner);
    EngineThread::threshold.set(ctx, t, 16);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002AABF0, 0xA0, func_002AABF0) {
    u32 t = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    EngineThread::vtable.set(ctx, t, vt_engine_thread[0]);
    EngineThread::vtable_record.set(ctx, t, vt_engine_thread[1]);
    EngineThread::vtable_children.set(ctx, t, vt_engine_thread[2]);
    // The parts go in the reverse order of construction: child array, record, base. Each gets flag
    // 0 because it lies inside t, whose own memory is released once, at the end.
    call(ctx, func_002AB240, self, t + EngineThread::child_array, 0u);
    call(ctx, func_002A8070, self, t + EngineThread::record, 0u);
    call(ctx, func_002A9950, self, t, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002A99B0, 0x40, func_002A99B0) {
    u32 t = arg<0>(ctx);
    call(ctx, func_002AC240, self, t);
    ChainNode::next.set(ctx, t, 0);
    ChainNode::vtable.set(ctx, t, vt_engine_thread_base);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002A9950, 0x60, func_002A9950) {
    u32 t = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (t != 0) {
        ChainNode::vtable.set(ctx, t, vt_engine_thread_base);
        call(ctx, func_002A9C30, self, t, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002AAA70, 0x80, func_002AAA70) {
    u32 parent = arg<0>(ctx);
    u32 t = arg<1>(ctx);
    engine_lock(ctx, self);
    // Both lists are filled before the thread starts, so func_002AAB80 called from the new thread
    // already finds it. The start is outside the lock, since the new thread may preempt the caller
    // at once.
    engine_threads_append(ctx, EngineThread::children.get(ctx, parent), t, self);
    engine_threads_append(ctx, ld<u32>(ctx, engine_thread_list), t, self);
    engine_unlock(ctx, self);
    // The record sits at +32, so a plain addition would turn a null thread into address 32; the
    // test keeps null as null.
    call(ctx, func_002A8180, self, t != 0 ? t + EngineThread::record : 0u);
}

// main hands its thread to the engine: the engine's thread starts and main sleeps.
GUEST_FUNCTION_EU(0x002AAB10, 0x70, func_002AAB10) {
    u32 t = arg<0>(ctx);
    engine_lock(ctx, self);
    engine_threads_append(ctx, ld<u32>(ctx, engine_thread_list), t, self);
    engine_unlock(ctx, self);
    call(ctx, func_002A8180, self, t != 0 ? t + EngineThread::record : 0u);
    call(ctx, func_0010F580, self);
}

// The engine thread running the caller, found by its EE thread id; negative indices count from
// the end, so an absent thread is looked for twice before the get answers 0.
GUEST_FUNCTION_EU(0x002AAB80, 0x70, func_002AAB80) {
    u32 id = call(ctx, func_0010F550, self);
    s32 n = PointerArray::count.get(ctx, ld<u32>(ctx, engine_thread_list));
    // The loop has no bound of its own and ends on the get's 0. With three threads the indices are
    // 2, 1, 0, then -1, -2, -3 for the same three again, and -4 ends it.
    for (s32 i = n - 1;; --i) {
        poll(ctx);
        u32 e = call(ctx, func_002AAE30, self, ld<u32>(ctx, PointerList::array_read.addr(engine_thread_list)), i);
        if (e == 0) {
            ret(ctx, 0);
            return;
        }
        if (EngineThread::id.get(ctx, e) == id) {
            ret(ctx, e);
            return;
        }
    }
}

GUEST_FUNCTION_EU(0x002AAB00, 0x10, func_002AAB00) {
    u32 o = arg<0>(ctx);
    jump_ptr(ctx, ld<u32>(ctx, ld<u32>(ctx, o) + 48));
}
GUEST_FUNCTION_EU(0x002AAAF0, 0x10, func_002AAAF0) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x002AADC0, 0x10, func_002AADC0) {
    // A caller that holds only the record part at +32 comes in here; moving back to the start of
    // the object lets the full destructor run, with the flag still in its register.
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    jump(ctx, func_002AABF0);
}
GUEST_FUNCTION_EU(0x002AADD0, 0x10, func_002AADD0) {
    set_reg(ctx, A0, arg<0>(ctx) - 88);
    jump(ctx, func_002AAAF0);
}

// ---- InterruptDispatcher ----------------------------------------------------------------------
// Created once, as a child of the engine's thread. Without 288 bytes for it the engine cannot run
// any interrupt callback: the program ends.
GUEST_FUNCTION_EU(0x002A94F0, 0x60, func_002A94F0) {
    u32 parent = arg<0>(ctx);
    if (ld<u32>(ctx, interrupt_dispatcher_ptr) != 0) return;
    u32 d = call(ctx, func_00100670, self, 288u);
    if (d == 0) fatal(ctx, "engine: the heap has no 288 bytes for the interrupt dispatcher");
    // Construct, publish, start: the kernel handlers and the callback registrations read
    // interrupt_dispatcher_ptr, so it is set only on a built object and before its thread runs.
    call(ctx, func_002A9400, self, d, parent);
    st<u32>(ctx, interrupt_dispatcher_ptr, d);
    call(ctx, func_002AAA70, self, parent, d);
}

GUEST_FUNCTION_EU(0x002A9400, 0xF0, func_002A9400) {
    u32 d = arg<0>(ctx);
    u32 owner = arg<1>(ctx);
    call(ctx, func_002AAC90, self, d, owner, 80u, 4096u);
    for (int i = 0; i < 7; ++i) st<u32>(ctx, d + k_dispatcher_vtable_at[i], vt_dispatcher[i]);  // no poll: seven words
    for (const auto& l : k_dispatcher_lists) {  // no poll: four lists
        st<u32>(ctx, d + l[0], d + l[0] + 4);
        call(ctx, func_002AB2A0, self, d + l[0] + 4, l[1], 0u);
    }
    ret(ctx, d);
}

// The run loop (never returns) and, at +0x60, the destructor.
GUEST_FUNCTION_EU(0x002A9280, 0x180, func_002A9280) {
    u32 d = arg<0>(ctx);
    if (entry == self + 0x60) {
        u32 flag = arg<1>(ctx);
        if (d == 0) {
            ret(ctx, 0);
            return;
        }
        for (int i = 0; i < 7; ++i) st<u32>(ctx, d + k_dispatcher_vtable_at[i], vt_dispatcher[i]);  // no poll: seven words
        for (int i = 3; i >= 0; --i) {  // no poll: four lists
            u32 holder = ld<u32>(ctx, d + k_dispatcher_lists[i][0]);
            if (holder != 0) call(ctx, func_002AB240, self, d + k_dispatcher_lists[i][0] + 4, 0u);
        }
        call(ctx, func_002AABF0, self, d, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, d);
        ret(ctx, d);
        return;
    }
    for (;;) {
        poll(ctx);
        // Whoever posts a message gives it away: this loop runs it through slot +12 and then
        // deletes it through slot +8 with flag 1, so a sender must not touch it after posting.
        u32 m = call(ctx, func_002AA8F0, self, d, 16u);
        vcall(ctx, m, 0, 12, self);
        if (m != 0) vcall(ctx, m, 0, 8, self, 1u);
    }
}
GUEST_ENTRY_EU(0x002A92E0, func_002A9280);

namespace {
// Turns a pointer to the part at +by into the dispatcher and enters fn at the given address.
// 0x002A92E0 picks the destructor inside func_002A9280; the other uses pass 0.
void engine_threads_adjust(GuestContext* ctx, u32 by, GuestFunction fn, u32 at) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    fn(ctx, at);
}
}  // namespace

GUEST_DECLARE_EU(func_002A90D0);
GUEST_DECLARE_EU(func_002A8E10);
GUEST_DECLARE_EU(func_002A8B50);
GUEST_DECLARE_EU(func_002A8860);
GUEST_DECLARE_EU(func_002A9270);

GUEST_FUNCTION_EU(0x002A97D0, 0x10, func_002A97D0) { engine_threads_adjust(ctx, 32, func_002A9280, 0x002A92E0); }
GUEST_FUNCTION_EU(0x002A97E0, 0x10, func_002A97E0) { engine_threads_adjust(ctx, 88, func_002A9270, 0); }
// From here on the parts come in pairs: one thunk answers the thread that does the work, the other
// walks a callback list. The offsets match the targets of the interrupt messages: +144 vertical
// blank start, +148 its end, +152 GS, +156 SBUS.
GUEST_FUNCTION_EU(0x002A97F0, 0x10, func_002A97F0) { engine_threads_adjust(ctx, 144, func_002A9270, 0); }
GUEST_FUNCTION_EU(0x002A9800, 0x10, func_002A9800) { engine_threads_adjust(ctx, 144, func_002A90D0, 0); }
GUEST_FUNCTION_EU(0x002A9810, 0x10, func_002A9810) { engine_threads_adjust(ctx, 148, func_002A9270, 0); }
GUEST_FUNCTION_EU(0x002A9820, 0x10, func_002A9820) { engine_threads_adjust(ctx, 148, func_002A8E10, 0); }
GUEST_FUNCTION_EU(0x002A9830, 0x10, func_002A9830) { engine_threads_adjust(ctx, 152, func_002A9270, 0); }
GUEST_FUNCTION_EU(0x002A9840, 0x10, func_002A9840) { engine_threads_adjust(ctx, 152, func_002A8B50, 0); }
GUEST_FUNCTION_EU(0x002A9850, 0x10, func_002A9850) { engine_threads_adjust(ctx, 156, func_002A9270, 0); }
GUEST_FUNCTION_EU(0x002A9860, 0x10, func_002A9860) { engine_threads_adjust(ctx, 156, func_002A8860, 0); }

}  // namespace guest
