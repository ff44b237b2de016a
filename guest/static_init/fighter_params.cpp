// The fighter's parameter set, the battle and sprite code's unit colour parameters with a derived
// battle float, and the two arrays of side presets.
#include "guest/battle_main/battle_main.h"
#include "guest/scene_setup/scene_setup.h"
#include "guest/static_init/static_init.h"

namespace guest {

GUEST_DECLARE_EU(func_00351040);  // stores the options record's level factor at an address

namespace {

constexpr u32 fp_set = 0x004B70D0;

// One 52-byte side preset: its id at +0 (-1 ends an array), the flags and the count of a filled
// record, its word +24, and the level factor at +48.
void fp_side_preset(GuestContext* ctx, u32 self, u32 r, s16 id, bool filled, u16 count, f32 word24) {
    st<s16>(ctx, r + 0, id);
    for (u32 h = 2; h < 16; h += 2) {
        poll(ctx);
        st<u16>(ctx, r + h, 0);
    }
    if (filled) {
        st<u16>(ctx, r + 2, 1);
        st<u16>(ctx, r + 4, 1);
        st<u16>(ctx, r + 6, 1);
        st<u16>(ctx, r + 10, count);
    }
    for (u32 w = 16; w < 48; w += 4) {
        poll(ctx);
        st<u32>(ctx, r + w, 0);
    }
    st_f(ctx, r + 24, word24);
    call(ctx, func_00351040, self, r + 48);
}

}  // namespace

// The Japanese initialisers of this file lie in the European order, 0x6900 higher, each as long
// as its European twin. Their sets and presets in the executable's initialised data have no
// Japanese address, so they end at their first use.

// fighter_param_set: built like a stage set, through temporaries in the 288-byte frame.
GUEST_FUNCTION2(0x004C7D70, 0x220, 0x004CE670, 0x220, func_004C7D70) {
    Frame f(ctx, 288);
    f.save128(S0, 0);
    f.save(RA, 16);
    si_store_vec4(ctx, f.at(64), 0.4f, 0.4f, 0.6f, 1.0f);
    si_store_vec4(ctx, f.at(48), 0.6f, 0.56f, 0.512f, 0.0f);
    si_store_vec4(ctx, f.at(224), -0.480677f, 0.165727f, -0.861095f, 1.0f);
    const u32 set = eu_data(ctx, fp_set, "fighter_param_set");
    set_reg(ctx, S0, set);
    stage_set_from_temporaries(ctx, self, set, f.at(64), f.at(240), f.at(48), f.at(224), f.at(160));
    call(ctx, func_00102A50, self, set, StageParamSet::dtor, eu_data(ctx, 0x0053ACD0, "fighter_param_set's destructor record"));
}

// battle_unit_kind_param, and battle_offset_value: the data float at 0x495038 less 100.
GUEST_FUNCTION2(0x004C7F90, 0x80, 0x004CE890, 0x80, func_004C7F90) {
    Frame f(ctx, 32);
    f.save(RA, 0);
    f32 v = fsub(ld_f(ctx, fade_depth_base), 100.0f);
    st_f(ctx, battle_offset_value, v);
    unit_kind_param_build(ctx, self, f.at(16), DataAddr{0x0053ACF0, 0x00541B70}, 0x0053ACE0,
                          "battle_unit_kind_param's destructor record");
}

// sprite_unit_kind_param.
GUEST_FUNCTION2(0x004C8090, 0x70, 0x004CE990, 0x70, func_004C8090) {
    Frame f(ctx, 32);
    f.save(RA, 0);
    const u32 param = eu_data(ctx, 0x0053BB10, "sprite_unit_kind_param");
    unit_kind_param_build(ctx, self, f.at(16), param, 0x0053BB00, "sprite_unit_kind_param's destructor record");
}

// side_presets_a (15, end) and side_presets_b (16, 17, end); the count is the float at 0x4B8490
// converted once as the converted-count table does.
GUEST_FUNCTION2(0x004C81F0, 0x3D0, 0x004CEAF0, 0x3D0, func_004C81F0) {
    Frame f(ctx, 32);
    f.save(RA, 16);
    st_f(ctx, f.at(0), ctx->fpr[20]);  // $f20 is saved though this body leaves it alone
    u16 count = (u16)si_float_count(ld_f(ctx, life_scale));
    const u32 a = eu_data(ctx, 0x004B84F0, "side_presets_a"), b = eu_data(ctx, 0x004B8560, "side_presets_b");
    fp_side_preset(ctx, self, a, 15, true, count, 0.0f);
    fp_side_preset(ctx, self, a + 52, -1, false, 0, 0.0f);
    fp_side_preset(ctx, self, b, 16, true, count, 33.0f);
    fp_side_preset(ctx, self, b + 52, 17, true, count, 33.0f);
    fp_side_preset(ctx, self, b + 104, -1, false, 0, 0.0f);
}

}  // namespace guest
