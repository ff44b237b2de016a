// The road of one save started as the options screen's memory-card page starts it: the
// memory-card task's set-up opens its resource package, archive file 12592, by index through the
// package's class table and reads it whole through the archive reader (text_archive, over the
// file-read road: game_sound, cri_adx, cri_fs, sdk_iop_clients, devices/cd and devices/disc);
// once the read is complete the task's first step takes the caption data out of the package and
// builds the caption object that carries the flows' status line (save_data, scene_objects'
// labelled window, menu_widgets' widget and its parts), whose frame picture comes from the system
// object's variant package (menu_widgets). The card task's own service (its socket open through
// the request layer and the SDK's memory-card client, bringup and sdk_iop_clients) is set up with
// it; the card folder (devices/memcard) is the test's own. The game runs from `entry` on the one
// disc (road_machine.h), the task's step in the game's task scheduler once per frame.
//
// The road's module stands in for the page's row-decided state: the top-level flow never reaches
// the options screen on this road, whose flow jump table (0x418950, disc data) runs the variant
// select, the movie state and the item menu (its save-data state left out, whose flow would meet
// the road's on the card); nor could the save-data state itself, whose task's begin step builds
// the same caption and stops where this road stops (below). As the page
// does, it builds the task (1560 bytes from the game heap and the task's constructor), calls its
// set-up through slot +100 of the task's class table, stores the row's mode, operation and state
// and adds the task to the top-level flow, the page's owner here.
//
// The caption's frame picture is entry id 0 of the system object's variant package (archive file
// 2225 for variant 0): the disc's variant package holds a small TIM2 picture of eleven square
// cells there, and the picture becomes a texture through the 2D element library's texture image
// and the GS texture registers (element2d, render_state). The disc words read where their role is
// clear rather than given (road_disc.cpp) each have a companion test below that shows the stop
// without it: the task's set-up slot, the nine-slice layout's case table, the caption widget's fade
// level; so have two words taken from the element classes: the sprite element's reset (its slot
// +20) and its RootObject part's slot +28, the RootObject's own hidden-byte setter.
//
// The frame part is then laid out in nine cells over the caption's place and size (guest data
// 0x4B2790 and 0x4B2770: 16, 256 and 480 by 184), its opacity set, the widget started on the
// scheduler and the part placed and sized again by the labelled window's builder, which then sets
// the frame's centred flag through the part's slot +104 (the frame part's centred-flag setter): the
// part is centred across the screen and its nine cells laid out again over the whole screen width.
// The builder's next step calls the widget's slot +144 with the record at 0x4B2760 (set the
// extent, table 0x4DBC40). The widget classes' descriptions name the slot but give no function
// for it; the flow's part of the disc (disc_flow.cpp) chooses the forwarder to the frame part's
// cell size, and the builder goes on through the label, the corner icon and the caption's slots
// +188 and +172 (the labelled window's table); the task's step moves to 1 and the row's flow,
// the save-to-card flow, begins with its first status line, which the caption types. Without the
// extent the call reaches address 0 and the program ends in the fatal dump (a companion test). The
// card flows themselves are the second road below, which starts where the flows start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_0013CF80);
GUEST_DECLARE(func_0013A470);
GUEST_DECLARE_EU(func_002BB8B0);
GUEST_DECLARE_EU(func_00144D20);
GUEST_DECLARE_EU(func_002D9E30);
GUEST_DECLARE2(func_002DA940, 0x002DA940, 0x002DDFF0);
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;
using namespace road_disc;

constexpr u32 k_task_table = 28, k_flow = 4;  // the system object's task table, its top-level flow
constexpr u32 k_row_0_mode = 0x004FFCDC;      // the page's mode word for its row 0
constexpr u32 k_package = 1208;               // the task's package member (an ArchiveFile first)
constexpr u32 k_frame_part_table = 0x004D8FE0;
constexpr u32 k_caption_widget_table = 0x004DBC40, k_widget_frame_part = 108;

u32 allocate(GuestContext* ctx, u32 bytes) {
    const u32 at = call(ctx, func_00100670, k_site, bytes);
    if (at == 0) fatal(ctx, "road: no memory for %u bytes", bytes);
    return at;
}

std::vector<u8> guest_bytes(GuestContext* ctx, u32 at, u32 size) {
    std::vector<u8> b(size);
    for (u32 k = 0; k < size; ++k) b[k] = ld<u8>(ctx, at + k);
    return b;
}

// A card task as its constructor and set-up leave it.
u32 new_card_task(GuestContext* ctx) {
    const u32 t = allocate(ctx, 1560);
    call(ctx, func_0013CF80, k_site, t);
    vcall(ctx, t, 56, 100, k_site);
    return t;
}

// A flow's hand-over to `selector` for the operation `op`, `from` the selector it leaves (the entry
// and exit flow's, 4, unless said).
void hand_over(GuestContext* ctx, u32 t, u16 selector, u16 op, u16 from = 4) {
    st<u16>(ctx, t + 1274, from);
    st<u16>(ctx, t + 1272, selector);
    st<u16>(ctx, t + 1276, op);
    for (u32 field : {1278u, 1280u, 1286u}) st<u16>(ctx, t + field, 0);
}

// The page's row-decided state for row 0 (see above).
u32 start_card_task(GuestContext* ctx) {
    const u32 t = new_card_task(ctx);
    hand_over(ctx, t, ld<u16>(ctx, k_row_0_mode), 1, ld<u16>(ctx, t + 1272));
    call(ctx, func_0013A470, k_site, ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow), t);
    return t;
}

bool package_arrived(GuestContext* ctx, u32 t) {
    const u32 buffer = ld<u32>(ctx, t + 1244);
    const std::vector<u8> want = card_package();
    return buffer != 0 && guest_bytes(ctx, buffer, (u32)want.size()) == want;
}

// The step that finds the read complete goes straight on to the caption, so the package can
// arrive and the road stop within one frame: the fatal dump then reports it.
GuestContext* g_ctx = nullptr;
u32 g_task = 0;
bool g_arrival_told = false;

void tell_arrival() {
    if (g_arrival_told || !g_ctx || !package_arrived(g_ctx, g_task)) return;
    g_arrival_told = true;
    ev("package in guest memory, %zu bytes as on the disc", card_package().size());
}

// What the frame part's set-up and the builder left in it.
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

// At the stop the caption's widget is in $a0, its frame part at +108.
void tell_arrival_at_the_stop(const char* name, u32 value) {
    tell_arrival();
    if (g_ctx && std::string(name) == "a0" && value >= 0x00100000 && value < 0x01F00000 &&
        ld<u32>(g_ctx, value + 56) == k_caption_widget_table)
        tell_frame(ld<u32>(g_ctx, value + k_widget_frame_part));
}

void save(GuestContext* ctx) {
    const u32 t = start_card_task(ctx);
    g_ctx = ctx;
    g_task = t;
    add_fatal_register_report(tell_arrival_at_the_stop);
    ev("card task set up: package file %u open %u, socket %d", ld<u32>(ctx, t + k_package + 4),
       (u32)ld<u8>(ctx, t + k_package), ld<s32>(ctx, t + 1180));
    // Once the caption is built (the step 1) the row's flow runs: the save-to-card flow, whose first
    // state shows status line 0 on the caption and asks for the card's information; the caption
    // types the line and sets its message-ended bit.
    for (u32 frame = 0; frame < 600 && ld<s32>(ctx, t + 48) != 4; ++frame) {
        next_frame(ctx);
        tell_arrival();
        const u32 caption = ld<u32>(ctx, t + 1252);
        if (ld<u16>(ctx, t) == 1 && caption != 0 && (ld<u8>(ctx, caption + 504) & 1) != 0) break;
    }
    const u32 caption = ld<u32>(ctx, t + 1252);
    if (caption != 0) {
        ev("caption built: step %u, flow %u past state %u, status %u, caption state %u, message-ended bit %u",
           (u32)ld<u16>(ctx, t), (u32)ld<u16>(ctx, t + 1272), (u32)ld<u16>(ctx, t + 1278), (u32)ld<u16>(ctx, t + 1284),
           (u32)ld<u16>(ctx, caption + 928), ld<u8>(ctx, caption + 504) & 1u);
        tell_frame(ld<u32>(ctx, caption + 812 + k_widget_frame_part));
    }
    road_machine::end();
}

// The road over a disc with the words, on a card of the test's own. The road's CROSS presses also
// take the variant select, after which the flow would run its own save-data state, whose flow
// would open the card beside the road's: the flow goes on to the movie without it.
[[noreturn]] void run_on_card(void (*road)(GuestContext*), const std::vector<Gap>& without) {
    use_own_card();
    Options o;
    o.without = without;
    o.with = road_disc::flow_without_save_data();
    run(road, o);
}

[[noreturn]] void run_save(const std::vector<Gap>& without = {}) { run_on_card(save, without); }

// The words the runs below leave out of the disc, each to show where the road stops without it.
const std::vector<Gap> k_without_task_set_up = {{0x004DC980 + 100, 0x004DC980 + 108}};
const std::vector<Gap> k_without_sprite_reset = {{0x004C90D0 + 20, 0x004C90D0 + 24}};
const std::vector<Gap> k_without_hidden_flag = {{0x004C9144 + 28, 0x004C9144 + 32}};
const std::vector<Gap> k_without_nine_slice = {{0x004A9180, 0x004A9180 + 36}};
const std::vector<Gap> k_without_extent = {{0x004DBC40 + 144, 0x004DBC40 + 148}};
const std::vector<Gap> k_without_fade_level = {{0x004DBC40 + 152, 0x004DBC40 + 156}};
const std::vector<Gap> k_without_caption_text = {
    {0x004DBB80 + 180, 0x004DBB80 + 184}, {0x004DBB88 + 116, 0x004DBB88 + 120}, {0x004DAE10, 0x004DAE10 + 36}};
const std::vector<Gap> k_without_request_table = {{0x00418400, 0x00418400 + 4 * 13}};
const std::vector<Gap> k_without_answers = {{0x003E8960, 0x003E8960 + 4 * 7}};  // the language table, a word a variant

const std::vector<std::string> k_package_read = {"event: system up after [0-9]+ frames",
                                                 "event: card task set up: package file 12592 open 1, socket [0-9]+",
                                                 "event: package in guest memory, [0-9]+ bytes as on the disc"};

// The package read, then the stop and what follows it in the dump: the arrival is told before the
// stop, or in its dump when the package arrived and the road stopped within one frame.
std::string package_then_stop(const std::string& stop, const std::string& after = "") {
    const std::string arrival = k_package_read[2] + "\n";
    return in_order({k_package_read[0], k_package_read[1]}) + "((.|\n)*" + arrival + "(.|\n)*" + stop + after +
           "|(.|\n)*" + stop + "(.|\n)*" + arrival + after + ")";
}

using SaveFlowRoad = road_machine::RoadTest;

// The frame part is centred over the caption's place, its nine cells laid out across the whole
// screen width (the centre cell is the picture's cell 4, one cell side in from the screen's left
// edge less a cell and from the part's top), both of its elements are hidden, the builder has given
// it opacity 1; then the widget's slot +144 is called with the record at 0x4B2760 and reaches
// address 0.
TEST_F(SaveFlowRoad, WithoutTheWidgetsExtentTheCaptionsFrameSpansTheScreenAndTheBuilderStops) {
    EXPECT_EXIT(run_save(k_without_extent), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_002BB420") + "\n(.|\n)*.*a1=00000000004B2760.*\n",
                                  "(.|\n)*event: frame part at \\(16, 256\\) size 480 x 184, opacity 1, elements hidden 1 1; "
                                  "centre cell at \\(0, 264\\) size 512 x 168, texels 32 to 39\n"));
}

// With the widget's extent (a chosen word of the flow's part of the disc: the forwarder to the
// frame part's cell size) the builder goes on through the label, the corner icon and the
// caption's slots +188 and +172: the task's step moves to 1 and the save-to-card flow (1), the
// row's, begins: its first state shows status line 0, which the caption types to its end.
TEST_F(SaveFlowRoad, TheCaptionsBuilderEndsAndTheSaveFlowTypesItsFirstStatusLine) {
    EXPECT_EXIT(run_save(), ::testing::ExitedWithCode(0),
                package_then_stop("event: caption built: step 1, flow 1 past state [0-9]+, status 0, caption state "
                                  "[0-9]+, message-ended bit 1\n",
                                  "event: frame part at \\(16, 256\\) size 480 x 184, opacity 1, elements hidden 1 1; "
                                  "centre cell at \\(0, 264\\) size 512 x 168, texels 32 to 39\n"));
}

// Without the reading of the caption widget's fade level, the part set-up's first call of it
// reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheWidgetsFadeLevelThePartSetUpStops) {
    EXPECT_EXIT(run_save(k_without_fade_level), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_00228990") + "\n"));
}

// Without the nine-slice case table, the layout of the first cell finds no case.
TEST_F(SaveFlowRoad, WithoutTheCaseTableTheNineSliceLayoutStops) {
    EXPECT_EXIT(run_save(k_without_nine_slice), ::testing::ExitedWithCode(1),
                package_then_stop("\\*\\*\\* FATAL \\(thread [0-9]+\\): nine-slice layout: case table word 00000000 is "
                                  "none of its cases\n"));
}

// Without the sprite element's RootObject part slot +28 (the hidden-byte setter), the source set-up's call of slot
// +28 on element A's RootObject part (at +356 of the element) with 1 reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheHiddenFlagTheSourceSetUpStops) {
    EXPECT_EXIT(run_save(k_without_hidden_flag), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_00229F80") + "\n(.|\n)*.*a1=0000000000000001.*\n"));
}

// Without the reading of the sprite element's slot +20, the picture set-up's reset of the part's
// first element reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheSpriteElementsResetThePictureSetUpStops) {
    EXPECT_EXIT(run_save(k_without_sprite_reset), ::testing::ExitedWithCode(1),
                package_then_stop(stop_from("func_0022A280") + "\n"));
}

// Without the task's own disc words, the page's call of the task's set-up reaches address 0.
TEST_F(SaveFlowRoad, WithoutTheDiscWordsTheTasksSetUpIsMissing) {
    EXPECT_EXIT(run_save(k_without_task_set_up), ::testing::ExitedWithCode(1),
                in_order({"event: system up after [0-9]+ frames", "\\*\\*\\* FATAL \\(thread [0-9]+\\): call to 00000000, .*",
                          ".*ra=0000000001F00804", "ra is in road: module thread"}));
}

// ---- The card flows ------------------------------------------------------------------------------
//
// The road of one save through the card: the save flow writes the save to the card folder and the
// load flow reads it back. The game's save-to-card flow and load flow (save_data) run one state per
// frame from the task scheduler (the card task's step and its flow dispatch); they reach the card
// through the request layer (save_data's card work area) and the SDK's memory-card client with its
// service thread (sdk_iop_clients), whose request jump table sends each request to the card
// operation the runtime keeps as a host folder (devices/memcard, the test's own folder), and they
// show their status lines on the caption's text (root_object's text window, scene_objects'
// labelled window). The save's files come from the live save image (its checksum refreshed), the
// task's package read from the ISO (the icon model; text_archive over the file-read road) and the
// icon descriptor the card work area builds; the load verifies the data file (checksum, magic,
// options record, progress against the stage table of front_end) and copies it over the live
// image.
//
// The module stands in for the task's begin step less its frame widget (the first road above):
// it builds the task as the page does and waits for its package as the begin step does, then
// builds the caption, constructed and its text set up as the builder's label step sets it up, over
// the caption's place and size and the caption data's message table. It then stands in for the
// entry and exit flow's hand-overs, whose questions need the yes/no window, whose list stops at
// the window's column offsets (table 0x4DC9F0 +172; the third test below): to the save flow with
// op 1 once the player has agreed to create a save (the creation-confirmed byte set, as the entry
// flow sets it on answer 0 to its question 1), and, on a second task, to the load flow with op 0,
// as the entry flow hands over to the load once the card's save directory holds the three files.
// Each flow hands over to the entry and exit flow when it is done (the step constants of the
// disc), where the module takes the outcome.

constexpr u32 k_save_image = 0x00539C20, k_image_size = 3496, k_unlock_flags = 0x00539C30;
constexpr u32 k_variant_index = 0x005000E4;
constexpr u32 k_unlocked_entry = 21;  // one a mode body unlocks
constexpr const char* k_save_folder = "BESLES-90817ASTREON";

// A card task as its set-up and begin step leave it, with the caption's text in place of the whole
// caption, started under the top-level flow at its run step.
u32 ready_card_task(GuestContext* ctx) {
    const u32 t = new_card_task(ctx);
    const u32 package = t + k_package;  // its class table at +16: +24 still reading, +28 finish
    for (u32 frame = 0; vcall(ctx, package, 16, 24, k_site) != 0; ++frame) {
        if (frame == 600) fatal(ctx, "road: the card task's package never arrived");
        next_frame(ctx);
    }
    vcall(ctx, package, 16, 28, k_site);
    const u32 cell = allocate(ctx, 4);
    st<u32>(ctx, cell, ld<u32>(ctx, ld<u32>(ctx, t + 1228) + 4) + ld<u32>(ctx, t + 1232));
    st<u32>(ctx, t + 1256, cell);
    const u32 caption = allocate(ctx, 976);
    call(ctx, func_002BB8B0, k_site, caption, 1u);
    st<u32>(ctx, t + 1252, caption);
    // The caption data's entry for the game's variant (the test's package: a message table each),
    // the caption's place and size as the rectangle of its text.
    const u32 data = ld<u32>(ctx, cell), messages = data + ld<u32>(ctx, data + 8 + 4 * ld<u16>(ctx, k_variant_index));
    const u32 place = allocate(ctx, 48), position = (place + 15) & ~15u, rectangle = position + 16;
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, position + k, ld<u32>(ctx, 0x004B2790 + k));
    st_f(ctx, rectangle, 0.0f);
    st_f(ctx, rectangle + 4, 0.0f);
    st<u32>(ctx, rectangle + 8, ld<u32>(ctx, 0x004B2770));
    st<u32>(ctx, rectangle + 12, ld<u32>(ctx, 0x004B2774));
    call(ctx, func_00144D20, k_site, caption, position, rectangle, messages, 0u);
    st<u32>(ctx, caption + 776, 78);
    call(ctx, func_0013A470, k_site, ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow), t);
    st<u16>(ctx, t, 1);
    return t;
}

// Frames until the flow hands over to another; what it left.
// How the road runs: as the game runs it once the player has agreed; without that agreement (the
// save flow then asks), the player pressing UP before CROSS or CROSS alone; with the data file
// damaged on the card between the save and the load; with the save's task destroyed once it
// has handed over, as its owner destroys it; or with the host refusing the first write of the
// data file (a failing disk's sync).
enum class CardRun { agreed, asked, cross_alone, damaged, destroyed, refused_once };
CardRun g_card_run = CardRun::agreed;

// The question's window as a player sees it: once it takes presses (its state 3) the road tells
// its answers and its cursor and, but for CROSS alone, presses UP and tells the cursor it moved
// to; then CROSS, and once the list has decided, the answer it took.
struct Answering {
    u32 window = 0, step = 0, opened = 0;
};
void answer(GuestContext* ctx, u32 t, Answering& a) {
    const u32 w = ld<u32>(ctx, t + 1248);
    if (w != a.window) a = {w, 0, 0};
    if (w == 0 || (a.step < 3 && ld<u16>(ctx, w + 104) != 3)) return;
    const u32 cursor = ld<u16>(ctx, w + 172);
    if (a.step == 0) {
        ev("question: %u answers, cursor %u of %u", (u32)ld<u16>(ctx, w + 148), cursor, (u32)ld<u16>(ctx, w + 168));
        a.opened = cursor;
        a.step = g_card_run == CardRun::cross_alone ? 2 : 1;
        if (a.step == 1) press("UP", 2, 8);
    } else if (a.step == 1 && cursor != a.opened) {
        ev("question: cursor %u", cursor);
        a.step = 2;
    }
    if (a.step == 2) {
        press("CROSS", 2, 8);
        a.step = 3;
    } else if (a.step == 3 && ld<u8>(ctx, w + 180) != 0) {
        ev("question: answer %d taken", ld<s16>(ctx, w + 184));
        a.step = 4;
    }
}

// Runs the flow until it hands over, answering its question when it asks one.
void run_flow(GuestContext* ctx, u32 t, const char* name) {
    const u16 selector = ld<u16>(ctx, t + 1272);
    Answering asked;
    u32 frame = 0;
    for (; ld<u16>(ctx, t + 1272) == selector; ++frame) {
        if (frame == 3000) fatal(ctx, "road: the %s flow is still in state %02X", name, (u32)ld<u16>(ctx, t + 1278));
        answer(ctx, t, asked);
        next_frame(ctx);
    }
    ev("%s flow handed over to %u after %u frames: status %u, save data in memory %u", name,
       (u32)ld<u16>(ctx, t + 1272), frame, (u32)ld<u16>(ctx, t + 1284), (u32)ld<u8>(ctx, t + 1293));
}

// A file of the save folder on the test's card.
std::string card_path(const char* name) {
    return std::string(getenv("KVORAN_MEMCARD")) + "/" + k_save_folder + "/" + name;
}

// Read only when it is a regular file, and never waited on: a folder or a FIFO in its place (or
// nothing) is said on an event line and reads as no bytes, so the road's comparisons fail.
std::vector<u8> card_file(const char* name) {
    u64 length = 0;
    u8* bytes = read_whole_file(card_path(name).c_str(), &length, 16u << 20);
    if (!bytes) {
        ev("card: %s is no regular file the road can read", name);
        return {};
    }
    std::vector<u8> v(bytes, bytes + length);
    free(bytes);
    return v;
}

const char* same(bool equal) { return equal ? "equal" : "NOT equal"; }


void damage_data_file() {
    std::fstream f(card_path(k_save_folder), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(100);
    f.put('\x5A');
}

// A disk whose sync fails once, at the first write of the save.
int sync_failing_once(platform::WriteStep step, const char*) {
    static bool failed = false;
    if (step != platform::WriteStep::sync || failed) return 0;
    failed = true;
    return EIO;
}

void save_and_load(GuestContext* ctx) {
    if (g_card_run == CardRun::refused_once) platform::set_write_fault_hook(sync_failing_once);
    call(ctx, func_002DA940, k_site, k_unlock_flags, k_unlocked_entry);
    const u32 saving = ready_card_task(ctx);
    if (g_card_run != CardRun::asked && g_card_run != CardRun::cross_alone) st<u8>(ctx, saving + 1294, 1);
    hand_over(ctx, saving, 1, 1);
    run_flow(ctx, saving, "save");
    if (g_card_run == CardRun::destroyed) {
        ev("the save's task destroyed through its slot +44, caption %s", ld<u32>(ctx, saving + 1252) ? "held" : "missing");
        vcall(ctx, saving, 56, 44, k_site, 1u);
        ev("the save's task is gone");
    }

    // The card folder against the image and the package.
    const std::vector<u8> image = guest_bytes(ctx, k_save_image, k_image_size);
    const std::vector<u8> data = card_file(k_save_folder), icon = card_file("icon.icn"), sys = card_file("icon.sys");
    ev("card: %s %zu bytes, %s to the save image (magic %08X, checksum %08X)", k_save_folder, data.size(),
       same(data == image), ld<u32>(ctx, k_save_image), ld<u32>(ctx, k_save_image + 4));
    ev("card: icon.icn %zu bytes, %s to the package's icon model", icon.size(), same(icon == icon_model()));
    const auto text = [&](size_t at) { return sys.size() > at ? std::string((const char*)&sys[at]) : std::string(); };
    ev("card: icon.sys %zu bytes, magic %s, title %s, icons %s %s %s", sys.size(), text(0).substr(0, 4).c_str(),
       text(192).c_str(), text(260).c_str(), text(324).c_str(), text(388).c_str());

    if (g_card_run == CardRun::damaged) {
        damage_data_file();
        ev("card: a byte of %s changed", k_save_folder);
    }

    // The live image back to its default, then the load.
    call(ctx, func_002D9E30, k_site, k_save_image);
    const std::vector<u8> reset = guest_bytes(ctx, k_save_image, k_image_size);
    ev("live image reset: entry %u flag %02X", k_unlocked_entry, (u32)ld<u8>(ctx, k_unlock_flags + k_unlocked_entry));
    const u32 loading = ready_card_task(ctx);
    hand_over(ctx, loading, 0, 0);
    run_flow(ctx, loading, "load");
    const std::vector<u8> now = guest_bytes(ctx, k_save_image, k_image_size);
    ev("live image %s to the save, %s to the reset image: entry %u flag %02X", same(now == image), same(now == reset),
       k_unlocked_entry, (u32)ld<u8>(ctx, k_unlock_flags + k_unlocked_entry));
    road_machine::end();
}

[[noreturn]] void run_card(const std::vector<Gap>& without, CardRun how = CardRun::agreed) {
    g_card_run = how;
    run_on_card(save_and_load, without);
}

using SaveRoad = road_machine::RoadTest;

// The save flow checks the empty card, creates the save directory and its three files and writes
// them; the load flow finds them, reads the data file back and copies it over the live image.
TEST_F(SaveRoad, TheSaveFlowWritesASaveAndTheLoadFlowReadsItBackEqual) {
    EXPECT_EXIT(run_card({}), ::testing::ExitedWithCode(0),
                in_order({"event: system up after [0-9]+ frames",
                          "event: save flow handed over to 4 after [0-9]+ frames: status 15, save data in memory 1",
                          "event: card: BESLES-90817ASTREON 3496 bytes, equal to the save image \\(magic 47584D43, "
                          "checksum [0-9A-F]{8}\\)",
                          "event: card: icon.icn 1008 bytes, equal to the package's icon model",
                          "event: card: icon.sys 964 bytes, magic PS2D, title ROAD SAVE, icons icon.icn icon.icn icon.icn",
                          "event: live image reset: entry 21 flag 00",
                          "event: load flow handed over to 4 after [0-9]+ frames: status 17, save data in memory 1",
                          "event: live image equal to the save, NOT equal to the reset image: entry 21 flag 0D",
                          "road end"}));
}

// A data file changed on the card after the save fails the load's verification: the load shows
// status message 10 and leaves the live image as it was.
TEST_F(SaveRoad, TheLoadFlowRejectsADamagedDataFileAndKeepsTheImage) {
    EXPECT_EXIT(run_card({}, CardRun::damaged), ::testing::ExitedWithCode(0),
                in_order({"event: save flow handed over to 4 after [0-9]+ frames: status 15, save data in memory 1",
                          "event: card: a byte of BESLES-90817ASTREON changed", "event: live image reset: entry 21 flag 00",
                          "event: load flow handed over to 4 after [0-9]+ frames: status 10, save data in memory 0",
                          "event: live image NOT equal to the save, equal to the reset image: entry 21 flag 00",
                          "road end"}));
}

// Without the player's agreement the save flow, having found no save on the card, asks before
// creating one: its yes/no window (a menu widget) is built, started on the scheduler and set up
// with its item text list, the two answers of the language table's text block, whose items the
// menu widget's item creation (slot +180) builds; the window's cursor is moved to the second
// answer; the widget layout sets the window's extent through its slot +144, the list's update
// reads the window's item column offsets through its slot +172 (a pair of floats returned by
// value) and fades the window in. UP moves the cursor to the first answer, yes, which CROSS takes:
// the flow destroys the window through its slot +44, checks the card again with the agreement
// given, creates the save and writes it, and the load reads it back equal.
TEST_F(SaveRoad, WithoutTheAgreementTheSaveFlowAsksOnTheSecondAnswerAndUpAndCrossCreateTheSave) {
    EXPECT_EXIT(run_card({}, CardRun::asked), ::testing::ExitedWithCode(0),
                in_order({"\\[mc +[0-9]+\\] request 2 \\(\\) .*", "\\[mc +[0-9]+\\] list /BESLES-90817ASTREON: 0",
                          "\\[mc +[0-9]+\\] look up /BESLES-90817ASTREON/BESLES-90817ASTREON: no such file",
                          "\\[mc +[0-9]+\\] request 2 \\(\\) .*", "event: question: 2 answers, cursor 1 of 2",
                          "event: question: cursor 0", "event: question: answer 0 taken",
                          "event: save flow handed over to 4 after [0-9]+ frames: status 15, save data in memory 1",
                          "event: card: BESLES-90817ASTREON 3496 bytes, equal to the save image \\(magic 47584D43, "
                          "checksum [0-9A-F]{8}\\)",
                          "event: load flow handed over to 4 after [0-9]+ frames: status 17, save data in memory 1",
                          "event: live image equal to the save, NOT equal to the reset image: entry 21 flag 0D",
                          "road end"}));
}

// CROSS on the answer the window opens on, the second, declines: the flow shows status message 23
// and hands over without creating the save, the card holds no save folder and the load finds none
// (status message 8), leaving the live image as it was reset.
TEST_F(SaveRoad, WithoutTheAgreementACrossOnTheAnswerTheQuestionOpensOnDeclinesTheSave) {
    EXPECT_EXIT(run_card({}, CardRun::cross_alone), ::testing::ExitedWithCode(0),
                in_order({"event: question: 2 answers, cursor 1 of 2", "event: question: answer 1 taken",
                          "event: save flow handed over to 4 after [0-9]+ frames: status 23, save data in memory 0",
                          "event: card: BESLES-90817ASTREON is no regular file the road can read",
                          "event: load flow handed over to 4 after [0-9]+ frames: status 8, save data in memory 0",
                          "event: live image NOT equal to the save, equal to the reset image: entry 21 flag 00",
                          "road end"}));
}

// Without the language table of the answers the window's item text list is empty: the window
// opens with no answers and its cursor on 0, where the cursor move finds no row to move to, and the
// same CROSS takes answer 0 and creates the save.
TEST_F(SaveRoad, WithoutTheAnswersLanguageTableTheQuestionHasNoAnswersAndACrossCreatesTheSave) {
    EXPECT_EXIT(run_card(k_without_answers, CardRun::cross_alone), ::testing::ExitedWithCode(0),
                in_order({"event: question: 0 answers, cursor 0 of 0", "event: question: answer 0 taken",
                          "event: save flow handed over to 4 after [0-9]+ frames: status 15, save data in memory 1",
                          "road end"}));
}

// The save's task, destroyed by its owner once the save flow has handed over, releases what it
// holds (its slot +104, the release) and disposes of the caption through the caption's slot +156,
// the labelled window's destructor, which releases the window first (its slot +160, table
// 0x4DBB80); the task's destructor then closes its work part's card socket (the work part's slot
// +16), and the load that follows in a new task reads the save back.
TEST_F(SaveRoad, TheDestroyedTasksReleaseDisposesOfTheCaptionAndClosesItsCardSocket) {
    EXPECT_EXIT(run_card({}, CardRun::destroyed), ::testing::ExitedWithCode(0),
                in_order({"event: save flow handed over to 4 after [0-9]+ frames: status 15, save data in memory 1",
                          "event: the save's task destroyed through its slot \\+44, caption held",
                          "event: the save's task is gone",
                          "event: load flow handed over to 4 after [0-9]+ frames: status 17, save data in memory 1",
                          "event: live image equal to the save, NOT equal to the reset image: entry 21 flag 0D",
                          "road end"}));
}

// The host refuses the save's first write, of the data file: the save flow writes it again (its
// retry of a failed write) and the write meets the file the save made and goes through; the save
// goes on to its other files, and the load reads it back equal.
TEST_F(SaveRoad, TheSaveFlowsRetryOfARefusedWriteMeetsTheFileAndTheSaveIsWhole) {
    EXPECT_EXIT(run_card({}, CardRun::refused_once), ::testing::ExitedWithCode(0),
                in_order({"\\[mc +[0-9]+\\] create BESLES-90817ASTREON \\(mode [0-9A-F]+\\)",
                          "\\[mc +[0-9]+\\] write BESLES-90817ASTREON: cannot be written \\(Input/output error\\): "
                          "not written",
                          "\\[mc +[0-9]+\\] write BESLES-90817ASTREON: 3496 bytes at 0",
                          "\\[mc +[0-9]+\\] write icon.icn: 1008 bytes at 0", "\\[mc +[0-9]+\\] write icon.sys: 964 bytes at 0",
                          "event: save flow handed over to 4 after [0-9]+ frames: status 15, save data in memory 1",
                          "event: card: BESLES-90817ASTREON 3496 bytes, equal to the save image \\(magic 47584D43, "
                          "checksum [0-9A-F]{8}\\)",
                          "event: load flow handed over to 4 after [0-9]+ frames: status 17, save data in memory 1",
                          "event: live image equal to the save, NOT equal to the reset image: entry 21 flag 0D",
                          "road end"}));
}

// Without the caption's text slots, the label set-up's canvas stops at the CLUT's attach (slot +16
// of the GS CLUT's table), before any card request.
TEST_F(SaveRoad, WithoutTheCaptionsTextSlotsTheLabelSetUpStops) {
    EXPECT_EXIT(run_card(k_without_caption_text), ::testing::ExitedWithCode(1),
                in_order({"event: system up after [0-9]+ frames", stop_from("func_0014F2F0")}));
}

// Without the client's request jump table, the card service thread's dispatch of the save flow's
// first request (the card information) reaches address 0. (The dump's caller is the wait the
// thread called last, whose return address the computed jump leaves in $ra.)
TEST_F(SaveRoad, WithoutTheRequestJumpTableTheCardServiceStops) {
    EXPECT_EXIT(run_card(k_without_request_table), ::testing::ExitedWithCode(1),
                in_order({"event: system up after [0-9]+ frames", "\\[mc +[0-9]+\\] request 2 \\(\\) .*",
                          "\\*\\*\\* FATAL \\(thread [0-9]+\\): call to 00000000, which is not a known function .*"}));
}

// The road reads the card's files only when they are regular files: a folder or a FIFO (with no
// writer, which a plain open would wait on for ever) in their place reads as no bytes at once.
TEST(SaveRoadCardFiles, OnlyRegularFilesAreReadAndNoneIsWaitedOn) {
    use_own_card();
    const std::string folder = std::string(getenv("KVORAN_MEMCARD")) + "/" + k_save_folder;
    std::filesystem::create_directories(folder + "/folder");
    std::ofstream(folder + "/plain", std::ios::binary) << "bytes";
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(card_file("plain"), std::vector<u8>({'b', 'y', 't', 'e', 's'}));
    for (const char* name : {"missing", "folder", "fifo"}) EXPECT_EQ(card_file(name), std::vector<u8>()) << name;
    unsetenv("KVORAN_MEMCARD");
}

}  // namespace
