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

// Runs from ctx->pc until the sentinel is the address to execute. Returns early, leaving the
// context alone, when this host thread has to unwind.
void run_loop(IopContext* c) {
    u32* const r = c->r;
    u8* const ram = g_iop_mem;
    u32 pc = c->pc;
    u32 npc = c->npc;
    int budget = TICK_INTERVAL;

    while (pc != IOP_SENTINEL) {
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
        if (KV_UNLIKELY(--budget == 0)) {
            budget = TICK_INTERVAL;
            if (iop_event_pending()) {
                c->pc = pc;
                c->npc = npc;
                iop_tick_and_schedule();
                if (KV_UNLIKELY(t_unwind)) return;
            }
        }

        const u32 addr = pc;
        u32 op;
        memcpy(&op, ram + (addr & (IOP_RAM_MASK & ~3u)), 4);
        pc = npc;
        npc += 4;

        const u32 rs = (op >> 21) & 31;
        const u32 rt = (op >> 16) & 31;
        const u32 simm = (u32)(s32)(s16)op;

        switch (op >> 26) {
        case 0: {  // SPECIAL
            const u32 rd = (op >> 11) & 31;
            const u32 sa = (op >> 6) & 31;
            switch (op & 63) {
            case 0: r[rd] = r[rt] << sa; break;
            case 2: r[rd] = r[rt] >> sa; break;
            case 3: r[rd] = (u32)((s32)r[rt] >> sa); break;
            case 4: r[rd] = r[rt] << (r[rs] & 31); break;
            case 6: r[rd] = r[rt] >> (r[rs] & 31); break;
            case 7: r[rd] = (u32)((s32)r[rt] >> (r[rs] & 31)); break;
            case 8: npc = r[rs]; break;
            case 9: {
                u32 target = r[rs];
                if (rd) r[rd] = addr + 8;
                npc = target;
                break;
            }
            case 12: log_line("iopcpu", "syscall at %08X", addr); break;
            case 13: log_line("iopcpu", "break at %08X", addr); break;
            case 16: r[rd] = c->hi; break;
            case 17: c->hi = r[rs]; break;
            case 18: r[rd] = c->lo; break;
            case 19: c->lo = r[rs]; break;
            case 24: {
                s64 p = (s64)(s32)r[rs] * (s64)(s32)r[rt];
                c->lo = (u32)p;
                c->hi = (u32)((u64)p >> 32);
                break;
            }
            case 25: {
                u64 p = (u64)r[rs] * (u64)r[rt];
                c->lo = (u32)p;
                c->hi = (u32)(p >> 32);
                break;
            }
            case 26: {
                s32 n = (s32)r[rs], d = (s32)r[rt];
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
                break;
            }
            case 27: {
                u32 n = r[rs], d = r[rt];
                if (d == 0) {
                    c->lo = 0xFFFFFFFFu;
                    c->hi = n;
                } else {
                    c->lo = n / d;
                    c->hi = n % d;
                }
                break;
            }
            case 32:
            case 33: r[rd] = r[rs] + r[rt]; break;
            case 34:
            case 35: r[rd] = r[rs] - r[rt]; break;
            case 36: r[rd] = r[rs] & r[rt]; break;
            case 37: r[rd] = r[rs] | r[rt]; break;
            case 38: r[rd] = r[rs] ^ r[rt]; break;
            case 39: r[rd] = ~(r[rs] | r[rt]); break;
            case 42: r[rd] = (s32)r[rs] < (s32)r[rt]; break;
            case 43: r[rd] = r[rs] < r[rt]; break;
            default: unknown_instruction("unknown special", op, addr); break;
            }
            break;
        }
        case 1: {  // REGIMM
            bool taken = (rt & 1) ? (s32)r[rs] >= 0 : (s32)r[rs] < 0;
            if (rt == 16 || rt == 17) r[IOP_RA] = addr + 8;
            if (taken) npc = addr + 4 + (simm << 2);
            break;
        }
        case 2: npc = (addr & 0xF0000000u) | ((op & 0x03FFFFFFu) << 2); break;
        case 3:
            r[IOP_RA] = addr + 8;
            npc = (addr & 0xF0000000u) | ((op & 0x03FFFFFFu) << 2);
            break;
        case 4:
            if (r[rs] == r[rt]) npc = addr + 4 + (simm << 2);
            break;
        case 5:
            if (r[rs] != r[rt]) npc = addr + 4 + (simm << 2);
            break;
        case 6:
            if ((s32)r[rs] <= 0) npc = addr + 4 + (simm << 2);
            break;
        case 7:
            if ((s32)r[rs] > 0) npc = addr + 4 + (simm << 2);
            break;
        case 8:
        case 9: r[rt] = r[rs] + simm; break;
        case 10: r[rt] = (s32)r[rs] < (s32)simm; break;
        case 11: r[rt] = r[rs] < simm; break;
        case 12: r[rt] = r[rs] & (op & 0xFFFF); break;
        case 13: r[rt] = r[rs] | (op & 0xFFFF); break;
        case 14: r[rt] = r[rs] ^ (op & 0xFFFF); break;
        case 15: r[rt] = op << 16; break;
        case 16:  // COP0: only the status register reads anything
            if (rs == 0) r[rt] = ((op >> 11) & 31) == 12 ? 0x401u : 0u;
            break;
        case 18: break;  // COP2
        case 32: {       // LB
            u32 a = r[rs] + simm;
            r[rt] = (a & UNMAPPED_BITS) ? 0 : (u32)(s32)(s8)ram[a & IOP_RAM_MASK];
            break;
        }
        case 33: {  // LH
            u32 a = r[rs] + simm;
            r[rt] = (a & UNMAPPED_BITS) ? 0 : (u32)(s32)(s16)load16(a);
            break;
        }
        case 34: {  // LWL
            u32 a = r[rs] + simm;
            u32 k = a & 3;
            u32 w = (a & UNMAPPED_BITS) ? unmapped_read32(a & ~3u) : iop_read32(a & ~3u);
            r[rt] = (r[rt] & (0x00FFFFFFu >> (8 * k))) | (w << (24 - 8 * k));
            break;
        }
        case 35: {  // LW
            u32 a = r[rs] + simm;
            r[rt] = (a & UNMAPPED_BITS) ? unmapped_read32(a) : iop_read32(a);
            break;
        }
        case 36: {  // LBU
            u32 a = r[rs] + simm;
            r[rt] = (a & UNMAPPED_BITS) ? 0 : ram[a & IOP_RAM_MASK];
            break;
        }
        case 37: {  // LHU
            u32 a = r[rs] + simm;
            r[rt] = (a & UNMAPPED_BITS) ? 0 : load16(a);
            break;
        }
        case 38: {  // LWR
            u32 a = r[rs] + simm;
            u32 k = a & 3;
            u32 w = (a & UNMAPPED_BITS) ? unmapped_read32(a & ~3u) : iop_read32(a & ~3u);
            r[rt] = (r[rt] & ~(0xFFFFFFFFu >> (8 * k))) | (w >> (8 * k));
            break;
        }
        case 40: {  // SB
            u32 a = r[rs] + simm;
            if (!(a & UNMAPPED_BITS)) ram[a & IOP_RAM_MASK] = (u8)r[rt];
            break;
        }
        case 41: {  // SH
            u32 a = r[rs] + simm;
            if (!(a & UNMAPPED_BITS)) store16(a, r[rt]);
            break;
        }
        case 42: {  // SWL
            u32 a = r[rs] + simm;
            u32 k = a & 3;
            u32 v = r[rt] >> (24 - 8 * k);
            if (a & UNMAPPED_BITS) {
                unmapped_read32(a & ~3u);
                unmapped_write32(a & ~3u, v);
            } else {
                u32 w = iop_read32(a & ~3u);
                iop_write32(a & ~3u, (w & ~(0xFFFFFFFFu >> (24 - 8 * k))) | v);
            }
            break;
        }
        case 43: {  // SW
            u32 a = r[rs] + simm;
            if (a & UNMAPPED_BITS) unmapped_write32(a, r[rt]);
            else iop_write32(a, r[rt]);
            break;
        }
        case 46: {  // SWR
            u32 a = r[rs] + simm;
            u32 k = a & 3;
            u32 v = r[rt] << (8 * k);
            if (a & UNMAPPED_BITS) {
                unmapped_read32(a & ~3u);
                unmapped_write32(a & ~3u, v);
            } else {
                u32 w = iop_read32(a & ~3u);
                iop_write32(a & ~3u, (w & ~(0xFFFFFFFFu << (8 * k))) | v);
            }
            break;
        }
        default: unknown_instruction("unknown opcode", op, addr); break;
        }
        r[0] = 0;
    }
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

void iop_register_host_function(u32 address, IopHostFunction fn) { g_host[host_index(address)] = fn; }

IopHostFunction iop_host_function(u32 address) { return g_host[host_index(address)]; }

u32 iop_arg(const IopContext* ctx, int i) {
    if (i < 4) return ctx->r[IOP_A0 + i];
    return iop_read32(ctx->r[IOP_SP] + 4u * (u32)i);
}

void iop_begin_unwind() { t_unwind = 1; }
bool iop_unwinding() { return t_unwind != 0; }

void iop_cpu_reset() {
    memset(g_host, 0, sizeof g_host);
    g_unmapped_reads = 0;
    g_unmapped_writes = 0;
}
