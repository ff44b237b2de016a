// The stages the select offers, each built as the battle builds its stage: the battle's stage
// object is made and given the stage's number, its layout's builder runs as a task over the
// frames, reading the files its row of the layout preset table names (the layout file, the
// texture package and the resident package), until the stage's busy query answers 0; the stage's
// part hierarchy is built over it, and the stage is deleted as the battle's teardown deletes it.
// Every number the follow-up selection can hand the battle (its ten entries, ids 0 to 9) builds,
// from its own row's files, and the heap afterwards holds what it held before.
//
// The game runs from `entry` on the one disc (road_machine.h); the road, as a game module, builds
// and deletes the stages one after another while the flow runs its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "port/heap_report.h"
#include "runtime/guest.h"
#include "tests/roads/road_disc.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_0023F250);  // the stage object's constructor
GUEST_DECLARE_EU(func_0023F210);  // its stage number, and the start of its build
GUEST_DECLARE_EU(func_0023F190);  // its part hierarchy
GUEST_DECLARE(func_0013A040);     // Task constructor
GUEST_DECLARE_EU(func_0013A4F0);  // start a task on the scheduler
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 k_stages = 10;  // the follow-up's entries: ids 0 to 9
constexpr u32 k_preset_table = 0x0048FF10, k_preset_size = 76;
constexpr u32 k_stage_size = 480, k_stage_vtable = 56;

// The cell size a layout file gives (its header's first float), from the disc's bytes.
float layout_cell_size(uint32_t file) {
    if (file == 0) return -1.0f;
    const std::vector<uint8_t> b = road_disc::file_bytes(file);
    if (b.size() < 16) return -1.0f;
    uint32_t header = 0;
    memcpy(&header, &b[8], 4);
    if (header + 4 > b.size()) return -1.0f;
    float f;
    memcpy(&f, &b[header], 4);
    return f;
}

// The layout file a row of the disc's table names.
uint32_t row_layout_file(uint32_t k) {
    for (const road_disc::DiscWord& w : road_disc::words())
        if (w.address == k_preset_table + k_preset_size * k + 32) return w.value;
    return 0;
}

// The road's own task, as a game module's: its step starts the stage's build, so that the layout's
// builder task joins the running task as the battle's joins the battle. Its step and its empty
// method are the module's own code; its class table lies in the module's data.
constexpr u32 k_step = 0x01F00840, k_nothing = 0x01F00850, k_road_task_table = 0x01F01200;
constexpr u32 k_scheduler_ptr = 0x005000A4;
u32 g_request = ~0u;  // the stage number the task's next step starts
u32 g_building = 0;   // the stage object that step made

void road_task_step(GuestContext* ctx, u32) {
    if (g_request == ~0u) return;
    const u32 number = g_request;
    g_request = ~0u;
    const u32 stage = call(ctx, func_00100670, k_site, k_stage_size);
    call(ctx, func_0023F250, k_site, stage);
    call(ctx, func_0023F210, k_site, stage, number);
    g_building = stage;
}
void road_task_nothing(GuestContext*, u32) {}

HeapFigures g_start;
long long heap_unused(const HeapFigures& h) { return (long long)h.free_bytes + (long long)heap_header_size * h.free_blocks; }

void stages(GuestContext* ctx) {
    // The stages are built while the flow's variant select waits for a choice that does not come,
    // its heap at rest.
    for (u32 frame = 0; frame < 120; ++frame) next_frame(ctx);
    const u32 task = call(ctx, func_00100670, k_site, 64u);
    call(ctx, func_0013A040, k_site, task, 1536u);
    for (u32 slot : {44u, 56u, 64u, 72u, 76u}) st<u32>(ctx, k_road_task_table + slot, k_nothing);
    st<u32>(ctx, k_road_task_table + 68, k_step);
    st<u32>(ctx, task + 56, k_road_task_table);
    call(ctx, func_0013A4F0, k_site, ld<u32>(ctx, k_scheduler_ptr), task);
    // Stage 0 built and deleted first, so that what the first build keeps for good (the archive
    // layer's caches) is not counted against the stages; then stages 1 to 9 and stage 0 again.
    for (u32 k = 0; k <= k_stages; ++k) {
        const u32 number = k == k_stages ? 0 : k;
        if (k == 1 && !heap_figures(&g_start)) ev("heap before the stages: not readable");
        g_request = number;
        g_building = 0;
        for (u32 f = 0; f < 600 && g_building == 0; ++f) next_frame(ctx);
        const u32 stage = g_building;
        if (stage == 0) fatal(ctx, "road: the road's task never stepped");
        u32 frames = 0;
        while ((vcall(ctx, stage, k_stage_vtable, 156, k_site) & 0xFF) != 0 && frames < 1200) {
            next_frame(ctx);
            ++frames;
        }
        call(ctx, func_0023F190, k_site, stage);
        const u32 preset = ld<u32>(ctx, stage + 320), kind = ld<u32>(ctx, stage + 412), cells = ld<u32>(ctx, stage + 300);
        ev("stage %u: preset %u, row %08X, task state %d, cell size %g, %u x %u cells (%s), kind object %s", number,
           (u32)ld<u16>(ctx, stage + 294), preset, ld<s32>(ctx, stage + 48), ld_f(ctx, stage + 276), (u32)ld<u16>(ctx, stage + 288),
           (u32)ld<u16>(ctx, stage + 290), cells ? "built" : "none", kind ? "made" : "none");
        vcall(ctx, stage, k_stage_vtable, 44, k_site, 1u);
        next_frame(ctx);
        if (k == 0) continue;
        HeapFigures f;
        if (!heap_figures(&f)) {
            ev("heap after stage %u: not readable", number);
        } else {
            ev("heap after stage %u: %d bytes and %d blocks kept", number, (int)(heap_unused(g_start) - heap_unused(f)),
               (int)(f.used_blocks - g_start.used_blocks));
            g_start = f;
        }
    }
    end();
}

using StageRoad = road_machine::RoadTest;

// Each stage the follow-up selection offers builds from its own row: its preset index and row
// address, the builder's task ended, the cell size of the row's own layout file, its one cell
// and the kind object its preset makes; deleted, it leaves the heap as it found it.
TEST_F(StageRoad, EveryStageTheSelectOffersBuildsFromItsOwnRow) {
    std::vector<std::string> events;
    for (u32 k = 0; k <= k_stages; ++k) {
        const u32 number = k == k_stages ? 0 : k;
        const uint32_t file = row_layout_file(number);
        ASSERT_NE(file, 0u) << "layout preset " << number << " names no layout file";
        char line[256];
        snprintf(line, sizeof line,
                 "event: stage %u: preset %u, row %08X, task state 4, cell size %g, 1 x 1 cells \\(built\\), kind object made",
                 number, number, k_preset_table + k_preset_size * number, layout_cell_size(file));
        events.push_back(line);
        if (k != 0)
            events.push_back("event: heap after stage " + std::to_string(number) + ": 0 bytes and 0 blocks kept");
    }
    events.push_back("road end");
    road_machine::Options o;
    o.more = {{k_step, 4, road_task_step, "road: its task's step"}, {k_nothing, 4, road_task_nothing, "road: its task's empty method"}};
    EXPECT_EXIT(run(stages, o), ::testing::ExitedWithCode(0), in_order(events));
}

// Every row of the table names a layout file of its own, a texture package and a resident
// package on the disc, so that each of the thirty presets reads files that are there.
TEST(StagePresets, EveryRowNamesItsFilesOnTheDisc) {
    std::vector<uint32_t> layouts;
    for (u32 k = 0; k < 30; ++k) {
        for (u32 field : {32u, 36u, 40u}) {
            uint32_t file = 0;
            for (const road_disc::DiscWord& w : road_disc::words())
                if (w.address == k_preset_table + k_preset_size * k + field) file = w.value;
            EXPECT_NE(file, 0u) << "preset " << k << " +" << field;
            EXPECT_LE(file, road_disc::last_file_index()) << "preset " << k << " +" << field;
            if (file != 0) {
                EXPECT_FALSE(road_disc::file_bytes(file).empty()) << "preset " << k << " +" << field;
            }
            if (field == 32) layouts.push_back(file);
        }
        EXPECT_GT(layout_cell_size(layouts.back()), 0.0f) << "preset " << k;
    }
    std::sort(layouts.begin(), layouts.end());
    EXPECT_EQ(std::unique(layouts.begin(), layouts.end()), layouts.end());
}

}  // namespace
