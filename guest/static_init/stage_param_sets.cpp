// The stage parameter sets (29 sets of colour parameters, read by stage index) and the stage
// point table. The sets of stages 0 to 10 are built through temporaries in the frame, whose words
// +20 to +28 no constructor sets: they carry whatever the stack held, as the readers expect to
// copy them along.
#include "guest/battle_fighters/battle_fighters.h"
#include "guest/static_init/static_init.h"

namespace guest {

GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 KindParam constructor: (object, value)
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 KindParam constructor: (object, value, vector)
GUEST_DECLARE_EU(func_002B30A0);  // kind-0 KindParam destructor
GUEST_DECLARE_EU(func_002B2FE0);  // kind-1 KindParam destructor
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // stores four floats at an address, returns it
GUEST_DECLARE_EU(func_001A7E80);  // kind-0 part from (x, y, z): value (x, y, z, 1)
GUEST_DECLARE_EU(func_001A7F70);  // element from (x, y, z) and a vector: value (x, y, z, 0)
GUEST_DECLARE_EU(func_002E3A30);  // element assignment
GUEST_DECLARE2(func_00177FB0, 0x00177FB0, 0x00178E60);  // element destructor

namespace {

constexpr DataAddr sp_points{0x004B7020, 0x004BD880}, sp_records{0x0053AB00, 0x00541980};
constexpr u32 sp_frame = 4896;

struct SpColours {
    f32 part[3], element[3];
};

// Stages 0 to 10: the kind-0 part's r, g, b (alpha 1) and element 0's (alpha 0).
constexpr SpColours sp_colours[11] = {
    {{0.6f, 0.6f, 0.6f}, {0.9f, 0.9f, 0.7f}},   {{0.6f, 0.6f, 0.6f}, {1.0f, 0.9f, 0.6f}},
    {{0.58f, 0.6f, 0.6f}, {0.5f, 0.9f, 0.8f}},  {{0.6f, 0.6f, 0.6f}, {1.0f, 1.0f, 0.5f}},
    {{0.57f, 0.57f, 0.57f}, {0.9f, 0.9f, 0.7f}}, {{0.6f, 0.6f, 0.6f}, {1.0f, 0.65f, 0.7f}},
    {{0.56f, 0.6f, 0.56f}, {0.5f, 0.9f, 0.8f}}, {{0.6f, 0.6f, 0.6f}, {1.0f, 0.6f, 0.8f}},
    {{0.6f, 0.6f, 0.6f}, {0.75f, 0.8f, 1.0f}},  {{0.6f, 0.57f, 0.6f}, {1.0f, 0.7f, 0.8f}},
    {{0.6f, 0.57f, 0.6f}, {1.0f, 0.7f, 0.8f}},
};

// The stage points (x, y, z); w is 1.
constexpr f32 sp_point_values[11][3] = {
    {-65.0f, -100.0f, 65.0f},   {-350.0f, -100.0f, 1000.0f}, {50.0f, -100.0f, 50.0f},
    {200.0f, -100.0f, 80.0f},   {100.0f, -100.0f, 100.0f},   {-145.0f, -100.0f, 360.0f},
    {-145.0f, -100.0f, 360.0f}, {-100.0f, -100.0f, 100.0f},  {-100.0f, -100.0f, 100.0f},
    {50.0f, -100.0f, 50.0f},    {-100.0f, -100.0f, 100.0f},
};

void sp_copy_words(GuestContext* ctx, u32 to, u32 from, u32 bytes) {
    for (u32 i = 0; i < bytes; i += 4) {
        poll(ctx);
        st<u32>(ctx, to + i, ld<u32>(ctx, from + i));
    }
}

}  // namespace

void stage_set_from_temporaries(GuestContext* ctx, u32 self, u32 set, u32 part_value, u32 part, u32 element_value,
                                u32 vector, u32 element) {
    call(ctx, func_002B3100, self, part, part_value);
    st<u32>(ctx, part + 32, KindParam::vt_kind0);
    call(ctx, func_002B3040, self, element, element_value, vector);
    st<u32>(ctx, element + 32, KindParam::vt_kind1);

    sp_copy_words(ctx, set, part, 32);  // value, kind and the three unset words
    st<u32>(ctx, set + 32, KindParam::vt_kind0);

    u32 e0 = set + StageParamSet::element0;
    call(ctx, func_001023D0, self, e0, KindParam::kind1_ctor, KindParam::kind1_dtor, StageParamSet::element_size, 2u);
    sp_copy_words(ctx, e0, element, 32);
    sp_copy_words(ctx, e0 + 48, element + 48, 16);

    // The temporaries go, the element first.
    st<u32>(ctx, element + 32, KindParam::vt_kind1);
    call(ctx, func_002B2FE0, self, element, 0u);
    st<u32>(ctx, part + 32, KindParam::vt_kind0);
    call(ctx, func_002B30A0, self, part, 0u);
}

// The Japanese program's copy at 0x4CC090 builds the same sets over its own globals.
GUEST_FUNCTION2(0x004C5790, 9684, 0x004CC090, 9684, func_004C5790) {
    Frame f(ctx, sp_frame);
    f.save(RA, 48);
    f.save128(S2, 32);
    f.save128(S1, 16);
    f.save128(S0, 0);

    for (u32 k = 0; k < 11; ++k) {
        poll(ctx);
        const SpColours& c = sp_colours[k];
        u32 set = stage_presets + StageParamSet::size_of * k;
        u32 part_value = f.at(0xA20 - 0x30 * k), part = f.at(0x12F0 - 0xD0 * k);
        u32 vector = f.at(0x12E0 - 0xD0 * k), element_value = f.at(0xA10 - 0x30 * k);
        u32 element = f.at(0x12A0 - 0xD0 * k);
        si_store_vec4(ctx, part_value, c.part[0], c.part[1], c.part[2], 1.0f);
        si_store_vec4(ctx, vector, 0.0f, 1.0f, 0.0f, 1.0f);
        si_store_vec4(ctx, element_value, c.element[0], c.element[1], c.element[2], 0.0f);
        stage_set_from_temporaries(ctx, self, set, part_value, part, element_value, vector, element);
        call(ctx, func_00102A50, self, set, StageParamSet::dtor, sp_records + 16 * k);
    }

    for (u32 k = 11; k < 29; ++k) {
        poll(ctx);
        u32 j = k - 11, set = stage_presets + StageParamSet::size_of * k;
        u32 value = call(ctx, func_0013E630, self, f.at(0x810 - 0x70 * j), 0.0f, 0.0f, 0.0f, 1.0f);
        call(ctx, func_001A7E80, self, set, value);
        call(ctx, func_001023D0, self, set + StageParamSet::element0, KindParam::kind1_ctor, KindParam::kind1_dtor,
             StageParamSet::element_size, 2u);
        for (u16 i = 0; i < 2; i = (u16)(i + 1)) {
            poll(ctx);
            u32 first = call(ctx, func_0013E630, self, f.at(0x800 - 0x70 * j), 0.0f, 0.0f, 0.0f, 1.0f);
            u32 second = call(ctx, func_0013E630, self, f.at(0x7F0 - 0x70 * j), 0.0f, 0.0f, 0.0f, 1.0f);
            u32 temporary = f.at(0x7B0 - 0x70 * j);
            call(ctx, func_001A7F70, self, temporary, first, second);
            call(ctx, func_002E3A30, self, set + StageParamSet::element0 + StageParamSet::element_size * i, temporary);
            call(ctx, func_00177FB0, self, temporary, 0xFFFFFFFFu);
        }
        call(ctx, func_00102A50, self, set, StageParamSet::dtor, sp_records + 16 * k);
    }

    for (u32 n = 0; n < 11; ++n) {
        poll(ctx);
        si_store_vec4(ctx, sp_points + 16 * n, sp_point_values[n][0], sp_point_values[n][1], sp_point_values[n][2], 1.0f);
    }
}

}  // namespace guest
