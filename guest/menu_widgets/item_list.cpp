// The item-list widget: its constructor and clean-up, the cursor moves and getters, and the
// per-frame update that reads the pad, moves the cursor, places the highlight and the scroll
// arrows, and leaves the choice in the widget.
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Runs a scrolling list of items: pad input moves a cursor and a window of visible rows, and the
// choice is left in the widget for its owner to read. Each update runs the base steps first, then
// input while the widget is fully shown, then places the highlight and the two arrows from the new
// state, and steps the looping curve last. The cursor record inside the widget is the shared
// state, changed by the move helpers and read by the placement code. Set-up must have filled the
// items and enabled flags before input is handled.
GUEST_DECLARE_EU(func_00228100);   // MenuWidget constructor
GUEST_DECLARE_EU(func_002283C0);   // widget timer step
GUEST_DECLARE_EU(func_00224300);   // item-list update
GUEST_DECLARE(func_00138DE0);   // the pad state block
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);   // pressed buttons of a port
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);   // repeating buttons of a port
GUEST_DECLARE_EU(func_0013BA20);   // list cursor move toward a target
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);   // sound effect request
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);   // Element2D set_depth
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);   // colour record alpha
GUEST_DECLARE2(func_00226840, 0x00226840, 0x00228720);  // highlight update
GUEST_DECLARE_EU(func_00226640);   // looping curve step
GUEST_DECLARE_EU(func_001F1A30);   // KeyframeCurve destructor

namespace {
constexpr DataAddr il_vt = 0x004D8C60, il_vt_b = 0x004D8C68, il_vt_c = 0x004D8C74, il_vt_node = 0x004D8CB0;
constexpr u32 il_centre_limit = 0x004FFC34;
constexpr u16 il_cross = 0x4000, il_circle = 0x2000, il_up = 0x10, il_down = 0x40, il_right = 0x20, il_left = 0x80;
constexpr u32 il_sound_move = 1, il_sound_confirm = 2, il_sound_cancel = 3, il_sound_refused = 4;
// Byte offsets into the widget's method table. Position, extent and margins answer the address of
// floats, the level comes back as a float result, and the offset is written to a buffer.
constexpr u32 il_slot_position = 132, il_slot_extent = 140, il_slot_margins = 148, il_slot_level = 156,
              il_slot_offset = 172;

// The cursor stored and the window kept around it, one row at a time.
void il_window(GuestContext* ctx, u32 c, s16 cur) {
    using namespace ListCursor;
    // The window slides down by one row at most, so a longer jump must set the first row
    // beforehand. With first 2 and 5 visible, cursor 7 gives 7 - 2 = 5, and first becomes 3 to
    // show rows 3 to 7. Moving up, first simply becomes the cursor.
    cursor.set(ctx, c, cur);
    if (cur < first.get(ctx, c))
        first.set(ctx, c, cur);
    else if (cur - first.get(ctx, c) >= visible.get(ctx, c))
        first.set(ctx, c, (s16)(first.get(ctx, c) + 1));
}

// Cursor up or down by a step, with the window kept around the cursor; 1, or the wrap byte when
// the cursor passed an end.
u32 il_cursor_up(GuestContext* ctx, u32 c, s16 step) {
    using namespace ListCursor;
    s16 cur = (s16)(cursor.get(ctx, c) - step);
    u32 result = 1;
    if (cur < 0) {
        u8 w = wrap.get(ctx, c);
        // With 10 rows, 4 visible and the cursor at 0, a step of 1 gives -1, which wraps to 9 with
        // first at 6. Without wrap both become 0 and the result is 0, so the caller counts no
        // move. This needs at least one row, a step no longer than the list and no more visible
        // rows than rows.
        cur = w ? (s16)(count.get(ctx, c) + cur) : 0;
        first.set(ctx, c, w ? (s16)(count.get(ctx, c) - visible.get(ctx, c)) : 0);
        result = w;
    }
    il_window(ctx, c, cur);
    return result;
}

u32 il_cursor_down(GuestContext* ctx, u32 c, s16 step) {
    using namespace ListCursor;
    s16 cur = (s16)(cursor.get(ctx, c) + step);
    u32 result = 1;
    if (!(cur < count.get(ctx, c))) {
        u8 w = wrap.get(ctx, c);
        // The mirror case: with 10 rows and 4 visible, cursor 9 plus 1 gives 10, which wraps to 0
        // with first 0, or stays at 9 with first 6. A one-row list with wrap returns 1 although
        // its cursor stays on row 0.
        cur = w ? (s16)(cur - count.get(ctx, c)) : (s16)(count.get(ctx, c) - 1);
        first.set(ctx, c, w ? 0 : (s16)(count.get(ctx, c) - visible.get(ctx, c)));
        result = w;
    }
    il_window(ctx, c, cur);
    return result;
}

void il_sound(GuestContext* ctx, u32 number, u32 ra) {
    u32 system = call(ctx, func_00139590, ra);
    call(ctx, func_001B5FF0, ra, ld<u32>(ctx, system + 16), number, 127u, 64u);
}

u32 il_slot(GuestContext* ctx, u32 w, u32 slot, u32 ra) { return vcall(ctx, w, MenuWidget::vptr.offset, slot, ra); }

f32 il_level(GuestContext* ctx, u32 w, u32 ra) {
    // The float result is fetched straight after the call, before another call can replace it.
    il_slot(ctx, w, il_slot_level, ra);
    return ret_f_of(ctx);
}

// Slot +172 answers a float pair by value into the buffer it is given first.
f32 il_offset(GuestContext* ctx, u32 w, u32 buffer, u32 index, u32 ra) {
    // The buffer has to be the first argument and the widget the second, so the method is looked
    // up by hand; the usual helper passes the object first.
    call_ptr(ctx, ld<u32>(ctx, MenuWidget::vptr.get(ctx, w) + il_slot_offset), ra, buffer, w);
    return ld_f(ctx, buffer + 4 * index);
}

// Repeated window moves toward a target row: a move counts when the first visible row changed.
bool il_window_moves(GuestContext* ctx, u32 w, bool down, u32 ra) {
    using namespace ItemListWidget;
    bool changed = false;
    u32 c = w + cursor_record;
    for (u16 i = 0; i < repeat.get(ctx, w); ++i) {
        poll(ctx);
        s16 f = ListCursor::first.get(ctx, c);
        // The target is the row just outside the window: with first 3 and 5 visible, row 8 going
        // down or row 2 going up. At the top the target is -1, passed on as the 16-bit value
        // 0xFFFF.
        s16 target = down ? (s16)(ListCursor::visible.get(ctx, c) + f) : (s16)(f - 1);
        call(ctx, func_0013BA20, ra, c, (u32)(u16)target);
        if (ListCursor::first.get(ctx, c) != f) changed = true;
    }
    return changed;
}

// The page moves of LEFT and RIGHT: a whole page, clamped to the ends; at an end, one step.
bool il_page(GuestContext* ctx, u32 c, bool right) {
    using namespace ListCursor;
    s16 c0 = cursor.get(ctx, c), n = count.get(ctx, c), r = visible.get(ctx, c);
    if (right) {
        // Only from the last row does RIGHT become a single step, which lets it wrap if the list
        // allows that. LEFT does the same from row 0.
        if (c0 == n - 1) {
            il_cursor_down(ctx, c, 1);
        } else {
            cursor.set(ctx, c, (s16)(c0 + r));
            first.set(ctx, c, (s16)(first.get(ctx, c) + r));
            // With 20 rows and 6 visible, cursor 15 and first 12 become 21 and 18, then are
            // clamped to 19 and 14. From cursor 10 and first 9 the cursor lands on 16, which is
            // valid, and only first is pulled back from 15 to 14.
            if (cursor.get(ctx, c) >= n) {
                cursor.set(ctx, c, (s16)(n - 1));
                first.set(ctx, c, (s16)(n - r));
            } else if (first.get(ctx, c) > n - r) {
                first.set(ctx, c, (s16)(n - r));
            }
        }
    } else {
        if (c0 == 0) {
            il_cursor_up(ctx, c, 1);
        } else {
            cursor.set(ctx, c, (s16)(c0 - r));
            first.set(ctx, c, (s16)(first.get(ctx, c) - r));
            // Going left with 6 visible, cursor 4 and first 2 both go below zero and become 0.
            // Cursor 8 and first 5 give 2 and -1, so only first is corrected.
            if (cursor.get(ctx, c) < 0) {
                cursor.set(ctx, c, 0);
                first.set(ctx, c, 0);
            } else if (first.get(ctx, c) < 0) {
                first.set(ctx, c, 0);
            }
        }
    }
    return cursor.get(ctx, c) != c0;
}

// The highlight's pulse restarts after a cursor move.
void il_reset_highlight(GuestContext* ctx, u32 hl) {
    // The caller must have a highlight, as the address is not tested here. Clearing the phase
    // alone is not enough: the pool's two words and every sprite's state are cleared with it.
    CursorHighlight::phase.set(ctx, hl, 0.0f);
    u32 pool = hl + CursorHighlight::pool;
    HighlightSpritePool::word_a.set(ctx, pool, 0);
    HighlightSpritePool::word_b.set(ctx, pool, 0);
    for (u32 i = 0; i < HighlightSpritePool::sprites; ++i) {
        poll(ctx);
        HighlightSprite::state.set(ctx, pool + HighlightSprite::size_of * i, 0);
    }
}

void il_input(GuestContext* ctx, u32 w, u32 ra) {
    using namespace ItemListWidget;
    // The port is widened with its sign, so a stored 0xFFFF is passed as 0xFFFFFFFF and not as
    // 65535.
    u32 port_arg = (u32)(s32)(s16)port.get(ctx, w);
    if (decided.get(ctx, w) == 0 && input_enabled.get(ctx, w) == 1) {
        u32 pressed = call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), port_arg);
        // Cross wins over circle: with both pressed in one frame, circle is not looked at even if
        // the confirm is refused.
        if (pressed & il_cross) {
            u16 cur = cursor.get(ctx, w);
            u8 on = ld<u8>(ctx, enabled.get(ctx, w) + cur);
            // A locked confirm on an enabled row does nothing and makes no sound, while a disabled
            // row gives the refusal sound whether or not confirm is locked.
            if (confirm_locked.get(ctx, w) == 0 && on != 0) {
                il_sound(ctx, il_sound_confirm, ra);
                decision.set(ctx, w, (s16)cur);
                decided.set(ctx, w, 1);
            }
            if (on == 0) il_sound(ctx, il_sound_refused, ra);
        } else if ((pressed & il_circle) && cancel_locked.get(ctx, w) == 0) {
            il_sound(ctx, il_sound_cancel, ra);
            // -1 marks a cancel, as row numbers start at 0. The decision has a meaning only while
            // decided is set; neither the constructor nor the clean-up resets it.
            decision.set(ctx, w, -1);
            decided.set(ctx, w, 1);
        }
    }
    // The test is repeated because the block above may just have set decided; the cursor then
    // stays on the chosen row for the rest of this frame.
    if (decided.get(ctx, w) == 0 && input_enabled.get(ctx, w) == 1) {
        u32 held = call(ctx, func_0013DFC0, ra, call(ctx, func_00138DE0, ra), port_arg);
        bool changed = false;
        u32 c = w + cursor_record;
        bool cursor_style = highlight_on.get(ctx, w) != 0;
        if (held & il_up) {
            // With the highlight on, the cursor moves one row and the window follows. With it off,
            // the window itself is scrolled.
            if (cursor_style ? il_cursor_up(ctx, c, 1) != 0 : il_window_moves(ctx, w, false, ra)) changed = true;
        }
        if (held & il_down) {
            if (cursor_style ? il_cursor_down(ctx, c, 1) != 0 : il_window_moves(ctx, w, true, ra)) changed = true;
        }
        if (page_keys.get(ctx, w) != 0) {
            if ((held & il_right) && il_page(ctx, c, true)) changed = true;
            if ((held & il_left) && il_page(ctx, c, false)) changed = true;
        }
        // Several moves in one frame, such as down and a page, still give one sound and one
        // highlight restart.
        if (changed) {
            il_sound(ctx, il_sound_move, ra);
            if (cursor_style) {
                u32 hl = highlight.get(ctx, w);
                if (hl != 0) il_reset_highlight(ctx, hl);
            }
        }
    }
    // Refreshes the base widget's copy of the first row, also when input was blocked above. The
    // highlight placement takes its centring range from this copy.
    MenuWidget::first_visible.set(ctx, w, first.get(ctx, w));
}

void il_place_highlight(GuestContext* ctx, u32 w, u32 hl, u32 ra) {
    using namespace ItemListWidget;
    Frame f(ctx, 0x20);
    u32 pair = f.at(0x10);
    u32 at = il_slot(ctx, w, il_slot_position, ra);
    f32 v[4];
    for (u32 i = 0; i < 4; ++i) v[i] = ld_f(ctx, at + 4 * i);  // no poll: a four-float copy
    f32 ox = il_offset(ctx, w, pair, 0, ra);
    f32 mx = ld_f(ctx, il_slot(ctx, w, il_slot_margins, ra));
    v[0] = fadd(v[0], fadd(mx, ox));
    f32 oy = il_offset(ctx, w, pair, 1, ra);
    f32 my = ld_f(ctx, il_slot(ctx, w, il_slot_margins, ra) + 4);
    v[1] = fadd(v[1], fadd(my, oy));
    // The highlight sits at the cursor's row inside the window, not in the whole list: cursor 7
    // with first 3 is row 4.
    f32 d = cvt_s_w((s32)(u16)(cursor.get(ctx, w) - first.get(ctx, w)));
    if (MenuWidget::row_pitch.get(ctx, w) == 0.0f)
        v[1] = fadd(v[1], fmul(d, ld_f(ctx, text_line_height_const)));
    else
        v[1] = fadd(v[1], fmul(d, ld_f(ctx, il_slot(ctx, w, il_slot_margins, ra) + 4)));
    u32 items = MenuWidget::items.get(ctx, w);
    u32 item = items + MenuItemText::size_of * cursor.get(ctx, w);
    f32 band = CursorHighlight::width.get(ctx, hl);
    if (ld<u16>(ctx, item + 488) & 1) {
        f32 x = ld_f(ctx, il_slot(ctx, w, il_slot_position, ra));
        f32 ew = ld_f(ctx, il_slot(ctx, w, il_slot_extent, ra));
        // For an item with bit 0 set at +488 the band is centred on the widget, and the margin and
        // offset added above are discarded. With x 100, extent 200 and band 120, the result is 100
        // + 100 - 60 = 140.
        v[0] = fsub(fadd(x, fmul(0.5f, ew)), fdiv(band, 2.0f));
    }
    for (u32 i = 0; i < 4; ++i) st_f(ctx, hl + 32 + 4 * i, v[i]);  // no poll: a four-float store

    // Centring of the visible items on the band, up to the limit word (bounded by the items).
    s32 s = MenuWidget::first_visible.get(ctx, w);
    s32 e = (s32)rows.get(ctx, w) + s;
    s32 g = ld<s32>(ctx, il_centre_limit);
    s32 n = count.get(ctx, w);
    // A window ending before the limit word is extended to that word; otherwise the range stops at
    // the window's end or the row count, whichever is lower. With first 2, 5 rows and 6 items the
    // end is 7: a limit word of 0 gives 6, while one of 10 gives 10, which the check below cuts to
    // the items present.
    s32 limit = e < g ? g : (e < n ? e : n);
    s32 owned = MenuWidget::item_count.get(ctx, w);
    if (limit > owned) {
        static bool logged;
        if (!logged)
            log_line("guest", "item list %08X: centring limit %d is past its %d items; stopped there", w, limit, owned);
        logged = true;
        limit = owned;
    }
    band = CursorHighlight::width.get(ctx, hl);
    for (u16 i = (u16)s; (s32)i < limit; ++i) {
        poll(ctx);
        u32 it = items + MenuItemText::size_of * i;
        if (ld<u16>(ctx, it + 488) & 1) continue;
        // The indent is truncated to a whole number: band 200 and item width 81 give 100 - 40.5 =
        // 59.5, stored as 59. An item wider than the band gets a negative indent.
        st<s32>(ctx, it + 492, cvt_w_s(fsub(fdiv(band, 2.0f), fdiv(MenuItemText::width.get(ctx, it), 2.0f))));
    }
    f32 step = MenuWidget::node_step.get(ctx, w);
    f32 level = il_level(ctx, w, ra);
    call(ctx, func_00226840, ra, hl, step, level);
}

// One scroll arrow: placed and shown, or hidden; its alpha follows the widget's level.
void il_arrow(GuestContext* ctx, u32 w, u32 e, bool hidden, bool down, f32 cx, f32 z, u32 ra) {
    u32 root = ld<u32>(ctx, e + 12);
    if (!hidden) {
        // The element's x is its left edge, so half its width is taken off the centre: centre 160
        // and width 16 give 152.
        st_f(ctx, e + 32, fsub(cx, fmul(0.5f, ld_f(ctx, e + 164))));
        call(ctx, func_0014E7A0, ra, e, z);
        u32 curve = ItemListWidget::curve.get(ctx, w);
        // The curve's value moves the arrow only if the curve exists and its byte at +81 is set;
        // otherwise the arrow rests.
        f32 b = curve != 0 && ld<u8>(ctx, curve + 81) != 0 ? ld_f(ctx, curve + 16) : 0.0f;
        f32 y = ld_f(ctx, il_slot(ctx, w, il_slot_position, ra) + 4);
        if (down) {
            f32 eh = ld_f(ctx, il_slot(ctx, w, il_slot_extent, ra) + 4);
            f32 my = ld_f(ctx, il_slot(ctx, w, il_slot_margins, ra) + 4);
            // The value is added here and subtracted for the upper arrow, so both move outwards
            // together. With y 100, extent 200, margin 8 and value 3, the lower arrow goes to 295
            // and the upper one to 97.
            st_f(ctx, e + 36, fadd(fsub(fadd(y, eh), my), b));
        } else {
            st_f(ctx, e + 36, fsub(y, b));
        }
    }
    // A hidden arrow keeps its old place, but its flag, alpha and slot +36 call are still carried
    // out each time.
    vcall(ctx, root, 16, 28, ra, hidden ? 1u : 0u);
    call(ctx, func_00162CD0, ra, e + 192, il_level(ctx, w, ra));
    vcall(ctx, e, 8, 36, ra);
}
}  // namespace

GUEST_FUNCTION2(0x002265B0, 0x90, 0x00228490, 0x90, func_002265B0) {
    using namespace ItemListWidget;
    u32 w = arg<0>(ctx);
    call(ctx, func_00228100, self, w);
    // This class's four tables are stored after the base constructor has run, so that they are the
    // ones left in place.
    MenuWidget::vptr.set(ctx, w, il_vt);
    MenuWidget::vptr_b.set(ctx, w, il_vt_b);
    MenuWidget::vptr_c.set(ctx, w, il_vt_c);
    MenuWidget::node_vptr.set(ctx, w, il_vt_node);
    // Zero here means not created, which lets the clean-up and the update run on a list that was
    // never set up with a highlight or a curve.
    highlight.set(ctx, w, 0);
    curve.set(ctx, w, 0);
    input_enabled.set(ctx, w, 1);
    decided.set(ctx, w, 0);
    confirm_locked.set(ctx, w, 0);
    cancel_locked.set(ctx, w, 0);
    page_keys.set(ctx, w, 0);
    enabled.set(ctx, w, 0);
    size_locked.set(ctx, w, 0);
    fixed_rows_asked.set(ctx, w, 0);
    ret(ctx, w);
}

GUEST_FUNCTION_EU(0x00226380, 0x120, func_00226380) {
    using namespace ItemListWidget;
    u32 w = arg<0>(ctx);
    mw_release_contents(ctx, w, self);
    u32 hl = highlight.get(ctx, w);
    // Each address is cleared after its release, so a repeated clean-up does not release the
    // highlight or curve twice.
    if (hl != 0) vcall(ctx, hl, CursorHighlight::vptr.offset, 8, self, 1u);
    highlight.set(ctx, w, 0);
    u32 c = curve.get(ctx, w);
    if (c != 0) {
        // The curve is torn down and its storage given back in two separate calls, whereas the
        // highlight needs one call through its own table.
        call(ctx, func_001F1A30, self, c, -1);
        call(ctx, func_001004B0, self, c);
    }
    curve.set(ctx, w, 0);
    // The flags go back through a different call from the curve's storage, matching the separate
    // allocator that set-up used for them.
    call(ctx, func_00100430, self, enabled.get(ctx, w));
    enabled.set(ctx, w, 0);
    decided.set(ctx, w, 0);
    cancel_locked.set(ctx, w, 0);
    confirm_locked.set(ctx, w, 0);
    input_enabled.set(ctx, w, 1);
    page_keys.set(ctx, w, 0);
    size_locked.set(ctx, w, 0);
    fixed_rows_asked.set(ctx, w, 0);
}

// The step is read as a signed 16-bit number. Only the cursor record changes here; the move sound
// and the highlight restart belong to the input step.
GUEST_FUNCTION2(0x00224F00, 0xA0, 0x00226D40, 0xA0, func_00224F00) { ret(ctx, il_cursor_up(ctx, arg<0>(ctx), arg<1, s16>(ctx))); }

GUEST_FUNCTION2(0x00224FA0, 0xA0, 0x00226DE0, 0xA0, func_00224FA0) { ret(ctx, il_cursor_down(ctx, arg<0>(ctx), arg<1, s16>(ctx))); }

// The halfword is returned without its sign, so a stored -1 would read as 65535.
GUEST_FUNCTION_EU(0x00225040, 0x10, func_00225040) { ret(ctx, ld<u16>(ctx, arg<0>(ctx) + 2)); }

GUEST_FUNCTION_EU(0x00225050, 0x10, func_00225050) { ret(ctx, ld<u16>(ctx, arg<0>(ctx) + 6)); }

GUEST_FUNCTION_EU(0x00224300, 0xC00, func_00224300) {
    using namespace ItemListWidget;
    u32 w = arg<0>(ctx);
    call(ctx, func_00227950, self, w);
    call(ctx, func_002283C0, self, w);
    // Input waits for the fully shown state, but the placement below runs in every fade state. It
    // comes after input so that a cursor move is visible in the same frame.
    if (MenuWidget::fade_state.get(ctx, w) == k_fade_shown) il_input(ctx, w, self);

    if (highlight_on.get(ctx, w) != 0) {
        u32 hl = highlight.get(ctx, w);
        if (hl != 0) il_place_highlight(ctx, w, hl, self);
    }

    f32 ew = ld_f(ctx, il_slot(ctx, w, il_slot_extent, self));
    f32 cx = fadd(fdiv(ew, 2.0f), ld_f(ctx, il_slot(ctx, w, il_slot_position, self)));
    f32 z = fadd(4.0f, ld_f(ctx, il_slot(ctx, w, il_slot_position, self) + 8));
    u32 part = mw_active_part(ctx, w);
    if (part != 0) {
        s16 n = (s16)count.get(ctx, w), r = (s16)rows.get(ctx, w), top = (s16)first.get(ctx, w);
        // The upper arrow is hidden at the first row and the lower one at the last window: with 10
        // rows and 4 visible, that is first 6, since 10 - 4 <= 6. If all rows fit, both are
        // hidden.
        il_arrow(ctx, w, part + WidgetPart::element_a, r >= n || top <= 0, false, cx, z, self);
        il_arrow(ctx, w, part + WidgetPart::element_b, r >= n || n - r <= top, true, cx, z, self);
    } else {
        static bool logged;
        if (!logged) log_line("guest", "item list %08X: update without an active part; arrows skipped", w);
        logged = true;
    }
    u32 c = curve.get(ctx, w);
    // The curve advances after the arrows have read it, so they show the value left by the
    // previous update.
    if (c != 0) call(ctx, func_00226640, self, c);
}

GUEST_FUNCTION_EU(0x00223FD0, 0x80, func_00223FD0) {
    u32 w = arg<0>(ctx);
    call(ctx, func_00224300, self, w);
    // The update must come first, since it may set decided in this very call. The choice then
    // starts the hide at once, and decided stays set for the owner to read.
    if (MenuWidget::fade_state.get(ctx, w) == k_fade_idle || ItemListWidget::decided.get(ctx, w) == 0) return;
    mw_hide(ctx, w, self);
}

// The Japanese program's highlight restart for its menu screens: the reset a cursor move makes,
// then one highlight update with no step and level 0.0. It reads the highlight without a test, as
// only lists built with one call it.
GUEST_FUNCTION_JP(0x00226EA0, 0x60, func_00226EA0) {
    u32 hl = ItemListWidget::highlight.get(ctx, arg<0>(ctx));
    il_reset_highlight(ctx, hl);
    call(ctx, func_00226840, self, hl, 0.0f, 0.0f);
}

}  // namespace guest
