// CharacterModel clone: a second model from a set-up one without loading anything; it shares
// the source's data blocks, texture records and animation keys and gets its own animation sets,
// pose set, records and attached members. The Japanese release's clone differs only in its
// AttachedModel class.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
// Builds a second model by moving fields across one at a time and giving the clone separate
// storage where the two must run apart. The order matters: the texture set is copied before the
// entry lookup that uses it, and the key count before the animation sets are sized from it.
// Records are set up next, and the attached members come last, each built, stored in the clone and
// then handed its source counterpart. A part the source lacks is skipped, leaving the clone's own
// field as it was.
template <class T, u32 Offset>
void clone_copy(GuestContext* ctx, u32 to, u32 from, Field<T, Offset> f) {
    // Copies only the field's value, so for a field holding an address both models then point at
    // the same block.
    f.set(ctx, to, f.get(ctx, from));
}

void model_clone(GuestContext* ctx, const ModelRelease& r, u32 self) {
    using namespace CharacterModel;
    u32 d = arg<0>(ctx), s = arg<1>(ctx);
    clone_copy(ctx, d, s, model_id);
    clone_copy(ctx, d, s, model_variant);
    clone_copy(ctx, d, s, variant_value);
    clone_copy(ctx, d, s, reloc_part_wanted);
    clone_copy(ctx, d, s, render_member_wanted);
    clone_copy(ctx, d, s, model_package);
    clone_copy(ctx, d, s, texture_package);
    clone_copy(ctx, d, s, texture_file_0);
    clone_copy(ctx, d, s, texture_file_1);
    call(ctx, func_002BD9A0, self, d + texture_set_a, s + texture_set_a);
    // Looked up in the clone's own texture_set_a rather than copied, so the clone starts on code 0
    // whatever entry the source shows.
    display_entry.set(ctx, d, model_entry_of_set_a(ctx, d, 0, self));
    clone_copy(ctx, d, s, anim_guard);
    clone_copy(ctx, d, s, reloc_block);
    for (u32 i = 0; i < 6; ++i) st<u8>(ctx, d + part_owned + i, ld<u8>(ctx, s + part_owned + i));  // no poll: six bytes
    clone_copy(ctx, d, s, anim_ready);
    clone_copy(ctx, d, s, anim_enabled);
    clone_copy(ctx, d, s, pose_loaded);
    clone_copy(ctx, d, s, external_packets);
    clone_copy(ctx, d, s, packet_record_0);
    clone_copy(ctx, d, s, texture_object);
    clone_copy(ctx, d, s, packet_record_1);
    clone_copy(ctx, d, s, anim_keys);
    clone_copy(ctx, d, s, anim_index);
    clone_copy(ctx, d, s, anim_key_count);
    clone_copy(ctx, d, s, anim_key);
    clone_copy(ctx, d, s, root_motion_mode);
    clone_copy(ctx, d, s, root_pin);
    ta_set_vec(ctx, d + loader_vector, 0.0f, 0.0f, 0.0f, 1.0f);
    if (anim_sets.get(ctx, s) != 0) {
        // Read from the clone, which works only because anim_key_count was copied above.
        u32 count = anim_key_count.get(ctx, d);
        u32 block = ta_alloc(ctx, func_00100530, count * AnimationSet::size_of + 16, self, "character model clone");
        u32 sets = call(ctx, func_00102580, self, block, k_animation_set_ctor, k_animation_set_dtor, AnimationSet::size_of, count);
        // The address kept is the one func_00102580 returns, not that of the allocation, which is
        // 16 bytes larger than the elements need.
        anim_sets.set(ctx, d, sets);
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            call(ctx, func_001558E0, self, sets + AnimationSet::size_of * i, anim_sets.get(ctx, s) + AnimationSet::size_of * i);
        }
    }
    if (pose_set.get(ctx, s) != 0) {
        u32 set = ta_alloc(ctx, func_00100670, AnimationSet::size_of, self, "character model clone");
        call(ctx, func_001559F0, self, set);
        pose_set.set(ctx, d, set);
        call(ctx, func_001558E0, self, set, pose_set.get(ctx, s));
    }
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        st<u16>(ctx, d + pose_records + 2 * i, ld<u16>(ctx, s + pose_records + 2 * i));
        // The slots hold the current state of the blend, so copying them by value lets the clone
        // go on from the source's pose without later steps of one model moving the other.
        for (u32 q = 0; q < PoseSlot::size_of; q += 16)  // no poll: three vectors
            ta_copy_qword(ctx, d + pose_slots + PoseSlot::size_of * i + q, s + pose_slots + PoseSlot::size_of * i + q);
    }
    clone_copy(ctx, d, s, pose_frame);
    clone_copy(ctx, d, s, pose_code);
    call(ctx, func_00151FA0, self, d, s);
    model_find_records(ctx, d, r, self);
    u32 source_a = member_a.get(ctx, s);
    if (source_a != 0) {
        u32 block = ta_alloc(ctx, func_00100670, AttachedModel::size_of, self, "character model clone");
        model_build_attached(ctx, block, r, self);
        // The clone already holds the new member when its slot at 160 runs with the source member
        // and the clone as arguments.
        member_a.set(ctx, d, block);
        vcall(ctx, block, 276, 160, self, source_a, d);
    }
    u32 source_b = member_b.get(ctx, s);
    if (source_b != 0) {
        u32 block = ta_alloc(ctx, func_00100670, ModelSparkle::size_of, self, "character model clone");
        model_build_render_member(ctx, block, r, self);
        member_b.set(ctx, d, block);
        call(ctx, func_00231670, self, block, source_b, d);
    }
    borrowed_parts.set(ctx, d, 1);
}
}  // namespace

GUEST_FUNCTION_EU(0x0015B530, 0x540, func_0015B530) { model_clone(ctx, k_model_eu, self); }
GUEST_FUNCTION_JP(0x0015C120, 0x540, func_0015B530) { model_clone(ctx, k_model_jp, self); }

}  // namespace guest
