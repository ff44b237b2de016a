// The per-frame pose update of a ModelElement: the player advances, every bone's local matrix is
// rebuilt from the playing sets (rotations and, with the height-blend flag, the height cross-faded
// over all of them; x, z and scale from the newest), the pose transition runs, and the root
// bone's travel since the last step goes to the caller.
#include "guest/element2d/element2d.h"

namespace guest {

GUEST_DECLARE_EU(func_00142BA0);  // bone: rest rotation
GUEST_DECLARE_EU(func_00142B60);  // bone: rest translation
GUEST_DECLARE_EU(func_00142A50);  // bone: times the static identity's diagonal
GUEST_DECLARE_EU(func_002A1270);  // blended rotation of a bone
GUEST_DECLARE_EU(func_002A1A60);  // a track source's position at a time
GUEST_DECLARE_EU(func_002A13C0);  // blended position of a bone
GUEST_DECLARE_EU(func_002A19F0);  // a track source's scale at a time
GUEST_DECLARE_EU(func_00155A50);  // a key of a bone entry's translation track
GUEST_DECLARE(func_00106578);     // matrix product

namespace {
// A track is there when its pointer is set and it has keys.
bool model_pose_track(GuestContext* ctx, u32 track) { return track != 0 && AnimationTrack::key_count.get(ctx, track) != 0; }
}  // namespace

GUEST_FUNCTION2(0x00151620, 0x420, 0x00152170, 0x420, func_00151620) {
    u32 e = arg<0>(ctx), out = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 player = e + ModelElement::player;
    auto active = [&] { return PointerArray::count.get(ctx, AnimationMixer::active_list.get(ctx, player)) != 0; };
    auto newest = [&] { return MixerSlot::set.get(ctx, player + AnimationMixer::recent); };
    u32 r = 0;
    if (active() && call(ctx, func_00154700, self, player, dt) != 0) r = 1;
    Frame f(ctx, 0xA0);
    u32 tmp = f.at(0), blended = f.at(0x10), m = f.at(0x20), d = f.at(0x60);
    for (u32 i = 0; i < ModelElement::bone_count.get(ctx, e); ++i) {
        poll(ctx);
        u32 b = ModelElement::bones.get(ctx, e) + ModelElement::bone_size * i;
        if (!active()) {
            call(ctx, func_00142C10, self, b);
            continue;
        }
        u32 s = newest();
        if (i >= AnimationSet::entry_count.get(ctx, s)) continue;
        u32 n = AnimationSet::entries.get(ctx, s) + AnimationBoneEntry::size * i;
        if (model_pose_track(ctx, AnimationBoneEntry::rotation.get(ctx, n))) {
            call(ctx, func_002A1270, self, tmp, player, i);
            call(ctx, func_00147860, self, m, tmp);
            call(ctx, func_002A1E20, self, b);
            for (u32 row = 0; row < 48; row += 16) {  // no poll: three rows
                for (u32 col = 0; col < 12; col += 4) st<u32>(ctx, b + row + col, ld<u32>(ctx, m + row + col));  // no poll: three columns
            }
        } else {
            call(ctx, func_00142BA0, self, b);
        }
        if (model_pose_track(ctx, AnimationBoneEntry::translation.get(ctx, n))) {
            u32 o = call(ctx, func_002AAE30, self, AnimationSet::entry_list.get(ctx, s), i);
            call(ctx, func_002A1A60, self, tmp, o, AnimationSet::sample_time.get(ctx, s));
            if (ModelElement::height_blend.get(ctx, e) != 0) {
                call(ctx, func_002A13C0, self, blended, player, i, 1.0f);
                st<u32>(ctx, tmp + 4, ld<u32>(ctx, blended + 4));
                st_f(ctx, tmp + 12, 1.0f);
            }
            call(ctx, func_002A1E20, self, b);
            st128(ctx, b + 48, ld128(ctx, tmp));
        } else {
            call(ctx, func_00142B60, self, b);
        }
        if (model_pose_track(ctx, AnimationBoneEntry::scale.get(ctx, n))) {
            u32 o = call(ctx, func_002AAE30, self, AnimationSet::entry_list.get(ctx, s), i);
            call(ctx, func_002A19F0, self, tmp, o, AnimationSet::sample_time.get(ctx, s));
            call(ctx, func_002A1E20, self, b);
            call(ctx, func_002AC130, self, d);
            st<u32>(ctx, d, ld<u32>(ctx, tmp));
            st<u32>(ctx, d + 20, ld<u32>(ctx, tmp + 4));
            st<u32>(ctx, d + 40, ld<u32>(ctx, tmp + 8));
            call(ctx, func_00106578, self, b, b, d);
        } else {
            call(ctx, func_00142A50, self, b);
        }
    }
    call(ctx, func_00154520, self, player, dt);
    u16 root = ModelElement::root_bone.get(ctx, e);
    if (active() && out != 0 && root != 0xFFFF) {
        u32 cur = ModelElement::bones.get(ctx, e) + ModelElement::bone_size * root + 48;
        u32 last = e + ModelElement::root_position;
        f32 dx = fsub(ld_f(ctx, cur), ld_f(ctx, last)), dy = fsub(ld_f(ctx, cur + 4), ld_f(ctx, last + 4));
        f32 dz = fsub(ld_f(ctx, cur + 8), ld_f(ctx, last + 8));
        e2d_put_words(ctx, out, f2u(dx), f2u(dy), f2u(dz), f2u(1.0f));
        st128(ctx, last, ld128(ctx, cur));
        u32 s = newest();
        if (r == 1 && AnimationSet::play_flag.get(ctx, s) != 0) {
            call(ctx, func_00155A50, self, tmp, AnimationSet::entries.get(ctx, s) + AnimationBoneEntry::size * root, 0u);
            for (u32 k = 0; k < 12; k += 4) st_f(ctx, out + k, fadd(ld_f(ctx, out + k), ld_f(ctx, tmp + k)));  // no poll: x, y, z
        }
    }
    ret(ctx, r);
}

}  // namespace guest
