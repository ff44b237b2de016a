// What the fuzz targets share: their scratch files in the temporary folder that TMPDIR names; the
// ELF corpus's seeds, among them tables of many segments that each clear all of memory; and the
// raster corpus's, the suite's scenes with the bytes of their choices.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/memory.h"
#include "tests/fixtures/raster_scenes.h"

namespace {

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FuzzSupport, ScratchFilesGoWhereTmpdirSays) {
    const std::string tmp = getenv("TMPDIR");  // the test's own folder
    const uint8_t data[] = {1, 2, 3, 0, 5};
    const char* path = fuzz_input_file(data, sizeof data);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path).rfind(tmp + "/kvoran-fuzz-", 0), 0u) << path;
    EXPECT_EQ(read_file(path), std::vector<uint8_t>(data, data + sizeof data));
    std::remove(path);
    EXPECT_EQ(fuzz_temp_path("card"), tmp + "/card");
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(fuzz_temp_path("card"), "/tmp/card");
    unsetenv("TMPDIR");
    EXPECT_EQ(fuzz_temp_path("card"), "/tmp/card");
    setenv("TMPDIR", tmp.c_str(), 1);
}

// A process that has ended: forked and waited for.
pid_t ended_process() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A fuzz target's scratch file and card folder go when it exits; what a run that crashed left
// (no exit handlers) goes at the next run's start, and nothing of a process that still runs or
// of another name is touched.
TEST(FuzzSupport, ScratchGoesAtExitAndLeftoversAtTheNextStart) {
    const std::string tmp = getenv("TMPDIR");
    auto child_run = [&](bool crash) {
        pid_t child = fork();
        if (child == 0) {
            const uint8_t data[] = {1, 2, 3};
            const char* input = fuzz_input_file(data, sizeof data);
            std::string card = fuzz_scratch_path("card-", "");
            bool made = input && std::filesystem::create_directories(card + "/BISLES-90817");
            std::ofstream(card + "/BISLES-90817/icon.sys") << "x";
            if (crash) _exit(1);  // as the fuzzer ends after a crash: without the exit handlers
            exit(made ? 0 : 2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return std::make_pair(child, status);
    };
    auto [ended, status] = child_run(false);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(exists(tmp + "/kvoran-fuzz-" + std::to_string(ended) + ".bin"));
    EXPECT_FALSE(exists(tmp + "/kvoran-fuzz-card-" + std::to_string(ended)));

    auto [crashed, crash_status] = child_run(true);
    EXPECT_TRUE(WIFEXITED(crash_status) && WEXITSTATUS(crash_status) == 1);
    const std::string left_file = tmp + "/kvoran-fuzz-" + std::to_string(crashed) + ".bin";
    const std::string left_card = tmp + "/kvoran-fuzz-card-" + std::to_string(crashed);
    ASSERT_TRUE(exists(left_file));
    ASSERT_TRUE(exists(left_card + "/BISLES-90817/icon.sys"));
    // Beside them: a font folder of another ended process, and what must stay.
    const std::string font = tmp + "/kvoran-fuzz-font-" + std::to_string(ended_process());
    std::filesystem::create_directories(font + "/kvoran");
    const std::string running = tmp + "/kvoran-fuzz-" + std::to_string(getppid()) + ".bin";
    std::vector<std::string> kept = {running, tmp + "/kvoran-fuzz-12x.bin", tmp + "/kvoran-fuzz-card.bin",
                                     tmp + "/kvoran-fuzz-" + std::to_string(ended_process()) + ".png",
                                     tmp + "/other-" + std::to_string(ended_process()) + ".bin"};
    for (const std::string& k : kept) std::ofstream(k) << "keep";

    EXPECT_EQ(fuzz_remove_leftovers(), 3);
    EXPECT_FALSE(exists(left_file));
    EXPECT_FALSE(exists(left_card));
    EXPECT_FALSE(exists(font));
    for (const std::string& k : kept) {
        EXPECT_TRUE(exists(k)) << k;
        std::remove(k.c_str());
    }
}

// The loader must see tables of 65,535 segments of 32 MiB, and the fuzzer's first inputs are at
// most 4 KiB long: a seed of each kind, both refused before any segment is cleared.
TEST(FuzzSeeds, TheElfCorpusHoldsManySegmentTables) {
    const std::string folder = std::string(getenv("TMPDIR")) + "/elf_corpus";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(system((std::string("'") + KVORAN_FUZZ_SEEDS_BIN + "' elf '" + folder + "'").c_str()), 0);
    ASSERT_EQ(alloc_guest_ram(), 0);
    bool small = false, whole = false;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::vector<uint8_t> elf = read_file(e.path().string());
        ASSERT_GE(elf.size(), 52u) << e.path();
        uint16_t segments;
        memcpy(&segments, &elf[44], 2);
        if (segments < 100) continue;
        u32 entry;
        char why[200] = "";
        EXPECT_EQ(load_elf(e.path().c_str(), &entry, why, sizeof why), -1) << e.path();
        EXPECT_NE(std::string(why).find("need more than the 32 MiB of guest memory"), std::string::npos) << why;
        small |= elf.size() <= 4096;
        whole |= segments == 65535;
    }
    EXPECT_TRUE(small);
    EXPECT_TRUE(whole);
}

// Each seed of the raster target is a scene of the suite, its seed and draws followed by the bytes
// of all its choices: drawn from those bytes it is the scene the seed alone makes, so that a
// changed byte changes one of its choices and a seed as it stands is the suite's scene.
TEST(FuzzSeeds, TheRasterCorpusHoldsTheSuitesScenesWithTheirChoices) {
    const std::string folder = std::string(getenv("TMPDIR")) + "/gs_raster_corpus";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(system((std::string("'") + KVORAN_FUZZ_SEEDS_BIN + "' gs_raster '" + folder + "'").c_str()), 0);
    u32 seeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(e.path().string());
        std::vector<uint8_t> input = read_file(e.path().string());
        ASSERT_GT(input.size(), fixtures::RASTER_SCENE_HEADER);
        u32 seed;
        u16 draws;
        memcpy(&seed, input.data(), 4);
        memcpy(&draws, input.data() + 4, 2);
        EXPECT_EQ(draws, fixtures::RASTER_SCENE_DRAWS);
        const fixtures::RasterScene alone = fixtures::raster_scene(seed, draws);
        const fixtures::RasterScene chosen = fixtures::raster_scene(seed, draws, input.data() + fixtures::RASTER_SCENE_HEADER,
                                                                    input.size() - fixtures::RASTER_SCENE_HEADER);
        ASSERT_EQ(chosen.writes.size(), alone.writes.size());
        for (size_t i = 0; i < alone.writes.size(); ++i) {
            ASSERT_EQ(chosen.writes[i].reg, alone.writes[i].reg) << "write " << i;
            ASSERT_EQ(chosen.writes[i].value, alone.writes[i].value) << "write " << i;
        }
        // Every byte was a choice: one byte fewer leaves the last to the generator.
        EXPECT_EQ(input.size() - fixtures::RASTER_SCENE_HEADER, fixtures::raster_scene_choices(seed, draws).size());
        ++seeds;
    }
    EXPECT_GE(seeds, 8u);
}

}  // namespace
