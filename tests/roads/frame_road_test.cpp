// The road of one frame: a game module's drawing in the engine's layers reaches the frame record.
// It crosses the engine's initialisation, display mode request and display change, frame step,
// vertical-blank kick, messages, object pool, interrupt callback lists, frame clock and
// registries, draw layers, scene root and transform node update, and its packet builders (the
// flat sprite and the coloured strip, which send GIF data through VIF DIRECT) (engine); the
// DisplayBuffers, the screen and plain draw chains with their display and draw environments,
// frame clear and test and scissor packets, the frame and depth buffers over the GS memory
// allocator, and the chain writers (render_state); the SDK's GS mode set-up, display and draw
// environments and DMA channel start (sdk_graphics); the video mode's display set-up
// (front_end); the bring-up glue, the sound and ADX set-up (bringup, game_sound, cri_fs,
// cri_adx) and the static initialisers (static_init), over the kernel library and the heap
// (sdk_kernel). Below them run the real kernel with its vertical-blank and GS interrupts, the
// DMA controller's VIF1 source chain (gs/dmac), VIF1's DIRECT and MPG (vu/vif), the GIF's PACKED
// and REGLIST packets (gs/gif), the GS registers and primitives (gs/prim) and the frame records
// closed by the DISPFB write (gs/frame).
//
// EE thread 1 runs the road's driver (road_machine.h), standing in for the start-up code and for
// the engine's two threads, whose bodies no description gives (see startup_road_test.cpp): it
// builds the interrupt dispatcher without starting its thread, runs the engine's initialisation,
// takes the run method's steps that concern the frame (the kick joins the vertical-blank list;
// the pad device, whose thread body no description gives either, is left out), has the first
// FrameMessage built by one frame step before the display exists (the run method builds it the
// same way), makes the system set-up's display request, and then plays both threads' message
// loops: one pass of the engine thread's loop carries out the display request; each vertical
// blank, passes of the dispatcher's loop run the vertical-blank and GS callbacks (the kick shows
// the frame drawn last through the DISPFB write and posts the FrameMessage) and passes of the
// engine thread's loop run the frame step (the flush kicks the DMA chain of the frame drawn
// before, then the layers are drawn into the other halves). As a game module, the driver places
// a transform node under the scene root and puts a flat sprite and a coloured strip, built by
// the engine's constructors, into the main layer group's packets.
//
// The executable carries the start-up's words, the engine initialisation's (start_data.cpp) and
// the class-table words the descriptions give for the objects of this road. One word no
// description gives decides how far the frame runs: the begin slot of the plain draw chain that
// the main layer group creates.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gs/frame.h"
#include "guest/guest.h"
#include "runtime/guest.h"
#include "tests/roads/road_machine.h"
#include "tests/roads/start_data.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_00240980);
GUEST_DECLARE_EU(func_002A2470);
GUEST_DECLARE_EU(func_002A64F0);
GUEST_DECLARE_EU(func_002A7760);
GUEST_DECLARE_EU(func_002A7A80);
GUEST_DECLARE_EU(func_002A7DF0);
GUEST_DECLARE_EU(func_002A8210);
GUEST_DECLARE_EU(func_002A84D0);
GUEST_DECLARE_EU(func_002A86B0);
GUEST_DECLARE_EU(func_002A9030);
GUEST_DECLARE_EU(func_002A9400);
GUEST_DECLARE_EU(func_002AA8F0);
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);
GUEST_DECLARE_EU(func_002BF9D0);
}  // namespace guest

namespace {

using namespace guest;
using road_machine::ev;
using road_machine::SITE;
using road_machine::wait_vblank;

constexpr u32 ENGINE_OBJECT_PTR = 0x00500204, ENGINE_LOCK = 0x00500208, DISPATCHER_PTR = 0x00500210;
constexpr u32 MAIN_GROUP_PTR = 0x005001EC, DISPLAY_BUFFERS_PTR = 0x00500218;
constexpr u32 SCENE_ROOT = 0x00539670;
constexpr u32 RECORDS = 4;

// One pass of an engine thread's message loop (the wait, the message's execute and its
// deletion), taken only when a message waits that the wait hands over at once: the driver's own
// thread is not the one the posts wake.
bool message_pass(GuestContext* ctx, u32 thread) {
    const u32 first = ld<u32>(ctx, thread + 4);
    if (first == 0 || ld<u32>(ctx, first + 12) < 16) return false;
    const u32 m = call(ctx, func_002AA8F0, SITE, thread, 16u);
    vcall(ctx, m, 0, 12, SITE);
    if (m) vcall(ctx, m, 0, 8, SITE, 1u);
    return true;
}

void put_floats(GuestContext* ctx, u32 at, std::initializer_list<f32> values) {
    for (f32 v : values) {
        st_f(ctx, at, v);
        at += 4;
    }
}

// The first records, as the display loop would take them: the draws of the screen chain's
// clear, then the game module's sprite and strip under the drawing test.
void report(const FrameRecord* r) {
    const u32 shown = (u32)r->display[3] & 0x1FF;  // DISPFB2's FBP
    ev("record: %u draws, %u vertices, drawn into the buffer shown %u", r->draw_count, r->vertex_count,
       (u32)(r->draw_count != 0 && r->draws[0].fbp == shown && r->draws[r->draw_count - 1].fbp == shown));
    if (r->draw_count != 2) return;
    const DrawEntry& clear = r->draws[0];
    const DrawVertex* v = r->vertices;
    u32 strips = 0;
    for (u32 i = 0; i + 6 <= clear.vertex_count; i += 6)
        if (v[i + 1].x - v[i].x == 64.0f && v[i + 2].y - v[i].y == 512.0f && v[i].x == 64.0f * strips) ++strips;
    ev("clear: %u strips of 64 x 512, depth test %u, alpha test %u", strips, clear.depth_test, clear.atst);
    const DrawEntry& game = r->draws[1];
    ev("game: %u vertices, depth test %u, alpha test %u", game.vertex_count, game.depth_test, game.atst);
    for (u32 i = game.first_vertex; i < game.first_vertex + game.vertex_count; ++i)
        ev("  %.0f,%.0f %.0f %.0f %.0f %.0f", v[i].x, v[i].y, v[i].r, v[i].g, v[i].b, v[i].a);
}

void driver(GuestContext* ctx, u32) {
    road_machine::start_program(ctx);
    // The interrupt dispatcher, built from the heap by its constructor as the engine's
    // initialisation builds it (without an owner: the EngineObject does not exist yet) but not
    // started: the body of its thread is disc data no description gives. With its pointer set,
    // the initialisation builds no second one.
    const u32 d = call(ctx, func_00100670, SITE, 288u);
    call(ctx, func_002A9400, SITE, d, 0u);
    st<u32>(ctx, DISPATCHER_PTR, d);
    const u32 eo = call(ctx, func_002A7DF0, SITE, 0u, 256u, 48u, 0x10000u);
    ev("engine object %u", (u32)(eo != 0 && ld<u32>(ctx, ENGINE_OBJECT_PTR) == eo));
    // The engine's run method: the kick joins the vertical-blank list, the lock is released once.
    call(ctx, func_002A9030, SITE, d, eo + 256, 0u);
    call(ctx, func_002A86B0, SITE, ENGINE_LOCK);
    // The first FrameMessage, built as every frame step builds the next one.
    call(ctx, func_002A7A80, SITE, eo);
    ev("frame message %u", (u32)(ld<u32>(ctx, eo + 368) != 0));
    // The system set-up's display request, carried out on the engine's thread.
    {
        Frame f(ctx, 0x60);
        const u32 record = f.at(0x10);
        call(ctx, func_002BF9D0, SITE, record);
        call(ctx, func_002A8210, SITE, eo + 272, record);
        call(ctx, func_002A84D0, SITE, record, (u32)-1);
    }
    while (message_pass(ctx, eo + 112)) {
    }
    const u32 main_group = ld<u32>(ctx, MAIN_GROUP_PTR);
    ev("display: screen chain %u, main group %u with its chain %u, display buffers %u", (u32)(ld<u32>(ctx, eo + 44) != 0),
       (u32)(main_group != 0), (u32)(main_group && ld<u32>(ctx, main_group + 44) != 0),
       (u32)(ld<u32>(ctx, DISPLAY_BUFFERS_PTR) != 0));

    // The game module: a node under the scene root, and two packets in the main layer group.
    const u32 node = call(ctx, func_00100670, SITE, 208u);
    call(ctx, func_002A2470, SITE, node);
    put_floats(ctx, node + 192, {100.0f, 50.0f, 0.0f, 1.0f});
    st<u32>(ctx, node + 140, ld<u32>(ctx, node + 140) | 1);
    call(ctx, func_00240980, SITE, SCENE_ROOT, node);

    const u32 strip = call(ctx, func_00100670, SITE, 52u);
    call(ctx, func_002A64F0, SITE, strip, 3u, 1u);
    const u32 vertices = ld<u32>(ctx, strip + 44);
    put_floats(ctx, vertices, {32.0f, 32.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f});
    put_floats(ctx, vertices + 32, {96.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f});
    put_floats(ctx, vertices + 64, {32.0f, 96.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f});
    const u32 sprite = call(ctx, func_00100670, SITE, 80u);
    {
        Frame f(ctx, 0x20);
        const u32 rect = f.at(0), colour = f.at(0x10);
        st<u32>(ctx, rect, 200);
        st<u32>(ctx, rect + 4, 100);
        st<u32>(ctx, rect + 8, 64);
        st<u32>(ctx, rect + 12, 32);
        st<u32>(ctx, colour, 0x80FF8040);
        call(ctx, func_002A7760, SITE, sprite, rect, colour, 0u);
    }
    if (main_group) {
        const u32 packets = ld<u32>(ctx, main_group + 8);
        call(ctx, func_002AB090, SITE, packets, strip, ld<u32>(ctx, packets + 16));
        call(ctx, func_002AB090, SITE, packets, sprite, ld<u32>(ctx, packets + 16));
    }

    // Frames, until the display loop would have had a few pictures (a busy GS path delays a frame
    // by whole vertical blanks; the bound only keeps a broken road from running for ever).
    u32 records = 0, last_shown = 0, alternating = 1;
    for (u32 frame = 0; frame < 600 && records < RECORDS; ++frame) {
        wait_vblank(ctx);
        while (message_pass(ctx, d)) {
        }
        while (message_pass(ctx, eo + 112)) {
        }
        // Two records can wait at one blank on a loaded machine: take no more than the road counts.
        while (records < RECORDS) {
            FrameRecord* r = frame_queue_pop();
            if (!r) break;
            const u32 shown = (u32)r->display[3] & 0x1FF;
            if (records != 0 && shown == last_shown) alternating = 0;
            last_shown = shown;
            if (records++ < 2) report(r);
            frame_record_free(r);
        }
    }
    ev("%u records, the two frame buffers alternating %u", records, alternating);
    ev("node world %.1f %.1f %.1f", ld_f(ctx, node + 112), ld_f(ctx, node + 116), ld_f(ctx, node + 120));
    road_machine::end();
}

[[noreturn]] void run_road(bool disc_words, const std::string& folder) {
    using namespace road_start;
    road_machine::run(driver,
                      joined({startup_words(), engine_words(), frame_words(),
                              disc_words ? frame_disc_words() : std::vector<DataWord>{}}),
                      folder, 1);
}

using FrameRoad = road_machine::RoadTest;

const char* const k_display_events =
    "event: engine object 1\n(.|\n)*"
    "event: frame message 1\n(.|\n)*"
    "SetGsCrt\\(interlace=1, mode=2, field=0\\)\n(.|\n)*"
    "event: display: screen chain 1, main group 1 with its chain 1, display buffers 1\n";

// With the data words the descriptions give, the display is set up and the first frame step
// after it draws the root layer group's screen chain, then stops at the main layer group's plain
// chain, whose begin slot no description gives: no frame is flushed, no record closed.
TEST_F(FrameRoad, WithTheDescribedDataTheFrameStopsAtThePlainChainsBegin) {
    EXPECT_EXIT(run_road(false, testing_support::temp_prefix()), ::testing::ExitedWithCode(1),
                std::string(k_display_events) +
                    "(.|\n)*" + road_machine::stop_at_zero("func_002AE390"));
}

// With the plain chain's begin in place, every frame reaches the record: the screen chain's clear
// in eight 64-pixel strips under the clearing test, then the game module's sprite (two triangles)
// and strip (one triangle, Gouraud colours) under the drawing test, in the buffer that the DISPFB
// write closing the record shows; the shown buffers alternate, and the frame draw has moved the
// node under the scene root to its position.
TEST_F(FrameRoad, WithTheDiscWordTheFrameReachesTheRecordClosedByDispfb) {
    const std::string record =
        "event: record: 2 draws, 57 vertices, drawn into the buffer shown 1\n"
        "event: clear: 8 strips of 64 x 512, depth test 2, alpha test 1\n"
        "event: game: 9 vertices, depth test 3, alpha test 5\n"
        "event:   200,100 64 128 255 128\n"
        "event:   264,100 64 128 255 128\n"
        "event:   200,132 64 128 255 128\n"
        "event:   264,100 64 128 255 128\n"
        "event:   264,132 64 128 255 128\n"
        "event:   200,132 64 128 255 128\n"
        "event:   32,32 255 0 0 128\n"
        "event:   96,32 0 255 0 128\n"
        "event:   32,96 0 0 255 128\n";
    EXPECT_EXIT(run_road(true, testing_support::temp_prefix()), ::testing::ExitedWithCode(0),
                std::string(k_display_events) + "(.|\n)*" + record + "(.|\n)*" + record +
                    "(.|\n)*event: 4 records, the two frame buffers alternating 1\n"
                    "event: node world 100.0 50.0 0.0\n"
                    "road end\n");
}

}  // namespace
