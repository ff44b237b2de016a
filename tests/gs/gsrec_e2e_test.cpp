// --gs-replay as the port executable runs it: the test build over its synthetic executable and
// disc image replays a test-made recording and prints its summary line; two runs agree on the
// frame hash; truncated and foreign files are refused. GS recordings as a run makes them: the
// drawing test build's shot runs record on either renderer, say why a recording cannot be made
// and how many pictures one cut short holds; the replay benchmark refuses a recording with no
// picture to time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "gs/gsrec.h"
#include "gs/local_memory.h"
#include "tests/display/draw_program.h"
#include "tests/display/need_gpu.h"
#include "tests/fixtures/gsrec_builder.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/program/test_program.h"
#include "tests/support/port_run.h"

namespace {

using fixtures::GifPacket;

struct RunResult {
    int status;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A recording of `pictures` pictures: each uploads a texture of its own and draws it as a
// textured sprite beside a Gouraud triangle and a flat line.
std::vector<uint8_t> recording(u32 pictures) {
    fixtures::GsRecording r;
    GifPacket setup;
    setup.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                     {GS_SCISSOR_1, fixtures::gs_scissor(0, 639, 0, 447)},
                     {GS_XYOFFSET_1, fixtures::gs_xyoffset(1728 * 16, 1824 * 16)},
                     {GS_TEST_1, 1 << 16 | 2 << 17},
                     {GS_ZBUF_1, 0x100 | (u64)0x31 << 24}});
    r.gif(setup);
    for (u32 i = 0; i < pictures; ++i) {
        std::vector<u8> indices(32 * 32);
        for (u32 k = 0; k < indices.size(); ++k) indices[k] = (u8)(k * 7 + i);
        std::vector<u32> clut(256);
        for (u32 k = 0; k < 256; ++k) clut[k] = 0x80000000 | k * 0x010305;
        GifPacket p;
        p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, 0x3000, 1, PSMCT32)},
                     {GS_TRXPOS, 0},
                     {GS_TRXREG, fixtures::gs_trxreg(16, 16)},
                     {GS_TRXDIR, 0}});
        p.tag(64, false, GifPacket::IMAGE, 0, 0).image(clut.data(), 1024);
        p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, 0x2000, 2, PSMT8)},
                     {GS_TRXPOS, 0},
                     {GS_TRXREG, fixtures::gs_trxreg(32, 32)},
                     {GS_TRXDIR, 0}});
        p.tag(64, false, GifPacket::IMAGE, 0, 0).image(indices.data(), indices.size());
        p.ad_packet({{GS_TEX0_1, fixtures::gs_tex0(0x2000, 2, PSMT8, 5, 5) | (u64)0x3000 << 37}});
        p.tag(1, false, GifPacket::PACKED, 4, 0x5353, true, fixtures::gs_prim(6, false, true, false, true));
        p.uv(0, 0).xyz2((1728 + 10 + i) * 16, (1824 + 10) * 16, 0x1000).uv(32 * 16, 32 * 16).xyz2((1728 + 74 + i) * 16, (1824 + 74) * 16, 0x1000);
        p.tag(3, false, GifPacket::PACKED, 2, 0x51, true, fixtures::gs_prim(3, true));
        for (u32 k = 0; k < 3; ++k) p.rgbaq(k * 100, 255 - k * 100, i, 0x80).xyz2((1728 + 100 + k * 50) * 16, (1824 + 200 + (k & 1) * 80) * 16, 0x2000 + k);
        p.tag(2, true, GifPacket::PACKED, 2, 0x51, true, fixtures::gs_prim(1));
        p.rgbaq(255, 255, 255, 0x80).xyz2((1728 + 5) * 16, (1824 + 300) * 16, 0).rgbaq(255, 255, 255, 0x80).xyz2((1728 + 600) * 16, (1824 + 400) * 16, 0);
        r.gif(p).picture();
    }
    return r.bytes();
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "kvoran_replay_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(dir_.c_str(), 0755);
        mkdir((dir_ + "/disc").c_str(), 0755);
        mkdir((dir_ + "/data").c_str(), 0755);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
        ASSERT_TRUE(fixtures::write_file(dir_ + "/test.iso",
                                         fixtures::build_iso({{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\n")}},
                                                             fixtures::IsoOptions{})));
    }
    void TearDown() override { (void)!system(("rm -rf '" + dir_ + "'").c_str()); }

    RunResult run(const std::string& args, const std::string& env = "") {
        std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ + "/data' " + env + " '" KVORAN_TESTGAME_BIN "' -q --iso test.iso " +
                          args + " >out.txt 2>err.txt";
        int r = system(cmd.c_str());
        return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, slurp(dir_ + "/out.txt"), slurp(dir_ + "/err.txt")};
    }
    void put(const std::string& name, const std::vector<uint8_t>& data) { ASSERT_TRUE(fixtures::write_file(dir_ + "/" + name, data)); }

    std::string dir_;
};

const std::regex k_summary(
    R"(^(\d+) pictures shown \((\d+) timed\): (\d+) frames, (\d+) draws, [0-9]+\.[0-9]{3} ms per frame, all \d+ ms, hash ([0-9a-f]{16})\n$)");

TEST_F(ReplayTest, SummaryLineAndAStableHash) {
    put("rec.bin", recording(12));
    RunResult a = run("--gs-replay rec.bin 2");
    EXPECT_EQ(a.status, 0) << a.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(a.out, m, k_summary)) << a.out << a.err;
    EXPECT_EQ(m[1], "12");
    EXPECT_EQ(m[2], "10");
    EXPECT_EQ(m[3], "10");
    EXPECT_EQ(m[4], "30");  // sprite, triangle and line of each picture
    std::string hash = m[5];
    EXPECT_NE(hash, "cbf29ce484222325");
    RunResult b = run("--gs-replay rec.bin 2");
    ASSERT_TRUE(std::regex_match(b.out, m, k_summary)) << b.out;
    EXPECT_EQ(m[5], hash);
    // The default warm-up is 30 pictures: all twelve.
    RunResult c = run("--gs-replay rec.bin");
    ASSERT_TRUE(std::regex_match(c.out, m, k_summary)) << c.out;
    EXPECT_EQ(m[2], "0");
    EXPECT_EQ(m[3], "0");
    EXPECT_EQ(m[5], "cbf29ce484222325");
    EXPECT_NE(c.out.find("0 frames, 0 draws, 0.000 ms per frame"), std::string::npos);
}

TEST_F(ReplayTest, TruncatedAndForeignFilesAreRefused) {
    std::vector<uint8_t> good = recording(2);
    put("cut.bin", std::vector<uint8_t>(good.begin(), good.begin() + 3000000));
    RunResult r = run("--gs-replay cut.bin 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cut.bin: cannot read\n");
    put("tiny.bin", std::vector<uint8_t>(good.begin(), good.begin() + 15));
    r = run("--gs-replay tiny.bin 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tiny.bin: not a GS recording\n");
    std::vector<uint8_t> foreign = good;
    memcpy(foreign.data(), "kvoran gsrec 2", 14);
    put("foreign.bin", foreign);
    r = run("--gs-replay foreign.bin 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "foreign.bin: not a GS recording\n");
    r = run("--gs-replay missing.bin 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "missing.bin: cannot open the GS recording: No such file or directory\n");
    // Cut inside the last record: the walk ends before it, the summary still comes, and the
    // replay says the recording is cut short and fails.
    put("end.bin", std::vector<uint8_t>(good.begin(), good.end() - 20));
    r = run("--gs-replay end.bin 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("end.bin: record "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" remain: the recording is cut short\n"), std::string::npos) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, k_summary)) << r.out << r.err;
    EXPECT_EQ(m[1], "1");
    // Cut inside the last picture's padding: the same, naming the bytes it lacks.
    put("padding.bin", std::vector<uint8_t>(good.begin(), good.end() - 3));
    r = run("--gs-replay padding.bin 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "padding.bin: record 4 has 5 of the 8 padding bytes after its 40 bytes of data: the recording is cut short\n");
    ASSERT_TRUE(std::regex_match(r.out, m, k_summary)) << r.out << r.err;
    EXPECT_EQ(m[1], "1");
}

// Pictures need the GPU renderer: without one the replay says so; with one every frame is
// written when KVORAN_REPLAY_EVERY is 0. The pictures' folder is made, with the folders above it
// that are missing, either way.
TEST_F(ReplayTest, ShotsNeedTheGpu) {
    put("rec.bin", recording(3));
    RunResult r = run("--gs-replay rec.bin 0", "KVORAN_REPLAY_SHOTS=shots/of/the/replay KVORAN_REPLAY_EVERY=0");
    struct stat st {};
    EXPECT_TRUE(stat((dir_ + "/shots/of/the/replay").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << r.err;
    if (r.err.find("no GPU for KVORAN_REPLAY_SHOTS\n") != std::string::npos) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        return;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* f : {"frame_0000.ppm", "frame_0001.ppm", "frame_0002.ppm"})
        EXPECT_EQ(slurp(dir_ + "/shots/of/the/replay/" + f).rfind("P6\n", 0), 0u) << f;
}

// ---- Recordings made by a run ----

// The drawing test build (one picture a vertical blank: a GIF packet by DMA, then the display
// buffer's switch) in shot runs, and the replay benchmark.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "kvoran_recording_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (const char* sub : {"", "/disc", "/data", "/build"}) mkdir((dir_ + sub).c_str(), 0755);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::draw_program_elf()));
        ASSERT_TRUE(fixtures::write_file(dir_ + "/test.iso",
                                         fixtures::build_iso({{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\n")}},
                                                             fixtures::IsoOptions{})));
    }
    void TearDown() override {
        if (!HasFailure()) (void)!system(("rm -rf '" + dir_ + "'").c_str());
    }

    // A run of the drawing build in the test's folder, its output and errors together.
    RunResult run(const std::string& args, const std::string& env = "") {
        const std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ +
                                "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIO_DRIVER=dummy KVORAN_WIDESCREEN=0 KVORAN_SCALE=1 " +
                                env + " '" KVORAN_DRAWGAME_BIN "' --iso test.iso " + args + " >out.txt 2>&1";
        const testing_support::WatchedRun r = testing_support::run_watched(cmd, dir_ + "/heartbeat", "the run with \"" + args + "\"");
        return {r.status, slurp(dir_ + "/out.txt"), ""};
    }
    RunResult bench(const std::string& recording, const std::string& args) {
        const std::string cmd = "cd '" + dir_ + "' && env KVORAN_BENCH_GSREC='" + recording + "' '" KVORAN_BENCH_REPLAY_BIN "' " +
                                args + " >bench.txt 2>&1";
        const int r = system(cmd.c_str());
        return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, slurp(dir_ + "/bench.txt"), ""};
    }
    fixtures::GsrecFileRecords records_of(const std::string& name) {
        const std::string bytes = slurp(dir_ + "/" + name);
        return fixtures::gsrec_file_records(std::vector<u8>(bytes.begin(), bytes.end()));
    }
    std::string records_part(const std::string& name) {
        const fixtures::GsrecFileRecords r = records_of(name);
        return r.recording ? slurp(dir_ + "/" + name).substr(r.first) : "";
    }

    std::string dir_;
};

// A recording setting: the file, the first vertical blank and the pictures.
std::string recording_env(const std::string& file, unsigned from, unsigned pictures) {
    return "KVORAN_GSREC=" + file + " KVORAN_GSREC_FROM=" + std::to_string(from) + " KVORAN_GSREC_FRAMES=" + std::to_string(pictures);
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The software renderer records as the GPU renderer does, so that a player without a GPU can make
// the recording of a wrong picture: the same records (the snapshot's local memory holds what the
// software renderer drew, which the GPU renderer keeps on the device), and both replay alike.
TEST_F(RecordingTest, TheSoftwareRendererRecordsTheGpuRenderersRecords) {
    const struct {
        const char* file;
        const char* renderer;
    } runs[] = {{"software.gsrec", "KVORAN_GS=sw"}, {"gpu.gsrec", ""}};
    std::string summary;
    for (const auto& c : runs) {
        SCOPED_TRACE(c.file);
        const RunResult r = run("--shot 40", std::string(c.renderer) + " " + recording_env(c.file, 5, 10));
        ASSERT_EQ(r.status, 0) << r.out;
        const bool on_gpu = r.out.find(" renderer, scale ") != std::string::npos;
        if (!*c.renderer && !on_gpu) SKIP_WITHOUT_GPU("no GPU device for the shot runner");
        EXPECT_EQ(on_gpu, !*c.renderer) << r.out;
        EXPECT_NE(r.out.find("] recording 10 pictures from vertical blank 5\n"), std::string::npos) << r.out;
        EXPECT_EQ(count_of(r.out, "] recording done\n"), 1u) << r.out;
        EXPECT_EQ(r.out.find("cut short"), std::string::npos) << r.out;
        const fixtures::GsrecFileRecords walked = records_of(c.file);
        EXPECT_TRUE(walked.whole);
        EXPECT_EQ(walked.count(GSREC_PICTURE), 10u);
        EXPECT_EQ(walked.count(GSREC_GIF), 10u);  // one packet a picture
        const RunResult replay = run(std::string("-q --gs-replay ") + c.file + " 0");
        EXPECT_EQ(replay.status, 0) << replay.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(replay.out, m, k_summary)) << replay.out;
        EXPECT_EQ(m[1], "10");
        if (summary.empty()) summary = m[5];
        EXPECT_EQ(m[5], summary) << "the replays' frame hashes differ";
    }
    EXPECT_FALSE(records_part("software.gsrec").empty());
    EXPECT_TRUE(records_part("software.gsrec") == records_part("gpu.gsrec")) << "the two renderers' runs recorded other records";
}

// A file that cannot be created (KVORAN_GSREC names a folder, or a file in a folder that is not
// there) is named with the reason, once; the run goes on without the recording.
TEST_F(RecordingTest, ARecordingThatCannotBeCreatedIsNamedWithTheReason) {
    mkdir((dir_ + "/a_folder").c_str(), 0755);
    const struct {
        const char* file;
        const char* why;
    } cases[] = {{"a_folder", "Is a directory"}, {"no_such_folder/x.gsrec", "No such file or directory"}};
    for (const auto& c : cases) {
        const RunResult r = run("--shot 20", std::string("KVORAN_GS=sw ") + recording_env(c.file, 5, 10));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(count_of(r.out, std::string("[gsrec      5] cannot create the recording ") + c.file + ": " + c.why + "\n"), 1u)
            << r.out;
        EXPECT_EQ(count_of(r.out, "[gsrec"), 1u) << r.out;
    }
}

// A shot list that ends before the recording has its pictures: the file is whole and holds the
// pictures recorded so far, which the log counts, and it replays; a run that ends before the
// recording's start says that nothing was recorded. (The signals and the window's end: the display's
// end tests.)
TEST_F(RecordingTest, AShotListEndingFirstSaysHowManyPicturesTheRecordingHolds) {
    RunResult r = run("--shot 30", "KVORAN_GS=sw " + recording_env("cut.gsrec", 5, 40));
    EXPECT_EQ(r.status, 0) << r.out;
    const fixtures::GsrecFileRecords walked = records_of("cut.gsrec");
    EXPECT_TRUE(walked.whole);
    const u32 pictures = walked.count(GSREC_PICTURE);
    EXPECT_GT(pictures, 0u);
    EXPECT_LT(pictures, 40u);
    EXPECT_EQ(count_of(r.out, "] recording cut short: " + std::to_string(pictures) + " of 40 pictures in cut.gsrec\n"), 1u)
        << r.out;
    EXPECT_EQ(r.out.find("recording done"), std::string::npos) << r.out;
    RunResult replay = run("-q --gs-replay cut.gsrec 0");
    EXPECT_EQ(replay.status, 0) << replay.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(replay.out, m, k_summary)) << replay.out;
    EXPECT_EQ(m[1], std::to_string(pictures));

    r = run("--shot 10", "KVORAN_GS=sw " + recording_env("never.gsrec", 100000, 40));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(count_of(r.out, "] nothing recorded in never.gsrec: the run ended at vertical blank "), 1u) << r.out;
    EXPECT_NE(r.out.find(", before the recording's start at 100000\n"), std::string::npos) << r.out;
    EXPECT_NE(access((dir_ + "/never.gsrec").c_str(), F_OK), 0);
}

// The replay benchmark on a recording it names: one with no picture to time (none at all, or
// pictures that draw nothing) fails naming it, where it printed infinite and undefined times; a
// recording that draws is timed, one screen of it by the filter the README gives.
TEST_F(RecordingTest, TheReplayBenchmarkRefusesARecordingWithNoPictureToTime) {
    fixtures::GsRecording none, blank;
    blank.picture().picture().picture();
    ASSERT_TRUE(fixtures::write_file(dir_ + "/none.gsrec", none.bytes()));
    ASSERT_TRUE(fixtures::write_file(dir_ + "/blank.gsrec", blank.bytes()));
    ASSERT_TRUE(fixtures::write_file(dir_ + "/drawn.gsrec", recording(3)));
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"none.gsrec", "none.gsrec: no picture to time: it holds no picture"},
        {"blank.gsrec", "blank.gsrec: no picture to time: none of its 3 pictures draws anything on this renderer"},
    };
    for (const auto& c : cases) {
        const RunResult r = bench(c.file, "--benchmark_filter=BM_Software");
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.why), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("=inf"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
    }
    const RunResult r = bench("drawn.gsrec", "--benchmark_filter=BM_Software/drawn/");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(count_of(r.out, "BM_Software/drawn/iterations:5/manual_time "), 1u) << r.out;
    EXPECT_EQ(count_of(r.out, "BM_"), 1u) << r.out;
    EXPECT_NE(r.out.find(" frames=3 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("=inf"), std::string::npos) << r.out;
}

// The screens' replay checks on a recording of one's own: one with no picture fails each check
// naming it, where the fast paths' check passed having nothing to check; one whose pictures draw
// passes that check. The renderers' check takes a recording whose snapshot marks its frame as a
// render target, as the GPU renderer's do, and fails naming one that marks none, as the software
// renderer's do, saying that it needs one made on the GPU renderer.
TEST_F(RecordingTest, TheScreensChecksNameARecordingWithNoPictureAndOneMadeOnTheSoftwareRenderer) {
    fixtures::GsRecording none;
    ASSERT_TRUE(fixtures::write_file(dir_ + "/none.gsrec", none.bytes()));
    std::vector<u8> drawn = recording(3);
    ASSERT_TRUE(fixtures::write_file(dir_ + "/drawn.gsrec", drawn));
    drawn[4196768] = 1;  // the render-target flag of page 0, the pictures' frame
    ASSERT_TRUE(fixtures::write_file(dir_ + "/drawn_on_gpu.gsrec", drawn));
    auto check = [&](const std::string& recording, const std::string& filter) {
        const std::string cmd = "cd '" + dir_ + "' && env KVORAN_SCREEN_GSREC='" + recording + "' '" KVORAN_SCREEN_REPLAY_BIN
                                "' --gtest_filter='" + filter + "' >checks.txt 2>&1";
        const int r = system(cmd.c_str());
        return RunResult{WIFEXITED(r) ? WEXITSTATUS(r) : -1, slurp(dir_ + "/checks.txt"), ""};
    };
    const std::string said = "none.gsrec: the recording holds no picture (the recording KVORAN_SCREEN_GSREC names)\n";
    RunResult r = check("none.gsrec", "*FastPaths*");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_EQ(count_of(r.out, said), 1u) << r.out;
    r = check("none.gsrec", "*");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_EQ(count_of(r.out, said), 3u) << r.out;
    r = check("drawn.gsrec", "*FastPaths*");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out;
    r = check("drawn.gsrec", "*BothRenderers*");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_EQ(count_of(r.out, "drawn.gsrec: its snapshot marks no page as a render target, as a recording made on the software "
                              "renderer (KVORAN_GS=sw) does: this test needs a recording made on the GPU renderer (the "
                              "recording KVORAN_SCREEN_GSREC names)\n"),
              1u)
        << r.out;
    r = check("drawn_on_gpu.gsrec", "*BothRenderers*");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out;
}

}  // namespace
