// The scene's builder: the selection state, then the render record and the two side views when
// the creating mode has not given its own, and the fade panel.
#include "guest/character_select/character_select.h"
#include "guest/scene_setup/scene_setup.h"

namespace guest {

// Builds a select scene in guest memory, with one shared body for both releases. Each entry point
// passes its release's view table, fade depth address and name for failure messages to
// select_build. That runs the state set-up first, then fills only the render record and view slots
// still zero, setting ownership bits for what it allocates. The fade panel is allocated on every
// call, and the repeat timers are set last. Each view is constructed first and given its node
// parts afterwards.
GUEST_DECLARE2(func_0017C070, 0x0017C070, 0x0017CF70);
GUEST_DECLARE_JP(func_001797F0);
GUEST_DECLARE_JP(func_001797E0);
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // RenderPacketRecord constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packet set-up
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // the point (0, 0, 0, 1)
GUEST_DECLARE2(func_00178910, 0x00178910, 0x00179800);
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);
GUEST_DECLARE2(func_00162490, 0x00162490, 0x00163090);
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE2(func_00178800, 0x00178800, 0x001796D0);  // ScreenFade constructor
GUEST_DECLARE2(func_00178760, 0x00178760, 0x00179630);
GUEST_DECLARE2(func_0030D290, 0x0030D290, 0x00312190);  // sprite-control reset

// Byte sizes of the guest allocations. The view's must reach past the last word written here, the
// part count at +1544, which ends at 1548.
constexpr u32 builder_render_size = 32, builder_view_size = 1552, builder_node_size = 496;

// A zero result goes to fatal with the requester's name and the size, so callers use the address
// without a check of their own.
static u32 builder_alloc(GuestContext* ctx, GuestFunction alloc, u32 bytes, const char* what, const char* who, u32 self) {
    u32 m = call(ctx, alloc, self, bytes);
    if (m == 0) fatal(ctx, "%s: no memory for a %u-byte %s", who, bytes, what);
    return m;
}

u32 select_view_new(GuestContext* ctx, const SelectViewRelease& r, const char* who, u32 self) {
    u32 v = builder_alloc(ctx, func_00100670, builder_view_size, "side view", who, self);
    call(ctx, func_00161C20, self, v, 0x3000u, 150u, 150u, 150u);
    // These three words go in after the constructor call, so they replace whatever it left at
    // those offsets.
    st<u32>(ctx, v + 176, r.vt_main);
    st<u32>(ctx, v + 196, r.vt_second);
    st<u32>(ctx, v + 1072, r.vt_node_base);
    // Four points, at +1440, +1456, +1472 and +1488, 16 bytes apart.
    for (u32 at = 1440; at <= 1488; at += 16) {
        poll(ctx);
        call(ctx, func_00149480, self, v + at);
    }
    call(ctx, func_00178910, self, v + 1512);
    st<u32>(ctx, v + 1424, 0);
    st<u8>(ctx, v + 1428, 0);
    // The same four values the constructor was given above, kept again in the view's own fields;
    // change both together.
    st<u32>(ctx, v + 1524, 0x3000);
    st<u32>(ctx, v + 1528, 150);
    st<u32>(ctx, v + 1532, 150);
    st<u32>(ctx, v + 1536, 150);
    call(ctx, func_001624B0, self, v, 1u);
    st<u32>(ctx, v + 1504, 0);
    // No part array yet. select_view_parts fills this word, so it must run after this function.
    st<u32>(ctx, v + 1540, 0);
    st<u32>(ctx, v + 1432, 0);
    call(ctx, func_00162490, self, v, 0u);
    // The angle is a guest address, and zero skips the step. The inner call yields v + 784 and the
    // outer one writes at +48 from there, so the word lands at v + 832.
    if (r.angle != 0) call(ctx, func_001797E0, self, call(ctx, func_001797F0, self, v), r.angle);
    return v;
}

// The view's node parts, each a system root node appended to the view's node array.
void select_view_parts(GuestContext* ctx, u32 v, u32 count, const SelectViewRelease& r, const char* who, u32 self) {
    // The count sits beside the array pointer at +1540. With a count of 3 the array takes 12
    // bytes.
    st<s32>(ctx, v + 1544, (s32)count);
    u32 parts = builder_alloc(ctx, func_00100530, 4 * count, "node pointer array", who, self);
    st<u32>(ctx, v + 1540, parts);
    for (u32 k = 0; k < count; ++k) {
        poll(ctx);
        u32 node = builder_alloc(ctx, func_00100670, builder_node_size, "view node", who, self);
        system_root_node_build(ctx, node, 100u, 100u, 100u, self);
        st<u32>(ctx, parts + 4 * k, node);
        u32 nodes = ld<u32>(ctx, v + 560);
        // The insert position is read again from the array on each pass, so each node goes in at
        // the position current then.
        call(ctx, func_002AB090, self, nodes, node, ld<u32>(ctx, nodes + 16));
    }
}

static void select_build(GuestContext* ctx, const SelectViewRelease& views, u32 fade_depth, const char* who, u32 self) {
    u32 s = arg<0>(ctx);
    call(ctx, func_0017C070, self, s, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    // Cleared before the slots are tested, because the steps below only add bits with OR.
    SelectScene::owned.set(ctx, s, 0);
    if (SelectScene::render_record.get(ctx, s) == 0) {
        u32 r = builder_alloc(ctx, func_00100670, builder_render_size, "render record", who, self);
        call(ctx, func_0014FE60, self, r);
        SelectScene::render_record.set(ctx, s, r);
        call(ctx, func_0014FCE0, self, r, 512u, 512u, 0u, 1u);
        SelectScene::owned.set(ctx, s, SelectScene::owned.get(ctx, s) | SelectScene::own_render);
    }
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        // Side 0 uses the word at s + 344 and side 1 the word at s + 348.
        u32 at = s + 344 + 4 * side;
        // A view already in the slot is left wholly alone: it gets no parts, no byte at +228 and
        // no ownership bit.
        if (ld<u32>(ctx, at) != 0) continue;
        u32 v = select_view_new(ctx, views, who, self);
        st<u32>(ctx, at, v);
        select_view_parts(ctx, v, 3, views, who, self);
        st<u8>(ctx, v + 228, 1);
        SelectScene::owned.set(ctx, s, SelectScene::owned.get(ctx, s) | SelectScene::own_views);
    }
    u32 panel = builder_alloc(ctx, func_00100670, FadePanel::size, "fade panel", who, self);
    call(ctx, func_00178800, self, panel + FadePanel::fade);
    call(ctx, func_00178760, self, panel + FadePanel::element, 1u);
    SelectScene::fade_panel.set(ctx, s, panel);
    u32 target = ld<u32>(ctx, system_object(ctx) + 8);
    // A zero target is passed on as zero, not as 672. The last argument is the release's depth
    // value less 1.0.
    call(ctx, func_0030D290, self, panel, target != 0 ? target + 672 : 0u, fsub(ld_f(ctx, fade_depth), 1.0f));
    SelectScene::repeat_timer1.set(ctx, s, 0.0f);
    SelectScene::repeat_timer0.set(ctx, s, 0.0f);
    SelectScene::repeat_delay.set(ctx, s, 15.0f);
    SelectScene::repeat_interval.set(ctx, s, SelectScene::repeat_interval_bits);
}

GUEST_FUNCTION_EU(0x00178330, 0x2D0, func_00178330) {
    select_build(ctx, select_views_eu, fade_depth_base.eu, "select builder (func_00178330)", self);
}
// Keeps the European function's name under the Japanese address, so the message string is what
// tells the two apart in a failure.
GUEST_FUNCTION_JP(0x001791E0, 0x2F0, func_00178330) {
    select_build(ctx, select_views_jp, fade_depth_base.jp, "select builder (func_001791E0)", self);
}

// The view transform record of a LayoutView, in the select file of the Japanese release (the
// European release has it with the screen classes).
GUEST_FUNCTION_JP(0x001797F0, 0x10, func_001797F0) { ret(ctx, arg<0>(ctx) + 784); }

// The view angle: word +48 of a view transform record, copied bit for bit and left in $f0.
GUEST_FUNCTION_JP(0x001797E0, 0x10, func_001797E0) {
    // Read as an integer so that no float conversion can alter the bits; u2f only reinterprets
    // them for the return.
    u32 v = ld<u32>(ctx, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 48, v);
    ret_f(ctx, u2f(v));
}

}  // namespace guest
