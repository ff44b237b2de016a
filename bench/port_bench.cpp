// The port features on the paths that run for every texture upload, glyph blit and battle
// frame: recognising a text texture (reused picture, fresh redraw, and a texture that is no
// text), recording a glyph blit, and the training frame hook.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "port/font.h"
#include "port/font_internal.h"
#include "port/hooks.h"
#include "port/port_internal.h"
#include "runtime/functions.h"
#include "runtime/memory.h"
#include "runtime/release.h"
#include "tests/port/font_fixture.h"

namespace {

GuestContext g_ctx;

// Made at the first benchmark, once guest memory exists.
struct Setup {
    Setup() {
        alloc_guest_ram();
        g_release_index = 0;
        g_release_addresses = g_release_address_rows[0];
        // The data folder is a scratch folder of the run, removed at its end.
        const char* tmp = getenv("TMPDIR");
        folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvoran-port-bench-XXXXXX";
        if (mkdtemp(folder.data())) setenv("XDG_DATA_HOME", folder.c_str(), 1);
        else folder.clear();
        setenv("KVORAN_FONT", font_fixture::DEJAVU, 1);
        font_fixture::install();
        font_fixture::write_hi(&g_ctx);
        g_ctx.gpr[SP].lo = 0x1FF0000;
    }
    ~Setup() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};
void setup() { static Setup once; }

u32* redraw(const std::vector<u8>& t, u32 width, u32 height, const u32* palette) {
    u32 w, h, rect[4], background;
    return font_text_redraw(t.data(), width, height, palette, &w, &h, rect, &background);
}

void BM_FontRecogniseReused(benchmark::State& state) {
    setup();
    std::vector<u8> t = font_fixture::texture();
    u32 palette[256];
    font_fixture::palette(palette);
    free(redraw(t, font_fixture::STRIDE, font_fixture::CANVAS_H, palette));
    for (auto _ : state) {
        u32* p = redraw(t, font_fixture::STRIDE, font_fixture::CANVAS_H, palette);
        if (!p) state.SkipWithError("not recognised");
        free(p);
    }
}
BENCHMARK(BM_FontRecogniseReused);

void BM_FontRedrawFresh(benchmark::State& state) {
    setup();
    std::vector<u8> t = font_fixture::texture();
    u32 palette[256];
    font_fixture::palette(palette);
    for (auto _ : state) {
        g_font.current[0].redraw_key = 0;  // forget the picture, keep the glyph cache
        u32* p = redraw(t, font_fixture::STRIDE, font_fixture::CANVAS_H, palette);
        if (!p) state.SkipWithError("not recognised");
        free(p);
    }
}
BENCHMARK(BM_FontRedrawFresh);

// A 256x256 PSMT8 texture that is no text: the cost the font adds to an ordinary upload.
void BM_FontRejectOtherTexture(benchmark::State& state) {
    setup();
    std::vector<u8> t(256 * 256);
    for (size_t i = 0; i < t.size(); ++i) t[i] = (u8)(i * 2654435761u >> 24);
    u32 palette[256];
    font_fixture::palette(palette);
    for (auto _ : state) {
        u32* p = redraw(t, 256, 256, palette);
        if (p) state.SkipWithError("recognised");
        free(p);
    }
    state.SetBytesProcessed(state.iterations() * (s64)t.size());
}
BENCHMARK(BM_FontRejectOtherTexture);

void BM_FontBlitHook(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        font_fixture::blit(&g_ctx, font_fixture::G_H, 2, 4);
        font_fixture::blit(&g_ctx, font_fixture::G_I, 10, 4);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FontBlitHook);

void BM_TrainingFrame(benchmark::State& state) {
    setup();
    constexpr u32 battle = 0x00600000;
    u32 fighters[2] = {0x00700000, 0x00720000};
    memcpy(g_ram + battle + 968, fighters, 8);
    for (u32 f : fighters) {
        f32 life = 100.0f;
        memcpy(g_ram + f + 34736, &life, 4);
    }
    for (auto _ : state) {
        g_ctx.gpr[A0].lo = battle;
        training_frame(&g_ctx);
    }
}
BENCHMARK(BM_TrainingFrame);

}  // namespace
