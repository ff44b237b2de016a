// The PCM rings of an SFD handle (stream records 4 and 6): one or two channel planes over the
// record's area, with write and read positions and totals; the regions free for writing and
// holding samples to read, and the commits of what was written or read.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
// A snapshot of a ring's format, positions and totals, taken inside the SFD lock.
struct SfdPcmState {
    s32 format, bits, channels;
    u32 plane0, plane1;
    s32 length, write, read, written, read_total;
};

SfdPcmState sfd_pcm_snapshot(GuestContext* ctx, u32 record, u32 ra) {
    sfd_lock(ctx, ra);
    SfdPcmState s{SfdStreamRecord::pcm_format.get(ctx, record),   SfdStreamRecord::pcm_bits.get(ctx, record),
                  SfdStreamRecord::pcm_channels.get(ctx, record), SfdStreamRecord::pcm_plane0.get(ctx, record),
                  SfdStreamRecord::pcm_plane1.get(ctx, record),   SfdStreamRecord::pcm_length.get(ctx, record),
                  SfdStreamRecord::pcm_write.get(ctx, record),    SfdStreamRecord::pcm_read.get(ctx, record),
                  SfdStreamRecord::pcm_written.get(ctx, record),  SfdStreamRecord::pcm_read_total.get(ctx, record)};
    sfd_unlock(ctx, ra);
    return s;
}

// Fills a region from position `from` of `first` samples, wrapping to the plane bases for
// `second` more.
void sfd_pcm_fill(GuestContext* ctx, u32 region, const SfdPcmState& s, s32 from, s32 first, s32 second) {
    u32 scale = s.bits < 9 ? 1 : 2;
    SfdPcmRegion::first_length.set(ctx, region, first);
    SfdPcmRegion::second_length.set(ctx, region, second);
    SfdPcmRegion::first0.set(ctx, region, s.plane0 + (u32)from * scale);
    SfdPcmRegion::first1.set(ctx, region, s.plane1 + (u32)from * scale);
    SfdPcmRegion::second0.set(ctx, region, second != 0 ? s.plane0 : 0);
    SfdPcmRegion::second1.set(ctx, region, second != 0 ? s.plane1 : 0);
}

void sfd_pcm_head(GuestContext* ctx, u32 region, const SfdPcmState& s) {
    SfdPcmRegion::format.set(ctx, region, s.format);
    SfdPcmRegion::bits.set(ctx, region, s.bits);
    SfdPcmRegion::channels.set(ctx, region, s.channels);
    SfdPcmRegion::written.set(ctx, region, s.written);
    SfdPcmRegion::read.set(ctx, region, s.read_total);
    for (u32 w = 0x0C; w <= 0x20; w += 4) {
        poll(ctx);
        st<u32>(ctx, region + w, 0);
    }
}
}  // namespace

// Format set-up (handle, i, bits, channels, format): the planes split the area.
GUEST_FUNCTION_EU(0x00284780, 0x88, func_00284780) {
    u32 record = sfd_stream(arg<0>(ctx), arg<1>(ctx));
    s32 bits = arg<2, s32>(ctx), channels = arg<3, s32>(ctx), format = arg<4, s32>(ctx);
    s32 bytes = div32(bits + 7, 8);
    s32 plane = SfdStreamRecord::pcm_area_size.get(ctx, record);
    if (channels >= 2) plane = div32(plane, channels);
    u32 area = SfdStreamRecord::pcm_area.get(ctx, record);
    SfdStreamRecord::pcm_bits.set(ctx, record, bits);
    SfdStreamRecord::pcm_channels.set(ctx, record, channels);
    SfdStreamRecord::pcm_format.set(ctx, record, format);
    SfdStreamRecord::pcm_plane0.set(ctx, record, area);
    SfdStreamRecord::pcm_plane1.set(ctx, record, area + (u32)plane);
    SfdStreamRecord::pcm_length.set(ctx, record, div32(plane, bytes));
}

// The region free for writing (handle, i, out) -> 0 or 0xFF000401.
GUEST_FUNCTION_EU(0x002851F8, 0x1A8, func_002851F8) {
    u32 handle = arg<0>(ctx), record = sfd_stream(handle, arg<1>(ctx)), region = arg<2>(ctx);
    if (SfdStreamRecord::has_buffer.get(ctx, record) == 0) return ret(ctx, sfd_error_report(ctx, handle, 0xFF000401, self));
    SfdPcmState s = sfd_pcm_snapshot(ctx, record, self);
    sfd_pcm_head(ctx, region, s);
    if (!(s.written < s.length + s.read_total)) return ret(ctx, 0);
    if (s.write >= s.read) sfd_pcm_fill(ctx, region, s, s.write, s.length - s.write, s.read);
    else sfd_pcm_fill(ctx, region, s, s.write, s.read - s.write, 0);
    ret(ctx, 0);
}

// The region holding samples to read (handle, i, out) -> 0 or 0xFF000401.
GUEST_FUNCTION_EU(0x00285498, 0x1B0, func_00285498) {
    u32 handle = arg<0>(ctx), record = sfd_stream(handle, arg<1>(ctx)), region = arg<2>(ctx);
    if (SfdStreamRecord::has_buffer.get(ctx, record) == 0) return ret(ctx, sfd_error_report(ctx, handle, 0xFF000401, self));
    SfdPcmState s = sfd_pcm_snapshot(ctx, record, self);
    sfd_pcm_head(ctx, region, s);
    if (!(s.read_total < s.written)) return ret(ctx, 0);
    if (s.read >= s.write) sfd_pcm_fill(ctx, region, s, s.read, s.length - s.read, s.write);
    else sfd_pcm_fill(ctx, region, s, s.read, s.write - s.read, 0);
    ret(ctx, 0);
}

namespace {
// Commit of n samples on one position and its total; an overrun is reported but kept.
u32 sfd_pcm_commit(GuestContext* ctx, u32 handle, u32 record, s32 n, bool writing, u32 ra) {
    if (n == 0) return 0;
    if (SfdStreamRecord::has_buffer.get(ctx, record) == 0) return sfd_error_report(ctx, handle, 0xFF000401, ra);
    u32 r = 0;
    sfd_lock(ctx, ra);
    s32 length = SfdStreamRecord::pcm_length.get(ctx, record);
    u32 position = writing ? SfdStreamRecord::pcm_write.addr(record) : SfdStreamRecord::pcm_read.addr(record);
    u32 total = writing ? SfdStreamRecord::pcm_written.addr(record) : SfdStreamRecord::pcm_read_total.addr(record);
    s32 p = ld<s32>(ctx, position) + n;
    if (p >= length) p -= length;
    st<s32>(ctx, position, p);
    st<s32>(ctx, total, ld<s32>(ctx, total) + n);
    s32 written = SfdStreamRecord::pcm_written.get(ctx, record), read = SfdStreamRecord::pcm_read_total.get(ctx, record);
    if (writing && written > read + length) r = sfd_error_report(ctx, handle, 0xFF000406, ra);
    if (!writing && read > written) r = sfd_error_report(ctx, handle, 0xFF000407, ra);
    SfdHandle::activity.set(ctx, handle, 1);
    sfd_unlock(ctx, ra);
    return r;
}
}  // namespace

GUEST_FUNCTION_EU(0x002853A0, 0xF8, func_002853A0) {
    u32 handle = arg<0>(ctx);
    ret(ctx, sfd_pcm_commit(ctx, handle, sfd_stream(handle, arg<1>(ctx)), arg<2, s32>(ctx), true, self));
}
GUEST_FUNCTION_EU(0x00285648, 0xF0, func_00285648) {
    u32 handle = arg<0>(ctx);
    ret(ctx, sfd_pcm_commit(ctx, handle, sfd_stream(handle, arg<1>(ctx)), arg<2, s32>(ctx), false, self));
}

}  // namespace guest
