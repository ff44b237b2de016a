// CompactObjectBase: a RenderStateObject with a composite element whose ElementList and
// VertexStream are virtual bases, a TrackCursor, a MatrixTrack, its own matrix, a colour and a few
// words; three virtual bases (RootObject, ElementList, VertexStream) in a complete object.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

void compact_level_store(GuestContext* ctx, u32 o, const CompactObjectBase::Level& l) {
    using namespace CompactObjectBase;
    u32 list = element_list_ptr.get(ctx, o), stream = vertex_stream_ptr.get(ctx, o);
    RenderStateObject::vtable.set(ctx, o, l.v8);
    RenderStateObject::vtable_test.set(ctx, o, l.v104);
    RenderStateObject::vtable_root.set(ctx, o, l.v160);
    vtable_element.set(ctx, o, l.v188);
    ElementList::vtable.set(ctx, list, l.vlist);
    u32 root = ElementList::root.get(ctx, list);
    RootObject::vtable.set(ctx, root, l.vroot);
    VertexStreamBase::vtable.set(ctx, stream, l.vstream);
    st<u32>(ctx, o + 236, l.v236);
    st<u32>(ctx, o + 312, l.v312);
    object_offset_word(ctx, root, RootObject::adjust.offset, o + l.root_at);
    object_offset_word(ctx, list, element_list_offset_word, o + l.list_at);
    object_offset_word(ctx, stream, VertexStreamBase::offset_word, o + l.stream_at);
}

void compact_bases_build(GuestContext* ctx, u32 o, u32 root, u32 list, u32 stream, u32 ra) {
    st<u32>(ctx, list + ElementList::root.offset, root);
    CompactObjectBase::element_list_ptr.set(ctx, o, list);
    CompactObjectBase::vertex_stream_ptr.set(ctx, o, stream);
    call(ctx, func_00141AA0, ra, root);
    call(ctx, func_001538E0, ra, list, 0u);
    call(ctx, func_002A25B0, ra, stream, 1u);
}

void compact_base_build_parts(GuestContext* ctx, u32 o, u32 ra) {
    using namespace CompactObjectBase;
    render_state_object_build(ctx, o, ra);
    call(ctx, func_00150D60, ra, o + element, 0u);
    u32 c = o + cursor;
    TrackCursor::vtable.set(ctx, c, TrackCursor::vt_cursor);
    TrackSet::data.set(ctx, c, 0);
    TrackSet::types.set(ctx, c, 0);
    TrackSet::loop.set(ctx, c, 0);
    u32 t = o + track;
    call(ctx, func_002AC130, ra, t);
    MatrixTrack::vtable.set(ctx, t, MatrixTrack::vt_track);
    MatrixTrack::data.set(ctx, t, 0);
    MatrixTrack::time.set(ctx, t, 0.0f);
    compact_level_store(ctx, o, level);
    call(ctx, func_002AC130, ra, o + matrix);
    for (u32 i = 0; i < 16; i += 4) st_f(ctx, o + colour + i, 1.0f);  // no poll: four channels
    key.set(ctx, o, -1);
    st<u32>(ctx, o + 404, 0);
    st<u32>(ctx, o + 408, 0);
    st<u32>(ctx, o + 412, 0);
}

// Steps 2 to 5 of the destructor: its body, its track and cursor, the composite element as a base
// part (its own words and offset words, then its release slot), its RenderStateObject level.
void compact_base_destroy_parts(GuestContext* ctx, u32 o, u32 ra) {
    using namespace CompactObjectBase;
    object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    MatrixTrack::vtable.set(ctx, o + track, MatrixTrack::vt_track);
    vcall(ctx, o + track, MatrixTrack::vtable.offset, MatrixTrack::slot_release, ra);
    TrackCursor::vtable.set(ctx, o + cursor, TrackCursor::vt_cursor);
    vcall(ctx, o + cursor, TrackCursor::vtable.offset, track_cursor_slot_release, ra);
    u32 list = element_list_ptr.get(ctx, o), stream = vertex_stream_ptr.get(ctx, o);
    vtable_element.set(ctx, o, DataAddr{0x004C9330});
    ElementList::vtable.set(ctx, list, DataAddr{0x004C9380});
    u32 root = ElementList::root.get(ctx, list);
    RootObject::vtable.set(ctx, root, DataAddr{0x004C935C});
    VertexStreamBase::vtable.set(ctx, stream, DataAddr{0x004C93C8});
    object_offset_word(ctx, root, RootObject::adjust.offset, o + 192);
    object_offset_word(ctx, list, element_list_offset_word, o + 224);
    object_offset_word(ctx, stream, VertexStreamBase::offset_word, o + 512);
    vcall(ctx, o + element, vtable_element.offset - element, 20, ra);
    render_state_object_destroy(ctx, o, ra);
}

// The VertexStream, then the ElementList in place (its words, its release slot, its member and its
// PointerArray), then the RootObject.
void compact_bases_destroy(GuestContext* ctx, u32 list, u32 stream, u32 root, u32 ra) {
    call(ctx, func_002A2540, ra, stream, 0u);
    ElementList::vtable.set(ctx, list, ElementList::vt_list);
    u32 list_root = ElementList::root.get(ctx, list);
    RootObject::vtable.set(ctx, list_root, ElementList::vt_list_root);
    object_offset_word(ctx, list_root, RootObject::adjust.offset, list + 280);
    vcall(ctx, list, ElementList::vtable.offset, 12, ra);
    call(ctx, func_002A5950, ra, list + 32, -1);
    call(ctx, func_002AB240, ra, list + 4, 0u);
    root_object_destroy_in_place(ctx, root, ra);
}

GUEST_FUNCTION2(0x001B3D00, 0x1F0, 0x001B5130, 0x1F0, func_001B3D00) {
    using namespace CompactObjectBase;
    u32 o = arg<0>(ctx), in_charge = arg<1>(ctx);
    if (object_in_charge(in_charge)) compact_bases_build(ctx, o, o + root, o + element_list, o + vertex_stream, self);
    compact_base_build_parts(ctx, o, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001B3370, 0x350, func_001B3370) {
    using namespace CompactObjectBase;
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        compact_level_store(ctx, o, level);
        compact_base_destroy_parts(ctx, o, self);
        if (flags != 0) compact_bases_destroy(ctx, o + element_list, o + vertex_stream, o + root, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// The axis setter of the compact subclass 0x4D0FE0 that the variant factory builds.
GUEST_FUNCTION_EU(0x001B3C90, 0x70, func_001B3C90) {
    axis_set(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), 480, 496, 512, self);
}

}  // namespace guest
