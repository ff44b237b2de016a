// The video mode's numbers for each value of the word, and the constants that ignore it.
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002BF940);
// The functions declared with two addresses are the ones that the Japanese test runs after
// select(1).
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);
GUEST_DECLARE_EU(func_002BF9B0);
GUEST_DECLARE_EU(func_002BF9D0);
GUEST_DECLARE_EU(func_002BFA40);
GUEST_DECLARE_EU(func_002BFA70);
}  // namespace guest

namespace fe_test {
namespace {

class VideoModeTest : public FrontEndTest {};

TEST_F(VideoModeTest, NumbersOfEachMode) {
    fake({0x002A8520});
    struct Case {
        s32 word;
        f32 height, rate;
        // Word 2 is the one value that gives 512 lines at 50 Hz. The values 0, 1 and 3 share the
        // 448 line, 60 Hz result, so 3 shows that there is no upper check.
        u32 flag60, standard;
    } cases[] = {{2, 512.0f, 50.0f, 0, 3}, {1, 448.0f, 60.0f, 1, 2}, {0, 448.0f, 60.0f, 1, 2}, {3, 448.0f, 60.0f, 1, 2}};
    for (const Case& c : cases) {
        g_calls.clear();
        st<s32>(ctx(), fe_video_mode_word, c.word);
        u32 bits = run(ctx(), func_002BF970);
        EXPECT_EQ(ctx()->fpr[0], c.height) << c.word;
        // The height is returned twice, as a float in fpr 0 and as its bit pattern in the integer
        // result, 0x44000000 for 512. The mode word itself is left in V1.
        EXPECT_EQ(bits, __builtin_bit_cast(u32, c.height));
        EXPECT_EQ((s32)reg(ctx(), V1), c.word);
        run(ctx(), func_002BFA40);
        EXPECT_EQ(ctx()->fpr[0], c.rate) << c.word;
        EXPECT_EQ(run(ctx(), func_002BFA70), c.flag60) << c.word;
        run(ctx(), func_002BF9A0);
        EXPECT_EQ(ctx()->fpr[0], 512.0f);
        run(ctx(), func_002BF940);
        EXPECT_EQ(ctx()->fpr[0], 448.0f);

        u32 sp = reg(ctx(), SP);
        run(ctx(), func_002BF9D0, 0x00C01000u);
        EXPECT_EQ(reg(ctx(), SP), sp);
        ASSERT_EQ(calls_to(0x002A8520).size(), 1u);
        const Call d = calls_to(0x002A8520)[0];
        const u32 want[8] = {0x00C01000u, sp - 16, 0, 1, c.standard, 0, 0, 49};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(d.a[i], want[i]) << c.word << " argument " << i;
        const s32 rect[4] = {0, 0, 512, 512};
        // The rectangle was built in the callee's stack frame, which is already released, so it
        // has to be read before another guest call reuses that space. It stays 512 by 512 in every
        // mode.
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<s32>(ctx(), sp - 16 + 4 * i), rect[i]);
    }
    // This is the bit pattern of 0.7f, returned in the integer register.
    EXPECT_EQ(run(ctx(), func_002BF9B0), 0x3F333333u);
}

TEST_F(VideoModeTest, JapaneseHeightReadsItsOwnWord) {
    select(1);
    struct Case {
        s32 word;
        f32 height;
    } cases[] = {{2, 512.0f}, {1, 448.0f}};
    for (const Case& c : cases) {
        st<s32>(ctx(), 0x005070AC, c.word);
        // It is held at 2 so that a read of the wrong word would give 512 in the second case,
        // where 448 is expected.
        st<s32>(ctx(), 0x0050022C, 2);  // the European word's address is other data there
        run(ctx(), func_002BF970);
        EXPECT_EQ(ctx()->fpr[0], c.height) << c.word;
        run(ctx(), func_002BF9A0);
        EXPECT_EQ(ctx()->fpr[0], 512.0f);
    }
}

}  // namespace
}  // namespace fe_test
