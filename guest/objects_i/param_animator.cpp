// The parameter animator: plays a block of keyframe tracks onto a parameter object it creates for
// the block's kind, at half the caller's time step until the block's duration.
#include "guest/objects_i/objects_i.h"
#include "guest/render_state/render_state.h"

namespace guest {

// Binds a keyframe block to an animator record and steps it through time. Binding works out where
// the block's three tracks start, has the creation function at the end build a parameter object
// for the block's kind, and sets the time to zero. Each step then advances the time, samples the
// tracks that have enough keys and hands the results to that object. A record is constructed
// before it is bound; its release deletes the parameter object and clears the pointers, so later
// steps do nothing until the next bind.
GUEST_DECLARE_EU(func_0015CCF0);  // sample a vector track
GUEST_DECLARE_EU(func_0015C970);  // sample a float track
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // KindParam constructors by kind
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);
GUEST_DECLARE_EU(func_002B3230);
GUEST_DECLARE_EU(func_001CA810);  // the parameter object of a block

namespace {

namespace ParamAnimator {
constexpr Field<u32, 0> block;
constexpr Field<u32, 4> track_a;
constexpr Field<u32, 8> track_b;
constexpr Field<u32, 12> track_c;
constexpr Field<u32, 16> param;
constexpr Field<f32, 20> time;
constexpr Field<u8, 24> flip;
}  // namespace ParamAnimator

namespace ParamAnimBlock {
constexpr Field<f32, 4> duration;
constexpr Field<u16, 8> kind;
// Offsets rather than fields, because the samplers are given the address of a key count and not
// its value.
constexpr u32 keys_a = 10, keys_b = 12, keys_c = 14;
}  // namespace ParamAnimBlock

constexpr u32 anim_header_sizes = 0x003E87A0;
// The float at +64 lies past the end of the 64-byte object made for kind 1, so only the 80-byte
// object of kind 3 may have it written.
constexpr u32 anim_param_vtable = 32, anim_param_vector = 48, anim_param_float = 64;

void anim_vec(GuestContext* ctx, u32 v, u32 from, f32 w) {
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx, v + 4 * i, ld<u32>(ctx, from + 4 * i));  // no poll: xyz
    st_f(ctx, v + 12, w);
}

}  // namespace

// The loop clears the block, the three tracks and the parameter object. Time and flip keep their
// values, and a second call finds no object to delete.
GUEST_FUNCTION_EU(0x001CA510, 0x50, func_001CA510) {
    u32 r = arg<0>(ctx), p = ParamAnimator::param.get(ctx, r);
    if (p != 0) vcall(ctx, p, anim_param_vtable, 8, self, 1u);
    for (u32 off = 0; off <= 16; off += 4) st<u32>(ctx, r + off, 0);  // no poll: five words
}

GUEST_FUNCTION_EU(0x001CA560, 0x1B0, func_001CA560) {
    u32 r = arg<0>(ctx), b = ParamAnimator::block.get(ctx, r);
    if (b == 0) return;
    f32 t = ParamAnimator::time.get(ctx, r);
    // The test comes before the addition, so the time can pass the duration by part of one step
    // and then holds. With duration 10, time 9.9 and a step of 0.4, it becomes 10.1 and stays
    // there.
    if (t < ParamAnimBlock::duration.get(ctx, b)) ParamAnimator::time.set(ctx, r, fadd(t, fmul(ld_f(ctx, arg<1>(ctx)), 0.5f)));
    // The game calls the parameter object whenever there are keys; a block of another kind, or a
    // bind that found no memory, has none to call.
    u32 p = ParamAnimator::param.get(ctx, r);
    if (p == 0) {
        static bool anim_logged;
        if (!anim_logged) log_line("guest", "parameter animator %08X: block %08X has no parameter object; not applied", r, b);
        anim_logged = true;
        return;
    }
    u32 time_at = ParamAnimator::time.addr(r), kind = ParamAnimBlock::kind.get(ctx, b);
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    if (ld<u16>(ctx, b + ParamAnimBlock::keys_a) > 0) {
        call(ctx, func_0015CCF0, self, v, ParamAnimator::track_a.get(ctx, r), b + ParamAnimBlock::keys_a, time_at);
        vcall(ctx, p, anim_param_vtable, 16, self, v);
    }
    if (kind != 1 && kind != 3) return;
    if (ld<u16>(ctx, b + ParamAnimBlock::keys_b) > 0) {
        call(ctx, func_0015CCF0, self, v, ParamAnimator::track_b.get(ctx, r), b + ParamAnimBlock::keys_b, time_at);
        // Mirrors the sampled vector in z, for kind 1 only; track A is never flipped.
        if (kind == 1 && ParamAnimator::flip.get(ctx, r) != 0) st_f(ctx, v + 8, fneg(ld_f(ctx, v + 8)));
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx, p + anim_param_vector + 4 * i, ld<u32>(ctx, v + 4 * i));  // no poll: one vector
    }
    // Track C is sampled only from three keys up; with fewer, the float keeps what the constructor
    // gave it.
    if (kind == 3 && ld<u16>(ctx, b + ParamAnimBlock::keys_c) >= 3) {
        call(ctx, func_0015C970, self, ParamAnimator::track_c.get(ctx, r), b + ParamAnimBlock::keys_c, time_at, 1u);
        st_f(ctx, p + anim_param_float, ret_f_of(ctx));
    }
}

GUEST_FUNCTION_EU(0x001CA710, 0x10, func_001CA710) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, ld<u32>(ctx, arg<1>(ctx) + 4 * i));  // no poll: 16 bytes
}

GUEST_FUNCTION_EU(0x001CA720, 0xD0, func_001CA720) {
    u32 r = arg<0>(ctx), b = arg<1>(ctx);
    ParamAnimator::block.set(ctx, r, b);
    if (b == 0) return;
    // The tracks lie back to back after a header whose extra size depends on the kind, at 16 bytes
    // a key. With 2 keys in A and 3 in B, track B starts at a + 32 and track C at a + 80.
    u32 a = b + 32 + ld<u32>(ctx, anim_header_sizes + 4 * ParamAnimBlock::kind.get(ctx, b));
    u32 tb = a + 16 * ld<u16>(ctx, b + ParamAnimBlock::keys_a);
    u32 tc = tb + 16 * ld<u16>(ctx, b + ParamAnimBlock::keys_b);
    ParamAnimator::track_a.set(ctx, r, a);
    ParamAnimator::track_b.set(ctx, r, tb);
    ParamAnimator::track_c.set(ctx, r, tc);
    // This overwrites the old pointer, so a record that is already bound has to be released first.
    // The result is 0 for an unknown kind or a failed allocation, which the step checks for.
    ParamAnimator::param.set(ctx, r, call(ctx, func_001CA810, self, b));
    ParamAnimator::time.set(ctx, r, 0.0f);
}

// Time is left unset here: the step returns on a null block before reading it, and binding zeroes
// it.
GUEST_FUNCTION2(0x001CA7F0, 0x20, 0x001CC120, 0x20, func_001CA7F0) {
    u32 r = arg<0>(ctx);
    for (u32 off = 0; off <= 16; off += 4) st<u32>(ctx, r + off, 0);  // no poll: five words
    ParamAnimator::flip.set(ctx, r, 0);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x001CA810, 0x150, func_001CA810) {
    u32 b = arg<0>(ctx), kind = ParamAnimBlock::kind.get(ctx, b);
    Frame f(ctx, 0x10);
    u32 v = f.at(0), p = 0;
    switch (kind) {
        case 4:
            p = call(ctx, func_00100670, self, 48u);
            if (p == 0) break;
            anim_vec(ctx, v, b + 16, 1.0f);
            call(ctx, func_002B3100, self, p, v);
            // Stored after the constructor has run, so that this table is the one left in place.
            // The table numbers do not follow the block kinds: 4 takes vt_kind0, 1 takes vt_kind1
            // and 3 takes vt_kind2.
            st<u32>(ctx, p + anim_param_vtable, KindParam::vt_kind0);
            break;
        case 1:
            p = call(ctx, func_00100670, self, 64u);
            if (p == 0) break;
            anim_vec(ctx, v, b + 32, 0.0f);
            call(ctx, func_002B3040, self, p, v, b + 48);
            st<u32>(ctx, p + anim_param_vtable, KindParam::vt_kind1);
            break;
        case 3:
            p = call(ctx, func_00100670, self, 80u);
            if (p == 0) break;
            anim_vec(ctx, v, b + 32, 0.0f);
            call(ctx, func_002B3230, self, p, v, b + 48, 10.0f);
            st<u32>(ctx, p + anim_param_vtable, KindParam::vt_kind2);
            break;
        default: break;
    }
    ret(ctx, p);
}

}  // namespace guest
