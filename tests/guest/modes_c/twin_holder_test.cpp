// The twin holder mode: its two events fill their holders (letting the old object go), the frame
// update polls them only during a battle, the release steps empty both, the destructor frees
// only for positive flags.
#include "tests/guest/modes_c/modes_c_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0032DD50);
GUEST_DECLARE_EU(func_0032DB90);
GUEST_DECLARE_EU(func_0032DC40);
GUEST_DECLARE_EU(func_0032DC80);
GUEST_DECLARE_EU(func_0032DCB0);
GUEST_DECLARE_EU(func_0032DD10);
}  // namespace guest

namespace modes_c_test {
namespace {

constexpr u32 k_mode = 0x00600000, k_a = 0x00610000, k_b = 0x00611000, k_c = 0x00612000;

class TwinHolderTest : public ModesCTest {
protected:
    void SetUp() override {
        ModesCTest::SetUp();
        for (u32 k = 0; k < 160; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);  // no poll: test set-up
        call(ctx(), func_0032DD50, 0u, k_mode, k_combat_a);
        object(k_a);
        object(k_b);
        object(k_c);
        calls.clear();
    }
    void event(u32 object, u32 code) { call(ctx(), func_0032DCB0, 0u, k_mode, object, code); }
    u32 first() { return ld<u32>(ctx(), k_mode + 144); }
    u32 second() { return ld<u32>(ctx(), k_mode + 152); }
};

TEST_F(TwinHolderTest, ConstructionLeavesBothHoldersEmpty) {
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DEB40u);
    EXPECT_EQ(GameMode::owner.get(ctx(), k_mode), k_combat_a);
    for (u32 o : {144u, 148u, 152u, 156u}) EXPECT_EQ(ld<u8>(ctx(), k_mode + o), 0u) << o;
    EXPECT_EQ(call(ctx(), func_0032DD50, 0u, k_mode, k_combat_a), k_mode);
}

TEST_F(TwinHolderTest, EventsFillTheirHoldersAndLetTheOldObjectGo) {
    event(k_a, 308);
    event(k_b, 309);
    EXPECT_EQ(first(), k_a);
    EXPECT_EQ(second(), k_b);
    EXPECT_TRUE(calls_to(k_release).empty());
    event(k_c, 308);  // the first object is let go through its slot +88 before the new one is held
    EXPECT_EQ(targets(k_release), std::vector<u32>{k_a});
    EXPECT_EQ(first(), k_c);
    EXPECT_EQ(second(), k_b);
    EXPECT_TRUE(calls_to(k_param).empty());
}

TEST_F(TwinHolderTest, OtherCodesReachTheBaseHook) {
    event(k_a, 47);
    EXPECT_EQ(GameMode::second_marker.get(ctx(), k_mode), 1u);
    event(k_a, 46);
    EXPECT_EQ(GameMode::first_marker.get(ctx(), k_mode), 1u);
    ASSERT_EQ(calls_to(k_overlay_start).size(), 1u);
    event(k_a, 310);
    event(k_a, 0x10134);  // only the low half is the code
    EXPECT_EQ(first(), k_a);
    EXPECT_EQ(second(), 0u);
}

TEST_F(TwinHolderTest, FramePollsOnlyDuringABattle) {
    event(k_a, 308);
    event(k_b, 309);
    idle.insert(k_b);
    st<u32>(ctx(), battle_state_ptr, 0);
    call(ctx(), func_0032DD10, 0u, k_mode, 1.5f);
    EXPECT_TRUE(calls_to(k_busy).empty());
    ASSERT_EQ(calls_to(k_overlay_step).size(), 2u);
    EXPECT_EQ(calls_to(k_overlay_step)[0].f[0], 1.5f);
    EXPECT_EQ(second(), k_b);

    st<u32>(ctx(), battle_state_ptr, k_battle);
    call(ctx(), func_0032DD10, 0u, k_mode, 1.0f);
    EXPECT_EQ(targets(k_busy), (std::vector<u32>{k_a, k_b}));
    EXPECT_EQ(targets(k_release), std::vector<u32>{k_b});
    EXPECT_EQ(first(), k_a);
    EXPECT_EQ(second(), 0u);
}

TEST_F(TwinHolderTest, ReleaseStepsEmptyBothHolders) {
    for (auto step : {func_0032DC40, func_0032DC80}) {
        calls.clear();
        call(ctx(), step, 0u, k_mode);  // a fresh or emptied mode lets nothing go
        EXPECT_TRUE(calls_to(k_release).empty());
        event(k_a, 308);
        event(k_b, 309);
        call(ctx(), step, 0u, k_mode);
        EXPECT_EQ(targets(k_release), (std::vector<u32>{k_a, k_b}));
        EXPECT_EQ(first(), 0u);
        EXPECT_EQ(second(), 0u);
    }
}

TEST_F(TwinHolderTest, DestructorFreesOnlyForPositiveFlags) {
    struct Case {
        u32 flags;
        bool frees;
    };
    for (const Case& c : {Case{1, true}, Case{0x8001, false}, Case{0x10000, false}, Case{0xFFFFFFFF, false}}) {
        calls.clear();
        event(k_a, 308);
        calls.clear();
        EXPECT_EQ(call(ctx(), func_0032DB90, 0u, k_mode, c.flags), k_mode);
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), GameMode::vt_base);
        EXPECT_EQ(targets(k_overlay_release), (std::vector<u32>{k_mode + 16, k_mode + 80, k_mode + 80, k_mode + 16}));
        EXPECT_EQ(calls_to(k_free).size(), c.frees ? 1u : 0u) << c.flags;
        EXPECT_TRUE(calls_to(k_release).empty());  // the holders are the release steps' work
    }
    calls.clear();
    EXPECT_EQ(call(ctx(), func_0032DB90, 0u, 0u, 1u), 0u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace modes_c_test
