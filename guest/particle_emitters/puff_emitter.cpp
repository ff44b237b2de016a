// The puff emitter: warm white puffs spawned one per interval in a box around the emitter, each
// rising, turning and fading in and out as the rotated quad of its index.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Set-up gives the emitter a pool of records and one quad per record in a sprite stream, and the
// two share an index throughout. The restart marks the records dead and arms a single pass of
// spawning; the update then turns elapsed time into spawns and hands the records one by one to the
// step function, which writes the visible state into the quad. Size, base colour and phase are
// drawn once at set-up and survive a restart, while position and lifetime are drawn anew at each
// spawn. Set-up must come before restart, and restart before the updates that are to spawn.
GUEST_DECLARE_EU(func_002B8160);  // RotatedMeshStream constructor
GUEST_DECLARE_EU(func_002B8620);  // block: rotation
GUEST_DECLARE_EU(func_001CA290);  // copy three floats
GUEST_DECLARE(floorf);

namespace {
namespace PUF = PuffEmitter;
namespace PUFR = PuffRecord;

// Draw-flag bytes of the guest data (gp - 31920 ... gp - 31908).
constexpr u32 puff_flag_setup = 0x004FFAC0, puff_flag_start = 0x004FFAC4, puff_flag_dead = 0x004FFAC8,
              puff_flag_live = 0x004FFACC;
constexpr f32 puff_two_pi = 6.28318548f;

// Does no bounds test, so callers keep i below the count or, as the spawn loop does, leave the
// address unused.
u32 puff_record(GuestContext* ctx, u32 obj, u32 i) { return PUF::records.get(ctx, obj) + PUFR::size * i; }

// One colour byte: the brightness times the channel's share of 255, floored.
u32 puff_channel(GuestContext* ctx, f32 b, f32 share, u32 ra) {
    // For b = 0.5 and share 0.88671875 the product is 113.06, which floors to 113.
    call(ctx, floorf, ra, fmul(fmul(b, share), 255.0f));
    return (u32)cvt_w_s(ret_f_of(ctx)) & 0xFF;
}

}  // namespace

// The pool builder gets this constructor by its guest address, so a fresh record is dead with zero
// age and lifetime until a spawn fills it.
GUEST_FUNCTION_EU(0x001CF860, 0x40, func_001CF860) {
    u32 rec = arg<0>(ctx);
    element_vector(ctx, rec + PUFR::position, 0.0f, 0.0f, 0.0f, 1.0f);
    PUFR::lifetime.set(ctx, rec, 0.0f);
    PUFR::age.set(ctx, rec, 0.0f);
    PUFR::phase.set(ctx, rec, 0.0f);
    PUFR::alive.set(ctx, rec, 0);
    PUFR::colour.set(ctx, rec, 0x80808080u);
    ret(ctx, rec);
}

GUEST_FUNCTION_EU(0x001CF170, 0x6F0, func_001CF170) {
    // The count is cut to 16 bits because the count field holds no more; the local and the stored
    // value must agree for the pool and the loops to match.
    u32 obj = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF;
    f32 box = arg_f<0>(ctx), interval = arg_f<1>(ctx), lifetime = arg_f<2>(ctx);
    call(ctx, func_001EBF90, self, obj);
    PUF::count.set(ctx, obj, (u16)count);
    PUF::box.set(ctx, obj, box);
    PUF::interval.set(ctx, obj, interval);
    // A nominal lifetime of 100 gives a spread of 75 to 125, from which each spawn draws.
    PUF::life_low.set(ctx, obj, fmul(0.75f, lifetime));
    PUF::life_high.set(ctx, obj, fmul(1.25f, lifetime));
    // The start and the update write every record and quad without a test.
    u32 stream = mesh_pool_build(ctx, {PUF::records.offset, PUFR::size, 0x001CF860, func_002B8160, "func_001CF170"}, obj, count, count, self);

    Frame f(ctx, 0x40);
    u32 centre = f.at(0), rect = f.at(16), colour = f.at(32), wh = f.at(40), angle = f.at(48);
    element_vector(ctx, centre, 0.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx, rect, 0.56640625f, 0.34765625f, 0.71484375f, 0.49609375f);
    u32 quads = stream + SpriteStream::block;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        // One brightness scales all three channels, so puffs differ in shade but keep the same
        // hue. A random factor of 0 gives 0.4 and a factor of 1 gives 1.0.
        f32 b = fadd(0.4f, fmul(0.6f, random_unit(ctx, self)));
        // With a box of 10 the size runs from 7.5 at a random factor of 0 to 12.5 at a factor of
        // 1.
        f32 size = fadd(fmul(0.75f, box), fmul(fmul(0.5f, box), random_unit(ctx, self)));
        // The top byte stays 0, so the quad starts with zero alpha; the step function puts the
        // fade level there later.
        u32 word = puff_channel(ctx, b, 0.88671875f, self) | puff_channel(ctx, b, 0.79296875f, self) << 8 |
                   puff_channel(ctx, b, 0.63671875f, self) << 16;
        // Spreads the phases evenly over a turn: with 4 puffs, index 1 gets 1.5708 and index 3
        // gets 4.7124.
        f32 phase = fdiv(fmul(puff_two_pi, cvt_s_w((s32)i)), cvt_s_w((s32)count));
        st<u32>(ctx, colour, word);
        st_f(ctx, wh, size);
        st_f(ctx, wh + 4, size);
        st_f(ctx, angle, phase);
        call(ctx, func_002B8BB0, self, quads, i, centre);
        call(ctx, func_002B8A90, self, quads, i, colour);
        call(ctx, func_002B88F0, self, quads, i, wh);
        call(ctx, func_002B8820, self, quads, i, rect);
        call(ctx, func_002B8620, self, quads, i, angle);
        call(ctx, func_002B8730, self, quads, i, puff_flag_setup);
        u32 rec = puff_record(ctx, obj, i);
        // The record keeps the colour because the step function rebuilds the quad's word from it
        // on each update.
        PUFR::colour.set(ctx, rec, word);
        PUFR::phase.set(ctx, rec, phase);
    }
    call(ctx, func_002A27F0, self, PUF::render_owner.get(ctx, obj), stream);
}

// Restart leaves age, position and lifetime as they are, since the spawn overwrites them before
// the record counts as alive again.
GUEST_FUNCTION_EU(0x001CF040, 0xB0, func_001CF040) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    for (u32 i = 0; i < PUF::count.get(ctx, obj); ++i) {
        poll(ctx);
        call(ctx, func_002B8730, self, PUF::stream.get(ctx, obj) + SpriteStream::block, i, puff_flag_start);
        PUFR::alive.set(ctx, puff_record(ctx, obj, i), 0);
    }
    PUF::spawning.set(ctx, obj, 1);
    PUF::cursor.set(ctx, obj, 0);
    // Starting from zero means the first puff appears only after one full interval has built up.
    PUF::timer.set(ctx, obj, 0.0f);
    call(ctx, func_001EBD20, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001CEA70, 0x300, func_001CEA70) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    PUF::timer.set(ctx, obj, fadd(PUF::timer.get(ctx, obj), dt));
    // The cursor's wrap clears the flag, so the loop ends whatever the interval.
    while (PUF::spawning.get(ctx, obj) != 0 && PUF::interval.get(ctx, obj) <= PUF::timer.get(ctx, obj)) {
        poll(ctx);
        f32 box = PUF::box.get(ctx, obj), half = fmul(0.5f, box);
        // The draws go z, y, x and then lifetime; another order would hand the same random numbers
        // to different values. With a box of 10, x and z span -5 to 5 but y only -5 to 0, the
        // lower half.
        f32 z = fadd(fneg(half), fmul(box, random_unit(ctx, self)));
        f32 y = fadd(fneg(half), fmul(half, random_unit(ctx, self)));
        f32 x = fadd(fneg(half), fmul(box, random_unit(ctx, self)));
        u32 cursor = PUF::cursor.get(ctx, obj), count = PUF::count.get(ctx, obj);
        u32 rec = puff_record(ctx, obj, cursor);
        // An empty pool has no record at the cursor: the spawn writes nothing.
        bool has_record = cursor < count;
        if (has_record) {
            PUFR::alive.set(ctx, rec, 1);
            PUFR::age.set(ctx, rec, 0.0f);
            element_vector(ctx, rec + PUFR::position, x, y, z, 1.0f);
        }
        f32 low = PUF::life_low.get(ctx, obj);
        // The lifetime is drawn even when there is no record, so the number of random draws per
        // spawn does not depend on the pool.
        f32 lifetime = fadd(low, fmul(fsub(PUF::life_high.get(ctx, obj), low), random_unit(ctx, self)));
        if (has_record) PUFR::lifetime.set(ctx, rec, lifetime);
        cursor += 1;
        PUF::cursor.set(ctx, obj, (u16)cursor);
        // The spawn that uses the last record ends the pass, so a record is spawned at most once
        // per restart.
        if (cursor >= count) {
            PUF::cursor.set(ctx, obj, 0);
            PUF::spawning.set(ctx, obj, 0);
        }
        // Taking off one interval instead of clearing keeps the remainder: a timer of 5 with
        // interval 2 spawns two puffs and carries 1 over.
        PUF::timer.set(ctx, obj, fsub(PUF::timer.get(ctx, obj), PUF::interval.get(ctx, obj)));
    }
    // The result is 1 only when spawning has ended and no record is alive. An emitter still
    // waiting for its next interval therefore reports 0 even with nothing on screen.
    u32 finished = PUF::spawning.get(ctx, obj) == 0 ? 1 : 0;
    for (u32 i = 0; i < PUF::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 rec = puff_record(ctx, obj, i);
        call(ctx, func_001CED70, self, rec, PUF::stream.get(ctx, obj), i, dt);
        // Tested after the step, so a puff that dies in this update no longer holds the emitter
        // back.
        if (PUFR::alive.get(ctx, rec) != 0) finished = 0;
    }
    ret(ctx, finished);
}

GUEST_FUNCTION_EU(0x001CED70, 0x2D0, func_001CED70) {
    u32 rec = arg<0>(ctx), quads = arg<1>(ctx) + SpriteStream::block, i = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (PUFR::alive.get(ctx, rec) == 0) return;
    f32 age = fadd(PUFR::age.get(ctx, rec), dt);
    PUFR::age.set(ctx, rec, age);
    f32 life = PUFR::lifetime.get(ctx, rec);
    Frame f(ctx, 0x20);
    u32 colour = f.at(0), angle = f.at(4), centre = f.at(16);
    // Runs before the divisions by life below, so with a non-negative time step a zero lifetime
    // ends here. The quad is also given colour 0, and later calls return at the alive test without
    // touching it.
    if (life <= age) {
        PUFR::age.set(ctx, rec, life);
        PUFR::alive.set(ctx, rec, 0);
        call(ctx, func_002B8730, self, quads, i, puff_flag_dead);
        st<u32>(ctx, colour, 0);
        call(ctx, func_002B8A90, self, quads, i, colour);
        return;
    }
    // The fade-in takes the first fifth of life and peaks at 48. With life 100, age 10 gives 24,
    // age 20 gives 48, and age 60 is back at 24.
    f32 fifth = fmul(0.2f, life);
    f32 level = age < fifth ? fmul(fdiv(age, fifth), 48.0f)
                            : fmul(fsub(1.0f, fdiv(fsub(age, fifth), fmul(0.8f, life))), 48.0f);
    st<u32>(ctx, colour, (PUFR::colour.get(ctx, rec) & 0x00FFFFFFu) | (pe_to_unsigned(level) & 0xFF) << 24);
    call(ctx, func_002B8A90, self, quads, i, colour);
    // The rise is added to the stored position, so it builds up over updates; the quad only
    // receives a copy.
    PUFR::y.set(ctx, rec, fadd(PUFR::y.get(ctx, rec), fmul(0.01f, dt)));
    call(ctx, func_001CA290, self, centre, rec + PUFR::position);
    call(ctx, func_002B8BB0, self, quads, i, centre);
    f32 turn = fadd(PUFR::phase.get(ctx, rec), fdiv(age, 1000.0f));
    // Odd indices turn one way and even ones the other, and the age part adds one full turn per
    // 1000 time units.
    st_f(ctx, angle, fmul((i & 1) != 0 ? puff_two_pi : fneg(puff_two_pi), turn));
    call(ctx, func_002B8620, self, quads, i, angle);
    call(ctx, func_002B8730, self, quads, i, puff_flag_live);
}

GUEST_FUNCTION_EU(0x001CF0F0, 0x80, func_001CF0F0) {
    mesh_pool_release(ctx, arg<0>(ctx), PUF::spawning.offset, PUF::count.offset, self);
}

}  // namespace guest
