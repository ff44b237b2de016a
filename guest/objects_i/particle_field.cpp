// The particle field drawable: a pool of fade records drawn through one mesh stream, started at
// a fixed interval at random places inside a cube around the origin while spawning is on; and
// the fade record itself, which fades in and out, drifts and shrinks over a randomised time.
#include "guest/common_object_core/object_protocol.h"
#include "guest/drawables/drawables.h"
#include "guest/objects_i/objects_i.h"
#include "guest/particle_emitters/fade_field.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Keeps a pool of particle records and a mesh stream side by side, where record i drives element i
// of the stream. Set-up allocates both, primes each element and links the stream into a list;
// start then clears the records and turns spawning on. Each step turns elapsed time into new
// records, reusing slots in a ring, and afterwards advances the whole pool, writing position,
// colour, size and draw flag to the stream. Release frees both and zeroes the count, which bounds
// the loops over the pool, so a released field has no records to visit.
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_001EBF90);  // DrawableBase reset
GUEST_DECLARE_EU(func_001EBF50);  // DrawableBase colour detach
GUEST_DECLARE_EU(func_001EBD20);  // drawable start (slot +164)
GUEST_DECLARE_EU(func_001EBCF0);  // drawable stop (slot +168)
GUEST_DECLARE_EU(func_002B84E0);  // mesh stream object constructor
GUEST_DECLARE_EU(func_002B8BB0);  // channel 0: position
GUEST_DECLARE_EU(func_002B88F0);  // channel 0: size pair
GUEST_DECLARE_EU(func_002B8820);  // channel 1: rectangle
GUEST_DECLARE_EU(func_002B8A90);  // channel 2: colour bytes
GUEST_DECLARE_EU(func_002B8730);  // channel 3: draw flag
GUEST_DECLARE_EU(func_002A27F0);  // link into a list
GUEST_DECLARE_EU(func_002A27A0);  // unlink from a list
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // ColourMember destructor
GUEST_DECLARE_EU(func_002A28D0);  // list record take-down
GUEST_DECLARE2(func_002B7AC0, 0x002B7AC0, 0x002BAA10);  // render member destructor
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random next
GUEST_DECLARE_EU(func_001CA1E0);  // fade record start
GUEST_DECLARE_EU(func_001C9F10);  // fade record step
GUEST_DECLARE_EU(func_001CA290);  // three-float copy
GUEST_DECLARE_EU(func_001C95F0);  // release

namespace {

// Guest addresses of the flag values, passed by address to the draw flag channel.
constexpr u32 field_flag_primed = 0x004FFA58, field_flag_freed = 0x004FFA5C, fade_flag_running = 0x004FFA64,
              fade_flag_ended = 0x004FFA60;

// Multiplying by 2 to the power -32 maps the 32-bit random number onto 0 to 1; 0x80000000 gives
// 0.5.
f32 field_random(GuestContext* ctx, u32 ra) { return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f); }
u32 field_record(GuestContext* ctx, u32 o, u32 i) { return ParticleField::records.get(ctx, o) + FadeRecord::bytes * i; }

void field_colour(GuestContext* ctx, u32 b, u32 i, u32 alpha, u32 ra) {
    Frame f(ctx, 0x10);
    u32 c = f.at(0);
    // Alpha goes in the top byte over a fixed grey: 128 gives 0x80808080 and 0 gives 0x00808080.
    // The mask keeps a larger alpha from spilling out of its byte.
    st<u32>(ctx, c, 0x00808080u | (alpha & 0xFF) << 24);
    call(ctx, func_002B8A90, ra, b, i, c);
}
void field_pair(GuestContext* ctx, u32 b, u32 i, f32 size, u32 ra) {
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), size);
    st_f(ctx, f.at(4), size);
    call(ctx, func_002B88F0, ra, b, i, f.at(0));
}
void field_origin(GuestContext* ctx, u32 b, u32 i, u32 ra) {
    Frame f(ctx, 0x10);
    for (u32 k = 0; k < 3; ++k) st_f(ctx, f.at(4 * k), 0.0f);  // no poll: xyz
    call(ctx, func_002B8BB0, ra, b, i, f.at(0));
}
f32 field_size(GuestContext* ctx, u32 o, u32 ra) {
    // Gives between 2 and 4 times the scale; at scale 1.4 a random fraction of 0.5 gives 4.2.
    return fmul(fadd(2.0f, fmul(2.0f, field_random(ctx, ra))), ParticleField::scale.get(ctx, o));
}

}  // namespace

// A drawable subclass's destructor over the DrawableBase: the class's tables and its release,
// then each base level with its own tables and release, its members, and the packet parts.
void drawable_subclass_down(GuestContext* ctx, u32 o, const DataAddr (&tables)[5], u32 ra) {
    // The tables must be stored before the virtual call, because they decide which release runs:
    // first the subclass's own, then the base's. The members are taken down only after both.
    drawable_store_vtables(ctx, o, tables);
    vcall(ctx, o, 8, DrawableBase::slot_release, ra);
    drawable_store_vtables(ctx, o, DrawableBase::vt);
    vcall(ctx, o, 8, DrawableBase::slot_release, ra);
    call(ctx, func_002B27C0, ra, o + DrawableBase::colour, -1);
    call(ctx, func_002A28D0, ra, o + DrawableBase::draw_record, 0u);
    call(ctx, func_002B7AC0, ra, o + DrawableBase::render_node, 0u);
    render_state_object_destroy(ctx, o, ra);
}

GUEST_FUNCTION_EU(0x001C8FD0, 0x1C0, func_001C8FD0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    drawable_subclass_down(ctx, o, ParticleField::vt, self);
    if (objects_i_frees(flags)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

// Can be called repeatedly, and after a set-up that got only one of its two allocations, since
// each pointer is tested first and zeroed afterwards.
GUEST_FUNCTION_EU(0x001C95F0, 0x80, func_001C95F0) {
    u32 o = arg<0>(ctx);
    if (ParticleField::records.get(ctx, o) != 0) {
        // The records start 16 bytes into their allocation, so the heap has to be given the
        // address before them.
        call(ctx, func_00100430, self, ParticleField::records.get(ctx, o) - 16);
        ParticleField::records.set(ctx, o, 0);
    }
    if (ParticleField::mesh.get(ctx, o) != 0) {
        // The stream leaves the list before it is deleted, so the list never holds a freed object.
        call(ctx, func_002A27A0, self, ParticleField::list_owner.get(ctx, o), ParticleField::mesh.get(ctx, o));
        if (ParticleField::mesh.get(ctx, o) != 0) vcall(ctx, ParticleField::mesh.get(ctx, o), 0, 24, self, 1u);
        ParticleField::mesh.set(ctx, o, 0);
    }
    ParticleField::spawning.set(ctx, o, 0);
    ParticleField::count.set(ctx, o, 0);
    call(ctx, func_001EBF50, self, o);
}

// Also serves as a restart: records still running are switched off and hidden before the base
// start runs. It relies on set-up having made the pool and the stream.
GUEST_FUNCTION_EU(0x001C9670, 0xB0, func_001C9670) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    ParticleField::spawning.set(ctx, o, 1);
    ParticleField::accumulator.set(ctx, o, 0.0f);
    ParticleField::slot.set(ctx, o, 0);
    for (u32 i = 0; i < ParticleField::count.get(ctx, o); ++i) {
        poll(ctx);
        FadeRecord::active.set(ctx, field_record(ctx, o, i), 0);
        call(ctx, func_002B8730, self, ParticleField::mesh.get(ctx, o) + ParticleField::block, i, field_flag_freed);
    }
    ret(ctx, call(ctx, func_001EBD20, self, o, a1, a2));
}

// A tail jump, so the base stop receives the caller's arguments unchanged. The spawning flag is
// not touched here.
GUEST_FUNCTION_EU(0x001C9720, 0x20, func_001C9720) { jump(ctx, func_001EBCF0); }

// Returns 1 once spawning is off and no record is active after this step, otherwise 0.
GUEST_FUNCTION_EU(0x001C9740, 0x2C0, func_001C9740) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    ParticleField::accumulator.set(ctx, o, fadd(ParticleField::accumulator.get(ctx, o), dt));
    // The game guards neither a zero count nor an interval that never ends the loop.
    if (ParticleField::spawning.get(ctx, o) != 0 && ParticleField::interval.get(ctx, o) <= 0.0f)
        fatal(ctx, "particle field %08X: a spawn interval of %f never ends the spawn loop", o,
              (double)ParticleField::interval.get(ctx, o));
    // Spawns one record per full interval and carries the remainder over. With interval 2, 1 left
    // over and dt 4, the accumulator goes 5, 3, 1, which starts two records.
    while (!(ParticleField::accumulator.get(ctx, o) < ParticleField::interval.get(ctx, o)) &&
           ParticleField::spawning.get(ctx, o) != 0) {
        poll(ctx);
        f32 s = ParticleField::scale.get(ctx, o);
        // Drawn before the count is tested, so an empty pool still uses up three random numbers
        // per interval. The order matters for a repeatable sequence: the first number becomes z
        // and the third x.
        f32 r1 = field_random(ctx, self), r2 = field_random(ctx, self), r3 = field_random(ctx, self);
        if (ParticleField::count.get(ctx, o) != 0) {
            Frame f(ctx, 0x10);
            u32 offset = f.at(0);
            f32 twice = fmul(2.0f, s);
            // Maps 0 to 1 onto -s to s; with s 1.4 and a random value of 0.75 the coordinate is
            // 0.7.
            st_f(ctx, offset, fadd(fneg(s), fmul(twice, r3)));
            st_f(ctx, offset + 4, fadd(fneg(s), fmul(twice, r2)));
            st_f(ctx, offset + 8, fadd(fneg(s), fmul(twice, r1)));
            st_f(ctx, offset + 12, 1.0f);
            u32 slot = ParticleField::slot.get(ctx, o);
            // The accumulator is passed as the starting age, so of several records started in one
            // step the earlier ones are older. The loop below then advances them by dt as well.
            call(ctx, func_001CA1E0, self, field_record(ctx, o, slot), offset, ParticleField::accumulator.get(ctx, o),
                 ParticleField::life.get(ctx, o));
            u32 next = slot + 1;
            // The ring overwrites the oldest slot even if it is still running, so the count should
            // exceed life divided by interval. A life of 60 at interval 2 keeps about 30 records
            // busy.
            ParticleField::slot.set(ctx, o, (u16)(next >= ParticleField::count.get(ctx, o) ? 0 : next));
        }
        ParticleField::accumulator.set(ctx, o, fsub(ParticleField::accumulator.get(ctx, o), ParticleField::interval.get(ctx, o)));
    }
    u32 done = ParticleField::spawning.get(ctx, o) == 0 ? 1 : 0;
    // Scaling the drift along with the cube keeps the motion in proportion to the field's size.
    f32 drift = fmul(ParticleField::scale.get(ctx, o), ParticleField::drift.get(ctx, o));
    for (u32 i = 0; i < ParticleField::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 rec = field_record(ctx, o, i);
        call(ctx, func_001C9F10, self, rec, ParticleField::mesh.get(ctx, o), i, dt, drift);
        if (FadeRecord::active.get(ctx, rec) != 0) done = 0;
    }
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001C9A00, 0x70, func_001C9A00) {
    u32 o = arg<0>(ctx), rect = arg<1>(ctx);
    for (u32 i = 0; i < ParticleField::count.get(ctx, o); ++i) {
        poll(ctx);
        call(ctx, func_002B8820, self, ParticleField::mesh.get(ctx, o) + ParticleField::block, i, rect);
    }
}

// Draws a new random size for each record and writes it to the stream at once. Positions already
// chosen stay as they are; only later spawns use the resized cube.
GUEST_FUNCTION_EU(0x001C9A70, 0xF0, func_001C9A70) {
    u32 o = arg<0>(ctx);
    ParticleField::scale.set(ctx, o, arg_f<0>(ctx));
    for (u32 i = 0; i < ParticleField::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 rec = field_record(ctx, o, i);
        FadeRecord::size.set(ctx, rec, field_size(ctx, o, self));
        field_pair(ctx, ParticleField::mesh.get(ctx, o) + ParticleField::block, i, FadeRecord::size.get(ctx, rec), self);
    }
}

GUEST_FUNCTION_EU(0x001C9B60, 0x320, func_001C9B60) {
    u32 o = arg<0>(ctx), rect = arg<2>(ctx);
    // The count is cut to 16 bits, and the allocations below use the value read back from the
    // field, so pool, stream and loops agree.
    const u16 count = (u16)arg<1>(ctx);
    const f32 scale = arg_f<0>(ctx), drift = arg_f<1>(ctx), interval = arg_f<2>(ctx), life = arg_f<3>(ctx);
    call(ctx, func_001EBF90, self, o);
    ParticleField::count.set(ctx, o, count);
    ParticleField::scale.set(ctx, o, scale);
    ParticleField::drift.set(ctx, o, drift);
    ParticleField::interval.set(ctx, o, interval);
    ParticleField::life.set(ctx, o, life);
    u32 n = ParticleField::count.get(ctx, o);
    // The extra 16 bytes hold the header in front of the records, which release steps back over.
    u32 block_at = call(ctx, func_00100530, self, n * FadeRecord::bytes + 16);
    // 0x001C9ED0 is the record constructor further down, which leaves each record inactive.
    u32 first = block_at != 0 ? call(ctx, func_00102580, self, block_at, 0x001C9ED0u, 0u, FadeRecord::bytes, n) : 0u;
    ParticleField::records.set(ctx, o, first);
    u32 m = call(ctx, func_00100670, self, ParticleField::mesh_size);
    if (m != 0) call(ctx, func_002B84E0, self, m, n);
    ParticleField::mesh.set(ctx, o, m);
    // The game primes the pool and the stream whether or not the heap gave them: without either
    // the field is left released, with no particle to start.
    if (first == 0 || m == 0) {
        log_line("guest", "particle field %08X: no pool or mesh stream for %u particles; left released", o, n);
        // Release copes with either pointer being null, so whichever allocation succeeded is given
        // back here.
        call(ctx, func_001C95F0, self, o);
        return;
    }
    vcall(ctx, m, 0, 12, self, 88u);
    u32 b = m + ParticleField::block;
    for (u32 i = 0; i < ParticleField::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 p = field_record(ctx, o, i);
        FadeRecord::size.set(ctx, p, field_size(ctx, o, self));
        FadeRecord::velocity.set(ctx, p, fsub(-0.02f, fmul(0.04f, field_random(ctx, self))));
        // A brightness of 0.3 to 0.4, which gives a peak alpha of about 38 to 51. Level and size
        // are chosen here and not by the record's start, so a slot keeps them each time it is
        // reused.
        FadeRecord::level.set(ctx, p, fadd(0.3f, fmul(u2f(0x3DCCCCCC), field_random(ctx, self))));
        field_origin(ctx, b, i, self);
        field_colour(ctx, b, i, 128, self);
        field_pair(ctx, b, i, FadeRecord::size.get(ctx, p), self);
        call(ctx, func_002B8820, self, b, i, rect);
        call(ctx, func_002B8730, self, b, i, field_flag_primed);
    }
    // Linked last, once each element has a position, colour, size, rectangle and flag.
    call(ctx, func_002A27F0, self, ParticleField::list_owner.get(ctx, o), m);
}

GUEST_FUNCTION_EU(0x001C9E80, 0x50, func_001C9E80) {
    u32 o = arg<0>(ctx);
    if (o != 0 && objects_i_frees(arg<1>(ctx))) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001C9ED0, 0x40, func_001C9ED0) {
    u32 r = arg<0>(ctx);
    st_f(ctx, r, 0.0f);
    st_f(ctx, r + 4, 0.0f);
    st_f(ctx, r + 8, 0.0f);
    st_f(ctx, r + 12, 1.0f);
    for (u32 off = 16; off <= 28; off += 4) st_f(ctx, r + off, 0.0f);  // no poll: four floats
    FadeRecord::size.set(ctx, r, 1.0f);
    FadeRecord::active.set(ctx, r, 0);
    ret(ctx, r);
}

// Does nothing for an inactive record, whose stream element was already hidden when it ended or
// when the field started.
GUEST_FUNCTION_EU(0x001C9F10, 0x2D0, func_001C9F10) {
    u32 r = arg<0>(ctx), target = arg<1>(ctx), i = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx), drift = arg_f<1>(ctx);
    if (FadeRecord::active.get(ctx, r) == 0) return;
    f32 time = fadd(FadeRecord::time.get(ctx, r), dt), duration = FadeRecord::duration.get(ctx, r);
    FadeRecord::time.set(ctx, r, time);
    u32 b = target + ParticleField::block;
    if (time < duration) {
        f32 e = fmul(0.4f, duration), peak = fmul(FadeRecord::level.get(ctx, r), 128.0f);
        // Alpha rises over the first 40% of the duration and falls over the remaining 60%. With
        // duration 50 and level 0.35 the peak is 44.8 at time 20; times 10 and 35 both give about
        // 22.
        f32 a = time < e ? fmul(peak, fdiv(time, e)) : fmul(peak, fsub(1.0f, fdiv(fsub(time, e), fmul(0.6f, duration))));
        field_colour(ctx, b, i, (u32)cvt_w_s(a), self);
        f32 v = FadeRecord::velocity.get(ctx, r);
        // The position uses the velocity from before this step's change. Velocity starts at 0 and
        // a positive drift lowers it, so such particles speed up towards negative y, while a
        // negative drift sends them the other way.
        FadeRecord::y.set(ctx, r, fadd(FadeRecord::y.get(ctx, r), fmul(v, dt)));
        FadeRecord::velocity.set(ctx, r, fsub(v, fmul(fmul(0.002f, drift), dt)));
        Frame f(ctx, 0x10);
        call(ctx, func_001CA290, self, f.at(0), r);
        call(ctx, func_002B8BB0, self, b, i, f.at(0));
        // The size shrinks in a straight line to half: at time 0 the factor is 1, and at the full
        // duration it is 0.5.
        f32 s = fdiv(fmul(fsub(duration, fdiv(time, 2.0f)), FadeRecord::size.get(ctx, r)), duration);
        field_pair(ctx, b, i, s, self);
        call(ctx, func_002B8730, self, b, i, fade_flag_running);
        return;
    }
    // At the end the element is moved to the origin with alpha 0 and given the ended flag, because
    // the stream keeps an element for the slot until it is reused. A record whose starting age
    // already reaches its duration comes straight here.
    FadeRecord::time.set(ctx, r, duration);
    FadeRecord::active.set(ctx, r, 0);
    field_origin(ctx, b, i, self);
    field_colour(ctx, b, i, 0, self);
    call(ctx, func_002B8730, self, b, i, fade_flag_ended);
}

GUEST_FUNCTION_EU(0x001CA1E0, 0xB0, func_001CA1E0) {
    u32 r = arg<0>(ctx), from = arg<1>(ctx);
    f32 start = arg_f<0>(ctx), nominal = arg_f<1>(ctx);
    FadeRecord::active.set(ctx, r, 1);
    FadeRecord::time.set(ctx, r, start);
    for (u32 w = 0; w < 4; ++w) st<u32>(ctx, r + 4 * w, ld<u32>(ctx, from + 4 * w));  // no poll: 16 bytes
    FadeRecord::velocity.set(ctx, r, 0.0f);
    f32 fraction = field_random(ctx, self);
    // Takes 80% to 100% of the nominal life, so a nominal 60 lasts between 48 and 60.
    FadeRecord::duration.set(ctx, r, fmul(fadd(fmul(fraction, u2f(0x3E4CCCCC)), 0.8f), nominal));
}

GUEST_FUNCTION_EU(0x001CA290, 0x20, func_001CA290) {
    for (u32 k = 0; k < 3; ++k) st<u32>(ctx, arg<0>(ctx) + 4 * k, ld<u32>(ctx, arg<1>(ctx) + 4 * k));  // no poll: xyz
}

}  // namespace guest
