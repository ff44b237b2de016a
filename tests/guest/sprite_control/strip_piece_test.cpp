// Strip pieces: construction, the build's vertices and render state (and what it leaves out when
// an allocation fails), attach and detach, teardown, the texture coordinates from the picture's
// size and the draw pass.
#include "guest/root_object/root_object.h"
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0030DD60);
GUEST_DECLARE_EU(func_0030DA20);
GUEST_DECLARE_EU(func_0030D8A0);
GUEST_DECLARE_EU(func_0030D7F0);
GUEST_DECLARE_EU(func_0030D950);
GUEST_DECLARE2(func_0030D620, 0x0030D620, 0x00312520);
GUEST_DECLARE2(func_0030D540, 0x0030D540, 0x00312440);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_system = 0x00139590, k_root_ctor = 0x00141AA0, k_ready = 0x001419B0, k_after = 0x0014EE20,
              k_before = 0x0014EE30, k_unchild_all = 0x00240890, k_unchild = 0x00240930, k_child = 0x00240980,
              k_dirty = 0x002A1E20, k_stream_ctor = 0x002A25B0, k_bind_list = 0x002A2670, k_take_off = 0x002A27A0,
              k_vrec = 0x002A2950, k_e24 = 0x002A2B00, k_e20 = 0x002A2B20, k_e16 = 0x002A2B50, k_e8 = 0x002A2BB0,
              k_unlist = 0x002A3210, k_entry = 0x002AAE30, k_append = 0x002AB090, k_identity = 0x002AC130,
              k_fix = 0x002B0F60, k_fba = 0x002B0F90, k_alpha = 0x002B0FA0, k_ztest = 0x002B12E0,
              k_datest = 0x002B1310, k_atest = 0x002B1350, k_test_ctor = 0x002B1430, k_colour_ctor = 0x002B2810,
              k_draw_ctor = 0x002B4C60, k_pass = 0x002B77B0, k_unbind = 0x002B79D0, k_bind = 0x002B7A10;
constexpr u32 k_piece = 0x00C00000, k_sys = 0x00C10000, k_scene = 0x00C11000, k_lists = 0x00C12000,
              k_list = 0x00C13000, k_array = 0x00C14000, k_streams = 0x00C20000, k_picture = 0x00C30000,
              k_size = 0x00C31000;

// Each test works on one piece of 544 bytes. Inside it lie the test-state packet at +32, the root
// part at +84 and the packet block at +112; the words at +8, +12 and +16 point to the three parts
// a build allocates, and +20 to the picture.
class StripPieceTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_system, k_root_ctor, k_ready, k_after, k_before, k_unchild_all, k_unchild,
                                   k_child, k_dirty, k_stream_ctor, k_bind_list, k_take_off, k_vrec, k_e24, k_e20,
                                   k_e16, k_e8, k_unlist, k_entry, k_append, k_identity, k_fix, k_fba, k_alpha,
                                   k_ztest, k_datest, k_atest, k_test_ctor, k_colour_ctor, k_draw_ctor, k_pass,
                                   k_unbind, k_bind});
        install(0, fakes);
        answers[k_system] = k_sys;
        // Attach follows this chain from the system to the scene, its lists, one list and that
        // list's array. The 777 at +40 is what a detach must copy into the root part's stamp.
        st<u32>(ctx(), k_sys + 12, k_scene);
        st<s32>(ctx(), k_sys + 40, 777);
        st<u32>(ctx(), k_scene + 208, k_lists);
        answers[k_entry] = k_list;
        st<u32>(ctx(), k_list, k_array);
        st<u32>(ctx(), k_array + 16, 5);
        // Element i of the stream accessed by `fn` lies at a block of its own.
        u32 n = 0;
        for (u32 fn : {k_e8, k_e16, k_e20, k_e24}) {
            // Elements are 16 bytes apart and each accessor has 0x100 bytes to itself, in the
            // order of the loop: k_e8 at +0, k_e16 at +0x100, k_e20 at +0x200, k_e24 at +0x300.
            // Element 3 of k_e16 is therefore at k_streams + 0x130.
            u32 base = k_streams + 0x100 * n++;
            actions[fn] = [base](GuestContext* c) { set_reg(c, V0, base + 16 * arg<1>(c)); };
        }
        // The fill shows which bytes of an element the code leaves unwritten.
        for (u32 i = 0; i < 0x400; i += 4) st<u32>(ctx(), k_streams + i, 0xEEEEEEEE);
        // The parts' constructors give them fake tables.
        actions[k_draw_ctor] = [](GuestContext* c) { st<u32>(c, arg<0>(c), k_record_table); };
        // The real constructors do not run, so these put a table where later virtual calls look
        // for it: at +0 in this part, but at +48 in the colour part.
        actions[k_vrec] = [](GuestContext* c) { st<u32>(c, arg<0>(c), k_root_table); };
        actions[k_colour_ctor] = [](GuestContext* c) { st<u32>(c, arg<0>(c) + 48, k_owner_table); };
    }
    // A constructed piece with its parts at the owned places and fake tables throughout.
    void piece() {
        for (u32 i = 0; i < 544; i += 4) st<u32>(ctx(), k_piece + i, 0);
        go(func_0030DD60, {k_piece, 1});
        // The constructor writes the class's own tables, so the fakes can go in only after it has
        // run. Each of the three gets a different table or slot range, which lets the trace tell
        // them apart.
        st<u32>(ctx(), k_piece + 84 + 16, k_root_table);
        st<u32>(ctx(), k_piece + 112 + 328, k_record_table);  // the packet block's
        st<u32>(ctx(), k_piece + 32 + 8, k_owner_table);      // the test-state packet's
        calls.clear();
    }
    void go(GuestFunction fn, std::vector<u32> a) {
        calls.clear();
        for (size_t i = 0; i < a.size(); ++i) set_reg(ctx(), k_arg_regs[i], a[i]);
        fn(ctx(), 0);
    }
    f32 f(u32 a) { return ld_f(ctx(), a); }
};

// 1 builds the root part and the packet block inside the piece. With 0x10000, whose low half is 0,
// both are taken as already built elsewhere: the pointers at +0 and +4 are kept and only the
// test-state constructor runs.
TEST_F(StripPieceTest, ConstructorInBothCharges) {
    for (u32 in_charge : {1u, 0x10000u}) {
        // The fill is non-zero so that the zeros checked in the part words prove a write.
        for (u32 i = 0; i < 544; i += 4) st<u32>(ctx(), k_piece + i, 0xCDCDCDCD);
        u32 root = in_charge == 1 ? k_piece + 84 : 0x00C40000, stream = in_charge == 1 ? k_piece + 112 : 0x00C50000;
        if (in_charge != 1) {
            st<u32>(ctx(), k_piece, root);
            st<u32>(ctx(), k_piece + 4, stream);
        }
        go(func_0030DD60, {k_piece, in_charge});
        EXPECT_EQ(reg(ctx(), V0), k_piece);
        EXPECT_EQ(order(), in_charge == 1 ? (std::vector<u32>{k_root_ctor, k_stream_ctor, k_test_ctor})
                                          : (std::vector<u32>{k_test_ctor}));
        EXPECT_EQ(ld<u32>(ctx(), k_piece), root);
        EXPECT_EQ(ld<u32>(ctx(), k_piece + 80), 0x004DD9B0u);
        EXPECT_EQ(ld<u32>(ctx(), root + 16), 0x004DD9D0u);
        // The word after the table holds the distance from where the root part is to its place
        // inside the piece. It is 0 when the part is in place; for a root at 0x00C40000 it is
        // 0x00C00054 - 0x00C40000, which wraps to 0xFFFC0054.
        EXPECT_EQ(ld<u32>(ctx(), root + 20), k_piece + 84 - root);
        EXPECT_EQ(ld<u32>(ctx(), stream + 144), 0x004DD9F4u);
        // The packet block keeps the same kind of distance at +416.
        EXPECT_EQ(ld<u32>(ctx(), stream + 416), k_piece + 112 - stream);
        for (u32 w : {8u, 12u, 16u, 20u}) EXPECT_EQ(ld<u32>(ctx(), k_piece + w), 0u);
    }
}

TEST_F(StripPieceTest, BuildWritesTheQuadAndItsRenderState) {
    piece();
    st_f(ctx(), k_size, 48.0f);
    st_f(ctx(), k_size + 4, 64.0f);
    // This fixes where the next allocation lands, so finding the draw part at k_heap proves it is
    // allocated first.
    next_block = k_heap;
    go(func_0030DA20, {k_piece, k_size});
    u32 draw = ld<u32>(ctx(), k_piece + 12), vrec = ld<u32>(ctx(), k_piece + 8), colour = ld<u32>(ctx(), k_piece + 16);
    EXPECT_EQ(draw, k_heap);
    EXPECT_EQ(of(0x00100670).size(), 3u);
    // The left pair comes before the right, and within a pair the corner at full height comes
    // before the one at 0. The texture coordinates below follow the same order.
    const f32 pos[4][2] = {{0, 64}, {0, 0}, {48, 64}, {48, 0}};
    const f32 uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(f(k_streams + 16 * i), pos[i][0]);
        EXPECT_EQ(f(k_streams + 16 * i + 4), pos[i][1]);
        EXPECT_EQ(f(k_streams + 16 * i + 8), 0.0f);
        EXPECT_EQ(f(k_streams + 16 * i + 12), 1.0f);
        EXPECT_EQ(f(k_streams + 0x100 + 16 * i), uv[i][0]);
        EXPECT_EQ(f(k_streams + 0x100 + 16 * i + 4), uv[i][1]);
        EXPECT_EQ(ld<u32>(ctx(), k_streams + 0x200 + 16 * i), 0x80808080u);
        // The first two elements get a value with only the top bit set; the last two must keep the
        // fill.
        EXPECT_EQ(ld<u64>(ctx(), k_streams + 0x300 + 16 * i), i < 2 ? 0x8000000000000000ull : 0xEEEEEEEEEEEEEEEEull);
    }
    // The part at +8 is linked to the colour part through its word at +32, and is itself
    // constructed over the draw part.
    EXPECT_EQ(ld<u32>(ctx(), vrec + 32), colour);
    EXPECT_EQ(of(k_vrec).at(0).a[1], draw);
    auto a = of(k_alpha).at(0);
    EXPECT_EQ((std::vector<u32>{a.a[0], a.a[1], a.a[2], a.a[3], a.a[4], a.a[5]}),
              (std::vector<u32>{k_piece + 112 + 320, 0, 1, 0, 1, 0}));
    auto t = of(k_atest).at(0);
    EXPECT_EQ((std::vector<u32>{t.a[0], t.a[1], t.a[2], t.a[3], t.a[4]}), (std::vector<u32>{k_piece + 32, 1, 5, 120, 3}));
    EXPECT_EQ(of(k_ztest).at(0).a[2], 2u);
    EXPECT_EQ(of(k_fix).at(0).a[1], 128u);
    EXPECT_EQ(of(k_fix).at(0).a[3], 128u);
    EXPECT_EQ(of(k_dirty).size(), 2u);
    EXPECT_EQ(ld<u32>(ctx(), k_piece + 112 + 140) & 1, 1u);
    EXPECT_EQ(f(k_piece + 112 + 204), 1.0f);
    EXPECT_EQ(of(k_bind).at(0).a[1], vrec);
    EXPECT_EQ(of(k_record_fn + 12).size(), 2u);  // the packet block's, twice
    EXPECT_EQ(of(k_owner_fn + 12).size(), 1u);   // the test-state packet's, last
    EXPECT_EQ(calls.back().what, k_owner_fn + 12);
    // The piece has no picture during a build, so the call that goes with one must not appear.
    EXPECT_TRUE(of(k_before).empty());
}

// A part whose allocation fails is left 0 and nothing is written through it.
TEST_F(StripPieceTest, BuildWithoutSomeOfItsParts) {
    struct Row {
        u32 fails;
        u32 vertex_writes;  // position elements asked
        bool vertex_steps;
    };
    // 160 bytes is the draw part at +12, 48 the part at +8 and 64 the colour part at +16. Without
    // the first no vertex is written, without the second both binding steps are left out, and
    // without the third only the link to it is 0.
    const Row rows[] = {{160, 0, true}, {48, 4, false}, {64, 4, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fails);
        // A build leaves its parts in the piece, so each row starts from a fresh one; the failing
        // size is chosen after that.
        piece();
        fail_bytes = row.fails;
        st_f(ctx(), k_size, 8.0f);
        st_f(ctx(), k_size + 4, 8.0f);
        go(func_0030DA20, {k_piece, k_size});
        EXPECT_EQ(of(k_e8).size(), row.vertex_writes);
        EXPECT_EQ(of(k_bind_list).size(), row.vertex_steps ? 1u : 0u);
        EXPECT_EQ(of(k_bind).size(), row.vertex_steps ? 1u : 0u);
        if (row.fails == 64) { EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), k_piece + 8) + 32), 0u); }
        EXPECT_EQ(of(k_atest).size(), 1u);  // the render state is set all the same
        EXPECT_EQ(of(k_identity).size(), 1u);
    }
}

TEST_F(StripPieceTest, AttachDetachAndTeardown) {
    piece();
    go(func_0030D8A0, {k_piece, 0});
    EXPECT_EQ(of(k_child).at(0).a[0], 0x00539670u);
    EXPECT_EQ(of(k_child).at(0).a[1], k_piece + 112);
    EXPECT_EQ(of(k_entry).at(0).a[0], k_lists);
    EXPECT_EQ(of(k_entry).at(0).a[1], 1u);
    auto app = of(k_append).at(0);
    // The append gets the array, the packet block and the array's own word at +16, which SetUp
    // made 5.
    EXPECT_EQ(app.a[0], k_array);
    EXPECT_EQ(app.a[1], k_piece + 112);
    EXPECT_EQ(app.a[2], 5u);
    EXPECT_EQ(ld<u32>(ctx(), k_piece + 84), 1u);
    EXPECT_EQ(ld<u8>(ctx(), k_piece + 84 + 8), 0u);

    // Detach: stamped only when the entry answers 1.
    for (auto [ready, state, stamp] : {std::tuple<u32, u32, s32>{1, 2, 777}, {0, 1, 0}}) {
        // Both fields are put back before each round. With an answer of 0 they must keep these
        // values; with 1 the state goes to 2 and the stamp to 777.
        RootObject::state.set(ctx(), k_piece + 84, 1);
        RootObject::stamp.set(ctx(), k_piece + 84, 0);
        answers[k_ready] = ready;
        go(func_0030D7F0, {k_piece, 0x00C60000});
        EXPECT_EQ(of(k_unlist).at(0).a[0], 0x00C60000u);
        EXPECT_EQ(RootObject::state.get(ctx(), k_piece + 84), state);
        EXPECT_EQ(RootObject::stamp.get(ctx(), k_piece + 84), stamp);
    }

    // Teardown with its parts, then with none.
    u32 draw = 0x00C70000, vrec = 0x00C71000, colour = 0x00C72000;
    // Three different tables let the trace name the part released: the record table for draw, the
    // root table for vrec and the owner table for colour.
    st<u32>(ctx(), draw, k_record_table);
    st<u32>(ctx(), vrec, k_root_table);
    st<u32>(ctx(), colour + 48, k_owner_table);
    st<u32>(ctx(), k_piece + 8, vrec);
    st<u32>(ctx(), k_piece + 12, draw);
    st<u32>(ctx(), k_piece + 16, colour);
    st<u32>(ctx(), k_piece + 20, k_picture);
    go(func_0030D950, {k_piece});
    // k_take_off comes before the draw part's release and k_unbind before that of the part at +8;
    // the children are dropped last.
    EXPECT_EQ(order(), (std::vector<u32>{k_ready, k_take_off, k_record_fn + 24, k_unbind, k_root_fn + 8,
                                         k_owner_fn + 8, k_unchild_all}));
    for (u32 w : {8u, 12u, 16u, 20u}) EXPECT_EQ(ld<u32>(ctx(), k_piece + w), 0u);
    // With only the picture put back, its word is still cleared, and no call is made on the
    // picture itself.
    st<u32>(ctx(), k_piece + 20, k_picture);
    go(func_0030D950, {k_piece});
    EXPECT_EQ(order(), (std::vector<u32>{k_ready, k_unchild_all}));
    EXPECT_EQ(ld<u32>(ctx(), k_piece + 20), 0u);
}

TEST_F(StripPieceTest, TextureCoordinatesFromThePictureSize) {
    struct Row {
        u16 w, h;
        f32 left, right, top, bottom;
    };
    // Each edge is half a texel inside the picture, divided by the size rounded up to a power of
    // two: for 100 that is 0.5 / 128 and 99.5 / 128. A width of 0 rounds up to 1 and puts the
    // right edge at -0.5. 40000 is read as unsigned and rounds up to 65536, more than a halfword
    // can hold.
    const Row rows[] = {
        {100, 50, 0.00390625f, 0.77734375f, 0.0078125f, 0.7734375f},
        {256, 256, 0.001953125f, 0.998046875f, 0.001953125f, 0.998046875f},
        {1, 1, 0.5f, 0.5f, 0.5f, 0.5f},
        {0, 1, 0.5f, -0.5f, 0.5f, 0.5f},
        {40000, 1, 0.5f / 65536, 39999.5f / 65536, 0.5f, 0.5f},
    };
    piece();
    // No object is needed at this address, because the accessors are fakes and the test only
    // compares the pointer handed to them.
    st<u32>(ctx(), k_piece + 12, 0x00C70000);
    st<u32>(ctx(), k_piece + 20, k_picture);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.w);
        st<u16>(ctx(), k_picture + 52, row.w);
        st<u16>(ctx(), k_picture + 54, row.h);
        go(func_0030D620, {k_piece});
        ASSERT_EQ(of(k_e16).size(), 4u);
        EXPECT_EQ(of(k_e16)[0].a[0], 0x00C70000u);
        // The corners come in the build's order, so every vertex keeps its own corner of the
        // picture.
        const f32 want[4][2] = {{row.left, row.bottom}, {row.left, row.top}, {row.right, row.bottom}, {row.right, row.top}};
        for (u32 k = 0; k < 4; ++k) {
            EXPECT_EQ(f(k_streams + 0x100 + 16 * k), want[k][0]) << k;
            EXPECT_EQ(f(k_streams + 0x100 + 16 * k + 4), want[k][1]) << k;
            // Only the two coordinates are written; the word after them keeps the fill.
            EXPECT_EQ(ld<u32>(ctx(), k_streams + 0x100 + 16 * k + 8), 0xEEEEEEEEu);
        }
    }
}

TEST_F(StripPieceTest, DrawPass) {
    piece();
    // The picture's slot +16 is recorded under the same number as the packet block's, which is why
    // the row with a picture lists k_record_fn + 16 twice.
    st<u32>(ctx(), k_picture + 60, k_record_table);  // the picture's table, as the packet block's
    struct Row {
        u32 ready, hidden;
        bool picture;
        std::vector<u32> order;
    };
    // Two questions come before any drawing. A 0 from k_ready ends the pass at once, and a
    // non-zero answer from the root part's slot +32 ends it next. Without a picture, k_before,
    // k_after and the picture's own slot drop out and the rest stays in order.
    const Row rows[] = {
        {0, 0, true, {k_ready}},
        {1, 1, true, {k_ready, k_root_fn + 32}},
        {1, 0, false, {k_ready, k_root_fn + 32, k_record_fn + 16, k_owner_fn + 16, k_pass}},
        {1, 0, true,
         {k_ready, k_root_fn + 32, k_record_fn + 16, k_before, k_record_fn + 16, k_owner_fn + 16, k_pass, k_after}},
    };
    for (const Row& row : rows) {
        answers[k_ready] = row.ready;
        answers[k_root_fn + 32] = row.hidden;
        st<u32>(ctx(), k_piece + 20, row.picture ? k_picture : 0);
        go(func_0030D540, {k_piece, 0x11, 0x22});
        EXPECT_EQ(order(), row.order);
        // Rows that stop early make one or two calls; the two that reach the pass make five and
        // eight.
        if (row.order.size() > 4) {
            auto pass = of(k_pass).at(0);
            EXPECT_EQ(pass.a[0], k_piece + 112);
            EXPECT_EQ(pass.a[1], 0x11u);
            EXPECT_EQ(pass.a[2], 0x22u);
            for (const Call& c : calls) {
                if (c.what == k_record_fn + 16 || c.what == k_owner_fn + 16) { EXPECT_EQ(c.a[1], 0x11u); }
            }
        }
    }
    // The closing entry: the picture's closing call alone.
    calls.clear();
    // This entry lies inside the function and expects the picture already in $a0. It is called
    // without go(), so the trace is cleared by hand.
    set_reg(ctx(), A0, k_picture);
    func_0030D540(ctx(), 0x0030D600);
    EXPECT_EQ(order(), (std::vector<u32>{k_after}));
    EXPECT_EQ(calls[0].a[0], k_picture);
}

}  // namespace
}  // namespace sctest
