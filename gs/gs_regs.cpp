#include "gs/gs_regs.h"

#include "gs/prim.h"
#include "gs/transfer.h"

GsRegisterFile g_gs_regs = {.prmodecont = 1};
u32 g_gs_regs_epoch;

void gs_regs_reset() {
    g_gs_regs = GsRegisterFile{.prmodecont = 1};
    ++g_gs_regs_epoch;
}

// Attributes come from PRIM itself while PRMODECONT.AC is 1, else from PRMODE.
static void update_effective_prim(GsRegisterFile& r) {
    r.prim = (r.prmodecont & 1) ? r.prim_raw : (r.prim_raw & 7) | (r.prmode & 0x7F8);
}

static void start_transfer(GsRegisterFile& r, u64 value) {
    r.trxdir = value;
    gs_prim_release();  // transfers run without the frame mutex
    gs_local_upload();  // whatever the previous transfer still had pending lands first
    u32 xdir = (u32)value & 3;
    r.transfer_pixels = 0;
    r.transfer_active = xdir == 0;
    r.dsax = gs_field(r.trxpos, 32, 11);
    r.dsay = gs_field(r.trxpos, 48, 11);
    r.rrw = gs_field(r.trxreg, 0, 12);
    r.rrh = gs_field(r.trxreg, 32, 12);
    if (xdir == 2) gs_local_copy();
}

void gs_reg_write(u32 reg, u64 value) {
    GsRegisterFile& r = g_gs_regs;
    if (!((reg >= GS_RGBAQ && reg <= GS_XYZ2) || reg == GS_FOG || reg == GS_XYZF3 || reg == GS_XYZ3)) ++g_gs_regs_epoch;
    switch (reg) {
    case GS_PRIM:
        r.prim_raw = value;
        update_effective_prim(r);
        r.queue_count = 0;
        return;
    case GS_RGBAQ:
        r.rgbaq = value;
        r.q = u2f((u32)(value >> 32));
        return;
    case GS_ST: r.st = value; return;
    case GS_UV: r.uv = value; return;
    case GS_XYZF2: gs_prim_kick((u32)value & 0xFFFF, (u32)(value >> 16) & 0xFFFF, (u32)(value >> 32) & 0xFFFFFF, 1); return;
    case GS_XYZ2: gs_prim_kick((u32)value & 0xFFFF, (u32)(value >> 16) & 0xFFFF, (u32)(value >> 32), 1); return;
    case GS_XYZF3: gs_prim_kick((u32)value & 0xFFFF, (u32)(value >> 16) & 0xFFFF, (u32)(value >> 32) & 0xFFFFFF, 0); return;
    case GS_XYZ3: gs_prim_kick((u32)value & 0xFFFF, (u32)(value >> 16) & 0xFFFF, (u32)(value >> 32), 0); return;
    case GS_TEX0_1:
    case GS_TEX0_2: r.tex0[reg - GS_TEX0_1] = value; return;
    case GS_CLAMP_1:
    case GS_CLAMP_2: r.clamp[reg - GS_CLAMP_1] = value; return;
    case GS_TEX1_1:
    case GS_TEX1_2: r.tex1[reg - GS_TEX1_1] = value; return;
    case GS_TEX2_1:
    case GS_TEX2_2: {
        // PSM and the CLUT fields come from TEX2; base, size and function stay.
        u64& tex0 = r.tex0[reg - GS_TEX2_1];
        tex0 = (tex0 & 0xE000001FFC0FFFFFull) | (value & 0x1FFFFFE003F00000ull);
        return;
    }
    case GS_XYOFFSET_1:
    case GS_XYOFFSET_2: r.xyoffset[reg - GS_XYOFFSET_1] = value; return;
    case GS_PRMODECONT:
        r.prmodecont = value;
        update_effective_prim(r);
        return;
    case GS_PRMODE:
        r.prmode = value;
        update_effective_prim(r);
        return;
    case GS_TEXA: r.texa = value; return;
    case GS_SCISSOR_1:
    case GS_SCISSOR_2: r.scissor[reg - GS_SCISSOR_1] = value; return;
    case GS_ALPHA_1:
    case GS_ALPHA_2: r.alpha[reg - GS_ALPHA_1] = value; return;
    case GS_TEST_1:
    case GS_TEST_2: r.test[reg - GS_TEST_1] = value; return;
    case GS_FBA_1:
    case GS_FBA_2: r.fba[reg - GS_FBA_1] = value & 1; return;
    case GS_FRAME_1:
    case GS_FRAME_2: r.frame[reg - GS_FRAME_1] = value; return;
    case GS_ZBUF_1:
    case GS_ZBUF_2: r.zbuf[reg - GS_ZBUF_1] = value; return;
    case GS_BITBLTBUF:
        // Image data of a transfer cut short lands where that transfer was going, before the
        // next transfer's destination replaces it.
        if (g_gs_image.length) {
            gs_prim_release();
            gs_local_upload();
        }
        r.bitbltbuf = value;
        return;
    case GS_TRXPOS: r.trxpos = value; return;
    case GS_TRXREG: r.trxreg = value; return;
    case GS_TRXDIR: start_transfer(r, value); return;
    default: return;  // FOG, TEXCLUT, SIGNAL, FINISH and the rest are not emulated
    }
}
