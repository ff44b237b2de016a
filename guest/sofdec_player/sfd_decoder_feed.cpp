// The SFD core's decoder feed: the per-handle step that moves the waiting input into the
// demultiplexer chunk by chunk and commits what it consumed, and the entries that give an MPEG
// stream id a target Sj buffer and read the chosen video and audio channels.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_feed_demux(GuestContext* ctx, u32 h) { return SfdModuleSlot::work.get(ctx, sfd_slot(h, SfdModules::demux)); }
}  // namespace

// Set target (handle, stream id, target Sj, callback, callback object) -> 0 or 0xFF000171. The
// callback pair is one per handle.
GUEST_FUNCTION_EU(0x00287D88, 0xB0, func_00287D88) {
    u32 h = arg<0>(ctx), id = arg<1>(ctx), target = arg<2>(ctx), callback = arg<3>(ctx), object = arg<4>(ctx);
    if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000171, self));
    if (id >= SfdDemuxRecord::first_id && id <= SfdDemuxRecord::last_id) {
        u32 d = sfd_feed_demux(ctx, h);
        st<u32>(ctx, d + SfdDemuxRecord::targets + 4 * (id - SfdDemuxRecord::first_id), target);
        SfdDemuxRecord::callback.set(ctx, d, callback);
        SfdDemuxRecord::callback_arg.set(ctx, d, object);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00287E38, 0x18, func_00287E38) {
    u32 h = arg<0>(ctx);
    ret(ctx, h == 0 ? (u32)-1 : (u32)SfdDemuxRecord::video_channel.get(ctx, sfd_feed_demux(ctx, h)));
}
GUEST_FUNCTION_EU(0x00287E50, 0x18, func_00287E50) {
    u32 h = arg<0>(ctx);
    ret(ctx, h == 0 ? (u32)-1 : (u32)SfdDemuxRecord::audio_channel.get(ctx, sfd_feed_demux(ctx, h)));
}

GUEST_FUNCTION_EU(0x00287F00, 0x18, func_00287F00) { jump(ctx, func_00287F18); }

// Decoder step (handle) -> 0 once every output has ended, else the feed's result.
GUEST_FUNCTION_EU(0x00287F18, 0x78, func_00287F18) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_00289038, self, h) == 1) return ret(ctx, 0);
    call(ctx, func_00287F90, self, h);
    u32 r = call(ctx, func_00287FF0, self, h);
    if (SfdHandle::state.get(ctx, h) == 2) call(ctx, func_002892C0, self, h);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00287F90, 0x60, func_00287F90) {
    u32 h = arg<0>(ctx);
    u32 a = sfd_condition(ctx, h, 85, self), b = sfd_condition(ctx, h, 86, self);
    call(ctx, func_00272450, self, SfdDemuxRecord::parser.get(ctx, sfd_feed_demux(ctx, h)), a, b);
}

// Feed (handle) -> the last non-zero status, or 0; the totals go to the statistics.
GUEST_FUNCTION_EU(0x00287FF0, 0xF8, func_00287FF0) {
    u32 h = arg<0>(ctx);
    Frame f(ctx, 32);
    u32 address = f.at(0), length = f.at(4), total = f.at(8), consumed = f.at(12), counted = f.at(16);
    s32 consumed_total = 0, counted_total = 0;
    u32 status = 0;
    while (consumed_total <= 0x7FFFFFFE) {
        poll(ctx);
        status = call(ctx, func_002880E8, self, h, address, length, 0u, total);
        if (status != 0) break;
        status = call(ctx, func_00288170, self, h, ld<u32>(ctx, address), ld<u32>(ctx, length), consumed, counted, ld<u32>(ctx, total));
        if (status != 0) break;
        s32 n = ld<s32>(ctx, consumed);
        if (n == 0) break;
        status = call(ctx, func_00288150, self, h, (u32)n);
        if (status != 0) break;
        counted_total += ld<s32>(ctx, counted);
        consumed_total += n;
    }
    call(ctx, func_00289880, self, h, consumed_total, counted_total);
    ret(ctx, status);
}

// The next input chunk (handle, out address, out length, ignored, out total readable).
GUEST_FUNCTION_EU(0x002880E8, 0x68, func_002880E8) {
    u32 h = arg<0>(ctx), out_address = arg<1>(ctx), out_length = arg<2>(ctx), out_total = arg<4>(ctx);
    Frame f(ctx, 48);
    u32 region = f.at(0);
    u32 r = call(ctx, func_00284B88, self, h, (u32)sfd_demux_input(ctx, h), region);
    if (r == 0) {
        st<u32>(ctx, out_address, SfdRegionDesc::first.get(ctx, region));
        st<s32>(ctx, out_length, SfdRegionDesc::first_size.get(ctx, region));
        st<s32>(ctx, out_total, SfdRegionDesc::first_size.get(ctx, region) + SfdRegionDesc::second_size.get(ctx, region));
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00288150, 0x20, func_00288150) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00284C60, self, h, (u32)sfd_demux_input(ctx, h), arg<1>(ctx)));
}

}  // namespace guest
