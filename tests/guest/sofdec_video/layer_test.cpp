// The MPEG layer: its start with the work area, units and clamp table; the units' life cycle,
// parameters and error reports; the decoder interface's registration, stubs, decoder records and
// their entries.
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
// func_002779C0 starts the whole layer, including the decoder interface underneath it. Tests of
// the decoder records alone skip it and call func_00271748 and then func_002719B0, after which
// func_00271BE0 can hand out records.
GUEST_DECLARE2(func_002779C0, 0x002779C0, 0x0027A910);
GUEST_DECLARE2(func_00277E10, 0x00277E10, 0x0027AD60);
GUEST_DECLARE2(func_00277E38, 0x00277E38, 0x0027AD88);
GUEST_DECLARE2(func_00277FC0, 0x00277FC0, 0x0027AF10);
GUEST_DECLARE2(func_002781E8, 0x002781E8, 0x0027B138);
GUEST_DECLARE2(func_00278040, 0x00278040, 0x0027AF90);
GUEST_DECLARE2(func_00278158, 0x00278158, 0x0027B0A8);
GUEST_DECLARE2(func_00275838, 0x00275838, 0x00278788);
GUEST_DECLARE2(func_00275928, 0x00275928, 0x00278878);
GUEST_DECLARE2(func_00275D40, 0x00275D40, 0x00278C90);
GUEST_DECLARE2(func_00275EB0, 0x00275EB0, 0x00278E00);
GUEST_DECLARE2(func_00275EC8, 0x00275EC8, 0x00278E18);
GUEST_DECLARE2(func_00271748, 0x00271748, 0x00274698);
GUEST_DECLARE2(func_00271900, 0x00271900, 0x00274850);
GUEST_DECLARE2(func_002719B0, 0x002719B0, 0x00274900);
GUEST_DECLARE2(func_00271BE0, 0x00271BE0, 0x00274B30);
GUEST_DECLARE2(func_00271D28, 0x00271D28, 0x00274C78);
GUEST_DECLARE2(func_00271D80, 0x00271D80, 0x00274CD0);
GUEST_DECLARE2(func_00271E88, 0x00271E88, 0x00274DD8);
GUEST_DECLARE2(func_0026BF50, 0x0026BF50, 0x0026EEA0);
GUEST_DECLARE2(func_0026C068, 0x0026C068, 0x0026EFB8);
GUEST_DECLARE2(func_0026C090, 0x0026C090, 0x0026EFE0);
GUEST_DECLARE2(func_0026C158, 0x0026C158, 0x0026F0A8);
GUEST_DECLARE2(func_0026C1D0, 0x0026C1D0, 0x0026F120);
GUEST_DECLARE2(func_0026C2D8, 0x0026C2D8, 0x0026F228);
GUEST_DECLARE2(func_0026C450, 0x0026C450, 0x0026F3A0);
GUEST_DECLARE2(func_0026C670, 0x0026C670, 0x0026F5C0);
GUEST_DECLARE2(func_0026C820, 0x0026C820, 0x0026F770);
GUEST_DECLARE2(func_0026C858, 0x0026C858, 0x0026F7A8);
}  // namespace guest

namespace {

using namespace guest;
using namespace sofdec_test;

// Two record pools appear here: units of 1024 bytes and decoder records of 1664 bytes. A unit in
// use owns one decoder record. Each layer has its own default error record, at 0x0040DC98 for
// units and 0x0040DC30 for decoders, with the call-back first, its argument at 4 and the last
// error at 8.
class LayerTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        // Start compares this word and the byte below with fixed values and ends the program on a
        // mismatch, so they must be in place before start().
        st<u32>(ctx(), 0x004AF050, 0x5A5A5A5A);
        st<u8>(ctx(), 0x004AF060, 4);
        st<u8>(ctx(), 0x004AEF54, 4);
        // The default parameters are 100 + index, which makes any copied word traceable to its
        // index.
        for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), 0x004AF010 + 4 * i, 100 + i);
    }
    void start() { EXPECT_EQ(call(ctx(), func_002779C0, 0, 8u, 0x005352F0u), 0u); }
    // The first unit lies 16 bytes into the area passed to start(), at 0x00535300 rather than
    // 0x005352F0.
    u32 unit(u32 i) { return 0x00535300 + 1024 * i; }
    u32 decoder(u32 i) { return 0x00527D00 + 1664 * i; }
};

TEST_F(LayerTest, StartCarvesTheWorkAreaAndRegistersTheDecoder) {
    // A state other than 1 is planted beforehand to show that start marks every unit free,
    // whatever the memory held.
    st<u32>(ctx(), unit(3) + 392, 2);
    start();
    EXPECT_EQ(ld<u32>(ctx(), 0x00527CD8), unit(0));
    EXPECT_EQ(ld<u32>(ctx(), 0x00527CD4), 8u);
    // Eight units of 1024 bytes end here: 0x00535300 + 0x2000 = 0x00537300.
    EXPECT_EQ(ld<u32>(ctx(), 0x00527CCC), 0x00537300u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527CD0), 0x00537720u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040DCB4), 0x00539080u);  // the clamp copy at B + 6112, pointer 384 in
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), unit(i) + 392), 1u);
    // The pointer sits inside the clamp table so that negative indexes work: -1 gives 0, 100 stays
    // 100, and 256 is held at 255.
    EXPECT_EQ(ld<u8>(ctx(), 0x00539080 - 1), 0);
    EXPECT_EQ(ld<u8>(ctx(), 0x00539080 + 100), 100);
    EXPECT_EQ(ld<u8>(ctx(), 0x00539080 + 255), 255);
    EXPECT_EQ(ld<u8>(ctx(), 0x00539080 + 256), 255);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527C80 + 4 * 7), 107u);
    // The decoder interface: registered and its eight records set up at 0x527D00.
    EXPECT_EQ(call(ctx(), func_0026BF50, 0), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040DBD8 + 20), 0x00271BE0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040DBD8 + 80), 0x0026C700u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527C60), 8u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527C64), decoder(0));
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), decoder(i)), 1u);
    call(ctx(), func_00277E10, 0);  // finish: everything stays
    EXPECT_EQ(ld<u32>(ctx(), unit(0) + 392), 1u);
}

using LayerDeathTest = LayerTest;

TEST_F(LayerDeathTest, AFailedStaticDataCheckEndsTheProgram) {
    st<u32>(ctx(), 0x004AF050, 0);
    // EXPECT_EXIT runs the statement in a child process, so the parent's guest memory is
    // untouched. The word is then restored so that only the byte at 0x004AF060 can fail next.
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), "static data check failed");
    st<u32>(ctx(), 0x004AF050, 0x5A5A5A5A);
    st<u8>(ctx(), 0x004AF060, 3);
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), "call to FFFFFFFF");
}

TEST_F(LayerTest, UnitsAreCreatedCheckedAndDestroyed) {
    start();
    std::vector<u32> units;
    for (int i = 0; i < 8; ++i) units.push_back(call(ctx(), func_00277E38, 0));
    EXPECT_EQ(units[0], unit(0));
    EXPECT_EQ(units[7], unit(7));
    // With all eight units in use, creation answers 0.
    EXPECT_EQ(call(ctx(), func_00277E38, 0), 0u);
    u32 u = units[2];
    EXPECT_EQ(ld<u32>(ctx(), u + 944), decoder(2));  // its video decoder
    // A unit's parameter block is sixteen words at offset 400, filled from the defaults when the
    // unit is created.
    EXPECT_EQ(ld<u32>(ctx(), u + 400 + 4 * 7), 107u);
    EXPECT_EQ(ld<u32>(ctx(), u + 932), 107u);
    EXPECT_EQ(ld<u32>(ctx(), u + 464 + 56), 3u);
    EXPECT_EQ(ld<u8>(ctx(), u + 464 + 85), 0xFF);
    EXPECT_EQ(call(ctx(), func_00277FC0, 0, u), 0u);
    // Destroying the unit also frees its decoder record. A second destroy is refused with an error
    // code, which is returned and kept in the default record.
    EXPECT_EQ(ld<u32>(ctx(), decoder(2)), 1u);
    EXPECT_EQ(call(ctx(), func_00277FC0, 0, u), 0xFF030201u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040DC98 + 8), 0xFF030201u);
    EXPECT_EQ(call(ctx(), func_00277E38, 0), u);
    EXPECT_EQ(call(ctx(), func_002781E8, 0, 0u), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527CDC), 0u);
}

TEST_F(LayerTest, AUnitWithoutItsDecoderIsFreedAndCreationFails) {
    start();
    // Word 20 of the interface table is the create entry. Clearing it after start makes the
    // decoder step fail, and the unit already claimed must go back to state 1 or the pool would
    // lose it.
    st<u32>(ctx(), 0x0040DBD8 + 20, 0);  // no create entry: the decoder handle would be 0
    EXPECT_EQ(call(ctx(), func_00277E38, 0), 0u);
    EXPECT_EQ(ld<u32>(ctx(), unit(0) + 392), 1u);
}

TEST_F(LayerTest, ParametersReachUnitsInUseDefaultsAndDecoders) {
    start();
    u32 a = call(ctx(), func_00277E38, 0), b = call(ctx(), func_00277E38, 0);
    call(ctx(), func_00277FC0, 0, b);
    // Unit 0 addresses the defaults and, with them, every unit in use. A call-back of 0 for
    // parameter 8 is replaced by the stub at 0x00278038, so the stored word is never an empty
    // entry.
    EXPECT_EQ(call(ctx(), func_00278040, 0, 0u, 8u, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), a + 400 + 32), 0x00278038u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527C80 + 32), 0x00278038u);
    EXPECT_EQ(ld<u32>(ctx(), b + 400 + 32), 108u);  // a free unit keeps its block
    EXPECT_EQ(ld<u32>(ctx(), decoder(0) + 24 + 32), 0x00278038u);  // the replaced value, handed on
    EXPECT_EQ(call(ctx(), func_00278040, 0, a, 3u, 5u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), a + 412), 5u);
    // A decoder keeps its own copy of the parameters at offset 24, so parameter 3 lands at 24 +
    // 12.
    EXPECT_EQ(ld<u32>(ctx(), decoder(0) + 24 + 12), 5u);
    EXPECT_EQ(call(ctx(), func_00278040, 0, b, 3u, 5u), 0xFF030202u);
    u32 out = 0x00200000;
    EXPECT_EQ(call(ctx(), func_00278158, 0, a, 3u, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 5u);
    EXPECT_EQ(call(ctx(), func_00278158, 0, 0u, 1u, out), 0u);
    // Reading through unit 0 gives the default, which setting a value on unit a did not change.
    EXPECT_EQ(ld<u32>(ctx(), out), 101u);
    EXPECT_EQ(call(ctx(), func_00278158, 0, b, 1u, out), 0xFF030210u);
    // Indexes outside the sixteen words: stores are skipped, the getter answers 0.
    u32 before = ld<u32>(ctx(), a + 464);
    // Index 16 would fall on offset 400 + 64 = 464, the first word behind the parameter block.
    EXPECT_EQ(call(ctx(), func_00278040, 0, a, 16u, 9u), 0u);
    // Times four, this index wraps to offset 0 in 32 bits, so the index itself has to be checked,
    // not the scaled offset.
    EXPECT_EQ(call(ctx(), func_00278040, 0, 0u, 0x40000000u, 9u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), a + 464), before);
    EXPECT_EQ(call(ctx(), func_00278158, 0, a, 16u, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    call(ctx(), func_00271D80, 0, decoder(0), 99u, 1u);
}

TEST_F(LayerTest, UnitAccessorsReportOnTheDefaultRecord) {
    start();
    u32 u = call(ctx(), func_00277E38, 0);
    u32 seen[2] = {};
    f.on(0x00033400, [&](GuestContext* c) { seen[0] = arg<0>(c), seen[1] = arg<1>(c); });
    st<u32>(ctx(), 0x0040DC98, 0x00033400);
    st<u32>(ctx(), 0x0040DC98 + 4, 77);
    // Without a unit there is no call-back to set, so the error goes to the default record's
    // call-back with its argument 77.
    EXPECT_EQ(call(ctx(), func_00275838, 0, 0u, 0x00033400u, 5u), 0xFF030203u);
    EXPECT_EQ(seen[0], 77u);
    EXPECT_EQ(seen[1], 0xFF030203u);
    EXPECT_EQ(call(ctx(), func_00275838, 0, u, 0x00033400u, 5u), 0u);
    // The report returns the code it was given and calls the unit's own call-back, now with
    // argument 5.
    EXPECT_EQ(call(ctx(), func_00275928, 0, u, 0x12u), 0x12u);
    EXPECT_EQ(seen[0], 5u);
    // The VBV figures: the occupancy from the bit rate and the delay, -1 for a variable rate.
    u32 out = 0x00200000;
    st<u32>(ctx(), u + 680, 2250);
    st<u32>(ctx(), u + 684, 20);
    st<u32>(ctx(), u + 700, 9000);
    EXPECT_EQ(call(ctx(), func_00275D40, 0, u, out, out + 4, out + 8), 0u);
    // The buffer size counts units of 2048 bytes: 20 * 2048 = 40960.
    EXPECT_EQ(ld<u32>(ctx(), out), 40960u);
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 9000u);
    // The rate is in units of 400 bits per second and the delay in 90 kHz ticks: 2250 * 400 =
    // 900000 bits per second for 9000 / 90000 = 0.1 s is 90000 bits, or 11250 bytes.
    EXPECT_EQ(ld<u32>(ctx(), out + 8), 11250u);
    // A bit-rate field of all ones stands for a variable rate, from which no occupancy can be
    // worked out.
    st<u32>(ctx(), u + 680, 0x3FFFF);
    call(ctx(), func_00275D40, 0, u, out, out + 4, out + 8);
    EXPECT_EQ(ld<s32>(ctx(), out + 8), -1);
    EXPECT_EQ(ld<u32>(ctx(), out), 40960u);
    // The picture user-data buffer: setting it clears the stored count.
    st<u32>(ctx(), u + 1008, 9);
    call(ctx(), func_00275EB0, 0, u, 0x00300000u, 64u);
    st<u32>(ctx(), out, 0xAAAA);
    call(ctx(), func_00275EC8, 0, u, 0u, out);
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
}

TEST_F(LayerTest, DecoderRecordsFollowTheAreaTheyAreGiven) {
    call(ctx(), func_00271748, 0);
    // The counts fit 64 bytes of overhead plus 1792 per record: 64 + 8 * 1792 = 14400 gives eight,
    // and one byte less gives seven. An area smaller than the overhead must give 0 and not a
    // wrapped count.
    struct Case {
        u32 size, records;
    } cases[] = {{14400, 8}, {14399, 7}, {1856, 1}, {1855, 0}, {64, 0}, {10, 0}};
    for (const Case& k : cases) {
        call(ctx(), func_002719B0, 0, 8u, 0x00527CE0u, k.size);
        EXPECT_EQ(ld<u32>(ctx(), 0x00527C60), k.records) << k.size;
    }
    call(ctx(), func_002719B0, 0, 8u, 0x00527CE0u, 14400u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(call(ctx(), func_00271BE0, 0), decoder((u32)i));
    EXPECT_EQ(call(ctx(), func_00271BE0, 0), 0u);
    // The freed record in the middle is the next one handed out, and the checks below show the
    // values it is created with.
    call(ctx(), func_00271D28, 0, decoder(4));
    EXPECT_EQ(call(ctx(), func_00271BE0, 0), decoder(4));
    u32 h = decoder(4) + 352;
    EXPECT_EQ(ld<u32>(ctx(), h + 212), 1u);
    EXPECT_EQ(ld<u32>(ctx(), h + 76), 1u);
    EXPECT_EQ(ld<u32>(ctx(), h + 116), 255u);
    EXPECT_EQ(ld<u32>(ctx(), h + 124), 255u);
    EXPECT_EQ(ld<u32>(ctx(), h + 1156), 0u);
    EXPECT_EQ(ld<u8>(ctx(), decoder(4) + 88 + 85), 1);  // progressive_frame of a fresh record
    call(ctx(), func_00271D28, 0, decoder(4));
    call(ctx(), func_00271D28, 0, decoder(4));
    EXPECT_EQ(ld<u32>(ctx(), 0x0040DC30 + 8), 0xFF030201u);
    EXPECT_EQ(call(ctx(), func_00271E88, 0, 0u), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527C68), 0u);
    // Parameter 8 of 0 becomes the stub of the default call-back.
    call(ctx(), func_00271D80, 0, decoder(1), 8u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), decoder(1) + 24 + 32), 0x0026C068u);
    // decoder(4) was freed above, so the parameter is refused and the error goes to the decoder
    // layer's default record.
    call(ctx(), func_00271D80, 0, decoder(4), 8u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040DC30 + 8), 0xFF030202u);
}

TEST_F(LayerTest, Mpeg2IsASequenceExtensionAfterTheFirstSequenceHeader) {
    constexpr u32 a = 0x00200000;
    // The answer is 1 only if the next start code is 0xB5 and the upper half of the byte behind it
    // is 1: 0x14 passes, 0x24 does not. Data ending before that byte gives 0.
    struct Case {
        std::vector<u8> bytes;
        u32 expect;
    } cases[] = {
        {{0, 0, 1, 0xB3, 1, 2, 3, 0, 0, 1, 0xB5, 0x14}, 1},
        {{0, 0, 1, 0xB3, 1, 2, 3, 0, 0, 1, 0xB5, 0x24}, 0},
        {{0, 0, 1, 0xB3, 1, 2, 3, 0, 0, 1, 0xB8, 0x14}, 0},
        {{0, 0, 1, 0xB3}, 0},
        {{0, 0, 1, 0xB3, 0, 0, 1, 0xB5}, 0},
    };
    for (const Case& k : cases) {
        put(a, k.bytes);
        EXPECT_EQ(call(ctx(), func_00271900, 0, a, (u32)k.bytes.size()), k.expect) << k.bytes.size();
    }
}

TEST_F(LayerTest, StubsCallTheirWordsEntryOrAnswer0) {
    // Empty words: no call, 0.
    ctx()->gpr[V0].lo = 0x55;
    EXPECT_EQ(call(ctx(), func_0026C1D0, 0, 1u, 2u), 0u);
    u32 seen[5] = {};
    f.on(0x00033600, [&](GuestContext* c) {
        for (int i = 0; i < 5; ++i) seen[i] = (u32)c->gpr[k_arg_regs[i]].lo;
        ret(c, 0x66);
    });
    // Each stub reads its entry from a word of the interface table at call time, so storing a
    // guest address here is enough to redirect it. The five arguments must arrive unchanged.
    st<u32>(ctx(), 0x0040DBD8 + 52, 0x00033600);
    EXPECT_EQ(call(ctx(), func_0026C158, 0, 1u, 2u, 3u, 4u, 5u), 0x66u);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(seen[i], i + 1);
    // The two stubs out of table order.
    f.on(0x00033700, [](GuestContext* c) { ret(c, 32); });
    f.on(0x00033800, [](GuestContext* c) { ret(c, 28); });
    st<u32>(ctx(), 0x0040DBD8 + 32, 0x00033700);
    st<u32>(ctx(), 0x0040DBD8 + 28, 0x00033800);
    EXPECT_EQ(call(ctx(), func_0026C068, 0), 32u);
    EXPECT_EQ(call(ctx(), func_0026C090, 0), 28u);
}

TEST_F(LayerTest, DecoderEntriesCheckTheirRecordAndSkipToHeaders) {
    call(ctx(), func_00271748, 0);
    call(ctx(), func_002719B0, 0, 8u, 0x00527CE0u, 14400u);
    u32 dec = call(ctx(), func_00271BE0, 0);
    EXPECT_EQ(call(ctx(), func_0026C2D8, 0, 0u, 0x00033400u, 1u), 0xFF030203u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040DC30 + 8), 0xFF030203u);
    u32 out = 0x00200000;
    st<u32>(ctx(), out, 0x77);
    // The count of picture user data is returned through the third argument; an address of 0 for
    // the second is accepted.
    st<u32>(ctx(), dec + 336, 13);
    call(ctx(), func_0026C858, 0, dec, 0u, out);
    EXPECT_EQ(ld<u32>(ctx(), out), 13u);
    st<u32>(ctx(), dec + 352 + 728, 112);
    call(ctx(), func_0026C670, 0, dec, out, out + 4, out + 8);
    // 112 * 2048 = 229376, the same size unit as in the layer above.
    EXPECT_EQ(ld<u32>(ctx(), out), 229376u);
    EXPECT_EQ(ld<s32>(ctx(), out + 8), -1);
    // User-data levels beyond the four outputs are refused.
    st<u32>(ctx(), dec + 280 + 48, 0x99);
    // Outputs take 12 bytes each, so level 4 would write at 280 + 48 = 328, where the address of
    // the picture user-data buffer is kept.
    call(ctx(), func_0026C820, 0, dec, 4u, 0x01000000u, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), dec + 280 + 48), 0x99u);
    call(ctx(), func_0026C820, 0, dec, 3u, 0x01000000u, 7u, 8u);
    EXPECT_EQ(ld<u32>(ctx(), dec + 280 + 36), 0x01000000u);
    // The header skip: extension and user data skipped, the data line left at the GOP.
    guest_fakes::SjModel& m = sj.make(ctx(), 0x01800000, 0x01810000, 0x1000);
    sj.fill(ctx(), m, {0, 0, 1, 0xB5, 1, 2, 0, 0, 1, 0xB2, 3, 4, 5, 0, 0, 1, 0xB8, 9, 9, 9, 9, 9});
    st<u32>(ctx(), dec + 12, 0x1234);
    EXPECT_EQ(call(ctx(), func_0026C450, 0, dec, m.object), 0u);
    EXPECT_EQ(ld<u32>(ctx(), dec + 12), 0u);
    // Of 22 bytes, the extension takes 6 and the user data 7, which leaves the 9 that begin with
    // the GOP code.
    EXPECT_EQ(m.count[1], 9u);
    EXPECT_EQ(ld<u8>(ctx(), m.base + m.start[1] + 3), 0xB8);
    // Only slices: the data run out, the record's call-back sees the code.
    u32 seen[2] = {};
    f.on(0x00033500, [&](GuestContext* c) { seen[0] = arg<0>(c), seen[1] = arg<1>(c); });
    call(ctx(), func_0026C2D8, 0, dec, 0x00033500u, 42u);
    guest_fakes::SjModel& s = sj.make(ctx(), 0x01800100, 0x01820000, 0x1000);
    sj.fill(ctx(), s, {0, 0, 1, 0x01, 1, 2, 3, 0, 0, 1, 0x02, 4, 5, 6});
    // Slice codes do not end the skip, so it reaches the end of the data and reports an error to
    // the call-back set just before, with its argument 42.
    EXPECT_EQ(call(ctx(), func_0026C450, 0, dec, s.object), 0xFF030305u);
    EXPECT_EQ(seen[0], 42u);
    EXPECT_EQ(seen[1], 0xFF030305u);
}

}  // namespace
