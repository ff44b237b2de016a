// The strip elements: storage, vertex updates of both strip classes and the offset getters.
#include <cmath>

#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// Each name carries the function's address in the European release and the second number is its
// address in the Japanese one, so a test calls the same name after release(0) or release(1).
GUEST_DECLARE2(func_0014B430, 0x0014B430, 0x0014B630);
GUEST_DECLARE2(func_0014BE80, 0x0014BE80, 0x0014C080);
GUEST_DECLARE2(func_0014C760, 0x0014C760, 0x0014C970);
GUEST_DECLARE2(func_0014C800, 0x0014C800, 0x0014CA10);
GUEST_DECLARE2(func_0014BAD0, 0x0014BAD0, 0x0014BCD0);
GUEST_DECLARE2(func_0014B840, 0x0014B840, 0x0014BA40);
GUEST_DECLARE2(func_0014B310, 0x0014B310, 0x0014B510);
GUEST_DECLARE2(func_0014B980, 0x0014B980, 0x0014BB80);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

// The colours start 16 bytes into their block because the array has a 16-byte header. The
// destructor test relies on this when it expects k_colours - 16 to be freed.
const u32 k_strip = 0x00600000, k_packet = 0x00610000, k_staging = 0x00620000, k_offsets = 0x00630000,
          k_colours = 0x00640010, k_coords = 0x00650000, k_texture = 0x00660000;

// The fixture builds a strip directly in guest memory, so the update, getter and destructor tests
// don't depend on the storage function. Only the storage test goes through func_0014B840.
class StripTest : public ElementTest {
protected:
    // A strip of n vertices set up by hand: offsets, colours (white), coordinates and a packet.
    void strip(u32 n, bool textured) {
        clear(k_strip, 0x100);
        // The 384 bytes hold eight textured records of 48 bytes or twelve plain ones of 32. Larger
        // strips would need more cleared here.
        clear(k_staging, 48 * 8);
        StripElement::count.set(ctx(), k_strip, (u16)n);
        StripElement::offsets.set(ctx(), k_strip, k_offsets);
        StripElement::colours.set(ctx(), k_strip, k_colours);
        // Scale and y factor have to be 1, since the cleared element would otherwise multiply
        // every offset by 0.
        StripElement::scale.set(ctx(), k_strip, 1.0f);
        StripElement::y_factor.set(ctx(), k_strip, 1.0f);
        StripElement::packet.set(ctx(), k_strip, k_packet);
        Element2D::stretch.set(ctx(), k_strip, 1);
        for (u32 i = 0; i < n; ++i) {
            offset(i, 0.0f, 0.0f);
            for (u32 k = 0; k < 4; ++k) st_f(ctx(), k_colours + 16 * i + 4 * k, 1.0f);
            st_f(ctx(), k_coords + 8 * i, 0.0f);
            st_f(ctx(), k_coords + 8 * i + 4, 0.0f);
        }
        clear(k_packet, 64);
        // The packet's table pointer sits at +8. Every slot used through it lands in the same
        // fake, counted under k_methods + 4 * 3, so tests tell slots apart by order and arguments,
        // not by address.
        st<u32>(ctx(), k_packet + 8, vtable(3));
        // The two packet classes keep the pointer to their vertex records at different places. In
        // the textured one +44 holds the texture's register object, so the pointer moves to +48.
        st<u32>(ctx(), k_packet + (textured ? 48 : 44), k_staging);
        if (textured) TexturedStripElement::coords.set(ctx(), k_strip, k_coords);
    }
    void offset(u32 i, f32 x, f32 y) {
        st_f(ctx(), k_offsets + 8 * i, x);
        st_f(ctx(), k_offsets + 8 * i + 4, y);
    }
    // Reads the first words of vertex record i as floats; size is the record's stride, 32 for a
    // plain strip and 48 for a textured one. The name hides e2d_test::record inside the tests of
    // this fixture.
    std::vector<f32> record(u32 i, u32 size, u32 words) {
        std::vector<f32> out;
        for (u32 k = 0; k < words; ++k) out.push_back(ld_f(ctx(), k_staging + size * i + 4 * k));
        return out;
    }
};

TEST_F(StripTest, VerticesAreTurnedScaledAndPlacedInBothReleases) {
    // In the first case the offset (10, -4) is doubled, and only y also takes the factor 0.5. That
    // adds (20, -4) to the position (100, 50) and gives (120, 46). The gx column is the finished
    // getter value, while gy is still unscaled: the check multiplies it by scale and factor.
    struct Case {
        f32 angle, ox, oy, scale, factor;
        f32 x, y;    // the vertex
        f32 gx, gy;  // the getters: the offset turned and scaled, no position
    };
    // The cosine of this float is about -4.4e-8 rather than 0. The x getter must return exactly
    // that, so the table computes it, while in the vertex it vanishes when added to 100.
    const f32 half_pi = 1.57079637f;
    const Case cases[] = {
        {0.0f, 10.0f, -4.0f, 2.0f, 0.5f, 120.0f, 46.0f, 20.0f, -4.0f},
        {-0.0f, 10.0f, -4.0f, 2.0f, 0.5f, 120.0f, 46.0f, 20.0f, -4.0f},
        {half_pi, 1.0f, 0.0f, 1.0f, 1.0f, 100.0f, 51.0f, std::cos(half_pi), 1.0f},
    };
    // The update reaches the render-state and video-mode functions, which have no Japanese
    // address yet: the getters run in both releases, the update in the European one.
    for (int r : {0, 1}) {
        release(r);
        for (const Case& c : cases) {
            strip(2, false);
            Element2D::x.set(ctx(), k_strip, 100.0f);
            Element2D::y.set(ctx(), k_strip, 50.0f);
            Element2D::depth.set(ctx(), k_strip, 3.0f);
            StripElement::angle.set(ctx(), k_strip, c.angle);
            StripElement::scale.set(ctx(), k_strip, c.scale);
            StripElement::y_factor.set(ctx(), k_strip, c.factor);
            // Vertex 1 carries the offset and vertex 0 stays at zero, so a getter or an update
            // that ignored the index would give a different result.
            offset(1, c.ox, c.oy);
            call(ctx(), func_0014C800, 0, k_strip, 1u);
            EXPECT_EQ(ret_f_of(ctx()), c.gx) << r << " " << c.angle;
            call(ctx(), func_0014C760, 0, k_strip, 0x10001u);  // the low 16 bits index
            EXPECT_EQ(ret_f_of(ctx()), c.gy * c.scale * c.factor);
            if (r == 1) continue;
            // The fourth word is filled with ones first, so the zero read back below shows that
            // the update writes it and does not just leave cleared memory.
            st<u32>(ctx(), k_staging + 32 + 12, 0xFFFFFFFF);
            call(ctx(), func_0014B430, 0, k_strip);
            EXPECT_EQ(record(1, 32, 3), (std::vector<f32>{c.x, c.y, 3.0f})) << c.angle;
            EXPECT_EQ(ld<u32>(ctx(), k_staging + 32 + 12), 0u);
            // The last four words of a plain record are the colour. From a white vertex red stays
            // 1.0 and only alpha is halved.
            EXPECT_EQ(record(1, 32, 8)[7], 0.5f);  // alpha halved, colour as it stands
            EXPECT_EQ(record(1, 32, 8)[4], 1.0f);
        }
    }
}

TEST_F(StripTest, FiftyHertzStretchesTheWholeY) {
    // The stretch is 256/224, so y = 224 becomes 256. It needs both a video answer of 0 and the
    // element's flag; with either one missing, y stays 224.
    struct Case {
        u32 video;
        u8 flag;
        f32 y;
    };
    for (Case c : {Case{0, 1, 256.0f}, Case{0, 0, 224.0f}, Case{1, 1, 224.0f}}) {
        strip(1, false);
        // Sets what the faked video-mode function answers. It has to be in place before the
        // update, which asks for it.
        g_returns[0x002BFA70] = c.video;
        Element2D::y.set(ctx(), k_strip, 224.0f);
        Element2D::stretch.set(ctx(), k_strip, c.flag);
        call(ctx(), func_0014B430, 0, k_strip);
        EXPECT_EQ(record(0, 32, 2)[1], c.y) << c.video << " " << (int)c.flag;
    }
}

TEST_F(StripTest, TexturedRecordsDivideByThePowerOfTwoExtent) {
    struct Case {
        u16 width, height;
        f32 w2, h2;
    };
    // Each extent is rounded up to a power of two, but never below 2: 100 becomes 128, 3 becomes 4
    // and 1 becomes 2, while 64 and 1024 stay. For 100 x 64 the coordinates (32, 16) become (0.25,
    // 0.25). Dividing by powers of two is exact, so the floats can be compared for equality.
    for (Case c : {Case{100, 64, 128.0f, 64.0f}, Case{1, 2, 2.0f, 2.0f}, Case{3, 1024, 4.0f, 1024.0f}}) {
        strip(1, true);
        clear(k_texture, 64);
        TexturedStripElement::texture.set(ctx(), k_strip, k_texture);
        TextureImage::width.set(ctx(), k_texture, c.width);
        TextureImage::height.set(ctx(), k_texture, c.height);
        TextureImage::texture_regs.set(ctx(), k_texture, 0x00670000);
        st_f(ctx(), k_coords, 32.0f);
        st_f(ctx(), k_coords + 4, 16.0f);
        call(ctx(), func_0014BE80, 0, k_strip);
        // A textured record is position and depth, a zero word, the colour, then the two
        // coordinates followed by 1 and 1. Here all four colour parts are halved, unlike the plain
        // strip, where only alpha is.
        EXPECT_EQ(record(0, 48, 12), (std::vector<f32>{0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 32.0f / c.w2, 16.0f / c.h2, 1, 1}))
            << c.width << "x" << c.height;
        EXPECT_EQ(ld<u32>(ctx(), k_packet + 44), 0x00670000u);
    }
    // No texture: coordinates pass through and the packet keeps the last register object.
    strip(1, true);
    // strip() has just cleared the packet, so a register object is planted again to show that an
    // update without a texture leaves it alone.
    st<u32>(ctx(), k_packet + 44, 0x00670000);
    st_f(ctx(), k_coords, 3.0f);
    call(ctx(), func_0014BE80, 0, k_strip);
    EXPECT_EQ(record(0, 48, 9)[8], 3.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_packet + 44), 0x00670000u);
}

TEST_F(StripTest, TexaFromTheFirstAlphaAndPrimBitsConsumed) {
    struct Case {
        u32 count;
        f32 alpha;
        u32 a;
    };
    // The value is alpha times 128, cut to a whole number: 0.999 gives 127.87 and so 127. At 2.0
    // the product 256 no longer fits eight bits and comes out as 0. With no vertices the value is
    // 0, even though the colour array still holds 1.0.
    for (Case c : {Case{2, 1.0f, 128}, Case{2, 2.0f, 0}, Case{2, 0.999f, 127}, Case{0, 1.0f, 0}}) {
        strip(2, false);
        StripElement::count.set(ctx(), k_strip, (u16)c.count);
        // Changes only the first vertex's alpha. The second keeps 1.0, so the cases other than 1.0
        // show which vertex is read.
        st_f(ctx(), k_colours + 12, c.alpha);
        Element2D::prim_set.set(ctx(), k_strip, 64);
        Element2D::prim_clear.set(ctx(), k_strip, 8);
        g_calls.clear();
        call(ctx(), func_0014B430, 0, k_strip);
        const Call t = calls_to(0x002B0F60).at(0);
        EXPECT_EQ(t.a[0], k_strip + 48);
        EXPECT_EQ(t.a[1], c.a) << c.count << " " << c.alpha;
        EXPECT_EQ(t.a[2], 0u);
        EXPECT_EQ(t.a[3], c.a);
        // slot +52 clears, then slot +48 sets, both through the one fake method of the packet
        auto prim = calls_to(k_methods + 12);
        ASSERT_EQ(prim.size(), 2u);
        EXPECT_EQ(prim[0].a[1], 8u);
        EXPECT_EQ(prim[1].a[1], 64u);
        // The update zeroes both words once they are passed on, so the second update below must
        // not call the packet's method at all.
        EXPECT_EQ(Element2D::prim_set.get(ctx(), k_strip), 0u);
        EXPECT_EQ(Element2D::prim_clear.get(ctx(), k_strip), 0u);
        g_calls.clear();
        call(ctx(), func_0014B430, 0, k_strip);
        EXPECT_TRUE(calls_to(k_methods + 12).empty());
    }
}

TEST_F(StripTest, StorageForNVerticesAndAFailedPacketIsNotAttached) {
    // Allocation of the arrays: a 16-byte header before the colours, as the object array gives it.
    static u32 s_fail_packet;
    // The flag is static because the fakes are lambdas without captures, which is what lets them
    // serve as plain function pointers. A static keeps its value between runs of the test, hence
    // the reset.
    s_fail_packet = 0;
    // Hands out memory by moving g_heap forward, with sizes rounded up to 16: a request for 24
    // bytes takes 32, which keeps the next block aligned.
    auto array_alloc = [](GuestContext* c, u32) {
        u32 size = (arg<0>(c) + 15) & ~15u, block = g_heap;
        g_heap += size;
        ret(c, block);
    };
    // Answers the address behind the 16-byte header but runs no element constructor, so the alphas
    // of 1.0 checked below have to come from the storage function itself.
    auto object_array = [](GuestContext* c, u32) { ret(c, arg<0>(c) + 16); };
    // Only this allocator can fail, so the failing round still gets its arrays and lacks just the
    // packet.
    auto alloc = [](GuestContext* c, u32) {
        if (s_fail_packet != 0) {
            ret(c, 0u);
            return;
        }
        u32 block = g_heap;
        g_heap += 64;
        ret(c, block);
    };
    auto packet_ctor = [](GuestContext* c, u32) {
        // The qualified name is needed because the fixture's own record() would be found first.
        e2d_test::record(c, 0x002A64F0);
        ret(c, arg<0>(c));
    };
    extra = {{0x00100530, 4, array_alloc, "func_00100530"},
             {0x00102580, 4, object_array, "func_00102580"},
             {0x002A64F0, 4, packet_ctor, "func_002A64F0"},
             {0x00100670, 4, alloc, "func_00100670"}};
    release(0);
    for (u32 fail : {0u, 1u}) {
        s_fail_packet = fail;
        g_calls.clear();
        clear(k_strip, 0x100);
        Element2D::vtable.set(ctx(), k_strip, vtable(1));
        // Only the low 16 bits are the count: 0x10003 makes three vertices, and the packet's
        // constructor is given 3 as well.
        call(ctx(), func_0014B840, 0, k_strip, 0x10003u);
        EXPECT_EQ(StripElement::count.get(ctx(), k_strip), 3u);
        u32 colours = StripElement::colours.get(ctx(), k_strip);
        ASSERT_NE(colours, 0u);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ColourRGBA::alpha.get(ctx(), colours + 16 * i), 1.0f);
        EXPECT_EQ(Element2D::prim_set.get(ctx(), k_strip), 64u);
        // A null allocation must not reach the constructor, which would otherwise write through
        // address 0.
        EXPECT_EQ(calls_to(0x002A64F0).size(), fail ? 0u : 1u);
        if (!fail) {
            EXPECT_EQ(calls_to(0x002A64F0)[0].a[1], 3u);
        }
        EXPECT_EQ(StripElement::packet.get(ctx(), k_strip) == 0, fail == 1);
        // Attaching needs the packet.
        const u32 layer = 0x00680000;
        // The layer is cleared each round, so a zero first element after the failed round means
        // the attach call left it untouched.
        clear(layer, 112);
        call(ctx(), func_0014B310, 0, k_strip, layer);
        EXPECT_EQ(ElementLayer::first.get(ctx(), layer), fail ? 0u : k_strip);
        EXPECT_EQ(Element2D::layer.get(ctx(), k_strip), fail ? 0u : layer);
    }
}

// An element deleted by an owner that never released its storage (the cursor highlight's band,
// a sprite handle's quad) gives its packet and arrays back in its destructor, after its own level
// has detached it; an element already released gives back nothing twice.
TEST_F(StripTest, TheDestructorGivesBackTheStorageItStillHolds) {
    release(0);
    // The destructor puts its own classes' tables into the element, replacing vtable(1). Their +24
    // slots therefore need a fake too, and both levels share fake 5, which gives the count of two.
    for (u32 table : {0x004C8ED0u, 0x004C91D0u}) st<u32>(ctx(), table + 24, k_methods + 4 * 5);
    for (bool released : {false, true}) {
        strip(3, false);
        Element2D::vtable.set(ctx(), k_strip, vtable(1));
        st<u32>(ctx(), k_strip + 12, 0x00690000);  // its RootObject
        if (released) {
            StripElement::packet.set(ctx(), k_strip, 0);
            StripElement::offsets.set(ctx(), k_strip, 0);
            StripElement::colours.set(ctx(), k_strip, 0);
        }
        g_calls.clear();
        call(ctx(), func_0014B980, 0, k_strip, 0u);
        // Both levels' +24 (detach, then forget the layer) ran; the packet's deleting destructor
        // (slot +8 of its table) and the two array releases only while the storage was held.
        EXPECT_EQ(calls_to(k_methods + 4 * 5).size(), 2u) << released;
        EXPECT_EQ(calls_to(k_methods + 4 * 3).size(), released ? 0u : 1u) << released;
        std::vector<u32> freed;
        // Calls with a null pointer are skipped, because they release nothing.
        for (const Call& c : calls_to(0x00100430))
            if (c.a[0] != 0) freed.push_back(c.a[0]);
        // The offsets go first, then the colours, whose block begins at the header 16 bytes before
        // the first element.
        EXPECT_EQ(freed, released ? std::vector<u32>{} : std::vector<u32>({k_offsets, k_colours - 16})) << released;
        EXPECT_EQ(StripElement::packet.get(ctx(), k_strip), 0u);
        EXPECT_EQ(StripElement::offsets.get(ctx(), k_strip), 0u);
        EXPECT_EQ(StripElement::colours.get(ctx(), k_strip), 0u);
    }
}

}  // namespace
