// The synthetic sound-effect driver, loaded by the guest through "loadfile": it starts its
// threads and a timer, serves the guest's RPC calls from its RPC thread and calls the guest's own
// server back, while a clock thread drives its timer and vertical-blank waits.
#include <atomic>
#include <chrono>
#include <thread>

#include "iop/iop_clock.h"
#include "iop/iop_threads.h"
#include "tests/iop/module_fixture.h"

namespace {

using namespace iop_test;

TEST_F(ModuleTest, ASoundDriverLoadsServesTheGuestAndCallsItBack) {
    std::string log = load_driver();
    EXPECT_NE(log.find("LoadModule cdrom0:\\SSD.IRX;1"), std::string::npos) << log;
    EXPECT_NE(log.find("cdrom0:\\SSD.IRX;1 at 00038000 ("), std::string::npos) << log;
    EXPECT_NE(log.find("[iop-tty     0] synthetic driver 7\n"), std::string::npos);
    EXPECT_NE(log.find("modload 7 (00000042 "), std::string::npos);
    EXPECT_NE(log.find("thread 1 starts at"), std::string::npos);
    EXPECT_NE(log.find("thread 2 starts at"), std::string::npos);
    EXPECT_NE(log.find("RPC server 900: function"), std::string::npos);
    EXPECT_NE(log.find("every 36864 ticks"), std::string::npos);
    EXPECT_NE(log.find("cdrom0:\\SSD.IRX;1 started: 0"), std::string::npos);
    EXPECT_EQ(log.find("could not run"), std::string::npos);
    EXPECT_EQ(answer(0), 1u);  // the module id

    // The module's server replaced the host "rssd" one and answers from its own thread.
    log = captured([&] { EXPECT_GT(bind_driver(), 0x38000u); });
    EXPECT_NE(log.find("bind to server 00000900 (iop-module)"), std::string::npos);
    u32 receive = rpc_server_buffer(0x900);
    g.send_data(le_words({41}), receive);
    g.call(0x900, 3, 4, GuestSif::ANSWER, 16);
    EXPECT_EQ(answer(0), 3u);
    EXPECT_EQ(answer(1), 42u);

    // Its call to the guest's server 0x901 binds, then carries the 32 bytes.
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1][2], SIF_CMD_RPC_BIND);
    EXPECT_EQ(p[1][8], 0x901u);
    memset(g_ram + 0x150000, 0, 64);
    g.rpc_end(SIF_CMD_RPC_BIND, 0x4444, 0x150000);
    EXPECT_EQ(guest_word(0x150000), 3u);
    EXPECT_EQ(guest_word(0x150004), 42u);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::vector<u32>{56, 0, SIF_CMD_RPC_CALL, 0, 0, 0x1E000, 0, 0x1E100 + 0x901, 0x25, 32, 0, 0, 1,
                                      0x4444}));
    g.rpc_end(SIF_CMD_RPC_CALL, 0, 0);

    // A clock thread drives the module's timer and vertical-blank waits while the guest calls.
    std::atomic<bool> stop{false};
    std::thread clock([&] {
        while (!stop) {
            iop_clock_block();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    u32 vblanks = 0, timer_calls = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        g.send_data(le_words({0}), receive);
        g.call(0x900, 4, 4, GuestSif::ANSWER, 16);
        serve_ee();
        vblanks = answer(2);
        timer_calls = answer(3);
        if (vblanks >= 3 && timer_calls >= 20) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    clock.join();
    EXPECT_GE(vblanks, 3u);
    EXPECT_GE(timer_calls, 20u);
    // A timer of 36,864 cycles fires 4 times per 3 sound blocks, a vertical blank every 12.5.
    u64 blocks = iop_clock() / 0xC000;
    EXPECT_LE(timer_calls, blocks * 4 / 3 + 8);
    EXPECT_LE(vblanks, blocks / 12 + 2);
    EXPECT_EQ(iop_wait_idle(60000), 0);
}

}  // namespace
