// The screen fade holder: a fade on screen as a member of the 2D drawing, with an element list,
// a root object and a vertex stream, attached to a view's draw lists and detached again with
// the root object's two-frame handshake.
#include "guest/element2d/element_list.h"
#include "guest/engine/engine.h"
#include "guest/object_lists/object_lists.h"
#include "guest/object_lists/screen_fade_holder.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE_EU(func_002AAE30);  // pointer array entry
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array insert
GUEST_DECLARE_EU(func_002A3210);  // out of a view's draw lists
GUEST_DECLARE_EU(func_00240980);  // add a child node
GUEST_DECLARE_EU(func_00240930);  // remove a child node
GUEST_DECLARE_EU(func_00240890);  // unlink the children
GUEST_DECLARE2(func_00152AA0, 0x00152AA0, 0x001535F0);  // element list detach request
GUEST_DECLARE2(func_00152AF0, 0x00152AF0, 0x00153640);  // element list draw entry reset
GUEST_DECLARE2(func_001536F0, 0x001536F0, 0x00154240);  // element list per-frame step
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE_EU(func_002A5950);  // the element list's member destructor
GUEST_DECLARE_EU(func_002AB240);  // pointer array release
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // rectangle element destructor

namespace {
constexpr u32 holder_view_lists = 208;     // the view's array of draw lists
constexpr u32 holder_pointer_count = 16;   // count of a pointer array
constexpr u32 holder_attached = 1, holder_detach_requested = 2, holder_detached = 3;
}  // namespace

static u32 holder_fade(GuestContext* ctx, u32 h) { return ScreenFadeHolder::fade.get(ctx, h); }
static u32 holder_list(GuestContext* ctx, u32 h) { return ScreenFadeHolder::list.get(ctx, h); }
static u32 holder_list_state(GuestContext* ctx, u32 h, u32 ra) {
    return call(ctx, func_001419B0, ra, ElementList::root.get(ctx, holder_list(ctx, h)));
}
static u32 holder_element_call(GuestContext* ctx, u32 h, u32 slot, u32 ra, u32 a1 = 0) {
    return vcall(ctx, holder_fade(ctx, h) + ScreenFade::element, 8, slot, ra, a1);
}
static u32 holder_view(GuestContext* ctx, u32 view, u32 ra) {
    return view != 0 ? view : ld<u32>(ctx, call(ctx, func_00139590, ra) + 12);
}

GUEST_FUNCTION_EU(0x001726B0, 0xA0, func_001726B0) {
    object_lists_fade_show(ctx, holder_fade(ctx, arg<0>(ctx)), arg<1>(ctx), self);
}

GUEST_FUNCTION_EU(0x00172750, 0x50, func_00172750) { object_lists_fade_hide(ctx, holder_fade(ctx, arg<0>(ctx)), self); }

GUEST_FUNCTION_EU(0x001727A0, 0x30, func_001727A0) {
    u32 result = arg<0>(ctx);
    st128(ctx, result, ld128(ctx, holder_fade(ctx, arg<1>(ctx)) + ScreenFade::element_colour));
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x001727D0, 0x40, func_001727D0) {
    u32 h = arg<0>(ctx);
    st128(ctx, holder_fade(ctx, h) + ScreenFade::element_colour, ld128(ctx, arg<1>(ctx)));
    holder_element_call(ctx, h, ScreenFade::element_apply, self);
}

GUEST_FUNCTION_EU(0x00172810, 0x50, func_00172810) {
    u32 state = holder_list_state(ctx, arg<0>(ctx), self);
    ret(ctx, state == holder_detached || state == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00172A40, 0x40, func_00172A40) {
    u32 h = arg<0>(ctx);
    if (ld<u8>(ctx, ElementList::root.get(ctx, holder_list(ctx, h)) + 8) == 0)
        holder_element_call(ctx, h, 16, self);
}

GUEST_FUNCTION_EU(0x00172A80, 0xC0, func_00172A80) {
    u32 h = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    if (holder_list_state(ctx, h, self) != holder_attached) return;
    u32 view = holder_view(ctx, in1, self);
    u32 stream = ScreenFadeHolder::stream.get(ctx, h);
    call(ctx, func_002A3210, self, view, stream);
    call(ctx, func_00240930, self, default_parent_node, stream);
    call(ctx, func_00152AA0, self, holder_list(ctx, h), view);
    u32 root = ScreenFade::element_root.get(ctx, holder_fade(ctx, h));
    if (call(ctx, func_001419B0, self, root) == holder_attached) {
        st<u32>(ctx, root, holder_detach_requested);
        st<u32>(ctx, root + 12, ld<u32>(ctx, call(ctx, func_00139590, self) + 40));
    }
}

GUEST_FUNCTION_EU(0x00172B40, 0x160, func_00172B40) {
    u32 h = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    if (holder_list_state(ctx, h, self) == holder_attached) return;
    u32 view = holder_view(ctx, in1, self);
    u32 list = holder_list(ctx, h);
    u32 stream = ScreenFadeHolder::stream.get(ctx, h);
    u32 layer = ld<u32>(ctx, ElementList::root.get(ctx, list) + 4);
    s32 index = layer == 2 ? 0 : layer == 1 ? 2 : layer == 0 ? 1 : -1;
    if (index >= 0) {
        u32 draw_list = call(ctx, func_002AAE30, self, view + holder_view_lists, (u32)index);
        if (draw_list != 0) {
            call(ctx, func_002AB090, self, draw_list, stream, ld<u32>(ctx, draw_list + holder_pointer_count));
        } else {
            // A view without that draw list (the battle hands its layout view's element layer): the
            // insert would build a pointer array at guest address 0, over low memory. The stream
            // joins no list, as a layer of no list does.
            static bool logged = false;
            if (!logged) {
                logged = true;
                log_line("guest", "fade holder %08X: the view %08X has no draw list %d, the fade joins none", h, view,
                         index);
            }
        }
    }
    call(ctx, func_00240980, self, default_parent_node, stream);
    call(ctx, func_00152AF0, self, list, view, 0u);
    u32 root = ScreenFade::element_root.get(ctx, holder_fade(ctx, h));
    st<u8>(ctx, root + 8, 0);
    st<u32>(ctx, root, holder_attached);
}

GUEST_FUNCTION_EU(0x00172CA0, 0x60, func_00172CA0) {
    u32 h = arg<0>(ctx);
    holder_element_call(ctx, h, ScreenFade::element_detach, self);
    ScreenFade::set_up.set(ctx, holder_fade(ctx, h), 0);
    call(ctx, func_00240890, self, ScreenFadeHolder::stream.get(ctx, h), 0u);
    call(ctx, func_001536F0, self, holder_list(ctx, h));
}

GUEST_FUNCTION_EU(0x00172860, 0x1E0, func_00172860) {
    u32 h = arg<0>(ctx), flags = arg<1>(ctx);
    if (h == 0) return ret(ctx, 0);
    using namespace ScreenFadeHolder;
    u32 root = h + root_part;
    vtable.set(ctx, h, vt_holder);
    fade_vtable.set(ctx, h, vt_fade);
    list_vtable.set(ctx, h, vt_list);
    root_vtable.set(ctx, h, vt_root);
    stream_vtable.set(ctx, h, vt_stream);
    fade_offset.set(ctx, h, (s32)(h + fade_part - fade.get(ctx, h)));
    root_offset.set(ctx, h, 0);
    list_offset.set(ctx, h, (s32)(h + list_part - list.get(ctx, h)));
    stream_offset.set(ctx, h, (s32)(h + stream_part - stream.get(ctx, h)));
    vcall(ctx, h, vtable.offset, 12, self);
    if (flags != 0) {
        call(ctx, func_002A2540, self, stream.get(ctx, h), 0u);
        u32 l = h + list_part;
        list_vtable.set(ctx, h, ElementList::vt_list);
        list_offset.set(ctx, h, (s32)(h + list_part - list.get(ctx, h)));
        vcall(ctx, l, list_vtable.offset - list_part, 12, self);
        call(ctx, func_002A5950, self, h + 480, (u32)-1);
        call(ctx, func_002AB240, self, h + 452, 0u);
        root_vtable.set(ctx, h, RootObject::vt_root);
        vcall(ctx, root, 16, 12, self);
        u32 f = h + fade_part;
        fade_vtable.set(ctx, h, ScreenFade::vt_class);
        vcall(ctx, f + ScreenFade::element, 8, ScreenFade::element_detach, self);
        ScreenFade::set_up.set(ctx, f, 0);
        call(ctx, func_0014CEA0, self, f + ScreenFade::element, (u32)-1);
    }
    if (object_lists_frees(flags)) call(ctx, func_001004B0, self, h);
    ret(ctx, h);
}

}  // namespace guest
