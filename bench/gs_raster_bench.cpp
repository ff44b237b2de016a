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

}  // namespace
