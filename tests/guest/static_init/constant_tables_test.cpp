// The constant tables: the converted count in its 56 halfwords, the angles in radians, the
// random-pick table by the answer it asks for, and the layout and vector tables.
#include <gtest/gtest.h>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE2(func_004C4450, 0x004C4450, 0x004CAD50);
GUEST_DECLARE2(func_004C44F0, 0x004C44F0, 0x004CADF0);
GUEST_DECLARE2(func_004C54C0, 0x004C54C0, 0x004CBDC0);
GUEST_DECLARE2(func_004C5570, 0x004C5570, 0x004CBE70);
GUEST_DECLARE2(func_004C5640, 0x004C5640, 0x004CBF40);
GUEST_DECLARE2(func_004C8010, 0x004C8010, 0x004CE910);
GUEST_DECLARE2(func_004C8100, 0x004C8100, 0x004CEA00);
GUEST_DECLARE2(func_004C85C0, 0x004C85C0, 0x004CEEC0);
GUEST_DECLARE2(func_004C85E0, 0x004C85E0, 0x004CEEE0);
GUEST_DECLARE2(func_004C8680, 0x004C8680, 0x004CEF80);
}  // namespace guest

namespace {

using namespace guest;

// The fake is a plain function with no object behind it, so its answer and its call count are kept
// here. A test sets the first and clears the second before each run.
u32 g_answer, g_asked;
void answer(GuestContext* ctx, u32) {
    ++g_asked;
    ret(ctx, g_answer);
}

class ConstantTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The addresses in these tests belong to the first of each pair declared above: the inner
        // entry 0x004C5054, for one, lies past 0x004C44F0 but below 0x004CADF0.
        g_release_index = 0;
        h.install({{0x0023FC40, 4, answer, "answer"}});
    }
    GuestContext* ctx() { return &h.ctx; }
    void expect_vec(u32 at, f32 x, f32 y, f32 z, f32 w) {
        EXPECT_EQ(ld_f(ctx(), at), x) << std::hex << at;
        EXPECT_EQ(ld_f(ctx(), at + 4), y) << std::hex << at;
        EXPECT_EQ(ld_f(ctx(), at + 8), z) << std::hex << at;
        EXPECT_EQ(ld_f(ctx(), at + 12), w) << std::hex << at;
    }
    testing_support::GuestHarness h;
};

TEST_F(ConstantTablesTest, TheCountIsConvertedIntoEveryHalfword) {
    // The value is cut toward zero and its low 16 bits are kept: 65600 - 65536 = 64, and -3.7
    // becomes -3, or 0xFFFD. From 2147483648 upward a signed word is too small, yet the low bits
    // must still be right: 3000000000 is 0xB2D05E00, which gives 0x5E00.
    const struct {
        f32 value;
        u16 count;
    } cases[] = {{60.0f, 60}, {65600.0f, 64}, {2147483648.0f, 0}, {-3.7f, 0xFFFD}, {3000000000.0f, (u16)(3000000000u - 2147483648u)}};
    for (const auto& c : cases) {
        st_f(ctx(), 0x004B8490, c.value);
        st<u16>(ctx(), 0x004102F6, 0x5A5A);  // a neighbour of the first target
        call(ctx(), func_004C44F0, 0);
        // Seven of the targets serve as samples, the first among them.
        for (u32 at : {0x4102F4u, 0x41030Cu, 0x410474u, 0x4104ECu, 0x410794u, 0x4107C4u, 0x41099Cu})
            EXPECT_EQ(ld<u16>(ctx(), at), c.count) << c.value << " at " << std::hex << at;
        EXPECT_EQ(ld<u16>(ctx(), 0x004102F6), 0x5A5Au);
    }
    // The inner entry: $a1's low halfword first, then the current $f0 for the last 15.
    st<u16>(ctx(), 0x004102F4, 0x1111);
    // The loop left 3000000000 at 0x004B8490, so a 7 in the later targets proves that the register
    // is used and memory is not read again.
    ctx()->fpr[0] = 7.0f;
    call_at(ctx(), func_004C44F0, 0x004C5054, 0, 0u, 0x12345u);
    EXPECT_EQ(ld<u16>(ctx(), 0x004107C4), 0x2345u);
    EXPECT_EQ(ld<u16>(ctx(), 0x004107DC), 7u);
    EXPECT_EQ(ld<u16>(ctx(), 0x0041099C), 7u);
    // A target written before the inner entry is reached must keep its mark.
    EXPECT_EQ(ld<u16>(ctx(), 0x004102F4), 0x1111u);
}

TEST_F(ConstantTablesTest, AnglesBecomeRadians) {
    st_f(ctx(), 0x004FFF8C, 90.0f);
    st_f(ctx(), 0x004FFF90, 180.0f);
    st_f(ctx(), 0x004FFF94, 45.0f);
    call(ctx(), func_004C85E0, 0);
    // 90 * pi / 180. The comparison is exact, so the last bit of the product matters too.
    EXPECT_EQ(ld_f(ctx(), 0x004B9DB0), 1.5707964f);
    EXPECT_EQ(ld_f(ctx(), 0x004B9DB4), 3.1415927f);
    EXPECT_EQ(ld_f(ctx(), 0x004B9DB8), 0.7853982f);
    EXPECT_EQ(ld_f(ctx(), 0x004B9DBC), 1.0f);
    expect_vec(0x004B9DC0, -0.5145f, 0.6588f, 0.0f, 1.0f);
}

TEST_F(ConstantTablesTest, RandomPickTableFollowsTheAnswer) {
    const struct {
        u32 answer;
        // The first four picks are the same for both answers; only the last four follow the
        // answer.
        s16 want[8];
    } cases[] = {{2, {7, 4, 6, 5, -1, -1, -2, -2}}, {0, {7, 4, 6, 5, 1, 1, -1, -1}}};
    for (const auto& c : cases) {
        g_answer = c.answer;
        g_asked = 0;
        call(ctx(), func_004C5570, 0);
        // The count is checked because a fixed answer cannot show in the table how often the
        // question was put.
        EXPECT_EQ(g_asked, 8u);
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<s16>(ctx(), 0x004B2B80 + 2 * i), c.want[i]) << c.answer << " " << i;
    }
}

TEST_F(ConstantTablesTest, LayoutVectorAndCopiedTables) {
    // These words lie between the last layout value at 0x004B2774 and the vector at 0x004B2780,
    // and must survive.
    st<u32>(ctx(), 0x004B2778, 0xAAAA0001);
    st<u32>(ctx(), 0x004B277C, 0xAAAA0002);
    // The next three are sources the initialisers copy from, so they must be in place before the
    // calls. The first is copied as a whole word; of the other two only the low halves, 0xBEEF and
    // 0xF00D, arrive.
    st<u32>(ctx(), 0x004B3F88, 0x3F123456);
    st<u32>(ctx(), 0x004B4030, 0x0001BEEF);
    st<u32>(ctx(), 0x004B43A8, 0x7777F00D);
    st<u32>(ctx(), 0x004B4010, 0xBBBBBBBB);  // between two mode vectors
    for (GuestFunction init : {func_004C4450, func_004C54C0, func_004C5640, func_004C8010, func_004C8100,
                               func_004C85C0, func_004C8680})
        call(ctx(), init, 0);
    const std::pair<u32, f32> layout[] = {{0x4B2760, 16.0f}, {0x4B2768, 480.0f}, {0x4B276C, 160.0f}, {0x4B2774, 184.0f}};
    for (const auto& [at, v] : layout) EXPECT_EQ(ld_f(ctx(), at), v) << std::hex << at;
    EXPECT_EQ(ld<u32>(ctx(), 0x004B2778), 0xAAAA0001u);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B277C), 0xAAAA0002u);
    expect_vec(0x004B2780, 16.0f, 272.0f, 16777214.0f, 1.0f);
    expect_vec(0x004B2790, 16.0f, 256.0f, 16777214.0f, 1.0f);
    expect_vec(0x00539C00, 0.5f, 0.5f, 1.0f, 0.5f);
    expect_vec(0x00539C10, 0.0f, 0.0f, 0.0f, 0.5f);
    expect_vec(0x004B4200, 0.0f, 0.0f, 5.0f, 1.0f);
    expect_vec(0x004B4340, 0.0f, 0.0f, 3.0f, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B4010), 0xBBBBBBBBu);
    expect_vec(0x004B7680, 0.0f, 300.0f, 220.0f, 1.0f);
    expect_vec(0x0053BE40, 1.0f, 0.5f, 0.5f, 1.0f);
    expect_vec(0x0053BEA0, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B86C8), 0x3F123456u);
    EXPECT_EQ(ld<u16>(ctx(), 0x004BCDB2), 0xBEEFu);
    // One source halfword goes to two places, 4 bytes apart.
    EXPECT_EQ(ld<u16>(ctx(), 0x004BCDB6), 0xBEEFu);
    EXPECT_EQ(ld<u16>(ctx(), 0x004BD496), 0xF00Du);
}

}  // namespace
