// CharacterModel display entries (codes 0 to 8 from the embedded texture set, 9 and above from
// the second set), the second set's creation, and the opacity, colour, attached-element and
// scene wrappers.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Chooses the texture entry a model shows and passes opacity, colour and attached elements on to
// the parts concerned. Each selection ends as an address in display_entry, which the draw-time
// update later uploads. Codes below 9 go through a lookup in the embedded set, while higher ones
// index the second set directly, so they have no effect until func_00158220 has created it. The
// attach and detach wrappers keep attached_count in step with the calls they forward.
u32 model_entry_of_set_a(GuestContext* ctx, u32 model, u16 code, u32 self) {
    Frame f(ctx, 0x10);
    // The lookup takes the code by address, so it is put into a guest stack slot as a halfword
    // first.
    st<u16>(ctx, f.at(0), code);
    return call(ctx, func_002BD9E0, self, model + CharacterModel::texture_set_a, f.at(0));
}

namespace {
// Element i of a record's element set, 0 without one.
u32 display_element(GuestContext* ctx, u32 record, u32 i) {
    u32 set = TextureSetRecord::element_set.get(ctx, record);
    return set != 0 ? PackageElementSet::records.get(ctx, set) + TextureImage::size * i : 0;
}
// The selection for a code; a code past the second set's elements keeps the previous entry.
void display_select(GuestContext* ctx, u32 o, u32 code, u32 self) {
    if (code < 9) {
        CharacterModel::display_entry.set(ctx, o, model_entry_of_set_a(ctx, o, (u16)code, self));
        return;
    }
    u32 second = CharacterModel::texture_set_b.get(ctx, o);
    if (second == 0) return;
    // Codes of the second set start at 9, so code 11 is element 2 and needs a count of at least 3.
    // A record without an element set skips this check, and display_element then gives 0, which
    // clears the entry instead of keeping it.
    if (TextureSetRecord::element_set.get(ctx, second) != 0 && code - 9 >= TextureSetRecord::count.get(ctx, second)) {
        static bool told;
        if (!told) log_line("model", "display code %u is past the %u entries of the second texture set; the entry is kept", code,
                            (u32)TextureSetRecord::count.get(ctx, second));
        told = true;
        return;
    }
    CharacterModel::display_entry.set(ctx, o, display_element(ctx, second, code - 9));
}
}  // namespace

GUEST_FUNCTION_EU(0x00158340, 0x80, func_00158340) { display_select(ctx, arg<0>(ctx), arg<1>(ctx) & 0xFFFF, self); }
// The code sits in bits 8 to 15 of the argument: 0x0A03 gives code 10, which is element 1 of the
// second set. The play routines pass the value they get for an animation key here.
GUEST_FUNCTION_EU(0x001582B0, 0x90, func_001582B0) { display_select(ctx, arg<0>(ctx), (arg<1>(ctx) >> 8) & 0xFF, self); }

GUEST_FUNCTION_EU(0x001583C0, 0x30, func_001583C0) {
    u32 o = arg<0>(ctx);
    // Takes a plain element index, without the code lookup, and stores 0 when the embedded set has
    // no elements.
    CharacterModel::display_entry.set(ctx, o, display_element(ctx, o + CharacterModel::texture_set_a, arg<1>(ctx) & 0xFFFF));
}

GUEST_FUNCTION_EU(0x00158220, 0x90, func_00158220) {
    u32 o = arg<0>(ctx), data = arg<2>(ctx);
    u32 record = ta_alloc(ctx, func_00100670, TextureSetRecord::size_of, self, "func_00158220");
    TextureSetRecord::package.set(ctx, record, 0);
    TextureSetRecord::not_owned.set(ctx, record, 0);
    for (u32 off = 12; off <= 44; off += 4) st<u32>(ctx, record + off, 0);  // no poll: nine words
    CharacterModel::texture_set_b.set(ctx, o, record);
    call(ctx, func_002BDD00, self, record);
    TextureSetRecord::package.set(ctx, record, data);
    // With no data the model still gets its second set record, but nothing is loaded into it.
    if (data != 0)
        call(ctx, func_002BDC20, self, record, CharacterModel::packet_record_0.get(ctx, o), CharacterModel::texture_file_0.get(ctx, o));
}

// The whole model's opacity: the render member's alpha (before and after), the attached model,
// the element list, then the colour through the model's own slots.
GUEST_FUNCTION_EU(0x00158400, 0xA0, func_00158400) {
    // The argument is the guest address of a float, not the float itself; some callees take the
    // address and others the loaded value.
    u32 o = arg<0>(ctx), opacity = arg<1>(ctx);
    auto member_alpha = [&] {
        // Read again on each run, so the second pass uses whatever member the model holds by then.
        u32 member_b = CharacterModel::member_b.get(ctx, o);
        if (member_b != 0) call(ctx, func_002B7BB0, self, member_b, ld_f(ctx, opacity));
    };
    member_alpha();
    u32 member_a = CharacterModel::member_a.get(ctx, o);
    if (member_a != 0) call(ctx, func_0022AED0, self, member_a, opacity);
    call(ctx, func_00152760, self, o, opacity);
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    // The slot writes its result through its first argument and takes the model second, so it is
    // called by pointer instead of through vcall.
    call_ptr(ctx, ld<u32>(ctx, ElementList::vtable.get(ctx, o) + 68), self, colour, o);
    // Only w is replaced, so the colour just fetched keeps its x, y and z when it is handed back.
    Vector4::w.set(ctx, colour, ld_f(ctx, opacity));
    vcall(ctx, o, 276, 64, self, colour);
    member_alpha();
}

GUEST_FUNCTION_EU(0x001583F0, 0x10, func_001583F0) { ret_f(ctx, ElementList::opacity.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x001593A0, 0x50, func_001593A0) {
    u32 o = arg<0>(ctx), colour = arg<1>(ctx);
    // The vector's w, at +12, serves as the opacity, and the whole vector is then stored as the
    // model's colour.
    call(ctx, func_00152760, self, o, colour + 12);
    ta_copy_qword(ctx, o + ModelElement::model_vector, colour);
}

// Attach: up to four elements, and elements of kind 2 beyond that.
GUEST_FUNCTION_EU(0x00159340, 0x60, func_00159340) {
    u32 o = arg<0>(ctx), element = arg<1>(ctx);
    // Kind 2 elements are counted too: with four attached, one of kind 2 raises the count to 5,
    // and other kinds stay refused until it falls below 4.
    if (ld<u32>(ctx, element + 16) == 2 || CharacterModel::attached_count.get(ctx, o) < 4) {
        call(ctx, func_001CA9B0, self, o, element);
        CharacterModel::attached_count.set(ctx, o, (u16)(CharacterModel::attached_count.get(ctx, o) + 1));
    }
}

GUEST_FUNCTION_EU(0x00159300, 0x40, func_00159300) {
    u32 o = arg<0>(ctx), element = arg<1>(ctx);
    // Leaving at zero also keeps the halfword count from wrapping to 65535.
    if (CharacterModel::attached_count.get(ctx, o) == 0) return;
    call(ctx, func_001CA990, self, o, element);
    CharacterModel::attached_count.set(ctx, o, (u16)(CharacterModel::attached_count.get(ctx, o) - 1));
}

GUEST_FUNCTION_EU(0x00159540, 0x20, func_00159540) { jump(ctx, func_00151BD0); }
GUEST_FUNCTION_EU(0x00159560, 0x20, func_00159560) { call(ctx, func_00151C80, self, arg<0>(ctx), arg<1>(ctx), 0u); }
GUEST_FUNCTION_EU(0x001592E0, 0x20, func_001592E0) { call(ctx, func_001CA960, self, arg<0>(ctx), arg<1>(ctx) & 0xFF); }

GUEST_FUNCTION_EU(0x00158A60, 0x20, func_00158A60) {
    u32 member_a = CharacterModel::member_a.get(ctx, arg<0>(ctx));
    ret(ctx, member_a != 0 ? ld<u32>(ctx, member_a + 920) : 0);
}

GUEST_FUNCTION_EU(0x00158B90, 0x30, func_00158B90) {
    u32 member_a = CharacterModel::member_a.get(ctx, arg<0>(ctx));
    if (member_a != 0) vcall(ctx, member_a, 276, 32, self, arg<1>(ctx), 0u);
}

}  // namespace guest
