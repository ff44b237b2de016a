// The battle camera: a behaviour-list camera whose one behaviour frames the two fighters, its
// current view, and the per-stage fixed eye that can replace the computed one.
#include "guest/battle_commands/battle_commands.h"
#include "guest/battle_support/battle_support.h"

namespace guest {

namespace {
// Holds the current view inside the camera as an eye, a target and an angle. Setup adds the
// framing behaviour embedded at +64 to the camera's list, and a second call gives it its two
// inputs and fills the first view. Each later evaluation refreshes the stored view, applies the
// stage's eye if enabled, and copies the result out.
constexpr u32 camera_framing = 64, camera_eye = 224, camera_target = 240, camera_angle = 256;
constexpr u32 camera_stage_eye_override = 0x00500240;

void camera_copy_view(GuestContext* ctx, u32 dst, u32 src) {
    st128(ctx, dst, ld128(ctx, src));
    st128(ctx, dst + 16, ld128(ctx, src + 16));
    st<u32>(ctx, dst + 32, ld<u32>(ctx, src + 32));
}
}  // namespace

GUEST_FUNCTION_EU(0x00301780, 0x60, func_00301780) {
    u32 cam = arg<0>(ctx), framing = cam + camera_framing;
    // Room for entries is set before the framing behaviour is added.
    call(ctx, func_0015BF40, self, cam, 4u);
    vcall(ctx, framing, 64, 12, self);
    call(ctx, func_0015BD70, self, cam, framing);
    vcall(ctx, framing, 64, 16, self);
}

GUEST_FUNCTION_EU(0x00301730, 0x50, func_00301730) {
    u32 cam = arg<0>(ctx), framing = cam + camera_framing;
    st<u32>(ctx, framing + 80, arg<1>(ctx));
    st<u32>(ctx, framing + 112, arg<2>(ctx));
    vcall(ctx, framing, 64, 16, self);
    camera_copy_view(ctx, cam + camera_eye, framing + 16);
}

GUEST_FUNCTION_EU(0x00301720, 0x10, func_00301720) {}

GUEST_FUNCTION_EU(0x00301690, 0x90, func_00301690) {
    u32 out = arg<0>(ctx), cam = arg<1>(ctx);
    Frame f(ctx, 0x30);
    u32 view = f.at(0);
    call(ctx, func_0015BDC0, self, view, cam);
    camera_copy_view(ctx, cam + camera_eye, view);
    // Must run between the two copies, so that the replaced eye reaches both the stored view and
    // the caller.
    call(ctx, func_003017E0, self, cam);
    for (u32 k = 0; k < 2; ++k) {  // no poll: two vectors
        st<u64>(ctx, out + 16 * k, 0);
        st<u32>(ctx, out + 16 * k + 8, 0);
        st_f(ctx, out + 16 * k + 12, 1.0f);
    }
    camera_copy_view(ctx, out, cam + camera_eye);
}

GUEST_FUNCTION_EU(0x003017E0, 0xD0, func_003017E0) {
    u32 cam = arg<0>(ctx);
    // Only the value 1 enables the fixed eye; target and angle stay as computed.
    if (ld<u32>(ctx, camera_stage_eye_override) != 1) return;
    u32 stage = ld<u32>(ctx, battle_commands_state(ctx) + 680);
    u32 r = stage_centres + 24 * ld<u16>(ctx, stage + 464);
    u32 eye = cam + camera_eye;
    // A record of (0, 100, 500) gives the eye (-100, 30, 400).
    st_f(ctx, eye, fsub(cvt_s_w(ld<s16>(ctx, r)), 100.0f));
    st_f(ctx, eye + 4, fsub(cvt_s_w(ld<s16>(ctx, r + 2)), 70.0f));
    st_f(ctx, eye + 8, fsub(cvt_s_w(ld<s16>(ctx, r + 4)), 100.0f));
    st_f(ctx, eye + 12, 1.0f);
}

}  // namespace guest
