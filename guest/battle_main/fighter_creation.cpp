// The battle's fighters created one at a time from the match settings, and the clash event
// object with the battle's per-scene records.
#include "guest/battle_main/battle_main.h"

namespace guest {

GUEST_FUNCTION_EU(0x002F5480, 0x170, func_002F5480) {
    u32 b = arg<0>(ctx);
    u32 i, s;
    for (;;) {
        poll(ctx);
        i = BattleState::next_fighter.get(ctx, b);
        if (i > 1) return ret(ctx, 1);
        s = b + BattleState::match + MatchRecord::side_entries + SideSetup::size * i;
        if (SideSetup::character.get(ctx, s) != SideSetup::no_character) break;
        BattleState::next_fighter.set(ctx, b, (u16)(i + 1));
    }
    u32 f = call(ctx, func_00100670, self, Fighter::size);
    // Every step below works on the fighter: the battle cannot go on without it.
    if (f == 0) fatal(ctx, "battle fighter creation: no memory for a %u-byte Fighter", Fighter::size);
    call(ctx, func_002EAF30, self, f, 1u);
    st<u32>(ctx, BattleState::fighter.addr(b) + 4 * i, f);
    Fighter::shared_object.set(ctx, f, BattleState::shared_object.get(ctx, b));
    Fighter::byte_1874.set(ctx, f, 1);
    call(ctx, func_002BADA0, self, f + Fighter::display_part);
    Fighter::side_flag.set(ctx, f, SideSetup::flag.get(ctx, s) != 0 ? 1 : 0);
    call(ctx, func_002EAC90, self, f, (u32)SideSetup::character.get(ctx, s));
    u32 side = SideSetup::side.get(ctx, s);
    if (side <= 1) {
        call(ctx, func_002EC590, self, battle_side(b, side), f);
    } else {
        // The match settings name a side the battle does not have: attaching there would
        // write past the two sides.
        log_line("battle", "fighter %u names side %u of a two-side battle: not attached", i, side);
    }
    u32 c = call(ctx, func_002FF580, self, (u32)SideSetup::controller_kind.get(ctx, s));
    st<u32>(ctx, BattleState::controller.addr(b) + 4 * i, c);
    vcall(ctx, c, FighterController::vtable, FighterController::slot_attach, self, f,
          (u32)SideSetup::controller_param.get(ctx, s), SideSetup::controller_value.get(ctx, s));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002F55F0, 0xB0, func_002F55F0) {
    u32 b = arg<0>(ctx);
    u32 e = call(ctx, func_00100670, self, NovaburstEvent::size);
    if (e == 0) fatal(ctx, "battle set-up: no memory for the %u-byte clash event", NovaburstEvent::size);
    call(ctx, func_00324080, self, e);
    BattleState::clash_event.set(ctx, b, e);
    call(ctx, func_00324050, self, e);
    if (MatchRecord::clash_flag.get(ctx, b + BattleState::match) != 0) NovaburstEvent::clash_flag.set(ctx, e, 1);
    NovaburstEvent::byte_421.set(ctx, e, 1);
    call(ctx, func_001C1530, self, e, fsub(ld_f(ctx, 0x004B72B0), 100.0f));
    battle_scene_records_reset(ctx, b, self);
}

}  // namespace guest
