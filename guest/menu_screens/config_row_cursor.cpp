// The button-configuration screen's row cursor (up and down, with the row highlight) and the
// choice of its help text.
#include "guest/menu_screens/menu_screens.h"

namespace guest {

// Moves the highlight between the rows and picks the help text that goes with the state. A move
// hides the old row's mark before ms_list_step changes the cursor, because the old index is gone
// afterwards. ms_row_mark passes the hide flag to the row's selection element, and goes on to the
// two arrows, active and swing only if the row has arrows; 396 is the second arrow's 384 plus the
// 12 of its root pointer.
void ms_row_mark(GuestContext* ctx, u32 screen, s16 row, u32 hide, u32 ra) {
    u32 r = ButtonConfigScreen::rows.get(ctx, screen) + OptionRow::size_of * (u32)(s32)row;
    vcall(ctx, ld<u32>(ctx, OptionRow::selection.get(ctx, r) + 12), 16, 28, ra, hide);
    u32 arrows = OptionRow::arrows.get(ctx, r);
    if (arrows == 0) return;
    vcall(ctx, ld<u32>(ctx, arrows + 12), 16, 28, ra, hide);
    vcall(ctx, ld<u32>(ctx, arrows + 396), 16, 28, ra, hide);
    OptionRow::active.set(ctx, r, hide != 0 ? 0 : 1);
    if (hide == 0) OptionRow::swing.set(ctx, r, 0);
}

void ms_highlight_follow(GuestContext* ctx, u32 screen, u32 ra) {
    u32 panel = ButtonConfigScreen::pad_panel.get(ctx, screen);
    u32 lit = ms_pad_highlight(ctx, panel, PadPicturePanel::highlighted.get(ctx, panel));
    vcall(ctx, ld<u32>(ctx, lit + 12), 16, 28, ra, 1u);
    u16 row = (u16)ButtonConfigScreen::row.get(ctx, screen);
    // Rows past the buttons have no highlight on the pad, so none is lit and highlighted keeps its
    // old index. The u16 turns a negative row into a large number that also stops here.
    if (row >= ButtonConfigScreen::button_rows) return;
    vcall(ctx, ld<u32>(ctx, ms_pad_highlight(ctx, panel, row) + 12), 16, 28, ra, 0u);
    PadPicturePanel::highlighted.set(ctx, panel, row);
}

namespace {

void config_row_move(GuestContext* ctx, u32 s, bool down, u32 ra) {
    ms_row_mark(ctx, s, ButtonConfigScreen::row.get(ctx, s), 1, ra);
    ms_list_step(ctx, s + ButtonConfigScreen::cursor, down ? 1 : -1);
    ms_row_mark(ctx, s, ButtonConfigScreen::row.get(ctx, s), 0, ra);
    ms_sound(ctx, 1, ra);
}
}  // namespace

GUEST_FUNCTION2(0x002C5D40, 0x1B0, 0x002C8DE0, 0x1B0, func_002C5D40) { config_row_move(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION2(0x002C5EF0, 0x1C0, 0x002C8F90, 0x1C0, func_002C5EF0) { config_row_move(ctx, arg<0>(ctx), true, self); }

GUEST_FUNCTION_EU(0x002C60B0, 0x80, func_002C60B0) {
    u32 s = arg<0>(ctx);
    s32 state = ButtonConfigScreen::state.get(ctx, s), h = ButtonConfigScreen::help_text.get(ctx, s);
    if (state == 1) {
        // A halfword other than 0, 1 or 2 keeps the help text already stored, as do the states not
        // handled here.
        u16 c = ld<u16>(ctx, ButtonConfigScreen::player_menu.get(ctx, s) + 172);
        if (c == 2) h = 51;
        else if (c == 1) h = 60;
        else if (c == 0) h = 59;
    } else if (state == 2 || state == 3) {
        s16 row = ButtonConfigScreen::row.get(ctx, s);
        h = row == 9 ? 51 : row == 8 ? 50 : 48;
    }
    ButtonConfigScreen::help_text.set(ctx, s, h);
    // The options menu reads this page method's result as the caption's text, as it reads every
    // page's: the number kept is the number answered.
    ret(ctx, h);
}

}  // namespace guest
