// The particle field drawable's level over the DrawableBase: a pool of 48-byte fade records drawn
// through one mesh stream, with its spawn timing; and the fade record itself. The particle field
// area runs it; the header stands with the emitters, the lowest area that builds on the level,
// so that the drawables, the emitters and the particle field read one set of fields.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace ParticleField {
constexpr Field<u32, 616> list_owner;
constexpr Field<u32, 624> records;
constexpr Field<u32, 628> mesh;
constexpr Field<f32, 632> accumulator;
constexpr Field<f32, 636> interval;
constexpr Field<f32, 640> scale;
constexpr Field<f32, 644> drift;
constexpr Field<f32, 648> life;
constexpr Field<u16, 652> count;
constexpr Field<u16, 654> slot;
constexpr Field<u8, 656> spawning;
constexpr u32 block = 112, mesh_size = 144;
constexpr DataAddr vt[5] = {0x004CDA20, 0x004CDA34, 0x004CDA48, 0x004CDA88, 0x004CDAA8};
}  // namespace ParticleField
// The level's fields as its constructors leave them: nothing held, interval and scale 1.0, not
// spawning.
KV_INLINE void particle_field_defaults(GuestContext* ctx, u32 o) {
    ParticleField::records.set(ctx, o, 0);
    ParticleField::mesh.set(ctx, o, 0);
    ParticleField::accumulator.set(ctx, o, 0.0f);
    ParticleField::interval.set(ctx, o, 1.0f);
    ParticleField::scale.set(ctx, o, 1.0f);
    ParticleField::drift.set(ctx, o, 0.0f);
    ParticleField::life.set(ctx, o, 0.0f);
    ParticleField::count.set(ctx, o, 0);
    ParticleField::slot.set(ctx, o, 0);
    ParticleField::spawning.set(ctx, o, 0);
}

namespace FadeRecord {
constexpr Field<f32, 4> y;
constexpr Field<f32, 16> level;
constexpr Field<f32, 20> duration;
constexpr Field<f32, 24> time;
constexpr Field<f32, 28> velocity;
constexpr Field<f32, 32> size;
constexpr Field<u8, 36> active;
constexpr u32 bytes = 48;
}  // namespace FadeRecord

}  // namespace guest
