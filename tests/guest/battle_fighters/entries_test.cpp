// The runner part's this-adjusting entry, and the Japanese release's
// own down vector, ground point and request test.
#include "guest/battle_fighters/battle_fighters.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002EC270);
GUEST_DECLARE_JP(func_002F09E0);
GUEST_DECLARE_JP(func_002F09F0);
GUEST_DECLARE_JP(func_002EE150);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

class EntriesTest : public engine_test::EngineTest {};

TEST_F(EntriesTest, TheRunnerEntryReachesTheInterpreterWithTheFighter) {
    GuestContext* c = ctx();
    for (u32 a : {0x002FB800u}) recorder(a);
    // The second argument points 34464 bytes into the fighter. The entry has to subtract that
    // before it reaches 0x002FB800, while the first and third arguments pass through unchanged.
    call(c, func_002EC270, 0, 0x00680000u, 0x00700000u + 34464, 0x00690000u);
    auto k = calls_to(0x002FB800);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].a[0], 0x00680000u);  // the result address stays
    EXPECT_EQ(k[0].a[1], 0x00700000u);
    EXPECT_EQ(k[0].a[2], 0x00690000u);
}

TEST_F(EntriesTest, TheJapaneseGroundPointAndDownVector) {
    GuestContext* c = ctx();
    g_release_index = 1;
    constexpr u32 F = 0x00700000, M = 0x00710000, OUT = 0x00720000, B = 0x00600000, STAGE = 0x00610000;
    Fighter::transform.set(c, F, M);
    put_vec(M + 48, 3.0f, 9.0f, 5.0f, 1.0f);
    st_f(c, 0x00506C5C, -2.0f);
    // The floor table holds 12-byte rows indexed by the halfword at the stage's +464, with a
    // signed 16-bit height at +6, so stage 2 reads -7 from 24 + 6.
    st<s16>(c, 0x004BAE50 + 12 * 2 + 6, -7);
    st<u16>(c, STAGE + 464, 2);
    st<u32>(c, B + 680, STAGE);
    // Without a battle, or with one still at step 3, y comes from the float at 0x00506C5C. Only
    // the battle at step 4 reads the stage's row. The transform's own y, 9.0, appears in no
    // result, while x and z do.
    const struct {
        u32 battle;
        u16 step;
        f32 y;
    } cases[] = {{0, 4, -2.0f}, {B, 3, -2.0f}, {B, 4, -7.0f}};
    for (auto& k : cases) {
        st<u32>(c, 0x005070C0, k.battle);
        st<u16>(c, B, k.step);
        call(c, func_002F09F0, 0, OUT, F + 128);
        EXPECT_EQ(vec(OUT), (std::vector<f32>{3.0f, k.y, 5.0f, 1.0f})) << k.battle << " " << k.step;
    }
    call(c, func_002F09E0, 0, OUT, F + 128);
    EXPECT_EQ(vec(OUT), (std::vector<f32>{0.0f, -1.0f, 0.0f, 1.0f}));
    // Only -1 means no request. Request 0 is a real one and must answer 1.
    for (s16 request : {-1, 0, 56}) {
        st<s16>(c, F + 34708, request);
        call(c, func_002EE150, 0, F);
        EXPECT_EQ(reg(c, V0), request != -1 ? 1u : 0u);
    }
}

}  // namespace
