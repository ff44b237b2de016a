// Accessors of a handle's video work record for the picture pipeline, the library guard and the
// forwarder to the server of all handles.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

namespace SfdVideoWork {
constexpr Field<s32, 4276> count;
constexpr Field<s32, 4296> mode;
constexpr u32 sub_record = 4304;
}  // namespace SfdVideoWork

GUEST_FUNCTION_EU(0x00291058, 0x18, func_00291058) {
    u32 w = SfdHandle::video_decoder.get(ctx, arg<0>(ctx));
    SfdVideoWork::count.set(ctx, w, SfdVideoWork::count.get(ctx, w) - 1);
}

// Readiness of the picture pipeline's block.
GUEST_FUNCTION_EU(0x00291070, 0x58, func_00291070) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_002904D0, self, h) == 0) return ret(ctx, 1);
    u32 w = SfdHandle::video_decoder.get(ctx, h);
    if (SfdVideoWork::mode.get(ctx, w) == 1) return ret(ctx, 1);
    ret(ctx, SfdVideoWork::count.get(ctx, w) > 2 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002910C8, 0x10, func_002910C8) {
    ret(ctx, SfdHandle::video_decoder.get(ctx, arg<0>(ctx)) + SfdVideoWork::sub_record);
}

GUEST_FUNCTION_EU(0x002910D8, 0x8, func_002910D8) { ret(ctx, 72); }

// The library guard: the word the program's data holds, never written.
GUEST_FUNCTION_EU(0x002914B0, 0x48, func_002914B0) {
    if (ld<u32>(ctx, sfd_guard_word) != k_sfd_guard) call(ctx, func_002879A8, self, 0u, 0xFF000201u);
}

// The first step of the SFD library's finish.
GUEST_FUNCTION_EU(0x00291488, 0x28, func_00291488) {
    call(ctx, func_002914B0, self);
    st<u32>(ctx, sfd_frame_hook, 0);
}

// The player's decode server runs the server of every handle.
GUEST_FUNCTION_EU(0x002914F8, 0x18, func_002914F8) { jump(ctx, func_00295188); }

}  // namespace guest
