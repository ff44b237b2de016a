// One ADX stream played from start to end through both halves of the ADX library: an ADXT handle
// over the stream-joint decoder, the ADXB decoder and the block decoder records, its input and
// channel rings the CRI file system's Sj buffers, the server passes driving it all. Only what lies
// below is a host model: the PS2RNA voice, which takes the channel rings' data into its IOP area
// while its transfer is on and plays it from there at the sample rate while its output is on.
// The file start reads through the stream file layer over the ADX tests' cvFs fake. What the voice
// played is compared with a host decode of the hand-made file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "guest/cri_adx_stream/cri_adx_stream.h"
#include "guest/cri_fs/cri_fs.h"
#include "runtime/memory.h"
#include "tests/guest/cri_adx/adx_fixture.h"
#include "tests/guest/cri_adx/adx_reference.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_adx_play_guest_tables;

namespace {

using namespace guest;
using adx_test::AdxFile;

constexpr u32 WORK = 0x00600000, FILE_DATA = 0x00900000, SJ_BUF = 0x00A00000, CHUNK = 0x00B00000;
// The extra area behind the input ring, where a chunk at the ring's end runs on: room for a block.
constexpr u32 EXTRA = 0x100;
constexpr u32 VOICES = 0x01D00000;
constexpr u32 AREA = 0x4000;  // bytes of a voice channel's IOP data area

// The PS2RNA voice as the IOP side would run it.
struct Voice {
    u32 channels = 0;
    u32 inputs[2] = {0, 0};
    bool transfer = false, output = false, flushed = false;
    std::vector<u8> area[2];
    std::vector<s16> played[2];
    s32 rate = 0;
};
std::map<u32, Voice> g_voices;
std::vector<u32> g_reports;  // message addresses of the errors and prints the library sent on
s32 g_rate = 44100, g_frequency = 60;

Voice& voice_of(GuestContext* ctx) { return g_voices[arg<0>(ctx)]; }

void fake_voice_create(GuestContext* ctx, u32) {
    u32 v = VOICES + 0x100 * (u32)g_voices.size();
    Voice& voice = g_voices[v];
    voice.channels = arg<1>(ctx);
    for (u32 c = 0; c < voice.channels && c < 2; ++c) voice.inputs[c] = ld<u32>(ctx, arg<0>(ctx) + 4 * c);
    ret(ctx, v);
}
void fake_voice_transfer(GuestContext* ctx, u32) { voice_of(ctx).transfer = arg<1>(ctx) == 1; }
void fake_voice_output(GuestContext* ctx, u32) { voice_of(ctx).output = arg<1>(ctx) == 1; }
void fake_voice_flush(GuestContext* ctx, u32) { voice_of(ctx).flushed = arg<1>(ctx) == 1; }
void fake_voice_rate(GuestContext* ctx, u32) { voice_of(ctx).rate = arg<1, s32>(ctx); }
void fake_voice_queued(GuestContext* ctx, u32) { ret(ctx, (u32)voice_of(ctx).area[0].size() / 2); }
void fake_voice_free(GuestContext* ctx, u32) { ret(ctx, (AREA - (u32)voice_of(ctx).area[0].size()) / 2); }
void fake_nothing(GuestContext* ctx, u32) { ret(ctx, 0); }
// The seamless list each handle makes: a record nobody here reads.
void fake_list_create(GuestContext* ctx, u32) { ret(ctx, VOICES + 0x8000); }
void fake_report(GuestContext* ctx, u32) { g_reports.push_back(arg<0>(ctx)); }
// The server manager's test-and-set of a flag word: 1 when it took the flag.
void fake_test_and_set(GuestContext* ctx, u32) {
    u32 word = arg<0>(ctx);
    if (ld<u32>(ctx, word) == 1) return ret(ctx, 0);
    st<u32>(ctx, word, 1);
    ret(ctx, 1);
}

// The voices' step of a server pass: the transfer moves what every channel ring holds, as far as
// the areas take it; the output then plays one pass's worth of samples.
void fake_voice_server(GuestContext* ctx, u32) {
    for (auto& [address, v] : g_voices) {
        if (v.transfer) {
            s32 n = (s32)(AREA - v.area[0].size());
            for (u32 c = 0; c < v.channels; ++c) n = std::min(n, sj_count(ctx, v.inputs[c], 1, 0));
            n &= ~1;
            for (u32 c = 0; c < v.channels && n > 0; ++c) {
                s32 left = n;
                while (left > 0) {
                    sj_get(ctx, v.inputs[c], 1, left, CHUNK, 0);
                    u32 at = SjChunk::address.get(ctx, CHUNK);
                    s32 got = SjChunk::count.get(ctx, CHUNK);
                    ASSERT_GT(got, 0);
                    for (s32 i = 0; i < got; ++i) v.area[c].push_back(ld<u8>(ctx, at + (u32)i));
                    sj_put(ctx, v.inputs[c], 0, CHUNK, 0);
                    left -= got;
                }
            }
        }
        if (v.output) {
            size_t bytes = std::min(v.area[0].size(), (size_t)(2 * (g_rate / g_frequency)));
            for (u32 c = 0; c < v.channels; ++c) {
                for (size_t i = 0; i < bytes; i += 2) v.played[c].push_back((s16)(v.area[c][i] | v.area[c][i + 1] << 8));
                v.area[c].erase(v.area[c].begin(), v.area[c].begin() + (s64)bytes);
            }
        }
    }
}

u32 work_size(u32 channels, u32 sectors) { return 16576 * channels + 292 + 2048 * sectors + 63; }

class AdxPlayTest : public ::testing::Test {
protected:
    // Fresh guest memory and tables for each case.
    void start() {
        alloc_guest_ram();
        h.reset_context();
        adx_test::g_files.clear();
        adx_test::g_fake_files.clear();
        adx_test::g_read_latency = 1;  // a read finishes one status query later
        g_release_index = 0;
        g_voices.clear();
        g_reports.clear();
        std::vector<GuestFunctionRecord> records(g_adx_play_guest_tables.table[0],
                                                 g_adx_play_guest_tables.table[0] + g_adx_play_guest_tables.count[0]);
        // The CRI file system's seamless list, server manager and CRI print, and PS2RNA.
        std::map<u32, GuestFunction> fakes;
        for (u32 a : {0x002619C0u, 0x00261B48u, 0x00261B98u, 0x00261BC8u, 0x00261D60u, 0x00261DA0u, 0x00261E08u,
                      0x00261ED0u, 0x00261F30u, 0x00261F60u, 0x002621E8u, 0x002622F8u, 0x00262360u, 0x00262428u,
                      0x002624A8u, 0x00264E38u, 0x00265298u, 0x00265380u, 0x002653C8u, 0x00265618u, 0x00265980u,
                      0x002659C8u, 0x00265A70u, 0x00265AB0u, 0x00265B00u, 0x00265BC8u, 0x00265BF8u, 0x00265C28u,
                      0x00265C60u, 0x00265C90u, 0x00265D50u, 0x00265F60u, 0x00265F78u, 0x00269118u, 0x00269130u})
            fakes[a] = fake_nothing;
        fakes[0x00261A40] = fake_list_create;
        fakes[0x00264EF8] = fake_voice_create;
        fakes[0x00265428] = fake_voice_transfer;
        fakes[0x002654C0] = fake_voice_output;
        fakes[0x00265558] = fake_voice_flush;
        fakes[0x00265650] = fake_voice_queued;
        fakes[0x002656B8] = fake_voice_free;
        fakes[0x002658D8] = fake_voice_server;
        fakes[0x002659F8] = fake_voice_rate;
        fakes[0x00269CD0] = fake_test_and_set;
        for (u32 a : {0x00269248u, 0x002692F0u, 0x0024E8D0u}) fakes[a] = fake_report;
        for (const auto& [address, fn] : fakes) records.push_back({address, 4, fn, "fake"});
        h.install(std::move(records));
        // The guest program's data: the Sj buffers' interface tables, the end-of-input jump table
        // (file modes wait for the file's end, memory has it at once, an Sj start never), the ADX
        // code nibbles, the stream layer's playback range and the file starts' end position: past any
        // file (a negative one would take the length the stream has before its file is bound, 0).
        const u32 ring[12] = {0, 0, 0, 0x00266C50, 0x00266D08, 0x00266D20, 0x00266E20, 0x002671F0, 0x00267020, 0x00266DD0,
                              0x00266D10, 0x00267420};
        const u32 memory[12] = {0, 0, 0, 0x00266220, 0x002662D8, 0x00266418, 0x002664F8, 0x00266728, 0x00266638, 0x002664B0,
                                0x00266368, 0x00266878};
        for (u32 i = 0; i < 12; ++i) {
            st<u32>(ctx(), 0x00406938 + 4 * i, ring[i]);
            st<u32>(ctx(), 0x00406450 + 4 * i, memory[i]);
        }
        const u32 end_of_input[5] = {0x002597F8, 0x002597F8, 0x00259820, 0x00259828, 0x002597F8};
        for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), 0x004AB9D0 + 4 * i, end_of_input[i]);
        for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
        st<s32>(ctx(), 0x003F91F8, 16);
        st<s32>(ctx(), adxt_end_position, 0x7FFFFFFF);
        call(ctx(), func_00252CD0, 0);
        call(ctx(), func_0024EEB8, 0);
        call(ctx(), func_00256740, 0, (u32)g_frequency);
    }
    void TearDown() override { g_release_index = -1; }
    GuestContext* ctx() { return &h.ctx; }
    void put_bytes(u32 address, const std::vector<u8>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) st<u8>(ctx(), address + (u32)i, bytes[i]);
    }
    // Feeds the bytes into the ring, as much as its free space takes; the count fed.
    size_t feed(u32 sj, const std::vector<u8>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            sj_get(ctx(), sj, 0, (s32)(bytes.size() - done), CHUNK, 0);
            u32 at = SjChunk::address.get(ctx(), CHUNK);
            s32 n = SjChunk::count.get(ctx(), CHUNK);
            if (n <= 0) break;
            for (s32 i = 0; i < n; ++i) st<u8>(ctx(), at + (u32)i, bytes[done + (size_t)i]);
            sj_put(ctx(), sj, 1, CHUNK, 0);
            done += (size_t)n;
        }
        return done;
    }
    enum Source { MEMORY, SJ, FILE };
    // A handle made and started on the file's bytes from the source (an Sj start over a ring of
    // `ring` bytes, which the passes feed).
    u32 play(const AdxFile& file, Source source, u32 ring = 0) {
        source_ = source;
        bytes_ = file.bytes();
        fed_ = 0;
        u32 hd = call(ctx(), func_00254B58, 0, file.channels, WORK, work_size(file.channels, 16));
        EXPECT_NE(hd, 0u);
        if (source == MEMORY) {
            put_bytes(FILE_DATA, bytes_);
            call(ctx(), func_00258200, 0, hd, FILE_DATA);
        } else if (source == SJ) {
            sj_ = call(ctx(), func_00266B28, 0, SJ_BUF, ring, EXTRA);
            EXPECT_NE(sj_, 0u);
            call(ctx(), func_00255470, 0, hd, sj_);
        } else {
            adx_test::g_files["VOICE.ADX"] = bytes_;
            const char name[] = "VOICE.ADX";
            for (u32 i = 0; i < sizeof name; ++i) st<u8>(ctx(), FILE_DATA + i, (u8)name[i]);
            call(ctx(), func_002581E0, 0, hd, FILE_DATA);
        }
        return hd;
    }
    // One server pass, after the file server's pass (as its thread runs it) or the feeding of at
    // most `chunk` more bytes into an Sj start's ring.
    void pass(u32 chunk = 0) {
        if (source_ == FILE) call(ctx(), func_00253DE0, 0);
        if (source_ == SJ && fed_ < bytes_.size()) {
            std::vector<u8> part(bytes_.begin() + (s64)fed_, bytes_.begin() + (s64)std::min(bytes_.size(), fed_ + chunk));
            fed_ += feed(sj_, part);
        }
        call(ctx(), func_00256E30, 0);
    }
    testing_support::GuestHarness h;
    Source source_ = MEMORY;
    std::vector<u8> bytes_;
    size_t fed_ = 0;
    u32 sj_ = 0;
};

// The reference: each channel's blocks decoded in turn from a zero history with the prediction
// of a 500 Hz cutoff at 44100 Hz.
std::vector<s16> reference(const AdxFile& file, u32 c) {
    s32 low[16], p1 = 0, p2 = 0;
    for (u32 i = 0; i < 16; ++i) low[i] = i < 8 ? (s32)i : (s32)i - 16;
    u32 stride = 18 * file.channels;
    std::vector<s16> out = adx_test::reference_decode(file.blocks.data() + 18 * c, (u32)file.blocks.size() / stride, stride,
                                                      7334, -3283, low, &p1, &p2);
    out.resize(file.total);
    return out;
}

TEST_F(AdxPlayTest, AStreamPlaysFromStartToEndAsTheReferenceDecodesIt) {
    struct Case {
        u32 channels, blocks, total;
        Source source;
        u32 chunk;  // bytes fed per pass in an Sj start, as far as the ring's free space takes them
        u32 ring;   // the input ring's size
    } cases[] = {
        {1, 200, 6400, MEMORY, 0, 0},          // whole blocks
        {2, 150, 4790, MEMORY, 0, 0},          // the last block cut short
        {2, 400, 12800, SJ, 4096, 0x1000},     // the input ring wraps several times
        {1, 90, 2870, SJ, 700, 0x800},         // chunks that end inside blocks
        {2, 1200, 38390, FILE, 0, 0},          // read by sectors into the handle's 16-sector ring
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.channels << " channels, " << k.total << " samples, source " << k.source);
        start();
        AdxFile file;
        file.channels = k.channels;
        file.total = k.total;
        file.blocks = adx_test::random_blocks(k.blocks * k.channels, k.blocks + k.channels);
        u32 hd = play(file, k.source, k.ring);
        int passes = 0;
        for (; passes < 2000 && AdxtHandle::status.get(ctx(), hd) != 5; ++passes) pass(k.chunk);
        ASSERT_EQ(AdxtHandle::status.get(ctx(), hd), 5) << "after " << passes << " passes";
        EXPECT_TRUE(g_reports.empty());
        ASSERT_EQ(g_voices.size(), 1u);
        const Voice& v = g_voices.begin()->second;
        EXPECT_FALSE(v.output);
        EXPECT_TRUE(v.flushed);
        EXPECT_EQ(v.rate, 44100);
        for (u32 c = 0; c < k.channels; ++c) {
            SCOPED_TRACE(c);
            std::vector<s16> want = reference(file, c);
            ASSERT_GE(v.played[c].size(), want.size());
            EXPECT_EQ(std::vector<s16>(v.played[c].begin(), v.played[c].begin() + want.size()), want);
            // What follows is the silence the handle drains with.
            for (size_t i = want.size(); i < v.played[c].size(); ++i) ASSERT_EQ(v.played[c][i], 0) << i;
        }
    }
}

// A looping stream plays up to its loop end, then the loop again and again, each lap decoded
// from the history the loop start had. The file is laid out as looping ADX files are, its header
// padded so that the loop starts on a sector, and its loop ends past the handle's first read, so
// that its reading is sent back to the loop start's sector when it reaches the loop end's.
TEST_F(AdxPlayTest, ALoopingStreamRepeatsItsLoopFromTheLoopStartsHistory) {
    struct Case {
        u32 channels;
        Source source;
        u32 blocks, loop_start, loop_end;
        u16 header_offset;  // room for the loop section and the copyright behind it, or more
        int passes, laps;
    } cases[] = {
        {1, MEMORY, 200, 640, 3200, 0x3C, 40, 8},
        {2, MEMORY, 200, 640, 3200, 0x3C, 40, 8},
        {2, FILE, 1250, 3200, 32000, 4096 - 3600 - 4, 120, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.channels << " channels, source " << k.source);
        start();
        AdxFile file;
        file.channels = k.channels;
        file.total = 32 * k.blocks;
        file.loop = true;
        file.header_offset = k.header_offset;
        file.loop_start = k.loop_start;
        file.loop_end = k.loop_end;
        file.blocks = adx_test::random_blocks(k.blocks * k.channels, 5 + k.channels);
        u32 hd = play(file, k.source);
        for (int i = 0; i < k.passes; ++i) pass();
        EXPECT_TRUE(g_reports.empty());
        EXPECT_EQ(AdxtHandle::status.get(ctx(), hd), 3);
        EXPECT_GE(AdxtHandle::loop_count.get(ctx(), hd), k.laps);
        ASSERT_EQ(g_voices.size(), 1u);
        const Voice& v = g_voices.begin()->second;
        ASSERT_GE(v.played[0].size(), k.loop_end + (u32)(k.laps - 1) * (k.loop_end - k.loop_start));
        for (u32 c = 0; c < k.channels; ++c) {
            SCOPED_TRACE(c);
            std::vector<s16> decoded = reference(file, c), want;
            for (u32 i = 0; want.size() < v.played[c].size(); ++i)
                want.push_back(decoded[i < k.loop_end ? i : k.loop_start + (i - k.loop_end) % (k.loop_end - k.loop_start)]);
            EXPECT_EQ(v.played[c], want);
        }
    }
}

}  // namespace
