// Switches read from the environment once: KVORAN_UPLOAD_DEDUP=0 (every host-to-local transfer
// is written, repeats included) and KVORAN_PRIMS=0 (draws and strip tags printed from the start).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/gs/gs_test_support.h"

// Sets the switches during static initialisation, before any test can cause them to be read; the
// sum merely gives the static an initialiser. They hold for the whole process, so both tests run
// with them. One sends the same upload twice and compares counters, the other captures stderr
// while a strip is drawn.
static const int g_env =
    setenv("KVORAN_UPLOAD_DEDUP", "0", 1) + setenv("KVORAN_GSTHREAD", "0", 1) + setenv("KVORAN_PRIMS", "0", 1);

namespace {

class NoDedupTest : public gs_test::GsTest {};

TEST_F(NoDedupTest, EveryTransferIsWritten) {
    fixtures::GifPacket p;
    p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, 0, 1, PSMCT32)},
                 {GS_TRXPOS, 0},
                 {GS_TRXREG, fixtures::gs_trxreg(4, 4)},
                 {GS_TRXDIR, 0}});
    std::vector<u8> pixels(64, 0x5C);
    // 4 by 4 pixels of 4 bytes make 64 bytes, hence NLOOP 4.
    p.tag(4, true, fixtures::GifPacket::IMAGE, 0, 0).image(pixels.data(), pixels.size());
    u64 done = g_gs_uploads_done, skipped = g_gs_uploads_skipped;
    u32 generation = g_gs_write_generation;
    send(p);
    send(p);
    EXPECT_EQ(g_gs_uploads_done, done + 2);
    EXPECT_EQ(g_gs_uploads_skipped, skipped);
    EXPECT_EQ(g_gs_write_generation, generation + 2);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 3, 3), 0x5C5C5C5Cu);
}

TEST_F(NoDedupTest, PrimsPrintsStripTagsAndDraws) {
    fixtures::GifPacket p;
    p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0x20, 10)}, {GS_XYOFFSET_1, 0}});
    p.tag(3, true, fixtures::GifPacket::PACKED, 2, 0x51, true, fixtures::gs_prim(4));
    p.rgbaq(1, 2, 3, 4).xyz2(16, 32, 5).rgbaq(1, 2, 3, 4).xyz2(160, 32, 5).rgbaq(0x11, 0x22, 0x33, 0x44).xyz2(16, 320, 7);
    memcpy(g_ram + 0x20000, p.data(), p.qwords() * 16);
    testing::internal::CaptureStderr();
    gif_path3(g_ram + 0x20000, p.qwords());
    std::string out = testing::internal::GetCapturedStderr();
    // The strip tag sits at 0x20030, after one tag and two A+D quadwords; the printed address is
    // that of the data behind it.
    EXPECT_NE(out.find("  GIF at EE 00020040 path3 tag "), std::string::npos) << out;
    EXPECT_NE(out.find(" nloop 3 flg 0 nreg 2\n"), std::string::npos) << out;
    // Coordinates are in sixteenths, so 320 prints as 20.0. The pair shows the first and last
    // vertex, and z and rgba are the last vertex's; the middle one at x 10.0 does not appear.
    EXPECT_NE(out.find("  [0] prim 4 ctx 0 (1.0,2.0)-(1.0,20.0) z 00000007 rgba 11223344 tme 0 abe 0"), std::string::npos) << out;
    EXPECT_NE(out.find("| fbp 020 fbw 10 fpsm 00 fbmsk 00000000 |"), std::string::npos) << out;
}

}  // namespace
