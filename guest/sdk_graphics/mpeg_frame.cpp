// The MPEG library's frame: the library and IPU initialisation, decoder creation and reset, the
// callback table, error reports, the work area's pool, the bitstream from memory and the small
// accessors.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_frame_intra_matrix = 0x003D6750;  // four quadwords
constexpr DataAddr mpeg_frame_non_intra_row = 0x003D6790;  // one quadword, sent four times
constexpr DataAddr mpeg_frame_vq_table = 0x003D67A0;      // two quadwords
constexpr DataAddr mpeg_frame_area_too_small = 0x00416150;
constexpr DataAddr mpeg_frame_pool_exhausted = 0x00416178;
constexpr DataAddr mpeg_frame_error_format = 0x00416278;
constexpr u32 mpeg_frame_save_callback = 0x0010EB78, mpeg_frame_restore_callback = 0x0010EBA0;
constexpr u32 mpeg_frame_chunk = 0xFFF40;                   // bytes per reference tag
constexpr u32 mpeg_frame_tag_slots = (4256 - 2176) / 16;    // the tag list's room

KV_INLINE u32 mpeg_frame_work(GuestContext* ctx, u32 decoder) { return MpegDecoder::work.get(ctx, decoder); }
}  // namespace

void mpeg_write_chcr(GuestContext* ctx, u32 chcr, u32 value, u32 ra) {
    const bool on = gfx_interrupts_off(ctx, ra);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) | 0x10000);
    st<u32>(ctx, chcr, value);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) & 0xFFFEFFFFu);
    gfx_interrupts_restore(ctx, on, ra);
}

// IPU_CTRL is plain storage here: nothing but a guest write clears a busy bit that reads set,
// so a wait that outlasts every budget ends the program instead of hanging it.
void mpeg_wait_ipu_idle(GuestContext* ctx) {
    u32 passes = 0;
    while (ld<s32>(ctx, IpuReg::ctrl) < 0) {
        poll(ctx);
        if (++passes > k_gfx_poll_budget) fatal(ctx, "MPEG library: the IPU stays busy (IPU_CTRL %08X)", ld<u32>(ctx, IpuReg::ctrl));
    }
}

// Library initialisation: both IPU channels stopped, their counts cleared, the IPU's tables
// loaded; $v0 = 1.
GUEST_FUNCTION(0x0010D428, 0xB0, sceMpegInit, "func_0010D428") {
    const bool on = gfx_interrupts_off(ctx, self);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) | 0x10000);
    st<u32>(ctx, IpuReg::d3_chcr, ld<u32>(ctx, IpuReg::d3_chcr) & 0xFFFFFEFFu);
    st<u32>(ctx, IpuReg::d4_chcr, ld<u32>(ctx, IpuReg::d4_chcr) & 0xFFFFFEFFu);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) & 0xFFFEFFFFu);
    gfx_interrupts_restore(ctx, on, self);
    st<u32>(ctx, IpuReg::d3_qwc, 0);
    st<u32>(ctx, IpuReg::d4_qwc, 0);
    call(ctx, func_0010EFD0, self);
    ret(ctx, 1);
}

// The IPU's initial load: reset, the two quantiser matrices, the VQ colour table and the
// thresholds, each command awaited.
GUEST_FUNCTION(0x0010EFD0, 0x190, func_0010EFD0) {
    call(ctx, func_0010EF58, self, 1u);
    st<u32>(ctx, IpuReg::ctrl, 0x40000000);
    mpeg_wait_ipu_idle(ctx);
    st<u32>(ctx, IpuReg::cmd, 0);
    mpeg_wait_ipu_idle(ctx);
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        st128(ctx, IpuReg::in_fifo, ld128(ctx, mpeg_frame_intra_matrix + 16 * i));
    }
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        st128(ctx, IpuReg::in_fifo, ld128(ctx, mpeg_frame_non_intra_row));
    }
    st<u32>(ctx, IpuReg::cmd, 0x50000000);
    mpeg_wait_ipu_idle(ctx);
    st<u32>(ctx, IpuReg::cmd, 0x58000000);
    mpeg_wait_ipu_idle(ctx);
    st128(ctx, IpuReg::in_fifo, ld128(ctx, mpeg_frame_vq_table));
    st128(ctx, IpuReg::in_fifo, ld128(ctx, mpeg_frame_vq_table + 16));
    st<u32>(ctx, IpuReg::cmd, 0x60000000);
    mpeg_wait_ipu_idle(ctx);
    st<u32>(ctx, IpuReg::cmd, 0x90000000);
    mpeg_wait_ipu_idle(ctx);
    st<u32>(ctx, IpuReg::ctrl, 0x40000000);
    mpeg_wait_ipu_idle(ctx);
    st<u32>(ctx, IpuReg::cmd, 0);
    mpeg_wait_ipu_idle(ctx);
}

// toIPU CHCR = $a0 with interrupts off and the controller suspended.
GUEST_FUNCTION(0x0010EF58, 0x78, func_0010EF58) { mpeg_write_chcr(ctx, IpuReg::d4_chcr, arg<0>(ctx), self); }

// IPU idle ($a0 mode): 0 waits until the IPU is idle and gives 0; 1 gives the busy bit.
GUEST_FUNCTION(0x0010EEF0, 0x68, func_0010EEF0) {
    const u32 mode = arg<0>(ctx);
    if (mode == 0) {
        mpeg_wait_ipu_idle(ctx);
        ret(ctx, 0);
    } else {
        ret(ctx, mode == 1 ? ld<u32>(ctx, IpuReg::ctrl) >> 31 : 0);
    }
}

// IPU decoding mode ($a0: 1 MPEG-1, 0 MPEG-2), IPU_CTRL bit 23.
GUEST_FUNCTION(0x00109988, 0x28, func_00109988) {
    st<u32>(ctx, IpuReg::ctrl, (ld<u32>(ctx, IpuReg::ctrl) & 0xFF7FFFFFu) | arg<0>(ctx) << 23);
}

// Decoder creation ($a0 decoder, $a1 work area, $a2 its size): 1, or 0 when the aligned area is
// smaller than the fixed part.
GUEST_FUNCTION(0x0010D4D8, 0x210, func_0010D4D8) {
    namespace W = MpegWorkArea;
    const u32 d = arg<0>(ctx), area = arg<1>(ctx), size = arg<2>(ctx);
    call(ctx, memset, self, area, 0u, size);
    const u32 w = (area + 3) & ~3u;
    const u32 remaining = size - (w - area);
    if (remaining < W::fixed_size) {
        call(ctx, func_0010E270, self, w, (u32)mpeg_frame_area_too_small);
        ret(ctx, 0);
        return;
    }
    MpegDecoder::work.set(ctx, d, w);
    call(ctx, func_0010DAB0, self, w + W::pool, w + W::fixed_size, remaining - W::fixed_size);
    MpegDecoder::width.set(ctx, d, 0);
    MpegDecoder::height.set(ctx, d, 0);
    MpegDecoder::picture_count.set(ctx, d, 0);
    MpegDecoder::pts.set(ctx, d, -1);
    MpegDecoder::pts2.set(ctx, d, -1);
    MpegDecoder::flags.set(ctx, d, 0);
    MpegDecoder::field_pts.set(ctx, d, -1);
    MpegDecoder::field_pts2.set(ctx, d, -1);
    MpegDecoder::field_flags.set(ctx, d, 0);

    W::override_pts.set(ctx, w, -1);
    const u32 save = w + W::callbacks + MpegCallbackEntry::size * MPEG_CB_SAVE;
    const u32 restore = w + W::callbacks + MpegCallbackEntry::size * MPEG_CB_RESTORE;
    MpegCallbackEntry::function.set(ctx, save, mpeg_frame_save_callback);
    MpegCallbackEntry::data.set(ctx, save, 0);
    MpegCallbackEntry::function.set(ctx, restore, mpeg_frame_restore_callback);
    MpegCallbackEntry::data.set(ctx, restore, 0);
    W::block.set(ctx, w, call(ctx, func_0010DAE8, self, w, w + W::pool, 2048u, 8u));
    W::last_pts.set(ctx, w, -1);
    W::limit0.set(ctx, w, -1);
    W::limit1.set(ctx, w, -1);
    W::limit2.set(ctx, w, -1);
    W::owner.set(ctx, w, d);
    W::output_mode.set(ctx, w, 1);
    call(ctx, func_0010E100, self, w);
    call(ctx, func_0010D878, self, d);
    call(ctx, func_0010D8D8, self, d);
    // Forward and backward references of the three groups; the current slots stay empty.
    for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
        const u32 group = w + W::record_table + 16 * g, first = w + W::records + 3 * MpegPictureRecord::size * g;
        st<u32>(ctx, group + 0, first);
        st<u32>(ctx, group + 4, first + MpegPictureRecord::size);
        st<u32>(ctx, group + 12, first + 2 * MpegPictureRecord::size);
    }
    call(ctx, func_0010DAC8, self, w + W::pool);
    W::display_largest.set(ctx, w, -1);
    W::gop_first.set(ctx, w, 0);
    W::prediction_block.set(ctx, w, 0x70003600);
    W::display_base.set(ctx, w, 0);
    ret(ctx, 1);
}

// 1, doing nothing.
GUEST_FUNCTION(0x0010D6E8, 0x8, func_0010D6E8) { ret(ctx, 1); }

// Bitstream from memory ($a0 decoder, $a1 data, $a2 bytes): the count rounded to quadwords
// with room for the start code's tail; $v0 = 1.
GUEST_FUNCTION(0x0010D6F0, 0x40, func_0010D6F0) {
    const u32 d = arg<0>(ctx), data = arg<1>(ctx);
    const s32 n = div32((s32)arg<2>(ctx) + 19, 16) * 16;
    call(ctx, func_0010E2C8, self, mpeg_frame_work(ctx, d), data, n);
    ret(ctx, 1);
}

// The tag list over the bitstream ($a0 work area, $a1 data, $a2 bytes) and the toIPU chain
// started on it. The list has room for 130 tags: a longer stream than that (more than 32 MiB,
// beyond guest memory) is cut there with a log line.
GUEST_FUNCTION(0x0010E2C8, 0x100, func_0010E2C8) {
    const u32 w = arg<0>(ctx);
    u32 data = arg<1>(ctx);
    s32 remaining = arg<2, s32>(ctx);
    const u32 list = (w + MpegWorkArea::tag_list + 15) & ~15u;
    u32 slot = 0;
    while (remaining > 0) {
        poll(ctx);
        if (slot == mpeg_frame_tag_slots) {
            log_line("mpeg", "bitstream of more than %u tags: the rest is not sent", mpeg_frame_tag_slots);
            break;
        }
        const u32 chunk = (u32)remaining < mpeg_frame_chunk ? (u32)remaining : mpeg_frame_chunk;
        const u64 id = (u32)remaining > chunk ? 3 : 0;
        st<u64>(ctx, list + 16 * slot, (u64)(data & 0x0FFFFFFFu) << 32 | id << 28 | ((chunk + 15) >> 4));
        ++slot;
        data += chunk;
        remaining -= (s32)chunk;
    }
    call(ctx, func_0010F8E0, self, 0u);
    const bool on = gfx_interrupts_off(ctx, self);
    st<u32>(ctx, IpuReg::d4_tadr, list & 0x0FFFFFFFu);
    st<u32>(ctx, IpuReg::d4_qwc, 0);
    st<u32>(ctx, IpuReg::d4_chcr, 0x105);
    gfx_interrupts_restore(ctx, on, self);
}

// Decoder reset ($a0 decoder): the abort flag and the counters cleared, the IPU stopped and
// reset, MPEG-1 state; $v0 = 1.
GUEST_FUNCTION(0x0010D878, 0x60, func_0010D878) {
    namespace W = MpegWorkArea;
    const u32 d = arg<0>(ctx), w = mpeg_frame_work(ctx, d);
    W::abort.set(ctx, w, 0);
    W::sequence_end.set(ctx, w, 0);
    W::since_flush.set(ctx, w, 0);
    W::output_phase.set(ctx, w, 0);
    MpegDecoder::picture_count.set(ctx, d, 0);
    W::first_output.set(ctx, w, 0);
    W::last_pts.set(ctx, w, -1);
    call(ctx, func_0010E160, self, w);
    W::decoded.set(ctx, w, 0);
    call(ctx, func_0010E070, self, w);
    ret(ctx, 1);
}

// The forward and backward reference records of the three groups marked free; $v0 = 1.
GUEST_FUNCTION(0x0010D8D8, 0x58, func_0010D8D8) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    for (u32 g = 0; g < 3; ++g) {
        poll(ctx);
        for (u32 role = 0; role < 2; ++role) {  // no poll: two roles
            const u32 record = ld<u32>(ctx, w + MpegWorkArea::record_table + 16 * g + 4 * role);
            if (record != 0) MpegPictureRecord::state.set(ctx, record, 0);
        }
    }
    ret(ctx, 1);
}

// Callback registration ($a0 decoder, $a1 type, $a2 function, $a3 data word): stored with the
// caller's $gp; $v0 = the previous function of that type.
GUEST_FUNCTION(0x0010D930, 0x38, func_0010D930) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    const u32 e = w + MpegWorkArea::callbacks + MpegCallbackEntry::size * arg<1>(ctx);
    const u32 old = MpegCallbackEntry::function.get(ctx, e);
    MpegCallbackEntry::function.set(ctx, e, arg<2>(ctx));
    MpegCallbackEntry::data.set(ctx, e, arg<3>(ctx));
    MpegCallbackEntry::gp.set(ctx, e, reg(ctx, GP));
    ret(ctx, old);
}

// Invokes the callback of the record's type ($a0 decoder, $a1 MpegCallbackData) with the $gp it
// was registered with; $v0 = its result, or 0 when there is none.
GUEST_FUNCTION(0x0010D968, 0x78, func_0010D968) {
    const u32 d = arg<0>(ctx), record = arg<1>(ctx);
    const u32 w = d != 0 ? mpeg_frame_work(ctx, d) : 0;
    if (w == 0) {
        ret(ctx, 0);
        return;
    }
    const u32 e = w + MpegWorkArea::callbacks + MpegCallbackEntry::size * MpegCallbackData::type.get(ctx, record);
    const u32 fn = MpegCallbackEntry::function.get(ctx, e);
    if (fn == 0) {
        ret(ctx, 0);
        return;
    }
    const u64 gp = reg64(ctx, GP);
    set_reg(ctx, GP, MpegCallbackEntry::gp.get(ctx, e));
    const u32 result = call_ptr(ctx, fn, self, d, record, MpegCallbackEntry::data.get(ctx, e));
    set_reg64(ctx, GP, gp);
    ret(ctx, result);
}

// Data request: callback type 1 with a record holding only its type; $v0 = 1.
GUEST_FUNCTION(0x0010D9E0, 0x28, func_0010D9E0) {
    const u32 d = arg<0>(ctx);
    Frame f(ctx, 0x20);
    const u32 record = f.at(0x10);
    MpegCallbackData::type.set(ctx, record, MPEG_CB_DATA);
    call(ctx, func_0010D968, self, d, record);
    ret(ctx, 1);
}

// Error report ($a0 work area, $a1 message): to the owner's type-0 callback, or printed.
GUEST_FUNCTION(0x0010E270, 0x58, func_0010E270) {
    const u32 w = arg<0>(ctx), message = arg<1>(ctx);
    const u32 d = w != 0 ? MpegWorkArea::owner.get(ctx, w) : 0;
    if (d == 0 || MpegCallbackEntry::function.get(ctx, w + MpegWorkArea::callbacks) == 0) {
        call(ctx, func_0010E228, self, message);
        return;
    }
    Frame f(ctx, 0x20);
    const u32 record = f.at(0x10);
    MpegCallbackData::type.set(ctx, record, MPEG_CB_ERROR);
    MpegCallbackData::message.set(ctx, record, message);
    call(ctx, func_0010D968, self, d, record);
}

// Formatted error report ($a0 work area, $a1 format, $a2 on its arguments).
GUEST_FUNCTION(0x0010E238, 0x38, func_0010E238) {
    const u32 w = arg<0>(ctx);
    Frame f(ctx, 0x120);
    const u32 buffer = f.at(0x10);
    call(ctx, sprintf, self, buffer, arg<1>(ctx), arg64<2>(ctx), arg64<3>(ctx), arg64<4>(ctx), arg64<5>(ctx),
         arg64<6>(ctx), arg64<7>(ctx));
    call(ctx, func_0010E270, self, w, buffer);
}

// Prints an error message through the SDK printf.
GUEST_FUNCTION(0x0010E228, 0x10, func_0010E228) {
    call(ctx, func_00111888, self, (u32)mpeg_frame_error_format, arg<0>(ctx));
}

// Pool ($a0 pool): set-up ($a1 base, $a2 size), mark, rewind to the mark, allocation, room.
GUEST_FUNCTION(0x0010DAB0, 0x18, func_0010DAB0) {
    const u32 p = arg<0>(ctx), base = arg<1>(ctx);
    MpegPool::base.set(ctx, p, base);
    MpegPool::size.set(ctx, p, arg<2>(ctx));
    MpegPool::current.set(ctx, p, base);
    MpegPool::mark.set(ctx, p, base);
}
GUEST_FUNCTION(0x0010DAC8, 0x10, func_0010DAC8) {
    const u32 p = arg<0>(ctx);
    MpegPool::mark.set(ctx, p, MpegPool::current.get(ctx, p));
}
GUEST_FUNCTION(0x0010DAD8, 0x10, func_0010DAD8) {
    const u32 p = arg<0>(ctx);
    MpegPool::current.set(ctx, p, MpegPool::mark.get(ctx, p));
}

// Allocation ($a0 work area, $a1 pool, $a2 size, $a3 alignment): the block's address, or 0
// after reporting that the pool is exhausted.
GUEST_FUNCTION(0x0010DAE8, 0x70, func_0010DAE8) {
    const u32 w = arg<0>(ctx), p = arg<1>(ctx), size = arg<2>(ctx), align = arg<3>(ctx);
    const u32 start = divu32(MpegPool::current.get(ctx, p) + align - 1, align) * align;
    if (MpegPool::base.get(ctx, p) + MpegPool::size.get(ctx, p) < start + size) {
        call(ctx, func_0010E270, self, w, (u32)mpeg_frame_pool_exhausted);
        ret(ctx, 0);
        return;
    }
    MpegPool::current.set(ctx, p, start + size);
    ret(ctx, start);
}

GUEST_FUNCTION(0x0010DB58, 0x18, func_0010DB58) {
    const u32 p = arg<0>(ctx);
    ret(ctx, MpegPool::base.get(ctx, p) + MpegPool::size.get(ctx, p) - MpegPool::current.get(ctx, p));
}

// MPEG-1 state: the MPEG-2 flag cleared and the IPU in MPEG-1 mode.
GUEST_FUNCTION(0x0010E070, 0x10, func_0010E070) {
    MpegWorkArea::mpeg2.set(ctx, arg<0>(ctx), 0);
    set_reg(ctx, A0, 1);
    jump(ctx, func_00109988);
}

// The two macroblock slots in the scratchpad, slot 0 current, the IPU in MPEG-1 mode.
GUEST_FUNCTION(0x0010E100, 0x60, func_0010E100) {
    const u32 w = arg<0>(ctx);
    call(ctx, func_00109988, self, 1u);
    MpegWorkArea::slot0_refs.set(ctx, w, 0x70000000);
    MpegWorkArea::slot0_coefficients.set(ctx, w, 0x70001800);
    MpegWorkArea::slot1_refs.set(ctx, w, 0x70001B00);
    MpegWorkArea::slot1_coefficients.set(ctx, w, 0x70003300);
    MpegWorkArea::current_slot.set(ctx, w, 0);
}

// IPU stop ($a0 work area): the IPU channels and toSPR stopped, their counts cleared, the IPU
// reset and awaited.
GUEST_FUNCTION(0x0010E160, 0xC8, func_0010E160) {
    const u32 w = arg<0>(ctx);
    MpegWorkArea::last_command.set(ctx, w, 1);
    MpegWorkArea::dc_reset.set(ctx, w, 0);
    const bool on = gfx_interrupts_off(ctx, self);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) | 0x10000);
    st<u32>(ctx, IpuReg::d3_chcr, 0);
    st<u32>(ctx, IpuReg::d4_chcr, 0);
    st<u32>(ctx, IpuReg::d9_chcr, 0);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) & 0xFFFEFFFFu);
    gfx_interrupts_restore(ctx, on, self);
    st<u32>(ctx, IpuReg::d3_qwc, 0);
    st<u32>(ctx, IpuReg::d4_qwc, 0);
    st<u32>(ctx, IpuReg::d9_qwc, 0);
    st<u32>(ctx, IpuReg::ctrl, 0x40000000);
    call(ctx, func_0010EEF0, self, 0u);
}

// Accessors of the decoder ($a0): abort, picture limits, end-of-sequence state, time-stamp
// interpolation, output address, display sizes, centre offsets, the references-missing word
// and the time-stamp override.
GUEST_FUNCTION(0x0010D810, 0x10, func_0010D810) { MpegWorkArea::abort.set(ctx, mpeg_frame_work(ctx, arg<0>(ctx)), 1); }
GUEST_FUNCTION(0x0010D820, 0x18, func_0010D820) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    MpegWorkArea::limit0.set(ctx, w, arg<1, s32>(ctx));
    MpegWorkArea::limit1.set(ctx, w, arg<2, s32>(ctx));
    MpegWorkArea::limit2.set(ctx, w, arg<3, s32>(ctx));
}
GUEST_FUNCTION(0x0010D838, 0x20, func_0010D838) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    st<s32>(ctx, arg<1>(ctx), MpegWorkArea::limit0.get(ctx, w));
    st<s32>(ctx, arg<2>(ctx), MpegWorkArea::limit1.get(ctx, w));
    st<s32>(ctx, arg<3>(ctx), MpegWorkArea::limit2.get(ctx, w));
}
GUEST_FUNCTION(0x0010D858, 0x10, func_0010D858) {
    ret(ctx, MpegWorkArea::sequence_end.get(ctx, mpeg_frame_work(ctx, arg<0>(ctx))));
}
GUEST_FUNCTION(0x0010D868, 0x10, func_0010D868) {
    ret(ctx, MpegWorkArea::since_flush.get(ctx, mpeg_frame_work(ctx, arg<0>(ctx))) == 0 ? 1 : 0);
}
GUEST_FUNCTION(0x0010DA08, 0x18, func_0010DA08) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    MpegWorkArea::interpolate_step.set(ctx, w, (s64)arg64<1>(ctx));
    MpegWorkArea::interpolate.set(ctx, w, 1);
}
GUEST_FUNCTION(0x0010DA20, 0x18, func_0010DA20) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    MpegWorkArea::interpolate_step.set(ctx, w, 0);
    MpegWorkArea::interpolate.set(ctx, w, 0);
}
GUEST_FUNCTION(0x0010DA38, 0x10, func_0010DA38) { MpegWorkArea::output.set(ctx, mpeg_frame_work(ctx, arg<0>(ctx)), arg<1>(ctx)); }
GUEST_FUNCTION(0x0010DA48, 0x10, func_0010DA48) {
    ret(ctx, MpegWorkArea::display_width.get(ctx, mpeg_frame_work(ctx, arg<0>(ctx))));
}
GUEST_FUNCTION(0x0010DA58, 0x10, func_0010DA58) {
    ret(ctx, MpegWorkArea::display_height.get(ctx, mpeg_frame_work(ctx, arg<0>(ctx))));
}
GUEST_FUNCTION(0x0010DA68, 0x10, func_0010DA68) { ret(ctx, mpeg_frame_work(ctx, arg<0>(ctx)) + MpegWorkArea::centre_offsets); }
GUEST_FUNCTION(0x0010DA78, 0x10, func_0010DA78) { ret(ctx, mpeg_frame_work(ctx, arg<0>(ctx)) + MpegWorkArea::centre_offsets); }
GUEST_FUNCTION(0x0010DA88, 0x10, func_0010DA88) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    const u32 old = MpegWorkArea::references_missing.get(ctx, w);
    MpegWorkArea::references_missing.set(ctx, w, arg<1>(ctx));
    ret(ctx, old);
}
GUEST_FUNCTION(0x0010DA98, 0x18, func_0010DA98) {
    const u32 w = mpeg_frame_work(ctx, arg<0>(ctx));
    MpegWorkArea::override_state.set(ctx, w, 1);
    MpegWorkArea::override_pts.set(ctx, w, (s64)arg64<1>(ctx));
}

}  // namespace guest
