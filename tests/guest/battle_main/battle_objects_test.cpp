// The battle's objects of a match set-up: the fade starts transparent white, the fighter slots
// are cleared, the display is built once per battle object, the shared textured item is kept,
// the viewport follows the video mode, and a failed allocation ends through the fatal dump.
#include <cstdio>

#include "guest/battle_fighters/battle_sound_bank.h"
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002F56A0, 0x002F56A0, 0x002FA3A0);
GUEST_DECLARE2(func_002FA110, 0x002FA110, 0x002FEED0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 SLOT = 0x00697000;         // the fake behind every disc class table slot the set-up calls
constexpr u32 TEXT = 0x00658000, VIEW_PART = 0x00658400, VIEW_ARRAY = 0x00658800;
constexpr u32 DRAW_OWNER = 0x005239F8;
u32 g_fail_size;  // an allocation of this size answers 0
f32 g_screen_height;

void fake_alloc_or_fail(GuestContext* ctx, u32) {
    u32 size = arg<0>(ctx);
    engine_test::record(ctx, 0x00100670);
    if (size == g_fail_size) return ret(ctx, 0);
    u32 block = engine_test::g_heap_next;
    engine_test::g_heap_next += (size + 15) & ~15u;
    for (u32 a = block; a < block + size; a += 4) st<u32>(ctx, a, 0);
    ret(ctx, block);
}
// The ScreenFade's element gets its table, as its constructor gives it one.
void fake_fade_constructor(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 72, OBJECT_VT); }
void fake_text_element(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 8, TEXT);
    st<u32>(ctx, TEXT + 8, OBJECT_VT);
}
void fake_view_constructor(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x001626E0);
    st<u32>(ctx, arg<0>(ctx) + 236, VIEW_PART);
    st<u32>(ctx, arg<0>(ctx) + 560, VIEW_ARRAY);
}
void fake_height(GuestContext* ctx, u32) { ret_f(ctx, g_screen_height); }
void fake_width(GuestContext* ctx, u32) { ret_f(ctx, 512.0f); }
std::vector<u32> g_rect;
void fake_rect(GuestContext* ctx, u32) {
    g_rect.clear();
    for (u32 i = 0; i < 4; ++i) g_rect.push_back(ld<u32>(ctx, arg<1>(ctx) + 4 * i));
}

class BattleObjectsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_fail_size = 0;
        g_screen_height = 448.0f;
        GuestContext* c = ctx();
        fake(0x00100670, fake_alloc_or_fail, "heap");
        for (u32 a : {0x0013DCD0u, 0x00138B20u, 0x00141AA0u, 0x001538E0u, 0x002A25B0u, 0x002B1430u, 0x00172D00u, 0x0014E7A0u,
                      0x001EEED0u, 0x001B62D0u, 0x0035C800u, 0x0014FE60u, 0x0014FCE0u, 0x0022ABE0u, 0x00301780u, 0x002DFB70u,
                      0x002DFA20u, 0x0035C3A0u, 0x0013A470u, 0x00161C20u, 0x00161EA0u, 0x002A36E0u, 0x002AB2A0u, 0x002A59A0u,
                      0x002A35D0u, 0x003B7C20u, 0x003B7B50u, 0x001624B0u, 0x002AB090u, 0x00307800u, 0x003B79C0u,
                      0x00324080u, 0x00324050u, SLOT})
            recorder(a);
        fake(0x0019AF50, fake_fade_constructor, "ScreenFade constructor");
        fake(0x0015E0B0, fake_text_element, "text element");
        fake(0x001626E0, fake_view_constructor, "LayoutView constructor");
        fake(0x002BF970, fake_height, "screen height");
        fake(0x002BF9A0, fake_width, "screen width");
        fake(0x00162290, fake_rect, "view rectangle");
        // The disc's class tables the set-up calls through, and the nodes' own tables.
        st<u32>(c, ScreenEffect::vt_root + 28, SLOT);
        st<u32>(c, BattleSoundBank::vt_bank[0] + 12, SLOT);
        st<u32>(c, DRAW_OWNER + 12, OBJECT_VT);
        st<u32>(c, B + BattleState::time_node + 12, OBJECT_VT);
        for (u32 i = 0; i < 4; ++i) st<u32>(c, BattleState::fighter.addr(B) + 4 * i, 0x1234);
        st_f(c, 0x004B72B0, 50.0f);
        BattleState::camera.set(c, B, 0);  // no display built yet
    }
    void run() { call(ctx(), func_002F56A0, 0, B); }
    std::vector<u32> allocations() {
        std::vector<u32> out;
        for (const auto& a : calls_to(0x00100670)) out.push_back(a.a[0]);
        return out;
    }
};

TEST_F(BattleObjectsTest, AFirstSetUpBuildsEverythingAndLeavesTheFadeTransparentWhite) {
    run();
    GuestContext* c = ctx();
    // The fade layer, overlay, bank, item, view controller, fight call and clash event, with the
    // display's screen, two draw groups, handle and view in between.
    EXPECT_EQ(allocations(), std::vector<u32>({1424, 496, 496, 8, 928, 1168, 832, 148, 32, 24, 108, 1936}));
    u32 fade = ld<u32>(c, BattleState::fade_holder.get(c, B));
    EXPECT_EQ(fade, BattleState::fade_holder.get(c, B) + ScreenFadeHolder::fade_part);
    EXPECT_EQ(vec(fade + 16), std::vector<f32>({1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(vec(fade + 32), std::vector<f32>({1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(vec(fade + 48), std::vector<f32>({1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(ld<u32>(c, BattleState::fade_holder.get(c, B) + ScreenFadeHolder::list_part + 256),
              BattleState::fade_holder.get(c, B) + ScreenFadeHolder::root_part);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(c, BattleState::fighter.addr(B) + 4 * i), 0u);
    EXPECT_EQ(BattleState::pause_port.get(c, B), -1);
    EXPECT_EQ(ClockNode::speed.get(c, B + BattleState::time_node), 1.0f);
    // The overlay's root shown, the bank told its use and loaded with the pan width from the disc.
    ASSERT_EQ(calls_to(SLOT).size(), 2u);
    EXPECT_EQ(calls_to(SLOT)[0].a[1], 1u);
    EXPECT_EQ(calls_to(SLOT)[1].a[1], 5u);
    EXPECT_EQ(calls_to(0x001B62D0)[0].a[1], 5658u);
    // The time nodes, the sides and the camera registered with their owners.
    auto registered = calls_to(slot_fn(OBJECT_VT, 12));
    ASSERT_EQ(registered.size(), 5u);
    EXPECT_EQ(registered[0].a[0], DRAW_OWNER);
    EXPECT_EQ(registered[1].a[1], B + BattleState::second_node);
    EXPECT_EQ(registered[2].a[1], side(0));
    EXPECT_EQ(registered[4].a[1], B + BattleState::camera_controller);
    // The display: the view published, both groups appended at the end of its array.
    u32 view = BattleState::camera.get(c, B);
    EXPECT_EQ(ld<u32>(c, current_view_ptr), view);
    auto appended = calls_to(0x002AB090);
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[0].a[0], VIEW_ARRAY);
    EXPECT_EQ(appended[1].a[1], BattleState::faded_owner.get(c, B));
    EXPECT_EQ(calls_to(0x00161EA0).size(), 2u);
    EXPECT_EQ(calls_to(0x003B79C0).size(), 1u);  // the stage's own display preset
    u32 group = BattleState::opaque_owner.get(c, B);
    EXPECT_EQ(ld<u32>(c, group + SystemRootNode::core), group + SystemRootNode::array);
    EXPECT_EQ(ld<u32>(c, group + SystemRootNode::member_core), group + 240);
    EXPECT_EQ(calls_to(0x0013A470)[0].a[1], BattleState::message.get(c, B));
}

TEST_F(BattleObjectsTest, ALaterSetUpKeepsTheDisplayAndTheTexturedItem) {
    BattleState::camera.set(ctx(), B, 0x00659000);
    BattleState::shared_object.set(ctx(), B, 0x0065A000);
    run();
    EXPECT_EQ(allocations(), std::vector<u32>({1168, 832, 148, 24, 108, 1936}));
    EXPECT_TRUE(calls_to(0x00161C20).empty());
    EXPECT_TRUE(calls_to(0x0014FE60).empty());
    ASSERT_EQ(calls_to(0x0022ABE0).size(), 1u);
    EXPECT_EQ(calls_to(0x0022ABE0)[0].a[1], 0x0065A000u);
    EXPECT_EQ(BattleState::camera.get(ctx(), B), 0x00659000u);
}

TEST_F(BattleObjectsTest, TheViewportFollowsTheScreenHeight) {
    for (f32 height : {448.0f, 512.0f}) {
        SetUp();
        g_screen_height = height;
        run();
        EXPECT_EQ(g_rect, std::vector<u32>({0, 0, 512, (u32)height}));
    }
}

// The projected view draws the whole battle scene (both draw groups: the fighters, their particle
// sets, the stage and the effect models) into its frame packet: it gets the packet size of the
// battle's LayoutScreen, not one that two fighters' draws overflow.
TEST_F(BattleObjectsTest, TheProjectedViewsFramePacketHoldsTheBattlesScene) {
    run();
    const auto views = calls_to(0x001626E0);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].a[2], 6144u);
}

TEST_F(BattleObjectsTest, AFailedAllocationEndsThroughTheFatalDump) {
    struct Case {
        u32 size;
        const char* message;
    } cases[] = {{1168, "no memory for the 1168-byte screen fade"},
                 {108, "no memory for the 108-byte fight call"},
                 {928, "no memory for the 928-byte layout view"}};
    for (const Case& c : cases) {
        SetUp();
        g_fail_size = c.size;
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), c.message);
    }
}

// The Japanese copy of the set-up (0x2FA3A0) is the same code: it stops at its first callee, the
// pad records' flag, which has no Japanese record.
TEST_F(BattleObjectsTest, TheJapaneseSetUpStopsAtThePadRecordsFlag) {
    g_release_index = 1;
    EXPECT_DEATH(run(), "call to func_0013DCD0, which is not built for the Japanese release");
}

// The depth-cue row as the Japanese display build hands it on, written where a death test shows it.
void fake_jp_depth_cue(GuestContext* ctx, u32) {
    std::fprintf(stderr, "depth cue %g %g %g %g colour %08X\n", arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx), arg_f<3>(ctx),
                 ld<u32>(ctx, arg<1>(ctx)));
}

// The Japanese display build (0x2FEED0) reads its stage's row of the preset colours at their
// Japanese place, builds the screen and both draw groups through the Japanese constructors, and
// stops at the object list handle's constructor, which has no Japanese record.
TEST_F(BattleObjectsTest, TheJapaneseDisplayBuildReadsItsRowAndStopsAtTheObjectListHandle) {
    g_release_index = 1;
    GuestContext* c = ctx();
    for (u32 a : {0x00162820u, 0x002A6630u, 0x002AE1F0u, 0x002A88F0u, 0x002A6520u}) recorder(a);
    fake(0x00162AA0, fake_jp_depth_cue, "depth cue");
    const u32 jp_row = 0x004BC2C0 + 16 * 2, eu_row = 0x004B5A60 + 16 * 2;
    st_f(c, jp_row, 1.5f);
    st_f(c, jp_row + 4, 2.5f);
    st<u32>(c, jp_row + 8, 0x44332211);
    st<u8>(c, jp_row + 12, 12);
    st<u8>(c, jp_row + 13, 13);
    st_f(c, eu_row, 9.0f);  // the European row, which must not be read
    EXPECT_DEATH(call(c, func_002FA110, 0, B, 2u),
                 "depth cue 1.5 2.5 12 13 colour 44332211.*call to func_003B7C20, which is not built for the Japanese release");
}

}  // namespace
