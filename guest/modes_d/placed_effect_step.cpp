// The placed effect record's per-frame step: a ray growing from the placement along its +z axis,
// snapped short of slot contacts, stopped short of stage walls, its slot kept at the tip and
// restarted at a fixed period, impacts limited by a cool-down, and the fade's shrinking end.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
constexpr u32 placed_step_length_parameter = 5;
constexpr f32 placed_step_fade_time = 30.0f, placed_step_cool_down = 20.0f, placed_step_wall_margin = 0.1f,
              placed_step_min_move = 0.01f;
}  // namespace

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE_EU(func_00180BE0);  // scale a matrix by a Vector4
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator

// The point at distance d along the placement's +z axis.
static void placed_step_at(GuestContext* ctx, u32 r, f32 d, u32 out, u32 scratch, u32 ra) {
    modes_d_vec(ctx, scratch, 0.0f, 0.0f, d, 1.0f);
    call(ctx, func_002ACE80, ra, out, scratch, r + PlacedEffectRecord::placement);
}

// The xyz length of a - b through the game's length routine.
static f32 placed_step_distance(GuestContext* ctx, u32 a, u32 b, u32 scratch, u32 ra) {
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, scratch + k, fsub(ld_f(ctx, a + k), ld_f(ctx, b + k)));  // no poll: x, y, z
    st_f(ctx, scratch + 12, 1.0f);
    call(ctx, func_002AD340, ra, scratch);
    return ret_f_of(ctx);
}

// The step of func_00336050(record, mode, f12 step) over a release's wall rule. A record without a
// slot reads its contact and busy bytes as 0; a pulse period of 0.0 or less gives no pulse (the
// loop could never end).
static void placed_step(GuestContext* ctx, bool tagged_walls, u32 self) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 obj = PlacedEffectRecord::object.get(ctx, r);
    if (PlacedEffectRecord::state.get(ctx, r) == 0 || obj == 0) return;
    if (vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_busy, self) == 0) {
        PlacedEffectRecord::state.set(ctx, r, 0);
        PlacedEffectRecord::object.set(ctx, r, 0);
        return;
    }
    Frame f(ctx, 0x200);
    u32 scale = f.at(0x00), sm = f.at(0x10), smc = f.at(0x50), prod = f.at(0x90), out = f.at(0xD0),
        p = f.at(0x110), h = f.at(0x120), scratch = f.at(0x130), impact_point = f.at(0x170), slot_m = f.at(0x180), hit = f.at(0x1C0);
    const u32 s0 = r + PlacedEffectRecord::placement + 48;
    f32 k = 1.0f;
    if (PlacedEffectRecord::phase.get(ctx, r) == 2) {
        f32 timer = fsub(PlacedEffectRecord::fade_timer.get(ctx, r), dt);
        PlacedEffectRecord::fade_timer.set(ctx, r, timer);
        if (timer <= 0.0f) return modes_d_placed_release(ctx, r, self);
        k = fdiv(timer, placed_step_fade_time);
        modes_d_vec(ctx, scale, k, k, 1.0f, 1.0f);
        call(ctx, func_0013AEA0, self, sm);
        call(ctx, func_00180BE0, self, sm, scale);
        call(ctx, func_0013ADA0, self, smc, sm);
        call(ctx, func_002ABB90, self, prod, smc, r + PlacedEffectRecord::placement);
        call(ctx, func_002AC130, self, out);
        for (u32 q = 0; q < 64; q += 16) st128(ctx, out + q, ld128(ctx, prod + q));  // no poll: four rows
        vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_place, self, out);
    }
    u32 slot = PlacedEffectRecord::slot.get(ctx, r);
    u32 owner = vcall(ctx, GameMode::owner.get(ctx, mode), FighterCombat::vtable_offset, FighterCombat::slot_pool_owner,
                      self);
    if (owner != 0 && slot != 0) mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
    placed_step_at(ctx, r, PlacedEffectRecord::tip.get(ctx, r), p, scratch, self);
    bool impact = false;
    u8 contact = slot != 0 ? HitVolume::hit_b.get(ctx, slot) : 0;
    if (contact != 0) {
        f32 l = placed_step_distance(ctx, slot + HitVolume::contact, s0, scratch, self);
        f32 u = fmul((f32)call(ctx, func_00194460, self), 2.3283064e-10f);
        f32 tip = fsub(l, fadd(0.1f, fmul(0.9f, u)));
        PlacedEffectRecord::tip.set(ctx, r, tip);
        placed_step_at(ctx, r, tip, impact_point, scratch, self);
        impact = true;
        f32 w = fmul(fdiv(dt, 2.0f), 0.5f);
        if (w < 0.0f) w = 0.0f;
        if (w > 1.0f) w = 1.0f;
        PlacedEffectRecord::length.set(
            ctx, r, fadd(fmul(PlacedEffectRecord::length.get(ctx, r), fsub(1.0f, w)), fmul(tip, w)));
    } else {
        PlacedEffectRecord::length.set(ctx, r, PlacedEffectRecord::tip.get(ctx, r));
    }
    vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_parameter, self, placed_step_length_parameter,
          r + PlacedEffectRecord::length.offset);
    u8 busy = slot != 0 ? HitVolume::active.get(ctx, slot) : 0;
    if (contact == 0 && busy != 0)
        PlacedEffectRecord::tip.set(ctx, r, fadd(PlacedEffectRecord::tip.get(ctx, r),
                                                 fmul(fmul(dt, PlacedEffectRecord::speed.get(ctx, r)), k)));
    placed_step_at(ctx, r, PlacedEffectRecord::tip.get(ctx, r), h, scratch, self);
    if (placed_step_distance(ctx, p, h, scratch, self) > placed_step_min_move) {
        if (modes_d_stage_blocks(ctx, p, h, hit, tagged_walls, self)) {
            f32 tip = fsub(placed_step_distance(ctx, hit, s0, scratch, self), placed_step_wall_margin);
            PlacedEffectRecord::tip.set(ctx, r, tip);
            placed_step_at(ctx, r, tip, h, scratch, self);
            st128(ctx, impact_point, ld128(ctx, h));
            impact = true;
        }
    }
    if (slot != 0) {
        for (u32 q = 0; q < 64; q += 16) st128(ctx, slot_m + q, ld128(ctx, slot + HitVolume::transform + q));  // no poll: four rows
        st128(ctx, slot_m + 48, ld128(ctx, h));
        for (u32 q = 0; q < 64; q += 16) st128(ctx, slot + HitVolume::transform + q, ld128(ctx, slot_m + q));  // no poll: four rows
        HitVolume::hit_b.set(ctx, slot, 0);
    }
    if (PlacedEffectRecord::phase.get(ctx, r) != 2) {
        f32 period = PlacedEffectRecord::pulse_period.get(ctx, r);
        f32 clock = fadd(PlacedEffectRecord::pulse_clock.get(ctx, r), dt);
        PlacedEffectRecord::pulse_clock.set(ctx, r, clock);
        while (period > 0.0f && clock >= period) {
            poll(ctx);
            clock = fsub(clock, period);
            PlacedEffectRecord::pulse_clock.set(ctx, r, clock);
            if (slot != 0) vcall(ctx, slot, modes_d_slot_vtable, modes_d_slot_start, self);
        }
    }
    if (impact && PlacedEffectRecord::cool_down.get(ctx, r) <= 0.0f) {
        PlacedEffectRecord::cool_down.set(ctx, r, fadd(PlacedEffectRecord::cool_down.get(ctx, r), placed_step_cool_down));
        for (u32 q = 0; q < 48; q += 16) st128(ctx, slot_m + q, ld128(ctx, r + PlacedEffectRecord::placement + q));  // no poll: three rows
        st128(ctx, slot_m + 48, ld128(ctx, impact_point));
        modes_d_impact(ctx, slot_m, self);
        call(ctx, func_001E8040, self, mode, (u32)PlacedEffectRecord::first_sound.get(ctx, r));
        call(ctx, func_001E8010, self, mode, (u32)PlacedEffectRecord::second_sound.get(ctx, r));
    }
    f32 cool = PlacedEffectRecord::cool_down.get(ctx, r);
    PlacedEffectRecord::cool_down.set(ctx, r, cool <= 0.0f ? 0.0f : fsub(cool, dt));
}

GUEST_FUNCTION_EU(0x00336050, 0xE40, func_00336050) { placed_step(ctx, false, self); }
// The Japanese step lets faces of kinds 2 and 5 pass and sets off their tagged stage parts. It
// takes the European size: no Japanese neighbour of it is placed.
GUEST_FUNCTION_JP(0x0033B180, 0xE40, func_00336050) { placed_step(ctx, true, self); }

}  // namespace guest
