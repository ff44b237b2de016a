// The VU1 translator: analysis of one microprogram, the C text of its native function, and the
// scan of a VU1 code packet that finds the programs. Used by the run-time scan, the source
// generator tool and the tests.
#pragma once
#include <stddef.h>

#include "runtime/types.h"

// Growing text: each append formats at the end, doubling the capacity as needed.
struct VujitText {
    char* data;
    size_t length;
    size_t capacity;
};
size_t vujit_text_grow(VujitText* text, const char* format, ...) KV_PRINTF(2, 3);
void vujit_text_free(VujitText* text);

// What the analysis works out about one program (a start and its reach set).
struct VujitFacts {
    int first_form;  // 1 "registers in locals" (a branch or end marker in a delay slot), 0 "(v3)"
    int ms_readers;  // FSEQ ... FMOR (0x14-0x1B)
    int clip_users;  // FCEQ ... FCOR, FCGET
    int flag_users;  // 0x10-0x1C (first form)
    int qp_users;    // DIV, SQRT, RSQRT, WAITQ and the EFU instructions
    int qp_readers;  // Q/P users, or any read of Q (upper Q operand) or of P (MFP)
    int acc_user;
    u8 vf_used[32];
    u8 vi_used[16];
};

// Successor graph of a program's pairs (second form).
struct VujitGraph {
    u32 succ[2048][16];
    u8 count[2048];
    u8 open[2048];  // after this pair, code outside the analysis may run
    u32 overflow;
};

void vujit_collect(const u8* pairs, const u8* reach, VujitFacts* facts);
void vujit_build_graph(const u8* pairs, u32 start, const u8* reach, VujitGraph* graph);
void vujit_flag_demand(const u8* pairs, const u8* reach, const VujitGraph* graph, u8* flags_needed);
void vujit_qp_pending(const u8* pairs, const u8* reach, const VujitGraph* graph, u8* qp_pending);
void vujit_labels(const u8* pairs, u32 start, const u8* reach, int first_form, u8* labels);
// Runs of arithmetic steps into ACC ended by one more (a MULA, MADDAs and a MADD: a matrix times
// a vector), whose clamps can wait for the last step: an infinity or NaN met on the way stays one
// to the end, so a finite end means no step needed its clamp, and any other end reruns the steps
// clamped. chain[j] is 1 for a step whose clamp waits, the run's length at its last step, else 0.
void vujit_clamp_chains(const u8* pairs, u32 start, const u8* reach, const u8* labels, const u8* flags_needed, u8* chain);

// Instruction templates.
void vujit_emit_fmac(VujitText* text, u32 upper, int flags_on, int* has_dest, char dest_name[8], int* dest_mask);
int vujit_emit_lower(VujitText* text, u32 lower, u32 pc);
void vujit_emit_blend(VujitText* text, const char* dst, const char* src, int mask);
// Program text.
// chain (vujit_clamp_chains) may be null: every step clamped.
int vujit_emit_pair(VujitText* text, const u8* pairs, u32 j, int ms_readers, int clip_users, int qp_users,
                    const u8* flags_needed, const u8* qp_pending, const u8* chain);
void vujit_emit_branch(VujitText* text, const u8* reach, u32 from, u32 to);
// The text of the program starting at pair start (free() it).
char* vu1_emit_c(const u8* pairs, u32 start, const u8* reach);

// ---- The code packet scan -------------------------------------------------------------------

// Places the microcode of one packet's MPG commands into image; returns the end byte of the code
// it placed (0 when none) and the packet's length in *consumed.
u32 vujit_parse_mpg(u8* image, const u8* packet, u32 available, u32 load_offset, u32* consumed);

// Called for every distinct program the scan finds, with the micro-memory image it was found in.
using VujitProgramSink = void (*)(void* context, const u8* image, u32 start, const u8* reach, u64 hash);

// Scans a code packet of size bytes (resident code, then overlays); returns the number of
// distinct programs and their number of overlays.
u32 vu1_scan_packet(const u8* packet, u32 size, VujitProgramSink sink, void* context, int* overlays);

// Source writing: the program's text renamed vu_prog_<hash>, with #undef lines for its macros.
void vujit_write_program(VujitText* out, const u8* image, u32 start, const u8* reach, u64 hash);
