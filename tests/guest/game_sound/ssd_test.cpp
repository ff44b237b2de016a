// The sound-driver client over fakes of the kernel and the SIF layer: the sender and its packet,
// slots and sequence numbers, replies and their polls, the stubs, data transfers, start-up, the
// call-back server's dispatch, the status records and table print, and the memory arena.
#include "tests/guest/game_sound/gs_test.h"

namespace gs_test {
namespace {

using namespace guest;

// Drives the client on one context and one step at a time: a test lays out the state at S, calls
// guest functions through `run`, then checks the state, the packet at RPC and the calls the fakes
// recorded. Nothing completes by itself. `reply` stands for the driver's answer to a command,
// func_002417C8 and func_00241758 for transfer call-backs, and func_00241E48 for the transmit
// thread. A command is sent at once when the queue is empty and otherwise waits, so most loops
// reply before they look at the next packet. Recorded calls pile up until `g_calls` is cleared.
constexpr u32 S = SsdClientState::address;
constexpr u32 RPC = 0x00900000, SLOTS = 0x00910000, CALLBACK = 0x00920000;

class SsdTest : public GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        // A running client as start-up leaves it, without its threads.
        SsdClientState::rpc_buffer.set(ctx(), S, RPC);
        SsdClientState::slots.set(ctx(), S, SLOTS);
        SsdClientState::slot_count.set(ctx(), S, 16);
        SsdClientState::sequence.set(ctx(), S, 1);
        // The ids 7 and 3 are arbitrary but distinct; the slot test recognises the transmit
        // thread's wake-up by the 3.
        SsdClientState::sender_sema.set(ctx(), S, 7);
        SsdClientState::transmit_thread.set(ctx(), S, 3);
        // The bound flag matters here: without it shutdown returns without doing anything, and
        // with it start-up does.
        SsdClientState::flags.set(ctx(), S, k_ssd_bound | k_ssd_ready);
        // A command number of 0xFFFF in the kept reply means that no answer is in. Sending a
        // command puts this value back, and `reply` replaces it.
        st<u16>(ctx(), S + SsdClientState::reply, 0xFFFF);
    }
    // The driver's answer to the command in flight, as the SIF layer delivers it.
    void reply(u16 command, s8 status = 0, u32 result = 0) {
        // The answer lands in the buffer that held the packet and overwrites its first eight
        // bytes: command at 0, signed status at 2, result word at 4. The packet's words from 16 on
        // survive, but a test that wants the header must read it first. The function run at the
        // end is the one the sender hands to the SIF call as its end function.
        st<u16>(ctx(), RPC, command);
        st<s8>(ctx(), RPC + 2, status);
        st<u32>(ctx(), RPC + 4, result);
        run(ctx(), func_00241A48, S);
    }
    // In these records argument 1 is the command number, 3 the packet's address and 4 its size in
    // bytes.
    std::vector<Call> sent() { return calls_to(0x00112A28); }
    u32 flags() { return SsdClientState::flags.get(ctx(), S); }
};

// Command 1 goes out at once but keeps its slot until its reply, so the other fifteen fill the
// table and the seventeenth gets -255.
TEST_F(SsdTest, SixteenSlotsTakeSixteenCommandsAndTheSeventeenthFailsUntilAReply) {
    for (u32 i = 1; i <= 16; ++i) EXPECT_EQ(run(ctx(), func_00242FA0, i, 2u, 3u, 4u), i);
    EXPECT_EQ(sent().size(), 1u) << "only the head is in flight";
    EXPECT_EQ((s32)run(ctx(), func_00242FA0, 17u, 0u, 0u, 0u), -255);
    auto message = calls_to(0x00111888);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].a[0], 0x004A9A80u);
    EXPECT_EQ(message[0].a[1], 97u);
    // The reply frees the head's slot but does not send the next command itself; it wakes thread 3
    // for that.
    reply(97);
    EXPECT_EQ(calls_to(0x00110510).size(), 1u) << "the transmit thread is woken for the next command";
    EXPECT_EQ(calls_to(0x00110510)[0].a[0], 3u);
    // The result is 17, not 18, because the refused command used up no sequence number.
    EXPECT_EQ(run(ctx(), func_00242FA0, 18u, 0u, 0u, 0u), 17u);
    // Waits and signals must balance on the failing path too, or the next sender would block for
    // good.
    EXPECT_EQ(calls_to(0x0010F6A0).size(), calls_to(0x0010F680).size()) << "every sender released the semaphore";
}

// The numbers stay positive as signed values, which keeps them apart from negative failures such
// as -255. After 0x7FFFFFFE comes 1, so 0 is skipped as well.
TEST_F(SsdTest, SequenceNumbersWrapFrom0x7FFFFFFEToOne) {
    SsdClientState::sequence.set(ctx(), S, 0x7FFFFFFE);
    EXPECT_EQ(run(ctx(), func_00242BE8, 1u), 0x7FFFFFFEu);
    reply(34);
    EXPECT_EQ(run(ctx(), func_00242BE8, 1u), 1u);
}

// A packet is a 32-byte header followed by the payload, padded to a multiple of 16. Here 33 bytes
// pad to 48, giving 80 in all, with zeros in bytes 65 to 79.
TEST_F(SsdTest, ThePacketCarriesHeaderPayloadAndZeroFill) {
    u32 payload = mem(64);
    for (u32 i = 0; i < 33; ++i) st<u8>(ctx(), payload + i, (u8)(0xA0 + i));
    u32 header = mem(32);
    // The sender writes its own fields over the first 16 bytes of the caller's header, so 0xEE may
    // show up only from offset 16, where the stubs put their arguments.
    for (u32 i = 0; i < 32; ++i) st<u8>(ctx(), header + i, 0xEE);
    // Stale bytes make a missing clear visible; over zeroed memory the checks of bytes 2 to 7 and
    // of the fill would pass by themselves.
    memset(g_ram + RPC, 0x55, 0x200);
    run(ctx(), func_00241B90, 40u, header, payload, 33u);
    auto c = sent();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].a[0], S + SsdClientState::client);
    EXPECT_EQ(c[0].a[1], 40u);
    EXPECT_EQ(c[0].a[2], 1u);
    EXPECT_EQ(c[0].a[3], RPC);
    EXPECT_EQ(c[0].a[4], 80u) << "32 + 33 rounded up to 48";
    EXPECT_EQ(c[0].a[6], 32u);
    EXPECT_EQ(c[0].a[7], 0x00241A48u);
    EXPECT_EQ(ld<u16>(ctx(), RPC), 40u);
    for (u32 i = 2; i < 8; ++i) EXPECT_EQ(ld<u8>(ctx(), RPC + i), 0u) << "byte " << i;
    EXPECT_EQ(ld<u32>(ctx(), RPC + 8), payload);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 12), 33u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 16), 0xEEEEEEEEu);
    for (u32 i = 0; i < 33; ++i) EXPECT_EQ(ld<u8>(ctx(), RPC + 32 + i), 0xA0 + i);
    for (u32 i = 65; i < 80; ++i) EXPECT_EQ(ld<u8>(ctx(), RPC + i), 0u) << "fill byte " << i;
    EXPECT_EQ(flags() & k_ssd_in_flight, k_ssd_in_flight);
    EXPECT_EQ(ld<u16>(ctx(), S + SsdClientState::reply), 0xFFFFu);
    EXPECT_EQ((s32)run(ctx(), func_00241010, 0u), -2);
}

// The cases sit on the edges of the rounding: 1 and 16 bytes both take one 16-byte unit, and
// 0x10000 is the largest payload accepted, as 0x10001 is refused in the next test.
TEST_F(SsdTest, PacketSizes) {
    u32 payload = mem(0x10010);
    struct Case {
        u32 size;
        u32 sent;
    } cases[] = {{0, 32}, {1, 48}, {16, 48}, {0x10000, 0x10020}};
    for (const Case& k : cases) {
        g_calls.clear();
        run(ctx(), func_00241B90, 5u, 0u, payload, k.size);
        ASSERT_EQ(sent().size(), 1u) << k.size;
        EXPECT_EQ(sent()[0].a[4], k.sent) << k.size;
        // Takes the command out of flight; otherwise the next case would only be queued and `sent`
        // would be empty.
        reply(5);
    }
    g_calls.clear();
    run(ctx(), func_00241B90, 5u, 0u, 0u, 500u);
    EXPECT_EQ(sent()[0].a[4], 32u) << "no payload address: size 0";
    EXPECT_EQ(ld<u32>(ctx(), RPC + 12), 0u);
}

// The size is checked when a packet is about to be sent, not when it is queued. Command 7
// therefore gets a slot like the others and is refused only once the transmit thread reaches it.
TEST_F(SsdTest, ARefusedPacketCompletesWithFailureAndTheQueueGoesOn) {
    u32 completion = 0x01F00100;
    std::vector<s32> statuses;
    h.add(completion, [](GuestContext* c, u32) { g_calls.push_back({0x01F00100, {arg<0>(c), arg<1>(c), arg<2>(c)}, 0}); },
          "completion");
    u32 payload = mem(0x10010);
    // A plain command in flight, then the oversized one queued behind it with a completion.
    run(ctx(), func_00241B90, 6u, 0u, 0u, 0u);
    // The completion is registered ahead of the command it belongs to, together with a word that
    // comes back as its third argument.
    run(ctx(), func_002411D0, completion, 0x1234u);
    run(ctx(), func_00241B90, 7u, 0u, payload, 0x10001u);
    run(ctx(), func_00241B90, 8u, 0u, 0u, 0u);
    reply(6);
    // Drops the calls made so far, so the message, the completion and the send checked below all
    // come from this one pass of the transmit thread.
    g_calls.clear();
    run(ctx(), func_00241E48);  // the transmit thread, woken by the reply
    auto message = calls_to(0x00111888);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].a[0], 0x004A9AA8u);
    EXPECT_EQ(message[0].a[2], 0x10001u);
    auto done = calls_to(completion);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ((s32)done[0].a[0], -1);
    EXPECT_EQ(done[0].a[2], 0x1234u);
    ASSERT_EQ(sent().size(), 1u) << "the command behind it is sent";
    EXPECT_EQ(sent()[0].a[1], 8u);
    // Of the 16 slots only command 8, now in flight, still holds one: 6 was answered and 7
    // refused.
    EXPECT_EQ(run(ctx(), func_00242040), 15u) << "the refused command's slot is free again";
}

// When the SIF call itself fails, no end function will ever run. The sender has to complete the
// command on the spot: it clears the in-flight flag, takes the command off the queue and frees its
// slot. The poll then gives -3, so a caller looping on -2 does not wait for an answer that cannot
// come.
TEST_F(SsdTest, AFailedCallCompletesWithFailureAndReportsNoReply) {
    on(0x00112A28, [](GuestContext*) { return (u32)-1; });
    run(ctx(), func_00242BE8, 1u);
    EXPECT_EQ(calls_to(0x00111888)[0].a[0], 0x004A9AC8u);
    EXPECT_EQ(flags() & k_ssd_in_flight, 0u);
    EXPECT_EQ(SsdClientState::queue_head.get(ctx(), S), 0u) << "the queue is not stuck behind it";
    EXPECT_EQ((s32)run(ctx(), func_00241010, 0u), -3);
    EXPECT_EQ(run(ctx(), func_00242040), 16u);
}

// The poll's codes tell two kinds of command apart. While in flight a query gives -1 and a plain
// command -2; once answered they give 0 and 1. A query's result word is stored through the pointer
// passed in.
TEST_F(SsdTest, ReplyPollsAndCompletionStatus) {
    u32 word = mem(4);
    run(ctx(), func_00242EC8, 5u, 6u);  // a query
    EXPECT_EQ((s32)run(ctx(), func_00241010, word), -1);
    reply(85, 0, 1);
    EXPECT_EQ((s32)run(ctx(), func_00241010, word), 0);
    EXPECT_EQ(ld<u32>(ctx(), word), 1u);
    run(ctx(), func_00242FA0, 1u, 2u, 3u, 4u);  // a plain command
    EXPECT_EQ((s32)run(ctx(), func_00241010, word), -2);
    EXPECT_EQ(run(ctx(), func_002410F0, 0u), 1u) << "mode 0 while in flight";
    reply(97, 0, 9);
    u32 buffer = mem(32);
    // This poll copies the reply record out instead of one word, with the command at 0 and the
    // result at 4.
    EXPECT_EQ((s32)run(ctx(), func_00241068, buffer), 1);
    EXPECT_EQ(ld<u16>(ctx(), buffer), 97u);
    EXPECT_EQ(ld<u32>(ctx(), buffer + 4), 9u);
    // Mode 1 is called only after the reply because no other thread runs here that could end a
    // wait.
    EXPECT_EQ(run(ctx(), func_002410F0, 1u), 0u) << "an empty queue does not wait";

    u32 completion = 0x01F00100;
    h.add(completion, [](GuestContext* c, u32) { g_calls.push_back({0x01F00100, {arg<0>(c), arg<1>(c), arg<2>(c)}, 0}); },
          "completion");
    run(ctx(), func_002411D0, completion, 77u);
    run(ctx(), func_00242FA0, 1u, 2u, 3u, 4u);
    // A non-zero driver status reaches the completion as -1, not as the 5 itself. The second
    // argument points to the client's kept copy of the reply, not to the packet buffer.
    reply(97, 5);
    auto done = calls_to(completion);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ((s32)done[0].a[0], -1);
    EXPECT_EQ(done[0].a[1], S + SsdClientState::reply);
    EXPECT_EQ(done[0].a[2], 77u);
}

// An argument of -1 reads the switch without changing it. Otherwise the call returns the new
// setting, not the previous one: setting 1 over 0 gives 1.
TEST_F(SsdTest, TheBlockingSwitch) {
    EXPECT_EQ(run(ctx(), func_002412C8, (u32)-1), 0u);
    EXPECT_EQ(run(ctx(), func_002412C8, 1u), 1u);
    EXPECT_EQ(run(ctx(), func_002412C8, (u32)-1), 1u);
    EXPECT_EQ(run(ctx(), func_002412C8, 0u), 0u);
    EXPECT_EQ(flags() & k_ssd_blocking, 0u);
}

// Stubs are called with four arguments whatever they take, and `words` says how many must appear
// in the packet from offset 16. In this table the stubs that return 0 are exactly the queries,
// whose answer is fetched by a poll; the others return the sequence number.
TEST_F(SsdTest, EveryStubSendsItsCommandAndArguments) {
    struct Case {
        GuestFunction fn;
        u32 command, words;
        bool query, returns_zero;
    } cases[] = {
        {func_00241280, 5, 1, false, false},   {func_00241368, 195, 1, false, false}, {func_00242738, 16, 1, false, false},
        {func_00242780, 17, 1, false, false},  {func_002427C8, 18, 2, false, false},  {func_002428B0, 21, 3, false, false},
        {func_00242B58, 44, 2, true, true},    {func_00242BA0, 45, 1, true, true},    {func_00242BE8, 34, 1, false, false},
        {func_00242C30, 36, 1, true, true},    {func_00242DB0, 81, 1, false, false},  {func_00242DF8, 88, 2, false, false},
        {func_00242E40, 82, 1, true, true},    {func_00242EC8, 85, 2, true, true},    {func_00242F10, 86, 1, true, true},
        {func_00242F58, 96, 2, false, false},  {func_00242FA0, 97, 4, false, false},  {func_00242FF0, 98, 4, false, false},
        {func_00243040, 99, 4, false, false},  {func_00243090, 100, 4, false, false}, {func_00243120, 105, 3, false, false},
        {func_00243528, 106, 2, false, false}, {func_00243170, 107, 3, false, false}, {func_002431C0, 112, 2, false, false},
        {func_00243208, 113, 4, false, false}, {func_00243258, 114, 4, false, false}, {func_002432F8, 115, 3, false, false},
        {func_002432A8, 116, 4, false, false}, {func_00243348, 118, 4, false, false}, {func_00243398, 119, 4, false, false},
        {func_00243438, 120, 3, false, false}, {func_00243488, 121, 3, false, false}, {func_002434D8, 122, 3, false, false},
        {func_002433E8, 123, 4, false, false},
    };
    for (const Case& k : cases) {
        g_calls.clear();
        // Read before the call, since queuing the command moves the counter on.
        u32 expected_sequence = SsdClientState::sequence.get(ctx(), S);
        u32 r = run(ctx(), k.fn, 0x11u, 0x22u, 0x33u, 0x44u);
        EXPECT_EQ(r, k.returns_zero ? 0u : expected_sequence) << k.command;
        ASSERT_EQ(sent().size(), 1u) << k.command;
        EXPECT_EQ(sent()[0].a[1], k.command);
        EXPECT_EQ(ld<u16>(ctx(), RPC), k.command);
        for (u32 i = 0; i < k.words; ++i) EXPECT_EQ(ld<u32>(ctx(), RPC + 16 + 4 * i), 0x11u * (i + 1)) << k.command;
        EXPECT_EQ((flags() & k_ssd_query) != 0, k.query) << k.command;
        reply((u16)k.command);
    }
    g_calls.clear();
    // Not in the table because the word sent is the second argument, 9, and not the first.
    run(ctx(), func_00242810, 5u, 9u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 16), 9u);
    reply(19);
    // The argument is cut to 16 bits and sign-extended: 0x12345 loses its top digit, and 0x8001
    // becomes 0xFFFF8001.
    for (auto [in, out] : {std::pair<u32, u32>{0x12345, 0x2345}, {0x8001, 0xFFFF8001}}) {
        run(ctx(), func_00242858, in, 0u, 0u, 0u);
        EXPECT_EQ(ld<u32>(ctx(), RPC + 16), out);
        reply(20);
    }
    for (GuestFunction bare : {func_00241200, func_00241240, func_002430E0}) {
        g_calls.clear();
        run(ctx(), bare);
        EXPECT_EQ(sent().size(), 1u);
        // These stubs take no arguments, and their command number is taken from the packet they
        // just built.
        reply(ld<u16>(ctx(), RPC));
    }
}

// Records are 32 bytes each, so three make a 96-byte payload. With a count of 0 the stub returns
// before it queues anything.
TEST_F(SsdTest, RecordAndHeaderPayloadStubs) {
    u32 records = mem(96);
    g_calls.clear();
    run(ctx(), func_00242900, records, 0u);
    EXPECT_TRUE(sent().empty()) << "no records, nothing sent";
    run(ctx(), func_00242900, records, 3u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 12), 96u);
    reply(7);
    u32 header = mem(64);
    st<u32>(ctx(), header + 8, 40);
    // Must follow reply(7), which stores its own result of 0 in this word. The stub below returns
    // what was kept from an earlier reply, not an answer to its own command.
    st<u32>(ctx(), S + SsdClientState::reply + 4, 0x55);
    EXPECT_EQ(run(ctx(), func_00242D60, header), 0x55u) << "the kept reply's word, read at once";
    EXPECT_EQ(ld<u32>(ctx(), RPC + 12), 40u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 16), header);
}

// 0x25000 bytes go as 0x10000, 0x10000 and 0x5000. Command 32 carries the first chunk and the
// caller's third argument, 9; command 33 carries the rest, with a last word of 1 on the final
// chunk and 0 before it.
TEST_F(SsdTest, AnUploadGoesInChunksEachAcknowledged) {
    u32 end = 0x01F00200;
    h.add(end, [](GuestContext* c, u32) { g_calls.push_back({0x01F00200, {arg<0>(c), arg<1>(c), arg<2>(c)}, 0}); }, "end");
    run(ctx(), func_00242D48, end, 0xABu);
    u32 block = 0x00A00000;
    st<u32>(ctx(), block + 8, 0x25000);
    st<u16>(ctx(), block + 50, 0x4321);
    u32 record = mem(64);
    EXPECT_EQ(run(ctx(), func_002429E0, block, 0u, 9u), 0x4321u);
    std::vector<std::vector<u32>> packets;
    // Takes the command, address, size and last word out of the packet buffer, so it has to run
    // after each send and before the next one reuses the buffer.
    auto note = [&] { packets.push_back({ld<u16>(ctx(), RPC), ld<u32>(ctx(), RPC + 16), ld<u32>(ctx(), RPC + 20), ld<u32>(ctx(), RPC + 24)}); };
    note();
    EXPECT_EQ(flags() & k_ssd_transfer, k_ssd_transfer);
    EXPECT_EQ(run(ctx(), func_00242C78, 0u), 1u) << "mode 0 during the upload";
    for (int i = 0; i < 2; ++i) {
        // Two separate events move the upload on: the reply frees the queue, and the call-back
        // function sends the next chunk. With the order reversed the chunk would wait in the
        // queue, and `note` would read the old packet again.
        reply(i == 0 ? 32 : 33);
        run(ctx(), func_002417C8, record);
        note();
    }
    reply(33);
    // The reply to the last command does not end the upload; the end function waits for the
    // call-back that acknowledges the chunk.
    EXPECT_TRUE(calls_to(end).empty());
    run(ctx(), func_002417C8, record);
    EXPECT_EQ(packets, (std::vector<std::vector<u32>>{
                           {32, block, 0x10000, 9}, {33, block + 0x10000, 0x10000, 0}, {33, block + 0x20000, 0x5000, 1}}));
    ASSERT_EQ(calls_to(end).size(), 1u);
    EXPECT_EQ(calls_to(end)[0].a[2], 0xABu);
    // The end function is forgotten once it has run, so it has to be registered again for another
    // upload.
    EXPECT_EQ(SsdClientState::transfer_end.get(ctx(), S), 0u);
    EXPECT_EQ(run(ctx(), func_00242C78, 0u), 0u);
}

TEST_F(SsdTest, ALimitedUploadAndItsContinuation) {
    u32 block = 0x00A00000;
    st<u32>(ctx(), block + 8, 0x25000);
    u32 record = mem(64);
    // With a limit of 0x18000 the second chunk is cut to 0x8000 and marked as the last, although
    // the block holds more.
    run(ctx(), func_002429E0, block, 0x18000u, 0u);
    reply(32);
    run(ctx(), func_002417C8, record);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 20), 0x8000u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 24), 1u);
    reply(33);
    run(ctx(), func_002417C8, record);
    EXPECT_EQ(SsdClientState::transfer_block_left.get(ctx(), S), 0x15000u);
    // A continuation goes out as a single command 33, so it may not exceed 0x10000 bytes. The
    // refusal leaves the count alone: the accepted call below takes it from 0x15000 to 0x5000.
    EXPECT_EQ((s32)run(ctx(), func_00242AB0, 0x00B00000u, 0x10001u, 0u), -1);
    EXPECT_EQ(run(ctx(), func_00242AB0, 0x00B00000u, 0x10000u, 5u), 0u);
    EXPECT_EQ(ld<u16>(ctx(), RPC), 33u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 20), 0x10000u);
    EXPECT_EQ(SsdClientState::transfer_block_left.get(ctx(), S), 0x5000u);
    reply(33);
    run(ctx(), func_002417C8, record);
    EXPECT_EQ(flags() & k_ssd_transfer, 0u) << "the continuation's acknowledgement ends it";
}

// A negative word at offset 16 of the call-back record stops the upload: no further chunk is
// counted as sent, and the waiting threads are woken, as they would otherwise sleep on.
TEST_F(SsdTest, ANegativeAcknowledgementEndsTheUploadAndWakesItsWaiters) {
    u32 block = 0x00A00000;
    st<u32>(ctx(), block + 8, 0x25000);
    run(ctx(), func_002429E0, block, 0u, 0u);
    reply(32);
    // A waiting thread as the transfer wait links it.
    u32 node = mem(8);
    // The first word of a waiter's node is its thread id, which is what the wake-up call receives.
    st<s32>(ctx(), node, 12);
    SsdClientState::transfer_waiters.set(ctx(), S, node);
    u32 record = mem(64);
    st<s32>(ctx(), record + 16, -1);
    run(ctx(), func_002417C8, record);
    EXPECT_EQ(calls_to(0x0010F590).size(), 1u);
    EXPECT_EQ(calls_to(0x0010F590)[0].a[0], 12u);
    EXPECT_EQ(SsdClientState::transfer_waiters.get(ctx(), S), 0u);
    // 0x25000 less the 0x10000 already sent with command 32.
    EXPECT_EQ(SsdClientState::transfer_left.get(ctx(), S), 0x15000u) << "the count not sent stays";
}

// With no slots the first command cannot be queued, so no acknowledgement will ever arrive. The
// transfer flag must be cleared at once, or the transfer poll would report an upload in progress
// for good.
TEST_F(SsdTest, AnUploadThatCannotBeQueuedEndsAsFailed) {
    SsdClientState::slot_count.set(ctx(), S, 0);
    u32 block = 0x00A00000;
    st<u32>(ctx(), block + 8, 0x100);
    run(ctx(), func_002429E0, block, 0u, 0u);
    EXPECT_EQ(flags() & k_ssd_transfer, 0u);
    EXPECT_EQ(run(ctx(), func_00242C78, 0u), 0u);
}

// The command carries only the two words at offsets 16 and 20; the destination stays with the
// client, which copies the chunks there as they arrive and moves its write position on by each
// one's size.
TEST_F(SsdTest, ADownloadArrivesInChunksAndItsEndWakesTheWaiters) {
    u32 to = 0x00A00000;
    run(ctx(), func_00242958, to, 0x77u, 0x30u);
    EXPECT_EQ(ld<u16>(ctx(), RPC), 27u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 16), 0x77u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 20), 0x30u);
    EXPECT_EQ(flags() & k_ssd_query, 0u);
    reply(27);
    u32 node = mem(8);
    st<s32>(ctx(), node, 21);
    SsdClientState::transfer_waiters.set(ctx(), S, node);
    u32 record = mem(64 + 16);
    for (u32 i = 0; i < 3; ++i) {
        st<u32>(ctx(), record + 20, 16);
        // The word at offset 24 is 1 while more chunks follow and 0 on the last. That word, not
        // the byte total, is what ends the transfer here.
        st<u32>(ctx(), record + 24, i < 2 ? 1 : 0);
        for (u32 b = 0; b < 16; ++b) st<u8>(ctx(), record + 32 + b, (u8)(16 * i + b));
        EXPECT_EQ(flags() & k_ssd_transfer, k_ssd_transfer) << "before chunk " << i;
        run(ctx(), func_00241758, record);
    }
    EXPECT_EQ(flags() & k_ssd_transfer, 0u);
    for (u32 b = 0; b < 48; ++b) EXPECT_EQ(ld<u8>(ctx(), to + b), b);
    ASSERT_EQ(calls_to(0x0010F590).size(), 1u);
    EXPECT_EQ(calls_to(0x0010F590)[0].a[0], 21u);
}

// ---- Start-up and the call-back server --------------------------------------------------------

TEST_F(SsdTest, StartUpFromZeroParameters) {
    // The fixture's bound flag has to go, as start-up returns 1 at once for a client that is
    // already bound.
    SsdClientState::flags.set(ctx(), S, 0);
    // Deliberately not on a 64-byte boundary. The client keeps the raw address 0x00A00010, which
    // it needs for the release, and rounds the buffer up to 0x00A00040.
    u32 next = 0x00A00010;
    on(k_malloc, [&next](GuestContext* c) {
        u32 b = next;
        next += (arg<0>(c) + 0x3F) & ~0x3Fu;
        return b;
    });
    on(0x0010F660, [](GuestContext*) { return 5u; });
    on(0x0010F460, [](GuestContext*) { return 9u; });
    u32 params = mem(32);
    run(ctx(), func_00240BD0, params);
    EXPECT_EQ(ld<u32>(ctx(), params), 0x20000u) << "written back";
    EXPECT_EQ(SsdClientState::buffer_size.get(ctx(), S), 0x20000u);
    EXPECT_EQ(SsdClientState::allocate.get(ctx(), S), 0x002413B0u);
    EXPECT_EQ(SsdClientState::release.get(ctx(), S), 0x002413C8u);
    EXPECT_EQ(SsdClientState::slot_count.get(ctx(), S), 16);
    EXPECT_EQ(SsdClientState::sequence.get(ctx(), S), 1u);
    EXPECT_EQ(SsdClientState::rpc_buffer.get(ctx(), S) % 64, 0u);
    EXPECT_EQ(SsdClientState::rpc_block.get(ctx(), S), 0x00A00010u);
    EXPECT_EQ(SsdClientState::rpc_buffer.get(ctx(), S), 0x00A00040u);
    auto mallocs = calls_to(k_malloc);
    ASSERT_EQ(mallocs.size(), 5u);
    // The third allocation is the slot table: 16 slots of 52 bytes, 832 in all.
    EXPECT_EQ(mallocs[2].a[0], 52u * 16);
    auto threads = calls_to(0x0010F460);
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(calls_to(0x0010F480).size(), 2u);
    EXPECT_EQ(calls_to(0x0010F480)[0].a[1], S);
    // The start-up semaphore (maximum 1, initial 0) is waited on and then deleted.
    EXPECT_EQ(calls_to(0x0010F6A0).back().a[0], 5u);
    EXPECT_EQ(calls_to(0x0010F670).back().a[0], 5u);

    g_calls.clear();
    SsdClientState::flags.set(ctx(), S, k_ssd_bound);
    EXPECT_EQ(run(ctx(), func_00240BD0, params), 1u);
    EXPECT_TRUE(g_calls.empty());
}

// An allocation function without its release is dropped in favour of the built-in pair, since
// blocks from one allocator must not be handed to another's release.
TEST_F(SsdTest, StartUpWithAnAllocationFunctionButNoReleaseUsesTheBuiltInPair) {
    SsdClientState::flags.set(ctx(), S, 0);
    on(k_malloc, [](GuestContext* c) { return 0x00A00000u + arg<0>(c); });
    u32 params = mem(32);
    st<u32>(ctx(), params + 12, 0x001B64A0);
    st<s32>(ctx(), params + 4, 20);
    st<s32>(ctx(), params + 8, 4);
    run(ctx(), func_00240BD0, params);
    EXPECT_EQ(SsdClientState::allocate.get(ctx(), S), 0x002413B0u);
    EXPECT_EQ(SsdClientState::slot_count.get(ctx(), S), 4);
}

// The first block requested is the packet buffer: 65536 bytes of payload, 32 of header and 64 more
// that leave room for aligning it, 65632 together.
TEST_F(SsdTest, AFailedClientAllocationEndsThroughTheFatalDump) {
    SsdClientState::flags.set(ctx(), S, 0);
    u32 params = mem(32);
    EXPECT_DEATH(run(ctx(), func_00240BD0, params), "no block of 65632 bytes");
}

TEST_F(SsdTest, TheServerThreadBindsRegistersAndSendsCommandOne) {
    // Reports the bind as busy twice and then done, which is why three polls are expected.
    on(0x00112C20, [n = 0](GuestContext*) mutable { return n++ < 2 ? 1u : 0u; });
    on(0x00112858, [](GuestContext* c) {
        // A bind counts as successful once this word of the client data is non-zero. A fake that
        // only returned 0 would end in the fatal dump, as the next test shows.
        st<u32>(c, S + SsdClientState::client + 36, 0x12345);
        return 0u;
    });
    on(0x0010F550, [](GuestContext*) { return 4u; });
    SsdClientState::buffer_size.set(ctx(), S, 0x20000);
    SsdClientState::callback_buffer.set(ctx(), S, CALLBACK);
    SsdClientState::flags.set(ctx(), S, 0);
    run(ctx(), func_002413E8, S);
    EXPECT_EQ(calls_to(0x00112858)[0].a[1], 0x900u);
    EXPECT_EQ(calls_to(0x00112858)[0].a[2], 1u);
    EXPECT_EQ(calls_to(0x00112C20).size(), 3u);
    EXPECT_EQ(calls_to(0x00112C60)[0].a[1], 4u);
    auto reg = calls_to(0x00112CF8);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].a[1], 0x901u);
    EXPECT_EQ(reg[0].a[2], 0x002414D0u);
    EXPECT_EQ(reg[0].a[3], CALLBACK);
    EXPECT_EQ(sent()[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 16), 0x04052700u);
    EXPECT_EQ(ld<u32>(ctx(), RPC + 20), 0x20000u);
    EXPECT_EQ(flags() & k_ssd_bound, k_ssd_bound);
    EXPECT_EQ(calls_to(0x00113110).size(), 1u);
}

// Two different failures: first the bind call succeeds but leaves the server word at zero, then
// the call itself returns -1. Each death runs in a child process, so the second starts from the
// same state.
TEST_F(SsdTest, ABindThatFindsNoDriverEndsThroughTheFatalDump) {
    EXPECT_DEATH(run(ctx(), func_002413E8, S), "no server 0x900");
    on(0x00112858, [](GuestContext*) { return (u32)-1; });
    EXPECT_DEATH(run(ctx(), func_002413E8, S), "could not be sent");
}

// The kept copy of the record gets the call-back number in its first halfword and a zero in byte
// 2, while byte 3 keeps the record's value, 4. A number without a handler is still counted and
// still returns the record.
TEST_F(SsdTest, CallBackDispatch) {
    u32 record = mem(64);
    for (u32 i = 0; i < 32; ++i) st<u8>(ctx(), record + i, (u8)(i + 1));
    u32 handler = 0x01F00300;
    h.add(handler, [](GuestContext* c, u32) { g_calls.push_back({0x01F00300, {arg<0>(c), arg<1>(c), arg<2>(c), arg<3>(c)}, 0}); },
          "handler");
    EXPECT_EQ(run(ctx(), func_002414D0, 9u, record, 32u), record);
    EXPECT_EQ(SsdClientState::callbacks.get(ctx(), S), 1u);
    EXPECT_EQ(ld<u16>(ctx(), S + SsdClientState::last_callback), 9u);
    EXPECT_EQ(ld<u8>(ctx(), S + SsdClientState::last_callback + 2), 0u);
    EXPECT_EQ(ld<u8>(ctx(), S + SsdClientState::last_callback + 3), 4u);
    EXPECT_TRUE(calls_to(handler).empty());
    run(ctx(), func_002411B8, handler, 0x66u);
    run(ctx(), func_002414D0, 500u, record, 32u);
    ASSERT_EQ(calls_to(handler).size(), 1u);
    EXPECT_EQ(calls_to(handler)[0].a[0], 500u);
    EXPECT_EQ(calls_to(handler)[0].a[1], record);
    EXPECT_EQ(calls_to(handler)[0].a[2], 0x66u);
    // The two registrations are separate: call-back 500 passes its number and the record, while 10
    // passes the word at offset 16 of the record. Both hand back the word registered with them.
    run(ctx(), func_002411E8, handler, 0x77u);
    run(ctx(), func_002414D0, 10u, record, 32u);
    EXPECT_EQ(calls_to(handler)[1].a[0], ld<u32>(ctx(), record + 16));
    EXPECT_EQ(calls_to(handler)[1].a[2], 0x77u);
    EXPECT_EQ(SsdClientState::callbacks.get(ctx(), S), 3u);
}

// Call-back 240 brings the driver's start-up result. The halfword of -3 comes back as 0xFFFD, so
// that getter does not sign-extend.
TEST_F(SsdTest, TheReadyCallBack) {
    SsdClientState::flags.set(ctx(), S, k_ssd_bound);
    SsdClientState::startup_sema.set(ctx(), S, 11);
    u32 record = mem(64);
    st<u32>(ctx(), record + 16, 0x04052700);
    st<s16>(ctx(), record + 24, -3);
    st<s16>(ctx(), record + 26, 7);
    st<u32>(ctx(), record + 28, 0x99);
    run(ctx(), func_002414D0, 240u, record, 32u);
    EXPECT_EQ(flags(), k_ssd_bound | k_ssd_ready);
    EXPECT_EQ(run(ctx(), func_00241338), 0x99u);
    EXPECT_EQ(run(ctx(), func_00241358), 0xFFFDu);
    EXPECT_EQ(run(ctx(), func_00241348), 7u);
    EXPECT_EQ(SsdClientState::ready_stamp.get(ctx(), S), 0x04052700u);
    EXPECT_EQ(calls_to(0x0010F680).back().a[0], 11u);

    SsdClientState::flags.set(ctx(), S, k_ssd_bound);
    g_calls.clear();
    // A negative word at offset 4 reports a failed start. The ready flag stays clear, but the
    // semaphore is signalled anyway, or the thread in start-up would never return.
    st<s32>(ctx(), record + 4, -1);
    run(ctx(), func_002416D8, record);
    EXPECT_EQ(flags(), k_ssd_bound);
    EXPECT_EQ(calls_to(0x00111888)[0].a[0], 0x004A99A0u);
    EXPECT_EQ(calls_to(0x0010F680).size(), 1u) << "start-up is released all the same";
}

TEST_F(SsdTest, ShutdownSendsCommandTwoAndReleasesEverything) {
    // The fixture leaves the release function at 0, and shutdown frees through this pointer. The
    // five frees match the five allocations of start-up.
    SsdClientState::release.set(ctx(), S, 0x002413C8);
    run(ctx(), func_00240F28);
    EXPECT_EQ(calls_to(k_free).size(), 5u);
    EXPECT_EQ(sent()[0].a[1], 2u);
    EXPECT_EQ(calls_to(0x0010F4B0).size(), 2u);
    EXPECT_EQ(calls_to(0x0010F470).size(), 2u);
    EXPECT_EQ(calls_to(0x00112DC8).size(), 1u);
    EXPECT_EQ(flags(), 0u);
    g_calls.clear();
    run(ctx(), func_00240F28);
    EXPECT_TRUE(g_calls.empty()) << "a stopped client does nothing";
}

// ---- Status records and the table print -------------------------------------------------------

TEST_F(SsdTest, StatusRecordsAndTheirQueries) {
    EXPECT_EQ(run(ctx(), func_002435C0), 0u);
    u32 record = mem(32 + 60 * 12);
    // The record claims 60 entries, but the client keeps at most 48. Entries are 12 bytes from
    // offset 32: an active byte, then two key words at 4 and 8.
    st<s32>(ctx(), record + 16, 60);
    for (u32 i = 0; i < 60; ++i) {
        u32 r = record + 32 + 12 * i;
        st<u8>(ctx(), r, i == 5 || i == 6 || i == 7 ? 1 : 0);
        // Entry 7 repeats both keys of entry 6, so three active entries hold only two different
        // pairs.
        st<u32>(ctx(), r + 4, i == 7 ? 0x00050000 + 6 : 0x00050000 + i);
        st<u32>(ctx(), r + 8, i == 7 ? 106 : 100 + i);
    }
    run(ctx(), func_00243578, record);
    EXPECT_EQ(SsdClientState::status_count.get(ctx(), S), 48u);
    EXPECT_EQ(run(ctx(), func_002435C0), 1u);
    // A second key of 0 matches any value; otherwise both keys must agree.
    EXPECT_EQ(run(ctx(), func_00243608, 0x00050005u, 0u), 1u);
    EXPECT_EQ(run(ctx(), func_00243608, 0x00050005u, 105u), 1u);
    EXPECT_EQ(run(ctx(), func_00243608, 0x00050005u, 999u), 0u);
    EXPECT_EQ(run(ctx(), func_00243608, 0x00050004u, 0u), 0u) << "inactive";
    // The low half of the argument is compared with the high half of an entry's first key. All
    // entries have 5 there, so 0x10005 is found and 0x10006 is not, although entry 0x00050006 is
    // active.
    EXPECT_EQ(run(ctx(), func_00243698, 0x10005u), 1u);
    EXPECT_EQ(run(ctx(), func_00243698, 0x10006u), 0u);
    u32 out = mem(48 * 12 + 16);
    // A guard word right behind the room for 48 entries shows whether the copy runs past it.
    st<u32>(ctx(), out + 48 * 12, 0xC0FFEE);
    EXPECT_EQ(run(ctx(), func_002436F0, out), 2u) << "records 6 and 7 share their keys";
    EXPECT_EQ(ld<u32>(ctx(), out + 48 * 12), 0xC0FFEEu);
    EXPECT_EQ((s32)run(ctx(), func_002436F0, 0u), -1);
}

// 200 lines are far more than the 1024-byte text buffer holds, so the printer must empty it before
// it fills.
TEST_F(SsdTest, ALongTablePrintsInPiecesWithinItsBuffer) {
    // sprintf's stand-in writes 40 characters per call.
    on(k_sprintf, [](GuestContext* c) {
        for (u32 i = 0; i < 40; ++i) st<u8>(c, arg<0>(c) + i, (u8)('a' + i % 26));
        st<u8>(c, arg<0>(c) + 40, 0);
        return 40u;
    });
    std::vector<u32> lengths;
    on(0x00111888, [&](GuestContext* c) {
        u32 n = 0;
        while (ld<u8>(c, arg<0>(c) + n) != 0) ++n;
        lengths.push_back(n);
        return 0u;
    });
    u32 record = mem(48 + 16 * 200);
    st<u32>(ctx(), record + 44, 200);
    for (u32 i = 0; i < 200; ++i) st<u32>(ctx(), record + 48 + 16 * i + 8, i % 10);
    u32 sp = reg(ctx(), SP);
    // The buffer lies in the function's stack frame, below the caller's stack pointer, so an
    // overrun would reach these bytes.
    for (u32 i = 0; i < 32; ++i) st<u8>(ctx(), sp + i, 0x5A);
    run(ctx(), func_002418E0, record);
    for (u32 i = 0; i < 32; ++i) ASSERT_EQ(ld<u8>(ctx(), sp + i), 0x5A) << "above the buffer at " << i;
    ASSERT_GT(lengths.size(), 4u);
    u32 text = 0;
    // The first and last prints are the title and the closing text and are left out. Each line is
    // 40 characters plus one, and the 20 entries of type 9 add 40 more: 8200 + 800 = 9000.
    for (size_t i = 1; i + 1 < lengths.size(); ++i) {
        EXPECT_LT(lengths[i], 1024u);
        text += lengths[i];
    }
    EXPECT_EQ(text, 200u * 41 + 20u * 40) << "every line, with type 9's extra text";
    EXPECT_EQ(calls_to(0x00111888).back().a[0], 0x004A9A38u);
}

// ---- The memory arena --------------------------------------------------------------------------

TEST_F(SsdTest, TheArena) {
    const u32 a = 0x00A00000;
    // The start is rounded up to 64 and the end, a + 0x10010, down to a + 0x10000; the size is
    // what lies between them.
    run(ctx(), func_00242088, a + 16, 0x10000u);
    EXPECT_EQ(SsdClientState::arena_head.get(ctx(), S), a + 64);
    EXPECT_EQ(SsdClientState::arena_size.get(ctx(), S), 0x10000u - 64);
    EXPECT_EQ(SsdClientState::arena_end.get(ctx(), S), a + 0x10000);

    run(ctx(), func_00242088, a, 0x1000u);
    EXPECT_EQ(ld<u32>(ctx(), a + 12), 0x504F544Du);
    EXPECT_EQ(ld<u8>(ctx(), a + 8), 0x81u);
    memset(g_ram + a + 0x40, 0xCD, 0xF00);
    // Each block has a 64-byte header, and its data is rounded up to 64. The low block has its
    // header at 0x40 and data from 0x80 to 0x100; the high one has its header at 0xF40 and data
    // from 0xF80 to 0x1000. The gap between them is 0xF40 - 0x100 = 0xE40, the value expected
    // below.
    EXPECT_EQ(run(ctx(), func_002420E8, 100u, 0xAAu), a + 0x80);
    EXPECT_EQ(run(ctx(), func_00242210, 100u, 0xBBu), a + 0xF80);
    for (u32 i = 0; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), a + 0x80 + i), 0u) << "cleared";
    EXPECT_EQ(ld<u8>(ctx(), a + 0xF48), 0x12u);
    EXPECT_EQ(ld<u32>(ctx(), a + 0xF4C), 0xBBu);
    EXPECT_EQ(run(ctx(), func_002420E8, 0x1000u, 0u), 0u) << "no gap is large enough";
    EXPECT_EQ(run(ctx(), func_00242488), 2u);
    EXPECT_EQ(run(ctx(), func_002423F8), 0xE40u);
    // The size reported is the 100 bytes asked for, not the 128 they occupy.
    EXPECT_EQ(run(ctx(), func_002423E8, a + 0x80), 100u);
    run(ctx(), func_00242360, a + 0x500);
    EXPECT_EQ(run(ctx(), func_00242488), 2u) << "an address no block owns";
    run(ctx(), func_00242360, a + 0x80);
    EXPECT_EQ(run(ctx(), func_00242488), 1u);
    // These two calls must pair up on all paths, including the failed allocation and the release
    // of an unknown address.
    EXPECT_EQ(calls_to(0x001186A0).size(), calls_to(0x001186F8).size());
}

TEST_F(SsdTest, ZeroFill) {
    u32 p = mem(128);
    memset(g_ram + p, 0xFF, 128);
    // 53 is three 16-byte units and 5 bytes over, so the fill has to finish an odd tail without
    // touching byte 53.
    run(ctx(), func_002426A8, p, 53u);
    for (u32 i = 0; i < 53; ++i) ASSERT_EQ(ld<u8>(ctx(), p + i), 0u) << i;
    EXPECT_EQ(ld<u8>(ctx(), p + 53), 0xFFu);
}

}  // namespace
}  // namespace gs_test
