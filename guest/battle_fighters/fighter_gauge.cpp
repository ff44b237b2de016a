// The fighter's gauge: the per-frame update with the level shown on the model, the Aurix segment
// count, the gauge and colour reset; and the stage preset records' element copy and destructor.
#include "guest/battle_fighters/battle_fighters.h"
#include "guest/battle_main/battle_main.h"

namespace guest {

namespace {
constexpr u32 gauge_drop_rate = 0x004B7810;
}  // namespace

GUEST_DECLARE_EU(func_0016F380);
GUEST_DECLARE_EU(func_001E51A0);  // ModeManager: shown level
GUEST_DECLARE_EU(func_001E75D0);
GUEST_DECLARE_EU(func_002EA430);  // stage colour preset
GUEST_DECLARE_EU(func_0031E460);  // gauge record: clear an entry
GUEST_DECLARE_EU(func_0031E4E0);
GUEST_DECLARE2(func_0031E8D0, 0x0031E8D0, 0x003236B0);  // gauge record: update
GUEST_DECLARE_EU(func_0031EAB0);  // gauge record: set the rate
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);  // gauge record: state while alive

// The gauge display; the Japanese program updates the side's display entry only during the fight
// (battle step 4).
static void gauge_display(GuestContext* ctx, u32 f, bool jp, u32 self) {
    u32 g = f + Fighter::gauge;
    u8 before = (u8)call(ctx, func_0031EB60, self, g);
    u16 level = (u16)call(ctx, func_0031E8C0, self, g);
    u32 shown = level == 4 ? 7 : level == 3 ? 3 : 0;
    call(ctx, func_001E51A0, self, f + Fighter::display_part, 1u, shown);
    u32 charge = Fighter::status.get(ctx, f) == 3 && Fighter::state_time.get(ctx, f) > 4.0f ? 0 : 1;
    call(ctx, func_0031E8D0, self, g, Fighter::state.get(ctx, f) == 26 ? 1u : 0u, charge, 0u, ld_f(ctx, f + 35272));
    u8 after = (u8)call(ctx, func_0031EB60, self, g);
    if (before != 1 || after != 0) return;
    call(ctx, func_0031EAB0, self, g, eu_ld<f32>(ctx, gauge_drop_rate, "fighter gauge display: the gauge rate"));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (!jp || ld<u16>(ctx, battle) == 4) {
        u32 display = call(ctx, func_002F95E0, self, battle);
        call(ctx, func_0031AF80, self, display, (u32)BattleSide::index.get(ctx, call(ctx, func_002EC980, self, f)), 1u);
    }
    if (ld<u16>(ctx, f + 34682) == 41) st<u16>(ctx, f + 34680, 0xFFFF);
}

GUEST_FUNCTION_EU(0x002E5910, 0x1A0, func_002E5910) { gauge_display(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002EA010, 0x1A0, func_002E5910) { gauge_display(ctx, arg<0>(ctx), true, self); }

// The Aurix gauge in ninths of its scale, truncated as the EE's unsigned conversion does.
static void gauge_segments(GuestContext* ctx, u32 self) {
    call(ctx, func_0031ECF0, self, arg<0>(ctx) + Fighter::gauge);
    f32 x = fmul(fdiv(ret_f_of(ctx), ld_f(ctx, gauge_scale)), 9.0f);
    u32 n = x >= 2147483648.0f ? (u32)cvt_w_s(fsub(x, 2147483648.0f)) | 0x80000000u : (u32)cvt_w_s(x);
    ret(ctx, n);
}
GUEST_FUNCTION_EU(0x002E3D20, 0x80, func_002E3D20) { gauge_segments(ctx, self); }
GUEST_FUNCTION_EU(0x002E3DA0, 0x80, func_002E3DA0) { gauge_segments(ctx, self); }

GUEST_FUNCTION_EU(0x002E3C30, 0xF0, func_002E3C30) {
    u32 f = arg<0>(ctx);
    u32 g = f + Fighter::gauge;
    for (u32 i = 1; i <= 3; ++i) {
        poll(ctx);
        call(ctx, func_0031E460, self, g, i);
    }
    fighter_point(ctx, f + Fighter::target_colour);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0 && BattleState::stage.get(ctx, battle) != 0)
        call(ctx, func_002EA430, self, f, (u32)ld<u16>(ctx, BattleState::stage.get(ctx, battle) + 464));
    u32 list = ld<u32>(ctx, f + 4128);
    if (list != 0) call(ctx, func_0016F380, self, list, 0u);
    call_ptr(ctx, ld<u32>(ctx, Fighter::part_vtable.get(ctx, f) + 232), self, f + Fighter::display_part, 1.0f);
    call(ctx, func_0031E4E0, self, g);
    call(ctx, func_001E75D0, self, f + Fighter::display_part);
}

// A stage preset record's 64-byte colour element: value, kind and words, and the direction.
GUEST_FUNCTION_EU(0x002E3A30, 0x40, func_002E3A30) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx);
    for (u32 i = 0; i < 32; i += 4) st<u32>(ctx, d + i, ld<u32>(ctx, s + i));  // no poll: eight words
    st128(ctx, d + 48, ld128(ctx, s + 48));
    ret(ctx, d);
}

GUEST_FUNCTION2(0x002E3A70, 0x90, 0x002E80B0, 0x90, func_002E3A70) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r == 0) return ret(ctx, 0);
    call(ctx, func_00102360, self, r + 48, (u32)KindParam::kind1_dtor, 64u, 2u);
    st<u32>(ctx, r + 32, KindParam::vt_kind0);
    call(ctx, func_002B30A0, self, r, 0u);
    fighter_release_storage(ctx, r, flags, self);
    ret(ctx, r);
}

}  // namespace guest
