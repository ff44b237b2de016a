// The VU run driver: statistics, the VU1 block of GS recordings, and the diagnostics switched on
// by KVORAN_VUDUMP, KVORAN_VUSNAP and KVORAN_VUREC (each read once per process, so those tests
// run in a child process of their own).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "gs/run_stats.h"
#include "tests/fixtures/vu_asm.h"
#include "tests/vu/vu_test_support.h"
#include "vu/vif.h"
#include "vu/vu.h"

namespace {

using namespace vuasm;

// Adds 1 to VI1 and ends. The pair after the E-bit pair still runs, so one run executes two pairs,
// and VI1 counts the runs since the last reset.
const std::vector<uint64_t> k_program = {pair(iaddiu(1, 1, 1), UNOP | EBIT), pair(LNOP, UNOP)};

// mkdtemp replaces the XXXXXX inside the string itself, so the pattern must be writable. If it
// fails, the caller gets the shared test folder instead.
std::string temp_dir() {
    std::string pattern = ::testing::TempDir() + "vu-XXXXXX";
    const char* d = mkdtemp(pattern.data());
    return d ? d : ::testing::TempDir();
}

// Returns -1 for a missing file, so callers can tell it from an empty one, which gives 0.
long file_size(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

TEST(VuRun, CountsAndTimesRuns) {
    vutest::reset_vu();
    vutest::load_pairs(1, 0, k_program);
    vutest::load_pairs(0, 0, k_program);
    // The counters run on through the whole process, so the test compares differences, not
    // absolute values.
    u64 starts = g_vu_counters.program_starts, pairs = g_vu_counters.pairs_interpreted;
    u64 interpreted = g_vu_counters.interpreted_runs, vu_ns = g_run_stats.vu1_ns;
    // Timing is on for the VU1 run alone, which is the one vu1_ns is checked for.
    perf_timing = 1;
    vu_run(1, 0, 5);
    perf_timing = 0;
    vu_run(0, 0, 6);
    EXPECT_EQ(g_vu_counters.program_starts, starts + 2);
    // Two runs of two pairs each.
    EXPECT_EQ(g_vu_counters.pairs_interpreted, pairs + 4);
    EXPECT_EQ(g_vu_counters.interpreted_runs, interpreted + 1);  // VU1 only
    EXPECT_GT(g_run_stats.vu1_ns, vu_ns);
    EXPECT_EQ(vu1_itop, 5u);  // VU0's ITOP does not reach the VU1 latch
    EXPECT_EQ(g_vu[0].vi[1], 1u);
    EXPECT_EQ(g_vu[0].vf[0].f[3], 1.0f);
    testing::internal::CaptureStderr();
    vu1_program_stats();
    std::string err = testing::internal::GetCapturedStderr();
    char line[96];
    snprintf(line, sizeof line, "%llu programs, %llu instruction pairs", (unsigned long long)g_vu_counters.program_starts,
             (unsigned long long)g_vu_counters.pairs_interpreted);
    EXPECT_NE(err.find(line), std::string::npos) << err;
}

TEST(VuRun, RecordingBlockRoundTrip) {
    vutest::reset_vu();
    vutest::load_pairs(1, 0, k_program);
    Vu& v = g_vu[1];
    v.vi[3] = 33;
    v.fl_pos = 2;
    vu1_top = 0x123;
    vu1_itop = 0x45;
    vu1_mem[100] = 7;
    vu_run(1, 0, 0x45);  // decodes pairs 0 and 1
    FILE* f = tmpfile();
    ASSERT_TRUE(f);
    // Mode 1 writes the state at the file position, mode 0 reads it back.
    ASSERT_EQ(vu1_state_io(f, 1), 1);
    // 704 bytes of Vu record, two memories of 16384 bytes each, then TOP and ITOP with 4 bytes
    // each: 704 + 32768 + 8 = 33480.
    EXPECT_EQ(ftell(f), 33480);
    Vu saved = v;
    // A recorded record whose masks, unit and ring position are wild.
    Vu wild = saved;
    // These five fields must not be taken from a file as they are: a wild mask or a stale pointer
    // would send later accesses outside the VU1 memories.
    wild.data_mask = 0xFFFFFFFF;
    wild.micro_mask = 0xFFFFFFFF;
    wild.unit = 7;
    wild.fl_pos = 9;
    wild.data = nullptr;
    rewind(f);
    fwrite(&wild, sizeof wild, 1, f);
    // Clears the live state, so the values checked below have to come from the file. The rewind
    // after it is also required by C between writing and reading the same stream.
    vutest::reset_vu();
    rewind(f);
    ASSERT_EQ(vu1_state_io(f, 0), 1);
    fclose(f);
    EXPECT_EQ(v.vi[3], 33u);
    EXPECT_EQ(v.vi[1], 1u);
    // The pointers are aimed at this process's own memories, whatever address the record holds.
    EXPECT_EQ(v.data, vu1_mem);
    EXPECT_EQ(v.micro, vu1_micro);
    EXPECT_EQ(v.data_mask, 0x3FFFu);
    EXPECT_EQ(v.micro_mask, 0x3FFFu);
    EXPECT_EQ(v.unit, 1u);
    // The 9 is wrapped to 1, not rejected or clamped.
    EXPECT_EQ(v.fl_pos, 1u);
    EXPECT_EQ(vu1_top, 0x123u);
    EXPECT_EQ(vu1_itop, 0x45u);
    EXPECT_EQ(vu1_mem[100], 7);
    EXPECT_EQ(memcmp(vu1_micro, &k_program[0], 16), 0);
    // Every VU1 pair is decoded again.
    for (const VuDecodedPair& d : vu_decoded[1]) ASSERT_EQ(d.valid, 0);
    EXPECT_EQ(vu_micro_changed[1], 1);
}

// The child processes: each runs body(), prints what failed, and exits with 0 only on success.
// The switches are read once per process: the children start afresh ("threadsafe" re-runs the
// test program rather than forking this one).
#define CHILD(body) GTEST_FLAG_SET(death_test_style, "threadsafe"); EXPECT_EXIT({ std::string e = body(); fprintf(stderr, "%s", e.c_str()); exit(e.empty() ? 0 : 1); }, \
                                ::testing::ExitedWithCode(0), "")

std::string snapshots() {
    setenv("KVORAN_VUSNAP", "1", 1);
    vutest::reset_vu();
    vu_micro_changed[1] = 1;
    // One MPG command with NUM 2, then two pairs of two words, lower word first. That makes 5
    // words, and mpg[1] is the lower instruction of pair 0.
    std::vector<u32> mpg = {vif(0x4A, 2, 0), LNOP, UNOP | EBIT, LNOP, UNOP};
    vif_feed(&g_vif[1], mpg.data(), 5);
    testing::internal::CaptureStderr();
    vu_run(1, 0, 0);
    // The code is unchanged here, so this start must not produce a snapshot; the next one is
    // expected at start 3.
    vu_run(1, 0, 0);
    mpg[1] = iaddiu(1, 0, 1);
    vif_feed(&g_vif[1], mpg.data(), 5);
    vu_run(1, 0, 0);
    mpg[1] = LNOP;
    vif_feed(&g_vif[1], mpg.data(), 5);  // contents seen before: no new snapshot
    vu_run(1, 0, 0);
    std::string err = testing::internal::GetCapturedStderr();
    std::string out;
    if (err.find("VU1 code snapshot 1: ") == std::string::npos || err.find("(after 1 program starts)") == std::string::npos)
        out += "no first snapshot\n";
    if (err.find("VU1 code snapshot 2: ") == std::string::npos || err.find("(after 3 program starts)") == std::string::npos)
        out += "no second snapshot\n";
    if (err.find("VU1 code snapshot 3") != std::string::npos) out += "a snapshot of known code\n";
    // Appends the captured messages, because the capture kept them from the child's own output.
    return out.empty() ? out : out + err;
}

TEST(VuRunDiagnostics, CodeSnapshots) { CHILD(snapshots); }

std::string recording() {
    std::string dir = temp_dir();
    std::string path = dir + "/vurec.bin";
    setenv("KVORAN_VUREC", path.c_str(), 1);
    setenv("KVORAN_VUREC_FROM", "0", 1);
    vutest::reset_vu();
    vutest::load_pairs(1, 0, k_program);
    vutest::load_pairs(0, 0, k_program);
    vu1_mem[5] = 9;
    vu_run(1, 0, 3);
    vu_run(1, 0, 3);
    vu_run(0, 0, 3);  // VU0 starts are not recorded
    // The recorder may still hold its file open with buffered data; this flushes every output
    // stream before the file is read.
    fflush(nullptr);
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "no recording\n";
    // Larger than three records (151704 bytes), so a record wrongly written for the VU0 start
    // would show up in the size.
    std::vector<u8> data(200000);
    size_t n = fread(data.data(), 1, data.size(), f);
    fclose(f);
    if (n != 2 * 50568) return "recording of " + std::to_string(n) + " bytes\n";
    // Looks at the second record. A record starts with the 33480-byte state before the run, and
    // the state after it follows. VI1 goes from 1 to 2, and PC ends at 16, two pairs of 8 bytes.
    Vu before, after;
    memcpy(&before, &data[50568], sizeof before);
    memcpy(&after, &data[50568 + 33480], sizeof after);
    u32 itop;
    // ITOP is the last word of the first block: 33480 - 4 = 33476.
    memcpy(&itop, &data[50568 + 33476], 4);
    if (before.vi[1] != 1 || after.vi[1] != 2 || before.pc != 0 || after.pc != 16 || itop != 3) return "wrong blocks\n";
    // VU1 data memory follows the 704-byte Vu record, so this is vu1_mem[5].
    if (data[704 + 5] != 9 || before.vf[0].f[3] != 1.0f) return "wrong memory or VF0\n";
    return "";
}

TEST(VuRunDiagnostics, StartRecording) { CHILD(recording); }

std::string recording_later() {
    std::string path = temp_dir() + "/vurec.bin";
    setenv("KVORAN_VUREC", path.c_str(), 1);
    setenv("KVORAN_VUREC_FROM", "100", 1);
    vutest::reset_vu();
    vutest::load_pairs(1, 0, k_program);
    vu_run(1, 0, 0);
    fflush(nullptr);
    long size = file_size(path);
    // The file must exist but be empty; a missing file gives -1 and fails too.
    return size == 0 ? "" : "recording of " + std::to_string(size) + " bytes before its first blank\n";
}

TEST(VuRunDiagnostics, RecordingWaitsForItsBlank) { CHILD(recording_later); }

std::string dump() {
    std::string dir = temp_dir();
    // The dump goes to build/ under the working directory, so the child moves to a scratch folder
    // first.
    if (chdir(dir.c_str()) != 0 || mkdir("build", 0755) != 0) return "no scratch folder\n";
    setenv("KVORAN_VUDUMP", "1", 1);
    vutest::reset_vu();
    vutest::load_pairs(1, 0, k_program);
    testing::internal::CaptureStderr();
    u64 starts = g_vu_counters.program_starts;
    while (g_vu_counters.program_starts <= starts + 200) vu_run(1, 0, 0);
    // The loop above has made 201 starts, and none of them may dump. One of the next two must, and
    // the other must not repeat it.
    if (file_size("build/vu1_code.bin") != -1) return "dumped too early\n";
    vu_run(1, 0, 0);
    vu_run(1, 0, 0);
    std::string err = testing::internal::GetCapturedStderr();
    if (file_size("build/vu1_code.bin") != 16384 || file_size("build/vu1_mem.bin") != 16384) return "no dump files\n";
    if (err.find("dumped VU1 code and data before starting 000") == std::string::npos) return err;
    if (err.find("dumped", err.find("dumped") + 1) != std::string::npos) return "dumped twice\n";
    return "";
}

TEST(VuRunDiagnostics, OneDump) { CHILD(dump); }

}  // namespace
