// The support objects' deleting destructors and the fighters' gauges at the start of a match.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002EF120);
GUEST_DECLARE_EU(func_002EF190);
GUEST_DECLARE_EU(func_002EF1F0);
GUEST_DECLARE_EU(func_002EF270);
GUEST_DECLARE_EU(func_002EF300);
GUEST_DECLARE2(func_002F1A30, 0x002F1A30, 0x002F6A20);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 O = 0x00650000;

using SupportTest = BattleTest;

// Every destructor runs against every flag, and then once with a null object. The table gives the
// offset at which each class keeps its vtable pointer, since this differs from class to class.
TEST_F(SupportTest, DestructorsSetTheirClassAndFreeOnlyWhenAsked) {
    struct Case {
        const char* name;
        void (*fn)(GuestContext*, u32);
        u32 vtable_at, vtable;
        u32 callee;  // the base or clean-up the destructor runs
    } cases[] = {
        {"pad controller", func_002EF120, 8, 0x004DD420, 0},
        {"display object", func_002EF190, 192, 0x004DD408, 0x0031C510},
        {"clash event", func_002EF1F0, 200, 0x004DE710, 0x001C48B0},
        {"task with a sprite", func_002EF270, 56, 0x004DDBE0, 0x00310780},
        {"plain task", func_002EF300, 56, 0x004DE920, 0x00139F30},
    };
    // The low 16 bits of the flag count, read as a signed number, and the object is freed when
    // that is above 0. So 0xFFFF is -1 and frees nothing, while 0x10001 has a low half of 1 and
    // frees.
    struct Flag {
        u32 flag, frees;
    } flags[] = {{1, 1}, {0, 0}, {0xFFFF, 0}, {0x10001, 1}};
    for (const Case& k : cases) {
        for (const Flag& f : flags) {
            // A fresh set-up for each pair drops the calls recorded before, so the counts below
            // belong to one destructor call.
            SetUp();
            GuestContext* c = ctx();
            // The virtual clean-ups the first and third call go through the class's own vtable:
            // give the test's slots there.
            for (u32 slot = 0; slot < 256; slot += 4) st<u32>(c, k.vtable + slot, slot_fn(OBJECT_VT, slot));
            // The object's address comes back whether or not it was freed.
            EXPECT_EQ(call(c, k.fn, 0, O, f.flag), O) << k.name;
            EXPECT_EQ(ld<u32>(c, O + k.vtable_at), k.vtable) << k.name;
            if (k.callee) {
                EXPECT_EQ(calls_to(k.callee).size(), 1u) << k.name;
            }
            EXPECT_EQ(calls_to(0x001004B0).size(), f.frees) << k.name << " " << f.flag;
        }
        SetUp();
        // For a null object the flag of 1 must not lead to a free: the answer is 0 and no call at
        // all is made.
        EXPECT_EQ(call(ctx(), k.fn, 0, 0u, 1u), 0u) << k.name;
        EXPECT_TRUE(engine_test::g_calls.empty()) << k.name;
    }
}

std::vector<std::pair<u32, f32>> g_lives;
// Integer and float arguments are numbered separately, so both are number 0: the gauge's address
// and the life. The gauge itself isn't written.
void fake_set_life(GuestContext* c, u32) { g_lives.push_back({arg<0>(c), arg_f<0>(c)}); }

TEST_F(SupportTest, MatchStartGaugesFromTheEntryOrKeptFromTheLastMatch) {
    struct Case {
        const char* name;
        u8 replaced, next0, next1;
        u16 life0, life1;
        bool kept0;
    } cases[] = {
        {"first match: both fresh", 0, 0, 1, 0, 50, false},
        {"following match, player 0 stays", 1, 0, 1, 0, 50, true},
    };
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        // The list is a global that outlives each case; without this the second case would count
        // three entries instead of one.
        g_lives.clear();
        fake(0x0031EDD0, fake_set_life, "set life");
        BattleState::fighters_replaced.set(c, B, k.replaced);
        // These bytes take effect only when fighters_replaced is set. Both cases use 0 and 1, yet
        // the first starts both players afresh, while the second keeps player 0 and renews player
        // 1.
        st<u8>(c, B + 724, k.next0);
        st<u8>(c, B + 725, k.next1);
        u32 e0 = B + BattleState::match + MatchRecord::side_entries, e1 = e0 + SideSetup::size;
        SideSetup::starting_life.set(c, e0, k.life0);
        SideSetup::starting_life.set(c, e1, k.life1);
        SideSetup::starting_count.set(c, e1, 3);
        // The saved life is present in both cases; the first must ignore it and set 100.
        st_f(c, B + BattleState::saved_gauges, 61.0f);  // player 0's saved life
        call(c, func_002F1A30, 0, B);
        EXPECT_EQ(ld<u8>(c, F0 + Fighter::stats), 1u);
        EXPECT_EQ(calls_to(0x0035D4C0).size(), 2u);
        if (k.kept0) {
            // A kept life goes straight into the gauge record, not through the set-life call, so
            // that call is seen for player 1 alone.
            EXPECT_EQ(GaugeRecord::life.get(c, gauge(F0)), 61.0f) << k.name;
            ASSERT_EQ(calls_to(0x0031EAC0).size(), 1u);
            EXPECT_EQ(calls_to(0x0031EAC0)[0].a[0], gauge(F0));
            ASSERT_EQ(g_lives.size(), 1u);
        } else {
            ASSERT_EQ(g_lives.size(), 2u);
            EXPECT_EQ(g_lives[0], std::make_pair(gauge(F0), 100.0f)) << "0: the scale's full life";
        }
        // Player 1 is handled last, so the last entry is his in both cases. His starting life of
        // 50 is used as given, unlike the 0 that stands for full life.
        EXPECT_EQ(g_lives.back(), std::make_pair(gauge(F1), 50.0f)) << k.name;
        EXPECT_EQ(Fighter::gauge_count.get(c, F1), 3u);
        auto params = calls_to(0x0031EA10);
        ASSERT_EQ(params.size(), k.kept0 ? 1u : 2u);
        EXPECT_EQ(params.back().a[1], e1 + SideSetup::gauge_params);
    }
}

}  // namespace
