// Keyframe track sampling over an ArrayPairRecord used as a key list (values, 16-bit times,
// count): linear for vectors, spherical for rotation quaternions.
#include "guest/render_state/render_state.h"

namespace guest {

namespace {
KV_INLINE f32 keyframe_tracks_time(GuestContext* ctx, u32 times, u32 k) { return cvt_s_w(ld<u16>(ctx, times + 2 * k)); }

// The key search: the key to copy (clamped = true), or the interval from that key to the next
// and its factor. `key` is the key's address.
struct KeyframeTracksHit {
    bool clamped;
    u32 key;
    f32 factor;
};
bool keyframe_tracks_search(GuestContext* ctx, u32 track, f32 t, KeyframeTracksHit* hit, const char* who) {
    s32 n = (s32)ArrayPairRecord::count.get(ctx, track);
    u32 values = ArrayPairRecord::first.get(ctx, track), times = ArrayPairRecord::second.get(ctx, track);
    if (n <= 0) {
        static u32 told;
        if (!told++) log_line("render", "%s: track %08X has no keys; nothing sampled", who, track);
        return false;
    }
    if (keyframe_tracks_time(ctx, times, 0) >= t) {
        *hit = {true, values, 0};
        return true;
    }
    if (keyframe_tracks_time(ctx, times, (u32)n - 1) <= t) {
        *hit = {true, values + 16 * ((u32)n - 1), 0};
        return true;
    }
    u32 lo = 0, hi = (u32)n - 1, i;
    for (;;) {
        poll(ctx);
        u32 mid = (lo + hi) >> 1;
        f32 at = keyframe_tracks_time(ctx, times, mid);
        if (at <= t && keyframe_tracks_time(ctx, times, mid + 1) >= t) {
            i = mid;
            break;
        }
        if (t < at) hi = mid;
        else lo = mid;
    }
    s32 d = (s32)ld<u16>(ctx, times + 2 * i + 2) - (s32)ld<u16>(ctx, times + 2 * i);
    // Two keys at one time: the later key's value, not a division by zero.
    if (d == 0) *hit = {true, values + 16 * (i + 1), 0};
    else *hit = {false, values + 16 * i, fdiv(fsub(t, keyframe_tracks_time(ctx, times, i)), cvt_s_w(d))};
    return true;
}
}  // namespace

GUEST_FUNCTION_EU(0x002B20C0, 0x290, func_002B20C0) {
    u32 out = arg<0>(ctx), track = arg<1>(ctx);
    KeyframeTracksHit hit;
    if (!keyframe_tracks_search(ctx, track, arg_f<0>(ctx), &hit, "func_002B20C0")) return;
    u32 k0 = hit.key;
    if (hit.clamped) return rs_copy_qword(ctx, out, k0);
    Frame f(ctx, 0x10);
    u32 step = f.at(0);
    call(ctx, func_002AD040, self, step, k0 + 16, k0);
    call(ctx, func_002ACFD0, self, step, step, hit.factor);
    rs_copy_qword(ctx, out, k0);
    call(ctx, func_002AD0A0, self, out, step);
}

GUEST_FUNCTION_EU(0x002B2350, 0x2B0, func_002B2350) {
    u32 out = arg<0>(ctx), track = arg<1>(ctx);
    KeyframeTracksHit hit;
    if (!keyframe_tracks_search(ctx, track, arg_f<0>(ctx), &hit, "func_002B2350")) return;
    u32 k0 = hit.key;
    const u128 identity{0, (u64)f2u(1.0f) << 32};
    if (hit.clamped) {
        st128(ctx, out, identity);
        return rs_copy_qword(ctx, out, k0);
    }
    Frame f(ctx, 0x20);
    u32 q0 = f.at(0), q1 = f.at(0x10);
    st128(ctx, q0, identity);
    st128(ctx, q1, identity);
    rs_copy_qword(ctx, q0, k0);
    rs_copy_qword(ctx, q1, k0 + 16);
    call(ctx, func_002AC710, self, out, q0, q1, hit.factor);
}

}  // namespace guest
