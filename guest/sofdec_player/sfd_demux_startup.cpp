// The demultiplexer's preparation while a handle prepares to play: stream counts from the
// parser, readiness after prebuffering, the handle's header words, switching off a track the
// file lacks, the header information record, and the restart of a handle from that record.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_startup_demux(GuestContext* ctx, u32 h) { return SfdModuleSlot::work.get(ctx, sfd_slot(h, SfdModules::demux)); }
// The audio, video and private-data outputs in the order the demultiplexer walks them.
struct SfdStartupOutputs {
    s32 index[3];
};
SfdStartupOutputs sfd_startup_outputs(GuestContext* ctx, u32 h) {
    u32 module = sfd_slot(h, SfdModules::demux);
    return {{SfdModuleSlot::output1.get(ctx, module), SfdModuleSlot::output0.get(ctx, module), SfdModuleSlot::output2.get(ctx, module)}};
}
}  // namespace

GUEST_FUNCTION_EU(0x002892C0, 0x58, func_002892C0) {
    u32 h = arg<0>(ctx);
    Frame f(ctx, 16);
    call(ctx, func_002895C8, self, h, f.at(0), f.at(4));
    call(ctx, func_00289318, self, h);
    call(ctx, func_00289678, self, h);
    call(ctx, func_002894D0, self, h);
    call(ctx, func_00289710, self, h);
    call(ctx, func_002897C0, self, h);
}

// Stream counts (handle, out largest audio count, out largest video count) over the parser's
// three stream descriptions.
GUEST_FUNCTION_EU(0x002895C8, 0xB0, func_002895C8) {
    u32 h = arg<0>(ctx), out_audio = arg<1>(ctx), out_video = arg<2>(ctx);
    u32 d = sfd_startup_demux(ctx, h), parser = SfdDemuxRecord::parser.get(ctx, d);
    Frame f(ctx, 32);
    u32 desc = f.at(0);
    s32 audio = 0, video = 0;
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        for (u32 w = 0; w < 32; w += 4) {
            poll(ctx);
            st<u32>(ctx, desc + w, 0);
        }
        call(ctx, func_00274300, self, parser, desc, i);
        s32 a = ld<s32>(ctx, desc + 8), v = ld<s32>(ctx, desc + 12);
        if (a > audio) audio = a;
        if (v > video) video = v;
    }
    SfdDemuxRecord::audio_count.set(ctx, d, audio);
    SfdDemuxRecord::video_count.set(ctx, d, video);
    st<s32>(ctx, out_audio, audio);
    st<s32>(ctx, out_video, video);
}

GUEST_FUNCTION_EU(0x00289318, 0x88, func_00289318) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_002893A0, self, h) != 0) return;
    if (call(ctx, func_00285838, self, h, (u32)sfd_demux_input(ctx, h)) != 1) return;
    if (call(ctx, func_00289470, self, h) == 0) return;
    call(ctx, func_00289410, self, h, 1u);
}

// OR of the outputs' ready flags (an absent output is not ready).
GUEST_FUNCTION_EU(0x002893A0, 0x70, func_002893A0) {
    u32 h = arg<0>(ctx);
    if (entry == self + 0x60) return;  // the closing part: return as it is
    SfdStartupOutputs o = sfd_startup_outputs(ctx, h);
    u32 any = 0;
    for (s32 index : o.index) {
        poll(ctx);
        if ((u32)index < 8) any |= call(ctx, func_00285838, self, h, (u32)index);
    }
    ret(ctx, any);
}
GUEST_ENTRY_EU(0x00289400, func_002893A0);

GUEST_FUNCTION_EU(0x00289410, 0x60, func_00289410) {
    u32 h = arg<0>(ctx), value = arg<1>(ctx);
    SfdStartupOutputs o = sfd_startup_outputs(ctx, h);
    for (s32 index : o.index) {
        poll(ctx);
        if ((u32)index < 8) call(ctx, func_00285818, self, h, (u32)index, value);
    }
}

// Prebuffer test: stream 0 holds at least the target (handle word +8, else the input's buffer
// size, else condition 22; never above condition 22).
GUEST_FUNCTION_EU(0x00289470, 0x60, func_00289470) {
    u32 h = arg<0>(ctx);
    s32 c22 = (s32)sfd_condition(ctx, h, 22, self);
    s32 target = SfdHandle::prebuffer_limit.get(ctx, h);
    if (target <= 0) target = SfdStreamRecord::ring_size.get(ctx, sfd_stream(h, (u32)sfd_demux_input(ctx, h)));
    if (target <= 0) target = c22;
    if (target > c22) target = c22;
    ret(ctx, (s32)call(ctx, func_002850C0, self, h, 0u) >= target ? 1 : 0);
}

// The handle's header words, filled once from the parser.
GUEST_FUNCTION_EU(0x00289678, 0x98, func_00289678) {
    u32 h = arg<0>(ctx);
    u32 d = sfd_startup_demux(ctx, h), parser = SfdDemuxRecord::parser.get(ctx, d);
    Frame f(ctx, 64);
    u32 pack = f.at(0), desc = f.at(16);
    for (u32 w = 0; w < 48; w += 4) {
        poll(ctx);
        st<u32>(ctx, pack + w, 0xFFFFFFFF);
    }
    call(ctx, func_00274298, self, parser, pack);
    s32 rate = ld<s32>(ctx, pack + 12);
    if (rate > 0) SfdHandle::rate_word.set(ctx, h, rate);
    call(ctx, func_00274300, self, parser, desc, 1u);
    s32 word = ld<s32>(ctx, desc + 16);
    if (word != -1) SfdHandle::stream_word.set(ctx, h, word);
    if (SfdHandle::audio_streams.get(ctx, h) == -1) SfdHandle::audio_streams.set(ctx, h, SfdDemuxRecord::audio_count.get(ctx, d));
    if (SfdHandle::video_streams.get(ctx, h) == -1) SfdHandle::video_streams.set(ctx, h, SfdDemuxRecord::video_count.get(ctx, d));
}

// Switches off audio (condition 80) or video (condition 79) when the file has none.
GUEST_FUNCTION_EU(0x002894D0, 0xF8, func_002894D0) {
    u32 h = arg<0>(ctx), d = sfd_startup_demux(ctx, h);
    if (sfd_condition(ctx, h, 6, self) != 0 && sfd_condition(ctx, h, 80, self) != 0 && call(ctx, func_002850C0, self, h, 2u) == 0 &&
        SfdDemuxRecord::audio_count.get(ctx, d) == 0 && call(ctx, func_00297190, self, h, 6u) != 0)
        sfd_set_condition(ctx, h, 6, 0, self);
    if (sfd_condition(ctx, h, 5, self) != 0 && sfd_condition(ctx, h, 79, self) != 0 && call(ctx, func_002850C0, self, h, 1u) == 0 &&
        SfdDemuxRecord::video_count.get(ctx, d) == 0 && call(ctx, func_00297190, self, h, 7u) != 0)
        sfd_set_condition(ctx, h, 5, 0, self);
}

// The header information record, filled during the first play of a file.
GUEST_FUNCTION_EU(0x00289710, 0xB0, func_00289710) {
    u32 h = arg<0>(ctx), d = sfd_startup_demux(ctx, h), timing = h + SfdHandle::time_block;
    u32 info = call(ctx, func_00289CC0, self, h);
    s64 first = SfdDemuxRecord::first_audio_stamp.get(ctx, d);
    if (info == 0 || first == 0x7FFFFFFFFFFFFFFFll) return;
    SfdTimingRecord::first_stamp.set(ctx, timing, first - SfdHeaderInfo::audio_stamp.get(ctx, info));
    if (SfdHeaderInfo::filled.get(ctx, info) != 0) return;
    SfdHeaderInfo::time_base.set(ctx, info, SfdTimingRecord::time_base.get(ctx, timing));
    SfdHeaderInfo::byte_rate.set(ctx, info, SfdHandle::rate_word.get(ctx, h) * 50);
    SfdHeaderInfo::audio_stamp.set(ctx, info, SfdDemuxRecord::audio_stamp.get(ctx, d));
    SfdHeaderInfo::word8.set(ctx, info, SfdHandle::stream_word.get(ctx, h));
    SfdHeaderInfo::video_count.set(ctx, info, SfdDemuxRecord::video_count.get(ctx, d));
    SfdHeaderInfo::audio_count.set(ctx, info, SfdDemuxRecord::audio_count.get(ctx, d));
    SfdHeaderInfo::first_video_channel.set(ctx, info, SfdDemuxRecord::first_video_channel.get(ctx, d));
    SfdHeaderInfo::first_audio_channel.set(ctx, info, SfdDemuxRecord::first_audio_channel.get(ctx, d));
}

// Keeps the first system headers of the file (handle, parser, data, length): one with video and
// one with audio only, at most 176 bytes each.
GUEST_FUNCTION_EU(0x002897C8, 0xB8, func_002897C8) {
    u32 h = arg<0>(ctx), parser = arg<1>(ctx), data = arg<2>(ctx);
    s32 length = arg<3, s32>(ctx);
    u32 info = call(ctx, func_00289CC0, self, h);
    if (info == 0 || SfdHeaderInfo::filled.get(ctx, info) != 0) return;
    Frame f(ctx, 32);
    u32 header = f.at(0);
    for (u32 w = 0; w < 32; w += 4) {
        poll(ctx);
        st<u32>(ctx, header + w, 0);
    }
    call(ctx, func_002743B0, self, parser, header);
    s32 n = length < (s32)SfdHeaderInfo::header_bytes ? length : (s32)SfdHeaderInfo::header_bytes;
    if (n < 0) n = 0;
    if (ld<s32>(ctx, header + 12) > 0) {
        sfd_bytes_copy(ctx, info + SfdHeaderInfo::video_header, data, (u32)n);
        SfdHeaderInfo::video_length.set(ctx, info, n);
    } else if (ld<s32>(ctx, header + 8) > 0) {
        sfd_bytes_copy(ctx, info + SfdHeaderInfo::audio_header, data, (u32)n);
        SfdHeaderInfo::audio_length.set(ctx, info, n);
    }
}

GUEST_FUNCTION_EU(0x00289CC0, 0x50, func_00289CC0) {
    u32 h = arg<0>(ctx), holder = SfdHandle::header_block_owner.get(ctx, h);
    if (holder == 0 || (s32)call(ctx, func_00289D10, self, h) > 0) return ret(ctx, 0);
    ret(ctx, holder + SfdHeaderInfo::in_holder);
}

GUEST_FUNCTION_EU(0x00289D10, 0x10, func_00289D10) { ret(ctx, (u32)SfdDemuxRecord::end_codes.get(ctx, sfd_startup_demux(ctx, arg<0>(ctx)))); }

// Restart from the header information: the kept headers go to the parser again, and the
// channels and time words come back.
GUEST_FUNCTION_EU(0x00289B70, 0xA8, func_00289B70) {
    u32 h = arg<0>(ctx), d = sfd_startup_demux(ctx, h);
    u32 info = call(ctx, func_00289CC0, self, h);
    if (info == 0 || SfdHeaderInfo::filled.get(ctx, info) == 0) return;
    call(ctx, func_00287010, self, h);
    call(ctx, func_00289C18, self);
    if (call(ctx, func_00289C20, self, h, d, info) != 0) return;
    SfdDemuxRecord::first_video_channel.set(ctx, d, SfdHeaderInfo::first_video_channel.get(ctx, info));
    SfdTimingRecord::time_base.set(ctx, h + SfdHandle::time_block, SfdHeaderInfo::time_base.get(ctx, info));
    SfdDemuxRecord::first_audio_channel.set(ctx, d, SfdHeaderInfo::first_audio_channel.get(ctx, info));
    SfdDemuxRecord::audio_stamp.set(ctx, d, SfdHeaderInfo::audio_stamp.get(ctx, info));
}

// Feeds the kept headers to the parser (handle, demux record, header information) -> 0 or the
// report of 0xFF000D0D.
GUEST_FUNCTION_EU(0x00289C20, 0xA0, func_00289C20) {
    u32 h = arg<0>(ctx), d = arg<1>(ctx), info = arg<2>(ctx);
    u32 parser = SfdDemuxRecord::parser.get(ctx, d);
    Frame f(ctx, 16);
    u32 r = call(ctx, func_00272540, self, parser, info + SfdHeaderInfo::video_header, (u32)SfdHeaderInfo::video_length.get(ctx, info), f.at(0), f.at(4));
    if (r == 0)
        r = call(ctx, func_00272540, self, parser, info + SfdHeaderInfo::audio_header, (u32)SfdHeaderInfo::audio_length.get(ctx, info), f.at(0), f.at(4));
    if (r != 0) return ret(ctx, sfd_error_report(ctx, h, 0xFF000D0D, self));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00289C18, 0x8, func_00289C18) {}

}  // namespace guest
