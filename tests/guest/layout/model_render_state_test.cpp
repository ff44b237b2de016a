// Model file A through the render state's real test setters: each element's TEST_1 gets the alpha
// test (on, not equal, reference 0, fail 0), the destination alpha test off and the depth test
// (on, greater or equal), whatever the alpha test's call left in $a2.
#include "guest/render_state/render_state.h"
#include "tests/guest/layout/cell_fixture.h"

namespace {

using namespace cell_test;

constexpr u32 k_layout = 0x00600000;

class ModelRenderStateTest : public CellTest {};

TEST_F(ModelRenderStateTest, EveryElementGetsItsTest1) {
    empty_layout(k_layout);
    model_file_a(k_layout);
    for (u32 el : k_model_elements) TestStatePacket::test.set(ctx(), el + 240, 0x5100B);  // the constructor's value
    ASSERT_EQ(call(ctx(), func_00166760, 0, k_layout), 1u);
    for (u32 el : k_model_elements) EXPECT_EQ(TestStatePacket::test.get(ctx(), el + 240), 0x5000Full) << std::hex << el;
}

}  // namespace
