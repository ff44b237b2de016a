/*
 * Checks that guest loads and stores reach the right host bytes or registers, and that accesses
 * outside what is mapped end the program with a message naming width, direction and address. The
 * tests write through one route and read through another: a different segment, a different width,
 * the uncached accessors, or directly in `g_ram` and `g_scratchpad`. Accesses that must fail run
 * in a child process, so the test itself carries on after them. Register addresses go first to a
 * mapped window, if there is one, and to a plain store when the window declines.
 */
#include <gtest/gtest.h>

#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace {

// GoogleTest builds a new fixture for each test, so the harness is constructed again every time,
// and its `ctx` is what the accessors take as the running guest context.
class MemoryTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h{testing_support::synthetic_program};
};

TEST_F(MemoryTest, MainMemoryMirrorsReachTheSameWord) {
    st<u32>(&h.ctx, 0x00100000, 0xDEADBEEF);
    // Clearing the top three bits would not be enough to fold these together: 0x30100000 and
    // 0x90100000 would both become 0x10100000, not 0x00100000. All six must still find the one
    // word.
    for (u32 a : {0x00100000u, 0x20100000u, 0x30100000u, 0x80100000u, 0x90100000u, 0xA0100000u})
        EXPECT_EQ(ld<u32>(&h.ctx, a), 0xDEADBEEFu) << std::hex << a;
    // 0xA1FFFFFF is the last byte of the 32 MiB, seen through another segment, so it must land at
    // index 0x1FFFFFF of the host array.
    st<u8>(&h.ctx, 0xA1FFFFFF, 0x5A);
    EXPECT_EQ(g_ram[0x1FFFFFF], 0x5A);
}

TEST_F(MemoryTest, AccessWidthsAreLittleEndian) {
    // In memory the bytes run 08 07 06 05 04 03 02 01, so the halfword at offset 2 is made of 06
    // and 05 and reads as 0x0506.
    st<u64>(&h.ctx, 0x200000, 0x0102030405060708ull);
    EXPECT_EQ(ld<u8>(&h.ctx, 0x200000), 0x08);
    EXPECT_EQ(ld<u16>(&h.ctx, 0x200002), 0x0506);
    EXPECT_EQ(ld<s8>(&h.ctx, 0x200000), 0x08);
    st<s16>(&h.ctx, 0x200010, -2);
    EXPECT_EQ(ld<u16>(&h.ctx, 0x200010), 0xFFFE);
    st128(&h.ctx, 0x200020, u128{1, 2});
    u128 q = ld128(&h.ctx, 0x200028);  // quadword accesses ignore the low four bits
    EXPECT_EQ(q.lo, 1u);
    EXPECT_EQ(q.hi, 2u);
    st_f(&h.ctx, 0x200040, 1.5f);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x200040), 0x3FC00000u);
}

TEST_F(MemoryTest, ScratchpadEdges) {
    // This is the last word of the 16 KiB scratchpad. Its lowest byte, 0x44, comes first, at
    // offset 0x3FFC.
    st<u32>(&h.ctx, 0x70003FFC, 0x11223344);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x70003FFC), 0x11223344u);
    EXPECT_EQ(g_scratchpad[0x3FFC], 0x44);
    st128(&h.ctx, 0x70003FF0, u128{7, 8});
    EXPECT_EQ(ld128(&h.ctx, 0x70003FF0).hi, 8u);
    // The high half of a quadword lies 8 bytes above its low half, so the 8 stored at 0x70003FF0
    // is found at 0x70003FF8.
    EXPECT_EQ(ld<u64>(&h.ctx, 0x70003FF8), 8u);
}

TEST_F(MemoryTest, HostPointersOnlyForWholeRanges) {
    // 0x81FFFFF0 plus 16 bytes ends exactly at the end of main memory. One byte more crosses it,
    // and the answer is null rather than a pointer to a shorter range.
    EXPECT_EQ(guest_host_ptr(0x81FFFFF0, 16), g_ram + 0x1FFFFF0);
    EXPECT_EQ(guest_host_ptr(0x81FFFFF0, 17), nullptr);
    EXPECT_EQ(guest_host_ptr(0x70000000, SCRATCHPAD_SIZE), g_scratchpad);
    EXPECT_EQ(guest_host_ptr(0x70000001, SCRATCHPAD_SIZE), nullptr);
    EXPECT_EQ(guest_host_ptr(0x70000000, 0x20000), nullptr);  // a size beyond the scratchpad cannot wrap in
    // Registers have no host bytes to point at, so a caller must expect null here even though
    // loads and stores work at such addresses.
    EXPECT_EQ(guest_host_ptr(0x10000000, 4), nullptr);
}

using MemoryDeathTest = MemoryTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(MemoryDeathTest, UnmappedAddressesAreFatal) {
    EXPECT_EXIT(ld<u32>(&h.ctx, 0x02100000), ::testing::ExitedWithCode(1), "read32 from unmapped address 02100000");
    EXPECT_EXIT(ld<u32>(&h.ctx, 0x70004000), ::testing::ExitedWithCode(1), "read32 from unmapped address 70004000");
    EXPECT_EXIT(st<u16>(&h.ctx, 0x40000000, 1), ::testing::ExitedWithCode(1), "write16 to unmapped address 40000000");
    // The first two bytes are still inside the scratchpad and the last two are not; the whole
    // access is refused.
    EXPECT_EXIT(ld<u32>(&h.ctx, 0x70003FFE), ::testing::ExitedWithCode(1), "unmapped address 70003FFE");
}

// An access that starts in the last bytes of main memory or of a register block and runs past its
// end is as unmapped as one that starts outside, through any segment; the last whole word of
// each is still served.
TEST_F(MemoryDeathTest, AccessesRunningPastTheEndOfABlockAreUnmapped) {
    // Each row starts inside a block and ends beyond it: 8 bytes at 0x1000FFFC would reach
    // 0x10010003, past the last register byte 0x1000FFFF. The messages keep the address as the
    // guest gave it, segment bits included, and the full width of the access.
    struct {
        u32 address;
        u32 size;  // bytes
        bool write;
        const char* message;
    } cases[] = {
        {0x01FFFFFE, 4, false, "read32 from unmapped address 01FFFFFE"},
        {0x01FFFFFF, 2, true, "write16 to unmapped address 01FFFFFF"},
        {0x81FFFFFC, 8, false, "read64 from unmapped address 81FFFFFC"},
        {0x21FFFFFA, 8, true, "write64 to unmapped address 21FFFFFA"},
        {0x1000FFFE, 4, false, "read32 from unmapped address 1000FFFE"},
        {0x1000FFFC, 8, false, "read64 from unmapped address 1000FFFC"},
        {0xB000FFFC, 8, true, "write64 to unmapped address B000FFFC"},
        {0x1000FFFF, 2, true, "write16 to unmapped address 1000FFFF"},
        {0x12001FFE, 4, false, "read32 from unmapped address 12001FFE"},
        {0x12001FFC, 8, true, "write64 to unmapped address 12001FFC"},
    };
    for (const auto& c : cases) {
        // Sizes other than 2 and 4 run as 64-bit accesses, so a row with another width needs its
        // own branch here.
        auto access = [&] {
            if (c.write) {
                if (c.size == 2) st<u16>(&h.ctx, c.address, 0xFFFF);
                else if (c.size == 4) st<u32>(&h.ctx, c.address, ~0u);
                else st<u64>(&h.ctx, c.address, ~0ull);
            } else {
                if (c.size == 2) ld<u16>(&h.ctx, c.address);
                else if (c.size == 4) ld<u32>(&h.ctx, c.address);
                else ld<u64>(&h.ctx, c.address);
            }
        };
        EXPECT_EXIT(access(), ::testing::ExitedWithCode(1), c.message) << std::hex << c.address;
    }
    // The last doubleword is still served: its upper half, 0x11223344, is the last word of main
    // memory, at 0x01FFFFFC.
    st<u64>(&h.ctx, 0x81FFFFF8, 0x1122334455667788ull);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x01FFFFFC), 0x11223344u);
    st<u64>(&h.ctx, 0x1000FFF8, 0x99);
    EXPECT_EQ(ld<u64>(&h.ctx, 0xB000FFF8), 0x99u);
    st<u32>(&h.ctx, 0x12001FFC, 7);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x12001FFC), 7u);
}

// The accessors for addresses that guest code forms in the uncached segment read and write what
// the general rule does at every address: the uncached segment itself, and whatever else a
// pointer thought uncached may hold (segment 0, the other mirrors, the scratchpad, registers).
TEST_F(MemoryTest, UncachedAccessorsReachWhatTheGeneralRuleReaches) {
    // Every address is a multiple of 16, because the loop fills the 16 bytes from each one and
    // expects a + 5 and a + 15 to round back down to it. 0x21FFFFF0 and 0x70003FF0 are the last
    // quadwords of their blocks.
    const u32 addresses[] = {0x20000000, 0x20100010, 0x21FFFFF0, 0x00100020, 0x30100030, 0x80100040,
                             0xA0100050, 0x70000060, 0x70003FF0, 0x10002300, 0xB0002310};
    u64 n = 0x0102030405060708ull;
    for (u32 a : addresses) {
        SCOPED_TRACE(::testing::Message() << std::hex << a);
        // Each call stores the new value in `n` as well as returning it, so the check after a
        // write compares with `n`. A fresh value each time keeps an earlier write from passing for
        // the current one.
        auto next = [&] { return n = n * 6364136223846793005ull + 1442695040888963407ull; };
        // Written one way, read back both ways, at each width.
        st_uncached<u8>(&h.ctx, a, (u8)next());
        EXPECT_EQ(ld<u8>(&h.ctx, a), (u8)n);
        st<u16>(&h.ctx, a + 2, (u16)next());
        EXPECT_EQ(ld_uncached<u16>(&h.ctx, a + 2), (u16)n);
        st_uncached<u32>(&h.ctx, a + 4, (u32)next());
        EXPECT_EQ(ld<u32>(&h.ctx, a + 4), (u32)n);
        EXPECT_EQ(ld_uncached<s8>(&h.ctx, a + 4), ld<s8>(&h.ctx, a + 4));
        st<u64>(&h.ctx, a + 8, next());
        EXPECT_EQ(ld_uncached<u64>(&h.ctx, a + 8), n);
        st_uncached<u64>(&h.ctx, a + 8, next());
        EXPECT_EQ(ld<u64>(&h.ctx, a + 8), n);
        // Braced initializers are evaluated left to right, so the low half gets the earlier value.
        const u128 q{next(), next()};
        st128_uncached(&h.ctx, a + 5, q);  // quadword accesses ignore the low four bits
        EXPECT_EQ(ld128(&h.ctx, a).lo, q.lo);
        EXPECT_EQ(ld128(&h.ctx, a).hi, q.hi);
        // The halves are swapped so that the reads below cannot succeed on what the previous store
        // left behind.
        st128(&h.ctx, a, u128{q.hi, q.lo});
        EXPECT_EQ(ld128_uncached(&h.ctx, a + 15).lo, q.hi);
        EXPECT_EQ(ld128_uncached(&h.ctx, a).hi, q.lo);
    }
    // The uncached segment is main memory.
    st_uncached<u32>(&h.ctx, 0x21FFFFFC, 0xFEEDF00D);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x01FFFFFC), 0xFEEDF00Du);
    EXPECT_EQ(ld_uncached<u32>(&h.ctx, 0x81FFFFFC), 0xFEEDF00Du);
}

// Where the general rule ends the program, the uncached accessors end it with the same message.
TEST_F(MemoryDeathTest, UncachedAccessorsFailWhereTheGeneralRuleFails) {
    // The quadword rows expect the message of the first piece of a split access: a 16-byte write
    // is reported as write64, a 16-byte read as read32.
    struct {
        u32 address;
        u32 size;
        bool write;
        const char* message;
    } cases[] = {
        {0x21FFFFFE, 4, false, "read32 from unmapped address 21FFFFFE"},
        {0x21FFFFFC, 8, true, "write64 to unmapped address 21FFFFFC"},
        {0x22000000, 1, false, "read8 from unmapped address 22000000"},
        {0x22000000, 16, true, "write64 to unmapped address 22000000"},
        {0x22000000, 16, false, "read32 from unmapped address 22000000"},
        {0x02100000, 4, true, "write32 to unmapped address 02100000"},
        {0x70004000, 2, false, "read16 from unmapped address 70004000"},
    };
    for (const auto& c : cases) {
        // Any write size other than 8 or 16 runs as 32 bits, as does any read size other than 1, 2
        // or 16. A new row with another size needs a branch of its own, for both kinds of
        // accessor.
        auto access = [&](bool uncached) {
            if (c.write) {
                if (c.size == 8) uncached ? st_uncached<u64>(&h.ctx, c.address, 1) : st<u64>(&h.ctx, c.address, 1);
                else if (c.size == 16) uncached ? st128_uncached(&h.ctx, c.address, {}) : st128(&h.ctx, c.address, {});
                else uncached ? st_uncached<u32>(&h.ctx, c.address, 1) : st<u32>(&h.ctx, c.address, 1);
            } else {
                if (c.size == 1) uncached ? ld_uncached<u8>(&h.ctx, c.address) : ld<u8>(&h.ctx, c.address);
                else if (c.size == 2) uncached ? ld_uncached<u16>(&h.ctx, c.address) : ld<u16>(&h.ctx, c.address);
                else if (c.size == 16) uncached ? ld128_uncached(&h.ctx, c.address) : ld128(&h.ctx, c.address);
                else uncached ? ld_uncached<u32>(&h.ctx, c.address) : ld<u32>(&h.ctx, c.address);
            }
        };
        EXPECT_EXIT(access(false), ::testing::ExitedWithCode(1), c.message) << std::hex << c.address;
        EXPECT_EXIT(access(true), ::testing::ExitedWithCode(1), c.message) << std::hex << c.address;
    }
}

TEST_F(MemoryTest, GsPrivilegedRegistersAreStored) {
    // The value needs more than 32 bits, so a store that kept only the low word would lose the
    // 0x12 and fail the check.
    st<u64>(&h.ctx, 0xB2000070, 0x1234567890ull);
    EXPECT_EQ(gs_priv_read(0x12000070), 0x1234567890ull);
    gs_priv_write(0x12000090, 77);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x12000090), 77u);
}

// A unit's register window, as units register theirs at start-up: it serves word 0x10 and
// takes 32-bit writes of word 0x20; everything else is the store's.
u64 g_window_written;
// Returning 1 means the window has served the read and filled `value`; returning 0 leaves the
// access to the store. The size goes into the result so that a test can see which width arrived.
int window_read(u32 address, u32 size, u32* value) {
    // The comparison uses the physical address, so an access through 0xB000F110 matches as well.
    if (mmio_physical(address) != 0x1000F110) return 0;
    *value = 0xC0DE0000 | size;
    return 1;
}
int window_write(u32 address, u32 size, u64 value) {
    // Declining must come before anything is recorded, since a declined write goes on to the
    // store.
    if (size > 4 || mmio_physical(address) != 0x1000F120) return 0;
    g_window_written = value;
    return 1;
}

TEST_F(MemoryTest, RegisterWindowsServeWhatTheyTakeAndLeaveTheRestToTheStore) {
    mmio_map(0x1000F100, 0x100, window_read, window_write);
    EXPECT_EQ(ld<u32>(&h.ctx, 0xB000F110), 0xC0DE0004u);  // through any segment
    // The window answers 0xC0DE0002 for a 2-byte read, and the load keeps the low 16 bits.
    EXPECT_EQ(ld<u16>(&h.ctx, 0x1000F110), 0x0002u);
    st<u32>(&h.ctx, 0x1000F120, 5);
    EXPECT_EQ(g_window_written, 5u);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x1000F120), 0u);  // taken: the store never saw it
    st<u32>(&h.ctx, 0x1000F130, 7);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x1000F130), 7u);
    st<u64>(&h.ctx, 0x1000F120, 9);  // a 64-bit write the window declines
    EXPECT_EQ(g_window_written, 5u);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x1000F120), 9u);
    mmio_map(0x1000F100, 0x100, nullptr, nullptr);  // the same base again: replaced
    // With null handlers the store answers, and nothing was ever stored at this address because
    // the window had served it.
    EXPECT_EQ(ld<u32>(&h.ctx, 0x1000F110), 0u);
}

TEST_F(MemoryTest, UnknownEeRegistersAreStoredAndLoggedOnce) {
    ::testing::internal::CaptureStderr();
    st<u32>(&h.ctx, 0x10002010, 0xCAFE);
    st<u32>(&h.ctx, 0x10002010, 0xBEEF);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x10002010), 0xBEEFu);
    EXPECT_EQ(ld<u32>(&h.ctx, 0xB0002010), 0xBEEFu);  // the uncached mirror reaches the same store
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("write32 10002010 = CAFE"), std::string::npos) << log;
    EXPECT_EQ(log.find("= BEEF"), std::string::npos) << log;
    // The first read gets a line of its own although the register's first write was already
    // logged; the second read, through the mirror, adds none under the mirror's address.
    EXPECT_NE(log.find("read32  10002010"), std::string::npos) << log;
    EXPECT_EQ(log.find("B0002010"), std::string::npos) << log;
}

TEST_F(MemoryTest, WideSlowPathAccessesSplit) {
    st<u64>(&h.ctx, 0x10002100, 0xAABBCCDD11223344ull);
    // The upper half of the doubleword must be in the word 4 bytes higher, as it would be in main
    // memory.
    EXPECT_EQ(ld<u32>(&h.ctx, 0x10002104), 0xAABBCCDDu);
    EXPECT_EQ(ld<u64>(&h.ctx, 0x10002100), 0xAABBCCDD11223344ull);
    // All four words differ, so a piece written or read back in the wrong place changes the
    // result.
    st128(&h.ctx, 0x10002200, u128{0x1111111122222222ull, 0x3333333344444444ull});
    u128 q = ld128(&h.ctx, 0x10002200);
    EXPECT_EQ(q.lo, 0x1111111122222222ull);
    EXPECT_EQ(q.hi, 0x3333333344444444ull);
}

}  // namespace
