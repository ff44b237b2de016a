// A decoding unit's scan of its input: every header up to the first slice through the unit's
// header readers (or, for MPEG-2, through its video decoder), and the skips to the next header.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_002781E8, 0x002781E8, 0x0027B138);
GUEST_DECLARE2(func_00275928, 0x00275928, 0x00278878);
GUEST_DECLARE2(func_00275B18, 0x00275B18, 0x00278A68);
GUEST_DECLARE2(func_002761F0, 0x002761F0, 0x00279140);
GUEST_DECLARE2(func_002782C8, 0x002782C8, 0x0027B218);
GUEST_DECLARE2(func_002777E0, 0x002777E0, 0x0027A730);
GUEST_DECLARE2(func_002760E0, 0x002760E0, 0x00279030);
GUEST_DECLARE2(func_00276298, 0x00276298, 0x002791E8);
GUEST_DECLARE2(func_00276950, 0x00276950, 0x002798A0);
GUEST_DECLARE2(func_00276BC0, 0x00276BC0, 0x00279B10);
GUEST_DECLARE2(func_00277160, 0x00277160, 0x0027A0B0);
GUEST_DECLARE2(func_00277220, 0x00277220, 0x0027A170);
GUEST_DECLARE2(func_00277688, 0x00277688, 0x0027A5D8);
GUEST_DECLARE2(func_002778B0, 0x002778B0, 0x0027A800);
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);

GUEST_FUNCTION2(0x00275EF0, 496, 0x00278E40, 496, func_00275EF0) {
    u32 unit = arg<0>(ctx), sj = arg<1>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF03020C, self)) return;
    // Clearing the count first keeps user data stored by an earlier scan from being taken for this
    // one's.
    MpegUnit::user_stored.set(ctx, unit, 0);
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    sfd_sj(ctx, sj, SjInterface::get, self, 1u, 0x7FFFFFFFu, chunk);
    sfd_sj(ctx, sj, SjInterface::unget, self, 1u, chunk);
    // Version 0, not yet known, goes through the loop below just as MPEG-1 does.
    if (call(ctx, func_002761F0, self, unit, chunk) == 2) return ret(ctx, call(ctx, func_002782C8, self, unit, sj));
    for (;;) {
        poll(ctx);
        u32 r = call(ctx, func_002777E0, self, unit, 0xFFFFFFFFu, sj);
        if (r != 0) return ret(ctx, call(ctx, func_00275928, self, unit, r));
        u32 kind = call(ctx, func_002760E0, self, sj);
        // The kind was only peeked at, so the start code that ends the scan stays in the input for
        // the next reader.
        if (kind == 0 || (kind & 3) != 0) return ret(ctx, 0);
        u32 read = 0;
        switch (kind) {
        case KIND_SEQUENCE: read = call(ctx, func_00276298, self, unit, sj, 0u); break;
        case KIND_GOP: read = call(ctx, func_00276950, self, unit, sj, 0u); break;
        case KIND_PICTURE: read = call(ctx, func_00276BC0, self, unit, sj, 0u); break;
        // The results of this reader and the next are dropped, so user data that are cut off do
        // not end the scan here.
        case KIND_EXTENSION: call(ctx, func_00277160, self, unit, sj, 0u); break;
        case KIND_USER_DATA: call(ctx, func_00277220, self, unit, sj, 0u); break;
        default:
            // A sequence end has no reader: its four bytes are dropped so that the scan goes on.
            call(ctx, func_002778B0, self, sj, 1u, 4u);
            break;
        }
        // A header the buffered data cut off is read again once more data have come.
        if (read != 0) {
            u32 out_of_data = MpegUnit::param1.get(ctx, unit) != 0 ? (u32)-3 : (u32)-2;
            return ret(ctx, call(ctx, func_00275928, self, unit, out_of_data));
        }
    }
}

GUEST_FUNCTION2(0x00275B20, 184, 0x00278A70, 184, func_00275B20) {
    u32 unit = arg<0>(ctx), sj = arg<1>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF03020A, self)) return;
    u32 result = 0xFF030305;
    for (;;) {
        poll(ctx);
        u32 kind = call(ctx, func_00277688, self, sj);
        if (kind == 0) break;
        if (kind & KIND_HEADERS) {
            result = 0;
            break;
        }
        // The start code's four bytes have to go, or the next search would find the same one again
        // and the loop would not end.
        if (call(ctx, func_002778B0, self, sj, 1u, 4u) < 4) break;
    }
    ret(ctx, call(ctx, func_00275928, self, unit, result));
}

GUEST_FUNCTION2(0x00275A60, 172, 0x002789B0, 172, func_00275A60) {
    u32 unit = arg<0>(ctx), chunk = arg<1>(ctx), offset = arg<2>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF03020A, self)) return;
    u32 a = SjChunk::address.get(ctx, chunk), n = (u32)SjChunk::count.get(ctx, chunk);
    u32 p = call(ctx, func_00274C00, self, a, n, (u32)KIND_HEADERS);
    // With no header in the chunk the offset is its whole length; a header 12 bytes in gives 12.
    st<u32>(ctx, offset, p != 0 ? p - a : n);
    ret(ctx, call(ctx, func_00275928, self, unit, p != 0 ? 0u : 0xFF030305u));
}

GUEST_FUNCTION2(0x002759B0, 176, 0x00278900, 176, func_002759B0) {
    u32 chunk = arg<1>(ctx), out = arg<2>(ctx);
    u32 n = (u32)SjChunk::count.get(ctx, chunk);
    u32 sj = call(ctx, func_00266110, self, SjChunk::address.get(ctx, chunk), n);
    if (sj == 0) return ret(ctx, (u32)-1);
    u32 r = call(ctx, func_00275B18, self);
    st<u32>(ctx, out, n - sfd_sj(ctx, sj, SjInterface::bytes, self, 1u));
    sfd_sj(ctx, sj, SjInterface::destroy, self);
    ret(ctx, r);
}

}  // namespace guest
