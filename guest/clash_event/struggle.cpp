// The clash's struggle: a white flash, a separate task that runs the contest, the push bar (the
// meter) following it, the run-out to the winner's end, a second flash and the clean-up; and the
// meter's binding of the fighters, their poses and the marker placement by the push value.
#include "guest/engine/engine.h"
#include "guest/root_object/clock_tree.h"
#include "guest/clash_event/clash_event.h"
#include "guest/option_classes/clash_panels.h"

namespace guest {

namespace {
constexpr u32 struggle_anim_step = 0x004FF9F8, struggle_start_sound = 0x004FF9FC;
constexpr u32 struggle_marker_base = 0x00495C10;
// Byte offsets into the event. The outcome is stored and read as a single byte, the push and timer
// as floats, the rest as words. The push has 0.5 as its middle and the run-out clamps it to 0 to
// 1.
constexpr u32 struggle_state = 1480, struggle_task = 1484, struggle_result_word = 1488, struggle_outcome = 1492;
constexpr u32 struggle_push = 1496, struggle_timer = 1500;
// The states' entries, in state order, with state 1's continuation after them.
constexpr u32 struggle_entries[12] = {0x4C, 0x54, 0x21C, 0x24C, 0x318, 0x46C, 0x53C, 0x68C, 0x8A8, 0xA70, 0xB08, 0x180};

f32 struggle_t(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }
// The layer handed to a starting fade lies 672 bytes into the object found here. A missing object
// gives 0, not the bare offset, which would pass for a pointer.
u32 struggle_layer(GuestContext* ctx, u32 self) {
    u32 v = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    return v != 0 ? v + 672 : 0;
}
// Reads through the holder without a test, so the caller must first know that the event has one,
// as struggle_fade_start does.
u32 struggle_fade(GuestContext* ctx, u32 e) {
    return ScreenFadeHolder::fade.get(ctx, NovaburstEventBase::fade.get(ctx, e));
}
// Advances the fade by one frame step and tells whether it is done. States 3 and 5 wait on the
// answer; states 2 and 8 just keep the fade moving.
bool struggle_fade_step(GuestContext* ctx, u32 e, u32 self) {
    u32 h = NovaburstEventBase::fade.get(ctx, e);
    if (h == 0) return true;  // without the holder there is no fade to wait for
    call(ctx, func_00172DE0, self, ScreenFadeHolder::fade.get(ctx, h), struggle_t(ctx));
    return call(ctx, func_00172D40, self, ScreenFadeHolder::fade.get(ctx, h)) != 0;
}
// The caller picks the kind of fade by passing the guest function to start it with, and its speed
// by the step. Without a holder nothing starts, matching struggle_fade_step, which then reports
// the fade as done.
void struggle_fade_start(GuestContext* ctx, u32 e, GuestFunction fn, f32 step, u32 self) {
    if (NovaburstEventBase::fade.get(ctx, e) != 0) call(ctx, fn, self, struggle_fade(ctx, e), struggle_layer(ctx, self), step);
}
// Redraws the meter from the event's push value. The bar eases towards the push, while the poses
// and the marker get the raw value, so the bar lags behind them. State 8 passes false for poses to
// leave the fighters' poses alone.
void struggle_smooth(GuestContext* ctx, u32 e, bool poses, u32 self) {
    u32 m = NovaburstEventBase::meter.get(ctx, e);
    f32 v = ld_f(ctx, e + struggle_push), shown = ld_f(ctx, m + 84);
    // A twelfth of the remaining distance per call, not scaled by the frame step: shown 0.5 with a
    // push of 0.74 becomes 0.52, and the next call covers a twelfth of what is left.
    shown = fadd(shown, fdiv(fsub(v, shown), 12.0f));
    st_f(ctx, m + 84, shown);
    u32 bar = ld<u32>(ctx, m + 56);
    // The bar's value falls as the push rises: 29 at 0, 20 at 0.5 and 11 at 1.
    st_f(ctx, bar + 896, fadd(20.0f, fmul(18.0f, fsub(0.5f, shown))));
    Frame f(ctx, 0x10);
    // The animation step goes through a pointer, so the halved value needs a place in guest memory
    // for the length of the call.
    st_f(ctx, f.at(0), fmul(0.5f, ld_f(ctx, struggle_anim_step)));
    call(ctx, func_0015C070, self, bar + 784, f.at(0));
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0) call(ctx, func_002F6B90, self, b, struggle_t(ctx));  // the battle's effect set, as the dispatcher steps it
    if (poses) call(ctx, func_001C1130, self, m, v);
    call(ctx, func_001C1010, self, m, v);
}
u32 struggle_sprite_element_root(GuestContext* ctx, u32 sprite) { return ld<u32>(ctx, ld<u32>(ctx, sprite) + 12); }
}  // namespace

// Runs one step of the struggle's state machine, to be called again while it returns 1. It returns
// 0 in state 0, which nothing here leaves, and once the clean-up has reached state 10. The state
// is kept in the event, so a step can be entered by number or by a case address.
GUEST_FUNCTION_EU(0x001C03E0, 0xB40, func_001C03E0) {
    u32 e = arg<0>(ctx);
    u32 state;
    bool continuation = false;
    // A case address is turned back into its state by its offset from the function. Offset 0x180
    // sits at index 11 and means state 1 with its setup already done; an offset that matches
    // nothing leaves 11, which returns 1 below without touching the event.
    if (entry != 0) {
        state = 11;
        for (u32 k = 0; k < 12; ++k)  // no poll: twelve entries
            if (struggle_entries[k] == entry - self) state = k == 11 ? 1 : k, continuation = k == 11;
    } else {
        state = ld<u32>(ctx, e + struggle_state);
    }
    if (state >= 11) return ret(ctx, 1);
    u32 m = NovaburstEventBase::meter.get(ctx, e);
    // Read before the switch, so state 3 must also update this local: a call that falls through
    // from there can reach state 6, which uses it.
    u32 task = ld<u32>(ctx, e + struggle_task);
    switch (state) {
        case 0:
        case 10: return ret(ctx, 0);
        case 1: {
            if (!continuation) {
                st<u8>(ctx, e + struggle_outcome, 0);
                // The same value state 6 computes for a contest value of 1: 0.75 when the word at
                // 404 is 0, otherwise 0.25.
                st_f(ctx, e + struggle_push, ld<s32>(ctx, e + 404) == 0 ? 0.75f : 0.25f);
                u32 h = call(ctx, func_00100670, self, ScreenFadeHolder::size);
                if (h != 0) {
                    screen_fade_holder_build(ctx, h, self);
                } else {
                    log_line("guest", "clash struggle: no memory for the 1168-byte fade holder; it runs without its flashes");
                }
                NovaburstEventBase::fade.set(ctx, e, h);
                if (h != 0) call(ctx, func_00172D00, self, h);
                struggle_fade_start(ctx, e, func_00172FD0, 0.025f, self);
            }
            // The continuation joins here. The meter's six sprites lie in one array, 1184 bytes
            // apart, and just those whose root element reports 1 get the call.
            for (u32 i = 0; i < 6; ++i) {
                poll(ctx);
                u32 sp = ld<u32>(ctx, m + 4) + 1184 * i;
                if (call(ctx, func_001419B0, self, struggle_sprite_element_root(ctx, sp)) == 1) vcall(ctx, sp, 64, 24, self, ld<u32>(ctx, m + 44));
            }
            st<u32>(ctx, e + struggle_state, 2);
            u32 bank = NovaburstEventBase::sound_bank.get(ctx, e);
            if (bank != 0) call(ctx, func_001B5FF0, self, bank, (u32)ld<u16>(ctx, struggle_start_sound), 127u, 64u);
            return ret(ctx, 1);
        }
        // The fade keeps running, but what ends this state is the event's own check.
        case 2:
            struggle_fade_step(ctx, e, self);
            if (call(ctx, func_00194B20, self, e) != 0) st<u32>(ctx, e + struggle_state, 3);
            return ret(ctx, 1);
        case 3: {
            // The contest is not built until the first fade has finished; without a holder this
            // passes at once.
            if (!struggle_fade_step(ctx, e, self)) return ret(ctx, 1);
            // A 16-byte start record for the task: both fighter indices as halfwords, a value
            // fetched for each of the two fighters, then the sound bank. It lives in this frame,
            // so it is gone when the case ends.
            Frame f(ctx, 0x20);
            u32 rec = f.at(0);
            u32 a = ld<u32>(ctx, e + 404), b = ld<u32>(ctx, e + 408);
            st<u16>(ctx, rec, (u16)a);
            st<u16>(ctx, rec + 2, (u16)b);
            st<u32>(ctx, rec + 4, call(ctx, func_002E3DA0, self, ld<u32>(ctx, e + 280 + 4 * a)));
            st<u32>(ctx, rec + 8, call(ctx, func_002E3D20, self, ld<u32>(ctx, e + 280 + 4 * b)));
            st<u32>(ctx, rec + 12, NovaburstEventBase::sound_bank.get(ctx, e));
            task = call(ctx, func_00100670, self, 112u);
            if (task != 0) {
                // Order matters: the task is constructed, then given its record and data, and only
                // then handed to the manager.
                call(ctx, func_00352390, self, task);
                st<u32>(ctx, e + struggle_task, task);
                u32 data = call(ctx, func_001C63E0, self, e + NovaburstEventBase::own_table, 1u);
                call(ctx, func_00351840, self, task, rec, ld<u32>(ctx, e + 84), data, ld<u32>(ctx, e + 400));
                call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), task);
            } else {
                // Without the task there is no contest: the struggle goes to its wind-up.
                log_line("guest", "clash struggle: no memory for the 112-byte struggle task; the struggle ends");
                st<u32>(ctx, e + struggle_task, 0);
                st<u32>(ctx, e + struggle_state, 9);
                return ret(ctx, 1);
            }
            // The state is stored before falling through, so binding the meter happens in this
            // same call.
            st<u32>(ctx, e + struggle_state, 4);
        }
            [[fallthrough]];
        case 4: {
            u32 f0 = ld<u32>(ctx, e + 280), f1 = ld<u32>(ctx, e + 284);
            // The current push also becomes the meter's shown value, so the bar starts in place
            // instead of easing in. This must come before the calls below, which use the parts and
            // views it stores in the meter.
            call(ctx, func_001C1320, self, m, f0 != 0 ? f0 + Fighter::display_part : 0u, f1 != 0 ? f1 + Fighter::display_part : 0u,
                 ld<u32>(ctx, e + 56), ld<u32>(ctx, e + 64), ld_f(ctx, e + struggle_push));
            u32 data = call(ctx, func_001C63E0, self, e + NovaburstEventBase::own_table, 2u);
            call(ctx, func_0015C310, self, ld<u32>(ctx, e + 64) + 784, data);
            vcall(ctx, m, 120, 12, self);
            for (u32 i = 0; i < 2; ++i) vcall(ctx, ld<u32>(ctx, m + 12 + 4 * i), 276, 196, self, 0u);  // no poll: two sides
            u32 list = ld<u32>(ctx, m + 32);
            if (list != 0) {
                // The current view is set to the meter's before the marker is requested. The
                // marker's base position is copied into the meter, where func_001C1010 later
                // rewrites just the component at 72.
                st<u32>(ctx, current_view_ptr, ld<u32>(ctx, m + 56));
                u32 marker = call(ctx, func_0016F410, self, list, 39u, 0u, ld<u32>(ctx, m + 52), 0u);
                st<u32>(ctx, m + 36, marker);
                st128(ctx, m + 64, ld128(ctx, struggle_marker_base));
                vcall(ctx, marker, 144, 112, self, m + 64);
            }
            u32 display = NovaburstEventBase::screen_element.get(ctx, e);
            if (display != 0 && call(ctx, func_001419B0, self, ld<u32>(ctx, display + 12)) == 1) vcall(ctx, display, 8, 44, self);
            struggle_fade_start(ctx, e, func_00173150, 0.025f, self);
            st<u32>(ctx, e + struggle_state, 5);
        }
            [[fallthrough]];
        case 5:
            // The meter is kept moving while the second fade runs. When that is done, the contest
            // is read in the same call.
            struggle_smooth(ctx, e, true, self);
            if (!struggle_fade_step(ctx, e, self)) return ret(ctx, 1);
            st<u32>(ctx, e + struggle_state, 6);
            [[fallthrough]];
        case 6: {
            // The contest's value is seen from the side named at 404, so it is mirrored for the
            // other one. A value of 0.8 gives 0.65 when that word is 0 and 0.35 when it is 1. A
            // value from 0 to 1 keeps the push within 0.25 to 0.75, leaving the ends to the
            // run-out.
            call(ctx, func_003517D0, self, task);
            f32 r = ret_f_of(ctx);
            f32 v = ld<s32>(ctx, e + 404) == 0 ? fadd(0.25f, fmul(0.5f, r)) : fadd(0.25f, fmul(0.5f, fsub(1.0f, r)));
            st_f(ctx, e + struggle_push, v);
            struggle_smooth(ctx, e, true, self);
            // Outcome and result are copied into the event once the task reports its end, so the
            // run-out works from the event's copy.
            if (call(ctx, func_00351820, self, task) != 0) {
                st<u8>(ctx, e + struggle_outcome, (u8)call(ctx, func_00351810, self, task));
                st<u32>(ctx, e + struggle_result_word, call(ctx, func_003517C0, self, task));
                st<u32>(ctx, e + struggle_state, 7);
            }
            return ret(ctx, 1);
        }
        case 7: {
            f32 v = ld_f(ctx, e + struggle_push);
            // Tested before moving, so the end position is shown by one call and the next one
            // starts the closing fade. The clamp below makes the push land exactly on 0 or 1,
            // which this test relies on.
            if (v <= 0.0f || v >= 1.0f) {
                struggle_fade_start(ctx, e, func_00172FD0, 0.05f, self);
                st<u32>(ctx, e + struggle_state, 8);
                st_f(ctx, e + struggle_timer, 0.0f);
                return ret(ctx, 1);
            }
            // A zero outcome moves the push the way a rising contest value would: up when the word
            // at 404 is 0, down when it is 1. A nonzero outcome moves it the other way.
            bool up = (ld<u8>(ctx, e + struggle_outcome) != 0) == (ld<s32>(ctx, e + 404) == 1);
            f32 d = fmul(0.05f, struggle_t(ctx));
            v = up ? fadd(v, d) : fsub(v, d);
            st_f(ctx, e + struggle_push, v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v);
            struggle_smooth(ctx, e, true, self);
            return ret(ctx, 1);
        }
        case 8: {
            // Grows by 0.05 per unit of frame step, so at a step of 1 this state lasts about
            // twenty calls.
            f32 timer = fadd(ld_f(ctx, e + struggle_timer), fmul(0.05f, struggle_t(ctx)));
            st_f(ctx, e + struggle_timer, timer);
            struggle_fade_step(ctx, e, self);
            if (timer < 1.0f) {
                bool up = (ld<u8>(ctx, e + struggle_outcome) != 0) == (ld<s32>(ctx, e + 404) == 1);
                f32 d = fmul(0.05f, struggle_t(ctx));
                // The meter is moved with the sign opposite to the push's direction in state 7;
                // the poses are no longer updated.
                call(ctx, func_001C4D40, self, m, up ? fneg(d) : d);
                struggle_smooth(ctx, e, false, self);
                return ret(ctx, 1);
            }
            st<u32>(ctx, e + struggle_state, 9);
            u32 display = NovaburstEventBase::screen_element.get(ctx, e);
            if (display != 0 && call(ctx, func_001419B0, self, ld<u32>(ctx, display + 12)) != 1) vcall(ctx, display, 8, 40, self);
            // The fade holder, the task and the meter are told to finish here. State 9 then asks
            // them on later calls whether they have.
            u32 h = NovaburstEventBase::fade.get(ctx, e);
            if (h != 0) vcall(ctx, h, ScreenFadeHolder::vtable.offset, 24, self);
            if (task != 0) call(ctx, func_00351830, self, task);
            vcall(ctx, m, 120, 16, self);
            return ret(ctx, 1);
        }
        // Only state 9 gets here, since the other states below 11 have their own cases. It waits
        // for the fade, then the meter, then task status 4, and starts again from the first on the
        // next call. A struggle that got no task skips the last wait.
        default: {
            u32 h = NovaburstEventBase::fade.get(ctx, e);
            if (h != 0 && vcall(ctx, h, ScreenFadeHolder::vtable.offset, 32, self) == 0) return ret(ctx, 1);
            if (m != 0 && vcall(ctx, m, 120, 20, self) == 0) return ret(ctx, 1);
            if (task != 0 && ld<s32>(ctx, task + 48) != 4) return ret(ctx, 1);
            call(ctx, func_001C5860, self, m);
            if (task != 0) vcall(ctx, task, 56, 44, self, 1u);
            // The pointer is cleared after the task's final call, so a later step cannot pick up
            // the old task.
            st<u32>(ctx, e + struggle_task, 0);
            st<u32>(ctx, e + struggle_state, 10);
            return ret(ctx, 0);
        }
    }
}
// These follow address order, unlike struggle_entries: the third, 0x001C03E0 + 0x180, is state 1's
// continuation, which the table keeps last. An entry added here needs its offset there too.
GUEST_ENTRY_EU(0x001C042C, func_001C03E0);
GUEST_ENTRY_EU(0x001C0434, func_001C03E0);
GUEST_ENTRY_EU(0x001C0560, func_001C03E0);
GUEST_ENTRY_EU(0x001C05FC, func_001C03E0);
GUEST_ENTRY_EU(0x001C062C, func_001C03E0);
GUEST_ENTRY_EU(0x001C06F8, func_001C03E0);
GUEST_ENTRY_EU(0x001C084C, func_001C03E0);
GUEST_ENTRY_EU(0x001C091C, func_001C03E0);
GUEST_ENTRY_EU(0x001C0A6C, func_001C03E0);
GUEST_ENTRY_EU(0x001C0C88, func_001C03E0);
GUEST_ENTRY_EU(0x001C0E50, func_001C03E0);
GUEST_ENTRY_EU(0x001C0EE8, func_001C03E0);

// Places the marker by the push and steps the pulse. The position at 64 in the meter is shared by
// the marker and the two objects looked up beside it.
GUEST_FUNCTION_EU(0x001C1010, 0x120, func_001C1010) {
    u32 m = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    // Centred on 0 at a push of 0.5 and spanning -4 to 4; a push of 0.75 gives 2.
    st_f(ctx, m + 72, fmul(8.0f, fsub(v, 0.5f)));
    u32 marker = ld<u32>(ctx, m + 36), list = ld<u32>(ctx, m + 32);
    if (marker != 0) vcall(ctx, marker, 144, 112, self, m + 64);
    if (list != 0 && marker != 0) {
        for (u32 id = 40; id <= 41; ++id) {  // no poll: two ids
            u32 o = call(ctx, func_0016F410, self, list, id, 0u, ld<u32>(ctx, m + 52), 0u);
            if (o != 0) vcall(ctx, o, 144, 112, self, m + 64);
        }
    }
    // Written before the countdown moves, so a fresh 12 shows as 44. It then sinks towards 32 and
    // jumps back when the countdown reaches 0 or less.
    st_f(ctx, ld<u32>(ctx, m + 28) + 64, fadd(32.0f, ld_f(ctx, m + 88)));
    f32 pulse = fsub(ld_f(ctx, m + 88), struggle_t(ctx));
    st_f(ctx, m + 88, pulse <= 0.0f ? 12.0f : pulse);
}

// Chooses a pose code for both sides from the push. Code 1024 goes to side 0 at 0.25 or below and
// to side 1 at 0.75 or above; in between both get 1029.
GUEST_FUNCTION_EU(0x001C1130, 0x1F0, func_001C1130) {
    u32 m = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    u32 codes[2] = {1029, 1029};
    if (v <= 0.25f) codes[0] = 1024;
    else if (v >= 0.75f) codes[1] = 1024;
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 part = ld<u32>(ctx, m + 12 + 4 * i);
        u32 o = ld<u32>(ctx, part + 772);
        if (ld<u16>(ctx, ld<u32>(ctx, part + 732) + 16) != 0 && o != 0)
            st_f(ctx, o + 28, fadd(20.0f, fmul(18.0f, i == 0 ? fsub(0.5f, v) : fsub(v, 0.5f))));
    }
    // Drawn once and used for both sides, so they advance by the same random share of the frame
    // step.
    f32 r = fmul((f32)(u32)call(ctx, func_00194460, self), 2.3283064e-10f);  // a fraction in [0, 1)
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 part = ld<u32>(ctx, m + 12 + 4 * i);
        call(ctx, func_001582B0, self, part, codes[i]);
        vcall(ctx, part, 276, 240, self, fmul(r, struggle_t(ctx)));
    }
    for (u32 i = 0; i < 2; ++i) vcall(ctx, ld<u32>(ctx, m + 12 + 4 * i), 276, 240, self, 2.0f);  // no poll: two sides
}

// Binds both display parts to the meter and stores the views and shown push that struggle_smooth
// and func_001C1010 read, so it has to run before them. An absent part is stored as 0 and its
// setup is skipped.
GUEST_FUNCTION_EU(0x001C1320, 0x210, func_001C1320) {
    u32 m = arg<0>(ctx);
    const u32 parts[2] = {arg<1>(ctx), arg<2>(ctx)};
    st<u32>(ctx, m + 52, arg<3>(ctx));
    st<u32>(ctx, m + 56, arg<4>(ctx));
    st_f(ctx, m + 84, arg_f<0>(ctx));
    Frame f(ctx, 0xC0);
    u32 rot = f.at(0), product = f.at(0x40), copy = f.at(0x80);
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 part = parts[i];
        st<u32>(ctx, m + 12 + 4 * i, part);
        if (part == 0) continue;
        u32 placement = ld<u32>(ctx, part + 912);
        // The position is reset to the origin before the turn is applied. Side 1 is turned by pi,
        // half a turn, and side 0 by nothing.
        st_f(ctx, placement + 48, 0.0f);
        st_f(ctx, placement + 52, 0.0f);
        st_f(ctx, placement + 56, 0.0f);
        st_f(ctx, placement + 60, 1.0f);
        call(ctx, func_0015D060, self, rot);
        call(ctx, func_002AC040, self, rot, i == 0 ? 0.0f : 3.1415927f);
        // The product is built in the frame from a copy and written back afterwards, so the
        // placement is not overwritten while it is still an input.
        call(ctx, func_0015D000, self, copy, placement);
        call(ctx, func_002ABB90, self, product, rot, copy);
        call(ctx, func_0015CFD0, self, placement, product);
        call(ctx, func_001593F0, self, part);
        vcall(ctx, part, 276, 140, self, ld<u32>(ctx, m + 24));
        vcall(ctx, part, 276, 140, self, ld<u32>(ctx, m + 28));
        vcall(ctx, part, 276, 148, self, 1u);
        st<u16>(ctx, part + 2084, 0xFFFF);
        call(ctx, func_00159190, self, part, 2110u, 0u, 0.0f);
        // Whether bit 8 was already set has to be noted before the loop below sets it, or the
        // answer would be yes for any part with such an object. The meter keeps one byte per side,
        // covering both objects together.
        bool held = false;
        for (u32 off = 4016; off <= 4020; off += 4) {  // no poll: the mode and its companion
            u32 o = ld<u32>(ctx, part + off);
            if (o != 0 && (ld<u16>(ctx, o) & 8) != 0) held = true;
        }
        st<u8>(ctx, m + 20 + i, held ? 1 : 0);
        for (u32 off = 4016; off <= 4020; off += 4) {  // no poll: the mode and its companion
            u32 o = ld<u32>(ctx, part + off);
            if (o != 0) st<u16>(ctx, o, (u16)(ld<u16>(ctx, o) | 8));
        }
    }
}

// Destroys the task: its own tables are put back first, then the base clean-up runs with flag 0,
// which leaves the freeing to this function.
GUEST_FUNCTION_EU(0x001C0F20, 0x80, func_001C0F20) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task != 0) {
        task_level_tables(ctx, task, ClashPanelTask::vt_main, ClashPanelTask::vt_items, ClashPanelTask::vt_links);
        call(ctx, func_00139F30, self, task, 0u);
        // The low 16 bits count as a signed number: 1 frees the memory, while 0 and 0xFFFF, which
        // is -1, do not. The address is returned either way, so after a free it must not be used.
        if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, task);
    }
    ret(ctx, task);
}

}  // namespace guest
