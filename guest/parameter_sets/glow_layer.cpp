// The screen glow's layer and the handle its owners hold: create with the default parameters,
// change them, hide or show, stop, wait until the strips' draw entries are free, delete.
#include "guest/engine/engine.h"
#include "guest/engine/pointer_array.h"
#include "guest/frame_core/frame_core.h"
#include "guest/parameter_sets/parameter_sets.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour: set alpha
GUEST_DECLARE_EU(func_002A0970);  // RenderLayer constructor
GUEST_DECLARE_EU(func_002A08E0);  // RenderLayer destructor
GUEST_DECLARE_EU(func_002A0780);  // set viewport
GUEST_DECLARE2(func_002A0330, 0x002A0330, 0x002A3280);  // unregister a layer
GUEST_DECLARE_EU(func_002AAE80);  // pointer array: empty
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array: insert
GUEST_DECLARE_EU(func_003B7B10);
GUEST_DECLARE_EU(func_003B7C40);
GUEST_DECLARE_EU(func_003B8000);  // glow filter layout
GUEST_DECLARE_EU(func_003B8440);  // glow filter set-up
GUEST_DECLARE_EU(func_003B8AB0);  // glow filter constructor

namespace {

u32 engine_object(GuestContext* ctx) { return ld<u32>(ctx, engine_object_ptr); }

u32 strip_root(GuestContext* ctx, u32 filter, u32 i) {
    return GlowFilter::strip_root.get(ctx, GlowFilter::strips.get(ctx, filter) + GlowFilter::strip_size * i);
}

// Take the glow off the screen: no drawables, the strips' draw entries stamped for release, the
// layer inactive and unregistered.
void stop_glow(GuestContext* ctx, u32 list, u32 ra) {
    call(ctx, func_002AAE80, ra, LayerItem::packets.get(ctx, list));
    u32 filter = ObjectList::filter.get(ctx, list);
    if (filter && GlowFilter::strips.get(ctx, filter)) {
        for (u32 i = 0; i < GlowFilter::strip_count.get(ctx, filter); ++i) {
            poll(ctx);
            u32 root = strip_root(ctx, filter, i);
            if (call(ctx, func_001419B0, ra, root) != 1) continue;
            RootObject::state.set(ctx, root, 2);
            RootObject::stamp.set(ctx, root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, ra)));
        }
    }
    LayerItem::enabled.set(ctx, list, 0);
    call(ctx, func_002A0330, ra, engine_object(ctx), list);
}

}  // namespace

GUEST_FUNCTION_EU(0x003B7C20, 0x20, func_003B7C20) {
    u32 handle = arg<0>(ctx);
    ObjectListHandle::vptr.set(ctx, handle, ObjectListHandle::vt);
    ObjectListHandle::list.set(ctx, handle, 0);
    ret(ctx, handle);
}

GUEST_FUNCTION_EU(0x003B7B50, 0xD0, func_003B7B50) {
    u32 handle = arg<0>(ctx);
    u32 list = call(ctx, func_00100670, self, ObjectList::size);
    if (list) {
        call(ctx, func_002A0970, self, list, engine_object(ctx), ObjectList::packet_capacity);
        LayerItem::vtable.set(ctx, list, ObjectList::vt);
        ObjectList::filter.set(ctx, list, 0);
    }
    ObjectListHandle::list.set(ctx, handle, list);
    if (!list) return;  // the set-up would work on the missing layer
    Frame f(ctx, 0x40);
    u32 threshold = f.at(0x10), glow = f.at(0x20);
    const f32 tc[4] = {1.0f, 1.0f, 1.0f, 0.18f}, gc[4] = {1.0f, 1.0f, 1.0f, 0.24f};
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        st_f(ctx, threshold + 4 * k, tc[k]);
        st_f(ctx, glow + 4 * k, gc[k]);
    }
    call(ctx, func_003B7C40, self, list, (u32)4, threshold, glow, 2.5f, 0.8f, 0.5f, 0.5f);
}

// $a0 the layer, $a1 the rings, $a2/$a3 the threshold and glow colours; $f12-$f15 step, falloff,
// work scale x and y.
GUEST_FUNCTION_EU(0x003B7C40, 0x190, func_003B7C40) {
    u32 list = arg<0>(ctx), rings = arg<1>(ctx) & 0xFFFF, tc = arg<2>(ctx), gc = arg<3>(ctx);
    f32 step = arg_f<0>(ctx), falloff = arg_f<1>(ctx), kx = arg_f<2>(ctx), ky = arg_f<3>(ctx);
    Frame f(ctx, 0x60);
    u32 rect = f.at(0x10), tcopy = f.at(0x20), gcopy = f.at(0x30);
    glow_copy16(ctx, rect, engine_object(ctx) + LayerItem::rectangle);
    vcall(ctx, list, LayerItem::vtable.offset, ObjectList::slot_packet_setup, self);
    call(ctx, func_002A0780, self, list, rect);
    if (u32 packet = LayerItem::frame_packet.get(ctx, list)) st<u8>(ctx, packet + 324, 0);
    LayerItem::enabled.set(ctx, list, 1);
    u32 block = call(ctx, func_00100670, self, GlowFilter::size);
    u32 filter = block ? call(ctx, func_003B8AB0, self, block) : 0;
    ObjectList::filter.set(ctx, list, filter);
    if (!filter) return;
    glow_copy16(ctx, tcopy, tc);
    glow_copy16(ctx, gcopy, gc);
    call(ctx, func_003B8440, self, filter, rings, tcopy, gcopy, step, falloff, kx, ky);
    if (GlowFilter::strips.get(ctx, filter)) {
        for (u32 i = 0; i < GlowFilter::strip_count.get(ctx, filter); ++i) {
            poll(ctx);
            u32 root = strip_root(ctx, filter, i);
            RootObject::hidden.set(ctx, root, 0);
            RootObject::state.set(ctx, root, 1);
        }
    }
    u32 drawables = LayerItem::packets.get(ctx, list);
    call(ctx, func_002AB090, self, drawables, filter, PointerArray::count.get(ctx, drawables));
}

// $a0 the handle, $a1 the active rings; $f12-$f15 threshold alpha, glow alpha, step, falloff.
GUEST_FUNCTION_EU(0x003B79C0, 0x150, func_003B79C0) {
    u32 handle = arg<0>(ctx), active = arg<1>(ctx) & 0xFFFF;
    f32 threshold_alpha = arg_f<0>(ctx), glow_alpha = arg_f<1>(ctx), step = arg_f<2>(ctx), falloff = arg_f<3>(ctx);
    u32 list = ObjectListHandle::list.get(ctx, handle);
    if (!list) return;
    u32 g = ObjectList::filter.get(ctx, list);
    if (!g) return;  // a layer whose filter could not be made has nothing to change
    Frame f(ctx, 0x60);
    u32 tc = f.at(0x10), gc = f.at(0x20), tc2 = f.at(0x30), gc2 = f.at(0x40);
    glow_copy16(ctx, tc, g + GlowFilter::threshold_colour);
    glow_copy16(ctx, gc, g + GlowFilter::glow_colour);
    call(ctx, func_00162CD0, self, tc, threshold_alpha);
    call(ctx, func_00162CD0, self, gc, glow_alpha);
    glow_copy16(ctx, g + GlowFilter::threshold_colour, tc);
    glow_copy16(ctx, g + GlowFilter::glow_colour, gc);
    GlowFilter::active_rings.set(ctx, g, (u16)active);
    GlowFilter::step.set(ctx, g, step);
    GlowFilter::falloff.set(ctx, g, falloff);
    glow_copy16(ctx, tc2, g + GlowFilter::threshold_colour);
    glow_copy16(ctx, gc2, g + GlowFilter::glow_colour);
    call(ctx, func_003B8000, self, g, tc2, gc2, GlowFilter::step.get(ctx, g), GlowFilter::falloff.get(ctx, g),
         GlowFilter::scale_x.get(ctx, g), GlowFilter::scale_y.get(ctx, g));
}

GUEST_FUNCTION_EU(0x003B7880, 0x20, func_003B7880) {
    u32 list = ObjectListHandle::list.get(ctx, arg<0>(ctx));
    if (!list) return;
    u32 g = ObjectList::filter.get(ctx, list);
    if (g) GlowFilter::hidden.set(ctx, g, (u8)arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x003B7900, 0xC0, func_003B7900) {
    u32 list = ObjectListHandle::list.get(ctx, arg<0>(ctx));
    if (list) stop_glow(ctx, list, self);
}

GUEST_FUNCTION_EU(0x003B78A0, 0x60, func_003B78A0) {
    u32 list = ObjectListHandle::list.get(ctx, arg<0>(ctx));
    u32 g = list ? ObjectList::filter.get(ctx, list) : 0;
    if (!g || !GlowFilter::strips.get(ctx, g) || GlowFilter::strip_count.get(ctx, g) == 0) {
        ret(ctx, 1);
        return;
    }
    u32 root = strip_root(ctx, g, 0);
    u32 r = vcall(ctx, root, RootObject::vtable.offset, 24, self);
    ret(ctx, (r & 0xFF) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x003B7B10, 0x40, func_003B7B10) {
    u32 handle = arg<0>(ctx);
    u32 list = ObjectListHandle::list.get(ctx, handle);
    if (list) vcall(ctx, list, LayerItem::vtable.offset, ObjectList::slot_delete, self, (u32)1);
    ObjectListHandle::list.set(ctx, handle, 0);
}

// The deleting destructor. A layer deleted while it still draws is first taken off: its filter
// leaves the drawables (the layer's destructor would delete it a second time) and the layer
// leaves the engine's list.
GUEST_FUNCTION_EU(0x003B7DD0, 0x90, func_003B7DD0) {
    u32 list = arg<0>(ctx), flags = arg<1>(ctx);
    if (list) {
        LayerItem::vtable.set(ctx, list, ObjectList::vt);
        if (LayerItem::enabled.get(ctx, list) != 0) {
            call(ctx, func_002AAE80, self, LayerItem::packets.get(ctx, list));
            LayerItem::enabled.set(ctx, list, 0);
            call(ctx, func_002A0330, self, engine_object(ctx), list);
        }
        u32 g = ObjectList::filter.get(ctx, list);
        if (g) vcall(ctx, g, GlowFilter::vptr.offset, 8, self, (u32)1);
        ObjectList::filter.set(ctx, list, 0);
        call(ctx, func_002A08E0, self, list, (u32)0);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, list);
    }
    ret(ctx, list);
}

}  // namespace guest
