// The fighters' controllers: creation by kind, construction, set-up and attachment, release and
// deletion, the pad controller's per-frame update with its fresh-press window, the per-frame
// step both classes share (countdown and act test), and the pad's vibration requests.
#include "guest/battle_commands/battle_commands.h"
#include "guest/battle_support/battle_support.h"
#include "port/hooks.h"

namespace guest {

namespace {
// Creates, attaches, updates and deletes the objects that drive fighters. A controller and its
// fighter hold each other's address; func_002FF640 makes both links and func_002FF610 clears both.
// Each frame the pad class refreshes its input buffer and press timers, then calls the shared
// step, which counts down the input delay and decides whether the controller may act.
constexpr u32 controller_press_window = 0x004B7818, controller_rearm_time = 0x004B7820;
// The low 16 bits count as a signed number: 1 frees the memory, while 0 and 0xFFFF (-1) only
// destroy the object.
bool controller_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

// Kind 1 has its own size and constructor; any other kind makes a pad controller. If the
// allocation gives 0, construction is skipped and 0 is returned.
void controller_create(GuestContext* ctx, u32 self) {
    u32 kind = arg<0>(ctx) & 0xFFFF;
    u32 o;
    if (kind == 1) {
        o = call(ctx, func_00100670, self, rel(360u, 368u));
        if (o != 0) call(ctx, func_00315820, self, o);
    } else {
        o = call(ctx, func_00100670, self, PadController::size);
        if (o != 0) call(ctx, func_003015B0, self, o);
    }
    ret(ctx, o);
}

void controller_step(GuestContext* ctx, u32 self) {
    training_opponent_hook(ctx);
    u32 c = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    // The delay runs down before the frame-step test, so it passes even while that step is 0. It
    // stops at 0: 0.5 less a step of 1 is stored as 0, and the controller may act in this same
    // call.
    if (FighterController::countdown.get(ctx, c) > 0.0f) {
        f32 left = fsub(FighterController::countdown.get(ctx, c), t);
        FighterController::countdown.set(ctx, c, left < 0.0f ? 0.0f : left);
    }
    if (BattleState::frame_step.get(ctx, battle_commands_state(ctx)) == 0.0f) return;
    u32 f = FighterController::fighter.get(ctx, c);
    if (FighterController::active.get(ctx, c) != 0 || FighterController::countdown.get(ctx, c) > 0.0f) return;
    // The negated comparisons also turn away a value that is not a number.
    if (f == 0 || !(ld_f(ctx, f + 24) > 0.001f) || !(GaugeRecord::life.get(ctx, f + Fighter::gauge) > 0.0f)) return;
    call(ctx, func_002FF190, self, c);
}
}  // namespace

GUEST_FUNCTION_EU(0x002FF580, 0x90, func_002FF580) { controller_create(ctx, self); }
GUEST_FUNCTION_JP(0x00304440, 0x90, func_002FF580) { controller_create(ctx, self); }

GUEST_FUNCTION_EU(0x002FF680, 0x20, func_002FF680) {
    u32 c = arg<0>(ctx);
    FighterController::table.set(ctx, c, FighterController::vt_pad);
    FighterController::fighter.set(ctx, c, 0);
    FighterController::active.set(ctx, c, 0);
    ret(ctx, c);
}

// The shared constructor installs its own table, so this class's table must be written after it.
// Port -1 means none is assigned yet.
GUEST_FUNCTION_EU(0x003015B0, 0x60, func_003015B0) {
    u32 c = arg<0>(ctx);
    call(ctx, func_002FF680, self, c);
    FighterController::table.set(ctx, c, FighterController::vt_pad_controller);
    PadController::port.set(ctx, c, -1);
    call(ctx, func_0023C210, self, c + PadController::buffer);
    PadHistory::vtable.set(ctx, c + PadController::buffer, CommandInputBuffer::vt_buffer);
    ret(ctx, c);
}

// The port is stored before attaching because func_002FF640 calls the virtual reset, which then
// finds it in place. A zero rearm lets the very first press count.
GUEST_FUNCTION_EU(0x00301560, 0x50, func_00301560) {
    u32 c = arg<0>(ctx), f = arg<1>(ctx), port = arg<2>(ctx);
    PadController::port.set(ctx, c, (s16)port);
    call(ctx, func_002FF640, self, c, f);
    call(ctx, func_0023C1E0, self, c + PadController::buffer, port);
    PadController::window.set(ctx, c, 0.0f);
    PadController::rearm.set(ctx, c, 0.0f);
}

// Both links are in place before the reset call. A fighter attached earlier keeps its link to this
// controller, so detach it first with func_002FF610.
GUEST_FUNCTION_EU(0x002FF640, 0x40, func_002FF640) {
    u32 c = arg<0>(ctx), f = arg<1>(ctx);
    FighterController::fighter.set(ctx, c, f);
    FighterScript::controller.set(ctx, f, c);
    vcall(ctx, c, FighterController::vtable, FighterController::slot_reset, self, f);
}

GUEST_FUNCTION_EU(0x002FF610, 0x30, func_002FF610) {
    u32 c = arg<0>(ctx), f = FighterController::fighter.get(ctx, c);
    if (f == 0) return;
    FighterScript::controller.set(ctx, f, 0);
    FighterController::fighter.set(ctx, c, 0);
}

GUEST_FUNCTION_EU(0x00301520, 0x40, func_00301520) {
    u32 c = arg<0>(ctx);
    PadController::port.set(ctx, c, -1);
    call(ctx, func_002FF610, self, c);
    call(ctx, func_0023C1C0, self, c + PadController::buffer);
}

// Tears down from the derived class to the shared one: each table is put back before its cleanup
// call, so the call reaches that class's version. Memory goes last, and the address is returned
// even when it has been freed.
GUEST_FUNCTION_EU(0x002FF6B0, 0xD0, func_002FF6B0) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c == 0) {
        ret(ctx, 0);
        return;
    }
    u32 b = c + PadController::buffer;
    FighterController::table.set(ctx, c, FighterController::vt_pad_controller);
    vcall(ctx, c, FighterController::vtable, FighterController::slot_cleanup, self);
    PadHistory::vtable.set(ctx, b, CommandInputBuffer::vt_buffer);
    PadHistory::vtable.set(ctx, b, PadHistory::vt_history);
    call(ctx, func_0023C1C0, self, b);
    FighterController::table.set(ctx, c, FighterController::vt_pad);
    vcall(ctx, c, FighterController::vtable, FighterController::slot_cleanup, self);
    if (controller_frees(flags)) call(ctx, func_001004B0, self, c);
    ret(ctx, c);
}

// A buffer embedded in a controller starts 28 bytes into that block, so it must be destroyed with
// flags that do not free.
GUEST_FUNCTION_EU(0x00301610, 0x80, func_00301610) {
    u32 b = arg<0>(ctx), flags = arg<1>(ctx);
    if (b == 0) {
        ret(ctx, 0);
        return;
    }
    PadHistory::vtable.set(ctx, b, CommandInputBuffer::vt_buffer);
    PadHistory::vtable.set(ctx, b, PadHistory::vt_history);
    call(ctx, func_0023C1C0, self, b);
    call(ctx, func_0013E3F0, self, b + PadHistory::ring);
    if (controller_frees(flags)) call(ctx, func_001004B0, self, b);
    ret(ctx, b);
}

GUEST_FUNCTION_EU(0x003013A0, 0x180, func_003013A0) {
    u32 c = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    call(ctx, func_0023C140, self, c + PadController::buffer);
    s32 port = PadController::port.get(ctx, c);
    // Each port has an 18-byte assignment record, so a real port must have been set before the
    // first update.
    u32 m = ld<u16>(ctx, button_assignment + 18 * (u32)port + 10);
    bool held = (call(ctx, func_0013E080, self, call(ctx, func_00138DE0, self), port) & m) != 0;
    bool pressed = (call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), port) & m) != 0;
    // The old window is shortened before a press is tested, so a newly opened one reaches the step
    // at full length.
    f32 w = fsub(PadController::window.get(ctx, c), t);
    PadController::window.set(ctx, c, w < 0.0f ? 0.0f : w);
    bool opened = false;
    if (pressed && PadController::rearm.get(ctx, c) == 0.0f) {
        PadController::window.set(ctx, c, ld_f(ctx, controller_press_window));
        opened = true;
    }
    // Holding the button reloads the rearm time, so it runs down only after release. If that time
    // were 5 and t 1, five released frames would have to pass before a press opens the window
    // again.
    if (held || opened) {
        PadController::rearm.set(ctx, c, ld_f(ctx, controller_rearm_time));
    } else {
        f32 r = fsub(PadController::rearm.get(ctx, c), t);
        PadController::rearm.set(ctx, c, r < 0.0f ? 0.0f : r);
    }
    call(ctx, func_002FF490, self, c, t);
}

GUEST_FUNCTION_EU(0x002FF490, 0xE0, func_002FF490) { controller_step(ctx, self); }
GUEST_FUNCTION_JP(0x00304350, 0xE0, func_002FF490) { controller_step(ctx, self); }

GUEST_FUNCTION_EU(0x002FF570, 0x10, func_002FF570) { ret(ctx, FighterController::fighter.get(ctx, arg<0>(ctx))); }
// Port -1 comes back as 65535.
GUEST_FUNCTION_EU(0x002FF780, 0x10, func_002FF780) { ret(ctx, (u16)PadController::port.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x002FF790, 0x10, func_002FF790) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x002FF6A0, 0x10, func_002FF6A0) { ret(ctx, 0); }

GUEST_FUNCTION_EU(0x002FF7A0, 0xB0, func_002FF7A0) {
    u32 c = arg<0>(ctx);
    f32 time = arg_f<0>(ctx), strength = arg_f<1>(ctx);
    u32 record = call(ctx, func_0013E0E0, self, call(ctx, func_00138DE0, self), (u32)(u16)PadController::port.get(ctx, c));
    f32 level = fmul(255.0f, strength);
    // The conversion is signed, so levels from 2^31 up are shifted down and get their top bit
    // back. Only the low byte is passed on, without clamping: strength 1 gives 255, but 2 gives
    // 510, which becomes 254.
    u32 bits = level >= 2147483648.0f ? (u32)cvt_w_s(fsub(level, 2147483648.0f)) ^ 0x80000000u : (u32)cvt_w_s(level);
    call(ctx, func_0013E7B0, self, record, bits & 0xFF, time);
}

// Uses the same pad record as func_002FF7A0, but passes the value on unscaled.
GUEST_FUNCTION_EU(0x002FF850, 0x50, func_002FF850) {
    u32 c = arg<0>(ctx);
    f32 value = arg_f<0>(ctx);
    u32 record = call(ctx, func_0013E0E0, self, call(ctx, func_00138DE0, self), (u32)(u16)PadController::port.get(ctx, c));
    call(ctx, func_0013E860, self, record, value);
}

}  // namespace guest
