// The looping curve's start and restart over a fake curve step, its setters and the bit setter.
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002266A0);
GUEST_DECLARE_EU(func_00226640);
GUEST_DECLARE_EU(func_002267F0);
GUEST_DECLARE_EU(func_00226750);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_evaluate = 0x001F1AB0;

class LoopingCurveTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_evaluate});
        st_f(ctx(), 0x00523A10, 0.5f);
        // The fake step moves x one unit toward the target and clears the moving bit on arrival.
        on(k_evaluate, [](GuestContext* c) {
            u32 r = arg<0>(c);
            f32 x = ld_f(c, r + 16) + 1.0f;
            if (x >= ld_f(c, r + 32)) {
                x = ld_f(c, r + 32);
                st<u8>(c, r, ld<u8>(c, r) & ~2u);
            }
            st_f(c, r + 16, x);
            return 0u;
        });
    }
};

TEST_F(LoopingCurveTest, SawsFromZeroToTheTarget) {
    u32 c = mem(96);
    st_f(ctx(), c + 16, 9.0f);
    st_f(ctx(), c + 20, 7.0f);
    guest::call(ctx(), func_002266A0, 0x00100008u, c, 3u, 2.0f, 40.0f);
    EXPECT_EQ(ld<u16>(ctx(), c + 2), 3u);
    EXPECT_EQ(ld<u8>(ctx(), c) & 2, 2);
    EXPECT_EQ(ld_f(ctx(), c + 16), 0.0f);
    EXPECT_EQ(ld_f(ctx(), c + 32), 2.0f);
    EXPECT_EQ(ld_f(ctx(), c + 56), 2.0f);
    EXPECT_EQ(ld_f(ctx(), c + 52), 40.0f);
    EXPECT_EQ(ld<u8>(ctx(), c + 81), 1u);
    EXPECT_EQ(ld<s32>(ctx(), c + 84), 3);
    // Steps: 1, 2 (arrived), then the restart sets 0 and steps once: 1.
    const f32 want[] = {1.0f, 2.0f, 1.0f, 2.0f};
    for (f32 x : want) {
        run(ctx(), func_00226640, c);
        EXPECT_EQ(ld_f(ctx(), c + 16), x);
    }
    EXPECT_EQ(calls_to(k_evaluate)[0].f12, 0.5f);
    g_calls.clear();
    st<u8>(ctx(), c + 80, 1);  // held: neither restarted nor stepped
    run(ctx(), func_00226640, c);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ld_f(ctx(), c + 16), 2.0f);

    // The move setter always aims y at 0.
    st_f(ctx(), c + 20, 7.0f);
    guest::call(ctx(), func_002267F0, 0x00100008u, c, 5.0f, 10.0f);
    EXPECT_EQ(ld_f(ctx(), c + 36), 0.0f);
    EXPECT_EQ(ld_f(ctx(), c + 60), -7.0f);
    EXPECT_EQ(ld_f(ctx(), c + 56), 3.0f);
}

TEST_F(LoopingCurveTest, BitSet) {
    struct Case {
        s32 index;
        u32 byte;
        u8 bits;
    } cases[] = {{9, 1, 0x02}, {7, 0, 0x80}, {0, 0, 0x01}, {-1, 0, 0x00}};
    for (const Case& c : cases) {
        u32 bits = mem(16) + 4;
        run(ctx(), func_00226750, bits, (u32)c.index);
        EXPECT_EQ(ld<u8>(ctx(), bits + c.byte), c.bits) << c.index;
        EXPECT_EQ(ld<u8>(ctx(), bits - 1), 0u);  // a negative index writes nothing before the array
    }
}

}  // namespace
}  // namespace fe_test
