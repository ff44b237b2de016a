/*
 * Starts a guest program whose engine threads enter host functions, and calls a test body once the
 * game's frame step runs. run stores that body in g_road, builds the executable and the disc
 * image, and starts the watchdog before the main thread. engine_body then repeats engine_frame
 * until the application state is 2, calls g_road and ends the machine. No loop here runs frames
 * after that, so a road has to step them itself.
 */
#include "tests/roads/media_road.h"

#include <cstdlib>

#include "platform/platform.h"
#include "runtime/kernel.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_0029E4F0);
GUEST_DECLARE_EU(func_002A3FE0);
GUEST_DECLARE_EU(func_002A42D0);
GUEST_DECLARE_EU(func_002A86B0);
GUEST_DECLARE_EU(func_002A9030);
GUEST_DECLARE_EU(func_002A9280);
GUEST_DECLARE_EU(func_002A9900);
GUEST_DECLARE_EU(func_002AA270);
GUEST_DECLARE_EU(func_002AAA70);
GUEST_DECLARE_EU(func_002AAB80);
GUEST_DECLARE_EU(func_00237430);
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

// The thread bodies: each class's run loop on its object (the thread record lies at +32).
void dispatcher_body(GuestContext* ctx, u32) { call(ctx, func_002A9280, k_site, arg<0>(ctx) - 32); }
void movie_manager_body(GuestContext* ctx, u32) { call(ctx, func_0029E4F0, k_site, arg<0>(ctx) - 32); }
void pad_device_body(GuestContext* ctx, u32) { call(ctx, func_002A3FE0, k_site, arg<0>(ctx) - 32); }

// The EngineObject's thread: the run method's set-up, then frames until the game's frame step
// runs, then the road.
void engine_body(GuestContext* ctx, u32) {
    // engine_frame adds k_engine_thread to this value to find the message queue, so it must be set
    // before the first frame.
    g_engine = ld<u32>(ctx, k_engine_object_ptr);
    const u32 device = call(ctx, func_00100670, k_site, 160u);
    if (device == 0) fatal(ctx, "road: no memory for the pad device");
    call(ctx, func_002A42D0, k_site, device, ld<u32>(ctx, k_pad_ports), ld<u32>(ctx, k_pad_slots), 1u);
    call(ctx, func_002AAA70, k_site, call(ctx, func_002AAB80, k_site), device);
    // Offset 148 lies in the last 12 bytes of the 160-byte block requested above, so the size and
    // the offset belong together.
    call(ctx, func_002A9030, k_site, ld<u32>(ctx, k_dispatcher_ptr), device + 148, 0u);
    call(ctx, func_002A86B0, k_site, k_engine_lock_count);
    call(ctx, func_00237430, k_site, k_application);
    u32 frames = 0;
    while (ld<s32>(ctx, k_application_state) != 2) {
        // The count rises before the frame runs, so at most 599 frames pass before this gives up.
        if (++frames == 600) fatal(ctx, "road: the application's frame callback never reached its frame step");
        engine_frame(ctx);
    }
    ev("system up after %u frames", frames);
    g_road(ctx);
    road_machine::end();
}

// One sleep that nothing cancels: the 30 seconds cover start-up and road together.
void watchdog(void*) {
    platform::sleep_ns(30'000'000'000);
    fprintf(stderr, "road timed out\n");
    fflush(stderr);
    _Exit(99);
}

}  // namespace

void engine_frame(GuestContext* ctx) {
    road_machine::wait_vblank(ctx);
    // The messages posted to the engine's thread, taken, executed and deleted in queue order.
    for (;;) {
        poll(ctx);
        // Zero means the queue is empty; a message posted while another executes is still taken in
        // this frame.
        const u32 m = call(ctx, func_002A9900, k_site, g_engine + k_engine_thread);
        if (m == 0) break;
        vcall(ctx, m, 0, 12, k_site);
        vcall(ctx, m, 0, 8, k_site, 1u);
    }
    call(ctx, func_002AA270, k_site, k_application_registry);
    call(ctx, func_002AA270, k_site, k_service_registry);
}

// Lines are regular expressions themselves, so literal metacharacters need escaping. {"a", "b"}
// gives "(.|\n)*a\n(.|\n)*b\n".
std::string in_order(const std::vector<std::string>& lines) {
    std::string pattern;
    for (const std::string& line : lines) pattern += "(.|\n)*" + line + "\n";
    return pattern;
}

u32 system_member(GuestContext* ctx, u32 offset) { return ld<u32>(ctx, ld<u32>(ctx, k_system_object_ptr) + offset); }

void run(void (*road)(GuestContext*), Flow flow, const std::vector<u8>& movie, const DiscAdditions& more) {
    g_road = road;
    setenv("KVORAN_AUDIO", "0", 1);  // no sound device: the ADX player and the movie run without output
    std::vector<GuestFunctionRecord> stand_ins = {
        {k_engine_body, 4, engine_body, "road: engine thread"},
        {k_dispatcher_body, 4, dispatcher_body, "road: dispatcher thread"},
        {k_movie_manager_body, 4, movie_manager_body, "road: movie manager thread"},
        {k_pad_device_body, 4, pad_device_body, "road: pad device thread"},
    };
    stand_ins.insert(stand_ins.end(), more.stand_ins.begin(), more.stand_ins.end());
    // The same additions go to words and image, because the file-sector table in the one must
    // match the archive in the other.
    const u32 entry = road_machine::prepare(stand_ins, road_start::executable(words(flow, more)), image(movie, more),
                                            testing_support::temp_prefix(), 0);
    // Started after the preparation, whose time therefore does not count against the limit.
    platform::start_thread(watchdog, nullptr, 0, "watchdog");
    start_main_thread(entry);
}

}  // namespace road_media
