// The road of one save started as the options screen's memory-card page starts it: the
// memory-card task's set-up opens its resource package, archive file 12592, by index through the
// package's class table and reads it whole through the archive reader (text_archive, over the
// file-read road of media_road.h: game_sound, cri_adx, cri_fs, sdk_iop_clients, devices/cd and
// devices/disc); once the read is complete the task's first step takes the caption data out of
// the package and builds the caption object that carries the flows' status line (save_data,
// scene_objects' labelled window, menu_widgets' widget and its parts), whose frame picture comes
// from the system object's variant package (menu_widgets). The card task's own service (its
// socket open through the request layer and the SDK's memory-card client, bringup and
// sdk_iop_clients) is set up with it; the card folder (devices/memcard) is the test's own.
//
// The road's driver stands in for the page's row-decided state (the page itself needs the options
// screen, its text window and its layout data, whose class tables are disc data): it builds the
// task as the page does (1560 bytes from the game heap and the task's constructor), calls its
// set-up through slot +100 of the task's class table, stores the row's mode, operation and state
// and adds the task to the top-level flow, the page's owner here. The game's task scheduler then
// runs the task's step once per frame.
//
// The disc words this needs (save_data.cpp): the task's class table (its step and its deleting
// destructor, which the descriptions give, and its set-up and clean-up, which they do not but
// which its subclass's card work area table reaches as this class's functions), the status
// message table, the retry limit and free-space need, the save-name table and card paths, and the
// mode words of the flows' exits. The package itself is the test's (save_data.cpp): the icon
// model as entry 0 and the caption data, a package of one message table, as entry 1.
//
// The caption's frame picture is entry id 0 of the system object's variant package (archive file
// 2225 for variant 0), whose entries no description gives: the test's variant package holds a
// small TIM2 picture of eleven square cells there, and the picture becomes a texture through the
// 2D element library's texture image and the GS texture registers (element2d, render_state).
// The class tables the caption's parts run through are disc data; the test fills the slots whose
// functions the descriptions give (save_data.cpp): the frame part's (the widget parts'
// interface with the frame part's versions), the sprite element's (the base class's named slots
// with the sprite element's methods, its draw update among them) and the GS texture's. The disc
// words no description gives are read where their role is clear, each with a companion test that
// shows the stop without it: the sprite element's slot +20, which owners call right after
// construction (the class's reset); the nine-slice layout's case table (its case entries in
// address order); the caption widget's slot +152, which sets its fade level (its opacity
// forwarder to the active part), and its task slots (the empty method, as the media disc fills
// the task classes'). The sprite element's RootObject part slot +28 (table 0x4C9144), which the
// root class states sets the object's hidden flag but which no description gives as a function,
// is a stand-in of the test outside the program's code that stores the flag in the root's byte +8
// and does nothing more.
//
// The frame part is then laid out in nine cells over the caption's place and size (guest data
// 0x4B2790 and 0x4B2770: 16, 256 and 480 by 184), its opacity set, the widget started on the
// scheduler and the part placed and sized again by the labelled window's builder. It stops in the
// builder's next step: the call of the frame part's slot +104 with 1 (table 0x4D8FE0). The
// labelled window's description has its builder call it, but no description says what the slot
// does or gives a function for it, so the call reaches address 0 and the program ends in the
// fatal dump. After it: the widget's slot +144 with the record at 0x4B2760 (set the extent), the
// label, the corner icon, the caption's slots +188 and +172 (the labelled window's table), then
// the first step of the entry and exit flow with its card requests, its windows and its pads; no
// request of the save or load flow reaches the card folder yet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/log.h"
#include "tests/roads/media_road.h"
#include "tests/roads/save_data.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_0013CF80);
GUEST_DECLARE(func_0013A470);
}  // namespace guest

namespace {

using namespace guest;
using namespace road_media;

constexpr u32 k_task_table = 28, k_flow = 4;  // the system object's task table, its top-level flow
constexpr u32 k_row_0_mode = 0x004FFCDC;      // the page's mode word for its row 0
constexpr u32 k_package = 1208;               // the task's package member (an ArchiveFile first)
constexpr u32 k_frame_part_table = 0x004D8FE0;

// The page's row-decided state for row 0 (see above).
u32 start_card_task(GuestContext* ctx) {
    const u32 t = call(ctx, func_00100670, k_site, 1560u);
    call(ctx, func_0013CF80, k_site, t);
    vcall(ctx, t, 56, 100, k_site);
    st<u16>(ctx, t + 1274, ld<u16>(ctx, t + 1272));
    st<u16>(ctx, t + 1272, ld<u16>(ctx, k_row_0_mode));
    st<u16>(ctx, t + 1276, 1);
    st<u16>(ctx, t + 1278, 0);
    st<u16>(ctx, t + 1280, 0);
    st<u16>(ctx, t + 1286, 0);
    call(ctx, func_0013A470, k_site, ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow), t);
    return t;
}

bool package_arrived(GuestContext* ctx, u32 t) {
    const u32 buffer = ld<u32>(ctx, t + 1244);
    const std::vector<u8> want = road_save::package();
    if (buffer == 0) return false;
    for (u32 k = 0; k < want.size(); ++k)
        if (ld<u8>(ctx, buffer + k) != want[k]) return false;
    return true;
}

// The step that finds the read complete goes straight on to the caption, so on a loaded machine
// the package can arrive and the road stop within one frame: the fatal dump then reports it.
GuestContext* g_ctx = nullptr;
u32 g_task = 0;
bool g_arrival_told = false;

void tell_arrival() {
    if (g_arrival_told || !g_ctx || !package_arrived(g_ctx, g_task)) return;
    g_arrival_told = true;
    ev("package in guest memory, %zu bytes as on the disc", road_save::package().size());
}

// At the stop the frame part is in $a0: what its set-up and the builder left in it.
void tell_frame(u32 part) {
    if (ld<u32>(g_ctx, part + 36) != k_frame_part_table) return;
    const u32 centre = ld<u32>(g_ctx, part + 864) + 384 * 8;
    auto f = [](u32 at) { return (double)ld_f(g_ctx, at); };
    ev("frame part at (%g, %g) size %g x %g, opacity %g, elements hidden %u %u; centre cell at (%g, %g) size %g x %g, "
       "texels %g to %g",
       f(part), f(part + 4), f(part + 16), f(part + 20), f(part + 32), (u32)ld<u8>(g_ctx, ld<u32>(g_ctx, part + 92) + 8),
       (u32)ld<u8>(g_ctx, ld<u32>(g_ctx, part + 476) + 8), f(centre + 32), f(centre + 36), f(centre + 164),
       f(centre + 168), f(centre + 172), f(centre + 180));
}

void tell_arrival_at_the_stop(const char* name, u32 value) {
    tell_arrival();
    if (g_ctx && std::string(name) == "a0" && value >= 0x00100000 && value < 0x01F00000) tell_frame(value);
}

void save(GuestContext* ctx) {
    const u32 t = start_card_task(ctx);
    g_ctx = ctx;
    g_task = t;
    add_fatal_register_report(tell_arrival_at_the_stop);
    ev("card task set up: package file %u open %u, socket %d", ld<u32>(ctx, t + k_package + 4),
       (u32)ld<u8>(ctx, t + k_package), ld<s32>(ctx, t + 1180));
    for (u32 frame = 0; frame < 600 && ld<s32>(ctx, t + 48) != 4; ++frame) {
        engine_frame(ctx);
        tell_arrival();
    }
    road_machine::end();
}

[[noreturn]] void run_save(road_save::Words words) {
    setenv("KVORAN_MEMCARD", (testing_support::temp_prefix() + "card").c_str(), 1);
    run(save, Flow::idle, {}, road_save::disc(words));
}

std::string stop_from(const char* function) {
    return std::string("\\*\\*\\* FATAL \\(thread [0-9]+\\): call to 00000000, which is not a known function \\(from ") +
           function + "\\)";
}

const std::vector<std::string> k_package_read = {"event: system up after [0-9]+ frames",
                                                 "event: card task set up: package file 12592 open 1, socket [0-9]+",
                                                 "event: package in guest memory, [0-9]+ bytes as on the disc"};

// The package read, then the stop: the arrival is told before the stop or in its dump.
std::string package_then_stop(const std::string& stop) {
    const std::string arrival = k_package_read[2] + "\n";
    return in_order({k_package_read[0], k_package_read[1]}) + "((.|\n)*" + arrival + "(.|\n)*" + stop + "|(.|\n)*" +
           stop + "(.|\n)*" + arrival + ")";
}

using SaveFlowRoad = road_machine::RoadTest;

// The frame part's nine cells are laid out over the caption's place (the centre cell is the
// picture's cell 4, one cell side in from each edge), both of its elements are hidden, the builder
// has given it opacity 1; then its slot +104 is called with 1 and reaches address 0.
TEST_F(SaveFlowRoad, TheCaptionsFrameIsLaidOutAndTheBuilderStopsAtTheFramePartsSlot104) {
    EXPECT_EXIT(run_save(road_save::Words::all), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_002BB420") + "\n(.|\n)*.*a1=0000000000000001.*\n(.|\n)*" +
                                  "event: frame part at \\(16, 256\\) size 480 x 184, opacity 1, elements hidden 1 1; "
                                  "centre cell at \\(24, 264\\) size 464 x 168, texels 32 to 39\n"));
}

// Without the reading of the caption widget's fade level, the part set-up's first call of it
// reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheWidgetsFadeLevelThePartSetUpStops) {
    EXPECT_EXIT(run_save(road_save::Words::nine_slice), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_00228990") + "\n"));
}

// Without the nine-slice case table, the layout of the first cell finds no case.
TEST_F(SaveFlowRoad, WithoutTheCaseTableTheNineSliceLayoutStops) {
    EXPECT_EXIT(run_save(road_save::Words::hidden_flag), ::testing::ExitedWithCode(1),
                package_then_stop("\\*\\*\\* FATAL \\(thread [0-9]+\\): nine-slice layout: case table word 00000000 is "
                                  "none of its cases\n"));
}

// Without the stand-in for the sprite element's hidden flag, the source set-up's call of slot
// +28 on element A's RootObject part (at +356 of the element) with 1 reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheHiddenFlagTheSourceSetUpStops) {
    EXPECT_EXIT(run_save(road_save::Words::reset), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_00229F80") + "\n(.|\n)*.*a1=0000000000000001.*\n"));
}

// Without the reading of the sprite element's slot +20, the picture set-up's reset of the part's
// first element reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheSpriteElementsResetThePictureSetUpStops) {
    EXPECT_EXIT(run_save(road_save::Words::task), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_0022A280") + "\n"));
}

// Without the task's own disc words, the page's call of the task's set-up reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheDiscWordsTheTasksSetUpIsMissing) {
    EXPECT_EXIT(run_save(road_save::Words::none), ::testing::ExitedWithCode(1),
                in_order({"event: system up after [0-9]+ frames", "\\*\\*\\* FATAL \\(thread [0-9]+\\): call to 00000000, .*",
                          ".*ra=0000000001F00804", "ra is in road: engine thread"}));
}

}  // namespace

