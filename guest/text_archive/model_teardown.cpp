// CharacterModel teardown (everything the set-up, the loading and the clone attached, with a
// clone leaving the shared blocks to its source), the release of selected part buffers, and the
// reset of the set-up fields.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
// A part buffer the model owns: its ownership byte cleared, the buffer released, the field cleared.
void teardown_release(GuestContext* ctx, u32 o, u32 owned, u32 field, u32 self) {
    // A zero ownership byte means this model has nothing to release here: the block is shared or
    // already gone, and the field keeps its value. Clearing the byte before the release makes a
    // repeated call with the same index do nothing.
    if (ld<u8>(ctx, o + CharacterModel::part_owned + owned) == 0) return;
    st<u8>(ctx, o + CharacterModel::part_owned + owned, 0);
    call(ctx, func_00100430, self, ld<u32>(ctx, o + field));
    st<u32>(ctx, o + field, 0);
}
}  // namespace

// Tears down in two groups. The animation sets, pose set and the small members after the
// borrowed_parts block go for a clone as well, while the blocks inside that test are released just
// when the model is the source. A second call stops at the model_id test, because func_0015AF30
// has stored k_no_model by then.
GUEST_FUNCTION_EU(0x0015AB10, 0x230, func_0015AB10) {
    using namespace CharacterModel;
    u32 o = arg<0>(ctx);
    call(ctx, func_001419B0, self, ElementList::root.get(ctx, o));
    if (model_id.get(ctx, o) == k_no_model) return;
    reloc_part_wanted.set(ctx, o, 0);
    render_member_wanted.set(ctx, o, 1);
    anim_ready.set(ctx, o, 0);
    anim_enabled.set(ctx, o, 0);
    pose_loaded.set(ctx, o, 0);
    call(ctx, func_001022C0, self, anim_sets.get(ctx, o), k_animation_set_dtor);
    anim_sets.set(ctx, o, 0);
    ta_delete(ctx, pose_set.get(ctx, o), 44, self);
    pose_set.set(ctx, o, 0);
    call(ctx, func_002BDCA0, self, o + texture_set_a);
    // A clone skips this whole block. Its anim_keys, packet records and texture_object are then
    // zeroed by func_0015AF30 without a release, so the source keeps using them.
    if (borrowed_parts.get(ctx, o) == 0) {
        call(ctx, func_00100430, self, anim_keys.get(ctx, o));
        anim_keys.set(ctx, o, 0);
        // With external_packets set, the two records belong to someone else and just the pointers
        // are dropped. packet_record_1 is not cleared here but by func_0015AF30 at the end.
        if (external_packets.get(ctx, o) == 0) {
            ta_delete(ctx, packet_record_0.get(ctx, o), 28, self);
            ta_delete(ctx, packet_record_1.get(ctx, o), 28, self);
        }
        packet_record_0.set(ctx, o, 0);
        external_packets.set(ctx, o, 0);
        ta_delete(ctx, texture_object.get(ctx, o), 20, self);
        texture_object.set(ctx, o, 0);
        call(ctx, func_00100430, self, reloc_block.get(ctx, o));
        // The zero matters further down: func_0015AE40 passes reloc_block to func_00100430 again
        // if ownership byte 5 is set, and must find 0 there instead of the released address.
        reloc_block.set(ctx, o, 0);
        teardown_release(ctx, o, 3, anim_guard.offset, self);
        teardown_release(ctx, o, 4, pose_data.offset, self);
        // func_0015AE40 returns at once while parts_done is 0, so the flag is forced to 1 to
        // release the packages even if the load had not come that far.
        parts_done.set(ctx, o, 1);
        call(ctx, func_0015AE40, self, o, 1u, 1u, 1u, 1u, 1u, 1u);
        // texture_set_b is a pointer to a separate object, so after the same func_002BDCA0 call
        // that texture_set_a got it is also handed to func_001004B0. texture_set_a lies inside the
        // model and has no block of its own.
        u32 second = texture_set_b.get(ctx, o);
        if (second != 0) {
            call(ctx, func_002BDCA0, self, second);
            call(ctx, func_001004B0, self, second);
        }
        texture_set_b.set(ctx, o, 0);
        display_entry.set(ctx, o, model_entry_of_set_a(ctx, o, 0, self));
    }
    ta_delete(ctx, member_a.get(ctx, o), 276, self);
    member_a.set(ctx, o, 0);
    ta_delete(ctx, member_b.get(ctx, o), 16, self);
    member_b.set(ctx, o, 0);
    ta_delete(ctx, key_track.get(ctx, o), 16, self);
    key_track.set(ctx, o, 0);
    call(ctx, func_00100430, self, key_track_buffer.get(ctx, o));
    key_track_buffer.set(ctx, o, 0);
    // This has to follow the releases, since it overwrites the pointers they read and the
    // borrowed_parts flag that chose between them.
    call(ctx, func_0015AF30, self, o);
    call(ctx, func_00151DD0, self, o);
}

// Release of part buffers by flag (a1 model, a2 texture, t0 relocatable block, t2 texture set
// package; a3 and t1 are not read), only after the handover.
GUEST_FUNCTION_EU(0x0015AE40, 0xF0, func_0015AE40) {
    using namespace CharacterModel;
    u32 o = arg<0>(ctx);
    const u32 model = arg<1>(ctx), textures = arg<2>(ctx), reloc = arg<4>(ctx), set_a = arg<6>(ctx);
    if (model_id.get(ctx, o) == k_no_model || parts_done.get(ctx, o) == 0) return;
    // The ownership byte indexes do not follow the argument order: 0 model, 1 texture, 5
    // relocatable block, 2 texture set package. With a2 alone non-zero, byte 1 and texture_package
    // are cleared and the other three stay.
    if (model != 0) teardown_release(ctx, o, 0, model_package.offset, self);
    if (textures != 0) teardown_release(ctx, o, 1, texture_package.offset, self);
    if (reloc != 0) teardown_release(ctx, o, 5, reloc_block.offset, self);
    if (set_a != 0) teardown_release(ctx, o, 2, texture_set_a_package.offset, self);
}

// Stores start values without releasing anything, so owned blocks must be gone before the call, as
// func_0015AB10 arranges.
GUEST_FUNCTION_EU(0x0015AF30, 0x110, func_0015AF30) {
    using namespace CharacterModel;
    u32 o = arg<0>(ctx);
    parts_done.set(ctx, o, 0);
    borrowed_parts.set(ctx, o, 0);
    model_id.set(ctx, o, k_no_model);
    model_variant.set(ctx, o, 0);
    variant_value.set(ctx, o, 0);
    reloc_part_wanted.set(ctx, o, 0);
    render_member_wanted.set(ctx, o, 1);
    for (u32 off = 936; off <= 948; off += 4) st<u32>(ctx, o + off, 0);  // no poll: four words
    call(ctx, func_002BDD00, self, o + texture_set_a);
    for (u32 off = 1000; off <= 1016; off += 4) st<u32>(ctx, o + off, 0);  // no poll: five words
    // These are the bytes for indexes 0 to 5 that teardown_release tests; at zero, a later release
    // request leaves the buffers alone.
    for (u32 i = 0; i < 6; ++i) st<u8>(ctx, o + part_owned + i, 0);       // no poll: six bytes
    anim_ready.set(ctx, o, 0);
    anim_enabled.set(ctx, o, 0);
    pose_loaded.set(ctx, o, 0);
    external_packets.set(ctx, o, 0);
    packet_record_0.set(ctx, o, 0);
    texture_object.set(ctx, o, 0);
    packet_record_1.set(ctx, o, 0);
    anim_key_count.set(ctx, o, 0);
    anim_sets.set(ctx, o, 0);
    pose_set.set(ctx, o, 0);
    anim_keys.set(ctx, o, 0);
    anim_index.set(ctx, o, k_no_record);
    anim_key.set(ctx, o, k_no_record);
    root_motion_mode.set(ctx, o, 0);
    root_pin.set(ctx, o, 0);
    attached_count.set(ctx, o, 0);
    entry_flag_value.set(ctx, o, 0);
    member_a.set(ctx, o, 0);
    member_b.set(ctx, o, 0);
    look_reset.set(ctx, o, 0);
    look_enabled.set(ctx, o, 0);
    anim_started.set(ctx, o, 0);
    ta_set_vec(ctx, o + look_angles, 0.0f, 0.0f, 0.0f, 1.0f);
    attach_matrix.set(ctx, o, 0);
    key_track_buffer.set(ctx, o, 0);
    key_track.set(ctx, o, 0);
}

}  // namespace guest
