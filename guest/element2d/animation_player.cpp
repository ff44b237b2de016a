// The animation player of a model element: up to four AnimationSets in blend layers, the
// cross-fade of their weights, the advance of their times, and the PoseAnimationPlayer's
// captured pose and the transition that blends from it to the newly animated pose.
#include "guest/element2d/element2d.h"

namespace guest {

GUEST_DECLARE_EU(func_002A15E0);  // two-list base constructor
GUEST_DECLARE_EU(func_002AAE80);  // PointerArray reset
GUEST_DECLARE_EU(func_002AAEF0);  // PointerArray remove
GUEST_DECLARE_EU(func_002A1640);  // an AnimationSet's time advance
GUEST_DECLARE_EU(func_001550C0);  // layer 0 started with a set
GUEST_DECLARE_EU(func_001475E0);  // quaternion slerp
GUEST_DECLARE2(func_00154D90, 0x00154D90, 0x001558E0);
GUEST_DECLARE2(func_00154E80, 0x00154E80, 0x001559D0);
GUEST_DECLARE2(func_001548B0, 0x001548B0, 0x00155400);

namespace {
// PoseEntry's constructor, as the array construction takes it.
constexpr DataAddr animation_player_pose_entry_constructor{0x00154B00, 0x00155650};

KV_INLINE u32 animation_player_layer(u32 player, u32 i) { return player + AnimationMixer::recent + MixerSlot::size_of * i; }
void animation_player_clear_layer(GuestContext* ctx, u32 layer) {
    e2d_put_words(ctx, layer, 0, 0, 0, 0);
    MixerSlot::fresh.set(ctx, layer, 0);
}
void animation_player_clear_layers(GuestContext* ctx, u32 player) {
    for (u32 i = 0; i < 4; ++i) animation_player_clear_layer(ctx, animation_player_layer(player, i));  // no poll: four layers
}
u32 animation_player_bone(GuestContext* ctx, u32 player, u32 i) { return AnimationMixer::targets.get(ctx, player) + ModelElement::bone_size * i; }
u32 animation_player_entry(GuestContext* ctx, u32 player, u32 i) { return PoseAnimationPlayer::pose.get(ctx, player) + PoseEntry::size * i; }

// The advance of both bodies: the layers at half the step; once layer 0 is fully faded in, the
// older layers leave the active list.
void animation_player_advance(GuestContext* ctx, u32 self) {
    u32 p = arg<0>(ctx);
    f32 h = fmul(0.5f, arg_f<0>(ctx));
    AnimationMixer::mix_state.set(ctx, p, (u8)call(ctx, func_00154D90, self, animation_player_layer(p, 0), h));
    u32 first = animation_player_layer(p, 0);
    if (MixerSlot::set.get(ctx, first) != 0 && MixerSlot::weight.get(ctx, first) == 1.0f) {
        for (u32 i = 1; i < 4; ++i) {
            poll(ctx);
            u32 layer = animation_player_layer(p, i);
            u32 set = MixerSlot::set.get(ctx, layer);
            if (set != 0) call(ctx, func_002AAEF0, self, AnimationMixer::active_list.get(ctx, p), set);
            animation_player_clear_layer(ctx, layer);
        }
    }
    ret(ctx, AnimationMixer::mix_state.get(ctx, p));
}
}  // namespace

GUEST_FUNCTION2(0x00154B00, 0x40, 0x00155650, 0x40, func_00154B00) {
    u32 e = arg<0>(ctx);
    for (u32 i = 0; i < PoseEntry::size; i += 16) e2d_put_words(ctx, e + i, 0, 0, 0, f2u(1.0f));  // no poll: three vectors
    ret(ctx, e);
}

GUEST_FUNCTION2(0x00154B40, 0xA0, 0x00155690, 0xA0, func_00154B40) {
    u32 p = arg<0>(ctx);
    call(ctx, func_002A15E0, self, p, 96u);
    AnimationMixer::vtable.set(ctx, p, AnimationMixer::vt_mixer);
    AnimationMixer::targets.set(ctx, p, 0);
    animation_player_clear_layers(ctx, p);
    AnimationMixer::vtable.set(ctx, p, PoseAnimationPlayer::vt_pose_player);
    PoseAnimationPlayer::pose.set(ctx, p, 0);
    ret(ctx, p);
}

// PoseAnimationPlayer destructor.
GUEST_FUNCTION2(0x00152660, 0x90, 0x001531B0, 0x90, func_00152660) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        AnimationMixer::vtable.set(ctx, p, PoseAnimationPlayer::vt_pose_player);
        call(ctx, func_00154980, self, p);
        AnimationMixer::vtable.set(ctx, p, AnimationMixer::vt_mixer);
        call(ctx, func_00155360, self, p);
        call(ctx, func_002A14E0, self, p, 0u);
        e2d_free_by_flags(ctx, p, flags, self);
    }
    ret(ctx, p);
}

// AnimationPlayer destructor (reached through its vtable only).
GUEST_FUNCTION2(0x00154BE0, 0x80, 0x00155730, 0x80, func_00154BE0) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        AnimationMixer::vtable.set(ctx, p, AnimationMixer::vt_mixer);
        call(ctx, func_002AAE80, self, AnimationMixer::target_list.get(ctx, p));
        call(ctx, func_002AAE80, self, AnimationMixer::active_list.get(ctx, p));
        AnimationMixer::targets.set(ctx, p, 0);
        call(ctx, func_002A14E0, self, p, 0u);
        e2d_free_by_flags(ctx, p, flags, self);
    }
    ret(ctx, p);
}

// Expects a freshly constructed player: nothing earlier is emptied or freed.
GUEST_FUNCTION2(0x001549C0, 0x140, 0x00155510, 0x140, func_001549C0) {
    u32 p = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF, bones = arg<2>(ctx);
    AnimationMixer::target_count.set(ctx, p, (u16)count);
    AnimationMixer::targets.set(ctx, p, bones);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 list = AnimationMixer::target_list.get(ctx, p);
        call(ctx, func_002AB090, self, list, bones + ModelElement::bone_size * i, (u32)PointerArray::count.get(ctx, list));
    }
    animation_player_clear_layers(ctx, p);
    AnimationMixer::mix_state.set(ctx, p, 0);
    u32 pose = call(ctx, func_00100530, self, count * PoseEntry::size + 16);
    if (pose != 0) pose = call(ctx, func_00102580, self, pose, (u32)animation_player_pose_entry_constructor, 0u, PoseEntry::size, count);
    PoseAnimationPlayer::pose.set(ctx, p, pose);
    PoseAnimationPlayer::transition.set(ctx, p, 0.0f);
    PoseAnimationPlayer::transition_elapsed.set(ctx, p, 0.0f);
}

GUEST_FUNCTION2(0x00154980, 0x40, 0x001554D0, 0x40, func_00154980) {
    u32 p = arg<0>(ctx);
    u32 pose = PoseAnimationPlayer::pose.get(ctx, p);
    if (pose != 0) call(ctx, func_00100430, self, pose - 16);
    PoseAnimationPlayer::pose.set(ctx, p, 0);
}

// The current pose of every bone: its rotation, translation row and diagonal.
GUEST_FUNCTION2(0x001548B0, 0xD0, 0x00155400, 0xD0, func_001548B0) {
    u32 p = arg<0>(ctx);
    Frame f(ctx, 0x10);
    for (u32 i = 0; i < AnimationMixer::target_count.get(ctx, p); ++i) {
        poll(ctx);
        u32 b = animation_player_bone(ctx, p, i);
        call(ctx, func_00147E50, self, f.at(0), b);
        u32 e = animation_player_entry(ctx, p, i);
        st128(ctx, e + PoseEntry::rotation, ld128(ctx, f.at(0)));
        st128(ctx, e + PoseEntry::translation, ld128(ctx, b + 48));
        e2d_put_words(ctx, e + PoseEntry::scale, ld<u32>(ctx, b), ld<u32>(ctx, b + 20), ld<u32>(ctx, b + 40), f2u(1.0f));
    }
}

// The set becomes the only one playing; the bones blend from the captured pose over `duration`.
GUEST_FUNCTION2(0x001547D0, 0xE0, 0x00155320, 0xE0, func_001547D0) {
    u32 p = arg<0>(ctx), set = arg<1>(ctx), loops = arg<2>(ctx);
    f32 duration = arg_f<0>(ctx);
    call(ctx, func_001548B0, self, p);
    AnimationSet::sample_time.set(ctx, set, 0.0f);
    call(ctx, func_002AAE80, self, AnimationMixer::active_list.get(ctx, p));
    animation_player_clear_layers(ctx, p);
    call(ctx, func_001550C0, self, animation_player_layer(p, 0), set, 0.0f);
    u32 sets = AnimationMixer::active_list.get(ctx, p);
    call(ctx, func_002AB090, self, sets, set, (u32)PointerArray::count.get(ctx, sets));
    AnimationSet::play_flag.set(ctx, set, (u8)loops);
    AnimationMixer::mix_state.set(ctx, p, 0);
    PoseAnimationPlayer::transition.set(ctx, p, duration);
    PoseAnimationPlayer::transition_elapsed.set(ctx, p, 0.0f);
}

GUEST_FUNCTION2(0x00154700, 0xD0, 0x00155250, 0xD0, func_00154700) { animation_player_advance(ctx, self); }
GUEST_FUNCTION2(0x00154CC0, 0xD0, 0x00155810, 0xD0, func_00154CC0) { animation_player_advance(ctx, self); }

// Each layer takes its share of the weight budget, newest first; the oldest active layer takes
// what the newer ones left.
GUEST_FUNCTION2(0x00154D90, 0xF0, 0x001558E0, 0xF0, func_00154D90) {
    u32 first = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    Frame f(ctx, 0x10);
    u32 budget = f.at(0);
    st_f(ctx, budget, 1.0f);
    u32 result = 0;
    s32 last = 3;
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        u32 layer = first + MixerSlot::size_of * i;
        u32 x = call(ctx, func_00154E80, self, layer, budget, step);
        if (i == 0) result = x;
        if (MixerSlot::set.get(ctx, layer) == 0) {
            last = (s32)i - 1;
            break;
        }
    }
    if (last >= 0) {
        u32 layer = first + MixerSlot::size_of * (u32)last;
        f32 w = fadd(MixerSlot::weight.get(ctx, layer), ld_f(ctx, budget));
        MixerSlot::weight.set(ctx, layer, w);
        AnimationSet::weight.set(ctx, MixerSlot::set.get(ctx, layer), w);
    }
    ret(ctx, result);
}

GUEST_FUNCTION2(0x00154E80, 0xC0, 0x001559D0, 0xC0, func_00154E80) {
    u32 layer = arg<0>(ctx), budget = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 set = MixerSlot::set.get(ctx, layer);
    if (set == 0) return ret(ctx, 0);
    if (MixerSlot::fresh.get(ctx, layer) != 0) {
        MixerSlot::fresh.set(ctx, layer, 0);
        step = 0.0f;
    }
    f32 elapsed = fadd(MixerSlot::elapsed.get(ctx, layer), step);
    MixerSlot::elapsed.set(ctx, layer, elapsed);
    f32 fade = MixerSlot::fade.get(ctx, layer), have = ld_f(ctx, budget), w;
    if (fade > elapsed) {
        w = fmul(have, fdiv(elapsed, fade));
        st_f(ctx, budget, fsub(have, w));
    } else {
        MixerSlot::elapsed.set(ctx, layer, fade);
        w = have;
        st_f(ctx, budget, 0.0f);
    }
    MixerSlot::weight.set(ctx, layer, w);
    AnimationSet::weight.set(ctx, set, w);
    if (w == 0.0f) return ret(ctx, 0);
    ret(ctx, call(ctx, func_002A1640, self, set, step) & 0xFF);
}

// While a transition runs: each bone not held blends from its captured rotation and height to
// the animated ones (any animated scale is dropped); at its end the bones stay as animated.
GUEST_FUNCTION2(0x00154520, 0x1B0, 0x00155070, 0x1B0, func_00154520) {
    u32 p = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    if (PoseAnimationPlayer::transition.get(ctx, p) == 0.0f) return;
    f32 elapsed = fadd(PoseAnimationPlayer::transition_elapsed.get(ctx, p), step);
    PoseAnimationPlayer::transition_elapsed.set(ctx, p, elapsed);
    f32 duration = PoseAnimationPlayer::transition.get(ctx, p);
    if (!(elapsed < duration)) {
        PoseAnimationPlayer::transition.set(ctx, p, 0.0f);
        PoseAnimationPlayer::transition_elapsed.set(ctx, p, 0.0f);
        return;
    }
    f32 t = fdiv(elapsed, duration);
    Frame f(ctx, 0xC0);
    u32 local = f.at(0), c = f.at(0x40), q = f.at(0x50), m = f.at(0x80);
    for (u32 i = 0; i < AnimationMixer::target_count.get(ctx, p); ++i) {
        poll(ctx);
        u32 b = animation_player_bone(ctx, p, i);
        if (NamedNode::pose_held.get(ctx, b) != 0) continue;
        u32 e = animation_player_entry(ctx, p, i);
        e2d_matrix_copy(ctx, local, b);
        call(ctx, func_00147E50, self, c, local);
        u128 a = ld128(ctx, local + 48);
        call(ctx, func_001475E0, self, q, e + PoseEntry::rotation, c, t);
        f32 from = ld_f(ctx, e + PoseEntry::translation + 4);
        f32 y = fadd(from, fmul(fsub(ld_f(ctx, local + 52), from), t));
        call(ctx, func_00147860, self, m, q);
        st128(ctx, m + 48, a);
        st_f(ctx, m + 52, y);
        e2d_matrix_copy(ctx, b, m);
        call(ctx, func_002A1E20, self, b);
    }
}

GUEST_FUNCTION2(0x001546D0, 0x30, 0x00155220, 0x30, func_001546D0) {
    ret(ctx, PoseAnimationPlayer::transition.get(ctx, arg<0>(ctx)) != 0.0f ? 1 : 0);
}

// The remaining time of layer 0's set: its 32-bit length, unsigned, less its time.
GUEST_FUNCTION2(0x00154C60, 0x60, 0x001557B0, 0x60, func_00154C60) {
    u32 p = arg<0>(ctx);
    u32 set = MixerSlot::set.get(ctx, animation_player_layer(p, 0));
    if (PointerArray::count.get(ctx, AnimationMixer::active_list.get(ctx, p)) == 0 || set == 0) return ret_f(ctx, 0.0f);
    ret_f(ctx, fsub((f32)AnimationSet::length.get(ctx, set), AnimationSet::sample_time.get(ctx, set)));
}

}  // namespace guest
