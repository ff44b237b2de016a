// The GS side's back half: texture decoding against memcpy of its output, the texture hash, the
// texture lookup's fast path, and the software rasterizer's fill rate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gs/frame.h"
#include "gs/gs_regs.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "gs/raster.h"
#include "gs/texture.h"
#include "gs/texture_files.h"
#include "runtime/memory.h"
#include "tests/fixtures/gif_builder.h"

namespace {

struct Setup {
    Setup() {
        setenv("KVORAN_GSTHREAD", "0", 1);
        alloc_guest_ram();
        u32 s = 1;
        for (u32 i = 0; i < GS_LOCAL_BYTES; ++i) {
            s = s * 1664525u + 1013904223u;
            g_gs_local[i] = (u8)(s >> 24);
        }
        gs_reg_write(GS_TEXA, 0x80 | 0x80ull << 32);
    }
};
Setup g_setup;

constexpr u32 k_side = 512;

// A 512 x 512 PSMT8 texture (TBW 8) with a 32-bit CLUT; the argument is the vector level (3
// AVX2 with gathers, 2 AVX2, 1 SSSE3, 0 none), skipped when the processor lacks it, or -1 for
// the path the program picks by itself on this processor.
void BM_DecodePsmt8Clut(benchmark::State& state) {
    int level = (int)state.range(0);
    if ((level >= 2 && !__builtin_cpu_supports("avx2")) || (level == 1 && !__builtin_cpu_supports("ssse3"))) {
        state.SkipWithError("not on this processor");
        return;
    }
    g_texture_decode_simd = level;
    std::vector<u32> out(k_side * k_side);
    for (auto _ : state) {
        gs_texture_decode(out.data(), 0, 8, PSMT8, k_side, k_side, 0x3F00, PSMCT32, 0);
        benchmark::ClobberMemory();
    }
    g_texture_decode_simd = -1;
    state.SetBytesProcessed((int64_t)out.size() * 4 * state.iterations());
}
BENCHMARK(BM_DecodePsmt8Clut)->Arg(-1)->Arg(3)->Arg(2)->Arg(1)->Arg(0);

// The yardstick: copying the decode's 1 MiB of output.
void BM_MemcpyDecodeOutput(benchmark::State& state) {
    std::vector<u32> in(k_side * k_side, 1), out(k_side * k_side);
    for (auto _ : state) {
        memcpy(out.data(), in.data(), out.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)out.size() * 4 * state.iterations());
}
BENCHMARK(BM_MemcpyDecodeOutput);

void decode_bench(benchmark::State& state, u32 psm, u32 w, u32 h) {
    std::vector<u32> out(w * h);
    for (auto _ : state) {
        gs_texture_decode(out.data(), 0, w / 64, psm, w, h, 0x3F00, PSMCT32, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)out.size() * 4 * state.iterations());
}
// The argument is the vector level, as for PSMT8 (2 AVX2, 1 SSSE3, 0 none).
void BM_DecodePsmt4(benchmark::State& state) {
    int level = (int)state.range(0);
    if ((level == 2 && !__builtin_cpu_supports("avx2")) || (level == 1 && !__builtin_cpu_supports("ssse3"))) {
        state.SkipWithError("not on this processor");
        return;
    }
    g_texture_decode_simd = level;
    decode_bench(state, PSMT4, 512, 512);
    g_texture_decode_simd = -1;
}
void BM_DecodePsmct32(benchmark::State& state) { decode_bench(state, PSMCT32, 512, 512); }
void BM_DecodePsmct16(benchmark::State& state) { decode_bench(state, PSMCT16, 512, 512); }
BENCHMARK(BM_DecodePsmt4)->Arg(2)->Arg(1)->Arg(0);
BENCHMARK(BM_DecodePsmct32);
BENCHMARK(BM_DecodePsmct16);

void BM_TextureHash(benchmark::State& state) {
    std::vector<u32> t(k_side * k_side, 7);
    for (auto _ : state) benchmark::DoNotOptimize(texture_hash(t.data(), k_side, k_side));
    state.SetBytesProcessed((int64_t)t.size() * 4 * state.iterations());
}
BENCHMARK(BM_TextureHash);

// A draw of a texture already registered, with nothing written since: the fast cache.
void BM_TextureLookupFast(benchmark::State& state) {
    u64 tex0 = fixtures::gs_tex0(0x1000, 4, PSMCT32, 8, 8);
    frame_lock();
    gs_texture_lookup(tex0, 0, 256, 256);
    for (auto _ : state) benchmark::DoNotOptimize(gs_texture_lookup(tex0, 0, 256, 256));
    frame_unlock();
}
BENCHMARK(BM_TextureLookupFast);

// ---- Software rasterizer --------------------------------------------------------------------

void reg(u32 r, u64 v) { gs_reg_write(r, v); }
void vertex(u32 x, u32 y, u32 z, u32 rgba, u32 u = 0, u32 v = 0) {
    reg(GS_RGBAQ, rgba | (u64)f2u(1.0f) << 32);
    reg(GS_UV, u << 4 | (u64)(v << 4) << 16);
    reg(GS_XYZ2, fixtures::gs_xyz(x * 16, y * 16, z));
}

// Two triangles covering 512 x 448 pixels of a PSMCT32 frame, drawn over and over. The frame
// takes pages 0-111, the depth buffer 128-239, the texture 256-263 and the CLUT page 504; a
// depth buffer at page 256 lies on the texture, whose texels later pixels then read as earlier
// ones wrote them.
void fill_bench(benchmark::State& state, bool gouraud, bool textured, bool depth, u32 zbp = 0x80) {
    g_gpu_path = 0;
    reg(GS_FRAME_1, fixtures::gs_frame(0, 8));
    reg(GS_SCISSOR_1, fixtures::gs_scissor(0, 1023, 0, 1023));
    reg(GS_XYOFFSET_1, 0);
    reg(GS_ZBUF_1, zbp | (u64)(depth ? 0 : 1) << 32);
    reg(GS_TEST_1, depth ? (1 << 16 | 2 << 17) : 0);
    reg(GS_ALPHA_1, 0);
    reg(GS_TEX0_1, fixtures::gs_tex0(0x2000, 4, PSMT8, 8, 8, 1, 0) | (u64)0x3F00 << 37);
    reg(GS_CLAMP_1, 0);
    reg(GS_PRIM, fixtures::gs_prim(3, gouraud, textured, false, true));
    u64 frames = 0;
    for (auto _ : state) {
        vertex(0, 0, 100, 0x80FF0000, 0, 0);
        vertex(512, 0, 100 + frames, 0x8000FF00, 256, 0);
        vertex(0, 448, 100, 0x800000FF, 0, 256);
        vertex(512, 0, 100 + frames, 0x8000FF00, 256, 0);
        vertex(512, 448, 200 + frames, 0x80FFFFFF, 256, 256);
        vertex(0, 448, 100, 0x800000FF, 0, 256);
        ++frames;
    }
    state.counters["pixels/s"] = benchmark::Counter(512.0 * 448 * (double)state.iterations(), benchmark::Counter::kIsRate);
    g_gpu_path = 1;
}
void BM_RasterFlat(benchmark::State& state) { fill_bench(state, false, false, false); }
void BM_RasterGouraudDepth(benchmark::State& state) { fill_bench(state, true, false, true); }
void BM_RasterTextured(benchmark::State& state) { fill_bench(state, false, true, false); }
void BM_RasterTexturedGouraudDepth(benchmark::State& state) { fill_bench(state, true, true, true); }
void BM_RasterTexturedGouraudDepthOnTheTexture(benchmark::State& state) { fill_bench(state, true, true, true, 0x100); }
BENCHMARK(BM_RasterFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterGouraudDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterTextured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterTexturedGouraudDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterTexturedGouraudDepthOnTheTexture)->Unit(benchmark::kMillisecond);

// A 512 x 448 sprite of the menus' layers, drawn over and over: a 256 x 224 part of a PSMCT24
// texture (pages 256-383) magnified twice, its colour times the vertex's, added by its alpha
// onto a PSMCT32 frame (pages 0-111) under a depth test that reads the buffer at pages 128-239
// (an alpha test that never passes keeps the depth unwritten). The variants: the per-pixel walk
// (the reference), a PSMCT16 frame (by rows), a PSMCT24 frame on the depth buffer's pages with
// the blend Cs over Cd, a texture that is the frame itself read a pixel below and to the right
// (by groups, each pair of rows reading it before it draws), the same read a pixel to the left
// (by rows, each texel read before its pixel), and an untextured fill of frame and depth.
enum SpriteCase { kLayer, kLayerWalk, kLayer16, kLayerOnTheDepth, kOverItsTexture, kOverItsTextureLeft, kFill };
void sprite_bench(benchmark::State& state, SpriteCase c) {
    g_gpu_path = 0;
    g_raster_fast = c == kLayerWalk ? 0 : 1;
    u32 fbp = c == kLayerOnTheDepth ? 0x80 : 0, fpsm = c == kLayer16 ? PSMCT16 : c == kLayerOnTheDepth ? PSMCT24 : PSMCT32;
    reg(GS_FRAME_1, fixtures::gs_frame(fbp, 8, fpsm, c == kLayerOnTheDepth ? 0xFF000000u : 0));
    reg(GS_SCISSOR_1, fixtures::gs_scissor(0, 511, 0, 447));
    reg(GS_XYOFFSET_1, 0);
    reg(GS_ZBUF_1, 0x80 | (u64)PSMZ24 << 24 | (u64)(c == kFill ? 0 : 1) << 32);
    reg(GS_TEST_1, c == kFill ? (1 << 16 | 1 << 17) : (1 | 0 << 1 | 0x80 << 4 | 3 << 12 | 1 << 16 | 2 << 17));
    reg(GS_ALPHA_1, c == kLayerOnTheDepth ? (0 | 1 << 2 | 0 << 4 | 1 << 6) : (0 | 2 << 2 | 0 << 4 | 1 << 6));
    bool own = c == kOverItsTexture || c == kOverItsTextureLeft;
    reg(GS_TEX0_1, own ? fixtures::gs_tex0(0, 8, PSMCT32, 9, 9, 1, 0) : fixtures::gs_tex0(0x2000, 8, PSMCT24, 9, 9, 1, 0));
    reg(GS_CLAMP_1, 1 | 1 << 2);
    reg(GS_PRIM, fixtures::gs_prim(6, false, c != kFill, c != kFill, true));
    const u32 u0 = c == kOverItsTexture ? 1 : 0, v0 = c == kOverItsTexture ? 1 : 0;  // the texels' place, left at the left
    const u32 u1 = own ? u0 + 512 : 256, v1 = own ? v0 + 448 : 224;                     // the texture taken 1:1, or magnified
    RasterPathCounts before = g_raster_paths;
    for (auto _ : state) {
        vertex(c == kOverItsTextureLeft ? 1 : 0, 0, 100, 0x40808080, u0, v0);
        vertex(512, 448, 100, 0x40808080, u1, v1);
    }
    state.counters["pixels/s"] = benchmark::Counter(512.0 * 448 * (double)state.iterations(), benchmark::Counter::kIsRate);
    for (u32 k = 0; k < RASTER_PATHS; ++k)
        if (g_raster_paths.primitives[k] != before.primitives[k]) state.SetLabel(gs_raster_path_name(k));  // the path it took
    g_raster_fast = 1;
    g_gpu_path = 1;
}
void BM_SpriteLayer(benchmark::State& state) { sprite_bench(state, kLayer); }
void BM_SpriteLayerWalk(benchmark::State& state) { sprite_bench(state, kLayerWalk); }
void BM_SpriteLayer16(benchmark::State& state) { sprite_bench(state, kLayer16); }
void BM_SpriteLayerOnTheDepth(benchmark::State& state) { sprite_bench(state, kLayerOnTheDepth); }
void BM_SpriteOverItsTexture(benchmark::State& state) { sprite_bench(state, kOverItsTexture); }
void BM_SpriteOverItsTextureLeft(benchmark::State& state) { sprite_bench(state, kOverItsTextureLeft); }
void BM_SpriteFill(benchmark::State& state) { sprite_bench(state, kFill); }
BENCHMARK(BM_SpriteLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteLayerWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteLayer16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteLayerOnTheDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteOverItsTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteOverItsTextureLeft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFill)->Unit(benchmark::kMillisecond);

}  // namespace
