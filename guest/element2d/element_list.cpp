// ElementList: the material records a model draws, the opacity that fades them together, the
// values and textures handed to them, the draw-entry requests of the scene protocol and the
// release of every record.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// Puts this class's vtables on both parts and records how far the root part sits from its place in
// a plain list. In a list built alone the root is at list + 280 and adjust is 0; in a larger
// object adjust is the difference. The root pointer must be set before this runs.
void element_list_level(GuestContext* ctx, u32 list) {
    ElementList::vtable.set(ctx, list, ElementList::vt_list);
    RootObject::vtable.set(ctx, ElementList::root.get(ctx, list), ElementList::vt_list_root);
    u32 root = ElementList::root.get(ctx, list);
    RootObject::adjust.set(ctx, root, (s32)(list + ElementList::root_offset - root));
}

// Record i of the pointer array (the array and count are read again by every caller's pass).
KV_INLINE u32 element_list_record(GuestContext* ctx, u32 list, u32 i) {
    return ld<u32>(ctx, ElementList::elements.get(ctx, list) + 4 * i);
}

// Every record of the list with its material number `material` (0x10000: every record) gets
// word +80 = value, or the texture link.
void element_list_each(GuestContext* ctx, u32 list, u32 material, u32 value, bool texture) {
    if (ElementList::elements.get(ctx, list) == 0) return;
    for (u32 i = 0; i < ElementList::count.get(ctx, list); i = (i + 1) & 0xFFFF) {
        poll(ctx);
        u32 r = element_list_record(ctx, list, i);
        if (r == 0) continue;
        // Record numbers have 16 bits, so 0x10000 cannot collide with one. 0xFFFF does match the
        // records that have no number.
        if (material != 0x10000 && MaterialRecord::id.get(ctx, r) != material) continue;
        if (texture) {
            // The registers are read from the texture, so value must be a TextureImage address
            // here, not 0. Both fields change together, or a record would pair one texture with
            // another's registers.
            MaterialRecord::texture.set(ctx, r, value);
            MaterialRecord::texture_regs.set(ctx, r, TextureImage::texture_regs.get(ctx, value));
        } else {
            MaterialRecord::word80.set(ctx, r, value);
        }
    }
}

// Sets (select 1) or clears (select 0) the PRIM bits on each entry of record i. The record is
// fetched again after each call, so a slot or array that the call changed is picked up. The slot
// must not be empty; element_list_fade's caller has checked that.
void element_list_part_bits(GuestContext* ctx, u32 list, u32 i, u32 select, u32 mask, u32 self) {
    u32 r = element_list_record(ctx, list, i);
    if (MaterialRecord::entries.get(ctx, r) == 0) return;
    for (u32 j = 0; j < MaterialRecord::entry_count.get(ctx, r); ++j) {
        poll(ctx);
        call(ctx, func_00141600, self, MaterialRecord::entries.get(ctx, element_list_record(ctx, list, i)) + ModelPartRef::size * j,
             select, mask);
        r = element_list_record(ctx, list, i);
    }
}

// A plain-material record blended at the constant factor `alpha`, alpha-tested from 120.
void element_list_fade(GuestContext* ctx, u32 list, u32 i, u32 alpha, u32 self) {
    // In the GS PRIM layout 0x80 is antialiasing, which goes off, and 0x40 is alpha blending,
    // which a plain record has off and needs here.
    element_list_part_bits(ctx, list, i, 0, 0x80, self);
    element_list_part_bits(ctx, list, i, 1, 0x40, self);
    u32 r = element_list_record(ctx, list, i);
    // On the GS these selectors give (source - destination) * alpha / 128 + destination, so
    // opacity 0.5 arrives as 64 and mixes the two equally.
    call(ctx, func_002B0FA0, self, r + MaterialRecord::blend, 0u, 1u, 2u, 1u, alpha);
    call(ctx, func_002B1350, self, r + MaterialRecord::test, 1u, 5u, 120u, 1u);
    call(ctx, func_002B1310, self, r + MaterialRecord::test, 0u, 0u);
    call(ctx, func_002B12E0, self, r + MaterialRecord::test, 1u, 2u);
    r = element_list_record(ctx, list, i);
    vcall(ctx, r + MaterialRecord::blend, 8, 12, self);
    r = element_list_record(ctx, list, i);
    vcall(ctx, r + MaterialRecord::test, 8, 12, self);
}
}  // namespace

GUEST_FUNCTION2(0x001538E0, 0xB0, 0x00154430, 0xB0, func_001538E0) {
    u32 list = arg<0>(ctx);
    // A derived constructor passes 0 after building the root part at its own offset, as
    // ModelElement does; otherwise the root is built here at +280. The root pointer has to be
    // valid before element_list_level reads it.
    if (e2d_builds_bases(arg<1>(ctx))) {
        ElementList::root.set(ctx, list, list + ElementList::root_offset);
        call(ctx, func_00141AA0, self, list + ElementList::root_offset);
    }
    ElementList::attached_pointer.set(ctx, list, list + ElementList::attached);
    call(ctx, func_002AB2A0, self, list + ElementList::attached, 16u, 0u);
    call(ctx, func_002A59A0, self, list + ElementList::draw_object);
    ElementList::owner.set(ctx, list, list);
    element_list_level(ctx, list);
    ElementList::copied_from.set(ctx, list, 0);
    ElementList::count.set(ctx, list, 0);
    ElementList::shared_last.set(ctx, list, 0);
    ElementList::opacity.set(ctx, list, 1.0f);
    ElementList::elements.set(ctx, list, 0);
    ret(ctx, list);
}

// The vtables are reset first so that the virtual call lands on this class's version, not on that
// of a derived class whose members are already gone. The members then go in the reverse order of
// their construction; the root part is left to the caller.
void element_list_destroy_part(GuestContext* ctx, u32 list, u32 self) {
    element_list_level(ctx, list);
    vcall(ctx, list, ElementList::vtable.offset, 12, self);
    call(ctx, func_002A5950, self, list + ElementList::draw_object, (u32)-1);
    call(ctx, func_002AB240, self, list + ElementList::attached, 0u);
}

GUEST_FUNCTION2(0x00150190, 0xE0, 0x00150CE0, 0xE0, func_00150190) {
    u32 list = arg<0>(ctx), flags = arg<1>(ctx);
    if (list != 0) {
        element_list_destroy_part(ctx, list, self);
        if (flags != 0) {
            RootObject::vtable.set(ctx, list + ElementList::root_offset, RootObject::vt_root);
            vcall(ctx, list + ElementList::root_offset, 16, 12, self);
        }
        e2d_free_by_flags(ctx, list, flags, self);
    }
    ret(ctx, list);
}

// Below 1.0 the plain-material records blend at a constant factor; 1.0 and more (or NaN) gives
// every record its own material state back.
GUEST_FUNCTION2(0x00152760, 0x2B0, 0x001532B0, 0x2B0, func_00152760) {
    // A second way in: 0x00152760 + 0x29C is 0x001529FC, the address registered below the
    // function. It only restores three saved registers and drops the 128-byte frame.
    if (entry == self + 0x29C) {
        // The epilogue's last steps, with $ra and $s3 to $s6 already restored.
        u32 sp = reg(ctx, SP);
        ctx->gpr[S2] = ld128(ctx, sp + 32);
        ctx->gpr[S1] = ld128(ctx, sp + 16);
        ctx->gpr[S0] = ld128(ctx, sp);
        set_reg(ctx, SP, sp + 128);
        return;
    }
    u32 list = arg<0>(ctx), value = arg<1>(ctx);
    if (ElementList::elements.get(ctx, list) == 0) return;
    f32 v = ld_f(ctx, value);
    // Setting the same value again does no work. NaN equals nothing, so it gets past this test.
    if (v == ElementList::opacity.get(ctx, list)) return;
    ElementList::opacity.set(ctx, list, v);
    // 128 is the full factor on the GS: 0.25 gives 32 and 0.5 gives 64.
    u32 alpha = e2d_to_unsigned(fmul(128.0f, v)) & 0xFF;
    for (u32 i = 0; i < ElementList::count.get(ctx, list); i = (i + 1) & 0xFFFF) {
        poll(ctx);
        u32 r = element_list_record(ctx, list, i);
        if (r == 0) continue;
        v = ld_f(ctx, value);
        if (!(v < 1.0f)) {
            call(ctx, func_00153D70, self, r);
        } else if ((MaterialRecord::flags.get(ctx, r) & 7) == 0) {
            element_list_fade(ctx, list, i, alpha, self);
        }
    }
}
GUEST_ENTRY_EU(0x001529FC, func_00152760);

GUEST_FUNCTION2(0x00152A10, 0x90, 0x00153560, 0x90, func_00152A10) {
    u32 list = arg<0>(ctx), value = arg<1>(ctx);
    if (ElementList::elements.get(ctx, list) == 0) return;
    for (u32 i = 0; i < ElementList::count.get(ctx, list); i = (i + 1) & 0xFFFF) {
        poll(ctx);
        u32 r = element_list_record(ctx, list, i);
        if (r != 0) call(ctx, func_002A2670, self, r, value);
    }
}

GUEST_FUNCTION2(0x00152AA0, 0x50, 0x001535F0, 0x50, func_00152AA0) {
    u32 root = ElementList::root.get(ctx, arg<0>(ctx));
    // Any other answer leaves state and stamp untouched. On 1, the stamp takes the frame counter
    // at the moment of the request.
    if (call(ctx, func_001419B0, self, root) != 1) return;
    RootObject::state.set(ctx, root, 2);
    RootObject::stamp.set(ctx, root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
}

GUEST_FUNCTION2(0x00152AF0, 0x20, 0x00153640, 0x20, func_00152AF0) {
    u32 root = ElementList::root.get(ctx, arg<0>(ctx));
    // While the hidden byte is set, ModelElement's draw update returns at once, so it is cleared
    // along with the new state.
    RootObject::hidden.set(ctx, root, 0);
    RootObject::state.set(ctx, root, 1);
}

GUEST_FUNCTION2(0x00152B10, 0x50, 0x00153660, 0x50, func_00152B10) {
    u32 list = arg<0>(ctx), texture = arg<1>(ctx);
    if (ElementList::shared_last.get(ctx, list) == 0) return;
    // With count 3 this is slot 2. A set shared_last must go with a count of at least 1; the
    // release clears both to keep that true.
    u32 r = element_list_record(ctx, list, (ElementList::count.get(ctx, list) - 1u) & 0xFFFF);
    if (r == 0) return;
    MaterialRecord::texture.set(ctx, r, texture);
    MaterialRecord::texture_regs.set(ctx, r, TextureImage::texture_regs.get(ctx, texture));
}

GUEST_FUNCTION2(0x00152B60, 0x50, 0x001536B0, 0x50, func_00152B60) { element_list_each(ctx, arg<0>(ctx), 0x10000, arg<1>(ctx), false); }
GUEST_FUNCTION2(0x00152BB0, 0x60, 0x00153700, 0x60, func_00152BB0) {
    element_list_each(ctx, arg<0>(ctx), arg<2>(ctx) & 0xFFFF, arg<1>(ctx), false);
}
GUEST_FUNCTION2(0x00152C10, 0x70, 0x00153760, 0x70, func_00152C10) {
    element_list_each(ctx, arg<0>(ctx), arg<2>(ctx) & 0xFFFF, arg<1>(ctx), true);
}

GUEST_FUNCTION2(0x00152C80, 0x10, 0x001537D0, 0x10, func_00152C80) {
    u32 r = arg<0>(ctx), texture = arg<1>(ctx);
    MaterialRecord::texture.set(ctx, r, texture);
    MaterialRecord::texture_regs.set(ctx, r, TextureImage::texture_regs.get(ctx, texture));
}

GUEST_FUNCTION2(0x00152C90, 0x30, 0x001537E0, 0x30, func_00152C90) {
    u32 texture = MaterialRecord::texture.get(ctx, arg<0>(ctx));
    if (texture != 0) vcall(ctx, texture, TextureImage::vtable.offset, TextureImage::slot_upload, self, arg<1>(ctx));
}
GUEST_FUNCTION2(0x00152CC0, 0x30, 0x00153810, 0x30, func_00152CC0) {
    vcall(ctx, arg<0>(ctx) + MaterialRecord::test, 8, 16, self, arg<1>(ctx));
}
GUEST_FUNCTION2(0x00152CF0, 0x30, 0x00153840, 0x30, func_00152CF0) {
    vcall(ctx, arg<0>(ctx) + MaterialRecord::blend, 8, 16, self, arg<1>(ctx));
}

GUEST_FUNCTION2(0x001536F0, 0x160, 0x00154240, 0x160, func_001536F0) {
    u32 list = arg<0>(ctx);
    call(ctx, func_001419B0, self, ElementList::root.get(ctx, list));
    if (ElementList::elements.get(ctx, list) != 0) {
        for (u32 i = 0; i < ElementList::count.get(ctx, list); i = (i + 1) & 0xFFFF) {
            poll(ctx);
            u32 r = element_list_record(ctx, list, i);
            if (r != 0) {
                // The record's destructor leaves its entries alone, so they are released here:
                // each is handed to func_00141670 with its record while both still exist, and then
                // the array is destroyed.
                if (MaterialRecord::entries.get(ctx, r) != 0) {
                    for (u32 j = 0; j < MaterialRecord::entry_count.get(ctx, r); ++j) {
                        poll(ctx);
                        call(ctx, func_00141670, self, MaterialRecord::entries.get(ctx, r) + ModelPartRef::size * j, r);
                    }
                    call(ctx, func_001022C0, self, MaterialRecord::entries.get(ctx, r), ModelPartRef::destructor);
                    MaterialRecord::entries.set(ctx, r, 0);
                }
                MaterialRecord::entry_count.set(ctx, r, 0);
                MaterialRecord::id.set(ctx, r, 0xFFFF);
                MaterialRecord::flags.set(ctx, r, 0);
            }
            r = element_list_record(ctx, list, i);
            if (r != 0) vcall(ctx, r, MaterialRecord::vtable.offset, MaterialRecord::slot_delete, self, 1u);
            st<u32>(ctx, ElementList::elements.get(ctx, list) + 4 * i, 0);
        }
        call(ctx, func_00100430, self, ElementList::elements.get(ctx, list));
        // From here on the other functions find nothing to walk, and a second release skips the
        // loop.
        ElementList::elements.set(ctx, list, 0);
    }
    ElementList::copied_from.set(ctx, list, 0);
    ElementList::count.set(ctx, list, 0);
    ElementList::shared_last.set(ctx, list, 0);
    // Back to the constructor's value. If 0.5 stayed here, a later request for 0.5 would return
    // early and leave newly added records unfaded.
    ElementList::opacity.set(ctx, list, 1.0f);
    call(ctx, func_00141A10, self, ElementList::root.get(ctx, list));
}

GUEST_FUNCTION2(0x001511E0, 0x50, 0x00151D30, 0x50, func_001511E0) {
    u32 s = call(ctx, func_001419B0, self, ElementList::root.get(ctx, arg<0>(ctx)));
    // Only 0 and 3 answer 1; the states 1 and 2 that the two requests above write are not among
    // them.
    ret(ctx, s == 3 || s == 0 ? 1 : 0);
}

}  // namespace guest
