// The clash's stream start through game sound's real channel start: the first start variant's
// channel is started without looping or fade-in, down to the ADX calls its wrapper makes. The
// volume setter before it leaves the ADX attenuation it set in $a1 (the loop flag is its low byte).
#include "guest/clash_event/clash_event.h"
#include "guest/game_sound/game_sound.h"
#include "tests/guest/engine/engine_test.h"

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 M = 0x00630000, CHANNELS = 0x00631000, CH = 0x00632000, W = 0x00633000, HANDLE = 0x00634000, SLOT = 0x00635000;

class StreamStartSoundTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GuestContext* c = ctx();
        // The options' volume level, the ADX calls below the wrapper and the ADX semaphore.
        for (u32 a : {0x002C5110u, 0x002C5190u, 0x00256410u, 0x002556F8u, 0x0024C678u, 0x0024C598u, 0x0024C958u, 0x0010F6A0u,
                      0x0010F680u, 0x002573E8u, 0x00257278u})
            recorder(a);
        // Status 0 (the ADXT status the fake answers) sends the loop flag and the start to their
        // entries for a stopped handle.
        st<u32>(c, 0x004B20A0, 0x0029D0C0 + 0x44);
        st<u32>(c, 0x004B20C0, 0x0029D150 + 0x3C);
        st<u32>(c, M + 4, CHANNELS);
        st<u32>(c, CHANNELS + 4, CH);
        StreamChannel::wrapper.set(c, CH, W);
        StreamWrapper::handle.set(c, W, HANDLE);
    }
};

TEST_F(StreamStartSoundTest, TheFirstVariantsChannelStartsWithoutLoopOrFadeIn) {
    GuestContext* c = ctx();
    fake(0x001BC740 + 0x170, func_001BC740, "func_001BC740+case", 0);
    StreamWrapper::loop.set(c, W, 1);
    StreamChannel::fade_out.set(c, CH, 1);
    StreamChannel::remaining.set(c, CH, 5.0f);
    StreamChannel::length.set(c, CH, 5.0f);
    set_reg(c, S0, SLOT);
    set_reg(c, S1, M);
    set_reg(c, S2, 1);
    call_ptr(c, 0x001BC740 + 0x170, 0x00100008u, 0u, 0u, 0u, 0u);
    auto loop = calls_to(0x0024C678);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(loop[0].a[0], HANDLE);
    EXPECT_EQ(loop[0].a[1], 0u);
    EXPECT_EQ(StreamWrapper::loop.get(c, W), 0u);
    EXPECT_EQ(StreamChannel::fade_out.get(c, CH), 0u);
    EXPECT_EQ(StreamChannel::remaining.get(c, CH), 0.0f);
    EXPECT_EQ(StreamChannel::length.get(c, CH), 0.0f);
    // Started, and with no loop the seamless play ends after this file.
    EXPECT_EQ(calls_to(0x0024C598).size(), 1u);
    EXPECT_EQ(calls_to(0x0024C958).size(), 1u);
    EXPECT_EQ(ClashStreamSlot::state.get(c, SLOT), 2);
}

}  // namespace
