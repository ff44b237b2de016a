// Stop and destroy of an SFD handle: a stop that finds the handle past state 1 rebuilds it in
// place from its own creation parameters.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_FUNCTION_EU(0x00292C88, 0x58, func_00292C88) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000133)) return;
    u32 r = call(ctx, func_00292CE0, self, h);
    SfdHandle::activity.set(ctx, h, 1);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00292B08, 0xA0, func_00292B08) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000131)) return;
    call(ctx, func_00292CE0, self, h);
    call(ctx, func_00286CC0, self, h + SfdHandle::header);
    call(ctx, func_00284580, self, h);
    u32 r = call(ctx, func_00292BA8, self, h);
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, sfd_handle_slots + 4 * i) == h) st<u32>(ctx, sfd_handle_slots + 4 * i, 0);
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00292CE0, 0x68, func_00292CE0) {
    u32 h = arg<0>(ctx);
    if (SfdHandle::state.get(ctx, h) == 1) return ret(ctx, 0);
    u32 r = call(ctx, func_00292D68, self, h);
    if (r != 0) return ret(ctx, r);
    SfdHandle::requested.set(ctx, h, 0);
    SfdHandle::state.set(ctx, h, 0);
    st<u32>(ctx, sfd_reuse_player, 1);
    r = call(ctx, func_00292DC8, self, h);
    st<u32>(ctx, sfd_reuse_player, 0);
    ret(ctx, r);
}

// Stop check: a running handle asks module 7 whether it may stop.
GUEST_FUNCTION_EU(0x00292D68, 0x60, func_00292D68) {
    u32 h = arg<0>(ctx);
    if (SfdHandle::state.get(ctx, h) == 4) {
        u32 r = call(ctx, func_00297128, self, h, 7u, 7u, 0u, 0u);
        if (r != 0) return ret(ctx, r);
    }
    SfdHandle::requested.set(ctx, h, 1);
    SfdHandle::state.set(ctx, h, 1);
    ret(ctx, 0);
}

// Module event 4, the release of every module.
GUEST_FUNCTION_EU(0x00292BA8, 0x28, func_00292BA8) {
    u32 h = arg<0>(ctx);
    SfdHandle::requested.set(ctx, h, 0);
    SfdHandle::state.set(ctx, h, 0);
    ret(ctx, call(ctx, func_00297090, self, h, 4u));
}

GUEST_FUNCTION_EU(0x00292D48, 0x10, func_00292D48) { st<u32>(ctx, sfd_reuse_player, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00292D58, 0x10, func_00292D58) { ret(ctx, ld<u32>(ctx, sfd_reuse_player)); }

}  // namespace guest
