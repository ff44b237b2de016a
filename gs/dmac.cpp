/*
 * Emulates the DMA channels: guest register writes land in g_dma_channels, and a CHCR write with
 * the start bit set performs the transfer. dmac_write sends the two scratchpad channels to direct
 * copies and the others through dma_run_chain, or to the GS thread when that is running. A chain
 * is walked tag by tag, and its blocks reach the tap, the recorder and the attached unit through
 * dma_transfer. For transfers made in dmac_write, dma_complete follows the last block, so the
 * interrupt comes after the data. A unit has to be attached before a start to receive anything.
 */
#include "gs/dmac.h"

#include "gs/local_memory.h"

#include <cstring>

#include "gs/gs_thread.h"
#include "gs/gsrec.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"

DmaChannel g_dma_channels[DMA_CHANNELS];
// Bits 0-9 are the channels' completion flags, set by dma_complete. Guest writes clear those bits
// and flip bits 16-25.
u32 g_dma_stat;
void (*g_dma_block_tap)(u32 channel, const u8* data, u32 qwords);

namespace {

// Indexed by channel number, like k_name and g_units, so the three must keep the same order.
constexpr u32 k_window[DMA_CHANNELS] = {0x10008000, 0x10009000, 0x1000A000, 0x1000B000, 0x1000B400,
                                        0x1000C000, 0x1000C400, 0x1000C800, 0x1000D000, 0x1000D400};
const char* const k_name[DMA_CHANNELS] = {"VIF0", "VIF1", "GIF", "fromIPU", "toIPU", "SIF0", "SIF1", "SIF2", "fromSPR", "toSPR"};

DmaChannelUnit g_units[DMA_CHANNELS];

// A chain that never ends stops here, as does one that moves more data in one start than the
// bus could in many pictures.
constexpr u32 k_tag_limit = 100000;
// 2^22 quadwords are 64 MiB.
constexpr u64 k_quadword_limit = 1u << 22;

KV_INLINE u64 load64(const u8* p) {
    u64 v;
    memcpy(&v, p, 8);
    return v;
}

struct DmaTag {
    u32 qwc, id, irq, addr, spr;
    u64 raw;
};

// Splits the tag's low 8 bytes. For 0x0010004050000000 the id is 5, the address 0x00100040 and the
// count 0. The mask aligns the address to a quadword and drops bit 63 of the tag, which is kept
// apart as spr.
DmaTag read_tag(const u8* p) {
    u64 t = load64(p);
    return DmaTag{(u32)t & 0xFFFF, (u32)(t >> 28) & 7, (u32)(t >> 31) & 1, (u32)(t >> 32) & 0x7FFFFFF0, (u32)(t >> 63), t};
}

// Chain-walking state shared by the steps of one transfer.
struct Walk {
    u32 channel;
    u64 moved;     // quadwords handed on so far
    bool stopped;  // a block ran out of memory or the data limit was reached
};

// The block of qwc quadwords at address, cut where it would run past the end of its memory;
// a cut block stops the chain.
void pass_block(Walk& w, u32 address, int scratchpad, u32 qwc) {
    // Tags without data are ordinary, for instance a call that only jumps.
    if (qwc == 0) return;
    bool spr = scratchpad || (address & 0x80000000u);
    u32 offset = spr ? address & 0x3FF0 : address & 0x1FFFFF0;
    // At least 1, because the offset is masked to a quadword inside the memory: scratchpad offset
    // 0x3FF0 leaves room for exactly one.
    u32 room = ((spr ? SCRATCHPAD_SIZE : GUEST_RAM_SIZE) - offset) / 16;
    u32 n = qwc;
    if (n > room) {
        log_line("dmac", "%s: a block of %u quadwords at %08X runs past the end of %s: the chain stops there",
                 k_name[w.channel], qwc, address, spr ? "the scratchpad" : "main memory");
        n = room;
        w.stopped = true;
    }
    // Unlike a block cut at the end of memory, one that would pass the limit is dropped whole.
    if (w.moved + n > k_quadword_limit) {
        log_line("dmac", "%s: more than %llu quadwords in one transfer: the chain stops", k_name[w.channel],
                 (unsigned long long)k_quadword_limit);
        w.stopped = true;
        return;
    }
    w.moved += n;
    dma_transfer(w.channel, dma_address(address, spr), n);
}

// The 16-bit store leaves the start bit and mode in the lower half alone. Index 1 is the upper
// half on a little-endian host only.
void store_tag_bits(DmaChannel& ch, u64 tag) {
    // The upper half of CHCR mirrors bits 16-31 of the last tag read.
    __atomic_store_n((u16*)&ch.words[DMA_CHCR] + 1, (u16)(tag >> 16), __ATOMIC_RELAXED);
}

void spr_normal(u32 channel, DmaChannel& ch, u32 sadr) {
    u32 qwc = ch.words[DMA_QWC] & 0xFFFF;
    spr_copy(channel == DMA_TO_SPR, ch.words[DMA_MADR], sadr, qwc);
    ch.words[DMA_MADR] += 16 * qwc;
    // May pass the end of the scratchpad, as in 0x3FF0 + 16 = 0x4000; spr_transfer masks it at the
    // next start.
    ch.words[DMA_SADR] = sadr + 16 * qwc;
}

void to_spr_chain(DmaChannel& ch, u32 sadr) {
    u32 tadr = ch.words[DMA_TADR];
    u64 moved = 0;
    for (u32 count = 1;; ++count) {
        DmaTag t = read_tag(dma_address(tadr, 0));
        u32 next = 0;
        bool end = false;
        moved += t.qwc;
        switch (t.id) {
        case 0: spr_copy(1, t.addr, sadr, t.qwc), end = true; break;
        case 3:
        case 4: spr_copy(1, t.addr, sadr, t.qwc), next = tadr + 16; break;
        case 1: spr_copy(1, tadr + 16, sadr, t.qwc), next = tadr + 16 + 16 * t.qwc; break;
        case 2: spr_copy(1, tadr + 16, sadr, t.qwc), next = t.addr; break;
        // Without a call stack there is nowhere to return to, so a call ends the chain after its
        // own block.
        default: spr_copy(1, tadr + 16, sadr, t.qwc), end = true; break;  // call, ret, end
        }
        sadr += 16 * t.qwc;
        if (end || next == 0) break;
        // Checked after the copy, so the block that crosses the limit has already been moved.
        if (count == k_tag_limit || moved > k_quadword_limit) {
            log_line("dmac", "toSPR: chain still running after %u tags at %08X: stopped", count, tadr);
            break;
        }
        tadr = next;
    }
    ch.words[DMA_SADR] = sadr;
}

// Here the tags lie in the scratchpad, each directly before its data, and name the destination in
// main memory. A tag at 0 with a count of 3 puts the next one at 0x40. Only id 7 ends the chain.
void from_spr_chain(DmaChannel& ch, u32 sadr) {
    u64 moved = 0;
    for (u32 count = 1;; ++count) {
        DmaTag t = read_tag(g_scratchpad + (sadr & 0x3FF0));
        spr_copy(0, t.addr, sadr + 16, t.qwc);
        sadr = (sadr + 16 + 16 * t.qwc) & 0x3FF0;
        moved += t.qwc;
        if (t.id == 7) break;
        if (count == k_tag_limit || moved > k_quadword_limit) {
            log_line("dmac", "fromSPR: chain still running after %u tags: stopped", count);
            break;
        }
    }
    ch.words[DMA_SADR] = sadr;
}

void spr_transfer(u32 channel) {
    DmaChannel& ch = g_dma_channels[channel];
    u32 sadr = ch.words[DMA_SADR] & 0x3FF0;
    if (((ch.words[DMA_CHCR] >> 2) & 3) != 1) spr_normal(channel, ch, sadr);
    else if (channel == DMA_TO_SPR) to_spr_chain(ch, sadr);
    else from_spr_chain(ch, sadr);
}

u32 g_asp_logged;
u32 g_ret_logged;

}  // namespace

void dmac_attach(u32 channel, const DmaChannelUnit& unit) {
    if (channel < DMA_CHANNELS) g_units[channel] = unit;
}

// The subtraction is unsigned, so an address below a window wraps to a huge value and one
// comparison tests both bounds.
int dmac_channel_of(u32 address) {
    for (u32 c = 0; c < DMA_CHANNELS; ++c)
        if (address - k_window[c] < 256) return (int)c;
    return -1;
}

u32 dmac_read(u32 address) {
    if (address == DMA_D_STAT) return __atomic_load_n(&g_dma_stat, __ATOMIC_RELAXED);
    int c = dmac_channel_of(address);
    if (c < 0) return 0;
    return __atomic_load_n(&g_dma_channels[c].words[(address - k_window[c]) / 4], __ATOMIC_RELAXED);
}

// The result is good for one quadword; a caller reading more has to check the room left, as
// pass_block does.
u8* dma_address(u32 address, int scratchpad) {
    if (scratchpad || (address & 0x80000000u)) return g_scratchpad + (address & 0x3FF0);
    return g_ram + (address & 0x1FFFFF0);
}

// Each quadword's address is masked separately, so a copy wraps around at the end of either
// memory; a single memcpy would run past it.
void spr_copy(int to_scratchpad, u32 main_address, u32 scratchpad_address, u32 qwords) {
    for (u32 i = 0; i < qwords; ++i) {
        u8* m = g_ram + ((main_address + 16 * i) & 0x1FFFFF0);
        u8* s = g_scratchpad + ((scratchpad_address + 16 * i) & 0x3FF0);
        if (to_scratchpad) memcpy(s, m, 16);
        else memcpy(m, s, 16);
    }
}

void dma_transfer(u32 channel, const u8* data, u32 qwords) {
    if (!data || qwords == 0) return;
    // The tap and the recorder come first and see the block even when no unit is attached.
    if (g_dma_block_tap) g_dma_block_tap(channel, data, qwords);
    gsrec_capture(channel, 0, data, qwords * 16);
    if (g_units[channel].block) g_units[channel].block(data, qwords);
}

namespace {
void run_chain(u32 channel);
}  // namespace

// VIF1 and GIF chains write local memory: they wait while a readout holds it.
void dma_run_chain(u32 channel) {
    bool gs_side = channel == DMA_VIF1 || channel == DMA_GIF;
    if (gs_side) gs_memory_lock();
    // run_chain returns from several places; locking around it keeps lock and unlock paired.
    run_chain(channel);
    if (gs_side) gs_memory_unlock();
}

namespace {

void run_chain(u32 channel) {
    DmaChannel& ch = g_dma_channels[channel];
    u32 chcr = __atomic_load_n(&ch.words[DMA_CHCR], __ATOMIC_RELAXED);
    Walk w{channel, 0, false};
    if (((chcr >> 2) & 3) != 1) {
        pass_block(w, ch.words[DMA_MADR], 0, ch.words[DMA_QWC] & 0xFFFF);
        return;
    }
    // A working copy: calls and returns in this walk do not change the ASR registers.
    u32 stack[2] = {ch.words[DMA_ASR0], ch.words[DMA_ASR1]};
    u32 depth = (chcr >> 4) & 3;
    if (depth > 2) {
        // The call stack has two entries; a depth of 3 would pop beyond them.
        if (!g_asp_logged++) log_line("dmac", "%s: chain started with a call depth of 3: taken as 2", k_name[channel]);
        depth = 2;
    }
    bool tag_transfer = channel <= DMA_VIF1 && (chcr & 0x40);
    bool tie = (chcr & 0x80) != 0;
    u32 tadr = ch.words[DMA_TADR];
    u32 last = tadr;
    for (u32 count = 1;; ++count) {
        last = tadr;
        const u8* tp = dma_address(tadr, 0);
        DmaTag t = read_tag(tp);
        if (tag_transfer) {
            // The tag's upper 8 bytes go out before its block, so the unit sees the words in
            // stream order.
            gsrec_capture(channel, 1, tp + 8, 8);
            u32 upper[2];
            memcpy(upper, tp + 8, 8);
            if (g_units[channel].tag) g_units[channel].tag(upper);
        }
        store_tag_bits(ch, t.raw);
        u32 after = tadr + 16, next = 0;
        bool end = false;
        switch (t.id) {
        case 0: pass_block(w, t.addr, t.spr, t.qwc), end = true; break;
        case 1: pass_block(w, after, 0, t.qwc), next = after + 16 * t.qwc; break;
        case 2: pass_block(w, after, 0, t.qwc), next = t.addr; break;
        case 3:
        case 4: pass_block(w, t.addr, t.spr, t.qwc), next = tadr + 16; break;
        case 5:
            pass_block(w, after, 0, t.qwc);
            // The return address is the quadword after the call's own data: a call at 0x100020
            // with a count of 0 pushes 0x100030. With both entries taken the jump still happens,
            // but nothing is pushed.
            if (depth < 2) stack[depth++] = after + 16 * t.qwc;
            next = t.addr;
            break;
        case 6:
            pass_block(w, after, 0, t.qwc);
            if (depth == 0) {
                if (!g_ret_logged++) log_line("dmac", "%s: ret with an empty call stack at %08X ends the chain", k_name[channel], tadr);
                end = true;
            } else {
                next = stack[--depth];
            }
            break;
        default: pass_block(w, after, 0, t.qwc), end = true; break;
        }
        // The tag's interrupt bit ends the chain only if CHCR bit 7 is set; a next address of 0
        // ends it too.
        if (end || w.stopped || next == 0 || (t.irq && tie)) break;
        if (count == k_tag_limit) {
            log_line("dmac", "%s: chain still running after %u tags (at %08X): stopped", k_name[channel], count, tadr);
            // TADR otherwise stays at the last tag read; here it moves on to the first one not yet
            // read.
            last = next;
            break;
        }
        tadr = next;
    }
    ch.words[DMA_TADR] = last;
    ch.words[DMA_QWC] = 0;
}

}  // namespace

void dma_complete(u32 channel) {
    DmaChannel& ch = g_dma_channels[channel];
    ch.words[DMA_QWC] = 0;
    // The start bit falls and the status bit rises before the interrupt, so its handler finds the
    // channel finished.
    __atomic_fetch_and(&ch.words[DMA_CHCR], ~0x100u, __ATOMIC_SEQ_CST);
    __atomic_fetch_or(&g_dma_stat, 1u << channel, __ATOMIC_SEQ_CST);
    raise_dmac_interrupt(channel);
}

// Returns 1 if the address belongs to the controller, 0 if not.
int dmac_write(u32 address, u32 value) {
    if (address == DMA_D_STAT) {
        __atomic_fetch_and(&g_dma_stat, ~(value & 0x3FFu), __ATOMIC_SEQ_CST);
        __atomic_fetch_xor(&g_dma_stat, value & 0x3FF0000u, __ATOMIC_SEQ_CST);
        return 1;
    }
    int c = dmac_channel_of(address);
    if (c < 0) return 0;
    u32 index = (address - k_window[c]) / 4;
    // Stored before any start, because the transfer reads CHCR back from the channel.
    __atomic_store_n(&g_dma_channels[c].words[index], value, __ATOMIC_RELAXED);
    if (index != DMA_CHCR || !(value & 0x100)) return 1;
    u32 channel = (u32)c;
    // Drops the start bit without moving data, setting the status bit or raising an interrupt.
    if (g_units[channel].made_elsewhere) {
        __atomic_fetch_and(&g_dma_channels[c].words[DMA_CHCR], ~0x100u, __ATOMIC_SEQ_CST);
        return 1;
    }
    switch (channel) {
    case DMA_FROM_SPR:
    case DMA_TO_SPR:
        spr_transfer(channel);
        dma_complete(channel);
        return 1;
    default:
        gs_thread_start();
        if (gs_thread_running() && (channel == DMA_VIF1 || channel == DMA_GIF)) {
            // Returns without dma_complete: the transfer is not finished at this point.
            gs_thread_hand_off(channel);
            return 1;
        }
        dma_run_chain(channel);
        dma_complete(channel);
        return 1;
    }
}
