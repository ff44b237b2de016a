// The shapes every factory class shares: its destructor (its own level, each embedded part with
// the steps of the part's class, the FactoryObject level, the free) and its clear method.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

// Table pointers are stored by layout before the first call, so the body and the base destructor
// run under this class's own tables. Each destructor gets 0 where factory_destroy takes its flags.
void part_destroy(GuestContext* ctx, u32 part, const PartClass& k, u32 ra) {
    switch (k.layout) {
    case part_node: node_layout_store(ctx, part, k.v); break;
    case part_drawable: drawable_layout_store(ctx, part, k.v); break;
    case part_common: common_level_store(ctx, part, *k.common); break;
    case part_compact: compact_level_store(ctx, part, CompactObjectBase::level); break;
    }
    // Offset 0 stands for no element; with k.v = 0x1000 the two words become 0x10D0 and 0x10F8.
    if (k.element_at != 0) {
        st<u32>(ctx, part + k.element_at, k.v + 0xD0);
        st<u32>(ctx, part + k.element_at + 64, k.v + 0xF8);
    }
    if (k.body) object_body(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    // A compact part runs its own fixed list and returns, so element_dtor and base_dtor in its
    // record go unused.
    if (k.layout == part_compact) {
        using namespace CompactObjectBase;
        call(ctx, func_00185270, ra, part + track, 0u);
        call(ctx, func_00185200, ra, part + cursor, 0u);
        call(ctx, func_00150E60, ra, part + element, 0u);
        call(ctx, func_00183290, ra, part, 0u);
        call(ctx, func_002A2540, ra, part + vertex_stream, 0u);
        call(ctx, func_00150190, ra, part + element_list, 0u);
        call(ctx, func_0013B950, ra, part + root, 0u);
        return;
    }
    if (k.element_dtor != nullptr) call(ctx, k.element_dtor, ra, part + k.element_at, 0u);
    call(ctx, k.base_dtor, ra, part, 0u);
    // The root goes last, after the base destructor has run on the part that holds it.
    if (k.layout == part_common) call(ctx, func_0013B950, ra, part + k.common->root_at, 0u);
}

// Each table store must precede the call after it, since the dispatch reads the table in place at
// that moment.
void factory_object_level(GuestContext* ctx, u32 o, u32 ra) {
    FactoryObject::vtable.set(ctx, o, FactoryObject::vt_factory);
    FactoryObject::vtable_second.set(ctx, o, FactoryObject::vt_factory_second);
    object_body(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_body, ra);
    FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_node);
    // The receiver is already moved by `second`, so the table's offset is reduced by the same
    // amount.
    vcall(ctx, o + FactoryObject::second, FactoryObject::vtable_second.offset - FactoryObject::second, 20, ra);
    FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_link);
    call(ctx, func_002409D0, ra, o, 0u);
}

// Parts go in array order, so the array must list them in destruction order; the free comes last.
void factory_destroy_rest(GuestContext* ctx, u32 o, u32 flags, const FactoryPart* parts, u32 count, u32 ra) {
    for (u32 i = 0; i < count; ++i) {  // no poll: a class's few parts
        part_destroy(ctx, o + parts[i].offset, *parts[i].klass, ra);
    }
    factory_object_level(ctx, o, ra);
    object_free_by_flags(ctx, o, flags, ra);
}

// A null object skips every step and is returned as 0.
void factory_destroy(GuestContext* ctx, u32 v, const FactoryPart* parts, u32 count, u32 ra) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        factory_level_store(ctx, o, v);
        object_body(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_body, ra);
        factory_destroy_rest(ctx, o, flags, parts, count, ra);
    }
    ret(ctx, o);
}

// Parts are released here, not destroyed, so no table changes.
void factory_clear(GuestContext* ctx, u32 o, const u16* parts, u32 count, u32 ra) {
    for (u32 i = 0; i < count; ++i) part_release(ctx, o + parts[i], ra);  // no poll: a class's few parts
    call(ctx, func_001B56D0, ra, o);
}

}  // namespace guest
