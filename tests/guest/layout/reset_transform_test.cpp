// The screen layout's transform reset through the engine's own matrix setter, which takes its last
// eight values from 8-byte stack slots.
#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
GUEST_DECLARE2(func_00162E80, 0x00162E80, 0x00163A80);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_layout = 0x00600000;

// In both releases the identity comes out whole whatever lies on the stack around the setter's
// slots, and the second reset copies the built matrix without building it again.
TEST_F(ElementTest, ResetTransformBuildsTheWholeIdentityThroughTheEngineOnce) {
    for (int index : {0, 1}) {
        SCOPED_TRACE(index == 0 ? "European" : "Japanese");
        release(index);
        st<u8>(ctx(), static_identity_built, 0);
        clear(k_layout, 0x200);
        const u32 sp = reg(ctx(), SP);
        for (u32 a = sp - 0x200; a < GUEST_RAM_SIZE && a < sp + 0x80; a += 4) st_f(ctx(), a, 7.0f);
        call(ctx(), func_00162E80, 0, k_layout);
        EXPECT_EQ(ld<u8>(ctx(), static_identity_built), 1);
        for (u32 r = 0; r < 4; ++r) {
            for (u32 c = 0; c < 4; ++c) {
                const f32 want = r == c ? 1.0f : 0.0f;
                EXPECT_EQ(ld_f(ctx(), static_identity_matrix + 16 * r + 4 * c), want) << r << c;
                EXPECT_EQ(ld_f(ctx(), k_layout + 64 + 16 * r + 4 * c), want) << r << c;
            }
        }
        st_f(ctx(), static_identity_matrix + 4, 5.0f);
        call(ctx(), func_00162E80, 0, k_layout);
        EXPECT_EQ(ld_f(ctx(), k_layout + 64 + 4), 5.0f);
    }
}

}  // namespace
