// The barrage shot: its construction and set-up, the spawn of its object and slot at a matrix,
// and the barrage mode's single launch at a random offset and tilt in front of the fighter.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE_EU(func_00147B10);  // the origin carried by a matrix
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // slot position and radius
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // 32-bit random draw
GUEST_DECLARE(func_0013AEA0);  // the default identity
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation row set
GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity
GUEST_DECLARE_EU(func_00180B40);  // rotation about X
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product

namespace {
constexpr u32 k_barrage_start_distance = 0x004B42B0, k_barrage_start_speed = 0x004B42B8;
}  // namespace

void barrage_shot_release(GuestContext* ctx, u32 shot, u32 ra) {
    modes_e_release_slot_object(ctx, BarrageShot::slot.addr(shot), BarrageShot::object.addr(shot), ra);
    BarrageShot::active.set(ctx, shot, 0);
}

void barrage_shot_construct(GuestContext* ctx, u32 shot, u32 ra) {
    BarrageShot::active.set(ctx, shot, 0);
    BarrageShot::fighter.set(ctx, shot, 0);
    BarrageShot::object.set(ctx, shot, 0);
    call(ctx, func_002AC130, ra, shot + BarrageShot::placement);
    modes_e_unit_point(ctx, shot + BarrageShot::position);
    BarrageShot::slot.set(ctx, shot, 0);
    BarrageShot::distance.set(ctx, shot, 0.0f);
    BarrageShot::speed.set(ctx, shot, 0.0f);
    BarrageShot::contact.set(ctx, shot, 0);
    BarrageShot::contact_time.set(ctx, shot, 0);
    BarrageShot::hit_sound_at.set(ctx, shot, -1);
    BarrageShot::hit_sound.set(ctx, shot, -1);
    BarrageShot::stage_sound_at.set(ctx, shot, -1);
    BarrageShot::stage_sound.set(ctx, shot, -1);
    BarrageShot::stage_kind.set(ctx, shot, 0);
    BarrageShot::second_kind.set(ctx, shot, 0);
    BarrageShot::kind.set(ctx, shot, 0);
}

// Nothing the shot holds is released here; the distance, speed and slot words are left.
void barrage_shot_setup(GuestContext* ctx, u32 shot, const u32 (&ids)[3], const u32 (&sounds)[4], u32 ra) {
    BarrageShot::active.set(ctx, shot, 0);
    BarrageShot::fighter.set(ctx, shot, 0);
    BarrageShot::object.set(ctx, shot, 0);
    call(ctx, func_002AC130, ra, shot + BarrageShot::placement);
    modes_e_unit_point(ctx, shot + BarrageShot::position);
    BarrageShot::contact.set(ctx, shot, 0);
    BarrageShot::contact_time.set(ctx, shot, 0);
    BarrageShot::stage_kind.set(ctx, shot, (u16)ids[0]);
    BarrageShot::second_kind.set(ctx, shot, (u16)ids[1]);
    BarrageShot::kind.set(ctx, shot, (u16)ids[2]);
    BarrageShot::hit_sound_at.set(ctx, shot, (s32)sounds[0]);
    BarrageShot::hit_sound.set(ctx, shot, (s32)sounds[1]);
    BarrageShot::stage_sound_at.set(ctx, shot, (s32)sounds[2]);
    BarrageShot::stage_sound.set(ctx, shot, (s32)sounds[3]);
}

namespace {

// A draw read as unsigned, times 2^-32: 0 to 1.0 (0xFFFFFFFF rounds to 1.0).
f32 barrage_fraction(GuestContext* ctx, u32 ra) {
    u32 draw = call(ctx, func_00194460, ra);
    return fmul((f32)draw, 2.3283064e-10f);
}
f32 barrage_bits(u32 b) {
    f32 f;
    __builtin_memcpy(&f, &b, 4);
    return f;
}
}  // namespace

GUEST_FUNCTION_EU(0x00347420, 0x80, func_00347420) {
    u32 o = arg<0>(ctx);
    barrage_shot_construct(ctx, o, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00346270, 0xD0, func_00346270) {
    const u32 ids[3] = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)};
    const u32 sounds[4] = {arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), arg<7>(ctx)};
    barrage_shot_setup(ctx, arg<0>(ctx), ids, sounds, self);
}

GUEST_FUNCTION_EU(0x00345F20, 0x350, func_00345F20) {
    u32 shot = arg<0>(ctx), fighter = arg<1>(ctx), matrix = arg<2>(ctx), params = arg<3>(ctx);
    f32 time = arg_f<0>(ctx);
    if (BarrageShot::active.get(ctx, shot) != 0) barrage_shot_release(ctx, shot, self);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    u32 object = vcall(ctx, fighter, ModesFFighter::vtable_offset, ModesFFighter::slot_create, self,
                       (u32)BarrageShot::kind.get(ctx, shot), 0u, BattleState::faded_owner.get(ctx, battle), battle + BattleState::second_node);
    BarrageShot::object.set(ctx, shot, object);
    if (object == 0) return;
    BarrageShot::fighter.set(ctx, shot, fighter);
    modes_e_copy64(ctx, shot + BarrageShot::placement, matrix);
    call(ctx, func_00147B10, self, shot + BarrageShot::position, matrix);
    BarrageShot::distance.set(ctx, shot, ld_f(ctx, k_barrage_start_distance));
    BarrageShot::speed.set(ctx, shot, ld_f(ctx, k_barrage_start_speed));
    BarrageShot::contact.set(ctx, shot, 0);
    BarrageShot::contact_time.set(ctx, shot, 0);
    Frame f(ctx, 0x20);
    u32 colour = f.at(0), row = f.at(0x10);
    vcall(ctx, object, 144, 116, self, matrix);
    st_f(ctx, colour, 1.0f);
    st_f(ctx, colour + 4, 1.0f);
    st_f(ctx, colour + 8, 1.0f);
    st_f(ctx, colour + 12, 1.0f);
    vcall(ctx, object, 144, 104, self, 3u, colour);
    vcall(ctx, object, 144, 100, self, time);
    u32 pool = vcall(ctx, fighter + ModesFFighter::manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner,
                     self);
    if (pool != 0) {
        u32 slot = call(ctx, func_00318060, self, pool);
        BarrageShot::slot.set(ctx, shot, slot);
        modes_e_slot_params_copy(ctx, slot + ModeSlot::info, params != 0 ? params : pool + FighterCombat::template_info);
        // The slot sits at the placement's translation row as stored, with the pool's radius.
        st128(ctx, row, ld128(ctx, shot + BarrageShot::placement + 48));
        call(ctx, func_00319D70, self, slot, row, ld_f(ctx, pool + 30272));
        modes_e_copy64(ctx, slot + HitVolume::transform, shot + BarrageShot::placement);
    }
    BarrageShot::active.set(ctx, shot, 1);
}

GUEST_FUNCTION_EU(0x00346B20, 0x290, func_00346B20) {
    u32 mode = arg<0>(ctx), fighter = arg<1>(ctx);
    Frame f(ctx, 0x1A0);
    u32 w = f.at(0), t0 = f.at(0x40), t = f.at(0x80), r0 = f.at(0xC0), r = f.at(0x100), m1 = f.at(0x140);
    u32 p = f.at(0x180), angle_at = f.at(0x190);
    call(ctx, func_002AC130, self, w);
    modes_e_copy64(ctx, w, ModesFFighter::world.get(ctx, fighter));
    f32 u1 = barrage_fraction(ctx, self), u2 = barrage_fraction(ctx, self), u3 = barrage_fraction(ctx, self);
    st_f(ctx, p, fadd(-5.0f, fmul(10.0f, u2)));
    st_f(ctx, p + 4, -70.0f);
    st_f(ctx, p + 8, fadd(fmul(-10.0f, u1), -30.0f));
    st_f(ctx, p + 12, 1.0f);
    call(ctx, func_0013AEA0, self, t0);
    call(ctx, func_00164B80, self, t0, p);
    call(ctx, func_0013ADA0, self, t, t0);
    f32 angle = fmul(fneg(fadd(0.25f, fmul(u3, barrage_bits(0x3D4CCCD0)))), barrage_bits(0x40490FDB));
    st_f(ctx, angle_at, angle);
    call(ctx, func_0013AEA0, self, r0);
    call(ctx, func_00180B40, self, r0, angle_at);
    call(ctx, func_0013ADA0, self, r, r0);
    // Row vectors: rotated by R, moved by the offset, then carried into the fighter's frame.
    call(ctx, func_002ABB90, self, m1, r, t);
    u32 m = t0;  // the offset's default matrix is no longer needed
    call(ctx, func_002ABB90, self, m, m1, w);
    call(ctx, func_00345F20, self, mode + 144, fighter, m, 0u, 0.0f);
}

}  // namespace guest
