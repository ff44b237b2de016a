// The shot runner, run as a process: the drawing test build of the port executable draws its
// scene through DMA, the GIF and primitive assembly, and `--shot` writes the display at the
// listed vertical blanks through the GPU renderer (headless) or the software readout, with the
// dumps the environment asks for.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/draw_program.h"
#include "tests/support/host_load.h"
#include "tests/fixtures/iso_builder.h"

namespace {

struct Ppm {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[((size_t)y * w + x) * 3];
        return p[0] | p[1] << 8 | p[2] << 16;
    }
};

// A file's bytes ("" when there is none).
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool read_ppm(const std::string& path, Ppm* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    int maxval = 0;
    bool ok = fscanf(f, "P6 %d %d %d", &out->w, &out->h, &maxval) == 3 && maxval == 255 && fgetc(f) == '\n';
    if (ok) {
        out->rgb.resize((size_t)out->w * out->h * 3);
        ok = fread(out->rgb.data(), 1, out->rgb.size(), f) == out->rgb.size();
    }
    fclose(f);
    return ok;
}

int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs((int)((a >> s) & 0xFF) - (int)((b >> s) & 0xFF)));
    return d;
}
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

#define EXPECT_PIXEL(p, x, y, want, tolerance) \
    EXPECT_LE(distance((p).at(x, y), (want)), (tolerance)) << "at " << (x) << "," << (y) << std::hex << " got " << (p).at(x, y)

class Shots : public ::testing::Test {
protected:
    // The folder goes unless the test failed: then its pictures are there to look at.
    void TearDown() override {
        if (!HasFailure()) (void)!system(("rm -rf '" + dir_ + "'").c_str());
    }

    void SetUp() override {
        dir_ = ::testing::TempDir() + "kvoran_shots_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (const char* sub : {"", "/disc", "/data", "/build"}) mkdir((dir_ + sub).c_str(), 0755);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::draw_program_elf()));
        fixtures::IsoOptions o;
        ASSERT_TRUE(fixtures::write_file(
            dir_ + "/test.iso", fixtures::build_iso({{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\n")}}, o)));
    }

    // Runs the drawing build with the arguments and environment; its exit status.
    int run(const std::string& args, const std::string& env = "") {
        std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ + "/data' KVORAN_WIDESCREEN=0 " + env + " '" +
                          KVORAN_DRAWGAME_BIN + "' --iso test.iso " + args + " >output.txt 2>&1";
        int r = system(cmd.c_str());
        output_ = file_bytes(dir_ + "/output.txt");
        return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    }

    Ppm shot(const char* name) {
        Ppm p;
        EXPECT_TRUE(read_ppm(dir_ + "/build/" + name, &p)) << name << "\n" << output_;
        return p;
    }

    // The same on one processor shared with four busy loops where `loaded`.
    int run_at(bool loaded, const std::string& args, const std::string& env) {
        testing_support::LoadedHost busy(loaded ? testing_support::LOAD_SHARED_PROCESSOR : testing_support::LOAD_IDLE, 4);
        return run(args, env);
    }

    // The RAM dump of the shot at blank v; empty when there is none.
    std::string ram_dump(uint32_t v) const {
        char name[32];
        snprintf(name, sizeof name, "/build/ram_%04u.bin", v);
        return file_bytes(dir_ + name);
    }

    std::string dir_, output_;
};

// What the scene holds where, one pixel per GS pixel.
void expect_scene(const Ppm& p, int tolerance) {
    ASSERT_EQ(p.w, 640);
    ASSERT_EQ(p.h, 448);
    EXPECT_PIXEL(p, 5, 5, rgb(30, 30, 60), 0);
    EXPECT_PIXEL(p, 630, 440, rgb(30, 30, 60), 0);
    EXPECT_PIXEL(p, 110, 52, rgb(243, 12, 0), 8 + tolerance);   // the triangle's red corner
    EXPECT_PIXEL(p, 290, 52, rgb(12, 243, 0), 8 + tolerance);   // green corner
    EXPECT_PIXEL(p, 200, 240, rgb(0, 12, 243), 12 + tolerance);  // blue corner
    EXPECT_PIXEL(p, 120, 320, rgb(0, 200, 0), tolerance);  // the nearer sprite keeps the overlap
    EXPECT_PIXEL(p, 60, 290, rgb(0, 200, 0), tolerance);
    EXPECT_PIXEL(p, 180, 370, rgb(200, 0, 200), tolerance);
    EXPECT_PIXEL(p, 440, 340, rgb(142, 142, 30), 2 + tolerance);  // yellow half over the background
    EXPECT_PIXEL(p, 484, 44, rgb(250, 250, 60), tolerance);  // texel (0, 0)
    EXPECT_PIXEL(p, 516, 44, rgb(40, 72, 200), tolerance);   // texel (4, 0)
    EXPECT_PIXEL(p, 604, 164, rgb(250, 130, 60), tolerance);  // texel (15, 15)
    int white = 0;
    for (int x = 0; x < 640; ++x) white += p.at(x, 416) == rgb(255, 255, 255);
    EXPECT_GE(white, 31);  // the moving square, wherever it is
    EXPECT_LE(white, 33);
}

// The frame whose moving square the picture shows, from where its row of white pixels begins
// (x = 20 + 4 (n mod 64)); -1 where none does.
int square_frame(const Ppm& p) {
    for (int x = 0; x < p.w; ++x)
        if (p.at(x, 416) == rgb(255, 255, 255)) return (x - 20) / 4;
    return -1;
}

TEST_F(Shots, GpuRendererShotsOfTheScene) {
    ASSERT_EQ(run("--shot 30,45,45"), 0) << output_;
    for (const char* name : {"shot_0030.ppm", "shot_0045.ppm"}) expect_scene(shot(name), 0);
    EXPECT_NE(output_.find("build/shot_0045.ppm (640x448), "), std::string::npos) << output_;
}

TEST_F(Shots, SoftwareReadoutShotsOfTheScene) {
    ASSERT_EQ(run("--shot 30", "KVORAN_GS=sw"), 0) << output_;
    expect_scene(shot("shot_0030.ppm"), 0);
}

TEST_F(Shots, PresentedShotsAndFullScaleShots) {
    ASSERT_EQ(run("--shot 20", "KVORAN_SHOT_PRESENT=320x240"), 0) << output_;
    Ppm p = shot("shot_0020.ppm");
    EXPECT_EQ(p.w, 320);
    EXPECT_EQ(p.h, 240);
    EXPECT_PIXEL(p, 2, 2, rgb(30, 30, 60), 2);  // 4:3 fills 320 x 240
    // Later, the performance overlay (on by default) shows in its corner, its box blended over
    // the picture.
    ASSERT_EQ(run("--shot 40", "KVORAN_SHOT_PRESENT=640x480"), 0) << output_;
    p = shot("shot_0040.ppm");
    EXPECT_PIXEL(p, 6, 6, rgb(10, 10, 20), 2);
    EXPECT_PIXEL(p, 470, 6, rgb(30, 30, 60), 2);
    ASSERT_EQ(run("--shot 20", "KVORAN_SHOT_PRESENT=0x720"), 0) << output_;  // ignored
    EXPECT_EQ(shot("shot_0020.ppm").w, 640);
    ASSERT_EQ(run("--shot 20", "KVORAN_SHOT_FULL=1"), 0) << output_;
    p = shot("shot_0020.ppm");
    EXPECT_EQ(p.w, 1280);  // scale 2 headless
    EXPECT_EQ(p.h, 896);
    EXPECT_PIXEL(p, 968, 88, rgb(250, 250, 60), 0);
}

TEST_F(Shots, WidescreenShotsAreSqueezedAndPillarboxed) {
    ASSERT_EQ(run("--shot 20", "KVORAN_WIDESCREEN=1 KVORAN_SHOT_PRESENT=640x360"), 0) << output_;
    Ppm p = shot("shot_0020.ppm");
    ASSERT_EQ(p.w, 640);
    EXPECT_EQ(p.h, 360);
    // The 4:3 picture is in the middle 480 columns; the background reaches the screen's edges
    // blurred, and the green sprite's squeezed left edge (x 40 -> 95) moved right.
    EXPECT_PIXEL(p, 320, 8, rgb(30, 30, 60), 2);
    EXPECT_PIXEL(p, 4, 8, rgb(30, 30, 60), 8);
}

TEST_F(Shots, DumpsOfLocalAndGuestMemory) {
    ASSERT_EQ(run("--shot 10", "KVORAN_VRAM=1 KVORAN_RAM_DUMP=1"), 0) << output_;
    Ppm v = shot("vram_0010.ppm");
    EXPECT_EQ(v.w, 1024);
    EXPECT_EQ(v.h, 1024);
    struct stat st{};
    ASSERT_EQ(stat((dir_ + "/build/ram_0010.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 32 << 20);
    EXPECT_NE(output_.find("PMODE 1 DISPFB1 14"), std::string::npos) << output_;  // either buffer, FBW 10
    EXPECT_NE(output_.find(" DISPLAY1 1BF9FF01800000 DISPFB2 0 DISPLAY2 0"), std::string::npos) << output_;
    // KVORAN_RAM_DUMP=0 writes none.
    unlink((dir_ + "/build/ram_0010.bin").c_str());
    ASSERT_EQ(run("--shot 10", "KVORAN_RAM_DUMP=0"), 0) << output_;
    EXPECT_NE(stat((dir_ + "/build/ram_0010.bin").c_str(), &st), 0);
}

// KVORAN_RAM_DUMP_WHEN: one more dump, at the first blank whose guest word holds the value (the
// drawing program's semaphore parameters, set before its first frame: +4 the maximum, 1000),
// beside the listed shots' own or alone; none when the word never holds it or the setting cannot
// be read, which a log line says.
TEST_F(Shots, ARamDumpWhenAGuestWordHoldsAValue) {
    ASSERT_EQ(run("--shot 10,20", "KVORAN_RAM_DUMP=1 KVORAN_RAM_DUMP_WHEN=400904=3E8"), 0) << output_;
    const std::string path = dir_ + "/build/ram_when.bin";
    const std::string ram = file_bytes(path);
    ASSERT_EQ(ram.size(), 32u << 20) << output_;
    uint32_t word = 0;
    memcpy(&word, ram.data() + 0x400904, 4);
    EXPECT_EQ(word, 1000u);
    unsigned blank = 0;
    const size_t at = output_.find("build/ram_when.bin: the RAM at vertical blank ");
    ASSERT_NE(at, std::string::npos) << output_;
    EXPECT_EQ(sscanf(output_.c_str() + at, "build/ram_when.bin: the RAM at vertical blank %u, when 400904=3E8", &blank), 1);
    EXPECT_LE(blank, 10u) << "the word holds from the first frame on";
    struct stat st{};
    EXPECT_EQ(stat((dir_ + "/build/ram_0020.bin").c_str(), &st), 0);
    unlink(path.c_str());
    for (const char* setting : {"400904=3E9", "400904+0=3E8", "4009O4=3E8"}) {
        ASSERT_EQ(run("--shot 10", std::string("KVORAN_RAM_DUMP_WHEN=") + setting), 0) << output_;
        EXPECT_NE(stat(path.c_str(), &st), 0) << setting;
    }
    EXPECT_NE(output_.find("KVORAN_RAM_DUMP_WHEN: cannot read \"4009O4=3E8\""), std::string::npos) << output_;
}

// KVORAN_HEARTBEAT: the runner keeps the last vertical blank delivered in the file, with the run's
// milliseconds, one line of one length; at the run's end it names the last shot's blank or one
// past it. A file that cannot be written is a log line, and the run goes on.
TEST_F(Shots, TheHeartbeatNamesTheLastBlankDelivered) {
    const std::string path = dir_ + "/heartbeat";
    ASSERT_EQ(run("--shot 10,40", "KVORAN_GS=sw KVORAN_HEARTBEAT='" + path + "'"), 0) << output_;
    const std::string line = file_bytes(path);
    unsigned blank = 0;
    unsigned long long ms = 0;
    char end = 0;
    ASSERT_EQ(sscanf(line.c_str(), "%u %llu%c", &blank, &ms, &end), 3) << line;
    EXPECT_EQ(end, '\n');
    EXPECT_EQ(line.size(), 24u) << line;
    EXPECT_GE(blank, 40u) << line;
    EXPECT_LE(blank, 41u) << line;
    ASSERT_EQ(run("--shot 10", "KVORAN_GS=sw KVORAN_HEARTBEAT=no/such/folder/heartbeat"), 0) << output_;
    EXPECT_NE(output_.find("no/such/folder/heartbeat: no heartbeat, the file cannot be written (No such file or directory)"),
              std::string::npos)
        << output_;
}

// A shot due before the first blank (blank 0) is taken at once, its RAM as the program stands
// before it runs, and the run goes on to the next: no blank waits on a copy no blank would make.
TEST_F(Shots, AShotOfBlankZeroIsTakenAndTheRunGoesOnToTheNext) {
    ASSERT_EQ(run("--shot 0,50", "KVORAN_RAM_DUMP=1"), 0) << output_;
    for (const char* name : {"shot_0000.ppm", "shot_0050.ppm"}) {
        struct stat st{};
        EXPECT_EQ(stat((dir_ + "/build/" + name).c_str(), &st), 0) << name << "\n" << output_;
    }
    for (const char* name : {"ram_0000.bin", "ram_0050.bin"}) {
        struct stat st{};
        ASSERT_EQ(stat((dir_ + "/build/" + name).c_str(), &st), 0) << name << "\n" << output_;
        EXPECT_EQ(st.st_size, 32 << 20) << name;
    }
}

TEST_F(Shots, APassedVerticalBlankIsShotAtOnceAndAMissingFolderIsMade) {
    ASSERT_EQ(run("--shot 12,3"), 0) << output_;
    EXPECT_EQ(shot("shot_0003.ppm").w, 640);
    unlink((dir_ + "/build/shot_0003.ppm").c_str());
    unlink((dir_ + "/build/shot_0012.ppm").c_str());
    ASSERT_EQ(rmdir((dir_ + "/build").c_str()), 0);
    EXPECT_EQ(run("--shot 5", "KVORAN_GS=sw"), 0) << output_;
    EXPECT_EQ(shot("shot_0005.ppm").w, 640);
}

// A picture or dump that cannot be written (no folder can be made, the disk is full) is an
// error line and exit status 1, never logged as written.
TEST_F(Shots, PicturesThatCannotBeWrittenEndTheRunWithAnError) {
    ASSERT_EQ(rmdir((dir_ + "/build").c_str()), 0);
    ASSERT_TRUE(fixtures::write_file(dir_ + "/build", {1}));  // a plain file where the folder goes
    EXPECT_EQ(run("--shot 5", "KVORAN_GS=sw"), 1) << output_;
    EXPECT_NE(output_.find("cannot write build/shot_0005.ppm: "), std::string::npos) << output_;
    EXPECT_EQ(output_.find("build/shot_0005.ppm (640x448)"), std::string::npos) << output_;

    ASSERT_EQ(unlink((dir_ + "/build").c_str()), 0);
    ASSERT_EQ(mkdir((dir_ + "/build").c_str(), 0755), 0);
    ASSERT_EQ(symlink("/dev/full", (dir_ + "/build/shot_0005.ppm").c_str()), 0);
    EXPECT_EQ(run("--shot 5", "KVORAN_GS=sw"), 1) << output_;
    EXPECT_NE(output_.find("cannot write build/shot_0005.ppm: No space left on device\n"), std::string::npos) << output_;

    ASSERT_EQ(unlink((dir_ + "/build/shot_0005.ppm").c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (dir_ + "/build/ram_0005.bin").c_str()), 0);
    EXPECT_EQ(run("--shot 5", "KVORAN_GS=sw KVORAN_RAM_DUMP=1"), 1) << output_;
    EXPECT_NE(output_.find("cannot write build/ram_0005.bin: No space left on device\n"), std::string::npos) << output_;
    EXPECT_EQ(shot("shot_0005.ppm").w, 640);
}

// The press script reaches the pad from the game's first blank on, however long the runner's own
// start (SDL's, the GPU's) takes: START held at blanks 1 and 2 is in the pad blocks those blanks
// wrote, both in the RAM of the shot at blank 2, and in neither block at blank 4, idle and on one
// processor shared with busy loops.
TEST_F(Shots, ThePressScriptReachesThePadFromTheFirstBlankAtAnyLoad) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "on one processor shared with four busy loops" : "idle");
        ASSERT_EQ(run_at(loaded, "--press 1:START:2 --shot 2,4", "KVORAN_RAM_DUMP=1"), 0) << output_;
        for (const auto& [v, word] : {std::pair<uint32_t, uint16_t>{2, (uint16_t)~0x0008}, {4, 0xFFFF}}) {
            const std::string ram = ram_dump(v);
            ASSERT_EQ(ram.size(), 32u << 20) << v;
            // The blocks of blanks v - 1 and v, each where its count's parity puts it.
            for (uint32_t blank : {v - 1, v}) {
                const uint32_t block = fixtures::k_draw_program_pad_buffer + 128 * (blank & 1);
                uint32_t count = 0;
                uint16_t held = 0;
                memcpy(&count, ram.data() + block + 88, 4);
                memcpy(&held, ram.data() + block + 2, 2);
                EXPECT_EQ(count, blank) << "the shot at " << v;
                EXPECT_EQ(held, word) << std::hex << "the block of blank " << blank << ": " << held;
            }
        }
    }
}

// A shot's blank holds the game until the shot is taken, and after the last shot for good: each
// shot's picture shows the frame the game finished before the blank, GS registers logged with the
// local memory's dump (taken after the picture is written) still show its buffer, and nothing
// runs past the last shot, whose blank closes no frame record. Idle and on one processor shared
// with busy loops.
TEST_F(Shots, AShotsBlankHoldsTheGameUntilTheShotIsTakenAndNothingRunsPastTheLast) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "on one processor shared with four busy loops" : "idle");
        const std::string env = "KVORAN_VRAM=1 KVORAN_FRAME_LOG=frames.csv";
        ASSERT_EQ(run_at(loaded, "--shot 10,11,12,13,14,15,16,17,18,19,20", env), 0) << output_;
        // Frame n draws into the buffer at page 0 or 140 (n odd) and shows it before the next
        // blank: the display at blank v is frame v - 1's.
        size_t at = 0;
        for (int v = 10; v <= 20; ++v) {
            char name[32];
            snprintf(name, sizeof name, "shot_%04d.ppm", v);
            EXPECT_EQ(square_frame(shot(name)), v - 1) << name;
            at = output_.find(" DISPFB1 ", at);
            ASSERT_NE(at, std::string::npos) << output_;
            const std::string dispfb = output_.substr(at + 9, output_.find(' ', at + 9) - at - 9);
            EXPECT_EQ(dispfb, (v - 1) % 2 ? "148C" : "1400") << "the registers logged at the shot of blank " << v;
            ++at;
        }
        // The frame log, a line for each record after the first: one closed at each blank from the
        // first to the one before the last shot's.
        std::ifstream in(dir_ + "/frames.csv");
        std::string line;
        std::vector<int> blanks;
        std::getline(in, line);  // the column names
        while (std::getline(in, line)) blanks.push_back(atoi(line.c_str()));
        std::vector<int> want;
        for (int v = 1; v < 20; ++v) want.push_back(v);
        EXPECT_EQ(blanks, want) << output_;
    }
}

}  // namespace
