// LayeredModel: a model element on the element library's ElementList whose material records are
// sorted by blend class into three material groups (opaque, alpha-tested, additive and
// subtractive), attached to a draw owner's draw lists and a parent node, faded, hidden, copied,
// moved between owners and released.
#include "guest/engine/engine.h"
#include "guest/random_records/random_records.h"

namespace guest {

GUEST_DECLARE2(func_00161600, 0x00161600, 0x00162200);  // the LayeredModel destructor

namespace {

// The root part is reached through a stored pointer, not at a fixed offset in the model.
KV_INLINE u32 layered_root(GuestContext* ctx, u32 model) { return ElementList::root.get(ctx, model); }

// Calls slot `slot` of each group, 0 to 2, with $a1.
void layered_groups(GuestContext* ctx, u32 model, u32 slot, u32 a1, u32 self) {
    // The groups are visited in the order 0, 1, 2, and each receives the same argument.
    for (u32 g = 0; g < 3; ++g) vcall(ctx, layered_group(model, g), MaterialGroup::vtable.offset, slot, self, a1);  // no poll: three groups
}

// The draw owner, the SystemRootNode when none is given.
u32 layered_owner(GuestContext* ctx, u32 owner, u32 self) {
    // Used by attach and by func_0019D570, so that passing 0 and passing the root node itself
    // count as the same owner.
    return owner != 0 ? owner : SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
}

// Attaches the model: owner, parent, the node under the parent, each group under the node and
// into the owner's draw list `list(g)`, then the RootObject's state.
void layered_attach(GuestContext* ctx, u32 model, u32 owner, u32 parent, s32 single_list, u32 self) {
    // State 1 means the groups are already linked. Then the owner and parent passed in are ignored
    // and the last call works with the stored ones.
    if (RootObject::state.get(ctx, layered_root(ctx, model)) != 1) {
        LayeredModel::owner.set(ctx, model, layered_owner(ctx, owner, self));
        LayeredModel::parent.set(ctx, model, parent != 0 ? parent : (u32)default_parent_node);
        call(ctx, func_00240980, self, LayeredModel::parent.get(ctx, model), model + LayeredModel::node);
        for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
            u32 group = layered_group(model, g);
            call(ctx, func_00240980, self, model + LayeredModel::node, group);
            u32 lists = ld<u32>(ctx, LayeredModel::owner.get(ctx, model) + 208);
            // A single_list of 0 or more puts the three groups into that one list; a negative
            // value sends group g to list g.
            u32 list = call(ctx, func_002AAE30, self, lists, single_list >= 0 ? (u32)single_list : g);
            u32 array = ld<u32>(ctx, list);
            call(ctx, func_002AB090, self, array, group, ld<u32>(ctx, array + 16));
        }
    }
    // Owner and parent are read back from the model because the arguments may have been 0 and
    // replaced by defaults.
    call(ctx, func_00152AF0, self, model, LayeredModel::owner.get(ctx, model), LayeredModel::parent.get(ctx, model));
}

// The RootObject thunks: $a0 from the RootObject part back to the model.
void layered_from_root(GuestContext* ctx) {
    u32 root = arg<0>(ctx);
    // The adjustment is read from the root object itself. Only $a0 is changed, so the other
    // arguments reach the jump target as they came.
    set_reg(ctx, A0, (u32)(root + (u32)RootObject::adjust.get(ctx, root) - LayeredModel::root));
}
}  // namespace

// The result is the 16 bytes at model + 672; the 0, 0, 0, 1 written first is fully overwritten.
GUEST_FUNCTION_EU(0x0019D220, 0x20, func_0019D220) {
    u32 out = arg<0>(ctx), model = arg<1>(ctx);
    st_f(ctx, out, 0.0f);
    st_f(ctx, out + 4, 0.0f);
    st_f(ctx, out + 8, 0.0f);
    st_f(ctx, out + 12, 1.0f);
    st128(ctx, out, ld128(ctx, model + 672));
}

// Sets the bits in the three groups' flags and leaves the others alone; func_0019D270 is the
// counterpart that clears them.
GUEST_FUNCTION_EU(0x0019D240, 0x30, func_0019D240) {
    u32 model = arg<0>(ctx);
    u16 bits = (u16)arg<1>(ctx);
    for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
        u32 group = layered_group(model, g);
        MaterialGroup::flags.set(ctx, group, (u16)(MaterialGroup::flags.get(ctx, group) | bits));
    }
}

// Clears just the given bits: flags 0x25 with bits 0x04 become 0x21.
GUEST_FUNCTION_EU(0x0019D270, 0x30, func_0019D270) {
    u32 model = arg<0>(ctx);
    u16 bits = (u16)arg<1>(ctx);
    for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
        u32 group = layered_group(model, g);
        MaterialGroup::flags.set(ctx, group, (u16)(MaterialGroup::flags.get(ctx, group) & ~bits));
    }
}

// Below 1.0 only group 0 is told the value, by address through slot 60. From 1.0 on, the groups
// get modes 0, 4 and 1 through func_0019E0F0, which the regrouping in func_0019D380 uses too.
GUEST_FUNCTION_EU(0x0019D2A0, 0x80, func_0019D2A0) {
    u32 model = arg<0>(ctx);
    f32 o = arg_f<0>(ctx);
    if (o < 1.0f) {
        Frame f(ctx, 0x10);
        st_f(ctx, f.at(0), o);
        vcall(ctx, layered_group(model, 0), MaterialGroup::vtable.offset, 60, self, f.at(0));
        return;
    }
    call(ctx, func_0019E0F0, self, layered_group(model, 0), 0u);
    call(ctx, func_0019E0F0, self, layered_group(model, 1), 4u);
    call(ctx, func_0019E0F0, self, layered_group(model, 2), 1u);
}

// The override and the mark are copied before slot 96 is called; func_0019D380 reads both when it
// groups the records. The copy ends with no owner and no parent, so it has to be attached on its
// own.
GUEST_FUNCTION_EU(0x0019D320, 0x60, func_0019D320) {
    u32 model = arg<0>(ctx), source = arg<1>(ctx);
    call(ctx, func_00153590, self, model, source, 0u);
    LayeredModel::flag_override.set(ctx, model, LayeredModel::flag_override.get(ctx, source));
    LayeredModel::mark.set(ctx, model, LayeredModel::mark.get(ctx, source));
    vcall(ctx, model, LayeredModel::vtable.offset, 96, self);
    LayeredModel::owner.set(ctx, model, 0);
    LayeredModel::parent.set(ctx, model, 0);
}

// The mark is kept as a byte and the override as 16 bits, both stored before slot 96 runs. The
// option is the sixth argument; the fifth is not read.
GUEST_FUNCTION_EU(0x0019DC80, 0x70, func_0019DC80) {
    u32 model = arg<0>(ctx), data = arg<1>(ctx), mark = arg<2>(ctx), override = arg<3>(ctx), option = arg<5>(ctx);
    call(ctx, func_00152D20, self, model, data, option, 0u);
    LayeredModel::mark.set(ctx, model, (u8)mark);
    LayeredModel::flag_override.set(ctx, model, (u16)override);
    vcall(ctx, model, LayeredModel::vtable.offset, 96, self);
    LayeredModel::owner.set(ctx, model, 0);
}

GUEST_FUNCTION_EU(0x0019D380, 0x1F0, func_0019D380) {
    u32 model = arg<0>(ctx);
    // Each group is given the full element count, since one group may end up with every record.
    layered_groups(ctx, model, 32, ElementList::count.get(ctx, model), self);
    if (ElementList::elements.get(ctx, model) != 0) {
        for (u32 i = 0; i < ElementList::count.get(ctx, model); ++i) {
            poll(ctx);
            u32 e = ld<u32>(ctx, ElementList::elements.get(ctx, model) + 4 * i);
            if (e == 0) continue;
            u16 override = LayeredModel::flag_override.get(ctx, model);
            // An override of 0 leaves the record's flags alone. Any other value replaces bits 0x27
            // and keeps the rest: flags 0x49 with override 0x02 become 0x4A. An override of 0x40
            // has none of those bits, so it clears them and the record falls into group 0.
            if (override != 0)
                MaterialRecord::flags.set(ctx, e, (u16)((MaterialRecord::flags.get(ctx, e) & 0xFFD8) | (override & 0x27)));
            u16 flags = MaterialRecord::flags.get(ctx, e);
            u32 g = 0, mode = 0;
            // The order decides when several bits are set: 4 wins over 1, and 1 over 2. Flags 5 go
            // to group 1 with mode 4, flags 3 to group 2 with mode 1, and a record with none of
            // the three stays in group 0.
            if (flags & 4) g = 1, mode = 4;
            else if (flags & 1) g = 2, mode = 1;
            else if (flags & 2) g = 2, mode = 2;
            u32 group = layered_group(model, g);
            vcall(ctx, group, MaterialGroup::vtable.offset, 40, self, e);
            call(ctx, func_0019E0F0, self, group, mode);
            if (LayeredModel::mark.get(ctx, model) != 0) call(ctx, func_00153C00, self, e, 32u);
        }
    }
    vcall(ctx, layered_group(model, 2), MaterialGroup::vtable.offset, 52, self, 32u);
}

// The -1 selects one draw list per group.
GUEST_FUNCTION_EU(0x0019DAD0, 0x120, func_0019DAD0) { layered_attach(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), -1, self); }

GUEST_FUNCTION_EU(0x0019D940, 0x190, func_0019D940) {
    u32 layer = arg<3>(ctx);
    // Puts the whole model into one draw list: layer 2 uses list 0, layer 1 uses list 2, and any
    // other layer uses list 1.
    layered_attach(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), layer == 2 ? 0 : layer == 1 ? 2 : 1, self);
}

// Reverses layered_attach. The groups are unlinked only in state 1, while the parent and the owner
// have their own checks, so a second call skips those parts. The owner is zeroed last because the
// calls before it still need it.
GUEST_FUNCTION_EU(0x0019D880, 0xC0, func_0019D880) {
    u32 model = arg<0>(ctx);
    if (RootObject::state.get(ctx, layered_root(ctx, model)) == 1) {
        for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
            call(ctx, func_00240930, self, model + LayeredModel::node, layered_group(model, g));
            call(ctx, func_002A3210, self, LayeredModel::owner.get(ctx, model), layered_group(model, g));
        }
    }
    if (LayeredModel::parent.get(ctx, model) != 0) {
        call(ctx, func_00240930, self, LayeredModel::parent.get(ctx, model), model + LayeredModel::node);
        LayeredModel::parent.set(ctx, model, 0);
    }
    if (LayeredModel::owner.get(ctx, model) != 0) {
        call(ctx, func_00152AA0, self, model, LayeredModel::owner.get(ctx, model));
        LayeredModel::owner.set(ctx, model, 0);
    }
}

// Moves an attached model to another owner under the same parent. It does nothing for a model
// without an owner or when the owner would not change.
GUEST_FUNCTION_EU(0x0019D570, 0x90, func_0019D570) {
    u32 model = arg<0>(ctx);
    if (LayeredModel::owner.get(ctx, model) == 0) return;
    u32 owner = layered_owner(ctx, arg<1>(ctx), self);
    if (owner == LayeredModel::owner.get(ctx, model)) return;
    // Read before slot 24 is called, because a detach such as func_0019D880 zeroes the field and
    // slot 20 needs the old parent.
    u32 parent = LayeredModel::parent.get(ctx, model);
    vcall(ctx, model, LayeredModel::vtable.offset, 24, self);
    vcall(ctx, model, LayeredModel::vtable.offset, 20, self, owner, parent);
}

// Runs slot 36 on the groups first, then takes the node off its parent, and leaves the call on the
// model as a whole to the end.
GUEST_FUNCTION_EU(0x0019DBF0, 0x90, func_0019DBF0) {
    u32 model = arg<0>(ctx);
    layered_groups(ctx, model, 36, 0, self);
    LayeredModel::owner.set(ctx, model, 0);
    if (LayeredModel::parent.get(ctx, model) != 0) {
        call(ctx, func_00240930, self, LayeredModel::parent.get(ctx, model), model + LayeredModel::node);
        LayeredModel::parent.set(ctx, model, 0);
    }
    call(ctx, func_001536F0, self, model);
}

// This and the next two pass their argument unchanged to one slot of the three groups: 56, 52 and
// 48.
GUEST_FUNCTION_EU(0x0019D600, 0x70, func_0019D600) { layered_groups(ctx, arg<0>(ctx), 56, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x0019D670, 0x70, func_0019D670) { layered_groups(ctx, arg<0>(ctx), 52, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x0019D6E0, 0x70, func_0019D6E0) { layered_groups(ctx, arg<0>(ctx), 48, arg<1>(ctx), self); }

// The id is compared as 16 bits. The search does not stop at the first hit, so all records that
// share the id get the object.
GUEST_FUNCTION_EU(0x0019D750, 0xA0, func_0019D750) {
    u32 model = arg<0>(ctx), object = arg<1>(ctx), id = arg<2>(ctx) & 0xFFFF;
    for (u32 i = 0; i < ElementList::count.get(ctx, model); ++i) {
        poll(ctx);
        u32 e = ld<u32>(ctx, ElementList::elements.get(ctx, model) + 4 * i);
        if (e != 0 && MaterialRecord::id.get(ctx, e) == id) call(ctx, func_00152C80, self, e, object);
    }
}

GUEST_FUNCTION_EU(0x0019D7F0, 0x40, func_0019D7F0) {
    u32 model = arg<0>(ctx);
    u8 hidden = (u8)arg<1>(ctx);
    for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
        u32 group = layered_group(model, g);
        // An empty group keeps its old hidden byte, while the root's byte at +8 is written in any
        // case.
        if (MaterialGroup::count.get(ctx, group) != 0) MaterialGroup::hidden.set(ctx, group, hidden);
    }
    st<u8>(ctx, layered_root(ctx, model) + 8, hidden);
}

// Returns 1 when the root's state query gives 3 or 0, and 0 for other states.
GUEST_FUNCTION_EU(0x0019D830, 0x50, func_0019D830) {
    u32 state = call(ctx, func_001419B0, self, layered_root(ctx, arg<0>(ctx)));
    ret(ctx, state == 3 || state == 0 ? 1 : 0);
}

// These thunks correct $a0 and jump instead of calling, so the target returns straight to the
// thunk's caller.
GUEST_FUNCTION_EU(0x0019E550, 0x10, func_0019E550) {
    layered_from_root(ctx);
    jump(ctx, func_0019D7F0);
}
GUEST_FUNCTION_EU(0x0019E560, 0x10, func_0019E560) {
    layered_from_root(ctx);
    jump(ctx, func_0019D830);
}
GUEST_FUNCTION_EU(0x0019E570, 0x10, func_0019E570) {
    layered_from_root(ctx);
    jump(ctx, func_0019DBF0);
}
GUEST_FUNCTION_EU(0x0019E580, 0x10, func_0019E580) {
    layered_from_root(ctx);
    jump(ctx, func_00161600);
}
GUEST_FUNCTION_EU(0x0019E590, 0x10, func_0019E590) {
    // The node sits at a fixed offset inside the model, so a constant is enough here and no
    // adjustment is read.
    set_reg(ctx, A0, arg<0>(ctx) - LayeredModel::node);
    jump(ctx, func_00161600);
}

}  // namespace guest
