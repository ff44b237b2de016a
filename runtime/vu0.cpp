/*
 * Executes VU0 macro instructions one word at a time on the registers in the guest context.
 * vu0_macro splits the word into fields and dispatches on the low six bits, then for 0x3C to 0x3F
 * on an extended code. Float arithmetic mostly runs through vu0_fmac and ends in a clamped store,
 * while integer patterns bound for a float register are stored raw. Q is kept in the context as
 * bits, so a division leaves it for later instructions. vu0_cfc2 and vu0_ctc2 move control
 * registers, with VU1's busy state coming from an attached callback.
 */
#include "runtime/vu0.h"

#include <cmath>

#include "runtime/log.h"

namespace {

// The VU keeps no denormals, infinities or NaNs: they become signed zeros and the
// largest finite value of the sign.
u32 clamp_bits(u32 b) {
    u32 e = b & 0x7F800000u;
    // A zero exponent covers zeros and denormals: 0x80000001 becomes 0x80000000.
    if (e == 0) return b & 0x80000000u;
    if (e == 0x7F800000u) return (b & 0x80000000u) | 0x7F7FFFFFu;
    return b;
}

// Bit 8 of dest selects lane 0 and bit 1 lane 3, so 0xE writes the first three. Lanes not selected
// keep their old value.
void clamped_store(f32* target, u32 dest, const f32 value[4]) {
    for (int i = 0; i < 4; ++i)
        if (dest & (8 >> i)) target[i] = u2f(clamp_bits(f2u(value[i])));
}

// Integers must skip the clamp: the integer 1 has a denormal's bit pattern and would be stored as
// 0.
void store_bits(f32* target, u32 dest, const u32 value[4]) {
    for (int i = 0; i < 4; ++i)
        if (dest & (8 >> i)) target[i] = u2f(value[i]);
}

f32 lane(const f32* v, u32 index) { return v[index & 3]; }

// Q after a division unit operation: a zero divisor gives the largest float with the sign
// of the XOR of the operands' signs.
u32 divide_q(f32 num, f32 den) {
    // The comparison holds for -0.0 too, so 1 / -0.0 gives 0xFF7FFFFF.
    if (den == 0.0f) return ((f2u(num) ^ f2u(den)) & 0x80000000u) | 0x7F7FFFFFu;
    return clamp_bits(f2u(num / den));
}

// Saturates before the cast, because converting an out-of-range float is undefined in C++. NaN
// fails both range comparisons and needs its own test.
s32 float_to_int(f32 v) {
    if (v >= 2147483648.0f) return 0x7FFFFFFF;
    if (v <= -2147483648.0f) return (s32)0x80000000;
    if (v != v) return 0;
    return (s32)v;
}

[[noreturn]] void unimplemented(GuestContext* ctx, u32 w) {
    fatal(ctx, "unimplemented VU0 macro instruction %08X", w);
}

}  // namespace

void vu0_write_vf(GuestContext* ctx, u32 reg, u32 dest, const f32 value[4]) {
    if (reg == 0) return;
    clamped_store(ctx->vf[reg & 31], dest, value);
}

void vu0_write_acc(GuestContext* ctx, u32 dest, const f32 value[4]) { clamped_store(ctx->vu0_acc, dest, value); }

// All four lanes are computed into r before anything is stored, so the destination may also be a
// source. A result for register 0 is dropped unless it goes to the accumulator.
void vu0_fmac(GuestContext* ctx, u32 operation, int to_acc, u32 dest, u32 fd, u32 fs, const f32 b[4]) {
    const f32* s = ctx->vf[fs];
    const f32* acc = ctx->vu0_acc;
    f32 r[4];
    for (int i = 0; i < 4; ++i) {
        switch (operation) {
        case VU0_ADD: r[i] = s[i] + b[i]; break;
        case VU0_SUB: r[i] = s[i] - b[i]; break;
        case VU0_MADD: r[i] = s[i] * b[i] + acc[i]; break;
        case VU0_MSUB: r[i] = acc[i] - s[i] * b[i]; break;
        case VU0_MUL: r[i] = s[i] * b[i]; break;
        case VU0_MAX: r[i] = s[i] > b[i] ? s[i] : b[i]; break;
        default: r[i] = s[i] < b[i] ? s[i] : b[i]; break;  // VU0_MINI
        }
    }
    if (to_acc) vu0_write_acc(ctx, dest, r);
    else if (fd) vu0_write_vf(ctx, fd, dest, r);
}

void vu0_macro(GuestContext* ctx, u32 w) {
    if (!(w & (1u << 25))) fatal(ctx, "COP2 instruction %08X is not a VU0 macro operation", w);
    f32(&vf)[32][4] = ctx->vf;
    // Register 0 is the constant (0, 0, 0, 1), set again before each operation reads its operands.
    vf[0][0] = vf[0][1] = vf[0][2] = 0.0f;
    vf[0][3] = 1.0f;

    // For example, 0x4BE208E8 has dest 15, ft 2, fs 1, fd 3 and code 0x28: add registers 1 and 2
    // into 3, in all lanes.
    const u32 ft = (w >> 16) & 31, fs = (w >> 11) & 31, fd = (w >> 6) & 31, dest = (w >> 21) & 15;
    const u32 bc = w & 3, it = ft & 15, is = fs & 15, id = fd & 15;
    // Lane selectors for the division unit and the move to an integer register, taken from the
    // same bits as dest.
    const u32 fsf = (w >> 21) & 3, ftf = (w >> 23) & 3;
    const f32 q = u2f(ctx->q);
    const f32 qv[4] = {q, q, q, q};
    const f32* s = vf[fs];
    const f32* t = vf[ft];
    const f32* acc = ctx->vu0_acc;
    static const u32 k_fmac_map[7] = {VU0_ADD, VU0_SUB, VU0_MADD, VU0_MSUB, VU0_MAX, VU0_MINI, VU0_MUL};
    f32 r[4];
    u32 code = w & 0x3F;

    // Broadcast forms: bits 2 to 5 pick the operation and the low two bits the lane of ft. Code
    // 0x0D is VU0_MSUB with lane 1.
    if (code <= 0x1B) {
        f32 b = t[bc];
        const f32 bv[4] = {b, b, b, b};
        vu0_fmac(ctx, k_fmac_map[(w >> 2) & 15], 0, dest, fd, fs, bv);
        return;
    }
    switch (code) {
    case 0x1C: vu0_fmac(ctx, VU0_MUL, 0, dest, fd, fs, qv); return;
    case 0x20: vu0_fmac(ctx, VU0_ADD, 0, dest, fd, fs, qv); return;
    case 0x21: vu0_fmac(ctx, VU0_MADD, 0, dest, fd, fs, qv); return;
    case 0x24: vu0_fmac(ctx, VU0_SUB, 0, dest, fd, fs, qv); return;
    case 0x25: vu0_fmac(ctx, VU0_MSUB, 0, dest, fd, fs, qv); return;
    case 0x28: vu0_fmac(ctx, VU0_ADD, 0, dest, fd, fs, t); return;
    case 0x29: vu0_fmac(ctx, VU0_MADD, 0, dest, fd, fs, t); return;
    case 0x2A: vu0_fmac(ctx, VU0_MUL, 0, dest, fd, fs, t); return;
    case 0x2B: vu0_fmac(ctx, VU0_MAX, 0, dest, fd, fs, t); return;
    case 0x2C: vu0_fmac(ctx, VU0_SUB, 0, dest, fd, fs, t); return;
    case 0x2D: vu0_fmac(ctx, VU0_MSUB, 0, dest, fd, fs, t); return;
    // Second half of a cross product. After extended code 46 has put the first products of A and B
    // in the accumulator, this with fs = B and ft = A leaves A x B. The fourth lane is untouched.
    case 0x2E:
        r[0] = acc[0] - s[1] * t[2];
        r[1] = acc[1] - s[2] * t[0];
        r[2] = acc[2] - s[0] * t[1];
        r[3] = 0.0f;
        vu0_write_vf(ctx, fd, 0xE, r);
        return;
    case 0x2F: vu0_fmac(ctx, VU0_MINI, 0, dest, fd, fs, t); return;
    case 0x30: if (fd) ctx->vi[id] = (u16)(ctx->vi[is] + ctx->vi[it]); return;
    case 0x31: if (fd) ctx->vi[id] = (u16)(ctx->vi[is] - ctx->vi[it]); return;
    case 0x32: {
        // The fd field is a signed 5-bit immediate here: 31 becomes -1, and the range is -16 to
        // 15.
        s32 imm = (s32)(fd << 27) >> 27;
        if (ft) ctx->vi[it] = (u16)(ctx->vi[is] + imm);
        return;
    }
    case 0x34: if (fd) ctx->vi[id] = ctx->vi[is] & ctx->vi[it]; return;
    case 0x35: if (fd) ctx->vi[id] = ctx->vi[is] | ctx->vi[it]; return;
    case 0x3C: case 0x3D: case 0x3E: case 0x3F: break;
    default: unimplemented(ctx, w);
    }

    // Here fd is part of the opcode, not a destination: fd 11 with low bits 2 gives 46.
    u32 ext = fd * 4 + (w & 3);
    if (ext <= 15) {
        f32 b = t[bc];
        const f32 bv[4] = {b, b, b, b};
        vu0_fmac(ctx, k_fmac_map[fd], 1, dest, 0, fs, bv);
        return;
    }
    // The low two bits choose 0, 4, 12 or 15 fraction bits. With 4, integer 24 becomes 1.5 and 1.5
    // becomes 24 again.
    static const f32 k_itof_scale[4] = {1.0f, 1.0f / 16, 1.0f / 4096, 1.0f / 32768};
    static const f32 k_ftoi_scale[4] = {1.0f, 16.0f, 4096.0f, 32768.0f};
    switch (ext) {
    case 16: case 17: case 18: case 19:
        for (int i = 0; i < 4; ++i) r[i] = (f32)(s32)f2u(s[i]) * k_itof_scale[bc];
        if (ft) vu0_write_vf(ctx, ft, dest, r);
        return;
    case 20: case 21: case 22: case 23: {
        u32 bits[4];
        for (int i = 0; i < 4; ++i) bits[i] = (u32)float_to_int(s[i] * k_ftoi_scale[bc]);
        if (ft) store_bits(vf[ft], dest, bits);
        return;
    }
    case 24: case 25: case 26: case 27: {
        f32 b = t[bc];
        const f32 bv[4] = {b, b, b, b};
        vu0_fmac(ctx, VU0_MUL, 1, dest, 0, fs, bv);
        return;
    }
    case 28: vu0_fmac(ctx, VU0_MUL, 1, dest, 0, fs, qv); return;
    case 29:
        for (int i = 0; i < 4; ++i) r[i] = u2f(f2u(s[i]) & 0x7FFFFFFFu);
        if (ft) vu0_write_vf(ctx, ft, dest, r);
        return;
    case 32: vu0_fmac(ctx, VU0_ADD, 1, dest, 0, fs, qv); return;
    case 33: vu0_fmac(ctx, VU0_MADD, 1, dest, 0, fs, qv); return;
    case 40: vu0_fmac(ctx, VU0_ADD, 1, dest, 0, fs, t); return;
    case 41: vu0_fmac(ctx, VU0_MADD, 1, dest, 0, fs, t); return;
    case 42: vu0_fmac(ctx, VU0_MUL, 1, dest, 0, fs, t); return;
    case 44: vu0_fmac(ctx, VU0_SUB, 1, dest, 0, fs, t); return;
    case 45: vu0_fmac(ctx, VU0_MSUB, 1, dest, 0, fs, t); return;
    case 46:
        r[0] = s[1] * t[2];
        r[1] = s[2] * t[0];
        r[2] = s[0] * t[1];
        r[3] = 0.0f;
        vu0_write_acc(ctx, 0xE, r);
        return;
    // Nothing to wait for: the division cases below write Q at once.
    case 47: case 59: return;
    case 48:
        if (ft) vu0_write_vf(ctx, ft, dest, s);
        return;
    case 49:
        // The rotated copy is needed when ft equals fs, since storing lane by lane would overwrite
        // lane 0 before lane 3 reads it.
        r[0] = s[1], r[1] = s[2], r[2] = s[3], r[3] = s[0];
        if (ft) vu0_write_vf(ctx, ft, dest, r);
        return;
    case 56: ctx->q = divide_q(lane(s, fsf), lane(t, ftf)); return;
    case 57: ctx->q = f2u(std::sqrt(std::fabs(lane(t, ftf)))); return;
    // The root is never negative, so a zero divisor gives the largest float with the numerator's
    // sign.
    case 58: ctx->q = divide_q(lane(s, fsf), std::sqrt(std::fabs(lane(t, ftf)))); return;
    case 60:
        if (ft) ctx->vi[it] = (u16)f2u(lane(s, fsf));
        return;
    case 61: {
        // Sign-extended, so 0xFFFF fills the lanes with 0xFFFFFFFF, a NaN pattern that only a raw
        // store preserves.
        u32 v = (u32)(s32)(s16)ctx->vi[is];
        const u32 bits[4] = {v, v, v, v};
        if (ft) store_bits(vf[ft], dest, bits);
        return;
    }
    default: unimplemented(ctx, w);
    }
}

static int (*g_vu1_busy)();

void vu0_attach_vu1_busy(int (*busy)()) { g_vu1_busy = busy; }

u32 vu0_cfc2(GuestContext* ctx, u32 reg) {
    if (reg < 16) return reg == 0 ? ctx->vi[0] : ctx->vi[reg];
    switch (reg) {
    case 16: return ctx->status;
    case 17: return ctx->mac;
    case 18: return ctx->clip;
    case 22: return ctx->q;
    // With no callback attached, VU1 reads as idle.
    case 29: return g_vu1_busy && g_vu1_busy() ? 0x100 : 0;
    default: return 0;
    }
}

// Integer registers keep the low 16 bits. Writes to register 0 and to control registers without a
// case are dropped.
void vu0_ctc2(GuestContext* ctx, u32 reg, u32 value) {
    if (reg >= 1 && reg < 16) {
        ctx->vi[reg] = (u16)value;
        return;
    }
    switch (reg) {
    case 16: ctx->status = value; return;
    case 18: ctx->clip = value; return;
    case 22: ctx->q = value; return;
    case 31: log_line("vu0", "CMSAR1 = %X (start VU1 microprogram): not emulated yet", value); return;
    default: return;
    }
}
