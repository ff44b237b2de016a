#include "gs/dmac.h"
#include "iop/rpc_servers.h"
#include "runtime/interrupts.h"
#include "tests/iop/guest_sif.h"
#include "tests/iop/iop_test_support.h"

namespace {

using namespace iop_test;
using Packets = std::vector<std::vector<u32>>;

class SifTest : public IopTest {
protected:
    void SetUp() override {
        IopTest::SetUp();
        sif_start();
    }
    GuestSif g;
};

std::vector<u8> word_bytes(u32 v) { return {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)}; }

TEST_F(SifTest, BindCallAndTheAnswersInTheReceiveBuffer) {
    g.init();
    EXPECT_EQ(sif_pending(), 0);
    std::string log = captured([&] { g.bind(0x80000003); });
    EXPECT_NE(log.find("bind to server 80000003 (iopheap)"), std::string::npos);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::vector<u32>{48, 0, SIF_CMD_RPC_END, 0, 0x1234, 0x1235, 0x1236, 0x1237, SIF_CMD_RPC_BIND,
                                      0x80000003, 0x103000, 0x103000}));

    // The heap server's addresses: 1 byte at the heap's start, the next 64 bytes on.
    for (u32 expected : {0x140000u, 0x140040u}) {
        g.send_data(word_bytes(1), 0x103000);
        memset(g_ram + GuestSif::ANSWER, 0xAA, 8);
        g.call(0x80000003, 1, 4, GuestSif::ANSWER, 4);
        p = g.deliver();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0], (std::vector<u32>{48, 0, SIF_CMD_RPC_END, 0, 0x5678, 0x5679, 0x567A, 0x567B, SIF_CMD_RPC_CALL,
                                          0x80000003, 0x103000, 0x103000}));
        EXPECT_EQ(guest_word(GuestSif::ANSWER), expected);
        EXPECT_EQ(guest_word(GuestSif::ANSWER + 4), 0xAAAAAAAAu);  // 4 bytes asked, 4 written
    }
}

TEST_F(SifTest, GetDataCopiesIopMemoryToTheGuest) {
    g.init();
    for (u32 i = 0; i < 300; ++i) iop_write8(0x150000 + i, (u8)(i * 7));
    g.rdata(0x150000, 0x00140000, 300);
    for (u32 i = 0; i < 300; ++i) ASSERT_EQ(g_ram[0x140000 + i], (u8)(i * 7)) << i;
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::vector<u32>{48, 0, SIF_CMD_RPC_END, 0, 1, 2, 3, 4, SIF_CMD_RPC_RDATA, 0, 0, 0}));
}

TEST_F(SifTest, PacketsWaitUntilTheReceiveBufferIsKnown) {
    g.bind(0x80000001);
    g.bind(0x80000006, 0x2000);
    EXPECT_EQ(sif_pending(), 0);
    EXPECT_TRUE(g.deliver().empty());
    std::string log = captured([&] { g.change_saddr(); });
    EXPECT_NE(log.find("CHANGE_SADDR: EE receive buffer 00110000"), std::string::npos);
    EXPECT_NE(sif_pending(), 0);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0][9], 0x80000001u);
    EXPECT_EQ(p[1][9], 0x80000006u);
    EXPECT_EQ(p[1][4], 0x2000u);
    EXPECT_EQ(sif_pending(), 0);
}

TEST_F(SifTest, InitCmdAnswersWhenAsked) {
    std::string log = captured([&] { g.send({24, 0, SIF_CMD_INIT_CMD, 1, 0xA0110000, 0}); });
    EXPECT_NE(log.find("INIT_CMD: EE receive buffer 00110000"), std::string::npos);  // masked to 0x1FFFFFFF
    EXPECT_NE(log.find("INIT_CMD opt 1"), std::string::npos);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::vector<u32>{24, 0, SIF_CMD_SET_SREG, 0, 0, 1}));
    // The kernel is told there is something to deliver.
    EXPECT_EQ(__atomic_load_n(&g_interrupt_pending, __ATOMIC_RELAXED), 1u);
}

TEST_F(SifTest, UnknownServersAreRegisteredAndAnswerWithAClearedReply) {
    g.init();
    std::string log = captured([&] { g.bind(0x12345678); });
    EXPECT_NE(log.find("bind to server 12345678 (unknown-12345678)"), std::string::npos);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][9], 0x12345678u);
    EXPECT_EQ(p[0][10], 0x130000u);  // the first pool buffer after the host table

    memset(g_ram + GuestSif::ANSWER, 0xAA, 32);
    log = captured([&] { g.call(0x12345678, 7, 12, GuestSif::ANSWER, 16); });
    EXPECT_NE(log.find("call to an unknown server, fn 7 (12 bytes in, 16 out)"), std::string::npos);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(g_ram[GuestSif::ANSWER + i], 0) << i;
    EXPECT_EQ(g_ram[GuestSif::ANSWER + 16], 0xAA);
    EXPECT_EQ(g.deliver().size(), 1u);

    // A call to an id that was never bound or registered is answered all the same.
    log = captured([&] { g.call(0x55555555, 3, 8, GuestSif::ANSWER, 4); });
    EXPECT_NE(log.find("call 55555555 fn 3 (8 bytes in, 4 out): server not implemented"), std::string::npos);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][8], SIF_CMD_RPC_CALL);
    EXPECT_EQ(p[0][9], 0x55555555u);
    EXPECT_EQ(p[0][10], 0u);
}

TEST_F(SifTest, AnswerSizesAndAddresses) {
    g.init();
    // Size 0 or address 0: the handler runs (the heap grows) and nothing reaches the guest.
    g_ram[0] = 0x5A;
    g.send_data(word_bytes(64), 0x103000);
    g.call(0x80000003, 1, 4, GuestSif::ANSWER, 0);
    g.call(0x80000003, 1, 4, 0, 4);
    EXPECT_EQ(g_ram[0], 0x5A);
    g.call(0x80000003, 1, 4, GuestSif::ANSWER, 4);
    EXPECT_EQ(guest_word(GuestSif::ANSWER), 0x140080u);

    // An answer of 100000 bytes is cut to the 64 KiB reply area.
    memset(g_ram + 0x200000, 0xAA, 0x20000);
    g.call(0x80000001, 9, 0, 0x200000, 100000);
    EXPECT_EQ(g_ram[0x200000 + 0xFFFF], 0);
    EXPECT_EQ(g_ram[0x200000 + 0x10000], 0xAA);
}

TEST_F(SifTest, RequestsLargerThanTheReceiveBufferAreReported) {
    g.init();
    std::string log = captured([&] { g.call(0x80000001, 2, 0x3001, 0, 0); });
    EXPECT_NE(log.find("call to fileio: 12289 bytes overflow its receive buffer"), std::string::npos);
    // A size running past the end of IOP RAM is cut before the handler reads it.
    log = captured([&] { g.call(0x80000001, 2, 0x400000, 0, 0); });
    EXPECT_NE(log.find("run past the end of IOP RAM"), std::string::npos);
    EXPECT_NE(log.find("fileio fn 2, 1048576 bytes in"), std::string::npos);
}

TEST_F(SifTest, AddressesWrapAt2MiB) {
    g.init();
    // 0x21F000 is the command area too.
    memcpy(g_ram + GuestSif::PACKET, std::vector<u32>{36, 0, SIF_CMD_RPC_BIND, 0, 0, 0, 0, 0, 0x80000100}.data(), 36);
    sif_dma_to_iop(g.ctx(), GuestSif::PACKET, 0x21F000, 36);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][10], 0x118000u);
    // A transfer past the end of IOP RAM goes on at address 0.
    for (u32 i = 0; i < 8; ++i) g_ram[GuestSif::DATA + i] = (u8)(0x10 + i);
    sif_dma_to_iop(g.ctx(), GuestSif::DATA, 0x1FFFFC, 8);
    EXPECT_EQ(iop_read32(0x1FFFFC), 0x13121110u);
    EXPECT_EQ(iop_read32(0), 0x17161514u);
    // The guest side of a transfer goes through guest memory's rules: the scratchpad works.
    g_scratchpad[0x10] = 0x99;
    sif_dma_to_iop(g.ctx(), SCRATCHPAD_BASE + 0x10, 0x160000, 1);
    EXPECT_EQ(iop_read8(0x160000), 0x99);
}

TEST_F(SifTest, TransfersTooShortForAHeaderAreNotCarriedOut) {
    g.init();
    g.bind(0x80000001);
    EXPECT_EQ(g.deliver().size(), 1u);
    std::string log = captured([&] { sif_dma_to_iop(g.ctx(), GuestSif::PACKET, SIF_COMMAND_AREA, 0); });
    EXPECT_NE(log.find("command packet of 0 bytes ignored"), std::string::npos);
    EXPECT_TRUE(g.deliver().empty());
}

using SifDeathTest = SifTest;

TEST_F(SifDeathTest, AnAnswerAddressOutsideGuestMemoryEndsThroughTheFatalDump) {
    g.init();
    EXPECT_EXIT(g.call(0x80000003, 2, 0, 0x40000000, 4), ::testing::ExitedWithCode(1),
                "FATAL .*write8 to unmapped address 40000000");
}

TEST_F(SifTest, TheReplyQueueHoldsSixtyThreePackets) {
    for (int i = 0; i < 63; ++i) g.bind(0x80000001);
    std::string log = captured([&] { g.bind(0x80000003); });
    EXPECT_NE(log.find("reply queue full"), std::string::npos);
    g.change_saddr();
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 63u);
    EXPECT_EQ(p[62][9], 0x80000001u);
}

TEST_F(SifTest, UnknownCommandsAreLogged) {
    g.init();
    std::string log = captured([&] { g.send({16, 0, 0x80000099, 0}); });
    EXPECT_NE(log.find("command 80000099 not implemented"), std::string::npos);
    EXPECT_TRUE(g.deliver().empty());
    // SET_SREG from the guest does nothing either way.
    log = captured([&] { g.send({24, 0, SIF_CMD_SET_SREG, 0, 1, 2}); });
    EXPECT_EQ(log, "");
}

TEST_F(SifTest, CallsToAnEeServerBindFirstAndRetryUntilItIsRegistered) {
    g.init();
    std::vector<u8> data(32);
    for (u32 i = 0; i < 32; ++i) data[i] = (u8)(i + 1);
    __atomic_store_n(&g_interrupt_pending, 0u, __ATOMIC_RELAXED);
    iop_call_ee(0x901, 0xF0, data.data(), 32);
    EXPECT_EQ(__atomic_load_n(&g_interrupt_pending, __ATOMIC_RELAXED), 1u);
    sif_poll(g.ctx());
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::vector<u32>{36, 0, SIF_CMD_RPC_BIND, 0, 0, 0x1E000, 0, 0x1E100 + 0x901, 0x901}));

    // Not registered yet: bound again at the next poll.
    std::string log = captured([&] { g.rpc_end(SIF_CMD_RPC_BIND, 0, 0); });
    EXPECT_NE(log.find("EE server 901 not registered yet"), std::string::npos);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);  // the poll at the end of that transfer bound again
    EXPECT_EQ(p[0][2], SIF_CMD_RPC_BIND);

    // Registered: the data lands in the guest's buffer and the call follows.
    g.rpc_end(SIF_CMD_RPC_BIND, 0x00155550, 0x00150000);
    EXPECT_EQ(memcmp(g_ram + 0x150000, data.data(), 32), 0);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::vector<u32>{56, 0, SIF_CMD_RPC_CALL, 0, 0, 0x1E000, 0, 0x1E100 + 0x901, 0xF0, 32, 0, 0, 1,
                                      0x00155550}));

    // While that call waits for its answer nothing else goes out; the answer sends the next,
    // straight away, as the server is bound now.
    iop_call_ee(0x901, 0x25, data.data(), 8);
    sif_poll(g.ctx());
    EXPECT_TRUE(g.deliver().empty());
    g.rpc_end(SIF_CMD_RPC_CALL, 0, 0);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][2], SIF_CMD_RPC_CALL);
    EXPECT_EQ(p[0][8], 0x25u);
    EXPECT_EQ(p[0][9], 8u);
    g.rpc_end(SIF_CMD_RPC_CALL, 0, 0);
    sif_poll(g.ctx());
    EXPECT_TRUE(g.deliver().empty());
}

TEST_F(SifTest, TheCallQueueHoldsThirtyOneCallsOfAtMost4096Bytes) {
    std::vector<u8> big(5000, 7);
    std::string log = captured([&] { iop_call_ee(0x901, 1, big.data(), 5000); });
    EXPECT_NE(log.find("IOP->EE call of 5000 bytes cut"), std::string::npos);
    for (int i = 1; i < 31; ++i) iop_call_ee(0x901, 2, big.data(), 4);
    log = captured([&] { iop_call_ee(0x902, 3, big.data(), 4); });
    EXPECT_NE(log.find("IOP->EE queue full: call 902 fn 3 lost"), std::string::npos);

    // The first call carries exactly 4096 bytes.
    g.init();
    sif_poll(g.ctx());
    g.deliver();
    memset(g_ram + 0x150000, 0, 0x2000);
    g.rpc_end(SIF_CMD_RPC_BIND, 1, 0x150000);
    EXPECT_EQ(g_ram[0x150000 + 4095], 7);
    EXPECT_EQ(g_ram[0x150000 + 4096], 0);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][9], 4096u);
}

TEST_F(SifTest, ServersAreReplacedByIdAndKeepTheirBuffer) {
    EXPECT_EQ(rpc_server_buffer(0x900), 0xE0000u);
    EXPECT_EQ(rpc_register_server(0x900, "iop-module", sif_unknown_server), 0);
    EXPECT_EQ(rpc_server_buffer(0x900), 0xE0000u);
    rpc_set_server_buffer(0x900, 0x1A0000);
    EXPECT_EQ(rpc_server_buffer(0x900), 0x1A0000u);
    // 16 host servers, then 48 more fit; the 65th is refused.
    for (u32 i = 0; i < 48; ++i) EXPECT_EQ(rpc_register_server(0x7000 + i, "extra", sif_unknown_server), 0);
    std::string log = captured([&] { EXPECT_EQ(rpc_register_server(0x8000, "one-too-many", sif_unknown_server), -1); });
    EXPECT_NE(log.find("not registered"), std::string::npos);
    // A bind to an unknown id with a full registry is answered with server 0.
    g.init();
    log = captured([&] { g.bind(0x8001); });
    EXPECT_NE(log.find("bind to server 00008001 (not implemented)"), std::string::npos);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][9], 0u);
    EXPECT_EQ(p[0][10], 0u);
}

// The SIF's DMA channels carry what the kernel calls move: a start only clears STR.
TEST_F(SifTest, ADmaChannelStartClearsStrWithoutAnInterrupt) {
    for (u32 chcr : {0x1000C000u, 0x1000C400u, 0x1000C800u}) {
        g_dma_stat = 0;
        g_interrupt_pending = 0;
        dmac_write(chcr, 0x100);
        EXPECT_EQ(dmac_read(chcr), 0u) << std::hex << chcr;
        EXPECT_EQ(dmac_read(0x1000E010), 0u);  // D_STAT
        EXPECT_EQ(g_interrupt_pending, 0u);
    }
}

}  // namespace
