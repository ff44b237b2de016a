// The Vu record's helpers: division, decoding of the upper instruction, masked writes and the
// invalidation of decoded pairs after micro memory changes.
#include <gtest/gtest.h>

#include "tests/fixtures/vu_asm.h"
#include "tests/vu/vu_test_support.h"

namespace {

using namespace vuasm;
using vutest::bits;
using vutest::f;

TEST(VuDecode, Division) {
    struct Case {
        u32 a, b, q;
    } cases[] = {
        {bits(1.0f), bits(0.0f), 0x7F7FFFFF},
        {bits(-1.0f), bits(0.0f), 0xFF7FFFFF},
        {bits(1.0f), 0x80000000, 0xFF7FFFFF},
        {bits(0.0f), bits(0.0f), 0x7F7FFFFF},
        {bits(1.0f), 0x00000001, 0x7F7FFFFF},   // a denormal divisor counts as zero
        {0x7F7FFFFF, bits(0.5f), 0x7F7FFFFF},   // overflow to infinity
        {bits(1e-30f), bits(1e30f), 0x00000000},  // underflow to zero
        {bits(-1e-30f), bits(1e30f), 0x80000000},
        {0x7FC00000, bits(1.0f), 0x7F7FFFFF},   // NaN
        {bits(1e-30f), bits(1e8f), 0x00000000},   // a denormal quotient is a zero of its sign
        {bits(-1e-30f), bits(1e8f), 0x80000000},
        {0x00000003, bits(0.5f), 0x00000000},     // so is one from a denormal dividend
        {bits(6.0f), bits(-3.0f), bits(-2.0f)},
    };
    // The same in the host's default mode and in the unit's (flush to zero, denormals as zero).
    const u32 csr = _mm_getcsr();
    for (u32 mode : {csr, csr | 0x8040u}) {
        _mm_setcsr(mode);
        for (const Case& c : cases)
            EXPECT_EQ(bits(vu_fdiv(f(c.a), f(c.b))), c.q) << std::hex << c.a << " / " << c.b << " in mode " << mode;
    }
    _mm_setcsr(csr);
}

TEST(VuDecode, UpperInstructions) {
    VuDecodedPair d;
    // An upper NOP with the I bit: nothing to do, I bit set, not a lower NOP whatever the lower.
    vu_decode(&d, LNOP, UNOP | IBIT);
    EXPECT_EQ(d.kind, VU_NONE);
    EXPECT_EQ(d.ibit, 1);
    EXPECT_EQ(d.lower_nop, 0);
    vu_decode(&d, LNOP, UNOP);
    EXPECT_EQ(d.lower_nop, 1);
    EXPECT_EQ(d.valid, 1);
    vu_decode(&d, 0, upper(0x2E, XYZW, 1, 2, 3));
    EXPECT_EQ(d.kind, VU_OPMSUB);
    EXPECT_EQ(d.to_acc, 0);
    vu_decode(&d, 0, upper_special(0x2E, XYZW, 1, 2));
    EXPECT_EQ(d.kind, VU_OPMULA);
    EXPECT_EQ(d.to_acc, 1);
    vu_decode(&d, 0, upper(0x2B, XYZW, 1, 2, 3));
    EXPECT_EQ(d.kind, VU_FMAC);
    EXPECT_EQ(d.op, VU_MAX);
    vu_decode(&d, 0, upper_special(0x2B, XYZW, 1, 2));
    EXPECT_EQ(d.kind, VU_NONE);
    // Fields and operands.
    vu_decode(&d, 0, maddbc(2, X | W, 7, 5, 6) | EBIT);
    EXPECT_EQ(d.op, VU_MADD);
    EXPECT_EQ(d.operand, VU_OPERAND_BC);
    EXPECT_EQ(d.bc, 2);
    EXPECT_EQ(d.dest, 9);
    EXPECT_EQ(d.fd, 7);
    EXPECT_EQ(d.fs, 5);
    EXPECT_EQ(d.ft, 6);
    EXPECT_EQ(d.ebit, 1);
    vu_decode(&d, 0, upper_special(0x21, XYZW, 0, 3));
    EXPECT_EQ(d.op, VU_MADD);
    EXPECT_EQ(d.operand, VU_OPERAND_Q);
    EXPECT_EQ(d.to_acc, 1);
    vu_decode(&d, 0, ftoi(3, XYZW, 1, 2));
    EXPECT_EQ(d.kind, VU_FTOI);
    EXPECT_EQ(d.scale, 3);
    vu_decode(&d, 0, upper(0x1D, XYZW, 0, 1, 2));
    EXPECT_EQ(d.op, VU_MAX);
    EXPECT_EQ(d.operand, VU_OPERAND_I);
    vu_decode(&d, 0, upper(0x35, XYZW, 0, 1, 2));
    EXPECT_EQ(d.kind, VU_NONE);
}

TEST(VuDecode, MaskedWrite) {
    vutest::reset_vu();
    Vu& v = g_vu[1];
    f32 value[4] = {1, 2, 3, 4};
    vu_write_masked(&v, 5, 0b1001, value);
    EXPECT_EQ(v.vf[5].f[0], 1.0f);
    EXPECT_EQ(v.vf[5].f[1], 0.0f);
    EXPECT_EQ(v.vf[5].f[2], 0.0f);
    EXPECT_EQ(v.vf[5].f[3], 4.0f);
    // The value may be the register itself; register 0 is never written.
    vu_write_masked(&v, 5, 0b0110, v.vf[5].f);
    EXPECT_EQ(v.vf[5].f[3], 4.0f);
    vu_write_masked(&v, 0, 15, value);
    EXPECT_EQ(v.vf[0].f[0], 0.0f);
}

TEST(VuDecode, MicroWritesInvalidateTheirPairs) {
    vutest::reset_vu();
    for (auto& d : vu_decoded[1]) d.valid = 1;
    vu_micro_written(1, 0x3FF8, 8);
    for (int k = 0; k < 2048; ++k) EXPECT_EQ(vu_decoded[1][k].valid, k != 2047) << k;
    // A range that runs past the end wraps; 16 KiB touches every record once.
    for (auto& d : vu_decoded[1]) d.valid = 1;
    vu_micro_written(1, 0x3FF8, 16);
    EXPECT_EQ(vu_decoded[1][2047].valid, 0);
    EXPECT_EQ(vu_decoded[1][0].valid, 0);
    EXPECT_EQ(vu_decoded[1][1].valid, 1);
    vu_micro_written(1, 8, 16384);
    for (auto& d : vu_decoded[1]) EXPECT_EQ(d.valid, 0);
    // VU0 has 512 pairs.
    for (auto& d : vu_decoded[0]) d.valid = 1;
    vu_micro_changed[0] = 0;
    vu_micro_written(0, 0xFF8, 16);
    EXPECT_EQ(vu_decoded[0][511].valid, 0);
    EXPECT_EQ(vu_decoded[0][0].valid, 0);
    EXPECT_EQ(vu_decoded[0][1].valid, 1);
    EXPECT_EQ(vu_micro_changed[0], 1);
}

}  // namespace
