// The incoming-hit dispatch and the reaction-state request; the guard hit and guard damage; the
// advance out of the transitional states and the 20.0 countdown.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
// Both tables hold guest code addresses, not states. The reaction table has one word for each
// reaction number from 0 to 19, and the advance table one for each state from 8 to 18.
constexpr u32 hits_reaction_table = 0x004B71E0;
constexpr u32 hits_advance_table = 0x004B71B0;
constexpr u32 hits_guard_slide = 0x004B7828, hits_attacker_gain = 0x004B7878;
constexpr u32 hits_guard_gain = 0x004B7888, hits_guard_gain_b = 0x004B7890;
// The reaction blocks of func_002E7070: entry offset and state, in table order.
constexpr u32 hits_blocks[19][2] = {{0xEC, 31},  {0x11C, 32}, {0x14C, 33}, {0x17C, 34}, {0x1AC, 35},
                                    {0x1DC, 36}, {0x20C, 37}, {0x23C, 38}, {0x26C, 39}, {0x29C, 16},
                                    {0x2CC, 19}, {0x2FC, 49}, {0x32C, 50}, {0x35C, 42}, {0x38C, 43},
                                    {0x3BC, 44}, {0x3EC, 45}, {0x41C, 46}, {0x44C, 47}};
// The same layout as hits_blocks. The last pair's state 0 is not a request: hits_advance_block
// answers 0 for it and leaves the fighter alone.
constexpr u32 hits_advance[5][2] = {{0x40, 10}, {0x6C, 13}, {0x98, 16}, {0xC4, 19}, {0xEC, 0}};
}  // namespace

GUEST_DECLARE_EU(func_002E6290);  // knock-out reaction
GUEST_DECLARE2(func_002E66F0, 0x002E66F0, 0x002EAEB0);  // hit reaction
GUEST_DECLARE_EU(func_002E6CE0);  // guard hit
GUEST_DECLARE_EU(func_002E7070);
GUEST_DECLARE_EU(func_002E9980);
GUEST_DECLARE_EU(func_00318000);  // ModeManager part: slot reset
GUEST_DECLARE_EU(func_0031A920);  // display: hit counter
GUEST_DECLARE2(func_0031E4F0, 0x0031E4F0, 0x00323230);  // gauge record: chip damage
GUEST_DECLARE_EU(func_0031EA80);  // gauge record: +20
GUEST_DECLARE2(func_0031EBB0, 0x0031EBB0, 0x00323900);  // gauge record: gauge gain
GUEST_DECLARE_EU(func_0035D340);  // statistics: kind
GUEST_DECLARE_EU(func_0035D380);
GUEST_DECLARE_EU(func_0035D400);
GUEST_DECLARE_EU(func_0035D420);  // statistics: best sequence
GUEST_DECLARE_EU(func_0035D450);

// Looks the opponent up through the sides on each call, whereas the gauge gains for the attacker
// read the stored Fighter::opponent.
static u32 hits_opponent(GuestContext* ctx, u32 f, u32 self) {
    u32 side = call(ctx, func_002EC3A0, self, call(ctx, func_002EC980, self, f));
    return call(ctx, func_002EC550, self, side, 0u);
}

// The state is cut to 16 bits, and both request fields are written before func_002E9980 runs on
// the fighter.
static void hits_request(GuestContext* ctx, u32 f, u32 state, u32 self) {
    Fighter::requested_state.set(ctx, f, (u16)state);
    Fighter::request_plain.set(ctx, f, 1);
    call(ctx, func_002E9980, self, f);
}

// Turns the attacker's state into the kind counted by func_0035D340. States outside the listed
// ones and ranges count as 3; for example 1017 gives 1, 1002 gives 0 and 1003 gives 3.
static u32 hits_kind_of(s32 state) {
    if (state == 25) return 4;
    if (state == 28) return 2;
    if (state >= 1016 && state <= 1019) return 1;
    if (state >= 1000 && state <= 1002) return 0;
    return 3;
}

// Sorts an incoming hit by the state of the fighter who takes it: state 2 goes to the guard hit,
// state 1 may answer through the controller, 20 to 22 ignore the hit, and the others take the hit
// reaction.
GUEST_FUNCTION_EU(0x002E7560, 0x3E0, func_002E7560) {
    u32 f = arg<0>(ctx), r = arg<1>(ctx);
    // The attack's own data sits 136 bytes into the hit record. The handlers receive this inner
    // address, while the test of +244 below still counts from the record's start.
    u32 h = r + 136;
    call(ctx, func_0031EA80, self, f + Fighter::gauge);
    // Anything but an exact zero ends the hit here, before statistics, gauges or states are
    // touched.
    if (!(ret_f_of(ctx) == 0.0f)) {
        call(ctx, func_00318000, self, f + Fighter::display_part);
        return;
    }
    u32 o = hits_opponent(ctx, f, self);
    // Counted for the attacker before the fighter's own state is tested, so a hit that arrives in
    // states 20 to 22 still shows in the statistics.
    call(ctx, func_0035D340, self, o + Fighter::stats, hits_kind_of((s32)Fighter::state.get(ctx, o)));
    s32 state = (s32)Fighter::state.get(ctx, f);
    // These are the three states requested at the end of this function, so a fighter already in
    // one of them gets no second reaction.
    if (state >= 20 && state <= 22) return;
    if (state == 2) {
        call(ctx, func_002E6CE0, self, f, h);
        return;
    }
    if (state != 1) {
        call(ctx, func_002E66F0, self, f, h, 0u);
        return;
    }
    u32 controller = Fighter::controller.get(ctx, f);
    // The order of the tests matters: the controller is checked for 0 before its virtual call is
    // made. When any of the three holds, the hit becomes an ordinary guard hit.
    if (ld<u16>(ctx, r + 244) == 2 || controller == 0 || vcall(ctx, controller, 8, 132, self) == 0) {
        call(ctx, func_002E6CE0, self, f, h);
        return;
    }
    // The controller's answer picks the state: 2 gives 21, 1 gives 20 and 0 gives 22. Another
    // answer requests no state, yet the gauge gain and both statistics calls below still happen.
    u16 g = (u16)vcall(ctx, controller, 8, 136, self);
    if (g == 2) hits_request(ctx, f, 21, self);
    else if (g == 1) hits_request(ctx, f, 20, self);
    else if (g == 0) hits_request(ctx, f, 22, self);
    call(ctx, func_0031EBB0, self, f + Fighter::gauge, fmul(ld_f(ctx, hits_guard_gain_b), AttackInfo::damage.get(ctx, h)));
    call(ctx, func_0035D380, self, f + Fighter::stats, 2u);
    call(ctx, func_0035D450, self, hits_opponent(ctx, f, self) + Fighter::stats, 0u);
}

// The end of every reaction block: an air state counts for the attacker and answers 1.
static void hits_block(GuestContext* ctx, u32 v, u32 state, u32 self) {
    hits_request(ctx, v, state, self);
    u32 r = 0;
    // States 42 to 47 are the airborne ones that the landing table in fighter_motion.cpp covers.
    // The count raised here on the attacker is the one the launch func_002E8440 reads to decide
    // how often to apply its decay factor.
    if (state >= 42 && state <= 47) {
        r = 1;
        u32 a = hits_opponent(ctx, v, self);
        st<u16>(ctx, a + 34810, (u16)(ld<u16>(ctx, a + 34810) + 1));
    }
    ret(ctx, r);
}

// Can be entered at its start or at one of its blocks. A block entry goes straight to the state
// request, so the hit counting below is skipped; entry at offset 0xEC, for instance, requests
// state 31.
GUEST_FUNCTION_EU(0x002E7070, 0x4E0, func_002E7070) {
    u32 v = arg<0>(ctx), x = arg<1>(ctx) & 0xFFFF, count = arg<2>(ctx);
    for (const auto& b : hits_blocks) {
        poll(ctx);
        if (entry == self + b[0]) return hits_block(ctx, v, b[1], self);
    }
    // A nonzero count argument adds one to the attacker's 16-bit hit count at +34808. The display
    // is told only while a battle exists, but the statistics get the new count either way.
    if (count != 0) {
        u32 a = hits_opponent(ctx, v, self);
        st<u16>(ctx, a + 34808, (u16)(ld<u16>(ctx, a + 34808) + 1));
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        if (battle != 0) {
            u32 n = ld<u16>(ctx, a + 34808);
            u32 s = BattleSide::index.get(ctx, call(ctx, func_002EC980, self, a));
            call(ctx, func_0031A920, self, call(ctx, func_002F95E0, self, battle), s, n);
        }
        call(ctx, func_0035D420, self, a + Fighter::stats, (u32)ld<u16>(ctx, a + 34808));
    }
    // Keeps the table read inside its 20 words; larger numbers fall back to state 31. Reaction 3
    // reads the word at 0x004B71E0 + 12, which is then matched to a block by its offset from self.
    if (x >= 20) return hits_block(ctx, v, 31, self);
    u32 target = ld<u32>(ctx, hits_reaction_table + 4 * x);
    for (const auto& b : hits_blocks) {
        poll(ctx);
        if (target == self + b[0]) return hits_block(ctx, v, b[1], self);
    }
    jump_ptr(ctx, target);  // no block of the table: an ordinary computed jump
}
// Each address is the function's start plus an offset from hits_blocks, here 0x002E7070 + 0xEC. An
// offset changed in one place must be changed in the other, or the entry finds no matching block.
GUEST_ENTRY_EU(0x002E715C, func_002E7070);
GUEST_ENTRY_EU(0x002E718C, func_002E7070);
GUEST_ENTRY_EU(0x002E71BC, func_002E7070);
GUEST_ENTRY_EU(0x002E71EC, func_002E7070);
GUEST_ENTRY_EU(0x002E721C, func_002E7070);
GUEST_ENTRY_EU(0x002E724C, func_002E7070);
GUEST_ENTRY_EU(0x002E727C, func_002E7070);
GUEST_ENTRY_EU(0x002E72AC, func_002E7070);
GUEST_ENTRY_EU(0x002E72DC, func_002E7070);
GUEST_ENTRY_EU(0x002E730C, func_002E7070);
GUEST_ENTRY_EU(0x002E733C, func_002E7070);
GUEST_ENTRY_EU(0x002E736C, func_002E7070);
GUEST_ENTRY_EU(0x002E739C, func_002E7070);
GUEST_ENTRY_EU(0x002E73CC, func_002E7070);
GUEST_ENTRY_EU(0x002E73FC, func_002E7070);
GUEST_ENTRY_EU(0x002E742C, func_002E7070);
GUEST_ENTRY_EU(0x002E745C, func_002E7070);
GUEST_ENTRY_EU(0x002E748C, func_002E7070);
GUEST_ENTRY_EU(0x002E74BC, func_002E7070);

// Steps 5 to 9 of the guard hit: gauges, chip damage, statistics and the knock-out.
static void hits_guard_rest(GuestContext* ctx, u32 f, u32 h, u32 self) {
    f32 d = AttackInfo::damage.get(ctx, h);
    call(ctx, func_0031EBB0, self, Fighter::opponent.get(ctx, f) + Fighter::gauge, fmul(d, ld_f(ctx, hits_attacker_gain)));
    if (AttackInfo::chip.get(ctx, h) != 0) {
        // The float result of this call is what func_0035D400 records on the next line, so no
        // other guest call may come between them.
        call(ctx, func_0031E4F0, self, f + Fighter::gauge, d);
        call(ctx, func_0035D400, self, f + Fighter::stats, ret_f_of(ctx));
    }
    call(ctx, func_0031EBB0, self, f + Fighter::gauge, fmul(d, ld_f(ctx, hits_guard_gain)));
    call(ctx, func_0035D380, self, f + Fighter::stats, 1u);
    call(ctx, func_0035D450, self, hits_opponent(ctx, f, self) + Fighter::stats, 0u);
    // Tested after the chip damage so that a guarded hit can still knock the fighter out; exactly
    // 0.0 counts as empty. Kind 5 then goes to the opponent's statistics, beside the 0 to 4 of
    // hits_kind_of.
    if (ld_f(ctx, f + Fighter::gauge) <= 0.0f) {
        call(ctx, func_002E6290, self, f, h);
        call(ctx, func_0035D340, self, hits_opponent(ctx, f, self) + Fighter::stats, 5u);
    }
}

GUEST_FUNCTION_EU(0x002E6CE0, 0x2B0, func_002E6CE0) {
    // An entry at 0x188 resumes after the state request and the slide. The fighter and the attack
    // are then taken from the saved registers S1 and S0, not from the argument registers.
    if (entry == self + 0x188) return hits_guard_rest(ctx, reg(ctx, S1), reg(ctx, S0), self);
    u32 f = arg<0>(ctx), h = arg<1>(ctx);
    // An attack of kind 2 or one marked unblockable leaves the guard path before any state or
    // gauge changes and lands as a normal hit.
    if (AttackInfo::kind.get(ctx, h) == 2 || AttackInfo::unblockable.get(ctx, h) != 0) {
        call(ctx, func_002E66F0, self, f, h, 0u);
        return;
    }
    // The turn comes before the slide starts because the slide step in fighter_motion.cpp moves
    // the fighter along its own orientation.
    call(ctx, func_002EA600, self, f, 0u);
    hits_request(ctx, f, AttackInfo::guard_high.get(ctx, h) != 0 ? 3 : 2, self);
    fighter_slide_start(ctx, f, fmul(ld_f(ctx, hits_guard_slide), AttackInfo::slide_strength.get(ctx, h)),
                        AttackInfo::slide_time.get(ctx, h), self);
    hits_guard_rest(ctx, f, h, self);
}
GUEST_ENTRY_EU(0x002E6E68, func_002E6CE0);

// The gauge exchange of hits_guard_rest for a bare amount instead of an attack record. It has no
// knock-out test and does not count a guard; a nonzero second argument turns the chip damage on,
// and the third picks which gain the fighter gets.
GUEST_FUNCTION_EU(0x002E6F90, 0xE0, func_002E6F90) {
    u32 f = arg<0>(ctx), life = arg<1>(ctx);
    bool second = (arg<2>(ctx) & 0xFF) != 0;
    f32 m = arg_f<0>(ctx);
    call(ctx, func_0031EBB0, self, Fighter::opponent.get(ctx, f) + Fighter::gauge, fmul(m, ld_f(ctx, hits_attacker_gain)));
    if (life != 0) {
        call(ctx, func_0031E4F0, self, f + Fighter::gauge, m);
        call(ctx, func_0035D400, self, f + Fighter::stats, ret_f_of(ctx));
    }
    f32 k = ld_f(ctx, second ? hits_guard_gain_b : hits_guard_gain);
    call(ctx, func_0031EBB0, self, f + Fighter::gauge, fmul(m, k));
}

static void hits_advance_block(GuestContext* ctx, u32 f, u32 state, u32 self) {
    if (state == 0) return ret(ctx, 0);
    hits_request(ctx, f, state, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002E5F40, 0x100, func_002E5F40) {
    u32 f = arg<0>(ctx);
    for (const auto& b : hits_advance) {
        poll(ctx);
        if (entry == self + b[0]) return hits_advance_block(ctx, f, b[1], self);
    }
    // The subtraction is unsigned, so states below 8 wrap to huge values and fail the same test as
    // states above 18. State 13 gives 5 and reads the word at table + 20.
    u32 k = Fighter::state.get(ctx, f) - 8;
    if (k > 10) return ret(ctx, 0);
    u32 target = ld<u32>(ctx, hits_advance_table + 4 * k);
    for (const auto& b : hits_advance) {
        poll(ctx);
        if (target == self + b[0]) return hits_advance_block(ctx, f, b[1], self);
    }
    jump_ptr(ctx, target);  // no block of the table: an ordinary computed jump
}
GUEST_ENTRY_EU(0x002E5F80, func_002E5F40);
GUEST_ENTRY_EU(0x002E5FAC, func_002E5F40);
GUEST_ENTRY_EU(0x002E5FD8, func_002E5F40);
GUEST_ENTRY_EU(0x002E6004, func_002E5F40);
GUEST_ENTRY_EU(0x002E602C, func_002E5F40);

// 0x41A00000 is the bit pattern of the float 20.0, stored as a word. The state reset func_002EA820
// sets the same field back to 0.0.
GUEST_FUNCTION_EU(0x002E5F20, 0x20, func_002E5F20) { st<u32>(ctx, arg<0>(ctx) + 35260, 0x41A00000); }
GUEST_FUNCTION_EU(0x002E6280, 0x10, func_002E6280) {
    // The value is left in both result registers, as a float and as its bit pattern.
    ret_f(ctx, 20.0f);
    ret(ctx, 0x41A00000);
}

}  // namespace guest
