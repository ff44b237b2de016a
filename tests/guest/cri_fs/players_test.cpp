// The seamless list's ring and flow limit over a faked stream layer, the memory file device's
// sector reads and seeks, and the surround panner, alone and on an ADX playback handle.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

constexpr u32 NAMES = 0x00570000;

class SeamlessTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        for (u32 m = 0x004AD638; m <= 0x004AD7C8; m += 8) put_message(m);
        run(func_00262360, 0x00090000u, 0u);  // the list's error call-back records the reports
        sj = run(func_00266B28, 0x00640000u, 4000u, 0u);
        h = run(func_00261A40, sj);
        run(func_00261B98, h, 0x00700000u);  // the stream handle
        put_string(NAMES, "a.adx");
        put_string(NAMES + 16, "b.adx");
    }
    u32 enter(u32 name) { return run(func_00261BC8, h, name, 0u, 0u, 0xFFFFFu); }
    s32 state() { return (s32)run(func_00261F30, h); }
    s32 entries() { return (s32)run(func_00261F60, h); }
    std::vector<u32> opened() {
        std::vector<u32> names;
        for (const Call& c : calls_to(STREAM_OPEN)) names.push_back(c.a[1]);
        return names;
    }
    u32 sj, h;
};

TEST_F(SeamlessTest, EntriesFormARingOfSixteenWithRunningIds) {
    EXPECT_EQ(h, 0x003FCF70u);
    EXPECT_EQ(run(func_00262250, h), 3200u);  // 80 percent of the capacity
    EXPECT_EQ(enter(NAMES), 1u);
    EXPECT_EQ(enter(NAMES + 16), 2u);
    for (int i = 0; i < 14; ++i) enter(NAMES);
    EXPECT_EQ((s32)enter(NAMES), -1);  // the 17th: refused without a report
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(entries(), 16);
    EXPECT_EQ(run(func_00261F90, h, 1u), 2u);
    EXPECT_EQ((s32)run(func_00261F90, h, 16u), -1);
    EXPECT_EQ(run(func_00262020, h, 2u), NAMES + 16);
    EXPECT_EQ(run(func_00262020, h, 99u), 0u);
    EXPECT_EQ(errors, (std::vector<std::string>{msg_text(0x004AD6E8), msg_text(0x004AD708)}));
    // After a stop the ids go on from the one held before the write index.
    run(func_00261DA0, h);
    run(func_00261E08, h);
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(enter(NAMES), 17u);
}

TEST_F(SeamlessTest, TheServerPassHandsEachFileToTheStreamWithoutAGap) {
    enter(NAMES);
    enter(NAMES + 16);
    run(func_00261DA0, h);
    EXPECT_EQ(state(), 2);
    run(func_00261ED0);
    EXPECT_EQ(opened(), (std::vector<u32>{NAMES}));
    EXPECT_EQ(calls_to(STREAM_FLOW)[0].a[1], 3200u);
    EXPECT_EQ(calls_to(STREAM_FLOW)[0].a[2], 4000u);
    g.stream_state = 2;
    g.stream_size = 7;
    run(func_00261ED0);
    EXPECT_EQ(run(func_00262150, h, 1u), 7u);
    // The range is read: in one pass the entry is finished, removed and the next one opened.
    g.stream_state = 3;
    run(func_00261ED0);
    EXPECT_EQ(opened(), (std::vector<u32>{NAMES, NAMES + 16}));
    EXPECT_EQ(entries(), 1);
    run(func_00261ED0);
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(state(), 1);  // the list ran empty
    enter(NAMES);
    EXPECT_EQ(state(), 2);
}

// The three tail entries of the server-side steps, through the table: each closes its 32-byte
// frame ($s0, $s1, $s2 at +0, +8, +16, $ra after the last) and goes on as its step does.
TEST_F(SeamlessTest, TailEntriesCloseTheFrameAndGoOn) {
    u32 sp = reg(ctx(), SP), frame = sp - 32;
    auto enter_at = [&](u32 address) {
        for (u32 k = 0; k < 32; k += 8) st<u64>(ctx(), frame + k, 0x7000 + k);
        set_reg(ctx(), SP, frame);
        for (Reg r : {S0, S1, S2}) set_reg(ctx(), r, 0x99);
        call_ptr(ctx(), address, 0x00100008u);
        EXPECT_EQ(reg(ctx(), SP), sp) << std::hex << address;
    };
    // The poll's common return: $s0, $s1 and $ra.
    enter_at(0x00262700);
    EXPECT_EQ(reg(ctx(), S0), 0x7000u);
    EXPECT_EQ(reg(ctx(), S1), 0x7008u);
    EXPECT_EQ(reg(ctx(), S2), 0x99u);
    EXPECT_EQ(reg(ctx(), RA), 0x7010u);
    // The hand-over's checksum failure: $s2 and $ra, then the report with $a0 and $a1.
    errors.clear();
    set_reg(ctx(), A0, 0x004AD788);
    set_reg(ctx(), A1, NAMES);
    enter_at(0x00262600);
    EXPECT_EQ(reg(ctx(), S0), 0x99u);
    EXPECT_EQ(reg(ctx(), S2), 0x7010u);
    EXPECT_EQ(errors.size(), 1u);
    // The step's tail: all three and $ra, then the hand-over of the current entry.
    enter(NAMES);
    set_reg(ctx(), A0, h);
    enter_at(0x00262900);
    EXPECT_EQ(reg(ctx(), S2), 0x7010u);
    EXPECT_EQ(opened(), (std::vector<u32>{NAMES}));
}

TEST_F(SeamlessTest, TheLoopFlagEntersAFinishedFileAgainAndAChangedNameIsRefused) {
    enter(NAMES);
    run(func_002622F8, h, 1u);
    run(func_00261DA0, h);
    g.stream_state = 3;
    for (int pass = 0; pass < 3; ++pass) run(func_00261ED0);
    EXPECT_EQ(opened(), (std::vector<u32>{NAMES, NAMES, NAMES}));
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(run(func_00261F90, h, 0u), 3u);  // a new id each time

    // A name that changed since it was entered fails its checksum on every pass.
    run(func_00261E08, h);
    run(func_002622F8, h, 0u);
    put_string(0x004AD788, "changed %s");
    enter(NAMES + 16);
    put_string(NAMES + 16, "c.adx");
    run(func_00261DA0, h);
    run(func_00261ED0);
    run(func_00261ED0);
    EXPECT_EQ(errors, (std::vector<std::string>{"changed c.adx", "changed c.adx"}));
    EXPECT_EQ(opened().size(), 3u);

    // A stream that fails to open its file stops the list.
    run(func_00261E08, h);
    put_string(NAMES + 16, "b.adx");
    enter(NAMES);
    run(func_00261DA0, h);
    run(func_00261ED0);
    g.stream_state = 4;
    run(func_00261ED0);
    EXPECT_EQ(state(), 3);
}

TEST_F(SeamlessTest, TheFlowLimitStaysWithinTheCapacity) {
    struct Case {
        s32 bytes;
        bool accepted;
    } cases[] = {{0, true}, {4000, true}, {-1, false}, {4001, false}, {1234, true}};
    s32 expected = 3200;
    for (const Case& c : cases) {
        errors.clear();
        run(func_002621E8, h, (u32)c.bytes);
        if (c.accepted) expected = c.bytes;
        EXPECT_EQ((s32)run(func_00262250, h), expected) << c.bytes;
        EXPECT_EQ(errors.size(), c.accepted ? 0u : 1u) << c.bytes;
    }
    // Holding a handle freezes it.
    enter(NAMES);
    run(func_00261E90, h, 1u);
    run(func_00261DA0, h);
    run(func_00261ED0);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ((s32)run(func_00262250, 0u), -1);
}

class MemoryDeviceTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        for (u32 m = 0x004AD898; m <= 0x004ADA60; m += 8) put_message(m);
        run(func_00262B18, 0x00090000u, 0u);
        for (u32 i = 0; i < 0x2000; ++i) st<u8>(ctx(), 0x00500000 + i, (u8)(i * 7));
    }
    u32 open(const std::string& name) {
        put_string(NAMES, name);
        return run(func_00262C38, NAMES, 0u, 0u);
    }
};

TEST_F(MemoryDeviceTest, AFileIsARangeOfMemoryReadInWholeSectors) {
    u32 f = open("00500000.00002000");
    ASSERT_NE(f, 0u);
    EXPECT_EQ(run(func_00262E18, f, 10u, 0x00600000u), 4u);
    EXPECT_EQ(run(func_00262FF0, f), 1u);
    EXPECT_EQ(run(func_002630E0, f), 8192u);
    EXPECT_EQ(run(func_00262DE0, f), 4u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00600000 + 8191), (u8)(8191 * 7));
    EXPECT_EQ(run(func_00262E18, f, 1u, 0x00600000u), 0u);  // at the end
    EXPECT_EQ(run(func_002630E0, f), 0u);
    EXPECT_EQ(run(func_00262D20, f, (u32)-1, 2u), 3u);
    EXPECT_EQ(run(func_00262D20, f, 9u, 1u), 4u);
    EXPECT_EQ(run(func_00262D20, f, (u32)-9, 0u), 0u);
    EXPECT_TRUE(errors.empty());

    // 100 bytes: one sector, the rest of it zeros.
    u32 small = open("00500000.00000064");
    for (u32 i = 0; i < 2048; ++i) st<u8>(ctx(), 0x00610000 + i, 0xEE);
    EXPECT_EQ(run(func_00262E18, small, 1u, 0x00610000u), 1u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00610000 + 99), (u8)(99 * 7));
    EXPECT_EQ(ld<u8>(ctx(), 0x00610000 + 100), 0u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00610000 + 2047), 0u);
    // A sector length of 1 at position 1: 100 sectors, and the position beyond the end.
    run(func_00262D20, small, 1u, 0u);
    run(func_00263060, small, 1u);
    EXPECT_EQ(ld<s32>(ctx(), small + 12), 100);
    EXPECT_EQ(ld<s32>(ctx(), small + 16), 2048);
    EXPECT_EQ(run(func_00262E18, small, 5u, 0x00610000u), 0u);
    EXPECT_EQ(run(func_00262FF0, small), 1u);
}

TEST_F(MemoryDeviceTest, MalformedNamesAreReportedAndOpenedAllTheSame) {
    put_string(0x004AD818, "length of %s");
    put_string(0x004AD858, "dot of %s");
    u32 f = open("0050000000002000");
    EXPECT_NE(f, 0u);
    EXPECT_EQ(errors, (std::vector<std::string>{"length of 0050000000002000", "dot of 0050000000002000"}));
    errors.clear();
    // A long name is cut to the handle's field, and its message to its buffer.
    std::string long_name(600, 'x');
    f = open(long_name);
    EXPECT_EQ(get_string(f + 28), std::string(19, 'x'));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "length of " + std::string(19, 'x'));  // the field's 19 characters
    EXPECT_EQ(run(func_00262C38, NAMES, 0u, 1u), 0u);
    EXPECT_EQ(errors.back(), msg_text(0x004AD8C0));
    std::vector<u32> handles;
    for (int i = 0; i < 40; ++i) handles.push_back(run(func_00263118, 1u, 0u, 0u));
    EXPECT_EQ(handles.back(), 0u);
    EXPECT_EQ(errors.back(), msg_text(0x004ADA60));
    run(func_00262CD8, handles[3]);
    EXPECT_EQ(run(func_00263118, 1u, 0u, 0u), handles[3]);
}

class PannerTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        for (u32 i = 0; i < 255; ++i) st<s32>(ctx(), 0x004ADA98 + 4 * i, (s32)(i * 4096 / 254));
        for (u32 m = 0x004ADE98; m <= 0x004AE068; m += 8) put_message(m);
        run(func_00263250, 0x00090000u, 0u);
    }
};

TEST_F(PannerTest, TheStateLiesAlignedInTheWorkArea) {
    u32 r = run(func_00263390, 0x00600002u, 1024u);
    EXPECT_EQ(r, 0x00600004u);
    EXPECT_EQ(ld<u32>(ctx(), r), 0x00600002u);
    EXPECT_EQ(ld<u32>(ctx(), r + 8), r + 44);
    EXPECT_EQ(ld<u32>(ctx(), r + 12), r + 44 + 384);
    EXPECT_EQ(ld<s32>(ctx(), r + 24), 64);
    EXPECT_EQ(run(func_00263390, 0x00600000u, 1023u), 0u);
    EXPECT_EQ(errors, std::vector<std::string>{msg_text(0x004ADEC0)});
    run(func_00263968, r, 127u, (u32)-127);
    EXPECT_EQ(ld<s32>(ctx(), r + 28), 254);
    EXPECT_EQ(ld<s32>(ctx(), r + 32), 0);
    EXPECT_EQ(ld<s32>(ctx(), r + 36), 0);
    EXPECT_EQ(ld<s32>(ctx(), r + 40), 254);
    run(func_00263968, r, 128u, 0u);
    EXPECT_EQ(ld<s32>(ctx(), r + 28), 254);
    struct Rate {
        s32 rate, delay;
    } rates[] = {{48000, 64}, {44100, 58}, {32000, 42}, {100, 1}, {96000, 96}};
    for (const Rate& c : rates) {
        run(func_00263A68, r, (u32)c.rate);
        EXPECT_EQ(ld<s32>(ctx(), r + 24), c.delay) << c.rate;
    }
}

TEST_F(PannerTest, TheSurroundPartFollowsTheDirectPartAfterTheDelay) {
    u32 r = run(func_00263390, 0x00600000u, 1024u);
    run(func_00263968, r, 0u, 0u);  // gains of index 127 both ways
    const s32 g127 = 127 * 4096 / 254;
    s32 s = 10000;
    s32 l = (s * g127) >> 12, ls = (l * g127) >> 12, ld_ = (l * g127) >> 12;
    s32 a = (-3567 * ls - 2006 * ls) >> 12, b = (2006 * ls + 3567 * ls) >> 12;
    const u32 out = 0x00610000;
    for (int k = 0; k < 65; ++k) {
        run(func_00263598, r, (u32)(k == 0 ? s : 0), out, out + 2);
        if (k == 0) {
            EXPECT_EQ(ld<s16>(ctx(), out), ld_);
            EXPECT_EQ(ld<s16>(ctx(), out + 2), ld_);
        }
    }
    // The 65th output adds the matrixed surround part of the first sample.
    EXPECT_EQ(ld<s16>(ctx(), out), (s16)a);
    EXPECT_EQ(ld<s16>(ctx(), out + 2), (s16)b);
    // Saturation: gains above 1 make sums beyond 16 bits.
    st<s32>(ctx(), 0x004ADA98 + 4 * 254, 8192);
    run(func_00263968, r, 127u, 127u);
    run(func_00263528, r);
    run(func_00263598, r, 32767u, out, out + 2);
    EXPECT_EQ(ld<s16>(ctx(), out), 32767);
    run(func_00263598, r, (u32)-32768, out, out + 2);
    EXPECT_EQ(ld<s16>(ctx(), out), -32768);
}

TEST_F(PannerTest, AttachingToAnAdxtHandleHooksItsDecoder) {
    const u32 handle = 0x00700000, decoder = 0x00700100, adxb = 0x00700200, work = 0x00710000;
    st<u8>(ctx(), handle + 3, 1);
    st<u32>(ctx(), handle + 4, decoder);
    st<u32>(ctx(), decoder + 4, adxb);
    run(func_00263B30, handle, work, 1024u);
    EXPECT_EQ(calls_to(ADX_ERROR).back().a[0], 0x004ADFC0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003FA168), 0u);
    EXPECT_EQ(count_calls(ADXT_STOP), 0u);

    st<u8>(ctx(), handle + 3, 2);
    st<s32>(ctx(), adxb + 236, 10);
    st<s32>(ctx(), adxb + 240, -10);
    run(func_00263B30, handle, work, 1024u);
    u32 r = ld<u32>(ctx(), adxb + 232);
    ASSERT_EQ(r, work);
    EXPECT_EQ(ld<s32>(ctx(), r + 28), 137);  // the position given before the attach
    EXPECT_EQ(ld<u32>(ctx(), 0x003FA168), 0x00263D38u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003E9F6C), 0x00263DC0u);
    EXPECT_EQ(g.lock_depth, 0);
    // A position out of range is refused by the panner but kept on the record.
    run(func_00263C90, handle, 200u, 0u);
    EXPECT_EQ(ld<s32>(ctx(), adxb + 236), 200);
    EXPECT_EQ(ld<s32>(ctx(), r + 28), 137);
    // The rate hook and the detach hook.
    run(func_00263DF8, adxb, 44100u);
    EXPECT_EQ(ld<s32>(ctx(), r + 24), 58);
    run(func_00263D38, handle);
    EXPECT_EQ(ld<u32>(ctx(), adxb + 232), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 8), 0u);
    EXPECT_EQ(ld<s32>(ctx(), 0x00402108), 0);
    // A failed attach leaves the record unhooked and the critical section as it was.
    run(func_00263B30, handle, work, 1000u);
    EXPECT_EQ(calls_to(ADX_ERROR).back().a[0], 0x004AE000u);
    EXPECT_EQ(ld<u32>(ctx(), adxb + 232), 0u);
    EXPECT_EQ(g.lock_depth, 0);
}

}  // namespace
