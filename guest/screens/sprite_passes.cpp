// The two walks of the scene's sprite list: the per-frame pass that updates every sprite and
// carries out scheduled removals, and the removal pass that starts the removal of every sprite
// not held.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE_EU(func_001A8570);  // a scene sprite's per-frame update
GUEST_DECLARE_EU(func_001A9A10);  // a scene sprite's clean-up

void scene_sprite_unlist(GuestContext* ctx, u32 list, u32 n, u32 self) {
    if (u32 sprite = ld<u32>(ctx, n + 16); sprite != 0) {
        call(ctx, func_001A9A10, self, sprite);
        call(ctx, func_001004B0, self, sprite);
    }
    st<u32>(ctx, n + 16, 0);
    if (PictureList::count.get(ctx, list) == 0) return;
    u32 prev = ld<u32>(ctx, n + 4), next = ld<u32>(ctx, n + 8);
    st<u32>(ctx, prev + 8, next);
    st<u32>(ctx, next + 4, prev);
    st<u8>(ctx, n, 0);
    PictureList::count.set(ctx, list, PictureList::count.get(ctx, list) - 1);
}

namespace {
// One frame of a scheduled removal: true once the sprite's root reports it released.
bool passes_removal_step(GuestContext* ctx, u32 sprite, u32 self) {
    if (ld<u8>(ctx, sprite + 384) == 0) return false;
    s32 left = ld<s32>(ctx, sprite + 388) - 1;
    st<s32>(ctx, sprite + 388, left);
    u32 element = ld<u32>(ctx, sprite + 28);
    if (left == 0) {
        vcall(ctx, element, 8, 44, self);
        return false;
    }
    if (left > 0) return false;
    st<s32>(ctx, sprite + 388, 0);
    return (vcall(ctx, ld<u32>(ctx, element + 12), 16, 24, self) & 0xFF) != 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x001A4C80, 0x1C0, func_001A4C80) {
    u32 s = arg<0>(ctx);
    u32 list = ScriptedScene::pictures.get(ctx, s);
    u32 end = list + PictureList::sentinel;
    for (u32 n = ld<u32>(ctx, list + 20); n != end && n != 0;) {
        poll(ctx);
        // A node whose sprite word is 0 holds nothing to update or remove.
        if (ld<u32>(ctx, n + 16) == 0) {
            n = ld<u32>(ctx, n + 8);
            continue;
        }
        call(ctx, func_001A8570, self, ld<u32>(ctx, n + 16), s);
        u32 sprite = ld<u32>(ctx, n + 16);
        if (sprite != 0 && passes_removal_step(ctx, sprite, self)) {
            for (u32 i = 0; i < ScriptedScene::sprite_count; ++i) {
                poll(ctx);
                u32 at = s + 1360 + 4 * i;
                if (ld<u32>(ctx, at) == sprite) st<u32>(ctx, at, 0);
            }
            scene_sprite_unlist(ctx, list, n, self);
        }
        n = ld<u32>(ctx, n + 8);
    }
}

GUEST_FUNCTION_EU(0x001A40A0, 0x1D0, func_001A40A0) {
    u32 s = arg<0>(ctx);
    bool force = arg<1>(ctx) != 0;
    u32 list = ScriptedScene::pictures.get(ctx, s);
    u32 end = ld<u32>(ctx, ld<u32>(ctx, list + 16) + 8);
    for (u32 n = ld<u32>(ctx, list + 20); n != end && n != 0;) {
        poll(ctx);
        u32 sprite = ld<u32>(ctx, n + 16);
        if (sprite == 0) {
            n = ld<u32>(ctx, n + 8);
            continue;
        }
        if (passes_removal_step(ctx, sprite, self)) {
            scene_sprite_unlist(ctx, list, n, self);
        } else if (force || ld<u8>(ctx, sprite + 392) == 0) {
            vcall(ctx, ld<u32>(ctx, sprite + 28), 8, 44, self);
            st<u8>(ctx, sprite + 384, 1);
            st<s32>(ctx, sprite + 388, 2);
        }
        n = ld<u32>(ctx, n + 8);
    }
}

}  // namespace guest
