// The fan shot mode's shots: the launch into a free record, the record start with a slot from the
// pool, and the per-frame step that eases the shot out, bobs it and ends it on a hit, a counted
// contact, the end of its object or its lifetime. Also the helpers the mode's records share.
#include "guest/battle_commands/battle_state.h"
#include "guest/frame_core/frame_core.h"
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
constexpr u16 fan_shot_object_id = 331, fan_shot_impact_id = 43;
constexpr f32 fan_shot_ease_factor = 10.0f, fan_shot_bob = 2.0f, fan_shot_end_window = 30.0f;
constexpr u32 fan_shot_template_radius = 30272;  // the pool owner's float: the slot's radius
}  // namespace

GUEST_DECLARE2(func_001481D0, 0x001481D0, 0x001483D0);  // heading from a point to a point
GUEST_DECLARE_JP(cosf, 0x0011F450);
// The Japanese program has its matrix helpers at the European addresses, but they are built for
// the European release only: the Japanese records reach them through the Japanese table.
static void fan_shot_jp_default_identity(GuestContext* ctx, u32) { jump_ptr(ctx, 0x0013AEA0); }
static void fan_shot_jp_copy(GuestContext* ctx, u32) { jump_ptr(ctx, 0x0013ADA0); }
static void fan_shot_jp_rotate_y(GuestContext* ctx, u32) { jump_ptr(ctx, 0x0013AE00); }

const ModesCShotRelease modes_c_shots_eu = {
    func_0013AEA0, func_0013ADA0, func_0013AE00, 0x004B4470, 0x004B4478, 0x004B4480, 0x004B4488, false};
const ModesCShotRelease modes_c_shots_jp = {
    fan_shot_jp_default_identity, fan_shot_jp_copy, fan_shot_jp_rotate_y,
    0x004BACD0, 0x004BACD8, 0x004BACE0, 0x004BACE8, true};

void modes_c_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

u32 modes_c_pool_slot(GuestContext* ctx, u32 manager, const ModesCShotRelease& k, u32 ra) {
    u32 owner = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, ra);
    if (owner == 0) return 0;
    u32 slot = call(ctx, func_00318060, ra, owner);
    mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
    call(ctx, func_00319D90, ra, slot, ld_f(ctx, owner + fan_shot_template_radius));
    call(ctx, func_002AC130, ra, slot + HitVolume::transform);
    if (k.marks_slot) HitVolume::disabled.set(ctx, slot, 1);
    return slot;
}

void modes_c_place_at(GuestContext* ctx, u32 obj, u32 v, const ModesCShotRelease& k, u32 ra) {
    Frame f(ctx, 0x80);
    u32 m = f.at(0x00), p = f.at(0x40);
    call(ctx, k.default_identity, ra, m);
    call(ctx, func_00164B80, ra, m, v);
    call(ctx, k.copy, ra, p, m);
    vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_place, ra, p);
}

void modes_c_impact(GuestContext* ctx, u32 matrix, u32 ra) {
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    call(ctx, func_0023C3F0, ra, BattleState::attachment.get(ctx, battle), matrix, (u32)fan_shot_impact_id, 0u);
}

void modes_c_fan_shot_stop(GuestContext* ctx, u32 r, u32 ra) {
    if (FanShotRecord::active.get(ctx, r) == 0) return;
    if (u32 slot = FanShotRecord::slot.get(ctx, r)) {
        vcall(ctx, slot, modes_c_slot_vtable, modes_c_slot_stop, ra);
        FanShotRecord::slot.set(ctx, r, 0);
    }
    if (u32 obj = FanShotRecord::object.get(ctx, r)) {
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_parameter, ra, 1u, 0u);
        FanShotRecord::object.set(ctx, r, 0);
    }
    FanShotRecord::active.set(ctx, r, 0);
}

// func_00331710(mode, position, velocity, f12 lifetime, f13 ease time): the launch into the next
// free record. Without a battle nothing is created: the creation needs the battle's words.
GUEST_FUNCTION_EU(0x00331710, 0x150, func_00331710) {
    u32 mode = arg<0>(ctx), position = arg<1>(ctx), velocity = arg<2>(ctx);
    f32 lifetime = arg_f<0>(ctx), ease = arg_f<1>(ctx);
    u32 record = 0;
    for (u32 n = 0; n < FanShotMode::shot_count && record == 0; ++n) {
        poll(ctx);
        u32 i = FanShotMode::search.get(ctx, mode);
        u32 r = mode + FanShotMode::shots + FanShotRecord::size * i;
        if (FanShotRecord::active.get(ctx, r) == 0) {
            record = r;
        } else {
            FanShotMode::search.set(ctx, mode, (u16)((i + 1) % FanShotMode::shot_count));
        }
    }
    if (record == 0 || ld<u32>(ctx, battle_state_ptr) == 0) return;
    u32 manager = GameMode::owner.get(ctx, mode);
    u32 obj = modes_create(ctx, manager, fan_shot_object_id, 0, BattleState::second_node, self);
    if (obj == 0) return;
    modes_c_place_at(ctx, obj, position, modes_c_shots_eu, self);
    call(ctx, func_00331460, self, record, obj, manager, velocity, lifetime, ease);
    FanShotMode::search.set(ctx, mode, (u16)((FanShotMode::search.get(ctx, mode) + 1) % FanShotMode::shot_count));
}

static void fan_shot_start(GuestContext* ctx, const ModesCShotRelease& k, u32 self) {
    u32 r = arg<0>(ctx), obj = arg<1>(ctx), manager = arg<2>(ctx), velocity = arg<3>(ctx);
    FanShotRecord::object.set(ctx, r, obj);
    st128(ctx, r + FanShotRecord::position, ld128(ctx, obj + 48));
    st128(ctx, r + FanShotRecord::velocity, ld128(ctx, velocity));
    FanShotRecord::age.set(ctx, r, 0.0f);
    FanShotRecord::lifetime.set(ctx, r, arg_f<0>(ctx));
    FanShotRecord::ease_time.set(ctx, r, arg_f<1>(ctx));
    if (u32 slot = modes_c_pool_slot(ctx, manager, k, self)) FanShotRecord::slot.set(ctx, r, slot);
    FanShotRecord::active.set(ctx, r, 1);
}

// func_00331460(record, object, manager, velocity, f12 lifetime, f13 ease time): the record start;
// the Japanese start also marks the slot's byte +529.
GUEST_FUNCTION_EU(0x00331460, 0x2B0, func_00331460) { fan_shot_start(ctx, modes_c_shots_eu, self); }
GUEST_FUNCTION_JP(0x00336450, 0x2C0, func_00331460) { fan_shot_start(ctx, modes_c_shots_jp, self); }

static void fan_shot_step(GuestContext* ctx, const ModesCShotRelease& k, u32 self) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    if (FanShotRecord::active.get(ctx, r) == 0) return;
    u32 obj = FanShotRecord::object.get(ctx, r);
    if (obj == 0 || vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_busy, self) == 0)
        return modes_c_fan_shot_stop(ctx, r, self);
    f32 age = fadd(FanShotRecord::age.get(ctx, r), step);
    FanShotRecord::age.set(ctx, r, age);

    Frame f(ctx, 0x100);
    u32 d = f.at(0x00), p = f.at(0x10), point = f.at(0x20), angles = f.at(0x30), h = f.at(0x40), m = f.at(0x80);
    u32 pos = r + FanShotRecord::position, vel = r + FanShotRecord::velocity;
    f32 ease = FanShotRecord::ease_time.get(ctx, r);
    f32 factor = step;
    if (ease > age) factor = fmul(fmul(fsub(1.0f, fdiv(age, ease)), fan_shot_ease_factor), step);
    call(ctx, func_002ACFD0, self, d, vel, factor);
    for (u32 w = 0; w < 12; w += 4) st_f(ctx, pos + w, fadd(ld_f(ctx, pos + w), ld_f(ctx, d + w)));  // no poll: x, y, z
    call(ctx, cosf, self, fmul(fdiv(age, 180.0f), 3.1415927f));
    f32 bob = ret_f_of(ctx);
    modes_c_vec(ctx, p, ld_f(ctx, pos), fadd(ld_f(ctx, pos + 4), fmul(fan_shot_bob, bob)), ld_f(ctx, pos + 8), 1.0f);
    modes_c_place_at(ctx, obj, p, k, self);
    u32 slot = FanShotRecord::slot.get(ctx, r);
    if (slot != 0) {
        st128(ctx, slot + HitVolume::position, ld128(ctx, p));
        if (k.marks_slot) HitVolume::disabled.set(ctx, slot, 0);
        if (HitVolume::hit_b.get(ctx, slot) != 0) {
            modes_c_vec(ctx, point, 0.0f, 0.0f, 0.0f, 1.0f);
            call(ctx, func_001481D0, self, angles, point, vel);
            call(ctx, k.default_identity, self, h);
            call(ctx, k.rotate_y, self, h, angles);
            call(ctx, k.copy, self, m, h);
            st128(ctx, m + 48, ld128(ctx, pos));
            modes_c_impact(ctx, m, self);
            call(ctx, func_001E8040, self, mode, ld<u32>(ctx, k.fan_sound_at));
            call(ctx, func_001E8010, self, mode, ld<u32>(ctx, k.fan_sound));
            return modes_c_fan_shot_stop(ctx, r, self);
        }
        if (call(ctx, func_003199D0, self, slot + HitVolume::records) != 0) return modes_c_fan_shot_stop(ctx, r, self);
    }
    f32 lifetime = FanShotRecord::lifetime.get(ctx, r);
    if (!(fsub(lifetime, fan_shot_end_window) > age))
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_parameter, self, 1u, 0u);
    if (lifetime > age) return;
    modes_c_fan_shot_stop(ctx, r, self);
}

// func_00330F20(record, mode, f12 step): the per-frame step; the Japanese step clears the slot's
// byte +529 each time it moves the slot.
GUEST_FUNCTION_EU(0x00330F20, 0x540, func_00330F20) { fan_shot_step(ctx, modes_c_shots_eu, self); }
GUEST_FUNCTION_JP(0x00335F00, 0x550, func_00330F20) { fan_shot_step(ctx, modes_c_shots_jp, self); }

}  // namespace guest
