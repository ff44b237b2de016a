// The scripted scene object: its constructor, its start (the start-time members and colours),
// the load of a scene script through its own archive file with the 30 fps scene request, and its
// destructor, which releases the members, both event lists, the resource records, the pending
// pictures and the sound banks.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_00100320);     // game heap: the flagged allocation
GUEST_DECLARE(func_00100430);     // game heap: free an array block
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE(func_00138B20);  // the 30 fps scene request
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_00157510);  // ArchiveFile: open by index
GUEST_DECLARE_EU(func_00174660);  // the scene object
GUEST_DECLARE_EU(func_001CB380);  // ViewTask constructor
GUEST_DECLARE_EU(func_001CB0F0);  // ViewTask start
GUEST_DECLARE_EU(func_001CB1F0);  // ViewTask destructor
GUEST_DECLARE2(func_002E1CD0, 0x002E1CD0, 0x002E6310);  // menu object: keep the request
GUEST_DECLARE_EU(func_002E1C90);
GUEST_DECLARE_EU(func_00322000);  // the resource slot table, made once
GUEST_DECLARE_EU(func_003219B0);  // release a resource slot
GUEST_DECLARE_EU(func_00321FC0);  // the resource slot table, freed when unused
GUEST_DECLARE_EU(func_001A0DE0);  // the fade control
GUEST_DECLARE_EU(func_001A1D80);  // the stage and the corner icon
GUEST_DECLARE2(func_001A4270, 0x001A4270, 0x001A55E0);  // the members' release
GUEST_DECLARE2(func_001A7630, 0x001A7630, 0x001A8A30);  // the member set-up
GUEST_DECLARE_EU(func_001A9A10);  // a scene sprite's clean-up
GUEST_DECLARE_EU(func_001A6C50);

namespace {
constexpr u32 scene_saved_a = 0x004FF94C, scene_saved_b = 0x004FF950, scene_saved_f = 0x004FF954;
constexpr u32 scene_object_size = 1008;

void scene_tables(GuestContext* ctx, u32 s) {
    Task::vtable.set(ctx, s, ScriptedScene::vt_main);
    Task::vt_items.set(ctx, s, ScriptedScene::vt_items);
    Task::vt_links.set(ctx, s, ScriptedScene::vt_links);
    ScriptedScene::vt_draw.set(ctx, s, ScriptedScene::vt_draw_part);
}


// Every event of a list, each detached before its destruction so none walks the rest.
void scene_free_list(GuestContext* ctx, u32 head_at, u32 self) {
    while (u32 e = ld<u32>(ctx, head_at)) {
        poll(ctx);
        u32 next = SceneEvent::next.get(ctx, e);
        if (u32 node = SceneEvent::node.get(ctx, e); node != 0) vcall(ctx, node, 8, StreamNode::slot_delete, self, 1u);
        SceneEvent::node.set(ctx, e, 0);
        SceneEvent::next.set(ctx, e, 0);
        call(ctx, func_001A6C50, self, 0u, 1u);
        SceneEvent::next.set(ctx, e, 0);
        call(ctx, func_001004B0, self, e);
        st<u32>(ctx, head_at, 0);
        st<u32>(ctx, head_at, next);
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x001A80F0, 0xE0, func_001A80F0) {
    u32 s = arg<0>(ctx);
    call(ctx, func_001CB380, self, s, arg<1>(ctx));
    scene_tables(ctx, s);
    ScriptedScene::saved_a.set(ctx, s, ld<u16>(ctx, scene_saved_a));
    ScriptedScene::saved_b.set(ctx, s, ld<u16>(ctx, scene_saved_b));
    ScriptedScene::saved_f.set(ctx, s, ld_f(ctx, scene_saved_f));
    for (u32 i = 0; i < 8; ++i) st<u8>(ctx, s + ScriptedScene::grey + i, 0x80);  // no poll: eight bytes
    call(ctx, func_00157630, self, s + ScriptedScene::file);
    ScriptedScene::buffer.set(ctx, s, 0);
    for (u32 i = 0; i < 8; ++i) st<u8>(ctx, s + ScriptedScene::colour_a8 + i, 0x80);  // no poll: eight bytes
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, s + ScriptedScene::text_rect + 4 * i, 0);  // no poll: four words
    ScriptedScene::pictures.set(ctx, s, 0);
    call(ctx, func_001A7630, self, s);
    ret(ctx, s);
}

GUEST_FUNCTION_EU(0x001A6FB0, 0x280, func_001A6FB0) {
    u32 s = arg<0>(ctx);
    call(ctx, func_001CB0F0, self, s);
    screens_vector4(ctx, s + ScriptedScene::colour_b, 1.0f, 1.0f, 1.0f, 1.0f);
    screens_vector4(ctx, s + ScriptedScene::colour_a, 0.2f, 0.2f, 0.2f, 1.0f);
    screens_vector4(ctx, s + ScriptedScene::colour_c, 1.0f, 1.0f, 1.0f, 1.0f);
    for (u32 i = 0; i < 3; ++i) st<u8>(ctx, s + ScriptedScene::colour_b8 + i, 0);  // no poll: three bytes
    st<u8>(ctx, s + ScriptedScene::colour_b8 + 3, 0x80);
    for (u32 i = 0; i < 3; ++i)  // no poll: three channels
        st<u8>(ctx, s + ScriptedScene::colour_a8 + i, screens_colour_byte(ld_f(ctx, s + ScriptedScene::colour_a + 4 * i), 255.0f));
    st<u8>(ctx, s + ScriptedScene::colour_a8 + 3, screens_colour_byte(ld_f(ctx, s + ScriptedScene::colour_a + 12), 128.0f));
    u32 block = call(ctx, func_00100670, self, scene_object_size);
    ScriptedScene::scene_object.set(ctx, s, block != 0 ? call(ctx, func_00174660, self, block, 1u) : 0u);
    call(ctx, func_00139590, self);
    ScriptedScene::streams.set(ctx, s, ld<u32>(ctx, call(ctx, func_00139590, self) + 20));
    for (u32 i = 0; i < ScriptedScene::resource_count; ++i) {
        poll(ctx);
        st<u32>(ctx, s + ScriptedScene::resources + 4 * i, 0);
    }
    call(ctx, func_00322000, self, 48u);
    call(ctx, func_001A0DE0, self, s);
    call(ctx, func_001A1D80, self, s);
    ScriptedScene::mode.set(ctx, s, 0);
    ScriptedScene::restart.set(ctx, s, 0);
    ScriptedScene::hide.set(ctx, s, 0);
    ScriptedScene::layout_tick.set(ctx, s, 0);
    ScriptedScene::music_repeat0.set(ctx, s, 1);
    ScriptedScene::music_repeat1.set(ctx, s, 1);
    ScriptedScene::phase.set(ctx, s, 3);
    Task::step.set(ctx, s, 0);
}

GUEST_FUNCTION_EU(0x001A6F00, 0xB0, func_001A6F00) {
    u32 s = arg<0>(ctx), index = arg<1>(ctx);
    u8 mode = (u8)arg<2>(ctx);
    u32 file = s + ScriptedScene::file;
    // The scene's file is given by its index: the file's +12 opens by name, and a name search for
    // an index finds nothing, so the script would never be read.
    call(ctx, func_00157510, self, file, index);
    u32 size = vcall(ctx, file, 16, 32, self);
    u32 buffer = call(ctx, func_00100320, self, size);
    if (buffer == 0) fatal(ctx, "scripted scene load (func_001A6F00): no memory for the %u-byte script of file %u", size, index);
    ScriptedScene::buffer.set(ctx, s, buffer);
    vcall(ctx, file, 16, 20, self, buffer, 0u, 0u);
    ScriptedScene::phase.set(ctx, s, 0);
    Task::step.set(ctx, s, 0);
    ScriptedScene::mode.set(ctx, s, mode);
    if (ScriptedScene::mode.get(ctx, s) == 0) {
        call(ctx, func_00138B20, self, 1u);
        call(ctx, func_002E1CD0, self, 255u);
        call(ctx, func_002E1C90, self, ld<u32>(ctx, s + 140));
    }
}

GUEST_FUNCTION_EU(0x001A7360, 0x2D0, func_001A7360) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) {
        ret(ctx, 0);
        return;
    }
    scene_tables(ctx, s);
    call(ctx, func_001A4270, self, s);
    scene_free_list(ctx, s + 124, self);
    scene_free_list(ctx, s + 128, self);
    for (u32 i = 0; i < ScriptedScene::resource_count; ++i) {
        poll(ctx);
        u32 at = s + ScriptedScene::resources + 4 * i;
        if (u32 r = ld<u32>(ctx, at); r != 0) {
            call(ctx, func_003219B0, self, ld<u32>(ctx, r + 8));
            call(ctx, func_003219B0, self, ld<u32>(ctx, r + 16));
            call(ctx, func_001004B0, self, r);
        }
        st<u32>(ctx, at, 0);
    }
    for (u32 i = 0; i < ScriptedScene::sprite_count; ++i) {
        poll(ctx);
        u32 at = s + ScriptedScene::pending_sprites + 4 * i;
        if (u32 sprite = ld<u32>(ctx, at); sprite != 0) {
            call(ctx, func_001A9A10, self, sprite);
            call(ctx, func_001004B0, self, sprite);
        }
        st<u32>(ctx, at, 0);
    }
    if (u32 list = ScriptedScene::pictures.get(ctx, s); list != 0) {
        call(ctx, func_00100430, self, ld<u32>(ctx, list + 8) - 16);
        call(ctx, func_001004B0, self, list);
        ScriptedScene::pictures.set(ctx, s, 0);
    }
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        u32 at = s + ScriptedScene::banks + 4 * i;
        if (u32 bank = ld<u32>(ctx, at); bank != 0) {
            vcall(ctx, bank, 72, 8, self, 1u);
            st<u32>(ctx, at, 0);
        }
    }
    call(ctx, func_00321FC0, self);
    call(ctx, func_001575C0, self, s + ScriptedScene::file, -1);
    call(ctx, func_001CB1F0, self, s, 0u);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, s);
    ret(ctx, s);
}

}  // namespace guest
