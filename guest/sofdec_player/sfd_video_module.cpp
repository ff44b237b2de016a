// The video decoder module of an SFD handle: set-up and finish of the MPEG video layer, and the
// server step that decodes the video input's units, marks the output ready once enough pictures
// are decoded, and ends it after the last picture.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_video_decoder(GuestContext* ctx, u32 h) { return SfdModuleSlot::work.get(ctx, sfd_slot(h, SfdModules::video)); }
KV_INLINE void sfd_video_clear(GuestContext* ctx, u32 at, u32 bytes) {
    for (u32 w = 0; w < bytes; w += 4) {
        poll(ctx);
        st<u32>(ctx, at + w, 0);
    }
}
}  // namespace

// Module set-up -> 0, or the report of the MPEG layer's failure.
GUEST_FUNCTION_EU(0x0028A418, 0xE0, func_0028A418) {
    call(ctx, func_002904E0, self);
    call(ctx, func_0028A4F8, self);
    u32 r = call(ctx, func_002779C0, self, 8u, sfd_video_work);
    if (r != 0) return ret(ctx, sfd_error_report(ctx, 0, r == 0xFF03FF05 ? 0xFF000F13 : 0xFF000F01, self));
    sfd_video_clear(ctx, sfd_data(ctx, k_video_config), 36);
    sfd_video_clear(ctx, sfd_data(ctx, k_video_library_areas), 8);
    sfd_video_clear(ctx, sfd_data(ctx, k_video_buffers), 64);
    st<u32>(ctx, sfd_video_init_word, 0);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0028A500, 0x20, func_0028A500) {
    call(ctx, func_00277E10, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x0028A4F8, 0x8, func_0028A4F8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x0028A520, 0x18, func_0028A520) { jump(ctx, func_0028A538); }

// Server step (handle) -> 0 or the decode loop's result.
GUEST_FUNCTION_EU(0x0028A538, 0x98, func_0028A538) {
    u32 h = arg<0>(ctx);
    if (sfd_condition(ctx, h, 5, self) == 0) return ret(ctx, 0);
    if (call(ctx, func_0028A6E0, self, h) != 0) return ret(ctx, 0);
    call(ctx, func_0028A5D0, self, h);
    if (SfdHandle::state.get(ctx, h) == 2) call(ctx, func_0028A640, self, h);
    u32 r = call(ctx, func_0028AA28, self, h);
    call(ctx, func_0028A6F8, self, h);
    call(ctx, func_0028A960, self, h);
    ret(ctx, r);
}

// The header's setting of decoder parameter 5 (condition 28).
GUEST_FUNCTION_EU(0x0028A5D0, 0x70, func_0028A5D0) {
    u32 h = arg<0>(ctx);
    if (sfd_condition(ctx, h, 28, self) == 0) return;
    s32 v = (s32)call(ctx, func_00287750, self, h);
    if (v != -1) call(ctx, func_00289FF0, self, h, 5u, v == 0 ? 1u : 0u);
}

// A memory buffer for the MPEG layer over the area of conditions 93 and 94.
GUEST_FUNCTION_EU(0x0028A640, 0xA0, func_0028A640) {
    u32 h = arg<0>(ctx), decoder = sfd_video_decoder(ctx, h);
    u32 area = sfd_condition(ctx, h, 93, self), size = sfd_condition(ctx, h, 94, self);
    if (area == 0 || size == 0 || SfdVideoDecoder::accepted_kinds.get(ctx, decoder) != 192) return;
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), area);
    st<u32>(ctx, f.at(4), size);
    if (call(ctx, func_00276150, self, SfdVideoDecoder::unit.get(ctx, decoder), f.at(0), f.at(8)) != 0) return;
    SfdVideoDecoder::accepted_kinds.set(ctx, decoder, 200);
    SfdVideoDecoder::skip_state.set(ctx, decoder, 2);
}

GUEST_FUNCTION_EU(0x0028A6E0, 0x18, func_0028A6E0) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00285878, self, h, (u32)sfd_video_output(ctx, h)));
}
GUEST_FUNCTION_EU(0x0028AA08, 0x20, func_0028AA08) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00285858, self, h, (u32)sfd_video_output(ctx, h), arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0028A6F8, 0xB0, func_0028A6F8) {
    u32 h = arg<0>(ctx);
    if (sfd_pass_ready_on(ctx, h, (u32)sfd_video_input(ctx, h), (u32)sfd_video_output(ctx, h), func_0028A7A8, self))
        call(ctx, func_0028A938, self, h);
}

GUEST_FUNCTION_EU(0x0028A7A8, 0x60, func_0028A7A8) {
    u32 h = arg<0>(ctx);
    if (SfdVideoDecoder::end_of_pictures.get(ctx, sfd_video_decoder(ctx, h)) != 0) return ret(ctx, 1);
    ret(ctx, call(ctx, func_0028A808, self, h) != 0 && call(ctx, func_0028A850, self, h) != 0 ? 1 : 0);
}

// Enough decoded pictures: condition 23, or the pool size, never above the pool size.
GUEST_FUNCTION_EU(0x0028A808, 0x48, func_0028A808) {
    u32 h = arg<0>(ctx);
    s32 pool = SfdHandle::user_data_slots.get(ctx, h);
    s32 target = (s32)sfd_condition(ctx, h, 23, self);
    if (target == -1) target = pool;
    if (target > pool) target = pool;
    ret(ctx, (s32)call(ctx, func_0028F2F0, self, h) >= target ? 1 : 0);
}

// The input allows starting: ended, a header without rate control, a variable rate, the rate
// test's threshold, or a full input stream.
GUEST_FUNCTION_EU(0x0028A850, 0xE8, func_0028A850) {
    u32 h = arg<0>(ctx), decoder = sfd_video_decoder(ctx, h);
    if (call(ctx, func_0028B9A0, self, h) != 0) return ret(ctx, 1);
    u32 header = h + SfdHandle::header;
    if (SfdHeaderRecord::parsed.get(ctx, header) != 0 && ld<s32>(ctx, h + 244) == 0) return ret(ctx, 1);
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), 0);
    call(ctx, func_00275CE0, self, SfdVideoDecoder::unit.get(ctx, decoder), f.at(0));
    if (ld<u32>(ctx, f.at(0)) == 0x3FFFF) return ret(ctx, 1);
    if ((s32)call(ctx, func_002850C0, self, h, 1u) >= SfdVideoDecoder::stream_limit.get(ctx, decoder)) return ret(ctx, 1);
    u32 s = call(ctx, func_002971D8, self, h, 1u) != 0 ? 0 : 1;
    ret(ctx, (s32)call(ctx, func_002850C0, self, h, s) >= (s32)call(ctx, func_00285080, self, h, s) ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0028A938, 0x28, func_0028A938) {
    u32 timing = arg<0>(ctx) + SfdHandle::time_block;
    if (SfdTimingRecord::time_word.get(ctx, timing) != 0x7FFFFFFF) SfdTimingRecord::time_known.set(ctx, timing, 1);
    ret(ctx, 1);
}

// End of video: the output ends after the last picture; a file whose video ends without any
// picture switches video off.
GUEST_FUNCTION_EU(0x0028A960, 0xA8, func_0028A960) {
    u32 h = arg<0>(ctx);
    s32 n = (s32)call(ctx, func_0028F2F0, self, h);
    bool finished = SfdVideoDecoder::end_of_pictures.get(ctx, sfd_video_decoder(ctx, h)) != 0;
    if (n == -1 || (finished && n == 1 && SfdHandle::frame_mark.get(ctx, h) != 0)) {
        call(ctx, func_0028AA08, self, h, 1u);
        if (SfdHandle::decoded_pictures.get(ctx, h) == 0) sfd_set_condition(ctx, h, 5, 0, self);
    }
}

}  // namespace guest
