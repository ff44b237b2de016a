// Stream records and the work-area partition, byte-stream lanes, PCM rings, the stream module's
// shared operations and the timing record.
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {
namespace {

// Calls the stream functions on a zeroed handle in guest memory and checks the record fields,
// return codes and fake calls they leave behind. Streams come from func_002842B0, which carves one
// described work area into the eight records, from byte_stream(), which lays one stream over a
// fake ring, or from fields a test sets by hand. Positions are then placed close to a wrap or a
// limit before an operation runs, so one call shows both its normal path and its edge. Operations
// that lock are followed by a check that lock_depth is back at 0.
class SfdStreamsTest : public SfdTest {
public:
    // A work-area description: base, eight sizes, the unit of area 0.
    u32 description(u32 base, std::vector<u32> sizes, s32 unit) {
        // The description takes 48 bytes: the base at +4, the eight sizes from +8 to +39 and the
        // unit at +40. The words at +0 and +44 stay zero.
        u32 d = mem(48);
        st<u32>(ctx(), d + 4, base);
        // Sizes left out of the list become 0, so a short list describes a work area whose
        // remaining areas are absent.
        for (u32 k = 0; k < 8; ++k) st<u32>(ctx(), d + 8 + 4 * k, k < sizes.size() ? sizes[k] : 0);
        st<s32>(ctx(), d + 40, unit);
        return d;
    }
    u32 region() { return mem(SfdRegionDesc::size_of); }
};

// Each area starts where the sizes before it end, so an area of size 0 moves nothing. The sizes
// are all different where present, which makes a record that took its neighbour's area show up in
// the checks.
TEST_F(SfdStreamsTest, PartitionGivesEachRecordItsKindAndAreaByRunningSums) {
    u32 hn = new_handle(), records = sfd_stream(hn, 0);
    u32 base = 0x01400000;
    u32 d = description(base, {10000, 4096, 0, 100, 200, 300, 400, 500}, 2048);
    EXPECT_EQ(run(ctx(), func_002842B0, hn, records, d), 0u);
    // Stream 0: a ring of 8192 bytes with 1808 extra; stream 1: 2048 extra; stream 2 has none.
    u32 r0 = sfd_stream(hn, 0), r1 = sfd_stream(hn, 1), r2 = sfd_stream(hn, 2);
    EXPECT_EQ(SfdStreamRecord::kind.get(ctx(), r0), 5);
    // The ring gets the whole units that fit: 10000 / 2048 gives 4, so 4 x 2048 = 8192 bytes, and
    // the remaining 10000 - 8192 = 1808 become the extra.
    EXPECT_EQ(SfdStreamRecord::ring_size.get(ctx(), r0), 8192);
    EXPECT_EQ(SfdStreamRecord::extra.get(ctx(), r0), 1808);
    EXPECT_EQ(SfdStreamRecord::area.get(ctx(), r0), base);
    EXPECT_EQ(SfdStreamRecord::has_buffer.get(ctx(), r0), 1);
    EXPECT_EQ(SfdStreamRecord::area.get(ctx(), r1), base + 10000);
    // For stream 1 the extra is a fixed 2048 bytes taken off the area, not a remainder: 4096 -
    // 2048 = 2048.
    EXPECT_EQ(SfdStreamRecord::ring_size.get(ctx(), r1), 2048);
    EXPECT_EQ(SfdStreamRecord::kind.get(ctx(), r2), 4);
    EXPECT_EQ(SfdStreamRecord::has_buffer.get(ctx(), r2), 0);
    // The ring maker receives the ring size and the extra as its second and third arguments. Two
    // calls are expected because stream 2 has no area.
    auto rings = calls(0x266B28);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].arg(1), 8192u);
    EXPECT_EQ(rings[0].arg(2), 1808u);
    // Queues, PCM rings and the item record.
    u32 r3 = sfd_stream(hn, 3), r4 = sfd_stream(hn, 4), r7 = sfd_stream(hn, 7);
    EXPECT_EQ(SfdStreamRecord::kind.get(ctx(), r3), 1);
    // 10000 + 4096 + 0 = 14096: the empty area of stream 2 leaves the sum unchanged.
    EXPECT_EQ(SfdStreamRecord::queue_area.get(ctx(), r3), base + 14096);
    EXPECT_EQ(SfdStreamRecord::queue_pool.get(ctx(), r3), hn + SfdHandle::frame_records);
    EXPECT_EQ(SfdStreamRecord::kind.get(ctx(), r4), 2);
    // Area 3 adds its 100 bytes, so 14096 + 100 = 14196; the size of 200 is the fifth entry of the
    // list.
    EXPECT_EQ(SfdStreamRecord::pcm_area.get(ctx(), r4), base + 14196);
    EXPECT_EQ(SfdStreamRecord::pcm_area_size.get(ctx(), r4), 200);
    EXPECT_EQ(SfdStreamRecord::kind.get(ctx(), r7), 3);
    EXPECT_EQ(SfdStreamRecord::has_buffer.get(ctx(), r7), 1);
    // One stream each of kinds 5, 1 and 3: both owner fields start at 9 whatever the kind.
    for (u32 i : {0u, 3u, 7u}) {
        EXPECT_EQ(SfdStreamRecord::owner.get(ctx(), sfd_stream(hn, i)), 9);
        EXPECT_EQ(SfdStreamRecord::second_owner.get(ctx(), sfd_stream(hn, i)), 9);
    }
}

// Absent areas are no error, while an area too small for its extra, a unit of 0 and a failed ring
// each end the partition with a code.
TEST_F(SfdStreamsTest, PartitionWithoutAreasAndItsFailures) {
    u32 hn = new_handle(), records = sfd_stream(hn, 0);
    EXPECT_EQ(run(ctx(), func_002842B0, hn, records, description(0x01400000, {}, 2048)), 0u);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(SfdStreamRecord::kind.get(ctx(), sfd_stream(hn, i)), 4);
    EXPECT_EQ(SfdStreamRecord::has_buffer.get(ctx(), sfd_stream(hn, 3)), 0);
    // Stream 7 counts as having a buffer even with no area, because its items lie inside the
    // record itself, from +16 on.
    EXPECT_EQ(SfdStreamRecord::has_buffer.get(ctx(), sfd_stream(hn, 7)), 1);

    // Area 1 no larger than its 2048 extra bytes: the partition stops; later records keep theirs.
    u32 h2 = new_handle();
    // A value the partition does not give to stream 2 elsewhere, so finding it again proves that
    // the record was never reached.
    SfdStreamRecord::kind.set(ctx(), sfd_stream(h2, 2), 77);
    // Stream 0 passes with 4096 bytes, then stream 1 is left with 2048 - 2048 = 0 bytes for its
    // ring. The same code is returned and stored in the library's error record.
    EXPECT_EQ(run(ctx(), func_002842B0, h2, sfd_stream(h2, 0), description(0x01400000, {4096, 2048}, 2048)), 0xFF00040Cu);
    EXPECT_EQ(SfdStreamRecord::kind.get(ctx(), sfd_stream(h2, 2)), 77);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), sfd_library_errors), 0xFF00040Cu);

    // A unit of 0 is refused instead of dividing by it.
    u32 h3 = new_handle();
    // The partition of h2 had already made stream 0's ring before it failed, so the record of
    // calls must be emptied for the count of 0 below to speak for h3 alone.
    forget_calls();
    EXPECT_EQ(run(ctx(), func_002842B0, h3, sfd_stream(h3, 0), description(0x01400000, {4096}, 0)), 0xFF00040Cu);
    EXPECT_EQ(count(0x266B28), 0u);

    // A ring that cannot be made.
    answer(0x266B28, 0);
    // A behaviour runs in place of a plain answer and has to set the result itself. The 0 given
    // here is what the partition takes as a failed ring, reported with 0xFF00040A instead of the
    // 0xFF00040C of a bad size.
    on(0x266B28, [](GuestContext* c) { ret(c, 0); });
    u32 h4 = new_handle();
    EXPECT_EQ(run(ctx(), func_002842B0, h4, sfd_stream(h4, 0), description(0x01400000, {4096}, 2048)), 0xFF00040Au);
}

// The target is chosen by which module exists: module 1 leads to stream 0 and module 2 to stream
// 1. The buffer is accepted if that stream has no ring of its own.
TEST_F(SfdStreamsTest, CallersBufferGoesToTheFirstStreamWithoutOwnRing) {
    u32 hn = new_handle();
    // Stream 0 gets no ring from its size of 0, while stream 1 gets one of 4096 - 2048 = 2048
    // bytes. This sets up the accepting and the refusing case on one handle.
    run(ctx(), func_002842B0, hn, sfd_stream(hn, 0), description(0x01400000, {0, 4096}, 2048));
    u32 desc = mem(32) + 2;  // unaligned
    for (u32 w = 0; w < 24; ++w) st<u8>(ctx(), desc + w, 0);
    st<u32>(ctx(), desc, 1);  // a buffer object of the caller's: only the Sj word is tested
    st<u32>(ctx(), desc + 4, 0x01500000);
    // Module 1 (the demultiplexer) exists: stream 0, which has no ring.
    on(0x2971D8, [](GuestContext* c) { ret(c, arg<1>(c) == 1 ? 1u : 0u); });
    // A stale marker, set so that the check below can tell that attaching a buffer clears it.
    SfdStreamRecord::marker.set(ctx(), sfd_stream(hn, 0), 0x55);
    forget_calls();
    EXPECT_EQ(run(ctx(), func_002848A8, hn, desc), 0u);
    u32 r0 = sfd_stream(hn, 0);
    EXPECT_EQ(SfdStreamRecord::sj.get(ctx(), r0), 0x01500000u);
    EXPECT_EQ(SfdStreamRecord::has_buffer.get(ctx(), r0), 1);
    EXPECT_EQ(SfdStreamRecord::marker.get(ctx(), r0), 0u);
    EXPECT_EQ(count(0x2934C0), 1u);
    // Only module 2: stream 1, which has its own ring, refuses.
    on(0x2971D8, [](GuestContext* c) { ret(c, arg<1>(c) == 2 ? 1u : 0u); });
    // Kept from before the call, to show that a refusal leaves the stream's own ring attached.
    u32 sj1 = SfdStreamRecord::sj.get(ctx(), sfd_stream(hn, 1));
    EXPECT_EQ(run(ctx(), func_002848A8, hn, desc), 0xFF000409u);
    EXPECT_EQ(SfdStreamRecord::sj.get(ctx(), sfd_stream(hn, 1)), sj1);
    // Descriptor checks.
    struct Case {
        // Each refused row spoils one field of the accepted last row: no object, no area, a ring
        // size of 0, or a last word other than 0. The second row has type 1, for which area, ring
        // size and last word are ignored, so even 0, 0 and 9 pass.
        s32 type;
        u32 sj, area;
        s32 ring, last;
        u32 result;
    } cases[] = {{0, 0, 1, 1, 0, (u32)-1}, {1, 5, 0, 0, 9, 0}, {0, 5, 0, 16, 0, (u32)-1},
                 {0, 5, 1, 0, 0, (u32)-1}, {0, 5, 1, 16, 1, (u32)-1}, {0, 5, 1, 16, 0, 0}};
    // One descriptor serves all rows, which works because the loop writes all five tested fields
    // each time.
    u32 d2 = mem(24);
    for (const Case& c : cases) {
        SfdBufferDesc::type.set(ctx(), d2, c.type);
        SfdBufferDesc::sj.set(ctx(), d2, c.sj);
        SfdBufferDesc::area.set(ctx(), d2, c.area);
        SfdBufferDesc::ring_size.set(ctx(), d2, c.ring);
        SfdBufferDesc::last.set(ctx(), d2, c.last);
        EXPECT_EQ(run(ctx(), func_00284950, d2), c.result);
    }
}

// Sizes of 4096, 0 and 8192 give rings to streams 0 and 2 and none to stream 1, so two destroy
// calls are right however often the release runs.
TEST_F(SfdStreamsTest, ReleaseDestroysOnlyTheRingsMadeAtCreationAndIsHarmlessTwice) {
    u32 hn = new_handle();
    run(ctx(), func_002842B0, hn, sfd_stream(hn, 0), description(0x01400000, {4096, 0, 8192}, 2048));
    u32 sj0 = SfdStreamRecord::sj.get(ctx(), sfd_stream(hn, 0));
    run(ctx(), func_00284580, hn);
    run(ctx(), func_00284580, hn);
    EXPECT_EQ(count(0x00001000), 2u);  // the Sj fake's destroy slot, once for each ring
    // The fake's destroy slot leaves this mark in the object, which ties one of the two calls to
    // stream 0's ring.
    EXPECT_EQ(ld<u32>(ctx(), sj0 + 28), 0xDEADu);
    // The record lets go of its object, so no pointer to a destroyed ring stays behind.
    EXPECT_EQ(SfdStreamRecord::sj.get(ctx(), sfd_stream(hn, 0)), 0u);
}

// ---- Lanes ----------------------------------------------------------------------------------------

TEST_F(SfdStreamsTest, PeeksGiveBothPiecesOfWrappedDataAndLeaveTheLanes) {
    u32 hn = new_handle();
    u32 sj = byte_stream(hn, 1, 4000);
    // Data from position 3000 to 1000 after the wrap.
    st<u32>(ctx(), sj + 20, 3000);
    // The fake keeps the start and count of the free lane at +12 and +16, and of the data lane at
    // +20 and +24. Data of 2000 from 3000 reaches 5000, which is 1000 after the wrap at 4000; the
    // free space fills 1000 to 3000. The two lanes must add up to the ring's 4000 bytes.
    st<u32>(ctx(), sj + 24, 2000);
    st<u32>(ctx(), sj + 12, 1000);
    st<u32>(ctx(), sj + 16, 2000);
    u32 r = region(), area = ld<u32>(ctx(), sj + 4);
    // The second pass must see the same pieces: a peek that kept what it took from the lane would
    // find less data then.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(run(ctx(), func_00284B88, hn, 1u, r), 0u);
        EXPECT_EQ(SfdRegionDesc::first.get(ctx(), r), area + 3000);
        // 4000 - 3000 = 1000 bytes lie before the wrap; the other 1000 follow from the start of
        // the area.
        EXPECT_EQ(SfdRegionDesc::first_size.get(ctx(), r), 1000);
        EXPECT_EQ(SfdRegionDesc::second.get(ctx(), r), area);
        EXPECT_EQ(SfdRegionDesc::second_size.get(ctx(), r), 1000);
    }
    EXPECT_EQ(run(ctx(), func_00285898, hn, 1u), 2000u);
    EXPECT_EQ(run(ctx(), func_002858C0, hn, 1u), 2000u);
    // A stream without a buffer peeks as all zeros.
    SfdStreamRecord::has_buffer.set(ctx(), sfd_stream(hn, 1), 0);
    EXPECT_EQ(run(ctx(), func_00284B70, hn, 1u, r), 0u);
    // The region still held the pieces of the passes above, so zeros here mean that the call
    // overwrote them.
    EXPECT_EQ(bytes(r, 28), std::vector<u8>(28, 0));
}

// A release moves bytes from the data lane to the free lane, and a commit moves them the other
// way. One move covers one contiguous piece, so a range across the wrap needs two.
TEST_F(SfdStreamsTest, ReleaseMovesInTwoPiecesAcrossTheWrapAndCountsTheRequest) {
    u32 hn = new_handle();
    u32 sj = byte_stream(hn, 0, 4000);
    st<u32>(ctx(), sj + 20, 3000);  // 1000 bytes before the wrap, 2000 after
    st<u32>(ctx(), sj + 24, 3000);
    st<u32>(ctx(), sj + 12, 2000);
    st<u32>(ctx(), sj + 16, 1000);
    // The first move takes the 1000 bytes up to the wrap and the second the 2000 after it, which
    // empties the data lane.
    EXPECT_EQ(run(ctx(), func_00284C60, hn, 0u, 3000u), 0u);
    EXPECT_EQ(sj_count(sj, 1), 0u);
    EXPECT_EQ(sj_count(sj, 0), 4000u);
    EXPECT_EQ(SfdStreamRecord::consumed.get(ctx(), sfd_stream(hn, 0)), 3000);
    EXPECT_EQ(SfdHandle::activity.get(ctx(), hn), 1u);
    // More than the lane holds: the second move falls short, reported, counted all the same.
    sj_write(sj, std::vector<u8>(100, 1));
    EXPECT_EQ(run(ctx(), func_00284C60, hn, 0u, 500u), 0xFF00040Bu);
    // The counter grows by the 500 requested, not by the 100 bytes that were there: 3000 + 500 =
    // 3500.
    EXPECT_EQ(SfdStreamRecord::consumed.get(ctx(), sfd_stream(hn, 0)), 3500);
    // A counter at -1 stays -1; a count of 0 does nothing.
    SfdStreamRecord::committed.set(ctx(), sfd_stream(hn, 0), -1);
    EXPECT_EQ(run(ctx(), func_00284C48, hn, 0u, 200u), 0u);
    EXPECT_EQ(SfdStreamRecord::committed.get(ctx(), sfd_stream(hn, 0)), -1);
    // Exactly the 200 committed bytes: the short release had still taken the 100 bytes out of the
    // data lane.
    EXPECT_EQ(sj_count(sj, 1), 200u);
    EXPECT_EQ(run(ctx(), func_00284C48, hn, 0u, 0u), 0u);
}

TEST_F(SfdStreamsTest, ReleasingVideoInputDropsAMarkerOutsideTheData) {
    u32 hn = new_handle();
    u32 sj = byte_stream(hn, 1, 1000), area = ld<u32>(ctx(), sj + 4);
    u32 s0 = byte_stream(hn, 0, 1000);
    sj_write(sj, std::vector<u8>(300, 0));
    sj_write(s0, std::vector<u8>(300, 0));
    // Sets a marker 50 bytes into the data together with the word 7. Stream 0 gets the same below,
    // so that the two streams differ in nothing but their index.
    run(ctx(), func_00285018, hn, 1u, area + 50, 7u);
    run(ctx(), func_00285018, hn, 0u, ld<u32>(ctx(), s0 + 4) + 50, 7u);
    run(ctx(), func_00284C60, hn, 1u, 20u);  // the marker at 50 is still inside
    EXPECT_EQ(SfdStreamRecord::marker.get(ctx(), sfd_stream(hn, 1)), area + 50);
    // Releases of 20 and 100 bytes move the start of the data to 120, past the marker at 50, so
    // the marker and its word are both cleared.
    run(ctx(), func_00284C60, hn, 1u, 100u);
    EXPECT_EQ(SfdStreamRecord::marker.get(ctx(), sfd_stream(hn, 1)), 0u);
    EXPECT_EQ(SfdStreamRecord::marker_word.get(ctx(), sfd_stream(hn, 1)), 0);
    // Here too the data now starts behind the marker, at 100 against 50, yet the marker stays: the
    // check applies to stream 1 and not to stream 0.
    run(ctx(), func_00284C60, hn, 0u, 100u);  // stream 0 keeps its marker
    EXPECT_NE(SfdStreamRecord::marker.get(ctx(), sfd_stream(hn, 0)), 0u);
    u32 a = mem(8);
    run(ctx(), func_00284FA8, hn, 0u, a, a + 4);
    EXPECT_EQ(ld<u32>(ctx(), a + 4), 7u);
    EXPECT_EQ(lock_depth, 0);
}

TEST_F(SfdStreamsTest, TotalSuppliedItemsAndTheStreamsSjObject) {
    u32 hn = new_handle();
    u32 sj = byte_stream(hn, 2, 1000);
    u32 r = sfd_stream(hn, 2);
    EXPECT_EQ(run(ctx(), func_002850C0, hn, 2u), 0u);
    sj_write(sj, std::vector<u8>(300, 0));
    SfdStreamRecord::consumed.set(ctx(), r, 500);
    // The total is what was consumed plus what the data lane still holds: 500 + 300 = 800.
    EXPECT_EQ(run(ctx(), func_002850C0, hn, 2u), 800u);
    SfdStreamRecord::committed.set(ctx(), r, -5);
    // A negative committed counter marks the total as unknown, and the largest positive s32 is
    // given in place of a sum.
    EXPECT_EQ(run(ctx(), func_002850C0, hn, 2u), 0x7FFFFFFFu);
    run(ctx(), func_002851C0, hn, 2u, 25u);
    // The 25 just added to the 500 consumed are read back without the 300 bytes still waiting.
    EXPECT_EQ(run(ctx(), func_002850A0, hn, 2u), 525u);
    EXPECT_EQ(run(ctx(), func_00285080, hn, 2u), 1000u);
    u32 out = mem(4);
    EXPECT_EQ(run(ctx(), func_00285160, hn, 2u, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), sj);
    run(ctx(), func_00284B48, hn, 2u, out);
    EXPECT_EQ(ld<u32>(ctx(), out), sj);
    run(ctx(), func_00284B48, hn, 8u, out);  // beyond the eight records: no object
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    SfdStreamRecord::has_buffer.set(ctx(), r, 0);
    EXPECT_EQ(run(ctx(), func_00285160, hn, 2u, out), 0xFF000401u);
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    // Item copies at any alignment.
    u32 from = mem(32) + 3, to = mem(32) + 1;
    std::vector<u8> item;
    for (u8 i = 0; i < 16; ++i) item.push_back((u8)(0xA0 + i));
    put_bytes(from, item);
    run(ctx(), func_00284AB8, hn, 7u, 2u, from);
    // Items are 16 bytes each and start at +16 of the record, so item 2 lies at 16 + 2 x 16 = 48.
    EXPECT_EQ(bytes(sfd_stream(hn, 7) + 16 + 32, 16), item);
    run(ctx(), func_00284B00, hn, 7u, 2u, to);
    EXPECT_EQ(bytes(to, 16), item);
}

// ---- PCM rings -----------------------------------------------------------------------------------

class SfdPcmTest : public SfdStreamsTest {
public:
    u32 hn = 0, record = 0, out = 0;
    // Builds the PCM record by hand, without a partition. The area must be set before
    // func_00284780 runs, since that call derives the second plane and the length in samples from
    // it.
    void ring(u32 area_size, s32 bits, s32 channels) {
        hn = new_handle();
        record = sfd_stream(hn, 4);
        SfdStreamRecord::has_buffer.set(ctx(), record, 1);
        SfdStreamRecord::pcm_area.set(ctx(), record, 0x01600000);
        SfdStreamRecord::pcm_area_size.set(ctx(), record, (s32)area_size);
        run(ctx(), func_00284780, hn, 4u, bits, channels, 0x99u);
        out = mem(SfdPcmRegion::size_of);
    }
    // The first two values are sample positions inside the ring, the last two are running totals.
    // The totals are needed because equal positions can mean a full ring or an empty one; their
    // difference is the number of samples held.
    void positions(s32 write, s32 read, s32 written, s32 read_total) {
        SfdStreamRecord::pcm_write.set(ctx(), record, write);
        SfdStreamRecord::pcm_read.set(ctx(), record, read);
        SfdStreamRecord::pcm_written.set(ctx(), record, written);
        SfdStreamRecord::pcm_read_total.set(ctx(), record, read_total);
    }
};

TEST_F(SfdPcmTest, FormatSplitsTheAreaIntoPlanes) {
    // Four channels share the area equally: 4096 / 4 = 1024 bytes for each plane, which is 512
    // samples of 16 bits.
    ring(4096, 16, 4);
    EXPECT_EQ(SfdStreamRecord::pcm_plane1.get(ctx(), record), 0x01600000u + 1024);
    EXPECT_EQ(SfdStreamRecord::pcm_length.get(ctx(), record), 512);
    ring(4096, 8, 1);
    EXPECT_EQ(SfdStreamRecord::pcm_plane1.get(ctx(), record), 0x01600000u + 4096);  // mono: at the end
    EXPECT_EQ(SfdStreamRecord::pcm_length.get(ctx(), record), 4096);
    EXPECT_EQ(SfdStreamRecord::pcm_format.get(ctx(), record), 0x99);
}

TEST_F(SfdPcmTest, RegionsWrapAndEmptyOrFullRingsOfferNothing) {
    ring(2000, 16, 1);  // 1000 samples
    // 1800 - 1000 = 800 samples are held, so 200 are free: 100 from position 900 to the end and
    // 100 from the start up to the read position.
    positions(900, 100, 1800, 1000);
    EXPECT_EQ(run(ctx(), func_002851F8, hn, 4u, out), 0u);
    EXPECT_EQ(SfdPcmRegion::first_length.get(ctx(), out), 100);
    EXPECT_EQ(SfdPcmRegion::second_length.get(ctx(), out), 100);
    // Positions count samples and addresses count bytes, so sample 900 of 16 bits lies at offset
    // 1800.
    EXPECT_EQ(SfdPcmRegion::first0.get(ctx(), out), 0x01600000u + 1800);
    EXPECT_EQ(SfdPcmRegion::second0.get(ctx(), out), 0x01600000u);
    EXPECT_EQ(SfdPcmRegion::written.get(ctx(), out), 1800);
    EXPECT_EQ(run(ctx(), func_00285498, hn, 4u, out), 0u);
    EXPECT_EQ(SfdPcmRegion::first_length.get(ctx(), out), 800);
    EXPECT_EQ(SfdPcmRegion::second_length.get(ctx(), out), 0);
    EXPECT_EQ(SfdPcmRegion::first0.get(ctx(), out), 0x01600000u + 200);
    // An empty second piece has address 0 and not the start of the ring.
    EXPECT_EQ(SfdPcmRegion::second0.get(ctx(), out), 0u);
    // 2000 - 1000 equals the ring's 1000 samples, so there is no room to write although both
    // positions are 100.
    positions(100, 100, 2000, 1000);  // full
    run(ctx(), func_002851F8, hn, 4u, out);
    // These 24 bytes hold the addresses and lengths of the pieces; the format outside them is
    // filled in even when there is nothing to offer.
    EXPECT_EQ(bytes(out + 12, 24), std::vector<u8>(24, 0));
    EXPECT_EQ(SfdPcmRegion::format.get(ctx(), out), 0x99);
    // The same positions with equal totals: nothing is held, so nothing can be read.
    positions(100, 100, 1000, 1000);  // empty
    run(ctx(), func_00285498, hn, 4u, out);
    EXPECT_EQ(bytes(out + 12, 24), std::vector<u8>(24, 0));
    EXPECT_EQ(lock_depth, 0);
    // A depth of 0 would also hold if no lock had ever been taken, so the count is checked as
    // well.
    EXPECT_GT(locks_taken, 0u);
}

TEST_F(SfdPcmTest, CommitsWrapAtTheLengthAndReportOverruns) {
    ring(1000, 8, 1);  // 1000 samples of one byte
    positions(900, 0, 900, 0);
    EXPECT_EQ(run(ctx(), func_002853A0, hn, 4u, 100u), 0u);
    // 900 + 100 reaches the length of 1000 exactly, and the position must become 0, not stay at
    // 1000.
    EXPECT_EQ(SfdStreamRecord::pcm_write.get(ctx(), record), 0);
    // An overrun is reported after the fact: the position and total advance all the same, as the
    // 1050 below shows.
    EXPECT_EQ(run(ctx(), func_002853A0, hn, 4u, 50u), 0xFF000406u);  // 1050 written, none read
    EXPECT_EQ(SfdStreamRecord::pcm_written.get(ctx(), record), 1050);
    // 1100 read exceed the 1050 written, which has a code of its own. The read position still
    // moves, wrapped to 1100 - 1000 = 100.
    EXPECT_EQ(run(ctx(), func_00285648, hn, 4u, 1100u), 0xFF000407u);
    EXPECT_EQ(SfdStreamRecord::pcm_read.get(ctx(), record), 100);
    EXPECT_EQ(lock_depth, 0);
    // A stream without area: commits of 0 are no error, others are.
    SfdStreamRecord::has_buffer.set(ctx(), record, 0);
    EXPECT_EQ(run(ctx(), func_002853A0, hn, 4u, 0u), 0u);
    EXPECT_EQ(run(ctx(), func_00285648, hn, 4u, 5u), 0xFF000401u);
    EXPECT_EQ(run(ctx(), func_00285498, hn, 4u, out), 0xFF000401u);
}

// ---- Stream module and counters -----------------------------------------------------------------

TEST_F(SfdStreamsTest, SixtyFourBitTotalsFollowTheCounterAcrossWraps) {
    // The counter replaces the low 32 bits, and a counter below the old low word means one wrap:
    // 0x10 is less than 0xFFFFFF00, so the high word goes from 1 to 2. An equal counter, as in the
    // third row, must not carry.
    struct Case {
        u64 previous;
        u32 counter;
        u64 result;
    } cases[] = {{0x1FFFFFF00ull, 0x10, 0x200000010ull}, {0x100000010ull, 0x20, 0x100000020ull}, {0x100000010ull, 0x10, 0x100000010ull}};
    for (const Case& c : cases) {
        run(ctx(), func_00285AA0, c.previous, c.counter);
        EXPECT_EQ(ret64_of(ctx()), c.result);
    }
}

// The object's type word selects how the two totals are obtained; the known types are read from
// guest words, so the test has to store them first.
TEST_F(SfdStreamsTest, TransferCountersByTheSjClass) {
    st<u32>(ctx(), sfd_sj_ring_type_id, k_sj_ring_type);
    st<u32>(ctx(), sfd_sj_memory_type_id, k_sj_memory_type);
    u32 ring = new_sj(mem(100), 100), memory = new_sj(mem(100), 100, k_sj_memory_type), other = new_sj(mem(100), 100, 0x77);
    // The answer spells out the arguments: 1011 stands for 1 and 1, and 1001 for 0 and 1. The
    // results below thus show which lane was asked for each output.
    on(0x2675B0, [](GuestContext* c) { ret(c, 1000 + arg<1>(c) * 10 + arg<2>(c)); });
    answer(0x2669B8, 500);
    u32 out = mem(8);
    run(ctx(), func_002858E8, ring, out, out + 4);
    EXPECT_EQ(ld<u32>(ctx(), out), 1011u);
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 1001u);
    sj_write(memory, std::vector<u8>(30, 0));
    run(ctx(), func_002858E8, memory, out, out + 4);
    EXPECT_EQ(ld<u32>(ctx(), out), 500u);
    // A memory object has no second counter to ask: its 500 less the 30 bytes still in the data
    // lane gives 470.
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 470u);
    run(ctx(), func_002858E8, other, out, out + 4);
    // One 64-bit load covers both outputs, which held 500 and 470 before, so an unknown type has
    // to write zeros and not merely leave them.
    EXPECT_EQ(ld<u64>(ctx(), out), 0u);
}

TEST_F(SfdStreamsTest, ModuleMethodAndLinkConditions) {
    u32 hn = new_handle();
    u32 r = sfd_stream(hn, 2);
    // Without a buffer the call is passed on to the module named by the owner field, so 3 must
    // arrive as the second argument.
    SfdStreamRecord::owner.set(ctx(), r, 3);
    answer(0x297128, 42);
    EXPECT_EQ(run(ctx(), func_002857A8, hn, 2u, 9u), 42u);
    auto c = calls(0x297128);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].arg(1), 3u);
    EXPECT_EQ(c[0].arg(2), 12u);
    EXPECT_EQ(c[0].arg(3), 9u);
    // Cleared so that the 1 checked below can come from nothing but the next call, which finds a
    // buffer, answers 0 and leaves the module alone.
    SfdHandle::activity.set(ctx(), hn, 0);
    SfdStreamRecord::has_buffer.set(ctx(), r, 1);
    EXPECT_EQ(run(ctx(), func_002857A8, hn, 2u, 9u), 0u);
    EXPECT_EQ(count(0x297128), 1u);
    EXPECT_EQ(SfdHandle::activity.get(ctx(), hn), 1u);
    // Condition 49 and its two companion tests.
    EXPECT_EQ(run(ctx(), func_00285B38, hn), 0u);
    condition(hn, 56, 5);
    EXPECT_EQ(run(ctx(), func_00285B58, hn), 1u);
    EXPECT_EQ(run(ctx(), func_00285BA0, hn), 0u);
    EXPECT_EQ(run(ctx(), func_00285AD8, hn), 0u);
    // func_00285AD8 sets condition 49, and func_00285BA0, which gave 0 before, follows it from
    // here on.
    EXPECT_EQ(condition(hn, 49), 1u);
    EXPECT_EQ(run(ctx(), func_00285BA0, hn), 1u);
    SfdHandle::state.set(ctx(), hn, 0);
    EXPECT_EQ(run(ctx(), func_00285AD8, hn), 0xFF000161u);
    // Module 0's output entries.
    u32 h2 = new_handle();
    byte_stream(h2, 5, 64);
    // Module 0 finds its stream through this slot entry, so both calls below must act on stream 5.
    SfdModuleSlot::output0.set(ctx(), sfd_slot(h2, 0), 5);
    EXPECT_EQ(run(ctx(), func_00287CA0, h2), 0u);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(h2, 5)), 1);
    EXPECT_EQ(run(ctx(), func_00287D18, h2, 10u), 0u);
    EXPECT_EQ(SfdStreamRecord::committed.get(ctx(), sfd_stream(h2, 5)), 10);
}

// ---- Timing record --------------------------------------------------------------------------------

TEST_F(SfdStreamsTest, HistoryRingOverwritesItsOldestEntry) {
    u32 hn = new_handle(), t = hn + SfdHandle::time_block;
    run(ctx(), func_00285BE8, hn, 1u);
    EXPECT_EQ(ld<s32>(ctx(), t + SfdTimingRecord::history + 4), 1);  // the first put is word 1
    // The put numbered n goes to word n mod 32: the 32nd lands in word 0 and the 33rd in word 1,
    // over the first value.
    for (u32 v = 2; v <= 33; ++v) run(ctx(), func_00285BE8, hn, v);
    // 1 + 2 + ... + 33 = 561: the sum keeps the overwritten 1, just as the count runs on past the
    // 32 words.
    EXPECT_EQ(SfdTimingRecord::history_sum.get(ctx(), t), 561);
    EXPECT_EQ(SfdTimingRecord::history_count.get(ctx(), t), 33);
    EXPECT_EQ(ld<s32>(ctx(), t + SfdTimingRecord::history + 4), 33);
    EXPECT_EQ(ld<s32>(ctx(), t + SfdTimingRecord::history), 32);
    EXPECT_EQ(lock_depth, 0);
}

TEST_F(SfdStreamsTest, QueueHoldsThirtyTwoEntriesWithOneRateWord) {
    u32 hn = new_handle(), t = hn + SfdHandle::time_block;
    u32 out = mem(8);
    st<s32>(ctx(), out + 4, 1234);
    EXPECT_EQ(run(ctx(), func_00285D28, hn, out, out + 4), 0u);
    EXPECT_EQ(ld<s32>(ctx(), out), -1);
    // An empty queue gives -1 as the entry and leaves the caller's rate word as it was.
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 1234);
    EXPECT_EQ(run(ctx(), func_00285C70, hn, 1152u, 44100u), 1u);
    EXPECT_EQ(run(ctx(), func_00285C70, hn, 1153u, 48000u), 1u);
    EXPECT_EQ(run(ctx(), func_00285D28, hn, out, out + 4), 1u);
    EXPECT_EQ(ld<s32>(ctx(), out), 1152);
    // The entry is the first one put, but the rate is that of the second put, because each
    // accepted put replaces the single rate word.
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 48000);
    // Takes out the remaining 1153, so that the loop below starts from an empty queue and can fit
    // all 32 entries.
    run(ctx(), func_00285D28, hn, out, out + 4);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(run(ctx(), func_00285C70, hn, i, 32000u), 1u);
    EXPECT_EQ(run(ctx(), func_00285C70, hn, 99u, 11025u), 0u);
    // The refused put must not change the rate either, so 11025 does not appear.
    EXPECT_EQ(SfdTimingRecord::queue_rate.get(ctx(), t), 32000);
}

TEST_F(SfdStreamsTest, HistoryWalkStopsAtTheFirstValueWithinTheBudgetOrAtTheOldest) {
    u32 hn = new_handle(), t = hn + SfdHandle::time_block;
    SfdTimingRecord::walk_divisor.set(ctx(), t, 1);
    // The puts fill words 1 to 4, and the walk goes back from the newest: 300 at 4, 400 at 3, 50
    // at 2, 100 at 1.
    for (u32 v : {100u, 50u, 400u, 300u}) run(ctx(), func_00285BE8, hn, v);  // n = 4
    u32 budget = mem(4), factor = mem(4), index = mem(4);
    answer(0x295618, 77);
    st<s32>(ctx(), budget, 120);
    st<s32>(ctx(), factor, 2);
    EXPECT_EQ(run(ctx(), func_00285DF8, hn, budget, factor, index), 77u);
    // 300x2, 400x2 are above 120; 50x2 = 100 is not: index 2, budget 20.
    EXPECT_EQ(ld<s32>(ctx(), index), 2);
    // The scaled value where the walk stopped is taken off the budget: 120 - 50 x 2 = 20.
    EXPECT_EQ(ld<s32>(ctx(), budget), 20);
    // No value within the budget: the walk ends at the oldest stored value, not in front of it.
    st<s32>(ctx(), budget, 10);
    run(ctx(), func_00285DF8, hn, budget, factor, index);
    EXPECT_EQ(ld<s32>(ctx(), index), 1);
    // Even the oldest value, 100 x 2 = 200, exceeds 10, and the budget ends at 0 rather than below
    // it.
    EXPECT_EQ(ld<s32>(ctx(), budget), 0);
    // A factor of 1 or an empty history leaves the walk to the status query.
    st<s32>(ctx(), factor, 1);
    // A leftover that is no valid result here, so the 0 below shows that the index is written even
    // when no walk takes place.
    st<s32>(ctx(), index, 9);
    run(ctx(), func_00285DF8, hn, budget, factor, index);
    EXPECT_EQ(ld<s32>(ctx(), index), 0);
    SfdHandle::state.set(ctx(), hn, 0);
    EXPECT_EQ(run(ctx(), func_00285DF8, hn, budget, factor, index), 0xFF000162u);
    EXPECT_EQ(lock_depth, 0);
}

}  // namespace
}  // namespace sfd_test
