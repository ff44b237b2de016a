/*
 * Draws one untextured sprite headlessly, checks the size read back and prints four pixels without
 * checking them.
 */
#include <gtest/gtest.h>
#include <SDL3/SDL.h>
#include "display/gpu.h"
#include "display/gpu_internal.h"
#include "tests/display/frame_builder.h"
using namespace display_test;
TEST(Smoke, Sprite) {
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    ASSERT_EQ(gpu_init(nullptr), 0);
    TestFrame f;
    f.show(0, 10, 64, 64);
    f.sprite(f.base(), 8, 8, 24, 16, rgba(255, 128, 0, 128));
    gpu_upload_frame(f.get());
    gpu_draw_frame(f.get(), nullptr);
    std::vector<u32> out(1024 * 1024);
    s32 w, h;
    gpu_read_display(out.data(), 1024, 1024, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // Rows lie w = 64 words apart, not 1024; the sprite's exclusive end (24, 16) makes (23, 15)
    // its last pixel.
    printf("%08X %08X %08X %08X\n", out[0], out[8 * 64 + 8], out[15 * 64 + 23], out[16 * 64 + 24]);
}
