// The timing log of the audio clock correction: an optional text log in a buffer the program
// hands over, one line per corrected time, restarting behind its heading when it nears the end.
// Lines are formatted with a bound: the 288-byte line buffer and the room left in the log.
#include "guest/libc/libc_internal.h"
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

namespace SfdTimingLog {
constexpr u32 size = 0x0040FB20;
constexpr u32 buffer = 0x0040FB24;
constexpr u32 write = 0x0040FB2C;
constexpr u32 first_line = 0x0040FB30;
constexpr u32 heading = 0x004B1690;  // 274 bytes
constexpr u32 heading_size = 274;
constexpr u32 line_format = 0x004B17A8;
constexpr u32 last_word = 0x0040F898;
constexpr u32 line_size = 288;
constexpr u32 margin = 1024;
}  // namespace SfdTimingLog

GUEST_FUNCTION_EU(0x00297970, 0x18, func_00297970) {
    st<u32>(ctx, SfdTimingLog::buffer, arg<0>(ctx));
    st<u32>(ctx, SfdTimingLog::size, arg<1>(ctx));
}

// Start: the buffer cleared and the heading written.
GUEST_FUNCTION_EU(0x00297988, 0x160, func_00297988) {
    namespace L = SfdTimingLog;
    Frame f(ctx, 0x120);
    u32 heading = f.at(0x10);
    sfd_copy(ctx, heading, L::heading, L::heading_size);
    u32 buffer = ld<u32>(ctx, L::buffer);
    if (buffer == 0) return;
    u32 size = ld<u32>(ctx, L::size);
    call(ctx, memset, self, buffer, 0u, size);
    st<u32>(ctx, L::write, buffer);
    call(ctx, strcpy, self, buffer, heading);
    u32 length = call(ctx, strlen, self, heading);
    st<u32>(ctx, L::write, buffer + length);
    st<u32>(ctx, L::first_line, buffer + length);
}

// A string sink that keeps at most `room` bytes and counts the rest.
struct SfdTimingLogSink {
    FormatSink sink;
    u32 room;
};
KV_INLINE int sfd_timing_log_put(GuestContext* ctx, FormatSink* sink, const u8* bytes, u32 n) {
    SfdTimingLogSink* s = (SfdTimingLogSink*)sink;
    u32 keep = n < s->room ? n : s->room;
    for (u32 i = 0; i < keep; ++i) st<u8>(ctx, sink->dest + i, bytes[i]);  // no poll: host bytes of one flush
    sink->dest += keep;
    s->room -= keep;
    return 0;
}

// One line for the record.
GUEST_FUNCTION_EU(0x00297AE8, 0x1D8, func_00297AE8) {
    namespace L = SfdTimingLog;
    namespace T = SfdTimerRecord;
    u32 t = arg<0>(ctx);
    u32 buffer = ld<u32>(ctx, L::buffer);
    if (buffer == 0) return;
    Frame f(ctx, 0x1F0);
    u32 line = f.at(0x10), ap = f.at(0x130);
    s64 sc = T::system_count.get(ctx, t), su = T::system_unit.get(ctx, t);
    u64 slots[25] = {
        (u64)(s64)(s32)t,
        (u64)div64(sc, su),
        (u64)(s64)sfd_muldiv(ctx, self, 1000, (s32)sc, (s32)su),
        (u64)(s64)(s32)(sc >> 32),
        (u64)sc,
        (u64)(sc & 0x7FFFFFFF),
        (u64)T::highest_audio.get(ctx, t),
        (u64)T::audio_count.get(ctx, t),
        (u64)T::out_count.get(ctx, t),
        (u64)(T::audio_count.get(ctx, t) - T::out_count.get(ctx, t)),
        (u64)(T::highest_audio.get(ctx, t) - T::out_count.get(ctx, t)),
        (u64)(s64)T::unsynced_max.get(ctx, t),
        (u64)(s64)T::unsynced_min.get(ctx, t),
        (u64)(s64)T::synced_max.get(ctx, t),
        (u64)(s64)T::synced_min.get(ctx, t),
        (u64)(u32)T::hold_back.get(ctx, t),
        (u64)(u32)T::synced.get(ctx, t),
        (u64)(s64)T::ring_resets.get(ctx, t),
        (u64)(s64)T::threshold_anchors.get(ctx, t),
        (u64)(s64)T::unsynced_anchors.get(ctx, t),
        (u64)(s64)T::forward_steps.get(ctx, t),
        (u64)(s64)T::backward_steps.get(ctx, t),
        (u64)(s64)T::average.get(ctx, t),
        (u64)(s64)T::average2.get(ctx, t),
        (u64)(s64)ld<s32>(ctx, L::last_word),
    };
    for (u32 i = 0; i < 25; ++i) st<u64>(ctx, ap + 8 * i, slots[i]);  // no poll: the 25 argument slots
    // The line, bounded by its buffer and by the room left in the log (its NUL included).
    u32 write = ld<u32>(ctx, L::write), end = buffer + ld<u32>(ctx, L::size);
    if (write >= end) write = ld<u32>(ctx, L::first_line);
    u32 room = write < end ? end - write - 1 : 0;
    if (room > L::line_size - 1) room = L::line_size - 1;
    SfdTimingLogSink s;
    s.sink.flush = sfd_timing_log_put;
    s.sink.dest = line;
    s.room = room;
    libc_vformat(ctx, &s.sink, L::line_format, ap);
    st<u8>(ctx, s.sink.dest, 0);
    u32 length = s.sink.dest - line;
    call(ctx, strcpy, self, write, line);
    write += length;
    if (write >= end - L::margin) write = ld<u32>(ctx, L::first_line);
    st<u32>(ctx, L::write, write);
}

}  // namespace guest
