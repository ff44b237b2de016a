// The battle camera: initialisation, attaching the fighters, the view with the stage's fixed eye.
#include "guest/battle_commands/battle_commands.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00301780);
GUEST_DECLARE_EU(func_00301730);
GUEST_DECLARE_EU(func_00301690);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

// The camera lies inside the battle at +992. Its framing part follows at +64 and its current view
// at +224.
constexpr u32 B = 0x00600000, CAM = B + 992, FT = 0x00610000, OUT = 0x00620000, STAGE = 0x00630000;

class CameraTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The framing part's table pointer is at camera + 128. The hand-built table needs only
        // slots +12 and +16, the two that the initialisation calls.
        st<u32>(ctx(), CAM + 128, FT);
        st<u32>(ctx(), FT + 12, 0x00820000);
        st<u32>(ctx(), FT + 16, 0x00820010);
        recorder(0x00820000);
        // The reset frames at once: eye (1, 2, 3), target (4, 5, 6), angle 0.5.
        fake(0x00820010, [](GuestContext* c, u32 e) {
            engine_test::record(c, e);
            u32 p = arg<0>(c);
            // Every fourth float is the w of a point and gets 1. The others count on without a
            // gap: k = 2 gives 3 and k = 4 gives 1 + 4 - 1 = 4.
            for (u32 k = 0; k < 8; ++k) st_f(c, p + 16 + 4 * k, (f32)(k % 4 == 3 ? 1 : 1 + k - k / 4));
            st_f(c, p + 48, 0.5f);
        }, "reset");
        for (u32 a : {0x0015BF40u, 0x0015BD70u}) recorder(a);
        // The list evaluation answers eye (7, 8, 9), target (1, 1, 1), angle 0.25.
        fake(0x0015BDC0, [](GuestContext* c, u32) {
            u32 v = arg<0>(c);
            // A view is nine floats: the eye in 0 to 3, the target in 4 to 7 and the angle in 8,
            // at byte 32.
            const f32 w[9] = {7, 8, 9, 1, 1, 1, 1, 1, 0.25f};
            for (u32 k = 0; k < 9; ++k) st_f(c, v + 4 * k, w[k]);
        }, "evaluate");
        st<u32>(ctx(), 0x0050023C, B);
        st<u32>(ctx(), B + 680, STAGE);
    }
};

TEST_F(CameraTest, InitialiseAndAttach) {
    GuestContext* c = ctx();
    call(c, func_00301780, 0, CAM);
    EXPECT_EQ(calls_to(0x0015BF40).at(0).a[1], 4u);
    EXPECT_EQ(calls_to(0x0015BD70).at(0).a[1], CAM + 64);
    EXPECT_EQ(calls_to(0x00820000).size(), 1u);
    EXPECT_EQ(calls_to(0x00820010).size(), 1u);
    call(c, func_00301730, 0, CAM, 0x00700000u, 0x00710000u);
    EXPECT_EQ(ld<u32>(c, CAM + 144), 0x00700000u);
    EXPECT_EQ(ld<u32>(c, CAM + 176), 0x00710000u);
    // Attaching copies the frame that the reset left at framing part + 16 into the current view,
    // so a view exists before the first evaluation. The angle follows at 224 + 32 = 256.
    EXPECT_EQ(vec(CAM + 224), vec(CAM + 80));
    EXPECT_FLOAT_EQ(ld_f(c, CAM + 256), 0.5f);
}

TEST_F(CameraTest, TheStageEyeReplacesTheComputedOneWhenAsked) {
    GuestContext* c = ctx();
    st<u16>(c, STAGE + 464, 3);
    // The stage's number, 3, selects a row of 24 bytes in the table, here at + 72. Its first three
    // 16-bit values feed the fixed eye.
    st<s16>(c, 0x004B57A0 + 24 * 3, 200);
    st<s16>(c, 0x004B57A0 + 24 * 3 + 2, -30);
    st<s16>(c, 0x004B57A0 + 24 * 3 + 4, 10);
    // The override changes the eye alone: the target and the angle still come from the evaluation
    // in both rounds. The replaced eye also goes into the camera's stored view, not just into the
    // output.
    for (u32 override : {0u, 1u}) {
        st<u32>(c, 0x00500240, override);
        call(c, func_00301690, 0, OUT, CAM);
        std::vector<f32> eye = override ? std::vector<f32>{100.0f, -100.0f, -90.0f, 1.0f} : std::vector<f32>{7, 8, 9, 1};
        EXPECT_EQ(vec(OUT), eye) << override;
        EXPECT_EQ(vec(CAM + 224), eye);
        EXPECT_EQ(vec(OUT + 16), (std::vector<f32>{1, 1, 1, 1}));
        EXPECT_FLOAT_EQ(ld_f(c, OUT + 32), 0.25f);
    }
}

}  // namespace
