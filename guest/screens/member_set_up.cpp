// The scripted scene's member set-up, the last step of its constructor: the full-screen layout,
// the layout object, the two 3D layers with their light sets, the picture list, and the default
// of every other field.
#include "guest/character_select/side_panel_view.h"
#include "guest/layout/layout_view.h"
#include "guest/screens/screens.h"
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // game heap: allocate an array block
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // a four-float vector
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE_EU(func_0016EE00);  // layout object constructor
GUEST_DECLARE_EU(func_0016EBC0);
GUEST_DECLARE2(func_0017EAB0, 0x0017EAB0, 0x0017F9F0);  // KindParamW1 destructor
GUEST_DECLARE2(func_00177FB0, 0x00177FB0, 0x00178E60);  // directional parameter destructor
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE_EU(func_001A8000);
GUEST_DECLARE_EU(func_001A7FF0);
GUEST_DECLARE_EU(func_001A7FD0);
GUEST_DECLARE_EU(func_001A7F70);
GUEST_DECLARE_EU(func_001A7F20);
GUEST_DECLARE_EU(func_001A7EE0);
GUEST_DECLARE_EU(func_001A7E80);
GUEST_DECLARE_EU(func_001A7E50);
GUEST_DECLARE_EU(func_001A7E20);
GUEST_DECLARE_JP(func_001797E0);  // the view's +48 float from an address
GUEST_DECLARE_JP(func_001797F0);  // a LayoutScreen's view transform member

namespace {
constexpr u32 members_names_a = 0x00495A10, members_names_b = 0x004958A0;
constexpr u32 members_view_float_jp = sdk_gp.jp - 32276;  // the Japanese small-data float, gp-32276
KV_INLINE u32 members_node_ctor() { return rel(0x001A7E10u, 0x001A9240u); }
constexpr u32 members_layout_size = 1424, members_object_size = 352, members_node_size = 496;

// Every member the set-up builds is used right after without a test.
u32 members_alloc(GuestContext* ctx, GuestFunction alloc, u32 bytes, const char* what, u32 self) {
    u32 m = call(ctx, alloc, self, bytes);
    if (m == 0) fatal(ctx, "scripted scene member set-up (func_001A7630): no memory for a %u-byte %s", bytes, what);
    return m;
}

u32 members_layer(GuestContext* ctx, u32 flags, u32 self) {
    u32 l = members_alloc(ctx, func_00100670, SidePanelView::size, "layout layer", self);
    side_panel_view_build(ctx, l, flags, 100, self);
    // The Japanese layers also set their view transform's +48 float.
    if (is_jp()) call(ctx, func_001797E0, self, call(ctx, func_001797F0, self, l), members_view_float_jp);
    return l;
}

// A directional light from above-front in white and a grey ambient light.
void members_lights(GuestContext* ctx, u32 l, u32 self) {
    u32 s = members_alloc(ctx, func_00100670, LayerLightSet::size, "light set", self);
    call(ctx, func_001A8000, self, s);
    SidePanelView::effects.set(ctx, l, s);
    const char* names = "the light set's entry names";
    call(ctx, func_001A7FF0, self, s, 0u, eu_data(ctx, members_names_a, names), rel(245u, 275u), eu_data(ctx, members_names_b, names));
    call(ctx, func_001A7FD0, self, s);
    SidePanelView::effects_borrowed.set(ctx, l, 0);
    Frame f(ctx, 0xC0);
    u32 c1 = f.at(0x00), d = f.at(0x10), dir = f.at(0x20), c2 = f.at(0x60), amb = f.at(0x70);
    call(ctx, func_0013E630, self, c1, 1.0f, 1.0f, 1.0f, 1.0f);
    call(ctx, func_0013E630, self, d, 0.0f, 0.76f, -0.76f, 1.0f);
    call(ctx, func_001A7F70, self, dir, c1, d);
    call(ctx, func_001A7F20, self, s, dir, 0u);
    call(ctx, func_001A7EE0, self, s, 1u, 0u);
    call(ctx, func_0013E630, self, c2, 0.4f, 0.4f, 0.4f, 1.0f);
    call(ctx, func_001A7E80, self, amb, c2);
    call(ctx, func_001A7E50, self, s, amb);
    call(ctx, func_001A7E20, self, s, 1u);
    call(ctx, func_0017EAB0, self, amb, -1);
    call(ctx, func_00177FB0, self, dir, -1);
    LayoutView::active.set(ctx, l, 1);
}

void members_layer_node(GuestContext* ctx, u32 m, u32 self) {
    SidePanelView::part_count.set(ctx, m, 1);
    u32 array = members_alloc(ctx, func_00100530, 4, "node pointer array", self);
    SidePanelView::parts.set(ctx, m, array);
    u32 n = members_alloc(ctx, func_00100670, members_node_size, "layer node", self);
    system_root_node_build(ctx, n, 100u, 100u, 100u, self);
    st<u32>(ctx, array, n);
    u32 nodes = ld<u32>(ctx, m + 560);
    call(ctx, func_002AB090, self, nodes, n, ld<u32>(ctx, nodes + 16));
}

void members_picture_list(GuestContext* ctx, u32 s, u32 self) {
    u32 p = members_alloc(ctx, func_00100670, PictureList::size, "picture list", self);
    st<u16>(ctx, p + 24, 0);
    st<u32>(ctx, p + 28, 0);
    u32 block = members_alloc(ctx, func_00100530, 16 + PictureList::node_size * PictureList::node_count, "picture node array", self);
    u32 nodes = call(ctx, func_00102580, self, block, members_node_ctor(), 0u, PictureList::node_size, PictureList::node_count);
    PictureList::nodes.set(ctx, p, nodes);
    PictureList::capacity.set(ctx, p, PictureList::node_count);
    PictureList::count.set(ctx, p, 0);
    for (u32 i = 0; i < PictureList::node_count; ++i) {
        poll(ctx);
        u32 n = nodes + PictureList::node_size * i;
        st<u8>(ctx, n, 0);
        st<u32>(ctx, n + 4, 0);
        st<u32>(ctx, n + 8, 0);
    }
    st<u8>(ctx, p + PictureList::sentinel, 1);
    st<u32>(ctx, p + 20, p + PictureList::sentinel);
    st<u32>(ctx, p + 16, p + PictureList::sentinel);
    ScriptedScene::pictures.set(ctx, s, p);
}

void members_clear(GuestContext* ctx, u32 s, u32 from, u32 words) {
    for (u32 i = 0; i < words; ++i) {
        poll(ctx);
        st<u32>(ctx, s + from + 4 * i, 0);
    }
}
}  // namespace

GUEST_FUNCTION2(0x001A7E10, 0x10, 0x001A9240, 0x10, func_001A7E10) {
    u32 n = arg<0>(ctx);
    st<u16>(ctx, n + 12, 0);
    st<u32>(ctx, n + 16, 0);
    ret(ctx, n);
}

// The Japanese set-up also sets each layer's view float and passes 275 to the light set's entry
// set-up. Its size is the distance to the node constructor, which follows it in both programs.
GUEST_FUNCTION2(0x001A7630, 0x7E0, 0x001A8A30, 0x810, func_001A7630) {
    u32 s = arg<0>(ctx);
    st<u8>(ctx, s + 848, 0);
    u32 screen = members_alloc(ctx, func_00100670, members_layout_size, "layout screen", self);
    call(ctx, func_00161C20, self, screen, 0x2000u, 100u, 100u, 100u);
    st<u32>(ctx, s + 852, screen);
    st<u8>(ctx, screen + 228, 1);
    u32 object = members_alloc(ctx, func_00100670, members_object_size, "layout object", self);
    call(ctx, func_0016EE00, self, object);
    st<u32>(ctx, s + 160, object);
    call(ctx, func_0016EBC0, self, object, 1u);
    st<u32>(ctx, s + 140, ld<u32>(ctx, object + 36));
    u32 l = members_layer(ctx, 0x3000, self);
    st<u32>(ctx, s + 856, l);
    members_lights(ctx, l, self);
    u32 m = members_layer(ctx, 0xE000, self);
    st<u32>(ctx, s + 860, m);
    members_layer_node(ctx, m, self);
    members_lights(ctx, m, self);

    st<u32>(ctx, s + 864, 0);
    ScriptedScene::gate.set(ctx, s, 1);
    st<s32>(ctx, s + 1868, -1);
    st<s32>(ctx, s + 148, -1);
    st<u8>(ctx, s + 156, 0);
    for (u32 b = 0; b < 3; ++b) {
        poll(ctx);
        st<u32>(ctx, s + ScriptedScene::banks + 4 * b, 0);
        for (u32 i = 0; i < 8; ++i) st<s32>(ctx, s + 336 + 96 * b + 12 * i, -1);  // no poll: eight slots
    }
    ScriptedScene::streams.set(ctx, s, 0);
    st<u16>(ctx, s + 636, 0);
    st<u16>(ctx, s + 638, 0);
    st_f(ctx, s + 672, 1.0f);
    st_f(ctx, s + 676, 1.0f);
    static constexpr u32 none[] = {640, 644, 648, 652, 656, 660, 680, 684};
    for (u32 at : none) st<s32>(ctx, s + at, -1);  // no poll: a fixed list
    members_picture_list(ctx, s, self);
    static constexpr u32 lists[] = {128, 124, 136, 132};
    for (u32 at : lists) st<u32>(ctx, s + at, 0);  // no poll: four words
    members_clear(ctx, s, ScriptedScene::pending_sprites, 2 * ScriptedScene::sprite_count);
    members_clear(ctx, s, ScriptedScene::resources, ScriptedScene::resource_count);
    static constexpr u32 bytes[] = {272, 280, 1088, 1089, 1090, 1092, 304, 305};
    for (u32 at : bytes) st<u8>(ctx, s + at, 0);  // no poll: a fixed list
    static constexpr u32 words[] = {300, 284, 288, 308, 276, 944, 1044, 868, 1068, 1028, 1048, 1052, 1056, 1032};
    for (u32 at : words) st<u32>(ctx, s + at, 0);  // no poll: a fixed list
    ScriptedScene::phase.set(ctx, s, 4);
    Task::step.set(ctx, s, 0);
    st<s32>(ctx, s + 844, -1);
    members_clear(ctx, s, 872, 8);
    members_clear(ctx, s, 904, 8);
    for (u32 k = 0; k < 4; ++k) st<s32>(ctx, s + 948 + 8 * k, -1);  // no poll: four entries
    st<s32>(ctx, s + 1036, -1);
}

}  // namespace guest
