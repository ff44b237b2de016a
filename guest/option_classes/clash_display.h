// The clash display's working parts: the float counter its panels step, the layout records their
// sprites are built from, the prompt records of the second side's lane, and what the charge and
// countdown panels keep beyond the panel base (clash_panels.h).
#pragma once
#include "guest/option_classes/clash_panels.h"
#include "guest/release_layout.h"

namespace guest {

// A float counter between two bounds (24 bytes).
namespace RangeTimer {
constexpr Field<f32, 0> upper;
constexpr Field<f32, 4> lower;
constexpr Field<f32, 8> value;
constexpr Field<f32, 12> previous;
constexpr Field<f32, 16> rate;
constexpr Field<u8, 20> wrap;
constexpr u32 size = 24;
}  // namespace RangeTimer

// One sprite of a panel's artwork (24 bytes of guest data).
namespace SpriteLayoutRecord {
constexpr Field<s16, 0> u;
constexpr Field<s16, 2> v;
constexpr Field<s16, 4> width;
constexpr Field<s16, 6> height;
constexpr Field<s16, 8> shown_width;   // 0: the texel width
constexpr Field<s16, 10> shown_height;  // 0: the texel height
constexpr Field<s16, 12> x;
constexpr Field<s16, 14> y;
constexpr Field<s16, 16> depth;
constexpr Field<s16, 18> texture;
constexpr Field<u32, 20> flags;  // 1 mirror u, 2 mirror v, 4 centre on (x, y)
constexpr u32 size = 24;
constexpr u32 mirror_u = 1, mirror_v = 2, centred = 4;
}  // namespace SpriteLayoutRecord

// The AnimatedElement fields the panels place and texture (menu_objects names the rest).
namespace PanelSprite {
constexpr Field<u32, 8> vptr;
constexpr Field<u32, 12> root;
constexpr u32 position = 32;
constexpr Field<f32, 32> x;
constexpr Field<f32, 36> y;
constexpr Field<f32, 40> depth;
constexpr Field<u32, 160> texture;
constexpr Field<f32, 164> width;
constexpr Field<f32, 168> height;
constexpr Field<f32, 172> u0;
constexpr Field<f32, 176> v0;
constexpr Field<f32, 180> u1;
constexpr Field<f32, 184> v1;
constexpr u32 colour = 192;
constexpr u32 slot_delete = 8, slot_apply = 36, slot_init = 196, slot_step = 208;
constexpr u32 root_vt = 16, root_slot_show = 28;
}  // namespace PanelSprite

// The second side's lane beyond the side panel's fields (the ClashSecondSidePanel): its spawn
// timer (whose value is ClashSidePanel::countdown) and a word the set-up clears.
namespace PromptLane {
constexpr u32 spawn = 112;  // RangeTimer
constexpr Field<s16, 494> word494;
}  // namespace PromptLane

// The charge panel (the ClashFirstSidePanel): three timers and a copy of its bar's layout.
namespace ChargePanel {
constexpr Field<u32, 112> pending;  // the button that last filled the gauge, -1 none
constexpr Field<u32, 116> word116;
constexpr u32 spin = 120, frames = 144, gauge = 168;  // RangeTimers
constexpr u32 bar_layout = 192;                      // SpriteLayoutRecord
constexpr u32 sprite_count = 14, bar = 13;
}  // namespace ChargePanel

// The countdown panel (the ClashMeterPanel): its RangeTimer at +104 and the digit sprite.
namespace CountdownPanel {
constexpr u32 timer = 104;
constexpr u32 sprite_count = 9, digit = 8;
}  // namespace CountdownPanel

// The buttons the panels test, in order, and the depth base of the panels' sprites.
inline constexpr u32 clash_button_masks = 0x004BB400;
inline constexpr u32 clash_depth_base = 0x004FFFE8;  // s16
inline constexpr u32 clash_ids = 12;

inline constexpr u32 clash_circle = 0x2000, clash_cross = 0x4000, clash_triangle = 0x1000, clash_square = 0x8000;

}  // namespace guest

namespace guest {

// A float truncated to an unsigned word, as the guest's conversion does it.
KV_INLINE u32 clash_trunc(f32 v) {
    return v >= 2147483648.0f ? (u32)cvt_w_s(fsub(v, 2147483648.0f)) | 0x80000000u : (u32)cvt_w_s(v);
}
KV_INLINE f32 clash_trunc_f(f32 v) { return (f32)clash_trunc(v); }

KV_INLINE u32 clash_panel_sprite(GuestContext* ctx, u32 panel, u32 i) {
    return ClashPanel::sprites.get(ctx, panel) + ClashPanel::sprite_size * i;
}
// Steps the animations of every artwork sprite that still has one running.
void clash_panel_step_sprites(GuestContext* ctx, u32 panel, u32 ra);
// Writes the depths of a panel's layout table once per run (the flag byte remembers it) and
// builds the panel's sprites from it.
void clash_panel_build(GuestContext* ctx, u32 panel, u32 textures, u32 table, u32 count, u32 written_flag, u32 ra);
// Sprite i of a panel slides to its place from its place plus (dx, 0, 0) over 30, or fades in.
void clash_panel_slide_in(GuestContext* ctx, u32 panel, u32 i, f32 dx, u32 ra);
void clash_panel_fade_in(GuestContext* ctx, u32 panel, u32 i, u32 ra);

GUEST_DECLARE_EU(func_00358890);  // build a panel's sprites from layout records

}  // namespace guest
