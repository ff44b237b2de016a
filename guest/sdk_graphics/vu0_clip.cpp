// The VU0 library's clip tests, which classify vertices by the sticky sign and zero bits that
// VU0's subtractions leave in its status flag, and the VIF0 and VU0 reset. The macro mode here
// keeps no status flags, so the flag reads back as the 0 written before the subtractions.
#include "guest/engine/math_records.h"
#include "guest/sdk_graphics/sdk_graphics.h"
#include "guest/sdk_graphics/vu0_lanes.h"

namespace guest {

namespace {
constexpr DataAddr vu0_clip_vif0_reset_code = 0x003D65C0;  // two quadwords
constexpr u32 vu0_clip_status = 16, vu0_clip_fbrst = 28;
constexpr f32 vu0_clip_screen = 4096.0f;

// The one-vertex screen test's two subtractions on the register file: p.x, p.y, p.w against
// 0 and 4096 - p.x, 4096 - p.y.
void vu0_clip_screen_pair(GuestContext* ctx, u32 p_reg, u32 bound_reg) {
    const Vf p = vf_reg(ctx, p_reg), zero = vf_reg(ctx, 4), bound = vf_reg(ctx, bound_reg);
    Vf d = vf_reg(ctx, 5);
    d = vf_merge(d, VF_X | VF_Y | VF_W, vf_sub(p, zero));
    d = vf_merge(d, VF_X | VF_Y, vf_sub(bound, p));
    vf_set(ctx, 5, VF_XYZW, d);
}

void vu0_clip_prepare(GuestContext* ctx, u32 bound_reg) {
    vf_set(ctx, 4, VF_XYZW, vf_sub(vf_const0(), vf_const0()));
    vf_set(ctx, bound_reg, VF_X | VF_Y, vf_splat(vu0_clip_screen));
}
}  // namespace

// One-vertex screen test ($a0 p): 0 when 0 < p.x < 4096, 0 < p.y < 4096 and p.w > 0, else the
// status flag's sign (0x80) and zero (0x40) bits.
GUEST_FUNCTION(0x001079A0, 0x80, func_001079A0) {
    const u32 p = arg<0>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    vf_set(ctx, 7, VF_XYZW, vf_load(ctx, p));
    vu0_clip_prepare(ctx, 6);
    vu0_ctc2(ctx, vu0_clip_status, 0);
    vu0_clip_screen_pair(ctx, 7, 6);
    const u32 flags = vu0_cfc2(ctx, vu0_clip_status) & 0xC0;
    gfx_interrupts_restore(ctx, on, self);
    ret(ctx, flags);
}

// Three-vertex screen test ($a0-$a2): the flags of the three, together.
GUEST_FUNCTION(0x00107A20, 0xB0, func_00107A20) {
    const u32 a = arg<0>(ctx), b = arg<1>(ctx), c = arg<2>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    vf_set(ctx, 6, VF_XYZW, vf_load(ctx, a));
    vf_set(ctx, 8, VF_XYZW, vf_load(ctx, b));
    vf_set(ctx, 9, VF_XYZW, vf_load(ctx, c));
    vu0_clip_prepare(ctx, 7);
    vu0_ctc2(ctx, vu0_clip_status, 0);
    vu0_clip_screen_pair(ctx, 6, 7);
    vu0_clip_screen_pair(ctx, 8, 7);
    vu0_clip_screen_pair(ctx, 9, 7);
    const u32 flags = vu0_cfc2(ctx, vu0_clip_status) & 0xC0;
    gfx_interrupts_restore(ctx, on, self);
    ret(ctx, flags);
}

// Bounds test ($a0 lo, $a1 hi, $a2 M, $a3 vertices, $t0 count): 0 when some vertex lies
// strictly inside the bounds scaled by its w after the transform by M, 1 when none does. A
// count of 0 tests nothing and gives 1 (the loop tests its count only after a vertex).
GUEST_FUNCTION(0x00107AD0, 0xF0, func_00107AD0) {
    const u32 lo = arg<0>(ctx), hi = arg<1>(ctx), m = arg<2>(ctx), vertices = arg<3>(ctx);
    u32 count = arg<4>(ctx);
    if (count == 0) {
        ret(ctx, 1);
        return;
    }
    const bool on = gfx_interrupts_off(ctx, self);
    Vf rows[4];
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        rows[i] = vf_load(ctx, m + Matrix4::row_size * i);
        vf_set(ctx, 4 + i, VF_XYZW, rows[i]);
    }
    const Vf vlo = vf_load(ctx, lo), vhi = vf_load(ctx, hi);
    vf_set(ctx, 9, VF_XYZW, vlo);
    vf_set(ctx, 10, VF_XYZW, vhi);
    u32 result = 1;
    u32 vertex = vertices;
    Vf v = vf_load(ctx, vertex);
    for (;;) {
        poll(ctx);
        const Vf q = vf_transform(rows, v);
        Vf lo_w = vf_merge(vlo, VF_XYZ, vf_mul(vlo, vf_bc(q, 3)));
        Vf hi_w = vf_merge(vhi, VF_XYZ, vf_mul(vhi, vf_bc(q, 3)));
        vu0_ctc2(ctx, vu0_clip_status, 0);
        lo_w = vf_merge(lo_w, VF_X | VF_Y | VF_W, vf_sub(q, lo_w));
        hi_w = vf_merge(hi_w, VF_X | VF_Y | VF_W, vf_sub(hi_w, q));
        lo_w.f[3] = vlo.f[3];
        hi_w.f[3] = vhi.f[3];
        vf_set(ctx, 8, VF_XYZW, q);
        vf_set(ctx, 11, VF_XYZW, lo_w);
        vf_set(ctx, 12, VF_XYZW, hi_w);
        vertex += 16;
        v = vf_load(ctx, vertex);
        --count;
        if ((vu0_cfc2(ctx, vu0_clip_status) & 0xC0) == 0) {
            result = 0;
            break;
        }
        if (count == 0) break;
    }
    gfx_interrupts_restore(ctx, on, self);
    ret(ctx, result);
}

// VIF0 and VU0 reset: VIF0's MARK, ERR and FBRST, VU0's reset bit, then VIF0's reset code.
GUEST_FUNCTION(0x00107BC0, 0x80, func_00107BC0) {
    const bool on = gfx_interrupts_off(ctx, self);
    st<u32>(ctx, HwReg::vif0_mark, 0);
    st<u32>(ctx, HwReg::vif0_err, 0);
    st<u32>(ctx, HwReg::vif0_fbrst, 1);
    vu0_ctc2(ctx, vu0_clip_fbrst, vu0_cfc2(ctx, vu0_clip_fbrst) | 2);
    st128(ctx, HwReg::vif0_fifo, ld128(ctx, vu0_clip_vif0_reset_code));
    st128(ctx, HwReg::vif0_fifo, ld128(ctx, vu0_clip_vif0_reset_code + 16));
    gfx_interrupts_restore(ctx, on, self);
}

}  // namespace guest
