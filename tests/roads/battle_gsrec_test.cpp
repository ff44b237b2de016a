// The recorded battle frames: the port executable on the boot's disc with the boot's presses,
// through the save-data state's question and the title, which closes when its music ends,
// into the random battle's fight, whose pictures from vertical blank 1900 on its own GS recorder
// takes (KVORAN_GSREC). The recording is the fixture that the GS
// replay tests and the replay benchmark play (KVORAN_BATTLE_GSREC): made here from the road disc,
// never a file of the game. The run keeps the console's pace on the GPU renderer, which is the
// one that records pictures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/iso_builder.h"
#include "tests/roads/boot_run.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/road_disc.h"

namespace {

// The window of the fight the recording covers, and the pictures it keeps: the battle frames of
// some four seconds.
constexpr unsigned k_from = 1900, k_to = 2620, k_pictures = 240;

// The entries the window of KVORAN_TRACE_COUNT counted for a guest function.
unsigned entries(const std::string& output, const char* name) {
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        unsigned address = 0, count = 0;
        char found[128];
        if (sscanf(line.c_str(), "[count] %x %u %127s", &address, &count, found) == 3 && strcmp(found, name) == 0) return count;
    }
    return 0;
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

TEST(BattleRecording, TheFightsPicturesAreRecordedFromTheBootDisc) {
    const std::string out = KVORAN_BATTLE_GSREC;
    const std::string dir = out + ".run";
    mkdir(out.substr(0, out.rfind('/')).c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/disc").c_str(), 0755);
    mkdir((dir + "/data").c_str(), 0755);
    ASSERT_TRUE(fixtures::write_file(dir + "/game.iso", road_disc::image(road_disc::movie(KVORAN_ROAD_MOVIES))));
    ASSERT_TRUE(fixtures::write_file(dir + "/disc/SLES_908.17", road_disc::executable()));
    const std::string part = out + ".part", log = dir + "/output.txt";
    unlink(part.c_str());
    // The shot after the window ends the run; its watch only ends a run that stands still.
    const std::string cmd = "cd '" + dir + "' && env XDG_DATA_HOME='" + dir +
                            "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIO_DRIVER=dummy KVORAN_GSREC='" + part +
                            "' KVORAN_GSREC_FROM=" + std::to_string(k_from) + " KVORAN_GSREC_FRAMES=" + std::to_string(k_pictures) +
                            " KVORAN_TRACE_COUNT=" + std::to_string(k_from) + "," + std::to_string(k_to) + " '" KVORAN_PORT_BIN
                            "' --trace --iso game.iso --shot " + std::to_string(k_to + 10) +
                            " --press " + boot_run::answer_script() + " >'" + log + "' 2>&1";
    const testing_support::WatchedRun r = testing_support::run_watched(cmd, dir + "/heartbeat", "the recording's run");
    printf("%s\n", testing_support::pace_line(r, boot_run::k_pace_from, "the recording's run").c_str());
    const std::string output = boot_trace::read_file(log);
    ASSERT_EQ(r.status, 0) << boot_trace::from_fatal(output);
    // The recorder started in the fight: the battle frame ran in the window, one a vertical blank,
    // with both fighters' draws in each.
    ASSERT_NE(output.find("recording " + std::to_string(k_pictures) + " pictures from vertical blank"), std::string::npos)
        << "no recording: the GPU renderer is the one that records\n" << output;
    const unsigned battle_frames = entries(output, "func_002F9140"), fighter_draws = entries(output, "func_001E6F80");
    EXPECT_EQ(battle_frames, k_to - k_from) << output;
    EXPECT_EQ(fighter_draws, 2 * battle_frames) << output;
    bool whole = false;
    const std::map<uint32_t, unsigned> counts = record_counts(part, &whole);
    EXPECT_TRUE(whole) << "the recording ends inside a record";
    const unsigned pictures = counts.count(4) ? counts.at(4) : 0;
    EXPECT_GE(pictures, 60u);
    EXPECT_GT(counts.count(1) ? counts.at(1) : 0, 0u);  // VIF1 data: the fighters' meshes through VU1
    struct stat st {};
    stat(part.c_str(), &st);
    printf("recorded %u pictures of the fight from vertical blank %u (%u battle frames in blanks %u-%u), %lld bytes\n", pictures,
           k_from, battle_frames, k_from, k_to, (long long)st.st_size);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(rename(part.c_str(), out.c_str()), 0);
}

}  // namespace
