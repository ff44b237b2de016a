// The button-configuration screen object: its per-frame update over the state, the readiness of
// its parts, their release and fading, and the transfer between its rows and the options record.
#include "guest/element2d/textured_element.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Drives the button-configuration screen and carries its settings to and from the player's options
// entry. func_002C7800 runs the handler of the current state and then refreshes the rows, the pad
// picture's highlights and the title. func_002C6760 turns stored action codes into row choices and
// func_002C65C0 turns the choices back into codes, both through one code table, so a button row's
// cursor is an index into it. func_002C6B90 checks the rows, not the record. Readiness, fading and
// release walk the screen's parts, some of which a row may lack.
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE_EU(func_0013BA20);  // list_cursor_move
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // label: show the text at once
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // label: text by number
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE_EU(func_002C68C0);  // state: message
GUEST_DECLARE2(func_002C6C90, 0x002C6C90, 0x002C9D30);  // state: fade out
GUEST_DECLARE2(func_002C6D10, 0x002C6D10, 0x002C9E40);  // state: editing
GUEST_DECLARE_EU(func_002C7250);  // state: fade in
GUEST_DECLARE2(func_002C72C0, 0x002C72C0, 0x002CA380);  // state: player menu
GUEST_DECLARE_EU(func_002C8370);  // title_panel_update
GUEST_DECLARE_EU(func_002C8B90);  // option_row_update

namespace {
constexpr u32 config_action_codes = 0x004B2810;  // u16 per choice of a button row
constexpr u32 config_action_code_count = 16;     // up to the next table, at 0x4B2830
constexpr u32 config_required_codes = 0x00411158;  // six u16 actions every player must have
constexpr u32 config_row_dtor = 0x002C7EA0;

KV_INLINE u32 config_row(GuestContext* ctx, u32 s, u32 k) { return ButtonConfigScreen::rows.get(ctx, s) + OptionRow::size_of * k; }
KV_INLINE u32 config_player_entry(GuestContext* ctx, u32 s) {
    return OptionsRecord::at + OptionsRecord::controllers + ControllerEntry::size_of * (u32)ButtonConfigScreen::player.get(ctx, s);
}
KV_INLINE u32 config_codes(GuestContext* ctx) { return eu_data(ctx, config_action_codes, "the button rows' action codes"); }
// The cursor of button row i picks a 2-byte code: cursor 3 reads the halfword at offset 6.
KV_INLINE u16 config_code(GuestContext* ctx, u32 s, u32 i) {
    return ld<u16>(ctx, config_codes(ctx) + 2u * (u16)OptionRow::cursor.get(ctx, config_row(ctx, s, i)));
}

// The choice whose code is `code`, or the code count when no choice has it.
u32 config_choice_of(GuestContext* ctx, u32 code) {
    u32 codes = config_codes(ctx), k = 0;
    // The bound is tested before the load, so entry 16, which belongs to the next table, is not
    // read.
    while (k < config_action_code_count && ld<u16>(ctx, codes + 2 * k) != code) {
        poll(ctx);
        ++k;
    }
    return k;
}

// The readiness of an element: slot +24 of its RootObject.
KV_INLINE u32 config_root_ready(GuestContext* ctx, u32 root, u32 ra) { return vcall(ctx, root, 16, 24, ra); }
KV_INLINE u32 config_element_ready(GuestContext* ctx, u32 e, u32 ra) { return config_root_ready(ctx, ld<u32>(ctx, e + 12), ra); }
// A label answers through slot 132 of the element inside its text window, not through a
// RootObject.
KV_INLINE u32 config_label_ready(GuestContext* ctx, u32 label, u32 ra) { return vcall(ctx, label + TextWindow::element, 8, 132, ra); }

void config_fade(GuestContext* ctx, u32 e, f32 o, u32 ra) {
    call(ctx, func_00162CD0, ra, e + TexturedElement::colour, o);
    vcall(ctx, e, 8, 36, ra);
}

void config_show_choice(GuestContext* ctx, u32 r, u32 k, u32 ra) {
    // The cursor and the label must change together, because func_002C65C0 saves what the cursor
    // says while the player sees what the label says.
    call(ctx, func_0013BA20, ra, r, k);
    u32 label = OptionRow::label.get(ctx, r);
    call(ctx, func_00144A60, ra, label, (u32)ld<u16>(ctx, OptionRow::texts.get(ctx, r) + 2 * k), 1u);
    call(ctx, func_00143100, ra, label);
}

// Here field is the address of the pointer, not the object; vt is where the object keeps its
// table, and slot is the entry in it. Clearing the field lets a second release skip the object.
void config_delete(GuestContext* ctx, u32 field, u32 vt, u32 slot, u32 ra) {
    u32 o = ld<u32>(ctx, field);
    if (o != 0) vcall(ctx, o, vt, slot, ra, 1u);
    st<u32>(ctx, field, 0);
}
}  // namespace

// The Japanese program dispatches to its own player menu, editing and fade-out.
GUEST_FUNCTION2(0x002C7800, 0x170, 0x002CA8C0, 0x170, func_002C7800) {
    u32 s = arg<0>(ctx);
    u32 w = ButtonConfigScreen::player_menu.get(ctx, s);
    // Set before the dispatch, so the state's handler already sees this update's value.
    if (w != 0) st<u8>(ctx, w + 167, ld<u16>(ctx, w + 104) == 3 ? 1 : 0);
    switch (ButtonConfigScreen::state.get(ctx, s)) {
    case 5: call(ctx, func_002C68C0, self, s); break;
    case 4: call(ctx, func_002C6C90, self, s); break;
    case 3: call(ctx, func_002C6D10, self, s); break;
    case 2: call(ctx, func_002C7250, self, s); break;
    case 1: call(ctx, func_002C72C0, self, s); break;
    default: break;
    }
    // Read again, since the handler may have changed the state; at 0 the update ends before it
    // follows the row and panel pointers.
    if (ButtonConfigScreen::state.get(ctx, s) == 0) return;
    for (u32 k = 0; k < ButtonConfigScreen::row_total; ++k) {
        poll(ctx);
        call(ctx, func_002C8B90, self, config_row(ctx, s, k));
    }
    u32 panel = ButtonConfigScreen::pad_panel.get(ctx, s);
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        // Each pass covers one highlight from each half: j = 1 refreshes 1 and 5.
        vcall(ctx, ms_pad_highlight(ctx, panel, j), 8, 36, self);
        vcall(ctx, ms_pad_highlight(ctx, panel, j + 4), 8, 36, self);
    }
    call(ctx, func_002C8370, self, ButtonConfigScreen::title_panel.get(ctx, s));
}

GUEST_FUNCTION_EU(0x002C7970, 0x250, func_002C7970) {
    // Answers 0 at the first part that is not ready. The marker and the arrows may be absent from
    // a row and are then skipped; selection, frame and label are followed unchecked, so the rows
    // must have been built.
    u32 s = arg<0>(ctx);
    for (u32 k = 0; k < ButtonConfigScreen::row_total; ++k) {
        poll(ctx);
        u32 r = config_row(ctx, s, k);
        if (config_element_ready(ctx, OptionRow::selection.get(ctx, r), self) == 0) return ret(ctx, 0);
        u32 m = OptionRow::marker.get(ctx, r);
        if (m != 0 && config_element_ready(ctx, m, self) == 0) return ret(ctx, 0);
        u32 arrows = OptionRow::arrows.get(ctx, r);
        if (arrows != 0) {
            if (config_element_ready(ctx, arrows, self) == 0) return ret(ctx, 0);
            // 396 is 384 for the first arrow plus 12, the place of the second one's RootObject
            // pointer.
            if (config_root_ready(ctx, ld<u32>(ctx, arrows + 396), self) == 0) return ret(ctx, 0);
        }
        if (config_element_ready(ctx, OptionRow::frame.get(ctx, r), self) == 0) return ret(ctx, 0);
        if (config_label_ready(ctx, OptionRow::label.get(ctx, r), self) == 0) return ret(ctx, 0);
    }
    u32 panel = ButtonConfigScreen::pad_panel.get(ctx, s);
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        if (config_element_ready(ctx, ms_pad_highlight(ctx, panel, j), self) == 0) return ret(ctx, 0);
        if (config_element_ready(ctx, ms_pad_highlight(ctx, panel, j + 4), self) == 0) return ret(ctx, 0);
    }
    if ((u8)config_element_ready(ctx, PadPicturePanel::picture.get(ctx, panel), self) == 0) return ret(ctx, 0);
    u32 title = ButtonConfigScreen::title_panel.get(ctx, s);
    if ((u8)config_element_ready(ctx, TitlePanel::title.get(ctx, title), self) == 0) return ret(ctx, 0);
    if ((u8)config_label_ready(ctx, TitlePanel::caption.get(ctx, title), self) == 0) return ret(ctx, 0);
    u32 w = ButtonConfigScreen::player_menu.get(ctx, s);
    // Without a player menu the screen is ready as soon as its own parts are.
    ret(ctx, w == 0 ? 1u : (u8)vcall(ctx, w, 56, 120, self));
}

GUEST_FUNCTION_EU(0x002C7D80, 0x120, func_002C7D80) {
    u32 s = arg<0>(ctx);
    u32 panel = ButtonConfigScreen::pad_panel.get(ctx, s);
    if (panel != 0) {
        config_delete(ctx, PadPicturePanel::picture.addr(panel), 8, 8, self);
        call(ctx, func_001022C0, self, PadPicturePanel::highlights_face.get(ctx, panel), ms_image_element_dtor);
        PadPicturePanel::highlights_face.set(ctx, panel, 0);
        call(ctx, func_001022C0, self, PadPicturePanel::highlights_shoulder.get(ctx, panel), ms_image_element_dtor);
        PadPicturePanel::highlights_shoulder.set(ctx, panel, 0);
        // The panel's memory goes last, since its fields are needed to reach the parts.
        call(ctx, func_001004B0, self, panel);
    }
    ButtonConfigScreen::pad_panel.set(ctx, s, 0);
    u32 title = ButtonConfigScreen::title_panel.get(ctx, s);
    if (title != 0) {
        config_delete(ctx, TitlePanel::title.addr(title), 8, 8, self);
        config_delete(ctx, TitlePanel::caption.addr(title), TextWindow::vtable.offset, 156, self);
        call(ctx, func_001004B0, self, title);
    }
    ButtonConfigScreen::title_panel.set(ctx, s, 0);
    call(ctx, func_001022C0, self, ButtonConfigScreen::rows.get(ctx, s), config_row_dtor);
    ButtonConfigScreen::rows.set(ctx, s, 0);
    config_delete(ctx, ButtonConfigScreen::message.addr(s), TextWindow::vtable.offset, 156, self);
    // The texts pointer is only dropped here; nothing is freed through it.
    ButtonConfigScreen::texts.set(ctx, s, 0);
}

GUEST_FUNCTION2(0x002C7BC0, 0x1C0, 0x002CAC80, 0x1C0, func_002C7BC0) {
    u32 s = arg<0>(ctx);
    f32 o = arg_f<0>(ctx);
    u32 title = ButtonConfigScreen::title_panel.get(ctx, s);
    config_fade(ctx, PadPicturePanel::picture.get(ctx, ButtonConfigScreen::pad_panel.get(ctx, s)), o, self);
    config_fade(ctx, TitlePanel::title.get(ctx, title), o, self);
    config_fade(ctx, TitlePanel::caption.get(ctx, title) + TextWindow::element, o, self);
    for (u32 k = 0; k < ButtonConfigScreen::row_total; ++k) {
        poll(ctx);
        u32 r = config_row(ctx, s, k);
        u32 label = OptionRow::label.get(ctx, r);
        // The label's drawable part is an element inside it, so a missing label has to stay 0
        // instead of becoming 0 plus the offset.
        const u32 parts[3] = {OptionRow::frame.get(ctx, r), label != 0 ? label + TextWindow::element : 0, OptionRow::marker.get(ctx, r)};
        for (u32 e : parts) {
            poll(ctx);
            // The first absent part ends the row's list: with no label the marker is passed over
            // too, while the arrows are still handled below.
            if (e == 0) break;
            config_fade(ctx, e, o, self);
        }
        u32 arrows = OptionRow::arrows.get(ctx, r);
        if (arrows == 0) continue;
        call(ctx, func_00162CD0, self, arrows + TexturedElement::colour, o);
        call(ctx, func_00162CD0, self, arrows + ms_image_element_size + TexturedElement::colour, o);
        vcall(ctx, arrows, 8, 36, self);
        vcall(ctx, arrows + ms_image_element_size, 8, 36, self);
    }
    ButtonConfigScreen::opacity.set(ctx, s, o);
}

// The Japanese rows' load and assignment check: the European sizes, ending where the Japanese
// fade-out state begins.
GUEST_FUNCTION2(0x002C6760, 0x160, 0x002C9800, 0x160, func_002C6760) {
    u32 s = arg<0>(ctx);
    u32 e = config_player_entry(ctx, s);
    for (u32 i = 0; i < ControllerEntry::buttons; ++i) {
        poll(ctx);
        u32 v = ld<u32>(ctx, e + ControllerEntry::action + 4 * i);
        // The word comes from the save on the memory card: a code the table lacks stops at its end,
        // and the row shows the button's default action (the first choice if that too is missing).
        u32 k = config_choice_of(ctx, v);
        if (k == config_action_code_count) {
            // The flag is shared by all buttons and calls, so at most one line is logged per run;
            // the fallback below happens each time.
            static bool logged;
            if (!logged)
                log_line("guest", "func_002C6760: action %d of button %u is no known code, showing its default %d", (s32)v, i,
                         ControllerEntry::default_actions[i]);
            logged = true;
            k = config_choice_of(ctx, (u32)ControllerEntry::default_actions[i]);
            if (k == config_action_code_count) k = 0;
        }
        config_show_choice(ctx, config_row(ctx, s, i), k, self);
    }
    // Choice 0 is on and choice 1 off: a stored 1 shows choice 0, and other values show choice 1.
    // func_002C65C0 maps them back to 1 and 0.
    u32 off = ControllerEntry::vibration.get(ctx, e) == 1 ? 0 : 1;
    config_show_choice(ctx, config_row(ctx, s, ButtonConfigScreen::vibration_row), off, self);
}

GUEST_FUNCTION_EU(0x002C65C0, 0x1A0, func_002C65C0) {
    u32 s = arg<0>(ctx);
    u32 e = config_player_entry(ctx, s);
    for (u32 i = 0; i < ControllerEntry::buttons; ++i) {
        poll(ctx);
        // The halfword code is widened to the entry's 32-bit word, the width in which
        // func_002C6760 reads and compares it.
        st<u32>(ctx, e + ControllerEntry::action + 4 * i, config_code(ctx, s, i));
    }
    bool on = OptionRow::cursor.get(ctx, config_row(ctx, s, ButtonConfigScreen::vibration_row)) == 0;
    ControllerEntry::vibration.set(ctx, e, on ? 1 : 0);
}

GUEST_FUNCTION2(0x002C6B90, 0x100, 0x002C9C30, 0x100, func_002C6B90) {
    u32 s = arg<0>(ctx);
    bool marked[6] = {};
    for (u32 i = 0; i < ControllerEntry::buttons; ++i) {
        poll(ctx);
        u16 code = config_code(ctx, s, i);
        for (u32 n = 0; n < 6; ++n) {
            poll(ctx);
            // Two buttons with the same code only mark the same flag again, so duplicates can
            // leave another required action without a button.
            if (ld<u16>(ctx, eu_data(ctx, config_required_codes, "the actions every player must have") + 2 * n) == code) marked[n] = true;
        }
    }
    // The answer is 1 only if all six flags are set; a single required action on no button gives
    // 0.
    u32 all = 1;
    for (bool m : marked) {  // no poll: six host flags
        if (!m) all = 0;
    }
    ret(ctx, all);
}

}  // namespace guest
