// The boot: the port executable itself over the real guest program, on the one disc of
// road_disc.cpp, run from `entry` with the GPU renderer on an offscreen video driver and a dummy
// audio driver, with no stand-in for any guest function: the start-up code and `main`, the static
// initialisers, the engine's initialisation and bring-up, main's hand-over to the engine, the
// engine's threads (the interrupt dispatcher, the EngineObject, the pad device and the movie
// manager) each in its own run loop, the frame step on every frame message with the draws of the
// engine's layers, and the top-level flow's first states: the boot state (the sound bank from the
// disc's archive, the sprite system), then the variant select (its pictures from the disc's
// archive, a fade from black, a bobbing highlighted row), which waits for the player's choice.
// With presses: CROSS confirms the variant, the select fades out, releases its objects and ends,
// and the flow rebuilds its text data and goes on to the save-data state, whose question UP and
// CROSS answer, and to the movie state (its movie from the disc), then to the selection state, whose
// title scene loads its package, builds its LayoutScreen, script, spawner and 3D backdrop, shows
// its prompt until its music ends, closes and releases everything; the selection's rotation then
// starts a random battle, which picks a pairing and builds the BattleState. The player's presses
// leave the prompt with START for the drum menu, turn the drum to the versus and confirm it into
// the battle loop's character select. Other choices of the disc show where their roads go: a first
// title that opens its drum menu at once, whose drum a DOWN press turns; the same at the versus,
// which a CROSS press confirms into the battle loop and its character select.
//
// The test prints the count of distinct guest functions the run traced.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/iso_builder.h"
#include "tests/roads/boot_run.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/road_disc.h"
#include "tests/support/host_load.h"

namespace {

using boot_trace::Traced;
using boot_trace::from_fatal;
using boot_trace::trace_of;
using namespace boot_run;

// Every word stands once in the disc's table, inside the data segment, with its reading.
TEST(BootDisc, EveryWordStandsOnceWithItsReading) {
    std::set<uint32_t> seen;
    size_t chosen = 0;
    for (const road_disc::DiscWord& w : road_disc::words()) {
        EXPECT_TRUE(seen.insert(w.address).second) << std::hex << w.address << " twice";
        EXPECT_EQ(w.address % 4, 0u) << std::hex << w.address;
        EXPECT_GE(w.address, road_disc::k_data_base);
        EXPECT_LT(w.address, road_disc::k_bss_start);
        EXPECT_TRUE(w.reading && *w.reading) << std::hex << w.address;
        if (w.chosen) ++chosen;
    }
    printf("disc words: %zu taken from the program's code, %zu chosen\n", road_disc::words().size() - chosen, chosen);
    // The chosen ones, a line per reading with its count of words.
    std::vector<std::pair<std::string, unsigned>> readings;
    for (const road_disc::DiscWord& w : road_disc::words()) {
        if (!w.chosen) continue;
        auto it = std::find_if(readings.begin(), readings.end(), [&](const auto& r) { return r.first == w.reading; });
        if (it == readings.end()) it = readings.insert(readings.end(), {w.reading, 0});
        ++it->second;
    }
    for (const auto& [reading, count] : readings) printf("  chosen, %u word%s: %s\n", count, count == 1 ? "" : "s", reading.c_str());
}


TEST_F(Boot, FromEntryThroughTheEngineThreadsFramesAndTheFlowsFirstStates) {
    const BootRun r = run(k_blanks, "", k_redraws, "KVORAN_SHOT_PRESENT=64x48");
    ASSERT_EQ(r.status, 0) << r.output;  // the shot ended the run: no fatal dump, no hang
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("the disc's archive"), std::string::npos) << r.output;  // nothing to tell the user
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames);

    for (const char* line : {
             "Astreon: The Nocthar (Europe, SLES-90817): recognised by its layout",
             "loaded disc/SLES_908.17, entry 00100008\n",
             "thread 1 starts at 00100008 (entry), prio 0\n",
             "SetupThread(gp=00507770, stack=FFFFFFFF, size=80000) -> sp 01FFFFC0\n",
             "SetupHeap(0053C100, FFFFFFFF)",
             "SetSyscall(131, 001187B0 func_001187B0)\n",
             "SetSyscall(90, 00118778 func_00118778)\n",
             "bind to server 80000100 (pad)\n",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;

    // The start-up code's kernel set-up, main's heap and the static initialisers in the
    // constructor list's order, then the engine's initialisation with the bring-up glue, the GS
    // set-up, the EngineObject's and the dispatcher's threads, on thread 1.
    std::vector<std::string> want = {
        "entry",
        "func_00118948", "func_00118710", "func_00118838", "func_001187B0", "func_00118E28", "func_00118FA0",
        "func_001191E0", "func_00110438", "func_00118A70", "func_00117F48", "func_0011A658",
        "main", "printf", "func_00100310", "func_00100670", "func_001016D0", "func_001004B0",
        "func_00102280", "func_00102A80",
    };
    for (uint32_t a : road_disc::k_initialisers) {
        char name[16];
        snprintf(name, sizeof name, "func_%08X", a);
        want.push_back(name);
    }
    for (const char* name : {
             "func_001042E0",
             "func_002A7DF0", "func_00237550", "func_002A59E0", "func_001020D0", "func_002A5A70", "func_002A4470",
             "func_001377B8", "func_001B64C0", "func_0029E1A0", "func_001B63B0", "func_002DD1B0", "func_002A9A70",
             "func_002AE5C0", "func_001051D0", "func_001053B8", "sceGsSyncPath",
             "func_002A06D0", "func_002AAC90", "func_002A80E0", "func_002A83A0", "func_002A94F0", "func_002A9400",
             "func_002AAA70", "func_002A8180", "func_00237520", "func_0029E0B0", "func_002AAB10",
         })
        want.push_back(name);
    size_t at = 0;
    for (const Traced& t : trace)
        if (at < want.size() && t.thread == 1 && t.name == want[at]) ++at;
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;

    // The engine's threads, each entered at the thread records' common entry and the thread body
    // loop, each in its own class's run loop on a thread of its own; main handed its thread over.
    EXPECT_EQ(thread_of(trace, "func_002AAB10"), 1);
    const int dispatcher = thread_of(trace, "func_002A9280"), engine = thread_of(trace, "func_002A7900"),
              pads = thread_of(trace, "func_002A3FE0"), movies = thread_of(trace, "func_0029E4F0");
    std::set<int> threads = {1, dispatcher, engine, pads, movies};
    EXPECT_EQ(threads.size(), 5u) << dispatcher << " " << engine << " " << pads << " " << movies << "\n" << r.output;
    for (int t : {dispatcher, engine, pads, movies}) {
        const std::string started = "thread " + std::to_string(t) + " starts at 002A8190 (func_002A8190)";
        EXPECT_NE(r.output.find(started), std::string::npos) << started << "\n" << r.output;
    }
    // The EngineObject's thread: level 48 (EE priority 79), a 64 KiB stack; the dispatcher's: level
    // 80 (47), 4 KiB.
    for (const auto& [t, tail] : {std::pair<int, const char*>{engine, "+10000 prio 79"}, {dispatcher, "+1000 prio 47"}}) {
        const std::string line = "CreateThread " + std::to_string(t) + ": entry 002A8190 (func_002A8190) stack ";
        const size_t found = r.output.find(line);
        ASSERT_NE(found, std::string::npos) << line << "\n" << r.output;
        EXPECT_EQ(r.output.substr(r.output.find('\n', found) - strlen(tail), strlen(tail)), tail) << line;
    }
    EXPECT_EQ(thread_of(trace, "func_002AAB00"), dispatcher);
    // The frame step on the EngineObject's thread, run by its frame message; the kick and the pad
    // device's callback in the dispatcher's vertical-blank dispatch.
    for (const char* name : {"func_002A7F30", "func_002A8040", "func_002A7A80", "func_00237620", "func_0013D450"})
        EXPECT_EQ(thread_of(trace, name), engine) << name;
    for (const char* name : {"func_002A8020", "func_002A7C90", "func_002A4580"}) EXPECT_EQ(thread_of(trace, name), dispatcher) << name;

    // Frame records closed by the DISPFB write, each with the draws of the engine's layers: the
    // first at blank 113, two at blank 120, one at 121 and none for the two blanks after it, then
    // one a vertical blank from blank 124 to the one before the run's last shot (the run ends at
    // that shot's blank, before the frame it starts closes), the blanks waiting for the GS side.
    const std::vector<unsigned> closed = record_blanks(r.frames);
    ASSERT_EQ(closed.size(), 535u) << r.frames;
    EXPECT_EQ(closed.front(), 113u);
    EXPECT_EQ(closed.back(), k_blanks + k_redraws - 2);
    size_t successive = 0;
    for (size_t i = 1; i < closed.size(); ++i) {
        EXPECT_GE(closed[i], closed[i - 1]);
        successive += closed[i] == closed[i - 1] + 1;
    }
    EXPECT_EQ(successive, 532u) << r.frames;
    // The variant select's elements among the draws: its background, its four offered rows, the
    // highlighted row's caption and the fade.
    unsigned drawn = 0, most = 0;
    for (const auto& [where, draws] : gpu_draws(r.output)) {
        drawn += draws > 0;
        most = std::max(most, draws);
    }
    EXPECT_GE(drawn, 1u) << r.output;
    EXPECT_GE(most, 6u) << r.output;

    // The flow's first states, in this order: the boot state loads the sound bank (its upload to
    // the sound driver's server) and builds the sprite system; the variant select is built and
    // added as the flow's child, its step builds its pictures, elements and fade from the disc's
    // package and lays its rows out, its fade from black runs to its end and is hidden, and the
    // highlighted row bobs while the step reads the pads every frame and no choice comes.
    want = {"func_0013D450+0x3c", "func_0013D2F0", "func_001B62D0", "func_001B60C0", "func_0030C930",
            "func_0013D450+0x6c", "func_002C1F90", "func_002C0A60", "func_002C17E0", "func_00173380",
            "func_00173310", "func_002C1310", "func_00172DE0", "func_001734B0", "sinf"};
    at = 0;
    for (const Traced& t : trace)
        if (at < want.size() && t.thread == engine && t.name == want[at]) ++at;
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;
    EXPECT_NE(r.output.find("] fn 32 (1056 bytes in, 32 out)"), std::string::npos) << r.output;
    EXPECT_EQ(thread_of(trace, "func_0013DFC0"), engine);
    for (const char* name : {"func_0023FC00", "func_00173230", "func_002C1E00"})
        EXPECT_EQ(thread_of(trace, name), -1) << name << ": the variant was chosen without a press";
    EXPECT_TRUE(tagged(r.output, "movie").empty()) << r.output;
}

// The port that the tests run takes the disc's executable, no release's, as the European release by
// its layout, whatever digests the build was given: a build given them refused it, and every run
// of these tests with it. Its first picture ends the run.
TEST_F(Boot, ThePortTheTestsRunKnowsTheReleasesByTheirLayoutAlone) {
    const BootRun r = run(1, "");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("] Astreon: The Nocthar (Europe, SLES-90817): recognised by its layout, not verified (this "
                            "build has no digest of it)\n"),
              std::string::npos)
        << r.output.substr(0, 4000);
}

// A disc whose archive the game cannot read (its file renamed, its extent past the image's end,
// its file count 0) leaves the game nothing to show: the user is told why, on standard error and
// at -q too, and the run goes on to its shot as before.
TEST_F(Boot, AnArchiveTheGameCannotReadIsToldToTheUser) {
    const std::vector<uint8_t> whole = road_disc::image();
    const std::string record_name = "GAME.AFS;1";
    const auto at = std::search(whole.begin(), whole.end(), record_name.begin(), record_name.end());
    ASSERT_NE(at, whole.end());
    const size_t record = (size_t)(at - whole.begin()) - 33;
    uint32_t extent = 0, size = 0;
    memcpy(&extent, &whole[record + 2], 4);
    memcpy(&size, &whole[record + 10], 4);
    ASSERT_EQ(memcmp(&whole[(size_t)extent * 2048], "AFS", 4), 0);

    std::vector<uint8_t> renamed = whole, past = whole, empty = whole;
    renamed[(size_t)(at - whole.begin()) + 3] = 'X';  // GAMX.AFS
    const uint32_t beyond = (uint32_t)(whole.size() / 2048) + 100;
    for (int i = 0; i < 4; ++i) {
        past[record + 2 + i] = (uint8_t)(beyond >> (8 * i));
        past[record + 9 - i] = (uint8_t)(beyond >> (8 * i));
    }
    memset(&empty[(size_t)extent * 2048 + 4], 0, 4);
    struct Case {
        const char* what;
        const std::vector<uint8_t>& image;
        std::string notice;
    } cases[] = {
        {"renamed", renamed, "the disc's archive GAME.AFS is not on the disc image: the game cannot run without it\n"},
        {"past the end", past,
         "the disc's archive GAME.AFS cannot be read from the disc image (its " + std::to_string(size) + " bytes from sector " +
             std::to_string(beyond) +
             " do not all read): the game cannot run without it\n"},
        {"no file", empty, "the disc's archive GAME.AFS holds no file: the game cannot run without its files\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/game.iso", c.image));
        const BootRun r = run(120, "-q");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.notice), std::string::npos) << r.output.substr(0, 4000);
    }
}

// once and the draw twice: whole frames with a frame cut at either edge, or not such a stretch.
TEST(BootCounts, AWindowsEntriesAreWholeFramesButForTheFramesItsEdgesCut) {
    const std::vector<std::pair<std::string, unsigned>> frame = {{"frame", 1}, {"draw", 2}};
    const struct {
        unsigned frames, draws;
        int whole;
    } cases[] = {
        {48, 96, 48}, {48, 95, 47}, {48, 94, 47}, {47, 96, 47}, {47, 95, 47}, {47, 93, 46},
        {48, 93, -1},  // a frame drew one fighter
        {48, 99, -1},  // a frame drew a fighter twice
        {0, 1, 0},     {0, 3, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whole_frames({{"frame", c.frames}, {"draw", c.draws}}, frame), c.whole) << c.frames << " " << c.draws;
}

// The random battle's run: its match, which nobody attends, ends after 6000 frame steps (100
// seconds of the battle's time) of fighting; the run goes on past there, back to the title.
constexpr unsigned k_demo_blanks = 10800;
// A shot inside the first random battle, all its nodes hung (it fights from blank 1107 to 7114):
// the room of the scene root's child array before the title's later closes.
constexpr unsigned k_first_battle_shot = 4000;

// The flow from the variant select to the random battle: CROSS picks the variant, the select
// fades out and ends, the flow rebuilds its text data and plays the opening movie from the disc,
// then runs the selection state. Its title scene loads its package (the two pictures and the
// script block), builds its LayoutScreen, sound set and cue list, the screen launcher and its 3D
// backdrop (a cell layout whose builder reads the preset's layout file, textures, resident
// package and cell data, then ends its task), the timeline holder and player, the sprite spawner
// and the picture element; its prompt waits for its script's one track to play out, then for
// START while the title music plays, and nobody pressing it, the title closes when the music ends
// and releases its objects. The selection's rotation (result -1) starts the random battle, whose
// task picks a pairing from the table and builds the BattleState. The battle sets itself up
// (its per-frame update, both fighters with the computer's controllers) and starts the fight,
// over which the task shows its pictures; each battle frame steps the battle and draws both
// fighters. Nobody attends the match: after its time of fighting it ends into the battle's
// teardown, which detaches the battle's components, waits for them, deletes the controllers and
// releases the battle; the task reports the end and is released, and the flow goes back to its
// selection state and the title. The title closes on its own again, and the rotation's second
// turn is the slide show: its task loads its pictures, shows the first, clears the screen from
// black over it, shows the second and turns the screen black, waits for its fade and ends; the
// flow goes back to the title. At the title's third close the rotation's third turn, the overlay
// screen, runs a scripted scene over its overlay pictures: the scene reads its script (no events)
// by the file's index, sets itself up, waits for its layout object, plays its main phase out at
// once and ends once its members are ready; the task takes its pictures off, releases the scene
// and ends, and the flow is back at the title, whose fourth close starts the next random battle,
// which runs to the end of the run.
// ---- One clock at any load ----

// A shot run's console is a machine of its own: its blanks come where the guest waits or has done
// a blank's work, and nothing beside it moves between them, so a press script meets the same game
// whatever the host's load. The loads below: six busy loops at kvoran's own priority on the one
// processor the run may use, which starve every thread of it, and a busy loop on every processor.
constexpr unsigned k_idle_title_blanks = 2400;
constexpr unsigned k_busy_loops = 6;

enum Load { IDLE = testing_support::LOAD_IDLE, SHARED_PROCESSOR = testing_support::LOAD_SHARED_PROCESSOR,
            EVERY_PROCESSOR_BUSY = testing_support::LOAD_EVERY_PROCESSOR_BUSY };
const char* const k_load_names[] = {"on an idle machine", "on one processor shared with six busy loops",
                                    "with a busy loop on every processor"};

// The load, while it lives.
struct Loaded : testing_support::LoadedHost {
    explicit Loaded(Load load) : LoadedHost((testing_support::HostLoad)load, (int)k_busy_loops) {}
};

// The idle title after the start's answers closes on its music into its rotation and sets up the
// rotation's battle at the same blanks under every load: the loaded runs only take longer.
TEST_F(Boot, TheIdleTitleClosesIntoItsRotationAtTheSameBlankAtAnyLoad) {
    unsigned closed[3] = {}, battle[3] = {};
    for (Load load : {IDLE, SHARED_PROCESSOR, EVERY_PROCESSOR_BUSY}) {
        BootRun r;
        {
            Loaded loaded(load);
            r = run(k_idle_title_blanks, "--press " + answer_script());
        }
        const std::vector<Traced> trace = checked_trace(r, k_idle_title_blanks);
        const char* what = k_load_names[load];
        ASSERT_LT(first_line(trace, "func_0013C900+0x1a8"), trace.size()) << what << ": the title never closed on its music";
        ASSERT_LT(first_line(trace, "func_002F5480"), trace.size()) << what << ": the rotation's battle was never set up";
        closed[load] = blank_of(trace, "func_0013C900+0x1a8");
        battle[load] = blank_of(trace, "func_002F5480");
        printf("%s: the title closed into its rotation at blank %u, its battle set up at %u\n", what, closed[load], battle[load]);
        EXPECT_GT(battle[load], closed[load]) << what;
    }
    for (Load load : {SHARED_PROCESSOR, EVERY_PROCESSOR_BUSY}) {
        EXPECT_EQ(closed[load], closed[IDLE]) << k_load_names[load];
        EXPECT_EQ(battle[load], battle[IDLE]) << k_load_names[load];
    }
}

// What a run leaves that the game decides: every guest function's first blank and thread, the
// blanks of the frame log's records and the RAM of every shot.
struct Game {
    std::vector<Traced> trace;
    std::vector<unsigned> records;
    std::vector<std::string> rams;
};

void expect_the_same_game(const Game& a, const Game& b, const char* what) {
    ASSERT_EQ(a.trace.size(), b.trace.size()) << what;
    for (size_t i = 0; i < a.trace.size(); ++i) {
        const Traced &x = a.trace[i], &y = b.trace[i];
        ASSERT_TRUE(x.name == y.name && x.vblank == y.vblank && x.thread == y.thread)
            << what << ": the trace's line " << i << " is " << y.name << " at blank " << y.vblank << " on thread " << y.thread
            << ", where the first run's is " << x.name << " at blank " << x.vblank << " on thread " << x.thread;
    }
    EXPECT_EQ(a.records, b.records) << what << ": the frame log's records";
    ASSERT_EQ(a.rams.size(), b.rams.size()) << what;
    for (size_t k = 0; k < a.rams.size(); ++k) {
        EXPECT_EQ(a.rams[k].size(), (size_t)32 << 20) << what << ": shot " << k;
        EXPECT_TRUE(a.rams[k] == b.rams[k]) << what << ": the RAM of shot " << k << " differs";
    }
}

class SameGame : public Boot {
protected:
    Game play(unsigned blanks, const std::string& presses, const std::vector<unsigned>& shots, Load load) {
        std::string earlier;
        for (unsigned v : shots)
            if (v != blanks) earlier += std::to_string(v) + ",";
        BootRun r;
        {
            Loaded loaded(load);
            r = run(blanks, "--press " + presses, 0, "KVORAN_RAM_DUMP=1", earlier);
        }
        Game g;
        g.trace = checked_trace(r, blanks);
        g.records = record_blanks(r.frames);
        for (unsigned v : shots) g.rams.push_back(take_ram(v));
        return g;
    }
    // Idle twice, on one processor shared with the busy loops, where every thread of the run (the
    // movie's among them) takes its turns with them, and with a busy loop on every processor.
    void expect_at_any_load(unsigned blanks, const std::string& presses, const std::vector<unsigned>& shots) {
        const Game first = play(blanks, presses, shots, IDLE);
        EXPECT_GT(first.records.size(), blanks / 4);
        for (Load load : {IDLE, SHARED_PROCESSOR, EVERY_PROCESSOR_BUSY}) {
            SCOPED_TRACE(k_load_names[load]);
            expect_the_same_game(first, play(blanks, presses, shots, load), k_load_names[load]);
        }
    }
};

// The start's answers and the idle title's rotation: its movie, its music, its battle.
TEST_F(SameGame, TheIdleTitlesRoadIsTheSameGameInTwoRunsAndUnderLoad) {
    expect_at_any_load(k_idle_title_blanks, answer_script(), {600, 1200, 2400});
}

// The players' presses to the versus' select, then a button at random for twenty seconds.
TEST_F(SameGame, ARandomPressRunIsTheSameGameInTwoRunsAndUnderLoad) {
    const unsigned end = k_player_select_from + 1200;
    expect_at_any_load(end, player_presses_to_select() + random_presses(7, k_player_select_from, end),
                       {k_player_select_from, k_player_select_from + 600, end});
}

TEST_F(Boot, APressCarriesTheFlowThroughTheMovieAndTheTitleIntoARandomBattleAndBackToTheTitle) {
    const BootRun r = run(k_demo_blanks, "--press " + answer_script(k_answers_until), 0,
                          "KVORAN_RAM_DUMP=1 KVORAN_TRACE_COUNT=2000,2060 KVORAN_HEAP_LOG=13CAA8",
                          std::to_string(k_first_battle_shot) + ",");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_demo_blanks);
    expect_past_the_start(trace, k_demo_blanks);
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {
        "func_0013D450+0x6c", "func_002C0A60", "func_0023FC00", "func_002C1E00", "func_002C1F10",
        // the save-data state's question, answered, and its release
        "func_0013D450+0x110", "func_0013CD40", "func_002D6E30", "func_0013DAD0",
        "func_0013D450+0x130", "func_0013CB90", "func_002C3740",
        "func_0013D450+0x140", "func_0013C900", "func_00237340", "func_00237310",
        "func_00236450", "func_00161C20", "func_00313AC0", "func_003136A0", "func_00237390", "func_00321EA0",
        "func_00320CF0", "func_0030FF60", "func_003131C0", "func_00236340", "func_00236230", "func_0016B410",
        "func_0022C610", "func_0022B8A0", "func_0022C190", "func_0022EDE0", "func_0022E9D0", "func_0022BF30",
        "func_00323140", "func_00322E00", "func_0014C3D0", "func_0014BC70", "func_0014BD40",
        "func_0022BB60", "func_00313200", "func_00322290", "func_0022BED0",
        "func_00322A80", "func_00237270", "func_00321030", "func_00233D60", "func_002361E0", "func_0019E9A0",
        "func_00161A80", "func_002363A0",
        "func_0013C900+0x1a8", "func_0013D450+0x150", "func_0013C780", "func_002C0490", "func_002BFFC0",
        "func_002FA470", "func_002F9E50",
        // the battle's set-up: its per-frame update, both fighters and the computer's controllers
        "func_002F6010", "func_002F5480", "func_002EAF30", "func_002FF580", "func_00315820", "func_003157B0",
        // the fighters' draws, then the fight: the task's pictures over it, the battle frame
        "func_001E6F80", "func_002C04F0", "func_002F9140",
        // the match's end and the teardown: the components detached and waited for, the controllers
        // deleted, the battle released; the task's end and its release
        "func_002F1EE0", "func_002F9A80", "func_002F1EE0+0x88", "func_002F1EE0+0xc4", "func_002F1EE0+0x4a8",
        "func_00314F50", "func_002F1EE0+0x574", "func_002F24D0", "func_002C0910",
        // the rotation's second turn, the slide show: its set-up and pictures, the script's fades and
        // its end
        "func_0013D450+0x120", "func_0013CC60", "func_002407A0", "func_0023FE70", "func_00178800", "func_0030D290",
        "func_00240800", "func_0023FD60", "func_0030CCB0", "func_0030D170", "func_0030D140", "func_00240700",
        "func_0023FCB0",
        // the third turn, the overlay screen: its scripted scene, set up, read, played out and released
        "func_0013D450+0x160", "func_0013C840", "func_002BFF60", "func_002BFBD0", "func_001A80F0", "func_001A7630",
        "func_001A6FB0", "func_001A6F00", "func_001A28A0", "func_001A3160", "func_001A6500", "func_0016E9A0",
        "func_001A3400", "func_001A47B0", "func_0016DFD0", "func_001A7360", "func_001A4270", "func_002BFAE0"};
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;
    // The movie played from the disc before the title.
    EXPECT_NE(r.output.find("] playing OPEN.MPG"), std::string::npos) << r.output;
    // The title closed four times, before the battle, after it, after the slide show and after the
    // overlay screen, with the game heap built.
    const auto heap = tagged(r.output, "heap");
    ASSERT_EQ(heap.size(), 4u) << r.output;
    for (const auto& h : heap) EXPECT_NE(h.second.find(" bytes free in "), std::string::npos) << h.second;

    // Every battle frame of the fight draws both fighters: in a second of it, a battle frame each
    // vertical blank, the fighters' draw twice for each.
    const std::map<std::string, unsigned> counts = entry_counts(r.output);
    const auto count = [&](const char* name) { return counts.count(name) ? counts.at(name) : 0u; };
    EXPECT_EQ(count("func_002F9140"), 60u) << r.output;
    EXPECT_EQ(whole_frames(counts, {{"func_002F9140", 1}, {"func_001E6F80", 2}}), 60) << count("func_002F9140") << " battle frames, "
        << count("func_001E6F80") << " fighters' draws\n" << r.output;
    // The fight's frames carry more draws than any frame before the battle.
    const size_t fight = trace_line_at(r.output, "func_001E6F80");
    ASSERT_NE(fight, std::string::npos);
    unsigned before = 0, during = 0;
    for (const auto& [where, draws] : gpu_draws(r.output)) (where < fight ? before : during) = std::max(where < fight ? before : during, draws);
    EXPECT_GT(during, before) << r.output;

    // The match ran its unattended time: its end came after its 6000 frame steps, 6007 vertical
    // blanks after the first battle frame.
    const size_t first = first_line(trace, "func_002F9140"), ending = first_line(trace, "func_002F1EE0");
    ASSERT_LT(ending, trace.size()) << r.output;
    EXPECT_EQ(trace[ending].vblank - trace[first].vblank, 6007u) << r.output;

    // The frame records come on successive vertical blanks through the title, the battle's set-up
    // and the fight, its teardown and the title again: no stretch of more than three blanks
    // without one.
    const std::vector<unsigned> blanks = record_blanks(r.frames);
    ASSERT_FALSE(blanks.empty()) << r.output;
    EXPECT_GE(blanks.back() + 30, heap[1].first);  // the title drew until it closed
    EXPECT_EQ(longest_gap(blanks, 300), 3u) << r.frames;

    EXPECT_GT(heap[1].first, trace[ending].vblank) << r.output;
    // The slide show ran between the second and the third close, the overlay screen between the
    // third and the fourth; the slide show's pictures and fades took their script's time.
    EXPECT_GT(blank_of(trace, "func_002407A0"), heap[1].first) << r.output;
    EXPECT_GE(blank_of(trace, "func_0023FCB0"), blank_of(trace, "func_002407A0") + 180) << r.output;
    EXPECT_LT(blank_of(trace, "func_0023FCB0"), heap[2].first) << r.output;
    EXPECT_GT(blank_of(trace, "func_002BFF60"), heap[2].first) << r.output;
    EXPECT_LT(blank_of(trace, "func_002BFAE0"), heap[3].first) << r.output;
    // The slide show and the overlay screen keep nothing: the heap is at each of the title's later
    // closes as the battle left it. The room of the scene root's child array, in that battle and in
    // the next one, at the end of the run, bounds its room at the three closes.
    EXPECT_LT(heap[0].first, k_first_battle_shot);
    EXPECT_GT(heap[1].first, k_first_battle_shot);
    const unsigned room_in_the_battle = scene_root_room(RamDump{take_ram(k_first_battle_shot)}),
                   room_at_the_end = scene_root_room(RamDump{take_ram(k_demo_blanks)});
    std::vector<heap_check::HeapAt> closes;
    for (size_t k = 1; k < 4; ++k)
        closes.push_back(heap_check::heap_at("the title's close " + std::to_string(k), heap[k].second, room_in_the_battle,
                                             room_at_the_end));
    heap_check::expect_the_heap_as_first_found(closes);

    // The next random battle, after the overlay screen, runs on to the end of the run, its frame
    // records still coming.
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    EXPECT_GT(blanks.back(), heap[3].first + 300) << r.frames;
}


// The fighters' models in the RAM of a shot: each side's model element (the Fighter's ModeManager
// part at +128) with its bones (288 bytes each from the word +900, their count at +898) and the
// record indices its set-up found by name: the root (+896), the head (+2124) and the 23 record
// slots (+2146).
struct BoneAtShot {
    std::string name;
    uint32_t address = 0, node_parent = 0, named_parent = 0;
    uint16_t parent_index = 0;
    float rest[16] = {}, local[16] = {};
};
struct ModelAtShot {
    uint32_t model = 0, bones = 0;
    uint16_t count = 0, root = 0, head = 0, slots[23] = {};
    std::vector<BoneAtShot> bone;
};
std::vector<ModelAtShot> fighter_models_at_shot(const std::string& dump) {
    const RamDump ram{dump};
    std::vector<ModelAtShot> out;
    const uint32_t b = ram.u32_at(0x0050023C);  // battle_state
    if (!ram.whole() || b == 0) return out;
    for (uint32_t side = 0; side < 2; ++side) {
        ModelAtShot m;
        m.model = ram.u32_at(b + 968 + 4 * side) + 128;
        m.count = (uint16_t)ram.u32_at(m.model + 898, 2), m.bones = ram.u32_at(m.model + 900);
        m.root = (uint16_t)ram.u32_at(m.model + 896, 2), m.head = (uint16_t)ram.u32_at(m.model + 2124, 2);
        for (uint32_t j = 0; j < 23; ++j) m.slots[j] = (uint16_t)ram.u32_at(m.model + 2146 + 2 * j, 2);
        for (uint32_t i = 0; i < m.count && i < 105; ++i) {
            BoneAtShot bone;
            bone.address = m.bones + 288 * i;
            for (uint32_t c = 0; c < 41 && ram.u32_at(bone.address + 166 + c, 1) != 0; ++c) bone.name += (char)ram.u32_at(bone.address + 166 + c, 1);
            bone.node_parent = ram.u32_at(bone.address + 128), bone.named_parent = ram.u32_at(bone.address + 160);
            bone.parent_index = (uint16_t)ram.u32_at(bone.address + 164, 2);
            for (uint32_t k = 0; k < 16; ++k) bone.rest[k] = ram.f32_at(bone.address + 208 + 4 * k), bone.local[k] = ram.f32_at(bone.address + 4 * k);
            m.bone.push_back(bone);
        }
        out.push_back(m);
    }
    return out;
}

// A shot in the random battle's fight: the battle is built at vertical blank 994, after the
// save-data state's question and the title's music, its first battle frame comes at 1107, and its
// fight lasts 6000 frame steps.
constexpr unsigned k_skeleton_shot = 2300;

// The skeleton a fighter's model was built with, against the disc's: its bones in the file's
// order, each named and linked under its parent bone (the named parent +160 and the node's parent
// +128) or under the model's own node, its rest matrix the file's translation, which the pose
// update, with no animation playing, makes its local matrix every frame (the head's turned by the
// model's look step); `hung` is a bone whose parent the build refused, hung under the model.
void expect_fighter_skeleton(const ModelAtShot& m, uint32_t hung = ~0u) {
    const std::vector<road_disc::FighterBone>& want = road_disc::fighter_bones();
    ASSERT_EQ(m.count, want.size());
    ASSERT_EQ(m.bone.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const BoneAtShot& b = m.bone[i];
        const uint16_t p = i == hung ? 0xFFFF : want[i].parent;
        EXPECT_EQ(b.name, want[i].name) << i;
        EXPECT_EQ(b.parent_index, p) << b.name;
        EXPECT_EQ(b.named_parent, p == 0xFFFF ? 0u : m.bones + 288 * p) << b.name;
        EXPECT_EQ(b.node_parent, p == 0xFFFF ? m.model + 288 : m.bones + 288 * p) << b.name;
        const float rest[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, want[i].x, want[i].y, want[i].z, 1};
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(b.rest[k], rest[k]) << b.name << " " << k;
            // The head's rotation is the model's look step's (the head record is the bone it turns).
            if (i != 5 || k >= 12) {
                EXPECT_EQ(b.local[k], rest[k]) << b.name << " " << k;
            }
        }
    }
    // The set-up's lookups by the node-name table: the root record is the root bone, the head
    // record the head, and record slot j the bone whose name entry j holds.
    EXPECT_EQ(m.root, 0);
    EXPECT_EQ(m.head, 5);
    for (uint32_t j = 0; j < 23; ++j) {
        size_t named = 0;
        while (named < want.size() && want[named].name_entry != j) ++named;
        EXPECT_EQ(m.slots[j], named) << j;
    }
}

// The fighters' models carry skeletons: each model package holds a skeleton block of 23 bones (a
// standing figure, disc_skeleton.cpp), and the random battle's set-up of each fighter's model
// builds them: the model build (func_00151E50) runs the skeleton builder, which constructs the
// bone array, names each bone, links it under its parent (the named node's link) or under the
// model's node, and poses the rest skeleton through each bone's transform update (the bone class's
// +16, the plain node's); then the player's tables and each bone's inverse bind matrix. The set-up
// finds the root, head and record slots by the names the node-name table points at. In the fight
// every frame poses the bones (the pose update) and the stage's shadow aim finds each fighter's
// root bone.
TEST_F(Boot, TheRandomBattlesFightersBuildTheirSkeletons) {
    const BootRun r = run(k_skeleton_shot, "--press " + answer_script(k_answers_until), 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_skeleton_shot);
    expect_past_the_start(trace, k_skeleton_shot);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {"func_001598A0", "func_00151E50", "func_001522C0", "func_00142C80",
                                           "func_00142CD0", "func_00142C10", "func_001549C0", "func_00142850",
                                           "func_00151580", "func_00142C50", "func_002F9140", "func_00151620",
                                           "func_002B9690"};
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    const std::string dump = ram_dump(k_skeleton_shot);
    const std::vector<ModelAtShot> models = fighter_models_at_shot(boot_trace::read_file(dump));
    remove(dump.c_str());
    ASSERT_EQ(models.size(), 2u) << "the RAM of the shot at " << k_skeleton_shot;
    for (const ModelAtShot& m : models) {
        printf("the fighter's model %08X: %u bones at %08X, root record %u, head record %u\n", m.model, m.count, m.bones,
               m.root, m.head);
        expect_fighter_skeleton(m);
    }
}

// The random battle pairs characters 26 and 43, whose modes build companions that pose named
// parts of their fighter every frame with the fighter's animation 0 (the part animation
// companion's eight, the layout loop companion's 22). Each companion finds its parts among the
// fighter's bones by the names of its table on the disc, and its animation time grows in the
// fight at the disc's pace, a frame of the animation a frame step, wrapped by its 30 frames: the
// shots 7 blanks apart find it at 21 and 28. No listed part lies past the fighter's records (a
// name its model lacked would have posed a record far past them, and ended the fight in a read of
// no memory).
TEST_F(Boot, TheCompanionsOfCharacters26And43FindTheirPartsAmongTheirFightersBonesAndPoseThemInTheFight) {
    use_executable({{0x00410F10, 26u << 16}, {0x00410F14, 43}, {0x00410F18, 43 | 26u << 16}});
    const unsigned before = k_skeleton_shot - 7;
    const BootRun r = run(k_skeleton_shot, "--press " + answer_script(k_answers_until), 0, "KVORAN_RAM_DUMP=1",
                          std::to_string(before) + ",");
    const std::string earlier = take_ram(before);
    const std::vector<Traced> trace = checked_trace(r, k_skeleton_shot);
    EXPECT_EQ(r.output.find("its secondary animation lists are past"), std::string::npos);
    // Both companions built with their fighters' modes, then the fight's frames posing their parts.
    for (const char* built : {"func_0032CA80", "func_00340D80"})
        expect_in_order(trace, {"func_001E89F0", built, "func_002F9140", "func_00157950"}, r.output);
    EXPECT_LT(first_line(trace, "func_0032CA50"), trace.size());
    EXPECT_LT(first_line(trace, "func_00340D50"), trace.size());
    const std::string bytes = take_ram(k_skeleton_shot);
    const RamDump ram{bytes};
    ASSERT_TRUE(ram.whole());
    const BattleAtShot battle = battle_at_shot(bytes);
    ASSERT_TRUE(battle.read);
    EXPECT_EQ(battle.step, 4u);  // still in its fight
    const struct {
        uint32_t id, table, parts;
    } want[2] = {{26, 0x004DEA70, 8}, {43, 0x004DF1D0, 22}};
    const std::vector<ModelAtShot> models = fighter_models_at_shot(bytes);
    ASSERT_EQ(models.size(), 2u);
    for (size_t side = 0; side < 2; ++side) {
        const uint32_t model = models[side].model, companion = ram.u32_at(model + 4020);
        EXPECT_EQ(ram.u32_at(model + 918, 2), want[side].id) << side;
        ASSERT_NE(companion, 0u) << side;
        EXPECT_EQ(ram.u32_at(companion + 20), want[side].table) << side;
        for (uint32_t k = 0; k < want[side].parts; ++k) {  // the bones in their order
            EXPECT_EQ(ram.u32_at(companion + 28 + 2 * k, 2), k) << side << " " << k;
        }
        const float time = ram.f32_at(companion + 24), time_before = RamDump{earlier}.f32_at(companion + 24);
        printf("side %zu, character %u: its companion %08X poses %u parts, animation time %g (%g at the shot before)\n", side,
               want[side].id, companion, want[side].parts, time, time_before);
        EXPECT_EQ(time_before, 21.0f) << side;
        EXPECT_EQ(time, 28.0f) << side;
        expect_fighter_skeleton(models[side]);
    }
}

// A fighter's model whose bone links under itself: model 0's file on the disc with the waist (bone
// 1) naming bone 1 as its parent. The skeleton builder refuses the link, which would close a cycle
// (every walk of the tree would follow it for ever, and the dirty mark that the link makes ended
// the host process on its stack), tells it once and hangs the waist under the model; the battle
// goes on into its fight and the run ends at its shot.
TEST_F(Boot, AFightersBoneLinkedUnderItselfHangsUnderTheModelAndTheBattleGoesOn) {
    ASSERT_TRUE(fixtures::write_file(
        dir_ + "/game.iso", road_disc::image_with(road_disc::movie(KVORAN_ROAD_MOVIES),
                                                  {{road_disc::k_fighter_files, road_disc::fighter_model(1, 1)}})));
    const BootRun r = run(k_skeleton_shot, "--press " + answer_script(k_answers_until), 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_skeleton_shot);
    expect_past_the_start(trace, k_skeleton_shot);
    printf("kvoran's exit status: %d\n", r.status);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const auto told = tagged(r.output, "element2d");
    ASSERT_EQ(told.size(), 1u) << r.output;
    printf("its message: [element2d %u] %s\n", told[0].first, told[0].second.c_str());
    EXPECT_NE(told[0].second.find(": parent 1 is the bone itself or lies below it, hung under the model"), std::string::npos)
        << told[0].second;
    EXPECT_LT(first_line(trace, "func_002F9140"), trace.size()) << from_fatal(r.output);  // the fight's battle frames
    const std::string dump = ram_dump(k_skeleton_shot);
    const std::vector<ModelAtShot> models = fighter_models_at_shot(boot_trace::read_file(dump));
    remove(dump.c_str());
    ASSERT_EQ(models.size(), 2u) << "the RAM of the shot at " << k_skeleton_shot;
    // The fighter of model 0 (the random battle pairs models 0 and 2) has the waist under its model.
    size_t damaged = 0;
    for (size_t s = 0; s < 2; ++s)
        if (models[s].bone.size() > 1 && models[s].bone[1].parent_index == 0xFFFF) ++damaged;
    ASSERT_EQ(damaged, 1u);
    for (const ModelAtShot& m : models) {
        const bool hung = m.bone.size() > 1 && m.bone[1].parent_index == 0xFFFF;
        expect_fighter_skeleton(m, hung ? 1 : ~0u);
        char bone[16];
        snprintf(bone, sizeof bone, "bone %08X", m.bones + 288);
        if (hung) { EXPECT_EQ(told[0].second.rfind(bone, 0), 0u) << told[0].second; }
    }
}

// The long run: with the selection's rotation at the random battle at every turn, each title
// that closes on its own leads to a random battle, whose unattended match ends after its 6000
// frame steps, and the flow goes back to the title through state 7; three times. The heap at each
// close of the title (the title released, the next battle not yet built) is printed: after the
// first round trip, which fills what the game keeps, every trip leaves it as it found it, and the
// frame records keep coming throughout.
constexpr unsigned k_long_blanks = 23500;

TEST_F(Boot, TheTitleAndARandomBattleInTurnThreeTimesLeaveTheHeapAsTheyFoundIt) {
    use_executable(road_disc::flow_battles_in_turn());
    const BootRun r = run(k_long_blanks, "--press " + answer_script(k_answers_until), 0, "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=13CAA8",
                          std::to_string(k_first_battle_shot) + ",");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_long_blanks);
    expect_past_the_start(trace, k_long_blanks);
    EXPECT_EQ(r.status, 0) << r.output.substr(r.output.size() > 20000 ? r.output.size() - 20000 : 0);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    // The room of the scene root's child array in the first battle and at the end of the run, in
    // the battle after the last close, bounds its room at the closes after the first trip.
    const unsigned room_in_the_battle = scene_root_room(RamDump{take_ram(k_first_battle_shot)}),
                   room_at_the_end = scene_root_room(RamDump{take_ram(k_long_blanks)});
    std::vector<unsigned> closes;
    std::vector<heap_check::HeapAt> trips;
    for (const auto& [vblank, text] : tagged(r.output, "heap")) {
        printf("the title's close at vertical blank %u: %s\n", vblank, text.c_str());
        if (!closes.empty()) {
            trips.push_back(heap_check::heap_at("the title's close " + std::to_string(closes.size()), text, room_in_the_battle,
                                                room_at_the_end));
        }
        closes.push_back(vblank);
    }
    ASSERT_EQ(closes.size(), 4u) << r.output.substr(r.output.size() > 20000 ? r.output.size() - 20000 : 0);
    EXPECT_LT(closes[0], k_first_battle_shot);
    EXPECT_GT(closes[1], k_first_battle_shot);
    heap_check::expect_the_heap_as_first_found(trips);
    // The frame records come on successive vertical blanks, with no stretch of more than three
    // blanks without one, up to the battle after the last close of the title.
    const std::vector<unsigned> blanks = record_blanks(r.frames);
    ASSERT_FALSE(blanks.empty()) << r.output.substr(r.output.size() > 20000 ? r.output.size() - 20000 : 0);
    EXPECT_GT(blanks.back(), closes.back());
    EXPECT_EQ(longest_gap(blanks, 300), 3u);
}

// DOWN presses held long enough for the game's frames to see them, every two seconds from the
// vertical blank `from` on, after the answers at the start: the drum menu reaches its input state
// at blank 746, and the first DOWN, at 800, turns its drum, the later ones turn it on.
std::string downs_from(unsigned from, unsigned blanks) {
    std::string script = answer_script(k_answers_before_the_drum);
    for (unsigned v = from; v + 40 < blanks; v += 120) script += "," + std::to_string(v) + ":DOWN:12";
    return script;
}

constexpr unsigned k_menu_blanks = 1450, k_down_at = 800;

// The first title, after the variant select and the save-data state's question, opening its drum
// menu at once (the last menu result 0 on the disc): the title
// builds its scene, skips its prompt and opens the menu at entry 0 with the scene's launcher,
// controller and sound set; the title's sprite spawner draws its particles into the title's
// LayoutScreen. The menu's set-up builds its cursor graph over the seven records, its 2D layer
// and 3D background views, its display list, background node, controller, sprite owners, help
// text handle and fade panel; its step waits for the launcher's backdrop, builds the help text
// (a centred boxed text whose text sprite is placed from the window layout record), asks for its
// stream and waits two seconds; it then sets up its six sprite owners and their records from the
// owner table, fades the picture behind it, starts the 3D backdrop in its background view (the
// scene layout hung under the scene root, whose walk updates its node from then on), places the
// drum entries, types the help text and opens to its input state. A DOWN press then moves the cursor to the next entry: the menu plays
// its cue and turns the drum, cross-fading the two pictures of the full-screen owner (the later
// presses turn it on).
TEST_F(Boot, TheFirstTitleOpensItsDrumMenuAtOnceAndAPressTurnsTheDrum) {
    use_executable(road_disc::flow_menu_at_once());
    const BootRun r = run(k_menu_blanks, "--press " + downs_from(k_down_at, k_menu_blanks));
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_menu_blanks);
    expect_past_the_start(trace, k_menu_blanks, k_answers_before_the_drum);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << r.output;
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {
        "func_0013D450+0x140", "func_00236450", "func_00164EB0", "func_00323140", "func_0022BDB0",
        "func_00322300", "func_00322270", "func_002360A0", "func_00235B80", "func_00236090", "func_0031F810",
        "func_0031F2B0", "func_0031F200", "func_003B7C20", "func_003B7B50", "func_003B7C40", "func_003B79C0",
        "func_002335B0", "func_0029FEA0", "func_002A3820", "func_00311150", "func_00311050", "func_00178800",
        "func_00178760", "func_0030D290", "func_00233E10", "func_00236190", "func_00165FD0",
        // state 0: the help text, its layout and its stream (the text sprite's placement, canvas clear
        // and message selection ran first for the save-data state's caption: the trace names a
        // function where it first runs)
        "func_00310D60", "func_00174660", "func_00174300", "func_0016DE70", "func_00144B00", "func_00155F20",
        "func_00145050", "func_00145060", "func_00145070",
        "func_001B6E20", "func_0030FB30", "func_001740C0",
        // state 0x0100: the sprite owners and their records
        "func_0030FCB0", "func_0030F8B0", "func_0030FAA0", "func_0030F9E0", "func_0030EC50", "func_0030F550",
        "func_0030E710", "func_0030E910", "func_0030E810", "func_0030EB90", "func_0031F2F0",
        // states 0x0101 to 0x0103: the fade, the 3D backdrop started in the background view and hung
        // under the scene root, the drum entries, the help text (whose typing the caption ran first)
        "func_0030CCB0", "func_0019EE50", "func_00168280", "func_00161EA0", "func_00162560", "func_00310F10",
        "func_002337F0",
        // states 0x0200 and 0x0201: at rest, the glow pulse and the cursor read
        "func_00233380", "func_0031F4B0", "func_0016F130", "func_0031F3F0"};
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;
    // The backdrop's builder ran its steps to the grid pass over its one cell, which the menu
    // waited for through the launcher.
    for (const char* name : {"func_00165F10", "func_0016A2D0", "func_001697B0", "func_00169290", "func_00163AE0",
                             "func_00165FD0", "func_00166270"})
        EXPECT_EQ(thread_of(trace, name), engine) << name;
    // The title's spawner launched its particles and the title's layer drew them.
    EXPECT_LT(first_line(trace, "func_00322270"), first_line(trace, "func_0014D300")) << r.output;
    EXPECT_EQ(thread_of(trace, "func_0014D300"), engine);
    // The drum turns only after the press: its cue (the first sound cue of the menu) and the
    // full-screen owner's size update of the turning state come after it, at the blank after the
    // first DOWN's, and after the input state had read the pads at rest.
    const size_t cue = first_line(trace, "func_00313770"), turn = first_line(trace, "func_0030F310");
    ASSERT_LT(turn, trace.size()) << r.output;
    ASSERT_LT(cue, turn) << r.output;
    EXPECT_EQ(trace[cue].vblank, k_down_at + 1) << r.output;
    EXPECT_LT(first_line(trace, "func_0031F4B0"), cue) << r.output;
    EXPECT_EQ(trace[turn].thread, engine);
}

// CROSS presses every second from the vertical blank `from` on, after the answers at the start.
std::string crosses_from(unsigned from, unsigned blanks) {
    std::string script = answer_script(k_answers_before_the_drum);
    for (unsigned v = from; v + 20 < blanks; v += 60) script += "," + std::to_string(v) + ":CROSS:8";
    return script;
}

// The versus' fight: it starts at blank 1795, after the save-data state's question, and its clock
// (60 seconds, the options' time limit 600) runs out some 3600 frames later, when the post-match
// menu opens (at blank 5442). Its answer comes well after that, at k_answer_at: UP from the first
// item wraps to the third, "back to the title", which CROSS confirms; the title is back some 40
// blanks later. The second versus starts from that title (its drum menu again at once at the
// versus) with CROSS presses from k_again_from, and its menu is answered the same way at
// k_second_answer_at.
constexpr unsigned k_versus_blanks = 13550, k_answer_at = 6850, k_again_from = 7250, k_second_answer_at = 13250;
// RAM at two shots of the fight, 80 blanks apart; RIGHT held on the first pad for a second every
// five seconds from k_rights_from on, in the fight.
constexpr unsigned k_fight_shots[2] = {4650, 4730}, k_rights_from = 3450, k_rights_to = 5650;
// RAM just before the first RIGHT and just after it was released, and while the post-match menu
// waits for its answer.
constexpr unsigned k_press_shots[2] = {k_rights_from - 20, k_rights_from + 80}, k_result_shot = k_answer_at - 100;


// The first title opening its drum menu at once at the versus (the last menu result 1): a CROSS
// press confirms the entry, the menu plays its confirmation (the burst glow, the confirmation
// owner's move, the white flash) and closes: its owners, help text, 3D scene and fade panel are
// asked to close and report closed, and its release destroys them. The title reads the confirmed
// value and ends, releasing its loader, launcher and backdrop; the flow's selection state turns
// the value into state 12, the battle loop, whose first step asks the mode menu's default mode and
// opens the character select: the select scene is built (its cursor graphs over the character
// table, its views, fade panel and sound player) and its step starts the select music, the voice
// records and its companion, the looping scene behind it. The select's slot data loaders read each
// side's cells, both sides enter, and the presses (the first gamepad's only) choose the mode, each
// side's character and the follow-up; the select ends through its teardown and the loop's step
// 1024 builds the BattleState, whose set-up builds the battle's objects, both fighters (the
// first with the pad's controller, the second the computer's), their models and modes, the HUD
// and the clash event. The step between fights has the clash event play its call before the
// fight: the cue picks the answered exchange, the event waits for its parts, the start builds the
// scene, which the dispatcher plays through the scenes 40 to 43 handler to its end, and the event
// closes and winds down. The fight then starts: its set-up places the fighters, the fight call
// (its message task loading its package and layout and playing its script holder) plays, and the
// fight's frames run the clock: every battle frame reads both pads, runs the controllers and
// draws both fighters. RIGHT held on the first pad drives side 0's controller, whose decision
// requests a state of 4 to 7, whose event script moves the fighter by an offset (the battle's
// placement holds its position where the shots read it), and back at rest once it is released.
// The clock runs out and the time-out decides the round (both lives whole: a draw): the battle
// goes on to its main update, where both fighters are settled (their state scripts mark them),
// no side has a further fight, the match-end calls are made and the post-match menu is built and
// added under the battle. Its step asks for its text file, builds its mode-menu widget with the
// three items, lays it out, sets its cursor, places its frame and shows it (its file read by
// index); the widget's node joins the object tree, whose step fades it in, and its update places
// the cursor highlight. The answer (the third item) hides the menu, whose fade-out ends in the
// removal of its part, items and highlight; the task takes the answer and deletes the widget, the
// battle deletes the task and tears itself down (its components detached and waited for, the HUD,
// event and fighters released); the battle loop reads the battle's exit byte, deletes it and ends,
// and the flow's selection state builds the title again, which draws to the end of the run.
TEST_F(Boot, TheDrumMenuConfirmsTheVersusWhoseSelectAndMatchEndBackAtTheTitle) {
    use_executable(road_disc::flow_versus_at_once());
    const unsigned from = k_fight_shots[0] - 200, to = from + 60;
    std::string earlier, rights;
    for (unsigned s : k_press_shots) earlier += std::to_string(s) + ",";
    for (unsigned s : k_fight_shots) earlier += std::to_string(s) + ",";
    earlier += std::to_string(k_result_shot) + ",";
    for (unsigned v = k_rights_from; v < k_rights_to; v += 300) rights += "," + std::to_string(v) + ":RIGHT:60";
    rights += "," + std::to_string(k_answer_at) + ":UP:8," + std::to_string(k_answer_at + 40) + ":CROSS:8";
    for (unsigned v = k_again_from; v < k_again_from + 2600; v += 60) rights += "," + std::to_string(v) + ":CROSS:8";
    rights += "," + std::to_string(k_second_answer_at) + ":UP:8," + std::to_string(k_second_answer_at + 40) + ":CROSS:8";
    const BootRun r = run(k_versus_blanks, "--press " + crosses_from(k_down_at, k_rights_from - 100) + rights, 0,
                          "KVORAN_HEAP_LOG=237340 KVORAN_RAM_DUMP=1 KVORAN_TRACE_COUNT=" + std::to_string(from) + "," + std::to_string(to), earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_versus_blanks);
    expect_past_the_start(trace, k_versus_blanks, k_answers_before_the_drum);
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {
        "func_0013D450+0x140", "func_00233E10", "func_0031F4B0",
        // the confirmation and the closing of the menu
        "func_0013DC10", "func_002330C0", "func_0016D4F0", "func_0030EB20", "func_00310EB0", "func_00174940",
        "func_0030E880", "func_00310FD0", "func_00236140", "func_001685F0", "func_00233B60", "func_003110C0",
        "func_00174500", "func_00177DD0", "func_00139790", "func_0016E850", "func_003B8960",
        // the title's end and the flow's battle loop
        "func_00237270", "func_00233D60", "func_0019E9A0", "func_001638B0", "func_002363A0",
        "func_0013C900+0x148", "func_0013D450+0x22c", "func_0017BE30", "func_001F04B0", "func_0017E130",
        // the character select
        "func_00178930", "func_00178330", "func_0017C070", "func_001755E0", "func_002CE600", "func_001B78A0",
        "func_002CDED0", "func_0019B430", "func_0019A0F0", "func_001972A0", "func_0017BAD0", "func_001B84F0",
        "func_00195060",
        // the sides' cells, the choices, the follow-up and the select's end
        "func_0017B920", "func_0017B5C0", "func_0017C3D0", "func_0017EB60", "func_002FA470", "func_002F9E50",
        // the battle's set-up: both fighters with their controllers, the step between fights
        "func_002F5480", "func_003015B0", "func_00301560", "func_00315820", "func_00316F20", "func_002F3B10",
        // the call before the fight: the cue, the wait for the event's parts, the start and its
        // scene, the scene played to its end, the display step, the wind-down and the event's end
        "func_00323FE0", "func_001C2ED0", "func_00323E90", "func_001C39F0", "func_00323F70", "func_001C25B0",
        "func_001BFE20", "func_001BE9C0", "func_001C2080", "func_001C15D0", "func_001C1DF0", "func_00323E60",
        // the fight: its step, the battle frame with both pads read, the fight call's message and
        // its script holder (whose track's start ran first for the title's script), the fight's
        // frames with the event, pause and round checks
        "func_002F2BA0", "func_002F9140", "func_0023C830", "func_0035C080", "func_002DC180", "func_002DC380",
        "func_002F16E0", "func_002F65C0", "func_002F2630",
        // RIGHT pressed: side 0's decision requests a state, whose event script moves the fighter
        "func_002E9DD0", "func_002FB420", "func_002E8EC0",
        // the time-out (step 7, the main update): both fighters settled, no further fight, the
        // match-end calls, and the post-match menu built and added under the battle
        "func_002ECE50", "func_002F24E0", "func_002ECAD0", "func_002EF6D0", "func_003107E0", "func_00310770",
        // the post-match menu's task: its file asked, its mode-menu widget built (the widget's build,
        // layout, cursor, fade and removal ran first for the save-data state's yes/no window, a
        // subclass of it: the trace names a function where it first runs)
        "func_003104D0", "func_00224180",
        // the answer taken and the task's deletion
        "func_0017E420", "func_002EF270",
        // the battle's teardown: components detached and waited for, the HUD, the event and the
        // fighters released; the battle loop's end and the flow's selection state again
        "func_002F1EE0", "func_002F9A80", "func_002F1EE0+0x88", "func_002F1EE0+0xc4", "func_0031C510",
        "func_002F1EE0+0x4a8", "func_002F1EE0+0x574", "func_002F24D0", "func_001F0410"};
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;
    // Back at rest once RIGHT is released: the rest query asked.
    EXPECT_EQ(thread_of(trace, "func_00301280"), engine);
    // The decision's first request came with the first RIGHT, at the blank it was pressed.
    const size_t request = first_line(trace, "func_002E9DD0");
    ASSERT_LT(request, trace.size());
    const unsigned asked = trace[request].vblank;
    EXPECT_EQ(asked, k_rights_from) << r.output;

    // The first RIGHT moved side 0's fighter forward along the battle line, towards the other
    // fighter (at x 80), on the floor: its x grew by 2 a frame of the 60 that RIGHT was held, from
    // -80 to 40, its height and z stayed.
    // RAM at a shot, read and put away (32 MiB each).
    const auto battle_at = [&](unsigned blank) { return battle_at_shot(take_ram(blank)); };
    BattleAtShot press[2];
    for (int k = 0; k < 2; ++k) {
        press[k] = battle_at(k_press_shots[k]);
        ASSERT_TRUE(press[k].read) << "the RAM of the shot at " << k_press_shots[k];
        printf("vertical blank %u: side 0 at (%g, %g, %g) in state %u\n", k_press_shots[k], press[k].position[0],
               press[k].position[1], press[k].position[2], press[k].state);
    }
    EXPECT_FLOAT_EQ(press[0].position[0], -80.0f);
    EXPECT_FLOAT_EQ(press[1].position[0], 40.0f);
    for (int k = 1; k < 3; ++k) EXPECT_NEAR(press[1].position[k], press[0].position[k], 0.01f) << k;

    // The fight's frames: in a second of them the fight step ran a battle frame each vertical
    // blank, and every battle frame drew both fighters.
    const std::map<std::string, unsigned> counts = entry_counts(r.output);
    const auto count = [&](const char* name) { return counts.count(name) ? counts.at(name) : 0u; };
    EXPECT_EQ(count("func_002F9140"), 60u) << r.output;
    EXPECT_EQ(whole_frames(counts, {{"func_002F2BA0", 1}, {"func_002F9140", 1}, {"func_001E6F80", 2}}), 60)
        << count("func_002F2BA0") << " fight steps, " << count("func_002F9140") << " battle frames, " << count("func_001E6F80")
        << " fighters' draws\n" << r.output;

    // The clock runs in the fight's frames (the fight step's phase 41), from the time limit down:
    // a tenth of a second for each six blanks of frame steps, one a blank: between the two shots,
    // 80 blanks apart, the game's count at their frame steps (4648 and 4728) moved by 80, which
    // took 80 / 6 off the clock (to the rounding of its float sums).
    BattleAtShot fight[2];
    for (int k = 0; k < 2; ++k) {
        fight[k] = battle_at(k_fight_shots[k]);
        ASSERT_TRUE(fight[k].read) << "the RAM of the shot at " << k_fight_shots[k];
        EXPECT_EQ(fight[k].step, 4u) << k;
        EXPECT_EQ(fight[k].phase, 41u) << k;
        EXPECT_EQ(fight[k].limit, 600u);
        printf("vertical blank %u: remaining time %g, side 0 at (%g, %g, %g) in state %u\n", k_fight_shots[k],
               fight[k].remaining, fight[k].position[0], fight[k].position[1], fight[k].position[2], fight[k].state);
    }
    // Each shot's RAM is the guest's at the shot's vertical blank: the game's own count of the
    // blanks (which its engine thread counts from the message the interrupt posts) differs between
    // two shots by the blanks between them.
    const auto expect_blanks_between = [](unsigned shot_from, unsigned shot_to, unsigned count_from, unsigned count_to) {
        printf("the game's count of the blanks %u at the shot at %u, %u at %u\n", count_from, shot_from, count_to, shot_to);
        EXPECT_EQ(count_to - count_from, shot_to - shot_from)
            << "the game's count from the shot at " << shot_from << " to the shot at " << shot_to;
    };
    expect_blanks_between(k_fight_shots[0], k_fight_shots[1], fight[0].blanks, fight[1].blanks);
    expect_blanks_between(k_press_shots[1], k_fight_shots[0], press[1].blanks, fight[0].blanks);
    expect_blanks_between(k_press_shots[0], k_press_shots[1], press[0].blanks, press[1].blanks);
    EXPECT_LT(fight[1].remaining, fight[0].remaining);
    EXPECT_GT(fight[1].frame_blank, fight[0].frame_blank);
    const float lost = fight[0].remaining - fight[1].remaining;
    printf("the clock lost %g over the frame steps of vertical blanks %u to %u (the first shot's frame step %g)\n", lost,
           fight[0].frame_blank, fight[1].frame_blank, fight[0].frame_step);
    EXPECT_EQ(fight[0].frame_blank, 4648u);
    EXPECT_EQ(fight[1].frame_blank, 4728u);
    EXPECT_EQ(fight[0].frame_step, 1.0f);
    EXPECT_NEAR(lost, 80.0f / 6.0f, 0.001f);
    EXPECT_LT(fight[0].remaining, 600.0f);
    EXPECT_GT(fight[1].remaining, 0.0f);

    // The round was decided by the time-out, as a draw: while the post-match menu waits for its
    // answer the battle is in step 7 (the time-out's), with the clock run out, the time-out and
    // draw bytes set, no double knock-out and nobody the winner; nobody was hit, so both lives are
    // whole, as they were in the fight.
    const std::string result_dump = take_ram(k_result_shot);
    const BattleAtShot result = battle_at_shot(result_dump);
    ASSERT_TRUE(result.read) << "the RAM of the shot at " << k_result_shot;
    printf("vertical blank %u: step %u phase %u, remaining time %g, time-out %u, draw %u, double knock-out %u, winner %d, "
           "lives %g and %g\n",
           k_result_shot, result.step, result.phase, result.remaining, result.time_out, result.draw,
           result.double_knock_out, result.winner, result.life[0], result.life[1]);
    EXPECT_EQ(result.step, 7u);
    EXPECT_LE(result.remaining, 0.0f);
    EXPECT_EQ(result.time_out, 1u);
    EXPECT_EQ(result.draw, 1u);
    EXPECT_EQ(result.double_knock_out, 0u);
    EXPECT_EQ(result.winner, -1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(fight[0].life[k], 0.0f) << k;
        EXPECT_EQ(result.life[k], fight[0].life[k]) << k;
    }

    // The post-match menu reads its text file by the file's index; the answer takes the flow back
    // to the title (the title's second build, the first being the one before the versus), with no
    // fatal dump. The second versus runs through its select and match to the title again, which
    // draws on; that round trip leaves the heap as the first left it (the room of the scene root's
    // child array at the first match's result and at the end of the run bounds its room at both).
    EXPECT_EQ(r.output.find("read of file 0 refused: the file holds no request slot"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const auto titles = tagged(r.output, "heap");
    ASSERT_EQ(titles.size(), 3u) << r.output;
    const unsigned answered = trace[first_line(trace, "func_0017E420")].vblank;
    EXPECT_GE(answered, k_answer_at) << r.output;
    EXPECT_GT(titles[1].first, answered) << r.output;
    EXPECT_GT(titles[2].first, k_second_answer_at) << r.output;
    for (const auto& [vblank, text] : titles) printf("the title at vertical blank %u: %s\n", vblank, text.c_str());
    const unsigned room_at_the_result = scene_root_room(RamDump{result_dump}),
                   room_at_the_end = scene_root_room(RamDump{take_ram(k_versus_blanks)});
    heap_check::expect_the_heap_as_first_found(
        {heap_check::heap_at("the title after the first versus", titles[1].second, room_at_the_result, room_at_the_end),
         heap_check::heap_at("the title after the second", titles[2].second, room_at_the_result, room_at_the_end)});
    const std::vector<unsigned> blanks = record_blanks(r.frames);
    ASSERT_FALSE(blanks.empty()) << r.output;
    EXPECT_GT(blanks.back(), titles[2].first + 200) << r.frames;
    // From the first answer, through the teardown and the title's build, the records keep coming,
    // one a vertical blank.
    EXPECT_EQ(longest_gap(blanks, answered, titles[1].first + 300), 1u) << r.frames;
}


constexpr unsigned k_player_blanks = 2800;

// The player's road from entry, by presses alone on the disc as written (no word of the flow or of
// the last menu result overridden): the variant select takes CROSS, the save-data state asks
// whether to load and UP and CROSS answer, the movie plays, the selection state builds the title,
// whose prompt waits for its script's one track to play out and then for START while the title
// music plays; START opens the drum menu at the story (the first title clears the last menu result to
// 0), which starts the 3D backdrop and opens to its input state; DOWN turns the drum to the
// versus and CROSS confirms it; the title ends with the result 1, the flow's selection state goes
// to state 12, the battle loop, whose step opens the character select, which steps on waiting for
// the players. The title never closed on its music (the rotation's case never ran), and kvoran
// ends with 0 at the last shot.
TEST_F(Boot, ThePlayersPressesCarryTheFlowFromEntryThroughTheTitlesPromptAndTheDrumIntoTheVersusSelect) {
    const BootRun r = run(k_player_blanks, "--press " + player_presses_to_select(), 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_player_blanks);
    expect_past_the_start(trace, k_player_blanks);
    expect_the_drum_ready(trace);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const int engine = thread_of(trace, "func_002A7900");
    const size_t at = in_order(trace, engine, k_player_road);
    EXPECT_EQ(at, k_player_road.size()) << (at < k_player_road.size() ? k_player_road[at] : "") << "\n" << r.output;
    EXPECT_NE(r.output.find("] playing OPEN.MPG"), std::string::npos) << r.output;
    EXPECT_EQ(first_line(trace, "func_0013C900+0x1a8"), trace.size()) << "the title closed on its music";
    // The prompt waited for the press: the drum menu came with a START, after the prompt's first
    // question; the drum turned with the DOWN and was confirmed after it.
    EXPECT_GE(blank_of(trace, "func_002360A0"), k_player_start_from) << r.output;
    EXPECT_GT(blank_of(trace, "func_002360A0"), blank_of(trace, "func_0022BB60")) << r.output;
    EXPECT_GE(blank_of(trace, "func_0030F310"), k_player_down_at) << r.output;
    EXPECT_GE(blank_of(trace, "func_0013DC10"), k_player_confirm_at) << r.output;
    printf("the prompt at vertical blank %u, the drum menu at %u, turned at %u, confirmed at %u, the select at %u\n",
           blank_of(trace, "func_0022BB60"), blank_of(trace, "func_002360A0"), blank_of(trace, "func_0030F310"), blank_of(trace, "func_0013DC10"),
           blank_of(trace, "func_001755E0"));

    // At the end: the flow in state 12 with its battle loop as its child, waiting for its select
    // (step 513), whose scene is up; the title kept the versus' entry, 1, as the last menu result.
    const FlowAtShot end = flow_at_shot(take_ram(k_player_blanks));
    ASSERT_TRUE(end.read) << "the RAM of the last shot";
    printf("the flow in state %d, its child's class %08X at step %u, the select's class %08X at step %X, the last menu "
           "result %d\n",
           end.state, end.child_table, end.loop_step, end.select_table, end.select_step, end.last_menu_result);
    EXPECT_EQ(end.state, 12);
    EXPECT_EQ(end.child_table, 0x004D1C90u);
    EXPECT_EQ(end.loop_step, 513u);
    EXPECT_EQ(end.select_table, 0x004CAE10u);
    EXPECT_EQ(end.last_menu_result, 1);
}

// The save-data state after the variant select (state 5 on the disc): the flow's SaveFlow subclass
// is built and set up, its package arrives and its caption (the labelled window with its frame
// widget, label and corner icon) is built; the load flow finds no save on the card and hands over
// to the entry flow, which asks whether to load through the yes/no window. The window's item list
// is set up with its two answers and its cursor highlight, its cursor moved to the second answer,
// and the list's update reads the window's item column offsets (a pair of floats by value), places
// the highlight and fades the window in. UP moves the cursor to the first answer, which CROSS
// takes: the window fades out and is destroyed, and the flow goes on without the card: it looks
// for the bonus save's folder only, as its exit does for a load, not for the game's own save
// again, and ends; the top-level flow releases it (its caption, its buffers, its card socket
// closed) and goes on to state 6, the movie, and then to the title. The presses come long after
// the question has faded in (its window opens at blank 307 and takes the start's answers from 380
// on), which waits for them, each after a shot that finds it ready for the press.
struct QuestionAtShot {
    bool read = false;
    unsigned flow_state = 0, child_table = 0, card_state = 0, status = 0, window_table = 0;
    unsigned items = 0, count = 0, rows = 0, cursor = 0, decided = 0;
};
QuestionAtShot question_at_shot(const std::string& dump) {
    QuestionAtShot q;
    const RamDump ram{dump};
    const uint32_t flow = flow_task_at(ram);
    if (!ram.whole() || flow == 0) return q;
    q.read = true;
    q.flow_state = ram.u32_at(flow + 60);
    const uint32_t card = ram.u32_at(flow + 64);
    if (card == 0) return q;
    q.child_table = ram.u32_at(card + 56);
    q.card_state = ram.u32_at(card + 1278, 2), q.status = ram.u32_at(card + 1284, 2);
    const uint32_t w = ram.u32_at(card + 1248);
    if (w == 0) return q;
    q.window_table = ram.u32_at(w + 56);
    q.items = ram.u32_at(w + 148, 2);
    q.count = ram.u32_at(w + 168, 2), q.rows = ram.u32_at(w + 170, 2), q.cursor = ram.u32_at(w + 172, 2);
    q.decided = ram.u32_at(w + 180, 1);
    return q;
}

TEST_F(Boot, TheSaveDataStatesQuestionOpensOnItsSecondAnswerAndUpAndCrossTakeTheFirstOnToTheTitle) {
    const unsigned blanks_run = 1600, up_at = 1100, cross_at = 1150, before_up = 1080, before_cross = 1130;
    const std::string presses = cross_script() + "," + std::to_string(up_at) + ":UP:10," + std::to_string(cross_at) + ":CROSS:8";
    const BootRun r = run(blanks_run, "--press " + presses, 0, "KVORAN_HEAP_LOG=237340 KVORAN_RAM_DUMP=1",
                          std::to_string(before_up) + "," + std::to_string(before_cross) + ",");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, blanks_run);
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {
        "func_0013D450+0x110", "func_0013CD40", "func_0013CF80", "func_002D9D90", "func_0013CF50", "func_002D9C50",
        "func_002D99B0", "func_002BB8B0", "func_002BB420", "func_00228990", "func_002286A0", "func_00228640",
        "func_001454D0", "func_001450F0", "func_002BB2D0", "func_002D98E0", "func_002D7490", "func_002D5F50",
        "func_002D9790", "func_002265B0", "func_00223E40", "func_00225F70", "func_00227260", "func_00226C70",
        "func_0013BA20", "func_002284F0", "func_00225880", "func_00223FD0", "func_00224300", "func_001AA420",
        "func_00226840",
        // the answer: the window faded out and destroyed; the flow's release, its destructor and the
        // card socket's close
        "func_00225740", "func_002D6E30", "func_002D9CD0", "func_0013DAD0", "func_002DCFA0",
        // the movie state, then the selection state and the title
        "func_0013D450+0x130", "func_0013D450+0x140", "func_00237340", "func_00236450"};
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;
    EXPECT_GE(blank_of(trace, "func_00225740"), cross_at) << "the window faded out once answered";
    EXPECT_NE(r.output.find("] playing OPEN.MPG"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);

    // Before UP: the flow in state 5 with its SaveFlow subclass as its child, the entry flow waiting
    // for the answer to status message 18's question, the window's two answers with its cursor on
    // the second; before CROSS, on the first, the question still open.
    const QuestionAtShot asked = question_at_shot(take_ram(before_up)), moved = question_at_shot(take_ram(before_cross));
    ASSERT_TRUE(asked.read && moved.read);
    printf("the question at blank %u: card flow state %02X, status %u, %u items, cursor %u of %u (%u rows); at blank %u: "
           "cursor %u, decided %u\n",
           before_up, asked.card_state, asked.status, asked.items, asked.cursor, asked.count, asked.rows, before_cross,
           moved.cursor, moved.decided);
    for (const QuestionAtShot* q : {&asked, &moved}) {
        EXPECT_EQ(q->flow_state, 5u);
        EXPECT_EQ(q->child_table, 0x004C89B0u);
        EXPECT_EQ(q->card_state, 0x11u);
        EXPECT_EQ(q->status, 18u);
        EXPECT_EQ(q->window_table, 0x004DC9F0u);
        EXPECT_EQ(q->items, 2u);
        EXPECT_EQ(q->count, 2u);
        EXPECT_EQ(q->rows, 2u);
        EXPECT_EQ(q->decided, 0u);
    }
    EXPECT_EQ(asked.cursor, 1u) << "the window opens on the second answer";
    EXPECT_EQ(moved.cursor, 0u) << "UP moved the cursor to the first answer";

    // The first answer's road: after the load flow's listing of the save's folder, the card is
    // asked for the bonus save's folder only.
    const size_t own = r.output.find("] list /BESLES-90817ASTREON: 0"), bonus = r.output.find("] list /BESLES-90816BONUS: 0");
    ASSERT_NE(own, std::string::npos) << r.output;
    EXPECT_NE(bonus, std::string::npos) << r.output;
    EXPECT_GT(bonus, own);
    EXPECT_EQ(r.output.find("] list /BESLES-90817ASTREON", own + 1), std::string::npos) << "the card checked again";
    // The title draws on: frame records come after its build to the end of the run.
    const auto titles = tagged(r.output, "heap");
    ASSERT_EQ(titles.size(), 1u) << r.output;
    const std::vector<unsigned> blanks = record_blanks(r.frames);
    ASSERT_FALSE(blanks.empty()) << r.output;
    EXPECT_GT(blanks.back(), titles[0].first + 200) << r.frames;
}

// START in the versus' fight, on the first pad, after the select's presses: the pause check finds
// the pad's controller of side 0 (its kind 0) and stops the battle's time (the rate of the time
// tree's root 0.0); the fight step opens the pause menu, whose item list loads its text package,
// sets up its four items, frame and header picture and is shown; the battle's clock stands while
// the menu is up. CROSS on the first item, the resume: the decision hook hides the list, its
// fade-out ends, the menu reads the item's value and ends, and the battle restores the rate 1.0,
// deletes the menu and goes back to the fight, whose clock runs again.
// A second START opens the menu again. DOWN and CROSS choose the second item, the fighter's command
// list: the menu hides its list and opens the text list window, which reads the character's text
// file and shows its rows; CROSS closes it and the list is back, its cursor on the item chosen. Two
// DOWNs and CROSS choose the fourth item, which asks whether to leave: the question's window and
// its two answers open with the cursor on the second, which CROSS takes, and the list is back
// again. Three UPs and CROSS resume the fight; the heap is as the first menu's end left it.
// A third START, two DOWNs and CROSS choose the third item, which leaves the fight at once: the
// battle ends with that exit byte and the battle loop opens its select again.
// The presses come some two seconds apart, each after the screen it is meant for has faded in.
constexpr unsigned k_pause_at = 3600, k_resume_at = 3800, k_walk_at = 4100, k_walk_resume_at = 5340, k_leave_pause_at = 5500,
                   k_leave_at = 5760;
const std::vector<std::pair<unsigned, const char*>> k_pause_presses = {
    {k_pause_at, "START"},       {k_resume_at, "CROSS"},
    {k_walk_at, "START"},        {4300, "DOWN"},  {4380, "CROSS"}, {4580, "CROSS"}, {4700, "DOWN"}, {4760, "DOWN"},
    {4840, "CROSS"},             {5020, "CROSS"}, {5140, "UP"},    {5200, "UP"},    {5260, "UP"},   {k_walk_resume_at, "CROSS"},
    {k_leave_pause_at, "START"}, {5620, "DOWN"},  {5680, "DOWN"},  {k_leave_at, "CROSS"}};
// RAM: before START; twice while the first menu's list is up; twice after its resume; in the second
// menu with the command list up and once it closed, with the question up and once it closed; once
// the fight was left.
enum PauseShot { before, list_up, list_still_up, resumed, resumed_later, command_list, list_again, question, list_last, left };
constexpr unsigned k_pause_shots[10] = {k_pause_at - 40, k_pause_at + 120, k_pause_at + 180, k_resume_at + 160,
                                        k_resume_at + 240, 4540, 4660, 4980, 5100, k_leave_at + 200};
constexpr unsigned k_last_pause_shot = k_pause_shots[left];

// What a RAM dump of a shot holds of the pause: the time tree root's rate, the pausing port, the
// battle's phase and clock, and the pause menu with its item list, its command list and its
// question when they are up; without a battle, the flow's battle loop.
struct PauseAtShot {
    bool read = false, battle = false;
    unsigned loop_table = 0, loop_step = 0, loop_left = 0;  // the loop task, its step and its copy of +1899
    float rate = 0, remaining = 0;
    int pausing = 0;
    unsigned phase = 0, menu = 0, menu_table = 0, menu_step = 0, saved_cursor = 0;
    unsigned list = 0, list_table = 0, items = 0, item_count = 0, file = 0, package = 0;
    unsigned widget_state = 0, widget_rows = 0, cursor = 0;
    std::vector<std::pair<unsigned, unsigned>> pairs;  // the list's item table (value, marker)
    // The command list: its class, step, file entry (the character id) and its widget's state.
    unsigned sub = 0, sub_table = 0, sub_step = 0, sub_file_entry = 0, sub_widget_state = 0, character = 0;
    // The question: its window's class and the answers' cursor.
    unsigned question = 0, question_table = 0, answers = 0, answer_cursor = 0;
};
PauseAtShot pause_at_shot(const std::string& dump) {
    PauseAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    r.read = true;
    // The flow task (the system object's task table +28, its +4) and its child, the battle loop.
    const uint32_t loop = ram.u32_at(flow_task_at(ram) + 64);
    r.loop_table = ram.u32_at(loop + 56), r.loop_step = ram.u32_at(loop, 2), r.loop_left = ram.u32_at(loop + 71, 1);
    const uint32_t b = ram.u32_at(0x0050023C);  // battle_state
    if (b == 0) return r;
    r.battle = true;
    r.rate = ram.f32_at(0x005239F8 + 20);  // default_draw_owner's own factor
    r.pausing = (int16_t)ram.u32_at(b + 1268, 2);
    r.phase = ram.u32_at(b + 60, 2);
    r.remaining = ram.f32_at(b + 1884);
    r.character = ram.u32_at(ram.u32_at(b + 968) + 1046, 2);
    r.menu = ram.u32_at(b + 704);
    if (r.menu == 0) return r;
    r.menu_table = ram.u32_at(r.menu);
    r.menu_step = ram.u32_at(r.menu + 4, 2);
    r.saved_cursor = ram.u32_at(r.menu + 76, 2);
    r.list = ram.u32_at(r.menu + 68);
    if (r.list == 0) return r;
    r.list_table = ram.u32_at(r.list);
    r.item_count = ram.u32_at(r.list + 24, 2);
    r.file = ram.u32_at(r.list + 20);
    r.items = ram.u32_at(r.list + 36);
    for (uint32_t i = 0; r.items && i < 8; ++i) {
        r.pairs.push_back({ram.u32_at(r.items + 4 * i, 2), ram.u32_at(r.items + 4 * i + 2, 2)});
        if (r.pairs.back().second == 0xFFFF) break;
    }
    const uint32_t w = ram.u32_at(r.list + 4);
    r.widget_state = ram.u32_at(w + 104, 2);
    r.widget_rows = ram.u32_at(w + 168, 2);
    r.cursor = ram.u32_at(w + 172, 2);
    // The text package: entry 0 of the list's resource table (its entry array +0, an entry's data +4).
    const uint32_t table = ram.u32_at(r.list + 16), entries = table ? ram.u32_at(table) : 0, entry = entries ? ram.u32_at(entries) : 0;
    r.package = entry ? ram.u32_at(ram.u32_at(entry + 4)) : 0;
    r.sub = ram.u32_at(r.menu + 72);
    if (r.sub) {
        r.sub_table = ram.u32_at(r.sub + 56);
        r.sub_step = ram.u32_at(r.sub, 2);
        r.sub_file_entry = ram.u32_at(r.sub + 70, 2);
        const uint32_t sw = ram.u32_at(r.sub + 88);
        r.sub_widget_state = sw ? ram.u32_at(sw + 104, 2) : 0;
    }
    r.answers = ram.u32_at(r.menu + 112);
    r.question = ram.u32_at(r.menu + 116);
    if (r.answers) r.answer_cursor = ram.u32_at(r.answers + 172, 2);
    if (r.question) r.question_table = ram.u32_at(r.question + 768);
    return r;
}

TEST_F(Boot, StartInTheFightPausesItsTimeAndThePauseMenusItemsOpenTheirScreensResumeTheFightAndLeaveIt) {
    use_executable(road_disc::flow_versus_at_once());
    std::string earlier, presses = crosses_from(k_down_at, k_pause_at - 400);
    for (unsigned s : k_pause_shots)
        if (s != k_last_pause_shot) earlier += std::to_string(s) + ",";
    for (const auto& [at, button] : k_pause_presses) presses += "," + std::to_string(at) + ":" + button + ":8";
    const BootRun r = run(k_last_pause_shot, "--press " + presses, 0, "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=2E2D30", earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_last_pause_shot);
    expect_past_the_start(trace, k_last_pause_shot, k_answers_before_the_drum);
    ASSERT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("pause list:"), std::string::npos) << from_fatal(r.output);
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {
        // the fight, the pause check and the menu built with its list, which begins to load
        "func_002F2BA0", "func_002F65C0", "func_002E2260", "func_002E2340", "func_002E37C0", "func_002E3170",
        // the menu set up and started, its step waiting for the load; the list's set-up, its widget's
        // first step and the show
        "func_002E1FE0", "func_002E2120", "func_002E2200", "func_002E2500", "func_002E3140", "func_002E3270",
        "func_002E3960", "func_002E2F00", "func_002E3070", "func_002E39B0",
        // the finished test asked every frame while the list is up; the resume: the decision hook hides
        // the list, its fade-out ends, the result is read, the menu ends and its list is deleted; the
        // battle reads the result and deletes the menu
        "func_002E3890", "func_002E2E20", "func_002E3050", "func_002E39A0", "func_002E38C0", "func_002E2000",
        "func_002E3610", "func_002E2180", "func_002E2D30",
        // the second menu's command list: built, added under the menu, its file read and its rows
        // built; closed, it ends and the menu deletes it
        "func_002DF4B0", "func_002DF480", "func_002DF390", "func_002DEF40", "func_002DEE00",
        // its question: the list's text package and question index, the window shown
        "func_002E38E0", "func_002E3900", "func_002BAFC0"};
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);

    PauseAtShot shot[10];
    unsigned room[10] = {};
    for (int k = 0; k < 10; ++k) {
        const std::string dump = take_ram(k_pause_shots[k]);
        room[k] = scene_root_room(RamDump{dump});
        shot[k] = pause_at_shot(dump);
        ASSERT_TRUE(shot[k].read) << "the RAM of the shot at " << k_pause_shots[k];
        ASSERT_EQ(shot[k].battle, k != left) << "the battle at the shot at " << k_pause_shots[k];
        if (!shot[k].battle) continue;
        printf("vertical blank %u: rate %g, pausing port %d, phase %u, remaining time %g, menu %08X step %u\n",
               k_pause_shots[k], shot[k].rate, shot[k].pausing, shot[k].phase, shot[k].remaining, shot[k].menu,
               shot[k].menu_step);
    }
    // Before START and after each resume: the fight runs at the rate 1.0, nobody pauses, no menu.
    for (int k : {before, resumed, resumed_later}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shot[k].rate, 1.0f);
        EXPECT_EQ(shot[k].pausing, -1);
        EXPECT_EQ(shot[k].phase, 41u);
        EXPECT_EQ(shot[k].menu, 0u);
    }
    // While a menu is up: the rate 0.0, port 0 pausing, the battle waiting for the menu. The menu and
    // its list of the versus (kind 1): the items of its table, its text package from file 29.
    const std::vector<std::pair<unsigned, unsigned>> pairs = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 0xFFFF}};
    for (int k : {list_up, list_still_up, command_list, list_again, question, list_last}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shot[k].rate, 0.0f);
        EXPECT_EQ(shot[k].pausing, 0);
        EXPECT_EQ(shot[k].phase, 51u);
        EXPECT_EQ(shot[k].menu_table, 0x004DCE10u);
        EXPECT_EQ(shot[k].list_table, 0x004DCEF0u);
        EXPECT_EQ(shot[k].file, 29u);
        EXPECT_EQ(shot[k].item_count, 4u);
        EXPECT_EQ(shot[k].pairs, pairs);
        EXPECT_EQ(shot[k].package, 0x00474B50u);  // "PKG"
        EXPECT_EQ(shot[k].widget_rows, 4u);
    }
    // The clock stands while a menu is up and runs in the fight between and after them.
    EXPECT_LT(shot[list_up].remaining, shot[before].remaining);
    EXPECT_EQ(shot[list_still_up].remaining, shot[list_up].remaining);
    EXPECT_LT(shot[resumed].remaining, shot[list_still_up].remaining);
    EXPECT_LT(shot[resumed_later].remaining, shot[resumed].remaining);
    EXPECT_LT(shot[command_list].remaining, shot[resumed_later].remaining);
    for (int k : {list_again, question, list_last}) EXPECT_EQ(shot[k].remaining, shot[command_list].remaining) << k;
    // The list shown (faded in) and waiting for a choice: on its first item, then back from the
    // command list on the second, back from the question on the fourth, with neither screen left.
    const std::pair<int, unsigned> lists[4] = {{list_up, 0}, {list_still_up, 0}, {list_again, 1}, {list_last, 3}};
    for (const auto& [k, cursor] : lists) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shot[k].menu_step, 2u);
        EXPECT_EQ(shot[k].widget_state, 3u);
        EXPECT_EQ(shot[k].cursor, cursor);
        EXPECT_EQ(shot[k].sub, 0u);
        EXPECT_EQ(shot[k].answers, 0u);
        EXPECT_EQ(shot[k].question, 0u);
    }
    // The command list: the menu in its step 3, the window (its step 1, the rows shown) reading the
    // file of the pausing fighter's character.
    EXPECT_EQ(shot[command_list].menu_step, 3u);
    EXPECT_EQ(shot[command_list].saved_cursor, 1u);
    EXPECT_EQ(shot[command_list].sub_table, 0x004DCCC0u);
    EXPECT_EQ(shot[command_list].sub_step, 1u);
    EXPECT_EQ(shot[command_list].sub_file_entry, shot[command_list].character);
    EXPECT_EQ(shot[command_list].sub_widget_state, 3u);
    // The question: the menu in its step 4, the labelled window up and the answers' cursor on the
    // second answer, the list's fourth item chosen.
    EXPECT_EQ(shot[question].menu_step, 4u);
    EXPECT_EQ(shot[question].saved_cursor, 3u);
    EXPECT_EQ(shot[question].sub, 0u);
    EXPECT_EQ(shot[question].question_table, 0x004DBB80u);
    EXPECT_NE(shot[question].answers, 0u);
    EXPECT_EQ(shot[question].answer_cursor, 1u);
    // Each menu was deleted after its last press (the first after the resume's).
    const size_t deleted = first_line(trace, "func_002E2D30");
    ASSERT_LT(deleted, trace.size());
    EXPECT_GE(trace[deleted].vblank, k_resume_at) << from_fatal(r.output);
    // At each menu's deletion the heap is as the first's left it: the second's command list and
    // question gave back all they took, and so did the third menu.
    const auto ends = tagged(r.output, "heap");
    ASSERT_EQ(ends.size(), 3u) << from_fatal(r.output);
    EXPECT_GE(ends[1].first, k_walk_resume_at);
    EXPECT_GE(ends[2].first, k_leave_at);
    // The room of the scene root's child array while each menu was up (the third's: the second's)
    // and once the fight was left bounds its room at the deletions.
    heap_check::expect_the_heap_as_first_found(
        {heap_check::heap_at("the first menu's deletion", ends[0].second, room[list_still_up], room[list_last]),
         heap_check::heap_at("the second's", ends[1].second, room[list_last], room[left]),
         heap_check::heap_at("the third's", ends[2].second, room[list_last], room[left])});
    // Left at once: no battle, the battle loop (its exit byte of the third item set) back at its
    // select, through its result's reset.
    EXPECT_EQ(shot[left].loop_table, 0x004D1C90u);
    EXPECT_EQ(shot[left].loop_left, 1u);
    EXPECT_EQ(shot[left].loop_step, 513u);
    const size_t reset = first_line(trace, "func_0013DC20");
    ASSERT_LT(reset, trace.size()) << from_fatal(r.output);
    EXPECT_GE(trace[reset].vblank, k_leave_at);
}



// The player's road, as a player plays it, three times over, on the disc as written (no word
// overridden), by presses alone: from entry through the variant select, the save-data question,
// the movie and the title's prompt, START, the drum turned to the versus and confirmed, into the
// character select, as the player's road to the select; then CROSS chooses the mode, both sides'
// characters and the follow-up, the select ends and the battle loop builds the battle, whose
// set-up builds both fighters (side 0's with the pad's controller, side 1's the computer's) and
// plays the call before the fight. In the fight RIGHT held walks side 0's fighter to the
// computer's; L1 with RIGHT enters a group, whose first state, follow-up and closing state each
// take their behaviour, and R1 held guards, the guard's behaviour giving the fighter back to state
// 0 once it is released. SQUARE, the button the options give the battle's action 1, enters the
// attack command the fighter's command list names: its decision starts move 0, whose script
// starts its slot 0, a sphere 14.0 in front of its chest bone, with its attack value from the
// gauge record and its reaction code; the frame's hit detection finds the slot touching the
// computer's body volumes (which the skeleton's bones place), records the hit and marks the slot
// as having hit, and the hit fighter's pre-update hands the hit to its reaction: the reaction
// state, the damage rule (the time-up test asked) taking life from the gauge record, the hit's
// effects. The reaction gives the fighter back to state 0 20 frames later; the next SQUAREs hit
// again until its life is gone: the knock-out reaction, then the round check, which finds the
// knock-out not final (no hit carried the revival mark) and starts the revival's clash (step 6):
// the lead-in's result timer, the white screen, the mash phase of the knocked-out side, which the
// computer's presses one frame in three cannot win, and, the revival failed, the round for the
// survivor: side 0 the winner (+1896), step 7. The main update finds both fighters settled,
// chooses the round's end message and its music and opens the winner's result display (its
// package, 23 pictures sliding in, a grade picture's echo), which a SQUARE closes once its
// animations are over, then the post-match menu, which UP and CROSS answer with its third item:
// the battle tears itself down and the flow is back at the title, which opens its drum menu at
// once at the versus, and the next trip's CROSS confirms it. Each trip is won by side 0's
// knock-out, there is no fatal dump and kvoran ends with 0 at the last shot; after the first trip,
// which fills what the game keeps, every trip leaves the heap at the title as it found
// them.
TEST_F(Boot, ThePlayersRoadFromEntryWinsThreeVersusRoundsByKnockOutAndComesBackToTheTitleEachTime) {
    std::string presses = player_presses_to_select();
    for (const Trip& t : k_trips) presses += trip_presses(t);
    // RAM before the first trip's first SQUARE and while each trip's post-match menu waits.
    const unsigned before_strike = k_trips[0].fight_from + 380;
    std::string earlier = std::to_string(before_strike) + ",";
    for (const Trip& t : k_trips) earlier += std::to_string(t.answer_at - 60) + ",";
    const BootRun r = run(k_whole_road_blanks, "--press " + presses, 0, "KVORAN_HEAP_LOG=237340 KVORAN_RAM_DUMP=1",
                          earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_whole_road_blanks);
    expect_past_the_start(trace, k_whole_road_blanks);
    expect_the_drum_ready(trace);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const int engine = thread_of(trace, "func_002A7900");
    std::vector<std::string> want = k_player_road;
    want.insert(want.end(), k_round_trip.begin(), k_round_trip.end());
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    const size_t close = first_line(trace, k_result_display_close);
    EXPECT_GT(close, first_line(trace, "func_0032A210")) << "the result display closed before it was built";
    EXPECT_LT(close, first_line(trace, "func_003104D0")) << "the result display never closed before the post-match menu";
    printf("the select at vertical blank %u, the fight at %u, the first strike at %u, the knock-out at %u, the result "
           "display at %u, the post-match menu at %u, the title again at %u\n",
           blank_of(trace, "func_001755E0"), blank_of(trace, "func_002F2BA0"), blank_of(trace, "func_002E9D90"), blank_of(trace, "func_002E6290"),
           blank_of(trace, "func_0032A210"), blank_of(trace, "func_003104D0"), blank_of(trace, "func_001F0410"));
    // The strikes came in the fight, after the walk, the group and the guard, which began before
    // the first trip's walk.
    expect_ready_for(trace, "func_002F2BA0", k_trips[0].fight_from, "the first trip's fight");
    EXPECT_GE(blank_of(trace, "func_002E9D90"), k_trips[0].fight_from + 400) << r.output;

    // Before the first strike, both lives whole; in each trip's post-match menu, the round decided by
    // the knock-out alone (no time-out, no draw): side 0 the winner with its life whole, the
    // computer's gone and it lying down.
    const BattleAtShot before = battle_at_shot(take_ram(before_strike));
    ASSERT_TRUE(before.read) << "the RAM of the shot at " << before_strike;
    EXPECT_EQ(before.step, 4u);
    EXPECT_EQ(before.life[0], 100.0f);
    EXPECT_EQ(before.life[1], 100.0f);
    unsigned menu_room[3] = {};
    for (size_t k = 0; k < 3; ++k) {
        const std::string dump = take_ram(k_trips[k].answer_at - 60);
        menu_room[k] = scene_root_room(RamDump{dump});
        const BattleAtShot b = battle_at_shot(dump);
        ASSERT_TRUE(b.read) << "the RAM of trip " << k << "'s post-match menu";
        printf("trip %zu: step %u phase %u, winner %d, lives %g and %g, remaining time %g\n", k, b.step, b.phase, b.winner,
               b.life[0], b.life[1], b.remaining);
        EXPECT_EQ(b.step, 7u) << k;
        EXPECT_EQ(b.phase, 60u) << "trip " << k << "'s post-match menu not yet waiting 60 blanks before its answer";
        EXPECT_EQ(b.winner, 0) << k;
        EXPECT_EQ(b.life[0], 100.0f) << k;
        EXPECT_LE(b.life[1], 0.0f) << k;
        EXPECT_EQ(b.time_out + b.draw + b.double_knock_out, 0u) << k;
        EXPECT_GT(b.remaining, 0.0f) << k;
        const StrikeAtShot a = strike_at_shot(dump, 0), d = strike_at_shot(dump, 1);
        printf("trip %zu: side 0's slot at x %g, its chest at %g, the computer's chest at %g\n", k, a.slot[0], a.chest[0],
               d.chest[0]);
        EXPECT_EQ(d.state, 50u) << k;
        // Side 0's attack slot, taken back after its last swing, stands where it struck: a sphere of
        // radius 6.0 14.0 in front of its chest, touching the computer's chest volume; it hit (its
        // disabled byte set by the attacker's notice).
        EXPECT_EQ(a.slot_shape, 1u) << k;
        EXPECT_EQ(a.slot_active, 0u) << k;
        EXPECT_EQ(a.slot_disabled, 1u) << k;
        EXPECT_EQ(a.slot_radius, 6.0f) << k;
        EXPECT_NEAR(a.slot[0] - a.chest[0], 14.0f, 0.01f) << k;
        EXPECT_NEAR(a.slot[1], a.chest[1], 0.01f) << k;
        float squared = 0;
        for (int c = 0; c < 3; ++c) squared += (a.slot[c] - d.chest[c]) * (a.slot[c] - d.chest[c]);
        EXPECT_LT(squared, (a.slot_radius + d.chest_radius) * (a.slot_radius + d.chest_radius)) << k;
    }

    // The title after each trip, some blanks after its answer, with the heap as the first trip left
    // it; the title draws on to the end of the run. The room of the scene root's child array at each
    // trip's menu, and at the end of the run, bounds its room at the title after it.
    const auto titles = tagged(r.output, "heap");
    ASSERT_EQ(titles.size(), 4u) << from_fatal(r.output);
    const unsigned room_at_the_end = scene_root_room(RamDump{take_ram(k_whole_road_blanks)});
    std::vector<heap_check::HeapAt> after_trips;
    for (size_t k = 0; k < 3; ++k) {
        printf("the title after trip %zu at vertical blank %u: %s\n", k, titles[k + 1].first, titles[k + 1].second.c_str());
        EXPECT_GT(titles[k + 1].first, k_trips[k].answer_at) << k;
        after_trips.push_back(heap_check::heap_at("the title after trip " + std::to_string(k), titles[k + 1].second,
                                                  menu_room[k], k < 2 ? menu_room[k + 1] : room_at_the_end));
    }
    heap_check::expect_the_heap_as_first_found(after_trips);
    const std::vector<unsigned> blanks = record_blanks(r.frames);
    ASSERT_FALSE(blanks.empty());
    EXPECT_GT(blanks.back(), titles[3].first + 200) << r.frames;
}


// The player's presses carry the flow to the versus' select (k_player_select_from), from where a
// button at random goes on for k_random_blanks; RAM every k_random_shot_every blanks of them. A
// seed's presses make the same road in every run, but the seeds stand for any presses: the run
// asserts what holds on any road (no fatal dump, live objects in the scene tree, a battle clock
// within its limit), and of the road only that the presses went into a fight. From the select
// they choose (or back out into the mode menu and its training, or leave the versus for the
// title), fight (START pausing it, its menu resuming, showing a command list, asking or leaving),
// see a round's result and answer the post-match menu (a rematch, the select, the title); from the
// title the drum offers the versus alone, and the title's rotation runs the random battle (which
// START ends), the slide show and the overlay screen.
constexpr unsigned k_random_from = k_player_select_from, k_random_blanks = 4800, k_random_shot_every = 600;

class RandomPresses : public Boot, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RandomPresses, FromTheSelectThroughTheFightEndWithoutAFatalDump) {
    const unsigned end = k_random_from + k_random_blanks;
    std::vector<unsigned> shots;
    std::string earlier;
    for (unsigned v = k_random_from + k_random_shot_every; v <= end; v += k_random_shot_every) {
        shots.push_back(v);
        if (v != end) earlier += std::to_string(v) + ",";
    }
    const std::string presses = player_presses_to_select() + random_presses(GetParam(), k_random_from, end);
    const BootRun r = run(end, "--press " + presses, 0,
                          "KVORAN_RAM_DUMP=1 KVORAN_SHOT_PRESENT=64x48 KVORAN_TRACE_COUNT=" + std::to_string(k_random_from) + "," +
                              std::to_string(end - 20),
                          earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, end);
    expect_past_the_start(trace, end);
    expect_the_drum_ready(trace);
    // Every file the presses' screens open by name is on the disc: a name no entry holds leaves
    // its file unopened, and its read refused leaves the buffer the screen then builds from unread.
    EXPECT_EQ(r.output.find("read of file 0 refused"), std::string::npos) << from_fatal(r.output);
    std::set<std::string> before, in_random;
    for (const Traced& t : trace) (t.vblank < k_random_from ? before : in_random).insert(t.name);
    for (const std::string& name : before) in_random.erase(name);
    printf("%zu of them ran first in the random presses\n", in_random.size());
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);

    // The milestones the presses reached, each at its first run.
    const auto at = [&](const char* name) {
        const size_t line = first_line(trace, name);
        return line < trace.size() ? (int)trace[line].vblank : -1;
    };
    const struct {
        const char* what;
        const char* name;
    } milestones[] = {
        {"the select", "func_00178930"},         {"the mode menu", "func_0017E560"},
        {"the select's end", "func_002FA470"},   {"the battle's fighters", "func_002F5480"},
        {"the fight", "func_002F2BA0"},          {"the round check", "func_002F2630"},
        {"the pause menu", "func_002E2260"},     {"the pause's command list", "func_002DF4B0"},
        {"the post-match menu", "func_003104D0"}, {"the battle's teardown", "func_002F1EE0"},
        {"the random battle", "func_002C0490"},
    };
    for (const auto& m : milestones) printf("%s (%s): vertical blank %d\n", m.what, m.name, at(m.name));
    const std::map<std::string, unsigned> counts = entry_counts(r.output);
    const auto count = [&](const char* name) { return counts.count(name) ? counts.at(name) : 0u; };
    printf("in the random presses: %u battle frames, %u select steps, %u title steps\n", count("func_002F9140"),
           count("func_001755E0"), count("func_0013C900"));
    // The player's presses brought up the select, and the random presses went on from it into a
    // fight (from the select, or from the title's random battle where they left the versus): a
    // battle was built after they began and its fight ran battle frames for a second at least.
    ASSERT_GE(at("func_00178930"), 0) << from_fatal(r.output);
    EXPECT_LT(at("func_00178930"), (int)k_random_from);
    EXPECT_GE(at("func_002F5480"), (int)k_random_from) << from_fatal(r.output);
    EXPECT_GT(at("func_002F2BA0"), at("func_002F5480")) << from_fatal(r.output);
    EXPECT_GE(count("func_002F9140"), 60u) << from_fatal(r.output);

    // The RAM of the shots: the scene tree held live objects alone at every one, and no battle in
    // or after its fight held a clock outside its limit.
    for (unsigned v : shots) {
        const std::string bytes = take_ram(v);
        const RamDump ram{bytes};
        ASSERT_TRUE(ram.whole()) << "the RAM of the shot at " << v;
        const BattleAtShot b = battle_at_shot(bytes);
        const TreeAtShot tree = tree_at_shot(ram);
        printf("vertical blank %u: %u nodes in the scene tree", v, tree.nodes);
        if (b.read) printf(", a battle at step %u phase %u, %g of %u left", b.step, b.phase, b.remaining, b.limit);
        printf("\n");
        EXPECT_EQ(tree.stale, "") << "at the shot at " << v;
        // A battle in its set-up (step 0) has not set its clock yet.
        if (!b.read || b.step < 4) continue;
        EXPECT_GE(b.remaining, 0.0f) << v;
        EXPECT_LE(b.remaining, (float)b.limit) << v;
    }
}

// The seeds the run keeps: each one's presses go into a fight.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomPresses, ::testing::Values(2u, 3u, 9u));

}  // namespace

namespace {

// The training mode over a real battle, by presses alone on the disc as written: the player's
// presses carry the flow from entry through the title's prompt and the drum menu into the versus'
// select (one controller: mode 2, player 1 choosing both sides). CIRCLE backs out of the select
// with no character chosen and opens the mode menu, which shows six items, the training feature's
// "Training" inserted before the last, with its cursor on the last; UP moves it onto "Training",
// which CROSS chooses: the select restarts in mode 2 with training on. CROSS chooses each side's
// character, the follow-up opens on stage 0, two RIGHTs move it to stage 2 and CROSS accepts it.
// The battle is built on stage 2, from its own row of the layout preset table, and fights with
// training on: the battle step's hook keeps the time limit suspended (infinite time) and, as side 0
// walks to the idle computer and strikes it with SQUARE, keeps giving its gauge record its whole
// life back (infinite life), so that the strikes decide nothing. Their hits fill side 0's Aurix
// gauge to level 3, where the next decision asks for the Aurix activation (state 26): its script
// locks the gauge record at level 4 and switches the battle's effect set on, the gauge update holds
// the locked gauge while the state lasts and drains it afterwards, and its end starts the HUD's side
// flare. F5 opens the options overlay over
// the fight; its DOWNs and CROSSes turn infinite life, infinite time and revival off, which the
// settings file in the data folder records; F5 closes the overlay, the hook gives the fight its
// time limit back, whose clock then runs, and the next strikes knock the computer out: with
// revival off the hook marks the knock-out final, so that the round goes to side 0 at once,
// without the revival's clash.
// The presses come seconds apart, and the shots in the middle of the stretches between them. A
// press the game takes on its start is held for 20 blanks or more; a direction, which repeats once
// held for twelve frame steps, for ten.
constexpr unsigned k_training_back = k_player_select_from + 200, k_training_up = k_training_back + 200,
                   k_training_pick = k_training_back + 900;
constexpr unsigned k_training_sides[2] = {k_training_pick + 400, k_training_pick + 500},
                   k_training_rights[2] = {k_training_pick + 1000, k_training_pick + 1040},
                   k_training_stage_pick = k_training_pick + 1120;
// The fight starts at blank 4781, 361 blanks after the stage's choice. Forty
// strikes with infinite life on: each hit gives side 0's Aurix gauge 40, so that the 25th brings it
// to level 3, where the strike's face button in the pad's history asks for the Aurix activation
// (state 26) at once; the strikes after it fall in the activation, which takes none. The activation
// plays 600 frames and its locked gauge drains for some 330 more: it is over before the overlay
// closes. A short RIGHT every fifth strike closes in on the computer again, which the hits drive
// back.
constexpr unsigned k_training_walk = k_training_stage_pick + 1800, k_training_strike_count = 40,
                   k_training_strikes[2] = {k_training_walk + 200, k_training_walk + 200 + 24 * k_training_strike_count},
                   k_training_f5 = k_training_walk + 1500, k_training_close = k_training_f5 + 700;
constexpr unsigned k_training_knock_out[2] = {k_training_close + 200, k_training_close + 1800},
                   k_training_blanks = k_training_knock_out[1] + 400;
// In the overlay, from its first row: DOWN to "Infinite life" (its fourth), CROSS, DOWN twice to
// "Infinite time", CROSS, DOWN four times to "Revival", CROSS.
const char* const k_training_overlay[12] = {"DOWN", "DOWN", "DOWN", "CROSS", "DOWN", "DOWN",
                                            "CROSS", "DOWN", "DOWN", "DOWN", "DOWN", "CROSS"};
// RAM with the mode menu's cursor on "Training", in the fight before the strikes, after them (in the
// activation, whichever strike from the 25th on reached level 3), with the overlay open after its
// steps, after it closed, and once the knock-out has decided the round; the fight's shots are
// presented, overlays included.
constexpr unsigned k_training_shots[6] = {k_training_up + 100, k_training_walk - 100, k_training_strikes[1] + 200,
                                          k_training_close - 200, k_training_knock_out[0] - 40, k_training_blanks};
constexpr unsigned k_last_training_shot = k_training_shots[5];
// The window of entry counts: the strikes with infinite life on.
constexpr unsigned k_training_count_window[2] = {k_training_strikes[0], k_training_strikes[1] + 60};

// What a RAM dump of a shot holds of the training road: the select's mode menu, the battle's
// stage, clock and winner, and each side's fighter's life and state.
struct TrainingAtShot {
    bool read = false;
    unsigned flow_state = 0, loop_step = 0, select_step = 0;
    unsigned menu_table = 0, menu_step = 0, items = 0, cursor = 0;
    bool battle = false;
    unsigned battle_step = 0, phase = 0, stage_number = 0, limit = 0, preset = 0, preset_row = 0, stage_table = 0;
    float remaining = 0, cell_size = 0;
    int winner = 0;
    float life[2] = {}, aurix[2] = {};
    unsigned state[2] = {}, final_knock_out[2] = {}, level[2] = {}, locked[2] = {};
    unsigned effect_state = 0;  // the battle's effect set: 20 hidden or fading out, 30 shown or fading in
    float effect_fade = 0;      // its fade value, 1.0 hidden
};
TrainingAtShot training_at_shot(const std::string& dump) {
    TrainingAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    r.read = true;
    const uint32_t flow = flow_task_at(ram), loop = ram.u32_at(flow + 64);
    r.flow_state = ram.u32_at(flow + 60);
    if (ram.u32_at(loop + 56) == 0x004D1C90) {  // the battle loop
        r.loop_step = ram.u32_at(loop, 2);
        const uint32_t select = r.loop_step == 513 ? ram.u32_at(loop + 60) : 0;
        if (select) {
            r.select_step = ram.u32_at(select, 2);
            const uint32_t child = ram.u32_at(select + 256);
            if (child && ram.u32_at(child + 56) == 0x004CB150) {  // the mode menu
                r.menu_table = ram.u32_at(child + 56);
                r.menu_step = ram.u32_at(child, 2);
                const uint32_t w = ram.u32_at(child + 76);
                r.items = ram.u32_at(w + 168, 2);
                r.cursor = ram.u32_at(w + 172, 2);
            }
        }
    }
    const uint32_t b = ram.u32_at(0x0050023C);  // battle_state
    if (b == 0) return r;
    r.battle = true;
    r.battle_step = ram.u32_at(b, 2), r.phase = ram.u32_at(b + 60, 2), r.stage_number = ram.u32_at(b + 844, 2);
    r.limit = ram.u32_at(b + 846, 2), r.remaining = ram.f32_at(b + 1884), r.winner = (int16_t)ram.u32_at(b + 1896, 2);
    const uint32_t stage = ram.u32_at(b + 680);
    if (stage) {
        r.stage_table = ram.u32_at(stage + 56);
        r.preset = ram.u32_at(stage + 294, 2);
        r.preset_row = ram.u32_at(stage + 320);
        r.cell_size = ram.f32_at(stage + 276);
    }
    r.effect_state = ram.u32_at(b + 1352, 2), r.effect_fade = ram.f32_at(b + 1348);
    for (int s = 0; s < 2; ++s) {
        const uint32_t f = ram.u32_at(b + 968 + 4 * s);
        if (f == 0) continue;
        r.life[s] = ram.f32_at(f + 34736), r.aurix[s] = ram.f32_at(f + 34740), r.state[s] = ram.u32_at(f + 34704), r.final_knock_out[s] = ram.u32_at(f + 34828, 1);
        r.level[s] = ram.u32_at(f + 34744, 2), r.locked[s] = ram.u32_at(f + 34746, 1);
    }
    return r;
}

// The pixels of a presented shot (P6) in the overlay's colours: its title's and damage lines'
// yellow (255, 220, 0), and the light grey and white of its texts.
struct OverlayPixels {
    unsigned yellow = 0, light = 0;
};
OverlayPixels overlay_pixels(const std::string& ppm) {
    OverlayPixels p;
    unsigned w = 0, h = 0, max = 0;
    int header = 0;
    if (sscanf(ppm.c_str(), "P6 %u %u %u%n", &w, &h, &max, &header) != 3 || ppm.size() < (size_t)header + 1 + 3ull * w * h) return p;
    const unsigned char* px = (const unsigned char*)ppm.data() + header + 1;
    for (size_t i = 0; i < 3ull * w * h; i += 3) {
        const int r = px[i], g = px[i + 1], b = px[i + 2];
        if (r > 230 && g >= 200 && g <= 235 && b < 30) ++p.yellow;
        if (r > 100 && g > 100 && b > 100 && abs(r - g) < 10 && abs(g - b) < 10) ++p.light;
    }
    return p;
}

TEST_F(Boot, TheTrainingModeFromTheModeMenuFightsItsHooksActItsOverlayStepsSettingsIntoTheFileAndAKnockOutIsFinal) {
    // The player's presses to the select; the select, the mode menu and the follow-up; the walk and
    // the strikes with infinite life on; the overlay; the strikes that knock the computer out.
    std::string presses = player_presses_to_select(), earlier;
    const std::pair<unsigned, const char*> picks[] = {
        {k_training_back, "CIRCLE:30"},       {k_training_up, "UP:10"},           {k_training_pick, "CROSS:20"},
        {k_training_sides[0], "CROSS:20"},    {k_training_sides[1], "CROSS:20"},  {k_training_rights[0], "RIGHT:10"},
        {k_training_rights[1], "RIGHT:10"},   {k_training_stage_pick, "CROSS:20"}, {k_training_walk, "RIGHT:60"},
        {k_training_walk + 100, "RIGHT:60"}, {k_training_f5, "F5"},               {k_training_close, "F5"},
        {k_training_knock_out[0] - 100, "RIGHT:30"}};
    for (const auto& [at, press] : picks) presses += "," + std::to_string(at) + ":" + press;
    for (unsigned k = 0; k < 12; ++k)
        presses += "," + std::to_string(k_training_f5 + 40 + 20 * k) + ":" + k_training_overlay[k] + ":8";
    for (unsigned k = 0; k < k_training_strike_count; ++k) {
        const unsigned v = k_training_strikes[0] + 24 * k;
        presses += "," + std::to_string(v) + ":SQUARE:6";
        if (k % 5 == 4) presses += "," + std::to_string(v + 12) + ":RIGHT:8";
    }
    for (unsigned v = k_training_knock_out[0]; v < k_training_knock_out[1]; v += 24) presses += "," + std::to_string(v) + ":SQUARE:6";
    for (unsigned s : k_training_shots)
        if (s != k_last_training_shot) earlier += std::to_string(s) + ",";
    const BootRun r = run(k_last_training_shot, "--press " + presses, 0,
                          "KVORAN_RAM_DUMP=1 KVORAN_SHOT_PRESENT=480x360 KVORAN_TRACE_COUNT=" +
                              std::to_string(k_training_count_window[0]) + "," + std::to_string(k_training_count_window[1]),
                          earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_last_training_shot);
    expect_past_the_start(trace, k_last_training_shot);
    expect_the_drum_ready(trace);
    ASSERT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {
        // the select, backed out of: the mode menu built (its item list with the inserted entry),
        // stepped, deleted with its widget once its choice is made (the cursor's move and the result
        // record's bit setter, where the training hooks sit, ran before for other menus)
        "func_001755E0", "func_0017E560", "func_00224180", "func_0017E1C0", "func_0017EC90", "func_0017E420",
        // the select again, the follow-up, the battle built and its stage, the fight's battle frames
        "func_0017C3D0", "func_002FA470", "func_002F9E50", "func_0023F210", "func_0016B540", "func_0023F190",
        "func_002F2BA0", "func_002F9140",
        // the strikes: the attack's hits, the gauge damage
        "func_00317050", "func_002E7560", "func_0031E5F0",
        // level 3: the pad's level-3 query (a face button in its history) asks for the activation, whose
        // script locks the gauge record and switches the battle's effect set on, which fades in and
        // places its models; the activation spent, the gauge record's gain hold
        "func_002FFA50", "func_0031EB90", "func_002F7460", "func_002F6B90", "func_0031EAB0",
        // the knock-out, final: step 6
        "func_002EF8E0"};
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    // No revival's clash: the knock-out was final.
    EXPECT_EQ(thread_of(trace, "func_002F0650"), -1) << from_fatal(r.output);
    const auto chosen = tagged(r.output, "train");
    ASSERT_EQ(chosen.size(), 1u) << r.output.substr(0, 2000);
    EXPECT_EQ(chosen[0].second, "training chosen in the mode menu");
    EXPECT_GE(chosen[0].first, k_training_pick);
    // The strikes with infinite life on changed the computer's life, at each of the 25 hits up to
    // the activation, which the round check saw every frame, one a vertical blank.
    const std::map<std::string, unsigned> counts = entry_counts(r.output);
    const auto count = [&](const char* name) { return counts.count(name) ? counts.at(name) : 0u; };
    printf("with infinite life on: %u life changes, %u round checks\n", count("func_0031E5F0"), count("func_002F2630"));
    EXPECT_EQ(count("func_0031E5F0"), 25u) << r.output.substr(0, 2000);
    EXPECT_EQ(count("func_002F2630"), k_training_count_window[1] - k_training_count_window[0]);

    TrainingAtShot shot[6];
    for (int k = 0; k < 6; ++k) {
        shot[k] = training_at_shot(take_ram(k_training_shots[k]));
        ASSERT_TRUE(shot[k].read) << "the RAM of the shot at " << k_training_shots[k];
        printf("vertical blank %u: flow %u, loop %u, select %X, menu step %X (%u items, cursor %u); battle step %u phase "
               "%u on stage %u (preset %u, cell size %g), time limit %u, remaining %.9g, lives %g and %g, Aurix %g and "
               "%g (levels %u and %u, locked %u and %u), states %u and %u, winner %d; effect set %u, fade %g\n",
               k_training_shots[k], shot[k].flow_state, shot[k].loop_step, shot[k].select_step, shot[k].menu_step,
               shot[k].items, shot[k].cursor, shot[k].battle_step, shot[k].phase, shot[k].stage_number, shot[k].preset,
               shot[k].cell_size, shot[k].limit, shot[k].remaining, shot[k].life[0], shot[k].life[1], shot[k].aurix[0],
               shot[k].aurix[1], shot[k].level[0], shot[k].level[1], shot[k].locked[0], shot[k].locked[1], shot[k].state[0],
               shot[k].state[1], shot[k].winner, shot[k].effect_state, shot[k].effect_fade);
    }
    // The mode menu over the select, waiting for its choice: six items, the cursor on the fifth,
    // "Training".
    EXPECT_EQ(shot[0].select_step, 0x901u);
    EXPECT_EQ(shot[0].menu_table, 0x004CB150u);
    EXPECT_EQ(shot[0].menu_step, 0x101u);
    EXPECT_EQ(shot[0].items, 6u);
    EXPECT_EQ(shot[0].cursor, 4u);
    // The battle on stage 2, built from preset 2's row (its layout file's cell of 320 units).
    for (int k = 1; k < 6; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(shot[k].battle);
        EXPECT_EQ(shot[k].stage_number, 2u);
        EXPECT_EQ(shot[k].stage_table, 0x004DA1D0u);
        EXPECT_EQ(shot[k].preset, 2u);
        EXPECT_EQ(shot[k].preset_row, 0x0048FF10u + 76 * 2);
        EXPECT_EQ(shot[k].cell_size, 320.0f);
    }
    // The fight with training on: the time limit held at 0 by the hook and the clock standing; both
    // lives whole before the strikes, and after them too, which the hook gave back.
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shot[k].battle_step, 4u);
        EXPECT_EQ(shot[k].phase, 41u);
        EXPECT_EQ(shot[k].limit, 0u);
        EXPECT_EQ(shot[k].remaining, 0.0f);
        EXPECT_EQ(shot[k].life[0], 100.0f);
        EXPECT_EQ(shot[k].life[1], 100.0f);
        EXPECT_EQ(shot[k].winner, -1);
    }
    // After the strikes, side 0 in the Aurix activation (state 26): its gauge record locked at level 4
    // with the gauge at 333.33334, which the gauge update, told of state 26, has not drained in the
    // frames since; the battle's effect set shown and faded in to its lowest fade value.
    EXPECT_EQ(shot[2].state[0], 26u);
    EXPECT_EQ(shot[2].locked[0], 1u);
    EXPECT_EQ(shot[2].level[0], 4u);
    EXPECT_EQ(shot[2].aurix[0], 333.33334f);
    EXPECT_EQ(shot[2].effect_state, 30u);
    EXPECT_EQ(shot[2].effect_fade, 0.3f);
    // The activation spent by the knock-out: the gauge record unlocked, the effect set hidden again.
    for (int k = 4; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shot[k].locked[0], 0u);
        EXPECT_NE(shot[k].state[0], 26u);
    }
    EXPECT_EQ(shot[4].effect_state, 20u);
    EXPECT_EQ(shot[4].effect_fade, 1.0f);
    // Infinite time turned off in the overlay: the options' limit back, the clock running from it.
    for (int k = 3; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shot[k].battle_step, 4u);
        EXPECT_EQ(shot[k].limit, 600u);
    }
    EXPECT_EQ(shot[3].remaining, 543.326416f);
    EXPECT_EQ(shot[4].remaining, 483.324371f);
    // The knock-out: the computer's life gone, its knock-out marked final, the round side 0's.
    EXPECT_EQ(shot[5].battle_step, 7u);
    EXPECT_EQ(shot[5].winner, 0);
    EXPECT_LE(shot[5].life[1], 0.0f);
    EXPECT_EQ(shot[5].final_knock_out[1], 1u);
    EXPECT_EQ(shot[5].life[0], 100.0f);
    // The overlay: closed before F5 (the damage read-outs of an active training drawn), open over
    // the fight after the steps (its title and its eleven rows), closed again after the second F5.
    OverlayPixels pixels[3];
    for (int k = 2; k < 5; ++k) {
        pixels[k - 2] = overlay_pixels(boot_trace::read_file(dir_ + "/build/shot_" + std::to_string(k_training_shots[k]) + ".ppm"));
        printf("vertical blank %u: %u pixels of the overlay's yellow, %u light ones\n", k_training_shots[k], pixels[k - 2].yellow,
               pixels[k - 2].light);
    }
    EXPECT_GT(pixels[0].yellow, 0u);
    EXPECT_GT(pixels[1].yellow, pixels[0].yellow + 50);
    EXPECT_GT(pixels[1].light, pixels[0].light + 1000);
    EXPECT_LT(pixels[2].light, pixels[0].light + 200);
    // The settings file: training mode off (the menu's choice rules), infinite life, revival and
    // infinite time off.
    EXPECT_EQ(boot_trace::read_file(dir_ + "/data/kvoran/training"), "01011001000\n");
}

}  // namespace

namespace {

// Every word the disc writes reaches the game: in the RAM of a shot past the start-up (its static
// initialisers run before the engine starts), each word of the disc's table holds the value the disc
// gave it, but for the two the game's own code sets as it starts: the timer service's handler
// (installed at its set-up) and newlib's heap break (moved by the first allocations). A word that the
// start-up code writes from a constant or copies from elsewhere would show here with the start-up's
// value: such a word is set at its source, or not at all.
TEST_F(Boot, EveryDiscWordReachesTheGamePastTheStartUpAsTheDiscWroteIt) {
    const BootRun r = run(300, "", 0, "KVORAN_RAM_DUMP=1");
    ASSERT_EQ(r.status, 0) << from_fatal(r.output);
    const std::string dump = take_ram(300);
    const RamDump ram{dump};
    ASSERT_TRUE(ram.whole());
    const uint32_t set_by_the_game[2] = {0x003D7E90, 0x003D67D4};
    size_t kept = 0;
    for (const road_disc::DiscWord& w : road_disc::words()) {
        if (w.address == set_by_the_game[0] || w.address == set_by_the_game[1]) continue;
        EXPECT_EQ(ram.u32_at(w.address), w.value) << std::hex << w.address << ": " << w.reading;
        ++kept;
    }
    printf("%zu disc words as the disc wrote them at vertical blank 300\n", kept);
}

}  // namespace
