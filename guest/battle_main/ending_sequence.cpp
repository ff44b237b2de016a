// The battle's ending sequence: seven phases, one a frame, that hand the components over, wait
// until the battle may end, tear down its tree and members, release the stage, the fighters
// and their controllers and the effect set, and last mark the battle finished and end it.
#include "guest/battle_main/battle_main.h"

namespace guest {

// Carries a finished battle through its ending by entering one function at several places. The
// base entry of func_002F1EE0 reads the phase and jumps to the address that a table in guest
// memory gives for it; that address is one of the entries registered below, and the test on entry
// picks the work. ending_advance then adds one to the phase, while the wait returns without it and
// so repeats, and the last phase leaves the phase as it is. func_002F24D0 reports the finished
// flag set by the last phase.
inline constexpr u32 ending_phase_table = 0x004B72C0;

// A member's deleting destructor (slot +8 with 1) when the word holds one; the word ends 0.
static void ending_delete(GuestContext* ctx, u32 b, u32 offset, u32 vtable, u32 self, u32 slot = 8) {
    // The word still holds the object while its destructor runs and becomes 0 afterwards, so a
    // second pass over the same offset finds nothing to delete. vtable is the offset inside the
    // object where its table pointer lies.
    u32 o = ld<u32>(ctx, b + offset);
    if (o != 0) vcall(ctx, o, vtable, slot, self, 1u);
    st<u32>(ctx, b + offset, 0);
}

static void ending_advance(GuestContext* ctx, u32 b, u32 self) {
    battle_set_phase(ctx, b, (u32)BattleState::phase.get(ctx, b) + 1, self);
}

static void ending_teardown(GuestContext* ctx, u32 b, u32 self) {
    u32 controller_node = b + BattleState::camera_controller;
    call(ctx, func_00301720, self, controller_node);
    battle_node_unlink(ctx, controller_node);
    call(ctx, func_002DFB20, self, BattleState::handle.get(ctx, b), 1u);
    BattleState::handle.set(ctx, b, 0);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        battle_node_unlink(ctx, battle_side(b, i));
        call(ctx, func_002EC6C0, self, battle_side(b, i));
    }
    battle_node_unlink(ctx, controller_node);
    vcall(ctx, b + BattleState::second_node, 12, 16, self);
    vcall(ctx, b + BattleState::time_node, 12, 16, self);
    ending_delete(ctx, b, 684, 72, self);
    ending_delete(ctx, b, 688, 192, self);
    call(ctx, func_0022ABA0, self, SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self)));
    ending_delete(ctx, b, 716, 28, self);
    // The global view pointer is cleared before the members from 652 on are deleted, so a
    // destructor among them that looks there reads 0.
    st<u32>(ctx, current_view_ptr, 0);
    ending_delete(ctx, b, 652, 176, self);
    ending_delete(ctx, b, 656, 144, self);
    ending_delete(ctx, b, 660, 144, self);
    ending_delete(ctx, b, 664, 4, self);
    u32 camera = BattleState::camera.get(ctx, b);
    if (camera != 0) call(ctx, func_00162440, self, camera);
    ending_delete(ctx, b, 668, 176, self);
    ending_delete(ctx, b, 672, 12, self);
    ending_delete(ctx, b, 676, 80, self);
    ending_delete(ctx, b, 1536, NovaburstEvent::vtable, self, 20);
    // A battle that ended before its message task was made has none to end.
    u32 message = BattleState::message.get(ctx, b);
    if (message != 0) {
        // This call needs the task alive, so it comes before the deleting destructor.
        call(ctx, func_00139AB0, self, message);
        vcall(ctx, message, Task::vtable.offset, Task::slot_delete, self, 1u);
    }
    BattleState::message.set(ctx, b, 0);
}

GUEST_FUNCTION_EU(0x002F1EE0, 0x5F0, func_002F1EE0) {
    u32 b = arg<0>(ctx);
    // self is the function's base address: 0x002F1EE0 + 0x40 = 0x002F1F20, the first entry
    // registered below. The offsets tested here and those entries have to agree.
    if (entry == self + 0x40) {
        u32 system = call(ctx, func_00139590, self);
        call(ctx, func_001B6E10, self, SystemObject::sound_layer_task.get(ctx, system), 0.0f);
        call(ctx, func_002F9A80, self, b);
        return ending_advance(ctx, b, self);
    }
    if (entry == self + 0x88) {
        if (vcall(ctx, b, BattleState::task_vtable, BattleState::slot_may_end, self) == 0) return;
        return ending_advance(ctx, b, self);
    }
    if (entry == self + 0xC4) {
        ending_teardown(ctx, b, self);
        return ending_advance(ctx, b, self);
    }
    if (entry == self + 0x464) {
        ending_delete(ctx, b, 680, StageObject::vtable, self, 44);
        return ending_advance(ctx, b, self);
    }
    if (entry == self + 0x4A8) {
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            // The controller goes first, so its fighter still exists while the controller's
            // destructor runs. For i = 1 the words are 980 and 972.
            ending_delete(ctx, b, 976 + 4 * i, FighterController::vtable, self, 156);
            ending_delete(ctx, b, 968 + 4 * i, Fighter::vtable, self);
        }
        return ending_advance(ctx, b, self);
    }
    if (entry == self + 0x528) {
        ending_delete(ctx, b, 692, 12, self);
        call(ctx, func_002F7490, self, b);
        return ending_advance(ctx, b, self);
    }
    if (entry == self + 0x574) {
        BattleState::finished.set(ctx, b, 1);
        // Leaving through the pause window keeps the pausing port and the draw rate of 0.0, so
        // both are put back here: -1 means that no port is pausing.
        BattleState::pause_port.set(ctx, b, -1);
        battle_node_set_rate(ctx, default_draw_owner, 1.0f, self);
        call(ctx, func_00139AB0, self, b);
        return;
    }
    u16 phase = BattleState::phase.get(ctx, b);
    // The table is read for phases 0 to 6; a higher value returns without effect instead of
    // reading past the seventh word.
    if (phase > 6) return;
    jump_ptr(ctx, ld<u32>(ctx, ending_phase_table + 4u * phase));
}
GUEST_ENTRY_EU(0x002F1F20, func_002F1EE0);
GUEST_ENTRY_EU(0x002F1F68, func_002F1EE0);
GUEST_ENTRY_EU(0x002F1FA4, func_002F1EE0);
GUEST_ENTRY_EU(0x002F2344, func_002F1EE0);
GUEST_ENTRY_EU(0x002F2388, func_002F1EE0);
GUEST_ENTRY_EU(0x002F2408, func_002F1EE0);
GUEST_ENTRY_EU(0x002F2454, func_002F1EE0);

GUEST_FUNCTION_EU(0x002F24D0, 0x10, func_002F24D0) { ret(ctx, BattleState::finished.get(ctx, arg<0>(ctx))); }

}  // namespace guest
