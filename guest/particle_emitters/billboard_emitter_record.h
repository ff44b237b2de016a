// The billboard emitter family on the DrawableBase layout: the emitter, its stream subclass and
// the spray over that, with their class tables. Its own header, so that the drawables that build
// these classes use their fields.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The billboard emitter: a pool of 80-byte particles mirrored into the rotated quads of one
// RotatedMeshStream.
namespace BillboardEmitter {
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 624> particles;
constexpr Field<u32, 628> stream;
constexpr Field<u16, 632> count;
constexpr Field<u16, 634> cursor;
constexpr Field<u8, 636> emitting;
constexpr u32 size = 640;
constexpr DataAddr vt[5] = {0x004CEA30, 0x004CEA44, 0x004CEA58, 0x004CEA98, 0x004CEAB8};
}  // namespace BillboardEmitter
// Its fields as the constructors leave them: no particles, no stream, not emitting.
KV_INLINE void billboard_emitter_defaults(GuestContext* ctx, u32 o) {
    BillboardEmitter::particles.set(ctx, o, 0);
    BillboardEmitter::stream.set(ctx, o, 0);
    BillboardEmitter::count.set(ctx, o, 0);
    BillboardEmitter::cursor.set(ctx, o, 0);
    BillboardEmitter::emitting.set(ctx, o, 0);
}

// The continuous subclass that spawns two particles per interval around its anchor.
namespace BillboardStreamEmitter {
constexpr Field<f32, 640> timer;
constexpr Field<f32, 644> interval;
constexpr Field<u8, 648> one_shot;
constexpr Field<u32, 652> anchor;
constexpr u32 size = 656;
constexpr DataAddr vt[5] = {0x004CE960, 0x004CE974, 0x004CE988, 0x004CE9C8, 0x004CE9E8};
}  // namespace BillboardStreamEmitter
// Its fields as the constructors leave them: an interval of 1.0, repeating, no anchor.
KV_INLINE void billboard_stream_emitter_defaults(GuestContext* ctx, u32 o) {
    BillboardStreamEmitter::timer.set(ctx, o, 0.0f);
    BillboardStreamEmitter::interval.set(ctx, o, 1.0f);
    BillboardStreamEmitter::one_shot.set(ctx, o, 0);
    BillboardStreamEmitter::anchor.set(ctx, o, 0);
}

// The stream emitter with configured spreads, lifetimes and an emission duration.
namespace BillboardSprayEmitter {
constexpr Field<f32, 656> life_low;
constexpr Field<f32, 660> life_high;
constexpr Field<f32, 664> elapsed;
constexpr Field<f32, 668> duration;
constexpr u32 position_spread = 672, velocity_spread = 688;  // Vector4s
constexpr u32 size = 704;
constexpr DataAddr vt[5] = {0x004CE8A0, 0x004CE8B4, 0x004CE8C8, 0x004CE908, 0x004CE928};
}  // namespace BillboardSprayEmitter

}  // namespace guest
