// Shared helpers of the texture tests: uploads through the GIF IMAGE path, TEXA, closing pictures.
#pragma once
#include <vector>

#include "gs/texture.h"
#include "tests/gs/gs_test_support.h"

namespace gs_test {

// A host-to-local transfer of w x h pixels in row order at (x, y) of a buffer at dbp.
inline void upload(u32 dbp, u32 dbw, u32 psm, u32 w, u32 h, const void* data, size_t bytes, u32 x = 0, u32 y = 0) {
    fixtures::GifPacket p;
    p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, dbp, dbw, psm)},
                 {GS_TRXPOS, fixtures::gs_trxpos(0, 0, x, y)},
                 {GS_TRXREG, fixtures::gs_trxreg(w, h)},
                 {GS_TRXDIR, 0}});
    p.tag((u32)((bytes + 15) / 16), false, fixtures::GifPacket::IMAGE, 0, 0).image(data, bytes);
    gif_path3(p.data(), p.qwords());
    gs_local_upload();
}

inline void set_texa(u32 ta0, u32 aem, u32 ta1) { gs_reg_write(GS_TEXA, ta0 | (u64)aem << 15 | (u64)ta1 << 32); }

// Closes n pictures, each with one draw, and hands them back: the frame serial grows by n.
inline void close_pictures(u32 n) {
    for (u32 i = 0; i < n; ++i) {
        frame_lock();
        FrameRecord* f = gs_frame_current();
        *frame_draw_reserve(f) = DrawEntry{};
        ++f->draw_count;
        gs_frame_close();
        frame_unlock();
        drain_frames();
    }
}

// A fixed pseudo-random pattern over all of local memory.
inline void fill_pattern(u32 seed) {
    u32 s = seed;
    u32* words = (u32*)g_gs_local;
    for (u32 i = 0; i < GS_LOCAL_BYTES / 4; ++i) {
        s = s * 1664525u + 1013904223u;
        words[i] = s ^ (s >> 13);
    }
    gs_page_touch(0, 512 * 32);
}

class TextureTest : public GsTest {
protected:
    void SetUp() override {
        setenv("KVORAN_TEX_LOG", (::testing::TempDir() + "textures.csv").c_str(), 1);  // opened at the reset
        GsTest::SetUp();
        set_texa(0x80, 0, 0x80);
        g_texture_budget = TEXTURE_BUDGET;
    }
    void TearDown() override { g_texture_budget = TEXTURE_BUDGET; }
};

}  // namespace gs_test
