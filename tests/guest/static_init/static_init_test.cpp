// The static initialisers: each one's globals, values and destructor registrations, over
// synthetic guest memory with host fakes at the constructors' addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/guest.h"
#include "tests/guest/static_init/static_init_fixture.h"

namespace guest {
// Runs the start-up functions directly on synthetic guest memory and compares what they leave
// there, word by word, with expected values. The first test hands its cases to the fixture's
// run(), which checks recorded constructor calls, the destructor chain and stored words; the
// others call the functions themselves. All share g_release_index, which selects the European (0)
// or Japanese (1) addresses and has to be set before a call. Memory is filled with recognisable
// markers first, so that a store left out, or one made beside its target, shows in the comparison.
GUEST_DECLARE2(func_004BE700, 0x004BE700, 0x004C5000);
GUEST_DECLARE2(func_004BE730, 0x004BE730, 0x004C5030);
GUEST_DECLARE2(func_004BE780, 0x004BE780, 0x004C5080);
GUEST_DECLARE2(func_004BE850, 0x004BE850, 0x004C5150);
GUEST_DECLARE2(func_004BE8A0, 0x004BE8A0, 0x004C51A0);
GUEST_DECLARE2(func_004BF740, 0x004BF740, 0x004C6040);
GUEST_DECLARE2(func_004C22B0, 0x004C22B0, 0x004C8BB0);
GUEST_DECLARE2(func_004C2310, 0x004C2310, 0x004C8C10);
GUEST_DECLARE2(func_004BF5B0, 0x004BF5B0, 0x004C5EB0);
GUEST_DECLARE2(func_004C2140, 0x004C2140, 0x004C8A40);
GUEST_DECLARE2(func_004C2220, 0x004C2220, 0x004C8B20);
GUEST_DECLARE2(func_004BE8E0, 0x004BE8E0, 0x004C51E0);
GUEST_DECLARE2(func_004BF7B0, 0x004BF7B0, 0x004C60B0);
GUEST_DECLARE2(func_004C2370, 0x004C2370, 0x004C8C70);
}  // namespace guest

namespace {

using namespace guest;
using namespace static_init_test;

// Covers the European addresses only: SetUp leaves the release at 0, and run() empties the
// European chain head before each case, so no case sees another's registrations.
TEST_F(StaticInitTest, CoreObjectsAreBuiltAndRegistered) {
    // Each case gives the name, the function, the expected calls, the registrations as record,
    // destructor and object, and the stored words. Registrations are listed oldest first while the
    // chain is read newest first, so for the adx objects the head must be 0x5394B0, linked to
    // 0x539458. The tree records, 44 bytes apart, share one registration whose object is 0.
    const CoreCase cases[] = {
        {"heap descriptor", func_004BE700, {}, {{0x500400, 0x1007B0, 0x500410}}, {}},
        {"pointer array holder",
         func_004BE730,
         {{0x2AB2A0, {0x500464, 4, 0}}},
         {{0x500448, 0x1021E0, 0x500460}},
         {{0x500460, 0x500464}}},
        {"pad hold task",
         func_004BE780,
         {{0x13A040, {0x523910, 512}}},
         {{0x523900, 0x13AA90, 0x523910}},
         {{0x523910 + 56, 0x4C8890}, {0x523910 + 20, 0x4C8898}, {0x523910 + 36, 0x4C88A4},
          {0x523910 + 92, ONE}, {0x523910 + 100, 0x4C8900}, {0x523910 + 108, 0x4C8900},
          {0x523910 + 96, 0}, {0x523910 + 104, 0}, {0x523910 + 64, 0}, {0x523910 + 80, 0}, {0x523910 + 88, 0}}},
        {"tree root records",
         func_004BE850,
         {{0x142440, {0x5239A0, 1}}, {0x142440, {0x5239CC, 1}}, {0x142440, {0x5239F8, 1}}},
         {{0x523990, 0x142220, 0}},
         {}},
        {"element state packet", func_004BE8A0, {{0x2B1A50, {0x523A38}}}, {{0x523A28, 0x2B19F0, 0x523A38}}, {}},
        {"unit kind param",
         func_004BF740,
         {},  // checked below: $a1 is a stack local
         {{0x524F00, 0x17EAB0, 0x524F10}},
         {{0x524F10, ONE}, {0x524F14, ONE}, {0x524F18, ONE}, {0x524F1C, ONE}, {0x524F20, 0}, {0x524F30, 0x4CAEB0}}},
        {"application object",
         func_004C22B0,
         {{0x2AA590, {0x524F90}}},
         {{0x524F80, 0x2375C0, 0x524F90}},
         {{0x524F90, 0x4D9E90}, {0x524F98, 0}, {0x524F9C, 3}}},
        {"adx objects",
         func_004C2310,
         {{0x29E260, {0x539470}}},
         {{0x539458, 0x29E1E0, 0x539470}, {0x5394B0, 0x29DFB0, 0x5394C0}},
         {{0x5394D0, 0}}},
    };
    // Expected zeros are real checks too, because run() puts 0xDEADBEEF into each listed word
    // before the call.
    run(cases);
}

// The heap descriptor's Japanese address is known, its destructor record's is not: the Japanese
// registration ends in the fatal dump naming the record, with the chain left as it was.
TEST_F(StaticInitTest, TheJapaneseHeapDescriptorStopsAtItsDestructorRecord) {
    g_release_index = 1;
    // A non-zero head stands for a chain that already has an entry.
    st<u32>(ctx(), HEAD_JP, 0x00501230);
    // The death test runs the call in a child process, so the fatal dump does not end the test
    // program. The expected message names the record by its European address, 0x00500400, the same
    // record the first test finds registered.
    EXPECT_DEATH(call(ctx(), func_004BE700, 0),
                 testing_support::unknown_japanese_datum("heap_descriptor's destructor record", 0x00500400));
    EXPECT_EQ(head(), 0x00501230u);
}

// The constant tables, both releases, written over whatever was there.
TEST_F(StaticInitTest, ConstantVectorTablesHoldTheirValues) {
    // Twelve vectors of four words: the first four are all zero, the next four all 1.0, and the
    // last four alternate between (0, 0, 0, 1) and (0.25, 0.25, 0.25, 1).
    std::vector<u32> quads(48, 0);
    for (u32 i = 16; i < 32; ++i) quads[i] = ONE;
    const u32 dim[16] = {0, 0, 0, ONE, 0x3E800000, 0x3E800000, 0x3E800000, ONE,
                         0, 0, 0, ONE, 0x3E800000, 0x3E800000, 0x3E800000, ONE};
    for (u32 i = 0; i < 16; ++i) quads[32 + i] = dim[i];
    const std::vector<u32> half = {0x3F000000, 0x3F000000, ONE, 0x3F000000, 0, 0, 0, 0x3F000000,
                                   0x3F000000, 0x3F000000, ONE, 0x3F000000, 0, 0, 0, 0x3F000000};
    // Bit patterns of 27/255 and 183/255. The tables are compared as words, so a value rounded
    // differently by one bit fails.
    const u32 c27 = 0x3DD8D8D9, c183 = 0x3F37B7B8;
    const std::vector<u32> colours = {c27,        c183,       ONE,        ONE, c27, c183, ONE, ONE,
                                      0x3D50D0D1, 0x3E24A4A5, 0x3E808081, ONE, c27, c183, ONE, ONE,
                                      c27,        0x3DA0A0A1, 0x3E808081, ONE};
    // The words pointer refers to the vectors above, and their sizes set the length of each check:
    // 48, 20 and 16 words.
    struct Table {
        GuestFunction init;
        u32 eu, jp;
        const std::vector<u32>* words;
    } tables[] = {{func_004BF5B0, 0x524480, 0x52B300, &quads},
                  {func_004C2140, 0x4A9090, 0x4AF8B0, &colours},
                  {func_004C2220, 0x524F40, 0x52BDC0, &half}};
    for (s32 release : {0, 1}) {
        g_release_index = release;
        for (const Table& t : tables) {
            u32 at = release ? t.jp : t.eu;
            // The bound is inclusive on purpose: one word past the table gets the marker as well
            // and serves as the guard checked below. For the 48-word European table that is
            // 0x524480 + 192 = 0x524540.
            for (u32 i = 0; i <= t.words->size(); ++i) st<u32>(ctx(), at + 4 * i, 0xA5A5A5A5);
            u32 sp = reg(ctx(), SP);
            call(ctx(), t.init, 0);
            EXPECT_EQ(reg(ctx(), SP), sp);
            for (u32 i = 0; i < t.words->size(); ++i)
                EXPECT_EQ(ld<u32>(ctx(), at + 4 * i), (*t.words)[i]) << release << " " << std::hex << at + 4 * i;
            EXPECT_EQ(ld<u32>(ctx(), at + 4 * (u32)t.words->size()), 0xA5A5A5A5u);  // nothing past the end
        }
    }
    // None of the faked constructors took part; the tables are filled without them.
    EXPECT_TRUE(g_calls.empty());
}

// The id range table's repeated records, both releases: every field of the source, bytes +2 and
// +3 and the records nobody copies left as loaded.
TEST_F(StaticInitTest, IdRangeRecordsAreCopiedFieldByField) {
    // Pairs of destination and source record. No source is also a destination, so the order in
    // which the copies are made cannot change the result.
    const std::pair<u32, u32> copies[] = {{10, 0}, {17, 7}, {36, 21}, {37, 29}, {38, 27}, {39, 28}, {40, 30},
                                          {44, 0}, {48, 4}, {59, 49}, {66, 56}, {93, 49}, {97, 53}};
    for (s32 release : {0, 1}) {
        g_release_index = release;
        u32 table = release ? 0x0049AE10 : 0x00494670;
        // 104 records of six words, each word holding its own index under a release byte, so no
        // two words are alike. Record 10 starts with word 60, which is 0x0100003C in the European
        // pass.
        for (u32 i = 0; i < 104 * 6; ++i) st<u32>(ctx(), table + 4 * i, 0x01000000u * (u8)(release + 1) + i);
        // S5 is a callee-saved register, so the function must hand back all 64 bits of it.
        u64 s5 = reg64(ctx(), S5);
        call(ctx(), func_004BE8E0, 0);
        EXPECT_EQ(reg64(ctx(), S5), s5);
        for (const auto& [to, from] : copies) {
            u32 d = table + 24 * to, src = table + 24 * from;
            EXPECT_EQ(ld<u16>(ctx(), d), ld<u16>(ctx(), src)) << to;
            EXPECT_EQ(ld<u16>(ctx(), d + 2), (u16)((release + 1) * 0x100)) << to;  // the high half of word 0, as loaded
            for (u32 w = 4; w < 24; w += 4) EXPECT_EQ(ld<u32>(ctx(), d + w), ld<u32>(ctx(), src + w)) << to << "+" << w;
        }
        // Spot checks on records that are not destinations, by their second word: for record 18
        // that is word 6 * 18 + 1 = 109, still 0x0100006D in the European pass.
        for (u32 kept : {18u, 20u, 22u, 26u, 31u, 35u, 41u, 98u, 103u})
            EXPECT_EQ(ld<u32>(ctx(), table + 24 * kept + 4), 0x01000000u * (u8)(release + 1) + 6 * kept + 1) << kept;
    }
}

// The VU1 tables, both releases: code pointers 9 to 14 from the loaded words of entries 99 to
// 104, second words untouched; and the European inner entry that does only the last step.
TEST_F(StaticInitTest, Vu1TablesAreFilled) {
    for (s32 release : {0, 1}) {
        g_release_index = release;
        u32 pointers = release ? 0x00506F70 : 0x005000F0, program = release ? 0x004B8960 : 0x004B2120;
        // Japanese code addresses lie 0x6780 higher, so the first pointer 0x3C6F90 becomes
        // 0x3CD710.
        u32 shift = release ? 0x6780 : 0;
        for (u32 j = 0; j < 153; ++j) {
            // The first words are input as well as output: those of entries 99 to 104 are turned
            // into pointers before the function replaces them.
            st<u32>(ctx(), program + 8 * j, 0x100 + j);
            st<u32>(ctx(), program + 8 * j + 4, 0xCAFE0000 + j);
        }
        call(ctx(), func_004C2370, 0);
        const std::pair<u32, u32> code[] = {{0, 0x3C6F90}, {8, 0x3CAB90}, {15, 0x3CAD10}, {23, 0x3CD090},
                                            {24, 0x3CC510}, {40, 0x3D0890}, {62, 0x3D6190}};
        for (const auto& [i, v] : code) EXPECT_EQ(ld<u32>(ctx(), pointers + 4 * i), v + shift) << release << " " << i;
        // For k = 0 the loaded word is 0x100 + 99 = 0x163, giving 0x5000F0 + 8 * 0x163 = 0x500C08
        // in the European release. Entry 99 itself ends as 0x431, so filling the entries first
        // would give a different pointer.
        for (u32 k = 0; k < 6; ++k)
            EXPECT_EQ(ld<u32>(ctx(), pointers + 4 * (9 + k)), pointers + 8 * (0x100 + 99 + k)) << k;
        const std::pair<u32, u32> firsts[] = {{0, 0x33E0}, {24, 0x3D0},  {25, 0x400}, {26, 0x418}, {63, 0},
                                              {64, 0x676}, {65, 0x776},  {66, 0},     {67, 2},     {68, 0x1E},
                                              {69, 0x56},  {89, 0x1BF},  {90, 0x776}, {98, 0x776}, {99, 0x431},
                                              {104, 0x4DF}, {105, 0x676}, {152, 0x676}};
        for (const auto& [j, v] : firsts) EXPECT_EQ(ld<u32>(ctx(), program + 8 * j), v) << release << " " << j;
        for (u32 j = 0; j < 153; ++j) EXPECT_EQ(ld<u32>(ctx(), program + 8 * j + 4), 0xCAFE0000 + j);
    }
    g_release_index = 0;
    st<u32>(ctx(), 0x005000F0, 0x11111111);
    st<u32>(ctx(), 0x004B2120, 0x22222222);
    // Entering at an inner address skips the set-up before it, so the result depends on the
    // argument: entry 25 becomes 0x1000 - 16 = 0xFF0, where the whole function stores 0x400.
    call_at(ctx(), func_004C2370, 0x004C308C, 0, 0x1000u);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B2120 + 8 * 25), 0x1000u - 16);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B2120 + 8 * 152), 0x676u);
    EXPECT_EQ(ld<u32>(ctx(), 0x005000F0), 0x11111111u);  // the earlier steps are not run
    EXPECT_EQ(ld<u32>(ctx(), 0x004B2120), 0x22222222u);
}

// The character list tables, both releases: entries 0 to 4 repeated for ids 5 to 9 and 44 to 48
// (and 10 to 14 in tables a and b), the tuning values' first words from their defaults, and the
// words nobody names left as loaded. An inner entry finishes from inside table 18.
TEST_F(StaticInitTest, CharacterListTablesShareTheFirstFiveEntries) {
    struct Layout {
        u32 vectors, tables, a, b, tuning, defaults;
    } layouts[] = {{0x495C10, 0x4A2910, 0x4A6F40, 0x4A80B0, 0x4A8250, 0x4B7960},
                   {0x49C3B0, 0x4A90B0, 0x4AD6E0, 0x4AE850, 0x4AE9F0, 0x4BE210}};
    for (s32 release : {0, 1}) {
        g_release_index = release;
        const Layout& l = layouts[release];
        // Every word holds its own address with 0x5A in the top byte, so a copied word tells where
        // it came from: the one loaded at 0x4A2910 is 0x5A4A2910.
        for (u32 a = l.tables; a < l.b + 400; a += 4) st<u32>(ctx(), a, a ^ 0x5A000000);
        for (u32 a = l.defaults; a < l.defaults + 40; a += 4) st<u32>(ctx(), a, 0x40000000 + a);
        for (u32 a = l.tuning; a < l.tuning + 40; a += 4) st<u32>(ctx(), a, 0xEEEEEEEE);
        for (u32 a = l.vectors; a < l.vectors + 32; a += 4) st<u32>(ctx(), a, 0x77777777);
        call(ctx(), func_004BF7B0, 0);
        const u32 vec[8] = {0x3F800000, 0xC1200000, 0, 0x3F800000, 0, 0xC1200000, 0, 0x3F800000};
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), l.vectors + 4 * i), vec[i]);
        // Compares 40 bytes, five entries of eight, with what the start of the table was loaded
        // with. Entry n lies at 8 * n, so offset 40 is id 5 and offset 352 is id 44. Offset 0
        // checks that the source entries themselves stay unchanged.
        auto expect_copied = [&](u32 table, u32 offset) {
            for (u32 i = 0; i < 40; i += 4)
                EXPECT_EQ(ld<u32>(ctx(), table + offset + i), (table + i) ^ 0x5A000000) << std::hex << table << "+" << offset + i;
        };
        // Of the 400 bytes in each of these 41 tables, 80 is the first word after the first repeat
        // and 396 is the last word of id 49; both must stay as loaded.
        for (u32 k = 0; k < 41; ++k) {
            u32 t = l.tables + 400 * k;
            expect_copied(t, 0);
            expect_copied(t, 40);
            expect_copied(t, 352);
            EXPECT_EQ(ld<u32>(ctx(), t + 80), (t + 80) ^ 0x5A000000);  // ids 10 to 14 only in a and b
            EXPECT_EQ(ld<u32>(ctx(), t + 396), (t + 396) ^ 0x5A000000);
        }
        for (u32 t : {l.a, l.b}) {
            for (u32 offset : {0u, 40u, 80u, 352u}) expect_copied(t, offset);
            EXPECT_EQ(ld<u32>(ctx(), t + 120), (t + 120) ^ 0x5A000000);
        }
        // Only the first word of each eight-byte pair is copied. The European pair 1 gets
        // 0x40000000 + 0x4B7968 = 0x404B7968 and its second word keeps the marker.
        for (u32 j = 0; j < 5; ++j) {
            EXPECT_EQ(ld<u32>(ctx(), l.tuning + 8 * j), 0x40000000 + l.defaults + 8 * j);
            EXPECT_EQ(ld<u32>(ctx(), l.tuning + 8 * j + 4), 0xEEEEEEEEu);
        }
    }
    // The European tables still hold the first pass's contents, since the Japanese ones start at
    // 0x4A90B0, past their end at 0x4A8240. Spoiling one repeated word in tables 17 and 18 then
    // shows which of them the inner entry rewrites.
    g_release_index = 0;
    const u32 t17 = 0x4A2910 + 400 * 17, t18 = 0x4A2910 + 400 * 18;
    st<u32>(ctx(), t17 + 40, 1);
    st<u32>(ctx(), t18 + 40, 2);
    st<u32>(ctx(), 0x495C10, 3);
    call_at(ctx(), func_004BF7B0, 0x004C0978, 0);
    EXPECT_EQ(ld<u32>(ctx(), t17 + 40), 1u);  // done before that point
    EXPECT_EQ(ld<u32>(ctx(), 0x495C10), 3u);
    EXPECT_EQ(ld<u32>(ctx(), t18 + 40), t18 ^ 0x5A000000);
}

}  // namespace
