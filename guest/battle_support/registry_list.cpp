// The battle's registry list: its class chain, the set-up with the battle's id ranges, creation
// by id with the attach slot, the broadcast and the look-up of id 18.
#include "guest/battle_support/battle_support.h"

namespace guest {

// Builds the list from the base up: the clock node, the pool owner's table and count, then the
// list's own table. The passed-on word stays 0 until func_0023C550 stores one.
GUEST_FUNCTION_EU(0x0023C5F0, 0x6C, func_0023C5F0) {
    u32 l = arg<0>(ctx);
    clock_node_build(ctx, l);
    PoolOwner::vtable.set(ctx, l, PoolOwner::vt_class);
    PoolOwner::count.set(ctx, l, 0);
    PoolOwner::vtable.set(ctx, l, BattleRegistryList::vt_list);
    BattleRegistryList::argument.set(ctx, l, 0);
    ret(ctx, l);
}

// Unwinds the class chain level by level, each level's slot called through its own table.
GUEST_FUNCTION_EU(0x0023C330, 0xBC, func_0023C330) {
    u32 l = arg<0>(ctx), flags = arg<1>(ctx);
    if (l == 0) {
        ret(ctx, 0);
        return;
    }
    PoolOwner::vtable.set(ctx, l, BattleRegistryList::vt_list);
    vcall(ctx, l, PoolOwner::vtable.offset, 36, self);
    PoolOwner::vtable.set(ctx, l, PoolOwner::vt_class);
    vcall(ctx, l, PoolOwner::vtable.offset, PoolOwner::slot_release_pools, self);
    PoolOwner::vtable.set(ctx, l, ClockNode::vt_node);
    vcall(ctx, l, PoolOwner::vtable.offset, PoolOwner::slot_release_hook, self);
    PoolOwner::vtable.set(ctx, l, ClockNode::vt_link);
    // Only the low 16 bits of the flags count, read as signed: 1 frees the memory, while 0 and
    // 0xFFFF (-1) leave it with the caller.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, l);
    ret(ctx, l);
}

// Resets the view part, then adds a handler for each of the two id ranges, its id count cut to 16
// bits. The argument is stored last, and every later creation and broadcast reads it from the
// list.
GUEST_FUNCTION_EU(0x0023C550, 0x94, func_0023C550) {
    u32 l = arg<0>(ctx), argument = arg<1>(ctx);
    call(ctx, func_00170080, self, l);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 k = ld<u32>(ctx, battle_registry_ranges + 4 * i);
        u32 sched = call(ctx, func_0013AA20, self);
        u32 n = call(ctx, func_00172440, self, k);
        call(ctx, func_00170010, self, l, k, (u32)(u16)n, ld<u32>(ctx, sched + 8), 0u);
    }
    BattleRegistryList::argument.set(ctx, l, argument);
}

namespace {
void registry_list_create(GuestContext* ctx, u32 self, u32 slot) {
    u32 l = arg<0>(ctx), parent = arg<1>(ctx), id = arg<2>(ctx), extra = arg<3>(ctx);
    u32 obj = call(ctx, func_0016F410, self, l, id, 0u, BattleRegistryList::argument.get(ctx, l), extra);
    // The attach goes through the new object's own table at +144, with slot 116 or 112 as the
    // caller chose. A failed creation skips it and returns 0.
    if (obj != 0) vcall(ctx, obj, 144, slot, self, parent);
    ret(ctx, obj);
}
}  // namespace

GUEST_FUNCTION2(0x0023C3F0, 0x60, 0x0023F320, 0x60, func_0023C3F0) { registry_list_create(ctx, self, 116); }
GUEST_FUNCTION_EU(0x0023C450, 0x60, func_0023C450) { registry_list_create(ctx, self, 112); }

GUEST_FUNCTION_EU(0x0023C4B0, 0x1C, func_0023C4B0) {
    call(ctx, func_0016F380, self, arg<0>(ctx), BattleRegistryList::argument.get(ctx, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x0023C4D0, 0x1C, func_0023C4D0) {
    call(ctx, func_0016F380, self, arg<0>(ctx), BattleRegistryList::argument.get(ctx, arg<0>(ctx)));
}

GUEST_FUNCTION_EU(0x0023C4F0, 0x20, func_0023C4F0) { ret(ctx, call(ctx, func_0016F6B0, self, arg<0>(ctx), 18u, 128u)); }

// The order matters: the registry is set up, the types of the list are created, and only then can
// the look-up of id 18 find its object, which is the result.
GUEST_FUNCTION_EU(0x0023C510, 0x3C, func_0023C510) {
    u32 l = arg<0>(ctx);
    call(ctx, func_0016FE30, self, l, arg<1>(ctx), arg<2>(ctx));
    call(ctx, func_0016FA10, self, l, battle_registry_types);
    ret(ctx, call(ctx, func_0023C4F0, self, l));
}

}  // namespace guest
