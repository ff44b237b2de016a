// The collection screen's resources: the load of its two files and fade overlay, the busy query
// that builds the five category tables once the files are in, the release and the destructor.
#include "guest/scene_setup/scene_setup.h"
#include "guest/base_objects/base_object.h"
#include "guest/character_select/fade_panel.h"

namespace guest {

GUEST_DECLARE2(func_00178800, 0x00178800, 0x001796D0);  // ScreenFade constructor
GUEST_DECLARE2(func_00178760, 0x00178760, 0x00179630);  // 2D element constructor (in-charge)
GUEST_DECLARE2(func_0030D290, 0x0030D290, 0x00312190);  // sprite-control reset
GUEST_DECLARE_EU(func_003217E0);  // slot-index list
GUEST_DECLARE_EU(func_00321630);  // acquire a resource slot
GUEST_DECLARE_EU(func_0035C810);  // the variant's file id
GUEST_DECLARE_EU(func_00310300);  // clear a two-word record
GUEST_DECLARE_EU(func_00320CF0);  // the slot list's load poll
GUEST_DECLARE_EU(func_00321030);  // release the slot list's references
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // element destructor

u32 collection_alloc(GuestContext* ctx, GuestFunction heap, const char* fn, u32 bytes, u32 ra) {
    u32 p = call(ctx, heap, ra, bytes);
    if (p == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    return p;
}

namespace {
constexpr u32 collection_resources_sprites_size = 768;
constexpr u32 collection_resources_values = 0x003E7660;     // 12-byte entries; word +8 per model

struct CollectionCategory {
    u32 records, first_flag;
};
constexpr CollectionCategory collection_resources_categories[CollectionResources::category_count] = {
    {56, 62}, {5, 118}, {44, 123}, {8, 167}, {39, 175}};
// The Japanese first category has 70 entries, so every later one's flags lie 14 further on.
constexpr CollectionCategory collection_resources_categories_jp[CollectionResources::category_count] = {
    {70, 62}, {5, 132}, {44, 137}, {8, 181}, {39, 189}};
constexpr u32 collection_resources_valued = 2;  // the model category carries a value word

// The sprite-control object destroyed in place: its element, RootObject and ScreenFade.
}  // namespace

// func_002D2D90(resources, load argument): the fade overlay, the two files and the frame record.
// The Japanese load (0x2D60B0) asks for its own file numbers.
GUEST_FUNCTION2(0x002D2D90, 0xF0, 0x002D60B0, 0xF0, func_002D2D90) {
    u32 o = arg<0>(ctx);
    CollectionResources::flags.set(ctx, o, unlock_flags);
    CollectionResources::load_arg.set(ctx, o, arg<1>(ctx));
    // The reset below needs the object.
    u32 s = collection_alloc(ctx, func_00100670, "func_002D2D90", collection_resources_sprites_size, self);
    call(ctx, func_00178800, self, s + 16);
    call(ctx, func_00178760, self, s + 432, 1u);
    CollectionResources::sprites.set(ctx, o, s);
    u32 view = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    ctx->fpr[12] = fsub(ld_f(ctx, fade_depth_base), 1.0f);
    call(ctx, func_0030D290, self, s, view != 0 ? view + 672 : 0u);
    call(ctx, func_003217E0, self, o, 5u);
    call(ctx, func_00321630, self, o, call(ctx, func_0035C810, self, rel(1837u, 1813u)), 0u, 0u);
    call(ctx, func_00321630, self, o, call(ctx, func_0035C810, self, rel(3490u, 3466u)), 1u, 0u);
    u32 rec = call(ctx, func_00100670, self, 8u);
    if (rec != 0) call(ctx, func_00310300, self, rec);
    CollectionResources::frames.set(ctx, o, rec);
}

// func_002D2A00(resources): 1 while a file loads; then builds each missing category table from
// the unlock flags and answers 0. The Japanese query (0x2D5D20) builds the Japanese categories; its
// model value table has no known Japanese place. Both Japanese copies lie as the European ones do.
GUEST_FUNCTION2(0x002D2A00, 0x230, 0x002D5D20, 0x230, func_002D2A00) {
    u32 o = arg<0>(ctx);
    if (call(ctx, func_00320CF0, self, o) != 0) {
        ret(ctx, 1);
        return;
    }
    u32 flags = CollectionResources::flags.get(ctx, o);
    for (u32 c = 0; c < CollectionResources::category_count; ++c) {
        poll(ctx);
        u32 field = o + CollectionResources::tables + 4 * c;
        if (ld<u32>(ctx, field) != 0) continue;
        const CollectionCategory& k = is_jp() ? collection_resources_categories_jp[c] : collection_resources_categories[c];
        u32 bytes = k.records * CollectionRecord::size;
        u32 table = collection_alloc(ctx, func_00100530, "func_002D2A00", bytes, self);
        for (u32 i = 0; i < k.records; ++i) {
            poll(ctx);
            u32 r = table + CollectionRecord::size * i;
            if (c == collection_resources_valued)
                CollectionRecord::value.set(ctx, r, ld<u32>(ctx, eu_data(ctx, collection_resources_values, "the model entries' values") + 12 * i + 8));
            bool open = (ld<u8>(ctx, flags + k.first_flag + i) & UnlockFlags::unlocked) != 0;
            CollectionRecord::state.set(ctx, r, open ? CollectionRecord::available : CollectionRecord::locked);
        }
        st<u32>(ctx, field, table);
    }
    ret(ctx, 0);
}

// func_002D2C30(resources): the files' references, the fade overlay, the tables and an owned
// flag table.
GUEST_FUNCTION_EU(0x002D2C30, 0x160, func_002D2C30) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00321030, self, o);
    u32 s = CollectionResources::sprites.get(ctx, o);
    if (s != 0) fade_panel_destroy_in_place(ctx, s, self);
    CollectionResources::sprites.set(ctx, o, 0);
    for (u32 c = 0; c < CollectionResources::category_count; ++c) {
        poll(ctx);
        u32 field = o + CollectionResources::tables + 4 * c;
        call(ctx, func_00100430, self, ld<u32>(ctx, field));
        st<u32>(ctx, field, 0);
    }
    if (CollectionResources::owns_flags.get(ctx, o) != 0) {
        call(ctx, func_001004B0, self, CollectionResources::flags.get(ctx, o));
        CollectionResources::flags.set(ctx, o, 0);
    }
}

GUEST_FUNCTION_EU(0x002D28B0, 0xB0, func_002D28B0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        CollectionResources::vtable.set(ctx, o, CollectionResources::vt_resources);
        vcall(ctx, o, 8, 12, self);
        base_object_levels_destroy(ctx, o, self);
        if (collection_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

}  // namespace guest
