// The frame part: the nine-slice layout of a frame picture's nine cells over nine sprite
// elements, and the part methods that keep those elements in step with the part.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);   // element depth
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);   // draw_entry_ready
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);   // screen width
GUEST_DECLARE_EU(func_00229B20);   // nine-slice layout

namespace {
constexpr u32 fp_cases = 0x004A9180;
constexpr u32 fp_element_size = 384, fp_pieces = 9;

u32 fp_element(GuestContext* ctx, u32 p, u32 i) { return WidgetPart::cells.get(ctx, p) + fp_element_size * i; }
}  // namespace

namespace {
// The layout loop from element `first`, whose case is `first_case` (the table's word for the
// later elements; -1: the table's for the first too).
void fp_layout(GuestContext* ctx, u32 p, u32 picture, u32 first, s32 first_case, u32 self) {
    f32 w1 = (f32)ld<u16>(ctx, picture + 38);
    f32 w2 = fadd(w1, w1), w3 = fadd(w2, w1), w4 = fadd(w2, w2), w5 = fadd(w2, w3), w6 = fadd(w3, w3),
        w7 = fadd(w3, w4), w8 = fadd(w4, w4), w9 = fadd(w4, w5);
    f32 frame_w;
    if (WidgetPart::centred.get(ctx, p) != 0) {
        call(ctx, func_002BF9A0, self);
        frame_w = fadd(w1, fadd(w1, ret_f_of(ctx)));
    } else {
        frame_w = WidgetPart::width.get(ctx, p);
    }
    f32 frame_h = WidgetPart::height.get(ctx, p);
    f32 m = fsub(frame_w, w2);
    if (!(m > 0.0f)) m = 0.0f;
    f32 n = fsub(frame_h, w2);
    if (n <= 0.0f) n = 0.0f;
    WidgetPart::cell_w.set(ctx, p, w1);
    WidgetPart::cell_h.set(ctx, p, w1);
    // Each case: X, Y, cell width, cell height, texture left, texture end.
    const f32 cases[fp_pieces][6] = {
        {0.0f, 0.0f, w1, w1, 0.0f, w1},                    {fadd(w1, m), 0.0f, w1, w1, w2, w3},
        {0.0f, fadd(w1, n), w1, w1, w6, w7},               {fadd(w1, m), fadd(w1, n), w1, w1, w8, w9},
        {w1, 0.0f, m, w1, w1, w2},                         {w1, fadd(w1, n), m, w1, w7, w8},
        {0.0f, w1, w1, n, w3, w4},                         {fadd(w1, m), w1, w1, n, w5, w6},
        {w1, w1, m, n, w4, w5},
    };
    for (u32 i = first; i < fp_pieces; ++i) {
        poll(ctx);
        u32 e = fp_element(ctx, p, i);
        u32 target = i == first && first_case >= 0 ? self + 0x1D0 + 0x20 * (u32)first_case : ld<u32>(ctx, fp_cases + 4 * i);
        u32 k = (target - (self + 0x1D0)) / 0x20;
        if (target < self + 0x1D0 || (target - (self + 0x1D0)) % 0x20 != 0 || k >= fp_pieces)
            fatal(ctx, "nine-slice layout: case table word %08X is none of its cases", target);
        const f32* c = cases[k];
        f32 origin = WidgetPart::centred.get(ctx, p) != 0 ? fneg(w1) : WidgetPart::x.get(ctx, p);
        st_f(ctx, e + 32, fadd(origin, c[0]));
        st_f(ctx, e + 36, fadd(WidgetPart::y.get(ctx, p), c[1]));
        call(ctx, func_0014E7A0, self, e, WidgetPart::z.get(ctx, p));
        st_f(ctx, e + 172, c[4]);
        st_f(ctx, e + 176, 0.0f);
        st_f(ctx, e + 180, fsub(c[5], 1.0f));
        st_f(ctx, e + 184, fsub(w1, 1.0f));
        st_f(ctx, e + 164, c[2]);
        st_f(ctx, e + 168, c[3]);
        vcall(ctx, e, 8, 36, self);
    }
}
}  // namespace

// A case entry goes on with the loop body of a layout under way: the part in $s0 and the element
// number in $s1 (the loop's counter), the cell side and the stretches taken from the part as the
// start takes them (nothing in the loop changes them); the rest of the loop follows the table.
GUEST_FUNCTION_EU(0x00229B20, 0x3D0, func_00229B20) {
    if (entry != 0) {
        u32 p = (u32)reg(ctx, S0), i = (u32)reg(ctx, S1);
        if (i >= fp_pieces) {
            static bool logged = false;
            if (!logged) log_line("guest", "nine-slice layout: element number %u entered at %08X is past the nine; none laid out", i, entry);
            logged = true;
            return;
        }
        return fp_layout(ctx, p, WidgetPart::picture.get(ctx, p), i, (s32)((entry - self - 0x1D0) / 0x20), self);
    }
    u32 p = arg<0>(ctx);
    u32 picture = WidgetPart::picture.get(ctx, p);
    if (picture == 0) return;
    fp_layout(ctx, p, picture, 0, -1, self);
}
GUEST_ENTRY_EU(0x00229CF0, func_00229B20);
GUEST_ENTRY_EU(0x00229D10, func_00229B20);
GUEST_ENTRY_EU(0x00229D30, func_00229B20);
GUEST_ENTRY_EU(0x00229D50, func_00229B20);
GUEST_ENTRY_EU(0x00229D70, func_00229B20);
GUEST_ENTRY_EU(0x00229D90, func_00229B20);
GUEST_ENTRY_EU(0x00229DB0, func_00229B20);
GUEST_ENTRY_EU(0x00229DD0, func_00229B20);
GUEST_ENTRY_EU(0x00229DF0, func_00229B20);

GUEST_FUNCTION_EU(0x00229690, 0x10, func_00229690) { ret_f(ctx, WidgetPart::scale.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x002296A0, 0xA0, func_002296A0) {
    u32 p = arg<0>(ctx);
    f32 a = arg_f<0>(ctx);
    WidgetPart::scale.set(ctx, p, a);
    if (WidgetPart::cells.get(ctx, p) == 0) return;
    for (u16 i = 0; i < fp_pieces; ++i) {
        poll(ctx);
        u32 e = fp_element(ctx, p, i);
        call(ctx, func_00162CD0, self, e + 192, a);
        vcall(ctx, e, 8, 36, self);
    }
}

GUEST_FUNCTION_EU(0x00229740, 0x30, func_00229740) {
    u32 p = arg<0>(ctx), src = arg<1>(ctx);
    WidgetPart::width.set(ctx, p, ld_f(ctx, src));
    WidgetPart::height.set(ctx, p, ld_f(ctx, src + 4));
    call(ctx, func_00229B20, self, p);
}

GUEST_FUNCTION_EU(0x00229770, 0x20, func_00229770) {
    u32 p = arg<0>(ctx);
    st128(ctx, p, ld128(ctx, arg<1>(ctx) & ~15u));
    call(ctx, func_00229B20, self, p);
}

GUEST_FUNCTION_EU(0x00229790, 0xC0, func_00229790) {
    u32 p = arg<0>(ctx), b = arg<1>(ctx);
    if (WidgetPart::cells.get(ctx, p) != 0) {
        for (u16 i = 0; i < fp_pieces; ++i) {
            poll(ctx);
            mw_element_root_call(ctx, fp_element(ctx, p, i), 28, self, b);
        }
    }
    mw_part_flag(ctx, p, b, self);
    if (b != 0) call(ctx, func_00229B20, self, p);
}

GUEST_FUNCTION_EU(0x00229850, 0x120, func_00229850) {
    u32 p = arg<0>(ctx);
    u32 r = mw_part_ready(ctx, p, self);
    if (WidgetPart::cells.get(ctx, p) != 0) {
        for (u16 i = 0; i < fp_pieces; ++i) {
            poll(ctx);
            if ((mw_element_root_call(ctx, fp_element(ctx, p, i), 24, self, 0) & 0xFF) == 0) {
                r = 0;
                break;
            }
        }
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00229970, 0xC0, func_00229970) {
    u32 p = arg<0>(ctx);
    if (WidgetPart::cells.get(ctx, p) != 0) {
        for (u16 i = 0; i < fp_pieces; ++i) {
            poll(ctx);
            u32 e = fp_element(ctx, p, i);
            vcall(ctx, e, 8, 44, self);
        }
    }
    mw_part_draw(ctx, p, self);
}

GUEST_FUNCTION_EU(0x00229A30, 0xF0, func_00229A30) {
    u32 p = arg<0>(ctx), value = arg<1>(ctx);
    if (WidgetPart::cells.get(ctx, p) != 0) {
        for (u16 i = 0; i < fp_pieces; ++i) {
            poll(ctx);
            u32 e = fp_element(ctx, p, i);
            vcall(ctx, e, 8, 112, self, value);
        }
    }
    mw_part_reset(ctx, p, value, self);
    call(ctx, func_00229B20, self, p);
}

}  // namespace guest
