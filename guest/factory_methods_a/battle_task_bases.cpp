// The stepped task layers under the battle (a phase, then two flag bytes) and the BattleState's
// destructor, whose order of member take-down is the battle's ownership.
#include "guest/factory_methods_a/battle_task_tables.h"
#include "guest/factory_methods_a/factory_methods_a.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

// Takes apart a battle task and the stepped layers under it, and changes a task's step. Each task
// destructor first puts its own level's class tables back, then works down to the Task destructor,
// so a virtual call made on the way reaches the level still standing. The heap block goes last,
// and only if the flags ask for it. Entries through the secondary tables move the pointer back to
// the task and jump to the same destructors.
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00102360);     // array destruction in place
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_0015BF10);  // member array release
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_002EC6C0);  // what a battle side holds
GUEST_DECLARE_EU(func_002F9E10);  // battle teardown

namespace {

void bases_ext_tables(GuestContext* ctx, u32 task) { task_level_tables(ctx, task, BattleState::vt_task_layer); }

// Takes a TimeNode out of the time tree: its own table's slot +20 between the two tables.
void bases_time_node_down(GuestContext* ctx, u32 node, u32 vptr, u32 ra) {
    // The slot is read from the table just stored, so the call reaches ClockNode's own method, not
    // a derived one.
    st<u32>(ctx, node + vptr, ClockNode::vt_node);
    vcall(ctx, node, vptr, 20, ra);
    st<u32>(ctx, node + vptr, ClockNode::vt_link);
}
void bases_free(GuestContext* ctx, u32 object, u32 flags, u32 ra) {
    // Only the low halfword counts, as a signed number: 1 frees the block, while 0, 0xFFFF (-1)
    // and 0x10000 (low half 0) leave it.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, ra, object);
}
void bases_step(GuestContext* ctx, u32 task, u32 step, u32 ra) {
    // Stored before the virtual call, so the method at +84 already finds the new step in the task.
    st<u16>(ctx, task, (u16)step);
    vcall(ctx, task, 56, 84, ra, 0u);
}

}  // namespace

GUEST_FUNCTION_EU(0x001F0A30, 0x240, func_001F0A30) {
    u32 battle = arg<0>(ctx), flags = arg<1>(ctx);
    if (battle == 0) return ret(ctx, 0);
    task_level_tables(ctx, battle, BattleState::vt_task);
    call(ctx, func_002F9E10, self, battle);
    // Cleared after the teardown call and before any member is destroyed.
    st<u32>(ctx, battle_state_ptr, 0);
    call(ctx, func_00102360, self, battle + 1356, 0x001575C0u, 20u, 6u);
    // The camera is the node at +992 seen through its table word, 992 + 12 = 1004. Framing steps
    // down before the camera, the array is released next, and the node leaves the time tree last,
    // which overwrites this word again.
    st<u32>(ctx, battle + 1004, BattleState::vt_camera);
    st<u32>(ctx, battle + 1120, BattleState::vt_framing);
    st<u32>(ctx, battle + 1120, 0x004C9960);
    st<u32>(ctx, battle + 1004, 0x004C9940);
    call(ctx, func_0015BF10, self, battle + 992);
    bases_time_node_down(ctx, battle + 992, 12, self);
    // Two sides of 52 bytes, +864 and +916, each ended by func_001F0C70.
    call(ctx, func_00102360, self, battle + 864, 0x001F0C70u, 52u, 2u);
    bases_time_node_down(ctx, battle + 608, 12, self);
    bases_time_node_down(ctx, battle + 564, 12, self);
    bases_ext_tables(ctx, battle);
    stepped_task_tables(ctx, battle);
    call(ctx, func_00139F30, self, battle, 0u);
    bases_free(ctx, battle, flags, self);
    ret(ctx, battle);
}

GUEST_FUNCTION_EU(0x001F0C70, 0x90, func_001F0C70) {
    u32 side = arg<0>(ctx), flags = arg<1>(ctx);
    if (side == 0) return ret(ctx, 0);
    st<u32>(ctx, side + 12, 0x004DD370);
    call(ctx, func_002EC6C0, self, side);
    bases_time_node_down(ctx, side, 12, self);
    bases_free(ctx, side, flags, self);
    ret(ctx, side);
}

GUEST_FUNCTION_EU(0x001F0D00, 0x10, func_001F0D00) { ret(ctx, 0x004A9070u); }

GUEST_FUNCTION_EU(0x001F0D10, 0x30, func_001F0D10) { bases_step(ctx, arg<0>(ctx), arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x001F0D40, 0x10, func_001F0D40) { st<u16>(ctx, arg<0>(ctx) + 60, (u16)arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x001F0D50, 0x80, func_001F0D50) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task == 0) return ret(ctx, 0);
    stepped_task_tables(ctx, task);
    call(ctx, func_00139F30, self, task, 0u);
    bases_free(ctx, task, flags, self);
    ret(ctx, task);
}

GUEST_FUNCTION_EU(0x001F0DD0, 0x30, func_001F0DD0) {
    u32 task = arg<0>(ctx);
    // Both flag bytes are cleared before the step's virtual call can read them.
    st<u8>(ctx, task + 64, 0);
    st<u8>(ctx, task + 65, 0);
    bases_step(ctx, task, arg<1>(ctx), self);
}

GUEST_FUNCTION_EU(0x001F0E00, 0xA0, func_001F0E00) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task == 0) return ret(ctx, 0);
    bases_ext_tables(ctx, task);
    stepped_task_tables(ctx, task);
    call(ctx, func_00139F30, self, task, 0u);
    bases_free(ctx, task, flags, self);
    ret(ctx, task);
}

// Entries through the secondary tables.
GUEST_FUNCTION_EU(0x001F0EA0, 0x10, func_001F0EA0) {
    // Only A0 changes, so the caller's flags still reach the destructor in A1.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_001F0E00);
}
GUEST_FUNCTION_EU(0x001F0EB0, 0x10, func_001F0EB0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_001F0E00);
}
GUEST_FUNCTION_EU(0x001F0EC0, 0x10, func_001F0EC0) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_001F0D50);
}
GUEST_FUNCTION_EU(0x001F0ED0, 0x10, func_001F0ED0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_001F0D50);
}

}  // namespace guest
