// UNPACK: the formats, the CL/WL cycle, masks, modes and wrapping, and the fast paths against
// the general algorithm.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/vu_asm.h"
#include "tests/vu/vu_test_support.h"
#include "vu/vif.h"

namespace {

using namespace vuasm;
using vutest::bits;
using vutest::reset_vu;

// UNPACK command word: vn, vl, num, address, with usn/flg/mask bits.
u32 unpack(u32 vn, u32 vl, u32 num, u32 addr, bool usn = false, bool flg = false, bool m = false) {
    return (0x60u | (m ? 0x10 : 0) | vn << 2 | vl) << 24 | (num & 0xFF) << 16 | (flg ? 0x8000 : 0) | (usn ? 0x4000 : 0) |
           (addr & 0x3FF);
}

u32 lane(int unit, u32 qw, int k) {
    u32 v;
    memcpy(&v, (unit ? vu1_mem : vu0_mem) + qw * 16 + 4 * k, 4);
    return v;
}
void set_quad(u32 qw, u32 x, u32 y, u32 z, u32 w) {
    u32 v[4] = {x, y, z, w};
    memcpy(vu1_mem + qw * 16, v, 16);
}

VifUnpackParams params(u32 command, u32 cl = 1, u32 wl = 1, u32 mode = 0, u32 mask = 0) {
    static u32 row[4];
    static u32 col[4];
    return {command, cl, wl, mode, mask, row, col, 0};
}

class Unpack : public ::testing::Test {
protected:
    void SetUp() override { reset_vu(); }
};

TEST_F(Unpack, FormatsAndExtension) {
    // V3-32 leaves w alone.
    set_quad(0, 0, 0, 0, bits(1.0f));
    u32 v3[3] = {1, 2, 3};
    VifUnpackParams p = params(unpack(2, 0, 1, 0));
    vif_unpack(1, &p, v3);
    EXPECT_EQ(lane(1, 0, 2), 3u);
    EXPECT_EQ(lane(1, 0, 3), bits(1.0f));
    // S-16: sign- or zero-extended into all four lanes.
    u16 s16 = 0xFFFF;
    p = params(unpack(0, 1, 1, 1));
    vif_unpack(1, &p, &s16);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lane(1, 1, k), 0xFFFFFFFFu);
    p = params(unpack(0, 1, 1, 2, true));
    vif_unpack(1, &p, &s16);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lane(1, 2, k), 0x0000FFFFu);
    // V4-5: 0x8001 is (8, 0, 0, 128).
    u16 c = 0x8001;
    p = params(unpack(1, 3, 1, 3));  // every VL 3 combination is V4-5
    vif_unpack(1, &p, &c);
    EXPECT_EQ(lane(1, 3, 0), 8u);
    EXPECT_EQ(lane(1, 3, 1), 0u);
    EXPECT_EQ(lane(1, 3, 3), 128u);
    // V4-8 with sign extension.
    s8 b4[4] = {-1, 2, -3, 4};
    p = params(unpack(3, 2, 1, 4));
    vif_unpack(1, &p, b4);
    EXPECT_EQ(lane(1, 4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(lane(1, 4, 2), (u32)-3);
}

TEST_F(Unpack, CycleAndMask) {
    // CL 4, WL 2, NUM 4 at 0: quadwords 0, 1, 4, 5 written, 2 and 3 left alone.
    for (u32 q = 0; q < 8; ++q) set_quad(q, 0xAA, 0xAA, 0xAA, 0xAA);
    u32 data[16];
    for (u32 k = 0; k < 16; ++k) data[k] = k + 1;
    VifUnpackParams p = params(unpack(3, 0, 4, 0), 4, 2);
    vif_unpack(1, &p, data);
    EXPECT_EQ(lane(1, 0, 0), 1u);
    EXPECT_EQ(lane(1, 1, 0), 5u);
    EXPECT_EQ(lane(1, 2, 0), 0xAAu);
    EXPECT_EQ(lane(1, 3, 0), 0xAAu);
    EXPECT_EQ(lane(1, 4, 0), 9u);
    EXPECT_EQ(lane(1, 5, 0), 13u);
    // Filling CL 1, WL 3 with the mask: rows 1 and 2 take ROW.
    reset_vu();
    p = params(unpack(3, 0, 6, 0, false, false, true), 1, 3, 0, 0x00555500);
    p.row[0] = p.row[1] = p.row[2] = p.row[3] = 0x77;
    vif_unpack(1, &p, data);
    EXPECT_EQ(lane(1, 0, 0), 1u);
    EXPECT_EQ(lane(1, 1, 0), 0x77u);
    EXPECT_EQ(lane(1, 2, 3), 0x77u);
    EXPECT_EQ(lane(1, 3, 0), 5u);
    EXPECT_EQ(lane(1, 4, 1), 0x77u);
    // Filling without the mask leaves the data-less quadwords unchanged.
    reset_vu();
    for (u32 q = 0; q < 6; ++q) set_quad(q, 0xAA, 0xAA, 0xAA, 0xAA);
    p = params(unpack(3, 0, 6, 0), 1, 3);
    vif_unpack(1, &p, data);
    EXPECT_EQ(lane(1, 0, 0), 1u);
    EXPECT_EQ(lane(1, 1, 0), 0xAAu);
    EXPECT_EQ(lane(1, 3, 0), 5u);
    // CL 0 and WL 0 behave as 1 and 1.
    p = params(unpack(0, 0, 2, 10), 0, 0);
    vif_unpack(1, &p, data);
    EXPECT_EQ(lane(1, 10, 3), 1u);
    EXPECT_EQ(lane(1, 11, 3), 2u);
}

TEST_F(Unpack, ModesAndRow) {
    u32 ones[12];
    for (u32& w : ones) w = 1;
    VifUnpackParams p = params(unpack(3, 0, 3, 0), 1, 1, 2);
    p.row[0] = p.row[1] = p.row[2] = p.row[3] = 1;
    vif_unpack(1, &p, ones);
    for (u32 q = 0; q < 3; ++q)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(lane(1, q, k), q + 2);
    EXPECT_EQ(p.row[0], 4u);
    // MODE 1 adds ROW and leaves it.
    p = params(unpack(3, 0, 1, 5), 1, 1, 1);
    p.row[0] = p.row[1] = p.row[2] = p.row[3] = 10;
    vif_unpack(1, &p, ones);
    EXPECT_EQ(lane(1, 5, 0), 11u);
    EXPECT_EQ(p.row[0], 10u);
    // MODE 3 adds nothing.
    p = params(unpack(3, 0, 1, 6), 1, 1, 3);
    vif_unpack(1, &p, ones);
    EXPECT_EQ(lane(1, 6, 0), 1u);
}

TEST_F(Unpack, AddressesWrap) {
    // FLG with TOPS 0x200 at ADDR 0x010 on VIF1: quadword 0x210.
    u32 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    g_vif[1].tops = 0x200;
    std::vector<u32> words = {unpack(3, 0, 1, 0x010, false, true), 1, 2, 3, 4};
    vif_feed(&g_vif[1], words.data(), (unsigned)words.size());
    EXPECT_EQ(lane(1, 0x210, 0), 1u);
    // ADDR 0x3FF with NUM 2 wraps to quadword 0 on VU1.
    VifUnpackParams p = params(unpack(3, 0, 2, 0x3FF));
    vif_unpack(1, &p, data);
    EXPECT_EQ(lane(1, 0x3FF, 0), 1u);
    EXPECT_EQ(lane(1, 0, 0), 5u);
    // VIF0 ignores FLG and wraps at 256 quadwords.
    g_vif[0].tops = 0x40;
    words = {unpack(3, 0, 2, 0x0FF, false, true), 1, 2, 3, 4, 5, 6, 7, 8};
    vif_feed(&g_vif[0], words.data(), (unsigned)words.size());
    EXPECT_EQ(lane(0, 0xFF, 0), 1u);
    EXPECT_EQ(lane(0, 0, 0), 5u);
}

// Every format, cycle, mask and mode: the fast paths give what the general algorithm gives.
TEST_F(Unpack, FastPathsMatchTheGeneralAlgorithm) {
    uint64_t s = 12345;
    auto next = [&s]() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return (u32)(s >> 33);
    };
    static u8 reference[16384], fast[16384];
    u32 data[1100];
    for (int round = 0; round < 3000; ++round) {
        for (u32& w : data) w = next();
        u32 vn = next() % 4, vl = next() % 4;
        u32 num = next() % 4 == 0 ? 0 : next() % 40;
        bool m = next() % 3 == 0;
        u32 cl = next() % 5, wl = next() % 5;
        u32 mode = next() % 5 == 0 ? next() % 4 : 0;
        u32 command = unpack(vn, vl, num, next() % 1024, next() % 2, false, m);
        u32 row[4] = {next(), next(), next(), next()}, row2[4];
        u32 col[4] = {next(), next(), next(), next()};
        memcpy(row2, row, sizeof row);
        u32 mask = next();
        s32 tops = (s32)(next() % 1024);
        for (u32 k = 0; k < 16384; ++k) vu1_mem[k] = (u8)next();
        memcpy(reference, vu1_mem, sizeof reference);
        VifUnpackParams p{command, cl, wl, mode, mask, row, col, tops};
        vif_unpack(1, &p, data);
        memcpy(fast, vu1_mem, sizeof fast);
        memcpy(vu1_mem, reference, sizeof reference);
        VifUnpackParams q{command, cl, wl, mode, mask, row2, col, tops};
        vif_unpack_reference(1, &q, data);
        ASSERT_EQ(memcmp(fast, vu1_mem, sizeof fast), 0)
            << "round " << round << " vn " << vn << " vl " << vl << " num " << num << " m " << m << " cl " << cl
            << " wl " << wl << " mode " << mode;
        ASSERT_EQ(memcmp(row, row2, sizeof row), 0) << "round " << round;
    }
}

}  // namespace
