// The fighter's gauge display, the Aurix segment count and the stage preset records' element
// copy and destructor.
#include <cstdio>

#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002E3A30);
GUEST_DECLARE2(func_002E3A70, 0x002E3A70, 0x002E80B0);
GUEST_DECLARE_EU(func_002E3D20);
GUEST_DECLARE2(func_002E5910, 0x002E5910, 0x002EA010);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

f32 g_aurix;
void fake_aurix(GuestContext* ctx, u32) { ret_f(ctx, g_aurix); }

class GaugeTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        for (u32 a : {0x001E51A0u, 0x0031E8C0u, 0x0031E8D0u, 0x0031EAB0u, 0x0031AF80u}) recorder(a);
        fake(0x0031ECF0, fake_aurix, "aurix gauge");
        build(F0);
        sides();
    }
};

TEST_F(GaugeTest, TheShownLevelAndTheCharge) {
    GuestContext* c = ctx();
    struct Case {
        u32 level, shown;
        s32 phase;
        f32 time;
        u32 charge;
    } cases[] = {{4, 7, 0, 0.0f, 1}, {3, 3, 3, 4.0f, 1}, {2, 0, 3, 4.01f, 0}, {5, 0, 2, 9.0f, 1}};
    for (const Case& k : cases) {
        SetUp();
        recorder(0x0031E8C0, k.level);
        Fighter::status.set(c, F0, (u32)k.phase);
        Fighter::state_time.set(c, F0, k.time);
        call(c, func_002E5910, 0, F0);
        EXPECT_EQ(calls_to(0x001E51A0)[0].a[2], k.shown) << k.level;
        EXPECT_EQ(calls_to(0x0031E8D0)[0].a[2], k.charge) << k.time;
        EXPECT_TRUE(calls_to(0x0031EAB0).empty());  // no drop: the state stayed
    }
}

TEST_F(GaugeTest, SegmentsAreNinthsOfTheScale) {
    st_f(ctx(), 0x004B8498, 300.0f);
    struct Case {
        f32 gauge;
        u32 n;
    } cases[] = {{300.0f, 9}, {0.0f, 0}, {100.0f, 3}, {99.0f, 2}};
    for (const Case& k : cases) {
        g_aurix = k.gauge;
        EXPECT_EQ(call(ctx(), func_002E3D20, 0, F0), k.n) << k.gauge;
    }
}

TEST_F(GaugeTest, PresetElementsAndRecords) {
    GuestContext* c = ctx();
    constexpr u32 D = 0x007E0000, S = 0x007E1000;
    for (u32 i = 0; i < 64; i += 4) {
        st<u32>(c, S + i, 0x100 + i);
        st<u32>(c, D + i, 0xAA);
    }
    EXPECT_EQ(call(c, func_002E3A30, 0, D, S), D);
    EXPECT_EQ(ld<u32>(c, D + 28), 0x100u + 28);
    EXPECT_EQ(ld<u32>(c, D + 32), 0xAAu);  // its own table pointer
    EXPECT_EQ(ld<u32>(c, D + 60), 0x100u + 60);
    for (u32 flags : {0u, 1u, 0x8000u}) {
        SetUp();
        EXPECT_EQ(call(c, func_002E3A70, 0, D, flags), D);
        EXPECT_EQ(calls_to(0x00102360)[0].a[3], 2u);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags == 1 ? 1u : 0u) << flags;
    }
}

// The Japanese set destructor (0x2E80B0) hands the Japanese element destructor (0x178E60) to the
// array destruction; the kind-0 part's destructor has no Japanese record, so it ends there.
TEST_F(GaugeTest, TheJapaneseSetDestructorHandsOnTheJapaneseElementDestructor) {
    EXPECT_EXIT(
        {
            g_release_index = 1;
            fake(0x00102360, [](GuestContext* c, u32) { fprintf(stderr, "elements destroyed by %08X\n", arg<1>(c)); },
                 "array destroy");
            call(ctx(), func_002E3A70, 0, 0x007E0000u, 0u);
        },
        ::testing::ExitedWithCode(1), "elements destroyed by 00178E60.*call to func_002B30A0, which is not built for the Japanese release");
}

// The Japanese gauge display runs its own body over the Japanese gauge record functions; the
// model part's shown level (func_001E51A0) has no Japanese record, so it ends there.
TEST_F(GaugeTest, TheJapaneseDisplayRunsUpToTheShownLevel) {
    EXPECT_EXIT(
        {
            g_release_index = 1;
            recorder(0x003238B0);  // gauge record: state while alive
            recorder(0x003236A0, 4);  // gauge record: the level
            call(ctx(), func_002E5910, 0, F0);
        },
        ::testing::ExitedWithCode(1), "func_001E51A0.*return address 002EA010");
}

}  // namespace
