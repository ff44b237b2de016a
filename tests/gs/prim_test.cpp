// Primitive assembly: draw entries and vertices of every primitive type.
#include <gtest/gtest.h>

#include "tests/gs/gs_test_support.h"

namespace {

using fixtures::GifPacket;

struct V {
    f32 x, y;
};

// Each test starts from the same registers: a 640 pixel wide frame at page 0, a scissor of 640 x
// 448, no offset and depth at page 0. Tests feed GIF packets through draw and write, then look at
// the recorded vertices and entries of current().
class PrimTest : public gs_test::GsTest {
protected:
    void SetUp() override {
        GsTest::SetUp();
        GifPacket p;
        p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                     {GS_SCISSOR_1, fixtures::gs_scissor(0, 639, 0, 447)},
                     {GS_XYOFFSET_1, 0},
                     {GS_ZBUF_1, 0}});
        send(p);
    }

    // PRIM, then one XYZ2 per point (pixels), each with its colour when given.
    static void draw(u64 prim, std::initializer_list<V> points, std::initializer_list<u32> colours = {}, u32 z = 0) {
        GifPacket p;
        p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(GS_PRIM, prim);
        auto c = colours.begin();
        for (const V& v : points) {
            // The colour goes before its point because XYZ2 is the write that takes in the vertex.
            // Once the list runs out, or when it is empty, RGBAQ keeps its last value.
            if (c != colours.end()) p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(GS_RGBAQ, *c++ | (u64)f2u(1.0f) << 32);
            // XYZ2 counts in sixteenths of a pixel. Points must not be negative, as converting a
            // negative float to u32 is undefined; a point left of the origin needs XYOFFSET
            // instead.
            p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(GS_XYZ2, fixtures::gs_xyz((u32)(v.x * 16), (u32)(v.y * 16), z));
        }
        send(p);
    }
    static void write(std::initializer_list<std::pair<u32, u64>> regs) {
        GifPacket p;
        p.ad_packet(regs);
        send(p);
    }
    static const DrawVertex& vertex(u32 i) { return current()->vertices[i]; }
    static const DrawEntry& entry(u32 i) { return current()->draws[i]; }
    // Exact comparison is enough: halves and sixteenths of a pixel are exact in binary floating
    // point.
    static void expect_xy(u32 i, f32 x, f32 y) {
        EXPECT_EQ(vertex(i).x, x) << "vertex " << i;
        EXPECT_EQ(vertex(i).y, y) << "vertex " << i;
    }
};

TEST_F(PrimTest, StripOfFiveVerticesIsThreeTrianglesInOneEntry) {
    draw(fixtures::gs_prim(4, true), {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}}, {1, 2, 3, 4, 5});
    ASSERT_EQ(current()->draw_count, 1u);
    EXPECT_EQ(entry(0).first_vertex, 0u);
    EXPECT_EQ(entry(0).vertex_count, 9u);
    // Each vertex after the second closes a triangle with the two before it: (1, 2, 3), (2, 3, 4),
    // (3, 4, 5), written out as a plain list. The third number is the red byte, here the vertex's
    // position in the strip.
    const f32 expect[9][3] = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}, {0, 10, 3}, {10, 10, 4}, {0, 20, 5}};
    for (u32 i = 0; i < 9; ++i) {
        expect_xy(i, expect[i][0], expect[i][1]);
        EXPECT_EQ(vertex(i).r, expect[i][2]) << i;  // Gouraud: each its own colour
    }
}

TEST_F(PrimTest, FlatTrianglesTakeTheLastColourAndFansKeepTheirCentre) {
    draw(fixtures::gs_prim(5), {{5, 5}, {10, 0}, {10, 10}, {0, 10}}, {0x11, 0x22, 0x33, 0x44});
    ASSERT_EQ(current()->vertex_count, 6u);
    // The fan's triangles are (1, 2, 3) and (1, 3, 4). Without Gouraud shading the vertex that
    // completes a triangle colours all of it, so the shared centre appears once as 0x33 and once
    // as 0x44.
    const f32 expect[6][3] = {{5, 5, 0x33}, {10, 0, 0x33}, {10, 10, 0x33}, {5, 5, 0x44}, {10, 10, 0x44}, {0, 10, 0x44}};
    for (u32 i = 0; i < 6; ++i) {
        expect_xy(i, expect[i][0], expect[i][1]);
        EXPECT_EQ(vertex(i).r, expect[i][2]) << i;
    }
    // The centre and the newest vertex stay queued for a next triangle.
    EXPECT_EQ(g_gs_regs.queue_count, 2);
}

TEST_F(PrimTest, SpriteCornersTakeTheSecondVertexColour) {
    u32 c0 = 0x80102030, c1 = 0x40506070;
    draw(fixtures::gs_prim(6), {{10, 20}, {30, 40}}, {c0, c1}, 0x1234);
    ASSERT_EQ(current()->vertex_count, 6u);
    // Two corners become two triangles sharing the diagonal from top right to bottom left.
    const V corners[6] = {{10, 20}, {30, 20}, {10, 40}, {30, 20}, {30, 40}, {10, 40}};
    for (u32 i = 0; i < 6; ++i) {
        expect_xy(i, corners[i].x, corners[i].y);
        // Red is the lowest byte of the register, so 0x40506070 reads as 0x70, 0x60, 0x50 and
        // alpha 0x40.
        EXPECT_EQ(vertex(i).r, 0x70);
        EXPECT_EQ(vertex(i).g, 0x60);
        EXPECT_EQ(vertex(i).b, 0x50);
        EXPECT_EQ(vertex(i).a, 0x40);
        EXPECT_EQ(vertex(i).z, (f32)(0x1234 / 4294967296.0));
        EXPECT_EQ(vertex(i).reserved0, 0u);
        EXPECT_EQ(vertex(i).reserved1, 0u);
    }
}

TEST_F(PrimTest, SpriteTextureCoordinatesFollowTheirAxis) {
    // UV mode: U follows x, V follows y.
    GifPacket p;
    p.ad_packet({{GS_PRIM, fixtures::gs_prim(6, false, true, false, true)},
                 {GS_UV, 0 | 16u << 16},
                 {GS_XYZ2, fixtures::gs_xyz(0, 0, 0)},
                 {GS_UV, 160 | 320u << 16},
                 {GS_XYZ2, fixtures::gs_xyz(16 * 8, 16 * 8, 0)}});
    send(p);
    ASSERT_EQ(current()->vertex_count, 6u);
    // UV has four fraction bits and V starts at bit 16, so 160 is 10 and 320 is 20. The mixed
    // corners take U from one vertex and V from the other.
    const f32 st[6][2] = {{0, 1}, {10, 1}, {0, 20}, {10, 1}, {10, 20}, {0, 20}};
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(vertex(i).s, st[i][0]) << i;
        EXPECT_EQ(vertex(i).t, st[i][1]) << i;
        EXPECT_EQ(vertex(i).q, 1.0f);
    }
    // ST mode: S, T and Q as the registers held them.
    GifPacket s;
    s.ad_packet({{GS_PRIM, fixtures::gs_prim(6, false, true)},
                 {GS_ST, (u64)f2u(0.25f) | (u64)f2u(0.5f) << 32},
                 {GS_RGBAQ, (u64)f2u(2.0f) << 32},
                 {GS_XYZ2, fixtures::gs_xyz(0, 0, 0)},
                 {GS_ST, (u64)f2u(0.75f) | (u64)f2u(1.0f) << 32},
                 {GS_RGBAQ, (u64)f2u(4.0f) << 32},
                 {GS_XYZ2, fixtures::gs_xyz(16, 16, 0)}});
    send(s);
    const DrawVertex& a = vertex(6);
    const DrawVertex& m = vertex(7);
    EXPECT_EQ(a.s, 0.25f);
    EXPECT_EQ(a.t, 0.5f);
    EXPECT_EQ(a.q, 4.0f);  // Q of the second vertex
    EXPECT_EQ(m.s, 0.75f);
    EXPECT_EQ(m.t, 0.5f);
}

TEST_F(PrimTest, ConsecutiveSpritesMergeUntilTheStateChanges) {
    draw(fixtures::gs_prim(6), {{0, 0}, {10, 10}});
    draw(fixtures::gs_prim(6), {{20, 0}, {30, 10}});
    ASSERT_EQ(current()->draw_count, 1u);
    EXPECT_EQ(entry(0).vertex_count, 12u);
    // The second sprite wrote PRIM again with the same value and still merged; a different ALPHA_1
    // starts a new entry, whose vertices follow the first 12.
    write({{GS_ALPHA_1, 0x44}});
    draw(fixtures::gs_prim(6), {{40, 0}, {50, 10}});
    ASSERT_EQ(current()->draw_count, 2u);
    EXPECT_EQ(entry(1).first_vertex, 12u);
    EXPECT_EQ(entry(1).vertex_count, 6u);
    EXPECT_EQ(entry(1).alpha_lo, 0x44u);
}

TEST_F(PrimTest, PointsAndLinesBecomeHalfPixelQuads) {
    draw(fixtures::gs_prim(0), {{100, 50}}, {0x01020304});
    ASSERT_EQ(current()->vertex_count, 6u);
    // E, G, F, F, G, H with the one vertex as both ends.
    const V expect_point[6] = {{99.5f, 49.5f}, {99.5f, 50.5f}, {100.5f, 49.5f}, {100.5f, 49.5f}, {99.5f, 50.5f}, {100.5f, 50.5f}};
    for (u32 i = 0; i < 6; ++i) expect_xy(i, expect_point[i].x, expect_point[i].y);

    draw(fixtures::gs_prim(1), {{0, 0}, {10, 4}}, {0x10, 0x20});
    // The first end gives the two corners half a pixel above it, the second end the two half a
    // pixel below, so the quad leans with the line. (10, 4) becomes (9.5, 4.5) and (10.5, 4.5).
    const V line[6] = {{-0.5f, -0.5f}, {9.5f, 4.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {9.5f, 4.5f}, {10.5f, 4.5f}};
    for (u32 i = 0; i < 6; ++i) {
        expect_xy(6 + i, line[i].x, line[i].y);
        EXPECT_EQ(vertex(6 + i).r, 0x20);
    }
    // A line strip of three vertices is two lines, the second starting where the first ended.
    draw(fixtures::gs_prim(2), {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(current()->vertex_count, 24u);
    // Vertices 12 to 17 are the first line of the strip; 18 opens the second, whose start (10, 0)
    // gives (9.5, -0.5).
    expect_xy(18, 9.5f, -0.5f);
    EXPECT_EQ(g_gs_regs.queue_count, 1);
}

TEST_F(PrimTest, OffsetsDepthFormatsAndTypeSeven) {
    write({{GS_XYOFFSET_1, fixtures::gs_xyoffset(2048 * 16, 2048 * 16)}});
    GifPacket p;
    p.ad_packet({{GS_PRIM, fixtures::gs_prim(0)}, {GS_XYZ2, fixtures::gs_xyz(2048 * 16 + 8, 2048 * 16 + 8, 0x80000000u)}});
    send(p);
    expect_xy(0, 0.0f, 0.0f);  // the square's first corner: (0.5, 0.5) minus half a pixel
    EXPECT_EQ(vertex(1).x, 0.0f);
    EXPECT_EQ(vertex(5).x, 1.0f);
    EXPECT_EQ(vertex(0).z, 0.5f);
    struct Case {
        u32 zpsm, z;
    } cases[] = {{PSMZ24, 0x800000}, {PSMZ16, 0x8000}, {PSMZ16S, 0x4000}};
    // Z is divided by the range of its format: 0x800000 / 2^24 and 0x8000 / 2^16 are 0.5, 0x4000 /
    // 2^16 is 0.25.
    const f32 depth[] = {0.5f, 0.5f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        write({{GS_ZBUF_1, (u64)cases[i].zpsm << 24}});
        u32 at = current()->vertex_count;
        GifPacket q;
        q.ad_packet({{GS_XYZ2, fixtures::gs_xyz(0, 0, cases[i].z)}});
        send(q);
        EXPECT_EQ(vertex(at).z, depth[i]);
    }
    u32 draws = current()->draw_count;
    // Three vertices would complete a primitive of any type from 0 to 6, so the unchanged count
    // shows that type 7 draws nothing.
    write({{GS_PRIM, 7}, {GS_XYZ2, 0}, {GS_XYZ2, 0}, {GS_XYZ2, 0}});
    EXPECT_EQ(current()->draw_count, draws);
}

TEST_F(PrimTest, EntryTakesEveryFieldFromTheSelectedContext) {
    // The scissor of context 1 gets other values, so an entry that read the wrong context would
    // show 1 to 4 in its scissor fields.
    write({{GS_FRAME_2, fixtures::gs_frame(0x1AB, 0x15, 0x02, 0xF0F0F0F0)},
           {GS_ZBUF_2, 0x77 | (u64)PSMZ24 << 24},
           {GS_TEST_2, 1 | 5 << 1 | 0x80 << 4 | 2 << 12 | 1 << 16 | 2 << 17},
           {GS_ALPHA_2, 0x1122334455667788ull},
           {GS_TEX0_2, fixtures::gs_tex0(0x2000 + 3, 4, PSMCT32, 11, 3, 1, 2)},
           {GS_TEX1_2, 1 << 5},
           {GS_CLAMP_2, 2 | 1 << 2 | 8ull << 4 | 100ull << 14},
           {GS_SCISSOR_2, fixtures::gs_scissor(0x7FF, 5, 6, 7)},
           {GS_FBA_2, 1},
           {GS_SCISSOR_1, fixtures::gs_scissor(1, 2, 3, 4)}});
    draw(fixtures::gs_prim(6, false, true, true, false, 1), {{0, 0}, {4, 4}});
    ASSERT_EQ(current()->draw_count, 1u);
    const DrawEntry& e = entry(0);
    EXPECT_EQ(e.fbp, 0x1ABu);
    EXPECT_EQ(e.fbw, 0x15u);
    EXPECT_EQ(e.frame_psm, 2u);
    EXPECT_EQ(e.fbmsk, 0xF0F0F0F0u);
    EXPECT_EQ(e.zbp, 0x77u);
    EXPECT_EQ(e.z_psm, 1u);  // the low 4 bits of PSMZ24
    EXPECT_EQ(e.depth_write, 1u);
    // ZTST 2 with the test enabled is stored as 3; the second draw below has ZTST 0 and gets 1.
    EXPECT_EQ(e.depth_test, 3u);
    EXPECT_EQ(e.abe, 1u);
    EXPECT_EQ(e.alpha_lo, 0x55667788u);
    EXPECT_EQ(e.alpha_hi, 0x11223344u);
    EXPECT_EQ(e.ate, 1u);
    EXPECT_EQ(e.atst, 5u);
    EXPECT_EQ(e.aref, 0x80u);
    EXPECT_EQ(e.afail, 2u);
    EXPECT_EQ(e.tme, 1u);
    EXPECT_EQ(e.tfx, 2u);
    EXPECT_EQ(e.tcc, 1u);
    EXPECT_EQ(e.fst, 0u);
    EXPECT_GE(e.texture, 1);  // a slot of the texture registry
    // 2^11 would be 2048, but the size is limited to 1024; the height is 2^3.
    EXPECT_EQ(e.texture_width, 1024u);
    EXPECT_EQ(e.texture_height, 8u);
    EXPECT_EQ(e.bilinear, 1u);
    EXPECT_EQ(e.clamp_u, 1u);
    EXPECT_EQ(e.clamp_v, 1u);
    // U is in region clamp and takes its bounds from CLAMP_2. V is in plain clamp, so its bounds
    // stay open at 0 to 4096.
    EXPECT_EQ(e.minu, 8.0f);
    EXPECT_EQ(e.maxu, 100.0f);
    EXPECT_EQ(e.minv, 0.0f);
    EXPECT_EQ(e.maxv, 4096.0f);
    EXPECT_EQ(e.scax0, 0x7FFu);
    EXPECT_EQ(e.scax1, 5u);
    EXPECT_EQ(e.scay0, 6u);
    EXPECT_EQ(e.scay1, 7u);
    EXPECT_EQ(e.fba, 1u);
    EXPECT_EQ(e.reserved, 0u);

    // Context 1, untextured, ZMSK set: no depth write, no texture fields, no region clamp.
    write({{GS_ZBUF_1, 1ull << 32}, {GS_TEST_1, 1 << 16}});
    draw(fixtures::gs_prim(6), {{0, 0}, {4, 4}});
    const DrawEntry& f = entry(1);
    EXPECT_EQ(f.depth_write, 0u);
    EXPECT_EQ(f.depth_test, 1u);
    EXPECT_EQ(f.texture_width, 0u);
    EXPECT_EQ(f.minu, -1.0f);
    EXPECT_EQ(f.maxu, 0.0f);
    EXPECT_EQ(f.scax0, 1u);
}

TEST_F(PrimTest, ATextureInARenderTargetNeverMerges) {
    write({{GS_FRAME_1, fixtures::gs_frame(5, 10)}});
    draw(fixtures::gs_prim(6), {{0, 0}, {8, 8}});
    // FRAME counts pages and TEX0 counts blocks, so block 5 * 32 is the start of the frame just
    // drawn at page 5.
    write({{GS_FRAME_1, fixtures::gs_frame(0, 10)}, {GS_TEX0_1, fixtures::gs_tex0(5 * 32, 10, PSMCT32, 6, 6)}});
    draw(fixtures::gs_prim(6, false, true), {{0, 0}, {8, 8}});
    draw(fixtures::gs_prim(6, false, true), {{8, 0}, {16, 8}});
    ASSERT_EQ(current()->draw_count, 3u);
    // A render target is stored as -2 minus its page, here -7, so the sign tells it from a slot of
    // the texture registry, which is positive.
    EXPECT_EQ(entry(1).texture, -2 - 5);
    EXPECT_EQ(entry(2).texture, -2 - 5);
    // A 16-bit texture at the same place is looked up, not taken from the target.
    write({{GS_TEX0_1, fixtures::gs_tex0(5 * 32, 10, PSMCT16, 6, 6)}});
    draw(fixtures::gs_prim(6, false, true), {{0, 0}, {8, 8}});
    EXPECT_GE(entry(3).texture, 1);
    EXPECT_EQ(g_gs_render_target_pages[5], 1);
    EXPECT_EQ(g_gs_render_target_pages[0], 1);
}

TEST_F(PrimTest, WidescreenHints) {
    write({{GS_TEX0_1, fixtures::gs_tex0(1, 4, PSMCT32, 6, 6)}});  // not a render target
    // A full-width untextured fill: no hints.
    draw(fixtures::gs_prim(6), {{0, 0}, {640, 448}});
    const DrawEntry& fill = entry(0);
    EXPECT_EQ(fill.wide_layer + fill.wide_edge + fill.wide_band + fill.wide_battle + fill.wide_overhang, 0u);

    // A textured band across the width, short compared with the scissor: layer and band.
    draw(fixtures::gs_prim(6, false, true), {{0, 100}, {640, 120}});
    EXPECT_EQ(entry(1).wide_layer, 1u);
    EXPECT_EQ(entry(1).wide_band, 1u);
    EXPECT_EQ(entry(1).wide_overhang, 0u);
    EXPECT_EQ(entry(1).wide_battle, 0u);

    // A small sprite: layer only. Hints take part in merging.
    draw(fixtures::gs_prim(6), {{10, 10}, {20, 20}});
    draw(fixtures::gs_prim(6), {{30, 10}, {40, 20}});
    ASSERT_EQ(current()->draw_count, 3u);
    EXPECT_EQ(entry(2).wide_layer, 1u);
    EXPECT_EQ(entry(2).wide_band, 0u);
    EXPECT_EQ(entry(2).vertex_count, 12u);

    // Textured, reaching a sixth beyond both sides over the scissor's full height: overhang. A
    // tall draw across the width is a band only when its texture is plain.
    for (u32 i = 0; i < 8 * 8192; ++i) g_gs_local[i] = (u8)(i * 37);
    gs_page_touch(0, 8 * 32);
    write({{GS_XYOFFSET_1, fixtures::gs_xyoffset(2048 * 16, 2048 * 16)}});
    // The sprite runs from -120 to 760 after the offset. 120 pixels on each side exceed a sixth of
    // 640, about 107.
    draw(fixtures::gs_prim(6, false, true), {{2048 - 120, 2048}, {2048 + 760, 2048 + 448}});
    EXPECT_EQ(entry(3).wide_overhang, 1u);
    EXPECT_EQ(entry(3).wide_band, 0u);
    // The same draw over one repeated byte: the texture is plain now, and the band hint appears.
    memset(g_gs_local, 0x40, 8 * 8192);
    gs_page_touch(0, 8 * 32);
    draw(fixtures::gs_prim(6, false, true), {{2048 - 120, 2048}, {2048 + 760, 2048 + 448}});
    write({{GS_XYOFFSET_1, 0}});
    EXPECT_EQ(entry(4).wide_band, 1u);

    // From PATH1 any draw gets only the edge hint.
    alignas(16) static u8 vu1[16384];
    GifPacket p;
    // PRIM comes in the tag itself, followed by two loops of one XYZ2 each, forming a sprite at x
    // 600 to 610.
    p.tag(2, true, GifPacket::PACKED, 1, 0xE, true, fixtures::gs_prim(6));
    p.ad(GS_XYZ2, fixtures::gs_xyz(16 * 600, 0, 0)).ad(GS_XYZ2, fixtures::gs_xyz(16 * 610, 16 * 10, 0));
    memcpy(vu1, p.data(), p.qwords() * 16);
    gif_path1(vu1, 0);
    EXPECT_EQ(entry(5).wide_edge, 1u);
    EXPECT_EQ(entry(5).wide_layer, 0u);

    // A scissor not starting at 0 turns every hint off.
    write({{GS_SCISSOR_1, fixtures::gs_scissor(8, 639, 0, 447)}});
    draw(fixtures::gs_prim(6), {{10, 10}, {20, 20}});
    EXPECT_EQ(entry(5).wide_layer, 0u);
}

TEST_F(PrimTest, SoftwarePathRecordsNothingButCountsPrimitives) {
    g_gpu_path = 0;
    u64 before = g_gs_primitives[0];
    draw(fixtures::gs_prim(4), {{0, 0}, {10, 0}, {0, 10}, {10, 10}});
    draw(fixtures::gs_prim(6), {{0, 0}, {10, 10}});
    draw(fixtures::gs_prim(0), {{3, 3}});
    EXPECT_EQ(current()->draw_count, 0u);
    // A strip of four vertices is two triangles, the sprite and the point one each: 4 in total,
    // counted though nothing is recorded.
    EXPECT_EQ(g_gs_primitives[0], before + 4);
    EXPECT_EQ(g_gs_regs.queue_count, 0);
    g_gpu_path = 1;
    before = g_gs_primitives[1];
    draw(fixtures::gs_prim(3), {{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(g_gs_primitives[1], before + 1);
}

}  // namespace
