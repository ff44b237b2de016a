// The variant package: the resources of the selected variant (one archive file read whole as a
// resource package, its entries handed out by small ids), archive file 1560 beside it, and a
// texture made on demand from the entry of id 3.
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE_EU(func_0019E5F0);   // load archive file 1560 whole into the package
GUEST_DECLARE_EU(func_0019E5A0);   // release archive file 1560
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);   // ArchiveFile constructor
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);   // ArchiveFile destructor
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);   // ResourcePackage reset
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);   // TextureImage constructor
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);   // TextureImage from a TIM2 picture
GUEST_DECLARE(func_00100530);      // mem_alloc_array

namespace {
constexpr u32 vp_entry_ids = 0x004A91B0;       // u16 package entry index per entry id
constexpr u32 vp_file_offsets = 0x003E8980;    // seven s16 offsets from archive file 2225
constexpr u32 vp_first_variant_file = 2225, vp_variants = 7, vp_texture_size = 64;
constexpr u32 vp_texture_id = 3;

// The entry of an id: base + the offset the id's package index selects. An index past the
// package's entry count would read beyond its offset table: 0, logged once.
u32 vp_entry(GuestContext* ctx, u32 package, u32 id) {
    u32 view = package + VariantPackage::view;
    u32 index = ld<u16>(ctx, vp_entry_ids + 2 * (id & 0xFFFF));
    if (index >= ResourcePackage::count.get(ctx, view)) {
        static bool logged;
        if (!logged)
            log_line("guest", "variant package %08X: entry id %u (index %u) is outside its %u entries", package,
                     id & 0xFFFF, index, ResourcePackage::count.get(ctx, view));
        logged = true;
        return 0;
    }
    return ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * index);
}
}  // namespace

GUEST_FUNCTION_EU(0x0022AC70, 0x40, func_0022AC70) { ret(ctx, vp_entry(ctx, arg<0>(ctx), arg<1>(ctx))); }

GUEST_FUNCTION_EU(0x0022ACB0, 0x40, func_0022ACB0) { ret(ctx, vp_entry(ctx, arg<0>(ctx), arg<1>(ctx))); }

GUEST_FUNCTION_EU(0x0022AE60, 0x60, func_0022AE60) {
    using namespace VariantPackage;
    u32 p = arg<0>(ctx);
    u32 v = p + view;
    call(ctx, func_00157630, self, v);
    ResourcePackage::vtable.set(ctx, v, ResourcePackage::vt_package);
    ResourcePackage::offsets.set(ctx, v, 0);
    ResourcePackage::base.set(ctx, v, 0);
    ResourcePackage::types.set(ctx, v, 0);
    ResourcePackage::count.set(ctx, v, 0);
    ResourcePackage::flags.set(ctx, v, 0);
    variant_buffer.set(ctx, p, 0);
    texture.set(ctx, p, 0);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x0022ACF0, 0xE0, func_0022ACF0) {
    using namespace VariantPackage;
    u32 p = arg<0>(ctx);
    u32 v = p + view;
    call(ctx, func_0019E5F0, self, p);
    s16 offsets[vp_variants];
    for (u32 i = 0; i < vp_variants; ++i) {
        poll(ctx);
        offsets[i] = ld<s16>(ctx, vp_file_offsets + 2 * i);
    }
    u32 variant = ld<u16>(ctx, variant_index);
    if (variant >= vp_variants) {
        log_line("guest", "variant package %08X: variant %u is not one of the %u variants; nothing loaded", p,
                 variant, vp_variants);
        return ret(ctx, 0);
    }
    u32 ra = self;
    vcall(ctx, v, ResourcePackage::vtable.offset, ResourcePackage::slot_open, ra,
          (u32)((s32)vp_first_variant_file + offsets[variant]));
    u32 size = vcall(ctx, v, ResourcePackage::vtable.offset, ResourcePackage::slot_size, ra);
    u32 buffer = call(ctx, func_00100530, ra, size);
    if (buffer == 0) fatal(ctx, "variant package load: no memory for the variant file (%u bytes)", size);
    variant_buffer.set(ctx, p, buffer);
    vcall(ctx, v, ResourcePackage::vtable.offset, ResourcePackage::slot_read, ra, buffer, 0u, 0u);
    while (true) {
        poll(ctx);
        if (vcall(ctx, v, ResourcePackage::vtable.offset, ResourcePackage::slot_reading, ra) == 0) break;
    }
    vcall(ctx, v, ResourcePackage::vtable.offset, ResourcePackage::slot_finish, ra);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0022ADD0, 0x90, func_0022ADD0) {
    using namespace VariantPackage;
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    u32 v = p + view;
    call(ctx, func_0019E5A0, self, p);
    call(ctx, func_00100430, self, variant_buffer.get(ctx, p));
    variant_buffer.set(ctx, p, 0);
    ResourcePackage::vtable.set(ctx, v, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, v);
    call(ctx, func_001575C0, self, v, 0u);
    if (mw_frees(flags)) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x0022ABE0, 0x90, func_0022ABE0) {
    u32 p = arg<0>(ctx), record = arg<1>(ctx);
    u32 picture = vp_entry(ctx, p, vp_texture_id);
    u32 tex = call(ctx, func_00100670, self, vp_texture_size);
    if (tex == 0) fatal(ctx, "variant package texture: no memory for the texture (%u bytes)", vp_texture_size);
    call(ctx, func_0014F940, self, tex);
    VariantPackage::texture.set(ctx, p, tex);
    if (picture != 0) call(ctx, func_0014F0A0, self, tex, picture, record, picture, 0u);
}

GUEST_FUNCTION_EU(0x0022ABA0, 0x40, func_0022ABA0) {
    u32 p = arg<0>(ctx);
    u32 tex = VariantPackage::texture.get(ctx, p);
    if (tex != 0) vcall(ctx, tex, 60, 8, self, 1u);
    VariantPackage::texture.set(ctx, p, 0);
}

}  // namespace guest
