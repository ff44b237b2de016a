// Program reachability and the program hash that keys the built-in VU1 programs. Both must be
// bit-exact: one pair more or less in the walk gives another hash.
#include "vu/vu_internal.h"

u64 g_vu1_hash_seed = VU1_HASH_SEED;

namespace {
// The walk's storage, shared by every call; walks never overlap (one VU1 thread at a time).
u32 s_work[8192];
u8 s_stop[2048];
u8 s_targets[2048];

KV_INLINE u32 lower_opcode(u32 lower) { return lower >> 25; }
}  // namespace

void vujit_branch_kind(const u8* pairs, u32 index, int* is_branch, int* ebit) {
    u32 upper = vu_pair_upper(pairs, index);
    *ebit = (upper >> 30) & 1;
    *is_branch = 0;
    if (upper >> 31) return;
    switch (lower_opcode(vu_pair_lower(pairs, index))) {
    case 0x20: case 0x21: case 0x24: case 0x25:
    case 0x28: case 0x29: case 0x2C: case 0x2D: case 0x2E: case 0x2F: *is_branch = 1; return;
    default: return;
    }
}

unsigned vujit_reg_use(const u8* pairs, const u8* reach, u8* targets) {
    u32 mask = 0;
    for (u32 i = 0; i < 2048; ++i) {
        if (!reach[i] || vu_pair_upper(pairs, i) >> 31) continue;
        u32 lower = vu_pair_lower(pairs, i);
        u32 op = lower_opcode(lower);
        if (op == 0x24 || op == 0x25) mask |= 1u << ((lower >> 11) & 0xF);
    }
    memset(targets, 0, 2048);
    if (!mask) return 0;
    unsigned count = 0;
    for (u32 i = 0; i < 2048; ++i) {
        if (!reach[i] || vu_pair_upper(pairs, i) >> 31) continue;
        u32 lower = vu_pair_lower(pairs, i);
        // IADDIU from VI0 into a register that some JR or JALR jumps through.
        if (lower_opcode(lower) != 0x08 || (lower & 0xF800) != 0 || !(mask >> ((lower >> 16) & 0xF) & 1)) continue;
        u32 candidate = lower & 0x7FF;
        if (!targets[candidate] && !reach[candidate]) ++count;
        targets[candidate] = 1;
    }
    return count;
}

void vu1_reach(const u8* pairs, u32 start, u8* reach) {
    memset(reach, 0, 2048);
    memset(s_stop, 0, sizeof s_stop);
    u32 n = 0;
    s_work[n++] = start & 0x7FF;
    for (;;) {
        if (n == 0) {
            if (vujit_reg_use(pairs, reach, s_targets) == 0) return;
            for (u32 i = 0; i < 2048 && n < 8184; ++i)
                if (s_targets[i] && !reach[i]) s_work[n++] = i;
            continue;
        }
        u32 e = s_work[n - 1] & 0x7FF;
        if (reach[e]) {
            --n;
            continue;
        }
        reach[e] = 1;
        if (s_stop[e]) {
            --n;
            continue;
        }
        u32 nx = (e + 1) & 0x7FF;
        u32 upper = vu_pair_upper(pairs, e);
        if ((upper >> 30) & 1) {
            // The pair after an E-bit pair is reached but never expanded.
            if (reach[nx]) {
                --n;
                continue;
            }
            s_stop[nx] = 1;
            s_work[n - 1] = nx;
            continue;
        }
        if (upper >> 31) {
            s_work[n - 1] = nx;
            continue;
        }
        u32 lower = vu_pair_lower(pairs, e);
        u32 t = (e + 1 + lower) & 0x7FF;
        switch (lower_opcode(lower)) {
        case 0x20:  // B
        case 0x28: case 0x29: case 0x2C: case 0x2D: case 0x2E: case 0x2F:
            s_work[n - 1] = t;
            s_work[n++] = nx;
            break;
        case 0x21:  // BAL
            s_work[n - 1] = t;
            s_work[n++] = (e + 2) & 0x7FF;
            s_work[n++] = nx;
            break;
        case 0x25:  // JALR: its target comes from the register-jump candidates
            s_work[n - 1] = (e + 2) & 0x7FF;
            s_work[n++] = nx;
            break;
        default: s_work[n - 1] = nx; break;
        }
    }
}

u64 vu1_program_hash(const u8* pairs, u32 start, const u8* reach) {
    const u64 P = 0x100000001B3ull;
    u64 h = (0xCBF29CE484222325ull ^ g_vu1_hash_seed) * P;
    h = (h ^ 0xC) * P;
    h ^= start;
    for (u32 i = 0; i < 2048; ++i) {
        if (!reach[i]) continue;
        u64 pair;
        memcpy(&pair, pairs + 8 * i, 8);
        h = (h ^ i) * P;
        h = (h ^ pair) * P;
    }
    return h;
}
