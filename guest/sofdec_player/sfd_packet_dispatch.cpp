// Packet dispatch: a parsed packet's payload goes to the Sj buffer registered for its stream id,
// or through the handler of its kind, which selects one video and one audio channel and writes
// the payload whole, with its time stamp, into the handle's video, audio or private-data stream.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_packet_demux(GuestContext* ctx, u32 h) { return SfdModuleSlot::work.get(ctx, sfd_slot(h, SfdModules::demux)); }
// Channel n of a kind is a switch point: with rule 0 the first channel seen comes round again,
// with another rule the channel number falls below the previous packet's.
KV_INLINE bool sfd_packet_switch_point(s32 rule, s32 n, s32 first, s32 previous) { return rule == 0 ? n == first : n < previous; }
}  // namespace

// Packet dispatch (handle, payload, bytes available, out consumed, out status) -> 0, an error code
// or the handler's result.
GUEST_FUNCTION_EU(0x002885E8, 0x178, func_002885E8) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), consumed = arg<3>(ctx), status = arg<4>(ctx);
    s32 available = arg<2, s32>(ctx);
    st<u32>(ctx, consumed, 0);
    st<u32>(ctx, status, 0);
    u32 d = sfd_packet_demux(ctx, h);
    Frame f(ctx, 64);
    u32 info = f.at(0);
    if (call(ctx, func_00274448, self, SfdDemuxRecord::parser.get(ctx, d), info) != 0) return ret(ctx, sfd_error_report(ctx, h, 0xFF000D06, self));
    s32 length = SfdPacketInfo::length.get(ctx, info);
    if (length < 0) return ret(ctx, sfd_error_report(ctx, h, 0xFF000D0E, self));
    if (length == 0) {
        st<u32>(ctx, status, 1);
        return ret(ctx, 0);
    }
    if (available < length) {
        call(ctx, func_00289258, self, h, 0u);
        return ret(ctx, 0);
    }
    u32 id = SfdPacketInfo::stream_id.get(ctx, info);
    u32 target = 0;
    if (id >= SfdDemuxRecord::first_id && id <= SfdDemuxRecord::last_id)
        target = ld<u32>(ctx, d + SfdDemuxRecord::targets + 4 * (id - SfdDemuxRecord::first_id));
    u32 r;
    if (target == 0) {
        u32 handler = ld<u32>(ctx, sfd_packet_handlers + 4 * SfdPacketInfo::kind.get(ctx, info));
        r = call_ptr(ctx, handler, self, h, (u32)SfdPacketInfo::channel.get(ctx, info), data, (u32)length,
                     (u64)SfdPacketInfo::pts.get(ctx, info));
    } else {
        r = call(ctx, func_00288760, self, target, SfdDemuxRecord::callback.get(ctx, d), SfdDemuxRecord::callback_arg.get(ctx, d), id, data,
                 (u32)length);
    }
    st<u32>(ctx, status, r);
    if (r == 1) {
        st<s32>(ctx, consumed, length);
        return ret(ctx, 0);
    }
    ret(ctx, r);
}

// Delivery to a registered target (Sj, callback, argument, stream id, data, length).
GUEST_FUNCTION_EU(0x00288760, 0x70, func_00288760) {
    u32 sj = arg<0>(ctx), callback = arg<1>(ctx), argument = arg<2>(ctx), id = arg<3>(ctx), data = arg<4>(ctx), length = arg<5>(ctx);
    u32 r = call(ctx, func_00288D18, self, sj, data, length);
    if (r == 1 && callback != 0) call_ptr(ctx, callback, self, argument, id);
    ret(ctx, r);
}

// Sj write (Sj, data, length) -> 1 written, 0 no room; a short second half is counted as lost.
GUEST_FUNCTION_EU(0x00288D18, 0xA8, func_00288D18) {
    u32 sj = arg<0>(ctx), data = arg<1>(ctx);
    s32 length = arg<2, s32>(ctx);
    if ((s32)sj_call(ctx, sj, SjInterface::bytes, self, (u32)sfd_lane_free) < length) return ret(ctx, 0);
    s32 first = (s32)call(ctx, func_00288DC0, self, sj, data, (u32)length);
    if (first == 0) return ret(ctx, 0);
    s32 rest = length - first;
    if (rest > 0 && (s32)call(ctx, func_00288DC0, self, sj, data + (u32)first, (u32)rest) < rest)
        st<u32>(ctx, sfd_lost_bytes_count, ld<u32>(ctx, sfd_lost_bytes_count) + 1);
    ret(ctx, 1);
}

// Sj copy (Sj, data, length) -> bytes copied into one piece of free space, moved to the data lane.
GUEST_FUNCTION_EU(0x00288DC0, 0x70, func_00288DC0) {
    u32 sj = arg<0>(ctx), data = arg<1>(ctx), length = arg<2>(ctx);
    Frame f(ctx, 16);
    u32 chunk = f.at(0);
    sj_call(ctx, sj, SjInterface::get, self, (u32)sfd_lane_free, length, chunk);
    s32 n = SjChunk::count.get(ctx, chunk);
    if (n > 0) call(ctx, memcpy, self, SjChunk::address.get(ctx, chunk), data, (u32)n);
    sj_call(ctx, sj, SjInterface::put, self, (u32)sfd_lane_data, chunk);
    ret(ctx, (u32)n);
}

// Audio handler (handle, channel, data, length, time stamp).
GUEST_FUNCTION_EU(0x002887D0, 0x170, func_002887D0) {
    u32 h = arg<0>(ctx), data = arg<2>(ctx), length = arg<3>(ctx);
    s32 n = arg<1, s32>(ctx);
    s64 stamp = (s64)arg64<4>(ctx);
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 1);
    u32 d = sfd_packet_demux(ctx, h);
    if (SfdDemuxRecord::audio_channel.get(ctx, d) == -1) SfdDemuxRecord::audio_channel.set(ctx, d, n);
    if (SfdDemuxRecord::first_audio_channel.get(ctx, d) == -1) SfdDemuxRecord::first_audio_channel.set(ctx, d, n);
    s32 wanted = (s32)sfd_condition(ctx, h, 30, self);
    s32 rule = (s32)sfd_condition(ctx, h, 55, self);
    if (wanted != -1 && sfd_packet_switch_point(rule, n, SfdDemuxRecord::first_audio_channel.get(ctx, d),
                                                SfdDemuxRecord::last_audio_channel.get(ctx, d)))
        SfdDemuxRecord::audio_channel.set(ctx, d, wanted);
    SfdDemuxRecord::last_audio_channel.set(ctx, d, n);
    if (n != SfdDemuxRecord::audio_channel.get(ctx, d)) return ret(ctx, 1);
    if (stamp >= 0) {
        if (SfdDemuxRecord::audio_stamp.get(ctx, d) > stamp) SfdDemuxRecord::audio_stamp.set(ctx, d, stamp);
        if (SfdDemuxRecord::first_audio_stamp.get(ctx, d) > stamp) SfdDemuxRecord::first_audio_stamp.set(ctx, d, stamp);
    }
    u32 out = (u32)SfdModuleSlot::output1.get(ctx, sfd_slot(h, SfdModules::demux));
    ret(ctx, call(ctx, func_00288E38, self, h, out, data, length, (u64)stamp));
}

// Video handler (handle, channel, data, length, time stamp): a channel change waits for a
// sequence or group-of-pictures header, where a decoder can start.
GUEST_FUNCTION_EU(0x00288940, 0x1D8, func_00288940) {
    u32 h = arg<0>(ctx), data = arg<2>(ctx);
    s32 n = arg<1, s32>(ctx), length = arg<3, s32>(ctx);
    s64 stamp = (s64)arg64<4>(ctx);
    if (sfd_condition(ctx, h, 5, self) == 0) return ret(ctx, 1);
    u32 d = sfd_packet_demux(ctx, h);
    if (SfdDemuxRecord::video_channel.get(ctx, d) == -1)
        SfdDemuxRecord::video_channel.set(ctx, d, (s32)call(ctx, func_00288B18, self, h, (u32)n));
    if (SfdDemuxRecord::first_video_channel.get(ctx, d) == -1) SfdDemuxRecord::first_video_channel.set(ctx, d, n);
    s32 wanted = (s32)sfd_condition(ctx, h, 29, self);
    s32 rule = (s32)sfd_condition(ctx, h, 55, self);
    if (wanted != -1 && sfd_packet_switch_point(rule, n, SfdDemuxRecord::first_video_channel.get(ctx, d),
                                                SfdDemuxRecord::last_video_channel.get(ctx, d))) {
        if (wanted != SfdDemuxRecord::video_channel.get(ctx, d) && length >= 4) {
            u32 code = sfd_be32(ctx, data);
            if (code == 0x000001B3 || code == 0x000001B8) SfdDemuxRecord::video_channel.set(ctx, d, wanted);
        }
    }
    SfdDemuxRecord::last_video_channel.set(ctx, d, n);
    if (n != SfdDemuxRecord::video_channel.get(ctx, d)) return ret(ctx, 1);
    s32 a = (s32)call(ctx, func_00290A90, self, h, data, (u32)length);
    if (a <= 0) return ret(ctx, 0);
    u32 out = (u32)SfdModuleSlot::output0.get(ctx, sfd_slot(h, SfdModules::demux));
    u32 w = call(ctx, func_00288E38, self, h, out, data, (u32)a, (u64)stamp);
    if (w == 1) call(ctx, func_00290E40, self, h, data, (u32)a);
    else call(ctx, func_00290B00, self, h, (u32)a);
    ret(ctx, w);
}

// Initial video channel (handle, channel): 2 under condition 59 = 2 when a description has more
// than one video stream.
GUEST_FUNCTION_EU(0x00288B18, 0x88, func_00288B18) {
    u32 h = arg<0>(ctx), n = arg<1>(ctx);
    if (sfd_condition(ctx, h, 59, self) != 2) return ret(ctx, n);
    Frame f(ctx, 16);
    call(ctx, func_002895C8, self, h, f.at(0), f.at(4));
    ret(ctx, ld<s32>(ctx, f.at(4)) > 1 ? 2 : n);
}

// Private-data handler (handle, channel, data, length): a header packet goes on with the 18 bytes
// in front of it, on channel 0.
GUEST_FUNCTION_EU(0x00288BA0, 0xA0, func_00288BA0) {
    u32 h = arg<0>(ctx), n = arg<1>(ctx), data = arg<2>(ctx), length = arg<3>(ctx);
    Frame f(ctx, 16);
    u32 word = f.at(0);
    if (call(ctx, func_00286CD0, self, h, n, data, length, word) == 0) return ret(ctx, call(ctx, func_00288C40, self, h, n, data, length));
    call(ctx, func_00289C18, self);
    if (ld<u32>(ctx, word) != 0) call(ctx, func_00288C40, self, h, 0u, data - 18, length + 18);
    ret(ctx, 1);
}

// Private write (handle, channel, data, length) -> 1 written or skipped, 0 no room.
GUEST_FUNCTION_EU(0x00288C40, 0xD8, func_00288C40) {
    u32 h = arg<0>(ctx), n = arg<1>(ctx), data = arg<2>(ctx), length = arg<3>(ctx);
    s32 out = SfdModuleSlot::output2.get(ctx, sfd_slot(h, SfdModules::demux));
    if (out == 8) return ret(ctx, 1);
    Frame f(ctx, 16);
    u32 entry_words = f.at(0);  // target Sj, call-back 1, call-back 2, argument
    call(ctx, func_00284B00, self, h, (u32)out, n, entry_words);
    u32 target = ld<u32>(ctx, entry_words), first = ld<u32>(ctx, entry_words + 4), second = ld<u32>(ctx, entry_words + 8),
        argument = ld<u32>(ctx, entry_words + 12);
    if (target == 0) return ret(ctx, 1);
    u32 r = call(ctx, func_00288D18, self, target, data, length);
    if (r == 1) {
        if (first != 0) call_ptr(ctx, first, self, h, n);
        if (second != 0) call_ptr(ctx, second, self, argument, n);
    }
    ret(ctx, r);
}

// Stream write (handle, stream k, data, length, time stamp) -> 1 written, 0 not, else an error.
GUEST_FUNCTION_EU(0x00288E38, 0x190, func_00288E38) {
    u32 h = arg<0>(ctx), k = arg<1>(ctx), data = arg<2>(ctx);
    s32 length = arg<3, s32>(ctx);
    s64 stamp = (s64)arg64<4>(ctx);
    Frame f(ctx, 64);
    u32 region = f.at(0), entry_record = f.at(32), out_word = f.at(48);
    u32 r = call(ctx, func_00284B70, self, h, k, region);
    if (r != 0) return ret(ctx, r);
    u32 first = SfdRegionDesc::first.get(ctx, region), second = SfdRegionDesc::second.get(ctx, region);
    s32 first_size = SfdRegionDesc::first_size.get(ctx, region);
    if (first_size + SfdRegionDesc::second_size.get(ctx, region) < length) return ret(ctx, 0);
    if (k == 1 && stamp >= 0) {
        if (call(ctx, func_002938E0, self, h, k) != 0) return ret(ctx, 0);
        st<s64>(ctx, entry_record, stamp);
        st<u32>(ctx, entry_record + 8, first);
        st<s32>(ctx, entry_record + 12, length);
        r = call(ctx, func_002935E0, self, h, k, entry_record, out_word);
        if (r != 0) return ret(ctx, r);
    }
    u32 hook = ld<u32>(ctx, sfd_audio_packet_hook);
    if (k == 2 && hook != 0) {
        st<s64>(ctx, entry_record, stamp);
        st<s32>(ctx, entry_record + 8, length);
        if ((s32)call_ptr(ctx, hook, self, h + SfdHandle::audio_hook_arg, entry_record) == -1) return ret(ctx, 0);
    }
    if (length <= first_size) {
        call(ctx, memcpy, self, first, data, (u32)length);
    } else {
        call(ctx, memcpy, self, first, data, (u32)first_size);
        call(ctx, memcpy, self, second, data + (u32)first_size, (u32)(length - first_size));
    }
    r = call(ctx, func_00284C48, self, h, k, (u32)length);
    ret(ctx, r == 0 ? 1 : r);
}

GUEST_FUNCTION_EU(0x00288E30, 0x8, func_00288E30) { ret(ctx, 1); }

}  // namespace guest
