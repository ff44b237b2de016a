/*
 * Tests how guest addresses become host functions and names, and how a program image picks its
 * release. The release tests hash two tiny images, hand both releases' tables over as one set and
 * check which one release_identify selects; the call tests select a table directly. Calls need a
 * record at the exact address, while names come from the nearest record at or below it. The
 * selected table, the release index and the variables record_entry fills are global, so fixtures
 * reset the selection and tests reset what they read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/functions.h"
#include "runtime/release.h"
#include "tests/support/guest_harness.h"

namespace {

// Written by record_entry and read after a call, to tell which address the callee was entered at.
u32 g_seen_entry;
int g_calls;
void record_entry(GuestContext* ctx, u32 entry) {
    g_seen_entry = entry;
    ++g_calls;
    ctx->gpr[V0].lo = 42;
}
void other(GuestContext*, u32) {}

// Records ascend by address. The one at 0x10 is a second way into the first function: it has size
// 0 and lies inside that function's 0x40 bytes.
const GuestFunctionRecord k_eu_table[] = {
    {0x00100000, 0x40, record_entry, "func_00100000"},
    {0x00100010, 0, record_entry, "func_00100000+0x10"},
    {0x00100040, 0x20, other, "entry"},
};
const GuestFunctionRecord k_jp_table[] = {{0x00200000, 0x10, other, "func_00200000"}};

TEST(Fnv1a, KnownVectors) {
    // With no bytes the hash is the FNV-1a offset basis, and the null pointer is not read.
    EXPECT_EQ(fnv1a64(nullptr, 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64((const u8*)"a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64((const u8*)"foobar", 6), 0x85944171f73967e8ull);
}

class ReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = -1;
        select_guest_table(nullptr, 0);
        set_guest_tables(&tables_);
    }
    // The set lives in the fixture, so the global pointer to it must be cleared before the fixture
    // is destroyed.
    void TearDown() override {
        g_release_index = -1;
        select_guest_table(nullptr, 0);
        set_guest_tables(nullptr);
    }
    const u8 eu_image_[4] = {'E', 'U', '!', 0};
    const u8 jp_image_[4] = {'J', 'P', '!', 0};
    // Must stay below the two images: members are initialised in declaration order, and the
    // digests here are computed from those bytes. Index 0 is the European release and 1 the
    // Japanese one, in each of the arrays.
    GuestTableSet tables_{{k_eu_table, k_jp_table}, {3, 1}, {fnv1a64(eu_image_, 4), fnv1a64(jp_image_, 4)}, {1, 1}};
};

TEST_F(ReleaseTest, IdentifiesEachReleaseAndSelectsItsTables) {
    EXPECT_EQ(release_identify(jp_image_, 4), 1);
    EXPECT_EQ(g_release_index, 1);
    EXPECT_EQ(g_release_addresses.pad_pressed_fn, 0x0013E200u);
    EXPECT_EQ(release_address(35), 0x16Cu);
    // 4 bytes into the only Japanese record, so this also shows that the Japanese table is now the
    // selected one.
    EXPECT_STREQ(guest_function_name(0x00200004), "func_00200000");
    EXPECT_STREQ(release_name(), "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)");
    // Identifying a second image replaces the index, addresses and table the first one set.
    EXPECT_EQ(release_identify(eu_image_, 4), 0);
    EXPECT_EQ(g_release_addresses.pad_pressed_fn, 0x0013E020u);
    EXPECT_EQ(g_release_addresses.vu1_code_packet, 0x003C6F80u);
    EXPECT_STREQ(guest_function_name(0x00100044), "entry");
}

TEST_F(ReleaseTest, RefusesEmptyAndForeignFilesWithoutChangingAnything) {
    const u8 other_image[3] = {1, 2, 3};
    EXPECT_EQ(release_identify(other_image, 0), -1);
    EXPECT_EQ(release_identify(other_image, 3), -1);
    EXPECT_EQ(g_release_index, -1);
    EXPECT_STREQ(guest_function_name(0x00100000), "?");
    // The stored digest still equals the image's hash; the cleared flag alone makes the match
    // fail.
    tables_.digest_known[0] = 0;  // an "unknown" digest never matches
    EXPECT_EQ(release_identify(eu_image_, 4), -1);
}

class CallTest : public ::testing::Test {
protected:
    void SetUp() override { select_guest_table(k_eu_table, 3); }
    void TearDown() override { select_guest_table(nullptr, 0); }
    GuestContext ctx{};
};

TEST_F(CallTest, CallsRecordsAndEntryPointsByExactAddress) {
    g_calls = 0;
    guest_call(&ctx, 0x00100000);
    EXPECT_EQ(g_seen_entry, 0x00100000u);
    // The body receives the address that was called, 0x00100010, and not the start of the function
    // it belongs to.
    guest_jump(&ctx, 0x00100010);
    EXPECT_EQ(g_seen_entry, 0x00100010u);
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(ctx.gpr[V0].lo, 42u);
    ASSERT_NE(find_guest_function(0x00100010), nullptr);
    EXPECT_EQ(find_guest_function(0x00100010)->size, 0u);
    // Inside the first function's 0x40 bytes, but no record starts here, so it cannot be called.
    EXPECT_EQ(find_guest_function(0x00100014), nullptr);
}

TEST_F(CallTest, NamesByContainingRecord) {
    EXPECT_STREQ(guest_function_name(0x000FFFFF), "?");
    EXPECT_STREQ(guest_function_name(0x00100004), "func_00100000");
    // Both the first record and the size-0 one cover this address; the nearer start, 0x10, gives
    // the name.
    EXPECT_STREQ(guest_function_name(0x00100018), "func_00100000+0x10");
    EXPECT_STREQ(guest_function_name(0x01F00000), "entry");  // far beyond: still the last record
}

using CallDeathTest = CallTest;

TEST_F(CallDeathTest, GuestFaultsEndThroughTheFatalDump) {
    // The caller is looked up at $ra - 8, here 0x00100040, the first address of "entry". Each
    // EXPECT_EXIT statement runs in a child process, so its exit leaves this context and table as
    // they were.
    ctx.gpr[RA].lo = 0x00100048;
    EXPECT_EXIT(guest_call(&ctx, 0x00100004), ::testing::ExitedWithCode(1),
                "call to 00100004, which is not a known function \\(from entry\\)");
    EXPECT_EXIT(unimplemented_instruction(&ctx, 0x00100008, 0x70000000), ::testing::ExitedWithCode(1),
                "unimplemented instruction 70000000 at 00100008 \\(func_00100000\\)");
    // One past the end of "entry" (0x40 + 0x20 = 0x60), which still names it because the name
    // lookup does not stop at a record's size.
    EXPECT_EXIT(fell_off_end(&ctx, 0x00100060), ::testing::ExitedWithCode(1),
                "execution fell off the end of a function at 00100060 \\(entry\\)");
    EXPECT_EXIT(guest_break(&ctx, 0x00100044), ::testing::ExitedWithCode(1), "break at 00100044 \\(entry\\)");
    // Just below the first record, in the bucket before the index's first: unknown, not a crash.
    for (u32 address : {0x000FFF00u, 0x000FFFFCu, 0u, 0xFFFFFFFCu}) {
        EXPECT_EQ(find_guest_function(address), nullptr) << std::hex << address;
        EXPECT_EXIT(guest_call(&ctx, address), ::testing::ExitedWithCode(1), "which is not a known function") << std::hex << address;
    }
    // The same $ra named "entry" above; without a table it names nothing.
    select_guest_table(nullptr, 0);
    EXPECT_EXIT(guest_call(&ctx, 0x00100000), ::testing::ExitedWithCode(1), "not a known function \\(from \\?\\)");
}

// A $ra that names no call (0 from the host or at a thread's start, or any value below 8) gives
// no caller, not the function its $ra - 8 wraps to at the top of the table.
TEST_F(CallDeathTest, AReturnAddressBelowEightNamesNoCaller) {
    for (u32 ra : {0u, 4u}) {
        ctx.gpr[RA].lo = ra;
        EXPECT_EXIT(guest_call(&ctx, 0x00100004), ::testing::ExitedWithCode(1),
                    "call to 00100004, which is not a known function \\(from \\?\\).*ra is in \\?\n")
            << ra;
    }
    ctx.gpr[RA].lo = 8;  // the call at 0 lies below the table too
    EXPECT_EXIT(guest_call(&ctx, 0x00100004), ::testing::ExitedWithCode(1), "not a known function \\(from \\?\\)");
    // $ra - 8 is exactly 0x00100000, the lowest address that has a name.
    ctx.gpr[RA].lo = 0x00100008;  // a call in the first function still names it
    EXPECT_EXIT(guest_call(&ctx, 0x00100004), ::testing::ExitedWithCode(1), "not a known function \\(from func_00100000\\)");
}

// The same rules whichever way a table is looked up: a table dense over its code range, as the
// game's are, and one spread over more than the direct table's reach, as tests may build. Each
// has an address off the word grid, which no production table has.
const GuestFunctionRecord k_dense_table[] = {
    {0x00100000, 0x40, record_entry, "func_00100000"},
    {0x00100010, 0, record_entry, "func_00100000+0x10"},
    {0x00100046, 0x2, record_entry, "off_grid"},
    {0x00100080, 0x20, record_entry, "func_00100080"},
};
// The first three records equal the dense table's; only the last moves, which stretches the span
// to about 126 MiB.
const GuestFunctionRecord k_sparse_table[] = {
    {0x00100000, 0x40, record_entry, "func_00100000"},
    {0x00100010, 0, record_entry, "func_00100000+0x10"},
    {0x00100046, 0x2, record_entry, "off_grid"},
    {0x07F00000, 0x20, record_entry, "func_07F00000"},
};

TEST_F(CallDeathTest, DenseAndSparseTablesCallOnlyTheirExactAddresses) {
    struct {
        const GuestFunctionRecord* records;
        s32 count;
    } tables[] = {{k_dense_table, 4}, {k_sparse_table, 4}};
    for (const auto& t : tables) {
        // The last record's name is what tells the two tables apart in a failure message.
        SCOPED_TRACE(t.records[3].name);
        select_guest_table(t.records, t.count);
        for (s32 i = 0; i < t.count; ++i) {
            // Cleared so that the address left by the previous call cannot pass for this one's.
            g_seen_entry = 0;
            guest_call(&ctx, t.records[i].address);
            EXPECT_EQ(g_seen_entry, t.records[i].address);
            // The result points into the caller's own array, so a table must outlive its
            // selection.
            EXPECT_EQ(find_guest_function(t.records[i].address), &t.records[i]);
        }
        u32 last = t.records[3].address;
        // 0x00100044 is the word that holds the off-grid record at 0x46: a lookup that rounded
        // down to words would wrongly find it there. The last three lie just before the final
        // function, inside it and just past its 0x20 bytes.
        for (u32 address : {0x00100004u, 0x00100002u, 0x00100011u, 0x00100044u, last - 4, last + 4, last + 0x20}) {
            EXPECT_EQ(find_guest_function(address), nullptr) << std::hex << address;
            EXPECT_EXIT(guest_call(&ctx, address), ::testing::ExitedWithCode(1), "which is not a known function")
                << std::hex << address;
        }
    }
    // A table selected after another knows nothing of the other's records.
    select_guest_table(k_dense_table, 4);
    // Only the last dense record remains, so 0x00100000, callable a moment ago, now lies below the
    // table.
    select_guest_table(k_dense_table + 3, 1);
    EXPECT_EXIT(guest_call(&ctx, 0x00100000), ::testing::ExitedWithCode(1), "call to 00100000, which is not a known function");
    guest_call(&ctx, 0x00100080);
    EXPECT_EQ(g_seen_entry, 0x00100080u);
}

}  // namespace
