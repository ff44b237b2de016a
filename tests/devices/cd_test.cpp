/*
 * Drives the emulated disc drive's calls through guest registers and checks what lands in guest
 * memory, using images built for each test. A test opens an image, which sets lsn and size for the
 * file under test, then puts arguments in the $a registers, calls a hook or a guest entry and
 * takes the answer from $v0. The file's words encode their own sector and index, so one word read
 * back shows whether the right sector reached the right address. The drive, the open image and the
 * verbosity are shared by the tests, so the fixture puts them back around each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "devices/cd.h"
#include "devices/disc.h"
#include "runtime/log.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/support/guest_harness.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_001229E0);
GUEST_DECLARE(func_00122F20);
GUEST_DECLARE(func_00123250);
GUEST_DECLARE(func_00123530);
GUEST_DECLARE(func_00123728);
GUEST_DECLARE(func_00123930);
GUEST_DECLARE(func_00123BE0);
GUEST_DECLARE(func_00123C78);
GUEST_DECLARE(func_00123D10);
GUEST_DECLARE(sceCdMmode, 0x00123DC8);
}  // namespace guest

namespace {

using testing_support::remove_temp_files;
using testing_support::temp_prefix;

// Three full chunks of 64 sectors and one of 8, so a whole read covers full chunks and a short
// last one.
constexpr u32 FILE_SECTORS = 200;

// Every 4-byte word of sector s of the file holds s * 0x10000 + the word's index.
std::vector<u8> patterned_file() {
    std::vector<u8> data(FILE_SECTORS * 2048);
    for (u32 s = 0; s < FILE_SECTORS; ++s)
        for (u32 w = 0; w < 512; ++w) {
            // Sector 70, word 0 holds 0x00460000 and sector 1, word 511 holds 0x000101FF. The
            // index stays below 512, so it never carries into the sector's half.
            u32 v = s * 0x10000 + w;
            memcpy(&data[s * 2048 + w * 4], &v, 4);
        }
    return data;
}

// The mask keeps the low 25 bits, so every view of one place in the 32 MiB of main memory reads
// the same bytes. The scratchpad is a separate array and cannot be read through here.
u32 word_at(u32 address) {
    u32 v;
    memcpy(&v, g_ram + (address & 0x1FFFFFF), 4);
    return v;
}

class CdTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
    // Set by open() from the whole image and kept when that image is then cut short, so size is
    // still the file's full length.
    u32 lsn = 0, size = 0;

    void SetUp() override { cd_reset(); }
    // The image is closed before its file is removed. The verbosity goes back to 1 because
    // DestinationsAndEmptyReads ends with it at 2.
    void TearDown() override {
        cdvd_close_image();
        remove_temp_files();
        g_verbosity = 1;
    }

    // Opens an image of the layout, optionally cut short after `keep_sectors` of the file.
    void open(u32 sector_size, u32 data_offset, u32 keep_sectors = FILE_SECTORS) {
        fixtures::IsoOptions o;
        o.sector_size = sector_size;
        o.data_offset = data_offset;
        std::vector<u8> image = fixtures::build_iso({{"DATA/ABC.BIN", patterned_file()}, {"SYSTEM.CNF", fixtures::bytes("x")}}, o);
        std::string path = temp_prefix() + "cd_" + std::to_string(sector_size) + "_" + std::to_string(data_offset) + ".iso";
        // A failed ASSERT leaves only this helper, not the test that called it; the macro also
        // requires the helper to return void.
        ASSERT_TRUE(fixtures::write_file(path, image));
        ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
        ASSERT_EQ(cdvd_find_file("DATA/ABC.BIN", &lsn, &size), 1);
        // The cut is counted from the file's first sector, which is known only after the whole
        // image has been searched. With 100 sectors kept, the image ends after sector lsn + 99,
        // while its directory still gives the file 200 sectors.
        if (keep_sectors < FILE_SECTORS) {
            image.resize((size_t)(lsn + keep_sectors) * sector_size);
            cdvd_close_image();
            ASSERT_TRUE(fixtures::write_file(path, image));
            ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
        }
    }

    // The destination is sign-extended because a 64-bit MIPS register holds a 32-bit value that
    // way. The answer is 1 even when sectors could not be read, so a test must ask error() for the
    // outcome.
    u32 read(u32 first, u32 count, u32 destination) {
        h.ctx.gpr[A0].lo = first;
        h.ctx.gpr[A1].lo = count;
        h.ctx.gpr[A2].lo = (u64)(s64)(s32)destination;
        sce_cd_read_hook(&h.ctx);
        return (u32)h.ctx.gpr[V0].lo;
    }
    u32 error() {
        sce_cd_error_hook(&h.ctx);
        return (u32)h.ctx.gpr[V0].lo;
    }
};

// Bytes per sector in the image and where the 2,048 data bytes begin in each. With {2352, 24}, the
// data of sector s starts at s * 2352 + 24.
const struct Layout {
    u32 size, offset;
} k_layouts[] = {{2048, 0}, {2448, 0}, {2352, 16}, {2352, 24}};

TEST_F(CdTest, ReadsWholeFilesInEveryLayout) {
    for (const Layout& l : k_layouts) {
        open(l.size, l.offset);
        // The fill covers one sector more than the read, so a write past the end would change a
        // 0xEE byte.
        memset(g_ram + 0x100000, 0xEE, (FILE_SECTORS + 1) * 2048);
        h.ctx.gpr[V0].hi = 0x1234;
        EXPECT_EQ(read(lsn, FILE_SECTORS, 0x00100000), 1u) << l.size << "/" << l.offset;
        EXPECT_EQ(h.ctx.gpr[V0].hi, 0x1234u);  // only the low half of $v0 is the result
        EXPECT_EQ(error(), 0u);
        // The first and last sectors of the four chunks: 0 to 63, 64 to 127, 128 to 191 and 192 to
        // 199. The first and last word of each show that the chunks join without a gap or a shift.
        for (u32 s : {0u, 63u, 64u, 127u, 128u, 191u, 192u, 199u}) {
            EXPECT_EQ(word_at(0x100000 + s * 2048), s * 0x10000) << s;
            EXPECT_EQ(word_at(0x100000 + s * 2048 + 2044), s * 0x10000 + 511) << s;
        }
        EXPECT_EQ(g_ram[0x100000 + FILE_SECTORS * 2048], 0xEE);  // nothing past the count
        // A read that starts inside the file lands at the destination.
        EXPECT_EQ(read(lsn + 70, 2, 0x00200000), 1u);
        EXPECT_EQ(word_at(0x200000), 70u * 0x10000);
        EXPECT_EQ(word_at(0x200800), 71u * 0x10000);
        cdvd_close_image();
    }
}

TEST_F(CdTest, AFailedChunkStopsTheReadAndSetsTheError) {
    // The image ends 100 sectors into the file: the first chunk of 64 arrives, the second
    // (64 to 127) fails as a whole, and the read still answers 1.
    for (const Layout& l : k_layouts) {
        open(l.size, l.offset, 100);
        memset(g_ram + 0x100000, 0xEE, FILE_SECTORS * 2048);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(read(lsn, FILE_SECTORS, 0x00100000), 1u);
        std::string log = ::testing::internal::GetCapturedStderr();
        // The log names the first sector of the failed chunk, lsn + 64, not the first one missing
        // from the image, lsn + 100.
        EXPECT_NE(log.find("read error at sector " + std::to_string(lsn + 64) + "\n"), std::string::npos) << log;
        EXPECT_EQ(word_at(0x100000 + 63 * 2048), 63u * 0x10000);
        // Sectors 64 to 99 are in the image, but their chunk also needs 100 to 127, so none of it
        // is copied and the fill stays.
        EXPECT_EQ(word_at(0x100000 + 64 * 2048), 0xEEEEEEEEu);
        EXPECT_EQ(error(), 50u);
        // Asking for the error does not clear it.
        EXPECT_EQ(error(), 50u);
        EXPECT_EQ(read(lsn, 10, 0x00100000), 1u);  // the next good read clears it
        EXPECT_EQ(error(), 0u);
        cdvd_close_image();
    }
}

TEST_F(CdTest, DestinationsAndEmptyReads) {
    open(2048, 0);
    // Uncached and accelerated views reach the same main memory.
    for (u32 alias : {0x20300000u, 0x30300000u}) {
        // Cleared for each alias, so the second pass cannot succeed on the bytes of the first.
        // Both addresses mask to 0x00300000.
        memset(g_ram + 0x300000, 0, 4096);
        EXPECT_EQ(read(lsn + 5, 2, alias), 1u);
        EXPECT_EQ(word_at(0x300000), 5u * 0x10000);
        EXPECT_EQ(word_at(0x300800), 6u * 0x10000);
    }
    // The scratchpad takes what fits in its 16 KiB.
    memset(g_scratchpad, 0, SCRATCHPAD_SIZE);
    // From offset 0x2000 there are 0x2000 bytes left, room for 4 of the 10 sectors. The last that
    // fits is sector 3, at 0x3800.
    EXPECT_EQ(read(lsn, 10, 0x70002000), 1u);
    u32 v;
    memcpy(&v, g_scratchpad + 0x2000, 4);
    EXPECT_EQ(v, 0u);
    memcpy(&v, g_scratchpad + 0x3800, 4);
    EXPECT_EQ(v, 3u * 0x10000);
    // The end of main memory clips the copy; other addresses take nothing.
    EXPECT_EQ(read(lsn, 4, 0x01FFF000), 1u);
    // Main memory ends at 0x02000000, so 2 of the 4 sectors fit and sector 1 is the last one
    // copied.
    EXPECT_EQ(word_at(0x01FFF800), 1u * 0x10000);
    EXPECT_EQ(read(lsn, 4, 0x10000000), 1u);
    // Neither a clipped copy nor a destination outside memory counts as a read error.
    EXPECT_EQ(error(), 0u);

    // An empty read copies nothing and logs only with -v.
    memset(g_ram + 0x100000, 0xEE, 16);
    for (int verbosity : {1, 2}) {
        g_verbosity = verbosity;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(read(lsn, 0, 0x00100000), 1u);
        std::string log = ::testing::internal::GetCapturedStderr();
        // One comparison covers both levels: at 1 the line must be absent, at 2 it must be there.
        EXPECT_EQ(log.find("sceCdRead(" + std::to_string(lsn) + ", 0, 00100000)") != std::string::npos, verbosity == 2) << log;
    }
    EXPECT_EQ(g_ram[0x100000], 0xEE);
    EXPECT_EQ(error(), 0u);
}

TEST_F(CdTest, SearchFillsTheFileRecord) {
    open(2352, 24);
    // The record takes 32 bytes: the sector at 0, the size at 4, the name at 8 and the date at 24.
    const u32 record = 0x00400000, name = 0x00401000;
    struct Case {
        const char* name;
        const char* base;  // what the record's 16 name bytes hold
    } cases[] = {
        {"\\DATA\\ABC.BIN;1", "ABC.BIN;1"},
        {"data/abc.bin", "data/abc.bin"},  // no backslash: the whole name
        {"\\DATA\\..\\..\\DATA\\ABC.BIN", nullptr},
    };
    for (const Case& c : cases) {
        memset(g_ram + record, 0xAB, 32);
        memcpy(g_ram + name, c.name, strlen(c.name) + 1);
        h.ctx.gpr[A0].lo = record;
        h.ctx.gpr[A1].lo = name;
        ::testing::internal::CaptureStderr();
        guest::func_001229E0(&h.ctx, 0);
        std::string log = ::testing::internal::GetCapturedStderr();
        if (!c.base) {
            EXPECT_EQ((u32)h.ctx.gpr[V0].lo, 0u);
            EXPECT_NE(log.find("sceCdSearchFile(\"" + std::string(c.name) + "\") -> NOT FOUND lsn 0 size 0"), std::string::npos) << log;
            for (u32 i = 0; i < 32; ++i) EXPECT_EQ(g_ram[record + i], 0xAB);  // untouched
            continue;
        }
        EXPECT_EQ((u32)h.ctx.gpr[V0].lo, 1u) << c.name;
        EXPECT_NE(log.find("sceCdSearchFile(\"" + std::string(c.name) + "\") -> found lsn " + std::to_string(lsn) + " size " +
                           std::to_string(FILE_SECTORS * 2048)),
                  std::string::npos)
            << log;
        EXPECT_EQ(word_at(record), lsn);
        EXPECT_EQ(word_at(record + 4), FILE_SECTORS * 2048);
        // A name shorter than 16 characters is padded with zeros; the 0xAB fill would show through
        // if the padding were not written.
        char expected[16] = {};
        memcpy(expected, c.base, strlen(c.base) < 16 ? strlen(c.base) : 16);
        EXPECT_EQ(memcmp(g_ram + record + 8, expected, 16), 0) << c.name;
        // The builder's date: 2024-12-18 10:30:00.
        const u8 date[8] = {0, 30, 10, 0, 18, 12, 2024 & 0xFF, 2024 >> 8};
        // The year is stored low byte first: 2024 is 0x07E8, so the last two bytes are 0xE8 and
        // 0x07.
        EXPECT_EQ(memcmp(g_ram + record + 24, date, 8), 0);
    }
}

// The name after the backslash has 22 characters, so the field takes the first 16 and has no room
// for a terminator.
TEST_F(CdTest, LongBaseNameFillsSixteenBytes) {
    std::vector<fixtures::IsoFile> files = {{"LONGFILENAME1234.BIN", fixtures::bytes("abc")}};
    std::string path = temp_prefix() + "cd_long.iso";
    ASSERT_TRUE(fixtures::write_file(path, fixtures::build_iso(files)));
    ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
    const char* name = "\\LONGFILENAME1234.BIN;1";
    memcpy(g_ram + 0x401000, name, strlen(name) + 1);
    memset(g_ram + 0x400000, 0xAB, 32);
    h.ctx.gpr[A0].lo = 0x400000;
    h.ctx.gpr[A1].lo = 0x401000;
    ::testing::internal::CaptureStderr();
    sce_cd_search_file_hook(&h.ctx);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ((u32)h.ctx.gpr[V0].lo, 1u);
    EXPECT_EQ(memcmp(g_ram + 0x400008, "LONGFILENAME1234", 16), 0);
    // Byte 27 lies in the date, where the fourth byte is zero; it would still be 0xAB if the date
    // had not been written behind the full name.
    EXPECT_EQ(g_ram[0x400000 + 27], 0);
}

// No image is open while the table runs, and two entries are called with different values in $a0,
// so their answers depend on neither.
TEST_F(CdTest, FixedAnswersOfTheGuestEntries) {
    struct Case {
        GuestFunction entry;
        u32 a0;
        u32 result;
    } cases[] = {
        {guest::func_00123250, 0, 1},  {guest::sceCdMmode, 2, 1},    {guest::func_00123530, 0, 2},
        {guest::func_00123728, 0, 2},  {guest::func_00123BE0, 7, 20}, {guest::func_00123BE0, 0, 20},
        {guest::func_00123D10, 0, 1},  {guest::func_00122F20, 0, 0},  {guest::func_00122F20, 1, 0},
        {guest::func_00123C78, 0, 0},
    };
    for (const Case& c : cases) {
        h.reset_context();
        h.ctx.gpr[A0].lo = c.a0;
        // All ones beforehand and compared over 64 bits, so an entry that leaves $v0 alone, or
        // sets only its low 32 bits, fails.
        h.ctx.gpr[V0].lo = 0xFFFFFFFFFFFFFFFFull;
        ::testing::internal::CaptureStderr();
        c.entry(&h.ctx, 0);
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(h.ctx.gpr[V0].lo, (u64)c.result);
        if (c.entry == guest::func_00123250) {
            EXPECT_NE(log.find("sceCdInit(0)\n"), std::string::npos) << log;
        }
    }
    // The read entry reads.
    open(2048, 0);
    h.ctx.gpr[A0].lo = lsn + 9;
    h.ctx.gpr[A1].lo = 1;
    h.ctx.gpr[A2].lo = 0x00500000;
    guest::func_00123930(&h.ctx, 0);
    EXPECT_EQ(h.ctx.gpr[V0].lo, 1u);
    EXPECT_EQ(word_at(0x500000), 9u * 0x10000);
}

}  // namespace
