// The element passes of a record-built scene, the set's own slots +8, +12 and +16 of its second
// table: attach every visual to its draw owner with its lights (fast-forwarding each by the start
// offset), detach them again, and ask whether every visual has let go of its draw entries.
#include "guest/random_records/random_records.h"

namespace guest {

GUEST_DECLARE2(func_00232490, 0x00232490, 0x00235250);  // a companion's angles advanced by a frame value

namespace {
// The two releases' main elements: the Japanese one is 32 bytes, with a companion drawable at
// +24 that the passes drive beside the main visual, and its default light lies elsewhere.
struct PassesRelease {
    // stride is the size of one main element, and default_light is the guest address passed for
    // elements that ask for neither light list.
    u32 stride, default_light;
    bool companion;
};
constexpr PassesRelease passes_eu{RecordElement::size_animated, 0x00524F10, false};
constexpr PassesRelease passes_jp{32, 0x0052BD90, true};
// Offset of the method table pointer inside the companion, which vcall needs to find its slots.
constexpr u32 passes_companion_vtable = 16;

// Display mode 3 draws through the set's second owner, when it has one.
u32 passes_owner(GuestContext* ctx, u32 set, u32 e, u32 owner) {
    // Attaching and detaching both choose the owner here, so an element's display mode and owner2
    // must not change in between, or it would be detached from the wrong owner.
    u32 second = RecordSet::owner2.get(ctx, set);
    return RecordElement::display.get(ctx, e) == 3 && second != 0 ? second : owner;
}

// The lights of an animated element: type 300 for flag 0x20, else type 301 for 0x40, else the
// default light. `slot` adds or removes each.
void passes_lights(GuestContext* ctx, u32 set, u32 e, u32 slot, bool lit_flag, u32 default_light, u32 self) {
    u32 v = RecordElement::animated_visual.get(ctx, e);
    u16 flags = RecordElement::attributes.get(ctx, e);
    u32 lights = 0, count = 0;
    // Flag 0x20 wins when both bits are set. A chosen list with a count of 0 adds no light at all;
    // it does not fall back to the default.
    if (flags & 0x20) {
        lights = RecordSet::lights300.get(ctx, set), count = RecordSet::count300.get(ctx, set);
    } else if (flags & 0x40) {
        lights = RecordSet::lights301.get(ctx, set), count = RecordSet::count301.get(ctx, set);
    } else {
        vcall(ctx, v, RecordVisual::animated_vtable, slot, self, default_light);
        return;
    }
    // Only the attach pass asks for this call, and it is made for the two lists but not for the
    // default light.
    if (lit_flag) call(ctx, func_001CA960, self, v, 1u);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        vcall(ctx, v, RecordVisual::animated_vtable, slot, self, LightRecord::light.get(ctx, lights + LightRecord::size * i));
    }
}

// array is the address of the field that holds the pointer, not the pointer itself. There is no
// bounds check, so the index must stay below the count for that array.
KV_INLINE u32 passes_element(GuestContext* ctx, u32 array, u32 size, u32 i) { return ld<u32>(ctx, array) + size * i; }

void passes_update(GuestContext* ctx, const PassesRelease& r, u32 self) {
    u32 set = arg<0>(ctx), owner = arg<1>(ctx);
    // The start offset is needed in two forms: start is its address, for callees that read it from
    // guest memory, and offset is its value.
    u32 start = RecordSet::start_offset.addr(set);
    f32 offset = RecordSet::start_offset.get(ctx, set);
    for (u32 i = 0; i < RecordSet::count_cues.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::cues.offset, RecordElement::size_linked, i);
        // Cue elements have no owner. Their cursor and linked object are only moved on by the
        // start offset, each one if it exists.
        if (RecordElement::cursor.get(ctx, e) != 0) call(ctx, func_001B8B40, self, RecordElement::cursor.get(ctx, e), start);
        u32 linked = RecordElement::linked.get(ctx, e);
        if (linked != 0) vcall(ctx, linked, RecordVisual::linked_vtable, 16, self, 0u, offset);
    }
    for (u32 i = 0; i < RecordSet::count_overlay.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::overlays.offset, RecordElement::size_overlay, i);
        u32 v = RecordElement::visual.get(ctx, e);
        // Overlays without a visual wait for the last loop, so their fade elements are attached
        // after all the models.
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
        u32 e = passes_element(ctx, set + RecordSet::animated.offset, r.stride, i);
        u32 v = RecordElement::animated_visual.get(ctx, e);
        // Always 0 for the European layout, where +24 is not a pointer; the tests below then skip
        // the companion calls.
        u32 companion = r.companion ? ld<u32>(ctx, e + 24) : 0;
        // Slot 140 adds the lights before slot 20 attaches the visual. The detach pass goes the
        // other way: the visual first, then the lights through slot 144.
        passes_lights(ctx, set, e, 140, true, r.default_light, self);
        u32 o = passes_owner(ctx, set, e, owner);
        vcall(ctx, v, RecordVisual::animated_vtable, 20, self, o, 0u);
        // Slot 132 here belongs to the companion's own table and takes the owner. On the next line
        // the same number is a slot of the visual's table and takes the start offset.
        if (companion != 0) vcall(ctx, companion, passes_companion_vtable, 132, self, o);
        vcall(ctx, v, RecordVisual::animated_vtable, 132, self, 0u, offset);
        u32 cursor = RecordElement::cursor.get(ctx, e);
        if (cursor != 0) {
            // The cursor gets the start offset first and is handed the visual afterwards; in the
            // other order the visual would meet the cursor before it had moved.
            call(ctx, func_001B8B40, self, cursor, start);
            call(ctx, func_001B8750, self, cursor, v);
        }
        if (companion != 0) call(ctx, func_00232490, self, companion, offset);
    }
    for (u32 i = 0; i < RecordSet::count_overlay.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::overlays.offset, RecordElement::size_overlay, i);
        // Takes exactly the overlays that the earlier loop passed over. An element with both a
        // visual and a fade element is attached through its visual alone.
        if (RecordElement::visual.get(ctx, e) != 0) continue;
        u32 fade = RecordElement::fade.get(ctx, e);
        if (fade == 0) continue;  // neither visual nor fade element: nothing to attach
        vcall(ctx, fade, ScreenFadeHolder::vtable.offset, 20, self, owner);
        call(ctx, func_0019AC40, self, e, start);
    }
    // With an offset of 0 there is nothing to skip, so the set itself is not moved on.
    if (offset != 0.0f) call(ctx, func_00199F60, self, set, start);
}

// Undoes the attachments of passes_update with the same owners. Cue elements do not appear, since
// they were never attached to one.
void passes_value(GuestContext* ctx, const PassesRelease& r, u32 self) {
    u32 set = arg<0>(ctx), owner = arg<1>(ctx);
    for (u32 i = 0; i < RecordSet::count_animated.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = passes_element(ctx, set + RecordSet::animated.offset, r.stride, i);
        u32 o = passes_owner(ctx, set, e, owner);
        vcall(ctx, RecordElement::animated_visual.get(ctx, e), RecordVisual::animated_vtable, 24, self, o);
        u32 companion = r.companion ? ld<u32>(ctx, e + 24) : 0;
        if (companion != 0) vcall(ctx, companion, passes_companion_vtable, 112, self, o);
        passes_lights(ctx, set, e, 144, false, r.default_light, self);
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
        // The visual comes before the fade element, as in the attach pass, so what is detached is
        // the part that was attached.
        if (v != 0) {
            vcall(ctx, v, RecordVisual::overlay_vtable, 20, self, owner);
        } else if (fade != 0) {
            vcall(ctx, fade, ScreenFadeHolder::vtable.offset, 28, self, owner);
        }
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x00195B00, 0x4E0, func_00195B00) { passes_update(ctx, passes_eu, self); }
GUEST_FUNCTION_JP(0x00196A90, 0x540, func_00195B00) { passes_update(ctx, passes_jp, self); }

GUEST_FUNCTION_EU(0x001957E0, 0x320, func_001957E0) { passes_value(ctx, passes_eu, self); }
GUEST_FUNCTION_JP(0x00196720, 0x370, func_001957E0) { passes_value(ctx, passes_jp, self); }

// Returns 0 at the first object that still holds its draw entries and does not ask the rest. It
// changes no element itself, so a caller can ask again later.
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
        // Models and placed elements keep their main part in the first word of the visual, and
        // that part answers through the same slot 28 as an animated visual.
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
        // Both parts are tested separately here, not one instead of the other, and an overlay that
        // has neither counts as released.
        if (v != 0 && !released(ld<u32>(ctx, v), RecordVisual::animated_vtable, 28)) return ret(ctx, 0);
        if (fade != 0 && !released(fade, ScreenFadeHolder::vtable.offset, 32)) return ret(ctx, 0);
    }
    // A set with no elements in these four arrays also gives 1.
    ret(ctx, 1);
}

}  // namespace guest
