// The two rankings' places and insertion, and the saturating counter.
#include "tests/guest/save_data/save_data_fixture.h"

namespace save_data_test {
namespace {

constexpr u32 kTable = 0x00600100, kRecord = 0x00600200;

void fill(GuestContext* ctx, const u32 (&values)[5]) {
    for (u32 p = 0; p < 5; ++p) {
        st<u32>(ctx, kTable + 8 * p, values[p]);
        st<u32>(ctx, kTable + 8 * p + 4, 0xA0 + p);
    }
}

TEST_F(SaveDataTest, ANewValueGoesBehindEqualOnes) {
    const u32 ints[5] = {900, 700, 700, 500, 100};
    fill(ctx(), ints);
    const struct {
        s32 v;
        u32 place;
    } int_cases[] = {{700, 3}, {1000, 0}, {100, 5}, {101, 4}, {-5, 5}};
    for (const auto& c : int_cases) {
        st<s32>(ctx(), kRecord, c.v);
        EXPECT_EQ(call(ctx(), func_002DA610, 0u, kTable, kRecord), c.place) << c.v;
    }
    const u32 floats[5] = {f2u(10.0f), f2u(20.0f), f2u(20.0f), f2u(30.0f), f2u(40.0f)};
    fill(ctx(), floats);
    const struct {
        f32 v;
        u32 place;
    } float_cases[] = {{20.0f, 3}, {5.0f, 0}, {40.0f, 5}, {39.5f, 4}};
    for (const auto& c : float_cases) {
        st_f(ctx(), kRecord, c.v);
        EXPECT_EQ(call(ctx(), func_002DA440, 0u, kTable, kRecord), c.place) << c.v;
    }
}

// A ranking from the memory card may hold any bits: the console's FPU reads a NaN's or an
// infinity's bits as a number of the largest exponent, so a new time is less than a positive one and
// more than a negative one, where the host's comparison of a NaN answers false either way.
TEST_F(SaveDataTest, ATimeComparesWithANaNsBitsAsTheConsoleDoes) {
    const struct {
        u32 held[5];
        f32 v;
        u32 place;
    } cases[] = {
        {{f2u(10.0f), f2u(20.0f), 0x7FC00000u, f2u(30.0f), f2u(40.0f)}, 25.0f, 2},  // beats the NaN, not the 20
        {{0x7FC00000u, 0x7FFFFFFFu, 0x7F800000u, 0x7F7FFFFFu, f2u(1e30f)}, 1.0f, 0},
        {{f2u(1.0f), f2u(2.0f), f2u(3.0f), 0xFFC00000u, f2u(5.0f)}, 4.0f, 4},  // a negative NaN stays ahead
        {{f2u(1.0f), f2u(2.0f), f2u(3.0f), f2u(4.0f), 0xFF800000u}, 0.5f, 5},
    };
    for (const auto& c : cases) {
        fill(ctx(), c.held);
        st_f(ctx(), kRecord, c.v);
        EXPECT_EQ(call(ctx(), func_002DA440, 0u, kTable, kRecord), c.place) << c.v;
    }
}

TEST_F(SaveDataTest, InsertionShiftsRecordsWithTheirTagsAndDropsTheLast) {
    const u32 ints[5] = {900, 700, 600, 500, 100};
    st<u32>(ctx(), kRecord, 950);
    st<u32>(ctx(), kRecord + 4, 0xBEEF);
    for (u32 fn = 0; fn < 2; ++fn) {  // the integer and the float insertion have one effect
        auto insert = [&](u32 place) {
            call(ctx(), fn ? func_002DA2A0 : func_002DA470, 0u, kTable, place, kRecord);
        };
        fill(ctx(), ints);
        insert(0);
        const u32 want_v[5] = {950, 900, 700, 600, 500}, want_t[5] = {0xBEEF, 0xA0, 0xA1, 0xA2, 0xA3};
        for (u32 p = 0; p < 5; ++p) {
            EXPECT_EQ(ld<u32>(ctx(), kTable + 8 * p), want_v[p]) << fn << " " << p;
            EXPECT_EQ(ld<u32>(ctx(), kTable + 8 * p + 4), want_t[p]) << fn << " " << p;
        }
        fill(ctx(), ints);
        insert(4);
        EXPECT_EQ(ld<u32>(ctx(), kTable + 32), 950u);
        EXPECT_EQ(ld<u32>(ctx(), kTable + 24), 500u);
        fill(ctx(), ints);
        insert(5);
        for (u32 p = 0; p < 5; ++p) EXPECT_EQ(ld<u32>(ctx(), kTable + 8 * p), ints[p]);
    }
}

TEST_F(SaveDataTest, CounterSticksAtItsTop) {
    const struct {
        u16 before, after;
    } cases[] = {{0, 1}, {0xFFFE, 0xFFFF}, {0xFFFF, 0xFFFF}};
    for (const auto& c : cases) {
        st<u16>(ctx(), kRecord, c.before);
        call(ctx(), func_002DA640, 0u, kRecord);
        EXPECT_EQ(ld<u16>(ctx(), kRecord), c.after) << c.before;
    }
}

}  // namespace
}  // namespace save_data_test
