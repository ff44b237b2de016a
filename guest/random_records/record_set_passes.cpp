// The element passes of a record-built scene, the set's own slots +8, +12 and +16 of its second
// table: attach every visual to its draw owner with its lights (fast-forwarding each by the start
// offset), detach them again, and ask whether every visual has let go of its draw entries.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
constexpr u32 passes_default_light = 0x00524F10;

// Display mode 3 draws through the set's second owner, when it has one.
u32 passes_owner(GuestContext* ctx, u32 set, u32 e, u32 owner) {
    u32 second = RecordSet::owner2.get(ctx, set);
    return RecordElement::display.get(ctx, e) == 3 && second != 0 ? second : owner;
}

// The lights of an animated element: type 300 for flag 0x20, else type 301 for 0x40, else the
// default light. `slot` adds or removes each.
void passes_lights(GuestContext* ctx, u32 set, u32 e, u32 slot, bool lit_flag, u32 self) {
    u32 v = RecordElement::animated_visual.get(ctx, e);
    u16 flags = RecordElement::attributes.get(ctx, e);
    u32 lights = 0, count = 0;
    if (flags & 0x20) {
        lights = RecordSet::lights300.get(ctx, set), count = RecordSet::count300.get(ctx, set);
    } else if (flags & 0x40) {
        lights = RecordSet::lights301.get(ctx, set), count = RecordSet::count301.get(ctx, set);
    } else {
        vcall(ctx, v, RecordVisual::animated_vtable, slot, self, passes_default_light);
        return;
    }
    if (lit_flag) call(ctx, func_001CA960, self, v, 1u);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        vcall(ctx, v, RecordVisual::animated_vtable, slot, self, LightRecord::light.get(ctx, lights + LightRecord::size * i));
    }
}

KV_INLINE u32 passes_element(GuestContext* ctx, u32 array, u32 size, u32 i) { return ld<u32>(ctx, array) + size * i; }
}  // namespace

GUEST_FUNCTION_EU(0x00195B00, 0x4E0, func_00195B00) {
    u32 set = arg<0>(ctx), owner = arg<1>(ctx);
    u32 start = RecordSet::start_offset.addr(set);
    f32 offset = RecordSet::start_offset.get(ctx, set);
    for (u32 i = 0; i < RecordSet::count_cues.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::cues.offset, RecordElement::size_linked, i);
        if (RecordElement::cursor.get(ctx, e) != 0) call(ctx, func_001B8B40, self, RecordElement::cursor.get(ctx, e), start);
        u32 linked = RecordElement::linked.get(ctx, e);
        if (linked != 0) vcall(ctx, linked, RecordVisual::linked_vtable, 16, self, 0u, offset);
    }
    for (u32 i = 0; i < RecordSet::count_overlay.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::overlays.offset, RecordElement::size_overlay, i);
        u32 v = RecordElement::visual.get(ctx, e);
        if (v == 0) continue;
        vcall(ctx, v, RecordVisual::overlay_vtable, 16, self, owner);
        call(ctx, func_0019AC40, self, e, start);
    }
    for (u32 i = 0; i < RecordSet::count_placed.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::placed.offset, RecordElement::size_placed, i);
        vcall(ctx, RecordElement::visual.get(ctx, e), RecordVisual::model_vtable, 24, self, passes_owner(ctx, set, e, owner), 0u);
        call(ctx, func_0019B0B0, self, e, start, 0u);
    }
    for (u32 i = 0; i < RecordSet::count_model.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::models.offset, RecordElement::size_model, i);
        vcall(ctx, RecordElement::visual.get(ctx, e), RecordVisual::model_vtable, 24, self, passes_owner(ctx, set, e, owner), 0u);
        call(ctx, func_0019B180, self, e, start, 0u);
    }
    for (u32 i = 0; i < RecordSet::count_animated.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::animated.offset, RecordElement::size_animated, i);
        u32 v = RecordElement::animated_visual.get(ctx, e);
        passes_lights(ctx, set, e, 140, true, self);
        vcall(ctx, v, RecordVisual::animated_vtable, 20, self, passes_owner(ctx, set, e, owner), 0u);
        vcall(ctx, v, RecordVisual::animated_vtable, 132, self, 0u, offset);
        u32 cursor = RecordElement::cursor.get(ctx, e);
        if (cursor != 0) {
            call(ctx, func_001B8B40, self, cursor, start);
            call(ctx, func_001B8750, self, cursor, v);
        }
    }
    for (u32 i = 0; i < RecordSet::count_overlay.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::overlays.offset, RecordElement::size_overlay, i);
        if (RecordElement::visual.get(ctx, e) != 0) continue;
        u32 fade = RecordElement::fade.get(ctx, e);
        if (fade == 0) continue;  // neither visual nor fade element: nothing to attach
        vcall(ctx, fade, RecordVisual::fade_vtable, 20, self, owner);
        call(ctx, func_0019AC40, self, e, start);
    }
    if (offset != 0.0f) call(ctx, func_00199F60, self, set, start);
}

GUEST_FUNCTION_EU(0x001957E0, 0x320, func_001957E0) {
    u32 set = arg<0>(ctx), owner = arg<1>(ctx);
    for (u32 i = 0; i < RecordSet::count_animated.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::animated.offset, RecordElement::size_animated, i);
        vcall(ctx, RecordElement::animated_visual.get(ctx, e), RecordVisual::animated_vtable, 24, self,
              passes_owner(ctx, set, e, owner));
        passes_lights(ctx, set, e, 144, false, self);
    }
    for (u32 i = 0; i < RecordSet::count_model.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::models.offset, RecordElement::size_model, i);
        vcall(ctx, RecordElement::visual.get(ctx, e), RecordVisual::model_vtable, 28, self, passes_owner(ctx, set, e, owner));
    }
    for (u32 i = 0; i < RecordSet::count_placed.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::placed.offset, RecordElement::size_placed, i);
        vcall(ctx, RecordElement::visual.get(ctx, e), RecordVisual::model_vtable, 28, self, passes_owner(ctx, set, e, owner));
    }
    for (u32 i = 0; i < RecordSet::count_overlay.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::overlays.offset, RecordElement::size_overlay, i);
        u32 v = RecordElement::visual.get(ctx, e), fade = RecordElement::fade.get(ctx, e);
        if (v != 0) {
            vcall(ctx, v, RecordVisual::overlay_vtable, 20, self, owner);
        } else if (fade != 0) {
            vcall(ctx, fade, RecordVisual::fade_vtable, 28, self, owner);
        }
    }
}

GUEST_FUNCTION_EU(0x00195610, 0x1D0, func_00195610) {
    u32 set = arg<0>(ctx);
    auto released = [&](u32 object, u32 vtable, u32 slot) { return vcall(ctx, object, vtable, slot, self) != 0; };
    for (u32 i = 0; i < RecordSet::count_animated.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::animated.offset, RecordElement::size_animated, i);
        if (!released(RecordElement::animated_visual.get(ctx, e), RecordVisual::animated_vtable, 28)) return ret(ctx, 0);
    }
    for (u32 i = 0; i < RecordSet::count_model.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::models.offset, RecordElement::size_model, i);
        if (!released(ld<u32>(ctx, RecordElement::visual.get(ctx, e)), RecordVisual::animated_vtable, 28)) return ret(ctx, 0);
    }
    for (u32 i = 0; i < RecordSet::count_placed.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::placed.offset, RecordElement::size_placed, i);
        if (!released(ld<u32>(ctx, RecordElement::visual.get(ctx, e)), RecordVisual::animated_vtable, 28)) return ret(ctx, 0);
    }
    for (u32 i = 0; i < RecordSet::count_overlay.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::overlays.offset, RecordElement::size_overlay, i);
        u32 v = RecordElement::visual.get(ctx, e), fade = RecordElement::fade.get(ctx, e);
        if (v != 0 && !released(ld<u32>(ctx, v), RecordVisual::animated_vtable, 28)) return ret(ctx, 0);
        if (fade != 0 && !released(fade, RecordVisual::fade_vtable, 32)) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

}  // namespace guest
