// The screen glow's layer and handle: create, change, hide, stop, release-ready and delete, by
// the guest bytes written, over host fakes for the heap, the engine's render layer, its pointer
// array and layer list and the strips' draw entries, with the glow filter itself over its
// fixture's fakes.
#include "tests/guest/parameter_sets/glow_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_003B7C20);
GUEST_DECLARE_EU(func_003B7B50);
GUEST_DECLARE_EU(func_003B79C0);
GUEST_DECLARE_EU(func_003B7880);
GUEST_DECLARE_EU(func_003B7900);
GUEST_DECLARE_EU(func_003B78A0);
GUEST_DECLARE_EU(func_003B7B10);
GUEST_DECLARE_EU(func_003B7DD0);
GUEST_DECLARE_EU(func_003B8960);
}  // namespace guest

namespace {

constexpr u32 HANDLE = 0x00410000, SYSTEM = 0x00411200, PACKET = 0x00411400;
constexpr u32 LAYER_PACKET_SETUP = 0x00030110, ROOT_IDLE = 0x00030130;
constexpr u32 LAYER_VT = 0x004DA5D0;

std::vector<u32> g_unregistered, g_layers_destroyed;
std::vector<u32> g_registered;
s32 g_frame;

std::vector<u32> freed() {
    std::vector<u32> out;
    for (const auto& e : g_events)
        if (e.what == "free") out.push_back(e.at);
    return out;
}
void layer_construct(GuestContext* ctx, u32) {
    u32 l = arg<0>(ctx);
    st<u32>(ctx, l, arg<1>(ctx));
    st<u32>(ctx, l + 4, LAYER_VT);
    st<u32>(ctx, l + 8, l + 12);
    st<u32>(ctx, l + 12 + 16, 0);
    st<u32>(ctx, l + 40, arg<2>(ctx));
    g_registered.push_back(l);
    ret(ctx, l);
}
void layer_destroy(GuestContext* ctx, u32) { g_layers_destroyed.push_back(arg<0>(ctx)); }
void layer_packet_setup(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 44, PACKET);
    st<u8>(ctx, PACKET + 324, 0xAA);
}
void viewport(GuestContext* ctx, u32) {
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, arg<0>(ctx) + 48 + k, ld<u32>(ctx, arg<1>(ctx) + k));
}
void unregister(GuestContext* ctx, u32) {
    g_unregistered.push_back(arg<1>(ctx));
    std::erase(g_registered, arg<1>(ctx));
}
// The pointer array at the layer's +12: entries in a block of their own, count at +16.
void array_empty(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 16, 0); }
void array_insert(GuestContext* ctx, u32) {
    u32 a = arg<0>(ctx), n = ld<u32>(ctx, a + 16);
    if (!ld<u32>(ctx, a)) st<u32>(ctx, a, 0x00403000);
    st<u32>(ctx, ld<u32>(ctx, a) + 4 * n, arg<1>(ctx));
    st<u32>(ctx, a + 16, n + 1);
}
void readiness(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    if (ld<u32>(ctx, r) == 2 && g_frame - ld<s32>(ctx, r + 12) >= 2) st<u32>(ctx, r, 3);
    ret(ctx, ld<u32>(ctx, r));
}
void system_object(GuestContext* ctx, u32) {
    st<s32>(ctx, SYSTEM + 40, g_frame);
    ret(ctx, SYSTEM);
}
void root_idle(GuestContext* ctx, u32) {
    ret(ctx, 0x100 | (ld<u32>(ctx, arg<0>(ctx)) == 3 ? 1u : 0u));  // only the low byte counts
}

class GlowLayerTest : public GlowFilterTest {
protected:
    void SetUp() override {
        GlowFilterTest::SetUp();
        g_unregistered.clear();
        g_layers_destroyed.clear();
        g_registered.clear();
        g_frame = 100;
        h.add(0x002A0970, layer_construct, "layer");
        h.add(0x002A08E0, layer_destroy, "layer destructor");
        h.add(0x002A0780, viewport, "viewport");
        h.add(0x002A0330, unregister, "unregister");
        h.add(0x002AAE80, array_empty, "array empty");
        h.add(0x002AB090, array_insert, "array insert");
        h.add(0x001419B0, readiness, "readiness");
        h.add(0x00139590, system_object, "system");
        h.add(LAYER_PACKET_SETUP, layer_packet_setup, "packet set-up");
        h.add(ROOT_IDLE, root_idle, "root idle");
        h.add(0x003B7DD0, func_003B7DD0, "layer delete", 0x90);
        h.add(0x003B8960, func_003B8960, "filter delete", 0x150);
        const s32 rect[4] = {0, 0, 640, 448};
        for (u32 k = 0; k < 4; ++k) st<s32>(ctx(), ENGINE + 48 + 4 * k, rect[k]);
        st<u32>(ctx(), 0x004E2060 + 8, 0x003B7DD0);
        st<u32>(ctx(), 0x004E2060 + 16, LAYER_PACKET_SETUP);
        st<u32>(ctx(), 0x004E2080 + 8, 0x003B8960);
        st<u32>(ctx(), ROOT_VT + 24, ROOT_IDLE);
        std::memset(g_ram + HANDLE, 0xEE, 8);
        EXPECT_EQ(call(ctx(), func_003B7C20, 0, HANDLE), HANDLE);
    }
    u32 list() { return ld<u32>(ctx(), HANDLE); }
    u32 filter() { return ld<u32>(ctx(), list() + 64); }
    u32 root(u32 i) { return ROOTS + 32 * i; }
    bool filter_deleted(u32 g) {
        for (const auto& e : g_events)
            if (e.what == "packet destroyed" && e.at == g) return true;
        return false;
    }
};

TEST_F(GlowLayerTest, CreateRegistersADrawingLayerWithTheDefaultGlow) {
    EXPECT_EQ(ld<u32>(ctx(), HANDLE + 4), 0x004CA6D8u);
    EXPECT_EQ(list(), 0u);
    call(ctx(), func_003B7B50, 0, HANDLE);
    u32 l = list();
    ASSERT_NE(l, 0u);
    EXPECT_EQ(ld<u32>(ctx(), l), ENGINE);
    EXPECT_EQ(ld<u32>(ctx(), l + 4), 0x004E2060u);
    EXPECT_EQ(ld<u32>(ctx(), l + 40), 2048u);
    EXPECT_EQ(ld<s32>(ctx(), l + 56), 640);
    EXPECT_EQ(ld<s32>(ctx(), l + 60), 448);
    EXPECT_EQ(ld<u8>(ctx(), l + 36), 1u);
    EXPECT_EQ(ld<u8>(ctx(), PACKET + 324), 0u);
    u32 g = filter();
    ASSERT_NE(g, 0u);
    EXPECT_EQ(ld<u16>(ctx(), g + 196), 128u);
    EXPECT_EQ(ld_f(ctx(), g + 316), 0.18f);
    EXPECT_EQ(ld_f(ctx(), g + 332), 0.24f);
    EXPECT_EQ(ld_f(ctx(), g + 344), 2.5f);
    EXPECT_EQ(ld_f(ctx(), g + 348), 0.8f);
    EXPECT_EQ(ld_f(ctx(), g + 336), 0.5f);
    for (u32 i : {0u, 127u}) {
        EXPECT_EQ(ld<u32>(ctx(), root(i)), 1u);
        EXPECT_EQ(ld<u8>(ctx(), root(i) + 8), 0u);
    }
    EXPECT_EQ(ld<u32>(ctx(), l + 12 + 16), 1u);  // the filter is the one drawable
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), l + 12)), g);
}

TEST_F(GlowLayerTest, ChangeAndHideReachTheFilter) {
    call(ctx(), func_003B7B50, 0, HANDLE);
    u32 g = filter();
    call(ctx(), func_003B79C0, 0, HANDLE, 2u, 0.33f, 0.4f, 4.8f, 0.7f);
    EXPECT_EQ(ld_f(ctx(), g + 316), 0.33f);
    EXPECT_EQ(ld_f(ctx(), g + 332), 0.4f);
    EXPECT_EQ(ld_f(ctx(), g + 304), 1.0f);
    EXPECT_EQ(ld<u16>(ctx(), g + 194), 2u);
    EXPECT_EQ(ld<u16>(ctx(), g + 192), 4u);
    EXPECT_EQ(ld_f(ctx(), g + 344), 4.8f);
    EXPECT_EQ(ld_f(ctx(), g + 348), 0.7f);
    // Laid out again: ring 0 at the new glow alpha, ring 1 faded by the new falloff, and the
    // shift to the left of the first strip of direction (-1, 0) by the new step.
    auto strip = [&](u32 i) { return ld<u32>(ctx(), g + 28) + 384 * i; };
    EXPECT_EQ(ld_f(ctx(), strip(0) + 204), 0.4f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), strip(32) + 204), 0.28f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), strip(8) + 172), 2.9f);
    for (auto [flag, hidden] : {std::pair{0x101u, 1u}, {0x100u, 0u}}) {
        call(ctx(), func_003B7880, 0, HANDLE, flag);
        EXPECT_EQ(ld<u8>(ctx(), g + 352), hidden);
    }
}

TEST_F(GlowLayerTest, StopReleaseAndDeleteInTheOwnersOrder) {
    call(ctx(), func_003B7B50, 0, HANDLE);
    u32 l = list(), g = filter();
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 0u);
    call(ctx(), func_003B7900, 0, HANDLE);
    EXPECT_EQ(ld<u32>(ctx(), l + 12 + 16), 0u);
    EXPECT_EQ(ld<u8>(ctx(), l + 36), 0u);
    EXPECT_EQ(g_unregistered, std::vector<u32>{l});
    EXPECT_EQ(ld<u32>(ctx(), root(5)), 2u);
    EXPECT_EQ(ld<s32>(ctx(), root(5) + 12), 100);
    // A second stop changes nothing: no entry is in use any more.
    g_frame = 101;
    call(ctx(), func_003B7900, 0, HANDLE);
    EXPECT_EQ(ld<s32>(ctx(), root(5) + 12), 100);
    // Ready two frames after the stamp.
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 0u);
    g_frame = 102;
    for (u32 i = 0; i < 128; ++i) {
        h.ctx.gpr[A0].lo = root(i);
        readiness(ctx(), 0);
    }
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 1u);
    call(ctx(), func_003B7B10, 0, HANDLE);
    EXPECT_EQ(list(), 0u);
    EXPECT_TRUE(filter_deleted(g));
    EXPECT_EQ(g_layers_destroyed, std::vector<u32>{l});
    EXPECT_EQ(freed(), (std::vector<u32>{g, l}));
    EXPECT_EQ(g_unregistered.size(), 2u);  // the two stops; the deletion adds none
    // An empty handle: every operation does nothing, and the release is ready at once.
    g_events.clear();
    call(ctx(), func_003B7900, 0, HANDLE);
    call(ctx(), func_003B7880, 0, HANDLE, 1u);
    call(ctx(), func_003B79C0, 0, HANDLE, 2u, 0.33f, 0.4f, 4.8f, 0.7f);
    call(ctx(), func_003B7B10, 0, HANDLE);
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 1u);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(GlowLayerTest, DeletingAGlowThatStillDrawsTakesItOffFirst) {
    call(ctx(), func_003B7B50, 0, HANDLE);
    u32 l = list(), g = filter();
    call(ctx(), func_003B7B10, 0, HANDLE);
    // The filter is out of the drawables before it is deleted, so the layer's destructor finds
    // none to delete again, and the layer is off the engine's list.
    EXPECT_EQ(ld<u32>(ctx(), l + 12 + 16), 0u);
    EXPECT_TRUE(filter_deleted(g));
    EXPECT_EQ(g_unregistered, std::vector<u32>{l});
    EXPECT_TRUE(g_registered.empty());
    EXPECT_EQ(freed(), (std::vector<u32>{g, l}));
}

TEST_F(GlowLayerTest, FailedAllocationsLeaveNothingToWorkOn) {
    g_fail_size = 80;
    call(ctx(), func_003B7B50, 0, HANDLE);
    EXPECT_EQ(list(), 0u);
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 1u);
    // No filter: the layer draws nothing, the handle's operations skip it, release is ready.
    g_fail_size = 368;
    call(ctx(), func_003B7B50, 0, HANDLE);
    u32 l = list();
    ASSERT_NE(l, 0u);
    EXPECT_EQ(filter(), 0u);
    EXPECT_EQ(ld<u32>(ctx(), l + 12 + 16), 0u);
    g_events.clear();
    call(ctx(), func_003B79C0, 0, HANDLE, 2u, 0.33f, 0.4f, 4.8f, 0.7f);
    call(ctx(), func_003B7880, 0, HANDLE, 1u);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 1u);
    call(ctx(), func_003B7900, 0, HANDLE);
    call(ctx(), func_003B7B10, 0, HANDLE);
    EXPECT_EQ(freed(), std::vector<u32>{l});
}

}  // namespace
