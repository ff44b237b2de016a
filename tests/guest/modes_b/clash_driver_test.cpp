// The clash event's driver over an event record in synthetic memory, with the executable's jump
// table planted and the event's own steps faked at their addresses.
#include "guest/modes_b/modes_b.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00324080);
GUEST_DECLARE_EU(func_00323F70);
GUEST_DECLARE_EU(func_00323FE0);
GUEST_DECLARE_EU(func_00323F60);
GUEST_DECLARE_EU(func_00323E90);
GUEST_DECLARE_EU(func_00323E60);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_event = 0x00580000;
constexpr u32 k_busy = 0x001C39F0, k_dispatch = 0x001BFE20, k_closing = 0x001C2080, k_close = 0x001C15D0,
              k_closed = 0x001C1DF0, k_redirect = 0x001C2ED0, k_display = 0x00158340, k_end1 = 0x001C1580,
              k_end2 = 0x001C1990;
// Which case body each state takes, as a table of the executable could give it.
constexpr u32 k_cases[7] = {0xB0, 0x3C, 0x64, 0x44, 0xA8, 0x90, 0xA8};

class ClashDriverTest : public CombatTest {
protected:
    f32 seen_frame = 0.0f;
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<GuestFunctionRecord> extra = {{k_dispatch, 4, dispatch, "dispatch"}};
        for (u32 a : {k_busy, k_closing, k_close, k_closed, k_redirect, k_display, k_end1, k_end2, 0x001C49D0u, 0x001C25B0u,
                      0x001C2280u})
            extra.push_back({a, 4, fake, "event step"});
        install(0, extra);
        for (u32 s = 0; s < 7; ++s) st<u32>(ctx(), 0x004B84D0 + 4 * s, 0x00323E90 + k_cases[s]);
        call(ctx(), func_00324080, 0u, k_event);
        st<u32>(ctx(), k_event + 280, k_fighter_a);
        st<u32>(ctx(), k_event + 284, k_fighter_b);
    }
    static void dispatch(GuestContext* c, u32 entry) {
        fake(c, entry);
        static_cast<ClashDriverTest*>(current())->seen_frame = ld_f(c, arg<1>(c));
        ret(c, static_cast<ClashDriverTest*>(current())->answers[k_dispatch]);
    }
    u32 state() { return ld<u32>(ctx(), k_event + 1920); }
    u32 step(f32 frame) { return call(ctx(), func_00323E90, 0u, k_event, frame); }
};

TEST_F(ClashDriverTest, EntriesSetTheirStates) {
    EXPECT_EQ(ld<u32>(ctx(), k_event + 200), 0x004DE710u);
    EXPECT_EQ(state(), 0u);
    call(ctx(), func_00323F70, 0u, k_event);
    EXPECT_EQ(state(), 3u);
    auto shown = calls_to(k_display);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].a[0], k_fighter_a + 128);
    EXPECT_EQ(shown[1].a[0], k_fighter_b + 128);
    struct Case {
        u32 fighter, side;
    } cases[] = {{k_fighter_a, 0}, {k_fighter_b, 1}, {0x00990000, 1}};
    for (const Case& c : cases) {
        calls.clear();
        call(ctx(), func_00323FE0, 0u, k_event, 0x10005u, c.fighter);
        ASSERT_EQ(calls_to(k_redirect).size(), 1u);
        EXPECT_EQ(calls_to(k_redirect)[0].a[1], c.side);
        EXPECT_EQ(calls_to(k_redirect)[0].a[2], 5u);
        EXPECT_EQ(state(), 1u);
    }
    call(ctx(), func_00323F60, 0u, k_event);
    EXPECT_EQ(state(), 4u);
    call(ctx(), func_00323E60, 0u, k_event);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(calls_to(k_end2).size(), 1u);
}

// The states through the table: waiting for the parts, the dispatcher, and one frame that runs
// the dispatcher's end, the closing step and, with the closing done, the end (result 1).
TEST_F(ClashDriverTest, StepSequencesTheEvent) {
    st<u32>(ctx(), k_event + 1920, 3);
    answers[k_busy] = 1;
    EXPECT_EQ(step(0.5f), 0u);
    EXPECT_EQ(state(), 3u);
    answers[k_busy] = 0;
    EXPECT_EQ(step(0.5f), 0u);
    EXPECT_EQ(state(), 2u);
    answers[k_dispatch] = 1;
    EXPECT_EQ(step(0.75f), 0u);
    EXPECT_EQ(seen_frame, 0.75f);
    EXPECT_TRUE(calls_to(k_closing).empty());
    answers[k_dispatch] = 0;
    EXPECT_EQ(step(0.75f), 0u);  // closing not yet complete
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(calls_to(k_closing).size(), 1u);
    EXPECT_EQ(calls_to(k_close).size(), 1u);
    answers[k_closed] = 1;
    EXPECT_EQ(step(0.75f), 1u);
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(step(0.75f), 1u);

    // Dispatcher end and closing done in the same frame.
    st<u32>(ctx(), k_event + 1920, 2);
    calls.clear();
    EXPECT_EQ(step(0.75f), 1u);
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(calls_to(k_closing).size(), 1u);

    for (u32 s : {7u, 8u, 0xFFFFFFFFu}) {
        st<u32>(ctx(), k_event + 1920, s);
        calls.clear();
        EXPECT_EQ(step(0.75f), 0u);
        EXPECT_EQ(state(), s);
        EXPECT_TRUE(calls.empty());
    }
    st<u32>(ctx(), k_event + 1920, 0);
    EXPECT_EQ(step(0.75f), 0u);
    st<u32>(ctx(), k_event + 1920, 1);
    EXPECT_EQ(step(0.75f), 1u);
}

}  // namespace
}  // namespace modes_a_test
