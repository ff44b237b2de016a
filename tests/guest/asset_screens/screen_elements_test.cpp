// The picture elements: the create command's record and flags by pass, the show command's waits,
// single binding, placement, colour bytes and edge rules, and the finish command.
#include "guest/screens/scripted_scene.h"
#include "tests/guest/asset_screens/as_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001B0A70);
GUEST_DECLARE_EU(func_001AFE60);
GUEST_DECLARE2(func_001AF680, 0x001AF680, 0x001B0AB0);
GUEST_DECLARE_EU(func_001AE250);
GUEST_DECLARE_EU(func_001AE8D0);
GUEST_DECLARE_EU(func_001AF970);
GUEST_DECLARE_EU(func_001AFB30);
GUEST_DECLARE_EU(func_001B05D0);
GUEST_DECLARE_EU(func_001AEF70);
GUEST_DECLARE_EU(func_001AE520);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_release = 0x003219B0, k_loading = 0x00321BE0, k_data = 0x00321A60, k_acquire = 0x00321EA0,
              k_slot_file = 0x00321F90, k_bind = 0x001A4060, k_draw = 0x001A4000, k_files = 0x001A4030,
              k_red = 0x00162D00, k_green = 0x00162CF0, k_blue = 0x00162CE0, k_alpha = 0x00162CD0,
              k_bytes = 0x0015F270, k_black = 0x0015F450, k_rect = 0x0016E330, k_layer_update = 0x0016E300,
              k_hook = 0x001A3F00, k_clock_set = 0x001CB020, k_file_index = 0x00157370, k_point = 0x00149480;
constexpr u32 k_layer_vt = 0x00006000, k_layer_slots = 0x00030000, k_sprite_vt = 0x00006400,
              k_sprite_slots = 0x00031000;

class ScreenElementsTest : public AssetScreenTest {
protected:
    void SetUp() override {
        AssetScreenTest::SetUp();
        fake({k_release, k_loading, k_data, k_acquire, k_slot_file, k_bind, k_draw, k_files, k_red, k_green, k_blue,
              k_alpha, k_bytes, k_black, k_rect, k_layer_update, k_hook, k_clock_set, k_file_index, k_point});
        table(k_layer_vt, k_layer_slots);
        table(k_sprite_vt, k_sprite_slots);
        layer_ = mem(512);
        sprite_ = mem(128);
        st<u32>(ctx(), layer_ + 40, k_layer_vt);
        st<u32>(ctx(), layer_ + 248, sprite_);
        st<u32>(ctx(), sprite_ + 80, k_sprite_vt);
        st<u32>(ctx(), screen_ + 160, layer_);
        st<s32>(ctx(), screen_ + 1868, -1);
        on(k_file_index, [](GuestContext* c) { return (u32)ld<u8>(c, arg<0>(c)); });  // a name's first letter
        on(k_acquire, [](GuestContext* c) { return arg<0>(c) == 0 ? 0xFFFFFFFFu : arg<0>(c) + 1000; });
        on(k_sprite_slots + 76, [this](GuestContext* c) {
            for (u32 k = 0; k < 4; ++k) st<s32>(c, arg<0>(c) + 4 * k, rect_[k]);
            return arg<0>(c);
        });
        on(k_sprite_slots + 72, [](GuestContext* c) {
            for (u32 k = 0; k < 4; ++k) st<u32>(c, arg<0>(c) + 4 * k, 0x11 * (k + 1));
            return arg<0>(c);
        });
    }
    u32 create(std::vector<Arg> values, u32 phase = 1) {
        run(ctx(), func_001B0A70, screen_, args(values), phase);
        return ld<u32>(ctx(), screen_ + 1672 + 4 * (u32)values[0].i);
    }
    u32 layer_ = 0, sprite_ = 0;
    s32 rect_[4] = {0, 0, 0, 0};
};

TEST_F(ScreenElementsTest, CreateBuildsTheRecordInThePreparationPass) {
    st<u8>(ctx(), screen_ + 1088, 7);
    for (u32 k = 0; k < 12; ++k) st<u32>(ctx(), screen_ + 1624 + 4 * k, 0x100 + k);
    st<u32>(ctx(), screen_ + 248, 0x12345678);
    u32 r = create({I(3)});
    ASSERT_NE(r, 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4), 0u);
    EXPECT_EQ(ld<s32>(ctx(), r + 8), -1);
    EXPECT_EQ(ld<s32>(ctx(), r + 16), -1);
    const u8 flags[4] = {1, 1, 0, 0};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld<u8>(ctx(), r + 20 + k), flags[k]) << k;
    EXPECT_EQ(ld_f(ctx(), r + 24), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), r + 28 + 44), 0x10Bu);
    EXPECT_EQ(ld<u32>(ctx(), r + 120), r + 76);
    EXPECT_EQ(ld<u32>(ctx(), r + 128), r + 92);
    EXPECT_EQ(ld<u8>(ctx(), r + 240), 1u);
    EXPECT_EQ(ld<u32>(ctx(), r + 108), 0x12345678u);  // over the 128s the colour-pair record set
    EXPECT_EQ(calls_to(k_point).size(), 14u);
    EXPECT_EQ(ld<u8>(ctx(), screen_ + 1088), 7u);

    struct Case {
        s32 p4;
        u8 b20, b22;
    } cases[] = {{2, 1, 1}, {0, 0, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        u32 x = create({I(4), N("A"), N("B"), I(c.p4), I(0), I(0)});
        EXPECT_EQ(ld<u8>(ctx(), x + 20), c.b20) << c.p4;
        EXPECT_EQ(ld<u8>(ctx(), x + 22), c.b22) << c.p4;
        EXPECT_EQ(ld<u8>(ctx(), x + 21), 0u);
        EXPECT_EQ(ld<u8>(ctx(), x + 23), 1u);
        EXPECT_EQ(ld_f(ctx(), x + 24), 0.0f);
        EXPECT_EQ(ld<u32>(ctx(), x + 4), (u32)'A');
        EXPECT_EQ(ld<s32>(ctx(), x + 16), 'B' + 1000);
    }
    // Again for the same index: the first record's slots are released and it is freed.
    EXPECT_EQ(calls_to(k_release).size(), 4u);
    EXPECT_EQ(g_freed.size(), 2u);
    // The same file twice shares one slot and marks the screen.
    create({I(5), N("C"), N("C")});
    EXPECT_EQ(ld<u8>(ctx(), screen_ + 1088), 1u);
    // Phase 2 reads the index and both names only; an index past the table is ignored.
    g_arg_reads.clear();
    create({I(6), N("A"), N("B"), I(1), I(1), I(1)}, 2);
    EXPECT_EQ(g_arg_reads.size(), 3u);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 1672 + 24), 0u);
    g_calls.clear();
    run(ctx(), func_001B0A70, screen_, args({I(48), N("A")}), 1u);
    EXPECT_TRUE(calls_to(0x00100670).empty());
    // The run pass hands both files to the layer.
    on(k_slot_file, [](GuestContext* c) { return arg<0>(c) - 1000; });
    run(ctx(), func_001B0A70, screen_, args({I(5), N("C"), N("C")}), 0u);
    EXPECT_EQ(calls_to(k_files)[0].a[1], (u32)'C');
}

TEST_F(ScreenElementsTest, ShowWaitsBindsOncePlacesAndColours) {
    u32 r = create({I(2), N("A"), N("B")});
    const f32 colour2[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), r + 44 + 4 * k, colour2[k]);
    // A pending element is freed on every call, also one that waits.
    u32 pending = create({I(7), N("A")});
    st<s32>(ctx(), screen_ + 1868, 7);
    on(k_layer_slots + 96, [](GuestContext*) { return 1u; });
    g_freed.clear();
    EXPECT_EQ(run(ctx(), func_001AFE60, screen_, args({I(2)}), 0u), 2u);
    EXPECT_EQ(g_freed, std::vector<u32>{pending});
    EXPECT_EQ(ld<s32>(ctx(), screen_ + 1868), -1);
    on(k_layer_slots + 96, [](GuestContext*) { return 0u; });
    u32 loading = 1;
    on(k_loading, [&](GuestContext*) { return loading; });
    EXPECT_EQ(run(ctx(), func_001AFE60, screen_, args({I(2)}), 0u), 2u);
    loading = 0;
    g_calls.clear();
    rect_[0] = 100;
    rect_[1] = 300;
    rect_[2] = 50;
    rect_[3] = 200;
    EXPECT_EQ(run(ctx(), func_001AFE60, screen_, args({I(2), I(0), F(30.0f), F(40.0f), I(0), I(0), I(9)}), 0u), 0u);
    EXPECT_EQ(calls_to(k_bind).size(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), r + 1), 1u);
    EXPECT_EQ(ld_f(ctx(), r + 140), 30.0f);
    EXPECT_EQ(ld<s16>(ctx(), r + 118), 40);
    EXPECT_EQ(ld<u32>(ctx(), r + 496), 9u);
    EXPECT_EQ(ld<s32>(ctx(), screen_ + 1864), 2);
    u32 bytes = calls_to(k_bytes)[0].a[1];
    const u8 want[4] = {255, 127, 0, 128};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld<u8>(ctx(), bytes + k), want[k]) << k;
    EXPECT_EQ(calls_to(k_sprite_slots + 44).size(), 2u);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_sprite_slots + 48)[0].a[1]), 30.0f);
    // Edges +20 and +21 (the create's defaults): y + h = 500 becomes y 0, h 448; x 100 gives w 412.
    auto rect = calls_to(k_rect);
    ASSERT_EQ(rect.size(), 1u);
    const s32 r_want[4] = {100, 0, 412, 448};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld<s32>(ctx(), rect[0].a[1] + 4 * k), r_want[k]) << k;
    EXPECT_EQ(ld<u32>(ctx(), layer_ + 280), 0x44u);
    EXPECT_EQ(calls_to(k_clock_set).size(), 1u);
    // Bound once: a second show does not bind again; edges off leave the rectangle.
    st_f(ctx(), r + 24, 0.0f);
    g_calls.clear();
    run(ctx(), func_001AFE60, screen_, args({I(2)}), 0u);
    EXPECT_TRUE(calls_to(k_bind).empty());
    EXPECT_EQ(ld<s32>(ctx(), calls_to(k_rect)[0].a[1] + 4), 300);
    // An empty entry only resets the clock.
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001AFE60, screen_, args({I(9)}), 0u), 0u);
    EXPECT_TRUE(calls_to(k_draw).empty());
    EXPECT_EQ(calls_to(k_clock_set).size(), 1u);
}

// The show command's eight inner entries, entered through the table on the frame and registers
// its body keeps ($s2 the screen, $s1 the argument node, $s5 the index, $s4 its table slot, $f23
// the x read): each resumes at its point, places the element or returns 2, and restores the
// saved registers as it closes the 240-byte frame.
TEST_F(ScreenElementsTest, ShowEntriesResumeOnTheBodysFrameAndRegisters) {
    u32 r = create({I(2), N("A"), N("B")});
    st<u8>(ctx(), r + 1, 1);  // bound already
    u32 head = args({I(2), I(0), F(30.0f), F(40.0f), I(0), I(0), I(9)});
    u32 node[7];
    node[0] = head;
    for (u32 k = 1; k < 7; ++k) node[k] = ld<u32>(ctx(), node[k - 1] + 4);
    u32 busy = 0;
    on(k_layer_slots + 96, [&](GuestContext*) { return busy; });
    struct Case {
        u32 offset;
        u32 busy;  // the layer's answer, or $v0 for the entry at the test
        u32 result;
    } cases[] = {{0x1A4, 0, 0}, {0x1A4, 1, 2}, {0x1B0, 0, 0}, {0x1B0, 1, 2}, {0x1B8, 1, 2}, {0x1B8, 0, 0},
                 {0x1C0, 0, 2}, {0x1C4, 0, 0}, {0x1C8, 0, 0}, {0x1EC, 0, 0}, {0x204, 0, 0}};
    for (const Case& c : cases) {
        st_f(ctx(), r + 140, 0.0f);
        st<u32>(ctx(), r + 496, 0);
        g_calls.clear();
        busy = c.busy;
        u32 sp = reg(ctx(), SP), frame = sp - 240;
        st<u64>(ctx(), frame + 128, 0x1234);
        for (u32 k = 0; k < 6; ++k) st<u64>(ctx(), frame + 32 + 16 * k, 0x2000 + k);
        for (u32 k = 0; k < 6; ++k) st_f(ctx(), frame + 4 * k, 100.0f + (f32)k);
        set_reg(ctx(), SP, frame);
        set_reg(ctx(), S2, screen_);
        set_reg(ctx(), S5, 2);
        set_reg(ctx(), S4, screen_ + 1672 + 8);
        set_reg(ctx(), S1, node[0]);
        set_reg(ctx(), A0, layer_);
        set_reg(ctx(), T9, k_layer_slots + 96);
        set_reg(ctx(), V0, c.busy);
        if (c.offset == 0x1EC) {
            set_reg(ctx(), S1, node[2]);
            ctx()->fpr[0] = 30.0f;
        }
        if (c.offset == 0x204) {
            set_reg(ctx(), S1, node[3]);
            set_reg(ctx(), T9, ld<u32>(ctx(), node[3] + 8));
            ctx()->fpr[23] = 30.0f;
        }
        EXPECT_EQ(call_ptr(ctx(), 0x001AFE60 + c.offset, 0x00100008u), c.result) << std::hex << c.offset;
        bool placed = c.result == 0;
        EXPECT_EQ(ld_f(ctx(), r + 140), placed ? 30.0f : 0.0f) << std::hex << c.offset;
        EXPECT_EQ(ld<u32>(ctx(), r + 496), placed ? 9u : 0u) << std::hex << c.offset;
        EXPECT_EQ(calls_to(k_clock_set).size(), placed ? 1u : 0u) << std::hex << c.offset;
        EXPECT_EQ(reg(ctx(), SP), sp) << std::hex << c.offset;
        EXPECT_EQ(reg(ctx(), RA), 0x1234u);
        EXPECT_EQ(reg(ctx(), S2), 0x2002u);
        EXPECT_EQ(reg(ctx(), S5), 0x2005u);
        EXPECT_EQ(ctx()->fpr[23], 103.0f);
    }
}

TEST_F(ScreenElementsTest, FinishSnapsToTheTargetAndMarksTheElement) {
    struct Case {
        f32 target_x;
        u16 draw_word;
        bool moved;
        u32 marked;
    } cases[] = {{30.0f, 0, false, 0}, {50.0f, 0x8005, true, 1}};
    for (const Case& c : cases) {
        g_calls.clear();
        st<u32>(ctx(), screen_ + 1084, 0);
        u32 r = create({I(2)});
        st_f(ctx(), r + 132, 30.0f);
        st_f(ctx(), r + 140, c.target_x);
        st<u16>(ctx(), r + 100, c.draw_word);
        g_calls.clear();
        run(ctx(), func_001AF680, screen_, args({I(2)}), 0u);
        EXPECT_EQ(ld<u8>(ctx(), screen_ + 1074), 1u);
        EXPECT_EQ(calls_to(k_black)[0].a[0], layer_);
        EXPECT_EQ(calls_to(k_sprite_slots + 48).size(), c.moved ? 1u : 0u);
        EXPECT_EQ(ld_f(ctx(), r + 132), c.target_x);
        EXPECT_EQ(ld<s32>(ctx(), screen_ + 1864), -1);
        EXPECT_EQ(ld<s32>(ctx(), screen_ + 1868), 2);
        EXPECT_EQ(ld<u32>(ctx(), screen_ + 1084), c.marked);
        st<s32>(ctx(), screen_ + 1868, -1);
    }
}

TEST_F(ScreenElementsTest, ColourCommands) {
    u32 r1 = create({I(1)}), r0 = create({I(0)});
    st<u8>(ctx(), r1 + 241, 0);
    st<u8>(ctx(), r0 + 241, 0);
    // Colour 3 for index 0: the screen, the sprite and every record, the changed flags untouched.
    run(ctx(), func_001AE250, screen_, args({I(0), I(0), F(0.25f), F(0.5f)}), 0u);
    EXPECT_EQ(ld_f(ctx(), screen_ + 1660), 0.5f);
    EXPECT_EQ(ld_f(ctx(), r1 + 64), 0.5f);
    EXPECT_EQ(ld_f(ctx(), r0 + 72), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), r1 + 241), 0u);
    EXPECT_EQ(calls_to(k_red)[0].a[0], sprite_ + 64);
    run(ctx(), func_001AE250, screen_, args({I(1), I(0), F(0.75f)}), 0u);
    EXPECT_EQ(ld<u8>(ctx(), r1 + 241), 1u);
    EXPECT_EQ(ld<u8>(ctx(), r0 + 241), 0u);
    // The colour pair with only the index: colour 1 white, colour 2 opaque black.
    g_calls.clear();
    run(ctx(), func_001AE8D0, screen_, args({I(1)}), 0u);
    u32 bytes = calls_to(k_bytes)[0].a[1];
    const u8 want[4] = {0, 0, 0, 128};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld<u8>(ctx(), bytes + k), want[k]) << k;
    EXPECT_EQ(ld_f(ctx(), r1 + 28), 1.0f);
    EXPECT_EQ(ld_f(ctx(), r1 + 44), 0.0f);
    EXPECT_EQ(ld_f(ctx(), r1 + 56), 1.0f);
    g_calls.clear();
    run(ctx(), func_001AE8D0, screen_, args({I(9)}), 0u);  // no record: nothing
    EXPECT_TRUE(calls_to(k_bytes).empty());
    run(ctx(), func_001AE8D0, screen_, args({I(0), I(0), F(0.5f)}), 0u);
    EXPECT_EQ(ld_f(ctx(), screen_ + 1624), 0.5f);
    EXPECT_EQ(ld_f(ctx(), r0 + 28), 0.5f);
    EXPECT_EQ(ld<u8>(ctx(), r0 + 241), 1u);
}

TEST_F(ScreenElementsTest, TimedValueAndMove) {
    fake({0x001CB090});
    on(0x001CB090, [](GuestContext* c) {
        ret_f(c, 2500.0f);
        return 0u;
    });
    u32 r = create({I(1)});
    struct Case {
        f32 k, rate;
    } cases[] = {{0.0f, 10.0f}, {1.0f, 5.0f}};
    for (const Case& c : cases) {
        run(ctx(), func_001AF970, screen_, args({I(1), F(1.0f), F(3.0f), F(0.5f), F(c.k), I(4)}), 0u);
        EXPECT_EQ(ld_f(ctx(), r + 172), c.rate);
        EXPECT_EQ(ld_f(ctx(), r + 176), 2.5f);
        EXPECT_EQ(ld_f(ctx(), r + 180), 2.0f);
        EXPECT_EQ(ld<u32>(ctx(), r + 496), 4u);
    }
    // A move without duration ends at its target at once; with one, only the target is set.
    g_calls.clear();
    run(ctx(), func_001AFB30, screen_, args({I(1), F(1.0f), F(1.0f), F(30.0f), F(40.0f)}), 0u);
    EXPECT_EQ(ld_f(ctx(), r + 132), 30.0f);
    EXPECT_EQ(ld_f(ctx(), r + 140), 30.0f);
    EXPECT_EQ(calls_to(k_sprite_slots + 48).size(), 1u);
    g_calls.clear();
    run(ctx(), func_001AFB30, screen_, args({I(1), F(1.0f), F(2.0f), F(50.0f), F(60.0f)}), 0u);
    EXPECT_EQ(ld_f(ctx(), r + 132), 30.0f);
    EXPECT_EQ(ld_f(ctx(), r + 140), 50.0f);
    EXPECT_TRUE(calls_to(k_sprite_slots + 48).empty());
    // The next move first snaps the running one to its target.
    run(ctx(), func_001AFB30, screen_, args({I(1), F(1.0f), F(2.0f), F(70.0f), F(80.0f)}), 0u);
    EXPECT_EQ(ld_f(ctx(), r + 132), 50.0f);
    EXPECT_EQ(calls_to(k_sprite_slots + 48).size(), 1u);
}

TEST_F(ScreenElementsTest, QuadAndMotions) {
    u32 r = create({I(1)});
    // The quad command's own event of list A (the cursor), then a no-op, then an element create.
    u32 list = mem(16), prev = 0;
    st<u32>(ctx(), screen_ + 132, list);
    for (u32 handler : {0x001AE240u, 0x001B0A70u}) {
        u32 node = mem(32), rec = mem(16);
        st<u32>(ctx(), node + 16, rec);
        st<u32>(ctx(), rec + 12, handler);
        st<u32>(ctx(), prev ? prev : list, node);
        prev = node;
    }
    run(ctx(), func_001B05D0, screen_,
        args({I(1), F(0), F(0), F(100), F(0), F(100), F(50), F(0), F(50), F(7), F(8)}), 0u);
    EXPECT_EQ(ld_f(ctx(), r + 416), 50.0f);
    EXPECT_EQ(ld_f(ctx(), r + 420), 25.0f);
    const s16 want[8] = {-50, -25, 50, -25, 50, 25, -50, 25};
    for (u32 k = 0; k < 8; ++k) EXPECT_EQ(ld<s16>(ctx(), r + 76 + 2 * k), want[k]) << k;
    EXPECT_EQ(ld<s16>(ctx(), r + 92), 7);
    EXPECT_EQ(ld_f(ctx(), r + 96), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), r + 240), 1u);
    EXPECT_EQ(ld<u8>(ctx(), r + 0), 0u);  // the script creates elements: not quad-ready
    EXPECT_EQ(ld<u8>(ctx(), screen_ + 1091), 0u);
    EXPECT_EQ(ld<u16>(ctx(), r + 100), 0x8005u);
    st<u32>(ctx(), screen_ + 132, 0);
    run(ctx(), func_001B05D0, screen_, args({I(1)}), 0u);
    EXPECT_EQ(ld<u8>(ctx(), r + 0), 1u);
    EXPECT_EQ(ld<u16>(ctx(), r + 100), 5u);

    // A quad motion while one runs starts from the running motion's end state.
    st<u8>(ctx(), r + 242, 1);
    st_f(ctx(), r + 320, 9.0f);
    st_f(ctx(), r + 400, 11.0f);
    run(ctx(), func_001AEF70, screen_,
        args({I(1), F(2.0f), F(5.0f), F(0), F(0), F(10), F(0), F(10), F(10), F(0), F(10)}), 0u);
    EXPECT_EQ(ld_f(ctx(), r + 244), 2.0f);
    EXPECT_EQ(ld_f(ctx(), r + 248), 3.0f);
    EXPECT_EQ(ld_f(ctx(), r + 256), 9.0f);    // start corner 0 from the former end
    EXPECT_EQ(ld_f(ctx(), r + 384), 11.0f);   // start position from the former end
    EXPECT_EQ(ld_f(ctx(), r + 320), -5.0f);   // end corner 0: X0 - cx
    EXPECT_EQ(ld_f(ctx(), r + 448), 5.0f);
    EXPECT_EQ(ld<u8>(ctx(), r + 242), 1u);
    // The offset motion keeps the geometry and leaves the pivot vectors alone.
    st_f(ctx(), r + 432, 123.0f);
    st<u8>(ctx(), r + 241, 0);
    run(ctx(), func_001AE520, screen_, args({I(1), F(0.0f), F(1.0f), F(3.0f), F(4.0f)}), 0u);
    EXPECT_EQ(ld_f(ctx(), r + 256), ld_f(ctx(), r + 320));
    EXPECT_EQ(ld_f(ctx(), r + 480), 3.0f);
    EXPECT_EQ(ld_f(ctx(), r + 432), 123.0f);
    EXPECT_EQ(ld<u8>(ctx(), r + 241), 0u);
}

}  // namespace
}  // namespace fe_test

namespace fe_test {
namespace {

// The quad command runs as the current event of the scene's list A: it looks only at the events
// after the cursor, so an element create that already ran does not clear the quad-ready flag.
TEST_F(ScreenElementsTest, QuadLooksOnlyAtTheEventsAfterTheRunningOne) {
    using namespace guest;
    u32 r = create({I(1)});
    struct Case {
        const char* what;
        std::vector<u32> before, after;
        u8 ready;
        u16 draw;
    };
    const Case cases[] = {
        {"create earlier, no-op later", {0x001B0A70u}, {0x001AE240u}, 1, 0x8005},
        {"no-op earlier, create later", {0x001AE240u}, {0x001B0A70u}, 0, 5},
        {"nothing later", {0x001B0A70u, 0x001AE240u}, {}, 1, 5},
    };
    for (const Case& c : cases) {
        auto event = [&](u32 handler) {
            u32 e = mem(SceneEvent::size), node = mem(24);
            st<u32>(ctx(), node + 12, handler);
            SceneEvent::node.set(ctx(), e, node);
            return e;
        };
        std::vector<u32> events;
        for (u32 h : c.before) events.push_back(event(h));
        u32 current = event(0x001B05D0u);
        events.push_back(current);
        for (u32 h : c.after) events.push_back(event(h));
        for (size_t i = 0; i + 1 < events.size(); ++i) SceneEvent::next.set(ctx(), events[i], events[i + 1]);
        ScriptedScene::list_a.set(ctx(), screen_, events.front());
        ScriptedScene::cursor_a.set(ctx(), screen_, current);
        run(ctx(), func_001B05D0, screen_, args({I(1)}), 0u);
        EXPECT_EQ(ld<u8>(ctx(), r + 0), c.ready) << c.what;
        EXPECT_EQ(ScriptedScene::quad_ready.get(ctx(), screen_), c.ready) << c.what;
        EXPECT_EQ(ld<u16>(ctx(), r + 100), c.draw) << c.what;
    }
}

}  // namespace
}  // namespace fe_test
