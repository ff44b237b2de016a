// Pause control of an SFD handle: a counted pause, so that the user's pause and the automatic
// pause overlap without resuming each other; the modules hear only when the count leaves or
// reaches 0.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00291250);
GUEST_DECLARE_EU(func_002912B8);

// The pause switch as last set.
GUEST_FUNCTION_EU(0x002910E0, 0x50, func_002910E0) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000141)) return ret(ctx, 0);
    ret(ctx, (u32)SfdHandle::pause_hold.get(ctx, h));
}

// Sets or clears the pause switch.
GUEST_FUNCTION_EU(0x00291130, 0x90, func_00291130) {
    u32 h = arg<0>(ctx);
    s32 on = arg<1, s32>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000142)) return;
    s32 was = SfdHandle::pause_hold.get(ctx, h);
    if (on == 0 && was == 0) return ret(ctx, 0);
    u32 mode = on != 0 ? (was == 0 ? 1u : 2u) : 0u;
    SfdHandle::pause_hold.set(ctx, h, on);
    u32 r = call(ctx, func_002911C0, self, h, mode);
    SfdHandle::activity.set(ctx, h, 1);
    ret(ctx, r);
}

// Counted pause: mode 1 pause, 0 resume, 2 pause while paused.
GUEST_FUNCTION_EU(0x002911C0, 0x90, func_002911C0) {
    u32 h = arg<0>(ctx), mode = arg<1>(ctx);
    s32 count = SfdHandle::pause_count.get(ctx, h);
    if (mode == 1) {
        SfdHandle::pause_count.set(ctx, h, ++count);
        if (count == 1) return ret(ctx, call(ctx, func_00291250, self, h, 1u));
    } else if (mode == 0) {
        SfdHandle::pause_count.set(ctx, h, --count);
        if (count == 0) return ret(ctx, call(ctx, func_00291250, self, h, 0u));
    } else if (mode == 2) {
        if (SfdHandle::state.get(ctx, h) == 4) return ret(ctx, call(ctx, func_00291250, self, h, 2u));
    }
    ret(ctx, 0);
}

// The notification, only while the handle is asked to be prepared or to run.
GUEST_FUNCTION_EU(0x00291250, 0x68, func_00291250) {
    u32 h = arg<0>(ctx), mode = arg<1>(ctx);
    if ((u32)SfdHandle::requested.get(ctx, h) - 3 >= 2) return ret(ctx, 0);
    call(ctx, func_00296218, self, h, mode);
    ret(ctx, call(ctx, func_002912B8, self, h, mode));
}

// Module 7, function 8: the pause of the module that plays.
GUEST_FUNCTION_EU(0x002912B8, 0x28, func_002912B8) {
    ret(ctx, call(ctx, func_00297128, self, arg<0>(ctx), 7u, 8u, arg<1>(ctx), 0u));
}

// Asks for the prepared state.
GUEST_FUNCTION_EU(0x002912E0, 0x48, func_002912E0) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000143)) return;
    ret(ctx, call(ctx, func_00291328, self, h));
}

GUEST_FUNCTION_EU(0x00291328, 0x10, func_00291328) {
    SfdHandle::requested.set(ctx, arg<0>(ctx), 3);
    ret(ctx, 0);
}

}  // namespace guest
