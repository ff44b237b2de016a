// The fighter sequence record's three phases on a held victim, with the thresholds passed
// strictly, the hold every frame, and the let-go with its burst and damage.
#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00333260, 0x00333260, 0x00338260);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_rec = 0x00600000, k_matrix = 0x00604000, k_value = 0x00D80100;
constexpr u32 k_mark = 0x001E71F0, k_clear = 0x002E8430, k_state = 0x002E3B00, k_burst = 0x0023C3F0,
              k_damage = 0x002E6570;

class FighterSequenceTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_value, k_mark, k_clear, k_state, k_burst, k_damage});
        FighterCombat::vtable.set(ctx(), k_combat_a, k_combat_vt);
        st<u32>(ctx(), k_combat_vt + 232, k_value);
        st<u32>(ctx(), k_fighter_a + 44, k_matrix);
        vec(k_matrix + 48, 1.0f, 2.0f, 3.0f);
        st_f(ctx(), 0x004B40C0, 1.0f);
        st_f(ctx(), 0x004B40C8, 2.0f);
        st_f(ctx(), 0x004B40D0, 3.0f);
        st_f(ctx(), 0x004B40D8, 0.5f);
        st_f(ctx(), 0x004B40E0, 12.0f);
        st_f(ctx(), 0x004B45D8, 0.25f);
        st_f(ctx(), 0x004B45D0, 1.0f);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        st<u32>(ctx(), k_battle + 692, 0x0A92);
        st_f(ctx(), k_fighter_a + 34736 + 20, 9.0f);
        FighterSequenceRecord::victim.set(ctx(), k_rec, k_fighter_a);
    }
    void step(f32 dt) {
        st_f(ctx(), k_battle + 632, dt);
        call(ctx(), func_00333260, 0u, k_rec, 99.0f);
    }
    u32 phases() { return FighterSequenceRecord::phases.get(ctx(), k_rec); }
};

TEST_F(FighterSequenceTest, ThreePhases) {
    step(1.0f);  // timer 1.0: not past T1
    EXPECT_EQ(phases(), 0u);
    step(0.5f);
    EXPECT_EQ(phases(), 1u);
    EXPECT_EQ(ld_f(ctx(), k_fighter_a + 34796), 0.25f);
    EXPECT_EQ(calls_to(k_value).at(0).f[0], 0.0f);
    EXPECT_EQ(calls_to(k_mark).at(0).a[0], k_fighter_a + 128);
    step(1.0f);  // 2.5: the second phase holds the fighter 0.5 higher
    EXPECT_EQ(phases(), 3u);
    EXPECT_EQ(ld_f(ctx(), k_matrix + 52), 2.5f);
    EXPECT_EQ(ld<u8>(ctx(), k_fighter_a + 35120), 1u);
    vec(k_matrix + 48, 7.0f, 7.0f, 7.0f);
    step(0.25f);  // 2.75: held, byte +35120 cleared again
    EXPECT_EQ(ld<u8>(ctx(), k_fighter_a + 35120), 0u);
    EXPECT_EQ(ld_f(ctx(), k_matrix + 48), 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_matrix + 52), 2.5f);
    EXPECT_TRUE(calls_to(k_state).empty());
    step(0.25f);  // 3.0: not past T3
    EXPECT_TRUE(calls_to(k_state).empty());
    step(0.25f);
    EXPECT_EQ(phases(), 7u);
    ASSERT_EQ(calls_to(k_state).size(), 1u);
    auto b = calls_to(k_burst);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].a[0], 0x0A92u);
    EXPECT_EQ(b[0].a[2], 22u);
    EXPECT_EQ(ld_f(ctx(), b[0].a[1] + 52), 2.5f);
    EXPECT_EQ(ld_f(ctx(), k_fighter_a + 34796), 1.0f);
    EXPECT_EQ(calls_to(k_value).back().f[0], 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_fighter_a + 34736 + 20), 0.0f);
    auto d = calls_to(k_damage);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].a[1], 1u);
    EXPECT_EQ(d[0].f[0], 12.0f);
    // Past the third phase the timer goes on and the byte is cleared, nothing more.
    st<u8>(ctx(), k_fighter_a + 35120, 1);
    calls.clear();
    step(1.0f);
    EXPECT_EQ(FighterSequenceRecord::timer.get(ctx(), k_rec), 4.25f);
    EXPECT_EQ(ld<u8>(ctx(), k_fighter_a + 35120), 0u);
    EXPECT_TRUE(calls.empty());
}

// A large step runs the first two phases together; the third only on a later frame. Without a
// victim the step does nothing.
TEST_F(FighterSequenceTest, LargeStepAndNoVictim) {
    step(5.0f);
    EXPECT_EQ(phases(), 3u);
    EXPECT_TRUE(calls_to(k_state).empty());
    step(0.0f);
    EXPECT_EQ(phases(), 7u);
    FighterSequenceRecord::victim.set(ctx(), k_rec, 0);
    calls.clear();
    step(1.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(FighterSequenceRecord::timer.get(ctx(), k_rec), 5.0f);
}

}  // namespace
}  // namespace modes_d_test
