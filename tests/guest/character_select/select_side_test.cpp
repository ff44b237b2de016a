// A select side over synthetic pieces, owners, frames and cursor records: its set-up with and
// without the runtime's wide select, the visibility groups, the draw-list attach, and the strip
// layout of rows, portraits and highlight.
#include <cstdlib>
#include <vector>

#include "guest/character_select/character_select.h"
#include "port/port_internal.h"
#include "port/hooks.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
// The second number in each two-address form is the same function's Japanese address, as 0x17C050
// is for the set-up. The three functions declared with GUEST_DECLARE_EU name one address only, and
// their tests run without use_japanese().
GUEST_DECLARE2(func_0017B580, 0x0017B580, 0x0017C470);
GUEST_DECLARE2(func_0017B160, 0x0017B160, 0x0017C050);
GUEST_DECLARE2(func_0017A030, 0x0017A030, 0x0017AF20);
GUEST_DECLARE2(func_0017A1E0, 0x0017A1E0, 0x0017B0D0);
GUEST_DECLARE_EU(func_00179A30);
GUEST_DECLARE2(func_00179BF0, 0x00179BF0, 0x0017AAE0);
GUEST_DECLARE_EU(func_00179ED0);
GUEST_DECLARE2(func_00178BC0, 0x00178BC0, 0x00179AB0);
GUEST_DECLARE_EU(func_00179330);
GUEST_DECLARE2(func_0017A3B0, 0x0017A3B0, 0x0017B2A0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// Numbers of the fixture's class tables. Tests count virtual calls as slot_fn(table, byte offset),
// so two classes sharing a number would have their calls counted together. Table 11, written as a
// bare number further down, serves the owners' sprite records, and table 12 is also lent to owner
// 3's records in the panel test.
constexpr u32 k_piece_table = 9, k_root_table = 10, k_blend_table = 12, k_cursor_table = 13, k_owner_table = 3,
              k_view_table = 14;

// The heap's array allocation and construction with the port's patches in front, as the runtime
// has them.
void patched_alloc(GuestContext* ctx, u32 entry) {
    // The patch runs before the call is recorded, so the tests see the byte count after any
    // widening, not the one the caller passed.
    csel_arg_patch_a(ctx);
    recording_fake(ctx, entry);
    ret(ctx, heap_take(arg<0>(ctx)));
}
// Builds the array the way the strip's code expects it: a 16-byte header with element size, count
// and destructor, then the elements. The returned pointer is past the header, which is why a test
// can read the count back at pieces - 12.
void patched_construct(GuestContext* ctx, u32 entry) {
    csel_arg_patch_b(ctx);
    recording_fake(ctx, entry);
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), dtor = arg<2>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    st<u32>(ctx, block, size);
    st<u32>(ctx, block + 4, count);
    st<u32>(ctx, block + 8, dtor);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        // A zero constructor leaves the elements as they are. Otherwise each element gets its own
        // call with 1 as second argument, so 70 pieces mean 70 runs of piece_ctor.
        if (ctor != 0) call_ptr(ctx, ctor, 0x00100008, block + 16 + size * i, 1u);
    }
    ret(ctx, block + 16);
}
// Next free guest address for scratch(). SetUp must rewind it before each test, since nothing
// handed out here is ever given back.
u32 g_scratch;
u32 scratch(u32 bytes) {
    u32 at = g_scratch;
    // Rounds up to 16 bytes so that blocks stay aligned: a request for 300 bytes advances by 304,
    // one for 48 by exactly 48.
    g_scratch += (bytes + 15) & ~15u;
    return at;
}
// Stands in for the strip piece's constructor and writes only what the tests follow: a root inside
// the piece at +84, a stream at +112, and a separate 48-byte colour block.
void piece_ctor(GuestContext* ctx, u32) {
    u32 p = arg<0>(ctx);
    StripPiece::root.set(ctx, p, p + 84);
    StripPiece::stream.set(ctx, p, p + 112);
    StripPiece::vtable.set(ctx, p, class_table(k_piece_table));
    // This is the root's own table pointer, 16 bytes into the root at +84. Calls through it are
    // counted under k_root_table, apart from those made through the piece's table.
    st<u32>(ctx, p + 100, class_table(k_root_table));
    StripPiece::colour.set(ctx, p, scratch(48));
    // Table pointer of the record that lies 320 bytes into the stream. The set-up test finds that
    // same record as the first argument of the blend call.
    st<u32>(ctx, p + 112 + 320 + 8, class_table(k_blend_table));
}
void owner_ctor(GuestContext* ctx, u32) {
    u32 o = arg<0>(ctx);
    SpriteOwner::vtable.set(ctx, o, class_table(k_owner_table));
    SpriteOwner::records.set(ctx, o, scratch(300));
    // Six records per owner is what makes the set-up's last allocation 4 x 6 = 24 bytes.
    SpriteOwner::count.set(ctx, o, 6);
}

// Fixture that builds a select side in two ways: side() leaves the arrays to the set-up under
// test, while built_side() supplies them ready made for tests of the later stages.
class Side : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        g_scratch = 0x00E00000;
        memset(g_ram + g_scratch, 0, 0x100000);
        fake(0x00100530, patched_alloc);
        fake(0x00102580, patched_construct);
        fake(0x0030DD60, piece_ctor);
        fake(0x0030FEE0, owner_ctor);
        // These calls are only recorded. A test that needs one of them to answer something sets
        // g_result for its address before running the guest function.
        for (u32 a : {0x0030FCB0u, 0x002B0FA0u, 0x0014EE30u, 0x0030D620u, 0x002A1E20u, 0x0031F3E0u, 0x001419B0u,
                      0x0014B060u, 0x0031EFD0u, 0x0031F200u, 0x0031F450u, 0x00313770u, 0x0030F550u, 0x0030F310u,
                      0x0030E810u, 0x0030EC50u, 0x0015CEB0u, 0x00162130u, 0x002A0780u, 0x0030E910u, 0x0030CC50u,
                      0x002BFA70u, 0x0031F0B0u})
            fake(a, recording_fake);
        u32 system = mem(16);
        st<u32>(ctx(), 0x005000A0, system);
        // The attach test finds this base again as its draw target, 0x00A00000 + 672.
        st<u32>(ctx(), system + 8, 0x00A00000);
        // The highlight's frame numbers per side index: 6, 7, and 8 before set-up.
        st<u32>(ctx(), 0x004FF858, 0x00070006);
        st<u16>(ctx(), 0x004FF858 + 4, 8);
    }
    void TearDown() override {
        // The variable belongs to the whole process, so it has to go before the reset; otherwise
        // the setting of one test would reach the next.
        unsetenv("KVORAN_WIDE_SELECT");
        csel_reset();
        FrameCoreTest::TearDown();
    }
    // A side as the scene fills it: index, view, resources, loader, graph, sound player.
    u32 side(u32 index) {
        u32 d = mem(SelectSide::size);
        // Runs before the fields are filled in, so that nothing it writes to the side can undo the
        // values set below.
        run(ctx(), func_0017B580, d);
        SelectSide::index.set(ctx(), d, (u8)index);
        SelectSide::view.set(ctx(), d, object(1552, 176, k_view_table));
        frames = mem(64 * 141);
        // The word at +16 differs for each frame, so a test can tell from a copied value which
        // frame it came from: frame 45 carries 0x102D.
        for (u32 f = 0; f < 141; ++f) st<u32>(ctx(), frames + 64 * f + 16, 0x1000 + f);
        u32 rec = mem(32), holder = mem(32);
        st<u32>(ctx(), rec, frames);
        st<u32>(ctx(), holder + 24, rec);
        SelectSide::resources.set(ctx(), d, holder);
        // The table at loader + 116, whose bytes say per cell whether the portrait is loaded, is
        // not given here. Tests that need a loaded portrait attach it and write 2 at the cell's
        // index.
        u32 loader = mem(128);
        st<u32>(ctx(), loader + 120, mem(4 * 45));
        st<u32>(ctx(), loader + 124, mem(8 * 45));
        SelectSide::loader.set(ctx(), d, loader);
        u32 graph = mem(CursorGraph::size_of);
        CursorGraph::cursor.set(ctx(), graph, object(32, 8, k_cursor_table));
        records = mem(SlotRecord::size * 45);
        // State 3 with an id equal to the record's own index is the plain, selectable cell. Tests
        // then change single records to state 2 for locked or to id -1 for the random slot.
        for (u32 k = 0; k < 45; ++k) {
            SlotRecord::state.set(ctx(), records + 12 * k, 3);
            SlotRecord::id.set(ctx(), records + 12 * k, (s32)k);
        }
        CursorGraph::records.set(ctx(), graph, records);
        SelectSide::graph.set(ctx(), d, graph);
        return d;
    }
    // A side with a 70-piece array built by hand.
    u32 built_side(u32 index) {
        u32 d = side(index);
        u32 block = heap_take(16 + 70 * StripPiece::size);
        set_reg(ctx(), A0, block);
        set_reg(ctx(), A1, 0x0030DD60);
        set_reg(ctx(), A2, 0x00177A40);
        set_reg(ctx(), A3, StripPiece::size);
        set_reg(ctx(), T0, 70);
        // This return address is not the set-up's 0x0017B1F8, so the count patch leaves the 70 in
        // T0 as it is, whatever the wide select's setting.
        set_reg(ctx(), RA, 0x00100008);
        patched_construct(ctx(), 0x00102580);
        SelectSide::pieces.set(ctx(), d, reg(ctx(), V0));
        u32 owners = mem(4 * 160);
        for (u32 k = 0; k < 4; ++k) {
            st<u32>(ctx(), owners + 160 * k, class_table(k_owner_table));
            u32 recs = mem(3 * 320);
            // Three records of 320 bytes per owner, each with its table pointer at +8. Tests that
            // reach further into a record replace these arrays with fuller ones.
            for (u32 r = 0; r < 3; ++r) st<u32>(ctx(), recs + 320 * r + 8, class_table(11));
            SpriteOwner::records.set(ctx(), owners + 160 * k, recs);
        }
        SelectSide::sprite_owners.set(ctx(), d, owners);
        u32 groups = mem(8);
        SelectSide::visibility.set(ctx(), d, groups);
        SelectSide::group_count.set(ctx(), d, 5);
        // Drops the calls made while building, so that counts in a test belong to the function it
        // runs.
        g_calls.clear();
        return d;
    }
    u32 piece(u32 d, u32 i) { return SelectSide::pieces.get(ctx(), d) + StripPiece::size * i; }
    // Guest addresses of the frames and cursor records of the side built last. Each side() call
    // replaces them, so in a loop they match the current case only.
    u32 frames = 0, records = 0;
};

// Both sizes come from a 16-byte header and 544-byte pieces: 16 + 70 x 544 = 38096, and 16 + 90 x
// 544 = 48976.
TEST_F(Side, WideSelectWidensOnlyTheSetUpsPieceArray) {
    struct Case {
        const char* env;
        u32 bytes, count;
    } cases[] = {{nullptr, 48976, 90}, {"0", 38096, 70}};
    // The case without the variable has to come first, because the loop sets it but does not clear
    // it between cases.
    for (const Case& c : cases) {
        if (c.env) setenv("KVORAN_WIDE_SELECT", c.env, 1);
        // Has to follow the change of the environment, so that the wide select's choice is made
        // afresh for this case.
        csel_reset();
        g_calls.clear();
        u32 d = side(1);
        run(ctx(), func_0017B160, d);
        auto allocs = calls_to(0x00100530);
        ASSERT_GE(allocs.size(), 3u);
        // The piece array is the second allocation. Its return address is checked as well because
        // the patch recognises the set-up's call by it.
        EXPECT_EQ(allocs[1].a[0], c.bytes);
        EXPECT_EQ(allocs[1].ra, 0x0017B1D0u);
        EXPECT_EQ(calls_to(0x00102580).at(0).ra, 0x0017B1F8u);
        u32 pieces = SelectSide::pieces.get(ctx(), d);
        // Reads the count from the array header, four bytes into the block and so twelve before
        // the first piece.
        EXPECT_EQ(ld<u32>(ctx(), pieces - 12), c.count);
        EXPECT_EQ(SelectSide::set_up.get(ctx(), d), 1u);
        EXPECT_EQ(SelectSide::group_count.get(ctx(), d), 5);
        // Owners: records chosen by side, the two colour arrays white and marked.
        auto owners = calls_to(0x0030FCB0);
        ASSERT_EQ(owners.size(), 4u);
        EXPECT_EQ(owners[0].a[1], frames);
        EXPECT_EQ(owners[0].a[3], 0x003E7DD0u);
        EXPECT_EQ(owners[1].a[3], 0x003E7FA0u);
        EXPECT_EQ(owners[2].a[3], 0x003E7F80u);
        EXPECT_EQ(owners[1].a[1], 0u);  // the cell's file is not read yet
        for (u32 k = 1; k <= 2; ++k) {
            u32 rec = SpriteOwner::records.get(ctx(), SelectSide::sprite_owners.get(ctx(), d) + 160 * k);
            EXPECT_EQ(ld<u32>(ctx(), rec + 268) & 0x100, 0x100u);
            // Byte 60 is the last float of a 64-byte colour array, so a value of 1.0 here shows
            // that the whitening reached the end.
            EXPECT_EQ(ld_f(ctx(), ld<u32>(ctx(), rec + 280) + 60), 1.0f);
        }
        EXPECT_EQ(allocs.back().a[0], 24u);  // 4 x owner 3's six records
        auto blend = calls_to(0x002B0FA0).at(0);
        EXPECT_EQ(blend.a[0], pieces + 112 + 320);
        EXPECT_EQ((std::vector<u32>{blend.a[1], blend.a[2], blend.a[3], blend.a[4], blend.a[5]}),
                  (std::vector<u32>{0, 2, 0, 1, 0}));
        EXPECT_EQ(count_of(slot_fn(k_blend_table, 12)), 1u);
        // Piece 0 last gets the highlight scale.
        auto scale = calls_to(slot_fn(k_piece_table, 12)).back();
        EXPECT_EQ(scale.a[0], pieces);
        EXPECT_EQ(ld_f(ctx(), scale.a[1]), 1.6500001f);
        EXPECT_EQ(ld_f(ctx(), scale.a[1] + 4), 1.1000006f);
    }
    // Any other 38096-byte allocation is left alone.
    csel_reset();
    g_calls.clear();
    run(ctx(), func_00100530, 38096u);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 38096u);
}

// A negative group reaches all pieces and owners and stores the flag in hide_all, while a group
// from 0 to 4 stores it in its own byte. Group 0 is the highlight piece, which is reached only
// when 0x001419B0 answers non-zero; group 3 stands for owner 2.
TEST_F(Side, VisibilityGroups) {
    struct Case {
        u8 flag;
        s32 group;
        u32 ready;
        u32 piece_calls;  // pieces reached through their root's slot +28
        std::vector<u32> owners;  // owners reached through slot +168
    } cases[] = {
        {1, -1, 0, 70, {0, 1, 2, 3}},
        {1, 0, 0, 0, {}},
        {1, 0, 1, 1, {}},
        {0, 3, 0, 0, {2}},
        {1, 7, 0, 0, {}},  // beyond the five groups: ignored
    };
    for (const Case& c : cases) {
        u32 d = built_side(0);
        g_result[0x001419B0] = c.ready;
        run(ctx(), func_0017A030, d, (u32)c.flag, (u32)c.group);
        auto pieces = calls_to(slot_fn(k_root_table, 28));
        EXPECT_EQ(pieces.size(), c.piece_calls) << c.group;
        for (const Call& p : pieces) EXPECT_EQ(p.a[1], (u32)c.flag);
        std::vector<u32> owners;
        for (const Call& o : calls_to(slot_fn(k_owner_table, 168))) {
            // Turns the owner's address back into its index: an owner 320 bytes past the start of
            // the array is number 2.
            owners.push_back((o.a[0] - SelectSide::sprite_owners.get(ctx(), d)) / 160);
            EXPECT_EQ(o.a[1], (u32)c.flag);
            EXPECT_EQ(o.a[2], 0xFFFFFFFFu);
        }
        EXPECT_EQ(owners, c.owners) << c.group;
        if (c.group >= 0 && c.group < 5) { EXPECT_EQ(ld<u8>(ctx(), SelectSide::visibility.get(ctx(), d) + (u32)c.group), c.flag); }
        if (c.group < 0) { EXPECT_EQ(SelectSide::hide_all.get(ctx(), d), c.flag); }
    }
}

// Here a non-zero answer from 0x001419B0 means the piece is listed already, so no piece is added.
// The 45 portraits still get their call through root slot +28 in both cases.
TEST_F(Side, AttachSkipsPiecesAlreadyListed) {
    for (u32 ready : {0u, 1u}) {
        u32 d = built_side(0);
        g_result[0x001419B0] = ready;
        g_result[slot_fn(k_view_table, 80)] = 0x00A10000;
        run(ctx(), func_0017A1E0, d);
        EXPECT_EQ(count_of(slot_fn(k_piece_table, 20)), ready ? 0u : 1u + 24u + 45u);
        EXPECT_EQ(count_of(slot_fn(k_root_table, 28)), 45u);
        auto layers = calls_to(slot_fn(k_view_table, 80));
        // The layers asked of the view go by kind of piece: 3 for the highlight, which comes
        // first, 1 for the rows and 0 for the portraits, which come last.
        if (!ready) {
            EXPECT_EQ(layers.at(0).a[1], 3u);
            EXPECT_EQ(layers.at(1).a[1], 1u);
            EXPECT_EQ(layers.back().a[1], 0u);
        }
        auto targets = calls_to(slot_fn(k_owner_table, 156));
        ASSERT_EQ(targets.size(), 4u);
        EXPECT_EQ(targets[0].a[1], 0x00A00000u + 672);
    }
}

// A side whose piece array (+16) or owner array (+12) is 0 skips those in the attach.
TEST_F(Side, AttachSkipsTheArraysThatAreMissing) {
    struct Case {
        bool pieces, owners;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        u32 d = built_side(0);
        g_calls.clear();
        g_result[0x001419B0] = 0;
        g_result[slot_fn(k_view_table, 80)] = 0x00A10000;
        if (!c.pieces) SelectSide::pieces.set(ctx(), d, 0);
        if (!c.owners) SelectSide::sprite_owners.set(ctx(), d, 0);
        run(ctx(), func_0017A1E0, d);
        EXPECT_EQ(count_of(slot_fn(k_piece_table, 20)), c.pieces ? 70u : 0u) << c.pieces << c.owners;
        EXPECT_EQ(count_of(slot_fn(k_root_table, 28)), c.pieces ? 45u : 0u);
        // 58 questions cover 70 pieces: one for the highlight, 45 for the portraits, and only
        // twelve for the 24 pieces of the rows.
        EXPECT_EQ(count_of(0x001419B0), c.pieces ? 1u + 12u + 45u : 0u);
        EXPECT_EQ(count_of(slot_fn(k_owner_table, 156)), c.owners ? 4u : 0u);
    }
}

TEST_F(Side, StripRowsPortraitsAndHighlight) {
    u32 d = built_side(1);
    run(ctx(), func_00179BF0, d, 2.0f);
    // Half of the strip's width, twelve cells of 1.1, is taken off the scroll of 2.0, so the first
    // cell stands at about -4.6 and the twelfth at about 7.5.
    f32 x = 2.0f - 6.6000004f, z = -0.01f;
    for (u32 k = 0; k < 12; ++k) {
        for (u32 row = 0; row < 2; ++row) {
            u32 node = piece(d, 1 + 12 * row + k) + 112;
            EXPECT_EQ(ld_f(ctx(), node + 192), x) << k;
            EXPECT_EQ(ld_f(ctx(), node + 196), row ? 0.36666685f : -0.55000055f);
            EXPECT_EQ(ld_f(ctx(), node + 200), z);
            EXPECT_EQ(ld<u32>(ctx(), node + 140) & 1, 1u);
        }
        // Added up cell by cell rather than multiplied by k, because the comparison is exact and
        // the two ways can round differently in the last bit.
        x += 1.1f;
        z += 0.0001f;
    }
    EXPECT_EQ(count_of(0x002A1E20), 24u);

    // Locked cells show frame 45 on the piece their id names, or on their own with a negative id.
    SlotRecord::state.set(ctx(), records + 12 * 3, 2);
    SlotRecord::id.set(ctx(), records + 12 * 3, 10);
    SlotRecord::state.set(ctx(), records + 12 * 44, 2);
    SlotRecord::id.set(ctx(), records + 12 * 44, -1);
    run(ctx(), func_00179A30, d);
    EXPECT_EQ(StripPiece::picture.get(ctx(), piece(d, 25 + 3)), frames + 64 * 3);
    EXPECT_EQ(StripPiece::picture.get(ctx(), piece(d, 25 + 10)), frames + 64 * 45);
    EXPECT_EQ(StripPiece::picture.get(ctx(), piece(d, 69)), frames + 64 * 45);
    // The frame's word at +16 has been copied into the piece's colour block, which shows that the
    // picture was applied and not merely pointed to.
    EXPECT_EQ(ld<u32>(ctx(), StripPiece::colour.get(ctx(), piece(d, 69)) + 32), 0x1000u + 45);

    // The highlight's alpha: 1.0 while the cursor rests on no record, else the pulse.
    struct Case {
        u8 changed;
        s32 current;
        f32 alpha;
    } cases[] = {{0, -1, 1.0f}, {0, 2, 0.75f}, {1, -1, 0.75f}};
    // The third case differs from the first only in the changed flag: once that is set, the
    // highlight pulses even with no current record.
    for (const Case& c : cases) {
        SelectSide::set_up.set(ctx(), d, 1);
        SelectSide::changed.set(ctx(), d, c.changed);
        SelectSide::highlight_alpha.set(ctx(), d, 0.75f);
        g_result[0x0031F3E0] = (u32)c.current;
        run(ctx(), func_00179ED0, d);
        EXPECT_EQ(ld_f(ctx(), StripPiece::colour.get(ctx(), piece(d, 0)) + 12), c.alpha);
        EXPECT_EQ(StripPiece::picture.get(ctx(), piece(d, 0)), frames + 64 * 7);  // table[1]
        EXPECT_EQ(ld_f(ctx(), piece(d, 0) + 112 + 192), -1.6500001f - 0.82500005f);
    }
}

TEST_F(Side, CarouselRepeatsAHeldButtonEveryFourCallsAfterTheFirstMove) {
    u32 d = built_side(0);
    st_f(ctx(), default_draw_step, 1.0f);
    // One-record arrays take the place of those from built_side(), whose records have no block at
    // +280.
    for (u32 k = 0; k < 4; ++k) {
        u32 rec = mem(320);
        st<u32>(ctx(), rec + 8, class_table(11));
        st<u32>(ctx(), rec + 280, mem(64));
        SpriteOwner::records.set(ctx(), SelectSide::sprite_owners.get(ctx(), d) + 160 * k, rec);
    }
    g_result[0x0031F3E0] = 0xFFFFFFFF;
    std::vector<u32> moved_at;
    f32 after_repeat = 0.0f;
    for (u32 call_no = 1; call_no <= 14; ++call_no) {
        // Calls pile up over the whole loop, so a move is noticed by the count growing during this
        // one call.
        size_t before = count_of(0x0031EFD0);
        run(ctx(), func_00178BC0, d, 0x80u | 0x20u, 1u);  // both bits: the move is to the left
        if (count_of(0x0031EFD0) != before) {
            moved_at.push_back(call_no);
            EXPECT_EQ((s32)calls_to(0x0031EFD0).back().a[1], -1);
        }
        // Call 6 is the first repeat of the held button, so the scroll is sampled there, before
        // later calls can change it.
        if (call_no == 6) after_repeat = SelectSide::scroll.get(ctx(), d);
    }
    // The first repeat comes five calls after the first move and the later ones four calls apart:
    // 1, then 6, 10 and 14.
    EXPECT_EQ(moved_at, (std::vector<u32>{1, 6, 10, 14}));
    EXPECT_EQ(after_repeat, -0.82500005f);
    EXPECT_EQ(SelectSide::changed.get(ctx(), d), 1u);
    EXPECT_EQ(count_of(0x00313770), 4u);
    EXPECT_EQ(calls_to(0x00313770)[0].a[4], 64u);
    EXPECT_EQ(ld<s32>(ctx(), d + 52), -1);

    // At rest after a frame time unit: the portrait is asked for until loaded, then shown once.
    g_calls.clear();
    // Puts the side at rest by hand, with no scroll left and the timer at d + 48 at one unit, so
    // that the next call deals with the portrait.
    SelectSide::scroll.set(ctx(), d, 0.0f);
    st_f(ctx(), d + 48, 1.0f);
    g_result[slot_fn(k_cursor_table, 20)] = 5;
    run(ctx(), func_00178BC0, d, 0u, 0u);
    u32 loader = SelectSide::loader.get(ctx(), d);
    // Cell 5 has been requested from the loader, but with nothing loaded the portrait must not be
    // shown yet.
    EXPECT_EQ(ld<u16>(ctx(), loader + 112), 5u);
    EXPECT_EQ(count_of(0x0030F550), 0u);
    st<u32>(ctx(), loader + 116, mem(48));
    st<u8>(ctx(), ld<u32>(ctx(), loader + 116) + 5, 2);
    for (int i = 0; i < 2; ++i) run(ctx(), func_00178BC0, d, 0u, 0u);
    // The word at d + 52 remembers the cell on show. It was -1 after the moves and is now 5, which
    // is how the following call knows there is nothing to do.
    EXPECT_EQ(ld<s32>(ctx(), d + 52), 5);
    EXPECT_EQ(count_of(0x0030F550), 1u);  // the second call finds it shown already
    EXPECT_EQ(count_of(slot_fn(k_owner_table, 180)), 2u);
}

// On side 1 the labels are aligned to the right: the frame's width at +52 is subtracted, so a
// width of 20 gives x = 52 - 20 = 32 and one of 30 gives 44 - 30 = 14. Side 0 uses the fixed
// positions 10 and 2.
TEST_F(Side, PanelLabelsFollowTheCell) {
    struct Case {
        u32 side;
        s32 state, id;
        bool loaded;
        s32 first, second;  // label words; first -1: not written
        u32 record1_hidden;
        f32 x1, x2;
    } cases[] = {
        {0, 3, 3, true, 52, 53, 0, 10.0f, 2.0f},
        {1, 3, 3, false, 52, 53, 0, 52.0f - 20, 44.0f - 30},
        {0, 3, -1, true, -1, 134, 1, 0, 2.0f},  // the random slot
        {1, 2, 7, true, -1, 135, 1, 0, 44.0f - 30},  // locked
    };
    for (const Case& c : cases) {
        u32 d = built_side(c.side);
        SelectSide::set_up.set(ctx(), d, 1);
        u32 owners = SelectSide::sprite_owners.get(ctx(), d);
        u32 frame_a = mem(64), frame_b = mem(64);
        st<u16>(ctx(), frame_a + 52, 20);
        st<u16>(ctx(), frame_b + 52, 30);
        u32 recs0 = mem(3 * 320), recs3 = mem(2 * 320);
        for (u32 k = 0; k < 3; ++k) st<u32>(ctx(), recs0 + 320 * k + 8, class_table(11));
        for (u32 k = 0; k < 2; ++k) st<u32>(ctx(), recs3 + 320 * k + 8, class_table(12));
        st<u32>(ctx(), recs0 + 320 + 188, frame_a);
        st<u32>(ctx(), recs0 + 640 + 188, frame_b);
        SpriteOwner::records.set(ctx(), owners, recs0);
        SpriteOwner::records.set(ctx(), owners + 480, recs3);
        SpriteOwner::count.set(ctx(), owners + 480, 2);
        SelectSide::record_scales.set(ctx(), d, mem(8));
        u32 loader = SelectSide::loader.get(ctx(), d);
        st<u32>(ctx(), loader + 116, mem(48));
        st<u8>(ctx(), ld<u32>(ctx(), loader + 116), c.loaded ? 2 : 0);
        SlotRecord::state.set(ctx(), records, c.state);
        SlotRecord::id.set(ctx(), records, c.id);
        // The label word sits at a fixed address, so it is set to -1 before each case; otherwise
        // an unwritten label would still show the number from the case before.
        st<s32>(ctx(), 0x003E7D10, -1);
        g_result[slot_fn(k_cursor_table, 20)] = 0;
        run(ctx(), func_00179330, d);
        EXPECT_EQ(ld<s32>(ctx(), 0x003E7D10), c.first);
        EXPECT_EQ(ld<s32>(ctx(), 0x003E7D2C), c.second);
        EXPECT_EQ(count_of(0x0030EC50), c.loaded ? 1u : 0u);
        EXPECT_EQ(count_of(slot_fn(12, 148)), c.loaded ? 2u : 0u);
        EXPECT_EQ(count_of(slot_fn(k_owner_table, 180)), c.loaded ? 2u : 1u);
        auto hide = calls_to(slot_fn(k_owner_table, 168));
        ASSERT_FALSE(hide.empty());
        EXPECT_EQ(hide[0].a[1], c.loaded ? c.record1_hidden : 1u);  // not loaded: owner 3 hidden first
        auto x = calls_to(slot_fn(11, 124));
        // A hidden record 1 gets no position, which leaves a single call. The last call is thus
        // record 2's in every case.
        ASSERT_EQ(x.size(), c.record1_hidden ? 1u : 2u);
        if (!c.record1_hidden) { EXPECT_EQ(x[0].f[0], c.x1); }
        EXPECT_EQ(x.back().f[0], c.x2);
        EXPECT_EQ(ld<u32>(ctx(), recs0 + 188), frames + 64 * (141 + c.side));
    }
}

// The confirmed numbers follow the step value: 256 and 257 scroll in, 258 and 259 bring the owners
// in, 512 starts leaving, 768 and 769 settle a confirmed cell, and 0 is idle.
TEST_F(Side, UpdateStepsScrollInAndOutAndSettleAConfirmedCell) {
    struct Case {
        u32 side;
        // The edge of the scroll, twelve cells of 1.1. Side 0 uses the positive edge coming in and
        // the negative one going out, and side 1 the reverse.
        f32 in_from;
    } cases[] = {{0, 13.200001f}, {1, -13.200001f}};
    for (const Case& c : cases) {
        u32 d = built_side(c.side);
        g_result[0x002BFA70] = 1;
        SelectSide::step.set(ctx(), d, 256);
        run(ctx(), func_0017A3B0, d, 1.0f);
        u32 updates = 1;
        // The limit on updates turns a step that never ends into a failed count instead of a test
        // that hangs.
        while (SelectSide::step.get(ctx(), d) == 257 && updates < 100) {
            run(ctx(), func_0017A3B0, d, 1.0f);
            ++updates;
        }
        EXPECT_EQ(updates, 49u) << c.side;
        EXPECT_EQ(SelectSide::step.get(ctx(), d), 258u);
        EXPECT_EQ(SelectSide::scroll.get(ctx(), d), 0.0f);
        EXPECT_EQ(ld_f(ctx(), SelectSide::view.get(ctx(), d) + 784 + 16), c.side ? -6.0f : 6.0f);
        EXPECT_EQ(ld<s32>(ctx(), calls_to(0x00162130).at(0).a[1] + 4), c.side ? 104 : -200);
        // 258 slides owner 0 in; 259 places the others once the slide has ended, and idles.
        run(ctx(), func_0017A3B0, d, 1.0f);
        run(ctx(), func_0017A3B0, d, 1.0f);
        EXPECT_EQ(SelectSide::step.get(ctx(), d), 0u);
        EXPECT_EQ(count_of(0x0030E910), 4u);

        // Leaving: the strip scrolls out once owner 1 has faded, reaching the far edge on the 24th.
        SelectSide::step.set(ctx(), d, 512);
        // Starts at 0, unlike the count for scrolling in, because here the loop itself makes the
        // first update.
        updates = 0;
        while (SelectSide::step.get(ctx(), d) != 0 && updates < 100) {
            run(ctx(), func_0017A3B0, d, 1.0f);
            ++updates;
        }
        EXPECT_EQ(updates, 24u);
        EXPECT_EQ(SelectSide::scroll.get(ctx(), d), -c.in_from);
    }

    // Confirmed with one record of owner 3: the scale falls from 1.5 to 1.0, then one more update.
    u32 d = built_side(0);
    u32 owner3 = SelectSide::sprite_owners.get(ctx(), d) + 480;
    SpriteOwner::count.set(ctx(), owner3, 1);
    SelectSide::record_scales.set(ctx(), d, mem(8));
    u32 loader = SelectSide::loader.get(ctx(), d);
    st<u32>(ctx(), loader + 116, mem(48));
    st<u8>(ctx(), ld<u32>(ctx(), loader + 116), 2);
    g_result[slot_fn(k_cursor_table, 20)] = 0;
    SelectSide::step.set(ctx(), d, 768);
    run(ctx(), func_0017A3B0, d, 1.0f);
    EXPECT_EQ(SelectSide::step.get(ctx(), d), 769u);
    u32 updates = 1;
    while (SelectSide::step.get(ctx(), d) == 769 && updates < 200) {
        run(ctx(), func_0017A3B0, d, 1.0f);
        ++updates;
    }
    // Replays the fall in the same single-precision arithmetic. On paper 0.5 is sixty steps of
    // 1/120, but rounding may leave the scale just above 1.0 and cost one more, so the count is
    // worked out instead of written down.
    f32 s = 1.5f;
    u32 expect = 1;
    while (s > 1.0f) {
        s -= 1.0f / 120.0f;
        if (s < 1.0f) s = 1.0f;
        ++expect;
    }
    EXPECT_EQ(updates, expect);
    EXPECT_EQ(ld_f(ctx(), SelectSide::record_scales.get(ctx(), d)), 1.0f);

    // Any other step value still runs the tail: the strip, the highlight and the owners' steps.
    g_calls.clear();
    SelectSide::step.set(ctx(), d, 1000);
    run(ctx(), func_0017A3B0, d, 1.0f);
    EXPECT_EQ(count_of(0x0030CC50), 1u);
    EXPECT_EQ(count_of(slot_fn(k_owner_table, 176)), 4u);
    EXPECT_EQ(SelectSide::step.get(ctx(), d), 1000u);
}

// The Japanese set-up (0x17C050) allocates its piece array at the Japanese return address the wide
// select compares, and stops at the strip pieces' constructor, whose Japanese address no
// description gives.
TEST_F(Side, TheJapaneseSetUpStopsAtTheStripPieceConstructor) {
    // The side is built before the switch, so that only the set-up itself runs with Japanese
    // addresses.
    u32 d = side(1);
    use_japanese();
    // The death check runs the set-up in a child process, so this process goes on and can still
    // read the owner table's address below.
    EXPECT_DEATH(run(ctx(), func_0017B160, d), testing_support::unknown_japanese_datum("the strip piece constructor", 0x0030DD60));
    // Past that stop, owner 0's records are the scene's table, whose Japanese address is given.
    EXPECT_EQ((u32)SelectSide::owner_records, 0x003EE4C0u);
}

}  // namespace
