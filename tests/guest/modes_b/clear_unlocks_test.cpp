// The clear unlocks' switch through the planted jump table, in both releases.
#include "guest/modes_b/modes_b.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00324160, 0x00324160, 0x00328F30);
}  // namespace guest

namespace modes_a_test {
namespace {

class ClearUnlockTest : public CombatTest {
protected:
    // The unlock calls the body makes, through each release's unlock function.
    std::vector<u32> unlocked(int release, u32 table, u32 id, u32 body) {
        u32 unlock = release == 0 ? 0x002DA940 : 0x002DDFF0;
        std::vector<GuestFunctionRecord> extra;
        if (testing_support::program_has(release, unlock)) extra.push_back({unlock, 4, fake, "unlock"});
        install(release, extra);
        calls.clear();
        st<u32>(ctx(), table + 4 * (id % 44), body);
        call(ctx(), func_00324160, 0u, 0u, id);
        std::vector<u32> r;
        for (const Call& c : calls_to(unlock)) {
            EXPECT_EQ(c.a[0], release == 0 ? 0x00539C30u : 0x00540AB0u);
            r.push_back(c.a[1]);
        }
        return r;
    }
};

TEST_F(ClearUnlockTest, TheTablesBodyUnlocksItsEntriesInOrder) {
    struct Case {
        int release;
        u32 id, body;
        std::vector<u32> entries;
    } cases[] = {
        {0, 0, 0x0032418C, {62, 63, 44}}, {0, 43, 0x0032426C, {70, 71, 48}}, {0, 7, 0x00324434, {92}},
        {0, 9, 0x003246D4, {}},           {0, 44, 0x0032418C, {}},           {0, 0xFFFFFFFF, 0x0032418C, {}},
        {1, 5, 0x00329204, {92, 93}},     {1, 12, 0x0032951C, {130, 131}},   {1, 3, 0x003295A4, {30}},
        {1, 50, 0x00328F5C, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unlocked(c.release, c.release == 0 ? 0x004B8600 : 0x004BEEB0, c.id, c.body), c.entries)
            << c.release << " " << c.id;
    }
}

}  // namespace
}  // namespace modes_a_test

namespace guest {
GUEST_DECLARE_EU(func_00327120);
GUEST_DECLARE_EU(func_00327070);
}  // namespace guest

namespace modes_a_test {
namespace {

// The record-index companion keeps the index of each of its eight names (0xFFFF when none).
TEST_F(ClearUnlockTest, RecordIndexCompanionResolvesItsNames) {
    install(0, {{0x001E8730, 4, fake, "base"},
                {0x00151580, 4, [](GuestContext* c, u32) { ret(c, ld<u32>(c, arg<1>(c)) == 3 ? 0xFFFFu : ld<u32>(c, arg<1>(c))); },
                 "find"},
                {0x001022C0, 4, fake, "delete"}, {0x001004B0, 4, fake, "free"}});
    u32 comp = 0x00580000;
    st<u32>(ctx(), comp + 4, 0x00590000);  // the base constructor is a fake
    for (u32 i = 0; i < 8; ++i) {
        st<u32>(ctx(), 0x00413BC0 + 4 * i, 0x00600000 + 16 * i);
        st<u32>(ctx(), 0x00600000 + 16 * i, 10 * i);  // a fake name: the index it finds
    }
    st<u32>(ctx(), 0x00600000 + 16 * 5, 3);  // not in the model
    EXPECT_EQ(call(ctx(), func_00327120, 0u, comp, 0x00590000u), comp);
    EXPECT_EQ(ld<u32>(ctx(), comp + 20), 0x004DE850u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u16>(ctx(), comp + 28 + 2 * i), i == 5 ? 0xFFFF : 10 * i) << i;
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00327070, 0u, comp, 0u), comp);
    EXPECT_EQ(ld<u32>(ctx(), comp + 20), 0x004D08F0u);
    EXPECT_EQ(calls_to(0x001022C0).size(), 1u);
    EXPECT_TRUE(calls_to(0x001004B0).empty());
}

}  // namespace
}  // namespace modes_a_test
