// The Japanese pool attach's fixture: a pool whose texture support record's first word is a
// 256 x 256 canvas packet, its pictures read into its buffers, and the Japanese default draw
// owner's table.
#pragma once
#include <initializer_list>
#include <utility>

#include "guest/object_lists/object_lists.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00171A40, 0x00171A40, 0x00172710);
}  // namespace guest

namespace jp_pool_test {

using namespace guest;
using namespace fc_test;

class JpPoolTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        use_japanese();
    }
    // The pool, with a picture of each {width, height} (a 0 width: a picture never read) and its
    // textures from `textures`.
    u32 pool_of(std::initializer_list<std::pair<u16, u16>> pictures, u32 textures) {
        u32 pool = mem(CategoryPool::size), buffers = mem(4 * (u32)pictures.size());
        support = mem(32);
        canvas = mem(16);
        CategoryPool::texture_support.set(ctx(), pool, support);
        st<u32>(ctx(), support, canvas);
        st<u32>(ctx(), canvas + 8, 256);
        st<u32>(ctx(), canvas + 12, 256);
        CategoryPool::pictures.set(ctx(), pool, (u32)pictures.size());
        CategoryPool::buffers.set(ctx(), pool, buffers);
        CategoryPool::textures.set(ctx(), pool, textures);
        u32 i = 0;
        for (auto [w, h] : pictures) {
            if (w != 0) {
                u32 p = mem(128);
                st<u16>(ctx(), p + 36, w);
                st<u16>(ctx(), p + 38, h);
                st<u32>(ctx(), buffers + 4 * i, p);
            }
            ++i;
        }
        u32 owner_vt = 0x00005A00;
        class_slots(owner_vt, 9);
        st<u32>(ctx(), 0x0052A878 + 12, owner_vt);
        return pool;
    }
    u32 picture(u32 pool, u32 i) { return ld<u32>(ctx(), CategoryPool::buffers.get(ctx(), pool) + 4 * i); }
    u32 support = 0, canvas = 0;
};

}  // namespace jp_pool_test
