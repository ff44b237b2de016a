// The volley mode: events that start homing-shot volleys, a directed salvo shot and placed zones
// aimed at the fighter's target; the frame step, stop and cancel of everything it runs.
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // (0, 0, 0, 1.0)
GUEST_DECLARE(func_0013AEA0);  // the default identity
GUEST_DECLARE_EU(func_00180BE0);  // scale a matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product

using namespace modes_e;

namespace {
// The Japanese program keeps these words 0x6860 further on.
constexpr DataAddr k_volley_sound_a{0x004B4570, 0x004BADD0}, k_volley_sound_b{0x004B4578, 0x004BADD8},
    k_volley_small_zone{0x004B4330, 0x004BAB90}, k_volley_large_zone{0x004B4350, 0x004BABB0},
    k_volley_zone_scale{0x004B4358, 0x004BABB8}, k_volley_zone_delay{0x004B4328, 0x004BAB88};
constexpr u32 k_volley_shot_kind = 0x127, k_volley_zone_kind = 0x125;
constexpr u32 k_volley_fighter_target = 34684;

u32 volley_zone(u32 mode, u32 i) { return GameMode::members(mode) + VolleyMode::zones + ZoneRecord::size * i; }
u32 volley_salvo_shot(u32 mode, u32 i) { return GameMode::members(mode) + VolleyMode::salvo + k_homing_shot_size * i; }

// The event handler's frame: the zone's matrices, the hand-over buffer at +0x100, the zone's
// duration at +0x140 and the saves of $s0..$s3 and $ra from +0x150. While a zone is handed over,
// $s0 holds the mode, $s1 the manager, $s2 the target, $s3 the object, and the last two rows of
// the hand-over copy wait in $t0 and $t1: the handler's inner entry resumes there.
constexpr u32 k_volley_frame = 0x180, k_volley_handed = 0x100, k_volley_placed = 0xC0, k_volley_duration = 0x140,
              k_volley_saves = 0x150;
constexpr Reg k_volley_saved[5] = {S0, S1, S2, S3, RA};

// The hand-over copy's last two rows stored, the object placed and the first free zone started.
void volley_hand_over(GuestContext* ctx, u32 ra) {
    u32 sp = reg(ctx, SP), handed = sp + k_volley_handed;
    st128(ctx, handed + 32, ctx->gpr[T0]);
    st128(ctx, handed + 48, ctx->gpr[T1]);
    u32 mode = reg(ctx, S0), object = reg(ctx, S3);
    vcall(ctx, object, 144, 116, ra, handed);
    for (u32 i = 0; i < VolleyMode::zone_count; ++i) {
        poll(ctx);
        u32 zone = volley_zone(mode, i);
        if (ZoneRecord::active.get(ctx, zone) != 0) continue;
        call(ctx, func_00341760, ra, zone, reg(ctx, S1), reg(ctx, S2), sp + k_volley_placed, object,
             ld_f(ctx, sp + k_volley_duration));
        return;
    }
}

void volley_stop(GuestContext* ctx, u32 mode) {
    u32 v = GameMode::members(mode) + VolleyMode::volley;
    if (ShotVolley::armed.get(ctx, v) == 0) return;
    ShotVolley::manager.set(ctx, v, 0);
    ShotVolley::target.set(ctx, v, 0);
    ShotVolley::armed.set(ctx, v, 0);
}

}  // namespace

// The Japanese mode (0x3460D0 and 0x347D50-0x348520, each twin where the previous one ends at
// the European sizes) takes the same steps over its fields 256 bytes further on, its class table,
// its data words and that program's callees; its event handler has no inner entry.
GUEST_FUNCTION2(0x00343300, 0x120, 0x00348520, 0x120, func_00343300) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, VolleyMode::vt_mode);
    u32 v = GameMode::members(mode) + VolleyMode::volley;
    ShotVolley::count.set(ctx, v, 16);
    ShotVolley::armed.set(ctx, v, 0);
    ShotVolley::timer.set(ctx, v, 0.0f);
    ShotVolley::launched.set(ctx, v, 0);
    ShotVolley::manager.set(ctx, v, 0);
    ShotVolley::target.set(ctx, v, 0);
    call(ctx, func_00149480, self, v + ShotVolley::launch_point);
    call(ctx, func_00149480, self, v + ShotVolley::target_point);
    for (u32 i = 0; i < ShotVolley::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_00343420, self, v + ShotVolley::shots + k_homing_shot_size * i);
    }
    ShotVolley::kind.set(ctx, v, 0xFFFF);
    for (u32 i = 0; i < ShotSalvo::shot_count; ++i) {
        poll(ctx);
        modes_e_homing_clear(ctx, volley_salvo_shot(mode, i));
    }
    for (u32 i = 0; i < VolleyMode::zone_count; ++i) {
        poll(ctx);
        call(ctx, func_002AC130, self, volley_zone(mode, i) + ZoneRecord::matrix);
    }
    ret(ctx, mode);
}

// Shots and zones still running keep their objects and slots.
GUEST_FUNCTION2(0x00340EB0, 0xB0, 0x003460D0, 0xB0, func_00340EB0) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) GameMode::vtable.set(ctx, mode, VolleyMode::vt_mode);
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION2(0x00343240, 0xC0, 0x00348460, 0xC0, func_00343240) {
    u32 mode = arg<0>(ctx);
    u32 a = ld<u32>(ctx, k_volley_sound_a), b = ld<u32>(ctx, k_volley_sound_b);
    call(ctx, func_00342A80, self, GameMode::members(mode) + VolleyMode::volley, k_volley_shot_kind, a, b);
    call(ctx, func_00341AA0, self, GameMode::members(mode) + VolleyMode::salvo, k_volley_shot_kind, ld<u32>(ctx, k_volley_sound_a),
         ld<u32>(ctx, k_volley_sound_b));
    VolleyMode::zone_kind.set(ctx, GameMode::members(mode), (u16)k_volley_zone_kind);
    for (u32 i = 0; i < VolleyMode::zone_count; ++i) {
        poll(ctx);
        u32 zone = volley_zone(mode, i);
        ZoneRecord::active.set(ctx, zone, 0);
        ZoneRecord::manager.set(ctx, zone, 0);
        ZoneRecord::object.set(ctx, zone, 0);
    }
}

GUEST_FUNCTION2(0x00343170, 0xD0, 0x00348390, 0xD0, func_00343170) {
    u32 mode = arg<0>(ctx);
    f32 time = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, time);
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    call(ctx, func_00342850, self, GameMode::members(mode) + VolleyMode::volley, mode, time);
    f32 dt = ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr));
    for (u32 i = 0; i < ShotSalvo::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_00341B20, self, volley_salvo_shot(mode, i), mode, dt);
    }
    dt = ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr));
    for (u32 i = 0; i < VolleyMode::zone_count; ++i) {
        poll(ctx);
        call(ctx, func_00340F60, self, volley_zone(mode, i), dt);
    }
}

// The volley's own shots keep flying.
GUEST_FUNCTION2(0x00342B30, 0x170, 0x00347D50, 0x170, func_00342B30) {
    u32 mode = arg<0>(ctx);
    volley_stop(ctx, mode);
    for (u32 i = 0; i < ShotSalvo::shot_count; ++i) {
        poll(ctx);
        modes_e_homing_finish(ctx, volley_salvo_shot(mode, i), self);
    }
    for (u32 i = 0; i < VolleyMode::zone_count; ++i) {
        poll(ctx);
        modes_e_zone_finish(ctx, volley_zone(mode, i), self);
    }
    call(ctx, func_001E7100, self, mode);
}

// Zones still in their delay (timer below K; a timer equal to K is kept) end at once.
GUEST_FUNCTION2(0x00342CA0, 0x140, 0x00347EC0, 0x140, func_00342CA0) {
    u32 mode = arg<0>(ctx);
    volley_stop(ctx, mode);
    f32 k = ld_f(ctx, k_volley_zone_delay);
    for (u32 i = 0; i < VolleyMode::zone_count; ++i) {
        poll(ctx);
        u32 zone = volley_zone(mode, i);
        if (ZoneRecord::active.get(ctx, zone) == 0 || !(k > ZoneRecord::timer.get(ctx, zone))) continue;
        u32 object = ZoneRecord::object.get(ctx, zone);
        if (object != 0) {
            vcall(ctx, object, 144, 88, self);
            ZoneRecord::object.set(ctx, zone, 0);
        }
        modes_e_zone_finish(ctx, zone, self);
    }
}

GUEST_FUNCTION2(0x00342DE0, 0x390, 0x00348000, 0x390, func_00342DE0) {
    if (entry == self + 0x294) {
        // Inside the hand-over copy, on the handler's frame and registers.
        volley_hand_over(ctx, self);
        u32 sp = reg(ctx, SP);
        for (u32 i = 0; i < 5; ++i) set_reg64(ctx, k_volley_saved[i], ld<u64>(ctx, sp + k_volley_saves + 8 * i));  // no poll: five registers
        set_reg(ctx, SP, sp + k_volley_frame);
        return;
    }
    u32 mode = arg<0>(ctx), data = arg<1>(ctx), code = arg<2>(ctx);
    if (code < 300 || code > 304) {
        call(ctx, func_001E8090, self, mode, data, code);
        return;
    }
    u32 manager = GameMode::owner.get(ctx, mode), fighter = GameMode::fighter.get(ctx, mode);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    // A mode without its fighter, or a zone without a battle, is handled as a missing target.
    if (fighter == 0 || (code >= 303 && battle == 0)) return;
    u32 target = ld<u32>(ctx, fighter + k_volley_fighter_target);
    Frame f(ctx, k_volley_frame);
    u32 e = f.at(0), s = f.at(0x40), p = f.at(0x80), m = f.at(k_volley_placed), handed = f.at(k_volley_handed);
    if (code <= 302) {
        if (target == 0) return;
        call(ctx, func_002AC130, self, e);
        modes_e_copy64(ctx, e, data);
        if (code == 300) {
            call(ctx, func_003419D0, self, GameMode::members(mode) + VolleyMode::salvo, manager, target, e);
        } else {
            call(ctx, func_00342A00, self, GameMode::members(mode) + VolleyMode::volley, manager, target, e, code == 301 ? 16u : 3u);
        }
        return;
    }
    u32 object = modes_create(ctx, manager, VolleyMode::zone_kind.get(ctx, GameMode::members(mode)), 0,
                              modes_create_unplaced, self);
    if (object == 0 || target == 0) return;
    call(ctx, func_002AC130, self, e);
    modes_e_copy64(ctx, e, data);
    f32 duration;
    if (code == 303) {
        modes_e_copy64(ctx, m, e);
        duration = ld_f(ctx, k_volley_small_zone);
    } else {
        u32 scale = f.at(0x130);
        f32 k = ld_f(ctx, k_volley_zone_scale);
        st_f(ctx, scale, k);
        st_f(ctx, scale + 4, k);
        st_f(ctx, scale + 8, k);
        st_f(ctx, scale + 12, 1.0f);
        call(ctx, func_0013AEA0, self, s);
        call(ctx, func_00180BE0, self, s, scale);
        call(ctx, func_002ABB90, self, p, s, e);
        call(ctx, func_002AC130, self, m);
        modes_e_copy64(ctx, m, p);
        duration = ld_f(ctx, k_volley_large_zone);
    }
    st_f(ctx, f.at(k_volley_duration), duration);
    for (u32 i = 0; i < 5; ++i) f.save(k_volley_saved[i], k_volley_saves + 8 * i);  // no poll: five registers
    set_reg(ctx, S0, mode);
    set_reg(ctx, S1, manager);
    set_reg(ctx, S2, target);
    set_reg(ctx, S3, object);
    st128(ctx, handed, ld128(ctx, m));
    st128(ctx, handed + 16, ld128(ctx, m + 16));
    ctx->gpr[T0] = ld128(ctx, m + 32);
    ctx->gpr[T1] = ld128(ctx, m + 48);
    volley_hand_over(ctx, self);
}
GUEST_ENTRY_EU(0x00343074, func_00342DE0);

}  // namespace guest
