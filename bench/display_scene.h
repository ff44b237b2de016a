// The benchmarks' synthetic frame for the GPU renderer.
#pragma once
#include <vector>

#include "tests/display/frame_builder.h"

namespace display_bench {

using namespace display_test;

// 5,000 draws the way a busy scene gives them: runs into two frame buffers, a render target
// sampled now and then, textures changing at every draw, a few blend and depth states, scissors
// changing every 50 draws; sprites and triangles of 6 and 3 vertices, `size` pixels across.
// 16 textures of 64 x 64 texels are uploaded with it.
inline void build_scene(TestFrame& f, f32 size = 24) {
    f.show(0, 10, 640, 448);
    std::vector<u32> texels(64 * 64);
    for (u32 i = 0; i < texels.size(); ++i) texels[i] = rgba(i & 0xFF, (i >> 4) & 0xFF, 0x40, 0x80);
    for (u32 t = 1; t <= 16; ++t) f.texture(t, 64, 64, texels);
    for (u32 i = 0; i < 5000; ++i) {
        DrawEntry d = f.base();
        d.fbp = i < 1000 ? 0x40 : 0;
        d.depth_test = 1 + (i % 3 == 0 ? 2 : 1);  // always or greater-or-equal
        d.depth_write = i % 2;
        d.abe = (i % 4) != 0;
        d.alpha_lo = (i % 8) < 4 ? 0x44 : 0x48;
        d.alpha_hi = 0x80;
        d.scax0 = (i / 50) % 8;
        d.scax1 = 639 - (i / 50) % 8;
        d.scay1 = 447;
        if (i >= 1000 && i % 100 == 0) {
            d.tme = d.tfx = d.tcc = d.fst = 1;
            d.texture = -2 - 0x40;
            d.texture_width = d.texture_height = 1024;
        } else if (i % 5 != 0) {
            d.tme = 1;
            d.fst = 1;
            d.texture = (s32)(1 + i % 16);
            d.texture_width = d.texture_height = 64;
        }
        f32 x = (f32)((i * 37) % 600), y = (f32)((i * 53) % 420);
        if (i % 3 == 2) {
            f.add(d, {TestFrame::vertex(x, y, 0.5f, rgba(200, 100, 50, 100)), TestFrame::vertex(x + size, y, 0.5f, 0x80808080),
                      TestFrame::vertex(x, y + size, 0.5f, 0x80FFFFFF)});
        } else {
            f.sprite(d, x, y, x + size, y + size, rgba(128, 128, 128, 96), 0.5f, 0, 0, 64, 64);
        }
    }
}

}  // namespace display_bench
