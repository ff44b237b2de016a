#include "tests/roads/media_road.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "app/app.h"
#include "devices/disc.h"
#include "display/display.h"
#include "gs/gs_thread.h"
#include "guest/guest.h"
#include "iop/sif.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/memory.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_0029E4F0);
GUEST_DECLARE(func_002A3FE0);
GUEST_DECLARE(func_002A42D0);
GUEST_DECLARE(func_002A86B0);
GUEST_DECLARE(func_002A9030);
GUEST_DECLARE(func_002A9280);
GUEST_DECLARE(func_002A9900);
GUEST_DECLARE(func_002AA270);
GUEST_DECLARE(func_002AAA70);
GUEST_DECLARE(func_002AAB80);
GUEST_DECLARE(func_00237430);
}  // namespace guest

namespace road_media {

using namespace guest;

namespace {

constexpr u32 k_engine_object_ptr = 0x00500204, k_dispatcher_ptr = 0x00500210, k_engine_lock_count = 0x00500208;
constexpr u32 k_pad_ports = 0x004FFC84, k_pad_slots = 0x004FFC88;
constexpr u32 k_application_registry = 0x005398E8, k_service_registry = 0x005398F0;
constexpr u32 k_application_state = k_application + 4;  // 2 once the frame step runs
constexpr u32 k_engine_thread = 112;                    // the EngineObject's thread part

void (*g_road)(GuestContext*);
u32 g_engine;

void wait_vblank(GuestContext* ctx) {
    const u32 v = vblank_count();
    while (vblank_count() == v) poll(ctx);
}

// The thread bodies: each class's run loop on its object (the thread record lies at +32).
void dispatcher_body(GuestContext* ctx, u32) { call(ctx, func_002A9280, k_site, arg<0>(ctx) - 32); }
void movie_manager_body(GuestContext* ctx, u32) { call(ctx, func_0029E4F0, k_site, arg<0>(ctx) - 32); }
void pad_device_body(GuestContext* ctx, u32) { call(ctx, func_002A3FE0, k_site, arg<0>(ctx) - 32); }

// The EngineObject's thread: the run method's set-up, then frames until the game's frame step
// runs, then the road.
void engine_body(GuestContext* ctx, u32) {
    g_engine = ld<u32>(ctx, k_engine_object_ptr);
    const u32 device = call(ctx, func_00100670, k_site, 160u);
    if (device == 0) fatal(ctx, "road: no memory for the pad device");
    call(ctx, func_002A42D0, k_site, device, ld<u32>(ctx, k_pad_ports), ld<u32>(ctx, k_pad_slots), 1u);
    call(ctx, func_002AAA70, k_site, call(ctx, func_002AAB80, k_site), device);
    call(ctx, func_002A9030, k_site, ld<u32>(ctx, k_dispatcher_ptr), device + 148, 0u);
    call(ctx, func_002A86B0, k_site, k_engine_lock_count);
    call(ctx, func_00237430, k_site, k_application);
    u32 frames = 0;
    while (ld<s32>(ctx, k_application_state) != 2) {
        if (++frames == 600) fatal(ctx, "road: the application's frame callback never reached its frame step");
        engine_frame(ctx);
    }
    ev("system up after %u frames", frames);
    g_road(ctx);
    fprintf(stderr, "road end\n");
    fflush(stderr);
    _Exit(0);
}

void watchdog(void*) {
    platform::sleep_ns(30'000'000'000);
    fprintf(stderr, "road timed out\n");
    fflush(stderr);
    _Exit(99);
}

GuestTableSet g_tables;
std::vector<GuestFunctionRecord> g_records;

}  // namespace

void ev(const char* format, ...) {
    char text[256];
    va_list a;
    va_start(a, format);
    vsnprintf(text, sizeof text, format, a);
    va_end(a);
    fprintf(stderr, "event: %s\n", text);
    fflush(stderr);
}

void engine_frame(GuestContext* ctx) {
    wait_vblank(ctx);
    // The messages posted to the engine's thread, taken, executed and deleted in queue order.
    for (;;) {
        poll(ctx);
        const u32 m = call(ctx, func_002A9900, k_site, g_engine + k_engine_thread);
        if (m == 0) break;
        vcall(ctx, m, 0, 12, k_site);
        vcall(ctx, m, 0, 8, k_site, 1u);
    }
    call(ctx, func_002AA270, k_site, k_application_registry);
    call(ctx, func_002AA270, k_site, k_service_registry);
}

std::string in_order(const std::vector<std::string>& lines) {
    std::string pattern;
    for (const std::string& line : lines) pattern += "(.|\n)*" + line + "\n";
    return pattern;
}

u32 system_member(GuestContext* ctx, u32 offset) { return ld<u32>(ctx, ld<u32>(ctx, k_system_object_ptr) + offset); }

void run(void (*road)(GuestContext*), Flow flow, const std::vector<u8>& movie) {
    g_road = road;
    setenv("KVORAN_AUDIO", "0", 1);  // no sound device: the ADX player and the movie run without output
    const std::string folder = testing_support::temp_prefix();
    const std::string elf = folder + "SLES_908.17", iso = folder + "game.iso";
    const std::vector<uint8_t> executable = road_start::executable(words(flow));
    if (!fixtures::write_file(elf, executable) || !fixtures::write_file(iso, image(movie))) abort();

    // The program's European table, with the stand-ins at their addresses outside its code.
    const GuestTableSet& program = g_kvoran_guest_tables;
    g_records.assign(program.table[0], program.table[0] + program.count[0]);
    g_records.push_back({k_engine_body, 4, engine_body, "road: engine thread"});
    g_records.push_back({k_dispatcher_body, 4, dispatcher_body, "road: dispatcher thread"});
    g_records.push_back({k_movie_manager_body, 4, movie_manager_body, "road: movie manager thread"});
    g_records.push_back({k_pad_device_body, 4, pad_device_body, "road: pad device thread"});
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
    u32 entry = 0;
    if (load_elf(elf.c_str(), &entry) != 0) abort();
    if (release_identify(executable.data(), executable.size()) != 0) abort();
    calibrate_tsc();
    start_hook();
    g_gpu_path = 0;
    platform::start_thread(watchdog, nullptr, 0, "watchdog");
    sif_start();
    start_vblank_thread();
    start_main_thread(entry);
}

}  // namespace road_media
