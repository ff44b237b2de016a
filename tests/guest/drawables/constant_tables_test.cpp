// The comeback life, the code-selected constant records and the constant-table readers over
// tables written into guest memory by hand.
#include <cstring>

#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

f32 g_fraction;
void fake_fraction(GuestContext* ctx, u32) { ret_f(ctx, g_fraction); }
// Together with fake_set_life this makes the first float of the record the life itself, so a test
// can set it and read it back directly.
void fake_life(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
void fake_set_life(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx), ctx->fpr[12]); }

class ConstantTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        install({{0x0031E890, 4, fake_fraction, "fraction"}, {0x0031EDC0, 4, fake_life, "life"},
                 {0x0031EDD0, 4, fake_set_life, "set_life"}});
    }
};

TEST_F(ConstantTest, ComebackLifeFromCounterGaugeAndDebt) {
    const f32 table[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    // Indexed by the counter. The expected lives fit 10 + 54 x entry plus 20 + 28 x fraction, with
    // a negative life added and 30 as the minimum. Counter 1 with fraction 0.5 and life -20 gives
    // 23.5 + 34 - 20 = 37.5.
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), 0x004B7BB0 + 4 * k, table[k]);
    const u32 fighter = 0x00200000, rec = fighter + 0x87B0;
    struct Case {
        u16 counter;
        f32 fraction, life, want;
    } cases[] = {
        {0, 0.0f, 0.0f, 30.0f},      // 10 + 20
        {2, 0.0f, 0.0f, 57.0f},      // 10 + 27 + 20
        {3, 1.0f, 0.0f, 112.0f},     // 64 + 48
        {3, 1.0f, 45.0f, 112.0f},    // life left is not added
        {1, 0.5f, -20.0f, 37.5f},    // 23.5 + 34 - 20
        {0, 0.0f, -50.0f, 30.0f},    // the floor
    };
    for (const Case& c : cases) {
        st<u16>(ctx(), rec + 90, c.counter);
        g_fraction = c.fraction;
        st_f(ctx(), rec, c.life);
        run(0x00307120, fighter);
        EXPECT_EQ(ld_f(ctx(), rec), c.want) << c.counter << " " << c.fraction << " " << c.life;
    }
}

TEST_F(ConstantTest, HalfwordRecordsByCodeThroughTheJumpTable) {
    // Halfword h of record j is 0x100 (j + 1) + h, so a copied value names both its record and its
    // position.
    for (u32 j = 0; j < 8; ++j)
        for (u32 h = 0; h < 4; ++h) st<u16>(ctx(), 0x004FFE80 + 8 * j + 2 * h, (u16)(0x100 * (j + 1) + h));
    const u32 cases[9] = {0x30, 0x7c, 0xa8, 0xd4, 0x100, 0x12c, 0x158, 0x184, 0x1b0};
    // Entry v serves code 10 + v, and the factor 5 shuffles the cases so that the order of the
    // codes cannot pass for the order of the records. Code 12 is entry 2, 10 % 9 = 1, the first
    // record; case 0 writes zeros, as do codes outside 10 to 27.
    for (u32 v = 0; v < 18; ++v) st<u32>(ctx(), 0x004B7BC0 + 4 * v, 0x00307850 + cases[(v * 5) % 9]);
    const u32 dst = mem(16);
    struct Case {
        s32 code;
        u32 record;  // 0 = zeros, else record - 1
    } table[] = {{9, 0}, {28, 0}, {-1, 0}, {10, 0}, {11, 5}, {12, 1}, {27, (17 * 5) % 9}};
    for (const Case& c : table) {
        memset(g_ram + dst, 0xEE, 16);
        run(0x00307850, dst, (u32)c.code);
        for (u32 h = 0; h < 4; ++h)
            EXPECT_EQ(ld<u16>(ctx(), dst + 2 * h), c.record == 0 ? 0 : 0x100 * c.record + h) << c.code;
        // The record is 8 bytes long, and what follows it must stay untouched.
        EXPECT_EQ(ld<u32>(ctx(), dst + 8), 0xEEEEEEEEu);
    }
}

TEST_F(ConstantTest, TwoHalfRecordsAndTheReaders) {
    for (u32 k = 0; k < 17; ++k)
        for (u32 w = 0; w < 8; ++w) st<u32>(ctx(), 0x00412000 + 32 * k + 4 * w, 0x10000 * (w == 0 || w == 4 ? 0xAB : 0) + 100 * k + w);
    const u32 cases[17] = {0x30, 0xd4, 0x178, 0x21c, 0x2c0, 0x364, 0x408, 0x4ac, 0x550, 0x5f4, 0x698, 0x73c, 0x7e0, 0x884, 0x928, 0x9cc, 0xa70};
    // The table runs backwards from code 11: code 20 is entry 9 and leads to record 16 - 9 = 7.
    // Codes outside 11 to 27 get record 0, not zeros as in the other table.
    for (u32 v = 0; v < 17; ++v) st<u32>(ctx(), 0x004B7C10 + 4 * v, 0x00307A30 + cases[16 - v]);
    const u32 dst = mem(48);
    const s32 codes[][2] = {{10, 0}, {28, 0}, {-1, 0}, {11, 16}, {27, 0}, {20, 7}};
    for (const auto& c : codes) {
        memset(g_ram + dst, 0xEE, 48);
        run(0x00307A30, dst, (u32)c[0]);
        const u32 k = (u32)c[1];
        // Words 0 and 4 are compared as halfwords, because their upper halves were filled with
        // 0xAB.
        EXPECT_EQ(ld<u16>(ctx(), dst), 100 * k) << c[0];
        EXPECT_EQ(ld<u16>(ctx(), dst + 16), 100 * k + 4) << c[0];
        for (u32 w : {1u, 2u, 3u, 5u, 6u, 7u}) EXPECT_EQ(ld<u32>(ctx(), dst + 4 * w), 100 * k + w) << c[0];
        EXPECT_EQ(ld<u32>(ctx(), dst + 32), 0xEEEEEEEEu);
    }
    // The readers.
    for (u32 w = 0; w < 5; ++w) {
        // This table starts right behind the 17 records of 32 bytes, 17 x 32 = 0x220, so filling
        // it does not disturb them.
        st<u32>(ctx(), 0x00412220 + 4 * w, 0xA0 + w);
        st<u32>(ctx(), 0x00412240 + 4 * w, 0xB0 + w);
        st<u32>(ctx(), 0x00412260 + 4 * w, 0xC0 + w);
        st<u32>(ctx(), 0x004B7A04 + 4 * w, 0xD0 + w);
        st_f(ctx(), 0x00411FE0 + 4 * w, 0.5f * (f32)(w + 1));
    }
    // Each row is a reader, its argument and the first word expected; the four value ranges
    // differ, so a reader of the wrong table is noticed.
    const u32 readers[][3] = {{0x003077B0, 0, 0xA0}, {0x00307760, 0, 0xB0}, {0x00307710, 0, 0xC0}, {0x00307800, 1, 0xD0}};
    for (const auto& r : readers) {
        memset(g_ram + dst, 0xEE, 48);
        run(r[0], dst, r[1]);
        for (u32 w = 0; w < 5; ++w) EXPECT_EQ(ld<u32>(ctx(), dst + 4 * w), r[2] + w);
        EXPECT_EQ(ld<u32>(ctx(), dst + 20), 0xEEEEEEEEu);
    }
    // The second column is the entry number counted from 1, with entry n holding 0.5 n. 0x10002
    // gives the third, 1.5, so only the low halfword of the level counts.
    const u32 levels[][2] = {{0, 1}, {4, 5}, {0x10002, 3}, {7, 5}};  // above 4: clamped to 4
    for (const auto& l : levels) {
        run(0x00309F20, l[0]);
        EXPECT_EQ(ctx()->fpr[0], 0.5f * (f32)l[1]) << l[0];
    }
    // Byte 12 is word 3 of the table, the index passed below.
    st<u32>(ctx(), 0x004B77A0 + 12, 0x5150);
    EXPECT_EQ(run(0x00309F80, 3u), 0x5150u);
}

}  // namespace
