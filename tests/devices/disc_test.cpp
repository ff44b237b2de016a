/*
 * Checks how a disc image's sector layout is recognised, how paths are found in its ISO 9660
 * directories and how its sectors are read. Images are built in memory, written to temporary files
 * and then opened by path; the tests of bad input change a few bytes before the file is written.
 * Look-ups and reads work on the one image that is open, so a test opens its own and the fixture
 * closes it afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "devices/disc.h"
#include "tests/fixtures/iso_builder.h"

namespace {

using fixtures::IsoFile;
using fixtures::IsoOptions;

// The process id keeps test processes running at once apart, and the counter gives each call a new
// name even for the same tag.
std::string temp_path(const char* tag) {
    static int n;
    return ::testing::TempDir() + "kvoran_disc_" + std::to_string(getpid()) + "_" + tag + std::to_string(n++) + ".iso";
}

std::vector<IsoFile> sample_files() {
    // 5,000 bytes take two full sectors and 904 bytes of a third, so reading the file back crosses
    // sector boundaries.
    std::vector<uint8_t> big(5000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = (uint8_t)(i * 13 + 1);
    return {{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\n")},
            {"DATA/FILE.BIN", big},
            {"DATA/SUB/DEEP.TXT", fixtures::bytes("deep")}};
}

class DiscTest : public ::testing::Test {
protected:
    void TearDown() override { cdvd_close_image(); }
    // Only writes the image to a file and returns its path; the caller still has to pass that to
    // cdvd_open_image.
    std::string open(const std::vector<uint8_t>& image, const char* tag = "img") {
        std::string p = temp_path(tag);
        EXPECT_TRUE(fixtures::write_file(p, image));
        return p;
    }
};

TEST_F(DiscTest, EveryLayoutOpensLogsAndReads) {
    struct Case {
        u32 size, offset;
        const char* suffix;
    } cases[] = {{2048, 0, ""}, {2448, 0, " (2448-byte sectors)"}, {2352, 16, " (raw sectors)"}, {2352, 24, " (raw sectors)"}};
    for (const Case& c : cases) {
        IsoOptions o;
        o.sector_size = c.size;
        o.data_offset = c.offset;
        std::string p = open(fixtures::build_iso(sample_files(), o));
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(cdvd_open_image(p.c_str()), 0) << c.size << "/" << c.offset;
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("disc image " + p + c.suffix + "\n"), std::string::npos) << log;
        EXPECT_EQ(cdvd_layout().sector_size, c.size);
        EXPECT_EQ(cdvd_layout().data_offset, c.offset);
        u32 lsn = 0, size = 0;
        ASSERT_EQ(cdvd_find_file("DATA/FILE.BIN", &lsn, &size), 1);
        EXPECT_EQ(size, 5000u);
        std::vector<u8> buf(3 * 2048);
        ASSERT_EQ(cdvd_read_sectors(lsn, 3, buf.data()), 0);
        EXPECT_EQ(buf[0], 1);
        // The last byte lies in the third sector: 4999 * 13 + 1 is 64988, which is 220 in its low
        // 8 bits.
        EXPECT_EQ(buf[4999], (u8)(4999 * 13 + 1));
        cdvd_close_image();
    }
}

TEST_F(DiscTest, OffsetSixteenIsTriedBeforeTwentyFour) {
    // Both raw offsets carry a volume descriptor in sector 16: the first one wins.
    IsoOptions o;
    o.sector_size = 2352;
    o.data_offset = 16;
    auto image = fixtures::build_iso(sample_files(), o);
    // Offset 24 is 8 bytes into the real descriptor, which therefore stays valid at offset 16. The
    // literal is split because the C and D after \x01 would otherwise be read as more hex digits.
    memcpy(&image[16 * 2352 + 24], "\x01" "CD001", 6);
    ASSERT_EQ(cdvd_open_image(open(image).c_str()), 0);
    EXPECT_EQ(cdvd_layout().data_offset, 16u);
}

TEST_F(DiscTest, PathForms) {
    ASSERT_EQ(cdvd_open_image(open(fixtures::build_iso(sample_files())).c_str()), 0);
    u32 lsn0, size0;
    ASSERT_EQ(cdvd_find_file("\\SYSTEM.CNF;1", &lsn0, &size0), 1);
    // Case, the kind and number of leading separators, and the version number make no difference
    // to the look-up.
    for (const char* p : {"SYSTEM.CNF", "system.cnf", "/system.cnf", "\\\\SYSTEM.CNF;2"}) {
        u32 lsn = 0, size = 0;
        EXPECT_EQ(cdvd_find_file(p, &lsn, &size), 1) << p;
        EXPECT_EQ(lsn, lsn0) << p;
        EXPECT_EQ(size, size0) << p;
    }
    u32 a, b, c, d;
    ASSERT_EQ(cdvd_find_file("\\DATA\\FILE.BIN;1", &a, &b), 1);
    ASSERT_EQ(cdvd_find_file("DATA/FILE.BIN", &c, &d), 1);
    EXPECT_EQ(a, c);
    // A doubled separator inside the path counts as one; the size 4 is the length of "deep".
    EXPECT_EQ(cdvd_find_file("data//sub/deep.txt", &c, &d), 1);
    EXPECT_EQ(d, 4u);
    // Separators only: the root directory.
    u32 root_lsn, root_size;
    EXPECT_EQ(cdvd_find_file("\\\\/", &root_lsn, &root_size), 1);
    EXPECT_EQ(root_size, 2048u);
    u8 date[7] = {};
    u32 l, s;
    ASSERT_EQ(iso_find("DATA", &l, &s, date), 1);
    // ISO 9660 counts years from 1900, so 124 is 2024; the third byte is the day.
    EXPECT_EQ(date[0], 124);
    EXPECT_EQ(date[2], 18);
    u32 untouched = 77;
    // A failed look-up leaves both outputs alone, so a caller's earlier values survive it.
    EXPECT_EQ(cdvd_find_file("DATA/NOPE.BIN", &untouched, &untouched), 0);
    EXPECT_EQ(untouched, 77u);
    // A file in the middle of a path cannot be searched as a directory.
    EXPECT_EQ(cdvd_find_file("SYSTEM.CNF/X", &untouched, &untouched), 0);
}

TEST_F(DiscTest, FilesWithoutVersionSuffix) {
    IsoOptions o;
    o.version_suffix = false;
    ASSERT_EQ(cdvd_open_image(open(fixtures::build_iso(sample_files(), o)).c_str()), 0);
    u32 lsn, size;
    // The ";1" in the request still matches a name recorded without a version.
    EXPECT_EQ(cdvd_find_file("\\SYSTEM.CNF;1", &lsn, &size), 1);
}

TEST_F(DiscTest, ReadEdges) {
    u8 buf[2048];
    EXPECT_EQ(cdvd_read(0, 1, buf), -1);  // no image open
    u32 l, s;
    EXPECT_EQ(cdvd_find_file("SYSTEM.CNF", &l, &s), 0);
    auto image = fixtures::build_iso(sample_files());
    u32 sectors = (u32)(image.size() / 2048);
    ASSERT_EQ(cdvd_open_image(open(image).c_str()), 0);
    // A read of no sectors succeeds and needs no room in the buffer.
    EXPECT_EQ(cdvd_read(3, 0, buf), 0);
    EXPECT_EQ(cdvd_read(sectors - 1, 1, buf), 0);
    EXPECT_EQ(cdvd_read(sectors, 1, buf), -1);
    // First sector plus count wraps to 0 in 32 bits, so a range check on that sum alone would let
    // this read through.
    EXPECT_EQ(cdvd_read(0xFFFFFFFFu, 1, buf), -1);
    std::vector<u8> two(2 * 2048);
    // The first of the two sectors exists, but a read that runs past the end fails as a whole. The
    // buffer has room for both.
    EXPECT_EQ(cdvd_read(sectors - 1, 2, two.data()), -1);
}

TEST_F(DiscTest, NotAnIsoImage) {
    // At 40 sectors of the largest layout, the file reaches past sector 16 in every layout, so it
    // is refused for its contents and not for its length.
    std::vector<uint8_t> junk(40 * 2448, 0x41);
    std::string p = open(junk);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cdvd_open_image(p.c_str()), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(p + ": no ISO 9660 volume in it"), std::string::npos);
    u8 buf[2048];
    // A refused file does not stay open for reads.
    EXPECT_EQ(cdvd_read(16, 1, buf), -1);
    EXPECT_EQ(cdvd_open_image("/nonexistent/image.iso"), -1);
    EXPECT_EQ(cdvd_open_image(open({}).c_str()), -1);
}

// Corrupt directory data: every case ends in a failed look-up, never a crash.
TEST_F(DiscTest, HostileImages) {
    // Each case edits its own copy of this image, so the damage does not add up.
    auto base = fixtures::build_iso(sample_files());
    auto le32 = [](u8* p, u32 v) { memcpy(p, &v, 4); };
    u32 root_lsn;
    // The root directory's record starts at byte 156 of the volume descriptor in sector 16. Its
    // extent is at 156 + 2 = 158 and its size at 156 + 10 = 166, the fields most of the cases
    // below overwrite.
    memcpy(&root_lsn, &base[16 * 2048 + 158], 4);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> edit;
    };
    // In the root directory the "." and ".." records take 34 bytes each, so the first named record
    // starts at 68 and its name length is at 68 + 32. A directory size of 100 ends inside that
    // record.
    std::vector<Case> cases = {
        {"root size beyond the image", [&](auto& img) { le32(&img[16 * 2048 + 166], 0x7FFFF000); }},
        {"root size that wraps", [&](auto& img) { le32(&img[16 * 2048 + 166], 0xFFFFFFFF); }},
        {"root extent beyond the image", [&](auto& img) { le32(&img[16 * 2048 + 158], 0x00FFFFFF); }},
        {"zero-size root", [&](auto& img) { le32(&img[16 * 2048 + 166], 0); }},
        {"record past the end of the directory", [&](auto& img) { le32(&img[16 * 2048 + 166], 100); }},
        {"record too short for its name", [&](auto& img) { img[root_lsn * 2048 + 68 + 32] = 200; }},
        {"truncated image", [&](auto& img) { img.resize(root_lsn * 2048 + 100); }},
        {"no volume identifier", [&](auto& img) { img[16 * 2048 + 3] = 'X'; }},
    };
    for (const Case& c : cases) {
        auto img = base;
        c.edit(img);
        std::string p = open(img, "hostile");
        // Damage may be noticed at the open or only at the look-up; an image that does open must
        // not yield the file.
        if (cdvd_open_image(p.c_str()) != 0) continue;  // refused at open: fine too
        u32 lsn = 0, size = 0;
        EXPECT_EQ(cdvd_find_file("DATA/FILE.BIN", &lsn, &size), 0) << c.what;
        cdvd_close_image();
    }
    // A directory whose sub-directory points back at the root: look-ups follow components
    // only, so a long path ends after its components.
    auto img = base;
    u32 lsn, size;
    ASSERT_EQ(cdvd_open_image(open(img).c_str()), 0);
    ASSERT_EQ(cdvd_find_file("DATA", &lsn, &size), 1);
    cdvd_close_image();
    // Point DATA's first record (".") and DATA itself at the root.
    for (u32 off = 0; off < 2048;) {
        // The first byte of a record is its length, which leads to the next one; a zero means no
        // more records in this sector. Stopping there also keeps the loop from standing still.
        u8 len = img[root_lsn * 2048 + off];
        if (!len) break;
        // The name length is at byte 32 of a record and the name itself at 33.
        if (img[root_lsn * 2048 + off + 32] == 4 && memcmp(&img[root_lsn * 2048 + off + 33], "DATA", 4) == 0)
            le32(&img[root_lsn * 2048 + off + 2], root_lsn);
        off += len;
    }
    ASSERT_EQ(cdvd_open_image(open(img).c_str()), 0);
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "DATA/";
    // Each "DATA" leads back to the root, so after 40 of them the last name is looked up there:
    // the root has SYSTEM.CNF but no FILE.BIN.
    EXPECT_EQ(cdvd_find_file((deep + "FILE.BIN").c_str(), &lsn, &size), 0);
    EXPECT_EQ(cdvd_find_file((deep + "SYSTEM.CNF").c_str(), &lsn, &size), 1);
}

}  // namespace
