// Stream header analysis: what the first bytes of a movie file hold (a pack stream with the SFD
// header, bare MPEG-1 video, ADX or MPEG audio) with the picture size, rates, buffer size and
// audio format, through a fixed chain of recognisers.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
constexpr u32 sfd_analysis_pack = 0x10000, sfd_analysis_packet = 0x40000, sfd_analysis_sequence = 64;
KV_INLINE u32 sfd_analysis_min(u32 a, u32 b) { return a < b ? a : b; }
}  // namespace

// Analyse (data, length, SfdFormatInfo), inside the SFD lock for the shared work areas.
GUEST_FUNCTION_EU(0x00285F50, 0xA0, func_00285F50) {
    u32 data = arg<0>(ctx), length = arg<1>(ctx), info = arg<2>(ctx);
    sfd_lock(ctx, self);
    call(ctx, func_00285FF0, self, data, length, info);
    bool found = SfdFormatInfo::video.get(ctx, info) != 0 || SfdFormatInfo::audio.get(ctx, info) != 0;
    if (found || SfdFormatInfo::pack_size.get(ctx, info) == -1) SfdFormatInfo::playable.set(ctx, info, 1);
    if (found) SfdFormatInfo::has_stream.set(ctx, info, 1);
    sfd_unlock(ctx, self);
}

// The recogniser chain: the first that answers ends it.
GUEST_FUNCTION_EU(0x00285FF0, 0xB0, func_00285FF0) {
    u32 data = arg<0>(ctx), length = arg<1>(ctx), info = arg<2>(ctx);
    call(ctx, func_002860A0, self, info);
    const GuestFunction chain[] = {func_00286100, func_00286108, func_00286B08, func_00286670, func_00286910};
    u32 r = 0;
    for (GuestFunction recogniser : chain) {
        poll(ctx);
        r = call(ctx, recogniser, self, data, length, info);
        if (r != 0) break;
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002860A0, 0x60, func_002860A0) {
    u32 info = arg<0>(ctx);
    for (u32 w = 0; w < SfdFormatInfo::size_of; w += 4) {
        poll(ctx);
        st<u32>(ctx, info + w, 0);
    }
    SfdFormatInfo::playable.set(ctx, info, 0);
    SfdFormatInfo::has_stream.set(ctx, info, 0);
    SfdFormatInfo::channels.set(ctx, info, 0);
    for (u32 w = 4; w <= 36; w += 4) {
        poll(ctx);
        st<u32>(ctx, info + w, 0);
    }
    SfdFormatInfo::sample_rate.set(ctx, info, 0);
}

GUEST_FUNCTION_EU(0x00286100, 0x8, func_00286100) { ret(ctx, 0); }

// Pack stream (data, length, info) -> 1 when the data is one.
GUEST_FUNCTION_EU(0x00286108, 0xB8, func_00286108) {
    u32 data = arg<0>(ctx), length = arg<1>(ctx), info = arg<2>(ctx);
    Frame f(ctx, 16);
    s32 pack = (s32)call(ctx, func_002861C0, self, data, length, f.at(0));
    if (pack == 0) return ret(ctx, 0);
    SfdFormatInfo::pack_size.set(ctx, info, pack);
    if (pack == -1) return ret(ctx, 1);
    s32 mux = ld<s32>(ctx, f.at(0));
    if (mux > 0) SfdFormatInfo::byte_rate.set(ctx, info, mux * 50);
    SfdFormatInfo::system.set(ctx, info, sfd_system_descriptor);
    call(ctx, func_00286340, self, data, length, info);
    call(ctx, func_00286480, self, data, length, info);
    call(ctx, func_00286B08, self, data, length, info);
    ret(ctx, 1);
}

// Pack size (data, length, out mux rate): the spacing d of the first three pack headers when it is
// fixed and the first lies at a multiple of d; -1 otherwise; 0 for fewer than three.
GUEST_FUNCTION_EU(0x002861C0, 0xE8, func_002861C0) {
    u32 data = arg<0>(ctx), length = arg<1>(ctx), mux = arg<2>(ctx);
    st<u32>(ctx, mux, 0);
    u32 found[3];
    u32 from = data;
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        u32 used = from - data;
        if (used >= length) return ret(ctx, 0);
        found[i] = call(ctx, func_00286588, self, from, length - used, sfd_analysis_pack);
        if (found[i] == 0) return ret(ctx, 0);
        from = found[i] + 1;
    }
    u32 d = found[1] - found[0];
    if (found[2] - found[1] != d || (found[0] - data) % d != 0) return ret(ctx, (u32)-1);
    call(ctx, func_002862A8, self, found[0], length - (found[0] - data), mux);
    ret(ctx, d);
}

// The mux rate of the first pack (pack, length, out mux rate) through a parser of the MPEG layer.
GUEST_FUNCTION_EU(0x002862A8, 0x98, func_002862A8) {
    u32 pack = arg<0>(ctx), length = arg<1>(ctx), mux = arg<2>(ctx);
    u32 parser = call(ctx, func_00274878, self);
    if (parser == 0) return;
    Frame f(ctx, 32);
    u32 parsed = f.at(0), flags = f.at(4), fields = f.at(16);
    call(ctx, func_00272540, self, parser, pack, length, parsed, flags);
    if (ld<u32>(ctx, flags) & sfd_analysis_pack) {
        call(ctx, func_00274298, self, parser, fields);
        st<u32>(ctx, mux, ld<u32>(ctx, fields + 12));
    }
    call(ctx, func_00274A18, self, parser);
}

// The first start code of exactly the wanted class (data, length, class), or 0.
GUEST_FUNCTION_EU(0x00286588, 0x68, func_00286588) {
    u32 data = arg<0>(ctx), wanted = arg<2>(ctx);
    s32 length = arg<1, s32>(ctx);
    for (s32 at = 0; length - at >= 4; ++at) {
        poll(ctx);
        if (call(ctx, func_00274150, self, data + (u32)at) == wanted) return ret(ctx, data + (u32)at);
    }
    ret(ctx, 0);
}

// The SFD header at one of the first four pack positions (data, length, info).
GUEST_FUNCTION_EU(0x00286340, 0xF0, func_00286340) {
    u32 data = arg<0>(ctx), length = arg<1>(ctx), info = arg<2>(ctx);
    u32 pack = (u32)SfdFormatInfo::pack_size.get(ctx, info);
    for (u32 i = 0, at = 0; i < 4 && at < length; ++i, at += pack) {
        poll(ctx);
        if (call(ctx, func_00286DE0, self, data + at, length - at) == 0) continue;
        u32 record = sfd_analysis_header;
        SfdHeaderRecord::parsed.set(ctx, record, 0);
        call(ctx, func_00286430, self, data + at, length - at, record);
        if (SfdHeaderRecord::parsed.get(ctx, record) != 0) {
            if (SfdHeaderRecord::rate.get(ctx, record) > 0) SfdFormatInfo::byte_rate.set(ctx, info, SfdHeaderRecord::rate.get(ctx, record));
            if (SfdHeaderRecord::width.get(ctx, record) > 0) SfdFormatInfo::width.set(ctx, info, SfdHeaderRecord::width.get(ctx, record));
            if (SfdHeaderRecord::height.get(ctx, record) > 0) SfdFormatInfo::height.set(ctx, info, SfdHeaderRecord::height.get(ctx, record));
            if (SfdHeaderRecord::frame_rate.get(ctx, record) > 0) {
                SfdFormatInfo::frame_rate.set(ctx, info, SfdHeaderRecord::frame_rate.get(ctx, record));
                SfdFormatInfo::video.set(ctx, info, sfd_video_descriptor);
            }
        }
        break;
    }
}

// Copies at most 2048 header bytes into a record and parses them (data, length, record).
GUEST_FUNCTION_EU(0x00286430, 0x50, func_00286430) {
    u32 data = arg<0>(ctx), record = arg<2>(ctx);
    u32 n = sfd_analysis_min(arg<1>(ctx), SfdHeaderRecord::max_bytes);
    sfd_bytes_copy(ctx, record + SfdHeaderRecord::bytes, data, n);
    SfdHeaderRecord::byte_count.set(ctx, record, (s32)n);
    call(ctx, func_002870C8, self, record);
}

// Audio in the packets of a pack stream (data, length, info): the first ADX or MPEG audio found.
GUEST_FUNCTION_EU(0x00286480, 0x108, func_00286480) {
    u32 data = arg<0>(ctx), length = arg<1>(ctx), info = arg<2>(ctx), end = data + length;
    u32 from = data;
    while (from < end) {
        poll(ctx);
        u32 packet = call(ctx, func_00286588, self, from, end - from, sfd_analysis_packet);
        if (packet == 0) break;
        u8 id = ld<u8>(ctx, packet + 3);
        if (id >= 0xC0 && id <= 0xDF) {
            u32 payload = call(ctx, func_002865F0, self, packet, end - packet);
            u32 left = payload < end ? end - payload : 0;
            u32 n = sfd_analysis_min((u32)SfdFormatInfo::pack_size.get(ctx, info), left);
            if (call(ctx, func_00286670, self, payload, n, info) != 0) break;
            if (call(ctx, func_00286910, self, payload, n, info) != 0) break;
        }
        from = packet + 1;
    }
}

// The payload of a packet (packet, length) as the MPEG layer parses it.
GUEST_FUNCTION_EU(0x002865F0, 0x80, func_002865F0) {
    u32 packet = arg<0>(ctx), length = arg<1>(ctx);
    u32 parser = call(ctx, func_00274878, self);
    if (parser == 0) return ret(ctx, packet + sfd_analysis_min(6, length));
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), 0);
    call(ctx, func_00272540, self, parser, packet, length, f.at(0), f.at(4));
    u32 header = ld<u32>(ctx, f.at(0));
    call(ctx, func_00274A18, self, parser);
    ret(ctx, packet + header);
}

// Video (data, length, info): the first sequence header with a valid aspect, frame rate code and
// marker gives the picture size, rates and buffer size.
GUEST_FUNCTION_EU(0x00286B08, 0x168, func_00286B08) {
    u32 data = arg<0>(ctx), info = arg<2>(ctx);
    s32 length = arg<1, s32>(ctx);
    if (length <= 0) return ret(ctx, 1);
    u32 end = data + (u32)length, from = data;
    for (;;) {
        poll(ctx);
        u32 p = call(ctx, func_00274C00, self, from, end - from, sfd_analysis_sequence);
        if (p == 0) return ret(ctx, 0);
        u32 b[12];
        for (u32 i = 4; i < 12; ++i) {
            poll(ctx);
            b[i] = ld<u8>(ctx, p + i);
        }
        u32 aspect = b[7] >> 4, rate_code = b[7] & 15, marker = b[10] & 0x20;
        if (aspect != 0 && rate_code >= 1 && rate_code <= 8 && marker != 0) {
            SfdFormatInfo::width.set(ctx, info, (s32)(b[4] << 4 | b[5] >> 4));
            SfdFormatInfo::height.set(ctx, info, (s32)((b[5] & 15) << 8 | b[6]));
            if (SfdFormatInfo::byte_rate.get(ctx, info) == 0)
                SfdFormatInfo::byte_rate.set(ctx, info, (s32)((b[8] << 10 | b[9] << 2 | b[10] >> 6) * 50));
            SfdFormatInfo::video.set(ctx, info, sfd_video_descriptor);
            SfdFormatInfo::frame_rate.set(ctx, info, ld<s32>(ctx, sfd_frame_rates + 4 * rate_code));
            SfdFormatInfo::buffer_size.set(ctx, info, (s32)(((b[10] & 31) << 5 | b[11] >> 3) * 2048));
            return ret(ctx, 1);
        }
        from = p + 1;
        if (from >= end) return ret(ctx, 1);
    }
}

// ADX header at offset 0, 2, 1 or 3 (data, length, info) -> 1 when found.
GUEST_FUNCTION_EU(0x00286670, 0x98, func_00286670) {
    u32 data = arg<0>(ctx), info = arg<2>(ctx);
    s32 length = arg<1, s32>(ctx);
    const u32 offsets[4] = {0, 2, 1, 3};
    for (u32 off : offsets) {
        poll(ctx);
        if (call(ctx, func_00286708, self, data + off, (u32)(length - (s32)off), info) != 0) return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// ADX scan (data, length, info): a header at a multiple of 4 in the first 2048 bytes.
GUEST_FUNCTION_EU(0x00286708, 0xD8, func_00286708) {
    u32 data = arg<0>(ctx), info = arg<2>(ctx);
    s32 length = arg<1, s32>(ctx);
    s32 n = length < 2048 ? length : 2048;
    if (n <= 0) return ret(ctx, 0);
    sfd_bytes_copy(ctx, sfd_adx_scan_area, data, (u32)n);
    Frame f(ctx, 16);
    for (s32 at = 0, left = n; left > 0; at += 4, left -= 4) {
        poll(ctx);
        u32 header = sfd_adx_scan_area + (u32)at;
        if (call(ctx, func_00282198, self, header, (u32)left, f.at(0)) != 0) {
            SfdFormatInfo::audio.set(ctx, info, sfd_adx_text);
            SfdFormatInfo::channels.set(ctx, info, ld<u8>(ctx, header + 7));
            SfdFormatInfo::sample_rate.set(ctx, info, (s32)sfd_be32(ctx, header + 8));
            return ret(ctx, 1);
        }
    }
    ret(ctx, 0);
}

// MPEG audio (data, length, info) -> 1 when a frame header is found.
GUEST_FUNCTION_EU(0x00286910, 0xA8, func_00286910) {
    u32 data = arg<0>(ctx), length = arg<1>(ctx), info = arg<2>(ctx);
    Frame f(ctx, 16);
    u32 fields = f.at(0);
    if (call(ctx, func_002869B8, self, fields, data, length) == 0) return ret(ctx, 0);
    SfdFormatInfo::audio.set(ctx, info, 0);
    SfdFormatInfo::channels.set(ctx, info, ld<u8>(ctx, sfd_channel_counts + 4 * ld<u8>(ctx, fields + 6)));
    SfdFormatInfo::sample_rate.set(ctx, info, ld<s32>(ctx, sfd_sample_rates + 4 * ld<u8>(ctx, fields + 3)));
    sfd_bytes_copy(ctx, sfd_mpeg_audio_fields, fields, 11);
    ret(ctx, 1);
}

// Frame header scan (out 11 fields, data, length) -> its address, or 0.
GUEST_FUNCTION_EU(0x002869B8, 0xD0, func_002869B8) {
    u32 fields = arg<0>(ctx), data = arg<1>(ctx);
    s32 length = arg<2, s32>(ctx);
    for (s32 at = 0; length - at >= 4; ++at) {
        poll(ctx);
        u32 p = data + (u32)at;
        if (ld<u8>(ctx, p) != 0xFF || (ld<u8>(ctx, p + 1) & 0xF8) != 0xF8) continue;
        call(ctx, func_00286A88, self, fields, p);
        if (ld<u8>(ctx, fields) != 0 && ld<u8>(ctx, fields + 2) != 15 && ld<u8>(ctx, fields + 3) != 3) return ret(ctx, p);
    }
    ret(ctx, 0);
}

// Unpacks the three bytes after the sync byte (out 11 fields, frame header).
GUEST_FUNCTION_EU(0x00286A88, 0x80, func_00286A88) {
    u32 out = arg<0>(ctx), p = arg<1>(ctx);
    u32 b1 = ld<u8>(ctx, p + 1), b2 = ld<u8>(ctx, p + 2), b3 = ld<u8>(ctx, p + 3);
    const u32 v[11] = {b1 >> 1 & 3, b1 & 1, b2 >> 4, b2 >> 2 & 3, b2 >> 1 & 1, b2 & 1, b3 >> 6, b3 >> 4 & 3, b3 >> 3 & 1, b3 >> 2 & 1, b3 & 3};
    for (u32 i = 0; i < 11; ++i) {
        poll(ctx);
        st<u8>(ctx, out + i, (u8)v[i]);
    }
}

namespace {
// The bit-rate table's entry for the first frame header of the data, or -1.
s32 sfd_analysis_bit_rate(GuestContext* ctx, u32 data, u32 length, u32 fields, u32 ra) {
    if (call(ctx, func_002869B8, ra, fields, data, length) == 0) return -1;
    return ld<s32>(ctx, sfd_bit_rates + 4 * (ld<u8>(ctx, fields) * 16u + ld<u8>(ctx, fields + 2)));
}
}  // namespace

GUEST_FUNCTION_EU(0x002867E0, 0x78, func_002867E0) {
    Frame f(ctx, 16);
    s32 entry_kbps = sfd_analysis_bit_rate(ctx, arg<0>(ctx), arg<1>(ctx), f.at(0), self);
    ret(ctx, (u32)(entry_kbps == -1 ? -1 : entry_kbps * 1000));
}

GUEST_FUNCTION_EU(0x00286858, 0xB8, func_00286858) {
    Frame f(ctx, 16);
    u32 fields = f.at(0);
    s32 entry_kbps = sfd_analysis_bit_rate(ctx, arg<0>(ctx), arg<1>(ctx), fields, self);
    if (entry_kbps == -1) return ret(ctx, (u32)-1);
    s32 samples = ld<s32>(ctx, sfd_frame_samples + 4 * ld<u8>(ctx, fields));
    s32 rate = ld<s32>(ctx, sfd_sample_rates + 4 * ld<u8>(ctx, fields + 3));
    ret(ctx, (u32)div32(samples * entry_kbps * 1000, rate * 8));
}

}  // namespace guest
