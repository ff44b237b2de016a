// VU0 macro mode: COP2 instructions issued by the EE on the VU0 registers of the context.
#pragma once
#include "runtime/context.h"

enum Vu0Op : u32 { VU0_ADD, VU0_SUB, VU0_MADD, VU0_MSUB, VU0_MAX, VU0_MINI, VU0_MUL };

void vu0_macro(GuestContext* ctx, u32 word);
void vu0_fmac(GuestContext* ctx, u32 operation, int to_acc, u32 dest, u32 fd, u32 fs, const f32 b[4]);
void vu0_write_vf(GuestContext* ctx, u32 reg, u32 dest, const f32 value[4]);
void vu0_write_acc(GuestContext* ctx, u32 dest, const f32 value[4]);
u32 vu0_cfc2(GuestContext* ctx, u32 reg);
// Whether VU1 is busy, for VPU-STAT (control register 29): the GS side registers whether VIF1 or
// GIF transfers are pending; without it VU1 reads as idle.
void vu0_attach_vu1_busy(int (*busy)());
void vu0_ctc2(GuestContext* ctx, u32 reg, u32 value);
