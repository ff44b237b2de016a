// The angle spinner and the two spinning sprite emitters: random angle steps, quads turned to
// angle j mod n after a running base update only, the releases and the mended faults.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace AS = AngleSpinner;
namespace SS = SpinningSpriteEmitter;

// The quad turner and both base updates are fakes here, so the tests see which angle each quad was
// given and decide what the base answers.
class AngleSpinnerTest : public EmitterTest {
protected:
    u32 obj = 0, stream = 0, base_answer = 0;
    // Indexed by quad, and grown to the highest quad seen, so size() is 0 when no quad was turned.
    // Addresses are kept rather than values, which lets a test tell shared angles from equal ones.
    std::vector<u32> turned;  // angle addresses passed per quad

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(736);
        stream = mem(SpriteStream::size);
        SS::stream.set(ctx(), obj, stream);
        // Five quads are no multiple of 2 and fewer than 7, so the cases cover a cycle cut short
        // and angles left unused.
        st<u16>(ctx(), stream + SpriteStream::quad_count, 5);
        on(0x002B8620, [this](GuestContext* c) {
            EXPECT_EQ(arg<0>(c), stream + SpriteStream::block);
            if (turned.size() <= arg<1>(c)) turned.resize(arg<1>(c) + 1);
            turned[arg<1>(c)] = arg<2>(c);
            return 0u;
        });
        // The fakes read base_answer when they are called, so a test can change it between two
        // updates without registering them again.
        on(0x001DF610, [this](GuestContext*) { return base_answer; });
        on(0x001DF1C0, [this](GuestContext*) { return base_answer; });
    }
    u32 spinner() { return obj + SS::spinner; }
    u32 angles() { return AS::angles.get(ctx(), spinner()); }
};

TEST_F(AngleSpinnerTest, SpinnerStepsEveryAngleBetweenItsBoundsAndReleases) {
    u32 s = mem(32);
    run(ctx(), func_001CFE70, s, 3u);
    EXPECT_EQ(AS::count.get(ctx(), s), 3);
    // Three angles of 4 bytes each.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 12u);
    u32 a = AS::angles.get(ctx(), s);
    AS::low.set(ctx(), s, 0.1f);
    AS::high.set(ctx(), s, 0.3f);
    // A draw maps 0 to the low bound, 0x80000000 to the middle and 0xFFFFFFFF to the high one:
    // 0.1, 0.2 and 0.3 from angles of 0. The second run draws 0 for each angle, which takes the
    // third from 0.3 to 0.4.
    random_values({0u, 0x80000000u, 0xFFFFFFFFu, 0u, 0u, 0u});
    EXPECT_EQ(run(ctx(), func_001CFD60, s), 0u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), a), 0.1f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), a + 4), 0.2f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), a + 8), 0.3f);
    run(ctx(), func_001CFD60, s);
    EXPECT_FLOAT_EQ(ld_f(ctx(), a + 8), 0.4f);
    run(ctx(), func_001CFE40, s);
    EXPECT_EQ(calls_to(0x001004B0).at(0).a[0], a);
    EXPECT_EQ(AS::angles.get(ctx(), s), 0u);
}

TEST_F(AngleSpinnerTest, SetUpPassesItsArgumentsOnAndTurnsQuadsToAngleJModN) {
    const struct {
        GuestFunction set_up;
        u32 n;
    } cases[] = {{func_001CFA20, 2}, {func_001CFC80, 1}, {func_001CFA20, 7}};
    for (auto c : cases) {
        g_calls.clear();
        turned.clear();
        run(ctx(), c.set_up, obj, c.n, 0x00D00000u, 1.0f, 2.0f, 3.0f, 4.0f);
        Call base = calls_to(0x001DE9B0).at(0);
        EXPECT_EQ(base.a[0], obj);
        EXPECT_EQ(base.a[1], c.n);
        EXPECT_EQ(base.a[2], 0x00D00000u);
        EXPECT_FLOAT_EQ(base.f[3], 4.0f);
        EXPECT_EQ(AS::count.get(ctx(), spinner()), (s32)c.n);
        ASSERT_EQ(turned.size(), 5u);
        for (u32 j = 0; j < 5; ++j) {
            // With n = 2 the quads take angles 0, 1, 0, 1, 0; with n = 1 they share one; with n =
            // 7 they take the first five.
            EXPECT_EQ(turned[j], angles() + 4 * (j % c.n)) << c.n << " " << j;
            EXPECT_FLOAT_EQ(ld_f(ctx(), turned[j]), 0.0f);
        }
    }
}

TEST_F(AngleSpinnerTest, UpdateSpinsOnlyWhileTheBaseRuns) {
    const struct {
        GuestFunction update;
        u32 base;
    } cases[] = {{func_001CF8D0, 0x001DF610}, {func_001CFB30, 0x001DF1C0}};
    for (auto c : cases) {
        run(ctx(), func_001CFA20, obj, 2u, 0u);
        // Equal bounds make each step exactly 0.5, whatever the random draw gives.
        AS::low.set(ctx(), spinner(), 0.5f);
        AS::high.set(ctx(), spinner(), 0.5f);
        g_calls.clear();
        turned.clear();
        // 0x100 is nonzero as a word but has a low byte of 0, so an update that tested the whole
        // word would stop here and leave the angles at 0.
        base_answer = 0x100;  // the low byte counts: still running
        EXPECT_EQ(run(ctx(), c.update, obj, 2.0f), 0u);
        EXPECT_FLOAT_EQ(calls_to(c.base).at(0).f[0], 2.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), angles()), 0.5f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), angles() + 4), 0.5f);
        EXPECT_EQ(turned.size(), 5u);
        EXPECT_EQ(count(k_random), 2u);
        base_answer = 1;
        turned.clear();
        EXPECT_EQ(run(ctx(), c.update, obj, 2.0f), 1u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), angles()), 0.5f);
        EXPECT_TRUE(turned.empty());
        // The log was not cleared after the first update, so the total staying at 2, one draw per
        // angle, shows that the finished update drew nothing.
        EXPECT_EQ(count(k_random), 2u);
    }
}

TEST_F(AngleSpinnerTest, ReleaseRunsTheBaseReleaseThenFreesTheAngles) {
    const GuestFunction releases[] = {func_001CF8A0, func_001CFB00};
    for (GuestFunction release : releases) {
        run(ctx(), func_001CFC80, obj, 3u, 0u);
        // The address is taken beforehand because the release sets the field to 0.
        u32 a = angles();
        g_calls.clear();
        run(ctx(), release, obj);
        ASSERT_EQ(g_calls.size(), 2u);
        EXPECT_EQ(g_calls[0].address, 0x001DEA50u);
        EXPECT_EQ(g_calls[1].address, 0x001004B0u);
        EXPECT_EQ(g_calls[1].a[0], a);
        EXPECT_EQ(angles(), 0u);
    }
}

TEST_F(AngleSpinnerTest, NoAnglesTurnNothingAndAMissingBlockEndsThroughTheFatalDump) {
    run(ctx(), func_001CFA20, obj, 0u, 0u);  // n = 0: nothing to take j mod 0 of
    EXPECT_TRUE(turned.empty());
    EXPECT_EQ(run(ctx(), func_001CF8D0, obj, 1.0f), 0u);
    EXPECT_TRUE(turned.empty());
    fail_alloc(16);
    // Four angles need 4 x 4 = 16 bytes, the size made to fail. EXPECT_DEATH runs the call in a
    // child process, so the test process itself goes on.
    EXPECT_DEATH(run(ctx(), func_001CFC80, obj, 4u, 0u), "func_001CFC80: the game heap has no block of 16 bytes");
}

}  // namespace
}  // namespace emitter_test
