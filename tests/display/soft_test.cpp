// The display loop's software path: when no GPU device can be made the loop falls back to
// SDL's 2D renderer showing the display rectangle read out of GS local memory, with only F1
// and F3 of the function keys.
#include <gtest/gtest.h>

#include "tests/display/key_events.h"
#include "tests/display/need_gpu.h"
#include "tests/display/window_steps.h"

#include <SDL3/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "display/display.h"
#include "display/display_internal.h"
#include "display/gpu.h"
#include "display/perf.h"
#include "display/window.h"
#include "gs/gs_thread.h"
#include "port/options.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/log.h"
#include "runtime/memory.h"

namespace {

DisplayLoop g_loop;
int g_start;
std::string g_stderr, g_no_window;
class SoftEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("KVORAN_WINDOW", "640x480", 1);
        setenv("SDL_GPU_DRIVER", "no such driver", 1);  // no GPU device can be made
        ASSERT_EQ(alloc_guest_ram(), 0);
        ee_kernel_reset();
        g_gpu_path = 1;
        ::testing::internal::CaptureStderr();
        g_start = display_start(&g_loop);
        g_stderr = ::testing::internal::GetCapturedStderr();
        if (g_start != 0 || !g_loop.window) {
            g_no_window = "no window: " + g_stderr + SDL_GetError();
            return;
        }
        // The window's own start (shown, exposed, sized, focused) reaches the queue as the window
        // system gets to it, later on a busy machine: wait for it and read it out here, so that
        // a test's keys are read by passes that have nothing else to read.
        SDL_SyncWindow(g_loop.window);
        display_soft_pass(&g_loop);
    }
};
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new SoftEnvironment);

void push_key(SDL_Scancode key, bool repeat = false) { ::push_key(g_loop.window, key, repeat); }

class Soft : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_no_window.empty()) SKIP_WITHOUT_GPU(g_no_window);
    }
    static void vblank() {
        vblank_tick();
        kernel_poll();
    }
    static void pass_keys() { ASSERT_TRUE(pass_until_keys_read([] { display_soft_pass(&g_loop); })); }
};

TEST_F(Soft, FallsBackWhenNoGpuDeviceCanBeMade) {
    EXPECT_NE(g_stderr.find("GPU renderer unavailable, using the software one\n"), std::string::npos) << g_stderr;
    EXPECT_FALSE(g_loop.gpu);
    EXPECT_EQ(g_gpu_path, 0u);  // the GS side rasterizes from now on
    EXPECT_NE(g_loop.renderer, nullptr);
    EXPECT_FALSE(gpu_ready());
    int w = 0, h = 0;
    SDL_GetWindowSize(g_loop.window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_F(Soft, ShowsOncePerVerticalBlank) {
    vblank();
    u32 shown = g_displayed_frames;
    display_soft_pass(&g_loop);
    EXPECT_EQ(g_displayed_frames, shown + 1);
    display_soft_pass(&g_loop);  // the same vertical blank: nothing to show
    EXPECT_EQ(g_displayed_frames, shown + 1);
    vblank();
    display_soft_pass(&g_loop);
    EXPECT_EQ(g_displayed_frames, shown + 2);
}

TEST_F(Soft, OnlyF1AndF3Act) {
    int overlay = g_perf_overlay;
    push_key(SDL_SCANCODE_F3);
    push_key(SDL_SCANCODE_F3, true);
    push_key(SDL_SCANCODE_F3, true);
    push_key(SDL_SCANCODE_F4);
    push_key(SDL_SCANCODE_F2);
    push_key(SDL_SCANCODE_F5);
    pass_keys();
    EXPECT_FALSE(options_overlay_open());  // no key reaches the options overlay
    EXPECT_EQ(g_perf_overlay, !overlay);
    EXPECT_FALSE(gpu_vsync_on());
    g_window_setting = {640, 480};
    push_key(SDL_SCANCODE_F1);
    push_key(SDL_SCANCODE_F1, true);
    pass_keys();
    // One step: 1280 x 720, or full screen on a desktop smaller than that.
    const WindowSetting want = step_on_desktop({1280, 720});
    EXPECT_EQ(g_window_setting.width, want.width) << "desktop " << g_window_desktop.width << "x" << g_window_desktop.height;
    EXPECT_EQ(g_window_setting.height, want.height);
}

// What the user must be told (an archive the game cannot read) stands in the window's title from
// the next pass on, and on standard error whatever the verbosity; a window made afterwards gets it
// too.
TEST_F(Soft, AUserNoticeStandsInTheWindowsTitle) {
    display_connect();
    EXPECT_STREQ(SDL_GetWindowTitle(g_loop.window), "Astreon: The Nocthar");
    const s32 verbosity = g_verbosity;
    g_verbosity = 0;
    ::testing::internal::CaptureStderr();
    user_notice("the disc's archive %s holds no file: the game cannot run without its files", "GAME.AFS");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "the disc's archive GAME.AFS holds no file: the game cannot run without its files\n");
    g_verbosity = verbosity;
    const char* want = "Astreon: The Nocthar - the disc's archive GAME.AFS holds no file: the game cannot run without its files";
    EXPECT_STREQ(SDL_GetWindowTitle(g_loop.window), "Astreon: The Nocthar");  // the main thread's pass sets it
    display_soft_pass(&g_loop);
    EXPECT_STREQ(SDL_GetWindowTitle(g_loop.window), want);
    SDL_Window* other = create_window();
    ASSERT_NE(other, nullptr) << SDL_GetError();
    window_show_notice(other);
    EXPECT_STREQ(SDL_GetWindowTitle(other), want);
    SDL_DestroyWindow(other);
}

// The desktop F1 measures its step against is that of the display the window lies on; a window
// on no display has none (SDL would name the nearest display), and its step is never full screen.
TEST_F(Soft, AWindowOnNoDisplayHasNoDesktopToStepAgainst) {
    s32 w = -1, h = -1;
    SDL_DisplayID display = SDL_GetDisplayForWindow(g_loop.window);
    const SDL_DisplayMode* mode = SDL_GetDesktopDisplayMode(display);
    ASSERT_NE(mode, nullptr) << SDL_GetError();
    EXPECT_TRUE(window_desktop_size(g_loop.window, &w, &h));
    EXPECT_EQ(w, mode->w);
    EXPECT_EQ(h, mode->h);
    EXPECT_FALSE(window_desktop_size(nullptr, &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    SDL_Rect bounds;
    ASSERT_TRUE(SDL_GetDisplayBounds(display, &bounds));
    // A video driver without a window system (offscreen) places no window: nothing to step against.
    if (!SDL_SetWindowPosition(g_loop.window, bounds.x + bounds.w + 20000, bounds.y + bounds.h + 20000))
        GTEST_SKIP() << "the video driver " << SDL_GetCurrentVideoDriver() << " cannot place a window: " << SDL_GetError();
    SDL_SyncWindow(g_loop.window);
    display_soft_pass(&g_loop);
    int x = 0, y = 0;
    SDL_GetWindowPosition(g_loop.window, &x, &y);
    ASSERT_GE(x, bounds.x + bounds.w) << "the window system kept the window on the display";
    EXPECT_FALSE(window_desktop_size(g_loop.window, &w, &h));
    g_window_setting = {1920, 1080};
    push_key(SDL_SCANCODE_F1);
    pass_keys();
    EXPECT_EQ(g_window_desktop.width, 0);
    EXPECT_EQ(g_window_desktop.height, 0);
    EXPECT_EQ(g_window_setting.width, 2560);  // however large the display the window left
    EXPECT_EQ(g_window_setting.height, 1440);
}

}  // namespace
