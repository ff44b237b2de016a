// The emitter configuration of the view scatter emitter, the destructors of that emitter and of
// the held emitter part, and the this-adjusting entries of the secondary parts' vtables.
#include "guest/drawables/drawables.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

// Guest functions that work on raw object addresses and reach fields by byte offset. Configuring
// runs the base set-up first, then the render-state presets, then stores the drift vector.
// Teardown goes down the class levels: a level's table words are stored before that level's
// destructor code runs, the base destructor gets flags of 0, and the heap block is released last,
// if the caller's flags ask for it. The short entries at the end subtract a part's offset and
// jump, so a call made on a secondary part reaches the function written for the whole object.
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE_EU(func_00186260);  // particle emitter base destructor
GUEST_DECLARE_EU(func_001C8FD0);  // held part base destructor
GUEST_DECLARE_EU(func_001D0870);  // particle emitter: configure
GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
GUEST_DECLARE_EU(func_002BBB30);  // EmitterHolderObject destructor
GUEST_DECLARE_EU(func_002BC380);  // scatter_emitter_free
GUEST_DECLARE_EU(func_002BCCC0);  // twinkle_field_release
GUEST_DECLARE_EU(func_002BCFD0);  // held_part_destruct
GUEST_DECLARE_EU(func_002BD0A0);  // emitter_destruct
GUEST_DECLARE_EU(func_002BD190);  // twinkle_field_destruct

// Puts an object at one class level by storing that level's table addresses in its table words.
// levels may be at most 5, the length of both arrays; with 2, only o + 8 and o + 104 change.
void so_drawable_tables(GuestContext* ctx, u32 o, const u32 (&vt)[5], u32 levels) {
    static const u32 k_words[5] = {8, 104, 160, 320, 496};
    for (u32 i = 0; i < levels; ++i) {
        poll(ctx);
        st<u32>(ctx, o + k_words[i], vt[i]);
    }
}

GUEST_FUNCTION_EU(0x002BC3A0, 0xC0, func_002BC3A0) {
    u32 o = arg<0>(ctx), drift = arg<1>(ctx);
    s32 count = arg<2, s32>(ctx);
    f32 passed = arg_f<0>(ctx);
    // The count is converted as a signed number; 64 gives a period of 4.0 and 128 gives 2.0.
    f32 period = fdiv(256.0f, cvt_s_w(count));
    Frame f(ctx, 0x20);
    u32 spread = f.at(0), still = f.at(0x10);
    const f32 s[4] = {50.0f, 50.0f, 50.0f, 1.0f}, z[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) {  // no poll: two vectors of constants
        st_f(ctx, spread + 4 * k, s[k]);
        st_f(ctx, still + 4 * k, z[k]);
    }
    // Both vectors are passed by guest address, so the frame that holds them has to stay open
    // across this call.
    call(ctx, func_001D0870, self, o, (u32)count, 4u, 0u, spread, still, period, 160.0f, 200.0f, passed, 0.0f);
    call(ctx, func_001EA540, self, o + 96);
    call(ctx, func_001EA6C0, self, o);
    // Stored after the set-up call, so the caller's drift is what remains in the field. Copying
    // words instead of floats keeps the bits exact.
    for (u32 k = 0; k < 16; k += 4) {  // no poll: one vector
        st<u32>(ctx, o + ObjectEmitterDrawable::drift + k, ld<u32>(ctx, drift + k));
    }
}

GUEST_FUNCTION_EU(0x002BD0A0, 0xF0, func_002BD0A0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    static const u32 k_base[5] = {BillboardSprayEmitter::vt[0].eu, BillboardSprayEmitter::vt[1].eu,
                                  BillboardSprayEmitter::vt[2].eu, BillboardSprayEmitter::vt[3].eu,
                                  BillboardSprayEmitter::vt[4].eu};
    so_drawable_tables(ctx, o, ObjectEmitterDrawable::vt, 5);
    // The slot is looked up through the word at o + 8, so the tables stored just before decide
    // which class's version runs. It has to come before the base tables replace them.
    vcall(ctx, o, 8, 76, self);
    so_drawable_tables(ctx, o, k_base, 5);
    call(ctx, func_00186260, self, o, 0u);
    // The low half of flags counts as a signed 16-bit number: 1 releases the block, while 0 and
    // 0xFFFF (-1) leave the memory to the caller.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

// Same pattern as func_002BD0A0, but without a virtual call at the derived level: the second set
// of tables replaces the first before the base destructor is called.
GUEST_FUNCTION_EU(0x002BCFD0, 0xD0, func_002BCFD0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    static const u32 k_base[5] = {EffectDrawableExt::vt[0].eu, EffectDrawableExt::vt[1].eu, EffectDrawableExt::vt[2].eu,
                                  EffectDrawableExt::vt[3].eu, EffectDrawableExt::vt[4].eu};
    so_drawable_tables(ctx, o, LauncherElement::vt_drawable, 5);
    so_drawable_tables(ctx, o, k_base, 5);
    call(ctx, func_001C8FD0, self, o, 0u);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

// The entries of the secondary parts' vtables: test-state packet (+96), RootObject (+144),
// render member (+176), vertex-stream member (+496), the holder object's second base (+160).
GUEST_FUNCTION_EU(0x002BD790, 0x10, func_002BD790) {
    set_reg(ctx, A0, arg<0>(ctx) - 96);
    jump(ctx, func_002BD190);
}
GUEST_FUNCTION_EU(0x002BD7A0, 0x10, func_002BD7A0) {
    set_reg(ctx, A0, arg<0>(ctx) - 144);
    jump(ctx, func_002BCCC0);
}
GUEST_FUNCTION_EU(0x002BD7B0, 0x10, func_002BD7B0) {
    set_reg(ctx, A0, arg<0>(ctx) - 144);
    jump(ctx, func_002BD190);
}
GUEST_FUNCTION_EU(0x002BD7C0, 0x10, func_002BD7C0) {
    set_reg(ctx, A0, arg<0>(ctx) - 176);
    jump(ctx, func_002BD190);
}
GUEST_FUNCTION_EU(0x002BD7D0, 0x10, func_002BD7D0) {
    set_reg(ctx, A0, arg<0>(ctx) - 496);
    jump(ctx, func_002BD190);
}
// The part address must be a real one: func_002BD0A0 tests for null after the subtraction, when 0
// would already have become a nonzero address.
GUEST_FUNCTION_EU(0x002BD7E0, 0x10, func_002BD7E0) {
    set_reg(ctx, A0, arg<0>(ctx) - 96);
    jump(ctx, func_002BD0A0);
}
GUEST_FUNCTION_EU(0x002BD7F0, 0x10, func_002BD7F0) {
    set_reg(ctx, A0, arg<0>(ctx) - 144);
    jump(ctx, func_002BC380);
}
GUEST_FUNCTION_EU(0x002BD800, 0x10, func_002BD800) {
    set_reg(ctx, A0, arg<0>(ctx) - 144);
    jump(ctx, func_002BD0A0);
}
GUEST_FUNCTION_EU(0x002BD810, 0x10, func_002BD810) {
    set_reg(ctx, A0, arg<0>(ctx) - 176);
    jump(ctx, func_002BD0A0);
}
GUEST_FUNCTION_EU(0x002BD820, 0x10, func_002BD820) {
    set_reg(ctx, A0, arg<0>(ctx) - 496);
    jump(ctx, func_002BD0A0);
}
GUEST_FUNCTION_EU(0x002BD830, 0x10, func_002BD830) {
    set_reg(ctx, A0, arg<0>(ctx) - 96);
    jump(ctx, func_002BCFD0);
}
GUEST_FUNCTION_EU(0x002BD840, 0x10, func_002BD840) {
    set_reg(ctx, A0, arg<0>(ctx) - 144);
    jump(ctx, func_002BCFD0);
}
GUEST_FUNCTION_EU(0x002BD850, 0x10, func_002BD850) {
    set_reg(ctx, A0, arg<0>(ctx) - 176);
    jump(ctx, func_002BCFD0);
}
GUEST_FUNCTION_EU(0x002BD860, 0x10, func_002BD860) {
    set_reg(ctx, A0, arg<0>(ctx) - 496);
    jump(ctx, func_002BCFD0);
}
// func_002BBB30 writes table words at +144 and +172 from the object's start, so it cannot work
// from the address of the base at +160.
GUEST_FUNCTION_EU(0x002BD870, 0x10, func_002BD870) {
    set_reg(ctx, A0, arg<0>(ctx) - 160);
    jump(ctx, func_002BBB30);
}

}  // namespace guest
