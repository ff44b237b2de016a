// The widget part's three base stages (their destructors and two accessors of the first) and the
// image part, which shows its picture through one sprite element of its own beside the two that
// every part carries.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

// Builds, updates and tears down a part that owns a picture element next to its two built-in ones.
// Source set-up creates the element and stores its address in the part. Later setters keep the
// value in the part and forward it to the element, so most methods test that address for 0 first.
// Release deletes the element and clears the address. Destruction walks from the final class's
// tables back to the first stage's, calling the release slot with each table set that has one to
// run.
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);   // sprite element destructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);   // draw_entry_ready
GUEST_DECLARE_EU(func_0022A280);   // picture set-up

namespace {
constexpr u32 ip_vt_first = 0x004D8C00, ip_vt_second = 0x004D8C30, ip_vt_third = 0x004D9050,
              ip_vt_third_root = 0x004D907C;
constexpr u32 ip_element_size = 384;

// The third stage's destruction, from its own tables to the first stage's.
void ip_destroy_third(GuestContext* ctx, u32 p, u32 ra) {
    // The tables go in before the call through slot +80, so that call runs this stage's release
    // and not that of a class already torn down. The elements are destroyed after it, b before a,
    // and the RootObject part last, under its own base table.
    WidgetPart::vptr.set(ctx, p, ip_vt_third);
    WidgetPart::root_vptr.set(ctx, p, ip_vt_third_root);
    vcall(ctx, p, WidgetPart::vptr.offset, 80, ra);
    call(ctx, func_0014E280, ra, p + WidgetPart::element_b, -1);
    call(ctx, func_0014E280, ra, p + WidgetPart::element_a, -1);
    WidgetPart::root_vptr.set(ctx, p, RootObject::vt_root);
    vcall(ctx, p + WidgetPart::root, 16, 12, ra);
    WidgetPart::vptr.set(ctx, p, ip_vt_second);
    WidgetPart::vptr.set(ctx, p, ip_vt_first);
}

u32 ip_finish(GuestContext* ctx, u32 p, u32 flags, u32 ra) {
    // The address is returned even when the storage was just freed; it is then only a value and
    // must not be read through.
    if (mw_frees(flags)) call(ctx, func_001004B0, ra, p);
    return p;
}

u32 ip_picture_root_call(GuestContext* ctx, u32 p, u32 slot, u32 ra, u32 value) {
    return mw_element_root_call(ctx, WidgetPart::picture_element.get(ctx, p), slot, ra, value);
}
}  // namespace

GUEST_FUNCTION_EU(0x00228C10, 0xE0, func_00228C10) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    ip_destroy_third(ctx, p, self);
    ret(ctx, ip_finish(ctx, p, flags, self));
}

// The final classes' destructors: their release first, then the third stage's.
static u32 ip_destroy_final(GuestContext* ctx, u32 p, u32 flags, u32 vt, u32 root_vt, u32 ra) {
    // A null part returns 0 before any table is stored. Otherwise slot +80 is called twice, here
    // with the final class's tables and again in ip_destroy_third with the third stage's, so a
    // release has to tolerate a part that is already released.
    if (p == 0) return 0;
    WidgetPart::vptr.set(ctx, p, vt);
    WidgetPart::root_vptr.set(ctx, p, root_vt);
    vcall(ctx, p, WidgetPart::vptr.offset, 80, ra);
    ip_destroy_third(ctx, p, ra);
    return ip_finish(ctx, p, flags, ra);
}

GUEST_FUNCTION_EU(0x00223AF0, 0x110, func_00223AF0) {
    ret(ctx, ip_destroy_final(ctx, arg<0>(ctx), arg<1>(ctx), 0x004D8F70, 0x004D8F9C, self));
}

GUEST_FUNCTION_EU(0x00223C00, 0x110, func_00223C00) {
    ret(ctx, ip_destroy_final(ctx, arg<0>(ctx), arg<1>(ctx), 0x004D8FE0, 0x004D900C, self));
}

GUEST_FUNCTION_EU(0x00228CF0, 0x60, func_00228CF0) {
    u32 p = arg<0>(ctx);
    if (p == 0) return ret(ctx, 0);
    WidgetPart::vptr.set(ctx, p, ip_vt_second);
    WidgetPart::vptr.set(ctx, p, ip_vt_first);
    ret(ctx, ip_finish(ctx, p, arg<1>(ctx), self));
}

GUEST_FUNCTION_EU(0x00228D50, 0x50, func_00228D50) {
    u32 p = arg<0>(ctx);
    if (p == 0) return ret(ctx, 0);
    WidgetPart::vptr.set(ctx, p, ip_vt_first);
    ret(ctx, ip_finish(ctx, p, arg<1>(ctx), self));
}

// Answers the guest address of the field, not its value, so a store through the result changes the
// part itself.
GUEST_FUNCTION_EU(0x00228690, 0x10, func_00228690) { ret(ctx, arg<0>(ctx) + WidgetPart::cell_w.offset); }

GUEST_FUNCTION_EU(0x002286F0, 0x20, func_002286F0) {
    u32 p = arg<0>(ctx), v = arg<1>(ctx);
    WidgetPart::cell_w.set(ctx, p, ld_f(ctx, v));
    WidgetPart::cell_h.set(ctx, p, ld_f(ctx, v + 4));
}

GUEST_FUNCTION_EU(0x00229090, 0x10, func_00229090) { ret_f(ctx, WidgetPart::scale.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x002290A0, 0x50, func_002290A0) {
    u32 p = arg<0>(ctx);
    f32 a = arg_f<0>(ctx);
    // The part keeps the value even without a picture element. With one, the value also goes to
    // the colour record at +192, and slot +36 is called after the change, as after the other
    // element changes here.
    WidgetPart::scale.set(ctx, p, a);
    u32 e = WidgetPart::picture_element.get(ctx, p);
    if (e != 0) {
        call(ctx, func_00162CD0, self, e + 192, a);
        vcall(ctx, e, 8, 36, self);
    }
}

GUEST_FUNCTION_EU(0x002290F0, 0x50, func_002290F0) {
    u32 p = arg<0>(ctx), v = arg<1>(ctx);
    // The load drops the low four address bits, so a vector at 0x1008 would be read from 0x1000,
    // while the element call below gets the address unmasked. The vector lies at the very start of
    // the part, which is why source set-up can pass the part's own address as the position.
    st128(ctx, p, ld128(ctx, v & ~15u));
    u32 e = WidgetPart::picture_element.get(ctx, p);
    if (e != 0) {
        call(ctx, func_0014E770, self, e, v);
        vcall(ctx, e, 8, 36, self);
    }
}

GUEST_FUNCTION_EU(0x00229140, 0x80, func_00229140) {
    u32 p = arg<0>(ctx), b = arg<1>(ctx);
    if (WidgetPart::picture_element.get(ctx, p) != 0) ip_picture_root_call(ctx, p, 28, self, b);
    mw_part_flag(ctx, p, b, self);
}

GUEST_FUNCTION_EU(0x002291C0, 0xE0, func_002291C0) {
    u32 p = arg<0>(ctx);
    u32 r = mw_part_ready(ctx, p, self);
    // The part's own check runs in both cases, but its answer is returned only when there is no
    // picture element.
    if (WidgetPart::picture_element.get(ctx, p) != 0) r = ip_picture_root_call(ctx, p, 24, self, 0) & 0xFF;
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002292A0, 0x90, func_002292A0) {
    u32 p = arg<0>(ctx);
    u32 e = WidgetPart::picture_element.get(ctx, p);
    if (e != 0) vcall(ctx, e, 8, 44, self);
    mw_part_draw(ctx, p, self);
}

GUEST_FUNCTION_EU(0x00229330, 0xA0, func_00229330) {
    u32 p = arg<0>(ctx), value = arg<1>(ctx);
    u32 e = WidgetPart::picture_element.get(ctx, p);
    if (e != 0) vcall(ctx, e, 8, 112, self, value);
    mw_part_reset(ctx, p, value, self);
}

GUEST_FUNCTION_EU(0x002293D0, 0xA0, func_002293D0) {
    u32 p = arg<0>(ctx);
    u32 e = WidgetPart::picture_element.get(ctx, p);
    if (e != 0) vcall(ctx, e, 8, 8, self, 1u);
    // Clearing the address makes a second release skip the element, and the setters above then
    // touch only the part.
    WidgetPart::picture_element.set(ctx, p, 0);
    mw_part_release(ctx, p, self);
}

GUEST_FUNCTION_EU(0x00229470, 0x220, func_00229470) {
    using namespace WidgetPart;
    u32 p = arg<0>(ctx), source = arg<1>(ctx);
    // Expects no live picture element: the address is overwritten further down without a release
    // of an earlier one.
    picture.set(ctx, p, source);
    record.set(ctx, p, arg<2>(ctx));
    call(ctx, func_0022A280, self, p, source, record.addr(p), texture.addr(p));
    u32 e = call(ctx, func_00100670, self, ip_element_size);
    if (e == 0) fatal(ctx, "image part source: no memory for the picture element (%u bytes)", ip_element_size);
    call(ctx, func_0014E400, self, e, 1u);
    picture_element.set(ctx, p, e);
    vcall(ctx, e, 8, 20, self);
    // The texture word is read only now because the set-up call above was given its address.
    st<u32>(ctx, e + 160, texture.get(ctx, p));
    call(ctx, func_0014E770, self, e, p);
    f32 w = (f32)ld<u16>(ctx, source + 36), h = (f32)ld<u16>(ctx, source + 38);
    st_f(ctx, e + 164, w);
    st_f(ctx, e + 168, h);
    st_f(ctx, e + 172, 0.0f);
    st_f(ctx, e + 176, 0.0f);
    // The second corner is inclusive: a 64 by 32 picture spans 0, 0 to 63, 31, while +164 and +168
    // keep the full 64 and 32.
    st_f(ctx, e + 180, fsub(w, 1.0f));
    st_f(ctx, e + 184, fsub(h, 1.0f));
    vcall(ctx, e, 8, 36, self);
    u32 pic = picture.get(ctx, p);
    width.set(ctx, p, (f32)ld<u16>(ctx, pic + 36));
    height.set(ctx, p, (f32)ld<u16>(ctx, pic + 38));
}

}  // namespace guest
