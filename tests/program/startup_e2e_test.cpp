// Start-up of the port executable, run as a process: the command line, the disc image in each
// layout, the boot executable's name from SYSTEM.CNF, the release check, and the synthetic guest
// program on the game thread and the kernel, ending by Exit or with every thread ended.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "tests/fixtures/elf_builder.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/fixtures/release_elf.h"
#include "tests/program/test_program.h"
#include "tests/support/port_run.h"

namespace {

struct ProcessResult {
    int status;
    std::string output;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "kvoran_startup_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(dir_.c_str(), 0755);
        mkdir((dir_ + "/disc").c_str(), 0755);
        mkdir((dir_ + "/data").c_str(), 0755);
    }

    // Runs the program; one that stands still (waiting for ever) is stopped, fails the test and
    // reads as -1.
    ProcessResult run(const char* binary, const std::string& args, const std::string& env = "") {
        std::string out = dir_ + "/output.txt";
        std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ + "/data' " + env + " '" + binary + "' " + args +
                          " >'" + out + "' 2>&1";
        const testing_support::WatchedRun r = testing_support::run_watched(cmd, dir_ + "/heartbeat", "the run with \"" + args + "\"");
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return {r.status, s.str()};
    }

    void put_disc(const std::string& name, const std::vector<uint8_t>& image) {
        ASSERT_TRUE(fixtures::write_file(dir_ + "/" + name, image));
    }

    std::vector<uint8_t> image(uint32_t sector_size, uint32_t offset, const std::string& cnf) {
        fixtures::IsoOptions o;
        o.sector_size = sector_size;
        o.data_offset = offset;
        return fixtures::build_iso({{"SYSTEM.CNF", fixtures::bytes(cnf)}, {"DATA/X.BIN", {1, 2, 3}}}, o);
    }

    std::string dir_;
};

TEST_F(StartupTest, NoDiscImage) {
    ProcessResult r = run(KVORAN_BIN, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "cannot open the disc image disc/game.iso (use --iso <file>): No such file or directory\n");
    r = run(KVORAN_BIN, "--iso missing.iso");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "cannot open the disc image missing.iso (use --iso <file>): No such file or directory\n");
}

TEST_F(StartupTest, ForeignExecutableIsRefusedInEveryLayout) {
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    struct Layout {
        uint32_t size, offset;
    } layouts[] = {{2048, 0}, {2448, 0}, {2352, 16}, {2352, 24}};
    for (const Layout& l : layouts) {
        put_disc("test.iso", image(l.size, l.offset, "BOOT2 = cdrom0:\\SLES_908.17;1\r\n"));
        ProcessResult r = run(KVORAN_BIN, "--iso test.iso");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("disc/SLES_908.17 is not an executable this port was made from: the European "
                                "(SLES_908.17) or the Japanese (SLPS_603.29) release, unmodified\n"),
                  std::string::npos)
            << r.output;
    }
}

TEST_F(StartupTest, TestBuildRunsTheSyntheticProgramThroughTheKernel) {
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    put_disc("test.iso", image(2352, 24, "BOOT2 = cdrom0:\\SLES_908.17;1\r\nVER = 1.00\r\n"));
    ProcessResult r = run(KVORAN_TESTGAME_BIN, "--trace --iso test.iso");
    EXPECT_EQ(r.status, 42) << r.output;
    for (const char* line : {
             "disc image test.iso (raw sectors)",
             "Astreon: The Nocthar (Europe, SLES-90817)",
             "loaded disc/SLES_908.17, entry 00100000",
             "thread 1 starts at 00100000 (entry), prio 0\n",
             "t1 00100000 entry\n",
             "SetupThread(gp=00408000, stack=FFFFFFFF, size=10000) -> sp 01FFFFC0\n",
             "SetupHeap(00500000, FFFFFFFF) -> end 01FF0000\n",
             "SetGsCrt(interlace=1, mode=2, field=1)\n",
             "AddIntcHandler(cause 2, 00100500 func_00100500) = 0\n",
             "AddDmacHandler(cause 3, 00100540 func_00100540) = 0\n",
             "CreateThread 2: entry 00100300 (func_00100300) stack 00480000+4000 prio 5\n",
             "thread 2 starts at 00100300 (func_00100300), prio 5\n",
             "t2 00100300 func_00100300\n",
             "t3 00100400 func_00100400\n",
             "first INTC interrupt 2 -> 00100500\n",
             "first DMAC interrupt 3 -> 00100540\n",
             "t0 00100580 func_00100580\n",  // the alarm, on the interrupt context
             "thread 2 returned\n",
             "Exit(42)\n",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_EQ(r.output.find("FATAL"), std::string::npos) << r.output;
}

// A start removes what runs killed while they wrote a settings file left beside it in the data
// folder, and says so; the new file that another kvoran is writing now bears its writer's mark and
// stays, and that write then goes.
TEST_F(StartupTest, AStartRemovesWhatKilledSettingsWritesLeftAndKeepsALiveOne) {
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    put_disc("test.iso", image(2352, 24, "BOOT2 = cdrom0:\\SLES_908.17;1\r\nVER = 1.00\r\n"));
    const std::string data = dir_ + "/data/kvoran";
    mkdir(data.c_str(), 0755);
    std::ofstream(data + "/window") << "1600x900\n";
    std::ofstream(data + "/window.4242-0.new") << "left by a killed run\n";
    platform::Replacement live;
    char why[256];
    ASSERT_EQ(platform::begin_replacement(&live, (data + "/training.").c_str(), ".new", -1, true, why, sizeof why), 0)
        << why;
    const std::string live_name = live.temporary;
    ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso test.iso");
    EXPECT_EQ(r.status, 42) << r.output;
    EXPECT_NE(r.output.find("] 1 unfinished settings writes of an earlier run removed\n"), std::string::npos)
        << r.output;
    struct stat st;
    EXPECT_NE(stat((data + "/window.4242-0.new").c_str(), &st), 0);
    EXPECT_EQ(stat(live_name.c_str(), &st), 0);
    EXPECT_EQ(stat((data + "/window").c_str(), &st), 0);
    const char line[] = "01111011012\n";
    EXPECT_EQ(platform::write_replacement(live.file, line, sizeof line - 1, (data + "/training").c_str()), 0);
    EXPECT_EQ(platform::finish_replacement(&live, (data + "/training").c_str(), true, why, sizeof why), 0) << why;
    std::ifstream in(data + "/training");
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, "01111011012");
    EXPECT_NE(stat(live_name.c_str(), &st), 0);
}

TEST_F(StartupTest, WhenEveryThreadHasEndedTheProgramEndsInTheFatalDump) {
    put_disc("test.iso", image(2048, 0, "BOOT2 = cdrom0:\\SLES_908.17;1\r\n"));
    ASSERT_TRUE(fixtures::write_file(dir_ + "/ended.elf", fixtures::test_program_elf(fixtures::k_test_program_ended_entry)));
    ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso test.iso ended.elf");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("thread 1 returned\n"), std::string::npos) << r.output;
    size_t end = r.output.find("thread 2 returned\n\n*** FATAL (thread 2): every thread has ended\n");
    EXPECT_NE(end, std::string::npos) << r.output;
}

TEST_F(StartupTest, BootNameFallsBackToTheEuropeanName) {
    // Without "cdrom0:\" the European name is looked for, here in the data folder's disc folder.
    mkdir((dir_ + "/data/kvoran").c_str(), 0755);
    mkdir((dir_ + "/data/kvoran/disc").c_str(), 0755);
    ASSERT_TRUE(fixtures::write_file(dir_ + "/data/kvoran/disc/SLES_908.17", fixtures::test_program_elf()));
    put_disc("test.iso", image(2048, 0, "BOOT2 = host0:\\OTHER.ELF;1\r\n"));
    ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso test.iso");
    const std::string loaded = "loaded " + dir_ + "/data/kvoran/disc/SLES_908.17, entry 00100000";
    EXPECT_NE(r.output.find(loaded), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SYSTEM.CNF names no boot executable after cdrom0:\\: falling back to SLES_908.17\n"),
              std::string::npos)
        << r.output;

    // SYSTEM.CNF's sector not in the image: the same name, and the log says why. The image is cut
    // short before it, or whole with its root directory recording SYSTEM.CNF past its end (the
    // setup tool's check gives that image the same verdict).
    std::vector<uint8_t> cut = image(2048, 0, "BOOT2 = cdrom0:\\SLPS_603.29;1\r\n");
    const std::string text = "BOOT2 = cdrom0:";
    auto at = std::search(cut.begin(), cut.end(), text.begin(), text.end());
    ASSERT_NE(at, cut.end());
    const uint32_t cnf_sector = (uint32_t)(at - cut.begin()) / 2048;
    cut.resize(cnf_sector * 2048);
    std::vector<uint8_t> damaged = image(2048, 0, "BOOT2 = cdrom0:\\SLPS_603.29;1\r\n");
    const std::string id = "SYSTEM.CNF;1";
    auto record = std::search(damaged.begin(), damaged.end(), id.begin(), id.end());
    ASSERT_NE(record, damaged.end());
    const uint32_t past = (uint32_t)(damaged.size() / 2048) + 50;
    uint8_t* extent = &*(record - 33 + 2);
    for (int i = 0; i < 4; ++i) {
        extent[i] = (uint8_t)(past >> (8 * i));      // little-endian half
        extent[7 - i] = (uint8_t)(past >> (8 * i));  // big-endian half
    }
    const struct {
        const std::vector<uint8_t>& image;
        uint32_t sector;
    } unreadable[] = {{cut, cnf_sector}, {damaged, past}};
    for (const auto& u : unreadable) {
        SCOPED_TRACE(u.sector);
        put_disc("unreadable.iso", u.image);
        r = run(KVORAN_TESTGAME_BIN, "--iso unreadable.iso");
        EXPECT_NE(r.output.find(loaded), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("SYSTEM.CNF (sector " + std::to_string(u.sector) +
                                ") cannot be read from the image, which may be cut short: falling back to SLES_908.17\n"),
                  std::string::npos)
            << r.output;
    }
}

TEST_F(StartupTest, CommandLineEdges) {
    put_disc("test.iso", image(2048, 0, "BOOT2 = cdrom0:\\SLES_908.17;1\r\n"));
    // A bare path names the ELF to run instead of the boot executable.
    ProcessResult r;
    ASSERT_TRUE(fixtures::write_file(dir_ + "/other.elf", fixtures::test_program_elf()));
    // -q: no log line of kvoran's ("[category count] ..."), which the same run without it has;
    // what the libraries it loads print (the Vulkan loader's warnings under SDL's offscreen video
    // driver, say) is not its own.
    const std::regex log_line("(^|\n)\\[[^\\] \n]+ +[0-9]+\\] ");
    r = run(KVORAN_TESTGAME_BIN, "--iso test.iso other.elf");
    EXPECT_EQ(r.status, 42);
    EXPECT_TRUE(std::regex_search(r.output, log_line)) << r.output;
    r = run(KVORAN_TESTGAME_BIN, "-q --iso test.iso other.elf");
    EXPECT_EQ(r.status, 42);
    EXPECT_FALSE(std::regex_search(r.output, log_line)) << r.output;
    // --gs-replay followed by a word that is not a count: the word is the ELF path.
    r = run(KVORAN_TESTGAME_BIN, "--iso test.iso --gs-replay rec.bin notanumber");
    EXPECT_NE(r.output.find("cannot load notanumber: No such file or directory\n"), std::string::npos) << r.output;
    // A boot executable that cannot be loaded.
    r = run(KVORAN_TESTGAME_BIN, "--iso test.iso");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot load disc/SLES_908.17: No such file or directory\n"), std::string::npos) << r.output;
    // --compile-vu with no VU1 programs found.
    r = run(KVORAN_TESTGAME_BIN, "--compile-vu --iso test.iso other.elf");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("0 VU1 programs, 0 compiled now\n"), std::string::npos) << r.output;
}

// Values the program cannot use are refused with a message and exit status 1 before anything
// starts, rather than read as something else or ignored.
TEST_F(StartupTest, BadOptionValuesAreRefused) {
    put_disc("test.iso", image(2048, 0, "BOOT2 = cdrom0:\\SLES_908.17;1\r\n"));
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    const std::string shot_message = "(decimal numbers from 0 to 2147483647, separated by commas)\n";
    struct Case {
        const char* args;
        std::string message;
    } cases[] = {
        {"--shot ''", "--shot: cannot read the vertical blanks \"\" " + shot_message},
        {"--shot abc", "--shot: cannot read the vertical blanks \"abc\" " + shot_message},
        {"--shot 4294967306", "--shot: cannot read the vertical blanks \"4294967306\" " + shot_message},
        {"--shot 100,,200", "--shot: cannot read the vertical blanks \"100,,200\" " + shot_message},
        {"--shot 100 --shot x7", "--shot: cannot read the vertical blanks \"x7\" " + shot_message},
        {"--shot 1e2", "--shot: cannot read the vertical blanks \"1e2\" " + shot_message},
        {"--shot 40.5", "--shot: cannot read the vertical blanks \"40.5\" " + shot_message},
        {"--shot 30x", "--shot: cannot read the vertical blanks \"30x\" " + shot_message},
        {"--shot 10,-5", "--shot: cannot read the vertical blanks \"10,-5\" " + shot_message},
        {"--shot 10,", "--shot: cannot read the vertical blanks \"10,\" " + shot_message},
        {"--press 120:start", "--press: cannot read the entry \"120:start\" (vblank:BUTTON or vblank:BUTTON:length; "
                              "buttons SELECT START UP RIGHT DOWN LEFT L2 R2 L1 R1 TRIANGLE CIRCLE CROSS SQUARE; or vblank:AXIS=value "
                              "with a stick axis LX LY RX RY and 0 to 255)\n"},
        {"--press 10:LX=256", "--press: cannot read the entry \"10:LX=256\""},
        {"--press 10:UP,5:UP:x", "--press: cannot read the entry \"5:UP:x\""},
        {"--press ,,", "--press: the script \",,\" holds no entry\n"},
        {"--gs-replay rec.bin 5x", "--gs-replay: \"5x\" is not a replay count\n"},
        {"--gs-replay rec.bin 99999999999", "--gs-replay: \"99999999999\" is not a replay count\n"},
    };
    for (const Case& c : cases) {
        ProcessResult r = run(KVORAN_TESTGAME_BIN, std::string("--iso test.iso ") + c.args);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("loaded "), std::string::npos) << c.args << "\n" << r.output;
    }
    // A list longer than 64 is cut there, and says so.
    std::string many;
    for (int i = 0; i < 70; ++i) many += (i ? "," : "") + std::to_string(1000 + i);
    ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso test.iso --shot " + many, "KVORAN_GS=sw");
    EXPECT_EQ(r.status, 42) << r.output;  // the program's Exit comes before the shots
    EXPECT_NE(r.output.find("--shot: 70 vertical blanks given, the first 64 are shot\n"), std::string::npos) << r.output;
}

// --help and -h print every option with its argument and the keys; an option the program does
// not know is refused by name rather than taken for the executable's path.
TEST_F(StartupTest, HelpAndUnknownOptions) {
    for (const char* help : {"--help", "-h", "--iso x.iso -h"}) {
        ProcessResult r = run(KVORAN_BIN, help);
        EXPECT_EQ(r.status, 0) << help << "\n" << r.output;
        EXPECT_EQ(r.output.rfind("usage: ", 0), 0u) << r.output;
        for (const char* part : {"--iso <image>", "<executable.elf>", "-q, -v, -vv", "--trace", "--press <script>",
                                 "--shot <n,n,...>", "--gs-replay <recording> [count]", "(30 unless given) are a warm-up",
                                 "the empty hash cbf29ce484222325", "--compile-vu",
                                 "--gen-vu <folder>", "-h, --help", "F1 window size", "F2 widescreen",
                                 "F3 performance overlay", "F4 vertical sync", "F5 the training and\noptions overlay"})
            EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
    }
    for (const char* bogus : {"--bogus", "-x", "--Help"}) {
        ProcessResult r = run(KVORAN_BIN, std::string(bogus) + " --iso x.iso");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(r.output, std::string("unknown option ") + bogus + " (" + KVORAN_BIN + " --help lists the options)\n");
    }
}

// The synthetic program as an executable laid out as one release: entry point at the program's
// `entry`, the release's call sites and functions in its text.
std::vector<uint8_t> laid_out_program(int release, int moved_call = -1) {
    fixtures::ReleaseElf spec;
    spec.release = release;
    spec.entry = fixtures::k_test_program_entry;
    spec.moved_call = moved_call;
    const char message[] = "kvoran synthetic guest program";
    spec.more.push_back({1, 0x00400000, std::vector<uint8_t>(message, message + sizeof message), 0x1000});
    return fixtures::release_elf(spec);
}

// A build with the default digests runs an executable laid out as either release, saying once
// that it could not verify it, and refuses one whose call site at entry 16 is no call.
TEST_F(StartupTest, WithoutDigestsAReleaseIsRecognisedByItsLayout) {
    put_disc("test.iso", image(2048, 0, "BOOT2 = cdrom0:\\SLES_908.17;1\r\n"));
    const char* names[] = {"Astreon: The Nocthar (Europe, SLES-90817)",
                           "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329)"};
    for (int release = 0; release < 2; ++release) {
        SCOPED_TRACE(release);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", laid_out_program(release)));
        ProcessResult r = run(KVORAN_NODIGEST_BIN, "--iso test.iso");
        EXPECT_EQ(r.status, 42) << r.output;
        const std::string line = std::string(names[release]) +
                                 ": recognised by its layout, not verified (this build has no digest of it)\n";
        size_t at = r.output.find(line);
        EXPECT_NE(at, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(names[release], at + line.size()), std::string::npos) << r.output;  // once
        EXPECT_EQ(r.output.find(names[1 - release]), std::string::npos) << r.output;

        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", laid_out_program(release, 16)));
        r = run(KVORAN_NODIGEST_BIN, "--iso test.iso");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("disc/SLES_908.17 is not an executable this port was made from: the European "
                                "(SLES_908.17) or the Japanese (SLPS_603.29) release, unmodified\n"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("recognised"), std::string::npos) << r.output;
    }
    // The synthetic program that the digests of the other test build accept is laid out as neither.
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    ProcessResult r = run(KVORAN_NODIGEST_BIN, "--iso test.iso");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("is not an executable this port was made from"), std::string::npos) << r.output;
}

// A FIFO (or any other file that is not a regular one) as the image or the executable is refused
// at once instead of waited on for ever; an executable larger than guest memory is refused
// without being read.
TEST_F(StartupTest, FifosAndOversizedExecutablesAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo((dir_ + "/fifo.iso").c_str(), 0600), 0);
    ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso fifo.iso");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output, "cannot open the disc image fifo.iso (use --iso <file>): not a regular file\n");

    put_disc("test.iso", image(2048, 0, "BOOT2 = cdrom0:\\SLES_908.17;1\r\n"));
    ASSERT_EQ(mkfifo((dir_ + "/fifo.elf").c_str(), 0600), 0);
    r = run(KVORAN_TESTGAME_BIN, "--iso test.iso fifo.elf");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot load fifo.elf: not a regular file\n"), std::string::npos) << r.output;
    // The recording of --gs-replay too.
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    ASSERT_EQ(mkfifo((dir_ + "/fifo.rec").c_str(), 0600), 0);
    r = run(KVORAN_TESTGAME_BIN, "--iso test.iso --gs-replay fifo.rec");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("fifo.rec: cannot open the GS recording: not a regular file\n"), std::string::npos) << r.output;
    r = run(KVORAN_TESTGAME_BIN, "--iso test.iso disc");  // a folder
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot load disc: not a regular file\n"), std::string::npos) << r.output;

    // The synthetic program with 4 GiB of zeros after it (a sparse file): it loads, but it is
    // neither release.
    std::string big = dir_ + "/big.elf";
    ASSERT_TRUE(fixtures::write_file(big, fixtures::test_program_elf()));
    ASSERT_EQ(truncate(big.c_str(), (off_t)4 << 30), 0);
    r = run(KVORAN_TESTGAME_BIN, "--iso test.iso big.elf", "bash -c 'ulimit -v 2000000; exec \"$0\" \"$@\"'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("big.elf is not an executable this port was made from"), std::string::npos) << r.output;
}

// The boot name from SYSTEM.CNF is opened in the disc folder: one that climbs out of it or holds
// a control character is refused with a message naming the image (its bytes escaped), before
// any executable is looked for, even when the file it names exists.
TEST_F(StartupTest, BootNamesThatAreNoPlainFileNameAreRefused) {
    ASSERT_TRUE(fixtures::write_file(dir_ + "/outside.elf", fixtures::test_program_elf()));
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    struct Case {
        const char* cnf;
        const char* shown;
    } cases[] = {
        {"BOOT2 = cdrom0:\\..\\outside.elf;1\r\n", "..\\outside.elf"},
        {"BOOT2 = cdrom0:\\../outside.elf;1\r\n", "../outside.elf"},
        {"BOOT2 = cdrom0:\\SLES\x1B]0;owned\x07_908.17;1\r\n", "SLES\\x1B]0"},
        {"BOOT2 = cdrom0:\\SLES\x1B[2J_908.17;1\r\n", "SLES\\x1B[2J_908.17"},
    };
    for (const Case& c : cases) {
        put_disc("test.iso", image(2048, 0, c.cnf));
        ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso test.iso");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(std::string("the disc image test.iso names the boot executable \"") + c.shown +
                                "\" in SYSTEM.CNF, which is not a plain file name of at most 31 characters: not started\n"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find('\x1B'), std::string::npos) << r.output;  // nothing raw reaches the terminal
        EXPECT_EQ(r.output.find("loaded "), std::string::npos) << r.output;
    }
}

// Every refusal of the image, the executable, the command line or the recording says why.
TEST_F(StartupTest, EveryRefusalNamesItsReason) {
    put_disc("test.iso", image(2048, 0, "BOOT2 = cdrom0:\\SLES_908.17;1\r\n"));
    const std::vector<uint8_t> program = fixtures::test_program_elf();
    auto put = [&](const std::string& name, const std::vector<uint8_t>& data) {
        ASSERT_TRUE(fixtures::write_file(dir_ + "/" + name, data));
    };
    put("empty.elf", {});
    put("short.elf", std::vector<uint8_t>(program.begin(), program.begin() + 30));
    std::vector<uint8_t> magic = program;
    magic[0] = 'M';
    put("magic.elf", magic);
    put("outside.elf", fixtures::build_elf(0x100000, {{1, 0x1FFFF00, std::vector<uint8_t>(16, 1), 0x200}}));
    put("many.elf", fixtures::many_segment_elf(65535, 0x2000000));
    put("empty.iso", {});
    put("short.iso", std::vector<uint8_t>(5000, 0));
    put("foreign.iso", std::vector<uint8_t>(40000, 0));
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--iso test.iso missing.elf", "cannot load missing.elf: No such file or directory\n"},
        {"--iso test.iso empty.elf", "cannot load empty.elf: the file is empty\n"},
        {"--iso test.iso short.elf", "cannot load short.elf: the file is cut short: 30 bytes, less than the 52-byte ELF header\n"},
        {"--iso test.iso magic.elf", "cannot load magic.elf: no ELF magic (its first bytes are 4D 45 4C 46, not 7F 45 4C 46)\n"},
        {"--iso test.iso outside.elf", "cannot load outside.elf: segment 0 (at 01FFFF00, 512 bytes in memory, 16 in the file) "
                                       "runs past the 32 MiB of guest memory\n"},
        {"--iso test.iso many.elf", "cannot load many.elf: its loadable segments need more than the 32 MiB of guest memory "
                                    "(2 segments, 67108864 bytes by segment 1)\n"},
        {"--iso empty.iso", "cannot open the disc image empty.iso (use --iso <file>): the file is empty\n"},
        {"--iso short.iso", "cannot open the disc image short.iso (use --iso <file>): the file is cut short: its 5000 bytes "
                            "end before the volume descriptor at sector 16\n"},
        {"--iso foreign.iso", "cannot open the disc image foreign.iso (use --iso <file>): no ISO 9660 volume in it (no primary "
                              "volume descriptor at sector 16 in any sector layout)\n"},
        {"--iso test.iso --gs-replay missing.rec", "missing.rec: cannot open the GS recording: No such file or directory\n"},
    };
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", program));
    for (const Case& c : cases) {
        ProcessResult r = run(KVORAN_TESTGAME_BIN, c.args);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    // An option that needs a value, at the end of the line, says so instead of naming an executable.
    for (const char* option : {"--press", "--shot", "--iso", "--gen-vu", "--gs-replay"}) {
        ProcessResult r = run(KVORAN_BIN, std::string("--iso test.iso ") + option);
        EXPECT_EQ(r.status, 1) << option << "\n" << r.output;
        EXPECT_EQ(r.output, std::string(option) + " needs a value, and none follows it (" + KVORAN_BIN +
                                " --help lists the options)\n");
    }
    // Files that cannot be read: the system says why (root reads them all the same).
    chmod((dir_ + "/disc/SLES_908.17").c_str(), 0);
    chmod((dir_ + "/test.iso").c_str(), 0);
    if (access((dir_ + "/test.iso").c_str(), R_OK) != 0) {
        ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso test.iso");
        EXPECT_EQ(r.output, "cannot open the disc image test.iso (use --iso <file>): Permission denied\n");
        chmod((dir_ + "/test.iso").c_str(), 0644);
        r = run(KVORAN_TESTGAME_BIN, "--iso test.iso");
        EXPECT_NE(r.output.find("cannot load disc/SLES_908.17: Permission denied\n"), std::string::npos) << r.output;
    }
    chmod((dir_ + "/test.iso").c_str(), 0644);
    chmod((dir_ + "/disc/SLES_908.17").c_str(), 0644);
}

// An image cut inside its volume descriptor or its root directory opens (its first sector says
// ISO 9660), but no file can be looked up in it: the log says the image is cut short, not only
// that SYSTEM.CNF is missing.
TEST_F(StartupTest, AnImageCutShortBeforeItsFilesSaysSo) {
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::test_program_elf()));
    std::vector<uint8_t> whole = image(2048, 0, "BOOT2 = cdrom0:\\SLPS_603.29;1\r\n");
    uint32_t root;
    memcpy(&root, &whole[16 * 2048 + 158], 4);
    ASSERT_GT(root, 16u);
    struct Case {
        size_t bytes;
        std::string log;
    } cases[] = {
        {16 * 2048 + 100, "SYSTEM.CNF cannot be looked up, the image is cut short inside its volume descriptor (sectors "
                          "16 to 16; the image holds 32868 bytes): falling back to SLES_908.17\n"},
        {root * 2048 + 10, "SYSTEM.CNF cannot be looked up, the image is cut short inside its root directory (sectors " +
                               std::to_string(root) + " to " + std::to_string(root) + "; the image holds " +
                               std::to_string(root * 2048 + 10) + " bytes): falling back to SLES_908.17\n"},
    };
    for (const Case& c : cases) {
        put_disc("cut.iso", std::vector<uint8_t>(whole.begin(), whole.begin() + (long)c.bytes));
        ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso cut.iso");
        EXPECT_NE(r.output.find(c.log), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("no SYSTEM.CNF on the disc"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("loaded disc/SLES_908.17"), std::string::npos) << r.output;
    }
    // A whole image without SYSTEM.CNF is just that.
    fixtures::IsoOptions o;
    put_disc("plain.iso", fixtures::build_iso({{"DATA/X.BIN", {1, 2, 3}}}, o));
    ProcessResult r = run(KVORAN_TESTGAME_BIN, "--iso plain.iso");
    EXPECT_NE(r.output.find("no SYSTEM.CNF on the disc: falling back to SLES_908.17\n"), std::string::npos) << r.output;
}

}  // namespace
