// The barrage mode's per-frame work: its accelerating shots fly from their start transform,
// land on the ground point or on their slot's report with impact objects and sounds, and fade
// out; its wave launches seven shots one per period from random offsets and tilts.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_a/mode_slot.h"
#include "guest/modes_f/chain_mode.h"
#include "guest/modes_f/modes_f.h"

namespace guest {

// Advances the mode once a frame: the overlays' step runs first, then, while a battle exists, the
// single shot, the spawn record, the wave, the hit records and one timed object. The wave drives
// its seven shots with the same shot step the single shot uses, and that step's return value tells
// the wave when it may stop running. A shot goes through two phases split by its contact flag:
// flight, tested against the slot's report and the stage, then a countdown that fades and releases
// it. The shot step loads the battle pointer without testing it, so the frame step's null check
// must come first.
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode step of the overlays
GUEST_DECLARE_EU(func_003338A0);  // spawn record step
GUEST_DECLARE2(func_003329E0, 0x003329E0, 0x003379E0);  // hit record step
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE(func_0013AEA0);  // identity rotation
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // set row 3
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // translation row reset
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // a slot's point record
GUEST_DECLARE_EU(func_0023D350);  // layout faces against a volume
GUEST_DECLARE_EU(func_0023D570);  // layout faces against a segment
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE_EU(func_0016F410);  // registry: create an object
GUEST_DECLARE_EU(func_0035C7F0);  // two floats stored
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: second sound
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random numbers
GUEST_DECLARE_EU(func_00180B40);  // rotation about x
GUEST_DECLARE_EU(func_003459C0);  // shot step
GUEST_DECLARE_EU(func_00346340);  // wave step

namespace {

namespace BS = BarrageShot;
// These are guest addresses, not values, and are loaded at each use; this pair supplies the
// replacement heights for a ground result above 40 or below -1000.
constexpr u32 barrage_steps_high = 0x004FFFB0, barrage_steps_low = 0x004FFFB4;
constexpr u32 barrage_steps_floats = 0x004B42C0, barrage_steps_period = 0x004B42A8;
// The wave's fields, from the wave's own start.
constexpr u32 wave_running = BarrageMode::wave_armed.offset - BarrageMode::wave,
              wave_launching = BarrageMode::wave_byte.offset - BarrageMode::wave,
              wave_count = BarrageMode::wave_count.offset - BarrageMode::wave,
              wave_clock = BarrageMode::wave_clock.offset - BarrageMode::wave,
              wave_anchor = BarrageMode::wave_anchor - BarrageMode::wave,
              wave_fighter = BarrageMode::wave_fighter.offset - BarrageMode::wave,
              wave_shots = BarrageMode::wave_shots - BarrageMode::wave;


// An object's local matrix at the point, marked dirty.
void barrage_steps_put(GuestContext* ctx, u32 object, u32 point, u32 ra) {
    // The matrix is built whole in scratch memory and then copied over the object's, so any
    // rotation or scale the object had is replaced by identity.
    Frame f(ctx, 0x40);
    call(ctx, func_0013AEA0, ra, f.at(0));
    call(ctx, func_00164B80, ra, f.at(0), point);
    call(ctx, func_0013ADA0, ra, object, f.at(0));
    call(ctx, func_002A1E20, ra, object);
}

// The result runs from 0 to 1 with 1 included, because the largest integers round up to 2^32 in
// the conversion; 0x80000000 gives 0.5.
f32 barrage_steps_fraction(GuestContext* ctx, u32 ra) {
    u32 r = call(ctx, func_00194460, ra);
    return fmul((f32)r, 2.3283064e-10f);  // 2^-32
}

}  // namespace

// The Japanese twin finds the mode's records 256 bytes further on (its European twin's size).
GUEST_FUNCTION2(0x00347030, 0x120, 0x0034C0B0, 0x120, func_00347030) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    f32 frame = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, frame);
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    // Reads the pointer and the step time afresh at each use. The overlays and the spawn record
    // take the frame time instead.
    auto step = [&]() { return BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr)); };
    call(ctx, func_003459C0, self, m + BarrageMode::shot, mode, step());
    call(ctx, func_003338A0, self, m + BarrageMode::spawn, frame);
    call(ctx, func_00346340, self, m + BarrageMode::wave, mode, step());
    for (u32 i = 0; i < BarrageMode::hit_count; ++i) {
        poll(ctx);
        call(ctx, func_003329E0, self, m + BarrageMode::hits + BarrageMode::hit_size * i, mode, step());
    }
    u32 timed = m + BarrageMode::timed;
    u32 object = ld<u32>(ctx, timed + 8);
    // The timed record holds a flag at +0, a clock at +4 and an object at +8. Once the clock
    // reaches 30 the object gets its closing call, and pointer and flag are cleared so that the
    // call is not made twice.
    if (ld<u8>(ctx, timed) != 0 && object != 0) {
        f32 t = fadd(ld_f(ctx, timed + 4), step());
        st_f(ctx, timed + 4, t);
        if (t >= 30.0f) {
            vcall(ctx, object, 144, 88, self);
            st<u32>(ctx, timed + 8, 0);
            st<u8>(ctx, timed, 0);
        }
    }
}

// $a0 the shot, $a1 the mode, $f12 the step; $v0 1 while the shot was flying or fading.
GUEST_FUNCTION_EU(0x003459C0, 0x560, func_003459C0) {
    u32 s = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 object = BS::object.get(ctx, s);
    if (BS::active.get(ctx, s) == 0 || object == 0) return ret(ctx, 0);
    // Speed is raised before distance uses it, so the order affects the path: from rest with a
    // step of 1, speed goes 0.05, 0.10, 0.15 and distance 0.05, 0.15, 0.30. This also runs after
    // contact, so a fading shot keeps moving.
    BS::speed.set(ctx, s, fadd(BS::speed.get(ctx, s), fmul(0.05f, step)));
    BS::distance.set(ctx, s, fadd(BS::distance.get(ctx, s), fmul(BS::speed.get(ctx, s), step)));
    Frame f(ctx, 0x140);
    u32 p = f.at(0x00), d = f.at(0x10), r = f.at(0x20), rot = f.at(0x40), t = f.at(0x80), w = f.at(0xC0), alpha = f.at(0x100);
    call(ctx, func_002ACFD0, self, d, s + BS::position, BS::distance.get(ctx, s));
    u32 start = s + BS::placement + 48;
    modes_f_vec(ctx, p, fadd(ld_f(ctx, start), ld_f(ctx, d)), fadd(ld_f(ctx, start + 4), ld_f(ctx, d + 4)),
                fadd(ld_f(ctx, start + 8), ld_f(ctx, d + 8)), 1.0f);
    // The start transform's translation is reset before the product because p already includes the
    // start point; leaving it in would add it twice.
    call(ctx, func_0013ADA0, self, rot, s + BS::placement);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, rot));
    {
        Frame g(ctx, 0x40);
        call(ctx, func_0013AEA0, self, g.at(0));
        call(ctx, func_00164B80, self, g.at(0), p);
        call(ctx, func_0013ADA0, self, t, g.at(0));
    }
    call(ctx, func_002ABB90, self, w, rot, t);
    vcall(ctx, object, 144, 116, self, w);
    u32 slot = BS::slot.get(ctx, s);
    if (slot != 0) {
        // slot + 608 is the translation row of the matrix at slot + 560, so the point record
        // receives the previous step's position. Copying the new matrix first would lose it.
        modes_f_words(ctx, call(ctx, func_00319D60, self, slot) + 16, slot + 608, 16);
        modes_f_words(ctx, slot + 560, w, 64);
    }
    if (BS::contact.get(ctx, s) == 0) {
        // A report from the slot starts the countdown but does not return, so the stage test below
        // still runs in this call and may land the shot as well.
        if (slot != 0 && ld<u8>(ctx, slot + 501) != 0) {
            st<u8>(ctx, slot + 529, 1);
            BS::contact.set(ctx, s, 1);
            st_f(ctx, s + BS::contact_time.offset, 60.0f);
            call(ctx, func_001E8040, self, mode, (u32)BS::hit_sound_at.get(ctx, s));
            call(ctx, func_001E8010, self, mode, (u32)BS::hit_sound.get(ctx, s));
        }
        modes_f_words(ctx, r, p, 16);
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        u32 layout = BattleState::stage.get(ctx, battle);
        // The segment query runs only when the volume query finds nothing; if both miss, the
        // ground height falls back to 40.
        bool hit = call(ctx, func_0023D350, self, layout, p, r, 100.0f) != 0;
        if (!hit) hit = call(ctx, func_0023D570, self, layout, p, r) != 0;
        if (!hit) st_f(ctx, r + 4, 40.0f);
        if (ld_f(ctx, r + 4) > 40.0f) st_f(ctx, r + 4, ld_f(ctx, barrage_steps_high));
        if (ld_f(ctx, r + 4) < -1000.0f) st_f(ctx, r + 4, ld_f(ctx, barrage_steps_low));
        // Height grows downward here. With ground at 0, a shot at -20 flies on and one at 0.5
        // lands; a shot below 1 lands even when the ground result lies deeper, as with the
        // fallback of 40.
        if (!(ld_f(ctx, r + 4) < ld_f(ctx, p + 4)) && !(ld_f(ctx, p + 4) > 1.0f)) return ret(ctx, 1);
        u32 fighter = BS::fighter.get(ctx, s);
        u32 impact = vcall(ctx, fighter, ModesFFighter::vtable_offset, ModesFFighter::slot_create, self,
                           (u32)BS::stage_kind.get(ctx, s), 0u, BattleState::faded_owner.get(ctx, battle), battle + BattleState::second_node);
        // Impact and marker stand at the ground point r, not at the shot's position; either
        // creation may return 0, and the landing still completes.
        if (impact != 0) barrage_steps_put(ctx, impact, r, self);
        u32 marker = call(ctx, func_0016F410, self, BattleState::attachment.get(ctx, battle), 14u, 0u, BattleState::faded_owner.get(ctx, battle), 0u);
        if (marker != 0) barrage_steps_put(ctx, marker, r, self);
        BS::contact.set(ctx, s, 1);
        st_f(ctx, s + BS::contact_time.offset, 60.0f);
        call(ctx, func_001E8040, self, mode, (u32)BS::stage_sound_at.get(ctx, s));
        call(ctx, func_001E8010, self, mode, (u32)BS::stage_sound.get(ctx, s));
        call(ctx, func_0035C7F0, self, battle + BattleState::shake, ld_f(ctx, barrage_steps_floats), ld_f(ctx, barrage_steps_floats + 8));
        if (slot != 0) st<u8>(ctx, slot + 529, 1);
        vcall(ctx, object, 144, 104, self, 15u, 0u);
        return ret(ctx, 1);
    }
    f32 timer = fsub(ld_f(ctx, s + BS::contact_time.offset), step);
    st_f(ctx, s + BS::contact_time.offset, timer);
    if (timer <= 0.0f) {
        // Slot and object are let go and their fields zeroed. This call still returns 1; the next
        // finds the shot inactive and returns 0, so a wave ends one step later at the earliest.
        if (slot != 0) {
            vcall(ctx, slot, ModeSlot::vtable.offset, 20, self);
            BS::slot.set(ctx, s, 0);
        }
        vcall(ctx, object, 144, 88, self);
        BS::object.set(ctx, s, 0);
        BS::active.set(ctx, s, 0);
        return ret(ctx, 1);
    }
    // Only the first 6 of the 60 units show a fade: timer 57 gives alpha 0.5, and from 54 down it
    // stays 0 while the object is kept until the timer runs out.
    f32 a = fdiv(fsub(timer, 54.0f), 6.0f);
    modes_f_vec(ctx, alpha, 1.0f, 1.0f, 1.0f, a > 0.0f ? a : 0.0f);
    vcall(ctx, object, 144, 104, self, 3u, alpha);
    ret(ctx, 1);
}

// $a0 the wave, $a1 the mode, $f12 the step.
GUEST_FUNCTION_EU(0x00346340, 0x4B0, func_00346340) {
    u32 v = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    if (ld<u8>(ctx, v + wave_running) == 0) return;
    u32 fighter = ld<u32>(ctx, v + wave_fighter);
    // Arming sets the clock to 0, so the pool's slot parameters are copied before the first
    // launch. The copy repeats if a launch leaves the clock at exactly 0.
    if (ld_f(ctx, v + wave_clock) == 0.0f) {
        u32 manager = fighter + ModesFFighter::manager;
        u32 pool = vcall(ctx, manager, ModeManager::vtable.offset, 208, self);
        if (pool != 0) modes_e_slot_params_copy(ctx, v, pool + 30160);
    }
    st_f(ctx, v + wave_clock, fadd(ld_f(ctx, v + wave_clock), step));
    f32 period = ld_f(ctx, barrage_steps_period);
    Frame f(ctx, 0x150);
    u32 t = f.at(0x00), r = f.at(0x40), rt = f.at(0x80), l = f.at(0xC0), angle = f.at(0x100), row = f.at(0x110);
    // A long step launches several shots: a clock at 2.5 periods launches two and carries half a
    // period over. The count test keeps the index within the seven shot records.
    while (ld<u8>(ctx, v + wave_launching) != 0 && ld_f(ctx, v + wave_clock) >= period) {
        poll(ctx);
        s32 count = ld<s32>(ctx, v + wave_count);
        if (count >= 7) break;
        f32 r1 = barrage_steps_fraction(ctx, self);
        // Each launch moves 5 further along z, with up to 10 of random spread: the first shot
        // falls between -40 and -30, the seventh between -10 and 0. x lies between -5 and 5.
        f32 z = fsub(fsub(fmul(5.0f, cvt_s_w(count)), 30.0f), fmul(10.0f, r1));
        f32 r2 = barrage_steps_fraction(ctx, self);
        f32 x = fsub(fmul(10.0f, r2), 5.0f);
        modes_f_vec(ctx, row, x, -70.0f, z, 1.0f);
        call(ctx, func_0013AEA0, self, t);
        call(ctx, func_00164B80, self, t, row);
        f32 r3 = barrage_steps_fraction(ctx, self);
        // The tilt lies between -0.25 and -0.30 of pi, that is -45 to -54 degrees.
        f32 tilt = fneg(fmul(fadd(0.25f, fmul(0.050000012f, r3)), 3.14159274f));
        st_f(ctx, angle, tilt);
        call(ctx, func_0013AEA0, self, r);
        call(ctx, func_00180B40, self, r, angle);
        // Rotation comes first, so the shot tilts about its own origin and the offset is not
        // turned by it. The anchor comes last and places both in the frame saved at arming.
        call(ctx, func_002ABB90, self, rt, r, t);
        call(ctx, func_002ABB90, self, l, rt, v + wave_anchor);
        call(ctx, func_00345F20, self, v + wave_shots + BarrageShot::size * (u32)count, fighter, l, v, 0.0f);
        st<s32>(ctx, v + wave_count, count + 1);
        if (count + 1 == 7) st<u8>(ctx, v + wave_launching, 0);
        st_f(ctx, v + wave_clock, fsub(ld_f(ctx, v + wave_clock), period));
    }
    // The wave stops running only when launching has ended and all seven shots return 0. The loop
    // does not stop at the first busy shot, since each one needs its step; records not yet
    // launched return 0 at once.
    bool done = ld<u8>(ctx, v + wave_launching) == 0;
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        if (call(ctx, func_003459C0, self, v + wave_shots + BarrageShot::size * i, mode, step) != 0) done = false;
    }
    if (done) st<u8>(ctx, v + wave_running, 0);
}

}  // namespace guest
