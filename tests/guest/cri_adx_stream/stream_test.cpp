// The stream file layer over the fixture's cvFs: binding, the open and the range fixed against
// the file, reads into a ring up to the reload threshold, the end call-back, read limits, stops,
// retries and their limit, and the plain setters and utilities.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;
using namespace AdxStreamHandle;

constexpr u32 RING = 0x00500000, END_CB = 0x01A00000;

std::vector<u8> pattern(u32 bytes) {
    std::vector<u8> b(bytes);
    for (u32 i = 0; i < bytes; ++i) b[i] = (u8)(i / 2048 + i * 13);
    return b;
}

// An end call-back that moves the position back to 0, as a loop does.
void end_cb(GuestContext* ctx, u32 entry) {
    Call c{entry, {arg<0>(ctx)}};
    g_calls.push_back(c);
    if (g_results[END_CB]) call(ctx, func_00253400, 0, arg<0>(ctx), 0u);
}

class StreamTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        st<s32>(ctx(), 0x003F91F4, 0);
        st<s32>(ctx(), 0x003F91F8, 4);
        st<s32>(ctx(), 0x003F91FC, 36);
        st<s32>(ctx(), 0x003F9200, 4);
        st<s32>(ctx(), 0x003F9208, -1);
        fake(END_CB, end_cb, "end_cb");
        call(ctx(), func_00252CD0, 0);
        sj = ring(RING, 8 * 2048, 0);
        h = call(ctx(), func_00253020, 0, sj, 0u);
        g_files["MUSIC.ADX"] = pattern(20 * 2048 + 100);
        name = put_string("MUSIC.ADX");
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) call(ctx(), func_00253DB8, 0);
    }
    // Binds and opens the range; the end position is the user's to set (the whole length here).
    void bind(s32 start, s32 sectors) {
        call(ctx(), func_00253138, 0, h, name, 0u, (u32)start, (u32)sectors);
        step();
        call(ctx(), func_00253770, 0, h, (u32)-1);
    }
    u32 sj = 0, h = 0, name = 0;
};

TEST_F(StreamTest, HandlesFromTheirRanges) {
    EXPECT_EQ(h, (u32)adx_stream_table);
    EXPECT_EQ(playback_kind.get(ctx(), h), 1);
    EXPECT_EQ(buffer_bytes.get(ctx(), h), 8 * 2048);
    EXPECT_EQ(max_read_sectors.get(ctx(), h), 512);
    for (int i = 0; i < 3; ++i) EXPECT_NE(call(ctx(), func_00253020, 0, 0u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_00253020, 0, 0u, 0u), 0u);  // range 1 holds four
    u32 file_handle = call(ctx(), func_00253020, 0, 0u, 256u);
    EXPECT_EQ(file_handle, (u32)adx_stream_table + 36 * AdxStreamHandle::SIZE);
    EXPECT_EQ(playback_kind.get(ctx(), file_handle), 0);
    call(ctx(), func_00252CB0, 0, 8u);
    EXPECT_EQ(ld<s32>(ctx(), 0x003F91FC), 32);
    call(ctx(), func_002530B0, 0, h);
    EXPECT_EQ(used.get(ctx(), h), 0);
    EXPECT_EQ(call(ctx(), func_00253020, 0, sj, 0u), h);
}

TEST_F(StreamTest, WholeFileReadAheadToTheReloadThreshold) {
    bind(0, 0xFFFFF);
    EXPECT_EQ(open_request.get(ctx(), h), 0);
    EXPECT_EQ(file_open.get(ctx(), h), 1);
    EXPECT_EQ(length_sectors.get(ctx(), h), 21);
    EXPECT_EQ(length_bytes.get(ctx(), h), 20 * 2048 + 100);
    call(ctx(), func_00253FC8, 0, h, 4u * 2048, 3u * 2048);  // reload below 4 sectors, 3 a request
    EXPECT_EQ(end_position.get(ctx(), h), 21);
    call(ctx(), func_002534F0, 0, h);
    EXPECT_EQ(status.get(ctx(), h), READING);
    step(4);
    EXPECT_EQ(sj_bytes(sj, 1), 6 * 2048);  // read while fewer than 4 sectors were buffered
    EXPECT_EQ(count_calls(k_cvfs + 5), 2u);
    std::vector<u8> got = sj_drain(sj);
    std::vector<u8> want = pattern(6 * 2048);
    EXPECT_EQ(got, want);
    for (int i = 0; i < 20 && status.get(ctx(), h) == READING; ++i) {
        step();
        sj_drain(sj);
    }
    EXPECT_EQ(status.get(ctx(), h), END);
    EXPECT_EQ(position.get(ctx(), h), 21);
    EXPECT_EQ(bytes_read.get(ctx(), h), 21 * 2048);
}

TEST_F(StreamTest, RangesCutToTheFile) {
    bind(18, 10);  // runs past the 21 sectors: cut to 3
    EXPECT_EQ(length_sectors.get(ctx(), h), 3);
    EXPECT_EQ(length_bytes.get(ctx(), h), 3 * 2048);
    call(ctx(), func_002532C8, 0, h);
    step();
    EXPECT_EQ(file_open.get(ctx(), h), 0);
    EXPECT_EQ(count_calls(k_cvfs + 2), 1u);
    bind(40, 5);  // a start beyond the file moves to its end, with nothing to read
    EXPECT_EQ(start_sector.get(ctx(), h), 21);
    EXPECT_EQ(length_sectors.get(ctx(), h), 0);
    call(ctx(), func_002534F0, 0, h);
    EXPECT_EQ(status.get(ctx(), h), END);
    // The position is limited to the length.
    EXPECT_EQ(call(ctx(), func_00253400, 0, h, 9u), 0u);
}

TEST_F(StreamTest, EndCallbackAndReadLimit) {
    bind(0, 0xFFFFF);
    call(ctx(), func_00253710, 0, h, END_CB, h);
    call(ctx(), func_00253770, 0, h, 2u);  // reads stop at sector 2, where the call-back fires
    call(ctx(), func_002534F0, 0, h);
    step(3);
    ASSERT_EQ(count_calls(END_CB), 1u);
    EXPECT_EQ(calls_to(END_CB)[0].a[0], h);
    EXPECT_EQ(position.get(ctx(), h), 2);
    step(3);
    EXPECT_EQ(position.get(ctx(), h), 2);  // at the end position nothing is asked
    // A call-back that moves the position back keeps the handle reading.
    sj_drain(sj);
    g_results[END_CB] = 1;
    call(ctx(), func_00253770, 0, h, 21u);
    call(ctx(), func_00253400, 0, h, 19u);
    step(2);
    EXPECT_EQ(status.get(ctx(), h), READING);
    EXPECT_EQ(position.get(ctx(), h), 0);
    // A start with a limit ends after that many sectors.
    call(ctx(), func_00253690, 0, h);
    call(ctx(), func_00253710, 0, h, 0u, 0u);
    sj_drain(sj);
    call(ctx(), func_00253400, 0, h, 0u);
    call(ctx(), func_00253568, 0, h, 3u);
    for (int i = 0; i < 10 && status.get(ctx(), h) == READING; ++i) step();
    EXPECT_EQ(status.get(ctx(), h), END);
    EXPECT_EQ(bytes_read.get(ctx(), h), 3 * 2048);
}

TEST_F(StreamTest, StopDuringARead) {
    bind(0, 0xFFFFF);
    g_read_latency = 3;
    call(ctx(), func_002534F0, 0, h);
    step();
    EXPECT_EQ(read_busy.get(ctx(), h), 1);
    call(ctx(), func_002535F8, 0, h);
    EXPECT_EQ(status.get(ctx(), h), READING);  // until the read is collected
    EXPECT_EQ(stop_pending.get(ctx(), h), 1);
    call(ctx(), func_00253690, 0, h);  // stop and wait runs the server pass itself
    EXPECT_EQ(status.get(ctx(), h), STOPPED);
    EXPECT_EQ(SjChunk::address.get(ctx(), h + CHUNK), 0u);
    EXPECT_EQ(sj_bytes(sj, 1) + sj_bytes(sj, 0), 8 * 2048);  // the collected read is in the buffer
}

TEST_F(StreamTest, FailedReadsAndTheRetryLimit) {
    bind(0, 0xFFFFF);
    g_read_fails = true;
    st<s32>(ctx(), 0x003F9208, 2);
    call(ctx(), func_002534F0, 0, h);
    for (int i = 0; i < 20 && status.get(ctx(), h) == READING; ++i) step();
    EXPECT_EQ(status.get(ctx(), h), FAILED);
    EXPECT_EQ(count_calls(k_cvfs + 5), 3u);  // the first and two retries
    EXPECT_EQ(sj_bytes(sj, 0), 8 * 2048);    // every chunk is back: no request after the limit
    step(3);
    EXPECT_EQ(count_calls(k_cvfs + 5), 3u);
    // A missing file: the open fails with the message and the name.
    put_bytes(0x004AAFE0, {'n', 'o', ' ', 0});
    call(ctx(), func_00253138, 0, h, put_string("NONE.ADX"), 0u, 0u, 1u);
    call(ctx(), func_002532C8, 0, h);
    step();
    call(ctx(), func_00253138, 0, h, put_string("NONE.ADX"), 0u, 0u, 1u);
    step();
    EXPECT_EQ(status.get(ctx(), h), FAILED);
    EXPECT_EQ(g_errors.back(), "no NONE.ADX");
}

TEST_F(StreamTest, SettersAndUtilities) {
    g_files["A.BIN"] = std::vector<u8>(2049);
    g_files["B.BIN"] = std::vector<u8>(2048);
    g_files["C.BIN"] = {};
    u32 out = 0x00370000;
    struct Case {
        const char* name;
        u32 sectors;
    } cases[] = {{"A.BIN", 2}, {"B.BIN", 1}, {"C.BIN", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(call(ctx(), func_00254228, 0, put_string(c.name), out), 1u);
        EXPECT_EQ(ld<u32>(ctx(), out), c.sectors) << c.name;
    }
    EXPECT_EQ(call(ctx(), func_00254400, 0, h, 5u), 5u * 2048);
    call(ctx(), func_00253770, 0, h, (u32)-1);
    EXPECT_EQ(end_position.get(ctx(), h), 5);
    call(ctx(), func_00254400, 0, h, (u32)-3);
    EXPECT_EQ(call(ctx(), func_00253400, 0, h, 9u), (u32)-3);
    u32 other = ring(0x00600000, 4096, 0);
    sj_feed(other, std::vector<u8>(1000, 0));
    EXPECT_EQ(call(ctx(), func_00254340, 0, h, other), 4096u);
    EXPECT_EQ(reload_bytes.get(ctx(), h), 4096);
    call(ctx(), func_002544B0, 0, 7u);
    EXPECT_EQ(ld<s32>(ctx(), 0x003F9208), 7);
    call(ctx(), func_002545E8, 0, 0u, put_string("cvfs says"));
    EXPECT_EQ(g_errors.back(), "cvfs says");
}

}  // namespace
