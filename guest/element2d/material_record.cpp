// MaterialRecord: the drawable record of one model material: construction, its ModelPartRef
// entries, the copy for a second instance of a model, and the blend, test and part states its
// material flags choose.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// The PRIM attribute bits `mask` set (1) or cleared (0) on every entry, in index order.
void material_record_part_bits(GuestContext* ctx, u32 r, u32 select, u32 mask, u32 self) {
    // The array can be 0 while entry_count is not, since the count is stored before the allocation
    // and stays when that fails.
    if (MaterialRecord::entries.get(ctx, r) == 0) return;
    for (u32 j = 0; j < MaterialRecord::entry_count.get(ctx, r); ++j) {
        poll(ctx);
        call(ctx, func_00141600, self, MaterialRecord::entries.get(ctx, r) + ModelPartRef::size * j, select, mask);
    }
}

// A new entry array of `count` ModelPartRefs into +56 (0 when the heap had no block).
void material_record_new_entries(GuestContext* ctx, u32 r, u32 count, u32 self) {
    // Three entries ask for 3 * 28 + 16 = 100 bytes. The address kept is the one the array
    // construction returns, not the block, and the ElementList's release passes that same address
    // to the array delete.
    u32 block = call(ctx, func_00100530, self, count * ModelPartRef::size + 16);
    u32 entries = 0;
    if (block != 0) {
        entries = call(ctx, func_00102580, self, block, ModelPartRef::constructor, ModelPartRef::destructor, ModelPartRef::size, count);
    }
    MaterialRecord::entries.set(ctx, r, entries);
}

void material_record_alpha_test(GuestContext* ctx, u32 r, u32 enable, u32 method, u32 reference, u32 fail, u32 self) {
    call(ctx, func_002B1350, self, r + MaterialRecord::test, enable, method, reference, fail);
}
}  // namespace

// The base is constructed first and this class's vtable put in after it. The result has no
// entries, texture or number; func_001543C0 or func_00154210 then gives it entries and points
// colour_pointer at its own colour.
void material_record_construct(GuestContext* ctx, u32 r, u32 self) {
    call(ctx, func_002A2950, self, r, 0u);
    MaterialRecord::vtable.set(ctx, r, MaterialRecord::vt_material);
    MaterialRecord::flags.set(ctx, r, 0);
    MaterialRecord::id.set(ctx, r, 0xFFFF);
    MaterialRecord::entry_count.set(ctx, r, 0);
    MaterialRecord::entries.set(ctx, r, 0);
    call(ctx, func_002B2810, self, r + MaterialRecord::colour);
    MaterialRecord::texture.set(ctx, r, 0);
    call(ctx, func_002B1080, self, r + MaterialRecord::blend);
    call(ctx, func_002B1430, self, r + MaterialRecord::test);
}

GUEST_FUNCTION2(0x00154480, 0x70, 0x00154FD0, 0x70, func_00154480) {
    u32 r = arg<0>(ctx);
    material_record_construct(ctx, r, self);
    ret(ctx, r);
}

// The entry array survives: the ElementList releases it.
GUEST_FUNCTION2(0x00153850, 0x90, 0x001543A0, 0x90, func_00153850) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        MaterialRecord::vtable.set(ctx, r, MaterialRecord::vt_material);
        // The members go in the reverse of their construction order, and the base goes last.
        call(ctx, func_002B13D0, self, r + MaterialRecord::test, (u32)-1);
        call(ctx, func_002B1020, self, r + MaterialRecord::blend, (u32)-1);
        call(ctx, func_002B27C0, self, r + MaterialRecord::colour, (u32)-1);
        call(ctx, func_002A28D0, self, r, 0u);
        e2d_free_by_flags(ctx, r, flags, self);
    }
    ret(ctx, r);
}

// The pointer at +56 is overwritten, not released, so the record must not own an array yet.
void material_record_set_entries(GuestContext* ctx, u32 r, u32 count, u32 self) {
    MaterialRecord::entry_count.set(ctx, r, (u16)count);
    material_record_new_entries(ctx, r, count, self);
    MaterialRecord::id.set(ctx, r, 0xFFFF);
    MaterialRecord::flags.set(ctx, r, 0);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, r + MaterialRecord::colour + 4 * i, 1.0f);  // no poll: four floats
    MaterialRecord::word80.set(ctx, r, 0);
    MaterialRecord::colour_pointer.set(ctx, r, r + MaterialRecord::colour);
}

GUEST_FUNCTION2(0x001543C0, 0xC0, 0x00154F10, 0xC0, func_001543C0) { material_record_set_entries(ctx, arg<0>(ctx), arg<1>(ctx) & 0xFFFF, self); }

// Puts one model part into the first entry whose part word is 0. With entries 0 and 1 in use it
// takes the one 56 bytes into the array. When all are taken, or there is no array, it stores
// nothing and does not tell the caller, so the array must be sized for its parts beforehand.
GUEST_FUNCTION2(0x00153C90, 0xE0, 0x001547E0, 0xE0, func_00153C90) {
    u32 r = arg<0>(ctx), data = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), t0 = arg<4>(ctx), t1 = arg<5>(ctx);
    u32 entries = MaterialRecord::entries.get(ctx, r);
    for (u32 j = 0; entries != 0 && j < MaterialRecord::entry_count.get(ctx, r); ++j) {
        poll(ctx);
        u32 e = entries + ModelPartRef::size * j;
        if (ModelPartRef::part.get(ctx, e) != 0) continue;
        call(ctx, func_001417B0, self, e, data, a3);
        call(ctx, func_001416F0, self, e, data, a2, t0, t1);
        call(ctx, func_001416B0, self, e, r);
        return;
    }
}

GUEST_FUNCTION2(0x00153C00, 0x90, 0x00154750, 0x90, func_00153C00) { material_record_part_bits(ctx, arg<0>(ctx), 1, arg<1>(ctx), self); }
GUEST_FUNCTION2(0x00153B70, 0x90, 0x001546C0, 0x90, func_00153B70) { material_record_part_bits(ctx, arg<0>(ctx), 0, arg<1>(ctx), self); }

// Copies source into r with an entry array of its own, because the release destroys each record's
// array separately. The texture is shared by address. r must not own an array yet.
GUEST_FUNCTION2(0x00154210, 0x1B0, 0x00154D60, 0x1B0, func_00154210) {
    u32 r = arg<0>(ctx), source = arg<1>(ctx), part_argument = arg<2>(ctx);
    u32 count = MaterialRecord::entry_count.get(ctx, source);
    MaterialRecord::entry_count.set(ctx, r, (u16)count);
    material_record_new_entries(ctx, r, count, self);
    MaterialRecord::id.set(ctx, r, MaterialRecord::id.get(ctx, source));
    MaterialRecord::flags.set(ctx, r, MaterialRecord::flags.get(ctx, source));
    st128(ctx, r + 16, ld128(ctx, source + 16));
    st128(ctx, r + MaterialRecord::colour, ld128(ctx, source + MaterialRecord::colour));
    MaterialRecord::word80.set(ctx, r, MaterialRecord::word80.get(ctx, source));
    // This value stays when source has no texture; otherwise it is replaced below by the registers
    // read from the texture itself.
    MaterialRecord::texture_regs.set(ctx, r, MaterialRecord::texture_regs.get(ctx, source));
    MaterialRecord::word100.set(ctx, r, MaterialRecord::word100.get(ctx, source));
    MaterialRecord::value104.set(ctx, r, MaterialRecord::value104.get(ctx, source));
    MaterialRecord::value108.set(ctx, r, MaterialRecord::value108.get(ctx, source));
    u32 texture = MaterialRecord::texture.get(ctx, source);
    MaterialRecord::texture.set(ctx, r, texture);
    if (texture != 0) MaterialRecord::texture_regs.set(ctx, r, TextureImage::texture_regs.get(ctx, texture));
    // It must point into r, since the source's pointer would refer to the source's colour.
    MaterialRecord::colour_pointer.set(ctx, r, r + MaterialRecord::colour);
    // Without an entry array (the heap had none) there is nothing to build the parts into.
    for (u32 i = 0; MaterialRecord::entries.get(ctx, r) != 0 && i < MaterialRecord::entry_count.get(ctx, r); ++i) {
        poll(ctx);
        u32 e = MaterialRecord::entries.get(ctx, r) + ModelPartRef::size * i;
        call(ctx, func_00140560, self, e, MaterialRecord::entries.get(ctx, source) + ModelPartRef::size * i, part_argument);
        call(ctx, func_001416B0, self, e, r);
    }
    call(ctx, func_002B13A0, self, r + MaterialRecord::test, source + MaterialRecord::test);
    vcall(ctx, r + MaterialRecord::test, 8, 12, self);
    call(ctx, func_002B0FF0, self, r + MaterialRecord::blend, source + MaterialRecord::blend);
    vcall(ctx, r + MaterialRecord::blend, 8, 12, self);
}

// Five modes of the flags' bits 0-2 and 5; then 0x100 blends by the destination alpha and 0x80
// turns the alpha test off.
GUEST_FUNCTION2(0x00153D70, 0x4A0, 0x001548C0, 0x4A0, func_00153D70) {
    u32 r = arg<0>(ctx), blend = r + MaterialRecord::blend, test = r + MaterialRecord::test;
    u32 flags = MaterialRecord::flags.get(ctx, r);
    struct Mode {
        u32 a, b, c, d, enable, method, reference, fail;
        bool blending;
    };
    Mode m;
    // Only exact values match: flags 3 has two mode bits set and falls to the default.
    switch (flags & 0x27) {
    // (source - destination) * source alpha + destination. Alpha from 120 passes the test; below
    // that, fail 1 still writes colour but not depth.
    case 4: m = {0, 1, 0, 1, 1, 5, 120, 1, true}; break;
    // Subtracts source * alpha from the destination; the next mode adds it. Method 0 never passes
    // the alpha test and fail 1 then writes the frame buffer only, so both modes leave depth
    // unchanged.
    case 2: m = {2, 0, 0, 1, 1, 0, 127, 1, true}; break;
    case 1: m = {0, 2, 0, 1, 1, 0, 127, 1, true}; break;
    // Zero minus zero leaves just the source colour, with the alpha test off.
    case 0x20: m = {2, 2, 0, 0, 0, 0, 0, 0, true}; break;
    // Blending is off, and method 7 with reference 0 drops pixels whose alpha is 0.
    default: m = {0, 1, 0, 1, 1, 7, 0, 0, false}; break;
    }
    call(ctx, func_002B0FA0, self, blend, m.a, m.b, m.c, m.d, 0u);
    material_record_alpha_test(ctx, r, m.enable, m.method, m.reference, m.fail, self);
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, 2u);
    // This also undoes a fade: element_list_fade sets 0x40 on plain records, and the default mode
    // clears it again.
    material_record_part_bits(ctx, r, m.blending ? 1 : 0, 0x40, self);
    // Both overrides must follow the mode's own calls because they replace its values: flags 0x84
    // keep the equation of mode 4 but end with the alpha test off.
    if ((flags & 0x100) != 0) call(ctx, func_002B0FA0, self, blend, 0u, 1u, 1u, 1u, 0u);
    if ((flags & 0x80) != 0) {
        material_record_alpha_test(ctx, r, 0, 5, 0, 1, self);
        call(ctx, func_002B1310, self, test, 0u, 0u);
        call(ctx, func_002B12E0, self, test, 1u, 2u);
    }
    material_record_part_bits(ctx, r, 0, 0x80, self);
    // Slot 12 runs last on each packet, once the mode and the overrides have settled its fields.
    vcall(ctx, blend, 8, 12, self);
    vcall(ctx, test, 8, 12, self);
}

}  // namespace guest
