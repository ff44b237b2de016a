// The scene's builder: the selection state, then the render record and the two side views when
// the creating mode has not given its own, and the fade panel.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE_EU(func_0017C070);
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // RenderPacketRecord constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packet set-up
GUEST_DECLARE_EU(func_00161C20);  // LayoutScreen constructor
GUEST_DECLARE_EU(func_00149480);  // the point (0, 0, 0, 1)
GUEST_DECLARE_EU(func_00178910);
GUEST_DECLARE_EU(func_001624B0);
GUEST_DECLARE_EU(func_00162490);
GUEST_DECLARE_EU(func_002A36E0);  // node class constructor
GUEST_DECLARE_EU(func_002AB2A0);  // PointerArray initialisation
GUEST_DECLARE_EU(func_002A59A0);
GUEST_DECLARE_EU(func_002A35D0);  // node attachment
GUEST_DECLARE_EU(func_002AB090);  // PointerArray insert
GUEST_DECLARE_EU(func_00178800);  // ScreenFade constructor
GUEST_DECLARE_EU(func_00178760);
GUEST_DECLARE_EU(func_0030D290);  // sprite-control reset

constexpr u32 builder_render_size = 32, builder_view_size = 1552, builder_node_size = 496;
constexpr u32 builder_fade_depth = 0x00495038;

static u32 builder_alloc(GuestContext* ctx, GuestFunction alloc, u32 bytes, const char* what, const char* who, u32 self) {
    u32 m = call(ctx, alloc, self, bytes);
    if (m == 0) fatal(ctx, "%s: no memory for a %u-byte %s", who, bytes, what);
    return m;
}

static constexpr const char* builder_who = "select builder (func_00178330)";

u32 select_view_new(GuestContext* ctx, const char* who, u32 self) {
    u32 v = builder_alloc(ctx, func_00100670, builder_view_size, "side view", who, self);
    call(ctx, func_00161C20, self, v, 0x3000u, 150u, 150u, 150u);
    st<u32>(ctx, v + 176, 0x004CAED0);
    st<u32>(ctx, v + 196, 0x004CAEE0);
    st<u32>(ctx, v + 1072, 0x004CAF08);
    for (u32 at = 1440; at <= 1488; at += 16) {
        poll(ctx);
        call(ctx, func_00149480, self, v + at);
    }
    call(ctx, func_00178910, self, v + 1512);
    st<u32>(ctx, v + 1424, 0);
    st<u8>(ctx, v + 1428, 0);
    st<u32>(ctx, v + 1524, 0x3000);
    st<u32>(ctx, v + 1528, 150);
    st<u32>(ctx, v + 1532, 150);
    st<u32>(ctx, v + 1536, 150);
    call(ctx, func_001624B0, self, v, 1u);
    st<u32>(ctx, v + 1504, 0);
    st<u32>(ctx, v + 1540, 0);
    st<u32>(ctx, v + 1432, 0);
    call(ctx, func_00162490, self, v, 0u);
    return v;
}

// The view's node parts, each a system root node appended to the view's node array.
void select_view_parts(GuestContext* ctx, u32 v, u32 count, const char* who, u32 self) {
    st<s32>(ctx, v + 1544, (s32)count);
    u32 parts = builder_alloc(ctx, func_00100530, 4 * count, "node pointer array", who, self);
    st<u32>(ctx, v + 1540, parts);
    for (u32 k = 0; k < count; ++k) {
        poll(ctx);
        u32 node = builder_alloc(ctx, func_00100670, builder_node_size, "view node", who, self);
        call(ctx, func_002A36E0, self, node, 100u, 100u, 100u);
        st<u32>(ctx, node + SystemRootNode::core, node + SystemRootNode::array);
        call(ctx, func_002AB2A0, self, node + SystemRootNode::array, 16u, 0u);
        call(ctx, func_002A59A0, self, node + SystemRootNode::member);
        st<u32>(ctx, node + 480, node + SystemRootNode::core);
        st<u32>(ctx, node + 144, SystemRootNode::vt_root_node);
        call(ctx, func_002A35D0, self, node, node + SystemRootNode::member);
        st<u32>(ctx, parts + 4 * k, node);
        u32 nodes = ld<u32>(ctx, v + 560);
        call(ctx, func_002AB090, self, nodes, node, ld<u32>(ctx, nodes + 16));
    }
}

GUEST_FUNCTION_EU(0x00178330, 0x2D0, func_00178330) {
    u32 s = arg<0>(ctx);
    call(ctx, func_0017C070, self, s, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    SelectScene::owned.set(ctx, s, 0);
    if (SelectScene::render_record.get(ctx, s) == 0) {
        u32 r = builder_alloc(ctx, func_00100670, builder_render_size, "render record", builder_who, self);
        call(ctx, func_0014FE60, self, r);
        SelectScene::render_record.set(ctx, s, r);
        call(ctx, func_0014FCE0, self, r, 512u, 512u, 0u, 1u);
        SelectScene::owned.set(ctx, s, SelectScene::owned.get(ctx, s) | SelectScene::own_render);
    }
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 at = s + 344 + 4 * side;
        if (ld<u32>(ctx, at) != 0) continue;
        u32 v = select_view_new(ctx, builder_who, self);
        st<u32>(ctx, at, v);
        select_view_parts(ctx, v, 3, builder_who, self);
        st<u8>(ctx, v + 228, 1);
        SelectScene::owned.set(ctx, s, SelectScene::owned.get(ctx, s) | SelectScene::own_views);
    }
    u32 panel = builder_alloc(ctx, func_00100670, FadePanel::size, "fade panel", builder_who, self);
    call(ctx, func_00178800, self, panel + FadePanel::fade);
    call(ctx, func_00178760, self, panel + FadePanel::element, 1u);
    SelectScene::fade_panel.set(ctx, s, panel);
    u32 target = ld<u32>(ctx, system_object(ctx) + 8);
    call(ctx, func_0030D290, self, panel, target != 0 ? target + 672 : 0u, fsub(ld_f(ctx, builder_fade_depth), 1.0f));
    SelectScene::repeat_timer1.set(ctx, s, 0.0f);
    SelectScene::repeat_timer0.set(ctx, s, 0.0f);
    SelectScene::repeat_delay.set(ctx, s, 15.0f);
    SelectScene::repeat_interval.set(ctx, s, SelectScene::repeat_interval_bits);
}

}  // namespace guest
