// The root of the object factory's classes: a transform node that is also a draw part and
// carries a part list. Its destructor ends every factory-class destructor; the pool's root node
// is a subclass of it without fields of its own.
#include "guest/common_object_core/common_object_core.h"
#include "guest/object_lists/object_lists.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);  // Node constructor
GUEST_DECLARE_EU(func_002409D0);  // Node destructor

namespace {
constexpr u32 factory_root_part = 160;
constexpr u32 factory_root_vtable_second = 172;
constexpr u32 factory_root_slot_release_hook = 20;
}  // namespace

// The draw part's constructor as it stands inline in the pool's and the factory root's.
void object_lists_draw_part_construct(GuestContext* ctx, u32 p) {
    st<u32>(ctx, p + 12, ClockNode::vt_link);
    st<u32>(ctx, p + 0, 0);
    st<u32>(ctx, p + 4, 0);
    st<u32>(ctx, p + 8, 0);
    st<u32>(ctx, p + 12, ClockNode::vt_node);
    st<u32>(ctx, p + 16, 0);
    st_f(ctx, p + 20, 1.0f);
    st<u32>(ctx, p + 24, 0);
    st<u32>(ctx, p + 28, 0);
    st<u32>(ctx, p + 40, 0);
    st<u32>(ctx, p + 36, 0);
    st<u8>(ctx, p + 32, 0);
}

// The inline root sequence that begins every factory-class constructor.
static void factory_root_construct(GuestContext* ctx, u32 o, u32 ra) {
    call(ctx, func_00240AE0, ra, o);
    object_lists_draw_part_construct(ctx, o + factory_root_part);
    st<u32>(ctx, o + PoolObject::vtable, FactoryObject::vt_factory);
    st<u32>(ctx, o + factory_root_vtable_second, FactoryObject::vt_factory_second);
    st<u32>(ctx, o + 332, 0);
    st<u32>(ctx, o + 336, 0);
    st<u32>(ctx, o + 340, 0);
    st<u16>(ctx, o + 344, 0);
    st<u16>(ctx, o + 346, 0);
    st<u16>(ctx, o + 348, 0);
    for (u32 i = 0; i < 32; ++i) {
        poll(ctx);
        st<u32>(ctx, o + 204 + 4 * i, 0);
    }
}

// The root destructor's steps 1 to 4: root vtables, slot +52, the draw part's release, the node.
static void factory_root_destroy(GuestContext* ctx, u32 o, u32 ra) {
    st<u32>(ctx, o + PoolObject::vtable, FactoryObject::vt_factory);
    st<u32>(ctx, o + factory_root_vtable_second, FactoryObject::vt_factory_second);
    vcall(ctx, o, PoolObject::vtable, PoolObject::slot_body, ra);
    st<u32>(ctx, o + factory_root_vtable_second, ClockNode::vt_node);
    call_ptr(ctx, ld<u32>(ctx, ClockNode::vt_node + factory_root_slot_release_hook), ra, o + factory_root_part);
    st<u32>(ctx, o + factory_root_vtable_second, ClockNode::vt_link);
    call(ctx, func_002409D0, ra, o, 0u);
}

GUEST_FUNCTION2(0x00170C10, 0xC0, 0x00171830, 0xC0, func_00170C10) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        factory_root_destroy(ctx, o, self);
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// The factory's default class: the Japanese factory hands it on at 0x171740 and 0x1715F0.
GUEST_FUNCTION2(0x00170B20, 0xF0, 0x00171740, 0xF0, func_00170B20) {
    u32 o = arg<0>(ctx);
    factory_root_construct(ctx, o, self);
    st<u32>(ctx, o + PoolObject::vtable, PoolRoot::vt_main);
    st<u32>(ctx, o + factory_root_vtable_second, PoolRoot::vt_second);
    ret(ctx, o);
}

GUEST_FUNCTION2(0x001709D0, 0xF0, 0x001715F0, 0xF0, func_001709D0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + PoolObject::vtable, PoolRoot::vt_main);
        st<u32>(ctx, o + factory_root_vtable_second, PoolRoot::vt_second);
        vcall(ctx, o, PoolObject::vtable, PoolObject::slot_body, self);
        factory_root_destroy(ctx, o, self);
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

}  // namespace guest
