// The glow filter: construction, set-up over the frame buffers, the layout of its ring strips,
// the draw's packets in order and the deleting destructor, by the guest bytes written.
#include "tests/guest/parameter_sets/glow_fixture.h"

namespace {

TEST_F(GlowFilterTest, ConstructionAndSetUp) {
    std::memset(g_ram + G, 0xEE, 368);
    EXPECT_EQ(call(ctx(), func_003B8AB0, 0, G), G);
    EXPECT_EQ(ld<u32>(ctx(), G + 8), 0x004E2080u);
    for (u32 off = 12; off <= 36; off += 4) EXPECT_EQ(ld<u32>(ctx(), G + off), 0u) << off;
    EXPECT_EQ(ld_f(ctx(), G + 304), 0.0f);
    EXPECT_EQ(ld_f(ctx(), G + 332), 1.0f);

    g_events.clear();
    colours(0x00403000, 0.18f, 0.24f);
    call(ctx(), func_003B8440, 0, G, 4u, 0x00403000u, 0x00403010u, 2.5f, 0.8f, 0.5f, 0.5f);
    EXPECT_EQ(ld<u16>(ctx(), G + 192), 4u);
    EXPECT_EQ(ld<u16>(ctx(), G + 194), 4u);
    EXPECT_EQ(ld<u16>(ctx(), G + 196), 128u);
    EXPECT_EQ(ld<u8>(ctx(), G + 352), 0u);
    // The image buffers reuse the frame buffers' blocks; the work image is the depth buffer.
    std::vector<u32> buffers;
    for (const auto& e : g_events)
        if (e.what == "buffer") buffers.push_back(e.at);
    EXPECT_EQ(buffers, (std::vector<u32>{0x00401500, 0x00401520, 0x00401540}));
    u32 source = ld<u32>(ctx(), G + 32), rect = ld<u32>(ctx(), G + 36);
    ASSERT_NE(source, 0u);
    ASSERT_NE(rect, 0u);
    EXPECT_EQ(ld_f(ctx(), source + 180), 639.0f);
    EXPECT_EQ(ld_f(ctx(), source + 184), 447.0f);
    EXPECT_EQ(ld_f(ctx(), source + 164), 320.0f);
    EXPECT_EQ(ld_f(ctx(), source + 40), 16777215.0f);
    EXPECT_EQ(ld<u32>(ctx(), source + 160), ld<u32>(ctx(), G + 12));
    EXPECT_EQ(ld_f(ctx(), rect + 244), 224.0f);
    EXPECT_EQ(ld_f(ctx(), rect + 268), 0.18f);
    EXPECT_EQ(ld<u8>(ctx(), strip(127) + 352), 7u);
    EXPECT_EQ(ld<u8>(ctx(), strip(127) + 25), 0u);
    u32 setups = 0;
    for (const auto& e : g_events) setups += e.what == "setup";
    EXPECT_EQ(setups, 130u);  // the source, the rectangle and every strip
}

TEST_F(GlowFilterTest, TheLayoutPlacesEveryRingsStrips) {
    make();
    // 640 x 448 on a 448-line screen: strips 80 wide, aspect 1.
    EXPECT_EQ(ld_f(ctx(), 0x004BD770), 80.0f);
    const struct {
        u32 index;
        f32 x, y, height, left, right, top, bottom, alpha;
    } cases[] = {
        {0, 0.0f, -1.0f, 447.0f, 0.0f, 39.25f, 0.0f, 223.5f, 0.24f},        // (1, 0): left edge clamped
        {15, 560.0f, -1.0f, 447.0f, 281.75f, 319.5f, 0.0f, 223.5f, 0.24f},  // (-1, 0): right edge at W-1
        {56, 0.0f, 0.0f, 442.0f, 0.5f, 40.5f, 3.0f, 223.5f, 0.192f},        // ring 1, (0, -1)
        {48 + 2, 160.0f, 4.0f, 442.0f, 80.5f, 120.5f, 0.0f, 221.0f, 0.192f},  // ring 1, (0, 1)
    };
    for (const auto& c : cases) {
        u32 s = strip(c.index);
        EXPECT_EQ(ld_f(ctx(), s + 32), c.x) << c.index;
        EXPECT_EQ(ld_f(ctx(), s + 36), c.y) << c.index;
        EXPECT_EQ(ld_f(ctx(), s + 164), 80.0f) << c.index;
        EXPECT_EQ(ld_f(ctx(), s + 168), c.height) << c.index;
        EXPECT_EQ(ld_f(ctx(), s + 172), c.left) << c.index;
        EXPECT_EQ(ld_f(ctx(), s + 180), c.right) << c.index;
        EXPECT_EQ(ld_f(ctx(), s + 176), c.top) << c.index;
        EXPECT_EQ(ld_f(ctx(), s + 184), c.bottom) << c.index;
        EXPECT_FLOAT_EQ(ld_f(ctx(), s + 204), c.alpha) << c.index;
        EXPECT_EQ(ld<u32>(ctx(), s + 160), ld<u32>(ctx(), G + 20)) << c.index;
    }
    // The strip width stays what the first layout of any glow made it.
    st<s32>(ctx(), ENGINE + 56, 320);
    call(ctx(), func_003B8000, 0, G, G + 304, G + 320, 2.5f, 0.8f, 0.5f, 0.5f);
    EXPECT_EQ(ld_f(ctx(), 0x004BD770), 80.0f);
    EXPECT_EQ(ld_f(ctx(), strip(1) + 32), 80.0f);
}

TEST_F(GlowFilterTest, TheDrawSendsItsPassesInOrder) {
    make();
    st<u32>(ctx(), DISPLAY + 40, 0);  // colour buffer 1 is being drawn
    u32 source = ld<u32>(ctx(), G + 32), rect = ld<u32>(ctx(), G + 36);
    st<u16>(ctx(), G + 194, 1);
    g_events.clear();
    call(ctx(), func_003B7E60, 0, G, CONTEXT);
    std::vector<Event> want = {{"send", G + 144}, {"send", G + 256},       {"send", source + 48}, {"sprite", source + 208},
                               {"send", rect + 48}, {"primitive", rect + 160}, {"frame", G + 208},    {"send", G + 208},
                               {"send", strip(0) + 48}};
    for (u32 i = 0; i < 32; ++i) want.push_back({"sprite", strip(i) + 208});
    EXPECT_EQ(g_events, want);
    EXPECT_EQ(ld<u32>(ctx(), source + 320), 0x00500100u);  // buffer 1's texture packet
    EXPECT_EQ(g_args[1], 0x110u);                          // FBP of buffer 1
    EXPECT_EQ(g_args[2], 10u);                             // 640 wide
    // Hidden, or no active rings: nothing at all is sent.
    for (auto [hidden, active] : {std::pair{1, 4}, {0, 0}}) {
        st<u8>(ctx(), G + 352, hidden);
        st<u16>(ctx(), G + 194, active);
        g_events.clear();
        call(ctx(), func_003B7E60, 0, G, CONTEXT);
        EXPECT_TRUE(g_events.empty());
    }
    // More active rings than were made: only the strips that exist are drawn.
    st<u8>(ctx(), G + 352, 0);
    st<u16>(ctx(), G + 194, 6);
    g_events.clear();
    call(ctx(), func_003B7E60, 0, G, CONTEXT);
    u32 sprites = 0;
    for (const auto& e : g_events) sprites += e.what == "sprite";
    EXPECT_EQ(sprites, 1u + 128u);
}

TEST_F(GlowFilterTest, TheDestructorDeletesWhatExists) {
    g_fail_size = 304;  // no threshold rectangle
    make();
    u32 image = ld<u32>(ctx(), G + 20), record = ld<u32>(ctx(), G + 24), source = ld<u32>(ctx(), G + 32);
    g_events.clear();
    EXPECT_EQ(call(ctx(), func_003B8960, 0, G, 1u), G);
    std::vector<Event> want = {{"array", 0x0014F8D0},        {"array", 0x0014FDC0},    {"array", 0x0014E280},
                               {"delete", image},             {"delete", record},       {"delete", source},
                               {"packet destroyed", G + 256}, {"packet destroyed", G + 208}, {"packet destroyed", G + 144},
                               {"packet destroyed", G + 48},  {"packet destroyed", G},  {"free", G}};
    EXPECT_EQ(g_events, want);
    for (u32 off = 12; off <= 36; off += 4) EXPECT_EQ(ld<u32>(ctx(), G + off), 0u) << off;
    // A flag of 0 keeps the memory.
    make();
    g_events.clear();
    call(ctx(), func_003B8960, 0, G, 0u);
    EXPECT_NE(g_events.back().what, "free");
}

}  // namespace
