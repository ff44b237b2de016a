// The VIF command interpreter: stream cutting across blocks and tags, double buffering, program
// starts, MPG bookkeeping, DIRECT and the record's file form.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixtures/vu_asm.h"
#include "tests/vu/vu_test_support.h"
#include "vu/vif.h"

namespace {

using namespace vuasm;
using vutest::reset_vu;

struct DirectCapture {
    static std::vector<std::vector<u32>>* packets;
    static void capture(const u8* data, u32 qwords) {
        std::vector<u32> words(qwords * 4);
        memcpy(words.data(), data, qwords * 16);
        packets->push_back(words);
    }
    std::vector<std::vector<u32>> seen;
    void (*previous)(const u8*, u32);
    DirectCapture() : previous(vif1_direct) {
        packets = &seen;
        vif1_direct = capture;
    }
    ~DirectCapture() { vif1_direct = previous; }
};
std::vector<std::vector<u32>>* DirectCapture::packets;

void feed(int unit, std::vector<u32> words) { vif_feed(&g_vif[unit], words.data(), (unsigned)words.size()); }

class Vif : public ::testing::Test {
protected:
    void SetUp() override { reset_vu(); }
};

TEST_F(Vif, CommandDataIsGatheredAcrossBlocks) {
    // STROW as the last word of one block takes its data from the next.
    feed(1, {vif(0x00, 0, 0), vif(0x00, 0, 0), vif(0x00, 0, 0), vif(0x30, 0, 0)});
    EXPECT_EQ(g_vif[1].pending, vif(0x30, 0, 0));
    feed(1, {1, 2, 3});
    EXPECT_EQ(g_vif[1].gathered, 3u);
    feed(1, {4, vif(0x05, 0, 1), 0, 0});
    EXPECT_EQ(g_vif[1].pending, 0xFFFFFFFFu);
    EXPECT_EQ(g_vif[1].row[0], 1u);
    EXPECT_EQ(g_vif[1].row[3], 4u);
    EXPECT_EQ(g_vif[1].mode, 1u);  // the word after the data is a command again
    // The interrupt bit changes nothing.
    feed(1, {vif(0x01, 0, 0x0402) | 0x80000000u});
    EXPECT_EQ(g_vif[1].cl, 2u);
    EXPECT_EQ(g_vif[1].wl, 4u);
    EXPECT_EQ(g_vif[1].counters[0x01], 1u);
    EXPECT_EQ(g_vif[1].counters[0x00], 5u);  // the zero words after the STMOD are NOPs
}

TEST_F(Vif, DirectStartsAtTheNextQuadword) {
    DirectCapture cap;
    // DIRECT at word 1 skips words 2 and 3 and takes its packet from the next quadword.
    feed(1, {vif(0x00, 0, 0), vif(0x50, 0, 1), 0xDEAD, 0xBEEF, 10, 11, 12, 13, vif(0x05, 0, 2), 0, 0, 0});
    ASSERT_EQ(cap.seen.size(), 1u);
    EXPECT_EQ(cap.seen[0], (std::vector<u32>{10, 11, 12, 13}));
    EXPECT_EQ(g_vif[1].mode, 2u);
    // DIRECT in a DMA tag takes its packet from the following DMA data.
    u32 tag[2] = {vif(0x00, 0, 0), vif(0x51, 0, 2)};
    vif_feed_tag(1, tag);
    EXPECT_EQ(g_vif[1].pending, vif(0x51, 0, 2));
    feed(1, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(cap.seen.size(), 2u);
    EXPECT_EQ(cap.seen[1], (std::vector<u32>{1, 2, 3, 4, 5, 6, 7, 8}));
    // VIF0 accepts DIRECT and drops it.
    feed(0, {vif(0x50, 0, 1), 0, 0, 0, 1, 2, 3, 4});
    EXPECT_EQ(cap.seen.size(), 2u);
    EXPECT_EQ(g_vif[0].counters[0x50], 1u);
}

TEST_F(Vif, OversizedDirectDropsTheRestOfTheBlock) {
    DirectCapture cap;
    testing::internal::CaptureStderr();
    feed(1, {vif(0x50, 0, 0), vif(0x05, 0, 1), 0, 0});
    feed(1, {vif(0x05, 0, 2)});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("VIF1: command 50000000 wants 262144 words, dropped"), std::string::npos) << err;
    EXPECT_EQ(g_vif[1].mode, 2u);  // the STMOD of the dropped block never ran; the next block's did
    EXPECT_TRUE(cap.seen.empty());
}

TEST_F(Vif, UnpackWordCounts) {
    // Each UNPACK is followed by exactly the words it reads, then an STMOD that must run.
    struct Case {
        u32 cycle, command, words;
    } cases[] = {
        {0x0101, vif(0x6C, 0, 0), 1024},    // V4-32, NUM 0: 256 vectors
        {0x0101, vif(0x6F, 3, 0), 2},       // V4-5, NUM 3: 48 bits rounded up
        {0x0401, vif(0x6C, 10, 0), 12},     // filling CL 1, WL 4, NUM 10: 3 vectors
        {0x0101, vif(0x69, 3, 0), 5},       // V3-16: 3 x 48 bits
        {0x0000, vif(0x62, 5, 0), 2},       // S-8
    };
    for (const Case& c : cases) {
        reset_vu();
        std::vector<u32> words = {vif(0x01, 0, c.cycle), c.command};
        words.resize(words.size() + c.words, 0x01010101);
        words.push_back(vif(0x05, 0, 1));
        feed(1, words);
        EXPECT_EQ(g_vif[1].mode, 1u) << std::hex << c.command;
        EXPECT_EQ(g_vif[1].pending, 0xFFFFFFFFu);
    }
}

TEST_F(Vif, UnknownCommandsAreCountedAndReportedOnce) {
    testing::internal::CaptureStderr();
    feed(1, {vif(0x08, 0, 0), vif(0x08, 0, 0), vif(0x09, 0, 0)});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("VIF1: unknown command 08"), std::string::npos);
    EXPECT_EQ(err.find("unknown command 08", err.find("unknown command 08") + 1), std::string::npos);
    EXPECT_EQ(g_vif[1].counters[0x08], 2u);
    EXPECT_EQ(g_vif[1].counters[0x09], 1u);
}

TEST_F(Vif, DoubleBufferedProgramStarts) {
    // Micro memory: an E-bit NOP at pair 0 and pair 2.
    vutest::load_pairs(1, 0, {pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)});
    feed(1, {vif(0x03, 0, 0x000), vif(0x02, 0, 0x200), vif(0x04, 0, 0x123), vif(0x14, 0, 0)});
    EXPECT_EQ(vu1_top, 0x000u);
    EXPECT_EQ(vu1_itop, 0x123u);
    EXPECT_EQ(g_vif[1].tops, 0x200u);
    EXPECT_EQ(g_vu[1].pc, 16u);
    feed(1, {vif(0x15, 0, 0)});  // MSCALF behaves as MSCAL
    EXPECT_EQ(vu1_top, 0x200u);
    EXPECT_EQ(g_vif[1].tops, 0x000u);
    // MSCNT continues at the stored pc: the pair after the delay slot.
    feed(1, {vif(0x17, 0, 0)});
    EXPECT_EQ(g_vu[1].pc, 32u);
    EXPECT_EQ(vu1_top, 0x000u);
    // BASE in between resets the flag and TOPS.
    feed(1, {vif(0x03, 0, 0x040), vif(0x14, 0, 0)});
    EXPECT_EQ(vu1_top, 0x040u);
    EXPECT_EQ(g_vif[1].tops, 0x240u);
    // VIF0 has no double buffering.
    vutest::load_pairs(0, 0, {pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)});
    feed(0, {vif(0x03, 0, 0x010), vif(0x14, 0, 0)});
    EXPECT_EQ(g_vif[0].tops, 0x010u);
    EXPECT_EQ(g_vif[0].dbf, 0u);
    EXPECT_EQ(vu1_top, 0x040u);
    EXPECT_EQ(g_vu[0].pc, 16u);
}

TEST_F(Vif, MpgInvalidatesOnlyWhatChanged) {
    std::vector<u32> mpg = {vif(0x4A, 2, 4), LNOP, UNOP | EBIT, LNOP, UNOP};
    feed(1, mpg);
    EXPECT_EQ(memcmp(vu1_micro + 32, mpg.data() + 1, 16), 0);
    feed(1, {vif(0x14, 0, 4)});  // decodes pairs 4 and 5
    ASSERT_TRUE(vu_decoded[1][4].valid);
    vu_micro_changed[1] = 0;
    feed(1, mpg);  // the same words again
    EXPECT_TRUE(vu_decoded[1][4].valid);
    EXPECT_EQ(vu_micro_changed[1], 0);
    mpg[1] = iaddiu(1, 0, 7);
    feed(1, mpg);
    EXPECT_FALSE(vu_decoded[1][4].valid);
    EXPECT_FALSE(vu_decoded[1][5].valid);  // the whole range of a changing MPG
    EXPECT_EQ(vu_micro_changed[1], 1);
    // The address wraps inside micro memory: VU0 has 4 KiB.
    feed(0, {vif(0x4A, 1, 0x200), 0x11111111, 0x22222222});
    u32 w[2];
    memcpy(w, vu0_micro, 8);
    EXPECT_EQ(w[0], 0x11111111u);
    EXPECT_EQ(w[1], 0x22222222u);
}

TEST_F(Vif, CommandStatisticsLine) {
    feed(1, {vif(0x01, 0, 0x0101), vif(0x01, 0, 0x0101), vif(0x00, 0, 0)});
    testing::internal::CaptureStderr();
    vif_command_stats();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("VIF1 commands: 00:1 01:2\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("VIF0 commands"), std::string::npos);
}

TEST_F(Vif, StateFileRoundTripAndBadRecords) {
    feed(1, {vif(0x01, 0, 0x0302), vif(0x30, 0, 0), 5, 6});  // STROW half gathered
    FILE* f = tmpfile();
    ASSERT_TRUE(f);
    ASSERT_EQ(vif1_state_io(f, 1), 1);
    VifState saved = g_vif[1];
    reset_vu();
    rewind(f);
    ASSERT_EQ(vif1_state_io(f, 0), 1);
    EXPECT_EQ(memcmp(&saved, &g_vif[1], sizeof saved), 0);
    feed(1, {7, 8});  // the recording continues the half-gathered command
    EXPECT_EQ(g_vif[1].row[3], 8u);

    // A record claiming more words than the payload holds loses its pending command.
    saved.needed = 0x20000;
    rewind(f);
    fwrite(&saved, sizeof saved, 1, f);
    rewind(f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vif1_state_io(f, 0), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_vif[1].pending, 0xFFFFFFFFu);
    feed(1, std::vector<u32>(4, 0x01020304));  // no overflow: read as commands
    // A short read clears the counters and fails.
    rewind(f);
    ASSERT_EQ(ftruncate(fileno(f), 1000), 0);
    EXPECT_EQ(vif1_state_io(f, 0), 0);
    for (u64 c : g_vif[1].counters) EXPECT_EQ(c, 0u);
    fclose(f);
}

}  // namespace
