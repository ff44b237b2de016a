// The handlers of scene 30 with every generic scene, and of scene 35: a start, a running state on
// the sequence step, and the end; with the pieces they share (the HUD groups, the screen fade,
// the busy test).
#include "guest/clash_event/clash_event.h"

namespace guest {

// Drives a clash scene one call at a time through the state word at e + 1444, which the scene
// start sets to 1. A handler answers 1 while the scene goes on and 0 once it has finished. The
// start step falls through into the running step, so the first call already advances the sequence.
// The fade helpers share one running flag, which keeps opening and closing paired.
GUEST_DECLARE_EU(func_001C0260);  // the scene's fade may open

namespace {
enum : s32 { scene_start = 1, scene_finished = 2, scene_running = 3 };

// Non-zero while the sequence still plays; both handlers stay in the running state until it gives
// 0.
u32 scene_sequence(GuestContext* ctx, u32 e, u32 step, u32 self) { return call(ctx, func_001BF6C0, self, e, step, 40u); }
}  // namespace

void clash_hud(GuestContext* ctx, GuestFunction fn, u32 self) {
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0) call(ctx, fn, self, call(ctx, func_002F95E0, self, b), 15u, 30.0f);
}
void clash_fade_close(GuestContext* ctx, u32 e, u32 self) {
    // The flag makes a second close harmless: the holder's method runs only after an open.
    if (NovaburstEventBase::end_fade_running.get(ctx, e) == 0) return;
    vcall(ctx, NovaburstEventBase::end_fade.get(ctx, e), ScreenFadeHolder::vtable.offset, 24, self);
    NovaburstEventBase::end_fade_running.set(ctx, e, 0);
}
void clash_fade_open(GuestContext* ctx, u32 e, u32 self) {
    if (call(ctx, func_001C0260, self, e) == 0 || NovaburstEventBase::end_fade_running.get(ctx, e) != 0) return;
    u32 v = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    u32 fade = ScreenFadeHolder::fade.get(ctx, NovaburstEventBase::end_fade.get(ctx, e));
    // A missing layer goes in as 0, since adding 672 to it would make a false pointer.
    call(ctx, func_00173230, self, fade, v != 0 ? v + 672 : 0, 0.2f);
    NovaburstEventBase::end_fade_running.set(ctx, e, 1);
}

GUEST_FUNCTION_EU(0x001BD170, 444, func_001BD170) {
    u32 e = arg<0>(ctx), step = arg<1>(ctx);
    bool is35 = NovaburstEventBase::state.get(ctx, e) == 35;
    s32 sub = ld<s32>(ctx, e + 1444);
    if (sub == scene_finished) {
        if (!is35) clash_hud(ctx, func_0031A2A0, self);
        return ret(ctx, 0);
    }
    if (sub == scene_start) {
        clash_hud(ctx, func_0031A010, self);
        clash_fade_close(ctx, e, self);
        st<s32>(ctx, e + 1444, scene_running);
    }
    call(ctx, func_001C39F0, self, e);
    // Read again from memory because sub still holds the value from before the start step.
    if (ld<s32>(ctx, e + 1444) != scene_running) return ret(ctx, 1);
    clash_fade_open(ctx, e, self);
    if (scene_sequence(ctx, e, step, self) != 0) return ret(ctx, 1);
    if (!is35) clash_hud(ctx, func_0031A2A0, self);
    st<s32>(ctx, e + 1444, scene_finished);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001BD040, 292, func_001BD040) {
    u32 e = arg<0>(ctx), step = arg<1>(ctx);
    s32 sub = ld<s32>(ctx, e + 1444);
    if (sub == scene_finished) return ret(ctx, 0);
    if (sub == scene_start) {
        clash_hud(ctx, func_0031A010, self);
        st<s32>(ctx, e + 1444, scene_running);
    }
    call(ctx, func_001C39F0, self, e);
    if (ld<s32>(ctx, e + 1444) != scene_running) return ret(ctx, 1);
    // The step's time is added before the sequence runs, so the final step counts too.
    st_f(ctx, e + 1000, fadd(ld_f(ctx, e + 1000), ld_f(ctx, step)));
    if (scene_sequence(ctx, e, step, self) != 0) return ret(ctx, 1);
    vcall(ctx, e + NovaburstEventBase::panel, 768, 376, self);
    if (NovaburstEvent::byte_421.get(ctx, e) == 0) {
        st<s32>(ctx, e + 1444, scene_finished);
        return ret(ctx, 0);
    }
    // Played on: the cut goes back to just before its record's time.
    u32 cut = ld<u32>(ctx, e + 80);
    // A record time of 120 puts the cut at 119. The state stays running, so the next call steps
    // the sequence again.
    if (cut != 0) st_f(ctx, cut + 112, fsub(ld_f(ctx, ld<u32>(ctx, cut + 64) + 4), 1.0f));
    ret(ctx, 1);
}

}  // namespace guest
