// The anchored effect record: its start at a placement the stage does not block, its per-frame
// step (homing on the anchor, fading over the last tenth of its lifetime, ending on the stage, on
// a slot contact or with its lifetime) and its release.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
constexpr u32 anchored_impact_id = 43;
constexpr u32 anchored_colour_parameter = 3;
constexpr u32 anchored_anchor_vtable = 12, anchored_anchor_matrix = 40;  // the anchor's Matrix4 by value
constexpr u32 anchored_angle_vtable = 4, anchored_angle_value = 8;
constexpr u32 anchored_template_radius = 30272;
}  // namespace

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector times a factor
GUEST_DECLARE_EU(func_0023DCD0);  // stage segment query
GUEST_DECLARE2(func_0023E970, 0x0023E970, 0x002418A0);  // a stage part set off at a point
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object placed by a matrix
GUEST_DECLARE_EU(func_00156670);  // four-vector record from three points
GUEST_DECLARE_EU(func_001479C0);  // heading of a matrix
GUEST_DECLARE2(func_001481D0, 0x001481D0, 0x001483D0);  // heading from a point to a point
GUEST_DECLARE2(func_0014A5B0, 0x0014A5B0, 0x0014A7B0);  // angle turned toward a target by a bounded step
GUEST_DECLARE(func_0013AE00);  // rotate a matrix about y
GUEST_DECLARE_EU(func_00147B10);  // a matrix's z axis as a point
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // make a type-1 slot

bool modes_d_stage_blocks(GuestContext* ctx, u32 from, u32 to, u32 hit_out, bool tags, u32 ra) {
    Frame f(ctx, 0xA0);
    u32 segment = f.at(0x00), record = f.at(0x30), point = f.at(0x90);
    u32 hit = hit_out != 0 ? hit_out : f.at(0x20);
    modes_d_vec(ctx, point, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_00156670, ra, record, point, point, point);
    st<u32>(ctx, record + 64, 0);
    st<u16>(ctx, record + 68, 0);
    st<u16>(ctx, record + 70, 0);
    for (u32 c = 72; c <= 80; c += 4) st<u32>(ctx, record + c, 0x7F7F7F7F);  // no poll: three colours of 0.5
    st128(ctx, segment, ld128(ctx, from));
    st128(ctx, segment + 16, ld128(ctx, to));
    modes_d_vec(ctx, hit, 0.0f, 0.0f, 0.0f, 1.0f);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    u32 met = call(ctx, func_0023DCD0, ra, BattleState::stage.get(ctx, battle), segment, hit, record);
    u32 kind = ld<u32>(ctx, record + 64) & 15;
    if (met == 0 || kind == 3 || kind == 4) return false;
    if (!tags || (kind != 2 && kind != 5)) return true;
    u16 tag = ld<u16>(ctx, record + 68);
    if (tag != 255) call(ctx, func_0023E970, ra, BattleState::stage.get(ctx, battle), (u32)tag, hit);
    return false;
}

void modes_d_impact_id(GuestContext* ctx, u32 matrix, u32 id, u32 ra) {
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    call(ctx, func_0023C3F0, ra, BattleState::attachment.get(ctx, battle), matrix, id, 0u);
}

void modes_d_impact(GuestContext* ctx, u32 matrix, u32 ra) { modes_d_impact_id(ctx, matrix, anchored_impact_id, ra); }

// The impact object takes the heading of the step's travel `v`, at the position `pos`.
static void anchored_impact(GuestContext* ctx, u32 pos, u32 v, u32 ra) {
    Frame f(ctx, 0xA0);
    u32 point = f.at(0x00), angles = f.at(0x10), h = f.at(0x20), mi = f.at(0x60);
    modes_d_vec(ctx, point, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_001481D0, ra, angles, point, v);
    call(ctx, func_0013AEA0, ra, h);
    call(ctx, func_0013AE00, ra, h, angles);
    call(ctx, func_0013ADA0, ra, mi, h);
    st128(ctx, mi + 48, ld128(ctx, pos));
    modes_d_impact(ctx, mi, ra);
}

void modes_d_anchored_release(GuestContext* ctx, u32 r, u32 ra) {
    if (u32 obj = AnchoredEffectRecord::object.get(ctx, r)) {
        if (u32 slot = AnchoredEffectRecord::slot.get(ctx, r)) {
            vcall(ctx, slot, modes_d_slot_vtable, modes_d_slot_stop, ra);
            AnchoredEffectRecord::slot.set(ctx, r, 0);
        }
        vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_release, ra);
        AnchoredEffectRecord::object.set(ctx, r, 0);
    }
    AnchoredEffectRecord::state.set(ctx, r, 0);
}

// func_003355F0(record): the release.
GUEST_FUNCTION_EU(0x003355F0, 0x70, func_003355F0) { modes_d_anchored_release(ctx, arg<0>(ctx), self); }

// func_00335660(record, manager, anchor, placement): starts the record unless the stretch of
// 3.0 behind the placement meets the stage, which leaves an impact object there instead.
GUEST_FUNCTION_EU(0x00335660, 0x960, func_00335660) {
    u32 r = arg<0>(ctx), manager = arg<1>(ctx), anchor = arg<2>(ctx), m = arg<3>(ctx);
    if (AnchoredEffectRecord::state.get(ctx, r) != 0) modes_d_anchored_release(ctx, r, self);
    Frame f(ctx, 0x30);
    u32 back = f.at(0x00), point = f.at(0x10), angle = f.at(0x20);
    modes_d_vec(ctx, point, 0.0f, 0.0f, -3.0f, 1.0f);
    call(ctx, func_002ACE80, self, back, point, m);
    if (modes_d_stage_blocks(ctx, back, m + 48, 0, false, self)) {
        modes_d_impact(ctx, m, self);
        modes_d_anchored_release(ctx, r, self);
        return;
    }
    u32 obj = modes_create(ctx, manager, AnchoredEffectRecord::object_id.get(ctx, r), 0, modes_create_unplaced, self);
    AnchoredEffectRecord::object.set(ctx, r, obj);
    if (obj == 0) return;
    AnchoredEffectRecord::state.set(ctx, r, 1);
    AnchoredEffectRecord::age.set(ctx, r, 0.0f);
    AnchoredEffectRecord::phase.set(ctx, r, 1);
    AnchoredEffectRecord::anchor.set(ctx, r, anchor);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, r + AnchoredEffectRecord::placement + k, ld128(ctx, m + k));  // no poll: four rows
    call(ctx, func_001479C0, self, angle, m);
    AnchoredEffectRecord::heading.set(ctx, r, ld_f(ctx, angle));
    vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_place, self, m);
    u32 owner = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (owner == 0) return;
    u32 slot = call(ctx, func_00318060, self, owner);
    AnchoredEffectRecord::slot.set(ctx, r, slot);
    mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
    call(ctx, func_00319D90, self, slot, ld_f(ctx, owner + anchored_template_radius));
    for (u32 k = 0; k < 64; k += 16)  // no poll: four rows
        st128(ctx, slot + HitVolume::transform + k, ld128(ctx, r + AnchoredEffectRecord::placement + k));
}

// func_00334A80(record, mode, f12 step): the per-frame step.
GUEST_FUNCTION_EU(0x00334A80, 0xB70, func_00334A80) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 obj = AnchoredEffectRecord::object.get(ctx, r);
    if (AnchoredEffectRecord::state.get(ctx, r) == 0 || obj == 0) return;
    f32 age = fadd(AnchoredEffectRecord::age.get(ctx, r), dt);
    AnchoredEffectRecord::age.set(ctx, r, age);
    Frame f(ctx, 0x1C0);
    u32 p0 = f.at(0x00), v = f.at(0x10), ma = f.at(0x20), angles = f.at(0x60), h = f.at(0x70), hc = f.at(0xB0),
        fwd = f.at(0xF0), l = f.at(0x100), colour = f.at(0x140);
    const u32 pos = r + AnchoredEffectRecord::position;
    st128(ctx, p0, ld128(ctx, pos));
    modes_d_vec(ctx, v, 0.0f, 0.0f, 1.0f, 1.0f);
    u32 slot = AnchoredEffectRecord::slot.get(ctx, r);
    if (u32 anchor = AnchoredEffectRecord::anchor.get(ctx, r)) {
        vcall_args(ctx, anchor, anchored_anchor_vtable, anchored_anchor_matrix, self, ma, anchor);
        call(ctx, func_001481D0, self, angles, pos, ma + 48);
        vcall(ctx, angles, anchored_angle_vtable, anchored_angle_value, self);
        f32 target = ret_f_of(ctx);
        call(ctx, func_0014A5B0, self, AnchoredEffectRecord::heading.get(ctx, r), target,
             AnchoredEffectRecord::turn_limit.get(ctx, r));
        AnchoredEffectRecord::heading.set(ctx, r, ret_f_of(ctx));
        call(ctx, func_0013AEA0, self, h);
        call(ctx, func_0013AE00, self, h, r + AnchoredEffectRecord::heading.offset);
        call(ctx, func_0013ADA0, self, hc, h);
        call(ctx, func_00147B10, self, fwd, hc);
        call(ctx, func_002ACFD0, self, v, fwd, 0.5f);
        for (u32 k = 0; k < 12; k += 4)  // no poll: x, y, z
            st_f(ctx, pos + k, fadd(ld_f(ctx, p0 + k), fmul(dt, ld_f(ctx, v + k))));
        st_f(ctx, pos + 12, 1.0f);
        vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_place, self, r + AnchoredEffectRecord::placement);
        if (slot != 0) {
            call(ctx, func_002AC130, self, l);
            for (u32 k = 0; k < 64; k += 16) st128(ctx, l + k, ld128(ctx, slot + HitVolume::transform + k));  // no poll: four rows
            st128(ctx, l + 48, ld128(ctx, pos));
            for (u32 k = 0; k < 64; k += 16) st128(ctx, slot + HitVolume::transform + k, ld128(ctx, l + k));  // no poll: four rows
        }
    }
    f32 life = AnchoredEffectRecord::lifetime.get(ctx, r);
    f32 alpha = 1.0f;
    if (!(age <= fmul(0.9f, life))) alpha = fdiv(fsub(life, age), fmul(0.1f, life));
    modes_d_vec(ctx, colour, 1.0f, 1.0f, 1.0f, alpha);
    vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_parameter, self, anchored_colour_parameter, colour);
    bool stage = modes_d_stage_blocks(ctx, p0, pos, 0, false, self);
    if (stage) {
        anchored_impact(ctx, pos, v, self);
        return modes_d_anchored_release(ctx, r, self);
    }
    if (slot != 0) {
        if (HitVolume::hit_b.get(ctx, slot) != 0) {
            anchored_impact(ctx, pos, v, self);
            call(ctx, func_001E8040, self, mode, (u32)AnchoredEffectRecord::first_sound.get(ctx, r));
            call(ctx, func_001E8010, self, mode, (u32)AnchoredEffectRecord::second_sound.get(ctx, r));
            return modes_d_anchored_release(ctx, r, self);
        }
        if (call(ctx, func_003199D0, self, slot + HitVolume::records) != 0) return modes_d_anchored_release(ctx, r, self);
    }
    if (life > age) return;
    modes_d_anchored_release(ctx, r, self);
}

}  // namespace guest
