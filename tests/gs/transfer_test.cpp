// Host-to-local and local-to-local transfers.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gs/texture.h"
#include "tests/gs/gs_test_support.h"

namespace {

using fixtures::GifPacket;

struct Rect {
    u32 dbp, dbw, psm, x, y, w, h;
};

GifPacket transfer_setup(const Rect& r, u32 xdir = 0) {
    GifPacket p;
    p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, r.dbp, r.dbw, r.psm)},
                 {GS_TRXPOS, fixtures::gs_trxpos(0, 0, r.x, r.y)},
                 {GS_TRXREG, fixtures::gs_trxreg(r.w, r.h)},
                 {GS_TRXDIR, xdir}});
    return p;
}

u32 rect_bytes(const Rect& r) { return (u32)(((u64)r.w * r.h * gs_psm_bits(r.psm) + 7) / 8); }

std::vector<u8> random_bytes(size_t n, u32 seed) {
    std::vector<u8> v(n);
    std::mt19937 rng(seed);
    for (u8& b : v) b = (u8)rng();
    return v;
}

// Sends the rectangle's pixels as IMAGE data in blocks of `chunk` quadwords.
void upload(const Rect& r, const std::vector<u8>& data, u32 chunk = 0xFFFFFFFF) {
    GifPacket setup = transfer_setup(r);
    gif_path3(setup.data(), setup.qwords());
    GifPacket img;
    u32 qwords = (u32)((data.size() + 15) / 16);
    img.tag(qwords, true, GifPacket::IMAGE, 0, 0);
    img.image(data.data(), data.size());
    for (u32 at = 0; at < img.qwords(); at += chunk) {
        u32 n = img.qwords() - at < chunk ? img.qwords() - at : chunk;
        gif_path3(img.data() + at * 16, n);
    }
}

// What the transfer must leave: every pixel written one by one.
void reference_write(const Rect& r, const std::vector<u8>& data, u64 pixels) {
    u32 bits = gs_psm_bits(r.psm);
    for (u64 n = 0; n < pixels && n < (u64)r.w * r.h; ++n) {
        u32 v;
        switch (bits) {
        case 32: v = data[n * 4] | data[n * 4 + 1] << 8 | data[n * 4 + 2] << 16 | (u32)data[n * 4 + 3] << 24; break;
        case 24: v = data[n * 3] | data[n * 3 + 1] << 8 | data[n * 3 + 2] << 16; break;
        case 16: v = data[n * 2] | data[n * 2 + 1] << 8; break;
        case 8: v = data[n]; break;
        default: v = (data[n / 2] >> ((n & 1) * 4)) & 0xF; break;
        }
        gs_pixel_write(r.dbp, r.dbw, r.psm, r.x + (u32)(n % r.w), r.y + (u32)(n / r.w), v);
    }
}

class TransferTest : public gs_test::GsTest {
protected:
    std::vector<u8> before, after;
    void snapshot() { before.assign(g_gs_local, g_gs_local + GS_LOCAL_BYTES); }
    // Compares what the code wrote with the reference applied to the snapshot.
    void expect_reference(const Rect& r, const std::vector<u8>& data, u64 pixels) {
        after.assign(g_gs_local, g_gs_local + GS_LOCAL_BYTES);
        memcpy(g_gs_local, before.data(), GS_LOCAL_BYTES);
        reference_write(r, data, pixels);
        EXPECT_EQ(memcmp(g_gs_local, after.data(), GS_LOCAL_BYTES), 0)
            << "psm " << std::hex << r.psm << std::dec << " " << r.w << "x" << r.h << " at " << r.x << "," << r.y;
        memcpy(g_gs_local, after.data(), GS_LOCAL_BYTES);
    }
};

TEST_F(TransferTest, EveryFormatLandsWhereItsLayoutSays) {
    // Rectangles on and off the fast paths' alignment, in every format.
    const Rect rects[] = {
        {0, 4, PSMCT32, 0, 0, 64, 32},    {64, 3, PSMCT32, 5, 3, 37, 9},    {0, 2, PSMCT24, 8, 2, 24, 6},
        {32, 1, PSMCT16, 1, 1, 30, 7},    {96, 2, PSMCT16S, 16, 8, 48, 10}, {0, 4, PSMT8, 16, 4, 96, 40},
        {0, 2, PSMT8, 3, 1, 21, 5},       {0, 1, PSMT8, 0, 0, 16, 4},       {128, 2, PSMT4, 2, 3, 33, 11},
        {0, 2, PSMT8H, 1, 0, 20, 4},      {0, 2, PSMT4HL, 1, 0, 20, 4},     {0, 2, PSMT4HH, 0, 1, 19, 4},
        {200, 2, PSMZ32, 0, 0, 16, 4},    {200, 2, PSMZ24, 0, 0, 16, 4},    {200, 2, PSMZ16, 3, 0, 16, 4},
        {200, 2, PSMZ16S, 0, 5, 16, 4},
    };
    u32 seed = 1;
    for (const Rect& r : rects) {
        std::vector<u8> data = random_bytes(rect_bytes(r), seed++);
        snapshot();
        upload(r, data, 3);
        EXPECT_EQ(g_gs_regs.transfer_pixels, r.w * r.h);
        expect_reference(r, data, (u64)r.w * r.h);
    }
}

// The game and GS threads start before the display or the shot runner does anything, so the
// address tables must hold from the program's first instruction: with empty ones every pixel
// of a page lands on the page's first 16 words and a decode reads them back everywhere. Nothing
// in this test's process (nor its fixture) prepares them. A checker as the drawing program
// uploads it, decoded as its textured draw does, comes back texel for texel.
TEST_F(TransferTest, AnUploadBeforeAnySetUpDecodesBackWhole) {
    const Rect r{0x3800, 1, PSMCT32, 0, 0, 16, 16};
    std::vector<u8> data(16 * 16 * 4);
    for (u32 i = 0; i < 16 * 16; ++i) {
        u32 x = i % 16, y = i / 16, texel = ((x / 4 + y / 4) & 1) ? 0x80C80000u | (40 + x * 8) << 8 | 40
                                                                 : 0x803C00FAu | (250 - y * 8) << 8;
        memcpy(&data[i * 4], &texel, 4);
    }
    upload(r, data);
    std::vector<u32> texels(16 * 16);
    gs_texture_decode(texels.data(), r.dbp, r.dbw, PSMCT32, 16, 16, 0, 0, 0);
    EXPECT_EQ(memcmp(texels.data(), data.data(), data.size()), 0)
        << std::hex << "texel (0, 0) " << texels[0] << ", (15, 15) " << texels[255];
}

TEST_F(TransferTest, Psmct24KeepsTheTopByte) {
    Rect r{0, 1, PSMCT24, 0, 0, 8, 2};
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 8; ++x) gs_pixel_write(0, 1, PSMCT32, x, y, 0xEE000000u);
    upload(r, std::vector<u8>(48, 0x11));
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 7, 1), 0xEE111111u);
}

TEST_F(TransferTest, OddPsmt4CountEndsInALowNibble) {
    Rect r{0, 2, PSMT4, 0, 0, 3, 1};
    upload(r, std::vector<u8>{0x21, 0xF3});
    EXPECT_EQ(gs_pixel_read(0, 2, PSMT4, 0, 0), 1u);
    EXPECT_EQ(gs_pixel_read(0, 2, PSMT4, 1, 0), 2u);
    EXPECT_EQ(gs_pixel_read(0, 2, PSMT4, 2, 0), 3u);
    EXPECT_EQ(gs_pixel_read(0, 2, PSMT4, 3, 0), 0u);
}

TEST_F(TransferTest, ImageCallsTheUploadOnceTheLastQuadwordArrives) {
    Rect r{0, 1, PSMCT32, 0, 0, 64, 64};
    std::vector<u8> data = random_bytes(16384, 9);
    GifPacket setup = transfer_setup(r);
    send(setup);
    GifPacket img;
    img.tag(1024, true, GifPacket::IMAGE, 0, 0).image(data.data(), data.size());
    gif_path3(img.data(), 1023);  // the tag and 1022 quadwords
    EXPECT_EQ(g_gs_image.length, 1022u * 16);
    EXPECT_EQ(g_gs_image.expected, 16384u);
    EXPECT_EQ(g_gs_regs.transfer_pixels, 0u);
    gif_path3(img.data() + 1023 * 16, 2);
    EXPECT_EQ(g_gs_image.length, 0u);
    EXPECT_EQ(g_gs_regs.transfer_pixels, 4096u);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 63, 63), (u32)data[16380] | data[16381] << 8 | data[16382] << 16 | (u32)data[16383] << 24);
}

TEST_F(TransferTest, ACutShortTransferLandsAsFarAsItsData) {
    Rect r{0, 2, PSMCT32, 0, 0, 16, 16};
    std::vector<u8> data = random_bytes(16 * 16 * 4, 4);
    snapshot();
    send(transfer_setup(r));
    GifPacket img;
    img.tag(64, true, GifPacket::IMAGE, 0, 0).image(data.data(), data.size());
    gif_path3(img.data(), 1 + 10);  // 40 pixels
    // The next transfer's set-up, on another path: PATH3 still owes IMAGE quadwords.
    GifPacket next = transfer_setup(Rect{300, 1, PSMCT32, 0, 0, 0, 0}, 3);
    gif_path2(next.data(), next.qwords());
    expect_reference(r, data, 40);
}

TEST_F(TransferTest, ADrawInTheMiddleOfATransferLandsItsFirstPartAndTheRestFollows) {
    Rect r{64, 1, PSMCT32, 0, 0, 16, 16};
    std::vector<u8> data = random_bytes(16 * 16 * 4, 5);
    snapshot();
    send(transfer_setup(r));
    GifPacket img;
    img.tag(64, true, GifPacket::IMAGE, 0, 0).image(data.data(), data.size());
    gif_path3(img.data(), 1 + 32);  // half the rectangle
    // A textured draw on another path makes what has arrived land first.
    GifPacket draw;
    draw.ad_packet({{GS_FRAME_1, fixtures::gs_frame(100, 1)},
                    {GS_TEX0_1, fixtures::gs_tex0(64, 1, PSMCT32, 4, 4)},
                    {GS_PRIM, fixtures::gs_prim(6, false, true)},
                    {GS_XYZ2, 0},
                    {GS_XYZ2, fixtures::gs_xyz(16, 16, 0)}});
    gif_path2(draw.data(), draw.qwords());
    EXPECT_EQ(g_gs_regs.transfer_pixels, 128u);
    EXPECT_EQ(g_gs_image.length, 0u);
    gif_path3(img.data() + 33 * 16, 32);
    EXPECT_EQ(g_gs_regs.transfer_pixels, 256u);
    EXPECT_EQ(g_gs_image.length, 0u);
    // The draw's own writes are to a frame record, not to local memory.
    expect_reference(r, data, 256);
}

TEST_F(TransferTest, WidthZeroAndOtherDirectionsWriteNothing) {
    snapshot();
    u32 counters[GS_PAGES];
    memcpy(counters, g_gs_page_counters, sizeof counters);
    upload(Rect{0, 1, PSMCT32, 0, 0, 0, 4}, std::vector<u8>(64, 0xAB));
    send(transfer_setup(Rect{0, 1, PSMCT32, 0, 0, 4, 4}, 1));
    GifPacket img;
    img.tag(4, true, GifPacket::IMAGE, 0, 0).image(std::vector<u8>(64, 0xCD).data(), 64);
    send(img);
    EXPECT_EQ(memcmp(g_gs_local, before.data(), GS_LOCAL_BYTES), 0);
    EXPECT_EQ(memcmp(counters, g_gs_page_counters, sizeof counters), 0);
}

TEST_F(TransferTest, ARepeatedTransferIsSkippedUntilItsPagesAreWritten) {
    Rect r{0, 2, PSMCT32, 0, 0, 32, 32};
    std::vector<u8> data = random_bytes(32 * 32 * 4, 11);
    upload(r, data);
    u32 counters[GS_PAGES];
    memcpy(counters, g_gs_page_counters, sizeof counters);
    u32 generation = g_gs_write_generation;
    u64 skipped = g_gs_uploads_skipped;
    gs_pixel_write(0, 2, PSMCT32, 0, 0, 0xDEADBEEF);  // behind its back: the repeat must not notice
    upload(r, data);
    EXPECT_EQ(g_gs_uploads_skipped, skipped + 1);
    EXPECT_EQ(g_gs_regs.transfer_pixels, 32u * 32);
    EXPECT_EQ(g_gs_write_generation, generation);
    EXPECT_EQ(memcmp(counters, g_gs_page_counters, sizeof counters), 0);
    EXPECT_EQ(gs_pixel_read(0, 2, PSMCT32, 0, 0), 0xDEADBEEFu);

    // Another transfer writes one of its pages: the same transfer is written again.
    upload(Rect{0, 2, PSMCT32, 40, 0, 8, 8}, random_bytes(256, 12));
    upload(r, data);
    EXPECT_EQ(g_gs_uploads_skipped, skipped + 1);
    EXPECT_EQ(gs_pixel_read(0, 2, PSMCT32, 0, 0), (u32)data[0] | data[1] << 8 | data[2] << 16 | (u32)data[3] << 24);
}

TEST_F(TransferTest, LocalCopyReadsTheWholeSourceFirst) {
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 5; ++x) gs_pixel_write(0, 1, PSMCT32, x, y, 0x100 * y + x);
    GifPacket p;
    p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 1, PSMCT32, 0, 1, PSMCT32)},
                 {GS_TRXPOS, fixtures::gs_trxpos(0, 0, 1, 0)},
                 {GS_TRXREG, fixtures::gs_trxreg(4, 4)},
                 {GS_TRXDIR, 2}});
    u32 generation = g_gs_write_generation;
    send(p);
    for (u32 y = 0; y < 4; ++y) {
        EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 0, y), 0x100 * y);
        for (u32 x = 1; x < 5; ++x) EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, x, y), 0x100 * y + x - 1) << x << "," << y;
    }
    EXPECT_EQ(g_gs_write_generation, generation + 1);
}

TEST_F(TransferTest, LocalCopyIntoHighBitFormatsKeepsTheRest) {
    gs_pixel_write(0, 1, PSMT8, 0, 0, 0x5A);
    gs_pixel_write(64, 1, PSMCT32, 0, 0, 0x00ABCDEF);
    GifPacket p;
    p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 1, PSMT8, 64, 1, PSMT8H)},
                 {GS_TRXPOS, fixtures::gs_trxpos(0, 0, 0, 0)},
                 {GS_TRXREG, fixtures::gs_trxreg(1, 1)},
                 {GS_TRXDIR, 2}});
    send(p);
    EXPECT_EQ(gs_pixel_read(64, 1, PSMCT32, 0, 0), 0x5AABCDEFu);
}

// Local-to-local copies by blocks leave the memory as the per-pixel reference does, for every
// pair of formats: rectangles on the blocks of both formats, off them, overlapping their own
// source, and wider than a buffer of width 1 at the end of the memory, whose rows wrap onto each
// other and onto the memory's start.
TEST_F(TransferTest, LocalCopyByBlocksEqualsThePixelByPixelCopy) {
    const u32 formats[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H, PSMT4HL, PSMT4HH,
                           PSMZ32,  PSMZ24,  PSMZ16,  PSMZ16S,  0x03,  0x35};
    struct Case {
        u32 sbp, sbw, dbp, dbw, sx, sy, dx, dy, w, h;
    };
    const Case cases[] = {
        {0, 4, 0x1000, 4, 0, 0, 64, 32, 128, 64},       // whole blocks of every class
        {0x200, 3, 0x1800, 5, 5, 3, 13, 7, 75, 37},     // blocks inside, edges pixel by pixel
        {0x400, 4, 0x400, 4, 0, 0, 8, 16, 96, 48},      // onto its own source, shifted
        {0x3FE0, 1, 0x3FC0, 1, 40, 16, 32, 16, 160, 70},  // rows and the memory wrapping
        {0, 2, 0x800, 2, 0, 0, 0, 0, 0, 16},            // nothing
        {0, 2, 0x800, 2, 7, 1, 3, 2, 6, 5},             // no whole block
    };
    std::vector<u8> start = random_bytes(GS_LOCAL_BYTES, 99);
    std::vector<u8> blocks(GS_LOCAL_BYTES);
    for (const Case& c : cases)
        for (u32 spsm : formats)
            for (u32 dpsm : formats) {
                GsRegisterFile& r = g_gs_regs;
                r.bitbltbuf = (u64)c.sbp | (u64)c.sbw << 16 | (u64)spsm << 24 | (u64)c.dbp << 32 | (u64)c.dbw << 48 |
                              (u64)dpsm << 56;
                r.trxpos = (u64)c.sx | (u64)c.sy << 16;
                r.dsax = c.dx;
                r.dsay = c.dy;
                r.rrw = c.w;
                r.rrh = c.h;
                memcpy(g_gs_local, start.data(), GS_LOCAL_BYTES);
                gs_local_copy();
                memcpy(blocks.data(), g_gs_local, GS_LOCAL_BYTES);
                memcpy(g_gs_local, start.data(), GS_LOCAL_BYTES);
                gs_local_copy_by_pixels();
                ASSERT_EQ(memcmp(blocks.data(), g_gs_local, GS_LOCAL_BYTES), 0)
                    << std::hex << "psm " << spsm << " to " << dpsm << std::dec << ", " << c.w << "x" << c.h << " from "
                    << c.sx << "," << c.sy << " to " << c.dx << "," << c.dy;
            }
}

}  // namespace
