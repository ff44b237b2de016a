// The base of a picture's effects and the curve effect, which moves the picture's position, size,
// colour or alpha from a start value to an end value over a number of frames.
#include "guest/menu_objects/menu_objects.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

namespace {

// Animates one property of a picture by stepping a curve and writing its current value into the
// element. func_002DD4C0 widens single numbers to vectors for func_002DD510, which builds a
// temporary curve on the stack, has func_002DEA50 copy it into a new effect, and adds that effect
// to the element. func_002DE960 then advances the curve, applies the value and calls the stop slot
// once the duration is used up. Two flags, finished and done, record the end.
constexpr DataAddr curve_vt_base{0x004DCC30, 0x004E3650}, curve_vt_curve{0x004DCC90, 0x004E36B0};
constexpr u32 curve_slot_release = 16;

void curve_copy(GuestContext* ctx, u32 to, u32 from, u32 bytes) {
    for (u32 i = 0; i < bytes; i += 4) {
        poll(ctx);
        st<u32>(ctx, to + i, ld<u32>(ctx, from + i));
    }
}

// The base's part of a destruction: its table, its release hook, no owner.
void curve_base_down(GuestContext* ctx, u32 e, u32 self) {
    // The base table goes in before the virtual call, so the hook that runs is the base's and not
    // that of the derived effect being destroyed.
    ElementEffect::vptr.set(ctx, e, curve_vt_base);
    vcall(ctx, e, ElementEffect::vptr.offset, curve_slot_release, self);
    ElementEffect::element.set(ctx, e, 0);
}

}  // namespace

GUEST_FUNCTION2(0x002DD510, 0x210, 0x002E1B40, 0x210, func_002DD510) {
    u32 p = arg<0>(ctx), property = arg<1>(ctx), from = arg<2>(ctx), to = arg<3>(ctx), motion = arg<4>(ctx);
    f32 duration = arg_f<0>(ctx);
    Frame f(ctx, 0x80);
    u32 c = f.at(0x10), end = f.at(0x60);
    call(ctx, func_001F1A80, self, c);
    call(ctx, func_001F1E00, self, c);
    // Only three words of the start are taken; the end is copied whole because the three calls
    // below read its components from the copy.
    curve_copy(ctx, c + 16, from, 12);
    curve_copy(ctx, end, to, 16);
    call(ctx, func_002CD730, self, end);
    f32 tx = ret_f_of(ctx);
    call(ctx, func_002CD720, self, end);
    f32 ty = ret_f_of(ctx);
    call(ctx, func_002CD710, self, end);
    f32 tz = ret_f_of(ctx);
    call(ctx, func_002CD640, self, c, tx, ty, tz, duration);
    st<u16>(ctx, c + 2, (u16)motion);
    u32 e = call(ctx, func_00100670, self, CurveEffect::size);
    if (e == 0) menu_objects_out_of_memory(ctx, "curve effect", CurveEffect::size);
    call(ctx, func_002DEA50, self, e, c, property);
    // If the element does not take the effect, nothing else holds it, so it is deleted here
    // through its own table.
    if (!animated_element_add_effect(ctx, p, e, self))
        vcall(ctx, e, ElementEffect::vptr.offset, ElementEffect::slot_delete, self, 1u);
    // The effect has its own copy of the curve by now, so the temporary one is given up with the
    // same call that func_002DEC80 makes on the effect's curve.
    call(ctx, func_001F1A30, self, c, 0xFFFFFFFFu);
}

GUEST_FUNCTION2(0x002DD4C0, 0x50, 0x002E1AF0, 0x50, func_002DD4C0) {
    u32 p = arg<0>(ctx), property = arg<1>(ctx), motion = arg<2>(ctx);
    f32 start = arg_f<0>(ctx), end = arg_f<1>(ctx), duration = arg_f<2>(ctx);
    Frame f(ctx, 0x40);
    u32 from = f.at(0x10), to = f.at(0x20);
    // One number fills x, y and z, so it suits whichever property is chosen. A fade from 0 to 1
    // with property 3 passes {0, 0, 0, 1} and {1, 1, 1, 1}, and the update uses only x.
    const f32 a[4] = {start, start, start, 1.0f}, b[4] = {end, end, end, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: two vectors of four
        st_f(ctx, from + 4 * i, a[i]);
        st_f(ctx, to + 4 * i, b[i]);
    }
    call(ctx, func_002DD510, self, p, property, from, to, motion, duration);
}

GUEST_FUNCTION2(0x002DEA50, 0xA0, 0x002E3090, 0xA0, func_002DEA50) {
    u32 e = arg<0>(ctx), record = arg<1>(ctx);
    ElementEffect::vptr.set(ctx, e, curve_vt_base);
    ElementEffect::element.set(ctx, e, 0);
    ElementEffect::done.set(ctx, e, 0);
    st<u32>(ctx, e + 8, 0);
    ElementEffect::vptr.set(ctx, e, curve_vt_curve);
    // The curve sits 16 bytes into the effect, so record offset 2 lands at e + 18 and offset 16 at
    // e + 32. Bytes 1 and 4 to 15 of the record are not copied.
    st<u8>(ctx, e + 16, ld<u8>(ctx, record));
    st<u16>(ctx, e + 18, ld<u16>(ctx, record + 2));
    curve_copy(ctx, e + 32, record + 16, 32);
    curve_copy(ctx, e + 64, record + 48, 20);
    CurveEffect::property.set(ctx, e, arg<2>(ctx));
    CurveEffect::finished.set(ctx, e, 0);
}

GUEST_FUNCTION2(0x002DE960, 0xA0, 0x002E2FA0, 0xA0, func_002DE960) {
    u32 e = arg<0>(ctx), p = ElementEffect::element.get(ctx, e);
    call(ctx, func_001F1AB0, self, e + CurveEffect::curve, ld_f(ctx, default_draw_step));
    f32 x = CurveEffect::x.get(ctx, e), y = CurveEffect::y.get(ctx, e), z = CurveEffect::z.get(ctx, e);
    // Property 3 is alpha, 2 colour, 1 width and height, 0 position; another value still runs the
    // clock but changes nothing on the element.
    switch (CurveEffect::property.get(ctx, e)) {
    case 3: call(ctx, func_00162CD0, self, p + 192, x); break;
    case 2:
        call(ctx, func_00162D00, self, p + 192, x);
        call(ctx, func_00162CF0, self, p + 192, y);
        call(ctx, func_00162CE0, self, p + 192, z);
        break;
    case 1:
        st_f(ctx, p + 164, x);
        st_f(ctx, p + 168, y);
        break;
    case 0: call(ctx, func_0014E770, self, p, e + CurveEffect::current); break;
    default: break;
    }
    // The test follows the write, so the last value reaches the element before the stop. Equality
    // counts as over, and a duration of 0 therefore ends at the first update.
    if (!(CurveEffect::duration.get(ctx, e) > CurveEffect::elapsed.get(ctx, e)))
        vcall(ctx, e, ElementEffect::vptr.offset, ElementEffect::slot_stop, self);
}

GUEST_FUNCTION2(0x002DE950, 0x10, 0x002E2F90, 0x10, func_002DE950) {
    u32 e = arg<0>(ctx);
    CurveEffect::finished.set(ctx, e, 1);
    ElementEffect::done.set(ctx, e, 1);
}

GUEST_FUNCTION2(0x002DE940, 0x10, 0x002E2F80, 0x10, func_002DE940) {
    u32 e = arg<0>(ctx);
    // Uses up the time without touching either flag, which leaves the ending to the test in
    // func_002DE960.
    CurveEffect::elapsed.set(ctx, e, CurveEffect::duration.get(ctx, e));
}

GUEST_FUNCTION2(0x002DED10, 0x10, 0x002E3350, 0x10, func_002DED10) { ret(ctx, CurveEffect::finished.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x002DEC80, 0x90, 0x002E32C0, 0x90, func_002DEC80) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e == 0) {
        ret(ctx, 0);
        return;
    }
    ElementEffect::vptr.set(ctx, e, curve_vt_curve);
    // The curve is given up before the base part, the reverse of the order in which func_002DEA50
    // set them up.
    call(ctx, func_001F1A30, self, e + CurveEffect::curve, 0xFFFFFFFFu);
    curve_base_down(ctx, e, self);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, e);
    ret(ctx, e);
}

GUEST_FUNCTION2(0x002DD430, 0x70, 0x002E1A60, 0x70, func_002DD430) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        curve_base_down(ctx, e, self);
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, e);
    }
    ret(ctx, e);
}

GUEST_FUNCTION2(0x002DD4A0, 0x10, 0x002E1AD0, 0x10, func_002DD4A0) {}
GUEST_FUNCTION2(0x002DD4B0, 0x10, 0x002E1AE0, 0x10, func_002DD4B0) {}

}  // namespace guest
