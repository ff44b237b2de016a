// The mash phase's button prompt: sprite elements cut from one texture, laid out around the
// mashing side's half of the screen, whose images flip to show the buttons being hit.
#include "guest/clash_event/clash_event.h"

namespace guest {

namespace {
// Builds an array of sprite elements for an event, keeps it at e + 212 with its count at e + 1780,
// and later swaps the images of its first elements. In func_001B9A20, styles 1 and 2 get ten
// elements laid out case by case through func_001B95A0, while other styles get pairs of images at
// fixed spots. func_001B92D0 then flips those pairs from a counter at e + 432. An array of 0 means
// there is no prompt, and no element is touched.
constexpr u32 prompt_layout_table = 0x004A8310, prompt_element_size = 384;
constexpr u32 prompt_ctor = 0x0014E400, prompt_dtor = 0x0014E280;
constexpr f32 prompt_depth = 16776960.0f;

// The element's cell and size; its right and bottom edges follow.
void prompt_cell(GuestContext* ctx, u32 el, f32 u, f32 v, f32 w, f32 h) {
    st_f(ctx, el + 172, u);
    st_f(ctx, el + 176, v);
    st_f(ctx, el + 164, w);
    st_f(ctx, el + 168, h);
}
// Must run after prompt_cell, whose values it adds up: a cell at 1, 105 of 104 by 95 ends at 105,
// 200.
void prompt_edges(GuestContext* ctx, u32 el) {
    st_f(ctx, el + 180, fadd(ld_f(ctx, el + 172), ld_f(ctx, el + 164)));
    st_f(ctx, el + 184, fadd(ld_f(ctx, el + 176), ld_f(ctx, el + 168)));
}
void prompt_place(GuestContext* ctx, u32 el, f32 x, f32 y, f32 z, u32 self) {
    Frame f(ctx, 0x10);
    u32 p = f.at(0);
    st_f(ctx, p, x);
    st_f(ctx, p + 4, y);
    st_f(ctx, p + 8, z);
    st_f(ctx, p + 12, 1.0f);
    call(ctx, func_0014E770, self, el, p);
}
void prompt_finish(GuestContext* ctx, u32 el, u32 self) {
    prompt_edges(ctx, el);
    call(ctx, func_0014E7A0, self, el, prompt_depth);
    call(ctx, func_0014E900, self, el);
    vcall(ctx, el, 8, 36, self);
}
// The element array, or 0 when it cannot be had (the prompt is then left out).
u32 prompt_array(GuestContext* ctx, u32 count, u32 self) {
    // Takes 16 bytes beyond the elements, so ten need 10 * 384 + 16 = 3856. The address to use is
    // the one func_00102580 returns, not the block.
    u32 block = call(ctx, func_00100530, self, count * prompt_element_size + 16);
    if (block == 0) {
        log_line("guest", "clash prompt: no memory for %u elements; the prompt is left out", count);
        return 0;
    }
    return call(ctx, func_00102580, self, block, prompt_ctor, prompt_dtor, prompt_element_size, count);
}
}  // namespace

namespace {
// The layout case at `offset`, for the element and its side.
void prompt_layout_case(GuestContext* ctx, u32 el, u32 side, u32 offset, u32 self) {
    // xs is the centre of the mashing side's half, 128 or 384, and xo that of the other half. The
    // cases turn these into left and top edges, hence the widths taken off.
    f32 xs = side == 0 ? 128.0f : 384.0f, xo = side == 0 ? 384.0f : 128.0f, y = 288.0f;
    struct Case {
        u32 offset;
        f32 u, v, w;
        u32 kind;  // where it goes, below
    };
    const Case cases[] = {{0x70, 0, 0, 128, 0},     {0xDC, 128, 0, 128, 1},   {0x14C, 0, 204, 256, 2},
                          {0x1BC, 0, 204, 256, 3},  {0x22C, 0, 51, 128, 4},   {0x280, 0, 102, 128, 5},
                          {0x2E8, 0, 153, 128, 6},  {0x334, 128, 51, 128, 7}, {0x38C, 128, 102, 128, 8},
                          {0x3F8, 128, 153, 128, 9}};
    const Case* c = nullptr;
    for (const Case& k : cases)  // no poll: ten cases
        if (k.offset == offset) c = &k;
    if (c == nullptr) fatal(ctx, "clash prompt: layout table word %08X is none of its cases", offset + self);
    f32 w = c->w, h = 51.0f;
    prompt_cell(ctx, el, c->u, c->v, w, h);
    f32 half = fdiv(w, 2.0f), px = 0, py = 0;
    // Kinds 4, 5 and 6 stand left of, below and right of xs, and 7, 8 and 9 do the same about xo;
    // 0 to 3 go above. For side 0, kind 4 lands at 0, 288 and kind 5 at 64, 339.
    switch (c->kind) {
        case 0: px = fsub(128.0f, half), py = fsub(y, fmul(2.0f, h)); break;
        case 1: px = fsub(384.0f, half), py = fsub(y, fmul(2.0f, h)); break;
        case 2: px = fsub(xs, half), py = fsub(y, h); break;
        case 3: px = fsub(xo, half), py = fsub(y, h); break;
        case 4: px = fsub(xs, w), py = y; break;
        case 5: px = fsub(xs, half), py = fadd(y, h); break;
        case 6: px = xs, py = y; break;
        case 7: px = fsub(xo, w), py = y; break;
        case 8: px = fsub(xo, half), py = fadd(y, h); break;
        default: px = xo, py = y; break;
    }
    prompt_place(ctx, el, px, py, 0.0f, self);
}
}  // namespace

// A layout case entered through the table runs that case and the edges and update after it, for
// the element and the side still in $a2 and $a3: the dispatch before it makes no call.
GUEST_FUNCTION_EU(0x001B95A0, 0x480, func_001B95A0) {
    u32 index = arg<1>(ctx), el = arg<2>(ctx), side = arg<3>(ctx);
    // A table word is an address inside this function, and its distance from the start names the
    // case: 0x001B9610 - 0x001B95A0 = 0x70 is the first. Entering at such an address gives the
    // same distance.
    if (entry != 0) {
        prompt_layout_case(ctx, el, side, entry - self, self);
    } else {
        st_f(ctx, el + 164, 128.0f);
        st_f(ctx, el + 168, 51.0f);
        // An index of 10 or more has no case and keeps the 128 by 51 size set above; its edges are
        // still worked out.
        if (index < 10) prompt_layout_case(ctx, el, side, ld<u32>(ctx, prompt_layout_table + 4 * index) - self, self);
    }
    prompt_edges(ctx, el);
    vcall(ctx, el, 8, 36, self);
}
// Each entry address is the function's start plus one offset from the cases table, in the same
// order, so the two lists must change together.
GUEST_ENTRY_EU(0x001B9610, func_001B95A0);
GUEST_ENTRY_EU(0x001B967C, func_001B95A0);
GUEST_ENTRY_EU(0x001B96EC, func_001B95A0);
GUEST_ENTRY_EU(0x001B975C, func_001B95A0);
GUEST_ENTRY_EU(0x001B97CC, func_001B95A0);
GUEST_ENTRY_EU(0x001B9820, func_001B95A0);
GUEST_ENTRY_EU(0x001B9888, func_001B95A0);
GUEST_ENTRY_EU(0x001B98D4, func_001B95A0);
GUEST_ENTRY_EU(0x001B992C, func_001B95A0);
GUEST_ENTRY_EU(0x001B9998, func_001B95A0);

GUEST_FUNCTION_EU(0x001B9A20, 0x3D0, func_001B9A20) {
    u32 e = arg<0>(ctx);
    s32 style = ld<s32>(ctx, arg<1>(ctx));
    if (style == 1 || style == 2) {
        u32 side = style == 1 ? 0 : 1;
        u32 arr = prompt_array(ctx, 10, self);
        st<u32>(ctx, e + 212, arr);
        // Stays 0 without an array, so that count and pointer agree.
        st<u32>(ctx, e + 1780, arr != 0 ? 10 : 0);
        for (u32 i = 0; arr != 0 && i < 10; ++i) {
            poll(ctx);
            u32 el = arr + prompt_element_size * i;
            vcall(ctx, el, 8, 20, self);
            st<u32>(ctx, el + 160, ld<u32>(ctx, e + 1596));
            call(ctx, func_001B95A0, self, e, i, el, side);
        }
        return;
    }
    // Elements come in pairs: style 0 makes one pair, style 3 makes four.
    u32 count = 2 * (u32)(style + 1);
    u32 arr = prompt_array(ctx, count, self);
    st<u32>(ctx, e + 212, arr);
    st<u32>(ctx, e + 1780, arr != 0 ? count : 0);
    if (arr == 0) return;
    u32 resource = ld<u32>(ctx, ld<u32>(ctx, e + 268) + 12);
    const f32 spots[4][3] = {{316.0f, 320.0f, 0.0f}, {384.0f, 324.0f, 1.0f}, {0.0f, 336.0f, 0.0f}, {69.0f, 324.0f, 1.0f}};
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 el = arr + prompt_element_size * i;
        vcall(ctx, el, 8, 20, self);
        st<u32>(ctx, el + 160, resource);
        // Only the first four elements have a spot; later ones are not placed here.
        if (i < 4) prompt_place(ctx, el, spots[i][0], spots[i][1], spots[i][2], self);
        if (i % 2 == 0) prompt_cell(ctx, el, 0.0f, 0.0f, 83.0f, 104.0f);
        else prompt_cell(ctx, el, 1.0f, 105.0f, 104.0f, 95.0f);
        prompt_finish(ctx, el, self);
    }
}

GUEST_FUNCTION_EU(0x001B92D0, 0x140, func_001B92D0) {
    u32 e = arg<0>(ctx);
    bool both = arg<1>(ctx) != 0;
    u32 arr = ld<u32>(ctx, e + 212);
    if (arr == 0) return;
    // Bits 1 and 2 of the call counter pick the images, two calls each: u0 runs 0, 84, 0, 168
    // while u1 runs 1, 105, 1, 105, and then the eight calls repeat. The 16-bit wrap does not
    // break the cycle, as 65536 is a multiple of 8.
    u32 c = ld<u16>(ctx, e + 432);
    bool b1 = (c >> 1) & 1, b2 = (c >> 2) & 1;
    f32 u0 = !b1 ? 0.0f : b2 ? 168.0f : 84.0f, u1 = b1 ? 105.0f : 1.0f;
    // With both set, the array must hold at least four elements.
    for (u32 pair = 0; pair < (both ? 2u : 1u); ++pair) {  // no poll: at most two pairs
        u32 el = arr + prompt_element_size * 2 * pair;
        prompt_cell(ctx, el, u0, 0.0f, 83.0f, 104.0f);
        prompt_finish(ctx, el, self);
        prompt_cell(ctx, el + prompt_element_size, u1, 105.0f, 104.0f, 95.0f);
        prompt_finish(ctx, el + prompt_element_size, self);
    }
    st<u16>(ctx, e + 432, (u16)(c + 1));
}

}  // namespace guest
