// The effect set's life cycle: six files opened and read, the three models and their textures
// built once every read is done, then switched on and faded by the fight's situation.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002F7460);
GUEST_DECLARE2(func_002F73D0, 0x002F73D0, 0x002FC0D0);
GUEST_DECLARE_EU(func_002F7350);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 PARTS = 0x00690000;  // the part objects the fake model constructor makes
u32 g_parts_made;

void fake_alloc_other_end(GuestContext* c, u32) {
    engine_test::record(c, 0x00100320);
    ret(c, engine_test::g_heap_next);
    engine_test::g_heap_next += 0x100;
}
void fake_model(GuestContext* c, u32) {  // the composite element: a part object with its draw entry
    u32 m = arg<0>(c), part = PARTS + 0x400 * g_parts_made++;
    st<u32>(c, m, part);
    st<u32>(c, m + 12, OBJECT_VT);
    st<u32>(c, part + EffectPart::vtable, OBJECT_VT);
    st<u32>(c, part + EffectPart::draw, part + 0x300);
    st<u32>(c, part + 0x300 + 16, OBJECT_VT);
}

class EffectTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_parts_made = 0;
        fake(0x00100320, fake_alloc_other_end, "alloc from the other end");
        fake(0x00150D60, fake_model, "model");
        fake(0x0011F6F0, [](GuestContext* x, u32) { ret_f(x, __builtin_sinf(arg_f<0>(x))); }, "sinf");
        recorder(0x00157510);  // the archive file's open by index
        for (u32 k = 0; k < 6; ++k) st<u32>(ctx(), B + BattleState::effect_files + 20 * k + 16, OBJECT_VT);
        camera_holder(0x00660000, 0x00661000, 0x00662000, 0x00663000);
    }
    void step(f32 s = 1.0f) { call(ctx(), func_002F6CB0, 0, B, s); }
};

TEST_F(EffectTest, FilesLoadThenModelsBuildOnceEveryReadIsDone) {
    GuestContext* c = ctx();
    step();
    auto opens = calls_to(0x00157510);
    ASSERT_EQ(opens.size(), 6u);
    for (u32 k = 0; k < 6; ++k) {
        EXPECT_EQ(opens[k].a[0], B + BattleState::effect_files + 20 * k);
        EXPECT_EQ(opens[k].a[1], 7 + k);
    }
    EXPECT_EQ(calls_to(0x00100320).size(), 3u) << "even files from the other end";
    EXPECT_EQ(engine_test::calls_to(0x00100530).size(), 3u);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 20)).size(), 6u);
    EXPECT_EQ(BattleState::effect_state.get(c, B), 10u);

    recorder(slot_fn(OBJECT_VT, 24), 1);  // a read still busy: nothing is built
    step();
    EXPECT_EQ(BattleState::effect_state.get(c, B), 10u);
    EXPECT_EQ(g_parts_made, 0u);
    recorder(slot_fn(OBJECT_VT, 24), 0);
    step();
    EXPECT_EQ(BattleState::effect_state.get(c, B), 20u);
    EXPECT_EQ(g_parts_made, 3u);
    for (u32 m = 0; m < 3; ++m) {
        EXPECT_NE(ld<u32>(c, BattleState::effect_model.addr(B) + 4 * m), 0u);
        EXPECT_NE(ld<u32>(c, BattleState::effect_texture.addr(B) + 4 * m), 0u);
        EXPECT_EQ(ld<u32>(c, BattleState::effect_buffer.addr(B) + 8 * m), 0u) << "model data released";
        EXPECT_NE(ld<u32>(c, BattleState::effect_buffer.addr(B) + 8 * m + 4), 0u) << "pictures stay";
    }
    auto links = calls_to(0x001CA9B0);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].a[1], effect_link_object);
    EXPECT_EQ(calls_to(0x00157590).size(), 6u);
}

TEST_F(EffectTest, SwitchedOnItFadesByTheSituationAndHidesAtFull) {
    GuestContext* c = ctx();
    st_f(c, 0x004B78B0, 0.25f);  // fade-in rate
    st_f(c, 0x004B78B8, 0.5f);   // fade-out rate
    st_f(c, 0x004B78C0, 0.1f);   // the least fade value
    step();  // load
    step();  // build
    ASSERT_EQ(BattleState::effect_state.get(c, B), 20u);
    call(c, func_002F7460, 0, B);
    EXPECT_EQ(BattleState::effect_state.get(c, B), 30u);
    // In the fighting step with a fighter in state 26 the set fades in down to its least value.
    BattleState::step.set(c, B, 4);
    fake(0x002E9E10, [](GuestContext* x, u32) { ret(x, arg<0>(x) == F0 ? 26 : 0); }, "state word");
    BattleState::shade_request.set(c, B, 0.2f);
    step();
    EXPECT_FLOAT_EQ(BattleState::shade_request.get(c, B), 0.1f);
    EXPECT_EQ(BattleState::effect_state.get(c, B), 30u);
    // Without the situation it falls back to hidden and fades out to 1, hiding every model.
    fake(0x002E9E10, [](GuestContext* x, u32) { ret(x, 0); }, "state word");
    step();
    EXPECT_EQ(BattleState::effect_state.get(c, B), 20u);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(BattleState::shade_request.get(c, B), 1.0f);
    auto hides = calls_to(slot_fn(OBJECT_VT, 28));
    ASSERT_FALSE(hides.empty());
    EXPECT_EQ(hides.back().a[1], 1u);
    // Show all switches it on from any state; hide all reaches every model and the camera.
    call(c, func_002F73D0, 0, B);
    EXPECT_EQ(BattleState::effect_state.get(c, B), 30u);
    size_t before = calls_to(slot_fn(OBJECT_VT, 28)).size();
    call(c, func_002F7350, 0, B);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 28)).size(), before + 4);
}

TEST_F(EffectTest, HideAndShowSkipModelsNeverBuilt) {
    call(ctx(), func_002F7350, 0, B);
    call(ctx(), func_002F73D0, 0, B);
    auto hides = calls_to(slot_fn(OBJECT_VT, 28));
    ASSERT_EQ(hides.size(), 2u) << "only the camera holder's part";
    EXPECT_EQ(hides[0].a[0], 0x00663000u);
}

std::vector<std::vector<f32>> g_colours;  // the colours given to slot +36, in call order

TEST_F(EffectTest, TheJapaneseClashEndAlsoResetsTheBuiltModelsColour) {
    for (bool built : {true, false}) {
        SetUp();
        g_colours.clear();
        recorder(slot_fn(OBJECT_VT, 28));
        fake(slot_fn(OBJECT_VT, 36), [](GuestContext* x, u32) {
            u32 v = arg<1>(x);
            g_colours.push_back({ld_f(x, v), ld_f(x, v + 4), ld_f(x, v + 8), ld_f(x, v + 12)});
            engine_test::record(x, slot_fn(OBJECT_VT, 36));
        }, "set colour");
        if (built) step_objects();
        g_release_index = 1;
        call(ctx(), func_002F73D0, 0, B);
        g_release_index = 0;
        EXPECT_EQ(BattleState::effect_state.get(ctx(), B), 30u);
        EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 28)).size(), built ? 4u : 1u);
        auto resets = calls_to(slot_fn(OBJECT_VT, 36));
        ASSERT_EQ(resets.size(), built ? 3u : 0u);
        for (const auto& r : resets) EXPECT_EQ(r.a[0], EFFECT);
        for (const auto& colour : g_colours) EXPECT_EQ(colour, std::vector<f32>({1.0f, 1.0f, 1.0f, 1.0f}));
    }
}

}  // namespace
