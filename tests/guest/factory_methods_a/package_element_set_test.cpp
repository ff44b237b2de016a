// Package element sets over a hand-built package of TIM2 pictures, with fake colour conversions
// that flip one bit each (grey bit 0, negative bit 1) so the order of the modes shows.
#include <algorithm>
#include <cstring>

#include "guest/factory_methods_a/package_element_set.h"
#include "guest/text_archive/resource_package.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

// Writes three fields of the package object: the data's own address as base, the u16 entry count
// at data + 4 and the offset table at data + 8. Nothing is recorded, so attaches do not show up
// among the calls a test counts.
void fake_attach(GuestContext* ctx, u32) {
    u32 p = arg<0>(ctx), data = arg<1>(ctx);
    ResourcePackage::base.set(ctx, p, data);
    ResourcePackage::count.set(ctx, p, ld<u16>(ctx, data + 4));
    ResourcePackage::offsets.set(ctx, p, data + 8);
}
// Records the call so that tests can count copies and check sizes, then really moves the bytes, so
// that code working on the copy finds the package's contents.
void fake_memcpy(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    memmove(g_ram + arg<0>(ctx), g_ram + arg<1>(ctx), arg<2>(ctx));
}
// Unpack and pack carry the word through unchanged. A colour that goes through unpack, some
// conversions and pack therefore differs from its start by the flipped bits alone.
void fake_unpack(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx), ld<u32>(ctx, arg<1>(ctx))); }
void fake_grey(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx), ld<u32>(ctx, arg<0>(ctx)) ^ 1); }
void fake_negative(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx), ld<u32>(ctx, arg<0>(ctx)) ^ 2); }
void fake_pack(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx))); }

// Builds one set and one package in guest memory. A test calls picture() first, because it writes
// the header and colours that load() then hands to the set.
class ElementSetTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x001569F0, fake_attach);
        fake(0x00127218, fake_memcpy);
        fake(0x001629F0, fake_unpack);
        fake(0x00162930, fake_grey);
        fake(0x001628C0, fake_negative);
        fake(0x00162B30, fake_pack);
        for (u32 a : {0x00157630u, 0x0014F940u, 0x0014F8D0u, 0x0014F2D0u}) fake(a, recording_fake);
        // Virtual calls on a package object land in recording table 1, which lets a test see its
        // deletion as slot_fn(1, 8).
        class_slots(ResourcePackage::vt_package, 1);
        set = mem(PackageElementSet::size);
        run(ctx(), func_001F2640, set);
        // Two pictures: 0 with `colours` CLUT colours (16 image bytes, 48-byte header), 1 without.
        package = mem(0x2000);
        st<u16>(ctx(), package + 4, 2);
        st<u32>(ctx(), package + 8, 0x40);
        st<u32>(ctx(), package + 12, 0x1C00);
    }
    // Colour j is 0x80000010 + 16 * j, so the low four bits start at zero and the bits flipped by
    // the fake conversions can be read off directly. The 0x1BC0 bytes before picture 1 bound the
    // table; 300 colours take 1200 of them.
    void picture(u16 colours) {
        u32 p = package + 0x40;
        st<u32>(ctx(), p + 24, 16);
        st<u16>(ctx(), p + 28, 48);
        st<u16>(ctx(), p + 30, colours);
        for (u32 j = 0; j < colours; ++j) st<u32>(ctx(), clut() + 4 * j, 0x80000010u + 16 * j);
    }
    // The sum is the picture's offset, 16 bytes before its header, the 48-byte header and the 16
    // image bytes: 64 + 16 + 48 + 16 puts colour 0 at package + 144.
    u32 clut() { return package + 0x40 + 16 + 48 + 16; }
    // The byte count goes by address, not by value. Zero makes the set use the package where it
    // lies; a nonzero count makes it take a copy of its own.
    void load(u32 bytes) {
        u32 size = mem(4);
        st<u32>(ctx(), size, bytes);
        run(ctx(), func_001F2520, set, package, size);
    }
    void mode(u16 m) {
        u32 w = mem(4);
        st<u16>(ctx(), w, m);
        run(ctx(), func_001F2090, set, w);
    }
    u32 colour(u32 j) { return ld<u32>(ctx(), package + 0x40 + 16 + 48 + 16 + 4 * j); }
    u32 set = 0, package = 0;
};

TEST_F(ElementSetTest, ColourModesWorkOnTheColoursAsTheyStandAndModeZeroRestores) {
    picture(2);
    load(0);  // in place
    EXPECT_EQ(PackageElementSet::data.get(ctx(), set), package);
    EXPECT_EQ(PackageElementSet::count.get(ctx(), set), 2);
    // Each mode starts from the colours the last one left. Mode 1 flips bit 0 (1), mode 5 changes
    // nothing, mode 3 flips both bits (1 ^ 3 = 2), and mode 1 flips bit 0 again (2 ^ 1 = 3). Mode
    // 0 brings back the originals, and a second mode 0 is harmless.
    struct Step {
        u16 mode;
        u32 xor_want;
        u16 flags;
    } steps[] = {{1, 1, 1}, {5, 1, 1}, {3, 2, 3}, {1, 3, 1}, {0, 0, 0}, {0, 0, 0}};
    for (const Step& s : steps) {
        mode(s.mode);
        EXPECT_EQ(colour(0), 0x80000010u ^ s.xor_want) << s.mode;
        EXPECT_EQ(colour(1), 0x80000020u ^ s.xor_want) << s.mode;
        EXPECT_EQ(PackageElementSet::flags.get(ctx(), set), s.flags) << s.mode;
    }
    // Going back to mode 0 also gives up the saved colours, so the field must be null here.
    EXPECT_EQ(PackageElementSet::saved.get(ctx(), set), 0u);
    u32 records = PackageElementSet::records.get(ctx(), set);
    EXPECT_EQ(ld<u8>(ctx(), records + 57), 1);
    EXPECT_EQ(ld<u8>(ctx(), records + 64 + 57), 1);  // the picture without colours is marked too
    run(ctx(), func_001F23C0, set);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), package), 0);  // data in place stays
    EXPECT_EQ(PackageElementSet::count.get(ctx(), set), 0);
}

TEST_F(ElementSetTest, AnOwnedCopyIsFreedOnReleaseAndLargeTablesKeepTheirFirst256Colours) {
    picture(300);
    // The length 0x1C40 reaches 64 bytes past the start of picture 1 at 0x1C00, so the copy holds
    // both picture headers.
    load(0x1C40);
    u32 copy = PackageElementSet::data.get(ctx(), set);
    EXPECT_NE(copy, package);
    EXPECT_EQ(PackageElementSet::flags.get(ctx(), set), PackageElementSet::k_owned_copy);
    run(ctx(), func_001F1FC0, set);
    u32 saved = PackageElementSet::saved.get(ctx(), set);
    auto copies = calls_to(0x00127218);
    ASSERT_EQ(copies.size(), 2u);  // the package, then picture 0 alone
    EXPECT_EQ(copies[1].a[0], saved);
    // 256 colours of 4 bytes make 1024 bytes, although the table has 300 colours and takes 1200.
    EXPECT_EQ(copies[1].a[2], 1024u);
    EXPECT_EQ(g_ram[saved + 1024], 0xCD);  // picture 1's slot untouched
    run(ctx(), func_001F23C0, set);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), copy), 1);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), saved), 1);
    EXPECT_EQ(PackageElementSet::flags.get(ctx(), set), 0);
    ASSERT_EQ(count_of(slot_fn(1, 8)), 1u);  // the package object, deleted
    EXPECT_EQ(calls_to(slot_fn(1, 8))[0].a[1], 1u);
}

TEST_F(ElementSetTest, TexturesGoToTheListsElementsThatExist) {
    picture(1);
    load(0);
    u32 list = object(280, 276, 6);
    // The list has one element for two pictures, so the hand-over must stop after record 0. The
    // second call below gives record 1, 64 bytes further on, through another slot.
    st<u16>(ctx(), list + 264, 1);
    run(ctx(), func_001F2320, set, list);
    auto given = calls_to(slot_fn(6, 32));
    ASSERT_EQ(given.size(), 1u);
    u32 records = PackageElementSet::records.get(ctx(), set);
    EXPECT_EQ(given[0].a[1], records);
    run(ctx(), func_001F22E0, set, list);
    EXPECT_EQ(calls_to(slot_fn(6, 36))[0].a[1], records + 64);
    u32 holder = object(148, 144, 7);
    run(ctx(), func_001F2260, set, holder);
    EXPECT_EQ(count_of(slot_fn(7, 64)), 2u);
}

// The same two hand-overs in the Japanese release, through their Japanese addresses.
// The Japanese constructor (0x1F4480) stores the set's Japanese class table.
TEST_F(ElementSetTest, TheJapaneseSetTakesTheJapaneseClassTable) {
    use_japanese();
    u32 s = mem(PackageElementSet::size);
    // Filling the block with a nonzero pattern first proves that the zeros checked below were
    // written by the constructor.
    for (u32 i = 0; i < PackageElementSet::size; i += 4) st<u32>(ctx(), s + i, 0xCDCDCDCD);
    EXPECT_EQ(call_ptr(ctx(), 0x001F4480, 0x00100008u, s), s);
    EXPECT_EQ(PackageElementSet::vtable.get(ctx(), s), 0x004D0178u);
    for (u32 i = 0; i < 16; i += 4) EXPECT_EQ(ld<u32>(ctx(), s + i), 0u);
    EXPECT_EQ(PackageElementSet::count.get(ctx(), s), 0u);
    EXPECT_EQ(PackageElementSet::flags.get(ctx(), s), 0u);
}

TEST_F(ElementSetTest, TheJapaneseTextureHandOvers) {
    picture(1);
    load(0);
    use_japanese();
    u32 list = object(280, 276, 6);
    u32 records = PackageElementSet::records.get(ctx(), set);
    // With 0, 1 or 2 elements, slot 32 is called that many times with records 0 and up. Slot 36 is
    // called once in each case, with the second record, even for an empty list.
    const struct {
        u16 elements;
        u32 first, last;
    } cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}};
    for (auto& c : cases) {
        g_calls.clear();
        st<u16>(ctx(), list + 264, c.elements);
        call_ptr(ctx(), 0x001F4160, 0x00100008u, set, list);
        auto given = calls_to(slot_fn(6, 32));
        ASSERT_EQ(given.size(), c.first) << c.elements;
        for (u32 i = 0; i < given.size(); ++i) EXPECT_EQ(given[i].a[1], records + 64 * i);
        call_ptr(ctx(), 0x001F4120, 0x00100008u, set, list);
        ASSERT_EQ(calls_to(slot_fn(6, 36)).size(), c.last);
        EXPECT_EQ(calls_to(slot_fn(6, 36))[0].a[1], records + 64);
    }
}

}  // namespace

