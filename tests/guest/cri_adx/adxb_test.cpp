// The ADXB decoder records: their table, the header dispatch and the ADX header decode, the
// decoding steps with their planning, ring wrap, processor hooks and notifications.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;
using namespace AdxbDecoder;

// Headers and code blocks share BUF, so each put there replaces the one before; PCM is the start
// of the first channel's output plane.
constexpr u32 BUF = 0x00300000, PCM = 0x00400000;
constexpr u32 AREA_CB = 0x01A00000, DONE_CB = 0x01A00010, OUT_CB = 0x01A00020, SAMPLE_HOOK = 0x01A00030,
              RESET_HOOK = 0x01A00040, KEY_HOOK = 0x01A00050;

// The write area a test gives the step: position, room and remaining samples.
s32 g_area[3];
// Stands in for the write-area callback: it stores g_area through the three pointers after the
// object argument. The values are read at call time, so a test may set them after creating its
// record.
void fake_area(GuestContext* ctx, u32) {
    st<s32>(ctx, arg<1>(ctx), g_area[0]);
    st<s32>(ctx, arg<2>(ctx), g_area[1]);
    st<s32>(ctx, arg<3>(ctx), g_area[2]);
}
// Logs the entry address and the low words of eight argument registers. It sets no result and
// writes no guest memory, so buffers handed to a hook stay as the decoder left them.
void recording(GuestContext* ctx, u32 entry) {
    Call c{entry, {}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}

class AdxbTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        // Sign extension of a nibble: 7 stays 7, 8 becomes -8 and 15 becomes -1.
        for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
        call(ctx(), func_002458E8, 0);
        fake(AREA_CB, fake_area, "area_cb");
        for (u32 a : {DONE_CB, OUT_CB, SAMPLE_HOOK, RESET_HOOK, KEY_HOOK}) fake(a, recording, "recording");
    }
    // The default stride leaves 96 samples between the end of one 8192-sample plane and the next
    // plane, where a block that crosses the wrap point can run over.
    u32 create(u32 channels = 1, u32 length = 8192, u32 stride = 8288) {
        return call(ctx(), func_002459E8, 0, channels, PCM, length, stride);
    }
    // The signed result is the header length when accepted, 0 when more bytes are needed and -1
    // when refused.
    s32 dispatch(u32 r, const std::vector<u8>& bytes) {
        put_bytes(BUF, bytes);
        return (s32)call(ctx(), func_00245EE8, 0, r, BUF, (u32)bytes.size());
    }
    // Runs steps until the record reports its step done; the number of steps.
    int run(u32 r) {
        // The record has to be started first; the steps then move it from STARTED to STEP_DONE.
        call(ctx(), func_002464A0, 0, r);
        // At most nine steps, so a record that never finishes yields -1 instead of hanging the
        // test.
        for (int n = 1; n < 10; ++n) {
            call(ctx(), func_00246B08, 0, r);
            if (step_state.get(ctx(), r) == STEP_DONE) return n;
        }
        return -1;
    }
};

TEST_F(AdxbTest, TableOfSixteenRecords) {
    std::vector<u32> records;
    for (int i = 0; i < 16; ++i) records.push_back(create());
    EXPECT_EQ(records[1] - records[0], 260u);
    // The seventeenth request finds no free record and answers 0.
    EXPECT_EQ(create(), 0u);
    EXPECT_NE(block_decoder.get(ctx(), records[3]), 0u);
    EXPECT_EQ(area_cb.get(ctx(), records[3]), 0x00245960u);
    EXPECT_EQ(ld<s16>(ctx(), records[3] + AINF_PAN), -128);
    call(ctx(), func_00245B08, 0, records[3]);
    EXPECT_EQ(used.get(ctx(), records[3]), 0);
    // Freeing a null record is accepted, and the slot freed above is the next one handed out.
    call(ctx(), func_00245B08, 0, 0u);
    EXPECT_EQ(create(), records[3]);
}

TEST_F(AdxbTest, AdxHeaderIntoTheRecord) {
    u32 r = create(2);
    AdxFile file;
    file.channels = 2;
    file.total = 4410;
    EXPECT_EQ(dispatch(r, file.bytes()), 48);
    EXPECT_EQ(format.get(ctx(), r), ADX);
    EXPECT_EQ(channels.get(ctx(), r), 2);
    // An 18-byte block has a 2-byte scale word and 16 bytes of two nibbles each, which makes 32
    // samples.
    EXPECT_EQ(samples_per_block.get(ctx(), r), 32);
    EXPECT_EQ(sample_rate.get(ctx(), r), 44100);
    EXPECT_EQ(total_samples.get(ctx(), r), 4410);
    EXPECT_EQ(cutoff.get(ctx(), r), 500);
    EXPECT_EQ(loop_count.get(ctx(), r), 0);
    EXPECT_EQ(ld<s16>(ctx(), r + AINF_PAN + 2), -128);
    EXPECT_EQ(p_channels.get(ctx(), r), 2);
    EXPECT_EQ(p_pcm_buffer.get(ctx(), r), PCM);
    u32 bd = block_decoder.get(ctx(), r);
    EXPECT_EQ(ld<s16>(ctx(), bd + 48), 7334);  // coefficients of cutoff 500 at 44100 Hz
    EXPECT_EQ(ld<s16>(ctx(), bd + 50), -3283);
    // Too short for the version: the fixed fields stay, more bytes are needed.
    u32 r2 = create();
    std::vector<u8> b = file.bytes();
    // Bytes 0 to 17 remain, which already include the sample rate checked below.
    b.resize(18);
    EXPECT_EQ(dispatch(r2, b), 0);
    EXPECT_EQ(header_taken.get(ctx(), r2), 1);
    EXPECT_EQ(sample_rate.get(ctx(), r2), 44100);
    // Geometry the block decoders cannot read is refused.
    b = file.bytes();
    b[5] = 0;  // block size 0
    EXPECT_EQ(dispatch(r2, b), -1);
    b[5] = 10;  // 16 samples a block
    EXPECT_EQ(dispatch(r2, b), -1);
    // The block size is put back to 18 so that the channel count alone causes the refusal.
    b[5] = 18;
    b[7] = 0;  // no channels
    EXPECT_EQ(dispatch(r2, b), -1);
}

TEST_F(AdxbTest, KeyedHeaderHandsTheKeyToTheBlockDecoder) {
    u32 r = create();
    // The three key values are set on the record before the dispatch, which carries them into the
    // block decoder.
    call(ctx(), func_00246308, 0, r, 5u, 7u, 9u);
    AdxFile file;
    file.version = 4;
    file.flags = 0x08;
    file.header_offset = 0x3C;
    // The header length is the offset field plus 4: 0x3C + 4 = 64.
    EXPECT_EQ(dispatch(r, file.bytes()), 64);
    u32 bd = block_decoder.get(ctx(), r);
    EXPECT_EQ(ld<u16>(ctx(), bd + 52), 5u);
    EXPECT_EQ(ld<u16>(ctx(), bd + 54), 7u);
    EXPECT_EQ(ld<u16>(ctx(), bd + 56), 9u);
}

TEST_F(AdxbTest, PluginEncodings) {
    u32 r = create();
    AdxFile file;
    std::vector<u8> b = file.bytes();
    // Without a plug-in on the record this encoding is refused with one error report; the same
    // bytes pass once the plug-in and its hook are set.
    b[4] = 0x11;
    EXPECT_EQ(dispatch(r, b), -1);
    ASSERT_EQ(g_errors.size(), 1u);
    plugin10.set(ctx(), r, 0x00370000);
    st<u32>(ctx(), 0x003E9F68, KEY_HOOK);
    for (u32 nch : {1u, 2u}) {
        b[7] = (u8)nch;
        // Cleared on each pass so that the count below covers this dispatch alone.
        g_calls.clear();
        EXPECT_EQ(dispatch(r, b), 48);
        EXPECT_EQ(format.get(ctx(), r), PLUGIN);
        // The cast lets 192 compare as 192 even if the field is read as a signed byte.
        EXPECT_EQ((u8)block_size.get(ctx(), r), nch == 1 ? 192u : 128u);
        EXPECT_EQ(samples_per_block.get(ctx(), r), 96);
        ASSERT_EQ(count_calls(KEY_HOOK), 1u);
        EXPECT_EQ(calls_to(KEY_HOOK)[0].a[0], 0x00370000u);
    }
    // The kind-10 step is the plug-in's.
    st<u32>(ctx(), 0x003E9D54, DONE_CB);
    g_calls.clear();
    call(ctx(), func_00246B08, 0, r);
    EXPECT_EQ(count_calls(DONE_CB), 1u);
}

TEST_F(AdxbTest, ChannelQueryWithAProcessor) {
    u32 r = create();
    AdxFile file;
    dispatch(r, file.bytes());
    EXPECT_EQ(call(ctx(), func_00246098, 0, r), 1u);
    // With a processor set, a mono stream is reported as two channels.
    processor.set(ctx(), r, 1);
    EXPECT_EQ(call(ctx(), func_00246098, 0, r), 2u);
    EXPECT_EQ(call(ctx(), func_002460D0, 0, r), 16u);
}

// The ADX step over a test's write area.
class AdxbStepTest : public AdxbTest {
protected:
    // The record made by the latest prepare().
    u32 r = 0;
    // Leaves a record ready for run(). The header must be dispatched before the blocks are
    // written, since both use BUF. The huge total keeps the stream length out of the way, so
    // g_area and the input decide how much a step decodes.
    void prepare(u32 nch, u32 blocks_per_channel, u32 seed = 1) {
        r = create(nch, 8192, 8288);
        AdxFile file;
        file.channels = nch;
        file.total = 0x7FFFFFF;
        dispatch(r, file.bytes());
        call(ctx(), func_00246060, 0, r, AREA_CB, 0x1234u);
        done_cb.set(ctx(), r, DONE_CB);
        blocks = random_blocks(nch * blocks_per_channel, seed);
        put_bytes(BUF, blocks);
        call(ctx(), func_00246420, 0, r, BUF, (u32)blocks.size());
    }
    std::vector<u8> blocks;
};

TEST_F(AdxbStepTest, StereoPlanDecodeAndCommit) {
    prepare(2, 10);
    EXPECT_EQ(input_units.get(ctx(), r), 20);
    // Room for 64 samples per channel limits the step: 64 / 32 = 2 blocks per channel, 4 blocks in
    // all, 72 of the 360 input bytes.
    g_area[0] = 0, g_area[1] = 64, g_area[2] = 0x1FFFFFFF;
    EXPECT_EQ(run(r), 1);
    EXPECT_EQ(ld<u32>(ctx(), block_decoder.get(ctx(), r) + 28), 4u);  // 2 blocks per channel asked
    EXPECT_EQ(step_samples.get(ctx(), r), 64);
    EXPECT_EQ(step_bytes.get(ctx(), r), 4 * 18);
    ASSERT_EQ(count_calls(DONE_CB), 1u);
    EXPECT_EQ(calls_to(DONE_CB)[0].a[1], 72u);
    EXPECT_EQ(calls_to(DONE_CB)[0].a[2], 64u);
    // The commit returns the finished step to IDLE; repeating it there changes nothing.
    call(ctx(), func_00246500, 0, r);
    EXPECT_EQ(step_state.get(ctx(), r), IDLE);
    call(ctx(), func_00246500, 0, r);  // in state 0: nothing
    EXPECT_EQ(step_state.get(ctx(), r), IDLE);
}

TEST_F(AdxbStepTest, TheTailPastTheDataIsTrimmed) {
    prepare(1, 10);
    // Only 40 samples remain, so two blocks are decoded (64 samples) and the last 24 are not
    // counted.
    g_area[0] = 0, g_area[1] = 1000, g_area[2] = 40;
    EXPECT_EQ(run(r), 1);
    EXPECT_EQ(ld<u32>(ctx(), block_decoder.get(ctx(), r) + 28), 2u);
    EXPECT_EQ(step_samples.get(ctx(), r), 40);
}

TEST_F(AdxbStepTest, SamplesPastTheWrapPointMoveToThePlaneStart) {
    for (u32 nch : {1u, 2u}) {
        prepare(nch, 1, 5);
        // A block of 32 samples from 8180 ends at 8212, 20 past the plane length of 8192.
        g_area[0] = 8180, g_area[1] = 100, g_area[2] = 0x1FFFFFFF;
        EXPECT_EQ(run(r), 1);
        EXPECT_EQ(step_samples.get(ctx(), r), 32);
        // The overrun stays in place after the move, so each moved sample can be compared with its
        // source. The second channel does the same from its own plane at 8288.
        for (u32 i = 0; i < 20; ++i) {
            EXPECT_EQ(ld<s16>(ctx(), PCM + 2 * i), ld<s16>(ctx(), PCM + 2 * (8192 + i))) << i;
            if (nch == 2) { EXPECT_EQ(ld<s16>(ctx(), PCM + 2 * (8288 + i)), ld<s16>(ctx(), PCM + 2 * (8288 + 8192 + i))); }
        }
        call(ctx(), func_00245B08, 0, r);
    }
}

TEST_F(AdxbStepTest, ProcessorHooksAndNotification) {
    prepare(1, 4);
    processor.set(ctx(), r, 1);
    st<u32>(ctx(), adxb_sample_hook, SAMPLE_HOOK);
    st<u32>(ctx(), adxb_reset_hook, RESET_HOOK);
    call(ctx(), func_00246550, 0, r, OUT_CB, 0x77u);
    g_area[0] = 0, g_area[1] = 64, g_area[2] = 0x1FFFFFFF;
    EXPECT_EQ(run(r), 1);
    ASSERT_EQ(count_calls(SAMPLE_HOOK), 64u);  // 32 a decoded block
    // The sixth call is for sample 5, at byte 10 of the plane. The hook receives the mono sample
    // and an address in both planes; as the recorder writes nothing, PCM still holds the value
    // passed.
    Call c = calls_to(SAMPLE_HOOK)[5];
    EXPECT_EQ(c.a[2], PCM + 10);
    EXPECT_EQ(c.a[3], PCM + 10 + 2 * 8288);
    EXPECT_EQ((s32)c.a[1], ld<s16>(ctx(), PCM + 10));
    EXPECT_EQ(g_lock_max, 1);  // the per-sample loop runs in the critical section
    ASSERT_EQ(count_calls(OUT_CB), 1u);
    EXPECT_EQ(calls_to(OUT_CB)[0].a[0], 0x77u);
    EXPECT_EQ(calls_to(OUT_CB)[0].a[1], 36u);  // the input bytes since the last one
    // 64 samples of one channel at 2 bytes each, 128 bytes.
    EXPECT_EQ(calls_to(OUT_CB)[0].a[2], 64u * 1 * 2);
    // Resetting the record calls the reset hook and drops the finished step.
    call(ctx(), func_002464B8, 0, r);
    EXPECT_EQ(count_calls(RESET_HOOK), 1u);
    EXPECT_EQ(step_state.get(ctx(), r), IDLE);
}

TEST_F(AdxbStepTest, OtherFormatsAreSteppedWithoutEffect) {
    prepare(1, 1);
    format.set(ctx(), r, 5);
    call(ctx(), func_00246550, 0, r, OUT_CB, 0u);
    // The steps are called directly because run() waits for STEP_DONE, which this format does not
    // reach; the output callback is still called.
    call(ctx(), func_002464A0, 0, r);
    call(ctx(), func_00246B08, 0, r);
    EXPECT_EQ(step_state.get(ctx(), r), STARTED);
    EXPECT_EQ(count_calls(OUT_CB), 1u);
}

TEST_F(AdxbStepTest, DecoderStateSaveAndRestore) {
    prepare(1, 2);
    u32 bd = block_decoder.get(ctx(), r);
    st<s16>(ctx(), bd + 40, 11);
    st<s16>(ctx(), bd + 42, 22);
    st<u16>(ctx(), bd + 52, 33);
    call(ctx(), func_002461B8, 0, r);
    EXPECT_EQ(ld<s16>(ctx(), r + SAVED_PREVIOUS), 11);
    EXPECT_EQ(ld<s16>(ctx(), r + SAVED_EARLIER), 22);
    EXPECT_EQ(ld<u16>(ctx(), r + SAVED_KEY), 33u);
    // Wiped in the block decoder so that the values read back can only come from the copy saved in
    // the record.
    st<s16>(ctx(), bd + 40, 0);
    st<u16>(ctx(), bd + 52, 0);
    call(ctx(), func_002461F8, 0, r);
    EXPECT_EQ(ld<s16>(ctx(), bd + 40), 11);
    EXPECT_EQ(ld<u16>(ctx(), bd + 52), 33u);
}

TEST_F(AdxbTest, HeaderlessSetUpAndDefaultCallbacks) {
    u32 r = create(2, 1000, 1100);
    call(ctx(), func_00245E40, 0, r, 1u);
    // These 64 bytes are no header and are refused; the next call sets up the format without one.
    EXPECT_EQ(dispatch(r, std::vector<u8>(64, 0x55)), -1);
    call(ctx(), func_00245E48, 0, r);
    EXPECT_EQ(format.get(ctx(), r), 1);
    EXPECT_EQ(p_samples_per_block.get(ctx(), r), 1024);
    EXPECT_EQ(sample_rate.get(ctx(), r), 48000);
    // The default write area counts down what remains of the data.
    u32 out = 0x00380000;
    total_samples.set(ctx(), r, 500);
    // After 120 samples the position is 120, the room to the plane end is 1000 - 120 = 880 and 500
    // - 120 = 380 samples remain.
    call(ctx(), func_00245990, 0, r, 0u, 120u);
    EXPECT_EQ(call(ctx(), func_00245960, 0, r, out, out + 4, out + 8), PCM);
    EXPECT_EQ(ld<s32>(ctx(), out), 120);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 880);
    EXPECT_EQ(ld<s32>(ctx(), out + 8), 380);
}

}  // namespace
