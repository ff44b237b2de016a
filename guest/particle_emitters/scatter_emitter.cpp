// The scatter records and the scatter emitters: records that leave an origin along their own
// travel with an ease-out and fade, randomised once by their owner, drawn one sprite each or, by
// the trail variant, eight sprites along the path.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Records hold lifetime, size, travel and colour, which separate randomiser calls fill over the
// whole array once set-up has built it. The update turns each record into one sprite or eight by
// calling the step function per point, and that function derives colour, position and size from
// the age alone. Because no position is accumulated, a restart needs only to zero the ages and the
// same scatter plays again. Both variants share set-up and update through a ScatterKind, and
// release undoes the pool, the stream and the render link.
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE_EU(func_001CA290);  // copy three floats
GUEST_DECLARE_EU(func_001EBC00);  // DrawableBase draw pass
GUEST_DECLARE(floorf);

namespace {
namespace SR = ScatterRecord;
namespace SCE = ScatterEmitter;

u32 scatter_record(GuestContext* ctx, u32 obj, u32 i) { return SCE::records.get(ctx, obj) + SR::size * i; }

// lo + (hi - lo) x u into the float at `field` of every record.
void scatter_uniform(GuestContext* ctx, u32 obj, u32 field, f32 lo, f32 hi, u32 ra) {
    // The loop bound is the stored count, so the randomisers must run after set-up; before it or
    // after release there is nothing to fill.
    for (u32 i = 0; i < SCE::count.get(ctx, obj); ++i) {
        poll(ctx);
        st_f(ctx, scatter_record(ctx, obj, i) + field, fadd(lo, fmul(fsub(hi, lo), random_unit(ctx, ra))));
    }
}

u32 scatter_byte(GuestContext* ctx, f32 channel, u32 ra) {
    // A channel of 0.5 gives 127.5 and so 127, and 1.0 gives 255. Only the low byte is kept, so
    // inputs are expected between 0 and 1.
    call(ctx, floorf, ra, fmul(channel, 255.0f));
    return (u32)cvt_w_s(ret_f_of(ctx)) & 0xFF;
}

}  // namespace

// Lifetime, size and travel start at zero and the randomisers must supply them; only the colour
// begins at a visible value.
GUEST_FUNCTION_EU(0x001D7020, 0x40, func_001D7020) {
    u32 rec = arg<0>(ctx);
    SR::lifetime.set(ctx, rec, 0.0f);
    SR::age.set(ctx, rec, 0.0f);
    SR::size_f.set(ctx, rec, 0.0f);
    element_vector(ctx, rec + SR::travel, 0.0f, 0.0f, 0.0f, 1.0f);
    SR::colour.set(ctx, rec, 0x80808080u);
    ret(ctx, rec);
}

// Takes the low and high bounds in that order; 20 and 40 with a random factor of 0.25 give a
// lifetime of 25.
GUEST_FUNCTION_EU(0x001DA530, 0xD0, func_001DA530) {
    scatter_uniform(ctx, arg<0>(ctx), SR::lifetime.offset, arg_f<0>(ctx), arg_f<1>(ctx), self);
}

GUEST_FUNCTION_EU(0x001DA1C0, 0xD0, func_001DA1C0) {
    scatter_uniform(ctx, arg<0>(ctx), SR::size_f.offset, arg_f<0>(ctx), arg_f<1>(ctx), self);
}

// Direction and length are drawn separately: the direction comes from a point in the box between
// lo and hi, the length from between the lengths of the two corners.
GUEST_FUNCTION_EU(0x001DA290, 0x2A0, func_001DA290) {
    u32 obj = arg<0>(ctx), lo = arg<1>(ctx), hi = arg<2>(ctx);
    call(ctx, func_002AD340, self, lo);
    f32 l0 = ret_f_of(ctx);
    call(ctx, func_002AD340, self, hi);
    f32 l1 = ret_f_of(ctx);
    for (u32 i = 0; i < SCE::count.get(ctx, obj); ++i) {
        poll(ctx);
        f32 u[3];
        // The index runs down so that z gets the first random number and x the last.
        for (u32 c = 3; c-- > 0;) u[c] = random_unit(ctx, self);  // no poll: z, y, x
        f32 v[3];
        for (u32 c = 0; c < 3; ++c) {  // no poll: three components
            f32 a = ld_f(ctx, lo + 4 * c);
            v[c] = fadd(a, fmul(fsub(ld_f(ctx, hi + 4 * c), a), u[c]));
        }
        u32 t = scatter_record(ctx, obj, i) + SR::travel;
        element_vector(ctx, t, v[0], v[1], v[2], 1.0f);
        call(ctx, func_002AD410, self, t);
        // With lo = (3, 0, 4) and hi = (0, 0, 10) the lengths are 5 and 10, so a random factor of
        // 0.5 gives a scale of 7.5.
        f32 s = fadd(l0, fmul(fsub(l1, l0), random_unit(ctx, self)));
        // Stops after 12 bytes, so the scale touches x, y and z but not the fourth component.
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, t + c, fmul(ld_f(ctx, t + c), s));  // no poll: three components
    }
}

GUEST_FUNCTION_EU(0x001D9B90, 0x630, func_001D9B90) {
    u32 obj = arg<0>(ctx), ca = arg<1>(ctx), cb = arg<2>(ctx);
    u32 a[4], b[4];
    // Both end colours become bytes once, before the loop, since they are the same for all
    // records.
    for (u32 c = 0; c < 4; ++c) a[c] = scatter_byte(ctx, ld_f(ctx, ca + 4 * c), self);  // no poll: four channels
    for (u32 c = 0; c < 4; ++c) b[c] = scatter_byte(ctx, ld_f(ctx, cb + 4 * c), self);  // no poll: four channels
    for (u32 i = 0; i < SCE::count.get(ctx, obj); ++i) {
        poll(ctx);
        // One factor serves all four channels, which keeps each colour on the straight line
        // between the two ends instead of mixing hues at random.
        f32 u = random_unit(ctx, self);
        u32 word = 0;
        for (u32 c = 0; c < 4; ++c) {  // no poll: four channels
            // The difference is taken as signed because b may be below a: 200 to 100 at u = 0.25
            // gives 175.
            f32 v = fadd(cvt_s_w((s32)a[c]), fmul(cvt_s_w((s32)b[c] - (s32)a[c]), u));
            // Channel 0 lands in the lowest byte and channel 3 in the highest, where the step
            // function reads the alpha.
            word |= ((u32)cvt_w_s(v) & 0xFF) << (8 * c);
        }
        SR::colour.set(ctx, scatter_record(ctx, obj, i), word);
    }
}

// Advances one record and writes colour, position and size to the caller's buffers. It returns 1
// once the age has reached the lifetime, and the outputs are written in that case too.
GUEST_FUNCTION_EU(0x001DA780, 0x1D0, func_001DA780) {
    u32 rec = arg<0>(ctx), origin = arg<1>(ctx), colour_out = arg<2>(ctx), pos_out = arg<3>(ctx), size_out = arg<4>(ctx);
    f32 dt = arg_f<0>(ctx), lead = arg_f<1>(ctx);
    f32 life = SR::lifetime.get(ctx, rec), age = fadd(SR::age.get(ctx, rec), dt);
    u32 done = 0;
    // The age is held at the lifetime, so later calls with a step of 0 or more keep returning done
    // until a restart.
    if (life <= age) {
        age = life;
        done = 1;
    }
    SR::age.set(ctx, rec, age);
    // The lead shifts only this local time; the stored age stays common to all points of the
    // record. The clamp keeps a leading point from passing the end of the path.
    f32 t_age = fadd(age, lead);
    if (t_age > life) t_age = life;
    u32 word = SR::colour.get(ctx, rec), alpha = 0;
    // At the very end the alpha stays 0 and this division is skipped. Before that it falls
    // linearly: alpha 128 with life 40 at time 10 gives 96.
    if (t_age != life) alpha = (u32)cvt_w_s(fdiv(fmul(cvt_s_w((s32)(word >> 24)), fsub(life, t_age)), life));
    st<u32>(ctx, colour_out, (word & 0x00FFFFFFu) | (alpha & 0xFF) << 24);
    f32 size = SR::size_f.get(ctx, rec);
    st_f(ctx, size_out, size);
    st_f(ctx, size_out + 4, size);
    // A quadratic ease-out: at a quarter of life e is 0.4375, at half 0.75 and at the end 1, so
    // the sprite starts fast and settles at origin plus travel.
    f32 rest = fsub(1.0f, fdiv(t_age, life)), e = fsub(1.0f, fmul(rest, rest));
    Frame f(ctx, 0x10);
    u32 p = f.at(0);
    for (u32 c = 0; c < 12; c += 4)  // no poll: three components
        st_f(ctx, p + c, fadd(ld_f(ctx, origin + c), fmul(e, ld_f(ctx, rec + SR::travel + c))));
    call(ctx, func_001CA290, self, pos_out, p);
    ret(ctx, done);
}

namespace {

// The scatter emitters draw `points` sprites per record; each has its own draw-flag bytes of the
// guest data (gp - 32008 ... gp - 32000 and gp - 31996 ... gp - 31988).
struct ScatterKind {
    // points is also the sprite stride: record i owns sprites points x i up to points x i + points
    // - 1.
    u32 points, flag_setup, flag_live, flag_done;
    const char* who;
};
constexpr ScatterKind scatter_single = {1, 0x004FFA68, 0x004FFA6C, 0x004FFA70, "func_001DAA90"};
constexpr ScatterKind scatter_trail = {8, 0x004FFA74, 0x004FFA78, 0x004FFA7C, "func_001D6E60"};

void scatter_set_up(GuestContext* ctx, const ScatterKind& k, u32 ra) {
    u32 obj = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF;
    // 8191 x 8 is 65528, or 0xFFF8, the largest value the mask lets through; 8192 x 8 would be
    // masked to 0.
    if (k.points == 8 && count > 8191) {
        // The stream holds (count x 8) & 0xFFF8 sprites: more records would write past it.
        log_line("guest", "%s: %u scatter records do not fit the sprite stream, 8191 kept", k.who, count);
        count = 8191;
    }
    call(ctx, func_001EBF90, ra, obj);
    // Stores the count after the cut, because the update derives its sprite indices from this
    // field.
    SCE::count.set(ctx, obj, (u16)count);
    // The update writes every record and sprite without a test.
    u32 sprites = count * k.points;
    u32 stream = mesh_pool_build(ctx, {SCE::records.offset, SR::size, 0x001D7020, func_002B84E0, k.who}, obj, count,
                                 k.points == 8 ? sprites & 0xFFF8 : sprites, ra);
    Frame f(ctx, 0x30);
    u32 centre = f.at(0), rect = f.at(16), colour = f.at(32), wh = f.at(40);
    element_vector(ctx, centre, 0.0f, 0.0f, 0.0f, 1.0f);
    // This rectangle stays in use until replaced, as the update rewrites colour, position and size
    // but not the texture area.
    element_vector(ctx, rect, 0.189453125f, 0.751953125f, 0.248046875f, 0.810546875f);
    st<u32>(ctx, colour, 0x80808080u);
    st_f(ctx, wh, 10.0f);
    st_f(ctx, wh + 4, 10.0f);
    u32 quads = stream + SpriteStream::block;
    for (u32 i = 0; i < sprites; ++i) {
        poll(ctx);
        call(ctx, func_002B8BB0, ra, quads, i, centre);
        call(ctx, func_002B8A90, ra, quads, i, colour);
        call(ctx, func_002B88F0, ra, quads, i, wh);
        call(ctx, func_002B8820, ra, quads, i, rect);
        call(ctx, func_002B8730, ra, quads, i, k.flag_setup);
    }
    // Linked only after the sprites have been filled in.
    call(ctx, func_002A27F0, ra, SCE::render_owner.get(ctx, obj), stream);
}

// Point j of a record steps it with dt only for j = 0 and leads it by j / 8.
u32 scatter_update(GuestContext* ctx, const ScatterKind& k, u32 ra) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x30);
    u32 origin = f.at(0), colour = f.at(16), pos = f.at(20), size = f.at(32);
    // With placement in use the four origin floats are copied from the emitter; otherwise the
    // scatter leaves from zero.
    if (SCE::use_placement.get(ctx, obj) != 0) st128(ctx, origin, ld128(ctx, obj + SCE::origin));
    else element_vector(ctx, origin, 0.0f, 0.0f, 0.0f, 1.0f);
    u32 finished = 1, quads = SCE::stream.get(ctx, obj) + SpriteStream::block;
    for (u32 i = 0; i < SCE::count.get(ctx, obj); ++i) {
        poll(ctx);
        for (u32 j = 0; j < k.points; ++j) {
            poll(ctx);
            u32 e = k.points * i + j;
            // Point 0 must come first, since it alone moves the stored age and the others then
            // read it with a step of 0. Point 7 leads by 0.875 time units, not by a share of the
            // lifetime.
            f32 step = j == 0 ? dt : 0.0f, lead = fmul(cvt_s_w((s32)j), 0.125f);
            if (call(ctx, func_001DA780, ra, scatter_record(ctx, obj, i), origin, colour, pos, size, step, lead) == 0) {
                call(ctx, func_002B8A90, ra, quads, e, colour);
                call(ctx, func_002B8BB0, ra, quads, e, pos);
                call(ctx, func_002B88F0, ra, quads, e, size);
                call(ctx, func_002B8730, ra, quads, e, k.flag_live);
                // One live sprite is enough to keep the emitter unfinished; with no records the
                // result is 1.
                finished = 0;
            } else {
                // A finished sprite only has its flag changed and keeps its last colour, place and
                // size.
                call(ctx, func_002B8730, ra, quads, e, k.flag_done);
            }
        }
    }
    return finished;
}

}  // namespace

GUEST_FUNCTION_EU(0x001DAA90, 0x1B0, func_001DAA90) { scatter_set_up(ctx, scatter_single, self); }
GUEST_FUNCTION_EU(0x001DA600, 0x180, func_001DA600) { ret(ctx, scatter_update(ctx, scatter_single, self)); }
GUEST_FUNCTION_EU(0x001D6E60, 0x1C0, func_001D6E60) { scatter_set_up(ctx, scatter_trail, self); }
GUEST_FUNCTION_EU(0x001D6C70, 0x1F0, func_001D6C70) { ret(ctx, scatter_update(ctx, scatter_trail, self)); }

// Lifetimes, travels, sizes and colours are kept, so a restart repeats the same scatter unless a
// randomiser is called in between.
GUEST_FUNCTION_EU(0x001DA950, 0x50, func_001DA950) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    for (u32 i = 0; i < SCE::count.get(ctx, obj); ++i) {
        poll(ctx);
        SR::age.set(ctx, scatter_record(ctx, obj, i), 0.0f);
    }
    call(ctx, func_001EBD20, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001DA9A0, 0x70, func_001DA9A0) {
    u32 obj = arg<0>(ctx), rect = arg<1>(ctx);
    for (u32 i = 0; i < SCE::count.get(ctx, obj); ++i) {
        poll(ctx);
        // Indexes the quads by record number, the layout of one sprite per record.
        call(ctx, func_002B8820, self, SCE::stream.get(ctx, obj) + SpriteStream::block, i, rect);
    }
}

GUEST_FUNCTION_EU(0x001DAA10, 0x80, func_001DAA10) {
    u32 obj = arg<0>(ctx);
    if (u32 records = SCE::records.get(ctx, obj)) {
        // The allocation begins 16 bytes before the first record, so that address is what gets
        // freed.
        call(ctx, func_00100430, self, records - 16);
        SCE::records.set(ctx, obj, 0);
    }
    if (u32 stream = SCE::stream.get(ctx, obj)) {
        // The stream leaves the render list before it is destroyed, or the list would keep a dead
        // pointer.
        call(ctx, func_002A27A0, self, SCE::render_owner.get(ctx, obj), stream);
        vcall(ctx, stream, 0, SpriteStream::slot_destroy, self, 1u);
        SCE::stream.set(ctx, obj, 0);
    }
    // With the count at 0 the record loops do nothing, so a late update or restart does not reach
    // the cleared pointers.
    SCE::count.set(ctx, obj, 0);
    call(ctx, func_001EBF50, self, obj);
}

GUEST_FUNCTION_EU(0x001D9B30, 0x60, func_001D9B30) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    // A non-zero answer from the root's slot skips the draw pass; the update is separate and still
    // advances the ages.
    if (vcall(ctx, obj + ParticleEmitter::root, 16, ParticleEmitter::root_slot_hidden, self) != 0) return;
    call(ctx, func_001EBC00, self, obj, a1, a2);
}

}  // namespace guest
