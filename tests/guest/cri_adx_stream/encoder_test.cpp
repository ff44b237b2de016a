// The ADX encoder: its records and setters, the header it writes with the optional parts, block
// coding checked by decoding the stream back, the key scrambling, the end marker, the big-endian
// writer, the gathering over a wrapping ring, and the priming of a playback handle's play buffer.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;
using namespace AdxEncoder;

// Guest program data the encoder reads; the tests plant values of their own choosing.
constexpr DataAddr enc_table = 0x003F7070;
// Coder states lie here AdxCoderState::SIZE apart; an encoder holds two, even when it has one
// channel.
constexpr DataAddr coder_table = 0x003F88F0;
constexpr DataAddr predictor_table = 0x003F8830;
// Upper bound for a block's scale; BlockCodingEdges lowers it to 100 to reach the clamp.
constexpr DataAddr max_scale = 0x003F7068;
// The factor used for a block whose peak is 0, stored as the bits of a double.
constexpr DataAddr silent_factor = 0x004AAFC8;
// Divided by a block's peak to give the factor that maps its errors; the planted 32767.0 makes the
// factor 1 at a peak of 32767.
constexpr DataAddr numerator = 0x004AAFD0;
// Holds the guest address of the text, not the text itself, so plant() stores a pointer here.
constexpr DataAddr trailer_text = 0x003F706C;
// Counts start-ups against shutdowns; the shutdown that brings it to 0 also releases encoders
// still in use.
constexpr DataAddr use_count = 0x003F7058;

// INPUTS is the array of input ring handles given to creation. OUT is scratch shared by the
// helpers and tests, so a value there must be read before the next call that writes to it.
constexpr u32 IN0 = 0x00A00000, IN1 = 0x00A40000, OUTBUF = 0x00A80000, INPUTS = 0x00370000, OUT = 0x00370100;

// Stream fields are big-endian: bytes 0x01, 0x1C read as 284.
u32 be16_at(const std::vector<u8>& b, size_t i) { return (u32)b[i] << 8 | b[i + 1]; }
u32 be32_at(const std::vector<u8>& b, size_t i) { return be16_at(b, i) << 16 | be16_at(b, i + 2); }

// Drives the real encoder over guest rings: make() builds the rings and an encoder, a test feeds
// samples and starts it, passes() steps it, and the output ring is drained and checked. The
// program data the encoder reads is planted first, so expected numbers follow from values chosen
// here.
class EncoderTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        plant();
        call(ctx(), func_00252280, 0);
    }
    // Separate from SetUp because the release test must plant again once the data addresses have
    // moved.
    void plant() {
        st<s32>(ctx(), max_scale, 8192);
        st<u64>(ctx(), silent_factor, bits_of(1.0));
        st<u64>(ctx(), numerator, bits_of(32767.0));
        st<u32>(ctx(), trailer_text, put_string("(c)CRI"));
    }
    // Returns the encoder's address, or 0 when creation is refused. Both input handles are stored
    // even for one channel, which lets a test show that the second is ignored. A further call
    // replaces in0, in1 and out, so a test that keeps two encoders must remember which rings
    // belong to which.
    u32 make(u32 channels, s32 out_size = 0x10000) {
        in0 = ring(IN0, 0x20000, 0);
        in1 = ring(IN1, 0x20000, 0);
        out = ring(OUTBUF, out_size, 0);
        st<u32>(ctx(), INPUTS, in0);
        st<u32>(ctx(), INPUTS + 4, in1);
        return call(ctx(), func_002522E0, 0, channels, INPUTS, out);
    }
    // A pass takes no encoder argument: it steps the encoders in the table, and moves an encoder
    // through one phase at most, so header and blocks need separate passes.
    void passes(int n) {
        for (int i = 0; i < n; ++i) call(ctx(), func_00252BE8, 0);
    }
    // Gets the filter coefficients for cutoff 500 at 44100 Hz from the library's own routine. It
    // overwrites the first four bytes of OUT, so keys stored there must be read out before.
    void coefficients(s32* c1, s32* c2) {
        call(ctx(), func_002479B0, 0, 500u, 44100u, OUT, OUT + 2);
        *c1 = ld<s16>(ctx(), OUT);
        *c2 = ld<s16>(ctx(), OUT + 2);
    }
    u32 in0 = 0, in1 = 0, out = 0;
};

TEST_F(EncoderTest, CreationSettersAndTheOptionalHeaderParts) {
    // Planted before creation, because the record has to be taken with the value already in its
    // slot for the check below to mean anything.
    st<u32>(ctx(), enc_table + INPUT_SJ + 4, 0xABCD);  // a single channel leaves the second slot
    u32 e = make(1);
    ASSERT_EQ(e, (u32)enc_table);
    EXPECT_EQ(used.get(ctx(), e), 1);
    EXPECT_EQ(state.get(ctx(), e), CREATED);
    EXPECT_EQ(channel_count.get(ctx(), e), 1);
    EXPECT_EQ(input_sj(ctx(), e, 0), in0);
    EXPECT_EQ(input_sj(ctx(), e, 1), 0xABCDu);
    EXPECT_EQ(output_sj.get(ctx(), e), out);
    // The offset counts to four bytes before the first block, so a header's full size is this
    // value plus 4.
    EXPECT_EQ(header_offset.get(ctx(), e), 36);
    EXPECT_EQ(encoding_type.get(ctx(), e), 3);
    EXPECT_EQ(block_bytes.get(ctx(), e), 18);
    EXPECT_EQ(sample_bits.get(ctx(), e), 4);
    EXPECT_EQ(channels.get(ctx(), e), 1);
    EXPECT_EQ(sample_rate.get(ctx(), e), 44100);
    // Stands as the length until set-format or the total-samples setter gives a real one.
    EXPECT_EQ(total_samples.get(ctx(), e), 0x7FFF0000);
    EXPECT_EQ(word_52.get(ctx(), e), 0x7FFF0000);
    EXPECT_EQ(cutoff.get(ctx(), e), 500);
    EXPECT_EQ(block_samples.get(ctx(), e), 32);
    EXPECT_EQ(ld<s16>(ctx(), e + EXTENSION_VALUES + 2), -128);
    EXPECT_EQ(coder(ctx(), e, 0), (u32)coder_table);
    EXPECT_EQ(coder(ctx(), e, 1), coder_table + AdxCoderState::SIZE);
    EXPECT_EQ(AdxCoderState::predictor.get(ctx(), coder(ctx(), e, 1)), (u32)predictor_table);  // shared
    EXPECT_EQ(AdxCoderState::block_samples.get(ctx(), coder(ctx(), e, 0)), 32);

    // Set-format raises the offset from 36 to 284, which makes the plain header 288 bytes.
    call(ctx(), func_00252890, 0, e, 2u, 22050u, 5000u);
    EXPECT_EQ(header_offset.get(ctx(), e), 284);
    EXPECT_EQ(sample_limit.get(ctx(), e), 5000);
    EXPECT_EQ(channels.get(ctx(), e), 2);
    // The extension adds 36 once; off takes it away and resets its values.
    call(ctx(), func_00252730, 0, e, 7u);
    // The second extension setter finds the part already counted: 284 + 36 = 320, not 356.
    call(ctx(), func_00252758, 0, e, 1u, 9u);
    EXPECT_EQ(header_offset.get(ctx(), e), 320);
    // The name field holds 16 bytes, so the last three of these 19 letters are cut.
    call(ctx(), func_00252788, 0, e, put_string("ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(get_bytes(e + EXTENSION_NAME, 16), get_bytes(put_string("ABCDEFGHIJKLMNOP"), 16));
    EXPECT_EQ(ld<s16>(ctx(), e + EXTENSION_VALUES + 2), 9);
    // Switching off takes the 36 back out, empties the name and restores the -128 default.
    call(ctx(), func_002527F0, 0, e);
    EXPECT_EQ(header_offset.get(ctx(), e), 284);
    EXPECT_EQ(ld<s16>(ctx(), e + EXTENSION_VALUES + 2), -128);
    EXPECT_EQ(ld<u8>(ctx(), e + EXTENSION_NAME), 0);
    call(ctx(), func_00252730, 0, e, 7u);
    EXPECT_EQ(header_offset.get(ctx(), e), 320);
    // The attached block: its sectors and 4, once.
    call(ctx(), func_00252840, 0, e, 0x1000u, 10u);
    // Ten bytes round up to one sector of 2048, and 4 more are added.
    EXPECT_EQ(header_offset.get(ctx(), e), 320 + 2048 + 4);
    // A second attachment is ignored: the 5000 bytes replace neither the stored size nor the
    // offset.
    call(ctx(), func_00252840, 0, e, 0x1000u, 5000u);
    EXPECT_EQ(attached_bytes.get(ctx(), e), 10);
    // Set-format drops what the parts added; their flags stay, so they add nothing again.
    call(ctx(), func_00252890, 0, e, 2u, 22050u, 5000u);
    EXPECT_EQ(header_offset.get(ctx(), e), 284);
    call(ctx(), func_00252730, 0, e, 7u);
    EXPECT_EQ(header_offset.get(ctx(), e), 284);

    // Setters and getters.
    call(ctx(), func_002526E8, 0, e, 777u);
    // One setter writes both fields, so the limit that set-format had put at 5000 follows the new
    // total.
    EXPECT_EQ(total_samples.get(ctx(), e), 777);
    EXPECT_EQ(sample_limit.get(ctx(), e), 777);
    call(ctx(), func_00252968, 0, e, 64u);
    EXPECT_EQ(call(ctx(), func_00252960, 0, e), 64u);
    call(ctx(), func_00252978, 0, e, 2u, 0x5555u);  // outside the two slots: nothing
    EXPECT_EQ(output_sj.get(ctx(), e), out);
    call(ctx(), func_00252978, 0, e, 1u, 0x5555u);
    EXPECT_EQ(input_sj(ctx(), e, 1), 0x5555u);
    call(ctx(), func_00252678, 0, e, 16u);  // the coder states made afresh
    EXPECT_EQ(coder(ctx(), e, 0), (u32)coder_table);
    EXPECT_EQ(AdxCoderState::block_samples.get(ctx(), coder(ctx(), e, 1)), 16);
    call(ctx(), func_00252700, 0, e, 3u);
    call(ctx(), func_00252728, 0, e, 99u);
    EXPECT_EQ(loop_count.get(ctx(), e), 3);
    EXPECT_EQ(ld<s32>(ctx(), e + LOOP_WORDS + 12), 99);

    // The table holds eight; more channels than the two slots are refused.
    for (u32 i = 1; i < COUNT; ++i) EXPECT_EQ(call(ctx(), func_002522E0, 0, 1u, INPUTS, out), enc_table + SIZE * i);
    EXPECT_EQ(call(ctx(), func_002522E0, 0, 1u, INPUTS, out), 0u);
    // A record is freed before the three-channel attempt, so that refusal comes from the channel
    // count and not from a full table. The two-channel creation after it then gets the same record
    // back.
    call(ctx(), func_002524B0, 0, e);
    EXPECT_EQ(used.get(ctx(), e), 0);
    EXPECT_EQ(AdxCoderState::used.get(ctx(), coder_table), 0);
    EXPECT_EQ(call(ctx(), func_002522E0, 0, 3u, INPUTS, out), 0u);
    EXPECT_EQ(call(ctx(), func_002522E0, 0, 2u, INPUTS, out), e);
    // A null encoder is ignored.
    call(ctx(), func_002524B0, 0, 0u);
    EXPECT_EQ(ld<s32>(ctx(), use_count), 1);
    // The count drops from 1 to 0, so the encoder still in use is released as well.
    call(ctx(), func_002522B0, 0);
    EXPECT_EQ(used.get(ctx(), e), 0);
    EXPECT_EQ(ld<s32>(ctx(), use_count), 0);
}

TEST_F(EncoderTest, TheHeaderOfAPlainStream) {
    // The ring holds 200 bytes and a plain header needs 288.
    u32 e = make(1, 200);  // too little room for the header: it waits
    call(ctx(), func_00252890, 0, e, 1u, 44100u, 1000u);
    sj_feed(in0, le_samples({1234, 5, 6}));
    call(ctx(), func_00252520, 0, e);
    EXPECT_EQ(call(ctx(), func_00252518, 0, e), 1u);
    // Two passes leave the state at HEADER: the attempt is repeated on each pass, and a failed one
    // costs no input and writes no partial header.
    passes(2);
    EXPECT_EQ(state.get(ctx(), e), HEADER);
    EXPECT_EQ(sj_bytes(out, 1), 0);
    // The header carries the first sample as starting history, so the encoder looks at the input
    // before any block is coded and then gives the chunk back.
    EXPECT_EQ(sj_bytes(in0, 1), 6);  // the peeked sample stays in the input

    u32 e2 = make(1);
    call(ctx(), func_00252890, 0, e2, 1u, 44100u, 1000u);
    sj_feed(in0, le_samples({1234, 5, 6}));
    call(ctx(), func_00252520, 0, e2);
    // The waiting encoder goes before the next pass; otherwise that pass would step it too, and
    // its output ring lies over the same memory as the new one.
    call(ctx(), func_002524B0, 0, e);
    passes(1);
    EXPECT_EQ(state.get(ctx(), e2), BLOCKS);
    EXPECT_EQ(bytes_written.get(ctx(), e2), 288);
    std::vector<u8> b = sj_drain(out);
    ASSERT_EQ(b.size(), 288u);
    // Traced from the settings: 0x011C is the offset 284, then encoding type 3, 18-byte blocks, 4
    // bits and one channel; 0xAC44 is 44100, 0x03E8 the 1000 samples, 0x01F4 the cutoff 500.
    // 0x04D2 is the first sample, 1234, given twice as both history values.
    std::vector<u8> fixed = {0x80, 0x00, 0x01, 0x1C, 3,    18,   4, 1, 0, 0, 0xAC, 0x44, 0, 0, 0x03, 0xE8,
                             0x01, 0xF4, 4,    0,    0,    0,    0, 0, 0x04, 0xD2, 0x04, 0xD2, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<u8>(b.begin(), b.begin() + 32), fixed);
    // Zeros fill the space up to the trailer text, whose six bytes end exactly where the blocks
    // begin: 282 + 6 = 288.
    EXPECT_EQ(std::vector<u8>(b.begin() + 32, b.begin() + 282), std::vector<u8>(250, 0));
    EXPECT_EQ(std::string(b.begin() + 282, b.end()), "(c)CRI");
    // The coders set up for the cutoff and rate.
    s32 c1, c2;
    coefficients(&c1, &c2);
    EXPECT_EQ(AdxCoderState::coef1.get(ctx(), coder(ctx(), e2, 0)), c1);
    // The coefficients are held twice, by the coder state for the residual and by the predictor
    // for the reconstruction; both must match or the encoder drifts from its decoder.
    EXPECT_EQ(AdxPredictor::coef2.get(ctx(), predictor_table), c2);
    EXPECT_EQ(ld<s16>(ctx(), e2 + HISTORY_PREVIOUS), 1234);
}

TEST_F(EncoderTest, LoopSectionExtensionAndAttachedBlock) {
    u32 e = make(2);
    call(ctx(), func_00252890, 0, e, 2u, 48000u, 96000u);
    call(ctx(), func_00252700, 0, e, 2u);
    call(ctx(), func_00252708, 0, e, 17u);
    // The four loop words are planted directly in the record, with distinct values so a swapped
    // pair would show.
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), e + LOOP_WORDS + 4 * i, 0x100u * (i + 1));
    // Calls the header writer itself, with no start and no pass. It returns the bytes written, or
    // 0 when the ring has too little room.
    EXPECT_EQ(call(ctx(), func_00251B28, 0, e, out), 288u);
    std::vector<u8> b = sj_drain(out);
    EXPECT_EQ(be16_at(b, 32), 17u);  // lead-in samples
    EXPECT_EQ(be16_at(b, 34), 2u);   // loop count
    for (u32 i = 0; i < 2; ++i) {
        // A loop entry takes 20 bytes: a 16-bit index, a 16-bit 1 and four 32-bit words. Two
        // entries fill bytes 36 to 75, so byte 76 is the first zero after them.
        size_t at = 36 + 20 * i;
        EXPECT_EQ(be16_at(b, at), i);
        EXPECT_EQ(be16_at(b, at + 2), 1u);
        for (u32 k = 0; k < 4; ++k) EXPECT_EQ(be32_at(b, at + 4 + 4 * k), 0x100u * (k + 1));
    }
    EXPECT_EQ(b[76], 0);

    // No loop, both optional blocks: a zero word before each.
    call(ctx(), func_00252700, 0, e, 0u);
    put_bytes(0x00380000, {'D', 'A', 'T', 'A', '!', '?', 1, 2, 3, 4});
    call(ctx(), func_00252788, 0, e, put_string("name"));
    call(ctx(), func_00252730, 0, e, 0x1234u);
    call(ctx(), func_00252758, 0, e, 0u, 5u);
    call(ctx(), func_00252840, 0, e, 0x00380000u, 10u);
    // 284 for the plain header, 36 for the extension and 2048 + 4 for the attached sector give
    // 2372; the writer's return adds the last 4 bytes.
    ASSERT_EQ(header_offset.get(ctx(), e), 284 + 36 + 2052);
    EXPECT_EQ(call(ctx(), func_00251B28, 0, e, out), 2376u);
    b = sj_drain(out);
    ASSERT_EQ(b.size(), 2376u);
    EXPECT_EQ(be16_at(b, 2), 2372u);
    EXPECT_EQ(be32_at(b, 32), 0u);
    EXPECT_EQ(be32_at(b, 36), 0x41494E46u);
    // The length 24 covers the 16-byte name and the four 16-bit values after it, bytes 44 to 67.
    EXPECT_EQ(be32_at(b, 40), 24u);
    EXPECT_EQ(std::string(b.begin() + 44, b.begin() + 48), "name");
    EXPECT_EQ(be16_at(b, 60), 0x1234u);
    EXPECT_EQ(be16_at(b, 62), 0u);
    EXPECT_EQ(be16_at(b, 64), 5u);
    // The value for index 1 was not set, so its default -128 appears as 0xFF80.
    EXPECT_EQ(be16_at(b, 66), 0xFF80u);
    EXPECT_EQ(be32_at(b, 68), 0u);
    EXPECT_EQ(be32_at(b, 72), 0x43494E46u);
    // The true size, 10, is written here although the block takes up a whole sector.
    EXPECT_EQ(be32_at(b, 76), 10u);
    EXPECT_EQ(std::vector<u8>(b.begin() + 80, b.begin() + 90), get_bytes(0x00380000, 10));
    EXPECT_EQ(std::string(b.end() - 6, b.end()), "(c)CRI");

    // A header that does not fit writes nothing.
    u32 small = ring(0x00B00000, 2000, 0);
    EXPECT_EQ(call(ctx(), func_00251B28, 0, e, small), 0u);
    EXPECT_EQ(sj_bytes(small, 1), 0);
}

// 1000 samples need 32 blocks of 32, the last one padded. The stream is decoded by the independent
// reference decoder rather than by the library.
TEST_F(EncoderTest, AMonoStreamDecodesBackToItsInput) {
    std::vector<s16> pcm = tone(1000, 440.0, 12000.0, 7);
    u32 e = make(1);
    call(ctx(), func_00252890, 0, e, 1u, 44100u, 1000u);
    sj_feed(in0, le_samples(pcm));
    call(ctx(), func_00252520, 0, e);
    passes(1);
    EXPECT_EQ(state.get(ctx(), e), BLOCKS);  // a pass runs one phase
    passes(1);
    EXPECT_EQ(state.get(ctx(), e), DONE);
    EXPECT_EQ(samples_done.get(ctx(), e), 1024);  // the short last block counts whole
    // The count takes in the header and the blocks but not the 18-byte end marker, which is why
    // the drained stream is 18 bytes longer.
    EXPECT_EQ(bytes_written.get(ctx(), e), 288 + 32 * 18);
    std::vector<u8> b = sj_drain(out);
    ASSERT_EQ(b.size(), 288u + 32 * 18 + 18);
    EXPECT_EQ(be16_at(b, b.size() - 18), 0x8001u);
    // The marker's length field leaves out its own four bytes: 18 - 4 = 14.
    EXPECT_EQ(be16_at(b, b.size() - 16), 14u);

    s32 c1, c2, low[16];
    coefficients(&c1, &c2);
    // Maps a 4-bit code to its signed value: 0 to 7 stay, 8 to 15 become -8 to -1.
    for (s32 i = 0; i < 16; ++i) low[i] = i < 8 ? i : i - 16;
    s32 p1 = pcm[0], p2 = pcm[0];  // the header's history
    // 33 blocks are offered, the marker being the last, yet 1024 samples come back: the reference
    // stops at the marker.
    std::vector<s16> got = reference_decode(b.data() + 288, 33, 18, c1, c2, low, &p1, &p2);
    ASSERT_EQ(got.size(), 1024u);
    // Compares the 1000 real samples and leaves out the 24 that pad the last block. The bound sits
    // below the measured ratio to leave some margin.
    EXPECT_GT(snr_db(pcm, got, 0, 1000), 33.0);  // 37.5 dB when written
    // The encoder reconstructs as a decoder does: its history ends where the decode ends.
    EXPECT_EQ(ld<s16>(ctx(), e + HISTORY_PREVIOUS), p1);
    EXPECT_EQ(ld<s16>(ctx(), e + HISTORY_BEFORE), p2);
    EXPECT_EQ(AdxPredictor::hist1.get(ctx(), predictor_table), p1);
}

TEST_F(EncoderTest, AStereoStreamWithLeadInAndKey) {
    // Key derivation reads this table, so it is filled with varied values; the cast wraps the
    // largest ones to negative numbers.
    for (u32 i = 0; i < 1024; ++i) st<s16>(ctx(), adxb_key_table + 2 * i, (s16)(i * 37 + 11));
    std::vector<s16> left = tone(640, 300.0, 9000.0, 1), right = tone(640, 1000.0, 6000.0, 2);
    u32 e = make(2);
    // The total counts the lead-in: 8 + 640 = 648 samples for each channel.
    call(ctx(), func_00252890, 0, e, 2u, 44100u, 648u);
    call(ctx(), func_00252708, 0, e, 8u);
    call(ctx(), func_002528F0, 0, e, put_string("secret"));
    // Derives the same key straight from the library routine, to compare with what the encoder
    // stored.
    call(ctx(), func_00245680, 0, put_string("secret"), 6u, OUT, OUT + 2, OUT + 4);
    u16 k0 = ld<u16>(ctx(), OUT), mul = ld<u16>(ctx(), OUT + 2), add = ld<u16>(ctx(), OUT + 4);
    EXPECT_EQ(key_value.get(ctx(), e), k0);
    EXPECT_EQ(key_multiplier.get(ctx(), e), mul);
    EXPECT_EQ(key_addend.get(ctx(), e), add);
    // With a zero key the scale words would pass through the first XOR unchanged and the test
    // would prove less.
    ASSERT_NE(k0, 0);
    // The inputs fill over several passes.
    call(ctx(), func_00252520, 0, e);
    // Start itself puts the lead-in into the input ring, 8 samples of 2 bytes, so the header can
    // be written before any real sample arrives.
    EXPECT_EQ(sj_bytes(in0, 1), 16);  // the lead-in's zero samples
    passes(1);
    EXPECT_EQ(state.get(ctx(), e), BLOCKS);
    // After the first half a channel has 8 + 320 = 328 samples: ten full blocks, with 8 samples
    // left waiting. The second half reaches the total of 648, so the last, short block is coded
    // and the encoder finishes.
    for (u32 part = 0; part < 2; ++part) {
        std::vector<s16> l(left.begin() + 320 * part, left.begin() + 320 * (part + 1));
        std::vector<s16> r(right.begin() + 320 * part, right.begin() + 320 * (part + 1));
        sj_feed(in0, le_samples(l));
        sj_feed(in1, le_samples(r));
        passes(1);
    }
    EXPECT_EQ(state.get(ctx(), e), DONE);
    std::vector<u8> b = sj_drain(out);
    EXPECT_EQ(b[19], 8);  // the key flag
    // 648 samples need 21 blocks for each channel, so 21 pairs of 36 bytes lie between the header
    // and the marker.
    ASSERT_EQ(b.size(), 288u + 21 * 36 + 18);
    // The scale words descrambled with the running key, then each channel decoded.
    u32 k = k0;
    std::vector<u8> ch[2];
    // The channels' blocks alternate, and one key runs through both: it steps after each 18-byte
    // block, not after each pair.
    for (u32 blk = 0; blk < 42; ++blk) {
        u8* p = b.data() + 288 + 18 * blk;
        u32 w = (u32)p[0] << 8 | p[1];
        bool zero = true;
        for (int i = 2; i < 18; ++i) zero = zero && p[i] == 0;
        // A silent block keeps a scale word of 0 and is not XORed, but the key steps all the same.
        // Skipping that step would leave every later block descrambled with the wrong key.
        if (!zero) w ^= k;
        else EXPECT_EQ(w, 0u);
        k = (k * mul + add) & 0x7FFF;
        p[0] = (u8)(w >> 8);
        p[1] = (u8)w;
        ch[blk % 2].insert(ch[blk % 2].end(), p, p + 18);
    }
    // The encoder's stored key has gone through the same 42 steps.
    EXPECT_EQ(key_value.get(ctx(), e), k);
    s32 c1, c2, low[16];
    coefficients(&c1, &c2);
    for (s32 i = 0; i < 16; ++i) low[i] = i < 8 ? i : i - 16;
    for (u32 c = 0; c < 2; ++c) {
        s32 p1 = 0, p2 = 0;  // the lead-in's first sample
        std::vector<s16> got = reference_decode(ch[c].data(), 21, 18, c1, c2, low, &p1, &p2);
        // 21 blocks of 32 samples; the 24 after the 648th are padding.
        ASSERT_EQ(got.size(), 672u);
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(got[i], 0) << i;
        // The offset 8 skips the lead-in, so the source's first sample is compared with decoded
        // sample 8.
        EXPECT_GT(snr_db(c == 0 ? left : right, got, 8, 640), 28.0) << c;  // 34.4 and 31.2 dB when written
    }
}

TEST_F(EncoderTest, BlockCodingEdges) {
    u32 e = make(1);
    u32 st_ = coder(ctx(), e, 0);
    // Coefficient products: the residual shifts each, the reconstruction their sum.
    call(ctx(), func_00250DF0, 0, st_, 2048u, 2048u);
    call(ctx(), func_00250E58, 0, st_, 1u, 1u);
    call(ctx(), func_00250E68, 0, st_, 0u, 10u);
    EXPECT_EQ((s32)call(ctx(), func_00250FE8, 0, st_, 0u), 10);
    call(ctx(), func_00250C68, 0, (u32)predictor_table, 2048u, 2048u);
    call(ctx(), func_00250C78, 0, (u32)predictor_table, 1u, 1u);
    EXPECT_EQ((s32)call(ctx(), func_00250CA0, 0, (u32)predictor_table, 10u), 11);
    // A null predictor returns the value unchanged, while a null coder state gives 0.
    EXPECT_EQ(call(ctx(), func_00250CA0, 0, 0u, 10u), 10u);
    EXPECT_EQ(call(ctx(), func_00250FE8, 0, 0u, 3u), 0u);

    // With no prediction and a peak of 32767 the factor is 1: codes round at 4681k +/- 2340.
    call(ctx(), func_00250DF0, 0, st_, 0u, 0u);
    call(ctx(), func_00250C68, 0, (u32)predictor_table, 0u, 0u);
    std::vector<s16> x(32, 0);
    x[0] = 32767;
    x[1] = 2340;
    x[2] = 2341;
    x[3] = -2340;
    x[4] = -2341;
    x[5] = -32768;
    for (u32 i = 0; i < 32; ++i) st<s16>(ctx(), e + BLOCK_INPUT + 2 * i, x[i]);
    call(ctx(), func_002511A0, 0, e, 0u);
    // The peak is a magnitude, so -32768 gives 32768, one above the largest positive sample. The
    // scale is the peak over 7, rounded up: 4681.14 becomes 4682.
    EXPECT_EQ(AdxCoderState::peak.get(ctx(), st_), 32768);
    EXPECT_EQ(AdxCoderState::scale.get(ctx(), st_), 4682);
    std::vector<s32> codes;
    for (u32 i = 0; i < 6; ++i) codes.push_back((s32)call(ctx(), func_00251008, 0, st_, i));
    // The factor is now 32767 / 32768, just under 1. It turns 2341 into 2340.93, cut to 2340,
    // which is below half a step; so both 2341 and -2341 code to 0.
    EXPECT_EQ(codes, (std::vector<s32>{7, 0, 0, 0, 0, -7}));
    // A peak of exactly 32767 maps the errors unchanged.
    x[5] = -32767;
    for (u32 i = 0; i < 32; ++i) st<s16>(ctx(), e + BLOCK_INPUT + 2 * i, x[i]);
    call(ctx(), func_002511A0, 0, e, 0u);
    codes.clear();
    for (u32 i = 0; i < 6; ++i) codes.push_back((s32)call(ctx(), func_00251008, 0, st_, i));
    // With factor 1 the step is 32767 / 7 = 4681. 2341 is past half of it and codes to 1, while
    // 2340 still codes to 0; the negative side mirrors this.
    EXPECT_EQ(codes, (std::vector<s32>{7, 0, 1, 0, -1, -7}));
    call(ctx(), func_00251400, 0, e, 0u);
    // Codes are packed two to a byte, the earlier one in the high half: 7 and 0 give 0x70, 1 and 0
    // give 0x10, and -1 and -7 give 0xF and 9.
    EXPECT_EQ(ld<u8>(ctx(), e + PACKED), 0x70);
    EXPECT_EQ(ld<u8>(ctx(), e + PACKED + 1), 0x10);
    EXPECT_EQ(ld<u8>(ctx(), e + PACKED + 2), 0xF9);
    EXPECT_EQ(ld<u8>(ctx(), e + PACKED + 3), 0x00);
    // The third sample's error before and after quantizing: 2341 codes to 1, which maps back to 1
    // x 4681.
    EXPECT_EQ(ld<s16>(ctx(), e + MAPPED + 4), 2341);
    EXPECT_EQ(ld<s16>(ctx(), e + MAPPED_BACK + 4), 4681);

    // A scale above the largest is held at it.
    st<s32>(ctx(), max_scale, 100);
    call(ctx(), func_002511A0, 0, e, 0u);
    EXPECT_EQ(AdxCoderState::scale.get(ctx(), st_), 100);
    // Silence: peak 0, scale 1, the silent factor, every code 0; its scale word is 0 whatever
    // the key, which still advances.
    st<u64>(ctx(), silent_factor, bits_of(0.5));
    for (u32 i = 0; i < 32; ++i) st<s16>(ctx(), e + BLOCK_INPUT + 2 * i, 0);
    call(ctx(), func_002511A0, 0, e, 0u);
    EXPECT_EQ(AdxCoderState::peak.get(ctx(), st_), 0);
    EXPECT_EQ(AdxCoderState::scale.get(ctx(), st_), 1);
    EXPECT_EQ(AdxCoderState::factor.get(ctx(), st_), bits_of(0.5));
    call(ctx(), func_00251400, 0, e, 0u);
    // The scale word in the record is set to 1 by hand, so the zeros in the output must come from
    // the writer's handling of a silent block.
    st<u16>(ctx(), e + SCALE, 1);
    key_value.set(ctx(), e, 0x1234);
    key_multiplier.set(ctx(), e, 3);
    key_addend.set(ctx(), e, 5);
    EXPECT_EQ(call(ctx(), func_00251848, 0, e), 18u);
    std::vector<u8> b = sj_drain(out);
    EXPECT_EQ(b, std::vector<u8>(18, 0));
    EXPECT_EQ(key_value.get(ctx(), e), (0x1234 * 3 + 5) & 0x7FFF);

    // Coder states: sixteen, then none.
    std::vector<u32> made;
    // Takes states until the table is full; a 0 ends the loop.
    for (;;) {
        u32 s = call(ctx(), func_00250D18, 0, 32u);
        if (s == 0) break;
        made.push_back(s);
    }
    EXPECT_EQ(made.size(), 14u);  // two belong to the encoder
    // A freed state in the middle of a full table is the one handed out next.
    call(ctx(), func_00250DB8, 0, made[3]);
    EXPECT_EQ(call(ctx(), func_00250D18, 0, 32u), made[3]);
    // Marking the first predictor as used by hand moves the search to the next record, 12 bytes
    // on. The reset then makes the first one free again.
    st<u8>(ctx(), predictor_table, 1);
    EXPECT_EQ(call(ctx(), func_00250BD0, 0), predictor_table + 12);
    call(ctx(), func_00250BA8, 0);
    EXPECT_EQ(call(ctx(), func_00250BD0, 0), (u32)predictor_table);
}

TEST_F(EncoderTest, EndMarkerWriterAndGathering) {
    u32 e = make(1, 4096);
    // The marker depends on this count and on the loop flag, so both are set directly. Without a
    // loop the marker is the plain 18 bytes.
    bytes_written.set(ctx(), e, 300);
    EXPECT_EQ(call(ctx(), func_00251A28, 0, e), 18u);
    loop_count.set(ctx(), e, 1);
    // 2048 - 300 = 1748. The 18 bytes from the first call are not in the count, since the writer
    // does not add its marker to it.
    EXPECT_EQ(call(ctx(), func_00251A28, 0, e), 1748u);  // up to the 2048-byte boundary
    std::vector<u8> b = sj_drain(out);
    ASSERT_EQ(b.size(), 18u + 1748u);
    EXPECT_EQ(be16_at(b, 18), 0x8001u);
    // The length again leaves out the marker word and itself: 1748 - 4 = 1744.
    EXPECT_EQ(be16_at(b, 20), 1744u);
    // From 0 the looped marker would run to the next boundary, more than this ring's 1000 bytes.
    // It returns 0 and the room is unchanged.
    bytes_written.set(ctx(), e, 0);
    u32 tiny = ring(0x00B00000, 1000, 0);
    output_sj.set(ctx(), e, tiny);
    EXPECT_EQ(call(ctx(), func_00251A28, 0, e), 0u);
    EXPECT_EQ(sj_bytes(tiny, 0), 1000);

    // The writer: values byte-reversed; too little room gives the chunk back.
    put_bytes(OUT, {1, 2, 3, 4, 5, 6, 7, 8});
    u32 w = ring(0x00B10000, 10, 0);
    // The writer takes the item size and then the item count, and returns the items written.
    // Reversal works within an item: one of 4 bytes gives 4, 3, 2, 1, and two of 2 bytes give 2,
    // 1, 4, 3.
    EXPECT_EQ(call(ctx(), func_002509E8, 0, OUT, 4u, 1u, w), 1u);
    EXPECT_EQ(call(ctx(), func_002509E8, 0, OUT, 2u, 2u, w), 2u);
    // Eight of the ten bytes are used, so three more do not fit. The call writes none of them, and
    // the two free bytes remain for the call after.
    EXPECT_EQ(call(ctx(), func_002509E8, 0, OUT, 1u, 3u, w), 0u);
    EXPECT_EQ(sj_bytes(w, 0), 2);
    EXPECT_EQ(call(ctx(), func_002509E8, 0, OUT, 1u, 2u, w), 2u);
    EXPECT_EQ(sj_drain(w), (std::vector<u8>{4, 3, 2, 1, 2, 1, 4, 3, 1, 2}));

    // Gathering from a ring whose data wraps: two chunks, never more than asked.
    u32 in = ring(0x00B20000, 128, 0);
    // Feeding and draining 100 bytes moves the ring's position to 100 of 128. The next 80 bytes
    // then split into 28 up to the end and 52 from the start.
    sj_feed(in, std::vector<u8>(100, 9));
    sj_drain(in);
    std::vector<s16> s(40);
    for (u32 i = 0; i < 40; ++i) s[i] = (s16)(i * 100 - 1000);
    sj_feed(in, le_samples(s));
    st<u32>(ctx(), e + INPUT_SJ, in);
    // The gathering routine takes an array of destination addresses, so the block input's address
    // is stored in OUT first.
    st<u32>(ctx(), OUT, e + BLOCK_INPUT);
    // 40 samples are waiting, one fewer than asked. A short request returns 0 and leaves all 80
    // bytes in place.
    EXPECT_EQ(call(ctx(), func_00251030, 0, e, 0u, 41u, OUT), 0u);  // too few: nothing taken
    EXPECT_EQ(sj_bytes(in, 1), 80);
    // The 64 bytes come from both pieces, 28 and then 36; the comparison below would show a sample
    // lost or repeated at the join.
    EXPECT_EQ(call(ctx(), func_00251030, 0, e, 0u, 32u, OUT), 32u);
    EXPECT_EQ(sj_bytes(in, 1), 16);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ld<s16>(ctx(), e + BLOCK_INPUT + 2 * i), s[i]) << i;
}

TEST_F(EncoderTest, KeysFromStringsAndSmallHelpers) {
    for (u32 i = 0; i < 1024; ++i) st<s16>(ctx(), adxb_key_table + 2 * i, (s16)(i ^ 0x155));
    // Shuts the encoder down first, so that the count starts from 0 and the key routine's own
    // start-up becomes visible.
    call(ctx(), func_002522B0, 0);
    ASSERT_EQ(ld<s32>(ctx(), use_count), 0);
    call(ctx(), func_00250598, 0, put_string("abc"), 3u, OUT, OUT + 2, OUT + 4);
    EXPECT_EQ(ld<s32>(ctx(), use_count), 1);  // counted up first
    call(ctx(), func_00245680, 0, put_string("abc"), 3u, OUT + 8, OUT + 10, OUT + 12);
    // Six bytes cover the three 16-bit key values; the encoder's routine must agree with the
    // library's.
    EXPECT_EQ(get_bytes(OUT, 6), get_bytes(OUT + 8, 6));
    // The next routine takes no string: it derives its key from this text in the program data.
    put_bytes(0x004AAF68, {'C', 'R', 'I', 'k', 'e', 'y'});
    call(ctx(), func_00250750, 0, OUT, OUT + 2, OUT + 4);
    call(ctx(), func_00245680, 0, put_string("CRIkey"), 6u, OUT + 8, OUT + 10, OUT + 12);
    EXPECT_EQ(get_bytes(OUT, 6), get_bytes(OUT + 8, 6));
    // 33 samples need two blocks, so the end offset is 284 + 4 plus two blocks for two channels of
    // 18 bytes, 360 in all.
    EXPECT_EQ((s32)call(ctx(), func_002507F8, 0, 2u, 284u, 33u), 284 + 4 + 2 * 2 * 18);
    EXPECT_EQ(call(ctx(), func_002507E0, 0), 256u);
    EXPECT_EQ(call(ctx(), func_002507E8, 0), 0x004AAFA8u);
    // The loop layout puts the loop start's block on a sector boundary.
    u32 o = 0x00370200;
    call(ctx(), func_00250828, 0, 1u, 1000u, 50000u, o, o + 4, o + 8, o + 12);
    s32 header = ld<s32>(ctx(), o), lead = ld<s32>(ctx(), o + 4), start_byte = ld<s32>(ctx(), o + 8);
    // The lead-in brings the loop start to a multiple of 64 samples: 1000 % 64 is 40, so 24 are
    // added and the loop starts at 1024.
    EXPECT_EQ(lead, (64 - 1000 % 64) % 64);
    EXPECT_EQ(start_byte % 2048, 0);
    // 1024 samples are 32 blocks, or 576 bytes. The header size is chosen so that it plus 4 plus
    // 576 lands on a multiple of 2048.
    EXPECT_EQ(start_byte, header + 4 + (lead + 1000 + 31) / 32 * 18);
}

// The playback handle's play buffer primed with the header a temporary encoder writes.
TEST_F(EncoderTest, PrimingAPlayBuffer) {
    u32 h = 0x00380000;
    u32 play = ring(0x00B00000, 4096, 0);
    // The handle is a bare address with just its play buffer set.
    AdxtHandle::play_sj.set(ctx(), h, play);
    // Clears the recorded calls so the count below belongs to the priming alone.
    g_calls.clear();
    call(ctx(), func_0024C150, 0, h, 2u, 48000u, 96000u);
    std::vector<u8> b = sj_drain(play);
    ASSERT_EQ(b.size(), 288u);
    EXPECT_EQ(be16_at(b, 0), 0x8000u);
    EXPECT_EQ(b[7], 2);
    EXPECT_EQ(be32_at(b, 8), 48000u);
    EXPECT_EQ(be32_at(b, 12), 96000u);
    EXPECT_EQ(std::string(b.end() - 6, b.end()), "(c)CRI");
    EXPECT_EQ(count_calls(0x01DF1000), 3u);  // the ring and the two memory buffers
    // The temporary encoder has been released, so its place in the table is free again.
    EXPECT_EQ(used.get(ctx(), enc_table), 0);
    EXPECT_EQ(ld<s32>(ctx(), use_count), 1);  // the fixture's start-up count, as it was

    // Too little room in the play buffer: nothing copied.
    u32 small = ring(0x00B10000, 100, 0);
    AdxtHandle::play_sj.set(ctx(), h, small);
    call(ctx(), func_0024C150, 0, h, 1u, 44100u, 1000u);
    EXPECT_EQ(sj_bytes(small, 1), 0);
    EXPECT_EQ(sj_bytes(small, 0), 100);
}

TEST_F(EncoderTest, JapaneseReleaseMovesTheData) {
    // The data addresses follow the release, so the values are planted and the encoder started up
    // again after the switch; what SetUp planted lies at the other release's addresses.
    use_release(1);
    plant();
    call(ctx(), func_00252280, 0);
    u32 e = make(1);
    EXPECT_EQ(e, 0x003F7070u + 0x6880u);
    EXPECT_EQ(coder(ctx(), e, 0), 0x003F88F0u + 0x6880u);
    call(ctx(), func_00252890, 0, e, 1u, 44100u, 64u);
    sj_feed(in0, le_samples(tone(64, 440.0, 8000.0, 3)));
    call(ctx(), func_00252520, 0, e);
    // One pass writes the header, the second codes both blocks and adds the marker.
    passes(2);
    EXPECT_EQ(state.get(ctx(), e), DONE);
    std::vector<u8> b = sj_drain(out);
    ASSERT_EQ(b.size(), 288u + 2 * 18 + 18);
    // The trailer proves that the text pointer was read from its moved address too.
    EXPECT_EQ(std::string(b.begin() + 282, b.begin() + 288), "(c)CRI");
}

}  // namespace
