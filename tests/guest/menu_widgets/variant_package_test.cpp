// The variant package: entry look-ups by id, the load of the selected variant's file, the
// destructor's flags and the texture of id 3, over a fake package view and fake archive calls.
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_widgets/mw_functions.h"

namespace guest {
// Builds a 52-byte package in guest memory with the guest's own constructor, then runs one
// function on it and checks its words and the recorded calls. The file object sits at +8 and its
// table word at +24, so opening, sizing, reading and polling go through the fake view slots. The
// look-ups depend on the offset table, base and count at +28, +32 and +40; the load fills the
// buffer word at +44 and the texture functions the word at +48. The constructor must run first,
// because it installs the view table that the load calls through.
GUEST_DECLARE_EU(func_0022AC70);
GUEST_DECLARE_EU(func_0022ACB0);
GUEST_DECLARE_EU(func_0022AE60);
GUEST_DECLARE_EU(func_0022ACF0);
GUEST_DECLARE_EU(func_0022ADD0);
GUEST_DECLARE_EU(func_0022ABE0);
GUEST_DECLARE_EU(func_0022ABA0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_load_1560 = 0x0019E5F0, k_free_1560 = 0x0019E5A0, k_file_ctor = 0x00157630,
              k_file_dtor = 0x001575C0, k_reset = 0x00156AD0, k_tex_ctor = 0x0014F940, k_tex_fill = 0x0014F0A0,
              k_alloc_array = 0x00100530, k_free_array = 0x00100430;
// k_view_vt is the address the constructor itself installs, so the fake table has to lie exactly
// there. k_tex_vt is the test's own choice and is written into the texture by the constructor
// fake.
constexpr u32 k_view_vt = 0x004C96B0, k_view_slots = 0x00030000, k_tex_vt = 0x00006000, k_tex_slots = 0x00040000;

class VariantPackageTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_load_1560, k_free_1560, k_file_ctor, k_file_dtor, k_reset, k_tex_ctor, k_tex_fill, k_alloc_array,
              k_free_array});
        table(k_view_vt, k_view_slots);
        table(k_tex_vt, k_tex_slots);
        on(k_alloc_array, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // Slot +32 answers the file's size, which the load must pass on to the array allocation.
        on(k_view_slots + 32, [](GuestContext*) { return 0x1234u; });
        // Slot +24 is the poll: non-zero means still reading. With pending_ at 3 it answers 3, 2,
        // 1 and then 0, so a load that waits properly calls it four times.
        on(k_view_slots + 24, [this](GuestContext*) { return pending_ > 0 ? (u32)pending_-- : 0u; });
        // One signed halfword per variant, added to 2225 to give the file number: variant 0 gives
        // 2225 + 5 = 2230 and variant 1 gives 2225 - 3 = 2222. Reading them as unsigned would
        // break variant 1.
        const s16 offsets[] = {5, -3, 0, 1, 2, 3, 4};
        for (u32 i = 0; i < 7; ++i) st<s16>(ctx(), 0x003E8980 + 2 * i, offsets[i]);
    }
    // The 0xCD fill before the constructor makes each word it clears, and each word it leaves
    // alone, visible afterwards.
    u32 package() {
        u32 p = mem(52);
        memset(g_ram + p, 0xCD, 52);
        run(ctx(), func_0022AE60, p);
        return p;
    }
    int pending_ = 0;
};

// The low halfword of the id picks an index from the id table, and that index picks an offset to
// add to the base. Id 6 has index 1, so the entry is 0x00900000 + 0x2A0; 0x10003 finds the same
// entry as 3.
TEST_F(VariantPackageTest, BothLookUpsFindAnEntryByItsLowHalfword) {
    u32 p = package();
    const u32 ids[] = {3, 6}, offsets[] = {0x100, 0x2A0};
    mw_test::variant_package(ctx(), p, mem(16), 0x00900000, ids, offsets, 2);
    struct Case {
        u32 id, entry;
    } cases[] = {{3, 0x00900100}, {0x10003, 0x00900100}, {6, 0x009002A0}, {9, 0}};
    for (const Case& c : cases) {
        // Index 7 is not below the count of 2, so both look-ups must answer 0 and not read past
        // the offset table.
        st<u16>(ctx(), 0x004A91B0 + 2 * 9, 7);  // id 9 names index 7 of a two-entry package
        EXPECT_EQ(run(ctx(), func_0022AC70, p, c.id), c.entry) << c.id;
        EXPECT_EQ(run(ctx(), func_0022ACB0, p, c.id), c.entry) << c.id;
    }
}

TEST_F(VariantPackageTest, ConstructorClearsTheViewAndKeepsTheFileWords) {
    u32 p = package();
    EXPECT_EQ(calls_to(k_file_ctor)[0].a[0], p + 8);
    EXPECT_EQ(ld<u32>(ctx(), p + 24), k_view_vt);
    for (u32 off : {28u, 32u, 36u, 40u, 44u, 48u}) EXPECT_EQ(ld<u32>(ctx(), p + off), 0u) << off;
    EXPECT_EQ(ld<u32>(ctx(), p), 0xCDCDCDCDu);
    EXPECT_EQ(ld<u32>(ctx(), p + 4), 0xCDCDCDCDu);
}

// Follows one load in order: the variant halfword picks the file, the file is opened, its size is
// allocated, the data is read into that buffer, and the poll repeats until it answers 0.
TEST_F(VariantPackageTest, LoadReadsTheSelectedVariantFileWhole) {
    struct Case {
        u16 variant;
        u32 file;
    } cases[] = {{0, 2230}, {1, 2222}, {6, 2229}};
    for (const Case& c : cases) {
        g_calls.clear();
        pending_ = 3;
        st<u16>(ctx(), 0x005000E4, c.variant);
        u32 p = package();
        EXPECT_EQ(run(ctx(), func_0022ACF0, p), 1u);
        EXPECT_EQ(calls_to(k_load_1560)[0].a[0], p);
        auto open = calls_to(k_view_slots + 12);
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].a[0], p + 8);
        EXPECT_EQ(open[0].a[1], c.file) << c.variant;
        EXPECT_EQ(calls_to(k_alloc_array)[0].a[0], 0x1234u);
        u32 buffer = ld<u32>(ctx(), p + 44);
        auto read = calls_to(k_view_slots + 20);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].a[1], buffer);
        EXPECT_EQ(read[0].a[2], 0u);
        EXPECT_EQ(read[0].a[3], 0u);
        EXPECT_EQ(calls_to(k_view_slots + 24).size(), 4u);  // three times pending, then done
        EXPECT_EQ(calls_to(k_view_slots + 28).size(), 1u);
    }
    // A variant past the seven: nothing is opened, the load answers 0.
    g_calls.clear();
    // Valid variants are 0 to 6. With 7 the load has to give up before opening, and the buffer
    // word stays 0.
    st<u16>(ctx(), 0x005000E4, 7);
    u32 p = package();
    EXPECT_EQ(run(ctx(), func_0022ACF0, p), 0u);
    EXPECT_TRUE(calls_to(k_view_slots + 12).empty());
    EXPECT_EQ(ld<u32>(ctx(), p + 44), 0u);
}

// The object is freed for flag 1 but not for 0x8000 or 0x10000, which fits a test of the low
// halfword as a signed number above zero: 0x8000 is negative there and 0x10000 is 0. The contents
// are released whatever the flag.
TEST_F(VariantPackageTest, DestructorEmptiesAndFreesByTheFlag) {
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0, false}, {0x8000, false}, {0x10000, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 p = package();
        st<u32>(ctx(), p + 44, 0x00910000);
        // Wipes the table word, so finding k_view_vt there later proves that the destructor put it
        // back.
        st<u32>(ctx(), p + 24, 0);
        EXPECT_EQ(run(ctx(), func_0022ADD0, p, c.flags), p);
        EXPECT_EQ(calls_to(k_free_1560)[0].a[0], p);
        EXPECT_EQ(calls_to(k_free_array)[0].a[0], 0x00910000u);
        EXPECT_EQ(ld<u32>(ctx(), p + 44), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 24), k_view_vt);
        EXPECT_EQ(calls_to(k_reset)[0].a[0], p + 8);
        EXPECT_EQ(calls_to(k_file_dtor)[0].a[0], p + 8);
        // The embedded file object gets flag 0 in each case; the caller's flag applies to the
        // whole package.
        EXPECT_EQ(calls_to(k_file_dtor)[0].a[1], 0u);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u) << c.flags;
    }
    g_calls.clear();
    // A null package answers 0 and reaches no callee, even with the freeing flag set.
    EXPECT_EQ(run(ctx(), func_0022ADD0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(VariantPackageTest, TextureOfIdThreeIsMadeAndReleased) {
    u32 p = package();
    const u32 ids[] = {3}, offsets[] = {0x80};
    mw_test::variant_package(ctx(), p, mem(16), 0x00900000, ids, offsets, 1);
    // Puts the fake table at texture +60, without which the release could not make its delete call
    // through slot +8.
    on(k_tex_ctor, [](GuestContext* c) {
        st<u32>(c, arg<0>(c) + 60, k_tex_vt);
        return arg<0>(c);
    });
    run(ctx(), func_0022ABE0, p, 0x00123400u);
    u32 tex = ld<u32>(ctx(), p + 48);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 64u);
    auto fill = calls_to(k_tex_fill);
    ASSERT_EQ(fill.size(), 1u);
    // The entry's address, 0x00900000 + 0x80, is passed twice, as the second and the fourth
    // argument.
    const u32 want[] = {tex, 0x00900080, 0x00123400, 0x00900080, 0};
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(fill[0].a[i], want[i]) << i;

    run(ctx(), func_0022ABA0, p);
    auto del = calls_to(k_tex_slots + 8);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del[0].a[0], tex);
    // Flag 1 asks the texture's destructor to free the object too; the word at +48 is then
    // cleared, so a second release finds nothing to delete.
    EXPECT_EQ(del[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), p + 48), 0u);
    g_calls.clear();
    run(ctx(), func_0022ABA0, p);  // no texture: only the word is cleared
    EXPECT_TRUE(calls_to(k_tex_slots + 8).empty());
}

}  // namespace
}  // namespace fe_test
