// The default parse step of a system-stream parser handle: the pack headers and system headers
// at the start of a byte range and at most one packet header after them, read into the handle's
// blocks, with the handle's call-backs for system headers and packets.
//
// No parser reads past the range it was given: a header the range cuts off consumes nothing and
// is reported as no start code, so that the caller offers it again with more data.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_00272708, 0x00272708, 0x00275658);
GUEST_DECLARE2(func_00272810, 0x00272810, 0x00275760);
GUEST_DECLARE2(func_00272C78, 0x00272C78, 0x00275BC8);
GUEST_DECLARE2(func_002734E8, 0x002734E8, 0x00276438);
GUEST_DECLARE2(func_00274150, 0x00274150, 0x002770A0);

constexpr u32 k_system_entries_max = 48;  // room in the system header's description

GUEST_FUNCTION2(0x002723E8, 8, 0x00275338, 8, func_002723E8) {}
GUEST_FUNCTION2(0x002723F0, 8, 0x00275340, 8, func_002723F0) {}

GUEST_FUNCTION2(0x002725E8, 284, 0x00275538, 284, func_002725E8) {
    using namespace SystemStreamParser;
    u32 e = arg<0>(ctx), d = arg<1>(ctx), consumed = arg<3>(ctx), kinds = arg<4>(ctx);
    s32 n = arg<2, s32>(ctx);
    Frame f(ctx, 0x10);
    u32 c = f.at(0), k = f.at(4);
    while (n >= 4) {
        poll(ctx);
        u32 more = call(ctx, func_00272708, self, e, d, n, c, k);
        u32 used = ld<u32>(ctx, c);
        st<u32>(ctx, consumed, ld<u32>(ctx, consumed) + used);
        st<u32>(ctx, kinds, ld<u32>(ctx, kinds) | ld<u32>(ctx, k));
        d += used;
        n -= (s32)used;
        if (more == 0) break;
    }
    if (ld<u32>(ctx, kinds) & 0x20000) {
        u32 block = audio_bound.get(ctx, e) != 0 ? 0 : video_bound.get(ctx, e) != 0 ? 1 : 2;
        for (u32 i = 0; i < 32; i += 4) st<u32>(ctx, e + stream_blocks + 32 * block + i, ld<u32>(ctx, e + system_block + i));  // no poll: one block
    }
    ret(ctx, 0);
}

// One item at p: $a2 is the bytes from p to the range's end, which the parsers keep within.
GUEST_FUNCTION2(0x00272708, 260, 0x00275658, 260, func_00272708) {
    using namespace SystemStreamParser;
    u32 e = arg<0>(ctx), p = arg<1>(ctx), n = arg<2>(ctx), consumed = arg<3>(ctx), kind_out = arg<4>(ctx);
    st<u32>(ctx, consumed, 0);
    u32 kind = call(ctx, func_00274150, self, p);
    st<u32>(ctx, kind_out, kind);
    u32 more = 0;
    if (kind == 0x10000) {
        call(ctx, func_00272810, self, e, p, consumed, n);
        more = 1;
    } else if (kind == 0x20000) {
        call(ctx, func_00272C78, self, e, p, consumed, n);
        more = 1;
    } else if (kind == 0x40000) {
        call(ctx, func_002734E8, self, e, p, consumed, mode.get(ctx, e), n);
    } else {
        return ret(ctx, 0);
    }
    if (ld<u32>(ctx, consumed) == 0) {
        st<u32>(ctx, kind_out, 0);  // cut off by the range's end
        return ret(ctx, 0);
    }
    if (kind == 0x40000) {
        if (u32 callback = ld<u32>(ctx, e + slot3)) call_ptr(ctx, callback, self, ld<u32>(ctx, e + slot3 + 4), stream_id.get(ctx, e) & 0xFF);
    }
    ret(ctx, more);
}

// The reader of a header whose fields begin at `from`, kept within the range [p, p + n); n of 0
// leaves it unbounded.
static SfdBits system_parse_step_bits(GuestContext* ctx, u32 p, u32 from, u32 n) {
    SfdBits bits{ctx, from};
    bits.limit = n != 0 ? p + n : 0;
    return bits;
}

static u64 system_parse_step_time(SfdBits& bits) {
    u64 a = bits.get(3);
    bits.skip(1);
    u64 b = bits.get(15);
    bits.skip(1);
    u64 c = bits.get(15);
    bits.skip(1);
    return a << 30 | b << 15 | c;
}

GUEST_FUNCTION2(0x00272810, 1124, 0x00275760, 1124, func_00272810) {
    using namespace SystemStreamParser;
    u32 e = arg<0>(ctx), p = arg<1>(ctx), consumed = arg<2>(ctx);
    SfdBits bits = system_parse_step_bits(ctx, p, p + 4, arg<3>(ctx));
    u32 t = bits.get(2);
    bits.skip(2);
    u64 scr = system_parse_step_time(bits);
    bits.skip(1);
    u32 mux = bits.get(22);
    if (bits.overrun) return;
    mux_rate.set(ctx, e, mux);
    mpeg1_pack.set(ctx, e, t == 0 ? 1 : 0);
    system_clock_reference.set(ctx, e, scr);
    st<u32>(ctx, consumed, 12);
}

GUEST_FUNCTION2(0x00272C78, 2156, 0x00275BC8, 2156, func_00272C78) {
    using namespace SystemStreamParser;
    u32 e = arg<0>(ctx), p = arg<1>(ctx), consumed = arg<2>(ctx), range = arg<3>(ctx);
    SfdBits bits = system_parse_step_bits(ctx, p, p + 4, range);
    Frame f(ctx, 0xE0);
    u32 description = f.at(0x10);
    u32 length = bits.get(16);
    bits.skip(1);
    u32 rate = bits.get(22);
    bits.skip(1);
    u32 audio = bits.get(6), fixed = bits.get(1), csps = bits.get(1), audio_lock = bits.get(1), video_lock = bits.get(1);
    bits.skip(1);
    u32 video = bits.get(5);
    u32 reserved = bits.get(8);
    u32 entries = 0;
    // The entries run while the next bit is 1; a range that ends after an entry ends them.
    while (bits.look(1) == 1) {
        poll(ctx);
        u32 id = bits.get(8);
        bits.skip(2);
        u32 scale = bits.get(1), bound = bits.get(13);
        if (entries < k_system_entries_max) {
            u32 slot = description + 16 + 4 * entries;
            st<u8>(ctx, slot, (u8)id);
            st<u8>(ctx, slot + 1, (u8)scale);
            st<u16>(ctx, slot + 2, (u16)bound);
            ++entries;
        }
    }
    if (bits.overrun) return;
    header_length.set(ctx, e, length);
    rate_bound.set(ctx, e, rate);
    audio_bound.set(ctx, e, audio);
    fixed_flag.set(ctx, e, fixed);
    csps_flag.set(ctx, e, csps);
    system_audio_lock_flag.set(ctx, e, audio_lock);
    system_video_lock_flag.set(ctx, e, video_lock);
    video_bound.set(ctx, e, video);
    u32 used = bits.end() - p;
    // One stray byte before a packet start code belongs to the header.
    if ((range == 0 || used + 5 <= range) && call(ctx, func_00274150, self, p + used) == 0 &&
        call(ctx, func_00274150, self, p + used + 1) == 0x40000)
        ++used;
    st<u32>(ctx, consumed, used);
    if (u32 callback = ld<u32>(ctx, e + slot1)) {
        st<u32>(ctx, description, rate);
        st<u8>(ctx, description + 4, (u8)audio);
        st<u8>(ctx, description + 5, (u8)fixed);
        st<u8>(ctx, description + 6, (u8)csps);
        st<u8>(ctx, description + 7, (u8)audio_lock);
        st<u8>(ctx, description + 8, (u8)video_lock);
        st<u8>(ctx, description + 9, (u8)video);
        st<u8>(ctx, description + 10, (u8)(reserved >> 7));
        st<u8>(ctx, description + 11, (u8)(reserved & 0x7F));
        st<u32>(ctx, description + 12, entries);
        call_ptr(ctx, callback, self, ld<u32>(ctx, e + slot1 + 4), description);
    }
}

GUEST_FUNCTION2(0x002734E8, 3176, 0x00276438, 3176, func_002734E8) {
    using namespace SystemStreamParser;
    u32 e = arg<0>(ctx), p = arg<1>(ctx), consumed = arg<2>(ctx), m = arg<3>(ctx);
    SfdBits bits = system_parse_step_bits(ctx, p, p + 3, arg<4>(ctx));
    u32 id = bits.get(8);
    u32 type = 4, number = 0;
    if (id >= 0xC0 && id <= 0xDF) type = 0, number = id - 0xC0;
    else if (id >= 0xE0 && id <= 0xEF) type = 1, number = id - 0xE0;
    else if (id == 0xBD) type = 2, number = 1;
    else if (id == 0xBF) type = 2, number = 2;
    else if (id == 0xBE) type = 3, number = 0;
    u32 f = m == 2 ? 6 : 8;
    u32 length = bits.get(m == 2 ? 16 : 32);
    if (bits.overrun) return;
    stream_id.set(ctx, e, id);
    stream_type.set(ctx, e, type);
    stream_number.set(ctx, e, number);
    packet_length.set(ctx, e, length);
    if (id == 0xBE || id == 0xBF) {
        st<u32>(ctx, consumed, f);
        payload.set(ctx, e, length);
        return;
    }
    while (bits.peek(8) == 0xFF) {
        poll(ctx);
        bits.skip(8);
    }
    if (bits.peek(2) == 1) {
        bits.skip(2);
        u32 scale = bits.get(1), size = bits.get(13);
        if (!bits.overrun) std_buffer_size.set(ctx, e, size * (scale ? 1024 : 128));
    }
    s64 presentation = -1, decoding = -1;
    u32 flags = bits.peek(4);
    if (flags == 2) {
        bits.skip(4);
        presentation = (s64)system_parse_step_time(bits);
    } else if (flags == 3) {
        bits.skip(4);
        presentation = (s64)system_parse_step_time(bits);
        bits.skip(4);
        decoding = (s64)system_parse_step_time(bits);
    } else {
        bits.skip(8);
    }
    if (bits.overrun) return;
    pts.set(ctx, e, presentation);
    dts.set(ctx, e, decoding);
    u32 used = bits.end() - p;
    st<u32>(ctx, consumed, used);
    payload.set(ctx, e, length + f - used);
}

}  // namespace guest
