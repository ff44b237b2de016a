// Texture decoding: pixel conversions under TEXA, CLUT layouts, every storage mode against the
// transfers that wrote it, the fast paths against the per-pixel rules, and golden hashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gs/texture_files.h"
#include "tests/gs/texture_test_support.h"

namespace {

using gs_test::set_texa;
using gs_test::upload;

class DecodeTest : public gs_test::TextureTest {};

TEST_F(DecodeTest, PixelConversionsFollowTexa) {
    struct Case {
        u32 ta0, aem, ta1, value, psm, rgba;
    } cases[] = {
        {0x40, 0, 0x80, 0x8000, PSMCT16, 0x80000000},   // bit 15 takes TA1
        {0x40, 1, 0x80, 0x0000, PSMCT16, 0x00000000},   // black with AEM: transparent
        {0x40, 0, 0x80, 0x0000, PSMCT16, 0x40000000},   // without AEM: TA0
        {0x40, 1, 0x80, 0x7FFF, PSMCT16, 0x40F8F8F8},   // no replication of the low bits
        {0x40, 0, 0x80, 0x001F, PSMCT16S, 0x400000F8},
        {0x40, 0, 0x80, 0x03E0, PSMZ16, 0x4000F800},    // depth formats by their low bits
        {0x40, 0, 0x80, 0x7C00, PSMZ16S, 0x40F80000},
        {0x33, 1, 0x80, 0x000000, PSMCT24, 0x00000000},
        {0x33, 0, 0x80, 0x000000, PSMCT24, 0x33000000},
        {0x33, 1, 0x80, 0x123456, PSMCT24, 0x33123456},
        {0x33, 1, 0x80, 0xAB123456, PSMZ24, 0x33123456},
        {0x33, 1, 0x80, 0xAB123456, PSMCT32, 0xAB123456},
        {0x33, 1, 0x80, 0xAB123456, PSMZ32, 0xAB123456},
    };
    for (const Case& c : cases) {
        set_texa(c.ta0, c.aem, c.ta1);
        EXPECT_EQ(gs_psm_to_rgba(c.value, c.psm), c.rgba) << std::hex << c.value << " psm " << c.psm;
    }
}

// Every storage mode: pixels written in row order by a transfer decode to their conversions.
TEST_F(DecodeTest, EveryFormatDecodesWhatTheTransferWrote) {
    set_texa(0x50, 1, 0xA0);
    // A 16 x 16 PSMCT32 CLUT at block 0x3000: entry i is the pixel the CSM1 rule gives.
    std::vector<u32> clut(256);
    for (u32 i = 0; i < 256; ++i) clut[i] = 0x01000000u * (i & 0x7F) + 0x00010101u * (255 - i);
    upload(0x3000, 1, PSMCT32, 16, 16, clut.data(), clut.size() * 4);
    auto palette_entry = [&](u32 i) {
        u32 x = (i & 7) + ((i & 16) ? 8 : 0), y = 2 * (i / 32) + ((i & 8) ? 1 : 0);
        return clut[y * 16 + x];
    };
    struct Format {
        u32 psm, bits;
    } formats[] = {{PSMCT32, 32}, {PSMCT24, 24}, {PSMCT16, 16}, {PSMCT16S, 16}, {PSMT8, 8},   {PSMT4, 4},  {PSMT8H, 8},
                   {PSMT4HL, 4},  {PSMT4HH, 4},  {PSMZ32, 32},  {PSMZ24, 24},   {PSMZ16, 16}, {PSMZ16S, 16}};
    const u32 w = 64, h = 32, bw = 2;
    for (const Format& f : formats) {
        std::vector<u32> values(w * h);
        for (u32 i = 0; i < w * h; ++i) {
            u32 v = i * 2654435761u;
            values[i] = f.bits == 32 ? v : v & ((1u << f.bits) - 1);
        }
        values[5] = 0;  // a black texel for AEM
        std::vector<u8> data(w * h * f.bits / 8);
        for (u32 i = 0; i < w * h; ++i) {
            if (f.bits == 4) data[i / 2] |= (u8)(values[i] << ((i & 1) * 4));
            else memcpy(&data[i * f.bits / 8], &values[i], f.bits / 8);
        }
        memset(g_gs_local, 0, 0x10000 * 4);
        upload(0, bw, f.psm, w, h, data.data(), data.size());
        std::vector<u32> out(w * h, 0xDEADBEEF);
        gs_texture_decode(out.data(), 0, bw, f.psm, w, h, 0x3000, PSMCT32, 0);
        for (u32 i = 0; i < w * h; ++i) {
            u32 want = f.bits > 8 ? gs_psm_to_rgba(values[i], f.psm) : palette_entry(values[i]);
            ASSERT_EQ(out[i], want) << "psm " << std::hex << f.psm << " texel " << std::dec << i;
        }
    }
}

TEST_F(DecodeTest, ClutLayouts) {
    set_texa(0x44, 0, 0x88);
    // 8-bit: entries 8-15 and 16-23 of every 32 exchanged relative to row order, in each CLUT
    // format; the 24-bit CLUT takes the low 24 bits of its words with TA0.
    struct Clut {
        u32 cpsm, bits;
    } cluts[] = {{PSMCT32, 32}, {PSMCT24, 32}, {PSMCT16, 16}, {PSMCT16S, 16}};
    for (const Clut& c : cluts) {
        std::vector<u32> pixels(256);
        for (u32 i = 0; i < 256; ++i) pixels[i] = c.bits == 16 ? 0x8000 | i * 97 : 0xEE000000 | i * 0x010203;
        std::vector<u8> data(256 * c.bits / 8);
        for (u32 i = 0; i < 256; ++i) memcpy(&data[i * c.bits / 8], &pixels[i], c.bits / 8);
        upload(0x2000, 1, c.cpsm == PSMCT24 ? PSMCT32 : c.cpsm, 16, 16, data.data(), data.size());
        u32 palette[256];
        gs_clut_load(palette, 0x2000, c.cpsm);
        auto at = [&](u32 x, u32 y) { return gs_psm_to_rgba(pixels[y * 16 + x] & (c.cpsm == PSMCT24 ? 0xFFFFFF : ~0u), c.cpsm); };
        EXPECT_EQ(palette[0], at(0, 0)) << c.cpsm;
        EXPECT_EQ(palette[7], at(7, 0)) << c.cpsm;
        EXPECT_EQ(palette[8], at(0, 1)) << c.cpsm;
        EXPECT_EQ(palette[16], at(8, 0)) << c.cpsm;
        EXPECT_EQ(palette[24], at(8, 1)) << c.cpsm;
        EXPECT_EQ(palette[32], at(0, 2)) << c.cpsm;
        EXPECT_EQ(palette[255], at(15, 15)) << c.cpsm;
        if (c.cpsm == PSMCT24) {
            EXPECT_EQ(palette[1] >> 24, 0x44u);
        }
    }
    // 4-bit with CSA 1: entries from rows 2 and 3, eight to a row.
    std::vector<u16> clut16(16 * 16);
    for (u32 i = 0; i < clut16.size(); ++i) clut16[i] = (u16)(0x8000 | i);
    upload(0x2000, 1, PSMCT16, 16, 16, clut16.data(), clut16.size() * 2);
    u8 texel_data[8] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};  // indices 0 to 15
    upload(0, 1, PSMT4, 16, 1, texel_data, sizeof texel_data);
    u32 out[16];
    gs_texture_decode(out, 0, 1, PSMT4, 16, 1, 0x2000, PSMCT16, 1);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(out[i], gs_psm_to_rgba(clut16[(2 + i / 8) * 16 + i % 8], PSMCT16)) << i;
}

TEST_F(DecodeTest, IdentityPaletteDecodesIndices) {
    std::vector<u8> indices(256);
    for (u32 i = 0; i < 256; ++i) indices[i] = (u8)(255 - i);
    upload(0, 2, PSMT8, 16, 16, indices.data(), indices.size());
    std::vector<u32> out(256);
    g_gs_identity_palette = 1;
    gs_texture_decode(out.data(), 0, 2, PSMT8, 16, 16, 0x1000, PSMCT32, 0);
    g_gs_identity_palette = 0;
    for (u32 i = 0; i < 256; ++i) EXPECT_EQ(out[i], 255 - i);
}

// The fast paths write exactly what the per-pixel rules give, for every format, size, buffer
// width, base (including one whose pages wrap past the end of memory) and CLUT.
TEST_F(DecodeTest, FastPathsMatchThePerPixelRules) {
    gs_test::fill_pattern(7);
    set_texa(0x30, 1, 0x90);
    const u32 psms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H, PSMT4HL, PSMT4HH,
                        PSMZ32,  PSMZ24,  PSMZ16,  PSMZ16S,  0x03,  0x3B};
    struct Size {
        u32 w, h;
    } sizes[] = {{1, 1}, {8, 2}, {16, 4}, {32, 8}, {64, 64}, {160, 20}, {256, 128}, {8, 1024}};
    const u32 bases[] = {0, 1, 0x3FE0 - 37};
    const u32 widths[] = {0, 1, 2, 5, 10};
    const u32 cpsms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S};
    std::vector<u32> fast(1 << 18), slow(1 << 18);
    std::vector<int> levels = {0};
    if (__builtin_cpu_supports("ssse3")) levels.push_back(1);
    if (__builtin_cpu_supports("avx2")) levels.push_back(2), levels.push_back(3);
    u32 k = 0;
    for (int level : levels) {
        for (u32 psm : psms)
            for (const Size& s : sizes)
                for (u32 tbp0 : bases)
                    for (u32 tbw : widths) {
                        u32 cpsm = cpsms[k % 4], csa = k % 32, cbp = (k * 517) & 0x3FFF;
                        ++k;
                        u32 n = s.w * s.h;
                        g_texture_decode_simd = level;
                        gs_texture_decode(fast.data(), tbp0, tbw, psm, s.w, s.h, cbp, cpsm, csa);
                        gs_texture_decode_reference(slow.data(), tbp0, tbw, psm, s.w, s.h, cbp, cpsm, csa);
                        for (u32 i = 0; i < n; ++i)
                            ASSERT_EQ(fast[i], slow[i]) << "psm " << std::hex << psm << std::dec << " " << s.w << "x" << s.h
                                                        << " tbp0 " << tbp0 << " tbw " << tbw << " texel " << i << " level " << level;
                    }
    }
    g_texture_decode_simd = -1;
}

// Regression goldens: the hash of each format's decode of a fixed memory pattern.
TEST_F(DecodeTest, GoldenHashes) {
    gs_test::fill_pattern(12345);
    set_texa(0x20, 1, 0x70);
    struct Golden {
        u32 psm, tbp0, tbw, w, h, cbp, cpsm, csa;
        u64 hash;
    } goldens[] = {
#include "tests/gs/decode_goldens.inc"
    };
    bool print = getenv("KVORAN_PRINT_GOLDENS") != nullptr;
    std::vector<u32> out(256 * 256);
    for (const Golden& g : goldens) {
        gs_texture_decode(out.data(), g.tbp0, g.tbw, g.psm, g.w, g.h, g.cbp, g.cpsm, g.csa);
        u64 h = texture_hash(out.data(), g.w, g.h);
        if (print)
            printf("    {0x%02X, 0x%X, %u, %u, %u, 0x%X, 0x%02X, %u, 0x%016llXull},\n", g.psm, g.tbp0, g.tbw, g.w, g.h, g.cbp,
                   g.cpsm, g.csa, (unsigned long long)h);
        else
            EXPECT_EQ(h, g.hash) << "psm " << std::hex << g.psm << " cpsm " << g.cpsm << " csa " << g.csa;
    }
}

}  // namespace
