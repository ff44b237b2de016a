// Constant tables of the screen layout, the scene and mode classes, the random pick, and the
// converted counts and halfword copies of guest data. Only stores (one initialiser asks a
// question first): no object, no destructor. Slots not written keep what the executable loaded.
#include "guest/battle_main/battle_main.h"
#include "guest/menu_objects/menu_objects.h"
#include "guest/modes_f/chain_mode.h"
#include "guest/static_init/static_init.h"

namespace guest {

GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // a configuration answer (2; 0 in the Japanese program)

namespace {

// The halfwords that receive the converted count of 0x4B8490, in store order; the inner entry
// 0x4C5054 starts at index 40.
constexpr u32 ct_count_targets[56] = {
    0x4102F4, 0x41030C, 0x410324, 0x410354, 0x41036C, 0x410384, 0x41039C, 0x4103B4, 0x4103CC, 0x4103E4,
    0x4103FC, 0x410414, 0x41042C, 0x410444, 0x41045C, 0x410474, 0x4104EC, 0x41051C, 0x41054C, 0x410564,
    0x41057C, 0x4105AC, 0x4105C4, 0x4105DC, 0x4105F4, 0x41060C, 0x410624, 0x41063C, 0x410654, 0x41066C,
    0x410684, 0x41069C, 0x4106B4, 0x4106CC, 0x410704, 0x41071C, 0x410734, 0x410764, 0x41077C, 0x410794,
    0x4107C4, 0x4107DC, 0x4107F4, 0x410824, 0x41083C, 0x410854, 0x41086C, 0x4108A4, 0x4108BC, 0x4108D4,
    0x410904, 0x41091C, 0x410934, 0x41094C, 0x410984, 0x41099C};
constexpr u32 ct_count_inner_first = 40;

}  // namespace

void si_store_vec4(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at + 0, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

s32 si_float_count(f32 v) {
    if (v >= 2147483648.0f) return cvt_w_s(fsub(v, 2147483648.0f));
    return cvt_w_s(v);
}

// The Japanese initialisers of this file lie in the European order, 0x6900 higher, each as long
// as its European twin. Most tables in the executable's initialised data have no Japanese
// address, so those initialisers end at their first use of one.

// screen_layout_constants; 0x4B2778 and 0x4B277C are not written.
GUEST_FUNCTION2(0x004C4450, 0xA0, 0x004CAD50, 0xA0, func_004C4450) {
    const u32 t = eu_data(ctx, 0x004B2760, "screen_layout_constants");
    st_f(ctx, t + 0x00, 16.0f);
    st_f(ctx, t + 0x04, 16.0f);
    st_f(ctx, t + 0x08, 480.0f);
    st_f(ctx, t + 0x0C, 160.0f);
    st_f(ctx, t + 0x10, 480.0f);
    st_f(ctx, t + 0x14, 184.0f);
    si_store_vec4(ctx, t + 0x20, 16.0f, 272.0f, 16777214.0f, 1.0f);
    si_store_vec4(ctx, t + 0x30, 16.0f, 256.0f, 16777214.0f, 1.0f);
}

// The converted count of the float at 0x4B8490 in 56 halfwords. Entered at 0x4C5054, it stores
// $a1's low halfword at the 41st target and converts the current $f0 for the rest. The Japanese
// copy has its start as its only entry.
GUEST_FUNCTION2(0x004C44F0, 0xFD0, 0x004CADF0, 0xFD0, func_004C44F0) {
    u32 first = 0;
    s32 n = 0;
    if (entry == self + 0xB64) {  // 0x4C5054
        st<u16>(ctx, eu_data(ctx, ct_count_targets[ct_count_inner_first], "the converted count's halfwords"), (u16)arg<1>(ctx));
        first = ct_count_inner_first + 1;
    } else {
        ctx->fpr[0] = ld_f(ctx, life_scale);
    }
    f32 v = ctx->fpr[0];
    for (u32 i = first; i < 56; ++i) {
        poll(ctx);
        n = si_float_count(v);
        st<u16>(ctx, eu_data(ctx, ct_count_targets[i], "the converted count's halfwords"), (u16)n);
    }
    if (first < 56) ctx->fpr[0] = u2f((u32)n);
}
GUEST_ENTRY_EU(0x004C5054, func_004C44F0);

// scene_colour_records: two equal records of two half-alpha vectors.
GUEST_FUNCTION2(0x004C54C0, 0x90, 0x004CBDC0, 0x90, func_004C54C0) {
    const u32 first = eu_data(ctx, 0x00539BE0, "scene_colour_records");
    for (u32 r = first; r <= first + 32; r += 32) {
        poll(ctx);
        si_store_vec4(ctx, r, 0.5f, 0.5f, 1.0f, 0.5f);
        si_store_vec4(ctx, r + 16, 0.0f, 0.0f, 0.0f, 0.5f);
    }
}

// random_pick_table: the question is asked before each of the eight stores; the last four
// entries depend on its answer (0 in the Japanese program: 7, 4, 6, 5, 1, 1, -1, -1).
GUEST_FUNCTION2(0x004C5570, 0xD0, 0x004CBE70, 0xD0, func_004C5570) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    const s16 fixed[4] = {7, 4, 6, 5};
    const s16 when_zero[4] = {1, 1, -1, -1}, otherwise[4] = {-1, -1, -2, -2};
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        u32 r = call(ctx, func_0023FC40, self);
        s16 v = i < 4 ? fixed[i] : (r == 0 ? when_zero[i - 4] : otherwise[i - 4]);
        st<s16>(ctx, random_pick_table + 2 * i, v);
    }
}

// mode_vector_constants; the words between the vectors are not written. The Japanese sixth
// vector's z is 7.0.
GUEST_FUNCTION2(0x004C5640, 0x150, 0x004CBF40, 0x150, func_004C5640) {
    const u32 t = eu_data(ctx, 0x004B3FD0, "mode_vector_constants");
    si_store_vec4(ctx, t + 0x000, 0.5f, 0.66f, 2.0f, 1.0f);
    si_store_vec4(ctx, t + 0x050, 0.0f, 0.0f, -5.0f, 1.0f);
    si_store_vec4(ctx, t + 0x090, 2.0f, 0.6f, 0.4f, 1.0f);
    si_store_vec4(ctx, t + 0x120, 1.0f, 0.2f, 0.9f, 1.0f);
    si_store_vec4(ctx, t + 0x160, 0.0f, 0.0f, 0.0f, 1.0f);
    si_store_vec4(ctx, t + 0x230, 0.0f, 0.0f, rel(5.0f, 7.0f), 1.0f);
    si_store_vec4(ctx, t + 0x270, 0.5f, 0.66f, 2.0f, 1.0f);
    si_store_vec4(ctx, t + 0x370, 0.0f, 0.0f, 3.0f, 1.0f);
}

// drawable_view_points.
GUEST_FUNCTION2(0x004C8010, 0x80, 0x004CE910, 0x80, func_004C8010) {
    const u32 t = eu_data(ctx, 0x004B7660, "drawable_view_points");
    si_store_vec4(ctx, t + 0x00, 0.0f, 0.0f, 1200.0f, 1.0f);
    si_store_vec4(ctx, t + 0x10, 0.0f, 0.0f, 0.0f, 1.0f);
    si_store_vec4(ctx, t + 0x20, 0.0f, 300.0f, 220.0f, 1.0f);
}

// tint_colour_table: seven RGBA tints.
GUEST_FUNCTION2(0x004C8100, 0xF0, 0x004CEA00, 0xF0, func_004C8100) {
    static constexpr f32 tints[7][3] = {{1.0f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f},
                                        {1.0f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        si_store_vec4(ctx, eu_data(ctx, 0x0053BE40, "tint_colour_table") + 16 * i, tints[i][0], tints[i][1], tints[i][2], 1.0f);
    }
}

// emitter_param_table's first word, a copy of the float word at 0x4B3F88.
GUEST_FUNCTION2(0x004C85C0, 0x20, 0x004CEEC0, 0x20, func_004C85C0) {
    u32 v = eu_ld<u32>(ctx, 0x004B3F88, "the emitter parameter's source word");
    st<u32>(ctx, eu_data(ctx, 0x004B86C8, "emitter_param_table"), v);
}

// mode_rotation_radians from the three angles in degrees of small data, and
// mode_direction_vector.
GUEST_FUNCTION2(0x004C85E0, 0xA0, 0x004CEEE0, 0xA0, func_004C85E0) {
    const f32 pi = u2f(0x40490FDBu);
    const u32 t = eu_data(ctx, 0x004B9DB0, "mode_rotation_radians");
    st_f(ctx, t + 0x0C, 1.0f);
    st_f(ctx, t + 0x10, -0.5145f);
    st_f(ctx, t + 0x18, 0.0f);
    st_f(ctx, t + 0x14, 0.6588f);
    st_f(ctx, t + 0x1C, 1.0f);
    const u32 degrees = eu_data(ctx, 0x004FFF8C, "the mode rotation's angles");
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        st_f(ctx, t + 4 * i, fdiv(fmul(ld_f(ctx, degrees + 4 * i), pi), 180.0f));
    }
}

// The halfword copies of two data words.
GUEST_FUNCTION2(0x004C8680, 0x30, 0x004CEF80, 0x30, func_004C8680) {
    u16 a = (u16)ld<u32>(ctx, LaunchChainMode::entry_count);
    u16 b = (u16)eu_ld<u32>(ctx, 0x004B43A8, "the second copied word");
    const u32 t = eu_data(ctx, 0x004BCDB2, "the halfword copies");
    st<u16>(ctx, t, a);
    st<u16>(ctx, t + 4, a);
    st<u16>(ctx, t + (0x004BD496 - 0x004BCDB2), b);
}

}  // namespace guest
