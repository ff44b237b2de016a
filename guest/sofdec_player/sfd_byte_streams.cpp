// Byte streams of an SFD handle over their Sj objects: what a lane holds as up to two pieces,
// moves of bytes between the free and data lanes with their counters, the marker inside the
// data of the video input, the total supplied, and the small accessors and item copies.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

GUEST_FUNCTION_EU(0x00284B70, 0x18, func_00284B70) {
    ret(ctx, call(ctx, func_00284BA0, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), (u32)sfd_lane_free));
}
GUEST_FUNCTION_EU(0x00284B88, 0x18, func_00284B88) {
    ret(ctx, call(ctx, func_00284BA0, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), (u32)sfd_lane_data));
}

// Region peek (handle, i, out SfdRegionDesc, lane) -> 0; all zero without a buffer.
GUEST_FUNCTION_EU(0x00284BA0, 0xA8, func_00284BA0) {
    if (entry == self + 0x60) return ret(ctx, 0);  // the return-0 tail
    u32 record = sfd_stream(arg<0>(ctx), arg<1>(ctx)), out = arg<2>(ctx), lane = arg<3>(ctx);
    for (u32 w = 0; w < SfdRegionDesc::size_of; w += 4) {
        poll(ctx);
        st<u32>(ctx, out + w, 0);
    }
    u32 sj = SfdStreamRecord::sj.get(ctx, record);
    if (SfdStreamRecord::has_buffer.get(ctx, record) == 0 || sj == 0) return ret(ctx, 0);
    Frame f(ctx, 32);
    u32 first = f.at(0), second = f.at(8);
    call(ctx, func_00284E58, self, sj, lane, first, second);
    SfdRegionDesc::first.set(ctx, out, SjChunk::address.get(ctx, first));
    SfdRegionDesc::first_size.set(ctx, out, SjChunk::count.get(ctx, first));
    SfdRegionDesc::second.set(ctx, out, SjChunk::address.get(ctx, second));
    SfdRegionDesc::second_size.set(ctx, out, SjChunk::count.get(ctx, second));
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x00284C00, func_00284BA0);

// Lane peek (object, lane, out first, out second) -> bytes in the lane; the lane is left as it was.
GUEST_FUNCTION_EU(0x00284E58, 0xF8, func_00284E58) {
    u32 sj = arg<0>(ctx), lane = arg<1>(ctx), first = arg<2>(ctx), second = arg<3>(ctx);
    s32 n = (s32)sj_call(ctx, sj, SjInterface::bytes, self, lane);
    sj_call(ctx, sj, SjInterface::get, self, lane, 0x7FFFFFFFu, first);
    if (SjChunk::count.get(ctx, first) < n) {
        sj_call(ctx, sj, SjInterface::get, self, lane, 0x7FFFFFFFu, second);
        sj_call(ctx, sj, SjInterface::unget, self, lane, second);
    } else {
        SjChunk::count.set(ctx, second, 0);
        SjChunk::address.set(ctx, second, 0);
    }
    sj_call(ctx, sj, SjInterface::unget, self, lane, first);
    ret(ctx, (u32)n);
}

GUEST_FUNCTION_EU(0x00284C48, 0x18, func_00284C48) {
    ret(ctx, call(ctx, func_00284C78, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), (u32)sfd_lane_free));
}
GUEST_FUNCTION_EU(0x00284C60, 0x18, func_00284C60) {
    ret(ctx, call(ctx, func_00284C78, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), (u32)sfd_lane_data));
}

// Commit (lane 0) or release (lane 1) of n bytes (handle, i, n, lane) -> 0 or 0xFF00040B.
GUEST_FUNCTION_EU(0x00284C78, 0x150, func_00284C78) {
    u32 handle = arg<0>(ctx), index = arg<1>(ctx), lane = arg<3>(ctx);
    s32 n = arg<2, s32>(ctx);
    u32 record = sfd_stream(handle, index);
    u32 sj = SfdStreamRecord::sj.get(ctx, record);
    if (n == 0 || SfdStreamRecord::has_buffer.get(ctx, record) == 0 || sj == 0) return ret(ctx, 0);
    u32 r = 0;
    s32 moved = (s32)call(ctx, func_00284F50, self, sj, lane, (u32)n);
    if (moved < n) {
        s32 rest = n - moved;
        if ((s32)call(ctx, func_00284F50, self, sj, lane, (u32)rest) < rest) r = sfd_error_report(ctx, handle, 0xFF00040B, self);
    }
    if (lane == sfd_lane_data && index == 1) call(ctx, func_00284DC8, self, record + SfdStreamRecord::desc);
    auto counter = lane == sfd_lane_free ? SfdStreamRecord::committed.addr(record) : SfdStreamRecord::consumed.addr(record);
    s32 count = ld<s32>(ctx, counter);
    if (count >= 0) st<s32>(ctx, counter, count + n);
    SfdHandle::activity.set(ctx, handle, 1);
    ret(ctx, r);
}

// Moves up to n bytes from a lane to the other (object, lane, n) -> bytes moved.
GUEST_FUNCTION_EU(0x00284F50, 0x58, func_00284F50) {
    u32 sj = arg<0>(ctx), lane = arg<1>(ctx), n = arg<2>(ctx);
    Frame f(ctx, 16);
    u32 chunk = f.at(0);
    sj_call(ctx, sj, SjInterface::get, self, lane, n, chunk);
    sj_call(ctx, sj, SjInterface::put, self, lane == 0 ? 1u : 0u, chunk);
    ret(ctx, (u32)SjChunk::count.get(ctx, chunk));
}

// Drops the marker of a stream (record + 16) once it lies outside the data.
GUEST_FUNCTION_EU(0x00284DC8, 0x90, func_00284DC8) {
    u32 record = arg<0>(ctx) - SfdStreamRecord::desc;
    Frame f(ctx, 32);
    u32 first = f.at(0), second = f.at(8);
    call(ctx, func_00284E58, self, SfdStreamRecord::sj.get(ctx, record), (u32)sfd_lane_data, first, second);
    s32 marker = (s32)SfdStreamRecord::marker.get(ctx, record);
    s32 a = (s32)SjChunk::address.get(ctx, first), b = (s32)SjChunk::address.get(ctx, second);
    bool in_first = marker >= a && marker < a + SjChunk::count.get(ctx, first);
    bool in_second = marker >= b && marker < b + SjChunk::count.get(ctx, second);
    if (!in_first && !in_second) {
        SfdStreamRecord::marker_word.set(ctx, record, 0);
        SfdStreamRecord::marker.set(ctx, record, 0);
    }
}

// Bytes supplied to stream i so far: what was committed, or what was consumed plus what waits.
GUEST_FUNCTION_EU(0x002850C0, 0xA0, func_002850C0) {
    u32 record = sfd_stream(arg<0>(ctx), arg<1>(ctx));
    sfd_lock(ctx, self);
    s32 w = SfdStreamRecord::committed.get(ctx, record);
    s32 consumed = SfdStreamRecord::consumed.get(ctx, record);
    if (w == 0 && consumed != 0)
        w = (s32)sj_call(ctx, SfdStreamRecord::sj.get(ctx, record), SjInterface::bytes, self, (u32)sfd_lane_data) +
            consumed;
    if (w < 0) w = 0x7FFFFFFF;
    sfd_unlock(ctx, self);
    ret(ctx, (u32)w);
}

GUEST_FUNCTION_EU(0x002851C0, 0x38, func_002851C0) {
    u32 record = sfd_stream(arg<0>(ctx), arg<1>(ctx));
    s32 consumed = SfdStreamRecord::consumed.get(ctx, record);
    if (consumed >= 0) SfdStreamRecord::consumed.set(ctx, record, consumed + arg<2, s32>(ctx));
}

// The stream's Sj object (handle, i, out) -> 0 or 0xFF000401.
GUEST_FUNCTION_EU(0x00285160, 0x60, func_00285160) {
    u32 handle = arg<0>(ctx), record = sfd_stream(handle, arg<1>(ctx)), out = arg<2>(ctx);
    st<u32>(ctx, out, 0);
    if (SfdStreamRecord::has_buffer.get(ctx, record) == 0) return ret(ctx, sfd_error_report(ctx, handle, 0xFF000401, self));
    st<u32>(ctx, out, SfdStreamRecord::sj.get(ctx, record));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00285080, 0x20, func_00285080) { ret(ctx, (u32)SfdStreamRecord::ring_size.get(ctx, sfd_stream(arg<0>(ctx), arg<1>(ctx)))); }
GUEST_FUNCTION_EU(0x002850A0, 0x20, func_002850A0) { ret(ctx, (u32)SfdStreamRecord::consumed.get(ctx, sfd_stream(arg<0>(ctx), arg<1>(ctx)))); }
// The stream's Sj object through the pointer (handle, i, out); an index beyond the eight records
// is refused with no object.
GUEST_FUNCTION_EU(0x00284B48, 0x28, func_00284B48) {
    u32 index = arg<1>(ctx), out = arg<2>(ctx);
    if (index > 7) {
        static u32 told;
        if (!told++) log_line("sofdec", "Sj object of stream %u asked for: refused", index);
        return st<u32>(ctx, out, 0);
    }
    st<u32>(ctx, out, SfdStreamRecord::sj.get(ctx, sfd_stream(arg<0>(ctx), index)));
}

// The marker pair, read and written inside the SFD lock.
GUEST_FUNCTION_EU(0x00284FA8, 0x70, func_00284FA8) {
    u32 record = sfd_stream(arg<0>(ctx), arg<1>(ctx)), out_a = arg<2>(ctx), out_b = arg<3>(ctx);
    sfd_lock(ctx, self);
    st<u32>(ctx, out_a, SfdStreamRecord::marker.get(ctx, record));
    st<s32>(ctx, out_b, SfdStreamRecord::marker_word.get(ctx, record));
    sfd_unlock(ctx, self);
}
GUEST_FUNCTION_EU(0x00285018, 0x68, func_00285018) {
    u32 record = sfd_stream(arg<0>(ctx), arg<1>(ctx)), a = arg<2>(ctx), b = arg<3>(ctx);
    sfd_lock(ctx, self);
    SfdStreamRecord::marker_word.set(ctx, record, (s32)b);
    SfdStreamRecord::marker.set(ctx, record, a);
    sfd_unlock(ctx, self);
}

// Item copies of 16 bytes, at any alignment (handle, i, slot, address).
GUEST_FUNCTION_EU(0x00284AB8, 0x48, func_00284AB8) {
    u32 item = sfd_stream(arg<0>(ctx), arg<1>(ctx)) + SfdStreamRecord::desc + 16 * arg<2>(ctx), from = arg<3>(ctx);
    for (u32 b = 0; b < 16; ++b) {
        poll(ctx);
        st<u8>(ctx, item + b, ld<u8>(ctx, from + b));
    }
}
GUEST_FUNCTION_EU(0x00284B00, 0x48, func_00284B00) {
    u32 item = sfd_stream(arg<0>(ctx), arg<1>(ctx)) + SfdStreamRecord::desc + 16 * arg<2>(ctx), to = arg<3>(ctx);
    for (u32 b = 0; b < 16; ++b) {
        poll(ctx);
        st<u8>(ctx, to + b, ld<u8>(ctx, item + b));
    }
}

}  // namespace guest
