// ModeManager: builds the current game mode and its companion from the mode id, starts them on
// the first frame, steps and draws them, forwards events and queries to the mode, takes over from
// another manager and releases both.
#include "guest/frame_core/frame_core.h"
#include "guest/mode_manager/mode_manager.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game-heap allocation
GUEST_DECLARE_EU(func_001E89F0);  // mode factory
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE_EU(func_001E6C20);  // ModeManagerBase constructor
GUEST_DECLARE_EU(func_001E6740);  // base busy check
GUEST_DECLARE_EU(func_001E5420);  // base first-frame step
GUEST_DECLARE_EU(func_001E5250);  // base object creation
GUEST_DECLARE_EU(func_001E64D0);  // base copy from another manager
GUEST_DECLARE_EU(func_001CA3B0);  // base id of a mode id
GUEST_DECLARE2(func_0033A380, 0x0033A380, 0x0033F4F0);  // transition mode constructor
GUEST_DECLARE2(func_003380C0, 0x003380C0, 0x0033D230);  // transition mode: takes the source's mode
GUEST_DECLARE_EU(func_00309FA0);  // companion sprite table reset
GUEST_DECLARE_EU(func_001E4C60);  // base update (f12 step)
GUEST_DECLARE_EU(func_00158CC0);  // base placement step
GUEST_DECLARE_EU(func_001E61D0);  // base methods the hooks extend
GUEST_DECLARE_EU(func_001E61F0);
GUEST_DECLARE_EU(func_001E6320);
GUEST_DECLARE_EU(func_001E6390);
GUEST_DECLARE_EU(func_002BAA10);
GUEST_DECLARE_EU(func_001E6150);
GUEST_DECLARE_EU(func_001C0FA0);
GUEST_DECLARE_EU(func_00194C80);
GUEST_DECLARE_EU(func_0019AB60);  // ModeManager destructor
GUEST_DECLARE_EU(func_001E7D30);
GUEST_DECLARE_EU(func_001E7940);

namespace {

// The transition mode: 256 bytes larger in the Japanese release, as every mode class there.
constexpr u32 mode_manager_transition_size_eu = 352, mode_manager_transition_size_jp = 608;
constexpr u32 mode_manager_transition_base_id = 4;
constexpr u16 mode_manager_hold_off_passes = 4;
constexpr u16 mode_manager_started = 1, mode_manager_battle_step = 8;
// Slots of the mode (table at +132) and of the companion (table at +20).
constexpr u32 mode_slot_delete = 8, mode_slot_event = 16, mode_slot_start = 20, mode_slot_step = 24,
              mode_slot_hook28 = 28, mode_slot_hook32 = 32, mode_slot_draw = 36, mode_slot_map = 48,
              mode_slot_mapped = 56, mode_slot_value = 108;
constexpr u32 companion_slot_delete = 8, companion_slot_event = 12, companion_slot_start = 16,
              companion_slot_step = 20, companion_slot_hook24 = 24, companion_slot_hook28 = 28,
              companion_slot_draw = 32, companion_slot_value = 64;
constexpr u32 companion_sprites = 8;

KV_INLINE u32 mode_of(GuestContext* ctx, u32 manager) { return ModeManager::mode.get(ctx, manager); }
KV_INLINE u32 companion_of(GuestContext* ctx, u32 manager) { return ModeManager::companion.get(ctx, manager); }
KV_INLINE void mode_manager_mark_started(GuestContext* ctx, u32 object) {
    st<u16>(ctx, object, ld<u16>(ctx, object) | mode_manager_started);
}
KV_INLINE bool mode_manager_flag(GuestContext* ctx, u32 object, u16 bit) { return (ld<u16>(ctx, object) & bit) != 0; }

// The mode's slot with a0 = the mode and a1..a3 as they came, when there is a mode.
void mode_manager_forward(GuestContext* ctx, u32 slot, u32 ra) {
    u32 mode = mode_of(ctx, arg<0>(ctx)), vt = ModeManager::mode_vtable;
    if (mode != 0) vcall(ctx, mode, vt, slot, ra, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));  // hands on $a1, $a2, $a3: as they came
}

// Steps 1 and 2 of the draw pass: the started mode, then the started companion or its hold-off.
void mode_manager_draw(GuestContext* ctx, u32 manager, f32 step, u32 ra) {
    u32 mode = mode_of(ctx, manager);
    if (mode != 0 && mode_manager_flag(ctx, mode, mode_manager_started)) {
        vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_draw, ra, step);
    }
    u32 companion = companion_of(ctx, manager);
    if (companion == 0 || !mode_manager_flag(ctx, companion, mode_manager_started)) return;
    u16 hold_off = ModeManager::hold_off.get(ctx, manager);
    if (hold_off == 0) {
        vcall(ctx, companion, ModeManager::companion_vtable, companion_slot_draw, ra, step);
    } else {
        ModeManager::hold_off.set(ctx, manager, (u16)(hold_off - 1));
        call(ctx, func_00309FA0, ra, companion + companion_sprites);
    }
}

// A hook on a base method taking one value: the base method, then the mode's and the
// companion's slots with the value.
void mode_manager_hook(GuestContext* ctx, GuestFunction base, u32 mode_slot, u32 companion_slot, u32 ra) {
    u32 manager = arg<0>(ctx), a1 = arg<1>(ctx);
    call(ctx, base, ra, manager, a1);
    if (u32 mode = mode_of(ctx, manager); mode != 0) vcall(ctx, mode, ModeManager::mode_vtable, mode_slot, ra, a1);
    if (u32 companion = companion_of(ctx, manager); companion != 0) {
        vcall(ctx, companion, ModeManager::companion_vtable, companion_slot, ra, a1);
    }
}

// The this-adjusting entries of the RootObject part: its +20 holds (manager + 4096) - base.
void mode_manager_from_root(GuestContext* ctx, GuestFunction target) {
    u32 base = arg<0>(ctx);
    set_reg(ctx, A0, base + ld<u32>(ctx, base + 20) - ModeManager::root_base);
    jump(ctx, target);
}
void mode_manager_from(GuestContext* ctx, u32 by, GuestFunction target) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, target);
}

}  // namespace

// func_001E7F50(manager, in charge): the constructor.
GUEST_FUNCTION_EU(0x001E7F50, 0xC0, func_001E7F50) {
    u32 manager = arg<0>(ctx);
    if ((u16)arg<1>(ctx) != 0) {
        ModeManager::matrix.set(ctx, manager, manager + ModeManager::matrix_base);
        ModeManager::root.set(ctx, manager, manager + ModeManager::root_base);
        call(ctx, func_002AC130, self, manager + ModeManager::matrix_base);
        call(ctx, func_00141AA0, self, manager + ModeManager::root_base);
    }
    call(ctx, func_001E6C20, self, manager, 0u);
    u32 root = ModeManager::root.get(ctx, manager);
    ModeManager::vtable.set(ctx, manager, ModeManager::vt_manager);
    st<u32>(ctx, root + 16, ModeManager::vt_root);
    ModeManager::vt_432.set(ctx, manager, ModeManager::vt_second);
    ModeManager::vt_760.set(ctx, manager, ModeManager::vt_task);
    st<u32>(ctx, root + 20, manager + ModeManager::root_base - root);
    ModeManager::mode.set(ctx, manager, 0);
    ModeManager::companion.set(ctx, manager, 0);
    ModeManager::hold_off.set(ctx, manager, 0);
}

// func_001E79E0(manager): the per-frame driver: nothing while the base is busy; on the first
// frame builds and starts the mode and its companion; then steps both. Returns the last step's
// answer (non-zero: busy).
GUEST_FUNCTION_EU(0x001E79E0, 0x110, func_001E79E0) {
    u32 manager = arg<0>(ctx);
    u32 busy = call(ctx, func_001E6740, self, manager) & 0xFF;
    if (busy != 0) return ret(ctx, busy);
    if (mode_of(ctx, manager) == 0) {
        call(ctx, func_001E89F0, self, manager);
        if (u32 mode = mode_of(ctx, manager); mode != 0) {
            vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_start, self);
            mode_manager_mark_started(ctx, mode_of(ctx, manager));
        }
        if (u32 companion = companion_of(ctx, manager); companion != 0) {
            vcall(ctx, companion, ModeManager::companion_vtable, companion_slot_start, self);
            mode_manager_mark_started(ctx, companion_of(ctx, manager));
        }
        call(ctx, func_001E5420, self, manager);
        if (ModeManagerBase::particles.get(ctx, manager) == 0) call(ctx, func_001E5250, self, manager);
    }
    u32 r = 0;
    if (u32 mode = mode_of(ctx, manager); mode != 0) {
        r = vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_step, self) & 0xFF;
    }
    if (u32 companion = companion_of(ctx, manager); companion != 0) {
        r = vcall(ctx, companion, ModeManager::companion_vtable, companion_slot_step, self) & 0xFF;
    }
    ret(ctx, r);
}

// func_001E7110(manager, source): the take-over: the base state from the source, then a started
// mode: a transition mode that takes the source's mode, or the manager's own id's mode.
GUEST_FUNCTION2(0x001E7110, 0xC0, 0x001E8B00, 0xC0, func_001E7110) {
    u32 manager = arg<0>(ctx), source = arg<1>(ctx);
    call(ctx, func_001E64D0, self, manager, source);
    u32 source_mode = ModeManager::mode.get(ctx, source);
    if (source_mode == 0) return;
    u32 base_id = call(ctx, func_001CA3B0, self, (u32)ModeManager::id.get(ctx, manager)) & 0xFFFF;
    if (base_id == mode_manager_transition_base_id) {
        u32 block = call(ctx, func_00100670, self, rel(mode_manager_transition_size_eu, mode_manager_transition_size_jp));
        // Without a block there is no transition mode to hand the source's mode to or to store.
        if (block == 0) return;
        call(ctx, func_0033A380, self, block, manager);
        call(ctx, func_003380C0, self, block, source_mode);
        ModeManager::mode.set(ctx, manager, block);
        mode_manager_mark_started(ctx, block);
        return;
    }
    call(ctx, func_001E89F0, self, manager);
    if (u32 mode = mode_of(ctx, manager); mode != 0) mode_manager_mark_started(ctx, mode);
}

// func_001E7B20(manager): the companion is left out of the next four passes.
GUEST_FUNCTION_EU(0x001E7B20, 0x10, func_001E7B20) {
    ModeManager::hold_off.set(ctx, arg<0>(ctx), mode_manager_hold_off_passes);
}

// func_001E7B30(manager, f12 step): the draw pass.
GUEST_FUNCTION_EU(0x001E7B30, 0xB0, func_001E7B30) { mode_manager_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), self); }

// func_001E7BF0(manager, f12 step): the timed pass: the base update (with the battle's step when
// the mode or companion asks for it), the base placement step, then the draw pass.
GUEST_FUNCTION2(0x001E7BF0, 0x140, 0x001E9610, 0x140, func_001E7BF0) {
    u32 manager = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    if (ModeManagerBase::particles.get(ctx, manager) != 0) {
        f32 t = step;
        u32 mode = mode_of(ctx, manager), companion = companion_of(ctx, manager);
        bool battle_step = (mode != 0 && mode_manager_flag(ctx, mode, mode_manager_battle_step)) ||
                           (companion != 0 && mode_manager_flag(ctx, companion, mode_manager_battle_step));
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        if (battle_step && battle != 0) t = ld_f(ctx, battle + 588);
        call(ctx, func_001E4C60, self, manager, t);
    }
    u32 r = call(ctx, func_00158CC0, self, manager, 0u, step) & 0xFF;
    mode_manager_draw(ctx, manager, step, self);
    ret(ctx, r);
}

// func_001E7D30(manager): destroys the mode, then the companion.
GUEST_FUNCTION_EU(0x001E7D30, 0x60, func_001E7D30) {
    u32 manager = arg<0>(ctx);
    if (u32 mode = mode_of(ctx, manager); mode != 0) vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_delete, self, 1u);
    ModeManager::mode.set(ctx, manager, 0);
    if (u32 companion = companion_of(ctx, manager); companion != 0) {
        vcall(ctx, companion, ModeManager::companion_vtable, companion_slot_delete, self, 1u);
    }
    ModeManager::companion.set(ctx, manager, 0);
}

// Hooks on the base methods.
GUEST_FUNCTION_EU(0x001E7790, 0x20, func_001E7790) { jump(ctx, func_001E61D0); }
GUEST_FUNCTION_EU(0x001E77B0, 0x70, func_001E77B0) {
    u32 manager = arg<0>(ctx);
    f32 value = arg_f<0>(ctx);
    if (u32 mode = mode_of(ctx, manager); mode != 0) vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_value, self, value);
    if (u32 companion = companion_of(ctx, manager); companion != 0) {
        vcall(ctx, companion, ModeManager::companion_vtable, companion_slot_value, self, value);
    }
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), value);
    call(ctx, func_001E61F0, self, manager, f.at(0));
}
GUEST_FUNCTION_EU(0x001E7840, 0x70, func_001E7840) {
    mode_manager_hook(ctx, func_001E6320, mode_slot_hook32, companion_slot_hook28, self);
}
GUEST_FUNCTION_EU(0x001E78C0, 0x70, func_001E78C0) {
    mode_manager_hook(ctx, func_001E6390, mode_slot_hook28, companion_slot_hook24, self);
}
GUEST_FUNCTION_EU(0x001E7940, 0x80, func_001E7940) {
    u32 manager = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (u32 mode = mode_of(ctx, manager); mode != 0) vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_event, self, a1, a2);
    call(ctx, func_002BAA10, self, manager, a1, a2);
    if (u32 companion = companion_of(ctx, manager); companion != 0) {
        vcall(ctx, companion, ModeManager::companion_vtable, companion_slot_event, self, a1, a2);
    }
}

// Forwarders to the current mode.
GUEST_FUNCTION_EU(0x001E76F0, 0x30, func_001E76F0) { mode_manager_forward(ctx, 60, self); }
GUEST_FUNCTION_EU(0x001E76C0, 0x30, func_001E76C0) { mode_manager_forward(ctx, 64, self); }
GUEST_FUNCTION_EU(0x001E7680, 0x30, func_001E7680) { mode_manager_forward(ctx, 68, self); }
GUEST_FUNCTION_EU(0x001E7640, 0x30, func_001E7640) { mode_manager_forward(ctx, 72, self); }
GUEST_FUNCTION_EU(0x001E7600, 0x30, func_001E7600) { mode_manager_forward(ctx, 76, self); }
GUEST_FUNCTION_EU(0x001E75D0, 0x30, func_001E75D0) { mode_manager_forward(ctx, 80, self); }
GUEST_FUNCTION_EU(0x001E70B0, 0x30, func_001E70B0) { mode_manager_forward(ctx, 112, self); }
// The Japanese release's further forwarder, to the mode's slot +84 (the size of its European
// siblings: the code is the same).
GUEST_FUNCTION_JP(0x001E8FC0, 0x30, func_001E8FC0) { mode_manager_forward(ctx, 84, self); }

// func_001E7720(manager, value, id): the mode maps the id, then takes the value with it.
GUEST_FUNCTION_EU(0x001E7720, 0x60, func_001E7720) {
    u32 manager = arg<0>(ctx), value = arg<1>(ctx), id = arg<2>(ctx);
    u32 mode = mode_of(ctx, manager);
    if (mode == 0) return;
    u32 r = vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_map, self, id & 0xFFFF);
    vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_mapped, self, value, r & 0xFFFF);
}

// func_001E8970(manager, id, a2, a3, t0): the base call with the id the mode maps it to.
GUEST_FUNCTION_EU(0x001E8970, 0x80, func_001E8970) {
    u32 manager = arg<0>(ctx), id = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), t0 = arg<4>(ctx);
    if (u32 mode = mode_of(ctx, manager); mode != 0) {
        id = vcall(ctx, mode, ModeManager::mode_vtable, mode_slot_map, self, id) & 0xFFFF;
    }
    call(ctx, func_001E6150, self, manager, id, a2, a3, t0);
}

// func_001E71D0 / func_001E71F0(manager): the mode's second and first markers, as its events 47
// and 46 set them.
GUEST_FUNCTION_EU(0x001E71D0, 0x20, func_001E71D0) {
    if (u32 mode = mode_of(ctx, arg<0>(ctx)); mode != 0) GameMode::second_marker.set(ctx, mode, 1);
}
GUEST_FUNCTION_EU(0x001E71F0, 0x40, func_001E71F0) {
    u32 mode = mode_of(ctx, arg<0>(ctx));
    if (mode == 0) return;
    GameMode::first_marker.set(ctx, mode, 1);
    call(ctx, func_002CEE10, self, mode + GameMode::first_overlay, GameMode::owner.get(ctx, mode));
}

// This-adjusting entries of the manager's secondary tables.
GUEST_FUNCTION_EU(0x001E9320, 0x10, func_001E9320) { mode_manager_from_root(ctx, func_001C0FA0); }
GUEST_FUNCTION_EU(0x001E9330, 0x10, func_001E9330) { mode_manager_from_root(ctx, func_00194C80); }
GUEST_FUNCTION_EU(0x001E9340, 0x10, func_001E9340) { mode_manager_from_root(ctx, func_001E7D30); }
GUEST_FUNCTION_EU(0x001E9350, 0x10, func_001E9350) { mode_manager_from_root(ctx, func_0019AB60); }
GUEST_FUNCTION_EU(0x001E9360, 0x10, func_001E9360) { mode_manager_from(ctx, ModeManager::second_base, func_001E7940); }
GUEST_FUNCTION_EU(0x001E9370, 0x10, func_001E9370) { mode_manager_from(ctx, ModeManager::second_base, func_0019AB60); }
GUEST_FUNCTION_EU(0x001E9380, 0x10, func_001E9380) { mode_manager_from(ctx, ModeManager::task_base, func_0019AB60); }

}  // namespace guest
