// The battle's heads-up display: the BattleHud object with its two side records, the table of
// 19 sprite-owner elements and the resource packages they show.
#pragma once
#include "guest/sprite_control/sprite_control.h"
#include "runtime/guest.h"

namespace guest {

// One side's display state: 64 bytes at BattleHud + 64 x side.
namespace HudSideState {
constexpr Field<u32, 0> character;    // folded character id
constexpr Field<f32, 4> life;         // fraction shown, 0.0-1.0
constexpr Field<u16, 8> level;        // gauge level 0-4
constexpr Field<f32, 12> gauge;       // fraction shown, 0.0-1.0
constexpr Field<f32, 20> level_phase;
constexpr Field<u32, 24> flare_state;  // 0 none, 1 shown, 2 started
constexpr Field<u8, 28> trail_hold;
constexpr Field<u32, 32> trail_drain;
constexpr Field<f32, 36> trail;
constexpr Field<f32, 40> life_phase;
constexpr Field<u16, 44> counter_value;
constexpr Field<u32, 48> counter_state;  // 0 hidden, 1 shown, 2 ending
constexpr Field<u8, 56> flash;
constexpr Field<f32, 60> flash_time;
constexpr u32 size = 64;
}  // namespace HudSideState

namespace BattleHud {
constexpr Field<u8, 128> object_supplied;
constexpr Field<u32, 132> object;     // shared render record, class table at its +28
constexpr Field<u32, 136> value136;
constexpr Field<u32, 140> packages;   // three 8-byte package records
constexpr Field<u32, 144> buffer0;    // + 4 x slot
constexpr Field<u8, 156> load0;       // + slot
constexpr Field<u32, 160> loader;     // 0 idle, 1 scanning, 2 reading, 3 done
constexpr Field<u32, 164> slot;
constexpr Field<u32, 168> archive;
constexpr Field<u32, 172> elements;   // SpriteOwner array, or 0
constexpr Field<u32, 176> element_count;
constexpr Field<u8, 180> portrait_refresh;
constexpr Field<u32, 184> flare0;     // + 4 x side
constexpr Field<u32, 192> vtable;
constexpr u32 size = 196;
constexpr u32 vt_hud = 0x004DD408;
constexpr u32 element_size = 160;
constexpr u32 loader_idle = 0, loader_scanning = 1, loader_reading = 2, loader_done = 3;
}  // namespace BattleHud

// The element of a side (k 0 to 8): side 0 from element 1, side 1 from element 10; a negative
// side names element k itself.
KV_INLINE u32 hud_element(GuestContext* ctx, u32 hud, s32 side, u32 k) {
    u32 index = side < 0 ? k : side == 0 ? 1 + k : 10 + k;
    return BattleHud::elements.get(ctx, hud) + BattleHud::element_size * index;
}
KV_INLINE u32 hud_side(u32 hud, u32 side) { return hud + HudSideState::size * side; }
KV_INLINE u32 hud_sprite(GuestContext* ctx, u32 owner, u32 i) { return SpriteOwner::record(ctx, owner, i); }
// An operation on the elements does nothing while the table is not built.
bool hud_has_table(GuestContext* ctx, u32 hud, const char* what);

// Sprite-owner and sprite virtual slots the HUD uses (owner table at +0, sprite table at +8).
namespace HudSlot {
constexpr u32 move_to = 40, x = 96, y = 100, depth = 104, start = 116, release = 152, value156 = 156, value160 = 160,
              finished = 164, hide = 168, step = 176, apply = 180;
constexpr u32 sprite_value = 60, sprite_width = 64, sprite_height = 68, sprite_get_value = 96, sprite_get_width = 100,
              sprite_get_height = 104, sprite_x = 124, sprite_pulse = 148, sprite_get_x = 152, sprite_scale = 184;
}  // namespace HudSlot

template <class... A>
KV_INLINE u32 hud_owner_call(GuestContext* ctx, u32 owner, u32 slot, u32 ra, A... args) {
    return vcall(ctx, owner, 0, slot, ra, args...);
}
template <class... A>
KV_INLINE u32 hud_sprite_call(GuestContext* ctx, u32 owner, u32 i, u32 slot, u32 ra, A... args) {
    return vcall(ctx, hud_sprite(ctx, owner, i), SpriteRecord::vtable.offset, slot, ra, args...);
}

GUEST_DECLARE_EU(func_0031A4E0);  // draw a bar
GUEST_DECLARE_EU(func_0031B540);  // gauge level display
GUEST_DECLARE_EU(func_0031C620);  // blank a portrait
GUEST_DECLARE_EU(func_0031CF50);  // loader step
GUEST_DECLARE_EU(func_0031C510);  // release
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // a sprite takes a frame
GUEST_DECLARE_EU(func_0030EC50);  // sprite owner rebuild
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // digit sprites
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // sprite owner animation time
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);  // sprite owner place
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00100430);     // array release

}  // namespace guest
