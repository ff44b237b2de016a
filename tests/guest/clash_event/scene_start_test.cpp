// The scene start over hand-made start and placement tables, and the scene build over a package
// whose block types are faked.
#include <set>
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001C25B0, 0x001C25B0, 0x001C3D30);
GUEST_DECLARE2(func_001C2AD0, 0x001C2AD0, 0x001C42C0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 SELF = 0x001C25B0;
constexpr u32 E = 0x00600000, BANKS = 0x00604000, F0 = 0x00700000, F1 = 0x00710000, B = 0x00640000, STAGE = 0x00641000;
constexpr u32 EL = 0x00650000, COMP = 0x00651000, CVT = 0x00652000, FADE = 0x00653000, FVT = 0x00654000;
constexpr u32 EVT = 0x00655000, PROMPT = 0x00656000, LIST = 0x00657000, OBJ = 0x00658000, SLOT = 0x00820000;
constexpr u32 BANK_DATA = 0x001C7130, POSE = 0x002EA2D0, SHOWN = 0x001E7B20, PLACE = 0x0023F660, BLOCK = 0x001568A0,
              LOAD = 0x0019B8D0, MODE_QUERY = 0x001E5100, ARRAYS = 0x0019BB80;
std::set<u32> g_types;
u32 g_entries[2];  // bank data of entry n and n + 80

class SceneStartTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {POSE, SHOWN, 0x002A1E20u, 0x00157630u, 0x00156AD0u, 0x001575C0u, 0x001569F0u, 0x0019D1F0u,
                      0x0019D190u, ARRAYS, 0x00198C50u, 0x001E50B0u, 0x0019BF20u, LOAD, MODE_QUERY, 0x001F2640u,
                      0x001F2450u, 0x001C5BE0u, 0x001C63E0u})
            recorder(a);
        fake(PLACE, [](GuestContext* c, u32) {
            engine_test::record(c, PLACE);
            for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, (f32)(i + 1));
        }, "placement");
        fake(BANK_DATA, [](GuestContext* c, u32) {
            engine_test::record(c, BANK_DATA);
            u32 n = arg<1>(c);
            ret(c, n >= 80 ? g_entries[1] : g_entries[0]);
        }, "bank data");
        fake(BLOCK, [](GuestContext* c, u32) {
            engine_test::record(c, BLOCK);
            ret(c, g_types.count(arg<1>(c)) ? 0x00800000 + arg<1>(c) : 0u);
        }, "block");
        for (u32 n = 0; n < 512; n += 4) recorder(SLOT + n);
        GuestContext* c = ctx();
        for (u32 vt : {CVT, FVT, EVT})
            for (u32 n = 0; n < 512; n += 4) st<u32>(c, vt + n, SLOT + n);
        st<u32>(c, E + 216, BANKS);
        st<u32>(c, E + 280, F0);
        st<u32>(c, E + 284, F1);
        st<u32>(c, E + 200, EVT);
        st<u32>(c, E + 404, 1);
        st<u32>(c, E + 408, 0);
        st<u32>(c, F0 + 4144, EL);
        st<u32>(c, F0 + 4148, EL + 4);
        st<u32>(c, F1 + 4144, EL + 8);  // side 1 has one element
        st<u16>(c, F1 + 1046, 21);
        st<u32>(c, E + 344, COMP);
        st<u32>(c, COMP + 56, CVT);
        st<u32>(c, E + 1904, FADE);
        st<u32>(c, FADE + 12, FVT);
        st<u32>(c, battle_state_ptr, B);
        st<u32>(c, B + 680, STAGE);
        st<u16>(c, STAGE + 464, 6);
        // Start actions by scene; the side refresh does nothing for any scene.
        for (u32 id = 0; id < 48; ++id) st<u32>(c, 0x004A8550 + 4 * id, SELF + 0x400);
        const u32 start[][2] = {{0, 0x230}, {1, 0x230}, {6, 0x318}, {8, 0x30C}, {10, 0x32C}, {29, 0x368},
                                {30, 0x35C}, {35, 0x374}, {40, 0x38C}, {41, 0x3A4}};
        for (const auto& k : start) st<u32>(c, 0x004A8550 + 4 * k[0], SELF + k[1]);
        for (u32 i = 0; i < 8; ++i) st<u32>(c, 0x004A8530 + 4 * i, SELF + (i == 0 ? 0x480 : 0x43C));
        for (u32 i = 0; i < 31; ++i) st<u32>(c, 0x004A8290 + 4 * i, 0x001B8F30 + 0x108);
        g_types.clear();
        g_entries[0] = g_entries[1] = 0;
    }
    void start(s32 scene, u16 elements = 0x0104) {
        GuestContext* c = ctx();
        st<s32>(c, E + 416, scene);
        for (u32 off : {1444u, 1448u, 1504u, 1620u}) st<u32>(c, E + off, 0);
        st<u16>(c, E + 392, 9);
        st<u8>(c, E + 1616, 0);
        for (u32 i = 0; i < 3; ++i) st<u16>(c, EL + 4 * i, elements);
        g_calls.clear();
        call(c, func_001C25B0, 0, E);
    }
    u32 build(u32 side, u32 n, u32 out, f32 param) {
        g_calls.clear();
        call(ctx(), func_001C2AD0, 0, E, side, n, out, param);
        return reg(ctx(), V0);
    }
};

TEST_F(SceneStartTest, EachSceneBuildsMarksTheElementsAndRunsItsStartAction) {
    GuestContext* c = ctx();
    struct Case {
        s32 scene;
        u32 built;     // the scene build's bank entry
        u16 before, elements;  // each element's flags before and after
        u32 set;       // the start word set to 1 (0: none)
        bool close;    // the companion's close call
        std::vector<u32> poses;  // clash pose arguments, fighters in order
        s32 placement;           // -1: none
    };
    const std::vector<Case> cases = {
        {29, 10, 0x0100, 0x0102, 1444, false, {}, -1},  // built as 10, started as 29
        {10, 10, 0x0100, 0x0106, 1504, true, {}, -1},
        {30, 30, 0x0100, 0x0106, 1620, false, {}, -1},
        {8, 8, 0x0106, 0x0100, 1444, false, {}, -1},
        {5, 5, 0x0104, 0x0106, 0, false, {}, -1},  // bit 0x4 kept set
        {7, 7, 0x0100, 0x0102, 0, false, {}, -1},  // and kept clear
        {35, 35, 0x0100, 0x0102, 1444, false, {F1, 0}, -1},
        {40, 40, 0x0104, 0x0106, 1444, false, {F1, 1}, 1},
        {41, 41, 0x0104, 0x0106, 1448, false, {F1, 0, F0, 1}, 0},
        {47, 47, 0x0104, 0x0106, 0, false, {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scene);
        start(k.scene, k.before);
        auto data = calls_to(BANK_DATA);
        ASSERT_FALSE(data.empty());
        EXPECT_EQ(data[0].a[0], BANKS + 48);  // the attacker's bank
        EXPECT_EQ(data[0].a[1], k.built);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<u16>(c, EL + 4 * i), k.elements);
        EXPECT_EQ(calls_to(SHOWN).size(), k.elements == 0x0100 ? 0u : 2u);
        for (u32 off : {1444u, 1448u, 1504u, 1620u}) EXPECT_EQ(ld<u32>(c, E + off), off == k.set ? 1u : 0u);
        EXPECT_EQ(calls_to(SLOT + 200).size(), k.close ? 1u : 0u);
        EXPECT_EQ(ld<u8>(c, E + 1616), k.close ? 1u : 0u);
        std::vector<u32> poses;
        for (const auto& p : calls_to(POSE)) {
            poses.push_back(p.a[0]);
            poses.push_back(p.a[1]);
        }
        EXPECT_EQ(poses, k.poses);
        auto place = calls_to(PLACE);
        ASSERT_EQ(place.size(), k.placement < 0 ? 0u : 1u);
        if (k.placement >= 0) {
            EXPECT_EQ(place[0].a[1], 6u);
            EXPECT_EQ(place[0].a[2], (u32)k.placement);
            EXPECT_EQ(ld_f(c, STAGE + 64), 1.0f);
            EXPECT_EQ(ld_f(c, STAGE + 124), 16.0f);
        }
    }
    // Scene 6 names the variant by its id; an open fade is closed by any start.
    st<u8>(c, E + 1908, 1);
    start(6);
    EXPECT_EQ(ld<u16>(c, E + 392), 1u);
    EXPECT_EQ(calls_to(SLOT + 24).size(), 1u);
    EXPECT_EQ(ld<u8>(c, E + 1908), 0u);
    // No battle: scene 40 without the placement.
    st<u32>(c, battle_state_ptr, 0);
    start(40);
    EXPECT_TRUE(calls_to(PLACE).empty());
    // No pending scene, and 361: nothing at all.
    for (s32 none : {362, 361, 400}) {
        start(none);
        EXPECT_TRUE(g_calls.empty());
    }
}

TEST_F(SceneStartTest, TheCounterPromptStartCountsTheVariantAndBuildsThePromptsRecords) {
    GuestContext* c = ctx();
    st<u32>(c, E + 348, PROMPT);
    st<u32>(c, E + 84, 0x84);
    st<u16>(c, E + 368 + 6 + 2, 2);   // attacker 1, variant 1: counter index 2
    st<u16>(c, E + 356 + 6 + 4, 5);
    st<u16>(c, E + 380 + 6 + 2, 7);   // the prompt's argument
    start(1);
    EXPECT_EQ(ld<u16>(c, E + 356 + 6 + 4), 6u);
    EXPECT_EQ(ld<u16>(c, E + 392), 1u);
    EXPECT_EQ(ld<u32>(c, E + 1460), 1u);
    EXPECT_EQ(ld<u32>(c, E + 1480), 0u);
    u32 holder = ld<u32>(c, PROMPT);
    ASSERT_NE(holder, 0u);
    auto records = calls_to(0x001F2450);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].a[0], holder);
    EXPECT_EQ(records[0].a[2], 0x84u);
    EXPECT_EQ(records[0].a[3], 0x004FF9A4u);
    EXPECT_EQ(ld<u32>(c, PROMPT + 100), 1u);
    auto prompt = calls_to(0x001C5BE0);
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_EQ(prompt[0].a[1], 7u);
    EXPECT_EQ(calls_to(0x001C63E0)[0].a[1], 1u);  // the event's entry 1
}

// Without room for the record table the scene still builds: 0 at +204 and +124, handed on to the
// record-object services as the table.
TEST_F(SceneStartTest, AFailedTableAllocationPassesZeroOn) {
    engine_test::g_heap_fails = true;
    g_entries[0] = 0x00900000;
    g_entries[1] = 0x00910000;
    st<u32>(ctx(), E + 204, 0x1234);
    st<u32>(ctx(), E + 124, 0x1234);
    EXPECT_EQ(build(1, 12, 0, 0.0f), 1u);
    EXPECT_EQ(ld<u32>(ctx(), E + 204), 0u);
    EXPECT_EQ(ld<u32>(ctx(), E + 124), 0u);
    EXPECT_TRUE(calls_to(0x0019D1F0).empty());
    for (u32 service : {0x0019D190u, ARRAYS, 0x0019BF20u, LOAD}) {
        auto c = calls_to(service);
        ASSERT_FALSE(c.empty()) << std::hex << service;
        for (const auto& k : c) EXPECT_EQ(k.a[0], 0u) << std::hex << service;
    }
    EXPECT_EQ(calls_to(ARRAYS)[0].a[1], 2u);
}

TEST_F(SceneStartTest, AllocationsUsedUntestedEndThroughTheFatalDump) {
    engine_test::g_heap_fails = true;
    g_entries[0] = 0;  // no scene data: the prompt start's holder is the first allocation
    st<u32>(ctx(), E + 348, PROMPT);
    EXPECT_DEATH(start(1), "24-byte record-table holder");
}

TEST_F(SceneStartTest, TheBuildLoadsTheAttackersAndTheDefendersSequences) {
    GuestContext* c = ctx();
    constexpr u32 OUT = 0x00659000;
    st<u32>(c, E + 180, LIST);
    st<u16>(c, E + 152, 2);
    st<u32>(c, LIST, OBJ);
    st<u32>(c, LIST + 24, 0);
    st<u16>(c, F1 + 1046, 21);
    struct Case {
        std::set<u32> types;
        bool second;
        u32 ka, kd;
        u32 a_query, d_query;  // the mode manager queries' arguments
    };
    const std::vector<Case> cases = {
        {{1, 13, 3003, 905}, true, 3, 5, 1, 1},   // k_D skips k_A's 3 and takes 905
        {{10, 700, 702}, true, 0, 2, 0, 0},       // 700 + 0 for the attacker, 702 for the defender
        {{}, true, 0, 60, 1, 1},                  // nothing found: 0 and 60
        {{11}, false, 1, 0, 1, 0},                // no second block: the attacker alone
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ka * 100 + k.kd);
        g_types = k.types;
        g_entries[0] = 0x00900000;
        g_entries[1] = k.second ? 0x00910000 : 0;
        st<u32>(c, OUT, 0xDEAD);
        st<u16>(c, OBJ + 12, 0);
        EXPECT_EQ(build(1, 12, OUT, 0.25f), 1u);
        EXPECT_EQ(ld<u32>(c, OUT), k.types.count(1) ? 0x00800001u : 0u);
        EXPECT_EQ(ld_f(c, E + 184), 0.25f);
        u32 table = ld<u32>(c, E + 204);
        EXPECT_NE(table, 0u);
        EXPECT_EQ(ld<u32>(c, E + 124), table);
        EXPECT_EQ(ld<u16>(c, E + 132), 0x12u);
        EXPECT_EQ(calls_to(ARRAYS)[0].a[1], k.second ? 2u : 1u);
        auto loads = calls_to(LOAD);
        ASSERT_EQ(loads.size(), k.second ? 2u : 1u);
        EXPECT_EQ(loads[0].a[1], 0x004FF9E8u);
        EXPECT_EQ(loads[0].a[3], k.ka == 0 && !k.types.count(10) ? 0u : 0x00800000u + 10 + k.ka);
        auto queries = calls_to(MODE_QUERY);
        ASSERT_EQ(queries.size(), k.second ? 2u : 1u);
        EXPECT_EQ(queries[0].a[0], F1 + 128);  // side 1 attacks
        EXPECT_EQ(queries[0].a[1], k.a_query);
        EXPECT_EQ(ld<u16>(c, OBJ + 12), 21u);  // the attacker's character on each record
        if (k.second) {
            EXPECT_EQ(loads[1].a[1], 0x004FF9F0u);
            EXPECT_EQ(loads[1].a[3], 0x00910000u);
            EXPECT_EQ(queries[1].a[0], F0 + 128);
            EXPECT_EQ(queries[1].a[1], k.d_query);
        }
    }
    // Bank entry without data: nothing is built, the package is closed.
    g_entries[0] = 0;
    st<u32>(c, E + 204, 0x77);
    EXPECT_EQ(build(0, 12, OUT, 1.0f), 0u);
    EXPECT_EQ(ld<u32>(c, E + 204), 0x77u);
    EXPECT_EQ(calls_to(0x00156AD0).size(), 1u);
    EXPECT_EQ(calls_to(0x001575C0).size(), 1u);
    EXPECT_TRUE(calls_to(LOAD).empty());
}

// Entered at a start action or a placement through the table, the scene start runs that action
// and goes on from there, with the event in $s0 and the scene id in $s1: no scene build, no
// element marks, the start word the entry names (not the scene's own), and the placement only for
// the scenes 40 to 47 or where it is entered.
TEST_F(SceneStartTest, EachInnerEntryRunsItsActionAndTheRest) {
    struct Case {
        u32 at;
        s32 scene;
        u32 set;
        s32 placement;  // -1: none
    };
    const Case cases[] = {
        {0x30C, 5, 1444, -1}, {0x35C, 5, 1620, -1}, {0x400, 5, 0, -1}, {0x368, 40, 1444, 1},
        {0x43C, 5, 0, 0},     {0x480, 5, 0, 1},
    };
    GuestContext* c = ctx();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        st<s32>(c, E + 416, 29);
        for (u32 off : {1444u, 1448u, 1504u, 1620u}) st<u32>(c, E + off, 0);
        st<u8>(c, E + 1616, 7);
        st<u8>(c, E + 1908, 1);
        set_reg(c, S0, E);
        set_reg(c, S1, (u32)k.scene);
        fake(SELF + k.at, func_001C25B0, "func_001C25B0+case", 0);
        g_calls.clear();
        call_ptr(c, SELF + k.at, 0x00100008u, 0u);
        EXPECT_TRUE(calls_to(BANK_DATA).empty());
        EXPECT_EQ(ld<u8>(c, E + 1616), 7u);
        for (u32 off : {1444u, 1448u, 1504u, 1620u}) EXPECT_EQ(ld<u32>(c, E + off), off == k.set ? 1u : 0u);
        auto place = calls_to(PLACE);
        ASSERT_EQ(place.size(), k.placement < 0 ? 0u : 1u);
        if (k.placement >= 0) {
            EXPECT_EQ(place[0].a[2], (u32)k.placement);
        }
        EXPECT_EQ(calls_to(SLOT + 24).size(), 1u);  // the end: an open fade is closed
        EXPECT_EQ(ld<u8>(c, E + 1908), 0u);
    }
}

}  // namespace
