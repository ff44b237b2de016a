// The recorded pictures of every screen a player's road shows (the fixtures tests/roads makes: the
// port executable's own GS recordings of its screens on the boot's disc) replayed on the software
// renderer, whose fast paths leave GS local memory after every picture as its per-pixel pipeline
// leaves it, and on the GPU renderer's path, which leaves the same GS state but for what it draws.
// Each test runs once a recording; KVORAN_SCREEN_GSREC=<file> has them play that recording instead.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gs/frame.h"
#include "gs/gs_thread.h"
#include "gs/gs_regs.h"
#include "gs/gsrec.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/raster.h"
#include "gs/readout.h"
#include "runtime/memory.h"
#include "tests/fixtures/gsrec_player.h"

namespace {

// A screen the build records, shown by its name, which ctest's name of the test ends with
// ("…/drum"), as the fixtures of the roads' tests name it; and its recording.
struct Screen {
    std::string name, path;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// KVORAN_SCREEN_GSREC: a recording of one's own, which the tests then play in place of the build's.
const char* named_recording() { return fixtures::gsrec_named("KVORAN_SCREEN_GSREC"); }

// The screens the build records, in its order, or the one recording named.
std::vector<Screen> screens() {
    std::vector<Screen> out;
    for (const fixtures::GsrecRecording& r : fixtures::gsrec_recordings("KVORAN_SCREEN_GSREC", KVORAN_SCREENS, KVORAN_GSREC_DIR)) {
        // A named file's name, in the letters a test's name may hold (the build's screens' are).
        std::string name = r.name;
        for (char& c : name)
            if (!isalnum((unsigned char)c)) c = '_';
        out.push_back({name.empty() ? "named" : name, r.path});
    }
    return out;
}

class ScreenReplay : public ::testing::TestWithParam<Screen> {
protected:
    static void SetUpTestSuite() {
        setenv("KVORAN_GSTHREAD", "0", 1);
        alloc_guest_ram();
    }
    void SetUp() override {
        player_ = std::make_unique<fixtures::GsrecPlayer>();
        ASSERT_TRUE(player_->open(GetParam().path)) << player_->error << whose();
        // A recording without a picture would pass every check, having nothing to check.
        ASSERT_GT(player_->pictures, 0u) << GetParam().path << ": the recording holds no picture" << whose();
    }
    static const char* whose() {
        return named_recording() ? " (the recording KVORAN_SCREEN_GSREC names)"
                                 : " (the recording is made by the ScreenRecording test of the screen)";
    }
    void TearDown() override {
        player_.reset();
        g_raster_fast = 1;
        g_gpu_path = 1;
    }

    // Per picture: the hash of each page of local memory, of the page counters and of the
    // displayed picture.
    struct Picture {
        std::vector<u64> pages;
        u64 counters, display;
    };
    std::vector<Picture> software(bool fast) {
        g_gpu_path = 0;
        g_raster_fast = fast ? 1 : 0;
        std::vector<Picture> out;
        static std::vector<u32> shown(1024 * 1024);
        EXPECT_TRUE(player_->play([&](u32) {
            u32 w = 0, h = 0;
            gs_read_display(shown.data(), 1024, 1024, &w, &h);
            Picture p{std::vector<u64>(GS_PAGES), gs_hash_bytes(g_gs_page_counters, sizeof g_gs_page_counters, 2),
                      gs_hash_bytes(shown.data(), (u64)w * h * 4 / 32 * 32, w * 65536ull + h)};
            for (u32 k = 0; k < GS_PAGES; ++k) p.pages[k] = gs_hash_bytes(g_gs_local + k * 8192, 8192, 1);
            out.push_back(std::move(p));
            return true;
        }));
        return out;
    }

    std::unique_ptr<fixtures::GsrecPlayer> player_;
};

// The recording holds the screen's frames: pictures whose primitives drew, a frame of the game
// some three pictures, and over each frame they covered at least a screen's worth of GS pixels
// (the console's 640x448), the fills and composites of a whole picture.
TEST_P(ScreenReplay, TheRecordingHoldsTheScreensFrames) {
    g_gpu_path = 0;
    u64 primitives = g_gs_primitives[0], pixels = g_raster_pixels;
    u32 frames = 0;
    ASSERT_TRUE(player_->play([&](u32) {
        frames += g_gs_primitives[0] != primitives;
        primitives = g_gs_primitives[0];
        return true;
    }));
    const double per_frame = frames ? (double)(g_raster_pixels - pixels) / frames : 0;
    printf("%u pictures, %u frames that drew, %.2f M GS pixels a frame\n", player_->pictures, frames, per_frame / 1e6);
    EXPECT_GE(frames, player_->pictures / 4);
    EXPECT_GE(per_frame, 640.0 * 448);
}

// Every picture of the replay leaves local memory, the page counters and the displayed picture
// as the generic per-pixel pipeline leaves them; where one differs, the first such picture is
// named with what differs in it: the pages of local memory (the first one's number), the counters,
// the picture shown.
TEST_P(ScreenReplay, TheFastPathsLeaveEveryPictureAsThePerPixelPipeline) {
    const std::vector<Picture> reference = software(false), fast = software(true);
    ASSERT_EQ(reference.size(), player_->pictures);
    ASSERT_EQ(fast.size(), reference.size());
    u32 differing = 0;
    std::string first;
    for (size_t i = 0; i < reference.size(); ++i) {
        u32 pages = 0, first_page = 0;
        for (u32 k = GS_PAGES; k-- > 0;)
            if (reference[i].pages[k] != fast[i].pages[k]) ++pages, first_page = k;
        const bool counters = reference[i].counters != fast[i].counters, display = reference[i].display != fast[i].display;
        if (pages == 0 && !counters && !display) continue;
        if (differing++ == 0)
            first = "picture " + std::to_string(i) + ": " + std::to_string(pages) + " pages of local memory from page " +
                    std::to_string(first_page) + (counters ? ", the page counters" : "") + (display ? ", the picture shown" : "");
    }
    EXPECT_EQ(differing, 0u) << "of " << reference.size() << " pictures; the first, " << first;
}

// The renderers differ only in what the primitives draw: after every picture both leave the GS
// registers as they are, and every page of local memory that no primitive drew into (its write
// counter moved by the transfers alone, as on the GPU renderer's path, where primitives become
// frame records) holds the same bytes.
//
// The recording must be made on the GPU renderer. One made on the software renderer holds in its
// render targets the pictures that renderer drew, and the game's local copies out of them (in the
// fight and the screens over it, each frame's alpha copied into a 4-bit texture) carry those
// pixels into pages that no primitive draws, where on the GPU renderer's path, whose render
// targets in local memory hold only what the transfers wrote, they carry other bytes: no snapshot
// can give that path what its own run would have left there. Such a recording is told by its
// snapshot, which marks no page as a render target, where the GPU renderer's marks every frame it
// drew into.
TEST_P(ScreenReplay, BothRenderersLeaveTheSameRegistersAndUndrawnPages) {
    ASSERT_TRUE(player_->restore()) << player_->error;
    bool targets = false;
    for (u8 page : g_gs_render_target_pages) targets = targets || page != 0;
    ASSERT_TRUE(targets) << GetParam().path
                         << ": its snapshot marks no page as a render target, as a recording made on the software renderer "
                            "(KVORAN_GS=sw) does: this test needs a recording made on the GPU renderer"
                         << whose();
    struct State {
        u64 registers;
        std::vector<u32> counters;
        std::vector<u64> pages;
    };
    auto states = [&](bool gpu) {
        g_gpu_path = gpu ? 1 : 0;
        std::vector<State> out;
        EXPECT_TRUE(player_->play([&](u32) {
            while (FrameRecord* f = frame_queue_pop()) frame_record_free(f);
            u8 registers[(sizeof g_gs_regs + 31) / 32 * 32] = {};  // the hash takes whole 32-byte steps
            memcpy(registers, &g_gs_regs, sizeof g_gs_regs);
            State st{gs_hash_bytes(registers, sizeof registers, 3), std::vector<u32>(g_gs_page_counters, g_gs_page_counters + GS_PAGES),
                     std::vector<u64>(GS_PAGES)};
            for (u32 p = 0; p < GS_PAGES; ++p) st.pages[p] = gs_hash_bytes(g_gs_local + p * 8192, 8192, 4);
            out.push_back(std::move(st));
            return true;
        }));
        return out;
    };
    const std::vector<State> gpu = states(true), soft = states(false);
    ASSERT_EQ(gpu.size(), player_->pictures);
    ASSERT_EQ(soft.size(), gpu.size());
    u32 drawn = 0, compared = 0;
    for (size_t i = 0; i < gpu.size(); ++i) {
        EXPECT_EQ(gpu[i].registers, soft[i].registers) << "picture " << i;
        for (u32 p = 0; p < GS_PAGES; ++p) {
            if (soft[i].counters[p] != gpu[i].counters[p]) {
                ++drawn;
                continue;
            }
            ++compared;
            EXPECT_EQ(gpu[i].pages[p], soft[i].pages[p]) << "picture " << i << " page " << p;
        }
    }
    printf("%u pages compared, %u drawn into (over %zu pictures)\n", compared, drawn, gpu.size());
    // The frames and the depth buffer are drawn into; the textures, their CLUTs and the pages the
    // local copies fill are compared.
    EXPECT_GT(drawn, 0u);
    EXPECT_GE(compared, gpu.size() * 64);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenReplay, ::testing::ValuesIn(screens()));

}  // namespace
