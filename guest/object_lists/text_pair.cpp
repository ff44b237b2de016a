// The text pair: a layout box that owns two composite text objects and stacks them one under
// the other, each placed from the centre of the box by its own width.
#include "guest/object_lists/object_lists.h"

namespace guest {

GUEST_DECLARE_EU(func_0016DE70);  // box reset forwarder
GUEST_DECLARE_EU(func_0016DE00);  // box position
GUEST_DECLARE_EU(func_0016DBE0);  // box per-frame forwarder
GUEST_DECLARE2(func_00143280, 0x00143280, 0x00143460);  // composite text constructor
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // composite text: the ending state
GUEST_DECLARE_EU(func_00144A50);  // composite text width
GUEST_DECLARE_EU(func_00144B00);  // composite text draw-state set-up
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE(func_00139590);     // the SystemObject

namespace {
namespace TextPair {
constexpr Field<u32, 0> vtable;
constexpr Field<f32, 4> left;
constexpr Field<f32, 8> top;
constexpr Field<f32, 12> right;
constexpr Field<f32, 16> bottom;
constexpr Field<f32, 20> depth;
constexpr u32 words = 176, members = 184, widths = 192;
constexpr Field<u16, 200> state;
constexpr u32 size = 208;
constexpr u32 vt_class = 0x004CA9C0;
}  // namespace TextPair
constexpr u32 text_pair_member_size = 848;
constexpr u32 text_pair_member_vtable = 768;
constexpr u32 text_pair_member_text = 16;
}  // namespace

// The layout-box part as its constructor leaves it.
void object_lists_layout_box_init(GuestContext* ctx, u32 b) {
    st<u32>(ctx, b, LayoutBoxPart::vt_box);
    st<u32>(ctx, b + 100, LayoutBoxPart::vt_parameters);
    static constexpr u32 words[] = {4, 8, 12, 16, 24, 28, 32, 36, 76, 80, 84, 88};
    for (u32 off : words) st<u32>(ctx, b + off, 0);  // no poll: twelve words
    st<u8>(ctx, b + 40, 0);
}

// The 100-byte parameter record the composite text's draw-state set-up takes: the box's bytes
// +4..+99 with the parameter vtable at its +96.
void object_lists_box_parameters(GuestContext* ctx, u32 record, u32 box) {
    for (u32 i = 0; i < 96; i += 16) {
        poll(ctx);
        st128(ctx, record + i, ld128(ctx, box + 4 + i));
    }
    st<u32>(ctx, record + 96, LayoutBoxPart::vt_parameters);
}

// The box's size from a rectangle after its position was set: the slots after each change.
void object_lists_box_from_rectangle(GuestContext* ctx, u32 b, u32 rect, f32 depth, u32 ra) {
    f32 x0 = ld_f(ctx, rect), y0 = ld_f(ctx, rect + 4), x1 = ld_f(ctx, rect + 8), y1 = ld_f(ctx, rect + 12);
    call(ctx, func_0016DE70, ra, b);
    call(ctx, func_0016DE00, ra, b, x0, y0);
    st_f(ctx, b + 20, depth);
    vcall(ctx, b, 0, 104, ra);
    st_f(ctx, b + 12, fadd(fsub(x1, x0), ld_f(ctx, b + 4)));
    vcall(ctx, b, 0, 108, ra);
    st_f(ctx, b + 16, fadd(fsub(y1, y0), ld_f(ctx, b + 8)));
    vcall(ctx, b, 0, 112, ra);
}

static u32 text_pair_member(GuestContext* ctx, u32 p, u32 i) { return ld<u32>(ctx, p + TextPair::members + 4 * i); }
static u32 text_pair_member_call(GuestContext* ctx, u32 m, u32 slot, u32 ra, u32 a1 = 0) {
    return vcall(ctx, m, text_pair_member_vtable, slot, ra, a1);
}

static void text_pair_layout(GuestContext* ctx, u32 p, u32 ra) {
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 m = text_pair_member(ctx, p, i);
        f32 left = TextPair::left.get(ctx, p);
        f32 half = fdiv(fsub(TextPair::right.get(ctx, p), left), 2.0f);
        f32 x = fsub(fadd(left, half), ld_f(ctx, p + TextPair::widths + 4 * i));
        st_f(ctx, m + 48, fsub(x, fmul(2.0f, ld_f(ctx, m + 464))));
        st_f(ctx, m + 52, fadd(TextPair::top.get(ctx, p), cvt_s_w((s32)(36 * i))));
        call(ctx, func_0014E7A0, ra, m + text_pair_member_text, TextPair::depth.get(ctx, p));
        vcall(ctx, m + text_pair_member_text, 8, 36, ra);
    }
}

GUEST_FUNCTION_EU(0x00173EA0, 0x220, func_00173EA0) {
    u32 p = arg<0>(ctx);
    object_lists_layout_box_init(ctx, p);
    TextPair::vtable.set(ctx, p, TextPair::vt_class);
    for (u32 v = 128; v <= 144; v += 16) {
        poll(ctx);
        st_f(ctx, p + v, 0.0f);
        st_f(ctx, p + v + 4, 0.0f);
        st_f(ctx, p + v + 8, 0.0f);
        st_f(ctx, p + v + 12, 1.0f);
    }
    for (u32 off = 160; off <= 188; off += 4) {
        poll(ctx);
        st<u32>(ctx, p + off, 0);
    }
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x00173B60, 0x270, func_00173B60) {
    u32 p = arg<0>(ctx), rect = arg<1>(ctx), words = arg<2>(ctx);
    object_lists_box_from_rectangle(ctx, p, rect, 120.0f, self);
    Frame f(ctx, 0x70);
    u32 record = f.at(0);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 word = ld<u32>(ctx, words + 4 * i);
        st<u32>(ctx, p + TextPair::words + 4 * i, word);
        st_f(ctx, p + TextPair::widths + 4 * i, 0.0f);
        u32 m = call(ctx, func_00100670, self, text_pair_member_size);
        if (m == 0) fatal(ctx, "text pair set-up (func_00173B60): no memory for a %u-byte text member", text_pair_member_size);
        call(ctx, func_00143280, self, m, 1u);
        st<u32>(ctx, p + TextPair::members + 4 * i, m);
        object_lists_box_parameters(ctx, record, p);
        call(ctx, func_00144B00, self, m, record, word, 0u);
        text_pair_member_call(ctx, m, 180, self, 0u);
    }
    text_pair_layout(ctx, p, self);
}

GUEST_FUNCTION_EU(0x00173950, 0x120, func_00173950) {
    u32 p = arg<0>(ctx);
    call(ctx, func_0016DBE0, self, p);
    text_pair_member_call(ctx, text_pair_member(ctx, p, 0), 184, self);
    text_pair_member_call(ctx, text_pair_member(ctx, p, 1), 184, self);
    u32 state = TextPair::state.get(ctx, p);
    if (state == 10) {
        call(ctx, func_00143100, self, text_pair_member(ctx, p, 0));
        call(ctx, func_00143100, self, text_pair_member(ctx, p, 1));
        TextPair::state.set(ctx, p, 2);
    } else if (state == 30) {
        TextPair::state.set(ctx, p, 0);
    }
    text_pair_layout(ctx, p, self);
}

GUEST_FUNCTION_EU(0x00173AC0, 0x20, func_00173AC0) {
    u32 p = arg<0>(ctx);
    st<u16>(ctx, text_pair_member(ctx, p, 0) + 808, (u16)arg<1>(ctx));
    st<u16>(ctx, text_pair_member(ctx, p, 1) + 808, (u16)arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00173910, 0x40, func_00173910) {
    u32 p = arg<0>(ctx), i = arg<1>(ctx);
    // The pair has two members.
    if (i > 1) {
        static bool logged;
        if (!logged) log_line("guest", "text pair 0x%08X: member index %u is out of range; ignored", p, i);
        logged = true;
        return;
    }
    text_pair_member_call(ctx, text_pair_member(ctx, p, i), 180, self, arg<2>(ctx));
}

// The most steps the prepare gives a member's text to end. A text that waits for a press or a
// prompt's answer (a damaged table's text may hold either code) rests in a wait that no step of
// this loop ends, and the game thread would step it for ever: the pair then takes the width the
// text has reached, told once. A text's timed waits, its wait for an outside release and its page
// changes end within some thousands of steps each, and its typing within its own bounds.
constexpr u32 text_pair_prepare_steps = 1u << 20;

GUEST_FUNCTION_EU(0x00173AE0, 0x80, func_00173AE0) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 m = text_pair_member(ctx, p, i);
        call(ctx, func_00143100, self, m);
        for (u32 steps = 0; (ld<u8>(ctx, m + 504) & 1) == 0; ++steps) {
            poll(ctx);
            if (steps == text_pair_prepare_steps) {
                static bool logged;
                if (!logged)
                    log_line("guest", "text pair 0x%08X: member %u's text has not ended in %u steps: its width is taken as it stands",
                             p, i, text_pair_prepare_steps);
                logged = true;
                break;
            }
            text_pair_member_call(ctx, m, 184, self);
        }
        call(ctx, func_00144A50, self, m);
        st_f(ctx, p + TextPair::widths + 4 * i, ret_f_of(ctx));
    }
}

GUEST_FUNCTION_EU(0x001737E0, 0x70, func_001737E0) {
    u32 p = arg<0>(ctx);
    u32 a = call(ctx, func_001419B0, self, ld<u32>(ctx, text_pair_member(ctx, p, 0) + 28));
    u32 b = call(ctx, func_001419B0, self, ld<u32>(ctx, text_pair_member(ctx, p, 1) + 28));
    ret(ctx, a == 1 && b == 1 ? 1 : 0);
}

// The default draw part: the system object's word +8 plus 672, or 0.
u32 object_lists_default_part(GuestContext* ctx, u32 ra) {
    u32 word = ld<u32>(ctx, call(ctx, func_00139590, ra) + 8);
    return word != 0 ? word + 672 : 0;
}

GUEST_FUNCTION_EU(0x001738A0, 0x70, func_001738A0) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        text_pair_member_call(ctx, text_pair_member(ctx, p, i), 172, self, object_lists_default_part(ctx, self));
    }
}

GUEST_FUNCTION_EU(0x00173850, 0x50, func_00173850) {
    u32 p = arg<0>(ctx);
    text_pair_member_call(ctx, text_pair_member(ctx, p, 0), 176, self);
    text_pair_member_call(ctx, text_pair_member(ctx, p, 1), 176, self);
}

GUEST_FUNCTION_EU(0x00173760, 0x80, func_00173760) {
    u32 p = arg<0>(ctx);
    u32 m0 = text_pair_member(ctx, p, 0), m1 = text_pair_member(ctx, p, 1);
    u32 a = vcall(ctx, m0 + text_pair_member_text, 8, 132, self) & 0xFF;
    u32 b = vcall(ctx, m1 + text_pair_member_text, 8, 132, self) & 0xFF;
    ret(ctx, a != 0 && b != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00173DD0, 0x60, func_00173DD0) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        st<u32>(ctx, p + TextPair::words + 4 * i, 0);
        u32 m = text_pair_member(ctx, p, i);
        if (m != 0) text_pair_member_call(ctx, m, 156, self, 1u);
        st<u32>(ctx, p + TextPair::members + 4 * i, 0);
    }
}

GUEST_FUNCTION_EU(0x00173E30, 0x70, func_00173E30) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        TextPair::vtable.set(ctx, p, TextPair::vt_class);
        vcall(ctx, p, 0, 12, self);
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, p);
    }
    ret(ctx, p);
}

}  // namespace guest
