// ADX streams played from start to end through both halves of the ADX library, and looping
// ones lap after lap; what the modelled PS2RNA voice played is compared with a host decode of
// the hand-made file.
#include <gtest/gtest.h>

#include "guest/cri_adx_stream/cri_adx_stream.h"
#include "tests/guest/cri_adx/adx_reference.h"
#include "tests/guest/cri_adx_stream/play_fixture.h"

extern const GuestTableSet g_adx_play_guest_tables;

namespace {

using namespace guest;
using namespace adx_play;
using adx_test::AdxFile;

class AdxPlayTest : public ::testing::Test, public AdxPlay {
protected:
    AdxPlayTest() : AdxPlay(g_adx_play_guest_tables) {}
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
        {1, 200, 6400, FROM_MEMORY, 0, 0},          // whole blocks
        {2, 150, 4790, FROM_MEMORY, 0, 0},          // the last block cut short
        {2, 400, 12800, FROM_SJ, 4096, 0x1000},     // the input ring wraps several times
        {1, 90, 2870, FROM_SJ, 700, 0x800},         // chunks that end inside blocks
        {2, 1200, 38390, FROM_FILE, 0, 0},          // read by sectors into the handle's 16-sector ring
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.channels << " channels, " << k.total << " samples, source " << k.source);
        start();
        AdxFile file;
        file.channels = k.channels;
        file.total = k.total;
        file.blocks = adx_test::random_blocks(k.blocks * k.channels, k.blocks + k.channels);
        u32 hd = play(file, k.source, k.ring);
        ASSERT_NE(hd, 0u);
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
        {1, FROM_MEMORY, 200, 640, 3200, 0x3C, 40, 8},
        {2, FROM_MEMORY, 200, 640, 3200, 0x3C, 40, 8},
        {2, FROM_FILE, 1250, 3200, 32000, 4096 - 3600 - 4, 120, 2},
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
        ASSERT_NE(hd, 0u);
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
