// The skeleton of a ModelElement: the bone array built from a model's skeleton block or copied
// from another model element, the world-matrix pass that poses the rest skeleton once, and the
// model build that adds the player's tables, the inverse bind table and the material records.
#include "guest/root_object/root_object.h"
#include "guest/element2d/element2d.h"

namespace guest {

GUEST_DECLARE_EU(func_00142C80);  // bone name copy
GUEST_DECLARE_EU(func_00142CD0);  // bone linked under a parent bone
GUEST_DECLARE_EU(func_00142850);  // a bone's inverse bind matrix

namespace {
// The bone class's constructor and destructor as the array construction takes them (the root
// object area gives them no Japanese addresses yet).
constexpr u32 model_skeleton_bone_constructor = 0x00142D70;
constexpr u32 model_skeleton_bone_destructor = 0x00142D00;

// A new bone array of `count` bones. The builders write the bones at once, so a heap without the
// block ends the program here instead of writing from address 0.
u32 model_skeleton_new_bones(GuestContext* ctx, u32 count, u32 self) {
    u32 size = count * ModelElement::bone_size + 16;
    u32 block = call(ctx, func_00100530, self, size);
    if (block == 0) fatal(ctx, "model element: no %u bytes for a skeleton of %u bones", size, count);
    return call(ctx, func_00102580, self, block, model_skeleton_bone_constructor, model_skeleton_bone_destructor,
                ModelElement::bone_size, count);
}

// The bone's name through the bone class's copy. A name from the disc that would not fit the
// 42-byte field is cut to 41 characters first.
void model_skeleton_name(GuestContext* ctx, u32 bone, u32 name, u32 self) {
    u32 n = 0;
    while (n < NamedNode::name_size && ld<u8>(ctx, name + n) != 0) {
        poll(ctx);
        ++n;
    }
    if (n < NamedNode::name_size) {
        call(ctx, func_00142C80, self, bone, name);
        return;
    }
    static bool told;
    if (!told) log_line("element2d", "bone %08X: its name at %08X is longer than 41 characters, cut", bone, name);
    told = true;
    Frame f(ctx, 0x30);
    for (u32 i = 0; i + 1 < NamedNode::name_size; ++i) {
        poll(ctx);
        st<u8>(ctx, f.at(i), ld<u8>(ctx, name + i));
    }
    st<u8>(ctx, f.at(NamedNode::name_size - 1), 0);
    call(ctx, func_00142C80, self, bone, f.at(0));
}

// Bone `b` linked by its parent index: under the model element's node or under bone p. A parent
// beyond the bones built (a skeleton cut to 105) would lie outside the array, and a parent that
// is the bone itself or lies below it would close a cycle: the bone hangs under the node instead.
void model_skeleton_link(GuestContext* ctx, u32 element, u32 bone, u16 p, u32 self) {
    if (p != 0xFFFF && p >= ModelElement::bone_count.get(ctx, element)) {
        static bool told;
        if (!told) log_line("element2d", "bone %08X: parent %u is not among the %u bones built, hung under the model", bone, p,
                            ModelElement::bone_count.get(ctx, element));
        told = true;
        p = 0xFFFF;
    }
    if (p != 0xFFFF && node_is_or_lies_below(ctx, ModelElement::bones.get(ctx, element) + ModelElement::bone_size * p, bone)) {
        static bool told;
        if (!told) log_line("element2d", "bone %08X: parent %u is the bone itself or lies below it, hung under the model", bone, p);
        told = true;
        p = 0xFFFF;
    }
    if (p == 0xFFFF) {
        call(ctx, func_00240980, self, element + ModelElement::stream, bone);
    } else {
        call(ctx, func_00142CD0, self, bone, ModelElement::bones.get(ctx, element) + ModelElement::bone_size * p);
    }
    NamedNode::parent_index.set(ctx, bone, p);
}

// Every bone in index order: rest matrix as local and its transform update under the parent's
// world matrix as it stands at the bone's turn (the identity for a root bone).
void model_skeleton_world_pass(GuestContext* ctx, u32 element, u32 self) {
    Frame f(ctx, 0x80);
    u32 parent = f.at(0), m = f.at(0x40);
    for (u32 i = 0; i < ModelElement::bone_count.get(ctx, element); ++i) {
        poll(ctx);
        u32 b = ModelElement::bones.get(ctx, element) + ModelElement::bone_size * i;
        u32 p = NamedNode::named_parent.get(ctx, b);
        if (p == 0) {
            e2d_matrix_copy(ctx, parent, e2d_static_identity(ctx, self));
        } else {
            e2d_matrix_copy(ctx, parent, p + Node::world);
        }
        e2d_matrix_copy(ctx, m, parent);
        call(ctx, func_00142C10, self, b);
        call(ctx, func_002A1E20, self, b);
        vcall(ctx, b, Node::vtable.offset, 16, self, m, 0u);
    }
}
}  // namespace

u32 e2d_static_identity(GuestContext* ctx, u32 self) {
    static_identity_ensure(ctx, self);
    return static_identity_matrix;
}

// A skeleton of more than 105 bones (the inverse bind table's size) is built with 105.
GUEST_FUNCTION2(0x001522C0, 0x2C0, 0x00152E10, 0x2C0, func_001522C0) {
    if (entry == self + 0x244) fatal(ctx, "the skeleton build was entered at %08X, inside its world-matrix pass", entry);
    u32 e = arg<0>(ctx), data = arg<1>(ctx);
    u32 s = call(ctx, func_0013FEC0, self, data);
    u32 count = SkeletonData::count.get(ctx, s);
    if (count > ModelElement::max_bones) {
        static bool told;
        if (!told) log_line("element2d", "model element %08X: a skeleton of %u bones, built with %u", e, count, ModelElement::max_bones);
        told = true;
        count = ModelElement::max_bones;
    }
    ModelElement::bone_count.set(ctx, e, (u16)count);
    if (count != 0) {
        ModelElement::bones.set(ctx, e, model_skeleton_new_bones(ctx, count, self));
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 d = SkeletonData::bones.get(ctx, s) + BoneData::size * i;
            u32 b = ModelElement::bones.get(ctx, e) + ModelElement::bone_size * i;
            e2d_matrix_copy(ctx, b + NamedNode::rest, d + BoneData::rest);
            model_skeleton_name(ctx, b, d + BoneData::name, self);
            model_skeleton_link(ctx, e, b, BoneData::parent.get(ctx, d), self);
        }
        model_skeleton_world_pass(ctx, e, self);
    }
    ModelElement::height_blend.set(ctx, e, 1);
}
GUEST_ENTRY_JP(0x00153054, func_001522C0);

// The bones and the shared per-model state of an already built model element, new for this one.
GUEST_FUNCTION2(0x00151FA0, 0x320, 0x00152AF0, 0x320, func_00151FA0) {
    u32 t = arg<0>(ctx), s = arg<1>(ctx);
    ModelElement::bones.set(ctx, t, 0);
    u32 count = ModelElement::bone_count.get(ctx, s);
    ModelElement::bone_count.set(ctx, t, (u16)count);
    ModelElement::bones.set(ctx, t, model_skeleton_new_bones(ctx, count, self));
    for (u32 i = 0; i < ModelElement::bone_count.get(ctx, t); ++i) {
        poll(ctx);
        u32 a = ModelElement::bones.get(ctx, s) + ModelElement::bone_size * i;
        u32 b = ModelElement::bones.get(ctx, t) + ModelElement::bone_size * i;
        e2d_matrix_copy(ctx, b + NamedNode::rest, a + NamedNode::rest);
        call(ctx, func_00142C80, self, b, a + NamedNode::name);
        model_skeleton_link(ctx, t, b, NamedNode::parent_index.get(ctx, a), self);
    }
    model_skeleton_world_pass(ctx, t, self);
    ModelElement::height_blend.set(ctx, t, ModelElement::height_blend.get(ctx, s));
    call(ctx, func_001549C0, self, t + ModelElement::player, (u32)ModelElement::bone_count.get(ctx, t), ModelElement::bones.get(ctx, t));
    ModelElement::root_bone.set(ctx, t, ModelElement::root_bone.get(ctx, s));
    e2d_put_words(ctx, t + ModelElement::root_position, 0, 0, 0, f2u(1.0f));
    call(ctx, func_002B0FF0, self, t + ModelElement::blend_packet, s + ModelElement::blend_packet);
    st128(ctx, t + ModelElement::model_vector, ld128(ctx, s + ModelElement::model_vector));
    call(ctx, func_00153590, self, t, s, ModelElement::bones.get(ctx, t));
}

// The model build: bones, the player's tables, an inverse bind matrix per bone for the material
// records' part builder (a table of 105 in the frame), then no root motion and a white model.
GUEST_FUNCTION2(0x00151E50, 0x150, 0x001529A0, 0x150, func_00151E50) {
    if (entry == self + 0x5C) fatal(ctx, "the model build was entered at %08X, inside its identity loop", entry);
    u32 e = arg<0>(ctx), data = arg<1>(ctx), x = arg<2>(ctx);
    call(ctx, func_001522C0, self, e, data);
    call(ctx, func_001549C0, self, e + ModelElement::player, (u32)ModelElement::bone_count.get(ctx, e), ModelElement::bones.get(ctx, e));
    Frame f(ctx, 6944);
    u32 table = f.at(224), tmp = f.at(128);
    for (u32 i = 0; i < ModelElement::max_bones; ++i) {
        poll(ctx);
        call(ctx, func_002AC130, self, table + 64 * i);
    }
    for (u32 i = 0; i < ModelElement::bone_count.get(ctx, e); ++i) {
        poll(ctx);
        call(ctx, func_00142850, self, tmp, ModelElement::bones.get(ctx, e) + ModelElement::bone_size * i);
        e2d_matrix_copy(ctx, table + 64 * i, tmp);
    }
    call(ctx, func_00152D20, self, e, data, x, ModelElement::bones.get(ctx, e), table);
    ModelElement::root_bone.set(ctx, e, 0xFFFF);
    e2d_put_words(ctx, e + ModelElement::root_position, 0, 0, 0, f2u(1.0f));
    e2d_put_words(ctx, e + ModelElement::model_vector, f2u(1.0f), f2u(1.0f), f2u(1.0f), f2u(1.0f));
}
GUEST_ENTRY_JP(0x001529FC, func_00151E50);

}  // namespace guest
