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
// The collection menu takes its first press from here: it is up some 350 blanks after the drum's
// confirmation on an idle machine (the title's closing, the screen's build and loads and its
// fade-in), later on a loaded one.
constexpr unsigned k_menu_from = 3000;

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
    if (!ram.whole()) return c;
    const uint32_t system = ram.u32_at(0x005000A0), flow = system ? ram.u32_at(ram.u32_at(system + 28) + 4) : 0;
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
        return press_at(from, "CROSS") + press_at(from + 250, "CROSS") + press_at(from + 450, "CIRCLE") + press_at(left_at(), "CIRCLE");
    }
};
// The later trips start from the title the one before leads back to (some 100 blanks after its
// last CIRCLE), whose drum menu opens at once at the collection (the last menu result 5): CROSS
// confirms it, with a spare 60 blanks later, which the drum's closing does not read.
constexpr unsigned k_locked_trip_count = 3;
constexpr LockedTrip k_locked_trips[k_locked_trip_count] = {{k_menu_from}, {4800}, {6600}};
constexpr unsigned k_again_confirm_at[k_locked_trip_count - 1] = {4200, 6000}, k_locked_blanks = 7700;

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
// trips do the same from there, and the heap's free bytes at the title after the last two are the
// same.
TEST_F(Boot, TheDrumsCollectionEntryOpensItsMenuWhoseLockedListRefusesItsRowsAndLeavesBackToTheDrum) {
    std::string presses = player_presses_to_entry(k_collection_entry) + k_locked_trips[0].presses();
    for (unsigned k = 1; k < k_locked_trip_count; ++k) {
        for (unsigned spare = 0; spare < 2; ++spare) presses += press_at(k_again_confirm_at[k - 1] + 60 * spare, "CROSS");
        presses += k_locked_trips[k].presses();
    }
    std::string earlier;
    for (const LockedTrip& trip : k_locked_trips) earlier += std::to_string(trip.list_shot()) + "," + std::to_string(trip.refused_shot()) + ",";
    const BootRun r = run(k_locked_blanks, "--press " + presses, 0, "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=237340", earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_locked_blanks);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("nothing to read"), std::string::npos) << r.output;
    const int engine = thread_of(trace, "func_002A7900");
    std::vector<std::string> want = k_player_road;
    want.resize(std::find(want.begin(), want.end(), "func_0016F130") - want.begin());
    want.insert(want.end(), k_into_the_collection.begin(), k_into_the_collection.end());
    // the list: built with its texts and widget, cancelled and destroyed
    for (const char* name : {"func_002CF600", "func_00224050", "func_001A0E60"}) want.push_back(name);
    want.insert(want.end(), k_out_of_the_collection.begin(), k_out_of_the_collection.end());
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    printf("the drum confirmed at vertical blank %u, the collection at %u, its menu at %u, the list at %u, the title again "
           "at %u\n",
           blank_of(trace, "func_0013DC10"), blank_of(trace, "func_002D2960"), blank_of(trace, "func_0030E580"),
           blank_of(trace, "func_002CF600"), blank_of(trace, "func_002CF360"));
    EXPECT_GE(blank_of(trace, "func_0013DC10"), player_entry_confirm_at(k_collection_entry)) << r.output;
    EXPECT_LT(blank_of(trace, "func_0030E580"), k_menu_from) << "the menu came after its first press";

    for (unsigned k = 0; k < k_locked_trip_count; ++k) {
        const LockedTrip& trip = k_locked_trips[k];
        // The list open: the collection task in state 0x0801, the cursor's category 0, its 56 rows
        // all locked: none choosable, each showing the same text, the placeholder.
        const CollectionAtShot list = collection_at_shot(take_ram(trip.list_shot()));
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

    // Back at the title after each trip, whose drum menu is open at the collection. The heap's free
    // bytes at the title after the third trip are those after the second: the trips from a title
    // whose drum opened at once leave the heap as they found it (the first trip's title, the
    // prompt's, leaves its free blocks laid out otherwise, so that a block taken whole, one the
    // heap does not split for the 64 bytes it would leave, makes its figures differ by those).
    const CollectionAtShot end = collection_at_shot(take_ram(k_locked_blanks));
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
    EXPECT_EQ(heap_free_bytes(titles[3]), heap_free_bytes(titles[2])) << titles[2].second << "\n" << titles[3].second;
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
    for (unsigned s : {k_sprite_list_shot, k_sprite_viewer_shot, k_sprite_moved_shot, k_sprite_back_shot})
        earlier += std::to_string(s) + ",";
    const BootRun r = run(k_sprite_blanks, "--press " + presses, 0, "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=2CF600", earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_sprite_blanks);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("nothing to read"), std::string::npos) << r.output;
    const int engine = thread_of(trace, "func_002A7900");
    std::vector<std::string> want = k_into_the_collection;
    // the list, the viewer: its step, its loader's load, its cursor over the five entries and its
    // walks for the arrows; its loader's and its own destructors; the list again, then the exit
    for (const char* name : {"func_002CF600", "func_00224050", "func_001A0E60", "func_002D4830", "func_002D4F30",
                             "func_0031F660", "func_0031F170", "func_0031F0B0", "func_002D4E90", "func_002D5C80"})
        want.push_back(name);
    want.insert(want.end(), k_out_of_the_collection.begin(), k_out_of_the_collection.end());
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    printf("the list at vertical blank %u, the viewer at %u, its end at %u, the title again at %u\n",
           blank_of(trace, "func_002CF600"), blank_of(trace, "func_002D4830"), blank_of(trace, "func_002D5C80"),
           blank_of(trace, "func_002CF360"));

    // The list of category 1: row 0, entry 0, open under its own text (62), the others locked
    // under the placeholder (61), one text before it.
    const CollectionAtShot list = collection_at_shot(take_ram(k_sprite_list_shot));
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
    for (unsigned shot : {k_sprite_viewer_shot, k_sprite_moved_shot}) {
        const std::string dump = take_ram(shot);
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
    // Back in the list of the same category, the choice kept; the two list builds found the heap's
    // free bytes the same, the viewer's objects all released.
    const CollectionAtShot back = collection_at_shot(take_ram(k_sprite_back_shot));
    ASSERT_TRUE(back.read);
    EXPECT_EQ(back.code, 0x0901u);
    EXPECT_EQ(back.viewer, 0u);
    EXPECT_EQ(back.kept[1], 0);
    EXPECT_EQ(back.items, 5u);
    const auto builds = tagged(r.output, "heap");
    ASSERT_EQ(builds.size(), 2u) << r.output;
    for (const auto& [vblank, text] : builds) printf("the list's build at vertical blank %u: %s\n", vblank, text.c_str());
    EXPECT_EQ(heap_free_bytes(builds[1]), heap_free_bytes(builds[0])) << builds[0].second << "\n" << builds[1].second;
    const CollectionAtShot end = collection_at_shot(take_ram(k_sprite_blanks));
    ASSERT_TRUE(end.read);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.drum_entry, (int)k_collection_entry);
}

}  // namespace
