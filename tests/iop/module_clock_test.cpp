// The driver with the real "iop-clock" thread, which its first load starts together with the
// sound output. That thread runs for the rest of the process: this test has a program of its own.
#include <chrono>
#include <thread>

#include "iop/iop_threads.h"
#include "tests/iop/module_fixture.h"

namespace {

using namespace iop_test;

class ModuleClockTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        iop_set_clock_start(1);
    }
    // The clock thread keeps ticking: the IOP side is left as it is for the end of the process.
    void TearDown() override { cdvd_close_image(); }
};

TEST_F(ModuleClockTest, TheClockThreadDrivesTimersAndVerticalBlanks) {
    EXPECT_EQ(iop_clock(), 0u);
    std::string log = load_driver();
    EXPECT_NE(log.find("cdrom0:\\SSD.IRX;1 started: 0"), std::string::npos) << log;
    u32 receive = bind_driver();
    ASSERT_NE(receive, 0u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    u32 vblanks = 0, timer_calls = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        g.send_data(le_words({0}), receive);
        g.call(0x900, 4, 4, GuestSif::ANSWER, 16);
        serve_ee();
        vblanks = answer(2);
        timer_calls = answer(3);
        if (vblanks >= 3 && timer_calls >= 20) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(vblanks, 3u);
    EXPECT_GE(timer_calls, 20u);
    EXPECT_GT(iop_clock(), 0u);
}

}  // namespace
