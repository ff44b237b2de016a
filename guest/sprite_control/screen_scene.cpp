// The load-state steps of the screen-scene and screen classes, the screen-scene's parameter-list
// refill and mode flag, and both classes' this-adjusting entries.
#include "guest/random_records/random_records.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE2(func_00157FC0, 0x00157FC0, 0x00158B10);  // pass a key-track value
GUEST_DECLARE_EU(func_00163DC0);
GUEST_DECLARE_EU(func_001685F0);
GUEST_DECLARE_EU(func_00168AA0);
GUEST_DECLARE_EU(func_00194C80);
GUEST_DECLARE_EU(func_0019E9A0);  // screen destructor
GUEST_DECLARE_EU(func_0019EBB0);
GUEST_DECLARE_EU(func_0019F6F0);  // screen-scene destructor
GUEST_DECLARE_EU(func_0019F850);
GUEST_DECLARE_EU(func_0019FA50);
GUEST_DECLARE_EU(func_0019FBE0);
GUEST_DECLARE_EU(func_001CA3B0);  // a mode's category
GUEST_DECLARE_EU(func_001CA970);  // clear a KindParam list
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // append to it
GUEST_DECLARE_EU(func_001E6290);
GUEST_DECLARE2(func_001E7BF0, 0x001E7BF0, 0x001E9610);  // the ModeManager's per-frame pass
GUEST_DECLARE2(func_002BD880, 0x002BD880, 0x002C07D0);  // key-track cursor step
GUEST_DECLARE_EU(func_00314860);  // screen end
GUEST_DECLARE2(func_00344910, 0x00344910, 0x00349990);  // a mode-32 game mode's flag

namespace {

// The screen-scene's fields and table slots.
constexpr u32 ss_vtable = 276, ss_mode_id = 918, ss_game_mode = 4016, ss_state = 4032, ss_latch = 4036,
              ss_track = 4108, ss_delay = 4116, ss_index = 4120, ss_count = 4122, ss_value = 4124,
              ss_fixed = 4132, ss_root = 4208;
// The screen's.
constexpr u32 sc_vtable = 56, sc_state = 416, sc_latch = 420;

u32 ss_vcall(GuestContext* ctx, u32 scene, u32 slot, u32 self) { return vcall(ctx, scene, ss_vtable, slot, self); }
void screen_adjust(GuestContext* ctx, u32 by) { set_reg(ctx, A0, arg<0>(ctx) - by); }
// Turns the address of the RootObject part into that of the whole screen-scene. The word at +20 of
// the part is added first, as a correction for where the part lies; when it is 0 the result is
// simply base - 4208. Only A0 changes, so the other arguments reach the jump target as they came.
void screen_from_root(GuestContext* ctx) {
    u32 base = arg<0>(ctx);
    set_reg(ctx, A0, base + ld<u32>(ctx, base + 20) - ss_root);
}

}  // namespace

GUEST_FUNCTION2(0x00314480, 0x80, 0x003192C0, 0x80, func_00314480) {
    u32 scene = arg<0>(ctx);
    // Only the low byte of the flag counts: 0x101 is passed on as 1, and 0x100 as 0.
    u32 flag = arg<1>(ctx) & 0xFF;
    u16 k = (u16)call(ctx, func_001CA3B0, self, (u32)ld<u16>(ctx, scene + ss_mode_id));
    u32 mode = ld<u32>(ctx, scene + ss_game_mode);
    // The mode's category decides the route: 3 goes through slot 40 of the game mode's table at
    // +132, 32 through a direct call, and other categories ignore the flag.
    if (k == 3) {
        vcall(ctx, mode, 132, 40, self, flag);
    } else if (k == 32) {
        call(ctx, func_00344910, self, mode, flag);
    }
}

// The light set's slots in use, in slot order: a slot's entry (+0, +4, +8) when its kind word
// (+12, +16, +20) is not 0. The kinds themselves (1 or 3) are no parameter objects: a list of them
// would be walked as lights.
GUEST_FUNCTION_EU(0x00314500, 0x80, func_00314500) {
    u32 scene = arg<0>(ctx), lights = arg<1>(ctx);
    // The list is cleared before the state is tested, so in a state other than 2 or 3 it ends up
    // empty. In those two states, kind words of 1, 0 and 3 append the entries at +0 and +8.
    call(ctx, func_001CA970, self, scene);
    s32 state = ld<s32>(ctx, scene + ss_state);
    if (state != 2 && state != 3) return;
    for (u32 slot = 0; slot < 3; ++slot) {  // no poll: three slots
        if (ld<u32>(ctx, lights + 12 + 4 * slot) != 0) call(ctx, func_001CA9B0, self, scene, ld<u32>(ctx, lights + 4 * slot));
    }
}

// Asks the screen-scene to end and answers 1 once its state is 5. From state 3 it calls slot 260,
// stores 4, calls slot 240 with 0.0 and then reads the state again; state 1 gets only the slot 240
// call.
GUEST_FUNCTION_EU(0x00314580, 0xB0, func_00314580) {
    u32 scene = arg<0>(ctx);
    s32 state = ld<s32>(ctx, scene + ss_state);
    if (state == 2 || state == 3) {
        ss_vcall(ctx, scene, 260, self);
        st<s32>(ctx, scene + ss_state, 4);
        // The local copy follows the stored state so that the test below also covers a scene that
        // has just left state 2 or 3.
        state = 4;
    }
    if (state == 1 || state == 4) vcall(ctx, scene, ss_vtable, 240, self, 0.0f);
    // Read from the scene again, since the slot 240 call may have moved the state on.
    ret(ctx, ld<s32>(ctx, scene + ss_state) == 5 ? 1 : 0);
}

// The per-frame step, chosen by state; the answer is 0 in every state. State 4 waits until
// func_001E6290 answers nonzero and then calls slot 12.
GUEST_FUNCTION_EU(0x00314630, 0x150, func_00314630) {
    u32 scene = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    switch (ld<s32>(ctx, scene + ss_state)) {
    case 4:
        if (call(ctx, func_001E6290, self, scene) != 0) ss_vcall(ctx, scene, 12, self);
        break;
    case 3:
        // With the fixed flag set, the key value is 5 and the track's cursor is not advanced.
        if (ld<u8>(ctx, scene + ss_fixed) != 0) {
            call(ctx, func_00157FC0, self, scene, 5u);
        } else if (ld<u32>(ctx, scene + ss_track) != 0 && ld<u16>(ctx, scene + ss_index) < ld<u16>(ctx, scene + ss_count)) {
            // The cursor moves before the delay is tested. The delay lies 8 bytes into the track
            // handed over here, so the test sees what this step left there. Once the index reaches
            // the count, neither the step nor the value is passed.
            call(ctx, func_002BD880, self, scene + ss_track, dt);
            if (ld_f(ctx, scene + ss_delay) <= ld_f(ctx, key_delay_limit)) {
                call(ctx, func_00157FC0, self, scene, (u32)ld<u16>(ctx, scene + ss_value));
            }
        }
        call(ctx, func_001E7BF0, self, scene, dt);
        break;
    case 1:
        // The latch is looked at only after slot 184 has answered 0; until then it stays set for a
        // later frame.
        if (ss_vcall(ctx, scene, 184, self) == 0 && ld<u8>(ctx, scene + ss_latch) != 0) {
            // The state is read again because slot 184 may have changed it. If it has left 1, the
            // scene goes through slot 260 to state 4; if not, only the latch is cleared.
            if (ld<s32>(ctx, scene + ss_state) != 1) {
                ss_vcall(ctx, scene, 260, self);
                st<s32>(ctx, scene + ss_state, 4);
            }
            st<u8>(ctx, scene + ss_latch, 0);
        }
        break;
    default: break;
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00314780, 0xE0, func_00314780) {
    u32 screen = arg<0>(ctx);
    switch (ld<s32>(ctx, screen + sc_state)) {
    case 4:
        if (call(ctx, func_001685F0, self, screen) != 0) vcall(ctx, screen, sc_vtable, 160, self);
        break;
    case 3: call(ctx, func_00163DC0, self, screen); break;
    case 1:
        // A nonzero answer keeps the screen in state 1 with its latch untouched, and the question
        // is put again on the next step.
        if (vcall(ctx, screen, sc_vtable, 156, self) != 0) break;
        // Without the latch the screen goes on to state 2. With it, a screen that slot 156 has
        // moved out of state 1 goes through slot 208 straight to state 4.
        if (ld<u8>(ctx, screen + sc_latch) == 0) {
            st<s32>(ctx, screen + sc_state, 2);
        } else if (ld<s32>(ctx, screen + sc_state) != 1) {
            vcall(ctx, screen, sc_vtable, 208, self);
            st<s32>(ctx, screen + sc_state, 4);
        }
        st<u8>(ctx, screen + sc_latch, 0);
        break;
    default: break;
    }
}

GUEST_FUNCTION_EU(0x00314860, 0x40, func_00314860) {
    u32 screen = arg<0>(ctx);
    call(ctx, func_00139AB0, self, screen);
    call(ctx, func_00168AA0, self, screen);
    // Stored last, after both calls. State 5 has no case in func_00314780, so later steps do
    // nothing.
    st<s32>(ctx, screen + sc_state, 5);
}

GUEST_FUNCTION_EU(0x00314F40, 0x10, func_00314F40) { ret(ctx, 1); }

// The screen's entries from its secondary bases.
GUEST_FUNCTION_EU(0x00314E10, 0x10, func_00314E10) {
    // Each of these entries receives the address of a base inside the screen and subtracts that
    // base's offset, so the target sees the whole object. The jump leaves the remaining arguments
    // alone, and the target returns to the original caller.
    screen_adjust(ctx, 4);
    jump(ctx, func_0019E9A0);
}
GUEST_FUNCTION_EU(0x00314E20, 0x10, func_00314E20) {
    screen_adjust(ctx, 24);
    jump(ctx, func_0019E9A0);
}
GUEST_FUNCTION_EU(0x00314E30, 0x10, func_00314E30) {
    screen_adjust(ctx, 64);
    jump(ctx, func_0019E9A0);
}
GUEST_FUNCTION_EU(0x00314E40, 0x10, func_00314E40) {
    screen_adjust(ctx, 224);
    jump(ctx, func_0019EBB0);
}
GUEST_FUNCTION_EU(0x00314E50, 0x10, func_00314E50) {
    screen_adjust(ctx, 224);
    jump(ctx, func_00314860);
}
GUEST_FUNCTION_EU(0x00314E60, 0x10, func_00314E60) {
    screen_adjust(ctx, 224);
    jump(ctx, func_0019E9A0);
}
// The screen-scene's entries from its RootObject (+4208), Node (+288) and Task (+704) parts.
GUEST_FUNCTION_EU(0x00314E70, 0x10, func_00314E70) {
    screen_from_root(ctx);
    jump(ctx, func_0019FBE0);
}
GUEST_FUNCTION_EU(0x00314E80, 0x10, func_00314E80) {
    screen_from_root(ctx);
    jump(ctx, func_00194C80);
}
GUEST_FUNCTION_EU(0x00314E90, 0x10, func_00314E90) {
    screen_from_root(ctx);
    jump(ctx, func_0019FA50);
}
GUEST_FUNCTION_EU(0x00314EA0, 0x10, func_00314EA0) {
    screen_from_root(ctx);
    jump(ctx, func_0019F850);
}
GUEST_FUNCTION_EU(0x00314EB0, 0x10, func_00314EB0) {
    screen_from_root(ctx);
    jump(ctx, func_0019F6F0);
}
GUEST_FUNCTION_EU(0x00314EC0, 0x10, func_00314EC0) {
    // The Node and Task parts use plain fixed offsets; only the RootObject entries above read a
    // correction from the part.
    screen_adjust(ctx, 288);
    jump(ctx, func_0019F6F0);
}
GUEST_FUNCTION_EU(0x00314ED0, 0x10, func_00314ED0) {
    screen_adjust(ctx, 704);
    jump(ctx, func_0019F6F0);
}

}  // namespace guest
