// The VU interpreter: microcode pair by pair on a Vu record, with the unit's flag and latency
// model (flags seen by lower instructions four pairs later, Q and P after fixed numbers of
// pairs, results clamped to the finite range). Every arithmetic step uses the same SSE
// operations as the translated programs, so the two agree to the bit.
#include "runtime/log.h"
#include "vu/vu_internal.h"

// Runs a microprogram on a Vu record from v->pc until the pair after the E bit, or until the pair
// limit. vu_interpret takes a pair from the decode cache, ages Q and P, computes the upper result,
// runs the lower instruction through lower_exec and then stores the upper result, so neither half
// sees the other's register writes. Flag tests read the oldest ring entry, which flags_advance
// replaces at the end of the pair. A taken branch moves pc one pair late.
u32 g_vu_pair_limit = VU_PAIR_LIMIT;
// Pairs left over successive runs: vu_interpret stops at this number and subtracts what it ran.
// VU_UNBOUNDED switches the accounting off.
u64 g_vu_pair_budget = VU_UNBOUNDED;

namespace {

u8 s_unknown_lower[128];  // occurrence counts of the unknown-instruction message, by index

// Indexed by dest with x as bit 8: dest 0xA selects lanes 0 and 2. Blending needs just the top bit
// of a lane, but OPMULA and OPMSUB also AND with a mask, so whole lanes are set.
alignas(16) const u32 k_dest_masks[16][4] = {
    {0, 0, 0, 0}, {0, 0, 0, ~0u}, {0, 0, ~0u, 0}, {0, 0, ~0u, ~0u},
    {0, ~0u, 0, 0}, {0, ~0u, 0, ~0u}, {0, ~0u, ~0u, 0}, {0, ~0u, ~0u, ~0u},
    {~0u, 0, 0, 0}, {~0u, 0, 0, ~0u}, {~0u, 0, ~0u, 0}, {~0u, 0, ~0u, ~0u},
    {~0u, ~0u, 0, 0}, {~0u, ~0u, 0, ~0u}, {~0u, ~0u, ~0u, 0}, {~0u, ~0u, ~0u, ~0u},
};

KV_INLINE __m128 dest_mask(u32 dest) { return _mm_load_ps((const f32*)k_dest_masks[dest & 15]); }
KV_INLINE __m128 vec(const VuVector& r) { return _mm_load_ps(r.f); }

// Register write through the dest mask; register 0 is never written.
KV_INLINE void write_vf(Vu* v, u32 reg, u32 dest, __m128 x) {
    if (reg == 0) return;
    __m128 old = vec(v->vf[reg]);
    _mm_store_ps(v->vf[reg].f, _mm_blendv_ps(old, x, dest_mask(dest)));
}
// Register 0 stays as it is, and values are cut to 16 bits, so incrementing 0xFFFF gives 0.
KV_INLINE void write_vi(Vu* v, u32 reg, u32 value) {
    if (reg) v->vi[reg] = (u16)value;
}

// Quadword A of data memory.
KV_INLINE u8* quad(Vu* v, u32 a) { return v->data + ((a * 16) & v->data_mask); }
// The quadword index wraps at the memory's end: index -1 on VU1 becomes byte 0x3FF0, the last
// quadword. The masked address stays a multiple of 16, as the aligned load needs.
KV_INLINE __m128 load_quad(Vu* v, u32 a) { return _mm_load_ps((const f32*)quad(v, a)); }
KV_INLINE void store_quad(Vu* v, u32 a, u32 dest, __m128 x) {
    f32* m = (f32*)quad(v, a);
    // A full write needs no read of the old quadword; dest 0 leaves memory untouched.
    if (dest == 15) _mm_store_ps(m, x);
    else if (dest) _mm_store_ps(m, _mm_blendv_ps(_mm_load_ps(m), x, dest_mask(dest)));
}
// The highest set bit wins, so dest 6 gives lane 1 (y). Dest 0 would give lane 3, which is why the
// load instructions test dest first.
KV_INLINE u32 first_lane(u32 dest) { return dest & 8 ? 0 : dest & 4 ? 1 : dest & 2 ? 2 : 3; }
KV_INLINE u32 quad_word(Vu* v, u32 a, u32 lane) {
    u32 w;
    memcpy(&w, quad(v, a) + 4 * lane, 4);
    return w;
}
// The 16-bit register arrives widened to 32 bits, so the upper half of a stored lane is zero.
KV_INLINE void store_vi_lanes(Vu* v, u32 a, u32 dest, u32 value) {
    u8* m = quad(v, a);
    for (u32 lane = 0; lane < 4; ++lane)
        if (dest & (8 >> lane)) memcpy(m + 4 * lane, &value, 4);
}
// The lane's bit pattern, not its numeric value.
KV_INLINE u32 raw(const Vu* v, u32 reg, u32 lane) { return f2u(v->vf[reg].f[lane]); }
KV_INLINE __m128 splat_bits(u32 bits) { return _mm_castsi128_ps(_mm_set1_epi32((s32)bits)); }


KV_NOINLINE void unknown_lower(const Vu* v, u32 word, u32 index) {
    // Counted by index, so different words of the same unknown instruction share one message.
    if (s_unknown_lower[index & 0x7F]++ == 0) log_line("vu", "VU%d: unknown lower instruction %08X", (int)v->unit, word);
}

// The second table of the special lower instructions (function 0x3C-0x3F).
KV_INLINE void lower_special2(Vu* v, u32 w) {
    // Built like the upper special table: field 0x0C with low bits 0 gives 0x30, MOVE. fsf and ftf
    // overlap dest, and an instruction uses one reading or the other.
    u32 index = ((w >> 6) & 0x1F) << 2 | (w & 3);
    u32 it = (w >> 16) & 0xF, is = (w >> 11) & 0xF;
    u32 ft = (w >> 16) & 0x1F, fs = (w >> 11) & 0x1F;
    u32 dest = (w >> 21) & 0xF, fsf = (w >> 21) & 3, ftf = (w >> 23) & 3;
    u16* vi = v->vi;
    switch (index) {
    case 0x30: write_vf(v, ft, dest, vec(v->vf[fs])); return;  // MOVE
    case 0x31: {                                                 // MR32
        __m128 a = vec(v->vf[fs]);
        // Rotates the lanes down by one: x takes y, y takes z, z takes w and w takes x.
        write_vf(v, ft, dest, _mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 3, 2, 1)));
        return;
    }
    case 0x34:  // LQI
        write_vf(v, ft, dest, load_quad(v, vi[is]));
        // The increment follows the load, so the old value is the address. With register 0 the
        // write is dropped and the address stays the same.
        write_vi(v, is, vi[is] + 1u);
        return;
    case 0x35:  // SQI
        store_quad(v, vi[it], dest, vec(v->vf[fs]));
        write_vi(v, it, vi[it] + 1u);
        return;
    case 0x36:  // LQD
        // The decrement comes first, and vi[is] is read again afterwards so that the load uses the
        // new value.
        write_vi(v, is, vi[is] - 1u);
        write_vf(v, ft, dest, load_quad(v, vi[is]));
        return;
    case 0x37:  // SQD
        write_vi(v, it, vi[it] - 1u);
        store_quad(v, vi[it], dest, vec(v->vf[fs]));
        return;
    // The wait count drops at the start of each following pair, so a result with latency 7 becomes
    // visible to the seventh pair after this one.
    case 0x38: set_q(v, fpu_div(v->vf[fs].f[fsf], v->vf[ft].f[ftf]), 7); return;           // DIV
    // The absolute value keeps a negative operand from producing a NaN.
    case 0x39: set_q(v, sqrtf(fabsf(v->vf[ft].f[ftf])), 7); return;                         // SQRT
    case 0x3A: set_q(v, fpu_div(v->vf[fs].f[fsf], sqrtf(fabsf(v->vf[ft].f[ftf]))), 13); return;  // RSQRT
    case 0x3B:  // WAITQ
        // Instead of stalling, the pending result is published at once. The upper half of this
        // pair has already read the old Q.
        if (v->q_wait) {
            v->q = v->q_next;
            v->q_wait = 0;
        }
        return;
    // write_vi keeps the low 16 bits of the lane's pattern; no conversion from float takes place.
    case 0x3C: write_vi(v, it, raw(v, fs, fsf)); return;                               // MTIR
    // Sign-extended and stored as an integer pattern: 0xFFFF becomes 0xFFFFFFFF in the lanes
    // written.
    case 0x3D: write_vf(v, ft, dest, splat_bits((u32)(s32)(s16)vi[is])); return;       // MFIR
    case 0x3E:                                                                           // ILWR
        if (dest) write_vi(v, it, quad_word(v, vi[is], first_lane(dest)));
        return;
    case 0x3F: store_vi_lanes(v, vi[is], dest, vi[it]); return;  // ISWR
    case 0x40:                                                     // RNEXT, then as RGET
        // Shifts the 23 mantissa bits left and feeds bit 4 XOR bit 22 into bit 0; the fixed
        // exponent keeps R in the range 1 to 2. Example: 0x3F800010 has bit 4 set and bit 22
        // clear, so it becomes 0x3F800021.
        v->r = (((v->r << 1) | (((v->r >> 4) ^ (v->r >> 22)) & 1)) & 0x7FFFFF) | 0x3F800000;
        write_vf(v, ft, dest, splat_bits(v->r));
        return;
    case 0x41: write_vf(v, ft, dest, splat_bits(v->r)); return;                           // RGET
    case 0x42: v->r = (raw(v, fs, fsf) & 0x7FFFFF) | 0x3F800000; return;                 // RINIT
    case 0x43: v->r = ((v->r ^ raw(v, fs, fsf)) & 0x7FFFFF) | 0x3F800000; return;        // RXOR
    case 0x64: write_vf(v, ft, dest, _mm_set1_ps(v->p)); return;                          // MFP
    // The buffer address that VIF1 stored before it switched tops to the other buffer.
    case 0x68: write_vi(v, it, vu1_top); return;                                          // XTOP
    case 0x69: write_vi(v, it, vu1_itop); return;                                         // XITOP
    case 0x6C:                                                                            // XGKICK
        if (v->unit == 1) vu1_kick(vu1_mem, vi[is]);
        return;
    // set_p stores the value as computed, whereas set_q clamps it.
    case 0x70: set_p(v, vu_esadd(vec(v->vf[fs])), 11); return;   // ESADD
    case 0x71: set_p(v, vu_ersadd(vec(v->vf[fs])), 18); return;  // ERSADD
    case 0x72: set_p(v, vu_eleng(vec(v->vf[fs])), 18); return;   // ELENG
    case 0x73: set_p(v, vu_erleng(vec(v->vf[fs])), 24); return;  // ERLENG
    case 0x74: set_p(v, atan2f(v->vf[fs].f[1], v->vf[fs].f[0]), 54); return;               // EATANxy
    case 0x75: set_p(v, atan2f(v->vf[fs].f[2], v->vf[fs].f[0]), 54); return;               // EATANxz
    case 0x76: set_p(v, vu_esum(vec(v->vf[fs])), 12); return;  // ESUM
    case 0x78: set_p(v, sqrtf(fabsf(v->vf[fs].f[fsf])), 12); return;                       // ESQRT
    case 0x79: set_p(v, fpu_div(1.0f, sqrtf(fabsf(v->vf[fs].f[fsf]))), 18); return;        // ERSQRT
    case 0x7A: set_p(v, fpu_div(1.0f, v->vf[fs].f[fsf]), 12); return;                      // ERCPR
    case 0x7B:                                                                             // WAITP
        if (v->p_wait) {
            v->p = v->p_next;
            v->p_wait = 0;
        }
        return;
    case 0x7C: set_p(v, sinf(v->vf[fs].f[fsf]), 29); return;                        // ESIN
    case 0x7D: set_p(v, atanf(v->vf[fs].f[fsf]), 54); return;                       // EATAN
    case 0x7E: set_p(v, (f32)exp(-(f64)v->vf[fs].f[fsf]), 44); return;              // EEXP
    default: unknown_lower(v, w, index); return;
    }
}

// Returns 1 with *target set when a branch is taken, else 0. The target is not masked here;
// vu_interpret masks it when the branch takes effect.
KV_INLINE int lower_exec(Vu* v, u32 w, u32 pc, u32* target) {
    // Top opcode 0x40, the special group, ends at 0x81FFFFFF; higher words do nothing.
    if (w > 0x81FFFFFFu) return 0;
    u32 it = (w >> 16) & 0xF, is = (w >> 11) & 0xF;
    u32 ft = (w >> 16) & 0x1F, fs = (w >> 11) & 0x1F, dest = (w >> 21) & 0xF;
    // Sign-extended from bit 10: 0x7FF becomes -1. As a branch offset this gives pc + 8 - 8, a
    // branch to the same pair.
    u32 imm11 = (u32)((s32)(w << 21) >> 21);
    // The upper four bits of the immediate lie at bits 21 to 24 and move down to 11 to 14, above
    // the low eleven.
    u32 imm15 = ((w >> 10) & 0x7800) | (w & 0x7FF);
    u32 imm12 = ((w >> 10) & 0x800) | (w & 0x7FF);
    u32 imm24 = w & 0xFFFFFF;
    u16* vi = v->vi;
    u32 branch = pc + 8 + imm11 * 8;
    // The entry about to be overwritten, so it holds the flags as they stood at the end of the
    // fourth pair before this one.
    u32 pos = v->fl_pos;
    switch (w >> 25) {
    case 0x00:  // LQ
        write_vf(v, ft, dest, load_quad(v, imm11 + vi[is]));
        return 0;
    case 0x01: store_quad(v, imm11 + vi[it], dest, vec(v->vf[fs])); return 0;  // SQ
    case 0x04:                                                                   // ILW
        if (dest) write_vi(v, it, quad_word(v, imm11 + vi[is], first_lane(dest)));
        return 0;
    case 0x05: store_vi_lanes(v, imm11 + vi[is], dest, vi[it]); return 0;  // ISW
    case 0x08: write_vi(v, it, vi[is] + imm15); return 0;                  // IADDIU
    case 0x09: write_vi(v, it, vi[is] - imm15); return 0;                  // ISUBIU
    case 0x10: v->vi[1] = ((v->fl_clip[pos] ^ imm24) & 0xFFFFFF) == 0; return 0;          // FCEQ
    case 0x11: v->clip = imm24; flags_set_all(v); return 0;                               // FCSET
    // Replaces the whole ring, so the next pair's flag tests see the new value without the usual
    // delay. A CLIP in the same pair has already run and is overwritten.
    case 0x12: v->vi[1] = (v->fl_clip[pos] & imm24) != 0; return 0;                       // FCAND
    case 0x13: v->vi[1] = ((v->fl_clip[pos] | imm24) & 0xFFFFFF) == 0xFFFFFF; return 0;   // FCOR
    case 0x14: write_vi(v, it, (v->fl_status[pos] & 0xFFF) == imm12); return 0;           // FSEQ
    case 0x15:                                                                            // FSSET
        // Replaces the sticky bits 6 to 11 and keeps the current flags in bits 0 to 5; set_flags
        // in turn carries the sticky bits over from result to result.
        v->status = (v->status & 0x3F) | (imm12 & 0xFC0);
        flags_set_all(v);
        return 0;
    case 0x16: write_vi(v, it, v->fl_status[pos] & imm12); return 0;                 // FSAND
    case 0x17: write_vi(v, it, v->fl_status[pos] | imm12); return 0;                 // FSOR
    case 0x18: write_vi(v, it, (v->fl_mac[pos] & 0xFFFF) == vi[is]); return 0;       // FMEQ
    case 0x1A: write_vi(v, it, v->fl_mac[pos] & vi[is]); return 0;                   // FMAND
    case 0x1B: write_vi(v, it, v->fl_mac[pos] | vi[is]); return 0;                   // FMOR
    case 0x1C: write_vi(v, it, v->fl_clip[pos] & 0xFFF); return 0;                   // FCGET
    case 0x20: *target = branch; return 1;                                           // B
    // The link is the pair after the delay pair, counted in pairs: from pc 0x20 it is 0x30 / 8 =
    // 6.
    case 0x21: write_vi(v, it, (pc + 16) / 8); *target = branch; return 1;           // BAL
    case 0x24: *target = vi[is] * 8u; return 1;                                      // JR
    case 0x25: {                                                                     // JALR
        // Read before the link is written, since both may name the same register.
        u32 t = vi[is] * 8u;
        write_vi(v, it, (pc + 16) / 8);
        *target = t;
        return 1;
    }
    case 0x28: if (vi[it] != vi[is]) return 0; *target = branch; return 1;           // IBEQ
    case 0x29: if (vi[it] == vi[is]) return 0; *target = branch; return 1;           // IBNE
    // Bit 15 is the sign of a 16-bit register.
    case 0x2C: if (!(vi[is] & 0x8000)) return 0; *target = branch; return 1;         // IBLTZ
    case 0x2D: if ((s16)vi[is] <= 0) return 0; *target = branch; return 1;           // IBGTZ
    case 0x2E: if ((s16)vi[is] > 0) return 0; *target = branch; return 1;            // IBLEZ
    case 0x2F: if (vi[is] & 0x8000) return 0; *target = branch; return 1;            // IBGEZ
    case 0x40: break;
    default: return 0;
    }
    // Special lower instructions, by function.
    u32 id = (w >> 6) & 0xF;
    switch (w & 0x3F) {
    case 0x30: write_vi(v, id, vi[is] + vi[it]); return 0;                          // IADD
    case 0x31: write_vi(v, id, vi[is] - vi[it]); return 0;                          // ISUB
    // A five-bit signed immediate from bits 6 to 10: 0x1F means -1.
    case 0x32: write_vi(v, it, vi[is] + (u32)((s32)(w << 21) >> 27)); return 0;     // IADDI
    case 0x34: write_vi(v, id, vi[is] & vi[it]); return 0;                          // IAND
    case 0x35: write_vi(v, id, vi[is] | vi[it]); return 0;                          // IOR
    case 0x3C: case 0x3D: case 0x3E: case 0x3F: lower_special2(v, w); return 0;
    default: return 0;
    }
}

}  // namespace

// A linkable entry to the inlined lower_exec. Ageing Q and P, advancing the flag ring and delaying
// the branch are left to the caller.
int lower(Vu* v, u32 instr, u32 pc, u32* target) { return lower_exec(v, instr, pc, target); }

namespace {
KV_INLINE f32 squares(__m128 x) {
    // Sums x, y and z from left to right in scalar steps; w takes no part.
    f32 a[4];
    _mm_storeu_ps(a, x);
    return a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
}
}  // namespace

f32 vu_esadd(__m128 x) { return squares(x); }
// fpu_div turns a zero sum into the largest float instead of an infinity.
f32 vu_ersadd(__m128 x) { return fpu_div(1.0f, squares(x)); }
f32 vu_eleng(__m128 x) { return sqrtf(squares(x)); }
f32 vu_erleng(__m128 x) { return fpu_div(1.0f, sqrtf(squares(x))); }
f32 vu_esum(__m128 x) {
    f32 a[4];
    _mm_storeu_ps(a, x);
    return a[0] + a[1] + a[2] + a[3];
}

u64 vu_interpret(Vu* v) {
    VuDecodedPair* cache = vu_decoded[v->unit & 1];
    const u32 mmask = v->micro_mask;
    const u64 budget = g_vu_pair_budget;
    // The smaller of the two limits. The cast loses nothing, since budget is then below a 32-bit
    // value.
    const u32 limit = budget < g_vu_pair_limit ? (u32)budget : g_vu_pair_limit;
    u32 pc = v->pc;
    u32 branch_target = 0;
    bool branch_pending = false;
    bool ending = false;
    // Scales for 0, 4, 12 and 15 fraction bits; the two tables are reciprocals of each other.
    static const f32 k_scale_itof[4] = {1.0f, 1.0f / 16, 1.0f / 4096, 1.0f / 32768};
    static const f32 k_scale_ftoi[4] = {1.0f, 16.0f, 4096.0f, 32768.0f};
    u32 n = 0;
    while (n < limit) {
        u32 p = pc & mmask;
        VuDecodedPair* d = &cache[p >> 3];
        // Pairs are decoded on first use and again after vu_micro_written has cleared valid.
        if (KV_UNLIKELY(!d->valid)) {
            u32 lo, up;
            memcpy(&lo, v->micro + p, 4);
            memcpy(&up, v->micro + p + 4, 4);
            vu_decode(d, lo, up);
        }
        ++n;
        pc = (p + 8) & mmask;

        // Done before operands are read, so the pair in which the count reaches zero already uses
        // the new Q or P.
        if (v->q_wait && --v->q_wait == 0) v->q = v->q_next;
        if (v->p_wait && --v->p_wait == 0) v->p = v->p_next;

        // The upper result is computed now and written after the lower instruction.
        __m128 u = _mm_setzero_ps();
        // 0 serves both as no result and as register VF0, so writes to VF0 drop out without a
        // further test.
        u32 dst = 0;  // 0 none, 1-31 VF register, 32 ACC
        u32 wmask = d->dest;
        switch (d->kind) {
        case VU_FMAC: {
            __m128 a = vec(v->vf[d->fs]);
            __m128 b;
            switch (d->operand) {
            case VU_OPERAND_FT: b = vec(v->vf[d->ft]); break;
            case VU_OPERAND_BC: b = _mm_set1_ps(v->vf[d->ft].f[d->bc]); break;
            case VU_OPERAND_I: b = _mm_set1_ps(v->i); break;
            default: b = _mm_set1_ps(v->q); break;
            }
            switch (d->op) {
            case VU_ADD: u = _mm_add_ps(a, b); break;
            case VU_SUB: u = _mm_sub_ps(a, b); break;
            case VU_MADD: u = _mm_add_ps(vec(v->acc), _mm_mul_ps(a, b)); break;
            case VU_MSUB: u = _mm_sub_ps(vec(v->acc), _mm_mul_ps(a, b)); break;
            case VU_MUL: u = _mm_mul_ps(a, b); break;
            case VU_MAX: u = _mm_max_ps(a, b); break;
            default: u = _mm_min_ps(a, b); break;
            }
            // Relies on MAX and MINI coming last in the enum. They pass a lane on unclamped and
            // leave the flags alone.
            if (d->op < VU_MAX) {
                u = vclamp(u);
                set_flags(v, d->dest, u);
            }
            dst = d->to_acc ? 32 : d->fd;
            break;
        }
        case VU_OPMSUB:
        case VU_OPMULA: {
            __m128 a = vec(v->vf[d->fs]), b = vec(v->vf[d->ft]);
            // Multiplies a.yzx by b.zxy, so x gets ay * bz. OPMULA puts one half of a cross
            // product in ACC, and OPMSUB subtracts the other.
            u = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)), _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2)));
            if (d->kind == VU_OPMSUB) u = _mm_sub_ps(vec(v->acc), u);
            // The w lane is cleared and the mask fixed to xyz, whatever the dest field holds.
            u = _mm_and_ps(vclamp(u), dest_mask(14));
            set_flags(v, 14, u);
            dst = d->kind == VU_OPMULA ? 32 : d->fd;
            wmask = 14;
            break;
        }
        case VU_ITOF:
            u = _mm_mul_ps(_mm_cvtepi32_ps(_mm_castps_si128(vec(v->vf[d->fs]))), _mm_set1_ps(k_scale_itof[d->scale]));
            // ITOF, FTOI and ABS name their destination in the ft field; fd belongs to the opcode.
            dst = d->ft;
            break;
        case VU_FTOI: {
            __m128 t = _mm_mul_ps(vec(v->vf[d->fs]), _mm_set1_ps(k_scale_ftoi[d->scale]));
            // The SSE conversion gives 0x80000000 for anything out of range, which is right for
            // large negatives only, so values from 2^31 up are replaced by 0x7FFFFFFF. Example:
            // with scale 16, 1.5 gives 24 and 2^27 gives 0x7FFFFFFF.
            u = _mm_blendv_ps(_mm_castsi128_ps(_mm_cvttps_epi32(t)), _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)),
                              _mm_cmpge_ps(t, _mm_set1_ps(2147483648.0f)));
            dst = d->ft;
            break;
        }
        case VU_ABS:
            u = _mm_andnot_ps(_mm_set1_ps(-0.0f), vec(v->vf[d->fs]));
            dst = d->ft;
            break;
        case VU_CLIP: {
            // Spreads the x, y and z bits to positions 0, 2 and 4, leaving the odd ones for the
            // negative tests. Example: x above |w| and y below -|w| give 1 | 4 << 1 = 9.
            static const u8 spread[8] = {0, 1, 4, 5, 16, 17, 20, 21};
            __m128 a = vec(v->vf[d->fs]);
            __m128 w = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_set1_ps(v->vf[d->ft].f[3]));
            u32 bits = spread[_mm_movemask_ps(_mm_cmpgt_ps(a, w)) & 7] |
                       spread[_mm_movemask_ps(_mm_cmplt_ps(a, _mm_xor_ps(w, _mm_set1_ps(-0.0f)))) & 7] << 1;
            // Keeps the last four tests of six bits each, the newest lowest.
            v->clip = ((v->clip << 6) | bits) & 0xFFFFFF;
            break;
        }
        default: break;
        }

        bool taken = false;
        u32 target = 0;
        // The upper half was computed above, so it used the old I; the new one serves from the
        // next pair on.
        if (d->ibit) v->i = u2f(d->lower);
        else if (!d->lower_nop) taken = lower_exec(v, d->lower, p, &target);

        // Stored after the lower instruction, so in lanes that both halves write the upper result
        // wins.
        if (dst == 32) _mm_store_ps(v->acc.f, _mm_blendv_ps(vec(v->acc), u, dest_mask(wmask)));
        else if (dst) _mm_store_ps(v->vf[dst].f, _mm_blendv_ps(vec(v->vf[dst]), u, dest_mask(wmask)));

        flags_advance(v);

        // Acts on the branch of the previous pair, then records this pair's. The pair after a
        // branch has therefore run before pc moves.
        if (branch_pending) pc = branch_target & mmask;
        branch_pending = taken;
        branch_target = target;
        // Tested before ending is updated, so the pair after the E bit still runs, and a branch
        // from the E-bit pair still sets pc.
        if (ending) break;
        ending = d->ebit;
    }
    // The pair to run next, so a later run can continue from here.
    v->pc = pc;
    g_vu_counters.pairs_interpreted += n;
    if (budget != VU_UNBOUNDED) g_vu_pair_budget = budget - n;
    return n;
}
