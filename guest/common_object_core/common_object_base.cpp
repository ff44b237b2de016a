// CommonObjectBase: a RenderStateObject with a composite 2D element, an AnimationSet, a TrackCursor,
// a MatrixTrack, a colour and state words over one RootObject virtual base; and the two small
// classes it carries, the TrackCursor and the MatrixTrack.
#include "guest/common_object_core/common_object_core.h"
#include "guest/element2d/model_element.h"

namespace guest {

// Builds and destroys the common object together with its track cursor and matrix track, level by
// level. A constructor in charge places the RootObject and sets the root pointer, then the parts
// are built, the level's table words stored and the state words reset. The destructor stores the
// level again, runs its body and releases the parts in reverse order. The root pointer must be
// valid before a level is stored, because part of the level is written through it.
void common_level_store(GuestContext* ctx, u32 o, const CommonLevel& l) {
    RenderStateObject::vtable.set(ctx, o, l.v8);
    RenderStateObject::vtable_test.set(ctx, o, l.v104);
    RenderStateObject::vtable_root.set(ctx, o, l.v160);
    CommonObjectBase::vtable_element.set(ctx, o, l.v468);
    u32 root = CommonObjectBase::root_ptr.get(ctx, o);
    RootObject::vtable.set(ctx, root, l.vroot);
    st<u32>(ctx, o + 624, l.v624);
    st<u32>(ctx, o + 952, l.v952);
    st<u32>(ctx, o + 1148, l.v1148);
    st<u32>(ctx, o + 1212, l.v1212);
    st<u32>(ctx, o + 1288, l.v1288);
    // Takes both the real root address and the place this level expects it, o + root_at. The two
    // can differ when a larger class keeps the RootObject further out.
    object_offset_word(ctx, root, RootObject::adjust.offset, o + l.root_at);
}

namespace {

void common_object_base_cursor_build(GuestContext* ctx, u32 c) {
    TrackCursor::vtable.set(ctx, c, TrackCursor::vt_cursor);
    TrackSet::data.set(ctx, c, 0);
    TrackSet::types.set(ctx, c, 0);
    TrackSet::loop.set(ctx, c, 0);
}
// Serves both the embedded track and the standalone constructor func_001B3EF0, so a new field
// needs its starting value only here.
void common_object_base_track_build(GuestContext* ctx, u32 t, u32 ra) {
    call(ctx, func_002AC130, ra, t + MatrixTrack::matrix);
    MatrixTrack::vtable.set(ctx, t, MatrixTrack::vt_track);
    MatrixTrack::data.set(ctx, t, 0);
    MatrixTrack::time.set(ctx, t, 0.0f);
}
// Colour becomes (1, 1, 1, 1), the element state 1 and the rest 0. The constructors of the
// extending classes write these same values themselves, so a change here has to be repeated there.
void common_object_base_state_words(GuestContext* ctx, u32 o) {
    for (u32 i = 0; i < 16; i += 4) st_f(ctx, o + CommonObjectBase::colour + i, 1.0f);  // no poll: four channels
    CommonObjectBase::attach_word.set(ctx, o, 0);
    CommonObjectBase::parent.set(ctx, o, 0);
    CommonObjectBase::texture.set(ctx, o, 0);
    CommonObjectBase::start_delay.set(ctx, o, 0);
    CommonObjectBase::delay_left.set(ctx, o, 0);
    CommonObjectBase::loop.set(ctx, o, 0);
    CommonObjectBase::element_state.set(ctx, o, 1);
}

// The composite element's level destroyed as a base part (its destructor with flags 0).
void common_object_base_element_destroy(GuestContext* ctx, u32 o, u32 ra) {
    using namespace CommonObjectBase;
    model_element_level(ctx, o + element);
    // The table's offset is counted from the whole object but the call is given the element's
    // address, hence the subtraction.
    vcall(ctx, o + element, vtable_element.offset - element, 12, ra);
    call(ctx, func_00152660, ra, o + element_member, 0u);
    call(ctx, func_002A2540, ra, o + vertex_stream, 0u);
    // Same address as the element itself: this is its base, destroyed after the two members.
    call(ctx, func_00150190, ra, o + element, 0u);
}

}  // namespace

// The CommonObjectBase built in place with in-charge flag 0 (its RootObject already there).
void common_base_build_parts(GuestContext* ctx, u32 o, u32 animation_arg, u32 ra) {
    using namespace CommonObjectBase;
    render_state_object_build(ctx, o, ra);
    call(ctx, func_00152580, ra, o + element, 0u);
    call(ctx, func_00155990, ra, o + animation, animation_arg);
    common_object_base_cursor_build(ctx, o + cursor);
    common_object_base_track_build(ctx, o + track, ra);
    // Follows the part builders, so that the level's table words replace any they left at the same
    // offsets.
    common_level_store(ctx, o, level);
    common_object_base_state_words(ctx, o);
}

// Steps 2 to 7 of the destructor: its body, its members and bases, its RenderStateObject level.
void common_base_destroy_parts(GuestContext* ctx, u32 o, u32 ra) {
    using namespace CommonObjectBase;
    // Needs the caller to have stored the level already. The body runs first, while the track,
    // cursor, animation and element are still intact; they then go in the reverse of the order
    // they were built in.
    object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    MatrixTrack::vtable.set(ctx, o + track, MatrixTrack::vt_track);
    vcall(ctx, o + track, MatrixTrack::vtable.offset, MatrixTrack::slot_release, ra);
    TrackCursor::vtable.set(ctx, o + cursor, TrackCursor::vt_cursor);
    vcall(ctx, o + cursor, TrackCursor::vtable.offset, track_cursor_slot_release, ra);
    call(ctx, func_00155870, ra, o + animation, 0u);
    common_object_base_element_destroy(ctx, o, ra);
    render_state_object_destroy(ctx, o, ra);
}

GUEST_FUNCTION2(0x001B3AD0, 0x1C0, 0x001B4F00, 0x1C0, func_001B3AD0) {
    u32 o = arg<0>(ctx), in_charge = arg<1>(ctx), animation_arg = arg<2>(ctx);
    if (object_in_charge(in_charge)) {
        // Set before the parts are built, since storing the level reads this pointer. A caller
        // that is not in charge must have set it and built the RootObject beforehand.
        CommonObjectBase::root_ptr.set(ctx, o, o + CommonObjectBase::size);
        call(ctx, func_00141AA0, self, o + CommonObjectBase::size);
    }
    common_base_build_parts(ctx, o, animation_arg, self);
    ret(ctx, o);
}

// Entered at +0x210 inside the destructor's own frame, at the test packet of its RenderStateObject
// level, with $s1 = the object, $s0 = the flags, $a0 = object + 96, $a1 = 0 and $v0 = 0x4D0000.
GUEST_FUNCTION_EU(0x001849F0, 0x2A0, func_001849F0) {
    // The entry is 0x001849F0 + 0x210 = 0x00184C00. The body and the member steps are skipped
    // here, and only the render-state level, the RootObject and the storage remain.
    if (entry == self + 0x210) {
        u32 o = reg(ctx, S1), flags = reg(ctx, S0);
        // With $v0 = 0x4D0000 this is 0x4D0000 - 26448 = 0x4C98B0, the table word at +104 that the
        // following call works under.
        st<u32>(ctx, o + 104, reg(ctx, V0) - 26448);
        call(ctx, func_002B13D0, self, arg<0>(ctx), arg<1>(ctx));
        RenderStateObject::vtable.set(ctx, o, BlendStatePart::vt_part);
        call(ctx, func_002B1020, self, o, 0u);
        if (flags != 0) root_object_destroy_in_place(ctx, o + CommonObjectBase::size, self);
        object_free_by_flags(ctx, o, flags, self);
        ret(ctx, o);
        destructor_frame_leave(ctx);
        // Must not fall through: $a0 was object + 96 on this entry, so the code below would take
        // the wrong address for the object.
        return;
    }
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        common_level_store(ctx, o, CommonObjectBase::level);
        common_base_destroy_parts(ctx, o, self);
        // A derived destructor passes 0 and destroys the RootObject at its own offset. It comes
        // last because storing the level above still writes into it.
        if (flags != 0) root_object_destroy_in_place(ctx, o + CommonObjectBase::size, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}
GUEST_ENTRY_EU(0x00184C00, func_001849F0);

GUEST_FUNCTION2(0x001B3F30, 0x20, 0x001B5360, 0x20, func_001B3F30) {
    u32 c = arg<0>(ctx);
    common_object_base_cursor_build(ctx, c);
    ret(ctx, c);
}

GUEST_FUNCTION_EU(0x00185200, 0x70, func_00185200) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c != 0) {
        TrackCursor::vtable.set(ctx, c, TrackCursor::vt_cursor);
        // Releases through the table just stored, so the cursor's own release runs whatever table
        // was there before.
        vcall(ctx, c, TrackCursor::vtable.offset, track_cursor_slot_release, self);
        object_free_by_flags(ctx, c, flags, self);
    }
    ret(ctx, c);
}

// Clears only the two track pointers. The table and the loop word stay as they were, unlike in the
// constructor, which resets loop too.
GUEST_FUNCTION_EU(0x00184C90, 0x10, func_00184C90) {
    u32 c = arg<0>(ctx);
    TrackSet::data.set(ctx, c, 0);
    TrackSet::types.set(ctx, c, 0);
}

GUEST_FUNCTION2(0x001B3EF0, 0x40, 0x001B5320, 0x40, func_001B3EF0) {
    u32 t = arg<0>(ctx);
    common_object_base_track_build(ctx, t, self);
    ret(ctx, t);
}

// The extending classes call this with flags 0 for their embedded track, while
// common_base_destroy_parts performs the same store and release itself. Keep the two in step.
GUEST_FUNCTION_EU(0x00185270, 0x70, func_00185270) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        MatrixTrack::vtable.set(ctx, t, MatrixTrack::vt_track);
        vcall(ctx, t, MatrixTrack::vtable.offset, MatrixTrack::slot_release, self);
        object_free_by_flags(ctx, t, flags, self);
    }
    ret(ctx, t);
}

}  // namespace guest
