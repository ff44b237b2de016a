// The sprite owner: construction, set-up with and without a layout, the records and their
// visibility block, the rebuild and relayout from a layout table, and the release.
#include <cmath>

#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
// Tests the owner of an array of sprite records, from constructor to release, with allocation,
// array construction and the virtual calls faked and recorded. Set-up stores the frame, cell and
// layout tables, makes the records and a visibility block of matching count, and applies the
// layout entries to the records by index. A layout ends at an entry whose frame is -1, so its
// length decides whether a rebuild keeps the records or makes new ones. The flags word tells which
// tables the owner must free. Tests share one owner address, and use() brings it back to a freshly
// constructed state.
GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);
GUEST_DECLARE_EU(func_0030F8B0);
GUEST_DECLARE_EU(func_0030EC50);
GUEST_DECLARE_EU(func_0030F4A0);
GUEST_DECLARE_EU(func_0030FB30);
GUEST_DECLARE_EU(func_0030FBE0);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_construct = 0x00102580, k_delete = 0x001022C0, k_free_array = 0x00100430, k_free = 0x001004B0,
              k_layout_base = 0x0016DE70, k_b0 = 0x0014E900, k_b1 = 0x0014E930, k_b2 = 0x0014E8D0, k_b3 = 0x0014E8A0;
constexpr u32 k_owner = 0x00C00000, k_frames = 0x00C10000, k_cells = 0x00C20000, k_layout = 0x00C30000,
              k_layout2 = 0x00C31000;

class SpriteOwnerTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        use(0);
    }
    // Constructs the owner again over marker words, so a test can call this midway to drop the
    // tables and records of an earlier set-up.
    void use(int release) {
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_construct, k_delete, k_free_array, k_free, k_layout_base, k_b0, k_b1, k_b2, k_b3});
        install(release, fakes);
        // The construction: the header, and records with the fake tables.
        actions[k_construct] = [](GuestContext* c) {
            // Takes the block, constructor, destructor, element size and count. The 16-byte header
            // holds size, count and destructor, and the elements begin after it.
            u32 block = arg<0>(c), size = arg<3>(c), count = arg<4>(c);
            st<u32>(c, block, size);
            st<u32>(c, block + 4, count);
            st<u32>(c, block + 8, arg<2>(c));
            for (u32 i = 0; i < count; ++i) {
                u32 r = block + 16 + size * i;
                st<u32>(c, r + 8, k_record_table);
                // The record's base lies inside the record at 284 and has its own table at 16, so
                // calls made through the base are recorded too.
                st<u32>(c, r + 12, r + 284);
                st<u32>(c, r + 284 + 16, k_root_table);
                st<u32>(c, r + 192, 0x00C40000 + 32 * i);
            }
            // The pointer handed back is past the header, and that is what the owner keeps as its
            // records. Deleting the array is later checked against this same pointer.
            set_reg(c, V0, block + 16);
        };
        for (u32 i = 0; i < 160; i += 4) st<u32>(ctx(), k_owner + i, 0xCDCDCDCD);
        call(ctx(), func_0030FEE0, 0u, k_owner);
        // The constructor has just stored the real class table; the fake one replaces it so that
        // the owner's virtual calls are recorded.
        st<u32>(ctx(), k_owner, k_owner_table);
        // Frame 0 is 64 wide and 32 high. Frames are 64 bytes apart, so frame 1 would have its
        // size at k_frames + 64 + 52.
        st<u16>(ctx(), k_frames + 52, 64);
        st<u16>(ctx(), k_frames + 54, 32);
        calls.clear();
    }
    void entry(u32 table, u32 i, s32 frame, s32 dx, s32 dy, u8 mirror, u8 blend, u8 hide) {
        u32 e = table + 16 * i;
        st<s32>(ctx(), e, frame);
        st<s32>(ctx(), e + 4, dx);
        st<s32>(ctx(), e + 8, dy);
        st<u8>(ctx(), e + 12, mirror);
        st<u8>(ctx(), e + 13, blend);
        st<u8>(ctx(), e + 14, hide);
    }
    void end(u32 table, u32 i) { st<s32>(ctx(), table + 16 * i, -1); }
    // A count of -1 asks for the length to be counted from the layout, while 0 or more is taken as
    // given. The float ends up in the owner's slot 124.
    void setup(u32 cells, u32 layout, s32 count, f32 f = 2.0f) {
        calls.clear();
        set_reg(ctx(), A0, k_owner);
        set_reg(ctx(), A1, k_frames);
        set_reg(ctx(), A2, cells);
        set_reg(ctx(), A3, layout);
        set_reg(ctx(), T0, (u32)count);
        ctx()->fpr[12] = f;
        func_0030FCB0(ctx(), 0);
    }
    u32 rec(u32 i) { return SpriteOwner::records.get(ctx(), k_owner) + 320 * i; }
    // Picks out the calls whose first argument is the given object, in the order they were made,
    // so that one record's calls can be checked apart from the others'.
    std::vector<Call> on(u32 what, u32 object) {
        std::vector<Call> out;
        for (const Call& c : of(what)) {
            if (c.a[0] == object) out.push_back(c);
        }
        return out;
    }
};

TEST_F(SpriteOwnerTest, Constructor) {
    EXPECT_EQ(ld<u32>(ctx(), k_owner + 100), 0x004C8B20u);
    for (u32 at : {4u, 8u, 12u, 16u, 24u, 28u, 32u, 36u, 76u, 80u, 84u, 88u, 128u, 136u, 140u, 144u, 148u})
        EXPECT_EQ(ld<u32>(ctx(), k_owner + at), 0u) << at;
    EXPECT_EQ(ld<u8>(ctx(), k_owner + 40), 0u);
    // These words still hold the marker: the constructor does not set them, so nothing may rely on
    // them before set-up.
    for (u32 at : {20u, 124u, 132u, 152u, 156u}) EXPECT_EQ(ld<u32>(ctx(), k_owner + at), 0xCDCDCDCDu) << at;
    set_reg(ctx(), A0, k_owner);
    // The fixture has put its fake table over word 0, so the constructor runs once more to show
    // the class table it stores itself.
    func_0030FEE0(ctx(), 0);
    EXPECT_EQ(ld<u32>(ctx(), k_owner), 0x004DDB20u);
}

// The Japanese constructor stores the base tables at their Japanese addresses and ends at the
// owner's own class table, which has no Japanese address.
TEST_F(SpriteOwnerTest, TheJapaneseConstructorStopsAtTheOwnersClassTable) {
    install(1, table_fakes());
    // The death happens in a child process, so the half-built owner does not reach this process's
    // memory.
    EXPECT_DEATH(call(ctx(), func_0030FEE0, 0u, k_owner),
                 testing_support::unknown_japanese_datum("the sprite owner's class table", 0x004DDB20));
}

TEST_F(SpriteOwnerTest, SetUpWithoutRecordsOrLayout) {
    // A counted layout of no entries: the tables stored, nothing else.
    end(k_layout, 0);
    setup(k_cells, k_layout, -1);
    EXPECT_EQ(order(), (std::vector<u32>{k_layout_base}));
    EXPECT_EQ(SpriteOwner::frames.get(ctx(), k_owner), k_frames);
    EXPECT_EQ(SpriteOwner::cells.get(ctx(), k_owner), k_cells);
    EXPECT_EQ(SpriteOwner::layout.get(ctx(), k_owner), k_layout);
    EXPECT_EQ(SpriteOwner::records.get(ctx(), k_owner), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_owner + 124), 0xCDCDCDCDu);

    // Count 0 given: an empty array and block, the three slots and the opacity.
    setup(0, 0, 0);
    // An explicit count of 0 differs from an empty layout counted with -1: here the array and the
    // visibility block exist with no elements, whereas above the records stayed null.
    EXPECT_NE(SpriteOwner::records.get(ctx(), k_owner), 0u);
    u32 vis = SpriteOwner::visibility.get(ctx(), k_owner);
    ASSERT_NE(vis, 0u);
    EXPECT_EQ(ld<s32>(ctx(), vis + 8), 0);
    EXPECT_EQ(SpriteOwner::opacity.get(ctx(), k_owner), 1.0f);
    auto f124 = of(k_owner_fn + 124);
    ASSERT_EQ(f124.size(), 1u);
    EXPECT_EQ(f124[0].f[0], 2.0f);
    EXPECT_EQ(of(k_owner_fn + 116).size(), 1u);
    EXPECT_EQ(of(k_owner_fn + 120).size(), 1u);

    // No layout: frame 0 on every record, and the group hidden. (The Japanese set-up, which gives
    // each record its rectangle as well, calls functions with no Japanese address here.)
    for (int release : {0}) {
        use(release);
        setup(0, 0, 3);
        ASSERT_NE(SpriteOwner::records.get(ctx(), k_owner), 0u);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(SpriteRecord::frame.get(ctx(), rec(i)), k_frames);
        // One call with index -1 covers the whole group, instead of one call per record.
        auto hide = of(k_owner_fn + 168);
        ASSERT_EQ(hide.size(), 1u);
        EXPECT_EQ(hide[0].a[1], 1u);
        EXPECT_EQ(hide[0].a[2], 0xFFFFFFFFu);
        EXPECT_EQ(of(k_record_fn + 20).size(), 3u);
        EXPECT_EQ(of(k_record_fn + 64).size(), release ? 3u : 0u);
        if (release) { EXPECT_EQ(ld_f(ctx(), 0x00C40000 + 32 * 2 + 16), 63.5f); }
        EXPECT_TRUE(of(k_record_fn + 184).empty());  // no rebuild
    }
}

TEST_F(SpriteOwnerTest, RecordCreationAndFailures) {
    call(ctx(), func_0030F8B0, 0u, k_owner, 4u);
    EXPECT_EQ(SpriteOwner::count.get(ctx(), k_owner), 4);
    auto built = of(k_construct).at(0);
    // This is the record constructor that sprite_record_build_test.cpp runs directly; here only
    // its address is passed on.
    EXPECT_EQ(built.a[1], 0x0030FAA0u);
    EXPECT_EQ(built.a[2], 0x0030F200u);
    EXPECT_EQ(built.a[3], 320u);
    // Four records of 320 bytes and the 16-byte header make 1296 bytes.
    EXPECT_EQ(of(0x00100530).at(0).a[0], 4u * 320 + 16);
    u32 vis = SpriteOwner::visibility.get(ctx(), k_owner);
    // The visibility block has a byte at 0, a pointer to one flag byte per record at 4 and the
    // count at 8. The four flags are read below as a single word.
    u32 bytes = ld<u32>(ctx(), vis + 4);
    EXPECT_EQ(ld<u8>(ctx(), vis), 0u);
    EXPECT_EQ(ld<s32>(ctx(), vis + 8), 4);
    EXPECT_EQ(ld<u32>(ctx(), bytes), 0u);

    // No block for the records: none built or prepared; no block for the flags: none kept.
    fail_bytes = 3 * 320 + 16;
    calls.clear();
    call(ctx(), func_0030F8B0, 0u, k_owner, 3u);
    EXPECT_EQ(SpriteOwner::records.get(ctx(), k_owner), 0u);
    // The count is stored even though the array could not be allocated, so it is the records
    // pointer, not the count, that tells whether there are records.
    EXPECT_EQ(SpriteOwner::count.get(ctx(), k_owner), 3);
    EXPECT_TRUE(of(k_construct).empty());
    EXPECT_TRUE(of(k_record_fn + 20).empty());
    // Twelve bytes is the size of the visibility block itself. The two records need 656 bytes, so
    // their allocation still succeeds.
    fail_bytes = 12;
    call(ctx(), func_0030F8B0, 0u, k_owner, 2u);
    EXPECT_EQ(SpriteOwner::visibility.get(ctx(), k_owner), 0u);
}

TEST_F(SpriteOwnerTest, RebuildAppliesEveryEntry) {
    // Cells: 0 the whole picture (width 0), 1 width -5, 2 width 1.
    st<s32>(ctx(), k_cells + 20, 0);
    st<s32>(ctx(), k_cells + 24, 10);
    st<s32>(ctx(), k_cells + 28 + 20, -5);
    st<s32>(ctx(), k_cells + 28 + 24, 0);
    st<s32>(ctx(), k_cells + 56 + 20, 1);
    st<s32>(ctx(), k_cells + 56 + 24, 1);
    // The arguments after the frame are the x and y offsets, then the mirror, blend and hide
    // bytes. With cells present the frame number picks a 28-byte cell of the one picture.
    entry(k_layout, 0, 0, 3, -4, 0x07, 0, 1);
    entry(k_layout, 1, 1, 0, 0, 0x01, 1, 0);
    entry(k_layout, 2, 2, 0, 0, 0x02, 2, 2);
    entry(k_layout, 3, 0, 0, 0, 0x00, 3, 0);
    entry(k_layout, 4, 0, 0, 0, 0x00, 4, 0);
    entry(k_layout, 5, 0, 0, 0, 0x00, 255, 0);
    end(k_layout, 6);
    // These are set before set-up because the rebuild passes them on to each new record; the
    // checks below expect 11 from slot 52 and 13 from slot 60.
    SpriteOwner::x.set(ctx(), k_owner, 11.0f);
    SpriteOwner::y.set(ctx(), k_owner, 12.0f);
    SpriteOwner::depth.set(ctx(), k_owner, 13.0f);
    setup(k_cells, k_layout, -1);
    ASSERT_EQ(SpriteOwner::count.get(ctx(), k_owner), 6);
    // A width or height of 0 or less falls back to the picture's own size, each on its own: cell 0
    // gives 64 x 10, cell 1 gives 64 x 32, and cell 2 stays 1 x 1.
    const f32 widths[] = {64.0f, 64.0f, 1.0f};
    const f32 heights[] = {10.0f, 32.0f, 1.0f};
    f32 z = 0.0f;
    for (u32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        u32 r = rec(i);
        if (i < 3) {
            EXPECT_EQ(on(k_record_fn + 64, r).at(0).f[0], widths[i]);
            EXPECT_EQ(on(k_record_fn + 68, r).at(0).f[0], heights[i]);
        }
        EXPECT_EQ(on(k_record_fn + 184, r).at(0).f[1], 1.0f);
        EXPECT_EQ(on(k_record_fn + 52, r).at(0).f[0], 11.0f);
        EXPECT_EQ(on(k_record_fn + 60, r).at(0).f[0], 13.0f);
        // Only the two low bits of the mirror byte are passed on: 0x07 arrives as 3.
        EXPECT_EQ(on(k_record_fn + 212, r).at(0).a[1], (u32)(ld<u8>(ctx(), k_layout + 16 * i + 12) & 3));
        f32 got = on(k_record_fn + 132, r).at(0).f[0];
        EXPECT_EQ(got, -z);
        // The first offset is -0.0, which compares equal to 0.0, so the sign bit is checked as
        // well.
        EXPECT_EQ(std::signbit(got), true);
        // The step is added up rather than multiplied by the index, so that rounding matches the
        // tested code exactly.
        z = z + 0.01f;
        EXPECT_EQ(on(k_record_fn + 84, r).at(0).f[0], 1.0f);
        EXPECT_EQ(on(k_record_fn + 36, r).size(), 1u);
    }
    EXPECT_EQ(on(k_record_fn + 124, rec(0)).at(0).f[0], 3.0f);
    EXPECT_EQ(on(k_record_fn + 128, rec(0)).at(0).f[0], -4.0f);
    // Blending by the entry's byte: 4 and 255 call nothing.
    EXPECT_EQ(of(k_b0).at(0).a[0], rec(0));
    EXPECT_EQ(of(k_b1).at(0).a[0], rec(1));
    EXPECT_EQ(of(k_b2).at(0).a[0], rec(2));
    EXPECT_EQ(of(k_b3).at(0).a[0], rec(3));
    EXPECT_EQ(of(k_b0).size() + of(k_b1).size() + of(k_b2).size() + of(k_b3).size(), 4u);
    // The hide byte: only 1 hides.
    std::vector<u32> hides;
    for (const Call& c : of(k_owner_fn + 168)) hides.push_back(c.a[1]);
    // Slot 168 is called for every entry, with 0 for those that do not hide; a hide byte of 2
    // counts as 0.
    EXPECT_EQ(hides, (std::vector<u32>{1, 0, 0, 0, 0, 0}));

    // Same length: the same records; another length: made anew with a new block.
    u32 array = SpriteOwner::records.get(ctx(), k_owner), vis = SpriteOwner::visibility.get(ctx(), k_owner);
    // Bit 2 marks the layout as owned. The rebuild frees the old layout and clears the bit,
    // turning 7 into 3, because the new table still belongs to the caller.
    SpriteOwner::flags.set(ctx(), k_owner, 7);
    for (u32 i = 0; i < 6; ++i) entry(k_layout2, i, 0, 0, 0, 0, 0, 0);
    end(k_layout2, 6);
    calls.clear();
    call(ctx(), func_0030EC50, 0u, k_owner, k_layout2);
    EXPECT_EQ(SpriteOwner::records.get(ctx(), k_owner), array);
    EXPECT_TRUE(of(k_delete).empty());
    EXPECT_EQ(of(k_free_array).at(0).a[0], k_layout);  // the owned table it replaces
    EXPECT_EQ(SpriteOwner::flags.get(ctx(), k_owner), 3u);
    EXPECT_EQ(SpriteOwner::layout.get(ctx(), k_owner), k_layout2);
    // Ending the same table after two entries changes the length from 6 to 2, which forces new
    // records.
    end(k_layout2, 2);
    calls.clear();
    call(ctx(), func_0030EC50, 0u, k_owner, k_layout2);
    EXPECT_EQ(of(k_delete).at(0).a[0], array);
    EXPECT_EQ(of(k_delete).at(0).a[1], 0x0030F200u);
    EXPECT_EQ(of(k_free).at(0).a[0], vis);
    EXPECT_EQ(SpriteOwner::count.get(ctx(), k_owner), 2);
    EXPECT_NE(SpriteOwner::records.get(ctx(), k_owner), array);
    EXPECT_EQ(of(k_record_fn + 36).size(), 2u);
}

// A set-up given -1 for its layout keeps no table: the rebuild applies no entries.
TEST_F(SpriteOwnerTest, SetUpWithTheNoTableLayout) {
    setup(0, 0xFFFFFFFF, 2);
    EXPECT_EQ(SpriteOwner::layout.get(ctx(), k_owner), 0u);
    EXPECT_EQ(SpriteOwner::count.get(ctx(), k_owner), 2);
    EXPECT_TRUE(of(k_record_fn + 184).empty());
    // No group hide either, unlike a null layout, which hides the group with one call.
    EXPECT_TRUE(of(k_owner_fn + 168).empty());
}

TEST_F(SpriteOwnerTest, RelayoutPlaceAndRelease) {
    entry(k_layout, 0, 0, 0, 0, 0, 0, 0);
    entry(k_layout, 1, 0, 0, 0, 0, 0, 0);
    end(k_layout, 2);
    setup(0, k_layout, -1);
    SpriteOwner::x.set(ctx(), k_owner, 5.0f);
    SpriteOwner::y.set(ctx(), k_owner, 6.0f);
    calls.clear();
    call(ctx(), func_0030FB30, 0u, k_owner);
    // The owner's slot 144 comes first, then x and y for each record in turn, then slot 180. So
    // calls[3] is the second record's x and calls[4] its y.
    std::vector<u32> want{k_owner_fn + 144, k_record_fn + 52, k_record_fn + 56, k_record_fn + 52, k_record_fn + 56,
                          k_owner_fn + 180};
    EXPECT_EQ(order(), want);
    EXPECT_EQ(calls[3].a[0], rec(1));
    EXPECT_EQ(calls[4].f[0], 6.0f);

    // Relayout: the frame of each entry of the new table, no other property.
    st<u16>(ctx(), k_frames + 64 + 52, 10);
    st<u16>(ctx(), k_frames + 64 + 54, 10);
    entry(k_layout2, 0, 1, 0, 0, 0, 0, 0);
    entry(k_layout2, 1, 0, 0, 0, 0, 0, 0);
    calls.clear();
    call(ctx(), func_0030F4A0, 0u, k_owner, k_layout2);
    // The frame pointers are written straight into the records, without a virtual call. With no
    // cells set, frame number 1 means the second frame, at k_frames + 64.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(SpriteRecord::frame.get(ctx(), rec(0)), k_frames + 64);
    EXPECT_EQ(SpriteRecord::frame.get(ctx(), rec(1)), k_frames);
    EXPECT_EQ(SpriteOwner::layout.get(ctx(), k_owner), k_layout2);

    // Release: owned tables freed by their bits; bits 0 and 1 stay, bit 2 goes.
    u32 array = SpriteOwner::records.get(ctx(), k_owner), vis = SpriteOwner::visibility.get(ctx(), k_owner);
    // Cells are set only now, since the relayout above had to work on whole frames; the release
    // then has a cell table to free.
    SpriteOwner::cells.set(ctx(), k_owner, k_cells);
    SpriteOwner::flags.set(ctx(), k_owner, 0xF);
    calls.clear();
    call(ctx(), func_0030FBE0, 0u, k_owner);
    EXPECT_EQ(order(), (std::vector<u32>{k_delete, k_free_array, k_free_array, k_delete, k_free_array, k_free}));
    EXPECT_EQ(calls[0].a[0], k_frames);
    EXPECT_EQ(calls[0].a[1], 0x0014F8D0u);
    EXPECT_EQ(calls[1].a[0], k_cells);
    EXPECT_EQ(calls[2].a[0], k_layout2);
    EXPECT_EQ(calls[3].a[0], array);
    EXPECT_EQ(calls[5].a[0], vis);
    // 0xF without bit 2 is 0xB.
    EXPECT_EQ(SpriteOwner::flags.get(ctx(), k_owner), 0xBu);
    for (u32 at : {132u, 136u, 140u, 144u, 152u}) EXPECT_EQ(ld<u32>(ctx(), k_owner + at), 0u) << at;
}

}  // namespace
}  // namespace sctest
