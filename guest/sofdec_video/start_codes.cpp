// MPEG start codes: the video and the system classifiers, which turn the four bytes 00 00 01 xx
// into a kind bit, and the scanners that find the first or last start code of a kind in a mask.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

u32 start_code_video_kind(GuestContext* ctx, u32 p) {
    u32 w = (u32)ld<u8>(ctx, p) << 24 | (u32)ld<u8>(ctx, p + 1) << 16 | (u32)ld<u8>(ctx, p + 2) << 8 | ld<u8>(ctx, p + 3);
    if ((w >> 8) != 1) return 0;
    u32 x = w & 0xFF;
    if (x == 0x00) return KIND_PICTURE;
    if (x == 0x01) return KIND_FIRST_SLICE;
    if (x <= 0xAF) return KIND_SLICE;
    switch (x) {
    case 0xB2: return KIND_USER_DATA;
    case 0xB3: return KIND_SEQUENCE;
    case 0xB5: return KIND_EXTENSION;
    case 0xB7: return KIND_SEQUENCE_END;
    case 0xB8: return KIND_GOP;
    default: return 0;
    }
}

GUEST_FUNCTION2(0x00274A68, 148, 0x002779B8, 148, func_00274A68) { ret(ctx, start_code_video_kind(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x00274150, 112, 0x002770A0, 112, func_00274150) {
    u32 p = arg<0>(ctx);
    if (ld<u8>(ctx, p) != 0 || ld<u8>(ctx, p + 1) != 0 || ld<u8>(ctx, p + 2) != 1) {
        ret(ctx, 0);
        return;
    }
    u32 x = ld<u8>(ctx, p + 3);
    u32 kind = x == 0xBA ? 0x10000u : x == 0xBB ? 0x20000u : x >= 0xBC ? 0x40000u : x == 0xB9 ? 0x80000u : 0u;
    ret(ctx, kind);
}

// The forward state machine: the state counts the bytes of 00 00 01 seen; the byte after a
// rejected start code never begins a new prefix.
u32 start_code_scan_forward(GuestContext* ctx, u32 start, u32 length, u32 mask) {
    u32 end = start + length;
    u32 state = 0;
    for (u32 p = start; p < end; ++p) {
        poll(ctx);
        u32 b = ld<u8>(ctx, p);
        switch (state) {
        case 0: state = b == 0 ? 1 : 0; break;
        case 1: state = b == 0 ? 2 : 0; break;
        case 2: state = b == 1 ? 3 : b == 0 ? 2 : 0; break;
        default:
            if (start_code_video_kind(ctx, p - 3) & mask) return p - 3;
            state = 0;
            break;
        }
    }
    return 0;
}

GUEST_FUNCTION2(0x00274C00, 264, 0x00277B50, 264, func_00274C00) {
    ret(ctx, start_code_scan_forward(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)));
}

// The backward state machine over xx 01 00 00 read from the right.
u32 start_code_scan_backward(GuestContext* ctx, u32 end, u32 length, u32 mask) {
    u32 low = end - length;
    if (low >= end) return 0;
    u32 state = 0;
    for (u32 p = end; p-- > low;) {
        poll(ctx);
        u32 b = ld<u8>(ctx, p);
        switch (state) {
        case 0: state = 1; break;
        case 1: state = b == 1 ? 2 : 1; break;
        case 2: state = b == 0 ? 3 : b == 1 ? 2 : 1; break;
        default:
            if (b == 0) {
                if (start_code_video_kind(ctx, p) & mask) return p;
                state = 0;
            } else {
                state = b == 1 ? 2 : 1;
            }
            break;
        }
    }
    return 0;
}

GUEST_FUNCTION2(0x00274B00, 256, 0x00277A50, 256, func_00274B00) {
    ret(ctx, start_code_scan_backward(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)));
}

// The forward scan copying every byte it examines.
GUEST_FUNCTION2(0x00274D08, 272, 0x00277C58, 272, func_00274D08) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx), length = arg<2>(ctx), mask = arg<3>(ctx);
    u32 end = s + length;
    if (s >= end) {
        ret(ctx, s);
        return;
    }
    u32 state = 0;
    for (u32 p = s; p < end; ++p) {
        poll(ctx);
        u32 b = ld<u8>(ctx, p);
        st<u8>(ctx, d++, (u8)b);
        switch (state) {
        case 0: state = b == 0 ? 1 : 0; break;
        case 1: state = b == 0 ? 2 : 0; break;
        case 2: state = b == 1 ? 3 : b == 0 ? 2 : 0; break;
        default:
            if (start_code_video_kind(ctx, p - 3) & mask) {
                ret(ctx, p + 1);
                return;
            }
            state = 0;
            break;
        }
    }
    ret(ctx, end);
}

// The first 00 00 01 xx with a given fourth byte.
u32 start_code_find_exact(GuestContext* ctx, u32 start, s32 length, u32 code) {
    if (length <= 3) return 0;
    for (s32 i = 0; i + 4 <= length; ++i) {
        poll(ctx);
        u32 p = start + (u32)i;
        if (ld<u8>(ctx, p) == 0 && ld<u8>(ctx, p + 1) == 0 && ld<u8>(ctx, p + 2) == 1 && ld<u8>(ctx, p + 3) == (code & 0xFF))
            return p;
    }
    return 0;
}

GUEST_FUNCTION2(0x00274220, 104, 0x00277170, 104, func_00274220) {
    ret(ctx, start_code_find_exact(ctx, arg<0>(ctx), arg<1, s32>(ctx), arg<2>(ctx)));
}

// An MPEG-1 pack: the pack start code followed by the bits 00 (0010 ...).
GUEST_FUNCTION2(0x002741C0, 92, 0x00277110, 92, func_002741C0) {
    u32 start = arg<0>(ctx);
    s32 length = arg<1, s32>(ctx);
    u32 p = start_code_find_exact(ctx, start, length, 0xBA);
    if (p == 0) {
        ret(ctx, 0);
        return;
    }
    s32 remaining = length - (s32)(p + 4 - start);
    ret(ctx, remaining > 0 && (ld<u8>(ctx, p + 4) & 0xC0) == 0 ? 1u : 0u);
}

}  // namespace guest
