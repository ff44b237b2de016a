#include "tests/roads/road_machine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "app/app.h"
#include "devices/disc.h"
#include "display/display.h"
#include "display/input.h"
#include "gs/gs_thread.h"
#include "guest/guest.h"
#include "iop/pad.h"
#include "iop/sif.h"
#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/memory.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/support/port_run.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE_EU(func_002AA3D0);
}  // namespace guest

namespace road_machine {

using namespace guest;

namespace {

// The road's module, outside the program's code: its thread (whose code holds k_site), thread 1's
// start, which creates that thread before it enters `entry`, and its frame client's callback.
constexpr u32 k_module_thread = 0x01F00800, k_start = 0x01F00810, k_callback = 0x01F00820;
// The module's data, below the main thread's stack and far above anything the game heap reaches
// on these roads: a parameter block, the frame client, its table and its registration, the
// thread's stack.
constexpr u32 k_params = 0x01F01000, k_client = 0x01F01100, k_client_table = 0x01F01120, k_registration = 0x01F01140;
constexpr u32 k_stack = 0x01F10000, k_stack_size = 0x20000;
constexpr u32 k_application_registry = 0x005398E8, k_frame_count = 0x005398E0;
constexpr u32 k_application_state = k_application + 4;  // 2 once the frame step runs
constexpr s32 k_engine_priority = 79;                    // the EngineObject's thread's, with main's arguments
constexpr s32 k_module_level = 32;                       // after the application object (64)

void (*g_body)(GuestContext*);
u32 g_entry;
u32 g_go, g_done;  // the two semaphores of the frame hand-over

u32 kernel_call(GuestContext* ctx, s32 number, u32 a0, u32 a1 = 0) {
    set_reg(ctx, A0, a0);
    set_reg(ctx, A1, a1);
    return syscall(ctx, number, k_site);
}

u32 new_semaphore(GuestContext* ctx) {
    for (u32 k = 0; k < 24; k += 4) st<u32>(ctx, k_params + k, 0);
    st<u32>(ctx, k_params + 4, 1);  // at most one frame waits
    return kernel_call(ctx, 64, k_params);
}

// The engine thread's side of the hand-over: the module's turn, then the rest of the frame.
void frame_callback(GuestContext* ctx, u32) {
    kernel_call(ctx, 66, g_go);
    kernel_call(ctx, 68, g_done);
    set_reg(ctx, V0, 0);  // never finished: the client stays registered
}

// The module's thread: once the game's frame step runs, its frame client joins the application
// registry; the body then runs inside the client's callbacks.
void module_thread(GuestContext* ctx, u32) {
    while (ld<s32>(ctx, k_application_state) != 2) poll(ctx);
    ev("system up after %u frames", (u32)ld<u64>(ctx, k_frame_count));
    st<u32>(ctx, k_client, k_client_table);
    st<u32>(ctx, k_client_table + 12, k_callback);
    st<u32>(ctx, k_registration, 0x004DACB0);  // a FrameRegistration
    st<u32>(ctx, k_registration + 4, 0);
    st<u32>(ctx, k_registration + 8, k_client);
    st<u32>(ctx, k_registration + 12, (u32)k_module_level);
    st<u8>(ctx, k_registration + 16, 0);
    call(ctx, func_002AA3D0, k_site, k_application_registry, k_registration);
    kernel_call(ctx, 41, kernel_call(ctx, 47, 0), (u32)k_engine_priority);
    kernel_call(ctx, 68, g_go);
    g_body(ctx);
    end();
}

// Thread 1: the module's thread and semaphores, then the program from its entry, as the kernel
// would have entered it.
void start(GuestContext* ctx, u32) {
    const u32 a0 = reg(ctx, A0), sp = reg(ctx, SP), gp = reg(ctx, GP);
    g_go = new_semaphore(ctx);
    g_done = new_semaphore(ctx);
    for (u32 k = 0; k < 40; k += 4) st<u32>(ctx, k_params + k, 0);
    st<u32>(ctx, k_params + 4, k_module_thread);
    st<u32>(ctx, k_params + 8, k_stack);
    st<u32>(ctx, k_params + 12, k_stack_size);
    st<u32>(ctx, k_params + 16, 0x00507770);  // the program's $gp
    st<u32>(ctx, k_params + 20, 127);         // below every thread of the game while it waits
    kernel_call(ctx, 34, kernel_call(ctx, 32, k_params), 0);
    set_reg(ctx, A0, a0);
    set_reg(ctx, SP, sp);
    set_reg(ctx, GP, gp);
    set_reg(ctx, RA, 0);
    guest_call(ctx, g_entry);
}

unsigned g_seconds = 60;

// A road runs on the blanks' clock, as a shot run does, so that its presses meet the same frames at
// any load. It fails after its seconds of the console's time, and counts as hung once no new blank
// has come for minutes of the host's time (a road at a tenth of the console's pace is slow, not
// hung): the host's clock bounds a standstill here, never a total.
void watchdog(void*) {
    const s64 console_start = console_time_ns();
    u32 last = vblank_count();
    s64 moved = platform::monotonic_ns();
    for (;;) {
        platform::sleep_ns(100000000);
        const u32 v = vblank_count();
        const s64 now = platform::monotonic_ns();
        if (v != last) last = v, moved = now;
        if (console_time_ns() - console_start >= (s64)g_seconds * 1'000'000'000) {
            fprintf(stderr, "road timed out after %u seconds of the console's time\n", g_seconds);
        } else if (now - moved >= (s64)testing_support::k_still_seconds * 1'000'000'000) {
            fprintf(stderr, "road hung: no new vertical blank for %u seconds of the host's time after blank %u\n",
                    testing_support::k_still_seconds, v);
        } else {
            continue;
        }
        fflush(stderr);
        _Exit(99);
    }
}

GuestTableSet g_tables;
std::vector<GuestFunctionRecord> g_records;

}  // namespace

void ev(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fprintf(stderr, "event: %s\n", text);
    fflush(stderr);
}

void next_frame(GuestContext* ctx) {
    kernel_call(ctx, 66, g_done);
    kernel_call(ctx, 68, g_go);
}

u32 system_member(GuestContext* ctx, u32 offset) { return ld<u32>(ctx, ld<u32>(ctx, k_system_object_ptr) + offset); }

bool answer_save_question(GuestContext* ctx) {
    static u32 last = 0;
    constexpr u32 k_save_data_state = 5, k_save_flow_table = 0x004C89B0;
    const u32 flow = ld<u32>(ctx, system_member(ctx, 28) + 4), task = ld<u32>(ctx, flow + 64);
    if (ld<u32>(ctx, flow + 60) != k_save_data_state) return false;
    const u32 w = task != 0 && ld<u32>(ctx, task + 56) == k_save_flow_table ? ld<u32>(ctx, task + 1248) : 0;
    if (w != 0 && ld<u16>(ctx, w + 104) == 3 && ld<u8>(ctx, w + 180) == 0 && (last == 0 || vblank_count() >= last + 30))
        last = press(ld<u16>(ctx, w + 172) != 0 ? "UP" : "CROSS", 2, 8);
    return true;
}

std::string in_order(const std::vector<std::string>& lines) {
    std::string pattern;
    for (const std::string& line : lines) pattern += "(.|\n)*" + line + "\n";
    return pattern;
}

std::string first_missing(const std::string& out, const std::vector<std::string>& patterns) {
    std::istringstream in(out);
    std::string line;
    size_t k = 0;
    while (k < patterns.size() && std::getline(in, line))
        if (std::regex_search(line, std::regex(patterns[k]))) ++k;
    return k < patterns.size() ? patterns[k] : "";
}

std::string stop_from(const char* function) {
    return std::string("\\*\\*\\* FATAL \\(thread [0-9]+\\): call to 00000000, which is not a known function \\(from ") +
           function + "\\)";
}

namespace {
// The second gamepad's presses: written by the road's thread, each entry complete before the
// count that shows it.
PressEntry g_second[256];
u32 g_second_count;

u16 second_bits(u32 v) { return presses_at(g_second, __atomic_load_n(&g_second_count, __ATOMIC_ACQUIRE), v); }

// The display loop's input poll, as often as the window's loop would run it.
void feed_input(void*) {
    for (;;) {
        input_poll();
        if (__atomic_load_n(&g_second_count, __ATOMIC_ACQUIRE) != 0) pad_input_set_word(1, second_bits(vblank_count()));
        platform::sleep_ns(1000000);
    }
}

u16 button_bit(const char* name) {
    static const struct { const char* name; u16 bit; } names[] = {
        {"SELECT", 0x0001}, {"START", 0x0008}, {"UP", 0x0010},       {"RIGHT", 0x0020},  {"DOWN", 0x0040},
        {"LEFT", 0x0080},   {"L2", 0x0100},    {"R2", 0x0200},       {"L1", 0x0400},     {"R1", 0x0800},
        {"TRIANGLE", 0x1000}, {"CIRCLE", 0x2000}, {"CROSS", 0x4000}, {"SQUARE", 0x8000},
    };
    for (const auto& n : names)
        if (strcmp(n.name, name) == 0) return n.bit;
    return 0;
}
}  // namespace

u32 press(const char* button, s32 delay, s32 length, u32 port) {
    static bool feeding = false;
    const u32 start = vblank_count() + (u32)delay;
    if (port == 1) {
        const u32 n = g_second_count;
        if (n < 256 && button_bit(button) != 0) {
            g_second[n] = {(s32)start, length, button_bit(button)};
            __atomic_store_n(&g_second_count, n + 1, __ATOMIC_RELEASE);
        } else {
            ev("second-port press refused: %s", button);
        }
    } else {
        char script[64], bad[64] = "";
        snprintf(script, sizeof script, "%u:%s:%d", start, button, length);
        if (parse_press_script(script, bad, sizeof bad) != 0) ev("press script refused: %s", bad);
    }
    // The script is complete before its reader starts.
    if (!feeding) platform::start_thread(feed_input, nullptr, 0, "main");
    feeding = true;
    return start;
}

[[noreturn]] void end() {
    fprintf(stderr, "road end\n");
    fflush(stderr);
    _Exit(0);
}

std::string road_log_path(const char* road) {
    if (!getenv("KVORAN_ROAD_LOG")) {
        const char* keep = getenv("KVORAN_BOOT_KEEP");
        const std::string path = keep ? std::string(keep) + "/kvoran_" + road + "_" + std::to_string(getpid()) + ".log"
                                      : testing_support::temp_prefix() + road + ".log";
        setenv("KVORAN_ROAD_LOG", path.c_str(), 1);
    }
    return getenv("KVORAN_ROAD_LOG");
}

void use_own_card() { setenv("KVORAN_MEMCARD", (::testing::TempDir() + "card").c_str(), 1); }

void RoadTest::SetUp() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
void RoadTest::TearDown() { testing_support::remove_temp_files(); }

void run(void (*body)(GuestContext*), const Options& options) {
    g_body = body;
    g_seconds = options.seconds;
    setenv("KVORAN_AUDIO", "0", 1);  // no sound device: the ADX player and the movie run without output
    const std::string folder = testing_support::temp_prefix();
    const std::string elf = folder + "SLES_908.17", iso = folder + "game.iso";
    const std::vector<uint8_t> executable = road_disc::executable(options.without, options.with);
    if (!fixtures::write_file(elf, executable) ||
        !fixtures::write_file(iso, road_disc::image(road_disc::movie(KVORAN_ROAD_MOVIES), "SLES_908.17", options.files_before)))
        abort();

    const GuestTableSet& program = g_kvoran_guest_tables;
    g_records.assign(program.table[0], program.table[0] + program.count[0]);
    g_records.push_back({k_module_thread, 16, module_thread, "road: module thread"});
    g_records.push_back({k_start, 4, start, "road: start"});
    g_records.push_back({k_callback, 4, frame_callback, "road: module frame callback"});
    g_records.insert(g_records.end(), options.more.begin(), options.more.end());
    std::sort(g_records.begin(), g_records.end(),
              [](const GuestFunctionRecord& a, const GuestFunctionRecord& b) { return a.address < b.address; });
    g_tables = program;
    g_tables.table[0] = g_records.data();
    g_tables.count[0] = (s32)g_records.size();
    g_tables.digest_known[0] = g_tables.digest_known[1] = 0;
    set_guest_tables(&g_tables);

    // As the port executable starts: the units, the image, the executable and its release.
    connect_units();
    if (cdvd_open_image(iso.c_str()) != 0 || alloc_guest_ram() != 0) abort();
    if (load_elf(elf.c_str(), &g_entry) != 0) abort();
    if (release_identify(executable.data(), executable.size()) != 0) abort();
    calibrate_tsc();
    start_hook();
    g_gpu_path = options.gpu_path;
    if (options.second_pad) pad_input_set_port2(1);
    sif_start();
    if (!options.wall_clock) set_console_clock(CLOCK_BLANKS);
    start_vblank_thread();
    platform::start_thread(watchdog, nullptr, 0, "watchdog");
    start_main_thread(k_start);
}

}  // namespace road_machine
