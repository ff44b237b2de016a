// The collection's part of the disc: the collection screen's classes, its category lists and
// viewers, and the files they read. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// A Task class of the collection screen's file: its step, its destructor and the scheduler's slots.
void collection_task_class(Table& t, uint32_t v, const char* name, uint32_t step, uint32_t destructor,
                           const char* owner) {
    t.given(v + 68, step,
            reading(std::string(name) + " +68, the task's step: the per-frame method its class is reached by"));
    t.given(v + 44, destructor,
            reading(std::string(name) + " +44, the deletion " + owner +
                    " makes with 1 once the task has ended: its destructor"));
    task_slots(t, v);
}

// The screen's task and the tasks it starts: the collection task itself (the flow's child), the
// four viewers and the model viewer's display task.
void collection_tasks(Table& t) {
    const char* owner = "the collection task";
    collection_task_class(t, 0x004DC720, "CollectionTask (0x4DC720)", 0x002CFD30, 0x002CF360, "the top-level flow");
    collection_task_class(t, 0x004DC910, "PictureViewerTask (0x4DC910)", 0x002D4FA0, 0x002D5D90, owner);
    collection_task_class(t, 0x004DC8A0, "SpriteViewerTask (0x4DC8A0)", 0x002D4830, 0x002D5C80, owner);
    collection_task_class(t, 0x004DC7E0, "ModelViewerTask (0x4DC7E0)", 0x002D3080, 0x002D5B40, owner);
    collection_task_class(t, 0x004DC790, "ScreenSequenceTask (0x4DC790)", 0x002D2E80, 0x002D5A80, owner);
    collection_task_class(t, 0x004DC830, "ModelDisplayTask (0x4DC830)", 0x002D4060, 0x002D3AB0, "the model viewer");
    // The backdrop behind the menu, a BackdropTask of the statistics' classes that the screen starts
    // beside its menu (the class's step, and the destructor of the collection screen's file).
    collection_task_class(t, 0x004E0550, "CollectionBackdropTask (BackdropTask, 0x4E0550)", 0x003681C0, 0x002D2830,
                          "the collection task's member release");
}

// The screen's loaders, BaseObjects of the slot protocol (+8 deleting destructor, +12 release, +16
// busy query, +24 load).
void collection_loaders(Table& t) {
    const struct {
        uint32_t v;
        const char* name;
        uint32_t destructor, release, busy, load;
    } loaders[] = {
        {0x004DC770, "CollectionResources (0x4DC770)", 0x002D28B0, 0x002D2C30, 0x002D2A00, 0x002D2D90},
        {0x004DC880, "ModelViewerResources (0x4DC880)", 0x002D3B50, 0x002D4710, 0x002D44D0, 0x002D47B0},
    };
    for (const auto& l : loaders) {
        const std::string name = l.name;
        t.given(l.v + 8, l.destructor, reading(name + " +8, the deletion its owner makes with 1: its destructor"));
        t.given(l.v + 12, l.release, reading(name + " +12, the release its destructor calls first: its release"));
        t.given(l.v + 16, l.busy,
                reading(name + " +16, the query its owner polls every frame (0 once loaded): its busy query"));
        t.given(l.v + 24, l.load, reading(name + " +24, the load its owner starts right after construction"));
    }
    // The image viewers' loaders keep the BaseObject's ready and release methods: the sprite-sheet
    // loader's build (the package view at +20 and the texture table at +24) and its release.
    const struct {
        uint32_t v;
        const char* name;
        uint32_t destructor, load;
    } image[] = {
        {0x004DC8F0, "SpriteViewerResources (0x4DC8F0)", 0x002D4E90, 0x002D4F30},
        {0x004DC960, "PictureViewerResources (0x4DC960)", 0x002D5970, 0x002D5A10},
    };
    for (const auto& l : image) {
        const std::string name = l.name;
        t.given(l.v + 8, l.destructor, reading(name + " +8, the deletion its viewer makes with 1: its destructor"));
        t.given(l.v + 24, l.load, reading(name + " +24, the load its viewer starts with the resources' word +16"));
        t.given(l.v + 16, 0x00320CF0,
                reading(name + " +16, the BaseObject's ready method the class keeps: func_00320CF0, 1 while its list "
                               "loads, then the package view at +20 and the texture table at +24"));
        t.given(l.v + 12, 0x00321030,
                reading(name + " +12, the BaseObject's release the class keeps: func_00321030, the sprite-sheet "
                               "loader's release of the list, the view and the texture table"));
    }
}

// The menu: its five cursor records, and its sprite owner's cells and layout. The owner's records
// are fixed by the menu's code: record 0 the panel, records 1 to 3 the percentage's digits (the
// ones digit first), record 6 the highlight that moves with the selection (the member at +1920 of
// the record array); records 4 and 5, the percent sign and the category names, the rest of the
// menu's picture.
constexpr uint32_t k_menu_cursor = 0x00411DE0, k_menu_cells = 0x00411AA0, k_menu_layout = 0x00411D10;
// The menu package's pictures (the TIM2 entries, in order): the panel, the list's mark (which the
// list takes as the second frame), the digits strip, the highlight, and the list's frame picture,
// entry 21 of the package, which the list builder hands the item set-up as its part entry.
constexpr uint32_t k_panel_picture = 0, k_mark_picture = 1, k_digits_picture = 2, k_highlight_picture = 3;
constexpr uint32_t k_frame_entry = 21;
constexpr uint32_t k_digit_width = 8, k_digit_height = 16;
// The menu's cells: 0 the panel, 1 to 10 the digits 0 to 9 (cut from the strip), 11 the highlight.
constexpr uint32_t k_panel_cell = 0, k_first_digit_cell = 1, k_highlight_cell = 11;

void collection_menu(Table& t) {
    for (uint32_t i = 0; i < 5; ++i) {
        const uint32_t r = k_menu_cursor + 12 * i;
        t.chosen(r, 3,
                 "the collection menu's cursor records: state 3, each of the five categories selectable (an "
                 "entry's lock is its list's, from the unlock flags)");
        if (i != 0)
            t.chosen_numbers(r + 8, i,
                             "the collection menu's cursor records: record i's value i, the category the menu opens "
                             "(0 to 4 give the groups 0x0800 to 0x0C00)");
    }
    const struct {
        uint32_t picture, x, width, height;
    } cells[12] = {
        {k_panel_picture, 0, 0, 0},
        {k_digits_picture, 0 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 1 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 2 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 3 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 4 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 5 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 6 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 7 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 8 * k_digit_width, k_digit_width, k_digit_height},
        {k_digits_picture, 9 * k_digit_width, k_digit_width, k_digit_height},
        {k_highlight_picture, 0, 0, 0},
    };
    for (uint32_t c = 0; c < 12; ++c) {
        const uint32_t e = k_menu_cells + 28 * c;
        if (cells[c].picture != 0)
            t.chosen_numbers(e, cells[c].picture,
                             "the collection menu's sprite cells: the cell's picture (cells 1 to 10 the digits strip, "
                             "11 the highlight; cell 0 the panel, picture 0)");
        if (cells[c].x != 0)
            t.chosen_numbers(e + 12, cells[c].x,
                             "the collection menu's sprite cells: digit d's x offset in the strip, d digits' widths");
        if (cells[c].width != 0) {
            t.chosen_numbers(e + 20, cells[c].width, "the collection menu's sprite cells: a digit's width in the strip");
            t.chosen_numbers(e + 24, cells[c].height,
                             "the collection menu's sprite cells: a digit's height, the strip's");
        }
    }
    const uint32_t layout[7] = {k_panel_cell, k_first_digit_cell, k_first_digit_cell, k_first_digit_cell,
                                k_panel_cell, k_panel_cell, k_highlight_cell};
    for (uint32_t r = 0; r < 7; ++r)
        if (layout[r] != 0)
            t.chosen_numbers(k_menu_layout + 16 * r, layout[r],
                             "the collection menu's sprite layout: records 1 to 3 on the digit 0's cell, which the "
                             "digit display adds the digit to; record 6 the highlight's cell (records 0, 4 and 5 the "
                             "panel's, cell 0; offsets 0, normal blending, shown)");
    t.chosen(k_menu_layout + 16 * 7, 0xFFFFFFFF,
             "the collection menu's sprite layout: the end entry (a negative cell) after the seven records");
}

// The category lists' widget, the screen classes' list widget over the mode-menu widget (its own
// tables 0x4CD450 at +56): the item-list widget's methods it keeps, its destructor.
void collection_list_widget(Table& t) {
    const uint32_t v = 0x004CD450;
    const char* name = "the screens' list widget (0x4CD450)";
    item_list_widget_slots(t, v, name);
    widget_task_slots(t, v, name);
    t.chosen(v + 152, 0x002285F0,
             "the screens' list widget +152, the fade level the part set-up, the show and the fade step set: the "
             "widget's opacity forwarder, as the mode-menu widget's");
    t.chosen(v + 124, 0x00225410,
             "the screens' list widget +124, which the widget layout calls with 1 for an item past the widget's "
             "extent: func_00225410, the item list's broadcast of the hidden flag, as the mode-menu widget's, which the "
             "class keeps (the slot's function is not named)");
    t.given(v + 180, 0x00227260,
            "the screens' list widget +180, the item creation (widget, item text list, record): func_00227260, the "
            "menu widget's, which the class does not replace");
    t.given(v + 44, 0x001A0E60,
            "the screens' list widget +44, the deletion with 1 its owner makes once the list has closed: func_001A0E60, "
            "the class's destructor");
}

// The image viewers' sprite owners: cells 0 and 1 the arrows (records 0 and 1, hidden where the
// cursor can go no further), cell 2 + n entry n's picture, which record 2 shows and record 3 takes
// while the pictures cross-fade.
struct ImageViewer {
    uint32_t cells, layout, entries;
    const char* name;
};
constexpr ImageViewer k_sprite_viewer = {0x004118C0, 0x00411990, 5, "the sprite viewer"};
constexpr ImageViewer k_picture_viewer = {0x00411170, 0x00411870, 56, "the picture viewer"};

void image_viewer(Table& t, const ImageViewer& v) {
    for (uint32_t c = 1; c < v.entries + 2; ++c)
        t.chosen_numbers(v.cells + 28 * c, c,
                         reading(std::string(v.name) + "'s sprite cells: cell c the whole of picture c (0 and 1 the "
                                                         "arrows, 2 + n entry n's picture)"));
    const uint32_t layout[4] = {0, 1, 2, 2};
    for (uint32_t r = 0; r < 4; ++r)
        if (layout[r] != 0)
            t.chosen_numbers(v.layout + 16 * r, layout[r],
                             reading(std::string(v.name) + "'s sprite layout: records 0 and 1 the arrows, records 2 "
                                                             "and 3 the pictures (entry 0's until the viewer sets them)"));
    t.chosen(v.layout + 16 * 4, 0xFFFFFFFF,
             reading(std::string(v.name) + "'s sprite layout: the end entry after four records"));
}

// The model viewer's sprite owner (its pictures without cells): record 0 shows the picture of the
// entry's value (the model's number, 0 to 43), record 1 the arrow after them (hidden when the
// cursor can go no further forward).
constexpr uint32_t k_model_layout = 0x004119E0, k_model_entries = 44;

void model_viewer(Table& t) {
    t.chosen_numbers(k_model_layout + 16, k_model_entries,
                     "the model viewer's sprite layout: record 1 the arrow, picture 44 after the 44 models' (record 0 "
                     "starts on picture 0, the viewer sets the entry's)");
    t.chosen(k_model_layout + 32, 0xFFFFFFFF, "the model viewer's sprite layout: the end entry after two records");
    t.chosen(0x004DDA20 + 180, 0x0030F150,
             "SpriteRecord +180, the size update an owner without cells makes in place of the width and the height "
             "(+64, +68): func_0030F150, the record's size from its current picture through those two slots (the "
             "slot's function is not named)");
}

// A mode manager class's node part, hung in a view's scene: the slots the node walk and the draws
// call, the mode manager's as the fighters' node parts have them, which the class keeps.
void mode_manager_node(Table& t, uint32_t node, const std::string& name) {
    const struct { uint32_t slot, function; const char* role; } slots[] = {
        {16, 0x001E9360, "the transform update the node walk makes (parent matrix, word): func_001E9360, the "
                         "ModeManager's entry (-288) to its update hook func_001E7940"},
        {20, 0x001E6F80, "the draw the bucket draw makes: func_001E6F80, the mode manager's entry (-288) to the model "
                         "layer's draw-time update func_002BA9F0"},
        {12, 0x002A1DD0, "the preparation before a sorted draw: func_002A1DD0, the node's view depth, kept"},
        {24, 0x002B7820, "the node's own draw with the chain: func_002B7820, the render node's, kept"},
    };
    for (const auto& e : slots)
        t.given(node + e.slot, e.function, reading(name + "'s node part +" + std::to_string(e.slot) + ", " + e.role));
}

// The scene mode manager a scripted scene's stage builds for a sub-scene (func_00313E40): its
// primary table at +276, the node part's within it (+72), and its RootObject part's table.
void scene_mode_manager(Table& t) {
    const uint32_t v = 0x004DDD90;
    t.given(v + 8, 0x00312090,
            "SceneModeManager +8, the deletion with 1 its host's release and step make: func_00312090, its destructor "
            "(its flags free it)");
    t.given(v + 12, 0x00314440,
            "SceneModeManager +12, the release hook its destructor calls with the class's tables: func_00314440, the "
            "manager's release hook (its mode and companion, its animation entries, kind -1)");
    const struct { uint32_t slot, function; const char* why; } chosen[] = {
        {24, 0x001E7840,
         "+24, the end request with the view's scene member (or 0): func_001E7840, the ModeManager's removal hook "
         "(the base's removal, its mode's +32, its companion's +28), the counterpart of the add to the scene "
         "func_001E78C0 the request makes with the same member"},
        {28, 0x00194C80,
         "+28, the finished query (non-zero: finished): func_00194C80, the ModeManager's ready query (the base's "
         "func_001E6290), which its root part's entry func_00314EF0 reaches too"},
        {196, 0x001C0FA0,
         "+196, the hold with a byte: func_001C0FA0, the ModeManager's show flag (its mode's +40, the linked "
         "object's root +28, its own root's byte +8), its one method of a byte, which its root part's entry "
         "func_00314EE0 reaches too"},
        {240, 0x001E7BF0,
         "+240, the update with the frame time: func_001E7BF0, the ModeManager's per-frame pass (its mode's +36, "
         "its companion's +32), as the plain ModeManager's +240"},
    };
    for (const auto& e : chosen)
        t.chosen(v + e.slot, e.function,
                 reading(std::string("SceneModeManager ") + e.why + " (nothing places the manager's methods in its table)"));
    // Its node part (table 0x4DDDD8 at +432), which the add to the scene hangs in the view's scene.
    mode_manager_node(t, v + 72, "SceneModeManager");
    // Its RootObject part (table 0x4DDE94 at +16 of the virtual base at +4176): the entries from the
    // root to the manager's ready query and show flag, and the RootObject's draw gate.
    const uint32_t root = 0x004DDE94;
    t.given(root + 24, 0x00314EF0,
            "SceneModeManager's RootObject part +24, the readiness its holders ask: func_00314EF0, the manager's "
            "entry from its root to its ready query func_00194C80");
    t.given(root + 28, 0x00314EE0,
            "SceneModeManager's RootObject part +28, the show and hide with a flag: func_00314EE0, the manager's "
            "entry from its root to func_001C0FA0, the ModeManager's show flag");
    t.given(root + 32, 0x0013C4F0,
            "SceneModeManager's RootObject part +32, the query before drawing: func_0013C4F0, the RootObject's "
            "(answers u8 +8), which the manager does not replace");
}

// The model viewer's scene: the screens' sub-scene class (its primary table 0x4DDEC0 at +276), a
// mode manager that shows one model by its id, with the methods the display task calls.
void model_scene(Table& t) {
    const uint32_t v = 0x004DDEC0;
    t.given(v + 8, 0x0019F6F0,
            "SubScene +8, the deletion with 1 its owners make once it has closed: func_0019F6F0, its destructor");
    t.given(v + 12, 0x0019F850,
            "SubScene +12, the release its destructor calls first and its closing calls once its parts are done: "
            "func_0019F850, the sub-scene's release (its mode, loader and animation entries; state 5)");
    t.given(v + 180, 0x001A0560,
            "SubScene +180, the start with an id (the model display's entry): func_001A0560, the sub-scene's start, "
            "the mode manager's set-up for that id without its object set, state 1");
    t.given(v + 184, 0x0019E840,
            "SubScene +184, the query its owners poll while it loads (non-zero: not ready): func_0019E840, the "
            "sub-scene's preparation step (the mode built and started, the loader's package attached; state 2)");
    t.chosen(v + 172, 0x0019FF60,
             "SubScene +172, which the model display calls once the scene is ready with the view's scene member (the "
             "screen's +928): func_0019FF60, the sub-scene's method that hands a scene node to its mode and starts "
             "it running (state 3), its one primary method taking a node");
    t.given(v + 240, 0x00314630,
            "SubScene +240, the per-frame update by its state word with the frame time: func_00314630, the screen "
            "scene's step");
    // The model's loading: the handlers its completion pass calls once the model's parts are in,
    // which the mode manager's classes keep (as the fighters' mode manager parts have them).
    t.chosen(v + 152, 0x00323A00,
             "SubScene +152, the model package's handler the completion pass calls: func_00323A00, the model screen "
             "loader's (the screen part's set-up, then the data block's hand-over), which the classes above it keep "
             "(nothing places the slot's function)");
    t.given(v + 156, 0x00159710,
            "SubScene +156, the animation package's handler the completion pass calls once the package has arrived: "
            "func_00159710, the model's build of its animations, which has no caller but that slot");
    t.given(v + 168, 0x00159580,
            "SubScene +168, the relocatable block's handler the completion pass calls once the block has arrived: "
            "func_00159580, the model's fix-up of the block, which the classes above it keep");
    // Its node part (table 0x4DDF08 at +432), hung in the view's scene by +172.
    mode_manager_node(t, 0x004DDF08, "SubScene");
    // Its RootObject part (table 0x4DDFC8 at +16 of the virtual base at +4208): the draw gate the
    // model's update asks, the RootObject's own.
    t.given(0x004DDFC8 + 32, 0x0013C4F0,
            "SubScene's RootObject part +32, the query before drawing the model's update asks: func_0013C4F0, the "
            "RootObject's (answers u8 +8), which the sub-scene does not replace");
    t.given(0x004DDFC8 + 24, 0x00314E80,
            "SubScene's RootObject part +24, the readiness its holders ask: func_00314E80, the sub-scene's entry "
            "from its root to its ready query func_00194C80, as the ModeManager's root part has it");
    t.given(0x004DDFC8 + 28, 0x00314E70,
            "SubScene's RootObject part +28, the show and hide with a flag: func_00314E70, the sub-scene's entry from "
            "its root to func_0019FBE0, its show flag (the mode's +40, the linked object's root +28, its own root's "
            "byte +8)");
    t.chosen(v + 196, 0x0019FBE0,
             "SubScene +196, the flag the scene script's model switch func_0019FBB0 passes (1 or 0): func_0019FBE0, "
             "the sub-scene's show flag, its one method of a flag, which its root part's +28 enters too (nothing "
             "places the primary table's methods)");
    t.chosen(v + 260, 0x0019FA50,
             "SubScene +260, the start of the closing (its state word then 4, and its release follows once its parts "
             "report done): nothing names the slot's function, and the program reaches func_0019FA50 only through "
             "its RootObject part's entry func_00314E90; chosen as the sub-scene's hand-over of the node "
             "+172 gave it to the mode's removal hook, which takes the model out of the scene again");
}

// The screen sequence's first screens (the table 0x411A80, a word an entry): scripted scenes by
// their scene scripts' file indices (the variant's offset being 0), one of its own for each of the
// eight entries, each a scene of no events that ends without naming a successor.
constexpr uint32_t k_sequence_first = 0x00411A80, k_sequence_entries = 8, k_sequence_scenes = 3390;

void screen_sequence(Table& t) {
    for (uint32_t e = 0; e < k_sequence_entries; ++e)
        t.chosen(k_sequence_first + 4 * e, k_sequence_scenes + e,
                 "the screen sequence's first screens: entry e's the scripted scene of file 3390 + e, a scene script "
                 "of no events of its own (disc data)");
}

// The music: the menu's stream (its track number is its file index, 118) and the music list's, one
// stream of its own for each of the 39 entries, in the entries' order after it.
constexpr uint32_t k_menu_track = 118, k_first_list_track = 119, k_list_tracks = 39;

void collection_music(Table& t) {
    for (uint32_t e = 0; e < k_list_tracks; ++e)
        t.chosen(0x00411E20 + 4 * e, k_first_list_track + e,
                 "the music list's track table: entry e plays the stream of file 119 + e, one stream of its own for "
                 "each entry, after the menu's (118), among the files the streams' gains cover (115 to 164)");
}

// The backdrop's preset (24, which the screen hands its backdrop task): the row's layout file and
// packages stand with the training's rows; its backdrop layout is started with its cell data, whose
// build reads the row's second cell data file after the resident package.
constexpr uint32_t k_backdrop_preset = 24, k_backdrop_cells = 1838;

void collection_backdrop(Table& t) {
    t.chosen(0x0048FF10 + 76 * k_backdrop_preset + 44, k_backdrop_cells,
             "layout preset 24 (the collection's backdrop) +44: its second cell data file, which the backdrop's "
             "build reads after the resident package (the row's other files stand with the training's rows)");
}

// The texts: a message table whose every text is empty (the escape and the end code) but stands in
// a place of its own, so that a list's text table tells which text each row shows.
std::vector<uint8_t> collection_texts(uint32_t count) {
    std::vector<uint8_t> b;
    le16(b, 0);
    for (uint32_t k = 0; k < count; ++k) le16(b, count + 1 + 2 * k);
    for (uint32_t k = 0; k < count; ++k) {
        le16(b, 0);
        le16(b, 0xFFFF);
    }
    return b;
}

// The collection's files: the menu package (its pictures and the list's frame) and the texts.
constexpr uint32_t k_menu_file = 1837, k_text_file = 3490;
constexpr uint32_t k_sprite_file = 1831, k_picture_file = 1826;  // the image viewers' picture packages
// The model viewer's: its sprites' package and the texture its scene binds.
constexpr uint32_t k_model_pictures_file = 1821, k_model_texture_file = 1490;
constexpr uint32_t k_text_count = 160;  // the texts the menu and the lists show: up to the music's last, 157

}  // namespace

void collection_words(Table& t) {
    collection_tasks(t);
    collection_loaders(t);
    collection_menu(t);
    collection_backdrop(t);
    collection_list_widget(t);
    image_viewer(t, k_sprite_viewer);
    image_viewer(t, k_picture_viewer);
    collection_music(t);
    model_viewer(t);
    model_scene(t);
    scene_mode_manager(t);
    screen_sequence(t);
}

void collection_files(Files& f) {
    std::vector<std::vector<uint8_t>> entries(k_frame_entry + 1);
    std::vector<uint16_t> types(k_frame_entry + 1, 0);
    entries[k_panel_picture] = tim2_picture(16, 16, 20);
    entries[k_mark_picture] = tim2_picture(8, 8, 40);
    entries[k_digits_picture] = tim2_picture(10 * k_digit_width, k_digit_height, 60);
    entries[k_highlight_picture] = tim2_picture(16, 8, 80);
    entries[k_frame_entry] = tim2_picture(32, 32, 100);
    for (uint32_t e : {k_panel_picture, k_mark_picture, k_digits_picture, k_highlight_picture, k_frame_entry})
        types[e] = 1;
    f[k_menu_file] = package_with(entries, types);
    f[k_text_file] = collection_texts(k_text_count);
    f[k_backdrop_cells] = std::vector<uint8_t>(16, 0);
    std::vector<std::vector<uint8_t>> pictures;
    for (uint32_t c = 0; c <= k_model_entries; ++c) pictures.push_back(tim2_picture(8, 8, 5 * c));
    f[k_model_pictures_file] = package_with(pictures, std::vector<uint16_t>(pictures.size(), 1));
    f[k_model_texture_file] = tim2_picture(16, 16, 7);
    for (uint32_t e = 0; e < k_sequence_entries; ++e) f[k_sequence_scenes + e] = {'S', 'C', 0, 0, 0, 0};
    for (uint32_t track = k_menu_track; track < k_first_list_track + k_list_tracks; ++track)
        f[track] = title_music(track);
    for (const auto& [file, v] :
         {std::pair{k_sprite_file, k_sprite_viewer}, std::pair{k_picture_file, k_picture_viewer}}) {
        std::vector<std::vector<uint8_t>> frames;
        for (uint32_t c = 0; c < v.entries + 2; ++c) frames.push_back(tim2_picture(8, 8, 3 * c));
        f[file] = package_with(frames, std::vector<uint16_t>(frames.size(), 1));
    }
}

}  // namespace road_disc
