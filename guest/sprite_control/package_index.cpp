// The package index: a loaded resource package's entries counted and kept by type, with a
// texture made from every picture, model data prepared and relocation tables made absolute.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // release an array block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_001400B0);  // model-data preparation
GUEST_DECLARE_EU(func_0014F2D0);  // TextureImage from a TIM2 picture

namespace {

constexpr u32 package_cases = 0x004B7D50;
constexpr u32 package_texture_ctor = 0x0014F940, package_texture_dtor = 0x0014F8D0, package_record_ctor = 0x00314D00;
constexpr u32 package_types = 8;
// The array word of each type (type 6 has none).
constexpr u32 package_array_of[package_types] = {32, 36, 40, 44, 48, 52, 0, 56};
// The case entry of each type, as offsets in the fill.
constexpr u32 package_case_offset[package_types] = {0x228, 0x248, 0x280, 0x2a0, 0x2c0, 0x300, 0x3a0, 0x378};

bool g_package_index_alloc_logged = false;

u32 package_count(GuestContext* ctx, u32 index, u32 type) { return ld<u32>(ctx, index + PackageIndex::counts + 4 * type); }

}  // namespace

GUEST_FUNCTION_EU(0x00314910, 0x3F0, func_00314910) {
    u32 index = arg<0>(ctx), package = arg<1>(ctx), tag = arg<2>(ctx);
    for (u32 t = 0; t < package_types; ++t) {  // no poll: eight counts
        st<u32>(ctx, index + 4 * t, 0);
    }
    u32 entries = ResourcePackage::count.get(ctx, package);
    u32 types = ResourcePackage::types.get(ctx, package);
    for (u32 k = 0; k < entries; ++k) {
        poll(ctx);
        u32 t = ld<u16>(ctx, types + 2 * k);
        if (t < package_types) st<u32>(ctx, index + 4 * t, package_count(ctx, index, t) + 1);
    }
    u32 cursor[package_types] = {};
    for (u32 t = 0; t < package_types; ++t) {  // no poll: eight types
        u32 n = package_count(ctx, index, t);
        u32 word = package_array_of[t];
        if (word == 0 || n == 0) continue;
        u32 array = 0;
        if (t == 1 || t == 2) {
            u32 size = t == 1 ? TextureImage::size : 4;
            u32 block = call(ctx, func_00100530, self, n * size + 16);
            if (block != 0) {
                array = call(ctx, func_00102580, self, block, t == 1 ? package_texture_ctor : package_record_ctor,
                             t == 1 ? package_texture_dtor : 0u, size, n);
            }
        } else {
            array = call(ctx, func_00100530, self, n * 4);
        }
        st<u32>(ctx, index + word, array);
        cursor[t] = array;
        // Without its array a type's entries are left out of the walk.
        if (array == 0 && !g_package_index_alloc_logged) {
            g_package_index_alloc_logged = true;
            log_line("guest", "package index: no memory for the %u entries of type %u; they are left out", n, t);
        }
    }
    u32 base = ResourcePackage::base.get(ctx, package), offsets = ResourcePackage::offsets.get(ctx, package);
    for (u32 k = 0; k < ResourcePackage::count.get(ctx, package); ++k) {
        poll(ctx);
        u32 t = ld<u16>(ctx, types + 2 * k);
        if (t >= package_types) continue;
        // The case of the type, as the guest's table names it.
        u32 target = ld<u32>(ctx, package_cases + 4 * t);
        u32 c = 0;
        while (c < package_types && target != self + package_case_offset[c]) {  // no poll: eight cases
            ++c;
        }
        if (c == package_types) fatal(ctx, "package index: the case table names 0x%08X for type %u", target, t);
        if (c == 6 || cursor[c] == 0) continue;
        u32 data = base + ld<u32>(ctx, offsets + 4 * k);
        if (c == 1) {
            u32 id = ld<u32>(ctx, package + 4) * 65536 + k;
            call(ctx, func_0014F2D0, self, cursor[c], data, tag, id, 0u);
            cursor[c] += TextureImage::size;
            continue;
        }
        if (c == 4) call(ctx, func_001400B0, self, data);
        if (c == 5) {
            u32 n = ld<u32>(ctx, data);
            for (u32 i = 0; i < n; ++i) {
                poll(ctx);
                u32 at = data + 8 + 8 * i;
                u32 w = ld<u32>(ctx, at);
                if (w != 0) st<u32>(ctx, at, w + data);
            }
        }
        st<u32>(ctx, cursor[c], data);
        cursor[c] += 4;
    }
}

GUEST_FUNCTION_EU(0x00314DC0, 0x50, func_00314DC0) {
    u32 index = arg<0>(ctx);
    for (u32 i = 0; i < PackageIndex::size; i += 4) {  // no poll: fifteen words
        st<u32>(ctx, index + i, 0);
    }
}

GUEST_FUNCTION_EU(0x00314D10, 0xB0, func_00314D10) {
    u32 index = arg<0>(ctx);
    call(ctx, func_001022C0, self, PackageIndex::pictures.get(ctx, index), package_texture_dtor);
    PackageIndex::pictures.set(ctx, index, 0);
    u32 records = PackageIndex::type2.get(ctx, index);
    if (records != 0) call(ctx, func_00100430, self, records - 16);
    PackageIndex::type2.set(ctx, index, 0);
    for (u32 t = 0; t < package_types; ++t) {  // no poll: eight types
        u32 word = package_array_of[t];
        if (word == 0 || t == 1 || t == 2) continue;  // the plain arrays
        call(ctx, func_00100430, self, ld<u32>(ctx, index + word));
        st<u32>(ctx, index + word, 0);
    }
    for (u32 t = 0; t < package_types; ++t) {  // no poll: eight counts
        st<u32>(ctx, index + 4 * t, 0);
    }
}

GUEST_FUNCTION_EU(0x00314D00, 0x10, func_00314D00) {
    st<u32>(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x003148E0, 0x20, func_003148E0) { ret(ctx, ld<u32>(ctx, PackageIndex::models.get(ctx, arg<0>(ctx)) + 4 * arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x003148C0, 0x20, func_003148C0) { ret(ctx, ld<u32>(ctx, PackageIndex::tables.get(ctx, arg<0>(ctx)) + 4 * arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x003148A0, 0x20, func_003148A0) { ret(ctx, ld<u32>(ctx, PackageIndex::tracks.get(ctx, arg<0>(ctx)) + 4 * arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x00314900, 0x10, func_00314900) {
    ret(ctx, PackageIndex::pictures.get(ctx, arg<0>(ctx)) + TextureImage::size * arg<1>(ctx));
}

}  // namespace guest
