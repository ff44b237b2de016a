// The fan shot mode: twenty fan shots, three handed shots, the ring and a holder, the event
// handler that fires one shot or a fan of seven, and the mode's construction, frame and release.
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
constexpr u32 fan_mode_table = 0x004B8CE0;  // nine entries, codes 333 to 341
constexpr u32 fan_mode_speed = 0x004B8CD8;
constexpr u32 fan_mode_lifetime_338 = 0x004B4108, fan_mode_lifetime = 0x004B4110;
constexpr u32 fan_mode_lifetime_340 = 0x004B4118, fan_mode_fan_lifetime = 0x004B4120;
constexpr u32 fan_mode_entry_holder = 0x54, fan_mode_entry_shot = 0x68, fan_mode_entry_fan = 0x16C,
              fan_mode_entry_hand = 0x37C, fan_mode_entry_base = 0x3CC;
constexpr f32 fan_mode_single_ease = 15.0f, fan_mode_fan_ease = 30.0f, fan_mode_fan_reach = 10.0f;
constexpr u32 fan_mode_manager_placement = 912;
}  // namespace


static u32 fan_mode_shot(u32 mode, u32 i) { return mode + FanShotMode::shots + FanShotRecord::size * i; }
static u32 fan_mode_handed(u32 mode, u32 i) { return mode + FanShotMode::handed + HandedShotRecord::size * i; }

// The launch velocity: (0, 0, speed, 1.0) turned by the manager's placement without its translation.
static void fan_mode_heading(GuestContext* ctx, u32 mode, f32 speed, u32 out, u32 scratch, u32 ra) {
    u32 r = scratch, v = scratch + 64;
    call(ctx, func_0013ADA0, ra, r, ld<u32>(ctx, GameMode::owner.get(ctx, mode) + fan_mode_manager_placement));
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, r));
    modes_c_vec(ctx, v, 0.0f, 0.0f, speed, 1.0f);
    call(ctx, func_001064F8, ra, out, r, v);
}

// func_00331EB0(mode, owner): the constructor.
GUEST_FUNCTION_EU(0x00331EB0, 0x3D0, func_00331EB0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, FanShotMode::vt_fan);
    FanShotMode::search.set(ctx, mode, 0);
    for (u32 i = 0; i < FanShotMode::shot_count; ++i) {
        poll(ctx);
        u32 r = fan_mode_shot(mode, i);
        FanShotRecord::active.set(ctx, r, 0);
        for (u32 o = 4; o <= 20; o += 4) st<u32>(ctx, r + o, 0);  // no poll: five words
        modes_c_vec(ctx, r + FanShotRecord::position, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_c_vec(ctx, r + FanShotRecord::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (u32 i = 0; i < FanShotMode::handed_count; ++i) {
        poll(ctx);
        u32 r = fan_mode_handed(mode, i);
        HandedShotRecord::active.set(ctx, r, 0);
        HandedShotRecord::contact.set(ctx, r, 0);
        for (u32 o = 4; o <= 16; o += 4) st<u32>(ctx, r + o, 0);  // no poll: four words
    }
    u32 ring = mode + FanShotMode::ring;
    for (u32 o = 0; o <= 20; o += 4) st<u32>(ctx, ring + o, 0);  // no poll: six words
    for (u32 i = 0; i < RingSpawnRecord::count; ++i) {
        poll(ctx);
        st<u32>(ctx, ring + RingSpawnRecord::objects + 4 * i, 0);
        call(ctx, func_002AC130, self, ring + RingSpawnRecord::placements + 64 * i);
    }
    RingSpawnRecord::extra.set(ctx, ring, 0);
    ObjectHolder::object.set(ctx, mode + FanShotMode::holder, 0);
    ObjectHolder::keep.set(ctx, mode + FanShotMode::holder, 0);
    call(ctx, func_001E75C0, self, mode + FanShotMode::holder);
    ret(ctx, mode);
}

// func_00330360(mode, flags): the deleting destructor; the release step empties the records.
GUEST_FUNCTION_EU(0x00330360, 0xB0, func_00330360) {
    ret(ctx, modes_c_destroy_mode(ctx, arg<0>(ctx), arg<1>(ctx), FanShotMode::vt_fan, self));
}

GUEST_FUNCTION_EU(0x00330410, 0x10, func_00330410) {}
GUEST_FUNCTION_EU(0x00330420, 0x10, func_00330420) {}

// func_00331E00(mode, step): the per-frame update; the records run on the battle's step.
GUEST_FUNCTION_EU(0x00331E00, 0xB0, func_00331E00) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    for (u32 i = 0; i < FanShotMode::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_00330F20, self, fan_mode_shot(mode, i), mode, BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    }
    for (u32 i = 0; i < FanShotMode::handed_count; ++i) {
        poll(ctx);
        call(ctx, func_00330A20, self, fan_mode_handed(mode, i), mode);
    }
    call(ctx, func_00330600, self, mode + FanShotMode::ring, BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    call(ctx, func_001E7430, self, mode + FanShotMode::holder);
}

// func_00331860(mode): the release step.
GUEST_FUNCTION_EU(0x00331860, 0x180, func_00331860) {
    u32 mode = arg<0>(ctx);
    FanShotMode::search.set(ctx, mode, 0);
    for (u32 i = 0; i < FanShotMode::shot_count; ++i) {
        poll(ctx);
        modes_c_fan_shot_stop(ctx, fan_mode_shot(mode, i), self);
    }
    for (u32 i = 0; i < FanShotMode::handed_count; ++i) {
        poll(ctx);
        u32 r = fan_mode_handed(mode, i);
        if (HandedShotRecord::active.get(ctx, r) != 0) modes_c_handed_stop(ctx, r, self);
    }
    u32 ring = mode + FanShotMode::ring;
    modes_c_ring_let_go(ctx, ring, self);
    call(ctx, func_001E74C0, self, mode + FanShotMode::holder);
}

// func_003319E0(mode): the second release step: the holder only.
GUEST_FUNCTION_EU(0x003319E0, 0x20, func_003319E0) { call(ctx, func_001E74C0, self, arg<0>(ctx) + FanShotMode::holder); }

// func_00331A00(mode, argument, code): the event handler. Codes 333 to 341 go through the table in
// the game's data to the entries inside it, which continue with the mode in $s3 and the argument
// in $s2; every other code goes to the base hook.
GUEST_FUNCTION_EU(0x00331A00, 0x400, func_00331A00) {
    u32 code = arg<2>(ctx) & 0xFFFF;
    u32 mode, a, at = entry;
    const u32 entries[] = {fan_mode_entry_holder, fan_mode_entry_shot, fan_mode_entry_fan, fan_mode_entry_hand,
                           fan_mode_entry_base};
    bool inner = false;
    for (u32 e : entries) inner = inner || entry == self + e;  // no poll: five entries
    if (inner) {
        mode = reg(ctx, S3);
        a = reg(ctx, S2);
    } else {
        mode = arg<0>(ctx);
        a = arg<1>(ctx);
        u32 i = code - 333;
        at = i > 8 ? self + fan_mode_entry_base : ld<u32>(ctx, fan_mode_table + 4 * i);
    }
    Frame f(ctx, 0x140);
    u32 scratch = f.at(0x00), vel = f.at(0x50), pos = f.at(0x60), b = f.at(0x70), o = f.at(0x80),
        yaw = f.at(0x90), ry = f.at(0xA0);
    if (at == self + fan_mode_entry_holder) {
        call(ctx, func_001E7530, self, mode + FanShotMode::holder, a, 0u);
    } else if (at == self + fan_mode_entry_shot) {
        f32 lifetime = ld_f(ctx, code == 338 ? fan_mode_lifetime_338 : fan_mode_lifetime);
        fan_mode_heading(ctx, mode, ld_f(ctx, fan_mode_speed), vel, scratch, self);
        st128(ctx, pos, ld128(ctx, a + 48));
        call(ctx, func_00331710, self, mode, pos, vel, lifetime, fan_mode_single_ease);
    } else if (at == self + fan_mode_entry_fan) {
        f32 lifetime = ld_f(ctx, code == 340 ? fan_mode_lifetime_340 : fan_mode_fan_lifetime);
        f32 s = ld_f(ctx, fan_mode_speed);
        f32 scale = fdiv(fan_mode_fan_reach, s);
        for (s32 n = 6; n >= 0; --n) {
            poll(ctx);
            fan_mode_heading(ctx, mode, s, b, scratch, self);
            st_f(ctx, yaw, fmul(fdiv((f32)(n - 3), 2.0f), 1.5707964f));
            call(ctx, func_0013AEA0, self, ry);
            call(ctx, func_0013AE00, self, ry, yaw);
            call(ctx, func_002ACE80, self, vel, b, ry);
            call(ctx, func_002ACFD0, self, o, vel, scale);
            modes_c_vec(ctx, pos, fadd(ld_f(ctx, a + 48), ld_f(ctx, o)), fadd(ld_f(ctx, a + 52), ld_f(ctx, o + 4)),
                        fadd(ld_f(ctx, a + 56), ld_f(ctx, o + 8)), 1.0f);
            call(ctx, func_00331710, self, mode, pos, vel, lifetime, fan_mode_fan_ease);
        }
    } else if (at == self + fan_mode_entry_hand) {
        for (u32 i = 0; i < FanShotMode::handed_count; ++i) {
            poll(ctx);
            u32 r = fan_mode_handed(mode, i);
            if (HandedShotRecord::active.get(ctx, r) != 0) continue;
            call(ctx, func_00330C60, self, r, a, GameMode::owner.get(ctx, mode));
            break;
        }
    } else if (at == self + fan_mode_entry_base) {
        call(ctx, func_001E8090, self, mode, a, code);
    } else {
        // A target elsewhere continues with the registers the handler's own entries expect.
        f.save(S2, 0x130);
        f.save(S3, 0x138);
        set_reg(ctx, S2, a);
        set_reg(ctx, S3, mode);
        call_ptr(ctx, at, self, mode, a, code);
    }
}
GUEST_ENTRY_EU(0x00331A54, func_00331A00);
GUEST_ENTRY_EU(0x00331A68, func_00331A00);
GUEST_ENTRY_EU(0x00331B6C, func_00331A00);
GUEST_ENTRY_EU(0x00331D7C, func_00331A00);
GUEST_ENTRY_EU(0x00331DCC, func_00331A00);

}  // namespace guest
