// Beams: a ray from a fixed start that grows along its axis, is cut at the stage's walls, stops
// growing at a projectile and fades out after its life; the single beam at the other fighter and
// the volley of thirteen with random spread.
#include "guest/modes_b/modes_b.h"

namespace guest {

namespace {
// Launches, grows, cuts, fades and releases beams kept in fixed guest records. A launch builds a
// frame whose z axis is the beam, so start and length alone give its tip, and ties a scene object
// and, where the owner has a pool, an attack slot to it. The step function returns 1 while a beam
// lives and 0 once it is gone, and the volley uses that to know when it is over. Starting a volley
// only stores its settings; its step launches the beams later. The active flag guards it all,
// being set last at launch and tested first in the step.
constexpr u32 beam_life = 0x004B4178, beam_rearm_period = 0x004B4180;
constexpr u32 beam_contact_sounds[] = {0x004B4490, 0x004B4498};
constexpr u32 beam_end_alpha = 0x004FFF14;  // gp-30812
// Growth is a length per unit of step time, fade and interval are times, and the rest are lengths.
// A step of 0.5 therefore lengthens a beam by 5.
constexpr f32 beam_fade = 20.0f, beam_growth = 10.0f, beam_min_piece = 0.01f, beam_wall_margin = 1.0f,
              beam_contact_margin = 0.1f, beam_interval = 4.0f;
constexpr u32 beam_colour_parameter = 3, beam_value_parameter = 5;
}  // namespace

GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // frame looking from a point to a point
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE_EU(func_0023DCD0);  // stage segment query
GUEST_DECLARE_EU(func_00156670);  // four-vector record from three points

static void beam_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}
// The value is passed as an address, so callers write it to their frame first.
static void beam_parameter(GuestContext* ctx, u32 object, u32 number, u32 value, u32 ra) {
    vcall(ctx, object, SceneObject::vtable_offset, SceneObject::slot_parameter, ra, number, value);
}
// The distance of two points over x, y and z through the game's length routine.
static f32 beam_distance(GuestContext* ctx, u32 a, u32 b, u32 scratch, u32 ra) {
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, scratch + k, fsub(ld_f(ctx, a + k), ld_f(ctx, b + k)));  // no poll: x, y, z
    st_f(ctx, scratch + 12, 1.0f);
    call(ctx, func_002AD340, ra, scratch);
    return ret_f_of(ctx);
}

// Lets go of the attack slot before the scene object and then marks the record free. The slot is
// looked at only when there is an object, which suffices because a launch takes a slot only after
// its object exists.
void beam_release(GuestContext* ctx, u32 shot, u32 ra) {
    if (u32 o = BeamShot::object.get(ctx, shot)) {
        if (u32 s = BeamShot::slot.get(ctx, shot)) {
            vcall(ctx, s, HitVolume::vtable_offset, HitVolume::slot_deactivate, ra);
            BeamShot::slot.set(ctx, shot, 0);
        }
        vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_release, ra);
    }
    BeamShot::flying.set(ctx, shot, 0);
    BeamShot::touched.set(ctx, shot, 0);
    BeamShot::object.set(ctx, shot, 0);
    BeamShot::active.set(ctx, shot, 0);
}

// Starts one beam in the given record, releasing whatever beam still occupies it. The points from
// and to are relative to the matrix m, and the last argument is the age the beam starts with. A
// zero pool owner gives a beam without an attack slot, which the step function allows for.
GUEST_FUNCTION_EU(0x0032B440, 0x3D0, func_0032B440) {
    u32 shot = arg<0>(ctx), owner = arg<1>(ctx), m = arg<2>(ctx), from = arg<3>(ctx), to = arg<4>(ctx);
    u32 single = arg<5>(ctx) & 0xFF, key = arg<6>(ctx);
    f32 a = arg_f<0>(ctx);
    if (BeamShot::active.get(ctx, shot) != 0) beam_release(ctx, shot, self);
    BeamShot::flying.set(ctx, shot, 1);
    BeamShot::touched.set(ctx, shot, 0);
    BeamShot::single.set(ctx, shot, (u8)single);
    Frame f(ctx, 0x80);
    u32 l = f.at(0x00), up = f.at(0x40), value = f.at(0x50), start = f.at(0x60);
    for (u32 k = 0; k < 16; ++k) st_f(ctx, l + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: identity
    beam_vec(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
    call(ctx, func_00147BE0, self, l, from, to, up);
    // Combining the looking frame with m places the beam once; later steps change only its length,
    // so it does not follow its owner.
    call(ctx, func_002ABB90, self, shot + BeamShot::frame, l, m);
    BeamShot::age.set(ctx, shot, a);
    BeamShot::rearm.set(ctx, shot, a);
    BeamShot::length.set(ctx, shot, 0.0f);
    u32 o = modes_create(ctx, owner, key & 0xFFFF, 0, BattleState::second_node, self);
    BeamShot::object.set(ctx, shot, o);
    // With no object the record stays inactive. The step function then reports it as gone, and a
    // volley still counts it as launched.
    if (o == 0) return;
    vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, shot + BeamShot::frame);
    st_f(ctx, value, BeamShot::age.get(ctx, shot));
    beam_parameter(ctx, o, beam_value_parameter, value, self);
    beam_vec(ctx, value, 1.0f, 1.0f, 1.0f, 1.0f);
    beam_parameter(ctx, o, beam_colour_parameter, value, self);
    if (u32 p = vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self)) {
        u32 s = call(ctx, func_00318060, self, p);
        BeamShot::slot.set(ctx, shot, s);
        mode_slot_info_copy(ctx, s + ModeSlot::info, p + FighterCombat::template_info);
        st128(ctx, start, ld128(ctx, shot + BeamShot::start));
        call(ctx, func_00319D70, self, s, start, ld_f(ctx, p + FighterCombat::template_info + 112));
        for (u32 k = 0; k < 64; k += 16) st128(ctx, s + HitVolume::transform + k, ld128(ctx, shot + BeamShot::frame + k));  // no poll: four rows
    }
    BeamShot::active.set(ctx, shot, 1);
}

// One step: age and fade, a projectile contact freezing the length, growth cut at a wall, the
// capsule from the tip to the start, and the volley beams' re-arming.
GUEST_FUNCTION_EU(0x0032A8C0, 0xB60, func_0032A8C0) {
    u32 shot = arg<0>(ctx), mode = arg<1>(ctx);
    f32 b = arg_f<0>(ctx);
    // Zero means gone, and records never launched answer the same, so the volley can step all
    // thirteen without checking.
    if (BeamShot::active.get(ctx, shot) == 0) return ret(ctx, 0);
    u32 o = BeamShot::object.get(ctx, shot);
    if (o == 0) {
        BeamShot::flying.set(ctx, shot, 0);
        BeamShot::touched.set(ctx, shot, 0);
        BeamShot::object.set(ctx, shot, 0);
        BeamShot::active.set(ctx, shot, 0);
        return ret(ctx, 0);
    }
    // The scene object can end by itself; the beam then gives up its slot and record too.
    if (vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_alive, self) == 0) {
        beam_release(ctx, shot, self);
        return ret(ctx, 0);
    }
    Frame f(ctx, 0x1A0);
    u32 k = f.at(0x00), w = f.at(0x10), tip = f.at(0x20), point = f.at(0x30), scratch = f.at(0x40), hit = f.at(0x50);
    u32 segment = f.at(0x60), face = f.at(0x80), t = f.at(0xE0), t2 = f.at(0x120), value = f.at(0x160);
    u32 start = shot + BeamShot::start;
    f32 age = fadd(BeamShot::age.get(ctx, shot), b);
    BeamShot::age.set(ctx, shot, age);
    f32 life = ld_f(ctx, beam_life);
    beam_vec(ctx, k, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!(age < life)) {
        // Alpha falls in a straight line over 20 units of time past the life: at 5 past, it is (20
        // - 5) / 20 = 0.75.
        if (age < fadd(life, beam_fade)) {
            st_f(ctx, k + 12, fdiv(fsub(beam_fade, fsub(age, life)), beam_fade));
            beam_parameter(ctx, o, beam_colour_parameter, k, self);
            // From here on the beam no longer answers a contact with sounds and is not re-armed,
            // but it goes on growing unless it was touched.
            BeamShot::flying.set(ctx, shot, 0);
        } else {
            st<u32>(ctx, k + 12, ld<u32>(ctx, beam_end_alpha));
            beam_parameter(ctx, o, beam_colour_parameter, k, self);
            beam_release(ctx, shot, self);
            return ret(ctx, 0);
        }
    }
    // The tip at the length before this step's changes. It must be taken now, because it is where
    // the newly grown piece begins.
    beam_vec(ctx, point, 0.0f, 0.0f, BeamShot::length.get(ctx, shot), 1.0f);
    call(ctx, func_002ACE80, self, w, point, shot + BeamShot::frame);
    u32 s = BeamShot::slot.get(ctx, shot);
    if (s != 0 && HitVolume::hit_b.get(ctx, s) != 0) {
        // Only the first contact sets the length: a contact point 50 from the start gives 49.9.
        // The touched flag then bars all further growth.
        if (BeamShot::touched.get(ctx, shot) == 0) {
            BeamShot::touched.set(ctx, shot, 1);
            u32 end = call(ctx, func_00319D60, self, s) + 16;
            BeamShot::length.set(ctx, shot, fsub(beam_distance(ctx, end, start, scratch, self), beam_contact_margin));
        }
        if (BeamShot::flying.get(ctx, shot) != 0) {
            // Moving the age to the end of the life starts the fade with the next step: if that
            // step is 1, its alpha is 19 / 20 = 0.95.
            BeamShot::age.set(ctx, shot, life);
            vcall(ctx, s, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
            BeamShot::slot.set(ctx, shot, 0);
            BeamShot::flying.set(ctx, shot, 0);
            call(ctx, func_001E8040, self, mode, ld<u32>(ctx, beam_contact_sounds[0]));
            call(ctx, func_001E8010, self, mode, ld<u32>(ctx, beam_contact_sounds[1]));
        }
    }
    // Read again because a contact may just have given the slot up.
    s = BeamShot::slot.get(ctx, shot);
    st_f(ctx, value, BeamShot::length.get(ctx, shot));
    // The object is sent the length before this step's growth, so what it shows trails by one
    // step, while a cut from a contact shows at once.
    beam_parameter(ctx, o, beam_value_parameter, value, self);
    if (BeamShot::touched.get(ctx, shot) == 0) {
        f32 length = fadd(BeamShot::length.get(ctx, shot), fmul(beam_growth, b));
        BeamShot::length.set(ctx, shot, length);
        beam_vec(ctx, point, 0.0f, 0.0f, length, 1.0f);
        call(ctx, func_002ACE80, self, tip, point, shot + BeamShot::frame);
        // A piece of 0.01 or less, as when time almost stands still, is not tested against the
        // stage.
        if (beam_distance(ctx, w, tip, scratch, self) > beam_min_piece) {
            beam_vec(ctx, hit, 0.0f, 0.0f, 0.0f, 1.0f);
            beam_vec(ctx, point, 0.0f, 0.0f, 0.0f, 1.0f);
            call(ctx, func_00156670, self, face, point, point, point);
            // Cleared before the query, since the kind is read from this word afterwards.
            st<u32>(ctx, face + 64, 0);
            st<u16>(ctx, face + 68, 0);
            st<u16>(ctx, face + 70, 0);
            for (u32 c = 72; c <= 80; c += 4) st<u32>(ctx, face + c, 0x7F7F7F7F);  // no poll: three colours
            st128(ctx, segment, ld128(ctx, w));
            st128(ctx, segment + 16, ld128(ctx, tip));
            u32 battle = ld<u32>(ctx, battle_state_ptr);
            u32 met = call(ctx, func_0023DCD0, self, BattleState::stage.get(ctx, battle), segment, hit, face);
            u32 kind = ld<u32>(ctx, face + 64) & 15;
            // Faces of kind 3 and 4 do not stop a beam.
            if (met != 0 && kind != 3 && kind != 4) {
                // A beam growing from 30 to 40 that meets a wall at 35 is set to 34. It isn't
                // marked as touched, so it grows and is tested again in each step; the margin
                // makes the next piece start in front of the wall, where it can meet it again.
                length = fsub(beam_distance(ctx, hit, start, scratch, self), beam_wall_margin);
                BeamShot::length.set(ctx, shot, length);
                beam_vec(ctx, point, 0.0f, 0.0f, length, 1.0f);
                call(ctx, func_002ACE80, self, tip, point, shot + BeamShot::frame);
            }
        }
        // The slot moves to the final tip, after any cut, so that it does not reach past the wall.
        if (s != 0) {
            modes_b_translation(ctx, t, t2, tip, self);
            for (u32 r = 0; r < 64; r += 16) st128(ctx, s + HitVolume::transform + r, ld128(ctx, t + r));  // no poll: four rows
        }
    }
    if (BeamShot::flying.get(ctx, shot) == 0) return ret(ctx, 1);
    // Only volley beams re-arm; a single beam keeps the one activation state it was launched with.
    if (BeamShot::single.get(ctx, shot) == 0 && BeamShot::age.get(ctx, shot) < life) {
        f32 r = fadd(BeamShot::rearm.get(ctx, shot), b);
        BeamShot::rearm.set(ctx, shot, r);
        f32 period = ld_f(ctx, beam_rearm_period);
        if (!(r < period)) {
            // Keeps the remainder so that the rhythm does not drift: with a period of 6, a count
            // of 6.5 would go on from 0.5. A step re-arms at most once, however long it is.
            BeamShot::rearm.set(ctx, shot, fsub(r, period));
            if (s != 0) vcall(ctx, s, HitVolume::vtable_offset, HitVolume::slot_activate, self);
        }
    }
    ret(ctx, 1);
}

// The single beam, from just below the fighter towards the other fighter's height.
GUEST_FUNCTION_EU(0x0032B810, 0x310, func_0032B810) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx), m = arg<2>(ctx), key = arg<3>(ctx);
    f32 d = arg_f<0>(ctx);
    // These literal offsets, and 1696 below, repeat beam_mode_other and BeamMode::single from the
    // beam mode, so a change there has to be made here too.
    u32 fighter = ld<u32>(ctx, mode + 128);
    u32 other = ld<u32>(ctx, fighter + 34684);
    // The aim height relative to the fighter: 5 less than the difference in y, or plain -5 when
    // there is no other fighter.
    f32 dy = -5.0f;
    Frame f(ctx, 0xA0);
    u32 pf = f.at(0x00), po = f.at(0x40), from = f.at(0x80), to = f.at(0x90);
    if (other != 0) {
        vcall_args(ctx, fighter, 12, 40, self, pf, fighter);
        vcall_args(ctx, other, 12, 40, self, po, other);
        dy = fadd(fsub(ld_f(ctx, po + 52), ld_f(ctx, pf + 52)), -5.0f);
    }
    f32 u[5];
    for (f32& x : u) x = modes_b_random(ctx, self);  // no poll: five draws
    // Each 2u - 1 turns a draw between 0 and 1 into an offset between -1 and 1; draws of 0.5 give
    // a start of (0, -14, 0). The draws are used in the order z, y, x, so reordering them would
    // change the beam a given random sequence produces.
    beam_vec(ctx, from, fsub(fmul(2.0f, u[2]), 1.0f), fsub(fsub(fmul(2.0f, u[1]), 1.0f), 14.0f), fsub(fmul(2.0f, u[0]), 1.0f), 1.0f);
    beam_vec(ctx, to, fsub(fmul(2.0f, u[4]), 1.0f), fadd(fsub(fmul(2.0f, u[3]), 1.0f), dy), d, 1.0f);
    call(ctx, func_0032B440, self, mode + 1696, owner, m, from, to, 1u, key, 0.0f);
}

static void beam_release_all(GuestContext* ctx, u32 records, u32 ra) {
    for (u32 i = 0; i < BeamVolley::beams; ++i) {
        poll(ctx);
        u32 r = records + BeamShot::size * i;
        if (BeamShot::active.get(ctx, r) != 0) beam_release(ctx, r, ra);
    }
}

// Launches nothing itself: the first beam leaves when the volley's timer has passed 4. A volley
// still running has its live beams released first, since the new one uses the same records.
GUEST_FUNCTION_EU(0x0032C170, 0x120, func_0032C170) {
    u32 records = arg<0>(ctx), owner = arg<1>(ctx), m = arg<2>(ctx), key = arg<3>(ctx);
    f32 d = arg_f<0>(ctx);
    u32 v = records + BeamVolley::from_records;
    if (BeamVolley::active.get(ctx, v) != 0) beam_release_all(ctx, records, self);
    BeamVolley::owner.set(ctx, v, owner);
    // Copied and not referenced, because the event hook keeps this matrix in its own stack frame
    // while the launches come in later steps.
    for (u32 k = 0; k < 64; k += 16) st128(ctx, v + BeamVolley::frame + k, ld128(ctx, m + k));  // no poll: four rows
    BeamVolley::distance.set(ctx, v, d);
    BeamVolley::active.set(ctx, v, 1);
    BeamVolley::timer.set(ctx, v, 0.0f);
    BeamVolley::launched.set(ctx, v, 0);
    BeamVolley::key.set(ctx, v, (u16)key);
}

// Launches by the timer (each beam starting with the timer's remainder as its age), steps all
// thirteen, and ends the volley in the first step in which none lives.
GUEST_FUNCTION_EU(0x0032BB20, 0x650, func_0032BB20) {
    u32 records = arg<0>(ctx), mode = arg<1>(ctx);
    f32 s = arg_f<0>(ctx);
    u32 v = records + BeamVolley::from_records;
    if (BeamVolley::active.get(ctx, v) == 0) return;
    if (BeamVolley::launched.get(ctx, v) < (s32)BeamVolley::beams) {
        BeamVolley::timer.set(ctx, v, fadd(BeamVolley::timer.get(ctx, v), s));
        Frame f(ctx, 0x20);
        u32 from = f.at(0x00), to = f.at(0x10);
        // A timer of 9 launches two beams at once, the first with age 5 and the second with age 1.
        // A timer of exactly 4 launches none.
        while (BeamVolley::timer.get(ctx, v) > beam_interval && BeamVolley::launched.get(ctx, v) < (s32)BeamVolley::beams) {
            poll(ctx);
            f32 timer = fsub(BeamVolley::timer.get(ctx, v), beam_interval);
            BeamVolley::timer.set(ctx, v, timer);
            f32 u1 = modes_b_random(ctx, self), u2 = modes_b_random(ctx, self), u3 = modes_b_random(ctx, self);
            // For draws from 0 to 1 the start lies within 15 sideways, between -29 and 1 in height
            // and within 5 along the aim.
            beam_vec(ctx, from, fsub(fmul(30.0f, u3), 15.0f), fsub(fsub(fmul(30.0f, u2), 15.0f), 14.0f),
                     fsub(fmul(10.0f, u1), 5.0f), 1.0f);
            f32 u4 = modes_b_random(ctx, self), u5 = modes_b_random(ctx, self);
            s32 n = BeamVolley::launched.get(ctx, v);
            f32 d = BeamVolley::distance.get(ctx, v);
            // Beams 0, 3, 6, 9 and 12 aim into a narrow field, 5 to either side and -19 to -9 in
            // height; the others spread over 25 to either side and -39 to 11. Both fields centre
            // on -14, the middle height of the starts.
            if (n % 3 == 0) beam_vec(ctx, to, fsub(fmul(10.0f, u5), 5.0f), fsub(fmul(10.0f, u4), 19.0f), d, 1.0f);
            else beam_vec(ctx, to, fsub(fmul(50.0f, u5), 25.0f), fsub(fmul(50.0f, u4), 39.0f), d, 1.0f);
            call(ctx, func_0032B440, self, records + BeamShot::size * (u32)n, BeamVolley::owner.get(ctx, v),
                 v + BeamVolley::frame, from, to, 0u, (u32)BeamVolley::key.get(ctx, v), timer);
            BeamVolley::launched.set(ctx, v, n + 1);
        }
    }
    // Before the first launch no beam lives, and without this return the check below would end the
    // volley at once.
    if (BeamVolley::launched.get(ctx, v) == 0) return;
    bool alive = false;
    for (u32 i = 0; i < BeamVolley::beams; ++i) {
        poll(ctx);
        f32 b = BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr));
        // No early exit on the first living beam, since each record must be stepped. If all
        // launched beams have gone before the next launch is due, the volley ends with fewer than
        // thirteen.
        if (call(ctx, func_0032A8C0, self, records + BeamShot::size * i, mode, b) != 0) alive = true;
    }
    if (alive) return;
    beam_release_all(ctx, records, self);
    BeamVolley::active.set(ctx, v, 0);
    BeamVolley::timer.set(ctx, v, 0.0f);
    BeamVolley::launched.set(ctx, v, 0);
}

}  // namespace guest
