// The flow's part of the disc: the top-level flow's jump tables, the save-data load and the movie
// before the title, the title scene with its drum menu, and the modes' screens up to a battle's
// start. Each word with its reading, as in road_disc.cpp.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/guest/cri_adx/adx_reference.h"
#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The flow's per-frame method and its case entries, by their offsets in it.
constexpr uint32_t k_flow = 0x0013D450;
constexpr uint32_t k_boot_state = 0x3C, k_item_menu_state = 0x4C, k_to_boot = 0x5C, k_variant_select = 0x6C,
                   k_save_data = 0x110, k_slide_show = 0x120, k_movie = 0x130, k_selection = 0x140, k_random_battle = 0x150,
                   k_overlay_screen = 0x160, k_stage_flow = 0x170, k_battle_loop = 0x22C, k_ladder = 0x314, k_survival = 0x3E0,
                   k_time_trial = 0x3F0, k_collection = 0x4B4, k_options = 0x548;

// The title's seven drum entries and the modes they lead to, in the entries' order: each entry's
// confirmed value v is its index, the selection state turns it into state 11 + v.
struct Mode {
    uint32_t entry;
    const char* name;
};
constexpr Mode k_modes[7] = {
    {k_stage_flow, "the stage flow (story)"}, {k_battle_loop, "the battle loop (versus)"}, {k_ladder, "the ladder"},
    {k_survival, "the survival"},             {k_time_trial, "the time trial"},            {k_collection, "the collection"},
    {k_options, "the options"},
};
// The archive files of the title and its drum menu.
constexpr uint32_t k_title_file = 2300;            // the title's picture package (chosen)
constexpr uint32_t k_title_music = 115;            // the stream the title waits on (its file index)
constexpr uint32_t k_menu_music = 116, k_select_music = 117;  // the drum menu's and the select's streams
constexpr uint32_t k_launcher_file = 1854;         // the launcher's sprite package (its resource id)
constexpr uint32_t k_launcher_text_file = 3496;    // the launcher's second resource (its resource id)
constexpr uint32_t k_launcher_pictures = 22;       // the drum's frames: entries 3-9, glow 14-21, frame 10
// The 3D backdrop's files, named by its layout preset row (chosen indices).
constexpr uint32_t k_backdrop_preset = 4;          // the preset the launcher selects
constexpr uint32_t k_backdrop_layout = 2301, k_backdrop_textures = 2302, k_backdrop_resident = 2303, k_backdrop_cells = 2304;

// The three states the title's time-out rotates through, the first being the random battle.
constexpr uint32_t k_attract_states[3] = {2, 3, 9};

void flow_table(Table& t) {
    // The flow's jump table 0x418950, one case entry a state.
    const uint32_t table = 0x00418950;
    t.given(table + 4 * 1, k_flow + k_boot_state,
            "top-level flow's state 1 (the state the preparation and the +0x5c entry set): the boot state, which every "
            "state outside the table also runs; it loads the sound bank and sets state 4 (the European release code)");
    t.given(table + 4 * 4, k_flow + k_variant_select,
            "top-level flow's state 4 (set by the European boot state and by the item menu's CIRCLE): the variant "
            "select, which the Japanese boot state replaces by resetting the variant itself and going to state 5");
    t.given(table + 4 * 5, k_flow + k_save_data,
            "top-level flow's state 5 (the variant select's next, and the Japanese boot state's): the save-data state, "
            "which asks whether to load and goes on to state 6: of the states the flow writes, 5 is the one left for "
            "the save-data state's case (1 is the boot, 4 the variant select, 7 the selection, 11 to 17 the modes it "
            "picks, 8 comes only with the other release code, and the save-data state cannot be its own next, 6)");
    t.chosen(table + 4 * 6, k_flow + k_movie,
             "top-level flow's state 6 (the selection state's result outside -1 to 6, and the save-data state's next): "
             "the movie state, which goes on to state 7");
    t.given(table + 4 * 7, k_flow + k_selection,
            "top-level flow's state 7 (the next state of every create-and-wait state): the selection state, which "
            "builds the title scene (class table 0x4D9E20) and picks the next state from its result");
    for (uint32_t v = 0; v < 7; ++v)
        t.chosen(table + 4 * (11 + v), k_flow + k_modes[v].entry,
                 "top-level flow's states 11 to 17 (the selection state's results 0 to 6, the title's drum entries): "
                 "the seven modes that run one mode task and go back to state 7 (stage flow, battle loop, ladder, "
                 "survival, time trial, collection, options), in the drum's order (nothing ties an entry to a mode)");
    const uint32_t attract[3] = {k_random_battle, k_slide_show, k_overlay_screen};
    for (uint32_t k = 0; k < 3; ++k)
        t.chosen(table + 4 * k_attract_states[k], k_flow + attract[k],
                 "top-level flow's states 2, 3 and 9 (the rotation's values, the title's time-out): the random battle, "
                 "the slide show and the overlay screen, the three states that run without a player's choice and go "
                 "back to state 7");
    for (uint32_t s : {0u, 8u, 10u})
        t.chosen(table + 4 * s, k_flow + k_to_boot,
                 "top-level flow's states 0, 8 and 10, which no European state sets: the entry that sets state 1");
    // The selection's result table 0x418920: result -1 (the title's music ended) rotates, results
    // 0 to 6 (a drum entry confirmed) give states 11 to 17.
    t.chosen(0x00418920, 0x0013C900 + 0x1A8,
             "selection state's result table, result -1 (the title closed when its music ended, without a choice): "
             "the rotation among three states");
    for (uint32_t v = 0; v < 7; ++v)
        t.chosen(0x00418920 + 4 * (v + 1), 0x0013C900 + 0x138 + 0x10 * v,
                 "selection state's result table, results 0 to 6 (the drum entry confirmed): the case that sets state "
                 "11 + result, the result's mode");
    for (uint32_t k = 0; k < 3; ++k) {
        t.chosen(0x003DA570 + 4 * k, k_attract_states[k],
                 "the selection's rotation with a non-zero release code: the random battle's, the slide show's and the "
                 "overlay screen's states, in turn");
        t.chosen(0x003DA560 + 4 * k, k_attract_states[k], "the selection's rotation with release code 0: as the other");
    }
}

// The save-data state's task: the flow's own subclass of the SaveFlow, whose tables hold the
// SaveFlow's operations (the subclass adds no fields, only its tables).
void save_data_state(Table& t) {
    const uint32_t v = 0x004C89B0;
    t.given(v + 100, 0x002D9D90,
            "the flow's SaveFlow subclass +100, which the save-data state calls right after storing the tables: "
            "func_002D9D90, the SaveFlow's set-up");
    t.given(v + 104, 0x002D9CD0,
            "the flow's SaveFlow subclass +104, called when the object finishes and first in its destructor: "
            "func_002D9CD0, the SaveFlow's release");
    t.given(v + 68, 0x002D9C50, "the flow's SaveFlow subclass +68, the task's step: func_002D9C50, the SaveFlow's step");
    t.given(v + 44, 0x0013DAD0,
            "the flow's SaveFlow subclass +44, the deletion the flow makes with 1: func_0013DAD0, the derived class's "
            "destructor");
    task_slots(t, v);
}

// The save-data state's caption, the labelled window whose builder sets its widget's extent: the
// extent is the frame part's cell size (+24/+28), the square of the picture's cell side that the
// widget layout sets and that the nine-slice layout writes too.
void save_data_caption(Table& t) {
    t.chosen(0x004DBC40 + 144, 0x002286A0,
             "the labelled window's widget +144, the extent set from a pointer to two floats: func_002286A0, the "
             "widget's forwarder to the active part's +28 with the pointer (nothing says which forwarder the slot "
             "holds; the extent is the part's cell size, which the layout makes the picture's cell side)");
    t.chosen(0x004D8FE0 + 28, 0x0022A860,
             "the frame part +28, the cell size set from two floats: func_0022A860, the header setter of +24/+28 (the "
             "accessor copies are alike; which stage's table holds which is not fixed)");
    t.chosen(0x004D8FE0 + 32, 0x0022A8A0,
             "the frame part +32, the cell size query: func_0022A8A0, the header accessor that returns object + 24, "
             "the copy after the frame part's position and size queries");
    t.chosen(0x004DBC40 + 148, 0x00228640,
             "the labelled window's widget +148, the margins (x, y) its label is inset by: func_00228640, the "
             "forwarder to the active part's +32, the cell size: the frame's border is one cell wide");
    t.given(0x004DBB80 + 188, 0x001450F0,
            "the caption +188, which the save flow calls with the address of an s16 (its message id, 0xFFFF after "
            "the set-up): func_001450F0, the text window's pad-port setter from a pointer to an s16 (-1 both ports), "
            "by elimination the window's one method taking such a pointer");
    t.given(0x004DBB80 + 172, 0x002BB2D0,
            "the caption +172, called with a view's element member or 0: func_002BB2D0, the labelled window's attach "
            "of its label and active part to that scene (its table at +768 takes the window itself)");
    t.given(0x004DBC40 + 68, 0x002BBB20,
            "the labelled window's widget +68, the task's step, which the scheduler makes with the widget (window + "
            "812): func_002BBB20 (-812), the labelled window's frame update");
    t.chosen(0x004DBC40 + 156, 0x002285A0,
             "the labelled window's widget +156, the fade level its fade step reads: func_002285A0, the forwarder to the "
             "active part's opacity query, the level +152 writes as the part's opacity");
    t.given(0x004DBB80 + 152, 0x00143BF0,
            "the caption +152, the text-code handler its typing loop calls with the code after an escape: "
            "func_00143BF0, the text window's, which the caption does not replace");
}

}  // namespace

// The element base of such a class (its column of k_element_slots, its name, its detach).
void element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own,
                   uint32_t ElementSlot::*column, const char* base, uint32_t detach) {
    auto replaced = [&](uint32_t slot) {
        for (const Replaced& r : own)
            if (r.slot == slot) return true;
        return false;
    };
    for (const Replaced& r : own)
        t.given(table + r.slot, r.function, reading(std::string(name) + " +" + std::to_string(r.slot) + ": " + r.role));
    for (const ElementSlot& e : k_element_slots)
        if (!replaced(e.slot))
            t.given(table + e.slot, e.*column,
                    reading(std::string(name) + " +" + std::to_string(e.slot) + ": the " + base + " element's " +
                            e.role + ", which the class does not replace"));
    if (!replaced(32))
        t.given(table + 32, detach,
                reading(std::string(name) + " +32, the removal request's first call: the " + base + " element's detach"));
}
void sprite_element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own) {
    element_class(t, table, name, own, &ElementSlot::sprite, "sprite", 0x0014DBD0);
}

// A class over the TextElement (a TextSprite over the sprite element): the text element replaces the
// element's draw update, show and draw request with its own, which keep its icon parts in step.
void text_element_class(Table& t, uint32_t table, const char* name, std::vector<Replaced> own) {
    const Replaced text[] = {
        {24, 0x00147110,
         "the release its destructor level calls first: func_00147110, the text element's release of its icon parts "
         "(the text sprite's destructor then releases the canvas through its own table), which the class does not "
         "replace"},
        {36, 0x00145880, "the draw update: func_00145880, the text element's, which the class does not replace"},
        {112, 0x00146410, "show in a given layer: func_00146410, the text element's show, which the class does not replace"},
        {44, 0x00146360, "the draw request: func_00146360, the text element's, which the class does not replace"},
    };
    for (const Replaced& r : text) {
        bool mine = false;
        for (const Replaced& o : own) mine |= o.slot == r.slot;
        if (!mine) own.push_back(r);
    }
    sprite_element_class(t, table, name, own);
}

// A class over the rectangle element that keeps its methods but for those it replaces.
void rect_element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own) {
    element_class(t, table, name, own, &ElementSlot::rect, "rectangle", 0x0014C9A0);
}

namespace {

// The fade panel of the drum menu and the select: its FadeElement (a rectangle element) and its
// ScreenFade of the derived class.
void fade_panel(Table& t) {
    rect_element_class(t, 0x004CAF40, "FadeElement", {{8, 0x00178600, "the deleting destructor: func_00178600"}});
    root_slots(t, 0x004CAFB4, "FadeElement");
    t.given(0x004CAF30 + 8, 0x001730B0, "the fade panel's ScreenFade (0x4CAF30) +8, show: func_001730B0, the ScreenFade's, kept");
    t.given(0x004CAF30 + 12, 0x001734B0, "the fade panel's ScreenFade +12, hide: func_001734B0, the ScreenFade's, kept");
}

// The caption's corner icon, an IconSprite: a sprite element (the class its constructor builds)
// with a destructor of its own; its set-up and step call the element's draw update.
void icon_sprite(Table& t) {
    sprite_element_class(t, 0x004C8C70, "IconSprite",
                         {{8, 0x00145680, "the deleting destructor (flags 1 destroy and free): func_00145680, its destructor"}});
    const uint32_t root = 0x004C8D00;
    t.given(root + 20, 0x001474D0, "IconSprite's RootObject +20, the draw step: func_001474D0, the icon's draw request through its entry");
    t.given(root + 24, 0x001474C0, "IconSprite's RootObject +24, the readiness query: func_001474C0, the icon's readiness through its entry");
    t.given(root + 28, 0x0013C4E0, "IconSprite's RootObject +28: func_0013C4E0, the RootObject's hidden-byte setter, which the icon does not replace");
    t.given(root + 32, 0x0013C4F0, "IconSprite's RootObject +32, the query before drawing: func_0013C4F0, the RootObject's (answers u8 +8)");
}

// The caption's text element part (its table at +24 takes the part at +16).
void caption_text_element(Table& t) {
    // The text window's typing calls the placement (+120, a cursor code) and the fill (+124, at the
    // message end) on the label's text part, and the text drawing the line break (+128, code 1): the
    // caption keeps the text element's canvas operations and the text window's line break.
    text_element_class(t, 0x004DBB88, "the caption's text element part",
                       {{8, 0x002BBA70, "the deleting destructor from the part at +16: func_002BBA70 (-16), the window's destructor"},
                        {120, 0x00145DB0,
                         "the canvas placement at a float position its label's typing makes at a cursor code: "
                         "func_00145DB0, the text element's, which the caption does not replace"},
                        {124, 0x00145D10,
                         "the canvas fill rectangle its label's typing makes at the message end: func_00145D10, the "
                         "text element's, which the caption does not replace"},
                        {128, 0x001451A0,
                         "the line break the text drawing func_001467C0 calls at code 1: func_001451A0 (-16), the "
                         "text window's line break that records the widest line, which the caption's label keeps"}});
}

// The message window's items, MenuItemText: text elements with their own destructor; the item
// list hands the out-of-view flag (+136) and the readiness (+132) to the text element's hide flag
// and readiness.
void menu_item_text(Table& t) {
    text_element_class(t, 0x004D8B50, "MenuItemText",
                       {{8, 0x00223D10, "the deleting destructor: func_00223D10, the item's destructor"},
                        {136, 0x00146160,
                         "the out-of-view flag the layout and the broadcasts pass (1 = outside): func_00146160, the "
                         "text element's hide flag"},
                        {132, 0x00146240, "the readiness check the broadcasts make: func_00146240, the text element's readiness"},
                        {116, 0x00145E50,
                         "the canvas clear, which the text sprite's build makes last: func_00145E50, the text "
                         "element's, which the item does not replace"},
                        {128, 0x00146A80,
                         "the line break the text drawing calls at code 1: func_00146A80, the text element's, which "
                         "the item does not replace"}});
    // Its RootObject part's table, which the layer's draw asks for the draw gate of each item.
    root_slots(t, 0x004D8BDC, "MenuItemText");
}

// The message window's cursor highlight, its sprite pool and its sprites (the item list's
// broadcasts call the highlight's +36 attach, +28 hide flag, +24 readiness, +20 draw step; the
// highlight hands them to its pool at +12, +24, +20, +16, the pool to its sprites).
void cursor_highlight(Table& t) {
    const uint32_t h = 0x004D8D20, pool = 0x004D8D50, sprite = 0x004D8D70;
    t.given(h + 8, 0x002264A0, "CursorHighlight +8: func_002264A0, its deleting destructor");
    t.chosen(h + 12, 0x00226D40,
             "CursorHighlight +12, the release hook its destructor calls first: func_00226D40, the highlight's release "
             "(the band deleted, the sprites detached), which no code calls directly");
    t.given(h + 36, 0x00226C10,
            "CursorHighlight +36, which the item list's attach broadcast calls with the scene: func_00226C10, the "
            "forwarder of its argument to the band's +48 and the pool's +12");
    t.given(h + 28, 0x00226AC0,
            "CursorHighlight +28, which the item list's hide-flag broadcast calls with the flag: func_00226AC0, the "
            "forwarder to the band root's +28 (the hidden byte) and the pool's +24");
    t.given(h + 24, 0x00226B30,
            "CursorHighlight +24, the readiness the item list's readiness broadcast asks: func_00226B30, the forwarder "
            "that answers from the band root's +24 and the pool's +20");
    t.given(h + 20, 0x00226BB0,
            "CursorHighlight +20, which the item list's draw broadcast calls: func_00226BB0, the forwarder to the "
            "band's +44 and the pool's +16");
    t.given(pool + 8, 0x00225DF0, "HighlightSpritePool +8: func_00225DF0, its deleting destructor");
    t.given(pool + 20, 0x00226E50,
            "HighlightSpritePool +20, the readiness the highlight asks: func_00226E50, the pool's forwarder that "
            "answers from each sprite's +16");
    t.given(pool + 16, 0x00226ED0,
            "HighlightSpritePool +16, the draw step the highlight passes on: func_00226ED0, the pool's forwarder to "
            "each sprite's +12 (the one without an argument or an answer)");
    t.chosen(pool + 24, 0x00226DD0,
             "HighlightSpritePool +24, the hide flag the highlight passes on with its argument: func_00226DD0, the "
             "forwarder to each sprite's +20 with the argument (the pool's two forwarders with an argument are alike; "
             "each pair of slots shifts by one as the highlight's does)");
    t.chosen(pool + 12, 0x00226F40,
             "HighlightSpritePool +12, the attach the highlight passes on with the scene: func_00226F40, the forwarder "
             "to each sprite's +8 with the argument");
    t.given(sprite + 16, 0x00227120,
            "HighlightSprite +16, the readiness the pool asks: func_00227120, the answer of its element root's +24");
    t.given(sprite + 12, 0x00227150, "HighlightSprite +12, the draw step the pool passes on: func_00227150, its element's +44");
    t.chosen(sprite + 20, 0x002270F0,
             "HighlightSprite +20, the hide flag the pool passes on: func_002270F0, its element root's +28 with the "
             "argument (the hidden byte)");
    t.chosen(sprite + 8, 0x00227180,
             "HighlightSprite +8, the attach the pool passes on: func_00227180, its element's +112 with the argument "
             "(show in a given layer)");
}

// The strip element classes (the highlight's band, the title's picture, the screens' sprites):
// each class's own methods of the roles its callers name; the show in a given layer is at +48,
// where the highlight, the title and the screens' sprites call it with a scene's element part.
void strip_elements(Table& t) {
    const struct { uint32_t table, root; const char* name; uint32_t f[10]; } k[] = {
        {0x004C8ED0, 0x004C8F04, "ColourStripElement",
         {0x0014B980, 0x0014B3D0, 0x0014B360, 0x0014B280, 0x0014B310, 0x0014B280, 0x0014B430, 0x0014B1E0, 0x0014B180, 0x0014B240}},
        {0x004C8F30, 0x004C8F64, "TexturedStripElement",
         {0x0014C530, 0x0014BE20, 0x0014BD90, 0x0014BCB0, 0x0014BD40, 0x0014BCB0, 0x0014BE80, 0x0014BC10, 0x0014BBB0, 0x0014BC70}},
    };
    const struct { uint32_t slot; const char* role; } slots[10] = {
        {8, "its destructor"}, {12, "the once-only call the attach makes first"}, {16, "the draw the layer calls"},
        {24, "the detach every destructor level calls first"}, {28, "the attach to a layer"},
        {32, "the removal request's first call, the detach (a removed element counts as not attached)"},
        {36, "the update after a change of its data, its vertex update"}, {40, "the show in the current scene"},
        {44, "the removal request"}, {48, "called with a scene's element part: the show in a given layer"},
    };
    for (const auto& c : k) {
        for (uint32_t i = 0; i < 10; ++i)
            t.given(c.table + slots[i].slot, c.f[i],
                    reading(std::string(c.name) + " +" + std::to_string(slots[i].slot) + ", " + slots[i].role));
        t.given(c.root + 24, 0x0013C490, reading(std::string(c.name) + "'s RootObject +24, the readiness query: func_0013C490, the RootObject's"));
        t.given(c.root + 28, 0x0013C4E0, reading(std::string(c.name) + "'s RootObject +28: func_0013C4E0, the RootObject's hidden-byte setter"));
        t.given(c.root + 32, 0x0013C4F0, reading(std::string(c.name) + "'s RootObject +32, the draw gate: func_0013C4F0, the RootObject's"));
    }
}

// The strip packets of the strip elements (over the StatePacket's table layout): the destructor,
// the change notification the element's once-only call makes, the write, and the PRIM bits the
// elements' vertex updates set (+48) and clear (+52).
void strip_packets(Table& t) {
    const struct { uint32_t table, destructor, set, clear; const char* name; } k[] = {
        {0x004DA9A0, 0x002A6450, 0x002A6420, 0x002A6400, "ColouredStripPacket"},
        {0x004DA960, 0x002A5ED0, 0x002A5E60, 0x002A5E00, "TexturedStripPacket"},
    };
    for (const auto& p : k) {
        t.given(p.table + 8, p.destructor, reading(std::string(p.name) + " +8: its deleting destructor"));
        t.given(p.table + 48, p.set,
                reading(std::string(p.name) + " +48, with which the strip elements' vertex updates set their pending PRIM "
                                              "bits: the packet's set-bits operation"));
        t.given(p.table + 52, p.clear,
                reading(std::string(p.name) + " +52, with which the vertex updates clear their pending PRIM bits: the "
                                              "packet's clear-bits operation"));
        t.chosen(p.table + 12, 0x00139830,
                 reading(std::string(p.name) + " +12, the change notification the element's once-only call makes: the "
                                               "task base's method that returns at once, as the other packets'"));
    }
    t.given(0x004DA960 + 16, 0x002A5B10, "TexturedStripPacket +16: func_002A5B10, its write");
}

// The caption's RootObject (its virtual base at +948, table 0x4DBD00): the RootObject's slots +20,
// +24 and +28 (the draw step, the readiness, the hide flag, as the frame part's base reaches its
// own) go to the window's methods through its thunks; the query before drawing is the RootObject's.
void caption_root(Table& t) {
    const uint32_t v = 0x004DBD00;
    t.given(v + 20, 0x002BB9D0,
            "the caption's RootObject +20, the draw step: func_002BB9D0 (root, -948), the labelled window's draw request");
    t.given(v + 24, 0x002BB9C0,
            "the caption's RootObject +24, the readiness query: func_002BB9C0 (root, -948), the labelled window's ready query");
    t.given(v + 28, 0x002BB9B0,
            "the caption's RootObject +28, the hide flag: func_002BB9B0 (root, -948), the labelled window's set-visible");
    t.given(v + 32, 0x0013C4F0,
            "the caption's RootObject +32, the query before drawing: func_0013C4F0, the RootObject's (answers u8 +8), "
            "which the window does not replace");
}

}  // namespace

// The save flow's message window (the yes/no window, a menu widget): its layout's extent and
// margins, as the labelled window's widget has them.
// The item-list widget's methods that the mode-menu widget keeps and its subclass, the save flow's
// yes/no window (0x4DC9F0), does not replace: the same function in both classes' tables.
struct KeptSlot {
    uint32_t slot, function;
    bool given;
    const char* role;
};
const KeptSlot k_item_list_slots[] = {
    {144, 0x002286A0, false,
     "the extent set from two floats: func_002286A0, the forwarder to the active part's +28, the cell "
     "size, as the labelled window's widget"},
    {148, 0x00228640, false,
     "the margins: func_00228640, the forwarder to the active part's +32, the cell size (the frame's "
     "border), as the labelled window's widget"},
    {140, 0x00227F20, false,
     "the extent its item rows are tested against and centred in: func_00227F20, the forwarder to the "
     "active part's +24, the frame's size (the one pair both uses fit)"},
    {136, 0x00228760, false,
     "which the sizing step calls with the size it computes: func_00228760, the forwarder to the active "
     "part's +20, the frame's size set, through which callers size a widget"},
    {128, 0x00228800, false,
     "with which its owner places it (a pointer to a position vector): func_00228800, the forwarder to "
     "the active part's +12, the position set, through which callers place a widget"},
    {112, 0x00225880, false,
     "which its show notifies with the scene its owner shows it in (the show hands that argument on): "
     "func_00225880, the item list's broadcast of the attach to a scene to its part, its items and its "
     "highlight"},
    {132, 0x002287B0, false,
     "the position vector its update reads: func_002287B0, the forwarder to the active part's +16, the "
     "position query"},
    {68, 0x00223FD0, true,
     "the task's step: func_00223FD0, the item list's frame step (the update, then the hide once a choice "
     "is made), which neither the mode-menu widget nor the window replaces"},
    {156, 0x002285A0, false,
     "the fade level its fade step reads: func_002285A0, the forwarder to the active part's opacity query, "
     "as the labelled window's widget"},
    {116, 0x00225740, false,
     "which the fade step notifies when a fade-out has reached 0: func_00225740, the item list's draw "
     "broadcast, the removal requests of its part, items and highlight"},
    {172, 0x001AA420, false,
     "the item column's offsets by value (result record, widget), which the item list's highlight adds "
     "to the margins: func_001AA420, the screen classes' widget entry that copies the floats +132 and "
     "+136, the widget's item column x and y offsets, to the result (the widget base's own is not given)"},
    {120, 0x00225550, false,
     "the finished query its owners poll before reading the choice: func_00225550, the item list's "
     "readiness broadcast, 1 once its part, items and highlight are off the screen (they are shown until "
     "the chosen widget has faded out)"},
};

std::vector<uint8_t> title_music(uint32_t seed) {
    fixtures::AdxFile a;
    a.channels = 1;
    a.rate = 8000;
    a.total = 8 * 8000;
    a.blocks = adx_test::random_blocks(a.total / 32, seed);
    return a.bytes();
}

void item_list_widget_slots(Table& t, uint32_t v, const char* name, std::initializer_list<uint32_t> replaced) {
    for (const KeptSlot& k : k_item_list_slots) {
        if (std::find(replaced.begin(), replaced.end(), k.slot) != replaced.end()) continue;
        const char* r = reading(std::string(name) + " +" + std::to_string(k.slot) + ", " + k.role);
        if (k.given)
            t.given(v + k.slot, k.function, r);
        else
            t.chosen(v + k.slot, k.function, r);
    }
}

namespace {

void save_message_window(Table& t) {
    item_list_widget_slots(t, 0x004DC9F0, "the yes/no window");
    t.chosen(0x004DC9F0 + 124, 0x00225410,
             "the yes/no window +124, which the widget layout func_00227950 calls with 1 for an item past the widget's "
             "extent: func_00225410, the item list's broadcast of the hidden flag, as the mode-menu widget's, which the "
             "class keeps (the slot's function is not named)");
    t.given(0x004DC9F0 + 44, 0x002D6E30,
            "the yes/no window +44, the deleting destructor through which the flows destroy it once answered: "
            "func_002D6E30, the window's destructor");
}

// The mode-menu widget (0x4D8A90 at +56), the post-match menu's: the yes/no window's base class.
void mode_menu_widget(Table& t) { item_list_widget_slots(t, 0x004D8A90, "the mode-menu widget"); }


// The LayoutScreen (a LayoutView that is also an element-list node), which the title, the drum
// menu and the select build: the view's tables as the LayoutView has them, its own destructor.
void layout_screen(Table& t) {
    const uint32_t main = 0x004C9D80, part = 0x004C9D90, node = 0x004C9DB8;
    t.given(main + 8, 0x00161A80, "LayoutScreen +8, the deletion its owners make with 1: func_00161A80, its destructor");
    t.chosen(0x004C8E10 + 12, 0x0014AE30,
             "ElementLayer +12, which its destructor and the views' teardowns call first on the layer: func_0014AE30, "
             "the layer's clear, which empties its list (nothing names the slot's function)");
    t.given(main + 44, 0x002A0E50, "LayoutScreen +44, the projection set-up: func_002A0E50, the engine view's camera set-up");
    t.given(main + 52, 0x00161FA0, "LayoutScreen +52, which recomputes the projection: func_00161FA0, the projection update");
    t.chosen(main + 40, 0x00139830,
             "LayoutScreen +40, the camera's draw start, which the draw step calls before its nodes: the method that "
             "returns at once, as the LayoutView's (no function is given for it)");
    t.given(part + 8, 0x001628A0, "LayoutScreen's view part +8: func_001628A0 (-192), the LayoutScreen destructor");
    t.given(part + 12, 0x00162890, "LayoutScreen's view part +12, the issue slot: func_00162890 (-192), the engine's draw step of the view");
    t.given(part + 16, 0x002A0880,
            "LayoutScreen's view part +16, called before the view is opened: func_002A0880, the draw target's create, "
            "which the LayoutScreen keeps from the LayoutView");
    t.given(part + 20, 0x002A0830, "LayoutScreen's view part +20: func_002A0830, the draw target's release");
    t.given(node + 8, 0x001628B0, "LayoutScreen's element-list node part +8: func_001628B0 (-928), the LayoutScreen destructor");
    t.given(node + 16, 0x002A34A0, "LayoutScreen's element-list node part +16: func_002A34A0, the BucketNode's update (kept)");
    t.given(node + 20, 0x002A32D0, "LayoutScreen's element-list node part +20: func_002A32D0, the BucketNode's draw (kept)");
}

// The CameraScreen (the drum menu's views, the select's side views): a LayoutScreen with its own
// destructor; the view aim rebuilds its view matrix through +12.
void camera_screen(Table& t) {
    const uint32_t main = 0x004CAED0, part = 0x004CAEE0, node = 0x004CAF08;
    t.given(main + 8, 0x00177DD0, "CameraScreen +8, the deletion its owners make with 1: func_00177DD0, its destructor");
    t.given(main + 12, 0x002A3820,
            "CameraScreen +12, which the view aim calls after writing the position, angles and forward direction: "
            "func_002A3820, the camera's view matrix from its position and angles");
    t.given(main + 44, 0x002A0E50, "CameraScreen +44, the projection set-up: func_002A0E50, the engine view's camera set-up");
    t.given(main + 52, 0x00161FA0, "CameraScreen +52, which recomputes the projection: func_00161FA0, the projection update");
    t.chosen(main + 40, 0x00139830,
             "CameraScreen +40, the camera's draw start, which the draw step calls before its nodes: the method that "
             "returns at once, as the LayoutView's");
    t.given(part + 12, 0x00162890, "CameraScreen's view part +12, the issue slot: func_00162890 (-192), the engine's draw step of the view");
    t.given(part + 16, 0x002A0880, "CameraScreen's view part +16, called before the view is opened: func_002A0880, the draw target's create");
    t.given(part + 20, 0x002A0830, "CameraScreen's view part +20: func_002A0830, the draw target's release");
    t.given(node + 16, 0x002A34A0, "CameraScreen's element-list node part +16: func_002A34A0, the BucketNode's update (kept)");
    t.given(node + 20, 0x002A32D0, "CameraScreen's element-list node part +20: func_002A32D0, the BucketNode's draw (kept)");
    t.chosen(main + 80, 0x001778C0,
             "CameraScreen +80, which the drum menu's fade start asks with 1 and 0 for the two words it hands to the 3D "
             "scene's +168 (the LayoutScreen's +80: a1 = 1 or 0, returns a word) and the select's looping scene with "
             "1: func_001778C0, the view's node by part number (entry a1 - 1 of its node array, its own node member "
             "for 0), which the class's description gives as reached through its virtual slots only");
    t.given(0x004C9240 + 8, 0x0014F8D0,
            "TextureImage +8, the deletion with 1 the glow filter's destructor makes of its work image: func_0014F8D0, "
            "the texture image's destructor");
    t.given(0x004CA6D8 + 8, 0x0016E850,
            "ObjectListHandle +8 (0x4CA6D8), the deletion with 1 the drum menu's release makes: func_0016E850, the "
            "handle's destructor");
    t.given(0x004C87B0 + 8, 0x00139790,
            "ElementListNode +8 (0x4C87B0), the deletion with 1 the camera screen's destructor makes of the drum "
            "menu's background node: func_00139790, the element-list node's destructor");
    t.given(0x004C9D80 + 12, 0x002A3820,
            "LayoutScreen +12, the view matrix rebuild the view aim calls: func_002A3820, the camera's view matrix");
}

// The title scene task (class table 0x4D9E20; built by the selection state).
void title_scene(Table& t) {
    const uint32_t v = 0x004D9E20;
    t.given(v + 68, 0x00236450, "TitleSceneTask +68, the task's step: func_00236450, its per-frame method");
    t.given(v + 44, 0x002363A0, "TitleSceneTask +44, the deletion the flow makes with 1: func_002363A0, its destructor");
    t.chosen(v + 72, 0x00237310,
             "TitleSceneTask +72, called when the task is started: func_00237310, the class's method that requests the "
             "30-fps scene and clears the elapsed time and the controller word (the closing state drops the request "
             "again, so the start is where it belongs)");
    task_slots(t, v, {56, 64, 76});
    // The title's loader, a sprite-sheet loader over a BaseObject (its list, its packet record, its
    // package view and its sprite set at +0..+24).
    const uint32_t loader = 0x004D9E70;
    t.given(loader + 24, 0x00237390, "TitleLoader +24, its start (the scene's render-packet record): func_00237390");
    t.given(loader + 16, 0x00320CF0,
            "TitleLoader +16, non-zero while it is loading: func_00320CF0, the sprite-sheet loader's build, 1 while a "
            "read of its list runs (after it its word +20 holds the package view, as the scene reads it)");
    t.given(loader + 20, 0x00321250,
            "TitleLoader +20, non-zero once it has finished: func_00321250, the slot-index list's loaded query");
    t.given(loader + 8, 0x00237270, "TitleLoader +8, the deletion the scene makes with 1: func_00237270, its destructor");
    // The screen launcher of the title and the drum menu (a BaseObject with a sprite-sheet loader).
    // The BaseObject's release hooks, which the destructors call level by level: the loader
    // level's is the sprite-sheet loader's release (the list, the view, the sprite set and the
    // record a BaseObject of this kind holds); the base part keeps nothing to release.
    t.chosen(0x004DE5E0 + 12, 0x00321030,
             "BaseObject +12, the release hook its destructor calls: func_00321030, the sprite-sheet loader's release "
             "of the slot list, the package view, the sprite set and the record it made (the fields +0 to +24 of a "
             "BaseObject are that loader's; nothing names the slot's function)");
    t.chosen(0x004DE600 + 12, 0x00139830,
             "the BaseObject base part +12, its release hook: the method that returns at once (the part holds only "
             "its word +0)");
    const uint32_t launcher = 0x004D9E00;
    t.given(launcher + 24, 0x00236230, "ScreenLauncher +24, its start (called right after construction): func_00236230");
    t.given(launcher + 16, 0x00236190,
            "ScreenLauncher +16, the readiness the drum menu waits on (non-zero: not ready): func_00236190, the busy query");
    t.given(launcher + 20, 0x00236140, "ScreenLauncher +20, the closed query the drum menu's closing asks: func_00236140");
    t.given(launcher + 12, 0x002361E0,
            "ScreenLauncher +12, the method its destructor calls first on its own table: func_002361E0, its stop (the "
            "release of its loader and its screen task)");
    t.given(launcher + 8, 0x00233D60, "ScreenLauncher +8, the deletion its owners make with 1: func_00233D60, its destructor");
    // The launcher's screen task, the 3D backdrop: a SceneLayout (a cell layout built from a
    // preset row by its builder, which runs as the task's step and ends the task when done).
    const uint32_t backdrop = 0x004DDFF0;
    t.given(backdrop + 68, 0x00165F10,
            "BackdropLayout +68, the task's step: func_00165F10, the cell layout's per-frame builder driver, which "
            "ends the task when the build is done (the preset selection starts it as a task)");
    t.chosen(backdrop + 156, 0x00164EB0,
             "BackdropLayout +156, the busy query (non-zero while the layout is still building): func_00164EB0, the "
             "layout library's test of the task state word +48, 1 unless it is 0 (not started) or 4 (the builder has "
             "ended the task)");
    t.chosen(backdrop + 192, 0x00314780,
             "BackdropLayout +192, the per-frame update its owners call with the frame time: func_00314780, the "
             "scene layout's update by its state word +416");
    t.given(backdrop + 168, 0x0019EE50,
            "BackdropLayout +168, to which the drum menu's fade start hands the background view's two nodes (its +80 "
            "of part 1, then of its own node member): func_0019EE50, the scene layout's start, the primary-table "
            "method that a scene's show calls through +168 with the same two scene parts (the layout attached "
            "through func_00168280, its state 3)");
    t.chosen(backdrop + 208, 0x0019EBB0,
             "BackdropLayout +208, the stop: the drum menu's closing calls it on the 3D scene its opening started "
             "through +168, and the stop commands and the update's start latch call it before they mark the layout "
             "stopped (state 4); nothing gives this slot of the primary table: the program reaches func_0019EBB0, "
             "the scene layout's detach, only through its RootObject part's entry func_00314E40 (which takes 224 "
             "off the object); it is chosen as the counterpart of the start, which unlinks the node from the scene "
             "root and detaches what the last start attached (a stop that left the node linked would have the next "
             "opening of the drum link it a second time)");
    t.chosen(backdrop + 164, 0x001685F0,
             "BackdropLayout +164, the closed query the launcher passes on to the drum menu's closing: nothing gives "
             "its function; func_001685F0, the layout's ready query (1 when every member answers ready, or when the "
             "layout holds no member object, as the built backdrop does), the layout's one query of the layout alone "
             "that answers non-zero at rest");
    t.given(backdrop + 44, 0x0019E9A0, "BackdropLayout +44, the deletion with 1: func_0019E9A0, the scene layout's destructor");
    t.chosen(0x004DE040 + 16, 0x002A1CF0,
             "BackdropLayout's Node part (+208, table 0x4DE040) +16, the update the scene root's walk calls once the "
             "start has hung the layout under it: nothing gives the slot; func_002A1CF0, the Node's plain update (the "
             "world matrix, then the children), the update of the plain Node the constructor builds there");
    task_slots(t, backdrop);
    t.given(0x004DAE60 + 8, 0x002ADEA0,
            "PlainDrawChain +8, the deletion a draw layer's destructor makes of its frame packet with 1: func_002ADEA0, "
            "its destructor");
    task_slots(t, 0x004C9E10);
    task_slots(t, 0x004C87F0);  // the Task's own table, which its destructor puts back before it ends a live task
    // The placed model's preset objects and their copies are plain LayoutOwners (cell layouts):
    // the placed model applies the preset, has the copies follow the leader, enters, tints and
    // shows them through these slots.
    t.chosen(0x004C9E10 + 148, 0x0016B410,
             "LayoutOwner +148, the preset application the placed model makes with the preset index: nothing names "
             "the function; func_0016B410, the cell layout's starter that points it at the preset row and starts its "
             "build (the starter that takes the layout and the index alone)");
    t.chosen(0x004C9E10 + 152, 0x00163040,
             "LayoutOwner +152, which the placed model calls on each copy with the preset object and 0, 0 (follow the "
             "leader): nothing names the function; func_00163040, the cell layout's copy from a template (the layout "
             "and the two copy flags), its one method of a template and two flags");
    t.chosen(0x004C9E10 + 172, 0x00168210,
             "LayoutOwner +172, the enter the placed model makes of its preset object with the two scene parts (its "
             "copies get +168): nothing names the function; func_00168210, the layout's other attach (the node and "
             "the composite model element), which no code calls directly");
    t.chosen(0x004C9E10 + 180, 0x00167CE0,
             "LayoutOwner +180, which the placed model's static pose calls with a flag on the preset object and its "
             "copies: nothing names the function; func_00167CE0, the layout's visibility setter, its one method of "
             "one value");
    t.given(0x004C9E10 + 188, 0x00167980,
            "LayoutOwner +188, the colour the placed model hands its preset object and copies (the address of four "
            "floats): func_00167980, the layout's colour and opacity to every member, reached through the layout's "
            "table");
    t.chosen(0x004C9E10 + 160, 0x00168AA0,
             "LayoutOwner +160, the method the scene layout's destructor calls once the layout owner's tables are "
             "back: func_00168AA0, the release of the whole layout (the scene layout's own +160 ends with the same "
             "release)");
    t.given(backdrop + 160, 0x00314860,
            "BackdropLayout +160, which its update calls in state 4 once the layout is ready: func_00314860, the end "
            "(task end, release, state 5)");
}

// The title's package: two TIM2 pictures (the sprite set's pictures; the second is the title
// picture) and, last, the timeline script block: one plain track under the player, without events.
// The prompt waits until every track has played out: with no track it would look at its music at
// once, before the music's cue has run, and close; the one track holds it until the script's
// holder has started and ended it, by when the music plays.
std::vector<uint8_t> title_package() {
    return package_with({tim2_picture(16, 16, 40), tim2_picture(64, 48, 80), one_track_script()}, {1, 1, 5});
}

// The launcher's sprite package: the drum menu's frames, each a small picture of its own shade.
std::vector<uint8_t> launcher_package() {
    std::vector<std::vector<uint8_t>> pictures;
    for (uint32_t i = 0; i < k_launcher_pictures; ++i) pictures.push_back(tim2_picture(16, 16, 11 * i));
    return package_with(pictures, std::vector<uint16_t>(pictures.size(), 1));
}

// The title's timeline script: its holder and the player, a TimelineTrack, and its one plain
// track, whose target's table the battle's part of the disc fills for the slots the holder and the
// creation call; the title asks two more.
void timeline(Table& t) {
    t.chosen(0x004D9A58 + 140, 0x002313C0,
             "plain track's target +140, the question the title's prompt and its closing wait on for every track "
             "(non-zero: played out): func_002313C0, the entry to the runner's func_0022E170, its flag bit 2, which "
             "the runner's stop sets and its start clears (nothing gives the slot)");
    t.chosen(0x004D9A58 + 124, 0x00230C20,
             "plain track's target +124, the show or hide that the title's menu state calls on every track with 0 "
             "once the script has played out (and the script's commands 7 and 8 with 1 and 0): func_00230C20, the "
             "entry to func_0022FFF0, the plain track's show or hide, which does nothing, having no picture "
             "(nothing gives the slot)");
    t.chosen(0x004D9A58 + 136, 0x002313D0,
             "plain track's target +136, which the title calls with 0 when it leaves its prompt and with 1 when it "
             "opens its menu at once: func_002313D0, the entry to the runner's func_0022EF40, which clears or sets "
             "that flag bit 2, the bit +140 answers (nothing gives the slot)");
    t.given(0x004D9970 + 20, 0x0022E9D0,
            "TimelineTrack's own table +20, which the creation calls on the new player right after its construction: "
            "func_0022E9D0, the TimelineTrack's reset to its defaults (which stores its kind)");
    // The holder: its own table at +40 and its Task's (the virtual base at +44).
    t.given(0x004D9190 + 8, 0x0022C560, "TimelineScriptHolder +8, the deletion its owners make with 1: func_0022C560, its destructor");
    const uint32_t task = 0x004D91A8;
    t.given(task + 68, 0x00231630,
            "TimelineScriptHolder's Task +68, the task's step: func_00231630, the entry to the holder's per-frame step "
            "func_0022BFA0");
    t.given(task + 44, 0x00231660, "TimelineScriptHolder's Task +44, the deletion with 1: func_00231660, the entry to its destructor");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(task + slot, 0x00231640,
                 "TimelineScriptHolder's Task slots (+56 child started, +64 and +76 end, +72 started): func_00231640, "
                 "the entry to the holder's Task method that does nothing");
}

// The quad sprite element (the sprite spawner's pool of the title and the drum menu): its own
// copies of the element methods, and the RootObject's over its root part.
void quad_sprite_element(Table& t) {
    for (const ElementSlot& e : k_element_slots)
        t.given(0x004C9030 + e.slot, e.quad, reading(std::string("quad sprite element +") + std::to_string(e.slot) + ": " + e.role));
    t.given(0x004C9030 + 32, 0x0014D220,
            "quad sprite element +32, the removal request's first call: func_0014D220, the detach from the layer");
    const uint32_t root = 0x004C90A4;
    t.given(root + 24, 0x0013C490, "quad sprite element's RootObject +24, the readiness query: func_0013C490, the RootObject's");
    t.given(root + 28, 0x0013C4E0, "quad sprite element's RootObject +28: func_0013C4E0, the RootObject's hidden-byte setter");
    t.given(root + 32, 0x0013C4F0, "quad sprite element's RootObject +32, the draw gate: func_0013C4F0, the RootObject's");
}

// The 3D backdrop: its preset row, the inert kind object its preset makes, the cell class and the
// cell data package.
void backdrop(Table& t) {
    const uint32_t row = 0x0048FF10 + 76 * k_backdrop_preset;
    t.chosen(row + 32, k_backdrop_layout, "layout preset 4 (the title's backdrop) +32: its layout file, one unused cell");
    t.chosen(row + 36, k_backdrop_textures, "layout preset 4 +36: its texture package, empty");
    t.chosen(row + 40, k_backdrop_resident, "layout preset 4 +40: its resident package and first cell data file, empty");
    t.chosen(row + 44, k_backdrop_cells, "layout preset 4 +44: its second cell data file, which no used cell reads");
    t.chosen(0x004945B0 + 4 * k_backdrop_preset, 0x001697B0 + 0x138,
             "the layout kind factory's jump table, preset 4: the case that makes an inert kind object (0x4DD970), "
             "which attaches nothing of its own");
    const uint32_t kind = 0x004DD970;
    t.given(0x004CA270 + 16, 0x00168FD0,
            "the kind objects' base (PackageObject 0x4CA270) +16, the release its destructors call last: "
            "func_00168FD0, which clears the word +0");
    t.given(kind + 8, 0x00305CC0, "the inert kind object 0x4DD970 +8, the deleting destructor: func_00305CC0");
    t.given(kind + 12, 0x0016A2C0,
            "the inert kind object +12, the set-up against the layout right after its construction: func_0016A2C0, "
            "the kind classes' method that stores the layout in the word +0 (PackageObject's attach, not replaced)");
    t.given(kind + 16, 0x00168FD0,
            "the inert kind object +16, the release its destructor calls first: func_00168FD0, the kind base's "
            "release, which clears the word +0");
    const uint32_t empty[3] = {0x003054A0, 0x003054B0, 0x003054C0};
    for (uint32_t k = 0; k < 3; ++k)
        t.chosen(kind + 24 + 4 * k, empty[k],
                 "the inert kind object +24, +28 and +32 (attach, detach and the hold byte, the operations that take "
                 "the layout owner's arguments): the class's three empty operations, in their address order (an inert "
                 "kind attaches and holds nothing)");
    t.chosen(kind + 36, 0x00168890,
             "the inert kind object +36, the ready query the layout's ready query asks (PackageObject's, which the "
             "inert classes keep; nothing gives it): an inert object holds nothing to wait for; func_00168890, the "
             "layout library's method that answers 1, reached only through class tables");
    t.chosen(0x004CA270 + 36, 0x00168890,
             "PackageObject +36, its own ready query, which the kind objects keep: the same reading as the inert "
             "kind's (nothing gives it)");
    t.given(0x004CA3A0 + 24, 0x0016BFE0,
            "LayoutCell +24, the ready query the layout's ready query asks of every cell (0 = not ready; the cell's "
            "own table, vptr +16 = 0x4CA3A0): func_0016BFE0, the cell's forwarder that answers the "
            "element groups' readiness, and 0 while its load is pending");
    t.chosen(0x004CA3A0 + 12, 0x0016C200,
             "LayoutCell +12, the release hook its destructor calls first: nothing names it; func_0016C200, the cell's "
             "unload, which frees what its build made (its buffer, drawable and element groups)");
    for (uint32_t base : {0x004CA480u, 0x004C9D10u})
        t.chosen(base + 12, 0x00161590,
                 "the cell base classes' +12 (0x4CA480 and 0x4C9D10), the release hook their destructor levels call: "
                 "nothing names it; func_00161590, the deletion of the element groups, the fields (+192 to +204) "
                 "that these base levels construct");
    t.given(0x004CA3A0 + 196, 0x0016C420,
            "LayoutCell +196, the set-source call the grid pass makes with 0, 0, 0 for a cell without an entry: "
            "func_0016C420");
    t.given(0x004CA3A0 + 100, 0x0016C280, "LayoutCell +100, the build from an entry: func_0016C280");
    const uint32_t source = 0x004CA4F0;
    t.given(source + 8, 0x001691F0, "PackageSource +8, the deleting destructor: func_001691F0");
    t.given(source + 12, 0x00157510, "PackageSource +12, the open by index it keeps from the ResourcePackage: func_00157510");
    t.given(source + 20, 0x001572D0, "PackageSource +20, the read start it keeps from the ArchiveFile: func_001572D0");
    t.given(source + 24, 0x0016C500, "PackageSource +24, the poll the cells call: func_0016C500");
    t.given(source + 28, 0x00157110, "PackageSource +28, the close it keeps from the ArchiveFile: func_00157110");
    t.given(source + 32, 0x001570E0, "PackageSource +32, the size the read start asks for a whole-file read: func_001570E0, the ArchiveFile's");
    t.given(0x004CA2A0 + 8, 0x00166270, "CellDataPackage +8, the deletion the grid pass makes with 1: func_00166270, its destructor");
    t.given(0x004CA2A0 + 40, 0x00166300, "CellDataPackage +40, the release its destructor calls: func_00166300");
    const uint32_t kept[][2] = {{12, 0x00157510}, {20, 0x001572D0}, {24, 0x00156B00}, {28, 0x00157110}, {32, 0x001570E0}};
    for (const auto& k : kept)
        t.given(0x004CA2A0 + k[0], k[1],
                "CellDataPackage +12, +20, +24, +28, +32: the ResourcePackage's open by index, read, finish-load step, "
                "close and size, which the cell data package keeps (its release's package reset closes through +28)");
}

// The drum menu's cursor: its seven cursor records (0x3E8EB0) and their angles (0x3E8F10), and
// the cursor graph's vertical cursor class.
void drum_cursor(Table& t) {
    for (uint32_t i = 0; i < 7; ++i) {
        const bool lockable = i >= 2 && i <= 4;  // the three entries the save data's unlock flags 59-61 open
        t.chosen(0x003E8EB0 + 12 * i, lockable ? 2 : 3,
                 lockable ? "the drum's cursor records 2 to 4: state 2, selectable but not marked (locked until the "
                            "save data's unlock flags 59 to 61 make them 3)"
                 : i == 0 ? "the drum's cursor record 0, the stage run: state 3, selectable and marked (open), as the "
                            "disc carries its stage flow's and its stages' classes"
                 : i == 1 ? "the drum's cursor record 1, the versus: state 3, selectable and marked (open)"
                 : i == 5 ? "the drum's cursor record 5, the collection: state 3, selectable and marked (open), as the "
                            "disc carries its screen's classes and files (no unlock flag opens the entry)"
                          : "the drum's cursor record 6, the options: state 3, selectable and marked (open), as the "
                            "disc carries the options menu's screens");
        t.chosen(0x003E8EB0 + 12 * i + 8, i,
                 "the drum's cursor records' values: entry i stands for i, the confirmed value the selection state "
                 "turns into state 11 + i");
        t.chosen(0x003E8F10 + 4 * i, f32_bits(360.0f / 7.0f * (float)i),
                 "the drum's entry angles: the seven entries a seventh of a turn apart, in the entries' order");
    }
    const struct { uint32_t slot, function; const char* role; } vertical[] = {
        {8, 0x0016F220, "the vertical cursor +8, the selectable test: func_0016F220"},
        {12, 0x0016F130, "the vertical cursor +12, the per-frame input (UP backward, DOWN forward): func_0016F130"},
        {16, 0x0016EF90, "the vertical cursor +16, set the current entry: func_0016EF90"},
        {20, 0x0016F000, "the vertical cursor +20, the current entry: func_0016F000"},
    };
    for (const auto& v : vertical) t.given(0x004CA710 + v.slot, v.function, v.role);
}

// The drum menu's display list, an ObjectList: a DrawLayer (the engine's render layer) whose table
// keeps the layer's methods but for its destructor.
void object_list(Table& t) {
    const uint32_t v = 0x004E2060;
    t.given(v + 8, 0x003B7DD0, "ObjectList +8, the deleting destructor: func_003B7DD0");
    t.given(v + 16, 0x002A0880,
            "ObjectList +16, the render layer's packet set-up: func_002A0880, the draw layer's frame packet create, "
            "which the list keeps");
    t.given(v + 20, 0x002A0830, "ObjectList +20: func_002A0830, the draw layer's frame packet release, which the list keeps");
    t.given(v + 12, 0x002A0720,
            "ObjectList +12, the issue its owner group's walk calls: func_002A0720, the draw layer's issue of its own "
            "frame packet and packets, which the list keeps");
    t.given(0x004E2080 + 8, 0x003B8960, "GlowFilter +8, the deleting destructor: func_003B8960");
    t.given(0x004E2080 + 16, 0x003B7E60,
            "GlowFilter +16, the draw the render layer makes once a frame with its packet object: func_003B7E60");
    t.given(0x004DA570 + 8, 0x0029FF40,
            "ViewAim +8, which its apply calls first: func_0029FF40, the look-at update (reached only through the "
            "aim's table)");
}

// A MotionRect class's table (the boxed text's layout box, the sprite owners): the operations the
// MotionRect functions call, with the class's own per-frame update and change notification.
void motion_rect(Table& t, uint32_t v, const char* name, uint32_t update, uint32_t changed, const char* changed_role) {
    const struct { uint32_t slot, function; const char* role; } fixed[] = {
        {32, 0x0016DC20, "the set-target operation: func_0016DC20"},
        {64, 0x0016DCB0, "the first installer of the default motion functions: func_0016DCB0 (linear)"},
        {68, 0x0016DCA0, "the second installer: func_0016DCA0 (ease-in)"},
        {72, 0x0016DC90, "the third installer: func_0016DC90 (ease-out)"},
        {76, 0x0016DC80, "the fourth installer: func_0016DC80"},
        {80, 0x0016DC70, "the fifth installer: func_0016DC70"},
        {148, 0x0016D830, "the motion step: func_0016D830"},
    };
    for (const auto& f : fixed) t.given(v + f.slot, f.function, reading(std::string(name) + " +" + std::to_string(f.slot) + ", " + f.role));
    t.given(v + 144, update, reading(std::string(name) + " +144, the per-frame update with the time step: the class's own update"));
    if (changed_role)
        for (uint32_t slot : {96u, 100u, 104u, 108u, 112u})
            t.chosen(v + slot, changed,
                     reading(std::string(name) + " +96 to +112, the notifications of a change of x, y, depth, width "
                                                 "or height (no function is given for them): " + changed_role));
    t.chosen(v + 28, 0x0016D4E0,
             reading(std::string(name) + " +28, which the box set-ups call with 2: func_0016D4E0, the motion mode "
                                         "setter, the MotionRect operation that takes one integer"));
}

// The help text's message panel, a CentredBoxedText (a text window in a layout box).
void boxed_text(Table& t) {
    const uint32_t v = 0x004CAC20;
    t.given(v + 348, 0x00174300,
            "CentredBoxedText +348, the set-up the sprite library calls with a rectangle and a word: func_00174300");
    t.chosen(v + 368, 0x001433D0,
             "CentredBoxedText +368, called first by its set-up (and every frame in state 30): func_001433D0, the text "
             "window's release of the blocks its set-up allocates anew (nothing names the slot's function)");
    motion_rect(t, 0x004CACE0, "CentredBoxedText's layout box", 0x00174BC0, 0x00174CB0,
                "func_00174CB0, the box's entry to the object's +388, which puts the text where the box now is");
    const uint32_t record_query[3][2] = {{12, 0x00144F70}, {16, 0x00145010}, {20, 0x00145050}};
    for (const auto& q : record_query)
        t.chosen(0x004C8B20 + q[0], q[1],
                 "the window layout record's table (0x4C8B20, also the MotionRect's MotionState part) +12, +16, +20, "
                 "the x, y and depth the text sprite's build asks for: the record's accessors of +0, +4 and +16 "
                 "(x0, y0 and the depth of a MotionRect's part)");
    const uint32_t record_extent[2][2] = {{24, 0x00145060}, {28, 0x00145070}};
    for (const auto& q : record_extent)
        t.chosen(0x004C8B20 + q[0], q[1],
                 "the window layout record's table +24 and +28, the width and the height the text sprite's build asks "
                 "for last: func_00145060 and func_00145070, the record's two remaining methods, which follow its x, y "
                 "and depth accessors (+12, +16, +20) in address order as the slots follow each other; "
                 "gives their $f0 as rectangle A's left and top (the right and bottom in $f1), so the width and height "
                 "read are those");
    t.chosen(0x004C8B20 + 8, 0x0016D820,
             "MotionState +8, which the installation of the motion defaults calls last: func_0016D820, the MotionRect "
             "operation without effect (no function is given for it)");
    t.chosen(v + 388, 0x00174230,
             "CentredBoxedText +388, called after the set-up and every frame: func_00174230, its text position from "
             "the box (its text part's table reaches the same through its entry)");
    t.given(v + 180, 0x00144AD0,
            "CentredBoxedText +180, the message selection its set-up makes with message 0: func_00144AD0, the text "
            "window's, which the boxed text does not replace");
    t.given(v + 152, 0x00143BF0,
            "CentredBoxedText +152, the text-code handler the typing calls with each code: func_00143BF0, the text "
            "window's (slot list), which the boxed text does not replace");
    t.chosen(v + 372, 0x001744F0,
             "CentredBoxedText +372, the state hook its per-frame update calls every frame of state 10, after the "
             "typing start: nothing names the function; func_001744F0, the class's method that returns at once (its "
             "entries from the text part and the box reach it too)");
    t.given(v + 156, 0x00174500,
            "CentredBoxedText +156, the release with 1 the sprite handle's destruction makes: func_00174500, its "
            "destructor (the composite text's +156 with 1 releases it, as the caption's)");
    for (uint32_t table : {v, 0x004C8B80u})
        t.chosen(table + 160, 0x001433D0,
                 table == v ? "CentredBoxedText +160, the first call of its destructor: func_001433D0, the text "
                              "window's release of the blocks its set-up allocates, as +368 (nothing names the slot's "
                              "function)"
                            : "TextWindow +160 (0x4C8B80), the first call of the text window's destructor: "
                              "func_001433D0, its release of the blocks its set-up allocates, as the boxed text's");
    t.given(0x004C8D30 + 24, 0x00147110,
            "TextElement +24 (0x4C8D30), the release its destructor calls first: func_00147110, the release of its icon "
            "parts, which the text element's destructor makes (the text sprite's destructor that follows releases the "
            "canvas through the TextSprite's +24)");
    t.given(0x004C95B0 + 24, 0x00156340,
            "TextSprite +24 (0x4C95B0), the release its destructor level calls: func_00156340, the text sprite's "
            "release of its canvas, TIM2 file, holders and texture, which the destructor gives back ("
            "summary of the destructor); the element levels below it detach through their own +24");
    t.chosen(v + 176, 0x00174940,
             "CentredBoxedText +176, the close request of the sprite handle's teardown: func_00174940, the boxed "
             "text's state code 30, whose per-frame update releases the text window's blocks (+368) (nothing names "
             "the slot's function)");
    t.chosen(v + 404, 0x00174A90,
             "CentredBoxedText +404, the finished query the sprite handle's teardown waits on: func_00174A90, the "
             "boxed text's readiness of its text part's draw entries (func_00146240), which its entries also reach");
    t.chosen(v + 392, 0x001740C0,
             "CentredBoxedText +392, which the sprite handle's per-frame step calls with 1.0 in $f12: func_001740C0, "
             "its per-frame update (the object and a frame factor; the layout box's update entry reaches the same "
             "body), nothing naming the slot's function");
    // Its text part (table 0x4CAC28 at +24): a text element whose canvas operations are the text
    // element's overrides, which the composite text and the boxed text keep.
    text_element_class(
        t, 0x004CAC28, "CentredBoxedText's text part",
        {{8, 0x00174BB0, "the deleting destructor from the text part: func_00174BB0 (-16), CentredBoxedText's destructor"},
         {116, 0x00145E50,
          "the canvas clear, which the text sprite's build makes last (the text window's slot list names +116 the "
          "canvas clear): func_00145E50, the text element's canvas clear, which frees its icon parts"},
         {120, 0x00145DB0,
          "the canvas placement at a float position (the text display's call with the cursor): func_00145DB0, the "
          "text element's"},
         {124, 0x00145D10,
          "the canvas fill rectangle (the placement's and the message end's call): func_00145D10, the text "
          "element's"},
         {128, 0x001451A0,
          "the line break the text drawing func_001467C0 calls at code 1: func_001451A0 (-16), the text window's "
          "line break that records the widest line, which the boxed text does not replace"}});
    t.chosen(v + 148, 0x00144A10,
             "CentredBoxedText +148, the line break the text window's typing calls at code 1 and when a glyph does "
             "not fit on the line: func_00144A10, the text window's line break that records the widest line, which "
             "the boxed text does not replace (as the TextWindow's +148)");
    t.chosen(v + 380, 0x001744F0,
             "CentredBoxedText +380, the state hook its per-frame update calls every frame of state 22 once bit 0 of "
             "+504 is set: nothing names the function; func_001744F0, the class's method that returns at once, as "
             "its state hook +372");
}

// The versus's battle loop task (class table 0x4D1C90): its step, its destructor,
// and the task scheduler's slots, which hold the class's own method that does nothing.
void battle_loop(Table& t) {
    const uint32_t v = 0x004D1C90;
    t.given(v + 68, 0x001F04B0, "BattleLoopTask +68, the task's step: func_001F04B0, its per-frame step");
    t.given(v + 44, 0x001F0410, "BattleLoopTask +44, the deletion the flow makes with 1: func_001F0410, its destructor");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(v + slot, 0x001F04A0,
                 "BattleLoopTask's task scheduler slots (+56 child started, +64 and +76 end, +72 started): "
                 "func_001F04A0, the class's Task method that does nothing, whose slot nothing fixes");
}

// The character select's scene (class table 0x4CAE10 at +56).
void select_scene(Table& t) {
    const uint32_t v = 0x004CAE10;
    t.given(v + 68, 0x001755E0,
            "SelectScene +68, the task's step: func_001755E0, the scene's per-frame method, which is described as "
            "reached through the scene's vtable only");
    t.given(v + 44, 0x00174D00, "SelectScene +44, the deletion its mode makes with 1: func_00174D00, its destructor");
    t.given(v + 84, 0x00177B30, "SelectScene +84, the member release: func_00177B30");
    t.chosen(v + 80, 0x00178330,
             "SelectScene +80, which the battle loop calls with the mode word, the two initial values and the extra "
             "word: func_00178330, the scene's builder, the only virtual method of the class taking those arguments "
             "(the issue's reading)");
    task_slots(t, v);
    // Its companion, the looping scene task behind the select (class table 0x4DC600).
    const uint32_t c = 0x004DC600;
    t.given(c + 68, 0x002CDED0, "LoopingSceneTask +68, the task's step: func_002CDED0, its per-frame method (slot +68)");
    t.given(c + 44, 0x001782B0, "LoopingSceneTask +44, the deletion the select makes with 1: func_001782B0, its destructor");
    task_slots(t, c);
    // The looping scene's RecordObjectSet (its second table 0x4CD1B0 at +200), whose slots
    // are given with their functions.
    const struct { uint32_t slot, function; const char* role; } set[] = {
        {8, 0x00195B00, "the attach pass"}, {12, 0x001957E0, "the detach pass"},
        {16, 0x00195610, "the elements-released query"}, {20, 0x0016E6B0, "the deleting destructor"},
        {40, 0x0019A0F0, "the package file read"}, {44, 0x00197410, "the package load"},
        {48, 0x001972A0, "the loading query"}, {52, 0x00195FE0, "the play step"}, {56, 0x00195060, "the start"},
        {60, 0x00194CA0, "the stop"}, {68, 0x00194B20, "the release query"},
    };
    for (const auto& r : set)
        t.given(0x004CD1B0 + r.slot, r.function,
                reading(std::string("RecordObjectSet +") + std::to_string(r.slot) + " (0x4CD1B0), " + r.role +
                        ": the function named for the slot"));
    // The screen's resource holder (0x4CB050 at +8, a BaseObject): its start, its loading query and
    // its deleting destructor.
    t.chosen(0x004CB050 + 24, 0x0017BAD0,
             "the select's ResourceHolder +24, the start the scene makes with its packet record: func_0017BAD0, which is "
             "named as the ResourceHolder start for the select screen (file 1032); the other start of that "
             "form, func_0017E0C0 (file 1096), is then the follow-up selection's holder's");
    t.chosen(0x004CB050 + 16, 0x00320CF0,
             "the select's ResourceHolder +16, the query the scene waits on (0: loaded): func_00320CF0, the "
             "sprite-sheet loader's build, 1 while a read of its list runs, as the title's loader's +16");
    t.given(0x004CB050 + 8, 0x00178090, "the select's ResourceHolder +8, the deletion with 1: func_00178090, its destructor");
}

// The random battle (the rotation's first state, which the title's time-out reaches): its task
// class and the pairing table it picks from.
void random_battle(Table& t) {
    const uint32_t v = 0x004DC0E0;
    t.given(v + 68, 0x002BFFC0, "RandomBattleTask +68, the task's step: func_002BFFC0, its per-frame step");
    t.given(v + 44, 0x002C0910, "RandomBattleTask +44, the deletion the flow makes with 1: func_002C0910, its destructor");
    task_slots(t, v);
    // Two pairings on stage 0, each fighter once on each side: fighters 0 and 2, whose modes have no
    // companion (the battle's part of the disc gives their models and modes).
    const uint16_t pairing[2][3] = {{0, 0, 2}, {0, 2, 0}};
    // Six-byte records: the two records fill three words.
    const uint16_t* h = &pairing[0][0];
    const char* part[3] = {"record 0's stage (+0) and side 0's fighter (+2)",
                           "record 0's side 1's fighter (+4) and record 1's stage (+6)",
                           "record 1's side 0's fighter (+8) and side 1's fighter (+10)"};
    for (uint32_t i = 0; i < 3; ++i)
        t.chosen(0x00410F10 + 4 * i, h[2 * i] | (uint32_t)h[2 * i + 1] << 16,
                 reading(std::string("the battle pairing table (six-byte records: stage, side 0's fighter, side 1's "
                                     "fighter): ") + part[i]));
    for (uint32_t k = 0; k < 5; ++k)
        t.chosen(0x00410FC0 + 4 * k, 2,
                 "the battle pairing counts by the save data's level: the two records for every level (at least 2, so "
                 "a record other than the last one picked exists)");
    t.chosen(0x004FFCC8, 1, "the battle pairing picked last: record 1, so the first random battle picks record 0");
}

}  // namespace

// The sprite owner's class (0x4DDB20), a MotionRect (its base table 0x4CA520) whose position is
// the group's: the MotionRect operations of the slots the owner's and its users' descriptions name, and
// the owner's own methods of. A class over the owner (`v`, `name`) keeps them but for the slots it
// replaces.
void sprite_owner_slots(Table& t, uint32_t v, const char* name, std::initializer_list<uint32_t> replaced) {
    const auto kept = [&](uint32_t slot) {
        for (uint32_t r : replaced)
            if (r == slot) return false;
        return true;
    };
    const std::string of = v == 0x004DDB20 ? std::string(name) : std::string(name) + " (the SpriteOwner's, which it keeps)";
    motion_rect(t, v, reading(of), 0x0016DBE0, 0, nullptr);
    const struct { uint32_t slot, function; const char* role; } getters[] = {
        {96, 0x0016D6A0, "x (+4)"}, {100, 0x0016D740, "y (+8)"}, {104, 0x0016D780, "depth (+20)"},
        {108, 0x0016D7C0, "width"}, {112, 0x0016D800, "height"}};
    for (const auto& g : getters)
        t.chosen(v + g.slot, g.function,
                 reading(of + " +" + std::to_string(g.slot) +
                         ", which the HUD's description reads as the group's position query and the set position calls after "
                         "each change: the MotionRect getter of the " + g.role + " (its result unused as a notification)"));
    const struct { uint32_t slot, function; const char* role; } own[] = {
        {40, 0x0016D4F0,
         "the move to ($f12, $f13) over the time $f14 the menus start: func_0016D4F0, the MotionRect's start of a move"},
        {116, 0x0016D610, "the first float call of the set-up (0.0): func_0016D610, the MotionRect's set x"},
        {120, 0x0016D6B0, "the second float call of the set-up (0.0): func_0016D6B0, the MotionRect's set y"},
        {124, 0x0016D750,
         "the set-up's call with its float (the owner table's depth): func_0016D750, the MotionRect's set depth"},
        {136, 0x0016D810, "the busy query the menus wait on: func_0016D810, the MotionRect's moving bit"},
        {12, 0x0030FBE0, "the release hook its destructor calls: func_0030FBE0, the owner's release"},
        {156, 0x0030EB90,
         "the draw target the menus hand over (an element part or 0): func_0030EB90, the owner's word for its records' "
         "+48"},
        {176, 0x0030FB30,
         "the per-frame step with the frame time in $f12: func_0030FB30, the owner's method that calls its +144 first "
         "(the motion update, with $f12 passed on), hands the group position to its records and commits them (+180)"},
        {180, 0x0030E6A0, "the commit of the records: func_0030E6A0, every record's +36 (its update)"},
        {160, 0x0030EB20,
         "the begin-closing call of the menus' closing states and of the HUD's detach of its groups from the layout "
         "screen: func_0030EB20, the owner's method that makes every record's +44, the removal request that takes it "
         "off the screen"},
        {164, 0x0030E880,
         "the closed query the menus wait on (non-zero when closed): func_0030E880, the owner's query that answers 1 "
         "once every record's RootObject readiness (+24) answers non-zero"},
    };
    for (const auto& o : own)
        if (kept(o.slot)) t.chosen(v + o.slot, o.function, reading(of + " +" + std::to_string(o.slot) + ", " + o.role));
    t.given(v + 168, 0x0030E710, reading(of + " +168, the hide operation: func_0030E710, named as the owner's"));
    if (kept(152))
        t.given(v + 152, 0x00177920,
                reading(of + " +152, the deleting destructor the HUD's description names: func_00177920, the owner's destructor"));
}

namespace {

// The sprite record's class (0x4DDA20), a TexturedStripElement with four vertices:
// the element's methods of the roles the sprite code names, the record's own where or
// 30.132 gives one for the role.
void sprite_record_class(Table& t) {
    const uint32_t v = 0x004DDA20;
    const struct { uint32_t slot, function; const char* role; } kept[] = {
        {12, 0x0014BE20, "the once-only call the attach makes first"}, {16, 0x0014BD90, "the draw the layer calls"},
        {24, 0x0014BCB0, "the detach its destructor calls"},         {28, 0x0014BD40, "the attach to a layer"},
        {32, 0x0014BCB0, "the removal request's first call, the detach"},
        {36, 0x0014BE80, "the update the owner's commit and the layout's re-apply call, its vertex update"},
        {40, 0x0014BC10, "the show in the current scene"},          {44, 0x0014BBB0, "the removal request"},
        {48, 0x0014BC70, "the owner's word +156 (the draw target): the show in a given layer"},
    };
    for (const auto& k : kept)
        t.given(v + k.slot, k.function,
                reading(std::string("SpriteRecord +") + std::to_string(k.slot) + ", " + k.role +
                        ": the TexturedStripElement's, which the record keeps"));
    t.given(v + 8, 0x0030F200, "SpriteRecord +8, the deleting destructor: func_0030F200, the record's destructor");
    t.given(v + 212, 0x0030E560,
            "SpriteRecord +212, the mirror bits: func_0030E560, the record's setter of the mirror bits (+268)");
    t.chosen(v + 20, 0x0030F9E0,
             "SpriteRecord +20, called once on every record right after the array's construction (the elements' "
             "reset slot): func_0030F9E0, the record's storage set-up, the virtual method the class is given");
    const struct { uint32_t slot, function; const char* role; } own[] = {
        {52, 0x0030EB10, "the position x: func_0030EB10, the record's setter of its position x (+196)"},
        {56, 0x0030EB00, "the position y: func_0030EB00, the record's setter of its position y (+200)"},
        {60, 0x0030EAF0, "the depth: func_0030EAF0, the record's setter of its depth (+204)"},
        {72, 0x0030DF20, "the colour's red: func_0030DF20, the setter of the first of its four floats of 1.0 (+216)"},
        {76, 0x0030DF10, "the colour's green: func_0030DF10, the setter of the second (+220)"},
        {80, 0x0030DF00, "the colour's blue: func_0030DF00, the setter of the third (+224)"},
        {84, 0x0030DFC0, "the opacity: func_0030DFC0, the setter of the fourth (+228), the colour's alpha"},
        {120, 0x00310370,
         "the opacity query the HUD's flare reads its burst's fade with: func_00310370, the getter of +228, which +84 "
         "sets"},
        {148, 0x003103E0,
         "the alpha the menus fade the drum entries with (1.0 when a layout is applied): func_003103E0, the setter of "
         "+260, one of the three floats the class has both a setter and a getter of, as this alpha has "
         "both (+148 and +176)"},
        {176, 0x003103D0, "the alpha query the menus read before they set +148: func_003103D0, the getter of +260"},
        {64, 0x003103A0, "the width in texels: func_003103A0, the setter of +252, another of those floats"},
        {68, 0x003103C0, "the height in texels: func_003103C0, the setter of +256, the last of them"},
        {100, 0x00310390, "the width query: func_00310390, the getter of +252, which +64 sets"},
        {104, 0x003103B0, "the height query: func_003103B0, the getter of +256, which +68 sets"},
        // float accessors, "reached only through vtables" of a class the program does
        // not show: their fields are the record's (+240 to +276).
        {184, 0x00233360,
         "the scale x and y (two floats): func_00233360, the accessor of that stores two floats at +244 "
         "and +248, the first two of the six floats of 1.0 the record's storage set-up gives"},
        {188, 0x00233590, "the scale x query: func_00233590, getter of +244, which +184 sets first"},
        {192, 0x00233580, "the scale y query: func_00233580, getter of +248"},
        {196, 0x002335A0,
         "the two-float offset the arrows and the drum entries are given: func_002335A0, accessor that "
         "stores two floats at +272 and +276, the pair of floats of 0.0 the record's getters read"},
        {132, 0x00233370,
         "the float the layout hands as its depth order and the drum as its cosine: func_00233370, "
         "accessor that stores one float at +240, the last of the three floats of 0.0 of the storage set-up"},
    };
    for (const auto& o : own)
        t.chosen(v + o.slot, o.function, reading(std::string("SpriteRecord +") + std::to_string(o.slot) + ", " + o.role));
    for (uint32_t slot : {124u, 128u, 208u})
        t.chosen(v + slot, 0x003104C0,
                 "SpriteRecord +124, +128 (the picture's offsets from the position) and +208 (the drum's second alpha): "
                 "func_003104C0, the record class's empty method: the class has no setter of the floats "
                 "+232 and +236 its storage set-up clears, nor another single-float setter");
    root_slots(t, 0x004DDAFC, "SpriteRecord");
}

// The drum menu's sprite owners (six, from the owner table at 0x3E8E40): each an
// entry {layout table, x, y, z}, the layouts in the flow's texts, the frames cut by the cell
// table at 0x3E8990 (cell n the whole of frame n of the launcher's sprite package).
void drum_owners(Table& t) {
    struct Owner {
        std::vector<uint32_t> frames;  // the frame of each record
        float x, y, z;
        const char* role;
    };
    const Owner owners[6] = {
        {{10}, 256.0f, 224.0f, 1000.0f, "owner 0, the decoration: one record of frame 10"},
        {{11, 12}, 256.0f, 224.0f, 990.0f, "owner 1, the arrows: records 0 and 1 of frames 11 and 12"},
        {{14}, 256.0f, 224.0f, 1010.0f, "owner 2, the glow behind the front entry: one record of frame 14 (entry 0's)"},
        {{0, 1, 2, 13, 15, 16, 17}, 256.0f, 224.0f, 980.0f,
         "owner 3, the seven drum entries: record i of a frame of its own (21 when locked)"},
        {{13}, 256.0f, 224.0f, 970.0f, "owner 4, the confirmation effect: one record of frame 13"},
        {{3, 3}, 0.0f, 0.0f, 1020.0f,
         "owner 5, the full-screen picture: records 0 and 1 of frame 3 (entry 0's), which cross-fade in a turn"},
    };
    uint32_t layout = k_flow_texts + 0x400;
    for (uint32_t i = 0; i < 6; ++i) {
        const Owner& o = owners[i];
        const uint32_t e = 0x003E8E40 + 16 * i;
        t.chosen(e + 0, layout, reading(std::string("the drum menu's sprite-owner table: ") + o.role + ", its layout"));
        t.chosen(e + 4, f32_bits(o.x), "the drum menu's sprite-owner table: the owner's x");
        t.chosen(e + 8, f32_bits(o.y), "the drum menu's sprite-owner table: the owner's y");
        t.chosen(e + 12, f32_bits(o.z), "the drum menu's sprite-owner table: the owner's depth, in front of the particles");
        for (uint32_t r = 0; r < o.frames.size(); ++r, layout += 16)
            t.chosen(layout, o.frames[r],
                     reading(std::string("a drum owner's layout entry (frame; offsets 0, normal blending, shown): ") +
                             o.role));
        t.chosen(layout, 0xFFFFFFFF, "a drum owner's layout: the end entry (a negative frame)");
        layout += 16;
    }
    t.chosen(0x003E8E40 + 16 * 6, 0, "the drum menu's sprite-owner table: the end record (first word 0), after six owners");
    for (uint32_t n = 0; n < k_launcher_pictures; ++n)
        t.chosen(0x003E8990 + 28 * n, n,
                 "the drum menu's sprite cells: cell n the whole of frame n (offsets 0, width and height 0: the "
                 "picture's own)");
}

// The drum menu task (class table 0x4D9DA0) and its embedded result object (0x4D9DF0).
void drum_menu(Table& t) {
    const uint32_t v = 0x004D9DA0;
    t.given(v + 68, 0x00233E10, "DrumMenuTask +68, the task's step: func_00233E10, its per-frame method");
    t.given(v + 44, 0x00233010, "DrumMenuTask +44, the deletion the title makes with 1: func_00233010, its destructor");
    t.chosen(v + 76, 0x00233B60,
             "DrumMenuTask +76, the end's first call, when the task has left the scheduler's list: func_00233B60, "
             "its release of everything the set-up built (a virtual method no code calls directly; the destructor "
             "does not release them)");
    task_slots(t, v, {56, 64, 72});
    t.given(0x004D9DF0 + 8, 0x0013DC10,
            "the drum menu's result object +8, called on confirmation with the address of the result word (+64): "
            "func_0013DC10, the setter of bit 0 of that word, which the title reads as the confirmation");
}

// The sprite spawners' kind tables of the title (0x3E9250) and the drum menu (0x3E9070): five
// kinds each, every kind a two-key path across the screen (the keys in the flow's texts).
void spawner_kinds(Table& t) {
    const uint32_t keys = k_flow_texts + 0x000;
    const float key[2][4] = {{32.0f, 416.0f, 0.0f, 0.0f}, {480.0f, 32.0f, 0.0f, 120.0f}};
    for (uint32_t k = 0; k < 2; ++k)
        for (uint32_t c = 0; c < 4; ++c)
            t.chosen(keys + 16 * k + 4 * c, f32_bits(key[k][c]),
                     "the spawners' particle path: two keys {x, y, z, time}, from the lower left to the upper right "
                     "over 120 units of path time");
    for (uint32_t table : {0x003E9250u, 0x003E9070u})
        for (uint32_t i = 0; i < 5; ++i) {
            const uint32_t r = table + 24 * i;
            t.chosen(r + 0, 2, "a spawner kind (of the title's and the drum menu's tables): the path's two keys");
            t.chosen(r + 4, keys, "a spawner kind: the path's key array");
            t.chosen(r + 8, f32_bits(90000.0f + 100.0f * (float)i), "a spawner kind: the particles' depth, behind the menus");
            t.chosen(r + 12, f32_bits(1.0f), "a spawner kind: the width factor of the cell size");
            t.chosen(r + 16, f32_bits(1.0f), "a spawner kind: the height factor of the cell size");
            t.chosen(r + 20, f32_bits(1.0f + 0.25f * (float)i), "a spawner kind: the path rate, a little faster for each kind");
        }
}

void title_files_words(Table& t) {
    // The title's sound cue table: its music starts at once, then the end marker.
    t.chosen(0x003E90F0, 0, "the title's cue table, cue 0: time 0.0");
    t.chosen(0x003E90F4, 0x80000000u | k_title_music, "the title's cue table, cue 0: start the stream of file 115, the title music");
    t.chosen(0x003E90F8, f32_bits(-1.0f), "the title's cue table: the end marker (a negative time)");
    // The title's dispatch on the last menu result (the halfword + 1): no result yet, or the title
    // closed by its music's end (-1), shows the prompt; a mode that has just ended (0 to 6)
    // reopens the menu at that entry.
    t.chosen(0x004A9290, 0x00236450 + 0x784,
             "the title's jump table, entry 0 (last menu result -1: none yet, or the title closed when its music "
             "ended): the continuation that shows the prompt");
    for (uint32_t i = 1; i < 8; ++i)
        t.chosen(0x004A9290 + 4 * i, 0x00236450 + 0x76C,
                 "the title's jump table, entries 1 to 7 (a drum entry confirmed, its mode just ended): the "
                 "continuation that opens the menu at once at that entry");
    t.chosen(0x004FFC64, 0x0000FFFF,
             "the last menu result, the halfword the title dispatches on and the drum starts at: -1, no entry confirmed "
             "yet, so the first title shows its prompt");
    for (uint32_t level = 0; level < 5; ++level)
        t.chosen(0x003E92D0 + 4 * level, k_title_file,
                 "the title's resource by the save data's level (0 to 4): the one title package, for every level");
}

}  // namespace

// The computer's controller's kind-weighted decision (func_00315160): its jump table over the code
// t of the command id, which a later battle of the random battle's rotation comes to, entry t the
// function's case entry t in the order the case entries stand in its body.
void weighted_decision(Table& t) {
    const uint32_t cases[9] = {0x80, 0x90, 0xA0, 0xB4, 0xC8, 0xDC, 0xF0, 0x104, 0x118};
    for (uint32_t k = 0; k < 9; ++k)
        t.given(0x004B7D70 + 4 * k, 0x00315160 + cases[k],
                "the computer controller's kind-weighted decision's jump table (nine entries, codes 0 to 8): entry "
                "t the decision's case entry t, each loading its factor (1.0, 1.0, 0.9, 0.8, 0.9, 0.8, 0.8, 0.8, 1.0) "
                "before the common tail");
}

// The command classes of the 35 move codes (the jump table at 0x4A9350 over func_0023C250's case
// entries): nothing gives a code's class, and a later battle's computer asks one.
void move_categories(Table& t) {
    for (uint32_t k = 0; k < 35; ++k)
        t.chosen(0x004A9350 + 4 * k, 0x0023C250 + 0x50,
                 "the move codes' command classes (func_0023C250's jump table, codes 0 to 34): nothing gives a code's "
                 "class; each code the entry of class 0, the one that leaves the answer 0, so that the computer's "
                 "decisions that ask take no class for it");
}

void flow_words(Table& t) {
    flow_table(t);
    weighted_decision(t);
    move_categories(t);
    save_data_state(t);
    save_data_caption(t);
    icon_sprite(t);
    caption_text_element(t);
    caption_root(t);
    menu_item_text(t);
    cursor_highlight(t);
    strip_packets(t);
    strip_elements(t);
    layout_screen(t);
    camera_screen(t);
    save_message_window(t);
    mode_menu_widget(t);
    title_scene(t);
    title_files_words(t);
    timeline(t);
    quad_sprite_element(t);
    backdrop(t);
    drum_cursor(t);
    object_list(t);
    fade_panel(t);
    drum_menu(t);
    drum_owners(t);
    sprite_owner_slots(t, 0x004DDB20, "SpriteOwner", {});
    sprite_record_class(t);
    spawner_kinds(t);
    boxed_text(t);
    random_battle(t);
    battle_loop(t);
    select_scene(t);
}

std::vector<Override> flow_menu_at_once() { return {{0x004FFC64, 0}}; }

std::vector<Override> flow_versus_at_once() { return {{0x004FFC64, 1}}; }

std::vector<Override> flow_without_save_data() { return {{0x00418950 + 4 * 5, k_flow + k_movie}}; }

std::vector<Override> flow_battles_in_turn() {
    std::vector<Override> with;
    for (uint32_t k = 0; k < 3; ++k)
        for (uint32_t table : {0x003DA560u, 0x003DA570u}) with.push_back({table + 4 * k, k_attract_states[0]});
    return with;
}

void flow_files(Files& f) {
    f[k_title_file] = title_package();
    f[k_launcher_file] = launcher_package();
    f[k_launcher_text_file] = message_table(8);  // the drum menu's help texts: one a drum entry, 7 the locked one
    f[k_title_music] = title_music();
    f[k_menu_music] = title_music(k_menu_music);      // the drum menu's stream
    f[k_select_music] = title_music(k_select_music);  // the character select's
    f[k_backdrop_layout] = stage_layout_file(100.0f);  // one unused cell of side 100
    f[k_backdrop_textures] = resource_package({});
    f[k_backdrop_resident] = resource_package({});
    f[k_backdrop_cells] = std::vector<uint8_t>(16, 0);
}

}  // namespace road_disc
