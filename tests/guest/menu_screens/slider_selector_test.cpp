// The level slider on fake sprites: construction, build, knob placement, fade, place, move (the
// bar following the arrows' way), hide, readiness and release.
#include "guest/menu_screens/arrow_selector.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// A slider is constructed, then built over a fake widget and a picture table, and the tests run
// its functions on the result. It owns two arrows (pointer at +28), a range holding the value
// (+32), and a bar and a knob (+224). Both pairs are arrays of 384-byte sprites with x at +32 and
// y at +36, which the tests read back after each call. Float arguments are passed in fpr[12] and
// fpr[13], and virtual calls land on fake slots that are counted. The Japanese layout is built by
// hand, with the arrows and range at other offsets.
GUEST_DECLARE2(func_002CC040, 0x002CC040, 0x002CF2C0);
GUEST_DECLARE2(func_002CBDF0, 0x002CBDF0, 0x002CF070);
GUEST_DECLARE2(func_002CBE60, 0x002CBE60, 0x002CF0E0);
GUEST_DECLARE2(func_002CBF20, 0x002CBF20, 0x002CF1A0);
GUEST_DECLARE2(func_002CBFE0, 0x002CBFE0, 0x002CF260);
GUEST_DECLARE2(func_002CB970, 0x002CB970, 0x002CEBF0);
GUEST_DECLARE2(func_002CB860, 0x002CB860, 0x002CEAE0);
GUEST_DECLARE2(func_002CB920, 0x002CB920, 0x002CEBA0);
GUEST_DECLARE2(func_002CBD40, 0x002CBD40, 0x002CEFC0);
GUEST_DECLARE2(func_002CC960, 0x002CC960, 0x002CFBE0);
}  // namespace guest

namespace fe_test {
namespace {

// The vt values are the bases of the fake slots, where calls are recorded; the table values
// further down are the guest memory that points to them and that objects must hold.
constexpr u32 k_sprite_vt = 0x000A0000, k_root_vt = 0x000A1000, k_widget_vt = 0x000A2000;
constexpr u32 k_sprite_table = 0x000A3000, k_root_table = 0x000A3200, k_widget_table = 0x000A3400;
constexpr u32 k_alpha = 0x00162CD0, k_position = 0x0014E770;

class SliderTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100530, 0x00102580, 0x001022C0, 0x001023D0, 0x0014E7A0, 0x0014E900, k_position, k_alpha,
              0x001F1AB0, 0x001B5FF0, 0x00139590});
        table(k_sprite_table, k_sprite_vt);
        table(k_root_table, k_root_vt);
        table(k_widget_table, k_widget_vt);
        table(0x004DC540, 0x000A4000);  // the slider's own table: slot +44 is checked by the move
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // Makes a pair of sprites as the real array constructor would: the first starts 16 bytes
        // into the block, and each gets a table at +8 and a root at +12 with its own table at +16.
        // Without these, virtual calls on the sprites would have no table to go through.
        on(0x00102580, [this](GuestContext* c) {
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < 2; ++i) {
                u32 root = mem(32);
                st<u32>(c, first + 384 * i + 8, k_sprite_table);
                st<u32>(c, first + 384 * i + 12, root);
                st<u32>(c, root + 16, k_root_table);
            }
            return first;
        });
        // Really copies the four words of the position to the sprite's +32, because the tests read
        // the coordinates from there.
        on(k_position, [](GuestContext* c) {
            for (u32 i = 0; i < 16; i += 4) st<u32>(c, arg<0>(c) + 32 + i, ld<u32>(c, arg<1>(c) + i));
            return 0u;
        });
        st<u32>(ctx(), 0x004FFCF8, 2);
        st<u32>(ctx(), 0x004FFCFC, 3);
    }
    // A slider built for row 0 over a widget at (40, 30) of width 300 and a picture table.
    u32 built() {
        // Construction has to come before the build, which fills in the same block. The inputs in
        // between are plain guest memory.
        u32 s = mem(240);
        run(ctx(), func_002CC040, s);
        u32 widget = mem(256), items = mem(528), size = mem(16), pos = mem(16), table = mem(2048);
        st<u32>(ctx(), widget + 56, k_widget_table);
        st<u32>(ctx(), widget + 140, items);
        st_f(ctx(), items + 36, 100.0f);
        st_f(ctx(), items + 168, 20.0f);
        st_f(ctx(), size, 300.0f);
        st_f(ctx(), pos, 40.0f);
        st_f(ctx(), pos + 4, 30.0f);
        // The widget's size and position queries answer with guest addresses, so the floats are
        // read from the memory set above.
        on(k_widget_vt + 140, [size](GuestContext*) { return size; });
        on(k_widget_vt + 132, [pos](GuestContext*) { return pos; });
        st<u16>(ctx(), table + 64 + 116 - 64, 0);
        // Picture entries are 64 bytes apart, with width at +52 and height at +54: the arrows are
        // entry 1 (64 + 52 = 116), the bar entry 2 and the knob entry 3.
        st<u16>(ctx(), table + 116, 16);  // the arrows' picture
        st<u16>(ctx(), table + 118, 10);
        // The stored sizes are odd on purpose for the checks: 129, 9 and 13 must come out as 128,
        // 8 and 12.
        st<u16>(ctx(), table + 128 + 52, 129);  // bar 128 x 9
        st<u16>(ctx(), table + 128 + 54, 9);
        st<u16>(ctx(), table + 192 + 52, 9);  // knob
        st<u16>(ctx(), table + 192 + 54, 13);
        st<u16>(ctx(), table + 1972, 77);
        // The build takes the addresses of words that hold the widget and the table, not the two
        // pointers themselves.
        u32 wa = mem(4), ta = mem(4);
        st<u32>(ctx(), wa, widget);
        st<u32>(ctx(), ta, table);
        run(ctx(), func_002CB970, s, 0u, wa, ta);
        return s;
    }
    u32 part(u32 s, u32 i) { return ld<u32>(ctx(), s + 224) + 384 * i; }
    u32 arrow(u32 s, u32 i) { return ld<u32>(ctx(), s + 28) + 384 * i; }
};

TEST_F(SliderTest, BuildGivesRowKeyRangeAndAnInvisibleBarAndKnob) {
    u32 s = built();
    EXPECT_EQ(ld<u32>(ctx(), s + 208), 0x004DC540u);
    EXPECT_EQ(ld<u32>(ctx(), s + 24), 1u);
    u32 r = ld<u32>(ctx(), s + 32);
    EXPECT_EQ(SelectorRange::maximum.get(ctx(), r), 100.0f);
    u32 bar = part(s, 0), knob = part(s, 1);
    EXPECT_EQ(ld_f(ctx(), bar + 164), 128.0f);
    EXPECT_EQ(ld_f(ctx(), bar + 168), 8.0f);
    EXPECT_EQ(ld_f(ctx(), knob + 168), 12.0f);
    EXPECT_EQ(ld_f(ctx(), bar + 32), 190.0f);  // 40 + 300 / 2
    // 100 is the row's y, 10 half of its height of 20, 4 half of the bar's height of 8, and 30 the
    // widget's own y.
    EXPECT_EQ(ld_f(ctx(), bar + 36), 76.0f);   // 100 + 10 - 4 - 30
    EXPECT_EQ(ld_f(ctx(), s + 12), 77.0f);
    auto alphas = calls_to(k_alpha);
    EXPECT_EQ(alphas.back().f12, 0.0f);
    EXPECT_EQ(calls_to(0x0014E7A0).back().a[0], knob);
    // The arrows are centred on the bar: 76 + 4 - 5.
    EXPECT_EQ(ld_f(ctx(), arrow(s, 0) + 36), 75.0f);
    EXPECT_EQ(ld_f(ctx(), arrow(s, 1) + 36), 75.0f);
}

TEST_F(SliderTest, KnobFollowsTheValueAndTheFadeReachesBarAndKnob) {
    u32 s = built();
    u32 bar = part(s, 0), knob = part(s, 1), r = ld<u32>(ctx(), s + 32);
    for (f32 v : {0.0f, 100.0f, 50.0f}) {
        SelectorRange::value.set(ctx(), r, v);
        run(ctx(), func_002CBDF0, s);
        // The knob sits 6 right of the bar's x at value 0, 62 at 50 and 118 at 100, a travel of
        // 112.
        EXPECT_FLOAT_EQ(ld_f(ctx(), knob + 32) - ld_f(ctx(), bar + 32), 6.0f + v * 1.12f) << v;
    }
    // 0.0 and 1.5 set no alpha, 1.0 sets two (bar and knob) and 0.25 sets four.
    for (f32 fade : {0.0f, 1.5f, 1.0f, 0.25f}) {
        g_calls.clear();
        ctx()->fpr[12] = fade;
        run(ctx(), func_002CB860, s, 1u, 0u);
        // The arrows take the fade only strictly inside; the bar and knob also at 1.0.
        u32 want = (fade > 0 && fade < 1 ? 2u : 0u) + (fade > 0 && fade <= 1 ? 2u : 0u);
        EXPECT_EQ(calls_to(k_alpha).size(), want) << fade;
    }
    ctx()->fpr[12] = 100.0f;
    ctx()->fpr[13] = 200.0f;
    st_f(ctx(), 0x00500230, 4.0f);
    run(ctx(), func_002CB920, s);
    // The bar is centred on 200: half of its width of 128 is taken off, which gives 136.
    EXPECT_EQ(ld_f(ctx(), bar + 32), 200.0f - 64.0f);
}

TEST_F(SliderTest, MoveShiftsBarAndKnobTheArrowsWay) {
    u32 s = built();
    u32 bar = part(s, 0), knob = part(s, 1);
    // The move works from the first arrow's position, so it is set to (50, 60) to give a known
    // shift of 20 and -5 to the target (70, 55).
    st_f(ctx(), arrow(s, 0) + 32, 50.0f);
    st_f(ctx(), arrow(s, 0) + 36, 60.0f);
    // Taken before the move, since bar and knob are shifted by the arrow's difference and not put
    // at the target.
    f32 bx = ld_f(ctx(), bar + 32), by = ld_f(ctx(), bar + 36), ky = ld_f(ctx(), knob + 36);
    g_calls.clear();
    ctx()->fpr[12] = 70.0f;  // 20 right
    ctx()->fpr[13] = 55.0f;  // 5 up
    run(ctx(), func_002CBD40, s);
    EXPECT_EQ(ld_f(ctx(), arrow(s, 0) + 32), 70.0f);
    EXPECT_EQ(ld_f(ctx(), bar + 32), bx + 20.0f);
    EXPECT_EQ(ld_f(ctx(), bar + 36), by - 5.0f);
    EXPECT_EQ(ld_f(ctx(), knob + 36), ky - 5.0f);
    // The move makes one call through slot +44 of the slider's own table.
    EXPECT_EQ(calls_to(0x000A4000 + 44).size(), 1u);
}

TEST_F(SliderTest, HideReadinessAndRelease) {
    u32 s = built();
    g_calls.clear();
    run(ctx(), func_002CBE60, s);
    auto hides = calls_to(k_sprite_vt + 44);
    // The arrows are hidden first, then the bar and the knob.
    ASSERT_EQ(hides.size(), 4u);
    EXPECT_EQ(hides[0].a[0], arrow(s, 0));
    EXPECT_EQ(hides[3].a[0], part(s, 1));
    // Exactly one of the four roots answers 0, and the query must stop there: with not_ready 1 two
    // roots are asked. At 4 no root answers 0, so all four are asked and the slider is ready.
    for (u32 not_ready = 0; not_ready <= 4; ++not_ready) {
        g_calls.clear();
        u32 n = 0;
        on(k_root_vt + 24, [&n, not_ready](GuestContext*) { return n++ == not_ready ? 0u : 1u; });
        EXPECT_EQ(run(ctx(), func_002CBF20, s), not_ready == 4 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_root_vt + 24).size(), not_ready == 4 ? 4u : not_ready + 1);
    }
    // Saved now, because the release clears the pointer at +224 and the second delete has to be
    // compared with it.
    u32 bars = ld<u32>(ctx(), s + 224);
    g_calls.clear();
    run(ctx(), func_002CBFE0, s);
    auto dels = calls_to(0x001022C0);
    ASSERT_EQ(dels.size(), 2u);
    EXPECT_EQ(dels[1].a[0], bars);
    for (u32 at : {28u, 32u, 224u}) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u);
}

// The Japanese selectors keep the range at +36 and the arrows at +32: the knob, hide, readiness
// and the list's value display read them there (their other callees have no Japanese records yet).
TEST_F(SliderTest, JapaneseSelectorsReadTheirLayout) {
    select(1);
    u32 s = mem(240), range = mem(16), arrows = mem(768), bar = mem(768);
    for (u32 i = 0; i < 2; ++i) {
        u32 root = mem(32);
        st<u32>(ctx(), arrows + 384 * i + 8, k_sprite_table);
        st<u32>(ctx(), arrows + 384 * i + 12, root);
        st<u32>(ctx(), bar + 384 * i + 8, k_sprite_table);
        st<u32>(ctx(), bar + 384 * i + 12, root);
        st<u32>(ctx(), root + 16, k_root_table);
    }
    st<u32>(ctx(), s + 36, range);
    st<u32>(ctx(), s + 32, arrows);
    st<u32>(ctx(), s + 224, bar);
    st_f(ctx(), range, 50.0f);
    st_f(ctx(), bar + 32, 10.0f);
    run(ctx(), func_002CBDF0, s);
    // The expected x is 10 + 6 + 56 = 72.
    EXPECT_FLOAT_EQ(ld_f(ctx(), bar + 384 + 32), 10.0f + 6.0f + 50.0f * 1.12f);
    g_calls.clear();
    run(ctx(), func_002CBE60, s);
    auto hidden = calls_to(k_sprite_vt + 44);
    ASSERT_EQ(hidden.size(), 4u);
    EXPECT_EQ(hidden[0].a[0], arrows);
    EXPECT_EQ(hidden[2].a[0], bar);
    on(k_root_vt + 24, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_002CBF20, s), 1u);
    // The list's value display, centred by the widest value.
    u32 l = mem(240), items = mem(848 * 2), lrange = mem(16);
    st<u32>(ctx(), l + 36, lrange);
    st<u32>(ctx(), l + 224, items);
    st<u32>(ctx(), l + 232, 2);
    st<u8>(ctx(), l + 236, 0);
    ArrowSelector::centre.set(ctx(), l, 200.0f);
    ArrowSelector::widest.set(ctx(), l, 60.0f);
    for (u32 i = 0; i < 2; ++i) {
        st<u32>(ctx(), items + 848 * i + 768, k_sprite_table);
        // The sprite inside an item starts at +16, so its table lies at +24 and its x at +48, the
        // place read at the end.
        st<u32>(ctx(), items + 848 * i + 24, k_sprite_table);
    }
    // The range's value serves as the index: 1.0 picks the second item, 848 bytes on. Its x is the
    // centre less half of the widest value, 200 - 30 = 170.
    st_f(ctx(), lrange, 1.0f);
    g_calls.clear();
    run(ctx(), func_002CC960, l);
    EXPECT_EQ(calls_to(k_sprite_vt + 172).at(0).a[0], items + 848);  // value 1 shown
    EXPECT_FLOAT_EQ(ld_f(ctx(), items + 848 + 48), 200.0f - 60.0f / 2);
}

}  // namespace
}  // namespace fe_test
