// The end of a run, run as processes: the drawing test build in a window on an X server of the
// test's own, which the test ends, then a second run on the same memory card; a window closed, and
// window and shot runs that SIGTERM or SIGINT ends, with the game drawing and with it stuck, each
// holding a GS recording that the end cuts short; and window and shot runs that a library's thread
// ends with exit() once the window and the GPU are up.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gs/gsrec.h"
#include "tests/display/draw_program.h"
#include "tests/display/need_gpu.h"
#include "tests/fixtures/gsrec_builder.h"
#include "tests/fixtures/iso_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

// What only a run that hangs outlasts: the bound of the end the runs are checked for, and of a
// start on a loaded machine.
constexpr double k_hang_seconds = 30;
constexpr double k_start_seconds = 120;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct Ended {
    bool ended = false;
    int status = 0;  // the waitpid status
    double seconds = 0;
};

// The process `pid` ended within `bound` seconds, reaped; one that did not is killed.
Ended wait_for_end(pid_t pid, double bound) {
    Ended e;
    const Clock::time_point start = Clock::now();
    for (;;) {
        if (waitpid(pid, &e.status, WNOHANG) == pid) {
            e.ended = true;
            break;
        }
        if (seconds_since(start) > bound) {
            kill(pid, SIGKILL);
            waitpid(pid, &e.status, 0);
            break;
        }
        usleep(20000);
    }
    e.seconds = seconds_since(start);
    return e;
}

// Asks every window of the X server `display` that takes WM_DELETE_WINDOW to close, as a window
// manager's close button does, through the X library loaded here (the message as Xlib lays it
// out); how many windows were asked, -1 without the library or the server.
int close_windows(const std::string& display) {
    struct ClientMessage {
        int type;
        unsigned long serial;
        int send_event;
        void* display;
        unsigned long window, message_type;
        int format;
        long data[5];
    };
    union Event {
        ClientMessage client;
        long pad[24];
    };
    void* x = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x) return -1;
    const auto open = (void* (*)(const char*))dlsym(x, "XOpenDisplay");
    const auto root_of = (unsigned long (*)(void*))dlsym(x, "XDefaultRootWindow");
    const auto atom = (unsigned long (*)(void*, const char*, int))dlsym(x, "XInternAtom");
    const auto tree = (int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*))dlsym(x, "XQueryTree");
    const auto protocols = (int (*)(void*, unsigned long, unsigned long**, int*))dlsym(x, "XGetWMProtocols");
    const auto send = (int (*)(void*, unsigned long, int, long, Event*))dlsym(x, "XSendEvent");
    const auto flush = (int (*)(void*))dlsym(x, "XFlush");
    const auto release = (int (*)(void*))dlsym(x, "XFree");
    const auto close = (int (*)(void*))dlsym(x, "XCloseDisplay");
    void* d = open && root_of && atom && tree && protocols && send && flush && release && close ? open(display.c_str()) : nullptr;
    if (!d) return -1;
    const unsigned long wm_protocols = atom(d, "WM_PROTOCOLS", 0), wm_delete = atom(d, "WM_DELETE_WINDOW", 0);
    int asked = 0;
    std::vector<unsigned long> windows = {root_of(d)};
    for (size_t i = 0; i < windows.size(); ++i) {
        unsigned long root, parent, *children = nullptr;
        unsigned count = 0;
        if (tree(d, windows[i], &root, &parent, &children, &count) && children) {
            windows.insert(windows.end(), children, children + count);
            release(children);
        }
        unsigned long* taken = nullptr;
        int n = 0;
        if (!protocols(d, windows[i], &taken, &n) || !taken) continue;
        if (std::find(taken, taken + n, wm_delete) != taken + n) {
            Event e = {};
            e.client = {33, 0, 1, d, windows[i], wm_protocols, 32, {(long)wm_delete, 0, 0, 0, 0}};  // ClientMessage
            asked += send(d, windows[i], 0, 0, &e) != 0;
        }
        release(taken);
    }
    flush(d);
    close(d);
    return asked;
}

class RunEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "kvoran_end_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (const char* sub : {"", "/disc", "/data", "/build"}) mkdir((dir_ + sub).c_str(), 0755);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::draw_program_elf()));
        ASSERT_TRUE(fixtures::write_file(dir_ + "/stuck.elf", fixtures::draw_program_elf(1)));
        fixtures::IsoOptions o;
        ASSERT_TRUE(fixtures::write_file(
            dir_ + "/test.iso", fixtures::build_iso({{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\n")}}, o)));
    }
    void TearDown() override {
        if (run_ > 0) wait_for_end(run_, 0);
        stop_x_server();
        if (!HasFailure()) (void)!system(("rm -rf '" + dir_ + "'").c_str());
    }

    // An X server of the test's own, which picks a free display number and says it once it takes
    // clients; false when none can be started.
    bool start_x_server() {
        int ready[2];
        if (pipe(ready) != 0) return false;
        x_server_ = fork();
        if (x_server_ == 0) {
            close(ready[0]);
            FILE* log = freopen((dir_ + "/xvfb.log").c_str(), "w", stdout);
            if (log) dup2(fileno(log), 2);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
                   (char*)nullptr);
            _exit(127);
        }
        close(ready[1]);
        char number[16] = {};
        size_t got = 0;
        while (got < sizeof number - 1) {
            const ssize_t n = read(ready[0], number + got, 1);
            if (n <= 0 || number[got] == '\n') break;
            ++got;
        }
        close(ready[0]);
        number[got] = 0;
        if (x_server_ < 0 || got == 0) {
            stop_x_server();
            return false;
        }
        display_ = std::string(":") + number;
        return true;
    }
    void stop_x_server() {
        if (x_server_ <= 0) return;
        kill(x_server_, SIGTERM);
        waitpid(x_server_, nullptr, 0);
        x_server_ = -1;
    }

    // Starts the drawing build with the arguments, in a window on the test's X server when
    // `window` is set, else with SDL's offscreen video; `env` adds to its settings.
    void start(const std::string& args, bool window, const std::string& env = "") {
        const std::string video = window ? "DISPLAY=" + display_ + " SDL_VIDEO_DRIVER=x11" : "SDL_VIDEO_DRIVER=offscreen";
        const std::string cmd = "cd '" + dir_ + "' && exec env XDG_DATA_HOME='" + dir_ +
                                "/data' KVORAN_WIDESCREEN=0 KVORAN_SCALE=1 KVORAN_WINDOW=640x480 SDL_AUDIO_DRIVER=dummy " + video +
                                " " + env + " '" KVORAN_DRAWGAME_BIN "' --iso test.iso " + args + " >output.txt 2>&1";
        unlink((dir_ + "/output.txt").c_str());  // the last run's
        run_ = fork();
        if (run_ == 0) {
            execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
            _exit(127);
        }
        ASSERT_GT(run_, 0);
    }
    // Waits until the run's output holds every one of `lines`, or the line `instead`; false when
    // the run ended first or the start took longer than a loaded machine's.
    bool wait_for_output(std::initializer_list<const char*> lines, const char* instead = nullptr) {
        const Clock::time_point start = Clock::now();
        while (seconds_since(start) < k_start_seconds) {
            output_ = read_output();
            bool all = true;
            for (const char* l : lines) all = all && output_.find(l) != std::string::npos;
            if (all || (instead && output_.find(instead) != std::string::npos)) return true;
            int status;
            if (waitpid(run_, &status, WNOHANG) == run_) {
                run_ = -1;
                return false;
            }
            usleep(50000);
        }
        return false;
    }
    // Waits for the run to end, within what only a hang outlasts.
    Ended end_of_run() {
        const Ended e = wait_for_end(run_, k_hang_seconds);
        run_ = -1;
        output_ = read_output();
        return e;
    }
    // The GS recording run.gsrec that the run's end cut short: whole, and as many pictures in it
    // as the log says.
    void expect_recording_cut_short() {
        std::stringstream bytes;
        bytes << std::ifstream(dir_ + "/run.gsrec", std::ios::binary).rdbuf();
        const std::string file = bytes.str();
        const fixtures::GsrecFileRecords recording = fixtures::gsrec_file_records(std::vector<u8>(file.begin(), file.end()));
        EXPECT_TRUE(recording.whole) << "the recording ends inside a record";
        EXPECT_NE(output_.find("] recording cut short: " + std::to_string(recording.count(GSREC_PICTURE)) +
                               " of 1000000 pictures in run.gsrec\n"),
                  std::string::npos)
            << output_;
    }
    // The sound's dump run.wav that the run's end completed: its header counts every byte after it.
    void expect_dump_whole() {
        std::ifstream in(dir_ + "/run.wav", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string file = bytes.str();
        ASSERT_GE(file.size(), 44u) << "no WAV dump\n" << output_;
        auto word = [&](size_t at) { return (u32)(u8)file[at] | (u32)(u8)file[at + 1] << 8 | (u32)(u8)file[at + 2] << 16 | (u32)(u8)file[at + 3] << 24; };
        EXPECT_EQ(file.compare(0, 4, "RIFF"), 0);
        EXPECT_EQ(word(4), file.size() - 8) << "the RIFF size";
        EXPECT_EQ(word(40), file.size() - 44) << "the data size";
        EXPECT_GT(file.size(), 44u) << "no sound in the dump";
        EXPECT_EQ(output_.find("the exit library: SDL's memory cannot be poisoned"), std::string::npos) << output_;
    }
    std::string read_output() const {
        std::ifstream in(dir_ + "/output.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_, display_, output_;
    pid_t x_server_ = -1, run_ = -1;
};

// The card is taken at the program's start and its second picture drawn: the window is up.
constexpr const char* k_card_taken = "] memory card in ";
constexpr const char* k_drawn = "(2 of them)";
// A shot run draws only the frames its shots show: its game runs once the blanks' handler ran.
constexpr const char* k_running = "] first INTC interrupt 2 ";
constexpr const char* k_no_gpu = "GPU renderer unavailable";

// A GS recording of a million pictures from the first one, which no run's end waits for, and the
// sound's dump; every block SDL frees is poisoned (the test's library), so that a use of one after
// its free, as the end quits SDL, crashes the run.
constexpr const char* k_recording =
    "KVORAN_GSREC=run.gsrec KVORAN_GSREC_FROM=0 KVORAN_GSREC_FRAMES=1000000 KVORAN_AUDIO_DUMP=run.wav "
    "LD_PRELOAD='" KVORAN_EXIT_LIBRARY "' KVORAN_TEST_POISON_SDL=1";

// A closed window ends the run at once with status 0, as the game's threads still work; what the
// run wrote is completed: the GS recording it was making is whole and the log counts its pictures,
// and the sound's dump is whole, completed after SDL has quit.
TEST_F(RunEnd, AClosedWindowEndsTheRunAndItsRecordingIsWhole) {
    if (!start_x_server()) SKIP_WITHOUT_GPU("no X server to start (Xvfb)");
    start("", true, k_recording);
    ASSERT_TRUE(wait_for_output({k_card_taken, k_drawn}, k_no_gpu)) << output_;
    if (output_.find(k_no_gpu) != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
    ASSERT_GE(close_windows(display_), 1) << "no window to close on " << display_;
    const Ended e = end_of_run();
    ASSERT_TRUE(e.ended) << "the run outlived its closed window by " << k_hang_seconds << " s\n" << output_;
    ASSERT_TRUE(WIFEXITED(e.status)) << output_;
    EXPECT_EQ(WEXITSTATUS(e.status), 0) << output_;
    expect_recording_cut_short();
    expect_dump_whole();
}

TEST_F(RunEnd, AWindowRunWhoseXServerGoesEndsAndTheNextRunHasTheCard) {
    if (!start_x_server()) SKIP_WITHOUT_GPU("no X server to start (Xvfb)");
    start("", true, k_recording);
    ASSERT_TRUE(wait_for_output({k_card_taken, k_drawn}, k_no_gpu)) << output_;
    if (output_.find(k_no_gpu) != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
    stop_x_server();
    const Ended e = end_of_run();
    printf("the run ended %.2f s after its X server\n", e.seconds);
    ASSERT_TRUE(e.ended) << "the run outlived its X server by " << k_hang_seconds << " s\n" << output_;
    ASSERT_TRUE(WIFEXITED(e.status)) << "ended by signal " << WTERMSIG(e.status) << "\n" << output_;
    EXPECT_EQ(WEXITSTATUS(e.status), 1) << output_;
    EXPECT_NE(output_.find("the connection to the X server " + display_ + " is lost: the run ends\n"), std::string::npos)
        << output_;
    expect_recording_cut_short();
    expect_dump_whole();

    // The lock went with the process: the next run has the card, and its shot.
    start("--shot 5", false);
    const Ended next = end_of_run();
    ASSERT_TRUE(next.ended) << output_;
    EXPECT_TRUE(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0) << output_;
    EXPECT_NE(output_.find(k_card_taken + dir_ + "/data/kvoran/memcard1\n"), std::string::npos) << output_;
    EXPECT_EQ(output_.find("in use by another kvoran"), std::string::npos) << output_;
}

// A closed window and a lost display end the run within the grace that a signal's ask has, with
// a line saying so, also where a handler of the end blocks: the run's own complete what it wrote
// first (the recording is whole), then the test's library's never returns.
TEST_F(RunEnd, AClosedWindowOrALostDisplayEndsWithinTheGraceWhenAHandlerOfItsEndBlocks) {
    const struct {
        const char* what;
        bool close;  // else the X server goes
        int status;
        const char* line;
    } cases[] = {
        {"the window closed", true, 0, "the run did not end within 5.0 s of its window's close: it ends now\n"},
        {"the X server gone", false, 1, "the run did not end within 5.0 s of the lost display: it ends now\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (x_server_ <= 0 && !start_x_server()) SKIP_WITHOUT_GPU("no X server to start (Xvfb)");
        start("", true, std::string(k_recording) + " KVORAN_TEST_BLOCK_AT_END=1");
        ASSERT_TRUE(wait_for_output({k_card_taken, k_drawn}, k_no_gpu)) << output_;
        if (output_.find(k_no_gpu) != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
        if (c.close) ASSERT_GE(close_windows(display_), 1) << "no window to close on " << display_;
        else stop_x_server();
        const Ended e = end_of_run();
        printf("%s: ended %.2f s after it, a handler of its end blocked\n", c.what, e.seconds);
        ASSERT_TRUE(e.ended) << "the run outlived its end by " << k_hang_seconds << " s\n" << output_;
        ASSERT_TRUE(WIFEXITED(e.status)) << output_;
        EXPECT_EQ(WEXITSTATUS(e.status), c.status) << output_;
        EXPECT_NE(output_.find("the exit library: its quick-exit handler blocks\n"), std::string::npos) << output_;
        EXPECT_NE(output_.find(c.line), std::string::npos) << output_;
        expect_recording_cut_short();
        expect_dump_whole();
    }
}

// SIGTERM and SIGINT end a window's run as a closed window does, and a shot run whose shot is far
// off, with a line and the shell's status for the signal; also when the game is stuck, neither
// drawing nor waiting in the kernel. The run ends in order, not through the watch that ends a run
// stuck where its end waits: the GS recording it makes from its first picture on is closed after
// its last whole record, and the log says how many pictures the file holds.
TEST_F(RunEnd, SignalsEndWindowAndShotRunsWhetherTheGameDrawsOrIsStuck) {
    const struct {
        const char* what;
        bool window;
        bool stuck;
        int signal;
    } cases[] = {
        {"a window, the game drawing", true, false, SIGTERM},
        {"a window, the game stuck", true, true, SIGTERM},
        {"a window, the game drawing, Ctrl-C", true, false, SIGINT},
        {"a shot run, the game drawing", false, false, SIGTERM},
        {"a shot run, the game stuck", false, true, SIGTERM},
        {"a shot run, the game drawing, Ctrl-C", false, false, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.window && x_server_ <= 0 && !start_x_server()) SKIP_WITHOUT_GPU("no X server to start (Xvfb)");
        start(std::string(c.window ? "" : "--shot 1000000") + (c.stuck ? " stuck.elf" : ""), c.window,
              k_recording);
        // The stuck program asks for the card's second socket once it is stuck.
        ASSERT_TRUE(wait_for_output({k_card_taken, c.stuck ? "] socket 1 used" : c.window ? k_drawn : k_running}, k_no_gpu))
            << output_;
        if (output_.find(k_no_gpu) != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
        kill(run_, c.signal);
        const Ended e = end_of_run();
        printf("%s: ended %.2f s after the signal\n", c.what, e.seconds);
        ASSERT_TRUE(e.ended) << "the run outlived the signal by " << k_hang_seconds << " s\n" << output_;
        ASSERT_TRUE(WIFEXITED(e.status)) << output_;
        EXPECT_EQ(WEXITSTATUS(e.status), 128 + c.signal) << output_;
        const std::string line = std::string(c.signal == SIGTERM ? "SIGTERM" : "SIGINT") + ": the run ends\n";
        EXPECT_NE(output_.find(line), std::string::npos) << output_;
        EXPECT_EQ(output_.find("did not end within"), std::string::npos) << output_;
        expect_recording_cut_short();
        expect_dump_whole();
    }
}

// An exit() from a library's thread once the window and the GPU are up ends the run as the exit
// guard ends it: with the exit's status, the quick-exit handlers run (they complete what the run
// wrote) and not the exit handlers that the libraries loaded with the window and the GPU
// registered (their teardown under the run's threads), nor the static destructors (a condition
// variable a guest thread waits on would hold the end for ever). The library (exit_library.cpp,
// loaded ahead of the others) registers its exit handler as the Vulkan loader loads, which comes
// after the guard's first placement, so the guard must be placed again once the window and the GPU
// are up: in the window's start and in the shot runner's.
TEST_F(RunEnd, AnExitFromALibrarysThreadOnceTheWindowAndTheGpuAreUpEndsTheRunAsTheGuardDoes) {
    const struct {
        const char* what;
        bool window;
        const char* args;
        const char* up;  // a line that comes once the window or the shot runner has the GPU
    } cases[] = {
        {"a shot run", false, "--shot 5,1000000", "build/shot_0005.ppm (640x448), "},
        {"a window", true, "", k_drawn},
    };
    const std::string told = dir_ + "/exit_now";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.window && x_server_ <= 0 && !start_x_server()) SKIP_WITHOUT_GPU("no X server to start (Xvfb)");
        unlink(told.c_str());
        start(c.args, c.window, "LD_PRELOAD='" KVORAN_EXIT_LIBRARY "' KVORAN_TEST_EXIT_WHEN='" + told + "'");
        ASSERT_TRUE(wait_for_output({k_card_taken, c.up}, k_no_gpu)) << output_;
        if (output_.find(k_no_gpu) != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
        ASSERT_NE(output_.find("the exit library: its exit handler is registered as the Vulkan loader loads\n"), std::string::npos)
            << "the run loaded no Vulkan loader: nothing registered an exit handler after the guard's first placement\n"
            << output_;
        ASSERT_TRUE(fixtures::write_file(told, {}));
        const Ended e = end_of_run();
        printf("%s: ended %.2f s after the library's thread was told to exit\n", c.what, e.seconds);
        fflush(stdout);  // not again in the X server's child
        ASSERT_TRUE(e.ended) << "the run outlived its exit by " << k_hang_seconds << " s\n" << output_;
        ASSERT_TRUE(WIFEXITED(e.status)) << "ended by signal " << WTERMSIG(e.status) << "\n" << output_;
        EXPECT_EQ(WEXITSTATUS(e.status), 3) << output_;
        EXPECT_NE(output_.find("the exit library: its thread calls exit(3)\n"), std::string::npos) << output_;
        EXPECT_NE(output_.find("the exit library: the quick-exit handlers ran\n"), std::string::npos)
            << "the exit ended the run without the quick exit\n" << output_;
        EXPECT_EQ(output_.find("the exit library: its exit handler ran\n"), std::string::npos)
            << "an exit handler registered after the guard's first placement ran ahead of the guard\n" << output_;
    }
}

}  // namespace
