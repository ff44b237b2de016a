// Camera keyframe tracks: the key of a time, the scalar sampler (with or without interpolation,
// cut flags taking the later key), the interpolation of two vector keys and the vector sampler.
#include "guest/text_archive/text_archive.h"

namespace guest {

CameraKey camera_find(GuestContext* ctx, u32 keys, s32 n, f32 t, u32 stride) {
    u32 time_at = stride == 8 ? 4 : 12;
    auto time = [&](u32 i) { return (f32)ld<u16>(ctx, keys + stride * i + time_at); };
    if (t < time(0)) return {keys, 0};
    for (s32 i = 1; i < n; ++i) {
        poll(ctx);
        if (time((u32)i) > t) return {keys + stride * (u32)i, (u32)i};
    }
    return {n > 1 ? keys + stride * (u32)(n - 1) : keys, n > 1 ? (u32)n : 1u};
}

// The sampling rule of scalar tracks. A selection past the end of a track of one key has no key
// before it: the key's own value, where the guest would read the 8 bytes before the track.
f32 camera_scalar(GuestContext* ctx, u32 keys, s32 n, f32 t, bool interpolate) {
    CameraKey k = camera_find(ctx, keys, n, t, 8);
    f32 value = CameraScalarKey::value.get(ctx, k.key);
    if (k.index == 0 || !interpolate || k.key == keys) return value;
    u32 p = k.key - 8;
    if (((CameraScalarKey::flags.get(ctx, k.key) | CameraScalarKey::flags.get(ctx, p)) & 1) != 0) return value;
    f32 f = 1.0f, tk = (f32)CameraScalarKey::time.get(ctx, k.key), tp = (f32)CameraScalarKey::time.get(ctx, p);
    if (tk > t) f = fdiv(fsub(t, tp), fsub(tk, tp));
    f32 before = CameraScalarKey::value.get(ctx, p);
    return fmadd(before, fsub(value, before), f);
}

GUEST_FUNCTION_EU(0x0015C8D0, 0xA0, func_0015C8D0) {
    ret(ctx, camera_find(ctx, arg<0>(ctx), ld<s32>(ctx, arg<1>(ctx)), ld_f(ctx, arg<2>(ctx)), 8).key);
}

GUEST_FUNCTION_EU(0x0015C970, 0x1E0, func_0015C970) {
    ret_f(ctx, camera_scalar(ctx, arg<0>(ctx), ld<s32>(ctx, arg<1>(ctx)), ld_f(ctx, arg<2>(ctx)), arg<3>(ctx) != 0));
}

GUEST_FUNCTION_EU(0x0015CB50, 0x1A0, func_0015CB50) {
    u32 out = arg<0>(ctx), k = arg<1>(ctx), p = arg<2>(ctx);
    f32 t = ld_f(ctx, arg<3>(ctx));
    if (((CameraVectorKey::flags.get(ctx, k) | CameraVectorKey::flags.get(ctx, p)) & 1) != 0) {
        ta_set_vec(ctx, out, ld_f(ctx, k), ld_f(ctx, k + 4), ld_f(ctx, k + 8), 1.0f);
        return;
    }
    f32 f = 1.0f, tk = (f32)CameraVectorKey::time.get(ctx, k), tp = (f32)CameraVectorKey::time.get(ctx, p);
    if (tk > t) f = fdiv(fsub(t, tp), fsub(tk, tp));
    f32 v[3];
    for (u32 c = 0; c < 3; ++c) {  // no poll: x, y, z
        f32 before = ld_f(ctx, p + 4 * c);
        v[c] = fmadd(before, fsub(ld_f(ctx, k + 4 * c), before), f);
    }
    ta_set_vec(ctx, out, v[0], v[1], v[2], 1.0f);
}

GUEST_FUNCTION_EU(0x0015CCF0, 0xE0, func_0015CCF0) {
    u32 out = arg<0>(ctx), keys = arg<1>(ctx), time = arg<3>(ctx);
    CameraKey k = camera_find(ctx, keys, ld<s32>(ctx, arg<2>(ctx)), ld_f(ctx, time), 16);
    if (k.index == 0 || k.key == keys) {  // the first key, or a track of one key: no key before it
        ta_set_vec(ctx, out, ld_f(ctx, k.key), ld_f(ctx, k.key + 4), ld_f(ctx, k.key + 8), 1.0f);
        return;
    }
    call(ctx, func_0015CB50, self, out, k.key, k.key - 16, time);
}

}  // namespace guest
