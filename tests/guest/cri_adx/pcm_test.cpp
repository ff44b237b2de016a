// The PCM kinds of the ADXB records: RIFF WAVE, the 16-byte-unit container, AIFF and AU headers
// and their sample conversions; the plug-in kinds' AC-3 test and forwarders.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;
using namespace AdxbDecoder;

// Builds small sound files in memory, has the decoder record recognise their headers, and checks
// the 16-bit samples that its PCM step writes. A test passes the bytes to dispatch, which fills
// the record's format, rate, channel and layout fields and returns the offset of the sample data,
// or 0 when the header is refused or incomplete. The step helper then converts samples from that
// offset using the layout just stored, so a dispatch must come before a step. The last test covers
// AC-3 recognition and the plug-in forwarders, which produce no samples here.
constexpr u32 BUF = 0x00300000, PCM = 0x00400000;
constexpr u32 AREA_CB = 0x01A00000, HOOK = 0x01A00010;
s32 g_area[3];
// Answers the decoder's question about output space through three guest pointers, with the values
// that step sets beforehand.
void fake_area(GuestContext* ctx, u32) {
    st<s32>(ctx, arg<1>(ctx), g_area[0]);
    st<s32>(ctx, arg<2>(ctx), g_area[1]);
    st<s32>(ctx, arg<3>(ctx), g_area[2]);
}
// Logs the call with its eight argument registers in g_calls, so count_calls and calls_to work on
// it as on the fixture's fakes.
void hook(GuestContext* ctx, u32 entry) {
    Call c{entry, {}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}

void le16(std::vector<u8>& b, u32 v) {
    b.push_back((u8)v);
    b.push_back((u8)(v >> 8));
}
void le32(std::vector<u8>& b, u32 v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
void be16(std::vector<u8>& b, u32 v) {
    b.push_back((u8)(v >> 8));
    b.push_back((u8)v);
}
void be32(std::vector<u8>& b, u32 v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
}
void tag(std::vector<u8>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// Writes the plain 44-byte header followed by the samples. The RIFF size is 36 + data, the file
// without its first 8 bytes. Tests patch fields by offset: format code at 20, channels at 22, rate
// at 24, block alignment at 32.
std::vector<u8> wave(u32 channels, u32 rate, u32 bits, u32 align, const std::vector<u8>& data) {
    std::vector<u8> b;
    tag(b, "RIFF");
    le32(b, 36 + (u32)data.size());
    tag(b, "WAVE");
    tag(b, "fmt ");
    le32(b, 16);
    le16(b, 1);
    le16(b, channels);
    le32(b, rate);
    le32(b, rate * align);
    le16(b, align);
    le16(b, bits);
    tag(b, "data");
    le32(b, (u32)data.size());
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Holds one decoder record for up to two channels, with its output planes at PCM and the area
// call-back attached. Tests reuse the record for several headers in a row, so each dispatch has to
// replace the fields left by the one before.
class PcmTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        // The marks and tags of the guest data.
        put_bytes(0x004AA440, {'R', 'I', 'F', 'F'});
        put_bytes(0x004AA448, {'W', 'A', 'V', 'E'});
        put_bytes(0x003EAFC0, {'f', 'm', 't', ' '});
        put_bytes(0x003EAFC4, {'d', 'a', 't', 'a'});
        put_bytes(0x004AA428, {'C', 'N', 'T', 'R'});
        put_bytes(0x004A9B80, {'F', 'O', 'R', 'M'});
        put_bytes(0x004A9B88, {'A', 'I', 'F', 'F'});
        put_bytes(0x004A9B90, {'.', 's', 'n', 'd'});
        put_bytes(0x004A9B98, {'.', 's', 'd', 0});
        // The module is started before the record is created, and the area call-back is attached
        // last because it needs the record's handle.
        call(ctx(), func_002458E8, 0);
        fake(AREA_CB, fake_area, "area_cb");
        fake(HOOK, hook, "hook");
        r = call(ctx(), func_002459E8, 0, 2u, PCM, 8192u, 8288u);
        call(ctx(), func_00246060, 0, r, AREA_CB, 0u);
    }
    // Copies only the given bytes, so older data may remain behind them in BUF; the length
    // argument is what tells the decoder where the input ends.
    s32 dispatch(const std::vector<u8>& bytes) {
        put_bytes(BUF, bytes);
        return (s32)call(ctx(), func_00245EE8, 0, r, BUF, (u32)bytes.size());
    }
    // One PCM step over the samples at `at` of the buffer, room for `room` samples.
    void step(u32 at, u32 bytes, s32 room) {
        // A finished step has to be acknowledged before new input is set and started; only then
        // does the server call convert it. The third area value is made huge so that only the
        // input, the room or the wrap point limits the step.
        call(ctx(), func_00246500, 0, r);  // the last step acknowledged
        call(ctx(), func_00246420, 0, r, BUF + at, bytes);
        call(ctx(), func_002464A0, 0, r);
        g_area[0] = 0, g_area[1] = room, g_area[2] = 0x1FFFFFFF;
        call(ctx(), func_00246B08, 0, r);
    }
    // Channels are written as separate planes 8288 samples apart, the last size given at creation,
    // so channel 1 starts 16576 bytes after PCM.
    s16 out(u32 plane, u32 i) { return ld<s16>(ctx(), PCM + 2 * (8288 * plane + i)); }
    u32 r = 0;
};

TEST_F(PcmTest, WaveSixteenBitStereo) {
    std::vector<u8> data;
    for (int i = 0; i < 100; ++i) {
        le16(data, (u32)(i * 10));
        le16(data, (u32)(-i * 10));
    }
    EXPECT_EQ(dispatch(wave(2, 44100, 16, 4, data)), 44);  // the data tag's position + 8
    EXPECT_EQ(format.get(ctx(), r), WAVE);
    // 400 data bytes at 4 bytes a frame give 100 samples per channel.
    EXPECT_EQ(total_samples.get(ctx(), r), 100);
    EXPECT_EQ(pcm_subtype.get(ctx(), r), 0);
    EXPECT_EQ(sample_rate.get(ctx(), r), 44100);
    step(44, 400, 1000);
    EXPECT_EQ(step_state.get(ctx(), r), STEP_DONE);
    EXPECT_EQ(step_samples.get(ctx(), r), 100);
    EXPECT_EQ(step_bytes.get(ctx(), r), 400);
    EXPECT_EQ(out(0, 7), 70);
    EXPECT_EQ(out(1, 7), -70);
    // Room for 10 with the wrap point 5 away: 5 frames.
    p_pcm_length.set(ctx(), r, 5);
    step(44, 400, 10);
    EXPECT_EQ(step_samples.get(ctx(), r), 5);
}

TEST_F(PcmTest, WaveEightAndFourBitLayouts) {
    EXPECT_GT(dispatch(wave(1, 22050, 8, 1, {0x00, 0x80, 0xFF})), 0);
    EXPECT_EQ(pcm_subtype.get(ctx(), r), 1);
    step(44, 3, 100);
    // Eight-bit WAVE samples are unsigned: 128 is subtracted and the result multiplied by 256, so
    // 0x00 gives -32768, 0x80 gives 0 and 0xFF gives 127 * 256 = 32512.
    EXPECT_EQ(out(0, 0), -32768);
    EXPECT_EQ(out(0, 1), 0);
    EXPECT_EQ(out(0, 2), 32512);
    EXPECT_EQ(step_bytes.get(ctx(), r), 3);
    // 4 bits per sample: the byte-pair layout, two bytes a sample.
    EXPECT_GT(dispatch(wave(2, 22050, 4, 1, {0x01, 0x02, 0x03, 0x04})), 0);
    EXPECT_EQ(pcm_subtype.get(ctx(), r), 2);
    EXPECT_EQ(samples_per_block.get(ctx(), r), 4);
    EXPECT_EQ(sample_bits.get(ctx(), r), 16);
    EXPECT_EQ(call(ctx(), func_002460D0, 0, r), 4u);
    step(44, 4, 100);
    // The low bytes of both channels come first, then the high bytes: 01 and 03 make 0x0301 for
    // channel 0, 02 and 04 make 0x0402 for channel 1.
    EXPECT_EQ(out(0, 0), 0x0301);
    EXPECT_EQ(out(1, 0), 0x0402);
}

TEST_F(PcmTest, MalformedWaveHeadersWaitInsteadOfDividing) {
    std::vector<u8> good = wave(2, 44100, 16, 4, {});
    struct Case {
        const char* what;
        u32 at;
        u8 value;
    } cases[] = {{"zero block alignment", 32, 0}, {"three channels", 22, 3}, {"compressed", 20, 2}, {"zero rate", 24, 0}};
    for (const Case& c : cases) {
        std::vector<u8> b = good;
        b[c.at] = c.value;
        // The rate is four bytes wide and 44100 is 0xAC44, so clearing byte 24 alone would leave a
        // rate that is not zero.
        if (c.at == 24) b[25] = b[26] = b[27] = 0;
        EXPECT_EQ(dispatch(b), 0) << c.what;
    }
    std::vector<u8> cut = good;
    // The chunk's 16 bytes begin at 20 and would end at 36.
    cut.resize(30);  // the format chunk runs past the buffer
    EXPECT_EQ(dispatch(cut), 0);
}

TEST_F(PcmTest, ContainerHeader) {
    std::vector<u8> b(48, 0);
    b[0] = 'C', b[1] = 'N', b[2] = 'T', b[3] = 'R';
    // The header length is counted in 16-byte units, 3 * 16 = 48, which is also the offset
    // dispatch returns.
    b[7] = 3;  // 48 bytes of header
    b[8] = 1;
    b[9] = 0x01;  // two channels
    b[12] = 200;  // 100 samples
    // The rate is little-endian here: 44 AC reads as 0xAC44, 44100.
    b[42] = 0x44, b[43] = 0xAC;
    EXPECT_EQ(dispatch(b), 48);
    EXPECT_EQ(format.get(ctx(), r), CONTAINER);
    EXPECT_EQ(channels.get(ctx(), r), 2);
    EXPECT_EQ(sample_rate.get(ctx(), r), 44100);
    EXPECT_EQ(total_samples.get(ctx(), r), 100);
    EXPECT_EQ(call(ctx(), func_002460D0, 0, r), 8u);  // layout code 1
    b.resize(40);  // too short for the rate at byte 42: more bytes are needed
    EXPECT_EQ(dispatch(b), 0);
}

// The rate is an 80-bit extended float, of which only the exponent and the top 16 mantissa bits
// are given; the other six bytes are zero. Samples start at 12 + 26 + 16 = 54. The FORM size is
// taken before the padding to 4096 bytes, the least that dispatch accepts for this format.
std::vector<u8> aiff(u32 channels, u32 frames, u32 bits, u16 exponent, u16 mantissa, const std::vector<u8>& samples) {
    std::vector<u8> b;
    tag(b, "FORM");
    be32(b, 0);
    tag(b, "AIFF");
    tag(b, "COMM");
    be32(b, 18);
    be16(b, channels);
    be32(b, frames);
    be16(b, bits);
    be16(b, exponent);
    be16(b, mantissa);
    for (int i = 0; i < 6; ++i) b.push_back(0);
    tag(b, "SSND");
    be32(b, 8 + (u32)samples.size());
    be32(b, 0);
    be32(b, 0);
    b.insert(b.end(), samples.begin(), samples.end());
    u32 form = (u32)b.size() - 8;
    b[4] = (u8)(form >> 24), b[5] = (u8)(form >> 16), b[6] = (u8)(form >> 8), b[7] = (u8)form;
    b.resize(4096, 0);
    return b;
}

TEST_F(PcmTest, AiffHeaderAndSamples) {
    std::vector<u8> b = aiff(2, 1000, 16, 16398, 0xAC44, {0x12, 0x34, 0xFF, 0xFE});
    EXPECT_EQ(dispatch(b), 54);
    EXPECT_EQ(format.get(ctx(), r), AIFF);
    EXPECT_EQ(block_size.get(ctx(), r), 4);
    EXPECT_EQ(total_samples.get(ctx(), r), 1000);
    // Exponent 16398 is 15 above the bias 16383, so the 16-bit mantissa 0xAC44 is already the
    // whole number 44100.
    EXPECT_EQ(sample_rate.get(ctx(), r), 44100);
    EXPECT_EQ(pcm_subtype.get(ctx(), r), 0);
    step(54, 4, 100);
    EXPECT_EQ(out(0, 0), 0x1234);
    EXPECT_EQ(out(1, 0), -2);
    // 8-bit, 8000 Hz (exponent 16395: shift 3).
    b = aiff(1, 3, 8, 16395, 0xFA00, {0x80, 0x7F, 0xFF});
    EXPECT_EQ(dispatch(b), 54);
    // Exponent 16395 is three lower, so the mantissa moves right by 3: 0xFA00 is 64000, and 64000
    // / 8 = 8000.
    EXPECT_EQ(sample_rate.get(ctx(), r), 8000);
    EXPECT_EQ(pcm_subtype.get(ctx(), r), 1);
    step(54, 3, 100);
    // Eight-bit AIFF samples are signed, unlike those of WAVE, and are only multiplied by 256:
    // 0x80 gives -32768, 0x7F gives 32512 and 0xFF gives -256.
    EXPECT_EQ(out(0, 0), -32768);
    EXPECT_EQ(out(0, 1), 32512);
    EXPECT_EQ(out(0, 2), -256);
    EXPECT_EQ(step_bytes.get(ctx(), r), 3);
    b.resize(4095);
    EXPECT_EQ(dispatch(b), 0);  // shorter than 4096
}

TEST_F(PcmTest, AiffChunkScan) {
    // A chunk of another tag and the odd size 7 is passed over with 8 bytes of data.
    std::vector<u8> b;
    tag(b, "FORM");
    be32(b, 100);
    tag(b, "AIFF");
    tag(b, "NAME");
    be32(b, 7);
    for (int i = 0; i < 8; ++i) b.push_back('n');
    std::vector<u8> rest = aiff(1, 10, 16, 16398, 0xAC44, {});
    // Skips the 12-byte FORM header of the second file and takes just its COMM chunk (26 bytes)
    // and the SSND header (16 bytes).
    b.insert(b.end(), rest.begin() + 12, rest.begin() + 12 + 26 + 16);
    put_bytes(BUF, b);
    u32 out = 0x00380000;
    // The result is the guest address of the first sample: 12 + 16 bytes for FORM and the padded
    // chunk, then 26 and 16, which is BUF + 70.
    EXPECT_EQ(call(ctx(), func_00244208, 0, BUF, out, out + 4, out + 8, out + 12), BUF + 28 + 26 + 16);
    EXPECT_EQ(ld<u32>(ctx(), out + 12), 10u);
    // A chunk whose size would move the scan backwards ends it.
    b[16] = 0xFF, b[17] = 0xFF, b[18] = 0xFF, b[19] = 0xF0;
    put_bytes(BUF, b);
    EXPECT_EQ(call(ctx(), func_00244208, 0, BUF, out, out + 4, out + 8, out + 12), 0u);
}

// Six big-endian words make the 24-byte header. The buffer ends 16 bytes after the data offset
// whatever size the header states, so the stated size may exceed the bytes present.
std::vector<u8> au(u32 offset, u32 size, u32 encoding, u32 rate, u32 channels) {
    std::vector<u8> b;
    tag(b, ".snd");
    be32(b, offset);
    be32(b, size);
    be32(b, encoding);
    be32(b, rate);
    be32(b, channels);
    b.resize(offset + 16, 0);
    return b;
}

TEST_F(PcmTest, AuHeadersAndMuLaw) {
    EXPECT_EQ(dispatch(au(24, 1000, 3, 8000, 1)), 24);
    EXPECT_EQ(format.get(ctx(), r), AU);
    // Encoding 3 is 16-bit, so 1000 bytes of mono are 500 samples; the two-channel mu-law file
    // below also gives 500, at one byte per channel.
    EXPECT_EQ(total_samples.get(ctx(), r), 500);
    EXPECT_EQ(pcm_subtype.get(ctx(), r), 0);
    EXPECT_EQ(block_size.get(ctx(), r), 2);
    std::vector<u8> b = au(24, 1000, 1, 8000, 2);
    b[24] = 0x05, b[25] = 0x06;
    EXPECT_EQ(dispatch(b), 24);
    EXPECT_EQ(total_samples.get(ctx(), r), 500);
    EXPECT_EQ(pcm_subtype.get(ctx(), r), 2);
    // The table holds one 16-bit value per code, so codes 5 and 6 are at byte offsets 10 and 12.
    // Setting those entries by hand ties the output to the lookup itself.
    st<s16>(ctx(), adxb_mulaw_table + 10, -1000);
    st<s16>(ctx(), adxb_mulaw_table + 12, 1234);
    step(24, 2, 100);
    EXPECT_EQ(out(0, 0), -1000);
    EXPECT_EQ(out(1, 0), 1234);
    EXPECT_EQ(step_bytes.get(ctx(), r), 2);
    EXPECT_EQ(dispatch(au(24, 1000, 27, 8000, 1)), 0);  // encoding 27 refused
    EXPECT_EQ(dispatch(au(24, 1000, 3, 8000, 0)), 0);   // no channels: refused, not divided by
    b = au(24, 1000, 3, 8000, 1);
    // Byte 6 is the second lowest byte of the big-endian offset, which turns 0x18 into 0x0F18.
    b[6] = 0x0F;  // data offset 0xF18, past the 40 bytes
    EXPECT_EQ(dispatch(b), 0);
}

TEST_F(PcmTest, Ac3TestAndPlugins) {
    struct Case {
        std::vector<u8> bytes;
        // The sync word counts in either byte order. The zeros that fill the 32 bytes keep the
        // second place looked at, byte 16, from matching by accident.
        u32 ac3;
    } cases[] = {{{0x0B, 0x77}, 1}, {{0x77, 0x0B}, 1}, {{0x0B, 0x78}, 0}};
    for (const Case& c : cases) {
        std::vector<u8> b = c.bytes;
        b.resize(32, 0);
        put_bytes(BUF, b);
        EXPECT_EQ(call(ctx(), func_00244090, 0, BUF), c.ac3);
    }
    std::vector<u8> late(32, 0);
    late[16] = 0x0B, late[17] = 0x77;
    put_bytes(BUF, late);
    EXPECT_EQ(call(ctx(), func_00244090, 0, BUF), 1u);
    // Without a kind-15 plug-in the AC-3 header waits; with one it is taken.
    std::vector<u8> sync(64, 0);
    sync[0] = 0x0B, sync[1] = 0x77;
    EXPECT_EQ(dispatch(sync), 0);
    plugin15.set(ctx(), r, 0x00370000);
    EXPECT_EQ(dispatch(sync), 1);
    EXPECT_EQ(format.get(ctx(), r), AC3);
    // An AC-3 frame holds 1536 samples per channel, and the block counts below divide by the same
    // number: 3072 gives 2 and -1536 gives -1, so the division is signed.
    EXPECT_EQ(samples_per_block.get(ctx(), r), 1536);
    // Forwarders: the hooks only with a plug-in; the counts in any case.
    call(ctx(), func_00244148, 0, r, 1000u);
    EXPECT_EQ(plugin10_samples.get(ctx(), r), 1000);
    EXPECT_EQ(plugin10_blocks.get(ctx(), r), 10);
    EXPECT_EQ(count_calls(HOOK), 0u);
    call(ctx(), func_00243F60, 0, r, 3072u);
    EXPECT_EQ(plugin15_blocks.get(ctx(), r), 2);
    call(ctx(), func_00243F60, 0, r, (u32)-1536);
    EXPECT_EQ(plugin15_blocks.get(ctx(), r), -1);
    // The hook is reached through a function pointer in guest memory. Its first argument is the
    // plug-in value stored in the record above, not the record itself; the caller's argument
    // follows unchanged.
    st<u32>(ctx(), 0x003E9D38, HOOK);
    call(ctx(), func_00243F30, 0, r, 0x55u);
    ASSERT_EQ(count_calls(HOOK), 1u);
    EXPECT_EQ(calls_to(HOOK)[0].a[0], 0x00370000u);
    EXPECT_EQ(calls_to(HOOK)[0].a[1], 0x55u);
}

}  // namespace
