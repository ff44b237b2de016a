// The float steps and the animated icon.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
// Checks two float helpers against tables of values, then takes one animated icon from
// construction through its clock to its release. Each table row stores its own start value, so the
// rows are independent. The icon's steps are not: its clock at +420 runs on from call to call, and
// each expected cell follows from the sum so far.
GUEST_DECLARE_EU(func_0030CC00);
GUEST_DECLARE_EU(func_0030CC50);
GUEST_DECLARE_EU(func_00311A10);
GUEST_DECLARE_EU(func_003118E0);
GUEST_DECLARE_EU(func_003119D0);
GUEST_DECLARE_EU(func_00312020);
GUEST_DECLARE_EU(func_00312030);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_value = 0x00C00000;

TEST_F(ScTest, FloatSteps) {
    struct Approach {
        f32 value, step, limit;
        f32 stored;
        u32 reached;
    };
    // The sign of the step decides which side counts as reached. Rising, 0.9 + 0.25 = 1.15 is cut
    // to 1.0; falling, 0.75 - 0.25 = 0.5 is reached exactly. A zero step counts as rising, even
    // -0.0, so 2.0 is already past 1.0 and is cut to it.
    const Approach approaches[] = {
        {0.5f, 0.25f, 1.0f, 0.75f, 0}, {0.75f, 0.25f, 1.0f, 1.0f, 1}, {1.0f, -0.25f, 0.5f, 0.75f, 0},
        {0.75f, -0.25f, 0.5f, 0.5f, 1}, {0.2f, 0.0f, 1.0f, 0.2f, 0},  {1.5f, 0.0f, 1.0f, 1.0f, 1},
        {0.9f, 0.25f, 1.0f, 1.0f, 1},   {2.0f, -0.0f, 1.0f, 1.0f, 1},
    };
    for (const Approach& a : approaches) {
        st_f(ctx(), k_value, a.value);
        EXPECT_EQ(call(ctx(), func_0030CC00, 0u, k_value, a.step, a.limit), a.reached) << a.value << " " << a.step;
        EXPECT_EQ(ld_f(ctx(), k_value), a.stored);
    }
    struct Wave {
        f32 phase;
        u32 wrap;
        f32 step, stored, result;
    };
    // Up to 1 the result is the phase, above it 2 minus the phase: 1.25 gives 0.75. Past 2 the
    // wrap subtracts 2, so 2.25 becomes 0.25; without it the phase is held at 2.0. Below 0 nothing
    // wraps, and -0.25 comes back as it is.
    const Wave waves[] = {
        {0.5f, 1, 0.5f, 1.0f, 1.0f},  {1.0f, 1, 0.25f, 1.25f, 0.75f}, {1.75f, 1, 0.5f, 0.25f, 0.25f},
        {1.75f, 0, 0.5f, 2.0f, 0.0f}, {2.0f, 0, 0.1f, 2.0f, 0.0f},    {0.25f, 1, -0.5f, -0.25f, -0.25f},
    };
    for (const Wave& w : waves) {
        st_f(ctx(), k_value, w.phase);
        call(ctx(), func_0030CC50, 0u, k_value, w.wrap, w.step);
        // The wave value is returned in float register 0, so it is read from the context.
        EXPECT_EQ(ctx()->fpr[0], w.result) << w.phase;
        EXPECT_EQ(ld_f(ctx(), k_value), w.stored);
    }
}

TEST_F(ScTest, AnimatedIconCycles) {
    constexpr u32 k_icon = 0x00C10000, k_sys = 0x00C20000, k_update = 0x0014DDB0, k_data = 0x0022AC70,
                  k_texture = 0x0014F0A0, k_dtor = 0x001A1720;
    std::vector<u32> fakes = table_fakes();
    fakes.insert(fakes.end(), {0x00139590, k_update, 0x0014E1C0, k_data, k_texture, 0x0014E7D0, k_dtor});
    install(0, fakes);
    answers[0x00139590] = k_sys;
    st<u32>(ctx(), k_sys, 0x00C21000);
    answers[k_data] = 0x00C30000;
    for (u32 i = 0; i < 4; ++i) {  // cell i: x 24i, y 0, 24 x 24
        st<s32>(ctx(), 0x00412280 + 16 * i, 24 * (s32)i);
        st<s32>(ctx(), 0x00412280 + 16 * i + 4, 0);
        st<s32>(ctx(), 0x00412280 + 16 * i + 8, 24);
        st<s32>(ctx(), 0x00412280 + 16 * i + 12, 24);
    }
    call(ctx(), func_00311A10, 0u, k_icon, 0x77u);
    EXPECT_EQ(of(k_data).at(0).a[0], 0x00C21000u);
    EXPECT_EQ(of(k_data).at(0).a[1], 4u);
    auto tex = of(k_texture).at(0);
    EXPECT_EQ((std::vector<u32>{tex.a[0], tex.a[1], tex.a[2], tex.a[3]}),
              (std::vector<u32>{k_icon + 356, 0x00C30000, 0x77, 0xFFFFFFFF}));
    EXPECT_EQ(ld<u32>(ctx(), k_icon + 160), k_icon + 356);
    EXPECT_EQ(ld_f(ctx(), k_icon + 164), 24.0f);
    // The cell's edges are drawn in by half a unit: 0 + 0.5 on the left and 24 - 0.5 = 23.5 on the
    // right.
    EXPECT_EQ(ld_f(ctx(), k_icon + 172), 0.5f);
    EXPECT_EQ(ld_f(ctx(), k_icon + 180), 23.5f);
    // The clock: a cell only where the truncated clock lands on a multiple of 8.
    st_f(ctx(), k_icon + 420, 0.0f);
    struct Step {
        f32 elapsed;
        f32 left;  // the left u afterwards
    };
    // The clock reads 7.5, 9.5, 8.5, 9.4 and 32.5. Going from 7 to 9 skips 8, so the cell stays;
    // stepping back to 8 picks cell 1, whose left edge is 24 + 0.5. At 32, 32 / 8 = 4 comes round
    // to cell 0 of the four.
    const Step steps[] = {{7.5f, 0.5f}, {2.0f, 0.5f}, {-1.0f, 24.5f}, {0.9f, 24.5f}, {23.1f, 0.5f}};
    for (const Step& s : steps) {
        call(ctx(), func_003118E0, 0u, k_icon, s.elapsed);
        EXPECT_EQ(ld_f(ctx(), k_icon + 172), s.left) << ld_f(ctx(), k_icon + 420);
    }
    // Its release method and the thunks to the class destructor.
    st<u32>(ctx(), k_icon + 356 + 60, k_record_table);
    calls.clear();
    call(ctx(), func_003119D0, 0u, k_icon);
    EXPECT_EQ(order(), (std::vector<u32>{0x0014E7D0, k_record_fn + 12}));
    EXPECT_EQ(calls[1].a[0], k_icon + 356);
    st<u32>(ctx(), k_icon + 424 + 20, 0);
    calls.clear();
    // The two thunks take pointers at +424 and +208 of the icon, and both must reach the
    // destructor with its start.
    call(ctx(), func_00312020, 0u, k_icon + 424, 1u);
    call(ctx(), func_00312030, 0u, k_icon + 208, 1u);
    ASSERT_EQ(of(k_dtor).size(), 2u);
    EXPECT_EQ(of(k_dtor)[0].a[0], k_icon);
    EXPECT_EQ(of(k_dtor)[0].a[1], 1u);
    EXPECT_EQ(of(k_dtor)[1].a[0], k_icon);
}

}  // namespace
}  // namespace sctest
