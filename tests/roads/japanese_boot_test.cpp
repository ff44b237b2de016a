// The Japanese boot: the port executable itself over the real guest program, on the one disc laid
// out as the Japanese release (disc_japanese.cpp), run from the Japanese `entry` with the GPU
// renderer on an offscreen video driver and a dummy audio driver, with no stand-in for any guest
// function. It runs as far as the Japanese records and the disc's Japanese words carry it, and
// ends in the fatal dump at the first function or data word that no description places for the
// Japanese release.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/iso_builder.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/disc_japanese.h"
#include "tests/roads/disc_parts.h"
#include "tests/support/port_run.h"

namespace {

using boot_trace::Traced;
using boot_trace::read_file;
using boot_trace::trace_of;

using road_disc::DiscWord;
using road_disc::JapaneseWord;
using road_disc::LeftOut;

// Every word of the table is carried or left out, once; the carried ones lie at distinct
// Japanese addresses inside the Japanese data segment.
TEST(JapaneseDisc, EveryWordIsCarriedAtItsJapanesePlaceOrLeftOutWithWhy) {
    const road_disc::JapaneseLayout& jp = road_disc::japanese_layout();
    std::set<const DiscWord*> seen;
    std::set<uint32_t> addresses;
    size_t chosen = 0;
    for (const JapaneseWord& w : jp.words) {
        EXPECT_TRUE(seen.insert(w.word).second);
        EXPECT_TRUE(addresses.insert(w.address).second) << std::hex << w.address << " twice";
        EXPECT_EQ(w.address % 4, 0u);
        EXPECT_GE(w.address, road_disc::k_data_base) << std::hex << w.word->address;
        EXPECT_LT(w.address, road_disc::k_jp_bss_start) << std::hex << w.word->address;
        EXPECT_FALSE(w.placed.empty());
        chosen += w.word->chosen;
    }
    for (const LeftOut& l : jp.left_out) {
        EXPECT_TRUE(seen.insert(l.word).second);
        EXPECT_FALSE(l.why.empty());
    }
    EXPECT_EQ(seen.size(), road_disc::words().size());
    printf("Japanese disc: %zu of the table's %zu words carried (%zu taken from the program's code, %zu chosen), %zu left out\n",
           jp.words.size(), road_disc::words().size(), jp.words.size() - chosen, chosen, jp.left_out.size());
    // The left-out words by their reading, with why (the first of each).
    std::map<std::string, std::pair<unsigned, std::string>> readings;
    for (const LeftOut& l : jp.left_out) {
        auto& r = readings[l.word->reading];
        if (!r.first++) r.second = l.why;
    }
    for (const auto& [reading, r] : readings)
        printf("  left out, %u word%s: %.90s (%s)\n", r.first, r.first == 1 ? "" : "s", reading.c_str(), r.second.c_str());
}

// The rules, on words of each kind: a word of a layout range moves with it and keeps a value
// that both releases share; a function value becomes the same body's Japanese address; a data
// value moves as a word would; a word the program places itself lies there; a text stays text.
TEST(JapaneseDisc, TheRulesPlaceWordsAndValues) {
    std::map<uint32_t, const JapaneseWord*> by_eu;
    for (const JapaneseWord& w : road_disc::japanese_layout().words) by_eu[w.word->address] = &w;
    struct Case {
        uint32_t eu, jp, value;
        const char* what;
    };
    const Case cases[] = {
        {0x003D6F04, 0x003DD684, 0x001187B0, "the kernel set-up's search pair: the SDK's range, a function of both"},
        {0x003D67D4, 0x003DCF54, road_disc::k_jp_bss_end, "newlib's heap break: the end of the Japanese zero-filled area"},
        {0x004C86C0, 0x004CEFC0, 0x004C5000, "the constructor list's first initialiser, the twin of func_004BE700"},
        {0x004FFD34, 0x00506B44, 4, "a card flow's exit, at the place the program reads it from"},
        {0x004C8960 + 68, 0x004CF260 + 68, 0x0013D600, "the flow's step: the root classes' range, the Japanese variant's address"},
        {0x004AB010, 0x004B1850, 0x0053464D, "the cvFs device name MFS: a text whose bytes read as a data address"},
        {0x003DA594, 0x003E0D14, road_disc::k_names, "the file-name table's pointer to a text of the texts' stretch"},
        {0x004B2958, 0x004B9198, 0x00150014, "two status messages: packed numbers that read as a function's address"},
    };
    for (const Case& c : cases) {
        auto it = by_eu.find(c.eu);
        ASSERT_NE(it, by_eu.end()) << c.what;
        EXPECT_EQ(it->second->address, c.jp) << std::hex << c.jp << ": " << c.what;
        EXPECT_EQ(it->second->value, c.value) << std::hex << it->second->value << ": " << c.what;
    }
    // Left out: a class table that no range covers and the program does not place; a case of the
    // flow's jump table, an inner entry of the European flow step that the Japanese variant lacks.
    std::map<uint32_t, std::string> left;
    for (const LeftOut& l : road_disc::japanese_layout().left_out) left[l.word->address] = l.why;
    EXPECT_EQ(left[0x004DABA0 + 8], "no Japanese address is given for the word at 0x004DABA8");
    EXPECT_EQ(left[0x00418950], "the Japanese table has no record of the function at 0x0013D4AC");
}

// The run: the disc in a folder of its own, the port executable until its fatal dump (or the
// shot, should it get that far); its watch only ends a run that stands still.
struct BootRun {
    int status;
    std::string output;
};
BootRun run_japanese(unsigned blanks) {
    const char* keep = getenv("KVORAN_BOOT_KEEP");
    const std::string dir = (keep ? std::string(keep) + "/" : ::testing::TempDir()) + "kvoran_jp_boot_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/disc").c_str(), 0755);
    mkdir((dir + "/data").c_str(), 0755);
    if (!fixtures::write_file(dir + "/game.iso", road_disc::japanese_image(road_disc::movie(KVORAN_ROAD_MOVIES))) ||
        !fixtures::write_file(dir + "/disc/" + road_disc::k_jp_boot_name, road_disc::japanese_executable()))
        return {-1, "cannot write the disc into " + dir};
    const std::string out = dir + "/output.txt";
    const std::string cmd = "cd '" + dir + "' && env XDG_DATA_HOME='" + dir +
                            "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIO_DRIVER=dummy '" KVORAN_PORT_BIN
                            "' --trace --iso game.iso --shot " + std::to_string(blanks) + " >'" + out + "' 2>&1";
    const testing_support::WatchedRun r = testing_support::run_watched(cmd, dir + "/heartbeat", "the Japanese boot");
    printf("%s\n", testing_support::pace_line(r, blanks / 2, "the Japanese boot").c_str());
    if (keep) printf("the Japanese boot's folder: %s\n", dir.c_str());
    return {r.status, read_file(out)};
}

// The stop: the heap's first allocation, in `main`'s heap probe, takes the engine's nesting
// interrupt lock, which no description places in the Japanese release.
constexpr const char* k_stop =
    "*** FATAL (thread 1): call to func_002A8650, which is not built for the Japanese release and has no address there "
    "(from func_00100670, return address 00100670)";

TEST(JapaneseBoot, FromTheJapaneseEntryThroughTheStartUpAndMainToTheEngineLock) {
    const BootRun r = run_japanese(600);
    ASSERT_EQ(r.status, 1) << r.output;  // the fatal dump ended the run
    const std::vector<Traced> trace = trace_of(r.output);
    std::set<std::string> distinct;
    unsigned last_blank = 0;
    for (const Traced& t : trace) {
        distinct.insert(t.name);
        last_blank = std::max(last_blank, t.vblank);
    }
    printf("Japanese boot: %zu distinct guest functions ran, the last in vertical blank %u\n", distinct.size(), last_blank);

    // Recognised as the Japanese release by its layout; the start-up code over the Japanese data:
    // the global pointer, the argument block, the kernel's heap after the Japanese zero-filled
    // area, the kernel patches from the disc's search pairs at their Japanese place, the SIF
    // thread's stack.
    for (const char* line : {
             "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329): recognised by its layout",
             "loaded disc/SLPS_603.29, entry 00100008\n",
             "thread 1 starts at 00100008 (entry), prio 0\n",
             "SetupThread(gp=0050E570, stack=FFFFFFFF, size=80000) -> sp 01FFFFC0\n",
             "SetupHeap(00543000, FFFFFFFF)",
             "SetSyscall(131, 001187B0 func_001187B0)\n",
             "SetSyscall(90, 00118778 func_00118778)\n",
             "a3=00507300",
             "CreateThread 2: entry 00110360 (func_00110360) stack 00507680+400 prio 0\n",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;

    // On thread 1: the start-up code, the kernel library's set-up, `main` (the Japanese table's
    // func_00137510) with its banner, the heap's switches, the first allocation and its lazy
    // set-up of the heap; the constructor list's run does not come.
    const std::vector<std::string> want = {
        "entry",         "func_00118948", "func_00118710", "func_00118838", "func_001187B0", "func_00118E28",
        "func_00118FA0", "func_001191E0", "func_00110438", "func_00118A70", "func_00117F48", "func_0011A658",
        "func_00137510", "func_001285D8", "func_00100310", "func_00100670", "func_001016D0",
    };
    size_t at = 0;
    for (const Traced& t : trace)
        if (at < want.size() && t.thread == 1 && t.name == want[at]) ++at;
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << r.output;
    EXPECT_EQ(distinct.count("func_00102280"), 0u) << r.output;

    // The stop, and nothing after it.
    const size_t stop = r.output.find(k_stop);
    ASSERT_NE(stop, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("*** FATAL", stop + 1), std::string::npos) << r.output;
}

}  // namespace
