// The display loop with its window on the GPU path (under Xvfb on Mesa's software Vulkan
// driver in CI): the window at its saved size, F1 to F4, the `window` setting written back,
// frames from the GS side uploaded, drawn and interpolated, gamepads (SDL's virtual ones) and
// the press script feeding the pad words. One window for the whole program, as in the port.
#include <gtest/gtest.h>

#include "tests/display/key_events.h"
#include "tests/display/need_gpu.h"
#include "tests/display/window_steps.h"

#include <SDL3/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "display/display.h"
#include "display/display_internal.h"
#include "display/gpu.h"
#include "display/gpu_internal.h"
#include "display/input.h"
#include "display/perf.h"
#include "display/window.h"
#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "iop/iop.h"
#include "iop/pad.h"
#include "port/options.h"
#include "port/port_internal.h"
#include "port/widescreen.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/memory.h"
#include "tests/fixtures/gif_builder.h"
#include "tests/support/fifo.h"

namespace {

DisplayLoop g_loop;
bool g_started;

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window setting as the display saves it: in the running test's data folder.
std::string window_file() { return std::string(getenv("XDG_DATA_HOME")) + "/kvoran/window"; }

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The setting the window starts with, in the data folder of the process.
        mkdir((std::string(getenv("XDG_DATA_HOME")) + "/kvoran").c_str(), 0755);
        std::ofstream(window_file()) << "1700x1000\n";
        unsetenv("KVORAN_WINDOW");
        setenv("KVORAN_SCALE", "1", 1);  // small targets keep the software driver quick
        ASSERT_EQ(alloc_guest_ram(), 0);
        iop_connect();  // the pad blocks reach guest memory at the vertical blank
        ee_kernel_reset();
        gs_regs_reset();
        g_gpu_path = 1;
        gs_priv_write(0x12000070, 10u << 9);  // DISPFB1: FBP 0, FBW 10
        gs_priv_write(0x12000080, (u64)639 << 32 | (u64)447 << 44);  // DISPLAY1: 640 x 448
        // Xvfb has no window manager to give the window focus; the pads must still count.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        g_started = display_start(&g_loop) == 0 && g_loop.gpu;
    }
};
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

void push_key(SDL_Scancode key, bool repeat = false) { ::push_key(g_loop.window, key, repeat); }

// One sprite into FBP 0 on PATH3, then the picture is closed into the queue.
void gs_picture(u32 x, u32 colour) {
    using namespace fixtures;
    GifPacket p;
    p.ad_packet({{GS_FRAME_1, gs_frame(0, 10)},
                 {GS_SCISSOR_1, gs_scissor(0, 639, 0, 447)},
                 {GS_PRIM, gs_prim(6)},
                 {GS_RGBAQ, colour},
                 {GS_XYZ2, gs_xyz(x * 16, 0, 0)},
                 {GS_XYZ2, gs_xyz((x + 32) * 16, 32 * 16, 0)}},
                true);
    gif_path3(p.data(), p.qwords());
    gs_frame_close_locked();
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_started) SKIP_WITHOUT_GPU("no window or GPU device");
    }
    static void pass() { display_gpu_pass(&g_loop); }
    static void pass_keys() { ASSERT_TRUE(pass_until_keys_read(pass)); }
    static void vblank() {
        vblank_tick();
        kernel_poll();
    }
};

TEST_F(Window, OpensAtTheSavedSize) {
    int w = 0, h = 0;
    SDL_GetWindowSize(g_loop.window, &w, &h);
    EXPECT_EQ(w, 1700);
    EXPECT_EQ(h, 1000);
    EXPECT_EQ(g_window_setting.width, 1700);
    EXPECT_EQ(g_gpu.window, g_loop.window);
    EXPECT_EQ(gpu_scale(), 1);
}

// A FIFO under the setting's name is not written (a plain open for writing would wait for a
// reader for ever): F1 still steps, and the log says why.
TEST_F(Window, F1WithAFifoForTheFileStillSteps) {
    testing_support::HeldFifo fifo(window_file(), "");
    ASSERT_TRUE(fifo.ready());
    g_window_setting = {1700, 1000};
    push_key(SDL_SCANCODE_F1);
    ::testing::internal::CaptureStderr();
    pass_keys();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_window_setting.width, step_on_desktop({1920, 1080}).width);
    EXPECT_NE(log.find(window_file() + " is not a regular file: not written"), std::string::npos) << log;
}

// On the 1920 x 1080 display of scripts/test: 1700 x 1000, then 1920 x 1080, then full screen
// (2560 x 1440 does not fit), then 1280 x 720. On another desktop a step that does not fit it
// is full screen, and the step after full screen is 1280 x 720 again.
TEST_F(Window, F1StepsThroughTheSizesAndSavesThem) {
    auto check = [](WindowSetting want) {
        SCOPED_TRACE("desktop " + std::to_string(g_window_desktop.width) + "x" + std::to_string(g_window_desktop.height));
        EXPECT_EQ(g_window_setting.width, want.width);
        EXPECT_EQ(g_window_setting.height, want.height);
        if (want.width == 0) {
            EXPECT_EQ(read_text(window_file()), "full\n");
            return;
        }
        EXPECT_EQ(read_text(window_file()), std::to_string(want.width) + "x" + std::to_string(want.height) + "\n");
        SDL_SyncWindow(g_loop.window);
        EXPECT_FALSE(SDL_GetWindowFlags(g_loop.window) & SDL_WINDOW_FULLSCREEN);
        int w = 0, h = 0;
        SDL_GetWindowSize(g_loop.window, &w, &h);
        EXPECT_EQ(w, want.width);
        EXPECT_EQ(h, want.height);
    };
    g_window_setting = {1700, 1000};
    push_key(SDL_SCANCODE_F1);
    pass_keys();
    const WindowSetting first = step_on_desktop({1920, 1080});
    check(first);
    // A held key's repeats change nothing.
    push_key(SDL_SCANCODE_F1, true);
    pass_keys();
    EXPECT_EQ(g_window_setting.width, first.width);
    push_key(SDL_SCANCODE_F1);
    pass_keys();
    const WindowSetting second = step_on_desktop(first.width ? WindowSetting{2560, 1440} : WindowSetting{1280, 720});
    check(second);
    push_key(SDL_SCANCODE_F1);
    pass_keys();
    check(step_on_desktop(second.width ? WindowSetting{3840, 2160} : WindowSetting{1280, 720}));
}

TEST_F(Window, F3FlipsTheOverlayOnEveryRepeat) {
    int shown = g_perf_overlay;
    push_key(SDL_SCANCODE_F3);
    pass_keys();
    EXPECT_EQ(g_perf_overlay, !shown);
    push_key(SDL_SCANCODE_F3, true);
    pass_keys();
    EXPECT_EQ(g_perf_overlay, shown);
}

TEST_F(Window, F4SwitchesVerticalSyncAndBack) {
    bool start = gpu_vsync_on();
    push_key(SDL_SCANCODE_F4);
    pass_keys();
    EXPECT_EQ(gpu_vsync_on(), !start);
    push_key(SDL_SCANCODE_F4, true);  // repeats count
    pass_keys();
    EXPECT_EQ(gpu_vsync_on(), start);
}

TEST_F(Window, F2FlipsWidescreenAndSavesIt) {
    int start = widescreen_setting();
    push_key(SDL_SCANCODE_F2);
    pass_keys();
    EXPECT_EQ(widescreen_setting(), !start);
    EXPECT_EQ(read_text(std::string(getenv("XDG_DATA_HOME")) + "/kvoran/widescreen"), start ? "0\n" : "1\n");
    push_key(SDL_SCANCODE_F2, true);  // not on repeats
    pass_keys();
    EXPECT_EQ(widescreen_setting(), !start);
    push_key(SDL_SCANCODE_F2);
    pass_keys();
    EXPECT_EQ(widescreen_setting(), start);
}

TEST_F(Window, KeysReachTheOptionsOverlay) {
    ASSERT_FALSE(options_overlay_open());
    push_key(SDL_SCANCODE_F5);
    pass_keys();
    EXPECT_TRUE(options_overlay_open());
    push_key(SDL_SCANCODE_ESCAPE, true);  // repeats do not reach it
    pass_keys();
    EXPECT_TRUE(options_overlay_open());
    push_key(SDL_SCANCODE_ESCAPE);
    pass_keys();
    EXPECT_FALSE(options_overlay_open());
}

TEST_F(Window, QueuedFramesAreAllUploadedAndOnlyTheNewestDrawn) {
    pass();  // settle whatever came before
    g_loop.interpolate = false;
    u32 uploaded = g_loop.uploaded, drawn = g_loop.drawn;
    gs_picture(0, 0x800000FF);
    gs_picture(40, 0x8000FF00);
    gs_picture(80, 0x80FF0000);
    pass();
    EXPECT_EQ(g_loop.uploaded - uploaded, 3u);
    EXPECT_EQ(g_loop.drawn - drawn, 1u);
    EXPECT_EQ(frame_queue_pop(), nullptr);
    // Settled: nothing new, nothing drawn.
    pass();
    pass();
    EXPECT_EQ(g_loop.drawn - drawn, 1u);
    // The records come back to the pool: many more pictures still close and arrive.
    for (int i = 0; i < 20; ++i) {
        gs_picture((u32)i * 4, 0x80FFFFFF);
        pass();
    }
    EXPECT_EQ(g_loop.uploaded - uploaded, 23u);
    EXPECT_EQ(g_loop.drawn - drawn, 21u);
    // The newest picture is the one the display shows.
    std::vector<u32> out(1024 * 1024);
    s32 w = 0, h = 0;
    gpu_read_display(out.data(), 1024, 1024, &w, &h);
    ASSERT_EQ(w, 640);
    EXPECT_EQ(out[(size_t)10 * w + 76 + 10], 0xFFFFFFFFu);
    g_loop.interpolate = true;
}

TEST_F(Window, InterpolatesTowardsTheNewestFrameThenSettles) {
    g_loop.interpolate = true;
    gs_picture(0, 0x800000FF);
    pass();
    u32 interpolated = g_loop.interpolated, drawn = g_loop.drawn;
    gs_picture(8, 0x800000FF);
    pass();  // f = 0 at the arrival: the older positions are shown
    EXPECT_EQ(g_loop.interpolated - interpolated, 1u);
    // Past the frame period, which a slow pass before made longer.
    while (SDL_GetTicksNS() - g_loop.arrival_ns <= g_loop.period_ns) SDL_Delay(5);
    pass();
    EXPECT_EQ(g_loop.drawn - drawn, 2u);  // the newest frame as it is
    EXPECT_EQ(g_loop.interpolated - interpolated, 1u);
    pass();
    EXPECT_EQ(g_loop.drawn - drawn, 2u);  // settled
}

// A virtual gamepad: every SDL gamepad button and axis.
SDL_JoystickID attach_pad(const char* name) {
    SDL_VirtualJoystickDesc d;
    SDL_INIT_INTERFACE(&d);
    d.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    d.naxes = SDL_GAMEPAD_AXIS_COUNT;
    d.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    d.name = name;
    return SDL_AttachVirtualJoystick(&d);
}

// The virtual joystick's axis value that reads as trigger value t (0..32767): SDL scales the
// whole axis range onto the trigger's.
Sint16 trigger(int t) { return (Sint16)(((s64)t * 65535 + 32766) / 32767 - 32768); }

TEST_F(Window, GamepadsTakeTheFreePortsInTurn) {
    SDL_JoystickID first = attach_pad("first pad");
    SDL_JoystickID second = attach_pad("second pad");
    pass();
    EXPECT_EQ(g_pad_input.port2_present, 1);
    SDL_Joystick* j1 = SDL_OpenJoystick(first);
    SDL_Joystick* j2 = SDL_OpenJoystick(second);
    ASSERT_NE(j1, nullptr);
    SDL_SetJoystickVirtualButton(j1, SDL_GAMEPAD_BUTTON_SOUTH, true);
    SDL_SetJoystickVirtualButton(j1, SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    SDL_SetJoystickVirtualAxis(j1, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, trigger(16000));  // not pressed
    SDL_SetJoystickVirtualAxis(j1, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, trigger(16001));
    SDL_SetJoystickVirtualAxis(j1, SDL_GAMEPAD_AXIS_LEFTX, 32767);
    SDL_SetJoystickVirtualAxis(j1, SDL_GAMEPAD_AXIS_RIGHTY, -32768);
    SDL_SetJoystickVirtualButton(j2, SDL_GAMEPAD_BUTTON_NORTH, true);
    SDL_SetJoystickVirtualButton(j2, SDL_GAMEPAD_BUTTON_START, true);
    SDL_UpdateJoysticks();
    SDL_Gamepad* g1 = SDL_GetGamepadFromID(first);
    ASSERT_EQ(SDL_GetGamepadAxis(g1, SDL_GAMEPAD_AXIS_LEFT_TRIGGER), 16000);
    ASSERT_EQ(SDL_GetGamepadAxis(g1, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER), 16001);
    pass();
    EXPECT_EQ(g_pad_input.pad_word[0], 0x4000 | 0x0080 | 0x0200);
    EXPECT_EQ(g_pad_input.pad_word[1], 0x1000 | 0x0008);
    EXPECT_EQ(g_pad_input.analog[0][PAD_LEFT_X], 255);
    EXPECT_EQ(g_pad_input.analog[0][PAD_RIGHT_Y], 0);
    EXPECT_EQ(g_pad_input.analog[0][PAD_RIGHT_X], 128);
    // Unplugging the port-1 pad leaves port 1 to the keyboard until another pad comes.
    SDL_CloseJoystick(j1);
    SDL_DetachVirtualJoystick(first);
    pass();
    EXPECT_EQ(g_pad_input.pad_word[0], 0);
    EXPECT_EQ(g_pad_input.pad_word[1], 0x1008);
    SDL_JoystickID third = attach_pad("third pad");
    pass();
    SDL_Joystick* j3 = SDL_OpenJoystick(third);
    SDL_SetJoystickVirtualButton(j3, SDL_GAMEPAD_BUTTON_EAST, true);
    SDL_UpdateJoysticks();
    pass();
    EXPECT_EQ(g_pad_input.pad_word[0], 0x2000);  // the third pad took port 1
    SDL_CloseJoystick(j2);
    SDL_CloseJoystick(j3);
    SDL_DetachVirtualJoystick(second);
    SDL_DetachVirtualJoystick(third);
    pass();
    EXPECT_EQ(g_pad_input.port2_present, 0);
}

// The newer of the two pad blocks the vertical blank writes by turns at the port's buffer.
u16 guest_pad_buttons(u32 buffer) {
    u32 c0, c1;
    memcpy(&c0, g_ram + buffer + 88, 4);
    memcpy(&c1, g_ram + buffer + 128 + 88, 4);
    u16 active_low;
    memcpy(&active_low, g_ram + buffer + (c1 > c0 ? 128 : 0) + 2, 2);
    return (u16)~active_low;
}

TEST_F(Window, PressScriptDrivesThePadWordsThatReachGuestMemory) {
    const u32 buffer = 0x00300000;
    pad_open_port(0, 0, buffer);
    g_press_count = 0;
    u32 v0 = vblank_count();
    std::string script = std::to_string(v0 + 3) + ":START," + std::to_string(v0 + 5) + ":CROSS:2";
    char bad[64];
    ASSERT_EQ(parse_press_script(script.c_str(), bad, sizeof bad), 0);
    u16 word[10], guest[10];
    for (int i = 0; i < 10; ++i) {
        pass();  // publishes the word of this vertical blank
        word[i] = g_pad_input.pad_word[0];
        vblank();  // and the next one writes it into the guest's pad block
        guest[i] = guest_pad_buttons(buffer);
    }
    const u16 expected[10] = {0, 0, 0, 8, 8, 0x4008, 0x4008, 8, 8, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(word[i], expected[i]) << "vertical blank +" << i;
        EXPECT_EQ(guest[i], expected[i]) << "vertical blank +" << i;
    }
    g_press_count = 0;
    pad_reset();
}

// The shot runner draws between its looks at the count, for many blanks on a loaded machine: with
// the script as the first port's source, the vertical blank writes each blank's own word into the
// guest's pad block without a look, so that presses neither wait for the runner nor outlast their
// length (under such a wait two presses came at once, and a menu's cursor ran on past its item).
TEST(PressScriptSource, TheVerticalBlankWritesEachBlanksWordWithoutALook) {
    const u32 buffer = 0x00300000;
    pad_open_port(0, 0, buffer);
    options_reset();
    g_press_count = 0;
    const u32 v0 = vblank_count();
    const std::string script = std::to_string(v0 + 2) + ":UP:3," + std::to_string(v0 + 4) + ":CROSS:5";
    char bad[64];
    ASSERT_EQ(parse_press_script(script.c_str(), bad, sizeof bad), 0);
    pad_input_set_word(0, 0x8000);  // what a look stored last: the source's word replaces it
    pad_input_set_source(press_script_word);
    u16 guest[10];
    for (int i = 0; i < 10; ++i) {
        vblank_tick();
        kernel_poll();  // the vertical blank v0 + 1 + i writes the pad block
        guest[i] = guest_pad_buttons(buffer);
    }
    pad_input_set_source(nullptr);
    for (int i = 0; i < 10; ++i) {
        const u32 v = (u32)i + 1;
        const u16 want = (u16)((v >= 2 && v < 5 ? 0x0010 : 0) | (v >= 4 && v < 9 ? 0x4000 : 0));
        EXPECT_EQ(guest[i], want) << "vertical blank +" << v;
    }
    EXPECT_EQ(pad_input_word(0), 0);  // the word the game received last, for the training history
    g_press_count = 0;
    pad_reset();
}

TEST_F(Window, PresentsEveryNewPictureToTheWindow) {
    u32 shown = g_displayed_frames;
    gs_picture(0, 0x80FF00FF);
    pass();
    EXPECT_GT(g_displayed_frames, shown);
}

using WindowDeathTest = Window;

TEST_F(WindowDeathTest, ClosingTheWindowEndsTheProgramWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_Event e{};
            e.type = SDL_EVENT_QUIT;
            SDL_PushEvent(&e);
            pass();
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
