// The collection, drum entry 5, as a player plays it: from the title's prompt by presses alone, the
// drum turned to the collection and confirmed, the collection screen's menu, its category lists
// (locked entries under their placeholder, open ones chosen) and viewers, and back to the title's
// drum. The disc's save data opens only the first entry of the sprite category; a run with
// KVORAN_UNLOCK_ALL opens the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/road_disc.h"

namespace {

using namespace boot_run;

constexpr unsigned k_collection_entry = 5;
// The flow's state for the drum's entry 5 (the selection's result 5 gives state 11 + 5), and the
// classes of the collection task, the title and its drum menu.
constexpr int k_collection_state = 16;
constexpr uint32_t k_collection_table = 0x004DC720, k_title_table = 0x004D9E20, k_drum_table = 0x004D9DA0;
// The collection menu takes its first press from here: it is built at blank 2427, 276 blanks after
// the drum's confirmation (the title's closing, the screen's build and loads), and fades in. The
// cursor's steps stand 100 blanks apart.
constexpr unsigned k_menu_from = 3400, k_step = 100;

// The milestones of the road into the collection and out of it, in the order the game's code ran
// them on the engine thread the first time: the drum's confirmation and the title's end, the
// flow's case for state 16, the collection task built and stepping, its backdrop, resources and
// music, its menu once they are ready (the category tables, the percentage), then its exit (the
// members released, the backdrop's and the task's destructors) and the title again.
const std::vector<std::string> k_into_the_collection = {
    // the drum turned and confirmed, the title ended with the result 5
    "func_0016F130", "func_0013DC10", "func_00233B60", "func_002363A0", "func_0013C900+0x188",
    // the flow's case: the collection task built and started, its first step
    "func_0013D450+0x4b4", "func_002D2960", "func_002CFD30",
    // state 0: the light set, the backdrop task, the resources' load
    "func_001A8000", "func_001A7F20", "func_00368530", "func_00368520", "func_00368510", "func_002D2D90",
    // the backdrop's step, the resources' tables, the percentage and its digits
    "func_003681C0", "func_002D2A00", "func_002DA670", "func_0030E580"};
const std::vector<std::string> k_out_of_the_collection = {
    // the exit: the members released, the resources' and the backdrop's destructors, the task's
    "func_002D2690", "func_002D28B0", "func_002D2C30", "func_002D2830", "func_002CF360"};

// A collection run's common checks: kvoran ended with 0 at its last shot, without a fatal dump or a
// file the game could not read, and the road's milestones ran in order on the engine thread:
// `before` (from the run's start), into the collection, `within` and out of it. The run's trace.
std::vector<Traced> expect_collection_road(const BootRun& r, unsigned blanks, const std::vector<std::string>& within,
                                           const std::vector<std::string>& before = {}) {
    const std::vector<Traced> trace = checked_trace(r, blanks);
    expect_the_drum_ready(trace);
    EXPECT_EQ(r.output.find("nothing to read"), std::string::npos) << r.output;
    std::vector<std::string> want = before;
    want.insert(want.end(), k_into_the_collection.begin(), k_into_the_collection.end());
    want.insert(want.end(), within.begin(), within.end());
    want.insert(want.end(), k_out_of_the_collection.begin(), k_out_of_the_collection.end());
    const size_t at = in_order(trace, thread_of(trace, "func_002A7900"), want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    return trace;
}

// What a shot's RAM holds of the flow and the collection screen.
struct CollectionAtShot {
    bool read = false;
    int flow_state = 0;
    uint32_t child = 0, child_table = 0;
    // the collection task
    unsigned code = 0;
    int selection = 0, kept[4] = {};
    uint32_t viewer = 0, viewer_table = 0;
    unsigned viewer_code = 0;
    // its open list: the items, the visible rows, the cursor, the choosable bytes and the texts
    uint32_t list = 0;
    unsigned items = 0, list_state = 0;
    int decided = 0;
    std::vector<unsigned> choosable;
    std::vector<uint32_t> texts;
    // the menu's percentage: which of the digit records 1 to 3 show, and the digit each shows
    bool digit_shown[3] = {};
    int digit[3] = {};
    // the title's drum menu, when the title is the flow's child
    uint32_t drum_table = 0;
    int drum_entry = -1;
};

CollectionAtShot collection_at_shot(const std::string& dump) {
    CollectionAtShot c;
    const RamDump ram{dump};
    const uint32_t flow = ram.whole() ? flow_task_at(ram) : 0;
    if (flow == 0) return c;
    c.read = true;
    c.flow_state = (int32_t)ram.u32_at(flow + 60);
    c.child = ram.u32_at(flow + 64);
    if (c.child == 0) return c;
    c.child_table = ram.u32_at(c.child + 56);
    if (c.child_table == k_title_table) {
        const uint32_t drum = ram.u32_at(c.child + 80);
        if (drum) c.drum_table = ram.u32_at(drum + 56), c.drum_entry = (int32_t)ram.u32_at(drum + 116);
        return c;
    }
    if (c.child_table != k_collection_table) return c;
    const uint32_t t = c.child;
    c.code = ram.u32_at(t, 2);
    c.selection = (int32_t)ram.u32_at(t + 100);
    for (int k = 0; k < 4; ++k) c.kept[k] = (int32_t)ram.u32_at(t + 152 + 4 * k);
    c.viewer = ram.u32_at(t + 96);
    if (c.viewer) c.viewer_table = ram.u32_at(c.viewer + 56), c.viewer_code = ram.u32_at(c.viewer, 2);
    c.list = ram.u32_at(t + 136);
    if (c.list) {
        c.items = ram.u32_at(c.list + 148, 2);
        c.list_state = ram.u32_at(c.list + 104, 2);
        c.decided = (int16_t)ram.u32_at(c.list + 184, 2);
        const uint32_t bytes = ram.u32_at(c.list + 188), texts = ram.u32_at(t + 144);
        for (unsigned k = 0; k < c.items && k < 64; ++k) {
            c.choosable.push_back(ram.u32_at(bytes + k, 1));
            c.texts.push_back(ram.u32_at(texts + 4 * k));
        }
    }
    // The menu's sprite owner: its records (320 bytes each) and their hide bytes; a digit record's
    // cell is told by its left texture coordinate in the digits strip, 8 texels a digit.
    const uint32_t owner = ram.u32_at(t + 124);
    if (owner) {
        const uint32_t records = ram.u32_at(owner + 144), hidden = ram.u32_at(ram.u32_at(owner + 152) + 4);
        for (int k = 0; k < 3; ++k) {
            c.digit_shown[k] = ram.u32_at(hidden + 1 + k, 1) == 0;
            c.digit[k] = (int)(ram.f32_at(ram.u32_at(records + 320 * (1 + k) + 192)) / 8.0f);
        }
    }
    return c;
}

// The collection's trip that opens a list of locked entries and leaves: CROSS opens the pictures'
// list (the cursor on category 0), a CROSS on its locked row is refused, CIRCLE cancels the list
// and CIRCLE leaves the screen. Shots at `list_shot` (the list open) and `refused_shot` (after the
// refused CROSS).
struct LockedTrip {
    unsigned from;
    unsigned list_shot() const { return from + 200; }
    unsigned refused_shot() const { return from + 400; }
    unsigned left_at() const { return from + 650; }
    std::string presses() const {
        return press_at(from, "CROSS") + press_at(from + 250, "CROSS") + press_at(from + 450, "CIRCLE") +
               press_at(left_at(), "CIRCLE");
    }
};
// The later trips start from the title the one before leads back to (some 100 blanks after its
// last CIRCLE), whose drum menu opens at once at the collection (the last menu result 5): CROSS
// confirms it, with a spare 60 blanks later, which the drum's closing does not read.
constexpr unsigned k_locked_trip_count = 3;
constexpr LockedTrip k_locked_trips[k_locked_trip_count] = {{k_menu_from}, {k_menu_from + 1800}, {k_menu_from + 3600}};
constexpr unsigned k_again_confirm_at[k_locked_trip_count - 1] = {k_menu_from + 1200, k_menu_from + 3000},
                   k_locked_blanks = k_menu_from + 4700;

// The player's road from entry into the collection by presses alone: the drum turned five entries
// on to the collection and confirmed; the flow's selection state turns the result 5 into state 16,
// whose case builds the collection task. Its state 0 builds the screens, the light set, the
// backdrop task (preset 24), the sound list and the resources, whose load asks for the menu package
// and the texts and which request the menu's music; once the backdrop has built its layout and the
// resources their category tables from the unlock flags, the menu is built: its cursor over the
// five categories, its sprites with the percentage (the disc's save data opens 10 of the counted
// entries: 1 %), its rectangle and picture. CROSS on the pictures (category 0) opens its list: the
// 56 entries, all locked, each under the placeholder text 61 and none choosable; a CROSS on a row
// is refused and the list stays; CIRCLE cancels it back to the menu, CIRCLE leaves: the fade-out,
// the music stopped, the menu parts and the backdrop closed, the members released and the task
// ended; the flow goes back to the title, whose drum opens at once at the collection. Two more
// trips do the same from there, and the heap at the title after the last two is the same (the
// free bytes compared where the scene root's child array cannot have grown between).
TEST_F(Boot, TheDrumsCollectionEntryOpensItsMenuWhoseLockedListRefusesItsRowsAndLeavesBackToTheDrum) {
    std::string presses = player_presses_to_entry(k_collection_entry) + k_locked_trips[0].presses();
    for (unsigned k = 1; k < k_locked_trip_count; ++k) {
        for (unsigned spare = 0; spare < 2; ++spare) presses += press_at(k_again_confirm_at[k - 1] + 60 * spare, "CROSS");
        presses += k_locked_trips[k].presses();
    }
    std::string earlier;
    for (const LockedTrip& trip : k_locked_trips)
        earlier += std::to_string(trip.list_shot()) + "," + std::to_string(trip.refused_shot()) + ",";
    const BootRun r = run(k_locked_blanks, "--press " + presses, 0, "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=237340", earlier);
    // the road up to the drum's turn; in the collection the list: built with its texts and widget,
    // cancelled and destroyed
    std::vector<std::string> before = k_player_road;
    before.resize(std::find(before.begin(), before.end(), "func_0016F130") - before.begin());
    const std::vector<Traced> trace =
        expect_collection_road(r, k_locked_blanks, {"func_002CF600", "func_00224050", "func_001A0E60"}, before);
    printf("the drum confirmed at vertical blank %u, the collection at %u, its menu at %u, the list at %u, the title again "
           "at %u\n",
           blank_of(trace, "func_0013DC10"), blank_of(trace, "func_002D2960"), blank_of(trace, "func_0030E580"),
           blank_of(trace, "func_002CF600"), blank_of(trace, "func_002CF360"));
    EXPECT_GE(blank_of(trace, "func_0013DC10"), player_entry_confirm_at(k_collection_entry)) << r.output;
    EXPECT_LT(blank_of(trace, "func_0030E580"), k_menu_from) << "the menu came after its first press";

    unsigned list_room[k_locked_trip_count] = {};
    for (unsigned k = 0; k < k_locked_trip_count; ++k) {
        const LockedTrip& trip = k_locked_trips[k];
        // The list open: the collection task in state 0x0801, the cursor's category 0, its 56 rows
        // all locked: none choosable, each showing the same text, the placeholder.
        const std::string list_dump = take_ram(trip.list_shot());
        list_room[k] = scene_root_room(RamDump{list_dump});
        const CollectionAtShot list = collection_at_shot(list_dump);
        ASSERT_TRUE(list.read) << trip.list_shot();
        printf("trip %u at vertical blank %u: the flow in state %d, the collection in state %04X, its list of %u rows\n", k,
               trip.list_shot(), list.flow_state, list.code, list.items);
        EXPECT_EQ(list.flow_state, k_collection_state) << k;
        EXPECT_EQ(list.child_table, k_collection_table) << k;
        EXPECT_EQ(list.code, 0x0801u) << k;
        EXPECT_EQ(list.selection, 0) << k;
        ASSERT_EQ(list.items, 56u) << k;
        for (unsigned row = 0; row < list.items; ++row) {
            EXPECT_EQ(list.choosable[row], 0u) << k << " row " << row;
            EXPECT_EQ(list.texts[row], list.texts[0]) << k << " row " << row;
        }
        // The menu's percentage: the disc's save data opens 10 of the 152 counted entries, which
        // the game shows as 1 %: the ones digit 1, the other two digit records hidden.
        EXPECT_TRUE(list.digit_shown[0]) << k;
        EXPECT_EQ(list.digit[0], 1) << k;
        EXPECT_FALSE(list.digit_shown[1]) << k;
        EXPECT_FALSE(list.digit_shown[2]) << k;
        // The CROSS on a locked row changed nothing: the list open in the same state, no choice.
        const CollectionAtShot refused = collection_at_shot(take_ram(trip.refused_shot()));
        ASSERT_TRUE(refused.read) << trip.refused_shot();
        EXPECT_EQ(refused.code, 0x0801u) << k;
        EXPECT_EQ(refused.list, list.list) << k;
        EXPECT_EQ(refused.list_state, list.list_state) << k;
        EXPECT_EQ(refused.decided, list.decided) << k;
    }

    // Back at the title after each trip, whose drum menu is open at the collection. The heap at the
    // title after the third trip is as after the second: the trips from a title whose drum opened
    // at once leave the heap as they found it (the first trip's title, the prompt's, leaves its
    // free blocks laid out otherwise, so that a block taken whole, one the heap does not split for
    // the 64 bytes it would leave, makes its figures differ by those).
    const std::string end_dump = take_ram(k_locked_blanks);
    const CollectionAtShot end = collection_at_shot(end_dump);
    ASSERT_TRUE(end.read);
    EXPECT_EQ(end.flow_state, 7);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.drum_table, k_drum_table);
    EXPECT_EQ(end.drum_entry, (int)k_collection_entry);
    const auto titles = tagged(r.output, "heap");
    ASSERT_EQ(titles.size(), k_locked_trip_count + 1) << r.output;
    for (const auto& [vblank, text] : titles) printf("the title at vertical blank %u: %s\n", vblank, text.c_str());
    for (unsigned k = 0; k < k_locked_trip_count; ++k) {
        EXPECT_GT(titles[k + 1].first, k_locked_trips[k].left_at()) << k;
        if (k + 1 < k_locked_trip_count) {
            EXPECT_LT(titles[k + 1].first, k_again_confirm_at[k]) << k;
        }
    }
    // The room of the scene root's child array at the list of the trip before each title and of
    // the one after it, or at the end.
    heap_check::expect_the_heap_as_first_found(
        {heap_check::heap_at("the title after the second trip", titles[2].second, list_room[1], list_room[2]),
         heap_check::heap_at("the title after the third trip", titles[3].second, list_room[2],
                             scene_root_room(RamDump{end_dump}))});
}

// What a shot's RAM holds of an image viewer (its class's +72 cursor graph, +76 sprite owner): the
// cell under its cursor, the picture its record 2 shows and whether its arrows (records 0 and 1)
// are hidden.
struct ImageViewerAtShot {
    int cell = -1, picture = -1;
    bool arrow_hidden[2] = {};
};
ImageViewerAtShot image_viewer_at_shot(const std::string& dump, uint32_t viewer) {
    ImageViewerAtShot v;
    const RamDump ram{dump};
    const uint32_t graph = ram.u32_at(viewer + 72), owner = ram.u32_at(viewer + 76);
    if (!ram.whole() || graph == 0 || owner == 0) return v;
    v.cell = (int16_t)ram.u32_at(ram.u32_at(graph + 4) + 4, 2);
    const uint32_t pictures = ram.u32_at(owner + 132), records = ram.u32_at(owner + 144);
    v.picture = (int)((ram.u32_at(records + 2 * 320 + 188) - pictures) / 64);
    const uint32_t hidden = ram.u32_at(ram.u32_at(owner + 152) + 4);
    for (int k = 0; k < 2; ++k) v.arrow_hidden[k] = ram.u32_at(hidden + k, 1) != 0;
    return v;
}

// The sprite viewer on the disc's save data, which opens the first of its five entries: the
// cursor moved to category 1 and CROSS opens its list (row 0 open under its own text 62, rows 1 to
// 4 locked under the placeholder 61), CROSS chooses entry 0: the menu fades out, the viewer starts
// and loads its pictures, shows entry 0's (picture 2) with both arrows hidden, as the cursor can go
// nowhere; R1 finds no other open entry and the picture stays; CIRCLE fades the viewer out, which
// releases everything it built and ends; the collection keeps its choice 0 and opens the same list
// again, whose build finds the heap as it found it before the viewer. CIRCLE cancels the list,
// CIRCLE leaves to the title's drum at the collection.
// The collection's menu before its first press: a shot before the first list's build.
constexpr unsigned k_menu_shot = k_menu_from - 10;

// A list's two builds, before and after one of its viewers, find the heap alike; the room of the
// scene root's child array read at the menu before the first, in the list after it, in the viewer
// before the second and back in the list after it.
void expect_two_builds_alike(const std::vector<std::pair<unsigned, std::string>>& builds, unsigned menu_room,
                             unsigned list_room, unsigned viewer_room, unsigned back_room) {
    heap_check::expect_the_heap_as_first_found(
        {heap_check::heap_at("the list's build", builds[0].second, menu_room, list_room),
         heap_check::heap_at("its build after the viewer", builds[1].second, viewer_room, back_room)});
}

constexpr unsigned k_sprite_list_shot = k_menu_from + 350, k_sprite_viewer_shot = k_menu_from + 700,
                   k_sprite_moved_shot = k_menu_from + 850, k_sprite_back_shot = k_menu_from + 1350,
                   k_sprite_blanks = k_menu_from + 2100;
constexpr uint32_t k_sprite_viewer_table = 0x004DC8A0;

TEST_F(Boot, TheSpriteViewerShowsTheOneOpenEntryAndGivesItBackToItsList) {
    const std::string presses = player_presses_to_entry(k_collection_entry) + press_at(k_menu_from, "DOWN") +
                                press_at(k_menu_from + 150, "CROSS") + press_at(k_menu_from + 400, "CROSS") +
                                press_at(k_menu_from + 750, "R1") + press_at(k_menu_from + 900, "CIRCLE") +
                                press_at(k_menu_from + 1400, "CIRCLE") + press_at(k_menu_from + 1600, "CIRCLE");
    std::string earlier;
    for (unsigned s : {k_menu_shot, k_sprite_list_shot, k_sprite_viewer_shot, k_sprite_moved_shot, k_sprite_back_shot})
        earlier += std::to_string(s) + ",";
    const BootRun r = run(k_sprite_blanks, "--press " + presses, 0, "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=2CF600", earlier);
    // the list, the viewer: its step, its loader's load, its cursor over the five entries and its
    // walks for the arrows; its loader's and its own destructors; the list again
    const std::vector<Traced> trace = expect_collection_road(
        r, k_sprite_blanks,
        {"func_002CF600", "func_00224050", "func_001A0E60", "func_002D4830", "func_002D4F30", "func_0031F660",
         "func_0031F170", "func_0031F0B0", "func_002D4E90", "func_002D5C80"});
    printf("the list at vertical blank %u, the viewer at %u, its end at %u, the title again at %u\n",
           blank_of(trace, "func_002CF600"), blank_of(trace, "func_002D4830"), blank_of(trace, "func_002D5C80"),
           blank_of(trace, "func_002CF360"));

    // The list of category 1: row 0, entry 0, open under its own text (62), the others locked
    // under the placeholder (61), one text before it.
    const std::string list_dump = take_ram(k_sprite_list_shot);
    const CollectionAtShot list = collection_at_shot(list_dump);
    ASSERT_TRUE(list.read);
    EXPECT_EQ(list.code, 0x0901u);
    EXPECT_EQ(list.selection, 1);
    ASSERT_EQ(list.items, 5u);
    EXPECT_EQ(list.choosable[0], 1u);
    for (unsigned row = 1; row < 5; ++row) {
        EXPECT_EQ(list.choosable[row], 0u) << row;
        EXPECT_EQ(list.texts[row], list.texts[0] - 4) << row;
    }
    // The viewer, the collection's child in its state 0x0904: browsing entry 0, its picture 2, the
    // arrows hidden; R1 left it there.
    unsigned viewer_room = 0;
    for (unsigned shot : {k_sprite_viewer_shot, k_sprite_moved_shot}) {
        const std::string dump = take_ram(shot);
        viewer_room = scene_root_room(RamDump{dump});
        const CollectionAtShot c = collection_at_shot(dump);
        ASSERT_TRUE(c.read) << shot;
        EXPECT_EQ(c.code, 0x0904u) << shot;
        EXPECT_EQ(c.viewer_table, k_sprite_viewer_table) << shot;
        EXPECT_EQ(c.viewer_code, 0x0201u) << shot;
        const ImageViewerAtShot v = image_viewer_at_shot(dump, c.viewer);
        printf("vertical blank %u: the viewer at cell %d, showing picture %d\n", shot, v.cell, v.picture);
        EXPECT_EQ(v.cell, 0) << shot;
        EXPECT_EQ(v.picture, 2) << shot;
        EXPECT_TRUE(v.arrow_hidden[0]) << shot;
        EXPECT_TRUE(v.arrow_hidden[1]) << shot;
    }
    // Back in the list of the same category, the choice kept; the two list builds found the heap
    // alike, the viewer's objects all released.
    const std::string back_dump = take_ram(k_sprite_back_shot);
    const CollectionAtShot back = collection_at_shot(back_dump);
    ASSERT_TRUE(back.read);
    EXPECT_EQ(back.code, 0x0901u);
    EXPECT_EQ(back.viewer, 0u);
    EXPECT_EQ(back.kept[1], 0);
    EXPECT_EQ(back.items, 5u);
    const auto builds = tagged(r.output, "heap");
    ASSERT_EQ(builds.size(), 2u) << r.output;
    for (const auto& [vblank, text] : builds) printf("the list's build at vertical blank %u: %s\n", vblank, text.c_str());
    expect_two_builds_alike(builds, scene_root_room(RamDump{take_ram(k_menu_shot)}), scene_root_room(RamDump{list_dump}),
                            viewer_room, scene_root_room(RamDump{back_dump}));
    const CollectionAtShot end = collection_at_shot(take_ram(k_sprite_blanks));
    ASSERT_TRUE(end.read);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.drum_entry, (int)k_collection_entry);
}

// ---- The viewers with every entry open (KVORAN_UNLOCK_ALL) ----

// What a shot's RAM holds of the unlock flags (the save data's table at 0x539C30) and of the
// music task (the SystemObject's +24) with its stream channel's file.
struct FlagsAtShot {
    std::vector<unsigned> flags;
    unsigned music_state = 0;
    int music_file = -1;
};
FlagsAtShot flags_at_shot(const std::string& dump) {
    FlagsAtShot f;
    const RamDump ram{dump};
    if (!ram.whole()) return f;
    for (uint32_t i = 0; i < 214; ++i) f.flags.push_back(ram.u32_at(0x00539C30 + i, 1));
    const uint32_t system = ram.u32_at(0x005000A0), music = ram.u32_at(system + 24), manager = ram.u32_at(system + 20);
    f.music_state = ram.u32_at(music, 2);
    const int channel = (int32_t)ram.u32_at(music + 60);
    if (channel >= 0 && channel < 4) {
        const uint32_t c = ram.u32_at(ram.u32_at(manager + 4) + 4 * channel);
        if (c) f.music_file = (int32_t)ram.u32_at(c + 32);
    }
    return f;
}

// Whether each of the open list's marks (the collection task's +140, one 384-byte element a visible
// row) shows: its RootObject's hidden byte +8 clear.
std::vector<bool> marks_at_shot(const std::string& dump, unsigned count) {
    std::vector<bool> shown;
    const RamDump ram{dump};
    const uint32_t flow = flow_task_at(ram), t = flow ? ram.u32_at(flow + 64) : 0, marks = t ? ram.u32_at(t + 140) : 0;
    if (!ram.whole() || marks == 0) return shown;
    for (unsigned r = 0; r < count; ++r) shown.push_back(ram.u32_at(ram.u32_at(marks + 384 * r + 12) + 8, 1) == 0);
    return shown;
}

// The picture viewer and the music list with every entry open: the menu counts 100 %. CROSS opens
// the pictures' list: its 56 rows all choosable, each under its own text (5 + row), and the marks
// of its first eight rows (the builder's eight) shown, their entries not viewed yet (the unlock
// gives every entry that mark).
// CROSS chooses entry 0: the picture viewer shows its picture (2); R1 moves to entry 1 and
// cross-fades to its picture (3) over the one left; each entry shown loses its mark; CIRCLE ends the
// viewer, the list comes back on entry 1 with the heap as its first build found it, the marks of
// rows 0 and 1 gone. CIRCLE cancels it; the cursor goes down four categories to the music, whose
// list CROSS opens: CROSS plays entry 0's stream (file 119), DOWN and CROSS entry 1's (120), each
// losing its mark; TRIANGLE stops the music; CIRCLE closes the list, the menu's music again, and
// CIRCLE leaves to the title's drum.
constexpr unsigned k_music_from = k_menu_from + 200, k_pictures_list_shot = k_menu_from + 200,
                   k_pictures_viewer_shot = k_menu_from + 550, k_pictures_faded_shot = k_menu_from + 800,
                   k_pictures_back_shot = k_menu_from + 1250, k_music_first_shot = k_music_from + 1900,
                   k_music_second_shot = k_music_from + 2150, k_music_stopped_shot = k_music_from + 2350,
                   k_music_closed_shot = k_music_from + 2650, k_pictures_blanks = k_music_from + 3100;
constexpr uint32_t k_picture_viewer_table = 0x004DC910;

TEST_F(Boot, WithEveryEntryOpenThePictureViewerCrossFadesAndTheMusicListPlaysItsStreams) {
    std::string presses = player_presses_to_entry(k_collection_entry) + press_at(k_menu_from, "CROSS") +
                          press_at(k_menu_from + 250, "CROSS") + press_at(k_menu_from + 600, "R1") +
                          press_at(k_menu_from + 850, "CIRCLE") + press_at(k_menu_from + 1300, "CIRCLE");
    for (unsigned k = 0; k < 4; ++k) presses += press_at(k_menu_from + 1500 + k_step * k, "DOWN");
    presses += press_at(k_music_from + 1700, "CROSS") + press_at(k_music_from + 1800, "CROSS") +
               press_at(k_music_from + 1950, "DOWN") + press_at(k_music_from + 2050, "CROSS") +
               press_at(k_music_from + 2250, "TRIANGLE") + press_at(k_music_from + 2450, "CIRCLE") +
               press_at(k_music_from + 2750, "CIRCLE");
    std::string earlier;
    for (unsigned s : {k_menu_shot, k_pictures_list_shot, k_pictures_viewer_shot, k_pictures_faded_shot, k_pictures_back_shot,
                       k_music_first_shot, k_music_second_shot, k_music_stopped_shot, k_music_closed_shot})
        earlier += std::to_string(s) + ",";
    const BootRun r = run(k_pictures_blanks, "--press " + presses, 0,
                          "KVORAN_UNLOCK_ALL=1 KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=2CF600", earlier);
    // the list, the picture viewer: its step, its loader's load, its cursor, its loader's and its own
    // destructors
    expect_collection_road(r, k_pictures_blanks,
                           {"func_002CF600", "func_00224050", "func_001A0E60", "func_002D4FA0", "func_002D5A10",
                                           "func_0031F660", "func_002D5970", "func_002D5D90"});

    // The pictures' list: all open, each under its own text; 100 %; the first rows marked new.
    const std::string list_dump = take_ram(k_pictures_list_shot);
    const CollectionAtShot list = collection_at_shot(list_dump);
    ASSERT_TRUE(list.read);
    EXPECT_EQ(list.code, 0x0801u);
    ASSERT_EQ(list.items, 56u);
    for (unsigned row = 0; row < list.items; ++row) {
        EXPECT_EQ(list.choosable[row], 1u) << row;
        EXPECT_EQ(list.texts[row], list.texts[0] + 4 * row) << row;
    }
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(list.digit_shown[k]) << k;
    EXPECT_EQ(list.digit[0], 0);
    EXPECT_EQ(list.digit[1], 0);
    EXPECT_EQ(list.digit[2], 1);
    const std::vector<bool> marks = marks_at_shot(list_dump, 8);
    ASSERT_EQ(marks.size(), 8u);
    for (unsigned row = 0; row < 8; ++row) EXPECT_TRUE(marks[row]) << row;
    EXPECT_NE(flags_at_shot(list_dump).flags[62] & 4, 0u);

    // The viewer on entry 0, then on entry 1 once the cross-fade is over; each viewed entry's mark
    // cleared in the unlock flags.
    const struct {
        unsigned shot;
        int cell;
    } views[2] = {{k_pictures_viewer_shot, 0}, {k_pictures_faded_shot, 1}};
    unsigned viewer_room = 0;
    for (const auto& w : views) {
        const std::string dump = take_ram(w.shot);
        viewer_room = scene_root_room(RamDump{dump});
        const CollectionAtShot c = collection_at_shot(dump);
        ASSERT_TRUE(c.read) << w.shot;
        EXPECT_EQ(c.code, 0x0804u) << w.shot;
        EXPECT_EQ(c.viewer_table, k_picture_viewer_table) << w.shot;
        EXPECT_EQ(c.viewer_code, 0x0201u) << w.shot;
        const ImageViewerAtShot v = image_viewer_at_shot(dump, c.viewer);
        printf("vertical blank %u: the picture viewer at cell %d, showing picture %d\n", w.shot, v.cell, v.picture);
        EXPECT_EQ(v.cell, w.cell) << w.shot;
        EXPECT_EQ(v.picture, w.cell + 2) << w.shot;
        EXPECT_EQ(flags_at_shot(dump).flags[62 + w.cell] & 4, 0u) << w.shot;
    }
    // Back in the list on entry 1, its choice kept; the marks of the viewed rows gone, the others'
    // still there; the two builds of the list found the heap the same.
    const std::string back_dump = take_ram(k_pictures_back_shot);
    const CollectionAtShot back = collection_at_shot(back_dump);
    ASSERT_TRUE(back.read);
    EXPECT_EQ(back.code, 0x0801u);
    EXPECT_EQ(back.kept[0], 1);
    const std::vector<bool> back_marks = marks_at_shot(back_dump, 8);
    ASSERT_EQ(back_marks.size(), 8u);
    EXPECT_FALSE(back_marks[0]);
    EXPECT_FALSE(back_marks[1]);
    for (unsigned row = 2; row < 8; ++row) EXPECT_TRUE(back_marks[row]) << row;
    const auto builds = tagged(r.output, "heap");
    ASSERT_EQ(builds.size(), 3u) << r.output;
    for (const auto& [vblank, text] : builds) printf("a list's build at vertical blank %u: %s\n", vblank, text.c_str());
    expect_two_builds_alike(builds, scene_root_room(RamDump{take_ram(k_menu_shot)}), scene_root_room(RamDump{list_dump}),
                            viewer_room, scene_root_room(RamDump{back_dump}));

    // The music list: entry 0's stream, then entry 1's, each losing its mark; stopped; closed.
    const struct {
        unsigned shot;
        int file;
        unsigned entry;
    } plays[2] = {{k_music_first_shot, 119, 175}, {k_music_second_shot, 120, 176}};
    for (const auto& p : plays) {
        const std::string dump = take_ram(p.shot);
        const CollectionAtShot c = collection_at_shot(dump);
        const FlagsAtShot f = flags_at_shot(dump);
        printf("vertical blank %u: the collection in state %04X, the music task in state %u on file %d\n", p.shot, c.code,
                              f.music_state, f.music_file);
        EXPECT_EQ(c.code, 0x0C01u) << p.shot;
        EXPECT_EQ(f.music_file, p.file) << p.shot;
        EXPECT_EQ(f.flags[p.entry] & 4, 0u) << p.shot;
        EXPECT_NE(f.flags[p.entry + 1] & 4, 0u) << p.shot;
    }
    const std::string stopped_dump = take_ram(k_music_stopped_shot);
    EXPECT_EQ(collection_at_shot(stopped_dump).code, 0x0C01u);
    EXPECT_EQ(flags_at_shot(stopped_dump).music_state, 0u);
    const CollectionAtShot closed = collection_at_shot(take_ram(k_music_closed_shot));
    EXPECT_EQ(closed.code, 0x0102u);
    EXPECT_EQ(closed.list, 0u);
    const CollectionAtShot end = collection_at_shot(take_ram(k_pictures_blanks));
    ASSERT_TRUE(end.read);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.drum_entry, (int)k_collection_entry);
}

// What a shot's RAM holds of the model viewer (its +68 resources with their orbit camera at +32, its
// +80 display task with the entry it shows at +68 and its scene at +60).
struct ModelViewerAtShot {
    float distance = 0, pitch = 0, yaw = 0;
    int pan_x = 0, pan_y = 0, shown = -1;
    unsigned display_code = 0;
    int scene_state = -1;
    // the scene's mode id (a character's) and its game mode's class table
    unsigned scene_mode_id = 0;
    uint32_t scene_mode_table = 0;
};
ModelViewerAtShot model_viewer_at_shot(const std::string& dump, uint32_t viewer) {
    ModelViewerAtShot m;
    const RamDump ram{dump};
    const uint32_t camera = ram.u32_at(ram.u32_at(viewer + 68) + 32), display = ram.u32_at(viewer + 80);
    if (!ram.whole() || camera == 0 || display == 0) return m;
    m.pitch = ram.f32_at(camera), m.yaw = ram.f32_at(camera + 4), m.distance = ram.f32_at(camera + 12);
    m.pan_x = (int32_t)ram.u32_at(camera + 48), m.pan_y = (int32_t)ram.u32_at(camera + 52);
    m.display_code = ram.u32_at(display, 2);
    m.shown = (int32_t)ram.u32_at(display + 68);
    const uint32_t scene = ram.u32_at(display + 60);
    if (scene) m.scene_state = (int32_t)ram.u32_at(scene + 4032);
    if (scene) m.scene_mode_id = ram.u32_at(scene + 918, 2);
    if (scene && ram.u32_at(scene + 4016)) m.scene_mode_table = ram.u32_at(ram.u32_at(scene + 4016) + 132);
    return m;
}

// The model viewer and the screen sequence with every entry open. The cursor goes down two
// categories to the models, whose list CROSS opens and CROSS chooses entry 0 in: the model viewer
// loads its sprites and texture and builds its camera and its display task, which builds the
// model's scene (the sub-scene of entry 0's model, the fighters' model 0) and hangs it in the
// view: the camera at its start view (distance 35, angles 0, pan (0, -32)), the scene running. R1
// moves to entry 1: the display task closes the scene and builds entry 1's; UP held pans the
// picture up; the sticks turn the camera: the left stick pushed right turns its yaw on, pushed down
// raises its pitch to its limit (pi/6), the right stick pushed up brings it to its nearest (16);
// SQUARE resets the camera; CIRCLE ends the viewer back to the list, on entry 1, with
// the heap as its first build found it. CIRCLE cancels it, DOWN goes to the screen sequence,
// whose list CROSS opens and CROSS chooses entry 0 in: its first screen, a scripted scene of no
// events, runs and ends without a successor, and the viewer ends back to the list, the entry
// viewed; CIRCLE twice leaves to the title's drum.
constexpr unsigned k_model_list_shot = k_menu_from + 350, k_model_viewer_shot = k_menu_from + 700, k_model_moved_shot = k_menu_from + 950,
                                  k_model_panned_shot = k_menu_from + 1060, k_sticks_from = k_menu_from + 1065,
                                  k_model_turned_shot = k_menu_from + 1140, k_model_reset_shot = k_menu_from + 1220,
                                  k_model_back_shot = k_menu_from + 1650, k_sequence_back_shot = k_menu_from + 2450,
                                  k_models_blanks = k_menu_from + 2900;
constexpr uint32_t k_model_viewer_table = 0x004DC7E0;

TEST_F(Boot, WithEveryEntryOpenTheModelViewerTurnsItsCameraOverTheModelsAndTheScreenSequencePlaysItsScreen) {
    const std::string presses = player_presses_to_entry(k_collection_entry) + press_at(k_menu_from, "DOWN") +
                                               press_at(k_menu_from + k_step, "DOWN") + press_at(k_menu_from + 200, "CROSS") +
                                               press_at(k_menu_from + 400, "CROSS") + press_at(k_menu_from + 750, "R1") +
                                               press_at(k_menu_from + 1000, "UP", 40) + press_at(k_sticks_from, "LX=255", 12) +
                                               press_at(k_sticks_from, "LY=255", 40) + press_at(k_sticks_from, "RY=0", 70) +
                                               press_at(k_menu_from + 1150, "SQUARE") +
                                               press_at(k_menu_from + 1250, "CIRCLE") + press_at(k_menu_from + 1700, "CIRCLE") +
                                               press_at(k_menu_from + 1900, "DOWN") + press_at(k_menu_from + 2000, "CROSS") +
                                               press_at(k_menu_from + 2200, "CROSS") + press_at(k_menu_from + 2500, "CIRCLE") +
                                               press_at(k_menu_from + 2700, "CIRCLE");
    std::string earlier;
    for (unsigned s : {k_menu_shot, k_model_list_shot, k_model_viewer_shot, k_model_moved_shot, k_model_panned_shot, k_model_turned_shot, k_model_reset_shot,
                                      k_model_back_shot, k_sequence_back_shot})
        earlier += std::to_string(s) + ",";
    const BootRun r = run(k_models_blanks, "--press " + presses, 0,
                                         "KVORAN_UNLOCK_ALL=1 KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=2CF600", earlier);
    const std::vector<std::string> within = {
        "func_002CF600", "func_00224050", "func_001A0E60",
        // the model viewer: its step, its resources' load and ready (the camera's start view), the
        // camera's update from the sticks, its display task's step and its scene's start, preparation,
        // hand-over and step
        "func_002D3080", "func_002D47B0", "func_002D44D0", "func_002D3CC0", "func_002D4060", "func_001A0560",
        "func_0019E840", "func_0019FF60", "func_00314630",
        // R1: the scene's closing started, waited for, its release and destruction, the next built
        "func_0019FA50", "func_00314580", "func_0019F850", "func_0019F6F0",
        // the viewer's end: its resources', its display task's and its own destructors
        "func_002D3B50", "func_002D3AB0", "func_002D5B40",
        // the screen sequence: its step, the scripted scene built, started and run, and its end
        "func_002D2E80", "func_001A80F0", "func_001A6F00", "func_001A28A0", "func_002D5A80"};
    expect_collection_road(r, k_models_blanks, within);

    // The viewer: on entry 0 at the start view, the scene running; R1 gave the display entry 1;
    // UP, held 40 blanks, panned the picture up (by 4 a frame of time, at most to -320), SQUARE put
    // it back.
    const struct {
        unsigned shot;
        int shown;
        const char* what;
    } views[4] = {{k_model_viewer_shot, 0, "started"}, {k_model_moved_shot, 1, "moved"},
                  {k_model_panned_shot, 1, "panned"}, {k_model_reset_shot, 1, "reset"}};
    ModelViewerAtShot seen[4];
    unsigned viewer_room = 0;
    for (int k = 0; k < 4; ++k) {
        const std::string dump = take_ram(views[k].shot);
        viewer_room = scene_root_room(RamDump{dump});
        const CollectionAtShot c = collection_at_shot(dump);
        ASSERT_TRUE(c.read) << views[k].what;
        EXPECT_EQ(c.code, 0x0A04u) << views[k].what;
        EXPECT_EQ(c.viewer_table, k_model_viewer_table) << views[k].what;
        EXPECT_EQ(c.viewer_code, 0x0201u) << views[k].what;
        seen[k] = model_viewer_at_shot(dump, c.viewer);
        printf("vertical blank %u (%s): the model %d shown, its display in step %04X, its scene in state %d; the camera at "
               "distance %g, pitch %g, yaw %g, pan (%d, %d)\n",
               views[k].shot, views[k].what, seen[k].shown, seen[k].display_code, seen[k].scene_state, seen[k].distance,
               seen[k].pitch, seen[k].yaw, seen[k].pan_x, seen[k].pan_y);
        EXPECT_EQ(seen[k].shown, views[k].shown) << views[k].what;
        EXPECT_EQ(seen[k].display_code, 0x0200u) << views[k].what;
        EXPECT_EQ(seen[k].scene_state, 3) << views[k].what;
        EXPECT_EQ(seen[k].distance, 35.0f) << views[k].what;
        EXPECT_EQ(seen[k].pitch, 0.0f) << views[k].what;
        EXPECT_EQ(seen[k].yaw, 0.0f) << views[k].what;
        EXPECT_EQ(seen[k].pan_x, 0) << views[k].what;
    }
    EXPECT_EQ(seen[0].pan_y, -32);
    EXPECT_EQ(seen[1].pan_y, -32);
    EXPECT_EQ(seen[2].pan_y, -32 - 4 * 40);
    EXPECT_EQ(seen[3].pan_y, -32);

    // Turned by the sticks, before the SQUARE: the full left stick to the right for 12 blanks, a
    // yaw of 0.987 radian (1/12 of a radian a frame of time); the pitch held at its upper limit and
    // the distance at its nearest, each stopped there exactly. The entry shown stays entry 1.
    const std::string turned_dump = take_ram(k_model_turned_shot);
    const CollectionAtShot turned_at = collection_at_shot(turned_dump);
    ASSERT_TRUE(turned_at.read);
    const ModelViewerAtShot turned = model_viewer_at_shot(turned_dump, turned_at.viewer);
    printf("vertical blank %u (turned): the model %d shown; the camera at distance %g, pitch %g, yaw %.9g\n", k_model_turned_shot,
           turned.shown, turned.distance, turned.pitch, turned.yaw);
    EXPECT_EQ(turned.shown, 1);
    EXPECT_EQ(turned.yaw, 0.986979246f);
    EXPECT_EQ(turned.pitch, 0.5235988f);
    EXPECT_EQ(turned.distance, 16.0f);

    // Back in the models' list on entry 1; the screen sequence's list again, its entry 0 viewed.
    const std::string model_back_dump = take_ram(k_model_back_shot);
    const CollectionAtShot model_back = collection_at_shot(model_back_dump);
    ASSERT_TRUE(model_back.read);
    EXPECT_EQ(model_back.code, 0x0A01u);
    EXPECT_EQ(model_back.kept[2], 1);
    EXPECT_EQ(model_back.items, 44u);
    const std::string sequence_dump = take_ram(k_sequence_back_shot);
    const CollectionAtShot sequence_back = collection_at_shot(sequence_dump);
    ASSERT_TRUE(sequence_back.read);
    EXPECT_EQ(sequence_back.code, 0x0B01u);
    EXPECT_EQ(sequence_back.viewer, 0u);
    EXPECT_EQ(sequence_back.kept[3], 0);
    EXPECT_EQ(flags_at_shot(sequence_dump).flags[167] & 4, 0u);
    // The models' list's builds before and after the viewer found the heap the same. (Around the
    // screen sequence's viewer the menu's music is stopped and asked for again, and the scene's
    // textures come and go in the GS memory, whose free list of blocks on the heap takes another
    // shape: its builds find the heap's figures otherwise, which says nothing of the viewer.)
    const auto builds = tagged(r.output, "heap");
    ASSERT_EQ(builds.size(), 4u) << r.output;
    for (const auto& [vblank, text] : builds) printf("a list's build at vertical blank %u: %s\n", vblank, text.c_str());
    expect_two_builds_alike(builds, scene_root_room(RamDump{take_ram(k_menu_shot)}),
                            scene_root_room(RamDump{take_ram(k_model_list_shot)}), viewer_room,
                            scene_root_room(RamDump{model_back_dump}));
    const CollectionAtShot end = collection_at_shot(take_ram(k_models_blanks));
    ASSERT_TRUE(end.read);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.drum_entry, (int)k_collection_entry);
}

// The model viewer on the models of the characters whose modes are of category 3 (ids 3, 8, 13
// and 47): the scene's add switches such a mode through its slot +40 (func_00314480), which the
// modes of the other categories do not reach. With every entry open, the models' list opens on
// entry 0; R1 five times moves the display on to entry 5 and L1 three times back to entry 2, a
// step a press, each shot before the next press, so that the display shows entry 3, character 3's
// model, on the way out and on the way back: its scene is built and added, its PlainMode switched,
// and it runs: each press takes one step, and entry 3 is met twice. CIRCLE ends the viewer back to
// the list on the entry last shown, and CIRCLE twice leaves to the title's drum.
constexpr unsigned k_category_three_every = 150, k_category_three_presses = 8,
                   k_category_three_first = k_menu_from + 750,
                   k_category_three_leave = k_category_three_first + k_category_three_every * k_category_three_presses,
                   k_category_three_back_shot = k_category_three_leave + 400,
                   k_category_three_blanks = k_category_three_leave + 1050;
// The shot before press k + 1 (after press k), and the entry it shows, each press taking one step.
unsigned category_three_shot(unsigned k) { return k_category_three_first + k_category_three_every * k + k_category_three_every - 10; }
int category_three_entry(unsigned k) { return k < 5 ? (int)k + 1 : 5 - (int)(k - 4); }

TEST_F(Boot, WithEveryEntryOpenTheModelViewerShowsCharacterThreesModelWhoseModeTheScenesAddSwitches) {
    std::string presses = player_presses_to_entry(k_collection_entry) + press_at(k_menu_from, "DOWN") +
                          press_at(k_menu_from + 50, "DOWN") + press_at(k_menu_from + 200, "CROSS") +
                          press_at(k_menu_from + 400, "CROSS");
    std::string shots;
    for (unsigned k = 0; k < k_category_three_presses; ++k) {
        presses += press_at(k_category_three_first + k_category_three_every * k, k < 5 ? "R1" : "L1");
        shots += std::to_string(category_three_shot(k)) + ",";
    }
    presses += press_at(k_category_three_leave, "CIRCLE") + press_at(k_category_three_back_shot + 50, "CIRCLE") +
               press_at(k_category_three_back_shot + 250, "CIRCLE");
    const BootRun r = run(k_category_three_blanks, "--press " + presses, 0, "KVORAN_UNLOCK_ALL=1 KVORAN_RAM_DUMP=1",
                          shots + std::to_string(k_category_three_back_shot) + ",");
    expect_collection_road(r, k_category_three_blanks,
                           {"func_002CF600", "func_002D3080", "func_002D4060", "func_0019E840", "func_0019FF60", "func_00314480",
                            "func_00314630", "func_0019FA50", "func_00314580", "func_002D5B40"});
    int last = 0, met = 0;
    for (unsigned k = 0; k < k_category_three_presses; ++k) {
        const std::string dump = take_ram(category_three_shot(k));
        const CollectionAtShot c = collection_at_shot(dump);
        ASSERT_TRUE(c.read);
        ASSERT_EQ(c.viewer_table, k_model_viewer_table);
        const ModelViewerAtShot m = model_viewer_at_shot(dump, c.viewer);
        printf("vertical blank %u, after %s %u: the model %d shown (%d, a step a press), its display in step %04X, its "
               "scene in state %d, of mode id %u (class %08X)\n",
               category_three_shot(k), k < 5 ? "R1" : "L1", k + 1, m.shown, category_three_entry(k), m.display_code,
               m.scene_state, m.scene_mode_id, m.scene_mode_table);
        // A press moves the display one entry its way.
        EXPECT_EQ(m.shown, category_three_entry(k)) << "after press " << k + 1;
        last = m.shown;
        EXPECT_EQ(m.display_code, 0x0200u);
        if (m.shown != 3) continue;
        ++met;
        EXPECT_EQ(m.scene_state, 3);
        EXPECT_EQ(m.scene_mode_id, 3u);
        EXPECT_EQ(m.scene_mode_table, 0x004DE970u);  // the PlainMode
    }
    EXPECT_EQ(met, 2) << "the display showed entry 3 on the way out and back";
    const CollectionAtShot back = collection_at_shot(take_ram(k_category_three_back_shot));
    ASSERT_TRUE(back.read);
    EXPECT_EQ(back.code, 0x0A01u);
    EXPECT_EQ(back.kept[2], last);
    const CollectionAtShot end = collection_at_shot(take_ram(k_category_three_blanks));
    ASSERT_TRUE(end.read);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.drum_entry, (int)k_collection_entry);
}

}  // namespace
