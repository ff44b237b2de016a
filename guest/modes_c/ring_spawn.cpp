// The fan shot mode's ring: after a hit with code 1 on a fighter, objects spawn every 40.0 at a
// random yaw around the fighter's stage point and follow it until the duration runs out; the
// fighter-hit hook also starts the fighter's gauge timers.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
constexpr u16 ring_object_id = 334;
constexpr f32 ring_interval = 40.0f, ring_quiet_end = 120.0f, ring_radius = -3.0f, ring_probe = 100.0f;
constexpr u32 ring_offset_w = 0x004FFF44;  // gp-30764
constexpr u32 ring_hit_time = 0x004B4100, ring_hit_colour = 0x004B40F0;
constexpr u32 ring_duration = 0x004B4128, ring_colour = 0x004B4130;
constexpr u32 ring_fighter_colour = 34656;
bool g_ring_next_logged = false;
}  // namespace

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE_EU(func_00147B10);  // a matrix's z axis
GUEST_DECLARE_EU(func_0023D350);  // floor probe
GUEST_DECLARE_EU(func_0031E4A0);  // GaugeRecord timed flag set

static u32 ring_object(u32 r, u32 i) { return r + RingSpawnRecord::objects + 4 * i; }
static u32 ring_placement(u32 r, u32 i) { return r + RingSpawnRecord::placements + 64 * i; }

void modes_c_ring_let_go(GuestContext* ctx, u32 r, u32 ra) {
    for (u32 i = 0; i <= RingSpawnRecord::count; ++i) {
        poll(ctx);
        u32 w = i < RingSpawnRecord::count ? ring_object(r, i) : r + RingSpawnRecord::extra.offset;
        if (u32 obj = ld<u32>(ctx, w)) {
            vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_release, ra);
            st<u32>(ctx, w, 0);
        }
    }
    RingSpawnRecord::target.set(ctx, r, 0);
}

// One spawn into the ring slot the record names next, at a random yaw 3.0 out.
static void ring_spawn(GuestContext* ctx, u32 r, u32 ra) {
    u32 k = RingSpawnRecord::next.get(ctx, r);
    if (k >= RingSpawnRecord::count) {  // the ring only ever names 0 to 3
        if (!g_ring_next_logged) {
            g_ring_next_logged = true;
            log_line("guest", "ring %08X: next slot %u is past its four objects; no spawn", r, k);
        }
        return;
    }
    u32 obj = modes_create(ctx, RingSpawnRecord::manager.get(ctx, r), ring_object_id, 0, BattleState::second_node, ra);
    st<u32>(ctx, ring_object(r, k), obj);
    Frame f(ctx, 0x60);
    u32 yaw = f.at(0x00), axis = f.at(0x10), m = f.at(0x20);
    u32 draw = call(ctx, func_00194460, ra);
    st_f(ctx, yaw, fmul(fdiv((f32)draw, 4294967296.0f), 6.2831855f));
    call(ctx, func_0013AEA0, ra, m);
    call(ctx, func_0013AE00, ra, m, yaw);
    u32 p = ring_placement(r, k);
    call(ctx, func_0013ADA0, ra, p, m);
    call(ctx, func_00147B10, ra, axis, p);
    modes_c_vec(ctx, p + 48, fmul(ring_radius, ld_f(ctx, axis)), fmul(ring_radius, ld_f(ctx, axis + 4)),
                fmul(ring_radius, ld_f(ctx, axis + 8)), ld_f(ctx, ring_offset_w));
    RingSpawnRecord::spawn_timer.set(ctx, r, fsub(RingSpawnRecord::spawn_timer.get(ctx, r), ring_interval));
    RingSpawnRecord::next.set(ctx, r, k + 1 > 3 ? 0 : k + 1);
}

// The ring objects follow the target's stage point; an object that has ended is dropped.
static void ring_follow(GuestContext* ctx, u32 r, u32 battle, u32 ra) {
    Frame f(ctx, 0xB0);
    u32 tm = f.at(0x00), p = f.at(0x40), g = f.at(0x50), m = f.at(0x60);
    u32 target = RingSpawnRecord::target.get(ctx, r);
    vcall_args(ctx, target, 12, 40, ra, tm, target);
    st128(ctx, p, ld128(ctx, tm + 48));
    st128(ctx, g, ld128(ctx, p));
    call(ctx, func_0023D350, ra, BattleState::stage.get(ctx, battle), p, g, ring_probe);
    for (u32 i = 0; i < RingSpawnRecord::count; ++i) {
        poll(ctx);
        u32 obj = ld<u32>(ctx, ring_object(r, i));
        if (obj == 0) continue;
        if (vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_busy, ra) == 0) {
            st<u32>(ctx, ring_object(r, i), 0);
            continue;
        }
        u32 src = ring_placement(r, i);
        for (u32 k = 0; k < 48; k += 16) st128(ctx, m + k, ld128(ctx, src + k));  // no poll: three rows
        modes_c_vec(ctx, m + 48, fadd(ld_f(ctx, src + 48), ld_f(ctx, g)), fadd(ld_f(ctx, src + 52), ld_f(ctx, g + 4)),
                    fadd(ld_f(ctx, src + 56), ld_f(ctx, g + 8)), 1.0f);
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_place, ra, m);
    }
}

// func_00330600(record, f12 step): the ring step. Without a battle it only ages and ends: the
// spawn and the stage query need the battle's words.
GUEST_FUNCTION_EU(0x00330600, 0x420, func_00330600) {
    u32 r = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    if (RingSpawnRecord::target.get(ctx, r) == 0) return modes_c_ring_let_go(ctx, r, self);
    f32 age = fadd(RingSpawnRecord::age.get(ctx, r), step);
    RingSpawnRecord::age.set(ctx, r, age);
    f32 duration = RingSpawnRecord::duration.get(ctx, r);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) {
        if (fsub(duration, ring_quiet_end) > age) {
            f32 timer = fadd(RingSpawnRecord::spawn_timer.get(ctx, r), step);
            RingSpawnRecord::spawn_timer.set(ctx, r, timer);
            if (!(timer < ring_interval)) ring_spawn(ctx, r, self);
        }
        ring_follow(ctx, r, battle, self);
    }
    if (duration > age) return;
    modes_c_ring_let_go(ctx, r, self);
}

// func_00330430(mode, fighter, code): the fighter-hit hook: code 1 starts the ring on the fighter,
// codes 1 and 2 start its gauge timers.
GUEST_FUNCTION_EU(0x00330430, 0x1D0, func_00330430) {
    u32 mode = arg<0>(ctx), fighter = arg<1>(ctx);
    u16 code = (u16)arg<2>(ctx);
    u32 gauge = fighter + Fighter::gauge;
    if (code == 2) {
        f32 t = ld_f(ctx, ring_hit_time);
        if (t > 0.0f) {
            st128(ctx, fighter + ring_fighter_colour, ld128(ctx, ring_hit_colour));
            call(ctx, func_0031E4A0, self, gauge, 2u, t);
        }
        call(ctx, func_0031E4A0, self, gauge, 1u, t);
    } else if (code == 1) {
        f32 d = ld_f(ctx, ring_duration);
        u32 r = mode + FanShotMode::ring;
        RingSpawnRecord::age.set(ctx, r, 0.0f);
        RingSpawnRecord::spawn_timer.set(ctx, r, ring_interval);
        RingSpawnRecord::duration.set(ctx, r, d);
        RingSpawnRecord::next.set(ctx, r, 0);
        RingSpawnRecord::manager.set(ctx, r, GameMode::owner.get(ctx, mode));
        RingSpawnRecord::target.set(ctx, r, fighter);
        call(ctx, func_00330600, self, r, 0.0f);
        call(ctx, func_0031E4A0, self, gauge, 3u, d);
        if (d > 0.0f) {
            st128(ctx, fighter + ring_fighter_colour, ld128(ctx, ring_colour));
            call(ctx, func_0031E4A0, self, gauge, 2u, d);
        }
    }
}

}  // namespace guest
