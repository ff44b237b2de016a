// The emulated Emotion Engine register file that every guest function works on.
#pragma once
#include "runtime/types.h"

// General registers by their MIPS names; the index is the register number.
enum Reg : u32 {
    ZERO, AT, V0, V1, A0, A1, A2, A3,
    T0, T1, T2, T3, T4, T5, T6, T7,
    S0, S1, S2, S3, S4, S5, S6, S7,
    T8, T9, K0, K1, GP, SP, FP, RA,
};

struct GuestContext {
    u128 gpr[32];  // $zero at byte 0 ... $ra at byte 496
    u128 hi;       // HI, and HI1 in the high half
    u128 lo;       // LO, and LO1 in the high half
    u64 sa;
    f32 fpr[32];
    f32 fpu_acc;
    u32 fcr31;
    u32 fpu_cond;
    alignas(16) f32 vf[32][4];  // VU0 VF0-VF31 (x, y, z, w)
    u16 vi[16];                 // VU0 VI0-VI15
    alignas(16) f32 vu0_acc[4];
    u32 q;  // bit pattern of the VU0 Q register
    u32 status;
    u32 mac;
    u32 clip;
    s32 thread_id;
};

static_assert(__builtin_offsetof(GuestContext, gpr) == 0, "register file starts with gpr");
static_assert(__builtin_offsetof(GuestContext, hi) == 512, "gpr is 32 x 128 bits");
