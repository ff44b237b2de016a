// The transition mode's destructors: the chain set deleted through its class table with every
// link cleared twice and destroyed once, records before model elements before the archive file,
// and the free only for a positive low half of the flags.
#include <cstdio>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00337DD0, 0x00337DD0, 0x0033CF40);
GUEST_DECLARE_EU(func_00337EB0);
GUEST_DECLARE2(func_00337FE0, 0x00337FE0, 0x0033D150);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_mode = 0x00600000, k_set = 0x00700000, k_link_vt = 0x00D80000, k_link_clear = 0x00D80100;
constexpr u32 k_array_destroy = 0x00102360, k_element_dtor = 0x00150E60, k_table_release = 0x0030B7D0,
              k_archive_dtor = 0x001575C0, k_free = 0x001004B0, k_base_clean = 0x001E86F0,
              k_overlay_release = 0x002CEF60;

class TransitionObjectsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_link_clear, k_element_dtor, k_table_release, k_archive_dtor, k_free, k_base_clean,
                    k_overlay_release},
                {{k_array_destroy, 4, fake_array_destroy, "array destroy"}});
        st<u32>(ctx(), 0x004DEF20 + 8, 0x00337EB0);  // the chain set's class table, as the executable has it
        for (u32 i = 0; i < 3; ++i)
            for (u32 j = 0; j < 18; ++j) st<u32>(ctx(), link(i, j) + 12, k_link_vt);  // no poll: test set-up
        st<u32>(ctx(), k_link_vt + 20, k_link_clear);
    }
    // Destroys the elements from the last to the first with the flags -1, as the runtime does.
    static void fake_array_destroy(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 a = arg<0>(ctx), fn = arg<1>(ctx), size = arg<2>(ctx), n = arg<3>(ctx);
        for (u32 k = n; k-- > 0;) call_ptr(ctx, fn, 0u, a + size * k, 0xFFFFFFFFu);  // no poll: host fake
    }
    static u32 record(u32 i) { return k_set + 1568 + 13856 * i; }
    static u32 link(u32 i, u32 j) { return record(i) + 16 + 768 * j; }
};

TEST_F(TransitionObjectsTest, ChainSetDeletion) {
    st<u32>(ctx(), k_set + 24, 0x1234);
    st<u32>(ctx(), k_set + 43136, 0x004DEF20);  // as the mode's constructor leaves it
    st<u8>(ctx(), record(1), 1);
    st<u32>(ctx(), k_mode + 144, k_set);
    EXPECT_EQ(call(ctx(), func_00337DD0, 0u, k_mode, 1u), k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 144), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), GameMode::vt_base);
    EXPECT_EQ(ld<u32>(ctx(), k_set + 24), 0u);
    EXPECT_EQ(ld<u8>(ctx(), record(1)), 0u);
    EXPECT_EQ(ld<u32>(ctx(), record(2) + 13852), 0x004DEF10u);
    EXPECT_EQ(ld<u32>(ctx(), record(0) + 13848), 0x004D08B8u);
    auto clears = calls_to(k_link_clear);
    ASSERT_EQ(clears.size(), 3u * 18u * 2u);
    EXPECT_EQ(clears[0].a[0], link(0, 0));
    // The element destructor: the records' links (the last record first, each from its last
    // link), then the set's two model elements, then the archive file.
    std::vector<u32> destroyed;
    for (const Call& c : calls)
        if (c.fn == k_element_dtor || c.fn == k_archive_dtor) destroyed.push_back(c.a[0]);
    ASSERT_EQ(destroyed.size(), 3u * 18u + 3u);
    EXPECT_EQ(destroyed.front(), link(2, 17));
    EXPECT_EQ(destroyed[17], link(2, 0));
    EXPECT_EQ(destroyed[54], k_set + 800);
    EXPECT_EQ(destroyed[55], k_set + 32);
    EXPECT_EQ(destroyed[56], k_set + 4);
    for (const Call& c : calls_to(k_element_dtor)) EXPECT_EQ(c.a[1], 0xFFFFFFFFu);
    auto frees = calls_to(k_free);
    ASSERT_EQ(frees.size(), 2u);  // the set, then the mode
    EXPECT_EQ(frees[0].a[0], k_set);
    EXPECT_EQ(frees[1].a[0], k_mode);
}

// A mode without a chain set destroys cleanly; only a positive low half of the flags frees.
TEST_F(TransitionObjectsTest, FlagsAndMissingChainSet) {
    for (u32 flag : {0u, 0xFFFFFFFFu, 0x10000u, 0x8000u, 1u}) {
        calls.clear();
        st<u32>(ctx(), k_mode + 144, 0);
        EXPECT_EQ(call(ctx(), func_00337DD0, 0u, k_mode, flag), k_mode);
        EXPECT_TRUE(calls_to(k_link_clear).empty());
        EXPECT_EQ(calls_to(k_free).size(), flag == 1 ? 1u : 0u) << flag;
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00337FE0, 0u, record(0), flag), record(0));
        EXPECT_EQ(calls_to(k_link_clear).size(), 18u);
        EXPECT_EQ(calls_to(k_free).size(), flag == 1 ? 1u : 0u) << flag;
    }
    for (GuestFunction fn : {func_00337DD0, func_00337EB0, func_00337FE0}) EXPECT_EQ(call(ctx(), fn, 0u, 0u, 1u), 0u);
}

// The Japanese group destructor (0x33D150) stores the group's Japanese class table (0x4E5940) and
// clears its links; the release of its entry table has no Japanese record, so it ends there.
TEST_F(TransitionObjectsTest, TheJapaneseGroupDestructorEndsAtTheEntryTableRelease) {
    install(1, {}, {{k_link_clear, 4, [](GuestContext* c, u32) {
                         fprintf(stderr, "link cleared under %08X\n", ld<u32>(c, record(0) + 13852));
                     }, "link clear"}});
    EXPECT_EQ(call_ptr(ctx(), 0x0033D150, 0u, 0u, 1u), 0u);
    EXPECT_DEATH(call_ptr(ctx(), 0x0033D150, 0u, record(0), 0u),
                 "link cleared under 004E5940.*call to func_0030B7D0, which is not built for the Japanese release");
}

}  // namespace
}  // namespace modes_d_test
