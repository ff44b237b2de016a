// CharacterModel: construction over the model element base with its two virtual bases (the
// placement matrix and the RootObject), destruction, its eight ModelPartLoader tasks, the
// readiness test and the one-time fix-up of the relocatable data block.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Builds and destroys a character model, tells whether its loads are finished, and turns the
// offsets of its data block into addresses. Construction works from the bases outward and
// destruction goes back level by level, reinstalling the tables of each level before the virtual
// call that belongs to it. The eight loaders are embedded in the object, and the readiness test
// walks the same array. Relocation changes the block in place, with a flag word in the block
// itself to stop a second pass.
GUEST_DECLARE_EU(func_0015B4D0);  // ModelPartLoader constructor
GUEST_DECLARE_EU(func_001578C0);  // ModelPartLoader destructor
GUEST_DECLARE_EU(func_00159600);  // inner block relocation

namespace {
// Guest addresses of func_0015B4D0 and func_001578C0 below, handed as numbers to the array
// routines; they must stay equal to the addresses in those definitions.
constexpr u32 model_loader_ctor = 0x0015B4D0, model_loader_dtor = 0x001578C0;
constexpr u32 reloc_format_version = 0x20060426;

void model_vtables(GuestContext* ctx, u32 o) {
    model_element_level_install(ctx, o, CharacterModel::vt_level, CharacterModel::own_root);
}
}  // namespace

GUEST_FUNCTION_EU(0x0015B040, 0x430, func_0015B040) {
    u32 o = arg<0>(ctx);
    // A non-zero flag means that this call also builds the two virtual bases; with 0 their
    // pointers are left alone. The low 16 bits alone decide, so 0x10000 counts as 0.
    if ((s16)arg<1>(ctx) != 0) {
        CharacterModel::placement.set(ctx, o, o + CharacterModel::own_placement);
        ElementList::root.set(ctx, o, o + CharacterModel::own_root);
        call(ctx, func_002AC130, self, o + CharacterModel::own_placement);
        call(ctx, func_00141AA0, self, o + CharacterModel::own_root);
    }
    // The 0 is the same kind of flag for the base constructor: the virtual bases are already dealt
    // with above.
    call(ctx, func_00152580, self, o, 0u);
    // This level's tables go in after the base constructor, so that they are the ones in force
    // when construction ends.
    model_vtables(ctx, o);
    CharacterModel::copy_placement.set(ctx, o, 1);
    CharacterModel::texture_set_a_package.set(ctx, o, 0);
    TextureSetRecord::not_owned.set(ctx, o + CharacterModel::texture_set_a, 0);
    for (u32 off = 964; off <= 996; off += 4) st<u32>(ctx, o + off, 0);  // no poll: nine words
    call(ctx, func_001023D0, self, o + CharacterModel::part_loaders, model_loader_ctor, model_loader_dtor, ModelPartLoader::size_of, 8u);
    for (u32 off = CharacterModel::pose_slots; off < CharacterModel::pose_records; off += 16)  // no poll: eighteen vectors
        ta_set_vec(ctx, o + off, 0.0f, 0.0f, 0.0f, 1.0f);
    ta_set_vec(ctx, o + CharacterModel::loader_vector, 0.0f, 0.0f, 0.0f, 1.0f);
    ta_set_vec(ctx, o + CharacterModel::look_target, 0.0f, 0.0f, 0.0f, 1.0f);
    ta_set_vec(ctx, o + CharacterModel::look_angles, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_0015AF30, self, o);
    ret(ctx, o);
}

// The destructor undoes the base parts only; the teardown has released the set-up before.
GUEST_FUNCTION_EU(0x00157740, 0x180, func_00157740) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    // Puts this level's tables back, so the virtual call that follows is looked up at the
    // CharacterModel level even when a derived object is being destroyed.
    model_vtables(ctx, o);
    vcall(ctx, o, 276, 12, self);
    call(ctx, func_00102360, self, o + CharacterModel::part_loaders, model_loader_dtor, ModelPartLoader::size_of, 8u);
    call(ctx, func_002BDCA0, self, o + CharacterModel::texture_set_a);
    // Drops the object to the base level; the same call through slot 12 is now looked up in the
    // base's tables. The loaders and texture set must be gone by then.
    model_element_level(ctx, o);
    vcall(ctx, o, 276, 12, self);
    call(ctx, func_00152660, self, o + ModelElement::player, 0u);
    call(ctx, func_002A2540, self, o + ModelElement::stream, 0u);
    call(ctx, func_00150190, self, o, 0u);
    // With flags 0 the RootObject stays alive for whoever owns the complete object. Otherwise it
    // is destroyed before the memory that contains it is released.
    if (flags != 0) {
        RootObject::vtable.set(ctx, o + CharacterModel::own_root, RootObject::vt_root);
        vcall(ctx, o + CharacterModel::own_root, 16, 12, self);
    }
    ta_free_by_flags(ctx, o, flags, self);
    ret(ctx, o);
}

// ---- ModelPartLoader ---------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x0015B4D0, 0x60, func_0015B4D0) {
    u32 l = arg<0>(ctx);
    model_part_loader_build(ctx, l, self);
    ret(ctx, l);
}

GUEST_FUNCTION_EU(0x001578C0, 0x90, func_001578C0) {
    u32 l = arg<0>(ctx), flags = arg<1>(ctx);
    // A null loader is accepted and returned as it came.
    if (l != 0) {
        model_part_loader_level_destroy(ctx, l, self);
        ta_free_by_flags(ctx, l, flags, self);
    }
    ret(ctx, l);
}

// Ready: no loader busy and the RootObject's draw entry in state 0 or 3.
GUEST_FUNCTION_EU(0x00157680, 0xC0, func_00157680) {
    u32 o = arg<0>(ctx);
    for (u32 k = 0; k < 8; ++k) {
        poll(ctx);
        u32 file = model_loader(o, k) + ModelPartLoader::file;
        // An open file counts as busy without being polled, and of the poll's result the low byte
        // counts. The first busy loader ends the scan, so later ones are not polled in this call.
        if (ArchiveFile::open.get(ctx, file) != 0 || (vcall(ctx, file, 16, ArchiveFile::slot_poll, self) & 0xFF) != 0) {
            ret(ctx, 0);
            return;
        }
    }
    u32 state = call(ctx, func_001419B0, self, ElementList::root.get(ctx, o));
    ret(ctx, state == 3 || state == 0 ? 1 : 0);
}

// ---- The relocatable data block ------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00159580, 0x80, func_00159580) {
    u32 b = CharacterModel::reloc_block.get(ctx, arg<0>(ctx));
    // The word at +12 marks a block already done. Without it a second call would add the base
    // again: with b = 0x100000, an offset of 0x40 becomes 0x100040, then 0x200040.
    if (ld<u32>(ctx, b + 12) != 0) return;
    if (ld<u32>(ctx, b + 8) != 0) st<u32>(ctx, b + 8, b + ld<u32>(ctx, b + 8));
    call(ctx, func_00159600, self, ld<u32>(ctx, b + 8), b);
    st<u32>(ctx, b + 12, 1);
}

GUEST_FUNCTION_EU(0x00159600, 0xD0, func_00159600) {
    u32 block = arg<0>(ctx), base = arg<1>(ctx);
    // Offsets count from the outer block, not from the inner one that holds them. Zero stays zero
    // and so keeps its meaning of no data.
    auto relocate = [&](u32 a) {
        if (ld<u32>(ctx, a) != 0) st<u32>(ctx, a, ld<u32>(ctx, a) + base);
    };
    // The table's own offset has to be relocated first, because the loop reads its entries through
    // the resulting address.
    relocate(block + 8);
    u32 table = ld<u32>(ctx, block + 8);
    for (u32 k = 0; k < ld<u16>(ctx, block + 6); ++k) {
        poll(ctx);
        relocate(table + 4 * k);
    }
    for (u32 off = 12; off <= 24; off += 4) relocate(block + off);  // no poll: four offsets
    call(ctx, func_002FAF60, self, block);
}

// Answers 1 when the first word of the data equals the expected version, else 0; the data is not
// changed.
GUEST_FUNCTION_EU(0x001596D0, 0x20, func_001596D0) { ret(ctx, ld<u32>(ctx, arg<0>(ctx)) == reloc_format_version ? 1 : 0); }
GUEST_FUNCTION_EU(0x001596F0, 0x10, func_001596F0) {}
GUEST_FUNCTION_EU(0x00159700, 0x10, func_00159700) {}

}  // namespace guest
