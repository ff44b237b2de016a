// The shot volley (a shot every 4.0 time units up to a count, toward a target's element) and the
// shot salvo (one directed shot per call), both over homing shot records.
#include "guest/modes_e/modes_e.h"

namespace guest {

// Launches homing shots from fixed sets of records in two ways. The volley is armed with a
// manager, a target, a place and a count; its update then launches a shot each time the timer
// reaches 4.0, and disarms once the count is met. The salvo has no timer: a call claims its first
// free record and launches at once. Both set up their records through func_003427E0 and launch
// through func_003421B0. The volley's update also steps its shot records, whether it is armed or
// not.
GUEST_DECLARE(func_0013AEA0);  // identity from the static identity
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation row set
GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // translation row of a matrix
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0)
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // element record of a named index
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point

using namespace modes_e;

namespace {
u32 volley_shot(u32 volley, u32 i) { return volley + ShotVolley::shots + k_homing_shot_size * i; }
// Shared by all volleys, so the message below appears at most once per run.
bool g_volley_count_logged = false;

// The shot's matrix combines the manager's rotation at this moment with the launch point stored at
// arming. The manager's translation row is reset first, so its current position does not enter.
void volley_launch(GuestContext* ctx, u32 volley, u32 ra) {
    u32 manager = ShotVolley::manager.get(ctx, volley);
    Frame f(ctx, 0x100);
    u32 t = f.at(0), r = f.at(0x40), p = f.at(0x80), m = f.at(0xC0);
    call(ctx, func_0013AEA0, ra, t);
    call(ctx, func_00164B80, ra, t, volley + ShotVolley::launch_point);
    call(ctx, func_0013ADA0, ra, r, manager + 352);
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, r));
    call(ctx, func_002ABB90, ra, p, r, t);
    call(ctx, func_002AC130, ra, m);
    for (u32 k = 0; k < 64; k += 16) {
        poll(ctx);
        st128(ctx, m + k, ld128(ctx, p + k));
    }
    u32 el = call(ctx, func_00158A30, ra, ShotVolley::target.get(ctx, volley) + 128, 3u);
    // Replaces the point stored at arming, so each launch aims at where the target's element is
    // now.
    st128(ctx, volley + ShotVolley::target_point, ld128(ctx, el + 112));
    s32 i = ShotVolley::launched.get(ctx, volley);
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    // With a count of 18, launches 0 to 15 fly, while 16 and 17 are merely counted, which still
    // lets the volley finish.
    if (i >= 0 && (u32)i < ShotVolley::shot_count) {
        call(ctx, func_003421B0, ra, volley_shot(volley, (u32)i), manager, el, volley + ShotVolley::target_point, m,
             (u32)ShotVolley::kind.get(ctx, volley), 0u);
    } else if (!g_volley_count_logged) {
        // A count above sixteen would launch past the shot records: the launch counts, nothing flies.
        g_volley_count_logged = true;
        log_line("guest", "shot volley %08X: shot %d is past its 16 records; not launched", volley, i);
    }
}
}  // namespace

GUEST_FUNCTION2(0x00342A80, 0x90, 0x00347CA0, 0x90, func_00342A80) {
    // The count is not set here; the update reads it only while armed, and arming writes it.
    u32 volley = arg<0>(ctx), sound_a = arg<2>(ctx), sound_b = arg<3>(ctx);
    ShotVolley::armed.set(ctx, volley, 0);
    ShotVolley::timer.set(ctx, volley, 0.0f);
    ShotVolley::launched.set(ctx, volley, 0);
    ShotVolley::manager.set(ctx, volley, 0);
    ShotVolley::target.set(ctx, volley, 0);
    modes_e_unit_point(ctx, volley + ShotVolley::launch_point);
    modes_e_unit_point(ctx, volley + ShotVolley::target_point);
    ShotVolley::kind.set(ctx, volley, (u16)arg<1>(ctx));
    for (u32 i = 0; i < ShotVolley::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_003427E0, self, volley_shot(volley, i), sound_a, sound_b);
    }
}

GUEST_FUNCTION2(0x00342A00, 0x80, 0x00347C20, 0x80, func_00342A00) {
    u32 volley = arg<0>(ctx), manager = arg<1>(ctx), target = arg<2>(ctx), place = arg<3>(ctx), count = arg<4>(ctx);
    // Re-arming replaces the current volley but leaves shots already in flight alone. The timer
    // restarts at zero, so the first shot waits the full 4.0.
    if (ShotVolley::armed.get(ctx, volley) != 0) call(ctx, func_003429E0, self, volley);
    ShotVolley::armed.set(ctx, volley, 1);
    ShotVolley::count.set(ctx, volley, (s32)count);
    ShotVolley::timer.set(ctx, volley, 0.0f);
    ShotVolley::launched.set(ctx, volley, 0);
    ShotVolley::manager.set(ctx, volley, manager);
    ShotVolley::target.set(ctx, volley, target);
    st128(ctx, volley + ShotVolley::launch_point, ld128(ctx, place + 48));
    // The target's slot +40 returns its matrix through a hidden result buffer.
    Frame f(ctx, 0x40);
    u32 buffer = f.at(0);
    vcall_args(ctx, target, 12, 40, self, buffer, target);
    st128(ctx, volley + ShotVolley::target_point, ld128(ctx, buffer + 48));
}

GUEST_FUNCTION2(0x003429E0, 0x20, 0x00347C00, 0x20, func_003429E0) {
    u32 volley = arg<0>(ctx);
    if (ShotVolley::armed.get(ctx, volley) == 0) return;
    ShotVolley::manager.set(ctx, volley, 0);
    ShotVolley::target.set(ctx, volley, 0);
    ShotVolley::armed.set(ctx, volley, 0);
}

GUEST_FUNCTION2(0x00342850, 0x190, 0x00347A70, 0x190, func_00342850) {
    u32 volley = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    if (ShotVolley::armed.get(ctx, volley) != 0) {
        // The count is tested before the timer moves, so a count of zero disarms on the first
        // update without a launch.
        if (ShotVolley::launched.get(ctx, volley) < ShotVolley::count.get(ctx, volley)) {
            f32 t = fadd(ShotVolley::timer.get(ctx, volley), step);
            ShotVolley::timer.set(ctx, volley, t);
            if (t >= 4.0f) {
                volley_launch(ctx, volley, self);
                ShotVolley::launched.set(ctx, volley, ShotVolley::launched.get(ctx, volley) + 1);
                // The excess is dropped, not carried over: with steps of 1.5 the timer goes 1.5,
                // 3.0, 4.5, launches, and restarts from 0. A single call launches one shot at
                // most.
                ShotVolley::timer.set(ctx, volley, 0.0f);
            }
        } else {
            ShotVolley::armed.set(ctx, volley, 0);
        }
    }
    for (u32 i = 0; i < ShotVolley::shot_count; ++i) {
        poll(ctx);
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        // Shots move by the battle's time step, whereas the launch timer above uses the step
        // passed in.
        call(ctx, func_00341B20, self, volley_shot(volley, i), mode, ModesEBattle::time_step.get(ctx, battle));
    }
}

GUEST_FUNCTION2(0x00341AA0, 0x80, 0x00346CC0, 0x80, func_00341AA0) {
    u32 salvo = arg<0>(ctx), kind = arg<1>(ctx), sound_a = arg<2>(ctx), sound_b = arg<3>(ctx);
    for (u32 i = 0; i < ShotSalvo::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_003427E0, self, salvo + k_homing_shot_size * i, sound_a, sound_b);
    }
    ShotSalvo::kind.set(ctx, salvo, (u16)kind);
}

GUEST_FUNCTION2(0x003419D0, 0xD0, 0x00346BF0, 0xD0, func_003419D0) {
    u32 salvo = arg<0>(ctx), manager = arg<1>(ctx), target = arg<2>(ctx), place = arg<3>(ctx);
    u32 shot = 0;
    for (u32 i = 0; i < ShotSalvo::shot_count && shot == 0; ++i) {
        poll(ctx);
        // The first byte of a shot record marks it as in use. The salvo's records start at its own
        // address, and when none is free the call does nothing.
        if (ld<u8>(ctx, salvo + k_homing_shot_size * i) == 0) shot = salvo + k_homing_shot_size * i;
    }
    if (shot == 0) return;
    Frame f(ctx, 0x70);
    u32 p = f.at(0), t = f.at(0x10), q = f.at(0x50);
    call(ctx, func_001DFB00, self, p, place);
    call(ctx, func_001DFA10, self, t, p);
    modes_e_unit_point(ctx, q);
    st128(ctx, q, ld128(ctx, ld<u32>(ctx, target + 1040) + 48));
    // Unlike the volley, this passes zero for the element and 1 as the last argument. The start
    // matrix carries only the place's position, not its rotation.
    call(ctx, func_003421B0, self, shot, manager, 0u, q, t, (u32)ShotSalvo::kind.get(ctx, salvo), 1u);
}

}  // namespace guest
