/*
 * Runs VU0 macro instructions and control-register moves one at a time and compares the results
 * with values worked out by hand. Small encoders pack register numbers and an operation number
 * into an instruction word; vu0_macro executes it on the fixture's GuestContext, where the test
 * then reads the registers. Results stay in that context, so within a test the order matters: the
 * accumulator, Q and registers set by one step are operands of later ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/vu0.h"
#include "tests/support/guest_harness.h"

namespace {

// Macro instruction words: COP2 (0x12 << 26) with bit 25 set.
u32 special1(u32 dest, u32 ft, u32 fs, u32 fd, u32 funct) {
    // dest holds one bit per lane, x = 8, y = 4, z = 2, w = 1: 0x5 writes y and w.
    return 0x4A000000u | dest << 21 | ft << 16 | fs << 11 | fd << 6 | funct;
}
u32 special2(u32 dest, u32 ft, u32 fs, u32 ext) {
    // The operation number is split: its low two bits go to bits 0-1, the rest to bit 6 upwards.
    // So 26 becomes 6 << 6 | 0x3C | 2, and in a broadcast operation that low 2 is the z lane.
    return 0x4A000000u | dest << 21 | ft << 16 | fs << 11 | (ext >> 2) << 6 | 0x3C | (ext & 3);
}
// ftf and fsf are lane numbers, 0 for x to 3 for w, and fill the four bits that hold dest in the
// other words.
u32 division(u32 ftf, u32 fsf, u32 ft, u32 fs, u32 ext) {
    return 0x4A000000u | ftf << 23 | fsf << 21 | ft << 16 | fs << 11 | (ext >> 2) << 6 | 0x3C | (ext & 3);
}

// Each test gets a fresh fixture, so registers it does not set start at zero.
class Vu0Test : public ::testing::Test {
protected:
    void set(u32 r, f32 x, f32 y, f32 z, f32 w) {
        c.vf[r][0] = x, c.vf[r][1] = y, c.vf[r][2] = z, c.vf[r][3] = w;
    }
    // Compares exact bits, since == on floats can't tell -0 from +0.
    u32 bits(u32 r, int lane) { return f2u(c.vf[r][lane]); }
    GuestContext c{};
};

TEST_F(Vu0Test, AddClampsInfinitiesAndDenormals) {
    set(1, 3e38f, -3e38f, 1.5e-38f, 1.0f);
    set(2, 3e38f, -3e38f, -1.4e-38f, 2.0f);
    vu0_macro(&c, special1(0xF, 2, 1, 3, 0x28));  // VADD vf3, vf1, vf2
    EXPECT_EQ(bits(3, 0), 0x7F7FFFFFu);
    EXPECT_EQ(bits(3, 1), 0xFF7FFFFFu);
    EXPECT_EQ(bits(3, 2), 0x00000000u);  // 1e-39 is denormal: zero of its sign
    EXPECT_EQ(c.vf[3][3], 3.0f);
    set(4, -1e-38f, 0, 0, 0);
    set(5, -0.5e-38f, 0, 0, 0);
    // Both operands are denormal already. Flushed to -0 before the subtraction they would give +0,
    // so the expected sign bit shows that only the result is flushed.
    vu0_macro(&c, special1(0x8, 5, 4, 6, 0x2C));  // VSUB.x: -1e-38 - -0.5e-38 = -5e-39 (denormal)
    EXPECT_EQ(bits(6, 0), 0x80000000u);
}

TEST_F(Vu0Test, DestMaskAndZeroRegister) {
    set(1, 1, 2, 3, 4);
    set(2, 10, 20, 30, 40);
    set(3, -1, -1, -1, -1);
    vu0_macro(&c, special1(0x5, 2, 1, 3, 0x2A));  // VMUL.yw
    EXPECT_EQ(c.vf[3][0], -1.0f);
    EXPECT_EQ(c.vf[3][1], 40.0f);
    EXPECT_EQ(c.vf[3][2], -1.0f);
    EXPECT_EQ(c.vf[3][3], 160.0f);
    set(0, 9, 9, 9, 9);
    vu0_macro(&c, special1(0xF, 0, 1, 4, 0x28));  // VADD vf4, vf1, vf0 reads (0,0,0,1)
    EXPECT_EQ(c.vf[4][0], 1.0f);
    EXPECT_EQ(c.vf[4][3], 5.0f);
    // The 9s put in vf0 above must be gone as well: the stored register reads (0, 0, 0, 1) again.
    vu0_macro(&c, special1(0xF, 2, 1, 0, 0x28));  // fd = 0 writes nothing
    EXPECT_EQ(c.vf[0][0], 0.0f);
    EXPECT_EQ(c.vf[0][3], 1.0f);
}

TEST_F(Vu0Test, BroadcastAndAccumulator) {
    set(1, 1, 2, 3, 4);
    set(2, 0, 0, 5, 0);
    vu0_macro(&c, special2(0xF, 2, 1, 26));  // VMULAz: ACC = vf1 * vf2.z
    EXPECT_EQ(c.vu0_acc[3], 20.0f);
    set(3, 1, 1, 1, 1);
    // ACC is still (5, 10, 15, 20) from VMULAz, so x = 1 * 5 + 5 and w = 1 * 5 + 20.
    vu0_macro(&c, special1(0xF, 2, 3, 5, 0x0A));  // VMADDz vf5 = vf3 * vf2.z + ACC
    EXPECT_EQ(c.vf[5][0], 10.0f);
    EXPECT_EQ(c.vf[5][3], 25.0f);
    vu0_macro(&c, special1(0xF, 2, 3, 6, 0x0E));  // VMSUBz vf6 = ACC - vf3 * vf2.z
    EXPECT_EQ(c.vf[6][1], 5.0f);
}

TEST_F(Vu0Test, OuterProductPair) {
    set(1, 1, 2, 3, 0);
    set(2, 4, 5, 6, 0);
    vu0_macro(&c, special2(0xE, 2, 1, 46));         // VOPMULA
    // The operands swap places for the second half: ACC (12, 12, 5) minus (5*3, 6*1, 4*2).
    vu0_macro(&c, special1(0x0, 1, 2, 3, 0x2E));    // VOPMSUB vf3 (dest field ignored: xyz)
    // cross product vf1 x vf2 = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3)
    EXPECT_EQ(c.vf[3][0], -3.0f);
    EXPECT_EQ(c.vf[3][1], 6.0f);
    EXPECT_EQ(c.vf[3][2], -3.0f);
}

TEST_F(Vu0Test, DivisionUnit) {
    set(1, 1.0f, -1.0f, -4.0f, 9.0f);
    set(2, 0.0f, 2.0f, 0, 0);
    vu0_macro(&c, division(0, 0, 2, 1, 56));  // VDIV Q = vf1.x / vf2.x = 1/0
    EXPECT_EQ(c.q, 0x7F7FFFFFu);
    vu0_macro(&c, division(0, 1, 2, 1, 56));  // -1 / 0
    EXPECT_EQ(c.q, 0xFF7FFFFFu);
    vu0_macro(&c, division(1, 1, 2, 1, 56));  // -1 / 2
    EXPECT_EQ(u2f(c.q), -0.5f);
    // The root is taken of the magnitude: -4 gives 2, not a NaN.
    vu0_macro(&c, division(2, 0, 1, 0, 57));  // VSQRT of vf1.z = -4
    EXPECT_EQ(u2f(c.q), 2.0f);
    vu0_macro(&c, division(3, 0, 1, 1, 58));  // VRSQRT 1 / sqrt(9)
    EXPECT_FLOAT_EQ(u2f(c.q), 1.0f / 3.0f);
    c.q = f2u(2.0f);
    vu0_macro(&c, special1(0xF, 0, 1, 4, 0x1C));  // VMULq
    EXPECT_EQ(c.vf[4][3], 18.0f);
}

TEST_F(Vu0Test, Conversions) {
    set(1, 1.0e9f, -1.0e9f, 1.5f, -2.75f);
    // Scales by 16 and truncates: 1.5 gives 24, -2.75 gives -44. 1.0e9 * 16 does not fit 32 bits
    // and saturates by sign.
    vu0_macro(&c, special2(0xF, 2, 1, 21));  // VFTOI4
    EXPECT_EQ(bits(2, 0), 0x7FFFFFFFu);
    EXPECT_EQ(bits(2, 1), 0x80000000u);
    EXPECT_EQ(bits(2, 2), 24u);
    EXPECT_EQ((s32)bits(2, 3), -44);
    vu0_macro(&c, special2(0xF, 3, 2, 17));  // VITOF4 back
    EXPECT_EQ(c.vf[3][2], 1.5f);
    EXPECT_EQ(c.vf[3][3], -2.75f);
    c.vi[5] = 0xFFFF;
    // The 16-bit integer is sign-extended, so 0xFFFF fills the whole lane; y is outside the mask
    // and keeps its zero.
    vu0_macro(&c, special2(0x9, 4, 5, 61));  // VMFIR.xw vf4, vi5
    EXPECT_EQ(bits(4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bits(4, 1), 0u);
    EXPECT_EQ(bits(4, 3), 0xFFFFFFFFu);
    set(6, u2f(0x12345678), 0, 0, 0);
    vu0_macro(&c, division(0, 0, 7, 6, 60));  // VMTIR vi7, vf6.x
    EXPECT_EQ(c.vi[7], 0x5678);
}

TEST_F(Vu0Test, IntegerOperations) {
    c.vi[1] = 5;
    c.vi[2] = 7;
    vu0_macro(&c, special1(0, 2, 1, 3, 0x30));  // VIADD vi3
    EXPECT_EQ(c.vi[3], 12);
    vu0_macro(&c, special1(0, 2, 1, 0, 0x30));  // id = 0: nothing
    EXPECT_EQ(c.vi[0], 0);
    // The immediate sits in the fd field as five signed bits, 0x1F being -1, and the destination
    // is the ft field.
    vu0_macro(&c, special1(0, 4, 1, 0x1F, 0x32));  // VIADDI vi4 = vi1 + (-1)
    EXPECT_EQ(c.vi[4], 4);
    // Integer registers are 16 bits wide, so -2 wraps to 0xFFFE.
    vu0_macro(&c, special1(0, 2, 1, 5, 0x31));  // VISUB 5 - 7
    EXPECT_EQ(c.vi[5], 0xFFFE);
    vu0_macro(&c, special1(0, 2, 1, 6, 0x34));
    EXPECT_EQ(c.vi[6], 5 & 7);
    vu0_macro(&c, special1(0, 2, 1, 6, 0x35));
    EXPECT_EQ(c.vi[6], 5 | 7);
}

TEST_F(Vu0Test, MovesAndAbs) {
    set(1, -1, 2, -3, 4);
    // Rotates the lanes down by one: (-1, 2, -3, 4) becomes (2, -3, 4, -1).
    vu0_macro(&c, special2(0xF, 2, 1, 49));  // VMR32
    EXPECT_EQ(c.vf[2][0], 2.0f);
    EXPECT_EQ(c.vf[2][3], -1.0f);
    vu0_macro(&c, special2(0xF, 3, 1, 29));  // VABS
    EXPECT_EQ(c.vf[3][2], 3.0f);
    set(4, u2f(0x7F800000), 0, 0, 0);
    vu0_macro(&c, special2(0x8, 5, 4, 48));  // VMOVE clamps too
    EXPECT_EQ(bits(5, 0), 0x7F7FFFFFu);
}

TEST_F(Vu0Test, ControlRegisters) {
    // Integer registers keep the low 16 bits of a write; register 22 below keeps all 32.
    vu0_ctc2(&c, 3, 0x12345);
    EXPECT_EQ(vu0_cfc2(&c, 3), 0x2345u);
    vu0_ctc2(&c, 0, 7);
    EXPECT_EQ(vu0_cfc2(&c, 0), 0u);
    vu0_ctc2(&c, 22, f2u(3.0f));
    EXPECT_EQ(vu0_cfc2(&c, 22), f2u(3.0f));
    vu0_ctc2(&c, 17, 9);  // MAC is read-only
    EXPECT_EQ(vu0_cfc2(&c, 17), 0u);
    EXPECT_EQ(vu0_cfc2(&c, 29), 0u);  // VU1 idle
    EXPECT_EQ(vu0_cfc2(&c, 31), 0u);
}

TEST_F(Vu0Test, NoFlagsChange) {
    set(1, 3e38f, 0, 0, 0);
    // The sum overflows in x and is zero in the other lanes, results for which the hardware would
    // set flags; here they stay clear.
    vu0_macro(&c, special1(0xF, 1, 1, 2, 0x28));
    EXPECT_EQ(c.mac, 0u);
    EXPECT_EQ(c.status, 0u);
    EXPECT_EQ(c.clip, 0u);
}

using Vu0DeathTest = Vu0Test;

// The first word lacks bit 25 and is refused as no macro operation; the other two have it and fail
// on the operation number, with another message.
TEST_F(Vu0DeathTest, UnknownOperationsAreFatal) {
    EXPECT_EXIT(vu0_macro(&c, 0x48000000u), ::testing::ExitedWithCode(1), "COP2 instruction 48000000 is not a VU0 macro operation");
    EXPECT_EXIT(vu0_macro(&c, special2(0, 0, 0, 35)), ::testing::ExitedWithCode(1), "unimplemented VU0 macro instruction");
    EXPECT_EXIT(vu0_macro(&c, special1(0xF, 1, 2, 3, 0x38)), ::testing::ExitedWithCode(1), "unimplemented VU0 macro instruction");  // VCALLMS
}

}  // namespace
