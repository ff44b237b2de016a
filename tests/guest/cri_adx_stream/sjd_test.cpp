// The stream-joint decoder: an ADX stream in an input ring decoded into the two channel rings by
// server passes, its header stage, silence and discard, call-backs, and the inner entries of its
// server pass and discard.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;
using namespace AdxSjDecoder;

constexpr u32 IN_BUF = 0x00500000, OUT_BUF = 0x00600000, OUTS = 0x00370000;
constexpr u32 DATA_CB = 0x01A00000, END_CB = 0x01A00010;
void recording(GuestContext* ctx, u32 entry) {
    Call c{entry, {}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}

class SjdTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
        call(ctx(), func_0024EEB8, 0);
        fake(DATA_CB, recording, "data_cb");
        fake(END_CB, recording, "end_cb");
        in = ring(IN_BUF, 0x20000, 0);
        // The channel rings as an ADXT handle lays them out: channel 1's buffer right behind
        // channel 0's buffer and extra area.
        for (u32 c = 0; c < 2; ++c) {
            out[c] = ring(OUT_BUF + 16576 * c, 16384, 192);
            st<u32>(ctx(), OUTS + 4 * c, out[c]);
        }
    }
    u32 create(u32 channels) { return call(ctx(), func_0024EF50, 0, in, channels, OUTS); }
    void passes(int n) {
        for (int i = 0; i < n; ++i) call(ctx(), func_00250028, 0);
    }
    std::vector<s16> samples(u32 c) {
        std::vector<u8> b = sj_drain(out[c]);
        std::vector<s16> s(b.size() / 2);
        for (size_t i = 0; i < s.size(); ++i) s[i] = (s16)(b[2 * i] | b[2 * i + 1] << 8);
        return s;
    }
    std::vector<s16> reference(const std::vector<u8>& blocks, u32 channels, u32 c) {
        s32 table[16], p1 = 0, p2 = 0;
        for (u32 i = 0; i < 16; ++i) table[i] = i < 8 ? (s32)i : (s32)i - 16;
        return reference_decode(blocks.data() + 18 * c, (u32)blocks.size() / 18 / channels, 18 * channels, 7334, -3283,
                                table, &p1, &p2);
    }
    u32 in = 0, out[2] = {};
};

TEST_F(SjdTest, StereoStreamDecodedIntoTheChannelRings) {
    AdxFile file;
    file.channels = 2;
    file.total = 2048;
    file.blocks = random_blocks(128, 11);
    u32 d = create(2);
    ASSERT_NE(d, 0u);
    sj_feed(in, file.bytes());
    call(ctx(), func_0024F1F8, 0, d);
    call(ctx(), func_002501C0, 0, d, DATA_CB, 0x33u);
    passes(1);
    EXPECT_EQ(state.get(ctx(), d), DECODING);
    EXPECT_EQ(header_length.get(ctx(), d), 48);
    passes(4);
    EXPECT_EQ(state.get(ctx(), d), ENDED);
    EXPECT_EQ(decoded_samples.get(ctx(), d), 2048);
    EXPECT_EQ(consumed_bytes.get(ctx(), d), 128 * 18);
    EXPECT_EQ(sj_bytes(in, 1), 0);  // header, blocks and end marker all freed
    std::vector<s16> left = samples(0), right = samples(1);
    EXPECT_EQ(left, reference(file.blocks, 2, 0));
    EXPECT_EQ(right, reference(file.blocks, 2, 1));
    ASSERT_EQ(count_calls(DATA_CB), 2u);
    EXPECT_EQ(calls_to(DATA_CB)[1].a[1], 1u);
    EXPECT_EQ(calls_to(DATA_CB)[1].a[3], 2048u * 2);
}

TEST_F(SjdTest, DecodingAcrossTheRingWrapInSmallRuns) {
    AdxFile file;
    file.total = 12000;
    file.blocks = random_blocks(375, 4);  // 12000 samples, through an 8192-sample ring
    u32 d = create(1);
    sj_feed(in, file.bytes());
    call(ctx(), func_0024F1F8, 0, d);
    call(ctx(), func_0024F188, 0, d, 1000u);  // at most 1000 samples a run
    std::vector<s16> got;
    for (int i = 0; i < 100 && state.get(ctx(), d) != ENDED; ++i) {
        passes(1);
        std::vector<s16> s = samples(0);
        got.insert(got.end(), s.begin(), s.end());
    }
    EXPECT_EQ(state.get(ctx(), d), ENDED);
    EXPECT_EQ(got, reference(file.blocks, 1, 0));
}

TEST_F(SjdTest, ZeroBytesBeforeTheHeader) {
    AdxFile file;
    file.blocks = random_blocks(2, 1);
    file.total = 64;
    std::vector<u8> two = {0, 0};
    std::vector<u8> b = file.bytes();
    two.insert(two.end(), b.begin(), b.end());
    u32 d = create(1);
    sj_feed(in, two);
    call(ctx(), func_0024F1F8, 0, d);
    passes(1);
    EXPECT_EQ(state.get(ctx(), d), DECODING);
    // One zero byte is an error, reported unless the quiet word is set.
    call(ctx(), func_0024F228, 0, d);
    sj_drain(in);
    std::vector<u8> one = {0};
    one.insert(one.end(), b.begin(), b.end());
    sj_feed(in, one);
    call(ctx(), func_0024F1F8, 0, d);
    size_t errors = g_errors.size();
    passes(1);
    EXPECT_EQ(state.get(ctx(), d), HEADER_ERROR);
    EXPECT_EQ(g_errors.size(), errors + 1);
    EXPECT_EQ(sj_bytes(in, 1), (s32)one.size());  // given back untouched
    // Only zeros, even in number: freed, and the stage waits.
    call(ctx(), func_0024F228, 0, d);
    sj_drain(in);
    sj_feed(in, std::vector<u8>(10, 0));
    call(ctx(), func_0024F1F8, 0, d);
    passes(1);
    EXPECT_EQ(state.get(ctx(), d), HEADER);
    EXPECT_EQ(sj_bytes(in, 1), 0);
}

TEST_F(SjdTest, UnrecognisedHeadersAndTheRawKind) {
    u32 d = create(2);
    sj_feed(in, std::vector<u8>(64, 0x41));
    call(ctx(), func_0024F1F8, 0, d);
    call(ctx(), func_002458C8, 0, 1u);  // quiet
    size_t errors = g_errors.size();
    passes(1);
    EXPECT_EQ(state.get(ctx(), d), HEADER_ERROR);
    EXPECT_EQ(g_errors.size(), errors);
    call(ctx(), func_00250148, 0, d, 1u);  // headerless 16-bit stereo
    call(ctx(), func_0024F1F8, 0, d);
    passes(1);
    EXPECT_EQ(state.get(ctx(), d), DECODING);
    EXPECT_EQ(header_length.get(ctx(), d), 0);
    EXPECT_EQ(sj_bytes(in, 1), 64);  // the whole chunk stays as data
    passes(1);
    EXPECT_EQ(samples(0).size(), 16u);
}

TEST_F(SjdTest, SilenceDiscardAndTheEndCallback) {
    AdxFile file;
    file.total = 256;
    file.blocks = random_blocks(8, 2);
    u32 d = create(1);
    sj_feed(in, file.bytes());
    call(ctx(), func_0024F1F8, 0, d);
    call(ctx(), func_002501D0, 0, d, END_CB, 0x44u);
    call(ctx(), func_002501E0, 0, d, 64u);  // the end position: 64 samples
    EXPECT_EQ(call(ctx(), func_00250160, 0, d, 100u), 100u);
    passes(3);
    std::vector<s16> s = samples(0);
    ASSERT_EQ(s.size(), 100u + 64);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(s[(size_t)i], 0);
    EXPECT_EQ(count_calls(END_CB), 1u);
    EXPECT_EQ(calls_to(END_CB)[0].a[0], 0x44u);
    EXPECT_EQ(end_count.get(ctx(), d), 64);  // the write area ended at the end position
    // Discard drops samples from the front of every output.
    call(ctx(), func_002501E0, 0, d, (u32)-1);
    passes(2);
    EXPECT_EQ(sj_bytes(out[0], 1), (256 - 64) * 2);
    call(ctx(), func_00250160, 0, d, (u32)-50);
    EXPECT_EQ(discard_pending.get(ctx(), d), 50);
    passes(1);
    EXPECT_EQ(discard_pending.get(ctx(), d), 0);
    EXPECT_EQ(sj_bytes(out[0], 1), (256 - 64 - 50) * 2);
}

TEST_F(SjdTest, CreateRefusalsAndChannelSlots) {
    EXPECT_EQ(create(3), 0u);
    u32 d = create(2);
    call(ctx(), func_0024F178, 0, d, 2u, 0xDEADu);  // outside the two slots: ignored
    EXPECT_EQ(ld<u32>(ctx(), d + 20), 0u);
    call(ctx(), func_0024F178, 0, d, 1u, 0x1234u);
    EXPECT_EQ(ld<u32>(ctx(), d + OUTPUT_SJ + 4), 0x1234u);
    call(ctx(), func_0024F0D0, 0, d);
    EXPECT_EQ(used.get(ctx(), d), 0);
    EXPECT_EQ(AdxbDecoder::used.get(ctx(), adxb_table), 0);
}

TEST_F(SjdTest, InnerEntriesRunTheBodysEnd) {
    u32 d = create(1);
    u32 sp = reg(ctx(), SP);
    // The server pass's loop entered with the frame set: one record from $s0, then the restores.
    set_reg(ctx(), SP, sp - 32);
    st<u64>(ctx(), sp - 32 + 0x00, 0x1111);
    st<u64>(ctx(), sp - 32 + 0x08, 0x2222);
    st<u64>(ctx(), sp - 32 + 0x10, 0x3333);
    st<u64>(ctx(), sp - 32 + 0x18, 0x4444);
    set_reg(ctx(), S0, d);
    set_reg(ctx(), S1, 0);
    set_reg(ctx(), S2, 1);
    call(ctx(), func_0024F1F8, 0, d);
    silence_pending.set(ctx(), d, 10);
    call_at(ctx(), func_00250028, 0x0025004C, 0);
    EXPECT_EQ(silence_pending.get(ctx(), d), 0);  // the record was stepped
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(reg64(ctx(), S0), 0x1111u);
    EXPECT_EQ(reg64(ctx(), RA), 0x4444u);
    // The discard's entry at +0x118 stores $v0 into the record in $s2 and restores its frame.
    set_reg(ctx(), SP, sp - 64);
    for (u32 i = 0; i < 6; ++i) st<u64>(ctx(), sp - 64 + 8 * i, 0xA0 + i);
    set_reg(ctx(), S2, d);
    set_reg(ctx(), V0, 7);
    call_at(ctx(), func_0024FEE8, 0x00250000, 0);
    EXPECT_EQ(discard_pending.get(ctx(), d), 7);
    EXPECT_EQ(reg64(ctx(), S2), 0xA2u);
    EXPECT_EQ(reg64(ctx(), RA), 0xA5u);
    EXPECT_EQ(reg(ctx(), SP), sp);
    // +0x134 only releases the frame.
    set_reg(ctx(), SP, sp - 64);
    set_reg(ctx(), S4, 99);
    call_at(ctx(), func_0024FEE8, 0x0025001C, 0);
    EXPECT_EQ(reg(ctx(), S4), 99u);
    EXPECT_EQ(reg(ctx(), SP), sp);
}

}  // namespace
