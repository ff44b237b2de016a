// The vector units' state: the Vu record, the four memories, decoded instruction pairs, and
// the VU side's own interfaces between its parts. Light enough for any VU source; the
// translated programs reach it through vu/vu_internal.h.
#pragma once
#include <string.h>

#include "runtime/types.h"

struct alignas(16) VuVector {
    f32 f[4];  // x, y, z, w
};

// One vector unit. Stored byte for byte in GS recordings and VU1 start recordings: 704 bytes.
struct alignas(16) Vu {
    VuVector vf[32];
    u16 vi[16];
    VuVector acc;
    f32 q;
    f32 p;
    f32 i;
    u32 r;
    f32 q_next;
    s32 q_wait;  // instruction pairs until q_next becomes q; 0 when nothing is pending
    f32 p_next;
    s32 p_wait;
    u32 mac;     // sign flags in bits 4-7, zero flags in bits 0-3; x is the high bit of each group
    u32 status;  // Z bit 0, S bit 1, sticky ZS bit 6, SS bit 7
    u32 clip;    // 24 bits, newest judgement in bits 0-5
    u32 fl_mac[4];
    u32 fl_status[4];
    u32 fl_clip[4];
    u32 fl_pos;  // the ring entry the lower instructions see: the flags of four pairs ago
    u32 pc;      // byte address of the next pair
    u32 reserved0;
    u8* data;   // vu0_mem or vu1_mem
    u8* micro;  // vu0_micro or vu1_micro
    u32 data_mask;
    u32 micro_mask;
    u32 unit;
    u32 reserved1[3];
};
static_assert(sizeof(Vu) == 704, "the Vu record is a file format");
static_assert(__builtin_offsetof(Vu, vi) == 512 && __builtin_offsetof(Vu, acc) == 544, "Vu layout");
static_assert(__builtin_offsetof(Vu, q_next) == 576 && __builtin_offsetof(Vu, mac) == 592, "Vu layout");
static_assert(__builtin_offsetof(Vu, fl_mac) == 604 && __builtin_offsetof(Vu, fl_pos) == 652, "Vu layout");
static_assert(__builtin_offsetof(Vu, data) == 664 && __builtin_offsetof(Vu, unit) == 688, "Vu layout");

// The four memories and the latches VIF1 hands to the running VU1 program.
alignas(16) extern u8 vu0_micro[4096];
alignas(16) extern u8 vu0_mem[4096];
alignas(16) extern u8 vu1_micro[16384];
alignas(16) extern u8 vu1_mem[16384];
extern u32 vu1_top;
extern u32 vu1_itop;

// The two units: g_vu[0] is VU0, g_vu[1] is VU1.
extern Vu g_vu[2];

// A built-in translated program and the table that lists them, sorted by hash.
struct Vu1ProgramRecord {
    u64 hash;
    int (*fn)(Vu*);
};
struct Vu1BuiltinTable {
    u64 seed;
    s32 count;
    const Vu1ProgramRecord* records;
};
inline constexpr u64 VU1_HASH_SEED = 0x1025178C8718F926ull;

// The interpreter's execution of one lower instruction at byte address pc: 1 with the byte
// target in *target when it is a taken branch or a jump, else 0.
int lower(Vu* v, u32 instr, u32 pc, u32* target);

// ---- The VU side's own declarations --------------------------------------------------------

// One decoded instruction pair; the interpreter and the translator share it.
struct VuDecodedPair {
    u8 kind;     // VU_NONE ... VU_CLIP
    u8 op;       // VU_ADD ... VU_MINI
    u8 operand;  // VU_OPERAND_FT ... VU_OPERAND_Q
    u8 bc;
    u8 dest;  // x = bit 3 ... w = bit 0
    u8 fs;
    u8 ft;
    u8 fd;
    u8 to_acc;
    u8 scale;  // FTOI/ITOF: 0, 4, 12 or 15 fraction bits
    u8 ibit;
    u8 ebit;
    u8 lower_nop;
    u8 valid;
    u32 lower;
    u32 upper;
};

enum VuKind : u8 { VU_NONE, VU_FMAC, VU_OPMSUB, VU_OPMULA, VU_ITOF, VU_FTOI, VU_ABS, VU_CLIP };
enum VuOp : u8 { VU_ADD, VU_SUB, VU_MADD, VU_MSUB, VU_MUL, VU_MAX, VU_MINI };
enum VuOperand : u8 { VU_OPERAND_FT, VU_OPERAND_BC, VU_OPERAND_I, VU_OPERAND_Q };

inline constexpr u32 VU_LOWER_NOP = 0x8000033Cu;
inline constexpr u32 VU_PAIR_LIMIT = 0x400000;  // pairs one interpreter run may execute

// Decoded pairs per unit, indexed by pc / 8 (VU0 uses the first 512).
extern VuDecodedPair vu_decoded[2][2048];
// Raised whenever a unit's micro memory changes; KVORAN_VUSNAP reads and clears VU1's.
extern u8 vu_micro_changed[2];

void vu_decode(VuDecodedPair* out, u32 lower, u32 upper);
void vu_write_masked(Vu* v, int reg, int dest, const f32 value[4]);
f32 vu_fdiv(f32 a, f32 b);
void vu_micro_written(int unit, unsigned byte_start, unsigned byte_count);

// Runs the pair loop on v from v->pc until the E bit or the pair limit; returns the pairs run.
u64 vu_interpret(Vu* v);
extern u32 g_vu_pair_limit;  // VU_PAIR_LIMIT; lowered only by the fuzz target
// Instruction pairs the interpreter may still run, over all its runs: VU_UNBOUNDED, except while
// the GS replay bounds the work of one record (a run that reaches 0 stops as at the pair limit).
inline constexpr u64 VU_UNBOUNDED = ~0ull;
extern u64 g_vu_pair_budget;

// Native programs (the built-in table and its caches).
extern const Vu1BuiltinTable g_vu1_builtin_table;  // generated with the programs
extern const Vu1BuiltinTable* g_vu1_builtin;       // the table in use
extern u64 g_vu1_hash_seed;
int (*vu1_builtin_lookup(u64 hash))(Vu*);
int vujit_enabled();
int vujit_enabled_cached();  // vujit_enabled, asked once
int vujit_miss_enabled();    // KVORAN_VUJIT_MISS, read once
void vu1_generation_bump();
int (*vu1_native_lookup(Vu* v))(Vu*);
int vu1_run_native(Vu* v);
// Forgets every cached lookup and the enabled answer; for tests that swap tables.
void vu1_native_reset();

// Statistics of the run driver.
struct VuRunCounters {
    u64 program_starts;
    u64 pairs_interpreted;
    u64 native_runs;
    u64 interpreted_runs;
};
extern VuRunCounters g_vu_counters;

// Reachability and the program hash over 2048 pairs of micro memory (8 bytes each).
void vujit_branch_kind(const u8* pairs, u32 index, int* is_branch, int* ebit);
unsigned vujit_reg_use(const u8* pairs, const u8* reach, u8* targets);
void vu1_reach(const u8* pairs, u32 start, u8* reach);
u64 vu1_program_hash(const u8* pairs, u32 start, const u8* reach);

KV_INLINE u32 vu_pair_lower(const u8* pairs, u32 index) {
    u32 w;
    memcpy(&w, pairs + (index & 0x7FF) * 8, 4);
    return w;
}
KV_INLINE u32 vu_pair_upper(const u8* pairs, u32 index) {
    u32 w;
    memcpy(&w, pairs + (index & 0x7FF) * 8 + 4, 4);
    return w;
}
