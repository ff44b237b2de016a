// The view scatter emitter's configuration, the two emitter destructors and the this-adjusting
// entries of the secondary parts.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Checks how an emitter's configuration turns a count and a drift vector into the arguments of the
// shared configure call, and how two destructors unwind and free. Lower levels are recording
// fakes, and the real class tables get test slots written into them, because the destructors
// install those tables themselves before calling through them. The last test enters destructors
// through secondary parts and expects them to arrive at the start of the object.
GUEST_DECLARE_EU(func_002BC3A0);
GUEST_DECLARE_EU(func_002BCFD0);
GUEST_DECLARE_EU(func_002BD0A0);
GUEST_DECLARE_EU(func_002BD790);
GUEST_DECLARE_EU(func_002BD7A0);
GUEST_DECLARE_EU(func_002BD7E0);
GUEST_DECLARE_EU(func_002BD7F0);
GUEST_DECLARE_EU(func_002BD820);
GUEST_DECLARE_EU(func_002BD840);
GUEST_DECLARE_EU(func_002BD870);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_slot = 0x00030000;
constexpr u32 k_configure = 0x001D0870, k_preset = 0x001EA540, k_blend = 0x001EA6C0, k_base_dtor = 0x00186260,
              k_part_base_dtor = 0x001C8FD0, k_free_parts = 0x001D1860, k_holder_node_dtor = 0x002409D0;

class EmitterConfigurationTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Besides plain functions the list holds slot addresses such as k_slot + 76, which the
        // tests write into class tables by hand.
        fake({k_configure, k_preset, k_blend, k_base_dtor, k_part_base_dtor, k_free_parts, k_holder_node_dtor, k_slot + 76,
              k_slot + 52, k_slot + 20, 0x002049E0,
              0x001EBF50, 0x002A27A0, 0x002B27C0, 0x002A28D0, 0x002B7AC0, 0x002B13D0, 0x002B1020, k_slot + 12});
    }
};

TEST_F(EmitterConfigurationTest, ConfigureSetsThePeriodSpreadsAndDrift) {
    // The period is 256 divided by the count: 256 / 80 = 3.2 and 256 / 1 = 256. The EE gives the
    // largest finite float for a division by zero, not infinity, so a count of 0 yields
    // 3.4028235e38.
    struct Case {
        s32 count;
        f32 period;
    } cases[] = {{80, 3.2f}, {1, 256.0f}, {0, 3.4028235e38f}};  // 0: the EE's division by zero
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = mem(720), drift = mem(16);
        const f32 d[4] = {-0.1f, 0.05f, 0.05f, 1.0f};
        for (u32 k = 0; k < 4; ++k) st_f(ctx(), drift + 4 * k, d[k]);
        f32 spread[4] = {}, still[4] = {}, floats[5] = {};
        // The two vectors are passed by pointer, so the fake copies them during the call, while
        // they are certain to hold the arguments. The five floats come from registers f12 to f16.
        on(k_configure, [&](GuestContext* g) {
            for (u32 k = 0; k < 4; ++k) {
                spread[k] = ld_f(g, arg<4>(g) + 4 * k);
                still[k] = ld_f(g, arg<5>(g) + 4 * k);
            }
            for (u32 k = 0; k < 5; ++k) floats[k] = g->fpr[12 + k];
            return 0u;
        });
        run(ctx(), func_002BC3A0, o, drift, (u32)c.count, 1.5f);
        const Call cfg = calls_to(k_configure).at(0);
        EXPECT_EQ(cfg.a[0], o);
        EXPECT_EQ(cfg.a[1], (u32)c.count);
        EXPECT_EQ(cfg.a[2], 4u);
        EXPECT_EQ(cfg.a[3], 0u);
        EXPECT_FLOAT_EQ(floats[0], c.period) << c.count;
        EXPECT_EQ(floats[1], 160.0f);
        EXPECT_EQ(floats[2], 200.0f);
        EXPECT_EQ(floats[3], 1.5f);
        EXPECT_EQ(floats[4], 0.0f);
        EXPECT_EQ(spread[0], 50.0f);
        EXPECT_EQ(spread[3], 1.0f);
        EXPECT_EQ(still[2], 0.0f);
        EXPECT_EQ(still[3], 1.0f);
        EXPECT_EQ(calls_to(k_preset).at(0).a[0], o + 96);
        EXPECT_EQ(calls_to(k_blend).at(0).a[0], o);
        // The drift is copied into the emitter at 704, all four components, so the caller's vector
        // is not needed afterwards.
        for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), o + 704 + 4 * k), d[k]);
    }
}

TEST_F(EmitterConfigurationTest, DestructorsRunEveryLevelAndFreeOnAPositiveFlag) {
    st<u32>(ctx(), 0x004DBE70 + 76, k_slot + 76);
    // The flag is read as a signed 16-bit number: 0xFFFF is -1 and does not free, 0 does not
    // either, and 1 does.
    for (u32 flags : {0u, 0xFFFFu, 1u}) {
        for (bool scatter : {true, false}) {
            g_calls.clear();
            g_freed.clear();
            u32 o = mem(720);
            u32 seen = 0;
            // The fake reads the table pointer at the moment of the call, to show that the scatter
            // emitter has put its own table in place before it calls through offset 76.
            on(k_slot + 76, [&seen](GuestContext* g) {
                seen = ld<u32>(g, arg<0>(g) + 8);
                return 0u;
            });
            EXPECT_EQ(run(ctx(), scatter ? func_002BD0A0 : func_002BCFD0, o, flags), o);
            EXPECT_EQ(seen, scatter ? 0x004DBE70u : 0u);  // only the scatter emitter's class calls its slot
            // Afterwards the object carries the tables of a lower level, the sign that the
            // destructor went down through the levels and rewrote them on the way.
            EXPECT_EQ(ld<u32>(ctx(), o + 8), scatter ? 0x004CE8A0u : 0x004D2340u);
            EXPECT_EQ(ld<u32>(ctx(), o + 496), scatter ? 0x004CE928u : 0x004D23C8u);
            // The base destructor gets 0, so it leaves the memory alone; the outermost level frees
            // the object, once.
            EXPECT_EQ(calls_to(scatter ? k_base_dtor : k_part_base_dtor).at(0).a[1], 0u);
            EXPECT_EQ(g_freed, flags == 1 ? std::vector<u32>{o} : std::vector<u32>{});
        }
    }
    // A null object returns 0 without a single call, even though the flag of 1 asks for a free.
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002BD0A0, 0u, 1u), 0u);
    EXPECT_EQ(run(ctx(), func_002BCFD0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EmitterConfigurationTest, EntriesGoBackToTheObject) {
    // Each entry is called with the address of a part lying `by` bytes into the object and has to
    // subtract that same amount, so the first recorded call must show o itself.
    struct Case {
        GuestFunction entry;
        u32 by, first_call;
    } cases[] = {{func_002BD7F0, 144, k_free_parts},      {func_002BD870, 160, k_holder_node_dtor},
                 {func_002BD7E0, 96, k_base_dtor},        {func_002BD820, 496, k_base_dtor},
                 {func_002BD840, 144, k_part_base_dtor},  {func_002BD7A0, 144, 0x001EBF50}};
    st<u32>(ctx(), 0x004DBE70 + 76, k_slot + 76);
    for (u32 vt : {0x004DBD30u, 0x004CD7D0u}) st<u32>(ctx(), vt + 52, k_slot + 52);  // the holder's levels
    st<u32>(ctx(), 0x004C8AE0 + 20, k_slot + 20);
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = mem(720);
        run(ctx(), c.entry, o + c.by, 0u);
        EXPECT_EQ(calls_to(c.first_call).at(0).a[0], o) << c.by;
    }
    g_calls.clear();
    u32 o = mem(720);
    // This destructor passes through three class levels that each call offset 76, so all three
    // tables need the test slot.
    for (u32 vt : {0x004DBF30u, 0x004D12E0u, 0x004CB220u}) st<u32>(ctx(), vt + 76, k_slot + 76);
    st<u32>(ctx(), 0x004C8A90 + 12, k_slot + 12);
    run(ctx(), func_002BD790, o + 96, 0u);  // into the twinkle field's destructor
    EXPECT_EQ(calls_to(k_slot + 76).at(0).a[0], o);
}

}  // namespace
}  // namespace fe_test
