// The fighters' controllers: creation, the shared per-frame step, the pad controller's update,
// its command, direction and movement answers relative to the facing, and the clash reads with
// the port's auto-mash on and off. The pad task is a hand-built block read by fakes.
#include <cstdlib>

#include "guest/battle_commands/battle_commands.h"
#include "port/port_internal.h"
#include "runtime/release.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_002FF580, 0x002FF580, 0x00304440);
GUEST_DECLARE_EU(func_002FFB70);
GUEST_DECLARE_EU(func_00301520);
GUEST_DECLARE_EU(func_002FF6B0);
GUEST_DECLARE_EU(func_003013A0);
GUEST_DECLARE_EU(func_00301560);
GUEST_DECLARE_EU(func_002FF7A0);
GUEST_DECLARE_EU(func_002FFA90);
GUEST_DECLARE_EU(func_002FFBA0);
GUEST_DECLARE_EU(func_002FFD00);
GUEST_DECLARE_EU(func_002FFED0);
GUEST_DECLARE_EU(func_00300280);
GUEST_DECLARE_EU(func_00300620);
GUEST_DECLARE_EU(func_003009C0);
GUEST_DECLARE_EU(func_00300D00);
GUEST_DECLARE_EU(func_00300ED0);
GUEST_DECLARE_EU(func_003010A0);
GUEST_DECLARE_EU(func_003000B0);
GUEST_DECLARE_EU(func_00301280);
GUEST_DECLARE2(func_002FF8A0, 0x002FF8A0, 0x00304760);
GUEST_DECLARE2(func_002FF910, 0x002FF910, 0x003047D0);
GUEST_DECLARE2(func_002FF9D0, 0x002FF9D0, 0x00304890);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

// Free guest addresses for the hand-built blocks. HELD and PRESSED hold one 16-bit word for each
// port, and MATCHES holds one bit for each command.
constexpr u32 PAD = 0x00640000, C = 0x00650000, F = 0x00700000, B = 0x00600000;
constexpr u32 HELD = 0x00641000, PRESSED = 0x00641010, MATCHES = 0x00641020;
constexpr u32 UP = 0x10, RIGHT = 0x20, DOWN = 0x40, LEFT = 0x80;
// The vertical blank count the port layer sees. The auto-mash test moves it by hand to step
// through the press rhythm.
u32 g_vblank;
u32 fake_vblank() { return g_vblank; }
u32 fake_zero() { return 0; }
s64 fake_now() { return 0; }
u16 fake_pad() { return 0; }

// The pad queries: a port's word, both ports' words ORed for port -1.
u32 port_word(GuestContext* ctx, u32 base) {
    s32 port = arg<1, s32>(ctx);
    return port < 0 ? ld<u16>(ctx, base) | ld<u16>(ctx, base + 2) : ld<u16>(ctx, base + 2 * (u32)port);
}
void fake_held(GuestContext* ctx, u32) { ret(ctx, port_word(ctx, HELD)); }
void fake_pressed(GuestContext* ctx, u32) {
    // The auto-mash hook writes the word at the pad task's record of the port.
    s32 port = arg<1, s32>(ctx);
    u32 w = port_word(ctx, PRESSED);
    // Adding the record's word lets a press written by the auto-mash hook reach the controller
    // just as a real one would. A record takes 228 bytes, and port -1 has none.
    if (port >= 0 && port <= 1) w |= ld<u16>(ctx, PAD + 68 + 228 * (u32)port);
    ret(ctx, w);
}
// The command matcher: command n is found while bit n of the word at MATCHES is set; consuming
// clears it.
void fake_match(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x0023BA90);
    u32 n = arg<2>(ctx), bits = ld<u32>(ctx, MATCHES);
    bool found = (bits >> n) & 1;
    // The fourth argument asks for consumption. Without it the bit stays set, so the same command
    // can be found again.
    if (found && arg<3>(ctx)) st<u32>(ctx, MATCHES, bits & ~(1u << n));
    ret(ctx, found ? 1 : 0);
}

// The pad task, the input queries and the command matcher are fakes that read plain guest words,
// so a test states its input by storing a few bits. The controller under test belongs to port 0
// and is linked to a fighter.
class ControllerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x00138DE0, [](GuestContext* cx, u32) { ret(cx, PAD); }, "pad task");
        fake(0x0013E080, fake_held, "held");
        fake(0x0013E020, fake_pressed, "pressed");
        fake(0x0023BA90, fake_match, "match");
        fake(0x002FF570, func_002FF570, "func_002FF570", 0x10);
        for (u32 a : {0x00315820u, 0x0023C210u, 0x0023C1E0u, 0x0023C1C0u, 0x0023C140u, 0x002FF190u, 0x0013E0E0u,
                      0x0013E7B0u, 0x002E9E10u, 0x002EBB10u, 0x0013E3F0u})
            recorder(a);
        g_release_addresses = g_release_address_rows[0];
        g_port_host = {fake_vblank, fake_zero, fake_now, fake_pad};
        unsetenv("KVORAN_AUTOMASH");
        unsetenv("KVORAN_TRAINING");
        // Wherever these tests change the environment, port_state_reset follows, so that the port
        // starts over with the new settings.
        port_state_reset();
        FighterController::fighter.set(ctx(), C, F);
        PadController::port.set(ctx(), C, 0);
        st<u32>(ctx(), 0x0050023C, B);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a setting left behind would carry over
        // into later tests.
        unsetenv("KVORAN_AUTOMASH");
        port_state_reset();
        EngineTest::TearDown();
    }
    void hold(u16 w, u32 port = 0) { st<u16>(ctx(), HELD + 2 * port, w); }
    void assign(u32 entry, u16 mask) { st<u16>(ctx(), button_assignment + 2 * entry, mask); }
    void facing(u32 v) { FighterScript::facing.set(ctx(), F, v); }
    // Runs one of the controller's queries with the controller as its only argument and gives back
    // the answer from $v0.
    u32 ask(GuestFunction fn) {
        call(ctx(), fn, 0, C);
        return reg(ctx(), V0);
    }
};

TEST_F(ControllerTest, CreationByKind) {
    // Kinds 0, 2 and 7 all give the 56-byte pad controller. 0x10001, with 1 in its low half, gives
    // the 360-byte one, whose constructor is only recorded.
    const struct {
        u32 kind, size;
        u32 table;
    } cases[] = {{0, 56, 0x004DD500}, {2, 56, 0x004DD500}, {7, 56, 0x004DD500}, {0x10001, 360, 0}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        call(ctx(), func_002FF580, 0, k.kind);
        u32 o = reg(ctx(), V0);
        ASSERT_NE(o, 0u);
        EXPECT_EQ(calls_to(0x00100670).at(0).a[0], k.size) << k.kind;
        if (k.table) {
            EXPECT_EQ(ld<u32>(ctx(), o + 8), k.table);
            EXPECT_EQ(ld<s16>(ctx(), o + 24), -1);
            EXPECT_EQ(ld<u32>(ctx(), o + 28 + 16), 0x004DD5D8u);
        } else {
            EXPECT_EQ(calls_to(0x00315820).at(0).a[0], o);
        }
    }
    // When the allocation fails the answer is 0, and the setup of the command part must not run on
    // a null object.
    engine_test::g_heap_fails = true;
    engine_test::g_calls.clear();
    call(ctx(), func_002FF580, 0, 0u);
    EXPECT_EQ(reg(ctx(), V0), 0u);
    EXPECT_TRUE(calls_to(0x0023C210).empty());
}

TEST_F(ControllerTest, TheStepCountsDownAndActsWhenTheTestPasses) {
    GuestContext* c = ctx();
    recorder(0x0031E8C0);
    st<u32>(c, 0x004B7520, 0x002FF190 + 0x2E8);  // state 0: no behaviour
    // The countdown runs in every case, also when the controller may not act. 0.3 - 0.5 stops at
    // 0, 2 - 0.5 leaves 1.5 and blocks the action, and a countdown already at -1 is left as it is
    // and does not block.
    const struct {
        f32 countdown, t, battle, life, ready;
        u8 hold;
        f32 after;
        bool acts;
    } cases[] = {
        {0.3f, 0.5f, 1.0f, 50.0f, 1.0f, 0, 0.0f, true},      {-1.0f, 0.5f, 1.0f, 50.0f, 1.0f, 0, -1.0f, true},
        {0.3f, 0.5f, 0.0f, 50.0f, 1.0f, 0, 0.0f, false},     {2.0f, 0.5f, 1.0f, 50.0f, 1.0f, 0, 1.5f, false},
        {0.0f, 0.5f, 1.0f, 50.0f, 0.001f, 0, 0.0f, false},   {0.0f, 0.5f, 1.0f, 50.0f, 0.0011f, 0, 0.0f, true},
        {0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0, 0.0f, false},      {0.0f, 0.5f, 1.0f, 50.0f, 1.0f, 1, 0.0f, false},
    };
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        FighterController::countdown.set(c, C, k.countdown);
        // A nonzero byte here keeps the controller from acting, as the last case shows.
        FighterController::active.set(c, C, k.hold);
        // A battle step of 0 holds back the decision but not the countdown, which uses the step
        // passed as an argument.
        BattleState::frame_step.set(c, B, k.battle);
        GaugeRecord::life.set(c, F + Fighter::gauge, k.life);
        // The fighter's value at +24 has to lie above 0.001: the cases use 0.001 itself, which
        // fails, and 0.0011, which passes.
        st_f(c, F + 24, k.ready);
        call(c, func_002FF490, 0, C, k.t);
        EXPECT_EQ(FighterController::countdown.get(c, C), k.after) << k.countdown;
        // The decision's first question is the Aurix level.
        EXPECT_EQ(!calls_to(0x0031E8C0).empty(), k.acts) << k.countdown << " " << k.ready << " " << k.life;
    }
}

TEST_F(ControllerTest, TheFreshPressWindowOpensOnlyAfterTheButtonRested) {
    GuestContext* c = ctx();
    st_f(c, 0x004B7818, 5.0f);  // the window
    st_f(c, 0x004B7820, 3.0f);  // the re-arm time
    // The shared step is left out so that just the window and the re-arm time change from frame to
    // frame.
    fake(0x002FF490, [](GuestContext*, u32) {}, "step");
    assign(5, 0x0800);
    // A small table of its own, with only slot +172 filled, which the attach calls to reset the
    // controller for its fighter.
    st<u32>(c, C + 8, 0x00643000);
    st<u32>(c, 0x00643000 + 172, 0x00821000);
    recorder(0x00821000);
    call(c, func_00301560, 0, C, F, 0u);
    EXPECT_EQ(calls_to(0x00821000).at(0).a[1], F);  // the reset on attach
    EXPECT_EQ(FighterScript::controller.get(c, F), C);
    // One update of step 1 with the given input, returning the window and the re-arm time after
    // it. Held and pressed are separate because a button kept down is pressed only in its first
    // frame.
    auto frame = [&](bool held, bool pressed) {
        hold(held ? 0x0800 : 0);
        st<u16>(c, PRESSED, pressed ? 0x0800 : 0);
        call(c, func_003013A0, 0, C, 1.0f);
        return std::make_pair(PadController::window.get(c, C), PadController::rearm.get(c, C));
    };
    // The first press opens the window at 5. From then on it loses 1 a frame whatever the button
    // does, while the re-arm time goes back to 3 as long as the button is held and counts down
    // only when it is released.
    EXPECT_EQ(frame(true, true), std::make_pair(5.0f, 3.0f));
    EXPECT_EQ(frame(true, false), std::make_pair(4.0f, 3.0f));
    EXPECT_EQ(frame(false, false), std::make_pair(3.0f, 2.0f));
    EXPECT_EQ(frame(true, true), std::make_pair(2.0f, 3.0f));  // pressed again too soon
    // Three released frames bring the re-arm time from 3 to 0, and only then does a press open the
    // window again.
    for (int i = 0; i < 3; ++i) frame(false, false);
    EXPECT_EQ(frame(true, true), std::make_pair(5.0f, 3.0f));
    // The query answers 1 here, with the window just opened at 5.
    call(c, func_002FFB70, 0, C);
    EXPECT_EQ(reg(c, V0), 1u);
}

TEST_F(ControllerTest, DeletionAndVibration) {
    GuestContext* c = ctx();
    constexpr u32 VT_PAD = 0x004DD500, VT_BASE = 0x004DD420;
    // The destruction calls slot +164 through the class table. The real functions are placed
    // behind that slot in both the pad table and the base table, so the links are truly undone.
    fake(0x00820000, func_00301520, "release", 0x40);
    fake(0x00820100, func_002FF610, "detach", 0x30);
    st<u32>(c, VT_PAD + 164, 0x00820000);
    st<u32>(c, VT_BASE + 164, 0x00820100);
    for (u32 flags : {0x10000u, 1u, 0x8000u}) {
        engine_test::g_calls.clear();
        // Each round clears the links between fighter and controller, so both are set again before
        // the next one.
        FighterScript::controller.set(c, F, C);
        FighterController::fighter.set(c, C, F);
        call(c, func_002FF6B0, 0, C, flags);
        EXPECT_EQ(reg(c, V0), C);
        EXPECT_EQ(FighterScript::controller.get(c, F), 0u);
        EXPECT_EQ(ld<s16>(c, C + 24), -1);
        // The object is left with the base class's table, the last one stored on the way down.
        EXPECT_EQ(ld<u32>(c, C + 8), VT_BASE);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags == 1 ? 1u : 0u) << flags;
    }
    PadController::port.set(c, C, 1);
    recorder(0x0013E0E0, 0x00660000);
    call(c, func_002FF7A0, 0, C, 2.0f, 1.0f);
    EXPECT_EQ(calls_to(0x0013E0E0).back().a[1], 1u);
    // A strength of 2 comes out as 255, the largest value a byte can hold, and goes to the record
    // that the port lookup returned.
    EXPECT_EQ(calls_to(0x0013E7B0).back().a[1], 255u);
    EXPECT_EQ(calls_to(0x0013E7B0).back().a[0], 0x00660000u);
}

TEST_F(ControllerTest, DirectionsFollowTheFacing) {
    // Facing 1 swaps the directions: DOWN then answers the up query, and RIGHT is back instead of
    // LEFT. The single queries for up and down refuse a diagonal, the back query accepts it. The
    // vertical answer is 1 for up and 2 for down, and up wins when both are held.
    const struct {
        u32 facing;
        u16 held;
        u32 down_single, up_single, back_single, vertical, any, rest;
    } cases[] = {
        {0, DOWN, 1, 0, 0, 2, 1, 0},         {1, DOWN, 0, 1, 0, 1, 1, 0},
        {1, DOWN | RIGHT, 0, 0, 1, 1, 1, 0}, {0, UP | DOWN, 1, 1, 0, 1, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 1},            {0, LEFT, 0, 0, 1, 0, 1, 0},
    };
    for (auto& k : cases) {
        facing(k.facing);
        hold(k.held);
        EXPECT_EQ(ask(func_00300D00), k.down_single) << k.facing << " " << k.held;
        EXPECT_EQ(ask(func_00300ED0), k.up_single) << k.facing << " " << k.held;
        EXPECT_EQ(ask(func_003010A0), k.back_single) << k.facing << " " << k.held;
        EXPECT_EQ(ask(func_002FFA90), k.vertical) << k.facing << " " << k.held;
        EXPECT_EQ(ask(func_003000B0), k.any);
        EXPECT_EQ(ask(func_00301280), k.rest);
    }
    // Entry 6 with the back direction: the single query refuses, the group query takes it.
    assign(6, 0x0400);
    facing(0);
    hold(LEFT | 0x0400);
    // The same input is given to both queries, so the difference lies in how each treats the
    // button of entry 6.
    EXPECT_EQ(ask(func_003010A0), 0u);
    EXPECT_EQ(ask(func_003009C0), 1u);
    // Port -1 sees both ports.
    PadController::port.set(ctx(), C, -1);
    hold(0, 0);
    hold(UP, 1);
    // For port -1 the row of assignments lies 18 bytes before the table, and entry 6 is 12 bytes
    // into it. It is cleared so that the answer depends on the direction alone.
    st<u16>(ctx(), button_assignment - 18 + 12, 0);
    EXPECT_EQ(ask(func_003000B0), 1u);
}

// The group queries' entries in the marked state's path, through the table: they answer that
// path with the directions of facing 0 for the controller in $s0, whatever the fighter's facing
// (1 here) and state class (unmarked), and consume no command.
TEST_F(ControllerTest, TheGroupQueriesFacingZeroEntriesAnswerTheMarkedPath) {
    GuestContext* c = ctx();
    facing(1);
    // Both commands are ready to be found. The check at the end shows that this path leaves them
    // untouched.
    st<u32>(c, MATCHES, 1u << 14 | 1u << 15);
    // DOWN answers 1 at the first entry although the fighter's facing of 1 would turn it into up,
    // so the directions are indeed those of facing 0. A diagonal is refused at both entries.
    const struct {
        u32 at;
        GuestFunction fn;
        u16 held;
        u32 want;
    } cases[] = {
        {0x00300504, func_00300280, DOWN, 1}, {0x00300504, func_00300280, UP, 0},
        {0x00300504, func_00300280, DOWN | LEFT, 0}, {0x00300904, func_00300620, UP, 1},
        {0x00300904, func_00300620, UP | RIGHT, 0},
    };
    for (const auto& k : cases) {
        // Registers the real function under its inner address, so that the call by address enters
        // at that point.
        fake(k.at, k.fn, "group+facing0", 0);
        hold(k.held);
        // The call passes 0 as its argument, so the controller can only come from $s0.
        set_reg(c, S0, C);
        EXPECT_EQ(call_ptr(c, k.at, 0x00100008u, 0u), k.want) << std::hex << k.at << " " << k.held;
    }
    EXPECT_EQ(ld<u32>(c, MATCHES), 1u << 14 | 1u << 15);
}

TEST_F(ControllerTest, CommandsAreConsumedOnceFound) {
    GuestContext* c = ctx();
    facing(1);
    st<u32>(c, MATCHES, 1u << 14);
    EXPECT_EQ(ask(func_00300280), 1u);  // command 14 facing 1
    EXPECT_EQ(ask(func_00300280), 0u);
    st<u32>(c, MATCHES, 1u << 13);
    EXPECT_EQ(ask(func_003009C0), 1u);  // tested without consuming
    EXPECT_EQ(ask(func_003009C0), 1u);
    constexpr u32 ENTRY = 0x00642000;
    // The entry begins with its command number, here 5, which matches the bit set below.
    st<u16>(c, ENTRY, 5);
    st<u32>(c, MATCHES, 1u << 5);
    call(c, func_002FFBA0, 0, C, ENTRY);
    EXPECT_EQ(reg(c, V0), 1u);
    EXPECT_EQ(ld<u32>(c, MATCHES), 0u);
    auto m = calls_to(0x0023BA90);
    // The matcher works on the command part embedded at +28 and not on the controller itself.
    EXPECT_EQ(m.back().a[0], C + 28);
    EXPECT_EQ(m.back().a[1], 1u);
    // Slot +120 looks only at the low byte of slot +116's answer.
    st<u32>(c, C + 8, 0x00643000);
    st<u32>(c, 0x00643000 + 116, 0x00821000);
    // 0x100 is nonzero but its low byte is 0, so it counts as no and the slot answers 1, the same
    // as for 0.
    for (u32 answer : {0x100u, 1u, 0u}) {
        recorder(0x00821000, answer);
        EXPECT_EQ(ask(func_002FFD00), (answer & 0xFF) == 0 ? 1u : 0u) << answer;
    }
}

TEST_F(ControllerTest, TheGroupReleaseTestFollowsTheGroupsDirection) {
    GuestContext* c = ctx();
    const u32 blocks[] = {0x4C, 0xA8, 0x104, 0x160};
    // Fills the jump table for eleven states, 8 to 18. The four blocks repeat in turn, one for
    // each direction.
    for (u32 s = 0; s < 11; ++s) st<u32>(c, 0x004B7620 + 4 * s, 0x002FFED0 + blocks[s % 4]);
    facing(0);
    // The answer is 0 while the group's own direction is held and 1 otherwise. States 7 and 19 lie
    // just outside the table and answer 1 even with all four directions held.
    const struct {
        u32 state;
        u16 held;
        u32 answer;
    } cases[] = {{7, 0xF0, 1}, {19, 0xF0, 1}, {8, RIGHT, 0}, {8, LEFT, 1}, {9, LEFT, 0}, {10, UP, 0},
                 {10, DOWN, 1}, {11, DOWN, 0}, {11, UP, 1}};
    for (auto& k : cases) {
        recorder(0x002E9E10, k.state);
        hold(k.held);
        EXPECT_EQ(ask(func_002FFED0), k.answer) << k.state << " " << k.held;
    }
}

// The mash read falls back on the high four bits of the port's pad record byte +61, except on a
// controller of both ports, which has no one record.
TEST_F(ControllerTest, TheMashReadTestsThePadRecordOfOnePortOnly) {
    GuestContext* c = ctx();
    constexpr u32 RECORD = 0x00665000;
    recorder(0x0013E0E0, RECORD);
    // 0x10 sets one of the high four bits and counts, 0x0F sets none of them. A press already
    // settles the answer, so the record is then not looked up at all.
    const struct {
        s16 port;
        u16 pressed;
        u8 record61;
        u32 any;
        bool record_read;
    } cases[] = {{0, 0, 0x10, 1, true},  {0, 0, 0x0F, 0, true},   {1, 0, 0x80, 1, true},
                 {-1, 0, 0xF0, 0, false}, {-1, 0x0040, 0xF0, 1, false}, {0, 0x1000, 0, 1, false}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        PadController::port.set(c, C, k.port);
        st<u16>(c, PRESSED, k.pressed);
        // Port -1 reads both ports' words together, so the second one is kept empty for the result
        // to depend on the first.
        st<u16>(c, PRESSED + 2, 0);
        st<u8>(c, RECORD + 61, k.record61);
        call(c, func_002FF9D0, 0x00100000, C);
        EXPECT_EQ(reg(c, V0), k.any) << k.port << " " << k.pressed;
        EXPECT_EQ(calls_to(0x0013E0E0).empty(), !k.record_read) << k.port << " " << k.pressed;
        if (k.record_read) {
            EXPECT_EQ(calls_to(0x0013E0E0)[0].a[1], (u32)k.port);
        }
    }
}

TEST_F(ControllerTest, ClashReadsWithAutoMashOffAndOn) {
    GuestContext* c = ctx();
    // The face answer is 1 for the expected button alone, 2 when 0x2000 is pressed along with
    // 0x4000, and 0 for a direction or nothing. The mask answer is a plain 1 for a shared bit:
    // 0x6000 and 0x4040 have 0x4000 in common.
    const struct {
        u16 pressed;
        u32 expected, face, mask_answer, any;
    } cases[] = {{0x4000, 0x4000, 1, 1, 1}, {0x6000, 0x14000, 2, 1, 1}, {0x0040, 0x4000, 0, 1, 1}, {0, 0x4000, 0, 0, 0}};
    for (auto& k : cases) {
        st<u16>(c, PRESSED, k.pressed);
        set_reg(c, RA, 0x00100000);
        call(c, func_002FF8A0, 0x00100000, C, k.expected);
        EXPECT_EQ(reg(c, V0), k.face) << k.pressed;
        call(c, func_002FF910, 0x00100000, C, 0x4040u);
        EXPECT_EQ(reg(c, V0), k.mask_answer) << k.pressed;
        call(c, func_002FF9D0, 0x00100000, C);
        EXPECT_EQ(reg(c, V0), k.any) << k.pressed;
    }
    // An empty mask shares no bit with the input and so answers 0.
    call(c, func_002FF910, 0x00100000, C, 0u);
    EXPECT_EQ(reg(c, V0), 0u);
    // Auto-mash: called from the clash event, a press every third vertical blank.
    st<u16>(c, PRESSED, 0);
    setenv("KVORAN_AUTOMASH", "1", 1);
    port_state_reset();
    u32 answers[3];
    for (u32 blank = 0; blank < 3; ++blank) {
        g_vblank = 100 + blank;
        // The hook leaves its press in this word. It is cleared before each blank, or the press of
        // the first would still be read in the next two.
        st<u16>(c, PAD + 68, 0);
        // The third argument is the return address. It places the caller inside the clash event,
        // which the hook requires before it presses anything.
        call(c, func_002FF9D0, 0x001BA000, C);
        answers[blank] = reg(c, V0);
    }
    EXPECT_EQ(answers[0], 1u);
    EXPECT_EQ(answers[1], 0u);
    EXPECT_EQ(answers[2], 0u);
    // Outside the clash event's range the hook leaves the port alone.
    g_vblank = 200;
    st<u16>(c, PAD + 68, 0);
    call(c, func_002FF9D0, 0x00100000, C);
    EXPECT_EQ(reg(c, V0), 0u);
}

}  // namespace
