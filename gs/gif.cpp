/*
 * Breaks GIF packets into GS register writes, vertex kicks and image data. The three path
 * functions feed gif_packet, which reads a tag and sends the quadwords it announces through
 * packed, gs_reg_write or image, according to the tag's FLG field. What a tag still owes is kept
 * per path in g_gif_paths, so a packet on path 2 or 3 may be split between calls at any quadword,
 * whereas each path 1 kick starts anew.
 */
#include "gs/gif.h"

#include <cstdio>
#include <cstring>

#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/run_stats.h"
#include "gs/transfer.h"
#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "runtime/memory.h"

GifPathState g_gif_paths[3];
u32 g_gif_current_path;
u64 g_gif_tag_count;

namespace {

u32 g_strip_tags_printed;
u32 g_xgkicks_printed;
u32 g_xgkicks_logged;

KV_INLINE u64 load64(const u8* p) {
    u64 v;
    memcpy(&v, p, 8);
    return v;
}

// KVORAN_PRIMS: the first triangle-strip GIFtags with the quadwords after them; the first such
// print also finds where the game keeps a well-known tag.
void print_strip_tag(const u8* tag, u32 following) {
    ++g_strip_tags_printed;
    u64 lo = load64(tag), hi = load64(tag + 8);
    const u8* after = tag + 16;
    unsigned long address = after >= g_ram && after < g_ram + GUEST_RAM_SIZE ? (unsigned long)(after - g_ram) : 0xFFFFFFFFul;
    fprintf(stderr, "  GIF at EE %08lX path%d tag %016llX %016llX nloop %u flg %u nreg %u\n", address, (int)g_gif_current_path,
            (unsigned long long)lo, (unsigned long long)hi, (u32)lo & 0x7FFF, (u32)(lo >> 58) & 3, (u32)(lo >> 60));
    for (u32 k = 0; k < following && k < 6; ++k)
        fprintf(stderr, "     %016llX %016llX\n", (unsigned long long)load64(after + 16 * k),
                (unsigned long long)load64(after + 16 * k + 8));
    if (g_strip_tags_printed != 1) return;
    for (u32 a = 0; a < GUEST_RAM_SIZE; a += 16)
        if (load64(g_ram + a) == 0x3400000000008004ull && load64(g_ram + a + 8) == 0x512)
            fprintf(stderr, "     tag found in RAM at %08X\n", a);
    for (u32 a = 0; a < SCRATCHPAD_SIZE; a += 16)
        if (load64(g_scratchpad + a) == 0x3400000000008004ull && load64(g_scratchpad + a + 8) == 0x512)
            fprintf(stderr, "     tag found in scratchpad at %08X\n", SCRATCHPAD_BASE + a);
}

KV_INLINE void packed(u32 descriptor, u64 lo, u64 hi) {
    GsRegisterFile& r = g_gs_regs;
    switch (descriptor) {
    case 0: gs_reg_write(GS_PRIM, lo & 0x7FF); return;
    case 1:
        // Each component is the low byte of its 32-bit word: 80, 40, 20, 80 hex pack to 80204080.
        // Q is the one left by the last ST, so a packet has to give ST before RGBAQ.
        r.rgbaq = (lo & 0xFF) | ((lo >> 32) & 0xFF) << 8 | (hi & 0xFF) << 16 | ((hi >> 32) & 0xFF) << 24 |
                  (u64)f2u(r.q) << 32;
        return;
    case 2:
        r.st = lo;
        r.q = u2f((u32)hi);
        return;
    // V moves from bit 32 down to bit 16: U 10 and V 20 hex give 00200010.
    case 3: r.uv = (lo & 0x3FFF) | ((lo >> 16) & 0x3FFF0000); return;
    // Bit 47 of the upper half (ADC), when set, passes 0 as the last argument, which adds the
    // vertex without drawing; descriptors 12 and 13 pass 0 whatever the bit says.
    case 4: gs_prim_kick((u32)lo & 0xFFFF, (u32)(lo >> 32) & 0xFFFF, (u32)(hi >> 4) & 0xFFFFFF, !((hi >> 47) & 1)); return;
    case 5: gs_prim_kick((u32)lo & 0xFFFF, (u32)(lo >> 32) & 0xFFFF, (u32)hi, !((hi >> 47) & 1)); return;
    case 12: gs_prim_kick((u32)lo & 0xFFFF, (u32)(lo >> 32) & 0xFFFF, (u32)(hi >> 4) & 0xFFFFFF, 0); return;
    case 13: gs_prim_kick((u32)lo & 0xFFFF, (u32)(lo >> 32) & 0xFFFF, (u32)hi, 0); return;
    case 14: gs_reg_write((u32)hi & 0xFF, lo); return;
    case 15: return;
    default: gs_reg_write(descriptor, lo); return;  // TEX0, CLAMP, FOG and the unused 11
    }
}

// IMAGE quadwords: collected for the host-to-local transfer under way, dropped without one.
void image(const u8* data, u32 qwords) {
    const GsRegisterFile& r = g_gs_regs;
    if (!r.transfer_active || r.rrw == 0) return;
    GsImageBuffer& img = g_gs_image;
    if (img.length == 0) {
        // What the rectangle still needs: all of it at first, the rest after a draw made part
        // of it land early.
        u64 bits = gs_psm_bits(gs_field(r.bitbltbuf, 56, 6));
        // 64 by 32 pixels at 32 bits need 8192 bytes; with 1024 pixels already landed, 4096. The
        // clamp to 0 keeps the unsigned subtraction from wrapping.
        u64 total = (u64)r.rrw * r.rrh, left = total > r.transfer_pixels ? total - r.transfer_pixels : 0;
        img.expected = (u32)((left * bits + 7) / 8);
    }
    if (gs_image_append(data, qwords * 16) != 0) return;
    if (img.length >= img.expected) {
        gs_prim_release();
        gs_local_upload();
    }
}

// A start of 0 means timing is off. perf_timing is read at construction alone, so switching it on
// midway cannot add a span measured from zero.
struct Timer {
    u64 start;
    Timer() : start(perf_timing ? platform::read_tsc() : 0) {}
    ~Timer() {
        if (start) g_run_stats.gs_ns += (u64)((f64)(platform::read_tsc() - start) * g_tsc_scale);
    }
};

}  // namespace

// The draws of one packet call share the frame mutex a run of them at a time.
struct DrawRun {
    DrawRun() { gs_prim_hold_begin(); }
    ~DrawRun() { gs_prim_hold_end(); }
};

// Loops at 0 means that the next quadword is a tag. st must point into g_gif_paths, since the path
// number comes from its position there.
u32 gif_packet(GifPathState* st, const u8* data, u32 qwords, int stop_at_eop) {
    DrawRun run;
    g_gif_current_path = (u32)(st - g_gif_paths) + 1;
    u32 i = 0;
    while (i < qwords) {
        const u8* q = data + (u64)i * 16;
        if (st->loops == 0) {
            // The data of a packet with EOP has run out, perhaps in the call before; the quadword
            // at i is not part of it and is not counted.
            if (stop_at_eop && (st->tag >> 15) & 1) {
                st->tag = 0;
                return i;
            }
            u64 lo = load64(q), hi = load64(q + 8);
            ++g_gif_tag_count;
            st->tag = lo;
            st->regs = hi;
            st->loops = (s32)(lo & 0x7FFF);
            st->reg_index = 0;
            ++i;
            if ((lo >> 46) & 1) gs_reg_write(GS_PRIM, (lo >> 47) & 0x7FF);
            if (KV_UNLIKELY(g_gs_prims_from != -1) && ((lo >> 47) & 7) == 4 && g_strip_tags_printed < 12 && gs_prims_due())
                print_strip_tag(q, qwords - i);
            // A tag with NLOOP 0 brings no data, so EOP ends the packet at the tag itself, which
            // is counted.
            if (st->loops == 0 && stop_at_eop && (lo >> 15) & 1) {
                st->tag = 0;
                return i;
            }
            continue;
        }
        u32 flg = (u32)(st->tag >> 58) & 3;
        u32 nreg = (u32)(st->tag >> 60);
        if (nreg == 0) nreg = 16;
        u64 regs = st->regs;
        s32 loops = st->loops, index = st->reg_index;
        if (flg == 0) {
            // As many quadwords as the call has and the tag still owes, over the tag's
            // descriptors taken apart once.
            u8 descriptors[16];
            for (u32 k = 0; k < nreg; ++k) descriptors[k] = (u8)((regs >> (4 * k)) & 0xF);
            // 4 loops of 3 registers at index 1 owe 11 quadwords. If the call has 5, it ends at 2
            // loops and index 0, which owes the other 6.
            u64 owed = (u64)loops * nreg - (u32)index;
            u32 n = qwords - i < owed ? qwords - i : (u32)owed;
            const u8* p = data + (u64)i * 16;
            for (u32 k = 0; k < n; ++k, p += 16) {
                packed(descriptors[index], load64(p), load64(p + 8));
                if ((u32)++index == nreg) index = 0, --loops;
            }
            i += n;
        } else if (flg == 1) {
            // Two values per quadword, low half first. An odd number of them leaves the last upper
            // half unused: 3 values take 2 quadwords.
            while (loops > 0 && i < qwords) {
                const u8* p = data + (u64)i * 16;
                for (int half = 0; half < 2 && loops > 0; ++half) {
                    u32 descriptor = (u32)(regs >> (4 * index)) & 0xF;
                    // Descriptors 14 and 15 write nothing but still use up their 64 bits.
                    if (descriptor < 14) gs_reg_write(descriptor, load64(p + 8 * half));
                    if ((u32)++index == nreg) index = 0, --loops;
                }
                ++i;
            }
        } else {
            // Here loops counts quadwords. They are consumed even when image drops them, so that
            // the next tag is found in its place.
            u32 n = qwords - i < (u32)loops ? qwords - i : (u32)loops;
            image(q, n);
            loops -= (s32)n;
            i += n;
        }
        st->loops = loops;
        st->reg_index = index;
    }
    return i;
}

void gif_path1(const u8* memory, u32 address) {
    Timer timer;
    address &= 1023;
    GifPathState* st = &g_gif_paths[0];
    // An earlier kick may have reached the end of memory with loops still owed or with EOP left in
    // the tag; the first would misread this tag as data, the second would stop the call at once.
    st->tag = 0;
    st->loops = 0;
    const u8* at = memory + address * 16;
    if (KV_UNLIKELY(g_verbosity >= 2) && g_xgkicks_logged < 40) {
        ++g_xgkicks_logged;
        u64 lo = load64(at), hi = load64(at + 8);
        log_line("gif", "XGKICK %03X: tag %016llX %016llX (nloop %u eop %u pre %u prim %03X flg %u nreg %u)", address,
                 (unsigned long long)lo, (unsigned long long)hi, (u32)lo & 0x7FFF, (u32)(lo >> 15) & 1, (u32)(lo >> 46) & 1,
                 (u32)(lo >> 47) & 0x7FF, (u32)(lo >> 58) & 3, (u32)(lo >> 60));
    }
    if (KV_UNLIKELY(g_gs_prims_from != -1) && g_xgkicks_printed < 2 && gs_prims_due()) {
        ++g_xgkicks_printed;
        fprintf(stderr, "  XGKICK %03X packet:\n", address);
        for (u32 k = 0; k < 14; ++k) {
            u32 qa = (address + k) & 1023;
            u32 w[4];
            memcpy(w, memory + qa * 16, 16);
            fprintf(stderr, "    %03X: %08X %08X %08X %08X\n", qa, w[0], w[1], w[2], w[3]);
        }
    }
    // From address 1020 this call gets 4 quadwords and the next up to 1020. If the packet's data
    // ends exactly at the top, the EOP still in st->tag makes that second call return at once.
    u32 n = gif_packet(st, at, 1024 - address, 1);
    // A packet that runs off the end of VU1 data memory continues at its start, once.
    if (n == 1024 - address && address != 0) gif_packet(st, memory, address, 1);
}

void gif_path2(const u8* data, u32 qwords) {
    Timer timer;
    gif_packet(&g_gif_paths[1], data, qwords, 0);
}

// The GIF channel's block handler, attached in gs_connect. The blocks of a chain come as separate
// calls, and the path's state joins them.
void gif_path3(const u8* data, u32 qwords) {
    Timer timer;
    gif_packet(&g_gif_paths[2], data, qwords, 0);
}
