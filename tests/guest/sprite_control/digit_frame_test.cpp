// The digit display and the mirrored panel over an owner's records, and the sprite frame sets
// filled from a resource package.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);
GUEST_DECLARE_EU(func_0030E420);
GUEST_DECLARE_EU(func_00310300);
GUEST_DECLARE_EU(func_003102C0);
GUEST_DECLARE_EU(func_0030FF60);
GUEST_DECLARE_EU(func_00310210);
}  // namespace guest

namespace sctest {
namespace {

// Each k_ area starts far enough from the next that the indexed writes below cannot overlap: eight
// records of 320 bytes, for example, end 0xA00 past k_records.
constexpr u32 k_owner = 0x00C00000, k_records = 0x00C10000, k_uv = 0x00C20000, k_frames = 0x00C30000,
              k_layout = 0x00C50000;
constexpr u32 k_construct = 0x00102580, k_delete = 0x001022C0, k_from_tim2 = 0x0014F2D0, k_attach = 0x001569F0,
              k_reset = 0x00156AD0, k_file_dtor = 0x001575C0, k_file_ctor = 0x00157630;

// Builds one owner with eight records of 320 bytes, a 32-byte uv block for each record and one
// frame array in 64-byte entries. The tests run a guest function on it, then read the result from
// the records' frame pointers and from the logged calls to the faked table slots.
class DigitFrameTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_construct, k_delete, k_from_tim2, k_attach, k_reset, k_file_dtor, k_file_ctor});
        install(0, fakes);
        SpriteOwner::vtable.set(ctx(), k_owner, k_owner_table);
        SpriteOwner::frames.set(ctx(), k_owner, k_frames);
        SpriteOwner::cells.set(ctx(), k_owner, 0);
        SpriteOwner::layout.set(ctx(), k_owner, k_layout);
        SpriteOwner::records.set(ctx(), k_owner, k_records);
        for (u32 i = 0; i < 8; ++i) {
            SpriteRecord::vtable.set(ctx(), k_records + 320 * i, k_record_table);
            SpriteRecord::uv.set(ctx(), k_records + 320 * i, k_uv + 32 * i);
            st<s32>(ctx(), k_layout + 16 * i, 20);  // every digit record's 0 is frame 20
            SpriteRecord::frame.set(ctx(), k_records + 320 * i, 0);
        }
    }
    // The digit each record shows (-1: no frame set), and the hide calls made.
    s32 digit(u32 i) {
        // The record holds a frame address, so the digit comes from undoing the arithmetic:
        // k_frames + 64 * 27 is frame 27, and less the layout's 20 that is digit 7.
        u32 f = SpriteRecord::frame.get(ctx(), k_records + 320 * i);
        return f == 0 ? -1 : (s32)((f - k_frames) / 64) - 20;
    }
    std::vector<std::pair<u32, u32>> hides() {
        std::vector<std::pair<u32, u32>> out;
        // The third argument is the index and the second the flag; they are swapped here so that a
        // row reads (index, flag). Flag 0 goes with a slot that shows a digit, 1 with an unused
        // one.
        for (const Call& c : of(k_owner_fn + 168)) out.push_back({c.a[2], c.a[1]});
        return out;
    }
};

TEST_F(DigitFrameTest, DigitDisplay) {
    struct Row {
        s32 first, slots, value;
        u32 shown;
        std::vector<s32> digits;                    // records first onward
        std::vector<std::pair<u32, u32>> hides;    // (index, flag) in order
    };
    // Digits go in lowest first, so 120 fills the records with 0, 2, 1. The result is the number
    // of digits shown: 1234 in two slots keeps 4 and 3 and returns 2, and value 0 still takes one
    // digit. With no slots nothing is touched and the result is 0.
    const Row rows[] = {
        {0, 2, 0, 1, {0, -1}, {{0, 0}, {1, 1}}},
        {1, 3, 7, 1, {7, -1, -1}, {{1, 0}, {2, 1}, {3, 1}}},
        {0, 3, 120, 3, {0, 2, 1}, {{0, 0}, {1, 0}, {2, 0}}},
        {0, 2, 1234, 2, {4, 3}, {{0, 0}, {1, 0}}},
        {0, 0, 5, 0, {-1}, {}},
        {0, 2, -37, 1, {0, -1}, {{0, 0}, {1, 1}}},  // a negative value shows as 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // Frames left by the row before would read as digits, so they are cleared first; an unused
        // slot must then still read -1.
        for (u32 i = 0; i < 8; ++i) SpriteRecord::frame.set(ctx(), k_records + 320 * i, 0);
        calls.clear();
        EXPECT_EQ(call(ctx(), func_0030E580, 0u, k_owner, (u32)row.first, (u32)row.slots, (u32)row.value), row.shown);
        for (size_t k = 0; k < row.digits.size(); ++k) EXPECT_EQ(digit(row.first + k), row.digits[k]) << k;
        EXPECT_EQ(hides(), row.hides);
        EXPECT_TRUE(of(k_record_fn + 64).empty());  // no resize
    }
}

TEST_F(DigitFrameTest, MirroredPanel) {
    // Table slots 100 and 104 answer the piece's two sizes. They come back below as the x and y
    // offsets, -30 and -20, and differ so that a mix-up of the axes shows.
    float_answers[k_record_fn + 100] = 30.0f;
    float_answers[k_record_fn + 104] = 20.0f;
    for (u32 mirror : {0u, 1u}) {
        calls.clear();
        call(ctx(), func_0030E420, 0u, k_owner, 2u, 5u, mirror);
        std::vector<u32> bits;
        for (const Call& c : of(k_record_fn + 212)) bits.push_back(c.a[1]);
        // Mirroring swaps the pieces in pairs by flipping the lowest bit: 0, 1, 2, 3 becomes 1, 0,
        // 3, 2.
        EXPECT_EQ(bits, mirror ? (std::vector<u32>{1, 0, 3, 2}) : (std::vector<u32>{0, 1, 2, 3}));
        auto dx = of(k_record_fn + 124), dy = of(k_record_fn + 128);
        // The four pieces meet at the origin, two to the left and two above. The offsets are the
        // same for both mirror values; only the bits passed to slot 212 change.
        const f32 want_x[] = {-30, 0, -30, 0}, want_y[] = {-20, -20, 0, 0};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(dx[i].a[0], k_records + 320 * (2 + i));
            EXPECT_EQ(dx[i].f[0], want_x[i]);
            EXPECT_EQ(dy[i].f[0], want_y[i]);
            // All four records, 2 to 5, point at the same frame 5, so the panel is one picture
            // used four times.
            EXPECT_EQ(SpriteRecord::frame.get(ctx(), k_records + 320 * (2 + i)), k_frames + 64 * 5);
        }
        EXPECT_EQ(of(k_record_fn + 64).size(), 4u);
        // The first size is asked for twice, not once per piece, while the resize runs for each of
        // the four.
        EXPECT_EQ(of(k_record_fn + 100).size(), 2u);
    }
}

TEST_F(DigitFrameTest, FrameSetsFromAPackage) {
    constexpr u32 k_set = 0x00C60000, k_pkg = 0x00C61000, k_offsets = 0x00C62000, k_types = 0x00C63000,
                  k_base = 0x00C70000;
    // The fake returns the address 16 bytes into the block, where the array's elements start. The
    // set stores this result, so without it the pointer checks below would fail.
    actions[k_construct] = [](GuestContext* c) { set_reg(c, V0, arg<0>(c) + 16); };
    ResourcePackage::offsets.set(ctx(), k_pkg, k_offsets);
    ResourcePackage::base.set(ctx(), k_pkg, k_base);
    ResourcePackage::types.set(ctx(), k_pkg, k_types);
    ResourcePackage::count.set(ctx(), k_pkg, 3);
    // Entry k lies at k_base + 0x100 * (k + 1), so the address given to k_from_tim2 tells which
    // package entry was picked.
    for (u32 k = 0; k < 3; ++k) st<u32>(ctx(), k_offsets + 4 * k, 0x100 * (k + 1));
    struct Row {
        std::vector<u16> types;
        u32 mode;
        std::vector<u32> entries;
    };
    // Mode 0 takes the entries of type 1 alone, so types 1, 2, 1 give entries 0 and 2. Mode 1
    // takes type 2 as well and gives all three. The last row has no type 1, so mode 0 finds
    // nothing.
    const Row rows[] = {{{1, 2, 1}, 0, {0, 2}}, {{1, 2, 1}, 1, {0, 1, 2}}, {{3, 2, 0}, 0, {}}};
    for (const Row& row : rows) {
        for (u32 k = 0; k < 3; ++k) st<u16>(ctx(), k_types + 2 * k, row.types[k]);
        // A marker in the pointer field shows whether it was written. An empty result sets the
        // count at +4 to 0 but leaves the pointer as it was and makes no call at all.
        st<u32>(ctx(), k_set, 0xAAAA0000);
        // Rewinding the heap gives each row the same block address, which the pointer checks rely
        // on.
        next_block = k_heap;
        calls.clear();
        call(ctx(), func_0030FF60, 0u, k_set, k_pkg, 0x55u, row.mode);
        EXPECT_EQ(ld<s32>(ctx(), k_set + 4), (s32)row.entries.size());
        if (row.entries.empty()) {
            EXPECT_EQ(ld<u32>(ctx(), k_set), 0xAAAA0000u);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // 64 bytes for each frame plus the 16 in front of the array: two entries ask for 144
        // bytes, three for 208.
        EXPECT_EQ(of(0x00100530).at(0).a[0], row.entries.size() * 64 + 16);
        auto built = of(k_construct).at(0);
        EXPECT_EQ(built.a[1], 0x0014F940u);
        EXPECT_EQ(built.a[2], 0x0014F8D0u);
        EXPECT_EQ(ld<u32>(ctx(), k_set), k_heap + 16);
        auto made = of(k_from_tim2);
        ASSERT_EQ(made.size(), row.entries.size());
        for (size_t i = 0; i < made.size(); ++i) {
            // The frames are packed even when the chosen entries are not: with entries 0 and 2,
            // frame 1 is filled from k_base + 0x300.
            EXPECT_EQ(made[i].a[0], k_heap + 16 + 64 * i);
            EXPECT_EQ(made[i].a[1], k_base + 0x100 * (row.entries[i] + 1));
            EXPECT_EQ(made[i].a[2], 0x55u);
            EXPECT_EQ(made[i].a[3], 0xFFFFFFFFu);
            EXPECT_EQ(made[i].a[4], 0u);
        }
    }
    // No block: the count stays, no picture is made.
    fail_bytes = 2 * 64 + 16;
    for (u32 k = 0; k < 3; ++k) st<u16>(ctx(), k_types + 2 * k, (u16)(k == 1 ? 2 : 1));
    calls.clear();
    call(ctx(), func_0030FF60, 0u, k_set, k_pkg, 0x55u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_set), 0u);
    EXPECT_EQ(ld<s32>(ctx(), k_set + 4), 2);
    EXPECT_TRUE(of(k_from_tim2).empty());

    // Through a view on the stack: attach, fill, reset, end.
    fail_bytes = 0xFFFFFFFF;
    // Stands in for the attach by filling the view at the first argument with the same tables as
    // k_pkg, so the fill finds the same two entries.
    actions[k_attach] = [=](GuestContext* c) {
        u32 view = arg<0>(c);
        ResourcePackage::offsets.set(c, view, k_offsets);
        ResourcePackage::base.set(c, view, k_base);
        ResourcePackage::types.set(c, view, k_types);
        ResourcePackage::count.set(c, view, 3);
    };
    calls.clear();
    call(ctx(), func_00310210, 0u, k_set, 0x00C80000u, 0x66u, 0u);
    // The view must outlive the pictures made from it: reset and destructor come after the last
    // k_from_tim2 call.
    EXPECT_EQ(order(), (std::vector<u32>{k_file_ctor, k_attach, 0x00100530, k_construct, k_from_tim2, k_from_tim2,
                                         k_reset, k_file_dtor}));
    EXPECT_EQ(of(k_attach).at(0).a[1], 0x00C80000u);
    EXPECT_EQ(of(k_file_dtor).at(0).a[1], 0u);
    EXPECT_EQ(ld<u32>(ctx(), of(k_reset).at(0).a[0] + 16), 0x004C96B0u);

    // Construction and release.
    call(ctx(), func_00310300, 0u, k_set);
    // One 64-bit read covers both the pointer and the count behind it.
    EXPECT_EQ(ld<u64>(ctx(), k_set), 0u);
    st<u32>(ctx(), k_set, 0x01230010);
    calls.clear();
    call(ctx(), func_003102C0, 0u, k_set);
    // Release passes on the stored element pointer unchanged, without taking off the 16 bytes. The
    // second argument is the address that was the third one at construction.
    EXPECT_EQ(of(k_delete).at(0).a[0], 0x01230010u);
    EXPECT_EQ(of(k_delete).at(0).a[1], 0x0014F8D0u);
    EXPECT_EQ(ld<u64>(ctx(), k_set), 0u);
}

}  // namespace
}  // namespace sctest
