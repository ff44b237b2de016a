// The ladder's, survival's and the time trial's part of the disc: the three modes' classes, the
// ladder's table, their result and ranking screens, the battle's continue prompt and the files they
// read. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// Where this part's own data lie: the sprite owners' layouts, in a stretch no code addresses.
constexpr uint32_t k_ladder_data = 0x00446000, k_ladder_data_end = 0x00448000;

// The archive files of the ranking family (variant 0, which adds no offset): each screen's art,
// the character list's sound bank, the picture task's pictures (2070 + the image number).
constexpr uint32_t k_list_art_file = 2082, k_ranking_art_file = 2087, k_record_art_file = 2092;
constexpr uint32_t k_list_sound_file = 5661, k_image_files = 2070;
// The art packages' pictures: the frames the screens name lie below 100 (the characters 0 to 43,
// their second sprites 45 to 88, the place marks 88 to 92, the new-entry mark 95; the digits
// this disc's layouts start at 90).
constexpr uint32_t k_art_pictures = 100, k_digit_zero = 90;
// The scene the time trial's and survival's scene records name (its file index): the collection's
// first sequence scene, a scene script of no events.
constexpr uint32_t k_time_trial_scene = 3390;
// The continue prompt's files: its text package (one text list a variant: the two items' texts,
// then the reactions'), its stream while it opens (one of the collection's music list streams) and
// after a refusal, and the fighter's three reaction streams (the reaction table's base, the music
// list's streams too).
constexpr uint32_t k_choice_texts = 6, k_choice_refused_stream = 164, k_reaction_streams = 147;
// Its picture package (file 3, a variant file, the variant's offset being 0).
constexpr uint32_t k_choice_pictures = 3;

// A writer of the sprite owners' layout tables (16-byte entries {frame, offsets 0, normal blending,
// shown}, ended by a negative frame) into this part's data.
struct Layouts {
    Table& t;
    uint32_t at = k_ladder_data;
    uint32_t add(const std::vector<uint32_t>& frames, const char* role) {
        const uint32_t start = at;
        for (uint32_t f : frames) {
            if (f != 0) t.chosen_numbers(at, f, reading(std::string("a sprite owner's layout entry (frame; offsets 0, normal blending, shown): ") + role));
            at += 16;
        }
        t.chosen(at, 0xFFFFFFFF, reading(std::string("a sprite owner's layout: the end entry (a negative frame), ") + role));
        at += 16;
        return start;
    }
};

// The three play-mode tasks' main tables: the update as the task's step, the destructor as the
// deletion the flow makes with 1, and the class's own empty method in the scheduler's slots.
void play_mode_classes(Table& t) {
    const struct { uint32_t table, update, destructor, empty; const char* name; } k[] = {
        {0x004DE760, 0x003247E0, 0x003240C0, 0x00324150, "LadderMode"},
        {0x004DE7B0, 0x003258F0, 0x00325640, 0x00325630, "SurvivalMode"},
        {0x004DE800, 0x00326510, 0x00326470, 0x00326500, "TimeTrialMode"},
    };
    for (const auto& c : k) {
        t.given(c.table + 68, c.update, reading(std::string(c.name) + " +68, the task's step: its update"));
        t.given(c.table + 44, c.destructor,
                reading(std::string(c.name) + " +44, the deletion the flow makes with 1: its destructor (frees the object "
                                              "when the flags are above 0)"));
        for (uint32_t slot : {56u, 64u, 72u, 76u})
            t.chosen(c.table + slot, c.empty,
                     reading(std::string(c.name) + " +56, +64, +72, +76, the task scheduler's slots (child started, end, "
                                                   "started): the class's own empty method (no function is fixed for "
                                                   "these slots)"));
    }
}

// A screen Task class of the ranking family or its picture task: its per-frame method as the step,
// its destructor as the deletion with 1, the empty method beside its class's code in the
// scheduler's slots.
void screen_task(Table& t, uint32_t table, uint32_t step, uint32_t destructor, uint32_t empty, const char* name) {
    t.given(table + 68, step, reading(std::string(name) + " +68, the task's step: its per-frame method"));
    t.given(table + 44, destructor,
            reading(std::string(name) + " +44, the deletion its mode makes with 1 once it has ended: its destructor"));
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(table + slot, empty,
                 reading(std::string(name) + " +56, +64, +72, +76, the task scheduler's slots: the empty method that "
                                             "stands beside the class's destructor (no function is fixed for them)"));
}

// The ranking family's screen view, a LayoutView subclass (0x4E0040 at +176, its view part's
// 0x4E0050 at +196): its own destructor, the LayoutView's other methods.
void screen_layout_view(Table& t) {
    const uint32_t main = 0x004E0040, part = 0x004E0050;
    t.given(main + 8, 0x0035D770, "ScreenLayoutView +8, the deletion with 1 its screen's release makes: func_0035D770, its destructor");
    t.given(main + 44, 0x002A0E50, "ScreenLayoutView +44, the projection set-up: func_002A0E50, the LayoutView's, kept");
    t.given(main + 52, 0x00161FA0, "ScreenLayoutView +52, which recomputes the projection: func_00161FA0, the LayoutView's, kept");
    t.given(main + 12, 0x002A3820, "ScreenLayoutView +12, the view matrix rebuild: func_002A3820, the LayoutView's camera, kept");
    t.chosen(main + 40, 0x00139830,
             "ScreenLayoutView +40, the camera's draw start: the method that returns at once, as the LayoutView's");
    t.given(part + 8, 0x00361680, "ScreenLayoutView's view part +8: func_00361680 (-192), its destructor");
    t.given(part + 12, 0x00162890, "ScreenLayoutView's view part +12, the issue slot: func_00162890 (-192), the engine's draw step of the view");
    t.given(part + 16, 0x002A0880, "ScreenLayoutView's view part +16, called before the view is opened: func_002A0880, the draw target's create");
    t.given(part + 20, 0x002A0830, "ScreenLayoutView's view part +20: func_002A0830, the draw target's release");
}

// The screens' art holders, BaseObjects over the sprite-sheet loader: each its loader and its
// destructor, the loader's build as the readiness query.
void art_holders(Table& t) {
    const struct { uint32_t table, loader, destructor; const char* name; } k[] = {
        {0x004E0080, 0x0035E770, 0x0035D880, "RankingArtHolder"},
        {0x004E00F0, 0x0035FD70, 0x0035FC40, "RecordArtHolder"},
        {0x004E0180, 0x00360F30, 0x00360DB0, "CharacterListArtHolder"},
        {0x004E0160, 0x00360EC0, 0x0035FBA0, "PortraitHolder"},
        {0x004E01F0, 0x003613B0, 0x0035D9E0, "ScreenImageHolder"},
    };
    for (const auto& h : k) {
        t.given(h.table + 24, h.loader, reading(std::string(h.name) + " +24, the loader its screen starts it with: its own"));
        t.given(h.table + 8, h.destructor, reading(std::string(h.name) + " +8, the deletion with 1: its destructor"));
        t.chosen(h.table + 16, 0x00320CF0,
                 reading(std::string(h.name) + " +16, the readiness its screen polls (0: loaded): func_00320CF0, the "
                                               "sprite-sheet loader's build, 1 while its list's file is read, as the "
                                               "title's loader's +16 (the BaseObject base's query; nothing names it)"));
        t.chosen(h.table + 12, 0x00321030,
                 reading(std::string(h.name) + " +12, the release hook: func_00321030, the sprite-sheet loader's release, "
                                               "as the BaseObject's"));
    }
}

// The ladder's table (0x413A80), eight-byte records {kind, flags, first, second, stage}: a battle
// at position 0 and the clear's at position 11, unlock notices between them (the notice shows only
// what carries the new mark; without one the position passes at once), then the notice of the
// clear's unlocks, the closing task (the save) and the end. Every position below 12 shows the
// pre-battle screen first, whatever its kind; two battles in place of twelve keep the road short.
// The preparation writes the opponents and stages of positions 0 to 10 and the player's character
// into every battle; position 11 keeps its own opponent and stage.
void ladder_table(Table& t) {
    const uint32_t table = 0x00413A80;
    const auto record = [&](uint32_t position, uint32_t kind, uint32_t opponent, uint32_t stage, const char* why) {
        t.chosen_numbers(table + 8 * position, kind, why);
        if (opponent != 0 || stage != 0) t.chosen_numbers(table + 8 * position + 4, opponent | stage << 16, why);
    };
    record(0, 2, 0, 0, "the ladder's position 0: a battle (kind 2), its opponent and stage drawn for the run");
    for (uint32_t p = 1; p <= 10; ++p)
        record(p, 3, 0, 0,
               "the ladder's positions 1 to 10: an unlock notice (kind 3), which passes at once while no entry carries "
               "the new mark, so that the road reaches position 11 after two battles");
    record(11, 2, 2, 0,
           "the ladder's position 11: the battle whose win unlocks the character's clear and entries 15, 60 and 61 "
           "(kind 2; opponent 2, stage 0, the table's own: the preparation draws only positions 0 to 10)");
    record(12, 3, 0, 0, "the ladder's position 12: the unlock notice of the clear's entries (kind 3)");
    record(13, 4, 0, 0, "the ladder's position 13: the closing task (kind 4), the save prompt that saves the unlocks");
    // position 14: the end record (kind 0), left 0
}

// The clear unlocks' jump table (0x4B8600, one word a character id): the case bodies in their
// address order, character c's clear the c-th body (the five open characters the three-entry
// bodies), and the plain return for the six ids past the 38 bodies (nothing ties an id to a body).
void clear_unlocks(Table& t) {
    const uint32_t bodies[38] = {0x32418C, 0x3241C4, 0x3241FC, 0x324234, 0x32426C, 0x3242A4, 0x3242CC, 0x3242F4,
                                 0x32431C, 0x324344, 0x32436C, 0x324394, 0x3243BC, 0x3243E4, 0x32440C, 0x324434,
                                 0x32444C, 0x324464, 0x32448C, 0x3244B4, 0x3244DC, 0x3244F4, 0x32450C, 0x324534,
                                 0x32454C, 0x324564, 0x32458C, 0x3245A4, 0x3245BC, 0x3245E4, 0x32460C, 0x324634,
                                 0x32464C, 0x324664, 0x32467C, 0x324694, 0x3246AC, 0x3246C4};
    for (uint32_t id = 0; id < 44; ++id)
        t.chosen(0x004B8600 + 4 * id, id < 38 ? bodies[id] : 0x003246D4,
                 id < 38 ? "the clear unlocks' jump table: character c's clear runs the c-th case body of func_00324160, in "
                           "their address order (disc data: nothing ties an id to a body)"
                         : "the clear unlocks' jump table: ids 38 to 43, past the 38 bodies, the plain return (no unlock)");
}

// The SoundBank class (0x4CD850 at +72), whose +12 the system's part gives: the character list's
// own bank is deleted with 1 when the screen releases its members.
void sound_bank_class(Table& t) {
    t.given(0x004CD850 + 8, 0x001B6550,
            "SoundBank +8, the deletion with 1 the character list's member release makes of its bank: func_001B6550, "
            "the bank's destructor");
}

// The menu screens the modes build in place (the notice, the closing task, the notice's child),
// their backdrop task, their text package loader and their message window stand with the stage
// run's and the collection's parts; the modes reach the loader's release and the notice's width
// besides.
void menu_screens(Table& t) {
    t.chosen(0x0050001C, f32_bits(480.0f),
             "the notice window's width (f32 at 0x50001C, small data), which the unlock notice sizes its window to: "
             "480.0, the save prompt's window width");
    t.chosen(0x004E0530 + 12, 0x00321030,
             "TextPackageLoader +12, the release hook its destructor calls: func_00321030, the sprite-sheet loader's "
             "release, as the BaseObject's");
    // (The notice's corner icon, the AnimatedIcon 0x4DDCF0, is the scripted scene's corner icon of
    // the rotation's part.)
}

// The pre-battle screen: the character list screen with its picture task, its owner tables (the
// count's, 0x414810, and the time's, 0x414920: {layout, x, y, depth} per owner), its appear table
// and the exit's slide case of each owner.
void character_list_screen(Table& t, Layouts& l) {
    screen_task(t, 0x004E0110, 0x0035FDE0, 0x00361580, 0x00361570, "CharacterListScreen");
    screen_task(t, 0x004E01A0, 0x00360FA0, 0x0035D920, 0x00361610, "ScreenImageTask");
    const uint32_t place = l.add({k_digit_zero + 4, 0}, "a list place's owner: record 0 the mark, record 1 the character");
    const uint32_t one = l.add({0}, "owner 12 (its table entry's set-up only), 15 (the portrait): one record");
    const uint32_t count = l.add({0, 0, k_digit_zero, k_digit_zero}, "the count's owner 13: records 2 and 3 the digits");
    const uint32_t time = l.add({0, 0, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero},
                                "the time's owner 13: records 2 to 7 the hundredths, seconds and minutes");
    const uint32_t sprite = l.add({0, 0, 0}, "the current character's owner 14: record 2 its sprite");
    for (uint32_t i = 0; i < 16; ++i) {
        const float x = i < 12 ? 40.0f + 36.0f * (float)i : 256.0f, y = i < 12 ? 380.0f : i == 13 ? 80.0f : 224.0f;
        for (uint32_t table : {0x00414810u, 0x00414920u}) {
            const uint32_t e = table + 16 * i;
            const bool time_table = table == 0x00414920u;
            const uint32_t layout = i < 12 ? place : i == 13 ? (time_table ? time : count) : i == 14 ? sprite : one;
            t.chosen(e, layout,
                     time_table ? "the character list's owner table for the time (0x414920): owner i's layout"
                                : "the character list's owner table for the count (0x414810): owner i's layout");
            t.chosen(e + 4, f32_bits(x), "the character list's owner tables: owner i's x (the places in a row)");
            t.chosen(e + 8, f32_bits(y), "the character list's owner tables: owner i's y");
            t.chosen(e + 12, f32_bits(1000.0f + (float)i), "the character list's owner tables: owner i's depth");
        }
    }
    // The entrance: the portrait (owner 15) moves in over ten frames, then the screen rests.
    t.chosen_numbers(0x00414A30 + 4, 15, "the character list's appear table, entry 0: at frame 0 owner 15, the portrait");
    t.chosen(0x00414A30 + 8, f32_bits(512.0f), "the character list's appear table, entry 0: from x 512, off the right edge");
    t.chosen(0x00414A30 + 12, f32_bits(224.0f), "the character list's appear table, entry 0: at y 224");
    t.chosen_numbers(0x00414A30 + 16, 2, "the character list's appear table, entry 0: the owner's +28 with 2, as the box set-ups' motion mode");
    t.chosen_numbers(0x00414A30 + 20, 10, "the character list's appear table, entry 0: a move of ten frames");
    t.chosen(0x00414A30 + 24, 0xFFFFFFFF, "the character list's appear table: the end (a negative start)");
    // The exit: the places slide left, the portrait and the sprite right, the rest stay. The
    // program gives the exit switch's three cases (+0xC50 right, +0xC98 left, +0xCD8 none) and
    // that this table picks one per owner, not which owner takes which.
    for (uint32_t i = 0; i < 16; ++i)
        t.chosen(0x004BBDD0 + 4 * i, 0x0035FDE0 + (i < 12 ? 0xC98 : i == 14 || i == 15 ? 0xC50 : 0xCD8),
                 i < 12 ? "the character list's exit cases, one of the switch's three cases for each owner (which "
                          "owner takes which is not fixed): owners 0 to 11, the places in a row, the case that slides "
                          "left, the row leaving by the screen's left edge"
                 : i == 14 || i == 15
                     ? "the character list's exit cases, one of the switch's three cases for each owner (which owner "
                       "takes which is not fixed): owners 14 and 15, the sprite and the portrait, the case that slides "
                       "right, the way the portrait came in"
                     : "the character list's exit cases, one of the switch's three cases for each owner (which owner "
                       "takes which is not fixed): owners 12 and 13 (13 the count or the time), the case "
                       "without a slide, which keeps them in place while the screen closes");
}

// A ranking-family owner table: `count` entries {layout, x, y, depth}, the owners down the screen.
void owner_table(Table& t, uint32_t table, const std::vector<uint32_t>& layouts, float x, float y0, float dy, const char* name) {
    for (uint32_t i = 0; i < layouts.size(); ++i) {
        const uint32_t e = table + 16 * i;
        t.chosen(e, layouts[i], reading(std::string(name) + ": owner i's layout"));
        t.chosen(e + 4, f32_bits(x), reading(std::string(name) + ": owner i's x"));
        t.chosen(e + 8, f32_bits(y0 + dy * (float)i), reading(std::string(name) + ": owner i's y, the owners down the screen"));
        t.chosen(e + 12, f32_bits(1000.0f + (float)i), reading(std::string(name) + ": owner i's depth"));
    }
}

// The results: the record result screen (the run's place in its ranking, the character, the score
// or the time) and the ranking screen (the five places), each with its owner tables and an appear
// table that starts no move (the screen rests at once, a CROSS closes it).
void result_screens(Table& t, Layouts& l) {
    screen_task(t, 0x004E00A0, 0x0035EC80, 0x00361440, 0x00361430, "RecordResultScreen");
    screen_task(t, 0x004DFFF0, 0x0035DA80, 0x0035D670, 0x0035D660, "RankingScreen");
    // The record result screen's owners: 0 the place mark (two copies for its trail and the mark),
    // 1 the header (record 2 right-aligned), 2 the character (record 2), 3 the label and the score's
    // three digits or the time's six, 4 the portrait.
    const uint32_t mark = l.add({48, 48, 48}, "the record result's place mark: two copies of its trail and the mark");
    const uint32_t header = l.add({0, 0, 0}, "the record result's header: record 2 right-aligned");
    const uint32_t name = l.add({0, 0, 0}, "the record result's character: record 2");
    const uint32_t score = l.add({45, k_digit_zero, k_digit_zero, k_digit_zero}, "the record result's score: the label, three digits");
    const uint32_t time = l.add({44, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero},
                                "the record result's time: the label, six digits");
    const uint32_t portrait = l.add({0}, "the record result's portrait: one record");
    owner_table(t, 0x00414E70, {mark, header, name, score, portrait}, 256.0f, 96.0f, 64.0f,
                "the record result's owner table for the score (0x414E70)");
    owner_table(t, 0x00414ED0, {mark, header, name, time, portrait}, 256.0f, 96.0f, 64.0f,
                "the record result's owner table for the time (0x414ED0)");
    t.chosen(0x00414F30, 0xFFFFFFFF, "the record result's appear table: its end at once (a negative start), no move");
    // The ranking screen's owners: 0 the header (record 2 right-aligned), 1 to 5 the rows: the place
    // mark, the character twice, the score's three digits and the new-entry mark (record 6), or the
    // time's six digits and the mark (record 11).
    const uint32_t ranking_header = l.add({0, 0, 0}, "the ranking's header: record 2 right-aligned");
    const uint32_t score_row = l.add({88, 0, 0, k_digit_zero, k_digit_zero, k_digit_zero, 0},
                                     "a ranking row for the score: the place, the character twice, three digits, the new-entry mark");
    const uint32_t time_row = l.add({88, 0, 0, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero, k_digit_zero, 0,
                                     0, 0},
                                    "a ranking row for the time: the place, the character twice, six digits, the new-entry mark (11)");
    owner_table(t, 0x004151A0, {ranking_header, score_row, score_row, score_row, score_row, score_row}, 256.0f, 64.0f, 64.0f,
                "the ranking's owner table for the score (0x4151A0)");
    owner_table(t, 0x00415210, {ranking_header, time_row, time_row, time_row, time_row, time_row}, 256.0f, 64.0f, 64.0f,
                "the ranking's owner table for the time (0x415210)");
    t.chosen(0x00415280, 0xFFFFFFFF, "the ranking's appear table: its end at once (a negative start), no move");
}

// The time trial's table (0x413B20): a scene at positions 0 to 10 (each after its pre-battle
// screen), the battle at position 11 whose win ends the run with the time rewards, then the end.
// Scenes in place of ten battles keep the road short; the time trial takes no notices.
void time_trial_table(Table& t) {
    const uint32_t table = 0x00413B20;
    for (uint32_t p = 0; p <= 10; ++p)
        t.chosen_numbers(table + 8 * p, 1 | k_time_trial_scene << 16,
                         "the time trial's positions 0 to 10: a scene (kind 1), its script the scene file (the scene id "
                         "is the file's index, variant 0 adding nothing)");
    t.chosen_numbers(table + 8 * 11, 2,
                     "the time trial's position 11: the battle (kind 2) whose win ends the run with the rewards "
                     "(the player's character the select's)");
    t.chosen_numbers(table + 8 * 11 + 4, 3,
                     "the time trial's position 11: opponent 3 on stage 0, the table's own (the time trial draws none)");
    // position 12: the end record (kind 0), left 0
    // The time rewards: the first limit is met by any battle's time (ten minutes of frames), the
    // second by none (a second), so a won run unlocks the first record's entry.
    t.chosen(0x00413B90, f32_bits(36000.0f),
             "the time rewards, record 0: its limit, 36000.0 frames (ten minutes), which the run's one battle meets");
    t.chosen_numbers(0x00413B90 + 4, 20 | 2 << 16, "the time rewards, record 0: entry 20 + 2 (base 20, offset 2)");
    t.chosen(0x00413B98, f32_bits(60.0f), "the time rewards, record 1: its limit, 60.0 frames (a second), which no battle meets");
    t.chosen_numbers(0x00413B98 + 4, 20 | 3 << 16, "the time rewards, record 1: entry 20 + 3");
    // record 2: the end (a limit of 0.0), left 0
}

// The save image's default rankings (copied into a new image): survival's wins (higher first)
// and the time trial's total times in frames (lower first), each with a character; spread so that
// a short run takes a place among them and the records below it move down.
void default_rankings(Table& t) {
    const uint32_t wins[5] = {8, 6, 4, 2, 0}, characters[5] = {1, 2, 3, 4, 1};
    const float times[5] = {7200.0f, 14400.0f, 21600.0f, 28800.0f, 36000.0f};
    for (uint32_t k = 0; k < 5; ++k) {
        if (wins[k] != 0)
            t.chosen_numbers(0x00411EC0 + 8 * k, wins[k],
                             "the default survival ranking (0x411EC0, into a new save image): place k's wins, 8 down to 0 "
                             "by twos, so that a run of a few wins takes a place");
        t.chosen_numbers(0x00411EC0 + 8 * k + 4, characters[k], "the default survival ranking: place k's character");
        t.chosen(0x00411EF0 + 8 * k, f32_bits(times[k]),
                 "the default time ranking (0x411EF0, into a new save image): place k's total time, two to ten minutes "
                 "of frames, so that a run of a short battle takes a place");
        t.chosen_numbers(0x00411EF0 + 8 * k + 4, characters[k], "the default time ranking: place k's character");
    }
}

// The survival's win count, the fight call of kind 9 that follows each won fight, lays out its
// number once its holder's tracks 0, 4 and 8 answer ready: a TimelineTrack's node answers through
// its table (the layouts' one plain track).
void fight_call_number(Table& t) {
    t.given(0x004D9978 + 8, 0x0022BA30,
            "the TimelineTrack's node table (0x4D9978, at the track's +104) +8, which the holder's readiness asks of a "
            "track: func_0022BA30, the node's answer 0, no picture part");
}

// The clash cue's scene pairs of a series' later fights (cue 10 at gp-32160, cue 11 at gp-32152:
// the call before the next fight of a series, by which side's list goes on), which the survival's
// second fight reaches: nothing gives them; scenes 40 and 42, the answered exchanges the call before
// a first fight takes (the pair at gp-32144), whose start actions the battle's part gives.
void series_call_scenes(Table& t) {
    for (uint32_t pair : {0x004FF9D0u, 0x004FF9D8u}) {
        t.chosen_numbers(pair, 40,
                         "a clash cue's scene pair of a series' later fights (cues 10 and 11, gp-32160 and gp-32152), "
                         "first: scene 40, the answered exchange of the call before a first fight (nothing gives the "
                         "pair)");
        t.chosen_numbers(pair + 4, 42, "a clash cue's scene pair of a series' later fights, second: scene 42, as the first call's");
    }
}

// The continue prompt the battle opens after a lost fight whose match allows it (the ladder's and
// the time trial's, match kinds 2 and 4): the battle choice task, its picture, camera and fighter
// reaction tasks (PhaseTasks: the stepped task's set-step and set-phase), their RootObject parts,
// the reaction table, the choice's texts and pictures and its streams.
void continue_prompt(Table& t) {
    const struct { uint32_t table, step, destructor, empty; const char* name; } k[] = {
        {0x004E0210, 0x00362CB0, 0x00362E60, 0x003616C0, "BattleChoiceTask (the continue prompt)"},
        {0x004E0360, 0x003648A0, 0x00364EE0, 0x00364FE0, "ChoicePictureTask"},
        {0x004E02D0, 0x00363C50, 0x00364790, 0x00365000, "FighterReactionTask"},
        {0x004E0270, 0x00362FE0, 0x003639B0, 0x00365020, "ChoiceCameraTask"},
    };
    for (const auto& c : k) {
        screen_task(t, c.table, c.step, c.destructor, c.empty, c.name);
        t.given(c.table + 80, 0x001F0D10,
                reading(std::string(c.name) + " +80, the step change (the step, then the phase 0 through +84): "
                                              "func_001F0D10, the stepped task's set-step, which the PhaseTask keeps"));
        t.given(c.table + 84, 0x001F0D40,
                reading(std::string(c.name) + " +84, the phase change: func_001F0D40, the stepped task's set-phase"));
    }
    t.given(0x004E0210 + 88, 0x00362B80,
            "BattleChoiceTask +88, which its destructor calls to release the members: func_00362B80, the member release");
    // The picture task's and the reaction task's own slots: +128 the attach to the scene object,
    // +132 the close, +136 the finished query, which the choice task names; their RootObject
    // parts' readiness, draw step and release through the entries from the part (-64).
    t.chosen(0x004E0360 + 128, 0x00364C70,
             "ChoicePictureTask +128, the attach with the scene object: func_00364C70, its re-arm of the draw entry and "
             "hand-over to its sprite (the class's one method of that argument)");
    t.chosen(0x004E0360 + 132, 0x00364C10,
             "ChoicePictureTask +132, the close the choice task makes: func_00364C10, the draw-entry stamp and the "
             "sprite's removal request");
    t.chosen(0x004E0360 + 136, 0x00364B90,
             "ChoicePictureTask +136, the finished query the choice task waits on: func_00364B90, the done query (1 "
             "once the sprite is off and the draw entry idle)");
    t.chosen(0x004E0360 + 124, 0x00364CB0,
             "ChoicePictureTask +124, the release its destructor calls first: func_00364CB0, the release of its "
             "pictures and sprite");
    t.chosen(0x004E02D0 + 128, 0x003644F0,
             "FighterReactionTask +128, the attach with the scene object the choice task makes: func_003644F0, its "
             "attach");
    t.chosen(0x004E02D0 + 132, 0x00364470,
             "FighterReactionTask +132, the close the choice task makes: func_00364470, its draw request (the text off "
             "the screen)");
    t.chosen(0x004E02D0 + 136, 0x00364360,
             "FighterReactionTask +136, the finished query: func_00364360, its done query (voice ended, text done, "
             "draw entry idle)");
    t.chosen(0x004E02D0 + 124, 0x00364560,
             "FighterReactionTask +124, the release its destructor calls first: func_00364560, its release");
    const struct { uint32_t root, ready, draw, release; const char* name; } roots[] = {
        {0x004E03B8, 0x00365050, 0x00365060, 0x00365070, "ChoicePictureTask"},
        {0x004E0328, 0x003650B0, 0x003650C0, 0x003650D0, "FighterReactionTask"},
    };
    for (const auto& r : roots) {
        t.chosen(r.root + 24, r.ready,
                 reading(std::string(r.name) + "'s RootObject part +24, the readiness query: its entry (-64) to the task's "
                                               "done query"));
        t.chosen(r.root + 20, r.draw,
                 reading(std::string(r.name) + "'s RootObject part +20, the draw step: its entry (-64) to the task's draw "
                                               "request"));
        t.chosen(r.root + 12, r.release,
                 reading(std::string(r.name) + "'s RootObject part +12, the release hook: its entry (-64) to the task's "
                                               "release"));
        t.given(r.root + 28, 0x0013C4E0,
                reading(std::string(r.name) + "'s RootObject part +28: func_0013C4E0, the RootObject's hidden-byte setter"));
        t.given(r.root + 32, 0x0013C4F0,
                reading(std::string(r.name) + "'s RootObject part +32, the draw gate: func_0013C4F0, the RootObject's"));
    }
    t.chosen(0x004DCB30 + 208, 0x002DDCC0,
             "AnimatedElement +208, the per-frame step the choice picture task makes of its sprite every frame (the "
             "sprite set up without its own task): func_002DDCC0, the picture's per-frame step, which its Task part "
             "reaches through its entry (nothing names the slot)");
    // The choice camera's two points of the fighter (its primary table, 0x4DD1C0 at +12).
    t.given(0x004DD1C0 + 40, 0x002EBB90,
            "Fighter +40, the transform query (a Matrix4 returned through $a0, the fighter in $a1) whose row 3 is its "
            "position, the choice camera's path centre: func_002EBB90, the copy of its placement matrix");
    t.chosen(0x004DD1C0 + 44, 0x002EBD30,
             "Fighter +44, the choice camera's second point (its look-at): func_002EBD30, the matrix of the fighter's "
             "record at its u16 +1024 (the other Matrix4 query of the class; +40's twin func_002EBBE0 has +40's body)");
    t.chosen(0x004C8B80 + 164, 0x00143470,
             "TextWindow +164, which the fighter reaction's set-up calls with 0 on its text: func_00143470, the window's "
             "owner hide flag setter (0 shows it), the window's one method of one byte (nothing names the slot)");
    // The reaction table (0x4BBE30, one entry a character): the streams of the three reactions from
    // the choice's reaction streams, the texts from index 4 of the choice's text list.
    for (uint32_t c = 0; c < 44; ++c)
        t.chosen_numbers(0x004BBE30 + 4 * c, k_reaction_streams | 4u << 16,
                         "the fighter reaction table: every character's reactions play the streams from the disc's "
                         "reaction stream file on (one a kind) and show the texts from 4 of the choice's text list");
}

// The survival's scene ids (its starting life is the battle's full life, 0x4B8490).
void survival_data(Table& t) {
    for (uint32_t k = 0; k < 3; ++k)
        t.chosen(0x00413B10 + 4 * k, k_time_trial_scene,
                 "the survival's scene table (the scenes at 4, 9 and 19 wins): the scene file, as the time trial's");
}

}  // namespace

void ladder_words(Table& t) {
    Layouts l{t};
    play_mode_classes(t);
    ladder_table(t);
    clear_unlocks(t);
    screen_layout_view(t);
    art_holders(t);
    sound_bank_class(t);
    menu_screens(t);
    character_list_screen(t, l);
    result_screens(t, l);
    time_trial_table(t);
    survival_data(t);
    default_rankings(t);
    fight_call_number(t);
    series_call_scenes(t);
    continue_prompt(t);
}

void ladder_files(Files& f) {
    std::vector<std::vector<uint8_t>> art;
    for (uint32_t i = 0; i < k_art_pictures; ++i) art.push_back(tim2_picture(8, 8, 2 * i));
    for (uint32_t file : {k_list_art_file, k_ranking_art_file, k_record_art_file})
        f[file] = package_with(art, std::vector<uint16_t>(k_art_pictures, 1));
    f[k_list_sound_file] = sound_bank();
    // The continue prompt's texts (empty messages in every variant's list) and its refusal's
    // stream, the disc's ADX stream (the menu screens' texts stand with the stage run's files, the
    // backdrop's cell data, the scene and the other streams with the collection's).
    f[k_choice_texts] = resource_package(std::vector<std::vector<uint8_t>>(7, message_table(8)));
    f[k_choice_refused_stream] = music().bytes();
    // Its picture package: three pictures of their own sizes.
    f[k_choice_pictures] = resource_package({tim2_picture(64, 32, 30), tim2_picture(128, 32, 90), tim2_picture(96, 16, 150)});
    // The pictures of the screens' picture task, one per stage (the image number is a ladder
    // record's stage): a sprite package of one picture each.
    for (uint32_t stage = 0; stage < 10; ++stage) f[k_image_files + stage] = package_with({tim2_picture(32, 16, 20 * stage)}, {1});
}

}  // namespace road_disc
