// The recorded pictures of every screen a player's road shows: the port executable on the boot's
// disc, carried to the screen by the presses of the road that reaches it (the boot tests' roads,
// composed here from their press helpers), whose pictures from a blank where the screen shows its
// own GS recorder takes (KVORAN_GSREC). The recordings are the fixtures that the GS replay tests
// and the replay benchmark play (build/fixtures/<screen>.gsrec): made here from the road disc,
// never a file of the game. Each run checks, from the entries its window counted, that the
// screen it records is the one showing: the screen's own functions ran in every frame of the
// window that holds the recording, so that a road that came to another screen fails here rather
// than record it. The runs keep the console's pace on the GPU renderer; a menu closes some three
// pictures a blank, so a recording's forty pictures lie in some fifteen blanks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/iso_builder.h"
#include "tests/roads/boot_run.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/road_disc.h"

namespace {

using namespace boot_run;

// ---- The roads' presses ----

// The options' pages as the options road opens them from its main list (boot_options_test.cpp):
// its rows 100 blanks apart from k_options_steps_from, CROSS on the page's row; the controller
// page's player menu takes CROSS for player 1 300 blanks later.
std::string options_rows(unsigned downs) {
    std::string script = presses_to_options();
    for (unsigned k = 0; k < downs; ++k) script += press_at(k_options_steps_from + 100 * k, "DOWN");
    return script + press_at(k_options_steps_from + 100 * downs, "CROSS");
}
std::string presses_to_the_game_settings() { return options_rows(1); }
std::string presses_to_the_sound_page() { return options_rows(3); }
std::string presses_to_the_controller_page() { return options_rows(2) + press_at(k_options_steps_from + 500, "CROSS"); }
std::string presses_to_the_card_page() { return presses_to_options() + options_card_save_presses(); }

// START in the versus' fight against the computer, after the walk: the pause menu.
constexpr unsigned k_pause_at = 4200;
std::string presses_to_the_pause_menu() { return presses_to_the_fight() + press_at(k_pause_at, "START"); }

// The player's first versus trip (the whole road's): the knock-out, the winner's result display
// and the post-match menu.
std::string presses_of_the_first_trip() { return player_presses_to_select() + trip_presses(k_trips[0]); }

// The stage run's road (boot_stage_run_test.cpp): the drum confirmed at the story, the opening
// choice answered by the trip's CROSSes from k_choice_from on, the scene, the battle won; the
// notice's CROSSes, the closing roll's STARTs and the progress prompt's answers.
constexpr unsigned k_choice_from = 2300;
constexpr Trip k_stage_trip = {k_choice_from, 3300, 5000};
std::string presses_to_the_stage_run() { return player_presses_to_entry(0); }
std::string presses_of_the_won_stage_run() {
    std::string script = presses_to_the_stage_run() + trip_presses(k_stage_trip);
    for (unsigned v = 5240; v <= 5840; v += 200) script += press_at(v, "CROSS");
    for (unsigned v = 5400; v <= 6700; v += 100) script += press_at(v, "START");
    return script + save_answers(6900);
}
// The lost battle: the choice and the scene take the CROSSes, the fight none, up to its time-out
// and the continue prompt.
std::string presses_of_the_lost_stage_run() {
    std::string script = presses_to_the_stage_run();
    for (unsigned v = k_choice_from; v + 100 < k_stage_trip.fight_from; v += 60) script += press_at(v, "CROSS");
    return script;
}

// A play mode's road (boot_ladder_test.cpp, opened by KVORAN_UNLOCK_ALL): the drum turned to the
// mode's entry and confirmed, CROSS every second through its select and first screens up to the
// fight, then the fights' presses.
std::string play_mode_presses(unsigned entry, unsigned fight_from) {
    std::string script = player_presses_to_entry(entry);
    for (unsigned v = player_entry_confirm_at(entry) + 400; v + 100 < fight_from; v += 60) script += press_at(v, "CROSS");
    return script;
}
std::string presses_of_the_ladder() { return play_mode_presses(2, 3900) + fight_and_confirm_presses(3900, 10900); }
// Survival's strikes win one fight; then the player only confirms, and the next fight's time-out
// ends the run into its record and its ranking.
std::string presses_of_survival() {
    std::string script = play_mode_presses(3, 3000) + fight_and_confirm_presses(3000, 4000);
    for (unsigned v = 4000; v < 10400; v += 24) script += press_at(v, "CROSS", 5);
    return script;
}
std::string presses_of_the_time_trial() { return play_mode_presses(4, 3000) + fight_and_confirm_presses(3000, 8900); }

// The collection's road (boot_collection_test.cpp): the drum turned to the collection; its menu
// takes its first press at k_collection_from. The sprites' list (one category down) and its open
// entry; with every entry open, the pictures' list (the first category) and the models' (two
// down), each with its entry 0 chosen.
constexpr unsigned k_collection_from = 3400;
std::string presses_to_the_collection() { return player_presses_to_entry(5); }
std::string presses_to_the_sprite_viewer() {
    return presses_to_the_collection() + press_at(k_collection_from, "DOWN") + press_at(k_collection_from + 150, "CROSS") +
           press_at(k_collection_from + 400, "CROSS");
}
std::string presses_to_the_picture_viewer() {
    return presses_to_the_collection() + press_at(k_collection_from, "CROSS") + press_at(k_collection_from + 250, "CROSS");
}
std::string presses_to_the_model_viewer() {
    return presses_to_the_collection() + press_at(k_collection_from, "DOWN") + press_at(k_collection_from + 100, "DOWN") +
           press_at(k_collection_from + 200, "CROSS") + press_at(k_collection_from + 400, "CROSS");
}

std::string idle_title_presses() { return answer_script(); }

// ---- The screens ----

// A function of the screen's own and how often each frame of the window enters it.
struct Own {
    const char* function;
    unsigned per_frame;
};

struct Screen {
    const char* name;
    std::string (*presses)();
    const char* env;    // settings the road takes beside its presses
    unsigned from;      // the blank the recording starts at, where the screen shows
    unsigned pictures;  // how many it keeps
    unsigned blanks;    // the window of the entry counts from `from`, which holds the whole recording
    std::vector<Own> own;
};

// The flow's cases a frame steps in: the selection state (the title and its drum menu), the
// random battle, the battle loop (the versus' select, fight and match end), the stage flow (state
// 11), the ladder (13), survival (14), the time trial (15), the collection (16) and the options
// (17).
constexpr const char *k_title_case = "func_0013D450+0x140", *k_random_battle_case = "func_0013D450+0x150",
                     *k_battle_loop_case = "func_0013D450+0x22c", *k_stage_case = "func_0013D450+0x170",
                     *k_ladder_case = "func_0013D450+0x314", *k_survival_case = "func_0013D450+0x3e0",
                     *k_time_trial_case = "func_0013D450+0x3f0", *k_collection_case = "func_0013D450+0x4b4",
                     *k_options_case = "func_0013D450+0x548";

// Each screen's window lies where its road's own test finds the screen up and waiting (or, for
// the short ones, the scene and the result display, inside the stretch they show). Its own
// functions but the flow's case run in no other screen's window, but for the collection's task
// (its viewers run inside it), the pre-battle screen (the ladder's and the time trial's), the
// menu's cursor read (the drum's too) and the fighters' draws (the pause menu, the continue prompt
// and the model viewer show fighters).
const Screen k_screens[] = {
    // The idle title's prompt: the title's step asks every frame whether its music still plays.
    {"title", idle_title_presses, "", 700, 40, 20, {{k_title_case, 1}, {"func_00313200", 1}}},
    // The drum menu at its input state (from blank 1010) at rest on the story.
    {"drum", presses_to_the_drum, "", 1100, 40, 20, {{k_title_case, 1}, {"func_00233380", 1}}},
    // The versus' character select waiting for the players: the select scene's frame.
    {"select", player_presses_to_select, "", 2400, 40, 20, {{k_battle_loop_case, 1}, {"func_001755E0", 1}}},
    // The options menu's main page (built at 2378) and each page it opens, by its update and its
    // caption's text: the game settings, the sound page, the controller page in player 1's
    // editing (chosen at 4100) and the memory card page (opened at 4360, before its save row's
    // CROSS).
    {"options", presses_to_options, "", 2600, 40, 20, {{k_options_case, 1}, {"func_002CB360", 1}, {"func_002CB390", 1}}},
    {"options_settings", presses_to_the_game_settings, "", 3850, 40, 20,
     {{k_options_case, 1}, {"func_002CAA80", 1}, {"func_002CABB0", 1}}},
    {"options_controller", presses_to_the_controller_page, "", 4300, 40, 20,
     {{k_options_case, 1}, {"func_002C7800", 1}, {"func_002C6D10", 1}}},
    {"options_sound", presses_to_the_sound_page, "", 4050, 40, 20, {{k_options_case, 1}, {"func_002C96A0", 1}, {"func_002C9870", 1}}},
    {"options_card", presses_to_the_card_page, "", 4450, 40, 20, {{k_options_case, 1}, {"func_002CA310", 1}, {"func_002CA660", 1}}},
    // The versus fight's pause menu (opened at 4209) with its item list: both their frames.
    {"pause", presses_to_the_pause_menu, "", k_pause_at + 150, 40, 20,
     {{k_battle_loop_case, 1}, {"func_002E2F00", 1}, {"func_002E3960", 1}}},
    // The first trip's knock-out: the winner's result display (5149 to its close at 5180), then
    // the post-match menu (from 5184 to its answer at 5600).
    {"result", presses_of_the_first_trip, "", 5155, 40, 20, {{k_battle_loop_case, 1}, {"func_00328DF0", 1}}},
    {"postmatch", presses_of_the_first_trip, "", 5300, 40, 20, {{k_battle_loop_case, 1}, {"func_003104D0", 1}}},
    // The stage run: its opening choice (shown at 2178, answered at 2300), the scene stage's
    // scripted scene (2319 to 2346), the notice of the battle's unlock (from 4618), the ending's
    // closing roll (from 5062) and the progress prompt's question (from 5646, answered at 6900).
    {"stage_choice", presses_to_the_stage_run, "", 2240, 40, 20, {{k_stage_case, 1}, {"func_003673B0", 1}}},
    {"stage_scene", presses_of_the_lost_stage_run, "", 2322, 40, 20, {{k_stage_case, 1}, {"func_001A28A0", 1}}},
    {"stage_notice", presses_of_the_won_stage_run, "", 4700, 40, 20, {{k_stage_case, 1}, {"func_003659C0", 1}}},
    {"stage_roll", presses_of_the_won_stage_run, "", 5200, 40, 20, {{k_stage_case, 1}, {"func_002DB1B0", 1}}},
    {"stage_prompt", presses_of_the_won_stage_run, "", 6100, 40, 20, {{k_stage_case, 1}, {"func_00366270", 1}}},
    // The lost battle's continue prompt in its choosing step (from 6222): its frame and the step.
    {"continue", presses_of_the_lost_stage_run, "", 6300, 40, 20,
     {{k_stage_case, 1}, {"func_00362CB0", 1}, {"func_00361C00", 1}}},
    // The play modes: the pre-battle screen before the ladder's first battle (2706 to 2827) and
    // before the time trial's first position, which shows the time (2806 to 2927), in the mode's
    // task; survival's record result screen (8167 to 8314) and its ranking (8315 to 8436).
    {"ladder_pre_battle", presses_of_the_ladder, "KVORAN_UNLOCK_ALL=1", 2750, 40, 20,
     {{k_ladder_case, 1}, {"func_003247E0", 1}, {"func_0035FDE0", 1}}},
    {"time_trial_pre_battle", presses_of_the_time_trial, "KVORAN_UNLOCK_ALL=1", 2850, 40, 20,
     {{k_time_trial_case, 1}, {"func_00326510", 1}, {"func_0035FDE0", 1}}},
    {"survival_record", presses_of_survival, "KVORAN_UNLOCK_ALL=1", 8200, 40, 20, {{k_survival_case, 1}, {"func_0035EC80", 1}}},
    {"survival_ranking", presses_of_survival, "KVORAN_UNLOCK_ALL=1", 8350, 40, 20, {{k_survival_case, 1}, {"func_0035DA80", 1}}},
    // The collection's menu before its first press (the task's frame and the menu's cursor, which
    // no viewer reads), and its viewers, each on its entry 0: the sprites' (on the disc's save data,
    // from 3846), the pictures' and the models' (every entry open), each by its task's step (the
    // model viewer's camera too).
    {"collection", presses_to_the_collection, "", 3200, 40, 20,
     {{k_collection_case, 1}, {"func_002CFD30", 1}, {"func_0031F3F0", 1}}},
    {"sprite_viewer", presses_to_the_sprite_viewer, "", 4000, 40, 20, {{k_collection_case, 1}, {"func_002D4830", 1}}},
    {"picture_viewer", presses_to_the_picture_viewer, "KVORAN_UNLOCK_ALL=1", 3900, 40, 20,
     {{k_collection_case, 1}, {"func_002D4FA0", 1}}},
    {"model_viewer", presses_to_the_model_viewer, "KVORAN_UNLOCK_ALL=1", 4000, 40, 20,
     {{k_collection_case, 1}, {"func_002D3080", 1}, {"func_002D3CC0", 1}}},
    // The random battle's fight, which the idle title's rotation starts: the battle frame and both
    // fighters' draws in each; its pictures are the battle frames of some four seconds.
    {"battle", idle_title_presses, "", 1900, 240, 90, {{k_random_battle_case, 1}, {"func_002F9140", 1}, {"func_001E6F80", 2}}},
};

// The entries the window of KVORAN_TRACE_COUNT counted for a guest function.
unsigned entries(const std::map<std::string, unsigned>& counts, const char* name) {
    const auto at = counts.find(name);
    return at == counts.end() ? 0 : at->second;
}

// The records of a recording by type, walked as the replay walks them: the snapshot's fixed
// parts, then 16-byte headers each followed by its data padded to 16 bytes.
std::map<uint32_t, unsigned> record_counts(const std::string& path, bool* whole) {
    std::map<uint32_t, unsigned> counts;
    *whole = false;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return counts;
    char magic[16];
    uint32_t pending = 0;
    // The pending IMAGE length stands at 4,197,356; the records follow the VIF1 and VU1 parts.
    if (fread(magic, 1, 16, f) == 16 && memcmp(magic, "kvoran gsrec 1\0", 16) == 0 && fseek(f, 4197356, SEEK_SET) == 0 &&
        fread(&pending, 4, 1, f) == 1 && fseek(f, 4494100L + pending, SEEK_SET) == 0) {
        uint32_t header[4];
        *whole = true;
        while (fread(header, 4, 4, f) == 4) {
            ++counts[header[0]];
            if (fseek(f, (header[1] + 15) / 16 * 16, SEEK_CUR) != 0) *whole = false;
        }
        long at = ftell(f);
        fseek(f, 0, SEEK_END);
        *whole = *whole && ftell(f) == at;
    }
    fclose(f);
    return counts;
}

class ScreenRecording : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenRecording, TheScreensPicturesAreRecordedFromTheBootDisc) {
    const Screen& s = GetParam();
    const std::string out = std::string(KVORAN_GSREC_DIR) + "/" + s.name + ".gsrec";
    const std::string dir = out + ".run";
    // A folder of its own, whose card a run before may have written.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/disc");
    std::filesystem::create_directories(dir + "/data");
    ASSERT_TRUE(fixtures::write_file(dir + "/game.iso", road_disc::image(road_disc::movie(KVORAN_ROAD_MOVIES))));
    ASSERT_TRUE(fixtures::write_file(dir + "/disc/SLES_908.17", road_disc::executable()));
    const std::string part = out + ".part", log = dir + "/output.txt";
    unlink(part.c_str());
    const unsigned to = s.from + s.blanks;
    // The shot after the window ends the run; its watch only ends a run that stands still.
    const std::string cmd = "cd '" + dir + "' && env XDG_DATA_HOME='" + dir +
                            "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIO_DRIVER=dummy KVORAN_SCALE=1 " + s.env + " KVORAN_GSREC='" +
                            part + "' KVORAN_GSREC_FROM=" + std::to_string(s.from) +
                            " KVORAN_GSREC_FRAMES=" + std::to_string(s.pictures) + " KVORAN_TRACE_COUNT=" + std::to_string(s.from) +
                            "," + std::to_string(to) + " '" KVORAN_PORT_BIN "' --trace --iso game.iso --shot " +
                            std::to_string(to + 10) + " --press " + s.presses() + " >'" + log + "' 2>&1";
    const std::string label = std::string("the recording's run of ") + s.name;
    const testing_support::WatchedRun r = testing_support::run_watched(cmd, dir + "/heartbeat", label);
    printf("%s\n", testing_support::pace_line(r, k_pace_from, label).c_str());
    const std::string output = boot_trace::read_file(log);
    ASSERT_EQ(r.status, 0) << from_fatal(output);
    ASSERT_EQ(output.find("*** FATAL"), std::string::npos) << from_fatal(output);
    // The recorder started at the window's first blank and was done within the window.
    const auto lines = tagged(output, "gsrec");
    ASSERT_EQ(lines.size(), 2u) << "no whole recording\n" << output;
    EXPECT_EQ(lines[0].first, s.from);
    EXPECT_EQ(lines[0].second, "recording " + std::to_string(s.pictures) + " pictures from vertical blank " + std::to_string(s.from));
    EXPECT_EQ(lines[1].second, "recording done");
    EXPECT_LT(lines[1].first, to) << "the recording outlasts the window whose entries say what showed";
    // The screen showed throughout: the flow stepped once every blank of the window, and each of
    // the screen's own functions ran as often in each of those frames.
    const std::map<std::string, unsigned> counts = entry_counts(output);
    const unsigned frames = entries(counts, "func_0013D450");
    EXPECT_EQ(frames, s.blanks) << "the flow's frames in the window's blanks";
    EXPECT_FALSE(s.own.empty()) << "no function of the screen's own to tell it by";
    for (const Own& f : s.own)
        EXPECT_EQ(entries(counts, f.function), f.per_frame * frames) << f.function << " in the " << frames << " frames of blanks "
                                                                     << s.from << " to " << to;
    bool whole = false;
    const std::map<uint32_t, unsigned> records = record_counts(part, &whole);
    EXPECT_TRUE(whole) << "the recording ends inside a record";
    const unsigned pictures = records.count(4) ? records.at(4) : 0;
    EXPECT_EQ(pictures, s.pictures);
    EXPECT_GT((records.count(1) ? records.at(1) : 0) + (records.count(2) ? records.at(2) : 0), 0u) << "no VIF1 or GIF data";
    struct stat st {};
    stat(part.c_str(), &st);
    printf("recorded %u pictures of %s from vertical blank %u to %u (%u frames in blanks %u-%u), %lld bytes\n", pictures, s.name,
           s.from, lines[1].first, frames, s.from, to, (long long)st.st_size);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(rename(part.c_str(), out.c_str()), 0);
    // The run's folder keeps its output; its disc, which the next run writes again, goes.
    std::filesystem::remove(dir + "/game.iso");
    std::filesystem::remove_all(dir + "/disc");
}

// A screen is shown by its name, which ctest's name of the test ends with ("…/drum"), as the
// build's fixtures name it.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenRecording, ::testing::ValuesIn(k_screens));

// The build's list of the recordings, which the replay tests and the benchmark play and ctest
// ties to these tests as fixtures, names every screen of the table, in its order.
TEST(ScreenRecordings, TheBuildsListNamesEveryScreen) {
    std::string names;
    for (const Screen& s : k_screens) names += std::string(names.empty() ? "" : ",") + s.name;
    EXPECT_EQ(names, KVORAN_SCREENS);
}

}  // namespace
