// Random presses from the title's prompt, with every drum entry open (KVORAN_UNLOCK_ALL): single
// buttons and chords of two or three, drawn from a seed. The runs go in parallel, each in a folder
// of its own, and with them a run that leaves the title alone, whose music ends without a press and
// starts the title's rotation. Each run ends without a fatal dump; together they run every case
// entry of the top-level flow that presses can reach, and neither of the two that no European state
// leads to. Beside them, runs whose every press is drawn, the drum's turn too, with every entry open
// and with the entries a new card opens, played as long as it takes their presses into fights; and
// runs whose every press in a fight against the guarding computer of the training is drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/roads/boot_run.h"
#include "tests/roads/boot_trace.h"

namespace {

using namespace boot_run;

// The weights of the buttons a random press draws: the drum's DOWN and UP, which turn it, CROSS,
// which confirms an entry and goes on into a mode's screens, START, which leaves the prompt and
// pauses a fight, CIRCLE, which backs out of the drum and of a mode's first screens, SELECT (held
// with a START pressed, it opens the port's options overlay, which takes the pad until CIRCLE
// closes it), LEFT and RIGHT, and each other button.
struct PressMix {
    unsigned down, up, cross, start, circle, select, sideways, other;
};
// Every button; and, while the drum turns to a run's entry, START and the buttons that neither the
// prompt, the drum nor the overlay's SELECT and START read.
constexpr PressMix k_every_button{4, 2, 3, 3, 4, 1, 1, 1}, k_beside_the_drum{0, 0, 0, 3, 0, 0, 0, 1};
// Every button, DOWN more often and UP and CIRCLE less: a drum that nothing turns for it still
// comes to its later entries now and then before a CROSS confirms one.
constexpr PressMix k_down_the_drum{8, 1, 3, 3, 2, 1, 1, 1};
// In a fight: every button but START and SELECT (the pause and the port's overlay, which take the
// pad away from the fight), LEFT and RIGHT, each a step towards the other fighter on this disc as
// every direction is, and the face and shoulder buttons, SQUARE the attack's, more often.
constexpr PressMix k_in_the_fight{1, 1, 1, 0, 1, 0, 4, 2};

unsigned weight_of(const PressMix& mix, const std::string& button) {
    if (button == "DOWN") return mix.down;
    if (button == "UP") return mix.up;
    if (button == "CROSS") return mix.cross;
    if (button == "START") return mix.start;
    if (button == "CIRCLE") return mix.circle;
    if (button == "SELECT") return mix.select;
    if (button == "LEFT" || button == "RIGHT") return mix.sideways;
    return mix.other;
}

// A seed's presses, one after the other: each a single button (five in eight), a chord of two (two
// in eight) or of three different buttons pressed at the same blank and held together, for 2 to 12
// blanks. A press that names its button holds it, with the chord the draw adds, for 10 blanks.
class PressDraw {
public:
    explicit PressDraw(uint32_t seed) : draw_(seed) {}
    unsigned press(const PressMix& mix, unsigned v, const char* button = nullptr) {
        const unsigned kind = draw_() % 8, buttons = kind < 5 ? 1 : kind < 7 ? 2 : 3;
        const unsigned length = button ? 10 : 2 + draw_() % 11;
        std::set<std::string> chord;
        if (button) chord.insert(button);
        while (chord.size() < buttons) chord.insert(pick(mix));
        for (const std::string& b : chord) script_ += press_at(v, b.c_str(), length);
        return length;
    }
    void presses(const PressMix& mix, unsigned from, unsigned to) {
        for (unsigned v = from; v < to;) v += press(mix, v);
    }
    const std::string& script() const { return script_; }

private:
    const char* pick(const PressMix& mix) {
        unsigned total = 0;
        for (const char* b : k_button_names) total += weight_of(mix, b);
        unsigned r = draw_() % total;
        for (const char* b : k_button_names) {
            if (r < weight_of(mix, b)) return b;
            r -= weight_of(mix, b);
        }
        return k_button_names[0];
    }
    std::mt19937 draw_;
    std::string script_;
};

// The case entries of the top-level flow's per-frame method, by their offsets, with what each runs.
struct FlowEntry {
    const char* name;
    const char* what;
};
const FlowEntry k_drum_modes[7] = {
    {"func_0013D450+0x170", "the stage flow (the drum's entry 0)"}, {"func_0013D450+0x22c", "the versus (1)"},
    {"func_0013D450+0x314", "the ladder (2)"},                      {"func_0013D450+0x3e0", "the survival (3)"},
    {"func_0013D450+0x3f0", "the time trial (4)"},                  {"func_0013D450+0x4b4", "the collection (5)"},
    {"func_0013D450+0x548", "the options (6)"},
};
const FlowEntry k_on_the_way[5] = {
    {"func_0013D450+0x3c", "the boot state"}, {"func_0013D450+0x6c", "the variant select"},
    {"func_0013D450+0x110", "the save-data state"}, {"func_0013D450+0x130", "the movie"},
    {"func_0013D450+0x140", "the selection state (the title)"},
};
const FlowEntry k_rotation[3] = {
    {"func_0013D450+0x150", "the random battle"}, {"func_0013D450+0x120", "the slide show"},
    {"func_0013D450+0x160", "the overlay screen"},
};
// The item menu's state is in no slot of the European jump table, and the entry that sets state 1
// stands in the slots of states 0, 8 and 10, which no European state sets.
const FlowEntry k_unreached[2] = {
    {"func_0013D450+0x4c", "the item menu's state"}, {"func_0013D450+0x5c", "the entry that sets state 1"},
};

// A run: the seed of its presses and the drum entry they turn to (-1: the idle title), and its
// length in blanks; RAM every k_shot_every blanks of it.
struct RandomTitleRun {
    uint32_t seed;
    int entry;
    unsigned blanks;
};
constexpr unsigned k_shot_every = 1500;

// A run's presses from the title's prompt (k_player_start_from, after the variant select's and the
// save-data question's CROSS presses): until the drum has turned to the run's entry, START and the
// buttons beside the drum, at random, and the drum's turn as the player's road makes it
// (`entry` DOWN presses, each the drum's turn of one entry, and CROSS twice), each in a random
// chord of those buttons; from then on every button at random, through the mode's screens and
// wherever they lead: the title again, another entry, the rotation. A drum that turned at random
// from the prompt reached four of the seven entries in seven runs of 6000 blanks.
std::string random_title_presses(uint32_t seed, unsigned entry, unsigned to) {
    PressDraw random(seed);
    unsigned v = k_player_start_from;
    for (unsigned k = 0; k <= entry; ++k) {
        const unsigned turn = k < entry ? k_player_down_at + k_player_turn_every * k : player_entry_confirm_at(entry);
        random.presses(k_beside_the_drum, v, turn);
        v = turn + random.press(k_beside_the_drum, turn, k < entry ? "DOWN" : "CROSS");
    }
    random.presses(k_beside_the_drum, v, player_entry_confirm_at(entry) + 60);
    v = player_entry_confirm_at(entry) + 60;
    v += random.press(k_beside_the_drum, v, "CROSS");
    random.presses(k_every_button, v, to);
    return answer_script() + random.script();
}

// The idle title's presses: after the player's answers nothing reaches the title, whose music ends
// and whose rotation starts the random battle; START, every 50 blanks from 1050 (the fight begins
// at blank 1107, and the START at 1150 ends it), ends the battle, whose match nobody attends, at
// once rather than after its hundred seconds of fighting. A START that comes
// after the battle finds the next title's prompt and opens the drum, which CIRCLE, every 50 blanks
// until the drum a last START opened has reached its input state, backs out of: the prompt finds
// its music over and the title closes again. The slide show follows at the second close (at blank
// 1671), the overlay screen at the third (at 2221).
std::string idle_title_presses() {
    std::string script = answer_script(k_answers_until);
    for (unsigned v = 1050; v <= 2000; v += 50) script += press_at(v, "START");
    for (unsigned v = 1075; v <= 2700; v += 50) script += press_at(v, "CIRCLE");
    return script;
}

// A run for each drum entry, some 2000 blanks of every button after its mode's start (the last
// entry's confirmation comes at blank 2200), and the idle title.
const RandomTitleRun k_runs[] = {{11, 0, 4500}, {12, 1, 4500}, {13, 2, 4500}, {14, 3, 4500},
                                 {15, 4, 4500}, {16, 5, 4500}, {17, 6, 4500}, {0, -1, 3600}};

std::string run_label(const RandomTitleRun& r) {
    if (r.entry < 0) return "the idle title";
    return "seed " + std::to_string(r.seed) + ", drum entry " + std::to_string(r.entry);
}

// One of the parallel runs, in a folder of its own under the test's, on a copy of its disc.
class Seat : public Boot {
public:
    void TestBody() override {}
    void sit(const std::string& folder, const std::string& disc_from) {
        dir_ = folder;
        std::filesystem::create_directories(dir_ + "/disc");
        std::filesystem::create_directories(dir_ + "/data");
        const auto copy = std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy_file(disc_from + "/game.iso", dir_ + "/game.iso", copy);
        std::filesystem::copy_file(disc_from + "/disc/SLES_908.17", dir_ + "/disc/SLES_908.17", copy);
    }
    const std::string& folder() const { return dir_; }
    using Boot::run;
    using Boot::take_ram;
};

// What a shot's RAM holds of the flow: the case entry of its state (by its offset, 0 before the
// flow task is built) and, in a battle in or past its fight (step 4 on), the battle's step.
struct FlowShot {
    unsigned blank = 0, entry = 0, battle_step = 0;
};

// What a run left: its exit status and output, and the scene tree and the flow at each shot.
struct RunResult {
    BootRun run;
    std::vector<std::pair<unsigned, TreeAtShot>> trees;
    std::vector<FlowShot> flows;
};

// The European flow's jump table (the disc's), one case entry a state.
constexpr uint32_t k_flow_jump_table = 0x00418950, k_flow_method = 0x0013D450;
constexpr unsigned k_flow_states = 18;

// A run of `presses` for `blanks`, RAM every k_shot_every blanks of it and at its end.
RunResult run_presses(Seat& seat, const std::string& presses, unsigned blanks, const std::string& env) {
    std::string earlier;
    std::vector<unsigned> shots;
    for (unsigned v = k_shot_every; v < blanks; v += k_shot_every) earlier += std::to_string(v) + ",", shots.push_back(v);
    shots.push_back(blanks);
    std::ofstream(seat.folder() + "/presses.txt") << presses;  // to run again by hand
    RunResult out;
    out.run = seat.run(blanks, "--press " + presses, 0, env + " KVORAN_RAM_DUMP=1 KVORAN_SHOT_PRESENT=64x48", earlier);
    for (unsigned v : shots) {
        const std::string bytes = seat.take_ram(v);
        const RamDump ram{bytes};
        if (!ram.whole()) continue;
        out.trees.push_back({v, tree_at_shot(ram)});
        FlowShot f;
        f.blank = v;
        const FlowAtShot flow = flow_at_shot(bytes);
        if (flow.read && flow.state >= 0 && (unsigned)flow.state < k_flow_states)
            f.entry = ram.u32_at(k_flow_jump_table + 4 * (unsigned)flow.state) - k_flow_method;
        const BattleAtShot battle = battle_at_shot(bytes);
        if (battle.read && battle.step >= 4) f.battle_step = battle.step;
        out.flows.push_back(f);
    }
    return out;
}

RunResult run_one(Seat& seat, const RandomTitleRun& r) {
    const std::string presses = r.entry < 0 ? idle_title_presses() : random_title_presses(r.seed, (unsigned)r.entry, r.blanks);
    return run_presses(seat, presses, r.blanks, "KVORAN_UNLOCK_ALL=1");
}

// `one(seat, k)` for each k below n, in parallel, as many at once as ctest counts for the test
// (testing_support::runs_at_once), each seat in a folder of its own under `dir` (`name` and k) on
// a copy of the disc there; what each run left.
template <class One>
std::vector<RunResult> runs_in_parallel(const std::string& dir, const std::string& name, size_t n, One one) {
    std::vector<Seat> seats(n);
    std::vector<RunResult> results(n);
    for (size_t k = 0; k < n; ++k) seats[k].sit(dir + "/" + name + std::to_string(k), dir);
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = testing_support::runs_at_once((unsigned)n); t > 0; --t)
        threads.emplace_back([&] {
            for (size_t k; (k = next.fetch_add(1)) < n;) results[k] = one(seats[k], k);
        });
    for (std::thread& t : threads) t.join();
    return results;
}

// The case entries of a run's trace, each with the blank of its first run.
std::map<std::string, unsigned> flow_entries(const std::vector<Traced>& trace) {
    std::map<std::string, unsigned> out;
    for (const Traced& t : trace)
        if (t.name.rfind("func_0013D450+", 0) == 0 && !out.count(t.name)) out[t.name] = t.vblank;
    return out;
}

// What every run of presses holds to: exit status 0, no fatal dump and no file the game could not
// read, a scene tree of live objects alone at every shot, and the title reached (its case entry
// among the run's `entries`).
void expect_a_sound_run(const RunResult& result, const std::map<std::string, unsigned>& entries, const std::string& label) {
    const BootRun& b = result.run;
    const std::string fatal = from_fatal(b.output).substr(0, 6000);
    EXPECT_EQ(b.status, 0) << label << "\n" << fatal;
    EXPECT_EQ(b.output.find("*** FATAL"), std::string::npos) << label << "\n" << fatal;
    EXPECT_EQ(b.output.find("read of file 0 refused"), std::string::npos) << label;
    EXPECT_FALSE(result.trees.empty()) << label;
    for (const auto& [blank, tree] : result.trees) EXPECT_EQ(tree.stale, "") << label << ", the shot at " << blank;
    EXPECT_TRUE(entries.count("func_0013D450+0x140")) << label;
}

// The random presses' runs and the idle title's, in parallel: every run ends with 0, without a fatal
// dump or a file the game could not read, its scene tree holding live objects alone at every shot.
// Each random run confirmed its drum entry (the selection's case of the entry) and its mode ran;
// the idle title closed on its music and its rotation ran its three states in turn, START ending
// the random battle's unattended match. Together the runs ran the seven drum modes, the states on
// the way to the title and the rotation's three, fifteen case entries of the flow, and neither of
// the two that no European state reaches.
TEST_F(Boot, RandomPressesFromTheTitlesPromptReachEveryDrumEntryAndTheIdleTitleRunsTheRotation) {
    const size_t n = sizeof k_runs / sizeof k_runs[0];
    const std::vector<RunResult> results =
        runs_in_parallel(dir_, "run", n, [](Seat& seat, size_t k) { return run_one(seat, k_runs[k]); });

    std::map<std::string, std::vector<size_t>> reached;  // each entry, with the runs that ran it
    for (size_t k = 0; k < n; ++k) {
        const RandomTitleRun& r = k_runs[k];
        const BootRun& b = results[k].run;
        const std::vector<Traced> trace = trace_of(b.output);
        const std::map<std::string, unsigned> entries = flow_entries(trace);
        printf("run %zu (%s), %u blanks: exit status %d\n", k, run_label(r).c_str(), r.blanks, b.status);
        for (const auto& [name, blank] : entries) {
            printf("  %s at vertical blank %u\n", name.c_str(), blank);
            reached[name].push_back(k);
        }
        expect_a_sound_run(results[k], entries, run_label(r));
        if (r.entry >= 0) {
            expect_the_title_waited_for_start(trace);
            // The drum confirmed the run's entry, the selection turned it into its mode's state,
            // and the mode's case entry ran.
            char confirmed[32];
            snprintf(confirmed, sizeof confirmed, "func_0013C900+0x%x", 0x138 + 0x10 * r.entry);
            EXPECT_LT(first_line(trace, confirmed), trace.size()) << run_label(r);
            EXPECT_TRUE(entries.count(k_drum_modes[r.entry].name)) << run_label(r) << ": " << k_drum_modes[r.entry].what;
            continue;
        }
        // The title closed on its music (the selection's rotation case) before the random battle,
        // which START ended within its match's time (the battle's teardown ran); the slide show and
        // the overlay screen followed in turn.
        ASSERT_LT(first_line(trace, "func_0013C900+0x1a8"), trace.size());
        unsigned last = blank_of(trace, "func_0013C900+0x1a8");
        for (const FlowEntry& e : k_rotation) {
            ASSERT_TRUE(entries.count(e.name)) << e.what << " in the idle title's run";
            EXPECT_GE(entries.at(e.name), last) << e.what;
            last = entries.at(e.name);
        }
        EXPECT_LT(first_line(trace, "func_002F1EE0"), trace.size());
    }

    const auto expect_reached = [&](const FlowEntry& e) {
        EXPECT_TRUE(reached.count(e.name)) << e.name << ", " << e.what << ": no run reached it";
        if (reached.count(e.name)) printf("%s, %s: in %zu of the runs\n", e.name, e.what, reached.at(e.name).size());
    };
    for (const FlowEntry& e : k_drum_modes) expect_reached(e);
    for (const FlowEntry& e : k_on_the_way) expect_reached(e);
    for (const FlowEntry& e : k_rotation) expect_reached(e);
    for (const FlowEntry& e : k_unreached) EXPECT_FALSE(reached.count(e.name)) << e.name << ", " << e.what;
}

// ---- Every press drawn ----

// Runs whose every press from the title's prompt is drawn from every button, the drum's turn
// included, as a player who knows nothing of the game would press: from the blank after the
// answers to the save-data question (whose last CROSS ends at blank 560) to the run's end, from
// the mix of the runs above or from one that turns the drum down more often. With
// KVORAN_UNLOCK_ALL the drum offers every entry; without it, those that a new card opens. Such
// presses come into a fight some 1200 to 2100 blanks in (the title's rotation, the stage run, the
// versus, or whatever a drum turned further leads to), and a run of 9000 blanks goes on through
// its pauses, results and prompts, and often into a second mode.
struct DrawnRun {
    uint32_t seed;
    bool unlock_all, down_the_drum;  // the mix: k_down_the_drum, or k_every_button
    unsigned blanks;
};
constexpr unsigned k_drawn_from = 560;
const DrawnRun k_drawn_runs[] = {{31, true, false, 9000}, {32, false, false, 9000}, {33, true, true, 9000},
                                 {34, false, true, 9000}, {35, true, true, 9000},   {36, false, false, 9000}};

std::string drawn_presses(const DrawnRun& r) {
    PressDraw random(r.seed);
    random.presses(r.down_the_drum ? k_down_the_drum : k_every_button, k_drawn_from, r.blanks);
    return answer_script(k_drawn_from) + random.script();
}

std::string drawn_label(const DrawnRun& r) {
    return "seed " + std::to_string(r.seed) + (r.down_the_drum ? ", down the drum" : ", every button") +
           (r.unlock_all ? ", every entry open" : ", a new card's entries");
}

// The flow's states a shot can find a battle in: the drum's seven modes and the rotation's random
// battle.
const char* fight_mode(unsigned entry) {
    char name[32];
    snprintf(name, sizeof name, "func_0013D450+0x%x", entry);
    for (const FlowEntry& e : k_drum_modes)
        if (e.name == std::string(name)) return e.what;
    return entry == 0x150 ? "the random battle" : "another state";
}

// The drawn runs, in parallel: every run ends with 0, without a fatal dump or a file the game could
// not read, its scene tree holding live objects alone at every shot; each reached the title and a
// fight (the battle's fight began: func_002F2BA0). What the runs reached, the drum's modes by their
// case entries and the battles the shots found in a mode, is printed for the reader.
TEST_F(Boot, EveryPressDrawnFromTheTitlesPromptWithAndWithoutEveryEntryOpenReachesFightsWithoutAFatalDump) {
    const size_t n = sizeof k_drawn_runs / sizeof k_drawn_runs[0];
    const std::vector<RunResult> results = runs_in_parallel(dir_, "drawn", n, [](Seat& seat, size_t k) {
        const DrawnRun& r = k_drawn_runs[k];
        return run_presses(seat, drawn_presses(r), r.blanks, r.unlock_all ? "KVORAN_UNLOCK_ALL=1" : "");
    });

    std::map<std::string, std::vector<size_t>> reached;  // each drum mode, with the runs that ran it
    for (size_t k = 0; k < n; ++k) {
        const DrawnRun& r = k_drawn_runs[k];
        const BootRun& b = results[k].run;
        const std::vector<Traced> trace = trace_of(b.output);
        const std::map<std::string, unsigned> entries = flow_entries(trace);
        printf("run %zu (%s), %u blanks: exit status %d\n", k, drawn_label(r).c_str(), r.blanks, b.status);
        for (const FlowEntry& e : k_drum_modes)
            if (entries.count(e.name)) {
                printf("  %s (%s) at vertical blank %u\n", e.name, e.what, entries.at(e.name));
                reached[e.what].push_back(k);
            }
        for (const FlowShot& f : results[k].flows)
            if (f.battle_step) printf("  the shot at %u: a battle at step %u, in %s\n", f.blank, f.battle_step, fight_mode(f.entry));
        expect_a_sound_run(results[k], entries, drawn_label(r));
        const size_t fight = first_line(trace, "func_002F2BA0");
        EXPECT_LT(fight, trace.size()) << drawn_label(r) << ": no fight began";
        if (fight < trace.size()) printf("  the first fight began at vertical blank %u\n", trace[fight].vblank);
    }
    for (const auto& [what, runs] : reached) printf("%s: in %zu of the %zu runs\n", what.c_str(), runs.size(), n);
}

// ---- Every press drawn against the guarding computer ----

// Runs in the training with the computer set to guard (the guard test's settings file): the
// player's presses into the versus fight against the computer on one character (boot_run.h), then,
// from k_guard_drawn_from on, every press drawn from the fight's mix, so that drawn steps bring the
// player's fighter to the computer's and drawn strikes land in its guard: each hit asks the
// computer's controller whether it reacts (its class table's +132) and sends the hit to the guard
// hit or to the reaction the controller chooses (+136). The fight starts at blank 3234; the draws
// begin after the shared road's walk and go on for some 1900 blanks (the first strikes land in the
// guard some 10 blanks after they begin).
struct GuardDrawnRun {
    uint32_t seed;
    unsigned blanks;
};
constexpr unsigned k_guard_drawn_from = 4100;
const GuardDrawnRun k_guard_drawn_runs[] = {{41, 6000}, {42, 6000}, {43, 6000}};

std::string guard_drawn_presses(const GuardDrawnRun& r) {
    PressDraw random(r.seed);
    random.presses(k_in_the_fight, k_guard_drawn_from, r.blanks);
    return presses_to_the_fight() + random.script();
}

// The drawn runs against the guarding computer, in parallel: every run ends with 0, without a fatal
// dump or a file the game could not read, its scene tree holding live objects alone at every shot,
// and the title reached; in each, drawn strikes hit the guarding fighter (its controller asked
// +132) and went to the guard hit (func_002E6CE0) or the controller's reaction (+136,
// func_00315000, and the reaction states' behaviour); across the runs, both.
TEST_F(Boot, EveryPressDrawnInAFightAgainstTheGuardingComputerReachesItsGuardHitAndItsControllersReactions) {
    const size_t n = sizeof k_guard_drawn_runs / sizeof k_guard_drawn_runs[0];
    const std::vector<RunResult> results = runs_in_parallel(dir_, "guard", n, [](Seat& seat, size_t k) {
        const GuardDrawnRun& r = k_guard_drawn_runs[k];
        EXPECT_TRUE(put_guard_training(seat.folder())) << "the training settings' file";
        return run_presses(seat, guard_drawn_presses(r), r.blanks, "");
    });

    bool guard_hit = false, reaction = false;
    for (size_t k = 0; k < n; ++k) {
        const GuardDrawnRun& r = k_guard_drawn_runs[k];
        const std::string label = "seed " + std::to_string(r.seed) + " against the guarding computer";
        const BootRun& b = results[k].run;
        const std::vector<Traced> trace = trace_of(b.output);
        printf("run %zu (%s), %u blanks: exit status %d\n", k, label.c_str(), r.blanks, b.status);
        expect_the_title_waited_for_start(trace);
        for (const char* name : {"func_002F2BA0", "func_002E7560", "func_003150E0", "func_002E6CE0", "func_00315000", "func_002FDEE0"})
            if (first_line(trace, name) < trace.size()) printf("  %s first at vertical blank %u\n", name, blank_of(trace, name));
        expect_a_sound_run(results[k], flow_entries(trace), label);
        const size_t asked = first_line(trace, "func_003150E0");
        EXPECT_LT(asked, trace.size()) << label << ": no strike landed in the guard";
        const bool hit = first_line(trace, "func_002E6CE0") < trace.size(), chose = first_line(trace, "func_00315000") < trace.size();
        EXPECT_TRUE(hit || chose) << label << ": neither the guard hit nor the controller's reaction";
        if (chose) {
            EXPECT_LT(first_line(trace, "func_002FDEE0"), trace.size()) << label << ": the reaction states' behaviour";
        }
        guard_hit = guard_hit || hit, reaction = reaction || chose;
    }
    EXPECT_TRUE(guard_hit) << "no run's strike took the guard hit";
    EXPECT_TRUE(reaction) << "no run's strike took the controller's reaction";
}

}  // namespace
