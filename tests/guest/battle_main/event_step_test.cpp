// Battle step 5: both players locked in every call, the lead-in timer, the event's start with the
// kinds' flag bits, and its end with the repositioning recorded for the fight step.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
// Drives battle step 5 one call at a time and compares the battle's words, the fighters' mode
// flags and the logged calls with tables of cases. The step starts in phase 0 with a timer, goes
// from phase 1 to 10 when the event starts, and from phase 10 hands over to step 4 when the event
// is over. What it leaves in the battle's scene fields is what the fight step later uses to move
// the fighters. The last test calls the Japanese hit adjustment directly, with small fakes for the
// setters it calls.
GUEST_DECLARE2(func_002F0780, 0x002F0780, 0x002F5700);
GUEST_DECLARE_JP(func_002F4FA0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 MODE0 = 0x00654200, MODE1 = 0x00654210;  // F0's GameMode and ModeCompanion

class EventStepTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Must come before the runs: the tests read the phase back from memory, so the set-phase
        // slot has to store it and not just log it.
        storing_step_base();
        GuestContext* c = ctx();
        for (u32 a : {0x00323E90u, 0x00323F70u, 0x00323E60u, 0x0015D950u, 0x0023F3F0u, 0x0031B7A0u, 0x00318500u, 0x00319D00u,
                      0x002E40E0u, 0x002E4090u, 0x002E4350u, 0x002EA570u, 0x001E7B20u, 0x00309F80u, 0x001B6E20u, 0x003B79C0u,
                      0x00307710u, 0x00307760u, 0x003077B0u, 0x00307800u})
            recorder(a);
        step_objects();
        Fighter::game_mode.set(c, F0, MODE0);
        Fighter::mode_companion.set(c, F0, MODE1);
        // All four low bits start set, so the value left after the event's start shows exactly
        // which ones were cleared.
        st<u16>(c, MODE0, 0x0F);
        st<u16>(c, MODE1, 0x0F);
        // The first fighter is F1 and the second F0, so code that took player 0 in place of the
        // registered first fighter would fail the checks.
        BattleState::clash_first.set(c, B, F1);
        BattleState::clash_second.set(c, B, F0);
        recorder(slot_fn(OBJECT_VT, 32), 1);  // both sides ready
        BattleState::step.set(c, B, 5);
    }
    void run() { call(ctx(), func_002F0780, 0, B); }
    u16 phase() { return BattleState::phase.get(ctx(), B); }
};

// The timer drops by the frame step while it is above zero and isn't clamped: 1.0 less 2.0 leaves
// -1.0. Phase 1 needs both a timer that has run out and an event whose state is 0.
TEST_F(EventStepTest, TheLeadInTimerRunsDownWhileTheEventOpens) {
    struct Case {
        f32 timer, step;
        u32 state;
        f32 after;
        u16 phase;
    } cases[] = {
        {0.0f, 2.0f, 0, 0.0f, 1},    // already run out: not counted, the phase goes on
        {5.0f, 2.0f, 0, 3.0f, 0},    // still running
        {1.0f, 2.0f, 0, -1.0f, 1},   // runs out in this frame
        {5.0f, 2.0f, 1, 3.0f, 0},    // the event is opening: counted, but the phase waits
        {1.0f, 2.0f, 1, -1.0f, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh fixture, since the call log and the guest memory would
        // otherwise carry over and spoil the counts.
        SetUp();
        BattleState::result_clock.set(ctx(), B, c.timer);
        BattleState::frame_step.set(ctx(), B, c.step);
        BattleState::pause_port.set(ctx(), B, 0);  // the battle frames stand still
        NovaburstEvent::busy.set(ctx(), EVENT, c.state);
        // Starts unlocked, so the 1 read after the call must have been written by the step itself.
        FighterController::active.set(ctx(), C0, 0);
        run();
        EXPECT_EQ(BattleState::result_clock.get(ctx(), B), c.after) << c.timer << " " << c.state;
        EXPECT_EQ(phase(), c.phase) << c.timer << " " << c.state;
        EXPECT_EQ(FighterController::active.get(ctx(), C0), 1);  // locked in every call
        EXPECT_EQ(BattleState::clock_stop.get(ctx(), B), 1);
    }
}

// Kinds 2 and 3 clear just bit 3, from 0x0F to 0x07, and make two mark calls. Kinds 4 and 1 also
// clear bits 1 and 2, leaving 0x01, and make none. Kind 4 alone fetches the preset at 0x00307760.
TEST_F(EventStepTest, TheEventStartsWithItsKindsFlagBits) {
    struct Case {
        u16 kind;
        u16 flags;       // F0's mode flags after the start
        size_t marks;    // func_001E7B20 calls
        u32 preset;      // the fixed preset fetched
    } cases[] = {{2, 0x07, 2, 0x003077B0}, {3, 0x07, 2, 0x003077B0}, {4, 0x01, 0, 0x00307760}, {1, 0x01, 0, 0x003077B0}};
    for (const Case& c : cases) {
        SetUp();
        BattleState::phase.set(ctx(), B, 1);
        BattleState::clash_kind.set(ctx(), B, c.kind);
        // With this slot answering 1, a single call is enough to go from phase 1 to phase 10.
        recorder(slot_fn(OBJECT_VT, 164), 1);
        run();
        EXPECT_EQ(phase(), 10) << c.kind;
        EXPECT_EQ(ld<u16>(ctx(), MODE0), c.flags) << c.kind;  // bit 3 always cleared
        EXPECT_EQ(calls_to(0x001E7B20).size(), c.marks) << c.kind;
        EXPECT_EQ(calls_to(c.preset).size(), 1u) << c.kind;
        EXPECT_EQ(calls_to(0x00323F70).size(), 1u);
        EXPECT_EQ(calls_to(0x002E40E0).size(), 2u);
        EXPECT_EQ(calls_to(0x002A1E20)[0].a[0], STAGE + 64);
    }
}

// The fighter to put back is F0, the second one, in each case but kind 4 with outcome 1, which
// gives F1. The flag for a reaction by kind is set for kind 3 alone, and the music call is made
// for kinds 4 and 1.
TEST_F(EventStepTest, TheEventsEndRecordsTheRepositioningAndResumesTheFight) {
    struct Case {
        u16 kind;
        u8 outcome;
        u32 put_back;
        u8 by_kind;
        size_t music;
    } cases[] = {{4, 1, F1, 0, 1}, {4, 0, F0, 0, 1}, {3, 1, F0, 1, 0}, {2, 0, F0, 0, 0}, {1, 1, F0, 0, 1}};
    for (const Case& c : cases) {
        SetUp();
        BattleState::phase.set(ctx(), B, 10);
        BattleState::clash_kind.set(ctx(), B, c.kind);
        NovaburstEvent::outcome.set(ctx(), EVENT, c.outcome);
        // The bytes run from 1 to 116, all different and none equal to the 0xEE filler below, so a
        // byte that was skipped or copied to the wrong place shows up.
        for (u32 i = 0; i < 116; ++i) st<u8>(ctx(), F1 + Fighter::event_hit + i, (u8)(i + 1));
        for (u32 i = 0; i < 116; ++i) st<u8>(ctx(), B + BattleState::scene_record + i, 0xEE);
        put_vec(F1 + Fighter::vector_35344, 1.0f, 2.0f, 3.0f, 1.0f);
        put_vec(F1 + Fighter::vector_35360, 4.0f, 5.0f, 6.0f, 1.0f);
        run();
        // The one step asked for is 4, the fight.
        EXPECT_EQ(steps(), std::vector<u32>({4})) << c.kind;
        EXPECT_EQ(BattleState::resumed.get(ctx(), B), 1);
        EXPECT_EQ(BattleState::resumed_in_place.get(ctx(), B), 0);
        EXPECT_EQ(BattleState::scene_word.get(ctx(), B), c.put_back) << c.kind << " " << (int)c.outcome;
        EXPECT_EQ(BattleState::scene_byte_a.get(ctx(), B), c.by_kind);
        // Always the first fighter's hit, but for the three bytes the game leaves.
        for (u32 i = 0; i < 116; ++i) {
            u8 expected = i == 83 || i == 86 || i == 87 ? 0xEE : (u8)(i + 1);
            EXPECT_EQ(ld<u8>(ctx(), B + BattleState::scene_record + i), expected) << i;
        }
        EXPECT_EQ(vec(B + BattleState::scene_point_a), std::vector<f32>({1.0f, 2.0f, 3.0f, 1.0f}));
        EXPECT_EQ(vec(B + BattleState::scene_point_b), std::vector<f32>({4.0f, 5.0f, 6.0f, 1.0f}));
        EXPECT_EQ(calls_to(0x00147BA0).size(), 4u);  // both fighters' offsets back at rest
        EXPECT_EQ(calls_to(0x00319D00).size(), c.kind == 4 ? 1u : 0u);
        EXPECT_EQ(calls_to(0x001B6E20).size(), c.music) << c.kind;
        EXPECT_EQ(g_training_calls, 2u);  // two battle frames
        EXPECT_EQ(FighterController::active.get(ctx(), C0), 0);  // released for the fight
        // The fade's current colour ends as opaque black.
        EXPECT_EQ(vec(FADE + 48), std::vector<f32>({0.0f, 0.0f, 0.0f, 1.0f}));
    }
    // While the event plays on, nothing of this.
    for (u32 state : {3u, 5u}) {
        SetUp();
        BattleState::phase.set(ctx(), B, 10);
        NovaburstEvent::busy.set(ctx(), EVENT, state);
        run();
        EXPECT_TRUE(steps().empty());
        EXPECT_EQ(FighterController::active.get(ctx(), C0), 1);
        EXPECT_EQ(calls_to(0x002E4350).size(), 2u);
    }
}

// The Japanese release's hit setters, doing what the game's do.
void fake_reaction_code(GuestContext* ctx, u32) { st<u16>(ctx, arg<0>(ctx) + 80, (u16)arg<1>(ctx)); }
// Both slide values arrive packed in one 64-bit argument: the low word goes to +12 and the high
// word to +16.
void fake_ground_slide(GuestContext* ctx, u32) {
    u64 v = arg64<1>(ctx);
    st<u32>(ctx, arg<0>(ctx) + 12, (u32)v);
    st<u32>(ctx, arg<0>(ctx) + 16, (u32)(v >> 32));
}
// Copies three words from the vector in the second argument to +20, +24 and +28; the fourth
// component is not stored.
void fake_launch(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 12; i += 4) st<u32>(ctx, arg<0>(ctx) + 20 + i, ld<u32>(ctx, arg<1>(ctx) + i));
}

TEST_F(EventStepTest, TheJapaneseAdjustedHitIsTheSourceWithAFixedGroundReaction) {
    // No destination is passed in: the function builds its record at the fixed address R and
    // returns that address.
    constexpr u32 R = 0x00541BA0, SRC = 0x00655000, OFFSET = 0x00656000;
    struct Case {
        u16 code;
        f32 slide, slide_time;
    } cases[] = {{3, 2.0f, 0.5f}, {14, 8.0f, 3.0f}};  // the second already has the fixed reaction
    for (const Case& c : cases) {
        SetUp();
        // The release index is a global that picks the Japanese addresses. It is set back to 0
        // straight after the call, before the checks, so that it does not leak into other tests.
        g_release_index = 1;
        fake(0x0031E960, fake_reaction_code);
        fake(0x0031E9E0, fake_ground_slide);
        fake(0x0031E9A0, fake_launch);
        for (u32 i = 0; i < 116; ++i) st<u8>(ctx(), SRC + i, (u8)(i + 1));
        for (u32 i = 0; i < 116; ++i) st<u8>(ctx(), R + i, 0xEE);
        AttackInfo::set1_code.set(ctx(), SRC, c.code);
        AttackInfo::slide_strength.set(ctx(), SRC, c.slide);
        AttackInfo::slide_time.set(ctx(), SRC, c.slide_time);
        put_vec(OFFSET, 5.0f, 5.0f, 5.0f, 5.0f);
        u32 got = call(ctx(), func_002F4FA0, 0, B, SRC, F1, OFFSET);
        g_release_index = 0;
        EXPECT_EQ(got, R);
        EXPECT_EQ(AttackInfo::set1_code.get(ctx(), R), 14);
        EXPECT_EQ(AttackInfo::slide_strength.get(ctx(), R), 8.0f);
        EXPECT_EQ(AttackInfo::slide_time.get(ctx(), R), 3.0f);
        EXPECT_EQ(ld_f(ctx(), R + 20), 0.0f);
        EXPECT_EQ(ld_f(ctx(), R + 24), 0.0f);
        EXPECT_EQ(ld_f(ctx(), R + 28), 1.0f);
        for (u32 i = 0; i < 116; ++i) {
            // Bytes 12 to 31 and 80 to 81 are written by the three setters and checked by value
            // above; the rest must be plain copies of the source.
            if ((i >= 12 && i < 32) || i == 80 || i == 81) continue;
            u8 expected = i == 83 || i == 86 || i == 87 ? 0xEE : (u8)(i + 1);
            EXPECT_EQ(ld<u8>(ctx(), R + i), expected) << i;
        }
        // The caller's vector is an output as well: its four 5.0 values are all overwritten.
        EXPECT_EQ(vec(OFFSET), std::vector<f32>({0.0f, 0.0f, -8.0f, 1.0f}));
    }
}

}  // namespace
