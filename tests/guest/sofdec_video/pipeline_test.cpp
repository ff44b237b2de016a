// The decoding road of an SFD handle: the video decoder record's creation, preparation and
// destruction, the picture list and the player's frame queries, the video unit dispatch with its
// counters and drops, and one MPEG-1 stream taken from its sequence header to a frame.
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
// As in the picture tests, the second address of each pair lies 0x2F50 above the first, and the
// first matches the number in the name.
GUEST_DECLARE2(func_002779C0, 0x002779C0, 0x0027A910);
GUEST_DECLARE2(func_0028E400, 0x0028E400, 0x00291350);
GUEST_DECLARE2(func_0028E978, 0x0028E978, 0x002918C8);
GUEST_DECLARE2(func_0028E938, 0x0028E938, 0x00291888);
GUEST_DECLARE2(func_0028EF50, 0x0028EF50, 0x00291EA0);
GUEST_DECLARE2(func_0028F2F0, 0x0028F2F0, 0x00292240);
GUEST_DECLARE2(func_0028F4A8, 0x0028F4A8, 0x002923F8);
GUEST_DECLARE2(func_0028F820, 0x0028F820, 0x00292770);
GUEST_DECLARE2(func_0028F390, 0x0028F390, 0x002922E0);
GUEST_DECLARE2(func_0028EB80, 0x0028EB80, 0x00291AD0);
GUEST_DECLARE2(func_0028EE28, 0x0028EE28, 0x00291D78);
GUEST_DECLARE2(func_0028F0E8, 0x0028F0E8, 0x00292038);
GUEST_DECLARE2(func_0028F188, 0x0028F188, 0x002920D8);
GUEST_DECLARE2(func_0028F5F0, 0x0028F5F0, 0x00292540);
GUEST_DECLARE2(func_0028F730, 0x0028F730, 0x00292680);
GUEST_DECLARE2(func_0028F590, 0x0028F590, 0x002924E0);
GUEST_DECLARE2(func_0028B258, 0x0028B258, 0x0028E1A8);
GUEST_DECLARE2(func_0028B9B8, 0x0028B9B8, 0x0028E908);
GUEST_DECLARE2(func_0028B0F0, 0x0028B0F0, 0x0028E040);
GUEST_DECLARE2(func_0028E228, 0x0028E228, 0x00291178);
GUEST_DECLARE2(func_0028BE78, 0x0028BE78, 0x0028EDC8);
GUEST_DECLARE2(func_0028C628, 0x0028C628, 0x0028F578);
GUEST_DECLARE2(func_0028C840, 0x0028C840, 0x0028F790);
GUEST_DECLARE2(func_0028C038, 0x0028C038, 0x0028EF88);
GUEST_DECLARE2(func_0028D158, 0x0028D158, 0x002900A8);
GUEST_DECLARE2(func_0028D000, 0x0028D000, 0x0028FF50);
GUEST_DECLARE2(func_002904C0, 0x002904C0, 0x00293410);
GUEST_DECLARE2(func_0028B570, 0x0028B570, 0x0028E4C0);
GUEST_DECLARE2(func_0028B628, 0x0028B628, 0x0028E578);
GUEST_DECLARE2(func_0028B850, 0x0028B850, 0x0028E7A0);
GUEST_DECLARE2(func_0028CE38, 0x0028CE38, 0x0028FD88);
GUEST_DECLARE2(func_0028CCE0, 0x0028CCE0, 0x0028FC30);
}  // namespace guest

namespace {

using namespace guest;
using namespace sofdec_test;

// Tests that do not run the creation routine attach the record by storing REC at H + 8120
// themselves.
constexpr u32 H = 0x01000000, REC = H + 9120, AREA = 0x01400000;

// Builds a handle and a work configuration that creation accepts, with fakes that answer
// neutrally. A test changes only the fields or answers it is about, and a fake set again inside a
// test replaces the one from here.
class PipelineTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        start_layer();
        f.value(REUSE, 0);
        f.value(ENTRY49, 0);
        f.value(ENTRY49_57, 0);
        f.value(IPU_READY, 1);
        f.on(TIME_ADJUST, [](GuestContext* c) { ret(c, arg<1>(c)); });
        f.value(COUNTER, 0);
        f.value(WORD_4052, 0);
        f.on(CLOCK, [](GuestContext* c) { st<s32>(c, arg<1>(c), -1); });
        f.value(SFD_CURRENT, 0);
        // The fake really stores the word in the handle's table, so a setting written by the code
        // under test can be read back by later steps.
        f.on(SET_SETTING, [](GuestContext* c) { st<u32>(c, arg<0>(c) + SfdHandle::word_table + 4 * arg<1>(c), arg<2>(c)); });
        // The value at offset 36 is the starting number of a time record. The sequence end test
        // relies on it to see its two records reset to 0x7FFFFFFF and -1.
        f.on(TIME_RECORD_INIT, [](GuestContext* c) {
            st<u32>(c, arg<0>(c), 0);
            st<s32>(c, arg<0>(c) + 36, arg<1, s32>(c));
            st<s32>(c, arg<0>(c) + 40, 1);
            ret(c, 1);
        });
        // Time codes count pictures at 30 a second.
        f.on(TIME_TO_NUMBER, [](GuestContext* c) {
            u32 t = arg<0>(c);
            // The time code holds hours, minutes, seconds and pictures from offset 8 on.
            // 0:00:09:29 becomes 9 x 30 + 29 = 299.
            s32 n = (((s32)ld<u32>(c, t + 8) * 60 + (s32)ld<u32>(c, t + 12)) * 60 + (s32)ld<u32>(c, t + 16)) * 30 + (s32)ld<u32>(c, t + 20);
            st<s32>(c, arg<1>(c), n);
            st<s32>(c, arg<2>(c), 30);
        });
        // A stamp of -1 stands for no time stamp, so pictures are unstamped unless a test supplies
        // one.
        f.on(STAMP_OF, [](GuestContext* c) { st<s64>(c, arg<3>(c), -1); });
        for (u32 i = 0; i < 16; ++i) {
            // Every rate code gets 29.97 pictures a second, in thousandths, and a nominal 30. At
            // 90,000 ticks a second one picture then lasts 3003 ticks, the figure behind the time
            // stamp test.
            st<u32>(ctx(), 0x004B1620 + 4 * i, 29970);
            st<u32>(ctx(), 0x004B13C8 + 4 * i, 30);
        }
        // The video work configuration of the SFD core: 352 x 240, four buffers in one area.
        for (u32 o = 0; o < 36; o += 4) st<u32>(ctx(), 0x00539330 + o, 0);
        st<s32>(ctx(), 0x00539338, 352);
        st<s32>(ctx(), 0x0053933C, 240);
        st<u32>(ctx(), 0x00539340, 0x01300000);
        st<s32>(ctx(), 0x00539344, 352);
        st<s32>(ctx(), 0x00539348, 240);
        st<s32>(ctx(), 0x0053934C, 4);
        st<u32>(ctx(), 0x00539350, AREA);
        setting(H, 5, 1);
        setting(H, 2, 1);
        setting(H, 3, 1);
        setting(H, 4, 1);
        st<s32>(ctx(), H + 13872, -1);
    }
    // Entries are 232 bytes each. Sixteen of them end at REC + 384 + 3712 = REC + 4096, exactly
    // where the next field used by these tests begins, so an index above 15 would overwrite it.
    u32 entry(u32 i) { return REC + 384 + 232 * i; }
    // Only the count, the state and the time are written. Hold counts, buffer addresses and other
    // fields keep what an earlier step left, and a shorter list hides old entries through the
    // count alone.
    void list(std::initializer_list<std::pair<u32, s32>> entries) {
        st<s32>(ctx(), REC + 376, (s32)entries.size());
        u32 i = 0;
        for (auto [state, time] : entries) {
            st<u32>(ctx(), entry(i), state);
            st<s32>(ctx(), entry(i) + 56, time);
            ++i;
        }
    }
};

TEST_F(PipelineTest, RecordCreationNeedsAVideoEntryAndAUsableConfiguration) {
    setting(H, 5, 0);
    // The marker shows that without a video entry creation succeeds without touching the record
    // pointer.
    st<u32>(ctx(), H + 8120, 0x1234);
    EXPECT_EQ(call(ctx(), func_0028E400, 0, H), 0u);
    EXPECT_EQ(ld<u32>(ctx(), H + 8120), 0x1234u);
    setting(H, 5, 1);
    // 0 and 17 are the nearest counts outside the accepted range; the entry array has room for 16.
    for (s32 count : {0, 17}) {
        st<s32>(ctx(), 0x0053934C, count);
        EXPECT_EQ(call(ctx(), func_0028E400, 0, H), 0xFF000F15u) << count;
    }
    // With a work area and a buffer area the buffer addresses are not looked at.
    st<s32>(ctx(), 0x0053934C, 4);
    setting(H, 0, 11);
    setting(H, 1, 22);
    st<s32>(ctx(), H + 56, 3);
    f.value(REUSE, 1);
    // These three words are what an earlier handle would have left behind. With REUSE answering 1
    // they must reach the user table call as its arguments 1 to 3.
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), 0x005393A0 + 4 * i, 0x100 + i);
    EXPECT_EQ(call(ctx(), func_0028E400, 0, H), 0u);
    u32 unit = ld<u32>(ctx(), REC);
    EXPECT_EQ(unit, 0x00535300u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 404), 11u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 408), 22u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 424), 3u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 592), 0x0028E938u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 120), 192u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 268), -1);
    // Each entry points to its own 8-byte slot pair in a row that starts at REC + 4124, so entry 3
    // is 24 bytes in.
    EXPECT_EQ(ld<u32>(ctx(), entry(3) + 84), REC + 4124 + 24);
    EXPECT_EQ(ld<u32>(ctx(), entry(2) + 60), 1u);
    auto table = f.calls_to(USER_TABLE);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].a[1], 0x100u);
    EXPECT_EQ(table[0].a[3], 0x102u);
    // The unit's error call-back: lack of data is no error.
    size_t reports = f.count(SFD_ERROR);
    for (s32 code : {0, -2, -3}) call(ctx(), func_0028E938, 0, H, (u32)code);
    EXPECT_EQ(f.count(SFD_ERROR), reports);
    call(ctx(), func_0028E938, 0, H, 0xFFFFFFFFu);
    EXPECT_EQ(last_error(), 0xFFFFFFFFu);
    // Preparation with a sequence counted hands over no header block.
    st<s32>(ctx(), REC + 136, 1);
    st<u32>(ctx(), H + 13864, 0x01500000);
    EXPECT_EQ(call(ctx(), func_0028EF50, 0, H), 0u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 120), 192u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 116), 2);
    // Destruction keeps the configuration for the next handle; twice is harmless.
    st<u32>(ctx(), REC + 4096, 0xABC);
    EXPECT_EQ(call(ctx(), func_0028E978, 0, H), 0u);
    EXPECT_EQ(ld<u32>(ctx(), REC), 0u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 392), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x005393A0), 0xABCu);
    EXPECT_EQ(call(ctx(), func_0028E978, 0, H), 0u);
}

TEST_F(PipelineTest, PictureListOrdersReadyPicturesByTime) {
    st<u32>(ctx(), H + 8120, REC);
    // States 2 and 4 count as ready, 0 and 3 do not. The entry with time 5 is the earliest of all
    // but has state 3, so the answer must be entry 2 with time 10, followed by entry 0 with time
    // 30.
    list({{2, 30}, {0, 0}, {4, 10}, {3, 5}});
    EXPECT_EQ(call(ctx(), func_0028F2F0, 0, H), 2u);
    u32 last = 0x00200000;
    EXPECT_EQ(call(ctx(), func_0028F4A8, 0, H, last), entry(2));
    EXPECT_EQ(ld<u32>(ctx(), last), 0u);
    call(ctx(), func_0028F820, 0, H, 0x00200010u, 0x00200014u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00200010), entry(2));
    EXPECT_EQ(ld<u32>(ctx(), 0x00200014), entry(0));
    // Each path through the list must release the lock it took, otherwise the two counts differ.
    EXPECT_EQ(f.count(SFD_LOCK), f.count(SFD_UNLOCK));
    // With equal times the entry that comes first in the list wins.
    list({{2, 7}, {2, 7}});
    EXPECT_EQ(call(ctx(), func_0028F4A8, 0, H, last), entry(0));
    list({{0, 0}, {1, 0}});
    // With nothing ready, REC + 124 decides the answer: 1 gives -1, no more pictures, and 2 gives
    // a plain 0.
    st<u32>(ctx(), REC + 124, 1);
    EXPECT_EQ(call(ctx(), func_0028F2F0, 0, H), 0xFFFFFFFFu);
    st<u32>(ctx(), REC + 124, 2);
    EXPECT_EQ(call(ctx(), func_0028F2F0, 0, H), 0u);
    // A free entry: state and holds both 0.
    st<s32>(ctx(), entry(0) + 4, 1);
    // Entry 0 has state 0 but is still held, and entry 1 is in state 1, so no entry is free. Once
    // the hold is gone entry 0 is returned and its state moves to 1, which keeps a second request
    // from getting it too.
    EXPECT_EQ(call(ctx(), func_0028F390, 0, H), 0u);
    st<s32>(ctx(), entry(0) + 4, 0);
    EXPECT_EQ(call(ctx(), func_0028F390, 0, H), entry(0));
    EXPECT_EQ(ld<u32>(ctx(), entry(0)), 1u);
}

TEST_F(PipelineTest, FramesAreHandedOutTakenBackAndHeld) {
    st<u32>(ctx(), H + 8120, REC);
    list({{0, 0}, {4, 12}});
    u32 e = entry(1);
    st<u32>(ctx(), e + 8, 0x01800000);
    // The picture's description starts 88 bytes into its entry, with the width first and the
    // picture type 24 bytes in. The frame information handed to the player is filled from it.
    st<u32>(ctx(), e + 88, 352);
    st<u32>(ctx(), e + 88 + 24, 2);
    st<u32>(ctx(), e + 88 + 64, 0);
    st<u8>(ctx(), e + 88 + 100, 0x99);
    st<s32>(ctx(), e + 60, 30);
    st<s32>(ctx(), H + 56, 2);
    u32 out = 0x00200000;
    EXPECT_EQ(call(ctx(), func_0028EB80, 0, H, out), 0u);
    u32 fi = ld<u32>(ctx(), out);
    // Entry 1 uses the second frame slot of 136 bytes. The pointer given out skips the slot's
    // 8-byte head, whose first word is 1 while the player has the frame.
    EXPECT_EQ(fi, H + 5800 + 136 + 8);
    EXPECT_EQ(ld<u32>(ctx(), fi - 8), 1u);
    EXPECT_EQ(ld<u32>(ctx(), fi), 352u);
    EXPECT_EQ(ld<u32>(ctx(), fi + 16), 2u);
    EXPECT_EQ(ld<s32>(ctx(), fi + 20), 12);
    EXPECT_EQ(ld<u32>(ctx(), fi + 28), 2u);
    EXPECT_EQ(ld<u32>(ctx(), fi + 32), 0x01800000u);
    EXPECT_EQ(ld<u32>(ctx(), fi + 72), 2u);
    EXPECT_EQ(ld<u8>(ctx(), fi + 122), 0x99);
    EXPECT_EQ(ld<s32>(ctx(), H + 4004), 12);
    EXPECT_EQ(ld<s32>(ctx(), H + 4008), 30);
    EXPECT_EQ(call(ctx(), func_0028EE28, 0, H, fi), 0u);
    // An entry handed out in state 4 goes back to state 3 rather than 0, so its buffer cannot be
    // taken for a new picture yet.
    EXPECT_EQ(ld<u32>(ctx(), e), 3u);  // still needed by the decoder
    // The frame was returned one line above, so giving it back again is an error.
    EXPECT_EQ(call(ctx(), func_0028EE28, 0, H, fi), 0xFF000F0Eu);
    // Holds: counted per frame and in total; a release at 0 stays 0.
    call(ctx(), func_0028F188, 0, H, fi);
    EXPECT_EQ(ld<s32>(ctx(), e + 4), 0);
    // The two counters behave differently: the frame's own count stops at 0 while the total drops
    // to -1. The two holds that follow therefore bring them to 2 and 1.
    EXPECT_EQ(ld<s32>(ctx(), H + 2428), -1);
    call(ctx(), func_0028F0E8, 0, H, fi);
    call(ctx(), func_0028F0E8, 0, H, fi);
    EXPECT_EQ(ld<s32>(ctx(), e + 4), 2);
    EXPECT_EQ(ld<s32>(ctx(), H + 2428), 1);
    call(ctx(), func_0028F0E8, 0, H, 0x00300000u);
    EXPECT_EQ(last_error(), 0xFF000F30u);
    f.value(SFD_CURRENT, 0xFFFFFFFF);
    call(ctx(), func_0028F188, 0, H, fi);
    // Once the handle check fails the error is reported with handle 0, not with the handle that
    // was passed in.
    EXPECT_EQ(f.calls_to(SFD_ERROR).back().a[0], 0u);
    EXPECT_EQ(last_error(), 0xFF000189u);
}

TEST_F(PipelineTest, FrameQueriesFollowThePlayStateAndTheTimingModule) {
    st<u32>(ctx(), H + 8120, REC);
    list({{2, 10}, {2, 20}});
    // In play state 3 just one of the two ready pictures is reported and no second one is offered;
    // in state 4 both are. The flag at H + 2408 brings the count back to 1 even in state 4.
    st<s32>(ctx(), H + 72, 3);
    EXPECT_EQ(call(ctx(), func_0028F5F0, 0, H), 1u);
    EXPECT_EQ(call(ctx(), func_0028F730, 0, H), 0u);
    st<s32>(ctx(), H + 72, 4);
    EXPECT_EQ(call(ctx(), func_0028F5F0, 0, H), 2u);
    EXPECT_EQ(call(ctx(), func_0028F730, 0, H), 1u);
    st<s32>(ctx(), H + 2408, 1);
    EXPECT_EQ(call(ctx(), func_0028F5F0, 0, H), 1u);
    st<s32>(ctx(), H + 2408, 0);
    // A timing module that finds the earliest picture not due: none due, whatever the second.
    setting(H, 15, 0x55);
    // The picture at time 20 would be due, but the one at 10 comes first and is not, so the count
    // must be 0 and not 1.
    f.on(DUE, [](GuestContext* c) { ret(c, arg<1, s32>(c) == 20 ? 1u : 0u); });
    EXPECT_EQ(call(ctx(), func_0028F5F0, 0, H), 0u);
    // The next picture's user data: none without a slot pair.
    f.value(DUE, 1);
    st<u32>(ctx(), entry(1) + 84, 0);
    call(ctx(), func_0028F590, 0, H, 0x00200000u, 0x00200004u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00200000), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00200004), 0u);
    st<u32>(ctx(), entry(1) + 84, 0x00300000);
    // The slot pair holds an address and a length, and both are handed out as they stand.
    st<u32>(ctx(), 0x00300000, 0x00310000);
    st<u32>(ctx(), 0x00300004, 17);
    call(ctx(), func_0028F590, 0, H, 0x00200000u, 0x00200004u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00200000), 0x00310000u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00200004), 17u);
    f.value(SFD_CURRENT, 0xFFFFFFFF);
    EXPECT_EQ(call(ctx(), func_0028F5F0, 0, H), 0u);
    EXPECT_EQ(last_error(), 0xFF000187u);
}

TEST_F(PipelineTest, SubStepResultsAndTheLastStartCodeOfTwoParts) {
    struct Case {
        // Lack of data, -2 or -3, is a success as long as something was consumed, and -2 is passed
        // on when nothing was. Other nonzero results become the error code given as the last
        // argument, even the positive 7.
        s32 result, consumed;
        u32 expect;
    } cases[] = {{0, 0, 0}, {-2, 1, 0}, {-3, 5, 0}, {-2, 0, 0xFFFFFFFE}, {-1, 9, 0xFF000F06}, {7, 0, 0xFF000F06}};
    for (const Case& k : cases) EXPECT_EQ(call(ctx(), func_0028B9B8, 0, H, k.result, k.consumed, 0xFF000F06u), k.expect) << k.result;
    // A start code split across the ring's end is found at the seam.
    put(0x00300000, {9, 9, 9, 0, 0});
    // The first part ends in 0, 0 and the second starts with 1, 0xB3. The expected address,
    // 0x00300003, is that of the first zero, so it lies in the first part although the code ends
    // in the second.
    put(0x00310000, {1, 0xB3, 9, 9});
    u32 parts = 0x00200000, kind = 0x00200020;
    st<u32>(ctx(), parts, 0x00300000);
    st<u32>(ctx(), parts + 4, 5);
    st<u32>(ctx(), parts + 8, 0x00310000);
    st<u32>(ctx(), parts + 12, 4);
    EXPECT_EQ(call(ctx(), func_0028B0F0, 0, parts, 64u, kind), 0x00300003u);
    EXPECT_EQ(ld<u32>(ctx(), kind), 64u);
    // The code at the seam is now 0x44, which mask 8 does not cover, so the search must find the
    // group header 0xB8 in the second part. Mask 4 covers neither and gives 0.
    put(0x00310000, {1, 0x44, 0, 0, 1, 0xB8});
    st<u32>(ctx(), parts + 12, 6);
    EXPECT_EQ(call(ctx(), func_0028B0F0, 0, parts, 8u, kind), 0x00310002u);
    EXPECT_EQ(call(ctx(), func_0028B0F0, 0, parts, 4u, kind), 0u);
}

TEST_F(PipelineTest, TimeStampsAndTimeCodes) {
    // The first stamped picture: time base from its temporal reference.
    u32 block = H + 3368, record = 0x00200000, info = 0x00200100, stamp = 0x00200200, raw = 0x00200300;
    st<s64>(ctx(), H + 3704, -1);
    st<s64>(ctx(), record + 16, -1);
    // Rate code 4, temporal reference 2 and type 1. The picture lies 2 x 3003 = 6006 ticks into
    // the sequence, so a stamp of 90,000 puts the time base at 83,994.
    st<u32>(ctx(), info + 16, 4);
    st<u32>(ctx(), info + 20, 2);
    st<u32>(ctx(), info + 24, 1);
    st<s64>(ctx(), stamp, 90000);
    call(ctx(), func_0028BE78, 0, block, record, info, stamp, 0u, raw);
    EXPECT_EQ((s64)ret64_of(ctx()), 6006);
    EXPECT_EQ(ld<s64>(ctx(), H + 3704), 83994);
    EXPECT_EQ(ld<s64>(ctx(), raw), 90000);
    // The same stamp again: the time of the stamped picture plus its distance.
    st<u32>(ctx(), info + 20, 5);
    // An unchanged stamp does not set a new base. Reference 5 is three pictures after the stamped
    // one, which gives 6006 + 9009 = 15,015.
    call(ctx(), func_0028BE78, 0, block, record, info, stamp, 0u, raw);
    EXPECT_EQ((s64)ret64_of(ctx()), 6006 + 3 * 3003);
    // Non-drop time code from a time: 108,061 pictures at 30 is 1:00:02:01.
    u32 code = 0x00200400;
    // One hour is 108,000 pictures at the nominal 30, leaving 61, which are two seconds and one
    // picture.
    s64 ticks = (s64)108061 * 3003;
    call(ctx(), func_0028C628, 0, (u64)ticks, 4u, 0u, 0u, code);
    EXPECT_EQ(ld<u32>(ctx(), code + 8), 1u);
    EXPECT_EQ(ld<u32>(ctx(), code + 12), 0u);
    EXPECT_EQ(ld<u32>(ctx(), code + 16), 2u);
    EXPECT_EQ(ld<u32>(ctx(), code + 20), 1u);
    // A zero rate entry gives time code 0 without dividing.
    st<u32>(ctx(), 0x004B1620 + 4 * 9, 0);
    call(ctx(), func_0028C628, 0, (u64)ticks, 9u, 0u, 0u, code);
    EXPECT_EQ(ld<u32>(ctx(), code + 8), 0u);
    EXPECT_EQ(ld<u32>(ctx(), code + 20), 0u);
    // The next time code after 0:00:59:29, field position 2.
    u32 next = 0x00200500;
    for (u32 o = 0; o < 32; o += 4) st<u32>(ctx(), code + o, 0);
    st<u32>(ctx(), code, 4);
    st<u32>(ctx(), code + 16, 59);
    st<u32>(ctx(), code + 20, 29);
    st<u16>(ctx(), code + 30, 2);
    // The step adds one picture, and the two fields of the old position add another: 29 + 1 + 1 =
    // 31, which carries into the next minute and leaves picture 1 with position 0.
    call(ctx(), func_0028C840, 0, code, next);
    EXPECT_EQ(ld<u32>(ctx(), next + 12), 1u);
    EXPECT_EQ(ld<u32>(ctx(), next + 16), 0u);
    EXPECT_EQ(ld<u32>(ctx(), next + 20), 1u);
    EXPECT_EQ(ld<u16>(ctx(), next + 30), 0u);
}

TEST_F(PipelineTest, DisplayOrderPositionsAFieldByFieldGop) {
    st<u32>(ctx(), H + 8120, REC);
    u32 info = REC + 140;
    st<u8>(ctx(), info + 84, 2);
    // The pictures come in decoding order, while positions count fields in display order, two to a
    // picture. Each B picture sits at twice its temporal reference: 0, 2, 6 and 8.
    struct Picture {
        u32 tref, type;
        bool new_gop;
        u16 position;
    } gop[] = {{2, 1, true, 0}, {0, 3, false, 0}, {1, 3, false, 2}, {5, 2, false, 6}, {3, 3, false, 6}, {4, 3, false, 8}};
    u32 anchor_i = entry(0), anchor_p = entry(1);
    for (const Picture& p : gop) {
        st<u32>(ctx(), info + 20, p.tref);
        st<u32>(ctx(), info + 24, p.type);
        // For an anchor the position checked is that of the next field to show, not its own. When
        // reference 5 arrives, reference 2 has taken fields 4 and 5, so the answer is 6.
        call(ctx(), func_0028C038, 0, H, info, p.new_gop ? 1u : 0u);
        EXPECT_EQ(ld<u16>(ctx(), H + 3426), p.position) << p.tref;
        if (p.type != 3) {  // decoded at once: the newer anchor
            u32 a = p.type == 1 ? anchor_i : anchor_p;
            // This plays the part of the decoder and must come after the call, because the next
            // call looks up the newest anchor through REC + 356 to place it.
            st<u32>(ctx(), a + 108, p.tref);
            st<u32>(ctx(), REC + 356, a);
        }
    }
    // The anchors get their own positions only once the B pictures shown before them are placed: 2
    // x 2 = 4 and 2 x 5 = 10.
    EXPECT_EQ(ld<u16>(ctx(), anchor_i + 46), 4u);
    EXPECT_EQ(ld<u16>(ctx(), anchor_p + 46), 10u);
    // Without a decoded anchor a B picture completes nothing.
    st<u32>(ctx(), REC + 356, 0);
    st<u32>(ctx(), info + 20, 6);
    st<u32>(ctx(), info + 24, 3);
    call(ctx(), func_0028C038, 0, H, info, 0u);
}

TEST_F(PipelineTest, SkipDecisionBySettingsStateAndClosedGops) {
    st<u32>(ctx(), H + 8120, REC);
    u32 info = REC + 140, chunk = 0x00200000;
    // State 5 is the normal one, in which only the settings and the clock can cause a skip.
    st<u32>(ctx(), REC + 116, 5);
    setting(H, 4, 0);  // skip every B picture
    st<u32>(ctx(), info + 24, 3);
    EXPECT_EQ(call(ctx(), func_0028D000, 0, H, chunk), 1u);
    st<u32>(ctx(), info + 24, 2);
    f.value(WORD_4052, 0);
    EXPECT_EQ(call(ctx(), func_0028D000, 0, H, chunk), 0u);
    // After a skipped P, B pictures wait; the next decoded picture moves the state on.
    st<u32>(ctx(), REC + 116, 5);
    call(ctx(), func_0028D158, 0, H, info, 1u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 116), 2);
    st<u32>(ctx(), info + 24, 1);
    call(ctx(), func_0028D158, 0, H, info, 0u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 116), 3);
    call(ctx(), func_0028D158, 0, H, info, 0u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 116), 5);
    // The second field follows the first field's decision.
    st<u8>(ctx(), REC + 228, 1);
    st<u32>(ctx(), REC + 364, 1);
    setting(H, 4, 1);
    st<u32>(ctx(), info + 24, 1);
    EXPECT_EQ(call(ctx(), func_0028D000, 0, H, chunk), 1u);
    st<u8>(ctx(), REC + 228, 0);
    // A zero lateness denominator does not trap: the margin is 0.
    f.on(CLOCK, [](GuestContext* c) {
        // The clock stands at 1000 / 30, about 33 seconds, so a picture at time 0 is late even
        // with no margin.
        st<s32>(c, arg<1>(c), 1000);
        st<s32>(c, arg<2>(c), 30);
    });
    f.on(TIME_ADJUST, [](GuestContext* c) { ret(c, arg<1>(c)); });
    f.value(WORD_4052, 5000);
    setting(H, 42, 1);
    // This setting is the denominator, and 0 is the value that must not reach a division.
    setting(H, 43, 0);
    st<s32>(ctx(), H + 3600, 30);
    EXPECT_EQ(call(ctx(), func_0028D000, 0, H, chunk), 1u);  // picture 0 is long before the clock
}

// One MPEG-1 stream from its sequence header to a frame handed to the player.
TEST_F(PipelineTest, AStreamIsDecodedIntoAFrame) {
    call(ctx(), func_002904C0, 0, 1u);
    // Creation is asserted, not just expected, since all later steps work on the record it fills.
    ASSERT_EQ(call(ctx(), func_0028E400, 0, H), 0u);
    Bits b;
    // Width, height, aspect and rate codes, a bit rate of 2500, the marker, the buffer size and
    // three 0 bits: not constrained and no quantiser matrices of its own, so the header ends after
    // 12 bytes.
    b.code(0x1B3).put(352, 12).put(240, 12).put(1, 4).put(4, 4).put(2500, 18).put(1, 1).put(20, 10).put(0, 1).put(0, 1).put(0, 1);
    b.code(0x1B8).put(0, 1).put(0, 5).put(0, 6).put(1, 1).put(0, 6).put(0, 6).put(1, 1).put(0, 1);
    b.code(0x100).put(0, 10).put(1, 3).put(100, 16).put(0, 1);
    // The three headers take 12, 8 and 8 bytes, so the slice starts at offset 28. The first call
    // must stop exactly there.
    u32 slice_at = (u32)b.bytes.size();
    // The slice data need not be real picture data, because the decode call is a fake whose
    // arguments are checked; it only must not contain a start code.
    b.code(0x101).put(0x123456, 24).put(0x789ABC, 24);
    // The header of a second picture follows so that the first one has a visible end.
    b.code(0x100).put(1, 10).put(2, 3).put(0, 32);
    guest_fakes::SjModel& m = sj.make(ctx(), 0x01800000, 0x01810000, 0x10000);
    sj.fill(ctx(), m, b.bytes);
    // These fakes capture the stream model by reference, so the second call sees the position that
    // the first one moved to.
    f.on(STREAM_SJ, [&](GuestContext* c) {
        st<u32>(c, arg<2>(c), m.object);
        ret(c, 0);
    });
    f.on(LINE_COUNTER, [&](GuestContext* c) { ret(c, m.put_total[arg<1>(c)]); });
    f.on(STREAM_PARTS, [&](GuestContext* c) {
        u32 out = arg<2>(c);
        st<u32>(c, out, m.base + m.start[1]);
        st<u32>(c, out + 4, m.count[1]);
        st<u32>(c, out + 8, 0);
        st<u32>(c, out + 12, 0);
    });
    f.value(STREAM_STATE, 0);
    f.value(WORD_4052, 0);
    u32 again = 0x00200000;
    // The sequence header unit: the headers up to the slice, the stream set up.
    EXPECT_EQ(call(ctx(), func_0028B258, 0, H, (u32)b.bytes.size(), 64u, 0u, again), 0u);
    // The flag asks the caller to come round again, as the slice is still waiting in the input.
    EXPECT_EQ(ld<u32>(ctx(), again), 1u);
    EXPECT_EQ(m.start[1], slice_at);
    EXPECT_EQ(ld<u32>(ctx(), REC + 120), 204u);
    EXPECT_EQ(ld<u32>(ctx(), H + 2316), 352u);
    EXPECT_EQ(ld<u32>(ctx(), H + 2324), 22u);
    EXPECT_EQ(ld<u32>(ctx(), H + 2332), 2500u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 376), 4);
    // A macroblock takes 384 bytes, so a picture of 22 x 15 needs 126,720. With 64 more bytes
    // between buffers, entry 1 starts 126,784 bytes into the area.
    EXPECT_EQ(ld<u32>(ctx(), entry(1) + 8), AREA + 22 * 15 * 384 + 64);
    EXPECT_EQ(ld<u64>(ctx(), H + 2464), (u64)slice_at);
    // The first slice: decoded through the library into a free entry, which becomes ready.
    EXPECT_EQ(call(ctx(), func_0028B258, 0, H, 16u, 3u, 0u, again), 0u);
    auto decode = f.calls_to(MPEG_DECODE);
    ASSERT_EQ(decode.size(), 1u);
    // The first picture goes into entry 0, whose buffer is the start of the area. The count passed
    // along is 330 macroblocks.
    EXPECT_EQ(decode[0].a[1], AREA);
    EXPECT_EQ(decode[0].a[2], 22u * 15);
    EXPECT_EQ(ld<u32>(ctx(), entry(0)), 2u);
    EXPECT_EQ(f.calls_to(COUNT_DECODED).at(0).a[2], 1u);
    EXPECT_EQ(ld<u8>(ctx(), m.base + m.start[1] + 3), 0x00);  // the input at the next picture
    u32 out = 0x00200010;
    EXPECT_EQ(call(ctx(), func_0028EB80, 0, H, out), 0u);
    u32 fi = ld<u32>(ctx(), out);
    // The frame pointer is asserted because the checks below read through it, and a 0 would send
    // them to guest address 0.
    ASSERT_NE(fi, 0u);
    EXPECT_EQ(ld<u32>(ctx(), fi), 352u);
    EXPECT_EQ(ld<u32>(ctx(), fi + 4), 240u);
    EXPECT_EQ(ld<u32>(ctx(), fi + 16), 1u);
    EXPECT_EQ(ld<u32>(ctx(), fi + 32), AREA);
}

TEST_F(PipelineTest, JunkBeforeTheFirstHeaderIsDroppedAndCounted) {
    st<u32>(ctx(), H + 8120, REC);
    std::vector<u8> bytes = {0, 0, 0, 7, 7, 0, 0, 1, 0xB3, 1, 2, 3};
    put(0x00300000, bytes);
    f.on(STREAM_PARTS, [](GuestContext* c) {
        u32 out = arg<2>(c);
        st<u32>(c, out, 0x00300000);
        st<u32>(c, out + 4, 12);
        st<u32>(c, out + 8, 0);
        st<u32>(c, out + 12, 0);
    });
    // The faked search reports the sequence header, kind 64, at offset 5, so the five bytes in
    // front of it are the junk.
    f.on(FIRST_CODE, [](GuestContext* c) {
        st<u32>(c, arg<2>(c), 64);
        ret(c, 0x00300005);
    });
    EXPECT_EQ(call(ctx(), func_0028E228, 0, H, 0u, 204u), 5u);
    EXPECT_EQ(f.calls_to(STREAM_CONSUME).at(0).a[2], 5u);
    EXPECT_EQ(ld<u64>(ctx(), H + 2464), 5u);
    EXPECT_EQ(ld<u64>(ctx(), H + 2472), 0u);  // the first three dropped bytes are zeros
    // Three bytes that are not all zero make the same five dropped bytes count as junk at H +
    // 2472. The faked search still answers offset 5, so the amount dropped does not change.
    put(0x00300000, {0, 5, 0});
    call(ctx(), func_0028E228, 0, H, 0u, 204u);
    EXPECT_EQ(ld<u64>(ctx(), H + 2472), 5u);
    // A sequence end at the front with neither follow-on entry: no further pictures.
    f.on(STREAM_SJ, [](GuestContext* c) {
        st<u32>(c, arg<2>(c), 0x01800000);
        ret(c, 0);
    });
    u32 again = 0x00200000;
    // Kind 128 is the sequence end code. The stream is marked as finished and the flag stays 0, so
    // the caller does not come round again.
    EXPECT_EQ(call(ctx(), func_0028B258, 0, H, 4u, 128u, 0u, again), 0u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 124), 1u);
    EXPECT_EQ(ld<u32>(ctx(), again), 0u);
    // A start code whose unit is not complete yet: more input is needed.
    st<u32>(ctx(), REC + 124, 0);
    // The stream state decides what an incomplete unit means. At 0 more input can still come and
    // is asked for at H + 2420; at 1 there is none, so the pictures end instead.
    f.value(STREAM_STATE, 0);
    EXPECT_EQ(call(ctx(), func_0028B258, 0, H, 4u, 64u, 0u, again), 0u);
    EXPECT_EQ(ld<u32>(ctx(), H + 2420), 1u);
    f.value(STREAM_STATE, 1);
    EXPECT_EQ(call(ctx(), func_0028B258, 0, H, 4u, 64u, 0u, again), 0u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 124), 1u);
}

TEST_F(PipelineTest, ASequenceEndClosesTheSequenceAndHandsItsPicturesOn) {
    st<u32>(ctx(), H + 8120, REC);
    st<s32>(ctx(), H + 8144, -1);
    f.value(STREAM_POSITION, 4000);
    // The furthest picture at 0:00:09:29, the first at 0:00:00:00: the sequence held 300 pictures.
    st<s32>(ctx(), H + 3552, -1);
    // The record of the furthest picture is marked valid and holds time code 299. With the first
    // picture at number 0 the sequence spans 299 - 0 + 1 = 300 pictures.
    st<u32>(ctx(), H + 3472, 1);
    for (u32 o = 0; o < 32; o += 4) st<u32>(ctx(), H + 3476 + o, 0);
    st<u32>(ctx(), H + 3476 + 16, 9);
    st<u32>(ctx(), H + 3476 + 20, 29);
    st<s32>(ctx(), H + 3464, 0);
    call(ctx(), func_0028B570, 0, H);
    // The end is noted as the stream position plus the 4 bytes of the end code.
    EXPECT_EQ(ld<s32>(ctx(), H + 8144), 4004);
    EXPECT_EQ(ld<u32>(ctx(), H + 3516), 1u);
    // Several end codes dropped, the rest left; the pictures handed on, the records reset.
    guest_fakes::SjModel& m = sj.make(ctx(), 0x01800000, 0x01810000, 0x1000);
    // Two complete end codes are followed by the first three bytes of another start code. Those
    // must stay, because their kind is not known yet.
    sj.fill(ctx(), m, {0, 0, 1, 0xB7, 0, 0, 1, 0xB7, 0, 0, 1});
    EXPECT_EQ(call(ctx(), func_0028B628, 0, H, m.object), 0u);
    EXPECT_EQ(m.count[1], 3u);
    EXPECT_EQ(f.calls_to(PICTURE_TOTAL).at(0).a[1], 300u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 136), 1);
    EXPECT_EQ(ld<u32>(ctx(), REC + 120), 192u);
    // The reset values lie at opposite ends so that the next picture replaces both: any smaller
    // number beats 0x7FFFFFFF as the first, and any number from 0 up beats -1 as the furthest.
    EXPECT_EQ(ld<s32>(ctx(), H + 3428 + 36), 0x7FFFFFFF);
    EXPECT_EQ(ld<s32>(ctx(), H + 3472 + 36), -1);
    // Without any time code no pictures are handed on.
    st<u32>(ctx(), H + 3472, 0);
    sj.fill(ctx(), m, {0xB7});
    EXPECT_EQ(call(ctx(), func_0028B628, 0, H, m.object), 0u);
    // The total is still the one call from before, so nothing was handed on this time.
    EXPECT_EQ(f.count(PICTURE_TOTAL), 1u);
    // By the audio clock without an audio entry: -1, nothing dropped.
    setting(H, 6, 1);
    st<u32>(ctx(), H, 0x00200000);
    st<u32>(ctx(), 0x00200000 + 12, 0x004B10D8);
    f.value(AUDIO_RING, 0);
    EXPECT_EQ(call(ctx(), func_0028B628, 0, H, m.object), 0xFFFFFFFFu);
}

TEST_F(PipelineTest, PictureBuffersAndTheStreamHeaderBlockAreSetUpOnce) {
    st<u32>(ctx(), H + 8120, REC);
    st<s32>(ctx(), REC + 12, 352);
    st<s32>(ctx(), REC + 16, 240);
    st<s32>(ctx(), REC + 24, 352);
    st<s32>(ctx(), REC + 28, 240);
    st<s32>(ctx(), REC + 32, 2);
    st<u32>(ctx(), REC + 36, AREA);
    u32 block = H + 2316;
    struct Case {
        s32 width, height;
        // 360 exceeds the configured width of 352 and is refused. The 336 case comes last on
        // purpose, as the buffer address checked below is computed from it.
        u32 result;
    } cases[] = {{360, 240, 0xFF000F17}, {352, 240, 0}, {336, 240, 0}};
    for (const Case& k : cases) {
        st<s32>(ctx(), block, k.width);
        st<s32>(ctx(), block + 4, k.height);
        EXPECT_EQ(call(ctx(), func_0028CE38, 0, H, block), k.result) << k.width;
    }
    // The spacing follows the actual picture, not the configured maximum: 336 pixels are 21
    // macroblocks, so the second buffer starts 21 x 15 x 384 + 64 = 121,024 bytes in.
    EXPECT_EQ(ld<u32>(ctx(), REC + 52), AREA + 21 * 15 * 384 + 64);
    // Only the second width limit is lowered. 352 still passes the first one, so the different
    // error code shows which check refused it.
    st<s32>(ctx(), REC + 24, 320);
    st<s32>(ctx(), block, 352);
    EXPECT_EQ(call(ctx(), func_0028CE38, 0, H, block), 0xFF000F18u);
    // The stream header block: a variable bit rate leaves the byte rate unknown; filled once.
    st<u32>(ctx(), H + 13864, 0x01500000);
    u32 header = 0x01500000 + 2768, chunk = 0x00200000;
    st<u32>(ctx(), header, 0);
    put(0x00300000, {0, 0, 1, 0xB3, 1, 2, 3});
    st<u32>(ctx(), chunk, 0x00300000);
    st<u32>(ctx(), chunk + 4, 7);
    // All 18 bits set is the MPEG-1 mark for a variable bit rate, hence the byte rate of 0.
    call(ctx(), func_0028CCE0, 0, H, 0x3FFFFu, chunk);
    EXPECT_EQ(ld<u32>(ctx(), header), 1u);
    EXPECT_EQ(ld<u32>(ctx(), header + 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), header + 8), 0u);
    EXPECT_EQ(ld<u32>(ctx(), header + 568), 7u);
    // A bit rate of 2500 would give a real byte rate, so the 0 that remains shows that the filled
    // block was left alone.
    call(ctx(), func_0028CCE0, 0, H, 2500u, chunk);
    EXPECT_EQ(ld<u32>(ctx(), header + 4), 0u);
}

}  // namespace
