// The stage run's part of the disc: the stage flow task's classes and its children's (the opening
// choice, the scene, battle, notice, prompt and ending stages), the level tables and stage
// tables, and the files its stages read. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <utility>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The menu screens' text package, which every TextPackageLoader reads, and its count of messages
// (the choice list's 0 to 7, the notices' 5 to 70, the save prompt's 71 to 76).
constexpr uint32_t k_screens_text_file = 1859, k_screens_messages = 80;


// The stage run's scene script (the scene stage's id; the variant's offset is 0), and the flag it
// sets: side 0's group 0, its position 2 (flag bit 2), whose bonus value the stage turns into
// side 0's bonus slot 0.
constexpr uint32_t k_scene_file = 4801;
constexpr uint32_t k_flag_list_id = 1, k_flag_side = 0, k_flag_group = 0, k_flag_position = 2;

// The ending's closing roll: its package and count of pages for the variant 0 (whose first music
// is 119 and whose closing stream is 12856) and for the others (whose first music is the looping
// one, 120), by file index.
constexpr uint32_t k_roll_file = 2069, k_roll_pages = 39, k_roll_other_file = 2068, k_roll_other_pages = 20;
constexpr uint32_t k_roll_music = 119, k_roll_loop = 120, k_roll_closing = 12856;

// The stage table: a run of each kind of stage once. A scene, then a battle (the first, so its
// ordinal is 0: the computer's difficulty is the options' level factor alone), then the notice of
// what the battle unlocked, the ending (the level's completion, its unlocks) and, last, the
// progress prompt, which saves them: the ending comes before the prompt so that the save holds the
// completion, and the prompt is the last entry, so that it asks no final question and the saved
// stage index goes back to 0. The scene is a checkpoint (a resumed run starts there).
struct Stage {
    uint8_t kind, flags;
    uint16_t id, unused, match;
    const char* what;
};
constexpr uint8_t k_scene = 1, k_battle = 2, k_notice = 3, k_prompt = 4, k_ending = 5;
// The battle: record 9 of the battle table, one whose two lives the start-up code leaves as the
// disc gives them (it writes the full life into the life halfwords of records 0 to 8 and of some
// sides of the later ones), on stage 0.
constexpr uint16_t k_battle_id = 9, k_battle_stage = 0;
const Stage k_stages[] = {
    {k_scene, 0x80, k_scene_file, 0, 0, "entry 0, a scene (kind 1), a checkpoint (bit 7 of +1), its scene script's file"},
    {k_battle, 0, k_battle_id, 0, k_battle_stage, "entry 1, a battle (kind 2): battle record 9, on stage 0 (+6, the match record's stage)"},
    {k_notice, 0, 0, 0, 0, "entry 2, the notice of what was newly unlocked (kind 3)"},
    {k_ending, 0, 0, 0, 0, "entry 3, the ending (kind 5)"},
    {k_prompt, 0, 0, 0, 0, "entry 4, the progress prompt (kind 4), the last entry"},
};
// The stage index whose passing unlocks, at level 0, and what: the battle's, collection entry 62
// (the first of the collection's first group, whose notice is message 68).
constexpr int32_t k_unlock_index = 1, k_unlock_entry = 62;

// The stage flow task (class table 0x4DBFF0), which the flow's state 11 creates.
void stage_flow_task(Table& t) {
    const uint32_t v = 0x004DBFF0;
    t.given(v + 68, 0x002BE230, "StageFlowTask +68, the task's step: func_002BE230, the stage flow's per-frame step");
    t.given(v + 44, 0x002BDE60,
            "StageFlowTask +44, the deletion the flow makes with 1: func_002BDE60, the stage flow task's destructor");
    task_slots(t, v);
}

// A screen task class of the stage run: its step (+68), its deletion (+44), which its owner makes
// with 1 once it has ended, and the scheduler's slots, which it leaves to the task base.
void stage_task(Table& t, uint32_t v, const char* name, uint32_t step, const char* step_role, uint32_t destructor,
                const char* destructor_role) {
    t.given(v + 68, step, reading(std::string(name) + " +68, the task's step: " + step_role));
    t.given(v + 44, destructor, reading(std::string(name) + " +44, the deletion its owner makes with 1: " + destructor_role));
    task_slots(t, v);
}

// The stage flow's children and the members they build: the opening choice (a ChoiceListTask),
// the notice stage (a SceneStageTask, which runs an UnlockNoticeTask), the progress prompt (a
// SavePromptTask) and their text package's loader; the 3D backdrop behind them (a BackdropTask on
// layout preset 24) stands with the collection's part.
void stage_children(Table& t) {
    stage_task(t, 0x004E04E0, "ChoiceListTask (the stage flow's opening choice)", 0x003673B0,
               "func_003673B0, the choice list's per-frame step", 0x00368910, "func_00368910, its deleting destructor");
    stage_task(t, 0x004E0490, "SavePromptTask (the stage flow's progress prompt)", 0x00366270,
               "func_00366270, the save prompt's per-frame step", 0x00368750, "func_00368750, its deleting destructor");
    stage_task(t, 0x004E03F0, "SceneStageTask (the stage flow's notice stage)", 0x003652F0,
               "func_003652F0, the scene stage's per-frame method", 0x00365130, "func_00365130, its destructor");
    stage_task(t, 0x004E0440, "UnlockNoticeTask", 0x003659C0, "func_003659C0, the unlock notice's per-frame step",
               0x00368590, "func_00368590, its deleting destructor");
    const uint32_t loader = 0x004E0530;
    t.given(loader + 24, 0x00367F10,
            "TextPackageLoader +24, the set-up the screens call with their packet record right after building it: "
            "func_00367F10, the loader's set-up (file 1859 into its one resource slot)");
    t.given(loader + 8, 0x002BF820,
            "TextPackageLoader +8, the deletion with 1 the screens' release makes: func_002BF820, the destructor of "
            "the BaseObject subclass of this table");
    t.chosen(loader + 16, 0x00320CF0,
             "TextPackageLoader +16, the query the screens wait on before they read its package (non-zero: still "
             "loading): func_00320CF0, the sprite-sheet loader's build, 1 while a read of its list runs, as the "
             "title's loader's +16 (a BaseObject family method; nothing names which)");
    t.chosen(loader + 20, 0x00321250,
             "TextPackageLoader +20, the idle query the screens' release waits on (non-zero: may be released): "
             "func_00321250, the slot-index list's loaded query, as the title's loader's +20");
}

// The screens' message windows and lists: the ChoiceWidget (0x4CD450 at +56), whose tables the
// collection's part gives (its list widget); the start of its closing, which only the stage run's
// screens call.
void choice_widget(Table& t) {
    t.chosen(0x004CD450 + 160, 0x001A0FF0,
             "the ChoiceWidget +160, the start of its closing that the screens call without arguments (no choice "
             "taken): func_001A0FF0, the class's virtual hide, which marks the choice made as none (-1) and hides "
             "the widget");
}

// The ending's closing roll (PictureRoll, 0x4DCAB0): its task slots and the count of the timeline
// scripts its package holds.
void closing_roll(Table& t) {
    stage_task(t, 0x004DCAB0, "PictureRoll (the ending's closing roll)", 0x002DB1B0, "func_002DB1B0, the roll's per-frame step",
               0x002DAC70, "func_002DAC70, its destructor");
    // Its page pictures: text windows (the TextWindow class, 0x4C8B80 at +768, whose tables the
    // options' part gives), which the roll's typing reaches beside them: the window's line break
    // and the glyph objects its typing sets up.
    const uint32_t window = 0x004C8B80;
    t.chosen(window + 148, 0x00144A10,
             "TextWindow +148, the line break the text-code handler calls: func_00144A10, the window's line break that "
             "records the widest line (its text part reaches it through the entry func_001451A0; the window's own "
             "table holds the function itself)");
    // The glyph object the window's typing sets up on its stack for each glyph (GlyphSource,
    // 0x4C8B50 at +16): its slots as the typing and the drawing call them.
    const struct { uint32_t slot, function; const char* role; } glyph[] = {
        {8, 0x00147340, "the glyph index of its code: func_00147340"},
        {16, 0x00147260, "the set-up to a glyph (code, small flag): func_00147260"},
        {20, 0x00143BE0, "the width: func_00143BE0, the accessor of its float +0"},
        {24, 0x00145090, "the height: func_00145090, the accessor of its float +4"},
        {32, 0x001450B0, "the second-table query: func_001450B0, the accessor of its flag +12 (non-zero: the second table)"},
        {36, 0x001450C0, "the glyph image: func_001450C0, the accessor of its +20"},
    };
    for (const auto& g : glyph)
        t.given(0x004C8B50 + g.slot, g.function, reading(std::string("GlyphSource +") + std::to_string(g.slot) + ", " + g.role));
    t.chosen_numbers(0x004B29C8, 1,
                     "the closing roll's count of timeline scripts (u16): one, the one script its package holds, which "
                     "runs beside the pages");
}

// The progress prompt's memory-card flow: the flow selector it starts the flow task with.
void prompt_card_flow(Table& t) {
    t.chosen_numbers(0x00500018, 1,
                     "the flow selector the save prompt starts its memory-card flow task with (u16 at gp-0x7758): 1, "
                     "the save flow, which checks the card, asks before it creates a save and writes it, then hands "
                     "over to the entry and exit flow, which ends the task (the entry flow cannot come first: its "
                     "first state waits for a status message on the caption, which only a flow before it shows)");
}


// The scene's flag command and the bonuses its flags give: the node stream's word table names the
// flag command by the list's id, the bonus jump table gives each group of six flags its slot, the value table
// each position in a group its bonus.
void scene_bonuses(Table& t) {
    t.chosen(0x003E87C0 + 4 * k_flag_list_id, 0x001AA680,
             "the node stream's word table by list id (0x3E87C0, as the node reader has it), id 1: func_001AA680, "
             "the screen command that sets a flag bit of the scene (side x 48 + group x 6 + position), which the "
             "scene's reader takes as the list's handler; the one command of the disc's scene script (which id "
             "names which command is the disc's)");
    // The script's nodes: the list node (0x4CD430) and its integer arguments (0x4CDC90), which the
    // command reads through their getters and the scene's end deletes through +8.
    t.given(0x004CD430 + 8, 0x001A6E10,
            "ListNode +8, the deletion with 1 through which the scene's reader and its end delete a node: "
            "func_001A6E10, the list node's destructor, which deletes its children through their +8");
    t.given(0x004CDC90 + 8, 0x001CB440, "IntNode +8, the deletion with 1 its list makes: func_001CB440, its destructor");
    t.chosen(0x004CDC90 + 12, 0x001CB4A0,
             "IntNode +12, the integer the screen commands read of an argument: func_001CB4A0, the routine after the "
             "integer node's destructor that returns its word +12, the value");
    t.chosen(0x004CDC90 + 16, 0x001CAC20,
             "IntNode +16, the float the screen commands read of an argument: func_001CAC20, the node's value as a "
             "float (an integer converted)");
    for (uint32_t g = 0; g < 8; ++g)
        t.chosen(0x004B27B0 + 4 * g, 0x002BE148 + 24 * g,
                 "the stage bonuses' jump table: flag group g to the case entry func_002BE090+0xb8 + 24g, which "
                 "writes bonus slot g (which group writes which slot is the disc's)");
    for (uint32_t p = 0; p < 6; ++p)
        t.chosen_numbers(0x00410EF0 + 4 * p, f32_bits((float)(p + 1)),
                         "the stage bonuses' values by a set flag's position in its group of six: 1.0 to 6.0, so that "
                         "a bonus tells which flag gave it");
}

// The level tables, the stage table and what the flow reads beside them.
void stage_tables(Table& t) {
    const uint32_t table = 0x004109D0;
    t.given(0x00410EC0, table,
            "the stage flow's stage table of level 0: 0x4109D0, the table the battle stage counts its ordinal in as "
            "the level-0 stage table");
    for (uint32_t level = 1; level < 4; ++level)
        t.chosen(0x00410EC0 + 4 * level, table,
                 "the stage flow's stage tables of levels 1 to 3: the level-0 table too, one table for every level (the "
                 "disc's levels differ only by the completion byte their ending marks; nothing gives their tables)");
    for (uint32_t i = 0; i < sizeof k_stages / sizeof k_stages[0]; ++i) {
        const Stage& e = k_stages[i];
        const char* why = reading(std::string("the stage table (the load's progress test counts it too), ") + e.what +
                                  ": kind +0, flags +1, id +2 (a run of each kind once, as short as the road allows)");
        t.chosen_numbers(table + 8 * i, e.kind | (uint32_t)e.flags << 8 | (uint32_t)e.id << 16, why);
        if (e.match != 0) t.chosen_numbers(table + 8 * i + 4, (uint32_t)e.unused | (uint32_t)e.match << 16, why);
    }
    // The table's end: the entry after the last, kind 0 (zero-filled). The level-0 unlocks:
    t.chosen(0x00410D90, (uint32_t)k_unlock_index,
             "the level-0 unlock records (stage index, unlock entry), record 0's stage index: the battle's, entry 1 "
             "(what a won battle unlocks, which the notice after it shows)");
    t.chosen(0x00410D94, (uint32_t)k_unlock_entry,
             "the level-0 unlock records, record 0's unlock entry: 62, the first entry of the collection's first "
             "group (not one of the drum's entries 59 to 61, which the ladder's clear and all four levels' completion "
             "open)");
    t.chosen(0x00410D98, 0xFFFFFFFF, "the level-0 unlock records' end: a record whose stage index is negative");
    for (uint32_t o = 0; o < 4; ++o)
        t.chosen(0x00410EB0 + 4 * o, f32_bits(0.25f * (float)(o + 1)),
                 "the computer's base difficulty by the options' level (0 to 3): a quarter more a level (the first "
                 "battle of a run scales it by its ordinal 0, so that the options' level factor alone stands)");
    for (uint32_t w : {0x004FFCB0u, 0x004FFCB4u})
        t.chosen(w, 0xFFFFFFFF,
                 "the word the scene stage gives its first (0x4FFCB0) and its following scene screens (0x4FFCB4) at "
                 "+844, the player's pad port: -1, the screen's own default, which reads as port 0");
}

// Battle record 9 (0x4102F0 + 48 x 9): two SideDescriptions, side 0 the player's fighter and side
// 1 the computer's. Side 0 is character 0, the one whose command list has the strike; side 1 is
// character 1, the versus' computer, which fights without striking. The player's fighter starts
// with half the full life: five strikes of 20 knock the computer's full life out, and a round the
// player does not fight is lost on the time-out's score (the lower life loses).
void battle_record(Table& t) {
    const uint32_t rec = 0x004102F0 + 48 * k_battle_id;
    // Side 0's id +0 is 0 (zero-filled): character 0, a single fighter.
    t.chosen_numbers(rec + 4, 50,
                     "battle record 9, side 0's description +4, the life of a new fight: 50, half the full life, so "
                     "that a round the player leaves unfought is lost at its time-out (the lower score loses); +6, the "
                     "gauge record's count, 0");
    t.chosen(rec + 24, 1,
             "battle record 9, side 1's description +0, its id: character 1, the versus' computer, which fights "
             "without striking (its life +4 is 0: the full life)");
    // The adjustments (+8 to +20 of each description) stay 0.0.
}

}  // namespace

void stage_run_words(Table& t) {
    stage_flow_task(t);
    stage_children(t);
    choice_widget(t);
    stage_tables(t);
    battle_record(t);
    closing_roll(t);
    prompt_card_flow(t);
    scene_bonuses(t);
}

namespace {
// A CmpsBlock of these bytes: the header (the magic, the decoded size) and an LZSS stream of
// literals alone (a flag byte 0xFF before each eight).
std::vector<uint8_t> cmps_block(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {'C', 'M', 'P', 'S'};
    le32(b, 0);
    le32(b, (uint32_t)data.size());
    le32(b, 0);
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 8 == 0) b.push_back(0xFF);
        b.push_back(data[i]);
    }
    return b;
}
}  // namespace

void stage_run_files(Files& f) {
    // The menu screens' text package (file 1859, the variant's offset being 0): entry 0 the part
    // entry their windows' frames are built from (the caption's frame picture, eleven square cells
    // of side 8 in a row), entry 1 the message block, every message empty.
    f[k_screens_text_file] = resource_package({tim2_picture(11 * 8, 8, 0), message_table(k_screens_messages)});
    // The closing roll's package, packed: entry 0 (type 0) the page pictures' message table, a page
    // each (every page empty), type 3 the texture of its background objects, type 1 the first
    // script's nested package (empty) and type 2 its timeline script (one plain track, no events);
    // its music, the looping music and the closing stream.
    for (const auto& [file, pages] : {std::pair<uint32_t, uint32_t>{k_roll_file, k_roll_pages}, {k_roll_other_file, k_roll_other_pages}})
        f[file] = cmps_block(package_with({message_table(pages), tim2_picture(16, 16, 170), resource_package({}), one_track_script()},
                                          {0, 3, 1, 2}));
    for (uint32_t stream : {k_roll_music, k_roll_loop, k_roll_closing}) f[stream] = music().bytes();
    // The scene's script: the header, then one list node (tag 225, its id and its kind, both
    // big-endian halfwords) of the flag command with its three integer arguments (tag 193 and a
    // big-endian word each), the list's end and the file's. Its kind, 21, is none of the reader's
    // 21 placement kinds: the node is filed as a timed event of time 0, which the running pass
    // handles at once.
    std::vector<uint8_t> scene = {'S', 'C', 0, 0, 0, 0, 225, 0, (uint8_t)k_flag_list_id, 0, 21};
    for (uint32_t v : {k_flag_side, k_flag_group, k_flag_position}) scene.insert(scene.end(), {193, 0, 0, 0, (uint8_t)v});
    scene.insert(scene.end(), {0, 0});
    f[k_scene_file] = scene;
}

}  // namespace road_disc
