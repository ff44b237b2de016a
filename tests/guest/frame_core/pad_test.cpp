// The pad state block: binding, queries of one port or both, the history ring, the per-frame
// update over fake engine pads (readiness, button words, stick as d-pad, history entries per
// step), the stick geometry and rotation count, the button timing and the vibration motors.
#include <cmath>
#include <map>

#include "guest/frame_core/frame_core.h"
#include "runtime/release.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/frame_core/fc_functions.h"

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_pad_slots[2] = {5, 6};  // the recording tables of the two engine pad objects

u32 g_pad_objects[2];
std::map<u32, u16> g_buttons;                    // by pad object
std::map<std::pair<u32, u32>, f32> g_axes;        // by pad object and data byte index

void fake_pad_object(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)}, {}, 0});
    s32 port = arg<1, s32>(ctx);
    ret(ctx, port >= 0 && port < 2 ? g_pad_objects[port] : 0u);
}
void fake_buttons(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx)}, {}, 0});
    ret(ctx, g_buttons[arg<0>(ctx)]);
}
void fake_axis(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx)}, {arg_f<0>(ctx)}, 0});
    ret_f(ctx, g_axes[{arg<0>(ctx), arg<1>(ctx)}]);
}

class Pads : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        g_buttons.clear();
        g_axes.clear();
        for (u32 p = 0; p < 2; ++p) g_pad_objects[p] = object(64, 0, k_pad_slots[p]);
        fake(0x002A4140, fake_pad_object);
        fake(0x002A49A0, fake_buttons);
        fake(0x002A46D0, fake_axis);
        system = mem(SystemObject::size);
        st<u32>(ctx(), system_object_ptr, system);
        g_result_f[0x002BFA40] = 60.0f;
        st_f(ctx(), tree_root_step, 1.0f);
        st_f(ctx(), default_draw_step, 1.0f);
        st_f(ctx(), vibration_node_step, 1.0f);
        st_f(ctx(), 0x004FF7A8, 1.0f);  // the cosine's bounds of the stick angle
        st_f(ctx(), 0x004FF7AC, -1.0f);
        for (u32 i = 0; i < 12; ++i) {  // the timing jump tables, slot i to case i
            st<u32>(ctx(), 0x004189E0 + 4 * i, 0x0013F970 + 0x20 * i);
            st<u32>(ctx(), 0x004189B0 + 4 * i, 0x0013F3A0 + 0x70 * i);
        }
        pads = mem(PadTask::size);
        run(ctx(), func_0013E1E0, pads);
        run(ctx(), func_0013E190, pads);
        g_calls.clear();
    }
    u32 rec(u32 p) { return pad_record(pads, (s32)p); }
    void ready(u32 p, bool on) { g_result[slot_fn(k_pad_slots[p], 12)] = on ? 1 : 0; }
    void frame() { run(ctx(), func_0013E140, pads); }
    u32 held(s32 port) { return run(ctx(), func_0013E080, pads, port); }
    u32 pressed(s32 port) { return run(ctx(), func_0013E020, pads, port); }
    u32 released(u32 p) { return PadPortRecord::released.get(ctx(), rec(p)); }
    u32 system = 0, pads = 0;
};

TEST_F(Pads, BindingGivesEachPortItsActuatorRingAndResetState) {
    for (u32 p = 0; p < 2; ++p) {
        u32 r = rec(p);
        EXPECT_EQ(PadPortRecord::port.get(ctx(), r), (s16)p);
        EXPECT_EQ(PadPortRecord::stick_dpad.get(ctx(), r), 1u);
        EXPECT_EQ(PadHistoryRing::length.get(ctx(), r + PadPortRecord::ring), 60u);
        EXPECT_NE(PadPortRecord::actuator.get(ctx(), r), 0u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), r + PadPortRecord::press_timing), 1000.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), r + PadPortRecord::press_timing + 4), 0.0f);
    }
    EXPECT_EQ(Task::priority.get(ctx(), pads), 0u);
    EXPECT_EQ(Task::flag.get(ctx(), pads), 1u);
}

TEST_F(Pads, QueriesOfOnePortOrBoth) {
    PadPortRecord::held.set(ctx(), rec(0), 0x0010);
    PadPortRecord::held.set(ctx(), rec(1), 0x1000);
    EXPECT_EQ(held(-1), 0x1010u);
    EXPECT_EQ(held(1), 0x1000u);
    PadPortRecord::right_y.set(ctx(), rec(0), 0.5f);
    PadPortRecord::right_y.set(ctx(), rec(1), -0.25f);
    run(ctx(), func_0013DD10, pads, -1);
    EXPECT_FLOAT_EQ(ret_f_of(ctx()), 0.25f);
    run(ctx(), func_0013DD10, pads, 1);
    EXPECT_FLOAT_EQ(ret_f_of(ctx()), -0.25f);
    EXPECT_EQ(run(ctx(), func_0013E0E0, pads, 1u), pads + 288);
    run(ctx(), func_0013DCD0, pads, 0u, -1);
    EXPECT_EQ(PadPortRecord::stick_dpad.get(ctx(), rec(0)) + PadPortRecord::stick_dpad.get(ctx(), rec(1)), 0u);
}

// The port's hooks reach the pad task and the pressed-button query through the release address
// table; the Japanese program has the queries 0x1E0 further on, and the same pad task entry.
TEST_F(Pads, TheJapaneseTableHoldsThePadQueriesTheHooksCall) {
    use_japanese();
    PadPortRecord::pressed.set(ctx(), rec(0), 0x0008);
    PadPortRecord::pressed.set(ctx(), rec(1), 0x2000);
    PadPortRecord::held.set(ctx(), rec(1), 0x4000);
    PadPortRecord::repeat.set(ctx(), rec(0), 0x0010);
    st<u32>(ctx(), system_object_ptr, system);  // its Japanese address
    SystemObject::task_table.set(ctx(), system, mem(16));
    SystemTaskTable::pad_task.set(ctx(), SystemObject::task_table.get(ctx(), system), pads);
    const struct {
        u32 address;
        s32 port;
        u32 want;
    } cases[] = {
        {g_release_addresses.pad_pressed_fn, -1, 0x2008}, {0x0013E200, 1, 0x2000},
        {0x0013E260, -1, 0x4000},                          {0x0013E1A0, 0, 0x0010},
    };
    for (const auto& c : cases) {
        set_reg(ctx(), A0, pads);
        set_reg(ctx(), A1, (u32)c.port);
        guest_call(ctx(), c.address);
        EXPECT_EQ(reg(ctx(), V0), c.want) << std::hex << c.address;
    }
    guest_call(ctx(), 0x00138DE0);
    EXPECT_EQ(reg(ctx(), V0), pads);
}

TEST_F(Pads, HistoryRing) {
    u32 ring = rec(0) + PadPortRecord::ring;
    u32 entries = PadHistoryRing::entries.get(ctx(), ring);
    PadHistoryRing::write.set(ctx(), ring, 2);
    EXPECT_EQ(run(ctx(), func_0013E260, ring, 5u), entries + 6 * 57);
    EXPECT_EQ(run(ctx(), func_0013E260, ring, 0u), entries + 12);
    // An append at 59 writes entry 59, wraps and clears entry 0.
    PadHistoryRing::write.set(ctx(), ring, 59);
    st<u16>(ctx(), entries, 0xFFFF);
    run(ctx(), func_0013E2C0, ring, 1u, 2u, 3u);
    EXPECT_EQ(ld<u16>(ctx(), entries + 6 * 59 + 4), 3u);
    EXPECT_EQ(PadHistoryRing::write.get(ctx(), ring), 0u);
    EXPECT_EQ(ld<u16>(ctx(), entries), 0u);
    // The held words of the newest slots: count 1 is the current slot only.
    run(ctx(), func_0013E950, rec(0), 0x0800u);
    EXPECT_EQ(run(ctx(), func_0013DE50, pads, 1u, 0), 0x0800u);
    EXPECT_EQ(run(ctx(), func_0013DE50, pads, 2u, 0), 0x0801u);
    EXPECT_EQ(run(ctx(), func_0013DE50, pads, 0u, 0), 0u);
    // A ring of length 0 cannot be read: its entry array, and nothing to OR.
    PadHistoryRing::length.set(ctx(), ring, 0);
    EXPECT_EQ(run(ctx(), func_0013E260, ring, 5u), entries);
    EXPECT_EQ(run(ctx(), func_0013DE50, pads, 3u, 0), 0u);
}

TEST_F(Pads, NothingUntilThePadIsReadyTwoFramesRunning) {
    g_buttons[g_pad_objects[0]] = 0x4000;
    ready(0, true);
    frame();  // the first ready frame: no update, reset
    EXPECT_EQ(PadPortRecord::ready.get(ctx(), rec(0)), 1u);
    EXPECT_EQ(held(0), 0u);
    EXPECT_EQ(run(ctx(), func_0013E120, pads, 0u), 0u);
    frame();
    EXPECT_EQ(held(0), 0x4000u);
    EXPECT_EQ(pressed(0), 0x4000u);
    EXPECT_EQ(run(ctx(), func_0013E120, pads, 0u), 1u);
    frame();
    EXPECT_EQ(pressed(0), 0u);
    g_buttons[g_pad_objects[0]] = 0;
    frame();
    EXPECT_EQ(released(0), 0x4000u);
    // One frame not ready loses everything; input is back two frames later, pressed again.
    g_buttons[g_pad_objects[0]] = 0x0010;
    frame();
    ready(0, false);
    frame();
    EXPECT_EQ(held(0), 0u);
    ready(0, true);
    frame();
    EXPECT_EQ(held(0), 0u);
    frame();
    EXPECT_EQ(pressed(0), 0x0010u);
    // Port 1 never answered: it reads nothing.
    EXPECT_EQ(held(1), 0u);
}

TEST_F(Pads, LeftStickAsDirectionButtons) {
    for (bool on : {true, false}) {
        SetUp();
        ready(0, true);
        g_axes[{g_pad_objects[0], 6}] = -1.0f;  // left stick X fully left
        g_axes[{g_pad_objects[0], 4}] = 0.0f;
        g_axes[{g_pad_objects[0], 5}] = -1.0f;  // right stick up: never a button
        PadPortRecord::stick_dpad.set(ctx(), rec(0), on ? 1 : 0);
        frame();
        frame();
        EXPECT_EQ(PadPortRecord::directions.get(ctx(), rec(0)), 0x14u);
        EXPECT_EQ(held(0), on ? 0x0080u : 0u);
        EXPECT_EQ(pressed(0), on ? 0x0080u : 0u);
        frame();
        EXPECT_EQ(pressed(0), 0u);
        // The previous frame's held word already carries the stick's bit, so it is released on
        // the button word from then on, as the update computes it.
        EXPECT_EQ(released(0), on ? 0x0080u : 0u);
        EXPECT_EQ(calls_to(0x002A46D0)[0].f[0], 0.4f);
    }
}

TEST_F(Pads, HistoryEntriesPerStartedSixtieth) {
    ready(0, true);
    frame();
    u32 ring = rec(0) + PadPortRecord::ring;
    g_buttons[g_pad_objects[0]] = 0x0020;
    st_f(ctx(), default_draw_step, 2.0f);
    frame();
    EXPECT_EQ(PadHistoryRing::write.get(ctx(), ring), 2u);
    u32 e = PadHistoryRing::entries.get(ctx(), ring);
    EXPECT_EQ(ld<u16>(ctx(), e + 2), 0x0020u);  // the first carries pressed
    EXPECT_EQ(ld<u16>(ctx(), e + 6), 0x0020u);
    EXPECT_EQ(ld<u16>(ctx(), e + 8), 0u);
    st_f(ctx(), default_draw_step, 0.0f);
    frame();
    EXPECT_EQ(PadHistoryRing::write.get(ctx(), ring), 2u);
    EXPECT_EQ(held(0), 0x0020u);  // the words are still updated
    st_f(ctx(), default_draw_step, 2.5f);
    frame();
    EXPECT_EQ(PadHistoryRing::write.get(ctx(), ring), 5u);
}

TEST_F(Pads, DirectionBitsAndStickGeometry) {
    struct Case {
        f32 lx, ly, rx, ry;
        u8 bits;
    };
    for (Case c : {Case{-0.4f, 0, 0, 0, 0x04}, Case{-0.39f, 0, 0, 0, 0}, Case{0.4f, 0, 0, 0, 0x08},
                   Case{0, -0.5f, 0.5f, 0.9f, 0x01 | 0x80 | 0x20}}) {
        u32 r = rec(0);
        PadPortRecord::directions.set(ctx(), r, 0);
        PadPortRecord::left_x.set(ctx(), r, c.lx);
        PadPortRecord::left_y.set(ctx(), r, c.ly);
        PadPortRecord::right_x.set(ctx(), r, c.rx);
        PadPortRecord::right_y.set(ctx(), r, c.ry);
        run(ctx(), func_0013F180, r);
        EXPECT_EQ(PadPortRecord::directions.get(ctx(), r), c.bits);
        run(ctx(), func_0013F180, r);
        EXPECT_EQ(PadPortRecord::new_directions.get(ctx(), r), 0u);  // held two frames: new once
    }
    struct Geo {
        f32 x, y, angle, magnitude;
    };
    const f32 pi = 3.14159265f;
    for (Geo g : {Geo{0, -1, 0, 1}, Geo{1, 0, pi / 2, 1}, Geo{-1, 0, -pi / 2, 1}, Geo{0, 0, 0, 0}, Geo{0, 1, pi, 1},
                  Geo{0.6f, -0.8f, std::acos(0.8f), 1}}) {
        u32 out = mem(8);
        call(ctx(), func_0013E430, 0x00100008, out, g.x, g.y);
        EXPECT_NEAR(ld_f(ctx(), out), g.angle, 1e-5) << g.x << "," << g.y;
        EXPECT_NEAR(ld_f(ctx(), out + 4), g.magnitude, 1e-5);
    }
    // The centre reads angle 0 with the raw magnitude.
    st_f(ctx(), 0x004FF7A0, 0.3f);
    st_f(ctx(), 0x004FF7A4, 0.4f);
    u32 out = mem(8);
    call(ctx(), func_0013E430, 0x00100008, out, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), out), 0.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), out + 4), 0.5f);
    // The clamp.
    u32 v = mem(12);
    for (auto [x, want] : {std::pair<f32, f32>{2.0f, 1.0f}, {-3.0f, -1.0f}, {0.25f, 0.25f}}) {
        st_f(ctx(), v, x);
        st_f(ctx(), v + 4, -1.0f);
        st_f(ctx(), v + 8, 1.0f);
        run(ctx(), func_0013E570, v, v + 4, v + 8);
        EXPECT_FLOAT_EQ(ret_f_of(ctx()), want);
    }
}

TEST_F(Pads, RightStickRotations) {
    u32 r = rec(0);
    auto at = [&](f32 x, f32 y, f32 magnitude) {
        PadPortRecord::right_x.set(ctx(), r, x);
        PadPortRecord::right_y.set(ctx(), r, y);
        PadPortRecord::right_magnitude.set(ctx(), r, magnitude);
        run(ctx(), func_0013F0A0, r);
    };
    // Right-up, left-up, left-down: both halves of each axis, one rotation; right-down starts the next.
    at(0.7f, -0.7f, 1);
    at(-0.7f, -0.7f, 1);
    EXPECT_EQ(PadPortRecord::rotations.get(ctx(), r), 0u);
    at(-0.7f, 0.7f, 1);
    EXPECT_EQ(PadPortRecord::rotations.get(ctx(), r), 1u);
    EXPECT_EQ(PadPortRecord::quadrants.get(ctx(), r), 0u);
    at(0.7f, 0.7f, 1);
    EXPECT_EQ(PadPortRecord::rotations.get(ctx(), r), 1u);
    EXPECT_EQ(PadPortRecord::quadrants.get(ctx(), r), 0xA0u);
    // Back to the centre starts afresh.
    at(0.7f, -0.7f, 1);
    at(0, 0, 0.1f);
    EXPECT_EQ(PadPortRecord::quadrants.get(ctx(), r), 0u);
    PadPortRecord::rotations.set(ctx(), r, 255);
    for (auto [x, y] : {std::pair<f32, f32>{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}) at(x, y, 1);
    EXPECT_EQ(PadPortRecord::rotations.get(ctx(), r), 255u);
}

TEST_F(Pads, AutoRepeat) {
    u32 r = rec(0);
    std::vector<int> repeats;
    for (int f = 0; f < 30; ++f) {
        PadPortRecord::pressed.set(ctx(), r, f == 0 ? 0x0040 : 0);
        PadPortRecord::held.set(ctx(), r, 0x0040);
        run(ctx(), func_0013FB10, r);
        if (PadPortRecord::repeat.get(ctx(), r) != 0) repeats.push_back(f);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 12, 19, 26}));
    // Released before the first repeat: the timer runs out with nothing to repeat.
    PadPortRecord::pressed.set(ctx(), r, 0x0040);
    run(ctx(), func_0013FB10, r);
    PadPortRecord::pressed.set(ctx(), r, 0);
    PadPortRecord::held.set(ctx(), r, 0);
    // A tree step of 0.5 still counts a whole sixtieth per frame.
    st_f(ctx(), tree_root_step, 0.5f);
    for (int f = 0; f < 12; ++f) {
        run(ctx(), func_0013FB10, r);
        EXPECT_EQ(PadPortRecord::repeat.get(ctx(), r), 0u);
    }
    EXPECT_FLOAT_EQ(PadPortRecord::repeat_timer.get(ctx(), r), 0.0f);
}

TEST_F(Pads, HoldTimesAndPressRates) {
    u32 r = rec(0);
    // Hold: CROSS (slot 5) grows by the step, the others are 0; 65535.0 comes back to 65534.0 first.
    st_f(ctx(), tree_root_step, 0.5f);
    PadPortRecord::held.set(ctx(), r, 0x4000);
    run(ctx(), func_0013F900, r);
    run(ctx(), func_0013F900, r);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + PadPortRecord::hold_times + 4 * 5), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + PadPortRecord::hold_times), 0.0f);
    st_f(ctx(), tree_root_step, 2.0f);
    st_f(ctx(), r + PadPortRecord::hold_times + 4 * 5, 65535.0f);
    run(ctx(), func_0013F900, r);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + PadPortRecord::hold_times + 4 * 5), 65536.0f);

    // Press rate: presses of UP (slot 0) on frames 0 and 15 at 60 Hz.
    u32 a = r + PadPortRecord::press_timing, b = a + 4;
    for (int f = 0; f <= 15; ++f) {
        PadPortRecord::pressed.set(ctx(), r, f == 0 || f == 15 ? 0x0010 : 0);
        run(ctx(), func_0013F300, r);
        if (f == 0) {
            EXPECT_FLOAT_EQ(ld_f(ctx(), b), 1.0f);
        }
    }
    EXPECT_NEAR(ld_f(ctx(), b), std::pow(0.85f, 14) + 1000.0f / (14.0f / 60.0f), 0.05);
    EXPECT_FLOAT_EQ(ld_f(ctx(), a), 0.0f);
    // With the 30-fps request each frame lasts 2/60 s.
    SystemObject::request_30fps.set(ctx(), system, 1);
    PadPortRecord::pressed.set(ctx(), r, 0);
    run(ctx(), func_0013F300, r);
    EXPECT_FLOAT_EQ(ld_f(ctx(), a), 2.0f / 60.0f);
}

TEST_F(Pads, VibrationRunsOutAndStopsTheOutput) {
    u32 r = rec(0), act = PadPortRecord::actuator.get(ctx(), r);
    g_result[0x002C52D0] = 0;  // off: nothing is stored or sent
    call(ctx(), func_0013E860, 0x00100008, r, 20.0f);
    EXPECT_FLOAT_EQ(PadPortRecord::small_time.get(ctx(), r), 0.0f);
    EXPECT_EQ(run(ctx(), func_0013E750, r), 0u);
    EXPECT_EQ(count_of(0x002B29C0), 0u);

    g_result[0x002C52D0] = 1;
    g_result[0x002B2950] = 1;
    EXPECT_EQ(run(ctx(), func_0013E750, r), 1u);
    ready(0, true);
    frame();
    frame();  // running: the record keeps its state
    call(ctx(), func_0013E860, 0x00100008, r, 20.0f);
    EXPECT_EQ(calls_to(0x002B29C0).back().a[1], 1u);
    EXPECT_EQ(count_of(0x002B2A80), 1u);
    frame();
    EXPECT_FLOAT_EQ(PadPortRecord::small_time.get(ctx(), r), 19.0f);
    for (int i = 0; i < 18; ++i) frame();
    EXPECT_EQ(count_of(0x002B2A20), 0u);
    frame();
    EXPECT_FLOAT_EQ(PadPortRecord::small_time.get(ctx(), r), 0.0f);
    EXPECT_EQ(calls_to(0x002B29C0).back().a[1], 0u);
    ASSERT_EQ(count_of(0x002B2A20), 1u);
    EXPECT_EQ(calls_to(0x002B2A20)[0].a[0], act);

    // Level 0 stores the time and stops; a negative time is left alone by the countdown.
    call(ctx(), func_0013E7B0, 0x00100008, r, 0u, 50.0f);
    EXPECT_FLOAT_EQ(PadPortRecord::large_time.get(ctx(), r), 50.0f);
    EXPECT_EQ(calls_to(0x002B2960).back().a[1], 0u);
    EXPECT_EQ(count_of(0x002B2A20), 2u);
    call(ctx(), func_0013E860, 0x00100008, r, -1.0f);
    frame();
    EXPECT_FLOAT_EQ(PadPortRecord::small_time.get(ctx(), r), -1.0f);
}

// The four-float store in the Japanese release, through its Japanese address.
TEST_F(Pads, TheJapaneseFourFloatStore) {
    use_japanese();
    u32 v = mem(16);
    EXPECT_EQ(call_ptr(ctx(), 0x0013E810, 0x00100008u, v, 1.5f, -2.0f, 0.0f, 1.0f), v);
    const f32 want[4] = {1.5f, -2.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), v + 4 * i), want[i]) << i;
}

}  // namespace

