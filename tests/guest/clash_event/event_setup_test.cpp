// The start step: resting values, the common entries by variant, the side banks and the member
// objects, with the allocations the step tests and the two it cannot do without.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001C4420, 0x001C4420, 0x001C5D30);
GUEST_DECLARE2(func_001C4870, 0x001C4870, 0x001C61A0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 SELF = 0x001C4420;
constexpr u32 E = 0x00600000, SYS = 0x00608000, TABLE = 0x00609000, PVT = 0x0060A000, PSLOT = 0x00820000;
constexpr u32 APPEND = 0x001C6710, ARRAY = 0x00102580, BANK_TABLES = 0x001C7D10, PROMPT_CTOR = 0x001C6220,
              DEPTH = 0x0014E7A0;
u32 g_fail_size;

class EventSetupTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x0019A320u, 0x001C7E60u, APPEND, BANK_TABLES, 0x002BD950u, 0x00141AA0u, 0x0014E400u, DEPTH,
                      0x0022ACB0u, 0x002BB420u, 0x00172D00u, 0x0019AF50u, 0x001538E0u, 0x002A25B0u, 0x00157630u,
                      0x001C75A0u})
            recorder(a);
        recorder(0x00139590, SYS);
        fake(PROMPT_CTOR, [](GuestContext* c, u32) {
            engine_test::record(c, PROMPT_CTOR);
            ret(c, arg<0>(c));
        }, "prompt");
        fake(ARRAY, [](GuestContext* c, u32) {
            engine_test::record(c, ARRAY);
            ret(c, arg<0>(c) == 0 ? 0 : arg<0>(c) + 16);
        }, "array");
        g_fail_size = 0;
        fake(0x00100670, [](GuestContext* c, u32) {
            engine_test::record(c, 0x00100670);
            u32 n = arg<0>(c);
            if (n == g_fail_size) return ret(c, 0);
            u32 block = engine_test::g_heap_next;
            engine_test::g_heap_next += (n + 63) & ~31u;
            ret(c, block);
        }, "alloc");
        GuestContext* c = ctx();
        for (u32 n = 0; n < 512; n += 4) {
            st<u32>(c, PVT + n, PSLOT + n);
            st<u32>(c, 0x004C9AE0 + n, PSLOT + n);  // the display object's vtable
            recorder(PSLOT + n);
        }
        st<u32>(c, E + 464 + 768, PVT);
        st<u32>(c, E + 220, TABLE);  // the own holder's entry table
        const u32 first[7] = {0xF0, 0xF8, 0x100, 0x108, 0x110, 0x114, 0x114};
        const u32 second[7] = {0x154, 0x15C, 0x164, 0x16C, 0x174, 0x178, 0x178};
        for (u32 v = 0; v < 7; ++v) {
            st<u32>(c, 0x004A8790 + 4 * v, SELF + first[v]);
            st<u32>(c, 0x004A8770 + 4 * v, SELF + second[v]);
        }
        // Values the step must overwrite.
        for (u32 off = 392; off < 1936; off += 4) st<u32>(c, E + off, 0x55555555);
        st<u32>(c, E + 220, TABLE);
        st<u32>(c, E + 1232, PVT);
    }
    void setup(u32 variant) {
        st<u16>(ctx(), 0x005000E4, (u16)variant);
        g_calls.clear();
        call(ctx(), func_001C4420, 0, E);
    }
    std::vector<std::pair<u32, u32>> appended() {
        std::vector<std::pair<u32, u32>> out;
        for (const auto& k : calls_to(APPEND)) {
            EXPECT_EQ(k.a[0], E + 220);
            out.push_back({k.a[1], k.a[2]});
        }
        return out;
    }
};

TEST_F(EventSetupTest, RestingValuesBanksAndMembers) {
    GuestContext* c = ctx();
    setup(2);
    EXPECT_EQ(ld<s32>(c, E + 416), 362);
    for (u32 off : {404u, 408u, 412u}) EXPECT_EQ(ld<u32>(c, E + off), 3u);
    for (u32 off : {1444u, 1460u, 1484u, 1612u}) EXPECT_EQ(ld<u32>(c, E + off), 0u);
    for (u32 off : {1456u, 1468u, 1520u, 1528u}) EXPECT_EQ(ld<u32>(c, E + off), 362u);
    EXPECT_EQ(ld_f(c, E + 1496), 0.5f);
    EXPECT_EQ(ld<s32>(c, E + 1772), -1);
    EXPECT_EQ(ld<u8>(c, E + 1616), 0u);
    for (u32 s = 0; s < 2; ++s) {
        const u16 index[3] = {0, 1, 2}, prompt[3] = {3, 0, 2};
        for (u32 j = 0; j < 3; ++j) {
            EXPECT_EQ(ld<u16>(c, E + 356 + 6 * s + 2 * j), 0u);
            EXPECT_EQ(ld<u16>(c, E + 368 + 6 * s + 2 * j), index[j]);
            EXPECT_EQ(ld<u16>(c, E + 380 + 6 * s + 2 * j), prompt[j]);
        }
        EXPECT_EQ(ld<u32>(c, E + 444 + 4 * s), 0u);
    }
    for (u32 k = 0; k < 3; ++k) {
        EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, k)), -1);
        EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, k) + 4), -1);
        EXPECT_EQ(ld<u32>(c, clash_stream_slot(E, k) + 8), 0u);
        EXPECT_EQ(ld<u32>(c, clash_stream_slot(E, k) + 12), 0u);
    }
    // Variant 2 names the third entries: resource 12322 for entry 4, 111 for entry 1; entry 28 is grouped.
    using P = std::pair<u32, u32>;
    EXPECT_EQ(appended(), (std::vector<P>{{4, 12322}, {1, 111}, {2, 109}, {6, 12311}, {7, 12312}, {28, 12326}}));
    EXPECT_EQ(ld<u32>(c, TABLE + 32 * 28 + 8), 0u);
    EXPECT_EQ(ld<u16>(c, TABLE + 32 * 28 + 30), 1u);
    // Two banks of 257 entries and 361 pairs, built by the guest array constructor.
    auto arr = calls_to(ARRAY);
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(arr[0].a[1], 0x001C4870u);
    EXPECT_EQ(arr[0].a[2], 0x001C1910u);
    EXPECT_EQ(arr[0].a[3], 48u);
    u32 banks = ld<u32>(c, E + 216);
    EXPECT_EQ(banks, arr[0].a[0] + 16);
    auto tables = calls_to(BANK_TABLES);
    ASSERT_EQ(tables.size(), 2u);
    for (u32 s = 0; s < 2; ++s) {
        EXPECT_EQ(tables[s].a[0], banks + 48 * s);
        EXPECT_EQ(tables[s].a[1], 257u);
        EXPECT_EQ(tables[s].a[2], 361u);
    }
    // Members: the prompt, the timeline wrapper and the display object at depth 16777215.
    u32 prompt = ld<u32>(c, E + 348);
    ASSERT_NE(prompt, 0u);
    EXPECT_EQ(ld<u16>(c, prompt + 116), 1u);
    EXPECT_EQ(ld<u32>(c, prompt + 40), 0u);
    u32 wrapper = ld<u32>(c, E + 268);
    ASSERT_NE(wrapper, 0u);
    EXPECT_EQ(ld<u32>(c, wrapper + 16), 0x004CD920u);
    u32 display = ld<u32>(c, E + 1776);
    ASSERT_NE(display, 0u);
    EXPECT_EQ(ld<u32>(c, display + 12), display + 372);
    EXPECT_EQ(ld<u32>(c, display + 8), 0x004C9AE0u);
    EXPECT_EQ(ld<u32>(c, display + 372 + 16), 0x004C9B7Cu);
    ASSERT_EQ(calls_to(DEPTH).size(), 1u);
    EXPECT_EQ(calls_to(DEPTH)[0].a[0], display);
}

TEST_F(EventSetupTest, TheVariantChoosesTheCommonEntries) {
    using P = std::pair<u32, u32>;
    const std::vector<P> common = {{2, 109}, {6, 12311}, {7, 12312}, {28, 12326}};
    struct Case {
        u32 variant;
        std::vector<P> chosen;
    };
    for (const Case& k : {Case{0, {{4, 12323}, {1, 112}}}, Case{4, {{4, 12324}, {1, 113}}}, Case{5, {}}, Case{7, {}},
                          Case{9, {}}}) {
        SCOPED_TRACE(k.variant);
        setup(k.variant);
        std::vector<P> want = k.chosen;
        want.insert(want.end(), common.begin(), common.end());
        EXPECT_EQ(appended(), want);
    }
}

TEST_F(EventSetupTest, AFailedTestedAllocationLeavesItsMemberEmpty) {
    GuestContext* c = ctx();
    for (u32 size : {128u, 20u}) {
        SCOPED_TRACE(size);
        g_fail_size = size;
        setup(2);
        EXPECT_EQ(ld<u32>(c, E + 348) == 0, size == 128);
        EXPECT_EQ(ld<u32>(c, E + 268) == 0, size == 20);
        EXPECT_NE(ld<u32>(c, E + 1776), 0u);
    }
    EXPECT_TRUE(calls_to(PROMPT_CTOR).size() == 1);  // the last run built its prompt
}

TEST_F(EventSetupTest, TheAllocationsItUsesUntestedEndThroughTheFatalDump) {
    g_fail_size = 400;
    EXPECT_DEATH(setup(2), "display object");
    g_fail_size = 0;
    engine_test::g_heap_fails = true;  // the banks' array allocation is the first
    EXPECT_DEATH(setup(2), "two side banks \\(112 bytes\\)");
}

TEST_F(EventSetupTest, TheBankConstructor) {
    GuestContext* c = ctx();
    constexpr u32 BANK = 0x00650000;
    g_calls.clear();
    call(c, func_001C4870, 0, BANK);
    EXPECT_EQ(reg(c, V0), BANK);
    EXPECT_EQ(ld<u32>(c, BANK + 44), 0x004CD910u);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].address, 0x00157630u);
    EXPECT_EQ(g_calls[0].a[0], BANK + 20);
    EXPECT_EQ(g_calls[1].address, 0x001C75A0u);
    EXPECT_EQ(g_calls[1].a[0], BANK);
}

// Entered at a variant table's target through the table, the set-up appends the number that
// entry names for the event in $s0 and goes on from there: the first choice's entries make the
// second choice by the variant (here 1: 114), the second's go straight on to the common entries;
// the steps before the choices (the record-object reset) do not run.
TEST_F(EventSetupTest, EachVariantEntryAppendsItsNumberAndGoesOn) {
    using P = std::pair<u32, u32>;
    const std::vector<P> common = {{2, 109}, {6, 12311}, {7, 12312}, {28, 12326}};
    struct Case {
        u32 at;
        std::vector<P> chosen;
    };
    const Case cases[] = {
        {0xF0, {{4, 12323}, {1, 114}}}, {0x108, {{4, 12321}, {1, 114}}}, {0x114, {{1, 114}}},
        {0x154, {{1, 112}}},            {0x174, {{1, 113}}},              {0x178, {}},
    };
    st<u16>(ctx(), 0x005000E4, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        set_reg(ctx(), S0, E);
        fake(SELF + k.at, func_001C4420, "func_001C4420+variant", 0);
        g_calls.clear();
        call_ptr(ctx(), SELF + k.at, 0x00100008u, 0u);
        std::vector<P> want = k.chosen;
        want.insert(want.end(), common.begin(), common.end());
        EXPECT_EQ(appended(), want);
        EXPECT_TRUE(calls_to(0x0019A320).empty());
        EXPECT_EQ(calls_to(BANK_TABLES).size(), 2u);
    }
}

// The Japanese start (its variant at 0x1C5D30, entered at the same offsets) and bank constructor
// (0x1C61A0) run up to their first callees that have no Japanese record.
TEST_F(EventSetupTest, TheJapaneseStartAndBankConstructorStopAtTheirUnplacedCallees) {
    for (u32 a : {0x001C5D30u, 0x001C5D30u + 0xF0, 0x001C61A0u}) EXPECT_TRUE(testing_support::program_has(1, a)) << std::hex << a;
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_001C4420, 0, E), "call to func_0019A320, which is not built for the Japanese release");
    set_reg(ctx(), S0, E);
    EXPECT_DEATH(call_at(ctx(), func_001C4420, 0x001C5D30 + 0xF0, 0), "call to func_001C6710, which is not built for the Japanese release");
    recorder(0x00158180);  // the archive file constructor's Japanese copy
    EXPECT_DEATH(call(ctx(), func_001C4870, 0, 0x00610000u), "call to func_001C75A0, which is not built for the Japanese release");
}

}  // namespace
