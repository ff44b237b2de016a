// The struggle's smoothed frames through the battle's real effect-set step: the set's clock
// advances by the frame time and each of the three models gets its fresh local matrix, the
// matrix routines below them faked on the host.
#include <cmath>

#include "guest/battle_commands/battle_state.h"
#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001C03E0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 E = 0x00600000, MT = 0x00610000, P0 = 0x00611000, P1 = 0x00612000, VT = 0x00613000;
constexpr u32 B = 0x00620000, MODELS = 0x00630000, NODES = 0x00640000;
constexpr f32 k_step = 0.75f, k_clock = 0.5f;
constexpr f32 k_amp_x = 0.5f, k_freq_x = 2.0f, k_amp_y = 0.25f, k_freq_y = 3.0f, k_amp_z = 0.125f, k_freq_z = 4.0f;

void identity(GuestContext* ctx, u32 m) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx, m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
// $a0 = $a2 x $a1, as the VU0 product the placement ends with.
void product(GuestContext* ctx, u32) {
    u32 out = arg<0>(ctx), b = arg<1>(ctx), a = arg<2>(ctx);
    f32 r[16];
    for (u32 i = 0; i < 4; ++i)    
        for (u32 j = 0; j < 4; ++j) {
            r[4 * i + j] = 0.0f;
            for (u32 k = 0; k < 4; ++k) r[4 * i + j] += ld_f(ctx, a + 16 * i + 4 * k) * ld_f(ctx, b + 16 * k + 4 * j);
        }
    for (u32 i = 0; i < 16; ++i) st_f(ctx, out + 4 * i, r[i]);
}

class StruggleEffectSetTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GuestContext* c = ctx();
        for (u32 a : {0x0015C070u, 0x001582B0u, 0x00194460u, 0x0016F410u, 0x00147BE0u, 0x00180B40u, 0x0013AE00u, 0x002A1E20u})
            recorder(a);
        // The look-at and the rotations leave identities: the models' rows show the scale and the place.
        fake(0x0013AEA0, [](GuestContext* x, u32) { identity(x, arg<0>(x)); }, "identity");
        fake(0x002ABB90, [](GuestContext* x, u32) { identity(x, arg<0>(x)); }, "product a x b");
        fake(0x00106578, product, "product b x a");
        for (u32 n = 0; n < 256; n += 4) {
            st<u32>(c, VT + n, 0x00820000 + n);
            recorder(0x00820000 + n);
        }
        st<u32>(c, MT + 12, P0);
        st<u32>(c, MT + 16, P1);
        st<u32>(c, MT + 56, 0x00614000);
        for (u32 p : {P0, P1}) st<u32>(c, p + 276, VT);
        st<u32>(c, E + 348, MT);
        st_f(c, 0x00523A10, k_step);
        st<u32>(c, battle_state_ptr, B);
        put_vec(B + BattleState::effect_origin, 10.0f, 20.0f, 30.0f, 1.0f);
        put_vec(B + BattleState::effect_target, 10.0f, 20.0f, 40.0f, 1.0f);
        for (u32 m = 0; m < 3; ++m) {
            st<u32>(c, B + 1500 + 4 * m, MODELS + 0x100 * m);
            st<u32>(c, MODELS + 0x100 * m + 4, NODES + 0x100 * m);
        }
        BattleState::effect_clock.set(c, B, k_clock);
        const struct {
            u32 at;
            f32 v;
        } data[] = {{0x004B78E0, k_freq_x}, {0x004B78E8, k_amp_x}, {0x004B78F0, k_freq_y},
                    {0x004B78F8, k_amp_y},  {0x004B7900, k_freq_z}, {0x004B7908, k_amp_z}};
        for (auto& d : data) st_f(c, d.at, d.v);
    }
};

TEST_F(StruggleEffectSetTest, ARunOutFrameMovesTheBattlesEffectSet) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1480, 7);
    st_f(c, E + 1496, 0.5f);
    call(c, func_001C03E0, 0, E);
    EXPECT_FLOAT_EQ(BattleState::effect_clock.get(c, B), k_clock + k_step);
    // The clock before the step places the models: rows 0-2 scaled by the waves, row 3 the origin
    // one unit further along every axis per model.
    const f32 sx = 1.0f + k_amp_x * std::cos(k_freq_x * k_clock), sy = 1.0f + k_amp_y * std::sin(k_freq_y * k_clock),
              sz = 1.0f + k_amp_z * std::sin(k_freq_z * k_clock);
    for (u32 m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        std::vector<f32> want = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 10.0f + m, 20.0f + m, 30.0f + m, 1.0f};
        std::vector<f32> got = matrix(NODES + 0x100 * m);
        for (u32 i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
    }
    auto dirty = calls_to(0x002A1E20);
    ASSERT_EQ(dirty.size(), 3u);
    for (u32 m = 0; m < 3; ++m) EXPECT_EQ(dirty[m].a[0], NODES + 0x100 * m);
}

}  // namespace
