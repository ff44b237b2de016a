// The cue handler over hand-made cue, second-dispatch and position tables: the scene each cue
// stores, the bank and event entries it starts, its line, the stream key and the object's place.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001C2ED0, 0x001C2ED0, 0x001C46C0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 SELF = 0x001C2ED0;
constexpr u32 E = 0x00600000, BANKS = 0x00604000, F0 = 0x00700000, F1 = 0x00710000, LINES = 0x00607000;
constexpr u32 SYS = 0x00608000, M = 0x00609000, PVT = 0x0060A000, PSLOT = 0x00820000;
constexpr u32 BANK_START = 0x001C7100, EVENT_START = 0x001C63B0, STREAM_KEY = 0x001C7440, PLAY = 0x001B76E0;
u32 g_random;
f32 g_place[4];

class CueHandlerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {BANK_START, EVENT_START, STREAM_KEY, 0x001C7130u, 0x002C5120u, 0x001419B0u, 0x00143120u}) recorder(a);
        recorder(PLAY, (u32)-1);  // no free channel: the start ends there
        recorder(0x00139590, SYS);
        fake(0x00194460, [](GuestContext* c, u32) { ret(c, g_random); }, "random");
        GuestContext* c = ctx();
        st<u32>(c, SYS + 20, M);
        for (u32 n = 0; n < 512; n += 4) {
            st<u32>(c, PVT + n, PSLOT + n);
            recorder(PSLOT + n);
        }
        fake(PSLOT + 356, [](GuestContext* cx, u32) {
            engine_test::record(cx, PSLOT + 356);
            for (u32 i = 0; i < 4; ++i) g_place[i] = ld_f(cx, arg<1>(cx) + 4 * i);
        }, "place");
        st<u32>(c, E + 464 + 768, PVT);
        st<u32>(c, E + 480 + 8, PVT);
        st<u32>(c, E + 216, BANKS);
        st<u32>(c, E + 280, F0);
        st<u32>(c, E + 284, F1);
        st<u16>(c, F0 + 1046, 4);
        st<u16>(c, F1 + 1046, 4);
        st<u16>(c, F0 + 1056, 1);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        for (u32 s = 0; s < 2; ++s)
            for (u32 j = 0; j < 3; ++j) st<u16>(c, E + 368 + 6 * s + 2 * j, (u16)j);
        // Character 4 has the lines 310, 334 and 337.
        st<u32>(c, 0x004FFA18, LINES);
        st<s32>(c, 0x004FFA20, 10);
        st<s32>(c, LINES + 8 * 4, 3);
        st<u32>(c, LINES + 8 * 4 + 4, LINES + 0x100);
        const u16 lines[3][2] = {{310, 0x31}, {334, 0x34}, {337, 0x37}};
        for (u32 i = 0; i < 3; ++i) {
            st<u16>(c, LINES + 0x100 + 4 * i, lines[i][0]);
            st<u16>(c, LINES + 0x102 + 4 * i, lines[i][1]);
        }
        // Cue tables: codes 0..14 to the cases in their order, 15..31 to the seventeen scenes 11..27,
        // whose second dispatch takes the three bank pairs in turn.
        const u32 low[15] = {0xD8, 0x104, 0x130, 0x15C, 0x18C, 0x2F8, 0x324, 0x404, 0x450, 0x48C, 0x4C8, 0x514, 0x62C, 0x744, 0x7DC};
        for (u32 i = 0; i < 15; ++i) st<u32>(c, 0x004A8700 + 4 * i, SELF + low[i]);
        const u32 second[3] = {0x8D4, 0x8FC, 0x924};
        for (u32 i = 0; i < 17; ++i) {
            st<u32>(c, 0x004A86B0 + 4 * i, SELF + 0x824 + 8 * i);
            st<u32>(c, 0x004A8660 + 4 * i, SELF + second[i % 3]);
        }
        for (u32 i = 0; i < 20; ++i) st<u32>(c, 0x004A8610 + 4 * i, SELF + (i == 2 ? 0xA9C : 0xA80));  // scene 12 lifts 64
        const u32 pairs[6] = {258, 257, 306, 20, 44, 45};
        for (u32 i = 0; i < 6; ++i) st<u32>(c, 0x004FF9D0 + 4 * i, pairs[i]);
        const f32 base[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        for (u32 i = 0; i < 4; ++i) st_f(c, 0x004B2780 + 4 * i, base[i]);
        st_f(c, 0x004FFA48, 9.0f);
    }
    void cue(u32 side, u32 code) {
        g_calls.clear();
        call(ctx(), func_001C2ED0, 0, E, side, code);
    }
    std::vector<u32> args_of(u32 address) {
        std::vector<u32> out;
        for (const auto& k : calls_to(address)) out.push_back(k.a[1]);
        return out;
    }
};

TEST_F(CueHandlerTest, EachCueStoresItsSceneStartsItsEntriesAndPlaysItsStream) {
    struct Case {
        u32 code, random;
        s32 scene;
        std::vector<u32> banks, events;
        u32 key;
        f32 lift;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, {0, 80}, {}, 258, 24.0f},
        {2, 0, 2, {2, 82}, {}, 260, 24.0f},
        {3, 0, 5, {5, 163}, {}, 263, 24.0f},         // the counting line: 310 starts entry 163
        {5, 0, 30, {30, 110}, {}, 288, 24.0f},
        {6, 3, 35, {35, 187}, {}, 293, 24.0f},       // line 334 + 3 mod 3
        {7, 0, 9, {9}, {6, 7}, 267, 24.0f},          // 8 + the fighter's scene offset 1
        {8, 0, 8, {8}, {6, 7}, 266, 24.0f},
        {10, 0, 10, {10, 90, 11}, {4}, 268, 24.0f},
        {11, 0, 258, {258, 190}, {}, 258, 24.0f},    // the pair's first; line 337 starts 190
        {11, 1, 257, {257}, {}, 515, 24.0f},         // the second; the character has no line 338
        {12, 0, 306, {306, 190}, {}, 564, 24.0f},
        {13, 0, 44, {44}, {}, 302, 24.0f},          // the counter line's pair
        {14, 0, 29, {10}, {}, 287, 24.0f},
        {15, 0, 11, {251, 252}, {29}, 269, 24.0f},
        {16, 0, 12, {253, 254}, {29}, 270, 64.0f},
        {17, 0, 13, {255, 256}, {29}, 271, 24.0f},
        {32, 0, 362, {}, {29}, 620, 24.0f},          // past the tables: the default branch
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code * 10 + k.random);
        g_random = k.random;
        cue(0, k.code);
        EXPECT_EQ(ld<s32>(ctx(), E + 416), k.scene);
        EXPECT_EQ(args_of(BANK_START), k.banks);
        for (const auto& b : calls_to(BANK_START)) EXPECT_EQ(b.a[0], BANKS);
        EXPECT_EQ(args_of(EVENT_START), k.events);
        ASSERT_EQ(calls_to(STREAM_KEY).size(), 1u);
        EXPECT_EQ(calls_to(STREAM_KEY)[0].a[1], k.key);
        EXPECT_EQ(g_place[0], 1.0f);
        EXPECT_EQ(g_place[1], 2.0f + k.lift);
        EXPECT_EQ(g_place[2], 9.0f);
        EXPECT_EQ(calls_to(PSLOT + 36).size(), 1u);  // the second base's update
    }
}

TEST_F(CueHandlerTest, TheCueSideAttacksAndEveryCueClearsBothSidesLines) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1836, 0x99);
    st<s32>(c, E + 1844, 310);
    st_f(c, E + 1852, 5.0f);
    g_random = 0;
    cue(1, 11);  // side 1 gets line 337 from its own bank and plays it on its channel
    EXPECT_EQ(ld<u32>(c, E + 404), 1u);
    EXPECT_EQ(ld<u32>(c, E + 412), 1u);
    EXPECT_EQ(ld<u32>(c, E + 408), 0u);
    EXPECT_EQ(calls_to(BANK_START)[0].a[0], BANKS + 48);
    EXPECT_EQ(ld<u32>(c, E + 1836), 0x37u);
    EXPECT_EQ(ld<s32>(c, E + 1844), 337);
    EXPECT_EQ(ld_f(c, E + 1852), 60.0f);
    auto play = calls_to(PLAY);
    ASSERT_EQ(play.size(), 1u);  // the stream of scene 258 is 0 (not played); the line is
    EXPECT_EQ(play[0].a[1], 0x37u);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 2)), -1);
    // The animation goes to the embedded object for the cue's side.
    EXPECT_EQ(ld<u32>(c, E + 1440), 1u);
    EXPECT_EQ(calls_to(0x00143120).size(), 1u);
    // The next cue clears side 1's line before its own case runs.
    cue(0, 0);
    EXPECT_EQ(ld<u32>(c, E + 1836), 0u);
    EXPECT_EQ(ld<s32>(c, E + 1844), 362);
    EXPECT_EQ(ld_f(c, E + 1852), -1.0f);
    EXPECT_EQ(ld_f(c, E + 1848), -1.0f);  // scene 0 has no line
}

TEST_F(CueHandlerTest, TheCountingLineAdvancesTheDefendersCounterAndACueBeforeSetUpDoesNothing) {
    GuestContext* c = ctx();
    // Counter index 0 of the defender (side 1) at 2: it becomes 3, and the line is 310 + random mod 3.
    st<u16>(c, E + 356 + 6, 2);
    g_random = 4;
    cue(0, 3);
    EXPECT_EQ(ld<u16>(c, E + 356 + 6), 3u);
    EXPECT_EQ(ld<u16>(c, E + 392), 0u);
    EXPECT_EQ(ld<s32>(c, E + 1840), 362);  // line 311: the character has none, so no timer
    EXPECT_EQ(ld_f(c, E + 1848), -1.0f);
    EXPECT_EQ(args_of(BANK_START), std::vector<u32>{5});
    // Without the banks the cue is ignored.
    st<u32>(c, E + 216, 0);
    st<u32>(c, E + 404, 7);
    st<s32>(c, E + 416, 40);
    cue(0, 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ld<u32>(c, E + 404), 7u);
    EXPECT_EQ(ld<s32>(c, E + 416), 40);
}

// Entered at a case through the table, the handler goes on with the cue kept in $s0 (event), $s1
// (side), $s2 (code) and $s3 (scene so far): the set-up of the first entry is skipped (side 1's
// line stays), the case and the tail run; the position entries only place the object.
TEST_F(CueHandlerTest, EachInnerEntryRunsItsCaseAndTheTail) {
    struct Case {
        u32 at, side, code;
        s32 kept, scene;
        std::vector<u32> banks, events;
        s32 key;  // -1: the tail's stream step is not reached
        f32 lift;
    };
    const std::vector<Case> cases = {
        {0xD8, 0, 0, 362, 0, {0, 80}, {}, 258, 24.0f},
        {0x130, 1, 0, 362, 2, {2, 82}, {}, 260, 24.0f},
        {0x18C, 0, 3, 362, 5, {163}, {}, 263, 24.0f},  // the counting line alone: 310 starts 163
        {0x404, 0, 7, 362, 9, {9}, {6, 7}, 267, 24.0f},
        {0x4C8, 0, 10, 362, 10, {10, 90, 11}, {4}, 268, 24.0f},
        {0x744, 0, 13, 362, 44, {44}, {}, 302, 24.0f},
        {0x7DC, 0, 14, 362, 29, {10}, {}, 287, 24.0f},
        {0x824, 0, 16, 362, 11, {253, 254}, {29}, 269, 24.0f},  // the second dispatch by the code
        {0x8A4, 0, 31, 362, 27, {253, 254}, {29}, 285, 24.0f},
        {0x8FC, 0, 16, 12, 12, {253, 254}, {29}, 270, 64.0f},  // the scene is the one kept
        {0x924, 1, 17, 13, 13, {255, 256}, {29}, 271, 24.0f},
        {0xA80, 0, 0, 12, 40, {}, {}, -1, 24.0f},
        {0xA9C, 0, 0, 11, 40, {}, {}, -1, 64.0f},
    };
    GuestContext* c = ctx();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        g_random = 0;
        st<s32>(c, E + 416, 40);
        st<s32>(c, E + 1840 + 4 * (1 - k.side), 5);
        st<u32>(c, E + 404, 7);
        set_reg(c, S0, E);
        set_reg(c, S1, k.side);
        set_reg(c, S2, k.code);
        set_reg(c, S3, (u32)k.kept);
        g_calls.clear();
        fake(SELF + k.at, func_001C2ED0, "func_001C2ED0+case", 0);
        call_ptr(c, SELF + k.at, 0x00100008u, 0u, 0u, 0u);
        EXPECT_EQ(ld<s32>(c, E + 416), k.scene);
        EXPECT_EQ(ld<s32>(c, E + 1840 + 4 * (1 - k.side)), 5);
        EXPECT_EQ(ld<u32>(c, E + 404), 7u);
        EXPECT_EQ(args_of(BANK_START), k.banks);
        for (const auto& b : calls_to(BANK_START)) EXPECT_EQ(b.a[0], BANKS + 48 * k.side);
        EXPECT_EQ(args_of(EVENT_START), k.events);
        auto keys = calls_to(STREAM_KEY);
        if (k.key < 0) {
            EXPECT_TRUE(keys.empty());
        } else {
            ASSERT_EQ(keys.size(), 1u);
            EXPECT_EQ(keys[0].a[1], (u32)k.key);
        }
        EXPECT_EQ(g_place[1], 2.0f + k.lift);
        EXPECT_EQ(g_place[2], 9.0f);
        EXPECT_EQ(calls_to(PSLOT + 36).size(), 1u);
    }
}

}  // namespace
