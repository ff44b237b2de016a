// The road of one movie: the game's movie request plays a small movie from the ISO to its first
// picture and its end. The top-level flow (frame_core) runs its movie state, as its jump table
// sends it there once the variant select before it (front_end) has taken the press of CROSS that
// the road makes and the save-data state after it has its question answered by UP and CROSS: it
// builds the movie task (menu_screens), selects movie 0 and adds the task as its child; the game's task
// scheduler (frame_core) steps the task, whose step is the runtime's movie player
// (devices/movie): it takes the movie's name from the movie name table, finds the file on the
// disc image (devices/disc) and plays it with FFmpeg on the "movie" thread, while the
// step asks the pad state block for START (frame_core, over the pad device and the SDK's pad
// library, engine and sdk_iop_clients); at the movie's end the step ends the task, and the flow
// deletes it and goes on to its next state. The game's own movie layer (the movie manager of the
// request layer, game_sound, with the Sofdec player's initialisation, sofdec_player) has been set
// up by the application start as the game sets it up, and is not called by the replaced step.
//
// The test's movie is the devices tests' one-second 160 x 112 MPEG-2 stream without sound.
#include <gtest/gtest.h>

#include "devices/movie.h"
#include "tests/roads/road_machine.h"

namespace {

using namespace guest;
using namespace road_machine;
using namespace road_disc;

constexpr u32 k_task_table = 28, k_flow = 4;  // the flow task in the system's task table
constexpr u32 k_movie_task_table = 0x004DC320, k_variant_select_table = 0x004DC130;
constexpr u16 k_variant_choosing = 20;  // the variant select's state while it takes the pad

void watch_the_movie(GuestContext* ctx) {
    const u32 flow = ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow);
    u32 task = 0, frames = 0, first_picture = 0;
    s32 width = 0, height = 0;
    u32 serial = 0;
    std::vector<u8> picture(1024 * 1024 * 4);
    bool pressed = false, asked = false;
    while (frames < 1200) {
        ++frames;
        next_frame(ctx);
        const u32 child = ld<u32>(ctx, flow + 64);
        // CROSS once the variant select takes the pad, held for a second (the select takes the
        // press itself, not how long it is held).
        if (!pressed && child != 0 && ld<u32>(ctx, child + 56) == k_variant_select_table &&
            ld<u16>(ctx, child) == k_variant_choosing) {
            press("CROSS", 2, 60);
            pressed = true;
            ev("the variant select takes the pad");
        }
        // The save-data state then asks whether to load: UP and CROSS answer with the first
        // answer, and the flow goes on without the card.
        if (answer_save_question(ctx) && !asked) {
            asked = true;
            ev("the save-data state asks whether to load: UP and CROSS answer");
        }
        if (task == 0 && child != 0 && ld<u32>(ctx, child + 56) == k_movie_task_table) {
            task = child;
            ev("the flow's movie state built the movie task: movie %u", ld<u16>(ctx, task + 64));
        }
        if (!first_picture && movie_frame_get(picture.data(), 1024 * 1024, &width, &height, &serial) && serial != 0) {
            first_picture = frames;
            ev("first picture %dx%d, movie task step %u", width, height, ld<u16>(ctx, task));
        }
        if (task != 0 && ld<s32>(ctx, flow + 60) == 7) break;
    }
    ev("the flow went on to state %d with its child %s", ld<s32>(ctx, flow + 60),
       ld<u32>(ctx, flow + 64) == 0 ? "deleted" : "still there");
    ev("player active %d, picture before the end %u", movie_active(), (u32)(first_picture != 0));
}

using MovieRoad = road_machine::RoadTest;

TEST_F(MovieRoad, TheGamesMovieRequestPlaysAMovieFromTheDiscToItsFirstPictureAndItsEnd) {
    if (movie(KVORAN_ROAD_MOVIES).empty()) GTEST_SKIP() << "no movie stream (ffmpeg missing at build time)";
    EXPECT_EXIT(run(watch_the_movie), ::testing::ExitedWithCode(0),
                in_order({"event: system up after [0-9]+ frames", "event: the variant select takes the pad",
                          "event: the save-data state asks whether to load: UP and CROSS answer",
                          "event: the flow's movie state built the movie task: movie 0",
                          "event: first picture 160x112, movie task step 1", "ended at [0-9.]+ s",
                          "event: the flow went on to state 7 with its child deleted",
                          "event: player active 0, picture before the end 1", "road end"}));
}

}  // namespace
