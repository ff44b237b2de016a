// TextWindow: the message window, a TextElement that types messages from a message table.
// Construction, destruction, the owned blocks, the small state and visibility methods, the
// number text of text code 7, and the two set-ups with message selection.
#include "guest/root_object/root_object.h"

namespace guest {

namespace {
constexpr u32 number_glyph_codes = 0x00418A20;
constexpr u32 minus_glyph_code = 0x00418A34;
constexpr u32 fill_glyph_code = 0x00418A36;

void text_window_vtables(GuestContext* ctx, u32 w) {
    TextWindow::vtable.set(ctx, w, TextWindow::vt_window);
    TextWindow::vtable_element.set(ctx, w, TextWindow::vt_element);
    u32 root = TextWindow::root.get(ctx, w);
    RootObject::vtable.set(ctx, root, TextWindow::vt_root);
    st<u32>(ctx, w + 232, TextWindow::vt_232);
    st<u32>(ctx, w + 236, TextWindow::vt_236);
    RootObject::adjust.set(ctx, root, (s32)(w + TextWindow::own_root - root));
}

// An allocation the window later writes through without a test: without it the program ends.
u32 text_window_block(GuestContext* ctx, GuestFunction alloc, u32 size, const char* what, u32 self) {
    u32 b = call(ctx, alloc, self, size);
    if (b == 0) fatal(ctx, "text window: the heap has no %u bytes for its %s", size, what);
    return b;
}

// The steps both set-ups share after the text element is laid out.
void text_window_setup_tail(GuestContext* ctx, u32 w, u32 table, u32 self) {
    TextWindow::state.set(ctx, w, 50);
    if (table != 0) {
        TextWindow::table.set(ctx, w, table);
        st<u32>(ctx, TextWindow::cursor.get(ctx, w), table);
        vcall(ctx, w, 768, 180, self, 0u);
    }
    u32 ruby = text_window_block(ctx, func_00100670, 16, "ruby position", self);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, ruby + 4 * i, 0);  // no poll: four words
    TextWindow::ruby_block.set(ctx, w, ruby);
    for (u32 k = 0; k < 4; ++k) {  // no poll: four registers
        st<u32>(ctx, w + TextWindow::registers + 4 * k, 0);
        st<u32>(ctx, w + TextWindow::register_buffers + 4 * k, text_window_block(ctx, func_00100530, 16, "number buffer", self));
    }
    TextWindow::colour.set(ctx, w, 0);
    TextWindow::owner_hide.set(ctx, w, 1);
    TextWindow::own_hide.set(ctx, w, 1);
}

void text_window_setup_head(GuestContext* ctx, u32 w, u32 self) {
    st<u32>(ctx, w + 636, 0);
    TextWindow::widest_x.set(ctx, w, 0.0f);
    TextWindow::page_counter.set(ctx, w, 0);
    TextWindow::state.set(ctx, w, 0);
    TextWindow::substate.set(ctx, w, 0);
    TextWindow::speed.set(ctx, w, 20);
    TextWindow::depth.set(ctx, w, 0);
    TextWindow::selector.set(ctx, w, 0);
    TextWindow::word764.set(ctx, w, 0);
    TextWindow::pad_port.set(ctx, w, -1);
    u32 c = text_window_block(ctx, func_00100670, 8, "text cursor", self);
    st<u32>(ctx, c, 0);
    st<u16>(ctx, c + 4, 0);
    TextCursor::typing_calls.set(ctx, c, 0);
    TextWindow::held.set(ctx, w, 0.0f);
    TextWindow::cursor.set(ctx, w, c);
}
}  // namespace

GUEST_FUNCTION2(0x00143280, 0x150, 0x00143460, 0x150, func_00143280) {
    u32 w = arg<0>(ctx);
    if ((s16)arg<1>(ctx) != 0) {
        TextWindow::root.set(ctx, w, w + TextWindow::own_root);
        call(ctx, func_00141AA0, self, w + TextWindow::own_root);
    }
    call(ctx, func_00147190, self, w + TextWindow::element, 0u);
    text_window_vtables(ctx, w);
    TextWindow::ended.set(ctx, w, 0);
    TextWindow::typing.set(ctx, w, 0);
    const u32 cleared[8] = {508, 512, 608, 640, 652, 656, 660, 664};
    for (u32 off : cleared) st<u32>(ctx, w + off, 0);  // no poll: eight words
    TextWindow::page_counter.set(ctx, w, 0);
    st<u32>(ctx, w + 536, 0);
    TextWindow::speed.set(ctx, w, 0);
    TextWindow::depth.set(ctx, w, 0);
    TextWindow::substate.set(ctx, w, 0);
    for (u32 i = 0; i < 10; ++i) {  // no poll: ten stack entries
        st<u32>(ctx, w + TextWindow::stack_texts + 4 * i, 0);
        st<u16>(ctx, w + TextWindow::stack_indices + 2 * i, 0);
    }
    for (u32 k = 0; k < 4; ++k) {  // no poll: four registers and tables
        st<u32>(ctx, w + TextWindow::register_buffers + 4 * k, 0);
        st<u32>(ctx, w + TextWindow::text_tables + 4 * k, 0);
    }
    TextWindow::button_mask.set(ctx, w, 0xF000);
    ret(ctx, w);
}

GUEST_FUNCTION2(0x00143130, 0x150, 0x00143310, 0x150, func_00143130) {
    u32 w = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (w == 0) {
        ret(ctx, 0);
        return;
    }
    text_window_vtables(ctx, w);
    vcall(ctx, w, 768, 160, self);
    u32 e = w + TextWindow::element;
    if (e != 0) {
        TextWindow::vtable_element.set(ctx, w, TextElement::vt_element);
        u32 root = TextWindow::root.get(ctx, w);
        RootObject::vtable.set(ctx, root, TextElement::vt_root);
        st<u32>(ctx, w + 232, TextElement::vt_216);
        st<u32>(ctx, w + 236, TextElement::vt_220);
        RootObject::adjust.set(ctx, root, (s32)(w + 504 - root));
        vcall(ctx, e, 8, 24, self);
        call(ctx, func_001563B0, self, e, 0u);
    }
    if (flag != 0) {
        u32 r = w + TextWindow::own_root;
        RootObject::vtable.set(ctx, r, RootObject::vt_root);
        vcall(ctx, r, 16, 12, self);
    }
    if (engine_frees(flag)) call(ctx, func_001004B0, self, w);
    ret(ctx, w);
}

GUEST_FUNCTION_EU(0x001433D0, 0x90, func_001433D0) {
    u32 w = arg<0>(ctx);
    u32 c = TextWindow::cursor.get(ctx, w);
    if (c != 0) call(ctx, func_001004B0, self, c);
    TextWindow::cursor.set(ctx, w, 0);
    call(ctx, func_001004B0, self, TextWindow::ruby_block.get(ctx, w));
    TextWindow::ruby_block.set(ctx, w, 0);
    for (u32 k = 0; k < 4; ++k) {  // no poll: four buffers
        call(ctx, func_001004B0, self, ld<u32>(ctx, w + TextWindow::register_buffers + 4 * k));
        st<u32>(ctx, w + TextWindow::register_buffers + 4 * k, 0);
    }
    for (u32 k = 0; k < 4; ++k) st<u32>(ctx, w + TextWindow::text_tables + 4 * k, 0);  // no poll: four tables
}

GUEST_FUNCTION_EU(0x001430F0, 0x10, func_001430F0) { TextWindow::state.set(ctx, arg<0>(ctx), 5500); }
GUEST_FUNCTION2(0x00143100, 0x10, 0x001432E0, 0x10, func_00143100) { TextWindow::state.set(ctx, arg<0>(ctx), 6000); }
GUEST_FUNCTION_EU(0x00143110, 0x10, func_00143110) { ret(ctx, TextWindow::table.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00143120, 0x10, func_00143120) {
    u32 w = arg<0>(ctx);
    TextWindow::table.set(ctx, w, arg<1>(ctx));
    st<u32>(ctx, TextWindow::cursor.get(ctx, w), arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x00143460, 0x10, func_00143460) { ret(ctx, TextWindow::owner_hide.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00143470, 0x50, func_00143470) {
    u32 w = arg<0>(ctx);
    TextWindow::owner_hide.set(ctx, w, (u8)arg<1>(ctx));
    u32 hide = TextWindow::owner_hide.get(ctx, w) != 0 ? 1u : TextWindow::own_hide.get(ctx, w);
    call(ctx, func_00146160, self, w + TextWindow::element, hide);
}
GUEST_FUNCTION_EU(0x001434C0, 0x30, func_001434C0) {
    u32 w = arg<0>(ctx);
    TextWindow::owner_hide.set(ctx, w, 1);
    call(ctx, func_00146360, self, w + TextWindow::element);
}
GUEST_FUNCTION_EU(0x001434F0, 0x40, func_001434F0) {
    u32 w = arg<0>(ctx);
    call(ctx, func_00146410, self, w + TextWindow::element, arg<1>(ctx));
    TextWindow::owner_hide.set(ctx, w, 0);
    call(ctx, func_00146160, self, w + TextWindow::element, (u32)TextWindow::own_hide.get(ctx, w));
}

// Number text: the digits as glyph codes. Widths above 10 count as 10 (the divisor would wrap),
// and a negative value shows its sign before its first digit whatever fill glyphs come before.
GUEST_FUNCTION_EU(0x00142EB0, 0x240, func_00142EB0) {
    if (entry == self + 0x1A4) fatal(ctx, "number text entered inside its digit loop");
    u32 b = arg<0>(ctx);
    s32 v = arg<1, s32>(ctx);
    s32 width = arg<2, s32>(ctx);
    u32 mode = arg<3>(ctx);
    u32 p = b;
    bool first = true, negative = false, fill = mode != 0;
    if (v < 0) {
        negative = true;
        v = (s32)(0u - (u32)v);
    }
    s32 n = 0;
    s32 q = v;
    do {
        poll(ctx);
        q = div32(q, 10);
        ++n;
    } while (q > 0);
    if (v == 0 && mode == 2) n = 0;
    if (n < width) n = width;
    if (n > 10) {
        static bool logged = false;
        if (!logged) log_line("text", "number text width %d counts as 10", n);
        logged = true;
        n = 10;
    }
    u32 d = 1;
    for (s32 i = 1; i < n; ++i) d *= 10;  // no poll: at most nine places
    for (s32 r = n; r >= 1; --r) {
        poll(ctx);
        s32 digit = (s32)divu32((u32)v, d);
        v = (s32)((u32)v - (u32)digit * d);
        if (digit == 0 && fill && (r != 1 || mode == 2)) {
            st<u16>(ctx, p, ld<u16>(ctx, fill_glyph_code));
            p += 2;
        } else {
            fill = false;
            if (first && negative) {
                st<u16>(ctx, p, ld<u16>(ctx, minus_glyph_code));
                p += 2;
            }
            first = false;
            st<u16>(ctx, p, ld<u16>(ctx, number_glyph_codes + 2 * (u32)digit));
            p += 2;
        }
        d /= 10;
    }
    st<u16>(ctx, p, 0);
    st<u16>(ctx, p + 2, 0xFFFF);
    ret(ctx, (u32)(s32)(s16)n);
}
GUEST_ENTRY_EU(0x00143054, func_00142EB0);

// ---- Set-ups and message selection -----------------------------------------------------------------
GUEST_FUNCTION_EU(0x00144B00, 0x1E0, func_00144B00) {
    u32 w = arg<0>(ctx), layout = arg<1>(ctx), table = arg<2>(ctx), source = arg<3>(ctx);
    TextWindow::ended.set(ctx, w, 0);
    TextWindow::typing.set(ctx, w, 0);
    text_window_setup_head(ctx, w, self);
    Frame f(ctx, 0x70);
    u32 local = f.at(0);
    st<u32>(ctx, local + 96, 0x004C8B20);
    call(ctx, func_00144CF0, self, local, layout);
    st<u32>(ctx, local + 16, ld<u32>(ctx, layout + 16));
    call(ctx, func_00144CF0, self, local + 20, layout + 20);
    call(ctx, func_00144CE0, self, local + 36, layout + 36);
    st<u16>(ctx, local + 38, ld<u16>(ctx, layout + 38));
    for (u32 off = 40; off <= 68; off += 4) st<u32>(ctx, local + off, ld<u32>(ctx, layout + off));  // no poll: eight floats
    call(ctx, func_00144CF0, self, local + 72, layout + 72);
    st<u32>(ctx, local + 88, ld<u32>(ctx, layout + 88));
    st<u32>(ctx, local + 92, ld<u32>(ctx, layout + 92));
    call(ctx, func_00146F50, self, w + TextWindow::element, local, source);
    text_window_setup_tail(ctx, w, table, self);
}

GUEST_FUNCTION_EU(0x00144D20, 0x180, func_00144D20) {
    u32 w = arg<0>(ctx), pos = arg<1>(ctx), rect = arg<2>(ctx), table = arg<3>(ctx), source = arg<4>(ctx);
    TextWindow::typing.set(ctx, w, 0);
    text_window_setup_head(ctx, w, self);
    st<u32>(ctx, TextWindow::cursor.get(ctx, w), TextWindow::table.get(ctx, w));
    Frame f(ctx, 0x20);
    st_vec(ctx, f.at(0x10), {{ld_f(ctx, rect), ld_f(ctx, rect + 4), ld_f(ctx, rect + 8), ld_f(ctx, rect + 12)}});
    st_vec(ctx, f.at(0), ld_vec(ctx, pos));
    call(ctx, func_00147070, self, w + TextWindow::element, f.at(0), f.at(0x10), source);
    text_window_setup_tail(ctx, w, table, self);
}

GUEST_FUNCTION2(0x00144A60, 0x70, 0x00144C60, 0x70, func_00144A60) {
    u32 w = arg<0>(ctx), message = arg<1>(ctx);
    if (arg<2>(ctx) != 0) {
        vcall(ctx, w + TextWindow::element, 8, 116, self);
        st<u32>(ctx, w + 432, 0);
        st<u32>(ctx, w + 436, 0);
    }
    TextWindow::ended.set(ctx, w, TextWindow::ended.get(ctx, w) & ~1u);
    // The message starts at the top of its own text. A message shown while the one before it still
    // typed a nested text would otherwise inherit that nesting: its end code would return into the
    // texts of the message it replaced and type on through them, and its owner, waiting for its end
    // (the continue prompt's reaction before its voice, the prompt's close after that), would wait
    // for all the old message's pages as well.
    TextWindow::depth.set(ctx, w, 0);
    vcall(ctx, w, 768, 180, self, message);
    TextWindow::widest_x.set(ctx, w, 0.0f);
}

GUEST_FUNCTION_EU(0x00144AD0, 0x30, func_00144AD0) {
    u32 w = arg<0>(ctx);
    u32 message = arg<1>(ctx) & 0xFFFF;
    u32 table = TextWindow::table.get(ctx, w);
    u32 offset = ld<u16>(ctx, table + 2 * (message + 1));
    u32 c = TextWindow::cursor.get(ctx, w);
    st<u32>(ctx, c, table + 2 * offset);
    st<s16>(ctx, c + 4, 0);
    TextCursor::typing_calls.set(ctx, c, 0);  // a new message: the typing's bounds start again
    TextWindow::held.set(ctx, w, 0.0f);
}

// The line break of a window records the widest cursor x.
GUEST_FUNCTION_EU(0x00144A10, 0x40, func_00144A10) {
    u32 w = arg<0>(ctx);
    f32 x = ld_f(ctx, w + 432);
    if (!(TextWindow::widest_x.get(ctx, w) > x)) TextWindow::widest_x.set(ctx, w, x);
    call(ctx, func_00146A80, self, w + TextWindow::element);
}

GUEST_FUNCTION_EU(0x00144A50, 0x10, func_00144A50) { ret_f(ctx, TextWindow::widest_x.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x001450F0, 0x10, func_001450F0) { TextWindow::pad_port.set(ctx, arg<0>(ctx), ld<s16>(ctx, arg<1>(ctx))); }

}  // namespace guest
