// The IPU input feed of a handle's video stream: bytes written into the input ring and taken
// back, the watch for picture starts and the sequence end, the close of the input, and the
// decoding of one picture with the MPEG library.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_002904D0, 0x002904D0, 0x00293420);
GUEST_DECLARE2(func_00290820, 0x00290820, 0x00293770);
GUEST_DECLARE2(func_0028FD80, 0x0028FD80, 0x00292CD0);
GUEST_DECLARE2(func_00290470, 0x00290470, 0x002933C0);
GUEST_DECLARE2(func_00290B60, 0x00290B60, 0x00293AB0);
GUEST_DECLARE2(func_00290000, 0x00290000, 0x00292F50);
GUEST_DECLARE2(func_00290100, 0x00290100, 0x00293050);
GUEST_DECLARE2(func_0028FE00, 0x0028FE00, 0x00292D50);
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);
GUEST_DECLARE2(func_00275B18, 0x00275B18, 0x00278A68);
GUEST_DECLARE2(func_00275B20, 0x00275B20, 0x00278A70);

GUEST_FUNCTION2(0x00290A90, 112, 0x002939E0, 112, func_00290A90) {
    u32 handle = arg<0>(ctx), src = arg<1>(ctx), n = arg<2>(ctx);
    if (call(ctx, func_002904D0, self, handle) == 0) return ret(ctx, n);
    ret(ctx, call(ctx, func_00290820, self, sfd_decoder(ctx, handle) + SfdVideoDecoder::ring, src, n));
}

GUEST_FUNCTION2(0x00290B00, 92, 0x00293A50, 92, func_00290B00) {
    u32 handle = arg<0>(ctx), n = arg<1>(ctx);
    if (call(ctx, func_002904D0, self, handle) != 0) call(ctx, func_0028FD80, self, sfd_decoder(ctx, handle) + SfdVideoDecoder::ring, n);
    ret(ctx, n);
}

GUEST_FUNCTION2(0x00290B60, 88, 0x00293AB0, 88, func_00290B60) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), record = sfd_decoder(ctx, handle);
    if (input_terminated.get(ctx, record) == 1) return;
    const u32 in1 = arg<1>(ctx);
    call(ctx, func_00290470, self, record + ring);
    termination.set(ctx, record, in1);
    input_terminated.set(ctx, record, 1);
}

// Counts the picture starts of a chunk of the stream and closes the input at its sequence end;
// codes split across chunks are found through the three bytes carried from the last chunk.
GUEST_FUNCTION2(0x00290E40, 532, 0x00293D90, 532, func_00290E40) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), buf = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    s32 n = arg<2, s32>(ctx);
    complete_pictures.set(ctx, record, complete_pictures.get(ctx, record) + previous_starts.get(ctx, record));
    previous_starts.set(ctx, record, current_starts.get(ctx, record));
    current_starts.set(ctx, record, 0);
    u8 window[6];
    for (u32 i = 0; i < 3; ++i) window[i] = ld<u8>(ctx, record + carried + i);  // no poll: three bytes
    for (u32 i = 0; i < 3; ++i) window[3 + i] = ld<u8>(ctx, buf + i);          // no poll: three bytes
    bool end_seen = false;
    u32 limit = n < 4 ? (u32)n : 3u;
    for (u32 i = 0; i < limit; ++i) {
        poll(ctx);
        if (window[i] != 0 || window[i + 1] != 0 || window[i + 2] != 1) continue;
        if (window[i + 3] == 0x00) {
            current_starts.set(ctx, record, current_starts.get(ctx, record) + 1);
            break;
        }
        if (window[i + 3] == 0xB7) {
            end_seen = true;
            break;
        }
    }
    for (u32 i = 0; i < 3; ++i) {  // no poll: three bytes
        u8 b = n >= 3 ? ld<u8>(ctx, buf + (u32)n - 3 + i) : window[(u32)n + i];
        st<u8>(ctx, record + carried + i, b);
    }
    if (n >= 4) {
        u32 position = buf;
        s32 remaining = n;
        for (;;) {
            poll(ctx);
            u32 p = call(ctx, func_00274C00, self, position, remaining, (u32)(KIND_PICTURE | KIND_SEQUENCE_END));
            if (p == 0) break;
            if (call(ctx, func_00274A68, self, p) & KIND_PICTURE) current_starts.set(ctx, record, current_starts.get(ctx, record) + 1);
            else end_seen = true;
            remaining -= (s32)(p + 4 - position);
            position = p + 4;
            if (remaining < 4) break;
        }
    }
    if (end_seen && call(ctx, func_00285B38, self, handle) == 0 && call(ctx, func_00285BA0, self, handle) == 0)
        call(ctx, func_00290B60, self, handle, 1u);
}

// One picture: the MPEG layer's step, then the library decodes into the buffer at word +32 of
// the picture record with the ring running.
GUEST_FUNCTION2(0x00290CE8, 328, 0x00293C38, 328, func_00290CE8) {
    using namespace SfdVideoDecoder;
    u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), handle = arg<3>(ctx);
    u32 record = sfd_decoder(ctx, handle);
    if (call(ctx, func_002904D0, self, handle) == 0) return ret(ctx, call(ctx, func_00275B18, self, a0, a1, a2));
    u32 r = call(ctx, func_00275B20, self, a0, a1, a2);
    call(ctx, func_00290100, self, record + ring);
    call(ctx, func_0028FE00, self, record + ring);
    decoding.set(ctx, record, 1);
    u32 buffer = ld<u32>(ctx, a2 + 32);
    u32 macroblocks = (u32)((max_width.get(ctx, record) / 16) * (max_height.get(ctx, record) / 16));
    if (SfdHandle::output_layout.get(ctx, handle) == 2) call(ctx, func_0010D730, self, record + library_context, buffer, macroblocks);
    else call(ctx, func_0010D778, self, record + library_context, buffer, macroblocks);
    decoding.set(ctx, record, 0);
    call(ctx, func_00290000, self, record + ring);
    call(ctx, func_00291058, self, handle);
    ret(ctx, end_code_sent.get(ctx, record) != 0 ? (u32)-3 : r);
}

}  // namespace guest
