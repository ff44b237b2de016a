// The game's MT19937 generator against a host copy of the 1998 reference generator, and the
// distinct-integer fill.
#include "guest/random_records/random_records.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00194380);
}

namespace fc_test {
namespace {

using namespace guest;

// The 1998 reference form of MT19937 (seeding by the multiplier 69069, 4357 when never seeded).
struct Reference {
    u32 mt[624];
    int mti = 625;
    void seed(u32 s) {
        mt[0] = s;
        for (mti = 1; mti < 624; ++mti) mt[mti] = 69069u * mt[mti - 1];  // no poll: host reference
    }
    u32 next() {
        static const u32 mag01[2] = {0, 0x9908B0DFu};
        if (mti >= 624) {
            if (mti == 625) seed(4357);
            int kk;
            for (kk = 0; kk < 624 - 397; ++kk) {  // no poll: host reference
                u32 y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7FFFFFFFu);
                mt[kk] = mt[kk + 397] ^ (y >> 1) ^ mag01[y & 1];
            }
            for (; kk < 623; ++kk) {  // no poll: host reference
                u32 y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7FFFFFFFu);
                mt[kk] = mt[kk + (397 - 624)] ^ (y >> 1) ^ mag01[y & 1];
            }
            u32 y = (mt[623] & 0x80000000u) | (mt[0] & 0x7FFFFFFFu);
            mt[623] = mt[396] ^ (y >> 1) ^ mag01[y & 1];
            mti = 0;
        }
        u32 y = mt[mti++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }
};

class RandomTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        // The disc's data: the regeneration table and a never-seeded index.
        st<u32>(ctx(), random_mag01, 0);
        st<u32>(ctx(), random_mag01 + 4, 0x9908B0DFu);
        st<s32>(ctx(), random_index, 625);
    }
    u32 draw() { return run(ctx(), func_00194460); }
};

// Three regenerations' worth of draws against the reference, for each way of starting.
TEST_F(RandomTest, SequencesMatchTheReferenceGenerator) {
    struct Case {
        bool seeded;
        u32 seed, reference_seed;
    } cases[] = {{false, 0, 4357}, {true, 0, 1234567}, {true, 1234567, 1234567}, {true, 1, 1}, {true, 0xDEADBEEF, 0xDEADBEEF}};
    for (const Case& c : cases) {
        SetUp();
        Reference ref;
        if (c.seeded) {
            run(ctx(), func_00194960, c.seed);
            ref.seed(c.reference_seed);
            EXPECT_EQ(ld<s32>(ctx(), random_index), 624);
            EXPECT_EQ(ld<u32>(ctx(), random_state + 4), 69069u * c.reference_seed);
            EXPECT_EQ(ld<u32>(ctx(), random_state + 8), 69069u * 69069u * c.reference_seed);
        }
        for (int i = 0; i < 3 * 624 + 5; ++i) ASSERT_EQ(draw(), ref.next()) << "seed " << c.seed << " draw " << i;
        EXPECT_EQ(ld<s32>(ctx(), random_index), 5);
    }
}

TEST_F(RandomTest, ResultIsSignExtendedAndSeedingAgainRestarts) {
    run(ctx(), func_00194960, 7u);
    u32 first = draw();
    for (int i = 0; i < 100; ++i) draw();  // no poll: test
    run(ctx(), func_00194960, 7u);
    EXPECT_EQ(draw(), first);
    Reference ref;
    ref.seed(7);
    EXPECT_EQ(ref.next(), first);
    for (int i = 0; i < 50; ++i) {  // no poll: test
        u32 v = ref.next();
        run(ctx(), func_00194460);
        ASSERT_EQ(ctx()->gpr[V0].lo, (u64)(s64)(s32)v);
    }
}

// The Japanese copy at 0x1953A0 keeps its index at gp-32464 of that program's $gp (0x5066A0); its
// 624 state words have no known Japanese address, so its first draw ends in the fatal dump naming
// them, with neither program's index nor the European words touched.
TEST_F(RandomTest, JapaneseCopyStopsAtItsStateWords) {
    use_japanese();
    constexpr u32 k_index = 0x005066A0;
    st<s32>(ctx(), k_index, 625);
    EXPECT_DEATH(call_ptr(ctx(), 0x001953A0, 0x00100008),
                 testing_support::unknown_japanese_datum("random_state", 0x00524540));
    EXPECT_EQ(ld<s32>(ctx(), k_index), 625);
    EXPECT_EQ(ld<s32>(ctx(), 0x004FF8A0), 625);
    EXPECT_EQ(ld<u32>(ctx(), 0x00524540), 0u);
}

// The distinct fill draws until every slot differs; a range below the count fills only `range`
// slots (the guest would loop for ever); a count of 0 draws nothing.
TEST_F(RandomTest, DistinctFill) {
    struct Case {
        u32 low, high, count, filled;
    } cases[] = {{0, 4, 3, 3}, {10, 14, 4, 4}, {5, 8, 6, 3}, {0, 100, 20, 20}, {0, 4, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        run(ctx(), func_00194960, 99u);
        u32 array = mem(64);
        for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), array + 4 * i, 0xAAAAAAAAu);
        run(ctx(), func_00194380, c.low, c.high, array, c.count);
        std::vector<u32> seen;
        for (u32 i = 0; i < c.filled; ++i) {
            u32 v = ld<u32>(ctx(), array + 4 * i);
            EXPECT_GE(v, c.low);
            EXPECT_LT(v, c.high);
            for (u32 s : seen) EXPECT_NE(s, v) << "low " << c.low << " slot " << i;
            seen.push_back(v);
        }
        for (u32 i = c.filled; i < 16; ++i) EXPECT_EQ(ld<u32>(ctx(), array + 4 * i), 0xAAAAAAAAu);
        if (c.count == 0) { EXPECT_EQ(ld<s32>(ctx(), random_index), 624); }
    }
}

// The fill writes draw by draw: its values are low + draw mod range, repeats drawn again.
TEST_F(RandomTest, DistinctFillFollowsTheSequence) {
    run(ctx(), func_00194960, 3u);
    Reference ref;
    ref.seed(3);
    std::vector<u32> want;
    while (want.size() < 3) {
        u32 v = 20 + ref.next() % 4;
        bool repeated = false;
        for (u32 w : want) repeated |= w == v;
        if (!repeated) want.push_back(v);
    }
    u32 array = mem(16);
    run(ctx(), func_00194380, 20u, 24u, array, 3u);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<u32>(ctx(), array + 4 * i), want[i]);
    EXPECT_EQ(draw(), ref.next());
}

}  // namespace
}  // namespace fc_test
