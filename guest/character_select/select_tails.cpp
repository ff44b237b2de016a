// The end of the select file: the out-of-line small methods and destructors its classes' guest
// vtables hold (the w-one value parameter, the follow-up selection, the mode menu), and the entry
// thunks of their secondary bases and of the 2D element's virtual base. Guest vtables reach all
// of them by address.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // cursor graph clean-up
GUEST_DECLARE_EU(func_002B30A0);  // kind-0 KindParam destructor
GUEST_DECLARE2(func_0014C8A0, 0x0014C8A0, 0x0014CAB0);  // element draw request
GUEST_DECLARE2(func_0014C900, 0x0014C900, 0x0014CB10);  // element attached to the current scene
GUEST_DECLARE2(func_0014CDF0, 0x0014CDF0, 0x0014D000);  // element word +144 cleared
GUEST_DECLARE_EU(func_00174D00);
GUEST_DECLARE_EU(func_00177DD0);
GUEST_DECLARE_EU(func_00178130);
GUEST_DECLARE_EU(func_00178A30);
GUEST_DECLARE_EU(func_0017EB60);
GUEST_DECLARE_EU(func_0017EC90);

namespace {
constexpr u32 tails_element_root = 288;  // the 2D element's RootObject base in a complete object

// A secondary base's entry: the object from the base's address, then the method itself.
KV_INLINE void tails_base_entry(GuestContext* ctx, u32 offset, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - offset);
    jump(ctx, fn);
}
// The virtual base's entry: the adjustment its constructors stored at +20 finds the object.
KV_INLINE void tails_root_entry(GuestContext* ctx, GuestFunction fn) {
    u32 base = arg<0>(ctx);
    u32 adjust = ld<u32>(ctx, base + 20);
    set_reg(ctx, T9, adjust);
    set_reg(ctx, A0, base + adjust - tails_element_root);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x0017EA70, 0x40, func_0017EA70) {
    u32 p = arg<0>(ctx), src = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 q = f.at(0);
    st_f(ctx, q + 8, ld_f(ctx, src + 8));
    st_f(ctx, q + 4, ld_f(ctx, src + 4));
    st_f(ctx, q + 0, ld_f(ctx, src + 0));
    st_f(ctx, q + 12, 1.0f);
    ctx->gpr[V1] = ld128(ctx, q);
    st128(ctx, p, ctx->gpr[V1]);
}

// The Japanese destructor at 0x17F9F0 is the same over that program's class table (the
// European size).
GUEST_FUNCTION2(0x0017EAB0, 0x60, 0x0017F9F0, 0x60, func_0017EAB0) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        st<u32>(ctx, p + 32, KindParam::vt_kind0);
        call(ctx, func_002B30A0, self, p, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, p);
    }
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x0017EB10, 0x10, func_0017EB10) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x0017EB20, 0x10, func_0017EB20) { ret(ctx, 0x004957C8); }
GUEST_FUNCTION_EU(0x0017EB30, 0x10, func_0017EB30) {}
GUEST_FUNCTION_EU(0x0017EB40, 0x10, func_0017EB40) { ret(ctx, 0x004957D8); }
GUEST_FUNCTION_EU(0x0017EB50, 0x10, func_0017EB50) {}

GUEST_FUNCTION_EU(0x0017EB60, 0xF0, func_0017EB60) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        Task::vtable.set(ctx, t, FollowUpSelect::vt_main);
        Task::vt_items.set(ctx, t, FollowUpSelect::vt_items);
        Task::vt_links.set(ctx, t, FollowUpSelect::vt_links);
        call(ctx, func_0031F610, self, t + FollowUpSelect::graph);
        select_holder_teardown(ctx, t + FollowUpSelect::holder, self);
        call(ctx, func_00139F30, self, t, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x0017EC50, 0x10, func_0017EC50) { ret(ctx, 0x004957E0); }
GUEST_FUNCTION_EU(0x0017EC60, 0x10, func_0017EC60) {}
GUEST_FUNCTION_EU(0x0017EC70, 0x10, func_0017EC70) { ret(ctx, 0x004957E8); }
GUEST_FUNCTION_EU(0x0017EC80, 0x10, func_0017EC80) {}

GUEST_FUNCTION_EU(0x0017EC90, 0xD0, func_0017EC90) {
    u32 m = arg<0>(ctx), flags = arg<1>(ctx);
    if (m != 0) {
        Task::vtable.set(ctx, m, 0x004CB150);
        Task::vt_items.set(ctx, m, 0x004CB158);
        Task::vt_links.set(ctx, m, 0x004CB164);
        if (u32 w = ModeMenu::widget.get(ctx, m); w != 0) vcall(ctx, w, 56, Task::slot_delete, self, 1u);
        ModeMenu::widget.set(ctx, m, 0);
        if (u32 e = ModeMenu::backdrop.get(ctx, m); e != 0) vcall(ctx, e, 8, 8, self, 1u);
        ModeMenu::backdrop.set(ctx, m, 0);
        call(ctx, func_001004B0, self, ModeMenu::text_holder.get(ctx, m));
        ModeMenu::text_holder.set(ctx, m, 0);
        call(ctx, func_00139F30, self, m, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, m);
    }
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x0017ED60, 0x10, func_0017ED60) { tails_base_entry(ctx, Task::items_part, func_0017EC90); }
GUEST_FUNCTION_EU(0x0017ED70, 0x10, func_0017ED70) { tails_base_entry(ctx, Task::links_part, func_0017EC90); }
GUEST_FUNCTION_EU(0x0017ED80, 0x10, func_0017ED80) { tails_base_entry(ctx, Task::items_part, func_0017EB60); }
GUEST_FUNCTION_EU(0x0017ED90, 0x10, func_0017ED90) { tails_base_entry(ctx, Task::links_part, func_0017EB60); }
GUEST_FUNCTION_EU(0x0017EDA0, 0x10, func_0017EDA0) { tails_base_entry(ctx, Task::items_part, func_00178A30); }
GUEST_FUNCTION_EU(0x0017EDB0, 0x10, func_0017EDB0) { tails_base_entry(ctx, Task::links_part, func_00178A30); }
GUEST_FUNCTION_EU(0x0017EDC0, 0x10, func_0017EDC0) { tails_base_entry(ctx, Task::items_part, func_00178130); }
GUEST_FUNCTION_EU(0x0017EDD0, 0x10, func_0017EDD0) { tails_base_entry(ctx, Task::links_part, func_00178130); }
GUEST_FUNCTION_EU(0x0017EDE0, 0x10, func_0017EDE0) { tails_root_entry(ctx, func_0014C8A0); }
GUEST_FUNCTION_EU(0x0017EDF0, 0x10, func_0017EDF0) { tails_root_entry(ctx, func_0014C900); }
GUEST_FUNCTION_EU(0x0017EE00, 0x10, func_0017EE00) { tails_root_entry(ctx, func_0014CDF0); }
GUEST_FUNCTION_EU(0x0017EE10, 0x10, func_0017EE10) { tails_root_entry(ctx, func_00178600); }
GUEST_FUNCTION_EU(0x0017EE20, 0x10, func_0017EE20) { tails_base_entry(ctx, 160, func_00178600); }
GUEST_FUNCTION_EU(0x0017EE30, 0x10, func_0017EE30) { tails_base_entry(ctx, 192, func_00177DD0); }
GUEST_FUNCTION_EU(0x0017EE40, 0x10, func_0017EE40) { tails_base_entry(ctx, 928, func_00177DD0); }
GUEST_FUNCTION_EU(0x0017EE50, 0x10, func_0017EE50) { tails_base_entry(ctx, Task::items_part, func_00174D00); }
GUEST_FUNCTION_EU(0x0017EE60, 0x10, func_0017EE60) { tails_base_entry(ctx, Task::links_part, func_00174D00); }

}  // namespace guest
