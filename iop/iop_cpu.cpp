#include "iop/iop_cpu.h"

#include <cstring>

#include "iop/iop_mem.h"
#include "iop/iop_threads.h"
#include "runtime/log.h"

namespace {

// One entry per word of IOP RAM, looked up before every instruction.
IopHostFunction g_host[IOP_RAM_SIZE / 4];

// Bits 23 to 28 set: nothing there; everything else mirrors the 2 MiB of RAM.
constexpr u32 UNMAPPED_BITS = 0x1F800000;
constexpr u32 UNMAPPED_LOG_LIMIT = 8;
u32 g_unmapped_reads;
u32 g_unmapped_writes;

thread_local u32 t_unwind;

// The tick is looked at every this many instructions.
constexpr int TICK_INTERVAL = 256;

KV_INLINE u32 host_index(u32 address) { return (address >> 2) & (IOP_RAM_SIZE / 4 - 1); }

KV_NOINLINE u32 unmapped_read32(u32 address) {
    if (g_unmapped_reads < UNMAPPED_LOG_LIMIT) {
        ++g_unmapped_reads;
        log_line("iopcpu", "read32 %08X (unmapped: 0)", address);
    }
    return 0;
}

KV_NOINLINE void unmapped_write32(u32 address, u32 value) {
    if (g_unmapped_writes < UNMAPPED_LOG_LIMIT) {
        ++g_unmapped_writes;
        log_line("iopcpu", "write32 %08X = %08X (unmapped)", address, value);
    }
}

KV_INLINE u32 load16(u32 a) {
    a &= IOP_RAM_MASK;
    if (KV_UNLIKELY(a == IOP_RAM_MASK)) return g_iop_mem[a] | (u32)g_iop_mem[0] << 8;
    u16 v;
    memcpy(&v, g_iop_mem + a, 2);
    return v;
}

KV_INLINE void store16(u32 a, u32 v) {
    a &= IOP_RAM_MASK;
    if (KV_UNLIKELY(a == IOP_RAM_MASK)) {
        g_iop_mem[a] = (u8)v;
        g_iop_mem[0] = (u8)(v >> 8);
        return;
    }
    u16 h = (u16)v;
    memcpy(g_iop_mem + a, &h, 2);
}

KV_NOINLINE void unknown_instruction(const char* what, u32 word, u32 address) {
    log_line("iopcpu", "%s %08X at %08X", what, word, address);
}

// The instructions as decoded once. An instruction whose only effect is a write to r0 decodes
// as a no-op, so r0 stays 0 without being cleared after every instruction.
enum IopOp : u8 {
    O_NOP, O_SLL, O_SRL, O_SRA, O_SLLV, O_SRLV, O_SRAV, O_JR, O_JALR, O_SYSCALL, O_BREAK, O_MFHI, O_MTHI,
    O_MFLO, O_MTLO, O_MULT, O_MULTU, O_DIV, O_DIVU, O_ADDU, O_SUBU, O_AND, O_OR, O_XOR, O_NOR, O_SLT, O_SLTU,
    O_BAD_SPECIAL, O_BLTZ, O_BGEZ, O_BLTZAL, O_BGEZAL, O_J, O_JAL, O_BEQ, O_BNE, O_BLEZ, O_BGTZ, O_ADDIU,
    O_SLTI, O_SLTIU, O_ANDI, O_ORI, O_XORI, O_LI, O_LB, O_LH, O_LWL, O_LW, O_LBU, O_LHU, O_LWR,
    O_LW_DISCARD, O_SB, O_SH, O_SWL, O_SW, O_SWR, O_BAD_OP, O_END, O_COUNT
};

struct IopInsn {
    const void* handler;  // the address of op's handler in run_loop, set where it is decoded
    u8 op, rd, rs, rt;
    u32 imm;  // the immediate, the shift amount, or the branch or jump target
    u32 aux;  // the link address, or the instruction's address and word for a log line
};

// run_loop's handler addresses, by op; it publishes them before it decodes anything.
const void* const* g_handlers;
// What closes a run of decoded instructions.
IopInsn end_insn() { return IopInsn{g_handlers[O_END], O_END, 0, 0, 0, 0, 0}; }

KV_INLINE bool iop_op_branches(u8 op) { return (op >= O_JR && op <= O_JALR) || (op >= O_BLTZ && op <= O_BGTZ); }

IopInsn decode(u32 word, u32 addr) {
    const u32 rs = (word >> 21) & 31, rt = (word >> 16) & 31, rd = (word >> 11) & 31, sa = (word >> 6) & 31;
    const u32 simm = (u32)(s32)(s16)word, zimm = word & 0xFFFF;
    const u32 target = addr + 4 + (simm << 2);
    IopInsn d{g_handlers[O_NOP], O_NOP, (u8)rd, (u8)rs, (u8)rt, 0, 0};
    auto set = [&](u8 op, u32 imm = 0, u32 aux = 0) {
        d.op = op;
        d.handler = g_handlers[op];
        d.imm = imm;
        d.aux = aux;
    };
    // Writes only rd (R form) or rt (I form): nothing to do when that is r0.
    auto to_rd = [&](u8 op, u32 imm = 0) { set(rd ? op : (u8)O_NOP, imm); };
    auto to_rt = [&](u8 op, u32 imm = 0) { set(rt ? op : (u8)O_NOP, imm); };
    switch (word >> 26) {
    case 0:
        switch (word & 63) {
        case 0: to_rd(O_SLL, sa); break;
        case 2: to_rd(O_SRL, sa); break;
        case 3: to_rd(O_SRA, sa); break;
        case 4: to_rd(O_SLLV); break;
        case 6: to_rd(O_SRLV); break;
        case 7: to_rd(O_SRAV); break;
        case 8: set(O_JR); break;
        case 9: set(rd ? O_JALR : O_JR, 0, addr + 8); break;
        case 12: set(O_SYSCALL, word, addr); break;
        case 13: set(O_BREAK, word, addr); break;
        case 16: to_rd(O_MFHI); break;
        case 17: set(O_MTHI); break;
        case 18: to_rd(O_MFLO); break;
        case 19: set(O_MTLO); break;
        case 24: set(O_MULT); break;
        case 25: set(O_MULTU); break;
        case 26: set(O_DIV); break;
        case 27: set(O_DIVU); break;
        case 32:
        case 33: to_rd(O_ADDU); break;
        case 34:
        case 35: to_rd(O_SUBU); break;
        case 36: to_rd(O_AND); break;
        case 37: to_rd(O_OR); break;
        case 38: to_rd(O_XOR); break;
        case 39: to_rd(O_NOR); break;
        case 42: to_rd(O_SLT); break;
        case 43: to_rd(O_SLTU); break;
        default: set(O_BAD_SPECIAL, word, addr); break;
        }
        break;
    case 1: {  // REGIMM: bit 0 of rt picks the test, rt 16 and 17 also link
        const bool link = rt == 16 || rt == 17;
        set((rt & 1) ? (link ? O_BGEZAL : O_BGEZ) : (link ? O_BLTZAL : O_BLTZ), target, addr + 8);
        break;
    }
    case 2: set(O_J, (addr & 0xF0000000u) | ((word & 0x03FFFFFFu) << 2)); break;
    case 3: set(O_JAL, (addr & 0xF0000000u) | ((word & 0x03FFFFFFu) << 2), addr + 8); break;
    case 4: set(O_BEQ, target); break;
    case 5: set(O_BNE, target); break;
    case 6: set(O_BLEZ, target); break;
    case 7: set(O_BGTZ, target); break;
    case 8:
    case 9: to_rt(O_ADDIU, simm); break;
    case 10: to_rt(O_SLTI, simm); break;
    case 11: to_rt(O_SLTIU, simm); break;
    case 12: to_rt(O_ANDI, zimm); break;
    case 13: to_rt(O_ORI, zimm); break;
    case 14: to_rt(O_XORI, zimm); break;
    case 15: to_rt(O_LI, word << 16); break;
    case 16:  // COP0: only the status register reads anything
        if (rs == 0) to_rt(O_LI, rd == 12 ? 0x401u : 0u);
        break;
    case 18: break;  // COP2
    // Byte and halfword loads have no effect but their register; word loads log an unmapped read
    // even into r0 (LWL and LWR at the aligned address).
    case 32: to_rt(O_LB, simm); break;
    case 33: to_rt(O_LH, simm); break;
    case 34: set(rt ? O_LWL : O_LW_DISCARD, simm, ~3u); break;
    case 35: set(rt ? O_LW : O_LW_DISCARD, simm, ~0u); break;
    case 36: to_rt(O_LBU, simm); break;
    case 37: to_rt(O_LHU, simm); break;
    case 38: set(rt ? O_LWR : O_LW_DISCARD, simm, ~3u); break;
    case 40: set(O_SB, simm); break;
    case 41: set(O_SH, simm); break;
    case 42: set(O_SWL, simm); break;
    case 43: set(O_SW, simm); break;
    case 46: set(O_SWR, simm); break;
    default: set(O_BAD_OP, word, addr); break;
    }
    return d;
}

// Basic blocks, decoded once: straight code up to a branch or jump and its delay slot. A block
// keeps the words it was decoded from and is used only while IOP RAM still holds them, so code
// that is loaded, moved or patched is decoded afresh, whoever wrote it.
struct IopBlock {
    u32 pc;     // where it starts
    u32 fall;   // where control goes after it when no branch in it is taken
    u32 first;  // its instructions and words in the pools
    u32 len;    // instructions, not counting the closing O_END
};

constexpr u32 BLOCK_MAX = 32;
constexpr u32 INSN_POOL = 1u << 18;
constexpr u32 BLOCK_POOL = 1u << 16;

struct IopBlocks {
    IopBlocks() { blocks[0].pc = 1; }  // block 0 is no block: it matches no word address
    IopInsn insns[INSN_POOL];
    u32 words[INSN_POOL];
    IopBlock blocks[BLOCK_POOL];
    u32 at[IOP_RAM_SIZE / 4];  // the block last decoded at each word; entry 0 is no block
    u32 insn_count = 0;
    u32 block_count = 1;
};
IopBlocks g_blocks;

// Forgets every block: each one decoded so far stops matching its address, so the map's entries
// name nothing until a block is decoded afresh there.
void forget_blocks() {
    for (u32 i = 1; i < g_blocks.block_count; ++i) g_blocks.blocks[i].pc = 1;
    g_blocks.insn_count = 0;
    g_blocks.block_count = 1;
}

// Eight bytes at a time; the last chunk may overlap the one before it.
KV_INLINE bool words_unchanged(const IopBlock& b) {
    const u8* ram = g_iop_mem + (b.pc & IOP_RAM_MASK);
    const u8* words = (const u8*)(g_blocks.words + b.first);
    const u32 n = 4 * b.len;
    if (n < 8) return memcmp(ram, words, 4) == 0;
    u64 diff = 0;
    for (u32 i = 0; i + 8 < n; i += 8) {
        u64 x, y;
        memcpy(&x, ram + i, 8);
        memcpy(&y, words + i, 8);
        diff |= x ^ y;
    }
    u64 x, y;
    memcpy(&x, ram + n - 8, 8);
    memcpy(&y, words + n - 8, 8);
    return (diff | (x ^ y)) == 0;
}

KV_INLINE u32 fetch(u32 address) {
    u32 word;
    memcpy(&word, g_iop_mem + (address & (IOP_RAM_MASK & ~3u)), 4);
    return word;
}

// A block may hold the address only where it runs the address's instruction in line: no host
// function stands there, it is not the sentinel, and it does not wrap to the start of IOP RAM.
KV_INLINE bool in_line(u32 address) {
    return address != IOP_SENTINEL && (address & IOP_RAM_MASK) != 0 && !g_host[host_index(address)];
}

// Decodes the block at pc (word-aligned). Null where none can start there: a branch whose delay
// slot is a branch, or whose delay slot a block cannot hold, runs one instruction at a time.
const IopBlock* decode_block(u32 pc) {
    if (g_blocks.insn_count + BLOCK_MAX + 1 > INSN_POOL || g_blocks.block_count == BLOCK_POOL) forget_blocks();
    IopBlocks& p = g_blocks;
    const u32 first = p.insn_count;
    u32 n = 0;
    while (n < BLOCK_MAX) {
        const u32 a = pc + 4 * n;
        if (n && !in_line(a)) break;
        const u32 word = fetch(a);
        const IopInsn d = decode(word, a);
        if (iop_op_branches(d.op)) {
            if (n + 2 > BLOCK_MAX || !in_line(a + 4)) break;
            const u32 slot_word = fetch(a + 4);
            const IopInsn slot = decode(slot_word, a + 4);
            if (iop_op_branches(slot.op)) break;
            p.insns[first + n] = d;
            p.words[first + n++] = word;
            p.insns[first + n] = slot;
            p.words[first + n++] = slot_word;
            break;
        }
        p.insns[first + n] = d;
        p.words[first + n++] = word;
    }
    if (n == 0) return nullptr;
    p.insns[first + n] = end_insn();
    p.insn_count = first + n + 1;
    IopBlock& b = p.blocks[p.block_count];
    b = IopBlock{pc, pc + 4 * n, first, n};
    p.at[host_index(pc)] = p.block_count++;
    return &b;
}

KV_INLINE const IopBlock* block_at(u32 pc) {
    const IopBlock& b = g_blocks.blocks[g_blocks.at[host_index(pc)]];
    if (KV_LIKELY(b.pc == pc) && words_unchanged(b)) return &b;
    return decode_block(pc);
}

// Runs from ctx->pc until the sentinel is the address to execute. Returns early, leaving the
// context alone, when this host thread has to unwind. Decoded instructions run from handler to
// handler; the O_END that closes a block, or the one instruction run alone, comes back here.
// One copy of run_loop only: the handler addresses it publishes are its own labels.
#if defined(__clang__)
__attribute__((noinline))
#else
__attribute__((noinline, noclone))
#endif
void run_loop(IopContext* c) {
    static const void* const handlers[O_COUNT] = {
        &&h_NOP, &&h_SLL, &&h_SRL, &&h_SRA, &&h_SLLV, &&h_SRLV, &&h_SRAV, &&h_JR, &&h_JALR, &&h_SYSCALL,
        &&h_BREAK, &&h_MFHI, &&h_MTHI, &&h_MFLO, &&h_MTLO, &&h_MULT, &&h_MULTU, &&h_DIV, &&h_DIVU, &&h_ADDU,
        &&h_SUBU, &&h_AND, &&h_OR, &&h_XOR, &&h_NOR, &&h_SLT, &&h_SLTU, &&h_BAD_SPECIAL, &&h_BLTZ, &&h_BGEZ,
        &&h_BLTZAL, &&h_BGEZAL, &&h_J, &&h_JAL, &&h_BEQ, &&h_BNE, &&h_BLEZ, &&h_BGTZ, &&h_ADDIU, &&h_SLTI,
        &&h_SLTIU, &&h_ANDI, &&h_ORI, &&h_XORI, &&h_LI, &&h_LB, &&h_LH, &&h_LWL, &&h_LW, &&h_LBU, &&h_LHU,
        &&h_LWR, &&h_LW_DISCARD, &&h_SB, &&h_SH, &&h_SWL, &&h_SW, &&h_SWR, &&h_BAD_OP, &&h_END,
    };
    g_handlers = handlers;
    u32* const r = c->r;
    u8* const ram = g_iop_mem;
    u32 pc = c->pc;
    u32 npc = c->npc;
    int budget = TICK_INTERVAL;
    bool stepping = false;
    bool alone = false;      // the instructions running are one run alone, not a block
    u32 next = 0;            // where control goes after them unless a branch among them is taken
    const IopInsn* ip;
    IopInsn one[2] = {{}, end_insn()};

#define IOP_NEXT()              \
    do {                        \
        ++ip;                   \
        goto* ip->handler;      \
    } while (0)
#define IOP_RD r[ip->rd]
#define IOP_RS r[ip->rs]
#define IOP_RT r[ip->rt]
#define IOP_EA (r[ip->rs] + ip->imm)

    while (pc != IOP_SENTINEL) {
        if (KV_UNLIKELY(g_iop_allowance <= 0)) {
            c->pc = pc;
            c->npc = npc;
            iop_allowance_out();
            if (KV_UNLIKELY(t_unwind)) return;
        }
        if (IopHostFunction hf = g_host[host_index(pc)]) {
            c->pc = pc;
            c->npc = npc;
            hf(c);
            if (KV_UNLIKELY(t_unwind)) return;
            pc = r[IOP_RA];
            npc = pc + 4;
            r[0] = 0;
            continue;
        }
        // A whole block, unless the count runs out inside it while the event flag is set: read at
        // the block's start, a flag that is not set yet reads as it would have a moment later.
        // Then one instruction at a time up to the tick, as where no block can start.
        if (!stepping) {
            if (const IopBlock* b = (npc == pc + 4 && !(pc & 3)) ? block_at(pc) : nullptr) {
                if (KV_LIKELY((int)b->len < budget) || !iop_event_pending()) {
                    budget -= (int)b->len;
                    g_iop_allowance -= b->len;
                    if (budget <= 0) budget += TICK_INTERVAL;
                    ip = g_blocks.insns + b->first;
                    next = b->fall;
                    alone = false;
                    goto* ip->handler;
                }
                stepping = true;
            }
        }
        if (--budget == 0) {
            budget = TICK_INTERVAL;
            stepping = false;
            if (iop_event_pending()) {
                c->pc = pc;
                c->npc = npc;
                iop_tick_and_schedule();
                if (KV_UNLIKELY(t_unwind)) return;
            }
        }
        --g_iop_allowance;
        one[0] = decode(fetch(pc), pc);
        ip = one;
        next = npc + 4;
        alone = true;
        goto* ip->handler;

h_NOP:
    IOP_NEXT();
h_SLL:
    IOP_RD = IOP_RT << ip->imm;
    IOP_NEXT();
h_SRL:
    IOP_RD = IOP_RT >> ip->imm;
    IOP_NEXT();
h_SRA:
    IOP_RD = (u32)((s32)IOP_RT >> ip->imm);
    IOP_NEXT();
h_SLLV:
    IOP_RD = IOP_RT << (IOP_RS & 31);
    IOP_NEXT();
h_SRLV:
    IOP_RD = IOP_RT >> (IOP_RS & 31);
    IOP_NEXT();
h_SRAV:
    IOP_RD = (u32)((s32)IOP_RT >> (IOP_RS & 31));
    IOP_NEXT();
h_JR:
    next = IOP_RS;
    IOP_NEXT();
h_JALR: {
    const u32 to = IOP_RS;  // read before the link, which may write the same register
    IOP_RD = ip->aux;
    next = to;
    IOP_NEXT();
}
h_SYSCALL:
    log_line("iopcpu", "syscall at %08X", ip->aux);
    IOP_NEXT();
h_BREAK:
    log_line("iopcpu", "break at %08X", ip->aux);
    IOP_NEXT();
h_MFHI:
    IOP_RD = c->hi;
    IOP_NEXT();
h_MTHI:
    c->hi = IOP_RS;
    IOP_NEXT();
h_MFLO:
    IOP_RD = c->lo;
    IOP_NEXT();
h_MTLO:
    c->lo = IOP_RS;
    IOP_NEXT();
h_MULT: {
    const s64 p = (s64)(s32)IOP_RS * (s64)(s32)IOP_RT;
    c->lo = (u32)p;
    c->hi = (u32)((u64)p >> 32);
    IOP_NEXT();
}
h_MULTU: {
    const u64 p = (u64)IOP_RS * (u64)IOP_RT;
    c->lo = (u32)p;
    c->hi = (u32)(p >> 32);
    IOP_NEXT();
}
h_DIV: {
    const s32 n = (s32)IOP_RS, d = (s32)IOP_RT;
    if (d == 0) {
        c->lo = n < 0 ? 1u : 0xFFFFFFFFu;
        c->hi = (u32)n;
    } else if ((u32)n == 0x80000000u && d == -1) {
        c->lo = 0x80000000u;
        c->hi = 0;
    } else {
        c->lo = (u32)(n / d);
        c->hi = (u32)(n % d);
    }
    IOP_NEXT();
}
h_DIVU: {
    const u32 n = IOP_RS, d = IOP_RT;
    if (d == 0) {
        c->lo = 0xFFFFFFFFu;
        c->hi = n;
    } else {
        c->lo = n / d;
        c->hi = n % d;
    }
    IOP_NEXT();
}
h_ADDU:
    IOP_RD = IOP_RS + IOP_RT;
    IOP_NEXT();
h_SUBU:
    IOP_RD = IOP_RS - IOP_RT;
    IOP_NEXT();
h_AND:
    IOP_RD = IOP_RS & IOP_RT;
    IOP_NEXT();
h_OR:
    IOP_RD = IOP_RS | IOP_RT;
    IOP_NEXT();
h_XOR:
    IOP_RD = IOP_RS ^ IOP_RT;
    IOP_NEXT();
h_NOR:
    IOP_RD = ~(IOP_RS | IOP_RT);
    IOP_NEXT();
h_SLT:
    IOP_RD = (s32)IOP_RS < (s32)IOP_RT;
    IOP_NEXT();
h_SLTU:
    IOP_RD = IOP_RS < IOP_RT;
    IOP_NEXT();
h_BAD_SPECIAL:
    unknown_instruction("unknown special", ip->imm, ip->aux);
    IOP_NEXT();
h_BLTZ:
    if ((s32)IOP_RS < 0) next = ip->imm;
    IOP_NEXT();
h_BGEZ:
    if ((s32)IOP_RS >= 0) next = ip->imm;
    IOP_NEXT();
h_BLTZAL: {
    const bool taken = (s32)IOP_RS < 0;  // tested before the link, which may write the same register
    r[IOP_RA] = ip->aux;
    if (taken) next = ip->imm;
    IOP_NEXT();
}
h_BGEZAL: {
    const bool taken = (s32)IOP_RS >= 0;
    r[IOP_RA] = ip->aux;
    if (taken) next = ip->imm;
    IOP_NEXT();
}
h_J:
    next = ip->imm;
    IOP_NEXT();
h_JAL:
    r[IOP_RA] = ip->aux;
    next = ip->imm;
    IOP_NEXT();
h_BEQ:
    if (IOP_RS == IOP_RT) next = ip->imm;
    IOP_NEXT();
h_BNE:
    if (IOP_RS != IOP_RT) next = ip->imm;
    IOP_NEXT();
h_BLEZ:
    if ((s32)IOP_RS <= 0) next = ip->imm;
    IOP_NEXT();
h_BGTZ:
    if ((s32)IOP_RS > 0) next = ip->imm;
    IOP_NEXT();
h_ADDIU:
    IOP_RT = IOP_RS + ip->imm;
    IOP_NEXT();
h_SLTI:
    IOP_RT = (s32)IOP_RS < (s32)ip->imm;
    IOP_NEXT();
h_SLTIU:
    IOP_RT = IOP_RS < ip->imm;
    IOP_NEXT();
h_ANDI:
    IOP_RT = IOP_RS & ip->imm;
    IOP_NEXT();
h_ORI:
    IOP_RT = IOP_RS | ip->imm;
    IOP_NEXT();
h_XORI:
    IOP_RT = IOP_RS ^ ip->imm;
    IOP_NEXT();
h_LI:
    IOP_RT = ip->imm;
    IOP_NEXT();
h_LB: {
    const u32 a = IOP_EA;
    IOP_RT = (a & UNMAPPED_BITS) ? 0 : (u32)(s32)(s8)ram[a & IOP_RAM_MASK];
    IOP_NEXT();
}
h_LH: {
    const u32 a = IOP_EA;
    IOP_RT = (a & UNMAPPED_BITS) ? 0 : (u32)(s32)(s16)load16(a);
    IOP_NEXT();
}
h_LWL: {
    const u32 a = IOP_EA, k = a & 3;
    const u32 w = (a & UNMAPPED_BITS) ? unmapped_read32(a & ~3u) : iop_read32(a & ~3u);
    IOP_RT = (IOP_RT & (0x00FFFFFFu >> (8 * k))) | (w << (24 - 8 * k));
    IOP_NEXT();
}
h_LW: {
    const u32 a = IOP_EA;
    IOP_RT = (a & UNMAPPED_BITS) ? unmapped_read32(a) : iop_read32(a);
    IOP_NEXT();
}
h_LBU: {
    const u32 a = IOP_EA;
    IOP_RT = (a & UNMAPPED_BITS) ? 0 : ram[a & IOP_RAM_MASK];
    IOP_NEXT();
}
h_LHU: {
    const u32 a = IOP_EA;
    IOP_RT = (a & UNMAPPED_BITS) ? 0 : load16(a);
    IOP_NEXT();
}
h_LWR: {
    const u32 a = IOP_EA, k = a & 3;
    const u32 w = (a & UNMAPPED_BITS) ? unmapped_read32(a & ~3u) : iop_read32(a & ~3u);
    IOP_RT = (IOP_RT & ~(0xFFFFFFFFu >> (8 * k))) | (w >> (8 * k));
    IOP_NEXT();
}
h_LW_DISCARD: {
    const u32 a = IOP_EA;
    if (a & UNMAPPED_BITS) unmapped_read32(a & ip->aux);
    IOP_NEXT();
}
h_SB: {
    const u32 a = IOP_EA;
    if (!(a & UNMAPPED_BITS)) ram[a & IOP_RAM_MASK] = (u8)IOP_RT;
    IOP_NEXT();
}
h_SH: {
    const u32 a = IOP_EA;
    if (!(a & UNMAPPED_BITS)) store16(a, IOP_RT);
    IOP_NEXT();
}
h_SWL: {
    const u32 a = IOP_EA, k = a & 3;
    const u32 v = IOP_RT >> (24 - 8 * k);
    if (a & UNMAPPED_BITS) {
        unmapped_read32(a & ~3u);
        unmapped_write32(a & ~3u, v);
    } else {
        const u32 w = iop_read32(a & ~3u);
        iop_write32(a & ~3u, (w & ~(0xFFFFFFFFu >> (24 - 8 * k))) | v);
    }
    IOP_NEXT();
}
h_SW: {
    const u32 a = IOP_EA;
    if (a & UNMAPPED_BITS) unmapped_write32(a, IOP_RT);
    else iop_write32(a, IOP_RT);
    IOP_NEXT();
}
h_SWR: {
    const u32 a = IOP_EA, k = a & 3;
    const u32 v = IOP_RT << (8 * k);
    if (a & UNMAPPED_BITS) {
        unmapped_read32(a & ~3u);
        unmapped_write32(a & ~3u, v);
    } else {
        const u32 w = iop_read32(a & ~3u);
        iop_write32(a & ~3u, (w & ~(0xFFFFFFFFu << (8 * k))) | v);
    }
    IOP_NEXT();
}
h_BAD_OP:
    unknown_instruction("unknown opcode", ip->imm, ip->aux);
    IOP_NEXT();
h_END:
        if (KV_UNLIKELY(alone)) {
            pc = npc;
            npc = next;
        } else {
            pc = next;
            npc = next + 4;
        }
    }
#undef IOP_NEXT
#undef IOP_RD
#undef IOP_RS
#undef IOP_RT
#undef IOP_EA
    c->pc = pc;
    c->npc = npc;
}

}  // namespace

u32 iop_run(IopContext* ctx, u32 entry, u32 a0, u32 a1, u32 a2, u32 a3) {
    IopContext saved = *ctx;
    ctx->r[IOP_SP] = (ctx->r[IOP_SP] - 64) & ~7u;
    ctx->r[IOP_T9] = entry;
    ctx->r[IOP_RA] = IOP_SENTINEL;
    ctx->r[IOP_A0] = a0;
    ctx->r[IOP_A1] = a1;
    ctx->r[IOP_A2] = a2;
    ctx->r[IOP_A3] = a3;
    ctx->r[0] = 0;
    ctx->pc = entry;
    ctx->npc = entry + 4;
    run_loop(ctx);
    if (KV_UNLIKELY(t_unwind)) return 0;
    u32 result = ctx->r[IOP_V0];
    *ctx = saved;
    return result;
}

void iop_register_host_function(u32 address, IopHostFunction fn) {
    g_host[host_index(address)] = fn;
    forget_blocks();  // a block may run through the address in line
}

IopHostFunction iop_host_function(u32 address) { return g_host[host_index(address)]; }

u32 iop_arg(const IopContext* ctx, int i) {
    if (i < 4) return ctx->r[IOP_A0 + i];
    return iop_read32(ctx->r[IOP_SP] + 4u * (u32)i);
}

void iop_begin_unwind() { t_unwind = 1; }
bool iop_unwinding() { return t_unwind != 0; }

void iop_cpu_reset() {
    memset(g_host, 0, sizeof g_host);
    forget_blocks();
    g_unmapped_reads = 0;
    g_unmapped_writes = 0;
}
