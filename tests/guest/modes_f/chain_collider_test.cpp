// The free chain's step through sprite control's real chain code: the collider part of the step
// parameters is reset with no spheres and the direction (0, 0, 0, 1.0), and the real table step
// runs over them.
#include "guest/mode_manager/mode_companion_rig.h"
#include "guest/sprite_control/sprite_control.h"
#include "tests/guest/modes_f/chain_mode_fixture.h"

namespace modes_e_test {
namespace {

using namespace chain_test;

TEST_F(ChainModeTest, TheStepParametersColliderHasTheUnitDirection) {
    // Chain 0's point table: 100 entries of the real node list.
    ChainNodeList::nodes.set(ctx(), chain_table(k_mode, 0), k_entries);
    ChainNodeList::count.set(ctx(), chain_table(k_mode, 0), 100);
    for (u32 k = 0; k < 100; ++k) vec(k_entries + 112 * k + 16, 0.0f, -1.0f, 0.0f);
    st_f(ctx(), chain_length(k_mode, 0), 30.0f);
    // The parameters stay in the method's 0x140-byte frame, at +0x40, after it returns.
    u32 params = (u32)reg(ctx(), SP) - 0x140 + 0x40;
    for (u32 k = 0; k < 80; k += 4) st<u32>(ctx(), params + k, 0xCDCDCDCD);
    h.clobber_arguments_after_calls();
    call(ctx(), func_00349E80, 0u, k_mode, 0u, 1.0f);
    u32 collider = params + Chain::collider;
    EXPECT_EQ(ChainCollider::word.get(ctx(), collider), 0u);
    EXPECT_EQ(ChainCollider::records.get(ctx(), collider), 0u);
    EXPECT_EQ(ChainCollider::centres.get(ctx(), collider), 0u);
    EXPECT_EQ(ChainCollider::count.get(ctx(), collider), 0u);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), collider + ChainCollider::direction + 4 * k), k == 3 ? 1.0f : 0.0f) << k;
    EXPECT_EQ(Chain::first.get(ctx(), params), 49u);  // spare 50: the step moves entries 49 on
}

}  // namespace
}  // namespace modes_e_test
