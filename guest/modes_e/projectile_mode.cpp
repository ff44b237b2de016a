// The projectile mode: sixteen projectiles, two thrown objects, a spawner with its trackers, a
// held object and a gauge aura, with the steps their records share, its per-frame update, its
// events and its companion.
#include "guest/battle_commands/battle_state.h"
#include "guest/common_object_core/object_protocol.h"
#include "guest/modes_e/modes_e.h"

namespace guest {

// Holds a battle mode's moving objects in fixed sets of records and drives them from events and
// the frame update. Construction empties the records; an event then claims a free one, searching
// from a rotating index, and a start function fills it. The frame update steps the running records
// until they end. A running record holds a scene object and, when the owner has a slot pool, a hit
// slot; the release helpers give both back and clear the active flag. That flag decides whether a
// record can be claimed, stepped or released.
GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // a slot from the pool
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // the slot's shape point member
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object of a kind at a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // positional sound through the mode's fighter
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // sound through the mode's fighter
GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // translation row of a matrix
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0)
GUEST_DECLARE(func_001064F8);  // vector times matrix (SDK)

using namespace modes_e;
namespace PMRecord = modes_e::ProjectileRecord;

namespace {
// Each DataAddr pairs the addresses of one data word in the two programs. The rate and the
// lifetimes are loaded from there at the moment of use, so nothing here caches their values.
constexpr DataAddr k_projectile_normal_rate{0x004B45D0, 0x004BAE30};
constexpr DataAddr k_projectile_life_405{0x004B9650, 0x004BFF00}, k_projectile_life_406{0x004B9658, 0x004BFF08};
// A byte offset from the fighter's address, not an index.
constexpr u32 k_fighter_gauge_rate = 34796;

// Thrown objects and the spawner are reached from the members block, projectiles and the aura from
// the back block, so the two bases must not be swapped. None of these three helpers checks its
// index: callers keep it below the record count with a loop bound or a modulo.
u32 projectile_thrown(u32 mode, u32 j) { return GameMode::members(mode) + ProjectileMode::thrown + ThrownObjectRecord::size * j; }
u32 projectile_record(u32 mode, u32 i) { return ProjectileMode::back(mode) + ProjectileMode::projectiles + PMRecord::size * i; }
u32 projectile_tracker(u32 mode, u32 j) {
    return GameMode::members(mode) + ProjectileMode::spawner + SpawnerRecord::trackers + SpawnTracker::size * j;
}
}  // namespace

void modes_e_static_identity(GuestContext* ctx, u32 m, u32 ra) {
    // The shared identity is made sure of before its 64 bytes are copied, so the copy does not
    // depend on an earlier user having set it up.
    call(ctx, func_002AC130, ra, m);
    static_identity_ensure(ctx, ra);
    modes_e_copy64(ctx, m, static_identity_matrix);
}

// Takes the addresses of the two words, not their values, so it can zero them after handing back
// what they name. A zero word is skipped, which makes a second call on the same record harmless.
void modes_e_release_slot_object(GuestContext* ctx, u32 slot_at, u32 object_at, u32 ra) {
    u32 slot = ld<u32>(ctx, slot_at);
    if (slot != 0) {
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, ra);
        st<u32>(ctx, slot_at, 0);
    }
    u32 object = ld<u32>(ctx, object_at);
    if (object != 0) {
        vcall(ctx, object, 144, 88, ra);
        st<u32>(ctx, object_at, 0);
    }
}

// Relies on a layout common to projectile and thrown records: active byte at +0, object at +4,
// slot at +8. Moving one of these fields in either record type would break this. Matrix, velocity
// and times stay as they were, since the next start writes them again.
void modes_e_record_release(GuestContext* ctx, u32 record, u32 ra) {
    modes_e_release_slot_object(ctx, record + 8, record + 4, ra);
    st<u8>(ctx, record, 0);
}

// Stops the spawner header alone: trackers already running keep their objects, and the
// accumulator, matrix and manager words are not touched.
void modes_e_spawner_release(GuestContext* ctx, u32 spawner, u32 ra) {
    u32 slot = SpawnerRecord::slot.get(ctx, spawner);
    if (slot != 0) {
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, ra);
        SpawnerRecord::slot.set(ctx, spawner, 0);
    }
    SpawnerRecord::elapsed.set(ctx, spawner, 0.0f);
    SpawnerRecord::active.set(ctx, spawner, 0);
    if (is_jp()) SpawnerRecord::jp_flag.set(ctx, spawner, 0);  // the Japanese record's flag goes with it
}

// The pool is handed back through the pointer even when it is zero, because callers test the pool,
// not the returned slot, and also read a radius from it. The pool's template info is copied into
// the new slot before the caller places it.
u32 modes_e_record_slot(GuestContext* ctx, u32 owner, u32* pool, u32 ra) {
    u32 p = vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, ra);
    *pool = p;
    if (p == 0) return 0;
    u32 slot = call(ctx, func_00318060, ra, p);
    modes_e_slot_params_copy(ctx, slot + ModeSlot::info, p + FighterCombat::template_info);
    return slot;
}

// Moves a slot to a new position while keeping its rotation: the current transform is copied to a
// scratch matrix, the row at +48 is replaced, and the result is written back. With a zero slot the
// work stays in the frame and nothing outside it changes, so callers need no test of their own.
void modes_e_slot_refresh(GuestContext* ctx, u32 slot, u32 position, bool trail, u32 ra) {
    Frame f(ctx, 0x80);
    u32 m = f.at(0), from = slot + HitVolume::transform;
    if (slot == 0) {
        from = f.at(0x40);
        modes_e_static_identity(ctx, from, ra);
    }
    call(ctx, func_002AC130, ra, m);
    modes_e_copy64(ctx, m, from);
    st128(ctx, m + 48, ld128(ctx, position));
    if (slot == 0) return;
    if (trail) {
        // The shape keeps the previous position: it spans the stretch last travelled.
        u32 shape = call(ctx, func_00319D60, ra, slot);
        st128(ctx, shape + 16, ld128(ctx, slot + HitVolume::position));
    }
    // Written last, because the trail step above must still read the position from before this
    // refresh.
    modes_e_copy64(ctx, slot + HitVolume::transform, m);
}

// The last two arguments are addresses of sound words and are loaded here. The matrix places the
// scene object only; the sound calls receive the mode instead.
void modes_e_impact_burst(GuestContext* ctx, u32 mode, u32 m, u32 a, u32 b, u32 ra) {
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    call(ctx, func_0023C3F0, ra, BattleState::attachment.get(ctx, battle), m, 43u, 0u);
    call(ctx, func_001E8040, ra, mode, ld<u32>(ctx, a));
    call(ctx, func_001E8010, ra, mode, ld<u32>(ctx, b));
}

// Turns a distance along the matrix's own Z axis into a direction in the outer space. The
// translation row of a copy is reset to (0, 0, 0, 1.0) first; otherwise the position would be
// added to the result. With an unrotated matrix at (5, 0, 2) and z = 1.0, the x, y, z written are
// (0, 0, 1), not (5, 0, 3).
void modes_e_forward(GuestContext* ctx, u32 out, u32 m, f32 z, u32 ra) {
    Frame f(ctx, 0x90);
    u32 r = f.at(0), r2 = f.at(0x40), v = f.at(0x80);
    call(ctx, func_0013ADA0, ra, r, m);
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, r));
    call(ctx, func_0013ADA0, ra, r2, r);
    modes_e_unit_point(ctx, v);
    st_f(ctx, v + 8, z);
    modes_e_unit_point(ctx, out);
    call(ctx, func_001064F8, ra, out, r2, v);
}

void modes_e_aura_end(GuestContext* ctx, u32 aura) {
    GaugeAura::active.set(ctx, aura, 0);
    GaugeAura::elapsed.set(ctx, aura, 0.0f);
    GaugeAura::timer.set(ctx, aura, 0.0f);
    // The fighter is read and its gauge rate restored before the word is cleared below; clearing
    // first would lose the only reference used here. The rate is moved as a raw word, so its bits
    // are kept exactly.
    u32 fighter = GaugeAura::fighter.get(ctx, aura);
    if (fighter != 0) st<u32>(ctx, fighter + k_fighter_gauge_rate, ld<u32>(ctx, k_projectile_normal_rate));
    GaugeAura::manager.set(ctx, aura, 0);
    GaugeAura::fighter.set(ctx, aura, 0);
}

namespace {
// The records emptied: every matrix identity, every vector (0, 0, 0, 1.0). The members'
// construction (`members`) also clears the slot words, the lifetimes, the projectile index, the
// holder and the aura's owner, which the constructor's own reset after it leaves alone; the
// reset clears the trackers' words, which their construction does not write.
void projectile_empty(GuestContext* ctx, u32 mode, bool members, u32 ra) {
    u32 spawner = GameMode::members(mode) + ProjectileMode::spawner, aura = ProjectileMode::back(mode) + ProjectileMode::aura;
    for (u32 j = 0; j < ProjectileMode::thrown_count; ++j) {
        poll(ctx);
        u32 r = projectile_thrown(mode, j);
        ThrownObjectRecord::active.set(ctx, r, 0);
        ThrownObjectRecord::object.set(ctx, r, 0);
        if (members) ThrownObjectRecord::slot.set(ctx, r, 0);
        ThrownObjectRecord::elapsed.set(ctx, r, 0.0f);
        call(ctx, func_002AC130, ra, r + ThrownObjectRecord::matrix);
        modes_e_unit_point(ctx, r + ThrownObjectRecord::velocity);
    }
    SpawnerRecord::active.set(ctx, spawner, 0);
    if (members && is_jp()) SpawnerRecord::jp_flag.set(ctx, spawner, 0);
    if (members) SpawnerRecord::slot.set(ctx, spawner, 0);
    SpawnerRecord::elapsed.set(ctx, spawner, 0.0f);
    SpawnerRecord::accumulator.set(ctx, spawner, 0.0f);
    call(ctx, func_002AC130, ra, spawner + SpawnerRecord::matrix);
    SpawnerRecord::manager.set(ctx, spawner, 0);
    for (u32 j = 0; j < SpawnerRecord::tracker_count; ++j) {
        poll(ctx);
        u32 t = projectile_tracker(mode, j);
        // Only the pass with `members` false writes these three words, so a tracker's active flag
        // is not settled until that pass has run.
        if (!members) {
            SpawnTracker::active.set(ctx, t, 0);
            SpawnTracker::object.set(ctx, t, 0);
            SpawnTracker::elapsed.set(ctx, t, 0.0f);
        }
        call(ctx, func_002AC130, ra, t + SpawnTracker::matrix);
        modes_e_unit_point(ctx, t + SpawnTracker::velocity);
    }
    if (members) ProjectileMode::projectile_index.set(ctx, ProjectileMode::back(mode), 0);
    for (u32 i = 0; i < ProjectileMode::projectile_count; ++i) {
        poll(ctx);
        u32 r = projectile_record(mode, i);
        PMRecord::active.set(ctx, r, 0);
        PMRecord::object.set(ctx, r, 0);
        if (members) {
            PMRecord::slot.set(ctx, r, 0);
            PMRecord::lifetime.set(ctx, r, 0.0f);
        }
        PMRecord::elapsed.set(ctx, r, 0.0f);
        call(ctx, func_002AC130, ra, r + PMRecord::matrix);
        modes_e_unit_point(ctx, r + PMRecord::velocity);
    }
    if (members) {
        ObjectHolder::object.set(ctx, ProjectileMode::back(mode) + ProjectileMode::holder, 0);
        ObjectHolder::keep.set(ctx, ProjectileMode::back(mode) + ProjectileMode::holder, 0);
        GaugeAura::manager.set(ctx, aura, 0);
    }
    GaugeAura::active.set(ctx, aura, 0);
    GaugeAura::elapsed.set(ctx, aura, 0.0f);
    GaugeAura::timer.set(ctx, aura, 0.0f);
    GaugeAura::fighter.set(ctx, aura, 0);
}
}  // namespace

// The Japanese mode (0x3422F0-0x344420) takes the same steps over its fields and its spawner's
// flag, its class table, data words and that program's callees.
GUEST_FUNCTION2(0x0033F200, 0x280, 0x00344420, 0x280, func_0033F200) {
    // The thrown index is cleared here because neither emptying pass touches it; the projectile
    // index is cleared by the first pass. The second pass cannot be dropped: a stale nonzero
    // tracker flag would look like a running tracker. The holder's own set-up call comes after
    // both.
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, ProjectileMode::vt_mode);
    ProjectileMode::thrown_index.set(ctx, GameMode::members(mode), 0);
    projectile_empty(ctx, mode, true, self);
    projectile_empty(ctx, mode, false, self);
    call(ctx, func_001E75C0, self, ProjectileMode::back(mode) + ProjectileMode::holder);
    ret(ctx, mode);
}

// Records still running keep their objects and slots: the release methods hand them back.
GUEST_FUNCTION2(0x0033D180, 0xB0, 0x003422F0, 0xB0, func_0033D180) {
    u32 mode = arg<0>(ctx);
    // A zero mode skips the table write, which would otherwise land near address zero; the destroy
    // call is still made and its result returned.
    if (mode != 0) GameMode::vtable.set(ctx, mode, ProjectileMode::vt_mode);
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION2(0x0033D230, 0x10, 0x003423A0, 0x10, func_0033D230) {}
GUEST_FUNCTION2(0x0033D240, 0x10, 0x003423B0, 0x10, func_0033D240) {}

// The trackers are left to end by themselves. The Japanese release at 0x343E60 is 0x10 longer: the
// distance to its next twin, for the spawner flag it clears with the spawner.
GUEST_FUNCTION2(0x0033EC50, 0x190, 0x00343E60, 0x1A0, func_0033EC50) {
    u32 mode = arg<0>(ctx);
    for (u32 j = 0; j < ProjectileMode::thrown_count; ++j) {
        poll(ctx);
        u32 r = projectile_thrown(mode, j);
        // The active test keeps idle records out of the release, so a word left in one is not
        // taken for a live object.
        if (ThrownObjectRecord::active.get(ctx, r) != 0) modes_e_record_release(ctx, r, self);
    }
    u32 spawner = GameMode::members(mode) + ProjectileMode::spawner;
    if (SpawnerRecord::active.get(ctx, spawner) != 0) modes_e_spawner_release(ctx, spawner, self);
    u32 aura = ProjectileMode::back(mode) + ProjectileMode::aura;
    // Without this the fighter would keep whatever gauge rate it had at the moment the mode was
    // released.
    if (GaugeAura::active.get(ctx, aura) != 0) modes_e_aura_end(ctx, aura);
    for (u32 i = 0; i < ProjectileMode::projectile_count; ++i) {
        poll(ctx);
        u32 r = projectile_record(mode, i);
        if (PMRecord::active.get(ctx, r) != 0) modes_e_record_release(ctx, r, self);
    }
    call(ctx, func_001E74C0, self, ProjectileMode::back(mode) + ProjectileMode::holder);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x0033EDE0, 0x60, 0x00344000, 0x60, func_0033EDE0) {
    // A partial release: the spawner and the held object go, while thrown objects, projectiles and
    // the aura carry on.
    u32 mode = arg<0>(ctx), spawner = GameMode::members(mode) + ProjectileMode::spawner;
    if (SpawnerRecord::active.get(ctx, spawner) != 0) modes_e_spawner_release(ctx, spawner, self);
    call(ctx, func_001E74C0, self, ProjectileMode::back(mode) + ProjectileMode::holder);
}

// The spawner header runs on the mode's frame time, every moving record on the battle's step.
GUEST_FUNCTION2(0x0033F130, 0xD0, 0x00344350, 0xD0, func_0033F130) {
    u32 mode = arg<0>(ctx);
    f32 time = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, time);
    // The time step is read through this pointer, so without a battle the records, the spawner,
    // the aura and the holder all stand still. The call above has run by then.
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    for (u32 j = 0; j < ProjectileMode::thrown_count; ++j) {
        poll(ctx);
        f32 dt = ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr));
        call(ctx, func_0033E5F0, self, projectile_thrown(mode, j), mode, dt);
    }
    call(ctx, func_0033DF80, self, GameMode::members(mode) + ProjectileMode::spawner, mode, time);
    call(ctx, func_0033D2F0, self, ProjectileMode::back(mode) + ProjectileMode::aura,
         ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    for (u32 i = 0; i < ProjectileMode::projectile_count; ++i) {
        poll(ctx);
        f32 dt = ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr));
        call(ctx, func_0033D5B0, self, projectile_record(mode, i), mode, dt);
    }
    call(ctx, func_001E7430, self, ProjectileMode::back(mode) + ProjectileMode::holder);
}

// A full record set leaves a launch or take-over undone; each index advances from its own value.
GUEST_FUNCTION2(0x0033EE40, 0x2F0, 0x00344060, 0x2F0, func_0033EE40) {
    // The meaning of `data` depends on the code: for 405 and 406 it is the matrix a projectile
    // starts from, for 398 and 399 an object.
    u32 mode = arg<0>(ctx), data = arg<1>(ctx), code = arg<2>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode);
    switch (code) {
    case 407: call(ctx, func_0033E240, self, GameMode::members(mode) + ProjectileMode::spawner, data, owner); return;
    case 394: call(ctx, func_001E7530, self, ProjectileMode::back(mode) + ProjectileMode::holder, data, 0u); return;
    case 398: vcall(ctx, data, 144, 120, self, ld<u32>(ctx, battle_state_ptr) + BattleState::second_node); return;
    case 406:
    case 405: {
        // Codes 405 and 406 differ only in the id of the object created and in the lifetime word;
        // the search and the start are shared.
        u32 id = code == 406 ? 404u : 392u;
        f32 life = ld_f(ctx, code == 406 ? k_projectile_life_406 : k_projectile_life_405);
        u32 start = ProjectileMode::projectile_index.get(ctx, ProjectileMode::back(mode));
        for (u32 k = 0; k < ProjectileMode::projectile_count; ++k) {
            poll(ctx);
            u32 r = projectile_record(mode, (start + k) % ProjectileMode::projectile_count);
            if (PMRecord::active.get(ctx, r) != 0) continue;
            call(ctx, func_0033D9A0, self, r, data, owner, id, life);
            // Advances by one from the old start, not from the record taken. With start 3 and
            // records 3 and 4 running, k reaches 2 and record 5 is used, yet the index becomes 4.
            // From 15 it wraps to 0.
            ProjectileMode::projectile_index.set(ctx, ProjectileMode::back(mode), (start + 1) % ProjectileMode::projectile_count);
            return;
        }
        return;
    }
    case 399: {
        u32 start = ProjectileMode::thrown_index.get(ctx, GameMode::members(mode));
        for (u32 k = 0; k < ProjectileMode::thrown_count; ++k) {
            poll(ctx);
            u32 r = projectile_thrown(mode, (start + k) % ProjectileMode::thrown_count);
            if (ThrownObjectRecord::active.get(ctx, r) != 0) continue;
            Frame f(ctx, 0x10);
            u32 v = f.at(0);
            // A direction of distance 1.0 is enough, as func_0033E980 scales it by the thrown
            // speed. The facing is sampled once, at this event, so later turns of the owner do not
            // bend the throw.
            modes_e_forward(ctx, v, ModeManager::matrix.get(ctx, owner), 1.0f, self);
            call(ctx, func_0033E980, self, r, data, owner, v);
            ProjectileMode::thrown_index.set(ctx, GameMode::members(mode), (start + 1) % ProjectileMode::thrown_count);
            return;
        }
        return;
    }
    default: call(ctx, func_001E8090, self, mode, data, code); return;
    }
}

}  // namespace guest
