// GIF packets on the three paths, and the GS register writes they make.
#include <gtest/gtest.h>

#include "tests/gs/gs_test_support.h"

namespace {

using fixtures::GifPacket;

// Feeds hand-built GIF packets to the tag parser and checks what lands in g_gs_regs, the per-path
// state in g_gif_paths and the current frame record. Tests go in through send, or straight through
// gif_packet, gif_path1 or gif_path3 where the path, the split point or the consumed quadword
// count matters. Registers, the vertex queue and path state carry over from call to call within a
// test, and several tests depend on that by sending a second packet that continues from the first.
class GifTest : public gs_test::GsTest {};

TEST_F(GifTest, PackedWithNregZeroUsesSixteenDescriptors) {
    // Descriptors: 15 NOPs, then A+D last.
    GifPacket p;
    // Descriptors are nibbles taken from the low end, so the top nibble E is the sixteenth. The 17
    // quadwords consumed are the tag plus 16 registers.
    p.tag(1, true, GifPacket::PACKED, 0, 0xEFFFFFFFFFFFFFFFull);
    for (int i = 0; i < 15; ++i) p.raw(0x1234, GS_TEXA);  // NOPs: nothing happens
    p.ad(GS_TEXA, 0x77);
    EXPECT_EQ(gif_packet(&g_gif_paths[2], p.data(), p.qwords(), 0), 17u);
    EXPECT_EQ(g_gs_regs.texa, 0x77u);
    EXPECT_EQ(g_gif_paths[2].loops, 0);
}

TEST_F(GifTest, ReglistPairsAndItsPadding) {
    // NLOOP 3, NREG 1 (TEX0_1): three values in two quadwords, the last high half skipped.
    GifPacket p;
    p.tag(3, true, GifPacket::REGLIST, 1, GS_TEX0_1);
    p.raw(1, 2).raw(3, 0xBAD);
    p.ad_packet({{GS_FOG, 0}});  // a following packet is read normally
    u64 tags = g_gif_tag_count;
    // The length covers the tag and two data quadwords, so the parser stops before the next tag
    // and counts only one. TEX0_1 ends at 3; had the padding half been used it would hold 0xBAD.
    EXPECT_EQ(gif_packet(&g_gif_paths[2], p.data(), 3, 1), 3u);
    EXPECT_EQ(g_gs_regs.tex0[0], 3u);
    EXPECT_EQ(g_gif_tag_count, tags + 1);
}

TEST_F(GifTest, ReglistSkipsDescriptors14And15) {
    GifPacket p;
    // Read from the low end the nibbles are F, E, B; the 3 lies beyond NREG. Each takes one 64-bit
    // value, so 5, 6 and 7 are used up even though nothing is written.
    p.tag(1, true, GifPacket::REGLIST, 3, 0x3BEF);  // NOP, A+D, then register 0x0B (unhandled)
    p.raw(5, 6).raw(7, 0);
    send(p);
    EXPECT_EQ(g_gs_regs.texa, 0u);
    EXPECT_EQ(g_gif_paths[2].loops, 0);
}

TEST_F(GifTest, Path3ResumesInTheMiddleOfAPackedLoop) {
    // PRIM sprite, then (RGBAQ, XYZ2) x 2: split after the first RGBAQ and after the first XYZ2.
    GifPacket p;
    p.tag(2, true, GifPacket::PACKED, 2, 0x51, true, fixtures::gs_prim(6));
    p.rgbaq(10, 20, 30, 40).xyz2(16 * 10, 16 * 20, 0);
    p.rgbaq(50, 60, 70, 80).xyz2(16 * 30, 16 * 40, 0);
    // Two quadwords are the tag and the first RGBAQ, so reg_index stops at 1, with XYZ2 next. The
    // colour packs red lowest: 10, 20, 30, 40 become 0x281E140A.
    gif_path3(p.data(), 2);
    EXPECT_EQ(g_gif_paths[2].reg_index, 1);
    EXPECT_EQ(g_gs_regs.rgbaq & 0xFFFFFFFF, 0x281E140Au);
    gif_path3(p.data() + 32, 1);
    EXPECT_EQ(g_gs_regs.queue_count, 1);
    gif_path3(p.data() + 48, 2);
    ASSERT_EQ(current()->draw_count, 1u);
    // The sprite is flat shaded, so even its first vertex takes the colour 50 sent with the second
    // XYZ2.
    EXPECT_EQ(current()->vertices[0].r, 50.0f);
    EXPECT_EQ(g_gif_paths[2].loops, 0);
}

TEST_F(GifTest, PackedAdcAddsAVertexWithoutDrawing) {
    GifPacket p;
    p.tag(3, true, GifPacket::PACKED, 1, 0x5, true, fixtures::gs_prim(4));
    // The third vertex carries ADC: it enters the queue but starts no triangle. The fourth, sent
    // in another packet, then draws one from the last three, and the suppressed triangle is not
    // made up for.
    p.xyz2(0, 0, 0).xyz2(16, 0, 0).xyz2(0, 16, 0, true);
    send(p);
    EXPECT_EQ(g_gs_regs.queue_count, 3);
    EXPECT_EQ(current()->draw_count, 0u);
    GifPacket q;
    q.tag(1, true, GifPacket::PACKED, 1, 0x5).xyz2(16, 16, 0);
    send(q);
    EXPECT_EQ(current()->draw_count, 1u);
    EXPECT_EQ(current()->vertex_count, 3u);
}

TEST_F(GifTest, PackedRgbaqCarriesTheSavedQ) {
    GifPacket p;
    p.tag(2, false, GifPacket::PACKED, 2, 0x12);
    p.st(0.25f, 0.5f, 3.0f).rgbaq(1, 2, 3, 4);
    p.st(0, 0, 0).rgbaq(0, 0, 0, 0);  // second loop: ST's Q 0
    send(p);
    EXPECT_EQ(g_gs_regs.st, (u64)f2u(0.0f) | (u64)f2u(0.0f) << 32);
    GifPacket a;
    a.ad_packet({{GS_RGBAQ, 0x04030201ull | (u64)f2u(2.0f) << 32}});
    a.tag(1, true, GifPacket::PACKED, 1, 0x1).rgbaq(9, 9, 9, 9);
    // With no ST in the new tag, packed RGBAQ replaces only the colour bytes and keeps the Q of
    // 2.0 from the A+D write.
    send(a);
    EXPECT_EQ(u2f((u32)(g_gs_regs.rgbaq >> 32)), 2.0f);
    EXPECT_EQ((u32)g_gs_regs.rgbaq, 0x09090909u);

    GifPacket b;
    b.tag(1, true, GifPacket::PACKED, 2, 0x12).st(1, 1, 3.0f).rgbaq(1, 2, 3, 4);
    send(b);
    EXPECT_EQ(g_gs_regs.rgbaq, 0x04030201ull | (u64)f2u(3.0f) << 32);
}

TEST_F(GifTest, PackedUvKeepsFourteenBitsEach) {
    GifPacket p;
    p.tag(1, true, GifPacket::PACKED, 1, 0x3).uv(0xFFFFF, 0x12345);
    send(p);
    // 0x12345 loses its upper bits and becomes 0x2345, placed from bit 16 up.
    EXPECT_EQ(g_gs_regs.uv, 0x3FFFu | (0x12345u & 0x3FFF) << 16);
}

TEST_F(GifTest, XgkickWrapsAtTheEndOfVu1Memory) {
    alignas(16) static u8 vu1[16384];
    memset(vu1, 0, sizeof vu1);
    GifPacket p;
    // A 6-quadword packet at quadword 1020: tag, then five A+D writes of TEXA 1..5.
    p.tag(5, true, GifPacket::PACKED, 1, 0xE);
    for (u64 i = 1; i <= 5; ++i) p.ad(GS_TEXA, i);
    // Memory holds 1024 quadwords, so four fit at 1020 to 1023 and the other two continue at 0.
    memcpy(vu1 + 1020 * 16, p.data(), 4 * 16);
    memcpy(vu1, p.data() + 4 * 16, 2 * 16);
    // What follows at 2 is another packet that must not be read.
    GifPacket tail;
    tail.ad_packet({{GS_TEXA, 99}}, true);
    memcpy(vu1 + 2 * 16, tail.data(), tail.qwords() * 16);
    gif_path1(vu1, 1020 + 1024);  // only the low 10 bits count
    EXPECT_EQ(g_gs_regs.texa, 5u);
    EXPECT_EQ(g_gif_paths[0].tag, 0u);

    // Every kick starts a new packet, even when the last one was left open.
    g_gif_paths[0].tag = 0x8001;
    // If these five loops survived into the next kick, the tail's tag would be taken as data and
    // TEXA would not become 99.
    g_gif_paths[0].loops = 5;
    memcpy(vu1 + 16 * 16, tail.data(), tail.qwords() * 16);
    gif_path1(vu1, 16);
    EXPECT_EQ(g_gs_regs.texa, 99u);
}

TEST_F(GifTest, EopStopsPath1ButNotPath3) {
    GifPacket p;
    p.ad_packet({{GS_TEXA, 1}}, true);
    p.ad_packet({{GS_TEXA, 2}}, true);
    EXPECT_EQ(gif_packet(&g_gif_paths[0], p.data(), p.qwords(), 1), 2u);
    EXPECT_EQ(g_gs_regs.texa, 1u);
    // Path 3 starts over from the first tag and reads both packets, so TEXA ends at the second
    // one's value.
    EXPECT_EQ(gif_packet(&g_gif_paths[2], p.data(), p.qwords(), 0), 4u);
    EXPECT_EQ(g_gs_regs.texa, 2u);
    // An EOP tag with NLOOP 0 ends a path-1 packet at once.
    GifPacket empty;
    empty.tag(0, true, GifPacket::PACKED, 1, 0xE).ad(GS_TEXA, 3);
    EXPECT_EQ(gif_packet(&g_gif_paths[0], empty.data(), empty.qwords(), 1), 1u);
    EXPECT_EQ(g_gs_regs.texa, 2u);
    EXPECT_EQ(g_gif_current_path, 1u);
}

TEST_F(GifTest, PrimWithPrmodecont) {
    GifPacket p;
    p.ad_packet({{GS_PRMODE, 0x10}, {GS_PRIM, 0x56}});
    send(p);
    EXPECT_EQ(g_gs_regs.prim, 0x56u);  // before any PRMODECONT write, PRIM decides
    GifPacket q;
    q.ad_packet({{GS_PRMODECONT, 0}});
    send(q);
    // The type 6 comes from PRIM and the attribute bit 0x10 from PRMODE. Writing PRMODECONT alone
    // is enough to recombine them, while prim_raw keeps the value as written.
    EXPECT_EQ(g_gs_regs.prim, 0x16u);
    EXPECT_EQ(g_gs_regs.prim_raw, 0x56u);
}

TEST_F(GifTest, PrimEmptiesTheQueueAndPrmodeDoesNot) {
    GifPacket p;
    p.ad_packet({{GS_PRIM, 3}, {GS_XYZ3, 0}, {GS_XYZ3, 0}, {GS_PRMODE, 0}});
    send(p);
    EXPECT_EQ(g_gs_regs.queue_count, 2);
    GifPacket q;
    q.ad_packet({{GS_PRIM, 3}});
    // Even the same PRIM value again drops the two waiting vertices.
    send(q);
    EXPECT_EQ(g_gs_regs.queue_count, 0);
}

TEST_F(GifTest, Tex2ReplacesOnlyFormatAndClut) {
    // Bits 34 and 61 to 63 are set here and left at zero in the TEX2 write, so copying the whole
    // register would show up as lost bits.
    u64 tex0 = fixtures::gs_tex0(0x1234, 5, PSMCT32, 8, 9) | 7ull << 61 | 1ull << 34;
    GifPacket p;
    p.ad_packet({{GS_TEX0_1, tex0}, {GS_TEX2_1, (u64)PSMT8 << 20 | 0x2AAAull << 37 | 0xFull << 51}});
    send(p);
    u64 t = g_gs_regs.tex0[0];
    EXPECT_EQ(gs_field(t, 0, 14), 0x1234u);
    EXPECT_EQ(gs_field(t, 14, 6), 5u);
    EXPECT_EQ(gs_field(t, 20, 6), PSMT8);
    EXPECT_EQ(gs_field(t, 26, 4), 8u);
    EXPECT_EQ(gs_field(t, 30, 4), 9u);
    EXPECT_EQ(gs_field(t, 34, 1), 1u);
    EXPECT_EQ(gs_field(t, 37, 14), 0x2AAAu);
    EXPECT_EQ(gs_field(t, 51, 4), 0xFu);
    EXPECT_EQ(gs_field(t, 61, 3), 7u);
}

TEST_F(GifTest, UnhandledRegistersAreIgnored) {
    GsRegisterFile before = g_gs_regs;
    GifPacket p;
    p.ad_packet({{0x0A, 1}, {0x1C, 1}, {0x3F, 1}, {0x45, 1}, {0x60, 1}, {0x61, 1}, {0x7F, 1}, {0xFF, 1}});
    send(p);
    // Comparing the whole register file byte by byte also catches a stray write to a field that no
    // check names.
    EXPECT_EQ(memcmp(&before, &g_gs_regs, sizeof before), 0);
    GifPacket f;
    f.ad_packet({{GS_FBA_2, 0xFF}});
    send(f);
    // Only bit 0 of FBA is kept, so 0xFF reads back as 1.
    EXPECT_EQ(g_gs_regs.fba[1], 1u);
}

TEST_F(GifTest, Xyz3QueuesAndXyz2Draws) {
    GifPacket p;
    p.ad_packet({{GS_PRIM, 3}, {GS_XYZ3, fixtures::gs_xyz(0, 0, 0)}, {GS_XYZ3, fixtures::gs_xyz(16, 0, 0)}});
    send(p);
    EXPECT_EQ(current()->draw_count, 0u);
    GifPacket q;
    q.ad_packet({{GS_XYZ2, fixtures::gs_xyz(0, 16, 0)}});
    send(q);
    EXPECT_EQ(current()->draw_count, 1u);
    EXPECT_EQ(current()->vertex_count, 3u);
}

}  // namespace
