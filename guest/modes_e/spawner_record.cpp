// The projectile mode's spawner: a slot at an offset of its placement, objects created at an
// interval during a time window, each moved by a tracker until it finishes by itself; and the
// gauge aura, which boosts a fighter's gauge rate for a time with particles around it.
#include "guest/modes_a/modes_a.h"
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // contacts recorded in a slot's block
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // 32-bit random draw

using namespace modes_e;

namespace {
constexpr DataAddr k_spawner_speed{0x004B41D0, 0x004BAA20}, k_spawner_from{0x004B41D8, 0x004BAA38},
    k_spawner_to{0x004B41E0, 0x004BAA40}, k_spawner_interval{0x004B41E8, 0x004BAA48},
    k_spawner_end{0x004B41F0, 0x004BAA50}, k_spawner_offset{0x004B4200, 0x004BAA60},
    k_spawner_sound_a{0x004B44C0, 0x004BAD20}, k_spawner_sound_b{0x004B44C8, 0x004BAD28};
// The two times of the Japanese spawner's slot windows.
constexpr u32 k_spawner_jp_ka = 0x004BAA28, k_spawner_jp_kb = 0x004BAA30;
constexpr u32 k_spawner_object = 399;
constexpr DataAddr k_aura_duration{0x004B4210, 0x004BAA70}, k_aura_interval{0x004B4218, 0x004BAA78};
constexpr u32 k_aura_particle = 408, k_aura_gauge_rate = 34796, k_aura_fighter_byte = 35128, k_aura_parent = 416;

u32 spawner_tracker(u32 spawner, u32 j) { return spawner + SpawnerRecord::trackers + SpawnTracker::size * j; }

f32 aura_fraction(u32 draw) { return fdiv((f32)draw, 4294967296.0f); }
}  // namespace

// The Japanese start (0x343450) also clears its flag, and ends the slot where the European one
// sets it up.
GUEST_FUNCTION2(0x0033E240, 0x3B0, 0x00343450, 0x3B0, func_0033E240) {
    u32 sp = arg<0>(ctx), place = arg<1>(ctx), owner = arg<2>(ctx);
    if (SpawnerRecord::active.get(ctx, sp) != 0) modes_e_spawner_release(ctx, sp, self);
    SpawnerRecord::manager.set(ctx, sp, owner);
    SpawnerRecord::elapsed.set(ctx, sp, 0.0f);
    SpawnerRecord::accumulator.set(ctx, sp, 0.0f);
    Frame f(ctx, 0xD0);
    u32 m = f.at(0), from = f.at(0x40), point = f.at(0x80);
    call(ctx, func_002AC130, self, m);
    modes_e_copy64(ctx, m, place);
    modes_e_copy64(ctx, sp + SpawnerRecord::matrix, m);
    u32 pool = 0, slot = modes_e_record_slot(ctx, owner, &pool, self);
    if (pool != 0) {
        SpawnerRecord::slot.set(ctx, sp, slot);
        modes_e_slot_at(ctx, slot, pool, sp + SpawnerRecord::matrix, self);
    }
    // The slot sits at a fixed offset of the placement.
    if (slot == 0) modes_e_static_identity(ctx, from, self);
    call(ctx, func_002AC130, self, m);
    modes_e_copy64(ctx, m, slot != 0 ? slot + HitVolume::transform : from);
    call(ctx, func_002ACE80, self, point, k_spawner_offset, sp + SpawnerRecord::matrix);
    st128(ctx, m + 48, ld128(ctx, point));
    if (slot != 0) {
        modes_e_copy64(ctx, slot + HitVolume::transform, m);
        vcall(ctx, slot, HitVolume::vtable_offset, is_jp() ? HitVolume::slot_deactivate : HitVolume::slot_activate, self);
    }
    SpawnerRecord::active.set(ctx, sp, 1);
    if (is_jp()) SpawnerRecord::jp_flag.set(ctx, sp, 0);
}

// After a contact the spawner is released, but the rest of that frame's step still runs. The
// Japanese step (0x3430F0, 0xA0 longer: the distance to its next twin) sets its flag with the
// slot's end and then tests two windows of the slot.
GUEST_FUNCTION2(0x0033DF80, 0x2C0, 0x003430F0, 0x360, func_0033DF80) {
    u32 sp = arg<0>(ctx), mode = arg<1>(ctx);
    f32 time = arg_f<0>(ctx);
    for (u32 j = 0; j < SpawnerRecord::tracker_count; ++j) {
        poll(ctx);
        call(ctx, func_0033DD20, self, spawner_tracker(sp, j),
             ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    }
    if (SpawnerRecord::active.get(ctx, sp) == 0) return;
    u32 slot = SpawnerRecord::slot.get(ctx, sp);
    if (slot != 0 && HitVolume::hit_b.get(ctx, slot) != 0) {
        modes_e_impact_burst(ctx, mode, sp + SpawnerRecord::matrix, k_spawner_sound_a, k_spawner_sound_b, self);
        if (SpawnerRecord::active.get(ctx, sp) != 0) modes_e_spawner_release(ctx, sp, self);
    }
    f32 before = SpawnerRecord::elapsed.get(ctx, sp);
    f32 elapsed = fadd(before, time);
    SpawnerRecord::elapsed.set(ctx, sp, elapsed);
    slot = SpawnerRecord::slot.get(ctx, sp);
    if (slot != 0 && call(ctx, func_003199D0, self, slot + HitVolume::records) != 0 &&
        HitVolume::hit_b.get(ctx, slot) == 0) {
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
        if (is_jp()) SpawnerRecord::jp_flag.set(ctx, sp, 1);
    }
    if (is_jp() && slot != 0) {
        f32 ka = ld_f(ctx, k_spawner_jp_ka), kb = ld_f(ctx, k_spawner_jp_kb);
        if (before > ka && elapsed >= ka && SpawnerRecord::jp_flag.get(ctx, sp) == 0)
            vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_activate, self);
        if (before > kb && elapsed >= kb) vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
    }
    if (ld_f(ctx, k_spawner_from) <= elapsed && elapsed <= ld_f(ctx, k_spawner_to)) {
        SpawnerRecord::accumulator.set(ctx, sp, fadd(SpawnerRecord::accumulator.get(ctx, sp), time));
    }
    for (;;) {
        poll(ctx);
        f32 acc = SpawnerRecord::accumulator.get(ctx, sp), interval = ld_f(ctx, k_spawner_interval);
        if (!(acc >= interval)) break;
        // An interval that cannot bring the accumulator below itself would spawn for ever.
        if (!(interval > 0.0f) || fsub(acc, interval) == acc)
            fatal(ctx, "func_0033DF80: spawn interval %g cannot drain the accumulator %g", (double)interval, (double)acc);
        u32 object = modes_create(ctx, SpawnerRecord::manager.get(ctx, sp), k_spawner_object, 0,
                                  BattleState::second_node, self);
        if (object != 0) {
            vcall(ctx, object, 144, 116, self, sp + SpawnerRecord::matrix);
            vcall(ctx, object, 144, 100, self, SpawnerRecord::accumulator.get(ctx, sp));
        }
        for (u32 j = 0; j < SpawnerRecord::tracker_count; ++j) {
            poll(ctx);
            u32 t = spawner_tracker(sp, j);
            if (SpawnTracker::active.get(ctx, t) != 0) continue;
            call(ctx, func_0033DE80, self, t, object);
            break;
        }
        SpawnerRecord::accumulator.set(ctx, sp, fsub(SpawnerRecord::accumulator.get(ctx, sp), interval));
    }
    if (SpawnerRecord::elapsed.get(ctx, sp) > ld_f(ctx, k_spawner_end) && SpawnerRecord::active.get(ctx, sp) != 0)
        modes_e_spawner_release(ctx, sp, self);
}

// The trackers are the same in the Japanese program (0x342E90, 0x342FF0).
GUEST_FUNCTION2(0x0033DE80, 0x100, 0x00342FF0, 0x100, func_0033DE80) {
    u32 t = arg<0>(ctx), object = arg<1>(ctx);
    SpawnTracker::active.set(ctx, t, 1);
    SpawnTracker::object.set(ctx, t, object);
    SpawnTracker::elapsed.set(ctx, t, 0.0f);
    modes_e_copy64(ctx, t + SpawnTracker::matrix, object);
    modes_e_forward(ctx, t + SpawnTracker::velocity, t + SpawnTracker::matrix, ld_f(ctx, k_spawner_speed), self);
}

// A tracker whose object is missing or finished resets itself; the object is not released.
GUEST_FUNCTION2(0x0033DD20, 0x160, 0x00342E90, 0x160, func_0033DD20) {
    u32 t = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (SpawnTracker::active.get(ctx, t) == 0) return;
    u32 object = SpawnTracker::object.get(ctx, t);
    if (object == 0 || vcall(ctx, object, 144, 96, self) == 0) {
        SpawnTracker::active.set(ctx, t, 0);
        SpawnTracker::object.set(ctx, t, 0);
        SpawnTracker::elapsed.set(ctx, t, 0.0f);
        call(ctx, func_002AC130, self, t + SpawnTracker::matrix);
        modes_e_unit_point(ctx, t + SpawnTracker::velocity);
        return;
    }
    SpawnTracker::elapsed.set(ctx, t, fadd(SpawnTracker::elapsed.get(ctx, t), dt));
    Frame f(ctx, 0x10);
    u32 d = f.at(0), pos = t + SpawnTracker::position;
    call(ctx, func_002ACFD0, self, d, t + SpawnTracker::velocity, dt);
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, pos + k, fadd(ld_f(ctx, pos + k), ld_f(ctx, d + k)));  // no poll: x, y, z
    st_f(ctx, pos + 12, 1.0f);
    vcall(ctx, object, 144, 116, self, t + SpawnTracker::matrix);
}

// The Japanese aura (0x3423C0, 0x342460) lies at the mode's +3304 and reads that program's data.
GUEST_FUNCTION2(0x0033D250, 0xA0, 0x003423C0, 0xA0, func_0033D250) {
    u32 mode = arg<0>(ctx), fighter = arg<1>(ctx);
    if ((arg<2>(ctx) & 0xFFFF) != 1) return;
    u32 aura = ProjectileMode::back(mode) + ProjectileMode::aura;
    if (GaugeAura::active.get(ctx, aura) != 0) modes_e_aura_end(ctx, aura);
    GaugeAura::active.set(ctx, aura, 1);
    GaugeAura::elapsed.set(ctx, aura, 0.0f);
    GaugeAura::timer.set(ctx, aura, ld_f(ctx, k_aura_interval));  // the first particle comes at once
    GaugeAura::manager.set(ctx, aura, GameMode::owner.get(ctx, mode));
    GaugeAura::fighter.set(ctx, aura, fighter);
    st<u32>(ctx, fighter + k_aura_gauge_rate, ld<u32>(ctx, boosted_gauge_rate));
}

// At most one particle per step, however many intervals the timer holds.
GUEST_FUNCTION2(0x0033D2F0, 0x2C0, 0x00342460, 0x2C0, func_0033D2F0) {
    u32 aura = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (GaugeAura::active.get(ctx, aura) == 0) return;
    u32 fighter = GaugeAura::fighter.get(ctx, aura);
    if (fighter == 0) {
        modes_e_aura_end(ctx, aura);
        return;
    }
    st<u8>(ctx, fighter + k_aura_fighter_byte, 0);
    GaugeAura::elapsed.set(ctx, aura, fadd(GaugeAura::elapsed.get(ctx, aura), dt));
    GaugeAura::timer.set(ctx, aura, fadd(GaugeAura::timer.get(ctx, aura), dt));
    f32 interval = ld_f(ctx, k_aura_interval);
    if (GaugeAura::timer.get(ctx, aura) >= interval) {
        u32 object = modes_create(ctx, GaugeAura::manager.get(ctx, aura), k_aura_particle, fighter + k_aura_parent,
                                  BattleState::second_node, self);
        if (object != 0) {
            Frame f(ctx, 0x40);
            u32 m = f.at(0);
            call(ctx, func_002AC130, self, m);
            u32 r1 = call(ctx, func_00194460, self), r2 = call(ctx, func_00194460, self),
                r3 = call(ctx, func_00194460, self);
            st_f(ctx, m + 48, fadd(-3.0f, fmul(6.0f, aura_fraction(r3))));
            st_f(ctx, m + 52, fsub(-5.0f, fmul(2.0f, (f32)(r2 & 3))));
            st_f(ctx, m + 56, fadd(-3.0f, fmul(6.0f, aura_fraction(r1))));
            st_f(ctx, m + 60, 1.0f);
            vcall(ctx, object, 144, 116, self, m);
        }
        GaugeAura::timer.set(ctx, aura, fsub(GaugeAura::timer.get(ctx, aura), interval));
    }
    if (ld_f(ctx, k_aura_duration) > GaugeAura::elapsed.get(ctx, aura)) return;
    if (GaugeAura::active.get(ctx, aura) != 0) modes_e_aura_end(ctx, aura);
}

}  // namespace guest
