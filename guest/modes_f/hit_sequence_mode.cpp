// The hit-sequence mode: the transition mode with a timed sequence of three cues on a target
// fighter (a reaction with sound and damage, a jolt, a byte cleared) and a held effect on its own
// fighter while it runs.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_a/modes_a.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE2(func_0033A380, 0x0033A380, 0x0033F4F0);  // transition mode constructor
GUEST_DECLARE2(func_0033A680, 0x0033A680, 0x0033F7F0);  // its resources' destruction
GUEST_DECLARE2(func_00339FC0, 0x00339FC0, 0x0033F130);  // its frame step
GUEST_DECLARE2(func_00339EE0, 0x00339EE0, 0x0033F050);  // its events
GUEST_DECLARE2(func_00339E30, 0x00339E30, 0x0033EFA0);  // its release step
GUEST_DECLARE2(func_00339EB0, 0x00339EB0, 0x0033F020);  // its short release step
GUEST_DECLARE_EU(func_00339120);  // hit request of kind 1
GUEST_DECLARE2(func_0031EA90, 0x0031EA90, 0x00323880);  // gauge float
GUEST_DECLARE_EU(func_00141E70);  // a timed jolt
GUEST_DECLARE_EU(func_002E5AB0);  // fighter action
GUEST_DECLARE_EU(func_002E45D0);  // sound at a fighter
GUEST_DECLARE_EU(func_002E6570);  // damage
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity

namespace {
namespace M = HitSequenceMode;
namespace S = HitSequence;
// These are European addresses, and the values behind them are read when needed, not built in.
// Functions that also have a Japanese twin read them through eu_ld, while the step that exists
// only for the European program reads them directly with ld_f.
constexpr u32 hit_gauge = 0x004B4078, hit_cue1 = 0x004B4080, hit_sound = 0x004B4088, hit_cue2 = 0x004B4090,
              hit_cue3 = 0x004B4098, hit_held_limit = 0x004B40A0, hit_damage = 0x004B40A8;
constexpr u32 hit_remap_table = 0x004BD6D0;
// Byte offsets into a fighter. The byte is cleared when a sequence starts, at its third cue and on
// a cancel.
constexpr u32 hit_fighter_gauge = 34736, hit_fighter_byte = 35128;

// The mode that this helper and the next two take is the address of the mode's members, as
// GameMode::members gives it, not the mode itself. Calling this again is harmless: once held is 0
// it only clears the timer.
void hit_end_held(GuestContext* ctx, u32 mode) {
    M::held_timer.set(ctx, mode, 0.0f);
    u32 f = M::held.get(ctx, mode);
    if (f == 0) return;
    st_f(ctx, f + 40, 0.0f);
    st_f(ctx, f + 36, 0.0f);
    st<u8>(ctx, f + 32, 0);
    M::held.set(ctx, mode, 0);
}

// Stops a sequence and undoes its mark on the target by setting the gauge to 0 and clearing the
// byte. Owner goes first, which is enough to keep func_0034D580 from running; with no target, no
// fighter is written.
void hit_cancel(GuestContext* ctx, u32 mode, u32 ra) {
    u32 s = mode + M::sequence;
    S::owner.set(ctx, s, 0);
    S::cues.set(ctx, s, 0);
    S::source.set(ctx, s, 0);
    u32 target = S::target.get(ctx, s);
    if (target == 0) return;
    call(ctx, func_0031EA90, ra, target + hit_fighter_gauge, 0.0f);
    st<u8>(ctx, target + hit_fighter_byte, 0);
    S::target.set(ctx, s, 0);
}

// Unlike hit_cancel, this writes to no fighter and follows no stored pointer, so the constructor
// can run it on members that hold nothing valid yet.
void hit_reset(GuestContext* ctx, u32 mode, u32 ra) {
    u32 s = mode + M::sequence;
    S::elapsed.set(ctx, s, 0.0f);
    S::owner.set(ctx, s, 0);
    S::source.set(ctx, s, 0);
    S::target.set(ctx, s, 0);
    call(ctx, func_002AC130, ra, s + S::matrix);
    S::cues.set(ctx, s, 0);
    M::held_timer.set(ctx, mode, 0.0f);
    M::held.set(ctx, mode, 0);
}

constexpr const char* k_hit_timing = "hit-sequence mode: one of its timings";
}  // namespace

// The Japanese twins reach the mode's members (the transition mode's among them) 256 bytes
// further on; they lie as the European functions do, so each takes its European twin's size.
GUEST_FUNCTION2(0x0034DAE0, 0x60, 0x00352B60, 0x60, func_0034DAE0) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    // The base constructor has to run before the class table and members are set, so that this
    // mode's values are the ones that stay.
    call(ctx, func_0033A380, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, eu_data(ctx, M::vt_mode, "hit-sequence mode: its vtable"));
    st<u32>(ctx, m + 352, 0);
    st<u8>(ctx, m + 356, 0);
    hit_reset(ctx, m, self);
    ret(ctx, mode);
}

// Steps the class table back to the base's before the base's resources are destroyed. A null mode
// skips this but still goes to modes_e_destroy. No fighter is written here; the release methods do
// that.
GUEST_FUNCTION_EU(0x0034D4C0, 0xC0, func_0034D4C0) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode != 0) {
        GameMode::vtable.set(ctx, mode, M::vt_mode);
        GameMode::vtable.set(ctx, mode, M::vt_base);
        call(ctx, func_0033A680, self, mode);
    }
    ret(ctx, modes_e_destroy(ctx, mode, flags, self));
}

GUEST_FUNCTION2(0x0034DA00, 0x90, 0x00352A80, 0x90, func_0034DA00) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    call(ctx, func_00339FC0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    // Without a battle neither the sequence nor the held timer advances, so a held effect lasts
    // until time runs again or a release ends it.
    if (battle == 0) return;
    call(ctx, func_0034D580, self, m + M::sequence, BattleState::step_time.get(ctx, battle));
    if (M::held.get(ctx, m) == 0) return;
    f32 t = fadd(M::held_timer.get(ctx, m), BattleState::step_time.get(ctx, battle));
    // Reaching the limit exactly also ends the effect. With a limit of 10 and steps of 4, the
    // timer stores 4, then 8, and the third step ends it at 12.
    if (t < eu_ld<f32>(ctx, hit_held_limit, k_hit_timing)) M::held_timer.set(ctx, m, t);
    else hit_end_held(ctx, m);
}

// $a0 the sequence, $f12 the step: each cue fires once, when the time passes its threshold.
GUEST_FUNCTION_EU(0x0034D580, 0x190, func_0034D580) {
    u32 s = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    // A cleared owner or target means that no sequence is running, and then no time is added.
    if (S::owner.get(ctx, s) == 0 || S::target.get(ctx, s) == 0) return;
    S::elapsed.set(ctx, s, fadd(S::elapsed.get(ctx, s), step));
    // The bit is set before the cue acts, so it cannot fire twice. The tests are independent: one
    // long step that passes several thresholds fires those cues together, in order. After the
    // third cue the mask is 7 and further steps only add time.
    if ((S::cues.get(ctx, s) & 1) == 0 && S::elapsed.get(ctx, s) > ld_f(ctx, hit_cue1)) {
        S::cues.set(ctx, s, S::cues.get(ctx, s) | 1);
        u32 target = S::target.get(ctx, s);
        u32 r = call(ctx, func_002E5AB0, self, target, 0u, 281u, 4u, 2u, 0u, 0.0f, -1.1f, -1.3f);
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        if (r != 0 && battle != 0) vcall(ctx, r, 144, 120, self, battle + BattleState::second_node);
        if (S::target.get(ctx, s) != 0) call(ctx, func_002E45D0, self, S::target.get(ctx, s), ld<u32>(ctx, hit_sound), 0u);
        call(ctx, func_002E6570, self, S::target.get(ctx, s), 1u, ld_f(ctx, hit_damage));
    }
    if ((S::cues.get(ctx, s) & 2) == 0 && S::elapsed.get(ctx, s) > ld_f(ctx, hit_cue2)) {
        S::cues.set(ctx, s, S::cues.get(ctx, s) | 2);
        f32 jolt;
        // Copied as bits because the literal 0.06f would give 0x3D75C28F.
        u32 bits = 0x3D75C290;  // one unit in the last place above the float nearest 0.06
        __builtin_memcpy(&jolt, &bits, 4);
        call(ctx, func_00141E70, self, S::target.get(ctx, s), jolt, 0.001f);
    }
    if ((S::cues.get(ctx, s) & 4) == 0 && S::elapsed.get(ctx, s) > ld_f(ctx, hit_cue3)) {
        S::cues.set(ctx, s, S::cues.get(ctx, s) | 4);
        st<u8>(ctx, S::target.get(ctx, s) + hit_fighter_byte, 0);
    }
}

// $a1 the target, $a2 the kind (its low half).
GUEST_FUNCTION2(0x0034D7B0, 0x120, 0x00352830, 0x120, func_0034D7B0) {
    u32 mode = arg<0>(ctx), target = arg<1>(ctx), kind = arg<2>(ctx), m = GameMode::members(mode);
    // Just the low 16 bits choose, so 0x00010002 counts as kind 2.
    if ((kind & 0xFFFF) == 2) {
        u32 owner = GameMode::owner.get(ctx, mode), own = ld<u32>(ctx, mode + 128);
        u32 s = m + M::sequence;
        // A running sequence is cancelled before the new target is stored, because hit_cancel
        // restores whichever fighter the target field still names.
        if (S::owner.get(ctx, s) != 0) hit_cancel(ctx, m, self);
        S::owner.set(ctx, s, owner);
        S::source.set(ctx, s, own);
        S::target.set(ctx, s, target);
        S::elapsed.set(ctx, s, 0.0f);
        S::cues.set(ctx, s, 0);
        call(ctx, func_0031EA90, self, target + hit_fighter_gauge, eu_ld<f32>(ctx, hit_gauge, k_hit_timing));
        st<u8>(ctx, target + hit_fighter_byte, 0);
        M::held_timer.set(ctx, m, 0.0f);
        M::held.set(ctx, m, own);
        f32 factor = ld_f(ctx, boosted_gauge_rate);
        // The first value is the second times the held limit, so a limit of 10 and a rate of 0.5
        // would pass 5 and 0.5.
        call(ctx, func_00141E70, self, own, fmul(eu_ld<f32>(ctx, hit_held_limit, k_hit_timing), factor), factor);
    } else if ((kind & 0xFFFF) == 1) {
        call(ctx, func_00339120, self, mode, target, kind, kind & 0xFFFF);
    }
}

// Each of the four translated codes drops by 107, as 278 becomes 171; other codes, such as 267,
// reach the base's events unchanged.
GUEST_FUNCTION_EU(0x0034D9A0, 0x60, func_0034D9A0) {
    u32 code = arg<2>(ctx);
    if (code == 278) code = 171;
    else if (code == 277) code = 170;
    else if (code == 266) code = 159;
    else if (code == 269) code = 162;
    call(ctx, func_00339EE0, self, arg<0>(ctx), arg<1>(ctx), code);
}

GUEST_FUNCTION2(0x0034D8D0, 0x90, 0x00352950, 0x90, func_0034D8D0) {
    u32 mode = arg<0>(ctx);
    hit_cancel(ctx, GameMode::members(mode), self);
    hit_end_held(ctx, GameMode::members(mode));
    call(ctx, func_00339E30, self, mode);
}

// The short release leaves a running sequence alone, so its remaining cues can still fire on the
// target; the full release above cancels it.
GUEST_FUNCTION2(0x0034D960, 0x40, 0x003529E0, 0x40, func_0034D960) {
    u32 mode = arg<0>(ctx);
    hit_end_held(ctx, GameMode::members(mode));
    call(ctx, func_00339EB0, self, mode);
}

GUEST_FUNCTION2(0x0034D770, 0x30, 0x003527F0, 0x30, func_0034D770) { hit_end_held(ctx, GameMode::members(arg<0>(ctx))); }
GUEST_FUNCTION2(0x0034DA90, 0x50, 0x00352B10, 0x50, func_0034DA90) { hit_reset(ctx, GameMode::members(arg<0>(ctx)), self); }
GUEST_FUNCTION_EU(0x0034D7A0, 0x10, func_0034D7A0) {}
GUEST_FUNCTION_EU(0x0034D710, 0x60, func_0034D710) { ret(ctx, modes_f_remap(ctx, hit_remap_table, arg<1>(ctx))); }

}  // namespace guest
