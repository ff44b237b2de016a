// The scene's layout slot class (432 bytes): the layout owner built by func_0019EFE0 with its
// holder record at +416, under the slot's own class tables. The scenes, the statistics backdrop
// and the screen launcher build one the same way.
#pragma once
#include "guest/layout/cell_layout_level.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE_EU(func_0019EFE0);  // the layout owner's constructor
GUEST_DECLARE_EU(func_0019EFD0);  // its holder record's constructor

namespace SceneLayoutSlot {
constexpr u32 size = 432;
constexpr u32 holder = 416;
constexpr Field<u32, 424> word424;
constexpr Field<u32, 428> word428;
inline constexpr DataAddr vt[5] = {DataAddr{0x004DDFF0, 0x004E4A20}, DataAddr{0x004DDFF8, 0x004E4A28},
                                   DataAddr{0x004DE004, 0x004E4A34}, DataAddr{0x004DE040, 0x004E4A70},
                                   DataAddr{0x004DE058, 0x004E4A88}};
}  // namespace SceneLayoutSlot

// The slot's construction in a block of SceneLayoutSlot::size bytes.
KV_INLINE void scene_layout_slot_build(GuestContext* ctx, u32 o, u32 ra) {
    call(ctx, func_0019EFE0, ra, o);
    call(ctx, func_0019EFD0, ra, o + SceneLayoutSlot::holder);
    cell_layout_store_tables(ctx, o, SceneLayoutSlot::vt);
    SceneLayoutSlot::word428.set(ctx, o, 0);
    SceneLayoutSlot::word424.set(ctx, o, 0);
}

}  // namespace guest
