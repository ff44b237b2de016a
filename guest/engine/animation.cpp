// Animation: track entries with their rotation, position and scale sources, the time step of the
// animation base record, clips and their mixer, and the mixing of one channel's rotation and
// position over the clips that play at once.
#include "guest/engine/engine.h"

namespace guest {

namespace {
// Turns track data into vectors and matrices and mixes them over several clips. A mixer's list at
// +28 holds clips, a clip's list holds track entries as channels, and a track entry holds three
// source objects that yield a vector for a given time. The mixes walk the mixer's clips, fetch the
// wanted channel from a clip, evaluate it at that clip's stored time and blend by its weight. They
// read the stored time without advancing it, so the time step has to run separately. The matrix
// builder takes one channel and a time directly, without mixer or clip.
constexpr u32 vt_track_entry = 0x004DA678;
constexpr u32 vt_animation_mixer = 0x004DA658;
constexpr u32 vt_animation_clip = 0x004DA668;

namespace AnimationClip {
constexpr Field<u32, 0x00> channels;  // PointerArrayBlock: +0 points at the array at +4
constexpr Field<f32, 0x1C> time;
constexpr Field<f32, 0x20> weight;
// The time step reads these bits as a float, the time at which a wrapped clip resumes. The
// constructor's integer 0 is also 0.0f.
constexpr Field<u32, 0x24> word;
// The time step uses this as the clip's length, so lengths are whole numbers from 0 to 65535.
constexpr Field<u16, 0x28> mode;
// Zero holds the time at the end, nonzero wraps it.
constexpr Field<u8, 0x2A> flag;
constexpr Field<u8, 0x2B> owns_channels;
constexpr Field<u32, 0x2C> vtable;
}  // namespace AnimationClip

// The value of one source at the caller's time ($f12 as it stands), or the absent value.
void animation_source(GuestContext* ctx, u32 out, u32 source, u32 slot, const Vec4& absent, u32 self) {
    if (source == 0) {
        st_vec(ctx, out, absent);
        return;
    }
    Frame f(ctx, 0x10);
    // No time is passed here: the source takes it from $f12, so nothing that changes fpr[12] may
    // run between the caller's store and this call.
    vcall_args(ctx, source, 16, slot, self, f.at(0), source);
    st_vec(ctx, out, ld_vec(ctx, f.at(0)));
}

// The channel of a clip (the clip's channel list entry), or 0.
u32 animation_channel(GuestContext* ctx, u32 clip, u32 ch, u32 self) {
    return call(ctx, func_002AAE30, self, ld<u32>(ctx, clip), (s32)ch);
}
u32 animation_clip(GuestContext* ctx, u32 mixer, s32 i, u32 self) {
    return call(ctx, func_002AAE30, self, ld<u32>(ctx, mixer + 28), i);
}
s32 animation_clips(GuestContext* ctx, u32 mixer) { return PointerArray::count.get(ctx, ld<u32>(ctx, mixer + 28)); }

void animation_block(GuestContext* ctx, u32 block, s32 capacity, u32 self) {
    // The first word points into the block itself, so a block cannot be moved by copying its
    // bytes.
    st<u32>(ctx, block, block + 4);
    call(ctx, func_002AB2A0, self, block + 4, capacity, 0);
}
// Takes out entry 0 until the count is zero. The removed entries are not deleted here.
void animation_empty(GuestContext* ctx, u32 array, u32 self) {
    while (PointerArray::count.get(ctx, array) > 0) {
        poll(ctx);
        call(ctx, func_002AAFE0, self, array, 0);
    }
}
}  // namespace

GUEST_DECLARE_EU(func_002A1AD0);
GUEST_DECLARE_EU(func_002A1A60);
GUEST_DECLARE_EU(func_002A1B50);
GUEST_DECLARE_EU(func_002AD0A0);
GUEST_DECLARE_EU(func_002ABC40);

// ---- Track entries -------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A1CC0, 0x20, func_002A1CC0) {
    u32 e = arg<0>(ctx);
    st<u32>(ctx, e + 0, 0);
    st<u32>(ctx, e + 4, 0);
    st<u32>(ctx, e + 8, 0);
    st<u32>(ctx, e + 12, vt_track_entry);
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x002A1CE0, 0x10, func_002A1CE0) {}

GUEST_FUNCTION_EU(0x002A1B50, 0xA0, func_002A1B50) {
    u32 e = arg<0>(ctx);
    for (u32 off = 0; off < 12; off += 4) {  // no poll: three sources
        u32 source = ld<u32>(ctx, e + off);
        if (source != 0) {
            vcall(ctx, source, 16, 8, self, 1u);
            // A cleared slot keeps a second release from deleting the source again and makes the
            // evaluators return the absent value.
            st<u32>(ctx, e + off, 0);
        }
    }
}

GUEST_FUNCTION_EU(0x002A1BF0, 0xD0, func_002A1BF0) {
    u32 e = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (e != 0) {
        st<u32>(ctx, e + 12, vt_track_entry);
        call(ctx, func_002A1B50, self, e);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, e);
    }
    ret(ctx, e);
}

// The evaluators: the source's slot +16 fills a temporary with (vector, source).
namespace {
// Takes the entry in argument 1 and the time in $f12. Just the source may be 0; the entry itself
// must exist.
void animation_evaluate(GuestContext* ctx, u32 offset, const Vec4& absent, u32 self) {
    u32 out = arg<0>(ctx);
    u32 source = ld<u32>(ctx, arg<1>(ctx) + offset);
    if (source == 0) {
        st_vec(ctx, out, absent);
        return;
    }
    Frame f(ctx, 0x10);
    vcall_args(ctx, source, 16, 16, self, f.at(0), source);
    st_vec(ctx, out, ld_vec(ctx, f.at(0)));
}
}  // namespace

// The three evaluators differ in source offset and absent value: identity quaternion at 0, origin
// with w = 1 at 4, unit scale at 8.
GUEST_FUNCTION_EU(0x002A1AD0, 0x80, func_002A1AD0) { animation_evaluate(ctx, 0, {{0, 0, 0, 1.0f}}, self); }
GUEST_FUNCTION_EU(0x002A1A60, 0x70, func_002A1A60) { animation_evaluate(ctx, 4, {{0, 0, 0, 1.0f}}, self); }
GUEST_FUNCTION_EU(0x002A19F0, 0x70, func_002A19F0) { animation_evaluate(ctx, 8, {{1.0f, 1.0f, 1.0f, 1.0f}}, self); }

GUEST_FUNCTION_EU(0x002A1640, 0xE0, func_002A1640) {
    u32 r = arg<0>(ctx);
    f32 t = fadd(AnimationClip::time.get(ctx, r), arg_f<0>(ctx));
    AnimationClip::time.set(ctx, r, t);
    f32 length = cvt_s_w((s32)AnimationClip::mode.get(ctx, r));
    // Reaching the length exactly already counts as the end and returns 1.
    if (length > t) {
        ret(ctx, 0);
        return;
    }
    if (AnimationClip::flag.get(ctx, r) == 0) {
        AnimationClip::time.set(ctx, r, length);
    } else {
        // With length 30, resume time 10 and t = 30.5, the new time is 0.5 + 10 = 10.5. One length
        // is subtracted per call, however large the step; without the flag the time would stay at
        // 30.
        AnimationClip::time.set(ctx, r, fadd(fsub(t, length), ld_f(ctx, r + 36)));
    }
    ret(ctx, 1);
}

// ---- Clips and the mixer ---------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A15E0, 0x60, func_002A15E0) {
    u32 o = arg<0>(ctx);
    s32 capacity = arg<1, s32>(ctx);
    st<u32>(ctx, o + 56, vt_animation_mixer);
    animation_block(ctx, o, capacity, self);
    // The second block, at +28, is the clip list that the mixes read.
    animation_block(ctx, o + 28, 16, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A14E0, 0x100, func_002A14E0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, o + 56, vt_animation_mixer);
    animation_empty(ctx, ld<u32>(ctx, o), self);
    animation_empty(ctx, ld<u32>(ctx, o + 28), self);
    // The arrays lie inside the mixer, so they get flag 0 and the memory goes back once, with the
    // mixer itself.
    call(ctx, func_002AB240, self, o + 32, 0u);
    call(ctx, func_002AB240, self, o + 4, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A1810, 0x90, func_002A1810) {
    u32 o = arg<0>(ctx);
    // Narrowed to 16 bits: 65537 would be stored as 1.
    u16 mode = (u16)arg<1>(ctx);
    u8 flag = (u8)arg<2>(ctx), owns = (u8)arg<3>(ctx);
    s32 capacity = arg<4, s32>(ctx);
    f32 weight = arg_f<0>(ctx);
    AnimationClip::vtable.set(ctx, o, vt_animation_clip);
    animation_block(ctx, o, capacity, self);
    AnimationClip::weight.set(ctx, o, weight);
    AnimationClip::mode.set(ctx, o, mode);
    AnimationClip::flag.set(ctx, o, flag);
    AnimationClip::owns_channels.set(ctx, o, owns);
    AnimationClip::time.set(ctx, o, 0.0f);
    AnimationClip::word.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A1720, 0xF0, func_002A1720) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    AnimationClip::vtable.set(ctx, o, vt_animation_clip);
    u32 list = ld<u32>(ctx, o);
    while (PointerArray::count.get(ctx, list) > 0) {
        poll(ctx);
        // The entry is fetched before its removal and deleted after it, so the list does not hold
        // a deleted channel. Without owns_channels it is just unlinked.
        u32 e = call(ctx, func_002AAE30, self, list, 0);
        call(ctx, func_002AAFE0, self, list, 0);
        if (AnimationClip::owns_channels.get(ctx, o) != 0 && e != 0) vcall(ctx, e, 12, 8, self, 1u);
    }
    call(ctx, func_002AB240, self, o + 4, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

// Rotation mix: each clip after the base is blended onto the running result with its weight over
// the sum of its own and the previous clip's weight.
GUEST_FUNCTION_EU(0x002A1270, 0x150, func_002A1270) {
    u32 out = arg<0>(ctx);
    u32 mixer = arg<1>(ctx);
    u32 ch = arg<2>(ctx) & 0xFFFF;
    Frame f(ctx, 0x30);
    u32 acc = f.at(0), q = f.at(0x10), tmp = f.at(0x20);
    // Clip 0 is the base and is read before any count is checked, so the mixer must hold at least
    // one clip.
    u32 c0 = animation_clip(ctx, mixer, 0, self);
    call(ctx, func_002A1AD0, self, acc, animation_channel(ctx, c0, ch, self), AnimationClip::time.get(ctx, c0));
    f32 previous = AnimationClip::weight.get(ctx, c0);
    for (s32 i = 1; i < animation_clips(ctx, mixer); ++i) {
        poll(ctx);
        u32 ci = animation_clip(ctx, mixer, i, self);
        call(ctx, func_002A1AD0, self, q, animation_channel(ctx, ci, ch, self), AnimationClip::time.get(ctx, ci));
        f32 w = AnimationClip::weight.get(ctx, ci);
        f32 s = fadd(previous, w);
        // Two neighbouring weights of 0 would divide by zero; the running result then stays as it
        // is.
        if (s > 0.0f) {
            // Weights 1, 1, 2 give factors 1/2 and then 2/3, not shares of the total 4. After a
            // base of weight 0, a clip of weight 1 gets factor 1 and replaces it.
            call(ctx, func_002AC710, self, tmp, acc, q, fdiv(w, s));
            st_vec(ctx, acc, ld_vec(ctx, tmp));
        }
        previous = w;
    }
    st_vec(ctx, out, ld_vec(ctx, acc));
}

// Position mix: the weighted positions of the clips of positive weight over the total.
GUEST_FUNCTION_EU(0x002A13C0, 0x120, func_002A13C0) {
    u32 out = arg<0>(ctx);
    u32 mixer = arg<1>(ctx);
    u32 ch = arg<2>(ctx) & 0xFFFF;
    // The caller supplies the total; it must equal the sum of the positive weights for a true
    // average. Weights 1 and 3 with x = 10 and 20 and total 4 give 2.5 + 15 = 17.5.
    f32 total = arg_f<0>(ctx);
    Frame f(ctx, 0x20);
    u32 acc = f.at(0), v = f.at(0x10);
    st_vec(ctx, acc, {{0, 0, 0, 0}});
    s32 n = animation_clips(ctx, mixer);
    for (s32 i = n - 1; i >= 0; --i) {
        poll(ctx);
        u32 ci = animation_clip(ctx, mixer, i, self);
        f32 w = AnimationClip::weight.get(ctx, ci);
        // Skipped clips are not evaluated. If none has positive weight, the result is four zeros.
        if (!(w > 0.0f)) continue;
        call(ctx, func_002A1A60, self, v, animation_channel(ctx, ci, ch, self), AnimationClip::time.get(ctx, ci));
        call(ctx, func_002ACFD0, self, v, v, w);
        call(ctx, func_002ACCE0, self, v, v, total);
        call(ctx, func_002AD0A0, self, acc, v);
    }
    st_vec(ctx, out, ld_vec(ctx, acc));
}

// One channel's local matrix at a time: scale x (rotation with the position as row 3).
GUEST_FUNCTION_EU(0x002A18A0, 0x150, func_002A18A0) {
    u32 out = arg<0>(ctx);
    u32 channel = arg<1>(ctx);
    f32 time = arg_f<0>(ctx);
    Frame f(ctx, 0xC0);
    u32 q = f.at(0), p = f.at(0x10), s = f.at(0x20), r = f.at(0x40), sm = f.at(0x80);
    // Set again before each source, because the calls in between may change the register.
    ctx->fpr[12] = time;
    // The rotation is asked for through slot 12 here, while animation_evaluate uses slot 16.
    animation_source(ctx, q, ld<u32>(ctx, channel + 0), 12, {{0, 0, 0, 1.0f}}, self);
    call(ctx, func_002AC890, self, r, q);
    ctx->fpr[12] = time;
    animation_source(ctx, p, ld<u32>(ctx, channel + 4), 16, {{0, 0, 0, 1.0f}}, self);
    // Row 3 is written after the rotation matrix is built, so that step cannot overwrite it. The
    // source's w goes in too; the absent position supplies 1.
    st_vec(ctx, r + 48, ld_vec(ctx, p));
    call(ctx, func_002AC130, self, sm);
    ctx->fpr[12] = time;
    animation_source(ctx, s, ld<u32>(ctx, channel + 8), 16, {{1.0f, 1.0f, 1.0f, 1.0f}}, self);
    call(ctx, func_002ABC40, self, sm, s);
    // The scale comes first in the product, so it leaves the position alone: with scale 2 and x =
    // 5 the channel's origin lands at 5, not 10.
    call(ctx, func_002ABB90, self, out, sm, r);
}

}  // namespace guest
