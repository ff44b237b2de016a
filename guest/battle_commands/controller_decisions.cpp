// The controller's decision: by the fighter's state it picks at most one next state, through
// the Aurix requests, the command-list trials, the group request and the states 4 to 7; and the
// per-state behaviours the decision calls through the controller's class table.
#include "guest/root_object/clock_tree.h"
#include "guest/battle_commands/battle_commands.h"

namespace guest {

namespace {
// Chooses what a controller's fighter does next, trying candidates in a fixed order and stopping
// at the first that succeeds. The decision tries states 25 and 26, then uses the fighter's state
// to pick a class-table slot; the behaviours further down combine the command-list, group and
// single-state steps in orders of their own. Each candidate passes a shared gate, is checked
// against the current state and is put to the controller as a query before the request is made.
// Jump tables in guest memory hold absolute code addresses, which are turned into offsets by
// subtracting self.
constexpr u32 decision_state_table = 0x004B7520, decision_skip_table = 0x004B7500, trial_level_table = 0x004B74E0;
// These constants are guest addresses; the thresholds and the rate are loaded through them at each
// use.
constexpr u32 behaviour_age_limit = 0x004B7790, behaviour_push_limit = 0x004B7798, behaviour_gauge_rate = 0x004B77E8;
constexpr u32 behaviour_gain_floor = 0x004FFE54;

u32 ctl_fighter(GuestContext* ctx, u32 c) { return FighterController::fighter.get(ctx, c); }
u32 ctl_gauge(GuestContext* ctx, u32 c) { return ctl_fighter(ctx, c) + Fighter::gauge; }
// The basic gate: the active byte must be zero, the countdown run out, the float at +24 of the
// fighter above 0.001 and life above zero.
bool ctl_act(GuestContext* ctx, u32 c) {
    u32 f = ctl_fighter(ctx, c);
    return FighterController::active.get(ctx, c) == 0 && !(FighterController::countdown.get(ctx, c) > 0.0f) &&
           ld_f(ctx, f + 24) > 0.001f && GaugeRecord::life.get(ctx, f + Fighter::gauge) > 0.0f;
}
// The stricter gate, which also needs byte_13 to be zero. Steps that use ctl_act alone still work
// while that byte is set.
bool ctl_choice(GuestContext* ctx, u32 c) { return ctl_act(ctx, c) && FighterController::byte_13.get(ctx, c) == 0; }
u32 ctl_state(GuestContext* ctx, u32 c, u32 self) { return call(ctx, func_002E9E10, self, ctl_fighter(ctx, c)); }
u32 ctl_query(GuestContext* ctx, u32 c, u32 slot, u32 self) { return vcall(ctx, c, FighterController::vtable, slot, self); }
void ctl_request(GuestContext* ctx, u32 c, u32 state, u32 self) { call(ctx, func_002E9DD0, self, ctl_fighter(ctx, c), state); }
u32 ctl_level(GuestContext* ctx, u32 c, u32 self) { return call(ctx, func_0031E8C0, self, ctl_gauge(ctx, c)) & 0xFFFF; }
// Only the low byte of the answer counts, so higher bits left in the register cannot pass for
// success.
u32 ctl_behaviour(GuestContext* ctx, u32 c, u32 slot, u32 self) { return ctl_query(ctx, c, slot, self) & 0xFF; }
}  // namespace

GUEST_FUNCTION_EU(0x002FD330, 0x190, func_002FD330) {
    u32 c = arg<0>(ctx);
    if (!ctl_choice(ctx, c)) return ret(ctx, 0);
    u32 s;
    // The state is read only when the level is at least 2, and s is assigned inside the condition.
    // A fighter already in 25 or 26 is not asked again.
    if (ctl_level(ctx, c, self) < 2 || (s = ctl_state(ctx, c, self)) == 25 || s == 26) return ret(ctx, 0);
    if (ctl_query(ctx, c, 124, self) == 0) return ret(ctx, 0);
    ctl_request(ctx, c, 25, self);
    u32 f = ctl_fighter(ctx, c);
    // The request has been made by now. This test only decides whether the display call and the
    // 8.0 gauge call follow, and the answer is 1 either way.
    if (call(ctx, func_0031EB60, self, f + Fighter::gauge) == 0) {
        u32 side = ld<u16>(ctx, call(ctx, func_002EC980, self, f) + 44);
        u32 display = call(ctx, func_002F95E0, self, battle_commands_state(ctx));
        call(ctx, func_0031B2D0, self, display, side);
        call(ctx, func_0031EA90, self, f + Fighter::gauge, 8.0f);
    }
    ret(ctx, 1);
}

// The skip label at +0x110, entered through the table, goes on with the next entry of the walk,
// for the controller and the entry index the trial keeps in $s0 and $s1.
GUEST_FUNCTION_EU(0x002FD110, 0x220, func_002FD110) {
    // When resumed, the controller comes from $s0 and the gate is not run again, since the walk
    // had already passed it.
    u32 c = entry != 0 ? (u32)reg(ctx, S0) : arg<0>(ctx);
    if (entry == 0 && !ctl_choice(ctx, c)) return ret(ctx, 0);
    u32 f = ctl_fighter(ctx, c);
    u32 set = EventScriptFile::set.get(ctx, FighterScript::file.get(ctx, f));
    u32 n = EventScriptSet::list_count.get(ctx, set), list = EventScriptSet::list.get(ctx, set);
    // A resumed walk starts one past the index in $s1, because that entry is the one being
    // skipped.
    for (u32 i = entry != 0 ? (u32)reg(ctx, S1) + 1 : 0; i < n; ++i) {
        poll(ctx);
        u32 e = list + CommandEntry::size * i;
        u32 code = CommandEntry::code.get(ctx, e);
        // One unsigned comparison covers codes 35 to 40: code 34 wraps to a huge number and fails,
        // and 41 gives 6.
        if (code - 35 < 6) {
            // The expected word is 0x002FD110 + 0x110 = 0x002FD220, the address registered as an
            // entry below. Any other target has no counterpart here and stops the program.
            u32 target = ld<u32>(ctx, decision_skip_table + 4 * (code - 35)) - self;
            if (target != 0x110) fatal(ctx, "command-list trial: table word %08X is not its skip label", target + self);
            continue;
        }
        if (vcall(ctx, c, FighterController::vtable, 148, self, e) == 0) continue;
        // The level needed is one below the stored requirement: requirement 3 passes from level 2,
        // and requirements 0 and 1 pass at any level.
        if ((s32)ctl_level(ctx, c, self) < (s32)CommandEntry::requirement.get(ctx, e) - 1) continue;
        u32 cls = call(ctx, func_0023C250, self, code) & 0xFFFF;
        // Class 3 or 4 ends the whole walk while this battle byte is set; later entries are not
        // tried.
        if (ld<u8>(ctx, battle_commands_state(ctx) + 730) != 0 && (cls == 3 || cls == 4)) return ret(ctx, 0);
        u32 state = CommandEntry::state.get(ctx, e);
        // The kind picks the request routine: zero takes func_002E9D90, anything else the one
        // ctl_request also uses.
        if (CommandEntry::kind.get(ctx, e) == 0) call(ctx, func_002E9D90, self, f, state);
        else call(ctx, func_002E9DD0, self, f, state);
        FighterScript::command_class.set(ctx, f, (u16)cls);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x002FD220, func_002FD110);

GUEST_FUNCTION_EU(0x002FD4C0, 0x5F0, func_002FD4C0) {
    u32 c = arg<0>(ctx);
    if (!ctl_choice(ctx, c)) return ret(ctx, 0);
    // Each group covers three consecutive states from first, so the four span 8 to 19; query is a
    // class-table slot and counter an index for the stats call.
    const struct {
        u32 first, query, counter;
    } groups[] = {{8, 84, 0}, {11, 88, 1}, {14, 92, 0}, {17, 96, 0}};
    for (auto& g : groups) {  // no poll: four groups
        // The gate and the state are read afresh for each group, since a query runs controller
        // code in between.
        if (!ctl_act(ctx, c)) continue;
        u32 s = ctl_state(ctx, c, self);
        // Unsigned, so it is true only inside the group. In state 9 the first group is passed over
        // (9 - 8 = 1) and the next is asked through slot 88.
        if (s - g.first < 3) continue;
        if (ctl_query(ctx, c, g.query, self) == 0) continue;
        u32 f = ctl_fighter(ctx, c);
        // Tested on the state before the request. If it holds, the group's second state is
        // requested, for example 12 instead of 11.
        bool follow = call(ctx, func_002EBAC0, self, Fighter::state.get(ctx, f)) != 0;
        ctl_request(ctx, c, follow ? g.first + 1 : g.first, self);
        // The state is read again after the request, so the counter call depends on the state the
        // fighter has now.
        if (call(ctx, func_002EBAC0, self, Fighter::state.get(ctx, f)) == 0)
            call(ctx, func_0035D280, self, f + Fighter::stats, g.counter);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002FDAB0, 0x410, func_002FDAB0) {
    u32 c = arg<0>(ctx);
    const u32 queries[] = {68, 72, 76, 80};
    for (u32 k = 0; k < 4; ++k) {  // no poll: four states
        // Slot and state advance together: k = 2 asks slot 76 and requests state 6. Lower states
        // win when several queries would agree.
        if (!ctl_act(ctx, c) || ctl_state(ctx, c, self) == 4 + k || ctl_query(ctx, c, queries[k], self) == 0) continue;
        ctl_request(ctx, c, 4 + k, self);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// The decision: the Aurix requests first, then the behaviour the state table names.
GUEST_FUNCTION_EU(0x002FF190, 0x300, func_002FF190) {
    u32 c = arg<0>(ctx);
    u32 offset;
    if (entry != 0) {
        // A resumed call arrives at a case address, so the state requests and the table lookup are
        // skipped and the offset follows directly: 0x002FF344 gives 0x1B4.
        offset = entry - self;
    } else {
        u32 r = call(ctx, func_002FD330, self, c) & 0xFF;
        if (r != 0) return ret(ctx, r);
        u32 s;
        // State 26 needs level 3 exactly and gets its turn only after the attempt at 25 has
        // answered zero.
        if (ctl_choice(ctx, c) && ctl_level(ctx, c, self) == 3 && (s = ctl_state(ctx, c, self)) != 25 && s != 26 &&
            ctl_query(ctx, c, 128, self) != 0) {
            ctl_request(ctx, c, 26, self);
            return ret(ctx, 1);
        }
        s = ctl_state(ctx, c, self);
        // The table is read for states 0 to 61 only. A state such as 70 goes straight to offset
        // 0x174, which leads to slot 8.
        offset = s < 62 ? ld<u32>(ctx, decision_state_table + 4 * s) - self : 0x174;
    }
    // Pairs each case offset in the routine with the class-table slot it calls; 0x1B4, for
    // instance, runs slot 12.
    const struct {
        u32 offset, slot;
    } cases[] = {{0x1B4, 12}, {0x1CC, 36}, {0x1E4, 40}, {0x1FC, 44}, {0x214, 48}, {0x22C, 52}, {0x244, 16},
                 {0x25C, 20}, {0x274, 24}, {0x28C, 28}, {0x2A4, 32}, {0x2BC, 56}, {0x2D4, 60}};
    for (auto& k : cases)  // no poll: thirteen cases
        if (k.offset == offset) return ret(ctx, ctl_behaviour(ctx, c, k.slot, self));
    if (offset == 0x2E8) return ret(ctx, 0);
    if (offset != 0x174) fatal(ctx, "controller decision: state table word %08X is none of its cases", offset + self);
    // The table can also lead here for a state below 62, so the state is tested again and such a
    // state gets 0.
    ret(ctx, (s32)ctl_state(ctx, c, self) >= 62 ? ctl_behaviour(ctx, c, 8, self) : 0);
}
// These entries cover the offsets accepted above, from 0x174 here to 0x2E8 at the end. A new case
// needs both its row and its entry.
GUEST_ENTRY_EU(0x002FF304, func_002FF190);
GUEST_ENTRY_EU(0x002FF344, func_002FF190);
GUEST_ENTRY_EU(0x002FF35C, func_002FF190);
GUEST_ENTRY_EU(0x002FF374, func_002FF190);
GUEST_ENTRY_EU(0x002FF38C, func_002FF190);
GUEST_ENTRY_EU(0x002FF3A4, func_002FF190);
GUEST_ENTRY_EU(0x002FF3BC, func_002FF190);
GUEST_ENTRY_EU(0x002FF3D4, func_002FF190);
GUEST_ENTRY_EU(0x002FF3EC, func_002FF190);
GUEST_ENTRY_EU(0x002FF404, func_002FF190);
GUEST_ENTRY_EU(0x002FF41C, func_002FF190);
GUEST_ENTRY_EU(0x002FF434, func_002FF190);
GUEST_ENTRY_EU(0x002FF44C, func_002FF190);
GUEST_ENTRY_EU(0x002FF464, func_002FF190);
GUEST_ENTRY_EU(0x002FF478, func_002FF190);

// ---- The scripted command trial ------------------------------------------------------------
namespace {
// The Japanese trial marks the command codes 35 to 40: its tables choose, for such an entry,
// between taking it while nothing is marked yet (+0x270) and marking it (+0x300).
struct TrialRelease {
    // A zero accepted_table means the release has no marker step; the refused table is then never
    // read.
    u32 level_table, accepted_table, refused_table;
};
constexpr TrialRelease trial_eu{trial_level_table, 0, 0};
constexpr TrialRelease trial_jp{0x004BDD80, 0x004BDD60, 0x004BDD40};

// Entered at a case of the level remap, the trial goes on with the search for the controller it
// keeps in $s0: +0x13c with the level 1, +0x140 with the fighter's level as step 3 read it. (The
// Japanese marker entries, +0x270 and +0x300, name no state they resume with and run the trial.)
void trial_run(GuestContext* ctx, const TrialRelease& r, u32 self, u32 entry) {
    const u32 at = entry != 0 ? entry - self : 0;
    const bool remapped = at == 0x13C || at == 0x140;
    u32 c = remapped ? (u32)reg(ctx, S0) : arg<0>(ctx);
    if (!remapped && !ctl_choice(ctx, c)) return ret(ctx, 0);
    u32 f = ctl_fighter(ctx, c), g = f + Fighter::gauge;
    // A resumed search has already passed the search_allowed test and goes straight in.
    if (remapped || FighterScript::search_allowed.get(ctx, f) != 0) {
        u32 level = at == 0x13C ? 1 : FighterScript::level.get(ctx, f);
        // Only levels 8 to 14 are remapped, and only when the gauge test answers nonzero. Level 10
        // reads word 2 of the table: offset 0x13C lowers the level to 1, while 0x140 keeps 10.
        if (!remapped && call(ctx, func_0031EB60, self, g) != 0 && level - 8 < 7) {
            u32 target = ld<u32>(ctx, r.level_table + 4 * (level - 8)) - self;
            if (target == 0x13C) level = 1;
            else if (target != 0x140) fatal(ctx, "scripted command trial: level table word %08X is none of its cases", target + self);
        }
        bool marked = false;
        u32 set = EventScriptFile::set.get(ctx, FighterScript::file.get(ctx, f));
        u32 n = EventScriptSet::list_count.get(ctx, set), list = EventScriptSet::list.get(ctx, set);
        for (u32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 e = list + CommandEntry::size * i;
            if ((s32)(call(ctx, func_0031E8C0, self, g) & 0xFFFF) < (s32)CommandEntry::requirement.get(ctx, e) - 1) continue;
            u32 state = CommandEntry::state.get(ctx, e), code = CommandEntry::code.get(ctx, e);
            u32 table = CommandEntry::kind.get(ctx, e) == 0 ? EventScriptSet::move_scripts.get(ctx, set) : EventScriptSet::state_scripts.get(ctx, set);
            // Two lookups: the state indexes a table of halfwords, chosen by kind, and that
            // halfword indexes the command pointers.
            u32 k = ld<u32>(ctx, EventScriptSet::commands.get(ctx, set) + 4 * ld<u16>(ctx, table + 2 * state));
            // Once zeroed, the level stays zero for the rest of the walk.
            if (FighterScript::level_override.get(ctx, f) != 0) level = 0;
            // The command's level must be strictly higher: at level 3 a command of level 3 is
            // passed over and one of level 4 goes on.
            if (level >= EventCommand::level.get(ctx, k)) continue;
            u32 cls = call(ctx, func_0023C250, self, code) & 0xFFFF;
            // Ends the search without choosing, but the release step below still runs and may use
            // a pending state stored earlier.
            if (cls == 3 || cls == 4) break;
            bool accepted = vcall(ctx, c, FighterController::vtable, 148, self, e) != 0;
            // The mark affects only codes 35 to 40. Once one of them is marked, later ones sent to
            // 0x270 are skipped, while other accepted entries can still be taken.
            if (r.accepted_table != 0 && code - 35 < 6) {
                u32 target = ld<u32>(ctx, (accepted ? r.accepted_table : r.refused_table) + 4 * (code - 35)) - self;
                if (target == 0x300) {
                    marked = true;
                    continue;
                }
                if (target != 0x270) fatal(ctx, "scripted command trial: marker table word %08X is none of its cases", target + self);
                if (marked) continue;
            } else if (!accepted) {
                continue;
            }
            // The choice is stored in the fighter, not requested at once, so a later call can
            // release it when the conditions below are met.
            FighterScript::pending.set(ctx, f, (s16)state);
            FighterScript::pending_plain.set(ctx, f, CommandEntry::kind.get(ctx, e) != 0 ? 1 : 0);
            FighterScript::pending_follow_up.set(ctx, f, EventCommand::follow_up.get(ctx, k) != 0 ? 1 : 0);
            FighterScript::command_class.set(ctx, f, (u16)cls);
            break;
        }
    }
    // Releasing needs follow-up permission, a pending state other than -1, and at least one of
    // three: the follow-up flag, the level override or the command's own follow-up mark.
    s32 pending = FighterScript::pending.get(ctx, f);
    if (FighterScript::follow_up_allowed.get(ctx, f) == 0 || pending == -1 ||
        (FighterScript::follow_up_flag.get(ctx, f) == 0 && FighterScript::level_override.get(ctx, f) == 0 &&
         FighterScript::pending_follow_up.get(ctx, f) == 0))
        return ret(ctx, 0);
    if (FighterScript::pending_plain.get(ctx, f) == 0) call(ctx, func_002E9D90, self, f, (u32)pending);
    else call(ctx, func_002E9DD0, self, f, (u32)pending);
    ret(ctx, 1);
}
}  // namespace

GUEST_FUNCTION_EU(0x002FCDB0, 0x360, func_002FCDB0) { trial_run(ctx, trial_eu, self, entry); }
GUEST_FUNCTION_JP(0x00301BC0, 0x360, func_002FCDB0) { trial_run(ctx, trial_jp, self, entry); }
GUEST_ENTRY2(0x002FCEEC, 0x00301CFC, func_002FCDB0);
GUEST_ENTRY2(0x002FCEF0, 0x00301D00, func_002FCDB0);
GUEST_ENTRY_JP(0x00301E30, func_002FCDB0);
GUEST_ENTRY_JP(0x00301EC0, func_002FCDB0);

// ---- Behaviours ------------------------------------------------------------------------------
namespace {
// The shared steps; each answers true when it requested a state.
bool ctl_state1_step(GuestContext* ctx, u32 c, u32 self) {
    if (!ctl_choice(ctx, c) || call(ctx, func_0031E480, self, ctl_gauge(ctx, c), 3u) != 0 || ctl_state(ctx, c, self) == 1) return false;
    u32 f = ctl_fighter(ctx, c);
    // This stats call comes before the query, so it happens even when the controller then declines
    // state 1.
    call(ctx, func_0035D2E0, self, f + Fighter::stats, 0u, ld_f(ctx, f + 35272));
    if (ctl_query(ctx, c, 104, self) == 0) return false;
    ctl_request(ctx, c, 1, self);
    return true;
}
bool ctl_state24_step(GuestContext* ctx, u32 c, u32 self) {
    if (!ctl_choice(ctx, c) || ctl_state(ctx, c, self) == 24 || ctl_query(ctx, c, 116, self) == 0) return false;
    ctl_request(ctx, c, 24, self);
    return true;
}
bool ctl_state0_step(GuestContext* ctx, u32 c, u32 self) {
    // Uses the basic gate, so byte_13 does not block the return to state 0.
    if (!ctl_act(ctx, c) || ctl_state(ctx, c, self) == 0 || ctl_query(ctx, c, 64, self) == 0) return false;
    ctl_request(ctx, c, 0, self);
    return true;
}
bool ctl_commands(GuestContext* ctx, u32 c, u32 self) { return call(ctx, func_002FD110, self, c) != 0; }
u32 ctl_groups(GuestContext* ctx, u32 c, u32 self) { return call(ctx, func_002FD4C0, self, c); }
bool ctl_states47(GuestContext* ctx, u32 c, u32 self) { return call(ctx, func_002FDAB0, self, c) != 0; }
}  // namespace

GUEST_FUNCTION_EU(0x002FDEC0, 0x20, func_002FDEC0) { ret(ctx, call(ctx, func_002E7950, self, ctl_fighter(ctx, arg<0>(ctx)))); }

GUEST_FUNCTION_EU(0x002FDEE0, 0x60, func_002FDEE0) {
    u32 c = arg<0>(ctx);
    // A nonzero float here holds everything back; otherwise slot 12 runs and its answer is reduced
    // to 0 or 1.
    if (ld_f(ctx, ctl_fighter(ctx, c) + 34804) != 0.0f) return ret(ctx, 0);
    ret(ctx, ctl_behaviour(ctx, c, 12, self) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002FDF40, 0x290, func_002FDF40) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c), g = f + Fighter::gauge;
    f32 before = GaugeRecord::gauge.get(ctx, g);
    call(ctx, func_0031EBB0, self, g, fmul(ld_f(ctx, behaviour_gauge_rate), ld_f(ctx, default_draw_step)));
    // The gain is measured from the gauge itself, not taken from the amount asked for: 90 before
    // and 95 after counts as 5, whatever the rate. The floor is the least that is reported.
    f32 gain = fsub(GaugeRecord::gauge.get(ctx, g), before), floor = ld_f(ctx, behaviour_gain_floor);
    call(ctx, func_0035D320, self, f + Fighter::stats, gain > floor ? gain : floor);
    if (ctl_state(ctx, c, self) == 24) {
        // State 24 is left for state 0 when the fighter cannot act, byte_13 is set or query 120
        // agrees. The request is made directly, since the gate itself may be what failed.
        if (!ctl_act(ctx, c) || FighterController::byte_13.get(ctx, c) != 0 || ctl_query(ctx, c, 120, self) != 0) {
            ctl_request(ctx, c, 0, self);
            call(ctx, func_002E4090, self, f);
            return ret(ctx, 1);
        }
    }
    if (ctl_groups(ctx, c, self) != 0 || ctl_commands(ctx, c, self) || ctl_state0_step(ctx, c, self)) return ret(ctx, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002FE1D0, 0x10, func_002FE1D0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FE360, 0x10, func_002FE360) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002FE370, 0x10, func_002FE370) { ret(ctx, 0); }

GUEST_FUNCTION_EU(0x002FE1E0, 0x180, func_002FE1E0) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c);
    // While the slot answers 1, nothing is tried until the state has lasted 8.0 in state_time.
    if ((ctl_query(ctx, c, FighterController::slot_query, self) & 0xFFFF) == 1 && Fighter::state_time.get(ctx, f) < 8.0f) return ret(ctx, 0);
    if (ctl_state24_step(ctx, c, self)) return ret(ctx, 1);
    if (ctl_commands(ctx, c, self)) {
        // Runs only after a command was taken, not after a move to state 24.
        call(ctx, func_002E95E0, self, f);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002FE380, 0x1A0, func_002FE380) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c);
    call(ctx, func_0035D2E0, self, f + Fighter::stats, 1u, ld_f(ctx, f + 35272));
    if (ctl_commands(ctx, c, self) || ctl_state24_step(ctx, c, self)) return ret(ctx, 1);
    // The way out of state 1: commands and state 24 come first, and state 0 is requested only if
    // query 108 agrees.
    if (ctl_state(ctx, c, self) == 1 && ctl_query(ctx, c, 108, self) != 0) {
        ctl_request(ctx, c, 0, self);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002FE520, 0x1D0, func_002FE520) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c);
    if (ctl_commands(ctx, c, self) || ctl_state1_step(ctx, c, self)) return ret(ctx, 1);
    // The groups are open only while the state is younger than the limit and the float at +35260
    // is exactly zero.
    if (Fighter::state_time.get(ctx, f) < ld_f(ctx, behaviour_age_limit) && ld_f(ctx, f + 35260) == 0.0f &&
        ctl_groups(ctx, c, self) != 0)
        return ret(ctx, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002FE6F0, 0x220, func_002FE6F0) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c);
    if (ctl_commands(ctx, c, self) || ctl_state1_step(ctx, c, self)) return ret(ctx, 1);
    // When this test on the state answers zero, the groups alone decide the result.
    if (call(ctx, func_002EBB10, self, Fighter::state.get(ctx, f)) == 0) return ret(ctx, ctl_groups(ctx, c, self));
    u32 b = ctl_query(ctx, c, 100, self) & 0xFF;
    // Forced when the float at +35264 exceeds the limit or the byte at +34696 is set; either one
    // overrides a refusal from query 100.
    bool forced = !(!(ld_f(ctx, f + 35264) > ld_f(ctx, behaviour_push_limit)) && ld<u8>(ctx, f + 34696) == 0);
    if (b == 0 && !forced) return ret(ctx, ctl_groups(ctx, c, self));
    call(ctx, func_002FB2D0, self, f + FighterScript::runner);
    if (forced) call(ctx, func_002E5F20, self, f);
    // Reports success after the runner call, although this path makes no ctl_request of its own.
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002FE910, 0x1F0, func_002FE910) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c);
    if (ctl_commands(ctx, c, self) || ctl_state1_step(ctx, c, self)) return ret(ctx, 1);
    if (FighterScript::direction_held.get(ctx, f) == 0) return ret(ctx, 0);
    if (ctl_groups(ctx, c, self) != 0) {
        call(ctx, func_002E6040, self, f);
        return ret(ctx, 1);
    }
    u32 b = ctl_query(ctx, c, 140, self) & 0xFF;
    u8 u = ld<u8>(ctx, f + 34696);
    // Stops only when the query agrees and the byte is clear. A set byte goes on regardless and
    // adds the func_002E5F20 call first.
    if (b != 0 && u == 0) return ret(ctx, 0);
    if (u != 0) call(ctx, func_002E5F20, self, f);
    call(ctx, func_002E5F40, self, f);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002FEB00, 0x380, func_002FEB00) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c);
    // The stats index is 1 in state 5 and 0 otherwise, taken before the steps below can change the
    // state.
    call(ctx, func_0035D240, self, f + Fighter::stats, ctl_state(ctx, c, self) == 5 ? 1u : 0u, ld_f(ctx, f + 35272));
    // The order is the priority, and || stops at the first success, so no later step runs after a
    // state was requested. Here state 1 comes before the command list.
    if (ctl_state1_step(ctx, c, self) || ctl_commands(ctx, c, self) || ctl_groups(ctx, c, self) != 0 ||
        ctl_state24_step(ctx, c, self) || ctl_states47(ctx, c, self) || ctl_state0_step(ctx, c, self))
        return ret(ctx, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002FEE80, 0x290, func_002FEE80) {
    u32 c = arg<0>(ctx);
    // With this byte clear nothing is tried. Otherwise the order matches the routine above,
    // without the return to state 0.
    if (ld<u8>(ctx, ctl_fighter(ctx, c) + 34992) == 0) return ret(ctx, 0);
    if (ctl_state1_step(ctx, c, self) || ctl_commands(ctx, c, self) || ctl_groups(ctx, c, self) != 0 ||
        ctl_state24_step(ctx, c, self))
        return ret(ctx, 1);
    ret(ctx, ctl_states47(ctx, c, self) ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002FF110, 0x80, func_002FF110) {
    u32 c = arg<0>(ctx);
    u32 f = ctl_fighter(ctx, c);
    // The scripted trial runs only when the fighter's answer is 3. If it releases nothing, slot 12
    // still gets its turn, provided the behaviour field is zero.
    if (call(ctx, func_002E9E20, self, f) == 3 && call(ctx, func_002FCDB0, self, c) != 0) return ret(ctx, 1);
    if (FighterController::behaviour.get(ctx, c) == 0 && ctl_behaviour(ctx, c, 12, self) != 0) return ret(ctx, 1);
    ret(ctx, 0);
}

}  // namespace guest
