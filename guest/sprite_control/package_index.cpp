// The package index: a loaded resource package's entries counted and kept by type, with a
// texture made from every picture, model data prepared and relocation tables made absolute.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // release an array block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_001400B0);  // model-data preparation
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // TextureImage from a TIM2 picture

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

// The case of an entry's type, as the guest's table names it.
u32 package_case(GuestContext* ctx, u32 t, u32 self) {
    u32 target = ld<u32>(ctx, package_cases + 4 * t);
    u32 c = 0;
    while (c < package_types && target != self + package_case_offset[c]) {  // no poll: eight cases
        ++c;
    }
    if (c == package_types) fatal(ctx, "package index: the case table names 0x%08X for type %u", target, t);
    return c;
}

// Case c for entry k, through its type's cursor.
void package_entry(GuestContext* ctx, u32 package, u32 tag, u32 k, u32 c, u32* cursor, u32 self) {
    if (c == 6 || cursor[c] == 0) return;
    u32 data = ResourcePackage::base.get(ctx, package) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, package) + 4 * k);
    if (c == 1) {
        u32 id = ld<u32>(ctx, package + 4) * 65536 + k;
        call(ctx, func_0014F2D0, self, cursor[c], data, tag, id, 0u);
        cursor[c] += TextureImage::size;
        return;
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

// The walk over the entries from k on.
void package_walk(GuestContext* ctx, u32 package, u32 tag, u32 k, u32* cursor, u32 self) {
    u32 types = ResourcePackage::types.get(ctx, package);
    for (; k < ResourcePackage::count.get(ctx, package); ++k) {
        poll(ctx);
        u32 t = ld<u16>(ctx, types + 2 * k);
        if (t >= package_types) continue;
        package_entry(ctx, package, tag, k, package_case(ctx, t, self), cursor, self);
    }
}

// A case entry finds the fill's index, package and tag in $s0, $s1 and $s2 and the number k of
// the entry it handles in $s3; each type's cursor stands past the entries of its case before k.
// After entry k it walks on to the end.
void package_case_entry(GuestContext* ctx, u32 c, u32 self) {
    u32 index = reg(ctx, S0), package = reg(ctx, S1), tag = reg(ctx, S2), k = reg(ctx, S3);
    u32 cursor[package_types] = {};
    for (u32 t = 0; t < package_types; ++t) {  // no poll: eight types
        if (package_array_of[t] != 0) cursor[t] = ld<u32>(ctx, index + package_array_of[t]);
    }
    u32 types = ResourcePackage::types.get(ctx, package);
    for (u32 j = 0; j < k; ++j) {
        poll(ctx);
        u32 t = ld<u16>(ctx, types + 2 * j);
        if (t >= package_types) continue;
        u32 d = package_case(ctx, t, self);
        if (d != 6 && cursor[d] != 0) cursor[d] += d == 1 ? TextureImage::size : 4;
    }
    package_entry(ctx, package, tag, k, c, cursor, self);
    package_walk(ctx, package, tag, k + 1, cursor, self);
}

}  // namespace

GUEST_FUNCTION_EU(0x00314910, 0x3F0, func_00314910) {
    for (u32 c = 0; c < package_types; ++c) {  // no poll: eight cases
        if (entry == self + package_case_offset[c]) return package_case_entry(ctx, c, self);
    }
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
    package_walk(ctx, package, tag, 0, cursor, self);
}
GUEST_ENTRY_EU(0x00314B38, func_00314910);
GUEST_ENTRY_EU(0x00314B58, func_00314910);
GUEST_ENTRY_EU(0x00314B90, func_00314910);
GUEST_ENTRY_EU(0x00314BB0, func_00314910);
GUEST_ENTRY_EU(0x00314BD0, func_00314910);
GUEST_ENTRY_EU(0x00314C10, func_00314910);
GUEST_ENTRY_EU(0x00314C88, func_00314910);
GUEST_ENTRY_EU(0x00314CB0, func_00314910);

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
