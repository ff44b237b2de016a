// CharacterModel set-up from its loaded parts: the model package (unpacked and fixed up), its
// records and elements, the attached members, the texture packet records and element set, the
// named records, and the animations from the animation package. The Japanese release's set-up
// is the same routine over that release's data and member classes.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
constexpr u32 setup_compressed_mark = 0x53504D43;  // the letters C, M, P, S

// index_word is the address of a guest word, not the index itself. If that word holds 3, the
// result is the set's records address plus 3 * TextureImage::size. The index is not checked
// against the size of the set.
u32 setup_image(GuestContext* ctx, u32 set, u32 index_word) {
    return PackageElementSet::records.get(ctx, set) + TextureImage::size * ld<u32>(ctx, index_word);
}
u32 setup_new_record(GuestContext* ctx, u32 self) {
    u32 record = ta_alloc(ctx, func_00100670, RenderPacketRecord::size_of, self, "character model set-up");
    call(ctx, func_0014FE60, self, record);
    return record;
}

// Set-up runs once per model: anim_ready stops a second pass and is set only near the end.
// model_package must already hold a loaded buffer, because its first word is read without a null
// test.
void model_setup(GuestContext* ctx, const ModelRelease& r, u32 self) {
    u32 o = arg<0>(ctx);
    if (CharacterModel::anim_ready.get(ctx, o) != 0) return;
    u32 p = CharacterModel::model_package.get(ctx, o), unpacked = 0;
    // A package without the mark is used where it lies and unpacked stays 0. With the mark, the
    // word at +8 gives the size to allocate and only the local p moves to the new block;
    // model_package keeps the packed address.
    if (ld<u32>(ctx, p) == setup_compressed_mark) {
        unpacked = ta_alloc(ctx, func_00100320, ld<u32>(ctx, p + 8), self, "character model set-up");
        call(ctx, func_001735D0, self, p, unpacked);
        p = unpacked;
    }
    // The test is signed, so zero and values with the top bit set both lead to the call, and a
    // positive word skips it. It has to follow the unpacking, since it works on whichever copy p
    // now names.
    if (ld<s32>(ctx, p + 12) <= 0) call(ctx, func_0013FED0, self, p);
    u16 flag_value = CharacterModel::entry_flag_value.get(ctx, o);
    if (flag_value != 0) call(ctx, func_0013FE60, self, p, (u32)flag_value);
    call(ctx, func_00151E50, self, o, p, 0u);

    u32 member_a = ta_alloc(ctx, func_00100670, AttachedModel::size_of, self, "character model set-up");
    model_build_attached(ctx, member_a, r, self);
    CharacterModel::member_a.set(ctx, o, member_a);
    u16 id = CharacterModel::model_id.get(ctx, o);
    // The store must come after model_build_attached, which clears this halfword, and before the
    // member's own set-up call. In the European layout +928 is the start of the RootObject part,
    // hence the release test. That test compares addresses, so callers must pass k_model_jp itself
    // and not a copy.
    if (&r == &k_model_jp && (id == 62 || id == 63)) st<u16>(ctx, member_a + 928, 1);
    // A zero result means the member is not kept: it is deleted and the field cleared, so the
    // model holds no stale address.
    if (vcall(ctx, member_a, 276, 152, self, p, o) == 0) {
        ta_delete(ctx, member_a, 276, self);
        CharacterModel::member_a.set(ctx, o, 0);
    }

    // The table is read only for ids 0 to 63; id 64 and above give 0, which means no render
    // member.
    u8 member_byte = id < 64 ? ld<u8>(ctx, r.member_table + id) : 0;
    if (CharacterModel::render_member_wanted.get(ctx, o) != 0 && id < 64 && member_byte != 0) {
        u32 member_b = ta_alloc(ctx, func_00100670, ModelSparkle::size_of, self, "character model set-up");
        model_build_render_member(ctx, member_b, r, self);
        CharacterModel::member_b.set(ctx, o, member_b);
        // The set-up slot differs by release, 120 or 128, so it comes from r. Only the low byte of
        // the result counts here, unlike the whole word tested for member_a.
        u32 ok = vcall(ctx, member_b, 16, r.member_setup_slot, self, p, o, (u32)member_byte, id == 23 ? 1u : 0u);
        if ((ok & 0xFF) == 0) {
            ta_delete(ctx, member_b, 16, self);
            CharacterModel::member_b.set(ctx, o, 0);
        } else {
            vcall(ctx, member_b, 16, 28, self, 0u);
        }
    } else {
        CharacterModel::member_b.set(ctx, o, 0);
    }

    u32 textures = CharacterModel::texture_package.get(ctx, o);
    if (textures != 0) {
        Frame f(ctx, 0x30);
        u32 view = f.at(0);
        package_view_build(ctx, view, r.package_vtable, self);
        call(ctx, func_001569F0, self, view, textures);
        u32 file0 = package_entry(ctx, view, 0);
        // The second file is taken only when the count is exactly 2. With any other count file1 is
        // 0, and each step that needs a second file is skipped.
        u32 file1 = ResourcePackage::count.get(ctx, view) == 2 ? package_entry(ctx, view, 1) : 0;
        CharacterModel::texture_file_0.set(ctx, o, file0);
        CharacterModel::texture_file_1.set(ctx, o, file1);
        // With external_packets set, packet_record_0 is used as found, so it must be filled before
        // this routine runs.
        if (CharacterModel::external_packets.get(ctx, o) == 0) {
            u32 record = setup_new_record(ctx, self);
            CharacterModel::packet_record_0.set(ctx, o, record);
            s32 variant = CharacterModel::model_variant.get(ctx, o);
            // Variants 2 to 4 pass 256, 256 and 1, variants 0 and 1 pass 512, 512 and 0. Any other
            // variant keeps a record that is constructed but not given these values.
            if (variant >= 2 && variant <= 4) {
                call(ctx, func_0014FCE0, self, record, 256u, 256u, 1u, 1u);
            } else if (variant == 0 || variant == 1) {
                call(ctx, func_0014FCE0, self, record, 512u, 512u, 0u, 1u);
            }
        }
        if (file1 != 0) {
            if (CharacterModel::external_packets.get(ctx, o) == 0) {
                u32 record = setup_new_record(ctx, self);
                CharacterModel::packet_record_1.set(ctx, o, record);
                call(ctx, func_0014FCE0, self, record, 128u, 128u, r.second_record_psm_flag, 1u);
            } else {
                // Both fields then name one record, so code that deletes the records must allow
                // for the sharing.
                CharacterModel::packet_record_1.set(ctx, o, CharacterModel::packet_record_0.get(ctx, o));
            }
        }
        u32 set = ta_alloc(ctx, func_00100670, PackageElementSet::size, self, "character model set-up");
        call(ctx, func_001F2640, self, set);
        CharacterModel::texture_object.set(ctx, o, set);
        call(ctx, func_001F2520, self, set, textures, r.copy_size_word);
        u32 record0 = CharacterModel::packet_record_0.get(ctx, o), record1 = CharacterModel::packet_record_1.get(ctx, o);
        call(ctx, func_0014F2D0, self, setup_image(ctx, set, r.image_words), file0, record0, file0, 0u);
        if (file1 != 0) call(ctx, func_0014F2D0, self, setup_image(ctx, set, r.image_words + 4), file1, record1, file1, 0u);
        call(ctx, func_001F1E20, self, set);
        call(ctx, func_00152C10, self, o, setup_image(ctx, set, r.image_words + 8), 0u);
        if (file1 != 0) vcall(ctx, o, 276, 36, self, setup_image(ctx, set, r.image_words + 12));
        package_view_destroy(ctx, view, r.package_vtable, self);
    }

    model_find_records(ctx, o, r, self);
    // This ownership byte is the one the loading code sets for texture_set_a_package. The step
    // uses packet_record_0 and texture_file_0, so it must stay after the texture block.
    if (ld<u8>(ctx, o + CharacterModel::part_owned + 2) != 0) {
        call(ctx, func_002BDC20, self, o + CharacterModel::texture_set_a, CharacterModel::packet_record_0.get(ctx, o),
             CharacterModel::texture_file_0.get(ctx, o));
        CharacterModel::display_entry.set(ctx, o, model_entry_of_set_a(ctx, o, 0, self));
    }
    CharacterModel::anim_ready.set(ctx, o, 1);
    // The call is made for plain packages too, with 0 as its argument.
    call(ctx, func_00100430, self, unpacked);
}
}  // namespace

void model_find_records(GuestContext* ctx, u32 model, const ModelRelease& r, u32 self) {
    // key_word is the address of the key, and the lookup result is cut to 16 bits to fit the
    // model's halfword fields.
    auto find = [&](u32 key_word) { return (u16)call(ctx, func_00151580, self, model, ld<u32>(ctx, key_word)); };
    ModelElement::root_bone.set(ctx, model, find(r.root_key));
    CharacterModel::head_record.set(ctx, model, find(r.head_key));
    u16 indices[10];
    for (u32 j = 0; j < 10; ++j) indices[j] = ld<u16>(ctx, r.key_indices + 2 * j);  // no poll: ten halfwords
    for (u32 j = 0; j < 10; ++j) {
        poll(ctx);
        // These ten go through an index: if indices[j] is 7, the key is read at record_keys + 28.
        // The 23 slots below take their keys straight from the table in order.
        st<u16>(ctx, model + CharacterModel::mapped_records + 2 * j, find(r.record_keys + 4 * indices[j]));
    }
    for (u32 j = 0; j < 23; ++j) {
        poll(ctx);
        st<u16>(ctx, model + CharacterModel::record_slots + 2 * j, find(r.record_keys + 4 * j));
    }
}

GUEST_FUNCTION_EU(0x001598A0, 0x6F0, func_001598A0) { model_setup(ctx, k_model_eu, self); }
GUEST_FUNCTION_JP(0x0015A460, 0x720, func_001598A0) { model_setup(ctx, k_model_jp, self); }

// The animations: one AnimationSet per entry of the animation package, keyed by the entry types.
GUEST_FUNCTION_EU(0x00159710, 0x190, func_00159710) {
    u32 o = arg<0>(ctx);
    if (CharacterModel::anim_enabled.get(ctx, o) != 0) return;
    u32 data = CharacterModel::anim_guard.get(ctx, o);
    if (data != 0) {
        Frame f(ctx, 0x30);
        u32 view = f.at(0);
        package_view_build(ctx, view, ResourcePackage::vt_package, self);
        call(ctx, func_001569F0, self, view, data);
        u16 count = ResourcePackage::count.get(ctx, view);
        CharacterModel::anim_key_count.set(ctx, o, count);
        // The block is 16 bytes larger than the sets need; three sets take 3 * size_of + 16. The
        // model stores the address func_00102580 returns, not block, so the two must not be
        // treated as interchangeable.
        u32 block = ta_alloc(ctx, func_00100530, (u32)count * AnimationSet::size_of + 16, self, "func_00159710");
        u32 sets = call(ctx, func_00102580, self, block, k_animation_set_ctor, k_animation_set_dtor, AnimationSet::size_of, (u32)count);
        CharacterModel::anim_sets.set(ctx, o, sets);
        // An empty package still asks the allocator directly for 0 bytes, and whatever comes back
        // is stored as anim_keys.
        u32 keys = count != 0 ? ta_alloc(ctx, func_00100530, (u32)count * 2, self, "func_00159710") : call(ctx, func_00100530, self, 0u);
        CharacterModel::anim_keys.set(ctx, o, keys);
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            // Key i belongs to set i. The keys are copied into the model's own array because the
            // view is destroyed below.
            st<u16>(ctx, keys + 2 * i, ld<u16>(ctx, ResourcePackage::types.get(ctx, view) + 2 * i));
            u32 e = package_entry(ctx, view, i);
            // The same signed test as for the model package, but on the word at +16, and made
            // before the entry is handed to its set.
            if (ld<s32>(ctx, e + 16) <= 0) call(ctx, func_001400B0, self, e);
            call(ctx, func_00155540, self, sets + AnimationSet::size_of * i, e);
        }
        package_view_destroy(ctx, view, ResourcePackage::vt_package, self);
    }
    // Set even when there was no animation package, so a package that arrives later is not picked
    // up by another call.
    CharacterModel::anim_enabled.set(ctx, o, 1);
}

}  // namespace guest
