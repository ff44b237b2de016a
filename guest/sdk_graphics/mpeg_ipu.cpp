// The MPEG library's DMA layer: coefficients and reference blocks into the scratchpad, the
// colour conversion of a picture through the IPU in one command or in chunks driven by the
// fromIPU interrupt, the picture feed driven by the toIPU interrupt, and the default save and
// restore callbacks of the IPU's input state.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_ipu_tag_list = 0x00500600;
constexpr DataAddr mpeg_ipu_convert_error = 0x00416138;
constexpr u32 mpeg_ipu_chunk_mbs = 1023, mpeg_ipu_chunk_qwc = 0xFFC0;
constexpr u32 mpeg_ipu_feed_qwc = 0xFFFF;
constexpr u32 mpeg_ipu_convert_handler = 0x0010CDC0, mpeg_ipu_feed_handler = 0x0010D0C8;

// A channel start: its registers in order, interrupts off around them.
void mpeg_ipu_start(GuestContext* ctx, u32 ra, u32 madr_reg, u32 madr, u32 qwc_reg, u32 qwc, u32 chcr_reg, u32 chcr) {
    const bool on = gfx_interrupts_off(ctx, ra);
    st<u32>(ctx, madr_reg, madr);
    st<u32>(ctx, qwc_reg, qwc);
    st<u32>(ctx, chcr_reg, chcr);
    gfx_interrupts_restore(ctx, on, ra);
}

void mpeg_ipu_wait_str(GuestContext* ctx, u32 chcr) {
    while (ld<u32>(ctx, chcr) & HwReg::chcr_str) {
        poll(ctx);
    }
}
}  // namespace

void mpeg_callback(GuestContext* ctx, u32 w, u32 type, u32 ra) {
    Frame f(ctx, 0x20);
    const u32 record = f.at(0x10);
    MpegCallbackData::type.set(ctx, record, type);
    call(ctx, func_0010D968, ra, MpegWorkArea::owner.get(ctx, w), record);
}

// fromIPU and toIPU CHCR = $a0 with interrupts off and the controller suspended.
GUEST_FUNCTION(0x0010EBC8, 0x78, func_0010EBC8) { mpeg_write_chcr(ctx, IpuReg::d3_chcr, arg<0>(ctx), self); }
GUEST_FUNCTION(0x0010EC40, 0x78, func_0010EC40) { mpeg_write_chcr(ctx, IpuReg::d4_chcr, arg<0>(ctx), self); }

// Coefficients into the scratchpad ($a0 scratchpad address, $a1 bytes), not awaited.
GUEST_FUNCTION(0x0010CC10, 0x88, func_0010CC10) {
    const u32 address = arg<0>(ctx);
    const s32 bytes = arg<1, s32>(ctx);
    mpeg_ipu_start(ctx, self, IpuReg::d3_madr, (address & 0x0FFFFFFFu) | 0x80000000u, IpuReg::d3_qwc, (u32)(bytes >> 4),
                   IpuReg::d3_chcr, 0x100);
}

// Reference blocks of the current macroblock slot into its scratchpad regions: a chain of two
// reference tags per entry, started on toSPR and not awaited. A slot without entries writes no
// tag and starts nothing (the chain would run on the previous call's list).
GUEST_FUNCTION(0x0010CAA0, 0x170, func_0010CAA0) {
    const u32 w = arg<0>(ctx);
    const u32 s = w + 1448 + 320 * MpegWorkArea::current_slot.get(ctx, w);
    const u32 count = ld<u32>(ctx, s + 300);
    if (count == 0) {
        log_line("mpeg", "reference fetch of a slot without entries: nothing started");
        return;
    }
    const u32 list = mpeg_ipu_tag_list | 0x20000000u;
    const u32 entries = count < 4 ? count : 4;
    if (count > 4) log_line("mpeg", "reference fetch of %u entries: the slot holds 4", count);
    for (u32 i = 0; i < entries; ++i) {
        poll(ctx);
        const u64 a = (u64)(ld<u32>(ctx, s + 8 + 4 * i) & 0x0FFFFFFFu) << 32 | 0x30000030u;
        const u64 id = i + 1 < entries ? 3 : 0;
        const u64 b = (u64)(ld<u32>(ctx, s + 24 + 4 * i) & 0x0FFFFFFFu) << 32 | id << 28 | 48;
        st_uncached<u64>(ctx, list + 32 * i, a);
        st_uncached<u64>(ctx, list + 32 * i + 16, b);
    }
    const bool on = gfx_interrupts_off(ctx, self);
    st<u32>(ctx, IpuReg::d9_sadr, ld<u32>(ctx, s));
    st<u32>(ctx, IpuReg::d9_tadr, mpeg_ipu_tag_list);
    st<u32>(ctx, IpuReg::d9_qwc, 0);
    st<u32>(ctx, IpuReg::d9_chcr, 0x105);
    gfx_interrupts_restore(ctx, on, self);
}

// One-command conversion ($a0 work area, $a1 output, $a2 macroblocks below 1024), awaited.
GUEST_FUNCTION(0x0010CC98, 0x128, func_0010CC98) {
    const u32 w = arg<0>(ctx), out = arg<1>(ctx), n = arg<2>(ctx);
    mpeg_wait_ipu_idle(ctx);
    mpeg_ipu_start(ctx, self, IpuReg::d3_madr, out & 0x0FFFFFFFu, IpuReg::d3_qwc, n << 6, IpuReg::d3_chcr, 0x100);
    call(ctx, func_0010AC28, self, w, n | 0x70000000u);
    mpeg_callback(ctx, w, MPEG_CB_CONVERSION, self);
    mpeg_ipu_wait_str(ctx, IpuReg::d3_chcr);
    mpeg_wait_ipu_idle(ctx);
}

// Chunked conversion ($a0 work area, $a1 output, $a2 macroblocks): chunks of 1023 macroblocks,
// each after the first started by the fromIPU handler.
GUEST_FUNCTION(0x0010CF08, 0x1C0, func_0010CF08) {
    const u32 w = arg<0>(ctx), out = arg<1>(ctx), n = arg<2>(ctx);
    Frame f(ctx, 0x30);
    const u32 rec = f.at(0x10);
    st<u32>(ctx, rec, 0);
    st<u32>(ctx, rec + 4, 0);
    st<u32>(ctx, rec + 8, n);
    st<u32>(ctx, rec + 12, (out + 0xFFC00) & 0x0FFFFFFFu);
    st<s32>(ctx, rec + 16, (s32)n / (s32)mpeg_ipu_chunk_mbs + 1);
    mpeg_wait_ipu_idle(ctx);
    const u32 id = call(ctx, func_0010F380, self, 3u, mpeg_ipu_convert_handler, 0u, rec);
    st<u32>(ctx, HwReg::d_stat, 8);
    call(ctx, func_00110278, self, 3u);
    mpeg_ipu_start(ctx, self, IpuReg::d3_madr, out & 0x0FFFFFFFu, IpuReg::d3_qwc, mpeg_ipu_chunk_qwc, IpuReg::d3_chcr, 0x100);
    st<u32>(ctx, IpuReg::cmd, 0x70000000u | mpeg_ipu_chunk_mbs);
    mpeg_callback(ctx, w, MPEG_CB_CONVERSION, self);
    while (ld<s32>(ctx, rec) < ld<s32>(ctx, rec + 16)) {
        poll(ctx);
        // A chunk sequence the handler has stopped never reaches its count.
        if (ld<u32>(ctx, rec + 4) != 0) break;
    }
    if (ld<u32>(ctx, rec + 4) != 0) call(ctx, func_0010E270, self, w, (u32)mpeg_ipu_convert_error);
    mpeg_wait_ipu_idle(ctx);
    call(ctx, func_00110210, self, 3u);
    call(ctx, func_0010F390, self, 3u, id);
}

// fromIPU interrupt handler ($a1 the conversion record): the next chunk, or the error flag.
GUEST_FUNCTION(0x0010CDC0, 0x148, func_0010CDC0) {
    const u32 rec = arg<1>(ctx);
    st<u32>(ctx, HwReg::d_stat, 8);
    const s32 done = ld<s32>(ctx, rec) + 1;
    st<s32>(ctx, rec, done);
    const s32 chunks = ld<s32>(ctx, rec + 16);
    if (ld<u32>(ctx, rec + 4) != 0 || (ld<u32>(ctx, IpuReg::d3_chcr) & HwReg::chcr_str)) {
        st<u32>(ctx, rec + 4, 1);
    } else if (done < chunks - 1) {
        const u32 next = ld<u32>(ctx, rec + 12);
        st<u32>(ctx, IpuReg::d3_madr, next);
        st<u32>(ctx, IpuReg::d3_qwc, mpeg_ipu_chunk_qwc);
        st<u32>(ctx, IpuReg::d3_chcr, 0x100);
        st<u32>(ctx, IpuReg::cmd, 0x70000000u | mpeg_ipu_chunk_mbs);
        st<u32>(ctx, rec + 12, (next + 0xFFC00) & 0x0FFFFFFFu);
    } else if (done == chunks - 1) {
        const u32 last = ld<u32>(ctx, rec + 8) - mpeg_ipu_chunk_mbs * (u32)done;
        st<u32>(ctx, rec + 8, last);
        st<u32>(ctx, IpuReg::d3_madr, ld<u32>(ctx, rec + 12));
        st<u32>(ctx, IpuReg::d3_qwc, last << 6);
        st<u32>(ctx, IpuReg::d3_chcr, 0x100);
        st<u32>(ctx, IpuReg::cmd, last | 0x70000000u);
    }
    ee_enable_interrupts(ctx);
    ret(ctx, 0);
}

// Picture conversion ($a0 work area, $a1 MpegPictureRecord): the IPU's state saved, the picture
// fed to the IPU (in parts by the toIPU handler when it is larger than one transfer) and
// converted into the output address, the state restored. The entry at +0x260 is the delay slot
// of the last call: it sets $a1 to $sp and returns.
GUEST_FUNCTION(0x0010D1A0, 0x288, func_0010D1A0) {
    if (entry == self + 0x260) {
        set_reg(ctx, A1, reg(ctx, SP));
        return;
    }
    const u32 w = arg<0>(ctx), p = arg<1>(ctx);
    const u32 n = MpegPictureRecord::mb_width.get(ctx, p) * MpegPictureRecord::mb_height.get(ctx, p);
    const u32 out = MpegWorkArea::output.get(ctx, w);
    mpeg_callback(ctx, w, MPEG_CB_SAVE, self);
    if (ld<u32>(ctx, IpuReg::ctrl) & 0x4000) st<u32>(ctx, IpuReg::ctrl, 0x40000000);
    mpeg_wait_ipu_idle(ctx);
    call(ctx, func_0010AC28, self, w, 0u);
    mpeg_wait_ipu_idle(ctx);
    Frame f(ctx, 0x20);
    const u32 feed = f.at(0x10);
    const u32 q = 24 * n, src = MpegPictureRecord::data.get(ctx, p) & 0x0FFFFFFFu;
    st<u32>(ctx, feed + 4, src);
    st<u32>(ctx, feed, q);
    auto convert = [&] {
        if (n < 1024) call(ctx, func_0010CC98, self, w, out, n);
        else call(ctx, func_0010CF08, self, w, out, n);
    };
    if (q <= mpeg_ipu_feed_qwc) {
        mpeg_ipu_start(ctx, self, IpuReg::d4_madr, src, IpuReg::d4_qwc, q, IpuReg::d4_chcr, 0x101);
        st<u32>(ctx, feed, 0);
        convert();
    } else {
        const u32 id = call(ctx, func_0010F380, self, 4u, mpeg_ipu_feed_handler, 0u, feed);
        st<u32>(ctx, HwReg::d_stat, 0x10);
        call(ctx, func_00110278, self, 4u);
        mpeg_ipu_start(ctx, self, IpuReg::d4_madr, src, IpuReg::d4_qwc, mpeg_ipu_feed_qwc, IpuReg::d4_chcr, 0x101);
        st<u32>(ctx, feed + 4, (src + 0xFFFF0) & 0x0FFFFFFFu);
        st<u32>(ctx, feed, q - mpeg_ipu_feed_qwc);
        convert();
        call(ctx, func_00110210, self, 4u);
        call(ctx, func_0010F390, self, 4u, id);
    }
    mpeg_callback(ctx, w, MPEG_CB_RESTORE, self);
}
GUEST_ENTRY(0x0010D400, func_0010D1A0);

// toIPU interrupt handler ($a1 the feed record): the next part of at most 0xFFFF quadwords;
// $v0 = 1 when nothing was left.
GUEST_FUNCTION(0x0010D0C8, 0xD8, func_0010D0C8) {
    const u32 feed = arg<1>(ctx);
    st<u32>(ctx, HwReg::d_stat, 0x10);
    const u32 left = ld<u32>(ctx, feed), src = ld<u32>(ctx, feed + 4);
    if (left == 0) {
        ee_enable_interrupts(ctx);
        ret(ctx, 1);
        return;
    }
    st<u32>(ctx, IpuReg::d4_madr, src);
    if (left <= mpeg_ipu_feed_qwc) {
        st<u32>(ctx, IpuReg::d4_qwc, left);
        st<u32>(ctx, IpuReg::d4_chcr, 0x101);
        st<u32>(ctx, feed, 0);
    } else {
        st<u32>(ctx, IpuReg::d4_qwc, mpeg_ipu_feed_qwc);
        st<u32>(ctx, IpuReg::d4_chcr, 0x101);
        st<u32>(ctx, feed, left - mpeg_ipu_feed_qwc);
        st<u32>(ctx, feed + 4, (src + 0xFFFF0) & 0x0FFFFFFFu);
    }
    ee_enable_interrupts(ctx);
    ret(ctx, 0);
}

// The default save and restore callbacks ($a0 decoder): on the work area's save area; $v0 = 1.
GUEST_FUNCTION(0x0010EB78, 0x28, func_0010EB78) {
    call(ctx, func_0010ECB8, self, MpegDecoder::work.get(ctx, arg<0>(ctx)) + MpegWorkArea::ipu_save);
    ret(ctx, 1);
}
GUEST_FUNCTION(0x0010EBA0, 0x28, func_0010EBA0) {
    call(ctx, func_0010EDA0, self, MpegDecoder::work.get(ctx, arg<0>(ctx)) + MpegWorkArea::ipu_save);
    ret(ctx, 1);
}

// Save ($a0 MpegIpuSaveArea): both IPU channels stopped and their state kept.
GUEST_FUNCTION(0x0010ECB8, 0xE8, func_0010ECB8) {
    const u32 a = arg<0>(ctx);
    call(ctx, func_0010EC40, self, 1u);
    st<u32>(ctx, a + 0, ld<u32>(ctx, IpuReg::d4_madr));
    st<u32>(ctx, a + 4, ld<u32>(ctx, IpuReg::d4_tadr));
    st<u32>(ctx, a + 8, ld<u32>(ctx, IpuReg::d4_qwc));
    st<u32>(ctx, a + 12, ld<u32>(ctx, IpuReg::d4_chcr));
    while (ld<u32>(ctx, IpuReg::ctrl) & 0xF0) {
        poll(ctx);
    }
    call(ctx, func_0010EBC8, self, 0u);
    st<u32>(ctx, a + 16, ld<u32>(ctx, IpuReg::d3_madr));
    st<u32>(ctx, a + 20, ld<u32>(ctx, IpuReg::d3_qwc));
    st<u32>(ctx, a + 24, ld<u32>(ctx, IpuReg::d3_chcr));
    st<u32>(ctx, a + 28, ld<u32>(ctx, IpuReg::bp));
    st<u32>(ctx, a + 32, ld<u32>(ctx, IpuReg::ctrl));
}

// Restore ($a0 MpegIpuSaveArea): fromIPU restarted, the bitstream cleared at the saved bit
// position, toIPU restarted early enough to send again what the IPU held.
GUEST_FUNCTION(0x0010EDA0, 0x150, func_0010EDA0) {
    const u32 a = arg<0>(ctx);
    const u32 bp = ld<u32>(ctx, a + 28);
    const u32 held = ((bp >> 8) & 0xF) + ((bp >> 16) & 3);
    const u32 madr = ld<u32>(ctx, a + 0) - 16 * held, qwc = ld<u32>(ctx, a + 8) + held;
    if (ld<u32>(ctx, a + 16) != 0 && ld<u32>(ctx, a + 20) != 0) {
        st<u32>(ctx, IpuReg::d3_madr, ld<u32>(ctx, a + 16));
        st<u32>(ctx, IpuReg::d3_qwc, ld<u32>(ctx, a + 20));
        call(ctx, func_0010EBC8, self, ld<u32>(ctx, a + 24) | 0x100);
    }
    mpeg_wait_ipu_idle(ctx);
    st<u32>(ctx, IpuReg::cmd, bp & 0x7F);
    mpeg_wait_ipu_idle(ctx);
    if (madr != 0 && qwc != 0) {
        st<u32>(ctx, IpuReg::d4_madr, madr);
        st<u32>(ctx, IpuReg::d4_tadr, ld<u32>(ctx, a + 4));
        st<u32>(ctx, IpuReg::d4_qwc, qwc);
        call(ctx, func_0010EC40, self, ld<u32>(ctx, a + 12) | 0x100);
    }
}

}  // namespace guest
