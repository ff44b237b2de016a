// The computer fighter's decider: construction, resets, the queue's reset and the parameter-set
// operations, over host fakes for the entries' and cells' class slots and a scripted generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "guest/parameter_sets/parameter_sets.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
// The two addresses are the European and the Japanese entry, and g_release_index chooses between
// them: 0 for European, 1 for Japanese.
GUEST_DECLARE2(func_003B6AE0, 0x003B6AE0, 0x003BD200);
GUEST_DECLARE2(func_003B60E0, 0x003B60E0, 0x003BC6F0);
GUEST_DECLARE2(func_003B6260, 0x003B6260, 0x003BC870);
GUEST_DECLARE2(func_003B65A0, 0x003B65A0, 0x003BCBB0);
GUEST_DECLARE2(func_003B7060, 0x003B7060, 0x003BD780);
// These two have a European address only, which is why the Japanese queue reset needs a host fake.
GUEST_DECLARE_EU(func_003B76C0);
GUEST_DECLARE_EU(func_003B7720);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 D = 0x00400000, A = 0x00401000, B = 0x00401100, OUT = 0x00401200;
constexpr u32 ENTRY_CLEAR = 0x00315880, CELL_GET = 0x00030020, CELL_SET = 0x00030030, QUEUE_RESET = 0x003B76C0;
constexpr u32 JP_QUEUE_RESET = 0x00030040;  // the Japanese queue reset has no address of its own here

std::vector<u32> g_cleared;
// SetUp rewinds g_drawn but keeps this list, so a test that draws assigns its own answers first.
std::vector<u32> g_draws;  // the generator's answers, in order
u32 g_drawn;
// Clears the halfword at +0 and the float at +4 but leaves the table pointer at +8, so a cleared
// entry can still be called through its class.
void entry_clear(GuestContext* ctx, u32) {
    g_cleared.push_back(arg<0>(ctx));
    st<u16>(ctx, arg<0>(ctx), 0);
    st_f(ctx, arg<0>(ctx) + 4, 0.0f);
}
// A cell is a float followed by its class table pointer, so the value sits at the object's own
// address. D + 304 with its table at D + 308 is one such cell.
void cell_get(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
void cell_set(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
u32 g_jp_queue_resets;
void jp_queue_reset(GuestContext*, u32) { ++g_jp_queue_resets; }
// Past the end of the list it answers 0 and does not advance, so g_drawn never exceeds the number
// of scripted answers.
void generator(GuestContext* ctx, u32) { ret(ctx, g_drawn < g_draws.size() ? g_draws[g_drawn++] : 0u); }

class DeciderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_cleared.clear();
        g_drawn = 0;
        h.install({{ENTRY_CLEAR, 4, entry_clear, "entry clear"},
                   {0x004E4BD8 + 0x100, 4, entry_clear, "unused"},
                   {CELL_GET, 4, cell_get, "cell get"},
                   {CELL_SET, 4, cell_set, "cell set"},
                   {0x00194460, 4, generator, "random"},
                   {QUEUE_RESET, 0x60, func_003B76C0, "queue reset"},
                   {JP_QUEUE_RESET, 4, jp_queue_reset, "jp queue reset"}});
        // Fills the decider with a pattern that is not zero, so a field the code sets to 0 can be
        // told from one it never touched.
        std::memset(g_ram + D, 0x7F, 400);
        // Both releases' entry tables get the same fake, so switching the release index needs no
        // second setup.
        for (u32 vt : {0x004DE1A8u, 0x004E4BD8u}) st<u32>(ctx(), vt + 8, ENTRY_CLEAR);
        for (u32 vt : {0x004C8900u, 0x004CF200u}) {
            st<u32>(ctx(), vt + 8, CELL_GET);
            st<u32>(ctx(), vt + 12, CELL_SET);
        }
        st<u32>(ctx(), 0x004E2050 + 8, QUEUE_RESET);
        st<u32>(ctx(), 0x004E8AD0 + 8, JP_QUEUE_RESET);
    }
    GuestContext* ctx() { return &h.ctx; }
    // A parameter set is ten floats, 40 bytes in all.
    void set(u32 at, const f32 (&v)[10]) {
        for (u32 k = 0; k < 10; ++k) st_f(ctx(), at + 4 * k, v[k]);
    }
    testing_support::GuestHarness h;
};

TEST_F(DeciderTest, AConstructedDeciderHasZeroSetsAndClearedEntries) {
    EXPECT_EQ(call(ctx(), func_003B6AE0, 0, D), D);
    // Thirty words cover the three 40-byte sets at offsets 0, 40 and 80.
    for (u32 i = 0; i < 30; ++i) EXPECT_EQ(ld<u32>(ctx(), D + 4 * i), 0u) << i;
    for (u32 off : {132u, 136u, 140u, 160u, 296u, 300u, 304u, 312u}) EXPECT_EQ(ld<u32>(ctx(), D + off), 0u) << off;
    EXPECT_EQ(ld<u32>(ctx(), D + 148), 0x004E2020u);
    EXPECT_EQ(ld<u32>(ctx(), D + 292), 0x004E2050u);
    EXPECT_EQ(ld<u32>(ctx(), D + 308), 0x004C8900u);
    ASSERT_EQ(g_cleared.size(), 10u);
    for (u32 i = 0; i < 10; ++i) {
        // The entries are 12 bytes each from offset 168, so the tenth ends at 288, where the
        // queue's index lies.
        EXPECT_EQ(g_cleared[i], D + 168 + 12 * i);
        EXPECT_EQ(ld<u32>(ctx(), D + 168 + 12 * i + 8), 0x004DE1A8u);
    }
    EXPECT_EQ(ld<u32>(ctx(), D + 164), 0x7F7F7F7Fu);  // the count waits for the battle's reset
}

// The Japanese decider builds its base part first, whose Japanese body (its own base table,
// 0x4E8AB0) builds its zero sets through the by-value setters: those have no Japanese address,
// so the Japanese construction ends there.
TEST_F(DeciderTest, TheJapaneseConstructorStopsAtTheBasesSetters) {
    g_release_index = 1;
    // Checks that the Japanese program has a function at this address before the death test, which
    // expects the run to get as far as the missing setter.
    EXPECT_TRUE(testing_support::program_has(1, 0x003BD2B0));
    EXPECT_DEATH(call(ctx(), func_003B6AE0, 0, D), "call to func_003B7040, which is not built for the Japanese release");
}

TEST_F(DeciderTest, AssignAndBlendKeepTheFieldRules) {
    set(A, {2.0f, -5.0f, 0.3f, 0.7f, 0.7f, 0.6f, 0.5f, 0.9f, 1.5f, 0.5f});
    call(ctx(), func_003B60E0, 0, OUT, A);
    // The first field keeps 2.0, so it has no upper limit of 1. The second is raised from -5 to 0
    // and the ninth is lowered from 1.5 to 1.
    EXPECT_EQ(ld_f(ctx(), OUT), 2.0f);
    EXPECT_EQ(ld_f(ctx(), OUT + 4), 0.0f);
    EXPECT_EQ(ld_f(ctx(), OUT + 32), 1.0f);
    set(A, {40.0f, 0.7f, 0.3f, 0.7f, 0.7f, 0.6f, 0.5f, 0.5f, 0.6f, 0.5f});
    set(B, {20.0f, 0.9f, 0.7f, 0.9f, 0.8f, 0.8f, 0.6f, 0.9f, 0.6f, 0.9f});
    // The factor itself is not limited, only the results are. At t = 3 the reach is 40 - 3 x 20 =
    // -20, held at 0, and the field at +28 is 0.5 + 3 x 0.4 = 1.7, held at 1.
    const struct {
        f32 t, reach, unit28;
    } cases[] = {{0.0f, 40.0f, 0.5f}, {1.0f, 20.0f, 0.9f}, {0.5f, 30.0f, 0.7f}, {3.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f}};
    for (int release : {0, 1}) {
        g_release_index = release;
        for (const auto& c : cases) {
            // The blend takes its factor as the first float argument, so it is put straight into
            // that register before each call.
            ctx()->fpr[12] = c.t;
            call(ctx(), func_003B6260, 0, OUT, A, B);
            EXPECT_EQ(ld_f(ctx(), OUT), c.reach) << c.t;
            EXPECT_FLOAT_EQ(ld_f(ctx(), OUT + 28), c.unit28) << c.t;
        }
    }
}

TEST_F(DeciderTest, ResetDrawsTheStyleAndTimerAndDecidesAtOnce) {
    st_f(ctx(), 0x00500020, 1.5f);
    st_f(ctx(), 0x00500024, -1.0f);
    st_f(ctx(), 0x00500028, 0.25f);
    st_f(ctx(), 0x00500030, 3.5f);
    // This test skips the constructor, so the table pointers still hold the fill pattern. They
    // must be set first because the reset calls through them.
    st<u32>(ctx(), D + 292, 0x004E2050);
    st<u32>(ctx(), D + 308, 0x004C8900);
    for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), D + 168 + 12 * i + 8, 0x004DE1A8);
    // The first draw picks the style by its remainder, and the second is read as a fraction of
    // 2^32, so 0x80000000 means 0.5.
    g_draws = {13, 0x80000000u};
    call(ctx(), func_003B65A0, 0, D);
    EXPECT_EQ(ld<u16>(ctx(), D + 164), 0u);
    EXPECT_EQ(ld<u16>(ctx(), D + 288), 0u);
    EXPECT_EQ(g_cleared.size(), 10u);
    EXPECT_EQ(ld_f(ctx(), D + 132), 1.0f);
    EXPECT_EQ(ld_f(ctx(), D + 136), 0.0f);
    EXPECT_EQ(ld_f(ctx(), D + 140), 0.25f);
    EXPECT_EQ(ld<u16>(ctx(), D + 152), 3u);  // 13 mod 5
    EXPECT_EQ(ld_f(ctx(), D + 156), 120.0f);  // 60 + 0.5 x 120
    // One full turn is taken off: 3.5 - 6.2831853 = -2.7831853.
    EXPECT_NEAR(ld_f(ctx(), D + 304), -2.7831853f, 1e-6);  // 3.5 wrapped
    EXPECT_EQ(ld_f(ctx(), D + 316), 0.0f);
    // The last raw values round to a draw of exactly 1.0.
    g_drawn = 0;
    // This value is 2^32 - 128, halfway between two floats, and it rounds up to 2^32. The timer
    // therefore reaches its upper end, 60 + 1.0 x 120 = 180.
    g_draws = {0, 0xFFFFFF80u};
    // Draws the style and timer again without the rest of the reset.
    call(ctx(), func_003B7060, 0, D);
    EXPECT_EQ(ld_f(ctx(), D + 156), 180.0f);
    // The tendency load alone.
    st_f(ctx(), 0x00500020, 0.5f);
    call(ctx(), func_003B7720, 0, D);
    EXPECT_EQ(ld_f(ctx(), D + 132), 0.5f);
    // Both ends of the range count as already wrapped, so neither is turned into the other.
    for (f32 a : {3.14159274f, -3.14159274f}) {
        st_f(ctx(), 0x00500030, a);
        g_drawn = 0;
        call(ctx(), func_003B65A0, 0, D);
        EXPECT_EQ(ld_f(ctx(), D + 304), a);  // pi and -pi stay
    }
}

// The Japanese reset draws through the Japanese random generator (func_001953A0): while the
// Japanese program has no record there, the reset ends at its first draw.
TEST_F(DeciderTest, TheJapaneseResetStartsBothPhasesAtRandom) {
    g_release_index = 1;
    // The fake is added only where the Japanese program has a record, so it cannot hide a missing
    // one. The branch below then expects the stop.
    if (testing_support::program_has(1, 0x001953A0)) h.add(0x001953A0, generator, "random jp");
    st_f(ctx(), 0x00506E5C, 0.75f);
    st<u32>(ctx(), D + 292, 0x004E8AD0);
    st<u32>(ctx(), D + 308, 0x004CF200);
    // The Japanese decider has a second phase, with its value at D + 312 and its table here. That
    // moves the countdown from 316 to 324.
    st<u32>(ctx(), D + 316, 0x004CF200);
    for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), D + 168 + 12 * i + 8, 0x004E4BD8);
    // Four draws in order: 7 mod 5 gives style 2, 0 gives the shortest timer of 60, then 0.5 and
    // 0.25 of pi become the two phases.
    g_draws = {7, 0, 0x80000000u, 0x40000000u};
    // A non-empty gap is the message expected when the run reaches a service that is absent. The
    // state checks below cannot apply then, so the test returns after the death check.
    if (const std::string gap = testing_support::calls_into_nothing(1, {0x001953A0}); !gap.empty()) {
        EXPECT_DEATH(call(ctx(), func_003B65A0, 0, D), gap);
        return;
    }
    call(ctx(), func_003B65A0, 0, D);
    EXPECT_EQ(g_jp_queue_resets, 1u);
    EXPECT_EQ(g_drawn, 4u);
    EXPECT_EQ(ld_f(ctx(), D + 132), 0.75f);
    EXPECT_EQ(ld<u16>(ctx(), D + 152), 2u);
    EXPECT_EQ(ld_f(ctx(), D + 156), 60.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), D + 304), 3.14159274f / 2);
    EXPECT_FLOAT_EQ(ld_f(ctx(), D + 312), 3.14159274f / 4);
    EXPECT_EQ(ld_f(ctx(), D + 324), 0.0f);
}

}  // namespace
