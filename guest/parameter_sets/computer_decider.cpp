// The computer fighter's decider: its construction, its resets, its queue's reset, and the three
// whole-record operations on its parameter sets (build from ten values, assign, blend).
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

// Sets up and resets the decider record in guest memory, and gives the action generators, rules
// and update their shared helpers for drawing chances, queueing actions and wrapping angles.
// Construction builds the base part first, then the queue and the phases. A reset empties the
// queue, reloads the tendencies, draws a new style and sets the countdown to zero. The parameter
// set operations pass each field through the same range rule, so a blended or copied set stays in
// range. Random draws come from one shared generator, so their order affects all later decisions.
GUEST_DECLARE_EU(func_003B7000);  // unit setter, by value
GUEST_DECLARE_EU(func_003B7040);  // non-negative setter, by value
GUEST_DECLARE2(func_003B6520, 0x003B6520, 0x003BCB30);
GUEST_DECLARE2(func_003B6570, 0x003B6570, 0x003BCB80);
GUEST_DECLARE2(func_003B6B90, 0x003B6B90, 0x003BD2B0);
GUEST_DECLARE_EU(func_003B6E80);
GUEST_DECLARE2(func_003B7060, 0x003B7060, 0x003BD780);
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random generator

namespace {

constexpr f32 k_pi = 3.14159274f, k_two_pi = 6.28318548f;
constexpr DataAddr tendency_start{0x00500020, 0x00506E5C};  // three floats
constexpr u32 phase_start = 0x00500030;

// The three start values lie 4 bytes apart and are clamped to the unit range on loading. The
// per-frame look at the fight then drifts them from here.
void load_tendencies(GuestContext* ctx, u32 d) {
    ComputerDecider::tendency1.set(ctx, d, unit_rule(ld_f(ctx, tendency_start)));
    ComputerDecider::tendency2.set(ctx, d, unit_rule(ld_f(ctx, tendency_start + 4)));
    ComputerDecider::tendency3.set(ctx, d, unit_rule(ld_f(ctx, tendency_start + 8)));
}

// k is the field's index, not its byte offset. Fields below fractions_from are only kept from
// going negative; the rest are held to the unit range.
f32 field_rule(u32 k, f32 v) { return k < ParameterSet::fractions_from ? non_negative_rule(v) : unit_rule(v); }

}  // namespace

// Scales the 32-bit draw by 2^-32, so 0x80000000 gives 0.5. Read as a signed number, the same draw
// would give -0.5 and break the chance tests.
f32 decider_unit_draw(GuestContext* ctx, u32 ra) {
    return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f);  // as an unsigned number
}

void decider_reset_queue(GuestContext* ctx, u32 d, u32 ra) {
    u32 q = d + ComputerDecider::actions;
    vcall(ctx, q, ActionQueue::vptr.offset, ActionQueue::slot_reset, ra);
}

// Copies kind and duration from local into the next unused entry and returns that entry's guest
// address, or 0 when the queue is full. Callers depend on the 0: a combination stops adding
// follow-ups, and a rule does not copy the entry back.
u32 decider_push(GuestContext* ctx, u32 d, u32 local, u32 ra) {
    u32 q = d + ComputerDecider::actions;
    u16 n = ActionQueue::count.get(ctx, q);
    // Without this test a push at count 10 would write past the last entry. The message is logged
    // once per run, but each later push is still refused.
    if (n >= ActionQueue::action_count) {
        static bool logged;
        if (!logged) log_line("guest", "computer decider: the action queue is full; an action is dropped");
        logged = true;
        return 0;
    }
    ActionQueue::count.set(ctx, q, (u16)(n + 1));
    u32 e = decider_entry(d, n);
    // The clear goes through the entry's own table, so the entry must have been constructed
    // already.
    vcall(ctx, e, ActionEntry::vptr.offset, ActionEntry::slot_clear, ra);
    ActionEntry::kind.set(ctx, e, ActionEntry::kind.get(ctx, local));
    ActionEntry::duration.set(ctx, e, ActionEntry::duration.get(ctx, local));
    return e;
}

// Brings an angle in radians back to -pi..pi; values already inside, both ends included, return
// unchanged. For 4.0 the sum 7.1416 leaves 0.8584 after fmodf, and taking off pi gives -2.2832,
// the same direction.
f32 decider_wrap(GuestContext* ctx, u32 ra, f32 a) {
    if (a > k_pi) {
        call(ctx, fmodf, ra, fadd(a, k_pi), k_two_pi);
        return fsub(ret_f_of(ctx), k_pi);
    }
    if (a < -k_pi) {
        call(ctx, fmodf, ra, fsub(a, k_pi), k_two_pi);
        return fadd(ret_f_of(ctx), k_pi);
    }
    return a;
}

namespace {

// The Japanese record has its own tables and a second Angle, the blend factor after it.
void construct(GuestContext* ctx, u32 d, bool jp, u32 self) {
    // The base constructor stores its own table, so it must run before the two table writes below;
    // the last one written stays in force.
    call(ctx, func_003B6B90, self, d);
    ComputerDecider::vptr.set(ctx, d, ComputerDecider::vt_middle);
    ComputerDecider::vptr.set(ctx, d, ComputerDecider::vt_final);
    ComputerDecider::owner.set(ctx, d, 0);
    u32 q = d + ComputerDecider::actions;
    ActionQueue::vptr.set(ctx, q, ActionQueue::vt);
    for (u32 i = 0; i < ActionQueue::action_count; ++i) {
        poll(ctx);
        u32 e = q + ActionQueue::actions + ActionEntry::size_of * i;
        // The table has to be in place before the call through it on the next line. Neither count
        // nor cursor is written in this function; the queue reset sets both, and decider_push
        // reads count.
        ActionEntry::vptr.set(ctx, e, ActionEntry::vtable());
        vcall(ctx, e, ActionEntry::vptr.offset, 8, self);
    }
    ComputerDecider::level.set(ctx, d, 0.0f);
    ComputerDecider::activity.set(ctx, d, 0.0f);
    Angle::vtable.set(ctx, d + ComputerDecider::phase, Angle::vt_angle);
    Angle::value.set(ctx, d + ComputerDecider::phase, 0.0f);
    if (jp) {
        Angle::vtable.set(ctx, d + ComputerDecider::phase2, Angle::vt_angle);
        Angle::value.set(ctx, d + ComputerDecider::phase2, 0.0f);
    }
    st_f(ctx, d + ComputerDecider::blend(), 0.0f);
    ret(ctx, d);
}

}  // namespace

GUEST_FUNCTION_EU(0x003B6AE0, 0xB0, func_003B6AE0) { construct(ctx, arg<0>(ctx), false, self); }

GUEST_FUNCTION_JP(0x003BD200, 0xAC, func_003B6AE0) { construct(ctx, arg<0>(ctx), true, self); }

// The base part: three zero parameter sets, each built from ten zero temporaries stored through
// the setters, and zero tendencies. The Japanese base stores its own base table.
namespace {
void construct_base(GuestContext* ctx, u32 base_table, u32 self) {
    u32 d = arg<0>(ctx);
    Frame f(ctx, 0x60);
    // The setters write to addresses and the set builder reads through addresses, so the ten zeros
    // need room on the guest stack. They start at 0x20, clear of the argument words at +0, +8 and
    // +16.
    u32 values = f.at(0x20);
    for (u32 set = 0; set < 3; ++set) {
        poll(ctx);
        for (u32 k = 0; k < ParameterSet::elements; ++k) {
            poll(ctx);
            call(ctx, k < ParameterSet::fractions_from ? func_003B7040 : func_003B7000, self, values + 4 * k, 0.0f);
        }
        u32 sp = reg(ctx, SP);  // the last three addresses go in the caller's stack argument words
        st<u32>(ctx, sp + 0, values + 28);
        st<u32>(ctx, sp + 8, values + 32);
        st<u32>(ctx, sp + 16, values + 36);
        call(ctx, func_003B6E80, self, d + ParameterSet::size_of * set, values, values + 4, values + 8, values + 12,
             values + 16, values + 20, values + 24);
    }
    ComputerDecider::vptr.set(ctx, d, base_table);
    ComputerDecider::tendency1.set(ctx, d, 0.0f);
    ComputerDecider::tendency2.set(ctx, d, 0.0f);
    ComputerDecider::tendency3.set(ctx, d, 0.0f);
    ret(ctx, d);
}
}  // namespace

GUEST_FUNCTION_EU(0x003B6B90, 0x2F0, func_003B6B90) { construct_base(ctx, ComputerDecider::vt_base, self); }
GUEST_FUNCTION_JP(0x003BD2B0, 0x2F0, func_003B6B90) { construct_base(ctx, ComputerDecider::vt_base, self); }

// $a0 the set; $a1-$a3, $t0-$t3 the addresses of fields +0 to +24; the stack words at $sp+0, +8
// and +16 those of fields +28 to +36.
GUEST_FUNCTION_EU(0x003B6E80, 0x180, func_003B6E80) {
    u32 to = arg<0>(ctx), sp = reg(ctx, SP);
    const u32 from[10] = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), arg<7>(ctx),
                          ld<u32>(ctx, sp), ld<u32>(ctx, sp + 8), ld<u32>(ctx, sp + 16)};
    for (u32 k = 0; k < ParameterSet::elements; ++k) {
        poll(ctx);
        st_f(ctx, to + 4 * k, field_rule(k, ld_f(ctx, from[k])));
    }
    ret(ctx, to);
}

// Assigns one set to another, applying the range rule again to each field. Each field is read
// before it is written, so assigning a set to itself works.
GUEST_FUNCTION2(0x003B60E0, 0x180, 0x003BC6F0, 0x180, func_003B60E0) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    for (u32 k = 0; k < ParameterSet::elements; ++k) {
        poll(ctx);
        st_f(ctx, to + 4 * k, field_rule(k, ld_f(ctx, from + 4 * k)));
    }
    ret(ctx, to);
}

// Destination = a + (b - a) * t per field, clamped into a temporary, then stored through the setters.
GUEST_FUNCTION2(0x003B6260, 0x2C0, 0x003BC870, 0x2C0, func_003B6260) {
    u32 to = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    f32 t = arg_f<0>(ctx);
    Frame f(ctx, 0x50);
    u32 temp = f.at(0x10);
    for (u32 k = 0; k < ParameterSet::elements; ++k) {
        poll(ctx);
        f32 ak = ld_f(ctx, a + 4 * k), bk = ld_f(ctx, b + 4 * k);
        // With a = 0.2, b = 0.6 and t = 0.25 this gives 0.3. t is not clamped here; a t outside
        // 0..1 extrapolates, and only the field rule bounds the result.
        st_f(ctx, temp + 4 * k, field_rule(k, fmadd(fadd(ak, 0.0f), fsub(bk, ak), t)));
    }
    // Storing starts only after all ten results are in temp, so the destination may also be one of
    // the sources. These setters take the value's address, unlike the by-value pair used in
    // construction.
    for (u32 k = 0; k < ParameterSet::elements; ++k) {
        poll(ctx);
        call(ctx, k < ParameterSet::fractions_from ? func_003B6570 : func_003B6520, self, to + 4 * k, temp + 4 * k);
    }
}

// Takes the queue's address, not the decider's. All entries are cleared whatever count was,
// because the update reads the entry at the cursor without comparing it with count, and a leftover
// would run as an action.
GUEST_FUNCTION_EU(0x003B76C0, 0x60, func_003B76C0) {
    u32 q = arg<0>(ctx);
    ActionQueue::count.set(ctx, q, 0);
    for (u32 i = 0; i < ActionQueue::action_count; ++i) {
        poll(ctx);
        u32 e = q + ActionQueue::actions + ActionEntry::size_of * i;
        vcall(ctx, e, ActionEntry::vptr.offset, 8, self);
    }
    ActionQueue::cursor.set(ctx, q, 0);
}

GUEST_FUNCTION_EU(0x003B7720, 0x160, func_003B7720) { load_tendencies(ctx, arg<0>(ctx)); }

GUEST_FUNCTION2(0x003B7060, 0x1E0, 0x003BD780, 0x1E0, func_003B7060) {
    u32 d = arg<0>(ctx);
    load_tendencies(ctx, d);
    // The style, 0 to 4, is drawn before its timer, and the update redraws them in the same order.
    // The timer runs from 60 to 180; a draw of 0.5 gives 120.
    ComputerDecider::style.set(ctx, d, (u16)remu32(call(ctx, func_00194460, self), 5));
    ComputerDecider::style_timer.set(ctx, d, fmadd(60.0f, decider_unit_draw(ctx, self), 120.0f));
}

GUEST_FUNCTION_EU(0x003B65A0, 0xE0, func_003B65A0) {
    u32 d = arg<0>(ctx);
    decider_reset_queue(ctx, d, self);
    call(ctx, func_003B7060, self, d);
    u32 cell = d + ComputerDecider::phase;
    vcall(ctx, cell, Angle::vtable.offset, Angle::slot_set, self, decider_wrap(ctx, self, ld_f(ctx, phase_start)));
    // The update tries the rules whenever the countdown is not above zero, so they are tried on
    // the first update after a reset.
    st_f(ctx, d + ComputerDecider::countdown(), 0.0f);
}

// The Japanese reset: both phases start at a random angle in 0..pi.
GUEST_FUNCTION_JP(0x003BCBB0, 0x1EC, func_003B65A0) {
    u32 d = arg<0>(ctx);
    decider_reset_queue(ctx, d, self);
    call(ctx, func_003B7060, self, d);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        // The second round reaches the second phase, which must directly follow the first.
        u32 cell = d + ComputerDecider::phase + Angle::size_of * i;
        // The draws for the two phases come after those for style and timer. A draw of 0.5 gives
        // about 1.5708.
        f32 angle = decider_wrap(ctx, self, fmul(decider_unit_draw(ctx, self), k_pi));
        vcall(ctx, cell, Angle::vtable.offset, Angle::slot_set, self, angle);
    }
    st_f(ctx, d + ComputerDecider::countdown(), 0.0f);
}

}  // namespace guest
