// The two classes that extend the CommonObjectBase past its +1335 and move the shared RootObject
// further out: CommonObjectBaseExt (two matrices, a direction, an axis and a flag) and
// PlacedObjectBase (one placement matrix); and the extended base's axis setter.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

namespace {

// Steps 1 to 4 of both constructors: the RootObject when in charge, then the CommonObjectBase
// part built from its pieces.
void common_object_base_ext_build_base(GuestContext* ctx, u32 o, u32 in_charge, u32 animation_arg, u32 root_at, u32 ra) {
    if (object_in_charge(in_charge)) {
        CommonObjectBase::root_ptr.set(ctx, o, o + root_at);
        call(ctx, func_00141AA0, ra, o + root_at);
    }
    call(ctx, func_001B3F50, ra, o);
    call(ctx, func_00152580, ra, o + CommonObjectBase::element, 0u);
    call(ctx, func_00155990, ra, o + CommonObjectBase::animation, animation_arg);
    call(ctx, func_001B3F30, ra, o + CommonObjectBase::cursor);
    call(ctx, func_001B3EF0, ra, o + CommonObjectBase::track);
    common_level_store(ctx, o, CommonObjectBase::level);
    call(ctx, func_0013E630, ra, o + CommonObjectBase::colour, 1.0f, 1.0f, 1.0f, 1.0f);
    CommonObjectBase::attach_word.set(ctx, o, 0);
    CommonObjectBase::parent.set(ctx, o, 0);
    CommonObjectBase::texture.set(ctx, o, 0);
    CommonObjectBase::start_delay.set(ctx, o, 0);
    CommonObjectBase::delay_left.set(ctx, o, 0);
    CommonObjectBase::loop.set(ctx, o, 0);
    CommonObjectBase::element_state.set(ctx, o, 1);
}

// Steps 3 and 4 of both destructors: the CommonObjectBase level with its body, then its parts
// through their own destructors.
void common_object_base_ext_destroy_base(GuestContext* ctx, u32 o, u32 ra) {
    common_level_store(ctx, o, CommonObjectBase::level);
    object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    call(ctx, func_00185270, ra, o + CommonObjectBase::track, 0u);
    call(ctx, func_00185200, ra, o + CommonObjectBase::cursor, 0u);
    call(ctx, func_00155870, ra, o + CommonObjectBase::animation, 0u);
    call(ctx, func_00151230, ra, o + CommonObjectBase::element, 0u);
    call(ctx, func_00183290, ra, o, 0u);
}

void common_object_base_ext_vector(GuestContext* ctx, u32 v) {
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}

}  // namespace

GUEST_FUNCTION2(0x001B38B0, 0x220, 0x001B4CE0, 0x220, func_001B38B0) {
    using namespace CommonObjectBaseExt;
    u32 o = arg<0>(ctx), in_charge = arg<1>(ctx), animation_arg = arg<2>(ctx);
    common_object_base_ext_build_base(ctx, o, in_charge, animation_arg, size, self);
    common_level_store(ctx, o, level);
    call(ctx, func_002AC130, self, o + matrix);
    call(ctx, func_002AC130, self, o + second_matrix);
    common_object_base_ext_vector(ctx, o + direction);
    common_object_base_ext_vector(ctx, o + axis);
    axis_flag.set(ctx, o, 0);
    word1508.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00185000, 0x200, func_00185000) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        common_level_store(ctx, o, CommonObjectBaseExt::level);
        object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        common_object_base_ext_destroy_base(ctx, o, self);
        if (flags != 0) root_object_destroy_in_place(ctx, o + CommonObjectBaseExt::size, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001B36C0, 0x1F0, func_001B36C0) {
    u32 o = arg<0>(ctx), in_charge = arg<1>(ctx), animation_arg = arg<2>(ctx);
    common_object_base_ext_build_base(ctx, o, in_charge, animation_arg, PlacedObjectBase::size, self);
    common_level_store(ctx, o, PlacedObjectBase::level);
    call(ctx, func_002AC130, self, o + PlacedObjectBase::placement);
    ret(ctx, o);
}

// Its own level has no body: only its words go back before the CommonObjectBase level.
GUEST_FUNCTION_EU(0x001B3180, 0x1F0, func_001B3180) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        common_level_store(ctx, o, PlacedObjectBase::level);
        common_object_base_ext_destroy_base(ctx, o, self);
        if (flags != 0) root_object_destroy_in_place(ctx, o + PlacedObjectBase::size, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// The direction as given, the axis the normalised cross product of the direction and the second
// vector (w 1.0), and the flag byte: at the given offsets of either axis-carrying class.
void axis_set(GuestContext* ctx, u32 o, u32 flag, u32 direction, u32 second, u32 direction_at, u32 axis_at, u32 flag_at,
              u32 ra) {
    st<u8>(ctx, o + flag_at, (u8)flag);
    st128(ctx, o + direction_at, ld128(ctx, direction));
    Frame f(ctx, 0x10);
    u32 cross = f.at(0);
    call(ctx, func_002AD200, ra, cross, direction, second);
    call(ctx, func_002AD410, ra, cross);
    st128(ctx, o + axis_at, ld128(ctx, cross));
}

GUEST_FUNCTION_EU(0x001811E0, 0x70, func_001811E0) {
    axis_set(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), CommonObjectBaseExt::direction, CommonObjectBaseExt::axis,
             CommonObjectBaseExt::axis_flag.offset, self);
}

}  // namespace guest
