// Sprite records and their group operations: the cut a record shows, its size, mirror bits,
// release and destructor; the properties handed to every record or a run of them, the hide
// flags and the group's position.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE_EU(func_0030F150);
GUEST_DECLARE_EU(func_0030F200);
GUEST_DECLARE_EU(func_0030F2D0);
GUEST_DECLARE_EU(func_0030E560);
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);
GUEST_DECLARE_EU(func_0030DF30);
GUEST_DECLARE_EU(func_0030DE20);
GUEST_DECLARE_EU(func_0030DFD0);
GUEST_DECLARE_EU(func_0030E070);
GUEST_DECLARE_EU(func_0030E110);
GUEST_DECLARE_EU(func_0030E320);
GUEST_DECLARE_EU(func_0030E2A0);
GUEST_DECLARE_EU(func_0030E710);
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);
GUEST_DECLARE_EU(func_0030E6A0);
GUEST_DECLARE_EU(func_0030EB20);
GUEST_DECLARE_EU(func_0030E880);
GUEST_DECLARE_EU(func_0030EB90);
}  // namespace guest

namespace sctest {
namespace {

// The areas are spaced so that blocks never meet: eight records of 320 bytes end at 0x00C10A00,
// well below k_uv.
constexpr u32 k_owner = 0x00C00000, k_records = 0x00C10000, k_uv = 0x00C20000, k_frames = 0x00C30000,
              k_cells = 0x00C40000, k_layout = 0x00C50000, k_vis = 0x00C60000, k_flags = 0x00C60100;
constexpr u32 k_ready = 0x001419B0, k_blend0 = 0x0014E900, k_blend1 = 0x0014E930, k_blend2 = 0x0014E8D0,
              k_base_release = 0x0014C350, k_base_dtor = 0x0014C530, k_free = 0x001004B0, k_free_array = 0x00100430;

// One owner and its records live in guest memory; a test plants fields, runs a guest function
// through go() and reads back memory and the recorded calls. What a test changes on a record, such
// as its frame or mirror word, stays until rewritten, because owner() resets only the owner, the
// hide flags and the links between the blocks.
class SpriteRecordTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_ready, k_blend0, k_blend1, k_blend2, k_base_release, k_base_dtor, k_free, k_free_array});
        install(0, fakes);
        owner(3);
    }
    // Eight records are set up whatever the count, so a record past the count still has a table of
    // fakes and a stray call on it shows in the trace.
    void owner(s32 count) {
        for (u32 i = 0; i < 160; i += 4) st<u32>(ctx(), k_owner + i, 0);
        SpriteOwner::vtable.set(ctx(), k_owner, k_owner_table);
        SpriteOwner::frames.set(ctx(), k_owner, k_frames);
        SpriteOwner::records.set(ctx(), k_owner, k_records);
        SpriteOwner::count.set(ctx(), k_owner, count);
        SpriteOwner::visibility.set(ctx(), k_owner, k_vis);
        // The visibility block begins with one byte for the whole group; the pointer at +4 leads
        // to a byte for each record.
        st<u8>(ctx(), k_vis, 0);
        st<u32>(ctx(), k_vis + 4, k_flags);
        for (s32 i = 0; i < 8; ++i) {
            u32 r = k_records + 320 * i;
            SpriteRecord::vtable.set(ctx(), r, k_record_table);
            // The root part lies inside the record at +284, and its table word is at +16 of that
            // part, not at its start.
            SpriteRecord::root.set(ctx(), r, r + 284);
            st<u32>(ctx(), r + 284 + 16, k_root_table);
            SpriteRecord::uv.set(ctx(), r, k_uv + 32 * i);
            st<u8>(ctx(), k_flags + i, 0);
        }
    }
    void frame(u32 n, u16 w, u16 h) {
        st<u16>(ctx(), k_frames + 64 * n + 52, w);
        st<u16>(ctx(), k_frames + 64 * n + 54, h);
    }
    // A width or height of 0 or below stands for the frame's whole extent on that axis.
    void cell(u32 n, s32 f, s32 x, s32 y, s32 w, s32 h) {
        u32 c = k_cells + 28 * n;
        SpriteCell::frame.set(ctx(), c, f);
        SpriteCell::x.set(ctx(), c, x);
        SpriteCell::y.set(ctx(), c, y);
        SpriteCell::width.set(ctx(), c, w);
        SpriteCell::height.set(ctx(), c, h);
    }
    static u32 rec(u32 i) { return k_records + 320 * i; }
    // Floats go in from $f12 upward. The trace is emptied first, so the checks after a go() see
    // that run alone. The final 0 starts the function at its beginning instead of at an inner
    // entry.
    void go(GuestFunction fn, std::vector<u32> a, std::vector<f32> f = {}) {
        calls.clear();
        for (size_t i = 0; i < a.size(); ++i) set_reg(ctx(), k_arg_regs[i], a[i]);
        for (size_t i = 0; i < f.size(); ++i) ctx()->fpr[12 + i] = f[i];
        fn(ctx(), 0);
    }
};

TEST_F(SpriteRecordTest, RectangleSetUp) {
    // n is a frame number when the owner has no cells and a cell number when it has. w and h are
    // checked only if resize is set.
    struct Row {
        bool cells;
        u32 n;
        u32 resize;
        f32 l, t, r, b, w, h;
        u32 frame;
    };
    frame(0, 100, 50);
    frame(2, 128, 64);
    // Height 0 takes the full 64 and drops the y of 8 too, so the edges are 0.25 and 63.5. In x
    // the cell holds: 16 + 0.25 = 16.25 and 16 + 32 - 0.5 = 47.5.
    cell(0, 2, 16, 8, 32, 0);
    // Width -1 takes the full 128, so the right edge is 127.5; y keeps the cell, from 40.25 to 40
    // + 24 - 0.5 = 63.5.
    cell(1, 2, 0, 40, -1, 24);
    const Row rows[] = {
        {false, 0, 1, 0.25f, 0.25f, 99.5f, 49.5f, 100.0f, 50.0f, 0},
        {false, 2, 0, 0.25f, 0.25f, 127.5f, 63.5f, 0, 0, 2},
        {true, 0, 1, 16.25f, 0.25f, 47.5f, 63.5f, 32.0f, 64.0f, 2},
        {true, 1, 1, 0.25f, 40.25f, 127.5f, 63.5f, 128.0f, 24.0f, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "cells " << row.cells << " n " << row.n);
        SpriteOwner::cells.set(ctx(), k_owner, row.cells ? k_cells : 0);
        go(func_0030F550, {k_owner, row.n, 1, row.resize});
        EXPECT_EQ(SpriteRecord::frame.get(ctx(), rec(1)), k_frames + 64 * row.frame);
        // The corners go down the left side and then down the right one, each as a u and v pair.
        const f32 want[8] = {row.l, row.t, row.l, row.b, row.r, row.t, row.r, row.b};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(ld_f(ctx(), k_uv + 32 + 4 * i), want[i]) << i;
        if (row.resize == 0) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        EXPECT_EQ(order(), (std::vector<u32>{k_record_fn + 64, k_record_fn + 68}));
        EXPECT_EQ(calls[0].a[0], rec(1));
        EXPECT_EQ(calls[0].f[0], row.w);
        EXPECT_EQ(calls[1].f[0], row.h);
    }
}

TEST_F(SpriteRecordTest, SizeUpdatesAndMirrorBits) {
    frame(0, 100, 50);
    frame(1, 30, 20);
    // Cell 4 names frame 0, which is 50 high, while the record shows frame 1. Its height of 0 must
    // come out as 20, the height of the frame shown.
    cell(4, 0, 0, 0, 12, 0);
    SpriteRecord::frame.set(ctx(), rec(2), k_frames + 64);  // the frame shown, not the cell's
    // For index 2 the word read from the layout is the one at +32, and it holds the cell number.
    st<s32>(ctx(), k_layout + 32, 4);
    struct Row {
        u32 cells, layout;
        std::vector<u32> slots;
        f32 w, h;
    };
    // With either the cells or the layout absent, the size is left to the record's slot +180 and
    // nothing is computed here.
    const Row rows[] = {
        {0, k_layout, {k_record_fn + 180}, 0, 0},
        {k_cells, 0, {k_record_fn + 180}, 0, 0},
        {k_cells, k_layout, {k_record_fn + 64, k_record_fn + 68}, 12.0f, 20.0f},
    };
    for (const Row& row : rows) {
        SpriteOwner::cells.set(ctx(), k_owner, row.cells);
        SpriteOwner::layout.set(ctx(), k_owner, row.layout);
        go(func_0030F310, {k_owner, 2});
        EXPECT_EQ(order(), row.slots);
        if (row.slots.size() == 2) {
            EXPECT_EQ(calls[0].f[0], row.w);
            EXPECT_EQ(calls[1].f[0], row.h);
        }
    }
    // This one takes the record itself and goes by its frame alone: the width is 30, although cell
    // 4 would give 12.
    go(func_0030F150, {rec(2)});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].f[0], 30.0f);
    EXPECT_EQ(calls[1].f[0], 20.0f);

    // Every set bit goes in after bits 0 and 1 are cleared.
    for (auto [old, bits, result] : {std::tuple<u32, u32, u32>{0x13, 5, 0x15}, {0x3, 0, 0}, {0, 2, 2}}) {
        // For 0x13 and 5, clearing the two low bits leaves 0x10, and adding 5 gives 0x15. Bit 2
        // gets through, so the new bits are not masked to the two that are cleared.
        SpriteRecord::mirror.set(ctx(), rec(0), old);
        go(func_0030E560, {rec(0), bits});
        EXPECT_EQ(SpriteRecord::mirror.get(ctx(), rec(0)), result);
    }
}

TEST_F(SpriteRecordTest, DestructorAndRelease) {
    struct Row {
        u32 flags;
        bool root, freed;
    };
    // Each non-zero word here destroys the root part, but only 1 also frees the memory. 0x10000
    // has a low half of 0, and 0x8000 shows that a non-zero low half is not enough.
    const Row rows[] = {{0, false, false}, {1, true, true}, {0x10000, true, false}, {0x8000, true, false}};
    u32 r = rec(0);
    // The destructor puts the class tables back into the object and then calls through them, so
    // these two fakes must sit in the real tables; the table that owner() gave the record is no
    // longer used by then.
    st<u32>(ctx(), 0x004C8A90 + 12, k_root_fn + 12);  // the RootObject base table's release hook
    st<u32>(ctx(), 0x004DDA20 + 24, k_record_fn + 24);  // the record class's detach
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        // A value that is no table, planted on each pass, proves that the destructor wrote this
        // word.
        st<u32>(ctx(), r + 284 + 16, 0x1234);
        go(func_0030F200, {r, row.flags});
        EXPECT_EQ(reg(ctx(), V0), r);
        EXPECT_EQ(SpriteRecord::vtable.get(ctx(), r), 0x004DDA20u);
        // When the root is destroyed the base table is the last one written; otherwise the root
        // keeps the record class's own table for it.
        EXPECT_EQ(ld<u32>(ctx(), r + 284 + 16), row.root ? 0x004C8A90u : 0x004DDAFCu);
        EXPECT_EQ(ld<u32>(ctx(), r + 284 + 20), 0u);
        // The detach, then the record's release of its storage (the base's release), then the base.
        std::vector<u32> want{k_record_fn + 24, k_base_release, k_base_dtor};
        if (row.root) want.push_back(k_root_fn + 12);  // through the base table put back
        if (row.freed) want.push_back(k_free);
        EXPECT_EQ(order(), want);
        SpriteRecord::vtable.set(ctx(), r, k_record_table);
    }
    // A null object gives null back and makes no call, even though the flag asks for the memory to
    // be freed.
    go(func_0030F200, {0, 1});
    EXPECT_EQ(reg(ctx(), V0), 0u);
    EXPECT_TRUE(calls.empty());

    // Release: the base's, then the storage block from its header.
    for (u32 storage : {0x01200010u, 0u}) {
        SpriteRecord::storage.set(ctx(), r, storage);
        go(func_0030F2D0, {r});
        EXPECT_EQ(of(k_base_release).size(), 1u);
        EXPECT_EQ(of(k_free_array).size(), storage ? 1u : 0u);
        // The block starts 16 bytes before the pointer the record keeps, so 0x01200010 is freed as
        // 0x01200000.
        if (storage) { EXPECT_EQ(of(k_free_array)[0].a[0], storage - 16); }
        // With the pointer zeroed, a second release finds no block to free.
        EXPECT_EQ(SpriteRecord::storage.get(ctx(), r), 0u);
    }
}

TEST_F(SpriteRecordTest, PropertiesForEveryRecordOrARun) {
    struct Row {
        GuestFunction fn;
        std::vector<u32> a;
        std::vector<f32> f;
        u32 slot;        // record slot called on each, or 0
        // The records that must be called, first, first + 1 and so on. The run length is signed: 0
        // and -3 both reach no record.
        u32 first, count;
        u32 floats;      // float arguments handed on
    };
    const Row rows[] = {
        {func_0030DF30, {k_owner, 1, 2}, {0.5f}, 84, 1, 2, 1},
        {func_0030DF30, {k_owner, 1, 0}, {0.5f}, 84, 1, 0, 1},
        {func_0030DF30, {k_owner, 1, (u32)-3}, {0.5f}, 84, 1, 0, 1},
        {func_0030DFD0, {k_owner, 0, 3}, {2.0f, 3.0f}, 184, 0, 3, 2},
        {func_0030E070, {k_owner, 2, 1}, {4.0f, 5.0f}, 196, 2, 1, 2},
        {func_0030E6A0, {k_owner}, {}, 36, 0, 3, 0},
        {func_0030EB20, {k_owner}, {}, 44, 0, 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        go(row.fn, row.a, row.f);
        ASSERT_EQ(calls.size(), row.count);
        for (u32 i = 0; i < row.count; ++i) {
            EXPECT_EQ(calls[i].what, k_record_fn + row.slot);
            EXPECT_EQ(calls[i].a[0], rec(row.first + i));
            for (u32 k = 0; k < row.floats; ++k) EXPECT_EQ(calls[i].f[k], row.f[k]);
        }
    }
    // Colour: three slots per record.
    go(func_0030DE20, {k_owner, 1, 2}, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(order(), (std::vector<u32>{k_record_fn + 72, k_record_fn + 76, k_record_fn + 80, k_record_fn + 72,
                                         k_record_fn + 76, k_record_fn + 80}));
    // Record 1 takes calls 0 to 2, so call 4 is record 2's second slot and carries the second
    // float.
    EXPECT_EQ(calls[4].a[0], rec(2));
    EXPECT_EQ(calls[4].f[0], 0.2f);
    // Opacity of the group: stored, then handed to every record; with no records still stored.
    for (s32 n : {3, 0}) {
        owner(n);
        go(func_0030E810, {k_owner}, {0.5f});
        EXPECT_EQ(SpriteOwner::opacity.get(ctx(), k_owner), 0.5f);
        EXPECT_EQ(of(k_record_fn + 84).size(), (size_t)n);
    }
    owner(3);
    // The angle is a plain store on each record of the run, whatever its length.
    owner(8);
    // 9.0 marks what the run must leave alone; records 0 and 7 lie just outside 1 to 6, so an
    // overrun at either end shows.
    for (u32 i = 0; i < 8; ++i) SpriteRecord::angle.set(ctx(), rec(i), 9.0f);
    go(func_0030E110, {k_owner, 1, 6}, {1.25f});
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(SpriteRecord::angle.get(ctx(), rec(i)), i >= 1 && i <= 6 ? 1.25f : 9.0f) << i;
    EXPECT_TRUE(calls.empty());
    // Blending by mode; modes outside 0 to 2 call nothing.
    for (auto [mode, fn] : {std::pair<s32, u32>{0, k_blend0}, {1, k_blend1}, {2, k_blend2}, {3, 0}, {-1, 0}}) {
        go(func_0030E320, {k_owner, 0, 2, (u32)mode});
        EXPECT_EQ(calls.size(), fn ? 2u : 0u) << mode;
        for (const Call& c : calls) EXPECT_EQ(c.what, fn);
    }
    // The owner's hide slot for every index of the run.
    go(func_0030E2A0, {k_owner, 4, 2, 1});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, k_owner_fn + 168);
    // The slot takes the flag before the index, the reverse of the run function's order. Index 5
    // is the second of the run that starts at 4.
    EXPECT_EQ(calls[1].a[1], 1u);
    EXPECT_EQ(calls[1].a[2], 5u);
}

// Hiding has two layers, the group's byte and each record's own, and a record is shown only while
// both are clear.
TEST_F(SpriteRecordTest, HideFlags) {
    owner(5);
    st<u8>(ctx(), k_flags + 2, 1);
    auto hides = [&]() {
        std::vector<u32> out;
        for (const Call& c : of(k_root_fn + 28)) out.push_back(c.a[1]);
        return out;
    };
    go(func_0030E710, {k_owner, 1, (u32)-1});
    EXPECT_EQ(hides(), (std::vector<u32>{1, 1, 1, 1, 1}));
    EXPECT_EQ(ld<u8>(ctx(), k_vis), 1u);
    go(func_0030E710, {k_owner, 0, (u32)-1});
    // Hiding the group left the records' own bytes alone, so when it is shown again record 2 stays
    // hidden.
    EXPECT_EQ(hides(), (std::vector<u32>{0, 0, 1, 0, 0}));
    // An index in place of -1 reaches that record only and sets its own byte.
    go(func_0030E710, {k_owner, 1, 3});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a[0], rec(3) + 284);
    EXPECT_EQ(calls[0].a[1], 1u);
    EXPECT_EQ(ld<u8>(ctx(), k_flags + 3), 1u);

    // The word for slot +48: skipped for a record whose draw state is 1; the hide flags again.
    sequences[k_ready] = {0, 1, 0, 0, 0};
    go(func_0030EB90, {k_owner, 0x42});
    EXPECT_EQ(SpriteOwner::word156.get(ctx(), k_owner), 0x42u);
    auto words = of(k_record_fn + 48);
    // Five records less record 1, whose answer is 1, so the second to receive the word is record
    // 2.
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1].a[0], rec(2));
    EXPECT_EQ(words[1].a[1], 0x42u);
    EXPECT_EQ(calls.back().what, k_owner_fn + 168);
    EXPECT_EQ(calls.back().a[1], 0u);
    EXPECT_EQ(calls.back().a[2], 0xFFFFFFFFu);

    // Ready: the first record that answers 0 ends the question.
    sequences[k_root_fn + 24] = {1, 0, 1};
    go(func_0030E880, {k_owner});
    EXPECT_EQ(reg(ctx(), V0), 0u);
    EXPECT_EQ(calls.size(), 2u);
    answers[k_root_fn + 24] = 1;
    go(func_0030E880, {k_owner});
    EXPECT_EQ(reg(ctx(), V0), 1u);
    // With no records nothing can answer 0, so an empty group counts as ready.
    owner(0);
    go(func_0030E880, {k_owner});
    EXPECT_EQ(reg(ctx(), V0), 1u);
}

TEST_F(SpriteRecordTest, SetPositionMovesBothPairsAndTheRecords) {
    SpriteOwner::x.set(ctx(), k_owner, 10.0f);
    SpriteOwner::y.set(ctx(), k_owner, 20.0f);
    // The follow point starts 5 and 7 away from the position and must keep that distance: 100 + 5
    // = 105 and 200 + 7 = 207.
    SpriteOwner::follow_x.set(ctx(), k_owner, 15.0f);
    SpriteOwner::follow_y.set(ctx(), k_owner, 27.0f);
    // The second pair's follow point is left at 0, which is -10 and -20 from this position, hence
    // the 90 and 180 below.
    SpriteOwner::x2.set(ctx(), k_owner, 10.0f);
    SpriteOwner::y2.set(ctx(), k_owner, 20.0f);
    u32 p = 0x00C70000;
    st_f(ctx(), p, 100.0f);
    st_f(ctx(), p + 4, 200.0f);
    st_f(ctx(), p + 8, 5.0f);
    go(func_0030E910, {k_owner, p});
    EXPECT_EQ(SpriteOwner::x.get(ctx(), k_owner), 100.0f);
    EXPECT_EQ(SpriteOwner::x2.get(ctx(), k_owner), 100.0f);
    EXPECT_EQ(SpriteOwner::y.get(ctx(), k_owner), 200.0f);
    EXPECT_EQ(SpriteOwner::y2.get(ctx(), k_owner), 200.0f);
    EXPECT_EQ(SpriteOwner::follow_x.get(ctx(), k_owner), 105.0f);
    EXPECT_EQ(SpriteOwner::follow_y.get(ctx(), k_owner), 207.0f);
    EXPECT_EQ(SpriteOwner::follow_x2.get(ctx(), k_owner), 90.0f);
    EXPECT_EQ(SpriteOwner::follow_y2.get(ctx(), k_owner), 180.0f);
    EXPECT_EQ(SpriteOwner::depth.get(ctx(), k_owner), 5.0f);
    std::vector<u32> want{k_owner_fn + 96, k_owner_fn + 100, k_owner_fn + 104};
    // Each record gets x, y and depth before the next one is touched, and the owner's slot +180
    // comes after them all.
    for (int i = 0; i < 3; ++i) want.insert(want.end(), {k_record_fn + 52, k_record_fn + 56, k_record_fn + 60});
    want.push_back(k_owner_fn + 180);
    EXPECT_EQ(order(), want);
    EXPECT_EQ(calls[0].a[1], p);
    // The depth falls by 0.01 a record: 5, 4.99, 4.98. The comparison is exact, so the expected
    // values are taken from the base by a product; subtracting step by step could round
    // differently.
    const f32 depths[] = {5.0f, 5.0f - 0.01f, 5.0f - 0.01f * 2.0f};
    for (int i = 0; i < 3; ++i) {
        // Three owner calls come first, so record i's own calls begin at 3 + 3 * i.
        EXPECT_EQ(calls[3 + 3 * i].f[0], 100.0f);
        EXPECT_EQ(calls[4 + 3 * i].f[0], 200.0f);
        EXPECT_EQ(calls[5 + 3 * i].f[0], depths[i]);
        EXPECT_EQ(calls[5 + 3 * i].a[0], rec(i));
    }
}

}  // namespace
}  // namespace sctest
