// Entry points into the video decoder's settings: parameter words of the MPEG video handle, their
// saving and restoring across a re-creation of the decoder, the picture user-data buffers, the
// count of decoded pictures waiting, the MPEG handle's 12-byte table, the decoder library's work
// sizes and the layout of a YUV 4:2:0 frame.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_settings_decoder(GuestContext* ctx, u32 h) { return SfdModuleSlot::work.get(ctx, sfd_slot(h, SfdModules::video)); }
KV_INLINE u32 sfd_settings_mpeg(GuestContext* ctx, u32 h) { return SfdVideoDecoder::unit.get(ctx, sfd_settings_decoder(ctx, h)); }
}  // namespace

// Set parameter (handle or 0 for the defaults, index, value) -> 0 or the error report's result.
// Parameter 5 is always written as 0.
GUEST_FUNCTION_EU(0x00289FF0, 0xB8, func_00289FF0) {
    u32 h = arg<0>(ctx), index = arg<1>(ctx), value = arg<2>(ctx);
    u32 mpeg = 0;
    if (h != 0) {
        if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000181, self));
        mpeg = sfd_settings_mpeg(ctx, h);
    }
    if (index == 5) value = 0;
    if (call(ctx, func_00278040, self, mpeg, index, value) != 0) return ret(ctx, sfd_error_report(ctx, h, 0xFF000F12, self));
    ret(ctx, 0);
}

// Save parameters (handle, words, bytes) -> words saved (at most 16).
GUEST_FUNCTION_EU(0x0028A0A8, 0x88, func_0028A0A8) {
    u32 h = arg<0>(ctx), words = arg<1>(ctx), bytes = arg<2>(ctx);
    u32 mpeg = sfd_settings_mpeg(ctx, h);
    if (mpeg == 0) return ret(ctx, 0);
    u32 n = bytes / 4 < 16 ? bytes / 4 : 16;
    for (u32 j = 0; j < n; ++j) {
        poll(ctx);
        call(ctx, func_00278158, self, mpeg, j, words + 4 * j);
    }
    ret(ctx, n);
}

// Restore parameters (handle, words, count), every write made even after a failed one.
GUEST_FUNCTION_EU(0x0028A130, 0x78, func_0028A130) {
    u32 h = arg<0>(ctx), words = arg<1>(ctx);
    s32 n = arg<2, s32>(ctx);
    u32 mpeg = sfd_settings_mpeg(ctx, h);
    if (mpeg == 0) return;
    for (s32 j = 0; j < n; ++j) {
        poll(ctx);
        call(ctx, func_00278040, self, mpeg, (u32)j, ld<u32>(ctx, words + 4 * (u32)j));
    }
}

GUEST_FUNCTION_EU(0x0028A1A8, 0x70, func_0028A1A8) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    st<u32>(ctx, out, 0);
    if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000182, self));
    st<u32>(ctx, out, call(ctx, func_0028F2F0, self, h));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0028A218, 0xA8, func_0028A218) {
    u32 h = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx), in3 = arg<3>(ctx), in4 = arg<4>(ctx);
    if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000184, self));
    call(ctx, func_00275E88, self, sfd_settings_mpeg(ctx, h), in1, in2, in3, in4);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0028A2C0, 0x88, func_0028A2C0) {
    u32 h = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx), in3 = arg<3>(ctx);
    if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000185, self));
    ret(ctx, call(ctx, func_0028A348, self, h, in1, in2, in3));
}

// The picture user-data buffer list (handle, base, count, size): at least pool size + 4 buffers,
// at most 18 entries written.
GUEST_FUNCTION_EU(0x0028A348, 0xD0, func_0028A348) {
    u32 h = arg<0>(ctx), base = arg<1>(ctx), size = arg<3>(ctx);
    s32 count = arg<2, s32>(ctx);
    u32 list = sfd_settings_decoder(ctx, h) + SfdVideoDecoder::user_table;
    if (base == 0 || count == 0 || size == 0) {
        call(ctx, func_0028E8E0, self, list, base, (u32)count, size);
        return ret(ctx, 0);
    }
    if (count < SfdHandle::user_data_slots.get(ctx, h) + 4) return ret(ctx, sfd_error_report(ctx, h, 0xFF000F1D, self));
    PictureUserDataTable::base.set(ctx, list, base);
    PictureUserDataTable::count.set(ctx, list, count);
    PictureUserDataTable::size.set(ctx, list, (s32)size);
    u32 entries = (u32)count < PictureUserDataTable::max_entries ? (u32)count : PictureUserDataTable::max_entries;
    for (u32 j = 0; j < entries; ++j) {
        poll(ctx);
        u32 slot = list + PictureUserDataTable::entries + PictureUserDataTable::entry_size * j;
        st<u32>(ctx, slot, base + j * size);
        st<u32>(ctx, slot + 4, 0);
    }
    ret(ctx, 0);
}

// Work sizes (record of 36 bytes): the two sizes at +16 and +32 aligned to 64.
GUEST_FUNCTION_EU(0x00289D20, 0xB0, func_00289D20) {
    u32 w = arg<0>(ctx);
    u32 config = sfd_data(ctx, k_video_config), areas = sfd_data(ctx, k_video_library_areas), buffers = sfd_data(ctx, k_video_buffers);
    for (u32 b = 0; b < 36; b += 4) {
        poll(ctx);
        st<u32>(ctx, config + b, ld<u32>(ctx, w + b));
    }
    st<s32>(ctx, config + 16, sfd_align64(ld<s32>(ctx, config + 16)));
    st<s32>(ctx, config + 32, sfd_align64(ld<s32>(ctx, config + 32)));
    for (u32 b = 0; b < 8; b += 4) {
        poll(ctx);
        st<u32>(ctx, areas + b, 0);
    }
    for (u32 b = 0; b < 64; b += 4) {
        poll(ctx);
        st<u32>(ctx, buffers + b, 0);
    }
}

// Work sizes with their tables (record, two sizes, up to 16 sizes) -> 0. The record's count of
// sizes is bounded to the table's 16 entries.
GUEST_FUNCTION_EU(0x00289DD0, 0xF0, func_00289DD0) {
    u32 w = arg<0>(ctx), pair = arg<1>(ctx), table = arg<2>(ctx);
    u32 config = sfd_data(ctx, k_video_config), areas = sfd_data(ctx, k_video_library_areas), buffers = sfd_data(ctx, k_video_buffers);
    for (u32 b = 0; b < 32; b += 4) {
        poll(ctx);
        st<u32>(ctx, config + b, ld<u32>(ctx, w + b));
    }
    st<u32>(ctx, config + 16, 0);
    st<u32>(ctx, config + 32, 0);
    st<s32>(ctx, areas, sfd_align64(ld<s32>(ctx, pair)));
    st<s32>(ctx, areas + 4, sfd_align64(ld<s32>(ctx, pair + 4)));
    s32 n = ld<s32>(ctx, w + 28);
    if (n > 16) {
        static u32 told;
        if (!told++) log_line("sofdec", "work-size table of %d sizes cut to 16", n);
        n = 16;
    }
    for (s32 j = 0; j < 16; ++j) {
        poll(ctx);
        st<s32>(ctx, buffers + 4 * (u32)j, j < n ? sfd_align64(ld<s32>(ctx, table + 4 * (u32)j)) : 0);
    }
    ret(ctx, 0);
}

namespace {
void sfd_settings_layout(GuestContext* ctx, u32 base, s32 w, s32 h, u32 out) {
    s32 mbw = (w + 15) / 16, mbh = (h + 15) / 16;
    s32 luma = sfd_align64(16 * mbw), chroma = sfd_align64(8 * mbw);
    SfdPlaneLayout::luma_stride.set(ctx, out, (u16)luma);
    SfdPlaneLayout::chroma_stride.set(ctx, out, (u16)chroma);
    SfdPlaneLayout::y.set(ctx, out, base);
    u32 cb = base + (u32)(luma * 16 * mbh);
    SfdPlaneLayout::cb.set(ctx, out, cb);
    SfdPlaneLayout::cr.set(ctx, out, cb + (u32)(chroma * 8 * mbh));
}
}  // namespace

GUEST_FUNCTION_EU(0x00289EC0, 0xA0, func_00289EC0) {
    u32 record = arg<0>(ctx);
    sfd_settings_layout(ctx, ld<u32>(ctx, record + 32), ld<s32>(ctx, record), ld<s32>(ctx, record + 4), arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x00289F60, 0x90, func_00289F60) {
    sfd_settings_layout(ctx, arg<0>(ctx), arg<1, s32>(ctx), arg<2, s32>(ctx), arg<3>(ctx));
}

}  // namespace guest
