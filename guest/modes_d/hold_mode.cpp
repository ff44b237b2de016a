// The hold mode: a timed effect beside a handed object, a target effect dropped at the opponent,
// up to four projectiles in flight, and the hold of a victim linked to it by a hit, with the
// victim let go by the fighter's release call or the release step.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace modes_d {
namespace HoldMode {
constexpr u32 timed = 144;      // TimedEffectRecord
constexpr u32 target = 156;     // TargetEffectRecord
constexpr u32 sequence = 176;   // FighterSequenceRecord
constexpr u32 projectiles = 224;  // ProjectileEffectRecord x 4
constexpr u32 projectile_count = 4;
constexpr u32 size = 544;
constexpr DataAddr vt_hold{0x004DED90, 0x004E57C0};
}  // namespace HoldMode
}  // namespace modes_d

namespace {
namespace Hold = modes_d::HoldMode;
constexpr u16 hold_timed_id = 319, hold_projectile_id = 324;
constexpr DataAddr hold_speed{0x004B8D08, 0x004BF5B8}, hold_sound{0x004B4460, 0x004BACC0},
    hold_sound2{0x004B4468, 0x004BACC8};
constexpr u32 hold_gauge_held = 0x004B40B8;  // the victim's GaugeRecord +20 while held
constexpr u32 hold_target_slot_age = 0x004B40B0;  // the target's slot stays stopped below this age
constexpr f32 hold_timed_lifetime = 30.0f;
constexpr u32 hold_jp_target_slot_age = 0x004BA900;
}  // namespace

GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // count a contact block (Japanese)
GUEST_DECLARE_JP(func_003385C0);  // the Japanese target record's step
GUEST_DECLARE2(func_0031EA90, 0x0031EA90, 0x00323880);  // GaugeRecord float +20
GUEST_DECLARE2(func_003329E0, 0x003329E0, 0x003379E0);  // projectile flight
GUEST_DECLARE2(func_00333260, 0x00333260, 0x00338260);  // fighter sequence step
GUEST_DECLARE_EU(func_001590B0);  // a model part selects an animation entry
GUEST_DECLARE_EU(func_00332EE0);  // projectile launch
GUEST_DECLARE_EU(func_00332E60);  // projectile stop
GUEST_DECLARE_EU(func_003339B0);  // timed effect start
GUEST_DECLARE_EU(func_00333510);  // target effect launch

// The records of a mode's fields (the mode itself in the European release).
static u32 hold_projectile(u32 fields, u32 i) { return fields + Hold::projectiles + ProjectileEffectRecord::size * i; }

// The victim release: the hold's sequence record cleared and its victim let go.
static void hold_victim_release(GuestContext* ctx, u32 mode, u32 ra) {
    modes_d_sequence_let_go(ctx, GameMode::members(mode) + Hold::sequence, ra);
}

static void hold_timed_stop(GuestContext* ctx, u32 mode, u32 ra) {
    u32 t = GameMode::members(mode) + Hold::timed;
    if (TimedEffectRecord::active.get(ctx, t) != 0) modes_d_timed_let_go(ctx, t, ra);
}

// The target record's end: its slot stopped and forgotten, its object forgotten without a call.
static void hold_target_end(GuestContext* ctx, u32 t, u32 ra) {
    if (u32 slot = TargetEffectRecord::slot.get(ctx, t)) {
        vcall(ctx, slot, modes_d_slot_vtable, modes_d_slot_stop, ra);
        TargetEffectRecord::slot.set(ctx, t, 0);
    }
    TargetEffectRecord::object.set(ctx, t, 0);
    TargetEffectRecord::active.set(ctx, t, 0);
}

// The target record's step: the object's end ends the record; the slot stays off below the
// threshold age and on from it, and the age grows by the battle's step. The Japanese record also
// drops its slot, switched off, on a contact (`count` is its contact count).
static void hold_target_step(GuestContext* ctx, u32 g, u32 threshold, GuestFunction count, u32 ra) {
    u32 obj = TargetEffectRecord::object.get(ctx, g);
    if (TargetEffectRecord::active.get(ctx, g) == 0 || obj == 0) return;
    if (vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_busy, ra) == 0) return hold_target_end(ctx, g, ra);
    f32 s = BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr));
    f32 age = TargetEffectRecord::age.get(ctx, g);
    if (u32 slot = TargetEffectRecord::slot.get(ctx, g)) {
        u32 which = ld_f(ctx, threshold) > age ? modes_d_slot_stop : modes_d_slot_start;
        vcall(ctx, slot, modes_d_slot_vtable, which, ra);
        if (count != nullptr && call(ctx, count, ra, slot + HitVolume::records) != 0) {
            vcall(ctx, slot, modes_d_slot_vtable, modes_d_slot_stop, ra);
            TargetEffectRecord::slot.set(ctx, g, 0);
            return;
        }
    }
    TargetEffectRecord::age.set(ctx, g, fadd(age, s));
}

// func_003385C0(record): the Japanese target record's own step.
GUEST_FUNCTION_JP(0x003385C0, 0x130, func_003385C0) {
    hold_target_step(ctx, arg<0>(ctx), hold_jp_target_slot_age, func_003199D0, self);
}

// func_00334010(mode, owner): the constructor. The Japanese one is the same over that program's
// base constructor, class table and words, with the fields behind its longer GameMode part.
GUEST_FUNCTION2(0x00334010, 0x1B0, 0x00339130, 0x1B0, func_00334010) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, Hold::vt_hold);
    u32 fields = GameMode::members(mode);
    u32 t = fields + Hold::timed, g = fields + Hold::target, s = fields + Hold::sequence;
    TimedEffectRecord::object_id.set(ctx, t, hold_timed_id);
    TimedEffectRecord::active.set(ctx, t, 0);
    TimedEffectRecord::object.set(ctx, t, 0);
    TimedEffectRecord::age.set(ctx, t, 0.0f);
    TargetEffectRecord::active.set(ctx, g, 0);
    TargetEffectRecord::object.set(ctx, g, 0);
    TargetEffectRecord::slot.set(ctx, g, 0);
    TargetEffectRecord::age.set(ctx, g, 0.0f);
    modes_d_sequence_clear(ctx, s);
    FighterSequenceRecord::victim.set(ctx, s, 0);
    u32 speed = ld<u32>(ctx, hold_speed), first = ld<u32>(ctx, hold_sound), second = ld<u32>(ctx, hold_sound2);
    for (u32 i = 0; i < Hold::projectile_count; ++i) {
        poll(ctx);
        u32 p = hold_projectile(fields, i);
        ProjectileEffectRecord::landing_id.set(ctx, p, hold_projectile_id);
        ProjectileEffectRecord::active.set(ctx, p, 0);
        st<u32>(ctx, p + ProjectileEffectRecord::speed.offset, speed);
        ProjectileEffectRecord::object.set(ctx, p, 0);
        ProjectileEffectRecord::manager.set(ctx, p, 0);
        ProjectileEffectRecord::slot.set(ctx, p, 0);
        ProjectileEffectRecord::age.set(ctx, p, 0.0f);
        modes_d_vec(ctx, p + ProjectileEffectRecord::position, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_d_vec(ctx, p + ProjectileEffectRecord::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
        ProjectileEffectRecord::first_sound.set(ctx, p, (s32)first);
        ProjectileEffectRecord::second_sound.set(ctx, p, (s32)second);
    }
    ret(ctx, mode);
}

// The Japanese copies of the methods below (0x3377E0-0x338FF0) lie in the European order; each
// takes its European twin's size, which is the distance to the next one where both are given.

// func_003327E0(mode, flags): the deleting destructor; the release step empties the records.
GUEST_FUNCTION2(0x003327E0, 0xB0, 0x003377E0, 0xB0, func_003327E0) {
    ret(ctx, modes_d_destroy_mode(ctx, arg<0>(ctx), arg<1>(ctx), Hold::vt_hold, self));
}

// func_00332890(mode, fighter): the victim release (the fighter is not read).
GUEST_FUNCTION2(0x00332890, 0xC0, 0x00337890, 0xC0, func_00332890) { hold_victim_release(ctx, arg<0>(ctx), self); }

// func_00332950(mode, fighter): does nothing, in either release.
GUEST_FUNCTION2(0x00332950, 0x10, 0x00337950, 0x10, func_00332950) {}

// func_00332960(mode, victim, code): the victim link for hold code 1; a victim held before is
// replaced without being let go.
GUEST_FUNCTION2(0x00332960, 0x80, 0x00337960, 0x80, func_00332960) {
    u32 mode = arg<0>(ctx), v = arg<1>(ctx);
    if ((arg<2>(ctx) & 0xFFFF) != 1) return;
    u32 s = GameMode::members(mode) + Hold::sequence;
    FighterSequenceRecord::phases.set(ctx, s, 0);
    FighterSequenceRecord::timer.set(ctx, s, 0.0f);
    FighterSequenceRecord::own.set(ctx, s, GameMode::fighter.get(ctx, mode));
    FighterSequenceRecord::victim.set(ctx, s, v);
    st128(ctx, s + FighterSequenceRecord::held, ld128(ctx, Fighter::transform.get(ctx, v) + 48));
    call(ctx, func_0031EA90, self, v + Fighter::gauge, eu_ld<f32>(ctx, hold_gauge_held, "the held victim's gauge value"));
    Fighter::byte_35128.set(ctx, v, 0);
}

// func_00333AD0(mode): the release step.
GUEST_FUNCTION2(0x00333AD0, 0x1D0, 0x00338CA0, 0x1D0, func_00333AD0) {
    u32 mode = arg<0>(ctx), fields = GameMode::members(mode);
    hold_timed_stop(ctx, mode, self);
    u32 g = fields + Hold::target;
    if (TargetEffectRecord::active.get(ctx, g) != 0) hold_target_end(ctx, g, self);
    if (u32 v = FighterSequenceRecord::victim.get(ctx, fields + Hold::sequence))
        call(ctx, func_001590B0, self, v + Fighter::display_part, 0u, 0u, 0.0f);
    hold_victim_release(ctx, mode, self);
    for (u32 i = 0; i < Hold::projectile_count; ++i) {
        poll(ctx);
        call(ctx, func_00332E60, self, hold_projectile(fields, i));
    }
    call(ctx, func_001E7100, self, mode);
}

// func_00333CA0(mode): the second release step: the timed effect only.
GUEST_FUNCTION2(0x00333CA0, 0x50, 0x00338E70, 0x50, func_00333CA0) { hold_timed_stop(ctx, arg<0>(ctx), self); }

// func_00333CF0(mode, object, code): the event handler.
GUEST_FUNCTION2(0x00333CF0, 0x130, 0x00338EC0, 0x130, func_00333CF0) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), fields = GameMode::members(mode);
    u16 code = (u16)arg<2>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode);
    if (code == 322) {
        for (u32 i = 0; i < Hold::projectile_count; ++i) {
            poll(ctx);
            u32 p = hold_projectile(fields, i);
            if (ProjectileEffectRecord::active.get(ctx, p) != 0) continue;
            call(ctx, func_00332EE0, self, p, owner, object);
            return;
        }
    } else if (code == 330) {
        u32 opponent = Fighter::opponent.get(ctx, GameMode::fighter.get(ctx, mode));
        if (opponent == 0) {
            vcall(ctx, object, ModesDObject::vtable_offset, ModesDObject::slot_release, self);
            return;
        }
        Frame f(ctx, 0x50);
        u32 m = f.at(0), v = f.at(0x40);
        vcall_args(ctx, opponent, 12, 40, self, m, opponent);
        modes_d_vec(ctx, v, 0.0f, 0.0f, 0.0f, 1.0f);
        st128(ctx, v, ld128(ctx, m + 48));
        call(ctx, func_00333510, self, fields + Hold::target, owner, object, v);
    } else if (code == 318) {
        call(ctx, func_003339B0, self, fields + Hold::timed, owner, object);
    } else {
        call(ctx, func_001E8090, self, mode, object, (u32)code);
    }
}

// The per-frame update over a release's battle pointer and its own target step (the European
// step inline, the Japanese record's own in that program); the timed effect ages by the frame's
// step, the others by the battle's.
static void hold_update(GuestContext* ctx, u32 self) {
    u32 mode = arg<0>(ctx), fields = GameMode::members(mode);
    f32 step = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, step);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    u32 t = fields + Hold::timed;
    if (TimedEffectRecord::active.get(ctx, t) != 0) {
        if (TimedEffectRecord::object.get(ctx, t) != 0) {
            f32 age = fadd(TimedEffectRecord::age.get(ctx, t), step);
            TimedEffectRecord::age.set(ctx, t, age);
            if (!(age < hold_timed_lifetime)) modes_d_timed_let_go(ctx, t, self);
        } else {
            TimedEffectRecord::active.set(ctx, t, 0);
        }
    }
    if (is_jp())
        call(ctx, func_003385C0, self, fields + Hold::target, BattleState::step_time.get(ctx, battle));
    else
        hold_target_step(ctx, fields + Hold::target, hold_target_slot_age, nullptr, self);
    call(ctx, func_00333260, self, fields + Hold::sequence, BattleState::step_time.get(ctx, battle));
    for (u32 i = 0; i < Hold::projectile_count; ++i) {
        poll(ctx);
        call(ctx, func_003329E0, self, hold_projectile(fields, i), mode, BattleState::step_time.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    }
}

// func_00333E20(mode, step): the per-frame update.
GUEST_FUNCTION_EU(0x00333E20, 0x1F0, func_00333E20) { hold_update(ctx, self); }
// The Japanese update hands the target record to its own step. Its size is the distance to the
// Japanese constructor that follows it.
GUEST_FUNCTION_JP(0x00338FF0, 0x140, func_00333E20) { hold_update(ctx, self); }

}  // namespace guest
