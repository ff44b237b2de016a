// The light set and the scripted scene's member set-up over recording fakes: the light set's
// slots and parameters, and a scene whose every list and table starts empty, with two lit layers.
#include <vector>

#include "guest/character_select/side_panel_view.h"
#include "guest/layout/layout_view.h"
#include "guest/screens/screens.h"
#include "tests/guest/screens/screens_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A8000);
GUEST_DECLARE_EU(func_001A7FD0);
GUEST_DECLARE_EU(func_001A7EE0);
GUEST_DECLARE_EU(func_001A7E20);
GUEST_DECLARE_EU(func_001A7F20);
GUEST_DECLARE_EU(func_001A7E50);
GUEST_DECLARE_EU(func_001A7F70);
GUEST_DECLARE_EU(func_001A7E80);
GUEST_DECLARE2(func_001A7630, 0x001A7630, 0x001A8A30);
GUEST_DECLARE2(func_001A7E10, 0x001A7E10, 0x001A9240);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;
using namespace screens_test;

class Members : public screens_test::ScreensTest {
protected:
    u32 light_set() {
        u32 l = mem(LayerLightSet::size);
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), l + 64 * i + 64, class_table(k_entry_table));
        run(ctx(), func_001A8000, l);
        return l;
    }
    u32 slot(u32 l, u32 i) { return ld<u32>(ctx(), l + 4 * i); }
    u32 kind(u32 l, u32 i) { return ld<u32>(ctx(), l + 12 + 4 * i); }
};

TEST_F(Members, LightSetSlotsAndParameters) {
    u32 l = light_set();
    EXPECT_EQ(calls_to(0x001023D0).at(0).a[4], 3u);
    EXPECT_EQ(calls_to(0x002B3230).at(0).f[0], 10.0f);
    EXPECT_EQ(ld<u32>(ctx(), l + 256), KindParam::vt_kind2);
    EXPECT_EQ(ld<u32>(ctx(), l + 336), KindParam::vt_kind0);
    EXPECT_EQ(ld_f(ctx(), l + 304 + 12), 1.0f);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(slot(l, i) | kind(l, i), 0u);
    // Ambient in slot 2, then replaced by directional entry 2, then emptied.
    struct Step {
        GuestFunction fn;
        u32 on, index;
        u32 entry, kind;
    } steps[] = {{func_001A7E20, 1, 0, l + 304, 3}, {func_001A7EE0, 1, 2, l + 32 + 128, 1}, {func_001A7EE0, 0, 2, 0, 0},
                 {func_001A7E20, 1, 0, l + 304, 3}, {func_001A7E20, 0, 0, 0, 0}};
    for (const Step& k : steps) {
        run(ctx(), k.fn, l, k.on, k.index);
        EXPECT_EQ(slot(l, 2), k.entry);
        EXPECT_EQ(kind(l, 2), k.kind);
    }
    run(ctx(), func_001A7EE0, l, 1u, 0u);
    run(ctx(), func_001A7FD0, l);
    EXPECT_EQ(slot(l, 0) | kind(l, 0), 0u);

    // Parameters: a directional one carries w 0.0, an ambient one w 1.0.
    u32 c = mem(16), v = mem(16), d = mem(64), a = mem(48);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), c + 4 * i, 1.0f);
    st_f(ctx(), v + 4, 0.76f);
    run(ctx(), func_001A7F70, d, c, v);
    run(ctx(), func_001A7E80, a, c);
    EXPECT_EQ(ld_f(ctx(), d + 12), 0.0f);
    EXPECT_EQ(ld_f(ctx(), a + 12), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), d + 32), KindParam::vt_kind1);
    EXPECT_EQ(ld<u32>(ctx(), a + 32), KindParam::vt_kind0);
    // Taking a directional parameter: the entry's slot +16 with it, and its vector copied.
    g_calls.clear();
    run(ctx(), func_001A7F20, l, d, 1u);
    auto take = calls_to(slot_fn(k_entry_table, 16));
    ASSERT_EQ(take.size(), 1u);
    EXPECT_EQ(take[0].a[0], l + 32 + 64);
    EXPECT_EQ(take[0].a[1], d);
    EXPECT_EQ(ld_f(ctx(), l + 32 + 64 + 48 + 4), 0.76f);
}

TEST_F(Members, AConstructedSceneStartsEmptyWithTwoLitLayers) {
    u32 s = mem(ScriptedScene::size);
    memset(g_ram + s, 0xCD, ScriptedScene::size);
    run(ctx(), func_001A7630, s);
    for (u32 a : {124u, 128u, 132u, 136u, 1096u, 1360u + 4 * 65, 1672u, 872u, 904u + 28, 1028u, 1032u})
        EXPECT_EQ(ld<u32>(ctx(), s + a), 0u) << a;
    for (u32 a : {1036u, 1868u, 148u, 844u, 948u, 972u, 640u, 684u, 336u, 336u + 96 * 2 + 12 * 7})
        EXPECT_EQ(ld<s32>(ctx(), s + a), -1) << a;
    EXPECT_EQ(ScriptedScene::phase.get(ctx(), s), 4u);
    EXPECT_EQ(ScriptedScene::gate.get(ctx(), s), 1u);
    // The picture list: 66 free nodes and an empty ring.
    u32 p = ScriptedScene::pictures.get(ctx(), s);
    EXPECT_EQ(PictureList::capacity.get(ctx(), p), 66u);
    EXPECT_EQ(ld<u32>(ctx(), p + 16), p + 12);
    EXPECT_EQ(ld<u32>(ctx(), p + 20), p + 12);
    auto arrays = calls_to(0x00102580);
    ASSERT_EQ(arrays.size(), 1u);
    EXPECT_EQ(arrays[0].a[1], 0x001A7E10u);
    EXPECT_EQ(arrays[0].a[4], 66u);
    // The layers: flags 0x3000 and 0xE000, the second with its one node, each lit.
    auto screens = calls_to(0x00161C20);
    ASSERT_EQ(screens.size(), 3u);
    const u32 flags[3] = {0x2000, 0x3000, 0xE000};
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(screens[i].a[1], flags[i]) << i;
    for (u32 at : {856u, 860u}) {
        SCOPED_TRACE(at);
        u32 layer = ld<u32>(ctx(), s + at);
        EXPECT_EQ(ld<u32>(ctx(), layer + 176), SidePanelView::vt_main);
        EXPECT_EQ(LayoutView::active.get(ctx(), layer), 1u);
        u32 lights = SidePanelView::effects.get(ctx(), layer);
        EXPECT_EQ(slot(lights, 0), lights + 32);
        EXPECT_EQ(kind(lights, 0), 1u);
        EXPECT_EQ(slot(lights, 1), 0u);
        EXPECT_EQ(slot(lights, 2), lights + 304);
        EXPECT_EQ(kind(lights, 2), 3u);
        EXPECT_EQ(ld_f(ctx(), lights + 32 + 48 + 8), -0.76f);
    }
    u32 m = ld<u32>(ctx(), s + 860);
    EXPECT_EQ(SidePanelView::part_count.get(ctx(), m), 1);
    EXPECT_EQ(ld<u32>(ctx(), SidePanelView::parts.get(ctx(), m)), calls_to(0x002A36E0).at(0).a[0]);
    // The parameters built on the stack are destroyed in place, ambient first.
    auto ambient = calls_to(0x002B3100);
    ASSERT_EQ(ambient.size(), 4u);  // two light sets' entries, two parameters
    ASSERT_EQ(calls_to(0x0017EAB0).size(), 2u);
    EXPECT_EQ(calls_to(0x0017EAB0)[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(0x00177FB0).size(), 2u);
    EXPECT_EQ(calls_to(0x00177FB0).at(0).a[1], 0xFFFFFFFFu);

    // The set-up uses every member at once: a failed allocation ends through the fatal dump.
    g_fail_bytes = 352;
    EXPECT_DEATH(run(ctx(), func_001A7630, s), "func_001A7630.*352-byte layout object");
}

// The Japanese set-up (0x1A8A30) builds the first layout screen at the Japanese constructor and
// stops at the layout object's constructor, which has no Japanese address; the picture nodes'
// constructor it would pass is the Japanese 0x1A9240, which clears the same fields.
TEST_F(Members, TheJapaneseSetUpStopsAtTheLayoutObject) {
    use_japanese();
    fake(0x00162820, recording_fake);  // the Japanese LayoutScreen constructor
    u32 s = mem(ScriptedScene::size);
    EXPECT_DEATH(run(ctx(), func_001A7630, s), "call to func_0016EE00, which is not built for the Japanese release");
    u32 n = mem(32);
    memset(g_ram + n, 0xAB, 32);
    EXPECT_EQ(call_at(ctx(), func_001A7E10, 0x001A9240, 0x00100008u, n), n);
    EXPECT_EQ(ld<u16>(ctx(), n + 12), 0u);
    EXPECT_EQ(ld<u32>(ctx(), n + 16), 0u);
}

}  // namespace
