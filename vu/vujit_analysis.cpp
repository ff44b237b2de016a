// Translator analysis: the program form, the registers held in locals, the successor graph,
// where MAC and status flags must be computed, where Q and P results may be on their way, and
// which pairs need an entry in the label table. Every analysis only widens what is computed.
#include <stdlib.h>

#include "vu/jit.h"
#include "vu/vu_internal.h"

namespace {

KV_INLINE u32 opcode_of(u32 lower) { return lower >> 25; }
KV_INLINE bool ibit_of(const u8* pairs, u32 j) { return vu_pair_upper(pairs, j) >> 31; }
KV_INLINE bool ebit_of(const u8* pairs, u32 j) { return (vu_pair_upper(pairs, j) >> 30) & 1; }
// Extended code of a special lower instruction of the second table, or -1.
KV_INLINE int special2_code(u32 lower) {
    if (opcode_of(lower) != 0x40 || (lower & 0x3F) <= 0x3B) return -1;
    return (int)(((lower >> 4) & 0x7C) | (lower & 3));
}
KV_INLINE bool is_direct_branch(u32 op) { return op == 0x20 || op == 0x21 || (op >= 0x28 && op <= 0x2F && op != 0x2A && op != 0x2B); }

bool branch_or_end(const u8* pairs, u32 j) {
    int is_branch, ebit;
    vujit_branch_kind(pairs, j & 0x7FF, &is_branch, &ebit);
    return is_branch || ebit;
}

// Adds s to the successors of j; a full list sets the overflow flag and, where asked, opens j.
void add_successor(VujitGraph* g, u32 j, u32 s, bool open_on_overflow) {
    if (g->count[j] == 16) {
        g->overflow = 1;
        if (open_on_overflow) g->open[j] = 1;
        return;
    }
    g->succ[j][g->count[j]++] = s;
}

const u8 k_p_latency[16] = {11, 18, 18, 24, 64, 64, 12, 64, 12, 18, 12, 0, 64, 64, 64, 64};

}  // namespace

void vujit_collect(const u8* pairs, const u8* reach, VujitFacts* f) {
    *f = VujitFacts{};
    for (u32 i = 0; i < 2048; ++i) {
        if (!reach[i]) continue;
        if (branch_or_end(pairs, i) && branch_or_end(pairs, i + 1)) f->first_form = 1;
    }
    for (u32 i = 0; i < 2048; ++i) {
        if (!reach[i]) continue;
        u32 lower = vu_pair_lower(pairs, i), upper = vu_pair_upper(pairs, i);
        VuDecodedPair d;
        vu_decode(&d, lower, upper);
        f->vf_used[d.fd] = f->vf_used[d.ft] = f->vf_used[d.fs] = 1;
        if (d.kind == VU_FMAC || d.kind == VU_OPMSUB || d.kind == VU_OPMULA) f->acc_user = 1;
        if (d.kind == VU_FMAC && d.operand == VU_OPERAND_Q) f->qp_readers = 1;
        if (d.ibit) continue;
        f->vf_used[(lower >> 11) & 0x1F] = f->vf_used[(lower >> 16) & 0x1F] = 1;
        f->vi_used[(lower >> 6) & 0xF] = f->vi_used[(lower >> 11) & 0xF] = f->vi_used[(lower >> 16) & 0xF] = 1;
        f->vi_used[1] = 1;
        u32 op = opcode_of(lower);
        if (op >= 0x14 && op <= 0x1B) f->ms_readers = 1;
        if ((op >= 0x10 && op <= 0x13) || op == 0x1C) f->clip_users = 1;
        if (op >= 0x10 && op <= 0x1C) f->flag_users = 1;
        int code = special2_code(lower);
        if ((code >= 0x38 && code <= 0x3B) || (code >= 0x70 && code <= 0x7E)) f->qp_users = 1;
        if (code == 0x64) f->qp_readers = 1;
    }
    if (f->qp_users) f->qp_readers = 1;
    f->vf_used[0] = 0;
    f->vi_used[0] = 0;
}

void vujit_build_graph(const u8* pairs, u32 start, const u8* reach, VujitGraph* g) {
    memset(g, 0, sizeof *g);
    // A register jump may land on any label of the function: the start, the constants loaded
    // for jumps and the return points of BAL and JALR (a JR through the link register).
    u8 targets[2048];
    vujit_labels(pairs, start, reach, 0, targets);
    VujitText scratch{};
    for (u32 j = 0; j < 2048; ++j) {
        if (!reach[j]) continue;
        u32 lower = vu_pair_lower(pairs, j);
        bool ibit = ibit_of(pairs, j), ebit = ebit_of(pairs, j);
        if (!ibit && lower != VU_LOWER_NOP) {
            scratch.length = 0;
            if (vujit_emit_lower(&scratch, lower, j * 8) == 2) g->open[j] = 1;
        }
        u32 nx = (j + 1) & 0x7FF;
        if (reach[nx]) add_successor(g, j, nx, true);
        else g->open[j] = 1;
        if (ebit) {
            // The program ends after this pair's successor, whatever else follows it.
            g->open[nx] = 1;
            continue;
        }
        if (ibit) continue;
        u32 op = opcode_of(lower);
        if (is_direct_branch(op)) {
            u32 t = (j + 1 + lower) & 0x7FF;
            if (reach[t]) add_successor(g, nx, t, true);
            else g->open[nx] = 1;
        } else if (op == 0x24 || op == 0x25) {
            g->open[nx] = 1;
            for (u32 k = 0; k < 2048; ++k)
                if (targets[k] && reach[k]) add_successor(g, nx, k, false);
        }
    }
    vujit_text_free(&scratch);
}

void vujit_flag_demand(const u8* pairs, const u8* reach, const VujitGraph* g, u8* flags_needed) {
    u8* S = (u8*)calloc(5, 2048);
    u8 *R = S + 2048, *W = S + 4096, *A = S + 6144, *B = S + 8192;
    u8 nextA[2048], nextB[2048];
    for (u32 i = 0; i < 2048; ++i) {
        if (!reach[i]) continue;
        u32 lower = vu_pair_lower(pairs, i);
        VuDecodedPair d;
        vu_decode(&d, lower, vu_pair_upper(pairs, i));
        S[i] = (d.kind == VU_FMAC && d.op < VU_MAX) || d.kind == VU_OPMSUB || d.kind == VU_OPMULA;
        if (d.ibit || lower == VU_LOWER_NOP) continue;
        u32 op = opcode_of(lower);
        u32 imm12 = ((lower >> 10) & 0x800) | (lower & 0x7FF);
        // A test of the whole status or of its sticky bits (FSOR passes them all through,
        // whatever its immediate): every pair computes flags.
        if (op == 0x14 || op == 0x17 || (op == 0x16 && (imm12 & 0xFC0))) {
            memset(flags_needed, 1, 2048);
            free(S);
            return;
        }
        if (op >= 0x16 && op <= 0x1B) R[i] = 1;
        if (op == 0x11 || op == 0x15) W[i] = 1;
        if (g->open[i]) R[i] = 1;
    }
    u8* need = flags_needed;
    memcpy(need, W, 2048);
    memcpy(A, R, 2048);
    memcpy(B, g->open, 2048);
    for (int k = 0; k <= 4; ++k) {
        for (u32 i = 0; i < 2048; ++i) {
            if (!reach[i]) continue;
            if ((k >= 1 && A[i]) || (k <= 3 && B[i])) need[i] = 1;
        }
        for (u32 i = 0; i < 2048; ++i) {
            u8 a = 0, b = 0;
            for (u32 n = 0; n < g->count[i]; ++n) {
                a |= A[g->succ[i][n]];
                b |= B[g->succ[i][n]];
            }
            nextA[i] = a;
            nextB[i] = b;
        }
        memcpy(A, nextA, 2048);
        memcpy(B, nextB, 2048);
    }
    // Flags that a pair without a flag result passes on come from the pairs before it.
    for (bool changed = true; changed;) {
        changed = false;
        for (u32 i = 0; i < 2048; ++i) {
            if (!reach[i] || need[i]) continue;
            for (u32 n = 0; n < g->count[i]; ++n) {
                u32 s = g->succ[i][n];
                if (need[s] && !S[s]) {
                    need[i] = 1;
                    changed = true;
                    break;
                }
            }
        }
    }
    free(S);
}

void vujit_qp_pending(const u8* pairs, const u8* reach, const VujitGraph* g, u8* qp_pending) {
    if (g->overflow) {
        memset(qp_pending, 3, 2048);
        return;
    }
    u8 Q[2048] = {}, P[2048] = {};
    for (bool changed = true; changed;) {
        changed = false;
        for (u32 i = 0; i < 2048; ++i) {
            if (!reach[i]) continue;
            u8 q = Q[i] ? Q[i] - 1 : 0, p = P[i] ? P[i] - 1 : 0;
            if (!ibit_of(pairs, i)) {
                int code = special2_code(vu_pair_lower(pairs, i));
                if (code == 0x38 || code == 0x39) q = 7;
                else if (code == 0x3A) q = 13;
                else if (code == 0x3B) q = 0;
                else if (code >= 0x70) p = k_p_latency[code - 0x70];
            }
            for (u32 n = 0; n < g->count[i]; ++n) {
                u32 s = g->succ[i][n];
                if (Q[s] < q) Q[s] = q, changed = true;
                if (P[s] < p) P[s] = p, changed = true;
            }
        }
    }
    for (u32 i = 0; i < 2048; ++i) qp_pending[i] = (Q[i] ? 1 : 0) | (P[i] ? 2 : 0);
}

void vujit_labels(const u8* pairs, u32 start, const u8* reach, int first_form, u8* labels) {
    if (first_form) {
        memcpy(labels, reach, 2048);
        return;
    }
    u8 targets[2048];
    vujit_reg_use(pairs, reach, targets);
    memset(labels, 0, 2048);
    labels[start & 0x7FF] = 1;
    for (u32 j = 0; j < 2048; ++j) {
        if (targets[j]) labels[j] = 1;
        if (reach[j] && !ibit_of(pairs, j) && (vu_pair_lower(pairs, j) & 0xF6000000u) == 0x42000000u)
            labels[(j + 2) & 0x7FF] = 1;
    }
    for (u32 j = 0; j < 2048; ++j) labels[j] &= reach[j];
}

// A run qualifies when every pair after its first is entered only from the pair before it, no
// pair computes flags, and each step reads nothing that the run's own pairs change before its
// last step: the operands are VF registers and broadcasts of them, the lowers before the last
// pair are NOPs, and only the first step may leave ACC unread (it is the one the rerun repeats
// without the old ACC).
void vujit_clamp_chains(const u8* pairs, u32 start, const u8* reach, const u8* labels, const u8* flags_needed, u8* chain) {
    u8 entered[2048], inline_copy[2048] = {};
    memcpy(entered, labels, 2048);
    entered[start & 0x7FF] = 1;
    for (u32 j = 0; j < 2048; ++j) {
        if (!reach[j] || !branch_or_end(pairs, j)) continue;
        // The delay slot (or the pair after an end marker) is written out inside its pair too.
        inline_copy[(j + 1) & 0x7FF] = 1;
        entered[(j + 2) & 0x7FF] = 1;
        u32 lower = vu_pair_lower(pairs, j);
        if (!ibit_of(pairs, j) && is_direct_branch(opcode_of(lower))) entered[(j + 1 + lower) & 0x7FF] = 1;
    }
    memset(chain, 0, 2048);
    for (u32 j = 0; j < 2048;) {
        u32 n = 0, dest = 0;
        for (u32 k = j; k < 2048; ++k) {
            if (!reach[k] || inline_copy[k] || (k > j && entered[k]) || flags_needed[k]) break;
            u32 upper = vu_pair_upper(pairs, k), lower = vu_pair_lower(pairs, k);
            if ((upper >> 30) || branch_or_end(pairs, k)) break;
            VuDecodedPair d;
            vu_decode(&d, 0, upper);
            if (d.kind != VU_FMAC || d.op > VU_MUL || d.dest == 0) break;
            if (d.operand != VU_OPERAND_FT && d.operand != VU_OPERAND_BC) break;
            bool reads_acc = d.op == VU_MADD || d.op == VU_MSUB;
            if (k == j ? reads_acc : (!reads_acc || d.dest != dest)) break;
            dest = d.dest;
            n = k - j + 1;
            if (!d.to_acc || lower != VU_LOWER_NOP) break;
        }
        if (n >= 2) {
            for (u32 k = j; k + 1 < j + n; ++k) chain[k] = 1;
            chain[j + n - 1] = (u8)n;
        }
        j += n ? n : 1;
    }
}
