// The battle's display presets: the stage's row for code 0, the fixed records for 1 to 3, and
// the five words handed on to the object list as they stand.
#include <cstring>

#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002F8910);
GUEST_DECLARE_EU(func_002F8A30);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 HANDLE = 0x00656000;
struct Applied {
    u32 handle, selector;
    u32 floats[4];
};
std::vector<Applied> g_applied;

// The fetches fill their record with five words marked with the fetch and the row.
void fill(GuestContext* ctx, u32 out, u32 mark) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, out + 4 * i, mark + i);
}
template <u32 Code>
void fake_fixed(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00307000 + Code);
    fill(ctx, arg<0>(ctx), 0x10000 * Code);
}
void fake_stage_row(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00307800);
    fill(ctx, arg<0>(ctx), 0xA0000000 + 0x100 * arg<1>(ctx));
}
void fake_apply(GuestContext* ctx, u32) {
    Applied a{arg<0>(ctx), arg<1>(ctx), {}};
    for (u32 i = 0; i < 4; ++i) {
        f32 f = ctx->fpr[12 + i];
        std::memcpy(&a.floats[i], &f, 4);
    }
    g_applied.push_back(a);
}

class DisplayPresetTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_applied.clear();
        fake(0x00307710, fake_fixed<3>, "preset 3");
        fake(0x00307760, fake_fixed<2>, "preset 2");
        fake(0x003077B0, fake_fixed<1>, "preset 1");
        fake(0x00307800, fake_stage_row, "stage preset");
        fake(0x003B79C0, fake_apply, "apply");
        BattleState::object_list.set(ctx(), B, HANDLE);
    }
};

TEST_F(DisplayPresetTest, EachCodeHandsItsFiveWordsToTheObjectList) {
    struct Case {
        u32 code;
        u16 stage;
        u32 mark;  // the first word handed on
    } cases[] = {{0, 2, 0xA0000200}, {0, 5, 0xA0000500}, {1, 5, 0x10000}, {2, 5, 0x20000}, {3, 0, 0x30000},
                 {0x10003, 0, 0x30000}};  // only the code's low 16 bits count
    for (const Case& c : cases) {
        SetUp();
        BattleState::stage_number.set(ctx(), B, c.stage);
        call(ctx(), func_002F8A30, 0, B, c.code);
        ASSERT_EQ(g_applied.size(), 1u) << c.code;
        EXPECT_EQ(g_applied[0].handle, HANDLE);
        EXPECT_EQ(g_applied[0].selector, c.mark);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(g_applied[0].floats[i], c.mark + 1 + i) << c.code;
    }
}

TEST_F(DisplayPresetTest, AnUnknownCodeLeavesTheOutputRecordAlone) {
    constexpr u32 OUT = 0x00657000;
    for (u32 code : {4u, 0xFFFFu}) {
        fill(ctx(), OUT, 0x5555);
        call(ctx(), func_002F8910, 0, code, 1u, OUT);
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), OUT + 4 * i), 0x5555 + i) << code;
    }
    EXPECT_TRUE(engine_test::g_calls.empty());
    call(ctx(), func_002F8910, 0, 0u, 0x10007u, OUT);  // the row's low 16 bits
    EXPECT_EQ(ld<u32>(ctx(), OUT), 0xA0000700);
}

}  // namespace
