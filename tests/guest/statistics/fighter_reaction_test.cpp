// The battle choice's fighter reaction: its set-up, the three reaction kinds, the key track, the
// voice and the text's show and fade, the done query and the destructor.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// These are the routines under test, declared here so that call() can run them by their guest
// address. Nothing else of the game runs beneath them, as every routine and class slot they reach
// is a recording fake.
GUEST_DECLARE_EU(func_003645B0);
GUEST_DECLARE_EU(func_00364030);
GUEST_DECLARE_EU(func_00364790);
GUEST_DECLARE_EU(func_00363C50);
GUEST_DECLARE_EU(func_00364360);
GUEST_DECLARE2(func_00364470, 0x00364470, 0x0036A6F0);
GUEST_DECLARE2(func_003644F0, 0x003644F0, 0x0036A790);
GUEST_DECLARE_EU(func_00364560);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace FR = FighterReactionTask;

constexpr u32 TASK = 0x00400000, FIGHTER = 0x00500000, SYSTEM = 0x00430000, STREAMS = 0x00440000;
constexpr u32 CHANNELS = 0x00441000, CHANNEL0 = 0x00442000, PKG = 0x00450000, PKG_WORD = 0x00451000;
constexpr u32 TRACK = 0x00460000, HEAP = 0x01000000, SCENE = 0x00470000;
constexpr u32 TASK_VT = 0x00401000, TEXT_VT = 0x00401400, ELEM_VT = 0x00401800, ROOT_VT = 0x00401C00;
// Each of these is a block of fake code addresses, one for each class table. Slot s of a table
// leads to base + s, so a virtual call shows up in the log under that sum: count(TEXT_F + 156) is
// the number of calls made through slot 156 of the text's table.
constexpr u32 TASK_F = 0x00D10000, TEXT_F = 0x00D20000, ELEM_F = 0x00D30000, ROOT_F = 0x00D40000;
constexpr u32 F_NEW = 0x00100670, F_FREE = 0x001004B0, F_TASK_DTOR = 0x00139F30, F_READY = 0x001419B0;
constexpr u32 F_RESET = 0x00141A10, F_WAIT = 0x001430F0, F_TEXT_NEW = 0x00143280, F_TEXT = 0x00144A60;
constexpr u32 F_TEXT_SETUP = 0x00144D20, F_POSE_SLOT = 0x00157FA0, F_POSE = 0x00157FC0, F_ENTRY = 0x001582B0;
constexpr u32 F_NAME = 0x001570B0, F_ALPHA = 0x00162CD0, F_VOLUME = 0x001B7530, F_STREAM = 0x001B76E0;
constexpr u32 F_BUSY = 0x001B8110, F_PLAYS = 0x001B8290, F_STOP = 0x001B8300, F_START = 0x001B84F0;
constexpr u32 F_MODE_AT = 0x001E5140, F_COUNTDOWN = 0x001E7B30, F_PASS = 0x001E7BF0, F_STEP = 0x002BD880;
constexpr u32 F_CURSOR_RESET = 0x002BD950, F_CODE = 0x002BDD20, F_HEIGHT = 0x002BF940, F_OPTIONS = 0x002C5110;
constexpr u32 F_OPTIONS_ON = 0x002C5310, F_GAUGE_SHOW = 0x002E5910, F_MODE = 0x002EA0A0, F_GAUGE = 0x0031ED00;
constexpr u32 F_SYSTEM = 0x00139590, F_ATTACH = 0x001569F0, F_VIEW = 0x00157630, F_VIEW_RESET = 0x00156AD0;
constexpr u32 F_VIEW_FREE = 0x001575C0;

// A fighter reaction task in guest memory with a fake world around it. SetUp lays out the task,
// fighter, sound channels and text package and registers the fakes; set_up() then runs the real
// set-up routine, a test starts a reaction with func_00364030, and frame() advances it. Results
// are read from the task's own fields and from the shared call log, so a test clears the log
// before the step whose calls it wants to count or index.
class FighterReactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        // The log and the behaviours are globals that outlive a test. The reset has to come before
        // the behaviours below are assigned, because it empties that table too.
        reset(HEAP);
        std::vector<u32> a = {F_NEW,     F_FREE,    F_TASK_DTOR, F_READY,   F_RESET,      F_WAIT,      F_TEXT_NEW,
                              F_TEXT,    F_TEXT_SETUP, F_POSE_SLOT, F_POSE, F_ENTRY,      F_NAME,      F_ALPHA,
                              F_VOLUME,  F_STREAM,  F_BUSY,      F_PLAYS,   F_STOP,       F_START,     F_MODE_AT,
                              F_COUNTDOWN, F_PASS,  F_STEP,      F_CURSOR_RESET, F_CODE,  F_HEIGHT,    F_OPTIONS,
                              F_OPTIONS_ON, F_GAUGE_SHOW, F_MODE, F_GAUGE,  F_SYSTEM,     F_ATTACH,    F_VIEW,
                              F_VIEW_RESET, F_VIEW_FREE};
        // Adds 64 slot addresses for each of the four tables. All of them go into one list, since
        // a second install would drop the first.
        for (u32 base : {TASK_F, TEXT_F, ELEM_F, ROOT_F})
            for (u32 s : slot_addresses(base)) a.push_back(s);
        install(h, a);
        g_behaviour[F_NEW] = heap;
        g_behaviour[F_SYSTEM] = [](GuestContext* c) { ret(c, SYSTEM); };
        g_behaviour[F_HEIGHT] = [](GuestContext* c) { ret_f(c, 448.0f); };
        // The text's constructor is a fake, so it must plant the two class tables itself. Without
        // them the virtual calls on the new text would find only the zeroes of the fresh heap
        // block.
        g_behaviour[F_TEXT_NEW] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 768, TEXT_VT);
            st<u32>(c, arg<0>(c) + 24, ELEM_VT);
        };
        g_behaviour[F_ATTACH] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 20, arg<1>(c));
            st<u32>(c, arg<0>(c) + 24, arg<1>(c));
        };
        // The answer carries the number asked for, so a test can tell which name was looked up:
        // 501 gives 0x00480000 + 501.
        g_behaviour[F_NAME] = [](GuestContext* c) { ret(c, 0x00480000 + arg<0>(c)); };
        g_behaviour[F_OPTIONS_ON] = [](GuestContext* c) { ret(c, 1); };
        // The stream request answers channel 1, which is why a started reaction is expected to
        // hold channel 1 and to use the channel object at CHANNEL0 + 0x40.
        g_behaviour[F_STREAM] = [](GuestContext* c) { ret(c, 1); };
        // Slot 80 of the task's table changes the step: it stores the new step in the halfword at
        // +0 and clears the one at +60. The fake has to do this for real, or the step would stay
        // put and the later frames would run the wrong branch.
        g_behaviour[TASK_F + 80] = [](GuestContext* c) {
            st<u16>(c, arg<0>(c), (u16)arg<1>(c));
            st<u16>(c, arg<0>(c) + 60, 0);
        };
        std::memset(g_ram + TASK, 0, 0x200);
        std::memset(g_ram + FIGHTER, 0, 0x9000);
        st<u32>(ctx(), TASK + 56, TASK_VT);
        st<u32>(ctx(), TASK + 80, ROOT_VT);
        FR::fighter.set(ctx(), TASK, FIGHTER);
        // Channel -1 means that no voice is held. The cleared memory would read as channel 0,
        // which is a valid channel.
        FR::channel.set(ctx(), TASK, -1);
        vtable(ctx(), TASK_VT, TASK_F);
        vtable(ctx(), TEXT_VT, TEXT_F);
        vtable(ctx(), ELEM_VT, ELEM_F);
        vtable(ctx(), ROOT_VT, ROOT_F);
        // The path from the system object to a channel: SYSTEM + 20 gives the streams, their +4
        // the pointer table, and entry i the object at CHANNEL0 + 0x40 * i. Channel 2 is thus
        // CHANNEL0 + 0x80.
        st<u32>(ctx(), SYSTEM + 20, STREAMS);
        st<u32>(ctx(), STREAMS + 4, CHANNELS);
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), CHANNELS + 4 * i, CHANNEL0 + 0x40 * i);
        st<u16>(ctx(), FIGHTER + 1046, 2);
        st<u16>(ctx(), 0x004BBE30 + 8, 500);  // stream files 500..502
        st<u16>(ctx(), 0x004BBE30 + 10, 40);  // texts 40..42
        st_f(ctx(), 0x004B8498, 333.0f);
        st_f(ctx(), 0x0041A4C8, 16.0f);
        st_f(ctx(), 0x004B27A0, 0.0f);
        // This address lies inside the fighter's block, at FIGHTER + 0xE4, so it must be written
        // after the block is cleared.
        st<u16>(ctx(), 0x005000E4, 1);
        st<u32>(ctx(), PKG_WORD, PKG);
        // The package's words are offsets from its own start, so entry 1 leads to PKG + 0x200.
        st<u32>(ctx(), PKG, 0x100);
        st<u32>(ctx(), PKG + 4, 0x200);
    }
    GuestContext* ctx() { return &h.ctx; }
    u32 text() { return FR::text.get(ctx(), TASK); }
    // Runs the real set-up and then forgets its calls, so that a test counts only what follows.
    // The behaviours and the heap position are kept.
    void set_up() {
        call(ctx(), func_003645B0, 0, TASK, PKG_WORD, 0x99u);
        g_log.clear();
    }
    // The length of the frame is read from guest memory and not passed as an argument, so it has
    // to be stored before the update is called.
    void frame(f32 dt) {
        st_f(ctx(), 0x00523A10, dt);
        call(ctx(), func_00363C50, 0, TASK);
    }
    testing_support::GuestHarness h;
};

TEST_F(FighterReactionTest, TheSetUpBuildsTheTextOfTheVariant) {
    FR::rect_left.set(ctx(), TASK, 0.0f);
    // Called directly and not through set_up(), which would clear the log that the checks below
    // read.
    call(ctx(), func_003645B0, 0, TASK, PKG_WORD, 0x99u);
    ASSERT_NE(text(), 0u);
    EXPECT_EQ(FR::rect_right.get(ctx(), TASK), 512.0f);
    EXPECT_EQ(FR::rect_bottom.get(ctx(), TASK), 128.0f);
    EXPECT_EQ(FR::speed.get(ctx(), TASK), 1.0f);
    ASSERT_EQ(count(F_TEXT_SETUP), 1u);
    Call s = calls(F_TEXT_SETUP)[0];
    EXPECT_EQ(s.a[0], text());
    EXPECT_EQ(s.a[3], PKG + 0x200);  // the variant's list: entry 1
    EXPECT_EQ(s.a[4], 0x99u);
    EXPECT_EQ(calls(F_ALPHA)[0].f[0], 0.0f);
    EXPECT_EQ(calls(TEXT_F + 164)[0].a[1], 0u);
    EXPECT_EQ(count(ELEM_F + 36), 1u);
    EXPECT_EQ(count(F_CURSOR_RESET), 1u);
}

TEST_F(FighterReactionTest, EachKindSetsItsEntrySpeedStreamAndText) {
    set_up();
    struct Case {
        s32 kind;
        u32 code, flag;
        f32 value, speed;
        u32 passes;
    } cases[] = {{0, 1270, 0, 0.0f, 0.3f, 0}, {1, 1260, 0, 20.0f, 0.35f, 5}, {2, 1240, 1, 0.0f, 0.35f, 0}};
    for (const Case& c : cases) {
        g_log.clear();
        // The routine returns the name of the stream it picked. For kind 1 that is stream 500 + 1,
        // hence 0x00480000 + 501.
        EXPECT_EQ(call(ctx(), func_00364030, 0, TASK, (u32)c.kind, 0u), 0x00480000u + 500 + c.kind);
        EXPECT_EQ(FR::step.get(ctx(), TASK), 1);
        EXPECT_EQ(FR::kind.get(ctx(), TASK), c.kind);
        EXPECT_EQ(FR::speed.get(ctx(), TASK), c.speed) << c.kind;  // kind 2 keeps the previous factor
        ASSERT_EQ(count(F_MODE), 1u);
        EXPECT_EQ(calls(F_MODE)[0].a[1], c.code);
        EXPECT_EQ(calls(F_MODE)[0].a[2], c.flag);
        EXPECT_EQ(calls(F_MODE)[0].f[0], c.value);
        EXPECT_EQ(count(F_PASS), c.passes);
        EXPECT_EQ(count(F_COUNTDOWN), 20u);
        for (const Call& k : calls(F_COUNTDOWN)) EXPECT_EQ(k.f[0], 10.0f);
        // The twenty passes come after the kind's own calls.
        EXPECT_GT(first(F_COUNTDOWN), first(F_ENTRY));
        if (c.kind != 2) {
            EXPECT_GT(first(F_COUNTDOWN), first(F_GAUGE));
        }
        EXPECT_EQ(calls(F_STREAM)[0].a[1], 500u + c.kind);
        EXPECT_EQ(calls(F_TEXT)[0].a[1], 40u + c.kind);
        EXPECT_EQ(FR::channel.get(ctx(), TASK), 1);
        EXPECT_EQ(FR::track_bound.get(ctx(), TASK), 0);
    }
}

TEST_F(FighterReactionTest, ANewReactionStopsAVoiceThatStillPlays) {
    set_up();
    // The held channel alone does not cause a stop: with F_PLAYS answering 0 the same channel 2 is
    // left without an F_STOP call.
    for (u32 plays : {1u, 0u}) {
        g_log.clear();
        FR::channel.set(ctx(), TASK, 2);
        g_behaviour[F_PLAYS] = [plays](GuestContext* c) { ret(c, plays); };
        f32 stop_at = -1.0f;
        // The log keeps only the pointer, so the float behind it is read while the call is
        // running, before the caller can reuse that memory. The lambda refers to a local of this
        // pass; the next pass replaces it before another reaction starts.
        g_behaviour[F_STOP] = [&](GuestContext* c) { stop_at = ld_f(c, arg<1>(c)); };
        call(ctx(), func_00364030, 0, TASK, 1u, 0u);
        EXPECT_EQ(count(F_STOP), plays);
        if (plays) {
            EXPECT_EQ(calls(F_STOP)[0].a[0], CHANNEL0 + 0x80);
            EXPECT_EQ(stop_at, 0.0f);
            EXPECT_LT(first(F_STOP), first(F_STREAM));
        }
    }
}

TEST_F(FighterReactionTest, AKeyTrackIsBoundOnce) {
    set_up();
    // The zeroed halfword at +14 marks the track as not yet bound. Binding sets it to 1 and stores
    // the address of the data, TRACK + 32, at +28.
    std::memset(g_ram + TRACK, 0, 64);
    call(ctx(), func_00364030, 0, TASK, 0u, TRACK);
    EXPECT_EQ(ld<u16>(ctx(), TRACK + 14), 1);
    EXPECT_EQ(ld<u32>(ctx(), TRACK + 28), TRACK + 32);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 96), TRACK);
    EXPECT_EQ(FR::track_bound.get(ctx(), TASK), 1);
    // A marker that a second binding would overwrite. It must survive the next reaction, because
    // +14 is already 1.
    st<u32>(ctx(), TRACK + 28, 0x12345678);
    call(ctx(), func_00364030, 0, TASK, 1u, TRACK);
    EXPECT_EQ(ld<u32>(ctx(), TRACK + 28), 0x12345678u);
}

TEST_F(FighterReactionTest, TheOpeningReactionClearsTheGaugeOnceAfterSixtyUnits) {
    set_up();
    for (s32 kind : {0, 1}) {
        g_log.clear();
        call(ctx(), func_00364030, 0, TASK, (u32)kind, 0u);
        // Dropping the voice and setting step 0 keeps the text's show and fade out of these
        // frames, so only the gauge timer is at work.
        FR::channel.set(ctx(), TASK, -1);
        st<u16>(ctx(), TASK, 0);
        // Starting the reaction calls F_GAUGE as well, so the timed call is measured as a
        // difference from this count.
        size_t before = count(F_GAUGE);
        frame(30.0f);
        frame(30.0f);  // exactly 60.0: not yet
        EXPECT_EQ(count(F_GAUGE), before);
        // The third frame brings the time to 90, past the limit of 60, and gives the one call. The
        // fourth, at 120, must not repeat it.
        frame(30.0f);
        frame(30.0f);
        EXPECT_EQ(count(F_GAUGE), before + (kind == 0 ? 1 : 0));
        if (kind == 0) {
            EXPECT_EQ(calls(F_GAUGE).back().f[0], 0.0f);
        }
    }
}

TEST_F(FighterReactionTest, TheTextShowsWithTheVoiceAndFadesAfterIt) {
    set_up();
    call(ctx(), func_00364030, 0, TASK, 2u, 0u);
    u32 t = text();
    st_f(ctx(), t + 436, 10.0f);
    st_f(ctx(), t + 452, 20.0f);
    st_f(ctx(), t + 456, 30.0f);
    st_f(ctx(), t + 460, 40.0f);
    // The voice still busy: the text waits.
    g_behaviour[F_BUSY] = [](GuestContext* c) { ret(c, 1); };
    g_behaviour[F_PLAYS] = [](GuestContext* c) { ret(c, 1); };
    st<u8>(ctx(), t + 504, 1);
    frame(1.0f);
    EXPECT_EQ(FR::step.get(ctx(), TASK), 1);
    EXPECT_EQ(count(TEXT_F + 184), 1u);
    g_behaviour[F_BUSY] = [](GuestContext* c) { ret(c, 0); };
    g_log.clear();
    frame(1.0f);
    EXPECT_EQ(FR::step.get(ctx(), TASK), 2);
    EXPECT_EQ(calls(F_VOLUME)[0].a[1], 1u);
    EXPECT_EQ(calls(F_START)[0].a[0], CHANNEL0 + 0x40);
    EXPECT_EQ(ld_f(ctx(), t + 48), 32.0f);
    // The height of 448 is what the F_HEIGHT fake answers, so the text's top comes to 366.
    EXPECT_EQ(ld_f(ctx(), t + 52), 448.0f - 32.0f - 50.0f);
    EXPECT_EQ(calls(F_ALPHA).back().f[0], 1.0f);
    // The voice ends: released, then the fade.
    g_behaviour[F_PLAYS] = [](GuestContext* c) { ret(c, 0); };
    // This frame only enters the fade and adds nothing to its time, which is why the next 30 units
    // give exactly half.
    frame(1.0f);
    EXPECT_EQ(FR::channel.get(ctx(), TASK), -1);
    EXPECT_EQ(FR::step.get(ctx(), TASK), 3);
    g_log.clear();
    // The alpha is 1 - time / 60: 30 units give 0.5 and 60 give 0. Unlike the gauge timer, which
    // needs more than 60, the fade ends on exactly 60.
    frame(30.0f);
    EXPECT_EQ(calls(F_ALPHA).back().f[0], 0.5f);
    frame(30.0f);  // exactly 60.0 ends it
    EXPECT_EQ(calls(F_ALPHA).back().f[0], 0.0f);
    EXPECT_EQ(FR::step.get(ctx(), TASK), 0);
    EXPECT_EQ(FR::fade_time.get(ctx(), TASK), 60.0f);
    EXPECT_EQ(count(ELEM_F + 36), 2u);
}

TEST_F(FighterReactionTest, WithoutAVoiceTheTextShowsAtOnce) {
    set_up();
    call(ctx(), func_00364030, 0, TASK, 1u, 0u);
    FR::channel.set(ctx(), TASK, -1);
    st<u8>(ctx(), text() + 504, 1);
    g_log.clear();
    frame(1.0f);
    EXPECT_EQ(FR::step.get(ctx(), TASK), 2);
    EXPECT_EQ(count(F_VOLUME), 0u);
    EXPECT_EQ(count(F_START), 0u);
}

TEST_F(FighterReactionTest, ThePoseTrackStepsOnlyWithinItsDelayAndKeys) {
    set_up();
    std::memset(g_ram + TRACK, 0, 64);
    call(ctx(), func_00364030, 0, TASK, 2u, TRACK);
    FR::channel.set(ctx(), TASK, -1);
    st<u16>(ctx(), TASK, 0);
    u32 cursor = TASK + 96;
    struct Case {
        f32 delay;
        u16 index, count;
        size_t steps;
    } cases[] = {{0.0f, 0, 3, 1}, {0.5f, 0, 3, 0}, {0.0f, 3, 3, 0}, {-1.0f, 2, 3, 1}};
    for (const Case& c : cases) {
        g_log.clear();
        st_f(ctx(), cursor + 8, c.delay);
        st<u16>(ctx(), cursor + 12, c.index);
        st<u16>(ctx(), cursor + 14, c.count);
        st<u16>(ctx(), cursor + 16, 4);
        frame(1.0f);
        EXPECT_EQ(count(F_STEP), c.steps) << c.delay << " " << c.index;
        EXPECT_EQ(count(F_POSE), c.steps);
        if (c.steps) {
            EXPECT_EQ(calls(F_POSE)[0].a[0], FIGHTER + 128);
            EXPECT_EQ(calls(F_POSE)[0].a[1], 4u);
        }
    }
}

TEST_F(FighterReactionTest, TheDoneQueryWaitsForTheVoiceThenAsksTheText) {
    set_up();
    FR::channel.set(ctx(), TASK, 1);
    g_behaviour[F_PLAYS] = [](GuestContext* c) { ret(c, 1); };
    // While the voice plays the answer is 0 at once, and the text's slot 132 is not even asked.
    EXPECT_EQ(call(ctx(), func_00364360, 0, TASK), 0u);
    EXPECT_EQ(count(ELEM_F + 132), 0u);
    g_behaviour[F_PLAYS] = [](GuestContext* c) { ret(c, 0); };
    g_behaviour[ELEM_F + 132] = [](GuestContext* c) { ret(c, 1); };
    g_behaviour[F_READY] = [](GuestContext* c) { ret(c, 3); };
    EXPECT_EQ(call(ctx(), func_00364360, 0, TASK), 1u);
    EXPECT_EQ(FR::channel.get(ctx(), TASK), -1);
    EXPECT_EQ(count(F_STOP), 1u);
    // With the voice gone and the text's slot still answering 1, the ready value decides: 3 means
    // done, 2 does not.
    g_behaviour[F_READY] = [](GuestContext* c) { ret(c, 2); };
    EXPECT_EQ(call(ctx(), func_00364360, 0, TASK), 0u);
}

TEST_F(FighterReactionTest, TheDrawEntryMethodsAndTheRelease) {
    set_up();
    st<s32>(ctx(), SYSTEM + 40, 77);
    g_behaviour[F_READY] = [](GuestContext* c) { ret(c, 1); };
    call(ctx(), func_00364470, 0, TASK);
    EXPECT_EQ(FR::draw_state.get(ctx(), TASK), 2);
    EXPECT_EQ(FR::draw_stamp.get(ctx(), TASK), 77);
    EXPECT_EQ(count(TEXT_F + 176), 1u);
    call(ctx(), func_003644F0, 0, TASK, SCENE);
    EXPECT_EQ(FR::draw_state.get(ctx(), TASK), 1);
    EXPECT_EQ(calls(TEXT_F + 172)[0].a[1], SCENE + 672);
    // A null scene must be passed on as 0 and not as 0 + 672.
    call(ctx(), func_003644F0, 0, TASK, 0u);
    EXPECT_EQ(calls(TEXT_F + 172)[1].a[1], 0u);
    // The pointer is saved first, since the release clears the task's field.
    u32 t = text();
    call(ctx(), func_00364560, 0, TASK);
    // The second release finds no text and must not delete it again, though it still makes its
    // F_RESET call.
    call(ctx(), func_00364560, 0, TASK);
    ASSERT_EQ(count(TEXT_F + 156), 1u);
    EXPECT_EQ(calls(TEXT_F + 156)[0].a[0], t);
    EXPECT_EQ(text(), 0u);
    EXPECT_EQ(FR::fighter.get(ctx(), TASK), 0u);
    EXPECT_EQ(count(F_RESET), 2u);
}

TEST_F(FighterReactionTest, TheDestructorFreesOnlyForPositiveFlags) {
    // The destructor puts its own class tables back into the object before it makes virtual calls,
    // so those fixed addresses need fake slots too; the tables planted by SetUp would not be used.
    vtable(ctx(), 0x004E02D0, TASK_F);  // the class's own table, then the RootObject's
    vtable(ctx(), 0x004C8A90, ROOT_F);
    // The cases fit a test of the low 16 bits as a signed number above zero: 0x10000 has a low
    // half of 0 and 0xFFFFFFFF reads as -1, so neither frees.
    for (auto [flags, frees] : {std::pair{1u, true}, {0u, false}, {0xFFFFFFFFu, false}, {0x10000u, false}}) {
        g_log.clear();
        EXPECT_EQ(call(ctx(), func_00364790, 0, TASK, flags), TASK);
        EXPECT_EQ(count(F_FREE), frees ? 1u : 0u) << flags;
        EXPECT_EQ(count(TASK_F + 124), 1u);
        EXPECT_EQ(count(ROOT_F + 12), 1u);
        EXPECT_LT(first(TASK_F + 124), first(F_TASK_DTOR));
        EXPECT_EQ(ld<u32>(ctx(), TASK + 56), 0x004D1CE0u);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 80), 0x004C8A90u);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 116), 0x004C9898u);
        // The destructor leaves the base class's table at +56; the next pass starts again from the
        // task's own.
        st<u32>(ctx(), TASK + 56, TASK_VT);
    }
    EXPECT_EQ(call(ctx(), func_00364790, 0, 0u, 1u), 0u);
}

}  // namespace
