// The SFD server: one step of a handle's state machine, all handles, and the status summary.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00291518);
GUEST_DECLARE_EU(func_00291770);
GUEST_DECLARE_EU(func_00291798);
GUEST_DECLARE_EU(func_002917B0);
GUEST_DECLARE_EU(func_002917E0);
GUEST_DECLARE_EU(func_00291B78);
GUEST_DECLARE_EU(func_00291C18);
GUEST_DECLARE_EU(func_00291C88);

// Is every handle of the table idle?
GUEST_FUNCTION_EU(0x00291540, 0x68, func_00291540) {
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        u32 h = ld<u32>(ctx, sfd_handle_slots + 4 * i);
        if (h != 0 && call(ctx, func_00291518, self, h) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00291518, 0x28, func_00291518) {
    u32 h = arg<0>(ctx);
    s32 s = SfdHandle::state.get(ctx, h);
    if (s < 1 || s > 4) return ret(ctx, 1);
    ret(ctx, SfdHandle::activity.get(ctx, h) == 0 ? 1 : 0);
}

// One step of one handle.
GUEST_FUNCTION_EU(0x002915A8, 0x58, func_002915A8) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000138)) return;
    call(ctx, func_00291658, self, h);
    ret(ctx, 0);
}

// One step of every handle of the table, then the summary.
GUEST_FUNCTION_EU(0x00291600, 0x58, func_00291600) {
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        u32 h = ld<u32>(ctx, sfd_handle_slots + 4 * i);
        if (h != 0) call(ctx, func_00291658, self, h);
    }
    ret(ctx, call(ctx, func_002924A8, self));
}

// One step: the modules' execute event, the state handler through the program's jump table,
// and the time the step took.
GUEST_FUNCTION_EU(0x00291658, 0x118, func_00291658) {
    if (entry != 0)
        fatal(ctx, "func_00291658 entered at 0x%08X: that entry continues a server step under way", entry);
    u32 h = arg<0>(ctx);
    s32 s = SfdHandle::state.get(ctx, h);
    if (s < 1 || s > 4 || SfdHandle::activity.get(ctx, h) == 0) return;
    SfdHandle::activity.set(ctx, h, 0);
    call(ctx, func_0029C800, self);
    s64 start = (s64)ret64_of(ctx);
    if (s >= 2) call(ctx, func_00291770, self, h);
    s = SfdHandle::state.get(ctx, h);
    if ((u32)s <= 6) {
        u32 target = ld<u32>(ctx, sfd_state_jump_table + 4 * (u32)s);
        GuestFunction handler = nullptr;
        if (target == self + 0x88) handler = func_002917B0;
        else if (target == self + 0x98) handler = func_002917E0;
        else if (target == self + 0xA8) handler = func_00291B78;
        else if (target == self + 0xB8) handler = func_00291C18;
        else if (target == self + 0xC8) handler = func_00291C88;
        else if (target != self + 0xD4) return jump_ptr(ctx, target);
        if (handler != nullptr) s = (s32)call(ctx, handler, self, h);
    }
    SfdHandle::state.set(ctx, h, s);
    call(ctx, func_0029C800, self);
    s64 end = (s64)ret64_of(ctx);
    call(ctx, func_002969B8, self, h + SfdHandle::server_stats, end - start);
}
GUEST_ENTRY_EU(0x002916E0, func_00291658);
GUEST_ENTRY_EU(0x002916F0, func_00291658);
GUEST_ENTRY_EU(0x00291700, func_00291658);
GUEST_ENTRY_EU(0x00291710, func_00291658);
GUEST_ENTRY_EU(0x00291720, func_00291658);
GUEST_ENTRY_EU(0x0029172C, func_00291658);

// The pre-step of states 2 to 4: module event 2 and the rate information step.
GUEST_FUNCTION_EU(0x00291770, 0x28, func_00291770) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00291798, self, h);
    ret(ctx, call(ctx, func_00293C80, self, h));
}

GUEST_FUNCTION_EU(0x00291798, 0x18, func_00291798) { ret(ctx, call(ctx, func_00297090, self, arg<0>(ctx), 2u)); }

// Summary of every handle's state: 1 some active, 2 only ended or failed, 0 none.
GUEST_FUNCTION_EU(0x002924A8, 0xC0, func_002924A8) {
    u32 result;
    {
        SfdLock lock(ctx, self);
        u32 active = 0, finished = 0;
        for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
            poll(ctx);
            u32 h = ld<u32>(ctx, sfd_handle_slots + 4 * i);
            if (h == 0) continue;
            s32 s = SfdHandle::state.get(ctx, h);
            if (s == 0) continue;
            if (s == 6 || s < 0) ++finished;
            else ++active;
        }
        result = active != 0 ? 1 : finished != 0 ? 2 : 0;
        st<u32>(ctx, sfd_status_summary, result);
    }
    ret(ctx, result);
}

}  // namespace guest
