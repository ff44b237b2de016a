// The SIF link and the pad ports under the EE kernel's own interrupt delivery: vertical blanks
// counted by the kernel, packets written at kernel polls.
#include "iop/pad.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/iop/guest_sif.h"
#include "tests/iop/iop_test_support.h"

namespace {

using namespace iop_test;

class KernelLinkTest : public IopTest {
protected:
    void SetUp() override {
        ee_kernel_reset();
        IopTest::SetUp();
        sif_start();
        g.init();
    }
    void TearDown() override {
        IopTest::TearDown();
        ee_kernel_reset();
    }
    void vblank() {
        vblank_tick();
        kernel_poll();
    }
    GuestSif g;
};

TEST_F(KernelLinkTest, ACallTheGuestNeverAnswersIsDroppedAfter120VerticalBlanks) {
    std::vector<u8> data(8, 1);
    iop_call_ee(0x901, 0xF0, data.data(), 8);
    iop_call_ee(0x901, 0x25, data.data(), 8);
    sif_poll(g.ctx());
    ASSERT_EQ(g.deliver().size(), 1u);  // the bind
    g.rpc_end(SIF_CMD_RPC_BIND, 5, 0x150000);
    ASSERT_EQ(g.deliver().size(), 1u);  // the call, sent at vertical blank 0

    // The kernel polls the link before it counts a delivery's vertical blank: the poll after
    // the 121st is the first to see more than 120 gone by.
    std::string log = captured([&] {
        for (int i = 0; i < 121; ++i) vblank();
    });
    EXPECT_EQ(vblank_count(), 121u);
    EXPECT_EQ(log.find("never answered"), std::string::npos);
    log = captured([&] { kernel_poll(); });
    EXPECT_NE(log.find("the EE never answered call 901 fn F0"), std::string::npos);
    // The next call went out at once and the kernel delivered it into the receive buffer.
    EXPECT_EQ(guest_word(GuestSif::RECEIVE + 8), (u32)SIF_CMD_RPC_CALL);
    EXPECT_EQ(guest_word(GuestSif::RECEIVE + 32), 0x25u);
}

TEST_F(KernelLinkTest, PadBlocksAreWrittenAtEveryVerticalBlank) {
    std::vector<u8> request(20, 0);
    request[0] = 1;          // open
    request[16] = 0x00;      // buffer 0x00300000
    request[18] = 0x30;
    g.send_data(request, 0x118000);
    g.call(0x80000100, 1, 20, GuestSif::ANSWER, 16);
    pad_input_set_word(0, 0x0010);
    vblank();
    EXPECT_EQ(guest_word(0x300000 + 128 + 88), 1u);
    EXPECT_EQ(g_ram[0x300000 + 128 + 1], 0x73);
    EXPECT_EQ(g_ram[0x300000 + 128 + 2], 0xEF);
    vblank();
    EXPECT_EQ(guest_word(0x300000 + 88), 2u);
}

}  // namespace
