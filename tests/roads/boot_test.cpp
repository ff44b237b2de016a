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
// and the flow rebuilds its text data and goes on to the movie state (its movie from the disc,
// which START skips), then to the item menu, which CIRCLE closes into the variant select again.
//
// The test prints the count of distinct guest functions the run traced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/iso_builder.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/road_disc.h"

namespace {

using boot_trace::Traced;
using boot_trace::trace_of;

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

struct BootRun {
    int status;
    std::string output;
    std::string frames;  // the frame log: a line per frame record closed
};

// The lines of one log tag ("[movie 123] text") as (vertical blank, text).
std::vector<std::pair<unsigned, std::string>> tagged(const std::string& output, const std::string& tag) {
    std::vector<std::pair<unsigned, std::string>> out;
    std::istringstream in(output);
    std::string line;
    const std::string head = "[" + tag;
    while (std::getline(in, line)) {
        if (line.rfind(head + " ", 0) != 0) continue;
        const size_t close = line.find(']');
        if (close == std::string::npos) continue;
        out.push_back({(unsigned)strtoul(line.c_str() + head.size(), nullptr, 10), line.substr(close + 2)});
    }
    return out;
}

class Boot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* keep = getenv("KVORAN_BOOT_KEEP");
        dir_ = (keep ? std::string(keep) + "/" : ::testing::TempDir()) + "kvoran_boot_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(dir_.c_str(), 0755);
        mkdir((dir_ + "/disc").c_str(), 0755);
        mkdir((dir_ + "/data").c_str(), 0755);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/game.iso", road_disc::image(road_disc::movie(KVORAN_ROAD_MOVIES))));
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", road_disc::executable()));
    }
    // With KVORAN_BOOT_KEEP naming a folder, the runs' folders go there and stay: the disc, the
    // output and the frame log, to run again and to read.
    void TearDown() override {
        if (getenv("KVORAN_BOOT_KEEP")) printf("the boot's folder: %s\n", dir_.c_str());
    }

    // The shot at `blanks` ends the run; the kill only bounds a run that hangs.
    BootRun run(unsigned blanks, const std::string& more) {
        const std::string out = dir_ + "/output.txt", frames = dir_ + "/frames.csv";
        const std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ +
                                "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIO_DRIVER=dummy KVORAN_GPU_STATS=1 KVORAN_AUDIO_DUMP='" + dir_ +
                                "/sound.wav' "
                                "KVORAN_FRAME_LOG='" + frames + "' timeout -s KILL 120 '" KVORAN_PORT_BIN
                                "' --trace --iso game.iso --shot " + std::to_string(blanks) + " " + more + " >'" + out +
                                "' 2>&1";
        const int r = system(cmd.c_str());
        return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, read(out), read(frames)};
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
};

// Ten seconds of game time: the program is up after about two, its movie lasts one.
constexpr unsigned k_blanks = 600;

// The thread that ran `name` first, or -1.
int thread_of(const std::vector<Traced>& trace, const std::string& name) {
    for (const Traced& t : trace)
        if (t.name == name) return t.thread;
    return -1;
}

// How far the run went: the distinct guest functions it traced and the frame records it closed.
void print_counts(const std::vector<Traced>& trace, const std::string& frames) {
    std::set<std::string> distinct;
    for (const Traced& t : trace) distinct.insert(t.name);
    size_t records = 0;
    std::istringstream in(frames);
    std::string line;
    while (std::getline(in, line)) records += !line.empty() && isdigit((unsigned char)line[0]);
    printf("boot: %zu distinct guest functions ran in %u vertical blanks, %zu frame records\n", distinct.size(), k_blanks,
           records);
}

TEST_F(Boot, FromEntryThroughTheEngineThreadsFramesAndTheFlowsFirstStates) {
    const BootRun r = run(k_blanks, "");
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

    // Frame records closed by the DISPFB write, one a vertical blank while the GS keeps up, each
    // with the draws of the engine's layers.
    std::vector<unsigned> closed;
    {
        std::istringstream in(r.frames);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && isdigit((unsigned char)line[0])) closed.push_back((unsigned)strtoul(line.c_str(), nullptr, 10));
    }
    ASSERT_GE(closed.size(), 40u) << r.output;
    size_t successive = 0;
    for (size_t i = 1; i < closed.size(); ++i) {
        EXPECT_GE(closed[i], closed[i - 1]);
        successive += closed[i] == closed[i - 1] + 1;
    }
    EXPECT_GE(successive, 10u) << r.frames;
    // The variant select's elements among the draws: its background, its four offered rows, the
    // highlighted row's caption and the fade.
    unsigned drawn = 0, most = 0;
    {
        std::istringstream in(r.output);
        std::string line;
        while (std::getline(in, line)) {
            unsigned frame = 0, draws = 0, vertices = 0;
            if (sscanf(line.c_str(), "[gpu] frame %u: %u draws, %u verts", &frame, &draws, &vertices) == 3 && draws > 0 &&
                vertices > 0) {
                ++drawn;
                most = std::max(most, draws);
            }
        }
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

// CROSS with CIRCLE, then START, pressed in turn every few vertical blanks: the variant select
// takes CROSS, plays its confirm sound, stores the variant, fades out, releases its objects and
// ends; the flow deletes it, rebuilds its text data and runs the movie state, whose movie task's
// step reads START from the frame core's pad block and skips its movie; the item-menu state then
// reads CIRCLE (before the menu's own task would see CROSS), closes the menu and goes on to the
// variant select again.
TEST_F(Boot, APressReachesTheFlowThroughThePads) {
    std::string script;
    for (unsigned v = 40; v + 20 < k_blanks; v += 12)
        script += (script.empty() ? "" : ",") + std::to_string(v) + ":CROSS:4," + std::to_string(v) + ":CIRCLE:4," +
                  std::to_string(v + 6) + ":START:4";
    const BootRun r = run(k_blanks, "--press " + script);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << r.output;
    // The end of the run completed the sound output's WAV dump, which the movie opened: its data
    // size is what follows the header.
    {
        const std::string wav = read(dir_ + "/sound.wav");
        ASSERT_GT(wav.size(), 44u);
        uint32_t data = 0;
        memcpy(&data, wav.data() + 40, 4);
        EXPECT_EQ(data, wav.size() - 44);
    }
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames);
    const int engine = thread_of(trace, "func_002A7900");
    std::vector<std::string> want = {
        "func_0013D450+0x6c", "func_002C0A60", "func_001B5FF0", "func_0023FC00", "func_00173230",
        "func_0013C490", "func_002C1E00", "func_002C1F10", "func_00139140", "func_0013D450+0x130", "func_0013CB90",
        "func_002C3740", "func_0013D450+0x4c", "func_0013D140", "func_0013C360", "func_0013C320"};
    size_t at = 0;
    for (const Traced& t : trace)
        if (at < want.size() && t.thread == engine && t.name == want[at]) ++at;
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;
    unsigned played = 0, skipped = 0;
    bool playing = false;
    for (const auto& [v, text] : tagged(r.output, "movie")) {
        if (text == "playing OPEN.MPG") {
            ++played;
            skipped += playing;
            playing = true;
        }
        if (text.rfind("ended at", 0) == 0) playing = false;
    }
    // The movie again after the item menu has gone back to the variant select and that was chosen
    // once more.
    EXPECT_GE(played, 2u) << r.output;
    EXPECT_GE(skipped, 1u) << r.output;
}

}  // namespace
