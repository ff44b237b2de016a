// The clash's mash phase: the mashing side pushes a gauge past 50.0 by pressing buttons within
// the phase's time while an overlay fades, voice clips play on the other side's stream, the pad
// vibrates and the spin object turns; and the gauge step with its drag and displays.
#include "guest/random_records/random_records.h"
#include "guest/root_object/clock_tree.h"
#include "guest/clash_event/clash_event.h"

namespace guest {

namespace {
// Runs the mash phase as a state machine on the substate word, one step per call, answering 1
// until the last state answers 0. States 1 to 3 fade and raise the overlay, 4 reads presses, 5 and
// 6 play out success or failure, 7 waits for the closing fade and 8 cleans up. Presses only raise
// the speed; the shared gauge step turns speed into gauge, applies drag and updates the displays,
// so speed must be settled before it is called. The timer word serves first as the overlay's alpha
// and then as elapsed time.
constexpr u32 mash_state_table = 0x004A8340;
// These constants are guest addresses, not values. Speeds, factors and sound numbers are loaded at
// each use, while the marker, display and records steps are passed on as addresses.
constexpr u32 mash_press_step = 0x004A8258, mash_press_bonus = 0x004A8250, mash_speed_ceiling = 0x004A8260;
constexpr u32 mash_speed_floor = 0x004A8268, mash_vibration_time = 0x004B79B0, mash_vibration_factor = 0x004B79B8;
constexpr u32 mash_sound_fade_in = 0x004FFA3C, mash_sound_start = 0x004FFA40, mash_sound_success = 0x004FFA44;
constexpr u32 mash_marker_step = 0x004FFA4C, mash_display_step = 0x004FFA50, mash_records_step = 0x004FFA54;
constexpr u32 mash_side = 412, mash_substate = 1620, mash_duration = 1752, mash_timer = 1756, mash_gauge = 1760;
constexpr u32 mash_speed = 1764, mash_spin = 1768, mash_handle = 1772, mash_result = 1492;
// The mash read's return address: inside this step's mash, in the clash event's range that the
// port's auto-mash keys on.
constexpr u32 mash_read_site = 0x6A8;

f32 mash_f(GuestContext* ctx, u32 e, u32 at) { return ld_f(ctx, e + at); }
void mash_set(GuestContext* ctx, u32 e, u32 at, f32 v) { st_f(ctx, e + at, v); }
// The side word must be 0 or 1 here, as only two fighter words follow e + 280.
u32 mash_fighter(GuestContext* ctx, u32 e) { return ld<u32>(ctx, e + 280 + 4 * ld<u32>(ctx, e + mash_side)); }
u32 mash_layer(GuestContext* ctx, u32 self) {
    u32 v = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    return v != 0 ? v + 672 : 0;
}
u32 mash_sound(GuestContext* ctx, u32 bank, u32 number, u32 self) { return call(ctx, func_001B5FF0, self, bank, number, 127u, 64u); }
void mash_overlay(GuestContext* ctx, u32 e, f32 alpha, u32 self) {
    u32 holder = ld<u32>(ctx, e + 88);
    if (holder == 0) return;
    u32 el = ld<u32>(ctx, holder);
    call(ctx, func_00162CD0, self, el + 192, alpha);
    vcall(ctx, el, 8, 36, self);
}
u32 mash_fade(GuestContext* ctx, u32 e) {
    return ScreenFadeHolder::fade.get(ctx, NovaburstEventBase::fade.get(ctx, e));
}

// Offers the current clip to the other side's stream and, when it is ready, plays it and moves
// the speaker panel.
void mash_offer_clip(GuestContext* ctx, u32 e, u32 other, u32 self) {
    // The clip files start at e + 1624 and their keys at e + 1684, which leaves room for 15 words
    // each; the index and the count follow at e + 1744 and e + 1748.
    s32 index = ld<s32>(ctx, e + 1744);
    // Before the list proper (no own line) there is no clip to offer.
    u32 file = index >= 0 ? ld<u32>(ctx, e + 1624 + 4 * (u32)index) : 0;
    // A refusal returns before the index moves, so the same clip is offered again on the next
    // step.
    if (call(ctx, func_001BC620, self, e, other, file) == 0) return;
    u32 slot = clash_stream_slot(e, other + 1);
    s32 channel_index = ClashStreamSlot::channel.get(ctx, slot);
    if (other + 1 <= 2 && channel_index >= 0) {
        u32 m = ld<u32>(ctx, call(ctx, func_00139590, self) + 20);
        u32 channel = ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)channel_index);
        u32 wrapper = ld<u32>(ctx, channel);
        if (wrapper != 0 && call(ctx, func_0029CF50, self, wrapper) != 0) call(ctx, func_001B8080, self, channel, 0u);
        ClashStreamSlot::state.set(ctx, slot, 3);
    }
    u32 key = index >= 0 ? ld<u32>(ctx, e + 1684 + 4 * (u32)index) : 0;
    // The subtraction is cut to 16 bits: key 310 gives 3, while key 0, used when the index is
    // negative, wraps to 65229.
    u32 motion = (key - 307) & 0xFFFF;
    u32 panel = e + NovaburstEventBase::panel;
    // The panel follows the clip only while the side it holds at e + 1440 is the mashing side.
    if (call(ctx, func_00143110, self, panel) != 0 && ld<u32>(ctx, e + 1440) == ld<u32>(ctx, e + mash_side)) {
        st<u32>(ctx, e + 1324, 2);
        if (call(ctx, func_001419B0, self, ld<u32>(ctx, e + 492)) != 1) vcall(ctx, panel, 768, 172, self, mash_layer(ctx, self));
        st<u32>(ctx, e + 1000, 0);
        call(ctx, func_00144A60, self, panel, motion, 1u);
        call(ctx, func_00143100, self, panel);
        vcall(ctx, panel, 768, 164, self, 0u);
        vcall(ctx, panel, 768, 380, self, 0u);
    }
    // Wraps round the list: with three clips the index goes -1, 0, 1, 2, 0.
    index = index + 1;
    if (index >= ld<s32>(ctx, e + 1748)) index = 0;
    st<s32>(ctx, e + 1744, index);
}

void mash_success(GuestContext* ctx, u32 e, u32 self) {
    // A small positive speed keeps the gauge rising through state 5, since the gauge step applies
    // no drag from 50.0 upwards.
    mash_set(ctx, e, mash_speed, 0.1f);
    st<u32>(ctx, e + mash_substate, 5);
    u32 s = ld<u32>(ctx, e + mash_side);
    u32 table = NovaburstEventBase::side_tables.get(ctx, e) + 48 * s;
    u32 track = call(ctx, func_001C7130, self, table, 167u);
    // Binds the track to this side's cursor, which state 5 then steps. Without a track the success
    // goes on and the cursor is left as it was.
    if (track != 0) call(ctx, func_002BD950, self, clash_cursor_bind(ctx, e, s, track));
    mash_sound(ctx, ld<u32>(ctx, mash_fighter(ctx, e) + 34676), 32, self);
    u32 bank = NovaburstEventBase::sound_bank.get(ctx, e);
    if (bank != 0) mash_sound(ctx, bank, ld<u16>(ctx, mash_sound_success), self);
}

void mash_step(GuestContext* ctx, u32 e, f32 t, u32 self) {
    call(ctx, func_001BAFB0, self, e);
    f32 duration = mash_f(ctx, e, mash_duration), timer = mash_f(ctx, e, mash_timer);
    // Also catches a duration of 0 or less, because the timer starts at 0.0; the divisions below
    // therefore have a positive divisor.
    if (!(duration > timer)) {
        st<u32>(ctx, e + mash_substate, 6);
        return;
    }
    // Fades the overlay from the 0.8 that state 3 reached down towards 0: a duration of 300 with
    // the timer at 75 gives 0.8 * 225 / 300 = 0.6.
    mash_overlay(ctx, e, fdiv(fmul(0.8f, fsub(duration, timer)), duration), self);
    f32 fraction = fdiv(timer, duration);
    u32 side = ld<u32>(ctx, e + mash_side), other = side == 0 ? 1 : 0;
    mash_offer_clip(ctx, e, other, self);
    s32 channel_index = ClashStreamSlot::channel.get(ctx, clash_stream_slot(e, other + 1));
    // The channel is read after the offer, which may just have filled it. The value passed falls
    // from 1.0 to 0.85 over the phase, for example 0.925 halfway.
    if (channel_index >= 0)
        call(ctx, func_001B74B0, self, ld<u32>(ctx, call(ctx, func_00139590, self) + 20), (u32)channel_index,
             fsub(1.0f, fmul(0.15f, fraction)));
    // Uses the speed left by the previous step, before this step's press is added. At the ceiling
    // the strength equals the factor.
    f32 strength = fmul(ld_f(ctx, mash_vibration_factor), fdiv(mash_f(ctx, e, mash_speed), ld_f(ctx, mash_speed_ceiling)));
    u32 f = mash_fighter(ctx, e);
    // A fighter without a controller object is read from the pad whose port is its side number;
    // otherwise the object answers for the press and takes the vibration.
    u32 controller = ld<u32>(ctx, f + 35268);
    bool press;
    if (controller == 0) {
        s32 port = (s16)side;
        press = (call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), port) & 0xF0F0) != 0;
        u32 record = call(ctx, func_0013E0E0, self, call(ctx, func_00138DE0, self), (u32)port);
        // The strength becomes a byte, 1.0 giving 255. The mask wraps larger numbers, so the
        // strength has to stay between 0 and 1.
        call(ctx, func_0013E7B0, self, record, (u32)cvt_w_s(fmul(255.0f, strength)) & 0xFF, ld_f(ctx, mash_vibration_time));
    } else {
        press = (vcall(ctx, controller, 8, 188, self + mash_read_site) & 0xFF) != 0;
        vcall(ctx, controller, 8, 208, self, ld_f(ctx, mash_vibration_time), strength);
    }
    f32 tick = fsub(ld_f(ctx, e + 424), t);
    st_f(ctx, e + 424, tick);
    // Zero itself does not fire: with t at 1.0 the count goes 1.0, 0.0, -1.0, so the call comes on
    // every second step. The reload drops the overshoot.
    if (tick < 0.0f) {
        call(ctx, func_001B92D0, self, e, 0u);
        st_f(ctx, e + 424, 1.0f);
    }
    u32 b = ld<u32>(ctx, battle_state_ptr);
    // Stays 0 without a battle state, which leaves the gauge uncapped.
    u32 exhaustion = 0;
    if (b != 0) {
        u32 sf = ld<u32>(ctx, b + 864 + 52 * ld<u16>(ctx, e + mash_side) + 48);
        exhaustion = ld<u16>(ctx, sf + 34826);
    }
    // From a count of 3 the gauge is held back to 40.0 and the press is dropped. This must come
    // before the press is added, or the speed set here would be raised again.
    if (exhaustion >= 3 && mash_f(ctx, e, mash_gauge) > 40.0f) {
        press = false;
        mash_set(ctx, e, mash_speed, fdiv(ld_f(ctx, mash_speed_floor), 8.0f));
        mash_set(ctx, e, mash_gauge, 40.0f);
    }
    if (press) {
        f32 speed = fadd(mash_f(ctx, e, mash_speed), ld_f(ctx, mash_press_step));
        // Only the bonus scales with the step's time; the basic press step is added whole for
        // every step that sees a press.
        speed = fadd(speed, fmul(fmul(ld_f(ctx, e + 352), ld_f(ctx, mash_press_bonus)), t));
        mash_set(ctx, e, mash_speed, speed);
    }
    // Clamped before the gauge step below, which multiplies this speed into the gauge.
    if (mash_f(ctx, e, mash_speed) > ld_f(ctx, mash_speed_ceiling)) mash_set(ctx, e, mash_speed, ld_f(ctx, mash_speed_ceiling));
    mash_set(ctx, e, mash_timer, fadd(timer, t));
    call(ctx, func_001B9050, self, e);
    // Success is tested before the time limit, so passing 50.0 on the very last step still wins.
    // Exactly 50.0 is not enough.
    if (mash_f(ctx, e, mash_gauge) > 50.0f && exhaustion < 3) {
        mash_success(ctx, e, self);
    } else if (!(mash_f(ctx, e, mash_duration) > mash_f(ctx, e, mash_timer))) {
        call(ctx, func_001B92D0, self, e, 0u);
        // The negative speed starts the gauge falling, and state 6 waits for it to reach zero.
        mash_set(ctx, e, mash_speed, -0.1f);
        st<u32>(ctx, e + mash_substate, 6);
    }
}

// Offsets of the case bodies from the routine's start, indexed by substate. Each needs a matching
// entry point below: 0xD4 for state 3 is 0x001B9FD4.
const u32 mash_cases[9] = {0xA00, 0x60, 0x70, 0xD4, 0x1B0, 0x800, 0x8E4, 0x944, 0x980};
}  // namespace

GUEST_FUNCTION_EU(0x001B9F00, 0xA30, func_001B9F00) {
    u32 e = arg<0>(ctx), tp = arg<1>(ctx);
    u32 sub;
    // A nonzero entry means the routine was entered at a case address, so the case comes from that
    // address and the substate word is not consulted.
    if (entry != 0) {
        sub = 9;
        for (u32 k = 0; k < 9; ++k)  // no poll: nine cases
            if (mash_cases[k] == entry - self) sub = k;
    } else {
        call(ctx, func_001C39F0, self, e);
        u32 s = ld<u32>(ctx, e + mash_substate);
        // The state table is read for nine states only, so larger values leave first and answer 1
        // without doing anything.
        if (s >= 9) return ret(ctx, 1);
        // The table word picks the case, not the substate itself: 0x001B9FD4 less a start of
        // 0x001B9F00 is 0xD4, which is case 3.
        u32 offset = ld<u32>(ctx, mash_state_table + 4 * s) - self;
        sub = 9;
        for (u32 k = 0; k < 9; ++k)  // no poll: nine cases
            if (mash_cases[k] == offset) sub = k;
        if (sub == 9) fatal(ctx, "clash mash phase: state table word %08X is none of its cases", offset + self);
    }
    f32 t = ld_f(ctx, tp);
    u32 bank = NovaburstEventBase::sound_bank.get(ctx, e);
    switch (sub) {
        // Falls through after the setup so that the fade gets its first step in the same call.
        case 1:
            call(ctx, func_001BA950, self, e);
            st<u32>(ctx, e + mash_substate, 2);
            [[fallthrough]];
        case 2:
            call(ctx, func_00172DE0, self, mash_fade(ctx, e), ld_f(ctx, default_draw_step));
            if (call(ctx, func_00172D40, self, mash_fade(ctx, e)) != 0) {
                st<u32>(ctx, e + mash_substate, 3);
                if (bank != 0) mash_sound(ctx, bank, ld<u16>(ctx, mash_sound_fade_in), self);
                // State 3 counts the overlay's alpha up in this word, so it has to start from
                // zero.
                mash_set(ctx, e, mash_timer, 0.0f);
            }
            call(ctx, func_001BAFB0, self, e);
            break;
        case 3: {
            // With t at 1.0 the alpha grows by 0.05 a step and reaches 0.8 after about 16 steps.
            f32 timer = fadd(mash_f(ctx, e, mash_timer), fmul(0.05f, t));
            mash_set(ctx, e, mash_timer, timer);
            mash_overlay(ctx, e, timer, self);
            if (timer >= 0.8f) {
                // From here the word is elapsed mash time, compared with the duration in state 4.
                mash_set(ctx, e, mash_timer, 0.0f);
                st<u32>(ctx, e + mash_substate, 4);
                // The handle is kept so that state 8 can end the sound; -1 means there is none to
                // end.
                st<s32>(ctx, e + mash_handle, bank != 0 ? (s32)mash_sound(ctx, bank, ld<u16>(ctx, mash_sound_start), self) : -1);
                mash_sound(ctx, ld<u32>(ctx, mash_fighter(ctx, e) + 34676), 31, self);
            }
            call(ctx, func_001BAFB0, self, e);
            break;
        }
        case 4: mash_step(ctx, e, t, self); break;
        case 5: {
            for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
                u32 cursor = e + NovaburstEventBase::cursors + 24 * s;
                // Skips a cursor with no track or with its keys used up. This is the same walk as
                // clash_step_cursors, so a change to one should be weighed for both.
                if (ld<u32>(ctx, cursor) == 0 || !(ld<u16>(ctx, cursor + 12) < ld<u16>(ctx, cursor + 14))) continue;
                call(ctx, func_002BD880, self, cursor, t);
                u32 f = ld<u32>(ctx, e + 280 + 4 * s);
                if (f != 0 && !(ld_f(ctx, cursor + 8) > ld_f(ctx, key_delay_limit)))
                    call(ctx, func_00157FC0, self, f + Fighter::display_part, (u32)ld<u16>(ctx, cursor + 16));
            }
            call(ctx, func_001B9050, self, e);
            // The success stays on screen until the fighter's byte at +980 is set; only then are
            // the closing fade and result 1 written.
            if (ld<u8>(ctx, mash_fighter(ctx, e) + 980) != 0) {
                call(ctx, func_00172FD0, self, mash_fade(ctx, e), mash_layer(ctx, self), 0.02f);
                st<u8>(ctx, e + mash_result, 1);
                st<u32>(ctx, e + mash_substate, 7);
            }
            break;
        }
        case 6:
            call(ctx, func_001B9050, self, e);
            // The gauge step clamps to exactly 0.0, so this test is met as soon as the gauge has
            // run out.
            if (!(mash_f(ctx, e, mash_gauge) > 0.0f)) {
                call(ctx, func_00173230, self, mash_fade(ctx, e), mash_layer(ctx, self), 0.02f);
                st<u8>(ctx, e + mash_result, 0);
                st<u32>(ctx, e + mash_substate, 7);
            }
            break;
        case 7:
            call(ctx, func_001B9050, self, e);
            call(ctx, func_00172DE0, self, mash_fade(ctx, e), ld_f(ctx, default_draw_step));
            if (call(ctx, func_00172D40, self, mash_fade(ctx, e)) != 0) st<u32>(ctx, e + mash_substate, 8);
            break;
        // The only state that answers 0. It leaves the substate at 8, and the result byte was
        // already written on leaving state 5 or 6.
        case 8: {
            u32 arr = ld<u32>(ctx, e + 212);
            if (arr != 0) {
                u32 n = ld<u32>(ctx, e + 1780);
                for (u32 i = 0; i < n; ++i) {
                    poll(ctx);
                    vcall(ctx, arr + 384 * i, 8, 44, self);
                }
            }
            if (bank != 0 && ld<s32>(ctx, e + mash_handle) != -1) {
                call(ctx, func_001B5E90, self, bank, ld<u32>(ctx, e + mash_handle), 250u);
                // Cleared so that another call in this state does not end the same sound twice.
                st<s32>(ctx, e + mash_handle, -1);
            }
            return ret(ctx, 0);
        }
        default: break;
    }
    ret(ctx, 1);
}
// One entry for each offset in mash_cases; the last one, 0x001BA900, is state 0, which does
// nothing but answer 1.
GUEST_ENTRY_EU(0x001B9F60, func_001B9F00);
GUEST_ENTRY_EU(0x001B9F70, func_001B9F00);
GUEST_ENTRY_EU(0x001B9FD4, func_001B9F00);
GUEST_ENTRY_EU(0x001BA0B0, func_001B9F00);
GUEST_ENTRY_EU(0x001BA700, func_001B9F00);
GUEST_ENTRY_EU(0x001BA7E4, func_001B9F00);
GUEST_ENTRY_EU(0x001BA844, func_001B9F00);
GUEST_ENTRY_EU(0x001BA880, func_001B9F00);
GUEST_ENTRY_EU(0x001BA900, func_001B9F00);

// Adds speed times the default draw step to the gauge, not the caller's t. Drag is taken off
// afterwards, so it first shows in the next call's movement.
GUEST_FUNCTION_EU(0x001B9050, 0x280, func_001B9050) {
    u32 e = arg<0>(ctx);
    f32 frame = ld_f(ctx, default_draw_step);
    f32 d = fmul(mash_f(ctx, e, mash_speed), frame);
    // Only forward movement is added, so the spin never turns back while the gauge falls.
    if (d > 0.0f) mash_set(ctx, e, mash_spin, fadd(mash_f(ctx, e, mash_spin), d));
    f32 gauge = fadd(mash_f(ctx, e, mash_gauge), d);
    mash_set(ctx, e, mash_gauge, gauge);
    if (!(gauge > 0.0f)) {
        mash_set(ctx, e, mash_gauge, 0.0f);
        // Clearing the speed as well keeps an empty gauge at rest until a press raises it.
        mash_set(ctx, e, mash_speed, 0.0f);
    } else if (gauge < 50.0f) {
        // Drag is 1.5 press steps per unit of frame up to 40.0 and 2 above it. With a frame of
        // 1.0, one press without bonus on each step still loses half a press step of speed. The
        // floor limits how far drag can take it.
        f32 k = gauge <= 40.0f ? 1.5f : 2.0f;
        f32 speed = fsub(mash_f(ctx, e, mash_speed), fmul(fmul(k, ld_f(ctx, mash_press_step)), frame));
        f32 floor = ld_f(ctx, mash_speed_floor);
        mash_set(ctx, e, mash_speed, speed < floor ? floor : speed);
    }
    // Read again because the clamp above may have replaced the sum with zero.
    gauge = mash_f(ctx, e, mash_gauge);
    u32 markers = ld<u32>(ctx, e + 104), n = ld<u16>(ctx, e + 134);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // Each 28-byte marker takes the new gauge before it is stepped.
        st_f(ctx, markers + 28 * i + 20, gauge);
        call(ctx, func_001CA560, self, markers + 28 * i, mash_marker_step);
    }
    u32 display = ld<u32>(ctx, e + 80);
    st_f(ctx, display + 112, gauge);
    call(ctx, func_0015C070, self, display, mash_display_step);
    u32 f = mash_fighter(ctx, e), part = f + Fighter::display_part;
    call(ctx, func_001E7BF0, self, part, frame);
    u32 pose = ld<u32>(ctx, f + 900);
    if (ld<u16>(ctx, ld<u32>(ctx, f + 860) + 16) != 0 && pose != 0) st_f(ctx, pose + 28, gauge);
    call(ctx, func_0019C400, self, NovaburstEventBase::record_object.get(ctx, e), mash_records_step, 0u);
    // Each bound belongs to the lower level: 20.0 gives 0, 20.5 gives 1, 40.0 gives 2, and
    // anything above 40.0 gives 3.
    u32 level = gauge > 40.0f ? 3 : gauge > 30.0f ? 2 : gauge > 20.0f ? 1 : 0;
    call(ctx, func_001E5100, self, part, 0u);
    call(ctx, func_001E51A0, self, part, 0u, level);
}

}  // namespace guest
