// The interlude picture over fake archive files and elements: the files its index chooses, the
// elements' preparation, the textures once loaded, the layout, the fade in and out, the idle
// query and the destructor.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

struct ICall {
    u32 address, a0, a1;
    f32 f12;
};
std::vector<ICall> i_log;
std::deque<u32> i_polls;  // the files' polls: 1 while reading
u32 i_heap, i_idle_root = 1;

constexpr u32 kPic = 0x00600000, kVt = 0x00601000, kFileVt = 0x00602000, kElVt = 0x00603000, kRootVt = 0x00604000;
constexpr u32 kRoots = 0x00605000, kFakes = 0x00620000, kLayout = 0x004B2DE0;

template <u32 Address>
void i_logged(GuestContext* ctx, u32) {
    i_log.push_back({Address, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx)});
    ret(ctx, 0);
}
void i_alloc(GuestContext* ctx, u32) {
    ret(ctx, i_heap);
    i_heap += (arg<0>(ctx) + 63) & ~31u;
}
void i_file(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 16, kFileVt); }
void i_poll(GuestContext* ctx, u32) {
    u32 r = i_polls.empty() ? 0 : i_polls.front();
    if (!i_polls.empty()) i_polls.pop_front();
    ret(ctx, r);
}
void i_size(GuestContext* ctx, u32) { ret(ctx, 64); }
void i_construct(GuestContext* ctx, u32) {  // elements get a table and a root part
    u32 first = arg<0>(ctx) + 16, size = arg<3>(ctx), n = arg<4>(ctx);
    if (size == 384)
        for (u32 i = 0; i < n; ++i) {
            st<u32>(ctx, first + size * i + 8, kElVt);
            st<u32>(ctx, first + size * i + 12, kRoots + 0x20 * i);
            st<u32>(ctx, kRoots + 0x20 * i + 16, kRootVt);
        }
    ret(ctx, first);
}
void i_alpha(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx) + 12, arg_f<0>(ctx)); }
void i_root_ready(GuestContext* ctx, u32) { ret(ctx, i_idle_root); }
void i_count(GuestContext* ctx, u32) { ret(ctx, 3); }

class InterludePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        i_log.clear();
        i_polls.clear();
        i_heap = 0x00700000;
        i_idle_root = 1;
        std::memset(g_ram + kPic, 0, 0x40);
        std::memset(g_ram + 0x00700000, 0, 0x10000);
        h.add(0x00100670, i_alloc, "alloc");
        h.add(0x00100530, i_alloc, "array alloc");
        h.add(0x001004B0, i_logged<0x001004B0>, "free");
        h.add(0x00100430, i_logged<0x00100430>, "array free");
        h.add(0x00157630, i_file, "archive file");
        h.add(0x00102580, i_construct, "array construction");
        h.add(0x001022C0, i_logged<0x001022C0>, "array deletion");
        h.add(0x0014E7A0, i_logged<0x0014E7A0>, "depth");
        h.add(0x00162CD0, i_alpha, "alpha");
        h.add(0x0014E900, i_logged<0x0014E900>, "blend");
        h.add(0x0014F2D0, i_logged<0x0014F2D0>, "texture from TIM2");
        h.add(0x001735D0, i_logged<0x001735D0>, "unpack");
        h.add(0x00139590, +[](GuestContext* ctx, u32) { ret(ctx, 0x00630000); }, "system object");
        st<u32>(ctx(), 0x00630008, 0x00640000);
        const std::pair<u32, GuestFunction> file[] = {{8, i_logged<kFakes + 8>}, {12, i_logged<kFakes + 12>},
                                                      {20, i_logged<kFakes + 20>}, {24, i_poll}, {32, i_size}};
        for (const auto& [slot, fn] : file) {
            st<u32>(ctx(), kFileVt + slot, kFakes + slot);
            h.add(kFakes + slot, fn, "file");
        }
        const std::pair<u32, GuestFunction> element[] = {{20, i_logged<kFakes + 0x100 + 20>},
                                                         {36, i_logged<kFakes + 0x100 + 36>},
                                                         {44, i_logged<kFakes + 0x100 + 44>},
                                                         {112, i_logged<kFakes + 0x100 + 112>}};
        for (const auto& [slot, fn] : element) {
            st<u32>(ctx(), kElVt + slot, kFakes + 0x100 + slot);
            h.add(kFakes + 0x100 + slot, fn, "element");
        }
        st<u32>(ctx(), kRootVt + 24, kFakes + 0x200);
        h.add(kFakes + 0x200, i_root_ready, "root ready");
        // The picture's table: its own slots and the base's.
        const std::pair<u32, GuestFunction> table[] = {{12, func_002E1A80}, {16, func_002E19F0}, {20, func_002E1920},
                                                       {28, i_count}, {36, func_002E0690}};
        for (const auto& [slot, fn] : table) {
            st<u32>(ctx(), kVt + slot, kFakes + 0x300 + slot);
            h.add(kFakes + 0x300 + slot, fn, "picture");
        }
        InterludeDisplay::vptr.set(ctx(), kPic, kVt);
        st_f(ctx(), 0x004FFE04, 0.0f);
        st_f(ctx(), 0x004FFE08, 0.8f);
        st_f(ctx(), 0x004FFE0C, 0.0f);
        st_f(ctx(), 0x004FFE10, 1.0f);
        st_f(ctx(), 0x005239E4, 3.0f);  // the step: 0.3 of alpha a frame
        // Element 0 centred at (100, 50) with the texture's size, the others at their corners.
        const s16 rec[3][11] = {{100, 50, 200, 150, 0, 0, 4, 8, 32, 16, 1},
                                {10, 20, 30, 40, 64, 48, 0, 0, 32, 32, 0},
                                {1, 2, 3, 4, 5, 6, 0, 0, 1, 1, 0}};
        for (u32 r = 0; r < 3; ++r)
            for (u32 k = 0; k < 11; ++k) st<s16>(ctx(), kLayout + 22 * r + 2 * k, rec[r][k]);
    }
    void TearDown() override { g_release_index = -1; }
    GuestContext* ctx() { return &h.ctx; }
    u32 element(u32 i) { return InterludeDisplay::elements.get(ctx(), kPic) + 384 * i; }
    f32 alpha(u32 i) { return ld_f(ctx(), element(i) + 204); }
    std::vector<ICall> calls_to(u32 a) {
        std::vector<ICall> out;
        for (const auto& c : i_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    testing_support::GuestHarness h;
};

TEST_F(InterludePictureTest, ThePictureLoadsItsFilesFadesInAndOut) {
    call(ctx(), func_002E06B0, 0u, kPic, 0x00650000u, 3u, 10.0f);
    std::vector<u32> files;
    for (const auto& c : calls_to(kFakes + 12)) files.push_back(c.a1);
    EXPECT_EQ(files, (std::vector<u32>{2210, 2211, 2221}));
    ASSERT_EQ(calls_to(0x0014E7A0).size(), 3u);
    EXPECT_EQ(calls_to(0x0014E7A0)[2].f12, 12.0f);
    EXPECT_EQ(alpha(1), 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 0u);

    i_polls = {1};  // still reading
    call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 0u);
    call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 1u);
    EXPECT_EQ(calls_to(0x0014F2D0).size(), 3u);
    EXPECT_EQ(ld<u32>(ctx(), element(2) + 160), InterludeDisplay::textures.get(ctx(), kPic) + 128);
    EXPECT_EQ(calls_to(kFakes + 0x100 + 112)[0].a1, 0x00640000u + 672);

    for (int frame = 0; frame < 4; ++frame) call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_FLOAT_EQ(alpha(0), 0.8f);  // clamped at the upper bound
    // Odd index: the first coordinates, centred on the anchor; the texture's own size.
    EXPECT_EQ(ld_f(ctx(), element(0) + 32), 100.0f - 16.0f);
    EXPECT_EQ(ld_f(ctx(), element(0) + 36), 50.0f - 8.0f);
    EXPECT_EQ(ld_f(ctx(), element(0) + 180), 36.0f);
    EXPECT_EQ(ld_f(ctx(), element(1) + 164), 64.0f);
    call(ctx(), func_002E16B0, 0u, kPic, kLayout, 1u);
    EXPECT_EQ(ld_f(ctx(), element(1) + 32), 30.0f);

    call(ctx(), func_002E0690, 0u, kPic);
    i_idle_root = 0;  // not idle: the fade runs
    for (int frame = 0; frame < 3; ++frame) call(ctx(), func_002E0370, 0u, kPic, 3u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kPic), 100u);
    EXPECT_EQ(alpha(2), 0.0f);
    EXPECT_EQ(calls_to(kFakes + 0x100 + 44).size(), 3u);  // detached
}

TEST_F(InterludePictureTest, TheIdleQueryWaitsForTheElementsAndTheLoads) {
    call(ctx(), func_002E06B0, 0u, kPic, 0x00650000u, 2u, 0.0f);
    i_polls = {0, 0, 1};
    EXPECT_EQ(call(ctx(), func_002E1920, 0u, kPic), 0u);  // a file still reading
    EXPECT_EQ(call(ctx(), func_002E1920, 0u, kPic), 1u);
    i_idle_root = 0;
    EXPECT_EQ(call(ctx(), func_002E1920, 0u, kPic), 0u);
    EXPECT_EQ(call(ctx(), func_002E18C0, 0u, kPic, 2u), element(2));
}

TEST_F(InterludePictureTest, TheDestructorFreesItsArraysAndTable) {
    call(ctx(), func_002E06B0, 0u, kPic, 0x00650000u, 0u, 0.0f);
    st<u32>(ctx(), 0x004DCB00 + 8, kFakes + 0x400);
    h.add(kFakes + 0x400, i_logged<kFakes + 0x400>, "table delete");
    i_log.clear();
    EXPECT_EQ(call(ctx(), func_002E08E0, 0u, kPic, 1u), kPic);
    EXPECT_EQ(calls_to(0x001022C0).size(), 2u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a1, 0x0014F8D0u);
    EXPECT_EQ(calls_to(kFakes + 0x400).size(), 1u);
    EXPECT_EQ(InterludeDisplay::vptr.get(ctx(), kPic), 0x004DCDE0u);
    EXPECT_EQ(calls_to(0x001004B0).back().a0, kPic);
    for (u32 off : {0u, 4u, 8u, 12u}) EXPECT_EQ(ld<u32>(ctx(), kPic + off), 0u);
}

}  // namespace
}  // namespace menu_objects_test

namespace menu_objects_test {
namespace {

void g_count6(GuestContext* ctx, u32) { ret(ctx, 6); }

class InterludeGaugeTest : public InterludePictureTest {
protected:
    static constexpr u32 kGauge = 0x00608000, kGaugeVt = 0x00609000;
    void SetUp() override {
        InterludePictureTest::SetUp();
        std::memset(g_ram + kGauge, 0, 0x60);
        h.add(0x0022AC70, i_logged<0x0022AC70>, "data block entry");
        h.add(0x0014F940, i_logged<0x0014F940>, "texture");
        h.add(0x0014F0A0, i_logged<0x0014F0A0>, "texture from TIM2");
        h.add(0x0014E930, i_logged<0x0014E930>, "additive");
        h.add(0x0014D9D0, +[](GuestContext* ctx, u32) {  // the glow: its table and root part
            st<u32>(ctx, arg<0>(ctx) + 8, kElVt);
            st<u32>(ctx, arg<0>(ctx) + 12, kRoots + 0x200);
            st<u32>(ctx, kRoots + 0x200 + 16, kRootVt);
        }, "glow");
        st<u32>(ctx(), kRootVt + 28, kFakes + 0x210);
        h.add(kFakes + 0x210, i_logged<kFakes + 0x210>, "root visibility");
        const std::pair<u32, GuestFunction> table[] = {{12, func_002E1240}, {16, func_002E1190}, {20, func_002E10A0},
                                                       {28, g_count6}, {36, func_002E1090}};
        for (const auto& [slot, fn] : table) {
            st<u32>(ctx(), kGaugeVt + slot, kFakes + 0x500 + slot);
            h.add(kFakes + 0x500 + slot, fn, "gauge");
        }
        InterludeDisplay::vptr.set(ctx(), kGauge, kGaugeVt);
        st<s32>(ctx(), 0x004FFDE8, 0);
        st<s32>(ctx(), 0x004FFDEC, 3);
        st_f(ctx(), 0x004FFDF0, 2.0f);
        for (u32 a : {0x004FFDF4u, 0x004FFDFCu}) st_f(ctx(), a, 0.0f);
        for (u32 a : {0x004FFDF8u, 0x004FFE00u}) st_f(ctx(), a, 1.0f);
        st_f(ctx(), 0x005239E4, 1.0f);
    }
    u32 el(u32 i) { return InterludeDisplay::elements.get(ctx(), kGauge) + 384 * i; }
};

TEST_F(InterludeGaugeTest, TheGaugeTintsAndSpinsByLevelAndFadesOut) {
    call(ctx(), func_002E1320, 0u, kGauge, 0x00650000u, 1u, 20.0f);
    u32 glow = InterludeGauge::glow.get(ctx(), kGauge);
    EXPECT_EQ(calls_to(0x0022AC70)[0].a1, 7u);
    EXPECT_EQ(calls_to(kFakes + 0x100 + 112).size(), 7u);  // the glow and six elements attached
    EXPECT_EQ(calls_to(0x0014E7A0).back().f12, 19.0f);     // the glow behind
    EXPECT_EQ(InterludeGauge::pulse.get(ctx(), kGauge), 1u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 32), 0.02f);  // the initialisation's update, level 0: towards blue
    st_f(ctx(), glow + 416, 0.0f);
    for (u32 c = 0; c < 16; c += 4) st_f(ctx(), kGauge + 32 + c, 0.0f);  // black and transparent again
    call(ctx(), func_002E09A0, 0u, kGauge, 1u, 1u, 4.0f);  // level 4.0: the level-3 arrangement
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 32), 0.04f);      // red approaching 1.0
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 36), 0.02f);      // green approaching 0.5
    EXPECT_FLOAT_EQ(ld_f(ctx(), kGauge + 44), 0.1f);       // alpha approaching 1.0
    EXPECT_FLOAT_EQ(ld_f(ctx(), el(0) + 192), 0.04f);
    const f32 pi = 3.14159274f;
    EXPECT_NEAR(ld_f(ctx(), glow + 416), -(2.0f * pi / 180.0f + 1.5f * 3.2f * 3.2f * 3.2f * pi / 180.0f), 1e-5);
    // The fade-out: every alpha to zero, then detached.
    call(ctx(), func_002E1090, 0u, kGauge);
    i_idle_root = 0;
    for (int frame = 0; frame < 12 && InterludeDisplay::state.get(ctx(), kGauge) != 100; ++frame)
        call(ctx(), func_002E09A0, 0u, kGauge, 0u, 0u, 0.0f);
    EXPECT_EQ(InterludeDisplay::state.get(ctx(), kGauge), 100u);
    EXPECT_EQ(ld_f(ctx(), glow + 204), 0.0f);
    EXPECT_EQ(ld_f(ctx(), el(5) + 204), 0.0f);
}

}  // namespace
}  // namespace menu_objects_test
