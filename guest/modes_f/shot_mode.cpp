// The shot mode: a game mode with a projectile, a row of objects and a held object, driven by
// three events, and the rest pose of one owner node.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E75C0, 0x001E75C0, 0x001E8FB0);  // holder reset
GUEST_DECLARE2(func_001E7530, 0x001E7530, 0x001E8F20);  // holder set
GUEST_DECLARE2(func_001E74C0, 0x001E74C0, 0x001E8EB0);  // holder release
GUEST_DECLARE2(func_001E7430, 0x001E7430, 0x001E8E20);  // holder poll
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // the GameMode's empty release step
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode step of the overlays
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // owner node by name
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // owner node record
GUEST_DECLARE_EU(func_0034CAF0);  // projectile reset
GUEST_DECLARE_EU(func_0034C760);  // projectile start
GUEST_DECLARE_EU(func_0034C3E0);  // projectile step
GUEST_DECLARE_EU(func_0034CBA0);  // row spawn

namespace {
namespace SM = ShotMode;
namespace P = ModeProjectile;
constexpr u32 shot_node_name = 0x004BB2C0;
}  // namespace

namespace {
u32 shot_vt_mode(GuestContext* ctx) { return eu_data(ctx, SM::vt_mode, "shot mode: its vtable"); }
u32 shot_vt_projectile(GuestContext* ctx) { return eu_data(ctx, P::vt_record, "shot mode: its projectile's vtable"); }
}  // namespace

// The Japanese twins reach the mode's members 256 bytes further on; they lie as the European
// functions do, so each takes its European twin's size.
GUEST_FUNCTION2(0x0034CF40, 0x110, 0x00351FC0, 0x110, func_0034CF40) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx), m = GameMode::members(mode), p = m + SM::projectile;
    call(ctx, func_001E87D0, self, mode, owner);
    GameMode::vtable.set(ctx, mode, shot_vt_mode(ctx));
    P::vptr.set(ctx, p, shot_vt_projectile(ctx));
    st<u8>(ctx, p, 0);
    st<u8>(ctx, p + 1, 0);
    for (u32 off = 4; off <= 12; off += 4) st<u32>(ctx, p + off, 0);  // no poll: three words
    call(ctx, func_002AC130, self, p + P::orientation);
    for (u32 v = 0; v < 2; ++v) {  // no poll: two vectors
        u32 at = p + P::start + 16 * v;
        for (u32 k = 0; k < 12; k += 4) st_f(ctx, at + k, 0.0f);  // no poll: xyz
        st_f(ctx, at + 12, 1.0f);
    }
    P::slot.set(ctx, p, 0);
    P::type.set(ctx, p, 0);
    for (u32 off = 120; off <= 128; off += 4) st<u32>(ctx, p + off, 0);  // no poll: three words
    ModeObjectRow::first.set(ctx, m + SM::row, 0);
    ModeObjectRow::other.set(ctx, m + SM::row, 0);
    ModeObjectRow::code.set(ctx, m + SM::row, 1000);
    ObjectHolder::object.set(ctx, m + SM::holder, 0);
    ObjectHolder::keep.set(ctx, m + SM::holder, 0);
    call(ctx, func_0034CAF0, self, p, 450u, eu_ld<u32>(ctx, 0x004B44D0, "shot mode: its projectile's first sound"),
         eu_ld<u32>(ctx, 0x004B44D8, "shot mode: its projectile's second sound"),
         eu_ld<f32>(ctx, 0x004B4220, "shot mode: its projectile's slot height"));
    ModeObjectRow::first.set(ctx, m + SM::row, 451);
    ModeObjectRow::other.set(ctx, m + SM::row, 449);
    ModeObjectRow::code.set(ctx, m + SM::row, 16);
    call(ctx, func_001E75C0, self, m + SM::holder);
    SM::node.set(ctx, m, (u16)call(ctx, func_00151580, self, owner, eu_data(ctx, shot_node_name, "shot mode: its node's name")));
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x0034C260, 0xC0, 0x003512E0, 0xC0, func_0034C260) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) {
        GameMode::vtable.set(ctx, mode, shot_vt_mode(ctx));
        P::vptr.set(ctx, GameMode::members(mode) + SM::projectile, shot_vt_projectile(ctx));
    }
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

// The end step carries the projectile stop inline.
GUEST_FUNCTION2(0x0034CDB0, 0xA0, 0x00351E30, 0xA0, func_0034CDB0) {
    u32 mode = arg<0>(ctx);
    mode_projectile_stop(ctx, GameMode::members(mode) + SM::projectile, self);
    call(ctx, func_001E74C0, self, GameMode::members(mode) + SM::holder);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x0034CE50, 0x20, 0x00351ED0, 0x20, func_0034CE50) { call(ctx, func_001E74C0, self, GameMode::members(arg<0>(ctx)) + SM::holder); }

// $a1 the event's argument, $a2 its code.
GUEST_FUNCTION2(0x0034CE70, 0x80, 0x00351EF0, 0x80, func_0034CE70) {
    u32 mode = arg<0>(ctx), a = arg<1>(ctx), code = arg<2>(ctx), m = GameMode::members(mode);
    u32 owner = GameMode::owner.get(ctx, mode);
    if (code == 446) call(ctx, func_001E7530, self, m + SM::holder, a, 0u);
    else if (code == 457) call(ctx, func_0034C760, self, m + SM::projectile, owner);
    else if (code == 458) call(ctx, func_0034CBA0, self, m + SM::row, owner);
    else call(ctx, func_001E8090, self, mode, a, code);
}

GUEST_FUNCTION2(0x0034CEF0, 0x50, 0x00351F70, 0x50, func_0034CEF0) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    call(ctx, func_0034C3E0, self, m + SM::projectile, mode, BattleState::step_time.get(ctx, battle));
    call(ctx, func_001E7430, self, m + SM::holder);
}

GUEST_FUNCTION2(0x0034C320, 0xC0, 0x003513A0, 0xC0, func_0034C320) {
    u32 mode = arg<0>(ctx), owner = GameMode::owner.get(ctx, mode);
    u32 x = ld<u32>(ctx, owner + 732);
    u16 index = SM::node.get(ctx, GameMode::members(mode));
    if (ld<u16>(ctx, x + 16) == 0 || ld<u16>(ctx, owner + 918) != 27 || index == 0xFFFF) return;
    u32 record = call(ctx, func_00151560, self, owner, (u32)index);
    Frame f(ctx, 0x40);
    u32 rest = f.at(0);
    call(ctx, func_002AC130, self, rest);
    for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, rest + k, ld<u32>(ctx, record + 208 + k));  // no poll: sixteen words
    for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, record + k, ld<u32>(ctx, rest + k));        // no poll: sixteen words
    call(ctx, func_002A1E20, self, record);
}

}  // namespace guest
