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
        // Twins whose Japanese addresses are written out, each at its European size.
        {0x0025D740, 0x128, "cvFsOpen", 0, 0x0025A7F0},
        {0x001B0AB0, 0x160, "func_001B0AB0", 0, 0x001AF680},  // the handlers the event runner compares
        {0x001AE610, 0x20, "func_001AE610", 0, 0x001AD1E0},
        {0x001AE600, 0x10, "func_001AE600", 0, 0x001AD1D0},
        {0x0019B120, 0x190, "func_0019B120", 0, 0x00199F60},  // the record set's key-track step
        {0x001CC120, 0x20, "func_001CC120", 0, 0x001CA7F0},   // the record arrays' element pairs
        {0x0019AFA0, 0x60, "func_0019AFA0", 0, 0x00199DE0},
        {0x0019A690, 0x40, "func_0019A690", 0, 0x001994D0},
        {0x0015B6B0, 0x50, "func_0015B6B0", 0, 0x0015AAC0},
        {0x001F4480, 0x30, "func_001F4480", 0, 0x001F2640},
        {0x0015B9D0, 0x60, "func_0015B9D0", 0, 0x0015ADE0},
        {0x00171740, 0xF0, "func_00171740", 0, 0x00170B20},   // the factory's default class
        {0x001715F0, 0xF0, "func_001715F0", 0, 0x001709D0},
        {0x0017C470, 0x40, "func_0017C470", 0, 0x0017B580},   // the select records and the strip piece
        {0x00178840, 0xB0, "func_00178840", 0, 0x00177990},
        {0x001788F0, 0xF0, "func_001788F0", 0, 0x00177A40},
        {0x00323800, 0x50, "func_00323800", 0, 0x0031EA10},   // the gauge parameter load
        {0x0033D150, 0xE0, "func_0033D150", 0, 0x00337FE0},   // the transition group's destructor
        {0x001E9840, 0x90, "func_001E9840", 0, 0x001E7E20},   // the sprite table entry's destructor
        {0x001A32A0, 0x60, "func_001A32A0", 0, 0x001A1F30},   // the stage sets' element and set
        {0x002E80B0, 0x90, "func_002E80B0", 0, 0x002E3A70},
        {0x002D0B00, 0x40, "func_002D0B00", 0, 0x002CD840},   // the first of the arrow selector's methods
        // The Fighter's entry table up to its end at 0x2F0A40, after the two Japanese entries.
        {0x002F0A00, 0x10, "func_002F0A00", 0, 0x002EC1E0},
        {0x002F0A10, 0x10, "func_002F0A10", 0, 0x002EC1F0},
        {0x002F0A20, 0x10, "func_002F0A20", 0, 0x002EC200},
        {0x002F0A30, 0x10, "func_002F0A30", 0, 0x002EC210},
        {0x002F0A40, 0x10, "func_002F0A40", 0, 0x002EC220},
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
    // Inner entries the descriptions give for the European program only: the factory destructor's
    // entry from its drawable part (European 0x188400), and the clear unlocks' plain return, which
    // no entry of the Japanese jump table names.
    EXPECT_EQ(find(1, 0x00189340), nullptr);
    EXPECT_EQ(find(1, 0x003295B4), nullptr);
    // Nor the arrow selector's methods after its first up to the last address its copies reach,
    // 0x2D0D50, which no one of them is known to be; nor entries after the end of the Fighter's
    // table (its European twins run to 0x2EC310, 0xF0 further on).
    const GuestTableSet& t = g_kvoran_guest_tables;
    for (s32 i = 0; i < t.count[1]; ++i) {
        u32 a = t.table[1][i].address;
        EXPECT_FALSE(a > 0x002D0B00 && a <= 0x002D0D50) << std::hex << a;
        EXPECT_FALSE(a > 0x002F0A40 && a < 0x002F0B30) << std::hex << a;
    }
}

}  // namespace
