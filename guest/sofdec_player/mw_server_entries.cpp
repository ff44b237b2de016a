// The player library's server functions for the CRI server manager, the v-sync step that drives
// the SFD layer's timing, the call-backs around a pass, the busy and suspension flags, and the
// suspension that waits until a handle's step has left it.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE bool mw_entries_manager_up(GuestContext* ctx, u32 ra) { return call(ctx, File_IsBusy, ra) == 1; }
KV_INLINE void mw_entries_callback(GuestContext* ctx, u32 function_offset, u32 ra) {
    u32 function = ld<u32>(ctx, mw_lib_state + function_offset);
    if (function != 0) call_ptr(ctx, function, ra, ld<u32>(ctx, mw_lib_state + function_offset + 4));
}
}  // namespace

// Type 2 server: the v-sync step while the ADX PS2 manager is set up.
GUEST_FUNCTION_EU(0x00281738, 0x48, func_00281738) {
    if (mw_entries_manager_up(ctx, self)) call(ctx, func_002818A8, self);
    ret(ctx, 0);
}

// Type 5 server: the passes when selected; without the manager, the v-sync step and a pass.
GUEST_FUNCTION_EU(0x00281780, 0x80, func_00281780) {
    if (mw_entries_manager_up(ctx, self)) {
        if (MwLibState::server_type.get(ctx, mw_lib_state) == 1) return ret(ctx, call(ctx, func_00281A68, self, 0u));
        return ret(ctx, 0);
    }
    call(ctx, func_002818A8, self);
    ret(ctx, call(ctx, func_00281A68, self, 0u));
}

// Type 6 server: the passes when the type 5 server is not selected.
GUEST_FUNCTION_EU(0x00281800, 0x68, func_00281800) {
    if (mw_entries_manager_up(ctx, self) && MwLibState::server_type.get(ctx, mw_lib_state) != 1) return ret(ctx, call(ctx, func_00281A68, self, 0u));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00281868, 0x20, func_00281868) { ret(ctx, (u32)MwLibState::server_type.get(ctx, mw_lib_state)); }
GUEST_FUNCTION_EU(0x00281888, 0x20, func_00281888) {
    call(ctx, func_002818A8, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00281C90, 0x20, func_00281C90) {
    call(ctx, func_002818A8, self);
    ret(ctx, 0);
}

// The v-sync step: both counters, then the SFD layer's v-sync server under its busy flag.
GUEST_FUNCTION_EU(0x002818A8, 0xA0, func_002818A8) {
    st<u32>(ctx, mw_vsync_count_a, ld<u32>(ctx, mw_vsync_count_a) + 1);
    st<u32>(ctx, mw_vsync_count_b, ld<u32>(ctx, mw_vsync_count_b) + 1);
    if (ld<s32>(ctx, mw_sfd_ready) != 1) return;
    if (call(ctx, func_002810F8, self, mw_lib_state + MwLibState::vsync_busy.offset) == 0) return;
    if (ld<s32>(ctx, mw_sfd_ready) == 1) call(ctx, func_002914F8, self);
    MwLibState::vsync_busy.set(ctx, mw_lib_state, 0);
}

GUEST_FUNCTION_EU(0x00281CB0, 0x18, func_00281CB0) { ret(ctx, call(ctx, func_00281A68, self, 0u)); }

GUEST_FUNCTION_EU(0x00281948, 0x58, func_00281948) {
    MwLibState::pre_pass.set(ctx, mw_lib_state, arg<0>(ctx));
    MwLibState::pre_pass_arg.set(ctx, mw_lib_state, arg<1>(ctx));
    MwLibState::post_pass.set(ctx, mw_lib_state, arg<2>(ctx));
    MwLibState::post_pass_arg.set(ctx, mw_lib_state, arg<3>(ctx));
}
GUEST_FUNCTION_EU(0x00281A00, 0x38, func_00281A00) {
    MwLibState::all_idle.set(ctx, mw_lib_state, arg<0>(ctx));
    MwLibState::all_idle_arg.set(ctx, mw_lib_state, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002819A0, 0x30, func_002819A0) { mw_entries_callback(ctx, MwLibState::pre_pass.offset, self); }
GUEST_FUNCTION_EU(0x002819D0, 0x30, func_002819D0) { mw_entries_callback(ctx, MwLibState::post_pass.offset, self); }
GUEST_FUNCTION_EU(0x00281A38, 0x30, func_00281A38) { mw_entries_callback(ctx, MwLibState::all_idle.offset, self); }

GUEST_FUNCTION_EU(0x00281CC8, 0x28, func_00281CC8) { MwLibState::pass_busy.set(ctx, mw_lib_state, arg<0, s32>(ctx)); }
GUEST_FUNCTION_EU(0x00281CF0, 0x20, func_00281CF0) { ret(ctx, (u32)MwLibState::pass_busy.get(ctx, mw_lib_state)); }
GUEST_FUNCTION_EU(0x00281DE0, 0x28, func_00281DE0) { ret(ctx, MwLibState::pass_busy.get(ctx, mw_lib_state) != 1 ? 1 : 0); }
GUEST_FUNCTION_EU(0x00281DC0, 0x20, func_00281DC0) { ret(ctx, (u32)MwLibState::suspended.get(ctx, mw_lib_state)); }
GUEST_FUNCTION_EU(0x00281D80, 0x38, func_00281D80) {
    MwPlayer::suspend_copy.set(ctx, arg<0>(ctx), arg<1, s32>(ctx));
    MwLibState::suspended.set(ctx, mw_lib_state, arg<1, s32>(ctx));
}
GUEST_FUNCTION_EU(0x00281D10, 0x8, func_00281D10) { MwPlayer::in_server.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x00281D18, 0x8, func_00281D18) { ret(ctx, (u32)MwPlayer::in_server.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00281D20, 0x8, func_00281D20) { MwPlayer::in_sfd_server.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x00281D28, 0x8, func_00281D28) { ret(ctx, (u32)MwPlayer::in_sfd_server.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00281DB8, 0x8, func_00281DB8) { ret(ctx, (u32)MwPlayer::suspend_copy.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00281D30, 0x50, func_00281D30) {
    u32 h = arg<0>(ctx);
    if (!mw_check(ctx, h, self)) {
        mw_report(ctx, self, mw_msg::step_bad_handle);
        return ret(ctx, 0);
    }
    ret(ctx, MwPlayer::in_server.get(ctx, h) != 1 ? 1 : 0);
}

// Suspends the servers around one run of call slot 6, then waits for the handle's step to end.
GUEST_FUNCTION_EU(0x00281E08, 0x50, func_00281E08) {
    u32 h = arg<0>(ctx);
    call(ctx, func_0027D0D0, self);
    call(ctx, func_00281D80, self, h, 1u);
    call(ctx, func_002811A8, self);
    call(ctx, func_00281D80, self, h, 0u);
    call(ctx, func_0027D0E8, self);
    call(ctx, func_00281218, self, h);
}

GUEST_FUNCTION_EU(0x00281218, 0x28, func_00281218) {
    if (MwPlayer::in_server.get(ctx, arg<0>(ctx)) == 1) jump(ctx, func_00281240);
}

// The wait, bounded to ten runs of the ADX PS2 manager's servers.
GUEST_FUNCTION_EU(0x00281240, 0x68, func_00281240) {
    u32 h = arg<0>(ctx);
    for (u32 i = 0; i < 10; ++i) {
        poll(ctx);
        call(ctx, func_00281D80, self, h, 1u);
        call(ctx, BtlLoad_EndStageSwap, self);
        call(ctx, func_00281D80, self, h, 0u);
        if (MwPlayer::in_server.get(ctx, h) == 0) break;
    }
}

}  // namespace guest
