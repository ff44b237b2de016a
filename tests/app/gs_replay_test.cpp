// GS recording and replay in this process: a recording made through the DMA controller's hand-off
// and picture ends, its replay, refused files, the frame hash, and short picture records.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/gs_replay.h"
#include "gs/dmac.h"
#include "gs/gsrec.h"
#include "tests/fixtures/gsrec_builder.h"
#include "tests/fixtures/gsrec_player.h"
#include "tests/gs/gs_test_support.h"
#include "vu/vu.h"
#include "vu/vu_state.h"

namespace {

using fixtures::GifPacket;

std::string scratch(const char* name) { return ::testing::TempDir() + name; }

const int g_env = setenv("KVORAN_GSTHREAD", "0", 1);

std::vector<u8> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::vector<u8>& data) {
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)data.data(), (std::streamsize)data.size());
}

// One picture's GIF data: a texture upload and two sprites, one of them textured.
GifPacket picture_packet(u32 i) {
    GifPacket p;
    std::vector<u32> texels(16 * 16);
    for (u32 k = 0; k < texels.size(); ++k) texels[k] = 0x80000000 | (k * 0x010203 + i * 0x20);
    p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                 {GS_SCISSOR_1, fixtures::gs_scissor(0, 639, 0, 447)},
                 {GS_XYOFFSET_1, 0},
                 {GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, 0x2000, 1, PSMCT32)},
                 {GS_TRXPOS, 0},
                 {GS_TRXREG, fixtures::gs_trxreg(16, 16)},
                 {GS_TRXDIR, 0}});
    p.tag((u32)(texels.size() * 4 / 16), false, GifPacket::IMAGE, 0, 0).image(texels.data(), texels.size() * 4);
    p.ad_packet({{GS_TEX0_1, fixtures::gs_tex0(0x2000, 1, PSMCT32, 4, 4)},
                 {GS_PRIM, fixtures::gs_prim(6, false, true, false, true)},
                 {GS_RGBAQ, 0x80808080},
                 {GS_UV, 0},
                 {GS_XYZ2, fixtures::gs_xyz(16 * (10 + i % 50), 16 * 10, 0)},
                 {GS_UV, 16 * 16 | (u64)(16 * 16) << 16},
                 {GS_XYZ2, fixtures::gs_xyz(16 * (42 + i % 50), 16 * 42, 0)},
                 {GS_PRIM, fixtures::gs_prim(6)},
                 {GS_RGBAQ, 0x80000000 | i},
                 {GS_XYZ2, fixtures::gs_xyz(0, 16 * 100, 0)},
                 {GS_XYZ2, fixtures::gs_xyz(16 * 64, 16 * 164, 0)}},
                true);
    return p;
}

class GsRecTest : public gs_test::GsTest {
protected:
    // Recording is configured from the environment at the first picture end after a reset; only
    // the recording test asks for it.
    void SetUp() override {
        connect_units();
        unsetenv("KVORAN_GSREC");
        gsrec_reset();
        GsTest::SetUp();
    }
    void TearDown() override {
        unsetenv("KVORAN_GSREC");
        unsetenv("KVORAN_GSREC_FROM");
        unsetenv("KVORAN_GSREC_FRAMES");
        gsrec_set_write_fault_hook(nullptr);
        gsrec_reset();
    }
    static std::string replay(const std::string& path, int warm_up, int* status, std::string* errors = nullptr) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        *status = gs_replay(path.c_str(), warm_up);
        std::string err = testing::internal::GetCapturedStderr();
        if (errors) *errors = err;
        return testing::internal::GetCapturedStdout();
    }
};

// A summary line's numbers: pictures, timed, frames, draws, hash.
struct Summary {
    unsigned pictures = 0, timed = 0, frames = 0;
    unsigned long long draws = 0;
    std::string hash;
    bool ok = false;
};
Summary summary_of(const std::string& out) {
    static const std::regex line(
        R"((\d+) pictures shown \((\d+) timed\): (\d+) frames, (\d+) draws, [0-9.]+ ms per frame, all \d+ ms, hash ([0-9a-f]{16})\n)");
    std::smatch m;
    Summary s;
    if (!std::regex_search(out, m, line)) return s;
    s.pictures = (unsigned)std::stoul(m[1]);
    s.timed = (unsigned)std::stoul(m[2]);
    s.frames = (unsigned)std::stoul(m[3]);
    s.draws = std::stoull(m[4]);
    s.hash = m[5];
    s.ok = true;
    return s;
}

// Pictures `first` to `first + count - 1` of a run: each one's GIF packet, a VIF1 tag and block,
// what the recorder leaves alone (VIF0, null data), and the picture's end, whose frame the display
// takes.
void run_pictures(u32 first, u32 count) {
    alignas(16) u8 vif_data[32] = {1, 2, 3};
    alignas(16) u8 tag[8] = {9, 8, 7};
    for (u32 i = first; i < first + count; ++i) {
        GifPacket p = picture_packet(i);
        dma_transfer(DMA_GIF, p.data(), p.qwords());
        gsrec_capture(DMA_VIF1, 1, tag, 8);
        dma_transfer(DMA_VIF1, vif_data, 2);
        dma_transfer(DMA_VIF0, vif_data, 2);  // not recorded
        gsrec_capture(DMA_VIF0, 1, tag, 8);   // not recorded
        gsrec_capture(DMA_GIF, 0, nullptr, 16);
        gs_flip();
        gs_test::drain_frames();  // as the display would
    }
}

// A recording's records after its snapshot.
std::vector<u8> records_part(const std::vector<u8>& file) {
    const fixtures::GsrecFileRecords r = fixtures::gsrec_file_records(file);
    return r.recording ? std::vector<u8>(file.begin() + (std::ptrdiff_t)r.first, file.end()) : std::vector<u8>();
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(GsRecTest, RecordingFromTheFirstPictureThenItsReplay) {
    const std::string recording = scratch("recording.bin");
    setenv("KVORAN_GSREC", recording.c_str(), 1);
    setenv("KVORAN_GSREC_FROM", "0", 1);
    testing::internal::CaptureStderr();
    gs_flip();  // the first picture end starts the recording
    run_pictures(0, 160);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("recording 150 pictures from vertical blank 0"), std::string::npos) << log;
    EXPECT_NE(log.find("recording done"), std::string::npos) << log;
    // A recording with all its pictures says nothing more at the end of the run.
    testing::internal::CaptureStderr();
    gsrec_run_ends();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    std::vector<u8> file = read_file(recording);
    ASSERT_GT(file.size(), fixtures::gsrec_records_offset());
    EXPECT_EQ(memcmp(file.data(), "kvoran gsrec 1\0\0", 16), 0);
    u32 pending;
    memcpy(&pending, &file[4197356], 4);
    EXPECT_EQ(pending, 0u);
    u32 counts[5] = {};
    const fixtures::GsrecFileRecords walked = fixtures::gsrec_file_records(file);
    EXPECT_TRUE(walked.whole);
    const std::vector<fixtures::GsrecFileRecord>& records = walked.records;
    for (const fixtures::GsrecFileRecord& r : records) {
        ASSERT_GE(r.type, 1u);
        ASSERT_LE(r.type, 4u);
        ++counts[r.type];
    }
    EXPECT_EQ(counts[GSREC_PICTURE], 150u);
    EXPECT_EQ(counts[GSREC_GIF], 150u);
    EXPECT_EQ(counts[GSREC_VIF1], 150u);
    EXPECT_EQ(counts[GSREC_VIF1_TAG], 150u);
    EXPECT_EQ(records[0].type, GSREC_GIF);  // nothing of the first picture end itself
    EXPECT_EQ(records[1].type, GSREC_VIF1_TAG);
    EXPECT_EQ(records[1].length, 8u);
    EXPECT_EQ(file[records[1].at], 9);
    EXPECT_EQ(records[3].type, GSREC_PICTURE);
    EXPECT_EQ(records[3].length, 40u);
    EXPECT_EQ(records.back().type, GSREC_PICTURE);

    // Replayed: every picture is a frame of three draws; replays agree once the texture
    // registry starts over as it does in a new process.
    int status;
    texture_registry_reset();
    Summary a = summary_of(replay(recording, 0, &status));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.pictures, 150u);
    EXPECT_EQ(a.timed, 150u);
    EXPECT_EQ(a.frames, 150u);
    EXPECT_EQ(a.draws, 300u);  // the two sprites of a picture differ in state
    texture_registry_reset();
    Summary b = summary_of(replay(recording, 0, &status));
    EXPECT_EQ(a.hash, b.hash);
    // With the whole recording as warm-up nothing is hashed.
    std::string out = replay(recording, 150, &status);
    Summary c = summary_of(out);
    EXPECT_EQ(c.pictures, 150u);
    EXPECT_EQ(c.timed, 0u);
    EXPECT_EQ(c.frames, 0u);
    EXPECT_EQ(c.hash, "cbf29ce484222325");
    EXPECT_NE(out.find("0 frames, 0 draws, 0.000 ms per frame"), std::string::npos) << out;
}

// The software renderer knows where each picture ends too (behind the picture's transfers): a
// run on it records the same records as on the GPU renderer, so that a player without a GPU can
// make the recording of a wrong picture.
TEST_F(GsRecTest, TheSoftwareRendererRecordsWhatTheGpuRendererRecords) {
    std::vector<u8> records[2];
    for (u32 gpu : {1u, 0u}) {
        SCOPED_TRACE(gpu ? "GPU renderer" : "software renderer");
        const std::string path = scratch(gpu ? "on_gpu.bin" : "on_software.bin");
        remove(path.c_str());
        gsrec_reset();
        setenv("KVORAN_GSREC", path.c_str(), 1);
        setenv("KVORAN_GSREC_FROM", "0", 1);
        setenv("KVORAN_GSREC_FRAMES", "20", 1);
        g_gpu_path = gpu;
        testing::internal::CaptureStderr();
        gs_flip();
        run_pictures(0, 25);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("recording 20 pictures from vertical blank 0"), std::string::npos) << log;
        EXPECT_NE(log.find("recording done"), std::string::npos) << log;
        const std::vector<u8> file = read_file(path);
        const fixtures::GsrecFileRecords walked = fixtures::gsrec_file_records(file);
        EXPECT_TRUE(walked.whole);
        EXPECT_EQ(walked.count(GSREC_PICTURE), 20u);
        records[gpu] = records_part(file);
        remove(path.c_str());
    }
    unsetenv("KVORAN_GSREC_FRAMES");
    g_gpu_path = 1;
    EXPECT_FALSE(records[0].empty());
    EXPECT_TRUE(records[0] == records[1]) << "the software renderer's records differ from the GPU renderer's";
}

// A run that ends before its recording has all its pictures: the recording is closed after its
// last whole record, and the log says how many pictures the file holds; nothing is written after
// it. A recording that has not started says that nothing was recorded; one that is done says
// nothing.
TEST_F(GsRecTest, ARunEndingBeforeItsPicturesSaysHowManyTheFileHolds) {
    const std::string path = scratch("cut_short.bin");
    remove(path.c_str());
    setenv("KVORAN_GSREC", path.c_str(), 1);
    setenv("KVORAN_GSREC_FROM", "0", 1);
    testing::internal::CaptureStderr();
    gs_flip();
    run_pictures(0, 29);
    gsrec_run_ends();
    const size_t size = read_file(path).size();
    run_pictures(29, 5);  // the GS side's last pictures, after the end
    gsrec_run_ends();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(log, "] recording cut short: 29 of 150 pictures in " + path + "\n"), 1u) << log;
    EXPECT_EQ(log.find("recording done"), std::string::npos) << log;
    const std::vector<u8> file = read_file(path);
    EXPECT_EQ(file.size(), size);
    const fixtures::GsrecFileRecords walked = fixtures::gsrec_file_records(file);
    EXPECT_TRUE(walked.whole);
    EXPECT_EQ(walked.count(GSREC_PICTURE), 29u);
    int status;
    texture_registry_reset();
    EXPECT_EQ(summary_of(replay(path, 0, &status)).pictures, 29u);
    EXPECT_EQ(status, 0);

    gsrec_reset();
    remove(path.c_str());
    setenv("KVORAN_GSREC_FROM", "2000000000", 1);
    testing::internal::CaptureStderr();
    gs_flip();
    gsrec_run_ends();
    gsrec_run_ends();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(log, "] nothing recorded in " + path + ": the run ended at vertical blank "), 1u) << log;
    EXPECT_NE(log.find(", before the recording's start at 2000000000\n"), std::string::npos) << log;
    EXPECT_TRUE(read_file(path).empty());
}

// The disk under a recording: it takes `room` bytes of the file, the write that reaches them
// writes what fits and fails with ENOSPC; its close fails with `close_error`.
struct Disk {
    u64 room = ~0ull;
    int close_error = 0;
};
Disk g_disk;
int disk_step(platform::WriteStep step, u64 at, size_t* bytes) {
    if (step == platform::WriteStep::close) return g_disk.close_error;
    if (at + *bytes <= g_disk.room) return 0;
    *bytes = at >= g_disk.room ? 0 : (size_t)(g_disk.room - at);
    return ENOSPC;
}

// However a recording ends, a write failing on the way (a full disk as its records go out, as it
// ends and as the run's end cuts it short, a failing close), the file is left at its last whole
// record, so that it replays, and the pictures the log counts are the ones whole in it, read
// back: the recorder holds records back from the disk, where they are lost when it fills.
TEST_F(GsRecTest, AFullDiskLeavesTheFileAtItsLastWholeRecordAndTheLogCountsThePicturesInIt) {
    const std::string path = scratch("full_disk.bin");
    setenv("KVORAN_GSREC", path.c_str(), 1);
    setenv("KVORAN_GSREC_FROM", "0", 1);
    // A recording of 150 pictures on a disk with room, for the records a cut one holds.
    remove(path.c_str());
    gsrec_reset();
    testing::internal::CaptureStderr();
    gs_flip();
    run_pictures(0, 150);
    ASSERT_NE(testing::internal::GetCapturedStderr().find("recording done"), std::string::npos);
    const std::vector<u8> reference = records_part(read_file(path));
    ASSERT_GT(reference.size(), 3u << 16) << "the records must outgrow the recorder's hold";
    // The records' ends after the snapshot, and the pictures whole at each.
    std::vector<std::pair<u64, u32>> ends;
    u32 whole_pictures = 0;
    for (size_t at = 0; at < reference.size();) {
        u32 header[2];
        memcpy(header, &reference[at], 8);
        at += 16 + (size_t)gsrec_padded(header[1]);
        whole_pictures += header[0] == GSREC_PICTURE;
        ends.push_back({at, whole_pictures});
    }
    ASSERT_EQ(whole_pictures, 150u);
    const u64 records_at = fixtures::gsrec_records_offset();
    const u64 after_100 = std::find_if(ends.begin(), ends.end(), [](const auto& e) { return e.second == 100; })->first;
    const u64 past_two_holds = std::find_if(ends.begin(), ends.end(), [](const auto& e) { return e.first > 2 * 65536; })->first;

    const struct {
        const char* what;
        u64 room;  // of the records, after the snapshot
        int close_error;
        u32 pictures_run;
        bool run_ends;  // the run's end cuts it short
        const char* said;  // the line's start: "<how>: <file>"
        const char* why;
    } cases[] = {
        {"full as its records go out", 100000 + 7, 0, 160, false, "recording stopped", "No space left on device"},
        {"full inside a record's header", past_two_holds + 3, 0, 160, false, "recording stopped", "No space left on device"},
        {"full as it ends", reference.size() - 30, 0, 160, false, "recording stopped", "No space left on device"},
        {"a failing close", ~0ull - records_at, EIO, 160, false, "recording stopped", "Input/output error"},
        {"full as the run's end cuts it short", after_100 - 20, 0, 100, true, "recording cut short", "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        remove(path.c_str());
        gsrec_reset();
        g_disk = {records_at + c.room, c.close_error};
        gsrec_set_write_fault_hook(disk_step);
        testing::internal::CaptureStderr();
        gs_flip();
        run_pictures(0, c.pictures_run);
        if (c.run_ends) gsrec_run_ends();
        gsrec_set_write_fault_hook(nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        // What the disk holds whole: the records up to the last one that fits in its room.
        u64 whole = 0;
        u32 pictures = 0;
        for (const auto& e : ends)
            if (e.first <= c.room && e.second <= c.pictures_run) whole = e.first, pictures = e.second;
        const std::vector<u8> file = read_file(path);
        const fixtures::GsrecFileRecords walked = fixtures::gsrec_file_records(file);
        EXPECT_TRUE(walked.whole) << "the file ends inside a record";
        EXPECT_EQ(file.size(), records_at + whole);
        EXPECT_EQ(walked.count(GSREC_PICTURE), pictures);
        const std::vector<u8> records = records_part(file);
        EXPECT_TRUE(records.size() <= reference.size() && std::equal(records.begin(), records.end(), reference.begin()))
            << "the file's records are not the recording's";
        EXPECT_EQ(count_of(log, "] " + std::string(c.said) + ": " + path + " cannot be written (" + c.why + "), " +
                                    std::to_string(pictures) + " of 150 pictures in it\n"),
                  1u)
            << log;
        EXPECT_EQ(count_of(log, "[gsrec"), 2u) << log;
        int status;
        texture_registry_reset();
        EXPECT_EQ(summary_of(replay(path, 0, &status)).pictures, pictures);
        EXPECT_EQ(status, 0);
    }
    remove(path.c_str());
    // A disk full from the first byte, before the snapshot is whole: nothing is recorded, and a
    // device is left as it is.
    struct stat before {}, after {};
    if (stat("/dev/full", &before) != 0) return;
    gsrec_reset();
    setenv("KVORAN_GSREC", "/dev/full", 1);
    testing::internal::CaptureStderr();
    gs_flip();
    run_pictures(0, 3);
    gsrec_run_ends();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(log, "] recording stopped: /dev/full cannot be written (No space left on device), nothing recorded\n"), 1u)
        << log;
    EXPECT_EQ(count_of(log, "[gsrec"), 1u) << log;
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

// KVORAN_GSREC_FRAMES and KVORAN_GSREC_FROM take decimal counts, FRAMES one of 1 or more: any
// other value is named and not used, and the recording takes its default.
TEST_F(GsRecTest, ACountThatIsNoCountIsNamedAndNotUsed) {
    const std::string path = scratch("counts.bin");
    const struct {
        const char* variable;
        const char* value;
        const char* said;  // the log's lines, in order
    } cases[] = {
        {"KVORAN_GSREC_FRAMES", "0", "KVORAN_GSREC_FRAMES=0 is no count of pictures (1 or more): not used, the recording takes 150"},
        {"KVORAN_GSREC_FRAMES", "-3", "KVORAN_GSREC_FRAMES=-3 is no count of pictures (1 or more): not used, the recording takes 150"},
        {"KVORAN_GSREC_FRAMES", "ten", "KVORAN_GSREC_FRAMES=ten is no count of pictures (1 or more): not used, the recording takes 150"},
        {"KVORAN_GSREC_FRAMES", "12x", "KVORAN_GSREC_FRAMES=12x is no count of pictures (1 or more): not used, the recording takes 150"},
        {"KVORAN_GSREC_FRAMES", "4294967296",
         "KVORAN_GSREC_FRAMES=4294967296 is no count of pictures (1 or more): not used, the recording takes 150"},
        {"KVORAN_GSREC_FRAMES", "", "KVORAN_GSREC_FRAMES= is no count of pictures (1 or more): not used, the recording takes 150"},
        {"KVORAN_GSREC_FROM", "-1", "KVORAN_GSREC_FROM=-1 is no vertical blank: not used, the recording starts at 9000"},
        {"KVORAN_GSREC_FROM", " 0", "KVORAN_GSREC_FROM= 0 is no vertical blank: not used, the recording starts at 9000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        remove(path.c_str());
        gsrec_reset();
        setenv("KVORAN_GSREC", path.c_str(), 1);
        setenv("KVORAN_GSREC_FROM", "0", 1);
        unsetenv("KVORAN_GSREC_FRAMES");
        setenv(c.variable, c.value, 1);
        testing::internal::CaptureStderr();
        gs_flip();
        run_pictures(0, 3);
        gsrec_run_ends();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count_of(log, std::string("] ") + c.said + "\n"), 1u) << log;
        if (strcmp(c.variable, "KVORAN_GSREC_FRAMES") == 0) {
            EXPECT_EQ(count_of(log, "] recording 150 pictures from vertical blank 0\n"), 1u) << log;
            EXPECT_EQ(count_of(log, "] recording cut short: 3 of 150 pictures in " + path + "\n"), 1u) << log;
        } else {
            EXPECT_EQ(count_of(log, "] nothing recorded in " + path + ": the run ended at vertical blank "), 1u) << log;
            EXPECT_EQ(count_of(log, ", before the recording's start at 9000\n"), 1u) << log;
        }
    }
    // The counts themselves: one picture, from the first.
    remove(path.c_str());
    gsrec_reset();
    setenv("KVORAN_GSREC_FRAMES", "1", 1);
    setenv("KVORAN_GSREC_FROM", "0", 1);
    testing::internal::CaptureStderr();
    gs_flip();
    run_pictures(0, 3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("] recording 1 pictures from vertical blank 0\n"), std::string::npos) << log;
    EXPECT_EQ(count_of(log, "[gsrec"), 2u) << log;
    EXPECT_EQ(fixtures::gsrec_file_records(read_file(path)).count(GSREC_PICTURE), 1u);
    remove(path.c_str());
}

// KVORAN_GSREC naming a folder, or a file in a folder that is not there, makes no recording: the
// log names the file and why, once.
TEST_F(GsRecTest, ARecordingThatCannotBeCreatedSaysWhyOnce) {
    const std::string folder = scratch("a_recording_folder");
    mkdir(folder.c_str(), 0755);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {folder, "Is a directory"},
        {scratch("no_such_folder/recording.bin"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        gsrec_reset();
        setenv("KVORAN_GSREC", c.path.c_str(), 1);
        setenv("KVORAN_GSREC_FROM", "0", 1);
        testing::internal::CaptureStderr();
        gs_flip();
        run_pictures(0, 3);
        gsrec_run_ends();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count_of(log, "] cannot create the recording " + c.path + ": " + c.why + "\n"), 1u) << log;
        EXPECT_EQ(count_of(log, "[gsrec"), 1u) << log;
    }
    rmdir(folder.c_str());
}

TEST_F(GsRecTest, BadFilesAreRefused) {
    fixtures::GsRecording good;
    good.gif(picture_packet(1)).picture().gif(picture_packet(2)).picture();
    std::vector<u8> bytes = good.bytes();
    std::string path = scratch("bad.bin");
    int status;
    std::string errors;

    struct Case {
        const char* what;
        std::vector<u8> file;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"short", std::vector<u8>(bytes.begin(), bytes.begin() + 10), "not a GS recording"});
    std::vector<u8> foreign = bytes;
    foreign[7] = 'X';
    cases.push_back({"foreign", foreign, "not a GS recording"});
    cases.push_back({"empty", {}, "not a GS recording"});
    cases.push_back({"cut in the snapshot", std::vector<u8>(bytes.begin(), bytes.begin() + 1000000), "cannot read"});
    cases.push_back({"cut in the VU1 part", std::vector<u8>(bytes.begin(), bytes.begin() + 4494000), "cannot read"});
    fixtures::GsRecording queue = good;
    queue.regs.queue_count = 9;
    cases.push_back({"vertex queue", queue.bytes(), "not a GS recording"});
    fixtures::GsRecording transfer = good;
    transfer.regs.rrw = 5000;
    cases.push_back({"transfer", transfer.bytes(), "not a GS recording"});
    std::vector<u8> gif_state = bytes;
    s32 index = 3;  // PATH3's register index past its tag's one register
    u64 tag = 1ull << 60;
    memcpy(&gif_state[4197280 + 48], &tag, 8);
    memcpy(&gif_state[4197280 + 48 + 20], &index, 4);
    cases.push_back({"GIF path", gif_state, "not a GS recording"});
    std::vector<u8> path_number = bytes;
    path_number[4197352] = 4;
    cases.push_back({"GIF path number", path_number, "not a GS recording"});
    std::vector<u8> pending = bytes;
    u32 huge = 0x3FFFFFFF;
    memcpy(&pending[4197356], &huge, 4);
    cases.push_back({"pending IMAGE past the end", pending, "cannot read"});
    huge = 0x80000000;
    memcpy(&pending[4197356], &huge, 4);
    cases.push_back({"pending IMAGE too large", pending, "not a GS recording"});

    // The tests' player of recordings refuses each with the replay's words.
    auto player_refuses = [&](const char* what, const std::string& message) {
        fixtures::GsrecPlayer player;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(player.open(path)) << what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": " + message + "\n") << what;
        EXPECT_EQ(player.error, path + ": " + message) << what;
    };
    for (const Case& c : cases) {
        write_file(path, c.file);
        std::string out = replay(path, 0, &status, &errors);
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_EQ(out, "") << c.what;
        EXPECT_EQ(errors, path + ": " + c.message + "\n") << c.what;
        player_refuses(c.what, c.message);
    }
    write_file(path, bytes);
    EXPECT_NE(summary_of(replay(path, 0, &status)).pictures, 0u);
    EXPECT_EQ(status, 0);
    // A recording that is not there says so; a FIFO is refused, not waited on.
    remove(path.c_str());
    EXPECT_EQ(replay(path, 0, &status, &errors), "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, path + ": cannot open the GS recording: No such file or directory\n");
    player_refuses("missing", "cannot open the GS recording: No such file or directory");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(replay(path, 0, &status, &errors), "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, path + ": cannot open the GS recording: not a regular file\n");
    player_refuses("FIFO", "cannot open the GS recording: not a regular file");
    remove(path.c_str());
}

TEST_F(GsRecTest, RecordsEndingEarlyAndShortPictureRecords) {
    std::string path = scratch("short_records.bin");
    int status;
    // A picture record shorter than 40 bytes closes the picture but leaves the display registers.
    gs_priv_write(0x12000070, 0x1234);
    fixtures::GsRecording r;
    u64 pmode = 0;
    r.gif(picture_packet(1)).record(GSREC_PICTURE, &pmode, 8);
    write_file(path, r.bytes());
    Summary s = summary_of(replay(path, 0, &status));
    EXPECT_EQ(s.frames, 1u);
    EXPECT_EQ(gs_priv_read(0x12000070), 0x1234u);
    r.gif(picture_packet(2)).picture(1, 0x5678);
    r.record(99, "ignored", 7);   // unknown types are skipped
    r.record(GSREC_VIF1_TAG, "x", 1);  // a tag record too short to hold a tag
    r.gif(picture_packet(3)).picture();
    std::vector<u8> bytes = r.bytes();
    write_file(path, bytes);
    s = summary_of(replay(path, 0, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.pictures, 3u);
    EXPECT_EQ(s.frames, 3u);
    // The last record's data runs past the end: the walk stops before it, says so and fails, as
    // the pictures replayed are not the whole recording.
    bytes.resize(bytes.size() - 9);
    write_file(path, bytes);
    std::string errors;
    s = summary_of(replay(path, 0, &status, &errors));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(s.pictures, 2u);
    EXPECT_EQ(gs_priv_read(0x12000070), 0x5678u);
    EXPECT_NE(errors.find(path + ": record "), std::string::npos) << errors;
    EXPECT_NE(errors.find("but only "), std::string::npos) << errors;
    EXPECT_NE(errors.find(" remain: the recording is cut short\n"), std::string::npos) << errors;
    // A header alone whose length claims more than the three bytes after it: the same.
    fixtures::GsRecording t;
    t.picture();
    std::vector<u8> tail = t.bytes();
    tail.insert(tail.end(), {4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    write_file(path, tail);
    s = summary_of(replay(path, 0, &status, &errors));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(s.pictures, 1u);
    EXPECT_NE(errors.find(path + ": record 1 claims 4294967295 bytes, but only 3 remain: the recording is cut short\n"),
              std::string::npos)
        << errors;
    remove(path.c_str());
}

// A recording cut inside a record (its header, or the padding after its data: the recorder writes
// every record whole) replays the pictures before that record, then says which record is cut and
// what of it is missing, and fails; the test player of the same file refuses it with the same
// words. The whole recording replays with 0.
TEST_F(GsRecTest, ARecordCutInsideItsHeaderOrPaddingIsACut) {
    std::string path = scratch("cut.bin");
    fixtures::GsRecording r;
    r.gif(picture_packet(1)).picture().gif(picture_packet(2)).picture();
    const std::vector<u8> whole = r.bytes();
    const u64 tag = 0;  // two VIF NOPs
    r.record(GSREC_VIF1_TAG, &tag, 8).gif(picture_packet(3)).picture();
    const std::vector<u8> longer = r.bytes();
    struct Cut {
        size_t size;
        u32 pictures;
        std::string message;
    };
    std::vector<Cut> cuts;
    for (size_t n = 1; n <= 15; ++n)
        cuts.push_back({whole.size() + n, 2, "record 4 has " + std::to_string(n) + " of its 16 header bytes"});
    // The tag record's 8 bytes of data, and fewer than the 8 zero bytes after them.
    for (size_t n = 0; n < 8; ++n)
        cuts.push_back({whole.size() + 24 + n, 2,
                        "record 4 has " + std::to_string(n) + " of the 8 padding bytes after its 8 bytes of data"});
    // The last picture's 40 bytes of data without all of its padding.
    for (size_t n = 0; n < 8; ++n)
        cuts.push_back({whole.size() - 8 + n, 1,
                        "record 3 has " + std::to_string(n) + " of the 8 padding bytes after its 40 bytes of data"});
    int status;
    std::string errors;
    for (const Cut& c : cuts) {
        write_file(path, std::vector<u8>(longer.begin(), longer.begin() + (std::ptrdiff_t)c.size));
        const std::string said = path + ": " + c.message + ": the recording is cut short\n";
        Summary s = summary_of(replay(path, 0, &status, &errors));
        EXPECT_EQ(status, 1) << c.message;
        EXPECT_EQ(s.pictures, c.pictures) << c.message;
        EXPECT_EQ(errors, said);
        fixtures::GsrecPlayer player;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(player.open(path)) << c.message;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
    }
    for (const std::vector<u8>* file : {&whole, &longer}) {
        write_file(path, *file);
        Summary s = summary_of(replay(path, 0, &status, &errors));
        EXPECT_EQ(status, 0) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(s.pictures, file == &whole ? 2u : 3u);
        fixtures::GsrecPlayer player;
        ASSERT_TRUE(player.open(path));
        EXPECT_EQ(player.pictures, s.pictures);
        u32 played = 0;
        EXPECT_TRUE(player.play([&](u32) {
            while (FrameRecord* f = frame_queue_pop()) frame_record_free(f);
            ++played;
            return true;
        }));
        EXPECT_EQ(played, s.pictures);
    }
    remove(path.c_str());
}

// KVORAN_REPLAY_SHOTS naming a file, or a folder that cannot be made, takes no picture: the replay
// says so and fails before it starts, rather than replaying without writing anything.
TEST_F(GsRecTest, APicturesFolderThatIsNoFolderIsRefused) {
    fixtures::GsRecording r;
    r.gif(picture_packet(1)).picture();
    std::string path = scratch("shots.bin");
    write_file(path, r.bytes());
    std::string file = scratch("a_file");
    write_file(file, {1, 2, 3});
    int status;
    std::string errors;
    for (const std::string& shots : {file, file + "/below"}) {
        setenv("KVORAN_REPLAY_SHOTS", shots.c_str(), 1);
        EXPECT_EQ(replay(path, 0, &status, &errors), "") << shots;
        EXPECT_EQ(status, 1) << shots;
        EXPECT_EQ(errors, "KVORAN_REPLAY_SHOTS: " + shots + " is not a folder and cannot be made one\n");
    }
    unsetenv("KVORAN_REPLAY_SHOTS");
    remove(file.c_str());
    remove(path.c_str());
}

// A crafted recording: one VIF1 record of 16 KB of MSCALs over a micro memory without an end bit,
// each call running the whole pair limit (minutes in all). The replay bounds the VU work of a
// record: it stops there with a log line and fails, having run no more than the bound.
TEST_F(GsRecTest, TheVuWorkOfARecordIsBounded) {
    std::string path = scratch("mscal.bin");
    fixtures::GsRecording r;
    std::vector<u32> mscal(4096, 0x14000000u);
    r.gif(picture_packet(1)).picture();
    r.record(GSREC_VIF1, mscal.data(), (u32)(mscal.size() * 4)).picture();
    r.gif(picture_packet(2)).picture();
    write_file(path, r.bytes());
    int status;
    std::string errors;
    u64 before = g_vu_counters.pairs_interpreted;
    Summary s = summary_of(replay(path, 0, &status, &errors));
    u64 pairs = g_vu_counters.pairs_interpreted - before;
    EXPECT_EQ(status, 1);
    EXPECT_LE(pairs, (u64)VU_PAIR_LIMIT);
    EXPECT_NE(errors.find("record 2 runs more than 4194304 VU1 instruction pairs: the replay stops"), std::string::npos)
        << errors;
    EXPECT_EQ(s.pictures, 1u);  // the pictures before it
    // The bound is the replay's own: the VU runs unbounded again afterwards.
    EXPECT_EQ(g_vu_pair_budget, VU_UNBOUNDED);
}

TEST_F(GsRecTest, SnapshotRoundTrip) {
    // Pending IMAGE bytes and the GIF path states survive a write and a read.
    std::string path = scratch("state.bin");
    const u8 pending[5] = {1, 2, 3, 4, 5};
    gs_image_append(pending, 5);
    g_gs_image.expected = 77;
    g_gif_paths[2].loops = 3;
    g_gif_paths[2].tag = 2ull << 60;
    g_gif_paths[2].reg_index = 1;
    g_gif_current_path = 2;
    g_gs_regs.rrw = 12;
    g_gs_local[12345] = 0x5A;
    g_gs_page_counters[7] = 99;
    g_gs_render_target_pages[3] = 1;
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_EQ(gs_state_io(f, 1), 0);
    EXPECT_EQ(ftell(f), (long)GSREC_GS_STATE_BYTES + 5);
    fclose(f);
    gs_regs_reset();
    memset(g_gif_paths, 0, sizeof g_gif_paths);
    g_gs_image.length = 0;
    g_gs_local[12345] = 0;
    g_gs_page_counters[7] = 0;
    g_gif_current_path = 0;
    u32 generation = g_gs_write_generation;
    f = fopen(path.c_str(), "rb");
    ASSERT_EQ(gs_state_io(f, 0), 0);
    fclose(f);
    EXPECT_EQ(g_gs_image.length, 5u);
    EXPECT_EQ(memcmp(g_gs_image.data, pending, 5), 0);
    EXPECT_EQ(g_gs_image.expected, 77u);
    EXPECT_EQ(g_gif_paths[2].loops, 3);
    EXPECT_EQ(g_gif_current_path, 2u);
    EXPECT_EQ(g_gs_regs.rrw, 12u);
    EXPECT_EQ(g_gs_regs.prmodecont, 1u);
    EXPECT_EQ(g_gs_local[12345], 0x5A);
    EXPECT_EQ(g_gs_page_counters[7], 99u);
    EXPECT_EQ(g_gs_write_generation, generation + 1);
    g_gs_image.length = 0;
    memset(g_gif_paths, 0, sizeof g_gif_paths);
    remove(path.c_str());
}

TEST_F(GsRecTest, FrameHash) {
    auto fnv = [](u64 h, const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ ((const u8*)p)[i]) * 0x100000001B3ull;
        return h;
    };
    DrawEntry draws[2] = {};
    draws[0].fbw = 10;
    draws[0].first_vertex = 0;
    draws[0].vertex_count = 3;
    draws[1] = draws[0];
    draws[1].first_vertex = 3;  // equal to the first but for its vertices: its state is not folded again
    DrawVertex vertices[6] = {};
    for (u32 i = 0; i < 6; ++i) vertices[i].x = (f32)i;
    u32 pixels[4] = {1, 2, 3, 4};
    TextureUpload uploads[2] = {};
    uploads[0].slot = 5, uploads[0].width = 2, uploads[0].height = 2, uploads[0].pixels = (u8*)pixels;
    uploads[1].slot = 6, uploads[1].width = 8, uploads[1].height = 8, uploads[1].pixels = (u8*)pixels;
    uploads[1].sub_x = 1, uploads[1].sub_width = 1, uploads[1].sub_height = 2, uploads[1].fill = 0xFF;
    u32 released[2] = {7, 9};
    FrameRecord f = {};
    f.draws = draws, f.draw_count = 2, f.vertices = vertices, f.vertex_count = 6;
    f.uploads = uploads, f.upload_count = 2, f.released = released, f.released_count = 2;

    u64 h = 0xCBF29CE484222325ull;
    DrawEntry masked = draws[0];
    masked.first_vertex = masked.vertex_count = 0;
    h = fnv(h, &masked, sizeof masked);
    h = fnv(h, vertices, 3 * sizeof(DrawVertex));
    h = fnv(h, vertices + 3, 3 * sizeof(DrawVertex));
    const u32 head0[3] = {5, 2, 2};
    h = fnv(h, head0, 12);
    h = fnv(h, pixels, 16);
    const u32 head1[3] = {6, 8, 8}, sub[5] = {1, 0, 1, 2, 0xFF};
    h = fnv(h, head1, 12);
    h = fnv(h, sub, 20);
    h = fnv(h, pixels, 8);
    h = fnv(h, released, 8);
    EXPECT_EQ(gs_frame_hash(0xCBF29CE484222325ull, &f), h);
    // A draw whose vertex range runs past the record's vertices folds only what is there.
    draws[1].vertex_count = 1000;
    EXPECT_EQ(gs_frame_hash(0xCBF29CE484222325ull, &f), h);
}

}  // namespace
