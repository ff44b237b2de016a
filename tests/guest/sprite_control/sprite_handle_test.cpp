// Sprite handles: the bar's quad and message panel built, placed, coloured, faded, set in depth,
// attached, asked and destroyed.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
// Runs a sprite handle through its life in guest memory, with the functions it calls faked and
// recorded. The fixture fills the handle with a marker, initialises it, and has the fake quad and
// panel constructors leave just the tables, pointers and counts that later calls read. The tests
// build the quad before the panel, change both through the one handle, and read the outcome from
// memory or from the recorded calls. That record keeps growing, so a test clears it before a step
// whose calls it counts or puts in order.
GUEST_DECLARE2(func_00311150, 0x00311150, 0x00315F90);
GUEST_DECLARE2(func_00311050, 0x00311050, 0x00315E90);
GUEST_DECLARE2(func_00310D60, 0x00310D60, 0x00315BA0);
GUEST_DECLARE_EU(func_003110C0);
GUEST_DECLARE2(func_00310B90, 0x00310B90, 0x003159D0);
GUEST_DECLARE2(func_00310B20, 0x00310B20, 0x00315960);
GUEST_DECLARE2(func_00310A20, 0x00310A20, 0x00315860);
GUEST_DECLARE_EU(func_00310900);
GUEST_DECLARE2(func_003109B0, 0x003109B0, 0x003157F0);
GUEST_DECLARE2(func_00310D10, 0x00310D10, 0x00315B50);
GUEST_DECLARE2(func_00310F10, 0x00310F10, 0x00315D50);
GUEST_DECLARE2(func_00310FD0, 0x00310FD0, 0x00315E10);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_free = 0x001004B0, k_ready = 0x001419B0, k_message = 0x00144A60, k_group = 0x00145EF0,
              k_storage = 0x0014B840, k_quad_ctor = 0x0014BAD0, k_depth = 0x0014E7A0, k_alpha = 0x00162CD0,
              k_move = 0x0016DE00, k_panel_ctor = 0x00174660;
constexpr u32 k_h = 0x00C00000, k_pos = 0x00C10000, k_cols = 0x00C11000, k_qroot = 0x00C12000;

class SpriteHandleTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_free, k_ready, k_message, k_group, k_storage, k_quad_ctor, k_depth, k_alpha,
                                   k_move, k_panel_ctor});
        install(0, fakes);
        // This fake must write as well as be recorded: it stores the float at byte 12, the fourth
        // component of a 16-byte colour, which the opacity check later reads at panel + 208 + 12.
        actions[k_alpha] = [](GuestContext* c) { st_f(c, arg<0>(c) + 12, arg_f<0>(c)); };
        // Leaves the quad usable after construction: a table at 8, a pointer at 12 to a separate
        // base that has its own table at 16, the point and colour arrays, and a point count of 4.
        actions[k_quad_ctor] = [](GuestContext* c) {
            u32 q = arg<0>(c);
            st<u32>(c, q + 8, k_record_table);
            st<u32>(c, q + 12, k_qroot);
            st<u32>(c, q + 160, k_pos);
            st<u32>(c, q + 164, k_cols);
            st<u16>(c, q + 168, 4);
        };
        // Byte 505 starts as 0x01 so that the tests can tell whether creating the panel adds bit
        // 0x80 or leaves the byte alone.
        actions[k_panel_ctor] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 768, k_owner_table);
            st<u32>(c, arg<0>(c) + 812, k_root_table);  // the frame's
            st<u8>(c, arg<0>(c) + 505, 0x01);
        };
        // The frame move: both rectangles to (left, top), sizes kept.
        actions[k_move] = [](GuestContext* c) {
            u32 fr = arg<0>(c);
            // The sizes are taken before left and top are overwritten; computed afterwards they
            // would be wrong by the distance moved.
            f32 w = ld_f(c, fr + 12) - ld_f(c, fr + 4), hgt = ld_f(c, fr + 16) - ld_f(c, fr + 8);
            st_f(c, fr + 4, arg_f<0>(c));
            st_f(c, fr + 8, arg_f<1>(c));
            st_f(c, fr + 12, arg_f<0>(c) + w);
            st_f(c, fr + 16, arg_f<1>(c) + hgt);
        };
        st<u32>(ctx(), k_qroot + 16, k_root_table);
        // The marker shows which words the initialiser leaves alone: word 108 must still hold it
        // afterwards.
        for (u32 i = 0; i < 128; i += 4) st<u32>(ctx(), k_h + i, 0xCDCDCDCD);
        call(ctx(), func_00311150, 0u, k_h);
    }
    u32 panel() { return SpriteHandle::panel.get(ctx(), k_h); }
};

TEST_F(SpriteHandleTest, BuildPlaceAndPaint) {
    EXPECT_EQ(ld<u32>(ctx(), k_h), 0u);
    EXPECT_EQ(ld_f(ctx(), k_h + 16 + 12), 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_h + 64), 0.0f);
    EXPECT_EQ(SpriteHandle::opacity.get(ctx(), k_h), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_h + 108), 0xCDCDCDCDu);
    call(ctx(), func_00311050, 0u, k_h);
    EXPECT_EQ(of(k_storage).at(0).a[1], 4u);
    EXPECT_EQ(SpriteHandle::width.get(ctx(), k_h), 1.0f);
    call(ctx(), func_00310D60, 0u, k_h, 0x00C20000u, 0u, 0u);
    ASSERT_NE(panel(), 0u);
    EXPECT_EQ(SpriteHandle::panel_width.get(ctx(), k_h), 512.0f);
    EXPECT_EQ(SpriteHandle::panel_height.get(ctx(), k_h), 128.0f);
    auto frame = of(k_owner_fn + 348).at(0);
    EXPECT_EQ(frame.a[2], 0x00C20000u);
    EXPECT_EQ(ld_f(ctx(), frame.a[1]), 16.0f);
    EXPECT_EQ(ld_f(ctx(), frame.a[1] + 12), 128.0f);
    EXPECT_EQ(ld_f(ctx(), panel() + 452), 24.0f);
    EXPECT_EQ(of(k_group).at(0).a[1], 5u);
    // A last argument of 0 adds 0x80 to the constructor's 0x01. The other test passes 1 and finds
    // the byte still 0x01.
    EXPECT_EQ(ld<u8>(ctx(), panel() + 505), 0x81u);

    // 512 x 48 at (0, 384): the quad's corners, the panel frame 16 in and 4 up.
    for (u32 i = 0; i < 16; i += 4) st_f(ctx(), panel() + 816 + i, 0.0f);
    call(ctx(), func_00310B20, 0u, k_h, 512.0f, 48.0f);
    call(ctx(), func_00310B90, 0u, k_h, 0.0f, 384.0f);
    // The points run left-top, left-bottom, right-top, right-bottom, as x and y pairs; the bottom
    // is 384 + 48 = 432.
    const f32 corners[8] = {0, 384, 0, 432, 512, 384, 512, 432};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ld_f(ctx(), k_pos + 4 * i), corners[i]) << i;
    // Left is 0 + 16, top 384 - 4, right 16 + 512 and bottom 380 + 128: the panel has its own
    // height of 128, not the quad's 48.
    const f32 rect[4] = {16, 380, 528, 508};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), panel() + 816 + 4 * i), rect[i]) << i;
    EXPECT_EQ(ld_f(ctx(), panel() + 184), 128.0f);

    // Depth: the frame a tenth above, as the nearest float.
    call(ctx(), func_003109B0, 0u, k_h, 150000.0f);
    // Floats near 150000 are 1/64 apart, so a tenth is 6.4 steps and rounds to 6, which is
    // 0.09375.
    EXPECT_EQ(ld_f(ctx(), panel() + 832), 150000.09375f);
    EXPECT_EQ(of(k_depth).at(0).f[0], 150000.0f);

    // Opacity over the base alphas (1.0 after initialisation), then new colours.
    calls.clear();
    call(ctx(), func_00310900, 0u, k_h, 0.5f);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), k_cols + 16 * i + 12), 0.5f);
    EXPECT_EQ(ld_f(ctx(), panel() + 208 + 12), 0.5f);
    u32 src = 0x00C30000;
    for (u32 i = 0; i < 4; ++i) {
        st_f(ctx(), src + 16 * i, 0.1f * i);
        st_f(ctx(), src + 16 * i + 12, 0.25f * i);
    }
    call(ctx(), func_00310A20, 0u, k_h, src);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(ld_f(ctx(), k_cols + 16 * i), 0.1f * i);
        // The quad shows opacity times base alpha, while the handle keeps the base unscaled, so a
        // later opacity change does not compound. For i = 2 the base is 0.5 and the quad gets
        // 0.25.
        EXPECT_EQ(ld_f(ctx(), k_cols + 16 * i + 12), 0.5f * 0.25f * i);
        EXPECT_EQ(ld_f(ctx(), k_h + 16 + 16 * i + 12), 0.25f * i);
    }
}

TEST_F(SpriteHandleTest, MessagesAttachQueryAndDestroy) {
    call(ctx(), func_00311050, 0u, k_h);
    call(ctx(), func_00310D60, 0u, k_h, 0u, 0u, 1u);
    EXPECT_EQ(ld<u8>(ctx(), panel() + 505), 0x01u);
    EXPECT_EQ(SpriteHandle::flush.get(ctx(), k_h), 1u);
    call(ctx(), func_00310F10, 0u, k_h, 0x00C40000u);
    EXPECT_EQ(SpriteHandle::target.get(ctx(), k_h), 0x00C40000u + 672);
    EXPECT_EQ(of(k_record_fn + 48).at(0).a[1], 0x00C40000u + 672);
    calls.clear();
    answers[k_ready] = 1;
    call(ctx(), func_00310F10, 0u, k_h, 0u);
    // A null argument stays null: the 672 is not added to it. With k_ready answering 1 the quad's
    // slot 48 is not called, and with 0 it is called with a null target.
    EXPECT_EQ(SpriteHandle::target.get(ctx(), k_h), 0u);
    EXPECT_TRUE(of(k_record_fn + 48).empty());
    answers[k_ready] = 0;
    calls.clear();
    call(ctx(), func_00310F10, 0u, k_h, 0u);
    EXPECT_EQ(of(k_record_fn + 48).at(0).a[1], 0u);

    call(ctx(), func_00310D10, 0u, k_h, 0x10007u);
    // Only the low 16 bits of the argument reach the message call: 0x10007 arrives as 7.
    EXPECT_EQ(of(k_message).at(0).a[1], 7u);
    EXPECT_EQ(ld<u16>(ctx(), panel() + 940), 10u);
    EXPECT_EQ(ld<u8>(ctx(), panel() + 976) & 1, 1u);

    // Finished: the panel first; a 0 stops the question.
    struct Row {
        std::deque<u32> panel, quad;
        u32 result;
        size_t asked;
    };
    // In the first row the panel answers 0, so the quad is not asked and one call is recorded. The
    // other two rows need both answers, and the result is 1 only when both are 1.
    const Row rows[] = {{{0}, {1}, 0, 1}, {{1}, {0}, 0, 2}, {{1}, {1}, 1, 2}};
    for (const Row& row : rows) {
        sequences[k_owner_fn + 404] = row.panel;
        sequences[k_root_fn + 24] = row.quad;
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00310FD0, 0u, k_h), row.result);
        EXPECT_EQ(calls.size(), row.asked);
    }

    // Destroy: both parts with their deleting calls; the handle freed for a positive flag.
    for (auto [flag, freed] : {std::pair<u32, bool>{0, false}, {1, true}, {0x8000, false}}) {
        // Both parts are planted anew on each pass because the destructor clears them. They need
        // no more than the table words, at 768 and 8, through which their deleting calls go.
        SpriteHandle::panel.set(ctx(), k_h, 0x00C50000);
        st<u32>(ctx(), 0x00C50000 + 768, k_owner_table);
        SpriteHandle::quad.set(ctx(), k_h, 0x00C60000);
        st<u32>(ctx(), 0x00C60000 + 8, k_record_table);
        calls.clear();
        EXPECT_EQ(call(ctx(), func_003110C0, 0u, k_h, flag), k_h);
        // The panel goes before the quad. The flag is read as a signed 16-bit number, so 0x8000 is
        // negative and does not free the handle.
        std::vector<u32> want{k_owner_fn + 156, k_record_fn + 8};
        if (freed) want.push_back(k_free);
        EXPECT_EQ(order(), want);
        EXPECT_EQ(ld<u64>(ctx(), k_h), 0u);
    }
    // Without parts, finished.
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00310FD0, 0u, k_h), 1u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace sctest
