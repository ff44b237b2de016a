// The battle task's per-frame update: the pad's vertical-blank callback is set aside while the
// battle steps, the current step's handler runs through the game's step table, and the fight-call
// object is serviced. Step 2, the fade to black before the teardown, is a block of its own here.
#include "guest/battle_main/battle_main.h"
#include "guest/engine/engine.h"
#include "guest/engine/interrupt_dispatcher.h"
#include "guest/object_lists/screen_fade.h"

namespace guest {

namespace {
constexpr DataAddr dispatch_step_table{0x004B72E0, 0x004BDB40};
constexpr DataAddr dispatch_fade_divisor{0x004B7958, 0x004BE208};
}  // namespace

GUEST_DECLARE_EU(func_002A44B0);  // the engine's pad device
GUEST_DECLARE_EU(func_002AADE0);  // pointer array: contains
GUEST_DECLARE_EU(func_002A8FB0);  // vertical-blank callback remove
GUEST_DECLARE_EU(func_002A9030);  // vertical-blank callback add
GUEST_DECLARE_EU(func_00173230);  // ScreenFade start
GUEST_DECLARE2(func_002F9140, 0x002F9140, 0x002FDEF0);  // the battle's per-frame step
GUEST_DECLARE_EU(func_002F1EE0);  // step 1: teardown
GUEST_DECLARE2(func_002F4610, 0x002F4610, 0x002F94B0);  // step 0: match set-up
GUEST_DECLARE2(func_002F3B10, 0x002F3B10, 0x002F89D0);  // step 3: between fights
GUEST_DECLARE2(func_002F2BA0, 0x002F2BA0, 0x002F7A60);                        // step 4: fight
GUEST_DECLARE2(func_002F0780, 0x002F0780, 0x002F5700);  // step 5: requested event
GUEST_DECLARE2(func_002EF8E0, 0x002EF8E0, 0x002F40C0);  // step 6: clash event
GUEST_DECLARE2(func_002ECE50, 0x002ECE50, 0x002F1670);  // step 7: main update

// The pad device's vertical-blank callback object, 0 without a pad device.
static u32 dispatch_pad_callback(GuestContext* ctx, u32 self) {
    u32 device = call(ctx, func_002A44B0, self);
    return device != 0 ? device + 148 : 0;
}

// Step 2: the screen turns black, then the battle is torn down.
static void dispatch_fade_step(GuestContext* ctx, u32 b, u32 self) {
    u16 phase = BattleState::phase.get(ctx, b);
    if (phase == 0) {
        u32 root = effect_list_root(ctx, BattleState::camera_holder.get(ctx, b));
        vcall(ctx, root, 16, 28, self, 1u);
        u32 system = call(ctx, func_00139590, self);
        u32 view = SystemObject::layout_view.get(ctx, system);
        u32 owner = view != 0 ? view + 672 : 0;
        f32 speed = fdiv(fdiv(60.0f, ld_f(ctx, dispatch_fade_divisor)), 2.0f);
        call(ctx, func_00173230, self, ld<u32>(ctx, BattleState::fade_holder.get(ctx, b)), owner, speed);
        battle_set_phase(ctx, b, phase + 1, self);
    } else if (phase != 1) {
        return;  // no other phase: the step waits
    }
    call(ctx, func_002F9140, self, b);
    u32 fade = ld<u32>(ctx, BattleState::fade_holder.get(ctx, b));
    call(ctx, func_00172DE0, self, fade, ld_f(ctx, default_draw_step));
    if (battle_fade_done(ctx, fade)) battle_set_step(ctx, b, 1, self);
}

bool battle_fade_done(GuestContext* ctx, u32 fade) {
    for (u32 i = 0; i < 16; i += 4) {
        poll(ctx);
        if (!(ld_f(ctx, fade + ScreenFade::current_colour + i) == ld_f(ctx, fade + ScreenFade::target_colour + i))) return false;
    }
    return true;
}

GUEST_FUNCTION2(0x002F6010, 0x2D0, 0x002FADC0, 0x2D0, func_002F6010) {
    u32 b = arg<0>(ctx);
    bool removed = false;
    u32 target = entry;
    if (target == 0) {
        u32 owner = ld<u32>(ctx, interrupt_dispatcher_ptr);
        removed = call(ctx, func_002AADE0, self, InterruptDispatcher::vblank_callbacks.get(ctx, owner), dispatch_pad_callback(ctx, self)) == 1;
        if (removed) call(ctx, func_002A8FB0, self, ld<u32>(ctx, interrupt_dispatcher_ptr), dispatch_pad_callback(ctx, self));
        BattleState::flag_721.set(ctx, b, 0);
        u16 step = BattleState::step.get(ctx, b);
        target = step > 7 ? 0 : ld<u32>(ctx, dispatch_step_table + 4u * step);
    }
    if (target != 0) {
        switch (target - self) {
        case 0x9C: call(ctx, func_002F4610, self, b); break;
        case 0xAC: call(ctx, func_002F2BA0, self, b); break;
        case 0xBC: call(ctx, func_002F3B10, self, b); break;
        case 0xCC: call(ctx, func_002F1EE0, self, b); break;
        case 0xDC: dispatch_fade_step(ctx, b, self); break;
        case 0x23C: call(ctx, func_002F0780, self, b); break;
        case 0x24C: call(ctx, func_002EF8E0, self, b); break;
        case 0x25C: call(ctx, func_002ECE50, self, b); break;
        default: jump_ptr(ctx, target); return;  // no step of the table: an ordinary computed jump
        }
    }
    u32 call_object = BattleState::message.get(ctx, b);
    if (call_object != 0 && (call(ctx, func_0035BF40, self, call_object) & 0xFF) == 0)
        BattleState::flag_721.set(ctx, b, 0);
    if (removed)
        call(ctx, func_002A9030, self, ld<u32>(ctx, interrupt_dispatcher_ptr), dispatch_pad_callback(ctx, self), 0u);
}
GUEST_ENTRY2(0x002F60AC, 0x002FAE5C, func_002F6010);
GUEST_ENTRY2(0x002F60BC, 0x002FAE6C, func_002F6010);
GUEST_ENTRY2(0x002F60CC, 0x002FAE7C, func_002F6010);
GUEST_ENTRY2(0x002F60DC, 0x002FAE8C, func_002F6010);
GUEST_ENTRY2(0x002F60EC, 0x002FAE9C, func_002F6010);
GUEST_ENTRY2(0x002F624C, 0x002FAFFC, func_002F6010);
GUEST_ENTRY2(0x002F625C, 0x002FB00C, func_002F6010);
GUEST_ENTRY2(0x002F626C, 0x002FB01C, func_002F6010);

}  // namespace guest
