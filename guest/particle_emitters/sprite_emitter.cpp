// The sprite-quad emitter: one burst of records scattered in a cube, each rising, growing and
// fading as the quad of its index in a MeshStream.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

namespace {
namespace M = EmitterManager;
namespace P = ParticleRecord;

// Draw-flag bytes of the guest data (gp - 31968 ... gp - 31956).
constexpr u32 sprite_flag_init = 0x004FFA90, sprite_flag_restart = 0x004FFA94, sprite_flag_dead = 0x004FFA98,
              sprite_flag_live = 0x004FFA9C;

// Packs the alpha into the top byte over a fixed 0x80 for the other three, so alpha 128 gives
// 0x80808080. Only the low 8 bits of the alpha count: 256 would become 0. The callee gets the
// colour by address, hence the frame.
void sprite_colour(GuestContext* ctx, u32 block, u32 i, u32 alpha, u32 ra) {
    Frame f(ctx, 0x10);
    u32 c = f.at(0);
    st<u32>(ctx, c, 0x00808080u | (alpha & 0xFF) << 24);
    call(ctx, func_002B8A90, ra, block, i, c);
}

// Writes the one size twice, as width and height, and passes the pair by address.
void sprite_square(GuestContext* ctx, u32 block, u32 i, f32 size, u32 ra) {
    Frame f(ctx, 0x10);
    u32 wh = f.at(0);
    st_f(ctx, wh, size);
    st_f(ctx, wh + 4, size);
    call(ctx, func_002B88F0, ra, block, i, wh);
}

}  // namespace

// Record constructor, run over the array through its guest address in the set-up. The cleared
// active flag makes the step skip the record until the burst fills it, so the zero lifetime is not
// divided by.
GUEST_FUNCTION_EU(0x001D4E30, 0x30, func_001D4E30) {
    u32 rec = arg<0>(ctx);
    element_vector(ctx, rec + P::position, 0.0f, 0.0f, 0.0f, 1.0f);
    P::lifetime.set(ctx, rec, 0.0f);
    P::age.set(ctx, rec, 0.0f);
    P::active.set(ctx, rec, 0);
    ret(ctx, rec);
}

// The count is cut to 16 bits before use, because the manager stores it as a u16 and the later
// loops read it from there. Pool, stream and loop all get the same cut value, which keeps one quad
// per record.
GUEST_FUNCTION_EU(0x001D4C80, 0x1B0, func_001D4C80) {
    u32 obj = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF, uv = arg<2>(ctx);
    f32 size = arg_f<0>(ctx), rise = arg_f<1>(ctx), interval = arg_f<2>(ctx);
    call(ctx, func_001EBF90, self, obj);
    M::count.set(ctx, obj, (u16)count);
    M::size.set(ctx, obj, size);
    M::rise.set(ctx, obj, rise);
    M::interval.set(ctx, obj, interval);
    // Every later step writes the records and the stream: without them the emitter cannot run.
    u32 stream = mesh_pool_build(ctx, {M::records.offset, P::size, 0x001D4E30, func_002B84E0, "func_001D4C80"}, obj, count, count, self);
    // The per-quad calls take this block inside the stream, while the render owner and
    // func_001D48C0 take the stream itself.
    u32 quads = stream + SpriteStream::block;
    Frame f(ctx, 0x20);
    u32 centre = f.at(0);
    element_vector(ctx, centre, 0.0f, 0.0f, 0.0f, 1.0f);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        call(ctx, func_002B8BB0, self, quads, i, centre);
        sprite_colour(ctx, quads, i, 128, self);
        sprite_square(ctx, quads, i, size, self);
        call(ctx, func_002B8820, self, quads, i, uv);
        call(ctx, func_002B8730, self, quads, i, sprite_flag_init);
    }
    // The stream reaches the render owner only after every quad has a centre, colour, size,
    // texture value and flag.
    call(ctx, func_002A27F0, self, M::render_owner.get(ctx, obj), stream);
}

// Rearms the burst without allocating anything. Records left from an earlier run are switched off
// and their quads get alpha 0; their positions and lifetimes stay, since the burst overwrites
// them.
void sprite_emitter_restart(GuestContext* ctx, u32 obj, u32 a1, u32 a2, u32 ra) {
    M::spawning.set(ctx, obj, 1);
    M::timer.set(ctx, obj, 0.0f);
    M::cursor.set(ctx, obj, 0);
    u32 quads = M::stream.get(ctx, obj) + SpriteStream::block;
    for (u32 i = 0; i < M::count.get(ctx, obj); ++i) {
        poll(ctx);
        P::active.set(ctx, M::records.get(ctx, obj) + P::size * i, 0);
        sprite_colour(ctx, quads, i, 0, ra);
        call(ctx, func_002B8730, ra, quads, i, sprite_flag_restart);
    }
    call(ctx, func_001EBD20, ra, obj, a1, a2);
}

// FINISHED comes in as the caller's verdict on the spawning and can only be lowered here. The
// active flag is read after the step, so a record that expires in this very step no longer holds
// the emitter back.
u32 sprite_emitter_step_all(GuestContext* ctx, u32 obj, f32 dt, f32 size, u32 finished, u32 ra) {
    u32 stream = M::stream.get(ctx, obj);
    f32 rise = M::rise.get(ctx, obj);
    for (u32 i = 0; i < M::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 rec = M::records.get(ctx, obj) + P::size * i;
        call(ctx, func_001D48C0, ra, rec, stream, i, dt, rise, size);
        if (P::active.get(ctx, rec) != 0) finished = 0;
    }
    return finished;
}

GUEST_FUNCTION_EU(0x001D4B20, 0xE0, func_001D4B20) { sprite_emitter_restart(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), self); }

// Spawns one record for each interval held by the timer. With interval 5 and timer 12, two records
// start with ages 12 and 7 and the timer keeps 2. With interval 0 the timer never falls, so the
// whole pool spawns in one call and the cleared spawning flag ends it.
void sprite_emitter_burst(GuestContext* ctx, u32 obj, u32 origin, u32 ra) {
    u32 count = M::count.get(ctx, obj);
    while (M::interval.get(ctx, obj) <= M::timer.get(ctx, obj) && M::spawning.get(ctx, obj) != 0) {
        poll(ctx);
        f32 s = M::size.get(ctx, obj);
        // Maps a random number to the range around zero: size 4 and 0.25 give -4 + 8 * 0.25 = -2.
        // The draws go z, y, x, and reordering them would hand the same random sequence to other
        // axes.
        f32 dz = fadd(fneg(s), fmul(fmul(2.0f, s), random_unit(ctx, ra)));
        f32 dy = fadd(fneg(s), fmul(fmul(2.0f, s), random_unit(ctx, ra)));
        f32 dx = fadd(fneg(s), fmul(fmul(2.0f, s), random_unit(ctx, ra)));
        u32 cursor = M::cursor.get(ctx, obj);
        u32 rec = M::records.get(ctx, obj) + P::size * cursor;
        // An empty pool has no record at the cursor: the spawn writes nothing.
        bool has_record = count != 0;
        if (has_record) {
            P::active.set(ctx, rec, 1);
            P::age.set(ctx, rec, M::timer.get(ctx, obj));
            if (origin != 0) {
                dx = fadd(ld_f(ctx, origin), dx);
                dy = fadd(ld_f(ctx, origin + 4), dy);
                dz = fadd(ld_f(ctx, origin + 8), dz);
            }
            element_vector(ctx, rec + P::position, dx, dy, dz, 1.0f);
        }
        // Drawn even without a record, so each pass takes four random numbers either way.
        f32 lifetime = fadd(60.0f, fmul(20.0f, random_unit(ctx, ra)));
        if (has_record) P::lifetime.set(ctx, rec, lifetime);
        cursor += 1;
        M::cursor.set(ctx, obj, (u16)cursor);
        // The last record ends the burst and rewinds the cursor. An empty pool also stops here
        // after one pass, as 1 >= 0.
        if (cursor >= count) {
            M::cursor.set(ctx, obj, 0);
            M::spawning.set(ctx, obj, 0);
            break;
        }
        M::timer.set(ctx, obj, fsub(M::timer.get(ctx, obj), M::interval.get(ctx, obj)));
    }
}

GUEST_FUNCTION_EU(0x001D45A0, 0x320, func_001D45A0) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    M::timer.set(ctx, obj, fadd(M::timer.get(ctx, obj), dt));
    sprite_emitter_burst(ctx, obj, 0, self);
    // Read after the burst, which may just have cleared the flag; records it has just spawned
    // still turn the result to 0 if they stay active.
    u32 finished = M::spawning.get(ctx, obj) == 0 ? 1 : 0;
    // The step gets twice the set-up size and grows it to twice that again: size 3 gives quads
    // from 6 up to 12.
    ret(ctx, sprite_emitter_step_all(ctx, obj, dt, fmul(2.0f, M::size.get(ctx, obj)), finished, self));
}

GUEST_FUNCTION_EU(0x001D48C0, 0x260, func_001D48C0) {
    u32 rec = arg<0>(ctx), quads = arg<1>(ctx) + SpriteStream::block, i = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx), v = arg_f<1>(ctx), s = arg_f<2>(ctx);
    if (P::active.get(ctx, rec) == 0) return;
    f32 age = fadd(P::age.get(ctx, rec), dt);
    P::age.set(ctx, rec, age);
    f32 life = P::lifetime.get(ctx, rec);
    if (age < life) {
        f32 rise_part = fmul(0.2f, life);
        // The level climbs to 1 over the first fifth of the life and falls back to 0 over the
        // rest. With life 60, age 6 gives 6/12 = 0.5 and age 36 gives 1 - 24/48 = 0.5. The alpha
        // peaks at 128 * 0.15 = 19.2 before conversion.
        f32 level = age < rise_part ? fdiv(age, rise_part)
                                    : fsub(1.0f, fdiv(fsub(age, rise_part), fmul(0.8f, life)));
        sprite_colour(ctx, quads, i, pe_to_unsigned(fmul(fmul(level, 128.0f), 0.15f)), self);
        P::y.set(ctx, rec, fadd(P::y.get(ctx, rec), fmul(v, dt)));
        call(ctx, func_002B8BB0, self, quads, i, rec + P::position);
        sprite_square(ctx, quads, i, fadd(s, fdiv(fmul(s, age), life)), self);
        call(ctx, func_002B8730, self, quads, i, sprite_flag_live);
    } else {
        // The age is held at the lifetime, and the cleared active flag keeps later steps from
        // touching this quad.
        P::age.set(ctx, rec, life);
        P::active.set(ctx, rec, 0);
        call(ctx, func_002B8730, self, quads, i, sprite_flag_dead);
    }
}

// Builds the record array and the stream, and returns the stream. The record constructor and the
// stream constructor come from K, so one routine can serve different pools.
u32 mesh_pool_build(GuestContext* ctx, const MeshPool& k, u32 obj, u32 count, u32 quads, u32 ra) {
    u32 block = pe_alloc_checked(ctx, func_00100530, count * k.record_size + 16, ra, k.who);
    st<u32>(ctx, obj + k.records_at, call(ctx, func_00102580, ra, block, k.record_ctor, 0u, k.record_size, count));
    u32 stream = pe_alloc_checked(ctx, func_00100670, SpriteStream::size, ra, k.who);
    call(ctx, k.stream_ctor, ra, stream, quads);
    // The stream goes into the word right after the records pointer. The release reads both
    // through their own fields, so the two have to stay next to each other.
    st<u32>(ctx, obj + k.records_at + 4, stream);
    vcall(ctx, stream, 0, SpriteStream::slot_setup, ra, SpriteStream::setup_value);
    return stream;
}

// Releases whatever exists and clears each pointer, so a repeated call skips both blocks. The
// zeroed count stops the per-record loops from reaching the freed array.
void mesh_pool_release(GuestContext* ctx, u32 obj, u32 flag_at, u32 count_at, u32 ra) {
    if (u32 records = M::records.get(ctx, obj)) {
        call(ctx, func_00100430, ra, records - 16);
        M::records.set(ctx, obj, 0);
    }
    if (u32 stream = M::stream.get(ctx, obj)) {
        // The render owner has to let go of the stream before the stream is destroyed.
        call(ctx, func_002A27A0, ra, M::render_owner.get(ctx, obj), stream);
        vcall(ctx, stream, 0, SpriteStream::slot_destroy, ra, 1u);
        M::stream.set(ctx, obj, 0);
    }
    st<u8>(ctx, obj + flag_at, 0);
    st<u16>(ctx, obj + count_at, 0);
    call(ctx, func_001EBF50, ra, obj);
}

GUEST_FUNCTION_EU(0x001D4C00, 0x80, func_001D4C00) { mesh_pool_release(ctx, arg<0>(ctx), M::spawning.offset, M::count.offset, self); }

}  // namespace guest
