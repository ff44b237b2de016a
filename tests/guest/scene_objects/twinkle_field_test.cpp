// The twinkle field: init (with a failed mesh stream allocation), point positions, the twinkle
// step and its timer, restart and reset, release and the destructor's levels.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Runs the twinkle field's entries on a 656-byte object whose point stream is a separate 144-byte
// block, with the stream's setters faked. Init allocates the stream, fills each point and links
// the stream into the object; the step adds dt to the timer and, once that reaches 2, gives each
// point a fresh random alpha. The count at +632 governs the step's loop, so a failed allocation or
// a release leaves it at 0 and no point is written. Restart and reset both return the timer to 0.
GUEST_DECLARE_EU(func_002BCAB0);
GUEST_DECLARE_EU(func_002BCB00);
GUEST_DECLARE_EU(func_002BCBE0);
GUEST_DECLARE_EU(func_002BCC00);
GUEST_DECLARE_EU(func_002BCCC0);
GUEST_DECLARE_EU(func_002BCD20);
GUEST_DECLARE_EU(func_002BD190);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_reset = 0x001EBF90, k_stream_ctor = 0x002B84E0, k_position = 0x002B8BB0, k_colour = 0x002B8A90,
              k_pair = 0x002B88F0, k_item = 0x002B8820, k_flag = 0x002B8730, k_attach = 0x002A27F0, k_detach = 0x002A27A0,
              k_random = 0x00194460, k_copy3 = 0x001CA290, k_restart = 0x001EBCF0, k_reset_slot = 0x001EBD20,
              k_colour_detach = 0x001EBF50;

class TwinkleFieldTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        fake({k_reset, k_stream_ctor, k_position, k_colour, k_pair, k_item, k_flag, k_attach, k_detach, k_random, k_copy3,
              k_restart, k_reset_slot, k_colour_detach, 0x002B27C0, 0x002A28D0, 0x002B7AC0, 0x002B13D0, 0x002B1020});
        on(k_stream_ctor, [](GuestContext* g) {
            st<u32>(g, arg<0>(g), k_vt);
            return arg<0>(g);
        });
        // The colour arrives by address and is read while the call runs. Byte +3 is the top byte
        // of the word, 0x11 in 0x11223344, and holds the alpha; the mask keeps the other three.
        on(k_colour, [this](GuestContext* g) {
            alphas.push_back(ld<u8>(g, arg<2>(g) + 3));
            rgb = ld<u32>(g, arg<2>(g)) & 0xFFFFFF;
            return 0u;
        });
    }
    // Builds the state init would leave, without running it. The word at +616 points at +496 in
    // the same object, and span is the width of the alpha range above lowest.
    u32 field(u16 count, u8 lowest, u8 span) {
        u32 o = mem(656), stream = mem(144);
        st<u32>(ctx(), stream, k_vt);
        st<u32>(ctx(), o + 624, stream);
        st<u32>(ctx(), o + 616, o + 496);
        st<u16>(ctx(), o + 632, count);
        st<u32>(ctx(), o + 636, 0x11223344);
        st<u8>(ctx(), o + 640, lowest);
        st<u8>(ctx(), o + 641, span);
        return o;
    }
    std::vector<u32> alphas;
    u32 rgb = 0;
};

TEST_F(TwinkleFieldTest, InitSetsUpEveryPointOfTheStream) {
    // The span is highest less lowest in 8 bits: 128 - 64 = 64, while 100 - 200 = -100 wraps to
    // 156.
    struct Case {
        u32 lowest, highest;
        u8 span;
    } cases[] = {{64, 128, 64}, {200, 100, 156}};
    for (const Case& c : cases) {
        g_calls.clear();
        alphas.clear();
        u32 o = mem(656), colour = mem(4), source = mem(16);
        st<u32>(ctx(), o + 616, o + 496);
        st<u32>(ctx(), colour, 0xAABBCCDD);
        // Surplus high bits must be dropped: the count 0x10003 becomes 3 in 16 bits, and the
        // lowest alpha loses its 0x100 in 8 bits.
        run(ctx(), func_002BCD20, o, 0x10003u, source, colour, c.lowest | 0x100, c.highest, 20.0f);
        EXPECT_EQ(ld<u16>(ctx(), o + 632), 3u);
        EXPECT_EQ(ld<u8>(ctx(), o + 640), (u8)c.lowest);
        EXPECT_EQ(ld<u8>(ctx(), o + 641), c.span);
        EXPECT_EQ(ld<u32>(ctx(), o + 636), 0xAABBCCDDu);
        EXPECT_EQ(calls_to(k_reset).at(0).a[0], o);
        u32 stream = ld<u32>(ctx(), o + 624);
        EXPECT_EQ(calls_to(k_stream_ctor).at(0).a[1], 3u);
        EXPECT_EQ(calls_to(k_slot + 12).at(0).a[1], 88u);
        for (u32 fn : {k_position, k_colour, k_pair, k_item, k_flag}) {
            auto v = calls_to(fn);
            ASSERT_EQ(v.size(), 3u) << std::hex << fn;
            for (u32 i = 0; i < 3; ++i) {
                EXPECT_EQ(v[i].a[0], stream + 112);
                EXPECT_EQ(v[i].a[1], i);
            }
        }
        // Points start at alpha 0 on a fixed grey; the caller's colour is stored at +636 and
        // reaches the points when they twinkle.
        EXPECT_EQ(alphas, (std::vector<u32>{0, 0, 0}));
        EXPECT_EQ(rgb, 0x808080u);
        u32 pair = calls_to(k_pair)[0].a[2];
        EXPECT_EQ(ld_f(ctx(), pair), 20.0f);
        EXPECT_EQ(ld_f(ctx(), pair + 4), 20.0f);
        EXPECT_EQ(calls_to(k_item)[0].a[2], source);
        EXPECT_EQ(calls_to(k_flag)[0].a[2], 0x004FFCA4u);
        const Call link = calls_to(k_attach).at(0);
        EXPECT_EQ(link.a[0], o + 496);
        EXPECT_EQ(link.a[1], stream);
    }

    g_calls.clear();
    // 144 bytes is the size of the stream block, so its allocation fails. Init must then leave an
    // empty field that the step can still run on.
    g_fail_bytes = 144;
    u32 o = mem(656), colour = mem(4);
    run(ctx(), func_002BCD20, o, 3u, 0u, colour, 64u, 128u, 20.0f);
    EXPECT_EQ(ld<u32>(ctx(), o + 624), 0u);
    EXPECT_EQ(ld<u16>(ctx(), o + 632), 0u);  // no points to twinkle
    EXPECT_TRUE(calls_to(k_stream_ctor).empty());
    EXPECT_TRUE(calls_to(k_position).empty());
    EXPECT_TRUE(calls_to(k_attach).empty());
    g_calls.clear();
    run(ctx(), func_002BCB00, o, 5.0f);
    EXPECT_TRUE(calls_to(k_colour).empty());
}

TEST_F(TwinkleFieldTest, StepTwinklesEveryTwoUnits) {
    // A step twinkles when timer + dt reaches 2, and once however many periods passed: 5.0 gives
    // one alpha per point and leaves 1.0. A sum of exactly 2 twinkles but stays 2.0. The alpha is
    // lowest + random % span, so 64 + 100 % 64 = 100; with a span of 0 the low byte of the draw is
    // added whole, 10 + 0x34 = 62.
    struct Case {
        f32 timer, dt;
        u8 lowest, span;
        u32 random;
        bool twinkles;
        f32 timer_after;
        u32 alpha;
    } cases[] = {
        {0.0f, 5.0f, 64, 64, 100, true, 1.0f, 64 + 36}, {0.0f, 1.5f, 64, 64, 100, false, 1.5f, 0},
        {1.0f, 1.0f, 64, 64, 63, true, 2.0f, 127},      {0.0f, 2.5f, 10, 0, 0x1234, true, 0.5f, (10 + 0x34) & 0xFF},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        alphas.clear();
        u32 o = field(2, c.lowest, c.span);
        st_f(ctx(), o + 628, c.timer);
        on(k_random, [c](GuestContext*) { return c.random; });
        EXPECT_EQ(run(ctx(), func_002BCB00, o, c.dt), 0u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), o + 628), c.timer_after);
        ASSERT_EQ(alphas.size(), c.twinkles ? 2u : 0u);
        EXPECT_EQ(calls_to(k_random).size(), c.twinkles ? 2u : 0u);
        if (!c.twinkles) continue;
        EXPECT_EQ(alphas[0], c.alpha);
        EXPECT_EQ(rgb, 0x223344u);  // the colour word keeps its R, G, B
    }
    u32 o = field(0, 64, 64);
    run(ctx(), func_002BCB00, o, 7.0f);  // no points: the timer still wraps
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 628), 1.0f);
}

TEST_F(TwinkleFieldTest, RestartResetReleaseAndDestroy) {
    u32 o = field(2, 64, 64);
    st_f(ctx(), o + 628, 1.5f);
    run(ctx(), func_002BCBE0, o);
    EXPECT_EQ(ld_f(ctx(), o + 628), 0.0f);
    EXPECT_EQ(calls_to(k_restart).at(0).a[0], o);

    st_f(ctx(), o + 628, 1.5f);
    g_calls.clear();
    run(ctx(), func_002BCC00, o, 7u, 8u);
    EXPECT_EQ(ld_f(ctx(), o + 628), 0.0f);
    // One zero for each of the two points. The list was not cleared before, so this also shows
    // that the restart wrote no colours.
    EXPECT_EQ(alphas, (std::vector<u32>{0, 0}));
    EXPECT_EQ(calls_to(k_flag).at(1).a[2], 0x004FFCA8u);
    const Call reset = calls_to(k_reset_slot).at(0);
    EXPECT_EQ(reset.a[1], 7u);
    EXPECT_EQ(reset.a[2], 8u);

    g_calls.clear();
    u32 stream = ld<u32>(ctx(), o + 624);
    run(ctx(), func_002BCCC0, o);
    EXPECT_EQ(calls_to(k_detach).at(0).a[1], stream);
    const Call destroy = calls_to(k_slot + 24).at(0);
    EXPECT_EQ(destroy.a[0], stream);
    EXPECT_EQ(destroy.a[1], 1u);
    // The pointer and the count both go to 0, so a later step finds no points and does not reach
    // the destroyed stream.
    EXPECT_EQ(ld<u32>(ctx(), o + 624), 0u);
    EXPECT_EQ(ld<u16>(ctx(), o + 632), 0u);
    EXPECT_EQ(calls_to(k_colour_detach).size(), 1u);

    for (u32 flags : {0u, 1u}) {
        g_calls.clear();
        g_freed.clear();
        u32 f = mem(656);
        std::vector<u32> tables_seen;
        // The tables of three class levels get a fake at offset 76. Its handler notes the table at
        // the object's +8 when called, so tables_seen shows each level installing its own table
        // before its call, most derived first.
        for (u32 vt : {0x004DBF30u, 0x004D12E0u, 0x004CB220u}) st<u32>(ctx(), vt + 76, k_slot + 76);
        st<u32>(ctx(), 0x004C8A90 + 12, k_slot + 12);
        on(k_slot + 76, [&tables_seen](GuestContext* g) {
            tables_seen.push_back(ld<u32>(g, arg<0>(g) + 8));
            return 0u;
        });
        EXPECT_EQ(run(ctx(), func_002BD190, f, flags), f);
        EXPECT_EQ(tables_seen, (std::vector<u32>{0x004DBF30, 0x004D12E0, 0x004CB220}));
        EXPECT_EQ(ld<u32>(ctx(), f + 496), 0x004D1368u);  // the render-state level has no word there
        EXPECT_EQ(ld<u32>(ctx(), f + 104), 0x004C98B0u);
        EXPECT_EQ(ld<u32>(ctx(), f + 8), 0x004C98D0u);
        EXPECT_EQ(calls_to(k_slot + 12).at(0).a[0], f + 144);
        EXPECT_EQ(calls_to(0x002B27C0).at(0).a[1], 0xFFFFFFFFu);
        // Both flag values run the whole teardown; flag 1 also frees the block.
        EXPECT_EQ(g_freed, flags ? std::vector<u32>{f} : std::vector<u32>{});
    }
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002BD190, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace fe_test
