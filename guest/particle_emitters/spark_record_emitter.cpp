// The spark record emitter: one burst of sparks, a record every 3.0 time units in a box of the
// emitter's space, each flying along +z as a 20-unit streak of its own strip element, fading in
// over the first half of its 40-unit life and out over the second.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Each spark is a record paired by index with a strip element: the record holds motion and age,
// the element holds the two points and colour that are drawn. Set-up builds both arrays and draws
// the colours; restart arms the burst, update spawns and steps the sparks, and the draw pass
// rebuilds the strips with the emitter's world matrix. Positions stay in the emitter's own space
// until that pass. Release takes the elements off the render list before deleting them.
GUEST_DECLARE_EU(func_0018D7E0);  // strip element: prepare its points
GUEST_DECLARE_EU(func_0018D550);  // texel rectangle
GUEST_DECLARE_EU(func_0018C520);  // strip element: rebuild the band from its two points
GUEST_DECLARE2(func_00162980, 0x00162980, 0x00163580);  // colour blend
GUEST_DECLARE(func_001022C0);     // array deletion

namespace {
namespace SK = SparkRecordEmitter;
namespace SKR = SparkRecord;

u32 spark_record(GuestContext* ctx, u32 obj, u32 i) { return SK::records.get(ctx, obj) + SKR::size * i; }
u32 spark_element(GuestContext* ctx, u32 obj, u32 i) { return SK::elements.get(ctx, obj) + SK::element_size * i; }

// Scales the fourth component on a frame copy, so the record's own colour stays intact and
// successive fades do not multiply together.
void spark_colour(GuestContext* ctx, u32 element, u32 rec, f32 factor, u32 ra) {
    Frame f(ctx, 0x10);
    u32 c = f.at(0);
    st128(ctx, c, ld128(ctx, rec + SKR::colour));
    st_f(ctx, c + 12, fmul(ld_f(ctx, c + 12), factor));
    call(ctx, func_0018CDA0, ra, element, c);
}

}  // namespace

// Leaves the record inactive; lifetime and colour come from set-up, position, speed and age from
// the spawn.
GUEST_FUNCTION_EU(0x001D6040, 0x40, func_001D6040) {
    u32 rec = arg<0>(ctx);
    element_vector(ctx, rec + SKR::position, 0.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx, rec + SKR::colour, 0.0f, 0.0f, 0.0f, 1.0f);
    SKR::lifetime.set(ctx, rec, 0.0f);
    SKR::age.set(ctx, rec, 0.0f);
    SKR::speed.set(ctx, rec, 0.0f);
    SKR::active.set(ctx, rec, 0);
    ret(ctx, rec);
}

// The array constructor is given only a function address, so this wrapper supplies the extra
// argument 2, in line with the two points the step function writes per element.
GUEST_FUNCTION_EU(0x001D6020, 0x20, func_001D6020) { ret(ctx, call(ctx, func_0018D950, self, arg<0>(ctx), 2u)); }

GUEST_FUNCTION_EU(0x001D5D60, 0x2C0, func_001D5D60) {
    u32 obj = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF;
    call(ctx, func_001ED930, self, obj);
    // One record per interval means a burst of 10 sparks takes 30 time units to leave.
    SK::interval.set(ctx, obj, 3.0f);
    SK::count.set(ctx, obj, (u16)count);
    // The set-up and the update use both arrays without a test.
    u32 block = pe_alloc_checked(ctx, func_00100530, count * SKR::size + 16, self, "func_001D5D60");
    // Records get no destructor, which is why release can free their block directly; the elements
    // carry one and go through array deletion.
    SK::records.set(ctx, obj, call(ctx, func_00102580, self, block, 0x001D6040u, 0u, SKR::size, count));
    block = pe_alloc_checked(ctx, func_00100530, count * SK::element_size + 16, self, "func_001D5D60");
    SK::elements.set(ctx, obj, call(ctx, func_00102580, self, block, 0x001D6020u, SK::element_dtor, SK::element_size, count));
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = spark_element(ctx, obj, i);
        call(ctx, func_0018D7E0, self, e);
        call(ctx, func_0018D550, self, e, 48u, 208u, 16u, 16u);
        TrailElementClass::half_width.set(ctx, e, 1.0f);
    }
    Frame f(ctx, 0x20);
    u32 a = f.at(0), b = f.at(16);
    element_vector(ctx, a, 1.0f, 0.9f, 0.5f, 1.0f);
    element_vector(ctx, b, 0.8f, 0.4f, 0.2f, 0.2f);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 rec = spark_record(ctx, obj, i);
        // One random weight per record picks its blend of the two end colours. It is drawn only
        // here, so a spark keeps its colour across restarts.
        call(ctx, func_00162980, self, rec + SKR::colour, a, b, random_unit(ctx, self));
        SKR::lifetime.set(ctx, rec, 40.0f);
    }
    // A separate pass, so linking starts only when the elements are prepared and the records
    // coloured.
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        call(ctx, func_002A27F0, self, SK::render_owner.get(ctx, obj), spark_element(ctx, obj, i));
    }
    // Comes last, when both arrays are filled and linked.
    vcall(ctx, obj, 8, SK::slot_set_up_done, self);
}

// Call after set-up and before the first update: it resets the timer and cursor and raises the
// flag without which nothing spawns.
GUEST_FUNCTION_EU(0x001D5BE0, 0xD0, func_001D5BE0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    SK::timer.set(ctx, obj, 0.0f);
    SK::cursor.set(ctx, obj, 0);
    SK::spawning.set(ctx, obj, 1);
    Frame f(ctx, 0x10);
    u32 clear = f.at(0);
    element_vector(ctx, clear, 0.0f, 0.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < SK::count.get(ctx, obj); ++i) {
        poll(ctx);
        SKR::active.set(ctx, spark_record(ctx, obj, i), 0);
        // The strips stay linked between bursts, so an all-zero colour is what clears streaks left
        // from the previous one.
        call(ctx, func_0018CDA0, self, spark_element(ctx, obj, i), clear);
    }
    call(ctx, func_001ED6F0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D5640, 0x320, func_001D5640) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    SK::timer.set(ctx, obj, fadd(SK::timer.get(ctx, obj), dt));
    // The cursor's end clears the flag, so the loop ends whatever the interval.
    while (SK::interval.get(ctx, obj) <= SK::timer.get(ctx, obj) && SK::spawning.get(ctx, obj) != 0) {
        poll(ctx);
        // Drawn in the order z, y, x: r1 feeds z and r3 feeds x. The speed takes a fourth draw
        // below.
        f32 r1 = random_unit(ctx, self), r2 = random_unit(ctx, self), r3 = random_unit(ctx, self);
        u32 cursor = SK::cursor.get(ctx, obj), count = SK::count.get(ctx, obj);
        u32 rec = spark_record(ctx, obj, cursor);
        // An empty burst has no record at the cursor: the spawn writes nothing.
        bool has_record = cursor < count;
        if (has_record) {
            SKR::active.set(ctx, rec, 1);
            // The age starts from the timer before the interval comes off. With a timer of 7 two
            // sparks spawn, at ages 7 and 4, and 1 is left over.
            SKR::age.set(ctx, rec, SK::timer.get(ctx, obj));
            element_vector(ctx, rec + SKR::position, fmadd(-20.0f, 40.0f, r3), fmadd(-20.0f, 40.0f, r2),
                           fmadd(-100.0f, 50.0f, r1), 1.0f);
        }
        // Gives 5 at a random factor of 0 and 10 at a factor of 1, and is drawn even without a
        // record so the random sequence keeps its length.
        f32 speed = fadd(5.0f, fmul(5.0f, random_unit(ctx, self)));
        if (has_record) SKR::speed.set(ctx, rec, speed);
        cursor += 1;
        SK::cursor.set(ctx, obj, (u16)cursor);
        // The cursor stays at the count instead of wrapping, so this is a single burst until
        // restart sets both fields again.
        if (cursor >= count) SK::spawning.set(ctx, obj, 0);
        SK::timer.set(ctx, obj, fsub(SK::timer.get(ctx, obj), SK::interval.get(ctx, obj)));
    }
    Frame f(ctx, 0x10);
    u32 direction = f.at(0);
    element_vector(ctx, direction, 0.0f, 0.0f, 1.0f, 1.0f);
    u32 all_dead = 1;
    for (u32 i = 0; i < SK::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 rec = spark_record(ctx, obj, i);
        // A spark spawned above is stepped in this same call, so it has its points and colour
        // before the next draw.
        call(ctx, func_001D5960, self, rec, spark_element(ctx, obj, i), direction, dt);
        if (SKR::active.get(ctx, rec) != 0) all_dead = 0;
    }
    // While spawning goes on the answer is 0 even if no spark is active, as in the first 3 time
    // units after a restart.
    ret(ctx, SK::spawning.get(ctx, obj) != 0 ? 0u : all_dead);
}

// Does nothing for an inactive record; its strip keeps the colour given at restart or at the
// spark's end.
GUEST_FUNCTION_EU(0x001D5960, 0x280, func_001D5960) {
    u32 rec = arg<0>(ctx), e = arg<1>(ctx), dir = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (SKR::active.get(ctx, rec) == 0) return;
    f32 age = fadd(SKR::age.get(ctx, rec), dt), life = SKR::lifetime.get(ctx, rec);
    SKR::age.set(ctx, rec, age);
    // Reaching the lifetime exactly also ends the spark. The zero factor hides the strip, which
    // remains linked for the next burst.
    if (!(age < life)) {
        SKR::age.set(ctx, rec, life);
        SKR::active.set(ctx, rec, 0);
        spark_colour(ctx, e, rec, 0.0f, self);
        return;
    }
    f32 h = fmul(0.5f, life);
    // With life 40 the half is 20: age 10 gives 0.5, age 20 gives 1 and age 30 is back at 0.5.
    spark_colour(ctx, e, rec, age < h ? fdiv(age, h) : fsub(1.0f, fdiv(fsub(age, h), h)), self);
    Frame f(ctx, 0x10);
    u32 step = f.at(0), pos = rec + SKR::position;
    // Speed and time step go into a frame vector, because dir is shared by all sparks of the
    // update and is needed unscaled for the tail below.
    call(ctx, func_002ACFD0, self, step, dir, SKR::speed.get(ctx, rec));
    call(ctx, func_002ACFD0, self, step, step, dt);
    for (u32 c = 0; c < 12; c += 4) st_f(ctx, pos + c, fadd(ld_f(ctx, pos + c), ld_f(ctx, step + c)));  // no poll: three components
    u32 points = SK::element_points.get(ctx, e);
    // The first point is the spark's position and the second lies 20 units back along dir: a head
    // at z = -60 has its tail at z = -80.
    st128(ctx, points, ld128(ctx, pos));
    element_vector(ctx, points + 16, fadd(ld_f(ctx, pos), fmul(ld_f(ctx, dir), -20.0f)),
                   fadd(ld_f(ctx, pos + 4), fmul(ld_f(ctx, dir + 4), -20.0f)),
                   fadd(ld_f(ctx, pos + 8), fmul(ld_f(ctx, dir + 8), -20.0f)), 1.0f);
}

GUEST_FUNCTION_EU(0x001D5570, 0xD0, func_001D5570) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    for (u32 i = 0; i < SK::count.get(ctx, obj); ++i) {
        poll(ctx);
        // Copied afresh for every strip, so each rebuild begins from the emitter's matrix whatever
        // the previous call did to m.
        matrix_copy(ctx, m, obj + ParticleEmitter::world_matrix);
        call(ctx, func_0018C520, self, spark_element(ctx, obj, i), m);
    }
    call(ctx, func_001ED570, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D5CB0, 0xB0, func_001D5CB0) {
    u32 obj = arg<0>(ctx);
    if (u32 records = SK::records.get(ctx, obj)) {
        call(ctx, func_00100430, self, records - 16);
        SK::records.set(ctx, obj, 0);
    }
    if (u32 elements = SK::elements.get(ctx, obj)) {
        // Needs the stored count, so the count is cleared only after this loop.
        for (u32 i = 0; i < SK::count.get(ctx, obj); ++i) {
            poll(ctx);
            call(ctx, func_002A27A0, self, SK::render_owner.get(ctx, obj), spark_element(ctx, obj, i));
        }
        call(ctx, func_001022C0, self, elements, SK::element_dtor);
        SK::elements.set(ctx, obj, 0);
    }
    SK::count.set(ctx, obj, 0);
    call(ctx, func_001ED910, self, obj);
}

}  // namespace guest
