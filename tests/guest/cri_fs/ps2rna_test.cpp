// PS2RNA over a scripted IOP side: the channel budget, the counted initialisation with its
// channels, IOP memory and exchanges, the output query, voices, the server pass that starts the
// transfers, the command buffer's records and the parameters.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

// Runs the PS2RNA routines against guest memory while a hooked IOP side records the commands they
// send, so a test can compare both ends. The usual path is to start PS2RNA, make a voice over two
// ring buffers, call setters on it, then either look at its record and the sent commands or run
// the command buffer's fill and read the records it left. The guest words, the command list and
// the fixture's scripted replies are the shared state. Starting comes before making a working
// voice, and a different channel budget has to be set before the start.
constexpr u32 CHANNELS = 0x004030C0, AREA_BYTES = 0x004030C4, AREA_BASE = 0x004030D0;
// The two output switches are neighbouring words, OUTPUTS and OUTPUTS + 4. The output mode at
// 0x00403108 and then INIT follow directly.
constexpr u32 OUTPUTS = 0x00403100, INIT = 0x0040310C;
// The first word is the record count, and the records of 16 bytes each begin 16 bytes in. The
// buffer is full at 128 records, which end at 16 + 128 * 16 = 2064, inside the 2112 bytes handed
// to the fill.
constexpr u32 COMMAND_BUFFER = 0x00405B80;

class Ps2rnaTest : public CriTest {
public:
    // Gives the free function fill_up, which is not a member, a public way to the guest context.
    GuestContext* guest_ctx() { return ctx(); }
    std::vector<std::vector<u32>> commands;  // RPC commands of PS2RNA: n, then the words sent
    void SetUp() override {
        CriTest::SetUp();
        // The hook puts the command number at index 0, so the first argument sits at index 1. Its
        // reply vector is left unnamed and untouched, so recording adds no answer of its own.
        g.command = [this](u32 n, const std::vector<u32>& args, std::vector<u32>&) {
            std::vector<u32> c{n};
            c.insert(c.end(), args.begin(), args.end());
            commands.push_back(c);
            return false;
        };
    }
    // Gives copies of all commands numbered n since the set-up, in sending order. The list is not
    // cleared between steps, so later checks count on from earlier ones.
    std::vector<std::vector<u32>> sent(u32 n) {
        std::vector<std::vector<u32>> out;
        for (auto& c : commands)
            if (c[0] == n) out.push_back(c);
        return out;
    }
    // Two input ring buffers for a voice.
    u32 inputs() {
        // Each call makes two new ring handles over the same two 0x4000-byte blocks and rewrites
        // the same pointer pair. Voices of one test therefore share their input memory, and a
        // one-channel voice is also handed a pair.
        u32 a = run(func_00266B28, 0x00640000u, 0x4000u, 0u), b = run(func_00266B28, 0x00650000u, 0x4000u, 0u);
        st<u32>(ctx(), 0x00500000, a);
        st<u32>(ctx(), 0x00500004, b);
        return 0x00500000;
    }
    u32 voice(u32 channels) { return run(func_00264EF8, inputs(), channels); }
    // The records of the command buffer after a fill: {command, voice id, value, second}.
    std::vector<std::array<u32, 4>> fill() {
        // Calls the fill routine directly, with no exchange in between. A fill uses up the pending
        // changes, so a second one with no setter call between them comes back empty.
        run(func_002643A0, 0u, COMMAND_BUFFER, 2112u);
        std::vector<std::array<u32, 4>> out;
        for (u32 k = 0; k < ld<u32>(ctx(), COMMAND_BUFFER); ++k) {
            u32 r = COMMAND_BUFFER + 16 + 16 * k;
            // The command is read as 16 bits, while the other three fields are whole words at
            // offsets 4, 8 and 12.
            out.push_back({ld<u16>(ctx(), r), ld<u32>(ctx(), r + 4), ld<u32>(ctx(), r + 8), ld<u32>(ctx(), r + 12)});
        }
        return out;
    }
};

TEST_F(Ps2rnaTest, TheChannelBudgetIsCheckedAndAnEmptyOneDisablesPs2rna) {
    struct Case {
        s32 pairs, singles;
        // A pair counts as two channels and a single as one, so {3, 2} gives 2 * 3 + 2 = 8
        // channels and 8 * 0x4100 = 0x20800 area bytes.
        u32 result, channels;
    } cases[] = {{16, 0, 1, 32}, {0, 32, 1, 32}, {3, 2, 1, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(guest::call(ctx(), PS2RNA_SetupVoice, 0, (u32)c.pairs, (u32)c.singles), c.result);
        EXPECT_EQ(ld<u32>(ctx(), CHANNELS), c.channels);
        EXPECT_EQ(ld<u32>(ctx(), AREA_BYTES), c.channels * 0x4100);
    }
    // 2 * 16 + 1 = 33 is one above the 32 channels accepted before. Together with the negative
    // count below it must leave the 8 of the last good case standing.
    guest::call(ctx(), PS2RNA_SetupVoice, 0, 16u, 1u);
    guest::call(ctx(), PS2RNA_SetupVoice, 0, (u32)-1, 0u);
    EXPECT_EQ(ld<u32>(ctx(), CHANNELS), 8u);  // refused: nothing changes

    // A budget of nothing is accepted, unlike the two before. The start that follows then leaves
    // INIT at 0 and neither allocates IOP memory nor sends a command.
    guest::call(ctx(), PS2RNA_SetupVoice, 0, 0u, 0u);
    guest::call(ctx(), PS2RNA, 0);
    EXPECT_EQ(ld<s32>(ctx(), INIT), 0);
    EXPECT_EQ(count_calls(IOP_ALLOC), 0u);
    EXPECT_TRUE(commands.empty());
    // Disabled, a voice is only a marked record.
    u32 v = run(func_00264EF8, 0x00500000u, 2u);
    EXPECT_EQ(v, Ps2rnaVoice::table);
    EXPECT_EQ(Ps2rnaVoice::channels.get(ctx(), v), 0);
    run(func_00265298, v);
    EXPECT_EQ(Ps2rnaVoice::in_use.get(ctx(), v), 0);
}

TEST_F(Ps2rnaTest, InitialisationBuildsSixteenChannelsOverIopMemory) {
    // No budget is set first, so this start shows the default of 16 channels.
    guest::call(ctx(), PS2RNA, 0);
    ASSERT_EQ(ld<s32>(ctx(), INIT), 1);
    EXPECT_EQ(ld<u32>(ctx(), CHANNELS), 16u);
    EXPECT_EQ(calls_to(IOP_ALLOC)[0].a[0], 2256u);      // the SJX link's block
    // 0x41040 is 16 * 0x4100 + 64. The 64 spare bytes leave room to move the base up to the
    // 64-byte boundary checked below.
    EXPECT_EQ(calls_to(IOP_ALLOC)[1].a[0], 0x41040u);   // the channel areas
    u32 base = ld<u32>(ctx(), AREA_BASE);
    EXPECT_EQ(base % 64, 0u);
    auto objects = sent(34);
    ASSERT_EQ(objects.size(), 16u);
    for (u32 i = 0; i < 16; ++i) {
        u32 r = Ps2rnaChannel::table + Ps2rnaChannel::size * i;
        // Each IOP object gets the start of its 0x4100-byte slice, but the channel's own data
        // begins 256 bytes later. What remains is 0x4100 - 0x100 = 0x4000, the free size its
        // buffer reports.
        EXPECT_EQ(objects[i][2], base + 0x4100 * i);
        EXPECT_EQ(ld<u32>(ctx(), r + Ps2rnaChannel::area), base + 0x4100 * i + 256);
        EXPECT_EQ((s32)sj_call(ctx(), Ps2rnaChannel::sj.get(ctx(), r), SjInterface::bytes, 0, 0u), 0x4000);
        EXPECT_NE(Ps2rnaChannel::sjx.get(ctx(), r), 0u);
    }
    EXPECT_EQ(sent(12)[0][1], 48000u);  // no named value for the rate
    u32 exchange = ld<u32>(ctx(), 0x00405B60);
    // PS2RNA holds the second record of the exchange table. Its fill function is the same routine
    // that fill() calls directly.
    EXPECT_EQ(exchange, CommandExchange::table + CommandExchange::size);
    EXPECT_EQ(CommandExchange::fill_function.get(ctx(), exchange), 0x002643A0u);
    EXPECT_EQ(CommandExchange::buffer.get(ctx(), exchange), COMMAND_BUFFER);
    auto work = sent(10);
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0][1], 16u);
    EXPECT_EQ(work[0][3], 16u * 1024 + 64);

    // Starts are counted: the second one sends no new work command, the first finish releases
    // nothing, and the second finish gives everything back.
    guest::call(ctx(), PS2RNA, 0);
    EXPECT_EQ(sent(10).size(), 1u);
    run(func_00264E38);
    EXPECT_EQ(count_calls(IOP_FREE), 0u);
    run(func_00264E38);
    EXPECT_EQ(count_calls(IOP_FREE), 4u);  // work block, command block, channel areas, SJX block
    EXPECT_EQ(sent(35).size(), 16u);
    EXPECT_EQ(sent(13).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), OUTPUTS), 0u);
}

TEST_F(Ps2rnaTest, TheOutputModeSetsTheOutputsAndAnUnknownModeCountsAsZero) {
    struct Case {
        // Mode 0 turns on the first output, 1 the second and 2 both. The unknown modes come after
        // mode 2, so they have to clear a second output that was left on, and they are stored as 0
        // rather than as received.
        u32 mode, stored, out0, out1;
    } cases[] = {{0, 0, 1, 0}, {1, 1, 0, 1}, {2, 2, 1, 1}, {5, 0, 1, 0}, {0xFFFFFFFF, 0, 1, 0}};
    for (const Case& c : cases) {
        g.output_mode = c.mode;
        run(func_00264A38);
        EXPECT_EQ(ld<u32>(ctx(), 0x00403108), c.stored) << c.mode;
        EXPECT_EQ(ld<u32>(ctx(), OUTPUTS), c.out0) << c.mode;
        EXPECT_EQ(ld<u32>(ctx(), OUTPUTS + 4), c.out1) << c.mode;
    }
}

TEST_F(Ps2rnaTest, VoicesTakeChannelsLinksAndAnIopVoice) {
    guest::call(ctx(), PS2RNA, 0);
    u32 v = voice(2);
    ASSERT_EQ(v, Ps2rnaVoice::table);
    auto create = sent(8);
    ASSERT_EQ(create.size(), 1u);
    // The voice record keeps its channel records at offsets 8 and 12 and the matching transfer
    // links at 16 and 20. These raw offsets are used throughout the tests.
    u32 ch0 = ld<u32>(ctx(), v + 8), ch1 = ld<u32>(ctx(), v + 12);
    EXPECT_EQ(create[0], (std::vector<u32>{8, 2, 0, Ps2rnaChannel::iop_object.get(ctx(), ch0),
                                           Ps2rnaChannel::iop_object.get(ctx(), ch1)}));
    EXPECT_EQ(Ps2rnaVoice::iop_voice.get(ctx(), v), 0x7000u);
    EXPECT_EQ(Ps2rnaVoice::input_size.get(ctx(), v), 0x4000);
    EXPECT_EQ(Ps2rnaVoice::iop_channels.get(ctx(), v), 2);
    // The link writes into the channel's own buffer, which ties the voice's input to the area in
    // IOP memory.
    EXPECT_EQ(TransferLink::destination.get(ctx(), ld<u32>(ctx(), v + 16)), Ps2rnaChannel::sj.get(ctx(), ch0));
    // A one-channel voice sends 0 in its unused words.
    u32 w = voice(1);
    EXPECT_EQ(sent(8)[1], (std::vector<u32>{8, 1, 0, Ps2rnaChannel::iop_object.get(ctx(), ld<u32>(ctx(), w + 8)), 0}));
    // A channel count the record cannot hold is refused before anything is taken.
    EXPECT_EQ(voice(3), 0u);
    EXPECT_EQ(voice(0), 0u);
    // Neither refused call reached the IOP, and the third voice record is still unused.
    EXPECT_EQ(sent(8).size(), 2u);
    EXPECT_EQ(Ps2rnaVoice::in_use.get(ctx(), Ps2rnaVoice::table + 2 * Ps2rnaVoice::size), 0);
    // An IOP that refuses the voice: the channel records go back.
    g.voice_reply = 0;
    put_string(0x004AE3D8, "no voice");
    EXPECT_EQ(voice(2), 0u);
    u32 held = 0;
    for (u32 i = 0; i < 16; ++i) held += ld<u8>(ctx(), Ps2rnaChannel::table + 24 * i);
    EXPECT_EQ(held, 3u);
    // Destroying sends command 9 with the voice id, links freed, records given back.
    run(func_00265298, v);
    EXPECT_EQ(sent(9).back(), (std::vector<u32>{9, 0x7000}));
    // The link's address is read from the voice record after the voice is destroyed, so this check
    // needs the destroy to leave that word in place.
    EXPECT_EQ(TransferLink::in_use.get(ctx(), ld<u32>(ctx(), v + 16)), 0);
    EXPECT_EQ(ld<u8>(ctx(), ch0), 0u);
}

TEST_F(Ps2rnaTest, TheServerPassStartsTheLinksOnceEveryChannelAreaIsFreeAndWhole) {
    guest::call(ctx(), PS2RNA, 0);
    u32 v = voice(2);
    u32 ch1 = ld<u32>(ctx(), v + 12), sj1 = Ps2rnaChannel::sj.get(ctx(), ch1);
    // Channel 1's free area comes back in two pieces, the later one first.
    u32 area = ld<u32>(ctx(), ch1 + Ps2rnaChannel::area);
    // The limit 0x7FFFFFFF empties the free line in one get. The area can then be returned as
    // 0x3000 bytes from offset 0x1000 and 0x1000 bytes from offset 0, which together make the full
    // 0x4000.
    sj_call(ctx(), sj1, SjInterface::get, 0, 0u, 0x7FFFFFFFu, 0x00500100u);
    sj_chunk_set(ctx(), 0x00500100, area + 0x1000, 0x3000);
    sj_call(ctx(), sj1, SjInterface::put, 0, 0u, 0x00500100u);
    sj_chunk_set(ctx(), 0x00500100, area, 0x1000);
    sj_call(ctx(), sj1, SjInterface::put, 0, 0u, 0x00500100u);
    run(func_002658D8);  // the transfer switch is off
    EXPECT_EQ(TransferLink::active.get(ctx(), ld<u32>(ctx(), v + 16)), 0);
    // Set by hand so that the pass has something to clear. The flag is back at 0 once the links
    // have started.
    Ps2rnaVoice::flush.set(ctx(), v, 1);
    run(func_00265428, v, 1u);
    run(func_002658D8);
    EXPECT_EQ(TransferLink::active.get(ctx(), ld<u32>(ctx(), v + 16)), 1);
    EXPECT_EQ(TransferLink::active.get(ctx(), ld<u32>(ctx(), v + 20)), 1);
    EXPECT_EQ(Ps2rnaVoice::flush.get(ctx(), v), 0);
    // The two pieces have become one chunk again, although they were put in reverse order.
    EXPECT_EQ(run(func_00268238, sj1, 0u), 1u);  // one chunk
    // Switched off, both links stop.
    run(func_00265428, v, 0u);
    EXPECT_EQ(TransferLink::active.get(ctx(), ld<u32>(ctx(), v + 20)), 0);
    EXPECT_EQ(Ps2rnaVoice::transfer_off.get(ctx(), v), 1);
    EXPECT_EQ(run(func_002656B8, v), 0x2000u);
    EXPECT_EQ(run(func_00265650, v), 0u);
}

TEST_F(Ps2rnaTest, TheCommandBufferCarriesChangesInTheirOrder) {
    guest::call(ctx(), PS2RNA, 0);
    // Entry i holds 0xD000 + i, so a volume of -120 shows up in its record as 0xD000 + 120 and
    // proves which entry was looked up.
    for (u32 i = 0; i < 1000; ++i) st<u32>(ctx(), 0x00402120 + 4 * i, 0xD000 + i);  // by the negated volume
    EXPECT_TRUE(fill().empty());
    // The value is kept while no voice exists and comes out as the first record, with voice id 0,
    // once there is one.
    run(func_002654F0, 77u);  // the global value, with no voice yet
    EXPECT_TRUE(fill().empty());
    u32 v = voice(2);
    u32 id = Ps2rnaVoice::iop_voice.get(ctx(), v);
    run(func_002659F8, v, 44100u);
    run(func_00265A70, v, (u32)-120);
    run(func_002654C0, v, 1u);
    // Switching on is sent after the rate and volume, so the voice has its settings before it
    // runs.
    EXPECT_EQ(fill(), (std::vector<std::array<u32, 4>>{
                          {11, 0, 77, 0}, {4, id, 44100, 0}, {5, id, 0, 0xD000 + 120}, {2, id, 1, 0}}));
    EXPECT_TRUE(fill().empty());
    run(func_002659F8, v, 32000u);
    run(func_002654C0, v, 0u);
    // The rate was set first, yet the switch-off goes ahead of it. The order of records depends on
    // the direction of the switch, not on the order of the calls.
    EXPECT_EQ(fill(), (std::vector<std::array<u32, 4>>{{2, id, 0, 0}, {4, id, 32000, 0}}));
    run(func_00265AB0, v, 1u, (u32)-20);
    run(func_00265B00, v, 3u);
    // A pan record carries the channel as its value and the limited pan as its second word, here
    // -20 cut to -15.
    EXPECT_EQ(fill(), (std::vector<std::array<u32, 4>>{{9, id, 1, (u32)-15}, {13, id, 3, 0}}));
}

// Fifteen one-channel voices whose changes fill the buffer up to `before` records, then a
// two-channel voice with both pans and its balance changed.
void fill_up(Ps2rnaTest& t, u32 before, u32* last);

TEST_F(Ps2rnaTest, AFullBufferEndsTheFillAfterThePansAndKeepsTheBalanceForTheNext) {
    u32 v = 0;
    // With 126 records ahead, the two pans fill places 126 and 127. The balance finds no room and
    // must stay pending instead of being lost.
    fill_up(*this, 126, &v);
    auto records = fill();
    ASSERT_EQ(records.size(), 128u);
    EXPECT_EQ(records[126][0], 9u);
    EXPECT_EQ(records[127][0], 9u);
    EXPECT_EQ(fill(), (std::vector<std::array<u32, 4>>{{13, Ps2rnaVoice::iop_voice.get(ctx(), v), 5, 0}}));
}

TEST_F(Ps2rnaTest, AFullBufferLessOneEndsTheFillBeforeThePans) {
    u32 v = 0;
    // One place is left but the pans need two, so neither is sent and the fill stops at 127. The
    // next fill carries both pans and the balance.
    fill_up(*this, 127, &v);
    EXPECT_EQ(fill().size(), 127u);
    auto next = fill();
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[0][0], 9u);
    EXPECT_EQ(next[2][0], 13u);
}

TEST_F(Ps2rnaTest, ParametersAreLimitedAndTheRateZeroIsReportedNotDivided) {
    guest::call(ctx(), PS2RNA, 0);
    u32 v = voice(2);
    struct Case {
        GuestFunction fn;
        u32 a1, a2;
        // Offset of the stored value in the voice record: 48 for the rate, 56 for the volume, 64
        // and 68 for the two pans, 92 for the balance.
        u32 offset;
        s32 stored;
    } cases[] = {
        {func_00265A70, 100, 0, 56, 0},       {func_00265A70, (u32)-1000, 0, 56, -999}, {func_00265AB0, 1, (u32)-20, 68, -15},
        {func_00265AB0, 0, 20, 64, 15},       {func_002659F8, 24000, 0, 48, 24000},     {func_002659F8, 0, 0, 48, 0},
        {func_00265B00, (u32)-7, 0, 92, -7},
    };
    for (const Case& c : cases) {
        run(c.fn, v, c.a1, c.a2);
        EXPECT_EQ(ld<s32>(ctx(), v + c.offset), c.stored);
    }
    ASSERT_EQ(count_calls(CRI_DEBUG_PRINTF), 1u);  // the rate 0 is told; 24000 divides 48000
    EXPECT_EQ(calls_to(CRI_DEBUG_PRINTF)[0].a[0], 0x004AE4C0u);
    // 48000 is not a multiple of 44100 (3900 is left over), so this rate is reported as well.
    run(func_002659F8, v, 44100u);
    EXPECT_EQ(count_calls(CRI_DEBUG_PRINTF), 2u);
    // A pan for a channel the voice has not is dropped rather than written past the record.
    run(func_00265AB0, v, 2u, 5u);
    // The pans start at offset 64, so channel 2 would land at 64 + 4 * 2 = 72.
    EXPECT_EQ(ld<s32>(ctx(), v + 72), 0);

    // The option cannot go to 1 while the global switch is 0; the route only in output mode 2.
    run(func_00264C50, v, 1u);
    EXPECT_EQ(Ps2rnaVoice::option.get(ctx(), v), 0);
    // Turned on twice, the global switch sends one command 14. The option refused just above is
    // accepted from here on.
    run(func_00264B78);
    run(func_00264B78);
    EXPECT_EQ(sent(14).size(), 1u);
    run(func_00264C50, v, 1u);
    EXPECT_EQ(Ps2rnaVoice::option.get(ctx(), v), 1);
    // Forces output mode 1, under which the voice's route and the global route must both refuse a
    // change, the latter without sending command 16.
    st<u32>(ctx(), 0x00403108, 1);
    run(func_00264CA0, v, 1u);
    EXPECT_EQ(Ps2rnaVoice::route.get(ctx(), v), 2);  // created from output mode 2
    run(func_00264CF8, 2u);
    EXPECT_EQ(run(func_00264E10, 2u), 0u);
    EXPECT_TRUE(sent(16).empty());
    run(func_00264D88, 1u);
    EXPECT_EQ(sent(17)[0], (std::vector<u32>{17, 1}));
    EXPECT_EQ(run(func_00264E10, 1u), 0u);
    EXPECT_EQ(run(func_00265C90), 16u);
    EXPECT_EQ(run(func_00265618, v, 0x00500200u, 0x00500204u), 48000u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00500204), 48000u);
    // The test supplies the format text itself, so the printed line shows which bit count was
    // reported: 8 is, 16 is not.
    put_string(0x004AE500, "bits %d");
    testing::internal::CaptureStderr();
    guest::call(ctx(), PS2RNA_SetBitPerSmpl, 0, v, 16u);
    guest::call(ctx(), PS2RNA_SetBitPerSmpl, 0, v, 8u);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("bits 16"), std::string::npos);
    EXPECT_NE(printed.find("bits 8"), std::string::npos);
}

// The caller's `before` has to lie between 121 and 136: the fixed part gives 1 + 15 * 8 = 121
// records, and each of the fifteen voices can add one more.
void fill_up(Ps2rnaTest& t, u32 before, u32* last) {
    GuestContext* ctx = t.guest_ctx();
    // 2 * 1 + 30 = 32 channels. The voices below need 15 + 2 = 17, one more than the default
    // budget of 16 would give.
    guest::call(ctx, PS2RNA_SetupVoice, 0, 1u, 30u);
    guest::call(ctx, PS2RNA, 0);
    // Empties whatever the start left pending, so that counting from one record is exact.
    t.fill();
    guest::call(ctx, func_002654F0, 0, 5u);  // the global value: one record
    std::vector<u32> others;
    for (int i = 0; i < 15; ++i) others.push_back(t.voice(1));
    u32 records = 1;
    for (u32 o : others) {
        // Eight different settings, each giving one record for this voice. Setting the same one
        // twice would not be a safe way to add to the count.
        guest::call(ctx, func_00265558, 0, o, 1u);
        guest::call(ctx, func_002659F8, 0, o, 8000u);
        guest::call(ctx, func_00265A70, 0, o, (u32)-1);
        guest::call(ctx, func_00265AB0, 0, o, 0u, 1u);
        guest::call(ctx, func_00265B00, 0, o, 1u);
        guest::call(ctx, func_002654C0, 0, o, 1u);
        guest::call(ctx, func_00264CA0, 0, o, 1u);
        guest::call(ctx, func_002659C8, 0, o, 2u);
        records += 8;
    }
    for (u32 o : others) {
        if (records == before) break;
        // Tops the count up with the second pan: five voices for 126, six for 127. These voices
        // have one channel, but the change still takes a record.
        guest::call(ctx, func_00265AB0, 0, o, 1u, 2u);
        ++records;
    }
    // Made last, so its records follow those of the other voices and meet the end of the buffer.
    u32 v = t.voice(2);
    guest::call(ctx, func_00265AB0, 0, v, 0u, 3u);
    guest::call(ctx, func_00265AB0, 0, v, 1u, 4u);
    guest::call(ctx, func_00265B00, 0, v, 5u);
    *last = v;
}

}  // namespace
