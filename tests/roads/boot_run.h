// What the boot tests share: a run of the port executable itself on the one disc of road_disc.cpp,
// in a folder of the test's own, and the readers of what a run leaves (its trace, its frame log, the
// RAM of its shots) and the players' press scripts that carry the flow from entry to the title's
// modes.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/iso_builder.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/heap_check.h"
#include "tests/roads/road_disc.h"
#include "tests/support/port_run.h"

namespace boot_run {

using boot_trace::Traced;
using boot_trace::from_fatal;
using boot_trace::trace_of;

struct BootRun {
    int status;
    std::string arguments;  // what the run was given besides its shots: its press script
    std::string output;
    std::string frames;  // the frame log: a line per frame record closed
    testing_support::WatchedRun watch;  // how the run went on the host: its heartbeat's readings
};

// Where a run's pace is read from: past the boot's first screens (the variant select, the save-data
// state and the movie), whose loads take the host's time.
inline constexpr unsigned k_pace_from = 600;

// The lines of one log tag ("[movie 123] text") as (vertical blank, text).
inline std::vector<std::pair<unsigned, std::string>> tagged(const std::string& output, const std::string& tag) {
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

// The free bytes of a heap line of `tagged(output, "heap")` ("25837888 bytes free in ...").
inline unsigned long heap_free_bytes(const std::pair<unsigned, std::string>& heap_line) {
    return strtoul(heap_line.second.c_str(), nullptr, 10);
}

class Boot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* keep = getenv("KVORAN_BOOT_KEEP");
        // A test of a suite of values is named with a slash before its value.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = (keep ? std::string(keep) + "/" : ::testing::TempDir()) + "kvoran_boot_" + std::to_string(getpid()) + "_" + name;
        mkdir(dir_.c_str(), 0755);
        mkdir((dir_ + "/disc").c_str(), 0755);
        mkdir((dir_ + "/data").c_str(), 0755);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/game.iso", road_disc::image(road_disc::movie(KVORAN_ROAD_MOVIES))));
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", road_disc::executable()));
    }
    // The executable with some of the flow's words chosen otherwise.
    void use_executable(const std::vector<road_disc::Override>& with) {
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", road_disc::executable({}, with)));
    }
    // With KVORAN_BOOT_KEEP naming a folder, the runs' folders go there and stay: the disc, the
    // output and the frame log, to run again and to read.
    void TearDown() override {
        if (getenv("KVORAN_BOOT_KEEP")) printf("the boot's folder: %s\n", dir_.c_str());
    }

    // The shot at `blanks` ends the run, or the last of `redraws` shots after it, one a vertical
    // blank; the run's watch ends it only once it stands still (testing_support::run_watched): a
    // shot run's blanks wait for the game, so a loaded machine makes the run longer, never its game
    // another. The run's pace is printed. `env` adds to the run's settings, and may name its own
    // scale: the GPU renderer draws at the console's own size unless it does, since the software
    // Vulkan driver's drawing is most of a run's time on the cores, which the suite's runs share.
    // `earlier` shots (a list of blanks before `blanks`, each with a comma after it) come first.
    BootRun run(unsigned blanks, const std::string& more, unsigned redraws = 0, const std::string& env = "",
                const std::string& earlier = "") {
        const std::string out = dir_ + "/output.txt", frames = dir_ + "/frames.csv";
        std::string shots = earlier + std::to_string(blanks);
        for (unsigned k = 1; k < redraws; ++k) shots += "," + std::to_string(blanks + k);
        const std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ +
                                "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIO_DRIVER=dummy KVORAN_SCALE=1 KVORAN_GPU_STATS=1 KVORAN_AUDIO_DUMP='" + dir_ +
                                "/sound.wav' "
                                "KVORAN_FRAME_LOG='" + frames + "' " + env + " '" KVORAN_PORT_BIN
                                "' --trace --iso game.iso --shot " + shots + " " + more + " >'" + out +
                                "' 2>&1";
        const std::string label = "the run in " + dir_.substr(dir_.rfind('/') + 1);
        BootRun r;
        r.arguments = more;
        r.watch = testing_support::run_watched(cmd, dir_ + "/heartbeat", label);
        printf("%s\n", testing_support::pace_line(r.watch, std::min(k_pace_from, blanks / 2), label).c_str());
        r.status = r.watch.status;
        r.output = boot_trace::read_file(out);
        r.frames = boot_trace::read_file(frames);
        return r;
    }

    // Where a run with KVORAN_RAM_DUMP leaves the RAM of its shot at `blank`.
    std::string ram_dump(unsigned blank) const {
        char name[32];
        snprintf(name, sizeof name, "/build/ram_%04u.bin", blank);
        return dir_ + name;
    }
    // The RAM of the shot at `blank` (32 MiB), read and put away.
    std::string take_ram(unsigned blank) const {
        const std::string path = ram_dump(blank);
        std::string bytes = boot_trace::read_file(path);
        remove(path.c_str());
        return bytes;
    }
    // The shot of KVORAN_RAM_DUMP_WHEN, read and put away: its blank, as the run's log gives it, and
    // its RAM; blank 0 and no bytes where the run made none.
    struct WhenShot {
        unsigned blank = 0;
        std::string ram;
    };
    WhenShot take_ram_when(const std::string& output) const {
        WhenShot w;
        const std::string head = "build/ram_when.bin: the RAM at vertical blank ";
        const size_t at = output.find(head);
        if (at == std::string::npos) return w;
        w.blank = (unsigned)strtoul(output.c_str() + at + head.size(), nullptr, 10);
        const std::string path = dir_ + "/build/ram_when.bin";
        w.ram = boot_trace::read_file(path);
        remove(path.c_str());
        return w;
    }

    // A kvoran whose start loads the card's save: the answers to the variant select and the card's,
    // and the title's prompt left with START for its drum; the save-data state reads the data file
    // and loads it. The options record's level and time setting the RAM then holds, -1 each where
    // the run left no whole RAM dump.
    struct Loaded {
        int level = -1, time_setting = -1;
    };
    Loaded start_loading_the_save(const char* which);
    // The game's own save image: the defaults its start-up wrote while its flow waits at the
    // variant select, from a first run's RAM; zeros, the test failed, where it left no whole RAM.
    std::string start_up_save_image();

    std::string dir_;
};

// Ten seconds of game time: the program is up after about two, its movie lasts one.
inline constexpr unsigned k_blanks = 600;

// The thread that ran `name` first, or -1.
inline int thread_of(const std::vector<Traced>& trace, const std::string& name) {
    for (const Traced& t : trace)
        if (t.name == name) return t.thread;
    return -1;
}

// The vertical blanks of the frame log's records, in their order.
inline std::vector<unsigned> record_blanks(const std::string& frames) {
    std::vector<unsigned> blanks;
    std::istringstream in(frames);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && isdigit((unsigned char)line[0])) blanks.push_back((unsigned)strtoul(line.c_str(), nullptr, 10));
    return blanks;
}

// The longest stretch of vertical blanks between two successive records after the blank `from`
// (and, with `to`, ending by that blank).
inline unsigned longest_gap(const std::vector<unsigned>& blanks, unsigned from, unsigned to = UINT_MAX) {
    unsigned longest = 0;
    for (size_t i = 1; i < blanks.size(); ++i)
        if (blanks[i - 1] > from && blanks[i] <= to) longest = std::max(longest, blanks[i] - blanks[i - 1]);
    return longest;
}

// How far the run went: the distinct guest functions it traced and the frame records it closed.
inline void print_counts(const std::vector<Traced>& trace, const std::string& frames, unsigned blanks = k_blanks) {
    std::set<std::string> distinct;
    for (const Traced& t : trace) distinct.insert(t.name);
    const size_t records = record_blanks(frames).size();
    printf("boot: %zu distinct guest functions ran in %u vertical blanks (the last new one at %u), %zu frame records\n",
           distinct.size(), blanks, trace.empty() ? 0u : trace.back().vblank, records);
}

// The draws of the GPU renderer's statistics lines, in the output's order, with where each stands.
inline std::vector<std::pair<size_t, unsigned>> gpu_draws(const std::string& output) {
    std::vector<std::pair<size_t, unsigned>> out;
    for (size_t at = output.find("[gpu] frame "); at != std::string::npos; at = output.find("[gpu] frame ", at + 1)) {
        unsigned frame = 0, draws = 0, vertices = 0;
        if (sscanf(output.c_str() + at, "[gpu] frame %u: %u draws, %u verts", &frame, &draws, &vertices) == 3 && vertices > 0)
            out.push_back({at, draws});
    }
    return out;
}

// The GPU renderer's statistics line (the draws of a frame it takes) comes every fifty frame
// records; fifty shots at a run's end, one a blank, show the frames the run closed last, each in
// its own picture, and the line that came with them. Their pictures are kept small.
inline constexpr unsigned k_redraws = 50;

// The position in the trace after which `want` appears in order on `thread`; want.size() is
// returned as the count of names found.
inline size_t in_order(const std::vector<Traced>& trace, int thread, const std::vector<std::string>& want) {
    size_t at = 0;
    for (const Traced& t : trace)
        if (at < want.size() && t.thread == thread && t.name == want[at]) ++at;
    return at;
}

// CROSS pressed every few vertical blanks while the variant select waits; nothing else is pressed.
inline std::string cross_script() {
    std::string script;
    for (unsigned v = 40; v <= 220; v += 12) script += (script.empty() ? "" : ",") + std::to_string(v) + ":CROSS:4";
    return script;
}

// The variant select's CROSS presses and one more for a late variant select, then the answers to
// the save-data state's question, whose window opens with its cursor on the second answer (the card
// check and the load) and takes presses once it has faded in, some 330 blanks in: UP moves the cursor to the first answer and CROSS
// 12 blanks later takes it, so that the flow goes on to the movie without the card. The pairs come
// every second from blank 380 (or `from`) while `until` leaves room for one, so that the question is answered
// within a second wherever it fades in before the last. One that faded in between the two presses
// of a pair takes that CROSS on the second answer, the card check, whose question before it creates
// a save leads back to this one whatever it is answered: the later pairs answer both. The pairs
// after the answer fall in the movie and the title, which take neither press, and in the drum menu
// of a title that opens it, which takes CROSS as its confirmation once it has opened to its input
// state, never less than four seconds of frame steps after it was built (its two seconds' wait, its
// fade and its opening): so the pairs end less than four seconds after the first blank a road's
// presses may open it (k_player_start_from for START at the title's prompt, or
// k_answers_before_the_drum where the first title opens it at once). expect_past_the_start()
// names a question the answers missed.
inline constexpr unsigned k_answers_from = 380, k_answers_every = 60;
inline constexpr unsigned k_answers_until = 960;
// One pair of the answers, from its UP at `up` to its CROSS's release k_answer_pair_blanks later.
inline constexpr unsigned k_answer_pair_blanks = 20;
inline std::string answer_pair(unsigned up) {
    return std::to_string(up) + ":UP:10," + std::to_string(up + 12) + ":CROSS:8";
}
inline std::string answer_script(unsigned until = k_answers_until, unsigned from = k_answers_from) {
    std::string script = cross_script() + ",280:CROSS:8";
    for (unsigned v = from; v + k_answer_pair_blanks <= until; v += k_answers_every) script += "," + answer_pair(v);
    return script;
}

// Where the answers of a run's press script (in its arguments) end: the release of their last
// pair; 0 for a script with no answers.
inline unsigned answers_end(const std::string& arguments) {
    unsigned end = 0;
    const std::string up = ":UP:10,";
    for (size_t at = arguments.find(up); at != std::string::npos; at = arguments.find(up, at + 1)) {
        size_t first = at;
        while (first > 0 && isdigit((unsigned char)arguments[first - 1])) --first;
        if (first == at || (first > 0 && arguments[first - 1] != ',' && arguments[first - 1] != ' ')) continue;
        const unsigned blank = (unsigned)strtoul(arguments.c_str() + first, nullptr, 10);
        const std::string pair = answer_pair(blank);
        const size_t after = first + pair.size();
        if (arguments.compare(first, pair.size(), pair) == 0 &&
            (after == arguments.size() || arguments[after] == ',' || arguments[after] == ' '))
            end = std::max(end, blank + k_answer_pair_blanks);
    }
    return end;
}

// Where the answers end for a road whose first title opens its drum menu at once, which it builds
// some 85 blanks after the answer (the state's release and the movie), so never before blank 475:
// its input state comes 240 blanks later at the soonest.
inline constexpr unsigned k_answers_before_the_drum = 680;

// A road's presses at the start carried the flow past its first screens: a run of `blanks` that
// lasted a second past the answers' end (`answers_until`, the road's own; 0 for a script without
// answers, checked from where the default answers end) with the variant select (the flow's case
// +0x6c) never left for the save-data state (+0x110), or with that state never released
// (func_0013DAD0), fails here, naming the screen, where it came and where the presses for it
// ended, rather than at the first of the road's later steps, which the screen kept from the
// screens they were meant for.
inline void expect_past_the_start(const std::vector<Traced>& trace, unsigned blanks, unsigned answers_until = k_answers_until) {
    if (blanks < (answers_until ? answers_until : k_answers_until) + 60) return;
    const auto first = [&](const char* name) {
        for (const Traced& t : trace)
            if (t.name == name) return (int)t.vblank;
        return -1;
    };
    const int select = first("func_0013D450+0x6c"), state = first("func_0013D450+0x110"), window = first("func_002D9790");
    if (select >= 0 && state < 0)
        ADD_FAILURE() << "the variant select, from blank " << select << ", never left for the save-data state: its CROSS "
                      << "presses end at blank 280";
    if (state >= 0 && first("func_0013DAD0") < 0)
        ADD_FAILURE() << "the save-data state at the start never ended: it began at blank " << state
                      << (window >= 0 ? ", its question's window opened at blank " + std::to_string(window)
                                      : std::string(", no question's window opened"))
                      << (answers_until ? ", and the press script's answers end at blank " + std::to_string(answers_until)
                                        : std::string(", and the press script has no answers to its question"))
                      << (window < 0 ? ": the state neither asked its question nor loaded a save without one, a damaged flow"
                          : answers_until ? ": the answers missed the question's window (it faded in past the last pair's UP), "
                                            "or a damaged flow kept the state from its release after the answer"
                                          : ": nothing answered the question");
}

// A run's trace, with how far it went and its exit status printed, once its exit and the absence
// of a fatal dump are checked.
inline std::vector<Traced> checked_trace(const BootRun& r, unsigned blanks) {
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, blanks);
    printf("kvoran's exit status: %d\n", r.status);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    expect_past_the_start(trace, blanks, answers_end(r.arguments));
    return trace;
}

// The milestones ran in their order on the engine thread; else the first missing, and the output
// from its fatal dump on.
inline void expect_in_order(const std::vector<Traced>& trace, const std::vector<std::string>& want,
                            const std::string& output) {
    const size_t at = in_order(trace, thread_of(trace, "func_002A7900"), want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(output);
}

// The first trace line of a function, or the trace's end.
inline size_t first_line(const std::vector<Traced>& trace, const std::string& name) {
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i].name == name) return i;
    return trace.size();
}
// The vertical blank of a function's first trace line, or of the trace's last; on an empty trace
// a failure, and 0.
inline unsigned blank_of(const std::vector<Traced>& trace, const std::string& name) {
    if (trace.empty()) {
        ADD_FAILURE() << "no trace to find " << name << " in: the run traced no guest function";
        return 0;
    }
    return trace[std::min(first_line(trace, name), trace.size() - 1)].vblank;
}

// A screen that takes a single press of a road's script was ready for it: `ready`, a function the
// screen first runs once it takes presses, ran first before the blank `at` of the press; else a
// failure naming the screen and the press, rather than a later step's for a press nobody saw.
inline void expect_ready_for(const std::vector<Traced>& trace, const std::string& ready, unsigned at,
                             const std::string& screen) {
    const size_t line = first_line(trace, ready);
    if (line == trace.size()) {
        ADD_FAILURE() << screen << " never came (" << ready << " never ran) for the press at blank " << at;
        return;
    }
    EXPECT_LT(trace[line].vblank, at) << screen << " came only at blank " << trace[line].vblank << " (" << ready
                                      << "), after the press meant for it at blank " << at
                                      << ": the game's road came later than its presses allow";
}

// The entries each guest function had in the window of KVORAN_TRACE_COUNT, by name.
inline std::map<std::string, unsigned> entry_counts(const std::string& output) {
    std::map<std::string, unsigned> counts;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        unsigned address = 0, count = 0;
        char name[128];
        if (sscanf(line.c_str(), "[count] %x %u %127s", &address, &count, name) == 3) counts[name] = count;
    }
    return counts;
}

// The whole frames in KVORAN_TRACE_COUNT's window (the most that fit), when its entry counts are
// those of a stretch of frames each of which enters the functions of `frame` in that order, each
// the given number of times, and nothing else enters them; -1 otherwise. The window opens and
// closes at a vertical blank, which a frame of the game's may span: the stretch may begin inside
// a frame (the rest of it counted) and end inside one (its beginning counted).
inline int whole_frames(const std::map<std::string, unsigned>& counts, const std::vector<std::pair<std::string, unsigned>>& frame) {
    std::vector<size_t> order;  // the frame's entries, by their function's index in `frame`
    for (size_t i = 0; i < frame.size(); ++i) order.insert(order.end(), frame[i].second, i);
    const auto tally = [&](size_t from, size_t to) {
        std::vector<unsigned> n(frame.size(), 0);
        for (size_t k = from; k < to; ++k) ++n[order[k]];
        return n;
    };
    std::vector<unsigned> seen(frame.size(), 0);
    for (size_t i = 0; i < frame.size(); ++i) seen[i] = counts.count(frame[i].first) ? counts.at(frame[i].first) : 0;
    int most = -1;
    for (size_t begin = 1; begin <= order.size(); ++begin) {  // the rest of a first frame: its entries from `begin` on
        for (size_t end = 0; end < order.size(); ++end) {     // the beginning of a last frame: its first `end` entries
            const std::vector<unsigned> head = tally(begin, order.size()), tail = tally(0, end);
            if (seen[0] < head[0] + tail[0] || (seen[0] - head[0] - tail[0]) % frame[0].second != 0) continue;
            const unsigned whole = (seen[0] - head[0] - tail[0]) / frame[0].second;
            bool all = true;
            for (size_t i = 0; i < frame.size(); ++i) all = all && seen[i] == head[i] + tail[i] + whole * frame[i].second;
            if (all) most = std::max(most, (int)whole);
        }
    }
    return most;
}

// A window's counts of battle frames and fighters' draws, each frame entering the battle frame


// Where the trace line of a function's first run stands in the output, or npos.
inline size_t trace_line_at(const std::string& output, const std::string& name) {
    const size_t at = output.find(" " + name + "\n");
    return at == std::string::npos ? at : output.rfind("[trace", at);
}

// The words of a RAM dump of a shot (32 MiB of guest memory), 0 past its end.
struct RamDump {
    const std::string& bytes;
    bool whole() const { return bytes.size() == 32u << 20; }
    uint32_t u32_at(uint32_t a, unsigned size = 4) const {
        uint32_t v = 0;
        a &= 0x1FFFFFF;
        if (a + size <= bytes.size()) memcpy(&v, bytes.data() + a, size);
        return v;
    }
    float f32_at(uint32_t a) const {
        const uint32_t bits = u32_at(a);
        float f;
        memcpy(&f, &bits, 4);
        return f;
    }
};

// The room of the scene root's child array in a shot's RAM (heap_check.h).
inline unsigned scene_root_room(const RamDump& ram) {
    return heap_check::scene_root_room([&](uint32_t a) { return ram.u32_at(a); });
}

// The top-level flow task in a shot's RAM (word +4 of the system task table, the SystemObject's
// +28), or 0 before the system object is built.
inline uint32_t flow_task_at(const RamDump& ram) {
    const uint32_t system = ram.u32_at(0x005000A0);
    return system ? ram.u32_at(ram.u32_at(system + 28) + 4) : 0;
}

// The yes/no windows a RAM dump holds (the card flows' and the save prompt's, one class): each
// object whose four class tables are the window's, with its state (3 while it takes presses),
// its item count, its cursor record's count and cursor, whether it has decided and its answer.
struct YesNoAtShot {
    uint32_t at = 0;
    unsigned state = 0, items = 0, count = 0, cursor = 0, decided = 0;
    int answer = 0;
};
inline std::vector<YesNoAtShot> yes_no_windows(const std::string& dump) {
    std::vector<YesNoAtShot> found;
    const RamDump ram{dump};
    if (!ram.whole()) return found;
    for (uint32_t a = 0; a + 196 <= dump.size(); a += 4) {
        if (ram.u32_at(a + 56) != 0x004DC9F0u || ram.u32_at(a + 20) != 0x004DC9F8u || ram.u32_at(a + 36) != 0x004DCA04u ||
            ram.u32_at(a + 72) != 0x004DCA40u)
            continue;
        YesNoAtShot w;
        w.at = a, w.state = ram.u32_at(a + 104, 2), w.items = ram.u32_at(a + 148, 2);
        w.count = ram.u32_at(a + 168, 2), w.cursor = ram.u32_at(a + 172, 2), w.decided = ram.u32_at(a + 180, 1);
        w.answer = (int16_t)ram.u32_at(a + 184, 2);
        found.push_back(w);
    }
    return found;
}

// What a RAM dump of a shot holds of the battle: its step and phase, the time limit and the
// remaining time, side 0's fighter's state and position, both fighters' lives, and the round's
// result: the draw and time-out bytes, the double knock-out byte and the winner (-1 nobody).
// With them the game's own time: its count of vertical blanks, the count at its last frame step
// and the battle's step of that frame, in units of a blank.
struct BattleAtShot {
    bool read = false;
    unsigned step = 0, phase = 0, limit = 0, state = 0, blanks = 0, frame_blank = 0;
    float remaining = 0, frame_step = 0, position[3] = {}, life[2] = {};
    unsigned draw = 0, time_out = 0, double_knock_out = 0;
    int winner = 0;
};

inline BattleAtShot battle_at_shot(const std::string& dump) {
    BattleAtShot r;
    const RamDump ram{dump};
    const uint32_t b = ram.u32_at(0x0050023C);  // battle_state
    if (!ram.whole() || b == 0) return r;
    r.read = true;
    r.step = ram.u32_at(b, 2), r.phase = ram.u32_at(b + 60, 2), r.limit = ram.u32_at(b + 846, 2);
    r.remaining = ram.f32_at(b + 1884);
    r.frame_step = ram.f32_at(b + 588);
    r.blanks = ram.u32_at(0x005398E0);
    r.frame_blank = ram.u32_at(ram.u32_at(0x005000A0) + 36);
    const uint32_t f = ram.u32_at(b + 968), placement = ram.u32_at(f + 44);
    r.state = ram.u32_at(f + 34704);
    for (int k = 0; k < 3; ++k) r.position[k] = ram.f32_at(placement + 48 + 4 * k);
    for (int k = 0; k < 2; ++k) r.life[k] = ram.f32_at(ram.u32_at(b + 968 + 4 * k) + 34736);
    r.draw = ram.u32_at(b + 1892, 1), r.time_out = ram.u32_at(b + 1893, 1), r.double_knock_out = ram.u32_at(b + 1894, 1);
    r.winner = (int16_t)ram.u32_at(b + 1896, 2);
    return r;
}

// ---- The player's road: from entry to the versus' character select, by presses alone ----

// The player's presses, on the disc as written: CROSS for the variant select, UP and CROSS for the
// save-data state's question; START every second while the title's prompt may be waiting for it
// (the prompt waits until the title's music ends, some eight seconds after it shows, by blank 970
// on an idle machine; the movie before it takes a START as its skip), from 200 blanks before the
// answers end, so that a drum menu a START opened, which takes presses four seconds later at the
// soonest, takes none of their CROSS presses, to 340 blanks after them, where a prompt that a late
// answer brought still waits; one DOWN, which turns the drum from the story to the versus, well
// after the drum menu has reached its input state wherever a START found the prompt (some 250
// blanks after it); CROSS, which confirms the versus, and another for the drum menu's closing. From
// k_player_select_from on the versus' character select waits for the players' presses.
inline constexpr unsigned k_player_start_from = k_answers_until - 200, k_player_start_to = 1300, k_player_down_at = 1800,
                          k_player_confirm_at = 1900, k_player_select_from = 2200;
// The answers and START presses that carry the flow to the title's drum menu at its first entry,
// the story.
inline std::string presses_to_the_drum() {
    std::string script = answer_script();
    for (unsigned v = k_player_start_from; v <= k_player_start_to; v += 60) script += "," + std::to_string(v) + ":START:8";
    return script;
}
// DOWN is held for ten blanks: long enough for a frame to see it where the game's frame steps
// stand up to eight blanks apart (the step's clamp), short enough that the drum's next read, after
// its turn of ten frame-time units, no longer finds it held.
// The confirmation's CROSS presses end before the select can show.
inline std::string player_presses_to_select() {
    std::string script = presses_to_the_drum();
    script += "," + std::to_string(k_player_down_at) + ":DOWN:10";
    for (unsigned v = k_player_confirm_at; v <= k_player_confirm_at + 180; v += 60) script += "," + std::to_string(v) + ":CROSS:10";
    return script;
}
// The title's prompt still waited when the road's START came for it: the title had not closed on
// its music into its rotation (the selection's rotation case, func_0013C900+0x1a8) before the
// drum menu a START opened (func_002360A0) came; else a failure naming both, rather than a later
// milestone out of order where the rotation's battle ran before the road's mode.
inline void expect_the_title_waited_for_start(const std::vector<Traced>& trace) {
    const size_t rotation = first_line(trace, "func_0013C900+0x1a8"), drum = first_line(trace, "func_002360A0");
    if (rotation >= drum) return;
    ADD_FAILURE() << "the title closed on its music into its rotation at blank " << trace[rotation].vblank
                  << (drum < trace.size() ? ", before a START opened the drum menu at blank " + std::to_string(trace[drum].vblank)
                                          : std::string(", and no START opened the drum menu"))
                  << ": the road's START presses run from blank " << k_player_start_from << " to " << k_player_start_to;
}
// The drum menu the player's START opened was at its input state before the road's first turn or
// confirmation at `at`, a single press; the title had waited for that START.
inline void expect_the_drum_ready(const std::vector<Traced>& trace, unsigned at = k_player_down_at) {
    expect_the_title_waited_for_start(trace);
    expect_ready_for(trace, "func_0031F4B0", at, "the title's drum menu at its input state");
}

// The presses from entry into a versus fight against the computer on one character: the player's
// presses to the select, where the player chooses both sides (mode 2: side 0 the pad's, side 1 the
// computer's): CROSS picks side 0's character, LEFT moves the cursor from side 1's first cell onto
// the same character, the one whose command list has the attack, and CROSS picks it; CROSS accepts
// the follow-up's stage; RIGHT walks side 0 towards the computer. The fight starts some 3400 blanks
// in.
inline constexpr unsigned k_side_picks[2] = {2500, 2700}, k_left_at = 2600, k_stage_from = 2800, k_stage_to = 3700,
                          k_walk = 3900;
inline std::string presses_to_the_fight() {
    std::string presses = player_presses_to_select();
    const auto press = [&](unsigned v, const char* button, unsigned length) {
        presses += "," + std::to_string(v) + ":" + button + ":" + std::to_string(length);
    };
    press(k_side_picks[0], "CROSS", 20);
    press(k_left_at, "LEFT", 10);
    press(k_side_picks[1], "CROSS", 20);
    for (unsigned v = k_stage_from; v < k_stage_to; v += 60) press(v, "CROSS", 10);
    press(k_walk, "RIGHT", 60);
    press(k_walk + 100, "RIGHT", 60);
    return presses;
}

// The training settings' file of the runs against the guarding computer, in a run's data folder:
// training on, the computer idle, infinite life and time, the damage and input read-outs, revival
// and the counter as their defaults, the block "always", so that the training opponent hook writes
// the guard's action code into the computer's controller every frame and the computer's decision
// keeps its fighter in the guard (state 1).
inline constexpr char k_guard_training[] = "11111011012\n";
inline bool put_guard_training(const std::string& dir) {
    mkdir((dir + "/data/kvoran").c_str(), 0755);
    return fixtures::write_file(dir + "/data/kvoran/training",
                                std::vector<uint8_t>(k_guard_training, k_guard_training + sizeof k_guard_training - 1));
}

// What the top-level flow holds at a shot's RAM dump: its state and its child's class, the last
// menu result the title keeps, and, while the child is the battle loop waiting for its select (its
// step 513), the select scene's class and step.
struct FlowAtShot {
    bool read = false;
    int state = 0, last_menu_result = 0;
    unsigned child_table = 0, loop_step = 0, select_table = 0, select_step = 0;
};
inline FlowAtShot flow_at_shot(const std::string& dump) {
    FlowAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    const uint32_t flow = flow_task_at(ram);
    if (flow == 0) return r;
    r.read = true;
    r.state = (int32_t)ram.u32_at(flow + 60);
    r.last_menu_result = (int16_t)ram.u32_at(0x004FFC64, 2);
    const uint32_t child = ram.u32_at(flow + 64);
    if (child == 0) return r;
    r.child_table = ram.u32_at(child + 56);
    r.loop_step = ram.u32_at(child, 2);
    const uint32_t select = r.loop_step == 513 ? ram.u32_at(child + 60) : 0;
    if (select == 0) return r;
    r.select_table = ram.u32_at(select + 56);
    r.select_step = ram.u32_at(select, 2);
    return r;
}

// The milestones of the player's road up to the select, in the order the game's code ran them on
// the engine thread; where the road goes otherwise (the title closing on its music instead of the
// press), the first one missing.
inline const std::vector<std::string> k_player_road = {
    // the variant select, chosen and released
    "func_0013D450+0x6c", "func_002C0A60", "func_0023FC00", "func_002C1F10",
    // the save-data state's question, answered, the state released
    "func_0013D450+0x110", "func_0013CD40", "func_002D6E30", "func_0013DAD0",
    // the movie
    "func_0013D450+0x130", "func_0013CB90", "func_002C3740",
    // the title: its scene and script (one track, primed), its prompt's question on the script
    "func_0013D450+0x140", "func_0013C900", "func_00236450", "func_0022C190", "func_0022BF30", "func_0022BB60",
    // START leaves the prompt: the script's section mark cleared, cue 11, the drum menu built and set up
    "func_0022BD20", "func_00313770", "func_002360A0", "func_00235B80", "func_00233E10",
    // the drum menu's opening: the 3D backdrop started in its view, then its input state
    "func_0019EE50", "func_00168280", "func_0031F4B0",
    // DOWN turns the drum; CROSS confirms: the result's bit, the menu's release
    "func_0016F130", "func_0030F310", "func_0013DC10", "func_00233B60",
    // the title ends and the selection state turns the result 1 into state 12, the battle loop
    "func_002363A0", "func_0013C900+0x148", "func_0013D450+0x22c", "func_001F04B0",
    // the character select: built, set up and stepping
    "func_00178930", "func_00178330", "func_001755E0"};

// What a RAM dump of a shot holds of each side's fighter in a knock-out: its state, its chest (body
// volume 0: position and radius) and its attack slot 0 (active and disabled bytes, shape, position
// and radius).
struct StrikeAtShot {
    unsigned state = 0;
    float chest[3] = {}, chest_radius = 0;
    unsigned slot_active = 0, slot_disabled = 0, slot_shape = 0;
    float slot[3] = {}, slot_radius = 0;
};
inline StrikeAtShot strike_at_shot(const std::string& dump, int side) {
    StrikeAtShot d;
    const RamDump ram{dump};
    const uint32_t b = ram.u32_at(0x0050023C);
    if (!ram.whole() || b == 0) return d;
    const uint32_t f = ram.u32_at(b + 968 + 4 * side), combat = f + 128, chest = combat + 4048, slot = combat + 11088;
    d.state = ram.u32_at(f + 34704);
    for (int k = 0; k < 3; ++k) d.chest[k] = ram.f32_at(chest + 608 + 4 * k), d.slot[k] = ram.f32_at(slot + 608 + 4 * k);
    d.chest_radius = ram.f32_at(chest + 16), d.slot_radius = ram.f32_at(slot + 16);
    d.slot_active = ram.u32_at(slot + 528, 1), d.slot_disabled = ram.u32_at(slot + 529, 1), d.slot_shape = ram.u32_at(slot);
    return d;
}

// ---- The player's whole road, three times: title, versus, knock-out, title ----

// One round trip of the player's road, from the versus' select to the title again: CROSS every
// second from `select_from` while the select, the battle's set-up and its call before the fight may
// take them (the select's choices, the mode, both sides' characters and the follow-up, fall to the
// first pad); from `fight_from`, once the fight is on, RIGHT held walks side
// 0's fighter to the computer's, L1 with RIGHT enters a group and R1 guards, and SQUARE every 24
// blanks strikes until the round is won and the winner's result display closes (the post-match
// menu takes no SQUARE); at `answer_at` UP and CROSS answer the post-match menu with its third
// item, back to the title, whose drum menu the next trip's first CROSS confirms at the versus.
// The computer walks by its own random decisions and a hit drives it back, so for the first
// strikes a short RIGHT before each three closes in on it again wherever it went; a press that
// must be seen lasts ten blanks, longer than the game's frame steps stand apart.
struct Trip {
    unsigned select_from, fight_from, answer_at;
};
inline std::string trip_presses(const Trip& t) {
    std::string script;
    const auto press = [&](unsigned v, const char* button, unsigned length) {
        script += "," + std::to_string(v) + ":" + button + ":" + std::to_string(length);
    };
    for (unsigned v = t.select_from; v + 100 < t.fight_from; v += 60) press(v, "CROSS", 10);
    press(t.fight_from, "RIGHT", 60);
    press(t.fight_from + 100, "RIGHT", 60);
    press(t.fight_from + 200, "L1", 60);
    press(t.fight_from + 210, "RIGHT", 40);
    press(t.fight_from + 310, "R1", 40);
    for (unsigned v = t.fight_from + 400; v < t.fight_from + 800; v += 100) {
        press(v, "RIGHT", 20);
        for (unsigned k = 0; k < 3; ++k) press(v + 30 + 24 * k, "SQUARE", 6);
    }
    for (unsigned v = t.fight_from + 800; v + 300 < t.answer_at; v += 24) press(v, "SQUARE", 6);
    press(t.answer_at, "UP", 10);
    press(t.answer_at + 40, "CROSS", 10);
    return script;
}
// The trips' blanks: the first trip's select waits from k_player_select_from on; its fight starts
// some 2900 blanks in; the post-match menu opens
// some 1000 blanks after the first SQUARE. Each later trip starts from the title, which the answer
// brings back some 70 blanks after it, and whose drum menu opens at once at the versus.
inline constexpr Trip k_trips[3] = {{k_player_select_from, 3900, 5600}, {6000, 7700, 9400}, {9800, 11500, 13200}};
inline constexpr unsigned k_whole_road_blanks = 13600;

// The milestones of a round trip after the select opened, in the order the game's code ran them on
// the engine thread the first time.
inline const std::vector<std::string> k_round_trip = {
    // the select's choices and its end, the battle's set-up with both fighters' controllers, the fight
    "func_0017B920", "func_0017C3D0", "func_0017EB60", "func_002F9E50", "func_002F5480", "func_003015B0", "func_00315820",
    "func_002F2BA0", "func_002F9140",
    // a group (its first state's, follow-up's and closing state's behaviours), the guard's
    "func_002FE6F0", "func_002FE910", "func_002FEE80", "func_002FE380", "func_002FFDF0",
    // the attack: the move's request, its slot started as a sphere with its attack value and
    // reaction code, the hit recorded, the attacker's notice
    "func_002E9D90", "func_002FB330", "func_002FB680", "func_00319D90", "func_0031E6F0", "func_00319C20", "func_00317050",
    "func_00319A30", "func_002E8E50",
    // the hit: its dispatch, the reaction, the damage taken from the life (the time-up test asked), the
    // hit's effects, the reaction's behaviour
    "func_002E7560", "func_002E66F0", "func_002E7070", "func_002E6570", "func_0031E5F0", "func_002F5CA0", "func_002E6300",
    "func_002FDEE0",
    // the knock-out: its reaction, the revival's clash in step 6 with its lead-in, the mash phase
    "func_002E6290", "func_002F0650", "func_002EF8E0", "func_002F5D20", "func_001B9F00", "func_001BA950", "func_001B9050",
    // the main update: settled, the message and its music, the result display (its close,
    // func_0032A050, comes with the first SQUARE its lead-in takes, which may fall before its
    // pictures' first steps: k_result_display_close)
    "func_002ECE50", "func_002F24E0", "func_002EF6D0", "func_0032A210", "func_0032A190", "func_00328DF0", "func_00329A60",
    "func_00328FE0", "func_002DD510", "func_002DD290", "func_0032A110",
    // the post-match menu and its answer, the teardown, the battle loop's end
    "func_003104D0", "func_0017E420", "func_002EF270", "func_002F1EE0", "func_002F24D0", "func_001F0410"};

// The result display's close: a SQUARE on the winner's pad makes its lead-in jump to the close,
// which runs once the display is constructed (func_0032A210; a SQUARE of the same frame comes
// before its later set-up's first run) and before the post-match menu opens.
inline constexpr const char* k_result_display_close = "func_0032A050";

// ---- Presses a player might make ----

// A button at random each vertical blank from `from` to `to`, from the press script's names, each
// held for 1 to 8 blanks, one after the other, drawn from a fixed seed.
inline const char* const k_button_names[14] = {"SELECT", "START", "UP", "RIGHT",    "DOWN",   "LEFT",  "L2",
                                        "R2",     "L1",    "R1", "TRIANGLE", "CIRCLE", "CROSS", "SQUARE"};
inline std::string random_presses(uint32_t seed, unsigned from, unsigned to) {
    std::mt19937 draw(seed);
    std::string script;
    for (unsigned v = from; v < to;) {
        const char* button = k_button_names[draw() % 14];
        const unsigned length = 1 + draw() % 8;
        script += "," + std::to_string(v) + ":" + button + ":" + std::to_string(length);
        v += length;
    }
    return script;
}

// The scene tree under the scene root (the default parent node, 0x539670) at a shot: the nodes in
// it, and the first that is no live object (a class table outside the executable's data, a parent
// other than the node it hangs under, or a heap block no longer in use: a node freed while still
// linked, whose update the next frame's walk would call through whatever took its place).
struct TreeAtShot {
    unsigned nodes = 0;
    std::string stale;
};
inline TreeAtShot tree_at_shot(const RamDump& ram) {
    TreeAtShot r;
    // The heap's blocks (64-byte headers "MEM", size +4, in-use bit 0 of +8, next +16), from the
    // descriptor's first block round its list.
    std::vector<std::pair<uint32_t, uint32_t>> live;  // blocks in use: (header, size)
    const uint32_t first = ram.u32_at(0x00500410);
    uint32_t b = first;
    for (unsigned n = 0; n < 1000000 && (ram.u32_at(b) & 0xFFFFFF) == 0x004D454D; ++n) {
        if (ram.u32_at(b + 8, 2) & 1) live.push_back({b, ram.u32_at(b + 4)});
        b = ram.u32_at(b + 16);
        if (b == first) break;
    }
    std::sort(live.begin(), live.end());
    const auto in_use = [&](uint32_t a) {
        auto it = std::upper_bound(live.begin(), live.end(), std::make_pair(a, UINT32_MAX));
        return it != live.begin() && a < std::prev(it)->first + std::prev(it)->second;
    };
    char line[160];
    std::vector<std::pair<uint32_t, unsigned>> pending = {{0x00539670, 0}};
    while (!pending.empty() && r.stale.empty() && r.nodes < 100000) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const uint32_t block = ram.u32_at(node + 0x84), array = block ? ram.u32_at(block) : 0;
        const uint32_t children = array ? ram.u32_at(array) : 0, count = array ? ram.u32_at(array + 16) : 0;
        for (uint32_t i = 0; i < count && i < 4096 && r.stale.empty(); ++i) {
            const uint32_t c = ram.u32_at(children + 4 * i), table = ram.u32_at(c + 0x90);
            ++r.nodes;
            const bool heap = c >= 0x005BD100;
            if (table < road_disc::k_data_base || table >= road_disc::k_bss_start || ram.u32_at(c + 0x80) != node ||
                (heap && !in_use(c))) {
                snprintf(line, sizeof line, "node %08X (child %u of %08X, depth %u): class %08X, parent %08X, %s", c, i, node,
                         depth, table, ram.u32_at(c + 0x80), heap ? (in_use(c) ? "in a block in use" : "in no block in use") : "");
                r.stale = line;
            } else if (depth < 64) {
                pending.push_back({c, depth + 1});
            }
        }
    }
    return r;
}

// ---- What the sound driver's RPC server received ----

// A sound-effect request (the driver's command 97) as the server received it: the sound's id
// (the bank's driver id in the upper half, the sound's number in the lower), the voice, the
// volume and the pan.
struct SoundRequest {
    unsigned id = 0, voice = 0, volume = 0, pan = 0;
};
// The sound-effect requests of a run whose KVORAN_RSSD_DUMP named `folder`, in the order the
// server received them (the dump's files, "sequence_function_size.bin", by their sequence).
inline std::vector<SoundRequest> sound_requests(const std::string& folder) {
    std::vector<std::pair<unsigned long, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.find("_061_") != std::string::npos) files.push_back({strtoul(name.c_str(), nullptr, 10), e.path().string()});
    }
    std::sort(files.begin(), files.end());
    std::vector<SoundRequest> out;
    for (const auto& [sequence, path] : files) {
        const std::string bytes = boot_trace::read_file(path);
        uint32_t w[8] = {};
        memcpy(w, bytes.data(), std::min(bytes.size(), sizeof w));
        out.push_back({w[4], w[5], w[6], w[7]});
    }
    return out;
}

// ---- The player's road to another drum entry ----

// The player's presses to the title's drum entry `entry` (1 to 6), by presses alone on the disc as
// written: as player_presses_to_select() up to the drum menu, then `entry` DOWN presses from
// k_player_down_at, k_player_turn_every apart, each turning the drum one entry on (the drum does
// not wrap: it starts at the story, entry 0), and CROSS at player_entry_confirm_at(entry) and 60
// blanks later, which confirms the entry (the second, for a machine whose drum still turned at the
// first, falls in the drum menu's closing, which reads no pad).
inline constexpr unsigned k_player_turn_every = 50;
inline unsigned player_entry_confirm_at(unsigned entry) { return k_player_down_at + k_player_turn_every * entry + 100; }
inline std::string player_presses_to_entry(unsigned entry) {
    std::string script = presses_to_the_drum();
    for (unsigned k = 0; k < entry; ++k) script += "," + std::to_string(k_player_down_at + k_player_turn_every * k) + ":DOWN:10";
    for (unsigned k = 0; k < 2; ++k) script += "," + std::to_string(player_entry_confirm_at(entry) + 60 * k) + ":CROSS:10";
    return script;
}

// A press script's entry: `button` pressed at `blank` for `length` blanks, with its comma before it.
inline std::string press_at(unsigned blank, const char* button, unsigned length = 10) {
    return "," + std::to_string(blank) + ":" + button + ":" + std::to_string(length);
}

// ---- Presses through a play mode ----

// Presses that carry a fight and the screens around it, whichever comes when: every 96 blanks a
// RIGHT of 20 (side 0's fighter walks to the other, as the versus' trips close in), then CROSS and
// SQUARE by turns, each 12 blanks after the other: SQUARE strikes in the fight and closes a result
// display, CROSS confirms a screen, answers a question with the answer its cursor opens on and
// takes a notice's message. In the fight CROSS does nothing; the screens take no SQUARE or RIGHT
// (a list's cursor moves with UP and DOWN). Not for a character select, where RIGHT moves the
// cursor.
inline std::string fight_and_confirm_presses(unsigned from, unsigned to) {
    std::string script;
    for (unsigned v = from; v < to; v += 96) {
        script += press_at(v, "RIGHT", 20);
        for (unsigned k : {24u, 48u, 72u}) script += press_at(v + k, "CROSS", 5);
        for (unsigned k : {36u, 60u, 84u}) script += press_at(v + k, "SQUARE", 6);
    }
    return script;
}

// The answers to a save prompt and to the save flow it starts, which asks before it creates the
// save on an empty card or overwrites the one on the card. Three questions may wait for them: the
// prompt's whether to save (its cursor opens on its first answer, yes), the save flow's whether to
// create or overwrite the save (on its second, no) and, once that was declined, the entry flow's
// whether to save (on its second, the save flow again). The presses before `at` take the screens
// before the prompt and must end some 250 blanks before it, so that the flow then waits at one of
// the three and not on its way between two: a CROSS taken by the save flow's question sends it to
// the entry flow's some 50 blanks later, one taken by the others to the save flow's some 175
// blanks later, after two seconds of its card check. CROSS at `at` answers whichever waits, CROSS
// 110 blanks later the entry flow's if it came next; 400 blanks after `at` the save flow's
// question waits, with no other question open, and UP and CROSS take its first answer, yes.
inline std::string save_answers(unsigned at) {
    return press_at(at, "CROSS") + press_at(at + 110, "CROSS") + press_at(at + 400, "UP") + press_at(at + 412, "CROSS");
}
// The save prompt that save_answers(`at`) answers was there before its first answer (its first
// build; a mode's later prompts stand behind shots of their own).
inline void expect_the_save_prompt_ready(const std::vector<Traced>& trace, unsigned at) {
    expect_ready_for(trace, "func_00366270", at, "the save prompt");
}

// ---- The options' memory card save ----

// The drum turned from the story (entry 0) to the options (entry 6): six DOWN presses, each held
// as the versus' one and 40 blanks apart, longer than a turn of the drum; then CROSS confirms the
// options (and another falls in the drum's closing), before the menu can show.
inline constexpr unsigned k_options_confirm_at = 2100;
inline std::string presses_to_options() {
    std::string script = presses_to_the_drum();
    for (unsigned k = 0; k < 6; ++k) script += press_at(k_player_down_at + 40 * k, "DOWN");
    for (unsigned v = k_options_confirm_at; v <= k_options_confirm_at + 120; v += 60) script += press_at(v, "CROSS");
    return script;
}

// Where the options menu's steps begin: some 1,200 blanks after the menu has opened.
inline constexpr unsigned k_options_steps_from = 3600;

// The options' memory card save as a player makes it from the menu's main page (its presses after
// presses_to_options()): the game settings
// page (the main list's second row) steps the level and the time setting up to 2 each and keeps
// them; the first row opens the memory card page at menu + 760, and its first row saves at
// `save`: its save-to-card flow checks the card and asks before it creates the save or writes over
// the one there (its window open on the second answer, no, by `asked`);
// UP and CROSS at `answer` take the first, yes, and by `saved` the three files are written and the
// page's menu is back on its first row. Each step leaves room for the menu's files and stream,
// the card's checks before its question fades in, and the three files' writes, which come through
// the IOP's threads.
struct OptionsCardSave {
    unsigned menu, save, asked, answer, saved;
};
inline constexpr OptionsCardSave k_options_card_save = {k_options_steps_from, k_options_steps_from + 950,
                                                        k_options_steps_from + 1500, k_options_steps_from + 1650,
                                                        k_options_steps_from + 2300};
inline std::string options_card_save_presses() {
    const auto [menu, save, asked, answer, saved] = k_options_card_save;
    (void)asked, (void)saved;
    return press_at(menu, "DOWN") + press_at(menu + 60, "CROSS") + press_at(menu + 250, "RIGHT") +
           press_at(menu + 310, "DOWN") + press_at(menu + 370, "RIGHT") + press_at(menu + 430, "DOWN") +
           press_at(menu + 490, "CROSS") + press_at(menu + 700, "UP") + press_at(menu + 760, "CROSS") +
           press_at(save, "CROSS") + press_at(answer, "UP") + press_at(answer + 20, "CROSS");
}

// ---- A save on the card ----

// The card's save as the game writes it: its folder and its data file (both named by the game's
// save-name table), and the save image's place and size in guest memory.
inline constexpr const char* k_card_save_folder = "BESLES-90817ASTREON";
inline constexpr uint32_t k_save_image_at = 0x00539C20, k_save_image_bytes = 3496;
// Where the save image holds the options record (its level at +0, its time setting at +4).
inline constexpr uint32_t k_options_in_image = 232;

// The save image with its checksum refreshed by the save's rule: the sum of the bytes at +16 to
// +3494, a byte 0 counting as 1, at +4.
inline std::string save_checksum_refreshed(std::string image) {
    uint32_t sum = 0;
    for (size_t i = 16; i <= 3494; ++i) sum += (uint8_t)image[i] != 0 ? (uint8_t)image[i] : 1;
    memcpy(&image[4], &sum, 4);
    return image;
}

// The save's three files in the card folder of a run's folder, as the save flow names them: the
// data file (the image), the icon model and the icon descriptor (964 bytes, which the load sizes).
struct CardSave {
    std::string data, icon, sys;
    bool operator==(const CardSave& o) const { return data == o.data && icon == o.icon && sys == o.sys; }
};
inline std::string card_save_folder(const std::string& dir) {
    return dir + "/data/kvoran/memcard1/" + k_card_save_folder + "/";
}
inline CardSave card_save_on_card(const std::string& dir) {
    const std::string folder = card_save_folder(dir);
    return {boot_trace::read_file(folder + k_card_save_folder), boot_trace::read_file(folder + "icon.icn"),
            boot_trace::read_file(folder + "icon.sys")};
}
inline CardSave put_save_on_card(const std::string& dir, const std::string& image) {
    const std::string folder = card_save_folder(dir);
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> icon = road_disc::icon_model();
    const CardSave save = {image, std::string(icon.begin(), icon.end()), std::string(964, '\0')};
    for (const auto& [name, bytes] : {std::pair<std::string, const std::string&>{k_card_save_folder, save.data},
                                      {"icon.icn", save.icon},
                                      {"icon.sys", save.sys}})
        std::ofstream(folder + name, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
    return save;
}

// After the helpers they use.
inline std::string Boot::start_up_save_image() {
    const unsigned shot = 300;
    const BootRun first = run(shot, "", 0, "KVORAN_RAM_DUMP=1");
    EXPECT_EQ(first.status, 0) << from_fatal(first.output);
    const std::string ram = take_ram(shot);
    EXPECT_TRUE(RamDump{ram}.whole()) << "no RAM of the start-up's shot";
    if (!RamDump{ram}.whole()) return std::string(k_save_image_bytes, '\0');
    std::string image = ram.substr(k_save_image_at, k_save_image_bytes);
    EXPECT_EQ(RamDump{image}.u32_at(0), 0x47584D43u) << "the start-up's save image";
    return image;
}

inline Boot::Loaded Boot::start_loading_the_save(const char* which) {
    const unsigned blanks = 1800;
    const BootRun r = run(blanks, "--press " + presses_to_the_drum(), 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> trace = checked_trace(r, blanks);
    expect_in_order(trace, {"func_0013D450+0x110", "func_002D7490", "func_0013DAD0", "func_00233E10"}, r.output);
    EXPECT_NE(r.output.find("] read BESLES-90817ASTREON: 3496 bytes at 0"), std::string::npos);
    const std::string ram = take_ram(blanks);
    const RamDump dump{ram};
    EXPECT_TRUE(dump.whole());
    if (!dump.whole()) return {};
    constexpr uint32_t record = k_save_image_at + k_options_in_image;
    const Loaded loaded{(int)dump.u32_at(record), (int)dump.u32_at(record + 4)};
    printf("%s kvoran's level %d, time setting %d\n", which, loaded.level, loaded.time_setting);
    return loaded;
}

}  // namespace boot_run
