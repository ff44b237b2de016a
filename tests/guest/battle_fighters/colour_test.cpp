// Colour presets: the stage's preset by stage number, the default one with its mirrored
// direction, a static table aimed from a point at joint 3, and the re-attachment of both
// parameters after each of them.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002EA570);
GUEST_DECLARE_EU(func_002EA430);
GUEST_DECLARE_EU(func_002EA2D0);
GUEST_DECLARE_EU(func_002EA0E0);
GUEST_DECLARE_EU(func_002EA5B0);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 KIND1_VT = 0x007F3000, STAGE = 0x007F4000, JOINT = 0x007F5000, TABLE = 0x007F6000, POINT = 0x007F7000;
// Presets are 176 bytes apart. In each, the colour is at +0, the block for the kind-1 parameter at
// +48 and the direction at +96, which is +48 within that block.
constexpr u32 PRESETS = 0x004B5C30;

class ColourTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        table(KindParam::vt_kind0, 64);
        table(KIND1_VT, 64);
        for (u32 a : {0x002A56C0u, 0x002AD410u}) recorder(a);
        recorder(0x003072B0, TABLE);
        recorder(0x00158A30, JOINT);
        build(F0);
        // A separate table for the second parameter lets the tests tell its slot 16 calls from
        // those of the kind-0 parameter. It is set after build(F0) so that it is the one in use.
        st<u32>(ctx(), F0 + Fighter::colour_param2 + 32, KIND1_VT);  // the kind-1 parameter's table
    }
    // The ModeManager part's attach (140) and detach (144) calls, in order, as (slot, parameter).
    std::vector<std::pair<u32, u32>> part_calls() {
        // Walking the log once, with the slots tested inside, keeps attaches and detaches in the
        // order they happened.
        std::vector<std::pair<u32, u32>> out;
        for (const auto& c : engine_test::g_calls)
            for (u32 slot : {140u, 144u})
                if (c.address == slot_fn(Fighter::vt_part, slot)) out.push_back({slot, c.a[1]});
        return out;
    }
    // Both parameters are detached, the second one first, then attached in the opposite order. The
    // list is compared whole, so a test must clear the log if it holds part calls from before the
    // preset under test.
    void expect_reattached() {
        const u32 p0 = F0 + Fighter::colour_param, p1 = F0 + Fighter::colour_param2;
        EXPECT_EQ(part_calls(), (std::vector<std::pair<u32, u32>>{{144, p1}, {144, p0}, {140, p0}, {140, p1}}));
        EXPECT_EQ(calls_to(0x002A56C0)[0].a[0], F0 + 160);
        EXPECT_EQ(calls_to(0x00147BA0).back().a[0], F0 + Fighter::target_colour);
    }
    std::vector<f32> direction() { return vec(F0 + Fighter::colour_param2 + 48); }
};

TEST_F(ColourTest, TheStagePresetFollowsTheStageNumber) {
    // No battle, or a battle without a stage: nothing changes.
    call(ctx(), func_002EA570, 0, F0);
    sides();
    call(ctx(), func_002EA570, 0, F0);
    EXPECT_TRUE(part_calls().empty());
    BattleState::stage.set(ctx(), B, STAGE);
    // Stage number 2 selects the preset at 2 * 176 = 352.
    st<u16>(ctx(), STAGE + 464, 2);
    u32 r = PRESETS + 352;
    put_vec(r, 0.1f, 0.2f, 0.3f, 0.4f);
    put_vec(r + 96, 0.0f, 1.0f, 0.0f, 2.0f);
    engine_test::g_calls.clear();
    call(ctx(), func_002EA570, 0, F0);
    EXPECT_EQ(vec(F0 + Fighter::colour), std::vector<f32>({0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(direction(), std::vector<f32>({0.0f, 1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(calls_to(slot_fn(KIND1_VT, 16))[0].a[1], r + 48);
    // The kind-0 parameter is given the fighter's own copy of the colour, not the table entry,
    // while the kind-1 parameter reads the table directly.
    EXPECT_EQ(calls_to(slot_fn(KindParam::vt_kind0, 16))[0].a[1], F0 + Fighter::colour);
    expect_reattached();
    // Only the low 16 bits name the preset.
    engine_test::g_calls.clear();
    // 0x10003 selects preset 3, so the kind-1 block is at 3 * 176 + 48 = 576.
    call(ctx(), func_002EA430, 0, F0, 0x10003u);
    EXPECT_EQ(calls_to(slot_fn(KIND1_VT, 16))[0].a[1], PRESETS + 3 * 176 + 48);
}

TEST_F(ColourTest, TheDefaultPresetMirrorsItsDirectionOnRequest) {
    // The default direction is 48 bytes into the block at 0x004B7100, as in the stage presets.
    put_vec(0x004B7130, 0.5f, 0.25f, 0.75f, 3.0f);
    // Only the low byte of the request counts, so 0x100 does not mirror. Mirroring negates z and
    // also sets w to 1, where the plain copy keeps the table's 3.
    struct Case {
        u32 mirror;
        std::vector<f32> direction;
    } cases[] = {{0, {0.5f, 0.25f, 0.75f, 3.0f}}, {0x100, {0.5f, 0.25f, 0.75f, 3.0f}}, {1, {0.5f, 0.25f, -0.75f, 1.0f}}};
    for (const Case& c : cases) {
        engine_test::g_calls.clear();
        call(ctx(), func_002EA2D0, 0, F0, c.mirror);
        EXPECT_EQ(direction(), c.direction) << c.mirror;
        EXPECT_EQ(calls_to(slot_fn(KIND1_VT, 16))[0].a[1], 0x004B7100u);
        expect_reattached();
    }
}

TEST_F(ColourTest, AStaticTableAimsFromThePointAtJointThree) {
    // The direction is the joint's position less the point: (4, 5, 6) - (1, 1, 1) = (3, 4, 5). The
    // point's w of 9 must not enter, since w is expected to be 1.
    put_vec(JOINT + 112, 4.0f, 5.0f, 6.0f, 1.0f);
    put_vec(POINT, 1.0f, 1.0f, 1.0f, 9.0f);
    call(ctx(), func_002EA0E0, 0, F0, POINT);
    EXPECT_EQ(calls_to(0x00158A30)[0].a[1], 3u);
    EXPECT_EQ(direction(), std::vector<f32>({3.0f, 4.0f, 5.0f, 1.0f}));  // the normalisation is faked
    EXPECT_EQ(calls_to(slot_fn(KIND1_VT, 16))[0].a[1], TABLE + 48);
    // Unlike the stage preset, the kind-0 parameter reads its colour straight from the table here.
    EXPECT_EQ(calls_to(slot_fn(KindParam::vt_kind0, 16))[0].a[1], TABLE);
    expect_reattached();
}

TEST_F(ColourTest, TheStartAttachesBothParameters) {
    call(ctx(), func_002EA5B0, 0, F0);
    // At the start nothing is attached yet, so no detach is expected, and the first parameter goes
    // before the second.
    EXPECT_EQ(part_calls(), (std::vector<std::pair<u32, u32>>{{140, F0 + Fighter::colour_param},
                                                               {140, F0 + Fighter::colour_param2}}));
}

}  // namespace
