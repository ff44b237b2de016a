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
// The game runs from `entry` on the one disc (road_machine.h): the engine's initialisation, its
// threads in their own run loops, the system set-up's display request carried out on the
// EngineObject's thread, the vertical-blank kick in the dispatcher's dispatch posting the frame
// message, the frame step on the EngineObject's thread. As a game module, the road places a
// transform node under the scene root and puts a flat sprite and a coloured strip, built by the
// engine's constructors, into the main layer group's packets, and then takes the frame records as
// the display loop would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gs/frame.h"
#include "guest/guest.h"
#include "runtime/guest.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_00240980);
GUEST_DECLARE_EU(func_002A2470);
GUEST_DECLARE_EU(func_002A64F0);
GUEST_DECLARE_EU(func_002A7760);
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 ENGINE_OBJECT_PTR = 0x00500204, MAIN_GROUP_PTR = 0x005001EC, DISPLAY_BUFFERS_PTR = 0x00500218;
constexpr u32 SCENE_ROOT = 0x00539670;
constexpr u32 RECORDS = 4;

void put_floats(GuestContext* ctx, u32 at, std::initializer_list<f32> values) {
    for (f32 v : values) {
        st_f(ctx, at, v);
        at += 4;
    }
}

// The first records, as the display loop would take them: the draws of the frame's chains, the
// last of them the game module's sprite and strip under the drawing test.
void report(const FrameRecord* r) {
    const u32 shown = (u32)r->display[3] & 0x1FF;  // DISPFB2's FBP
    ev("record: %u draws, %u vertices, drawn into the buffer shown %u", r->draw_count, r->vertex_count,
       (u32)(r->draw_count != 0 && r->draws[0].fbp == shown && r->draws[r->draw_count - 1].fbp == shown));
    if (r->draw_count < 2) return;
    const DrawEntry& clear = r->draws[0];
    const DrawVertex* v = r->vertices;
    u32 strips = 0;
    for (u32 i = 0; i + 6 <= clear.vertex_count; i += 6)
        if (v[i + 1].x - v[i].x == 64.0f && v[i + 2].y - v[i].y == 512.0f && v[i].x == 64.0f * strips) ++strips;
    ev("clear: %u strips of 64 x 512, depth test %u, alpha test %u", strips, clear.depth_test, clear.atst);
    const DrawEntry& game = r->draws[r->draw_count - 1];
    ev("game: %u vertices, depth test %u, alpha test %u", game.vertex_count, game.depth_test, game.atst);
    for (u32 i = game.first_vertex; i < game.first_vertex + game.vertex_count; ++i)
        ev("  %.0f,%.0f %.0f %.0f %.0f %.0f", v[i].x, v[i].y, v[i].r, v[i].g, v[i].b, v[i].a);
}

// The records the display has not taken yet: the frames before the module's packets.
void drop_records() {
    while (FrameRecord* r = frame_queue_pop()) frame_record_free(r);
}

void game_module(GuestContext* ctx) {
    const u32 eo = ld<u32>(ctx, ENGINE_OBJECT_PTR), main_group = ld<u32>(ctx, MAIN_GROUP_PTR);
    ev("display: screen chain %u, main group %u with its chain %u, display buffers %u", (u32)(ld<u32>(ctx, eo + 44) != 0),
       (u32)(main_group != 0), (u32)(main_group && ld<u32>(ctx, main_group + 44) != 0),
       (u32)(ld<u32>(ctx, DISPLAY_BUFFERS_PTR) != 0));

    // A node under the scene root, and two packets in the main layer group.
    const u32 node = call(ctx, func_00100670, k_site, 208u);
    call(ctx, func_002A2470, k_site, node);
    put_floats(ctx, node + 192, {100.0f, 50.0f, 0.0f, 1.0f});
    st<u32>(ctx, node + 140, ld<u32>(ctx, node + 140) | 1);
    call(ctx, func_00240980, k_site, SCENE_ROOT, node);

    const u32 strip = call(ctx, func_00100670, k_site, 52u);
    call(ctx, func_002A64F0, k_site, strip, 3u, 1u);
    const u32 vertices = ld<u32>(ctx, strip + 44);
    put_floats(ctx, vertices, {32.0f, 32.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f});
    put_floats(ctx, vertices + 32, {96.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f});
    put_floats(ctx, vertices + 64, {32.0f, 96.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f});
    const u32 sprite = call(ctx, func_00100670, k_site, 80u);
    {
        Frame f(ctx, 0x20);
        const u32 rect = f.at(0), colour = f.at(0x10);
        st<u32>(ctx, rect, 200);
        st<u32>(ctx, rect + 4, 100);
        st<u32>(ctx, rect + 8, 64);
        st<u32>(ctx, rect + 12, 32);
        st<u32>(ctx, colour, 0x80FF8040);
        call(ctx, func_002A7760, k_site, sprite, rect, colour, 0u);
    }
    if (main_group) {
        const u32 packets = ld<u32>(ctx, main_group + 8);
        call(ctx, func_002AB090, k_site, packets, strip, ld<u32>(ctx, packets + 16));
        call(ctx, func_002AB090, k_site, packets, sprite, ld<u32>(ctx, packets + 16));
    }
    // The frame drawn this frame and the one the next kick shows may carry no packets of the
    // module's yet: they go.
    for (u32 k = 0; k < 3; ++k) {
        drop_records();
        next_frame(ctx);
    }
    drop_records();

    // Frames, until the display loop would have had a few pictures (a busy GS path delays a frame
    // by whole vertical blanks; the bound only keeps a broken road from running for ever).
    u32 records = 0, last_shown = 0, alternating = 1;
    for (u32 frame = 0; frame < 600 && records < RECORDS; ++frame) {
        next_frame(ctx);
        // Two records can wait at one blank: take no more than the road counts.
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
}

[[noreturn]] void run_road(const std::vector<road_disc::Gap>& without = {}) {
    Options o;
    o.without = without;
    o.gpu_path = 1;
    run(game_module, o);
}

using FrameRoad = road_machine::RoadTest;

const char* const k_display_events =
    "SetGsCrt\\(interlace=1, mode=2, field=0\\)\n(.|\n)*"
    "event: display: screen chain 1, main group 1 with its chain 1, display buffers 1\n";

// Without the plain draw chain's begin (slot +12 of its table), the first frame step after the
// display change draws the root layer group's screen chain, then stops at the main layer group's
// plain chain: no frame is flushed, no record closed.
TEST_F(FrameRoad, WithoutThePlainChainsBeginTheFrameStopsThere) {
    EXPECT_EXIT(run_road({{0x004DAE60 + 12, 0x004DAE60 + 16}}), ::testing::ExitedWithCode(1),
                "SetGsCrt\\(interlace=1, mode=2, field=0\\)\n(.|\n)*" + stop_from("func_002AE390"));
}

// Every frame reaches the record: the screen chain's clear in eight 64-pixel strips under the
// clearing test first, the game module's sprite (two triangles) and strip (one triangle, Gouraud
// colours) under the drawing test last, in the buffer that the DISPFB write closing the record
// shows; the shown buffers alternate, and the frame draw has moved the node under the scene root
// to its position.
TEST_F(FrameRoad, TheGamesFrameStepReachesTheRecordClosedByDispfb) {
    const std::string record =
        "event: record: [0-9]+ draws, [0-9]+ vertices, drawn into the buffer shown 1\n"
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
    EXPECT_EXIT(run_road(), ::testing::ExitedWithCode(0),
                std::string(k_display_events) + "(.|\n)*" + record + "(.|\n)*" + record +
                    "(.|\n)*event: 4 records, the two frame buffers alternating 1\n"
                    "event: node world 100.0 50.0 0.0\n"
                    "road end\n");
}

}  // namespace
