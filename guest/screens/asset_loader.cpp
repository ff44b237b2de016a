// The asset loader: a resource package that reads its own file into its own buffer and, once
// read, attaches the package there; and the scene's eight asset slots that hold loaders.
#include "guest/screens/screens.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_00100530);     // game heap: allocate an array block
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00314DC0);  // a sprite set record cleared
GUEST_DECLARE_EU(func_00314910);  // a sprite set built from a package
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // a package attached in a buffer

u32 asset_loader_new(GuestContext* ctx, u32 self) {
    u32 l = call(ctx, func_00100670, self, AssetLoader::size);
    if (l == 0) return 0;
    call(ctx, func_00157630, self, l);
    AssetLoader::vtable.set(ctx, l, ResourcePackage::vt_package);
    AssetLoader::offsets.set(ctx, l, 0);
    AssetLoader::base.set(ctx, l, 0);
    st<u32>(ctx, l + 28, 0);
    st<u16>(ctx, l + 32, 0);
    st<u16>(ctx, l + 34, 0);
    call(ctx, func_00314DC0, self, l + AssetLoader::sprite_set);
    AssetLoader::vtable.set(ctx, l, AssetLoader::vt_main);
    AssetLoader::buffer.set(ctx, l, 0);
    AssetLoader::state.set(ctx, l, 0);
    AssetLoader::builds_sprites.set(ctx, l, 0);
    AssetLoader::sprite_value.set(ctx, l, 0);
    return l;
}

void asset_loader_read(GuestContext* ctx, u32 l, u32 file, u32 self) {
    vcall(ctx, l, 16, 12, self, file);
    u32 bytes = vcall(ctx, l, 16, 32, self);
    u32 buffer = call(ctx, func_00100530, self, bytes);
    if (buffer == 0) fatal(ctx, "asset loader (%08X): no memory for the %u-byte buffer of file %u", self, bytes, file);
    AssetLoader::buffer.set(ctx, l, buffer);
    vcall(ctx, l, 16, 20, self, buffer, 0u, 0u);
    AssetLoader::state.set(ctx, l, 1);
}

bool asset_loader_finish(GuestContext* ctx, u32 l, u32 self) {
    if ((vcall(ctx, l, 16, 24, self) & 0xFF) == 1) return false;
    vcall(ctx, l, 16, 28, self);
    call(ctx, func_001569F0, self, l, AssetLoader::buffer.get(ctx, l));
    AssetLoader::state.set(ctx, l, 2);
    if (AssetLoader::builds_sprites.get(ctx, l) != 0)
        call(ctx, func_00314910, self, l + AssetLoader::sprite_set, l, AssetLoader::sprite_value.get(ctx, l));
    return true;
}

namespace {
// The slot word of an asset slot, or 0 (logged once) beyond the eight slots.
u32 loader_slot(u32 s, u32 slot) {
    if (slot < AssetLoader::slot_count) return s + AssetLoader::slots + 4 * slot;
    static bool logged;
    if (!logged) log_line("guest", "scene assets: slot %u of %u; ignored", slot, AssetLoader::slot_count);
    logged = true;
    return 0;
}

u32 loader_at(GuestContext* ctx, u32 s, u32 slot) {
    u32 at = loader_slot(s, slot);
    return at != 0 ? ld<u32>(ctx, at) : 0u;
}
}  // namespace

GUEST_FUNCTION_EU(0x001A0740, 0x1A0, func_001A0740) {
    u32 s = arg<0>(ctx), slot = arg<1>(ctx), file = arg<2>(ctx);
    u32 at = loader_slot(s, slot);
    if (at == 0 || ld<u32>(ctx, at) != 0) return ret(ctx, 0);
    u32 l = asset_loader_new(ctx, self);
    if (l == 0) return ret(ctx, 0);
    // Slot 0 is the scene's main package, with the scene's sprite set.
    AssetLoader::builds_sprites.set(ctx, l, slot == 0 ? 1 : 0);
    AssetLoader::sprite_value.set(ctx, l, slot == 0 ? ld<u32>(ctx, s + 140) : 0u);
    asset_loader_read(ctx, l, file, self);
    if (slot == 0) st<u8>(ctx, s + 848, 1);
    st<u32>(ctx, at, l);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A0680, 0xC0, func_001A0680) {
    u32 l = loader_at(ctx, arg<0>(ctx), arg<1>(ctx));
    if (l == 0) return ret(ctx, 0);
    s32 state = AssetLoader::state.get(ctx, l);
    if (state == 0) return ret(ctx, 0);
    if (state == 2) return ret(ctx, 1);
    ret(ctx, asset_loader_finish(ctx, l, self) ? 1u : 0u);
}

GUEST_FUNCTION_EU(0x001A0600, 0x50, func_001A0600) {
    u32 l = loader_at(ctx, arg<0>(ctx), arg<1>(ctx));
    if (l == 0) return ret(ctx, 1);
    ret(ctx, vcall(ctx, l, 16, 24, self) == 0 ? 1u : 0u);
}

GUEST_FUNCTION_EU(0x001A05A0, 0x60, func_001A05A0) {
    u32 at = loader_slot(arg<0>(ctx), arg<1>(ctx));
    if (at == 0) return;
    if (u32 l = ld<u32>(ctx, at); l != 0) {
        vcall(ctx, l, 16, 24, self);
        vcall(ctx, l, 16, 8, self, 1u);
    }
    st<u32>(ctx, at, 0);
}

GUEST_FUNCTION_EU(0x001A0650, 0x30, func_001A0650) {
    u32 l = loader_at(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, AssetLoader::base.get(ctx, l) + ld<u32>(ctx, AssetLoader::offsets.get(ctx, l) + 4 * arg<2>(ctx)));
}

}  // namespace guest
