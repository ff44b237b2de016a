// A decoding unit's input, a Sj buffer holding an MPEG video elementary stream: the stream
// version, peeking at and stepping over start codes, skipping extensions, delivering user data
// (with the tags of sequence user data), and headers read from plain memory.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_00275EF0, 0x00275EF0, 0x00278E40);
GUEST_DECLARE2(func_00277310, 0x00277310, 0x0027A260);
GUEST_DECLARE2(func_002774D8, 0x002774D8, 0x0027A428);
GUEST_DECLARE2(func_00277688, 0x00277688, 0x0027A5D8);
GUEST_DECLARE2(func_002778B0, 0x002778B0, 0x0027A800);
GUEST_DECLARE2(func_00278210, 0x00278210, 0x0027B160);

constexpr SfdDatum k_unit_tag_first{0x004AEFB0, "Sofdec video: the first user-data tag"};
constexpr SfdDatum k_unit_tag_second{0x004AEFB8, "Sofdec video: the second user-data tag"};

// Chunk steps of the unit's readers: take all of line 1, give back, release to line 0.
static void unit_input_take(GuestContext* ctx, u32 sj, u32 chunk, u32 ra) {
    sfd_sj(ctx, sj, SjInterface::get, ra, 1u, 0x7FFFFFFFu, chunk);
}
static void unit_input_split(GuestContext* ctx, u32 sj, u32 chunk, u32 n, u32 first, u32 rest, u32 ra) {
    call(ctx, func_002683C8, ra, chunk, n, first, rest);
    sfd_sj(ctx, sj, SjInterface::put, ra, 0u, first);
    sfd_sj(ctx, sj, SjInterface::unget, ra, 1u, rest);
}

GUEST_FUNCTION2(0x002760E0, 108, 0x00279030, 108, func_002760E0) {
    u32 sj = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    unit_input_take(ctx, sj, chunk, self);
    sfd_sj(ctx, sj, SjInterface::unget, self, 1u, chunk);
    if (SjChunk::count.get(ctx, chunk) < 4) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00274A68, self, SjChunk::address.get(ctx, chunk)));
}

// Headers from memory: a temporary memory Sj buffer over the range.
GUEST_FUNCTION2(0x00276150, 160, 0x002790A0, 160, func_00276150) {
    u32 unit = arg<0>(ctx), range = arg<1>(ctx), consumed = arg<2>(ctx);
    u32 count = ld<u32>(ctx, range + 4);
    u32 sj = call(ctx, func_00266110, self, ld<u32>(ctx, range), count);
    if (sj == 0) return ret(ctx, (u32)-1);
    u32 r = call(ctx, func_00275EF0, self, unit, sj);
    st<u32>(ctx, consumed, count - sfd_sj(ctx, sj, SjInterface::bytes, self, 1u));
    sfd_sj(ctx, sj, SjInterface::destroy, self);
    ret(ctx, r);
}

// MPEG-2 when the start code after the first sequence header is an extension.
GUEST_FUNCTION2(0x002761F0, 164, 0x00279140, 164, func_002761F0) {
    u32 unit = arg<0>(ctx), chunk = arg<1>(ctx);
    if (u32 v = MpegUnit::version.get(ctx, unit)) return ret(ctx, v);
    u32 a = SjChunk::address.get(ctx, chunk);
    s32 n = SjChunk::count.get(ctx, chunk);
    u32 p = call(ctx, func_00274C00, self, a, n, (u32)KIND_SEQUENCE);
    if (p == 0) return ret(ctx, 0);
    u32 p2 = call(ctx, func_00274C00, self, p + 4, (u32)(n - (s32)(p + 4 - a)), 0xFFFFFFFFu);
    if (p2 == 0) return ret(ctx, 0);
    u32 k = call(ctx, func_00274A68, self, p2);
    if (k == KIND_EXTENSION) MpegUnit::version.set(ctx, unit, 2);
    else if (k != 0) MpegUnit::version.set(ctx, unit, 1);
    ret(ctx, MpegUnit::version.get(ctx, unit));
}

// Drops everything before the next start code of any kind; its kind, or 0 when the data hold
// none (the last 3 bytes stay, they may begin one).
GUEST_FUNCTION2(0x00277688, 344, 0x0027A5D8, 344, func_00277688) {
    u32 sj = arg<0>(ctx);
    Frame f(ctx, 0x20);
    u32 chunk = f.at(0), first = f.at(8), rest = f.at(16);
    for (;;) {
        poll(ctx);
        unit_input_take(ctx, sj, chunk, self);
        u32 a = SjChunk::address.get(ctx, chunk);
        s32 n = SjChunk::count.get(ctx, chunk);
        if (n < 4) {
            sfd_sj(ctx, sj, SjInterface::unget, self, 1u, chunk);
            return ret(ctx, 0);
        }
        u32 p = call(ctx, func_00274C00, self, a, n, 0xFFFFFFFFu);
        if (p != 0) {
            u32 k = call(ctx, func_00274A68, self, p);
            unit_input_split(ctx, sj, chunk, p - a, first, rest, self);
            return ret(ctx, k);
        }
        unit_input_split(ctx, sj, chunk, (u32)(n - 3), first, rest, self);
    }
}

// Moves up to n bytes of a line to the other line.
GUEST_FUNCTION2(0x002778B0, 88, 0x0027A800, 88, func_002778B0) {
    u32 sj = arg<0>(ctx), line = arg<1>(ctx), n = arg<2>(ctx);
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    sfd_sj(ctx, sj, SjInterface::get, self, line, n, chunk);
    sfd_sj(ctx, sj, SjInterface::put, self, line == 1 ? 0u : 1u, chunk);
    ret(ctx, (u32)SjChunk::count.get(ctx, chunk));
}

// Skips to the next start code of a kind in the mask: 0, or -2 / -3 by parameter 1 when the data
// run out.
GUEST_FUNCTION2(0x002777E0, 204, 0x0027A730, 204, func_002777E0) {
    u32 unit = arg<0>(ctx), mask = arg<1>(ctx), sj = arg<2>(ctx);
    u32 param1 = MpegUnit::param1.get(ctx, unit);
    if (MpegUnit::skip_request.get(ctx, unit) != 0) {
        MpegUnit::skip_request.set(ctx, unit, 0);
        MpegUnit::skip_count.set(ctx, unit, MpegUnit::skip_count.get(ctx, unit) + 1);
        MpegUnit::counter_a.set(ctx, unit, MpegUnit::counter_a.get(ctx, unit) + 1);
        if (param1 == 0) return ret(ctx, (u32)-2);
        MpegUnit::counter_b.set(ctx, unit, MpegUnit::counter_b.get(ctx, unit) + 1);
    }
    u32 out_of_data = param1 != 0 ? (u32)-3 : (u32)-2;
    for (;;) {
        poll(ctx);
        u32 k = call(ctx, func_00277688, self, sj);
        if (k == 0) return ret(ctx, out_of_data);
        if (k & mask) return ret(ctx, 0);
        if (call(ctx, func_002778B0, self, sj, 1u, 4u) < 4) return ret(ctx, out_of_data);
    }
}

// Skips an extension header: its start code, then everything up to the next start code.
GUEST_FUNCTION2(0x00277160, 188, 0x0027A0B0, 188, func_00277160) {
    u32 unit = arg<0>(ctx), sj = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 chunk = unit + MpegUnit::chunk;
    unit_input_take(ctx, sj, chunk, self);
    unit_input_split(ctx, sj, chunk, 4u, f.at(0), f.at(8), self);
    call(ctx, func_00277688, self, sj);
    ret(ctx, 0);
}

// User data: delivered, then dropped from the input.
GUEST_FUNCTION2(0x00277220, 240, 0x0027A170, 240, func_00277220) {
    u32 unit = arg<0>(ctx), sj = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 chunk = unit + MpegUnit::chunk;
    unit_input_take(ctx, sj, chunk, self);
    u32 r = call(ctx, func_00277310, self, unit, SjChunk::address.get(ctx, chunk), (u32)SjChunk::count.get(ctx, chunk));
    unit_input_split(ctx, sj, chunk, 4u, f.at(0), f.at(8), self);
    call(ctx, func_00277688, self, sj);
    ret(ctx, r);
}

void sfd_deliver(GuestContext* ctx, u32 sj, u32 data, u32 bytes, u32 ra) {
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    sfd_sj(ctx, sj, SjInterface::get, ra, 0u, bytes, chunk);
    u32 got = (u32)SjChunk::count.get(ctx, chunk);
    call(ctx, memcpy, ra, SjChunk::address.get(ctx, chunk), data, got);
    sfd_sj(ctx, sj, SjInterface::put, ra, 1u, chunk);
    if (got >= bytes) return;
    sfd_sj(ctx, sj, SjInterface::get, ra, 0u, bytes - got, chunk);
    call(ctx, memcpy, ra, SjChunk::address.get(ctx, chunk), data + got, (u32)SjChunk::count.get(ctx, chunk));
    sfd_sj(ctx, sj, SjInterface::put, ra, 1u, chunk);
}

// Delivers the user data at a to the output of the header kind it follows and, after a picture
// header, to the picture user-data buffer.
GUEST_FUNCTION2(0x00277310, 456, 0x0027A260, 456, func_00277310) {
    u32 unit = arg<0>(ctx), a = arg<1>(ctx);
    s32 count = arg<2, s32>(ctx);
    s32 length = 4;
    while (length < count - 3) {
        poll(ctx);
        if (call(ctx, func_00274A68, self, a + (u32)length) != 0) break;
        ++length;
    }
    u32 r = length == count - 3 ? (u32)-1 : 0u;
    u32 k = MpegUnit::last_header.get(ctx, unit);
    if (k == 1) call(ctx, func_002774D8, self, unit, a, length);
    if (k > 3) {
        // The kind is 1 to 3 once a header was read; the outputs are four.
        static u32 told;
        if (!told++) log_line("sofdec", "MPEG unit: user data after header kind %u is not delivered", k);
        return ret(ctx, r);
    }
    u32 output = unit + MpegUnit::user_outputs + 12 * k;
    if (u32 sj = ld<u32>(ctx, output)) {
        sfd_deliver(ctx, sj, a, (u32)length, self);
        if (u32 callback = ld<u32>(ctx, output + 4)) call_ptr(ctx, callback, self, ld<u32>(ctx, output + 8), k);
    }
    u32 buffer = MpegUnit::user_buffer.get(ctx, unit);
    if (k == 3 && buffer != 0) {
        u32 n = (u32)length < MpegUnit::user_capacity.get(ctx, unit) ? (u32)length : MpegUnit::user_capacity.get(ctx, unit);
        MpegUnit::user_stored.set(ctx, unit, n);
        call(ctx, memcpy, self, buffer, a, n);
    }
    ret(ctx, r);
}

// The two tags of sequence user data and the numbers after them.
GUEST_FUNCTION2(0x002774D8, 260, 0x0027A428, 260, func_002774D8) {
    u32 unit = arg<0>(ctx), a = arg<1>(ctx);
    s32 length = arg<2, s32>(ctx);
    for (s32 i = 0; i < length - 4; ++i) {
        poll(ctx);
        u32 p = a + 4 + (u32)i;
        if (call(ctx, strncmp, self, p, sfd_data(ctx, k_unit_tag_first), 7u) == 0)
            MpegUnit::tag_value.set(ctx, unit, call(ctx, atoi, self, p + 16) != 0 ? 3 : 0);
        if (call(ctx, strncmp, self, p, sfd_data(ctx, k_unit_tag_second), 7u) == 0) {
            MpegUnit::tag_number_a.set(ctx, unit, call(ctx, atoi, self, p + 16));
            MpegUnit::tag_number_b.set(ctx, unit, call(ctx, atoi, self, p + 24));
            MpegUnit::tag_number_c.set(ctx, unit, call(ctx, atoi, self, p + 32));
        }
        if (call(ctx, func_00274A68, self, p) != 0) break;
    }
    ret(ctx, 0);
}

// Whether a range holds a stream this layer decodes.
GUEST_FUNCTION2(0x00277928, 152, 0x0027A878, 152, func_00277928) {
    u32 a = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    u32 p = call(ctx, func_00274C00, self, a, n, (u32)KIND_SEQUENCE);
    if (p == 0) return ret(ctx, 0);
    if (call(ctx, func_00278210, self) != 0) return ret(ctx, 1);
    s32 rest = n - (s32)(p + 4 - a);
    if (rest <= 0) return ret(ctx, 0);
    u32 p2 = call(ctx, func_00274C00, self, p + 4, rest, 0xFFFFFFFFu);
    if (p2 == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00274A68, self, p2) != KIND_EXTENSION ? 1u : 0u);
}

// Steps a memory range {address, count} and a running total to the next start code.
GUEST_FUNCTION2(0x002775E0, 164, 0x0027A530, 164, func_002775E0) {
    u32 pa = arg<0>(ctx), pn = arg<1>(ctx), pt = arg<2>(ctx);
    u32 a = ld<u32>(ctx, pa), n = ld<u32>(ctx, pn);
    u32 p = call(ctx, func_00274C00, self, a, n, 0xFFFFFFFFu);
    u32 d = p != 0 ? p - a : n;
    u32 kind = p != 0 ? call(ctx, func_00274A68, self, p) : 0u;
    st<u32>(ctx, pn, n - d);
    st<u32>(ctx, pa, a + d);
    st<u32>(ctx, pt, ld<u32>(ctx, pt) + d);
    ret(ctx, kind);
}

GUEST_FUNCTION2(0x00277908, 8, 0x0027A858, 8, func_00277908) { ret(ctx, 0); }
GUEST_FUNCTION2(0x00277910, 8, 0x0027A860, 8, func_00277910) { ret(ctx, 0); }

}  // namespace guest
