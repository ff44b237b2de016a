// The SIF RPC client: set-up and its handshake, the request packet pool and ids, binding and
// calling the runtime's host servers, no-wait calls with the status check and end functions,
// data requests and the failure results.
#include "iop/iop_mem.h"
#include "iop/sif.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

constexpr u32 CLIENT = 0x00300000;
constexpr u32 SEND = 0x00300100;
constexpr u32 RECEIVE = 0x00300200;
constexpr u32 END_FUNCTION = 0x01F00300;
constexpr u32 IOPHEAP = 0x80000003;

struct EndCall {
    u32 a0, gp, pending;
};
std::vector<EndCall> g_ends;
void end_function(GuestContext* ctx, u32) {
    // In interrupt context, before the packet is released.
    u32 client = CLIENT;
    g_ends.push_back({arg<0>(ctx), reg(ctx, GP), ld<u32>(ctx, client)});
}

class SifRpcTest : public SifTest {
protected:
    void SetUp() override {
        SifTest::SetUp();
        g_ends.clear();
        add(END_FUNCTION, end_function, "end_function");
    }
    void init() { run(0x001120C0, {0}); }
    u32 state_word(u32 offset) { return ld<u32>(ctx(), a().rpc_state + offset); }
    u32 client_word(u32 offset) { return ld<u32>(ctx(), CLIENT + offset); }
    s32 bind(u32 server, u32 mode = 0) { return (s32)run(0x00112858, {CLIENT, server, mode}); }
    // func_00112A28 with the end argument in the first stack word.
    s32 call_rpc(u32 function, u32 mode, u32 send, u32 send_size, u32 receive, u32 receive_size, u32 end = 0,
                 u32 end_argument = 0) {
        st<u32>(ctx(), reg(ctx(), SP), end_argument);
        return (s32)run(0x00112A28, {CLIENT, function, mode, send, send_size, receive, receive_size, end});
    }
};

TEST_F(SifRpcTest, SetUpWritesTheStateRegistersTheHandlersAndShakesHandsOnce) {
    for (Release r : {EU, JP}) {
        TearDown();
        SetUp();
        use_release(r);
        const Addresses& ad = a();
        std::string log = captured([&] { init(); });
        EXPECT_EQ(ld<u32>(ctx(), ad.rpc_ready), 1u);
        EXPECT_EQ(ld<u32>(ctx(), ad.command_ready), 1u);
        const u32 want[10] = {1,  0x20000000 | ad.rpc_packets, 32, 0, 0, 0x20000000 | ad.rpc_ring,
                              32, 0x20000000 | ad.rpc_tagged,  32, 0};
        for (u32 i = 0; i < 10; ++i) EXPECT_EQ(state_word(4 * i), want[i]) << "word +" << 4 * i;
        const u32 handlers[][2] = {{8, 0x001123C0}, {9, 0x00112788}, {10, 0x00112998}, {12, 0x001124D0}};
        for (const auto& hd : handlers) {
            EXPECT_EQ(ld<u32>(ctx(), ad.system_table + 12 * hd[0]), hd[1]);
            EXPECT_EQ(ld<u32>(ctx(), ad.system_table + 12 * hd[0] + 4), ad.rpc_state);
        }
        EXPECT_EQ(count_of(log, "INIT_CMD opt 1"), 1) << log;
        EXPECT_EQ(kernel_reg(0x80000002), 1u);
        EXPECT_EQ(run(0x00111918, {0}), 1u);  // the IOP's SET_SOFTREG answer arrived

        // Again without a shutdown: nothing.
        st<u32>(ctx(), ad.rpc_state, 77);
        log = captured([&] { init(); });
        EXPECT_EQ(state_word(0), 77u);
        EXPECT_EQ(log.find("INIT_CMD"), std::string::npos);

        // After a shutdown: the state is written again, the handshake is not repeated.
        run(0x00112260);
        EXPECT_EQ(ld<u32>(ctx(), ad.rpc_ready), 0u);
        EXPECT_EQ(ld<u32>(ctx(), ad.command_ready), 0u);
        log = captured([&] { init(); });
        EXPECT_EQ(state_word(0), 1u);
        EXPECT_EQ(log.find("INIT_CMD opt 1"), std::string::npos) << log;
    }
}

TEST_F(SifRpcTest, RequestPacketsFromAPoolOf32WithIdsFrom2) {
    init();
    const u32 state = a().rpc_state, pool = 0x20000000 | a().rpc_packets;
    std::vector<u32> taken;
    for (u32 i = 0; i < 32; ++i) taken.push_back(run(0x00112288, {state}));
    for (u32 i = 0; i < 32; ++i) {
        u32 p = taken[i];
        EXPECT_EQ(p, pool + 64 * i);
        EXPECT_EQ(ld<u32>(ctx(), p + 16), (i << 16) + 5);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), p);
        EXPECT_EQ(ld<u32>(ctx(), p + 24), i + 2);
    }
    EXPECT_EQ(run(0x00112288, {state}), 0u);
    // With every packet in flight a bind fails at once: only its first step touches the client.
    st<u32>(ctx(), CLIENT + 36, 5);
    st<u32>(ctx(), CLIENT + 8, 0x1234);
    EXPECT_EQ(bind(IOPHEAP), -1);
    EXPECT_EQ(client_word(36), 0u);
    EXPECT_EQ(client_word(8), 0x1234u);
    EXPECT_EQ(call_rpc(1, 0, SEND, 4, RECEIVE, 4), -1);

    run(0x00112330, {taken[7]});
    EXPECT_EQ(ld<u32>(ctx(), taken[7] + 16), (7u << 16) + 4);
    EXPECT_EQ(ld<u32>(ctx(), taken[7] + 24), 0u);
    // The counter passing 0 gives id 1 and moves on to 2.
    st<u32>(ctx(), state, 0);
    EXPECT_EQ(run(0x00112288, {state}), taken[7]);
    EXPECT_EQ(ld<u32>(ctx(), taken[7] + 24), 1u);
    EXPECT_EQ(state_word(0), 2u);
}

TEST_F(SifRpcTest, BindAndCallTheIopHeapServer) {
    for (Release r : {EU, JP}) {
        TearDown();
        SetUp();
        use_release(r);
        init();
        EXPECT_EQ(bind(IOPHEAP), 0);
        EXPECT_EQ(client_word(36), IOPHEAP);
        EXPECT_EQ(client_word(20), rpc_server_buffer(IOPHEAP));
        EXPECT_EQ(client_word(0), 0u);  // completed, packet released
        EXPECT_EQ(ld<u32>(ctx(), (0x20000000 | a().rpc_packets) + 16) & 1, 0u);

        for (u32 want : {0x140000u, 0x140080u}) {
            st<u32>(ctx(), SEND, 100);
            st<u32>(ctx(), RECEIVE, 0xDEAD);
            EXPECT_EQ(call_rpc(1, 0, SEND, 4, RECEIVE, 4), 0);
            EXPECT_EQ(ld<u32>(ctx(), RECEIVE), want);
        }
        EXPECT_EQ(iop_bytes(rpc_server_buffer(IOPHEAP), 4), (std::vector<u8>{100, 0, 0, 0}));
    }
}

TEST_F(SifRpcTest, ACallSendsItsDataAsExtraDataOnlyWhenThereIsSome) {
    init();
    bind(IOPHEAP);
    std::vector<std::vector<std::vector<u32>>> seen;
    u32 packet = 0;
    fake_sif_dma([&](GuestContext* c) {
        seen.push_back(descriptors(c));
        packet = seen.back().back()[0];
        return sif_dma_forward(c);
    });
    EXPECT_EQ(call_rpc(5, 0, SEND, 0, RECEIVE, 4), 0);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[0][0][2], 64u);
    EXPECT_EQ(seen[0][0][3], 0x44u);
    EXPECT_EQ(ld<u32>(ctx(), packet), 64u);
    EXPECT_EQ(ld<u32>(ctx(), packet + 4), 0u);

    seen.clear();
    EXPECT_EQ(call_rpc(1, 0, SEND, 8, RECEIVE, 4), 0);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].size(), 2u);
    EXPECT_EQ(seen[0][0], (std::vector<u32>{SEND, rpc_server_buffer(IOPHEAP), 8, 0}));
    EXPECT_EQ(seen[0][1][0], packet);
    EXPECT_EQ(ld<u32>(ctx(), packet), 64u + (8u << 8));
    EXPECT_EQ(ld<u32>(ctx(), packet + 8), 0x8000000Au);
    const u32 fields[][2] = {{32, 1}, {36, 8}, {40, RECEIVE}, {44, 4}, {48, 1}, {52, IOPHEAP}, {28, CLIENT}};
    for (const auto& f : fields) EXPECT_EQ(ld<u32>(ctx(), packet + f[0]), f[1]) << "+" << f[0];
}

TEST_F(SifRpcTest, ANoWaitCallIsPendingUntilItsAnswerIsHandled) {
    init();
    bind(IOPHEAP);
    u32 packet = 0;
    // The transfer without the delivery at the end of the kernel call: the answer waits.
    fake_sif_dma([&](GuestContext* c) {
        packet = descriptors(c).back()[0];
        return (u32)sif_syscalls(c, 119, 0, arg<0>(c), arg<1>(c));
    });
    st<u32>(ctx(), SEND, 64);
    EXPECT_EQ(call_rpc(1, 1, SEND, 4, RECEIVE, 4), 0);
    EXPECT_EQ(ld<u32>(ctx(), packet + 48), 0u);  // no end function: reply mode 0
    EXPECT_EQ((s32)client_word(8), -1);
    EXPECT_EQ(run(0x00112C20, {CLIENT}), 1u);
    kernel_poll();
    EXPECT_EQ(run(0x00112C20, {CLIENT}), 0u);
    EXPECT_EQ(client_word(0), 0u);
    EXPECT_EQ(ld<u32>(ctx(), RECEIVE), 0x140000u);

    // With an end function: reply mode 1, and the function runs in the SIF0 handler with the
    // caller's $gp and its argument, while the request is still recorded.
    set_reg(ctx(), GP, 0x00477770);
    EXPECT_EQ(call_rpc(1, 1, SEND, 4, RECEIVE, 4, END_FUNCTION, 0x5151), 0);
    EXPECT_EQ(ld<u32>(ctx(), packet + 48), 1u);
    EXPECT_TRUE(g_ends.empty());
    kernel_poll();
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0].a0, 0x5151u);
    EXPECT_EQ(g_ends[0].gp, 0x00477770u);
    EXPECT_EQ(g_ends[0].pending, packet);
    EXPECT_EQ(client_word(0), 0u);
}

TEST_F(SifRpcTest, ABindTheIopCannotServeLeavesTheHandleAt0) {
    init();
    // The IOP registers unknown ids on the spot, until its 64 places are taken.
    for (u32 id = 0x70000000; rpc_register_server(id, "filler", nullptr) == 0; ++id) {
    }
    std::string log = captured([&] { EXPECT_EQ(bind(0x12345678), 0); });
    EXPECT_EQ(client_word(36), 0u);
    EXPECT_NE(log.find("bind to server 12345678 (not implemented)"), std::string::npos) << log;
    log = captured([&] { EXPECT_EQ(call_rpc(1, 0, SEND, 4, RECEIVE, 4), 0); });
    EXPECT_NE(log.find("call 00000000 fn 1"), std::string::npos) << log;
}

TEST_F(SifRpcTest, GetOtherDataCopiesIopMemoryIntoTheGuest) {
    init();
    const u8 bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    iop_copy_in(0x150000, bytes, 8);
    EXPECT_EQ(run(0x001125A0, {CLIENT, 0x150000, RECEIVE, 8, 0}), 0u);
    EXPECT_EQ(guest_bytes(RECEIVE, 8), std::vector<u8>(bytes, bytes + 8));
    EXPECT_EQ(client_word(0), 0u);
}

TEST_F(SifRpcTest, NoSemaphoreGivesMinus3AndTheRequestPacketBack) {
    init();
    bind(IOPHEAP);
    const u32 block = 0x00300400;
    st<u32>(ctx(), block + 4, 1);
    for (;;) {
        set_reg(ctx(), A0, block);
        if ((s32)syscall(ctx(), 64, 0x00100004) < 0) break;
    }
    EXPECT_EQ(bind(IOPHEAP), -3);
    EXPECT_EQ(call_rpc(1, 0, SEND, 4, RECEIVE, 4), -3);
    // Both packets went back to the pool: the next one taken is the first.
    EXPECT_EQ(run(0x00112288, {a().rpc_state}), 0x20000000 | a().rpc_packets);
}

}  // namespace
}  // namespace sif_test
