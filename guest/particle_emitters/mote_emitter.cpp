// The mote emitter: faint motes spawned one every 4.0 time units in a 20-unit cube around the
// owner, each rising ever faster and fading in and out as one sprite of a MeshStream.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Set-up sizes the pool and fixes each mote's size, starting speed and colour; start makes the
// records idle and re-arms the timer; update spawns motes and then hands every record to the
// record step, which moves it and rewrites its sprite. Record i and quad i of the stream belong
// together, so one index serves both. The cursor only moves forward, so a record is used at most
// once between two starts. Update answers 1 once something has spawned and no record is still
// active.
GUEST_DECLARE_EU(func_001CA290);  // copy three floats
GUEST_DECLARE(floorf);

namespace {
namespace MO = MoteEmitter;
namespace MR = MoteRecord;

// Draw-flag bytes of the guest data (gp - 31984 ... gp - 31972).
constexpr u32 mote_flag_setup = 0x004FFA80, mote_flag_start = 0x004FFA84, mote_flag_dead = 0x004FFA88,
              mote_flag_live = 0x004FFA8C;

// Nothing checks i against the pool, so callers keep it below the emitter's count.
u32 mote_record(GuestContext* ctx, u32 obj, u32 i) { return MO::records.get(ctx, obj) + MR::size * i; }

// The mask wraps instead of clamping, so 256.0 would give 0; 127.5 gives 127.
u32 mote_byte(GuestContext* ctx, f32 v, u32 ra) {
    call(ctx, floorf, ra, v);
    return pe_to_unsigned(ret_f_of(ctx)) & 0xFF;
}

}  // namespace

// Set-up hands this constructor to the pool builder by its address. A fresh record is inactive, so
// the record step passes over it until a spawn fills it.
GUEST_FUNCTION_EU(0x001D6C20, 0x50, func_001D6C20) {
    u32 rec = arg<0>(ctx);
    element_vector(ctx, rec + MR::position, 0.0f, 0.0f, 0.0f, 1.0f);
    MR::colour.set(ctx, rec, 0x80808080u);
    MR::lifetime.set(ctx, rec, 0.0f);
    MR::age.set(ctx, rec, 0.0f);
    MR::speed.set(ctx, rec, 0.0f);
    MR::fast.set(ctx, rec, 0);
    MR::active.set(ctx, rec, 0);
    ret(ctx, rec);
}

GUEST_FUNCTION_EU(0x001D6750, 0x4D0, func_001D6750) {
    u32 obj = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF;
    // The base reset runs before any field of the emitter is written.
    call(ctx, func_001EBF90, self, obj);
    MO::count.set(ctx, obj, (u16)count);
    // The set-up and the update write every record and sprite without a test.
    u32 stream = mesh_pool_build(ctx, {MO::records.offset, MR::size, 0x001D6C20, func_002B84E0, "func_001D6750"}, obj, count, count, self);
    Frame f(ctx, 0x30);
    u32 centre = f.at(0), rect = f.at(16), colour = f.at(32), wh = f.at(40);
    element_vector(ctx, centre, 0.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx, rect, 0.908203125f, 0.658203125f, 0.966796875f, 0.716796875f);
    st<u32>(ctx, colour, 0x80808080u);
    u32 quads = stream + SpriteStream::block;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 rec = mote_record(ctx, obj, i);
        MR::fast.set(ctx, rec, 0);
        // One draw serves both width and height, so the sprite is square: a draw of 0.5 gives a
        // side of 1.0. The next draw gives the speed, 0.6 for 0.5.
        f32 s = fadd(0.2f, fmul(1.5999999f, random_unit(ctx, self)));
        MR::speed.set(ctx, rec, fadd(0.2f, fmul(0.8f, random_unit(ctx, self))));
        st_f(ctx, wh, s);
        st_f(ctx, wh + 4, s);
        call(ctx, func_002B8BB0, self, quads, i, centre);
        call(ctx, func_002B8A90, self, quads, i, colour);
        call(ctx, func_002B88F0, self, quads, i, wh);
        call(ctx, func_002B8820, self, quads, i, rect);
        call(ctx, func_002B8730, self, quads, i, mote_flag_setup);
        // One brightness k scales red, green and blue alike, so motes differ in brightness but not
        // in hue. With k = 0.45 the bytes are 101, 90 and 73, and with the fixed alpha of 127 the
        // word is 0x7F495A65.
        f32 k = fadd(0.4f, fmul(0.099999994f, random_unit(ctx, self)));
        u32 word = mote_byte(ctx, fmul(fmul(k, 0.88671875f), 255.0f), self) |
                   mote_byte(ctx, fmul(fmul(k, 0.79296875f), 255.0f), self) << 8 |
                   mote_byte(ctx, fmul(fmul(k, 0.63671875f), 255.0f), self) << 16 |
                   mote_byte(ctx, fmul(255.0f, 0.5f), self) << 24;
        MR::colour.set(ctx, rec, word);
    }
    // The stream is attached last, when each quad already has its centre, colour, size, rectangle
    // and flag.
    call(ctx, func_002A27F0, self, MO::render_owner.get(ctx, obj), stream);
}

GUEST_FUNCTION_EU(0x001D6610, 0xC0, func_001D6610) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), anchor = arg<2>(ctx);
    MO::emitting.set(ctx, obj, 1);
    MO::timer.set(ctx, obj, 0.0f);
    MO::interval.set(ctx, obj, 4.0f);
    MO::cursor.set(ctx, obj, 0);
    // Only the active byte and the draw flag are reset here; size and colour stay as set-up rolled
    // them.
    for (u32 i = 0; i < MO::count.get(ctx, obj); ++i) {
        poll(ctx);
        MR::active.set(ctx, mote_record(ctx, obj, i), 0);
        call(ctx, func_002B8730, self, MO::stream.get(ctx, obj) + SpriteStream::block, i, mote_flag_start);
    }
    call(ctx, func_001EBD20, self, obj, a1, 0u);
    MO::anchor.set(ctx, obj, anchor);
}

GUEST_FUNCTION_EU(0x001D6080, 0x2F0, func_001D6080) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 o[3] = {0.0f, 0.0f, 0.0f};
    // Without the anchor the cube is centred on zero. The anchor is read only for placing new
    // motes, so those already in the air don't follow it.
    if (MO::use_anchor.get(ctx, obj) != 0) {
        u32 at = MO::anchor.get(ctx, obj) + NodeWorld::translation;
        for (u32 c = 0; c < 3; ++c) o[c] = ld_f(ctx, at + 4 * c);  // no poll: three components
    }
    MO::timer.set(ctx, obj, fadd(MO::timer.get(ctx, obj), dt));
    // Emitting stays set until the release: the start's interval of 4.0 drains the timer.
    while (MO::timer.get(ctx, obj) >= MO::interval.get(ctx, obj)) {
        poll(ctx);
        if (MO::emitting.get(ctx, obj) == 0) break;
        u32 cursor = MO::cursor.get(ctx, obj);
        if (cursor < MO::count.get(ctx, obj)) {
            // Separate draws fix their order: z takes the first and x the third.
            f32 r1 = random_unit(ctx, self), r2 = random_unit(ctx, self), r3 = random_unit(ctx, self);
            u32 rec = mote_record(ctx, obj, cursor);
            MR::active.set(ctx, rec, 1);
            // The age starts at the timer before the interval is taken off, so motes spawned in
            // one long step differ in age: a timer of 9.0 spawns two, aged 9.0 and 5.0, and leaves
            // 1.0.
            MR::age.set(ctx, rec, MO::timer.get(ctx, obj));
            // Each axis spans 10 either side of the centre: centre 5 with a draw of 0.25 gives 0.
            element_vector(ctx, rec + MR::position, fadd(fsub(o[0], 10.0f), fmul(20.0f, r3)),
                           fadd(fsub(o[1], 10.0f), fmul(20.0f, r2)), fadd(fsub(o[2], 10.0f), fmul(20.0f, r1)), 1.0f);
            MR::lifetime.set(ctx, rec, 180.0f);
            MO::cursor.set(ctx, obj, (u16)(cursor + 1));
        }
        // This runs even when the pool is used up; otherwise the loop would never end.
        MO::timer.set(ctx, obj, fsub(MO::timer.get(ctx, obj), MO::interval.get(ctx, obj)));
    }
    // An emitter that has spawned nothing, such as one with a count of 0, is not finished.
    u32 finished = MO::cursor.get(ctx, obj) > 0 ? 1 : 0;
    for (u32 i = 0; i < MO::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 rec = mote_record(ctx, obj, i);
        call(ctx, func_001D6370, self, rec, MO::stream.get(ctx, obj), i, dt);
        if (MR::active.get(ctx, rec) != 0) finished = 0;
    }
    ret(ctx, finished);
}

GUEST_FUNCTION_EU(0x001D6370, 0x2A0, func_001D6370) {
    u32 rec = arg<0>(ctx), quads = arg<1>(ctx) + SpriteStream::block, i = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (MR::active.get(ctx, rec) == 0) return;
    f32 age = fadd(MR::age.get(ctx, rec), dt), life = MR::lifetime.get(ctx, rec);
    MR::age.set(ctx, rec, age);
    // A dying mote gets only its flag changed; its position and colour are not sent again.
    if (age >= life) {
        MR::age.set(ctx, rec, life);
        MR::active.set(ctx, rec, 0);
        call(ctx, func_002B8730, self, quads, i, mote_flag_dead);
        return;
    }
    u32 word = MR::colour.get(ctx, rec);
    f32 a0 = cvt_s_w((s32)(word >> 24)), fifth = fmul(life, 0.2f), level = 0.0f;
    // The alpha climbs over the first fifth of the life and falls over the rest. With a life of
    // 180 and a stored alpha of 127 it reaches 127 at age 36 and is 63.5, cut to 63, at both age
    // 18 and age 108.
    if (age < fifth) level = fmul(a0, fdiv(age, fifth));
    else if (age < life) level = fmul(a0, fsub(1.0f, fdiv(fsub(age, fifth), fmul(life, 0.8f))));
    Frame f(ctx, 0x20);
    u32 colour = f.at(0), centre = f.at(16);
    // The faded alpha goes into a scratch word only, because the record's own alpha is the peak
    // that the next step scales from.
    st<u32>(ctx, colour, (word & 0x00FFFFFFu) | (pe_to_unsigned(level) & 0xFF) << 24);
    call(ctx, func_002B8A90, self, quads, i, colour);
    // The move uses the speed from before this step's gain. At 0.003 per unit, a full life of 180
    // adds about 0.54.
    MR::y.set(ctx, rec, fadd(MR::y.get(ctx, rec), fmul(MR::speed.get(ctx, rec), dt)));
    MR::speed.set(ctx, rec, fadd(MR::speed.get(ctx, rec), fmul(dt, MR::fast.get(ctx, rec) != 0 ? 0.01f : 0.003f)));
    call(ctx, func_001CA290, self, centre, rec + MR::position);
    call(ctx, func_002B8BB0, self, quads, i, centre);
    call(ctx, func_002B8730, self, quads, i, mote_flag_live);
}

// The cleared emitting byte stops the spawn loop, and a count of 0 leaves the record loops nothing
// to visit.
GUEST_FUNCTION_EU(0x001D66D0, 0x80, func_001D66D0) {
    mesh_pool_release(ctx, arg<0>(ctx), MO::emitting.offset, MO::count.offset, self);
}

}  // namespace guest
