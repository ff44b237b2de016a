// The clash event's file-slot requests, its picks and the slot tables' destructors.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
// Checks which files the event asks for and which entries they go to, by filling the lookup tables
// in guest memory and recording the request calls. The fixture gives each side a 48-byte table
// object pointing at 32-byte entries, and a fighter with a character number that selects rows in
// the lookup tables. The pick test replaces the draw and the slot lookup with fixed answers, and
// the last test covers the clip set choice and a table object's destructor.
GUEST_DECLARE_EU(func_001C3CD0);
GUEST_DECLARE_EU(func_001C4260);
GUEST_DECLARE_EU(func_001C43D0);
GUEST_DECLARE_EU(func_001C1910);
GUEST_DECLARE_EU(func_001C4210);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 E = 0x00600000, F0 = 0x00700000, F1 = 0x00710000, TABLES = 0x00620000, SLOTS = 0x00630000;

class FileSlotsTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x001C7500u, 0x001C74B0u, 0x001C7100u, 0x001C63B0u, 0x001C6710u, 0x001575C0u}) recorder(a);
        NovaburstEventBase::side_tables.set(ctx(), E, TABLES);
        st<u32>(ctx(), TABLES, SLOTS);
        // Side 1's entries start 0x4000 higher, clear of side 0's: 257 entries of 32 bytes take
        // 0x2020.
        st<u32>(ctx(), TABLES + 48, SLOTS + 0x4000);
        st<u32>(ctx(), E + 280, F0);
        st<u32>(ctx(), E + 284, F1);
        st<u16>(ctx(), F0 + 1046, 3);
        st<u16>(ctx(), F1 + 1046, 5);
    }
};

TEST_F(FileSlotsTest, SideRequestsByCharacterMatchupAndLines) {
    GuestContext* c = ctx();
    // Character 3 has two entries; its matchup with 5 one; lines answer for keys 160, 212 and 0x500.
    constexpr u32 LIST = 0x00640000, OPP = 0x00641000, MLIST = 0x00642000;
    st<s32>(c, 0x004A6600 + 8 * 3, 2);
    st<u32>(c, 0x004A6600 + 8 * 3 + 4, LIST);
    st<u16>(c, LIST, 7);
    st<u16>(c, LIST + 2, 70);
    st<u16>(c, LIST + 4, 8);
    st<u16>(c, LIST + 6, 80);
    // The opponent's character number, 5, indexes this list, so the count has to be at least 6.
    st<s32>(c, 0x004A6790 + 8 * 3, 6);
    st<u32>(c, 0x004A6790 + 8 * 3 + 4, OPP);
    st<s32>(c, OPP + 8 * 5, 1);
    st<u32>(c, OPP + 8 * 5 + 4, MLIST);
    st<u16>(c, MLIST, 9);
    st<u16>(c, MLIST + 2, 90);
    // Of the seven keys only the third, 0x500, has a line below; the other six must lead to no
    // request.
    for (u32 k = 0; k < 7; ++k) st<u32>(c, 0x003E8140 + 4 * k, k == 2 ? 0x500 : 0x600 + k);
    // Character 3's lines: keys 160, 212, 213 and 0x500, each answering 1000 + key.
    constexpr u32 LINES = 0x00643000, LPAIRS = 0x00644000;
    st<u32>(c, 0x004FFA18, LINES);
    st<s32>(c, 0x004FFA20, 8);
    st<s32>(c, LINES + 8 * 3, 4);
    st<u32>(c, LINES + 8 * 3 + 4, LPAIRS);
    // 213 has a line but is missing from the expected requests, which shows that lines are looked
    // up by key and not copied wholesale.
    const u16 keys[] = {160, 212, 213, 0x500};
    for (u32 k = 0; k < 4; ++k) {
        st<u16>(c, LPAIRS + 4 * k, keys[k]);
        st<u16>(c, LPAIRS + 4 * k + 2, (u16)(1000 + keys[k]));
    }
    st<u16>(c, 0x005000E4, 2);
    call(c, func_001C3CD0, 0, E);
    std::vector<std::pair<u32, u32>> side0;
    // Both sides' requests share one log, and the table object in the first argument tells them
    // apart.
    for (auto& k : calls_to(0x001C74B0))
        if (k.a[0] == TABLES) side0.push_back({k.a[1], k.a[2]});
    // The order is part of the check: the character's entries, the matchup's, then the lines. A
    // line's file is 1000 + key, so 160 gives 1160 and 0x500 gives 2280.
    EXPECT_EQ(side0, (std::vector<std::pair<u32, u32>>{{7, 70}, {8, 80}, {9, 90}, {160, 1160}, {212, 1212}, {0x500, 1000 + 0x500}}));
    // Entry 256 is the last of 257. The same field one entry further on must stay 0, as a write
    // there would run past the end.
    EXPECT_EQ(ld<u16>(c, SLOTS + 32 * 256 + 30), 1);
    EXPECT_EQ(ld<u16>(c, SLOTS + 32 * 257 + 30), 0);
    std::vector<u32> requests;
    for (auto& k : calls_to(0x001C7100)) {
        EXPECT_EQ(k.a[2], 1u);
        if (k.a[0] == TABLES + 48) requests.push_back(k.a[1]);
    }
    EXPECT_EQ(requests, (std::vector<u32>{249, 30, 10, 250, 110, 90, 242}));
    // No side tables: nothing.
    engine_test::g_calls.clear();
    NovaburstEventBase::side_tables.set(c, E, 0);
    call(c, func_001C3CD0, 0, E);
    EXPECT_TRUE(engine_test::g_calls.empty());
}

TEST_F(FileSlotsTest, PicksFollowTheSlotFiles) {
    GuestContext* c = ctx();
    for (u32 k = 0; k < 4; ++k) st<u16>(c, 0x004FF9C8 + 2 * k, (u16)(10 + k));
    fake(0x00194380, [](GuestContext* cx, u32) {
        const u32 draws[3] = {2, 0, 3};
        // The draws index the four numbers stored above, so 2, 0 and 3 stand for 12, 10 and 13.
        for (u32 k = 0; k < 3; ++k) st<u32>(cx, arg<2>(cx) + 4 * k, draws[k]);
    }, "draws");
    // Side 0: slot 1 differs from slot 0, slot 2 equals it; side 1: nothing listed.
    fake(0x001C7440, [](GuestContext* cx, u32) {
        const u32 files[3] = {50, 51, 50};
        ret(cx, arg<0>(cx) == TABLES ? files[arg<1>(cx)] : 0);
    }, "lookup");
    call(c, func_001C4260, 0, E);
    auto entries = [&](u32 s, u32 base) {
        return std::vector<u16>{ld<u16>(c, E + base + 6 * s), ld<u16>(c, E + base + 6 * s + 2), ld<u16>(c, E + base + 6 * s + 4)};
    };
    // Slot 1's file 51 differs from slot 0's 50, so the second pick gets index 1 and prompt 10.
    // Slot 2 holds 50 again, so the third pick repeats the second and the drawn 13 goes unused. On
    // side 1 each lookup gives 0, so the first pick is repeated throughout.
    EXPECT_EQ(entries(0, 368), (std::vector<u16>{0, 1, 1}));
    EXPECT_EQ(entries(0, 380), (std::vector<u16>{12, 10, 10}));
    EXPECT_EQ(entries(1, 368), (std::vector<u16>{0, 0, 0}));
    EXPECT_EQ(entries(1, 380), (std::vector<u16>{12, 12, 12}));
    // The nonzero word proves that the reset clears it. Indices and prompts must return to their
    // fixed values whatever was drawn before.
    st<u16>(c, E + 356, 9);
    call(c, func_001C43D0, 0, E);
    EXPECT_EQ(entries(1, 368), (std::vector<u16>{0, 1, 2}));
    EXPECT_EQ(entries(0, 380), (std::vector<u16>{3, 0, 2}));
    EXPECT_EQ(ld<u16>(c, E + 356), 0);
}

TEST_F(FileSlotsTest, TheClipSetAndTheTableDestructor) {
    GuestContext* c = ctx();
    constexpr u32 O = 0x00650000;
    NovaburstEventBase::clip_object.set(c, E, O);
    st<u32>(c, E + 220, SLOTS);
    // Word k gets the target 0x54 + 0x10 * (9 - k) past 0x001C40B0, so word 0 holds offset 0xE4
    // and word 9 holds 0x54.
    for (u32 k = 0; k < 10; ++k) st<u32>(c, 0x004A8740 + 4 * k, 0x001C40B0 + 0x54 + 0x10 * (9 - k));
    for (u16 set : {1, 10}) {
        engine_test::g_calls.clear();
        st<u16>(c, O + 294, set);
        call(c, func_001C4210, 0, E);
        auto k = calls_to(0x001C6710);
        if (set >= 10) {
            EXPECT_TRUE(k.empty());
            continue;
        }
        ASSERT_EQ(k.size(), 3u);
        // The first append carries 12563 + 24 = 12587, and the third, for entry 29, the number
        // just below it, 12586.
        EXPECT_EQ(k[0].a[2], 12563u + 3 * 8);
        EXPECT_EQ(k[2].a[1], 29u);
        EXPECT_EQ(k[2].a[2], 12563u + 3 * 8 - 1);
        EXPECT_EQ(calls_to(0x001C63B0).size(), 2u);
    }
    constexpr u32 T = 0x00660000;
    st<u32>(c, 0x004CD910 + 12, 0x00820000);
    recorder(0x00820000);
    for (u32 flags : {0u, 1u}) {
        engine_test::g_calls.clear();
        // Both passes must call the table's slot 12 and destroy the part at T + 20; only the pass
        // with flags 1 also frees the block.
        call(c, func_001C1910, 0, T, flags);
        EXPECT_EQ(ld<u32>(c, T + 44), 0x004CD910u);
        EXPECT_EQ(calls_to(0x00820000).size(), 1u);
        EXPECT_EQ(calls_to(0x001575C0).at(0).a[0], T + 20);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags);
    }
}

}  // namespace
