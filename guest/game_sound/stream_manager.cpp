// StreamManager and StreamChannel: up to four channels, each playing one file of the disc
// archive through its own StreamWrapper, with fades, the options' volume levels and the per-file
// gain; the frame pass steps every channel and releases the finished ones.
#include "guest/game_sound/game_sound.h"
#include "guest/menu_screens/options_record.h"

namespace guest {

namespace {
// One frame at 60 per second, in milliseconds. Fade lengths are kept in milliseconds, so
// func_001B7DA0 multiplies its frame count by this.
constexpr f32 stream_frame_ms = 16.666666f;  // 0x41855555

// Neither the array nor the index is checked: func_001B7C80 must have run, and the index must lie
// within the array's four slots.
u32 stream_channel_of(GuestContext* ctx, u32 manager, u32 index) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, manager) + 4 * index);
}
s32 stream_channel_count(GuestContext* ctx) { return ld<s32>(ctx, gs_channel_count); }
// Both pointers must be gone. A channel that stream_finish has ended still holds them, so it is
// not free until stream_release runs.
bool stream_channel_free(GuestContext* ctx, u32 c) {
    return StreamChannel::wrapper.get(ctx, c) == 0 && StreamChannel::source.get(ctx, c) == 0;
}
void stream_set_volume(GuestContext* ctx, u32 wrapper, f32 v, u32 self) { call(ctx, func_0029CED0, self, wrapper, v); }
f32 stream_float_call(GuestContext* ctx, GuestFunction fn, u32 self, u32 a0, u32 a1 = 0) {
    call(ctx, fn, self, a0, a1);
    return ret_f_of(ctx);
}
// Builds one channel with its stream buffer (the set-up's and the add operation's step).
u32 stream_build_channel(GuestContext* ctx, u32 self) {
    // The fade fields are left unset here. Nothing reads them while the wrapper is 0, and
    // func_001B8580 zeroes the remaining time when it installs one.
    u32 c = gs_alloc_checked(ctx, func_00100670, StreamChannel::size_of, self, "StreamManager channel");
    StreamChannel::table.set(ctx, c, StreamChannel::vt);
    StreamChannel::wrapper.set(ctx, c, 0);
    StreamChannel::source.set(ctx, c, 0);
    StreamChannel::buffer_record.set(ctx, c, 0);
    StreamChannel::buffer.set(ctx, c, 0);
    StreamChannel::buffer.set(ctx, c, call(ctx, func_00100530, self, StreamChannel::buffer_bytes));
    StreamChannel::volume.set(ctx, c, 1.0f);
    StreamChannel::file.set(ctx, c, 0);
    return c;
}
// The volume setters' common form: factor x level x gain on the wrapper and the channel.
void stream_volume(GuestContext* ctx, GuestFunction level, f32 gain, bool file_gain, u32 self) {
    // The arguments are taken out of the registers first, because the calls below may overwrite
    // them.
    u32 manager = arg<0>(ctx), index = arg<1>(ctx);
    f32 factor = arg_f<0>(ctx);
    f32 v = fmul(factor, stream_float_call(ctx, level, self, call(ctx, func_002C5110, self)));
    // With file_gain set, the gain parameter is ignored. Otherwise a factor of 0.5, a level of 0.8
    // and a gain of 0.98 give 0.392.
    v = fmul(v, file_gain ? stream_float_call(ctx, func_001B6E60, self, manager, index) : gain);
    u32 c = stream_channel_of(ctx, manager, index);
    // Without a wrapper the volume is only remembered. The stored value is also what the fade in
    // func_001B7DA0 scales, so a change made during a fade lasts beyond the next step.
    if (StreamChannel::wrapper.get(ctx, c) != 0) stream_set_volume(ctx, StreamChannel::wrapper.get(ctx, c), v, self);
    StreamChannel::volume.set(ctx, c, v);
}
}  // namespace

// The busy test: a wrapper whose stream plays, or whose ADXT status is neither 0 nor 5.
bool stream_busy(GuestContext* ctx, u32 c, u32 self) {
    u32 w = StreamChannel::wrapper.get(ctx, c);
    if (w == 0) return false;
    if (call(ctx, func_0029CF70, self, w) != 0) return true;
    u32 status = call(ctx, func_002556F8, self, StreamWrapper::handle.get(ctx, w));
    return status != 0 && status != 5;
}

// Finish: the stream stopped when busy, the fade and the file forgotten, full volume again.
void stream_finish(GuestContext* ctx, u32 c, u32 self) {
    // The wrapper and the source stay in place. File 0 marks the channel as ended, and
    // func_001B7DA0 releases it once the stream is no longer busy.
    if (stream_busy(ctx, c, self)) call(ctx, func_0029CFE0, self, StreamChannel::wrapper.get(ctx, c));
    StreamChannel::buffer_record.set(ctx, c, 0);
    StreamChannel::remaining.set(ctx, c, 0.0f);
    StreamChannel::file.set(ctx, c, 0);
    StreamChannel::volume.set(ctx, c, 1.0f);
}

// Release: the wrapper and the file source deleted.
void stream_release(GuestContext* ctx, u32 c, u32 self) {
    // Zeroing both pointers makes the channel free again and turns a second release into a no-op.
    u32 w = StreamChannel::wrapper.get(ctx, c);
    if (w != 0) gs_delete(ctx, w, StreamWrapper::table.offset, self);
    StreamChannel::wrapper.set(ctx, c, 0);
    u32 source = StreamChannel::source.get(ctx, c);
    if (source != 0) gs_delete(ctx, source, PartitionFileSource::table.offset, self);
    StreamChannel::source.set(ctx, c, 0);
}

// Constructor: a null channel array marks the manager as not set up, which func_001B72D0 checks.
// The play counter gets its start value later, in func_001B7C80.
GUEST_FUNCTION_EU(0x001B7D80, 0x20, func_001B7D80) {
    u32 m = arg<0>(ctx);
    StreamManager::table.set(ctx, m, StreamManager::vt);
    StreamManager::adx.set(ctx, m, 0);
    StreamManager::channels.set(ctx, m, 0);
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x001B7C80, 0x100, func_001B7C80) {
    u32 m = arg<0>(ctx);
    StreamManager::adx.set(ctx, m, gs_adx_task);
    // Room for four 32-bit channel pointers. All four are cleared, so slots above the channel
    // count read as null.
    u32 array = gs_alloc_checked(ctx, func_00100530, 16, self, "func_001B7C80");
    StreamManager::channels.set(ctx, m, array);
    for (u32 i = 0; i < StreamManager::max_channels; ++i) st<u32>(ctx, array + 4 * i, 0);  // no poll: four words
    for (s32 i = 0; i < stream_channel_count(ctx); ++i) {
        poll(ctx);
        // The array ends after slot 3, so a count of 6 builds four channels, logs once and stops.
        if ((u32)i >= StreamManager::max_channels) {
            log_line("sound", "stream_channel_count %d is above the manager's four channels", stream_channel_count(ctx));
            break;
        }
        st<u32>(ctx, array + 4 * (u32)i, stream_build_channel(ctx, self));
    }
    StreamManager::counter.set(ctx, m, 0);
}

// Adds one channel behind the existing ones. A count of 4 means full and returns quietly; other
// values out of range are logged, and a negative one is caught because the unsigned cast makes it
// huge.
GUEST_FUNCTION_EU(0x001B7BD0, 0xB0, func_001B7BD0) {
    u32 m = arg<0>(ctx);
    s32 n = stream_channel_count(ctx);
    if (n == 4) return;
    if ((u32)n >= StreamManager::max_channels) {
        log_line("sound", "stream_channel_count %d: no channel added", n);
        return;
    }
    st<u32>(ctx, StreamManager::channels.get(ctx, m) + 4 * (u32)n, stream_build_channel(ctx, self));
    // Raised only after the slot is filled, so loops bounded by the count never meet the new slot
    // while it is still null.
    st<s32>(ctx, gs_channel_count, n + 1);
}

// Drops the last channel; a count of 3 is left alone, so the usual case is going from 4 back to 3.
// The count falls before the delete, so loops bounded by it no longer reach the channel being
// destroyed.
GUEST_FUNCTION_EU(0x001B7AA0, 0x80, func_001B7AA0) {
    u32 m = arg<0>(ctx);
    s32 n = stream_channel_count(ctx);
    if (n == 3) return;
    --n;
    st<s32>(ctx, gs_channel_count, n);
    // A count of 5 has become 4 here, which is past the array's last slot, so there is no channel
    // to delete.
    if ((u32)n >= StreamManager::max_channels) return;
    u32 slot = StreamManager::channels.get(ctx, m) + 4 * (u32)n;
    u32 c = ld<u32>(ctx, slot);
    if (c != 0) gs_delete(ctx, c, StreamChannel::table.offset, self);
    st<u32>(ctx, slot, 0);
}

// Channel destructor: takes null, and leaves it to the flags whether the channel's own memory is
// freed.
GUEST_FUNCTION_EU(0x001B7B20, 0x30, func_001B7B20) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c == 0) return ret(ctx, 0);
    StreamChannel::table.set(ctx, c, StreamChannel::vt);
    u32 source = StreamChannel::source.get(ctx, c);
    if (source != 0) gs_delete(ctx, source, PartitionFileSource::table.offset, self);
    StreamChannel::source.set(ctx, c, 0);
    u32 w = StreamChannel::wrapper.get(ctx, c);
    if (w != 0) gs_delete(ctx, w, StreamWrapper::table.offset, self);
    StreamChannel::wrapper.set(ctx, c, 0);
    // Freed only after the wrapper is deleted, because func_001B8580 gave the wrapper a record
    // that points into this buffer.
    call(ctx, func_00100430, self, StreamChannel::buffer.get(ctx, c));
    StreamChannel::buffer.set(ctx, c, 0);
    StreamChannel::buffer_record.set(ctx, c, 0);
    gs_free_by_flags(ctx, c, flags, self);
    ret(ctx, c);
}

// Returns 1 when every channel is free, which includes a missing array or a count of 0. A channel
// that has ended but is not yet released still gives 0.
GUEST_FUNCTION2(0x001B72D0, 0x120, 0x001B85D0, 0x120, func_001B72D0) {
    u32 m = arg<0>(ctx);
    if (StreamManager::channels.get(ctx, m) == 0 || stream_channel_count(ctx) <= 0) return ret(ctx, 1);
    for (s32 i = 0; i < stream_channel_count(ctx); ++i) {
        poll(ctx);
        if (!stream_channel_free(ctx, stream_channel_of(ctx, m, (u32)i))) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

// Looks up the channel that holds a file. With channels holding 12, nothing and 30, asking for 30
// returns 2 and asking for 7 returns -2, meaning absent with a channel to spare. The result is -1
// when all channels are taken or there are none.
GUEST_FUNCTION_EU(0x001B79A0, 0x100, func_001B79A0) {
    u32 m = arg<0>(ctx);
    s32 file = arg<1, s32>(ctx);
    bool seen = false;
    for (s32 i = 0; i < stream_channel_count(ctx); ++i) {
        poll(ctx);
        u32 c = stream_channel_of(ctx, m, (u32)i);
        if (c == 0 || stream_channel_free(ctx, c)) {
            seen = true;
            continue;
        }
        if (StreamChannel::file.get(ctx, c) == file) return ret(ctx, i);
    }
    ret(ctx, seen ? -2 : -1);
}

// Play request: the file on the first free channel, set up paused; after a pass without one,
// the finished channels are released and the search runs once more.
GUEST_FUNCTION2(0x001B76E0, 0x1C0, 0x001B89E0, 0x1C0, func_001B76E0) {
    u32 m = arg<0>(ctx), file = arg<1>(ctx);
    // File 0 is the channels' mark for "no file", so it cannot be requested.
    if (file == 0) return ret(ctx, -1);
    for (u32 pass = 0; pass < 2; ++pass) {
        poll(ctx);
        for (s32 i = 0; i < stream_channel_count(ctx); ++i) {
            poll(ctx);
            u32 c = stream_channel_of(ctx, m, (u32)i);
            if (!stream_channel_free(ctx, c)) continue;
            call(ctx, func_001B8580, self, c, file);
            // Each start stores the running counter under its channel's index, so a lower serial
            // means an earlier start.
            s32 counter = StreamManager::counter.get(ctx, m);
            if ((u32)i < StreamManager::max_channels) st<s32>(ctx, m + StreamManager::serials + 4 * (u32)i, counter);
            StreamManager::counter.set(ctx, m, counter + 1);
            return ret(ctx, i);
        }
        for (s32 i = 0; i < stream_channel_count(ctx); ++i) {
            poll(ctx);
            // Zero elapsed frames leave running fades where they are, so the step only releases
            // channels that have ended and gone quiet.
            call(ctx, func_001B7DA0, self, stream_channel_of(ctx, m, (u32)i), 0.0f);
        }
    }
    ret(ctx, -1);
}

// Starts a file on a channel the caller picks, ending and releasing whatever it holds at once
// instead of waiting for the step. Unlike func_001B76E0, it records no serial.
GUEST_FUNCTION2(0x001B78A0, 0x100, 0x001B8BA0, 0x100, func_001B78A0) {
    u32 m = arg<0>(ctx), file = arg<1>(ctx), index = arg<2>(ctx);
    u32 c = stream_channel_of(ctx, m, index);
    if (StreamChannel::file.get(ctx, c) != 0) stream_finish(ctx, c, self);
    if (StreamChannel::wrapper.get(ctx, c) != 0 || StreamChannel::source.get(ctx, c) != 0) stream_release(ctx, c, self);
    call(ctx, func_001B8580, self, c, file);
}

// Channel start: a new wrapper on the channel's stream buffer, the file entered, started and
// paused at once.
GUEST_FUNCTION_EU(0x001B8580, 0xE0, func_001B8580) {
    u32 c = arg<0>(ctx), file = arg<1>(ctx);
    u32 w = call(ctx, func_00100670, self, StreamWrapper::size_of);
    if (w != 0) call(ctx, func_0029D440, self, w, 2u);
    StreamChannel::wrapper.set(ctx, c, w);
    u32 record = call(ctx, func_00100670, self, AlignedBuffer::size_of);
    if (record != 0)
        call(ctx, func_002AB3D0, self, record, StreamChannel::buffer.get(ctx, c), StreamChannel::work_bytes, 64u, 0u);
    StreamChannel::buffer_record.set(ctx, c, record);
    // The wrapper gets its buffer record and then its file source before func_0029D150 starts it.
    call(ctx, func_0029D2F0, self, w, record);
    StreamChannel::file.set(ctx, c, (s32)file);
    // Clears what is left of an earlier fade, which the step would otherwise apply to the new
    // stream.
    StreamChannel::remaining.set(ctx, c, 0.0f);
    StreamChannel::source.set(ctx, c, call(ctx, func_00157340, self, file));
    call(ctx, func_0029D200, self, w, StreamChannel::source.get(ctx, c));
    call(ctx, func_0029D150, self, w);
    // Held paused so that the caller can set volume and fade first; func_001B84F0 or func_001B7630
    // then lets it run.
    call(ctx, func_0029D070, self, w);
}

// Lets a prepared channel play, with an optional fade-in given in seconds. The wrapper is used
// unchecked, so func_001B8580 must have run on the channel.
GUEST_FUNCTION2(0x001B84F0, 0x90, 0x001B97F0, 0x90, func_001B84F0) {
    u32 c = arg<0>(ctx), loop = arg<1>(ctx);
    f32 time = arg_f<0>(ctx);
    u32 w = StreamChannel::wrapper.get(ctx, c);
    call(ctx, func_0029D0C0, self, w, loop);
    StreamChannel::fade_out.set(ctx, c, 0);
    if (time <= 0.0f) {
        StreamChannel::length.set(ctx, c, 0.0f);
        StreamChannel::remaining.set(ctx, c, 0.0f);
    } else {
        f32 ms = fmul(time, 1000.0f);
        StreamChannel::length.set(ctx, c, ms);
        StreamChannel::remaining.set(ctx, c, ms);
        // Silenced before the stream resumes, so nothing is heard at the old volume before the
        // first fade step.
        stream_set_volume(ctx, w, 0.0f, self);
    }
    call(ctx, func_0029D150, self, w);
}

// Fade out and stop: a running fade keeps the part of it that is left.
GUEST_FUNCTION2(0x001B8300, 0x1F0, 0x001B9600, 0x1F0, func_001B8300) {
    u32 c = arg<0>(ctx);
    // The time is passed by address, in seconds.
    f32 t = ld_f(ctx, arg<1>(ctx));
    if (stream_channel_free(ctx, c)) return;
    // With no fade time, or nothing playing to fade, the channel is ended on the spot.
    if (t <= 0.0f || !stream_busy(ctx, c, self)) {
        if (StreamChannel::file.get(ctx, c) != 0) stream_finish(ctx, c, self);
        return;
    }
    f32 rem = StreamChannel::remaining.get(ctx, c), len = StreamChannel::length.get(ctx, c);
    if (rem > 0.0f && len > 0.0f) {
        // With 500 of 2000 ms left, r is 0.25; a new time of 1 second then gives a length of 1000
        // and 250 remaining, so progress stays at 0.75.
        f32 r = fdiv(rem, len);
        if (r > 0.0f && r <= 1.0f) {
            f32 l = fmul(t, 1000.0f);
            StreamChannel::length.set(ctx, c, l);
            StreamChannel::remaining.set(ctx, c, fmul(l, r));
        }
    } else {
        f32 l = fmul(t, 1000.0f);
        StreamChannel::length.set(ctx, c, l);
        StreamChannel::remaining.set(ctx, c, l);
    }
    // Only the direction is set here. The step lowers the volume and calls stream_finish when the
    // time runs out.
    StreamChannel::fade_out.set(ctx, c, 1);
}

GUEST_FUNCTION_EU(0x001B8080, 0x90, func_001B8080) {
    u32 c = arg<0>(ctx), pause = arg<1>(ctx);
    u32 w = StreamChannel::wrapper.get(ctx, c);
    if (w == 0) return;
    // The current state is asked first, so repeating a pause or a resume does nothing. Only the
    // low byte of the answer counts.
    bool paused = (call(ctx, func_0029CF50, self, w) & 0xFF) != 0;
    if (pause == 0 && paused) call(ctx, func_0029D150, self, w);
    else if (pause != 0 && !paused) call(ctx, func_0029D070, self, w);
}

// Not the opposite of stream_busy: statuses 3 and 4 count as busy there but return 0 here.
GUEST_FUNCTION2(0x001B8110, 0x80, 0x001B9410, 0x80, func_001B8110) {
    u32 w = StreamChannel::wrapper.get(ctx, arg<0>(ctx));
    if (w == 0) return ret(ctx, 0);
    u32 status = call(ctx, func_002556F8, self, StreamWrapper::handle.get(ctx, w));
    ret(ctx, status == 1 || status == 2 || status == 6 ? 1 : 0);
}

GUEST_FUNCTION2(0x001B8290, 0x70, 0x001B9590, 0x70, func_001B8290) { ret(ctx, stream_busy(ctx, arg<0>(ctx), self) ? 1 : 0); }

// A test with a side effect: an idle channel that still has a file is ended before 1 is returned.
// Its wrapper stays until the step releases it.
GUEST_FUNCTION2(0x001B8190, 0x100, 0x001B9490, 0x100, func_001B8190) {
    u32 c = arg<0>(ctx);
    if (stream_busy(ctx, c, self)) return ret(ctx, 0);
    if (StreamChannel::file.get(ctx, c) != 0) stream_finish(ctx, c, self);
    ret(ctx, 1);
}

// Channel step: the fade advanced by the elapsed frames, a finished channel released once its
// stream has stopped.
GUEST_FUNCTION_EU(0x001B7DA0, 0x2E0, func_001B7DA0) {
    u32 c = arg<0>(ctx);
    f32 frames = arg_f<0>(ctx);
    u32 w = StreamChannel::wrapper.get(ctx, c);
    if (w == 0) return;
    // File 0 means stream_finish has run, so only the release is left. A stream that ends by
    // itself keeps its file, and this step does not end it.
    if (StreamChannel::file.get(ctx, c) == 0) {
        if (!stream_busy(ctx, c, self)) stream_release(ctx, c, self);
        return;
    }
    f32 rem = StreamChannel::remaining.get(ctx, c);
    if (rem <= 0.0f) return;
    // Three frames take 50 ms off, so 1000 becomes 950.
    rem = fsub(rem, fmul(stream_frame_ms, frames));
    StreamChannel::remaining.set(ctx, c, rem);
    bool out = StreamChannel::fade_out.get(ctx, c) != 0;
    if (rem <= 0.0f) {
        StreamChannel::remaining.set(ctx, c, 0.0f);
        // A finished fade-in lands exactly on the channel's volume. A finished fade-out clears the
        // file, so a later step releases the channel.
        if (!out) stream_set_volume(ctx, w, StreamChannel::volume.get(ctx, c), self);
        else stream_finish(ctx, c, self);
        return;
    }
    f32 len = StreamChannel::length.get(ctx, c);
    // Progress from 0 to 1. Remaining time above zero is only ever stored with a length at least
    // as large, so the divisor is not zero.
    f32 p = fdiv(fsub(len, rem), len);
    f32 level;
    if (!out) {
        // Fade-in curve, with constants of -0.5 and about 0.015: the level is about 0.75 at the
        // start, 0.94 halfway and 1 at the end.
        f32 u = fsub(10.0f, fmul(10.0f, p));
        f32 x = fdiv(fmul(fmul(u, u), __builtin_bit_cast(f32, 0xBF000000u)), 2.0f);
        x = fadd(x, fmul(u, __builtin_bit_cast(f32, 0x3C75C290u)));
        level = fadd(fdiv(x, 100.0f), 1.0f);
    } else {
        // Fade-out curve, with constants of about 1.3 and 0.026: the level is 1 at the start, 0.84
        // halfway and about 0.35 at the end, where stream_finish stops the stream.
        f32 u = fmul(10.0f, p);
        f32 x = fdiv(fmul(fmul(u, u), __builtin_bit_cast(f32, 0x3FA66666u)), 2.0f);
        x = fadd(x, fmul(u, __builtin_bit_cast(f32, 0x3CD4FDF3u)));
        level = fsub(1.0f, fdiv(x, 100.0f));
    }
    if (level < 0.0f) level = 0.0f;
    // The fade-in curve rises a hair above 1 just before its end, so this limit does take effect.
    if (level > 1.0f) level = 1.0f;
    stream_set_volume(ctx, w, fmul(level, StreamChannel::volume.get(ctx, c)), self);
}

GUEST_FUNCTION_EU(0x001B73F0, 0x40, func_001B73F0) {
    u32 m = arg<0>(ctx);
    u32 options = call(ctx, func_002C5110, self);
    // Reduces the option to a flag: mode 1 passes 1, any other mode 0.
    call(ctx, func_0029E000, self, StreamManager::adx.get(ctx, m), OptionsRecord::output_mode.get(ctx, options) == 1 ? 1u : 0u);
}

// The 0.0 is a placeholder, since the gain comes from func_001B6E60 for this channel.
GUEST_FUNCTION_EU(0x001B7430, 0x80, func_001B7430) { stream_volume(ctx, func_002C5190, 0.0f, true, self); }
GUEST_FUNCTION_EU(0x001B74B0, 0x80, func_001B74B0) {
    // A fixed gain of about 0.98 in place of the per-file one.
    stream_volume(ctx, func_002C5190, __builtin_bit_cast(f32, 0x3F7AE148u), false, self);
}
GUEST_FUNCTION_EU(0x001B7530, 0x80, func_001B7530) {
    // The same with a gain of about 0.96.
    stream_volume(ctx, func_002C5190, __builtin_bit_cast(f32, 0x3F75C28Fu), false, self);
}
GUEST_FUNCTION2(0x001B75B0, 0x80, 0x001B88B0, 0x80, func_001B75B0) { stream_volume(ctx, func_002C51F0, 0.0f, true, self); }

// Plays a prepared channel at the plain options level, without factor, gain or fade. Negative
// indexes are ignored, so a failed func_001B76E0 result can be passed straight in.
GUEST_FUNCTION_EU(0x001B7630, 0xB0, func_001B7630) {
    u32 m = arg<0>(ctx);
    s32 index = arg<1, s32>(ctx);
    if (index < 0) return;
    f32 v = stream_float_call(ctx, func_002C5190, self, call(ctx, func_002C5110, self));
    u32 c = stream_channel_of(ctx, m, (u32)index);
    u32 w = StreamChannel::wrapper.get(ctx, c);
    if (w != 0) stream_set_volume(ctx, w, v, self);
    StreamChannel::volume.set(ctx, c, v);
    call(ctx, func_0029D0C0, self, w, 0u);
    StreamChannel::fade_out.set(ctx, c, 0);
    StreamChannel::length.set(ctx, c, 0.0f);
    StreamChannel::remaining.set(ctx, c, 0.0f);
    call(ctx, func_0029D150, self, w);
}

}  // namespace guest
