// The battle task's per-frame update: the pad callback is out of the vertical-blank list while
// the step runs, the step table picks the handler, the fight-frame flag and the fight call, and
// the fade-to-black step.
#include <algorithm>

#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002F6010, 0x002F6010, 0x002FADC0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 DISPATCHER = 0x00660000, PAD = 0x00661000, FADE = 0x00662000, OVERLAY = 0x00663000;
// The dispatcher's word +164 holds the address of its vertical-blank callback array.
constexpr u32 CALLBACKS = 0x00664000;
constexpr u32 STEP_TABLE = 0x004B72E0;
// Step 1's teardown is the real one: its phase table leads to TEARDOWN_PHASE.
constexpr u32 TEARDOWN_PHASE = 0x00690000;
// Steps 0 and 3 to 7 are the real ones too, each seen by a call of its own: the set-up waits in
// phase 1 for the sound bank's upload, the between-fight step of an unattended match hands the
// HUD its layout screen, the fight waits in phase 51 for this pause window's answer, the event
// step steps the fighters' state sounds while the event plays, the knock-out finish starts with
// its HUD call, and the main update after a decided fight gives the winner's gauge to its
// statistics.
constexpr u32 PAUSE_ANSWERED = 0x00691000, PAUSE_WINDOW = 0x00692000, PAUSE_VT = 0x00693000;
constexpr u32 BANK_UPLOAD = 0x001B60C0, HUD_SCREEN = 0x0031C480, EVENT = 0x00694000, FINISH_HUD = 0x001B8EB0;
constexpr u32 STATE_SOUND = 0x002E4350, WINNER_STATS = 0x0035D4B0;
constexpr u32 k_handlers[8] = {BANK_UPLOAD, TEARDOWN_PHASE, 0, HUD_SCREEN, PAUSE_ANSWERED, STATE_SOUND, FINISH_HUD, WINNER_STATS};
constexpr u32 k_entries[8] = {0x9C, 0xCC, 0xDC, 0xBC, 0xAC, 0x23C, 0x24C, 0x25C};

// The vertical-blank list, kept on the host: the handler sees whether the pad callback is in it.
std::vector<u32> g_list;
bool g_pad_present;
u32 g_call_answer;
bool g_pad_in_list_during_step;
f32 g_fade_reaches;  // the colour the fade step leaves
f32 g_fade_speed;

bool pad_listed() { return std::find(g_list.begin(), g_list.end(), PAD + 148) != g_list.end(); }
void fake_pad_device(GuestContext* ctx, u32) { ret(ctx, g_pad_present ? PAD : 0u); }
void fake_contains(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<0>(ctx), CALLBACKS);
    ret(ctx, std::find(g_list.begin(), g_list.end(), arg<1>(ctx)) != g_list.end() ? 1 : 0);
}
void fake_remove(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x002A8FB0);
    g_list.erase(std::remove(g_list.begin(), g_list.end(), arg<1>(ctx)), g_list.end());
}
void fake_add(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x002A9030);
    g_list.insert(g_list.begin() + std::min<size_t>(arg<2>(ctx), g_list.size()), arg<1>(ctx));
}
void fake_handler(GuestContext* ctx, u32 entry) {
    engine_test::record(ctx, entry);
    g_pad_in_list_during_step = pad_listed();
    BattleState::flag_721.set(ctx, arg<0>(ctx), 1);
}
void fake_step_probe(GuestContext* ctx, u32 entry) {
    engine_test::record(ctx, entry);
    g_pad_in_list_during_step = pad_listed();
    BattleState::flag_721.set(ctx, B, 1);
    ret(ctx, 0);
}
void fake_call_step(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x0035BF40);
    ret(ctx, g_call_answer);
}
void fake_fade_start(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00173230);
    g_fade_speed = arg_f<0>(ctx);
}
void fake_fade_step(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00172DE0);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, FADE + 48 + 4 * i, i == 3 ? g_fade_reaches : 0.0f);
}

class DispatchTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_list = {0x00123400, PAD + 148, 0x00123500};
        g_pad_present = true;
        g_call_answer = 1;
        g_pad_in_list_during_step = true;
        g_fade_reaches = 1.0f;
        GuestContext* c = ctx();
        st<u32>(c, 0x00500210, DISPATCHER);
        st<u32>(c, DISPATCHER + 164, CALLBACKS);
        for (u32 s = 0; s < 8; ++s) st<u32>(c, STEP_TABLE + 4 * s, 0x002F6010 + k_entries[s]);
        fake(0x002A44B0, fake_pad_device, "pad device");
        fake(0x002AADE0, fake_contains, "contains");
        fake(0x002A8FB0, fake_remove, "remove");
        fake(0x002A9030, fake_add, "add");
        fake(0x0035BF40, fake_call_step, "fight call step");
        fake(0x00172DE0, fake_fade_step, "fade step");
        for (u32 h : k_handlers)
            if (h != 0) fake(h, fake_handler, "handler");
        fake(0x00173230, fake_fade_start, "fade start");
        fake(TEARDOWN_PHASE, fake_handler, "teardown phase 0");
        fake(PAUSE_ANSWERED, fake_step_probe, "pause window answered");
        fake(BANK_UPLOAD, fake_step_probe, "sound bank upload");
        fake(HUD_SCREEN, fake_step_probe, "HUD layout screen");
        fake(STATE_SOUND, fake_step_probe, "fighter state sound");
        recorder(0x00323E90);
        for (u32 i = 0; i < 2; ++i) st<u32>(c, side(i) + 12, OBJECT_VT);
        BattleState::clash_event.set(c, B, EVENT);
        NovaburstEvent::busy.set(c, EVENT, 3);  // the event plays on
        fake(FINISH_HUD, fake_step_probe, "knock-out finish HUD call");
        fake(WINNER_STATS, fake_step_probe, "winner's statistics");
        st<u32>(c, PAUSE_WINDOW, PAUSE_VT);
        st<u32>(c, PAUSE_VT + 28, PAUSE_ANSWERED);
        st<u32>(c, 0x004B72C0, TEARDOWN_PHASE);
        BattleState::effect_state.set(c, B, 99);  // the battle's frame step keeps off the effect set
        // The fade layer's ScreenFade, heading for black, and the text overlay's root object.
        BattleState::fade_holder.set(c, B, 0x00641000);
        st<u32>(c, 0x00641000, FADE);
        st_f(c, FADE + 16 + 12, 1.0f);
        camera_holder(OVERLAY, OVERLAY + 0x100, OVERLAY + 0x200, OVERLAY + 0x400);
        st_f(c, 0x004B7958, 10.0f);
        st_f(c, 0x00523A10, 1.0f);
    }
    void update() { call(ctx(), func_002F6010, 0, B); }
    void fight_step() {
        BattleState::step.set(ctx(), B, 4);
        BattleState::phase.set(ctx(), B, 51);
        BattleState::pause_window.set(ctx(), B, PAUSE_WINDOW);
    }
    // The steps whose handler ran.
    size_t handler_calls() {
        size_t n = 0;
        for (u32 h : k_handlers)
            if (h != 0 && !calls_to(h).empty()) ++n;
        return n;
    }
};

TEST_F(DispatchTest, EachStepRunsItsHandlerWithThePadCallbackOutOfTheList) {
    for (u32 s : {0u, 1u, 3u, 4u, 5u, 6u, 7u}) {
        SetUp();
        BattleState::step.set(ctx(), B, (u16)s);
        if (s == 4) fight_step();
        if (s == 0) BattleState::phase.set(ctx(), B, 1);
        if (s == 6) BattleState::result_pending.set(ctx(), B, 1);
        if (s == 3) {
            BattleState::phase.set(ctx(), B, 10);
            MatchRecord::no_time_limit.set(ctx(), B + BattleState::match, 1);
        }
        if (s == 5) BattleState::phase.set(ctx(), B, 10);
        update();
        ASSERT_FALSE(calls_to(k_handlers[s]).empty()) << s;
        EXPECT_EQ(handler_calls(), 1u) << s;
        EXPECT_FALSE(g_pad_in_list_during_step) << s;
        // Back at the front of the list, and the fight call stepped after the handler.
        ASSERT_EQ(g_list.size(), 3u);
        EXPECT_EQ(g_list[0], PAD + 148) << s;
        EXPECT_EQ(calls_to(0x0035BF40).size(), 1u);
        EXPECT_EQ(BattleState::flag_721.get(ctx(), B), 1) << s;  // the fight call is idle
    }
}

// The battle task's scheduler slot calls the update through the table at its own address: that
// is its first entry, as a call by name is, so each step's handler runs once and the update returns.
TEST_F(DispatchTest, EnteredThroughItsSlotTheUpdateRunsItsStepOnce) {
    for (u32 s : {1u, 7u}) {
        SetUp();
        BattleState::step.set(ctx(), B, (u16)s);
        fake(0x002F6010, func_002F6010, "the battle's per-frame update");
        call_ptr(ctx(), 0x002F6010, 0, B);
        EXPECT_EQ(calls_to(k_handlers[s]).size(), 1u) << s;
        EXPECT_EQ(handler_calls(), 1u) << s;
        EXPECT_EQ(calls_to(0x0035BF40).size(), 1u) << s;
        EXPECT_EQ(g_list.size(), 3u) << s;  // the pad callback taken out and put back once
    }
}

TEST_F(DispatchTest, AStepAboveSevenRunsNoHandlerButClearsTheFlagAndStepsTheFightCall) {
    BattleState::step.set(ctx(), B, 8);
    BattleState::flag_721.set(ctx(), B, 1);
    update();
    EXPECT_EQ(handler_calls(), 0u);
    EXPECT_EQ(BattleState::flag_721.get(ctx(), B), 0);
    EXPECT_EQ(calls_to(0x0035BF40).size(), 1u);
    EXPECT_EQ(g_list[0], PAD + 148);
}

TEST_F(DispatchTest, ABusyFightCallClearsTheFightFrameFlag) {
    struct Case {
        u32 answer;  // the fight call's step
        u32 message;
        u8 flag;
    } cases[] = {{0x100, 0x00642000, 0}, {0x101, 0x00642000, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        SetUp();
        g_call_answer = c.answer;
        BattleState::message.set(ctx(), B, c.message);
        fight_step();
        update();
        EXPECT_EQ(BattleState::flag_721.get(ctx(), B), c.flag) << c.answer;
        EXPECT_EQ(calls_to(0x0035BF40).size(), c.message != 0 ? 1u : 0u);
    }
}

TEST_F(DispatchTest, ACallbackThatWasNotListedIsNeitherRemovedNorAdded) {
    for (bool pad : {false, true}) {
        SetUp();
        g_pad_present = pad;
        if (pad) g_list = {0x00123400};
        fight_step();
        update();
        EXPECT_TRUE(calls_to(0x002A8FB0).empty());
        EXPECT_TRUE(calls_to(0x002A9030).empty());
        EXPECT_EQ(calls_to(PAUSE_ANSWERED).size(), 1u);
    }
}

TEST_F(DispatchTest, TheFadeToBlackStartsAndCanEndInItsFirstCall) {
    struct Case {
        f32 reaches;
        std::vector<u32> steps;
    } cases[] = {{1.0f, {1}}, {0.5f, {}}};
    for (const Case& c : cases) {
        SetUp();
        g_fade_reaches = c.reaches;
        BattleState::step.set(ctx(), B, 2);
        update();
        ASSERT_EQ(calls_to(0x00173230).size(), 1u);
        EXPECT_EQ(calls_to(0x00173230)[0].a[0], FADE);
        EXPECT_EQ(calls_to(0x00173230)[0].a[1], 0u);  // the system object has no layout view
        EXPECT_FLOAT_EQ(g_fade_speed, 3.0f);  // (60 / 10) / 2
        EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 28)).size(), 1u);  // the overlay's root object
        EXPECT_EQ(calls_to(slot_fn(BATTLE_VT, BattleState::slot_set_phase)).size(), 1u);
        EXPECT_EQ(g_training_calls, 1u);  // the battle's per-frame step ran once
        EXPECT_EQ(steps(), c.steps);
    }
}

TEST_F(DispatchTest, TheFadeStepRunsInPhaseOneAndWaitsInAnyOther) {
    struct Case {
        u16 phase;
        size_t frames;
    } cases[] = {{1, 1}, {2, 0}, {7, 0}};
    for (const Case& c : cases) {
        SetUp();
        g_fade_reaches = 0.5f;
        BattleState::step.set(ctx(), B, 2);
        BattleState::phase.set(ctx(), B, c.phase);
        update();
        EXPECT_TRUE(calls_to(0x00173230).empty());
        EXPECT_EQ(g_training_calls, c.frames) << c.phase;
        EXPECT_EQ(calls_to(0x00172DE0).size(), c.frames) << c.phase;
        EXPECT_TRUE(steps().empty());
    }
}

}  // namespace
