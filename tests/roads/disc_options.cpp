// The options' part of the disc: the options menu's classes and its pages (the game settings,
// the sound page, the controller page with its button configuration, the memory-card page), and
// the files they read. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The files the options menu's resource table loads (by file index) and its stream.
constexpr uint32_t k_options_sprites = 2099;  // entry 0: the menu's 32 pictures, entry 31 its menu layout data
constexpr uint32_t k_options_texts = 2096;    // entry 1: the text package, a text list a variant
constexpr uint32_t k_options_extra = 12622;   // entry 2, which no page reads
constexpr uint32_t k_options_music = 118;     // the menu's stream
// The preview's scene: layout preset row 23 (the preview's set-up selects it), whose layout, texture
// and resident files the training part gives; its second cell data file is the options' own.
constexpr uint32_t k_preview_preset = 23, k_preview_cell_data = 2098;
// The menu's pictures that the sliders draw: the bar and its knob.
constexpr uint32_t k_knob_picture = 29, k_bar_picture = 30;

// The options menu task (0x4DC380 at +56) and its preview task (0x4DC3D0 at +56).
void options_menu_task(Table& t) {
    const uint32_t v = 0x004DC380;
    t.given(v + 68, 0x002C39C0, "OptionsMenuTask +68, the task's step: func_002C39C0, the options menu's per-frame step");
    t.given(v + 44, 0x002C5000, "OptionsMenuTask +44, the deletion the flow makes with 1: func_002C5000, its destructor");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(v + slot, 0x002C39B0,
                 "OptionsMenuTask's task scheduler slots (+56 child started, +64 and +76 end, +72 started): "
                 "func_002C39B0, the class's method that returns at once, beside its step (which of its three empty "
                 "methods stands there is not fixed)");
    const uint32_t p = 0x004DC3D0;
    t.given(p + 68, 0x002C5400, "the options preview task +68, the task's step: func_002C5400, its per-frame step");
    t.given(p + 44, 0x002C4ED0, "the options preview task +44, the deletion the menu's release makes with 1: func_002C4ED0");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(p + slot, 0x002CDEC0,
                 "the options preview task's scheduler slots (+56 child started, +64 and +76 end, +72 started): "
                 "func_002CDEC0, the method that does nothing beside the classes' destructor entries (nothing fixes "
                 "the slots)");
    // The main list's result jump 0x4B2830, results -1 to 4: the four page cases in their order in the
    // step, then the leave case for the last row and for a cancel.
    const uint32_t step = 0x002C39C0;
    const uint32_t cases[6] = {step + 0x974, step + 0x954, step + 0x95C, step + 0x964, step + 0x96C, step + 0x974};
    for (uint32_t k = 0; k < 6; ++k)
        t.chosen(0x004B2830 + 4 * k, cases[k],
                 "the options main list's result jump (results -1 to 4): rows 0 to 3 to the step's four page cases in "
                 "their order (the memory card, the game settings, the controller, the sound), row 4 (the last row, "
                 "text 4, every page's return) and a cancel to the leave case (nothing ties a row to a page)");
}

// The page classes: the OptionsPage base (0x4DC510) and its five kinds, each slot with the page's
// own operation or the base's.
void options_pages(Table& t) {
    struct Page {
        uint32_t table;
        const char* name;
        uint32_t destructor, result, build, update, release, text, commit, finished, alpha;
    };
    const Page pages[] = {
        {0x004DC510, "OptionsPage", 0x002CB7E0, 0x002CB780, 0x002CB770, 0x002CB360, 0x002CB770, 0x002CB390, 0x002CB7D0, 0x002CB790, 0x002C44E0},
        {0x004DC4E0, "OptionsMainPage", 0x002CDDC0, 0x002CB780, 0x002CB3F0, 0x002CB360, 0x002CB770, 0x002CB390, 0x002CB7D0, 0x002CB790, 0x002C44E0},
        {0x004DC480, "MemoryCardPage", 0x002CDC60, 0x002CB780, 0x002CA6A0, 0x002CA310, 0x002CAA30, 0x002CA660, 0x002CA9E0, 0x002CB790, 0x002C44E0},
        {0x004DC4B0, "GameSettingsPage", 0x002CDD10, 0x002CB780, 0x002CABF0, 0x002CAA80, 0x002CB320, 0x002CABB0, 0x002CB2C0, 0x002CB230, 0x002C44E0},
        {0x004DC450, "SoundSettingsPage", 0x002CDBB0, 0x002CB780, 0x002C98D0, 0x002C96A0, 0x002CA260, 0x002C9870, 0x002CA150, 0x002CA080, 0x002C44E0},
        {0x004DC420, "ControllerSettingsPage", 0x002CDAF0, 0x002CB780, 0x002C7FA0, 0x002C7800, 0x002C7D80, 0x002C60B0, 0x002C65C0, 0x002C7970, 0x002CDBA0},
    };
    for (const Page& p : pages) {
        const std::string n = p.name;
        const bool base = p.table == 0x004DC510, main = p.table == 0x004DC4E0;
        const bool settings = p.table == 0x004DC4B0 || p.table == 0x004DC450, controller = p.table == 0x004DC420;
        t.given(p.table + 8, p.destructor, reading(n + " +8, the deleting destructor the menu's page switch calls with 1"));
        t.chosen(p.table + 12, p.result,
                 reading(n + " +12, the result the menu reads: func_002CB780, the selection that returns the widget's "
                             "decided row, which no page replaces (which class holds it is left to the disc)"));
        if (base)
            t.chosen(p.table + 16, p.build,
                     reading(n + " +16, the build, which every kind replaces: func_002CB770, the base's empty method"));
        else
            t.given(p.table + 16, p.build, reading(n + " +16, the build (text reference, picture table)"));
        if (p.update == 0x002CB360)
            t.chosen(p.table + 20, p.update,
                     reading(n + " +20, the per-frame update: func_002CB360, the update without selectors (the base's, "
                                 "which the main page keeps)"));
        else
            t.given(p.table + 20, p.update, reading(n + " +20, the per-frame update"));
        if (base || main)
            t.chosen(p.table + 24, p.release,
                     reading(n + " +24, the release its destructor calls first: func_002CB770, the base's empty method "
                                 "(the page builds nothing but its widget)"));
        else
            t.given(p.table + 24, p.release, reading(n + " +24, the release its destructor calls first"));
        if (base)
            t.chosen(p.table + 28, p.text,
                     reading(n + " +28, the caption's text number, which every kind replaces: the main page's"));
        else
            t.given(p.table + 28, p.text, reading(n + " +28, the caption's text number for the row under the cursor"));
        if (base || main)
            t.chosen(p.table + 32, p.commit, reading(n + " +32, the accept: func_002CB7D0, the base's empty method"));
        else
            t.given(p.table + 32, p.commit, reading(n + " +32, the accept (the commit into the options record)"));
        t.chosen(p.table + 36, 0x002CB7D0,
                 reading(n + " +36, the close the menu calls once on leaving: func_002CB7D0, the base's empty method "
                             "(no page replaces it)"));
        if (settings || controller)
            t.given(p.table + 40, p.finished, reading(n + " +40, the finished query"));
        else
            t.chosen(p.table + 40, p.finished,
                     reading(n + " +40, the finished query: func_002CB790, the base's, the widget's finished query "
                                 "(1 without a widget)"));
        if (controller)
            t.given(p.table + 44, p.alpha, reading(n + " +44, the title's alpha: func_002CDBA0, the page's fade level +60"));
        else
            t.chosen(p.table + 44, p.alpha,
                     reading(n + " +44, the alpha of the menu's title picture: func_002C44E0, the method beside the "
                                 "page switch that answers 1.0 (the title stays shown on the pages that do not fade it)"));
    }
}

// The preview's scene: a plain cell layout (the LayoutOwner's own tables, 0x4C9E10 at +56), which
// the preview selects a preset for, builds at once and hangs in its view.
void preview_layout(Table& t) {
    const uint32_t v = 0x004C9E10;
    t.chosen(v + 140, 0x0016B540,
             "LayoutOwner +140, which the preview's set-up calls with (23, 1, 0): func_0016B540, the starter that "
             "selects a preset row by index and builds at once for a non-zero second argument, with a parent task "
             "as the third (its arguments are the call's; nothing else gives the slot)");
    t.chosen(v + 156, 0x00164EB0,
             "LayoutOwner +156, the busy query the preview and the menu wait on: func_00164EB0, the layout library's "
             "test of the task state word, 1 unless the task is not started or has ended (as the backdrop's)");
    t.chosen(v + 168, 0x00168280,
             "LayoutOwner +168, which the preview calls with its view's two nodes once the scene is built: "
             "func_00168280, the layout's attach to the scene with its two scene parts");
    t.chosen(v + 176, 0x00167F00,
             "LayoutOwner +176, which the preview's leave calls with the same two nodes: func_00167F00, the layout's "
             "detach, the attach's reverse");
    t.chosen(v + 164, 0x001685F0,
             "LayoutOwner +164, the readiness the preview's end waits on: func_001685F0, the layout's ready query");
    t.chosen(0x0048FF10 + 76 * k_preview_preset + 44, k_preview_cell_data,
             "layout preset 23 +44, the second cell data file, which the preview's deferred cell start waits for "
             "(a row without it stays in the build's step 302): an empty package of the options' own (disc data; no "
             "stage the select offers uses the row)");
    t.chosen(0x004C9E60 + 16, 0x002A1CF0,
             "LayoutOwner's Node part (+208, table 0x4C9E60) +16, the update the scene root's walk calls once the "
             "preview has hung the layout under it: nothing gives the slot; func_002A1CF0, the Node's plain update "
             "(the world matrix, then the children), as the backdrop layout's Node part");
    t.chosen(v + 192, 0x00162D30,
             "LayoutOwner +192, which the preview calls each frame with the frame time: func_00162D30, the cell "
             "layout's frame step of its marker objects by the frame step, reached only through the layout's table "
             "(the one method of the class with that argument)");
    t.given(v + 68, 0x00165F10,
            "LayoutOwner +68, the task's step: func_00165F10, the cell layout's per-frame builder driver, which the "
            "cell part's deferred start runs and which ends the task when done");
    t.given(v + 44, 0x00162F60, "LayoutOwner +44, the deletion the preview makes with 1: func_00162F60, the layout's destructor");
}

// The pages' menu widget, the mode-menu widget (0x4D8A90 at +56): the slot the pages call after the
// show that the other menus leave alone.
void page_widget(Table& t) {
    t.chosen(0x004D8A90 + 124, 0x00225410,
             "the mode-menu widget +124, which every options page calls with 0 after the show (and the widget layout "
             "with 1 for an item past the widget's extent): func_00225410, the item list's broadcast of the hidden "
             "flag to its part, its items (their +136, the slot the layout sets for each row) and its highlight, the "
             "one broadcast that takes such a flag");
}

// The selectors of the settings pages: the ArrowSelector base (0x4DC5C0 at +208) and its two kinds,
// the ListSelector (0x4DC580) and the SliderSelector (0x4DC540), each slot with its class's operation.
void selectors(Table& t) {
    struct Slot {
        uint32_t slot;
        const char* role;
        uint32_t base, slider, list;
    };
    const Slot slots[] = {
        {12, "the per-frame update", 0x002CCDC0, 0x002CB860, 0x002CC0D0},
        {16, "the release each destructor level calls", 0x002CDA90, 0x002CBFE0, 0x002CCCA0},
        {20, "the readiness query", 0x002CDA20, 0x002CBF20, 0x002CCB80},
        {28, "the hide", 0x002CD9C0, 0x002CBE60, 0x002CCAB0},
        {32, "the step up (right)", 0x002CD920, 0x002CD920, 0x002CD920},
        {36, "the step down (left)", 0x002CD880, 0x002CD880, 0x002CD880},
        {40, "the value setter", 0x002CD840, 0x002CD840, 0x002CD840},
        {44, "the value display", 0, 0x002CBDF0, 0x002CC960},
        {48, "the place", 0x002CD0E0, 0x002CB920, 0x002CC330},
        {56, "the build", 0, 0x002CB970, 0x002CC350},
    };
    for (const Slot& s : slots) {
        if (s.base)
            t.given(0x004DC5C0 + s.slot, s.base, reading("ArrowSelector +" + std::to_string(s.slot) + ", " + s.role));
        t.given(0x004DC540 + s.slot, s.slider, reading("SliderSelector +" + std::to_string(s.slot) + ", " + s.role));
        t.given(0x004DC580 + s.slot, s.list, reading("ListSelector +" + std::to_string(s.slot) + ", " + s.role));
    }
    t.chosen(0x004FFCE0, f32_bits(30.0f),
             "the selectors' arrow bounce period: 30 frame-time units, half a second at 60 frames (disc data)");
    t.chosen(0x004FFCE4, f32_bits(4.0f), "the selectors' arrow bounce distance: 4 pixels outward (disc data)");
    t.chosen(0x004FFCE8, f32_bits(24.0f),
             "the options pages' widget row pitch (their +144): 24 pixels a row, the rows' step down the page (disc "
             "data)");
    // The game settings' value texts: lists of words ended by -1, each a text number of the options
    // text list; the level's values 0 to 3 (the record keeps 1 to 3), the time setting's 0 to 3.
    const uint32_t level[5] = {10, 11, 12, 13, 0xFFFFFFFF}, time[5] = {14, 15, 16, 17, 0xFFFFFFFF};
    for (uint32_t k = 0; k < 5; ++k) {
        t.chosen_numbers(0x00410FE0 + 4 * k, level[k],
                         "the game settings' level selector texts: texts 10 to 13 for the values 0 to 3, then the end "
                         "(-1); the record's level is 1 to 3 (disc data)");
        t.chosen_numbers(0x00411000 + 4 * k, time[k],
                         "the game settings' time selector texts: texts 14 to 17 for the time settings 0 to 3 (300, "
                         "600, 999 and no limit), then the end (disc data)");
    }
    const uint32_t output[3] = {18, 19, 0xFFFFFFFF};
    for (uint32_t k = 0; k < 3; ++k)
        t.chosen_numbers(0x00411018 + 4 * k, output[k],
                         "the sound page's output mode texts: texts 18 and 19 for normal and mono output, then the "
                         "end (disc data)");
    // The sound page's sliders: the bar and the knob, pictures of the menu's picture table.
    t.chosen(0x004FFCF8, k_bar_picture,
             "the sliders' bar picture number: picture 30, whose width the slider's build takes as its value field's "
             "widest width (the field a slider shows is its bar; disc data)");
    t.chosen(0x004FFCFC, k_knob_picture,
             "the sliders' knob picture number: picture 29, a small upright picture beside the bar (disc data)");
}

// The controller page: its eleven rows (the eight buttons, the vibration, the defaults, the
// return), their choices and pictures, the action codes a button row's choices stand for, the
// actions every player must have, the player captions, the panel's fade and the pad picture.
void controller_page(Table& t) {
    // The row descriptors (0x411050, 24 bytes each): place (x, y, depth), the choice list's pointer,
    // which the build replaces on its stack, and the pictures: the row's frame, its selection, its
    // choice marker and its arrows (-1 none). The choice rows 0 to 8 have a marker and arrows; the
    // defaults and the return have neither.
    for (uint32_t i = 0; i < 11; ++i) {
        const uint32_t d = 0x00411050 + 24 * i;
        const bool choices = i <= 8;
        t.chosen(d + 0, f32_bits(272.0f),
                 "the controller page's rows' x: right of the pad picture, which stands at 48 (disc data)");
        t.chosen(d + 4, f32_bits(84.0f + 26.0f * (float)i),
                 "the controller page's rows' y: one under the other from the pad picture's top, 26 pixels apart (disc "
                 "data)");
        t.chosen(d + 8, f32_bits(5000.0f),
                 "the controller page's rows' depth: the page's depth, as the pad picture's and the title's (disc data)");
        t.chosen_numbers(d + 16, (2 + i) | 13u << 16,
                         "the controller page's row pictures a and b: the row's frame, picture 2 + row (one for each "
                         "button and row), and its selection, picture 13, the one frame every row shows when it is the "
                         "current one (disc data)");
        t.chosen_numbers(d + 20, choices ? (14u | 15u << 16) : 0xFFFFFFFFu,
                         choices ? "the controller page's choice rows' pictures c and d: the choice marker, picture 14, "
                                   "and the arrows, picture 15 (disc data)"
                                 : "the controller page's defaults and return rows: no marker and no arrows (-1, -1), rows "
                                   "without choices to step (disc data)");
    }
    // The button rows' choices (0x411030, ten halfwords): the text of each action 0 to 8, then the
    // end; choice c is the action the code table's word c names.
    for (uint32_t k = 0; k < 5; ++k)
        t.chosen_numbers(0x00411030 + 4 * k, k < 4 ? (20 + 2 * k) | (21 + 2 * k) << 16 : 28u | 0xFFFFu << 16,
                         "the controller page's button rows' choices: texts 20 to 28, the names of the actions 0 to 8, "
                         "then the end (-1; disc data)");
    t.chosen_numbers(0x004FFD08, 29u | 30u << 16,
                     "the vibration row's choices: texts 29 and 30, on (choice 0, the vibration word 1) and off (disc "
                     "data)");
    t.chosen_numbers(0x004FFD0C, 0xFFFF, "the vibration row's choices' end (-1)");
    t.chosen_numbers(0x004FFD10, 31u | 0xFFFFu << 16,
                     "the defaults row's choices: text 31, its one choice, then the end (disc data)");
    t.chosen_numbers(0x004FFD14, 4u | 0xFFFFu << 16,
                     "the return row's choices: text 4, every page's return, then the end (disc data)");
    for (uint32_t k = 0; k < 5; ++k)
        t.chosen_numbers(0x004B2810 + 4 * k, k < 4 ? (2 * k) | (2 * k + 1) << 16 : 8u,
                         "the button rows' action codes by choice: choice c stands for action c, 0 to 8, in the order "
                         "of the choices' texts (disc data)");
    for (uint32_t k = 0; k < 3; ++k)
        t.chosen_numbers(0x00411158 + 4 * k, (2 * k + 1) | (2 * k + 2) << 16,
                         "the six actions every player must have: 1 to 6, the actions the controller defaults assign "
                         "(1, 2, 3, 4, 5, 0, 6, 0), so that the defaults pass the check (disc data)");
    t.chosen_numbers(0x004FFD00, 57, "player 1's caption on the controller page: text 57 (disc data)");
    t.chosen_numbers(0x004FFD04, 58, "player 2's caption on the controller page: text 58 (disc data)");
    t.chosen(0x004A9088, f32_bits(0.05f),
             "the controller page's panel fade: 0.05 of full opacity a frame-time unit, a third of a second at 60 "
             "frames (disc data)");
}

// The plain TextWindow (0x4C8B80 at +768, its text element part's table 0x4C8B88 at +24): the
// selectors' value texts, the option rows' labels and the title panel's caption.
void text_window(Table& t) {
    const uint32_t v = 0x004C8B80;
    t.given(v + 156, 0x00143130, "TextWindow +156, the deletion with 1 its owners make: func_00143130, its destructor");
    t.chosen(v + 172, 0x001434F0,
             "TextWindow +172, the show with a draw context its owners make: func_001434F0, the window's show (the "
             "text element's show with the argument, the owner's hide flag cleared)");
    t.chosen(v + 176, 0x001434C0,
             "TextWindow +176, the hide its owners make: func_001434C0, the window's hide (the owner's hide flag set, "
             "the text element's draw request)");
    t.chosen(v + 184, 0x00143530,
             "TextWindow +184, the refresh its owners call after setting its text and every frame: func_00143530, "
             "the window's per-frame state machine, which types the message the text number selects");
    t.given(v + 180, 0x00144AD0, "TextWindow +180, the message selection: func_00144AD0, the window's");
    t.given(v + 152, 0x00143BF0, "TextWindow +152, the text-code handler the typing calls: func_00143BF0, the window's");
    text_element_class(t, 0x004C8B88, "TextWindow's text element part",
                       {{8, 0x001451C0, "the deleting destructor from the part at +16: func_001451C0 (-16), the window's destructor"},
                        {116, 0x00145E50, "the canvas clear, which the text sprite's build makes last: func_00145E50, the text element's"},
                        {120, 0x00145DB0, "the canvas placement at a float position: func_00145DB0, the text element's"},
                        {124, 0x00145D10, "the canvas fill rectangle: func_00145D10, the text element's"},
                        {132, 0x00146240, "the readiness its owners ask: func_00146240, the text element's readiness"},
                        {128, 0x001451A0,
                         "the line break the text drawing func_001467C0 calls at code 1, which the window extends: "
                         "func_001451A0 (-16), the window's line break that records the widest line"}});
    root_slots(t, 0x004C8C40, "TextWindow");
    // The labelled window's line break (its typing's code 1), the text window's own, which it does not
    // replace (TextWindow's +148 stands with the closing roll's part, the boxed text's with the flow's).
    t.chosen(0x004DBB80 + 148, 0x00144A10,
             "the labelled window +148, the line break the text-code handler calls on a text's code 1: func_00144A10, "
             "the text window's line break that records the widest line, which the class does not replace (nothing "
             "gives the slot)");
}

}  // namespace

void options_words(Table& t) {
    options_menu_task(t);
    options_pages(t);
    preview_layout(t);
    page_widget(t);
    selectors(t);
    controller_page(t);
    text_window(t);
}

void options_files(Files& f) {
    // The menu's pictures: 32 small pictures of their own shades, the last also the menu layout data
    // the pages' widgets are set up from (a frame picture, as the system's variant package holds).
    std::vector<std::vector<uint8_t>> pictures;
    // The sliders' knob is a small upright picture and their bar a wide one, the knob's 112 pixels of
    // travel and a knob's width at each end.
    for (uint32_t i = 0; i < 31; ++i)
        pictures.push_back(i == k_bar_picture ? tim2_picture(132, 8, 7 * i)
                           : i == k_knob_picture ? tim2_picture(8, 16, 7 * i) : tim2_picture(16, 16, 7 * i));
    pictures.push_back(tim2_picture(11 * 8, 8, 0));
    f[k_options_sprites] = package_with(pictures, std::vector<uint16_t>(pictures.size(), 1));
    // The texts: a text list a variant, every text an empty message.
    f[k_options_texts] = resource_package(std::vector<std::vector<uint8_t>>(7, message_table(64)));
    f[k_options_extra] = resource_package({});
    f[k_options_music] = title_music(k_options_music);  // the menu's stream, as the title's
    f[k_preview_cell_data] = resource_package({});
}

}  // namespace road_disc
