// What the VU interpreter, the translator and the translated VU1 programs share: the unit's
// state (vu/vu_state.h) and the support routines of the programs. Translated programs include
// this header and nothing else, so everything they name is here. It pulls in SSE4.1
// intrinsics and gives XGKICK its own gif_path1, so it stays out of headers the rest of the
// system includes, and out of sources that include gs/gif.h.
#pragma once
#include <float.h>
#include <math.h>
#include <smmintrin.h>
#include <string.h>

#include "runtime/fpu.h"
#include "vu/vu_state.h"

// Where XGKICK sends its packets: the GIF's PATH1, or a test's capture.
extern void (*vu1_kick)(const u8* vu1_data_memory, u32 address);

// ---- Support of the translated programs --------------------------------------------------

// Reverses four bits, so that SSE lane x lands in the VU's bit 3.
static const u8 vu_rev4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// The unit's result rule, the EE FPU's: an exponent of 255 (infinity, NaN) becomes the largest
// float of the sign, an exponent of 0 (denormal) a zero of the sign; everything else is kept.
static KV_NOINLINE f32 clampf_rule(f32 x) { return fpu_clamp(x); }
// A normal x is kept as it is. The test is made by comparisons, so that on the common path x stays
// in its register and the value does not wait for the test.
static inline f32 clampf(f32 x) {
    if (KV_LIKELY(fabsf(x) >= FLT_MIN && fabsf(x) <= FLT_MAX)) return x;
    return clampf_rule(x);
}

// The VU division: a zero divisor (a denormal counts as zero) gives the largest float with the
// sign of a XOR b, also for 0 / 0.
static KV_NOINLINE f32 fpu_div_rule(f32 a, f32 b) {
    u32 ub = f2u(b);
    if ((ub & 0x7F800000u) == 0) return u2f(((f2u(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    return clampf_rule(a / b);
}
// A divisor and a quotient of normal size need no correction: the plain quotient, tested as in
// clampf. The division does not wait for the divisor's test.
static inline f32 fpu_div(f32 a, f32 b) {
    f32 q = a / b;
    if (KV_LIKELY(fabsf(b) >= FLT_MIN && fabsf(q) >= FLT_MIN && fabsf(q) <= FLT_MAX)) return q;
    return fpu_div_rule(a, b);
}

// Each lane limited to the finite range; a NaN lane becomes -FLT_MAX.
static inline __m128 vclamp(__m128 u) {
    return _mm_min_ps(_mm_max_ps(u, _mm_set1_ps(-3.4028235e38f)), _mm_set1_ps(3.4028235e38f));
}

// The lanes of u (x in bit 0) that hold an infinity or a NaN.
static inline int vnonfinite(__m128 u) {
    const __m128i e = _mm_set1_epi32(0x7F800000);
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(u), e), e)));
}

// MAC and status from the result u under the dest mask d (x = 8 ... w = 1).
static inline void set_flags(Vu* v, u32 d, __m128 u) {
    u32 z = vu_rev4[_mm_movemask_ps(_mm_cmpeq_ps(u, _mm_setzero_ps()))] & d;
    u32 s = vu_rev4[_mm_movemask_ps(u)] & d;
    v->mac = s << 4 | z;
    v->status = (v->status & 0xFC0u) | (z ? 0x41u : 0u) | (s ? 0x82u : 0u);
}

// FSSET and FCSET: every stage of the flag rings sees the current flags at once.
static inline void flags_set_all(Vu* v) {
    for (int k = 0; k < 4; ++k) {
        v->fl_mac[k] = v->mac;
        v->fl_status[k] = v->status;
        v->fl_clip[k] = v->clip;
    }
}

// End of a pair: the oldest ring entry is replaced by the newest flags.
static inline void flags_advance(Vu* v) {
    u32 k = v->fl_pos;
    v->fl_mac[k] = v->mac;
    v->fl_status[k] = v->status;
    v->fl_clip[k] = v->clip;
    v->fl_pos = (k + 1) & 3;
}

static inline void set_q(Vu* v, f32 x, s32 latency) {
    v->q_next = clampf(x);
    v->q_wait = latency;
}
static inline void set_p(Vu* v, f32 x, s32 latency) {
    v->p_next = x;
    v->p_wait = latency;
}

// The EFU's sums over a vector's lanes, shared by the interpreter and the translated programs as
// one compiled routine each: when lanes hold NaNs (FTOI makes such bit patterns), which NaN a sum
// passes on depends on the operand order the compiler picks, so both must run the same code.
KV_NOINLINE f32 vu_esadd(__m128 x);   // x*x + y*y + z*z
KV_NOINLINE f32 vu_ersadd(__m128 x);  // 1 / (x*x + y*y + z*z)
KV_NOINLINE f32 vu_eleng(__m128 x);   // sqrt(x*x + y*y + z*z)
KV_NOINLINE f32 vu_erleng(__m128 x);  // 1 / sqrt(x*x + y*y + z*z)
KV_NOINLINE f32 vu_esum(__m128 x);    // x + y + z + w

// XGKICK: the GIF PATH1 transfer from quadword a of VU1 data memory.
static inline void gif_path1(const u8* memory, u32 a) { vu1_kick(memory, a); }

