// The object, light, view-point and model commands: the values each passes to its screen method,
// the bit array, the light blocks, and the commands that wait on their method's answer.
#include "tests/guest/asset_screens/as_fixture.h"

namespace guest {
// The commands under test. Most of them only unpack their list and call one screen method, so the
// tests look mainly at the arguments that method receives.
GUEST_DECLARE_EU(func_001AA680);
GUEST_DECLARE_EU(func_001AA860);
GUEST_DECLARE_EU(func_001AA8E0);
GUEST_DECLARE_EU(func_001AA9F0);
GUEST_DECLARE_EU(func_001AAA60);
GUEST_DECLARE_EU(func_001AAB20);
GUEST_DECLARE_EU(func_001AACE0);
GUEST_DECLARE_EU(func_001AAF80);
GUEST_DECLARE_EU(func_001AB360);
GUEST_DECLARE_EU(func_001AB5F0);
GUEST_DECLARE_EU(func_001AB700);
GUEST_DECLARE_EU(func_001AA740);
GUEST_DECLARE_EU(func_001AA8D0);
}  // namespace guest

namespace fe_test {
namespace {

// Guest addresses of the called methods. SetUp fakes them all, so nothing behind the commands
// runs.
constexpr u32 k_switch = 0x0019EBD0, k_vector = 0x0019EC20, k_create = 0x0019EE90, k_light = 0x0019F130,
              k_timed_points = 0x0019F5D0, k_track = 0x0019FAE0, k_ready_vector = 0x0019FDD0,
              k_model_create = 0x001A0350, k_file_index = 0x00157370, k_widget_release = 0x001A13F0;

class ObjectCommandsTest : public AssetScreenTest {
protected:
    void SetUp() override {
        AssetScreenTest::SetUp();
        fake({k_switch, k_vector, k_create, k_light, k_timed_points, k_track, k_ready_vector, k_model_create,
              k_file_index, k_widget_release});
    }
};

// The values 1, 2, 3 select bit 63. The first word is at screen + 1048, so this is bit 31 of the
// second word, at +1052.
TEST_F(ObjectCommandsTest, BitArray) {
    // The words start with other bits set, to show that the command adds its bit and keeps the
    // rest: 0x10 becomes 0x80000010.
    st<u32>(ctx(), screen_ + 1048, 0x5);
    st<u32>(ctx(), screen_ + 1052, 0x10);
    run(ctx(), func_001AA680, screen_, args({I(1), I(2), I(3)}), 0u);  // bit 63
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 1048), 0x5u);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 1052), 0x80000010u);
    // Bits beyond the array (or a negative one) are refused.
    run(ctx(), func_001AA680, screen_, args({I(4), I(0), I(0)}), 0u);
    run(ctx(), func_001AA680, screen_, args({I(-1), I(0), I(0)}), 0u);
    // These words lie past the array and just before it, where an unchecked index would write.
    // They have to stay zero.
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 1064), 0u);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 1044), 0u);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 1068), 0u);
}

// After the first value a block of floats is either absent or complete. Flag bit 0 comes from the
// first value being non-zero and bit 1 from the block being there, so 1 alone gives 1, and 1 with
// a block gives 3.
TEST_F(ObjectCommandsTest, LightBlocksAreAllOrNothing) {
    auto& light = floats_of(k_light);
    struct Case {
        GuestFunction fn;
        std::vector<Arg> values;
        u32 kind, flags;
        f32 first[3], second[3], f;
    } cases[] = {
        {func_001AAA60, {I(1)}, 3, 1, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {func_001AAA60, {I(1), F(2.0f), F(3.0f), F(4.0f)}, 3, 3, {2, 3, 4}, {2, 3, 4}, 0.0f},
        {func_001AAB20, {I(0)}, 2, 0, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {func_001AAB20, {I(1), F(1), F(2), F(3), F(4), F(5), F(6), F(7)}, 2, 3, {1, 2, 3}, {4, 5, 6}, 7.0f},
        {func_001AACE0, {I(1), F(1), F(2), F(3), F(4), F(5), F(6)}, 1, 3, {1, 2, 3}, {4, 5, 6}, 0.0f},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        light.clear();
        run(ctx(), c.fn, screen_, args(c.values), 0u);
        auto l = calls_to(k_light);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].a[1], c.kind);
        EXPECT_EQ(l[0].a[2], c.flags);
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_EQ(ld_f(ctx(), l[0].a[3] + 4 * i), c.first[i]) << c.kind << i;
            EXPECT_EQ(ld_f(ctx(), l[0].a[4] + 4 * i), c.second[i]) << c.kind << i;
        }
        // The fourth component is 1.0 even when the block is absent and the other three are zero.
        EXPECT_EQ(ld_f(ctx(), l[0].a[3] + 12), 1.0f);
        // Kind 3 has a single vector and passes the same address for both arguments.
        if (c.kind == 3) { EXPECT_EQ(l[0].a[3], l[0].a[4]); }
        EXPECT_EQ(light[0][0], c.f);
    }
    // A block cut short ends the step without a call.
    g_calls.clear();
    // Two of the seven floats are there, which is neither an absent nor a complete block.
    run(ctx(), func_001AAB20, screen_, args({I(1), F(1), F(2)}), 0u);
    EXPECT_TRUE(calls_to(k_light).empty());
}

// These commands turn their method's answer into a wait: 0 gives 5, so the step is tried again,
// and anything else gives 0.
TEST_F(ObjectCommandsTest, WaitingCommandsAnswerTheirMethod) {
    struct Case {
        GuestFunction fn;
        std::vector<Arg> values;
        u32 method;
    } cases[] = {
        {func_001AA8E0, {I(1), F(1), F(2), F(3), F(4)}, k_vector},
        {func_001AA9F0, {I(1), I(2)}, k_create},
        {func_001AB5F0, {I(1), F(1), F(2), F(3), F(4)}, k_ready_vector},
        {func_001AB700, {I(1), I(2)}, k_model_create},
    };
    for (const Case& c : cases) {
        // The 7 shows that any non-zero answer counts as done, not just 1.
        for (u32 answer : {0u, 1u, 7u}) {
            g_calls.clear();
            on(c.method, [answer](GuestContext*) { return answer; });
            EXPECT_EQ(run(ctx(), c.fn, screen_, args(c.values), 0u), answer == 0 ? 5u : 0u);
        }
    }
    // The model create looks a name up only when there is one.
    EXPECT_TRUE(calls_to(k_file_index).empty());
    // g_calls still holds the last round, which ran the model create without a name, so its file
    // argument is 0.
    EXPECT_EQ(calls_to(k_model_create)[0].a[3], 0u);
    on(k_file_index, [](GuestContext*) { return 55u; });
    run(ctx(), func_001AB700, screen_, args({I(1), I(2), N("M")}), 0u);
    EXPECT_EQ(calls_to(k_model_create).back().a[3], 55u);
}

TEST_F(ObjectCommandsTest, ValuesPassedOn) {
    for (s32 v : {-1, 0, 5}) {
        g_calls.clear();
        run(ctx(), func_001AA860, screen_, args({I(3), I(v)}), 0u);
        // The value is reduced to 0 or 1 before it is passed on, and a negative one counts as set.
        EXPECT_EQ(calls_to(k_switch)[0].a[2], v != 0 ? 1u : 0u);
    }
    auto& track = floats_of(k_track);
    run(ctx(), func_001AB360, screen_, args({I(1), I(2), I(-3)}), 0u);
    // The integer is converted to a float with its sign kept. Read as unsigned, -3 would become a
    // huge positive number.
    EXPECT_EQ(track[0][0], -3.0f);
    auto& vec = floats_of(k_vector);
    run(ctx(), func_001AA8E0, screen_, args({I(1), F(1), F(2), F(3), F(9)}), 0u);
    EXPECT_EQ(vec[0][0], 9.0f);
    g_calls.clear();
    run(ctx(), func_001AAF80, screen_, args({F(1), F(2), F(3), F(4), F(5), F(6), I(30)}), 0u);
    auto p = calls_to(k_timed_points);
    ASSERT_EQ(p.size(), 1u);
    // The six floats form two points, and the last one is the third component of the second point,
    // at offset 8.
    EXPECT_EQ(ld_f(ctx(), p[0].a[2] + 8), 6.0f);
    EXPECT_EQ(p[0].a[3], 30u);
    EXPECT_EQ(run(ctx(), func_001AA740, screen_, 0u, 0u), 0u);
    EXPECT_EQ(run(ctx(), func_001AA8D0, screen_, 0u, 0u), 0u);
    // Neither command needs a list. The count covers both runs, so exactly one of the two makes
    // the release call.
    EXPECT_EQ(calls_to(k_widget_release).size(), 1u);
}

}  // namespace
}  // namespace fe_test
