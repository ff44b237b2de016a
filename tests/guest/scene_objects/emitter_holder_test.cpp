// The emitter holder's set-up, release and destructor over recording fakes.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Runs one emitter holder through set-up, release and destruction, and checks the calls made on
// the emitter part embedded at 352. The steps share one object, but the fakes do not build the
// part, so the test fills in the table pointer the release needs. The destructor is then run once
// per flag value on that same block.
GUEST_DECLARE_EU(func_002BBB30);
GUEST_DECLARE_EU(func_002BBC70);
GUEST_DECLARE_EU(func_002BBCB0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_append = 0x001B50F0, k_clear = 0x001B56D0, k_reset = 0x001B5750, k_test_state = 0x001EA540,
              k_blend = 0x001EA620, k_part_dtor = 0x002049E0, k_setup = 0x00222680, k_node_dtor = 0x002409D0,
              k_slots = 0x00022000;

class EmitterHolderTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_append, k_clear, k_reset, k_test_state, k_blend, k_part_dtor, k_setup, k_node_dtor});
        // The three class tables the destructor installs are pointed at the test slots, so its
        // virtual calls are recorded too.
        for (u32 vt : {0x004DBD30u, 0x004CD7D0u, 0x004C8AE0u}) table(vt, k_slots);
    }
};

TEST_F(EmitterHolderTest, SetUpReleaseDestroy) {
    u32 o = mem(1056);
    run(ctx(), func_002BBCB0, o);
    const Call s = calls_to(k_setup).at(0);
    EXPECT_EQ(s.a[0], o + 352);
    EXPECT_EQ(s.a[1], 64u);
    // As floats these words are 1/64 and, in the fourth component, 1/128.
    EXPECT_EQ(ld<u32>(ctx(), s.a[2]), 0x3C800000u);
    EXPECT_EQ(ld<u32>(ctx(), s.a[2] + 12), 0x3C000000u);
    EXPECT_EQ(s.f12, 15.0f);
    EXPECT_EQ(calls_to(k_blend).at(0).a[1], 40u);
    EXPECT_EQ(calls_to(k_test_state).at(0).a[0], o + 448);
    EXPECT_EQ(calls_to(k_append).at(0).a[1], o + 352);
    EXPECT_EQ(calls_to(k_reset).size(), 1u);

    // The part's set-up is a fake and writes no table pointer, so without this line the release
    // would have no table to call offset 76 through.
    st<u32>(ctx(), o + 352 + 8, 0x004DBD30);
    run(ctx(), func_002BBC70, o);
    EXPECT_EQ(calls_to(k_clear).at(0).a[0], o);
    EXPECT_EQ(calls_to(k_slots + 76).at(0).a[0], o + 352);

    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0, false}, {0xFFFF, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_002BBB30, o, c.flags), o);
        // Two levels of the holder each call offset 52 on the way down, hence two calls.
        EXPECT_EQ(calls_to(k_slots + 52).size(), 2u);
        EXPECT_EQ(calls_to(k_slots + 20).at(0).a[0], o + 160);
        EXPECT_EQ(calls_to(k_part_dtor).at(0).a[0], o + 352);
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 496), 0x004DBE38u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004C8AC0u);
        EXPECT_EQ(calls_to(k_node_dtor).at(0).a[1], 0u);
        EXPECT_EQ(!g_freed.empty(), c.freed) << c.flags;
    }
    // A null holder returns 0 even with the freeing flag.
    EXPECT_EQ(run(ctx(), func_002BBB30, 0u, 1u), 0u);
}

}  // namespace
}  // namespace fe_test
