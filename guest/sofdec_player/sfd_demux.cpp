// The system-stream demultiplexer of an SFD handle: its record, creation and destruction, the
// chunk step that lets the MPEG layer's parser read headers and hands packets on, the skipping of
// padding and garbage, and the ending of the elementary streams at the end of input or at an ISO
// end code.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
// Each class is its own bit, so the resync scan can test several with one mask. The same bits are
// compared with the class from func_00274150 and the flags from func_00272540.
constexpr u32 sfd_demux_pack = 0x10000, sfd_demux_system = 0x20000, sfd_demux_packet = 0x40000, sfd_demux_end = 0x80000;
KV_INLINE u32 sfd_demux_record(GuestContext* ctx, u32 h) { return SfdModuleSlot::work.get(ctx, sfd_slot(h, SfdModules::demux)); }
// A start code takes four bytes, so a shorter chunk gets class 0, the same as unrecognised data,
// without being read.
KV_INLINE u32 sfd_demux_class(GuestContext* ctx, u32 data, s32 size, u32 ra) {
    return size < 4 ? 0 : call(ctx, func_00274150, ra, data);
}
}  // namespace

// Create (handle) -> 0, or the error report's result.
GUEST_FUNCTION_EU(0x00289900, 0xC8, func_00289900) {
    // The record lies inside the handle, so nothing is allocated for it. The module slot's work
    // pointer must be set here, because the other functions reach the record through it.
    u32 h = arg<0>(ctx), d = h + SfdHandle::demux;
    SfdModuleSlot::work.set(ctx, sfd_slot(h, SfdModules::demux), d);
    call(ctx, func_002899C8, self, d);
    u32 parser = call(ctx, func_00274878, self);
    if (parser == 0) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000D08, self));
    // The callback is passed as a guest address, that of func_00289A50, with the handle as its
    // object. On failure the new parser is destroyed, and the record's parser field keeps the 0
    // from the reset.
    if (call(ctx, func_00274708, self, parser, 0x00289A50u, h) != 0) {
        call(ctx, func_00289AB8, self, parser);
        return ret(ctx, sfd_error_report(ctx, 0, 0xFF000D09, self));
    }
    SfdDemuxRecord::parser.set(ctx, d, parser);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00289A68, 0x50, func_00289A68) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_00289AB8, self, SfdDemuxRecord::parser.get(ctx, sfd_demux_record(ctx, h))) != 0) sfd_error_report(ctx, h, 0xFF000D0A, self);
}

// Zeroes the record word by word, then sets the fields whose unset value is not 0. Channels start
// at -1, which the channel getters also return for a zero handle; since_end at -1 means no end
// code is being followed.
GUEST_FUNCTION_EU(0x002899C8, 0x88, func_002899C8) {
    u32 d = arg<0>(ctx);
    for (u32 w = 0; w < SfdDemuxRecord::size_of; w += 4) {
        poll(ctx);
        st<u32>(ctx, d + w, 0);
    }
    SfdDemuxRecord::audio_stamp.set(ctx, d, 0x7FFFFFFFFFFFFFFFll);
    SfdDemuxRecord::first_audio_stamp.set(ctx, d, 0x7FFFFFFFFFFFFFFFll);
    SfdDemuxRecord::last_video_channel.set(ctx, d, 0x7FFFFFFF);
    SfdDemuxRecord::last_audio_channel.set(ctx, d, 0x7FFFFFFF);
    SfdDemuxRecord::first_video_channel.set(ctx, d, -1);
    SfdDemuxRecord::first_audio_channel.set(ctx, d, -1);
    SfdDemuxRecord::video_channel.set(ctx, d, -1);
    SfdDemuxRecord::audio_channel.set(ctx, d, -1);
    SfdDemuxRecord::since_end.set(ctx, d, -1);
}

// Entry registered with the parser in func_00289900; it only forwards to func_002879A8.
GUEST_FUNCTION_EU(0x00289A50, 0x18, func_00289A50) { jump(ctx, func_002879A8); }
GUEST_FUNCTION_EU(0x00289AB8, 0x18, func_00289AB8) { ret(ctx, call(ctx, func_00274A18, self, arg<0>(ctx))); }

// Chunk step (handle, chunk, length, out consumed, out skipped, total readable) -> 0, an error
// code or the packet dispatch's result.
GUEST_FUNCTION_EU(0x00288170, 0x2D0, func_00288170) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), consumed = arg<3>(ctx), skipped = arg<4>(ctx);
    s32 size = arg<2, s32>(ctx), total = arg<5, s32>(ctx);
    // Both counts are cleared first, so an early return with status 0 reports nothing consumed,
    // and that ends the loop in func_00287FF0.
    st<u32>(ctx, consumed, 0);
    st<u32>(ctx, skipped, 0);
    u32 result = 0;
    if (call(ctx, func_002890C0, self, h, data, (u32)size, (u32)total) == 0) return ret(ctx, 0);
    u32 cls = sfd_demux_class(ctx, data, size, self);
    u32 d = sfd_demux_record(ctx, h), parser = SfdDemuxRecord::parser.get(ctx, d);
    // These conditions are handed to the parser again for each chunk, so a changed condition takes
    // effect from the next one.
    call(ctx, func_002724A0, self, parser, sfd_condition(ctx, h, 87, self), sfd_condition(ctx, h, 88, self));
    call(ctx, func_002724F0, self, parser, sfd_condition(ctx, h, 91, self), sfd_condition(ctx, h, 92, self));
    Frame f(ctx, 32);
    u32 parsed_out = f.at(0), flags_out = f.at(4), status_out = f.at(8), payload_out = f.at(12), ended_out = f.at(16);
    st<u32>(ctx, parsed_out, 0);
    st<u32>(ctx, flags_out, 0);
    // A parse error is reported but does not end the step. It stays the return value unless the
    // packet path below replaces it. A non-zero result makes func_00287FF0 stop before it commits
    // the consumed bytes.
    if (call(ctx, func_00272540, self, parser, data, (u32)size, parsed_out, flags_out) != 0) result = sfd_error_report(ctx, h, 0xFF000D03, self);
    u32 flags = ld<u32>(ctx, flags_out);
    if (flags & sfd_demux_system) {
        call(ctx, func_002897C8, self, h, parser, data, (u32)size);
        flags = ld<u32>(ctx, flags_out);
    }
    // An equality test, not a mask: an end code found together with any other flag does not come
    // this way. The four bytes of the code count as consumed but not as skipped, and since_end
    // starts at 4 to measure the distance from the start of the code. With conditions 49 and 56
    // both zero, the code falls through to the paths below.
    if (flags == sfd_demux_end) {
        bool count = sfd_condition(ctx, h, 49, self) != 0;
        if (count || sfd_condition(ctx, h, 56, self) != 0) {
            if (count) call(ctx, func_002890A8, self, h);
            st<u32>(ctx, consumed, 4);
            SfdDemuxRecord::since_end.set(ctx, d, 4);
            return ret(ctx, result);
        }
    }
    if (cls == 0) {
        call(ctx, func_00288440, self, h, data, (u32)size, skipped);
        s32 k = ld<s32>(ctx, skipped);
        st<s32>(ctx, consumed, k);
        if (k <= 0) return ret(ctx, result);
        s32 n = SfdDemuxRecord::since_end.get(ctx, d);
        if (n < 0) return ret(ctx, result);
        // Filler that completes the read unit after an end code is not counted as skipped. With a
        // unit of 2048 and n = 4, k = 2044 gives m = 2048 and 0 skipped, while k = 3000 gives m =
        // 3004 and 956 skipped. Once n has reached the unit, all of k counts. The consumed count
        // is k in each case.
        s32 unit = SfdHandle::picture_end_word.get(ctx, h), m = n + k;
        if (n < unit) st<s32>(ctx, skipped, m <= unit ? 0 : m - unit);
        SfdDemuxRecord::since_end.set(ctx, d, m);
        return ret(ctx, result);
    }
    s32 parsed = ld<s32>(ctx, parsed_out);
    if (!(flags & sfd_demux_packet)) {
        st<u32>(ctx, ended_out, 0);
        call(ctx, func_00289258, self, h, ended_out);
        // With the input still open, a chunk no longer than the unit is left in place to wait for
        // more data.
        if (ld<u32>(ctx, ended_out) != 0 || size <= SfdHandle::picture_end_word.get(ctx, h)) return ret(ctx, result);
        // At least one byte is taken, so the feed loop moves on even when the parser accepted
        // nothing.
        s32 n = parsed > 0 ? parsed : 1;
        st<s32>(ctx, consumed, n);
        st<s32>(ctx, skipped, n);
        return ret(ctx, result);
    }
    st<u32>(ctx, payload_out, 0);
    st<u32>(ctx, status_out, 0);
    result = call(ctx, func_002885E8, self, h, data + (u32)parsed, (u32)(size - parsed), payload_out, status_out);
    // Only status 1 takes the packet: 20 header bytes and a payload of 2028 consume 2048. Any
    // other status leaves consumed at 0, so the packet stays in the input.
    if (ld<u32>(ctx, status_out) == 1) st<s32>(ctx, consumed, parsed + ld<s32>(ctx, payload_out));
    SfdDemuxRecord::since_end.set(ctx, d, -1);
    ret(ctx, result);
}

// Chunk gate (handle, chunk, length, total readable) -> 1 to parse, 0 to stop here.
GUEST_FUNCTION_EU(0x002890C0, 0x148, func_002890C0) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx), total = arg<3, s32>(ctx);
    u32 d = sfd_demux_record(ctx, h);
    u32 cls = sfd_demux_class(ctx, data, size, self);
    if (cls == sfd_demux_end) {
        u32 module = sfd_slot(h, SfdModules::demux);
        // Set only while still negative, so the first end code fixes the size: with 1000 bytes
        // consumed before it, the size becomes 1004, code included.
        if (SfdModuleSlot::source_size.get(ctx, module) < 0)
            SfdModuleSlot::source_size.set(ctx, module, SfdStreamRecord::consumed.get(ctx, sfd_stream(h, (u32)sfd_demux_input(ctx, h))) + 4);
        SfdDemuxRecord::end_code_flag.set(ctx, d, 1);
    } else if (cls != 0) {
        // Class 0 leaves the flag alone, so filler after an end code does not clear it before
        // func_00289258 passes it on.
        SfdDemuxRecord::end_code_flag.set(ctx, d, 0);
    }
    if (call(ctx, func_00289208, self, h, cls) != 0) {
        call(ctx, func_00288FC8, self, h, 1u);
        return ret(ctx, 0);
    }
    Frame f(ctx, 16);
    // Here total covers both parts of the input region, while size is the first part only.
    if (total < 4) {
        st<u32>(ctx, f.at(0), 0);
        call(ctx, func_00289258, self, h, f.at(0));
        if (ld<u32>(ctx, f.at(0)) != 0) return ret(ctx, 0);
    }
    if (size >= 64) return ret(ctx, 1);
    // A pack or packet start in under 64 bytes waits for a longer chunk, and the outputs are ended
    // if no more input will come. Other classes go on even when short, so 40 bytes of class 0
    // still reach the resync scan.
    if (cls == sfd_demux_pack || cls == sfd_demux_packet) {
        call(ctx, func_00289258, self, h, 0u);
        return ret(ctx, 0);
    }
    ret(ctx, 1);
}

// Returns 1 for an end code only when func_00285B38 and func_00285B58 both return 0; the gate then
// ends the outputs without parsing the code.
GUEST_FUNCTION_EU(0x00289208, 0x50, func_00289208) {
    u32 h = arg<0>(ctx), cls = arg<1>(ctx);
    ret(ctx, cls == sfd_demux_end && call(ctx, func_00285B38, self, h) == 0 && call(ctx, func_00285B58, self, h) == 0 ? 1 : 0);
}

// Input-ended check (handle, out flag or 0): ends the outputs once the input stream has ended.
GUEST_FUNCTION_EU(0x00289258, 0x68, func_00289258) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    u32 ended = call(ctx, func_00285878, self, h, (u32)sfd_demux_input(ctx, h)) == 1 ? 1 : 0;
    if (ended) call(ctx, func_00288FC8, self, h, (u32)SfdDemuxRecord::end_code_flag.get(ctx, sfd_demux_record(ctx, h)));
    if (out != 0) st<u32>(ctx, out, ended);
}

// Ends the audio, video and private-data outputs (handle, end-code flag). An output index of 8
// means none and names no stream record.
GUEST_FUNCTION_EU(0x00288FC8, 0x70, func_00288FC8) {
    u32 h = arg<0>(ctx), flag = arg<1>(ctx), module = sfd_slot(h, SfdModules::demux);
    const s32 outputs[3] = {SfdModuleSlot::output1.get(ctx, module), SfdModuleSlot::output0.get(ctx, module),
                            SfdModuleSlot::output2.get(ctx, module)};
    for (s32 index : outputs) {
        poll(ctx);
        // The unsigned cast rejects negative indexes along with 8.
        if ((u32)index < 8) call(ctx, func_00285858, self, h, (u32)index, 1u);
    }
    call(ctx, func_00290B60, self, h, flag);
}

// 1 when the three outputs have all ended (an absent output counts as ended).
GUEST_FUNCTION_EU(0x00289038, 0x70, func_00289038) {
    u32 h = arg<0>(ctx), module = sfd_slot(h, SfdModules::demux);
    const s32 outputs[3] = {SfdModuleSlot::output1.get(ctx, module), SfdModuleSlot::output0.get(ctx, module),
                            SfdModuleSlot::output2.get(ctx, module)};
    // Starting from 1 makes a handle with no outputs count as ended, and func_00287F18 then skips
    // the feed.
    u32 all = 1;
    for (s32 index : outputs) {
        poll(ctx);
        if ((u32)index < 8) all &= call(ctx, func_00285878, self, h, (u32)index);
    }
    ret(ctx, all);
}

GUEST_FUNCTION_EU(0x002890A8, 0x18, func_002890A8) {
    u32 d = sfd_demux_record(ctx, arg<0>(ctx));
    SfdDemuxRecord::end_codes.set(ctx, d, SfdDemuxRecord::end_codes.get(ctx, d) + 1);
}

// Resync scan (handle, data, length, out skip): a zero-filled read unit at once, else the bytes
// up to the next pack, packet or end code; the last 1-3 bytes wait unless the input ends there.
GUEST_FUNCTION_EU(0x00288440, 0xE0, func_00288440) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), skip = arg<3>(ctx);
    s32 size = arg<2, s32>(ctx);
    st<u32>(ctx, skip, 0);
    s32 unit = SfdHandle::picture_end_word.get(ctx, h);
    if (size >= unit + 3 && call(ctx, func_00288520, self, data, (u32)unit) != 0) {
        st<s32>(ctx, skip, unit);
        return;
    }
    s32 n = 0;
    while (size - n >= 4) {
        poll(ctx);
        // System headers are not in the mask, so the scan passes over them.
        if (call(ctx, func_00274150, self, data + (u32)n) & (sfd_demux_pack | sfd_demux_packet | sfd_demux_end)) {
            st<s32>(ctx, skip, n);
            return;
        }
        ++n;
    }
    // The tail may be the start of a code that continues in the next chunk. For 10 bytes without a
    // code the loop stops at n = 7; the skip is 7, or 10 when the input ends there.
    s32 left = size - n;
    if (left >= 1 && left <= 3 && call(ctx, func_00288560, self, h, data + (u32)n + (u32)left) != 0) n += left;
    st<s32>(ctx, skip, n);
}

// Returns 1 when all the bytes are zero, which includes a count of zero or less.
GUEST_FUNCTION_EU(0x00288520, 0x40, func_00288520) {
    u32 a = arg<0>(ctx);
    s32 count = arg<1, s32>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, a + (u32)i) != 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

// 1 when the input stream's data ends exactly at the address (handle, address).
GUEST_FUNCTION_EU(0x00288560, 0x60, func_00288560) {
    u32 h = arg<0>(ctx), address = arg<1>(ctx);
    u32 desc = call(ctx, func_002885C0, self, h);
    // A matching end address is not enough: the descriptor's first word must be non-zero, or its
    // words at +16 and +20 both zero.
    bool own = ld<u32>(ctx, desc) != 0 || (ld<u32>(ctx, desc + 16) == 0 && ld<u32>(ctx, desc + 20) == 0);
    ret(ctx, own && ld<u32>(ctx, desc + 8) + ld<u32>(ctx, desc + 12) == address ? 1 : 0);
}

// Returns the address of the descriptor inside the input's stream record, not a copy.
GUEST_FUNCTION_EU(0x002885C0, 0x28, func_002885C0) {
    u32 h = arg<0>(ctx);
    ret(ctx, sfd_stream(h, (u32)sfd_demux_input(ctx, h)) + SfdStreamRecord::desc);
}

// Statistics (handle, consumed, skipped), kept while stream 0 has its Sj buffer.
GUEST_FUNCTION_EU(0x00289880, 0x80, func_00289880) {
    u32 h = arg<0>(ctx);
    s32 consumed = arg<1, s32>(ctx), skipped = arg<2, s32>(ctx);
    u32 sj = SfdStreamRecord::sj.get(ctx, sfd_stream(h, 0));
    if (sj == 0) return;
    Frame f(ctx, 16);
    call(ctx, func_002858E8, self, sj, f.at(0), f.at(4));
    // The supplied total is replaced by the 64-bit result of this call, which must be read before
    // another call is made; the consumed and skipped totals are simply added to.
    call(ctx, func_00285AA0, self, (u64)SfdHandle::demux_supplied.get(ctx, h), ld<u32>(ctx, f.at(0)));
    SfdHandle::demux_supplied.set(ctx, h, (s64)ret64_of(ctx));
    SfdHandle::demux_consumed.set(ctx, h, SfdHandle::demux_consumed.get(ctx, h) + consumed);
    SfdHandle::demux_skipped.set(ctx, h, SfdHandle::demux_skipped.get(ctx, h) + skipped);
}

// Module operations the demultiplexer does nothing for, or does not provide.
GUEST_FUNCTION_EU(0x00289AD0, 0x8, func_00289AD0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00289AD8, 0x8, func_00289AD8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00289AE0, 0x8, func_00289AE0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00289AE8, 0x8, func_00289AE8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002897C0, 0x8, func_002897C0) {}
// This and the next three entries report the same error code on the given handle, unlike the
// entries above that return 0 as success.
GUEST_FUNCTION_EU(0x00289AF0, 0x20, func_00289AF0) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000D0B, self)); }
GUEST_FUNCTION_EU(0x00289B10, 0x20, func_00289B10) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000D0B, self)); }
GUEST_FUNCTION_EU(0x00289B30, 0x20, func_00289B30) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000D0B, self)); }
GUEST_FUNCTION_EU(0x00289B50, 0x20, func_00289B50) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000D0B, self)); }

}  // namespace guest
