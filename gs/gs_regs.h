// GS register file and its register port. A GS recording stores the register file byte for
// byte, so its layout is fixed.
#pragma once
#include "runtime/types.h"

// GS general register addresses.
enum : u32 {
    GS_PRIM = 0x00,
    GS_RGBAQ = 0x01,
    GS_ST = 0x02,
    GS_UV = 0x03,
    GS_XYZF2 = 0x04,
    GS_XYZ2 = 0x05,
    GS_TEX0_1 = 0x06,
    GS_TEX0_2 = 0x07,
    GS_CLAMP_1 = 0x08,
    GS_CLAMP_2 = 0x09,
    GS_FOG = 0x0A,
    GS_XYZF3 = 0x0C,
    GS_XYZ3 = 0x0D,
    GS_TEX1_1 = 0x14,
    GS_TEX1_2 = 0x15,
    GS_TEX2_1 = 0x16,
    GS_TEX2_2 = 0x17,
    GS_XYOFFSET_1 = 0x18,
    GS_XYOFFSET_2 = 0x19,
    GS_PRMODECONT = 0x1A,
    GS_PRMODE = 0x1B,
    GS_TEXA = 0x3B,
    GS_SCISSOR_1 = 0x40,
    GS_SCISSOR_2 = 0x41,
    GS_ALPHA_1 = 0x42,
    GS_ALPHA_2 = 0x43,
    GS_TEST_1 = 0x47,
    GS_TEST_2 = 0x48,
    GS_FBA_1 = 0x4A,
    GS_FBA_2 = 0x4B,
    GS_FRAME_1 = 0x4C,
    GS_FRAME_2 = 0x4D,
    GS_ZBUF_1 = 0x4E,
    GS_ZBUF_2 = 0x4F,
    GS_BITBLTBUF = 0x50,
    GS_TRXPOS = 0x51,
    GS_TRXREG = 0x52,
    GS_TRXDIR = 0x53,
};

// One vertex of the queue, as primitive assembly builds it.
struct GsVertex {
    f32 x, y;  // pixels, offset removed
    u32 z;
    f32 s, t, q;
    u32 u, v;  // 12.4 texel coordinates
    u32 rgba;
};
static_assert(sizeof(GsVertex) == 36);

// Two-element arrays are context 1 then context 2.
struct GsRegisterFile {
    u64 prim;       // effective PRIM, what primitive assembly uses
    u64 prim_raw;   // PRIM as last written
    u64 rgbaq, st, uv, texa, prmodecont, prmode;
    u64 tex0[2], tex1[2], clamp[2], xyoffset[2], scissor[2], alpha[2], test[2], frame[2], zbuf[2];
    u64 fba[2];     // bit 0 only
    u64 bitbltbuf, trxpos, trxreg, trxdir;
    f32 q;          // from the last RGBAQ write or PACKED ST
    GsVertex queue[3];
    s32 queue_count;
    s32 transfer_active;   // host-to-local transfer under way
    u32 dsax, dsay, rrw, rrh;
    u32 transfer_pixels;   // pixels of the rectangle already written
    u32 padding;
};
static_assert(sizeof(GsRegisterFile) == 400);
static_assert(__builtin_offsetof(GsRegisterFile, q) == 0x100);
static_assert(__builtin_offsetof(GsRegisterFile, queue) == 0x104);
static_assert(__builtin_offsetof(GsRegisterFile, queue_count) == 0x170);
static_assert(__builtin_offsetof(GsRegisterFile, transfer_pixels) == 0x188);

extern GsRegisterFile g_gs_regs;
// Advances with every write of a register other than the vertex ones (RGBAQ, ST, UV, FOG and the
// XYZ registers), so that what is built from the registers for the draws can tell at a glance
// that nothing changed. Whatever changes the register file otherwise (a reset, a recording's
// state) advances it too.
extern u32 g_gs_regs_epoch;

// The GS register port: every register value a GIF packet delivers comes through here.
void gs_reg_write(u32 reg, u64 value);
// Back to the power-on state (PRMODECONT 1, everything else 0).
void gs_regs_reset();

// Bits of a register field.
KV_INLINE u32 gs_field(u64 value, u32 shift, u32 bits) { return (u32)(value >> shift) & ((1u << bits) - 1); }
