// The emitter holder object: a factory-family node holding one 64-particle emitter part.
#include "guest/common_object_core/common_object_core.h"
#include "guest/drawables/drawables.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE2(func_001B50F0, 0x001B50F0, 0x001B6520);  // part list append
GUEST_DECLARE_EU(func_001B56D0);  // part list clear
GUEST_DECLARE2(func_001B5750, 0x001B5750, 0x001B6B80);  // part list reset
GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE_EU(func_001EA620);  // blend preset
GUEST_DECLARE_EU(func_002049E0);  // emitter part base destructor
GUEST_DECLARE_EU(func_00222680);  // emitter set-up
GUEST_DECLARE_EU(func_002409D0);  // node destructor

GUEST_FUNCTION_EU(0x002BBB30, 0x140, func_002BBB30) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    // The launcher element's levels: its own tables, then its drawable part's.
    st<u32>(ctx, o + 144, LauncherElement::vt_element);
    st<u32>(ctx, o + 172, LauncherElement::vt_element_second);
    vcall(ctx, o, 144, 52, self);
    u32 part = o + LauncherElement::drawable;
    drawable_store_vtables(ctx, part, LauncherElement::vt_drawable);
    call(ctx, func_002049E0, self, part, 0u);
    st<u32>(ctx, o + 144, FactoryObject::vt_factory);
    st<u32>(ctx, o + 172, FactoryObject::vt_factory_second);
    vcall(ctx, o, 144, 52, self);
    st<u32>(ctx, o + 172, ClockNode::vt_node);
    vcall(ctx, o + 160, 12, 20, self);
    st<u32>(ctx, o + 172, ClockNode::vt_link);
    call(ctx, func_002409D0, self, o, 0u);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002BBC70, 0x40, func_002BBC70) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B56D0, self, o);
    vcall(ctx, o + LauncherElement::drawable, 8, 76, self);
}

GUEST_FUNCTION_EU(0x002BBCB0, 0xA0, func_002BBCB0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    Frame f(ctx, 0x30);
    u32 particle = f.at(0x10);
    const u32 bits[4] = {0x3C800000, 0x3EFC0000, 0x3F7C0000, 0x3C000000};
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, particle + 4 * i, bits[i]);  // no poll: four floats
    call(ctx, func_00222680, self, o + LauncherElement::drawable, 64u, particle, 15.0f, 4.0f, 1.0f, 120.0f, 60.0f);
    call(ctx, func_001EA620, self, o + LauncherElement::drawable, 40u);
    call(ctx, func_001EA540, self, o + 448);
    call(ctx, func_001B50F0, self, o, o + LauncherElement::drawable);
}

}  // namespace guest
