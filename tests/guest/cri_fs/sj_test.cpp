// The Sj buffers: the chunk split, the class start-up, the ring buffer on both lines with wrap,
// the extra area and unget, the memory buffer, the chunk-list buffer in both modes, and tagged
// blocks.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

constexpr u32 BLOCK = 0x00600000;  // the buffers' data
constexpr u32 CHUNK = 0x00500000;  // an SjChunk of the test

class SjTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        install_error_callback();
        for (u32 i = 0; i < 2048; ++i) st<u8>(ctx(), BLOCK + i, (u8)i);
    }
    void chunk(u32 address, s32 count, u32 at = CHUNK) { sj_chunk_set(ctx(), at, address, count); }
    std::pair<u32, s32> chunk_at(u32 at = CHUNK) { return {SjChunk::address.get(ctx(), at), SjChunk::count.get(ctx(), at)}; }
    u32 get(u32 sj, u32 line, s32 bytes) {
        sj_call(ctx(), sj, SjInterface::get, 0, line, (u32)bytes, CHUNK);
        return SjChunk::address.get(ctx(), CHUNK);
    }
    void put(u32 sj, u32 line) { sj_call(ctx(), sj, SjInterface::put, 0, line, CHUNK); }
    void unget(u32 sj, u32 line) { sj_call(ctx(), sj, SjInterface::unget, 0, line, CHUNK); }
    s32 bytes(u32 sj, u32 line) { return (s32)sj_call(ctx(), sj, SjInterface::bytes, 0, line); }
    // Sets the handle's error call-back to the recorder, which sees the code in $a1.
    void record_errors(u32 sj, u32 entry_slot) { sj_call(ctx(), sj, entry_slot, 0, 0x00090010u, 0xABu); }
    size_t ring_errors() { return count_calls(0x00090010); }
};

TEST_F(SjTest, SplitTakesTheFirstPartAndTheRestInPlaceOrNot) {
    struct Case {
        s32 count, n;
        s32 first, rest;
        bool rest_empty;
    } cases[] = {{100, 30, 30, 70, false}, {100, 100, 100, 0, true}, {100, 150, 100, 0, true}, {100, 0, 0, 100, false}};
    for (const Case& c : cases) {
        for (int aliasing = 0; aliasing < 3; ++aliasing) {
            u32 src = 0x00500100, first = aliasing == 1 ? src : 0x00500110, rest = aliasing == 2 ? src : 0x00500120;
            chunk(BLOCK, c.count, src);
            run(func_002683C8, src, (u32)c.n, first, rest);
            EXPECT_EQ(chunk_at(first), std::make_pair(BLOCK, c.first)) << c.n << " " << aliasing;
            EXPECT_EQ(chunk_at(rest), std::make_pair(c.rest_empty ? 0u : BLOCK + (u32)c.first, c.rest)) << c.n << " " << aliasing;
        }
    }
}

TEST_F(SjTest, ClassesClearTheirPoolOnlyOnTheFirstStartAndTheLastFinish) {
    run(func_00266A28);
    u32 sj = run(func_00266B28, BLOCK, 1024u, 0u);
    ASSERT_EQ(sj, 0x00406970u);
    run(func_00266A28);  // a second start leaves the handle
    run(func_00266AA8);
    EXPECT_EQ(ld<u32>(ctx(), sj + 4), 1u);
    run(func_00266AA8);
    EXPECT_EQ(ld<u32>(ctx(), sj + 4), 0u);
    EXPECT_EQ(ld<s32>(ctx(), 0x00406448), 0);  // the library's count went up and down with them
    run(func_00265F30);
    EXPECT_EQ(ld<s32>(ctx(), 0x00406448), -1);
}

TEST_F(SjTest, RingHandsOutFreeSpaceAndWrapsAtItsEnd) {
    u32 sj = run(func_00266B28, BLOCK, 1024u, 0u);
    EXPECT_EQ(bytes(sj, 0), 1024);
    EXPECT_EQ(bytes(sj, 1), 0);
    EXPECT_EQ(get(sj, 0, 1000), BLOCK);
    put(sj, 1);
    EXPECT_EQ(bytes(sj, 1), 1000);
    // Without an extra area a get near the end stops there.
    EXPECT_EQ(get(sj, 0, 100), BLOCK + 1000);
    EXPECT_EQ(chunk_at().second, 24);
    EXPECT_EQ(ld<s32>(ctx(), sj + 20), 0);  // the write position wrapped
    unget(sj, 0);
    EXPECT_EQ(ld<s32>(ctx(), sj + 20), 1000);
    EXPECT_EQ(bytes(sj, 0), 24);
    // A get of 0 changes nothing; reading the data line takes it in order.
    EXPECT_EQ(get(sj, 0, 0), BLOCK + 1000);
    EXPECT_EQ(get(sj, 1, 300), BLOCK);
    EXPECT_EQ(get(sj, 1, 300), BLOCK + 300);
    EXPECT_EQ(ld<s32>(ctx(), sj + 48), 600);  // line 1 taken
}

TEST_F(SjTest, PuttingIntoTheDataLineMirrorsTheExtraArea) {
    u32 sj = run(func_00266B28, BLOCK, 1024u, 256u);
    st<s32>(ctx(), sj + 20, 1000);  // the write position
    EXPECT_EQ(get(sj, 0, 100), BLOCK + 1000);
    EXPECT_EQ(chunk_at().second, 100);
    EXPECT_EQ(ld<s32>(ctx(), sj + 20), 76);
    put(sj, 1);
    for (u32 i = 0; i < 76; ++i) ASSERT_EQ(ld<u8>(ctx(), BLOCK + i), (u8)(1024 + i)) << i;
    EXPECT_EQ(ld<u8>(ctx(), BLOCK + 76), (u8)76);  // the rest of the ring is not touched

    // A chunk at the ring's start is mirrored into the extra area.
    chunk(BLOCK + 10, 300);
    for (u32 i = 0; i < 300; ++i) st<u8>(ctx(), BLOCK + 10 + i, 0xC0);
    put(sj, 1);
    EXPECT_EQ(ld<u8>(ctx(), BLOCK + 1024 + 10), 0xC0);
    EXPECT_EQ(ld<u8>(ctx(), BLOCK + 1024 + 255), 0xC0);
    EXPECT_NE(ld<u8>(ctx(), BLOCK + 1024 + 256), 0xC0);
}

TEST_F(SjTest, RingRefusesWhatDoesNotBelongToIt) {
    u32 sj = run(func_00266B28, BLOCK, 1024u, 0u);
    record_errors(sj, 40);
    EXPECT_EQ(get(sj, 0, 100), BLOCK);
    get(sj, 0, 100);
    chunk(BLOCK, 100);  // not the last chunk got
    unget(sj, 0);
    EXPECT_EQ(ring_errors(), 1u);
    EXPECT_EQ(calls_to(0x00090010)[0].a[1], (u32)-3);
    EXPECT_EQ(ld<s32>(ctx(), sj + 20), 200);
    EXPECT_EQ(ld<s32>(ctx(), sj + 40), 100);  // the taken counter still went down

    // Empty chunks are ignored; line 2 empties the chunk and reports.
    chunk(0, 100);
    put(sj, 1);
    chunk(BLOCK, 0);
    unget(sj, 1);
    EXPECT_EQ(ring_errors(), 1u);
    chunk(BLOCK, 10);
    put(sj, 2);
    EXPECT_EQ(chunk_at(), std::make_pair(0u, 0));
    EXPECT_EQ(bytes(sj, 2), 0);
    EXPECT_EQ(ring_errors(), 3u);

    // A chunk outside the ring is refused on the data line: nothing is copied or counted.
    st<u8>(ctx(), BLOCK, 0x11);
    chunk(BLOCK + 1000, 2000);
    put(sj, 1);
    chunk(0x00700000, 64);
    put(sj, 1);
    EXPECT_EQ(ring_errors(), 5u);
    EXPECT_EQ(bytes(sj, 1), 0);
    EXPECT_EQ(ld<u8>(ctx(), BLOCK), 0x11);

    // The readiness test.
    s32 out = 0;
    EXPECT_EQ(run(func_00267420, sj, 0u, 100u, CHUNK), 1u);
    out = ld<s32>(ctx(), CHUNK);
    EXPECT_EQ(out, 100);
    EXPECT_EQ(run(func_00267420, sj, 1u, 1u, CHUNK), 0u);
}

TEST_F(SjTest, ARingOfSizeZeroReportsAndHandsOutNothing) {
    for (u32 m : {0x004AE848u, 0x004AE858u, 0x004AE8B0u}) put_message(m);
    u32 sj = run(func_00266B28, BLOCK, 0u, 0u);
    chunk(0x1234, 5);
    get(sj, 0, 10);
    unget(sj, 0);
    EXPECT_EQ(chunk_at(), std::make_pair(0x1234u, 5));
    EXPECT_EQ(errors, (std::vector<std::string>{msg_text(0x004AE848) + msg_text(0x004AE858),
                                                msg_text(0x004AE8B0) + msg_text(0x004AE858)}));
}

TEST_F(SjTest, MemoryBufferIsReadOnceAndRewound) {
    run(func_00266010);
    u32 sj = run(func_00266110, BLOCK, 1000u);
    ASSERT_NE(sj, 0u);
    EXPECT_EQ(bytes(sj, 1), 1000);
    EXPECT_EQ(bytes(sj, 0), 0);
    EXPECT_EQ(get(sj, 1, 300), BLOCK);
    EXPECT_EQ(get(sj, 1, 300), BLOCK + 300);
    EXPECT_EQ(get(sj, 1, 300), BLOCK + 600);
    unget(sj, 1);  // the last chunk: no report
    EXPECT_EQ(ld<s32>(ctx(), sj + 16), 600);
    EXPECT_EQ(bytes(sj, 1), 400);
    get(sj, 1, 300);
    get(sj, 1, 300);
    EXPECT_EQ(chunk_at(), std::make_pair(BLOCK + 900, 100));
    get(sj, 1, 300);
    EXPECT_EQ(chunk_at(), std::make_pair(BLOCK + 1000, 0));
    run(func_00266368, sj, 0x00090010u, 1u);
    chunk(BLOCK, 300);  // not where the offset goes back to
    unget(sj, 1);
    EXPECT_EQ(count_calls(0x00090010), 1u);
    EXPECT_EQ(ld<s32>(ctx(), sj + 16), 700);
    chunk(BLOCK, 5000);
    unget(sj, 1);
    EXPECT_EQ(ld<s32>(ctx(), sj + 16), 0);
    EXPECT_EQ(bytes(sj, 1), 1000);
    get(sj, 0, 10);
    EXPECT_EQ(chunk_at(), std::make_pair(0u, 0));
    sj_call(ctx(), sj, SjInterface::reset, 0);
    EXPECT_EQ(ld<s32>(ctx(), sj + 16), 0);
}

TEST_F(SjTest, ChunkListJoinsAndSplitsInModeOneAndKeepsChunksWholeInModeZero) {
    u32 work = 0x00510000;
    u32 one = run(func_00267730, 1u, work, 256u);
    u32 zero = run(func_00267730, 0u, work + 256, 256u);
    ASSERT_NE(one, 0u);
    EXPECT_EQ(run(func_00268310, one), 16u);
    for (u32 sj : {one, zero}) {
        chunk(BLOCK, 100);
        put(sj, 1);
        chunk(BLOCK + 100, 50);
        put(sj, 1);
        EXPECT_EQ(bytes(sj, 1), 150);
    }
    EXPECT_EQ(run(func_00268238, one, 1u), 1u);
    EXPECT_EQ(run(func_00268238, zero, 1u), 2u);
    get(one, 1, 60);
    EXPECT_EQ(chunk_at(), std::make_pair(BLOCK, 60));
    EXPECT_EQ(bytes(one, 1), 90);
    get(zero, 1, 60);
    EXPECT_EQ(chunk_at(), std::make_pair(0u, 0));
    get(zero, 1, 100);
    EXPECT_EQ(chunk_at(), std::make_pair(BLOCK, 100));
    // Unget before the head joins it in mode 1.
    chunk(BLOCK + 40, 20);
    unget(one, 1);
    EXPECT_EQ(run(func_00268238, one, 1u), 1u);
    get(one, 1, 1000);
    EXPECT_EQ(chunk_at(), std::make_pair(BLOCK + 40, 110));
    // The readiness test: at least in mode 1, exactly in mode 0.
    chunk(BLOCK, 100);
    put(one, 2);
    put(zero, 2);
    EXPECT_EQ(run(func_00268108, one, 2u, 50u, CHUNK + 16), 1u);
    EXPECT_EQ(run(func_00268108, zero, 2u, 50u, CHUNK + 16), 0u);
    EXPECT_EQ(run(func_00268108, zero, 2u, 100u, CHUNK + 16), 1u);
    EXPECT_EQ(run(func_00268108, zero, 3u, 1u, CHUNK + 16), 0u);
    EXPECT_EQ(ld<s32>(ctx(), CHUNK + 16), 0);
}

TEST_F(SjTest, ChunkListRefusesBadLinesFullListsAndTinyWorkAreas) {
    EXPECT_EQ(run(func_00267730, 1u, 0x00510000u, 15u), 0u);  // no whole item
    u32 sj = run(func_00267730, 0u, 0x00510000u, 16u);         // one item
    ASSERT_NE(sj, 0u);
    run(func_002679B8, sj, 0x00090010u, 1u);
    chunk(BLOCK, 10);
    put(sj, 0);
    chunk(BLOCK + 100, 10);
    put(sj, 0);  // no free item: reported, dropped
    EXPECT_EQ(count_calls(0x00090010), 1u);
    EXPECT_EQ(bytes(sj, 0), 10);
    for (u32 line : {4u, (u32)-1}) {
        put(sj, line);
        EXPECT_EQ(bytes(sj, line), 0);
    }
    EXPECT_EQ(count_calls(0x00090010), 5u);
    // The count of a line outside the four is 0, not a read of another field.
    EXPECT_EQ(run(func_00268238, sj, 5u), 0u);
    EXPECT_EQ(run(func_00268238, sj, 0u), 1u);
}

TEST_F(SjTest, TaggedBlocksAreFoundByTagUntilTheStopTag) {
    const char digits[] = "0123456789ABCDEF";
    for (u32 i = 0; i < 16; ++i) st<u8>(ctx(), 0x0040B5A8 + i, (u8)digits[i]);
    for (u32 c = 0; c < 128; ++c) st<s32>(ctx(), 0x0040B5C0 + 4 * c, 0);
    for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), 0x0040B5C0 + 4 * (u32)digits[i], (s32)i);
    const u32 region = 0x00520000;
    chunk(region, 32, 0x00500200);
    put_string(0x00500300, "HEADERTAG");
    run(func_00268570, 0x00500200u, 0x00500300u);
    EXPECT_EQ(get_string(region), "HEADERT");
    EXPECT_EQ(get_string(region + 8), "0000010");
    chunk(region + 32, 20, 0x00500200);
    put_string(0x00500310, "SECOND");
    run(func_00268570, 0x00500200u, 0x00500310u);
    chunk(region, 52, 0x00500200);
    EXPECT_EQ(run(func_00268608, 0x00500200u, 0x00500310u, 0u, CHUNK), region + 32);
    EXPECT_EQ(chunk_at(), std::make_pair(region + 48, 4));
    EXPECT_EQ(run(func_00268608, 0x00500200u, 0x00500310u, 0x00500300u, CHUNK), 0u);
    EXPECT_EQ(chunk_at(), std::make_pair(0u, 0));
    EXPECT_EQ(run(func_00268608, 0x00500200u, 0x00500300u, 0x00500300u, CHUNK), region);
    // A length that does not move the walk on ends it instead of hanging.
    st<s32>(ctx(), 0x0040B5C0 + 4 * '!', -1);
    for (u32 i = 0; i < 7; ++i) st<u8>(ctx(), region + 8 + i, '!');
    chunk(region, 0x10000000, 0x00500200);
    EXPECT_EQ(run(func_00268608, 0x00500200u, 0x00500310u, 0u, CHUNK), 0u);
}

}  // namespace
