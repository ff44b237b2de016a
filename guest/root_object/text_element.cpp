// TextElement: the text box, a TextSprite with a cursor, layout values and a pool of icon parts;
// the glyph lookup, text drawing and measuring, and the GlyphSource.
#include "guest/root_object/root_object.h"

namespace guest {

namespace {
// The icon parts, or none when the pool was not had.
u32 text_parts(GuestContext* ctx, u32 o) {
    // Loops over the pool are bounded by this value, so the two address helpers below are not
    // reached with a null array. The stored part count alone proves nothing: it stays set when an
    // allocation fails and after the pool is torn down.
    if (TextElement::parts_built.get(ctx, o) == 0) return 0;
    if (TextElement::part_elements.get(ctx, o) == 0 || TextElement::part_records.get(ctx, o) == 0) return 0;
    return TextElement::part_count.get(ctx, o);
}
// Part i is a 384-byte element and a 48-byte record under the same index, in two separate arrays.
// Part 2 has its element 768 bytes in and its record 96 bytes in. Neither helper checks i, so the
// caller keeps it below text_parts.
u32 text_part_element(GuestContext* ctx, u32 o, u32 i) { return TextElement::part_elements.get(ctx, o) + 384 * i; }
u32 text_part_record(GuestContext* ctx, u32 o, u32 i) { return TextElement::part_records.get(ctx, o) + 48 * i; }
u32 text_root(GuestContext* ctx, u32 o) { return TextElement::root.get(ctx, o); }
// A part element's RootObject slot (vtable at the root's +16).
u32 text_part_root_call(GuestContext* ctx, u32 element, u32 slot, u32 value, u32 self) {
    // The element keeps a pointer to its root at +12. Slot 28 takes a hide flag, 1 to hide and 0
    // to show; slot 24 is the readiness query and its value is passed as 0.
    u32 root = ld<u32>(ctx, element + 12);
    return vcall(ctx, root, 16, slot, self, value);
}

// Binary search of a GlyphCodeTable; a missing code is glyph 0 of its table.
s32 text_lookup(GuestContext* ctx, u32 table, u16 key) {
    // Halfword 0 of the table is the entry count, so entries start at 1: four bytes each, the key
    // first and then a signed glyph index. Keys must rise. With 5 entries and the key in entry 4,
    // mid 3 is too small and gives lo = 4, mid 4 gives hi = 4, and the loop ends on entry 4. The
    // equality test afterwards is what tells a hit from a mere insertion point.
    u32 lo = 1, hi = ld<u16>(ctx, table);
    while (lo < hi) {
        poll(ctx);
        u32 mid = (lo + hi) >> 1;
        if (ld<u16>(ctx, table + 4 * mid) < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return ld<u16>(ctx, table + 4 * lo) == key ? ld<s16>(ctx, table + 4 * lo + 2) : 0;
}
s32 text_index(GuestContext* ctx, bool small, u16 key) {
    if (!small) return text_lookup(ctx, glyph_table_first, key);
    // Small glyphs are numbered after those of the first table: with 100 entries there, a small
    // lookup of 7 gives glyph 107, and a small code that is missing gives 100. func_00147340 uses
    // the same numbering, so the two must change together.
    return (s16)(ld<u16>(ctx, glyph_table_first) + text_lookup(ctx, glyph_table_small, key));
}

// Gives the parts back to the pool without releasing memory: byte 0 of the record marks it free
// for func_00145910 to hand out again, and the element is hidden so that the old icon does not
// linger.
void text_free_parts(GuestContext* ctx, u32 o, u32 self) {
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        st<u8>(ctx, text_part_record(ctx, o, i), 0);
        text_part_root_call(ctx, text_part_element(ctx, o, i), 28, 1, self);
    }
}

void text_layout_defaults(GuestContext* ctx, u32 o) {
    TextElement::table_select.set(ctx, o, 0);
    TextElement::cursor_x.set(ctx, o, 0.0f);
    TextElement::cursor_y.set(ctx, o, 0.0f);
    for (u32 off = 440; off <= 452; off += 4) st_f(ctx, o + off, 8.0f);  // no poll: four margins
    // Spacing is added to the advance of each glyph, so -1 draws glyphs closer together: one 24
    // wide advances the cursor by 12 - 1 = 11.
    TextElement::spacing.set(ctx, o, -1.0f);
    TextElement::line_height.set(ctx, o, 36.0f);
    TextElement::widest.set(ctx, o, 0.0f);
    TextElement::text_height.set(ctx, o, 0.0f);
}

void text_forward(GuestContext* ctx, GuestFunction fn, u32 self) {
    u32 root = arg<0>(ctx);
    // The caller holds a pointer to the root, while fn wants the TextElement. The signed word at
    // root + 20 leads from the root to o + own_root, wherever the root really lies, and taking off
    // own_root leaves o.
    set_reg(ctx, A0, root + (u32)ld<s32>(ctx, root + 20) - TextElement::own_root);
    fn(ctx, 0);
    (void)self;
}
}  // namespace

// ---- Construction and destruction -------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00147190, 0xD0, func_00147190) {
    u32 o = arg<0>(ctx);
    u32 own = arg<1>(ctx);
    // A nonzero own means that this object holds its root itself, at own_root, and must construct
    // it first. With zero no root pointer is set here, and the one already in the object is used
    // below.
    if (own != 0) {
        TextElement::root.set(ctx, o, o + TextElement::own_root);
        call(ctx, func_00141AA0, self, o + TextElement::own_root);
    }
    call(ctx, func_001564F0, self, o, 0u);
    // The tables go in after the base constructor has run, replacing whatever it stored in those
    // places.
    TextElement::vtable.set(ctx, o, TextElement::vt_element);
    u32 root = text_root(ctx, o);
    RootObject::vtable.set(ctx, root, TextElement::vt_root);
    st<u32>(ctx, o + 216, TextElement::vt_216);
    st<u32>(ctx, o + 220, TextElement::vt_220);
    // Zero when the root sits at o + own_root. If a larger object places the root 300 bytes beyond
    // that, the value is -300, and the this-adjusting entries use it to find the element again.
    RootObject::adjust.set(ctx, root, (s32)(o + TextElement::own_root - root));
    TextElement::table_select.set(ctx, o, 0);
    for (u32 off = 416; off <= 424; off += 4) st<u32>(ctx, o + off, 0);  // no poll: three words
    st_f(ctx, o + 428, 1.0f);
    TextElement::widest.set(ctx, o, 0.0f);
    TextElement::text_height.set(ctx, o, 0.0f);
    // Until func_00145F50 builds a pool this keeps text_parts at 0, so hiding, resetting or
    // destroying a box that never had icons touches no part.
    TextElement::parts_built.set(ctx, o, 0);
    st<u32>(ctx, o + 468, 0);
    for (u32 off = 476; off <= 484; off += 4) st<u32>(ctx, o + off, 0);  // no poll: three words
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00142DD0, 0xE0, func_00142DD0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    // The tables are set back to this class before any virtual call, so slot 24 below runs the
    // TextElement's version even when a derived object is being destroyed.
    TextElement::vtable.set(ctx, o, TextElement::vt_element);
    u32 root = text_root(ctx, o);
    RootObject::vtable.set(ctx, root, TextElement::vt_root);
    st<u32>(ctx, o + 216, TextElement::vt_216);
    st<u32>(ctx, o + 220, TextElement::vt_220);
    RootObject::adjust.set(ctx, root, (s32)(o + TextElement::own_root - root));
    vcall(ctx, o, 8, 24, self);
    call(ctx, func_001563B0, self, o, 0u);
    // Only a nonzero flag destroys the root, and only after the base part, which may still need
    // it. The root gets its plain table first, so that slot 12 is the RootObject's own.
    if (flag != 0 && o + TextElement::own_root != 0) {
        RootObject::vtable.set(ctx, o + TextElement::own_root, RootObject::vt_root);
        vcall(ctx, o + TextElement::own_root, 16, 12, self);
    }
    // Destroying and freeing are separate: engine_frees decides from the flag whether the memory
    // goes back too. The address is returned in either case and is not to be read through once
    // freed.
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00147070, 0xA0, func_00147070) {
    u32 o = arg<0>(ctx), pos = arg<1>(ctx), rect = arg<2>(ctx), source = arg<3>(ctx);
    text_layout_defaults(ctx, o);
    Frame f(ctx, 0x20);
    st_vec(ctx, f.at(0x10), ld_vec(ctx, rect));
    st_vec(ctx, f.at(0), ld_vec(ctx, pos));
    call(ctx, func_00155EE0, self, o, f.at(0), f.at(0x10), source);
}

GUEST_FUNCTION_EU(0x00146F50, 0x120, func_00146F50) {
    u32 o = arg<0>(ctx), layout = arg<1>(ctx), source = arg<2>(ctx);
    text_layout_defaults(ctx, o);
    Frame f(ctx, 0x70);
    u32 local = f.at(0);
    call(ctx, func_00144CF0, self, local, layout);
    call(ctx, func_00144CF0, self, local + 20, layout + 20);
    call(ctx, func_00144CF0, self, local + 72, layout + 72);
    call(ctx, func_00144CE0, self, local + 36, layout + 36);
    st<u16>(ctx, local + 38, ld<u16>(ctx, layout + 38));
    st<u32>(ctx, local + 16, ld<u32>(ctx, layout + 16));
    for (u32 off = 40; off <= 68; off += 4) st<u32>(ctx, local + off, ld<u32>(ctx, layout + off));  // no poll: eight words
    st<u32>(ctx, local + 88, ld<u32>(ctx, layout + 88));
    st<u32>(ctx, local + 92, ld<u32>(ctx, layout + 92));
    // This word is a fixed address instead of a copy, so it is the same whatever the caller's
    // layout holds there. The other fields are taken over piece by piece at their own offsets.
    st<u32>(ctx, local + 96, 0x004C8B20);
    call(ctx, func_00155F20, self, o, local, source);
}

// ---- Overrides that keep the icon parts in step ----------------------------------------------------
GUEST_FUNCTION_EU(0x00145D10, 0xA0, func_00145D10) {
    // The object is read from the argument register before the jump, because the base routine may
    // overwrite that register. The jump comes back here, and the parts are freed after the base
    // work. The next two overrides follow the same pattern.
    u32 o = arg<0>(ctx);
    jump(ctx, func_00155D50);
    text_free_parts(ctx, o, self);
}
GUEST_FUNCTION_EU(0x00145DB0, 0xA0, func_00145DB0) {
    u32 o = arg<0>(ctx);
    jump(ctx, func_00155D10);
    text_free_parts(ctx, o, self);
}
GUEST_FUNCTION_EU(0x00145E50, 0xA0, func_00145E50) {
    u32 o = arg<0>(ctx);
    jump(ctx, func_00155CB0);
    text_free_parts(ctx, o, self);
}

GUEST_FUNCTION_EU(0x00146160, 0xE0, func_00146160) {
    u32 o = arg<0>(ctx);
    u8 flag = (u8)arg<1>(ctx);
    RootObject::hidden.set(ctx, text_root(ctx, o), flag);
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        // Showing the box must not bring up unused parts, so a free record stays hidden whatever
        // the flag says. With flag 0, a record in use is shown and a free one is still passed 1.
        bool hide = ld<u8>(ctx, text_part_record(ctx, o, i)) == 0 || flag != 0;
        text_part_root_call(ctx, text_part_element(ctx, o, i), 28, hide ? 1 : 0, self);
    }
}

GUEST_FUNCTION_EU(0x00146240, 0x120, func_00146240) {
    u32 o = arg<0>(ctx);
    u32 result = 1;
    for (int k = 0; k < 2; ++k) {  // no poll: the query twice, as the game asks it
        u32 s = call(ctx, func_001419B0, self, text_root(ctx, o));
        // The box answers 1 only if its root reports 0 or 3 both times and each part answers
        // nonzero. One refusal settles the result, but the loop still asks the remaining parts.
        if (s != 0 && s != 3) result = 0;
    }
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        if (text_part_root_call(ctx, text_part_element(ctx, o, i), 24, 0, self) == 0) result = 0;
    }
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x00146360, 0xB0, func_00146360) {
    u32 o = arg<0>(ctx);
    call(ctx, func_0014DAD0, self, o);
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        vcall(ctx, text_part_element(ctx, o, i), 8, 44, self);
    }
    u32 root = text_root(ctx, o);
    // Only a root that answers 1, the state func_00146410 leaves behind, moves on to 2 and takes a
    // time stamp. In any other state both fields stay as they were, so a repeated call does not
    // restart the stamp.
    if (call(ctx, func_001419B0, self, root) == 1) {
        RootObject::state.set(ctx, root, 2);
        RootObject::stamp.set(ctx, root, ld<s32>(ctx, call(ctx, func_00139590, self) + 40));
    }
}

GUEST_FUNCTION_EU(0x00146410, 0x130, func_00146410) {
    u32 o = arg<0>(ctx);
    u32 value = arg<1>(ctx);
    call(ctx, func_0014DB90, self, o, value);
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        vcall(ctx, text_part_element(ctx, o, i), 8, 112, self, value);
    }
    // A second pass, after slot 112 has run on the whole pool, settles which parts are visible:
    // used ones are shown and free ones hidden, whatever slot 112 did to them.
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        u32 free = ld<u8>(ctx, text_part_record(ctx, o, i)) == 0 ? 1 : 0;
        text_part_root_call(ctx, text_part_element(ctx, o, i), 28, free, self);
    }
    u32 root = text_root(ctx, o);
    RootObject::hidden.set(ctx, root, 0);
    RootObject::state.set(ctx, root, 1);
}

// This-adjusting entries of the TextElement's root vtable.
GUEST_FUNCTION_EU(0x00147450, 0x10, func_00147450) { text_forward(ctx, func_00146160, self); }
GUEST_FUNCTION_EU(0x00147460, 0x10, func_00147460) { text_forward(ctx, func_00146240, self); }
GUEST_FUNCTION_EU(0x00147470, 0x10, func_00147470) { text_forward(ctx, func_00146360, self); }
GUEST_FUNCTION_EU(0x00147480, 0x10, func_00147480) { text_forward(ctx, func_0014DB30, self); }
GUEST_FUNCTION_EU(0x00147490, 0x10, func_00147490) { text_forward(ctx, func_00147110, self); }
GUEST_FUNCTION_EU(0x001474A0, 0x10, func_001474A0) { text_forward(ctx, func_00142DD0, self); }
GUEST_FUNCTION_EU(0x001474B0, 0x10, func_001474B0) {
    // This entry is reached with a pointer that lies a fixed 208 bytes into the object, so no
    // adjusting word is read.
    set_reg(ctx, A0, arg<0>(ctx) - 208);
    jump(ctx, func_00142DD0);
}

// ---- Drawing and measuring ------------------------------------------------------------------------------
// Draws codes up to an end code; like the measuring, it gives up after 512 codes.
GUEST_FUNCTION_EU(0x001467C0, 0x220, func_001467C0) {
    u32 o = arg<0>(ctx), codes = arg<1>(ctx);
    u32 colour = arg<2>(ctx);
    // The height is at least one line before any code is read, and each line break adds another.
    // From a freshly reset box with a line height of 36, two breaks give 36 + 36 + 36 = 108.
    if (TextElement::text_height.get(ctx, o) < TextElement::line_height.get(ctx, o))
        TextElement::text_height.set(ctx, o, TextElement::line_height.get(ctx, o));
    f32 x0 = TextElement::cursor_x.get(ctx, o);
    u32 i = 0;
    for (; i < 512; ++i) {
        poll(ctx);
        s16 k = ld<s16>(ctx, codes + 2 * i);
        if (k == -1 || k == 255 || k == 12) break;
        if (k == 1) {
            vcall(ctx, o, 8, 128, self);
            TextElement::text_height.set(ctx, o, fadd(TextElement::text_height.get(ctx, o), TextElement::line_height.get(ctx, o)));
        } else if (k == 0 || k == 21) {
        } else if (k == 22) {
            // Codes with an operand take three entries, and the operand is the third. A code 22 at
            // i = 10 reads the colour from entry 12; adding 2, with the loop's own step, resumes
            // at 13. Leaving out the skip would draw the operand as a glyph. The new colour holds
            // for the rest of this call.
            colour = (u32)(s32)ld<s16>(ctx, codes + 2 * (i + 2));
            i += 2;
        } else if (k == 25) {
            u32 w = call(ctx, func_00145910, self, o, (u32)ld<u16>(ctx, codes + 2 * (i + 2))) & 0xFFFF;
            // Horizontal cursor units are half as wide as picture units, so an icon 32 wide moves
            // the cursor 16, with no spacing added. If no part is free the width comes back as 0
            // and the cursor stays.
            TextElement::cursor_x.set(ctx, o, fadd(TextElement::cursor_x.get(ctx, o), fmul(cvt_s_w((s32)w), 0.5f)));
            i += 2;
        } else if (k == 19) {
            TextElement::cursor_x.set(ctx, o, cvt_s_w((s32)ld<u16>(ctx, codes + 2 * (i + 2))));
            i += 2;
        } else {
            call(ctx, func_00146D10, self, o, (u32)(u16)k, colour);
            f32 advance = ret_f_of(ctx);
            // The glyph call only draws and returns its advance; moving the cursor is left to this
            // loop.
            TextElement::cursor_x.set(ctx, o, fadd(fadd(advance, TextElement::spacing.get(ctx, o)), TextElement::cursor_x.get(ctx, o)));
        }
    }
    if (i >= 512) {
        // One flag serves all texts, so only the first unended one is logged.
        static bool logged = false;
        if (!logged) log_line("text", "text at %08X has no end code in 512 codes: drawing stops there", codes);
        logged = true;
    }
    // Doubling turns cursor units back into picture units: a cursor that went from 0 to 60 gives
    // 120. The stored width only grows, until a layout reset clears it.
    f32 width = fmul(fsub(TextElement::cursor_x.get(ctx, o), x0), 2.0f);
    if (TextElement::widest.get(ctx, o) < width) TextElement::widest.set(ctx, o, width);
}

GUEST_FUNCTION_EU(0x00146D10, 0x240, func_00146D10) {
    u32 o = arg<0>(ctx);
    u16 code = (u16)arg<1>(ctx);
    u32 colour = arg<2>(ctx);
    s32 index = text_index(ctx, (TextElement::table_select.get(ctx, o) & 1) != 0, code);
    u32 g = text_glyph_record(ctx, index, self);
    u32 image = g + 16 + ld<u16>(ctx, g + 28);
    u32 w = ld<u16>(ctx, g + 36), h = ld<u16>(ctx, g + 38);
    s32 x = cvt_w_s(fadd(TextElement::cursor_x.get(ctx, o), TextElement::left_margin.get(ctx, o)));
    // Glyphs stand on the bottom of the line, so different heights share a baseline. With cursor_y
    // 0, top margin 8 and line height 36 the base is 44, and a glyph 24 high is drawn from y = 20.
    f32 base = fadd(fadd(TextElement::cursor_y.get(ctx, o), TextElement::top_margin.get(ctx, o)), TextElement::line_height.get(ctx, o));
    s32 y = cvt_w_s(fsub(base, cvt_s_w((s32)h)));
    call(ctx, func_00155E40, self, o, image, x, y, w, h, colour);
    ret_f(ctx, cvt_s_w((s32)(w >> 1)));
}

GUEST_FUNCTION_EU(0x00146AA0, 0x140, func_00146AA0) {
    u32 o = arg<0>(ctx);
    u16 code = (u16)arg<1>(ctx);
    s32 index = text_index(ctx, (TextElement::table_select.get(ctx, o) & 1) != 0, code);
    u32 g = text_glyph_record(ctx, index, self);
    // The same halved width that func_00146D10 returns, without drawing. The fit test in
    // func_00146A10 relies on the two agreeing.
    ret_f(ctx, cvt_s_w((s32)(ld<u16>(ctx, g + 36) >> 1)));
}

GUEST_FUNCTION_EU(0x00146BE0, 0x10, func_00146BE0) { ret_f(ctx, fadd(TextElement::spacing.get(ctx, arg<0>(ctx)), arg_f<0>(ctx))); }

GUEST_FUNCTION_EU(0x001469E0, 0x30, func_001469E0) {
    u32 o = arg<0>(ctx);
    f32 bottom = fadd(fadd(TextElement::cursor_y.get(ctx, o), TextElement::top_margin.get(ctx, o)), TextElement::line_height.get(ctx, o));
    // Answers 1 when the current line no longer fits. A bottom exactly at the shown height still
    // fits: with height 44, margin 8 and line height 36, cursor_y 0 gives 0 and cursor_y 36 gives
    // 1. The typing loop changes page on a 1.
    ret(ctx, TextElement::shown_height.get(ctx, o) >= bottom ? 0 : 1);
}

GUEST_FUNCTION_EU(0x00146A10, 0x70, func_00146A10) {
    u32 o = arg<0>(ctx);
    u32 code = arg<1>(ctx);
    f32 x = fadd(TextElement::cursor_x.get(ctx, o), TextElement::left_margin.get(ctx, o));
    call(ctx, func_00146AA0, self, o, code);
    // Answers 1 when the next glyph would reach the right edge; unlike the height test, touching
    // counts. With a shown width of 512 the limit is 256, so x = 244 and an advance of 12 already
    // break the line. Spacing is not counted.
    ret(ctx, fadd(x, ret_f_of(ctx)) >= fmul(0.5f, TextElement::shown_width.get(ctx, o)) ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00146A80, 0x20, func_00146A80) {
    u32 o = arg<0>(ctx);
    TextElement::cursor_x.set(ctx, o, 0.0f);
    // Only the cursor moves here; text_height is left to the drawing loop, which adds a line
    // itself at each break.
    TextElement::cursor_y.set(ctx, o, fadd(TextElement::cursor_y.get(ctx, o), TextElement::line_height.get(ctx, o)));
}

GUEST_FUNCTION_EU(0x00146BF0, 0x120, func_00146BF0) {
    u32 o = arg<0>(ctx), src = arg<1>(ctx), colour = arg<2>(ctx);
    f32 base = fadd(fadd(TextElement::cursor_y.get(ctx, o), TextElement::top_margin.get(ctx, o)), TextElement::line_height.get(ctx, o));
    f32 left = fadd(TextElement::left_margin.get(ctx, o), TextElement::cursor_x.get(ctx, o));
    u32 image = vcall(ctx, src, 16, 36, self);
    vcall(ctx, src, 16, 24, self);
    s32 y = cvt_w_s(fsub(base, ret_f_of(ctx)));
    vcall(ctx, src, 16, 20, self);
    // The source gives a halved width, and doubling restores the drawn one: 24 is kept as 12 and
    // drawn as 24, while an odd 25 comes out as 24.
    s32 bw = mul32(2, cvt_w_s(ret_f_of(ctx)));
    vcall(ctx, src, 16, 24, self);
    s32 bh = cvt_w_s(ret_f_of(ctx));
    call(ctx, func_00155E40, self, o, image, cvt_w_s(left), y, bw, bh, colour);
    // Asked once more for its effect on the float return register: the width is then this
    // function's own result, where the height was left by the call before.
    vcall(ctx, src, 16, 20, self);
}

GUEST_FUNCTION_EU(0x00146540, 0x280, func_00146540) {
    u32 out = arg<0>(ctx), codes = arg<1>(ctx);
    // Measuring works without an element: the line height comes from a game constant, glyphs are
    // looked up in the first table only, and spacing and icon widths add nothing. A text with two
    // breaks is three constants high.
    const f32 line_const = ld_f(ctx, text_line_height_const);
    f32 height = line_const, line = 0.0f, widest = 0.0f;
    for (u32 i = 0; i <= 511; ++i) {
        poll(ctx);
        s16 k = ld<s16>(ctx, codes + 2 * i);
        if (k == -1 || k == 255 || k == 12) break;
        if (k == 1) {
            height = fadd(height, line_const);
            widest = fmax_(widest, line);
            line = 0.0f;
        } else if (k == 22 || k == 25) {
            i += 2;
        } else if (k != 0 && k != 21) {
            u32 g = text_glyph_record(ctx, text_lookup(ctx, glyph_table_first, (u16)k), self);
            line = fadd(line, cvt_s_w((s32)ld<u16>(ctx, g + 36)));
        }
    }
    // The last line has no break after it, so it is compared here. Full glyph widths are summed
    // and then doubled: a widest line of 24 and 20 is reported as 88.
    widest = fmax_(widest, line);
    st_f(ctx, out, fmul(widest, 2.0f));
    st_f(ctx, out + 4, height);
}

// ---- GlyphSource -------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00147260, 0xE0, func_00147260) {
    u32 s = arg<0>(ctx);
    u32 code = arg<1>(ctx) & 0xFFFF;
    // The small flag and the code are stored before slot 8 looks up the glyph, because the lookup
    // may ask the source for its flag and must not see that of the previous glyph.
    st<u8>(ctx, s + 12, (u8)arg<2>(ctx));
    st<u16>(ctx, s + 8, (u16)code);
    s32 index = (s16)vcall(ctx, s, 16, 8, self, code);
    st<u16>(ctx, s + 10, (u16)index);
    u32 g = text_glyph_record(ctx, index, self);
    st_f(ctx, s, cvt_s_w((s32)(ld<u16>(ctx, g + 36) >> 1)));
    st_f(ctx, s + 4, cvt_s_w((s32)ld<u16>(ctx, g + 38)));
    st<u32>(ctx, s + 20, g + 16 + ld<u16>(ctx, g + 28));
}

GUEST_FUNCTION_EU(0x00147340, 0x110, func_00147340) {
    u32 s = arg<0>(ctx);
    u16 code = (u16)arg<1>(ctx);
    bool small = vcall(ctx, s, 16, 32, self) != 0;
    s32 index = text_lookup(ctx, small ? glyph_table_small : glyph_table_first, code);
    // Moves a small glyph's index past the first table, as text_index does. The result is cut to
    // 16 bits and sign-extended.
    if (vcall(ctx, s, 16, 32, self) != 0) index = (s16)(ld<u16>(ctx, glyph_table_first) + index);
    ret(ctx, (u32)(s32)(s16)index);
}

// ---- Icon parts -------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00145EF0, 0x60, func_00145EF0) {
    u32 o = arg<0>(ctx);
    u32 count = arg<1>(ctx) & 0xFFFF;
    u32 data = ld<u32>(ctx, call(ctx, func_00139590, self));
    u32 picture = call(ctx, func_0022AC70, self, data, 4u);
    call(ctx, func_00145F50, self, o, picture, 0x0041A4D0u, count);
}

GUEST_FUNCTION_EU(0x00145F50, 0x1F0, func_00145F50) {
    u32 o = arg<0>(ctx), picture = arg<1>(ctx), table = arg<2>(ctx);
    u32 count = arg<3>(ctx) & 0xFFFF;
    TextElement::part_count.set(ctx, o, (u16)count);
    TextElement::cells.set(ctx, o, table);
    u32 image = call(ctx, func_00100670, self, 64u);
    if (image != 0) image = call(ctx, func_0014F940, self, image);
    TextElement::sheet.set(ctx, o, image);
    u32 record = call(ctx, func_00156320, self, o);
    call(ctx, func_0014F0A0, self, image, picture, record, -1, 0u);
    // Each array has 16 bytes in front of its first entry, hence the extra size: 10 elements take
    // 3,856 bytes and 10 records 496. func_00147110 depends on this when it steps back 16 bytes to
    // free the records.
    u32 block = call(ctx, func_00100530, self, count * 384 + 16);
    u32 elements = block != 0 ? call(ctx, func_00102580, self, block, 0x0014E400u, 0x0014E280u, 384u, count) : 0;
    TextElement::part_elements.set(ctx, o, elements);
    block = call(ctx, func_00100530, self, count * 48 + 16);
    u32 records = block != 0 ? call(ctx, func_00102580, self, block, 0x00146140u, 0u, 48u, count) : 0;
    TextElement::part_records.set(ctx, o, records);
    if (elements == 0 || records == 0) log_line("text", "icon parts of %08X: no memory for %u parts; none are shown", o, count);
    // This must be set before the loop, since text_parts answers 0 without it and no part would be
    // prepared. If either array is missing, the null check there still keeps the count at 0.
    TextElement::parts_built.set(ctx, o, 1);
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        u32 e = text_part_element(ctx, o, i);
        vcall(ctx, e, 8, 20, self);
        st<u32>(ctx, e + 160, TextElement::sheet.get(ctx, o));
        st_f(ctx, e + 172, 0.0f);
        st_f(ctx, e + 180, 1.0f);
        st_f(ctx, e + 176, 0.0f);
        st_f(ctx, e + 184, 1.0f);
        Frame f(ctx, 0x10);
        st_vec(ctx, f.at(0), {{0, 0, 0, 1.0f}});
        call(ctx, func_0014E770, self, e, f.at(0));
        vcall(ctx, e, 8, 36, self);
        u32 r = text_part_record(ctx, o, i);
        // Each part starts out free; func_00145910 fills in position and cell when it hands one
        // out.
        st<u8>(ctx, r, 0);
        st_vec(ctx, r + 16, {{0, 0, 1.0f, 1.0f}});
        st<u16>(ctx, r + 32, 0);
    }
    TextElement::parts_built.set(ctx, o, 1);
}

GUEST_FUNCTION_EU(0x00146140, 0x20, func_00146140) {
    // The array builder at 0x00146140 runs this for each record. It sets only the vector at +16,
    // and the use byte and cell number wait for the pool loop.
    st_vec(ctx, arg<0>(ctx) + 16, {{0, 0, 0, 1.0f}});
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x00145910, 0xE0, func_00145910) {
    u32 o = arg<0>(ctx);
    u32 code = arg<1>(ctx) & 0xFFFF;
    u32 n = text_parts(ctx, o);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 r = text_part_record(ctx, o, i);
        // The first free record is taken. When all are in use, or there is no pool, the function
        // falls through and returns 0, so the icon is left out and takes no room.
        if (ld<u8>(ctx, r) != 0) continue;
        st<u8>(ctx, r, 1);
        // The record keeps x in picture units, twice the cursor's, while y is the bottom of the
        // line undoubled. Left margin 8 and cursor 12 give x = 40.
        st_f(ctx, r + 16, fmul(fadd(TextElement::left_margin.get(ctx, o), TextElement::cursor_x.get(ctx, o)), 2.0f));
        st_f(ctx, r + 20, fadd(fadd(TextElement::cursor_y.get(ctx, o), TextElement::top_margin.get(ctx, o)), TextElement::line_height.get(ctx, o)));
        st<u16>(ctx, r + 32, (u16)code);
        // Cells are 16 bytes each with the width at +4. The code is used as an index without a
        // check, so it must lie within the table.
        u32 w = ld<u16>(ctx, TextElement::cells.get(ctx, o) + 16 * code + 4);
        // Placing comes last because func_001459F0 reads the use byte, position and cell number
        // back from the record.
        call(ctx, func_001459F0, self, o, i);
        ret(ctx, w);
        return;
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001459F0, 0x320, func_001459F0) {
    u32 o = arg<0>(ctx);
    u32 i = arg<1>(ctx) & 0xFFFF;
    if (i >= text_parts(ctx, o)) return;
    u32 r = text_part_record(ctx, o, i), e = text_part_element(ctx, o, i);
    u32 cell = TextElement::cells.get(ctx, o) + 16 * ld<u16>(ctx, r + 32);
    auto u16f = [&](u32 at) { return cvt_s_w((s32)ld<u16>(ctx, cell + at)); };
    // The four halfwords from +8 are the cell's rectangle in the sheet, each moved by half a unit.
    // The size at +4 and +6 is passed on unchanged.
    st_f(ctx, e + 172, fadd(u16f(8), 0.5f));
    st_f(ctx, e + 176, fadd(u16f(10), 0.5f));
    st_f(ctx, e + 180, fadd(u16f(12), 0.5f));
    st_f(ctx, e + 184, fadd(u16f(14), 0.5f));
    st_f(ctx, e + 164, u16f(4));
    st_f(ctx, e + 168, u16f(6));
    Vec4 p = ld_vec(ctx, o + TextElement::position), q = ld_vec(ctx, r + 16);
    f32 x = fadd(cvt_s_w(ld<s16>(ctx, cell)), fadd(p.v[0], q.v[0]));
    // Taking off the cell height stands the icon on the line like a glyph: box y 100, record y 44,
    // cell offset 0 and height 24 give 120. The sum starts from the box position each time, so
    // repeated calls do not drift.
    f32 y = fsub(fadd(cvt_s_w(ld<s16>(ctx, cell + 2)), fadd(p.v[1], q.v[1])), u16f(6));
    Frame f(ctx, 0x10);
    st_vec(ctx, f.at(0), {{x, y, fadd(p.v[2], q.v[2]), 1.0f}});
    call(ctx, func_0014E770, self, e, f.at(0));
    call(ctx, func_00162CD0, self, e + 192, TextElement::alpha.get(ctx, o));
    vcall(ctx, e, 8, 36, self);
    // A part is visible only if its record is in use and the box itself is not hidden, so placing
    // icons in a hidden box does not reveal them.
    bool shown = RootObject::hidden.get(ctx, text_root(ctx, o)) == 0 && ld<u8>(ctx, r) != 0;
    text_part_root_call(ctx, e, 28, shown ? 0 : 1, self);
}

GUEST_FUNCTION_EU(0x00145880, 0x90, func_00145880) {
    u32 o = arg<0>(ctx);
    call(ctx, func_0014DDB0, self, o);
    for (u32 i = 0; i < text_parts(ctx, o); ++i) {
        poll(ctx);
        // After the base update, used parts are placed again so that icons follow the box's
        // position and alpha. Free parts need no placing and are skipped.
        if (ld<u8>(ctx, text_part_record(ctx, o, i)) != 0) call(ctx, func_001459F0, self, o, i);
    }
}

GUEST_FUNCTION_EU(0x00147110, 0x80, func_00147110) {
    u32 o = arg<0>(ctx);
    u32 image = TextElement::sheet.get(ctx, o);
    if (image != 0) vcall(ctx, image, 60, 8, self, 1u);
    TextElement::sheet.set(ctx, o, 0);
    // The elements go back with the same destructor address they were built with. The records were
    // built with none, so their block is freed directly from its true start, 16 bytes before the
    // first record.
    call(ctx, func_001022C0, self, TextElement::part_elements.get(ctx, o), 0x0014E280u);
    TextElement::part_elements.set(ctx, o, 0);
    u32 records = TextElement::part_records.get(ctx, o);
    if (records != 0) call(ctx, func_00100430, self, records - 16);
    TextElement::part_records.set(ctx, o, 0);
    TextElement::cells.set(ctx, o, 0);
    // With the pointers and this flag cleared, text_parts answers 0 again. Later hide, reset or
    // placing calls then find no parts, and a new pool can be built.
    TextElement::parts_built.set(ctx, o, 0);
}

}  // namespace guest
