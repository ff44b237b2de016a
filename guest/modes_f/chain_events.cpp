// The chain mode's events (two held objects and the floor snap of a node), the release of its
// held objects, the reset of its two reset nodes to their rest matrices and two small methods.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE2(func_001E7530, 0x001E7530, 0x001E8F20);  // holder set
GUEST_DECLARE2(func_001E74C0, 0x001E74C0, 0x001E8EB0);  // holder release
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // the GameMode's empty release step
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE_EU(func_0023D350);  // layout faces against a volume
GUEST_DECLARE_EU(func_0023D570);  // layout faces against a segment
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // owner node record

namespace {

void chain_events_copy_matrix(GuestContext* ctx, u32 to, u32 from, u32 ra) {
    call(ctx, func_002AC130, ra, to);
    for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, to + k, ld<u32>(ctx, from + k));  // no poll: sixteen words
}
}  // namespace

// The Japanese twins reach the holders and the reset nodes 256 bytes further on; the twins lie as
// the European functions do, so each takes its European twin's size.
// $a1 the event's argument, $a2 its code.
GUEST_FUNCTION2(0x00349B10, 0x90, 0x0034EB90, 0x90, func_00349B10) {
    u32 mode = arg<0>(ctx), a = arg<1>(ctx), code = arg<2>(ctx);
    if (code == 152) call(ctx, func_001E7530, self, chain_holder(mode, 0), a, 0u);
    else if (code == 153) call(ctx, func_00349960, self, mode, a);
    else if (code == 155) call(ctx, func_001E7530, self, chain_holder(mode, 1), a, 0u);
    else call(ctx, func_001E8090, self, mode, a, code);
}

// $a1 the node: its translation dropped onto the floor below it, when the layout finds one.
GUEST_FUNCTION_EU(0x00349960, 0x120, func_00349960) {
    u32 node = arg<1>(ctx);
    Frame f(ctx, 0x70);
    u32 m = f.at(0x00), p = f.at(0x40), out = f.at(0x50);
    chain_events_copy_matrix(ctx, m, node, self);
    for (u32 k = 0; k < 12; k += 4) st<u32>(ctx, p + k, ld<u32>(ctx, m + 48 + k));  // no poll: xyz
    st_f(ctx, p + 12, 1.0f);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, out + k, ld<u32>(ctx, p + k));  // no poll: four words
    // Without a battle there is no layout to test against: nothing happens.
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    u32 layout = BattleState::stage.get(ctx, battle);
    bool hit = call(ctx, func_0023D350, self, layout, p, out, 30.0f) != 0;
    if (!hit) hit = call(ctx, func_0023D570, self, layout, p, out) != 0;
    if (hit) st_f(ctx, m + 52, fsub(ld_f(ctx, out + 4), 0.5f));
    vcall(ctx, node, 144, 116, self, m);
}

GUEST_FUNCTION2(0x00349A80, 0x50, 0x0034EB00, 0x50, func_00349A80) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E74C0, self, chain_holder(mode, 0));
    call(ctx, func_001E74C0, self, chain_holder(mode, 1));
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x00349AD0, 0x40, 0x0034EB50, 0x40, func_00349AD0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E74C0, self, chain_holder(mode, 0));
    call(ctx, func_001E74C0, self, chain_holder(mode, 1));
}

// The two reset nodes back to their rest matrices, while the owner's mode or its companion asks.
GUEST_FUNCTION2(0x00349840, 0x120, 0x0034E8C0, 0x120, func_00349840) {
    u32 mode = arg<0>(ctx), owner = GameMode::owner.get(ctx, mode);
    u32 m = ModeManager::mode.get(ctx, owner), p = ModeManager::companion.get(ctx, owner);
    bool asked = (m != 0 && (ld<u16>(ctx, m) & 8) != 0) || (p != 0 && (ld<u16>(ctx, p) & 8) != 0);
    if (!asked) return;
    Frame f(ctx, 0x40);
    u32 rest = f.at(0);
    for (u32 i = 0; i < 2; ++i) {  // no poll: two nodes
        u16 index = ld<u16>(ctx, GameMode::members(mode) + ChainModeBase::reset_a.offset + 2 * i);
        if (index == 0xFFFF) continue;
        u32 record = call(ctx, func_00151560, self, owner, (u32)index);
        chain_events_copy_matrix(ctx, rest, record + 208, self);
        for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, record + k, ld<u32>(ctx, rest + k));  // no poll: sixteen words
        call(ctx, func_002A1E20, self, record);
    }
}

// Hands every argument register on to the mode's own slot +112.
GUEST_FUNCTION_EU(0x00349810, 0x30, func_00349810) {
    vcall(ctx, arg<0>(ctx), GameMode::vtable.offset, 112, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx),
          arg<6>(ctx), arg<7>(ctx));
}

GUEST_FUNCTION_EU(0x0034AC90, 0x10, func_0034AC90) {}

}  // namespace guest
