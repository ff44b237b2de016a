// The ring strip: a flat textured disc of 25 rim and centre pairs whose rim grows from radius
// 8 to 16 over its lifetime, fast at first and slowing towards the end.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

// Draws a disc as a strip of 25 rim and centre pairs around the origin. Set-up computes a table of
// directions and texture coordinates once and fills the coordinates, colours and flags; each
// update then only advances the age and scales the table's directions into new positions. The
// table is owned by the element and stays 0 until set-up succeeds, so the update checks it before
// use. Resetting the age replays the growth without a new set-up.
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);

namespace {
namespace RS = RingStripElement;
}

GUEST_FUNCTION2(0x0018ECE0, 0x80, 0x0018FC20, 0x80, func_0018ECE0) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_00192090, self, obj);
    // The tables must be in place before the two virtual calls below, which are dispatched through
    // them.
    element_set_tables(ctx, obj, eu_data(ctx, k_ring_strip_table, "ring strip constructor: its class tables"));
    RS::table.set(ctx, obj, 0);
    RS::age.set(ctx, obj, 0.0f);
    vcall(ctx, obj, 0, 56, self, obj);
    vcall(ctx, obj, 0, 28, self, 50u);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x0018E690, 0x650, func_0018E690) {
    u32 obj = arg<0>(ctx);
    if (entry == self + 0x170) fatal(ctx, "ring strip set-up entered at +0x170, where no code of the program enters");
    const f32 fin0 = arg_f<0>(ctx);
    vcall(ctx, obj, 0, 12, self, 88u);
    RS::lifetime.set(ctx, obj, fin0);
    // 416 bytes are 25 entries of 16 plus the 16 in front of them that the release subtracts
    // again.
    u32 block = call(ctx, func_00100530, self, 416u);
    u32 table = block != 0 ? call(ctx, func_00102580, self, block, 0x00149480u, 0u, 16u, 25u) : 0u;
    RS::table.set(ctx, obj, table);
    // Without its table the set-up would write through address 0: it stops here.
    if (table == 0) {
        log_line("particles", "ring strip set-up: no block of 416 bytes for its ring table; the strip stays unset");
        return;
    }
    for (u32 k = 0; k < 24; ++k) {
        poll(ctx);
        f32 theta = fmul(fmul(fdiv(cvt_s_w((s32)k), 24.0f), 3.1415927f), 2.0f);
        f32 s = (call(ctx, sinf, self, theta), ret_f_of(ctx));
        f32 c = (call(ctx, cosf, self, theta), ret_f_of(ctx));
        u32 e = table + 16 * k;
        st_f(ctx, e, c);
        st_f(ctx, e + 4, s);
        st_f(ctx, e + 8, 0.0f);
        st_f(ctx, e + 12, 1.0f);
        f32 mf = cvt_s_w((s32)(k % 6));
        // The texture coordinate runs up and back every six steps, four times round the circle, so
        // neighbouring repeats meet without a jump. Step 0 gives 1.5 and so 129.5 / 256; step 3
        // gives 30.5 and so 158.5 / 256; step 5 is back down at about 9.17.
        f32 v = mf < 3.0f ? fadd(fdiv(fmul(mf, 32.0f), 3.0f), 1.5f)
                          : fsub(fdiv(fmul(fsub(6.0f, mf), 32.0f), 3.0f), 1.5f);
        st_f(ctx, e + 8, fmul(fadd(v, 128.0f), 0.00390625f));
    }
    // Entry 24 is a copy of entry 0 rather than a computed angle of 2 pi, so the rim closes
    // without a rounding gap.
    st128(ctx, table + 16 * 24, ld128(ctx, table));
    u32 uv = call(ctx, func_002A2B50, self, obj, 0u), colour = call(ctx, func_002A2B20, self, obj, 0u);
    u32 word = element_colour_byte(1.0f) | element_colour_byte(1.0f) << 8 | element_colour_byte(1.0f) << 16 |
               element_colour_byte(0.5f) << 24;
    // A pair takes 16 bytes of texture coordinates and 8 of colour, rim vertex first and centre
    // second. The update writes positions in the same order.
    for (u32 k = 0; k < 25; ++k) {
        poll(ctx);
        f32 t = ld_f(ctx, table + 16 * k + 8);
        st_f(ctx, uv + 16 * k, 0.28125f);
        st_f(ctx, uv + 16 * k + 4, t);
        st_f(ctx, uv + 16 * k + 8, 0.49609375f);
        st_f(ctx, uv + 16 * k + 12, t);
        st<u32>(ctx, colour + 8 * k, word);
        st<u32>(ctx, colour + 8 * k + 4, word);
    }
    for (u32 k = 0; k < 50; ++k) {
        poll(ctx);
        strip_aux(ctx, obj, k, k < 2 ? 0x8000 : 0, self);
    }
}
GUEST_ENTRY_EU(0x0018E800, func_0018E690);

GUEST_FUNCTION_EU(0x0018E510, 0x130, func_0018E510) {
    u32 obj = arg<0>(ctx);
    f32 age = fadd(RS::age.get(ctx, obj), arg_f<0>(ctx));
    RS::age.set(ctx, obj, age);
    // The clamp keeps the age ratio at 1 or below, so the disc holds its full radius once its
    // lifetime is over.
    if (RS::lifetime.get(ctx, obj) < age) RS::age.set(ctx, obj, RS::lifetime.get(ctx, obj));
    u32 p = call(ctx, func_002A2BB0, self, obj, 0u);
    f32 q = fdiv(RS::age.get(ctx, obj), RS::lifetime.get(ctx, obj));
    f32 u = fsub(1.0f, q);
    // An ease-out from 8 to 16: at half the lifetime u is 0.5 and the radius (1 + 0.75) * 8 = 14,
    // three quarters of the growth already done.
    f32 r = fmul(fadd(1.0f, fsub(1.0f, fmul(u, u))), 8.0f);
    u32 table = RS::table.get(ctx, obj);
    for (u32 k = 0; k < 25 && table != 0; ++k) {
        poll(ctx);
        f32 x = ld_f(ctx, table + 16 * k), y = ld_f(ctx, table + 16 * k + 4);
        const f32 rim[4] = {fmul(r, x), 0.0f, fmul(r, y), 1.0f}, centre[4] = {fmul(0.0f, x), 0.0f, fmul(0.0f, y), 1.0f};
        for (u32 c = 0; c < 4; ++c) {  // no poll: four floats each
            st_f(ctx, p + 32 * k + 4 * c, rim[c]);
            st_f(ctx, p + 32 * k + 16 + 4 * c, centre[c]);
        }
    }
    // The result is 0 even when the lifetime is over, so the caller cannot learn the end from it.
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0018E640, 0x10, func_0018E640) { RS::age.set(ctx, arg<0>(ctx), 0.0f); }

GUEST_FUNCTION_EU(0x0018E650, 0x40, func_0018E650) {
    u32 obj = arg<0>(ctx);
    // Clearing the field after the release makes a second call harmless and stops later updates
    // from writing positions.
    if (u32 t = RS::table.get(ctx, obj)) call(ctx, func_00100430, self, t - 16);
    RS::table.set(ctx, obj, 0);
}

GUEST_FUNCTION_EU(0x0018E4D0, 0x40, func_0018E4D0) { element_draw_step(ctx, func_002B48A0, self); }

}  // namespace guest
