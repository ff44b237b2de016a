// The sound layer's vertical-blank operation through CRI's real manager step: once the manager is
// set up, its pass ticks and hands the vertical-blank call-back the argument 0.
#include "guest/cri_adx/cri_adx.h"
#include "guest/game_sound/game_sound.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_0029E060);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 CALL_BACK = 0x00D00000;

class AdxVblankTest : public engine_test::EngineTest {};

TEST_F(AdxVblankTest, TheManagersPassHandsTheCallBackTheArgument0) {
    GuestContext* c = ctx();
    recorder(CALL_BACK, 7);
    st<s32>(c, AdxPs2Manager::setup_count, 1);
    st<s32>(c, AdxPs2Manager::vblank_guard, 1);  // a pass under way: this one only ticks and calls back
    st<u32>(c, AdxPs2Manager::vblank_cb, CALL_BACK);
    st<s32>(c, adx_vblank_ticks, 40);
    h.clobber_arguments_after_calls();
    call(c, func_0029E060, 0, 0x00539470u);  // the ADX task, as its table hands it in
    EXPECT_EQ(reg(c, V0), 0u);
    EXPECT_EQ(ld<s32>(c, adx_vblank_ticks), 41);
    auto back = calls_to(CALL_BACK);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].a[0], 0u);
}

}  // namespace
