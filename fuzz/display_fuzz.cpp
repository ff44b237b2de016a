// The display's inputs from outside and the rules it applies to frame records: the --press
// script, the `window` setting, and interpolation, the widescreen squeeze, scissors and the
// display rectangle over arbitrary draws and vertices. The first byte picks which.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/display_internal.h"
#include "display/gpu_rules.h"
#include "display/input.h"
#include "display/window.h"
#include "fuzz/fuzz_support.h"
#include "gs/frame.h"

namespace {

FrameRecord frame_from(FuzzInput& in, std::vector<DrawEntry>& draws, std::vector<DrawVertex>& vertices) {
    u32 draw_count = in.u8_() % 8, vertex_count = in.u8_() % 64;
    draws.resize(draw_count);
    vertices.resize(vertex_count);
    for (DrawEntry& d : draws)
        for (u32 w = 0; w < sizeof(DrawEntry) / 4; ++w) ((u32*)&d)[w] = in.u32_();
    for (DrawVertex& v : vertices)
        for (u32 w = 0; w < sizeof(DrawVertex) / 4; ++w) ((u32*)&v)[w] = in.u32_();
    FrameRecord f{};
    f.draws = draws.data();
    f.draw_count = draw_count;
    f.vertices = vertices.data();
    f.vertex_count = vertex_count;
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    switch (in.u8_() % 3) {
    case 0: {
        std::string text((const char*)in.data, in.size);
        g_press_count = 0;
        char bad[64];
        parse_press_script(text.c_str(), bad, sizeof bad);
        for (u32 v = 0; v < 64; ++v) press_bits(v);
        break;
    }
    case 1: {
        std::string text((const char*)in.data, in.size);
        parse_window_size(text.c_str());
        next_window_step(g_window_setting, 1920, 1080);
        break;
    }
    default: {
        std::vector<DrawEntry> dn, d_o;
        std::vector<DrawVertex> vn, vo;
        FrameRecord n = frame_from(in, dn, vn), o = frame_from(in, d_o, vo);
        std::vector<DrawVertex> out(n.vertex_count);
        interpolate_frame(&n, &o, 0.5f, out.data());
        for (const DrawEntry& d : dn) {
            // The renderer squeezes only draws whose range lies in the record.
            if (d.first_vertex < n.vertex_count && d.vertex_count <= n.vertex_count - d.first_vertex) {
                wide_squeeze(d, out.data() + d.first_vertex, wide_hud_test(d, false));
            }
            s32 sc[4];
            draw_scissor(d, 4, true, sc);
            pipeline_key(d, 0);
            blend_equation(d.alpha_lo);
        }
        u64 regs[5];
        for (u64& r : regs) r = (u64)in.u32_() | (u64)in.u32_() << 32;
        display_area(regs, true);
        f32 r[4];
        for (f32& v : r) v = u2f(in.u32_());
        scissor_rect(r[0], r[1], r[2], r[3]);
        break;
    }
    }
    return 0;
}
