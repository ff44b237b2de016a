// The scene's choice window (a mode-menu widget filled from an entry of the scene's text data,
// with the corner icon at its lower right corner) and the follow-up menu that offers the next
// scene scripts, as many of them open as the save data's progress allows.
#include "guest/character_select/character_select.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00100430);     // game heap: free an array block
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE2(func_00224180, 0x00224180, 0x00225FC0);  // item list built from item data
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // the widget's active part
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);  // a part placed vertically
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // widget shown on an element member
GUEST_DECLARE_EU(func_002284B0);  // widget hidden
GUEST_DECLARE_EU(func_0022ACB0);  // a text-block entry
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE_EU(func_0017E420);  // mode-menu widget destructor
GUEST_DECLARE_EU(func_00311810);  // IconChoiceWidget constructor
GUEST_DECLARE_EU(func_00311680);  // its entries' sprite elements
GUEST_DECLARE_EU(func_00311800);  // its initial entry
GUEST_DECLARE_EU(func_001A13C0);
GUEST_DECLARE_EU(func_001A1B20);

namespace {
constexpr u32 choice_text_data = 276, choice_packets = 140, choice_screen = 852, choice_icon = 1044;
constexpr u32 choice_progress = 0x00539D6C;  // the save data's progress counter (u16)

// Text entry `id` of the scene's text data: the table's u16 at index id + 1 is its offset in
// 16-bit units from the table's start.
u32 choice_text(GuestContext* ctx, u32 s, u32 id) {
    u32 t = ld<u32>(ctx, s + choice_text_data);
    return t + 2 * ld<u16>(ctx, t + 2 * (id & 0xFFFF) + 2);
}

// The widget shown on the LayoutScreen's element member (none without a LayoutScreen).
void choice_show(GuestContext* ctx, u32 s, u32 w, u32 ra) {
    u32 screen = ld<u32>(ctx, s + choice_screen);
    call(ctx, func_002284F0, ra, w, screen != 0 ? screen + 672 : 0u);
}

void choice_place_part(GuestContext* ctx, u32 w, u32 ra) {
    if (u32 part = call(ctx, func_00228570, ra, w); part != 0) call(ctx, func_0022A4B0, ra, part);
}

void choice_free_array(GuestContext* ctx, u32 w, u32 field, u32 ra) {
    call(ctx, func_00100430, ra, ld<u32>(ctx, w + field));
    st<u32>(ctx, w + field, 0);
}

void choice_free_self(GuestContext* ctx, u32 w, u32 flags, u32 ra) {
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, w);
}
}  // namespace

// Opens the choice window for a text entry, replacing the open one when its close query lets it.
GUEST_FUNCTION_EU(0x001A1050, 0x290, func_001A1050) {
    u32 s = arg<0>(ctx), id = arg<1>(ctx) & 0xFFFF;
    if (u32 old = SceneFollowUp::window.get(ctx, s); old != 0) {
        if (vcall(ctx, old, 56, ChoiceWidget::slot_close_query, self) == 0) return ret(ctx, 0);
        vcall(ctx, old, 56, ChoiceWidget::slot_delete, self, 1u);
        SceneFollowUp::window.set(ctx, s, 0);
    }
    Frame f(ctx, 0x50);
    u32 source = f.at(0x10), place = f.at(0x20), corner = f.at(0x30);
    st<u32>(ctx, source + 0, choice_text(ctx, s, id));
    st<u32>(ctx, source + 4, 0);
    u32 w = call(ctx, func_00100670, self, ChoiceWidget::size);
    if (w == 0) fatal(ctx, "scene choice window (func_001A1050): no memory for a 200-byte ChoiceWidget");
    call(ctx, func_002265B0, self, w);
    MenuWidget::set_tables(ctx, w, ModeMenuWidget::vt_own);
    MenuWidget::set_tables(ctx, w, ChoiceWidget::vt_own);
    ChoiceWidget::array.set(ctx, w, 0);
    SceneFollowUp::window.set(ctx, s, w);
    call(ctx, func_00224180, self, w, source, 2u, (u32)-1, 0u, 2u, ld<u32>(ctx, s + choice_packets));
    screens_vector4(ctx, place, 320.0f, 100.0f, 300000.0f, 1.0f);
    vcall(ctx, w, 56, ChoiceWidget::slot_place, self, place);
    ItemListWidget::confirm_locked.set(ctx, w, 1);
    ItemListWidget::cancel_locked.set(ctx, w, 1);
    choice_place_part(ctx, w, self);
    choice_show(ctx, s, w, self);
    // The corner icon 48 units inside the window's right and bottom edges, one depth unit back.
    u32 at = vcall(ctx, w, 56, ChoiceWidget::slot_position, self);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, corner + k, ld<u32>(ctx, at + k));  // no poll: four words
    u32 size = vcall(ctx, w, 56, ChoiceWidget::slot_size, self);
    st_f(ctx, corner + 0, fadd(ld_f(ctx, corner + 0), fsub(ld_f(ctx, size + 0), 48.0f)));
    size = vcall(ctx, w, 56, ChoiceWidget::slot_size, self);
    st_f(ctx, corner + 4, fadd(ld_f(ctx, corner + 4), fsub(ld_f(ctx, size + 4), 48.0f)));
    st_f(ctx, corner + 8, fadd(ld_f(ctx, corner + 8), 1.0f));
    u32 icon = ld<u32>(ctx, s + choice_icon);
    call(ctx, func_0014E770, self, icon, corner);
    vcall(ctx, icon, 8, CornerIcon::slot_place_done, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A1020, 0x30, func_001A1020) {
    if (u32 w = SceneFollowUp::window.get(ctx, arg<0>(ctx)); w != 0) vcall(ctx, w, 56, ChoiceWidget::slot_refresh, self);
}

GUEST_FUNCTION_EU(0x001A0E60, 0x190, func_001A0E60) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) return ret(ctx, 0);
    MenuWidget::set_tables(ctx, w, ChoiceWidget::vt_own);
    call(ctx, func_00226380, self, w);
    choice_free_array(ctx, w, ChoiceWidget::array.offset, self);
    MenuWidget::set_tables(ctx, w, ModeMenuWidget::vt_own);
    item_list_widget_levels_destroy(ctx, w, self);
    choice_free_self(ctx, w, flags, self);
    ret(ctx, w);
}

GUEST_FUNCTION_EU(0x001A13C0, 0x30, func_001A13C0) {
    u32 w = arg<0>(ctx);
    call(ctx, func_00226380, self, w);
    choice_free_array(ctx, w, ChoiceWidget::array.offset, self);
}

GUEST_FUNCTION_EU(0x001A0FF0, 0x30, func_001A0FF0) {
    u32 w = arg<0>(ctx);
    ItemListWidget::decided.set(ctx, w, 1);
    ItemListWidget::decision.set(ctx, w, -1);  // cancelled
    call(ctx, func_002284B0, self, w);
}

// ---- The follow-up menu ------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x001A15E0, 0x20, func_001A15E0) {
    static bool logged;
    u32 s = arg<0>(ctx), i = arg<1>(ctx);
    if (i >= SceneFollowUp::count) {
        if (!logged) log_line("guest", "scene follow-up entry %d is outside the table's %u; ignored", (s32)i, SceneFollowUp::count);
        logged = true;
        return;
    }
    u32 e = s + SceneFollowUp::table + SceneFollowUp::entry_size * i;
    st<u32>(ctx, e + 0, arg<2>(ctx));
    st<u32>(ctx, e + 4, arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x001A1450, 0x190, func_001A1450) {
    u32 s = arg<0>(ctx);
    u32 n = ld<u16>(ctx, choice_progress);
    if (n >= 4) n = 3;
    for (u32 i = 0; i < SceneFollowUp::count; ++i) {  // no poll: four entries
        u32 id = ld<u32>(ctx, s + SceneFollowUp::table + SceneFollowUp::entry_size * i) & 0xFFFF;
        u32 m = s + SceneFollowUp::menu + SceneFollowUp::menu_entry_size * i;
        // An entry above the progress shows its alternative text, the next text id.
        bool open = i <= n;
        st<u32>(ctx, m + 0, open ? SceneFollowUp::open : SceneFollowUp::unavailable);
        st<u32>(ctx, m + 4, choice_text(ctx, s, open ? id : id + 1));
    }
    u32 w = call(ctx, func_00100670, self, IconChoiceWidget::size);
    if (w == 0) fatal(ctx, "scene follow-up menu (func_001A1450): no memory for a 228-byte IconChoiceWidget");
    w = call(ctx, func_00311810, self, w);
    SceneFollowUp::menu_widget.set(ctx, s, w);
    u32 text = call(ctx, func_0022ACB0, self, ld<u32>(ctx, call(ctx, func_00139590, self) + 0), 2u);
    u32 value = (u32)(s32)(s16)ld<u16>(ctx, s + 844);
    call(ctx, func_00311680, self, w, s + SceneFollowUp::menu, SceneFollowUp::count, text, value, 0u, 4u,
         ld<u32>(ctx, s + choice_packets));
    call(ctx, func_00311800, self, w, n);
    Frame f(ctx, 0x20);
    u32 place = f.at(0x10);
    screens_vector4(ctx, place, 0.0f, 64.0f, 300000.0f, 1.0f);
    vcall(ctx, w, 56, ChoiceWidget::slot_place, self, place);
    choice_place_part(ctx, w, self);
}

GUEST_FUNCTION_EU(0x001A13F0, 0x60, func_001A13F0) {
    u32 s = arg<0>(ctx);
    st<u16>(ctx, ScriptedScene::scene_object.get(ctx, s) + 774, 0);
    u32 w = SceneFollowUp::menu_widget.get(ctx, s);
    choice_show(ctx, s, w, self);
    IconChoiceWidget::menu_state.set(ctx, w, 1);
    call(ctx, func_001A1B20, self, s, 0u, 1u);
}

GUEST_FUNCTION_EU(0x001A12E0, 0xE0, func_001A12E0) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) return ret(ctx, 0);
    MenuWidget::set_tables(ctx, w, IconChoiceWidget::vt_own);
    choice_free_array(ctx, w, IconChoiceWidget::array.offset, self);
    MenuWidget::set_tables(ctx, w, ChoiceWidget::vt_own);
    call(ctx, func_001A13C0, self, w);
    call(ctx, func_0017E420, self, w, 0u);
    choice_free_self(ctx, w, flags, self);
    ret(ctx, w);
}

}  // namespace guest
