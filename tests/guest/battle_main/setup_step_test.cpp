// Battle step 0: a repeat set-up runs its phases in order to the between-fight step, creating
// both fighters one at a time; the full set-up's own phases wait for their loads, create their
// objects and start the music; the Japanese step uses its own display step and effect sequence.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002F4610, 0x002F4610, 0x002F94B0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 STAGE = 0x00650000, EVENT = 0x00652000, TASK = 0x00653000, FADE = 0x00651000;
constexpr u32 FIGHTERS = 0x01800000;  // where the fighter set-up's allocations land

void fake_fighter_constructor(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x002EAF30);
    u32 f = arg<0>(ctx);
    st<u32>(ctx, f + Fighter::vtable, FIGHTER_VT);
    Fighter::part_vtable.set(ctx, f, OBJECT_VT);
}

class SetupStepTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        storing_step_base();
        GuestContext* c = ctx();
        for (u32 a : {0x0015D950u, 0x0023EA90u, 0x002F8E90u, 0x002DF580u, 0x00173230u, 0x0031D460u, 0x0031D270u,
                      0x0031D1D0u, 0x0031CF50u, 0x0031C730u, 0x001C4080u, 0x001C3CD0u, 0x001C3AA0u, 0x001C4060u, 0x001C4210u,
                      0x00301730u, 0x002BA240u, 0x0015AE40u, 0x002EA5B0u, 0x001E58C0u, 0x002EC590u, 0x001B60C0u, 0x0023F250u,
                      0x0023F210u, 0x0023F190u, 0x002BA0F0u, 0x0023E5C0u, 0x001CBF40u, 0x001CBF30u, 0x001CBF10u, 0x0013A470u,
                      0x001CB8B0u, 0x001CB830u, 0x0023C5F0u, 0x0023C550u, 0x0023C510u, 0x00309F80u, 0x002E1CC0u, 0x002E1CD0u, 0x00307800u, 0x003B79C0u})
            recorder(a);
        fake(0x002EAF30, fake_fighter_constructor, "Fighter constructor");
        recorder(0x002FF580, C0);  // every fighter gets a controller
        recorder(slot_fn(OBJECT_VT, 164), 1);  // the stage is ready
        BattleState::stage.set(c, B, STAGE);
        st<u32>(c, STAGE + StageObject::vtable, OBJECT_VT);
        BattleState::clash_event.set(c, B, EVENT);
        BattleState::effect_task.set(c, B, TASK);
        st<u32>(c, TASK + 56, OBJECT_VT);
        st<u32>(c, TASK + 12, OBJECT_VT);  // also the registry object in the phases that wait for it
        st<u32>(c, 0x00641000, FADE);
        camera_holder(0x00655000, 0x00655100, 0x00655200, 0x00655400);
        ScreenEffect::vtable.set(c, 0x00655000, OBJECT_VT);
        st<u32>(c, 0x00641000 + ScreenFadeHolder::vtable.offset, OBJECT_VT);
        BattleState::second_camera.set(c, B, 0x00656000);
        for (u32 i = 0; i < 2; ++i) {
            u32 entry = B + BattleState::match + MatchRecord::side_entries + SideSetup::size * i;
            SideSetup::character.set(c, entry, (u16)(3 + i));
            SideSetup::side.set(c, entry, (u16)i);
            st<u32>(c, BattleState::fighter.addr(B) + 4 * i, 0);
            BattleSide::slot.set(c, side(i), 0);
        }
        engine_test::g_heap_next = FIGHTERS;
    }
    void run() { call(ctx(), func_002F4610, 0, B); }
    u16 phase() { return BattleState::phase.get(ctx(), B); }
    void set_phase(u16 p) { BattleState::phase.set(ctx(), B, p); }
    size_t display_steps() { return calls_to(0x002DF580).size(); }
};

TEST_F(SetupStepTest, ARepeatSetUpRunsItsPhasesInOrderToTheBetweenFightStep) {
    BattleState::fighters_replaced.set(ctx(), B, 1);
    std::vector<u16> seen;
    for (int frame = 0; frame < 40 && BattleState::step.get(ctx(), B) == 0; ++frame) {
        seen.push_back(phase());
        run();
    }
    EXPECT_EQ(seen, std::vector<u16>({0, 20, 30, 60, 62, 61, 62, 61, 40, 70, 72, 90, 91, 92, 93, 94}));
    EXPECT_EQ(steps(), std::vector<u32>({3}));
    // Both fighters created and finished, and handed to the clash event.
    EXPECT_EQ(calls_to(0x002EAF30).size(), 2u);
    EXPECT_EQ(calls_to(0x0015AE40).size(), 2u);
    EXPECT_EQ(BattleState::next_fighter.get(ctx(), B), 2);
    auto sides = calls_to(0x001C4080);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[1].a[1], 1u);
    EXPECT_EQ(sides[1].a[2], battle_fighter(ctx(), B, 1));
    // The event wired to the battle's objects; nothing of the full set-up ran.
    EXPECT_EQ(ld<u32>(ctx(), EVENT + 1604), BattleState::display.get(ctx(), B));
    EXPECT_EQ(ld<u32>(ctx(), EVENT + 344), STAGE);
    EXPECT_TRUE(calls_to(0x001CBF40).empty());
    EXPECT_TRUE(calls_to(0x001B6E20).empty());
    EXPECT_EQ(calls_to(0x00173230).size(), 1u);
}

TEST_F(SetupStepTest, TheFullSetUpsPhasesWaitForTheirLoads) {
    struct Case {
        u16 phase;
        u32 callee, answer;  // the wait's test and what it answers
        u16 after;
    } cases[] = {
        {1, 0x001B60C0, 1, 1},     {1, 0x001B60C0, 0x100, 10},  // the bank's upload: its low byte
        {11, slot_fn(OBJECT_VT, 156), 1, 11}, {11, slot_fn(OBJECT_VT, 156), 0, 20},
        {31, 0x001CB8B0, 0, 31},   {31, 0x001CB8B0, 1, 32},
        {51, slot_fn(OBJECT_VT, 28), 1, 51}, {51, slot_fn(OBJECT_VT, 28), 0, 80},
        {72, 0x001C3AA0, 1, 72},   {72, 0x001C3AA0, 0, 90},
        {90, 0x001CB830, 0, 90},   {90, 0x001CB830, 1, 91},
        {41, 0x0031CF50, 0x200, 70}, {41, 0x0031CF50, 1, 41},
    };
    for (const Case& c : cases) {
        SetUp();
        BattleState::attachment.set(ctx(), B, TASK);
        BattleState::display.set(ctx(), B, TASK);
        set_phase(c.phase);
        recorder(c.callee, c.answer);
        run();
        EXPECT_EQ(phase(), c.after) << c.phase << " " << c.answer;
    }
    // Phase 30 creates the effect task and falls into 31, which waits for it.
    SetUp();
    set_phase(30);
    run();
    EXPECT_EQ(phase(), 31);
    ASSERT_EQ(calls_to(0x001CBF10).size(), 1u);
    EXPECT_EQ(calls_to(0x001CBF10)[0].a[1], 3u);
    EXPECT_EQ(calls_to(0x001CBF10)[0].a[2], 4u);
    EXPECT_NE(BattleState::effect_task.get(ctx(), B), TASK);
    EXPECT_EQ(display_steps(), 1u);
    // Phase 91 waits for the effect to end, then frees it and fades to black.
    for (u32 state : {3u, 4u}) {
        SetUp();
        set_phase(91);
        st<u32>(ctx(), TASK + 48, state);
        run();
        EXPECT_EQ(phase(), state == 4 ? 92 : 91);
        EXPECT_EQ(calls_to(0x00173230).size(), state == 4 ? 1u : 0u);
        EXPECT_EQ(BattleState::effect_task.get(ctx(), B), state == 4 ? 0u : TASK);
    }
}

TEST_F(SetupStepTest, TheMusicIsTheMatchsOwnOrTheStages) {
    struct Case {
        u32 override_number;
        size_t stage_lookups;
        u32 music;
    } cases[] = {{0, 1, 77}, {12, 0, 12}};
    for (const Case& c : cases) {
        SetUp();
        set_phase(94);
        recorder(0x00309F80, 77);
        recorder(0x001B6E20);
        st<u16>(ctx(), STAGE + 464, 5);
        MatchRecord::word_128.set(ctx(), B + BattleState::match, c.override_number);
        run();
        ASSERT_EQ(calls_to(0x00309F80).size(), c.stage_lookups);
        if (c.stage_lookups) {
            EXPECT_EQ(calls_to(0x00309F80)[0].a[0], 5u);
        }
        ASSERT_EQ(calls_to(0x001B6E20).size(), 1u);
        EXPECT_EQ(calls_to(0x001B6E20)[0].a[1], c.music);
        EXPECT_EQ(calls_to(0x001B6E20)[0].a[2], 1u);
        EXPECT_EQ(steps(), std::vector<u32>({3}));
    }
}

TEST_F(SetupStepTest, AFailedStageOrHudEndsThroughTheFatalDump) {
    engine_test::g_heap_fails = true;
    set_phase(10);
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "no memory for the 480-byte stage object");
    set_phase(40);
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "no memory for the 196-byte HUD");
}

TEST_F(SetupStepTest, OtherPhasesDoNothing) {
    for (u16 p : {5, 33, 95}) {
        SetUp();
        set_phase(p);
        run();
        EXPECT_EQ(phase(), p);
        EXPECT_TRUE(engine_test::g_calls.empty()) << p;
    }
}

// The Japanese step's display step is its own (func_002FA9A0); the fade step it calls first has no
// Japanese address in the descriptions, so the Japanese set-up ends there in the fatal dump.
TEST_F(SetupStepTest, TheJapaneseStepEndsInItsDisplayStepsFadeStep) {
    set_phase(80);
    EXPECT_DEATH(
        {
            g_release_index = 1;
            call(ctx(), func_002F4610, 0, B);
        },
        "call to func_00172DE0");
}

}  // namespace
