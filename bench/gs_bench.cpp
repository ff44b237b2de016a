// The GS side's hot paths: GIF packets into draw lists, host-to-local uploads and the byte hash,
// each next to memcpy of the same bytes where that is the yardstick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/transfer.h"
#include "runtime/memory.h"
#include "tests/fixtures/gif_builder.h"

namespace {

using fixtures::GifPacket;

struct Setup {
    Setup() {
        setenv("KVORAN_GSTHREAD", "0", 1);
        setenv("KVORAN_UPLOAD_DEDUP", "0", 1);  // every upload is written
        alloc_guest_ram();
    }
};
Setup g_setup;

void reset_frame() {
    frame_lock();
    FrameRecord* f = gs_frame_current();
    f->draw_count = f->vertex_count = 0;
    frame_unlock();
}

// A synthetic stream like the game's 2D and VU1 output: Gouraud triangle strips of 64 vertices
// (PACKED RGBAQ and XYZ2) and sprites (PACKED RGBAQ, UV, XYZ2, XYZ2) alternating with A+D
// state changes, through PATH3.
GifPacket synthetic_stream(u32 strips, u32 sprites, u32* vertices) {
    GifPacket p;
    p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                 {GS_SCISSOR_1, fixtures::gs_scissor(0, 639, 0, 447)},
                 {GS_XYOFFSET_1, fixtures::gs_xyoffset(1728 * 16, 1824 * 16)},
                 {GS_TEST_1, 1 << 16 | 2 << 17},
                 {GS_ZBUF_1, 0x100 | (u64)0x31 << 24}});
    *vertices = 0;
    for (u32 s = 0; s < strips; ++s) {
        p.ad_packet({{GS_ALPHA_1, s & 1}});
        p.tag(64, false, GifPacket::PACKED, 2, 0x51, true, fixtures::gs_prim(4, true));
        for (u32 i = 0; i < 64; ++i)
            p.rgbaq(i, 2 * i, 3 * i, 0x80).xyz2((1728 + (i / 2) * 10 + s % 100) * 16, (1824 + (i & 1) * 20 + s % 200) * 16, 0x1000 + i);
        *vertices += 64;
    }
    p.tag(sprites, false, GifPacket::PACKED, 4, 0x5531, true, fixtures::gs_prim(6, false, false, true, true));
    for (u32 i = 0; i < sprites; ++i) {
        p.rgbaq(255, 255, 255, 0x80).uv(0, 0);
        p.xyz2((1728 + i % 600) * 16, (1824 + i % 400) * 16, 0).xyz2((1738 + i % 600) * 16, (1834 + i % 400) * 16, 0);
    }
    *vertices += 2 * sprites;
    return p;
}

void BM_GifToDrawList(benchmark::State& state) {
    u32 vertices;
    GifPacket p = synthetic_stream(256, 4096, &vertices);
    for (auto _ : state) {
        reset_frame();
        gif_path3(p.data(), p.qwords());
    }
    state.counters["vertices/s"] = benchmark::Counter((double)vertices * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed((int64_t)p.qwords() * 16 * state.iterations());
}
BENCHMARK(BM_GifToDrawList);

// An upload of w x h pixels already pending, as the IMAGE path leaves it.
void upload_bench(benchmark::State& state, u32 psm, u32 dbw, u32 dsax = 0) {
    u32 w = 256, h = 256;
    u32 bytes = w * h * gs_psm_bits(psm) / 8;
    std::vector<u8> pixels(bytes);
    for (u32 i = 0; i < bytes; ++i) pixels[i] = (u8)(i * 7);
    GifPacket setup;
    setup.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, 0x400, dbw, psm)},
                     {GS_TRXPOS, fixtures::gs_trxpos(0, 0, dsax, 0)},
                     {GS_TRXREG, fixtures::gs_trxreg(w, h)}});
    gif_path3(setup.data(), setup.qwords());
    gs_image_append(pixels.data(), bytes);
    g_gs_image.length = 0;
    for (auto _ : state) {
        gs_reg_write(GS_TRXDIR, 0);
        g_gs_image.length = bytes;  // the pending bytes, as the IMAGE data left them
        g_gs_image.expected = bytes;
        gs_local_upload();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)bytes * state.iterations());
}
void BM_UploadPsmct32(benchmark::State& state) { upload_bench(state, PSMCT32, 4); }
void BM_UploadPsmt8(benchmark::State& state) { upload_bench(state, PSMT8, 4); }
// Off the fast paths' alignment: row runs through the page tables.
void BM_UploadPsmct32Rows(benchmark::State& state) { upload_bench(state, PSMCT32, 5, 1); }
void BM_UploadPsmct16(benchmark::State& state) { upload_bench(state, PSMCT16, 4); }
BENCHMARK(BM_UploadPsmct32);
BENCHMARK(BM_UploadPsmt8);
BENCHMARK(BM_UploadPsmct16);
BENCHMARK(BM_UploadPsmct32Rows);

void BM_Memcpy(benchmark::State& state) {
    size_t bytes = (size_t)state.range(0);
    std::vector<u8> src(bytes, 1);
    for (auto _ : state) {
        memcpy(g_gs_local + 0x100000, src.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)bytes * state.iterations());
}
BENCHMARK(BM_Memcpy)->Arg(8192)->Arg(65536)->Arg(262144);

void BM_HashBytes(benchmark::State& state) {
    size_t bytes = (size_t)state.range(0);
    std::vector<u8> src(bytes, 1);
    for (auto _ : state) benchmark::DoNotOptimize(gs_hash_bytes(src.data(), bytes, 1));
    state.SetBytesProcessed((int64_t)bytes * state.iterations());
}
BENCHMARK(BM_HashBytes)->Arg(8192)->Arg(65536)->Arg(262144);

}  // namespace
