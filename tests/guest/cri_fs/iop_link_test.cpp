// The IOP link: the counted bind, command calls, the exchanges' count handshake with a scripted
// IOP acknowledging each buffer, transfer links in 64-byte multiples, SJX handles and their
// messages both ways, the IOP requests and the EE-side server's request function.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

// Each test runs guest functions directly and judges them by three traces: the calls recorded for
// RPC_CALL and its kin, the transfers collected in g.dmas, and the words left in guest memory.
// Fields of g script the other side, such as whether a buffer is acknowledged or what state a
// transfer reports. The fixtures cover commands and exchanges, a started transfer link between two
// buffers, and SJX handles with their messages and requests. Steps within a test share one guest
// memory, so later checks often rely on what earlier steps left there.
constexpr u32 SEND = 0x005255C0, REPLY = 0x005256C0;
constexpr u32 EE_BUFFER = 0x00610000, IOP = 0x00080000;

class IopLinkTest : public CriTest {
protected:
    std::vector<Call> rpc() { return calls_to(RPC_CALL); }
    // Exchange records lie in one table indexed by the number given at the open, so the address is
    // known without keeping the open's return value.
    u32 exchange(u32 k) { return CommandExchange::table + CommandExchange::size * k; }
};

TEST_F(IopLinkTest, TheClientBindsOnceAndCommandsGoOutAs1024PlusN) {
    // The return value is the bind count: the second call only raises it to 2, and RPC_BIND is
    // still reached once.
    EXPECT_EQ(run(func_0025E248), 1u);
    EXPECT_EQ(run(func_0025E248), 2u);
    ASSERT_EQ(count_calls(RPC_BIND), 1u);
    EXPECT_EQ(calls_to(RPC_BIND)[0].a[0], 0x003FB6B0u);
    EXPECT_EQ(calls_to(RPC_BIND)[0].a[1], 0x90000200u);

    const u32 args = 0x00500000, reply = 0x00500100;
    st<u32>(ctx(), args, 11);
    st<u32>(ctx(), args + 4, 22);
    u32 first = run(func_0025E3B0, 8u, args, 2u, reply, 1u);
    ASSERT_EQ(rpc().size(), 1u);
    Call c = rpc()[0];
    // Command n travels as function 1024 + n, here 1024 + 8 = 1032. Sizes are in bytes: two
    // argument words make 8, one reply word makes 4.
    EXPECT_EQ(c.a[1], 1032u);
    EXPECT_EQ(c.a[2], 0u);  // wait for the reply
    EXPECT_EQ(c.a[3], SEND);
    EXPECT_EQ(c.a[4], 8u);
    EXPECT_EQ(c.a[5], REPLY);
    EXPECT_EQ(c.a[6], 4u);
    EXPECT_EQ(c.a[7], 0u);
    EXPECT_EQ(ld<u32>(ctx(), SEND + 4), 22u);
    EXPECT_EQ(first, 0x7000u);
    EXPECT_EQ(ld<u32>(ctx(), reply), 0x7000u);
    // No words either way: nothing copied, the reply area's first word returned as it stands.
    EXPECT_EQ(run(func_0025E3B0, 0x10u, args, 0u, reply + 8, 0u), 0x7000u);
    EXPECT_EQ(rpc()[1].a[1], 1024u + 0x10);
    EXPECT_EQ(rpc()[1].a[4], 0u);
    EXPECT_EQ(ld<u32>(ctx(), reply + 8), 0u);
    // More words than the send area holds are cut to it.
    run(func_0025E3B0, 1u, args, 100u, 0u, 0u);
    // 100 words would be 400 bytes; the limit is 256 bytes, which is 64 words.
    EXPECT_EQ(rpc()[2].a[4], 256u);
}

TEST_F(IopLinkTest, AServerThatNeverAnswersEndsTheProgram) {
    // The fake returns 0 and does nothing else, so the server never appears. EXPECT_EXIT runs the
    // call in a child process, which lets the program's exit be checked without ending the test
    // run.
    fake(RPC_BIND, [](GuestContext* c, u32) { ret(c, 0); }, "bind_never");
    EXPECT_EXIT(run(func_0025E248), ::testing::ExitedWithCode(1), "never answered");
}

TEST_F(IopLinkTest, ExchangesSendEachBufferOnlyAfterTheIopAcknowledgedTheLast) {
    for (u32 m : {0x004ACC58u, 0x004ACC78u, 0x004ACC98u, 0x004ACCB0u, 0x004ACCC8u}) put_string(m, msg_text(m));
    testing::internal::CaptureStderr();
    // Both opens must fail: number 16 is refused, and so is a buffer that starts 4 bytes off. Each
    // call returns 0 and the printed messages give the reasons.
    EXPECT_EQ(run(func_0025DEC8, 16u, EE_BUFFER, IOP, 256u), 0u);
    EXPECT_EQ(run(func_0025DEC8, 1u, EE_BUFFER + 4, IOP, 256u), 0u);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(msg_text(0x004ACCB0)), std::string::npos);
    EXPECT_NE(printed.find(msg_text(0x004ACC58)), std::string::npos);

    // A non-zero value is planted in the data area first, so reading 0 there after the open proves
    // the clearing.
    st<u32>(ctx(), EE_BUFFER + 10, 0x12345678);
    u32 r = run(func_0025DEC8, 1u, EE_BUFFER, IOP, 256u);
    ASSERT_EQ(r, exchange(1));
    EXPECT_EQ(run(func_0025DEC8, 1u, EE_BUFFER, IOP, 256u), 0u);  // already open: silently refused
    EXPECT_EQ(ld<u32>(ctx(), EE_BUFFER + 10), 0u);                 // the data area is cleared
    // The status block is the buffer's last 64 bytes, 256 - 64 = 192. The bit 0x20000000 selects
    // the EE's uncached view of the same memory, so a count written from outside is not hidden by
    // a cached line.
    EXPECT_EQ(CommandExchange::status_block.get(ctx(), r), (EE_BUFFER + 192) | 0x20000000);
    EXPECT_EQ(CommandExchange::iop_handle.get(ctx(), r), 0x101u);
    run(func_0025E0D8, r, 0x00090010u, 0x33u);  // a fill call-back that only records

    // The scripted IOP acknowledges as each buffer arrives; the pump completes and resends.
    g.acknowledge = false;
    run(func_0025E4B8);
    ASSERT_EQ(g.dmas.size(), 1u);
    EXPECT_EQ(g.dmas[0][0], EE_BUFFER);
    EXPECT_EQ(g.dmas[0][1], IOP);
    EXPECT_EQ(g.dmas[0][2], 256u);
    // The count is the buffer's last word, at 192 + 60 = 252. Sends leave it odd and
    // acknowledgements make it even: 1 sent, 2 acknowledged, 3 sent, 4 acknowledged.
    EXPECT_EQ(ld<s32>(ctx(), EE_BUFFER + 252), 1);
    run(func_0025E4B8);  // not acknowledged: no second filling
    EXPECT_EQ(g.dmas.size(), 1u);
    EXPECT_EQ(count_calls(0x00090010), 1u);
    st<s32>(ctx(), EE_BUFFER + 252, 2);  // the IOP's acknowledgement
    run(func_0025E4B8);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FAE20), 1);  // the default completion call-back
    EXPECT_EQ(g.dmas.size(), 2u);
    EXPECT_EQ(CommandExchange::sequence.get(ctx(), r), 3);
    EXPECT_EQ(ld<s32>(ctx(), EE_BUFFER + 252), 3);
    EXPECT_EQ(calls_to(0x00090010)[1].a[0], 0x33u);
    // The call-back gets its own argument first and, third, the room it may fill: 192 bytes, the
    // buffer without its status block.
    EXPECT_EQ(calls_to(0x00090010)[1].a[2], 192u);

    // With sending stopped, an acknowledgement is still completed but nothing goes out.
    st<s32>(ctx(), k_exchange_sending, 0);
    st<s32>(ctx(), EE_BUFFER + 252, 4);
    run(func_0025E4B8);
    EXPECT_EQ(g.dmas.size(), 2u);
    // Completion shows in the cleared in_flight, while the unchanged transfer count shows that no
    // new buffer followed.
    EXPECT_EQ(CommandExchange::in_flight.get(ctx(), r), 0);
    st<s32>(ctx(), k_exchange_sending, 1);

    // Close waits out the buffer in flight, tells the IOP and frees the record.
    g.acknowledge = true;
    // Close waits for the buffer in flight, so the IOP has to be answering again before this pump
    // sends one more.
    run(func_0025E4B8);
    run(func_0025E060, r);
    EXPECT_EQ(CommandExchange::in_use.get(ctx(), r), 0);
    // Closing goes out as plain function 3, outside the 1024 + n range of commands.
    EXPECT_EQ(rpc().back().a[1], 3u);
}

TEST_F(IopLinkTest, TheDefaultFillWritesItsPatternThenItsText) {
    put_string(0x004ACC40, "fill %d");
    st<s32>(ctx(), 0x003FAE24, 7);
    run(func_0025DE10, 0u, EE_BUFFER, 64u);
    EXPECT_EQ(get_string(EE_BUFFER), "fill 7");
    // "fill 7" takes offsets 0 to 5 and its terminator offset 6, so offset 7 is the first byte
    // where the pattern still shows.
    EXPECT_EQ(ld<u8>(ctx(), EE_BUFFER + 7), 0xAA);
    EXPECT_EQ(ld<u8>(ctx(), EE_BUFFER + 63), 0xAA);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FAE24), 8);
}

TEST_F(IopLinkTest, ReleasingTheLastBindClosesTheOpenExchanges) {
    run(func_0025E248);
    run(func_0025DEC8, 3u, EE_BUFFER, IOP, 256u);
    run(func_0025DEC8, 5u, EE_BUFFER + 0x1000, IOP + 0x1000, 256u);
    // This makes the count 2; the opens in between did not raise it. The first release therefore
    // leaves 1 and exchange 3 stays open, and only the second closes both.
    run(func_0025E248);
    run(func_0025E338);
    EXPECT_EQ(CommandExchange::in_use.get(ctx(), exchange(3)), 1);
    run(func_0025E338);
    EXPECT_EQ(CommandExchange::in_use.get(ctx(), exchange(3)), 0);
    EXPECT_EQ(CommandExchange::in_use.get(ctx(), exchange(5)), 0);
    std::vector<u32> closed;
    // SEND is read after all commands have gone out, so each entry holds the last command's word;
    // the vector serves as a count of the closes.
    for (const Call& c : rpc())
        if (c.a[1] == 3) closed.push_back(ld<u32>(ctx(), SEND));
    EXPECT_EQ(closed.size(), 2u);
    run(func_0025E338);  // from 0 to -1: nothing
    EXPECT_EQ(ld<s32>(ctx(), 0x003FAE2C), -1);
}

class TransferLinkTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        source = run(func_00266B28, 0x00620000u, 4096u, 0u);
        destination = run(func_00267730, 1u, 0x00510000u, 256u);
        // 100 bytes of data in the source; 4096 bytes of IOP space in the destination.
        sj_chunk_set(ctx(), 0x00500000, 0x00620000, 100);
        sj_call(ctx(), source, SjInterface::get, 0, 0u, 100u, 0x00500000u);
        sj_call(ctx(), source, SjInterface::put, 0, 1u, 0x00500000u);
        sj_chunk_set(ctx(), 0x00500000, 0x00080000, 4096);
        sj_call(ctx(), destination, SjInterface::put, 0, 0u, 0x00500000u);
        // The link is created and then started by a separate call. Both buffers must be stocked
        // before a test first steps it.
        link = run(func_0025DA30, source, destination);
        run(func_0025DB48, link);
    }
    s32 bytes(u32 sj, u32 line) { return (s32)sj_call(ctx(), sj, SjInterface::bytes, 0, line); }
    u32 source, destination, link;
};

TEST_F(TransferLinkTest, DataMovesInWholeMultiplesOf64Bytes) {
    ASSERT_EQ(link, TransferLink::table);
    // State 0 means the transfer is still running, a negative state that it is finished.
    g.dma_state = 0;  // the transfer runs
    run(func_0025D8F0);
    ASSERT_EQ(g.dmas.size(), 1u);
    EXPECT_EQ(g.dmas[0][0], 0x00620000u);
    EXPECT_EQ(g.dmas[0][1], 0x00080000u);
    // 100 bytes round down to one unit of 64. Both sides give up exactly that much: 36 bytes
    // remain as data in the source and 4032 as space in the destination.
    EXPECT_EQ(g.dmas[0][2], 64u);
    EXPECT_EQ(bytes(source, 1), 36);  // the other 36 bytes stay
    EXPECT_EQ(bytes(destination, 0), 4096 - 64);
    run(func_0025D8F0);  // a transfer still runs: nothing is stepped
    EXPECT_EQ(g.dmas.size(), 1u);
    g.dma_state = -1;
    run(func_0025D8F0);  // completed: space back to the source, data into the destination
    EXPECT_EQ(bytes(destination, 1), 64);
    // The sent bytes become free space again: 4096 - 100 = 3996, plus 64 makes 4060.
    EXPECT_EQ(bytes(source, 0), 4096 - 100 + 64);
    EXPECT_EQ(g.dmas.size(), 1u);  // 36 bytes are less than one unit
}

TEST_F(TransferLinkTest, ARefusedTransferGivesBothChunksBackAndNoSpaceSendsNothing) {
    // A transfer id of 0 stands for a refusal. Neither buffer may lose its chunk then, so the
    // source is back at 100 bytes and the destination at 4096.
    g.dma_next = 0;
    put_string(0x004ACBA8, "refused");
    testing::internal::CaptureStderr();
    run(func_0025D8F0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    EXPECT_EQ(bytes(source, 1), 100);
    EXPECT_EQ(bytes(destination, 0), 4096);
    EXPECT_EQ(TransferLink::in_flight.get(ctx(), link), 0);

    g.dma_next = 1;
    // Asking for the largest signed size takes whatever the line still holds, which empties the
    // destination's space.
    sj_call(ctx(), destination, SjInterface::get, 0, 0u, 0x7FFFFFFFu, 0x00500000u);  // no IOP space left
    run(func_0025D8F0);
    EXPECT_EQ(g.dmas.size(), 1u);  // only the refused one
    EXPECT_EQ(bytes(source, 1), 100);
}

int g_state_polls;
// The first two polls report a running transfer and the third a finished one, so a stop that
// really waits polls exactly three times.
void fake_state_finishing(GuestContext* c, u32) { ret(c, ++g_state_polls < 3 ? 0u : (u32)-1); }

TEST_F(TransferLinkTest, AStopWaitsForTheTransferAndHandsItsChunksOn) {
    g.dma_state = 0;
    run(func_0025D8F0);
    // The counter is a global that outlives a test, so it is reset before the fake can be called.
    g_state_polls = 0;
    fake(SIF_DMA_STATE, fake_state_finishing, "finishing");
    run(func_0025DB58, link);
    EXPECT_EQ(g_state_polls, 3);
    EXPECT_EQ(TransferLink::active.get(ctx(), link), 0);
    EXPECT_EQ(TransferLink::in_flight.get(ctx(), link), 0);
    // The stop treats the finished transfer like a normal completion: the 64 bytes arrive as data,
    // and their space returns to the source.
    EXPECT_EQ(bytes(destination, 1), 64);
    EXPECT_EQ(bytes(source, 0), 4096 - 100 + 64);
}

TEST_F(TransferLinkTest, AMisalignedChunkIsTheCriStop) {
    u32 misaligned = run(func_00267730, 1u, 0x00511000u, 256u);
    sj_chunk_set(ctx(), 0x00500000, 0x00080010, 4096);
    sj_call(ctx(), misaligned, SjInterface::put, 0, 0u, 0x00500000u);
    // The fixture's link is stopped first, so that only the new link draws on the source when the
    // pump runs.
    run(func_0025DB58, link);
    run(func_0025DB48, run(func_0025DA30, source, misaligned));
    put_string(0x004ACB28, "misaligned %08X %08X %d");
    // 0x00080010 is 16 bytes past a multiple of 64. The length printed is already rounded down,
    // from 100 to 64.
    EXPECT_EXIT(run(func_0025D8F0), ::testing::ExitedWithCode(1), "CRI stop: misaligned 00620000 00080010 64");
}

class SjxTest : public CriTest {
protected:
    std::vector<Call> rpc() { return calls_to(RPC_CALL); }
};

TEST_F(SjxTest, HandlesAreAnnouncedToTheIopAndTheFreeOnesLeftAlone) {
    const u32 sj = 0x00406970;
    std::vector<u32> handles;
    // The table holds 32 records, so the 33rd create returns 0.
    for (int i = 0; i < 33; ++i) handles.push_back(run(func_00268ED8, sj, 0x1100u + (u32)i, 1u));
    EXPECT_EQ(handles[0], SjxHandle::table);
    EXPECT_EQ(handles[32], 0u);
    EXPECT_EQ(SjxHandle::iop_id.get(ctx(), handles[1]), 0x190010u);
    Call first = rpc()[0];
    EXPECT_EQ(first.a[1], 1024u);
    // The 33rd create sent nothing, or the send area would no longer hold handle 31's address.
    EXPECT_EQ(ld<u32>(ctx(), 0x005255C0 + 12), handles[31]);  // the last create sent its record's address
    run(func_00268FD0, handles[5]);
    EXPECT_EQ(rpc().back().a[1], 1025u);
    // A release names the handle by the IOP's id, not by its record's address. Ids step by 16 per
    // record here: 0x190000 + 16 * 5 = 0x190050.
    EXPECT_EQ(ld<u32>(ctx(), 0x005255C0), 0x190050u);
    size_t sent = rpc().size();
    run(func_00268FD0, handles[5]);  // a free record: nothing goes to the IOP again
    EXPECT_EQ(rpc().size(), sent);
    EXPECT_EQ(run(func_00268ED8, sj, 0u, 1u), handles[5]);

    g.sjx_reply = 0;
    put_string(0x004AEB58, "sjx refused");
    // Freeing a record first ensures that the next create fails because of the IOP's zero reply
    // and not because the table is full. The record must end up free again.
    run(func_00268FD0, handles[7]);
    EXPECT_EQ(run(func_00268ED8, sj, 0u, 1u), 0u);
    EXPECT_EQ(SjxHandle::state.get(ctx(), handles[7]), 0);
}

TEST_F(SjxTest, MessagesCarryTheLinesChunksAndBringFinishedOnesBack) {
    // Three chunk-list buffers whose data lines hold 100, 0 and 40 chunks.
    std::vector<u32> sjs;
    for (u32 i = 0; i < 3; ++i) sjs.push_back(run(func_00267730, 0u, 0x00510000u + 0x1000 * i, 0x1000u));
    for (u32 n = 0; n < 100; ++n) {
        sj_chunk_set(ctx(), 0x00500000, 0x00080000 + 0x100 * n, 64);
        sj_call(ctx(), sjs[0], SjInterface::put, 0, 1u, 0x00500000u);
        if (n < 40) sj_call(ctx(), sjs[2], SjInterface::put, 0, 1u, 0x00500000u);
    }
    std::vector<u32> handles;
    for (u32 sj : sjs) handles.push_back(run(func_00268ED8, sj, 0u, 1u));
    const u32 buffer = 0x00630000;
    run(func_00268BA0, 0u, buffer, 2112u);
    // A message carries at most 128 entries of 16 bytes after a 16-byte header. Handle 0 fills
    // entries 0 to 99, the empty handle 1 adds none, and handle 2 gets the remaining 28.
    EXPECT_EQ(ld<u32>(ctx(), buffer), 128u);
    EXPECT_EQ(ld<u32>(ctx(), buffer + 16 + 4), SjxHandle::iop_id.get(ctx(), handles[0]));
    EXPECT_EQ(ld<u8>(ctx(), buffer + 16 + 1), 1u);
    EXPECT_EQ(ld<u32>(ctx(), buffer + 16 + 16 * 100 + 4), SjxHandle::iop_id.get(ctx(), handles[2]));
    // Entry 127 is handle 2's chunk 127 - 100 = 27. The 40 - 28 = 12 chunks that did not fit stay
    // in its buffer for a later message.
    EXPECT_EQ(ld<u32>(ctx(), buffer + 16 + 16 * 127 + 8), 0x00080000u + 0x100 * 27);
    EXPECT_EQ((s32)sj_call(ctx(), sjs[2], SjInterface::bytes, 0, 1u), 12 * 64);

    // The IOP's returns: entry 0 into line 0 of its handle's buffer, entry 1 skipped.
    st<u32>(ctx(), buffer, 2);
    st<u32>(ctx(), buffer + 16, 0);
    // Returned entries name the handle by its EE record address, the one announced at the create,
    // whereas outgoing entries carry the IOP's id.
    st<u32>(ctx(), buffer + 20, handles[1]);
    sj_chunk_set(ctx(), buffer + 24, 0x00090000, 64);
    // Stored little-endian, the 1 lands in byte 0 of the entry, while the line number sits in byte
    // 1. This entry is skipped for that byte; had it been taken, the final check would find 128
    // bytes instead of 64.
    st<u32>(ctx(), buffer + 32, 1);
    st<u32>(ctx(), buffer + 36, handles[1]);
    sj_chunk_set(ctx(), buffer + 40, 0x00090040, 64);
    run(func_00268B00, 0u, buffer, 2112u);
    EXPECT_EQ((s32)sj_call(ctx(), sjs[1], SjInterface::bytes, 0, 0u), 64);
}

TEST_F(SjxTest, TheLinkStartsOnceWithExchangeZeroAndFinishesOnTheLast) {
    run(func_00268CC8);
    run(func_00268CC8);
    EXPECT_EQ(count_calls(IOP_ALLOC), 1u);
    u32 exchange = ld<u32>(ctx(), 0x0040BA20);
    ASSERT_EQ(exchange, CommandExchange::table);
    EXPECT_EQ(CommandExchange::buffer.get(ctx(), exchange), 0x0040BA40u);
    EXPECT_EQ(CommandExchange::iop_address.get(ctx(), exchange), 0x00100080u);  // the block, aligned up past its start
    EXPECT_EQ(CommandExchange::fill_function.get(ctx(), exchange), 0x00268BA0u);
    EXPECT_EQ(rpc().back().a[1], 1024u + 3);
    run(func_00268E60);
    // Starts are counted, so the first finish only undoes the second start and the IOP block stays
    // allocated.
    EXPECT_EQ(count_calls(IOP_FREE), 0u);
    run(func_00268E60);
    EXPECT_EQ(count_calls(IOP_FREE), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040BA20), 0u);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FAE2C), 0);  // its bind released

    // An allocation result of 0 makes the start end the program instead of returning an error.
    g.iop_next = 0;
    put_string(0x004AEB00, "no IOP memory");
    EXPECT_EXIT(run(func_00268CC8), ::testing::ExitedWithCode(1), "CRI stop: no IOP memory");
}

TEST_F(SjxTest, RequestsMoveTheirWordsAndReplies) {
    EXPECT_EQ(run(func_00268A70), 1u);
    EXPECT_EQ(run(func_00268A70), 2u);
    EXPECT_EQ(count_calls(RPC_BIND), 1u);
    EXPECT_EQ(run(func_00268808, 5u), 0x005277C0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x005277C0), 0x5A5A0000u + 36);
    EXPECT_EQ(ld<u32>(ctx(), 0x005277CC), 0x6B000003u);
    st<u32>(ctx(), 0x00500000, 7);
    st<u32>(ctx(), 0x00500004, 9);
    run(func_00268918, 1u, 2u, 0x00500000u);
    EXPECT_EQ(rpc().back().a[1], 1024u + 39);
    // The 16 bytes are four words, though only two of them come from the caller's list.
    EXPECT_EQ(rpc().back().a[4], 16u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527808), 7u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0052780C), 9u);
    EXPECT_EQ(run(func_00268780, 1u, 0x00080000u, 256u), 0x1000u);
    EXPECT_EQ(run(func_00268780, 1u, 0x00080100u, 256u), 0x1100u);
    // Command 42 asks one reply word: the second it hands on is the one an earlier request left.
    run(func_002688A8, 1u, 2u, 3u, 0x00500010u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00500014), 0x6B000001u);
    // A marker is planted in the word this request reads back, so the result can only have come
    // from there.
    st<u32>(ctx(), 0x00527904, 0xCAFE);
    run(func_00268A08, 1u, 2u, 3u, 0x00500020u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00500020), 0xCAFEu);
    run(func_00268AC0);
    run(func_00268AC0);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FAE2C), 0);
}

TEST_F(SjxTest, TheEeSideServerOpensClosesAndForwards) {
    const u32 buffer = 0x003FB740;
    // Number 16 is refused here as in a direct open, and the 0 that reports it replaces the
    // request's first word.
    st<u32>(ctx(), buffer, 16);
    run(func_0025DC08, 2u, buffer, 16u);
    EXPECT_EQ(ld<u32>(ctx(), buffer), 0u);
    st<u32>(ctx(), buffer, 2);
    st<u32>(ctx(), buffer + 4, EE_BUFFER);
    st<u32>(ctx(), buffer + 8, IOP);
    st<u32>(ctx(), buffer + 12, 256);
    EXPECT_EQ(run(func_0025DC08, 2u, buffer, 16u), buffer);
    EXPECT_EQ(ld<u32>(ctx(), buffer), CommandExchange::table + 2 * CommandExchange::size);
    // The close takes its record from the buffer's first word, where the open's reply still
    // stands, so nothing is stored in between.
    run(func_0025DC08, 3u, buffer, 4u);
    EXPECT_EQ(CommandExchange::in_use.get(ctx(), CommandExchange::table + 2 * CommandExchange::size), 0);
    // Function 1024 + k looks up entry k in two parallel tables, one of call-backs and one of
    // their first arguments. They lie 0x100 bytes apart, room for 64 words, so 1024 + 64 is the
    // first number past the end and reaches no call-back.
    st<u32>(ctx(), 0x003FB840 + 4 * 6, 0x00090010);
    st<u32>(ctx(), 0x003FB940 + 4 * 6, 0x44);
    EXPECT_EQ(run(func_0025DC08, 1030u, buffer, 24u), buffer);
    ASSERT_EQ(count_calls(0x00090010), 1u);
    EXPECT_EQ(calls_to(0x00090010)[0].a[0], 0x44u);
    EXPECT_EQ(calls_to(0x00090010)[0].a[2], 6u);
    run(func_0025DC08, 1024u + 64, buffer, 24u);
    run(func_0025DC08, 4u, buffer, 24u);
    EXPECT_EQ(count_calls(0x00090010), 1u);
}

}  // namespace
