// The SFD header record: the movie's header packet (private stream 2 behind a pack header) is
// recognised, kept and parsed through the upper modules' header reader; the record is shared
// with the next movie of a linked sequence, and gives the header version and one video value.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
// Header reader accessors of the upper modules, by address: (reader, out) and (reader, id, out).
constexpr u32 sfd_header_plain[] = {0x00298D78, 0x00298DC8, 0x00298E18, 0x00298E68};
constexpr u32 sfd_header_counts[] = {0x00298FA0, 0x00298FF0, 0x00299040, 0x00299090, 0x00299148, 0x00299198, 0x002991E8};
constexpr u32 sfd_header_audio[] = {0x002993F0, 0x00299460, 0x002994E0, 0x00299550};
constexpr u32 sfd_header_video_extra[] = {0x002997C8, 0x00299838, 0x002998A8, 0x00299918, 0x00299990, 0x00299A00, 0x00299A88};

KV_INLINE s32 sfd_header_plain_value(GuestContext* ctx, u32 reader, u32 accessor, u32 ra) {
    return (s32)call(ctx, func_00287678, ra, reader, accessor);
}
KV_INLINE s32 sfd_header_keyed_value(GuestContext* ctx, u32 reader, u32 id, u32 accessor, u32 ra) {
    return (s32)call(ctx, func_002876B0, ra, reader, id, accessor);
}
}  // namespace

GUEST_FUNCTION_EU(0x00286CA8, 0x18, func_00286CA8) {
    u32 r = arg<0>(ctx);
    SfdHeaderRecord::byte_count.set(ctx, r, 0);
    SfdHeaderRecord::parsed.set(ctx, r, 0);
    SfdHeaderRecord::major.set(ctx, r, 0);
    SfdHeaderRecord::minor.set(ctx, r, 0);
    SfdHeaderRecord::rate.set(ctx, r, 0);
}
GUEST_FUNCTION_EU(0x00286CC0, 0x10, func_00286CC0) {
    u32 r = arg<0>(ctx);
    SfdHeaderRecord::byte_count.set(ctx, r, 0);
    SfdHeaderRecord::parsed.set(ctx, r, 0);
    SfdHeaderRecord::rate.set(ctx, r, 0);
}

GUEST_FUNCTION_EU(0x00286DB0, 0x30, func_00286DB0) { ret(ctx, sfd_be32(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00286D88, 0x28, func_00286D88) { ret(ctx, sfd_be32(ctx, arg<0>(ctx)) == 0x000001BF ? 1 : 0); }

// Size of the SFD header starting at data (data, length), or 0.
GUEST_FUNCTION_EU(0x00286DE0, 0x58, func_00286DE0) {
    u32 reader = call(ctx, func_002985C8, self, arg<0>(ctx), arg<1>(ctx));
    if (reader == 0) return ret(ctx, 0);
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), 0);
    u32 size = call(ctx, func_002987E0, self, reader, f.at(0)) != 0 ? ld<u32>(ctx, f.at(0)) : 0;
    call(ctx, func_00298690, self, reader);
    ret(ctx, size);
}

// A private-stream packet (handle, kind, payload, length, out word) -> 1 when it held a header.
GUEST_FUNCTION_EU(0x00286CD0, 0xB8, func_00286CD0) {
    u32 h = arg<0>(ctx), kind = arg<1>(ctx), payload = arg<2>(ctx), out = arg<4>(ctx);
    s32 length = arg<3, s32>(ctx);
    st<u32>(ctx, out, 0);
    if (kind != 2) return ret(ctx, 0);
    u32 packet;
    if (sfd_be32(ctx, payload - 6) == 0x000001BF) packet = payload - 6;
    else if (sfd_be32(ctx, payload - 8) == 0x000001BF) packet = payload - 8;
    else return ret(ctx, 0);
    u32 block = packet - 12;  // the pack header in front of the packet
    u32 block_length = (u32)length + (payload - block);
    if (call(ctx, func_00286DE0, self, block, block_length) == 0) return ret(ctx, 0);
    st<u32>(ctx, out, call(ctx, func_00286E38, self, h, block, block_length));
    ret(ctx, 1);
}

// A header block seen (handle, block, length) -> 1 when parsed into the handle now. Every block
// reaches the header callback (conditions 75 and 76).
GUEST_FUNCTION_EU(0x00286E38, 0xC8, func_00286E38) {
    u32 h = arg<0>(ctx), block = arg<1>(ctx);
    s32 length = arg<2, s32>(ctx);
    u32 callback = sfd_condition(ctx, h, 75, self), object = sfd_condition(ctx, h, 76, self);
    if (callback != 0) call_ptr(ctx, callback, self, object, block, (u32)length);
    u32 record = h + SfdHandle::header;
    if (SfdHeaderRecord::parsed.get(ctx, record) != 0) return ret(ctx, 0);
    s32 n = length < (s32)SfdHeaderRecord::max_bytes ? length : (s32)SfdHeaderRecord::max_bytes;
    if (n < 0) n = 0;
    sfd_bytes_copy(ctx, record + SfdHeaderRecord::bytes, block, (u32)n);
    SfdHeaderRecord::byte_count.set(ctx, record, n);
    call(ctx, func_002870C8, self, record);
    call(ctx, func_002876E8, self, h);
    call(ctx, func_00286F00, self, h);
    ret(ctx, 1);
}

// Parses the bytes a record holds.
GUEST_FUNCTION_EU(0x002870C8, 0x68, func_002870C8) {
    u32 record = arg<0>(ctx);
    u32 reader = call(ctx, func_002985C8, self, record + SfdHeaderRecord::bytes, (u32)SfdHeaderRecord::byte_count.get(ctx, record));
    if (reader == 0) return;
    call(ctx, func_00287130, self, reader, record);
    call(ctx, func_00298690, self, reader);
}

// Reads the header into the record (reader, record).
GUEST_FUNCTION_EU(0x00287130, 0x158, func_00287130) {
    u32 reader = arg<0>(ctx), record = arg<1>(ctx);
    Frame f(ctx, 16);
    u32 a = f.at(0), b = f.at(4);
    st<u32>(ctx, a, 0);
    if (call(ctx, func_002987E0, self, reader, a) == 0 || ld<u32>(ctx, a) == 0) return;
    s32 major = 0, minor = 0;
    if (call(ctx, func_00298BD0, self, reader, a, b) != 0) {
        major = ld<s32>(ctx, a);
        minor = ld<s32>(ctx, b);
    }
    SfdHeaderRecord::major.set(ctx, record, major);
    SfdHeaderRecord::minor.set(ctx, record, minor);
    s32 value = call(ctx, func_002990E0, self, reader, a) != 0 ? ld<s32>(ctx, a) : 0;
    if (major * 100 + minor < 110) value = -value;
    SfdHeaderRecord::rate.set(ctx, record, value);
    call(ctx, func_00287288, self, reader, record);
    call(ctx, func_00287318, self, reader, record + 32);
    SfdHeaderRecord::private1.set(ctx, record, (s32)call(ctx, func_002873D0, self, reader, 0xBDu, 0xBDu));
    SfdHeaderRecord::private2.set(ctx, record, (s32)call(ctx, func_002873D0, self, reader, 0xBFu, 0xBFu));
    SfdHeaderRecord::audio_id.set(ctx, record, (s32)call(ctx, func_002873D0, self, reader, 0xC0u, 0xDFu));
    SfdHeaderRecord::video_id.set(ctx, record, (s32)call(ctx, func_002873D0, self, reader, 0xE0u, 0xEFu));
    u32 audio = (u32)SfdHeaderRecord::audio_id.get(ctx, record);
    if (audio != 0) call(ctx, func_00287448, self, reader, audio, record + 76);
    call(ctx, func_002874E0, self, reader, (u32)SfdHeaderRecord::video_id.get(ctx, record), record + 92);
    SfdHeaderRecord::parsed.set(ctx, record, 1);
}

GUEST_FUNCTION_EU(0x00287288, 0x90, func_00287288) {
    u32 reader = arg<0>(ctx), record = arg<1>(ctx);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        s32 v = sfd_header_plain_value(ctx, reader, sfd_header_plain[i], self);
        if (i == 2 && v == -1) v = 2;
        st<s32>(ctx, record + 16 + 4 * i, v);
    }
}

GUEST_FUNCTION_EU(0x00287318, 0xB8, func_00287318) {
    u32 reader = arg<0>(ctx), out = arg<1>(ctx);
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        st<s32>(ctx, out + 4 * i, sfd_header_plain_value(ctx, reader, sfd_header_counts[i], self));
    }
}

// The first stream id of [lowest, highest] the header lists, or 0.
GUEST_FUNCTION_EU(0x002873D0, 0x78, func_002873D0) {
    u32 reader = arg<0>(ctx);
    s32 lowest = arg<1, s32>(ctx), highest = arg<2, s32>(ctx);
    Frame f(ctx, 16);
    for (s32 id = lowest; id <= highest; ++id) {
        poll(ctx);
        st<u32>(ctx, f.at(0), 0);
        if (call(ctx, func_002988D0, self, reader, (u32)id, f.at(0)) != 0 && ld<u32>(ctx, f.at(0)) != 0) return ret(ctx, (u32)id);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00287448, 0x98, func_00287448) {
    u32 reader = arg<0>(ctx), id = arg<1>(ctx), out = arg<2>(ctx);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<s32>(ctx, out + 4 * i, sfd_header_keyed_value(ctx, reader, id, sfd_header_audio[i], self));
    }
}

// Video values (reader, video id, record + 92).
GUEST_FUNCTION_EU(0x002874E0, 0x198, func_002874E0) {
    u32 reader = arg<0>(ctx), id = arg<1>(ctx), out = arg<2>(ctx);
    st<s32>(ctx, out, sfd_header_keyed_value(ctx, reader, id, 0x002995C0, self));
    st<s32>(ctx, out + 4, sfd_header_keyed_value(ctx, reader, id, 0x00299630, self));
    Frame f(ctx, 16);
    u32 w = f.at(0), hgt = f.at(4);
    if (call(ctx, func_002996A8, self, reader, id, w, hgt) != 0) {
        st<s32>(ctx, out + 8, ld<s32>(ctx, w));
        st<s32>(ctx, out + 12, ld<s32>(ctx, hgt));
    } else {
        st<s32>(ctx, out + 8, -1);
        st<s32>(ctx, out + 12, -1);
    }
    st<s32>(ctx, out + 16, sfd_header_keyed_value(ctx, reader, id, 0x00299758, self));
    s32 value = call(ctx, func_00298940, self, reader, id, w) != 0 ? ld<s32>(ctx, w) : 0;
    st<s32>(ctx, out + 20, value);
    if (value == 0) return;
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        st<s32>(ctx, out + 24 + 4 * i, sfd_header_keyed_value(ctx, reader, id, sfd_header_video_extra[i], self));
    }
}

// A plain accessor's value, or -1 when it fails (reader, accessor).
GUEST_FUNCTION_EU(0x00287678, 0x38, func_00287678) {
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), 0);
    u32 ok = call_ptr(ctx, arg<1>(ctx), self, arg<0>(ctx), f.at(0));
    ret(ctx, ok != 0 ? ld<u32>(ctx, f.at(0)) : (u32)-1);
}
// A keyed accessor's value, or -1 when it fails (reader, id, accessor).
GUEST_FUNCTION_EU(0x002876B0, 0x38, func_002876B0) {
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), 0);
    u32 ok = call_ptr(ctx, arg<2>(ctx), self, arg<0>(ctx), arg<1>(ctx), f.at(0));
    ret(ctx, ok != 0 ? ld<u32>(ctx, f.at(0)) : (u32)-1);
}

// The handle mirrors the header's stream counts.
GUEST_FUNCTION_EU(0x002876E8, 0x28, func_002876E8) {
    u32 h = arg<0>(ctx), record = h + SfdHandle::header;
    SfdHandle::audio_streams.set(ctx, h, SfdHeaderRecord::audio_streams.get(ctx, record));
    SfdHandle::video_streams.set(ctx, h, SfdHeaderRecord::video_streams.get(ctx, record));
    SfdHandle::header_word44.set(ctx, h, SfdHeaderRecord::word44.get(ctx, record));
}

// The shared holder's record, while the demultiplexer has passed no ISO end code; else 0.
GUEST_FUNCTION_EU(0x00287078, 0x50, func_00287078) {
    u32 h = arg<0>(ctx), holder = SfdHandle::header_block_owner.get(ctx, h);
    if (holder == 0 || (s32)call(ctx, func_00289D10, self, h) > 0) return ret(ctx, 0);
    ret(ctx, holder + SfdHeaderRecord::in_holder);
}

GUEST_FUNCTION_EU(0x00286F40, 0xD0, func_00286F40) { sfd_bytes_copy(ctx, arg<0>(ctx), arg<1>(ctx), SfdHeaderRecord::size_of); }

GUEST_FUNCTION_EU(0x00286F00, 0x40, func_00286F00) {
    u32 h = arg<0>(ctx), shared = call(ctx, func_00287078, self, h);
    if (shared != 0) call(ctx, func_00286F40, self, shared, h + SfdHandle::header);
}

GUEST_FUNCTION_EU(0x00287010, 0x68, func_00287010) {
    u32 h = arg<0>(ctx), shared = call(ctx, func_00287078, self, h);
    if (shared == 0) return;
    call(ctx, func_00286F40, self, h + SfdHandle::header, shared);
    call(ctx, func_002870C8, self, h + SfdHandle::header);
    call(ctx, func_002876E8, self, h);
}

// Header version: 100 x major + minor, 0 before the header is parsed.
GUEST_FUNCTION_EU(0x00287718, 0x38, func_00287718) {
    u32 record = arg<0>(ctx) + SfdHandle::header;
    if (SfdHeaderRecord::parsed.get(ctx, record) == 0) return ret(ctx, 0);
    ret(ctx, (u32)(SfdHeaderRecord::minor.get(ctx, record) + 100 * SfdHeaderRecord::major.get(ctx, record)));
}

GUEST_FUNCTION_EU(0x00287750, 0x28, func_00287750) {
    u32 record = arg<0>(ctx) + SfdHandle::header;
    if (SfdHeaderRecord::parsed.get(ctx, record) == 0 || SfdHeaderRecord::video_value.get(ctx, record) == 0) return ret(ctx, (u32)-1);
    ret(ctx, (u32)SfdHeaderRecord::video_word116.get(ctx, record));
}

}  // namespace guest
