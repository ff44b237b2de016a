// The pad update's 128-byte block write: main memory through any of its segments, the
// scratchpad, the slow path byte by byte, and blocks that run off a region.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace {

struct Block128 {
    u8 bytes[128];
    explicit Block128(u8 seed) {
        for (u32 i = 0; i < 128; ++i) bytes[i] = (u8)(seed + 3 * i);
    }
};

}  // namespace

TEST(GuestBlockWrite, MainMemoryThroughEverySegment) {
    testing_support::GuestHarness h;
    const u32 aliases[] = {0x00200000, 0x20200000, 0x30200000, 0x80200000, 0xA0200000};
    for (u32 k = 0; k < 5; ++k) {
        Block128 b((u8)(k * 40));
        guest_write_block128(&h.ctx, aliases[k], b.bytes);
        EXPECT_EQ(memcmp(g_ram + 0x200000, b.bytes, 128), 0) << std::hex << aliases[k];
        EXPECT_EQ(g_ram[0x200080], 0);
    }
    // The last block of main memory.
    Block128 b(9);
    guest_write_block128(&h.ctx, 0x01FFFF80, b.bytes);
    EXPECT_EQ(memcmp(g_ram + 0x1FFFF80, b.bytes, 128), 0);
}

TEST(GuestBlockWrite, ScratchpadAndRegistersTakeTheirOwnPaths) {
    testing_support::GuestHarness h;
    Block128 b(5);
    guest_write_block128(&h.ctx, 0x70003F80, b.bytes);
    EXPECT_EQ(memcmp(g_scratchpad + 0x3F80, b.bytes, 128), 0);
    // EE registers: each byte through the slow path, as plain stored bytes read back.
    guest_write_block128(&h.ctx, 0x1000F400, b.bytes);
    for (u32 i = 0; i < 128; ++i) ASSERT_EQ(mmio_read(&h.ctx, 0x1000F400 + i, 1), b.bytes[i]) << i;
}

TEST(GuestBlockWriteDeathTest, BlocksRunningOffARegionStopAtTheFirstBadByte) {
    // From the scratchpad's last 64 bytes onto 0x70004000, which is no memory.
    EXPECT_DEATH(
        {
            testing_support::GuestHarness h;
            Block128 b(1);
            guest_write_block128(&h.ctx, 0x70003FC0, b.bytes);
        },
        "write8 to unmapped address 70004000");
    // From the end of main memory onto 0x02000000.
    EXPECT_DEATH(
        {
            testing_support::GuestHarness h;
            Block128 b(1);
            guest_write_block128(&h.ctx, 0x01FFFFC0, b.bytes);
        },
        "write8 to unmapped address 02000000");
}
