// The computer opponent's controller: random answers, queries on the action its decision member
// chose this frame, and the per-frame step that takes an action up with two drawn bits. The
// counter decision and the decision gate are the port's hooks.
#include "guest/battle_commands/fighter_controller.h"
#include "guest/sprite_control/sprite_control.h"
#include "port/hooks.h"

namespace guest {

GUEST_DECLARE(func_001004B0);                            // release a heap block
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);                         // the game's MT19937 draw
GUEST_DECLARE_EU(func_0023C250);                         // an id's category
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);                         // a Fighter's opponent
GUEST_DECLARE2(func_002FF490, 0x002FF490, 0x00304350);                         // FighterController base step
GUEST_DECLARE_EU(func_002FF570);                         // the controlled Fighter
GUEST_DECLARE_EU(func_002FF610);                         // detach
GUEST_DECLARE_EU(func_002FF640);                         // attach
GUEST_DECLARE2(func_003B4860, 0x003B4860, 0x003BABC0);   // the member's decision
GUEST_DECLARE_EU(func_003B48A0);                         // the member's yes/no step
GUEST_DECLARE2(func_003B5D00, 0x003B5D00, 0x003BC160);                         // the member's choice of this frame
GUEST_DECLARE2(func_003B6680, 0x003B6680, 0x003BCDA0);                         // the member's parameter sets

namespace {

constexpr u32 cpu_weighted_table = 0x004B7D70;
constexpr u32 cpu_opponent_state = 34980;

u32 cpu_draw(GuestContext* ctx, u32 self) { return call(ctx, func_00194460, self); }

// The state word of the controlled Fighter's opponent, fetched afresh.
u16 cpu_opponent(GuestContext* ctx, u32 self, u32 controller) {
    u32 fighter = call(ctx, func_002FF570, self, controller);
    return ld<u16>(ctx, call(ctx, func_002EAF00, self, fighter) + cpu_opponent_state);
}

// The action queries' terms.
u32 cpu_w(GuestContext* ctx) { return CpuController::action.get(ctx, arg<0>(ctx)); }
bool cpu_l(GuestContext* ctx) { return CpuController::latched.get(ctx, arg<0>(ctx)) != 0; }
bool cpu_f(GuestContext* ctx) { return CpuController::forced.get(ctx, arg<0>(ctx)) != 0; }
u32 cpu_v(GuestContext* ctx) { return CpuController::variant.get(ctx, arg<0>(ctx)); }
void cpu_answer(GuestContext* ctx, bool yes) { ret(ctx, yes ? 1 : 0); }

// The weighted decision's common tail: the factor times the member's scale against a fraction.
void cpu_weighted_tail(GuestContext* ctx, u32 self, u32 controller, f32 factor) {
    f32 prob = fmul(factor, CpuController::probability.get(ctx, controller));
    f32 u = fmul((f32)cpu_draw(ctx, self), 2.3283064e-10f);
    ret(ctx, u < prob ? 1 : 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x00314F50, 0x90, func_00314F50) {
    u32 c = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    if (c == 0) return ret(ctx, 0);
    FighterController::table.set(ctx, c, CpuController::vt_cpu);
    vcall(ctx, c, FighterController::vtable, FighterController::slot_cleanup, self);
    FighterController::table.set(ctx, c, FighterController::vt_pad);
    call_ptr(ctx, ld<u32>(ctx, FighterController::vt_pad + FighterController::slot_cleanup), self, c);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, c);
    ret(ctx, c);
}
GUEST_FUNCTION_EU(0x00314FE0, 0x10, func_00314FE0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00314FF0, 0x10, func_00314FF0) { ret(ctx, arg<0>(ctx)); }

// Random answers: one draw each.
GUEST_FUNCTION_EU(0x00315000, 0x40, func_00315000) {
    u32 m = cpu_draw(ctx, self) % 200;
    ret(ctx, m < 10 ? 2 : m < 75 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x00315040, 0x30, func_00315040) { cpu_answer(ctx, cpu_draw(ctx, self) % 6 < 2); }
GUEST_FUNCTION2(0x00315070, 0x40, 0x00319EB0, 0x40, func_00315070) { novaburst_counter_hook(ctx); }
GUEST_FUNCTION_EU(0x003150B0, 0x30, func_003150B0) { cpu_answer(ctx, (cpu_draw(ctx, self) & 4) == 0); }
GUEST_FUNCTION_EU(0x003150E0, 0x30, func_003150E0) { cpu_answer(ctx, cpu_draw(ctx, self) % 3 == 0); }
GUEST_FUNCTION_EU(0x00315110, 0x30, func_00315110) { ret(ctx, (u16)(cpu_draw(ctx, self) % 3)); }
GUEST_FUNCTION_EU(0x00315140, 0x20, func_00315140) {
    ret(ctx, call(ctx, func_003B48A0, self, arg<0>(ctx) + CpuController::member));
}

// The kind-weighted decision: one in ten actions of code 5 is weighed by the category's factor.
// The factor comes from a case entry chosen through the guest's jump table; the case entries
// find the controller in $s0, where the body keeps it.
GUEST_FUNCTION_EU(0x00315160, 0x1B0, func_00315160) {
    struct Case {
        u32 offset;
        f32 factor;
    };
    static const Case cases[] = {{0x80, 1.0f}, {0x90, 1.0f}, {0xa0, 0.9f},  {0xb4, 0.8f},  {0xc8, 0.9f},
                                 {0xdc, 0.8f}, {0xf0, 0.8f}, {0x104, 0.8f}, {0x118, 1.0f}};
    for (const Case& c : cases) {  // no poll: a search of host data
        if (entry == self + c.offset) return cpu_weighted_tail(ctx, self, reg(ctx, S0), c.factor);
    }
    u32 controller = arg<0>(ctx);
    u32 ids = arg<1>(ctx);
    if (CpuController::action.get(ctx, controller) != 5) return ret(ctx, 0);
    if (cpu_draw(ctx, self) % 20 >= 2) return ret(ctx, 0);
    u16 t = (u16)call(ctx, func_0023C250, self, (u32)ld<u16>(ctx, ids));
    if (t > 8) return cpu_weighted_tail(ctx, self, controller, 0.0f);
    Frame f(ctx, 0x20);
    f.save(S0, 0x0);
    f.save(RA, 0x10);
    set_reg(ctx, S0, controller);
    jump_ptr(ctx, ld<u32>(ctx, cpu_weighted_table + 4u * t));
}
GUEST_ENTRY_EU(0x003151E0, func_00315160);
GUEST_ENTRY_EU(0x003151F0, func_00315160);
GUEST_ENTRY_EU(0x00315200, func_00315160);
GUEST_ENTRY_EU(0x00315214, func_00315160);
GUEST_ENTRY_EU(0x00315228, func_00315160);
GUEST_ENTRY_EU(0x0031523C, func_00315160);
GUEST_ENTRY_EU(0x00315250, func_00315160);
GUEST_ENTRY_EU(0x00315264, func_00315160);
GUEST_ENTRY_EU(0x00315278, func_00315160);

// The decision gate: the port's training gate in the European program; the Japanese one asks
// the member directly.
GUEST_FUNCTION_EU(0x00315310, 0x20, func_00315310) { training_ai_gate(ctx); }
GUEST_FUNCTION_JP(0x0031A150, 0x20, func_00315310) {
    ret(ctx, call(ctx, func_003B4860, self, arg<0>(ctx) + CpuController::member));
}

// Queries on the action of this frame.
GUEST_FUNCTION_EU(0x00315330, 0x10, func_00315330) { cpu_answer(ctx, cpu_w(ctx) == 6); }
GUEST_FUNCTION_EU(0x00315340, 0x10, func_00315340) { cpu_answer(ctx, cpu_w(ctx) != 7); }
GUEST_FUNCTION_EU(0x00315350, 0x10, func_00315350) { cpu_answer(ctx, cpu_w(ctx) == 7); }
GUEST_FUNCTION_EU(0x00315360, 0x10, func_00315360) { cpu_answer(ctx, cpu_w(ctx) != 1); }
GUEST_FUNCTION_EU(0x00315370, 0x10, func_00315370) { cpu_answer(ctx, cpu_w(ctx) == 1); }
GUEST_FUNCTION_EU(0x00315380, 0x40, func_00315380) {
    u32 w = cpu_w(ctx);
    cpu_answer(ctx, w >= 2 && w <= 4 && cpu_l(ctx) && cpu_f(ctx));
}
GUEST_FUNCTION_EU(0x003153C0, 0x10, func_003153C0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x003153D0, 0x50, func_003153D0) { cpu_answer(ctx, cpu_w(ctx) == 4 && cpu_l(ctx) && cpu_f(ctx) && cpu_v(ctx) == 0); }
GUEST_FUNCTION_EU(0x00315420, 0x50, func_00315420) { cpu_answer(ctx, cpu_w(ctx) == 4 && cpu_l(ctx) && cpu_f(ctx) && cpu_v(ctx) == 1); }
GUEST_FUNCTION_EU(0x00315470, 0x40, func_00315470) { cpu_answer(ctx, cpu_w(ctx) == 3 && cpu_l(ctx) && cpu_f(ctx)); }
GUEST_FUNCTION_EU(0x003154B0, 0x40, func_003154B0) { cpu_answer(ctx, cpu_w(ctx) == 2 && cpu_l(ctx) && cpu_f(ctx)); }
GUEST_FUNCTION_EU(0x003154F0, 0x50, func_003154F0) { cpu_answer(ctx, cpu_w(ctx) == 4 && cpu_l(ctx) && !cpu_f(ctx) && cpu_v(ctx) == 0); }
GUEST_FUNCTION_EU(0x00315540, 0x50, func_00315540) { cpu_answer(ctx, cpu_w(ctx) == 4 && cpu_l(ctx) && !cpu_f(ctx) && cpu_v(ctx) == 1); }
GUEST_FUNCTION_EU(0x00315590, 0x40, func_00315590) { cpu_answer(ctx, cpu_w(ctx) == 3 && cpu_l(ctx) && !cpu_f(ctx)); }
GUEST_FUNCTION_EU(0x003155D0, 0x40, func_003155D0) { cpu_answer(ctx, cpu_w(ctx) == 2 && cpu_l(ctx) && !cpu_f(ctx)); }
GUEST_FUNCTION_EU(0x00315610, 0x10, func_00315610) { cpu_answer(ctx, cpu_w(ctx) == 0); }

// Reset: the countdown to 0 and the member's own reset.
GUEST_FUNCTION_EU(0x00315620, 0x30, func_00315620) {
    u32 c = arg<0>(ctx);
    st<u32>(ctx, c + FighterController::countdown.offset, 0);
    ret(ctx, vcall(ctx, c + CpuController::member, CpuController::member_vtable.offset - CpuController::member,
                   CpuController::member_slot_reset, self));
}

// The per-frame step: the member's choice, the latch of an action of code 2, 3 or 4 with its
// variant and forced bits, then the base step (where the port's training hook may rewrite them).
GUEST_FUNCTION2(0x00315650, 0x140, 0x0031A490, 0x140, func_00315650) {
    u32 c = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x30);
    u32 out = f.at(0x10);
    call(ctx, func_003B5D00, self, out, c + CpuController::member);
    CpuController::action.set(ctx, c, ld<u16>(ctx, out));
    CpuController::action_value.set(ctx, c, ld<u32>(ctx, out + 4));
    u32 code = CpuController::action.get(ctx, c);
    if (code >= 2 && code <= 4) {
        if (CpuController::latched.get(ctx, c) == 0) {
            CpuController::latched.set(ctx, c, 1);
            CpuController::variant.set(ctx, c, (u8)(cpu_draw(ctx, self) & 1));
            u8 forced;
            if (cpu_opponent(ctx, self, c) == 5) {
                forced = 1;
            } else if (cpu_opponent(ctx, self, c) == 2) {
                forced = 1;
            } else {
                forced = (u8)(cpu_draw(ctx, self) & 1);
            }
            CpuController::forced.set(ctx, c, forced);
        }
    } else {
        CpuController::latched.set(ctx, c, 0);
    }
    call(ctx, func_002FF490, self, c, dt);
}

GUEST_FUNCTION_EU(0x00315790, 0x20, func_00315790) { ret(ctx, call(ctx, func_002FF610, self, arg<0>(ctx))); }

// Set-up for a Fighter: the member's parameter sets, the latch cleared, then the attach.
GUEST_FUNCTION2(0x003157B0, 0x70, 0x0031A5F0, 0x70, func_003157B0) {
    u32 c = arg<0>(ctx), fighter = arg<1>(ctx), word = arg<2>(ctx);
    f32 value = arg_f<0>(ctx);
    call(ctx, func_003B6680, self, c + CpuController::member, fighter, word, value);
    CpuController::latched.set(ctx, c, 0);
    ret(ctx, call(ctx, func_002FF640, self, c, fighter, word, value));
}

}  // namespace guest
