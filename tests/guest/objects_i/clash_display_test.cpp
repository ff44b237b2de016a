// The clash display over recording fakes of the element classes: construction, the six panels
// placed from their layout records, the parameter objects and the view, and the scene panel's
// constructor and destructor by flag.
#include <cstring>

#include "tests/guest/objects_i/oi_fixture.h"

namespace guest {
// Runs the clash display's constructor and set-up, and one panel's constructor and destructor, on
// blocks in guest memory, with the classes below them replaced by recorders. A test writes the
// words the code reads, runs the guest function, then checks the words it left and the calls it
// made. The order matters: the display is constructed first, then given its texture set in word 0,
// and only then set up from the layout records.
GUEST_DECLARE_EU(func_001C6220);
GUEST_DECLARE_EU(func_001C5BE0);
GUEST_DECLARE_EU(func_001C60D0);
GUEST_DECLARE_EU(func_001C5A10);
}  // namespace guest

namespace {

using namespace guest;
using namespace oi_test;

// Stands for the array constructor and really calls the element constructor, so that the panels
// exist for the checks. Elements start 16 bytes into the block, and the trailing 1 tells each
// constructor that it builds a complete object.
void fake_array(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0x00100008u, block + 16 + size * i, 1u);
    ret(ctx, block + 16);
}

class ClashDisplayTest : public ObjectsITest {
protected:
    void SetUp() override {
        ObjectsITest::SetUp();
        h.add(0x00102580, fake_array, "array");
        for (u32 a : {0x00141AA0u, 0x002B3100u, 0x002B3230u, 0x002B1430u, 0x002B13D0u, 0x002A25B0u, 0x002A2540u,
                      0x002A5950u, 0x002AB240u, 0x0015E0B0u, 0x0015D9C0u, 0x0014E400u, 0x0014E280u, 0x0014E770u,
                      0x0014E900u, 0x001538E0u})
            h.add(a, recording_fake, "fake");
        for (u32 t : {0x004DB960u, 0x004DB9B0u, 0x004DBA24u, 0x004C94B0u, 0x004C94F8u, 0x004C8A90u}) recording_slots(t);
    }
};

TEST_F(ClashDisplayTest, TheSetUpPlacesSixPanelsFromTheirRecords) {
    u32 d = mem(128);
    // The 0xEE fill shows that the zeros checked below are written by the constructor, not left
    // over from the memory.
    memset(g_ram + d, 0xEE, 128);
    EXPECT_EQ(run(func_001C6220, d), d);
    EXPECT_EQ(ld<u32>(ctx(), d + 120), 0x004CD980u);
    EXPECT_EQ(ld_f(ctx(), d + 76), 1.0f);
    for (u32 off : {0u, 4u, 12u, 16u, 24u, 60u, 72u}) EXPECT_EQ(ld<u32>(ctx(), d + off), 0u) << off;

    u32 set = mem(16), textures = mem(64 * 8);
    st<u32>(ctx(), set + 12, textures);
    st<u32>(ctx(), d, set);
    for (u32 i = 0; i < 6; ++i) {
        u32 rec = 0x00495C30 + 20 * i;
        // Texture indices run against the panel order, so a panel that used its own index would be
        // caught: panel 0 must take texture 5, at textures + 320.
        st<u16>(ctx(), rec, (u16)(5 - i));
        st<u16>(ctx(), rec + 2, 10);
        st<u16>(ctx(), rec + 6, 20);
        st<u16>(ctx(), rec + 14, (u16)(100 * i));
        st<u16>(ctx(), rec + 18, i == 1 ? 65535 : 0);
    }
    st_f(ctx(), 0x004FF9B0, 2.5f);
    run(func_001C5BE0, d, 0x10007u);
    // Only the low 16 bits of the argument are kept: 0x10007 is stored as 7.
    EXPECT_EQ(ld<u16>(ctx(), d + 116), 7);
    EXPECT_EQ(ld_f(ctx(), d + 80), 300.0f);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), d + 24) + 32), 0x004CAEB0u);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), d + 28) + 32), 0x004CAE90u);
    // Six panels of 1184 bytes are 7104, and the array's 16-byte header makes 7120.
    EXPECT_EQ(calls_to(0x00100530).at(0).a0, 7120u);
    u32 first = ld<u32>(ctx(), d + 4);
    for (u32 i = 0; i < 6; ++i) {
        u32 e = first + 1184 * i + 96;
        // A panel's first word points to its element part, 96 bytes in; the position and texture
        // are checked through that part.
        EXPECT_EQ(ld<u32>(ctx(), first + 1184 * i), e);
        EXPECT_EQ(ld_f(ctx(), e + 172), 10.0f);
        EXPECT_EQ(ld_f(ctx(), e + 180), 29.5f);
        EXPECT_EQ(ld<u32>(ctx(), e + 160), textures + 64 * (5 - i));
        EXPECT_EQ(ld<u32>(ctx(), first + 1184 * i + 68 + 4), 2u);  // the element's root, word +4
    }
    auto placed = calls_to(0x0014E770);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(calls_to(0x00020000 + 36).size(), 6u);  // each element's slot +36
    u32 view = ld<u32>(ctx(), d + 60);
    ASSERT_NE(view, 0u);
    EXPECT_EQ(ld<u32>(ctx(), view + 80), 0x004C99B0u);
    EXPECT_EQ(ld<u32>(ctx(), view + 112 + 256), view + 84);
    EXPECT_EQ(ld_f(ctx(), view + 68), 2.5f);
    EXPECT_EQ(calls_to(0x0015D9C0).at(0).a1, 0x004FF9ACu);
}

TEST_F(ClashDisplayTest, PanelDepthComesFromTheRecordsOffset) {
    static f32 depth[6];
    // The depth is read while the call runs, because a recorded call holds the position's address
    // and not its floats. The lambda captures nothing, so its counter and the results are static.
    h.add(0x0014E770, [](GuestContext* c, u32) {
        static u32 n;
        depth[n++ % 6] = ld_f(c, arg<1>(c) + 8);
    }, "position");
    u32 d = mem(128), set = mem(16);
    run(func_001C6220, d);
    st<u32>(ctx(), set + 12, mem(64));
    st<u32>(ctx(), d, set);
    st<u16>(ctx(), 0x00495C30 + 20 + 18, 65535);
    run(func_001C5BE0, d, 1u);
    EXPECT_EQ(depth[0], 16776960.0f);
    // The depth is 16776960 less the record's halfword at +18: 16776960 - 65535 = 16711425. Both
    // values are below 2^24, so a float holds them exactly and the comparison can be exact.
    EXPECT_EQ(depth[1], 16711425.0f);
}

TEST_F(ClashDisplayTest, APanelTakesItsBasesDownOnlyWhenInCharge) {
    struct Case {
        u32 flags;
        bool bases, freed;
    } cases[] = {{0, false, false}, {1, true, true}, {0x10000, true, false}};
    for (const Case& c : cases) {
        u32 p = mem(1184);
        EXPECT_EQ(run(func_001C60D0, p, 1u), p);
        EXPECT_EQ(ld<u32>(ctx(), p + 96 + 8), 0x004DB9B0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 68 + 16), 0x004DB98Cu);
        EXPECT_EQ(ld<u32>(ctx(), p + 96 + 356), 0u);  // a complete panel's adjustment words are 0
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(func_001C5A10, p, c.flags), p);
        EXPECT_EQ(calls_to(0x002B13D0).at(0).a1, (u32)-1);
        EXPECT_EQ(calls_to(0x002A2540).size(), c.bases ? 1u : 0u);
        EXPECT_EQ(calls_to(0x0014E280).size(), c.bases ? 1u : 0u);
        // The root's table word tells how far the destructor went: the panel's own table remains
        // when the bases are left, the base class's table when they were taken down.
        EXPECT_EQ(ld<u32>(ctx(), p + 84), c.bases ? 0x004C8A90u : 0x004DB98Cu);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u);
    }
    // A null panel is accepted and returned, even with the flag that frees.
    EXPECT_EQ(run(func_001C5A10, 0u, 1u), 0u);
}

}  // namespace
