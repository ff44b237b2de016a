// The battle's part of the one disc: the class tables and data words that the battle's
// construction, its steps and the random battle task read, and the archive files a battle loads.
#include <cstring>
#include <deque>
#include <string>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {
uint32_t float_word(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}
}  // namespace

// The stage's files: stage 0's layout file, its texture package and its resident package, at
// archive indices the disc's preset row names.
constexpr uint32_t k_stage_layout_file = 4000, k_stage_texture_file = 4001, k_stage_resident_file = 4002;
constexpr uint32_t k_battle_texts = 0x00434000;
// The fighters' event-script files (the models' relocatable block part): model m's is 4020 + m.
constexpr uint32_t k_fighter_script_files = 4020;
// The fighters' animation packages (the models' animation part): model m's is 4030 + m.
constexpr uint32_t k_fighter_animation_files = 4030;
// The one animation of a fighter's package: the key the clash's struggle plays (every key the
// fighter plays finds it, an absent key taking the package's first), a track for each of the
// skeleton's bones and no channel in any (each bone keeps its rest pose), each track this many
// frames long.
constexpr uint16_t k_fighter_animation_key = 2110;
constexpr uint32_t k_fighter_animation_bones = 23, k_fighter_animation_frames = 30;
// The animation record: the track count (+8), the tracks' offset (+12) and the relocated flag
// (+16, 0 as loaded), the 48-byte tracks from +32, each its length (+0) and no channel (+36, +40,
// +44 all 0).
std::vector<uint8_t> fighter_animation() {
    const uint32_t tracks = 32;
    std::vector<uint8_t> b(tracks + 48 * k_fighter_animation_bones, 0);
    b[8] = (uint8_t)k_fighter_animation_bones;
    b[12] = (uint8_t)tracks;
    for (uint32_t i = 0; i < k_fighter_animation_bones; ++i) b[tracks + 48 * i] = (uint8_t)k_fighter_animation_frames;
    return b;
}
// The battle messages' files: the common package (a variant file, the message task's entry 0) and
// the layout of each of the ten kinds (entry 1).
constexpr uint32_t k_message_package_file = 25, k_message_layout_files = 4100, k_message_kinds = 10;
// The fighters' characters: every one the select offers (ids 0 to 4, which the default unlock flags
// open), among them the random battle's pairing (0 and 2, whose modes have no companion) and the
// versus' first character (1, whose mode has the sprite-table companion).
constexpr uint32_t k_fighter_ids[5] = {0, 1, 2, 3, 4};
// Every character (ids 0 to 43): those beyond the five the unlock flags open share their models.
constexpr uint32_t k_characters = 44;
// Every character id of a fighter (0 to 48): the characters and the alternative forms of the
// characters 0 to 4 (ids 44 to 48), which the select gives with every unlock flag set.
constexpr uint32_t k_fighter_character_ids = 49;
// The post-match menu's text file (its resource id; variant 0 adds no offset): its three items.
constexpr uint32_t k_post_match_texts = 3501;



// A holding class's RootObject part keeps the RootObject's own methods over its state word and its
// hidden byte: +24 the readiness query, +28 the hidden-byte setter, +32 the query before drawing.
void root_part(Table& t, uint32_t table, const char* holder) {
    static std::deque<std::string> readings;  // stable: the table keeps pointers to them
    readings.push_back(std::string(holder) + "'s RootObject part +24, the readiness query: func_0013C490, the RootObject's");
    t.given(table + 24, 0x0013C490, readings.back().c_str());
    readings.push_back(std::string(holder) + "'s RootObject part +28, the hidden-byte setter: func_0013C4E0, the RootObject's");
    t.given(table + 28, 0x0013C4E0, readings.back().c_str());
    readings.push_back(std::string(holder) + "'s RootObject part +32, the query before drawing: func_0013C4F0, the RootObject's");
    t.given(table + 32, 0x0013C4F0, readings.back().c_str());
}

// The VU1 microprograms stand-in. The game's microcode (the VU1 code packet at 0x3C6F80, 
//) is the game's own code, which nothing gives; on this disc every program the
// packet code starts ends at once: at each resident start point (the micro-memory addresses of the
// program table, entries 66 to 89 and 99 to 104) and at the head of each overlay image (the code
// pointers 1 to 8 and 15 to 62, each uploaded at its program's address) stand a NOP pair with the
// E bit and its delay-slot NOP pair. Without them the interpreter runs empty micro memory to its
// pair limit on every start. The programs draw nothing.
void vu1_stand_in(Table& t) {
    constexpr uint32_t resident = 0x003C6F90;  // vu1_code_pointers entry 0, uploaded at address 0
    const uint32_t starts[] = {0,     2,     0x1E,  0x56,  0x63,  0x65,  0x77,  0x8C,  0x9E,  0xB1,
                               0xC6,  0xDA,  0xF2,  0x104, 0x106, 0x117, 0x12B, 0x13F, 0x151, 0x168,
                               0x17E, 0x198, 0x1AB, 0x1BF, 0x431, 0x471, 0x56F, 0x5BA, 0x628, 0x4DF};
    const uint32_t overlays[] = {
        0x3CA390, 0x3CA490, 0x3CA590, 0x3CA690, 0x3CA790, 0x3CA910, 0x3CAA90, 0x3CAB90, 0x3CAD10, 0x3CAF10,
        0x3CB110, 0x3CB490, 0x3CB890, 0x3CBC90, 0x3CBE90, 0x3CC290, 0x3CD090, 0x3CC510, 0x3CE410, 0x3CC910,
        0x3CCD90, 0x3CD490, 0x3CD910, 0x3CDE90, 0x3CE890, 0x3CEB90, 0x3CEE10, 0x3CF110, 0x3CF510, 0x3CF910,
        0x3CFD90, 0x3D0090, 0x3D0490, 0x3D0890, 0x3D0D10, 0x3D1190, 0x3D1590, 0x3D1890, 0x3D1B90, 0x3D1F10,
        0x3D2290, 0x3D2610, 0x3D2990, 0x3D2E10, 0x3D3290, 0x3D3810, 0x3D3B90, 0x3D4010, 0x3D4490, 0x3D4990,
        0x3D4E90, 0x3D5310, 0x3D5690, 0x3D5A90, 0x3D5E90, 0x3D6190};
    const char* why =
        "VU1 microcode stand-in (the game's microprograms, which nothing gives): at a program's start a NOP pair "
        "with the E bit and its delay-slot NOP pair, so that every program the packet code starts ends at once";
    auto end_pair = [&](uint32_t at) {
        t.chosen_numbers(at, 0x8000033C, why);       // lower NOP
        t.chosen_numbers(at + 4, 0x400002FF, why);   // upper NOP with the E bit
        t.chosen_numbers(at + 8, 0x8000033C, why);   // the delay slot: lower NOP
        t.chosen_numbers(at + 12, 0x000002FF, why);  // upper NOP
    };
    for (uint32_t s : starts) end_pair(resident + 8 * s);
    for (uint32_t o : overlays) end_pair(o);
}

void battle_words(Table& t) {
    vu1_stand_in(t);

    // ---- The battle's guest constants ----
    t.chosen_numbers(0x004B8490, 0x42C80000,
                     "the full life (f32 at 0x4B8490: the life of a side entry whose starting life is 0, the life "
                     "bar's scale): 100.0, the full life the training hook gives");
    t.chosen_numbers(0x004B8498, 0x447A0000,
                     "the gauge scale (f32 at 0x4B8498: the gauge bar shows 3.0 x gauge / G): 1000.0, the "
                     "full Aurix gauge (the level thresholds 333.33, 666.67 and 1000.0)");
    t.chosen_numbers(0x004B7780, f32_bits(1.0f / 6.0f),
                     "the battle clock's rate (f32 at 0x4B7780: the remaining time lost per unit of frame step"
                     "): 1/6, the clock counting tenths of a second over frame steps of a sixtieth, so that the "
                     "options' time limits 300, 600 and 999 last 30, 60 and 99.9 seconds (nothing gives "
                     "the rate)");
    t.chosen(0x004B7788, f32_bits(160.0f),
             "the start distance between the two fighters (f32 at 0x4B7788: each stands half of it from the "
             "stage's centre on the start line): the game's value is disc data nothing gives; 160.0, so that the "
             "fighters start apart");
    t.chosen(0x004B76D0, f32_bits(320.0f),
             "the greatest distance between the two fighters on the ground plane (f32 at 0x4B76D0, "
             "LIMIT; the framing camera's far distance): disc data nothing gives; 320.0, twice the "
             "start distance, so that a fighter's step from the start is not put back (0 puts every step back)");
    // ---- The BattleState (class 0x4DD3A0) ----
    t.given(0x004DD3A0 + 68, 0x002F6010, "BattleState +68: func_002F6010, its per-frame update");
    t.given(0x004DD3A0 + 44, 0x001F0A30, "BattleState +44: func_001F0A30, its destructor (its creators' release, flags 1)");
    t.given(0x004DD3A0 + 80, 0x001F0DD0,
            "BattleState +80, set the step (the flag bytes +64/+65 cleared, the step stored, phase 0): func_001F0DD0, "
            "the second intermediate class's set-step");
    t.given(0x004DD3A0 + 84, 0x001F0D40, "BattleState +84, set the phase (u16 +60): func_001F0D40, the first intermediate class's");
    t.given(0x004DD3A0 + 96, 0x002F9860,
            "BattleState +96, the ending-wait query the teardown repeats until it answers non-zero (phase "
            "1): func_002F9860, the battle's readiness with streams (every component ready after the detach, no "
            "stream channel busy), which nothing calls directly");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004DD3A0 + slot, 0x002F9BD0,
                 "BattleState's task slots (+56 child started, +64 and +76 end, +72 started): func_002F9BD0, an empty "
                 "method of the battle's own (which slot holds it is not fixed)");
    // The step table: each step's entry of the per-frame update.
    const uint32_t steps[8] = {0x9C, 0xCC, 0xDC, 0xBC, 0xAC, 0x23C, 0x24C, 0x25C};
    for (uint32_t s = 0; s < 8; ++s)
        t.given(0x004B72E0 + 4 * s, 0x002F6010 + steps[s],
                "the battle's step table: step s to its entry of the per-frame update (0 set-up, 1 teardown, 2 fade to "
                "black, 3 between fights, 4 fight, 5 requested event, 6 clash event, 7 main update)");


    // The ending sequence's phase table: phase p to its case (seven phases, each case
    // advances to the next one, the cases in the order of the sequence).
    const uint32_t ending_cases[7] = {0x40, 0x88, 0xC4, 0x464, 0x4A8, 0x528, 0x574};
    for (uint32_t p = 0; p < 7; ++p)
        t.given(0x004B72C0 + 4 * p, 0x002F1EE0 + ending_cases[p],
                "the ending sequence's phase table: phase p to the p-th case of func_002F1EE0 (sound off, the wait, "
                "the teardown, the stage, the fighters, the registry object and the effect set, the end)");

    // ---- The frame sprite (class 0x4C9AE0, a sprite element), the text overlay's and the fade's picture ----
    t.chosen(0x004C9AE0 + 144, 0x0015E7F0,
             "FrameSprite +144, which its creator calls with 1: func_0015E7F0, the frame sprite's screen set-up (sprite, "
             "pixel format; 1 is PSMCT24), the one method of the class that takes a format (nothing gives the slot)");
    t.chosen(0x004C9AE0 + 148, 0x0015E790,
             "FrameSprite +148, which the screen set-up calls with four floats: func_0015E790, the frame sprite's float "
             "rectangle (nothing gives the slot)");
    t.given(0x004C9AE0 + 16, 0x0015E690,
            "FrameSprite +16, the hand-over to a draw list the screen effect makes: func_0015E690, the frame sprite's own "
            "draw");
    t.given(0x004C9AE0 + 8, 0x0015DF00, "FrameSprite +8, the deleting destructor: func_0015DF00");
    t.given(0x004C9AE0 + 28, 0x0014DC60,
            "FrameSprite +28, the attach to a layer its show makes: func_0014DC60, the sprite element's, which the "
            "frame sprite keeps");
    t.given(0x004C9AE0 + 12, 0x0014DD60,
            "FrameSprite +12, the once-only call the attach makes first: func_0014DD60, the sprite element's, which the "
            "frame sprite keeps");
    t.given(0x004C9AE0 + 40, 0x0014DB30,
            "FrameSprite +40, the show in the current scene the clash counter phase makes of the event's display "
            "object: func_0014DB30, the sprite element's, which the frame sprite keeps");
    t.given(0x004C9AE0 + 32, 0x0014DBD0,
            "FrameSprite +32, the removal request's first call: func_0014DBD0, the sprite element's detach from the "
            "layer, which the frame sprite keeps (as its +24)");
    t.given(0x004C9AE0 + 44, 0x0014DAD0,
            "FrameSprite +44, the removal request the clash event's stop makes of its screen element (takes it off the "
            "screen): func_0014DAD0, the sprite element's, which the frame sprite keeps");
    t.given(0x004C9AE0 + 24, 0x0014DBD0,
            "FrameSprite +24, which its destructor calls: func_0014DBD0, the sprite element's detach from the layer, which "
            "the frame sprite keeps");
    t.given(0x004C9AE0 + 36, 0x0014DDB0,
            "FrameSprite +36, the draw update after a change: func_0014DDB0, the sprite element's, which the frame "
            "sprite keeps");

    t.chosen(0x004C99B0 + 28, 0x0015D680,
             "ScreenEffect +28, which the sprite's creator and the flash set-up call with the address of a colour: "
             "func_0015D680, the effect's colour set (effect, colour), the class's one method of those arguments ("
             "nothing gives the slot)");

    // The battle's fade layer (ScreenFadeHolder, 0x4CA8E0) and text overlay (ScreenEffect,
    // 0x4C99B0): the display attachment calls +16 with a view (attach), the teardown's detach-all
    // +24 (the fade) and +20 (the overlay).
    t.given(0x004CA8E0 + 16, 0x00172B40,
            "ScreenFadeHolder +16, which the battle's display attachment calls with the scene part: func_00172B40, the "
            "holder's attach (holder, view)");
    t.given(0x004CA8E0 + 24, 0x00172A80,
            "ScreenFadeHolder +24, which the battle's detach of its components calls: func_00172A80, the holder's "
            "detach (holder, view)");
    t.given(0x004CA8E0 + 32, 0x00172810,
            "ScreenFadeHolder +32, the ready test of the battle's components: func_00172810, 1 when the holder's list is "
            "detached or was never attached");
    t.given(0x004CA8E0 + 8, 0x00172860, "ScreenFadeHolder +8, the deleting destructor: func_00172860");
    t.given(0x004C9BA0 + 16, 0x0015E010,
            "FrameTexturePair +16, the release its destructor and the frame sprite's destructor call on the pair: "
            "func_0015E010, the pair's release");
    t.given(0x004C99B0 + 12, 0x0015DEA0,
            "ScreenEffect +12, the release hook its destructor calls first: func_0015DEA0, the effect's release");
    t.given(0x004C99B0 + 8, 0x0015D6C0,
            "ScreenEffect +8, the deletion the battle's teardown makes of its text overlay with 1: func_0015D6C0, the "
            "effect's destructor");
    t.chosen(0x004CA8E0 + 12, 0x00172CA0,
             "ScreenFadeHolder +12, which its destructor calls first: func_00172CA0, the holder's reset (the element "
             "detached, the set-up byte cleared; nothing gives the slot)");
    t.given(0x004C99B0 + 16, 0x0015DD30,
            "ScreenEffect +16, which the display attachment calls with 0: func_0015DD30, the effect's attach (parent 0 is "
            "the system's node)");
    t.given(0x004C99B0 + 20, 0x0015DC60,
            "ScreenEffect +20, which the battle's detach of its components calls with 0: func_0015DC60, the effect's "
            "detach");
    // Their model nodes (render nodes): the update from the parent, the draw the view's draw step
    // makes, the release of bound items.
    for (uint32_t node : {0x004C9A40u, 0x004CA98Cu}) {
        t.given(node + 16, 0x002B7860,
                "the overlay's and the fade layer's model node +16, the update from the parent: func_002B7860, the render "
                "node's transform update, which the model node keeps");
        t.given(node + 28, 0x002B7A50,
                "the overlay's and the fade layer's model node +28, the release of bound items: func_002B7A50, the render "
                "node's");
    }
    for (uint32_t node : {0x004C9A40u, 0x004CA98Cu})
        t.given(node + 12, 0x002A1DD0,
                "the overlay's and the fade layer's model node +12, the preparation before a sorted draw (the draw "
                "matrix): func_002A1DD0, the node's view depth, the sort key the bucket draw compares");
    t.given(0x004C9A40 + 20, 0x0015F250,
            "ScreenEffect's model node +20, the draw the view's draw step makes (list, matrix): func_0015F250, to the "
            "effect's per-frame step");
    t.given(0x004CA98C + 20, 0x00172A40,
            "ScreenFadeHolder's model node +20, the draw: func_00172A40, the holder's (the fade's element drawn while its "
            "list is shown)");
    t.given(0x004C99F8 + 28, 0x0014FEF0,
            "ScreenEffect's ElementList part +28, the ready query the battle's readiness asks of the text overlay's "
            "list: func_0014FEF0, the list's release query (1 in draw states 0 and 3), the function "
            "the effect's own RootObject entry leads to with this part");
    root_part(t, 0x004C99D4, "ScreenEffect (the battle's text overlay)");
    root_part(t, 0x004C9B7C, "FrameSprite");
    root_part(t, 0x004CA920, "ScreenFadeHolder (the battle's fade layer)");

    // ---- The battle's and the fighters' sound banks (BattleSoundBank, a TrackedSoundBank) ----
    t.given(0x004DD0B0 + 8, 0x002EADC0,
            "BattleSoundBank +8, the deletion the battle's teardown makes of its bank with 1: func_002EADC0, the "
            "BattleSoundBank's destructor");
    t.given(0x004DD0B0 + 12, 0x001EEE30,
            "BattleSoundBank +12, which the battle and the fighters call with a voice count: func_001EEE30, the tracked "
            "bank's count initialiser (voice slots, the tracked entries, its task started)");
    t.given(0x004DD0C4 + 68, 0x001EEF60,
            "BattleSoundBank's Task part +68, its step: func_001EEF60 (-76), the tracked bank's per-frame step");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004D1A04 + slot, 0x001EEF70,
                 "the sound holder's Task part's task slots (table 0x4D1A04, which the banks' destructors store before "
                 "the Task part's destructor ends the task through +76 and +64): func_001EEF70 (-76), the holder's Task "
                 "method that does nothing (thunks; which slot holds it is not fixed), as its subclass's");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004DD0C4 + slot, 0x001EEF70,
                 "BattleSoundBank's Task part's task slots: func_001EEF70 (-76), the tracked bank's Task method that does "
                 "nothing (which slot holds it is not fixed)");

    t.given(0x004DD408 + 8, 0x002EF190,
            "BattleHud +8, the release the battle's teardown makes of its HUD with 1: func_002EF190, the "
            "HUD's deleting destructor");

    // ---- The battle camera (class 0x4DD5F0) and its framing camera behaviour (class 0x4DD610) ----
    t.chosen(0x004DD610 + 12, 0x003030C0,
             "FramingCamera +12, the init the battle camera's initialisation calls before the reset: func_003030C0, the "
             "tracker's clear (both fighters forgotten), which leaves the tracks empty until the fighters are attached, "
             "as the reset's test for 0 needs (nothing gives the slot)");
    t.given(0x004DD610 + 16, 0x00302FE0, "FramingCamera +16, the reset: func_00302FE0");
    t.given(0x004DD610 + 20, 0x003018B0, "FramingCamera +20, the view (result, behaviour, time step): func_003018B0");

    // ---- The battle message task (class 0x4DFFA0), the fight call ----
    t.given(0x004DFFA0 + 68, 0x0035B7B0, "BattleMessageTask +68, the task's step: func_0035B7B0, its per-frame method");
    t.given(0x004DFFA0 + 44, 0x0035C310, "BattleMessageTask +44, the deletion: func_0035C310, its destructor");
    t.chosen(0x004DFFA0 + 72, 0x0035C270,
             "BattleMessageTask +72, which the add under the battle calls (the task started): func_0035C270, its set-up, "
             "which must have run before the first message starts (which slot holds it is not fixed)");
    t.chosen(0x004DFFA0 + 76, 0x0035C1D0,
             "BattleMessageTask +76, the end's first call, which its destructor also makes: func_0035C1D0, its release "
             "(which slot holds it is not fixed)");
    for (uint32_t slot : {56u, 64u})
        t.chosen(0x004DFFA0 + slot, 0x00139830,
                 "BattleMessageTask's +56 (child started) and +64 (end, second call): the task base's method that "
                 "returns at once");

    // ---- The labelled window's frame widget (0x4DBC40) and its frame part (0x4D8FE0): the extent ----
    // The builder hands the widget the record at 0x4B2760, (16.0, 16.0), through slot +144, and
    // reads the margins through slot +148; the frame's nine-slice border is the part's cell size
    // (+24/+28), which the part's slots +28 (set from two floats) and +32 (the pair's address) hold.

    // The labelled window's own table (at +768 of the window, the text window's slots): the clash
    // event's panel and the sprite handles call +164 with a hidden flag, +172 with a scene part and
    // +176 to leave the draw lists; the text window has a method of each kind (its hide flag, its
    // show, its draw request) and the labelled window its version of each (nothing gives the slots).
    t.chosen(0x004DBB80 + 164, 0x002BB160,
             "the labelled window +164, the hide flag its owners pass (1 hides): func_002BB160, the window's version of "
             "the text window's hide flag (the label, then the active part's +100)");
    t.chosen(0x004DBB80 + 176, 0x002BB220,
             "the labelled window +176, the request to leave the draw lists: func_002BB220, the window's draw request "
             "(the text window's func_001434C0, the part's +92, the icon's +44)");
    // The WidgetTask stage (table 0x4D8F00), which the widgets' destructors store before the task
    // ends through +76 and +64: its own node methods, as every widget's.
    widget_task_slots(t, 0x004D8F00, "the WidgetTask stage");
    t.chosen(0x004DBC40 + 116, 0x002BBAF0,
             "the labelled window's widget +116, which the fade step notifies once a fade-out reached 0 (the item "
             "list's is its removal broadcast): func_002BBAF0 (-812), the labelled window's draw request, the "
             "removal of its label, active part and icon");
    t.given(0x004D9050 + 80, 0x002293D0,
            "the widget part's third stage +80, the release its destructor calls with its own table (the "
            "third stage's release): func_002293D0, the part's release of its source, textures and extra element");
    t.given(0x004DBB80 + 160, 0x002BB850,
            "the labelled window +160, the release hook its destructor calls first (as the text label's destructor "
            "calls its +160): func_002BB850, the labelled window's release (parts, icon and offset pair)");
    t.chosen(0x004DBC40 + 112, 0x002BBB00,
             "the labelled window's widget +112, the notification its show makes before the fade-in with the draw list "
             "(the window's show, +372, hands it on): func_002BBB00 (-812), the window's attach of its label, active "
             "part and icon to that list, its widget entry that takes a list (the item list's broadcasts the attach to "
             "its items; nothing gives the slot)");
    t.chosen(0x004DBB80 + 380, 0x002BB160,
             "the labelled window +380, which the clash event calls on its speaker panel with a flag: 1 from the cue "
             "handler once it has handed the panel the scene's animation, 0 from the wind-down before "
             "it asks +364: func_002BB160, the window's set visible (label and active part with the "
             "flag), its one method of a flag (nothing gives the slot)");
    t.chosen(0x004DBB80 + 364, 0x002BB1B0,
             "the labelled window +364, which the clash event's wind-down asks of its speaker panel each frame until "
             "it answers non-zero: func_002BB1B0, the window's readiness answer (the label's draw "
             "entries, the active part's and the icon's), its one method with an answer (nothing gives "
             "the slot)");
    t.chosen(0x004DBB80 + 356, 0x002BB360,
             "the labelled window +356, which the clash cue handler's tail calls on its speaker panel with the address "
             "of the position vector: func_002BB360, the window's set position (label and active part "
             "moved), its one method of that argument (nothing gives the slot)");
    t.chosen(0x004DBB80 + 376, 0x002BAF80,
             "the labelled window +376, which its owners call when the window is to go (message window, "
             "the clash event's clear step on its speaker panel): func_002BAF80, the window's hide (widget hidden, "
             "label's draw request, state 4), the one of its methods that takes it off the screen (nothing gives the "
             "slot)");

    // ---- The clash event (NovaburstEvent, class 0x4DE710 at +200, a RecordObjectSet's second table) ----
    t.given(0x004DE710 + 68, 0x00194B20,
            "NovaburstEvent +68, the ready test the battle's readiness asks of its clash event (the "
            "event's done query): func_00194B20, the RecordObjectSet's release query, which owners holding "
            "a set by pointer reach at +68 of its second table, inherited");
    t.given(0x004DE710 + 20, 0x002EF1F0,
            "NovaburstEvent +20, the release the battle's teardown makes with 1: func_002EF1F0, the class's deleting "
            "destructor (virtual slot +20)");
    // The record set's own operations, which the event keeps (its package load and play step the
    // clash event reaches through its table at +200).
    const struct { uint32_t slot, function; const char* role; } event_set_slots[] = {
        {40, 0x0019A0F0, "the package file read"},
        {44, 0x00197410, "the package load, which the clash event calls with the data"},
        {48, 0x001972A0, "the loading query"},
        {52, 0x00195FE0, "the play step, which the clash event calls with the frame time"},
        {56, 0x00195060, "the start"},
        {60, 0x00194CA0, "the stop"},
    };
    for (const auto& e : event_set_slots)
        t.chosen(0x004DE710 + e.slot, e.function,
                 reading("NovaburstEvent +" + std::to_string(e.slot) + ", " + e.role +
                         ": the RecordObjectSet's function of that slot, which the event keeps (nothing gives the "
                         "event one of its own)"));
    t.chosen(0x004DE710 + 24, 0x00323E60,
             "NovaburstEvent +24, the release hook its destructor calls first: nothing names the slot's "
             "function; func_00323E60, the class's method that hides the screen element and stops the event (the "
             "stop step func_001C1990), the one of its methods that undoes a running event");
    t.chosen(0x004CD930 + 24, 0x001C1620,
             "ClashEvent +24, the release hook the base destructor calls first with its own table: "
             "nothing names the slot's function; func_001C1620, the event's clear step, which stops it and deletes what "
             "it created (its screen element, meter and side tables) before the destructor takes its parts apart");
    const struct { uint32_t slot, function; const char* role; } event_set[] = {
        {36, 0x0019A360, "+36, which the stop step calls with the event: func_0019A360, the set's reset (+32, then +28, then the start offset and the clock)"},
        {32, 0x0019A3B0, "+32, which the reset calls first: func_0019A3B0, the unload of everything the package load built"},
        {28, 0x0019A9B0, "+28, which the reset calls after +32: func_0019A9B0, the release of the actor table"},
        {64, 0x0029E330, "+64, the start hook and the stop's gate its step asks: func_0029E330, a method that answers 1"},
    };
    for (const auto& e : event_set)
        for (uint32_t table : {0x004DE710u, 0x004CD930u})
        t.chosen(table + e.slot, e.function,
                 reading(std::string(table == 0x004DE710u ? "NovaburstEvent " : "ClashEvent (its base's table) ") + e.role +
                         " (the RecordObjectSet's slot of that role, which the event keeps: the reading of the select's "
                         "record sets; nothing gives the slot)"));
    t.given(0x004CD980 + 8, 0x001C1890,
            "ClashMeter +8, the deletion with 1 the event's clear step makes of its meter: func_001C1890, the meter's "
            "destructor");
    t.given(0x004CD980 + 16, 0x001C4E70,
            "ClashMeter +16, which the event's display step calls with no argument on the frame its scene ends "
            ": func_001C4E70, the meter's detach of all its parts, the one of its three virtual methods "
            "that takes it off the screen");
    t.given(0x004CD980 + 20, 0x001C5030,
            "ClashMeter +20, which the event's wind-down asks each frame until it answers non-zero: "
            "func_001C5030, the meter's released query, the one of its virtual methods with an answer");
    t.given(0x004CD920 + 8, 0x001C17B0,
            "ClashResourceHolder +8, the deletion with 1 the event's clear step makes of its holder: func_001C17B0, the "
            "holder's destructor");
    // The event's file tables (FileSlotTable): the own table's class 0x4CD900 and the side tables'
    // 0x4CD910, whose +12 their destructors call first to release the slots.
    t.given(0x004CD900 + 12, 0x001C6310,
            "the clash event's own file table +12, the release of its slots its destructor calls first: "
            "func_001C6310, the table's clear (every entry destroyed, the entry array and the key list freed, the "
            "archive file closed), which has no direct caller and is the slot the destructor relies on");
    t.given(0x004CD910 + 12, 0x001C6F40,
            "the clash event's side file tables +12, the release of their slots: func_001C6F40, the side tables' "
            "clear, the slot their destructor relies on");
    for (uint32_t table : {0x004DE710u, 0x004CD930u}) {
        t.given(table + 8, 0x00195B00,
                "NovaburstEvent +8 and ClashEvent +8, the attach pass the record set's start calls: func_00195B00, the "
                "RecordObjectSet's (slot +8 of its second table), inherited");
        t.given(table + 12, 0x001957E0,
                "NovaburstEvent +12 and ClashEvent +12, the detach pass the record set's stop calls: func_001957E0, "
                "the RecordObjectSet's (slot +12 of its second table), inherited");
    }
    t.given(0x004DE710 + 16, 0x00195610,
            "NovaburstEvent +16, the elements-released query the release query ends with: func_00195610, the "
            "RecordObjectSet's (slot +16 of its second table), inherited");

    // ---- The clash event's frame (func_00323E90): its state's case body ----
    // State 0 idle (return 0), 1 after a cue (wait for the parts the cue started, then 2), 2 ready
    // (return 1), 3 started (the scene through the dispatcher, then the closing), 4 closed at once,
    // 5 closing (then 6), 6 done (return 1). Every caller raises the cue, steps the event while the
    // state is 1, starts it once its sides are ready and steps it while the state is 3 or 5: the
    // scene plays only after the start has built it (its callers,
    // 33.211, 33.221).
    const uint32_t driver_cases[7] = {0xB0, 0x44, 0x3C, 0x64, 0x74, 0x90, 0xA8};
    for (uint32_t state = 0; state < 7; ++state)
        t.chosen(0x004B84D0 + 4 * state, 0x00323E90 + driver_cases[state],
                 "the clash event frame's jump table, state s to its case body (the table is disc data): 0 idle, 1 "
                 "waiting for the parts the cue started, 2 ready, 3 the started scene through the dispatcher, 4 "
                 "closing at once, 5 closing, 6 done, as the states the code writes and its callers' waits (state 1 "
                 "before the start, 3 or 5 after it) need");

    // ---- The battle's messages (BattleMessageTask): each kind's layout file, the package's entries ----
    for (uint32_t kind = 0; kind < k_message_kinds; ++kind)
        t.chosen_numbers(0x004BBBE0 + 4 * kind, k_message_layout_files + kind,
                         "the battle message's layout file of each kind (0x4BBBE0, disc data): a file of the disc's "
                         "own, a timeline script of one plain track without events (nothing gives a message's layout)");
    t.chosen_numbers(0x004BBC10, 0,
                     "the battle message's package entry numbers (0x4BBC10, disc data), first: entry 0, the one picture of "
                     "the disc's message package");
    t.chosen_numbers(0x004BBC14, 0xFFFFFFFF, "the battle message's package entry numbers: the end of the list (a negative number)");

    // ---- A plain timeline track (the message layout's): the slots its holder and creation call ----
    // Its TimelineTarget's table (0x4D9A58) reaches the track's methods through the entry thunks of
    // family 3 and its runner's through those of family 2 (+8); the runner's own table is 0x4D9B70.
    const struct { uint32_t slot, thunk; const char* reading; } track_target[] = {
        {12, 0x00230D70, "plain track's target +12, the first call the creation makes on a new track: func_00230D70, the entry to func_0022E9D0, the track's reset to its defaults (which stores its kind, 1, that the holder's walks read; nothing gives the slot)"},
        {24, 0x00230D80, "plain track's target +24, the second call of the creation: func_00230D80, the entry to func_0022C550, the track's method that does nothing (nothing gives the slot)"},
        {164, 0x00231360, "plain track's target +164, which the creation calls with the entry's event count (16 bits): func_00231360, the entry to the runner's func_0022FF90, its one store of a halfword (+18, which no timeline code reads; nothing gives the slot)"},
        {44, 0x00231550, "plain track's target +44, which the creation calls with the entry's event array: func_00231550, the entry to the runner's func_002306B0, the event array's store (+20; nothing gives the slot)"},
        {52, 0x00231520, "plain track's target +52, which the creation calls with the holder's word +8 (its binding, whose +8 is the picture array): func_00231520, the entry to the runner's func_002306A0, the picture table's store (+24; nothing gives the slot)"},
        {48, 0x002315A0, "plain track's target +48, the creation's last call, with no argument: func_002315A0, the entry to the runner's func_002307C0, which marks its operands integer-coded (nothing gives the slot)"},
        {32, 0x00230AD0, "plain track's target +32, which the holder's load calls on each track before it asks +240: func_00230AD0, the entry to func_0022FC40, the track's draw request, which does nothing for a plain track (nothing gives the slot)"},
        {240, 0x00230AC0, "plain track's target +240, the loaded answer the holder's load waits for: func_00230AC0, the entry to func_0022FC30, the track's readiness, 1 for a plain track (nothing gives the slot)"},
        {16, 0x002315C0, "plain track's target +16, which the holder's start of its player's tracks calls on each track: func_002315C0, the entry to the runner's func_00230800, its start (running bit, then its own +28 with 0; nothing gives the slot)"},
        {20, 0x00230D80, "plain track's target +20, which the holder's step calls on each track once it has loaded: func_00230D80, the entry to func_0022C550, the track's method that does nothing (nothing gives the slot)"},
    };
    for (const auto& e : track_target) t.chosen(0x004D9A58 + e.slot, e.thunk, e.reading);
    t.chosen(0x004D9B70 + 28, 0x0022EF40,
             "the timeline runner's own +28, which its start calls with 0 and its stop with 1: func_0022EF40, the "
             "runner's method of its flag bit 2 (0 clears it, any other value sets it), which the runner's table "
             "reaches (nothing gives the slot)");
    t.chosen(0x004D9970 + 208, 0x0022C550,
             "the plain track's class +208, which the holder's deletion calls on each track before its destructor "
             ": func_0022C550, the track's method that does nothing (nothing gives the slot)");
    // The slots the script interpreter's commands and the holder's other calls use (no script of the
    // disc has an event, but every track answers them): the TimelineTrack's methods where the slot's
    // caller fixes the operation, and where it fixes only the arguments the method of that kind.
    const struct { uint32_t slot, thunk; bool given; const char* reading; } track_commands[] = {
        {36, 0x00230D50, true, "plain track's target +36, the load picture of the picture command (5): func_00230D50, the entry to func_0022E840, the TimelineTrack's, which does nothing"},
        {60, 0x00230D30, true, "plain track's target +60, the move position of command 0: func_00230D30, the entry to func_00230640"},
        {64, 0x00230D20, true, "plain track's target +64, the position motion type of command 0 with four arguments: func_00230D20, the entry to func_00230630"},
        {68, 0x00230D00, true, "plain track's target +68, the two-axis position jump of command 1: func_00230D00, the entry to func_0022E990"},
        {72, 0x00230D10, true, "plain track's target +72, the three-axis position jump of command 1: func_00230D10, the entry to func_0022E850"},
        {88, 0x00230CC0, true, "plain track's target +88, the opacity motion type of command 4: func_00230CC0, the entry to func_002303A0"},
        {92, 0x00230C90, true, "plain track's target +92, the opacity move of command 4: func_00230C90, the entry to func_002300D0"},
        {96, 0x00230CA0, true, "plain track's target +96, the opacity set of command 4: func_00230CA0, the entry to func_002301C0"},
        {100, 0x00230CB0, true, "plain track's target +100, the opacity get a sprite child's draw preparation reads of its parent: func_00230CB0, the entry to func_00230280"},
        {212, 0x00230B30, true, "plain track's target +212, the rotation get a sprite child's draw preparation reads: func_00230B30, the entry to func_0022FD10"},
        {216, 0x00230C50, true, "plain track's target +216, the scale get a sprite child's draw preparation reads: func_00230C50, the entry to func_002300B0"},
        {220, 0x00230B00, true, "plain track's target +220, the position x a sprite child's draw preparation reads: func_00230B00, the entry to func_0022BCB0"},
        {224, 0x00230AF0, true, "plain track's target +224, the position y: func_00230AF0, the entry to func_0022BCC0"},
        {228, 0x00230AE0, true, "plain track's target +228, the position z: func_00230AE0, the entry to func_0022FC50"},
        {248, 0x00230AB0, true, "plain track's target +248, the set source rectangle of commands 2 and 3 and of the holder's func_0022BA40: func_00230AB0, the entry to func_0022E830, the TimelineTrack's, which does nothing"},
        {252, 0x00230AA0, true, "plain track's target +252, the get source rectangle of commands 2 and 3 (result buffer, object): func_00230AA0, the entry to func_0022E810, the TimelineTrack's, which answers zeros"},
        {256, 0x00230A90, true, "plain track's target +256, the pivot of commands 19 to 23: func_00230A90, the entry to func_0022FC10"},
        {80, 0x00230B10, false, "plain track's target +80, command 15 with two values (a value over a time): func_00230B10, the entry to func_0022FC60, the rotation move (nothing gives the slot)"},
        {84, 0x00230B20, false, "plain track's target +84, command 15 with one value: func_00230B20, the entry to func_0022FCC0, the rotation set (nothing gives the slot)"},
        {104, 0x00230C80, false, "plain track's target +104, command 10 (with 1): func_00230C80, the entry to func_00230910, the TimelineTrack's horizontal flip, which does nothing (nothing gives the slot)"},
        {108, 0x00230C70, false, "plain track's target +108, command 11 (with 1): func_00230C70, the entry to func_00230900, the TimelineTrack's vertical flip, which does nothing (nothing gives the slot)"},
        {112, 0x00230CF0, false, "plain track's target +112, command 6's motion type: func_00230CF0, the entry to func_00230940, the TimelineTrack's colour motion type, which does nothing (nothing gives the slot)"},
        {116, 0x00230CD0, false, "plain track's target +116, command 6's move: func_00230CD0, the entry to func_00230920, the TimelineTrack's colour move, which does nothing (nothing gives the slot)"},
        {120, 0x00230CE0, false, "plain track's target +120, command 6's set: func_00230CE0, the entry to func_00230930, the TimelineTrack's colour set, which does nothing (nothing gives the slot)"},
        {128, 0x00230C10, false, "plain track's target +128, command 16 (a 16-bit value): func_00230C10, the entry to func_0022FFE0, the TimelineTrack's blend mode, which does nothing (nothing gives the slot)"},
        {148, 0x00230B90, false, "plain track's target +148, command 13's query: func_00230B90, the entry to func_002308C0, the TimelineTrack's displayed width, 0.0 (nothing gives the slot)"},
        {168, 0x00230BC0, false, "plain track's target +168, command 13's motion type: func_00230BC0, the entry to func_002308F0, the displayed width motion type, nothing (nothing gives the slot)"},
        {176, 0x00230BA0, false, "plain track's target +176, command 13's set: func_00230BA0, the entry to func_002308D0, the displayed width set, nothing (nothing gives the slot)"},
        {180, 0x00230BB0, false, "plain track's target +180, command 13's move: func_00230BB0, the entry to func_002308E0, the displayed width move, nothing (nothing gives the slot)"},
        {156, 0x00230B50, false, "plain track's target +156, command 14's query: func_00230B50, the entry to func_00230880, the TimelineTrack's displayed height, 0.0 (nothing gives the slot)"},
        {184, 0x00230B80, false, "plain track's target +184, command 14's motion type: func_00230B80, the entry to func_002308B0, the displayed height motion type, nothing (nothing gives the slot)"},
        {192, 0x00230B60, false, "plain track's target +192, command 14's set: func_00230B60, the entry to func_00230890, the displayed height set, nothing (nothing gives the slot)"},
        {196, 0x00230B70, false, "plain track's target +196, command 14's move: func_00230B70, the entry to func_002308A0, the displayed height move, nothing (nothing gives the slot)"},
        {200, 0x00230C60, false, "plain track's target +200, command 18's motion type: func_00230C60, the entry to func_002300C0, the scale motion type (nothing gives the slot)"},
        {204, 0x00230C30, false, "plain track's target +204, command 18's move: func_00230C30, the entry to func_00230000, the scale move (nothing gives the slot)"},
        {208, 0x00230C40, false, "plain track's target +208, command 18's set: func_00230C40, the entry to func_00230060, the scale set (nothing gives the slot)"},
        {268, 0x00230A50, false, "plain track's target +268, command 24 (one value): func_00230A50, the entry to func_0022FC00, the set of the factor +128 (nothing gives the slot)"},
        {160, 0x00230D40, false, "plain track's target +160, which the holder's func_0022BC10 calls with a value: func_00230D40, the entry to func_002306C0, the TimelineTrack's method that does nothing (nothing gives the slot)"},
    };
    for (const auto& e : track_commands) {
        if (e.given)
            t.given(0x004D9A58 + e.slot, e.thunk, e.reading);
        else
            t.chosen(0x004D9A58 + e.slot, e.thunk, e.reading);
    }
    t.given(0x004D9B70 + 20, 0x0022FAA0,
            "the timeline runner's own +20, which the interpreter calls at the end of every event: func_0022FAA0, the "
            "time to the next event from the current event's delay");
    t.given(0x004D9B70 + 48, 0x0022FA60,
            "the timeline runner's own +48, the jump of command 12: func_0022FA60, the jump to the event with an id");
    t.given(0x004D9B70 + 64, 0x0022FA50,
            "the timeline runner's own +64, the picture table the picture command asks for: func_0022FA50");
    t.chosen(0x004D9B70 + 24, 0x0022FA40,
             "the timeline runner's own +24, command 9 with one value: func_0022FA40, the start delay set from $f12 "
             "(nothing gives the slot)");
    t.chosen(0x004D9B70 + 44, 0x0022FA10,
             "the timeline runner's own +44, command 17 (with 1): func_0022FA10, the runner's flag bit 3 set for a "
             "non-zero value (nothing gives the slot)");
    t.chosen(0x004D9970 + 56, 0x0022E830,
             "the TimelineTrack's own +56, which the holder's func_0022BA40 calls on the player with a source "
             "rectangle's corners: func_0022E830, the TimelineTrack's set source rectangle, which does nothing "
             "(nothing gives the slot)");

    // ---- The call before a fight: the scenes its cue picks and how the scene start starts them ----
    // Cues 8 and 9 (the battle's call before a fight) take the counter-line case, whose scene is
    // one of the pair at gp-32144 and whose line is chosen for the other side: the answered
    // exchange of scenes 40 to 43 (the first part, then the defender's answer chained in, 
    //). Nothing gives the pair; 40 and 42 are the two scenes that chain an answer.
    t.chosen_numbers(0x004FF9E0, 40,
                     "the clash cue's scene pair at gp-32144 (cues 8 and 9, the call before a fight), first: scene 40, "
                     "the answered exchange that chains scene 41 (nothing gives the pair)");
    t.chosen_numbers(0x004FF9E4, 42,
                     "the clash cue's scene pair at gp-32140, second: scene 42, the answered exchange that chains scene "
                     "43 (nothing gives the pair)");
    for (uint32_t id = 40; id < 44; ++id) {
        t.chosen(0x004A8550 + 4 * id, 0x001C25B0 + 0x3A4,
                 "the clash scene start's table, scenes 40 to 43: the start action that sets +1448 = 1, the sub-state "
                 "from which the scenes 40 to 43 handler starts its first part (no other action writes it)");
        t.chosen(0x004A8530 + 4 * (id - 40), 0x001C25B0 + 0x480,
                 "the clash scene start's stage placement, scenes 40 to 43: the clash placement ($a2 = 1), the one "
                 "the scenes 40 to 43 handler gives the stage when it chains the answer in");
    }

    // ---- The clash counter phase (func_001BB570): its two jump tables, by sub-state ----
    const uint32_t counter_first[9] = {0x70, 0x220, 0x3E4, 0x4EC, 0xA6C, 0x6C8, 0x810, 0x990, 0xA6C};
    for (uint32_t k = 0; k < 9; ++k)
        t.given(0x004A8390 + 4 * k, 0x001BB570 + counter_first[k],
                "the clash counter phase's first-pass jump table, sub-states 0 to 8: the step of each (4 and 8 to the "
                "end of the first pass)");
    const uint32_t counter_second[7] = {0xAAC, 0xB10, 0xF88, 0xE3C, 0xE5C, 0xEA4, 0xECC};
    for (uint32_t k = 0; k < 7; ++k)
        t.given(0x004A8370 + 4 * k, 0x001BB570 + counter_second[k],
                "the clash counter phase's second-pass jump table, sub-states 8 to 14: the step of each");

    // ---- The clash event's cue handler (func_001C2ED0): its jump tables of case entries ----
    // Codes 0 to 14: the cases the Japanese program's constant tests give each code.
    const uint32_t cue_low[15] = {0x324, 0x404, 0x2F8, 0x4C8, 0xD8, 0x104, 0x130, 0x15C,
                                  0x744, 0x744, 0x514, 0x62C, 0x450, 0x48C, 0x7DC};
    for (uint32_t code = 0; code < 15; ++code)
        t.given(0x004A8700 + 4 * code, 0x001C2ED0 + cue_low[code],
                "the clash cue handler's first jump table, codes 0 to 14: the case the Japanese program's "
                "constant tests give the code (35, 8 + the fighter's word, 30, 10, 0, 1, 2, 5 counting, the "
                "counter line twice, the two pairs, 8, 9, 29)");
    for (uint32_t code = 15; code < 32; ++code)
        t.given(0x004A86B0 + 4 * (code - 15), 0x001C2ED0 + 0x824 + 8 * (code - 15),
                "the clash cue handler's jump table of codes 15 to 31: the seventeen entries that store scenes 11 to "
                "27, in order (as the Japanese table reaches its entries +0x920 to +0x9a0)");

    // ---- The clash event's start: its two variant tables of case entries ----
    for (uint32_t v = 0; v < 7; ++v) {
        t.chosen(0x004A8790 + 4 * v, 0x001C4420 + (v < 5 ? 0xF0 + 8 * v : 0x114u),
                 "the clash event start's first variant table (entry 4's resource): variant v to the v-th of its case "
                 "entries in address order, the last two variants to none (the entries are fixed, not which variant "
                 "has which)");
        t.chosen(0x004A8770 + 4 * v, 0x001C4420 + (v < 5 ? 0x154 + 8 * v : 0x178u),
                 "the clash event start's second variant table (entry 1's resource): as the first");
    }

    // ---- The interlude task (class 0x4DCD20, a SteppedTask), which the battle's set-up starts ----
    t.given(0x004DCD20 + 80, 0x001F0D10, "the interlude task +80, set the step (then +84 with 0): func_001F0D10, the SteppedTask's set-step");
    t.given(0x004DCD20 + 84, 0x001F0D40, "the interlude task +84, set the sub-step (u16 +60): func_001F0D40, the SteppedTask's");
    // Its deleting destructor and the entries to it from its item container and link parts: the
    // interlude is one permanent object, which no run deletes.
    t.given(0x004DCD20 + 8, 0x002E1B70, "the interlude task +8, its deleting destructor: func_002E1B70");
    t.given(0x004DCD28 + 8, 0x002E1FC0,
            "the interlude task's item container part (0x4DCD28) +8: func_002E1FC0, the entry (-4) to its deleting "
            "destructor");
    t.given(0x004DCD34 + 8, 0x002E1FD0,
            "the interlude task's link part (0x4DCD34) +8: func_002E1FD0, the entry (-24) to its deleting destructor");

    // The interlude's two displays (their slots as the displays' class description lists them).
    const struct { uint32_t slot, picture, gauge; const char* role; } interlude_slots[] = {
        {8, 0x002E08E0, 0x002E15F0, "deleting destructor"},
        {12, 0x002E1A80, 0x002E1240, "attach to a scene part"},
        {16, 0x002E19F0, 0x002E1190, "detach"},
        {20, 0x002E1920, 0x002E10A0, "idle query"},
        {28, 0x002E06A0, 0x002E1310, "element count"},
        {36, 0x002E0690, 0x002E1090, "begin the fade-out"},
    };
    static std::deque<std::string> interlude_readings;
    for (const auto& s : interlude_slots) {
        interlude_readings.push_back("InterludePicture +" + std::to_string(s.slot) + ", " + s.role);
        t.given(0x004DCD80 + s.slot, s.picture, interlude_readings.back().c_str());
        interlude_readings.push_back("InterludeGauge +" + std::to_string(s.slot) + ", " + s.role);
        t.given(0x004DCDB0 + s.slot, s.gauge, interlude_readings.back().c_str());
    }

    // ---- The labelled window's corner icon (IconSprite, class 0x4C8C70, a sprite element) ----
    t.given(0x004C8C70 + 140, 0x001452C0, "IconSprite +140, the ready query: func_001452C0, the icon's readiness");
    t.chosen(0x004C8C70 + 136, 0x00145290,
             "IconSprite +136, the query before the window's draw request: func_00145290, the icon's other query (1 while "
             "queued for drawing), by elimination (nothing gives the slot)");

    // ---- The battle's stage (BattleStage, class 0x4DA1D0, over the shadow stage and the cell
    // layout): the layout's task methods, the stage's own overrides at the slots the battle calls.
    t.given(0x004DA1D0 + 68, 0x00165F10,
            "BattleStage +68, the task's per-frame method: func_00165F10, the cell layout's build driver");
    t.given(0x004DA1D0 + 156, 0x00164EB0,
            "BattleStage +156, which answers 0 once the package is ready (the starters call it too): func_00164EB0, 0 "
            "when the layout's task state is 0 or 4");
    t.given(0x004DA1D0 + 164, 0x0023CA80,
            "BattleStage +164, the ready query: func_0023CA80, the stage's forward to the shadow stage's ready query");
    t.given(0x004DA1D0 + 168, 0x0023CA40,
            "BattleStage +168, the attach to the two draw groups: func_0023CA40, the stage's forward to the shadow "
            "stage's walk over the layout's attach");
    t.given(0x004DA1D0 + 176, 0x0023CA60,
            "BattleStage +176, the detach from the two draw groups: func_0023CA60, the stage's forward to the shadow "
            "stage's walk over the layout's detach");
    t.given(0x004DA1D0 + 188, 0x00167980,
            "BattleStage +188, set the shade (the address of an RGBA vector): func_00167980, the layout's colour and "
            "opacity to every member");
    t.chosen(0x004DA1D0 + 180, 0x00162D70,
             "BattleStage +180, which the battle's ending start calls with 1 and its lead-in with 0 once it has run: "
             "nothing gives the slot; func_00162D70, the scene layout's hide flag over the flagged record chains, the "
             "layout's one method of a flag");
    t.chosen(0x004DA1D0 + 184, 0x002B9410,
             "BattleStage +184, which the cell visibility pass asks for each cell in the view (the layout, the cell "
             "index) and hands on to the cell's +28 as its hidden value (which leaves the answer to the "
             "derived layouts): nothing gives the slot; func_002B9410, the shadow stage unit's function without "
             "callers that answers 0: every cell in the view is shown");
    t.chosen(0x004DA1D0 + 160, 0x0023F1D0,
             "BattleStage +160, which each level of the stage's destructor calls with its own tables: "
             "nothing names the slot's function; func_0023F1D0, the stage's release (its parts, kind 29), the function its "
             "RootObject part's release entry func_0023FA90 leads to");
    t.given(0x004DB868 + 8, 0x002B9390,
            "ShadowProjector +8, the deletion with 1 the shadow stage's clear makes of each projector: func_002B9390, "
            "the projector's deleting destructor");
    t.chosen(0x004DB880 + 160, 0x002BA250,
             "ShadowStage +160, the same call at the shadow stage's level: func_002BA250, the shadow stage's clear "
             "(its projectors freed), the function its RootObject part's entry func_002BA4D0 leads to");
    t.given(0x004DA1D0 + 44, 0x0023CAA0,
            "BattleStage +44, the release the battle's teardown makes of its stage Task with 1: func_0023CAA0, the "
            "stage's destructor");
    t.given(0x004DA1D0 + 192, 0x0023DF10, "BattleStage +192, the per-frame step ($f12 the frame step): func_0023DF10");
    t.given(0x004DA1D0 + 204, 0x0023C960,
            "BattleStage +204, called before the parts' step: func_0023C960, the node reset, the stage's one remaining "
            "method without arguments (by elimination)");
    t.given(0x004DA220 + 16, 0x002A1CF0,
            "BattleStage's Node part +16, the update from the parent: func_002A1CF0, the plain node's update (the "
            "layout's node is a plain Node)");
    t.given(0x004CA3C4 + 16, 0x002A1CF0,
            "LayoutCell's Node part +16, the update from the parent: func_002A1CF0, the plain node's update");
    // Stage 0's row of the layout preset table: a layout file, a texture package and a resident
    // package; no element packages, models or collision data.
    t.chosen(0x0048FF10 + 32, k_stage_layout_file, "layout preset 0 (stage 0) +32, its layout file (disc data)");
    t.chosen(0x0048FF10 + 36, k_stage_texture_file, "layout preset 0 +36, its texture package");
    t.chosen(0x0048FF10 + 40, k_stage_resident_file, "layout preset 0 +40, its resident package");
    // The layout's PackageSource (class 0x4CA4F0, a ResourcePackage): the archive file's slots it
    // keeps, its own destructor and its own poll.
    // The layout's cells (LayoutCell, class 0x4CA3A0).
    // The cell's own slots hold its class's forwarders, which gate the base set's
    // operations by the content state and pass them on to the mesh drawable.
    t.given(0x004CA3A0 + 200, 0x0016BF70,
            "LayoutCell +200, which the layout's attach calls with the two scene parts and the layout's node "
            "($a1 A, $a2 B, $a3 the node): func_0016BF70, the cell's forwarder that shows the built cell under "
            "the node with A (element 0) and attaches its mesh drawable with A");
    t.given(0x004CA3A0 + 204, 0x0016BF10,
            "LayoutCell +204, which the layout's detach calls with the two scene parts (A in $a1): func_0016BF10, the "
            "cell's forwarder that stops the built cell and detaches its mesh drawable with A");
    t.given(0x004CA3A0 + 92, 0x00167C10, "LayoutCell +92, which the layout's colour broadcast calls: func_00167C10, the cell's colour");
    t.chosen(0x004CA3A0 + 96, 0x00160BF0,
             "LayoutCell +96, which the colour broadcast calls with the address of the alpha (where the groups get "
             "their +112 with the alpha in $f12): func_00160BF0, the cell set's broadcast that hands its "
             "element groups +112 with the float at that address (nothing gives the slot)");
    t.chosen(0x004CA3A0 + 28, 0x0016BEC0,
             "LayoutCell +28, which the layout's visibility setter and the visibility pass call with the hidden value: "
             "func_0016BEC0, the cell's forwarder of the value to its groups' +108 and its hidden byte, then to its "
             "mesh drawable's +28 (nothing gives the slot)");
    t.chosen(0x004CA3A0 + 88, 0x0016BE60,
             "LayoutCell +88, which the visibility pass calls with the near/far flags it gives the cell's mesh "
             "drawable's draw entries through their lists' broadcast: func_0016BE60, the cell's forwarder "
             "that, once built, hands the value to its element groups' broadcast +52 (func_00160F00; "
             "nothing gives the slot)");
    // The kind objects' case table: every preset makes an inert kind (the roads build stage 0 only;
    // which preset reaches which case is not fixed), class 0x4DD970.
    for (uint32_t i = 0; i < 29; ++i)
        if (i != 4)  // preset 4 stands with the flow's part
        t.chosen(0x004945B0 + 4 * i, 0x001697B0 + 0x138,
                 "the layout kind factory's case table: every preset to the case of the inert kind 0x4DD970 (which preset "
                 "reaches which case is not fixed; the roads build stage 0 only)");
    // The inert kind: its destructor, three empty operations of its own, and PackageObject's for
    // the other slots (the ready query answers 1).
    t.chosen(0x004DD970 + 20, 0x00167EF0,
             "inert package object 0x4DD970's service call (+20): an empty method of the package objects' base (the "
             "PackageObject's own is not given)");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004DA1D0 + slot, 0x00167EF0,
                 "BattleStage's task slots: func_00167EF0, an empty method of the layout's, which the vtables reach (which "
                 "slot holds it is not fixed)");

    // ---- The shadow projectors' draw passes (CellDrawPass, class 0x4D9EA0, view part 0x4D9EB0) ----
    t.given(0x004D9EA0 + 8, 0x00237F20,
            "CellDrawPass +8, the deletion with 1 the shadow projector's release makes of its pass: func_00237F20, the "
            "pass's destructor");
    t.chosen(0x004DA140 + 60, 0x0023B630,
             "DrawPass +60, the operation its destructor calls first with the DrawPass's tables back: "
             "nothing names the slot's function; func_0023B630, the draw pass's clear (its current item and capture target "
             "dropped), the undoing of its set-up func_0023B660 as the cell draw pass's reset at +60 undoes its own");
    t.given(0x004D9EA0 + 44, 0x002A0E50, "CellDrawPass +44, the projection parameters: func_002A0E50, the engine view's camera set-up (the LayoutView's)");
    t.given(0x004D9EA0 + 52, 0x0023B270,
            "CellDrawPass +52, the projection recomputed after the field of view or the viewport changes: func_0023B270, "
            "the draw pass's projection set-up");
    t.chosen(0x004D9EA0 + 40, 0x00139830,
             "CellDrawPass +40, the camera's draw start: the same reading as the layout views' (the method that returns at "
             "once)");
    t.given(0x004D9EA0 + 56, 0x00239510,
            "CellDrawPass +56, which the shadow projector calls with a rectangle and its capture record: func_00239510, "
            "the cell draw pass's set-up (pass, rectangle, capture target)");
    t.chosen(0x004D9EA0 + 60, 0x002386A0,
             "CellDrawPass +60, the operation each destructor level calls first: func_002386A0, the cell draw pass's "
             "reset, which releases what its set-up made (nothing gives the slot)");
    t.chosen(0x004D9EA0 + 64, 0x0023B250,
             "CellDrawPass +64, which the stage's attach walk calls on each projector's pass: func_0023B250, the draw "
             "pass's enable switch (nothing gives the slot)");
    t.chosen(0x004D9EA0 + 68, 0x00239BC0,
             "CellDrawPass +68, which the stage's detach walk and the projector's release call: func_00239BC0, the cell "
             "draw pass's stop (its cells taken off, the view disabled; nothing gives the slot)");
    t.chosen(0x004D9EA0 + 76, 0x00239120,
             "CellDrawPass +76, which the attach walk calls with a count: func_00239120, the chain of n levels, the one "
             "method of the class taking a count (nothing gives the slot)");
    t.chosen(0x004D9EA0 + 72, 0x00239330,
             "CellDrawPass +72, which the chain calls first and three forwarders call on: func_00239330, the default "
             "layout (every cell back over cell 1), the class's other method without arguments (nothing gives the slot)");
    t.given(0x004D9EB0 + 8, 0x0023BA50, "CellDrawPass's view part +8: func_0023BA50 (-192), the cell draw pass's destructor");
    t.given(0x004D9EB0 + 12, 0x0023BA40, "CellDrawPass's view part +12, the issue: func_0023BA40 (-192), the cell draw pass's frame draw");
    t.given(0x004D9EB0 + 16, 0x002A0880, "CellDrawPass's view part +16, called before the view is opened: func_002A0880, the draw target's create");
    t.given(0x004D9EB0 + 20, 0x002A0830, "CellDrawPass's view part +20: func_002A0830, the draw target's release");

    t.chosen(0x004DAA60 + 12, 0x00139830,
             "the engine's flat sprite packet +12, the change notification the draw pass's screen item makes after its "
             "setters: the task base's method that returns at once, as the TestStatePacket's (no function is fixed for "
             "the slot)");

    // The draw passes' cells' render-target parts: their TEST packets' owner notification, which
    // the test preset calls while the part is built.
    t.given(0x004DA0E4 + 12, 0x0023B8A0,
            "RenderTargetTestState's TEST packet part +12, the owner notification: func_0023B8A0 (-224), the render-target "
            "part's empty method");
    t.chosen(0x004C98D0 + 12, 0x00139830,
             "BlendStatePart (class 0x4C98D0) +12, the change notification of the normal blending preset: the method "
             "that returns at once, as the BlendStatePacket's");
    t.chosen(0x004C98B0 + 12, 0x00139830,
             "the RenderTargetTestState's second TEST packet (class 0x4C98B0) +12, the change notification: the method that "
             "returns at once, as the TestStatePacket's");
    // The two part classes keep the packets' sends, which their holders call through the part's table.
    t.given(0x004C98D0 + 16, 0x002B0F40,
            "BlendStatePart (class 0x4C98D0) +16, the send the ghost overlay's alpha pass and the drawables' draws make "
            "with the packet context: func_002B0F40, the BlendStatePacket's send, which the part class keeps");
    t.given(0x004C98B0 + 16, 0x002B12C0,
            "TestStatePart (class 0x4C98B0) +16, the send the RenderTargetTestState's end makes of its second TEST "
            "packet and the ghost overlay's alpha pass makes: func_002B12C0, the TestStatePacket's send, which the part "
            "class keeps");

    // The cell draw pass's cells: TargetFrameSprite (0x4D9F70, over the keyframed frame sprite and
    // the textured strip element) and TargetQuad (0x4DA030, over the colour strip element), with
    // the strip classes' methods at the element slots the draw pass calls.
    const struct { uint32_t slot, sprite, quad; const char* role; } cell_slots[] = {
        {8, 0x0023A240, 0x0023AAA0, "deleting destructor"},
        {12, 0x0014BE20, 0x0014B3D0, "the once-only call, which the attach makes first (the strip element's)"},
        {16, 0x00239FB0, 0x0023A870, "draw (the cell's own, inside its render-target state)"},
        {24, 0x0023A1A0, 0x0023AA60, "the release each destructor calls first"},
        {28, 0x0014BD40, 0x0014B310, "attach to a layer (the strip element's)"},
        {32, 0x0014BCB0, 0x0014B280, "the removal request's first call, the detach from the layer (the strip element's)"},
        {40, 0x0014BC10, 0x0014B1E0, "show in the current scene (the strip element's)"},
        {44, 0x0014BBB0, 0x0014B180, "removal request, which the stop and the default layout make (the strip element's)"},
        {48, 0x0014BC70, 0x0014B240, "show in a given layer, which the spawn and the chain make with the overlay element"},
    };
    static std::deque<std::string> cell_readings;
    for (const auto& c : cell_slots) {
        cell_readings.push_back("TargetFrameSprite +" + std::to_string(c.slot) + ": " + c.role);
        t.given(0x004D9F70 + c.slot, c.sprite, cell_readings.back().c_str());
        cell_readings.push_back("TargetQuad +" + std::to_string(c.slot) + ": " + c.role);
        t.given(0x004DA030 + c.slot, c.quad, cell_readings.back().c_str());
    }
    t.chosen(0x004D9F70 + 20, 0x0023A1F0,
             "TargetFrameSprite +20, which the draw pass's set-up calls first: func_0023A1F0, the cell's screen set-up "
             "(its four vertices, the pair's textures, the flip byte), which the texture rectangle step after it needs "
             "(nothing gives the slot)");
    t.chosen(0x004DA030 + 20, 0x0023AA80,
             "TargetQuad +20, which the draw pass's set-up calls first: func_0023AA80, the quad's storage for its four "
             "corners, which the placement after it writes (nothing gives the slot)");
    t.given(0x004D9F70 + 36, 0x0014BE80,
            "TargetFrameSprite +36, called after its corners or texture coordinates change: func_0014BE80, the textured "
            "strip element's vertex update");
    t.given(0x004DA030 + 36, 0x0014B430,
            "TargetQuad +36, called after its corners change: func_0014B430, the colour strip element's vertex update");
    t.chosen(0x004D9F70 + 84, 0x0015E4A0,
             "TargetFrameSprite +84, which the keyframed frame sprite's screen set-up calls with its screen rectangle: "
             "func_0015E4A0, the float rectangle (two corners; nothing gives the slot)");

    t.chosen(0x004D9FE0 + 12, 0x00139830,
             "TargetFrameSprite's TEST packet part +12, the change notification its test preset makes: the method that "
             "returns at once, as the TestStatePacket's");
    t.chosen(0x004DA078 + 12, 0x00139830,
             "TargetQuad's TEST packet part +12, the change notification its test preset makes: as the sprite's");

    // The cell draw pass's outline (OutlineBatch, 0x4D9F00, its test part 0x4D9F14).
    t.given(0x004D9F00 + 8, 0x00238830, "OutlineBatch +8, the deleting destructor: func_00238830");
    t.given(0x004D9F00 + 16, 0x00238600, "OutlineBatch +16, the send: func_00238600");
    t.given(0x004D9F00 + 44, 0x00238930, "OutlineBatch +44, the release: func_00238930");
    t.given(0x004D9F00 + 48, 0x002399C0, "OutlineBatch +48, the build (the rectangle): func_002399C0");
    t.chosen(0x004D9F00 + 12, 0x00139830,
             "OutlineBatch +12, which the blend preset calls after it changed the blend part: the method that returns at "
             "once, as the BlendStatePacket's change notification");
    t.given(0x004D9F14 + 8, 0x0023BA30, "OutlineBatch's test part +8: func_0023BA30 (-96), the OutlineBatch destructor");
    t.given(0x004D9F14 + 16, 0x0023BA20, "OutlineBatch's test part +16: func_0023BA20 (-96), the OutlineBatch send");
    t.chosen(0x004D9F14 + 12, 0x00139830,
             "OutlineBatch's test part +12, the change notification the test preset makes: as the TestStatePacket's");

    // The cell draw pass's overlay element, an ElementLayer (own table 0x4C8E10): the pass's frame
    // draw calls +28 with its target list, its stop +20, its reset and the layer's destructor +12.
    t.chosen(0x004C8E10 + 28, 0x0014AB50,
             "ElementLayer +28, which the draw pass's frame draw calls with the target list: func_0014AB50, the layer's "
             "draw (layer, draw argument), the one method of the class of those arguments (nothing gives the slot)");
    t.chosen(0x004C8E10 + 20, 0x0014AE30,
             "ElementLayer +20, which the draw pass's stop calls: func_0014AE30, the layer's clear (nothing gives the slot)");

    // The engine's strip packets (TexturedStripPacket 0x4DA960, ColouredStripPacket 0x4DA9A0): +56
    // sets the primitive type (the flow's part gives the other slots their owners call).
    t.given(0x004DA960 + 56, 0x002A5D80, "TexturedStripPacket +56: set the primitive type");
    t.given(0x004DA9A0 + 56, 0x002A63D0, "ColouredStripPacket +56: set the primitive type");

    t.chosen(0x00414600, 0,
             "the per-variant file offsets of the resources that have one: variant 0 (the roads' variant) adds none "
             "(disc data)");
    // ---- The battle's opening scripts (DuelScriptTask, 0x4CDD80) and their package set (0x4CDDD0) ----
    t.chosen(0x003E8930, f32_bits(-1.0f),
             "the opening scripts' cue table (guest data 0x3E8930, disc data): no cue, its first entry's "
             "time negative, the end of a timed cue list; without it the list's walk runs on into the "
             "data behind the table and starts the streams it finds there");
    t.given(0x004CDD80 + 68, 0x001CB8C0, "DuelScriptTask +68, the task's step: func_001CB8C0");
    t.given(0x004CDD80 + 44, 0x001CB660, "DuelScriptTask +44, the deletion the battle makes once it ended: func_001CB660");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004CDD80 + slot, 0x001CB650,
                 "DuelScriptTask's task slots: func_001CB650, the empty method of its object file (its place in the "
                 "tables is not fixed)");
    t.given(0x004CDDD0 + 8, 0x001CB7A0, "ScriptPackageSet +8, destroy: func_001CB7A0");
    t.given(0x004CDDD0 + 12, 0x001CC0B0, "ScriptPackageSet +12, release: func_001CC0B0");
    t.given(0x004CDDD0 + 16, 0x001CBFD0, "ScriptPackageSet +16, poll: func_001CBFD0");

    for (uint32_t view : {0x004C9DD0u, 0x004D9EA0u})
        t.given(view + 12, 0x002A3820,
                "the views' camera +12 (LayoutView, LayoutScreen, CellDrawPass), which the view aim calls after writing "
                "the position and angles: func_002A3820, the view matrix from position and angles");

    // ---- The Angle value object (class 0x4C8900), the camera orbit's angle among others ----
    t.given(0x004C8900 + 8, 0x0013B000, "Angle +8, the value read ($f0): func_0013B000, the Angle's reading method");
    t.given(0x004C8900 + 12, 0x0013AF50, "Angle +12, the value stored ($f12, wrapped into [-pi, pi]): func_0013AF50, the Angle's storing method");

    // ---- The object tree's clock nodes (class 0x4C8AE0), the battle's time nodes among them ----
    t.given(0x004C8AE0 + 12, 0x001424E0, "ClockNode +12, attach a child (parent, child): func_001424E0, the attach");
    t.given(0x004C8AE0 + 16, 0x001425E0, "ClockNode +16, detach from the parent: func_001425E0, the detach");
    t.given(0x004C8AE0 + 20, 0x001422D0, "ClockNode +20, remove from the tree keeping the children: func_001422D0, the removal");

    // ---- The battle's screen glow (ObjectList, class 0x4E2060, a RenderLayer) ----



    t.given(0x004DCB00 + 8, 0x002DCB10, "ResourceTable +8: func_002DCB10, its deleting destructor");

    // ---- The timeline tracks' own tables: slot +20 is the reset ----
    // The player is reset through +20 right after its construction, the holder's start resets every
    // track through +20 before it tests the kind that the resets store, and the sprite track's
    // constructor calls +20 while its image-layer table stands (that layer's reset leaves the kind at 1).
    t.given(0x004D9450 + 20, 0x0022E740,
            "TimelineImageTrack's own table +20, which the sprite track's constructor calls at the layer stage: "
            "func_0022E740, the layer's reset");
    t.given(0x004D96B0 + 20, 0x0022DF20,
            "TimelineSpriteTrack's own table +20, the reset the holder's start calls before it tests kind 2: "
            "func_0022DF20, the sprite reset (kind 2)");

    // ---- The timeline script holder's Task (class 0x4D91A8), reached through its entry thunks ----

    // ---- The battle HUD's layout (the HUD's guest data) ----
    // One sprite layout table of nine records (the most an element's bars, marks and digits
    // address), each record of cell 0 at offset 0, normal blending and shown: the records' words
    // are 0, the table's end its tenth word +0, -1. An element takes the table's last n records,
    // n the sprites it addresses, so that the HUD draws no sprite nobody placed. The cell tables
    // (0x412670, 0x4137D0) are all zero: every cell is the whole of picture 0 of its package.
    const uint32_t hud_layout = k_battle_texts + 0x100, hud_records = 9;
    const auto hud_table = [&](uint32_t sprites) { return hud_layout + 16 * (hud_records - sprites); };
    t.chosen(hud_layout + 16 * hud_records, 0xFFFFFFFF,
             "the battle HUD's one sprite layout table: its end after nine records of cell 0 (disc data)");
    const float hud_place[19][3] = {
        {256.0f, 24.0f, 100.0f},                                                   // the match timer
        {24.0f, 80.0f, 100.0f},   {24.0f, 56.0f, 100.0f},   {24.0f, 24.0f, 100.0f},  // side 0
        {24.0f, 24.0f, 101.0f},   {8.0f, 8.0f, 102.0f},     {24.0f, 400.0f, 100.0f},
        {24.0f, 416.0f, 100.0f},  {24.0f, 416.0f, 101.0f},  {24.0f, 432.0f, 100.0f},
        {488.0f, 80.0f, 100.0f},  {488.0f, 56.0f, 100.0f},  {352.0f, 24.0f, 100.0f},  // side 1
        {352.0f, 24.0f, 101.0f},  {504.0f, 8.0f, 102.0f},   {488.0f, 400.0f, 100.0f},
        {392.0f, 416.0f, 100.0f}, {392.0f, 416.0f, 101.0f}, {488.0f, 432.0f, 100.0f},
    };
    // The sprites each element addresses: the timer's three digits; a side's combo counter (label,
    // two digits, flash), win marks, life bars (three bars of three), the raised element, portrait
    // (two frames), two-digit counter (label, two digits), level display, gauge bars (three bars of
    // three, the level marks among them) and level-4 mark.
    const uint32_t side_sprites[9] = {4, 3, 9, 1, 2, 3, 1, 9, 1};
    for (uint32_t i = 0; i < 19; ++i) {
        const uint32_t e = 0x00413890 + 16 * i, sprites = i == 0 ? 3 : side_sprites[(i - 1) % 9];
        t.chosen(e, hud_table(sprites),
                 "the battle HUD's layout table: element i's sprite records, the tail of the one table as long as "
                 "the sprites the element addresses (disc data)");
        t.chosen(e + 4, float_word(hud_place[i][0]), "the battle HUD's layout table: element i's x (disc data)");
        t.chosen(e + 8, float_word(hud_place[i][1]), "the battle HUD's layout table: element i's y (disc data)");
        t.chosen(e + 12, float_word(hud_place[i][2]), "the battle HUD's layout table: element i's depth (disc data)");
    }
    for (uint32_t k = 0; k < 15; ++k)
        t.chosen(0x00413A30 + 4 * k + (k >= 10 ? 8 : 0), hud_table(k < 10 ? 1 : hud_records),
                 "the battle HUD's gauge level tables (A: 2 x 5 for the level display, one sprite; B: 5 for the "
                 "gauge bars, their nine): each level's records, the tail of the one table (disc data)");
    for (uint32_t list : {0x004139D0u, 0x00413A00u, 0x00413A10u, 0x00413A20u})
        t.chosen(list, 0xFFFFFFFF, "the battle HUD's slide groups: each list empty, its first id negative (disc data)");
    t.given(0x004DDA20 + 96, 0x00310330,
            "SpriteRecord +96, the depth query the HUD's build adds to before it sets the depth (+60): "
            "func_00310330, the record's getter of its depth (+204)");

    // ---- The clash event's clip set by the stage's set number (u16 +294 of the stage, 0 here) ----
    t.chosen(0x004A8740, 0x001C4104,
             "the clash event's clip-set table, set 0 (stage 0's): its first case entry, the clip files from 12563 "
             "(disc data)");

    // ---- The clash event's file tables: their start-read case tables by an entry's kind ----
    // Kinds 2 to 7 (the requests) reach the six entries that set the raw block's ownership, in
    // order (ownership 3, the kept block, for kind 3, the keep-flag request); kinds 0 and 1 the tail.
    const uint32_t kind_case[8] = {0x100, 0x100, 0xBC, 0xC8, 0xD4, 0xE0, 0xEC, 0xF8};
    const uint32_t side_case[8] = {0x140, 0x140, 0xFC, 0x108, 0x114, 0x120, 0x12C, 0x138};
    for (uint32_t k = 0; k < 8; ++k) {
        t.chosen(0x004A87B0 + 4 * k, 0x001C67D0 + kind_case[k],
                 "the shared file table's start-read cases by kind: kinds 2 to 7 to its six ownership entries in "
                 "order (3, the kept block, for the keep-flag kind 3), kinds 0 and 1 to the tail (disc data)");
        t.chosen(0x004A87D0 + 4 * k, 0x001C75C0 + side_case[k],
                 "the side file table's start-read cases by kind: as the shared table's (disc data)");
    }

    // ---- The fade layer's own fade (the ScreenFadeHolder's ScreenFade part, table 0x4CA910) ----
    t.given(0x004CA910 + 8, 0x00173510,
            "the fade layer's fade +8, its show: func_00173510, the entry to the holder's show func_001726B0");
    t.given(0x004CA910 + 12, 0x00173500,
            "the fade layer's fade +12, its hide: func_00173500, the entry to the holder's hide func_00172750");

    // ---- The engine's render parameters (KindParam: base 0x4DB190, kinds 0 to 2 0x4DB170, 0x4DB150,
    // 0x4DB1B0) and their colour-parameter subclasses (0x4CAEB0 over kind 0, 0x4CAE70 over kind 1,
    // 0x4CAE90 over kind 2): +12 is the apply the block rebuild calls ----
    const uint32_t kind_tables[3][2] = {{0x004DB170, 0x004CAEB0}, {0x004DB150, 0x004CAE70}, {0x004DB1B0, 0x004CAE90}};
    const uint32_t kind_apply[3] = {0x002B3090, 0x002B2FD0, 0x002B31C0};
    for (uint32_t k = 0; k < 3; ++k)
        for (uint32_t table : kind_tables[k])
            t.given(table + 12, kind_apply[k],
                    "KindParam +12 (kinds 0, 1, 2 and the colour parameters over them), the apply the VU constant "
                    "block's rebuild calls with the block: the apply operation defined with that kind");
    t.given(0x004CAEB0 + 16, 0x0017EA70,
            "the first colour parameter +16, the new value (presets and the frame step's colour): "
            "func_0017EA70, the value setter of KindParamW1, the kind-0 subclass with this table");
    t.given(0x004CAE70 + 16, 0x0017E9B0,
            "the second colour parameter +16, the new value (presets): func_0017E9B0, the value "
            "setter of the kind-1 subclass with this table");
    t.given(0x004CAEB0 + 8, 0x0017EAB0, "the first colour parameter +8, its destructor: func_0017EAB0");
    t.given(0x004CAE70 + 8, 0x00177FB0, "the second colour parameter +8, its destructor: func_00177FB0");

    // ---- The battle camera (BattleCamera, table 0x4DD5F0) ----
    t.given(0x004DD5F0 + 24, 0x00301690,
            "BattleCamera +24, the view the battle's camera step asks for (result record, camera): func_00301690, its "
            "view method");

    // ---- The object registry's category pools (main table 0x4CA830, the Task at +0) ----
    const struct { uint32_t slot, function; const char* reading; } pool[] = {
        {44, 0x0016FBD0, "CategoryPool +44, the owner's release with 1: func_0016FBD0, the pool's deleting destructor"},
        {68, 0x00171CF0, "CategoryPool +68, the task's step: func_00171CF0, the pool's per-frame step (loading, then the busy groups)"},
        {120, 0x00171FD0, "CategoryPool +120, the start the registration calls: func_00171FD0"},
        {124, 0x00171BC0,
         "CategoryPool +124, the owners' question whether any pool is still busy (non-zero counts): func_00171BC0, "
         "the loading byte"},
        {128, 0x00171A40, "CategoryPool +128, the owner's attach (byte, mode, texture record, owner): func_00171A40, the attach"},
        {136, 0x00171710, "CategoryPool +136, which the destructor calls first: func_00171710, the teardown"},
        {144, 0x00171070, "CategoryPool +144, the object lists' {type id, count} pairs by range: func_00171070, the group builder"},
        {148, 0x00171580, "CategoryPool +148, the requests (id, two words, source): func_00171580, the hand-out"},
        {160, 0x00171390, "CategoryPool +160, the requests' question whether the pool takes an id: func_00171390, the type test"},
    };
    for (const auto& e : pool) t.given(0x004CA830 + e.slot, e.function, e.reading);
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004CA830 + slot, 0x00172630,
                 "CategoryPool's task slots (+56 child started, +64 and +76 end, +72 started): func_00172630, the pool "
                 "object file's operation that does nothing (which slot holds it is not fixed)");

    // The pool's root node, the factory's default 352-byte class (0x4CA790, its DrawPart table 0x4CA7A8).
    t.given(0x004CA790 + 8, 0x001709D0, "the default factory class +8, the deleting destructor: func_001709D0");
    t.given(0x004CA7A8 + 8, 0x001726A0,
            "the default factory class's DrawPart table +8, its deleting destructor: func_001726A0, the entry that "
            "moves back by 160 into func_001709D0");
    for (uint32_t slot : {48u, 52u})
        t.chosen(0x004CA790 + slot, 0x00172630,
                 "the default factory class +48 (initialisation after construction) and +52 (the destructors' first "
                 "call): no function is given, and the class has no fields of its own; func_00172630, the pool object "
                 "file's operation that does nothing");

    // ---- The battle's registry list (class 0x4DA1A0, a PoolOwner) and its two id ranges ----
    for (uint32_t owner : {0x004DA1A0u, 0x004CA730u})
        t.given(owner + 28, 0x0016FF70,
                "the pool owners' +28 (BattleRegistryList, PoolOwner), which the battle's set-up and the mode "
                "manager's busy query wait on until it answers 0: func_0016FF70, the owner's question whether any of "
                "its pools is still loading");
    t.chosen(0x004DA1A0 + 36, 0x0016FAC0,
             "BattleRegistryList +36, the release its destructor calls first with the list's own table: "
             "nothing names the slot's function and the list adds only the word +72; func_0016FAC0, the PoolOwner's "
             "release, which the list keeps (a second call from the PoolOwner level finds its handles cleared)");
    t.given(0x004DA1A0 + 8, 0x0023C330,
            "BattleRegistryList +8, the deletion with 1 the battle's teardown makes of its registry object: "
            "func_0023C330, the list's destructor");
    t.chosen(0x004DA1A0 + 32, 0x0016FD90,
             "BattleRegistryList +32, the ready query the battle's readiness asks of its registry object "
             ": func_0016FD90, the PoolOwner's question whether every one of its pools answers non-zero, "
             "which the list keeps (its PoolOwner level's +32, the same reading)");
    // The list and its PoolOwner level keep the DrawPart's tree methods (nothing overrides them).
    for (uint32_t owner : {0x004DA1A0u, 0x004CA730u}) {
        t.given(owner + 12, 0x001424E0,
                "the pool owners' +12 (BattleRegistryList, PoolOwner), add a child DrawPart (the pools' attach "
                "registers there): func_001424E0, the DrawPart's attach, inherited");
        t.given(owner + 16, 0x001425E0,
                "the pool owners' +16, detach from the parent before a new attach: func_001425E0, the DrawPart's, "
                "inherited");
        t.given(owner + 20, 0x001422D0,
                "the pool owners' +20, the DrawPart release hook: func_001422D0, the DrawPart's, inherited");
    }
    t.given(0x004CA730 + 24, 0x00170080,
            "PoolOwner +24, which the mode manager's set-up calls on its request list right after building it: "
            "func_00170080, the owner's reset (DrawPart fields, no handles)");
    t.given(0x004CA730 + 36, 0x0016FAC0, "PoolOwner +36, the release its destructors call first: func_0016FAC0");
    // The single-pool owner (class 0x4CA810): the cell layout's marker node, which a layout with
    // marker records builds (the disc's layouts have none), and the placed model's request stub.
    t.given(0x004CA810 + 8, 0x00164DD0,
            "SinglePoolOwner +8, the deletion with 1 the cell layout makes of a marker node without markers: "
            "func_00164DD0, its deleting destructor");
    t.given(0x004CA810 + 12, 0x001424E0,
            "SinglePoolOwner +12, add a child DrawPart: func_001424E0, the DrawPart's attach, inherited");
    t.given(0x004CA810 + 16, 0x001425E0,
            "SinglePoolOwner +16, the detach its attach func_00170490 makes when it already has a parent: "
            "func_001425E0, the DrawPart's, inherited");
    t.given(0x004CA810 + 20, 0x001422D0,
            "SinglePoolOwner +20, the DrawPart release hook: func_001422D0, the DrawPart's, inherited");
    t.given(0x004CA810 + 24, 0x00170590,
            "SinglePoolOwner +24, the call its destructor func_00164DD0 makes first with its own table: "
            "func_00170590, the release of its pool and its leaving the parent's children (its table ends at +32, "
            "where the CategoryPool's begins: the release slot +36 is the PoolOwner's alone)");
    for (uint32_t k = 0; k < 2; ++k)
        t.chosen(0x004A9748 + 4 * k, 0,
                 "the battle's two registry ranges: record 0 of the id ranges, empty (no ids, no pictures, no "
                 "packages), so each pool loads nothing (disc data)");
    t.chosen(0x004BCA40, 0, "the battle's static list of type codes: empty (its first id, 0, ends it) (disc data)");

    // ---- The static model element (class 0x4C9330, its ElementList part 0x4C9380, its RootObject
    // part 0x4C935C), the battle effect set's three models ----
    t.given(0x004C9330 + 8, 0x00150E60,
            "StaticModelElement +8, the deletion with 1 the battle's effect-set teardown makes of each model: "
            "func_00150E60, the static model's destructor");
    t.given(0x004C9330 + 20, 0x00150BF0,
            "StaticModelElement +20, the release its destructor calls first: func_00150BF0, the static "
            "model's release");
    t.given(0x004C9330 + 12, 0x00150C60,
            "StaticModelElement +12, called with (model data, 0, 1) once the data is relocated: func_00150C60, the "
            "build from model data (fog flag, shared request)");
    t.given(0x004C9330 + 24, 0x00150AA0,
            "StaticModelElement +24, which the battle's attach of its effect models calls with a draw group and 0 "
            "while a model is not in a scene: func_00150AA0, the static model's add to a scene (scene, parent node)");
    t.given(0x004C9330 + 28, 0x001509F0,
            "StaticModelElement +28, which the battle's detach of its components calls on each effect model in a "
            "scene with the draw group it was added to (step 4, the counterpart of +24): func_001509F0, "
            "the static model's remove from a scene (scene or 0), the pair of its add");
    t.given(0x004C9330 + 36, 0x0014FF70,
            "StaticModelElement +36, which the build and the effect fade call with a colour vector: func_0014FF70, "
            "the model vector's setter (its VertexStream part's +224)");
    t.given(0x004C9380 + 28, 0x001511E0,
            "StaticModelElement's ElementList part +28, the ready query the battle's readiness asks of each effect "
            "model's list: func_001511E0, the element list's may-be-released query (1 in draw states 0 "
            "and 3), which the model's part keeps (its entries replace other slots)");
    t.given(0x004C9380 + 32, 0x00152C10,
            "StaticModelElement's ElementList part +32, called with (texture k, k): func_00152C10, the texture link "
            "of the records of material number k");
    t.given(0x004C9380 + 52, 0x00152A10,
            "StaticModelElement's ElementList part +52, called with the render modes 0x8000 and 0x8002: "
            "func_00152A10, the broadcast of a value to every record's list item (the mode setter's)");
    t.given(0x004C9380 + 48, 0x00153990,
            "StaticModelElement's ElementList part +48, called with 0x80 after the build: func_00153990, the clear of "
            "a bit on every part of every record (0x80 is the parts' antialiasing bit, which the opacity rule clears "
            "the same way; the function has no direct caller)");
    t.given(0x004C93C8 + 16, 0x002B7860,
            "StaticModelElement's VertexStream part +16, the transform update the node walk makes: func_002B7860, "
            "the render node's, which the node part keeps");
    t.given(0x004C93C8 + 12, 0x002A1DD0,
            "StaticModelElement's VertexStream part +12, the preparation before a sorted draw: func_002A1DD0, the "
            "node's view depth, kept");
    t.given(0x004C93C8 + 20, 0x00151070,
            "StaticModelElement's VertexStream part +20, the draw the bucket draw makes: func_00151070, the entry "
            "(-336) to the static model's draw update func_00150870");
    t.given(0x004C93C8 + 24, 0x002B7820,
            "StaticModelElement's VertexStream part +24, which the draw update calls first with the chain: "
            "func_002B7820, the render node's own draw, kept");
    t.given(0x004C93C8 + 8, 0x00151080,
            "StaticModelElement's VertexStream part +8, the deletion of a list member: func_00151080, the entry to "
            "the static model's destructor");
    t.given(0x004C935C + 28, 0x0013C4E0,
            "StaticModelElement's RootObject part +28, the hide (1) and show (0) of the effect fade: func_0013C4E0, "
            "the RootObject's hidden-byte setter");

    // ---- The model part loaders (class 0x4C98F0), the tasks that read a model's files ----
    t.given(0x004C98F0 + 68, 0x0015BA70, "ModelPartLoader +68, the task's step: func_0015BA70, the loader's step");
    t.given(0x004C98F0 + 44, 0x001578C0, "ModelPartLoader +44, the destructor: func_001578C0");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004C98F0 + slot, 0x001596F0,
                 "ModelPartLoader's task slots (+56 child started, +64 and +76 end, +72 started): func_001596F0, an "
                 "empty function of the character model's module (which slot holds it is not fixed)");

    // ---- The fighters' hit volumes (HitVolume 0x4DE4A0, body volume 0x4DE4C0, ModeSlot 0x4DE4E0) ----
    for (uint32_t volume : {0x004DE4A0u, 0x004DE4C0u, 0x004DE4E0u}) {
        t.given(volume + 20, 0x00319DC0,
                "the hit volumes' +20 (HitVolume, body volume, ModeSlot), the deactivate their resets call: "
                "func_00319DC0 (+528 = 0)");
        t.given(volume + 24, 0x00319DD0,
                "the hit volumes' +24, the activate the body set-up and the slot taker call: func_00319DD0 (+528 = 1, "
                "+529 = 0)");
    }

    // ---- The computer's controllers ----
    t.given(0x004DE1A8 + 8, 0x00315880,
            "CpuAction +8, which the controller's and the decision member's constructors call on every record: "
            "func_00315880, the record's clear (code and value 0), reached only through this table");

    // The computer's controller (class 0x4DE0D0): the controller interface's slots as the battle,
    // the attach and the clash event call them, each holding the computer's method of that role.
    const struct { uint32_t slot, function; const char* reading; } cpu[] = {
        {156, 0x00314F50, "CpuController +156, the deleting destructor the battle's teardown calls: func_00314F50"},
        {160, 0x003157B0,
         "CpuController +160, the set-up the battle calls right after creation (Fighter, port, float): func_003157B0"},
        {164, 0x00315790, "CpuController +164, the release every destructor level calls: func_00315790, the detach"},
        {168, 0x00315650, "CpuController +168, the per-frame update with the frame time: func_00315650"},
        {172, 0x00315620, "CpuController +172, the reset the attach and every fight start call: func_00315620"},
        {192, 0x00315070, "CpuController +192, the clash counter read: func_00315070, the counter decision"},
    };
    for (const auto& e : cpu) t.given(0x004DE0D0 + e.slot, e.function, e.reading);
    // The computer's answers to the decision's queries (list; leaves every
    // slot but +192 to the disc): each query asked of the action the decision member chose this
    // frame (W its code, L latched, F forced, V variant), paired by what a yes leads to.
    const struct { uint32_t slot, function; const char* why; } cpu_queries[] = {
        {104, 0x00315370, "+104, request state 1 (the guard: code 1 is the guard): func_00315370, W = 1"},
        {108, 0x00315360, "+108, in state 1 back to state 0: func_00315360, W is not 1"},
        {116, 0x00315350, "+116, request state 24 (code 7's own pair of queries): func_00315350, W = 7"},
        {120, 0x00315340, "+120, in state 24 back to state 0: func_00315340, W is not 7"},
        {64, 0x00315610, "+64, request state 0 (no action chosen): func_00315610, W = 0"},
        {148, 0x00315160,
         "+148, the input of a command entry given ($a1 the entry, its u16 code first): func_00315160, the "
         "kind-weighted decision over a u16 id (code 5)"},
        {68, 0x003154F0, "+68, request state 4: func_003154F0, W = 4 taken up, not forced, variant 0"},
        {72, 0x00315540, "+72, request state 5: func_00315540, W = 4 taken up, not forced, variant 1"},
        {76, 0x00315590, "+76, request state 6: func_00315590, W = 3 taken up, not forced"},
        {80, 0x003155D0, "+80, request state 7: func_003155D0, W = 2 taken up, not forced"},
        {84, 0x003153D0, "+84, enter group 8: func_003153D0, W = 4 taken up, forced, variant 0"},
        {88, 0x00315420, "+88, enter group 11: func_00315420, W = 4 taken up, forced, variant 1"},
        {92, 0x00315470, "+92, enter group 14: func_00315470, W = 3 taken up, forced"},
        {96, 0x003154B0, "+96, enter group 17: func_003154B0, W = 2 taken up, forced"},
    };
    for (const auto& q : cpu_queries)
        t.chosen(0x004DE0D0 + q.slot, q.function,
                 reading(std::string("CpuController ") + q.why +
                         " (nothing places the computer's queries; each yes pairs with the action code that leads to it)"));
    // The questions the Fighter's own code and the event scripts ask the computer, which no action
    // code answers: each held by the computer's method whose answer has the slot's form (a yes/no
    // draw for a yes/no question, the three-way draw for the three-way answer, the empty answer for
    // the pad's vibration).
    const struct { uint32_t slot, function; const char* why; } cpu_answers[] = {
        {132,
         0x003150E0,
         "+132, whether a hit on the fighter in the guard (state 1) takes the controller's own reaction instead of "
         "the guard hit: func_003150E0, the computer's yes one draw in three (the pad's yes is the short window "
         "after a fresh press of the guard, so the rarer of its two yes/no draws)"},
        {136,
         0x00315000,
         "+136, which reaction after a yes of +132, 2, 1 or 0 for the states 21, 20 and 22: func_00315000, the "
         "computer's three-way draw of 2, 1 or 0, mostly 0 (state 22), as the pad answers 0 while no vertical "
         "direction is held"},
        {144,
         0x003150B0,
         "+144, whether a landing fighter still alive recovers at once (state 23): func_003150B0, the computer's "
         "yes one draw in two (the other yes/no draw; the recovery's behaviour has a wait of its own for the "
         "computer's kind)"},
        {204,
         0x00314FE0,
         "+204, the vibration with one float an event script asks for: func_00314FE0, the computer's method that "
         "answers 0 and changes nothing (the computer has no pad to vibrate; as its +208)"},
    };
    for (const auto& q : cpu_answers)
        t.chosen(0x004DE0D0 + q.slot, q.function,
                 reading(std::string("CpuController ") + q.why + " (nothing places the computer's methods but +192)"));
    // The pad's controller (class 0x4DD500): the slots its class's description places, the pairings it
    // leaves to the table chosen in address order, as the computer's pair them.
    const struct { uint32_t slot, function; const char* reading; } pad[] = {
        {64, 0x00301280, "+64, back to state 0: func_00301280, the rest query"},
        {100, 0x002FFED0, "+100, in a group state let the group's script go on: func_002FFED0, the direction released"},
        {104, 0x002FFE60, "+104, enter state 1: func_002FFE60, assignment entry 5 held"},
        {108, 0x002FFDF0, "+108, in state 1 back to state 0: func_002FFDF0, entry 5 not held"},
        {116, 0x002FFC20, "+116, enter state 24: func_002FFC20, command 24 entered"},
        {120, 0x002FFD00, "+120, in state 24 back to state 0: func_002FFD00"},
        {132, 0x002FFB70, "+132, the fresh-press window open: func_002FFB70"},
        {136, 0x002FFA90, "+136, which vertical direction is held: func_002FFA90"},
        {140, 0x003000B0, "+140, stay in the current group: func_003000B0, any direction held"},
        {144, 0x002FFC90, "+144, command 23 entered: func_002FFC90"},
        {148, 0x002FFBA0, "+148, the entry's command entered: func_002FFBA0"},
        {152, 0x002FF6A0, "+152, the kind code: func_002FF6A0, 0"},
        {156, 0x002FF6B0, "+156, the deleting destructor the battle's teardown calls: func_002FF6B0"},
        {160, 0x00301560, "+160, the set-up (Fighter, port): func_00301560"},
        {164, 0x00301520, "+164, the release: func_00301520"},
        {168, 0x003013A0, "+168, the per-frame update: func_003013A0"},
        {188, 0x002FF9D0, "+188, the clash mash read: func_002FF9D0"},
        {204, 0x002FF850, "+204, the vibration with one float: func_002FF850"},
        {208, 0x002FF7A0, "+208, the vibration with time and strength: func_002FF7A0"},
    };
    for (const auto& e : pad)
        t.given(0x004DD500 + e.slot, e.function, reading(std::string("PadController ") + e.reading));
    const struct { uint32_t slot, function; const char* role; } pad_queries[] = {
        {68, 0x00300D00, "+68, state 4: func_00300D00, the first vertical direction alone"},
        {72, 0x00300ED0, "+72, state 5: func_00300ED0, the second vertical direction alone"},
        {76, 0x003010A0, "+76, state 6: func_003010A0, the first horizontal direction"},
        {80, 0x00301190, "+80, state 7: func_00301190, the second horizontal direction"},
        {84, 0x00300280, "+84, group 8: func_00300280, the first vertical direction's group query"},
        {88, 0x00300620, "+88, group 11: func_00300620, the second vertical direction's"},
        {92, 0x003009C0, "+92, group 14: func_003009C0, the first horizontal direction's"},
        {96, 0x00300B60, "+96, group 17: func_00300B60, the second horizontal direction's"},
    };
    for (const auto& q : pad_queries)
        t.chosen(0x004DD500 + q.slot, q.function,
                 reading(std::string("PadController ") + q.role +
                         " (leaves which query answers which slot to the table: the queries in their "
                         "address order, vertical before horizontal, as the computer's pair a vertical code's two "
                         "variants before the two horizontal codes)"));
    t.chosen(0x004DD500 + 192, 0x002FF8A0,
             "PadController +192, the clash counter read (the expected face button): the pad's face-button read, "
             "which is two functions of one body, func_002FF8A0 and func_002FF960; the first of them");
    t.chosen(0x004DD500 + 172, 0x002FF790,
             "PadController +172, the reset the attach and every fight start call (leaves it to the "
             "table): the pad keeps nothing to reset (its history and windows are set up by +160); func_002FF790, "
             "the controller's method that answers the controller and changes nothing");
    t.given(0x004DD420 + 164, 0x002FF610,
            "FighterController +164, the release the destructors' last level calls: func_002FF610, the detach");
    t.given(0x004E2020 + 8, 0x003B65A0,
            "ComputerDecider +8, the reset the controller's reset and the parameter-set set-up call: func_003B65A0");
    t.given(0x004E2050 + 8, 0x003B76C0, "the decider's action queue +8, the queue reset: func_003B76C0");

    // ---- The Fighter's primary table (0x4DD1C0, at +12: the Fighter and its FighterBase part) ----
    // The sides' and the Fighter's draw-group attach: the side forwards to its fighter's.
    t.given(0x004DD370 + 24, 0x002EC4A0,
            "BattleSide +24, the attach to a draw group: func_002EC4A0, the side's forwarder (the fighter's +32, then "
            "its +24 with the group when it answers 0)");
    t.given(0x004DD370 + 28, 0x002EC440,
            "BattleSide +28, the detach from a draw group: func_002EC440, the side's forwarder (the fighter's +32, "
            "then its +28 when it answers non-zero)");
    t.given(0x004DD370 + 32, 0x002EC3F0,
            "BattleSide +32, the ready query: func_002EC3F0, the side's (1 without a fighter, else the fighter's +36)");
    t.given(0x004DD1C0 + 24, 0x002EBEA0,
            "Fighter +24, the attach to a draw group the side forwards: func_002EBEA0, the entry to its ModeManager "
            "part's add to a scene (func_00318910, func_001E78C0)");
    t.given(0x004DD1C0 + 28, 0x002EBE80,
            "Fighter +28, the detach the side forwards: func_002EBE80, the entry to its ModeManager part's removal "
            "from a scene (func_003188F0, func_001E7840)");
    t.given(0x004DD1C0 + 32, 0x002EBD00,
            "Fighter +32, the attached query the side asks first: func_002EBD00, 1 when its RootObject's draw entry "
            "is attached (state 1)");
    t.given(0x004DD1C0 + 36, 0x002EBE60,
            "Fighter +36, the ready query the side forwards: func_002EBE60, the entry to its ModeManager part's ready "
            "query (func_003188D0, func_001E6290)");
    t.given(0x004DD348 + 32, 0x0013C4F0,
            "the Fighter's RootObject part +32, the query before drawing (the model layers ask it before they copy "
            "the pose): func_0013C4F0, the RootObject's (answers u8 +8), which no class of the Fighter replaces");
    t.given(0x004DD348 + 28, 0x0013C4E0,
            "the Fighter's RootObject part +28, the hidden-byte setter: func_0013C4E0, the RootObject's");
    t.given(0x004DD1C0 + 12, 0x001424E0,
            "Fighter +12, add a child DrawPart (the request list of its mode manager attaches there): func_001424E0, "
            "the DrawPart's attach, which the Fighter's classes (DrawPart, FighterBase) keep");
    // The three per-frame slots the battle's sub-step calls through the sides (step 11.6:
    // +52 on both, +56 on both, the arena step, +60 on both; step 10: +52 delivers the
    // registered hit before the fighters are moved, +60 after): pre-update (it
    // delivers the incoming hit and samples the position before the fighter moves)
    // frame step, post-update (it settles the moved position).
    t.given(0x004DD1C0 + 8, 0x002EBED0,
            "Fighter +8, the deletion with 1 the battle's teardown makes of each fighter: func_002EBED0, the Fighter's "
            "deleting destructor, which slot +8 of every one of its tables leads to");
    t.given(0x004DD1C0 + 356, 0x002EACD0,
            "Fighter +356, the operation its destructor calls first with the Fighter's tables back: "
            "func_002EACD0, the Fighter's release (its banks, requests and parts)");
    t.given(0x004DD1C0 + 52, 0x002E5830,
            "Fighter +52, the first per-frame slot, before the fighters move: func_002E5830, the pre-update");
    t.given(0x004DD1C0 + 56, 0x002E4AC0,
            "Fighter +56, the second per-frame slot, between the pre-update and the arena step: func_002E4AC0, the "
            "frame step");
    t.given(0x004DD1C0 + 60, 0x002E4980,
            "Fighter +60, the last per-frame slot, after the fighters moved: func_002E4980, the post-update");
    t.given(0x004DD1C0 + 364, 0x002EA6C0,
            "Fighter +364, which the battle's set-up asks every frame until it answers 0 once the fighter's start is "
            "done: func_002EA6C0, the start poll (1 while busy)");

    // ---- The fighters' models (ids 0 to 4): their file names and the model tables ----
    // Its node part (table 0x4DD24C at +432): the slots the node walks and the draws call.
    t.given(0x004DD24C + 16, 0x001E9360,
            "the Fighter's ModeManager node part +16, the transform update the node walk makes (parent matrix, "
            "word): func_001E9360, the ModeManager's entry (-288) to its update hook func_001E7940");
    t.given(0x004DD24C + 20, 0x001E6F80,
            "the Fighter's ModeManager node part +20, the draw the bucket draw makes: func_001E6F80, the entry "
            "(-288) to the model layer's draw-time update func_002BA9F0");
    t.given(0x004DD24C + 12, 0x002A1DD0,
            "the Fighter's ModeManager node part +12, the preparation before a sorted draw: func_002A1DD0, the "
            "node's view depth, kept");
    t.given(0x004DD24C + 24, 0x002B7820,
            "the Fighter's ModeManager node part +24, the node's own draw with the chain: func_002B7820, the render "
            "node's, kept");
    t.chosen(0x004DD204 + 232, 0x001E77B0,
             "the Fighter's ModeManager part +232, which every state start calls with $f12 = 1.0 (step "
             "5; the clash event gives the hidden opponent 0.0): nothing names the slot's function; func_001E77B0, "
             "the ModeManager's one method that takes a float in $f12 (its mode's +108, its "
             "companion's +64, then the base's opacity set-up func_001E61F0, which hides the particle set below "
             "1.0), which no class of the Fighter replaces");
    t.chosen(0x004DD204 + 256, 0x002EBB60,
             "the Fighter's ModeManager part +256, which the battle calls with no argument after it sets or clears "
             "bit 8 (the battle's time step) of the mode's and the companion's flags: nothing "
             "names the slot's function; func_002EBB60, the Fighter's operation that does nothing, which only its "
             "tables reach");
    // The colour the model's opacity (func_00158400) reads through +68 and writes back
    // through +64 (slot list: +64 set colour, +68 get colour).
    t.given(0x004DD204 + 64, 0x00194FD0,
            "the Fighter's ModeManager part +64, the colour set (an actor's colour slot): "
            "func_00194FD0, the ModeManager's override of it (the element list's colour, then its "
            "mode's +104 and its companion's +60), which no class of the Fighter replaces");
    t.chosen(0x004DD204 + 68, 0x00151160,
             "the Fighter's ModeManager part +68, the colour get (result in $a0, the object in $a1): "
             "func_00151160, the ModelElement's get of its model vector +512, which no class above it replaces "
             "(nothing places the slot's function)");
    t.given(0x004DD204 + 212, 0x002EC260,
            "the Fighter's ModeManager part (its FighterCombat) +212, the owning Fighter the hit passes ask for: "
            "func_002EC260, the entry (-128) to func_002EBEC0, which answers the Fighter");
    // What the projectile modes ask of the fighter's manager part (slot list: +208 the slot-pool
    // owner, +212 the Fighter, +216 the creation of an effect object).
    t.chosen(0x004DD204 + 208, 0x002EBE30,
             "the Fighter's ModeManager part (its FighterCombat) +208, the slot-pool owner the projectile modes draw "
             "their slots from: func_002EBE30, the Fighter's operation that answers its $a0, reached here with the "
             "part itself, the FighterCombat (nothing places the slot's function: the part or the Fighter could "
             "answer)");
    t.chosen(0x004DD204 + 216, 0x002EC1D0,
             "the Fighter's ModeManager part +216, the keyed creation of a projectile's effect object (type id, "
             "attach member, battle word, battle member): func_002EC1D0, the entry (-128) to func_002EBE40, the "
             "keyed object creation func_001E8970 on the fighter's part (nothing places the slot's function: "
             "func_001E8970 itself would create the same object)");
    t.given(0x004DD204 + 260, 0x002EC220,
            "the FighterCombat +260, the attacker's notice after one of its slots hit a body (the slot in $a1): "
            "func_002EC220, the entry (-128) to func_002E8E50, which marks the slot as having hit (+529) and the "
            "fighter (+34800)");
    t.given(0x004DD204 + 264, 0x002EC210,
            "the FighterCombat +264, the defender's notice after a body volume was hit: func_002EC210, the entry "
            "(-128) to func_002E8E40, the Fighter's method that does nothing");
    t.given(0x004DD204 + 176, 0x001E7940,
            "the Fighter's ModeManager part +176, the transform update with a parent matrix (the fighter's draw "
            "transform refresh): func_001E7940, the ModeManager's hook around it (its mode's +16, the loader layer's "
            "update func_002BAA10, its companion's +12)");
    t.given(0x004DD204 + 140, 0x00151180,
            "the Fighter's ModeManager part +140, which attaches a colour parameter (part, parameter): func_00151180, "
            "the element list's attach of an object to its parameter array");
    t.given(0x004DD204 + 144, 0x001511A0,
            "the Fighter's ModeManager part +144, which detaches it again: func_001511A0, the element list's detach");
    t.given(0x004DD204 + 44, 0x00153A80,
            "the Fighter's ModeManager part +44, called with 0x20 when the battle finishes the fighter: func_00153A80, "
            "the element list's set of a bit on every part of every record (as the pose ghost's +44; no class above "
            "the element list changes it)");

    t.chosen(0x004DD204 + 152, 0x00323A00,
             "the Fighter's ModeManager part +152, the model package's handler the completion pass calls: "
             "func_00323A00, the model screen loader's (the screen part's set-up, then the data block's hand-over), "
             "which the classes above it keep (nothing places the slot's function)");
    static std::deque<std::string> model_names;
    for (uint32_t m : k_fighter_ids) {
        const uint32_t model_name = k_battle_texts + 0x400 + 0x40 * m, texture_name = model_name + 0x20;
        model_names.push_back("BTL\\CHR" + std::to_string(m) + ".MDL");
        t.text(model_name, model_names.back(), "the file name of a fighter's model package (disc data)", true);
        model_names.push_back("BTL\\CHR" + std::to_string(m) + "T.PKG");
        t.text(texture_name, model_names.back(), "the file name of a fighter's texture package (disc data)", true);
        t.chosen(0x003DA590 + 4 * (k_fighter_files + 2 * m), model_name,
                 "file-name table: the entry of a fighter's model package (disc data)");
        t.chosen(0x003DA590 + 4 * (k_fighter_files + 2 * m + 1), texture_name,
                 "file-name table: the entry of a fighter's texture package (disc data)");
        t.chosen(0x0048F8B0 + 4 * m, model_name, "the model name table: models 0 to 4, the fighters' (disc data)");
        t.chosen(0x0048F0B0 + 8 * m, texture_name,
                 "the texture rows of variant 0: models 0 to 4, a texture package and no texture set (disc data)");
        for (uint32_t rows : {0x0048F2B0u, 0x0048F4B0u, 0x0048F6B0u})
            t.chosen(rows + 8 * m, texture_name,
                     "the texture rows of variants 1, 2 and 3 (a model's variant other than 0 and 4, as a battle gives "
                     "one of its fighters): models 0 to 4, the texture package of variant 0 and no texture set (disc "
                     "data: the disc carries one colouring of each model)");
        const uint32_t script_name = k_battle_texts + 0x300 + 0x20 * m;
        model_names.push_back("BTL\\CHR" + std::to_string(m) + "E.EVS");
        t.text(script_name, model_names.back(), "the file name of a fighter's event-script file (disc data)", true);
        t.chosen(0x003DA590 + 4 * (k_fighter_script_files + m), script_name,
                 "file-name table: the entry of a fighter's event-script file (disc data)");
        t.chosen(0x0048EDB0 + 12 * m + 8, script_name,
                 "the part rows: models 0 to 4, word 2 the relocatable block (the fighter's event-script file, which "
                 "the fighter's set-up asks for), no pose package (disc data)");
        const uint32_t animation_name = model_name + 0x30;
        model_names.push_back("BTL\\CHR" + std::to_string(m) + "A.PKG");
        t.text(animation_name, model_names.back(), "the file name of a fighter's animation package (disc data)", true);
        t.chosen(0x003DA590 + 4 * (k_fighter_animation_files + m), animation_name,
                 "file-name table: the entry of a fighter's animation package (disc data)");
        t.chosen(0x0048EDB0 + 12 * m, animation_name,
                 "the part rows: models 0 to 4, word 0 the animation package, which the fighter's set-up asks for "
                 "(disc data)");
    }
    // The characters 5 to 43, which the unlock flags open (KVORAN_UNLOCK_ALL, a save): the disc
    // carries five fighters, and character c takes the files (model, texture and event-script names)
    // of model 1 + c mod 4, one of the four that fight without striking (model 0's alone has the
    // attack, the player's), so that a draw of the ladder's or survival's opponents from every open
    // character finds a fighter as the versus' computer is (disc data). The alternative form of
    // character c - 44 (ids 44 to 48) takes that character's own model's files.
    for (uint32_t c = 5; c < k_fighter_character_ids; ++c) {
        const uint32_t m = c >= k_characters ? c - k_characters : 1 + c % 4;
        const uint32_t model_name = k_battle_texts + 0x400 + 0x40 * m, texture_name = model_name + 0x20;
        t.chosen(0x0048F8B0 + 4 * c, model_name,
                 "the model name table: characters 5 to 43, the name of model 1 + c mod 4, and the alternative "
                 "forms 44 to 48, that of model c - 44 (disc data: five fighters)");
        t.chosen(0x0048F0B0 + 8 * c, texture_name,
                 "the texture rows of variant 0: characters 5 to 48, their model's texture package (disc data)");
        for (uint32_t rows : {0x0048F2B0u, 0x0048F4B0u, 0x0048F6B0u})
            t.chosen(rows + 8 * c, texture_name,
                     "the texture rows of variants 1, 2 and 3: characters 5 to 48, their model's texture package "
                     "(disc data)");
        t.chosen(0x0048EDB0 + 12 * c + 8, k_battle_texts + 0x300 + 0x20 * m,
                 "the part rows: characters 5 to 48, their model's event-script file as the relocatable block "
                 "(disc data)");
        t.chosen(0x0048EDB0 + 12 * c, model_name + 0x30,
                 "the part rows: characters 5 to 48, their model's animation package (disc data)");
    }
    t.given(0x004DD204 + 156, 0x00159710,
            "the Fighter's ModeManager part +156, the animation package's handler the completion pass calls once the "
            "package has arrived: func_00159710, the model's build of its animations from the package, which has no "
            "caller but that slot");
    t.given(0x004DD204 + 168, 0x00159580,
            "the Fighter's ModeManager part +168, the relocatable block's handler the completion pass calls once the "
            "block has arrived: func_00159580, the model's fix-up of the block (the event-script file's relocation), "
            "which has no caller but that slot");
    t.given(0x004DD310 + 12, 0x002EC270,
            "the Fighter's event-script runner part +12, the run of one command its step calls: func_002EC270, the "
            "Fighter's entry (-34464 on $a1) to the event-script interpreter func_002FB800");

    // ---- The character models' attached member (ModelElementList, class 0x4D90C0) ----
    t.given(0x004D90C0 + 152, 0x0022B6E0,
            "ModelElementList +152, the set-up from a model package (package, owner; 0 = failure): func_0022B6E0, "
            "the build from the model data, then owner, parameters and matrix");
    t.given(0x004D90C0 + 8, 0x0015A2B0,
            "ModelElementList +8, the deleting destructor the model's set-up calls with 1 on a failed member: "
            "func_0015A2B0");
    t.given(0x004D90C0 + 12, 0x0022B2B0,
            "ModelElementList +12, the release its destructor calls first: func_0022B2B0, the release of its two "
            "parameters");

    t.given(0x004C93F0 + 12, 0x00151DD0,
            "ModelElement +12, which its destructor calls before anything else is destroyed: func_00151DD0, the "
            "release (bones, pose array, material records)");
    t.given(0x004C94B0 + 12, 0x001536F0,
            "ElementList +12, which its destructor calls first: func_001536F0, the release of all records");

    // ---- The engine's render node (class 0x4DB750): the slots its own code calls ----
    t.given(0x004DB750 + 16, 0x002B7860, "RenderNode +16, the transform update of the children: func_002B7860");
    t.given(0x004DB750 + 24, 0x002B7820, "RenderNode +24, the node's own draw (chain): func_002B7820");
    t.given(0x004DB750 + 28, 0x002B7A50,
            "RenderNode +28, the release of bound items its destructor calls: func_002B7A50");

    // ---- The model layer's companion (ModelCopyElementExt, class 0x4D1AF0) ----
    t.given(0x004C9520 + 24, 0x002A25F0,
            "MaterialRecord +24, the draw of the record the model's draw update makes (record, chain): func_002A25F0, "
            "its list item record's (MeshGroup's) packet of the group, which the record keeps");
    t.given(0x004C9520 + 8, 0x00153850,
            "MaterialRecord +8, the deleting destructor the record release calls with 1: func_00153850");
    t.given(0x004D1B38 + 16, 0x002B7860,
            "ModelCopyElementExt's VertexStream part +16, the transform update the node walk makes: func_002B7860, "
            "the render node's, which the model element's node part keeps");
    t.given(0x004D1B38 + 20, 0x001F03C0,
            "ModelCopyElementExt's VertexStream part +20, the draw the view's bucket draw makes (target, matrix): "
            "func_001F03C0, the entry (-288) to the copy's update func_001EF9E0 (the source's world matrix taken, "
            "then the model drawn), as the model elements' node parts hold their draw updates");
    t.given(0x004D1B38 + 24, 0x002B7820,
            "ModelCopyElementExt's VertexStream part +24, which the model's draw update calls first with the chain: "
            "func_002B7820, the render node's own draw, which the node part keeps");
    t.given(0x004D1B38 + 12, 0x002A1DD0,
            "ModelCopyElementExt's VertexStream part +12, the preparation before a sorted draw: func_002A1DD0, the "
            "node's view depth, which the node part keeps");
    t.given(0x004D1B38 + 8, 0x001F03D0,
            "ModelCopyElementExt's VertexStream part +8, the deletion of a list member: func_001F03D0, the entry to "
            "its destructor");
    for (uint32_t table : {0x004D1AF0u, 0x004D1BC0u})
        t.given(table + 12, 0x001EFF70,
                "ModelCopy +12 and ModelCopyBase +12, the release hook each destructor level calls first with its "
                "own tables: func_001EFF70, the copy element's release (its source forgotten, then the "
                "model element's release), which its RootObject part's entry func_001F03A0 leads to");
    t.given(0x004D1AF0 + 8, 0x001F00D0,
            "ModelCopyElementExt +8, the deletion with 1 the companion layer's release makes of its companion: "
            "func_001F00D0, the class's destructor");
    t.given(0x004D1AF0 + 20, 0x00151C80,
            "ModelCopyElementExt +20, which the shadow stage's pass walk calls with the projector's shadow node and 0: "
            "func_00151C80, the ModelElement's add to a scene, which the copy classes keep");
    t.given(0x004D1AF0 + 24, 0x00151BD0,
            "ModelCopyElementExt +24, which the other pass walk calls with the shadow node: func_00151BD0, the "
            "ModelElement's remove from a scene, kept");
    t.given(0x004D1AF0 + 28, 0x001511E0,
            "ModelCopyElementExt +28, the ready query the shadow stage asks of its subjects: func_001511E0, the "
            "element list's may-be-released answer the ModelElement gives its RootObject part");
    t.given(0x004D1AF0 + 164, 0x001EF990,
            "ModelCopyElementExt +164, the companion's finish without a data file (the layer as source): "
            "func_001EF990, the initialiser that merges the source's records");
    t.given(0x004D1AF0 + 160, 0x001EF940,
            "ModelCopyElementExt +160, the companion's finish with its loaded data (model, the layer as source): "
            "func_001EF940, the initialiser that builds from the model posed by the source");

    // The companion of mode id 1 (class 0x4DE320, sprite-table companion), the versus'
    // first character's: the slots the ModeCompanion's callers use.
    t.given(0x004DE320 + 8, 0x00316F80, "the sprite companion +8, the deleting destructor: func_00316F80");
    t.given(0x004DE320 + 68, 0x00316F70,
            "the sprite companion +68, the sprite transform table the start resets: func_00316F70, its address");
    t.given(0x004DE320 + 32, 0x00316E70,
            "the sprite companion +32, the draw with the step in $f12: func_00316E70, the companion pass when enabled");
    t.chosen(0x004DE320 + 16, 0x001E8580,
             "the sprite companion +16, the start the manager's driver makes once: func_001E8580, the ModeCompanion's "
             "start (flag bit 0, its table reset through +68), which the class keeps (nothing gives the slot)");
    t.chosen(0x004DE320 + 20, 0x00317020,
             "the sprite companion +20, the per-frame step whose non-zero answer means busy: func_00317020, the class "
             "unit's method that answers 0 (nothing gives the slot; the companion only draws)");
    for (uint32_t slot : {12u, 24u, 28u, 60u, 64u})
        t.chosen(0x004DE320 + slot, 0x00317030,
                 "the sprite companion's manager hooks (+12, +24, +28, +60 the colour, +64): func_00317030, the class "
                 "unit's method that returns at once (nothing gives the slots; the companion keeps nothing they would "
                 "change)");

    // ---- The companions the mode factory builds for the characters the unlock flags open (the
    // mode ids of characters 5 to 43 that have one; id 1's is the sprite companion above): each
    // class's own destructor, draw pass (+32, the manager's draw with the step) and table accessor
    // (+68, which the start asks for the table it resets), the ModeCompanion's start, and the
    // sprite companion's answer-0 step and empty hooks where nothing gives a slot ----
    const struct { uint32_t table, destructor, draw, accessor; const char* name; } companions[] = {
        {0x004DE240, 0x003167F0, 0x003166E0, 0x003167E0, "the sprite-table companion of mode ids 28 and 39"},
        {0x004DEC40, 0x003302C0, 0x003301B0, 0x003302B0, "the sprite-table companion of mode ids 29 and 37"},
        {0x004DF030, 0x0033D0E0, 0x0033CFD0, 0x0033D0D0, "the companion of mode id 33"},
        {0x004DF100, 0x0033F590, 0x0033F480, 0x0033F580, "ProjectileModeCompanion (mode id 25)"},
        {0x004DF2A0, 0x00343590, 0x00343480, 0x00343580, "VolleyCompanion (mode id 18)"},
        {0x004DF370, 0x00345280, 0x00345170, 0x00345270, "BeamModeCompanion (mode id 32)"},
        {0x004DF440, 0x003458C0, 0x00345750, 0x003458B0, "the companion of mode id 41"},
        {0x004DF510, 0x003475B0, 0x003474A0, 0x003475A0, "PointTableCompanion (mode ids 30, 31 and 40)"},
        {0x004DF5E0, 0x00347930, 0x00347820, 0x00347920, "HeldObjectCompanion (mode id 34)"},
        {0x004DF6B0, 0x00349290, 0x00349180, 0x00349280, "the sprite-table companion of mode id 23"},
        {0x004DF780, 0x00349680, 0x00349570, 0x00349670, "the sprite-table companion of mode id 35"},
        {0x004DF1D0, 0x00340E10, 0x00340D50, 0, "the part-animation companion of mode id 43"},
        {0x004DEA70, 0x0032C9B0, 0x0032CA50, 0, "PartAnimationCompanion (mode id 26)"},
        {0x004DE850, 0x00327070, 0x00327110, 0, "RecordIndexCompanion (mode id 15)"},
    };
    for (const auto& c : companions) {
        t.given(c.table + 8, c.destructor,
                reading(std::string(c.name) + " +8, the deleting destructor the manager's release calls with 1: its own"));
        t.chosen(c.table + 32, c.draw,
                 reading(std::string(c.name) + " +32, the draw the manager's draw pass makes with the step in $f12: the "
                                               "class's pass with a step (its draw method, or for the classes without "
                                               "one its per-frame method or its empty function)"));
        t.chosen(c.table + 68, c.accessor ? c.accessor : 0x00317020,
                 reading(std::string(c.name) +
                         (c.accessor ? " +68, the table the start asks for and resets: the class's accessor of its sprite "
                                       "transform table"
                                     : " +68, the table the start asks for: func_00317020, which answers 0 (the class "
                                       "fills no sprite transform table)")));
        t.given(c.table + 16, 0x001E8580,
                reading(std::string(c.name) + " +16, the start the manager's driver makes once: func_001E8580, the "
                                              "ModeCompanion's start, which the class keeps"));
        t.chosen(c.table + 20, 0x00317020,
                 reading(std::string(c.name) + " +20, the per-frame step whose non-zero answer means busy: func_00317020, "
                                               "which answers 0, as the sprite companion's (nothing gives the slot)"));
        for (uint32_t slot : {12u, 24u, 28u, 60u, 64u})
            t.chosen(c.table + slot, 0x00317030,
                     reading(std::string(c.name) + " +12, +24, +28, +60, +64, the manager's hooks: func_00317030, the "
                                                   "method that returns at once, as the sprite companion's (nothing "
                                                   "gives the slots)"));
    }
    // The companion's slots that the manager's forwarders call after the mode's (the two plain
    // forwarders, the light add and removal, the lit flag, the two-argument forwarder): a companion
    // only places its sprites and keeps nothing these would change.
    for (uint32_t table : {0x004DE320u, 0x004DE240u, 0x004DEC40u, 0x004DF030u, 0x004DF100u, 0x004DF2A0u, 0x004DF370u,
                           0x004DF440u, 0x004DF510u, 0x004DF5E0u, 0x004DF6B0u, 0x004DF780u, 0x004DF1D0u, 0x004DEA70u,
                           0x004DE850u})
        for (uint32_t slot : {36u, 40u, 44u, 48u, 52u, 56u})
            t.chosen(table + slot, 0x00317030,
                     "a ModeCompanion's +36 and +40 (the manager's forwarders func_0019C310 and func_0019C380), +44 "
                     "and +48 (its light add and removal), +52 (its lit flag) and +56 (its two-argument forwarder "
                     "func_0019CC30): func_00317030, the method that returns at once, as the companion's other hooks "
                     "(nothing gives the slots)");

    // ---- The mode factory's cases of the fighters' mode ids (0 to 4, 5 to 43 of the characters
    // that share their models and 44 to 48 of the alternative forms) ----
    for (uint32_t id = 0; id < k_fighter_character_ids; ++id)
        t.chosen(0x004A8F70 + 4 * id, 0x001E8E48,
                 "the mode factory's case table: mode ids 0 to 48 (the fighters', one a character id) take the case of "
                 "the PlainMode, the mode that adds nothing to the GameMode (disc data)");

    // ---- The mode overlays' pose ghosts (PoseGhost, class 0x4DC650) ----
    t.given(0x004DC650 + 164, 0x002CEA00,
            "PoseGhost +164, which the overlay's create calls once with the source model: func_002CEA00, the build");
    t.given(0x004DC650 + 44, 0x00153A80,
            "PoseGhost +44, which its build calls with 0x40 before making its parts additive: func_00153A80, the set "
            "of a bit on every part of every record (0x40 is the parts' alpha-blending bit, which the opacity rule "
            "sets the same way; the function has no direct caller)");
    t.given(0x004DC650 + 8, 0x002CE680,
            "PoseGhost +8, the deleting destructor the overlay's release calls with 1: func_002CE680");

    // ---- The fighters' game mode (PlainMode, class 0x4DE970, a GameMode with its own table) ----
    // The fighters' companion (a CompanionElement: a ModelCopy, its RootObject's table 0x4D1B98),
    // which the model layer's opacity set-up shows or hides through its root.
    t.given(0x004D1B98 + 28, 0x0013C4E0,
            "the ModelCopy's RootObject part +28, the hidden-byte setter the companion layer's opacity calls: "
            "func_0013C4E0, the RootObject's (the ModelCopy's root thunks replace only +12 and the draw-state query)");
    t.given(0x004DE970 + 8, 0x0032A2A0, "PlainMode +8, the deleting destructor the manager's release calls: func_0032A2A0");
    t.chosen(0x004DE970 + 12, 0x001E70E0,
             "PlainMode +12, the construction-time hook the factory calls: no function is given and the mode adds "
             "nothing; func_001E70E0, one of the game mode unit's empty vtable entries");
    t.given(0x004DE970 + 20, 0x001E7B10,
            "PlainMode +20, the start the manager makes once (flag bit 0 is the started bit): func_001E7B10, the game "
            "mode unit's entry that sets bit 0 of the u16 at +0");
    t.chosen(0x004DE970 + 24, 0x001E7050,
             "PlainMode +24, the per-frame step (non-zero = busy): no function is given and the mode has no work of "
             "its own; func_001E7050, the game mode unit's entry that returns 0");
    t.chosen(0x004DE970 + 16, 0x001E70E0,
             "PlainMode +16, which the manager's transform update hook calls (mode, matrix, word): no function is "
             "given and the mode adds nothing; func_001E70E0, one of the game mode unit's empty vtable entries");
    for (uint32_t slot : {28u, 32u})
        t.chosen(0x004DE970 + slot, 0x001E70E0,
                 "PlainMode +28 and +32, which the manager's scene add and removal hooks call (mode, scene): no "
                 "function is given and the mode adds nothing; func_001E70E0, the game mode unit's empty entry");
    t.chosen(0x004DE970 + 60, 0x001E70E0,
             "PlainMode +60, which a fighter's state start calls through func_001E76F0 (step 4, the "
             "mode in $a0 and nothing else): no function is given and the mode adds nothing; func_001E70E0, the "
             "game mode unit's empty entry");
    t.chosen(0x004DE970 + 108, 0x001E70E0,
             "PlainMode +108, which the manager's float hook func_001E77B0 calls with the value (slot "
             "list): no function is given and the mode adds nothing; func_001E70E0, the game mode unit's empty entry");
    t.chosen(0x004DE970 + 104, 0x001E70E0,
             "PlainMode +104, which the manager's colour override func_00194FD0 calls with the colour's address "
             ": no function is given and the mode adds nothing; func_001E70E0, the game mode unit's "
             "empty entry");
    // The mode's slots that the manager's other forwarders and the mode-type enables call: the plain
    // mode has nothing to do with any of them.
    const struct { uint32_t slot; const char* caller; } plain_mode_calls[] = {
        {40, "the mode-type enables func_00314480 and func_001C0FA0 and the manager's forwarder func_0019C310"},
        {44, "the manager's forwarder func_0019C380"},
        {56, "the manager's id query func_001E7720 (value, mapped id)"},
        {64, "the manager's forwarder func_001E76C0"},
        {68, "the manager's forwarder func_001E7680"},
        {72, "the manager's forwarder func_001E7640"},
        {76, "the manager's forwarder func_001E7600"},
        {80, "the manager's forwarder func_001E75D0"},
        {88, "the manager's light add func_001954F0"},
        {92, "the manager's light removal func_00194F40"},
        {96, "the manager's lit flag func_00195580"},
        {100, "the manager's forwarder func_0019CC30 (two arguments)"},
        {112, "the manager's forwarder func_001E70B0"},
    };
    for (const auto& c : plain_mode_calls)
        t.chosen(0x004DE970 + c.slot, 0x001E70E0,
                 reading("PlainMode +" + std::to_string(c.slot) + ", which " + c.caller +
                         " calls: no function is given and the mode adds nothing; func_001E70E0, the game mode "
                         "unit's empty entry"));
    t.given(0x004DE970 + 36, 0x0032A350,
            "PlainMode +36, the draw and timed passes with the step: func_0032A350, the PlainMode's per-frame update "
            "(its two overlays stepped)");

    // The particle set's own table (0x4D05C0): the DrawableBase's attach and detach the mode manager
    // base calls (func_001EBD20 and func_001EBCF0 forward to these slots), its update, texture and
    // hide-all operations.
    t.given(0x004D0628 + 16, 0x001E7010,
            "QuadParticleSet's RenderNode part +16, the transform update: func_001E7010, the entry (-176) to the "
            "set's node transform update func_001E3F30");
    t.given(0x004D0628 + 20, 0x001E7000,
            "QuadParticleSet's RenderNode part +20, the draw the bucket draw makes (target, matrix): func_001E7000, "
            "the entry (-176) to the set's draw pass func_001E3F10 (the DrawableBase's draw pass is reached through "
            "its render node), as the model elements' node parts hold their draw updates");
    t.given(0x004D0628 + 24, 0x002B7820,
            "QuadParticleSet's RenderNode part +24, the node's own draw with the chain: func_002B7820, the render "
            "node's, kept");
    t.given(0x004D0628 + 12, 0x002A1DD0,
            "QuadParticleSet's RenderNode part +12, the preparation before a sorted draw: func_002A1DD0, kept");
    t.given(0x004D0628 + 8, 0x001E7020,
            "QuadParticleSet's RenderNode part +8: func_001E7020, the entry (-176) to the set's destructor");
    t.given(0x004D05E8 + 32, 0x0013C4F0,
            "QuadParticleSet's RootObject part +32, the draw gate its draw pass asks first: func_0013C4F0, the "
            "RootObject's (answers the hidden byte), kept");
    t.given(0x004D05E8 + 28, 0x0013C4E0,
            "QuadParticleSet's RootObject part +28, the hidden-byte setter: func_0013C4E0, the RootObject's, kept");
    t.given(0x004D05E8 + 24, 0x0013C490,
            "QuadParticleSet's RootObject part +24, the readiness the mode manager's ready query asks of its base "
            "set's root: func_0013C490, the RootObject's readiness query, kept (no class above it gives one)");
    t.given(0x004D0648 + 24, 0x002A25F0,
            "QuadParticleSet's list record +24, the draw its draw pass makes of every bound render member: "
            "func_002A25F0, the list item record's (MeshGroup's) packet of the group, kept");
    t.given(0x004DBA90 + 12, 0x002BAAD0,
            "CompanionLayer +12, the release hook its destructor calls with the class's tables: "
            "func_002BAAD0, the layer's release, which its RootObject part's entry func_002BAEE0 leads to");
    t.given(0x004DE620 + 12, 0x00323AC0,
            "CompanionScreenPart +12, the same call at its level: func_00323AC0, the part's release (the companion, "
            "then the screen part's teardown), which its RootObject part's entry func_00323E00 leads to");
    t.given(0x004C9848 + 8, 0x0015ADE0,
            "PackageElementSet +8, the deletion with 1 the character model's teardown makes of its texture object: "
            "func_0015ADE0, the set's deleting destructor");
    t.given(0x004C9760 + 12, 0x0015AB10,
            "CharacterModel +12, the release hook its destructor calls with the model's tables: "
            "func_0015AB10, the model's teardown");
    t.given(0x004D0680 + 12, 0x001E6470,
            "ModeManagerBase +12, the release hook its destructor calls with the class's tables: "
            "func_001E6470, the class's release (its request list and particle set deleted)");
    t.given(0x004D0780 + 8, 0x0019AB60,
            "ModeManager +8, the deleting destructor an actor table calls with 1 on an actor it owns: func_0019AB60, "
            "the ModeManager's destructor (its flags free it)");
    t.chosen(0x004D0780 + 12, 0x0019C370,
             "ModeManager +12, the release hook its destructor calls with the ModeManager's tables: "
             "nothing names the slot's function and the level's mode and companion are released by the base; "
             "func_0019C370, the first of the class's three empty methods, which only its tables reach");
    // The plain ModeManager is the actor of a record-built scene (the actor table builds it in charge,
    // so its table at +276 is this one while it lives): the slots the scene's start and stop, the
    // actor binding, the cue table and the model's own code call on it. The manager's class table
    // runs on over the words of its node and Task part tables (+72 and +104), as the Fighter's does.
    const struct { uint32_t slot, function; const char* reading; } actor_given[] = {
        {64, 0x00194FD0,
         "+64, the colour the scene's stop sets back to white (and the model's opacity writes back): "
         "func_00194FD0, the ModeManager's colour override (the element's colour, then its mode's +104 and its "
         "companion's +60)"},
        {140, 0x001954F0,
         "+140, the light add the scene's start makes with each type-300 light: func_001954F0, the ModeManager's "
         "override (the element's add, then its mode's +88 and its companion's +44)"},
        {144, 0x00194F40,
         "+144, the light removal the scene's stop makes: func_00194F40, the ModeManager's override (its mode's "
         "+92, its companion's +48)"},
        {148, 0x00195580,
         "+148, the lit flag the scene's start sets with 1 for a light of kind 2: func_00195580, the ModeManager's "
         "override (its mode's +96, its companion's +52)"},
        {176, 0x001E7940,
         "+176, the transform update with a parent matrix (the model's func_00158BC0 passes an identity and 0): "
         "func_001E7940, the ModeManager's hook around it (its mode's +16, the loader layer's update "
         "func_002BAA10, its companion's +12), as the Fighter's manager part has it"},
        {156, 0x00159710,
         "+156, the animation package's handler the completion pass calls: func_00159710, the model's build of "
         "its animations, which has no caller but that slot"},
        {160, 0x00158000,
         "+160, the pose package's handler the completion pass calls: func_00158000, the model's preparation of "
         "its pose layer, which has no caller but that slot"},
        {168, 0x00159580,
         "+168, the relocatable block's handler the completion pass calls: func_00159580, the model's fix-up of "
         "the block, which has no caller but that slot"},
        // Its node part's table (0x4D07C8, the manager's +72): what the node walk and the draws call.
        {84, 0x002A1DD0,
         "node part +12, the preparation before a sorted draw: func_002A1DD0, the node's view depth, kept"},
        {88, 0x001E9360,
         "node part +16, the transform update the node walk makes (parent matrix, word): func_001E9360, the "
         "ModeManager's entry (-288) to its update hook func_001E7940"},
        {92, 0x001E6F80,
         "node part +20, the draw the bucket draw makes: func_001E6F80, the entry (-288) to the model layer's "
         "draw-time update func_002BA9F0"},
        {96, 0x002B7820, "node part +24, the node's own draw with the chain: func_002B7820, the render node's, kept"},
    };
    for (const auto& e : actor_given) t.given(0x004D0780 + e.slot, e.function, reading(std::string("ModeManager ") + e.reading));
    const struct { uint32_t slot, function; const char* why; } actor_chosen[] = {
        {68, 0x00151160,
         "+68, the colour get the model's opacity func_00158400 makes (result in $a0, the object in $a1): "
         "func_00151160, the ModelElement's get of its model vector +512, which no class above it replaces"},
        {152, 0x00323A00,
         "+152, the model package's handler the completion pass calls once the actor's parts are in: "
         "func_00323A00, the model screen loader's (the screen part's set-up, then the data block's hand-over), "
         "which the classes above it keep"},
        {24, 0x001E7840,
         "+24, the detach from the actor owner the scene's stop makes: func_001E7840, the ModeManager's removal "
         "hook (the base's removal func_001E6320, its mode's +32, its companion's +28), the counterpart of +172"},
        {28, 0x00194C80,
         "+28, the released query the scene's release query asks of every actor (0: still holds a draw entry): "
         "func_00194C80, the ModeManager's ready query (the base's func_001E6290), which its RootObject part's "
         "entry func_001E9330 reaches too"},
        {172, 0x001E78C0,
         "+172, the attach to the draw owner when the scene starts: func_001E78C0, the ModeManager's add-to-scene "
         "hook (the base's slot set-up with the owner, its mode's +28, its companion's +24), which the sub-scene's "
         "own +172 ends in"},
        {180, 0x001E67A0,
         "+180, the actor's kind (key, 0) the actor binding gives a new actor: func_001E67A0, the mode manager "
         "base's set-up step for an id, which the sub-scene's own +180 passes its arguments to"},
        {184, 0x001E79E0,
         "+184, the loading query the scene asks of every active actor (non-zero: still loading): func_001E79E0, "
         "the ModeManager's per-frame driver (non-zero while busy; it builds and starts the mode), which the "
         "sub-scene's own +184 runs"},
        {220, 0x0019C310,
         "+220, the flag the cue update and the actor preparation pass (1 while the key says so, the mode "
         "category 3's): func_0019C310, the ModeManager's forwarder to its mode's +40 (the flag the mode-type "
         "enables pass) and its companion's +36"},
        {224, 0x0019CC30,
         "+224, each per-actor data record (type 4000 + id) and its index the cue table's start hands the actor: "
         "func_0019CC30, the two-argument forwarder to its mode's +100 and its companion's +56, which the cue "
         "table's code holds for the actors"},
        {228, 0x0019C3E0,
         "+228, called with nothing after the attach +172 when the scene starts: func_0019C3E0, one of the "
         "ModeManager's empty methods, which only its tables reach (the manager has nothing to do then)"},
        {240, 0x001E7BF0,
         "+240, the actor's step with $f12 (its low byte 0 while the actor is not done) the cue table's update "
         "and the binding make: func_001E7BF0, the ModeManager's timed pass (the base's placement step's byte), "
         "which the sub-scenes' own step runs"},
    };
    for (const auto& e : actor_chosen)
        t.chosen(0x004D0780 + e.slot, e.function,
                 reading(std::string("ModeManager ") + e.why + " (nothing places the manager's methods in its table)"));
    // Its RootObject part's table (0x4D0884): the readiness and the hidden flag through the manager's
    // entries from its root, and the RootObject's draw gate.
    t.given(0x004D0884 + 24, 0x001E9330,
            "the ModeManager's RootObject part +24, the readiness its holders ask: func_001E9330, the manager's "
            "entry from its root to its ready query func_00194C80");
    t.given(0x004D0884 + 28, 0x001E9320,
            "the ModeManager's RootObject part +28, the hidden flag: func_001E9320, the manager's entry from its root "
            "to func_001C0FA0 (its mode's +40, the companion element's root +28, then its own root's hidden byte)");
    t.given(0x004D0884 + 32, 0x0013C4F0,
            "the ModeManager's RootObject part +32, the query before drawing: func_0013C4F0, the RootObject's "
            "(answers u8 +8), which the manager does not replace");
    t.given(0x004D12E0 + 76, 0x001EBF50,
            "DrawableBase +76, the destructor body its destructor calls with the DrawableBase's tables back "
            ": func_001EBF50, the drawable's colour detach (owner, parent and texture forgotten, the render "
            "member unbound), the base part that the subclasses' releases end with");
    t.chosen(0x004CB220 + 76, 0x0013C510,
             "RenderStateObject +76, the body its destructor steps call with the RenderStateObject's tables "
             ": nothing names the slot's function and the level holds nothing its steps do not destroy; "
             "func_0013C510, the empty method among the RootObject unit's functions (as the RootObject's +12)");
    t.given(0x004D05C0 + 76, 0x001E43D0,
            "QuadParticleSet +76, the release its destructor calls with the set's tables: func_001E43D0, the set's "
            "release (mesh stream and elements), which its RootObject part's entry func_001E6FE0 leads to");
    t.given(0x004D05C0 + 8, 0x001E46B0,
            "QuadParticleSet +8, the deletion with 1 the mode manager's release makes of its base set: func_001E46B0, "
            "the set's deleting destructor (its RenderNode part's +8 enters it at -176)");
    t.given(0x004D05C0 + 164, 0x001EBDF0,
            "QuadParticleSet +164, the attach (draw owner, parent node): func_001EBDF0, the DrawableBase's attach, "
            "the slot its forwarder func_001EBD20 names");
    t.given(0x004D05C0 + 168, 0x001EBD60,
            "QuadParticleSet +168, the detach: func_001EBD60, the DrawableBase's, the slot its forwarder "
            "func_001EBCF0 names");
    t.given(0x004D05C0 + 96, 0x001E4310,
            "QuadParticleSet +96, which the emission step calls with the frame step: func_001E4310, the set's update");
    t.given(0x004D05C0 + 84, 0x001EBD50,
            "QuadParticleSet +84, the texture the selection binds: func_001EBD50, the DrawableBase's texture binding");
    t.given(0x004D05C0 + 92, 0x001E4270,
            "QuadParticleSet +92, which the emission stop calls: func_001E4270, the set's hide all");
    // ---- The mode manager's particle set (QuadParticleSet, a DrawableBase: tables 0x4D05C0 at +8,
    // 0x4D05D4 at +104) ----
    for (uint32_t table : {0x004D05C0u, 0x004D05D4u})
        t.chosen(table + 12, 0x00139830,
                 "QuadParticleSet's blend and test parts +12, the render state's change notification its presets "
                 "make: the method that returns at once, as the state packets' own");

    // ---- The engine's sprite meshes: SpriteMesh (0x4DB070) and the particle sets' buffered sprite
    // mesh (BufferedSpriteMesh, 0x4DB830), the slots their constructors and owners call ----
    for (uint32_t mesh : {0x004DB070u, 0x004DB830u}) {
        t.given(mesh + 12, 0x002A2A80,
                "the sprite meshes' +12, set PRIM attribute bits (the emitters pass 88): func_002A2A80, the engine's "
                "PRIM bit setter");
        t.given(mesh + 28, 0x002A2FC0,
                "the sprite meshes' +28, set the vertex count (their constructors call it): func_002A2FC0, the "
                "engine's vertex-count operation");
        t.given(mesh + 32, 0x002B1DD0,
                "the sprite meshes' +32, the program selection (mode 0x8000 from the constructor): func_002B1DD0, the "
                "SpriteMesh's");
    }
    for (uint32_t mesh : {0x004DB070u, 0x004DB830u})
        t.chosen(mesh + 52, 0x00139830,
                 "the sprite meshes' +52, the pre-draw the draw-list walk calls before the draw: only the palette "
                 "strips have one (their palette upload); the method that returns at once, as the road's other empty "
                 "slots");
    t.given(0x004DB070 + 36, 0x002B1BF0, "SpriteMesh +36, the draw into the chain: func_002B1BF0, its packet builder");
    t.given(0x004DB098 + 8, 0x002B1FC0,
            "SpriteMesh's list-link table +8, the deletion of a list member: func_002B1FC0, the thunk to its destructor");
    t.given(0x004DB830 + 36, 0x002B8320,
            "BufferedSpriteMesh +36, the draw: func_002B8320, its refresh (the producer buffers published, then the "
            "sprite builder)");
    t.given(0x004DB830 + 24, 0x002B8430,
            "BufferedSpriteMesh +24, which the emitter release calls with 1 to destroy and free it: func_002B8430, its "
            "destructor");
    t.given(0x004DB858 + 8, 0x002B8EC0,
            "BufferedSpriteMesh's list-link table +8, the deletion of a list member: func_002B8EC0, the thunk to its "
            "destructor");

    for (uint32_t k = 0; k < 2; ++k)
        t.chosen(0x004FFB30 + 4 * k, 104,
                 "the two pool categories whose texture the particle sets' texture selection takes in mode 0: 104, a "
                 "category no registered pool carries, so the sets keep the texture they have (disc data)");

    // ---- The post-match menu (BattleMenuTask, 0x4DDBE0), the child task the main update adds ----
    const uint32_t menu = 0x004DDBE0;
    t.given(menu + 68, 0x003104D0,
            "BattleMenuTask +68, the task's step: func_003104D0, its per-step method (the text file, the mode-menu "
            "widget, the wait for its answer)");
    t.given(menu + 44, 0x002EF270,
            "BattleMenuTask +44, the deletion the battle makes with 1 once the task ended: func_002EF270, its destructor");
    task_slots(t, menu);
    // Its mode-menu widget (0x4D8A90 at +56), whose item-list methods the flow's part gives.
    const uint32_t widget = 0x004D8A90;
    t.chosen(widget + 152, 0x002285F0,
             "the mode-menu widget +152, the fade level the part set-up, the show and the fade step set: the widget's "
             "opacity forwarder, which sets the active part's (the labelled window's and the yes/no window's reading)");
    t.given(widget + 180, 0x00227260,
            "the mode-menu widget +180, the item creation (widget, item text list, record): func_00227260, the menu "
            "widget's, which the class does not replace");
    t.given(widget + 44, 0x0017E420,
            "the mode-menu widget +44, the deletion with 1 its owner makes once it answered: func_0017E420, the "
            "mode-menu widget's destructor");
    widget_task_slots(t, widget, "the mode-menu widget");
    t.given(0x004D900C + 32, 0x0013C4F0,
            "the frame part's RootObject base +32, the draw gate the widget layout asks for each item: func_0013C4F0, "
            "the RootObject's, which the part does not replace (its base entries replace +8, +12, +20, +24 and +28)");
}

// A stage's layout file: the header at +16 (a single cell of the given size centred on the origin,
// no textures, no records), then its cell table (the one cell unused).
std::vector<uint8_t> stage_layout_file(float cell_size) {
    std::vector<uint8_t> b;
    le32(b, 0);
    le32(b, 0);
    le32(b, 16);  // the header's offset
    le32(b, 0);   // not fixed up yet
    le32(b, f32_bits(cell_size));           // cell size
    le32(b, f32_bits(-cell_size / 2.0f));   // origin x
    le32(b, f32_bits(-cell_size / 2.0f));   // origin z
    le16(b, 1);                             // columns
    le16(b, 1);                             // rows
    le16(b, 0);                             // textures
    for (int k = 0; k < 5; ++k) le16(b, 0);  // record counts A to E
    for (int k = 0; k < 5; ++k) le32(b, 0);  // their offsets
    le32(b, 80);                             // the cell table's offset
    b.resize(80, 0);
    le16(b, 0);  // the cell: unused
    le16(b, 0xFFFF);
    b.resize(96, 0);
    return b;
}

// A timeline script block without tracks: the header alone (N = 0, not relocated).
std::vector<uint8_t> empty_timeline_script() { return std::vector<uint8_t>(16, 0); }
// A timeline script of one plain track with no events under the player: the header, the entry's
// offset and the entry (no events, parent -1). A holder's load waits for one of its tracks to
// report loaded, so a script its owner waits for holds one.
std::vector<uint8_t> one_track_script() {
    std::vector<uint8_t> b(16, 0);
    b[8] = 1;
    le32(b, 20);
    le32(b, 0);
    le32(b, 0xFFFFFFFF);
    return b;
}

// A model file as the model-data walk relocates it: word +8 the offset of its block (here +16),
// +12 not yet relocated; the block holds no bone, no material and no tables.
std::vector<uint8_t> empty_model_file() {
    std::vector<uint8_t> model;
    for (uint32_t word : {0u, 0u, 16u, 0u}) le32(model, word);
    model.resize(32, 0);
    return model;
}

void battle_files(Files& f) {
    // The battle's opening scripts: their package (file 13208: entries 1 to 5 the five scripts,
    // each without tracks) and the two files of each fighter's id (1043 + id, 12990 + 5 id) that
    // the script contexts carry, empty resource packages.
    f[13208] = resource_package(std::vector<std::vector<uint8_t>>(6, empty_timeline_script()));
    for (uint32_t id = 0; id < k_characters; ++id) {
        f[1043 + id] = resource_package({});
        f[12990 + 5 * id] = resource_package({});
    }
    f[k_post_match_texts] = message_table(3);
    f[k_stage_layout_file] = stage_layout_file(256.0f);
    f[k_stage_texture_file] = resource_package({});
    f[k_stage_resident_file] = resource_package({});
    // The battle's own sound bank, which its set-up loads.
    f[5658] = sound_bank();
    // The interlude's eight pictures (two files each, the one its random draw picks is loaded) and
    // the common third: TIM2 pictures, as the texture build reads them.
    for (uint32_t i = 0; i < 16; ++i) f[2204 + i] = tim2_picture(32, 32, 10 * i);
    f[2221] = tim2_picture(32, 32, 200);
    // The clash event's own slots 1 and 2, which the battle's set-up has it load (files 111, its
    // variant 0's, and 109): empty resource packages.
    for (uint32_t file : {109u, 111u}) f[file] = resource_package({});
    // The battle HUD's packages: the common one (1808) and each fighter's portrait (1564 + 5 id),
    // pictures of type 1, the kind its frame sets take.
    f[1808] = package_with(std::vector<std::vector<uint8_t>>(4, tim2_picture(32, 32, 120)), {1, 1, 1, 1});
    for (uint32_t id = 0; id < k_characters; ++id) f[1564 + 5 * id] = package_with({tim2_picture(32, 32, 30 + 40 * id)}, {1});
    // The battle's messages (the fight calls): their common package (file 25, one picture) and
    // each kind's layout, a timeline script without tracks.
    f[k_message_package_file] = resource_package({tim2_picture(16, 16, 140)});
    for (uint32_t kind = 0; kind < k_message_kinds; ++kind) f[k_message_layout_files + kind] = one_track_script();
    // The fighters' models: a model file with a skeleton and no material (disc_skeleton.cpp),
    // and a texture package of one TIM2 picture.
    for (uint32_t m : k_fighter_ids) {
        f[k_fighter_files + 2 * m] = fighter_model();
        f[k_fighter_files + 2 * m + 1] = resource_package({tim2_picture(32, 32, 90 + 60 * m)});
        f[k_fighter_script_files + m] = fighter_script_file(m);
        f[k_fighter_animation_files + m] = package_with({fighter_animation()}, {k_fighter_animation_key});
    }
    // The battle's effect set: three models (files 7, 9, 11) and their pictures (8, 10, 12). Each
    // model file is relocated by the model-data walk and built by the static model element into
    // one record per material: a file whose block (at +16) holds no material, the smallest the
    // build accepts.
    for (uint32_t m = 0; m < 3; ++m) {
        f[7 + 2 * m] = empty_model_file();
        f[8 + 2 * m] = tim2_picture(32, 32, 60 + 40 * m);
    }
}

}  // namespace road_disc
