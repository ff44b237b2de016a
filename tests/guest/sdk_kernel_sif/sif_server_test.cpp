// The SIF RPC server half, driven by hand: queues and servers, answer buffers, the bind, call
// and data-request handlers, the next pending call and running one call.
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

// Queue records lie 0x40 bytes apart and server records 0x80, which leaves room for the highest
// words read here: +20 in a queue and +64 in a server.
constexpr u32 QUEUE_A = 0x00300000, QUEUE_B = 0x00300040;
constexpr u32 SERVER_1 = 0x00300100, SERVER_2 = 0x00300180, SERVER_3 = 0x00300200;
constexpr u32 BUFFER = 0x00310000;
constexpr u32 PACKET = 0x00320000;
constexpr u32 ANSWER_DATA = 0x00330000;
constexpr u32 SERVER_FUNCTION = 0x01F00400;

// The arguments of one server function call in register order, kept so that a test can compare
// them once the call has returned.
struct Served {
    u32 function, buffer, size;
};
std::vector<Served> g_served;
u32 g_answer;  // what the server function returns
// The result is the address of the answer data. With 0 the answer goes out without a data
// transfer, which the second case of the running test relies on.
void server_function(GuestContext* ctx, u32) {
    g_served.push_back({arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)});
    ret(ctx, g_answer);
}

class SifServerTest : public SifTest {
protected:
    // The library's set-up has to run before a test makes a queue, because it writes the RPC state
    // words that the lists, buffers and handlers work on.
    void SetUp() override {
        SifTest::SetUp();
        g_served.clear();
        g_answer = 0;
        add(SERVER_FUNCTION, server_function, "server_function");
        run(0x001120C0, {0});
        state = a().rpc_state;
    }
    void queue(u32 q, s32 thread) { run(0x00112C60, {q, (u32)thread}); }
    // The id, function and buffer land at +0, +4 and +8 of the server record, 0x16 and 0x20 at +16
    // and +20, and the queue at +64.
    void serve(u32 s, u32 id, u32 q) { run(0x00112CF8, {s, id, SERVER_FUNCTION, BUFFER, 0x16, 0x20, q}); }
    // An RPC_CALL_REQ as the IOP sends it.
    void call_request(u32 handle, u32 function, u32 size, u32 answer_address, u32 answer_size, u32 mode,
                      u32 tag = 0x1230) {
        // Clears the 14 words of the request first, so that nothing stays from an earlier request
        // in the same packet. The handle is the server record's own address, the value a bind
        // answer carries at +36.
        for (u32 i = 0; i < 56; i += 4) st<u32>(ctx(), PACKET + i, 0);
        const u32 words[][2] = {{16, tag},     {20, 0x1E000}, {28, 0x1E999},        {32, function}, {36, size},
                                {40, answer_address}, {44, answer_size}, {48, mode}, {52, handle}};
        for (const auto& w : words) st<u32>(ctx(), PACKET + w[0], w[1]);
        run(0x00112998, {PACKET, state});
    }
    u32 word(u32 at) { return ld<u32>(ctx(), at); }
    // A thread that exists without running: its wake-up count shows the handlers' wake-ups.
    s32 dormant_thread() {
        // The thread is created but not started, so it cannot use up its wake-ups by running. The
        // block holds the entry at +4, the stack and its size at +8 and +12 and the priority at
        // +20.
        const u32 block = 0x00340000;
        st<u32>(ctx(), block + 4, 0x00100000);
        st<u32>(ctx(), block + 8, 0x00350000);
        st<u32>(ctx(), block + 12, 0x1000);
        st<u32>(ctx(), block + 20, 10);
        set_reg(ctx(), A0, block);
        return (s32)syscall(ctx(), 32, 0x00100004);
    }
    // Reading the count also sets it back to 0, so a second read shows just the wake-ups since the
    // first.
    u32 wakeups(s32 thread) {
        set_reg(ctx(), A0, (u32)thread);
        return syscall(ctx(), 53, 0x00100004);
    }
    u32 state = 0;
};

// The state's word +40 heads the queue list, linked through +20. A queue's word +8 heads its
// server list, linked through +56. New records go to the end of both.
TEST_F(SifServerTest, QueuesAndServersFormListsThatFindAndRemoveWalk) {
    queue(QUEUE_A, 3);
    queue(QUEUE_B, 4);
    EXPECT_EQ(word(state + 40), QUEUE_A);
    EXPECT_EQ(word(QUEUE_A + 20), QUEUE_B);
    serve(SERVER_1, 0x100, QUEUE_A);
    serve(SERVER_2, 0x200, QUEUE_B);
    serve(SERVER_3, 0x300, QUEUE_B);
    EXPECT_EQ(word(QUEUE_B + 8), SERVER_2);
    EXPECT_EQ(word(SERVER_2 + 56), SERVER_3);
    const u32 fields[][2] = {{0, 0x300}, {4, SERVER_FUNCTION}, {8, BUFFER}, {16, 0x16}, {20, 0x20}, {56, 0},
                             {60, 0},    {64, QUEUE_B}};
    for (const auto& f : fields) EXPECT_EQ(word(SERVER_3 + f[0]), f[1]) << "+" << f[0];

    // 0x300 is the second server of the second queue, so finding it takes both kinds of link.
    EXPECT_EQ(run(0x001126F8, {0x300, state}), SERVER_3);  // in the second queue
    EXPECT_EQ(run(0x001126F8, {0x100, state}), SERVER_1);
    EXPECT_EQ(run(0x001126F8, {0x999, state}), 0u);

    // Removal returns 0 for a server that is not in the queue, the server before it when there is
    // one, and the server itself when it was first.
    EXPECT_EQ(run(0x00112DC8, {SERVER_1, QUEUE_B}), 0u);  // not in that queue
    EXPECT_EQ(word(QUEUE_B + 8), SERVER_2);
    EXPECT_EQ(run(0x00112DC8, {SERVER_3, QUEUE_B}), SERVER_2);  // the one before it
    EXPECT_EQ(word(SERVER_2 + 56), 0u);
    EXPECT_EQ(run(0x00112DC8, {SERVER_2, QUEUE_B}), SERVER_2);  // it was first
    EXPECT_EQ(word(QUEUE_B + 8), 0u);
    EXPECT_EQ(run(0x001126F8, {0x300, state}), 0u);

    // Queue removal follows the same convention: B gives the queue before it, and A, now first and
    // alone, gives itself and empties the list.
    EXPECT_EQ(run(0x00112E60, {QUEUE_B}), QUEUE_A);
    EXPECT_EQ(word(QUEUE_A + 20), 0u);
    EXPECT_EQ(run(0x00112E60, {QUEUE_A}), QUEUE_A);
    EXPECT_EQ(word(state + 40), 0u);
}

TEST_F(SifServerTest, AnswerBuffersRotateThroughTheRingOrComeFromTheTag) {
    const u32 ring = 0x20000000 | a().rpc_ring, tagged = 0x20000000 | a().rpc_tagged;
    // The index at +36 wraps on the next use, not when it is stored: 31 gives slot 31 and leaves
    // 32, then 32 gives slot 0 and leaves 1.
    st<u32>(ctx(), state + 36, 31);
    EXPECT_EQ(run(0x00112350, {state}), ring + 31 * 64);
    EXPECT_EQ(word(state + 36), 32u);
    EXPECT_EQ(run(0x00112350, {state}), ring);
    EXPECT_EQ(word(state + 36), 1u);
    EXPECT_EQ(run(0x00112380, {state, 3}), tagged + 3 * 64);
    // Tags from 32 up and negative ones lie outside the tagged buffers and fall back to the ring,
    // whose index goes on from 1: slot 1, then slot 2.
    EXPECT_EQ(run(0x00112380, {state, 32}), ring + 64);
    EXPECT_EQ(run(0x00112380, {state, (u32)-1}), ring + 128);
}

TEST_F(SifServerTest, ABindIsAnsweredWithTheServerRecordOrWithZeros) {
    queue(QUEUE_A, -1);
    queue(QUEUE_B, -1);
    serve(SERVER_2, 0x200, QUEUE_B);
    const u32 ring = 0x20000000 | a().rpc_ring;
    for (u32 id : {0x200u, 0x555u}) {
        // The slot is worked out before the handler moves the index on. The modulo is needed
        // because the stored index can be 32, which means slot 0.
        u32 answer = ring + 64 * (word(state + 36) % 32);
        st<u32>(ctx(), PACKET + 20, 0x1E000);
        st<u32>(ctx(), PACKET + 28, 0x1E100 + id);
        st<u32>(ctx(), PACKET + 32, id);
        run(0x00112788, {PACKET, state});
        bool known = id == 0x200;
        EXPECT_EQ(word(answer + 8), 0x80000008u);  // sent as RPC_END
        EXPECT_EQ(word(answer + 20), 0x1E000u);
        EXPECT_EQ(word(answer + 28), 0x1E100 + id);
        // Word +32 names the kind of request being answered: 0x80000009 for a bind, 0x8000000A for
        // a call, 0x8000000C for a data request.
        EXPECT_EQ(word(answer + 32), 0x80000009u);
        EXPECT_EQ(word(answer + 36), known ? SERVER_2 : 0u);
        EXPECT_EQ(word(answer + 40), known ? BUFFER : 0u);
    }
}

TEST_F(SifServerTest, ACallWakesAnIdleQueueThreadOnly) {
    s32 thread = dormant_thread();
    ASSERT_GT(thread, 0);
    queue(QUEUE_A, thread);
    serve(SERVER_1, 0x100, QUEUE_A);
    serve(SERVER_2, 0x200, QUEUE_A);
    call_request(SERVER_1, 7, 12, 0x1E800, 16, 1, 0x20005);
    EXPECT_EQ(wakeups(thread), 1u);
    // The record keeps what the answer will need after the packet is gone: the data size at +12,
    // the client word at +28, the IOP's packet address at +32, and the tag at +52.
    const u32 fields[][2] = {{12, 12}, {28, 0x1E999}, {32, 0x1E000}, {36, 7}, {40, 0x1E800}, {44, 16}, {48, 1},
                             {52, 0x20005}};
    for (const auto& f : fields) EXPECT_EQ(word(SERVER_1 + f[0]), f[1]) << "+" << f[0];
    EXPECT_EQ(word(QUEUE_A + 12), SERVER_1);
    EXPECT_EQ(word(QUEUE_A + 16), SERVER_1);

    // The thread is working through its calls: the next one waits its turn without a wake-up.
    EXPECT_EQ(run(0x00112EF0, {QUEUE_A}), SERVER_1);
    // Word +4 is set when a call is taken and cleared when a fetch finds nothing. A thread
    // therefore has to fetch until it gets 0 before it sleeps, or the next call would not wake it.
    EXPECT_EQ(word(QUEUE_A + 4), 1u);
    call_request(SERVER_2, 8, 0, 0, 0, 1);
    EXPECT_EQ(wakeups(thread), 0u);
    EXPECT_EQ(run(0x00112EF0, {QUEUE_A}), SERVER_2);
    EXPECT_EQ(run(0x00112EF0, {QUEUE_A}), 0u);
    EXPECT_EQ(word(QUEUE_A + 4), 0u);
}

TEST_F(SifServerTest, AServerCalledAgainDoesNotBringBackAnotherServersOldCall) {
    queue(QUEUE_A, -1);
    serve(SERVER_1, 0x100, QUEUE_A);
    serve(SERVER_2, 0x200, QUEUE_A);
    call_request(SERVER_1, 1, 0, 0, 0, 1);
    call_request(SERVER_2, 2, 0, 0, 0, 1);
    EXPECT_EQ(run(0x00112EF0, {QUEUE_A}), SERVER_1);
    EXPECT_EQ(run(0x00112EF0, {QUEUE_A}), SERVER_2);
    // SERVER_1 was queued ahead of SERVER_2 in the first round. If that link survived, the last
    // fetch would return SERVER_2 again instead of 0.
    call_request(SERVER_1, 3, 0, 0, 0, 1);
    EXPECT_EQ(run(0x00112EF0, {QUEUE_A}), SERVER_1);
    EXPECT_EQ(run(0x00112EF0, {QUEUE_A}), 0u);
}

TEST_F(SifServerTest, RunningACallAnswersWithItsDataOrWithoutAndInReplyMode0OverTheRequest) {
    queue(QUEUE_A, -1);
    serve(SERVER_1, 0x100, QUEUE_A);
    std::vector<std::vector<std::vector<u32>>> seen;
    // Records the descriptors without moving anything. Each descriptor is source, destination,
    // size and flags.
    fake_sif_dma([&](GuestContext* c) {
        seen.push_back(descriptors(c));
        return 5u;
    });
    const u32 ring = 0x20000000 | a().rpc_ring;

    const u32 tagged = 0x20000000 | a().rpc_tagged;
    const struct {
        u32 answer;  // the server function's result
        u32 mode;
        u32 tag;     // bit 2 asks for the tagged buffer of the high 16 bits
    } cases[] = {{ANSWER_DATA, 1, 0x1230}, {0, 1, 0x1230}, {ANSWER_DATA, 0, 0x1230}, {ANSWER_DATA, 1, 0x70004}};
    for (const auto& c : cases) {
        seen.clear();
        g_served.clear();
        g_answer = c.answer;
        call_request(SERVER_1, 9, 12, 0x1E800, 16, c.mode, c.tag);
        run(0x00112EF0, {QUEUE_A});
        // Taken before the call runs, since answering moves the ring index on. Tag 0x70004 has bit
        // 2 set and 7 in its high half, so its answer is at tagged + 448; 0x1230 has bit 2 clear
        // and uses the ring.
        u32 answer = (c.tag & 4) ? tagged + 64 * (c.tag >> 16) : ring + 64 * (word(state + 36) % 32);
        run(0x00112F48, {SERVER_1});
        ASSERT_EQ(g_served.size(), 1u);
        EXPECT_EQ(g_served[0].function, 9u);
        EXPECT_EQ(g_served[0].buffer, BUFFER);
        EXPECT_EQ(g_served[0].size, 12u);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(word(answer + 32), 0x8000000Au);
        EXPECT_EQ(word(answer + 28), 0x1E999u);
        std::vector<std::vector<u32>> want;
        // The data comes before the answer packet in the same transfer, so it is in place when the
        // IOP sees the call completed.
        if (c.answer) want.push_back({ANSWER_DATA, 0x1E800, 16, 0});
        if (c.mode) {
            want.push_back({answer, 0x1F000, 64, 0x44});
            EXPECT_EQ(word(answer + 8), 0x80000008u);
        } else {
            // No command: the answer lands on the IOP's own request, its tag and id cleared.
            want.push_back({answer, 0x1E000, 64, 0});
            EXPECT_EQ(word(answer + 16), 0u);
            EXPECT_EQ(word(answer + 24), 0u);
        }
        EXPECT_EQ(seen[0], want);
    }
}

TEST_F(SifServerTest, ADataRequestSendsGuestMemoryBackAsExtraData) {
    // The handler sends with kernel call -119; the answer shows what went.
    st<u32>(ctx(), PACKET + 16, (3u << 16) | 4);  // tagged buffer 3
    st<u32>(ctx(), PACKET + 20, 0x1E000);
    st<u32>(ctx(), PACKET + 28, 0x1E100);
    st<u32>(ctx(), PACKET + 32, ANSWER_DATA);
    st<u32>(ctx(), PACKET + 36, 0x1C000);
    st<u32>(ctx(), PACKET + 40, 24);
    run(0x001124D0, {PACKET, state});
    u32 answer = (0x20000000 | a().rpc_tagged) + 3 * 64;
    const u32 fields[][2] = {{8, 0x80000008}, {20, 0x1E000}, {28, 0x1E100}, {32, 0x8000000C}, {36, ANSWER_DATA},
                             {40, 0x1C000},   {44, 24}};
    for (const auto& f : fields) EXPECT_EQ(word(answer + f[0]), f[1]) << "+" << f[0];
    // The packet size is in the low byte and the extra data's size above it: 64 + 24 * 256 = 6208.
    // Word +4 is where the extra data goes.
    EXPECT_EQ(word(answer), 64u + (24u << 8));
    EXPECT_EQ(word(answer + 4), 0x1C000u);
}

}  // namespace
}  // namespace sif_test
