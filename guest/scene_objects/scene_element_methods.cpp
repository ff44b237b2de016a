// The scene element object's methods (its element's colour, drawing, attaching to a scene and
// detaching, clearing and resetting its parts) and the this-adjusting entries of its parts'
// vtables.
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"
#include "guest/engine/pointer_array.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state
GUEST_DECLARE2(func_0014DAD0, 0x0014DAD0, 0x0014DCE0);  // element draw request
GUEST_DECLARE2(func_0014DB30, 0x0014DB30, 0x0014DD40);  // element: attach to the current scene
GUEST_DECLARE2(func_0014DCC0, 0x0014DCC0, 0x0014DED0);  // element: draw
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);  // element: packets from the colour
GUEST_DECLARE2(func_0014E1C0, 0x0014E1C0, 0x0014E3D0);  // element reset
GUEST_DECLARE2(func_0014E7D0, 0x0014E7D0, 0x0014E9E0);  // element: clear its word +144
GUEST_DECLARE2(func_00152AA0, 0x00152AA0, 0x001535F0);  // element list: leave the scene
GUEST_DECLARE2(func_00152AF0, 0x00152AF0, 0x00153640);  // element list: draw entry reset
GUEST_DECLARE2(func_001536F0, 0x001536F0, 0x00154240);  // element list step
GUEST_DECLARE_EU(func_001C5130);  // the element's draw entry answers 3
GUEST_DECLARE_EU(func_001C5A10);  // SceneElementObject destructor
GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE_EU(func_00240890);  // node: unlink the children
GUEST_DECLARE_EU(func_00240930);  // node: remove a child
GUEST_DECLARE_EU(func_00240980);  // node: add a last child
GUEST_DECLARE_EU(func_002A3210);  // scene: remove from its draw lists
GUEST_DECLARE_EU(func_002AAE30);  // pointer array: item
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array: insert
GUEST_DECLARE_EU(func_002BA4F0);  // element_colour
GUEST_DECLARE_EU(func_002BA520);  // set_element_colour
GUEST_DECLARE_EU(func_002BA550);  // draw_element
GUEST_DECLARE_EU(func_002BA5B0);  // detach_from_scene
GUEST_DECLARE_EU(func_002BA660);  // attach_to_scene
GUEST_DECLARE_EU(func_002BA7B0);  // clear_parts
GUEST_DECLARE_EU(func_002BA7F0);  // reset_parts

namespace {

KV_INLINE u32 se_element(GuestContext* ctx, u32 o) { return SceneElementObject::element.get(ctx, o); }
KV_INLINE u32 se_element_root(GuestContext* ctx, u32 o) { return ld<u32>(ctx, se_element(ctx, o) + 12); }
KV_INLINE u32 se_scene(GuestContext* ctx, u32 scene, u32 ra) {
    return scene != 0 ? scene : SystemObject::root_node.get(ctx, call(ctx, func_00139590, ra));
}

// An entry of a part's vtable: the register plus the part's offset word plus a constant, then
// the target with every other register as it was.
void se_adjust(GuestContext* ctx, Reg r, u32 offset_word, s32 constant) {
    u32 part = (u32)reg(ctx, r);
    set_reg(ctx, r, part + ld<u32>(ctx, part + offset_word) + (u32)constant);
}
}  // namespace

GUEST_FUNCTION_EU(0x002BA4F0, 0x30, func_002BA4F0) {
    u32 out = arg<0>(ctx), colour = se_element(ctx, arg<1>(ctx)) + 192;
    for (u32 k = 0; k < 16; k += 4) {  // no poll: one vector
        st<u32>(ctx, out + k, ld<u32>(ctx, colour + k));
    }
}

GUEST_FUNCTION_EU(0x002BA520, 0x30, func_002BA520) {
    u32 e = se_element(ctx, arg<0>(ctx)), from = arg<1>(ctx);
    for (u32 k = 0; k < 16; k += 4) {  // no poll: one vector
        st<u32>(ctx, e + 192 + k, ld<u32>(ctx, from + k));
    }
    call(ctx, func_0014DDB0, self, e);
}

GUEST_FUNCTION_EU(0x002BA550, 0x60, func_002BA550) {
    u32 o = arg<0>(ctx), pass_on = arg<1>(ctx);
    if (ld<u8>(ctx, se_element_root(ctx, o) + 8) != 0) return;
    vcall(ctx, o + SceneElementObject::test_state, 8, 16, self);
    call(ctx, func_0014DCC0, self, se_element(ctx, o), pass_on);
}

GUEST_FUNCTION_EU(0x002BA5B0, 0xB0, func_002BA5B0) {
    u32 o = arg<0>(ctx), scene = arg<1>(ctx);
    if (call(ctx, func_001419B0, self, se_element_root(ctx, o)) != 1) return;
    u32 node = SceneElementObject::node.get(ctx, o);
    u32 parent = SceneElementObject::parent.get(ctx, o);
    if (parent != 0) {
        call(ctx, func_00240930, self, parent, node);
        SceneElementObject::parent.set(ctx, o, 0);
    }
    scene = se_scene(ctx, scene, self);
    call(ctx, func_002A3210, self, scene, node);
    call(ctx, func_00152AA0, self, SceneElementObject::list.get(ctx, o), scene);
}

GUEST_FUNCTION_EU(0x002BA660, 0x150, func_002BA660) {
    u32 o = arg<0>(ctx), scene = arg<1>(ctx), parent = arg<2>(ctx);
    if (parent == 0) parent = default_parent_node;
    SceneElementObject::parent.set(ctx, o, parent);
    u32 node = SceneElementObject::node.get(ctx, o);
    call(ctx, func_00240980, self, parent, node);
    scene = se_scene(ctx, scene, self);
    u32 v = ld<u32>(ctx, se_element_root(ctx, o) + 4);
    s32 block = v == 2 ? 0 : v == 1 ? 2 : v == 0 ? 1 : -1;
    if (block >= 0) {
        u32 b = call(ctx, func_002AAE30, self, ld<u32>(ctx, scene + 208), (u32)block);
        u32 list = ld<u32>(ctx, b);
        call(ctx, func_002AB090, self, list, node, (u32)PointerArray::count.get(ctx, list));
    }
    call(ctx, func_00152AF0, self, SceneElementObject::list.get(ctx, o), scene, parent);
}

GUEST_FUNCTION_EU(0x002BA7B0, 0x40, func_002BA7B0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00240890, self, SceneElementObject::node.get(ctx, o), 0u);
    call(ctx, func_0014E7D0, self, se_element(ctx, o));
    call(ctx, func_001536F0, self, SceneElementObject::list.get(ctx, o));
}

GUEST_FUNCTION_EU(0x002BA7F0, 0x30, func_002BA7F0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_0014E1C0, self, se_element(ctx, o));
    call(ctx, func_001EA540, self, o + SceneElementObject::test_state);
}

// The entries of the parts' vtables.
GUEST_FUNCTION_EU(0x002BA820, 0x10, func_002BA820) {
    se_adjust(ctx, A0, 148, -304);
    jump(ctx, func_001C5A10);
}
GUEST_FUNCTION_EU(0x002BA830, 0x10, func_002BA830) {
    se_adjust(ctx, A0, 356, -96);
    jump(ctx, func_002BA7B0);
}
GUEST_FUNCTION_EU(0x002BA840, 0x10, func_002BA840) {
    se_adjust(ctx, A0, 356, -96);
    jump(ctx, func_002BA7F0);
}
GUEST_FUNCTION_EU(0x002BA850, 0x10, func_002BA850) {
    se_adjust(ctx, A0, 356, -96);
    jump(ctx, func_001C5A10);
}
GUEST_FUNCTION_EU(0x002BA860, 0x10, func_002BA860) {
    se_adjust(ctx, A0, 20, -68);
    jump(ctx, func_001C5130);
}
GUEST_FUNCTION_EU(0x002BA870, 0x10, func_002BA870) {
    se_adjust(ctx, A0, 20, 28);
    jump(ctx, func_0014DAD0);
}
GUEST_FUNCTION_EU(0x002BA880, 0x10, func_002BA880) {
    se_adjust(ctx, A0, 20, 28);
    jump(ctx, func_0014DB30);
}
GUEST_FUNCTION_EU(0x002BA890, 0x10, func_002BA890) {
    se_adjust(ctx, A0, 20, -68);
    jump(ctx, func_002BA7B0);
}
GUEST_FUNCTION_EU(0x002BA8A0, 0x10, func_002BA8A0) {
    se_adjust(ctx, A0, 20, -68);
    jump(ctx, func_001C5A10);
}
GUEST_FUNCTION_EU(0x002BA8B0, 0x10, func_002BA8B0) {
    se_adjust(ctx, A1, 280, -464);
    jump(ctx, func_002BA4F0);
}
GUEST_FUNCTION_EU(0x002BA8C0, 0x10, func_002BA8C0) {
    se_adjust(ctx, A0, 280, -464);
    jump(ctx, func_002BA520);
}
GUEST_FUNCTION_EU(0x002BA8D0, 0x10, func_002BA8D0) {
    se_adjust(ctx, A0, 280, -464);
    jump(ctx, func_001C5130);
}
GUEST_FUNCTION_EU(0x002BA8E0, 0x10, func_002BA8E0) {
    se_adjust(ctx, A0, 280, -464);
    jump(ctx, func_002BA5B0);
}
GUEST_FUNCTION_EU(0x002BA8F0, 0x10, func_002BA8F0) {
    se_adjust(ctx, A0, 280, -464);
    jump(ctx, func_002BA660);
}
GUEST_FUNCTION_EU(0x002BA900, 0x10, func_002BA900) {
    se_adjust(ctx, A0, 280, -464);
    jump(ctx, func_002BA7B0);
}
GUEST_FUNCTION_EU(0x002BA910, 0x10, func_002BA910) {
    se_adjust(ctx, A0, 280, -464);
    jump(ctx, func_001C5A10);
}
GUEST_FUNCTION_EU(0x002BA920, 0x10, func_002BA920) {
    se_adjust(ctx, A0, 416, -752);
    jump(ctx, func_002BA550);
}
GUEST_FUNCTION_EU(0x002BA930, 0x10, func_002BA930) {
    se_adjust(ctx, A0, 416, -752);
    jump(ctx, func_001C5A10);
}

}  // namespace guest
