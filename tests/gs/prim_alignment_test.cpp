// Primitive assembly built with the alignment sanitizer: the vertex queue's records are 36 bytes,
// so every other one is only 4-byte aligned, and the pairs of fields it reads at once (X and Y,
// S and T, U and V) must be read as such. Triangles through each queue slot, plain, with S and T
// and with U and V.
#include <gtest/gtest.h>

#include "tests/gs/gs_test_support.h"

namespace {

using fixtures::GifPacket;

class PrimAlignment : public gs_test::GsTest {};

TEST_F(PrimAlignment, StripsFansAndListsReadEveryQueueSlot) {
    GifPacket setup;
    setup.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                     {GS_SCISSOR_1, fixtures::gs_scissor(0, 639, 0, 447)},
                     {GS_XYOFFSET_1, 0},
                     {GS_ZBUF_1, 0},
                     {GS_TEX0_1, fixtures::gs_tex0(0x2000, 1, PSMCT32, 4, 4)}});
    send(setup);
    struct Kind {
        bool textured, fst;
    } kinds[] = {{false, false}, {true, false}, {true, true}};
    u32 expected = 0;
    for (u32 type : {3u, 4u, 5u}) {
        for (const Kind& k : kinds) {
            GifPacket p;
            p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(GS_PRIM, fixtures::gs_prim(type, true, k.textured, false, k.fst));
            for (u32 i = 0; i < 6; ++i) {
                p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(GS_RGBAQ, 0x80000000u | i | (u64)f2u(1.0f) << 32);
                if (k.textured && k.fst) p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(GS_UV, (i * 16) | (u64)(i * 32) << 16);
                if (k.textured && !k.fst)
                    p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(GS_ST, f2u(0.125f * i) | (u64)f2u(0.25f * i) << 32);
                p.tag(1, false, GifPacket::PACKED, 1, 0xE)
                    .ad(GS_XYZ2, fixtures::gs_xyz(16 * (10 + 7 * i), 16 * (20 + 11 * (i % 2)), 0));
            }
            send(p);
            expected += type == 3 ? 6 : 12;  // a list of two, a strip or fan of four
        }
    }
    EXPECT_EQ(current()->vertex_count, expected);
    const DrawVertex& v = current()->vertices[1];
    EXPECT_EQ(v.x, 17.0f);
    EXPECT_EQ(v.y, 31.0f);
}

}  // namespace
