// The video decoder module: unit extraction from the video input's data (one or two pieces), the
// decode loop, the module's step with readiness and end, and the decoder settings.
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {
namespace {

// Builds one test unit: the MPEG start code prefix 0, 0, 1, the code byte, then filler counting up
// from 0x20. A unit is therefore 4 + tail bytes long, 8 by default. With the short tails used here
// the filler holds no zero byte, so it cannot be taken for another start code.
std::vector<u8> code(u8 c, u32 tail = 4) {
    std::vector<u8> v = {0, 0, 1, c};
    for (u32 i = 0; i < tail; ++i) v.push_back((u8)(0x20 + i));
    return v;
}
std::vector<u8> join(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const auto& p : parts)
        for (u8 b : p) out.push_back(b);
    return out;
}

// Sets up one handle for the video module: slot 2 gets the decoder's work area, takes stream 1 as
// input and stream 3 as output. SetUp gives a ring only to the input, so a test that looks at the
// output must attach stream 3 itself.
class SfdVideoTest : public SfdTest {
public:
    u32 hn = 0, decoder = 0, in = 0, out_n = 0, out_c = 0, out_s = 0;
    void SetUp() override {
        SfdTest::SetUp();
        hn = new_handle();
        decoder = mem(0x1200);
        SfdModuleSlot::work.set(ctx(), sfd_slot(hn, 2), decoder);
        SfdModuleSlot::input.set(ctx(), sfd_slot(hn, 2), 1);
        SfdModuleSlot::output0.set(ctx(), sfd_slot(hn, 2), 3);
        SfdHandle::picture_end_word.set(ctx(), hn, 16);
        SfdHandle::user_data_slots.set(ctx(), hn, 4);
        in = byte_stream(hn, 1, 256);
        out_n = mem(4);
        out_c = mem(4);
        out_s = mem(4);
    }
    // Runs the unit extraction once. The return value is 0 or an error code; the results land in
    // three guest words, read back below as the size in bytes, the kind of unit and a flag that is
    // 1 for bytes to be skipped.
    u32 next() { return run(ctx(), func_0028AAA8, hn, out_n, out_c, out_s); }
    u32 n() { return ld<u32>(ctx(), out_n); }
    u32 c() { return ld<u32>(ctx(), out_c); }
    u32 s() { return ld<u32>(ctx(), out_s); }
};

TEST_F(SfdVideoTest, GarbageInFrontOfTheFirstUnitIsSkipped) {
    sj_write(in, join({{9, 9, 9}, code(0xB3)}));
    EXPECT_EQ(next(), 0u);
    EXPECT_EQ(n(), 3u);
    EXPECT_EQ(s(), 1u);
    // No start code at all: everything but the last three bytes.
    u32 h2 = new_handle();
    SfdModuleSlot::input.set(ctx(), sfd_slot(h2, 2), 1);
    u32 in2 = byte_stream(h2, 1, 64);
    sj_write(in2, std::vector<u8>(10, 7));
    EXPECT_EQ(run(ctx(), func_0028AAA8, h2, out_n, out_c, out_s), 0u);
    // Of the 10 bytes 7 can go: a start code is four bytes long, so the last three could still be
    // the front of one whose end has not arrived.
    EXPECT_EQ(n(), 7u);
}

TEST_F(SfdVideoTest, AUnitReachesTheLastBoundaryAvailable) {
    // The units start at 0, 12, 20 and 32, with 44 bytes in all. Nothing follows the last picture
    // to show where it ends, so the unit stops at 32, and the marker holds that place as an
    // address: the ring's base, read from in + 4, plus 32.
    std::vector<u8> data = join({code(0xB3, 8), code(0xB8, 4), code(0x00, 8), code(0x00, 8)});
    sj_write(in, data);
    EXPECT_EQ(next(), 0u);
    EXPECT_EQ(c(), 64u);
    EXPECT_EQ(n(), 12u + 8 + 12);  // up to the second picture
    u32 marker = SfdStreamRecord::marker.get(ctx(), sfd_stream(hn, 1));
    EXPECT_EQ(marker, ld<u32>(ctx(), in + 4) + 32);
    // The boundary is remembered: a second call with the same data does not search again.
    run(ctx(), func_00284C60, hn, 1u, 0u);
    forget_calls();
    next();
    // Taking 0 bytes in between left the read position alone, so the size is again 32.
    EXPECT_EQ(n(), 32u);
}

TEST_F(SfdVideoTest, ASequenceWithoutAFurtherBoundaryWaitsAndReportsAFullBuffer) {
    sj_write(in, join({code(0xB3, 8), code(0xB8, 4), code(0x00, 8)}));
    EXPECT_EQ(next(), 0u);
    EXPECT_EQ(n(), 4u);  // no end yet: the head's start code alone
    EXPECT_EQ(c(), 64u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0u);
    // 32 bytes are waiting and 212 more make 244 of 256, which leaves 12 free. The filler adds no
    // start code, so waiting for a boundary turns into an error, both returned and kept in the
    // handle's error record.
    sj_write(in, std::vector<u8>(256 - 36 - 8, 0x55));  // nearly full: less than a read unit free
    EXPECT_EQ(next(), 0xFF000F1Cu);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0xFF000F1Cu);
}

TEST_F(SfdVideoTest, ASequenceEndIsAUnitOfItsOwn) {
    sj_write(in, join({code(0xB7, 0), code(0xB3)}));
    next();
    // The end code is complete in its four bytes, so it is handed out without the wait for a later
    // boundary that a sequence needs.
    EXPECT_EQ(n(), 4u);
    EXPECT_EQ(c(), 128u);
}

TEST_F(SfdVideoTest, AStartCodeSplitByTheSeamIsFoundFromTheFirstPiece) {
    // Data from 250 to the ring's end (6 bytes), then on from its start.
    st<u32>(ctx(), in + 20, 250);
    st<u32>(ctx(), in + 12, 250);
    st<u32>(ctx(), in + 16, 6);
    // The four sevens fill 250 to 253 and the two zeros 254 and 255; the 1 and 0xB3 continue at
    // offset 0. The search must join both pieces to see the code, yet report its address in the
    // first one.
    sj_write(in, join({{7, 7, 7, 7, 0, 0}, {1, 0xB3, 1, 2, 3, 4, 5, 6}}));
    u32 region = mem(28);
    run(ctx(), func_00284B88, hn, 1u, region);
    ASSERT_EQ(SfdRegionDesc::second_size.get(ctx(), region), 8);
    u32 cls = mem(4);
    u32 at = run(ctx(), func_0028AF98, region, 0xCEu, cls);
    EXPECT_EQ(at, ld<u32>(ctx(), in + 4) + 254);
    EXPECT_EQ(ld<u32>(ctx(), cls), 64u);
    // The distance is counted from the start of the data: 254 - 250 = 4.
    EXPECT_EQ(run(ctx(), func_0028AEA8, region, at), 4u);
    next();
    EXPECT_EQ(n(), 4u);  // skip up to the split start code
    EXPECT_EQ(s(), 1u);
}

TEST_F(SfdVideoTest, DecodeLoopFeedsUnitsUntilThePictureDecoderHasEnough) {
    sj_write(in, join({code(0xB3, 8), code(0x00, 8), code(0x00, 8), code(0x00, 8)}));
    int fed = 0;
    // Stands in for the picture decoder. The word behind its fifth argument tells the loop whether
    // to go on: 1 after the first unit, 0 after the second, which ends the loop at two calls.
    on(0x28B258, [&fed, this](GuestContext* cx) {
        ++fed;
        st<u32>(cx, arg<4>(cx), fed < 2 ? 1 : 0);
        // The unit has to be consumed here, or the loop would be offered the same bytes again.
        run(cx, func_00284C60, hn, 1u, arg<1>(cx));  // the decoder takes the unit
        ret(cx, 0);
    });
    EXPECT_EQ(run(ctx(), func_0028AA28, hn), 0u);
    EXPECT_EQ(fed, 2);
    auto units = calls(0x28B258);
    EXPECT_EQ(units[0].arg(1), 36u);  // up to the last picture, the boundary available
    EXPECT_EQ(units[0].arg(2), 64u);
    EXPECT_EQ(count(0x28E3A8), 1u);
}

TEST_F(SfdVideoTest, ModuleSetUpReportsTheMpegLayersFailures) {
    EXPECT_EQ(run(ctx(), func_0028A418), 0u);
    EXPECT_EQ(calls(0x2779C0)[0].arg(1), sfd_video_work);
    // One particular failure of the lower layer has a module error of its own; the second value
    // shows another failure mapped to a different one.
    answer(0x2779C0, 0xFF03FF05);
    EXPECT_EQ(run(ctx(), func_0028A418), 0xFF000F13u);
    answer(0x2779C0, 0xFF030001);
    EXPECT_EQ(run(ctx(), func_0028A418), 0xFF000F01u);
}

TEST_F(SfdVideoTest, StepMarksTheOutputReadyAfterEnoughPicturesAndEndsIt) {
    condition(hn, 5, 1);
    condition(hn, 23, (u32)-1);
    SfdStreamRecord::ready.set(ctx(), sfd_stream(hn, 1), 1);
    byte_stream(hn, 3, 64);
    s32 pictures = 3;
    // The count is captured by reference, so each later assignment to it changes what the next
    // step sees: 3 is still too few for the output to be ready, 4 is enough, and -1 means the
    // decoder has finished.
    on(0x28F2F0, [&pictures](GuestContext* cx) { ret(cx, (u32)pictures); });
    on(0x275CE0, [](GuestContext* cx) {
        st<u32>(cx, arg<1>(cx), 0x3FFFF);  // variable rate: no wait for input
        ret(cx, 0);
    });
    SfdTimingRecord::time_word.set(ctx(), hn + SfdHandle::time_block, 5);
    run(ctx(), func_0028A538, hn);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 3)), 0);
    pictures = 4;
    run(ctx(), func_0028A538, hn);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 3)), 1);
    EXPECT_EQ(SfdTimingRecord::time_known.get(ctx(), hn + SfdHandle::time_block), 1);
    // The decoder has finished with no picture left and none ever shown: video is switched off.
    pictures = -1;
    run(ctx(), func_0028A538, hn);
    EXPECT_EQ(SfdStreamRecord::ended.get(ctx(), sfd_stream(hn, 3)), 1);
    EXPECT_EQ(condition(hn, 5), 0u);
    // With condition 5 now 0 the step must return early, without even asking for the number of
    // pictures.
    forget_calls();
    EXPECT_EQ(run(ctx(), func_0028A538, hn), 0u);
    EXPECT_EQ(count(0x28F2F0), 0u);
}

TEST_F(SfdVideoTest, MemoryBufferAndHeaderSettingWhilePreparing) {
    condition(hn, 5, 1);
    condition(hn, 93, 0x01900000);
    condition(hn, 94, 0x10000);
    condition(hn, 28, 1);
    SfdVideoDecoder::accepted_kinds.set(ctx(), decoder, 192);
    SfdVideoDecoder::unit.set(ctx(), decoder, 0x01A00000);
    SfdHandle::state.set(ctx(), hn, 2);
    u32 header = hn + SfdHandle::header;
    SfdHeaderRecord::parsed.set(ctx(), header, 1);
    SfdHeaderRecord::video_value.set(ctx(), header, 1);
    SfdHeaderRecord::video_word116.set(ctx(), header, 0);
    byte_stream(hn, 3, 64);
    u32 area = 0;
    // The argument is a guest pointer to a block whose first word is the buffer address. It is
    // read during the call, since the block need not outlive it.
    on(0x276150, [&area](GuestContext* cx) {
        area = ld<u32>(cx, arg<1>(cx));
        ret(cx, 0);
    });
    run(ctx(), func_0028A538, hn);
    // The kinds set beforehand stay and 8 is added: 192 + 8 = 200.
    EXPECT_EQ(SfdVideoDecoder::accepted_kinds.get(ctx(), decoder), 200u);
    EXPECT_EQ(SfdVideoDecoder::skip_state.get(ctx(), decoder), 2u);
    EXPECT_EQ(area, 0x01900000u);
    // Parameter 5 is written as 0 whatever the header asks.
    auto writes = calls(0x278040);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].arg(1), 5u);
    EXPECT_EQ(writes[0].arg(2), 0u);
}

// ---- Decoder settings ------------------------------------------------------------------------------

TEST_F(SfdVideoTest, ParametersAreSavedAndRestoredAcrossARecreation) {
    SfdVideoDecoder::unit.set(ctx(), decoder, 0x01A00000);
    on(0x278158, [](GuestContext* cx) {
        st<u32>(cx, arg<2>(cx), 100 + arg<1>(cx));
        ret(cx, 0);
    });
    u32 words = mem(64);
    // The save takes its size in bytes and returns the number of words stored: 64 gives 16, 10
    // gives 2 because a partial word is dropped, and 200 is held to the 16 parameters there are.
    // The restore below takes a count of words instead.
    EXPECT_EQ(run(ctx(), func_0028A0A8, hn, words, 64u), 16u);
    EXPECT_EQ(ld<u32>(ctx(), words + 60), 115u);
    EXPECT_EQ(run(ctx(), func_0028A0A8, hn, words, 10u), 2u);
    EXPECT_EQ(run(ctx(), func_0028A0A8, hn, words, 200u), 16u);
    answer(0x278040, 1);  // failed writes do not stop the restore
    run(ctx(), func_0028A130, hn, words, 3u);
    EXPECT_EQ(count(0x278040), 3u);
    run(ctx(), func_0028A130, hn, words, 0u);
    EXPECT_EQ(count(0x278040), 3u);
    // The write still fails here, and a single set reports that, unlike the restore. The value
    // passed down is 0 although 1 was asked for, as parameter 5 is forced to 0.
    EXPECT_EQ(run(ctx(), func_00289FF0, hn, 5u, 1u), 0xFF000F12u);
    EXPECT_EQ(calls(0x278040).back().arg(2), 0u);
    answer(0x278040, 0);
    EXPECT_EQ(run(ctx(), func_00289FF0, 0u, 7u, 9u), 0u);  // the defaults
    EXPECT_EQ(calls(0x278040).back().arg(0), 0u);
    SfdHandle::state.set(ctx(), hn, 0);
    EXPECT_EQ(run(ctx(), func_00289FF0, hn, 7u, 9u), 0xFF000181u);
}

TEST_F(SfdVideoTest, PictureUserDataBuffersAndWaitingPictures) {
    u32 list = decoder + SfdVideoDecoder::user_table;
    // Each entry is 8 bytes, after a 12-byte head, and its address advances by the buffer size.
    // The count field keeps the 20 asked for, while entries are filled only up to index 17.
    EXPECT_EQ(run(ctx(), func_0028A2C0, hn, 0x01B00000u, 20u, 0x100u), 0u);
    EXPECT_EQ(PictureUserDataTable::count.get(ctx(), list), 20);
    EXPECT_EQ(ld<u32>(ctx(), list + 12 + 8 * 17), 0x01B00000u + 17 * 0x100);
    EXPECT_EQ(ld<u32>(ctx(), list + 12 + 8 * 18), 0u);  // 18 entries at most
    // Seven buffers are refused and the earlier table stays as it was; the same count with a null
    // address is accepted.
    EXPECT_EQ(run(ctx(), func_0028A348, hn, 0x01B00000u, 7u, 0x100u), 0xFF000F1Du);
    EXPECT_EQ(PictureUserDataTable::count.get(ctx(), list), 20);
    EXPECT_EQ(run(ctx(), func_0028A348, hn, 0u, 7u, 0x100u), 0u);
    EXPECT_EQ(count(0x28E8E0), 1u);
    answer(0x28F2F0, 3);
    u32 out = mem(4);
    EXPECT_EQ(run(ctx(), func_0028A1A8, hn, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 3u);
    EXPECT_EQ(run(ctx(), func_0028A218, hn, 2u, 4u, 5u, 6u), 0u);
    EXPECT_EQ(calls(0x275E88)[0].arg(4), 6u);
}

TEST_F(SfdVideoTest, FrameLayoutsAndWorkSizes) {
    u32 layout = mem(16);
    // The 720 pixel width gets a stride of 768, so luma takes 768 * 480 = 368640 bytes. Each
    // chroma plane has half the stride and half the lines, 384 * 240 = 92160, and Cr follows Cb
    // directly.
    run(ctx(), func_00289F60, 0x01000000u, 720u, 480u, layout);
    EXPECT_EQ(SfdPlaneLayout::luma_stride.get(ctx(), layout), 768);
    EXPECT_EQ(SfdPlaneLayout::chroma_stride.get(ctx(), layout), 384);
    EXPECT_EQ(SfdPlaneLayout::cb.get(ctx(), layout), 0x01000000u + 368640);
    EXPECT_EQ(SfdPlaneLayout::cr.get(ctx(), layout), 0x01000000u + 368640 + 92160);
    u32 rec = mem(36);
    st<u32>(ctx(), rec, 720);
    st<u32>(ctx(), rec + 4, 480);
    st<u32>(ctx(), rec + 32, 0x01000000);
    u32 layout2 = mem(16);
    run(ctx(), func_00289EC0, rec, layout2);
    EXPECT_EQ(bytes(layout2, 16), bytes(layout, 16));
    // Work sizes aligned to 64; the table's count is bounded to its 16 entries.
    st<u32>(ctx(), rec + 16, 100);
    st<u32>(ctx(), rec + 32, 65);
    run(ctx(), func_00289D20, rec);
    EXPECT_EQ(ld<u32>(ctx(), k_video_config.eu + 16), 128u);
    EXPECT_EQ(ld<u32>(ctx(), k_video_config.eu + 32), 128u);
    u32 pair = mem(8), table = mem(80);
    st<u32>(ctx(), pair, 1);
    // Entry i holds 64 * i + 1, which rounds up to 64 * (i + 1), so the last one kept, entry 15,
    // becomes 1024. The count of 40 exceeds the bound, and the guard word just behind the 16
    // entries shows that nothing is written past them.
    for (u32 i = 0; i < 20; ++i) st<u32>(ctx(), table + 4 * i, 64 * i + 1);
    st<u32>(ctx(), rec + 28, 40);
    u32 guard = ld<u32>(ctx(), k_video_buffers.eu + 64);
    EXPECT_EQ(run(ctx(), func_00289DD0, rec, pair, table), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_video_library_areas.eu), 64u);
    EXPECT_EQ(ld<u32>(ctx(), k_video_buffers.eu + 60), 64u * 16);
    EXPECT_EQ(ld<u32>(ctx(), k_video_buffers.eu + 64), guard);
    // The 128 left here by the previous call has been cleared, although the record still asks for
    // 100.
    EXPECT_EQ(ld<u32>(ctx(), k_video_config.eu + 16), 0u);
}

}  // namespace
}  // namespace sfd_test
