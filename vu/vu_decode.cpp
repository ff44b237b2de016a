// The vector units' memories and records, instruction-pair decoding, and the bookkeeping after
// micro memory changes.
#include "vu/vif.h"
#include "vu/vu_internal.h"

// Holds both units' memories and records and turns instruction words into the VuDecodedPair
// entries that the interpreter keeps in vu_decoded, indexed by byte address / 8. vu_decode sorts
// the upper instruction into kind, op and operand; the lower word is stored raw and decoded when
// it runs. A write to micro memory must be followed by vu_micro_written, as in vu_mpg, or the
// interpreter goes on running old entries.
alignas(16) u8 vu0_micro[4096];
// The interpreter reads and writes data memory with aligned SSE operations, so the 16-byte
// alignment is required.
alignas(16) u8 vu0_mem[4096];
alignas(16) u8 vu1_micro[16384];
alignas(16) u8 vu1_mem[16384];
u32 vu1_top;
u32 vu1_itop;

// Each mask is the memory's size minus one, so that addresses wrap at its end.
Vu g_vu[2] = {
    {.data = vu0_mem, .micro = vu0_micro, .data_mask = 0xFFF, .micro_mask = 0xFFF, .unit = 0},
    {.data = vu1_mem, .micro = vu1_micro, .data_mask = 0x3FFF, .micro_mask = 0x3FFF, .unit = 1},
};

// Unit 0 uses the first 512 entries of its row, since 4096 bytes hold 512 pairs.
VuDecodedPair vu_decoded[2][2048];
u8 vu_micro_changed[2] = {1, 1};

void vu_decode(VuDecodedPair* out, u32 lower, u32 upper) {
    *out = VuDecodedPair{};
    out->bc = upper & 3;
    out->dest = (upper >> 21) & 0xF;
    out->fs = (upper >> 11) & 0x1F;
    out->ft = (upper >> 16) & 0x1F;
    out->fd = (upper >> 6) & 0x1F;
    out->ibit = upper >> 31;
    out->ebit = (upper >> 30) & 1;
    out->lower_nop = lower == VU_LOWER_NOP && !out->ibit;
    out->valid = 1;
    out->lower = lower;
    out->upper = upper;

    auto fmac = [out](u8 op, u8 operand) {
        out->kind = VU_FMAC;
        out->op = op;
        out->operand = operand;
    };
    u32 opcode = upper & 0x3F;
    // The upper bits pick the operation and the low two the broadcast lane: 0x0D is ops[3], MSUB,
    // with lane 1 (y).
    if (opcode < 0x1C) {
        // ADDbc, SUBbc, MADDbc, MSUBbc, MAXbc, MINIbc, MULbc
        static const u8 ops[7] = {VU_ADD, VU_SUB, VU_MADD, VU_MSUB, VU_MAX, VU_MINI, VU_MUL};
        fmac(ops[opcode >> 2], VU_OPERAND_BC);
        return;
    }
    switch (opcode) {
    case 0x1C: fmac(VU_MUL, VU_OPERAND_Q); return;
    case 0x1D: fmac(VU_MAX, VU_OPERAND_I); return;
    case 0x1E: fmac(VU_MUL, VU_OPERAND_I); return;
    case 0x1F: fmac(VU_MINI, VU_OPERAND_I); return;
    case 0x20: fmac(VU_ADD, VU_OPERAND_Q); return;
    case 0x21: fmac(VU_MADD, VU_OPERAND_Q); return;
    case 0x22: fmac(VU_ADD, VU_OPERAND_I); return;
    case 0x23: fmac(VU_MADD, VU_OPERAND_I); return;
    case 0x24: fmac(VU_SUB, VU_OPERAND_Q); return;
    case 0x25: fmac(VU_MSUB, VU_OPERAND_Q); return;
    case 0x26: fmac(VU_SUB, VU_OPERAND_I); return;
    case 0x27: fmac(VU_MSUB, VU_OPERAND_I); return;
    case 0x28: fmac(VU_ADD, VU_OPERAND_FT); return;
    case 0x29: fmac(VU_MADD, VU_OPERAND_FT); return;
    case 0x2A: fmac(VU_MUL, VU_OPERAND_FT); return;
    case 0x2B: fmac(VU_MAX, VU_OPERAND_FT); return;
    case 0x2C: fmac(VU_SUB, VU_OPERAND_FT); return;
    case 0x2D: fmac(VU_MSUB, VU_OPERAND_FT); return;
    case 0x2E: out->kind = VU_OPMSUB; return;
    case 0x2F: fmac(VU_MINI, VU_OPERAND_FT); return;
    default: break;
    }
    if (opcode < 0x3C) return;

    // The special table: every entry writes ACC or has no register result of its own.
    out->to_acc = 1;
    // The fd field is part of the opcode here, not a register: field 0x0B with low bits 2 gives
    // 0x2E, OPMULA.
    u32 index = ((upper >> 6) & 0x1F) << 2 | (upper & 3);
    if (index < 0x10) {
        static const u8 ops[4] = {VU_ADD, VU_SUB, VU_MADD, VU_MSUB};
        fmac(ops[index >> 2], VU_OPERAND_BC);
        return;
    }
    if (index < 0x14) {
        out->kind = VU_ITOF;
        // Selects 0, 4, 12 or 15 fraction bits; index 0x12 gives scale 2, which is 12 bits.
        out->scale = index & 3;
        return;
    }
    if (index < 0x18) {
        out->kind = VU_FTOI;
        out->scale = index & 3;
        return;
    }
    if (index < 0x1C) {
        fmac(VU_MUL, VU_OPERAND_BC);
        return;
    }
    switch (index) {
    case 0x1C: fmac(VU_MUL, VU_OPERAND_Q); return;
    case 0x1D: out->kind = VU_ABS; return;
    case 0x1E: fmac(VU_MUL, VU_OPERAND_I); return;
    case 0x1F: out->kind = VU_CLIP; return;
    case 0x20: fmac(VU_ADD, VU_OPERAND_Q); return;
    case 0x21: fmac(VU_MADD, VU_OPERAND_Q); return;
    case 0x22: fmac(VU_ADD, VU_OPERAND_I); return;
    case 0x23: fmac(VU_MADD, VU_OPERAND_I); return;
    case 0x24: fmac(VU_SUB, VU_OPERAND_Q); return;
    case 0x25: fmac(VU_MSUB, VU_OPERAND_Q); return;
    case 0x26: fmac(VU_SUB, VU_OPERAND_I); return;
    case 0x27: fmac(VU_MSUB, VU_OPERAND_I); return;
    case 0x28: fmac(VU_ADD, VU_OPERAND_FT); return;
    case 0x29: fmac(VU_MADD, VU_OPERAND_FT); return;
    case 0x2A: fmac(VU_MUL, VU_OPERAND_FT); return;
    case 0x2C: fmac(VU_SUB, VU_OPERAND_FT); return;
    case 0x2D: fmac(VU_MSUB, VU_OPERAND_FT); return;
    case 0x2E: out->kind = VU_OPMULA; return;
    default: return;  // 0x2B, NOP (0x2F) and 0x30-0x7F have no operation
    }
}

void vu_write_masked(Vu* v, int reg, int dest, const f32 value[4]) {
    if (reg == 0) return;
    // Copied first, so value may overlap the register being written. In dest, x is 8 and w is 1:
    // dest 0xA writes x and z.
    f32 copy[4] = {value[0], value[1], value[2], value[3]};
    for (int lane = 0; lane < 4; ++lane)
        if (dest & (8 >> lane)) v->vf[reg].f[lane] = copy[lane];
}

f32 vu_fdiv(f32 a, f32 b) { return fpu_div(a, b); }

void vu1_generation_bump();

void vu_micro_written(int unit, unsigned byte_start, unsigned byte_count) {
    unit &= 1;
    vu_micro_changed[unit] = 1;
    if (unit == 1) vu1_generation_bump();
    // With no bytes, last could fall before first and the loop would then invalidate the whole
    // unit.
    if (byte_count == 0) return;
    u32 n = unit ? 2048 : 512;
    u32 first = byte_start / 8;
    u32 last = (byte_start + byte_count - 1) / 8;
    // Indexes wrap as the memory does: on unit 1, 16 bytes from 0x3FF8 give first 2047 and last
    // 2048, clearing entries 2047 and 0. The k < n bound ends the loop after one full round for a
    // range longer than the memory.
    for (u32 k = 0, index = first; k < n; ++k, ++index) {
        vu_decoded[unit][index % n].valid = 0;
        if (index == last) break;
    }
}

// Words are compared before they are stored, so uploading the same program again keeps its decoded
// pairs and raises no change flag. The address wraps word by word.
void vu_mpg(int unit, unsigned byte_address, const u32* words, unsigned count) {
    u8* micro = unit ? vu1_micro : vu0_micro;
    u32 mask = unit ? 0x3FFF : 0xFFF;
    bool changed = false;
    for (unsigned k = 0; k < count; ++k) {
        u8* at = micro + ((byte_address + 4 * k) & mask);
        u32 old;
        memcpy(&old, at, 4);
        if (old != words[k]) {
            memcpy(at, &words[k], 4);
            changed = true;
        }
    }
    // One changed word invalidates the pairs of the whole upload.
    if (changed) vu_micro_written(unit, byte_address & mask, 4 * count);
}
