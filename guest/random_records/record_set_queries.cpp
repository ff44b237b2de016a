// The two status queries of a record-built scene, polled by its owner once per frame: whether
// something still loads (finishing the package read on the way), and whether every part has let
// go of its draw entries; and the preparation of a cue's effect id with the registry lists.
#include "guest/random_records/random_records.h"

namespace guest {

// Answers 1 while anything still loads and 0 once nothing does. The checks run in order and the
// first busy part ends the call, so the bound object, the actors and the first list are not asked
// until the package read is over.
GUEST_FUNCTION_EU(0x001972A0, 0x170, func_001972A0) {
    u32 set = arg<0>(ctx);
    if (ResourcePackage::open.get(ctx, set) != 0) {
        if (vcall(ctx, set, ResourcePackage::vtable.offset, ResourcePackage::slot_reading, self) != 0) {
            ret(ctx, 1);
            return;
        }
        // Reached only while the package is open and no longer reading. The finish slot must run
        // first: the read buffer is fetched after it and handed to the load slot. The call then
        // goes on to the checks below.
        vcall(ctx, set, ResourcePackage::vtable.offset, ResourcePackage::slot_finish, self);
        vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_load, self, RecordSet::read_buffer.get(ctx, set));
    }
    u32 bound = RecordSet::bound.get(ctx, set);
    if (RecordSet::bound_flag.get(ctx, set) != 0 && bound != 0 && call(ctx, func_001E1CE0, self, bound) != 0) {
        ret(ctx, 1);
        return;
    }
    u32 table = RecordSet::table.get(ctx, set);
    if (table != 0) {
        for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
            poll(ctx);
            u32 cue = ActorCueTable::cues.get(ctx, table) + ActorCue::size * (u32)c;
            u32 actor = cue_actor(ctx, table, cue);
            // A cue without an animation or with an empty actor slot cannot hold the scene in its
            // loading state.
            if (ActorCue::animation.get(ctx, cue) == 0 || actor == 0) continue;
            if (vcall(ctx, actor, ModeManager::vtable.offset, 184, self) != 0) {
                ret(ctx, 1);
                return;
            }
        }
    }
    u32 list = RecordSet::list0.get(ctx, set);
    ret(ctx, list != 0 && vcall(ctx, list, PoolOwner::vtable.offset, 28, self) != 0 ? 1 : 0);
}

// The polarity is the reverse of func_001972A0: a 0 from any part means it still holds on and ends
// the query with 0. The result is 1 only when every part present has answered non-zero, and the
// set's own released slot, asked last, does too.
GUEST_FUNCTION_EU(0x00194B20, 0x160, func_00194B20) {
    u32 set = arg<0>(ctx);
    for (u32 k = 0; k < 3; ++k) {  // no poll: three lists
        u32 list = record_set_list(ctx, set, k);
        if (list != 0 && vcall(ctx, list, PoolOwner::vtable.offset, 32, self) == 0) return ret(ctx, 0);
    }
    u32 bound = RecordSet::bound.get(ctx, set);
    if (RecordSet::bound_flag.get(ctx, set) != 0 && bound != 0 && call(ctx, func_001E2BC0, self, bound) == 0) return ret(ctx, 0);
    u32 holder = RecordSet::overlay.get(ctx, set);
    u32 element = holder != 0 ? ld<u32>(ctx, holder) : 0;
    if (element != 0 && vcall(ctx, ld<u32>(ctx, element + 12), RootObject::vtable.offset, 24, self) == 0) return ret(ctx, 0);
    u32 table = RecordSet::table.get(ctx, set);
    if (table != 0) {
        // Goes through the 12 actor slots instead of the cues, so an actor whose cue has no
        // animation must let go as well.
        for (u32 slot = 0; slot < 12; ++slot) {
            poll(ctx);
            u32 actor = cue_table_actor(ctx, table, slot);
            if (actor != 0 && vcall(ctx, actor, ModeManager::vtable.offset, 28, self) == 0) return ret(ctx, 0);
        }
    }
    ret(ctx, vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_released, self) != 0 ? 1 : 0);
}

// Does nothing when any of the three lists already answers for the id, by the same test play_spawn
// makes before it spawns. The id is a halfword read through the second argument.
GUEST_FUNCTION_EU(0x00194A60, 0xC0, func_00194A60) {
    u32 set = arg<0>(ctx), flags = arg<2>(ctx);
    u32 id = ld<u16>(ctx, arg<1>(ctx));
    for (u32 k = 0; k < 3; ++k) {  // no poll: three lists
        u32 list = record_set_list(ctx, set, k);
        if (list != 0 && call(ctx, func_0016F600, self, list, id) != 0) return;
    }
    u32 list = RecordSet::list0.get(ctx, set);
    if (list == 0) return;
    // Only the first list can take the new effect. Both calls are made before the test, and a 0
    // from either one leaves the list as it was.
    u32 n = call(ctx, func_0016FA60, self, list, 100u);
    u32 code = call(ctx, func_00172310, self, id);
    if (n != 0 && code != 0) call(ctx, func_0016F6B0, self, list, code, flags);
}

}  // namespace guest
