// The element bases and the quad particle: construction, both halves, buffer flips, and the
// quad's colour, texture coordinates and default state.
#include "tests/guest/particle_elements/element_test.h"

namespace guest {
// Builds the element bases and the quad in guest memory and checks them through raw offsets and
// the log of calls. Vertex arrays come in two halves: a word in the object names the current one,
// and pointers near its start (+8 positions, +16 texture coordinates, +20 colours, +24 auxiliary)
// bind it. A flip switches halves, rebinds the pointers and carries the old half's vertices into
// the new one. The quad's constructor already flips once, so its tests write and read through the
// bound pointers instead of fixed offsets.
GUEST_DECLARE_EU(func_00191A10);
GUEST_DECLARE_EU(func_00191E60);
GUEST_DECLARE_EU(func_001926F0);
GUEST_DECLARE_EU(func_00192DA0);
GUEST_DECLARE_EU(func_00193410);
GUEST_DECLARE_EU(func_00190C20);
GUEST_DECLARE_EU(func_001912F0);
GUEST_DECLARE_EU(func_00191410);
GUEST_DECLARE_EU(func_00191580);
GUEST_DECLARE_EU(func_001916E0);
GUEST_DECLARE_EU(func_00191720);
}  // namespace guest

namespace element_test {
namespace {

// Offsets are bytes from the object; the strides count elements in one half, with 8-byte auxiliary
// entries and 4-byte colours. A zero uvs means that the base has no such array.
struct Base {
    const char* name;
    GuestFunction construct, flip;
    u32 draw_class, table, n, half, positions, aux, aux_stride, colours, colour_stride, uvs;
};
// The offsets follow from the sizes. For "4": positions 160 + 2 * 4 * 16 = 288, auxiliary 288 + 2
// * 4 * 8 = 352, coordinates 352 + 64 = 416, colours 416 + 2 * 4 * 4 = 448, where the half word
// sits. The last row has room for 14 vertices but is built with 5, and its halves are spaced by
// the count, not by the room.
const Base k_bases[] = {
    {"4", func_00193580, func_00193410, 0x002B4C60, 0x004CD170, 4, 448, 160, 288, 4, 416, 4, 352},
    {"5", func_00192EF0, func_00192DA0, 0x002B4080, 0x004CD130, 5, 480, 160, 320, 6, 416, 8, 0},
    {"50", func_00192090, func_00191E60, 0x002B4C60, 0x004CD0B0, 50, 3776, 160, 1760, 50, 3360, 52, 2560},
    {"14 of 5", func_00192850, func_001926F0, 0x002B4080, 0x004CD0F0, 5, 960, 160, 608, 6, 832, 8, 0},
};

class ElementBaseTest : public ElementTest {};

TEST_F(ElementBaseTest, BasesFillBothHalvesAndFlipsBindAndCopyTheOtherHalf) {
    for (const Base& b : k_bases) {
        SCOPED_TRACE(b.name);
        g_calls.clear();
        u32 obj = mem(4096);
        memset(g_ram + obj, 0xCD, 4096);
        memset(g_ram + obj, 0, 64);  // the draw class part, as its constructor leaves it
        EXPECT_EQ(run(ctx(), b.construct, obj, 5u), obj);
        EXPECT_EQ(calls_to(b.draw_class).at(0).a[1], 0u) << "no stream memory of the draw class's own";
        EXPECT_EQ(ld<u32>(ctx(), obj), b.table);
        EXPECT_EQ(ld<u32>(ctx(), obj + 64), b.table + 0x28);
        EXPECT_EQ(ld<u32>(ctx(), obj + b.half), 0u);
        // Runs over twice the vertex count, so the half that is not yet bound is checked as well.
        for (u32 i = 0; i < 2 * b.n; ++i) {
            EXPECT_EQ(ld_f(ctx(), obj + b.positions + 16 * i + 12), 1.0f);
            EXPECT_EQ(ld_f(ctx(), obj + b.positions + 16 * i), 0.0f);
        }
        for (u32 i = 0; i < 2 * b.colour_stride; ++i) EXPECT_EQ(ld<u32>(ctx(), obj + b.colours + 4 * i), 0x80808080u);
        for (u32 i = 0; i < 2 * b.aux_stride; ++i) EXPECT_EQ(ld<u64>(ctx(), obj + b.aux + 8 * i), 0u);

        run(ctx(), b.flip, obj, obj);
        EXPECT_EQ(ld<u32>(ctx(), obj + b.half), 1u);
        // Half 1 starts right after n positions of 16 bytes; for "4" that is 160 + 64 = 224.
        u32 half1 = obj + b.positions + 16 * b.n;
        EXPECT_EQ(ld<u32>(ctx(), obj + 8), half1) << "positions bound at half 1";
        EXPECT_EQ(ld<u32>(ctx(), obj + 20), obj + b.colours + 4 * b.colour_stride);
        if (b.uvs) {
            EXPECT_EQ(ld<u32>(ctx(), obj + 16), obj + b.uvs + 8 * b.n);
        }
        // What the game writes into the bound half is what the next flip carries over, and no
        // more: the rounding's extra colour stays.
        st_f(ctx(), half1 + 16 * (b.n - 1), 7.0f);
        u32 colour1 = obj + b.colours + 4 * b.colour_stride;
        // Fills the whole stride, padding included, so that a copy running past the vertex count
        // would show in the other half.
        for (u32 i = 0; i < b.colour_stride; ++i) st<u32>(ctx(), colour1 + 4 * i, 0x11223344u);
        run(ctx(), b.flip, obj, obj);
        EXPECT_EQ(ld<u32>(ctx(), obj + b.half), 0u);
        EXPECT_EQ(ld<u32>(ctx(), obj + 8), obj + b.positions);
        EXPECT_EQ(ld_f(ctx(), obj + b.positions + 16 * (b.n - 1)), 7.0f);
        EXPECT_EQ(ld<u32>(ctx(), obj + b.colours + 4 * (b.n - 1)), 0x11223344u);
        // With 5 vertices and a stride of 8, word 5 is the first padding colour and must keep its
        // constructed value. Where stride and count are equal there is no padding to look at.
        if (b.colour_stride > b.n) {
            EXPECT_EQ(ld<u32>(ctx(), obj + b.colours + 4 * b.n), 0x80808080u);
        }
    }
}

// The 14-vertex base fills its fixed arrays whole, whatever its count: 28 positions (+160), 28
// auxiliary elements (+608) and 32 colours (+832), up to the current-half word at +960.
TEST_F(ElementBaseTest, FourteenVertexBaseFillsItsArraysWhole) {
    // A count of 0 still has to give full arrays, and 14 is the largest count that is kept
    // unchanged.
    for (u32 n : {0u, 5u, 14u}) {
        SCOPED_TRACE(n);
        u32 obj = mem(1024);
        memset(g_ram + obj, 0xCD, 1024);
        run(ctx(), func_00192850, obj, n);
        for (u32 i = 0; i < 28; ++i) {
            EXPECT_EQ(ld_f(ctx(), obj + 160 + 16 * i), 0.0f) << i;
            EXPECT_EQ(ld_f(ctx(), obj + 160 + 16 * i + 12), 1.0f) << i;
            EXPECT_EQ(ld<u64>(ctx(), obj + 608 + 8 * i), 0u) << i;
        }
        for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ld<u32>(ctx(), obj + 832 + 4 * i), 0x80808080u) << i;
        EXPECT_EQ(ParticleElement14::half.get(ctx(), obj), 0u);
        EXPECT_EQ(ParticleElement14::count.get(ctx(), obj), n);
        EXPECT_EQ(ld<u32>(ctx(), obj + 976), 0xCDCDCDCDu) << "nothing written past the fields";
    }
}

TEST_F(ElementBaseTest, FourteenVertexBaseCutsALargerCountAndSizedBaseTakesTheLow16Bits) {
    u32 obj = mem(1024);
    run(ctx(), func_00192850, obj, 20u);
    EXPECT_EQ(ParticleElement14::count.get(ctx(), obj), 14u);
    // Colours round up to a multiple of four: 14 gives 16, as 5 gives 8 and 50 gives 52.
    EXPECT_EQ(ParticleElement14::colour_stride.get(ctx(), obj), 16u);
    EXPECT_EQ(ld<u32>(ctx(), obj + 976), 0u) << "nothing written past the arrays";

    u32 dyn = mem(256);
    run(ctx(), func_00191C60, dyn, 0x10005u);
    EXPECT_EQ(ParticleElementDyn::count.get(ctx(), dyn), 5u);
    auto alloc = calls_to(0x00100530);
    ASSERT_EQ(alloc.size(), 1u);
    // For 5 vertices one half takes 5 * 16 = 80 bytes of positions, 6 * 8 = 48 each for auxiliary
    // entries and coordinates, and 8 * 4 = 32 of colours. Both halves come to 416 bytes in a
    // single block.
    EXPECT_EQ(alloc[0].a[0], 2u * (80 + 48 + 48 + 32));
    u32 block = ParticleElementDyn::block.get(ctx(), dyn);
    // Each array keeps its two halves side by side, so the next array starts after twice the size
    // of one half: 160, then 256, then 352.
    EXPECT_EQ(ParticleElementDyn::positions.get(ctx(), dyn), block);
    EXPECT_EQ(ParticleElementDyn::aux.get(ctx(), dyn), block + 160);
    EXPECT_EQ(ParticleElementDyn::uvs.get(ctx(), dyn), block + 160 + 96);
    EXPECT_EQ(ParticleElementDyn::colours.get(ctx(), dyn), block + 160 + 192);
    st_f(ctx(), block + 16 * 4, 3.0f);
    run(ctx(), func_00191A10, dyn, dyn);
    EXPECT_EQ(ld<u32>(ctx(), dyn + 8), block + 80);
    EXPECT_EQ(ld_f(ctx(), block + 80 + 16 * 4), 3.0f);
}

class QuadTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        // The table has to be in place before the constructor runs, because the constructor calls
        // through it. The flip it is given is the four-vertex base's own.
        class_table(QuadParticle::table, 0x00193410, 3);
        q = mem(QuadParticle::size_of);
        run(ctx(), func_001918C0, q);
    }
    u32 q = 0;
};

TEST_F(QuadTest, ConstructorFlipsToHalfOneAndSetsFourVertices) {
    EXPECT_EQ(ld<u32>(ctx(), q), QuadParticle::table);
    EXPECT_EQ(ParticleElement4::half.get(ctx(), q), 1u);
    EXPECT_EQ(calls_to(slot(3, 28)).at(0).a[1], 4u);
    EXPECT_EQ(ld_f(ctx(), q + 476), 1.0f);
    EXPECT_EQ(QuadParticle::half_width.get(ctx(), q), 0.5f);
    // Both fields are moved off their defaults first, so the reset shows which one it restores.
    QuadParticle::flag.set(ctx(), q, 9);
    QuadParticle::half_width.set(ctx(), q, 4.0f);
    run(ctx(), func_001916E0, q);
    EXPECT_EQ(QuadParticle::half_width.get(ctx(), q), 0.5f);
    EXPECT_EQ(QuadParticle::flag.get(ctx(), q), 9u) << "the reset keeps the flag";
}

TEST_F(QuadTest, ColourBytesAreTheLowBitsOfTheFlooredProductUnclamped) {
    struct Case {
        f32 r, g, b, a;
        u32 word;
    } cases[] = {{1.0f, 1.0f, 1.0f, 0.5f, 0x7FFFFFFFu}, {1.5f, -0.5f, 0.0f, 1.01f, 0x0100807Eu}};
    u32 c = mem(16);
    for (const Case& k : cases) {
        st_f(ctx(), c, k.r);
        st_f(ctx(), c + 4, k.g);
        st_f(ctx(), c + 8, k.b);
        st_f(ctx(), c + 12, k.a);
        run(ctx(), func_00190C20, q, c);
        u32 colours = ld<u32>(ctx(), q + 20);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), colours + 4 * i), k.word) << i;
    }
}

// The edges are u + 1 and u + w - 1 over 256, and the same for v and h. A width of 1 at 80
// therefore gives left 81 and right 80, which is the mirrored case. The second function exchanges
// top and bottom.
TEST_F(QuadTest, TexelRectanglesSitOneTexelInsideEachEdge) {
    struct Case {
        GuestFunction fn;
        s32 u, v, w, h;
        f32 left, top, right, bottom;
    } cases[] = {
        {func_00191580, 0, 0, 256, 256, 1 / 256.0f, 1 / 256.0f, 255 / 256.0f, 255 / 256.0f},
        {func_00191410, 0, 0, 256, 256, 1 / 256.0f, 255 / 256.0f, 255 / 256.0f, 1 / 256.0f},
        {func_00191580, 80, 64, 1, 64, 81 / 256.0f, 65 / 256.0f, 80 / 256.0f, 127 / 256.0f},  // mirrored
    };
    for (const Case& k : cases) {
        run(ctx(), k.fn, q, k.u, k.v, k.w, k.h);
        u32 uv = ld<u32>(ctx(), q + 16);
        // Vertex order is left top, right top, left bottom, right bottom, two floats each.
        const f32 want[8] = {k.left, k.top, k.right, k.top, k.left, k.bottom, k.right, k.bottom};
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld_f(ctx(), uv + 4 * i), want[i]) << k.u << " " << i;
    }
    // This one takes fractions and has no inset: the last vertex lands at 0.25 + 0.125 and 0.5 +
    // 0.25.
    run(ctx(), func_001912F0, q, 0.25f, 0.5f, 0.125f, 0.25f);
    u32 uv = ld<u32>(ctx(), q + 16);
    EXPECT_EQ(ld_f(ctx(), uv + 24), 0.375f);
    EXPECT_EQ(ld_f(ctx(), uv + 28), 0.75f);
}

TEST_F(QuadTest, DefaultSetUpTurnsOnShadingTextureAndBlendAndOpensTheStripAtVertexTwo) {
    // Drops the calls logged during construction, so that entry 0 below belongs to the set-up.
    g_calls.clear();
    run(ctx(), func_00191720, q);
    EXPECT_EQ(calls_to(slot(3, 12)).at(0).a[1], 0x58u);
    u32 c = calls_to(slot(3, 88)).at(0).a[1];
    EXPECT_EQ(ld_f(ctx(), c + 12), 0.5f);
    u32 aux = ld<u32>(ctx(), q + 24);
    const u16 flags[4] = {0x8000, 0x8000, 0, 0};
    // The flag fills the top 16 bits, and comparing the whole 64-bit entry also requires the lower
    // 48 to be zero. Vertices 0 and 1 carry the flag, 2 and 3 do not.
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u64>(ctx(), aux + 8 * i), (u64)flags[i] << 48);
}

}  // namespace
}  // namespace element_test
