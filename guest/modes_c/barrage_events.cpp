// The barrage mode's events and hit hook: handed objects start straight or homing shots or are
// filed in the holder or the ring; a hit with code 1 bursts four objects on the hit fighter's body
// and starts two of its gauge timers.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
namespace Shot = BarrageShotRecord;
constexpr u32 barrage_straight_speed = 0x004B4278, barrage_homing_speed = 0x004B4298;
constexpr u32 barrage_tilt_free = 0x004FFF40, barrage_tilt_target = 0x004FFF3C;  // gp-30768, gp-30772: radians
constexpr u32 barrage_burst_time = 0x004B4280, barrage_burst_bones = 0x004B8CC0;  // u16 x 12
constexpr u16 barrage_burst_id = 490;
constexpr u32 barrage_manager_placement = 912, barrage_fighter_colour = 34656;
}  // namespace

GUEST_DECLARE_EU(func_00180B40);  // rotate a matrix about X
GUEST_DECLARE_EU(func_00147B10);  // a matrix's z axis
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // a model part's body record by id
GUEST_DECLARE_EU(func_0031E4A0);  // GaugeRecord timed flag set
GUEST_DECLARE2(func_001E72D0, 0x001E72D0, 0x001E8CC0);  // ring store

// The manager's rotation: its placement with row 3 (0, 0, 0, 1.0).
static void barrage_manager_rotation(GuestContext* ctx, u32 mode, u32 out, u32 scratch, u32 ra) {
    call(ctx, func_0013ADA0, ra, scratch, ld<u32>(ctx, GameMode::owner.get(ctx, mode) + barrage_manager_placement));
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, scratch));
    call(ctx, func_0013ADA0, ra, out, scratch);
}

// The identity turned about X by the angle at `angle`, copied.
static void barrage_tilt(GuestContext* ctx, u32 out, u32 angle, u32 scratch, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    call(ctx, func_00180B40, ra, scratch, angle);
    call(ctx, func_0013ADA0, ra, out, scratch);
}

static u32 barrage_free_homing(GuestContext* ctx, u32 mode) {
    for (u32 i = 0; i < BarrageMode::homing_count; ++i) {
        poll(ctx);
        u32 r = mode + BarrageMode::homing + Shot::homing_size * i;
        if (Shot::active.get(ctx, r) == 0) return r;
    }
    return 0;
}

// func_0032F910(mode, object, code): the event handler.
GUEST_FUNCTION_EU(0x0032F910, 0x4C0, func_0032F910) {
    u32 mode = arg<0>(ctx), obj = arg<1>(ctx);
    u16 code = (u16)arg<2>(ctx);
    u32 manager = GameMode::owner.get(ctx, mode);
    Frame f(ctx, 0x170);
    u32 r0 = f.at(0x00), x = f.at(0x40), a = f.at(0x80), v = f.at(0xC0), scratch = f.at(0xD0), p = f.at(0x110),
        unit = f.at(0x150);
    if (code == 492 || code == 491 || code == 490) {
        call(ctx, func_001E72D0, self, mode + BarrageMode::ring, obj, 1u);
    } else if (code == 477) {
        call(ctx, func_001E7530, self, mode + BarrageMode::holder, obj, 0u);
    } else if (code == 493 || code == 480) {
        u32 r = barrage_free_homing(ctx, mode);
        if (r == 0) return;
        u32 target = 0;
        if (code == 480) {
            if (u32 fighter = GameMode::fighter.get(ctx, mode)) target = Fighter::opponent.get(ctx, fighter);
        }
        barrage_tilt(ctx, x, code == 493 ? barrage_tilt_free : barrage_tilt_target, scratch, self);
        barrage_manager_rotation(ctx, mode, r0, scratch, self);
        call(ctx, func_002ABB90, self, a, x, r0);
        if (code == 493) {
            modes_c_vec(ctx, unit, 0.0f, 0.0f, ld_f(ctx, barrage_homing_speed), 1.0f);
            call(ctx, func_001064F8, self, v, a, unit);
        } else {
            call(ctx, func_00147B10, self, v, a);
        }
        // The object tilted in its own frame.
        call(ctx, func_002ABB90, self, scratch, x, obj);
        call(ctx, func_002AC130, self, p);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, p + k, ld128(ctx, scratch + k));  // no poll: four rows
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_place, self, p);
        call(ctx, func_0032E700, self, r, obj, manager, v, target);
    } else if (code == 475) {
        u32 r = 0;
        for (u32 i = 0; i < BarrageMode::straight_count && r == 0; ++i) {
            poll(ctx);
            u32 s = mode + BarrageMode::straight + Shot::straight_size * i;
            if (Shot::active.get(ctx, s) == 0) r = s;
        }
        if (r == 0) {
            vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_release, self);
            return;
        }
        barrage_manager_rotation(ctx, mode, r0, scratch, self);
        modes_c_vec(ctx, unit, 0.0f, 0.0f, ld_f(ctx, barrage_straight_speed), 1.0f);
        call(ctx, func_001064F8, self, v, r0, unit);
        call(ctx, func_0032F4B0, self, r, obj, manager, v);
    } else {
        call(ctx, func_001E8090, self, mode, obj, (u32)code);
    }
}

// func_0032DE80(mode, fighter, code): the fighter-hit hook: code 1 bursts on the hit fighter.
GUEST_FUNCTION_EU(0x0032DE80, 0xD0, func_0032DE80) {
    u32 mode = arg<0>(ctx), fighter = arg<1>(ctx);
    if ((arg<2>(ctx) & 0xFFFF) != 1) return;
    f32 d = ld_f(ctx, barrage_burst_time);
    call(ctx, func_0032DF50, self, mode + BarrageMode::burst, GameMode::owner.get(ctx, mode), fighter, d);
    call(ctx, func_0031E4A0, self, fighter + Fighter::gauge, 1u, d);
    if (d > 0.0f) {
        modes_c_vec(ctx, fighter + barrage_fighter_colour, 1.0f, 0.5f, 0.5f, 1.0f);
        call(ctx, func_0031E4A0, self, fighter + Fighter::gauge, 2u, d);
    }
}

// func_0032DF50(burst, manager, fighter, f12 duration): four objects on random body parts, each
// told 4.0 and the duration and placed within 3.0 of its part.
GUEST_FUNCTION_EU(0x0032DF50, 0x270, func_0032DF50) {
    u32 b = arg<0>(ctx), manager = arg<1>(ctx), fighter = arg<2>(ctx);
    f32 d = arg_f<0>(ctx);
    Frame f(ctx, 0xA0);
    u32 four = f.at(0x00), dur = f.at(0x04), off = f.at(0x10), m = f.at(0x20), p = f.at(0x60);
    st_f(ctx, four, 4.0f);
    st_f(ctx, dur, d);
    for (u32 n = 0; n < 4; ++n) {
        poll(ctx);
        u32 draw = call(ctx, func_00194460, self);
        u16 id = ld<u16>(ctx, barrage_burst_bones + 2 * remu32(draw, 12));
        u32 body = call(ctx, func_00158A30, self, fighter + Fighter::display_part, (u32)id);
        u32 obj = modes_create(ctx, manager, barrage_burst_id, body, BattleState::second_node, self);
        st<u32>(ctx, b + 4, obj);
        if (obj == 0) continue;
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_parameter, self, 12u, four);
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_parameter, self, 13u, dur);
        f32 u[3];
        for (f32& x : u) x = fmul((f32)call(ctx, func_00194460, self), 2.3283064e-10f);  // no poll: three draws
        modes_c_vec(ctx, off, fadd(-3.0f, fmul(6.0f, u[2])), fadd(-3.0f, fmul(6.0f, u[1])), fadd(-3.0f, fmul(6.0f, u[0])), 1.0f);
        call(ctx, func_0013AEA0, self, m);
        call(ctx, func_00164B80, self, m, off);
        call(ctx, func_0013ADA0, self, p, m);
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_place, self, p);
    }
    st<u32>(ctx, b, 0);
    st<u32>(ctx, b + 8, fighter);
}

}  // namespace guest
