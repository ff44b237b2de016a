// The second half of the factory classes' methods: the random orientations and their draws, the
// mirrored turn, the spiral-point query, the release with an inner entry, the fade started by a
// parameter, and the shared orientation turned about X.
#include "tests/guest/factory_methods_a/factory_fixture.h"

namespace {

using Offsets = std::vector<u32>;

// The second number is a byte offset into the class table. The colour slot receives the part and
// the address of four floats, the last of which is the alpha.
const u32 k_colour = slot_fn(2, 0x5C), k_step = slot_fn(1, 96), k_own_88 = slot_fn(5, 88);

// Writes just the four elements a turn about Y changes, 0, 2, 8 and 10, and leaves the other
// twelve alone. The destination must therefore already hold an identity matrix.
void fake_rotation_y(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    f32 a = ld_f(ctx, arg<1>(ctx));
    st_f(ctx, arg<0>(ctx) + 0, std::cos(a));
    st_f(ctx, arg<0>(ctx) + 8, -std::sin(a));
    st_f(ctx, arg<0>(ctx) + 32, std::sin(a));
    st_f(ctx, arg<0>(ctx) + 40, std::cos(a));
}
// The turn about X as the real one answers: the matrix it turned, in $v0 (the angles here are 0).
void fake_turn_x(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    ret(ctx, arg<0>(ctx));
}
// Writes 1, 2, 3, 4 to the output, a pattern that shows both that the point was written and where
// it begins.
void fake_spiral(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, 1.0f + (f32)i);
}

std::vector<std::pair<u32, f32>> g_alphas;  // (part, alpha) as each colour call saw it
// A recorded call keeps the colour's address, not its contents. The alpha is copied here because
// the same memory may hold another colour by the time the test looks.
void fake_colour(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_alphas.push_back({arg<0>(ctx), ld_f(ctx, arg<1>(ctx) + 12)});
}

// Adds the fakes these methods need to the shared set-up fixture. The matrix fakes do real
// arithmetic so that placements can be compared as values; the calls in the loop are recorded and
// nothing more.
class FactoryMethodsBTest : public FactorySetupsTest {
protected:
    void SetUp() override {
        FactorySetupsTest::SetUp();
        fake(0x002AC130, fake_identity);
        fake(0x0013AE00, fake_rotation_y);
        fake(0x002ABB90, fake_product);
        fake(0x002ACE80, fake_apply);
        fake(0x001D2C90, fake_spiral);
        fake(0x00180B40, fake_turn_x);
        for (u32 a : {0x001EA540u, 0x001EA6C0u, 0x001D3BC0u, 0x001D3690u, 0x001CE100u, 0x001B53B0u, 0x00194460u, 0x001D5480u})
            fake(a, recording_fake);
    }
    std::vector<f32> floats(u32 at, u32 n) {
        std::vector<f32> out;
        for (u32 i = 0; i < n; ++i) out.push_back(ld_f(ctx(), at + 4 * i));
        return out;
    }
    // The time step is passed in $f12 and the object in the first integer argument. The returned
    // value is the method's own result.
    u32 step(u32 fn, u32 o, f32 dt) {
        ctx()->fpr[12] = dt;
        return call_ptr(ctx(), fn, 0x00100008u, o);
    }
};

TEST_F(FactoryMethodsBTest, SixteenPartsTakeThreeDrawsEachInTheOrderZYX) {
    u32 o = object(24576, {});
    // This object is made without listed parts, so the class tables are put in by hand, at +8 of
    // each part. The extended part at 384 takes 1600 bytes, and the sixteen common ones follow
    // from 1984 at steps of 1408.
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), o + 1984 + 1408 * i + 8, class_table(k_part_table));
    st<u32>(ctx(), o + 384 + 8, class_table(k_part_table));
    at(0x001FD370, o);
    // Three draws for each of sixteen parts.
    EXPECT_EQ(count_of(0x00194460), 48u);
    // Each part: its float, then the Z, Y and X turns, then its placement and its append.
    std::vector<u32> want = {5};  // the extended part's append
    for (u32 i = 0; i < 16; ++i)
        for (u32 k = 0; k < 6; ++k) want.push_back(k);
    EXPECT_EQ(order_of({k_phase, 0x0013AD00, 0x0013AE00, 0x00180B40, k_placement, 0x001B50F0}), want);
    std::vector<f32> phases;
    for (const Call& c : calls_to(k_phase)) phases.push_back(c.f[0]);
    ASSERT_EQ(phases.size(), 16u);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(phases[i], 2.0f * (f32)i);
    EXPECT_EQ(entries(o).size(), 17u);
    EXPECT_EQ(entries(o)[16], 1984u + 1408u * 15u);
    // The draws come between the parts' floats: three after each, none before the first.
    auto order = order_of({k_phase, 0x00194460});
    // Groups of four calls, a float and then its three draws, repeat sixteen times. A draw made
    // ahead of the first float would shift the whole pattern.
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ((std::vector<u32>(order.begin() + 4 * i, order.begin() + 4 * i + 4)), (std::vector<u32>{0, 1, 1, 1}));
    // r = 0 gives the angle 0.0 for every turn.
    EXPECT_EQ(ld_f(ctx(), calls_to(0x0013AD00)[0].a[1]), 0.0f);

    // The release calls all seventeen parts, the extended one first, even without a set-up.
    g_calls.clear();
    // An object that was never set up has an empty list, so the release must find its parts by
    // their fixed offsets.
    u32 fresh = object(24576, {});
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), fresh + 1984 + 1408 * i + 8, class_table(k_part_table));
    st<u32>(ctx(), fresh + 384 + 8, class_table(k_part_table));
    at(0x001FD300, fresh);
    auto released = args_of(k_release, 0, fresh);
    ASSERT_EQ(released.size(), 17u);
    EXPECT_EQ(released[0], 384u);
    EXPECT_EQ(released[16], 1984u + 1408u * 15u);
    // The common release comes last, after the parts' own.
    EXPECT_EQ(g_calls.back().address, 0x001B56D0u);
}

TEST_F(FactoryMethodsBTest, SetUpsListTheirPartsWithTheirIds) {
    // The distance between two entries tells the kind of the first: 1408 bytes for a common part,
    // 1600 for an extended one. In the first row 384 to 1792 is common, 1792 to 3392 extended and
    // 3392 to 4800 common, which matches three common identifiers and one extended.
    struct Case {
        u32 setup;
        Offsets entries, common_ids, ext_ids;
    } cases[] = {
        {0x001FD6C0, {384, 1792, 3392, 4800}, {6, 8, 8}, {7}},
        {0x001FD810, {384, 1984}, {}, {3, 4}},
        {0x001FD980, {384, 1792, 3200}, {0, 2, 5}, {}},
        {0x001FDE60, {384, 1792}, {16, 17}, {}},
        {0x001FE2A0, {384, 1984}, {}, {0, 1}},
        {0x001FE620, {384, 1792, 3200}, {31, 31, 32}, {}},
        {0x001FE750, {384, 1984, 3584}, {}, {29, 30, 30}},
        {0x001FED10, {384, 1792, 3200, 4608, 6208, 7808, 9408}, {9, 10, 11}, {12, 13, 16, 17}},
        {0x001FEFE0, {384, 1792, 3392, 4992}, {0, 3}, {1, 2}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_reset_ids.clear();
        // One object carries a class table at each offset used by the rows above, so it fits
        // whichever set-up is run.
        u32 o = object(11008, {384, 1792, 1984, 3200, 3392, 3584, 4608, 4800, 4992, 6208, 7808, 9408});
        at(c.setup, o);
        EXPECT_EQ(entries(o), c.entries) << std::hex << c.setup;
        EXPECT_EQ(args_of(0x001EAC90, 1), c.common_ids) << std::hex << c.setup;
        Offsets ext;
        // The reset fake stores two numbers per call with the identifier first, hence the step of
        // 2.
        for (size_t i = 0; i < g_reset_ids.size(); i += 2) ext.push_back(g_reset_ids[i]);
        EXPECT_EQ(ext, c.ext_ids) << std::hex << c.setup;
    }
    // The four-part set-up resets every part before it lists any.
    auto order = order_of({0x001EAC90, 0x001ED2A0, 0x001B50F0});
    EXPECT_EQ(order, (std::vector<u32>{0, 1, 1, 0, 2, 2, 2, 2}));
}

TEST_F(FactoryMethodsBTest, PlacementsMirrorHangAndShareAnOrientation) {
    // Mirrored in Y first, then turned about Y: the mirror is the left operand.
    u32 o = object(1792, {384});
    // With the angle at 0 the turn is the identity, so what remains in the matrix is the mirror:
    // -1 in element 5, the Y scale.
    st_f(ctx(), factory_gp_less(31704), 0.0f);
    at(0x001FDC80, o);
    ASSERT_EQ(g_placed.size(), 1u);
    EXPECT_EQ(g_placed[0].m[5], -1.0f);
    EXPECT_EQ(args_of(0x0013AE00, 1), (Offsets{factory_gp_less(31704)}));

    // The shared orientation of the two extended parts: B turned, A turned, B x A normalised.
    g_calls.clear();
    o = object(6400, {384, 1792, 3392, 4992});
    // Zero angles leave the axes as they are, so both parts must receive plain unit vectors.
    for (u32 n : {31720u, 31724u, 31728u, 31732u, 31736u}) st_f(ctx(), factory_gp_less(n), 0.0f);
    at(0x001FEFE0, o);
    // The two vectors lie at +1472 and +1488 of an extended part, and the byte at +1504 marks them
    // as set. Both parts must hold the same values.
    for (u32 p : {1792u, 3392u}) {
        EXPECT_EQ(ld<u8>(ctx(), o + p + 1504), 1);
        EXPECT_EQ(floats(o + p + 1472, 4), (std::vector<f32>{0, 1, 0, 1}));
        EXPECT_EQ(floats(o + p + 1488, 3), (std::vector<f32>{1, 0, 0}));
    }
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{384}));
    // The angles are used from the highest address down, from 31736 to 31720. Since the values are
    // equal here, it is the addresses that prove the order.
    EXPECT_EQ(args_of(0x00180B40, 1),
              (Offsets{factory_gp_less(31736), factory_gp_less(31732), factory_gp_less(31728), factory_gp_less(31724), factory_gp_less(31720)}));
}

TEST_F(FactoryMethodsBTest, TheQueryWritesTheSpiralPointOnlyForItsIdentifier) {
    u32 o = object(1024, {352});
    u32 out = mem(32);
    at(0x001FDF10, o, 13, out);
    EXPECT_EQ(count_of(0x001D2C90), 0u);
    EXPECT_EQ(floats(out, 4), (std::vector<f32>{0, 0, 0, 0}));
    // The address is deliberately 4 bytes off a 16-byte boundary. The point must still land at
    // `out`, not at out + 4.
    at(0x001FDF10, o, 14, out + 4);  // the low four bits are dropped
    EXPECT_EQ(calls_to(0x001D2C90)[0].a[1] - o, 352u);
    EXPECT_EQ(floats(out, 4), (std::vector<f32>{1, 2, 3, 4}));
}

TEST_F(FactoryMethodsBTest, TheReleaseResumesAtItsReturnPointWithTheFrameItLeft) {
    u32 o = object(1792, {384});
    u32 sp = reg(ctx(), SP);
    set_reg(ctx(), S0, 0x1234);
    at(0x001FDFE0, o);
    EXPECT_EQ(args_of(k_release, 0, o), (Offsets{384}));
    // The recorded $ra shows that the inner call returns to 0x001FE000, the address at which the
    // second half below is entered.
    EXPECT_EQ(calls_to(k_release)[0].ra, 0x001FE000u);
    EXPECT_EQ(count_of(0x001B56D0), 1u);
    EXPECT_EQ(reg(ctx(), S0), 0x1234u);
    EXPECT_EQ(reg(ctx(), SP), sp);

    // Entered at the return point: the frame and $s0 as the first half leaves them.
    g_calls.clear();
    // Recreates the 0x20-byte frame by hand: the caller's $s0 at +0 and the return address at +16.
    // The object itself comes in $s0, and the second half must restore both registers and give the
    // stack back.
    set_reg(ctx(), SP, sp - 0x20);
    st<u64>(ctx(), sp - 0x20, 0x5678);
    st<u64>(ctx(), sp - 0x10, 0x00100010);
    set_reg(ctx(), S0, o);
    call_ptr(ctx(), 0x001FE000, 0x00100008u);
    // The part was released before the return point, so doing it again here would be wrong.
    EXPECT_EQ(count_of(k_release), 0u);
    ASSERT_EQ(count_of(0x001B56D0), 1u);
    EXPECT_EQ(calls_to(0x001B56D0)[0].a[0], o);
    EXPECT_EQ(reg(ctx(), S0), 0x5678u);
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(reg(ctx(), RA), 0x00100010u);
}

TEST_F(FactoryMethodsBTest, TheFadeRunsThirtyUnitsAndKeepsCallingItsEndAfterwards) {
    u32 o = object(3584, {384, 1984});
    at(0x001FE2A0, o);
    // Both bytes are at +1332 of their part: 384 + 1332 and 1984 + 1332.
    EXPECT_EQ(ld<u8>(ctx(), o + 1716), 1);
    EXPECT_EQ(ld<u8>(ctx(), o + 3316), 1);
    g_calls.clear();
    step(0x001FE090, o, 1.0f);  // no fade: the parts step only
    EXPECT_EQ(count_of(k_colour), 0u);
    EXPECT_EQ(count_of(0x001B5170), 1u);

    // Identifier 2 must not start the fade, so the running flag at +352 stays 0.
    at(0x001FE060, o, 2, 0);
    EXPECT_EQ(ld<u8>(ctx(), o + 352), 0);
    at(0x001FE060, o, 1, 0);
    // The remaining time at +356 starts at 30 and the alpha is that time over 30: 30 - 1 = 29
    // gives 29/30, and 15 gives 0.5. Below zero the time goes on falling, to -1, while the alpha
    // is held at 0. The object's own slot 88 is called at 0 and again after it.
    struct Step {
        f32 dt, left, alpha;
        bool end;
    } steps[] = {{1.0f, 29.0f, 29.0f / 30.0f, false}, {14.0f, 15.0f, 0.5f, false}, {15.0f, 0.0f, 0.0f, true}, {1.0f, -1.0f, 0.0f, true}};
    for (const Step& s : steps) {
        g_calls.clear();
        at(0x001FE060, o, 1, 0);  // a running fade is not restarted
        step(0x001FE090, o, s.dt);
        EXPECT_EQ(ld_f(ctx(), o + 356), s.left);
        EXPECT_EQ(count_of(k_own_88), s.end ? 1u : 0u);
        auto c = calls_to(k_colour);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(args_of(k_colour, 0, o), (Offsets{384, 1984}));
        EXPECT_FLOAT_EQ(ld_f(ctx(), c[0].a[1] + 12), s.alpha);
        EXPECT_EQ(calls_to(0x001B5170)[0].f[0], s.dt);
    }

    // The attach ends the fade: one draw advances both parts alike, then they are opaque.
    g_calls.clear();
    // This draw is half of the 32-bit range, so it turns into 15, half of 30. Both parts get the
    // same amount because there is a single draw for the two.
    g_result[0x00194460] = 0x80000000u;
    call_ptr(ctx(), 0x001FE160, 0x00100008u, o, 1u, 2u, 3u);
    EXPECT_EQ(order_of({0x001B53B0, 0x00194460, k_step, k_colour}), (std::vector<u32>{0, 1, 2, 2, 3, 3}));
    for (const Call& c : calls_to(k_step)) EXPECT_EQ(c.f[0], 15.0f);
    EXPECT_EQ(calls_to(0x001B53B0)[0].a[1], 1u);
    EXPECT_EQ(ld<u8>(ctx(), o + 352), 0);
    EXPECT_EQ(ld_f(ctx(), o + 356), 0.0f);
}

TEST_F(FactoryMethodsBTest, SettersStopTheEmitterOnlyForIdentifierOne) {
    // Both setters follow the same rule, so they share the cases. A new object with the flag set
    // is used for each identifier, which keeps one result from hiding another.
    for (u32 setter : {0x001FEBD0u, 0x001FEEA0u}) {
        for (u32 id : {0u, 1u, 2u}) {
            u32 o = object(1024, {352});
            st<u8>(ctx(), o + 1008, 1);
            at(setter, o, id, 0);
            EXPECT_EQ(ld<u8>(ctx(), o + 1008), id == 1 ? 0 : 1);
        }
    }
    // The empty method touches nothing.
    g_calls.clear();
    u32 o = object(1024, {352});
    at(0x001FDC30, o, 1, 2);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(FactoryMethodsBTest, FieldValuesFollowTheirParametersAndComeBackAtAttach) {
    fake(0x00222B70, recording_fake);
    fake(0x00222B80, recording_fake);
    u32 o = object(1024, {352});
    u32 v = mem(16);
    st_f(ctx(), v, 5.0f);
    // The flag is set once, before the loop, and carries over from case to case. Identifiers 13
    // and 12 leave it at 1 and identifier 1 clears it; the 0 expected for 4 is what 1 left behind.
    // The order of the rows matters.
    st<u8>(ctx(), o + 1008, 1);
    struct Case {
        u32 id;
        u32 b70, b80;
        u8 flag;
    } cases[] = {{13, 0, 1, 1}, {12, 1, 0, 1}, {1, 0, 0, 0}, {4, 0, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        // Identifier 1 gets a null value address, which shows that it reads no value.
        at(0x001FF660, o, c.id, c.id == 1 ? 0u : v);
        EXPECT_EQ(count_of(0x00222B70), c.b70) << c.id;
        EXPECT_EQ(count_of(0x00222B80), c.b80) << c.id;
        for (const Call& k : g_calls) EXPECT_EQ(k.f[0], 5.0f);
        EXPECT_EQ(ld<u8>(ctx(), o + 1008), c.flag) << c.id;
    }
    g_calls.clear();
    // The attach puts the two values back, 1 and 40, before it passes its three arguments on to
    // the common attach.
    call_ptr(ctx(), 0x001FF6C0, 0x00100008u, o, 1u, 2u, 3u);
    EXPECT_EQ(order_of({0x00222B70, 0x00222B80, 0x001B53B0}), (std::vector<u32>{0, 1, 2}));
    EXPECT_EQ(calls_to(0x00222B70)[0].f[0], 1.0f);
    EXPECT_EQ(calls_to(0x00222B80)[0].f[0], 40.0f);
    EXPECT_EQ(calls_to(0x001B53B0)[0].a[3], 3u);

    // The part is made white only after the attach has walked the parts.
    g_calls.clear();
    o = object(1792, {384});
    call_ptr(ctx(), 0x001FFB10, 0x00100008u, o, 0u, 0u, 0u);
    EXPECT_EQ(order_of({0x001B53B0, k_colour}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(floats(calls_to(k_colour)[0].a[1], 4), (std::vector<f32>{1, 1, 1, 1}));

    // The member at +9216 is released though nothing sets it up or lists it.
    g_calls.clear();
    o = object(9600, {384, 1984, 3584, 4992, 6400, 7808, 9216});
    at(0x001FF410, o);
    EXPECT_EQ(entries(o), (Offsets{384, 1984, 3584, 4992, 6400, 7808}));
    // Just the parts at 6400 and 7808 are placed by a call.
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{6400, 7808}));
    at(0x001FF370, o);
    EXPECT_EQ(args_of(k_release, 0, o), (Offsets{384, 1984, 3584, 4992, 6400, 7808, 9216}));
}

TEST_F(FactoryMethodsBTest, TheSecondSharedOrientationMovesItsLastPartDown) {
    u32 o = object(6400, {384, 1792, 3392, 4992});
    // The angles are zero again, so the two extended parts must get the same unit vectors as in
    // the first shared orientation.
    for (u32 n : {31756u, 31760u, 31764u, 31768u}) st_f(ctx(), factory_gp_less(n), 0.0f);
    at(0x001FFEB0, o);
    EXPECT_EQ(entries(o), (Offsets{384, 1792, 3392, 4992}));
    EXPECT_EQ(args_of(0x001EAC90, 1), (Offsets{11, 15}));
    for (u32 p : {1792u, 3392u}) {
        EXPECT_EQ(floats(o + p + 1472, 4), (std::vector<f32>{0, 1, 0, 1}));
        EXPECT_EQ(floats(o + p + 1488, 3), (std::vector<f32>{1, 0, 0}));
    }
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{4992}));
    expect_matrix(g_placed.at(0), translation(0, -0.5f, 0), "+4992");
    EXPECT_EQ(count_of(0x001EA540), 0u);
}

TEST_F(FactoryMethodsBTest, ThePieceStretchesToItsLengthAndRestsAfterAnAttach) {
    // The rows fit a piece that grows in two stages. Up to 7.98 the near part's Z scale is x /
    // 7.98, so 3.99 gives 0.5. Beyond that it stays at 1 and the far part grows: at 11.98 its
    // scale is 1 and its shift has gone from 7.98 to 9.98. The end lies at x - 0.5 throughout.
    struct Case {
        f32 x;
        f32 near_z, far_scale, far_z, end_z;
    } cases[] = {{0.0f, 0.0f, 0.0f, 7.98f, -0.5f}, {3.99f, 0.5f, 0.0f, 7.98f, 3.49f}, {7.98f, 1.0f, 0.0f, 7.98f, 7.48f}, {11.98f, 1.0f, 1.0f, 9.98f, 11.48f}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = object(8224, {352, 1616, 2880, 4096, 5696, 6960});
        ctx()->fpr[12] = c.x;
        call_ptr(ctx(), 0x00200EA0, 0x00100008u, o);
        Matrix near = translation(0, 0, 0), far = translation(0, 0, c.far_z);
        near.m[10] = c.near_z;
        far.m[10] = c.far_scale;
        // The near and far shapes each appear twice in the object, and both copies must hold the
        // same matrix. A common part keeps it at +416.
        for (u32 p : {352u, 5696u}) expect_matrix(read_matrix(ctx(), o + p + 416), near, "near");
        for (u32 p : {1616u, 6960u}) expect_matrix(read_matrix(ctx(), o + p + 416), far, "far");
        auto end = calls_to(slot_fn(1, 208));
        ASSERT_EQ(end.size(), 1u);
        expect_matrix(read_matrix(ctx(), end[0].a[1]), translation(0, 0, c.end_z), "end");

        // The attach puts the identity back everywhere.
        call_ptr(ctx(), 0x00200D90, 0x00100008u, o, 0u, 0u, 0u);
        for (u32 p : {352u, 1616u, 5696u, 6960u}) expect_matrix(read_matrix(ctx(), o + p + 416), translation(0, 0, 0), "rest");
        expect_matrix(read_matrix(ctx(), o + 4096 + 1408), translation(0, 0, 0), "rest ext");
    }
    // The length parameter is 5; anything else reads nothing.
    g_calls.clear();
    u32 o = object(8224, {352, 1616, 2880, 4096, 5696, 6960});
    // The value address is null, so a method that read the value before checking the identifier
    // would be caught.
    at(0x00200E70, o, 4, 0);
    EXPECT_EQ(count_of(slot_fn(1, 208)), 0u);
}

TEST_F(FactoryMethodsBTest, LoweredRowsAndEmitterParameters) {
    u32 o = object(11648, {384, 1792, 3200, 4608, 6016, 7424, 8832, 10240});
    at(0x00200310, o);
    // Of the eight parts, the last three get a start float and the first four a placement. The
    // fifth, at 6016, gets neither.
    EXPECT_EQ(args_of(0x001EAC90, 1), (Offsets{4, 5, 6, 7, 8, 9, 9, 9}));
    EXPECT_EQ(args_of(k_phase, 0, o), (Offsets{7424, 8832, 10240}));
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{384, 1792, 3200, 4608}));
    const f32 drops[] = {-17.0f, -12.0f, -7.0f, -2.0f};
    for (u32 i = 0; i < 4; ++i) expect_matrix(g_placed.at(i), translation(0, drops[i], 0), "drop");

    // Identifiers 13 and 12 set the emitter's values, 1 stops it; the attach restores them.
    struct Store {
        // The expected words are bit patterns: 0x40A00000 is 5.0f. At +988 there is a one-byte
        // flag, so that offset is compared as a byte and the others as words.
        u32 id, at;
        u32 after;
    } stores[] = {{13, 1020, 0x40A00000}, {12, 996, 0x40A00000}, {1, 988, 0}, {7, 988, 1}};
    u32 v = mem(16);
    st_f(ctx(), v, 5.0f);
    for (const Store& s : stores) {
        u32 e = object(1100, {352});
        st<u8>(ctx(), e + 988, 1);
        at(0x00200C00, e, s.id, s.id == 1 ? 0u : v);
        EXPECT_EQ(s.at == 988 ? ld<u8>(ctx(), e + 988) : ld<u32>(ctx(), e + s.at), s.after) << s.id;
        // Called for each row, so the defaults 1 and 60 must come back whichever field was changed
        // before, and also when none was.
        call_ptr(ctx(), 0x00200C40, 0x00100008u, e, 0u, 0u, 0u);
        EXPECT_EQ(ld_f(ctx(), e + 996), 1.0f);
        EXPECT_EQ(ld_f(ctx(), e + 1020), 60.0f);
    }
}

TEST_F(FactoryMethodsBTest, FivePartsFadeInSpreadSpinAndFadeOutOverTheirTimer) {
    fake(k_colour, fake_colour);
    u32 o = object(7424, {384, 1792, 3200, 4608, 6016});
    st_f(ctx(), factory_gp_less(31784), 0.0f);
    // The common step is made to answer 1, so the zeros expected in the first four rows can come
    // only from the method itself.
    g_result[0x001B5170] = 1;  // the parts' own result is not the method's
    call_ptr(ctx(), 0x002026F0, 0x00100008u, o, 0u, 0u, 0u);
    EXPECT_EQ(order_of({0x001B53B0, k_colour}), (std::vector<u32>{0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(ld_f(ctx(), calls_to(k_colour)[4].a[1] + 12), 0.0f);
    // Alphas are time over 15 for the first part, 30 for the next two and 45 for the last two. At
    // time 5 they are 5/15, 5/30 and 5/45. At 30 only the last pair still gets a colour, and at 50
    // none does. The lifts grow alongside, to 3 at time 30 and to 6 at time 45.
    struct Step {
        f32 dt;
        bool fade_out;  // parameter 1 before the step
        std::vector<std::pair<u32, f32>> colours;
        f32 lift1, lift3;
        u32 result;
    } steps[] = {
        {5.0f, false, {{384, 5.0f / 15.0f}, {1792, 5.0f / 30.0f}, {3200, 5.0f / 30.0f}, {4608, 5.0f / 45.0f}, {6016, 5.0f / 45.0f}}, 0.5f, 6.0f * 5.0f / 45.0f, 0},
        {25.0f, false, {{4608, 30.0f / 45.0f}, {6016, 30.0f / 45.0f}}, 3.0f, 4.0f, 0},
        {20.0f, false, {}, 3.0f, 6.0f, 0},
        {5.0f, true, {{384, 10.0f / 15.0f}, {1792, 10.0f / 15.0f}, {3200, 10.0f / 15.0f}, {4608, 10.0f / 15.0f}, {6016, 10.0f / 15.0f}}, 3.0f, 6.0f, 0},
        {10.0f, false, {}, 3.0f, 6.0f, 1},
        {1.0f, false, {}, 3.0f, 6.0f, 1},
    };
    for (const Step& s : steps) {
        g_calls.clear();
        g_placed.clear();
        g_alphas.clear();
        // The fade-out takes 15 units from this call, whatever the time was: 5 units later the
        // alpha is 10/15 for the five parts. After 10 more the method returns 1, and it goes on
        // returning 1.
        if (s.fade_out) at(0x00201CC0, o, 1, 0);
        u32 r = step(0x00201D00, o, s.dt);
        EXPECT_EQ(r, s.result);
        std::vector<std::pair<u32, f32>> got;
        // Turns guest addresses into offsets in the object, so they can be compared with the
        // table.
        for (const auto& a : g_alphas) got.push_back({a.first - o, a.second});
        ASSERT_EQ(got.size(), s.colours.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, s.colours[i].first);
            EXPECT_FLOAT_EQ(got[i].second, s.colours[i].second);
        }
        ASSERT_EQ(g_placed.size(), 5u);
        EXPECT_FLOAT_EQ(g_placed[1].m[13], s.lift1);
        // The second and third parts move by the same amount in opposite directions.
        EXPECT_FLOAT_EQ(g_placed[2].m[13], -s.lift1);
        EXPECT_FLOAT_EQ(g_placed[3].m[13], s.lift3);
        // Cosine squared plus sine squared is 1 for whatever angle the spin has reached, so the
        // check needs no knowledge of the angle.
        EXPECT_FLOAT_EQ(g_placed[0].m[0] * g_placed[0].m[0] + g_placed[0].m[2] * g_placed[0].m[2], 1.0f);  // spun, not scaled
        EXPECT_EQ(count_of(0x001B5170), 1u);
    }
    // Parameter 1 once the fade-out has begun leaves the timer alone.
    f32 t = ld_f(ctx(), o + 352);
    at(0x00201CC0, o, 1, 0);
    EXPECT_EQ(ld_f(ctx(), o + 352), t);
}

TEST_F(FactoryMethodsBTest, TheRandomTurnIsOneDrawPerSetUpFromZeroToPi) {
    fake(0x0013AD00, fake_rotation_y);  // any one-axis turn shows the angle it was given
    // The draw is converted to a float before it is scaled to pi. Near the top of the range floats
    // are 256 apart, so 0xFFFFFF7F rounds down to 0xFFFFFF00 and gives a little less than pi,
    // while 0xFFFFFF80 rounds up to 2^32 and gives pi itself. The upper end is therefore included.
    struct Case {
        u32 draw;
        f32 angle;
    } cases[] = {{0, 0.0f}, {0x80000000u, 1.5707964f}, {0xFFFFFF7Fu, 3.1415925f}, {0xFFFFFF80u, 3.1415927f}, {0xFFFFFFFFu, 3.1415927f}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_result[0x00194460] = c.draw;
        u32 o = object(1984, {384});
        at(0x00203720, o);
        EXPECT_EQ(count_of(0x00194460), 1u);
        EXPECT_EQ(ld_f(ctx(), calls_to(0x0013AD00)[0].a[1]), c.angle) << std::hex << c.draw;
        if (c.draw == 0) expect_matrix(read_matrix(ctx(), o + 384 + 1408), translation(0, 0, 0), "identity");
        EXPECT_EQ(count_of(k_placement), 0u);  // written in place, no call
    }
}

TEST_F(FactoryMethodsBTest, TheLastSetUpGivesItsExtendedPartsOneIdFloatsAndBases) {
    u32 o = object(9408, {384, 1984, 3584, 5184, 6592, 8000});
    at(0x002039D0, o);
    EXPECT_EQ(entries(o), (Offsets{384, 1984, 3584, 5184, 6592, 8000}));
    // The three common parts from 5184 on take identifiers 0, 1 and 3; the extended ones share
    // identifier 2.
    EXPECT_EQ(args_of(0x001EAC90, 1), (Offsets{0, 1, 3}));
    Offsets ext;
    for (size_t i = 0; i < g_reset_ids.size(); i += 2) ext.push_back(g_reset_ids[i]);
    EXPECT_EQ(ext, (Offsets{2, 2, 2}));
    std::vector<f32> phases;
    for (const Call& c : calls_to(k_phase)) phases.push_back(c.f[0]);
    EXPECT_EQ(phases, (std::vector<f32>{0.0f, 2.0f, 4.0f}));
    EXPECT_EQ(args_of(0x001811E0, 0, o), (Offsets{384, 1984, 3584}));
    // Each part: reset, listed, its float, then its basis.
    EXPECT_EQ(order_of({0x001ED2A0, 0x001B50F0, k_phase, 0x001811E0}),
              (std::vector<u32>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 1, 1, 1}));

    // The full-screen part and the three shifted parts.
    g_calls.clear();
    // Two further set-ups on the same three-part layout. The first lists just one part; the second
    // lists all three before it places the first of them.
    o = object(4608, {384, 1792, 3200});
    at(0x00203060, o);
    EXPECT_EQ(calls_to(0x001D5480).at(0).a[1], 4u);
    EXPECT_EQ(entries(o), (Offsets{384}));
    g_calls.clear();
    g_placed.clear();
    o = object(4608, {384, 1792, 3200});
    at(0x00203100, o);
    EXPECT_EQ(order_of({0x001B50F0, k_placement}), (std::vector<u32>{0, 0, 0, 1, 1, 1}));
    // The outer parts are shifted by 2 along Z in opposite directions.
    expect_matrix(g_placed.at(0), translation(0, 0, -2.0f), "+384");
    expect_matrix(g_placed.at(2), translation(0, 0, 2.0f), "+3200");
}

// Its three inner entries, entered through the table with the object in $s0: part 0 left out of
// the list, part 0's basis from the caller's registers, part 1 with the caller's id and no reset.
TEST_F(FactoryMethodsBTest, TheLastSetUpResumesAtItsInnerEntries) {
    // The later the entry, the less work is left. 0x00203A00 still gives part 0 its float and
    // basis, 0x00203A64 gives it the basis alone, and 0x00203A78 starts at part 1, after its
    // reset.
    struct Case {
        u32 entry;
        Offsets entries;
        std::vector<f32> phases;
        size_t resets;  // of the extended parts
    } cases[] = {
        {0x00203A00, {1984, 3584, 5184, 6592, 8000}, {0.0f, 2.0f, 4.0f}, 2},
        {0x00203A64, {1984, 3584, 5184, 6592, 8000}, {2.0f, 4.0f}, 2},
        {0x00203A78, {1984, 3584, 5184, 6592, 8000}, {2.0f, 4.0f}, 1},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = object(9408, {384, 1984, 3584, 5184, 6592, 8000});
        // Sets the registers for the three entries alike. $a0, $a2 and $a3 matter to the entry
        // that calls the basis at once, and $v0 to the one that stores an identifier.
        set_reg(ctx(), S0, o);
        set_reg(ctx(), A0, o + 384);
        set_reg(ctx(), A1, o + 384);
        set_reg(ctx(), A2, 0x00D00000);
        set_reg(ctx(), A3, 0x00D00010);
        set_reg(ctx(), V0, 77);
        call_ptr(ctx(), c.entry, 0x00100008u);
        EXPECT_EQ(entries(o), c.entries) << std::hex << c.entry;
        std::vector<f32> phases;
        for (const Call& k : calls_to(k_phase)) phases.push_back(k.f[0]);
        EXPECT_EQ(phases, c.phases) << std::hex << c.entry;
        EXPECT_EQ(count_of(0x001ED2A0), c.resets) << std::hex << c.entry;
        EXPECT_EQ(args_of(0x001EAC90, 1), (Offsets{0, 1, 3})) << std::hex << c.entry;
        auto bases = calls_to(0x001811E0);
        // Three bases are made when part 0 still needs one, as for the first two entries, and two
        // for the last entry.
        ASSERT_EQ(bases.size(), c.entry == 0x00203A00 ? 3u : 2u + (c.entry == 0x00203A64)) << std::hex << c.entry;
        EXPECT_EQ(bases[0].a[1], 1u);
        if (c.entry == 0x00203A64) {  // the caller's vectors for part 0
            EXPECT_EQ(bases[0].a[0], o + 384);
            EXPECT_EQ(bases[0].a[2], 0x00D00000u);
            EXPECT_EQ(bases[0].a[3], 0x00D00010u);
        }
        if (c.entry == 0x00203A78) {
            // Part 1 keeps its identifier at +1512. The value 77 must be the one left in $v0,
            // since the reset that would have set it is skipped.
            EXPECT_EQ(ld<u32>(ctx(), o + 1984 + 1512), 77u);
        }
    }
}

TEST_F(FactoryMethodsBTest, InnerEntriesResumeWithTheCallersFrameAndRegisters) {
    fake(k_colour, fake_colour);
    // The table lists the complete sequence of calls after each entry. It is compared as a whole,
    // so a repeated earlier step fails just as a missing one does.
    struct Case {
        u32 entry, frame;
        std::vector<std::pair<u32, u32>> calls;  // (address, $a0 - object) in order
    } cases[] = {
        {0x00200544, 608, {{k_placement, 4608}}},
        {0x00200D08, 80, {{0x001D0870, 352}, {0x001B50F0, 0}, {slot_fn(1, 176), 352}}},
        {0x0020118C, 32, {{k_release, 4096}, {k_release, 5696}, {k_release, 6960}, {0x001B56D0, 0}}},
        {0x00202700, 48, {{k_colour, 384}, {k_colour, 1792}, {k_colour, 3200}, {k_colour, 4608}, {k_colour, 6016}}},
        // The first part's slot through the table in $t9 (table 3), not the one the part holds.
        {0x00202E64, 32, {{slot_fn(3, 76), 384}, {k_release, 1792}, {k_release, 3200}, {k_release, 4608}, {0x001B56D0, 0}}},
    };
    fake(0x001D0870, recording_fake);
    for (const Case& c : cases) {
        g_calls.clear();
        g_alphas.clear();
        u32 o = object(8224, {352, 384, 1792, 3200, 4096, 4608, 5696, 6016, 6960});
        u32 sp = reg(ctx(), SP);
        u32 frame = sp - c.frame;
        set_reg(ctx(), SP, frame);
        // The five methods lay out their frames alike at the start: the saved $s0 at +0 and the
        // return address at +16. The frame sizes differ, so $sp must come back by the right
        // amount.
        st<u64>(ctx(), frame, 0x5678);
        st<u64>(ctx(), frame + 16, 0x00100010);
        set_reg(ctx(), S0, o);
        // The emitter's entry resumes with the emitter at +352 already in $a0; the others are
        // given the object.
        set_reg(ctx(), A0, c.entry == 0x00200D08 ? o + 352 : o);
        set_reg(ctx(), V0, 0x3F28F5C3);  // the float 0.66, which the emitter's entry takes as its size
        set_reg(ctx(), T9, class_table(3));
        ctx()->fpr[14] = 60.0f;
        call_ptr(ctx(), c.entry, 0x00100008u);
        std::vector<std::pair<u32, u32>> got;
        for (const Call& k : g_calls) got.push_back({k.address, k.a[0] - o});
        EXPECT_EQ(got, c.calls) << std::hex << c.entry;
        EXPECT_EQ(reg(ctx(), SP), sp) << std::hex << c.entry;
        EXPECT_EQ(reg(ctx(), S0), 0x5678u);
        EXPECT_EQ(reg(ctx(), RA), 0x00100010u);
        // Puts the stack pointer back even if the checks above failed, so one broken entry does
        // not disturb the next.
        set_reg(ctx(), SP, sp);
        if (c.entry == 0x00200544) {
            // The matrix is passed from the caller's frame at +304, so the entry works in the
            // frame it was given and sets up none of its own.
            EXPECT_EQ(calls_to(k_placement)[0].a[1], frame + 304);
        }
        if (c.entry == 0x00200D08) {
            auto e = calls_to(0x001D0870)[0];
            EXPECT_EQ(e.a[2], 3u);
            EXPECT_EQ(e.a[4], frame + 64);
            EXPECT_EQ(e.f[3], 0.66f);
            EXPECT_EQ(floats(frame + 48, 3), (std::vector<f32>{0, 0, 0}));
        }
        if (c.entry == 0x00202700) {
            // The rest of the attach still resets the timer and makes the five parts transparent,
            // although the common attach lies before the entry and is not run.
            EXPECT_EQ(ld_f(ctx(), o + 352), 0.0f);
            for (const auto& a : g_alphas) EXPECT_EQ(a.second, 0.0f);
            EXPECT_EQ(count_of(0x001B53B0), 0u);  // the attach does not run
        }
    }
}

// The second shared orientation's seventeen entries resume the set-up inside its orientations on
// the frame its own run leaves; the delay-slot entries run as the entries after them.
TEST_F(FactoryMethodsBTest, TheSharedOrientationResumesAtEachInnerEntryOnItsOwnFrame) {
    for (u32 n : {31756u, 31760u, 31764u, 31768u}) st_f(ctx(), factory_gp_less(n), 0.0f);
    const u32 sp = reg(ctx(), SP), frame = sp - 944;
    // Collects what the orientation writes to both extended parts: two vectors at +1472 of each,
    // that is 1792 + 1472 = 3264 and 3392 + 1472 = 4864, and the mark byte at +1504 of each.
    auto part_data = [&](u32 o) {
        std::vector<f32> out = floats(o + 3264, 8);
        std::vector<f32> second = floats(o + 4864, 8);
        out.insert(out.end(), second.begin(), second.end());
        out.push_back(ld<u8>(ctx(), o + 3296));
        out.push_back(ld<u8>(ctx(), o + 4896));
        return out;
    };
    u32 whole = object(6400, {384, 1792, 3392, 4992});
    at(0x001FFEB0, whole);
    const std::vector<f32> expected = part_data(whole);
    // Guards the comparisons below: two runs that wrote nothing would also agree with each other.
    ASSERT_EQ(expected[0] + expected[1], 1.0f);
    // After the full run its frame is still in memory below the stack pointer. The bytes are saved
    // now, before other calls overwrite them, and serve as the state in which each inner entry is
    // started.
    std::vector<u8> left(944);
    for (u32 i = 0; i < 944; ++i) left[i] = ld<u8>(ctx(), frame + i);

    // From the frame's state at each point, with the registers that point holds on the method's own run.
    struct Case {
        u32 entry;
        bool same_data;
    } cases[] = {{0x00200000, true}, {0x00200028, true}, {0x00200038, true}, {0x00200018, true}, {0x00200024, true}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_placed.clear();
        u32 o = object(6400, {384, 1792, 3392, 4992});
        // The previous entry has used this memory, so the saved state goes back first. The $s0 and
        // return-address slots are then overwritten with marks that the checks can recognise.
        for (u32 i = 0; i < 944; ++i) st<u8>(ctx(), frame + i, left[i]);
        st<u64>(ctx(), frame, 0x5678);
        st<u64>(ctx(), frame + 16, 0x00100010);
        set_reg(ctx(), SP, frame);
        set_reg(ctx(), S0, o);
        set_reg(ctx(), V0, frame + 96);  // the turned matrix, as the turn answers
        set_reg(ctx(), A0, frame + 656);
        set_reg(ctx(), A1, frame + 96);
        call_ptr(ctx(), c.entry, 0x00100008u);
        EXPECT_EQ(reg(ctx(), SP), sp) << std::hex << c.entry;
        EXPECT_EQ(reg(ctx(), S0), 0x5678u);
        EXPECT_EQ(reg(ctx(), RA), 0x00100010u);
        EXPECT_EQ(part_data(o), expected) << std::hex << c.entry;
        ASSERT_EQ(g_placed.size(), 1u);
        expect_matrix(g_placed[0], translation(0, -0.5f, 0), "+4992");
        EXPECT_EQ(count_of(0x001B50F0), 0u) << "nothing before the entry runs again";
        set_reg(ctx(), SP, sp);
    }
    // The delay-slot entries skip their instruction: the registers the caller left are used.
    for (auto [slot, after] : {std::pair{0x00200018u, 0x0020001Cu}, std::pair{0x00200024u, 0x00200028u}}) {
        std::vector<std::vector<u32>> runs;
        for (u32 e : {slot, after}) {
            g_calls.clear();
            u32 o = object(6400, {384, 1792, 3392, 4992});
            for (u32 i = 0; i < 944; ++i) st<u8>(ctx(), frame + i, left[i]);
            set_reg(ctx(), SP, frame);
            set_reg(ctx(), S0, o);
            set_reg(ctx(), V0, frame + 96);
            set_reg(ctx(), A0, frame + 656);
            // This value must survive in $a1. Had the skipped instruction run, the calls of the
            // two runs would differ.
            set_reg(ctx(), A1, 0x0012345);  // what the skipped instruction would have replaced
            call_ptr(ctx(), e, 0x00100008u);
            std::vector<u32> seen;
            for (const Call& k : g_calls) {
                // Object addresses differ between the two runs, so they are reduced to offsets.
                // Frame addresses are the same in both and stay as they are.
                bool in_object = k.a[0] >= o && k.a[0] < o + 6400;  // each run has its own object
                seen.insert(seen.end(), {k.address, in_object ? k.a[0] - o : k.a[0], k.a[1]});
            }
            runs.push_back(seen);
        }
        EXPECT_EQ(runs[0], runs[1]) << std::hex << slot;
        set_reg(ctx(), SP, sp);
    }
    // The last entry does the second orientation with the caller's registers, not the first.
    {
        g_calls.clear();
        u32 o = object(6400, {384, 1792, 3392, 4992});
        set_reg(ctx(), SP, frame);
        st<u64>(ctx(), frame, 0x5678);
        st<u64>(ctx(), frame + 16, 0x00100010);
        set_reg(ctx(), S0, o);
        const f32 dir[4] = {0, 0, 1, 1}, other[4] = {1, 0, 0, 1};
        u32 tmp = mem(32);
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), tmp + 4 * i, dir[i]), st_f(ctx(), tmp + 16 + 4 * i, other[i]);
        // Vectors fill whole 128-bit registers here: the direction goes in $v1 and the second
        // vector in $a3. $v0 holds the mark byte, and 3 is used so that it cannot be mistaken for
        // the usual 1.
        ctx()->gpr[V1] = ld128(ctx(), tmp);
        ctx()->gpr[A3] = ld128(ctx(), tmp + 16);
        set_reg(ctx(), V0, 3);
        set_reg(ctx(), A0, frame + 352);
        set_reg(ctx(), A1, frame + 608);
        set_reg(ctx(), A2, frame + 592);
        call_ptr(ctx(), 0x002000E8, 0x00100008u);
        EXPECT_EQ(floats(o + 4864, 4), (std::vector<f32>{0, 0, 1, 1}));
        EXPECT_EQ(ld<u8>(ctx(), o + 4896), 3);
        EXPECT_EQ(floats(o + 4880, 3), (std::vector<f32>{0, 1, 0}));  // (0,0,1) x (1,0,0)
        // This object never went through the set-up, so zeros at the first part's vectors show
        // that the entry did not go back to them.
        EXPECT_EQ(floats(o + 3264, 4), (std::vector<f32>{0, 0, 0, 0})) << "the first orientation is not redone";
        EXPECT_EQ(reg(ctx(), SP), sp);
        set_reg(ctx(), SP, sp);
    }
}

// The step method's two entries finish the last two parts on the caller's 4304-byte frame and
// return its own result through it, with every saved register back.
TEST_F(FactoryMethodsBTest, TheStepMethodResumesForItsLastTwoPartsOnTheCallersFrame) {
    const u32 sp = reg(ctx(), SP), frame = sp - 4304;
    // Builds the frame the step method would have at these points: $f20 to $f25 saved from +0, $s0
    // at +32, $s1 at +48 and the return address at +64. The saved values are distinct, so a
    // register restored from the wrong slot is noticed.
    auto prepare = [&](u32 o) {
        for (u32 i = 0; i < 4304; i += 4) st<u32>(ctx(), frame + i, 0);
        for (u32 i = 0; i < 6; ++i) st_f(ctx(), frame + 4 * i, 10.0f + (f32)i);  // $f20..$f25 saved
        st<u64>(ctx(), frame + 32, 0x1111);
        st<u64>(ctx(), frame + 48, 0x2222);
        st<u64>(ctx(), frame + 64, 0x00100010);
        // An identity matrix, since every fifth of the sixteen elements lies on the diagonal.
        // Element 13, at byte 52, is the Y shift.
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), frame + 4144 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        st_f(ctx(), frame + 4144 + 52, 2.0f);  // Rz lifts by 2, so that its use shows
        st_f(ctx(), o + 352, 0.0f);  // no spin: every turn is the identity
        set_reg(ctx(), SP, frame);
        // In this method $s1 is the object and $s0 the result to return. $f24 carries the last
        // part's lift and $f25 the time step that goes to the common step.
        set_reg(ctx(), S1, o);
        set_reg(ctx(), S0, 1);
        ctx()->fpr[24] = -4.0f;
        ctx()->fpr[25] = 0.5f;
    };
    // Each lift is the part's own shift plus the 2 in the shared matrix: 5 + 2 = 7 and -4 + 2 = -2
    // for the first entry, and 7 + 2 = 9 for the second, whose shift is already in the frame.
    struct Case {
        u32 entry;
        std::vector<u32> parts;
        std::vector<f32> lifts;
    } cases[] = {{0x00202400, {4608, 6016}, {7.0f, -2.0f}}, {0x00202600, {6016}, {9.0f}}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_placed.clear();
        u32 o = object(7424, {384, 1792, 3200, 4608, 6016});
        prepare(o);
        if (c.entry == 0x00202400) {
            // The first entry takes the fourth part's shift from a vector in the frame, so the 5
            // here becomes the 7 in the table.
            const f32 v[4] = {0, 5.0f, 0, 1};
            for (u32 i = 0; i < 4; ++i) st_f(ctx(), frame + 2480 + 4 * i, v[i]);
            for (u32 i = 0; i < 16; ++i) st_f(ctx(), frame + 400 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        } else {
            // S4 as the left operand, R4 and T4 as the method's own run left them.
            for (u32 m : {2224u, 2144u, 2080u})
                for (u32 i = 0; i < 16; ++i) st_f(ctx(), frame + m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
            // The second entry finds the last part's shift matrix ready made. A 7 in place of -4
            // shows that it is this matrix that is used, not $f24.
            st_f(ctx(), frame + 2080 + 52, 7.0f);
            set_reg(ctx(), A0, frame + 1232);
            set_reg(ctx(), A1, frame + 2224);
        }
        u32 r = call_ptr(ctx(), c.entry, 0x00100008u);
        // The 1 comes from $s0 as set above and has to be moved to $v0 before $s0 is restored to
        // 0x1111.
        EXPECT_EQ(r, 1u) << std::hex << c.entry;
        EXPECT_EQ(args_of(k_placement, 0, o), c.parts);
        ASSERT_EQ(g_placed.size(), c.lifts.size());
        for (size_t i = 0; i < c.lifts.size(); ++i) EXPECT_FLOAT_EQ(g_placed[i].m[13], c.lifts[i]);
        ASSERT_EQ(count_of(0x001B5170), 1u);
        EXPECT_EQ(calls_to(0x001B5170)[0].f[0], 0.5f);
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(reg(ctx(), S0), 0x1111u);
        EXPECT_EQ(reg(ctx(), S1), 0x2222u);
        EXPECT_EQ(reg(ctx(), RA), 0x00100010u);
        // $f24 is the fifth register saved, 10 + 4 = 14. It held -4 during the run, so the value
        // must have been loaded back from the frame.
        EXPECT_EQ(ctx()->fpr[24], 14.0f);
        set_reg(ctx(), SP, sp);
    }
}

}  // namespace
