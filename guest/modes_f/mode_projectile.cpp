// Two member records of several mode classes: a projectile flown level from the owner's position
// along its facing with a slot of the owner's pool, finished by the slot's hit or by time, and a
// row of ten objects placed in front of the owner.
#include "guest/modes_a/mode_slot.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE(func_0013AEA0);  // identity rotation
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // set row 3
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // translation row reset
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector by matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // take a ModeSlot from a pool
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // place a slot
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // a slot's point record
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object placed by a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: second sound

namespace {

namespace P = ModeProjectile;


// T(p): the identity with row 3 = p, into `out`.
void projectile_translation(GuestContext* ctx, u32 out, u32 p, u32 ra) {
    Frame f(ctx, 0x40);
    call(ctx, func_0013AEA0, ra, f.at(0));
    call(ctx, func_00164B80, ra, f.at(0), p);
    call(ctx, func_0013ADA0, ra, out, f.at(0));
}

// The owner's matrix without its translation, into `out`.
void projectile_facing(GuestContext* ctx, u32 owner, u32 out, u32 ra) {
    call(ctx, func_0013ADA0, ra, out, ld<u32>(ctx, owner + 912));
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, out));
}

}  // namespace

// $a1 the object type, $a2 and $a3 the sound ids, $f12 the slot height.
GUEST_FUNCTION_EU(0x0034CAF0, 0xB0, func_0034CAF0) {
    u32 r = arg<0>(ctx);
    P::active.set(ctx, r, 0);
    P::timer.set(ctx, r, 0.0f);
    P::object.set(ctx, r, 0);
    P::owner.set(ctx, r, 0);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx), in3 = arg<3>(ctx);
    const f32 fin0 = arg_f<0>(ctx);
    call(ctx, func_002AC130, self, r + P::orientation);
    modes_f_vec(ctx, r + P::start, 0.0f, 0.0f, 0.0f, 1.0f);
    modes_f_vec(ctx, r + P::direction, 0.0f, 0.0f, 0.0f, 1.0f);
    P::type.set(ctx, r, (u16)in1);
    P::height.set(ctx, r, fin0);
    P::sound_a.set(ctx, r, in2);
    P::sound_b.set(ctx, r, in3);
}

void mode_projectile_stop(GuestContext* ctx, u32 r, u32 ra) {
    if (P::active.get(ctx, r) == 0) return;
    u32 slot = P::slot.get(ctx, r);
    if (slot != 0) {
        vcall(ctx, slot, ModeSlot::vtable.offset, 20, ra);
        P::slot.set(ctx, r, 0);
    }
    u32 object = P::object.get(ctx, r);
    if (object != 0 && vcall(ctx, object, 144, 96, ra) != 0) {
        vcall(ctx, object, 144, 88, ra);
        P::object.set(ctx, r, 0);
    }
    P::owner.set(ctx, r, 0);
    P::timer.set(ctx, r, 0.0f);
    P::active.set(ctx, r, 0);
}

GUEST_FUNCTION_EU(0x0034C6D0, 0x90, func_0034C6D0) { mode_projectile_stop(ctx, arg<0>(ctx), self); }

// $a1 the owner.
GUEST_FUNCTION_EU(0x0034C760, 0x390, func_0034C760) {
    u32 r = arg<0>(ctx), owner = arg<1>(ctx);
    call(ctx, func_0034C6D0, self, r);
    P::owner.set(ctx, r, owner);
    modes_f_words(ctx, r + P::start, ld<u32>(ctx, owner + 912) + 48, 16);
    projectile_facing(ctx, owner, r + P::orientation, self);
    Frame f(ctx, 0xD0);
    u32 axis = f.at(0x00), s0 = f.at(0x10), placed = f.at(0x50), g = f.at(0x90);
    modes_f_vec(ctx, axis, 0.0f, 0.0f, 1.0f, 1.0f);
    call(ctx, func_002ACE80, self, r + P::direction, axis, r + P::orientation);
    projectile_translation(ctx, s0, r + P::start, self);
    u32 object = modes_create(ctx, owner, P::type.get(ctx, r), 0, BattleState::second_node, self);
    P::object.set(ctx, r, object);
    if (object != 0) {
        call(ctx, func_002ABB90, self, placed, r + P::orientation, s0);
        vcall(ctx, object, 144, 116, self, placed);
    }
    u32 pool = vcall(ctx, owner, ModeManager::vtable.offset, 208, self);
    if (pool != 0) {
        u32 slot = call(ctx, func_00318060, self, pool);
        P::slot.set(ctx, r, slot);
        modes_e_slot_params_copy(ctx, slot + ModeSlot::info, pool + 30160);
        modes_f_words(ctx, g, s0, 64);
        st_f(ctx, g + 52, fadd(ld_f(ctx, g + 52), P::height.get(ctx, r)));
        call(ctx, func_00319D70, self, slot, r + P::start, ld_f(ctx, pool + 30272));
        modes_f_words(ctx, call(ctx, func_00319D60, self, slot) + 16, g + 48, 16);
        modes_f_words(ctx, slot + 560, g, 64);
    }
    P::timer.set(ctx, r, 0.0f);
    P::active.set(ctx, r, 1);
}

// $a1 the mode that holds the record, $f12 the step.
GUEST_FUNCTION_EU(0x0034C3E0, 0x2F0, func_0034C3E0) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    if (P::active.get(ctx, r) == 0) return;
    P::timer.set(ctx, r, fadd(P::timer.get(ctx, r), step));
    u32 slot = P::slot.get(ctx, r);
    Frame f(ctx, 0x110);
    u32 a = f.at(0x00), pos = f.at(0x40), b = f.at(0x50), w = f.at(0x90), e = f.at(0xD0);
    if (slot != 0 && ld<u8>(ctx, slot + 501) != 0) {
        call(ctx, func_002AC130, self, a);
        modes_f_words(ctx, a, r + P::orientation, 64);
        call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, ld<u32>(ctx, battle_state_ptr)), a, 43u, 0u);
        call(ctx, func_001E8040, self, mode, P::sound_a.get(ctx, r));
        call(ctx, func_001E8010, self, mode, P::sound_b.get(ctx, r));
        call(ctx, func_0034C6D0, self, r);
        return;
    }
    f32 d = fmul(4.0f, P::timer.get(ctx, r));
    u32 s = r + P::start, dir = r + P::direction;
    modes_f_vec(ctx, pos, fadd(ld_f(ctx, s), fmul(d, ld_f(ctx, dir))), ld_f(ctx, s + 4),
                   fadd(ld_f(ctx, s + 8), fmul(d, ld_f(ctx, dir + 8))), 1.0f);
    projectile_translation(ctx, b, pos, self);
    call(ctx, func_002ABB90, self, w, r + P::orientation, b);
    u32 object = P::object.get(ctx, r);
    if (object != 0) vcall(ctx, object, 144, 116, self, w);
    modes_f_words(ctx, e, b, 64);
    st_f(ctx, e + 52, fadd(ld_f(ctx, e + 52), P::height.get(ctx, r)));
    if (slot != 0) {
        modes_f_words(ctx, slot + 48, slot + 608, 16);
        modes_f_words(ctx, slot + 560, e, 64);
    }
    if (P::timer.get(ctx, r) > 60.0f && P::active.get(ctx, r) != 0) call(ctx, func_0034C6D0, self, r);
}

GUEST_FUNCTION_EU(0x0034CDA0, 0x10, func_0034CDA0) {
    u32 row = arg<0>(ctx);
    ModeObjectRow::first.set(ctx, row, (u16)arg<1>(ctx));
    ModeObjectRow::other.set(ctx, row, (u16)arg<2>(ctx));
    ModeObjectRow::code.set(ctx, row, arg<3>(ctx));
}

// $a1 the owner: ten objects 22.0 apart along its facing, level with it.
GUEST_FUNCTION_EU(0x0034CBA0, 0x200, func_0034CBA0) {
    u32 row = arg<0>(ctx), owner = arg<1>(ctx);
    Frame f(ctx, 0x130);
    u32 p0 = f.at(0x00), rot = f.at(0x10), axis = f.at(0x50), d = f.at(0x60), pos = f.at(0x70), t = f.at(0x80),
        placed = f.at(0xC0), index = f.at(0x100);
    modes_f_words(ctx, p0, ld<u32>(ctx, owner + 912) + 48, 16);
    projectile_facing(ctx, owner, rot, self);
    modes_f_vec(ctx, axis, 0.0f, 0.0f, 1.0f, 1.0f);
    call(ctx, func_002ACE80, self, d, axis, rot);
    for (u32 i = 0; i < 10; ++i) {
        poll(ctx);
        u32 type = i == 0 ? ModeObjectRow::first.get(ctx, row) : ModeObjectRow::other.get(ctx, row);
        u32 object = modes_create(ctx, owner, type, 0, BattleState::second_node, self);
        if (object == 0) continue;
        f32 k = fmul(22.0f, cvt_s_w((s32)i));
        modes_f_vec(ctx, pos, fadd(ld_f(ctx, p0), fmul(k, ld_f(ctx, d))), ld_f(ctx, p0 + 4),
                       fadd(ld_f(ctx, p0 + 8), fmul(k, ld_f(ctx, d + 8))), 1.0f);
        projectile_translation(ctx, t, pos, self);
        call(ctx, func_002ABB90, self, placed, rot, t);
        vcall(ctx, object, 144, 116, self, placed);
        st_f(ctx, index, cvt_s_w((s32)i));
        vcall(ctx, object, 144, 104, self, ModeObjectRow::code.get(ctx, row), index);
    }
}

}  // namespace guest
