// The drawable base's construction: its parts in order, the vtables stored over theirs, and the
// second entry that finishes a construction begun by the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/drawables/drawables.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;

std::vector<std::string> g_calls;

// Part constructors that store their own vtable, as the real ones do, and note the call.
template <u32 Offset, u32 Table>
void part_ctor(GuestContext* ctx, u32) {
    u32 part = arg<0>(ctx);
    char line[64];
    snprintf(line, sizeof line, "%X(+%u,%u)", Table, part - reg(ctx, S0), arg<1>(ctx));
    g_calls.push_back(line);
    st<u32>(ctx, part + Offset, Table);
    if (Table == 0x4DB750) st<u32>(ctx, part + 140, arg<1>(ctx) ? 8 : 0);  // the render node flag
    ret(ctx, part);
}

class DrawableBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        h.install({{0x002B1080, 4, part_ctor<8, 0x4DAF90>, "blend"},
                   {0x002B1430, 4, part_ctor<8, 0x4DAFD0>, "test"},
                   {0x00141AA0, 4, part_ctor<16, 0x4C8A90>, "root"},
                   {0x002B7B40, 4, part_ctor<144, 0x4DB750>, "render_node"},
                   {0x002A2950, 4, part_ctor<0, 0x4DA6E0>, "draw_record"},
                   {0x002B2810, 4, part_ctor<48, 0x4DB0F0>, "colour"}});
        memset(g_ram + k_obj, 0xAB, DrawableBase::size);
    }
    GuestContext* ctx() { return &h.ctx; }
    void expect_built() {
        for (u32 i = 0; i < 5; ++i)
            EXPECT_EQ(ld<u32>(ctx(), k_obj + DrawableBase::vtable_offsets[i]), DrawableBase::vt[i]) << i;
        EXPECT_EQ(ld<u32>(ctx(), k_obj + 592), 0x4DB0F0u);  // the member keeps its own
        for (u32 at = 608; at < 624; at += 4) EXPECT_EQ(ld<u32>(ctx(), k_obj + at), 0u) << at;
        EXPECT_EQ(reg(ctx(), V0), k_obj);
    }
    static constexpr u32 k_obj = 0x00200000;
    testing_support::GuestHarness h;
};

TEST_F(DrawableBaseTest, BuildsThePartsInOrderAndStoresTheFinalVtables) {
    u32 sp = reg(ctx(), SP);
    set_reg(ctx(), S0, 0x11111111u);
    set_reg(ctx(), S1, 0x22222222u);
    call(ctx(), func_00303970, 0x00100008u, k_obj);
    expect_built();
    EXPECT_EQ(DrawableBase::node_flags.get(ctx(), k_obj), 8u);
    const std::vector<std::string> order = {"4DAF90(+0,0)",   "4DAFD0(+96,0)",  "4C8A90(+144,0)",
                                            "4DB750(+176,1)", "4DA6E0(+496,0)", "4DB0F0(+544,0)"};
    // The fakes name each part by its distance from $s0, which holds the object while it is built.
    EXPECT_EQ(g_calls, order);
    EXPECT_EQ(reg(ctx(), S0), 0x11111111u);
    EXPECT_EQ(reg(ctx(), S1), 0x22222222u);
    EXPECT_EQ(reg(ctx(), SP), sp);
}

TEST_F(DrawableBaseTest, TheSecondEntryFinishesWithTheFirstEntrysFrame) {
    // As the first entry leaves it at step 7: the frame carved with $s0, $s1 and $ra saved.
    u32 sp = reg(ctx(), SP) - 0x30;
    set_reg(ctx(), SP, sp);
    st128(ctx(), sp, u128{0x5050, 0});
    st128(ctx(), sp + 0x10, u128{0x5151, 0});
    st128(ctx(), sp + 0x20, u128{0x00100008, 0});
    set_reg(ctx(), S0, k_obj);
    call_at(ctx(), func_00303970, 0x00303A00, 0x0u);
    expect_built();
    EXPECT_EQ(g_calls, std::vector<std::string>{"4DB0F0(+544,0)"});
    EXPECT_EQ(reg(ctx(), SP), sp + 0x30);
    EXPECT_EQ(reg(ctx(), S0), 0x5050u);
    EXPECT_EQ(reg(ctx(), S1), 0x5151u);
    EXPECT_EQ(reg(ctx(), RA), 0x00100008u);
}

// The Japanese copies (their European address plus 0x4EC0) build the same parts through the
// Japanese constructors. The first of those, the blend-state packet's, has no Japanese record yet;
// the emitter's particle base has no Japanese address at all.
TEST_F(DrawableBaseTest, TheJapaneseCopiesStopAtTheirFirstMissingConstructor) {
    g_release_index = 1;
    h.install({});
    EXPECT_DEATH(call(ctx(), func_00303970, 0x00100008u, k_obj), "call to 002B3FD0, which is not a known function");
    EXPECT_DEATH(call(ctx(), func_00303880, 0x00100008u, k_obj), "call to 002B3FD0, which is not a known function");
    EXPECT_DEATH(call(ctx(), func_00303ED0, 0x00100008u, k_obj),
                 "call to func_00303FC0, which is not built for the Japanese release");
}

TEST_F(DrawableBaseTest, ParticleConstructorEqualsTheBaseAndItsRing) {
    const u32 a = 0x00210000, b = 0x00220000;
    memset(g_ram + a, 0xEE, 720);
    memset(g_ram + b, 0xEE, 720);
    set_reg(ctx(), S0, a);
    call(ctx(), func_00303FC0, 0x00100008u, a);
    EXPECT_EQ(reg(ctx(), V0), a);
    set_reg(ctx(), S0, b);
    call(ctx(), func_00303970, 0x00100008u, b);
    drawable_store_vtables(ctx(), b, BillboardEmitter::vt);
    memset(g_ram + b + 624, 0, 13);
    EXPECT_EQ(memcmp(g_ram + a, g_ram + b, 720), 0);
}

TEST_F(DrawableBaseTest, EmitterConstructorSetsTheDefaults) {
    const u32 o = 0x00210000;
    memset(g_ram + o, 0xEE, 720);
    set_reg(ctx(), S0, o);
    call(ctx(), func_00303ED0, 0x00100008u, o);
    EXPECT_EQ(reg(ctx(), V0), o);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), o + DrawableBase::vtable_offsets[i]), BillboardSprayEmitter::vt[i]);
    const u32 floats[][2] = {{644, 0x3F800000}, {656, 0x42700000}, {660, 0x42F00000}, {684, 0x3F800000}, {700, 0x3F800000}};
    for (const auto& f : floats) EXPECT_EQ(ld<u32>(ctx(), o + f[0]), f[1]) << f[0];
    for (u32 at : {624u, 628u, 640u, 652u, 664u, 668u, 672u, 676u, 680u, 688u, 692u, 696u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    EXPECT_EQ(ld<u16>(ctx(), o + 632), 0);
    EXPECT_EQ(ld<u16>(ctx(), o + 634), 0);
    EXPECT_EQ(ld<u8>(ctx(), o + 636), 0);
    EXPECT_EQ(ld<u8>(ctx(), o + 648), 0);
    for (u32 at : {637u, 638u, 639u, 649u, 650u, 651u, 704u}) EXPECT_EQ(ld<u8>(ctx(), o + at), 0xEE) << at;
}

TEST_F(DrawableBaseTest, ExtendedEffectConstructorSetsBothLevels) {
    const u32 o = 0x00210000;
    memset(g_ram + o, 0xEE, 720);
    set_reg(ctx(), S0, o);
    call(ctx(), func_00303880, 0x00100008u, o);
    EXPECT_EQ(reg(ctx(), V0), o);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), o + DrawableBase::vtable_offsets[i]), EffectDrawableExt::vt[i]);
    for (u32 at : {636u, 640u, 700u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0x3F800000u) << at;
    for (u32 at : {624u, 628u, 632u, 644u, 648u, 672u, 680u, 688u, 692u, 696u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    EXPECT_EQ(ld<u32>(ctx(), o + 652), 0u);  // count and cursor
    EXPECT_EQ(ld<u8>(ctx(), o + 656), 0);
    for (u32 at : {657u, 671u, 676u, 684u}) EXPECT_EQ(ld<u8>(ctx(), o + at), 0xEE) << at;
}

}  // namespace
