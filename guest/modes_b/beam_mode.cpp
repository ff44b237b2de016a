// The beam mode: its fighter's single beam and beam volley at the other fighter, a timed strike
// on a target (two objects, a sound, damage and a hit-stop) with a slow motion of its own
// fighter, and a holder for one object an event hands in.
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/modes_a.h"
#include "guest/modes_b/modes_b.h"

namespace guest {

namespace BeamMode {
// Turns a fighter's event codes into beams and, through a second hook, into a strike with slow
// motion. All state lies in one guest record: thirteen volley beams, the volley's control block,
// the single beam, the strike, the holder and the slow-motion pair. The hooks only start things;
// the step function then advances them in a fixed order. There are two ways to end: the full one
// releases beams, strike, holder and slow motion, the lighter one lets launched beams live out and
// leaves the strike alone. The constructor must run first, because later code tests pointers and
// active flags in this record.
constexpr u32 volley_records = 144;
// The thirteen beam records fill 144 to 1600, which is 1456 bytes or 112 each, the same span as
// from single to strike. The volley code finds this block by a fixed distance from the first
// record, so the two can't be moved apart.
constexpr u32 volley = 1600;
constexpr u32 single = 1696;
constexpr u32 strike = 1808;
constexpr u32 holder = 1904;
// Counts up only while slowed is nonzero.
constexpr Field<f32, 1912> slow_timer;
constexpr Field<u32, 1916> slowed;  // the Fighter in slow motion
constexpr u32 size = 1920;
constexpr u32 vt_beam = 0x004DE9F0;
}  // namespace BeamMode

// A strike on another fighter: 96 bytes at BeamMode +1808.
namespace StrikeSequence {
constexpr Field<f32, 0> timer;
// Also marks the record as in use: the step does nothing while this or target is zero.
constexpr Field<u32, 4> owner;
constexpr Field<u32, 8> own;
constexpr Field<u32, 12> target;
// Four rows stored when the strike starts and its first object could be made; the first timed step
// uses them again to place the impact object.
constexpr u32 transform = 16;
constexpr Field<u32, 80> done;  // 1, 2, 4: the steps fired
}  // namespace StrikeSequence

namespace {
constexpr u32 beam_mode_immunity = 0x004B4140, beam_mode_step1 = 0x004B4148, beam_mode_sound = 0x004B4150,
              beam_mode_step2 = 0x004B4158, beam_mode_step3 = 0x004B4160, beam_mode_slow_length = 0x004B4168,
              beam_mode_damage = 0x004B4170;
constexpr u32 beam_mode_strike_key = 348, beam_mode_impact_key = 349;
constexpr u32 beam_mode_hold = 345, beam_mode_single_a = 353, beam_mode_single_b = 356, beam_mode_volley_a = 346,
              beam_mode_volley_b = 355;
constexpr u32 beam_mode_gauge = 34736, beam_mode_other = 34684, beam_mode_strike_byte = 35128;
}  // namespace

GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode overlay step
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // empty
GUEST_DECLARE_EU(func_0032B810);  // single beam
GUEST_DECLARE_EU(func_0032C170);  // beam volley start
GUEST_DECLARE_EU(func_0032BB20);  // beam volley step
GUEST_DECLARE_EU(func_0032A740);  // strike start
GUEST_DECLARE_EU(func_0032A510);  // strike step
GUEST_DECLARE_EU(func_00141E70);  // object-tree rate override
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // element record of a ModeManager
GUEST_DECLARE_EU(func_001E5400);  // matrix record of a ModeManager
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's row 3
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE_EU(func_002E45D0);  // Fighter positional sound
GUEST_DECLARE_EU(func_002E6570);  // Fighter damage
GUEST_DECLARE2(func_0031EA90, 0x0031EA90, 0x00323880);  // GaugeRecord hit-immunity time
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length

// Clears a beam without releasing what it holds, so it fits only records with no live object. It
// leaves the slot pointer alone, which is why the constructor zeroes that separately.
static void beam_mode_shot_clear(GuestContext* ctx, u32 shot, u32 ra) {
    for (u32 k = 0; k < 4; ++k) st<u8>(ctx, shot + k, 0);      // no poll: four bytes
    for (u32 k = 4; k <= 16; k += 4) st<u32>(ctx, shot + k, 0);  // no poll: four words
    call(ctx, func_002AC130, ra, shot + BeamShot::frame);
}
// The key is not among the fields cleared here; the constructor sets it once, and each volley
// start writes it anew.
static void beam_mode_volley_clear(GuestContext* ctx, u32 v, u32 ra) {
    BeamVolley::active.set(ctx, v, 0);
    for (u32 k = 4; k <= 12; k += 4) st<u32>(ctx, v + k, 0);  // no poll: three words
    call(ctx, func_002AC130, ra, v + BeamVolley::frame);
    st<u32>(ctx, v + 80, 0);
}
// Unlike beam_mode_strike_end, this forgets the target without resetting its immunity time, which
// is right only while no strike has begun.
static void beam_mode_strike_clear(GuestContext* ctx, u32 s, u32 ra) {
    for (u32 k = 0; k <= 12; k += 4) st<u32>(ctx, s + k, 0);  // no poll: four words
    call(ctx, func_002AC130, ra, s + StrikeSequence::transform);
    StrikeSequence::done.set(ctx, s, 0);
}

GUEST_FUNCTION_EU(0x0032C810, 0x1A0, func_0032C810) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    // Written after the base constructor, so that whatever it left in this field is replaced.
    GameMode::vtable.set(ctx, mode, BeamMode::vt_beam);
    for (u32 i = 0; i < 14; ++i) {
        poll(ctx);
        // Indices 0 to 12 are the volley's records and 13 is the single beam, which lies past the
        // volley block and so can't be reached by the same stride.
        u32 shot = i < 13 ? mode + BeamMode::volley_records + BeamShot::size * i : mode + BeamMode::single;
        beam_mode_shot_clear(ctx, shot, self);
        BeamShot::slot.set(ctx, shot, 0);
    }
    beam_mode_volley_clear(ctx, mode + BeamMode::volley, self);
    BeamVolley::key.set(ctx, mode + BeamMode::volley, 0);
    beam_mode_strike_clear(ctx, mode + BeamMode::strike, self);
    ObjectHolder::object.set(ctx, mode + BeamMode::holder, 0);
    ObjectHolder::keep.set(ctx, mode + BeamMode::holder, 0);
    BeamMode::slow_timer.set(ctx, mode, 0.0f);
    BeamMode::slowed.set(ctx, mode, 0);
    // The reset that follows the members' construction.
    for (u32 i = 0; i < BeamVolley::beams; ++i) {
        poll(ctx);
        beam_mode_shot_clear(ctx, mode + BeamMode::volley_records + BeamShot::size * i, self);
    }
    beam_mode_volley_clear(ctx, mode + BeamMode::volley, self);
    beam_mode_shot_clear(ctx, mode + BeamMode::single, self);
    beam_mode_strike_clear(ctx, mode + BeamMode::strike, self);
    call(ctx, func_001E75C0, self, mode + BeamMode::holder);
    BeamMode::slow_timer.set(ctx, mode, 0.0f);
    BeamMode::slowed.set(ctx, mode, 0);
    ret(ctx, mode);
}

// Clears three fields in the slowed fighter and then forgets it. With no fighter stored only the
// timer is zeroed, so both endings can call this without testing first.
static void beam_mode_slow_end(GuestContext* ctx, u32 mode) {
    BeamMode::slow_timer.set(ctx, mode, 0.0f);
    if (u32 f = BeamMode::slowed.get(ctx, mode)) {
        st_f(ctx, f + 40, 0.0f);
        st_f(ctx, f + 36, 0.0f);
        st<u8>(ctx, f + 32, 0);
        BeamMode::slowed.set(ctx, mode, 0);
    }
}

static f32 beam_mode_step_time(GuestContext* ctx) { return BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr)); }

GUEST_FUNCTION_EU(0x0032C740, 0xD0, func_0032C740) {
    u32 mode = arg<0>(ctx);
    f32 s = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, s);
    // The base step runs even without a battle, but everything below reads the step time through
    // this pointer.
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    // The volley takes the caller's step for its launch timer, while its beams, the single beam,
    // the strike and the slow motion run on the battle's own step time.
    call(ctx, func_0032BB20, self, mode + BeamMode::volley_records, mode, s);
    call(ctx, func_0032A8C0, self, mode + BeamMode::single, mode, beam_mode_step_time(ctx));
    call(ctx, func_0032A510, self, mode + BeamMode::strike, beam_mode_step_time(ctx));
    call(ctx, func_001E7430, self, mode + BeamMode::holder);
    if (BeamMode::slowed.get(ctx, mode) != 0) {
        f32 t = fadd(BeamMode::slow_timer.get(ctx, mode), beam_mode_step_time(ctx));
        BeamMode::slow_timer.set(ctx, mode, t);
        // Reaching the length exactly already ends the slow motion, unlike the strike's steps,
        // which need the timer to be past their time.
        if (!(t < ld_f(ctx, beam_mode_slow_length))) beam_mode_slow_end(ctx, mode);
    }
}

// Sorts the event code three ways: the holder code stores the object, four codes fire beams, and
// all others go to the base hook. Code 356, for example, is a single beam with key 357, and code
// 346 a volley with key 347.
GUEST_FUNCTION_EU(0x0032C480, 0x2C0, func_0032C480) {
    u32 mode = arg<0>(ctx), argument = arg<1>(ctx), code = arg<2>(ctx);
    if (code == beam_mode_hold) {
        call(ctx, func_001E7530, self, mode + BeamMode::holder, argument, 0u);
        return;
    }
    bool single = code == beam_mode_single_a || code == beam_mode_single_b;
    bool volley = code == beam_mode_volley_a || code == beam_mode_volley_b;
    if (!single && !volley) {
        call(ctx, func_001E8090, self, mode, argument, code);
        return;
    }
    u32 owner = GameMode::owner.get(ctx, mode);
    Frame f(ctx, 0x90);
    u32 m = f.at(0x00), q = f.at(0x40), diff = f.at(0x80);
    call(ctx, func_002AC130, self, m);
    u32 world = FighterCombat::world.get(ctx, owner);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, m + k, ld128(ctx, world + k));  // no poll: four rows
    // The distance used when there is no other fighter; it becomes the z of the beam's aim point.
    f32 d = 30.0f;
    if (u32 other = ld<u32>(ctx, GameMode::fighter.get(ctx, mode) + beam_mode_other)) {
        vcall_args(ctx, other, 12, 40, self, q, other);
        // Row 3 of each matrix, at byte 48, is its position, so this is the offset between the
        // owner and the other fighter.
        for (u32 k = 0; k < 12; k += 4) st_f(ctx, diff + k, fsub(ld_f(ctx, m + 48 + k), ld_f(ctx, q + 48 + k)));  // no poll: x, y, z
        st_f(ctx, diff + 12, 1.0f);
        call(ctx, func_002AD340, self, diff);
        d = ret_f_of(ctx);
    }
    u32 key = code == beam_mode_single_a || code == beam_mode_volley_a ? 347u : 357u;
    // The single beam is given the mode, from which it finds its record and both fighters, while
    // the volley is given the address of its first record.
    if (single) call(ctx, func_0032B810, self, mode, owner, m, key, d);
    else call(ctx, func_0032C170, self, mode + BeamMode::volley_records, owner, m, key, d);
}

// Code 1 (low 16 bits) starts a strike on the target and slows the mode's own fighter.
GUEST_FUNCTION_EU(0x0032A4A0, 0x70, func_0032A4A0) {
    u32 mode = arg<0>(ctx), target = arg<1>(ctx);
    // The upper half of the argument is ignored: 0x00020001 passes and 0x00010000 does not.
    if ((arg<2>(ctx) & 0xFFFF) != 1) return;
    u32 own = GameMode::fighter.get(ctx, mode);
    call(ctx, func_0032A740, self, mode + BeamMode::strike, GameMode::owner.get(ctx, mode), own, target);
    // Another strike during slow motion restarts the count, so the slow motion ends a full length
    // after the latest one.
    BeamMode::slow_timer.set(ctx, mode, 0.0f);
    BeamMode::slowed.set(ctx, mode, own);
    f32 a = ld_f(ctx, beam_mode_slow_length), b = ld_f(ctx, boosted_gauge_rate);
    // The second argument is the slow length multiplied by the rate, the third the rate itself.
    call(ctx, func_00141E70, self, own, fmul(a, b), b);
}

// Gives the target back: its immunity time returns to zero before its address is dropped. Without
// a target only the strike's own fields are cleared, so it may be called on an idle strike.
static void beam_mode_strike_end(GuestContext* ctx, u32 s, u32 ra) {
    StrikeSequence::owner.set(ctx, s, 0);
    StrikeSequence::done.set(ctx, s, 0);
    StrikeSequence::own.set(ctx, s, 0);
    if (u32 t = StrikeSequence::target.get(ctx, s)) {
        call(ctx, func_0031EA90, ra, t + beam_mode_gauge, 0.0f);
        st<u8>(ctx, t + beam_mode_strike_byte, 0);
        StrikeSequence::target.set(ctx, s, 0);
    }
}

GUEST_FUNCTION_EU(0x0032A740, 0x180, func_0032A740) {
    u32 s = arg<0>(ctx), owner = arg<1>(ctx), own = arg<2>(ctx), target = arg<3>(ctx);
    // A strike still held must end before its target is overwritten, or the earlier target would
    // keep the immunity time set for it.
    if (StrikeSequence::owner.get(ctx, s) != 0) beam_mode_strike_end(ctx, s, self);
    StrikeSequence::owner.set(ctx, s, owner);
    StrikeSequence::own.set(ctx, s, own);
    StrikeSequence::target.set(ctx, s, target);
    StrikeSequence::timer.set(ctx, s, 0.0f);
    StrikeSequence::done.set(ctx, s, 0);
    // If the object can't be made, the stored transform keeps its former contents, but the strike
    // still runs and the target still gets its immunity time.
    if (u32 o = modes_create(ctx, owner, beam_mode_strike_key, 0, BattleState::second_node, self)) {
        u32 e = call(ctx, func_00158A30, self, owner, 6u);
        u32 x = call(ctx, func_001E5400, self, owner, 6u);
        Frame f(ctx, 0x40);
        u32 p = f.at(0);
        call(ctx, func_002ABB90, self, p, x, e + 64);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, s + StrikeSequence::transform + k, ld128(ctx, p + k));  // no poll: four rows
        vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, p);
    }
    call(ctx, func_0031EA90, self, target + beam_mode_gauge, ld_f(ctx, beam_mode_immunity));
    st<u8>(ctx, target + beam_mode_strike_byte, 0);
}

// The strike's three steps by its timer, each once and in this order, strictly past its time.
GUEST_FUNCTION_EU(0x0032A510, 0x230, func_0032A510) {
    u32 s = arg<0>(ctx);
    f32 b = arg_f<0>(ctx);
    u32 target = StrikeSequence::target.get(ctx, s);
    if (StrikeSequence::owner.get(ctx, s) == 0 || target == 0) return;
    f32 t = fadd(StrikeSequence::timer.get(ctx, s), b);
    StrikeSequence::timer.set(ctx, s, t);
    u32 done = StrikeSequence::done.get(ctx, s);
    if ((done & 1) == 0 && t > ld_f(ctx, beam_mode_step1)) {
        // The local copy is updated along with the stored one, because the later tests in this
        // call read the local.
        StrikeSequence::done.set(ctx, s, done |= 1);
        if (u32 o = modes_create(ctx, StrikeSequence::owner.get(ctx, s), beam_mode_impact_key, 0,
                                   BattleState::second_node, self)) {
            Frame f(ctx, 0xD0);
            u32 p = f.at(0x00), tm = f.at(0x10), r = f.at(0x50), w = f.at(0x90);
            // The impact object takes its position from the target's element 1 as it stands now,
            // and combines it with the transform stored at the start.
            u32 e = call(ctx, func_00158A30, self, target + FighterCombat::fighter_offset, 1u);
            call(ctx, func_001DFB00, self, p, e + 64);
            call(ctx, func_001DFA10, self, tm, p);
            call(ctx, func_0013ADA0, self, r, s + StrikeSequence::transform);
            call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, r));
            call(ctx, func_002ABB90, self, w, r, tm);
            vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, w);
        }
        // Sound and damage lie outside the object's test, so they happen even when the impact
        // object can't be made.
        call(ctx, func_002E45D0, self, target, ld<u32>(ctx, beam_mode_sound), 0u);
        call(ctx, func_002E6570, self, target, 1u, ld_f(ctx, beam_mode_damage));
    }
    if ((done & 2) == 0 && t > ld_f(ctx, beam_mode_step2)) {
        StrikeSequence::done.set(ctx, s, done |= 2);
        call(ctx, func_00141E70, self, target, 0.06f, 0.001f);
    }
    if ((done & 4) == 0 && t > ld_f(ctx, beam_mode_step3)) {
        StrikeSequence::done.set(ctx, s, done |= 4);
        st<u8>(ctx, target + beam_mode_strike_byte, 0);
    }
}

static void beam_mode_hold_and_slow_end(GuestContext* ctx, u32 mode, u32 ra) {
    call(ctx, func_001E74C0, ra, mode + BeamMode::holder);
    beam_mode_slow_end(ctx, mode);
}

// The full ending: releases the beams that are active, then the strike, the holder and the slow
// motion. Beams that are not active are skipped, and the strike is ended whether or not one is
// running.
GUEST_FUNCTION_EU(0x0032C290, 0x190, func_0032C290) {
    u32 mode = arg<0>(ctx);
    for (u32 i = 0; i < 14; ++i) {
        poll(ctx);
        u32 shot = i < 13 ? mode + BeamMode::volley_records + BeamShot::size * i : mode + BeamMode::single;
        if (BeamShot::active.get(ctx, shot) != 0) beam_release(ctx, shot, self);
        // After the last volley record and before the single beam, the volley's control block is
        // cleared, so that no further beams are launched.
        if (i == 12) {
            u32 v = mode + BeamMode::volley;
            BeamVolley::active.set(ctx, v, 0);
            BeamVolley::timer.set(ctx, v, 0.0f);
            BeamVolley::launched.set(ctx, v, 0);
        }
    }
    beam_mode_strike_end(ctx, mode + BeamMode::strike, self);
    beam_mode_hold_and_slow_end(ctx, mode, self);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION_EU(0x0032C420, 0x60, func_0032C420) {
    u32 mode = arg<0>(ctx);
    u32 v = mode + BeamMode::volley;
    // Setting the count to thirteen stops further launches without touching the beams in flight.
    // The volley step keeps advancing those and closes the volley once none is left; if none had
    // been launched yet, its next step closes it.
    if (BeamVolley::active.get(ctx, v) != 0) BeamVolley::launched.set(ctx, v, (s32)BeamVolley::beams);
    beam_mode_hold_and_slow_end(ctx, mode, self);
}

}  // namespace guest
