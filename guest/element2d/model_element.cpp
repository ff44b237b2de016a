// ModelElement: construction with its parts and virtual base, the destructor, the draw update of
// its records, the scene protocol, the release of skeleton and records, the animation starts and
// the bone lookups.
#include "guest/element2d/element2d.h"

namespace guest {

GUEST_DECLARE_EU(func_00142C50);  // bone name compare
GUEST_DECLARE(func_0013AEA0);  // matrix identity
GUEST_DECLARE(func_0013AE00);  // matrix turned about y
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // row vector times matrix

namespace {
constexpr u32 model_element_bone_destructor = 0x00142D00;  // as the array delete takes it
inline constexpr DataAddr model_element_turn_angle = 0x004FF7F8;

u32 model_element_root(GuestContext* ctx, u32 obj) { return ElementList::root.get(ctx, obj); }

// An animation start restarts root motion from the origin.
void model_element_restart_root(GuestContext* ctx, u32 obj) {
    e2d_put_words(ctx, obj + ModelElement::root_position, 0, 0, 0, f2u(1.0f));
}

KV_INLINE void model_element_xyz(GuestContext* ctx, u32 out, f32 x, f32 y, f32 z) {
    st_f(ctx, out, x);
    st_f(ctx, out + 4, y);
    st_f(ctx, out + 8, z);
    st_f(ctx, out + 12, 1.0f);
}
}  // namespace

GUEST_FUNCTION2(0x00152580, 0xE0, 0x001530D0, 0xE0, func_00152580) {
    u32 obj = arg<0>(ctx);
    if (e2d_builds_bases(arg<1>(ctx))) {
        ElementList::root.set(ctx, obj, obj + ModelElement::root_offset);
        call(ctx, func_00141AA0, self, obj + ModelElement::root_offset);
    }
    call(ctx, func_001538E0, self, obj, 0u);
    call(ctx, func_002A25B0, self, obj + ModelElement::stream, 1u);
    call(ctx, func_00154B40, self, obj + ModelElement::player);
    model_element_level(ctx, obj);
    model_element_restart_root(ctx, obj);
    ModelElement::bones.set(ctx, obj, 0);
    ModelElement::height_blend.set(ctx, obj, 1);
    ModelElement::parent.set(ctx, obj, 0);
    call(ctx, func_002B79A0, self, obj + ModelElement::stream, obj + ElementList::draw_object);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x00151230, 0x190, 0x00151D80, 0x190, func_00151230) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    if (obj != 0) {
        model_element_level(ctx, obj);
        vcall(ctx, obj, ElementList::vtable.offset, 12, self);
        u32 player = obj + ModelElement::player;
        st<u32>(ctx, obj + ModelElement::player_vtable, PoseAnimationPlayer::vt_pose_player);
        call(ctx, func_00154980, self, player);
        st<u32>(ctx, obj + ModelElement::player_vtable, AnimationMixer::vt_mixer);
        call(ctx, func_00155360, self, player);
        call(ctx, func_002A14E0, self, player, 0u);
        call(ctx, func_002A2540, self, obj + ModelElement::stream, 0u);
        element_list_destroy_part(ctx, obj, self);
        if (flags != 0) {
            RootObject::vtable.set(ctx, obj + ModelElement::root_offset, RootObject::vt_root);
            vcall(ctx, obj + ModelElement::root_offset, 16, 12, self);
        }
        e2d_free_by_flags(ctx, obj, flags, self);
    }
    ret(ctx, obj);
}

// Nothing while the RootObject's hidden byte is set; each record is read again before each use.
GUEST_FUNCTION2(0x00151AE0, 0xF0, 0x00152630, 0xF0, func_00151AE0) {
    u32 obj = arg<0>(ctx), argument = arg<1>(ctx);
    if (RootObject::hidden.get(ctx, model_element_root(ctx, obj)) != 0) return;
    vcall(ctx, obj + ModelElement::stream, Node::vtable.offset, 24, self, argument);
    for (u32 j = 0; j < ElementList::count.get(ctx, obj); ++j) {
        poll(ctx);
        auto record = [&] { return ld<u32>(ctx, ElementList::elements.get(ctx, obj) + 4 * j); };
        if (record() == 0) continue;
        call(ctx, func_00152C90, self, record(), argument);
        call(ctx, func_00152CF0, self, record(), argument);
        call(ctx, func_00152CC0, self, record(), argument);
        vcall(ctx, record(), 0, 24, self, argument);
    }
}

GUEST_FUNCTION2(0x00151C80, 0x150, 0x001527D0, 0x150, func_00151C80) {
    u32 obj = arg<0>(ctx);
    e2d_model_add_to_scene(ctx, obj + ModelElement::stream, obj + ModelElement::parent.offset, obj, arg<1>(ctx), arg<2>(ctx), self);
}

GUEST_FUNCTION2(0x00151BD0, 0xB0, 0x00152720, 0xB0, func_00151BD0) {
    u32 obj = arg<0>(ctx);
    e2d_model_remove_from_scene(ctx, obj + ModelElement::stream, obj + ModelElement::parent.offset, obj, arg<1>(ctx), self);
}

// The bones are unlinked from the node, then destroyed with their array; the pose array and every
// record go too.
GUEST_FUNCTION2(0x00151DD0, 0x80, 0x00152920, 0x80, func_00151DD0) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001419B0, self, model_element_root(ctx, obj));
    e2d_model_unlink(ctx, obj + ModelElement::stream, obj + ModelElement::parent.offset, self);
    ModelElement::parent.set(ctx, obj, 0);
    call(ctx, func_001022C0, self, ModelElement::bones.get(ctx, obj), model_element_bone_destructor);
    ModelElement::bones.set(ctx, obj, 0);
    call(ctx, func_00154980, self, obj + ModelElement::player);
    call(ctx, func_001536F0, self, obj);
}

GUEST_FUNCTION2(0x00151A40, 0x50, 0x00152590, 0x50, func_00151A40) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001547D0, self, obj + ModelElement::player, arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx));
    model_element_restart_root(ctx, obj);
}

GUEST_FUNCTION2(0x00151A90, 0x50, 0x001525E0, 0x50, func_00151A90) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_00154F40, self, obj + ModelElement::player, arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx));
    model_element_restart_root(ctx, obj);
}

// ---- Bone lookups -------------------------------------------------------------------------------
// The caller keeps the index below the bone count.
GUEST_FUNCTION2(0x00151560, 0x20, 0x001520B0, 0x20, func_00151560) {
    ret(ctx, ModelElement::bones.get(ctx, arg<0>(ctx)) + (arg<1>(ctx) & 0xFFFF) * ModelElement::bone_size);
}

// The first bone whose name matches, 0xFFFF for none.
GUEST_FUNCTION2(0x00151580, 0xA0, 0x001520D0, 0xA0, func_00151580) {
    u32 obj = arg<0>(ctx), name = arg<1>(ctx);
    for (u32 i = 0; i < ModelElement::bone_count.get(ctx, obj); ++i) {
        poll(ctx);
        if (call(ctx, func_00142C50, self, ModelElement::bones.get(ctx, obj) + ModelElement::bone_size * i, name) != 0) return ret(ctx, i);
    }
    ret(ctx, 0xFFFF);
}

// A point carried from the model's position to its second bone, then turned about a pivot by
// the game's fixed angle about y. The model must have two bones.
GUEST_FUNCTION2(0x001513C0, 0x1A0, 0x00151F10, 0x1A0, func_001513C0) {
    u32 out = arg<0>(ctx), obj = arg<1>(ctx), v = arg<2>(ctx), pivot = arg<3>(ctx);
    u32 o = obj + ModelElement::stream + 48, b = ModelElement::bones.get(ctx, obj) + ModelElement::bone_size + Node::world + 48;
    f32 ux[3];
    for (u32 k = 0; k < 3; ++k) {  // no poll: three components
        f32 t = fadd(ld_f(ctx, b + 4 * k), fsub(ld_f(ctx, v + 4 * k), ld_f(ctx, o + 4 * k)));
        ux[k] = fsub(t, ld_f(ctx, pivot + 4 * k));
    }
    Frame f(ctx, 0xB0);
    u32 turn = f.at(0), y = f.at(0x40), u = f.at(0x80), turned = f.at(0x90);
    model_element_xyz(ctx, u, ux[0], ux[1], ux[2]);
    call(ctx, func_0013AEA0, self, turn);
    call(ctx, func_0013AE00, self, turn, (u32)model_element_turn_angle);
    call(ctx, func_0013ADA0, self, y, turn);
    call(ctx, func_002ACE80, self, turned, u, y);
    e2d_put_words(ctx, out, 0, 0, 0, f2u(1.0f));
    model_element_xyz(ctx, out, fadd(ld_f(ctx, turned), ld_f(ctx, pivot)), fadd(ld_f(ctx, turned + 4), ld_f(ctx, pivot + 4)),
                      fadd(ld_f(ctx, turned + 8), ld_f(ctx, pivot + 8)));
}

}  // namespace guest
