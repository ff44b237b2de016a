// With KVORAN_UPLOAD_DEDUP=0 every host-to-local transfer is written, repeats included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/gs/gs_test_support.h"

// Sends one identical image upload twice and checks by the counters that both copies were written;
// the variables are set during static initialisation, before any test body runs.
static const int g_env = setenv("KVORAN_UPLOAD_DEDUP", "0", 1) + setenv("KVORAN_GSTHREAD", "0", 1);

namespace {

class NoDedupTest : public gs_test::GsTest {};

TEST_F(NoDedupTest, EveryTransferIsWritten) {
    fixtures::GifPacket p;
    p.ad_packet({{GS_BITBLTBUF, fixtures::gs_bitbltbuf(0, 0, 0, 0, 1, PSMCT32)},
                 {GS_TRXPOS, 0},
                 {GS_TRXREG, fixtures::gs_trxreg(4, 4)},
                 {GS_TRXDIR, 0}});
    // 4 x 4 pixels of 4 bytes make 64 bytes, the 4 quadwords the IMAGE tag announces.
    std::vector<u8> pixels(64, 0x5C);
    p.tag(4, true, fixtures::GifPacket::IMAGE, 0, 0).image(pixels.data(), pixels.size());
    // Set-up does not reset these counters, so the checks compare against their values here.
    u64 done = g_gs_uploads_done, skipped = g_gs_uploads_skipped;
    u32 generation = g_gs_write_generation;
    send(p);
    send(p);
    EXPECT_EQ(g_gs_uploads_done, done + 2);
    EXPECT_EQ(g_gs_uploads_skipped, skipped);
    EXPECT_EQ(g_gs_write_generation, generation + 2);
    // (3, 3) is the last pixel of the 4 x 4 rectangle.
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 3, 3), 0x5C5C5C5Cu);
}

}  // namespace
