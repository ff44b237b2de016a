// The ADX PS2 manager's threads: the server threads of classes 1, 2, 4, 6 and 7 and the lock
// guard, the lock call-backs that lift a lock owner's priority, the thread-state helpers, the
// vertical-blank pass, the frame wait with its call-backs and the stop-and-wait hand-shake.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr u32 ps2_gs_bgcolor = 0x120000E0;
constexpr DataAddr ps2_no_ack_text = 0x004AAE10;

enum ThreadStatus : s32 { THS_WAITING = 4, THS_SUSPENDED = 8, THS_WAIT_SUSPEND = 12 };

// The thread's status word, through the status record on this function's stack.
s32 ps2_status(GuestContext* ctx, GuestFunction refer, u32 id, u32 ra) {
    Frame f(ctx, 0x40);
    call(ctx, refer, ra, id, f.at(0));
    return ld<s32>(ctx, f.at(0));
}

void ps2_add64(GuestContext* ctx, u32 a) { st<u64>(ctx, a, ld<u64>(ctx, a) + 1); }

// The end of every server thread: its stopped word, then ExitDeleteThread.
void ps2_thread_end(GuestContext* ctx, u32 stop, u32 ra) {
    st<u64>(ctx, stop + 8, 1);
    call(ctx, func_0010F4A0, ra);
}
}  // namespace

// ---- Thread-state helpers -----------------------------------------------------------------------

GUEST_FUNCTION2(0x0024D220, 0x18, 0x00250170, 0x18, func_0024D220) { ret(ctx, call(ctx, func_0010F580, self)); }

// Resume if suspended: ResumeThread's result, else 0.
GUEST_FUNCTION2(0x0024D238, 0x68, 0x00250188, 0x68, func_0024D238) {
    using namespace AdxPs2Manager;
    u32 id = arg<0>(ctx);
    if (id == 0) return ret(ctx, 0);
    s32 s = ps2_status(ctx, func_0010F560, id, self);
    ret(ctx, s == THS_SUSPENDED || s == THS_WAIT_SUSPEND ? call(ctx, func_0010F5F0, self, id) : 0);
}

// Suspend if not suspended: SuspendThread's result, else 0.
GUEST_FUNCTION2(0x0024D2A0, 0x60, 0x002501F0, 0x60, func_0024D2A0) {
    using namespace AdxPs2Manager;
    u32 id = arg<0>(ctx);
    if (id == 0) return ret(ctx, 0);
    s32 s = ps2_status(ctx, func_0010F560, id, self);
    ret(ctx, s == THS_SUSPENDED || s == THS_WAIT_SUSPEND ? 0 : call(ctx, func_0010F5D0, self, id));
}

// Wake if waiting.
GUEST_FUNCTION2(0x0024D1D0, 0x50, 0x00250120, 0x50, func_0024D1D0) {
    using namespace AdxPs2Manager;
    u32 id = arg<0>(ctx);
    if (id == 0) return ret(ctx, 0);
    s32 s = ps2_status(ctx, func_0010F560, id, self);
    if (s == THS_WAITING || s == THS_WAIT_SUSPEND) call(ctx, func_0010F590, self, id);
}

// Wake if waiting, from interrupt context.
GUEST_FUNCTION2(0x0024D180, 0x50, 0x002500D0, 0x50, func_0024D180) {
    using namespace AdxPs2Manager;
    u32 id = arg<0>(ctx);
    if (id == 0) return ret(ctx, 0);
    s32 s = ps2_status(ctx, func_0010F570, id, self);
    if (s == THS_WAITING || s == THS_WAIT_SUSPEND) call(ctx, func_00110510, self, id);
}

// ---- Lock call-backs -----------------------------------------------------------------------------

// Lock: the outermost one lifts its owner to the lock priority and lets the guard thread run.
GUEST_FUNCTION2(0x0024CA40, 0x88, 0x0024F990, 0x88, func_0024CA40) {
    using namespace AdxPs2Manager;
    if (ld<s32>(ctx, lock_depth) == 0) {
        u32 id = call(ctx, func_0010F550, self);
        u32 old = call(ctx, func_0010F4F0, self, id, (u32)config_word(ctx, LOCK_PRIORITY));
        st<u32>(ctx, owner_priority, old);
        st<u32>(ctx, owner, id);
        call(ctx, func_0024D238, self, ld<u32>(ctx, id_guard));
    }
    st<s32>(ctx, lock_depth, ld<s32>(ctx, lock_depth) + 1);
}

// Unlock: the outermost one suspends the guard and gives the owner its priority back.
GUEST_FUNCTION2(0x0024CAC8, 0x70, 0x0024FA18, 0x70, func_0024CAC8) {
    using namespace AdxPs2Manager;
    s32 depth = ld<s32>(ctx, lock_depth) - 1;
    st<s32>(ctx, lock_depth, depth);
    if (depth == 0) {
        call(ctx, func_0024D2A0, self, ld<u32>(ctx, id_guard));
        call(ctx, func_0010F4F0, self, call(ctx, func_0010F550, self), ld<u32>(ctx, owner_priority));
    }
    if (ld<s32>(ctx, lock_depth) < 0) st<s32>(ctx, lock_depth, 0);
}

// ---- Threads -------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x0024CC70, 0x18, 0x0024FBC0, 0x18, func_0024CC70) {
    using namespace AdxPs2Manager;
    ps2_add64(ctx, guard_spins);
    ret64(ctx, ld<u64>(ctx, guard_spins));
}

// The lock guard: spins while the lock is held and the owner waits.
GUEST_FUNCTION2(0x0024CC88, 0x58, 0x0024FBD8, 0x58, func_0024CC88) {
    using namespace AdxPs2Manager;
    for (;;) {
        poll(ctx);
        if (ld<u64>(ctx, stop_guard) != 0) break;
        call(ctx, func_0024CC70, self);
    }
    ps2_thread_end(ctx, stop_guard, self);
}

// Class 1: one pass per wake-up.
GUEST_FUNCTION2(0x0024CCE0, 0x98, 0x0024FC30, 0x98, func_0024CCE0) {
    using namespace AdxPs2Manager;
    while (ld<u64>(ctx, stop_class1) == 0) {
        poll(ctx);
        ps2_add64(ctx, passes_class1);
        st<s32>(ctx, busy_class1, 1);
        call(ctx, func_00269AC0, self);
        st<s32>(ctx, busy_class1, 0);
        call(ctx, func_0010F580, self);
    }
    ps2_thread_end(ctx, stop_class1, self);
}

// Class 2: the idle-time threads put back to sleep, the idle call-back run if they did not get
// to it, the main thread woken when it asked for it; one pass per wake-up.
GUEST_FUNCTION2(0x0024CD78, 0x108, 0x0024FCC8, 0x108, func_0024CD78) {
    using namespace AdxPs2Manager;
    while (ld<u64>(ctx, stop_class2) == 0) {
        poll(ctx);
        ps2_add64(ctx, passes_class2);
        call(ctx, func_0024D2A0, self, ld<u32>(ctx, id_class6));
        if (ld<s32>(ctx, idle_done) == 0) call(ctx, func_0024E768, self);
        st<s32>(ctx, idle_done, 0);
        if (ld<s32>(ctx, full_mode) == 1) call(ctx, func_0024D2A0, self, ld<u32>(ctx, id_class7));
        call(ctx, func_0024E1B8, self);
        st<s32>(ctx, busy_class2, 1);
        call(ctx, func_00269AD8, self);
        st<s32>(ctx, busy_class2, 0);
        call(ctx, func_0010F580, self);
    }
    ps2_thread_end(ctx, stop_class2, self);
}

// Class 4: the debug colour in the GS background while it runs; one pass per wake-up.
GUEST_FUNCTION2(0x0024CE80, 0xF0, 0x0024FDD0, 0xF0, func_0024CE80) {
    using namespace AdxPs2Manager;
    while (ld<u64>(ctx, stop_class4) == 0) {
        poll(ctx);
        ps2_add64(ctx, passes_class4);
        u32 colour = ld<u16>(ctx, debug_colour);
        st<s32>(ctx, busy_class4, 1);
        if (colour != 0) st<u64>(ctx, ps2_gs_bgcolor, ld<u16>(ctx, debug_colour));
        call(ctx, func_00269B08, self);
        if (ld<u16>(ctx, debug_colour) != 0) st<u64>(ctx, ps2_gs_bgcolor, 0);
        st<s32>(ctx, busy_class4, 0);
        if (ld<u64>(ctx, stop_class4) != 0) break;
        call(ctx, func_0010F580, self);
    }
    ps2_thread_end(ctx, stop_class4, self);
}

// Class 6: passes while its class reports work, then the class-7 thread let on, the idle
// call-back and sleep. Entered at +0x108 it only ends the thread.
GUEST_FUNCTION2(0x0024CF70, 0x138, 0x0024FEC0, 0x138, func_0024CF70) {
    using namespace AdxPs2Manager;
    if (entry != self + 0x108) {
        while (ld<u64>(ctx, stop_class6) == 0) {
            poll(ctx);
            ps2_add64(ctx, passes_class6);
            st<s32>(ctx, busy_class6, 1);
            u32 r = call(ctx, func_00269B38, self);
            st<s32>(ctx, busy_class6, 0);
            if (ld<s32>(ctx, handshake) == 1) {
                st<s32>(ctx, handshake, 0);
                call(ctx, func_0010F580, self);
            }
            if (r == 0) {
                if (ld<s32>(ctx, full_mode) == 1) {
                    u32 x = call(ctx, func_0024D238, self, ld<u32>(ctx, id_class7));
                    if (ld<u32>(ctx, id_class7) == x) call(ctx, func_0024D1D0, self, ld<u32>(ctx, id_class7));
                }
                if (ld<s32>(ctx, handshake) != 1) {
                    call(ctx, func_0024E768, self);
                    st<s32>(ctx, idle_done, 1);
                }
                call(ctx, func_0010F580, self);
            }
        }
    }
    ps2_thread_end(ctx, stop_class6, self);
}
GUEST_ENTRY_EU(0x0024D078, func_0024CF70);

// Class 7: passes while its class reports work.
GUEST_FUNCTION2(0x0024D0A8, 0xD8, 0x0024FFF8, 0xD8, func_0024D0A8) {
    using namespace AdxPs2Manager;
    while (ld<u64>(ctx, stop_class7) == 0) {
        poll(ctx);
        ps2_add64(ctx, passes_class7);
        st<s32>(ctx, busy_class7, 1);
        u32 r = call(ctx, func_00269B50, self);
        st<s32>(ctx, busy_class7, 0);
        if (ld<s32>(ctx, handshake) == 1) {
            st<s32>(ctx, handshake, 0);
            call(ctx, func_0010F580, self);
        }
        if (r == 0) call(ctx, func_0010F580, self);
    }
    ps2_thread_end(ctx, stop_class7, self);
}

// ---- Stop and wait ---------------------------------------------------------------------------------

// Stop-and-wait (thread, priority): the thread lifted to the lock priority until it clears the
// hand-shake word (at most 200,000,001 attempts), then given the priority.
GUEST_FUNCTION2(0x0024CB38, 0xE8, 0x0024FA88, 0xE8, func_0024CB38) {
    using namespace AdxPs2Manager;
    u32 id = arg<0>(ctx), priority = arg<1>(ctx);
    if (id == 0) return;
    st<s32>(ctx, handshake, 1);
    call(ctx, func_0010F4F0, self, id, (u32)config_word(ctx, LOCK_PRIORITY));
    for (u32 n = 0;; ++n) {
        poll(ctx);
        call(ctx, func_0024D1D0, self, id);
        call(ctx, func_0024D238, self, id);
        bool over = n > 199999999;
        if (ld<s32>(ctx, handshake) == 0) break;
        if (over) {
            call(ctx, func_002692F0, self, (u32)ps2_no_ack_text);
            break;
        }
    }
    call(ctx, func_0010F4F0, self, id, priority);
}

GUEST_FUNCTION2(0x0024CC20, 0x28, 0x0024FB70, 0x28, func_0024CC20) {
    using namespace AdxPs2Manager;
    call(ctx, func_0024CB38, self, ld<u32>(ctx, id_class6), (u32)config_word(ctx, CLASS6_PRIORITY));
}
GUEST_FUNCTION2(0x0024CC48, 0x28, 0x0024FB98, 0x28, func_0024CC48) {
    using namespace AdxPs2Manager;
    call(ctx, func_0024CB38, self, ld<u32>(ctx, id_class7), (u32)config_word(ctx, CLASS7_PRIORITY));
}

// ---- Vertical blank and frame wait -----------------------------------------------------------------

// Vertical-blank pass (argument for the call-back): the tick, the server threads woken, class 0,
// then the vertical-blank call-back's result.
GUEST_FUNCTION2(0x0024DFD8, 0x128, 0x00250F28, 0x128, func_0024DFD8) {
    using namespace AdxPs2Manager;
    u32 a = arg<0>(ctx);
    st<s32>(ctx, adx_vblank_ticks, ld<s32>(ctx, adx_vblank_ticks) + 1);
    if (ld<s32>(ctx, vblank_guard) == 0) {
        st<s32>(ctx, vblank_guard, 1);
        if (ld<s32>(ctx, setup_count) >= 1) {
            if (ld<s32>(ctx, busy_class2) != 1) call(ctx, func_0024D180, self, ld<u32>(ctx, id_class2));
            if (ld<s32>(ctx, busy_class4) != 1) call(ctx, func_0024D180, self, ld<u32>(ctx, id_class4));
            if (ld<s32>(ctx, full_mode) == 1 && ld<s32>(ctx, busy_class1) != 1)
                call(ctx, func_0024D180, self, ld<u32>(ctx, id_class1));
            ps2_add64(ctx, vblank_passes);
        }
        call(ctx, func_00269AA8, self);
        st<s32>(ctx, vblank_guard, 0);
    }
    u32 cb = ld<u32>(ctx, vblank_cb);
    ret(ctx, cb != 0 ? call_ptr(ctx, cb, self, a) : 0);
}

GUEST_FUNCTION2(0x0024E100, 0x18, 0x00251050, 0x18, func_0024E100) { jump(ctx, func_0024DFD8); }

// The frame wait: the idle-time threads let on, the frame call-back, and sleep until the class-2
// thread wakes this thread after the next vertical blank.
GUEST_FUNCTION2(0x0024E260, 0x38, 0x002511B0, 0x38, BtlLoad_EndStageSwap) {
    using namespace AdxPs2Manager;
    call(ctx, func_00269DA8, self);
    call(ctx, func_0024E130, self);
    call(ctx, func_0024E738, self);
    call(ctx, func_0024E238, self);
    call(ctx, func_00269DD8, self);
}

GUEST_FUNCTION2(0x0024E298, 0x18, 0x002511E8, 0x18, func_0024E298) { jump(ctx, BtlLoad_EndStageSwap); }

GUEST_FUNCTION2(0x0024E130, 0x88, 0x00251080, 0x88, func_0024E130) {
    using namespace AdxPs2Manager;
    u32 x = call(ctx, func_0024D238, self, ld<u32>(ctx, id_class6));
    if (ld<u32>(ctx, id_class6) == x) call(ctx, func_0024D1D0, self, ld<u32>(ctx, id_class6));
    if (ld<s32>(ctx, full_mode) != 1) return;
    x = call(ctx, func_0024D238, self, ld<u32>(ctx, id_class7));
    if (ld<u32>(ctx, id_class7) == x) call(ctx, func_0024D1D0, self, ld<u32>(ctx, id_class7));
}

GUEST_FUNCTION2(0x0024E238, 0x28, 0x00251188, 0x28, func_0024E238) {
    using namespace AdxPs2Manager;
    st<s32>(ctx, main_wake, 1);
    call(ctx, func_0010F580, self);
}

// Wakes the main thread when it asked for it; the request stays until WakeupThread answers with
// the main thread's id.
GUEST_FUNCTION2(0x0024E1B8, 0x80, 0x00251108, 0x80, func_0024E1B8) {
    using namespace AdxPs2Manager;
    if (ld<s32>(ctx, main_wake) != 1) return;
    u32 main = ld<u32>(ctx, id_main);
    s32 s = ps2_status(ctx, func_0010F560, main, self);
    if (s != THS_WAITING && s != THS_WAIT_SUSPEND) return;
    if (ld<u32>(ctx, id_main) == call(ctx, func_0010F590, self, main)) st<s32>(ctx, main_wake, 0);
}

GUEST_FUNCTION2(0x0024E710, 0x28, 0x00251660, 0x28, func_0024E710) {
    using namespace AdxPs2Manager;
    st<u32>(ctx, frame_cb, arg<0>(ctx));
    st<u32>(ctx, frame_cb + 4, arg<1>(ctx));
    st<u32>(ctx, idle_cb, arg<2>(ctx));
    st<u32>(ctx, idle_cb + 4, arg<3>(ctx));
}

GUEST_FUNCTION2(0x0024E738, 0x30, 0x00251688, 0x30, func_0024E738) {
    using namespace AdxPs2Manager;
    u32 cb = ld<u32>(ctx, frame_cb);
    if (cb != 0) call_ptr(ctx, cb, self, ld<u32>(ctx, frame_cb + 4));
}

GUEST_FUNCTION2(0x0024E768, 0x30, 0x002516B8, 0x30, func_0024E768) {
    using namespace AdxPs2Manager;
    u32 cb = ld<u32>(ctx, idle_cb);
    if (cb != 0) call_ptr(ctx, cb, self, ld<u32>(ctx, idle_cb + 4));
}

}  // namespace guest
