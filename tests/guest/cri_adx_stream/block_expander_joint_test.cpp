// The block decoder record's step through the ADX library's own expanders: the record hands the
// running key, its multiplier and its addend partly or wholly in 8-byte stack slots, and the two
// sides must agree on them.
#include <gtest/gtest.h>

#include "guest/cri_adx/cri_adx.h"
#include "guest/cri_adx_stream/adx_block_decoder.h"
#include "tests/guest/cri_adx/adx_reference.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;
namespace B = AdxBlockDecoder;

constexpr u32 k_record = 0x00370000, k_input = 0x00300000, k_plane0 = 0x00340000, k_plane1 = 0x00350000;
constexpr u32 k_copy = 0x00360000;  // the history and keys of the direct run
constexpr s16 k_coef1 = 7400, k_coef2 = -3342;

class BlockExpanderJointTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_release_index = GetParam();
        for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
    }
    GuestContext* ctx() { return &h.ctx; }
    std::vector<s16> plane(u32 at, u32 samples) {
        std::vector<s16> v(samples);
        for (u32 i = 0; i < samples; ++i) v[i] = ld<s16>(ctx(), at + 2 * i);
        return v;
    }
    void put(u32 at, const std::vector<u8>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) st<u8>(ctx(), at + (u32)i, bytes[i]);
    }
    // History and keys as the record and the direct run both start from.
    void start_state(u32 history0, u32 history1, u32 keys, s16 mul, s16 add) {
        const s16 h[4] = {120, -40, -7, 300};
        for (u32 i = 0; i < 2; ++i) {
            st<s16>(ctx(), history0 + 2 * i, h[i]);
            st<s16>(ctx(), history1 + 2 * i, h[2 + i]);
        }
        st<u16>(ctx(), keys, 0x1234);
        st<s16>(ctx(), keys + 2, mul);
        st<s16>(ctx(), keys + 4, add);
    }

    testing_support::GuestHarness h;
};

// One and two channels, with a positive and a negative multiplier and addend: the record's step
// leaves planes, histories, the running key and the count exactly as the expander called with its
// arguments in the slots its description gives, and the key has moved.
TEST_P(BlockExpanderJointTest, TheStepHandsTheKeysThroughTheStackSlotsAsTheExpandersReadThem) {
    struct Case {
        const char* name;
        s32 kind;
        u32 blocks;  // code blocks in the input (two channels interleave them)
        s16 mul, add;
    } cases[] = {
        {"one channel", 1, 6, 3, 5},
        {"one channel, negative key steps", 1, 6, -3, -1201},
        {"two channels", 2, 8, 3, 5},
        {"two channels, negative key steps", 2, 8, -29, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> code = adx_test::random_blocks(c.blocks, 11);
        const u32 samples = 32 * (c.kind == 1 ? c.blocks : c.blocks / 2);

        // The direct run: the arguments placed by the expanders' own layout.
        put(k_input, code);
        start_state(k_copy, k_copy + 4, k_copy + 8, c.mul, c.add);
        u32 want_n = c.kind == 1
                         ? adx_call9(ctx(), func_002484A0, 0, k_input, c.blocks, k_plane0, k_copy, (u32)(s32)k_coef1,
                                     (u32)(s32)k_coef2, k_copy + 8, (u32)(s32)c.mul, (u32)(s32)c.add)
                         : adx_call11(ctx(), func_00248D90, 0, k_input, c.blocks, k_plane0, k_copy, k_plane1, k_copy + 4,
                                      (u32)(s32)k_coef1, (u32)(s32)k_coef2, k_copy + 8, (u32)(s32)c.mul, (u32)(s32)c.add);
        ASSERT_EQ(want_n, c.blocks);
        const std::vector<s16> want0 = plane(k_plane0, samples), want1 = plane(k_plane1, samples);
        ASSERT_NE(ld<u16>(ctx(), k_copy + 8), 0x1234u) << "the key must step for the case to show anything";

        // The record's step over the same input and starting state, stale words on the stack.
        for (u32 i = 0; i < 2 * samples; ++i) {
            st<u16>(ctx(), k_plane0 + 2 * i, 0xDEAD);
            st<u16>(ctx(), k_plane1 + 2 * i, 0xDEAD);
        }
        for (u32 i = 0; i < B::size; i += 4) st<u32>(ctx(), k_record + i, 0);
        const u32 sp = reg(ctx(), SP);
        for (u32 a = sp - 0x100; a < sp; a += 4) st<u32>(ctx(), a, 0x00BADBAD);
        B::state.set(ctx(), k_record, 2);
        B::kind.set(ctx(), k_record, c.kind);
        B::input.set(ctx(), k_record, k_input);
        B::blocks.set(ctx(), k_record, (s32)c.blocks);
        B::output0.set(ctx(), k_record, k_plane0);
        B::output1.set(ctx(), k_record, k_plane1);
        B::coef1.set(ctx(), k_record, k_coef1);
        B::coef2.set(ctx(), k_record, k_coef2);
        start_state(k_record + B::history0, k_record + B::history1, k_record + B::keys, c.mul, c.add);
        call(ctx(), func_00259CF0, 0, k_record);

        EXPECT_EQ(B::state.get(ctx(), k_record), 3);
        EXPECT_EQ(B::result.get(ctx(), k_record), (s32)want_n);
        EXPECT_EQ(ld<u16>(ctx(), k_record + B::keys), ld<u16>(ctx(), k_copy + 8)) << "the running key";
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_EQ(ld<s16>(ctx(), k_record + B::history0 + 2 * i), ld<s16>(ctx(), k_copy + 2 * i)) << i;
            if (c.kind != 1) {
                EXPECT_EQ(ld<s16>(ctx(), k_record + B::history1 + 2 * i), ld<s16>(ctx(), k_copy + 4 + 2 * i)) << i;
            }
        }
        EXPECT_EQ(plane(k_plane0, samples), want0);
        if (c.kind != 1) {
            EXPECT_EQ(plane(k_plane1, samples), want1);
        }
        EXPECT_EQ(reg(ctx(), SP), sp);
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, BlockExpanderJointTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0 ? "European" : "Japanese"; });

}  // namespace
