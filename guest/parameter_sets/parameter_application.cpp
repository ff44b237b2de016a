// Preparing the computer opponent's decision state when its controller is attached to a Fighter:
// the action queue emptied, the character's two parameter sets built and stored with a working
// copy, the level, one phase step, the activity and the blend factor.
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

GUEST_DECLARE2(func_003B6570, 0x003B6570, 0x003BCB80);  // store max(value, 0)
GUEST_DECLARE2(func_003B6520, 0x003B6520, 0x003BCB30);  // store the value clamped to 0..1
GUEST_DECLARE2(func_003B8B70, 0x003B8B70, 0x003BF290);  // the parameter-set builder
GUEST_DECLARE2(func_003B60E0, 0x003B60E0, 0x003BC6F0);  // parameter-set copy with the clamps

namespace {

constexpr DataAddr pa_tuning_blend{0x0050002C, 0x00506EE8};
constexpr u32 pa_fighter_character_id = 1046;

f32 pa_angle(GuestContext* ctx, u32 self, u32 angle) {
    vcall(ctx, angle, Angle::vtable.offset, Angle::slot_get, self);
    return ret_f_of(ctx);
}

}  // namespace

// func_003B6680($a0 decision, $a1 Fighter, $f12 level).
GUEST_FUNCTION2(0x003B6680, 1120, 0x003BCDA0, 1120, func_003B6680) {
    u32 d = arg<0>(ctx), fighter = arg<1>(ctx);
    f32 level = arg_f<0>(ctx);
    Frame f(ctx, 272);
    f.save128(S0, 192);
    f.save128(S1, 208);
    f.save128(S2, 224);
    f.save128(S3, 240);
    f.save(RA, 256);
    u32 r1 = f.at(0), r2 = f.at(48);

    ComputerDecider::owner.set(ctx, d, fighter);
    u32 list = d + ComputerDecider::actions;
    ActionQueue::count.set(ctx, list, 0);
    for (u32 i = 0; i < ActionQueue::action_count; ++i) {
        poll(ctx);
        u32 action = list + ActionQueue::actions + ActionEntry::size_of * i;
        vcall(ctx, action, ActionEntry::vptr.offset, 8, self);
    }
    ActionQueue::cursor.set(ctx, list, 0);

    for (u32 n = 0; n < 2; ++n) {
        poll(ctx);
        u32 r = n ? r2 : r1;
        for (u32 k = 0; k < ParameterSet::elements; ++k) {
            poll(ctx);
            st_f(ctx, f.at(96), 0.0f);
            call(ctx, k < ParameterSet::fractions_from ? func_003B6570 : func_003B6520, self, r + 4 * k, f.at(96));
        }
    }
    call(ctx, func_003B8B70, self, (u32)ld<u16>(ctx, fighter + pa_fighter_character_id), r1, r2);
    call(ctx, func_003B60E0, self, d + ComputerDecider::params_a, r1);
    call(ctx, func_003B60E0, self, d + ComputerDecider::params_b, r2);
    call(ctx, func_003B60E0, self, d + ComputerDecider::params_current, d + ComputerDecider::params_a);
    vcall(ctx, d, ComputerDecider::vptr.offset, 8, self);

    ComputerDecider::level.set(ctx, d, unit_rule(level));
    u32 phase = d + ComputerDecider::phase;
    f32 p = fadd(pa_angle(ctx, self, phase), u2f(0x3C23D70Au));
    vcall(ctx, phase, Angle::vtable.offset, 12, self, decider_wrap(ctx, self, p));
    call(ctx, sinf, self, pa_angle(ctx, self, phase));
    f32 s = ret_f_of(ctx);
    f32 acc = fadd(0.0f, u2f(0x3D4CCCCDu));
    acc = fmadd(acc, ComputerDecider::level.get(ctx, d), u2f(0x3F666666u));
    ComputerDecider::activity.set(ctx, d, unit_rule(fmadd(acc, u2f(0x3D23D70Au), s)));
    st_f(ctx, d + ComputerDecider::blend(), unit_rule(ld_f(ctx, pa_tuning_blend)));

    vcall(ctx, d, ComputerDecider::vptr.offset, 8, self);
}

}  // namespace guest
