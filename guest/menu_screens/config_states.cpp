// The button-configuration screen's states: the player menu, the fades in and out of the panel,
// editing the rows with the pad (confirm, cancel to the backup, defaults, vibration) and the
// message shown when a required action is left unassigned.
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/clock_tree.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE(func_00138DE0);     // the pad state block
GUEST_DECLARE_EU(func_0013BA20);  // list_cursor_move
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);  // pad: held directions of a port
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pad: pressed buttons of a port
GUEST_DECLARE2(func_0013E0E0, 0x0013E0E0, 0x0013E2C0);  // pad: the port record
GUEST_DECLARE2(func_0013E650, 0x0013E650, 0x0013E830);  // pad: stop the vibration
GUEST_DECLARE2(func_0013E750, 0x0013E750, 0x0013E930);  // pad: vibration running
GUEST_DECLARE2(func_0013E860, 0x0013E860, 0x0013EA40);  // pad: vibrate for a time
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // label: show the text at once
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // label: text by number
GUEST_DECLARE_EU(func_00145EF0);  // label part: element group
GUEST_DECLARE_EU(func_00224050);  // menu item set-up
GUEST_DECLARE2(func_00224F00, 0x00224F00, 0x00226D40);  // item-list cursor up
GUEST_DECLARE2(func_00224FA0, 0x00224FA0, 0x00226DE0);  // item-list cursor down
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // widget: show
GUEST_DECLARE_EU(func_002BAF40);  // labelled window: finish the layout
GUEST_DECLARE_EU(func_002BB420);  // labelled window: build
GUEST_DECLARE_EU(func_002BB8B0);  // labelled window constructor
GUEST_DECLARE_EU(func_002BF950);  // screen width
GUEST_DECLARE2(func_002C5320, 0x002C5320, 0x002C83B0);  // options record: apply the settings
GUEST_DECLARE2(func_002C5330, 0x002C5330, 0x002C83C0);  // options record: a player's controller defaults
GUEST_DECLARE2(func_002C5D40, 0x002C5D40, 0x002C8DE0);  // row cursor up
GUEST_DECLARE2(func_002C5EF0, 0x002C5EF0, 0x002C8F90);  // row cursor down
GUEST_DECLARE2(func_002C6130, 0x002C6130, 0x002C91D0);  // config_build_player_menu
GUEST_DECLARE_EU(func_002C6450);  // text_list_entry
GUEST_DECLARE_EU(func_002C6470);  // text_list_bind
GUEST_DECLARE_EU(func_002C6480);  // package_entry_address
GUEST_DECLARE_EU(func_002C6520);  // package_entry_first_halfword
GUEST_DECLARE2(func_002C6760, 0x002C6760, 0x002C9800);  // config_rows_from_options
GUEST_DECLARE2(func_002C6B90, 0x002C6B90, 0x002C9C30);  // config_required_assigned
GUEST_DECLARE2(func_002C7BC0, 0x002C7BC0, 0x002CAC80);  // config_set_opacity
GUEST_DECLARE2(func_002C89F0, 0x002C89F0, 0x002CBAC0);  // option_row_step
GUEST_DECLARE_EU(func_002DC6A0);  // ResourceTable entry data

namespace {
constexpr u32 config_pad_up = 0x10, config_pad_right = 0x20, config_pad_down = 0x40, config_pad_left = 0x80;
constexpr DataAddr config_captions{0x004FFD00, 0x00506B08};  // a word per player; its first halfword is the caption's text
constexpr u32 config_message_pos = 0x004B2780;    // Vector4
constexpr u32 config_message_height = 0x004B276C; // f32
constexpr DataAddr config_fade_rate{0x004A9088, 0x004AF8A8};  // f32
constexpr u32 config_message_text = 61;
constexpr u32 config_window_size = 976;

KV_INLINE u32 config_states_row(GuestContext* ctx, u32 s, u32 k) {
    return ButtonConfigScreen::rows.get(ctx, s) + OptionRow::size_of * k;
}
KV_INLINE u32 config_states_owner_window(GuestContext* ctx, u32 s) {
    return OptionsMenuTask::caption.get(ctx, ButtonConfigScreen::owner.get(ctx, s));
}
KV_INLINE u32 config_states_view(GuestContext* ctx, u32 ra) {
    return ms_view_member(ctx, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra)));
}
KV_INLINE u32 config_states_pressed(GuestContext* ctx, u32 ra) {
    return call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), -1) & 0xFFFF;
}
KV_INLINE u32 config_states_port(GuestContext* ctx, u32 s, u32 ra) {
    return call(ctx, func_0013E0E0, ra, call(ctx, func_00138DE0, ra), (u32)ButtonConfigScreen::player.get(ctx, s));
}


// The text style: entry 31 of the first entry of the owner's resource table.
u32 config_states_style(GuestContext* ctx, u32 s, u32 ra) {
    Frame f(ctx, 0x10);
    u32 holder = f.at(0);
    st<u32>(ctx, holder, call(ctx, func_002DC6A0, ra, OptionsMenuTask::resources.get(ctx, ButtonConfigScreen::owner.get(ctx, s)), 0u));
    return call(ctx, func_002C6480, ra, holder, 31u);
}

// A text of the menu's text list, looked up as menu code does: the variant's entry of the
// package held at +44, bound to a holder on the stack.
u32 config_states_text(GuestContext* ctx, u32 s, u32 number, u32 ra) {
    u32 variant = ld<u16>(ctx, variant_index);
    u32 package = ButtonConfigScreen::texts.get(ctx, s);
    call(ctx, func_002C6520, ra, package, variant);
    call(ctx, func_002C6520, ra, package, variant);
    u32 entry = call(ctx, func_002C6480, ra, package, variant);
    Frame f(ctx, 0x10);
    u32 holder = f.at(0);
    call(ctx, func_002C6470, ra, holder, entry);
    return call(ctx, func_002C6450, ra, holder, number);
}

// Hides (1) or shows (0) the eight button highlights of the pad picture.
void config_states_highlights(GuestContext* ctx, u32 s, u32 hide, u32 ra) {
    u32 panel = ButtonConfigScreen::pad_panel.get(ctx, s);
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        vcall(ctx, ld<u32>(ctx, ms_pad_highlight(ctx, panel, j) + 12), 16, 28, ra, hide);
        vcall(ctx, ld<u32>(ctx, ms_pad_highlight(ctx, panel, j + 4) + 12), 16, 28, ra, hide);
    }
}

// Every part leaves the scene: the player menu was left.
void config_states_leave_scene(GuestContext* ctx, u32 s, u32 ra) {
    for (u32 k = 0; k < ButtonConfigScreen::row_total; ++k) {
        poll(ctx);
        u32 r = config_states_row(ctx, s, k);
        vcall(ctx, OptionRow::frame.get(ctx, r), 8, 44, ra);
        vcall(ctx, OptionRow::label.get(ctx, r), TextWindow::vtable.offset, 176, ra);
        vcall(ctx, OptionRow::selection.get(ctx, r), 8, 44, ra);
        u32 m = OptionRow::marker.get(ctx, r);
        if (m != 0) vcall(ctx, m, 8, 44, ra);
        u32 arrows = OptionRow::arrows.get(ctx, r);
        if (arrows != 0) {
            vcall(ctx, arrows, 8, 44, ra);
            vcall(ctx, arrows + ms_image_element_size, 8, 44, ra);
        }
    }
    u32 panel = ButtonConfigScreen::pad_panel.get(ctx, s);
    vcall(ctx, PadPicturePanel::picture.get(ctx, panel), 8, 44, ra);
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        vcall(ctx, ms_pad_highlight(ctx, panel, j), 8, 44, ra);
        vcall(ctx, ms_pad_highlight(ctx, panel, j + 4), 8, 44, ra);
    }
    u32 title = ButtonConfigScreen::title_panel.get(ctx, s);
    vcall(ctx, TitlePanel::title.get(ctx, title), 8, 44, ra);
    vcall(ctx, TitlePanel::caption.get(ctx, title), TextWindow::vtable.offset, 176, ra);
    ButtonConfigScreen::state.set(ctx, s, 0);
}

// A player was chosen: load the player's settings into the rows and start the fade-in.
void config_states_open_player(GuestContext* ctx, const char* fn, u32 s, s16 player, u32 ra) {
    ButtonConfigScreen::player.set(ctx, s, player);
    u32 caption = TitlePanel::caption.get(ctx, ButtonConfigScreen::title_panel.get(ctx, s));
    call(ctx, func_00144A60, ra, caption, (u32)ld<u16>(ctx, config_captions + 4 * (u32)(s32)player), 1u);
    call(ctx, func_00143100, ra, caption);
    call(ctx, func_002C6760, ra, s);
    s16 count = ButtonConfigScreen::row_count.get(ctx, s);
    s16 target = count > 0 ? 0 : (s16)(count - 1);
    while (ButtonConfigScreen::row.get(ctx, s) != target) {
        poll(ctx);
        s16 at = ButtonConfigScreen::row.get(ctx, s);
        if (at >= target) call(ctx, func_00224F00, ra, s + ButtonConfigScreen::cursor, 1u);
        else call(ctx, func_00224FA0, ra, s + ButtonConfigScreen::cursor, 1u);
        // A cursor that cannot reach the row (a list of no rows) would keep this loop for ever.
        if (ButtonConfigScreen::row.get(ctx, s) == at) fatal(ctx, "%s: the row cursor cannot reach row %d", fn, target);
    }
    OptionRow::frozen.set(ctx, config_states_row(ctx, s, ButtonConfigScreen::vibration_row), 1);
    ms_row_mark(ctx, s, ButtonConfigScreen::row.get(ctx, s), 0, ra);
    ms_highlight_follow(ctx, s, ra);
    ButtonConfigScreen::state.set(ctx, s, 2);
    if (is_jp()) ButtonConfigScreen::restore_pending.set(ctx, s, 0);
    ms_options_backup(ctx, ButtonConfigScreen::owner.get(ctx, s));
}

// Mode 1, the player menu: waits for the widget's choice, then closes the page or opens the player.
void config_player_menu(GuestContext* ctx, const char* fn, u32 self) {
    u32 s = arg<0>(ctx);
    u32 w = ButtonConfigScreen::player_menu.get(ctx, s);
    u32 pressed = config_states_pressed(ctx, self);
    if (ButtonConfigScreen::chosen.get(ctx, s) == 0) {
        u16 state = ld<u16>(ctx, w + 104);
        if (state == 3 || state == 4) {
            u16 item = ld<u16>(ctx, w + 172);
            if (pressed & pad_confirm()) {
                ButtonConfigScreen::chosen.set(ctx, s, 1);
                if (item != 2) {
                    u32 window = config_states_owner_window(ctx, s);
                    if (is_jp()) vcall(ctx, window, TextWindow::vtable.offset, 376, self, pressed);
                    else vcall(ctx, window, TextWindow::vtable.offset, 376, self);
                }
            }
            if (pressed & pad_back()) ButtonConfigScreen::chosen.set(ctx, s, 1);
        }
        vcall(ctx, w, 56, 156, self);
        ButtonConfigScreen::menu_level.set(ctx, s, ret_f_of(ctx));
        return;
    }
    if (vcall(ctx, w, 56, 120, self) != 0) {
        s16 ch = ld<s16>(ctx, w + 184);
        if (ch == 2 || ch == -1) {
            config_states_leave_scene(ctx, s, self);
        } else if (vcall(ctx, config_states_owner_window(ctx, s), TextWindow::vtable.offset, 364, self) != 0) {
            config_states_open_player(ctx, fn, s, ch, self);
        }
    }
    s16 ch = ld<s16>(ctx, w + 184);
    if (ch != 2 && ch != -1) {
        vcall(ctx, w, 56, 156, self);
        ButtonConfigScreen::menu_level.set(ctx, s, ret_f_of(ctx));
    }
}

// Mode 4, the rows fade out; at 0 the player menu comes back. A cancelled Japanese edit puts the
// options back only then, so the edited values stay through the fade.
void config_fade_out(GuestContext* ctx, u32 self) {
    u32 s = arg<0>(ctx);
    f32 o = fsub(ButtonConfigScreen::opacity.get(ctx, s), fmul(ld_f(ctx, default_draw_step), ld_f(ctx, config_fade_rate)));
    if (0.0f >= o) {
        ButtonConfigScreen::state.set(ctx, s, 1);
        o = 0.0f;
        ButtonConfigScreen::chosen.set(ctx, s, 0);
        OptionsMenuTask::caption_refresh.set(ctx, ButtonConfigScreen::owner.get(ctx, s), 1);
        call(ctx, func_002C6130, self, s);
        if (is_jp() && ButtonConfigScreen::restore_pending.get(ctx, s) != 0) {
            ms_options_restore(ctx, ButtonConfigScreen::owner.get(ctx, s));
            call(ctx, func_002C5320, self, (u32)OptionsRecord::at);
            call(ctx, func_002C6760, self, s);
        }
    }
    call(ctx, func_002C7BC0, self, s, o);
}
}  // namespace

// The Japanese program's player menu is the same code over its own data.
GUEST_FUNCTION2(0x002C6130, 0x320, 0x002C91D0, 0x320, func_002C6130) {
    u32 s = arg<0>(ctx);
    u32 old = ButtonConfigScreen::player_menu.get(ctx, s);
    if (old != 0) vcall(ctx, old, 56, 44, self, 1u);
    ButtonConfigScreen::player_menu.set(ctx, s, 0);
    u32 w = ms_page_widget_new(ctx, is_jp() ? "func_002C91D0" : "func_002C6130", self);
    ButtonConfigScreen::player_menu.set(ctx, s, w);

    Frame f(ctx, 0x30);
    u32 list = f.at(0), place = f.at(0x10), size = f.at(0x20);
    const u32 texts[3] = {62, 63, 4};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four stores
        st<u32>(ctx, list + 4 * i, 0);
    }
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        st<u32>(ctx, list + 4 * i, config_states_text(ctx, s, texts[i], self));
    }
    u32 style = config_states_style(ctx, s, self);
    call(ctx, func_00224050, self, w, list, style, -1, 1u, 3u, 0u);
    st<u8>(ctx, w + 192, 1);
    st<u8>(ctx, w + 193, 1);
    st<u16>(ctx, w + 194, ld<u16>(ctx, w + 170));
    st_f(ctx, w + 144, ld_f(ctx, ms_menu_level));
    const f32 p[4] = {144.0f, 74.0f, 1000.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four stores of constants
        st_f(ctx, place + 4 * i, p[i]);
    }
    vcall(ctx, w, 56, 128, self, place);
    st_f(ctx, size, 224.0f);
    st_f(ctx, size + 4, 160.0f);
    vcall(ctx, w, 56, 136, self, size);
    st<u8>(ctx, w + 176, 1);
    call(ctx, func_0013BA20, self, w + 168, (u32)ButtonConfigScreen::player.get(ctx, s));
    call(ctx, func_002284F0, self, w, config_states_view(ctx, self));
    vcall(ctx, w, 56, 68, self);
    vcall(ctx, w, 56, 124, self, 0u);
}

GUEST_FUNCTION_EU(0x002C72C0, 0x540, func_002C72C0) { config_player_menu(ctx, "func_002C72C0", self); }
GUEST_FUNCTION_JP(0x002CA380, 0x540, func_002C72C0) { config_player_menu(ctx, "func_002CA380", self); }

GUEST_FUNCTION_EU(0x002C7250, 0x70, func_002C7250) {
    u32 s = arg<0>(ctx);
    f32 o = fadd(ButtonConfigScreen::opacity.get(ctx, s), fmul(ld_f(ctx, default_draw_step), ld_f(ctx, config_fade_rate)));
    if (!(o < 1.0f)) {
        o = 1.0f;
        ButtonConfigScreen::vibration_seen.set(ctx, s, OptionRow::cursor.get(ctx, config_states_row(ctx, s, ButtonConfigScreen::vibration_row)));
        ButtonConfigScreen::state.set(ctx, s, 3);
    }
    call(ctx, func_002C7BC0, self, s, o);
}

GUEST_FUNCTION_EU(0x002C6C90, 0x80, func_002C6C90) { config_fade_out(ctx, self); }
GUEST_FUNCTION_JP(0x002C9D30, 0x110, func_002C6C90) { config_fade_out(ctx, self); }

namespace {
// Mode 3, editing the rows: the cursor and choice keys, confirm (or the defaults row), cancel, and
// the vibration row's trial. The European program restores a cancelled edit at once; the Japanese
// one marks it and restores at the end of the fade-out.
void config_edit_rows(GuestContext* ctx, u32 self) {
    u32 s = arg<0>(ctx);
    u16 old = (u16)ButtonConfigScreen::row.get(ctx, s);
    u32 dir = call(ctx, func_0013DFC0, self, call(ctx, func_00138DE0, self), -1) & 0xFFFF;
    u32 pressed = config_states_pressed(ctx, self);
    u32 vibration = config_states_row(ctx, s, ButtonConfigScreen::vibration_row);
    bool leave = false, cancel = false;
    if (dir & config_pad_up) {
        call(ctx, func_002C5D40, self, s);
    } else if (dir & config_pad_down) {
        call(ctx, func_002C5EF0, self, s);
    } else if (dir & config_pad_right) {
        call(ctx, func_002C89F0, self, config_states_row(ctx, s, old), 1u);
    } else if (dir & config_pad_left) {
        call(ctx, func_002C89F0, self, config_states_row(ctx, s, old), -1);
    } else if (pressed & pad_confirm()) {
        if ((u16)ButtonConfigScreen::row.get(ctx, s) == ButtonConfigScreen::defaults_row) {
            call(ctx, func_002C5330, self, (u32)OptionsRecord::at, (u32)ButtonConfigScreen::player.get(ctx, s));
            call(ctx, func_002C6760, self, s);
            ButtonConfigScreen::vibration_seen.set(ctx, s, OptionRow::cursor.get(ctx, vibration));
        } else {
            leave = true;
        }
        ms_sound(ctx, 2, self);
    } else if (pressed & pad_back()) {
        leave = cancel = true;
        ms_sound(ctx, 3, self);
    }

    if (leave) {
        if (call(ctx, func_0013E750, self, config_states_port(ctx, s, self)) != 0)
            call(ctx, func_0013E650, self, config_states_port(ctx, s, self));
        bool message = false;
        if (!cancel) {
            if (call(ctx, func_002C6B90, self, s) == 0) {
                ButtonConfigScreen::message_step.set(ctx, s, 0);
                ButtonConfigScreen::state.set(ctx, s, 5);
                if (is_jp()) ButtonConfigScreen::restore_pending.set(ctx, s, 0);
                message = true;
            } else {
                vcall(ctx, s, 16, 32, self);
            }
        } else if (!is_jp()) {
            ms_options_restore(ctx, ButtonConfigScreen::owner.get(ctx, s));
            call(ctx, func_002C5320, self, OptionsRecord::address);
        }
        if (!message) {
            ms_row_mark(ctx, s, ButtonConfigScreen::row.get(ctx, s), 1, self);
            config_states_highlights(ctx, s, 1, self);
            ButtonConfigScreen::state.set(ctx, s, 4);
            if (is_jp()) ButtonConfigScreen::restore_pending.set(ctx, s, cancel ? 1 : 0);
        }
    } else {
        u16 a = (u16)OptionRow::cursor.get(ctx, vibration);
        if ((s32)a != (s32)ButtonConfigScreen::vibration_seen.get(ctx, s)) {
            ButtonConfigScreen::vibration_seen.set(ctx, s, (s16)a);
            u32 word = OptionsRecord::at + OptionsRecord::controllers +
                       ControllerEntry::size_of * (u32)ButtonConfigScreen::player.get(ctx, s) + ControllerEntry::vibration.offset;
            if (a == 0) {
                st<s32>(ctx, word, 1);
                if ((u8)call(ctx, func_0013E750, self, config_states_port(ctx, s, self)) == 0)
                    call(ctx, func_0013E860, self, config_states_port(ctx, s, self), 5.0f);
            } else {
                if ((u8)call(ctx, func_0013E750, self, config_states_port(ctx, s, self)) == 1)
                    call(ctx, func_0013E650, self, config_states_port(ctx, s, self));
                st<s32>(ctx, word, 0);
            }
        }
    }
    if ((u16)ButtonConfigScreen::row.get(ctx, s) != old) ms_highlight_follow(ctx, s, self);
}
}  // namespace

GUEST_FUNCTION_EU(0x002C6D10, 0x540, func_002C6D10) { config_edit_rows(ctx, self); }
// The fade-in (the same code as the European one) lies between this and the player menu.
GUEST_FUNCTION_JP(0x002C9E40, 0x4D0, func_002C6D10) { config_edit_rows(ctx, self); }

GUEST_FUNCTION_EU(0x002C68C0, 0x2D0, func_002C68C0) {
    u32 s = arg<0>(ctx);
    switch (ButtonConfigScreen::message_step.get(ctx, s)) {
    case 0: {
        Frame f(ctx, 0x20);
        u32 pos = f.at(0), size = f.at(0x10);
        for (u32 i = 0; i < 16; i += 4) {  // no poll: one vector
            st<u32>(ctx, pos + i, ld<u32>(ctx, config_message_pos + i));
        }
        call(ctx, func_002BF950, self);
        st_f(ctx, size, ret_f_of(ctx));
        st_f(ctx, size + 4, ld_f(ctx, config_message_height));
        u32 text = call(ctx, func_002C6480, self, ButtonConfigScreen::texts.get(ctx, s), (u32)ld<u16>(ctx, variant_index));
        u32 win = ms_alloc(ctx, "func_002C68C0", config_window_size, self);
        call(ctx, func_002BB8B0, self, win, 1u);
        ButtonConfigScreen::message.set(ctx, s, win);
        u32 style = config_states_style(ctx, s, self);
        call(ctx, func_002BB420, self, win, pos, size, 1u, style, text, 0u, 0u);
        call(ctx, func_00145EF0, self, win + TextWindow::element, 6u);
        vcall(ctx, win, TextWindow::vtable.offset, 180, self, config_message_text);
        vcall(ctx, win, TextWindow::vtable.offset, 372, self, config_states_view(ctx, self));
        ms_window_offset(ctx, "func_002C68C0", win, 32.0f, 32.0f, self);
        ButtonConfigScreen::message_step.set(ctx, s, 1);
        break;
    }
    case 1: {
        u32 win = ButtonConfigScreen::message.get(ctx, s);
        if ((ld<u8>(ctx, win + 504) & 1) != 0) {
            vcall(ctx, win, TextWindow::vtable.offset, 376, self);
            ButtonConfigScreen::message_step.set(ctx, s, 2);
        }
        break;
    }
    case 2: {
        u32 win = ButtonConfigScreen::message.get(ctx, s);
        if (vcall(ctx, win, TextWindow::vtable.offset, 364, self) != 0) {
            if (win != 0) vcall(ctx, win, TextWindow::vtable.offset, 156, self, 1u);
            ButtonConfigScreen::message.set(ctx, s, 0);
            ButtonConfigScreen::state.set(ctx, s, 3);
        }
        break;
    }
    default: break;
    }
}

}  // namespace guest
