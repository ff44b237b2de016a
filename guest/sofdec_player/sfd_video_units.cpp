// Video unit extraction: the video decoder module cuts units that begin at a start code out of
// its input stream's data (one or two pieces of a ring), remembers the last unit boundary so that
// it is not searched again, and feeds the units to the picture decoder.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
constexpr u32 sfd_units_start_mask = 0xCE, sfd_units_boundary_mask = 0xCC;
constexpr u32 sfd_units_picture = 4, sfd_units_gop = 8, sfd_units_sequence = 64, sfd_units_end = 128;

struct SfdUnitsSpan {
    u32 first, second;
    s32 first_size, second_size;
};
SfdUnitsSpan sfd_units_span(GuestContext* ctx, u32 region) {
    return {SfdRegionDesc::first.get(ctx, region), SfdRegionDesc::second.get(ctx, region), SfdRegionDesc::first_size.get(ctx, region),
            SfdRegionDesc::second_size.get(ctx, region)};
}
// Offset of x in the data, or -1 outside both pieces.
s32 sfd_units_offset(const SfdUnitsSpan& s, u32 x) {
    if (x >= s.first && x - s.first < (u32)s.first_size) return (s32)(x - s.first);
    if (s.second_size > 0 && x >= s.second && x - s.second < (u32)s.second_size) return s.first_size + (s32)(x - s.second);
    return -1;
}
// The class of the start code at x, its four bytes read across the seam where needed (window:
// four bytes of scratch guest memory); -1 when they are not all there yet.
s32 sfd_units_class_at(GuestContext* ctx, const SfdUnitsSpan& s, u32 x, u32 window, u32 ra) {
    s32 off = sfd_units_offset(s, x);
    if (off < 0 || off + 4 > s.first_size + (s.second_size > 0 ? s.second_size : 0)) return -1;
    if (off + 4 <= s.first_size || off >= s.first_size) return (s32)call(ctx, func_00274A68, ra, x);
    for (s32 i = 0; i < 4; ++i) {
        poll(ctx);
        s32 at = off + i;
        st<u8>(ctx, window + (u32)i, ld<u8>(ctx, at < s.first_size ? s.first + (u32)at : s.second + (u32)(at - s.first_size)));
    }
    return (s32)call(ctx, func_00274A68, ra, window);
}
}  // namespace

// The first start code whose class meets the mask (region, mask, out class), across the seam.
GUEST_FUNCTION_EU(0x0028AF98, 0x158, func_0028AF98) {
    u32 region = arg<0>(ctx), mask = arg<1>(ctx), out = arg<2>(ctx);
    st<u32>(ctx, out, 0);
    SfdUnitsSpan s = sfd_units_span(ctx, region);
    u32 p = call(ctx, func_00274C00, self, s.first, (u32)s.first_size, mask);
    if (p != 0) {
        st<u32>(ctx, out, call(ctx, func_00274A68, self, p));
        return ret(ctx, p);
    }
    if (s.second_size <= 0) return ret(ctx, 0);
    s32 a = s.first_size < 3 ? s.first_size : 3, b = s.second_size < 3 ? s.second_size : 3;
    Frame f(ctx, 16);
    u32 window = f.at(0);
    for (s32 i = 0; i < a; ++i) {
        poll(ctx);
        st<u8>(ctx, window + (u32)i, ld<u8>(ctx, s.first + (u32)(s.first_size - a + i)));
    }
    for (s32 i = 0; i < b; ++i) {
        poll(ctx);
        st<u8>(ctx, window + (u32)(a + i), ld<u8>(ctx, s.second + (u32)i));
    }
    for (s32 j = 0; j < a + b - 3; ++j) {
        poll(ctx);
        u32 cls = call(ctx, func_00274A68, self, window + (u32)j);
        if (cls & mask) {
            st<u32>(ctx, out, cls);
            return ret(ctx, s.first + (u32)(s.first_size - a + j));
        }
    }
    p = call(ctx, func_00274C00, self, s.second, (u32)s.second_size, mask);
    if (p != 0) st<u32>(ctx, out, call(ctx, func_00274A68, self, p));
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x0028AEA8, 0x68, func_0028AEA8) {
    s32 off = sfd_units_offset(sfd_units_span(ctx, arg<0>(ctx)), arg<1>(ctx));
    ret(ctx, off < 0 ? 0 : (u32)off);
}

// Next unit (handle, out length, out class, out skip flag) -> 0 or an error code.
GUEST_FUNCTION_EU(0x0028AAA8, 0x240, func_0028AAA8) {
    u32 h = arg<0>(ctx), out_n = arg<1>(ctx), out_c = arg<2>(ctx), out_s = arg<3>(ctx);
    st<u32>(ctx, out_n, 0);
    st<u32>(ctx, out_c, 0);
    st<u32>(ctx, out_s, 0);
    u32 index = (u32)sfd_video_input(ctx, h);
    Frame f(ctx, 64);
    u32 region = f.at(0), cls_out = f.at(32), u_out = f.at(36), end_out = f.at(40), window = f.at(48);
    u32 r = call(ctx, func_00284B88, self, h, index, region);
    if (r != 0) return ret(ctx, r);
    SfdUnitsSpan s = sfd_units_span(ctx, region);
    if (s.first_size <= 0) return ret(ctx, 0);
    u32 start = call(ctx, func_0028AF98, self, region, sfd_units_start_mask, cls_out);
    u32 k = ld<u32>(ctx, cls_out);
    if (start != s.first) {
        s32 n;
        if (start != 0) n = (s32)call(ctx, func_0028AEA8, self, region, start);
        else n = s.first_size + s.second_size - 3 > 0 ? s.first_size + s.second_size - 3 : 0;
        st<s32>(ctx, out_n, n);
        st<u32>(ctx, out_s, n > 0 ? 1 : 0);
        return ret(ctx, 0);
    }
    st<u32>(ctx, out_n, 4);
    st<u32>(ctx, out_c, k);
    if (k == sfd_units_end) return ret(ctx, 0);
    call(ctx, func_00284FA8, self, h, index, u_out, end_out);
    u32 u = ld<u32>(ctx, u_out);
    if (call(ctx, func_0028ACE8, self, region, k, u) == 1) {
        u = 0;
        u32 data_end = s.second_size != 0 ? s.second + (u32)s.second_size : s.first + (u32)s.first_size;
        if (data_end != ld<u32>(ctx, end_out)) {
            u = call(ctx, func_0028B0F0, self, region, sfd_units_boundary_mask, cls_out);
            call(ctx, func_00285018, self, h, index, u, data_end);
        }
    }
    if (u != 0) {
        s32 q = sfd_units_class_at(ctx, s, u, window, self);
        bool end_here = true;
        if (q == (s32)sfd_units_gop && (k & sfd_units_sequence)) {
            u32 g = call(ctx, func_0028AF98, self, region, sfd_units_gop, cls_out);
            end_here = g != 0 && g != u;
        } else if (q == (s32)sfd_units_picture && (k & (sfd_units_sequence | sfd_units_gop))) {
            u32 p = call(ctx, func_0028AF98, self, region, sfd_units_picture, cls_out);
            end_here = p != 0 && p != u;
        }
        if (end_here) {
            st<u32>(ctx, out_n, call(ctx, func_0028AEA8, self, region, u));
            return ret(ctx, 0);
        }
    }
    ret(ctx, call(ctx, func_0028AF10, self, h));
}

// Remembered boundary test (region, class of the head unit, boundary) -> 1 to find it again.
GUEST_FUNCTION_EU(0x0028ACE8, 0x1C0, func_0028ACE8) {
    u32 region = arg<0>(ctx), k = arg<1>(ctx), u = arg<2>(ctx);
    SfdUnitsSpan s = sfd_units_span(ctx, region);
    if (u == 0) return ret(ctx, 1);
    s32 off = sfd_units_offset(s, u);
    if (off >= 0 && off <= 3) return ret(ctx, 1);  // the head itself, or inside its start code
    Frame f(ctx, 16);
    s32 q = sfd_units_class_at(ctx, s, u, f.at(0), self);
    if (q < 0) return ret(ctx, 1);
    u32 r = 1;
    if (q == (s32)sfd_units_gop) {
        r = 0;
        if (k & sfd_units_sequence) {
            u32 g = call(ctx, func_0028AF98, self, region, sfd_units_gop, f.at(8));
            r = g == 0 || g == u ? 1 : 0;
        }
    } else if (q == (s32)sfd_units_picture) {
        r = 0;
        if (k & (sfd_units_sequence | sfd_units_gop)) {
            u32 p = call(ctx, func_0028AF98, self, region, sfd_units_picture, f.at(8));
            r = p == 0 || p == u ? 1 : 0;
        }
    } else if (q == (s32)sfd_units_sequence || q == (s32)sfd_units_end) {
        r = 0;
    }
    ret(ctx, r);
}

// Room check (handle) -> 0, or 0xFF000F1C when no further read unit fits the video input.
GUEST_FUNCTION_EU(0x0028AF10, 0x88, func_0028AF10) {
    u32 h = arg<0>(ctx), index = (u32)sfd_video_input(ctx, h);
    s32 room = SfdStreamRecord::ring_size.get(ctx, sfd_stream(h, index)) - (s32)call(ctx, func_00285898, self, h, index);
    if (room < SfdHandle::picture_end_word.get(ctx, h)) return ret(ctx, sfd_error_report(ctx, h, 0xFF000F1C, self));
    ret(ctx, 0);
}

// Decode loop (handle) -> 0 or an error code: units go to the picture decode set-up until it
// has had enough.
GUEST_FUNCTION_EU(0x0028AA28, 0x80, func_0028AA28) {
    u32 h = arg<0>(ctx);
    Frame f(ctx, 16);
    u32 n = f.at(0), c = f.at(4), s = f.at(8), more = f.at(12);
    u32 r;
    for (;;) {
        poll(ctx);
        r = call(ctx, func_0028AAA8, self, h, n, c, s);
        if (r != 0) break;
        st<u32>(ctx, more, 0);
        r = call(ctx, func_0028B258, self, h, ld<u32>(ctx, n), ld<u32>(ctx, c), ld<u32>(ctx, s), more);
        if (r != 0 || ld<u32>(ctx, more) == 0) break;
    }
    call(ctx, func_0028E3A8, self, h);
    ret(ctx, r);
}

}  // namespace guest
