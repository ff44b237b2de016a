// ElementSwitchSet: construction and destruction, the broadcasts to its elements, the selection
// of one element, stop, show, release, and the build and copy of its mesh layer elements; the
// element's (a LayeredModel) and MaterialGroup's constructor and destructors; ElementSwitchTask.
// An element the heap did not give leaves its slot empty.
#include "guest/layout/layout.h"

namespace guest {

GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);  // Node base constructor
GUEST_DECLARE(func_0013A040);  // Task base constructor
GUEST_DECLARE2(func_00161970, 0x00161970, 0x00162570);
GUEST_DECLARE2(func_001611A0, 0x001611A0, 0x00161DA0);
GUEST_DECLARE2(func_00160EA0, 0x00160EA0, 0x00161AA0);
GUEST_DECLARE2(func_00161A10, 0x00161A10, 0x00162610);

namespace {
KV_INLINE u32 switch_set_slot(u32 set, u32 i) { return set + ElementSwitchSet::elements + 4 * i; }
// Callers pass the result of func_001419B0. Results 0 and 3 count as idle, while 1 is tested
// elsewhere as running, so a result of 2 is neither: it passes by both the start and the stop
// conditions below.
KV_INLINE bool switch_set_idle(u32 state) { return state == 3 || state == 0; }

// `each` on every element present, slots +192, +196, +200 in order.
template <class F>
void switch_set_each(GuestContext* ctx, u32 set, F each) {
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        // The slot is read inside the loop, after the poll, so a change made to a later slot by an
        // earlier callback is seen.
        u32 e = ld<u32>(ctx, switch_set_slot(set, i));
        if (e != 0) each(i, e);
    }
}
KV_INLINE u32 switch_set_call(GuestContext* ctx, u32 e, u32 slot, u32 a1, u32 a2, u32 self) {
    return vcall(ctx, e, LayeredModel::vtable.offset, slot, self, a1, a2);
}


// A set carries two vtables, its own and the one of the embedded node. Constructors and
// destructors move both together from level to level, so a virtual call made halfway reaches the
// same level through either.
void switch_set_level(GuestContext* ctx, u32 set, u32 vt, u32 node_vt) {
    RootObject::vtable.set(ctx, set, vt);
    ElementSwitchSet::node_vtable.set(ctx, set, node_vt);
}

// The layer's steps of its destructor.
void switch_set_destroy_layer(GuestContext* ctx, u32 layer, u32 self) {
    // The group's own vtable goes back in first, so the slot 36 call dispatches at this level.
    // Blend goes before test, the reverse of the order in func_00160EA0. Nothing is freed here,
    // because func_00161600 runs these steps on layers that lie inside an element.
    MaterialGroup::vtable.set(ctx, layer, MaterialGroup::vt_group);
    vcall(ctx, layer, MaterialGroup::vtable.offset, 36, self);
    call(ctx, func_002B1020, self, layer + MaterialGroup::blend, (u32)-1);
    call(ctx, func_002B13D0, self, layer + MaterialGroup::test, (u32)-1);
    call(ctx, func_002A2540, self, layer, 0u);
}

// The arguments are taken from the context before the loop, since the calls in it pass arguments
// of their own. Each element present gets the same a1 and a2, and its return value is dropped.
void switch_set_broadcast(GuestContext* ctx, u32 slot, u32 self) {
    u32 set = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    switch_set_each(ctx, set, [&](u32, u32 e) { switch_set_call(ctx, e, slot, a1, a2, self); });
}
}  // namespace

GUEST_FUNCTION2(0x00161A10, 0x60, 0x00162610, 0x60, func_00161A10) {
    u32 set = arg<0>(ctx);
    call(ctx, func_00141AA0, self, set);
    RootObject::vtable.set(ctx, set, ElementSwitchSet::vt_set);
    call(ctx, func_00240AE0, self, set + ElementSwitchSet::node);
    ElementSwitchSet::node_vtable.set(ctx, set, ElementSwitchSet::vt_set_node);
    // switch_set_each calls through any non-zero slot, so leftover memory here would be taken for
    // an element.
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx, switch_set_slot(set, i), 0);  // no poll: three slots
    ElementSwitchSet::parent.set(ctx, set, 0);
    ret(ctx, set);
}

// The elements are not touched: release them first.
GUEST_FUNCTION2(0x00161970, 0xA0, 0x00162570, 0xA0, func_00161970) {
    u32 set = arg<0>(ctx), flags = arg<1>(ctx);
    if (set != 0) {
        // Slot 12 is called twice, first with the set's vtable in place and then with the root's,
        // so each level runs its own version. The node is destroyed between the two.
        switch_set_level(ctx, set, ElementSwitchSet::vt_set, ElementSwitchSet::vt_set_node);
        vcall(ctx, set, RootObject::vtable.offset, 12, self);
        call(ctx, func_002409D0, self, set + ElementSwitchSet::node, 0u);
        RootObject::vtable.set(ctx, set, RootObject::vt_root);
        vcall(ctx, set, RootObject::vtable.offset, 12, self);
        e2d_free_by_flags(ctx, set, flags, self);
    }
    ret(ctx, set);
}

// Destructor entry for callers that hold the address of the embedded node: node 0x1020 gives set
// 0x1000, and the flags pass on unchanged. It needs the address of a real node, because the null
// test in func_00161970 sees the adjusted value.
GUEST_FUNCTION2(0x00161A70, 0x10, 0x00162670, 0x10, func_00161A70) {
    set_reg(ctx, A0, arg<0>(ctx) - ElementSwitchSet::node);
    jump(ctx, func_00161970);
}

// Builds one layer in place: base, vtable, plain fields, then the test and blend parts.
// layered_model_new runs it on the three groups inside an element, and switch_set_destroy_layer
// takes the parts down in reverse.
GUEST_FUNCTION2(0x00160EA0, 0x60, 0x00161AA0, 0x60, func_00160EA0) {
    u32 l = arg<0>(ctx);
    call(ctx, func_002A25B0, self, l, 1u);
    MaterialGroup::vtable.set(ctx, l, MaterialGroup::vt_group);
    st<u16>(ctx, l + 416, 0);
    st<u16>(ctx, l + 418, 0);
    st<u32>(ctx, l + 420, 0);
    call(ctx, func_002B1430, self, l + MaterialGroup::test);
    call(ctx, func_002B1080, self, l + MaterialGroup::blend);
    st<u16>(ctx, l + 576, 0);
    st<u8>(ctx, l + 578, 0);
    ret(ctx, l);
}

GUEST_FUNCTION2(0x00160E10, 0x90, 0x00161A10, 0x90, func_00160E10) {
    u32 l = arg<0>(ctx), flags = arg<1>(ctx);
    if (l != 0) {
        switch_set_destroy_layer(ctx, l, self);
        e2d_free_by_flags(ctx, l, flags, self);
    }
    ret(ctx, l);
}

// Destroys an element from the outside in: its virtual slot 12, the layers, the node, then the
// list part. The root is reached through the pointer stored in the element, not by a fixed offset.
GUEST_FUNCTION2(0x00161600, 0x220, 0x00162200, 0x220, func_00161600) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        u32 root = ElementList::root.get(ctx, e);
        LayeredModel::vtable.set(ctx, e, LayeredModel::vt_model);
        RootObject::vtable.set(ctx, root, LayeredModel::vt_root);
        LayeredModel::node_vtable.set(ctx, e, LayeredModel::vt_node);
        // The distance from where the root actually is to where this layout places it. An element
        // from layered_model_new has its root at e + LayeredModel::root, which gives 0; a root 16
        // bytes further on would give -16.
        RootObject::adjust.set(ctx, root, (s32)(e + LayeredModel::root - root));
        vcall(ctx, e, LayeredModel::vtable.offset, 12, self);
        // The test comes before the decrement, so the body sees 2, 1, 0, the reverse of the
        // construction order.
        for (u32 i = 3; i-- > 0;) {
            poll(ctx);
            switch_set_destroy_layer(ctx, e + LayeredModel::group(i), self);
        }
        call(ctx, func_002409D0, self, e + LayeredModel::node, 0u);
        element_list_destroy_part(ctx, e, self);
        // With flags 0 the root part is left standing; only a non-zero value takes it down too.
        if (flags != 0) {
            RootObject::vtable.set(ctx, e + LayeredModel::root, RootObject::vt_root);
            vcall(ctx, e + LayeredModel::root, 16, 12, self);
        }
        e2d_free_by_flags(ctx, e, flags, self);
    }
    ret(ctx, e);
}

// Builds the set, then the Task at +208, then the fields of the task itself. The middle vtables
// are in place while the Task constructor runs. The final ones follow it, among them those at
// +228, +244 and +264, which lie beyond the start of the Task part.
GUEST_FUNCTION2(0x00163990, 0xA0, 0x00164590, 0xA0, func_00163990) {
    u32 t = arg<0>(ctx);
    call(ctx, func_00161A10, self, t);
    switch_set_level(ctx, t, ElementSwitchTask::vt_middle, ElementSwitchTask::vt_middle_node);
    call(ctx, func_0013A040, self, t + ElementSwitchTask::task, 1536u);
    switch_set_level(ctx, t, ElementSwitchTask::vt_task, ElementSwitchTask::vt_task_node);
    st<u32>(ctx, t + 264, ElementSwitchTask::vt_task_264);
    st<u32>(ctx, t + 228, ElementSwitchTask::vt_task_228);
    st<u32>(ctx, t + 244, ElementSwitchTask::vt_task_244);
    st<u32>(ctx, t + 268, 0);
    for (u32 h = 272; h <= 276; h += 2) st<u16>(ctx, t + h, 0);  // no poll: three halfwords
    st<u32>(ctx, t + 280, 0);
    st<u16>(ctx, t + 284, 0);
    st<u32>(ctx, t + 288, 0);
    st<u16>(ctx, t + 292, 0);
    for (u32 w = 304; w <= 312; w += 4) st<u32>(ctx, t + w, 0);  // no poll: three words
    st_f(ctx, t + 316, 1.0f);
    st<u32>(ctx, t + 320, 0);
    st<u8>(ctx, t + 324, 1);
    ret(ctx, t);
}

// Undoes func_00163990 level by level, restoring the vtables of a level before calling its slot
// 12.
GUEST_FUNCTION2(0x001638B0, 0xE0, 0x001644B0, 0xE0, func_001638B0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        switch_set_level(ctx, t, ElementSwitchTask::vt_task, ElementSwitchTask::vt_task_node);
        st<u32>(ctx, t + 264, ElementSwitchTask::vt_task_264);
        st<u32>(ctx, t + 228, ElementSwitchTask::vt_task_228);
        st<u32>(ctx, t + 244, ElementSwitchTask::vt_task_244);
        vcall(ctx, t, RootObject::vtable.offset, 12, self);
        call(ctx, func_00139F30, self, t + ElementSwitchTask::task, 0u);
        switch_set_level(ctx, t, ElementSwitchTask::vt_middle, ElementSwitchTask::vt_middle_node);
        vcall(ctx, t, RootObject::vtable.offset, 12, self);
        // The set part gets flags 0, as it is not a block of its own; the caller's flags are
        // applied once, to the whole object, on the next line.
        call(ctx, func_00161970, self, t, 0u);
        e2d_free_by_flags(ctx, t, flags, self);
    }
    ret(ctx, t);
}

// ---- Broadcasts ---------------------------------------------------------------------------------
GUEST_FUNCTION2(0x00161090, 0x70, 0x00161C90, 0x70, func_00161090) { switch_set_broadcast(ctx, 44, self); }
GUEST_FUNCTION2(0x00161020, 0x70, 0x00161C20, 0x70, func_00161020) { switch_set_broadcast(ctx, 48, self); }
GUEST_FUNCTION2(0x00160F00, 0x70, 0x00161B00, 0x70, func_00160F00) { switch_set_broadcast(ctx, 52, self); }
GUEST_FUNCTION2(0x00160B20, 0xB0, 0x00161720, 0xB0, func_00160B20) { switch_set_broadcast(ctx, 64, self); }
GUEST_FUNCTION2(0x00160F70, 0x70, 0x00161B70, 0x70, func_00160F70) { switch_set_broadcast(ctx, 116, self); }
GUEST_FUNCTION2(0x00161510, 0x80, 0x00162110, 0x80, func_00161510) { switch_set_broadcast(ctx, 32, self); }

// Unlike the plain broadcasts, this passes the float stored at v rather than its address, and
// reads it again for each element present.
GUEST_FUNCTION2(0x00160BF0, 0xB0, 0x001617F0, 0xB0, func_00160BF0) {
    u32 set = arg<0>(ctx), v = arg<1>(ctx);
    switch_set_each(ctx, set, [&](u32, u32 e) { vcall(ctx, e, LayeredModel::vtable.offset, 112, self, ld_f(ctx, v)); });
}

// The elements receive the full word, but the set keeps its low byte: 1 is stored as 1, 0x100 as
// 0.
GUEST_FUNCTION2(0x001612D0, 0x80, 0x00161ED0, 0x80, func_001612D0) {
    u32 set = arg<0>(ctx), hide = arg<1>(ctx);
    switch_set_each(ctx, set, [&](u32, u32 e) { switch_set_call(ctx, e, LayeredModel::slot_visible, hide, 0, self); });
    RootObject::hidden.set(ctx, set, (u8)hide);
}

// Clearing the slots keeps later broadcasts away from deleted elements. The parent is merely
// forgotten, without the func_00240930 call that func_00161350 makes, so stop a linked set first.
GUEST_FUNCTION2(0x00161590, 0x70, 0x00162190, 0x70, func_00161590) {
    u32 set = arg<0>(ctx);
    switch_set_each(ctx, set, [&](u32, u32 e) { switch_set_call(ctx, e, LayeredModel::slot_delete, 1, 0, self); });
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx, switch_set_slot(set, i), 0);  // no poll: three slots
    ElementSwitchSet::parent.set(ctx, set, 0);
}

// Returns 1 when the set is idle and no element present answers 0; an idle set without elements is
// therefore ready. After the first 0 the loop runs on, but asks no further element.
GUEST_FUNCTION2(0x00161100, 0xA0, 0x00161D00, 0xA0, func_00161100) {
    u32 set = arg<0>(ctx);
    if (!switch_set_idle(call(ctx, func_001419B0, self, set))) return ret(ctx, 0);
    bool busy = false;
    switch_set_each(ctx, set, [&](u32, u32 e) {
        if (!busy && switch_set_call(ctx, e, LayeredModel::slot_ready, 0, 0, self) == 0) busy = true;
    });
    ret(ctx, busy ? 0 : 1);
}

// Element k starts when idle, the others stop when running; an idle set becomes running.
GUEST_FUNCTION2(0x001611A0, 0x130, 0x00161DA0, 0x130, func_001611A0) {
    // Only the low 16 bits of k count. A k of 3 or more, such as 0xFFFF, matches no slot: running
    // elements stop, none starts, and an idle set still becomes running.
    u32 set = arg<0>(ctx), k = arg<1>(ctx) & 0xFFFF, argument = arg<2>(ctx);
    switch_set_each(ctx, set, [&](u32 i, u32 e) {
        u32 s = call(ctx, func_001419B0, self, ElementList::root.get(ctx, e));
        if (i == k) {
            if (switch_set_idle(s)) switch_set_call(ctx, e, LayeredModel::slot_attach, argument, set + ElementSwitchSet::node, self);
        } else if (s == 1) {
            switch_set_call(ctx, e, LayeredModel::slot_detach, argument, 0, self);
        }
    });
    if (switch_set_idle(call(ctx, func_001419B0, self, set))) {
        RootObject::hidden.set(ctx, set, 0);
        RootObject::state.set(ctx, set, 1);
    }
}

// Stops the running elements, then the set, recording the frame counter as its stamp. The parent
// is given up even if the set was not running; a second call finds it 0 and skips that step.
GUEST_FUNCTION2(0x00161350, 0xF0, 0x00161F50, 0xF0, func_00161350) {
    u32 set = arg<0>(ctx), argument = arg<1>(ctx);
    switch_set_each(ctx, set, [&](u32, u32 e) {
        if (call(ctx, func_001419B0, self, ElementList::root.get(ctx, e)) == 1)
            switch_set_call(ctx, e, LayeredModel::slot_detach, argument, 0, self);
    });
    if (call(ctx, func_001419B0, self, set) == 1) {
        RootObject::state.set(ctx, set, 2);
        RootObject::stamp.set(ctx, set, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
    u32 parent = ElementSwitchSet::parent.get(ctx, set);
    if (parent != 0) {
        call(ctx, func_00240930, self, parent, set + ElementSwitchSet::node);
        ElementSwitchSet::parent.set(ctx, set, 0);
    }
}

// Leaves the old parent before joining the new one, since the set has one node and one parent
// field. A parent of 0 selects default_parent_node. Element k is started last, when the node is
// already attached.
GUEST_FUNCTION2(0x00161440, 0xD0, 0x00162040, 0xD0, func_00161440) {
    u32 set = arg<0>(ctx), k = arg<1>(ctx), argument = arg<2>(ctx), parent = arg<3>(ctx);
    u32 old = ElementSwitchSet::parent.get(ctx, set);
    if (old != 0) call(ctx, func_00240930, self, old, set + ElementSwitchSet::node);
    ElementSwitchSet::parent.set(ctx, set, parent != 0 ? parent : (u32)default_parent_node);
    call(ctx, func_00240980, self, ElementSwitchSet::parent.get(ctx, set), set + ElementSwitchSet::node);
    call(ctx, func_001611A0, self, set, k & 0xFFFF, argument);
}

// Makes an element for each non-zero word among the three at records. Old slot values are
// overwritten without being released, so the set must be empty beforehand.
GUEST_FUNCTION2(0x00161820, 0x150, 0x00162420, 0x150, func_00161820) {
    u32 set = arg<0>(ctx), records = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), t0 = arg<4>(ctx);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        u32 d = ld<u32>(ctx, records + 4 * i);
        u32 e = d != 0 ? layered_model_new(ctx, self) : 0;
        // Stored before the build call, so the set already holds the element while it is being
        // built; a zero record or a failed allocation stores 0.
        st<u32>(ctx, switch_set_slot(set, i), e);
        if (e != 0) vcall(ctx, e, LayeredModel::vtable.offset, LayeredModel::slot_build, self, d, a2, a3, t0, 1u);
    }
}

// Gives the set new elements of its own, filled from those of the source through slot_copy. The
// copy has no parent, whatever the source had, and like the build it expects empty slots.
GUEST_FUNCTION2(0x00160CA0, 0x170, 0x001618A0, 0x170, func_00160CA0) {
    u32 set = arg<0>(ctx), source = arg<1>(ctx);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        u32 from = ld<u32>(ctx, switch_set_slot(source, i));
        u32 e = from != 0 ? layered_model_new(ctx, self) : 0;
        st<u32>(ctx, switch_set_slot(set, i), e);
        if (e != 0) vcall(ctx, e, LayeredModel::vtable.offset, LayeredModel::slot_copy, self, from);
    }
    ElementSwitchSet::parent.set(ctx, set, 0);
}

// ---- Mesh layer element ------------------------------------------------------------------------
u32 layered_model_new(GuestContext* ctx, u32 self) {
    u32 e = call(ctx, func_00100670, self, LayeredModel::size);
    if (e == 0) return 0;
    u32 root = e + LayeredModel::root;
    // The root lies in the same block. Its address is stored before func_001538E0 runs, which is
    // handed only e and 0.
    ElementList::root.set(ctx, e, root);
    call(ctx, func_00141AA0, self, root);
    call(ctx, func_001538E0, self, e, 0u);
    call(ctx, func_00240AE0, self, e + LayeredModel::node);
    LayeredModel::vtable.set(ctx, e, LayeredModel::vt_model);
    RootObject::vtable.set(ctx, root, LayeredModel::vt_root);
    LayeredModel::node_vtable.set(ctx, e, LayeredModel::vt_node);
    RootObject::adjust.set(ctx, root, 0);
    for (u32 k = 0; k < LayeredModel::group_count; ++k) call(ctx, func_00160EA0, self, e + LayeredModel::group(k));  // no poll: three groups
    LayeredModel::owner.set(ctx, e, 0);
    LayeredModel::parent.set(ctx, e, 0);
    return e;
}

GUEST_FUNCTION2(0x00160BD0, 0x20, 0x001617D0, 0x20, func_00160BD0) {
    u32 e = arg<0>(ctx), tint = arg<1>(ctx);
    for (u32 k = 0; k < LayeredModel::group_count; ++k) st128(ctx, e + LayeredModel::group(k) + MaterialGroup::tint, ld128(ctx, tint));  // no poll: three layers
}

// The callee gets the address of a copy in this stack frame, so writes through it do not reach the
// caller's 16 bytes. The copy lasts until this function returns, so the address must not be kept.
GUEST_FUNCTION2(0x00160FE0, 0x40, 0x00161BE0, 0x40, func_00160FE0) {
    u32 e = arg<0>(ctx);
    Frame f(ctx, 0x10);
    st128(ctx, f.at(0), ld128(ctx, arg<1>(ctx)));
    vcall(ctx, e, LayeredModel::vtable.offset, 64, self, f.at(0));
}

}  // namespace guest
