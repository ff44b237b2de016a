// The quad particle set: a drawable of textured quads that rise or fall, fade in over the first
// 40 % of their life and out over the rest, and shrink to half their size; the mode manager base
// emits them at named nodes of its model at the rate and size of its emission level.
#include "guest/drawables/drawable_base.h"
#include "guest/objects_i/objects_i.h"
#include "guest/objects_m/objects_m.h"

namespace guest {

// Keeps a fixed number of quads in an element array and mirrors them, index for index, in a mesh
// stream. The creator builds the set and clears the emission state; the emission function then
// turns elapsed time into new quads at the model's nodes, writing them through a ring cursor. The
// element update ages a quad, moves it and rewrites its stream entry, both at birth and when the
// whole set is advanced. Construction, set-up, emission and release must follow in that order,
// because set-up is what creates the array and the stream.
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_001EBF90);  // DrawableBase reset
GUEST_DECLARE_EU(func_001EA760);  // blend mode
GUEST_DECLARE_EU(func_001EA4D0);  // test state
GUEST_DECLARE_EU(func_002B84E0);  // mesh stream object constructor
GUEST_DECLARE_EU(func_002B8BB0);  // channel 0: position
GUEST_DECLARE_EU(func_002B88F0);  // channel 0: size pair
GUEST_DECLARE_EU(func_002B8820);  // channel 1: texture rectangle
GUEST_DECLARE_EU(func_002B8A90);  // channel 2: colour bytes
GUEST_DECLARE_EU(func_002B8730);  // channel 3: flag
GUEST_DECLARE_EU(func_002A27F0);  // link into a list
GUEST_DECLARE_EU(func_002A27A0);  // unlink from a list
GUEST_DECLARE_EU(func_001CA290);  // three-float copy
GUEST_DECLARE_EU(func_001EBC00);  // NodeDrawable draw pass
GUEST_DECLARE_EU(func_002B7860);  // node transform update
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // node record address
GUEST_DECLARE_EU(func_002ABA40);  // rigid inverse in place
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random next
GUEST_DECLARE_EU(func_001E4870);  // constructor
GUEST_DECLARE_EU(func_001E4440);  // set-up
GUEST_DECLARE_EU(func_001E49C0);  // element update
GUEST_DECLARE_EU(func_001E43D0);  // release
GUEST_DECLARE_EU(func_001E46B0);  // destructor
GUEST_DECLARE_EU(func_001E3F10);  // draw pass
GUEST_DECLARE_EU(func_001E3F30);  // transform update

namespace {

namespace QuadParticleSet {
// Offsets from the start of the set. The element array and the stream are owned by the set and
// released in func_001E43D0.
constexpr u32 vector = 400;
constexpr Field<u32, 616> list_record;
constexpr Field<u32, 624> elements;
constexpr Field<u32, 628> mesh;
constexpr Field<f32, 632> value;
constexpr Field<u16, 636> count;
constexpr Field<u16, 638> cursor;
constexpr Field<u8, 640> keep;
constexpr Field<u32, 644> mode;
constexpr u32 size = 656, mesh_size = 144, block = 112;
// One vtable for each base part of the object, which is why the entries at the end of the file
// adjust the object pointer.
constexpr DataAddr vt[5] = {0x004D05C0, 0x004D05D4, 0x004D05E8, 0x004D0628, 0x004D0648};
}  // namespace QuadParticleSet

namespace QuadParticle {
// The position takes the first 16 bytes as four floats, of which y alone changes while a quad
// lives.
constexpr u32 position = 0;
constexpr Field<f32, 4> y;
constexpr Field<f32, 16> peak;
constexpr Field<f32, 20> lifetime;
constexpr Field<f32, 24> age;
constexpr Field<f32, 28> speed;
constexpr Field<f32, 32> acceleration;
// Width and height lie next to each other so that the address of width can be passed as the size
// pair. They keep the starting size, since the shrinking is worked out anew at each update.
constexpr Field<f32, 36> width;
constexpr Field<f32, 40> height;
constexpr Field<u8, 44> active;
constexpr u32 size = 48;
}  // namespace QuadParticle

// These are addresses of flag values in guest memory; the stream call is given the address.
constexpr u32 quad_flag_setup = 0x004FFB24, quad_flag_alive = 0x004FFB20, quad_flag_expired = 0x004FFB1C,
              quad_flag_hidden = 0x004FFB28;
// The level table has 16 bytes to a row, so level 2 starts at +32; the emission reads size, peak
// and acceleration at +4, +8 and +12 of the row.
constexpr u32 quad_levels = 0x004B3EF0, quad_registry = 0x00524450, quad_type_words = 0x004FFB30;

u32 quad_element(GuestContext* ctx, u32 set, u32 i) { return QuadParticleSet::elements.get(ctx, set) + QuadParticle::size * i; }

// The four colour bytes, from a stack word.
void quad_colour(GuestContext* ctx, u32 block_at, u32 i, u32 rgb, u32 alpha, u32 ra) {
    // The stream call takes the colour by address, so the bytes are placed in the guest frame. One
    // value serves red, green and blue, which makes the tint grey.
    Frame f(ctx, 0x10);
    u32 c = f.at(0);
    st<u8>(ctx, c, (u8)rgb);
    st<u8>(ctx, c + 1, (u8)rgb);
    st<u8>(ctx, c + 2, (u8)rgb);
    st<u8>(ctx, c + 3, (u8)alpha);
    call(ctx, func_002B8A90, ra, block_at, i, c);
}
void quad_flag(GuestContext* ctx, u32 block_at, u32 i, u32 global, u32 ra) { call(ctx, func_002B8730, ra, block_at, i, global); }

u32 quad_block(GuestContext* ctx, GuestFunction alloc, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, alloc, ra, bytes);
    // Set-up writes to the blocks without testing them, so a failed allocation has to end here.
    if (block == 0) fatal(ctx, "quad particle set: no %s of %u bytes", what, bytes);
    return block;
}

// The factor is 2 to the power -32, which scales the 32-bit random number to the range 0 to 1:
// 0x80000000 gives 0.5.
f32 quad_random(GuestContext* ctx, u32 ra) { return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f); }

// An element started at a local position and advanced once by the timer's value.
void quad_emit(GuestContext* ctx, u32 set, u32 v, f32 acceleration, f32 width, f32 height, f32 lifetime, f32 peak,
               f32 dt, u32 ra) {
    // The cursor's element is taken whether or not it is still active, so with the ring full a new
    // quad replaces the one emitted longest ago.
    u32 i = QuadParticleSet::cursor.get(ctx, set), e = quad_element(ctx, set, i);
    // The element must be active before the update call below, which returns at once for an
    // inactive one.
    QuadParticle::active.set(ctx, e, 1);
    QuadParticle::age.set(ctx, e, 0.0f);
    for (u32 w = 0; w < 4; ++w) st<u32>(ctx, e + 4 * w, ld<u32>(ctx, v + 4 * w));  // no poll: one vector
    QuadParticle::speed.set(ctx, e, 0.0f);
    QuadParticle::acceleration.set(ctx, e, acceleration);
    QuadParticle::width.set(ctx, e, width);
    QuadParticle::height.set(ctx, e, height);
    QuadParticle::lifetime.set(ctx, e, lifetime);
    QuadParticle::peak.set(ctx, e, peak);
    // The first update gives the quad the time that has passed since it was due and writes its
    // stream entry. It comes after all the fields because it reads them.
    call(ctx, func_001E49C0, ra, e, QuadParticleSet::mesh.get(ctx, set), i, dt);
    u32 next = i + 1;
    // The index wraps at the count: with 160 quads, 159 is followed by 0.
    QuadParticleSet::cursor.set(ctx, set, (u16)(next >= QuadParticleSet::count.get(ctx, set) ? 0 : next));
}

}  // namespace

// The jump leaves the argument registers as they are, so the draw pass receives this call's
// arguments.
GUEST_FUNCTION_EU(0x001E3F10, 0x20, func_001E3F10) { jump(ctx, func_001EBC00); }

GUEST_FUNCTION_EU(0x001E3F30, 0x20, func_001E3F30) {
    // The node transform belongs to the part at +176 of the set, so that part's address is passed.
    call(ctx, func_002B7860, self, arg<0>(ctx) + 176, arg<1>(ctx), arg<2>(ctx));
}

// Switches the set to another texture and texture rectangle. It finds a registered object by type,
// takes the texture from it and rewrites the rectangle of all quads.
GUEST_FUNCTION_EU(0x001E3F50, 0x320, func_001E3F50) {
    u32 set = arg<0>(ctx), m = arg<1>(ctx) & 0xFFFF;
    auto find = [&](u32 type) -> u32 {
        // Registry places may be empty, so a null entry is skipped and the first match wins.
        for (u32 k = 0; k < 12; ++k) {
            poll(ctx);
            u32 entry_object = ld<u32>(ctx, quad_registry + 4 * k);
            if (entry_object != 0 && ld<u32>(ctx, entry_object + 152) == type) return entry_object;
        }
        return 0;
    };
    u32 hit = 0;
    if (m == 1) hit = find(99);
    else if (m == 0) {
        // Mode 0 accepts either of two types read from guest memory, the first being preferred.
        hit = find(ld<u32>(ctx, quad_type_words));
        if (hit == 0) hit = find(ld<u32>(ctx, quad_type_words + 4));
    }
    // A mode other than 0 or 1, or a type that is not registered, leaves the set as it was. This
    // also keeps m within the two rows of the pixel table.
    if (hit == 0) return;
    u32 texture = ld<u32>(ctx, hit + 164);
    QuadParticleSet::mode.set(ctx, set, m);
    vcall(ctx, set, 8, 84, self, texture);
    // The corners are given at pixel centres and divided by the texture's size. In mode 0 on a
    // texture 256 pixels wide, 64.5 / 256 = 0.251953125.
    static constexpr f32 pixels[2][4] = {{64.5f, 224.5f, 95.5f, 255.5f}, {48.5f, 192.5f, 95.5f, 240.5f}};
    f32 w = (f32)ld<u16>(ctx, texture + 52), h = (f32)ld<u16>(ctx, texture + 54);
    Frame f(ctx, 0x10);
    u32 rect = f.at(0);
    st_f(ctx, rect, fdiv(pixels[m][0], w));
    st_f(ctx, rect + 4, fdiv(pixels[m][1], h));
    st_f(ctx, rect + 8, fdiv(pixels[m][2], w));
    st_f(ctx, rect + 12, fdiv(pixels[m][3], h));
    for (u32 i = 0; i < QuadParticleSet::count.get(ctx, set); ++i) {
        poll(ctx);
        call(ctx, func_002B8820, self, QuadParticleSet::mesh.get(ctx, set) + QuadParticleSet::block, i, rect);
    }
}

// Switches off all quads at once. The element is made inactive even without a stream; with one,
// zero alpha and the hidden flag are written as well.
GUEST_FUNCTION_EU(0x001E4270, 0xA0, func_001E4270) {
    u32 set = arg<0>(ctx);
    for (u32 i = 0; i < QuadParticleSet::count.get(ctx, set) && QuadParticleSet::elements.get(ctx, set) != 0; ++i) {
        poll(ctx);
        QuadParticle::active.set(ctx, quad_element(ctx, set, i), 0);
        if (QuadParticleSet::mesh.get(ctx, set) == 0) continue;
        u32 b = QuadParticleSet::mesh.get(ctx, set) + QuadParticleSet::block;
        quad_colour(ctx, b, i, 96, 0, self);
        quad_flag(ctx, b, i, quad_flag_hidden, self);
    }
}

// Advances all quads by dt and returns 1 when the set has finished.
GUEST_FUNCTION_EU(0x001E4310, 0xC0, func_001E4310) {
    u32 set = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    bool any = false;
    for (u32 i = 0; i < QuadParticleSet::count.get(ctx, set) && QuadParticleSet::elements.get(ctx, set) != 0; ++i) {
        poll(ctx);
        u32 e = quad_element(ctx, set, i);
        call(ctx, func_001E49C0, self, e, QuadParticleSet::mesh.get(ctx, set), i, dt);
        // The state is read after the update, so a quad that expires in this step no longer holds
        // the set open.
        if (QuadParticle::active.get(ctx, e) != 0) any = true;
    }
    // A nonzero keep byte stops an empty set from being reported as finished.
    ret(ctx, QuadParticleSet::keep.get(ctx, set) == 0 && !any ? 1 : 0);
}

// Releases the stream and the elements. Both pointers are cleared, so a second call does nothing,
// and the loops that test the element pointer stop at once although the count remains.
GUEST_FUNCTION_EU(0x001E43D0, 0x70, func_001E43D0) {
    u32 set = arg<0>(ctx), m = QuadParticleSet::mesh.get(ctx, set);
    if (m != 0) {
        // The stream is taken off its list before it is deleted, so the list does not keep a
        // pointer to freed memory.
        call(ctx, func_002A27A0, self, QuadParticleSet::list_record.get(ctx, set), m);
        vcall(ctx, m, 0, 24, self, 1u);
        QuadParticleSet::mesh.set(ctx, set, 0);
    }
    u32 first = QuadParticleSet::elements.get(ctx, set);
    if (first != 0) {
        // The array construction keeps a 16-byte header in front of the first element, so the heap
        // block starts 16 bytes lower.
        call(ctx, func_00100430, self, first - 16);
        QuadParticleSet::elements.set(ctx, set, 0);
    }
}

// Prepares a constructed set for n quads, where n is cut to 16 bits to fit the count field.
GUEST_FUNCTION_EU(0x001E4440, 0x230, func_001E4440) {
    u32 set = arg<0>(ctx), n = arg<1>(ctx) & 0xFFFF, rect = arg<2>(ctx), vec = arg<3>(ctx), blend_mode = arg<4>(ctx);
    f32 value_arg = arg_f<0>(ctx);
    call(ctx, func_001EBF90, self, set);
    call(ctx, func_001EA760, self, set, blend_mode);
    call(ctx, func_001EA4D0, self, set + 96);
    st<u32>(ctx, set + 148, 2);
    QuadParticleSet::count.set(ctx, set, (u16)n);
    QuadParticleSet::value.set(ctx, set, value_arg);
    QuadParticleSet::cursor.set(ctx, set, 0);
    QuadParticleSet::keep.set(ctx, set, 0);
    // The game fills every element and its stream entries without testing either block.
    u32 block_at = quad_block(ctx, func_00100530, n * QuadParticle::size + 16, "element array", self);
    // No element destructor is named, as a quad owns nothing; the release can therefore free the
    // block directly.
    QuadParticleSet::elements.set(ctx, set, call(ctx, func_00102580, self, block_at, 0x001E4670u, 0u, QuadParticle::size, n));
    u32 m = quad_block(ctx, func_00100670, QuadParticleSet::mesh_size, "mesh stream", self);
    call(ctx, func_002B84E0, self, m, n);
    QuadParticleSet::mesh.set(ctx, set, m);
    vcall(ctx, m, 0, 12, self, 88u);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 e = quad_element(ctx, set, i);
        st_f(ctx, e, 0.0f);
        st_f(ctx, e + 4, 0.0f);
        st_f(ctx, e + 8, 0.0f);
        st_f(ctx, e + 12, 1.0f);
        // This peak replaces the zero from the element constructor; quad_emit later stores the
        // peak of the emission level.
        QuadParticle::peak.set(ctx, e, 0.333f);
        for (u32 off = 20; off <= 32; off += 4) st_f(ctx, e + off, 0.0f);  // no poll: four floats
        QuadParticle::width.set(ctx, e, 1.0f);
        QuadParticle::height.set(ctx, e, 1.0f);
        QuadParticle::active.set(ctx, e, 0);
        u32 b = m + QuadParticleSet::block;
        call(ctx, func_002B8BB0, self, b, i, e);
        // Zero alpha keeps the quad invisible until it is emitted.
        quad_colour(ctx, b, i, 128, 0, self);
        // Offset 36 is the width, with the height right behind it, as the size channel expects.
        call(ctx, func_002B88F0, self, b, i, e + 36);
        call(ctx, func_002B8820, self, b, i, rect);
        quad_flag(ctx, b, i, quad_flag_setup, self);
    }
    // The stream joins the list after all its entries have been filled.
    call(ctx, func_002A27F0, self, QuadParticleSet::list_record.get(ctx, set), m);
    for (u32 w = 0; w < 4; ++w) st<u32>(ctx, set + QuadParticleSet::vector + 4 * w, ld<u32>(ctx, vec + 4 * w));  // no poll: one vector
}

// Constructs one element in an inactive state, for the array construction in func_001E4440. The
// fourth position float is 1.
GUEST_FUNCTION_EU(0x001E4670, 0x40, func_001E4670) {
    u32 e = arg<0>(ctx);
    st_f(ctx, e, 0.0f);
    st_f(ctx, e + 4, 0.0f);
    st_f(ctx, e + 8, 0.0f);
    st_f(ctx, e + 12, 1.0f);
    for (u32 off = 16; off <= 32; off += 4) st_f(ctx, e + off, 0.0f);  // no poll: five floats
    QuadParticle::width.set(ctx, e, 1.0f);
    QuadParticle::height.set(ctx, e, 1.0f);
    QuadParticle::active.set(ctx, e, 0);
    ret(ctx, e);
}

// Destroys the set through the shared drawable teardown, which is given the set's own vtables. A
// null set returns 0.
GUEST_FUNCTION_EU(0x001E46B0, 0x1C0, func_001E46B0) {
    u32 set = arg<0>(ctx), flags = arg<1>(ctx);
    if (set == 0) return ret(ctx, 0);
    drawable_subclass_down(ctx, set, QuadParticleSet::vt, self);
    // Only a positive low half of the flags frees the memory, so 1 deletes the set and 0 just
    // destroys it.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, set);
    ret(ctx, set);
}

// Constructs an empty set, which has no elements or stream until func_001E4440 runs.
GUEST_FUNCTION_EU(0x001E4870, 0x150, func_001E4870) {
    u32 set = arg<0>(ctx);
    drawable_base_build(ctx, set, self);
    // The set's vtables are stored once the base has been built.
    drawable_store_vtables(ctx, set, QuadParticleSet::vt);
    // The release tests these two pointers, so they must be zero in a set that is destroyed before
    // its set-up.
    QuadParticleSet::elements.set(ctx, set, 0);
    QuadParticleSet::mesh.set(ctx, set, 0);
    QuadParticleSet::value.set(ctx, set, 0.0f);
    QuadParticleSet::count.set(ctx, set, 0);
    QuadParticleSet::cursor.set(ctx, set, 0);
    QuadParticleSet::keep.set(ctx, set, 0);
    QuadParticleSet::mode.set(ctx, set, 0);
    ret(ctx, set);
}

// Advances one quad and writes its position, size, colour and flag to stream entry i. An inactive
// quad is left untouched, along with its entry.
GUEST_FUNCTION_EU(0x001E49C0, 0x2A0, func_001E49C0) {
    u32 e = arg<0>(ctx), m = arg<1>(ctx), i = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (QuadParticle::active.get(ctx, e) == 0) return;
    f32 age = fadd(QuadParticle::age.get(ctx, e), dt), life = QuadParticle::lifetime.get(ctx, e);
    QuadParticle::age.set(ctx, e, age);
    u32 b = m + QuadParticleSet::block;
    // At the end of its life the quad is made inactive, its age is held at the lifetime and its
    // entry turns transparent, so it leaves the picture in the same step.
    if (life <= age) {
        QuadParticle::age.set(ctx, e, life);
        QuadParticle::active.set(ctx, e, 0);
        if (m == 0) return;  // a set without its stream has nothing to write
        quad_flag(ctx, b, i, quad_flag_expired, self);
        quad_colour(ctx, b, i, 96, 0, self);
        call(ctx, func_002B8BB0, self, b, i, e);
        return;
    }
    if (m == 0) return;
    // The fade peaks at 40 % of the life. With a life of 50 that is age 20: age 10 gives 10 / 20 =
    // 0.5, and age 35 gives 1 - 15 / 30 = 0.5 again.
    f32 rise = fmul(0.4f, life), k;
    if (age < rise) k = fdiv(age, rise);
    else k = fsub(1.0f, fdiv(fsub(age, rise), fmul(0.6f, life)));
    if (life <= age) k = 0.0f;
    // An alpha of 128 stands for full strength on this hardware, so a peak of 1 with a fade of 0.5
    // gives 64.
    u32 alpha = (u32)cvt_w_s(fmul(fmul(QuadParticle::peak.get(ctx, e), 128.0f), k)) & 0xFF;
    quad_colour(ctx, b, i, 96, alpha, self);
    f32 speed = QuadParticle::speed.get(ctx, e);
    // The height moves with the old speed before the speed grows. From rest with acceleration 0.1
    // and steps of 2, y gains 0 in the first step and 0.4 in the second.
    QuadParticle::y.set(ctx, e, fadd(QuadParticle::y.get(ctx, e), fmul(speed, dt)));
    QuadParticle::speed.set(ctx, e, fadd(speed, fmul(QuadParticle::acceleration.get(ctx, e), dt)));
    Frame f(ctx, 0x20);
    u32 p = f.at(0), sizes = f.at(0x10);
    call(ctx, func_001CA290, self, p, e);
    call(ctx, func_002B8BB0, self, b, i, p);
    // The scale falls evenly from 1 at birth to 0.5 at the end; at half the life it is 0.75.
    f32 s = fdiv(fsub(life, fdiv(age, 2.0f)), life);
    st_f(ctx, sizes, fmul(QuadParticle::width.get(ctx, e), s));
    st_f(ctx, sizes + 4, fmul(QuadParticle::height.get(ctx, e), s));
    call(ctx, func_002B88F0, self, b, i, sizes);
    quad_flag(ctx, b, i, quad_flag_alive, self);
}

// Emits the quads that have fallen due since the last call and then advances the set. Without a
// set it does nothing.
GUEST_FUNCTION_EU(0x001E4C60, 0x400, func_001E4C60) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 set = ModeManagerBase::particles.get(ctx, o);
    if (set == 0) return;
    u32 level = ModeManagerBase::level.get(ctx, o);
    // Level 0 stops new quads and freezes the timer, while the call at the end still advances
    // those already out.
    if (level != 0) {
        ModeManagerBase::timer.set(ctx, o, fadd(ModeManagerBase::timer.get(ctx, o), dt));
        if (ModeManagerBase::interval.get(ctx, o) <= 0.0f)
            fatal(ctx, "quad particle emission: an interval of %f never ends the emission", (double)ModeManagerBase::interval.get(ctx, o));
        // One pass is made per interval that has elapsed. With an interval of 2 and a timer of 5,
        // quads are born with ages 5 and 3, and a timer of 1 is left for the next call.
        while (ModeManagerBase::interval.get(ctx, o) <= ModeManagerBase::timer.get(ctx, o)) {
            poll(ctx);
            u32 c = ModeManagerBase::slot_cursor.get(ctx, o);
            u32 slot = ld<u16>(ctx, o + ModeManagerBase::slots + 2 * c);
            // 0xFFFF marks an empty slot. It still uses up its interval and its turn, so filling
            // fewer slots gives fewer quads.
            if (slot != 0xFFFF) {
                u32 r = quad_levels + 16 * level;
                Frame f(ctx, 0x70);
                u32 q = f.at(0), d = f.at(0x40), v = f.at(0x50);
                // The node's position is read 112 bytes into its record.
                u32 p = call(ctx, func_00151560, self, o, slot) + 112;
                u32 w = ModeManagerBase::matrix.get(ctx, o);
                // The rotation rows are copied without the translation, because the translation is
                // subtracted from the node position below. Inverting the copy leaves the owner's
                // matrix intact.
                for (u32 k = 0; k < 12; ++k) st<u32>(ctx, q + 4 * k, ld<u32>(ctx, w + 4 * k));  // no poll: three rows
                for (u32 k = 0; k < 3; ++k) st_f(ctx, q + 48 + 4 * k, 0.0f);  // no poll: row 3 to the origin
                st_f(ctx, q + 60, 1.0f);
                call(ctx, func_002ABA40, self, q);
                for (u32 k = 0; k < 3; ++k) st_f(ctx, d + 4 * k, fsub(ld_f(ctx, p + 4 * k), ld_f(ctx, w + 48 + 4 * k)));  // no poll: xyz
                st_f(ctx, d + 12, 1.0f);
                // This turns the node's position into the local space of the owner's matrix, the
                // space in which the quad is stored.
                call(ctx, func_002ACE80, self, v, d, q);
                f32 size = ld_f(ctx, r + 4), peak = ld_f(ctx, r + 8), acceleration = ld_f(ctx, r + 12);
                f32 timer = ModeManagerBase::timer.get(ctx, o);
                // The lifetime is spread between 40 and 80, so quads born together do not end
                // together.
                quad_emit(ctx, set, v, acceleration, size, size, fadd(40.0f, fmul(40.0f, quad_random(ctx, self))), peak,
                          timer, self);
                // With streaks on, about one emission in four adds a narrow quad of 0.02 by 0.5
                // times the size that lives 60 to 120. The random number for this choice is not
                // drawn when streaks are off.
                if (ModeManagerBase::streak.get(ctx, o) != 0 && (call(ctx, func_00194460, self) & 3) == 0)
                    quad_emit(ctx, set, v, acceleration, fmul(size, 0.02f), fmul(size, 0.5f),
                              fadd(60.0f, fmul(60.0f, quad_random(ctx, self))), peak, timer, self);
            }
            // The mask cycles the cursor through slots 0 to 7, with 7 followed by 0.
            ModeManagerBase::slot_cursor.set(ctx, o, (u16)((c + 1) & 7));
            // Subtracting the interval instead of clearing the timer keeps the remainder, so the
            // rate holds at uneven steps.
            ModeManagerBase::timer.set(ctx, o, fsub(ModeManagerBase::timer.get(ctx, o), ModeManagerBase::interval.get(ctx, o)));
        }
    }
    vcall(ctx, set, 8, 96, self, dt);
}

// Creates the owner's particle set and puts the emission into its resting state.
GUEST_FUNCTION_EU(0x001E5250, 0x1B0, func_001E5250) {
    u32 o = arg<0>(ctx);
    u32 set = call(ctx, func_00100670, self, QuadParticleSet::size);
    if (set == 0) fatal(ctx, "quad particle set creator: no set of %u bytes", QuadParticleSet::size);
    call(ctx, func_001E4870, self, set);
    ModeManagerBase::particles.set(ctx, o, set);
    u32 blend_at = mode_variant_field(ctx, o, mode_variant_blend, mode_global_blend);
    // A missing variant field falls back to blend mode 0.
    u32 blend_mode = blend_at != 0 ? ld<u32>(ctx, blend_at) : 0u;
    Frame f(ctx, 0x20);
    u32 vec = f.at(0), rect = f.at(0x10);
    call(ctx, func_001E58F0, self, vec, o);
    // These are the mode 0 corners of func_001E3F50 for a 256 by 256 texture, which serve until
    // that function sets a rectangle from a real texture.
    static constexpr f32 r[4] = {0.251953125f, 0.876953125f, 0.373046875f, 0.998046875f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx, rect + 4 * i, r[i]);  // no poll: four floats
    // The set gets 160 quads, which is also how many emissions pass before the ring reuses one.
    call(ctx, func_001E4440, self, set, 160u, rect, vec, blend_mode, 10.0f);
    ModeManagerBase::slot_cursor.set(ctx, o, 0);
    // With level 0 nothing is emitted until a level is chosen.
    ModeManagerBase::level.set(ctx, o, 0);
    ModeManagerBase::streak.set(ctx, o, 0);
    ModeManagerBase::timer.set(ctx, o, 0.0f);
    // The interval must be above zero before a level is set, or the emission ends in fatal.
    ModeManagerBase::interval.set(ctx, o, 2.0f);
    // All slots start empty, so even with a level set no quad appears until a node number is
    // stored.
    for (u32 k = 0; k < ModeManagerBase::slot_count; ++k) st<u16>(ctx, o + ModeManagerBase::slots + 2 * k, 0xFFFF);  // no poll: 14 slots
}

// Entries through the secondary bases: the test packet, the root part, the render member and the
// list record.
GUEST_FUNCTION_EU(0x001E6FD0, 0x10, func_001E6FD0) {
    // A call through a secondary base arrives with that part's address, so its offset is taken off
    // to get the set back: a part at 0x1060 belongs to a set at 0x1000. The other argument
    // registers pass through unchanged.
    set_reg(ctx, A0, arg<0>(ctx) - 96);
    jump(ctx, func_001E46B0);
}
GUEST_FUNCTION_EU(0x001E6FE0, 0x10, func_001E6FE0) {
    // The part at +144 has its own entry to the release, besides the one to the destructor below.
    set_reg(ctx, A0, arg<0>(ctx) - 144);
    jump(ctx, func_001E43D0);
}
GUEST_FUNCTION_EU(0x001E6FF0, 0x10, func_001E6FF0) {
    set_reg(ctx, A0, arg<0>(ctx) - 144);
    jump(ctx, func_001E46B0);
}
GUEST_FUNCTION_EU(0x001E7000, 0x10, func_001E7000) {
    set_reg(ctx, A0, arg<0>(ctx) - 176);
    jump(ctx, func_001E3F10);
}
GUEST_FUNCTION_EU(0x001E7010, 0x10, func_001E7010) {
    // The target expects the start of the set and adds the 176 again itself.
    set_reg(ctx, A0, arg<0>(ctx) - 176);
    jump(ctx, func_001E3F30);
}
GUEST_FUNCTION_EU(0x001E7020, 0x10, func_001E7020) {
    set_reg(ctx, A0, arg<0>(ctx) - 176);
    jump(ctx, func_001E46B0);
}
GUEST_FUNCTION_EU(0x001E7030, 0x10, func_001E7030) {
    // The list record is embedded in the set at +496, so deleting through it must free from the
    // set's start.
    set_reg(ctx, A0, arg<0>(ctx) - 496);
    jump(ctx, func_001E46B0);
}

}  // namespace guest
