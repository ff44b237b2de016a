// The scene's stage built through sprite control's real stage set-up: the stage holds the scene's
// layout screen with the window request raised and the camera request down.
#include "guest/screens/screens.h"
#include "tests/guest/screens/screens_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A1D80);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;
using namespace screens_test;

class SceneStageAim : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        fake(0x00139590, [](GuestContext* ctx, u32 e) {
            recording_fake(ctx, e);
            ret(ctx, ld<u32>(ctx, 0x005000A0));
        });
        u32 system = mem(32);
        st<u32>(ctx(), 0x005000A0, system);
        st<u32>(ctx(), system + 8, 0x00A30000);
        class_slots(CornerIcon::vt_main, k_icon_table);
        class_slots(CornerIcon::vt_root, k_icon_root_table);
        class_slots(RootObject::vt_root, 8);
        // The corner icon's picture and element calls below the real icon set-up.
        for (u32 a : {0x0022AC70u, 0x0014F0A0u, 0x0014E1C0u, 0x0014DDB0u}) fake(a, recording_fake);
    }
};

TEST_F(SceneStageAim, TheNewStageHoldsTheScreenAndItsRequests) {
    u32 s = mem(ScriptedScene::size);
    st<u32>(ctx(), s + 856, 0x00A70000);
    h.clobber_arguments_after_calls();
    run(ctx(), func_001A1D80, s);
    u32 stage = ScriptedScene::stage.get(ctx(), s);
    ASSERT_NE(stage, 0u);
    EXPECT_EQ(SceneStage::screen.get(ctx(), stage), 0x00A70000u);
    EXPECT_EQ(SceneStage::window_request.get(ctx(), stage), 1u);
    EXPECT_EQ(SceneStage::camera_request.get(ctx(), stage), 0u);
}

}  // namespace
