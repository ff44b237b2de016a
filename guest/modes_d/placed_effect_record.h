// The placed effect record: a ray placed by a matrix that grows along the placement's +z axis,
// with a slot from the owner's pool at its tip. Embedded in the fighter-bound modes of these
// classes and of game-mode classes F, which run it through the same record functions.
#pragma once
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix

// 128 bytes.
namespace PlacedEffectRecord {
constexpr Field<u8, 0> state;  // 1 while active; then the object is set
constexpr Field<f32, 4> fade_timer;
constexpr Field<f32, 8> pulse_clock;
constexpr Field<f32, 12> pulse_period;
constexpr Field<u32, 16> phase;  // 1 travelling, 2 fading
constexpr Field<u32, 20> object;
constexpr Field<u32, 24> manager;
constexpr u32 placement = 32;  // Matrix4; row 3 (+80) the start point
constexpr Field<f32, 96> tip;
constexpr Field<f32, 100> cool_down;
constexpr Field<u32, 104> slot;
constexpr Field<u16, 108> object_id;
constexpr Field<f32, 112> speed;
constexpr Field<f32, 116> length;  // the smoothed length handed to the effect object
constexpr Field<s32, 120> first_sound;
constexpr Field<s32, 124> second_sound;
constexpr u32 size = 128;
}  // namespace PlacedEffectRecord

// The record as the containers' constructors leave it: idle, an identity placement, no object
// id and no sounds.
KV_INLINE void placed_effect_record_defaults(GuestContext* ctx, u32 r, u32 ra) {
    PlacedEffectRecord::state.set(ctx, r, 0);
    for (u32 o = 4; o <= 24; o += 4) st<u32>(ctx, r + o, 0);  // no poll: six words
    call(ctx, func_002AC130, ra, r + PlacedEffectRecord::placement);
    for (u32 o = 96; o <= 104; o += 4) st<u32>(ctx, r + o, 0);  // no poll: three words
    PlacedEffectRecord::object_id.set(ctx, r, 0xFFFF);
    PlacedEffectRecord::speed.set(ctx, r, 0.0f);
    PlacedEffectRecord::length.set(ctx, r, 0.0f);
    PlacedEffectRecord::first_sound.set(ctx, r, -1);
    PlacedEffectRecord::second_sound.set(ctx, r, -1);
}

}  // namespace guest
