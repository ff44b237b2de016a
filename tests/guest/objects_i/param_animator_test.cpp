// The parameter animator over a hand-built block of each kind, with samplers that return the
// first key: bind, the half-speed time, the values applied by kind, the flip, and a record whose
// block has keys but no parameter object.
#include "tests/guest/objects_i/oi_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001CA510);
GUEST_DECLARE_EU(func_001CA560);
GUEST_DECLARE_EU(func_001CA720);
GUEST_DECLARE2(func_001CA7F0, 0x001CA7F0, 0x001CC120);
}  // namespace guest

namespace {

using namespace guest;
using namespace oi_test;

void fake_sample(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, ld<u32>(ctx, arg<1>(ctx) + 4 * i));
}
void fake_sample_float(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    ctx->fpr[0] = ld_f(ctx, arg<0>(ctx));
}

class ParamAnimatorTest : public ObjectsITest {
protected:
    void SetUp() override {
        ObjectsITest::SetUp();
        h.add(0x0015CCF0, fake_sample, "sample");
        h.add(0x0015C970, fake_sample_float, "sample float");
        for (u32 a : {0x002B3100u, 0x002B3040u, 0x002B3230u}) h.add(a, recording_fake, "constructor");
        for (u32 k = 0; k < 5; ++k) st<u32>(ctx(), 0x003E87A0 + 4 * k, 32);
        r = mem(28);
        run(func_001CA7F0, r);
    }
    u32 block(u16 kind, u16 a, u16 b, u16 c) {
        u32 d = mem(64 + 16 * (a + b) + 8 * c);
        st_f(ctx(), d + 4, 30.0f);
        st<u16>(ctx(), d + 8, kind);
        st<u16>(ctx(), d + 10, a);
        st<u16>(ctx(), d + 12, b);
        st<u16>(ctx(), d + 14, c);
        u32 ta = d + 64, tb = ta + 16 * a, tc = tb + 16 * b;
        if (a) st_f(ctx(), ta, 1.5f);
        if (b) st_f(ctx(), tb + 8, 2.5f);
        if (c) st_f(ctx(), tc, 7.0f);
        return d;
    }
    void step(f32 dt) {
        u32 at = mem(4);
        st_f(ctx(), at, dt);
        run(func_001CA560, r, at);
    }
    u32 r = 0;
};

TEST_F(ParamAnimatorTest, KindsGetTheirParameterObjectAndTracks) {
    struct Case {
        u16 kind;
        u32 ctor, size, vt;
    } cases[] = {{4, 0x002B3100, 48, 0x004CAEB0}, {1, 0x002B3040, 64, 0x004CAE70}, {3, 0x002B3230, 80, 0x004CAE90}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 d = block(c.kind, 2, 1, 0);
        run(func_001CA720, r, d);
        EXPECT_EQ(ld<u32>(ctx(), r + 4), d + 64);
        EXPECT_EQ(ld<u32>(ctx(), r + 8), d + 96);
        EXPECT_EQ(ld<u32>(ctx(), r + 12), d + 112);
        u32 p = ld<u32>(ctx(), r + 16);
        ASSERT_NE(p, 0u);
        EXPECT_EQ(calls_to(0x00100670).at(0).a0, c.size);
        EXPECT_EQ(calls_to(c.ctor).at(0).a0, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 32), c.vt);
        EXPECT_EQ(ld_f(ctx(), r + 20), 0.0f);
    }
    // Binding 0 clears only the block.
    u32 p = ld<u32>(ctx(), r + 16);
    run(func_001CA720, r, 0u);
    EXPECT_EQ(ld<u32>(ctx(), r), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), p);
}

TEST_F(ParamAnimatorTest, TheTimeRunsAtHalfTheStepAndTheValuesApplyByKind) {
    u32 d = block(3, 1, 1, 3);
    run(func_001CA720, r, d);
    u32 p = ld<u32>(ctx(), r + 16);
    st<u32>(ctx(), p + 32, 0x00004000);  // a recording table
    st_f(ctx(), r + 20, 29.9f);
    step(1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 20), 30.4f);  // the last advance overshoots
    step(1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 20), 30.4f);
    auto set = calls_to(0x00020000 + 16);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(ld_f(ctx(), p + 48 + 8), 2.5f);
    EXPECT_EQ(ld_f(ctx(), p + 64), 7.0f);

    // Kind 1 with the flip byte: track B's z is negated; kind 3 with two keys of C keeps +64.
    u32 d1 = block(1, 0, 1, 0);
    run(func_001CA510, r);
    run(func_001CA720, r, d1);
    p = ld<u32>(ctx(), r + 16);
    st<u32>(ctx(), p + 32, 0x00004000);
    st<u8>(ctx(), r + 24, 1);
    step(1.0f);
    EXPECT_EQ(ld_f(ctx(), p + 48 + 8), -2.5f);
    u32 d3 = block(3, 0, 0, 2);
    run(func_001CA720, r, d3);
    p = ld<u32>(ctx(), r + 16);
    st<u32>(ctx(), p + 32, 0x00004000);
    st_f(ctx(), p + 64, 9.0f);
    step(1.0f);
    EXPECT_EQ(ld_f(ctx(), p + 64), 9.0f);
}

// The game calls the missing parameter object through 0; here the values are not applied.
TEST_F(ParamAnimatorTest, ABlockWithKeysButNoParameterObjectIsSkipped) {
    u32 d = block(2, 1, 0, 0);  // kind 2 has no parameter object
    run(func_001CA720, r, d);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 0u);
    g_calls.clear();
    step(2.0f);
    EXPECT_EQ(ld_f(ctx(), r + 20), 1.0f);
    EXPECT_TRUE(calls_to(0x0015CCF0).empty());

    // Release deletes the parameter object through its slot +8 and clears the record.
    u32 d4 = block(4, 1, 0, 0);
    run(func_001CA720, r, d4);
    u32 p = ld<u32>(ctx(), r + 16);
    st<u32>(ctx(), p + 32, 0x00004000);
    run(func_001CA510, r);
    EXPECT_EQ(calls_to(0x00020000 + 8).at(0).a1, 1u);
    for (u32 off = 0; off <= 16; off += 4) EXPECT_EQ(ld<u32>(ctx(), r + off), 0u);
}

}  // namespace
