// Release identification in a build without digests: an executable laid out as exactly one
// release runs as that release, anything else is refused and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "runtime/functions.h"
#include "runtime/log.h"
#include "runtime/release.h"
#include "runtime/release_layout.h"
#include "tests/fixtures/release_elf.h"

namespace {

void body(GuestContext*, u32) {}

const GuestFunctionRecord k_eu_table[] = {
    {0x00100000, 0x8, body, "func_00100000"},
    {0x00100008, 0x210, body, "entry"},
};
const GuestFunctionRecord k_jp_table[] = {
    {0x00100008, 0x210, body, "entry"},
    {0x00100300, 0x10, body, "func_00100300"},
};

std::vector<u8> laid_out(int release, int moved_call = -1) {
    fixtures::ReleaseElf spec;
    spec.release = release;
    spec.moved_call = moved_call;
    return fixtures::release_elf(spec);
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        set_guest_tables(nullptr);
    }
    void reset() {
        g_release_index = -1;
        g_release_addresses = {};
        select_guest_table(nullptr, 0);
        set_guest_tables(&tables_);
    }
    // The release index, with what the identification logged.
    s32 identify(const std::vector<u8>& file, std::string* log = nullptr) {
        testing::internal::CaptureStderr();
        s32 r = release_identify(file.data(), file.size());
        std::string out = testing::internal::GetCapturedStderr();
        if (log) *log = out;
        return r;
    }
    GuestTableSet tables_{{k_eu_table, k_jp_table}, {2, 2}, {0, 0}, {0, 0}};
};

TEST_F(LayoutTest, EachReleaseIsRecognisedByItsLayoutWithOneLine) {
    const char* names[] = {"Astreon: The Nocthar (Europe, SLES-90817)",
                           "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)"};
    for (s32 release = 0; release < 2; ++release) {
        SCOPED_TRACE(release);
        reset();
        std::string log;
        EXPECT_EQ(identify(laid_out(release), &log), release);
        EXPECT_EQ(log, "[main       0] " + std::string(names[release]) +
                           ": recognised by its layout, not verified (this build has no digest of it)\n");
        EXPECT_EQ(g_release_index, release);
        EXPECT_EQ(g_release_addresses.menu_build_ra, g_release_address_rows[release].menu_build_ra);
        EXPECT_STREQ(guest_function_name(0x00100010), "entry");
        EXPECT_STREQ(release_name(), names[release]);
    }
}

TEST_F(LayoutTest, AnythingElseIsRefusedAndSelectsNothing) {
    fixtures::ReleaseElf both, elsewhere, data_only;
    both.also_release = 1;
    elsewhere.entry = 0x00100000;  // not where the table's `entry` is
    data_only.executable_text = false;
    std::vector<u8> truncated = laid_out(0);
    truncated.resize(0x100000);  // the text's file part runs past the end
    std::vector<u8> wide_headers = laid_out(0);
    wide_headers[42] = 40;  // program header entries of 40 bytes
    std::vector<u8> far_headers = laid_out(0);
    far_headers[31] = 0xFF;  // the program header table far past the end of the file
    std::vector<u8> big_endian = laid_out(0);
    big_endian[5] = 2;
    std::vector<u8> header_alone = laid_out(0);
    header_alone.resize(52);
    struct Case {
        const char* what;
        std::vector<u8> file;
    } cases[] = {
        {"the European layout with one call site moved", laid_out(0, 16)},
        {"the Japanese layout with one call site moved", laid_out(1, 21)},
        {"laid out as both releases", fixtures::release_elf(both)},
        {"an entry point that is not the start-up code", fixtures::release_elf(elsewhere)},
        {"the functions in a segment that is not executable", fixtures::release_elf(data_only)},
        {"a text cut short", truncated},
        {"program header entries of another size", wide_headers},
        {"a program header table past the end", far_headers},
        {"a big-endian header", big_endian},
        {"no ELF at all", std::vector<u8>(4096, 0x5A)},
        {"an ELF header alone", header_alone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        std::string log;
        EXPECT_EQ(identify(c.file, &log), -1);
        EXPECT_EQ(log, "");
        EXPECT_EQ(g_release_index, -1);
        EXPECT_STREQ(guest_function_name(0x00100010), "?");
    }
}

// Where the build has a release's digest, that release is identified by the digest alone; a
// release without one is still recognised by its layout.
TEST_F(LayoutTest, AConfiguredDigestIsTheOnlyWayToItsRelease) {
    const std::vector<u8> european = laid_out(0), japanese = laid_out(1);
    tables_.digest[0] = fnv1a64(european.data(), european.size()) ^ 1;
    tables_.digest_known[0] = 1;
    EXPECT_EQ(identify(european), -1);
    EXPECT_EQ(identify(japanese), 1);
    reset();
    tables_.digest[0] ^= 1;
    std::string log;
    EXPECT_EQ(identify(european, &log), 0);
    EXPECT_EQ(log, "[main       0] Astreon: The Nocthar (Europe, SLES-90817)\n");
    // A table without an `entry` record recognises nothing by its layout.
    reset();
    tables_.digest_known[0] = 0;
    tables_.table[1] = k_eu_table;
    tables_.count[1] = 1;
    EXPECT_EQ(identify(japanese), -1);
}

TEST(ReleaseLayout, TheSetupToolsEntryIsTheStartUpCodesOfBothReleases) {
    const u32 entries[2] = {k_release_entry_address, k_release_entry_address};
    const std::vector<u8> european = laid_out(0), japanese = laid_out(1);
    EXPECT_EQ(release_layout_identify(european.data(), european.size(), 3, entries), 0);
    EXPECT_EQ(release_layout_identify(japanese.data(), japanese.size(), 3, entries), 1);
    EXPECT_EQ(release_layout_identify(japanese.data(), japanese.size(), 1, entries), -1);  // not a candidate
}

}  // namespace
