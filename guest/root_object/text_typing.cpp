// The text window's per-frame state machine and typing loop, its text codes, the GlyphSource
// accessors and the this-adjusting entries of the window's vtables.
#include "guest/root_object/clock_tree.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE(func_00138DE0);  // the PadTask
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pressed buttons of a port
GUEST_DECLARE_EU(func_00173760);  // prompt: both options finished
GUEST_DECLARE_EU(func_001737E0);  // prompt: both option windows ready
GUEST_DECLARE_EU(func_00173850);  // prompt: confirm
GUEST_DECLARE_EU(func_001738A0);  // prompt: attach
GUEST_DECLARE_EU(func_00173910);  // prompt: select an option's message
GUEST_DECLARE_EU(func_00173AC0);  // prompt: selector register
GUEST_DECLARE_EU(func_00173AE0);  // prompt: layout
GUEST_DECLARE_EU(func_00173B60);  // prompt: build the option windows
GUEST_DECLARE_EU(func_00173E30);  // prompt destructor
GUEST_DECLARE_EU(func_00173EA0);  // prompt constructor
GUEST_DECLARE2(func_0014DD60, 0x0014DD60, 0x0014DF70);
GUEST_DECLARE2(func_0014DCC0, 0x0014DCC0, 0x0014DED0);
GUEST_DECLARE_EU(func_002A70A0);
GUEST_DECLARE_EU(func_002A70F0);
GUEST_DECLARE_EU(func_002A7140);
GUEST_DECLARE_EU(func_00143530);
GUEST_DECLARE_EU(func_00143470);
GUEST_DECLARE_EU(func_001434C0);
GUEST_DECLARE_EU(func_001434F0);
GUEST_DECLARE_EU(func_001433D0);
GUEST_DECLARE2(func_00143130, 0x00143130, 0x00143310);
GUEST_DECLARE_EU(func_00144A10);
GUEST_DECLARE_EU(func_001469E0);
GUEST_DECLARE_EU(func_00146A10);
GUEST_DECLARE_EU(func_00146BE0);
GUEST_DECLARE_EU(func_00146BF0);

namespace {
// A GlyphSource's class table and its base's, in the selected release (the Japanese handler's
// ruby run builds its sources on the stack too).
constexpr DataAddr vt_glyph_source = 0x004C8B50;
constexpr DataAddr vt_glyph_source_base = 0x004C8DE0;

// Window fields of the TextElement part, by the window's offsets.
constexpr u32 tw_small = 424, tw_cursor_x = 432, tw_cursor_y = 436, tw_left_margin = 464, tw_top_margin = 456;

u32 tw_cursor(GuestContext* ctx, u32 w) { return TextWindow::cursor.get(ctx, w); }
u32 tw_text(GuestContext* ctx, u32 w) { return ld<u32>(ctx, tw_cursor(ctx, w)); }
s32 tw_index(GuestContext* ctx, u32 w) { return ld<s16>(ctx, tw_cursor(ctx, w) + 4); }
void tw_set_index(GuestContext* ctx, u32 w, s32 i) { st<s16>(ctx, tw_cursor(ctx, w) + 4, (s16)i); }
s16 tw_entry(GuestContext* ctx, u32 w, s32 at) { return ld<s16>(ctx, tw_text(ctx, w) + 2 * (u32)at); }
void tw_flag(GuestContext* ctx, u32 w, u32 at, u8 bits, bool on) {
    u8 v = ld<u8>(ctx, w + at);
    st<u8>(ctx, w + at, on ? (u8)(v | bits) : (u8)(v & ~bits));
}
bool tw_bit(GuestContext* ctx, u32 w, u32 at, u8 bits) { return (ld<u8>(ctx, w + at) & bits) != 0; }
u32 tw_pressed(GuestContext* ctx, u32 w, u32 self) {
    u32 task = call(ctx, func_00138DE0, self);
    return call(ctx, func_0013E020, self, task, (s32)TextWindow::pad_port.get(ctx, w)) & 0xFFFF;
}
void tw_record_widest(GuestContext* ctx, u32 w) {
    f32 x = ld_f(ctx, w + tw_cursor_x);
    if (!(TextWindow::widest_x.get(ctx, w) > x)) TextWindow::widest_x.set(ctx, w, x);
}
// A GlyphSource on the guest stack.
f32 tw_source_width(GuestContext* ctx, u32 src, u32 self) {
    vcall(ctx, src, 16, 20, self);
    return ret_f_of(ctx);
}

// The most entries one typing call takes: the reach of the text's 16-bit index. A text whose end
// lies beyond it (a damaged message table's text read from whatever memory follows) would be
// typed round that window for ever, and is ended there instead, with its nesting, told once.
constexpr u32 tw_typing_reach = 0x10000;

// The most typing calls one message takes across frames. Each page change and wait resumes the
// typing on a later call, so a text without an end that pages or waits as it goes (a damaged
// table's text whose jump codes lead back into it, all its messages being one) would be typed page
// after page for ever, its owners waiting for its end. Where the game's time passes, the bound in
// time below ends such a text first; this one ends it where that time stands still, told once. The
// count stands in the cursor's spare half-word; an owner's selection of a message and the message's
// end start it again.
constexpr u16 tw_message_calls = 4096;

// A timed wait (text code 3) counts down half the frame time a call, so that a minute of the
// console's 60 frames a second is 1,800 of its units. No screen's text waits so long: a longer one
// (code 3's largest, 32,767, would wait some 18 minutes) is a damaged text's, and waits a minute.
constexpr f32 tw_longest_wait = 1800.0f;
// The wait for an outside release (text code 11), which no owner of this game's windows gives:
// three seconds in the same units, after which the window releases itself and types on.
constexpr f32 tw_release_wait = 90.0f;
// The game's own time a message holds its window by itself, in the same units: every call that
// types it, waits out its timed waits or its wait for an outside release, or changes its pages. A
// good text holds its window some seconds; a damaged one whose waits chain or whose jumps lead back
// through them would hold its owner for minutes, and is ended once it has held it a minute and a
// half, told once. The waits for a press and for a prompt's answer are the player's and do not
// count. The time stands in a word of the window that the game leaves unused, started again where
// the count of typing calls is.
constexpr f32 tw_longest_hold = 2700.0f;
bool tw_holds(u16 state) {
    return state == 200 || state == 201 || state == 350 || state == 700 || state == 5500 || state == 6000;
}
// One call's time toward the message's hold; true once the message has held its window that long.
bool tw_count_hold(GuestContext* ctx, u32 w) {
    const f32 held = fadd(TextWindow::held.get(ctx, w), fmul(0.5f, ld_f(ctx, default_draw_step)));
    TextWindow::held.set(ctx, w, held);
    return held >= tw_longest_hold;
}
// The typing call's close: the window's own hide request taken back, and the text element shown
// unless its owner hides it.
void tw_show_typed(GuestContext* ctx, u32 w, u32 self) {
    TextWindow::own_hide.set(ctx, w, 0);
    if (TextWindow::owner_hide.get(ctx, w) == 0) call(ctx, func_00146160, self, w + TextWindow::element, 0u);
}

// The end of the message at depth 0, as its end code gives it: the widest cursor recorded, the
// message-ended flag its owners wait for, the canvas cleared after the text when asked, and the
// window at rest.
void tw_end_message(GuestContext* ctx, u32 w, u32 self) {
    TextCursor::typing_calls.set(ctx, tw_cursor(ctx, w), 0);
    TextWindow::held.set(ctx, w, 0.0f);
    tw_record_widest(ctx, w);
    tw_flag(ctx, w, 504, 0x01, true);
    if (tw_bit(ctx, w, 505, 0x08)) {
        s32 x = cvt_w_s(fadd(ld_f(ctx, w + tw_cursor_x), ld_f(ctx, w + tw_left_margin)));
        s32 y = cvt_w_s(ld_f(ctx, w + tw_cursor_y));
        vcall(ctx, w + TextWindow::element, 8, 124, self, x, y, sub32(ld<s32>(ctx, w + 408), mul32(2, x)), ld<s32>(ctx, w + 412));
    }
    TextWindow::state.set(ctx, w, 50);
}

// The bounds a text without an end meets: the entries of one typing call, the typing calls of its
// message, the game's time its message holds the window.
enum TwBound : u32 { tw_past_reach, tw_past_calls, tw_past_hold };

// A text that reached a bound without its end ends there, its nesting with it.
void tw_end_unended(GuestContext* ctx, u32 w, TwBound bound, u32 self) {
    static bool logged[3] = {false, false, false};
    if (!logged[bound]) {
        if (bound == tw_past_hold)
            log_line("text",
                     "text window %08X held its text at %08X a minute and a half of the game's time, its waits and pages "
                     "counted, without an end: the text ends there",
                     w, tw_text(ctx, w));
        else if (bound == tw_past_calls)
            log_line("text", "text window %08X typed its text at %08X over %u calls without an end: the text ends there", w,
                     tw_text(ctx, w), (u32)tw_message_calls);
        else
            log_line("text", "text window %08X typed %u entries of its text at %08X without an end: the text ends there",
                     w, tw_typing_reach, tw_text(ctx, w));
    }
    logged[bound] = true;
    TextWindow::depth.set(ctx, w, 0);
    tw_end_message(ctx, w, self);
}

// Typing: glyphs until a wait, a page change, a prompt or the end of the text.
void tw_type(GuestContext* ctx, u32 w, u32 self) {
    Frame f(ctx, 0x20);
    u32 src = f.at(0);
    const u32 cursor = tw_cursor(ctx, w);
    const u16 calls = (u16)(TextCursor::typing_calls.get(ctx, cursor) + 1);
    TextCursor::typing_calls.set(ctx, cursor, calls);
    for (u32 taken = 0;; ++taken) {
        poll(ctx);
        s32 i = tw_index(ctx, w);
        s16 e = tw_entry(ctx, w, i);
        // An entry -1 ends the message as its end code does: an owner waiting for the end would
        // otherwise wait for ever on a text that ends without the code.
        if (e == -1 && TextWindow::depth.get(ctx, w) == 0) {
            tw_end_message(ctx, w, self);
            break;
        }
        if (taken == tw_typing_reach || calls > tw_message_calls) {
            tw_end_unended(ctx, w, calls > tw_message_calls ? tw_past_calls : tw_past_reach, self);
            break;
        }
        if (e == 0) {
            tw_set_index(ctx, w, i + 1);
            vcall(ctx, w, 768, 152, self, (s32)tw_entry(ctx, w, i + 1));
            if (TextWindow::state.get(ctx, w) == 6000) continue;
            break;
        }
        u32 g = (u32)(u16)e;
        if (call(ctx, func_00146A10, self, w + TextWindow::element, g) != 0) {
            vcall(ctx, w, 768, 148, self);
            if (call(ctx, func_001469E0, self, w + TextWindow::element) != 0) {
                TextWindow::page_counter.set(ctx, w, 0);
                TextWindow::substate.set(ctx, w, 0);
                TextWindow::state.set(ctx, w, 350);
                break;
            }
            continue;
        }
        st<u32>(ctx, src + 16, vt_glyph_source);
        vcall(ctx, src, 16, 16, self, g, tw_bit(ctx, w, 505, 0x20) ? 1u : 0u);
        if (!tw_bit(ctx, w, 505, 0x02)) call(ctx, func_00146BF0, self, w + TextWindow::element, src, TextWindow::colour.get(ctx, w));
        f32 x = ld_f(ctx, w + tw_cursor_x);
        f32 width = tw_source_width(ctx, src, self);
        call(ctx, func_00146BE0, self, w + TextWindow::element, width);
        st_f(ctx, w + tw_cursor_x, fadd(x, ret_f_of(ctx)));
        tw_set_index(ctx, w, tw_index(ctx, w) + 1);
        st<u32>(ctx, src + 16, vt_glyph_source_base);
        u32 block = TextWindow::ruby_block.get(ctx, w);
        if (tw_bit(ctx, w, 505, 0x10)) {
            s16 left = (s16)(ld<s16>(ctx, w + 612) - 1);
            st<s16>(ctx, w + 612, left);
            if (left == 0) {
                tw_flag(ctx, w, 505, 0x10, false);
                tw_flag(ctx, w, 505, 0x20, true);
                tw_set_index(ctx, w, tw_index(ctx, w) + 1);
                tw_flag(ctx, w, tw_small, 0x01, true);
                f32 x0 = ld_f(ctx, block), y0 = ld_f(ctx, block + 4);
                st_f(ctx, w + tw_cursor_x, fsub(fadd(x0, fdiv(ld_f(ctx, w + 616), 2.0f)), fdiv(ld_f(ctx, w + 624), 2.0f)));
                st_f(ctx, w + tw_cursor_y, fsub(y0, 23.0f));
            }
        } else if (tw_bit(ctx, w, 505, 0x20)) {
            s16 left = (s16)(ld<s16>(ctx, w + 620) - 1);
            st<s16>(ctx, w + 620, left);
            if (left == 0) {
                tw_flag(ctx, w, 505, 0x20, false);
                tw_flag(ctx, w, tw_small, 0x01, false);
                st_f(ctx, w + tw_cursor_x, fadd(ld_f(ctx, block), ld_f(ctx, w + 616)));
                st_f(ctx, w + tw_cursor_y, ld_f(ctx, block + 4));
            }
        }
    }
    tw_show_typed(ctx, w, self);
}
}  // namespace

GUEST_FUNCTION_EU(0x00143530, 0x650, func_00143530) {
    u32 w = arg<0>(ctx);
    const u16 state = TextWindow::state.get(ctx, w);
    if (tw_holds(state) && tw_count_hold(ctx, w)) {
        // Held too long: the message ends here, whatever it waited for, as the typing ends it.
        tw_flag(ctx, w, 505, 0x04, false);
        tw_end_unended(ctx, w, tw_past_hold, self);
        tw_show_typed(ctx, w, self);
        return;
    }
    switch (state) {
    case 0:
        TextWindow::state.set(ctx, w, 50);
        break;
    case 200:
        TextWindow::state.set(ctx, w, 201);
        break;
    case 201: {
        f32 t = fsub(TextWindow::wait.get(ctx, w), fmul(0.5f, ld_f(ctx, default_draw_step)));
        TextWindow::wait.set(ctx, w, t);
        if (t <= 0.0f) TextWindow::state.set(ctx, w, 6000);
        break;
    }
    case 250:
        TextWindow::page_counter.set(ctx, w, 0);
        tw_flag(ctx, w, 505, 0x40, true);
        TextWindow::state.set(ctx, w, 251);
        break;
    case 251:
        if ((tw_pressed(ctx, w, self) & TextWindow::button_mask.get(ctx, w)) != 0) {
            tw_flag(ctx, w, 505, 0x40, false);
            TextWindow::state.set(ctx, w, 6000);
        }
        break;
    case 350:
        switch (TextWindow::substate.get(ctx, w)) {
        case 0: {
            TextWindow::own_hide.set(ctx, w, 1);
            if (TextWindow::owner_hide.get(ctx, w) == 0) call(ctx, func_00146160, self, w + TextWindow::element, 1u);
            u16 n = (u16)(TextWindow::page_counter.get(ctx, w) + 1);
            TextWindow::page_counter.set(ctx, w, n);
            if (n >= 3) TextWindow::substate.set(ctx, w, 1);
            break;
        }
        case 1:
            vcall(ctx, w + TextWindow::element, 8, 116, self);
            st_f(ctx, w + tw_cursor_x, 0.0f);
            st_f(ctx, w + tw_cursor_y, 0.0f);
            TextWindow::substate.set(ctx, w, 100);
            break;
        case 100:
            TextWindow::widest_x.set(ctx, w, 0.0f);
            TextWindow::state.set(ctx, w, 6000);
            break;
        default:
            break;
        }
        break;
    case 650: {
        u32 prompt = TextWindow::word764.get(ctx, w);
        if (prompt == 0) {
            static bool logged = false;
            if (!logged) log_line("text", "text window %08X waits on a prompt it has not got: typing goes on", w);
            logged = true;
            TextWindow::state.set(ctx, w, 6000);
            break;
        }
        if (TextWindow::substate.get(ctx, w) == 0) {
            vcall(ctx, prompt, 0, 20, self, 1.0f);
            if (tw_pressed(ctx, w, self) & 0x2000) {
                call(ctx, func_00173850, self, prompt);
                TextWindow::substate.set(ctx, w, 1);
            }
        } else if (TextWindow::substate.get(ctx, w) == 1) {
            if (call(ctx, func_00173760, self, prompt) != 0) {
                call(ctx, func_00173E30, self, prompt, 1u);
                TextWindow::word764.set(ctx, w, 0);
                TextWindow::state.set(ctx, w, 6000);
            }
        }
        break;
    }
    case 700: {
        if (!tw_bit(ctx, w, 505, 0x04)) {
            TextWindow::state.set(ctx, w, 6000);
            break;
        }
        // Nothing of this game clears the bit: the wait ends on its own, in the game's own time.
        f32 t = fsub(TextWindow::wait.get(ctx, w), fmul(0.5f, ld_f(ctx, default_draw_step)));
        TextWindow::wait.set(ctx, w, t);
        if (t > 0.0f) break;
        static bool logged = false;
        if (!logged)
            log_line("text", "text window %08X waited three seconds for an outside release that nothing gives: typing goes on",
                     w);
        logged = true;
        tw_flag(ctx, w, 505, 0x04, false);
        TextWindow::state.set(ctx, w, 6000);
        break;
    }
    case 5500: {
        f32 x = fmul(fadd(ld_f(ctx, w + tw_cursor_x), ld_f(ctx, w + tw_left_margin)), 2.0f);
        f32 y = fadd(ld_f(ctx, w + 452), fadd(ld_f(ctx, w + tw_cursor_y), ld_f(ctx, w + tw_top_margin)));
        vcall(ctx, w + TextWindow::element, 8, 120, self, x, y);
        st_f(ctx, w + tw_cursor_x, 0.0f);
        st_f(ctx, w + tw_cursor_y, 0.0f);
        TextWindow::state.set(ctx, w, 6000);
        tw_type(ctx, w, self);
        break;
    }
    case 6000:
        tw_type(ctx, w, self);
        break;
    case 9000:
        vcall(ctx, w, 768, 176, self);
        TextWindow::state.set(ctx, w, 9001);
        break;
    default:
        break;
    }
}

GUEST_FUNCTION_EU(0x001450D0, 0x20, func_001450D0) { jump(ctx, func_00143530); }

// ---- Text codes -------------------------------------------------------------------------------------------
namespace {
// Push the current text with a return index; a nesting deeper than the stack is refused.
bool tw_push(GuestContext* ctx, u32 w, s32 index) {
    s16 depth = TextWindow::depth.get(ctx, w);
    if (depth < 0 || depth >= 10) {
        static bool logged = false;
        if (!logged) log_line("text", "text window %08X nests texts deeper than 10: the code is ignored", w);
        logged = true;
        return false;
    }
    st<u32>(ctx, w + TextWindow::stack_texts + 4 * (u32)depth, tw_text(ctx, w));
    st<s16>(ctx, w + TextWindow::stack_indices + 2 * (u32)depth, (s16)index);
    TextWindow::depth.set(ctx, w, (s16)(depth + 1));
    return true;
}
bool tw_register_ok(GuestContext* ctx, u32 w, s32 k) {
    if (k >= 0 && k <= 3) return true;
    static bool logged = false;
    if (!logged) log_line("text", "text window %08X names register %d: the code is ignored", w, k);
    logged = true;
    return false;
}
// A jump of the text to another message goes on typing the same message: its count of typing
// calls and the time it has held the window stay, where an owner's selection starts them again.
void tw_select(GuestContext* ctx, u32 w, u32 message, u32 self) {
    const u32 cursor = tw_cursor(ctx, w);
    const u16 calls = TextCursor::typing_calls.get(ctx, cursor);
    const f32 held = TextWindow::held.get(ctx, w);
    vcall(ctx, w, 768, 180, self, message);
    TextCursor::typing_calls.set(ctx, cursor, calls);
    TextWindow::held.set(ctx, w, held);
}

// The ruby run: measures the base glyphs and the ruby text and arms the typing loop's bookkeeping.
void tw_ruby(GuestContext* ctx, u32 w, s32 e, bool jp, u32 self) {
    u32 block = TextWindow::ruby_block.get(ctx, w);
    st_f(ctx, block, ld_f(ctx, w + tw_cursor_x));
    st_f(ctx, block + 4, ld_f(ctx, w + tw_cursor_y));
    st_f(ctx, w + 616, 0.0f);
    st<s16>(ctx, w + 612, (s16)ld<u16>(ctx, tw_text(ctx, w) + 2 * (u32)(e + 1)));
    s32 index = e + 2;
    const s32 start = index;
    Frame f(ctx, 0x40);
    u32 a = f.at(0), b = f.at(0x20);
    st<u32>(ctx, a + 16, vt_glyph_source);
    for (s32 i = 0; i < ld<s16>(ctx, w + 612); ++i) {
        poll(ctx);
        vcall(ctx, a, 16, 16, self, (u32)(u16)tw_entry(ctx, w, index), 0u);
        call(ctx, func_00146BE0, self, w + TextWindow::element, tw_source_width(ctx, a, self));
        st_f(ctx, w + 616, fadd(ld_f(ctx, w + 616), ret_f_of(ctx)));
        ++index;
    }
    st<u32>(ctx, a + 16, vt_glyph_source_base);
    st<s16>(ctx, w + 620, (s16)(u16)tw_entry(ctx, w, index));
    ++index;
    st_f(ctx, w + 624, 0.0f);
    tw_flag(ctx, w, tw_small, 0x01, true);
    st<u32>(ctx, b + 16, vt_glyph_source);
    for (s32 i = 0; i < ld<s16>(ctx, w + 620); ++i) {
        poll(ctx);
        vcall(ctx, b, 16, 16, self, (u32)(u16)tw_entry(ctx, w, index), 1u);
        call(ctx, func_00146BE0, self, w + TextWindow::element, tw_source_width(ctx, b, self));
        st_f(ctx, w + 624, fadd(ld_f(ctx, w + 624), ret_f_of(ctx)));
        ++index;
    }
    if (jp) st_f(ctx, w + 624, fsub(ld_f(ctx, w + 624), 1.0f));
    tw_flag(ctx, w, tw_small, 0x01, false);
    st<u32>(ctx, b + 16, vt_glyph_source_base);
    tw_flag(ctx, w, 505, 0x10, true);
    tw_set_index(ctx, w, start);
}

void tw_prompt(GuestContext* ctx, u32 w, s32 e, u32 self) {
    TextWindow::substate.set(ctx, w, 0);
    f32 y = cvt_s_w(tw_entry(ctx, w, e + 2));
    st_f(ctx, w + 652, 100.0f);
    st_f(ctx, w + 656, y);
    st_f(ctx, w + 660, 612.0f);
    st_f(ctx, w + 664, fadd(y, 64.0f));
    st<u32>(ctx, w + 668, TextWindow::table.get(ctx, w));
    st<u32>(ctx, w + 672, TextWindow::table.get(ctx, w));
    st<u16>(ctx, w + 732, (u16)tw_entry(ctx, w, e + 3));
    st<u16>(ctx, w + 734, (u16)tw_entry(ctx, w, e + 4));
    tw_set_index(ctx, w, e + 5);
    u32 p = call(ctx, func_00100670, self, 208u);
    if (p == 0) fatal(ctx, "text window: the heap has no 208 bytes for a prompt");
    call(ctx, func_00173EA0, self, p);
    TextWindow::word764.set(ctx, w, p);
    Frame f(ctx, 0x10);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, f.at(4 * i), ld<u32>(ctx, w + 652 + 4 * i));  // no poll: four floats
    call(ctx, func_00173B60, self, p, f.at(0), w + 668);
    call(ctx, func_00173AC0, self, p, 0u);
    call(ctx, func_00173910, self, p, 0u, (u32)ld<u16>(ctx, w + 732));
    call(ctx, func_00173910, self, p, 1u, (u32)ld<u16>(ctx, w + 734));
    call(ctx, func_00173AE0, self, p);
    st<u16>(ctx, p + 200, 1);
    if ((call(ctx, func_001737E0, self, p) & 0xFF) == 0) call(ctx, func_001738A0, self, p);
    TextWindow::state.set(ctx, w, 650);
}

void tw_codes(GuestContext* ctx, bool jp, u32 self) {
    u32 w = arg<0>(ctx);
    s32 code = (s16)arg<1>(ctx);
    u32 entry_a1 = arg<1>(ctx);
    s32 e = tw_index(ctx, w);
    auto at = [&](s32 k) { return tw_entry(ctx, w, e + k); };
    switch (code) {
    case 1:
        TextWindow::substate.set(ctx, w, 0);
        tw_set_index(ctx, w, e + 1);
        vcall(ctx, w, 768, 148, self);
        TextWindow::state.set(ctx, w, call(ctx, func_001469E0, self, w + TextWindow::element) != 0 ? 350 : 6000);
        break;
    case 2:
        tw_select(ctx, w, (u16)at(1), self);
        break;
    case 3: {
        tw_record_widest(ctx, w);
        f32 t = cvt_s_w(at(2));
        if (t > tw_longest_wait) {
            static bool logged = false;
            if (!logged) log_line("text", "text window %08X waits %d, longer than a minute: it waits a minute", w, (s32)at(2));
            logged = true;
            t = tw_longest_wait;
        }
        TextWindow::wait.set(ctx, w, t);
        TextWindow::state.set(ctx, w, 200);
        tw_set_index(ctx, w, e + 3);
        break;
    }
    case 4:
        TextWindow::state.set(ctx, w, 250);
        tw_set_index(ctx, w, e + 1);
        break;
    case 5:
        if (tw_push(ctx, w, e + 2)) {
            tw_select(ctx, w, (u16)at(1), self);
        } else {
            tw_set_index(ctx, w, e + 2);
        }
        break;
    case 6:
        tw_record_widest(ctx, w);
        TextWindow::substate.set(ctx, w, 0);
        TextWindow::page_counter.set(ctx, w, 0);
        TextWindow::state.set(ctx, w, 350);
        tw_set_index(ctx, w, e + 1);
        break;
    case 7: {
        s32 r = at(1);
        if (!tw_register_ok(ctx, w, r) || !tw_push(ctx, w, e + 2)) {
            tw_set_index(ctx, w, e + 2);
            break;
        }
        call(ctx, func_00142EB0, self, ld<u32>(ctx, w + TextWindow::register_buffers + 4 * (u32)r),
             ld<u32>(ctx, w + TextWindow::registers + 4 * (u32)r), -1, 1u, 0u);
        st<u32>(ctx, tw_cursor(ctx, w), ld<u32>(ctx, w + TextWindow::register_buffers + 4 * (u32)r));
        tw_set_index(ctx, w, 0);
        break;
    }
    case 8: {
        s32 s = TextWindow::selector.get(ctx, w);
        if (s < 0) s = 0;
        s32 n = at(1);
        if (n > 0 && s >= n) {
            static bool logged = false;
            if (!logged) log_line("text", "text window %08X selector %d is past its list of %d: ignored", w, s, n);
            logged = true;
            tw_set_index(ctx, w, e + 2 + n);
            break;
        }
        tw_select(ctx, w, (u16)at(2 + s), self);
        break;
    }
    case 11:
        tw_flag(ctx, w, 505, 0x04, true);
        TextWindow::wait.set(ctx, w, tw_release_wait);  // kept where a timed wait keeps its time
        TextWindow::state.set(ctx, w, 700);
        tw_set_index(ctx, w, e + 1);
        break;
    case 12:
        break;
    case 16:
        TextWindow::substate.set(ctx, w, 0);
        break;
    case 17:
        st_f(ctx, w + tw_cursor_x, fadd(ld_f(ctx, w + tw_cursor_x), cvt_s_w(at(2))));
        tw_set_index(ctx, w, e + 3);
        break;
    case 18:
        st_f(ctx, w + tw_cursor_y, fadd(ld_f(ctx, w + tw_cursor_y), cvt_s_w(at(2))));
        tw_set_index(ctx, w, e + 3);
        break;
    case 19:
        st_f(ctx, w + tw_cursor_x, cvt_s_w(at(2)));
        tw_set_index(ctx, w, e + 3);
        break;
    case 20:
        st_f(ctx, w + tw_cursor_y, cvt_s_w(at(2)));
        tw_set_index(ctx, w, e + 3);
        break;
    case 22:
        TextWindow::colour.set(ctx, w, (u16)at(2));
        tw_set_index(ctx, w, e + 3);
        break;
    case 23: {
        s32 k = (u16)at(2), j = (u16)at(3);
        if (!tw_register_ok(ctx, w, k) || !tw_push(ctx, w, e + 4)) {
            tw_set_index(ctx, w, e + 4);
            break;
        }
        st<u32>(ctx, tw_cursor(ctx, w), ld<u32>(ctx, ld<u32>(ctx, w + TextWindow::text_tables + 4 * (u32)k) + 4 * (u32)j));
        tw_set_index(ctx, w, 0);
        break;
    }
    case 24:
        tw_flag(ctx, w, 505, 0x80, at(2) == 0);
        tw_set_index(ctx, w, e + 3);
        break;
    case 25: {
        u32 width = call(ctx, func_00145910, self, w + TextWindow::element, (u32)(u16)at(2)) & 0xFFFF;
        st_f(ctx, w + tw_cursor_x, fadd(ld_f(ctx, w + tw_cursor_x), fdiv(cvt_s_w((s32)width), 2.0f)));
        tw_set_index(ctx, w, e + 3);
        break;
    }
    case 26: {
        s32 k = (u16)at(2);
        if (tw_register_ok(ctx, w, k)) st<s32>(ctx, w + TextWindow::registers + 4 * (u32)k, at(3));
        tw_set_index(ctx, w, e + 4);
        break;
    }
    case 27:
        tw_ruby(ctx, w, e, jp, self);
        break;
    case 28:
        tw_set_index(ctx, w, e + 1);
        break;
    case 29: {
        s32 n = at(1), s = TextWindow::selector.get(ctx, w);
        u32 m = entry_a1;
        if (s >= 0 && s < n) m = (u16)at(2 + s);
        if (tw_push(ctx, w, e + 2 + n)) {
            tw_select(ctx, w, m, self);
        } else {
            tw_set_index(ctx, w, e + 2 + n);
        }
        break;
    }
    case 30:
        TextWindow::selector.set(ctx, w, (s16)(u16)at(2));
        tw_set_index(ctx, w, e + 3);
        break;
    case 31:
        tw_prompt(ctx, w, e, self);
        break;
    case -1:
    case 255: {
        s16 depth = TextWindow::depth.get(ctx, w);
        if (depth > 0) {
            depth = (s16)(depth - 1);
            TextWindow::depth.set(ctx, w, depth);
            st<u32>(ctx, tw_cursor(ctx, w), ld<u32>(ctx, w + TextWindow::stack_texts + 4 * (u32)depth));
            tw_set_index(ctx, w, ld<s16>(ctx, w + TextWindow::stack_indices + 2 * (u32)depth));
            break;
        }
        tw_end_message(ctx, w, self);
        break;
    }
    default:
        break;
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x00143BF0, 0x1E0, func_00143BF0) { tw_codes(ctx, false, self); }
// The Japanese release's handler: its ruby text is 1.0 narrower.
GUEST_FUNCTION_JP(0x00143DD0, 0x1E0, func_00143BF0) { tw_codes(ctx, true, self); }

// ---- GlyphSource accessors -----------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00143B80, 0x60, func_00143B80) {
    u32 s = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (s != 0) {
        st<u32>(ctx, s + 16, vt_glyph_source);
        st<u32>(ctx, s + 16, vt_glyph_source_base);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, s);
    }
    ret(ctx, s);
}
GUEST_FUNCTION_EU(0x00143BE0, 0x10, func_00143BE0) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00145090, 0x10, func_00145090) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 4)); }
GUEST_FUNCTION_EU(0x00145080, 0x10, func_00145080) { ret(ctx, ld<u16>(ctx, arg<0>(ctx) + 8)); }
GUEST_FUNCTION_EU(0x001450A0, 0x10, func_001450A0) { ret(ctx, (u32)(s32)ld<s16>(ctx, arg<0>(ctx) + 10)); }
GUEST_FUNCTION_EU(0x001450B0, 0x10, func_001450B0) { ret(ctx, ld<u8>(ctx, arg<0>(ctx) + 12)); }
GUEST_FUNCTION_EU(0x001450C0, 0x10, func_001450C0) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 20)); }

// ---- This-adjusting entries -----------------------------------------------------------------------------
namespace {
void tw_root_entry(GuestContext* ctx, u32 less, GuestFunction fn) {
    u32 a = arg<0>(ctx);
    set_reg(ctx, A0, a + (u32)ld<s32>(ctx, a + 20) - less);
    jump(ctx, fn);
}
void tw_fixed_entry(GuestContext* ctx, u32 less, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - less);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x00145100, 0x10, func_00145100) { tw_root_entry(ctx, 812, func_00143470); }
GUEST_FUNCTION_EU(0x00145110, 0x10, func_00145110) { tw_root_entry(ctx, 796, func_00146240); }
GUEST_FUNCTION_EU(0x00145120, 0x10, func_00145120) { tw_root_entry(ctx, 812, func_001434C0); }
GUEST_FUNCTION_EU(0x00145130, 0x10, func_00145130) { tw_root_entry(ctx, 796, func_0014DB30); }
GUEST_FUNCTION_EU(0x00145140, 0x10, func_00145140) { tw_root_entry(ctx, 812, func_001433D0); }
GUEST_FUNCTION_EU(0x00145150, 0x10, func_00145150) { tw_root_entry(ctx, 812, func_00143130); }
GUEST_FUNCTION_EU(0x00145160, 0x10, func_00145160) { tw_fixed_entry(ctx, 224, func_00143130); }
GUEST_FUNCTION_EU(0x00145170, 0x10, func_00145170) { tw_fixed_entry(ctx, 16, func_00143470); }
GUEST_FUNCTION_EU(0x00145180, 0x10, func_00145180) { tw_fixed_entry(ctx, 16, func_001434C0); }
GUEST_FUNCTION_EU(0x00145190, 0x10, func_00145190) { tw_fixed_entry(ctx, 16, func_001434F0); }
GUEST_FUNCTION_EU(0x001451A0, 0x10, func_001451A0) { tw_fixed_entry(ctx, 16, func_00144A10); }
GUEST_FUNCTION_EU(0x001451B0, 0x10, func_001451B0) { tw_fixed_entry(ctx, 16, func_001433D0); }
GUEST_FUNCTION_EU(0x001451C0, 0x10, func_001451C0) { tw_fixed_entry(ctx, 16, func_00143130); }
GUEST_FUNCTION_EU(0x001451D0, 0x10, func_001451D0) { tw_root_entry(ctx, 496, func_00146160); }
GUEST_FUNCTION_EU(0x001451E0, 0x10, func_001451E0) { tw_root_entry(ctx, 496, func_00146240); }
GUEST_FUNCTION_EU(0x001451F0, 0x10, func_001451F0) { tw_root_entry(ctx, 496, func_00146360); }
GUEST_FUNCTION_EU(0x00145200, 0x10, func_00145200) { tw_root_entry(ctx, 496, func_0014DB30); }
GUEST_FUNCTION_EU(0x00145210, 0x10, func_00145210) { tw_root_entry(ctx, 496, func_00147110); }
GUEST_FUNCTION_EU(0x00145220, 0x10, func_00145220) { tw_fixed_entry(ctx, 208, func_0014DD60); }
GUEST_FUNCTION_EU(0x00145230, 0x10, func_00145230) { tw_fixed_entry(ctx, 12, func_002A70A0); }
GUEST_FUNCTION_EU(0x00145240, 0x10, func_00145240) { tw_fixed_entry(ctx, 12, func_002A70F0); }
GUEST_FUNCTION_EU(0x00145250, 0x10, func_00145250) { tw_fixed_entry(ctx, 12, func_002A7140); }
GUEST_FUNCTION_EU(0x00145260, 0x10, func_00145260) { tw_fixed_entry(ctx, 208, func_0014DCC0); }

}  // namespace guest
