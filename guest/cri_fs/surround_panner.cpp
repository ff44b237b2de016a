// The surround panner: a mono source at (x, y) rendered as a stereo pair. x sets the balance,
// y divides the signal between a direct path and a surround path, which is mixed into both
// outputs through a fixed matrix after a short delay. 16-bit samples, Q12 gains.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace SurroundPanState {
// Eleven 4-byte words. The two delay lines follow them in the same work area, so a new field must
// raise this size or it would lie over line_a.
constexpr u32 size = 44;
constexpr Field<u32, 0> work;
constexpr Field<s32, 4> work_size;
constexpr Field<u32, 8> line_a;
constexpr Field<u32, 12> line_b;
constexpr Field<s32, 16> rate;
// Entry the next single sample uses; the block routine leaves it alone.
constexpr Field<s32, 20> index;
// In entries, 1 to 96.
constexpr Field<s32, 24> delay;
// This field and the next three hold indices 0 to 254 into the gain table, not the gains
// themselves.
constexpr Field<s32, 28> left;
constexpr Field<s32, 32> right;
constexpr Field<s32, 36> direct;
constexpr Field<s32, 40> surround;
}  // namespace SurroundPanState

namespace {
// Indexed by a position from -127 to 127 shifted by 127, hence 255 entries.
constexpr u32 k_pan_gains = 0x004ADA98;  // 255 Q12 gains
constexpr u32 k_pan_users = 0x00402108;
constexpr u32 k_pan_error_function = 0x0040210C;  // {function, object}
constexpr s32 k_pan_line_entries = 96;
// Q12 like the gains: 3567 / 4096 is about 0.871 and 2006 / 4096 about 0.490.
constexpr s32 k_pan_m1 = 3567, k_pan_m2 = 2006;

// No arguments are handed on here: each body reads those of the outer call from the context
// itself.
void pan_locked(GuestContext* ctx, GuestFunction body, u32 self) { cri_locked(ctx, func_00263220, body, func_00263238, self); }
KV_INLINE s32 pan_gain(GuestContext* ctx, s32 index) { return ld<s32>(ctx, k_pan_gains + 4 * (u32)index); }
// Clamps instead of letting the cast wrap: 40000 becomes 32767, where a bare cast would give
// -25536.
KV_INLINE s16 pan_saturate(s32 v) { return (s16)(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

struct PanGains {
    s32 left, right, direct, surround;
};
// Looked up once per call of the sample or block routine, so a block of 32 keeps one set of gains
// throughout.
PanGains pan_gains(GuestContext* ctx, u32 r) {
    return {pan_gain(ctx, SurroundPanState::left.get(ctx, r)), pan_gain(ctx, SurroundPanState::right.get(ctx, r)),
            pan_gain(ctx, SurroundPanState::direct.get(ctx, r)), pan_gain(ctx, SurroundPanState::surround.get(ctx, r))};
}

// One sample through the panner: the direct part now, the surround part of the sample stored at
// the delay-line entry before, and this sample's surround part stored there.
void pan_sample(GuestContext* ctx, const PanGains& g, s32 s, u32 a, u32 b, u32 out_left, u32 out_right) {
    // Each product is brought back to sample scale before the next multiply, which keeps the
    // intermediates small: 10000 with a gain of 2048 gives 5000.
    s32 l = mul32(s, g.left) >> 12, r = mul32(s, g.right) >> 12;
    // Both paths start from the balanced l and r, so x acts on the surround part as well as on the
    // direct one.
    s32 ls = mul32(l, g.surround) >> 12, rs = mul32(r, g.surround) >> 12;
    s32 ld_ = mul32(l, g.direct) >> 12, rd = mul32(r, g.direct) >> 12;
    // The old entries must be read before the two stores below replace them; they hold the
    // surround part of an earlier sample.
    s32 out_l = add32(ld<s32>(ctx, a), ld_), out_r = add32(ld<s32>(ctx, b), rd);
    // The first line takes ls negated, the second takes both parts with a plus sign. With ls = rs
    // = 1000, a gets -1561000 >> 12 = -382 and b gets 5573000 >> 12 = 1360; the shift rounds
    // downwards.
    st<s32>(ctx, a, sub32(mul32(-k_pan_m1, ls), mul32(k_pan_m2, rs)) >> 12);
    st<s32>(ctx, b, add32(mul32(k_pan_m2, ls), mul32(k_pan_m1, rs)) >> 12);
    st<s16>(ctx, out_left, pan_saturate(out_l));
    st<s16>(ctx, out_right, pan_saturate(out_r));
}
}  // namespace

GUEST_FUNCTION_EU(0x00263220, 0x18, func_00263220) { call(ctx, func_00269118, self); }
GUEST_FUNCTION_EU(0x00263238, 0x18, func_00263238) { call(ctx, func_00269130, self); }

// The pattern of the panner's entry points: the first function takes the lock and runs the second.
// Code already inside the lock calls the second one directly.
GUEST_FUNCTION_EU(0x00263250, 0x40, func_00263250) { pan_locked(ctx, func_00263290, self); }
GUEST_FUNCTION_EU(0x00263290, 0x18, func_00263290) {
    st<u32>(ctx, k_pan_error_function, arg<0>(ctx));
    st<u32>(ctx, k_pan_error_function + 4, arg<1>(ctx));
}
// Reports a message address to the registered function, with the registered object as first
// argument and the message as second. A function word of 0 drops the report.
GUEST_FUNCTION_EU(0x002632A8, 0x30, func_002632A8) {
    u32 function = ld<u32>(ctx, k_pan_error_function);
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, k_pan_error_function + 4), arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x002632D8, 0x30, func_002632D8) { pan_locked(ctx, func_00263308, self); }
GUEST_FUNCTION_EU(0x00263308, 0x40, func_00263308) { st<s32>(ctx, k_pan_users, ld<s32>(ctx, k_pan_users) + 1); }
GUEST_FUNCTION_EU(0x00263348, 0x30, func_00263348) { pan_locked(ctx, func_00263378, self); }
GUEST_FUNCTION_EU(0x00263378, 0x18, func_00263378) { st<s32>(ctx, k_pan_users, ld<s32>(ctx, k_pan_users) - 1); }

GUEST_FUNCTION_EU(0x00263390, 0x48, func_00263390) { pan_locked(ctx, func_002633D8, self); }
GUEST_FUNCTION_EU(0x002633D8, 0x100, func_002633D8) {
    u32 work = arg<0>(ctx);
    s32 size = arg<1, s32>(ctx);
    if (work == 0) {
        call(ctx, func_002632A8, self, 0x004ADE98u);
        ret(ctx, 0);
        return;
    }
    if (size < 1024) {
        call(ctx, func_002632A8, self, 0x004ADEC0u);
        ret(ctx, 0);
        return;
    }
    // The record begins at the next multiple of 4, e.g. 0x1001 becomes 0x1004. The address
    // returned can therefore differ from work.
    u32 r = (work + 3) & ~3u;
    call(ctx, memset, self, r, 0u, SurroundPanState::size);
    SurroundPanState::work.set(ctx, r, work);
    SurroundPanState::work_size.set(ctx, r, size);
    // r is aligned and 44 is a multiple of 4, so the lines begin at r + 44 and r + 428.
    u32 a = (r + SurroundPanState::size + 3) & ~3u;
    SurroundPanState::line_a.set(ctx, r, a);
    SurroundPanState::line_b.set(ctx, r, a + 4 * k_pan_line_entries);
    // Calls the body, not its locking wrapper. The four gain indices are still 0 from the memset,
    // so the caller has to set a position before the gains mean anything.
    call(ctx, func_00263558, self, r);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002634D8, 0x30, func_002634D8) { pan_locked(ctx, func_00263508, self); }
// Clears the 44 bytes of state only; the work area stays with whoever supplied it.
GUEST_FUNCTION_EU(0x00263508, 0x20, func_00263508) { call(ctx, memset, self, arg<0>(ctx), 0u, SurroundPanState::size); }

GUEST_FUNCTION_EU(0x00263528, 0x30, func_00263528) { pan_locked(ctx, func_00263558, self); }
GUEST_FUNCTION_EU(0x00263558, 0x40, func_00263558) {
    u32 r = arg<0>(ctx);
    u32 a = SurroundPanState::line_a.get(ctx, r), b = SurroundPanState::line_b.get(ctx, r);
    // All 96 entries are cleared whatever the current delay, so a longer delay set later finds no
    // old sound in the upper ones.
    for (s32 i = 0; i < k_pan_line_entries; ++i) {
        poll(ctx);
        st<s32>(ctx, a + 4 * (u32)i, 0);
        st<s32>(ctx, b + 4 * (u32)i, 0);
    }
    SurroundPanState::index.set(ctx, r, 0);
    // Fits a rate of 48000, as 48000 / 750 = 64. The stored rate is not consulted, so after a
    // reset any other delay needs func_00263AA8 again.
    SurroundPanState::delay.set(ctx, r, 64);
}

GUEST_FUNCTION_EU(0x00263968, 0x50, func_00263968) { pan_locked(ctx, func_002639B8, self); }
GUEST_FUNCTION_EU(0x002639B8, 0xB0, func_002639B8) {
    u32 r = arg<0>(ctx);
    s32 x = arg<1, s32>(ctx), y = arg<2, s32>(ctx);
    if (r == 0) {
        call(ctx, func_002632A8, self, 0x004ADF10u);
        return;
    }
    // Keeps the indices below within the table. A refused position leaves the previous one in
    // force.
    if (x < -127 || x > 127 || y < -127 || y > 127) {
        call(ctx, func_002632A8, self, 0x004ADF38u);
        return;
    }
    // Each pair runs in opposite directions: x = 127 gives left 254 and right 0, x = 0 gives 127
    // for both.
    SurroundPanState::left.set(ctx, r, x + 127);
    SurroundPanState::right.set(ctx, r, 127 - x);
    SurroundPanState::direct.set(ctx, r, y + 127);
    SurroundPanState::surround.set(ctx, r, 127 - y);
}

GUEST_FUNCTION_EU(0x00263A68, 0x40, func_00263A68) { pan_locked(ctx, func_00263AA8, self); }
GUEST_FUNCTION_EU(0x00263AA8, 0x88, func_00263AA8) {
    u32 r = arg<0>(ctx);
    s32 rate = arg<1, s32>(ctx);
    if (r == 0) {
        call(ctx, func_002632A8, self, 0x004ADF68u);
        return;
    }
    if (rate <= 0) {
        call(ctx, func_002632A8, self, 0x004ADF90u);
        return;
    }
    SurroundPanState::rate.set(ctx, r, rate);
    // One 750th of a second: 44100 gives 58, a rate of 500 gives 0 and is raised to 1, and rates
    // from 72000 up stay at 96 entries.
    s32 delay = rate / 750;
    if (delay < 1) delay = 1;
    if (delay > k_pan_line_entries) delay = k_pan_line_entries;
    // The index is not moved. If it now lies beyond a shorter delay, it is still within the 96
    // entries for one more sample, and then the >= test in func_002635F8 wraps it to 0.
    SurroundPanState::delay.set(ctx, r, delay);
}

GUEST_FUNCTION_EU(0x00263598, 0x60, func_00263598) { pan_locked(ctx, func_002635F8, self); }
GUEST_FUNCTION_EU(0x002635F8, 0x170, func_002635F8) {
    u32 r = arg<0>(ctx), out_left = arg<2>(ctx), out_right = arg<3>(ctx);
    s32 s = (s16)arg<1>(ctx);
    s32 i = SurroundPanState::index.get(ctx, r);
    PanGains g = pan_gains(ctx, r);
    // Both lines use the same entry, and it comes round again after delay samples; that is the
    // whole delay mechanism.
    pan_sample(ctx, g, s, SurroundPanState::line_a.get(ctx, r) + 4 * (u32)i, SurroundPanState::line_b.get(ctx, r) + 4 * (u32)i,
               out_left, out_right);
    ++i;
    if (i >= SurroundPanState::delay.get(ctx, r)) i = 0;
    SurroundPanState::index.set(ctx, r, i);
}

// A block of 32: the delay is exactly one block, whatever the delay length.
GUEST_FUNCTION_EU(0x00263768, 0x60, func_00263768) { pan_locked(ctx, func_002637C8, self); }
GUEST_FUNCTION_EU(0x002637C8, 0x1A0, func_002637C8) {
    u32 r = arg<0>(ctx), in = arg<1>(ctx), out_left = arg<2>(ctx), out_right = arg<3>(ctx);
    PanGains g = pan_gains(ctx, r);
    u32 a = SurroundPanState::line_a.get(ctx, r), b = SurroundPanState::line_b.get(ctx, r);
    for (u32 k = 0; k < 32; ++k) {
        poll(ctx);
        // The input sample is read before its outputs are written, so an output may share the
        // input's buffer.
        s32 s = ld<s16>(ctx, in + 2 * k);
        pan_sample(ctx, g, s, a + 4 * k, b + 4 * k, out_left + 2 * k, out_right + 2 * k);
    }
}

}  // namespace guest
