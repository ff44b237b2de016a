// The guest test harness refuses a fake where the program has no function: such a fake would
// stand in for a callee nobody built, and the test would pass over a call into nothing.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "runtime/release.h"
#include "tests/support/guest_harness.h"

namespace {

using testing_support::GuestHarness;
using testing_support::program_has;

void fake(GuestContext*, u32) {}

// Addresses the two tables hold as they are built: the heap allocation and the pad query of each
// release (Japanese 0x0013E200), and an address inside the heap allocation where no record is.
constexpr u32 k_heap_alloc = 0x00100670, k_pad_eu = 0x0013E020, k_pad_jp = 0x0013E200, k_inside = 0x00100674;

// Each test that picks a release makes a harness after it, and the harness ends the release.
class HarnessTest : public ::testing::Test {};

TEST_F(HarnessTest, TheIndexHoldsBothTables) {
    EXPECT_TRUE(program_has(0, k_heap_alloc));
    EXPECT_TRUE(program_has(0, k_pad_eu));
    EXPECT_FALSE(program_has(0, k_inside));
    EXPECT_TRUE(program_has(1, k_pad_jp));
    EXPECT_FALSE(program_has(1, k_pad_eu));
    EXPECT_TRUE(testing_support::in_program_code(k_inside));
    EXPECT_FALSE(testing_support::in_program_code(0x00031000));  // below the program's code
    EXPECT_FALSE(testing_support::in_program_code(0x00E00000));  // above it
}

TEST_F(HarnessTest, AFakeWhereTheProgramHasNoFunctionFailsTheTestNamingIt) {
    g_release_index = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            GuestHarness h;
            h.add(k_inside, fake, "fake");
        },
        "a record at 0x100674 (fake), where the European program has no function");
    // The European pad query is no function of the Japanese program.
    g_release_index = 1;
    EXPECT_NONFATAL_FAILURE(
        {
            GuestHarness h;
            h.install({{k_heap_alloc, 4, fake, "heap"}, {k_pad_eu, 4, fake, "pad"}});
        },
        "a record at 0x13E020 (pad), where the Japanese program has no function");
}

TEST_F(HarnessTest, FakesWhereTheProgramHasAFunctionOrOutsideItsCodeAreTaken) {
    struct Case {
        int release;
        u32 address;
    } cases[] = {
        {0, k_heap_alloc}, {0, k_pad_eu}, {1, k_pad_jp},  // the program's functions
        {0, 0x00031000},   {1, 0x00E00010},               // synthetic class-table slots and data
    };
    for (const Case& c : cases) {
        g_release_index = c.release;
        GuestHarness h;
        h.add(c.address, fake, "fake");
    }
}

TEST_F(HarnessTest, AnAddressMarkedOutsideTheProgramIsTaken) {
    g_release_index = 0;
    GuestHarness h;
    h.outside_program({k_inside});
    h.add(k_inside, fake, "a host hook");
    GuestHarness synthetic{testing_support::synthetic_program};
    synthetic.add(0x00100010, fake, "a synthetic program's function");
}

// The release a test chose ends with its harness, so that no fixture has to restore it: the next
// test starts with none identified, as the program does.
TEST_F(HarnessTest, TheReleaseEndsWithTheHarness) {
    for (int r : {0, 1}) {
        {
            GuestHarness h;
            g_release_index = r;
            g_release_addresses = g_release_address_rows[r];
        }
        EXPECT_EQ(g_release_index, -1) << r;
        EXPECT_EQ(release_address(0), 0u) << r;
    }
}

}  // namespace
