// The driver with the real "iop-clock" thread on the blanks' clock, where the IOP is a unit of
// the console: its time moves only with the blanks the guest takes, a block at a time, and it is
// at rest between them. The clock thread runs on once started: this test has a program of its own.
#include <thread>

#include "iop/iop_threads.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "tests/iop/module_fixture.h"

namespace {

using namespace iop_test;

constexpr u64 BLOCK_CYCLES = 0xC000;      // 64 sound frames at 48 kHz
constexpr u64 BLOCKS_A_50HZ_BLANK = 15;    // 960 frames

class ModuleLockstepTest : public ModuleTest {
protected:
    void SetUp() override {
        set_console_clock(CLOCK_BLANKS);
        ModuleTest::SetUp();
        iop_set_clock_start(1);
    }
    void TearDown() override { cdvd_close_image(); }
    // The driver's answer: {fn, word 0 + 1, vertical blanks it saw, timer calls}.
    void ask() {
        g.send_data(le_words({0}), receive_);
        g.call(0x900, 4, 4, GuestSif::ANSWER, 16);
        serve_ee();
    }
    // The guest's next blank (a wait with what was pending delivered first).
    static void blank() {
        const u32 n = vblank_count();
        while (vblank_count() == n) kernel_wait();
    }
    u32 receive_ = 0;
};

TEST_F(ModuleLockstepTest, TheDriversTimeIsTheBlanksTakenWhateverTheHostsSpeed) {
    load_driver();
    receive_ = bind_driver();
    ASSERT_NE(receive_, 0u);
    // However long the host takes, no blank was taken: the IOP's time stands.
    platform::sleep_ns(100000000);
    ask();
    EXPECT_EQ(iop_clock(), 0u);
    EXPECT_EQ(answer(2), 0u);
    EXPECT_EQ(answer(3), 0u);
    // Five blanks of 20 ms: 75 blocks. Its 1 ms timer ran 100 times and its thread saw the IOP's
    // sixtieths of a second at the blocks' ticks: at cycles 49,152, 688,128, 1,327,104,
    // 1,966,080, 2,605,056 and 3,244,032.
    for (int i = 0; i < 5; ++i) blank();
    EXPECT_EQ(vblank_count(), 5u);
    EXPECT_EQ(iop_clock(), 5 * BLOCKS_A_50HZ_BLANK * BLOCK_CYCLES);
    ask();
    EXPECT_EQ(answer(0), 4u);
    EXPECT_EQ(answer(2), 6u);
    EXPECT_EQ(answer(3), 100u);
    // A busy host between two blanks changes nothing of it either.
    std::thread busy([] {
        const s64 until = platform::monotonic_ns() + 200000000;
        while (platform::monotonic_ns() < until) {
        }
    });
    blank();
    busy.join();
    ask();
    EXPECT_EQ(iop_clock(), 6 * BLOCKS_A_50HZ_BLANK * BLOCK_CYCLES);
    EXPECT_EQ(answer(3), 120u);
}

}  // namespace
