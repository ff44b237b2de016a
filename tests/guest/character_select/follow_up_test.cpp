// The follow-up panel's set-up over a recording heap and sprite owner: its arrays, the owner's
// records, the set-up steps in order, and a failed piece array left at 0.
#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0017DFA0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

class FollowUpPanelTest : public FrameCoreTest {};

TEST_F(FollowUpPanelTest, SetUpBuildsPiecesOwnerAndOneGroupByte) {
    for (bool pieces_fail : {false, true}) {
        SCOPED_TRACE(pieces_fail);
        SetUp();
        for (u32 a : {0x0030FCB0u, 0x0017D320u, 0x0017D640u, 0x0030DD60u, 0x0030FEE0u}) fake(a, recording_fake);
        u32 p = mem(FollowUpPanel::size), holder = mem(32), record = mem(16);
        st<u32>(ctx(), holder + 24, record);
        st<u32>(ctx(), record, 0x00ABCD00);
        FollowUpPanel::hide_all.set(ctx(), p, 7);
        FollowUpPanel::changed.set(ctx(), p, 7);
        FollowUpPanel::resources.set(ctx(), p, holder);
        if (pieces_fail) g_fail_bytes = 11440;
        run(ctx(), func_0017DFA0, p);

        auto arrays = calls_to(0x00100530);
        ASSERT_EQ(arrays.size(), 3u);
        const u32 bytes[3] = {11440, 176, 1};
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(arrays[i].a[0], bytes[i]) << i;
        u32 pieces = FollowUpPanel::pieces.get(ctx(), p);
        if (pieces_fail) {
            EXPECT_EQ(pieces, 0u);
            EXPECT_EQ(count_of(0x0030DD60), 0u);
        } else {
            EXPECT_NE(pieces, 0u);
            EXPECT_EQ(count_of(0x0030DD60), 21u);
        }
        u32 owner = FollowUpPanel::owner.get(ctx(), p);
        ASSERT_NE(owner, 0u);
        auto set_up = calls_to(0x0030FCB0);
        ASSERT_EQ(set_up.size(), 1u);
        const u32 want[5] = {owner, 0x00ABCD00, 0x003E7580, 0x003E7610, 0xFFFFFFFFu};
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(set_up[0].a[i], want[i]) << i;
        EXPECT_EQ(set_up[0].f[0], 0.0f);
        EXPECT_EQ(order_of({0x0030FCB0, 0x0017D320, 0x0017D640}), (std::vector<u32>{0, 1, 2}));
        EXPECT_EQ(calls_to(0x0017D640).at(0).a[0], p);
        EXPECT_EQ(FollowUpPanel::group_count.get(ctx(), p), 1);
        ASSERT_NE(FollowUpPanel::groups.get(ctx(), p), 0u);
        EXPECT_EQ(ld<u8>(ctx(), FollowUpPanel::groups.get(ctx(), p)), 0u);
        EXPECT_EQ(FollowUpPanel::hide_all.get(ctx(), p), 0u);
        EXPECT_EQ(FollowUpPanel::changed.get(ctx(), p), 0u);
    }
}

}  // namespace
