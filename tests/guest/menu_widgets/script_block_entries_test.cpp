// The timeline-script block's entry accessors on a relocated block, and an index past the count.
#include <cstdio>
#include <string>

#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0022B7B0);
GUEST_DECLARE_EU(func_0022B7D0);
GUEST_DECLARE_EU(func_0022B7F0);
}  // namespace guest

namespace fe_test {
namespace {

class ScriptBlockEntriesTest : public FrontEndTest {};

// Each entry as the table holds it: one at an address, one the relocation left at 0, which reads
// the words at guest address 0 as the game does (its data at 8); an index past the count answers 0
// from all three, told once.
TEST_F(ScriptBlockEntriesTest, EntriesOfARelocatedBlock) {
    u32 block = mem(64), a = mem(32), b = mem(32);
    st<u32>(ctx(), block + 8, 3);
    st<u32>(ctx(), block + 12, 1);
    st<u32>(ctx(), block + 16, b);
    st<u32>(ctx(), block + 20, a);
    st<u32>(ctx(), block + 24, 0);
    st<u32>(ctx(), a, 0x11);
    st<u32>(ctx(), a + 4, 0x22);
    st<u32>(ctx(), b, 0x33);
    st<u32>(ctx(), 0, 0x44);
    st<u32>(ctx(), 4, 0x55);
    struct Case {
        u32 index, word0, word4, data;
    } cases[] = {{1, 0x11, 0x22, a + 8}, {0, 0x33, 0, b + 8}, {2, 0x44, 0x55, 8}, {3, 0, 0, 0}, {0xFFFFFFFF, 0, 0, 0}};
    ::testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        EXPECT_EQ(run(ctx(), func_0022B7B0, block, c.index), c.word0) << c.index;
        EXPECT_EQ(run(ctx(), func_0022B7D0, block, c.index), c.word4) << c.index;
        EXPECT_EQ(run(ctx(), func_0022B7F0, block, c.index), c.data) << c.index;
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    char told[64];
    snprintf(told, sizeof told, "script block %08X: entry 3 asked of 3 entries\n", block);
    EXPECT_NE(log.find(told), std::string::npos) << log;
    EXPECT_EQ(log.find("script block"), log.rfind("script block")) << "told once: " << log;
}

}  // namespace
}  // namespace fe_test
