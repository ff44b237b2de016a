// The MPEG library's sequence-level headers: the sequence header with its quantiser matrices,
// the sequence and sequence display extensions, the unsupported extensions' reports, and the
// picture size with its three picture buffers and nine picture records.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_seq_default_intra = 0x003D66C0;
constexpr DataAddr mpeg_seq_default_non_intra = 0x003D6700;
constexpr DataAddr mpeg_seq_too_tall = 0x00416288;
constexpr DataAddr mpeg_seq_not_420 = 0x004162A0;
constexpr DataAddr mpeg_seq_profile = 0x004162C8;
constexpr DataAddr mpeg_seq_unsupported[4] = {0x004162E8, 0x00416318, 0x00416330, 0x00416368};

KV_INLINE u32 mpeg_seq_uncached(u32 a) { return (a & 0x0FFFFFFFu) | 0x20000000u; }

// A quantiser matrix: from memory when the header does not load one, else from the bitstream.
void mpeg_seq_matrix(GuestContext* ctx, u32 w, bool load, u32 command, u32 fallback, u32 ra) {
    if (!load) {
        call(ctx, func_0010E898, ra, w, command, fallback);
        return;
    }
    call(ctx, func_0010AC58, ra, w);
    call(ctx, func_0010AC28, ra, w, command);
    call(ctx, func_0010AC58, ra, w);
}
}  // namespace

// Sequence header (its start code consumed): sizes, rates, the two quantiser matrices, the
// extensions that follow, then the picture buffers.
GUEST_FUNCTION(0x0010E3E8, 0x128, func_0010E3E8) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    W::first_structure.set(ctx, w, 0);
    u32 v = mpeg_get(ctx, w, 32, self);
    W::horizontal_size.set(ctx, w, v >> 20);
    W::vertical_size.set(ctx, w, (v >> 8) & 0xFFF);
    if (((v >> 8) & 0xFFF) >= 0xAF1) call(ctx, func_0010E270, self, w, (u32)mpeg_seq_too_tall);
    v = mpeg_get(ctx, w, 30, self);
    W::bit_rate.set(ctx, w, v >> 12);
    W::vbv_buffer_size.set(ctx, w, (v >> 1) & 0x3FF);
    const u32 intra = mpeg_get(ctx, w, 1, self);
    W::load_intra.set(ctx, w, intra);
    mpeg_seq_matrix(ctx, w, intra != 0, 0x50000000, mpeg_seq_default_intra, self);
    const u32 non_intra = mpeg_get(ctx, w, 1, self);
    W::load_non_intra.set(ctx, w, non_intra);
    mpeg_seq_matrix(ctx, w, non_intra != 0, 0x58000000, mpeg_seq_default_non_intra, self);
    call(ctx, func_0010B828, self, w);
    call(ctx, func_0010E510, self, W::owner.get(ctx, w));
}

// A quantiser matrix from memory ($a1 the SETIQ command, $a2 64 bytes) through toIPU, with the
// IPU's input state saved and restored around it.
GUEST_FUNCTION(0x0010E898, 0xE0, func_0010E898) {
    const u32 w = arg<0>(ctx), command = arg<1>(ctx), matrix = arg<2>(ctx);
    mpeg_callback(ctx, w, MPEG_CB_SAVE, self);
    call(ctx, func_0010AC58, self, w);
    st<u32>(ctx, IpuReg::cmd, 0);
    call(ctx, func_0010AC58, self, w);
    const bool on = gfx_interrupts_off(ctx, self);
    st<u32>(ctx, IpuReg::d4_madr, matrix & 0x0FFFFFFFu);
    st<u32>(ctx, IpuReg::d4_qwc, 4);
    st<u32>(ctx, IpuReg::d4_chcr, 0x101);
    gfx_interrupts_restore(ctx, on, self);
    call(ctx, func_0010AC28, self, w, command);
    call(ctx, func_0010AC58, self, w);
    mpeg_callback(ctx, w, MPEG_CB_RESTORE, self);
}

// Picture size and buffers ($a0 decoder): MPEG-1 defaults, the macroblock size, and when the
// size changed the pool rewound and three buffers taken, the records pointed at them; a buffer
// the pool cannot give sets the abort flag.
GUEST_FUNCTION(0x0010E510, 0x2A8, func_0010E510) {
    namespace W = MpegWorkArea;
    const u32 d = arg<0>(ctx), w = MpegDecoder::work.get(ctx, d);
    const bool mpeg2 = W::mpeg2.get(ctx, w) != 0;
    if (!mpeg2) {
        W::picture_structure.set(ctx, w, 3);
        W::frame_pred_frame_dct.set(ctx, w, 1);
        W::matrix_coefficients.set(ctx, w, 5);
        W::progressive_sequence.set(ctx, w, 1);
        W::chroma_format.set(ctx, w, 1);
        W::progressive_frame.set(ctx, w, 1);
    }
    const u32 mbw = (W::horizontal_size.get(ctx, w) + 15) >> 4;
    const u32 vs = W::vertical_size.get(ctx, w);
    const u32 mbh = mpeg2 && W::progressive_sequence.get(ctx, w) == 0 ? ((vs + 31) >> 5) * 2 : (vs + 15) >> 4;
    W::mb_width.set(ctx, w, mbw);
    W::mb_height.set(ctx, w, mbh);
    const u32 width = mbw * 16, height = mbh * 16;
    if (MpegDecoder::width.get(ctx, d) == width && MpegDecoder::height.get(ctx, d) == height) return;
    MpegDecoder::height.set(ctx, d, height);
    MpegDecoder::width.set(ctx, d, width);
    const u32 size = (width * height * 384) >> 8;
    call(ctx, func_0010DAD8, self, w + W::pool);
    u32 buffers[3];
    for (u32 k = 0; k < 3; ++k) {  // no poll: three buffers
        buffers[k] = call(ctx, func_0010DAE8, self, w, w + W::pool, size, 64u);
        st<u32>(ctx, w + 276 + 4 * k, buffers[k]);
        // A pool too small for the pictures (reported by the allocation) stops the decoder, so
        // that no picture is written through address 0.
        if (buffers[k] == 0) W::abort.set(ctx, w, 1);
    }
    // Nine record addresses in the registers and the stack word, then the buffers and the size
    // in the five stack words after it (8-byte argument slots).
    Frame f(ctx, 0x40);
    const u32 records = w + W::records;
    st<u32>(ctx, f.at(0), records + 8 * MpegPictureRecord::size);
    for (u32 k = 0; k < 3; ++k) {  // no poll: three words
        st<u32>(ctx, f.at(8 + 8 * k), buffers[k]);
    }
    st<u32>(ctx, f.at(32), width);
    st<u32>(ctx, f.at(40), height);
    call(ctx, func_0010E7B8, self, records, records + MpegPictureRecord::size, records + 2 * MpegPictureRecord::size,
         records + 3 * MpegPictureRecord::size, records + 4 * MpegPictureRecord::size,
         records + 5 * MpegPictureRecord::size, records + 6 * MpegPictureRecord::size,
         records + 7 * MpegPictureRecord::size);
    for (u32 k = 0; k < 9; ++k) {  // no poll: nine records
        call(ctx, func_0010E3C8, self, records + MpegPictureRecord::size * k, width, k < 3 ? height : height >> 1);
    }
}

// The nine records' data addresses ($a0-$t3 and the stack word the records; the next five
// stack words the three buffers, the width and the height): frame and top-field records from
// their buffer's start, bottom-field records from its second half, all uncached.
GUEST_FUNCTION(0x0010E7B8, 0xE0, func_0010E7B8) {
    const u32 sp = reg(ctx, SP);
    u32 records[9];
    for (u32 i = 0; i < 8; ++i) {  // no poll: eight argument registers
        records[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    }
    records[8] = ld<u32>(ctx, sp);
    const u32 width = ld<u32>(ctx, sp + 32), height = ld<u32>(ctx, sp + 40);
    const u32 half = (u32)((s32)(width * height) / 512) * 384;
    for (u32 k = 0; k < 3; ++k) {  // no poll: three buffers
        const u32 buffer = ld<u32>(ctx, sp + 8 + 8 * k);
        MpegPictureRecord::data.set(ctx, records[k], mpeg_seq_uncached(buffer));
        MpegPictureRecord::data.set(ctx, records[3 + k], mpeg_seq_uncached(buffer));
        MpegPictureRecord::data.set(ctx, records[6 + k], mpeg_seq_uncached(buffer + half));
    }
}

// A record's size ($a0 record, $a1 width, $a2 height in pixels).
GUEST_FUNCTION(0x0010E3C8, 0x20, func_0010E3C8) {
    const u32 r = arg<0>(ctx), width = arg<1>(ctx), height = arg<2>(ctx);
    MpegPictureRecord::width.set(ctx, r, width);
    MpegPictureRecord::height.set(ctx, r, height);
    MpegPictureRecord::mb_width.set(ctx, r, (u32)((s32)width >> 4));
    MpegPictureRecord::mb_height.set(ctx, r, (u32)((s32)height >> 4));
}

// Sequence extension: MPEG-2 from here on, with the sizes' and rates' extension bits.
GUEST_FUNCTION(0x0010E978, 0x130, func_0010E978) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    W::mpeg2.set(ctx, w, 1);
    call(ctx, func_00109988, self, 0u);
    const u32 v = mpeg_get(ctx, w, 28, self);
    const u32 profile = v >> 20;
    W::progressive_sequence.set(ctx, w, (v >> 19) & 1);
    W::chroma_format.set(ctx, w, (v >> 17) & 3);
    if (((v >> 17) & 3) != 1) call(ctx, func_0010E270, self, w, (u32)mpeg_seq_not_420);
    const u32 h_ext = (v >> 15) & 3, v_ext = (v >> 13) & 3, rate_ext = (v >> 1) & 0xFFF;
    const u32 vbv_ext = mpeg_get(ctx, w, 16, self) >> 8;
    if (profile != 0x48 && profile != 0x58 && profile != 0x44) call(ctx, func_0010E270, self, w, (u32)mpeg_seq_profile);
    W::vbv_buffer_size.set(ctx, w, W::vbv_buffer_size.get(ctx, w) + (vbv_ext << 10));
    W::horizontal_size.set(ctx, w, h_ext << 12 | (W::horizontal_size.get(ctx, w) & 0xFFF));
    W::vertical_size.set(ctx, w, v_ext << 12 | (W::vertical_size.get(ctx, w) & 0xFFF));
    W::bit_rate.set(ctx, w, W::bit_rate.get(ctx, w) + (rate_ext << 18));
}

// Sequence display extension: matrix_coefficients and the display sizes.
GUEST_FUNCTION(0x0010EAA8, 0x90, func_0010EAA8) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    mpeg_get(ctx, w, 3, self);
    if (mpeg_get(ctx, w, 1, self) == 1) {
        mpeg_get(ctx, w, 8, self);
        mpeg_get(ctx, w, 8, self);
        W::matrix_coefficients.set(ctx, w, mpeg_get(ctx, w, 8, self));
    }
    W::display_horizontal.set(ctx, w, mpeg_get(ctx, w, 14, self));
    mpeg_get(ctx, w, 1, self);
    W::display_vertical.set(ctx, w, mpeg_get(ctx, w, 14, self));
}

// The unsupported extensions: each reports its message and reads nothing.
GUEST_FUNCTION(0x0010EB38, 0x10, func_0010EB38) { call(ctx, func_0010E270, self, arg<0>(ctx), (u32)mpeg_seq_unsupported[0]); }
GUEST_FUNCTION(0x0010EB48, 0x10, func_0010EB48) { call(ctx, func_0010E270, self, arg<0>(ctx), (u32)mpeg_seq_unsupported[1]); }
GUEST_FUNCTION(0x0010EB58, 0x10, func_0010EB58) { call(ctx, func_0010E270, self, arg<0>(ctx), (u32)mpeg_seq_unsupported[2]); }
GUEST_FUNCTION(0x0010EB68, 0x10, func_0010EB68) { call(ctx, func_0010E270, self, arg<0>(ctx), (u32)mpeg_seq_unsupported[3]); }

}  // namespace guest
