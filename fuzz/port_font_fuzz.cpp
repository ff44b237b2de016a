// The high-resolution font against guest memory it cannot trust: blits with any registers over
// a game font whose tables and sprite fields the input overwrites, then any texture offered for
// redrawing. Nothing may be read or written outside guest memory and the host's own buffers.
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "fuzz/fuzz_support.h"
#include "port/font.h"
#include "port/hooks.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/memory.h"
#include "runtime/release.h"
#include "tests/port/font_fixture.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    u32 u32_() {
        u32 v = 0;
        for (int i = 0; i < 4; ++i) v |= (u32)(at < size ? data[at++] : 0) << (8 * i);
        return v;
    }
    u8 u8_() { return at < size ? data[at++] : 0; }
};

void once() {
    static bool done;
    if (done) return;
    done = true;
    alloc_guest_ram();
    g_release_index = 0;
    g_release_addresses = g_release_address_rows[0];
    std::string folder = fuzz_scratch_path("font-", "");
    if (mkdir(folder.c_str(), 0700) == 0) setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("KVORAN_FONT", font_fixture::DEJAVU, 1);
    font_fixture::install();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    once();
    Reader in{data, size};
    GuestContext ctx{};
    // Overwrite a few words of the font block's offsets, the code tables, the sprite and the first
    // glyph's pixels (whose first rows are blank in the fixture: a glyph one column wide draws only
    // its first byte, in every row).
    for (int n = in.u8_() & 7; n > 0; --n) {
        static const u32 places[] = {font_fixture::FONT_BLOCK + 8, font_fixture::TABLE_A, font_fixture::TABLE_B,
                                     font_fixture::SPRITE + 372, font_fixture::SPRITE + 392, font_fixture::glyph_source(0)};
        u32 place = places[in.u8_() % 6] + 4 * (in.u8_() & 15);
        u32 v = in.u32_();
        memcpy(g_ram + place, &v, 4);
    }
    for (int n = in.u8_() & 15; n > 0; --n) {
        u8 kind = in.u8_();
        u32 source = kind & 1 ? in.u32_() : font_fixture::glyph_source(in.u8_() & 7);
        s32 x = (s32)(kind & 2 ? in.u32_() : in.u8_());
        s32 y = (s32)(kind & 4 ? in.u32_() : in.u8_() & 31);
        u32 w = kind & 8 ? in.u32_() : 1 + (in.u8_() & 31), h = kind & 16 ? in.u32_() : 1 + (in.u8_() & 31);
        guest::set_reg(&ctx, A0, kind & 32 ? in.u32_() : font_fixture::SPRITE);
        guest::set_reg(&ctx, A1, source);
        guest::set_reg(&ctx, A2, (u32)x);
        guest::set_reg(&ctx, A3, (u32)y);
        guest::set_reg(&ctx, T0, w);
        guest::set_reg(&ctx, T1, h);
        guest::set_reg(&ctx, T2, in.u8_());
        font_blit_hook(&ctx);
    }
    u32 width = 1 + (in.u8_() | (in.u8_() & 1) << 8), height = 1 + (in.u8_() & 63);
    u8* texels = (u8*)malloc((size_t)width * height);
    for (u32 i = 0; i < width * height; ++i) texels[i] = in.at < size ? in.u8_() : g_ram[font_fixture::CANVAS + i % 4096];
    u32 palette[256];
    font_fixture::palette(palette);
    u32 w, hh, rect[4], background;
    free(font_text_redraw(texels, width, height, palette, &w, &hh, rect, &background));
    free(texels);
    return 0;
}
