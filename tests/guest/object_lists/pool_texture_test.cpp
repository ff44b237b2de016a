// The Japanese pool attach through the element library's real quarter-texture build: each
// texture takes the shared area and its quarter, and is set up without the stride flag (its
// widths from the picture, not the area). The Japanese build goes on into the register object's
// set-up, which calls a function whose Japanese address is not known (func_002AF8F0): the run
// ends there, so the texture's state is told by the TIM2 query the build makes first.
#include <cstdio>
#include <cstring>

#include "guest/element2d/element2d.h"
#include "guest/element2d/slot_texture_image.h"
#include "tests/guest/object_lists/jp_pool_fixture.h"

namespace {

using namespace jp_pool_test;

class PoolTextureJp : public JpPoolTest {
protected:
    void SetUp() override {
        JpPoolTest::SetUp();
        // The GS memory, image area, transfer packet and TIM2 routines below the texture build, at
        // their Japanese addresses.
        for (u32 a : {0x002B3400u, 0x002B2D80u, 0x0023E9B0u, 0x003CD660u, 0x002B3B10u, 0x002B3900u}) fake(a, recording_fake);
        fake(0x003CD640, [](GuestContext* c, u32 e) {
            recording_fake(c, e);
            fprintf(stderr, "texture %08X: shared %08X, quarter %d, stride flag %u\n", g_texture,
                    SlotTextureImage::shared_area.get(c, g_texture), SlotTextureImage::quarter.get(c, g_texture),
                    TextureImage::area_stride.get(c, g_texture));
            ret(c, 0);
        });
    }
    static inline u32 g_texture = 0;
};

TEST_F(PoolTextureJp, EachTextureIsBuiltInItsQuarterWithoutTheStrideFlag) {
    u32 textures = mem(80);
    memset(g_ram + textures, 0xCD, 80);
    g_texture = textures;
    u32 pool = pool_of({{64, 64}}, textures);
    st<u32>(ctx(), canvas, mem(32));  // the shared area's image area: its memory block
    set_reg(ctx(), T1, 1);  // what the attach's own caller left in $t1
    char told[96];
    snprintf(told, sizeof told, "texture %08X: shared %08X, quarter 1, stride flag 0", textures, support);
    EXPECT_DEATH(run(ctx(), func_00171A40, pool, 0u, 1u, support, 0u), told);
    EXPECT_DEATH(run(ctx(), func_00171A40, pool, 0u, 1u, support, 0u),
                 "call to func_002AF8F0, which is not built for the Japanese release");
}

}  // namespace
