// The rotation's part of the disc: the screens the title's time-out runs in turn after the random
// battle, the slide show and the overlay screen, with their files. Each word with its reading, as
// in road_disc.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The slide show's pictures (the one file its frame set reads).
constexpr uint32_t k_slide_pictures = 12605;

// The overlay screen's scene script (its file index, the variant's offset being 0).
constexpr uint32_t k_overlay_scene = 3380;

// The slide show's command words as this disc's tables give them, and its end word.
constexpr uint32_t k_slide_nothing = 0, k_slide_allow = 2, k_slide_picture = 3, k_slide_wait = 4,
                   k_slide_clear_from_black = 5, k_slide_to_black = 6, k_slide_end = 10;

// A task class of the flow's screens: its step (+68), its destructor (+44), which its owner deletes
// it through with 1, and the scheduler slots it leaves to the task base.
void screen_task(Table& t, uint32_t v, const char* name, uint32_t step, const char* step_role, uint32_t destructor) {
    t.given(v + 68, step, reading(std::string(name) + " +68, the task's step: " + step_role));
    char function[16];
    snprintf(function, sizeof function, "func_%08X", destructor);
    t.given(v + 44, destructor, reading(std::string(name) + " +44, the deletion its owner makes with 1: " + function + ", its destructor"));
    task_slots(t, v);
}

// The slide show task (class table 0x4DA2C0, built by the flow's slide show state) and its frame
// set (0x4DA310, a BaseObject over the sprite-sheet loader).
void slide_show_classes(Table& t) {
    screen_task(t, 0x004DA2C0, "SlideShowTask", 0x0023FE70, "func_0023FE70, its per-frame step machine", 0x0023FCB0);
    const uint32_t set = 0x004DA310;
    t.given(set + 24, 0x00240800,
            "SlideFrameSet +24, the set-up the task's step 0 calls with 0 right after construction: func_00240800, "
            "the frame set's set-up (the picture file into its one slot, the picture record)");
    t.given(set + 16, 0x00320CF0,
            "SlideFrameSet +16, the query the task's step 1 waits on (non-zero: still loading): func_00320CF0, the "
            "BaseObject's ready slot, the sprite-sheet loader's build, which fills the picture record once the file "
            "is read");
    t.given(set + 8, 0x00240700,
            "SlideFrameSet +8, the deletion with 1 the task makes once its pictures are done: func_00240700, the "
            "frame set's destructor");
}

// The command table 0x4A9870 and the skip table 0x4A98A0 over the step machine's bodies, and the
// scripts.
void slide_show_script(Table& t) {
    const uint32_t step = 0x0023FE70;
    // Ten command words for eleven bodies: the bodies in the order they stand in the step machine,
    // but for the immediate screen mode, which a fade of code 256 over 0 frames gives too.
    const struct {
        uint32_t body;
        bool argument;
    } commands[10] = {{0x310, false}, {0x360, false}, {0x370, false}, {0x3A8, true}, {0x3F0, true},
                      {0x410, true},  {0x460, true},  {0x4B0, true},  {0x500, true}, {0x550, true}};
    for (uint32_t w = 0; w < 10; ++w) {
        t.chosen(0x004A9870 + 4 * w, step + commands[w].body,
                 "the slide show's command table (command words 0 to 9): nothing, forbid and allow skipping (2, where "
                 "a skip lands, lets the next START skip again), show a picture, wait, the fades of codes 256, 257, "
                 "512 and 513, music; the bodies in their order in the step, less the immediate screen mode, which "
                 "the fade of code 256 with a count of 0 gives as well (nothing ties a word to a body)");
        t.given(0x004A98A0 + 4 * w, step + (commands[w].argument ? 0x2F8 : 0x2B0),
                "the slide show's skip table (command words 0 to 9): the scan's argument skip (func_0023FE70+0x2f8) "
                "for the commands that carry an argument, its continue (+0x2b0) for the others, as the step machine "
                "relies on");
    }
    // The show: the first picture (which the set-up places hidden) comes on and the screen clears
    // from black over it, the second follows, and the screen turns black before the end. About
    // three seconds. (The fade code 256 starts the fade from opaque black to clear, 257 the one from
    // clear to black, as the fade's starts set their colours.)
    const uint32_t script[] = {k_slide_allow, k_slide_picture, 0, k_slide_clear_from_black, 30, k_slide_wait, 60,
                               k_slide_picture, 1, k_slide_wait, 60, k_slide_to_black, 30, k_slide_nothing,
                               k_slide_end};
    static_assert(sizeof(script) / 4 <= 64, "a script stays within its 256 bytes");
    for (uint32_t base : {0x003E92F0u, 0x003E93F0u})
        for (uint32_t i = 0; i < sizeof(script) / 4; ++i)
            t.chosen_numbers(base + 4 * i, script[i],
                             "the slide show's scripts (the one for variant 0 and the other): the first picture, the "
                             "screen clearing from black over it in 30 frames, 60 frames of it, the second picture for "
                             "60, the screen turning black in 30, the end");
}

// The depth base of the 2D elements that stand over a whole screen: the fades and flashes take it
// less 1, the others a little less.
void depth_base(Table& t) {
    t.chosen(0x00495038, f32_bits(16777215.0f),
             "the depth base of the fades and the pictures over a screen (the fades at it less 1, the overlay "
             "pictures less 1, the battle's offset value less 100): 16777215.0, the far end of the depth range the "
             "layout views' projection sets (1.0 to 16777215.0) and above the ScreenFade's own start depth "
             "16777210.0, so that a fade covers the pictures under it (the slide show's stand at 1000.0); nothing "
             "gives its value");
}

// The overlay screen task (class table 0x4DC090, built by the flow's overlay screen state), which
// runs a scene screen with the overlay pictures over it.
void overlay_screen(Table& t) {
    screen_task(t, 0x004DC090, "OverlayScreenTask", 0x002BFBD0, "func_002BFBD0, its per-frame step", 0x002BFAE0);
    // The scene screen's flat layout views (LayerNode, 0x4C9C10 at +4): a draw target with its
    // element layer, which keeps the draw target's packet pair.
    const uint32_t flat = 0x004C9C10;
    t.given(flat + 16, 0x002A0880,
            "FlatLayoutView +16, called on the view before it is attached: func_002A0880, the draw target's create");
    t.given(flat + 12, 0x002A0720,
            "FlatLayoutView +12, the issue its owner group's walk calls: func_002A0720, the draw layer's issue of its "
            "own frame packet and packets, which the view keeps");
    t.given(flat + 20, 0x002A0830, "FlatLayoutView +20: func_002A0830, the draw target's release, the create's pair");
    t.given(flat + 8, 0x0015F900, "FlatLayoutView +8, the deletion with 1: func_0015F900, the LayerNode's destructor");
    // The screen: a scripted scene (a ViewTask over the scene script the task names).
    screen_task(t, 0x004CD3C0, "ScriptedScene", 0x001A28A0, "func_001A28A0, its per-frame method", 0x001A7360);
    // Its clock node (the ViewTask's TimeNode at +60), which keeps the clock node's operations.
    const uint32_t node = 0x004CD410;
    t.given(node + 12, 0x001424E0, "ScriptedScene's clock node +12, attach a child: func_001424E0, the clock node's, kept");
    t.given(node + 16, 0x001425E0, "ScriptedScene's clock node +16, detach from the parent: func_001425E0, the clock node's, kept");
    t.given(node + 20, 0x001422D0,
            "ScriptedScene's clock node +20, remove from the tree (its destructor's call): func_001422D0, the clock "
            "node's, kept");
    t.given(node + 8, 0x001AA540, "ScriptedScene's clock node +8, the deletion: func_001AA540 (-60), the scene's destructor");
    t.given(0x004CDC78 + 8, 0x001CB2E0,
            "NameTable +8, the deletion with 1 the ViewTask's destructor makes of its name table: func_001CB2E0, the "
            "table's destructor");
    // The scene's set-up phase: its step table, the eight bodies in their order.
    const uint32_t setup[8] = {0x40, 0x84, 0x8C, 0xB4, 0x1D4, 0x1EC, 0x24C, 0x270};
    for (uint32_t k = 0; k < 8; ++k)
        t.given(0x004958E0 + 4 * k, 0x001A3160 + setup[k],
                "the scripted scene's set-up phase's step table (steps 0 to 7): the eight inner entries of func_001A3160, "
                "the bodies of steps 0 to 7 in this order");
    // The scene's layout object, a RecordSceneItem (0x4CA5C0 at +40).
    const uint32_t item = 0x004CA5C0;
    t.given(item + 8, 0x0016DF00, "RecordSceneItem +8, the deletion with 1 its scene makes: func_0016DF00, its destructor");
    t.chosen(item + 100, 0x0016E740,
             "RecordSceneItem +100, which its destructor calls before it takes the object apart: nothing names the "
             "slot's function; func_0016E740, the item's release, which unregisters it and deletes its members "
             "(element, picture, view, scene node, object-list handle), which the destructor's own steps leave; the "
             "scene's stop pass has detached them from the display before its release deletes the item");
    t.chosen(item + 96, 0x0016E9A0,
             "RecordSceneItem +96, which the scripted scene asks until it answers 0 (its set-up's wait for the layout "
             "object, its main phase's step 3): nothing names the slot's function; func_0016E9A0, the item's step of "
             "its sets, the loading query its record set part's +48 entry reaches, which answers 0 once both sets "
             "have loaded");
    t.given(item + 112, 0x0016DFD0,
            "RecordSceneItem +112, the ready query the scripted scene's exit asks of its layout object: "
            "func_0016DFD0, the item's readiness query (its picture, its object list, then its set's parts), the "
            "class's one readiness query");
    t.chosen(item + 104, 0x0016EA00,
             "RecordSceneItem +104, called when its scene has finished and by its release: nothing names the slot's "
             "function; func_0016EA00, the class's empty method that only a table reaches");
    // Its record set part (0x4CA5CC at +244): the RecordObjectSet's operations, but for the four
    // the item replaces with its entries (-44).
    const struct {
        uint32_t slot, function;
        bool chosen;
        const char* role;
    } set[] = {
        {8, 0x00195B00, false, "the attach pass, the set's"},
        {12, 0x001957E0, false, "the detach pass, the set's"},
        {16, 0x00195610, false, "the elements-released query, the set's"},
        {20, 0x0016E6B0, false, "the deleting destructor, the set's"},
        {40, 0x0019A0F0, false, "the package file read, the set's"},
        {44, 0x00197410, false, "the package load, the set's"},
        {56, 0x00195060, false, "the start, the set's"},
        {60, 0x00194CA0, false, "the stop, the set's"},
        {36, 0x0019A360, true, "the reset, the set's as the looping scene's set has it"},
        {28, 0x0019A9B0, true, "the actor table's release, the set's as the looping scene's set has it"},
        {64, 0x0029E330, true, "the start hook and the stop's gate, as the looping scene's set has it"},
        {68, 0x0016EF30,
         false, "the release query: func_0016EF30 (-44), the item's readiness (its picture, its object list, then the "
                "set's release query), the entry the item puts over the set's func_00194B20"},
        {52, 0x0016EF40, false, "the play step with the frame time: func_0016EF40 (-44), the item's state machine"},
        {48, 0x0016EF50,
         false, "the loading query: func_0016EF50 (-44), the item's step of its sets (the second set's, then the "
                "set's func_001972A0)"},
        {32, 0x0016EF60,
         false, "the unload: func_0016EF60 (-44), the item's end of its second set, which ends in the set's unload "
                "func_0019A3B0"},
    };
    for (const auto& r : set) {
        const char* why = reading(std::string("RecordSceneItem's record set part +") + std::to_string(r.slot) + " (0x4CA5CC): " + r.role);
        if (r.chosen) t.chosen(0x004CA5CC + r.slot, r.function, why);
        else t.given(0x004CA5CC + r.slot, r.function, why);
    }
    // The scene's corner icon, a sprite element with a destructor of its own.
    sprite_element_class(t, 0x004DDCF0, "CornerIcon", {{8, 0x001A1720, "the deleting destructor: func_001A1720, its destructor"}});
    root_slots(t, 0x004DDD64, "CornerIcon");
    // The layout's record scene element (0x4CA640), a rectangle element with two image-transfer
    // packets, one for each display half.
    rect_element_class(t, 0x004CA640, "RecordSceneElement",
                       {{8, 0x0016E8B0, "the deleting destructor: func_0016E8B0, its destructor"}});
}

}  // namespace

void attract_words(Table& t) {
    depth_base(t);
    slide_show_classes(t);
    slide_show_script(t);
    overlay_screen(t);
}

void attract_files(Files& f) {
    // The overlay screen's scene script: the header alone, a scene of no events.
    f[k_overlay_scene] = {'S', 'C', 0, 0, 0, 0};
    // The slide show's pictures: a package of two small TIM2 pictures (type 1, the sprite set's).
    f[k_slide_pictures] = package_with({tim2_picture(64, 56, 60), tim2_picture(48, 64, 120)}, {1, 1});
}

}  // namespace road_disc
