// Records of the generated Japanese table whose functions are the European ones' bodies at the
// Japanese program's own addresses: copies, variants and inner entries the descriptions place.
#include <gtest/gtest.h>

#include "tests/guest/generated_tables.h"

namespace {

using generated_tables::find;

TEST(JapaneseRecords, CopiesVariantsAndEntriesAtTheJapaneseAddresses) {
    const struct {
        u32 jp, size;
        const char* name;
        int of_release;  // the record whose body it runs: 0 the European table's, 1 the Japanese's
        u32 of;
    } cases[] = {
        {0x001A0740, 0xD0, "func_001A0740", 0, 0x0019F3C0},   // the orbit, beside its two siblings
        {0x001A0940, 0xB0, "func_001A0940", 0, 0x0019F5D0},
        {0x00175E50, 0x60, "func_00175E50", 1, 0x00175E50},   // the character bag's draw,
        {0x00175EB0, 0x1E0, "func_00175EB0", 1, 0x00175EB0},  // fill (the release's 0x30 bytes after it)
        {0x001760C0, 0x40, "func_001760C0", 1, 0x001760C0},   // and opening
        {0x00353030, 0, "func_00352C80+0x3b0", 1, 0x00352C80},  // the record step's inner entries
        {0x00353074, 0, "func_00352C80+0x3f4", 1, 0x00352C80},
        {0x0036A6F0, 0xA0, "func_0036A6F0", 0, 0x00364470},   // the gated view methods
        {0x0036A790, 0x90, "func_0036A790", 0, 0x003644F0},
        {0x0036B380, 0x10, "func_0036B380", 0, 0x003650C0},   // the entry from the RootObject part
    };
    for (const auto& c : cases) {
        const GuestFunctionRecord* r = find(1, c.jp);
        ASSERT_NE(r, nullptr) << std::hex << c.jp;
        EXPECT_EQ(r->size, c.size) << std::hex << c.jp;
        EXPECT_STREQ(r->name, c.name);
        const GuestFunctionRecord* body = find(c.of_release, c.of);
        ASSERT_NE(body, nullptr) << std::hex << c.of;
        EXPECT_EQ(r->function, body->function) << std::hex << c.jp;
    }
    EXPECT_EQ(find(1, 0x00176090), nullptr);  // the bag's release: no description places it
}

}  // namespace
