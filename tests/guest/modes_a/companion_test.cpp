// The sprite-table companions' pass and destructor, and the computer controller's construction,
// with the game-mode base's services faked at their addresses.
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00316790);
GUEST_DECLARE_EU(func_00316F20);
GUEST_DECLARE_EU(func_003166E0);
GUEST_DECLARE_EU(func_00316E70);
GUEST_DECLARE_EU(func_003167F0);
GUEST_DECLARE2(func_00315820, 0x00315820, 0x0031A660);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_comp = 0x00580000, k_manager = 0x00590000, k_mode = 0x005A0000, k_other = 0x005B0000;
constexpr u32 k_base = 0x001E8730, k_build = 0x0030A380, k_pass = 0x001E8100, k_delete = 0x001022C0, k_free = 0x001004B0;

class CompanionTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_base, k_build, k_pass, k_delete, k_free, 0x001E8950u, 0x001E8960u, 0x002FF680u, 0x003B6AE0u,
                    0x00D70000u});
        answers[0x001E8950] = 8;
        answers[0x001E8960] = 8;
        st<u32>(ctx(), k_comp + 4, k_manager);  // the base constructor is a fake
    }
};

// The pass runs when the mode or else the companion has flag bit 1; it hands over the count 8.
TEST_F(CompanionTest, PassRunsOnlyWhenAFlagAsksForIt) {
    struct Case {
        u32 mode;
        u16 mode_flags;
        u32 other;
        u16 other_flags;
        bool runs;
    } cases[] = {{0, 0, 0, 0, false}, {k_mode, 2, 0, 0, true}, {k_mode, 1, k_other, 2, true},
                 {k_mode, 1, k_other, 4, false}, {0, 0, k_other, 3, true}};
    for (const Case& c : cases) {
        calls.clear();
        st<u32>(ctx(), k_manager + 4016, c.mode);
        st<u32>(ctx(), k_manager + 4020, c.other);
        st<u16>(ctx(), k_mode, c.mode_flags);
        st<u16>(ctx(), k_other, c.other_flags);
        call(ctx(), func_003166E0, 0u, k_comp, 0.5f);
        auto pass = calls_to(k_pass);
        ASSERT_EQ(pass.size(), c.runs ? 1u : 0u);
        if (!c.runs) continue;
        EXPECT_EQ(pass[0].a[1], k_comp + 8);
        EXPECT_EQ(pass[0].a[2], 0x004A8ED0u);
        EXPECT_EQ(pass[0].a[3], 8u);
        EXPECT_EQ(pass[0].f[0], 0.5f);
    }
    calls.clear();
    st<u32>(ctx(), k_manager + 4016, k_mode);
    st<u16>(ctx(), k_mode, 2);
    call(ctx(), func_00316E70, 0u, k_comp, 0.5f);
    EXPECT_EQ(calls_to(k_pass)[0].a[2], 0x004A8E30u);
}

TEST_F(CompanionTest, BuildAndDestroy) {
    EXPECT_EQ(call(ctx(), func_00316F20, 0u, k_comp, k_manager), k_comp);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), 0x004DE320u);
    EXPECT_EQ(calls_to(k_build)[0].a[2], 0x004B8388u);
    for (u32 flag : {0u, 0xFFFFFFFFu, 1u}) {
        calls.clear();
        st<u32>(ctx(), k_comp + 12, 0x5000);
        EXPECT_EQ(call(ctx(), func_003167F0, 0u, k_comp, flag), k_comp);
        EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), 0x004D08F0u);
        ASSERT_EQ(calls_to(k_delete).size(), 1u);
        EXPECT_EQ(calls_to(k_delete)[0].a[0], 0x5000u);
        EXPECT_EQ(ld<u32>(ctx(), k_comp + 12), 0u);
        EXPECT_EQ(calls_to(k_free).size(), flag == 1 ? 1u : 0u);
    }
    EXPECT_EQ(call(ctx(), func_003167F0, 0u, 0u, 1u), 0u);
}

// The computer controller: its class table, the decision member, and the element set up through
// its class's own slot +8; the bytes after the element stay as the heap left them.
TEST_F(CompanionTest, ComputerControllerConstruction) {
    u32 b = 0x005C0000;
    st<u32>(ctx(), 0x004DE1A8 + 8, 0x00D70000);
    st<u32>(ctx(), b + 356, 0xA5A5A5A5);
    EXPECT_EQ(call(ctx(), func_00315820, 0u, b), b);
    EXPECT_EQ(ld<u32>(ctx(), b + 8), 0x004DE0D0u);
    EXPECT_EQ(ld<u32>(ctx(), b + 352), 0x004DE1A8u);
    EXPECT_EQ(calls_to(0x003B6AE0)[0].a[0], b + 24);
    ASSERT_EQ(calls_to(0x00D70000).size(), 1u);
    EXPECT_EQ(calls_to(0x00D70000)[0].a[0], b + 344);
    EXPECT_EQ(ld<u32>(ctx(), b + 356), 0xA5A5A5A5u);
}

// The Japanese controller's construction starts with the FighterController base, which has no
// Japanese address: it ends there.
TEST_F(CompanionTest, TheJapaneseControllerConstructionStopsAtItsBase) {
    install(1);
    EXPECT_DEATH(call(ctx(), func_00315820, 0u, 0x005C0000u), "func_002FF680, which is not built for the Japanese release");
}

}  // namespace
}  // namespace modes_a_test
