// The scene's two sprite tables by sprite number (pending: image still loading; active: drawn)
// and the sprite list that every active sprite is linked into.
#include "guest/screens/screens.h"

namespace guest {

// Keeps numbered scene sprites from creation to lookup, with a zero table word standing for an
// empty entry. A sprite becomes active in one of two ways: func_001A08E0 builds it from an image
// at hand, while func_001A0A20 parks it in the pending table with a file slot and func_001A0B40
// moves it across once func_001A8260 returns non-zero. Both ways end in tables_insert. The last
// two functions read the active table alone, so a pending sprite does not show up in them.
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE_EU(func_00321EA0);  // a resource slot for a file
GUEST_DECLARE_EU(func_001A9C40);
GUEST_DECLARE_EU(func_001A84A0);
GUEST_DECLARE_EU(func_001A97F0);
GUEST_DECLARE_EU(func_001A9A10);
GUEST_DECLARE_EU(func_001A8260);

namespace {
constexpr u32 tables_active = 1360, tables_pending = ScriptedScene::pending_sprites;

// The table word of a sprite number, or 0 (logged once) for a number beyond the 66 entries.
u32 tables_entry(u32 scene, u32 table, u32 number) {
    // Entries are 4 bytes, so active sprite 65 lies at scene + 1360 + 260 = scene + 1620, and
    // number 66 is the first one refused.
    if (number < ScriptedScene::sprite_count) return scene + table + 4 * number;
    static bool logged;
    if (!logged) log_line("guest", "scene sprites: sprite number %u of %u; ignored", number, ScriptedScene::sprite_count);
    logged = true;
    return 0;
}

// Links a sprite after the list's last node, in the first free node of its array. A full list
// links nothing.
void tables_insert(GuestContext* ctx, u32 scene, u16 number, u32 sprite) {
    u32 list = ScriptedScene::pictures.get(ctx, scene);
    u32 capacity = PictureList::capacity.get(ctx, list);
    if (PictureList::count.get(ctx, list) == capacity) return;
    u32 nodes = PictureList::nodes.get(ctx, list), n = 0;
    for (u32 i = 0; i < capacity; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, nodes + PictureList::node_size * i) == 0) {
            n = nodes + PictureList::node_size * i;
            break;
        }
    }
    // n is still 0 when no node had a zero first byte, even though the count was not at capacity;
    // the list is left as it was.
    if (n == 0) return;
    st<u8>(ctx, n, 1);
    // The node goes between the last one and its successor. list + 16 has no store of its own: it
    // advances to n through the write to after + 4, provided that successor is the list's own end
    // node at list + 12.
    u32 last = ld<u32>(ctx, list + 16), after = ld<u32>(ctx, last + 8);
    st<u32>(ctx, n + 4, last);
    st<u32>(ctx, n + 8, after);
    st<u32>(ctx, after + 4, n);
    st<u32>(ctx, last + 8, n);
    PictureList::count.set(ctx, list, PictureList::count.get(ctx, list) + 1);
    st<u16>(ctx, n + 12, number);
    st<u32>(ctx, n + 16, sprite);
}

u32 tables_new_sprite(GuestContext* ctx, u32 scene, u32 self) {
    u32 sprite = call(ctx, func_00100670, self, SceneSprite::size);
    if (sprite != 0) call(ctx, func_001A9C40, self, sprite, scene, 1u);
    return sprite;
}

// For a sprite that no table holds yet. func_001A9A10 has to come before the free, because it is
// handed the sprite's memory.
void tables_give_up(GuestContext* ctx, u32 sprite, u32 self) {
    call(ctx, func_001A9A10, self, sprite);
    call(ctx, func_001004B0, self, sprite);
}
}  // namespace

GUEST_FUNCTION_EU(0x001A08E0, 0x140, func_001A08E0) {
    u32 scene = arg<0>(ctx), number = arg<1>(ctx), image = arg<2>(ctx), kind = arg<3>(ctx);
    u32 at = tables_entry(scene, tables_active, number);
    if (at == 0 || ld<u32>(ctx, at) != 0) return ret(ctx, 0);
    u32 sprite = tables_new_sprite(ctx, scene, self);
    if (sprite == 0) return ret(ctx, 0);
    call(ctx, func_001A84A0, self, sprite, image);
    call(ctx, func_001A97F0, self, sprite, (u32)ld<u16>(ctx, sprite + 374), (u32)ld<u16>(ctx, sprite + 376), kind);
    st<u32>(ctx, at, sprite);
    tables_insert(ctx, scene, (u16)number, sprite);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A0A20, 0x120, func_001A0A20) {
    u32 scene = arg<0>(ctx), number = arg<1>(ctx), file = arg<2>(ctx), w = arg<3>(ctx), h = arg<4>(ctx), kind = arg<5>(ctx);
    u32 at = tables_entry(scene, tables_pending, number);
    if (at == 0 || ld<u32>(ctx, at) != 0) return ret(ctx, 0);
    u32 sprite = tables_new_sprite(ctx, scene, self);
    if (sprite == 0) return ret(ctx, 0);
    if (file == 0) {
        tables_give_up(ctx, sprite, self);
        return ret(ctx, 0);
    }
    s32 slot = (s32)call(ctx, func_00321EA0, self, file, 1u);
    SceneSprite::resource_slot.set(ctx, sprite, slot);
    if (slot == -1) {
        tables_give_up(ctx, sprite, self);
        return ret(ctx, 0);
    }
    st<u8>(ctx, sprite + 392, 1);
    // Sizes are cut to 16 bits, so a width passed as -1 is kept as 0xFFFF, the mark that
    // func_001A0B40 replaces with the sprite's own size.
    SceneSprite::cell_w.set(ctx, sprite, (u16)w);
    SceneSprite::cell_h.set(ctx, sprite, (u16)h);
    SceneSprite::kind.set(ctx, sprite, (s32)kind);
    st<u32>(ctx, at, sprite);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A0B40, 0x130, func_001A0B40) {
    u32 scene = arg<0>(ctx), number = arg<1>(ctx);
    u32 pending = tables_entry(scene, tables_pending, number);
    // The command's second phase also runs after its first failed: no pending sprite, nothing
    // to activate.
    u32 sprite = pending != 0 ? ld<u32>(ctx, pending) : 0;
    if (sprite == 0) return ret(ctx, 0);
    // A zero result leaves the sprite in the pending table, so the activation can be tried again.
    if (call(ctx, func_001A8260, self, sprite) == 0) return ret(ctx, 0);
    u32 w = SceneSprite::cell_w.get(ctx, sprite), h = SceneSprite::cell_h.get(ctx, sprite);
    // One mark is enough to replace both: 0xFFFF by 64 drops the 64 too and takes width and height
    // from the sprite.
    if (w == 0xFFFF || h == 0xFFFF) {
        w = ld<u16>(ctx, sprite + 374);
        h = ld<u16>(ctx, sprite + 376);
    }
    call(ctx, func_001A97F0, self, sprite, w, h, (u32)SceneSprite::kind.get(ctx, sprite));
    // The number already passed the range check for the pending table, so this address cannot be
    // 0.
    st<u32>(ctx, tables_entry(scene, tables_active, number), sprite);
    st<u32>(ctx, pending, 0);
    tables_insert(ctx, scene, (u16)number, sprite);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A0C70, 0x10, func_001A0C70) {
    u32 at = tables_entry(arg<0>(ctx), tables_active, arg<1>(ctx));
    ret(ctx, at != 0 ? ld<u32>(ctx, at) : 0u);
}

GUEST_FUNCTION_EU(0x001A0C80, 0x20, func_001A0C80) {
    u32 at = tables_entry(arg<0>(ctx), tables_active, arg<1>(ctx));
    ret(ctx, at != 0 && ld<u32>(ctx, at) != 0 ? 1u : 0u);
}

}  // namespace guest
