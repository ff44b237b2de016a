// The small methods of the part classes, the matrix rotate and scale helpers, the drifting piece's
// step, the timed spawner's update and the particle node drawables' construction.
#include <cmath>

#include "tests/guest/common_object/co26_fixture.h"

namespace guest {
// The one function here declared with two addresses; the last test runs it with the other release
// index.
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);
GUEST_DECLARE_EU(func_00189020);
GUEST_DECLARE_EU(func_00189050);
GUEST_DECLARE_EU(func_001891E0);
GUEST_DECLARE_EU(func_001891F0);
GUEST_DECLARE_EU(func_00189210);
GUEST_DECLARE_EU(func_00189220);
GUEST_DECLARE_EU(func_00189240);
GUEST_DECLARE_EU(func_00189260);
GUEST_DECLARE_EU(func_00189280);
GUEST_DECLARE_EU(func_001892A0);
GUEST_DECLARE_EU(func_001892C0);
GUEST_DECLARE_EU(func_001892D0);
GUEST_DECLARE_EU(func_001892E0);
GUEST_DECLARE_EU(func_00189300);
GUEST_DECLARE_EU(func_00189310);
GUEST_DECLARE_EU(func_00189320);
GUEST_DECLARE_EU(func_00189350);
GUEST_DECLARE_EU(func_00180880);
GUEST_DECLARE_EU(func_001805A0);
GUEST_DECLARE_EU(func_00183500);
GUEST_DECLARE_EU(func_00182F20);
}  // namespace guest

namespace {

using namespace guest;
using namespace co_test;

enum : u32 { MODE_SET = 0x002A2670, BLOCK_QUEUE = 0x0029F8B0, ROOT_TABLE = 0x00003600 };

class MethodsTest : public Co26Test {};

// All five setters get the argument 0x1234. The first must pass it on, and the other four must
// ignore it and pass their own constant.
TEST_F(MethodsTest, RenderModeSettersPassTheirValue) {
    struct Case {
        GuestFunction fn;
        u32 mode;
    };
    const Case k[] = {{func_00189220, 0x1234}, {func_00189240, 0x8000}, {func_00189260, 0}, {func_00189280, 0x8002}, {func_001892A0, 1}};
    for (const Case& c : k) {
        SCOPED_TRACE(c.mode);
        u32 o = mem(700);
        // The setter hands this word on as its first argument. The fake just records it, so it
        // need not point at anything.
        st<u32>(ctx(), o + 616, 0x5550);
        calls.clear();
        run(ctx(), c.fn, o, 0x1234u);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].address, u32(MODE_SET));
        EXPECT_EQ(calls[0].a[0], 0x5550u);
        EXPECT_EQ(calls[0].a[1], c.mode);
    }
}

// Runs the very small methods one after another on a single object. The fields they touch do not
// overlap, so the order matters only where a value is set and then read back.
TEST_F(MethodsTest, ForwardersVectorsAndConstants) {
    u32 o = mem(1100), v = mem(16), out = mem(16);
    // The RootObject of the part at +352: its table at +512, $a0 moved to +496, the rest as it came.
    st<u32>(ctx(), o + 512, PART_TABLE);
    // The table word at +512 is +16 of the part that starts at +496, so each forwarder has to move
    // $a0 to +496 before the jump. The 77 shows that the slot's result comes back unchanged.
    for (auto [fn, slot] : {std::pair<GuestFunction, u32>{func_00189020, 28u}, std::pair<GuestFunction, u32>{func_00189050, 32u}}) {
        calls.clear();
        result(PART_SLOT + slot, 77);
        EXPECT_EQ(run(ctx(), fn, o, 5u, 6u, 7u), 77u);
        ASSERT_EQ(slot_calls(slot).size(), 1u);
        EXPECT_EQ(slot_calls(slot)[0].a[0], o + 496);
        EXPECT_EQ(slot_calls(slot)[0].a[1], 5u);
        EXPECT_EQ(slot_calls(slot)[0].a[3], 7u);
    }
    // The object's own slot +188, every register as it came.
    st<u32>(ctx(), o + 8, PART_TABLE);
    result(PART_SLOT + 188, 99);
    EXPECT_EQ(run(ctx(), func_00189320, o, 1u, 2u), 99u);
    EXPECT_EQ(slot_calls(188)[0].a[0], o);
    EXPECT_EQ(slot_calls(188)[0].a[2], 2u);

    put_vector(ctx(), v, 1.0f, 2.0f, 3.0f, 4.0f);
    // The check reads the last of the four floats, which shows that the w component is copied
    // along with x, y and z.
    run(ctx(), func_001891E0, o, v);
    EXPECT_EQ(ld_f(ctx(), o + 992 + 12), 4.0f);
    // Both values are stored halved: 3.0 becomes 1.5 at +1008 and 5.0 becomes 2.5 at +1012.
    run(ctx(), func_001891F0, o, 3.0f, 5.0f);
    EXPECT_EQ(ld_f(ctx(), o + 1008), 1.5f);
    EXPECT_EQ(ld_f(ctx(), o + 1012), 2.5f);
    // Stores the vector that the getter below reads back; its y component, 2.0, is then expected
    // at out + 4.
    run(ctx(), func_00189300, o, v);
    // The getter takes the result address first and the object second.
    run(ctx(), func_00189310, out, o);
    EXPECT_EQ(ld_f(ctx(), out + 4), 2.0f);
    EXPECT_EQ(run(ctx(), func_00189210, o), o);
    // A value other than 0 is left in $v0, so the 0 expected next has to be written by the method
    // itself.
    set_reg(ctx(), V0, 5);
    EXPECT_EQ(run(ctx(), func_001892D0, o), 0u);
    calls.clear();
    run(ctx(), func_001892C0, o);
    EXPECT_TRUE(calls.empty());
    // The queue gets the address of the member at +448, not the value stored there, and the
    // caller's pointer goes along as the second argument.
    run(ctx(), func_001892E0, o, 0x4440u);
    ASSERT_EQ(calls_to(BLOCK_QUEUE).size(), 1u);
    EXPECT_EQ(calls_to(BLOCK_QUEUE)[0].a[0], o + 448);
    EXPECT_EQ(calls_to(BLOCK_QUEUE)[0].a[1], 0x4440u);
}

TEST_F(MethodsTest, VectorThroughSlot192OverwritesThePresetResult) {
    u32 o = mem(200), out = mem(16);
    st<u32>(ctx(), o + 8, PART_TABLE);
    u32 local = 0;
    // The fake acts as a method that returns a vector through memory: $a0 is where the result goes
    // and $a1 is the object. The address is kept in local so that it can be compared after the
    // run.
    fake_do(PART_SLOT + 192, [&local](GuestContext* c) {
        local = arg<0>(c);
        put_vector(c, local, 7.0f, 8.0f, 9.0f, 10.0f);
    });
    run(ctx(), func_00189350, out, o);
    EXPECT_EQ(slot_calls(192)[0].a[1], o);
    // The slot has to be given a temporary of the caller's, not the final destination; the four
    // floats reach out by a copy made afterwards.
    EXPECT_NE(local, out);
    const f32 want[4] = {7.0f, 8.0f, 9.0f, 10.0f};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), out + 4 * i), want[i]);
}

TEST_F(MethodsTest, RotateAboutXAndScaleChangeTheMatrixInPlace) {
    u32 m = mem(64), angle = mem(16), s = mem(16);
    // The elements count from 1 to 16, so each value in the result tells which element it came
    // from.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), m + 4 * i, (f32)(i + 1));
    // This is pi/2 as a float, whose cosine is close to 0 but not exactly 0. The two mixed rows
    // are therefore compared with a tolerance and the untouched rows exactly.
    st_f(ctx(), angle, 1.5707964f);
    EXPECT_EQ(run(ctx(), func_00180B40, m, angle), m);
    for (u32 j = 0; j < 4; ++j) {
        EXPECT_EQ(ld_f(ctx(), m + 4 * j), (f32)(j + 1));           // row 0 kept
        EXPECT_NEAR(ld_f(ctx(), m + 16 + 4 * j), (f32)(j + 9), 1e-5f);  // row 1: the old row 2
        EXPECT_NEAR(ld_f(ctx(), m + 32 + 4 * j), -(f32)(j + 5), 1e-5f);  // row 2: the old row 1 negated
        EXPECT_EQ(ld_f(ctx(), m + 48 + 4 * j), (f32)(j + 13));     // translation kept
    }
    struct Case {
        f32 s[4];
        f32 diag[3];
    };
    // The fourth scale component varies from 9 to 0 to 1 and has no counterpart in diag, because
    // it must not affect the result. The last case covers a zero and a negative factor.
    const Case k[] = {{{2.0f, 3.0f, 4.0f, 9.0f}, {2.0f, 3.0f, 4.0f}}, {{1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
                      {{0.0f, -1.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 1.0f}}};
    for (const Case& c : k) {
        put_identity(ctx(), m);
        // The translation is set to catch a scale that reaches row 3: the first case would then
        // give 10, 18 and 28 instead of 5, 6 and 7.
        put_vector(ctx(), m + 48, 5.0f, 6.0f, 7.0f, 1.0f);
        put_vector(ctx(), s, c.s[0], c.s[1], c.s[2], c.s[3]);
        EXPECT_EQ(run(ctx(), func_00180BE0, m, s), m);
        for (u32 r = 0; r < 3; ++r)
            for (u32 j = 0; j < 4; ++j) EXPECT_EQ(ld_f(ctx(), m + 16 * r + 4 * j), r == j ? c.diag[r] : 0.0f);
        const f32 t[4] = {5.0f, 6.0f, 7.0f, 1.0f};
        for (u32 j = 0; j < 4; ++j) EXPECT_EQ(ld_f(ctx(), m + 48 + 4 * j), t[j]);
    }
}

TEST_F(MethodsTest, DriftingPieceFallsFadesAndFinishes) {
    // Travel d = 5 (drift x t)^2 after one step of 1.0 from t = 0, scale 1 and no turns.
    struct Case {
        f32 drift, d;
        u32 result;
        f32 alpha;  // negative: the colour is not set
    };
    // With drift 0.5, d is 5 x 0.25 = 1.25. The expected alphas equal d / 4 in the first row, 0.5
    // in the second and (20 - d) / 8 in the third: 2.421875 / 8 = 0.302734375. At d = 20 the piece
    // is finished. The numbers are exact in binary, so plain equality works.
    const Case k[] = {{0.5f, 1.25f, 0, 0.3125f}, {1.0f, 5.0f, 0, 0.5f}, {1.875f, 17.578125f, 0, 0.302734375f}, {2.0f, 20.0f, 1, -1.0f}};
    for (const Case& c : k) {
        SCOPED_TRACE(c.d);
        u32 o = mem(700), node = mem(160);
        st<u32>(ctx(), o + 144, OBJECT_TABLE);
        st<u32>(ctx(), o + 384 + 8, PART_TABLE);
        // The method reaches the matrix through this pointer, at +180 of the part at +384, so the
        // translation is checked in node and not in the object.
        st<u32>(ctx(), o + 564, node);
        st_f(ctx(), o + 356, 1.0f);  // scale
        st_f(ctx(), o + 360, c.drift);
        calls.clear();
        EXPECT_EQ(run(ctx(), func_00180880, o, 1.0f), c.result);
        EXPECT_EQ(ld_f(ctx(), o + 352), 1.0f);
        EXPECT_EQ(ld_f(ctx(), node + 52), -c.d);  // the translation after the scale
        EXPECT_EQ(ld_f(ctx(), node + 0), 1.0f);
        auto colour = slot_calls(216);
        if (c.alpha < 0.0f) {
            EXPECT_TRUE(colour.empty());
        } else {
            ASSERT_EQ(colour.size(), 1u);
            EXPECT_EQ(colour[0].a[0], o + 384);
        }
    }
    // The alpha as the part sees it.
    f32 alpha = -1.0f;
    // The colour is read while the call runs, because the vector behind $a1 need not outlive it.
    // The first loop could therefore check just that the call was made.
    fake_do(PART_SLOT + 216, [&alpha](GuestContext* c) { alpha = ld_f(c, arg<1>(c) + 12); });
    for (const Case& c : k) {
        // The finishing case sets no colour, so alpha would still hold the value of the case
        // before it.
        if (c.alpha < 0.0f) continue;
        u32 o = mem(700), node = mem(160);
        st<u32>(ctx(), o + 384 + 8, PART_TABLE);
        st<u32>(ctx(), o + 564, node);
        st_f(ctx(), o + 356, 1.0f);
        st_f(ctx(), o + 360, c.drift);
        run(ctx(), func_00180880, o, 1.0f);
        EXPECT_EQ(alpha, c.alpha) << c.d;
    }
}

TEST_F(MethodsTest, TimedSpawnerRequestsAChildEveryTwoUnits) {
    u32 o = mem(400), handler = mem(64);
    st<u32>(ctx(), handler + 56, PART_TABLE);
    st<u32>(ctx(), o + 360, handler);
    struct Step {
        f32 dt;
        size_t requests;
        f32 accumulator;
        u32 result;
    };
    st<u32>(ctx(), o + 364, 0x111);
    st<u32>(ctx(), o + 368, 0x222);
    st<u32>(ctx(), o + 372, 0x333);
    // The steps share one object, so the remainder carries over. 4.0 gives two requests and leaves
    // 0; 1.5 gives none; 0.5 more makes exactly 2.0, which is enough for one request.
    const Step steps[] = {{4.0f, 2, 0.0f, 0}, {1.5f, 0, 1.5f, 0}, {0.5f, 1, 0.0f, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dt);
        calls.clear();
        EXPECT_EQ(run(ctx(), func_001805A0, o, s.dt), s.result);
        auto requests = slot_calls(148);
        EXPECT_EQ(requests.size(), s.requests);
        EXPECT_EQ(ld_f(ctx(), o + 356), s.accumulator);
        for (const Call& r : requests) {
            // The handler is the receiver, and the three words from +364 on follow the constant 28
            // in the order in which the object stores them.
            EXPECT_EQ(r.a[0], handler);
            EXPECT_EQ(r.a[1], 28u);
            EXPECT_EQ(r.a[2], 0x111u);
            EXPECT_EQ(r.a[3], 0x222u);
            EXPECT_EQ(r.a[4], 0x333u);
        }
    }
    // Age 60.0 reached exactly: finished, the accumulator untouched.
    st_f(ctx(), o + 352, 59.0f);
    // With a step of 1.0 the accumulator would reach 2.0 and cause a request, so the unchanged 1.0
    // shows that the age is tested first.
    st_f(ctx(), o + 356, 1.0f);
    calls.clear();
    EXPECT_EQ(run(ctx(), func_001805A0, o, 1.0f), 1u);
    EXPECT_EQ(ld_f(ctx(), o + 356), 1.0f);
    EXPECT_TRUE(slot_calls(148).empty());
}

TEST_F(MethodsTest, ParticleNodeDrawablesStartWithTheirPointsAtTheOrigin) {
    struct Case {
        GuestFunction ctor;
        u32 table;
    };
    fake_do(0x00149480, [](GuestContext* c) { put_vector(c, arg<0>(c), 0.0f, 0.0f, 0.0f, 1.0f); });
    for (const Case& c : {Case{func_00183500, 0x004CFF90}, Case{func_00182F20, 0x004CFE50}}) {
        SCOPED_TRACE(c.table);
        u32 o = mem(1280);
        // The memory is filled with a pattern that is neither 0.0 nor 1.0, so each component
        // checked below must have been written by the constructor.
        for (u32 i = 0; i < 1280; i += 4) st<u32>(ctx(), o + i, 0xCDCDCDCD);
        EXPECT_EQ(run(ctx(), c.ctor, o), o);
        // The destruction tests see both of these table words in turn on one object, so a word
        // left behind by an inner level would show up here.
        EXPECT_EQ(ld<u32>(ctx(), o + 8), c.table);
        for (u32 p : {1200u, 1216u, 1232u}) {
            const f32 want[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), o + p + 4 * i), want[i]) << p;
        }
    }
}

// The node drawable's matrix constructor in the Japanese release takes the identity matrix from
// its Japanese address.
TEST_F(MethodsTest, TheJapaneseMatrixConstructor) {
    g_release_index = 1;
    // SetUp gives a host action to the European addresses, so the Japanese one needs its own. This
    // one sets no result, which leaves returning m to the constructor.
    fake_do(0x002AF080, [](GuestContext* c) { put_identity(c, arg<0>(c)); });
    u32 m = mem(64);
    EXPECT_EQ(run(ctx(), func_00183610, m), m);
    ASSERT_EQ(calls_to(0x002AF080).size(), 1u);
    EXPECT_EQ(calls_to(0x002AF080)[0].a[0], m);
    // The European routine must stay unused; the 1.0 at both ends of the diagonal then comes from
    // the Japanese address.
    EXPECT_TRUE(calls_to(0x002AC130).empty());
    EXPECT_EQ(ld_f(ctx(), m), 1.0f);
    EXPECT_EQ(ld_f(ctx(), m + 60), 1.0f);
}

}  // namespace

