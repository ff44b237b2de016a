// ScreenEffect: a FrameSprite drawn over the scene with its own test state, built in line by the
// objects that show one (the battle's text overlay among them) and run by text_archive's routines.
#pragma once
#include "guest/element2d/element_list.h"
#include "guest/release_layout.h"

namespace guest {

namespace ScreenEffect {
constexpr Field<u32, 0x00> list_part;
constexpr Field<u32, 0x04> node_part;
constexpr Field<u32, 0x08> element;  // FrameSprite
constexpr u32 test_state = 16;
constexpr Field<f32, 0x40> fade_step;
constexpr Field<f32, 0x44> fade_peak;
constexpr Field<u16, 0x48> draw_count;
constexpr Field<s16, 0x4A> fade_turns;
constexpr Field<u8, 0x4C> follow;
constexpr Field<u8, 0x4D> fade_up;
constexpr Field<u32, 0x50> vtable;
constexpr u32 own_root = 84, own_list = 112, own_node = 400;
constexpr u32 list_delta = 280, node_delta = 416;  // the parts' delta words
constexpr u32 size_of = 832;
inline constexpr DataAddr vt_effect = 0x004C99B0, vt_root = 0x004C99D4, vt_list = 0x004C99F8, vt_node = 0x004C9A40;
}  // namespace ScreenEffect
KV_INLINE u32 effect_list_root(GuestContext* ctx, u32 effect) {
    return ElementList::root.get(ctx, ScreenEffect::list_part.get(ctx, effect));
}

}  // namespace guest
