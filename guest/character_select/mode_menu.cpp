// The mode menu the select opens when a player backs out: a darkened backdrop under a five-item menu
// widget whose chosen item becomes the next selection style, the widget's destructors, and the pick
// of a word by which ports have a controller.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE(func_00138DE0);  // the pad task
GUEST_DECLARE_EU(func_0013E120);  // a port's status byte
GUEST_DECLARE_EU(func_0013BA20);  // list cursor: move to an item
GUEST_DECLARE2(func_00139590, 0x00139590, 0x00139590);  // the system object
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // colour rectangle constructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_00224180, 0x00224180, 0x00225FC0);  // menu widget: item list
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // menu widget constructor
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // menu widget: show
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // menu widget: the active part
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);  // place a part

namespace {
constexpr u32 mode_menu_modes = 0x003E74C0, mode_menu_pad_words = 0x003E74E0;
// The training feature's hooks compare these return addresses.
constexpr u32 mode_menu_ra_result = 0x0017E350;
constexpr u32 mode_menu_item_count = 5, mode_menu_last_item = 4;
constexpr u32 mode_menu_step_show = 0x100, mode_menu_step_fade_out = 0x200, mode_menu_step_end = 0xFF00;
constexpr u32 mode_menu_vt_offsets[4] = {56, 20, 36, 72};
constexpr u32 mode_menu_backdrop_size = 304, mode_menu_holder_size = 4;

// Whether a port has a controller. The status byte may hold more than 1; any non-zero value counts
// as one controller, so the pick index stays within its four words.
u32 mode_menu_port(GuestContext* ctx, u32 port, u32 self) {
    u32 pads = call(ctx, func_00138DE0, self);
    return (u8)call(ctx, func_0013E120, self, pads, port) != 0 ? 1u : 0u;
}

u32 mode_menu_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 self) {
    u32 p = call(ctx, func_00100670, self, bytes);
    if (p == 0) fatal(ctx, "mode menu builder (func_0017E560): no memory for a %u-byte %s", bytes, what);
    return p;
}

void mode_menu_tables(GuestContext* ctx, u32 w, const DataAddr (&vt)[4]) {
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<u32>(ctx, w + mode_menu_vt_offsets[i], (u32)vt[i]);
    }
}

// The chain below the mode menu's own tables; the memory goes back by the flags' rule.
void mode_menu_widget_release(GuestContext* ctx, u32 w, u32 flags, u32 self) {
    item_list_widget_levels_destroy(ctx, w, self);
    if (select_frees(flags)) call(ctx, func_001004B0, self, w);
}

u32 mode_menu_text(GuestContext* ctx, u32 block, u32 k) { return block + 2 * (u32)ld<u16>(ctx, block + 2 * k); }

u32 mode_menu_root(GuestContext* ctx, u32 e) { return ld<u32>(ctx, e + 12); }

// One frame of the backdrop's fade; true once it reached its end value.
bool mode_menu_fade(GuestContext* ctx, u32 e, bool in, u32 self) {
    f32 a = ld_f(ctx, e + 268);
    f32 d = fdiv(ld_f(ctx, default_draw_step), 30.0f);
    bool done;
    if (in) {
        a = fadd(a, d);
        done = a >= 0.75f;
        if (done) a = 0.75f;
    } else {
        a = fsub(a, d);
        done = a <= 0.0f;
        if (done) a = 0.0f;
    }
    call(ctx, func_00162CD0, self, e + 256, a);
    vcall(ctx, e, 8, 36, self);
    return done;
}
}  // namespace

GUEST_FUNCTION_EU(0x0017E130, 0x90, func_0017E130) {
    u32 p0 = mode_menu_port(ctx, 0, self);
    u32 p1 = mode_menu_port(ctx, 1, self);
    u32 index = (p1 == 0 ? 0u : 2u) | p0;
    ret(ctx, ld<u32>(ctx, mode_menu_pad_words + 4 * index));
}

GUEST_FUNCTION_EU(0x0017E1C0, 0x260, func_0017E1C0) {
    u32 m = arg<0>(ctx);
    u32 e = ModeMenu::backdrop.get(ctx, m);
    u32 w = ModeMenu::widget.get(ctx, m);
    u32 step = ModeMenu::step.get(ctx, m);
    switch (step) {
    case 0:
        vcall(ctx, mode_menu_root(ctx, e), 16, 28, self, 0u);
        ModeMenu::step.set(ctx, m, 1);
        break;
    case 1:
        if (mode_menu_fade(ctx, e, true, self)) ModeMenu::step.set(ctx, m, mode_menu_step_show);
        break;
    case mode_menu_step_show: {
        u32 t = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
        if (t != 0) t += 672;
        call(ctx, func_002284F0, self, w, t);
        ModeMenu::step.set(ctx, m, mode_menu_step_show + 1);
        break;
    }
    case mode_menu_step_show + 1:
        if (vcall(ctx, w, 56, 120, self) != 0) {
            s32 i = ItemListWidget::decision.get(ctx, w);
            if (i >= 0) {
                ModeMenu::mode.set(ctx, m, ld<s32>(ctx, mode_menu_modes + 4 * (u32)i));
                vcall(ctx, m + ModeMenu::result, 4, 8, mode_menu_ra_result);
            }
            ModeMenu::step.set(ctx, m, mode_menu_step_fade_out);
        }
        break;
    case mode_menu_step_fade_out:
        ModeMenu::step.set(ctx, m, mode_menu_step_fade_out + 1);
        break;
    case mode_menu_step_fade_out + 1:
        if (mode_menu_fade(ctx, e, false, self)) ModeMenu::step.set(ctx, m, mode_menu_step_end);
        break;
    case mode_menu_step_end:
        vcall(ctx, e, 8, 44, self);
        ModeMenu::step.set(ctx, m, mode_menu_step_end + 1);
        break;
    case mode_menu_step_end + 1:
        if (vcall(ctx, mode_menu_root(ctx, e), 16, 24, self) != 0) call(ctx, func_00139AB0, self, m);
        break;
    default:
        break;
    }
}

GUEST_FUNCTION_EU(0x0017E420, 0x140, func_0017E420) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w != 0) {
        mode_menu_tables(ctx, w, ModeMenuWidget::vt_own);
        mode_menu_widget_release(ctx, w, flags, self);
    }
    ret(ctx, w);
}

// The Japanese builder is its copy at 0x17F4A0 (the European size); the two return addresses the
// training feature's hooks compare are each release's own.
GUEST_FUNCTION2(0x0017E560, 0x340, 0x0017F4A0, 0x340, func_0017E560) {
    u32 m = arg<0>(ctx);
    u32 p0 = mode_menu_port(ctx, 0, self);
    u32 p1 = mode_menu_port(ctx, 1, self);

    u32 h = mode_menu_alloc(ctx, mode_menu_holder_size, "text holder", self);
    st<u32>(ctx, h, ModeMenu::texts.get(ctx, m));
    ModeMenu::text_holder.set(ctx, m, h);
    u32 block = ld<u32>(ctx, h);
    u32 items = m + ModeMenu::item_texts;
    for (u32 k = 1; k <= mode_menu_item_count; ++k) {
        poll(ctx);
        st<u32>(ctx, items + 4 * (k - 1), mode_menu_text(ctx, block, k));
    }
    if (p0 == 0) {
        st<u32>(ctx, items, mode_menu_text(ctx, block, 6));
        st<u32>(ctx, items + 4, mode_menu_text(ctx, block, 7));
    }
    if (p1 == 0) {
        st<u32>(ctx, items, mode_menu_text(ctx, block, 6));
        st<u32>(ctx, items + 8, mode_menu_text(ctx, block, 8));
    }

    u32 w = mode_menu_alloc(ctx, ModeMenuWidget::size, "menu widget", self);
    call(ctx, func_002265B0, self, w);
    mode_menu_tables(ctx, w, ModeMenuWidget::vt_own);
    ModeMenu::widget.set(ctx, m, w);
    call(ctx, func_00224180, rel(0x0017E710u, 0x0017F650u), w, items, 2u, -1, 1u, mode_menu_item_count,
         ModeMenu::packets.get(ctx, m));
    call(ctx, func_0013BA20, rel(0x0017E720u, 0x0017F660u), w + ItemListWidget::cursor_record, mode_menu_last_item);
    {
        Frame frame(ctx, 16);
        const f32 place[4] = {20.0f, 70.0f, 150001.0f, 1.0f};
        for (u32 i = 0; i < 4; ++i) {
            poll(ctx);
            st_f(ctx, frame.at(4 * i), place[i]);
        }
        vcall(ctx, w, 56, 128, self, frame.at(0));
    }
    u32 q = call(ctx, func_00228570, self, w);
    if (q != 0) call(ctx, func_0022A4B0, self, q);
    u32 enabled = ItemListWidget::enabled.get(ctx, w);
    if (p0 == 0) {
        st<u8>(ctx, enabled, 0);
        st<u8>(ctx, enabled + 1, 0);
    }
    if (p1 == 0) {
        st<u8>(ctx, enabled, 0);
        st<u8>(ctx, enabled + 2, 0);
    }

    u32 e = mode_menu_alloc(ctx, mode_menu_backdrop_size, "backdrop", self);
    call(ctx, func_0014CFE0, self, e, 1u);
    ModeMenu::backdrop.set(ctx, m, e);
    vcall(ctx, e, 8, 20, self);
    const f32 black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st_f(ctx, e + 256 + 4 * i, black[i]);
    }
    st_f(ctx, e + 32, 0.0f);
    st_f(ctx, e + 36, 0.0f);
    call(ctx, func_0014E7A0, self, e, 150000.0f);
    st_f(ctx, e + 240, 512.0f);
    st_f(ctx, e + 244, 512.0f);
    vcall(ctx, e, 8, 36, self);
    vcall(ctx, e, 8, 40, self);
    vcall(ctx, mode_menu_root(ctx, e), 16, 28, self, 1u);
}

GUEST_FUNCTION_EU(0x0017E8A0, 0x110, func_0017E8A0) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w != 0) mode_menu_widget_release(ctx, w, flags, self);
    ret(ctx, w);
}

}  // namespace guest
