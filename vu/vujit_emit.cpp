// Translator C emitter: the text of one VU1 microprogram as one native function over SSE
// locals, and the text of each instruction. The output is compiled ahead of the build by a C++
// compiler with labels as values and SSE4.1 (see vu/programs).
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include "runtime/log.h"
#include "vu/jit.h"
#include "vu/vu_internal.h"

// Turns one VU1 microprogram, given as instruction pairs and a map of the reachable ones, into the
// C source of a single function, vu_prog. vu1_emit_c runs the analyses first, then writes macros,
// locals, the label table and one labelled block per reachable pair in address order. Each block
// computes the upper result into u, writes the lower instruction, and only then commits u to its
// destination. Two forms exist: the first tracks delay slots and the end bit at run time, the
// second writes delay slots inline and keeps flags, Q and P in locals. Both define macros of the
// same names, so one set of instruction emitters serves them. Text is appended to a VujitText that
// doubles until the formatted piece fits.
size_t vujit_text_grow(VujitText* t, const char* format, ...) {
    for (;;) {
        size_t room = t->capacity - t->length;
        va_list args;
        va_start(args, format);
        int n = t->data ? vsnprintf(t->data + t->length, room, format, args) : -1;
        va_end(args);
        if (t->data && n >= 0 && (size_t)n < room) {
            t->length += (size_t)n;
            return t->length;
        }
        size_t capacity = t->capacity ? t->capacity * 2 : 65536;
        char* grown = (char*)realloc(t->data, capacity);
        if (!grown) fatal(nullptr, "VU1 translator: no memory for %zu bytes of program text", capacity);
        t->data = grown;
        t->capacity = capacity;
        t->data[t->length] = 0;
    }
}

// Resets the record as well as freeing it, so the same VujitText can be appended to again from
// empty. vu1_emit_c does not call this on its result, because it hands the buffer to the caller.
void vujit_text_free(VujitText* t) {
    free(t->data);
    *t = VujitText{};
}

namespace {

// Register names in the text: locals f1-f31 and i1-i15, the constants VF0 and 0u.
struct Names {
    char buf[8];
};
// VF0 becomes a macro constant rather than a local, so it can be read in an expression but must
// not be assigned; the emitters drop writes to register 0 themselves.
Names vf_name(u32 r) {
    Names n;
    if (r == 0) snprintf(n.buf, sizeof n.buf, "VF0");
    else snprintf(n.buf, sizeof n.buf, "f%u", r);
    return n;
}
// VI0 reads as an unsigned zero, so text such as "0u + -1" is still computed in u32 and wraps
// before the address or register mask is applied.
Names vi_name(u32 r) {
    Names n;
    if (r == 0) snprintf(n.buf, sizeof n.buf, "0u");
    else snprintf(n.buf, sizeof n.buf, "i%u", r);
    return n;
}
// The name lives in a temporary that ends with the full expression. Pass the result straight into
// a call; a pointer kept for a later statement would dangle.
#define VF(r) vf_name(r).buf
#define VI(r) vi_name(r).buf

// Picks the highest set bit of dest, x being bit 3: dest 6 (y and z) gives lane 1. An empty dest
// would give 3, so the callers return before asking.
KV_INLINE u32 first_lane(u32 dest) { return dest & 8 ? 0 : dest & 4 ? 1 : dest & 2 ? 2 : 3; }

// it = X: nothing for VI0.
void set_vi(VujitText* t, u32 reg, const char* expr) {
    // VI registers are 16 bits wide but live in u32 locals, and this mask keeps the upper half
    // zero. For example 0 - 1 becomes 0xFFFF. Signed readers cast to s16 for the same reason.
    if (reg) vujit_text_grow(t, "    i%u = (%s) & 0xFFFF;\n", reg, expr);
}

// Load into ft5: a dest-masked assignment, nothing for VF0.
void load_vf(VujitText* t, u32 ft, const char* expr, u32 dest) {
    // Skipping VF0 drops only the load. The address step of LQI and LQD is written separately and
    // still happens.
    if (ft) vujit_emit_blend(t, VF(ft), expr, (int)dest);
}

// Store fs5 through the full or the masked form; address is the VUM argument.
void store_vf(VujitText* t, const char* address, u32 fs, u32 dest) {
    // A full store needs no read. A partial one loads the old quadword and blends, so the lanes
    // outside dest keep their memory contents; an empty dest writes nothing.
    if (dest == 15) vujit_text_grow(t, "    _mm_store_ps(VUM(%s), %s);\n", address, VF(fs));
    else if (dest)
        vujit_text_grow(t, "    { float *m_ = VUM(%s); _mm_store_ps(m_, _mm_blendv_ps(_mm_load_ps(m_), %s, MASK(%u))); }\n",
                        address, VF(fs), dest);
}

void step_vi(VujitText* t, u32 reg, const char* op) {
    // Wraps at 16 bits in both directions: 0xFFFF + 1 gives 0 and 0 - 1 gives 0xFFFF. VI0 stays
    // zero because no step is written for it.
    if (reg) vujit_text_grow(t, "    i%u = (i%u %s 1) & 0xFFFF;\n", reg, reg, op);
}

KV_INLINE bool is_branch_opcode(u32 op) {
    return op == 0x20 || op == 0x21 || op == 0x24 || op == 0x25 || op == 0x28 || op == 0x29 || (op >= 0x2C && op <= 0x2F);
}

// An upper instruction's destination: ACC, or VF reg (none for VF0), written under mask.
void name_dest(u32 reg, bool acc, int mask, int* has_dest, char dest_name[8], int* dest_mask) {
    *dest_mask = mask;
    // For VF0 neither branch runs and has_dest keeps its old value, so callers must clear it
    // beforehand.
    if (acc) {
        snprintf(dest_name, 8, "acc");
        *has_dest = 1;
    } else if (reg) {
        snprintf(dest_name, 8, "f%u", reg);
        *has_dest = 1;
    }
}

// The unclamped value of an FMAC instruction into u.
void emit_fmac_value(VujitText* t, const VuDecodedPair& d) {
    char operand[48];
    switch (d.operand) {
    case VU_OPERAND_FT: snprintf(operand, sizeof operand, "%s", VF(d.ft)); break;
    case VU_OPERAND_BC: snprintf(operand, sizeof operand, "BC(%s, %u)", VF(d.ft), d.bc); break;
    case VU_OPERAND_I: snprintf(operand, sizeof operand, "_mm_set1_ps(IVAL)"); break;
    default: snprintf(operand, sizeof operand, "_mm_set1_ps(QVAL)"); break;
    }
    // Indexed by VuOp, so the order here must follow the enum: ADD, SUB, MADD, MSUB, MUL, MAX,
    // MINI. The product in the MADD and MSUB forms is not clamped on its own; the clamp is applied
    // to the final u.
    static const char* const k_forms[7] = {
        "    u = _mm_add_ps(%s, %s);\n", "    u = _mm_sub_ps(%s, %s);\n",
        "    u = _mm_add_ps(acc, _mm_mul_ps(%s, %s));\n", "    u = _mm_sub_ps(acc, _mm_mul_ps(%s, %s));\n",
        "    u = _mm_mul_ps(%s, %s);\n", "    u = _mm_max_ps(%s, %s);\n", "    u = _mm_min_ps(%s, %s);\n",
    };
    vujit_text_grow(t, k_forms[d.op], VF(d.fs), operand);
}

}  // namespace

// Mask 15 is a plain assignment and mask 0 writes nothing. Otherwise the unselected lanes keep
// dst: mask 9 replaces x and w and leaves y and z.
void vujit_emit_blend(VujitText* t, const char* dst, const char* src, int mask) {
    if (mask == 15) vujit_text_grow(t, "    %s = %s;\n", dst, src);
    else if (mask != 0) vujit_text_grow(t, "    %s = _mm_blendv_ps(%s, %s, MASK(%d));\n", dst, dst, src, mask);
}

// Leaves the result in u and only reports where it belongs. The caller writes it after the lower
// instruction, so the lower half of the pair still reads the old register. CLIP and an empty upper
// report no destination.
void vujit_emit_fmac(VujitText* t, u32 upper, int flags_on, int* has_dest, char dest_name[8], int* dest_mask) {
    VuDecodedPair d;
    vu_decode(&d, 0, upper);
    *has_dest = 0;
    *dest_mask = d.dest;
    auto to = [&](u32 reg, bool acc, int mask) { name_dest(reg, acc, mask, has_dest, dest_name, dest_mask); };
    switch (d.kind) {
    case VU_FMAC: {
        emit_fmac_value(t, d);
        // ADD to MUL are clamped and may set flags; MAX and MINI do neither. vujit_flag_demand
        // draws the same line at VU_MAX when it decides which pairs produce flags, so the two
        // tests must change together. Flags are taken after the clamp, from the value that is
        // stored.
        if (d.op < VU_MAX) {
            vujit_text_grow(t, "    u = vclamp(u);\n");
            if (flags_on) vujit_text_grow(t, "    SETFLAGS(%u, u);\n", d.dest);
        }
        to(d.fd, d.to_acc, d.dest);
        return;
    }
    case VU_OPMSUB:
    case VU_OPMULA:
        // The shuffles arrange fs as y, z, x and ft as z, x, y, giving fs.y*ft.z, fs.z*ft.x and
        // fs.x*ft.y: one half of a cross product. OPMSUB then subtracts this from the half already
        // in ACC.
        vujit_text_grow(t,
                        "    u = _mm_mul_ps(_mm_shuffle_ps(%s, %s, _MM_SHUFFLE(3, 0, 2, 1)), _mm_shuffle_ps(%s, %s, "
                        "_MM_SHUFFLE(3, 1, 0, 2)));\n",
                        VF(d.fs), VF(d.fs), VF(d.ft), VF(d.ft));
        if (d.kind == VU_OPMSUB) vujit_text_grow(t, "    u = _mm_sub_ps(acc, u);\n");
        // The decoded dest is ignored here: these instructions always work on x, y and z. Mask 14
        // clears w in u and also keeps w out of the flags and the destination.
        vujit_text_grow(t, "    u = _mm_and_ps(vclamp(u), MASK(14));\n");
        if (flags_on) vujit_text_grow(t, "    SETFLAGS(14, u);\n");
        to(d.fd, d.kind == VU_OPMULA, 14);
        return;
    case VU_ITOF: {
        // d.scale serves as an index from 0 to 3, standing for 0, 4, 12 and 15 fraction bits. With
        // index 1 the integer 24 becomes 24 / 16 = 1.5.
        static const char* const k_scale[4] = {"1.0f", "(1.0f / 16)", "(1.0f / 4096)", "(1.0f / 32768)"};
        vujit_text_grow(t, "    u = _mm_mul_ps(_mm_cvtepi32_ps(_mm_castps_si128(%s)), _mm_set1_ps(%s));\n", VF(d.fs),
                        k_scale[d.scale]);
        to(d.ft, false, d.dest);
        return;
    }
    case VU_FTOI: {
        static const char* const k_factor[4] = {"1.0f", "16.0f", "4096.0f", "32768.0f"};
        // The SSE conversion returns 0x80000000 for values out of range, which is already the
        // right limit for large negatives. Lanes at or above 2^31 are replaced by 0x7FFFFFFF, so
        // both ends saturate. With index 1, 1.5 becomes 24.
        vujit_text_grow(t,
                        "    { __m128 t_ = _mm_mul_ps(%s, _mm_set1_ps(%s));\n"
                        "      u = _mm_blendv_ps(_mm_castsi128_ps(_mm_cvttps_epi32(t_)), "
                        "_mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)),\n"
                        "                        _mm_cmpge_ps(t_, _mm_set1_ps(2147483648.0f))); }\n",
                        VF(d.fs), k_factor[d.scale]);
        to(d.ft, false, d.dest);
        return;
    }
    case VU_ABS:
        vujit_text_grow(t, "    u = _mm_andnot_ps(_mm_set1_ps(-0.0f), %s);\n", VF(d.fs));
        to(d.ft, false, d.dest);
        return;
    case VU_CLIP:
        // sp_ spreads the three compare bits to positions 0, 2 and 4; the "below -|w|" set is
        // shifted one up to 1, 3 and 5. With fs = (2, -3, 0) and ft.w = 1, x gives 1 and y gives 4
        // << 1, so c_ is 9. CLIPV moves up six bits and keeps the last four judgements; "& 7"
        // drops the w lane.
        vujit_text_grow(t,
                        "    { static const u8 sp_[8] = {0, 1, 4, 5, 16, 17, 20, 21};\n"
                        "      __m128 a_ = %s, l_ = _mm_andnot_ps(_mm_set1_ps(-0.0f), BC(%s, 3));\n"
                        "      u32 c_ = sp_[_mm_movemask_ps(_mm_cmpgt_ps(a_, l_)) & 7] | "
                        "sp_[_mm_movemask_ps(_mm_cmplt_ps(a_, _mm_xor_ps(l_, _mm_set1_ps(-0.0f)))) & 7] << 1;\n"
                        "      CLIPV = ((CLIPV << 6) | c_) & 0xFFFFFF; }\n",
                        VF(d.fs), VF(d.ft));
        return;
    default: return;
    }
}

// Returns 0 when the text is complete or nothing is needed, 1 when it set taken and target for a
// branch, and 2 when nothing was written and the interpreter's routine must run it.
// vujit_build_graph also calls this with a scratch buffer just to learn about answer 2. pc is a
// byte address.
int vujit_emit_lower(VujitText* t, u32 w, u32 pc) {
    u32 op = w >> 25;
    u32 it = (w >> 16) & 0xF, is = (w >> 11) & 0xF, id = (w >> 6) & 0xF;
    u32 ft = (w >> 16) & 0x1F, fs = (w >> 11) & 0x1F, dest = (w >> 21) & 0xF;
    u32 fsf = (w >> 21) & 3, ftf = (w >> 23) & 3;
    // Shifting the 11-bit field to the top and back extends its sign: 0x7FF becomes -1. The 5-bit
    // form below does the same for bits 6 to 10.
    s32 imm11 = (s32)(w << 21) >> 21;
    s32 imm5 = (s32)(w << 21) >> 27;
    // Bits 21 to 24, which other instructions use as dest, supply the upper four bits of this
    // immediate. The 12-bit form takes just bit 21 as its top bit.
    u32 imm15 = ((w >> 10) & 0x7800) | (w & 0x7FF);
    u32 imm12 = ((w >> 10) & 0x800) | (w & 0x7FF);
    u32 imm24 = w & 0xFFFFFF;
    // Branch offsets count pairs from the delay slot: at pc 0x10 an offset of -2 gives 0x18 - 0x10
    // = 0x08. The sum may run outside micro memory; the text that uses target at run time masks it
    // with 0x3FFF.
    u32 target = pc + 8 + (u32)imm11 * 8;
    // A link register holds a pair number, not a byte address, and names the pair after the delay
    // slot. The register jumps multiply by 8 to match.
    u32 link = pc / 8 + 2;
    char x[160], a[48];
    switch (op) {
    case 0x00:  // LQ
        snprintf(x, sizeof x, "_mm_load_ps(VUM(%s + %d))", VI(is), imm11);
        load_vf(t, ft, x, dest);
        return 0;
    case 0x01:  // SQ
        snprintf(a, sizeof a, "%s + %d", VI(it), imm11);
        store_vf(t, a, fs, dest);
        return 0;
    case 0x04:  // ILW
        // With no lane selected the register stays unchanged; without this return first_lane would
        // choose w.
        if (!dest) return 0;
        snprintf(x, sizeof x, "((u32 *)VUM(%s + %d))[%u]", VI(is), imm11, first_lane(dest));
        set_vi(t, it, x);
        return 0;
    case 0x05:  // ISW
        // Each selected lane gets a whole 32-bit word. Its upper half is zero because the VI
        // locals never hold more than 16 bits.
        for (u32 k = 0; k < 4; ++k)
            if (dest & (8 >> k)) vujit_text_grow(t, "    ((u32 *)VUM(%s + %d))[%u] = %s;\n", VI(is), imm11, k, VI(it));
        return 0;
    case 0x08:
    case 0x09:  // IADDIU, ISUBIU
        snprintf(x, sizeof x, op == 0x08 ? "%s + %uu" : "%s - %uu", VI(is), imm15);
        set_vi(t, it, x);
        return 0;
    case 0x10: vujit_text_grow(t, "    i1 = (SEEN_%s & 0xFFFFFF) == 0x%Xu;\n", "CLIP", imm24); return 0;
    case 0x11: vujit_text_grow(t, "    FCSET(0x%Xu);\n", imm24); return 0;
    case 0x12: vujit_text_grow(t, "    i1 = (SEEN_%s & 0x%Xu) != 0;\n", "CLIP", imm24); return 0;
    case 0x13: vujit_text_grow(t, "    i1 = ((SEEN_%s | 0x%Xu) & 0xFFFFFF) == 0xFFFFFF;\n", "CLIP", imm24); return 0;
    case 0x14:
        snprintf(x, sizeof x, "(SEEN_%s & 0xFFF) == %uu", "STATUS", imm12);
        set_vi(t, it, x);
        return 0;
    // Only the sticky bits 6 to 11 are taken from the immediate; FSSET keeps the low six bits of
    // the current status.
    case 0x15: vujit_text_grow(t, "    FSSET(0x%Xu);\n", imm12 & 0xFC0); return 0;
    case 0x16:
    case 0x17:
        snprintf(x, sizeof x, op == 0x16 ? "SEEN_%s & %uu" : "SEEN_%s | %uu", "STATUS", imm12);
        set_vi(t, it, x);
        return 0;
    case 0x18:
        snprintf(x, sizeof x, "(SEEN_%s & 0xFFFF) == %s", "MAC", VI(is));
        set_vi(t, it, x);
        return 0;
    case 0x1A:
    case 0x1B:
        snprintf(x, sizeof x, op == 0x1A ? "SEEN_%s & %s" : "SEEN_%s | %s", "MAC", VI(is));
        set_vi(t, it, x);
        return 0;
    case 0x1C:
        snprintf(x, sizeof x, "SEEN_%s & 0xFFF", "CLIP");
        set_vi(t, it, x);
        return 0;
    case 0x20: vujit_text_grow(t, "    taken = 1; target = %uu;\n", target); return 1;
    case 0x21:
        snprintf(x, sizeof x, "%uu", link);
        set_vi(t, it, x);
        vujit_text_grow(t, "    taken = 1; target = %uu;\n", target);
        return 1;
    case 0x24: vujit_text_grow(t, "    taken = 1; target = %s * 8;\n", VI(is)); return 1;
    case 0x25:
        // The target is read before the link is written. If both fields name the same register,
        // the jump must use its old value.
        vujit_text_grow(t, "    taken = 1; target = %s * 8;\n", VI(is));
        snprintf(x, sizeof x, "%uu", link);
        set_vi(t, it, x);
        return 1;
    case 0x28:
    case 0x29:
        // The condition is evaluated here, ahead of the delay slot, so a slot that changes one of
        // these registers does not affect the branch.
        vujit_text_grow(t, "    taken = %s %s %s; target = %uu;\n", VI(it), op == 0x28 ? "==" : "!=", VI(is), target);
        return 1;
    case 0x2C: case 0x2D: case 0x2E: case 0x2F: {
        static const char* const k_tests[4] = {"< 0", "> 0", "<= 0", ">= 0"};
        // The cast to s16 restores the sign that the zero-extended local does not carry: 0xFFFF
        // tests as -1.
        vujit_text_grow(t, "    taken = (s16)%s %s; target = %uu;\n", VI(is), k_tests[op - 0x2C], target);
        return 1;
    }
    case 0x40: break;
    default: return 0;
    }

    u32 function = w & 0x3F;
    if (function == 0x30 || function == 0x31 || function == 0x34 || function == 0x35) {
        // Indexed by function - 0x30. The two empty entries belong to 0x32 and 0x33, which the
        // condition above never lets through.
        static const char* const k_ops[6] = {"+", "-", "", "", "&", "|"};
        if (id) vujit_text_grow(t, "    i%u = (%s %s %s) & 0xFFFF;\n", id, VI(is), k_ops[function - 0x30], VI(it));
        return 0;
    }
    if (function == 0x32) {
        snprintf(x, sizeof x, "%s + %d", VI(is), imm5);
        set_vi(t, it, x);
        return 0;
    }
    if (function < 0x3C) return 0;

    // Joins bits 6 to 10 with the two lowest bits, the same code special2_code computes in the
    // analysis. VU_LOWER_NOP, 0x8000033C, gives 12 << 2 = 0x30, a MOVE with an empty dest.
    u32 code = ((w >> 6) & 0x1F) << 2 | (w & 3);
    // A named copy, because sv is used in later statements and a pointer from VF(fs) would no
    // longer be valid there.
    Names fs_name = vf_name(fs);
    const char* sv = fs_name.buf;
    switch (code) {
    case 0x30: load_vf(t, ft, VF(fs), dest); return 0;  // MOVE
    case 0x31:                                           // MR32
        // Rotates the lanes down by one: x takes y, y takes z, z takes w and w takes x.
        snprintf(x, sizeof x, "_mm_shuffle_ps(%s, %s, _MM_SHUFFLE(0, 3, 2, 1))", VF(fs), VF(fs));
        load_vf(t, ft, x, dest);
        return 0;
    case 0x34:  // LQI
        snprintf(x, sizeof x, "_mm_load_ps(VUM(%s))", VI(is));
        load_vf(t, ft, x, dest);
        // The increment follows the access, whereas LQD and SQD decrement first. Swapping the two
        // statements would address the neighbouring quadword.
        step_vi(t, is, "+");
        return 0;
    case 0x35:  // SQI
        store_vf(t, VI(it), fs, dest);
        step_vi(t, it, "+");
        return 0;
    case 0x36:  // LQD
        step_vi(t, is, "-");
        snprintf(x, sizeof x, "_mm_load_ps(VUM(%s))", VI(is));
        load_vf(t, ft, x, dest);
        return 0;
    case 0x37:  // SQD
        step_vi(t, it, "-");
        store_vf(t, VI(it), fs, dest);
        return 0;
    // The second argument is the number of pairs until Q changes. vujit_qp_pending uses the same 7
    // and 13 to decide where TICKQ is written; a longer latency here alone would leave the count
    // stuck with no tick left to finish it.
    case 0x38: vujit_text_grow(t, "    SETQ(fpu_div(LANE(%s, %u), LANE(%s, %u)), 7);\n", VF(fs), fsf, VF(ft), ftf); return 0;
    case 0x39: vujit_text_grow(t, "    SETQ(sqrtf(fabsf(LANE(%s, %u))), 7);\n", VF(ft), ftf); return 0;
    case 0x3A:
        vujit_text_grow(t, "    SETQ(fpu_div(LANE(%s, %u), sqrtf(fabsf(LANE(%s, %u)))), 13);\n", VF(fs), fsf, VF(ft), ftf);
        return 0;
    case 0x3B: vujit_text_grow(t, "    WAITQ();\n"); return 0;
    case 0x3C:  // MTIR
        snprintf(x, sizeof x, "(u32)_mm_extract_epi32(_mm_castps_si128(%s), %u)", VF(fs), fsf);
        set_vi(t, it, x);
        return 0;
    case 0x3D:  // MFIR
        // Sign-extends the 16-bit value and keeps the integer's bits in the float register, with
        // no numeric conversion: 0xFFFF is stored as 0xFFFFFFFF.
        snprintf(x, sizeof x, "_mm_castsi128_ps(_mm_set1_epi32((s32)(s16)%s))", VI(is));
        load_vf(t, ft, x, dest);
        return 0;
    case 0x3E:  // ILWR
        if (!dest) return 0;
        snprintf(x, sizeof x, "((u32 *)VUM(%s))[%u]", VI(is), first_lane(dest));
        set_vi(t, it, x);
        return 0;
    case 0x3F:  // ISWR
        for (u32 k = 0; k < 4; ++k)
            if (dest & (8 >> k)) vujit_text_grow(t, "    ((u32 *)VUM(%s))[%u] = %s;\n", VI(is), k, VI(it));
        return 0;
    case 0x64: load_vf(t, ft, "_mm_set1_ps(PVAL)", dest); return 0;  // MFP
    case 0x68: set_vi(t, it, "vu1_top"); return 0;
    case 0x69: set_vi(t, it, "vu1_itop"); return 0;
    // No SYNC_OUT is written before this call: the register goes as an argument, and the store
    // text writes straight to vu1_mem rather than to locals.
    case 0x6C: vujit_text_grow(t, "    gif_path1(vu1_mem, %s);\n", VI(is)); return 0;
    // The P latencies in this group must agree with k_p_latency in the analysis, which is indexed
    // by code - 0x70. The codes that fall to the interpreter's routine are given 64 there.
    case 0x70: vujit_text_grow(t, "    SETP(vu_esadd(%s), 11);\n", sv); return 0;
    case 0x71: vujit_text_grow(t, "    SETP(vu_ersadd(%s), 18);\n", sv); return 0;
    case 0x72: vujit_text_grow(t, "    SETP(vu_eleng(%s), 18);\n", sv); return 0;
    case 0x73: vujit_text_grow(t, "    SETP(vu_erleng(%s), 24);\n", sv); return 0;
    case 0x76: vujit_text_grow(t, "    SETP(vu_esum(%s), 12);\n", sv); return 0;
    case 0x78: vujit_text_grow(t, "    SETP(sqrtf(fabsf(LANE(%s, %u))), 12);\n", sv, fsf); return 0;
    case 0x79: vujit_text_grow(t, "    SETP(fpu_div(1.0f, sqrtf(fabsf(LANE(%s, %u)))), 18);\n", sv, fsf); return 0;
    case 0x7A: vujit_text_grow(t, "    SETP(fpu_div(1.0f, LANE(%s, %u)), 12);\n", sv, fsf); return 0;
    case 0x7B: vujit_text_grow(t, "    WAITP();\n"); return 0;
    default: return 2;  // the interpreter's routine runs it
    }
}

namespace {

// Step 3 of both pair forms: the I bit, the NOP, the lower instruction or its fallback. Returns
// vujit_emit_lower's answer, with 3 for a branch through the fallback.
int emit_lower_part(VujitText* t, u32 lower, u32 upper, u32 pc) {
    if (upper >> 31) {
        vujit_text_grow(t, "    { u32 x = 0x%08Xu; memcpy(&IVAL, &x, 4); }\n", lower);
        return 0;
    }
    if (lower == VU_LOWER_NOP) return 0;
    int r = vujit_emit_lower(t, lower, pc);
    if (r != 2) return r;
    bool branch = is_branch_opcode(lower >> 25);
    // The interpreter's routine works on the Vu record, so the locals are written out before it
    // and reloaded after it. The upper result is still in u, which neither macro touches, so the
    // routine sees the registers from before this pair.
    vujit_text_grow(t, "    SYNC_OUT(); %slower(v, 0x%08Xu, %uu, &target); SYNC_IN();\n", branch ? "taken = " : "", lower, pc);
    return branch ? 3 : 2;
}

void emit_upper_write(VujitText* t, int has_dest, const char* name, int mask) {
    if (has_dest) vujit_emit_blend(t, name, "u", mask);
}

}  // namespace

namespace {

// A step of a clamp chain: its value unclamped; at the last step, the check of the end value and
// the rerun of every step clamped when a lane it writes is not finite.
void emit_chain_step(VujitText* t, const u8* pairs, u32 j, u32 length) {
    VuDecodedPair d;
    vu_decode(&d, 0, vu_pair_upper(pairs, j));
    emit_fmac_value(t, d);
    // The chain map holds 1 for the earlier steps and the run's length, at least 2, at its last
    // step. Earlier steps stop here with an unclamped value.
    if (length < 2) return;
    // Reverses dest, where x is bit 3, into lane order with x at bit 0: dest 12 (x and y) becomes
    // 3. Checking the last value is enough, because an infinity or NaN in ACC stays non-finite
    // through the later additions and subtractions.
    u32 lanes = (d.dest >> 3 & 1) | (d.dest >> 1 & 2) | (d.dest << 1 & 4) | (d.dest << 3 & 8);
    vujit_text_grow(t, "    if (KV_UNLIKELY(vnonfinite(u) & %u)) {  /* pairs %u-%u again, each clamped */\n", lanes,
                    j + 1 - length, j);
    // The rerun can start from the registers as they stand: earlier steps wrote only ACC, the
    // lowers between them were NOPs, and the first step does not read ACC.
    for (u32 k = j + 1 - length; k <= j; ++k) {
        vu_decode(&d, 0, vu_pair_upper(pairs, k));
        emit_fmac_value(t, d);
        vujit_text_grow(t, "    u = vclamp(u);\n");
        // The last step is left in u for the caller, which commits it after the lower instruction
        // as for an ordinary pair.
        if (k < j) vujit_emit_blend(t, "acc", "u", d.dest);
    }
    vujit_text_grow(t, "    }\n");
}

}  // namespace

// The order within a pair is fixed: Q and P ticks, upper value, lower instruction, upper write,
// flag stages. Returns 0 for no branch, 1 for a branch written out as text and 2 for one run by
// the fallback.
int vujit_emit_pair(VujitText* t, const u8* pairs, u32 j, int ms_readers, int clip_users, int qp_users,
                    const u8* flags_needed, const u8* qp_pending, const u8* chain) {
    j &= 0x7FF;
    u32 lower = vu_pair_lower(pairs, j), upper = vu_pair_upper(pairs, j);
    if (qp_users) {
        // Ticking comes first, so a result set with latency 7 in pair 10 arrives at the start of
        // pair 17, in time for that pair's upper. The analysis leaves out ticks where no count can
        // be running.
        if (qp_pending[j] & 1) vujit_text_grow(t, "    TICKQ();\n");
        if (qp_pending[j] & 2) vujit_text_grow(t, "    TICKP();\n");
    }
    int has_dest, mask;
    char name[8];
    if (chain && chain[j]) {
        // A chain step is an FMAC: its destination as the plain template names it.
        VuDecodedPair d;
        vu_decode(&d, 0, upper);
        has_dest = 0;
        name_dest(d.fd, d.to_acc, d.dest, &has_dest, name, &mask);
        emit_chain_step(t, pairs, j, chain[j]);
    } else {
        vujit_emit_fmac(t, upper, ms_readers && flags_needed[j], &has_dest, name, &mask);
    }
    int r = emit_lower_part(t, lower, upper, j * 8);
    // Comes after the lower instruction on purpose: the lower reads the old register, and when
    // both halves write the same lanes the upper's result stands.
    emit_upper_write(t, has_dest, name, mask);
    // Advancing at the end of the pair gives the four-pair delay: flags set in pair 10 enter m0
    // there, reach m3 at the end of pair 13 and are first seen by pair 14.
    if (ms_readers) vujit_text_grow(t, "    FLAGS_ADVANCE_MS();\n");
    if (clip_users) vujit_text_grow(t, "    FLAGS_ADVANCE_C();\n");
    if (r == 1) return 1;
    if (r == 3) return 2;
    return 0;
}

// Jumps to a pair's label, or leaves with v->pc set when that pair has no block. Leaving that way
// keeps ret at 1, while the guard and the end bit set it to 0.
void vujit_emit_branch(VujitText* t, const u8* reach, u32 from, u32 to) {
    from &= 0x7FF;
    to &= 0x7FF;
    if (!reach[to]) {
        vujit_text_grow(t, "    v->pc = %uu; goto out;\n", to * 8);
        return;
    }
    // Counts jumps backward or to the same pair, not pairs run, so a program that keeps looping
    // returns with v->pc at the loop target.
    if (to <= from) vujit_text_grow(t, "    if (++guard > (1 << 22)) { v->pc = %uu; ret = 0; goto out; }\n", to * 8);
    vujit_text_grow(t, "    goto p%u;\n", to);
}

namespace {

void define(VujitText* t, const char* macro, const char* text) { vujit_text_grow(t, "#define %s %s\n", macro, text); }

void emit_macros(VujitText* t, bool first) {
    define(t, "VF0", "_mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f)");
    // Builds a full-width lane mask from dest bits, x first: MASK(14) is all ones in x, y and z
    // and zero in w. _mm_blendv_ps looks at the top bit of each lane.
    define(t, "MASK(d)",
           "_mm_castsi128_ps(_mm_setr_epi32(-(((d) >> 3) & 1), -(((d) >> 2) & 1), -(((d) >> 1) & 1), -((d) & 1)))");
    define(t, "BC(x, k)", "_mm_shuffle_ps(x, x, _MM_SHUFFLE(k, k, k, k))");
    define(t, "LANE(x, k)", "_mm_cvtss_f32(BC(x, k))");
    // Addresses count quadwords. The mask wraps them at 1024, the 16 KB of vu1_mem, so negative
    // sums stay inside it, and the shift keeps the 16-byte alignment that _mm_load_ps requires.
    define(t, "VUM(a)", "((float *)(vu1_mem + ((((u32)(a)) & 0x3FF) << 4)))");
    vujit_text_grow(t, "\n");
    // In this form flags, I, Q and P stay in the Vu record, and only the VF, VI and ACC registers
    // become locals.
    if (first) {
        define(t, "IVAL", "v->i");
        define(t, "QVAL", "v->q");
        define(t, "PVAL", "v->p");
        define(t, "CLIPV", "v->clip");
        define(t, "SETFLAGS(d, u)", "set_flags(v, d, u)");
        define(t, "SEEN_MAC", "v->fl_mac[v->fl_pos]");
        define(t, "SEEN_STATUS", "v->fl_status[v->fl_pos]");
        define(t, "SEEN_CLIP", "v->fl_clip[v->fl_pos]");
        define(t, "FCSET(x)", "do { v->clip = (x); flags_set_all(v); } while (0)");
        define(t, "FSSET(x)", "do { v->status = (v->status & 0x3F) | (x); flags_set_all(v); } while (0)");
        define(t, "SETQ(x, l)", "set_q(v, x, l)");
        define(t, "SETP(x, l)", "set_p(v, x, l)");
        define(t, "WAITQ()", "do { if (v->q_wait) { v->q = v->q_next; v->q_wait = 0; } } while (0)");
        define(t, "WAITP()", "do { if (v->p_wait) { v->p = v->p_next; v->p_wait = 0; } } while (0)");
        define(t, "TICK()",
               "do { if (v->q_wait && --v->q_wait == 0) v->q = v->q_next; if (v->p_wait && --v->p_wait == 0) v->p = "
               "v->p_next; } while (0)");
        define(t, "FLAGS_ADVANCE()", "flags_advance(v)");
    } else {
        define(t, "IVAL", "l_i");
        define(t, "QVAL", "l_q");
        define(t, "PVAL", "l_p");
        define(t, "CLIPV", "l_clip");
        // With u = (0, -1, 2, 3) and d = 15, z_ is 8 and s_ is 4, so l_mac becomes 0x48 and the
        // status gains 0xC3. The sticky bits survive through 0xFC0, while Z and S are rebuilt each
        // time. A negative zero counts as both zero and negative.
        define(t, "SETFLAGS(d, u)",
               "do { u32 z_ = vu_rev4[_mm_movemask_ps(_mm_cmpeq_ps(u, _mm_setzero_ps()))] & (d), s_ = "
               "vu_rev4[_mm_movemask_ps(u)] & (d); l_mac = s_ << 4 | z_; l_st = (l_st & 0xFC0) | (z_ ? 0x41 : 0) | (s_ "
               "? 0x82 : 0); } while (0)");
        define(t, "SEEN_MAC", "m3");
        define(t, "SEEN_STATUS", "s3");
        define(t, "SEEN_CLIP", "c3");
        // Fills all four stages, so a value set by FCSET or FSSET is seen from the next pair on.
        // It copies l_mac too, which is why vujit_flag_demand requires current flags at those
        // instructions.
        define(t, "FLAGS_ALL()",
               "do { m0 = m1 = m2 = m3 = l_mac; s0 = s1 = s2 = s3 = l_st; c0 = c1 = c2 = c3 = l_clip; } while (0)");
        define(t, "FCSET(x)", "do { l_clip = (x); FLAGS_ALL(); } while (0)");
        define(t, "FSSET(x)", "do { l_st = (l_st & 0x3F) | (x); FLAGS_ALL(); } while (0)");
        define(t, "SETQ(x, l)", "do { l_qn = clampf(x); l_qw = (l); } while (0)");
        define(t, "SETP(x, l)", "do { l_pn = (x); l_pw = (l); } while (0)");
        define(t, "WAITQ()", "do { if (l_qw) { l_q = l_qn; l_qw = 0; } } while (0)");
        define(t, "WAITP()", "do { if (l_pw) { l_p = l_pn; l_pw = 0; } } while (0)");
        define(t, "TICKQ()", "do { if (l_qw && --l_qw == 0) l_q = l_qn; } while (0)");
        define(t, "TICKP()", "do { if (l_pw && --l_pw == 0) l_p = l_pn; } while (0)");
        // The oldest stage is overwritten first. In the opposite order the newest value would run
        // through all four at once.
        define(t, "FLAGS_ADVANCE_MS()",
               "do { m3 = m2; m2 = m1; m1 = m0; m0 = l_mac; s3 = s2; s2 = s1; s1 = s0; s0 = l_st; } while (0)");
        define(t, "FLAGS_ADVANCE_C()", "do { c3 = c2; c2 = c1; c1 = c0; c0 = l_clip; } while (0)");
    }
    vujit_text_grow(t, "\n");
}

// Ring entries counted from fl_pos, the oldest, which loads into stage 3. With fl_pos 2, m3 comes
// from entry 2, m2 from 3, m1 from 0 and m0 from 1.
const char* const k_stage_index[4] = {"fp_", "(fp_ + 1) & 3", "(fp_ + 2) & 3", "(fp_ + 3) & 3"};

// Builds both directions side by side for the registers the program uses; other registers keep
// their values in the record. A register added to one direction must be added to the other, or a
// fallback call would lose its value.
void emit_sync(VujitText* t, const VujitFacts& f, bool first) {
    VujitText out{}, in{};
    for (u32 n = 1; n < 32; ++n)
        if (f.vf_used[n]) {
            vujit_text_grow(&out, "_mm_store_ps(v->vf[%u].f, f%u); ", n, n);
            vujit_text_grow(&in, "f%u = _mm_load_ps(v->vf[%u].f); ", n, n);
        }
    if (f.acc_user) {
        vujit_text_grow(&out, "_mm_store_ps(v->acc.f, acc); ");
        vujit_text_grow(&in, "acc = _mm_load_ps(v->acc.f); ");
    }
    for (u32 n = 1; n < 16; ++n)
        if (f.vi_used[n]) {
            vujit_text_grow(&out, "v->vi[%u] = (u16)i%u; ", n, n);
            vujit_text_grow(&in, "i%u = v->vi[%u]; ", n, n);
        }
    if (!first) {
        // The ring is stored back unrotated: stage 3 goes to entry 0 and fl_pos becomes 0, so the
        // oldest entry is again the one fl_pos names.
        vujit_text_grow(&out,
                        "v->i = l_i; v->q = l_q; v->q_next = l_qn; v->q_wait = l_qw; v->p = l_p; v->p_next = l_pn; "
                        "v->p_wait = l_pw; v->mac = l_mac; v->status = l_st; v->clip = l_clip; v->fl_pos = 0; ");
        static const char* const k_rings[3][2] = {{"fl_mac", "m"}, {"fl_status", "s"}, {"fl_clip", "c"}};
        for (auto& ring : k_rings)
            for (int k = 0; k < 4; ++k) vujit_text_grow(&out, "v->%s[%d] = %s%d; ", ring[0], k, ring[1], 3 - k);
        // fp_ is loaded here, before the ring lines appended below, because their indexes depend
        // on it. After a SYNC_OUT it has to follow the reset fl_pos.
        vujit_text_grow(&in,
                        "l_i = v->i; l_q = v->q; l_qn = v->q_next; l_p = v->p; l_pn = v->p_next; l_qw = v->q_wait; "
                        "l_pw = v->p_wait; l_mac = v->mac; l_st = v->status; l_clip = v->clip; fp_ = v->fl_pos; ");
        for (auto& ring : k_rings)
            for (int k = 0; k < 4; ++k)
                vujit_text_grow(&in, "%s%d = v->%s[%s]; ", ring[1], 3 - k, ring[0], k_stage_index[k]);
    }
    // A buffer that was never appended to has no data, as when a first-form program uses no
    // registers, so an empty string stands in for it.
    vujit_text_grow(t, "#define SYNC_OUT() do { %s} while (0)\n#define SYNC_IN() do { %s} while (0)\n",
                    out.data ? out.data : "", in.data ? in.data : "");
    vujit_text_free(&out);
    vujit_text_free(&in);
}

void emit_first_form_pair(VujitText* t, const u8* pairs, const u8* reach, const VujitFacts& f, u32 j) {
    u32 lower = vu_pair_lower(pairs, j), upper = vu_pair_upper(pairs, j);
    u32 npc = ((j + 1) & 0x7FF) * 8;
    vujit_text_grow(t, "p%u: {\n", j);
    if (f.qp_readers) vujit_text_grow(t, "    TICK();\n");
    int has_dest, mask;
    char name[8];
    vujit_emit_fmac(t, upper, f.flag_users, &has_dest, name, &mask);
    int r = emit_lower_part(t, lower, upper, j * 8);
    emit_upper_write(t, has_dest, name, mask);
    if (f.flag_users) vujit_text_grow(t, "    FLAGS_ADVANCE();\n");
    // A branch taken in the previous pair left pend set, and its target now replaces the next
    // address. If pair 4 branches, pair 5 runs as the delay slot and goes on to the target. This
    // must precede the line that sets pend, or the slot would be skipped.
    vujit_text_grow(t, "    npc = %uu;\n    if (pend) { pend = 0; npc = ptarget & 0x3FFF; }\n", npc);
    if (r == 1 || r == 3) vujit_text_grow(t, "    if (taken) { pend = 1; ptarget = target; }\n");
    // Tested before this pair's own E bit sets ending, so exactly one more pair runs after the one
    // that carries the bit.
    vujit_text_grow(t, "    if (ending) { v->pc = npc; ret = 0; goto out; }\n");
    if ((upper >> 30) & 1) vujit_text_grow(t, "    ending = 1;\n");
    // v->pc is kept current in each pair, so a jump to out needs no address of its own, including
    // one through a table entry that has no label.
    vujit_text_grow(t, "    v->pc = npc;\n");
    vujit_text_grow(t, "    if (npc != %uu) { if (++guard > (1 << 22)) { ret = 0; goto out; } goto *L2[npc >> 3]; }\n", npc);
    if (reach[(j + 1) & 0x7FF]) {
        // Pair 0 follows pair 2047 but its block is the first in the text, so the wrap needs a
        // goto. Elsewhere the next reachable pair is the next block and control falls into it.
        if (j == 2047) vujit_text_grow(t, "    goto p%u;\n", 0u);
        vujit_text_grow(t, "}\n");
    } else {
        vujit_text_grow(t, "    goto out;\n}\n");
    }
}

void emit_second_form_pair(VujitText* t, const u8* pairs, const u8* reach, const VujitFacts& f, const u8* flags_needed,
                           const u8* qp_pending, const u8* chain, u32 j) {
    u32 lower = vu_pair_lower(pairs, j), upper = vu_pair_upper(pairs, j);
    u32 nx = (j + 1) & 0x7FF;
    vujit_text_grow(t, "p%u: {\n", j);
    int r = vujit_emit_pair(t, pairs, j, f.ms_readers, f.clip_users, f.qp_users, flags_needed, qp_pending, chain);
    // The pair after the E bit is written inline and the function then returns, so nothing falls
    // through to that pair's own block.
    if ((upper >> 30) & 1) {
        vujit_text_grow(t, "    /* E: pair %u */\n", nx);
        vujit_emit_pair(t, pairs, nx, f.ms_readers, f.clip_users, f.qp_users, flags_needed, qp_pending, chain);
        u32 end = ((j + 2) & 0x7FF) * 8;
        // A branch taken in the E-bit pair still decides where the unit stops.
        if (r) vujit_text_grow(t, "    v->pc = taken ? (target & 0x3FFF) : %uu; ret = 0; goto out;\n}\n", end);
        else vujit_text_grow(t, "    v->pc = %uu; ret = 0; goto out;\n}\n", end);
        return;
    }
    if (r == 0) {
        if (reach[nx]) {
            if (j == 2047) vujit_text_grow(t, "    goto p%u;\n", 0u);
            vujit_text_grow(t, "}\n");
        } else {
            // This form keeps no running program counter, so each exit has to store the address
            // itself.
            vujit_text_grow(t, "    v->pc = %uu; goto out;\n}\n", nx * 8);
        }
        return;
    }
    vujit_text_grow(t, "    /* delay slot: pair %u */\n", nx);
    // The slot's text leaves taken and target alone: a branch or end marker directly after another
    // selects the first form, so the slot is neither here. The slot may also have its own block
    // when it is reachable.
    vujit_emit_pair(t, pairs, nx, f.ms_readers, f.clip_users, f.qp_users, flags_needed, qp_pending, chain);
    u32 op = lower >> 25;
    // The whole word can be added because the mask keeps just the 11 offset bits. At pair 10 with
    // offset bits 0x7FE, 11 + 0x7FE = 0x809, which masks to pair 9.
    u32 target = (j + 1 + lower) & 0x7FF;
    // The target of these two is known now, so a plain goto is written and the taken variable is
    // not tested.
    if (r == 1 && (op == 0x20 || op == 0x21)) {
        vujit_emit_branch(t, reach, j, target);
    } else if (r == 1 && op != 0x24 && op != 0x25) {
        vujit_text_grow(t, "    if (taken) {\n");
        vujit_emit_branch(t, reach, j, target);
        vujit_text_grow(t, "    }\n");
        // The untaken path continues after the slot, which has already run inline. Falling through
        // would run it a second time.
        vujit_emit_branch(t, reach, j + 1, (j + 2) & 0x7FF);
    } else {
        // A register target is known only at run time. v->pc is stored before the table jump
        // because an entry without a label leads to out, and the record must then hold the right
        // address.
        vujit_text_grow(t,
                        "    if (taken) { target &= 0x3FFF; if (++guard > (1 << 22)) { v->pc = target; ret = 0; goto out; } "
                        "v->pc = target; goto *L2[target >> 3]; }\n");
        vujit_emit_branch(t, reach, j + 1, (j + 2) & 0x7FF);
    }
    vujit_text_grow(t, "}\n");
}

}  // namespace

// Returns the finished text in a heap buffer the caller must free. pairs and reach cover 2048
// pairs, and start is a pair number, not a byte address.
char* vu1_emit_c(const u8* pairs, u32 start, const u8* reach) {
    start &= 0x7FF;
    VujitFacts f;
    vujit_collect(pairs, reach, &f);
    // Set when a branch or end pair is directly followed by another. Inline delay slots cannot
    // express that, so such programs get the form that tracks them at run time.
    const bool first = f.first_form;

    // One zeroed block holds four maps of 2048 bytes, released together through flags_needed. Zero
    // means no flags, no ticks and no chain, which is what remains where an analysis is not run.
    u8* flags_needed = (u8*)calloc(4, 2048);
    u8* qp_pending = flags_needed + 2048;
    u8* labels = flags_needed + 4096;
    u8* chain = flags_needed + 6144;
    if (!flags_needed) fatal(nullptr, "VU1 translator: no memory for the analysis");
    if (!first && (f.ms_readers || f.qp_users)) {
        VujitGraph* g = (VujitGraph*)malloc(sizeof(VujitGraph));
        if (!g) fatal(nullptr, "VU1 translator: no memory for the successor graph");
        vujit_build_graph(pairs, start, reach, g);
        if (f.ms_readers) vujit_flag_demand(pairs, reach, g, flags_needed);
        if (f.qp_users) vujit_qp_pending(pairs, reach, g, qp_pending);
        free(g);
    }
    vujit_labels(pairs, start, reach, first, labels);
    // Needs the labels and the flag map finished. A jump into the middle of a run would bypass
    // steps that the clamped rerun repeats, and a pair that must set flags cannot leave its value
    // unclamped.
    if (!first) vujit_clamp_chains(pairs, start, reach, labels, flags_needed, chain);

    VujitText t{};
    vujit_text_grow(&t, "/* VU1 program from %03X (%s) */\n#include \"vu/vu_internal.h\"\n\n", start,
                    first ? "registers in locals" : "v3");
    emit_macros(&t, first);
    vujit_text_grow(&t, "int vu_prog(Vu *v) {\n    static void *L2[%d];\n    static int init;\n    if (!init) {\n", 2048);
    // Table entries start at out, so a computed jump to a pair without a label leaves the function
    // instead of following a null pointer.
    vujit_text_grow(&t, "        for (int k = 0; k < %d; k++) L2[k] = &&out;\n", 2048);
    for (u32 j = 0; j < 2048; ++j)
        if (labels[j]) vujit_text_grow(&t, "        L2[%u] = &&p%u;\n", j, j);
    vujit_text_grow(&t, "        init = 1;\n    }\n");
    if (first)
        vujit_text_grow(&t,
                        "    int ending = 0, pend = 0, taken = 0, ret = 1;\n    u32 ptarget = 0, target = 0, npc;\n"
                        "    long guard = 0;\n    __m128 u = _mm_setzero_ps();\n");
    else
        vujit_text_grow(&t, "    int taken = 0, ret = 1;\n    u32 target = 0;\n    long guard = 0;\n    __m128 u = _mm_setzero_ps();\n");
    // Not all programs use these locals; the casts keep the compiler quiet about the idle ones.
    vujit_text_grow(&t, "    (void)taken; (void)target; (void)guard; (void)u;\n");
    for (u32 n = 1; n < 32; ++n)
        if (f.vf_used[n]) vujit_text_grow(&t, "    __m128 f%u = _mm_load_ps(v->vf[%u].f);\n", n, n);
    if (f.acc_user) vujit_text_grow(&t, "    __m128 acc = _mm_load_ps(v->acc.f);\n");
    for (u32 n = 1; n < 16; ++n)
        if (f.vi_used[n]) vujit_text_grow(&t, "    u32 i%u = v->vi[%u];\n", n, n);
    if (!first) {
        vujit_text_grow(&t, "    float l_i = v->i, l_q = v->q, l_qn = v->q_next, l_p = v->p, l_pn = v->p_next;\n");
        vujit_text_grow(&t, "    int l_qw = v->q_wait, l_pw = v->p_wait;\n");
        vujit_text_grow(&t, "    u32 l_mac = v->mac, l_st = v->status, l_clip = v->clip, fp_ = v->fl_pos;\n");
        static const char* const k_rings[3][2] = {{"fl_mac", "m"}, {"fl_status", "s"}, {"fl_clip", "c"}};
        for (auto& ring : k_rings) {
            vujit_text_grow(&t, "    u32 ");
            for (int k = 0; k < 4; ++k)
                vujit_text_grow(&t, "%s%s%d = v->%s[%s]", k ? ", " : "", ring[1], 3 - k, ring[0], k_stage_index[k]);
            vujit_text_grow(&t, ";\n");
        }
        vujit_text_grow(&t, "    (void)l_i; (void)l_q; (void)l_qn; (void)l_p; (void)l_pn; (void)l_qw; (void)l_pw;\n");
        vujit_text_grow(&t,
                        "    (void)m3; (void)m2; (void)m1; (void)m0; (void)s3; (void)s2; (void)s1; (void)s0; (void)c3; "
                        "(void)c2; (void)c1; (void)c0;\n");
    }
    emit_sync(&t, f, first);
    // The Q/P bookkeeping assumes nothing is pending at entry; a program that reads Q or P
    // leaves a pending result to the interpreter.
    if (!first && f.qp_readers)
        vujit_text_grow(&t, "    if (l_qw | l_pw) return 2;   /* Q / P on the way: counted only where the program can have them */\n");
    // Entry is at v->pc, which need not be the start pair; if that pair has no label, control goes
    // to out and ret is still 1. The out block stands before the pairs and is reached by goto.
    vujit_text_grow(&t, "    goto *L2[(v->pc & 0x3FFF) >> 3];\nout:\n    SYNC_OUT();\n    return ret;\n");
    // Ascending order is required: a block without a closing goto relies on pair j + 1 being the
    // next text.
    for (u32 j = 0; j < 2048; ++j) {
        if (!reach[j]) continue;
        if (first) emit_first_form_pair(&t, pairs, reach, f, j);
        else emit_second_form_pair(&t, pairs, reach, f, flags_needed, qp_pending, chain, j);
    }
    vujit_text_grow(&t, "}\n");
    free(flags_needed);
    return t.data;
}
