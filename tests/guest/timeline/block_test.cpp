// The script block: relocation once, in place, leaving 0 offsets alone; the picture command scan.
#include "tests/guest/timeline/tl_fixture.h"

namespace {

using namespace guest;
using namespace tl_test;

class Block : public TimelineTest {};

constexpr u32 B = 0x00300000;

TEST_F(Block, RelocationTurnsOffsetsIntoAddressesOnceAndLeavesZerosAlone) {
    GuestContext* c = ctx();
    block(B, {{-1, {{1.0f, {{1, {}}}, 7}, {2.0f, {}, 8, true}}}, {0, {}, true}, {-1, {}}});
    u32 entry0 = B + ld<u32>(c, B + 16);
    u32 list0 = ld<u32>(c, entry0 + 12);
    u32 entry2_offset = ld<u32>(c, B + 24);
    run(c, func_0022B8A0, B);
    EXPECT_EQ(ld<u32>(c, B + 12), 1u);
    EXPECT_EQ(ld<u32>(c, B + 16), entry0);
    EXPECT_EQ(ld<u32>(c, B + 20), 0u);  // an absent entry stays 0 and has no events to move
    EXPECT_EQ(ld<u32>(c, B + 24), B + entry2_offset);
    EXPECT_EQ(ld<u32>(c, entry0 + 12), entry0 + list0);
    EXPECT_EQ(ld<u32>(c, entry0 + 24), 0u);  // an event without a list keeps 0
    EXPECT_EQ(ld_f(c, entry0 + 8), 1.0f);
    EXPECT_EQ(ld<s32>(c, entry0 + 16), 7);

    // A second call changes nothing.
    std::vector<u8> before(g_ram + B, g_ram + B + 256);
    run(c, func_0022B8A0, B);
    EXPECT_EQ(std::vector<u8>(g_ram + B, g_ram + B + 256), before);

    // With no entries only the flag changes.
    block(B + 0x1000, {});
    run(c, func_0022B8A0, B + 0x1000);
    EXPECT_EQ(ld<u32>(c, B + 0x100C), 1u);
}

TEST_F(Block, ScanFindsThePictureCommandByStepping) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool integer;
        u32 expect;
    };
    const Case cases[] = {
        {"steps 16 then 8 bytes to opcode 5", {{-1, {{0.0f, {{1, {5, 5}}, {7, {}}, {5, {1}}}}}}}, true, 1},
        {"an argument 5 is no opcode", {{-1, {{0.0f, {{1, {5, 5}}, {7, {5}}}}}}}, true, 0},
        {"in a later event", {{-1, {{0.0f, {{2, {}}}}, {1.0f, {{5, {3}}}}}}}, true, 1},
        {"no events", {{-1, {}}}, true, 0},
        {"an event without a list", {{-1, {{0.0f, {}, 0, true}}}}, true, 0},
    };
    for (const Case& k : cases) {
        block(B, k.entries, k.integer);
        run(ctx(), func_0022B8A0, B);
        EXPECT_EQ(run(ctx(), func_0022B810, B, 0u), k.expect) << k.what;
    }
    // The words are integers to the scan: a float 5.0 in the opcode's place is not opcode 5.
    block(B, {{-1, {{0.0f, {{1, {}}}}}}});
    run(ctx(), func_0022B8A0, B);
    u32 list = ld<u32>(ctx(), ld<u32>(ctx(), B + 16) + 12);
    st_f(ctx(), list + 4, 5.0f);
    EXPECT_EQ(run(ctx(), func_0022B810, B, 0u), 0u);
}

}  // namespace
