// StaticModelElement: construction with its three virtual bases, the scene protocol (add,
// remove, release), the draw update of its records, and the build and copy of its model. The
// methods find the parts through the object's words, so the billboard class shares them.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// The root is reached through the list part's own word and not by a fixed offset, because its
// place depends on the class: it lies at +16 in a StaticModelElement but at +80 in a
// BillboardModelElement.
u32 static_model_element_root(GuestContext* ctx, u32 obj) {
    return ElementList::root.get(ctx, StaticModelElement::list.get(ctx, obj));
}

// Every record of the list, read again from the array before each use.
template <class F>
void static_model_element_records(GuestContext* ctx, u32 list, F each) {
    // Tested before the loop, because the loop loads from this address; a list without an array is
    // skipped whatever its count says.
    if (ElementList::elements.get(ctx, list) == 0) return;
    // The count is read on each pass, so a change made by the callback takes effect at once. The
    // index is kept to 16 bits, so the loop relies on a count of at most 0xFFFF to end.
    for (u32 i = 0; i < ElementList::count.get(ctx, list); i = (i + 1) & 0xFFFF) {
        poll(ctx);
        // The callback gets the index and not the record, so that it can load the record again
        // after a guest call that may have replaced the array.
        if (ld<u32>(ctx, ElementList::elements.get(ctx, list) + 4 * i) != 0) each(i);
    }
}
u32 static_model_element_record(GuestContext* ctx, u32 list, u32 i) { return ld<u32>(ctx, ElementList::elements.get(ctx, list) + 4 * i); }

// Unlike e2d_model_remove_from_scene, this ignores what func_001419B0 returns and goes on to
// unlink the node and release the list. It therefore also runs to the end for an element whose
// parent word is already 0.
void static_model_element_release(GuestContext* ctx, u32 obj, u32 self) {
    call(ctx, func_001419B0, self, static_model_element_root(ctx, obj));
    // The parent word goes by address, since the unlink both reads it and clears it.
    e2d_model_unlink(ctx, StaticModelElement::stream.get(ctx, obj), obj + StaticModelElement::parent.offset, self);
    call(ctx, func_001536F0, self, StaticModelElement::list.get(ctx, obj));
}

void static_model_element_build(GuestContext* ctx, bool billboard, u32 self) {
    u32 obj = arg<0>(ctx), model = arg<1>(ctx), fog = arg<2>(ctx), shared = arg<3>(ctx);
    // Only the billboard has its matrix at +16. In a plain StaticModelElement the RootObject part
    // begins there, so this call must stay behind the flag.
    if (billboard) call(ctx, func_002AC130, self, obj + 16);
    u32 list = StaticModelElement::list.get(ctx, obj);
    call(ctx, func_00152D20, self, list, model, shared, 0u, 0u);
    // Has to follow func_00152D20, which is given the model: the walk covers the records the list
    // holds by then.
    if (fog != 0) {
        static_model_element_records(ctx, list, [&](u32 i) {
            call(ctx, func_00153C00, self, static_model_element_record(ctx, list, i), 0x20u);
        });
    }
    // The colour slot takes a guest address, so the four 1.0 words are laid out in a 16-byte frame
    // first. The call goes through the object's table, so a class with its own colour slot gets
    // it.
    Frame f(ctx, 0x10);
    u32 one = e2d_put_words(ctx, f.at(0), f2u(1.0f), f2u(1.0f), f2u(1.0f), f2u(1.0f));
    vcall(ctx, obj, StaticModelElement::vtable.offset, StaticModelElement::slot_colour, self, one);
}

void static_model_element_copy(GuestContext* ctx, bool billboard, u32 self) {
    u32 obj = arg<0>(ctx), source = arg<1>(ctx);
    if (billboard) call(ctx, func_002AC130, self, obj + 16);
    // Both streams are found through their own object's word, so the copy doesn't depend on where
    // either object keeps its parts.
    u32 stream = StaticModelElement::stream.get(ctx, obj), from = StaticModelElement::stream.get(ctx, source);
    // Moves the first 64 bytes of the stream part, at +0, +16, +32 and +48. All four rows are in
    // place before func_002A1E20 is called on the stream.
    for (u32 row = 0; row < 4; ++row) st128(ctx, stream + 16 * row, ld128(ctx, from + 16 * row));  // no poll: four rows
    call(ctx, func_002A1E20, self, stream);
    call(ctx, func_00153590, self, StaticModelElement::list.get(ctx, obj), StaticModelElement::list.get(ctx, source), 0u);
}
}  // namespace

GUEST_FUNCTION2(0x00150D60, 0x100, 0x001518B0, 0x100, func_00150D60) {
    u32 obj = arg<0>(ctx);
    // When this is false, the class built on this one must already have set the list, stream and
    // root words, because static_model_element_level reads all three next.
    if (e2d_builds_bases(arg<1>(ctx))) {
        // Written through the part's address, as the object's list word is set only on the next
        // line. For an object at 0x1000 the root is at 0x1010, the list at 0x1030 and the stream
        // at 0x1150.
        ElementList::root.set(ctx, obj + StaticModelElement::list_offset, obj + StaticModelElement::root_offset);
        StaticModelElement::list.set(ctx, obj, obj + StaticModelElement::list_offset);
        StaticModelElement::stream.set(ctx, obj, obj + StaticModelElement::stream_offset);
        call(ctx, func_00141AA0, self, obj + StaticModelElement::root_offset);
        call(ctx, func_001538E0, self, obj + StaticModelElement::list_offset, 0u);
        call(ctx, func_002A25B0, self, obj + StaticModelElement::stream_offset, 1u);
    }
    // Follows the part constructors so that this class's tables are the ones left in the parts.
    // The displacement words come to 0 when the parts lie at this class's own offsets; for a
    // billboard each is -64, as in 16 - 80, 48 - 112 and 336 - 400.
    static_model_element_level(ctx, obj);
    StaticModelElement::parent.set(ctx, obj, 0);
    call(ctx, func_002B79A0, self, StaticModelElement::stream.get(ctx, obj), StaticModelElement::list.get(ctx, obj) + ElementList::draw_object);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x00150E60, 0x190, 0x001519B0, 0x190, func_00150E60) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    if (obj != 0) {
        // The tables go back to this class's before the slot call below, so that it can't reach a
        // method of a derived class whose own teardown has already run.
        static_model_element_level(ctx, obj);
        vcall(ctx, obj, StaticModelElement::vtable.offset, StaticModelElement::slot_before_destroy, self);
        // The parts go in the reverse of their construction: stream, list, root. They are
        // addressed by this class's fixed offsets, so a derived class, whose parts lie elsewhere,
        // must pass 0 and tear them down itself.
        if (flags != 0) {
            call(ctx, func_002A2540, self, obj + StaticModelElement::stream_offset, 0u);
            element_list_destroy_part(ctx, obj + StaticModelElement::list_offset, self);
            // RootObject's own table must be in place before the call through it, or slot 12 would
            // be looked up in the element's table.
            RootObject::vtable.set(ctx, obj + StaticModelElement::root_offset, RootObject::vt_root);
            vcall(ctx, obj + StaticModelElement::root_offset, 16, 12, self);
        }
        e2d_free_by_flags(ctx, obj, flags, self);
    }
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x00150AA0, 0x150, 0x001515F0, 0x150, func_00150AA0) {
    u32 obj = arg<0>(ctx);
    e2d_model_add_to_scene(ctx, StaticModelElement::stream.get(ctx, obj), obj + StaticModelElement::parent.offset,
                           StaticModelElement::list.get(ctx, obj), arg<1>(ctx), arg<2>(ctx), self);
}

GUEST_FUNCTION2(0x001509F0, 0xB0, 0x00151540, 0xB0, func_001509F0) {
    u32 obj = arg<0>(ctx);
    e2d_model_remove_from_scene(ctx, StaticModelElement::stream.get(ctx, obj), obj + StaticModelElement::parent.offset,
                                StaticModelElement::list.get(ctx, obj), arg<1>(ctx), self);
}

// Both entries need no billboard flag, since the only fixed offset the release uses is the parent
// word at +8, which the two layouts share.
GUEST_FUNCTION2(0x00150BF0, 0x70, 0x00151740, 0x70, func_00150BF0) { static_model_element_release(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x00150690, 0x70, 0x001511E0, 0x70, func_00150690) { static_model_element_release(ctx, arg<0>(ctx), self); }

// Nothing while the RootObject's hidden byte is set.
GUEST_FUNCTION2(0x00150870, 0x110, 0x001513C0, 0x110, func_00150870) {
    u32 obj = arg<0>(ctx), argument = arg<1>(ctx);
    if (RootObject::hidden.get(ctx, static_model_element_root(ctx, obj)) != 0) return;
    u32 stream = StaticModelElement::stream.get(ctx, obj), list = StaticModelElement::list.get(ctx, obj);
    vcall(ctx, stream, StaticModelElement::stream_vtable, 24, self, argument);
    static_model_element_records(ctx, list, [&](u32 i) {
        // The record is loaded anew for each of the four calls, but tested for null only once,
        // before the first.
        call(ctx, func_00152C90, self, static_model_element_record(ctx, list, i), argument);
        call(ctx, func_00152CF0, self, static_model_element_record(ctx, list, i), argument);
        call(ctx, func_00152CC0, self, static_model_element_record(ctx, list, i), argument);
        vcall(ctx, static_model_element_record(ctx, list, i), 0, 24, self, argument);
    });
}

GUEST_FUNCTION2(0x00150C60, 0x100, 0x001517B0, 0x100, func_00150C60) { static_model_element_build(ctx, false, self); }
GUEST_FUNCTION2(0x00150770, 0x100, 0x001512C0, 0x100, func_00150770) { static_model_element_build(ctx, true, self); }
GUEST_FUNCTION2(0x00150980, 0x70, 0x001514D0, 0x70, func_00150980) { static_model_element_copy(ctx, false, self); }
GUEST_FUNCTION2(0x00150700, 0x70, 0x00151250, 0x70, func_00150700) { static_model_element_copy(ctx, true, self); }

GUEST_FUNCTION2(0x00150670, 0x20, 0x001511C0, 0x20, func_00150670) { ret(ctx, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self))); }

// The draw list the RootObject's selector names: 0 -> 1, 1 -> 2, 2 -> 0, none for another.
void e2d_model_add_to_scene(GuestContext* ctx, u32 stream, u32 parent_slot, u32 list, u32 scene, u32 parent, u32 self) {
    if (parent == 0) parent = default_parent_node;
    // Stored so that a later removal or release knows which node to unlink from; the default
    // parent is stored like any other.
    st<u32>(ctx, parent_slot, parent);
    call(ctx, func_00240980, self, parent, stream);
    if (scene == 0) scene = SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
    u32 k = RootObject::entry_flag.get(ctx, ElementList::root.get(ctx, list));
    // The selector is unsigned, so one bit test covers negative values too. With a selector above
    // 2 the node is still linked under its parent and the list still gets its call below, but no
    // draw list receives the stream.
    if (k <= 2) {
        u32 index = k == 2 ? 0 : k == 0 ? 1 : 2;
        u32 draw_list = call(ctx, func_002AAE30, self, ld<u32>(ctx, scene + 208), index);
        u32 array = ld<u32>(ctx, draw_list);
        call(ctx, func_002AB090, self, array, stream, (u32)PointerArray::count.get(ctx, array));
    }
    call(ctx, func_00152AF0, self, list);
}

void e2d_model_remove_from_scene(GuestContext* ctx, u32 stream, u32 parent_slot, u32 list, u32 scene, u32 self) {
    // With any result but 1 the removal ends here, and the parent word, the node and the list are
    // left as they are.
    if (call(ctx, func_001419B0, self, ElementList::root.get(ctx, list)) != 1) return;
    u32 parent = ld<u32>(ctx, parent_slot);
    if (parent != 0) {
        call(ctx, func_00240930, self, parent, stream);
        // Cleared once unlinked, so that a release that follows doesn't unlink the node from the
        // same parent again.
        st<u32>(ctx, parent_slot, 0);
    }
    // The scene is not among the words stored when adding, so the caller has to name it again; 0
    // stands for the system's root node, as it does there.
    if (scene == 0) scene = SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
    call(ctx, func_002A3210, self, scene, stream);
    call(ctx, func_00152AA0, self, list, scene);
}

void e2d_model_unlink(GuestContext* ctx, u32 stream, u32 parent_slot, u32 self) {
    u32 parent = ld<u32>(ctx, parent_slot);
    if (parent != 0) {
        call(ctx, func_00240930, self, parent, stream);
        st<u32>(ctx, parent_slot, 0);
    }
    // Made with or without a parent, unlike the unlink above.
    call(ctx, func_00240890, self, stream, 0u);
}

}  // namespace guest
