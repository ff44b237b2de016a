// Sprite frame sets: the picture array of a screen's sprites, made from the TIM2 entries of a
// loaded resource package.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_0030FF60);  // fill from a package

namespace {

constexpr u32 frame_set_texture_ctor = 0x0014F940, frame_set_texture_dtor = 0x0014F8D0;

bool frame_set_takes(GuestContext* ctx, u32 package, u32 k, u32 mode) {
    return mode != 0 || ld<u16>(ctx, ResourcePackage::types.get(ctx, package) + 2 * k) == 1;
}

}  // namespace

GUEST_FUNCTION_EU(0x00310300, 0x10, func_00310300) {
    u32 set = arg<0>(ctx);
    SpriteFrameSet::pictures.set(ctx, set, 0);
    SpriteFrameSet::count.set(ctx, set, 0);
    ret(ctx, set);
}

GUEST_FUNCTION_EU(0x003102C0, 0x40, func_003102C0) {
    u32 set = arg<0>(ctx);
    call(ctx, func_001022C0, self, SpriteFrameSet::pictures.get(ctx, set), frame_set_texture_dtor);
    SpriteFrameSet::pictures.set(ctx, set, 0);
    SpriteFrameSet::count.set(ctx, set, 0);
}

// One picture per TIM2 entry (type 1), or per entry whatever its type with another mode.
GUEST_FUNCTION_EU(0x0030FF60, 0x2B0, func_0030FF60) {
    u32 set = arg<0>(ctx), package = arg<1>(ctx), tag = arg<2>(ctx), mode = arg<3>(ctx);
    SpriteFrameSet::count.set(ctx, set, 0);
    u32 entries = ResourcePackage::count.get(ctx, package);
    s32 n = 0;
    for (u32 k = 0; k < entries; ++k) {
        poll(ctx);
        if (frame_set_takes(ctx, package, k, mode)) ++n;
    }
    SpriteFrameSet::count.set(ctx, set, n);
    if (n == 0) return;
    u32 block = call(ctx, func_00100530, self, (u32)n * TextureImage::size + 16);
    u32 pictures = 0;
    if (block != 0) {
        pictures = call(ctx, func_00102580, self, block, frame_set_texture_ctor, frame_set_texture_dtor,
                        TextureImage::size, (u32)n);
    }
    SpriteFrameSet::pictures.set(ctx, set, pictures);
    if (pictures == 0) return;
    u32 next = 0;
    for (u32 k = 0; k < ResourcePackage::count.get(ctx, package); ++k) {
        poll(ctx);
        if (!frame_set_takes(ctx, package, k, mode)) continue;
        u32 data = ResourcePackage::base.get(ctx, package) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, package) + 4 * k);
        call(ctx, func_0014F2D0, self, pictures + TextureImage::size * next++, data, tag, (u32)-1, 0u);
    }
}

// The same from a package image in memory, through a view on the stack.
GUEST_FUNCTION_EU(0x00310210, 0xB0, func_00310210) {
    u32 set = arg<0>(ctx), data = arg<1>(ctx), tag = arg<2>(ctx), mode = arg<3>(ctx);
    Frame f(ctx, 0x60);
    u32 view = f.at(0x10);
    call(ctx, func_00157630, self, view);
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    ResourcePackage::offsets.set(ctx, view, 0);
    ResourcePackage::base.set(ctx, view, 0);
    ResourcePackage::types.set(ctx, view, 0);
    ResourcePackage::count.set(ctx, view, 0);
    ResourcePackage::flags.set(ctx, view, 0);
    call(ctx, func_001569F0, self, view, data);
    call(ctx, func_0030FF60, self, set, view, tag, mode);
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);
}

}  // namespace guest
