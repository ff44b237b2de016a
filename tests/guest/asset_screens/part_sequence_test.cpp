// The part sequence over fake part tables: appending (and a fifth step refused), the step's
// timing for a set duration and for a busy part, mode 1's loop values, the ready query, the
// detach from the owner's list, and the destructors' order.
#include "tests/guest/asset_screens/as_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001B1730);
GUEST_DECLARE_EU(func_001B16A0);
GUEST_DECLARE_EU(func_001B1440);
GUEST_DECLARE_EU(func_001B1180);
GUEST_DECLARE_EU(func_001B1520);
GUEST_DECLARE_EU(func_001B1300);
GUEST_DECLARE_EU(func_001B0F70);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_attach = 0x001B53B0, k_array_destroy = 0x00102360, k_node_dtor = 0x002409D0,
              k_child_off = 0x00240930;
constexpr u32 k_part_vt = 0x00006000, k_part_slots = 0x00030000, k_seq_vt = 0x00006400, k_seq_slots = 0x00031000;

class PartSequenceTest : public AssetScreenTest {
protected:
    void SetUp() override {
        AssetScreenTest::SetUp();
        fake({k_attach, k_array_destroy, k_node_dtor, k_child_off});
        table(k_part_vt, k_part_slots);
        table(k_seq_vt, k_seq_slots);
        table(0x004C8AE0, 0x00032000);
        table(0x004CD5A0, 0x00033000);  // the sequence's own table, stored by its destructor
        table(0x004CD7D0, 0x00034000);  // the FactoryObject root's
        seq_ = mem(1964);
        st<u32>(ctx(), seq_ + 144, k_seq_vt);
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), seq_ + 352 + 400 * i + 144, k_part_vt);
        // The sequence's slot +100 is its own step, as the derived classes' tables give it.
        on(k_seq_slots + 100, [this](GuestContext* c) { return guest::call(c, func_001B1180, 0x00100008u, seq_, c->fpr[12]); });
    }
    u32 part(u32 i) { return seq_ + 352 + 400 * i; }
    u32 seq_ = 0;
};

TEST_F(PartSequenceTest, StepsPlayOneAfterAnother) {
    run(ctx(), func_001B1730, seq_, 3u, 1u, 7u, 10.0f);
    run(ctx(), func_001B1730, seq_, 5u, 0u, 0u, 0.0f);
    EXPECT_EQ(ld<u8>(ctx(), seq_ + 1952), 2u);
    run(ctx(), func_001B16A0, seq_);
    EXPECT_EQ(ld<u16>(ctx(), part(0) + 376), 3u);
    EXPECT_EQ(ld<u32>(ctx(), part(0) + 368), 1u);
    EXPECT_EQ(calls_to(k_part_slots + 48).size(), 2u);
    run(ctx(), func_001B1440, seq_, 1u, 2u, 0x99u);
    EXPECT_EQ(ld<u32>(ctx(), seq_ + 1960), 0x99u);
    u32 busy = 1;
    on(k_part_slots + 96, [&](GuestContext*) { return busy; });
    g_calls.clear();
    // Call 1 starts and updates part 0 (mode 1: loop 0 .. extra); calls 2 to 11 update it.
    for (int call = 1; call <= 11; ++call) EXPECT_EQ(run(ctx(), func_001B1180, seq_, 1.0f), 0u) << call;
    auto attach = calls_to(k_part_slots + 84);
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0].a[1], seq_);
    EXPECT_EQ(attach[0].a[2], seq_ + 160);
    EXPECT_EQ(attach[0].a[3], 0x99u);
    EXPECT_EQ(ld<u16>(ctx(), part(0) + 382), 7u);
    EXPECT_EQ(calls_to(k_part_slots + 108).size(), 11u);
    EXPECT_TRUE(calls_to(k_part_slots + 88).empty());
    // Call 12 detaches part 0 and starts part 1 in the same frame.
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001B1180, seq_, 1.0f), 0u);
    EXPECT_EQ(calls_to(k_part_slots + 88)[0].a[0], part(0));
    EXPECT_EQ(calls_to(k_part_slots + 84)[0].a[0], part(1));
    EXPECT_EQ(ld<u16>(ctx(), part(1) + 382), 0u);  // mode 0: no loop values
    // Part 1 (duration 0) lasts while busy; the call that finds it idle does not update it.
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001B1180, seq_, 1.0f), 0u);
    EXPECT_EQ(calls_to(k_part_slots + 108).size(), 1u);
    busy = 0x100;
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001B1180, seq_, 1.0f), 1u);  // done, and the sequence is over
    EXPECT_TRUE(calls_to(k_part_slots + 108).empty());
    EXPECT_EQ(run(ctx(), func_001B1180, seq_, 1.0f), 1u);
}

TEST_F(PartSequenceTest, AFifthStepIsRefusedAndAnEmptySequenceIsDone) {
    EXPECT_EQ(run(ctx(), func_001B1180, seq_, 1.0f), 1u);
    EXPECT_TRUE(g_calls.empty());
    for (u32 i = 0; i < 5; ++i) run(ctx(), func_001B1730, seq_, i, 0u, 0u, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), seq_ + 1952), 4u);
    EXPECT_EQ(ld<u16>(ctx(), part(3) + 388), 3u);
}

TEST_F(PartSequenceTest, ReadyQueryAsksAllFourParts) {
    u32 asked = 0;
    on(k_part_slots + 80, [&](GuestContext*) { return ++asked == 3 ? 0x200u : 1u; });
    EXPECT_EQ(run(ctx(), func_001B1520, seq_), 0u);
    EXPECT_EQ(asked, 3u);
    asked = 10;
    u32 e = mem(200);
    st<u32>(ctx(), e + 160, k_part_vt);
    st<u32>(ctx(), seq_ + 204, e);
    st<u16>(ctx(), seq_ + 344, 1);
    on(k_part_slots + 24, [](GuestContext*) { return 0u; });
    EXPECT_EQ(run(ctx(), func_001B1520, seq_), 0u);
    on(k_part_slots + 24, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_001B1520, seq_), 1u);
    EXPECT_EQ(calls_to(k_part_slots + 24).back().a[0], e + 144);
}

TEST_F(PartSequenceTest, DetachLeavesTheOwnersList) {
    struct Case {
        bool head, member;
    } cases[] = {{true, true}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 owner = mem(16), other = mem(16), base = seq_ + 160;
        st<u32>(ctx(), seq_ + 160, owner);
        st<u32>(ctx(), seq_ + 164, 0x00ABC000);
        if (c.head) {
            st<u32>(ctx(), owner + 8, base);
        } else {
            st<u32>(ctx(), owner + 8, other);
            st<u32>(ctx(), other + 4, c.member ? base : 0u);
        }
        run(ctx(), func_001B1300, seq_);
        if (c.head) { EXPECT_EQ(ld<u32>(ctx(), owner + 8), 0x00ABC000u); }
        if (!c.head) { EXPECT_EQ(ld<u32>(ctx(), other + 4), c.member ? 0x00ABC000u : 0u); }
        EXPECT_EQ(ld<u32>(ctx(), seq_ + 160), 0u);
        EXPECT_EQ(ld<u32>(ctx(), seq_ + 164), 0u);
    }
}

TEST_F(PartSequenceTest, DestructorDestroysThePartsThenTheRoot) {
    EXPECT_EQ(run(ctx(), func_001B0F70, seq_, 1u), seq_);
    auto d = calls_to(k_array_destroy);
    ASSERT_EQ(d.size(), 1u);
    const u32 want[] = {seq_ + 352, 0x001B1080, 400, 4};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(d[0].a[i], want[i]);
    EXPECT_EQ(calls_to(0x00033000 + 52).size(), 1u);  // each stage's clean-up through its own table
    EXPECT_EQ(calls_to(0x00034000 + 52).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), seq_ + 172), 0x004C8AC0u);
    EXPECT_EQ(calls_to(0x00032000 + 20)[0].a[0], seq_ + 160);
    EXPECT_EQ(g_freed, std::vector<u32>{seq_});
    EXPECT_EQ(run(ctx(), func_001B0F70, 0u, 1u), 0u);
}

}  // namespace
}  // namespace fe_test
