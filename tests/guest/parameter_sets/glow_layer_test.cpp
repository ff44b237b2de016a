// The screen glow's layer and handle: create, change, hide, stop, release-ready and delete, by
// the guest bytes written, over host fakes for the heap, the engine's render layer, its pointer
// array and layer list, the glow filter's own functions and the strips' draw entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/parameter_sets/parameter_sets.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_003B7C20);
GUEST_DECLARE_EU(func_003B7B50);
GUEST_DECLARE_EU(func_003B79C0);
GUEST_DECLARE_EU(func_003B7880);
GUEST_DECLARE_EU(func_003B7900);
GUEST_DECLARE_EU(func_003B78A0);
GUEST_DECLARE_EU(func_003B7B10);
GUEST_DECLARE_EU(func_003B7DD0);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 HANDLE = 0x00400000, ENGINE = 0x00401000, SYSTEM = 0x00401200, PACKET = 0x00401400;
constexpr u32 HEAP = 0x00410000;
constexpr u32 LAYER_PACKET_SETUP = 0x00200010, FILTER_DELETE = 0x00200020, ROOT_IDLE = 0x00200030;
constexpr u32 LAYER_VT = 0x004DA5D0, ROOT_VT = 0x00402000;

u32 g_heap_next;
u32 g_fail_size;  // an allocation of this size fails
std::vector<u32> g_freed, g_filters_deleted, g_unregistered, g_layers_destroyed;
std::vector<u32> g_registered;
u32 g_layout_calls;
f32 g_layout_args[6];
s32 g_frame;

void alloc(GuestContext* ctx, u32) {
    u32 size = arg<0>(ctx);
    if (size == g_fail_size) {
        ret(ctx, 0);
        return;
    }
    u32 at = g_heap_next;
    g_heap_next += (size + 63) & ~63u;
    std::memset(g_ram + at, 0, size);
    ret(ctx, at);
}
void release(GuestContext* ctx, u32) { g_freed.push_back(arg<0>(ctx)); }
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
// The filter: its constructor and set-up as far as the layer reads them.
void filter_construct(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 8, 0x00402100);
    ret(ctx, arg<0>(ctx));
}
void filter_setup(GuestContext* ctx, u32) {
    u32 g = arg<0>(ctx), rings = arg<1>(ctx);
    st<u16>(ctx, g + 192, rings);
    st<u16>(ctx, g + 194, rings);
    st<u16>(ctx, g + 196, rings * 32);
    u32 strips = 0x00420000;
    st<u32>(ctx, g + 28, strips);
    for (u32 i = 0; i < rings * 32; ++i) {
        u32 root = 0x00440000 + 32 * i;
        st<u32>(ctx, strips + 384 * i + 12, root);
        st<u32>(ctx, root + 16, ROOT_VT);
        st<u8>(ctx, root + 8, 1);
    }
    for (u32 k = 0; k < 4; ++k) {
        st_f(ctx, g + 304 + 4 * k, ld_f(ctx, arg<2>(ctx) + 4 * k));
        st_f(ctx, g + 320 + 4 * k, ld_f(ctx, arg<3>(ctx) + 4 * k));
    }
    st_f(ctx, g + 336, arg_f<2>(ctx));
    st_f(ctx, g + 340, arg_f<3>(ctx));
    st_f(ctx, g + 344, arg_f<0>(ctx));
    st_f(ctx, g + 348, arg_f<1>(ctx));
}
void filter_layout(GuestContext* ctx, u32) {
    ++g_layout_calls;
    g_layout_args[0] = ld_f(ctx, arg<1>(ctx) + 12);
    g_layout_args[1] = ld_f(ctx, arg<2>(ctx) + 12);
    for (u32 k = 0; k < 4; ++k) g_layout_args[2 + k] = ctx->fpr[12 + k];
}
void filter_delete(GuestContext* ctx, u32) { g_filters_deleted.push_back(arg<0>(ctx)); }
void set_alpha(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx) + 12, arg_f<0>(ctx)); }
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

class GlowLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_heap_next = HEAP;
        g_fail_size = 0;
        g_freed.clear();
        g_filters_deleted.clear();
        g_unregistered.clear();
        g_layers_destroyed.clear();
        g_registered.clear();
        g_layout_calls = 0;
        g_frame = 100;
        h.install({{0x00100670, 4, alloc, "alloc"},
                   {0x001004B0, 4, release, "free"},
                   {0x002A0970, 4, layer_construct, "layer"},
                   {0x002A08E0, 4, layer_destroy, "layer destructor"},
                   {0x002A0780, 4, viewport, "viewport"},
                   {0x002A0330, 4, unregister, "unregister"},
                   {0x002AAE80, 4, array_empty, "array empty"},
                   {0x002AB090, 4, array_insert, "array insert"},
                   {0x003B8AB0, 4, filter_construct, "filter"},
                   {0x003B8440, 4, filter_setup, "filter set-up"},
                   {0x003B8000, 4, filter_layout, "filter layout"},
                   {0x00162CD0, 4, set_alpha, "alpha"},
                   {0x001419B0, 4, readiness, "readiness"},
                   {0x00139590, 4, system_object, "system"},
                   {LAYER_PACKET_SETUP, 4, layer_packet_setup, "packet set-up"},
                   {FILTER_DELETE, 4, filter_delete, "filter delete"},
                   {ROOT_IDLE, 4, root_idle, "root idle"},
                   {0x003B7DD0, 0x90, func_003B7DD0, "layer delete"}});
        st<u32>(ctx(), 0x00500204, ENGINE);
        const s32 rect[4] = {0, 0, 640, 448};
        for (u32 k = 0; k < 4; ++k) st<s32>(ctx(), ENGINE + 48 + 4 * k, rect[k]);
        st<u32>(ctx(), 0x004E2060 + 8, 0x003B7DD0);
        st<u32>(ctx(), 0x004E2060 + 16, LAYER_PACKET_SETUP);
        st<u32>(ctx(), 0x00402100 + 8, FILTER_DELETE);
        st<u32>(ctx(), ROOT_VT + 24, ROOT_IDLE);
        std::memset(g_ram + HANDLE, 0xEE, 8);
        EXPECT_EQ(call(ctx(), func_003B7C20, 0, HANDLE), HANDLE);
    }
    void TearDown() override { g_release_index = -1; }
    GuestContext* ctx() { return &h.ctx; }
    u32 list() { return ld<u32>(ctx(), HANDLE); }
    u32 filter() { return ld<u32>(ctx(), list() + 64); }
    u32 root(u32 i) { return 0x00440000 + 32 * i; }
    testing_support::GuestHarness h;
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
    ASSERT_EQ(g_layout_calls, 1u);
    const f32 want[6] = {0.33f, 0.4f, 4.8f, 0.7f, 0.5f, 0.5f};
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(g_layout_args[k], want[k]) << k;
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
    EXPECT_EQ(g_filters_deleted, std::vector<u32>{g});
    EXPECT_EQ(g_layers_destroyed, std::vector<u32>{l});
    EXPECT_EQ(g_freed, std::vector<u32>{l});
    EXPECT_EQ(g_unregistered.size(), 2u);  // the two stops; the deletion adds none
    // An empty handle: every operation does nothing, and the release is ready at once.
    call(ctx(), func_003B7900, 0, HANDLE);
    call(ctx(), func_003B7880, 0, HANDLE, 1u);
    call(ctx(), func_003B79C0, 0, HANDLE, 2u, 0.33f, 0.4f, 4.8f, 0.7f);
    call(ctx(), func_003B7B10, 0, HANDLE);
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 1u);
    EXPECT_EQ(g_layout_calls, 0u);
    EXPECT_EQ(g_freed.size(), 1u);
}

TEST_F(GlowLayerTest, DeletingAGlowThatStillDrawsTakesItOffFirst) {
    call(ctx(), func_003B7B50, 0, HANDLE);
    u32 l = list(), g = filter();
    call(ctx(), func_003B7B10, 0, HANDLE);
    // The filter is out of the drawables before it is deleted, so the layer's destructor finds
    // none to delete again, and the layer is off the engine's list.
    EXPECT_EQ(ld<u32>(ctx(), l + 12 + 16), 0u);
    EXPECT_EQ(g_filters_deleted, std::vector<u32>{g});
    EXPECT_EQ(g_unregistered, std::vector<u32>{l});
    EXPECT_TRUE(g_registered.empty());
    EXPECT_EQ(g_freed, std::vector<u32>{l});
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
    call(ctx(), func_003B79C0, 0, HANDLE, 2u, 0.33f, 0.4f, 4.8f, 0.7f);
    call(ctx(), func_003B7880, 0, HANDLE, 1u);
    EXPECT_EQ(g_layout_calls, 0u);
    EXPECT_EQ(call(ctx(), func_003B78A0, 0, HANDLE), 1u);
    call(ctx(), func_003B7900, 0, HANDLE);
    call(ctx(), func_003B7B10, 0, HANDLE);
    EXPECT_TRUE(g_filters_deleted.empty());
    EXPECT_EQ(g_freed, std::vector<u32>{l});
}

}  // namespace
