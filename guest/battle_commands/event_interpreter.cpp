// The event-script interpreter: one command of a fighter's script, dispatched by its opcode
// through the program's jump table to one of the case entries of this one body, and the result
// that tells the runner to jump, restart, hold or signal. The Japanese body has the same cases
// at the same offsets, one command more and its exit further on.
#include "guest/battle_commands/battle_commands.h"

namespace guest {

namespace {
// The first address of each pair serves the European program and the second the Japanese. The
// tables hold absolute guest addresses of case entries, so a word becomes a usable offset after
// the body's own base (self) is subtracted.
constexpr DataAddr interp_opcodes{0x004B7370, 0x004BDBD0};
constexpr DataAddr interp_if_tests{0x004B7350, 0x004BDBB0};
constexpr DataAddr interp_unless_tests{0x004B7330, 0x004BDB90};
// The result takes ten bytes, 240 to 249, of the 256-byte frame that interp_run opens.
constexpr u32 interp_result = 240;  // the working result in the frame
// Scratch starts right after the four saved registers at 0, 16, 32 and 48. It lies on a 16-byte
// step, as the quadword store in case 0x1098 wants, and the largest record built there is 20
// bytes.
constexpr u32 interp_scratch = 64;

// What a command body needs, passed by reference so that no helper has to read guest registers: f
// is the Fighter, e the command record, w the working result and scratch the spare frame bytes,
// all guest addresses. self is the base of the guest function, added or subtracted to turn offsets
// into addresses and handed on to the calls.
struct Interp {
    u32 f, e, w, scratch, self;
};

// Operands begin at +4 of the command. The same bytes are read as halfwords or floats depending on
// the opcode, so the offset and the reader chosen in a case together define that command's layout.
u32 interp_u(GuestContext* ctx, const Interp& I, u32 at) { return ld<u16>(ctx, I.e + at); }
s32 interp_s(GuestContext* ctx, const Interp& I, u32 at) { return ld<s16>(ctx, I.e + at); }
f32 interp_f(GuestContext* ctx, const Interp& I, u32 at) { return ld_f(ctx, I.e + at); }
// Tests the whole halfword before narrowing: 0x0100 gives 1, where a plain cast to a byte would
// give 0.
u8 interp_bool(GuestContext* ctx, const Interp& I, u32 at) { return interp_u(ctx, I, at) != 0 ? 1 : 0; }
u32 interp_gauge(const Interp& I) { return I.f + Fighter::gauge; }
void interp_vector(GuestContext* ctx, const Interp& I, u32 at) {
    st_f(ctx, I.f + at, interp_f(ctx, I, 4));
    st_f(ctx, I.f + at + 4, interp_f(ctx, I, 8));
    st_f(ctx, I.f + at + 8, interp_f(ctx, I, 12));
    st_f(ctx, I.f + at + 12, 1.0f);
}
void interp_signal(GuestContext* ctx, const Interp& I) {
    // Bit 15 of the operand is the flag and the low fifteen bits are the value: 0x8005 becomes
    // value 5 with flag 1, and 0x0005 becomes value 5 with flag 0.
    u32 v = interp_u(ctx, I, 6);
    EventCommandResult::signal.set(ctx, I.w, 1);
    EventCommandResult::signal_value.set(ctx, I.w, v & 0x7FFF);
    EventCommandResult::signal_flag.set(ctx, I.w, (v & 0x8000) != 0 ? 1 : 0);
}

// The eight tests, by their place in either family; `controller` is where the controller test
// continues after its pointer test (the Japanese table's extra entry lands there).
bool interp_test(GuestContext* ctx, const Interp& I, u32 test, u32 controller, bool from_pointer) {
    u32 g = interp_gauge(I);
    switch (test) {
        case 0: return true;
        case 1: return FighterScript::follow_up_flag.get(ctx, I.f) != 0;
        case 2:
            // A missing controller fails the test without a call. The check is skipped for
            // from_pointer because that path enters the guest body just past it, with the pointer
            // already in hand.
            if (!from_pointer && controller == 0) return false;
            // The guest's boolean is the low byte of the return register, hence the mask; the bits
            // above it are ignored.
            if ((vcall(ctx, controller, FighterController::vtable, 140, I.self) & 0xFF) == 0) return false;
            // This test has a side effect: success marks the fighter even in the unless family,
            // where the same success suppresses the signal.
            FighterScript::direction_held.set(ctx, I.f, 1);
            return true;
        case 3: return (call(ctx, func_0031EB60, I.self, g) & 0xFF) != 0;
        // Written as a negated <= and not as > because the two differ for an unordered value: with
        // a NaN this form yields true.
        case 4: return !(GaugeRecord::life.get(ctx, g) <= 0.0f);
        case 5: return Fighter::state.get(ctx, call(ctx, func_002EAF00, I.self, I.f)) == 2;
        case 6: {
            u32 opponent = call(ctx, func_002EAF00, I.self, I.f);
            return (call(ctx, func_002EB8C0, I.self, Fighter::state.get(ctx, opponent)) & 0xFF) != 0;
        }
        default: return false;
    }
}
// The index in these arrays is the test number that interp_test switches on, so their order must
// match its cases. Each unless entry lies 0x13C beyond its if twin: test 3 is at 0x23C in one
// family and at 0x378 in the other.
constexpr u32 interp_if_entries[8] = {0x1E0, 0x1E8, 0x1F8, 0x23C, 0x250, 0x27C, 0x29C, 0x2B8};
constexpr u32 interp_unless_entries[8] = {0x31C, 0x324, 0x334, 0x378, 0x38C, 0x3B8, 0x3D8, 0x3F4};
s32 interp_test_of(const u32 (&entries)[8], u32 offset) {
    for (s32 k = 0; k < 8; ++k)  // no poll: eight entries
        if (entries[k] == offset) return k;
    // No match is reported as -1, which is why callers keep the result signed until they have
    // checked it.
    return -1;
}

// A signal command's test code picks its test through the family's table.
void interp_conditional(GuestContext* ctx, const Interp& I, bool unless) {
    u32 code = interp_u(ctx, I, 4);
    bool value = false;
    // Codes of 8 and up never reach the table and leave value false, so an if command stays silent
    // while an unless command signals.
    if (code < 8) {
        // In the European body a word of 0x002FB9F8 less the base 0x002FB800 gives 0x1F8, the
        // third if entry, so test 2 runs.
        u32 target = ld<u32>(ctx, (unless ? interp_unless_tests : interp_if_tests) + 4 * code) - I.self;
        s32 test = interp_test_of(unless ? interp_unless_entries : interp_if_entries, target);
        // The table is guest memory, so a word that matches no known entry stops the program here
        // instead of being run as a guess.
        if (test < 0) fatal(ctx, "event-script interpreter: test table word %08X is none of its tests", target + I.self);
        value = interp_test(ctx, I, (u32)test, FighterScript::controller.get(ctx, I.f), false);
    }
    // One comparison serves both families: if signals on true and unless on false. With unless set
    // and a true test the two sides are equal and nothing is signalled.
    if (value != unless) interp_signal(ctx, I);
}

// The fighter's mode part, the follow-up fields and a jump to frame 0, unless the script repeats.
void interp_entry_select(GuestContext* ctx, const Interp& I, GuestFunction select) {
    // Returning before the first write leaves both the fighter and the working result as they
    // were, so a repeated script goes on without a jump.
    if (FighterScript::repeated.get(ctx, I.f) != 0) return;
    st<u8>(ctx, I.f + 1032, 1);
    // The select call comes before the resets below, so anything it stored in those fields is
    // overwritten by them. Its return value is not used.
    call(ctx, select, I.self, I.f, interp_u(ctx, I, 4), (u32)interp_bool(ctx, I, 6), interp_f(ctx, I, 8));
    FighterScript::slot_reset.set(ctx, I.f, 0);
    FighterScript::follow_up_allowed.set(ctx, I.f, 0);
    FighterScript::search_allowed.set(ctx, I.f, 0);
    FighterScript::level_override.set(ctx, I.f, 0);
    FighterScript::pending.set(ctx, I.f, -1);
    EventCommandResult::jump.set(ctx, I.w, 1);
    EventCommandResult::jump_frame.set(ctx, I.w, 0);
}

void interp_sound(GuestContext* ctx, const Interp& I, GuestFunction fn, bool tail, u32 last) {
    // The four operands are sign-extended, so negative values survive: 0xFFFE arrives as -2, the
    // value case 0xF8C passes directly in the last three of these places.
    s32 a = interp_s(ctx, I, 4), b = interp_s(ctx, I, 6), c = interp_s(ctx, I, 8), d = interp_s(ctx, I, 10);
    // tail tells whether the callee takes a seventh guest argument at all; when it is false, last
    // is ignored.
    if (tail) call(ctx, fn, I.self, I.f, a, b, c, d, last);
    else call(ctx, fn, I.self, I.f, a, b, c, d);
}

// The slot a command's u4 names, and its parameter record; 0 when the Fighter has no such slot.
u32 interp_slot(GuestContext* ctx, const Interp& I) { return battle_commands_slot(ctx, I.f, interp_u(ctx, I, 4)); }

// This list must stay in step with the switch in interp_slot_case. A case added to the switch but
// not here is never reached, and its opcode ends in the fatal call of interp_run.
constexpr u32 interp_slot_cases[] = {0x718, 0x770, 0x7F0, 0x838, 0x880, 0x8C8, 0x938, 0x980, 0x9C8,
                                     0xA44, 0xA88, 0xAC4, 0xB20, 0xB7C, 0xC28, 0xCA4, 0xCE8, 0xD2C};

bool interp_slot_case(GuestContext* ctx, const Interp& I, u32 offset) {
    // The offset is checked before the slot is looked up, so an unknown offset is reported as
    // unhandled whatever the command's operand holds.
    bool known = false;
    for (u32 k : interp_slot_cases) known |= k == offset;  // no poll: eighteen cases
    if (!known) return false;
    u32 s = interp_slot(ctx, I);
    // A command that names no slot counts as handled and does nothing. Returning false would make
    // interp_run treat its offset as unknown and stop.
    if (s == 0) return true;
    // Calls on the slot's parameters take p, an address inside the slot, while direct stores are
    // relative to s. Mixing the two shifts a write by slot_params bytes.
    u32 p = s + FighterScript::slot_params, x = I.scratch, self = I.self;
    u32 u6 = interp_u(ctx, I, 6);
    switch (offset) {
        case 0x718:
            vcall(ctx, s, 624, 20, self);
            call(ctx, func_0031EA70, self, interp_gauge(I), 0.0f);
            return true;
        case 0x770: {
            // The first call leaves its float in the guest's float return register. It is read
            // while the arguments of the second call are prepared, so no other guest call may come
            // between them.
            call(ctx, func_0031E6F0, self, interp_gauge(I), cvt_s_w((s32)u6));
            call(ctx, func_00319D10, self, p, ret_f_of(ctx));
            return true;
        }
        case 0x7F0: call(ctx, func_00319CF0, self, p, (u32)(u6 != 0)); return true;
        case 0x838: call(ctx, func_00319CE0, self, p, (u32)(u6 != 0)); return true;
        case 0x880: call(ctx, func_00319CD0, self, p, (u32)(u6 != 0)); return true;
        case 0x8C8: call(ctx, func_00319CC0, self, p, cvt_s_w((s32)u6)); return true;
        case 0x938: call(ctx, func_00319C10, self, p, 1u, u6); return true;
        case 0x980: call(ctx, func_00319C10, self, p, 0u, u6); return true;
        case 0x9C8:
            // Builds a 20-byte record in scratch and passes its address: command bytes +8 to +15
            // land at 0 to 7 as halfwords, and the floats at +16, +20 and +24 land at 8, 12 and
            // 16.
            for (u32 k = 0; k < 4; ++k) st<u16>(ctx, x + 2 * k, (u16)interp_u(ctx, I, 8 + 2 * k));  // no poll: four halves
            for (u32 k = 0; k < 3; ++k) st_f(ctx, x + 8 + 4 * k, interp_f(ctx, I, 16 + 4 * k));  // no poll: three floats
            call(ctx, func_00319BD0, self, p, x);
            return true;
        case 0xA44: call(ctx, func_00319C20, self, p, u6); return true;
        case 0xA88: st<u16>(ctx, s + 684, (u16)u6); return true;
        case 0xAC4:
            // The word at +8 becomes the upper half and the word at +12 the lower: 1 and 2 give
            // 0x0000000100000002. One 64-bit load from +8 would swap them on this little-endian
            // machine.
            call(ctx, func_00319CA0, self, p, ((u64)ld<u32>(ctx, I.e + 8) << 32) | ld<u32>(ctx, I.e + 12));
            return true;
        case 0xB20:
            // The three floats are stored in reverse of their order in the command: +16 goes first
            // and +8 last. Case 0xB7C uses the same reversal but writes straight into the slot at
            // +672.
            st_f(ctx, x, interp_f(ctx, I, 16));
            st_f(ctx, x + 4, interp_f(ctx, I, 12));
            st_f(ctx, x + 8, interp_f(ctx, I, 8));
            call(ctx, func_00319C60, self, p, x);
            return true;
        case 0xB7C:
            st_f(ctx, s + 672, interp_f(ctx, I, 16));
            st_f(ctx, s + 676, interp_f(ctx, I, 12));
            st_f(ctx, s + 680, interp_f(ctx, I, 8));
            return true;
        case 0xC28:
            // The pairs run from +688 to the slot's end.
            if (u6 >= 10) {
                // The static flag limits the message to once per run of the program, since a
                // script may repeat the same command many times.
                static bool logged = false;
                if (!logged) {
                    logged = true;
                    log_line("guest", "event script names pair %u of a fighter slot, which has 10; the command is skipped", u6);
                }
                return true;
            }
            // Pairs are 8 bytes apart, so index 9 writes at +760 and +764, the last eight bytes
            // before +768. Index 10 would already start at +768, beyond the slot.
            st_f(ctx, s + 688 + 8 * u6, interp_f(ctx, I, 8));
            st_f(ctx, s + 692 + 8 * u6, interp_f(ctx, I, 12));
            return true;
        case 0xCA4: call(ctx, func_00319BC0, self, p, u6); return true;
        case 0xCE8: call(ctx, func_00319BB0, self, p, u6); return true;
        case 0xD2C: call(ctx, func_00319BA0, self, p, interp_f(ctx, I, 8)); return true;
        default: return false;
    }
}

// A command body, by the offset of its case entry; false for an offset that is none of them.
bool interp_case(GuestContext* ctx, const Interp& I, u32 offset) {
    u32 f = I.f, g = interp_gauge(I), self = I.self;
    // The battle state and the controller are fetched once, ahead of the switch. Either may be 0,
    // and cases that test for it treat the command as done without acting.
    u32 battle = battle_commands_state(ctx);
    u32 controller = FighterScript::controller.get(ctx, f);
    switch (offset) {
        case 0x1B4: interp_conditional(ctx, I, false); return true;
        case 0x2F0: interp_conditional(ctx, I, true); return true;
        case 0xE8:
            FighterScript::mark.set(ctx, f, interp_u(ctx, I, 4));
            FighterScript::level.set(ctx, f, (u16)interp_u(ctx, I, 6));
            // The mark is read back from the fighter, so the comparison sees the value as stored.
            // Mark 3 also passes 120.0 to the gauge call that case 0x658 uses with an operand.
            if (FighterScript::mark.get(ctx, f) == 3) call(ctx, func_0031EA70, self, g, 120.0f);
            return true;
        case 0x13C:
            // The second call is skipped when the first already returns 0, so a fighter at 0 is
            // left untouched. The Japanese wait command compares the same function's result with
            // 26.
            if (call(ctx, func_002E9E10, self, f) != 0) call(ctx, func_002E9DD0, self, f, 0u);
            return true;
        case 0x160:
            call(ctx, func_002E9710, self, f, interp_u(ctx, I, 4), 1u);
            call(ctx, func_002E9980, self, f);
            // The restart is a request in the result; both calls on the fighter have finished by
            // the time the runner can see it.
            EventCommandResult::restart.set(ctx, I.w, 1);
            return true;
        case 0x430: {
            u8 on = interp_bool(ctx, I, 4);
            // Unlike interp_signal, this stores the value and flag on the fighter and not in the
            // result. Turning it off leaves the previous value and flag in place.
            FighterScript::signal_enable.set(ctx, f, on);
            if (on) {
                u32 v = interp_u(ctx, I, 6);
                FighterScript::signal_flag.set(ctx, f, (v & 0x8000) != 0 ? 1 : 0);
                FighterScript::signal_value.set(ctx, f, v & 0x7FFF);
            }
            return true;
        }
        // This and the next two cases hand over both the command and the working result, so the
        // callee can read its own operands and has the address of the result to fill in.
        case 0x700: call(ctx, func_002FB680, self, f, I.e, I.w); return true;
        case 0x1008: call(ctx, func_002FB4D0, self, f, I.e, I.w); return true;
        case 0x1064: call(ctx, func_002FB420, self, f, I.e, I.w); return true;
        case 0x488: interp_entry_select(ctx, I, func_002EA0A0); return true;
        case 0x50C: interp_entry_select(ctx, I, func_002EA060); return true;
        case 0x608:
            call(ctx, func_00154C60, self, f + 832);
            // The comparison is strict: with an operand of 30, a returned 30.0 lets the script go
            // on and 30.5 holds it. interp_run clears hold on entry, so the condition is evaluated
            // afresh whenever the command is run.
            if (ret_f_of(ctx) > cvt_s_w((s32)interp_u(ctx, I, 4))) EventCommandResult::hold.set(ctx, I.w, 1);
            return true;
        // The operand is inverted: 0 passes 1 and any other value passes 0.
        case 0x6CC: call(ctx, func_00318260, self, f + Fighter::display_part, (u32)(interp_u(ctx, I, 4) == 0)); return true;
        case 0x107C: vcall(ctx, f + Fighter::display_part, 276, 232, self, interp_f(ctx, I, 4)); return true;
        case 0x11CC:
            call(ctx, func_00318930, self, f + Fighter::display_part, interp_f(ctx, I, 4), interp_f(ctx, I, 8), interp_f(ctx, I, 12));
            return true;
        case 0xFD8:
            call(ctx, func_002E5AB0, self, f, interp_u(ctx, I, 4), interp_u(ctx, I, 6), interp_u(ctx, I, 8), interp_u(ctx, I, 10), 0u,
                 interp_f(ctx, I, 12), interp_f(ctx, I, 16), interp_f(ctx, I, 20));
            return true;
        case 0x1A0: st_f(ctx, f + 35276, interp_f(ctx, I, 4)); return true;
        // This is the byte that interp_entry_select sets to 1, so a script can clear or set it
        // again after a selection.
        case 0x590: st<u8>(ctx, f + 1032, interp_bool(ctx, I, 4)); return true;
        case 0x5A0: st<u8>(ctx, f + 2240, interp_bool(ctx, I, 4)); return true;
        case 0x5B0: st<u8>(ctx, f + 2241, interp_bool(ctx, I, 4)); return true;
        case 0x5C0: st<u8>(ctx, Fighter::pose_object.get(ctx, f) + 42, interp_bool(ctx, I, 4)); return true;
        case 0x5D4: st_f(ctx, Fighter::pose_object.get(ctx, f) + 36, interp_f(ctx, I, 4)); return true;
        case 0x5E4: {
            u32 pose = Fighter::pose_object.get(ctx, f);
            // The float is written when the entry object's halfword at +16 is nonzero and a pose
            // object exists; otherwise the command is consumed without effect.
            if (ld<u16>(ctx, Fighter::entry_object.get(ctx, f) + 16) != 0 && pose != 0) st_f(ctx, pose + 28, interp_f(ctx, I, 4));
            return true;
        }
        case 0x670: st<u8>(ctx, f + 34688, interp_bool(ctx, I, 4)); return true;
        case 0x688: st<u8>(ctx, f + 34689, interp_bool(ctx, I, 4)); return true;
        case 0x6A0: st<u8>(ctx, f + 34690, interp_bool(ctx, I, 4)); return true;
        case 0x6B8: st_f(ctx, f + 34692, interp_f(ctx, I, 4)); return true;
        case 0x11A4: st<u16>(ctx, f + 34448, (u16)interp_u(ctx, I, 4)); return true;
        case 0x11B8: st_f(ctx, f + 34452, interp_f(ctx, I, 4)); return true;
        case 0x12F4: FighterScript::gate.set(ctx, f, interp_bool(ctx, I, 4)); return true;
        case 0xE68:
            FighterScript::follow_up_allowed.set(ctx, f, interp_bool(ctx, I, 4));
            // Closing the follow-up also closes the search. Opening it does not open the search,
            // which needs its own command, case 0xE98.
            if (interp_u(ctx, I, 4) == 0) FighterScript::search_allowed.set(ctx, f, 0);
            return true;
        case 0xE98: FighterScript::search_allowed.set(ctx, f, interp_bool(ctx, I, 4)); return true;
        case 0xEB0: FighterScript::level_override.set(ctx, f, interp_bool(ctx, I, 4)); return true;
        case 0x1354: st_f(ctx, f + 35096, interp_f(ctx, I, 4)); return true;
        case 0x1368: call(ctx, func_002EA800, self, f); return true;
        case 0x1378: FighterScript::slot_reset.set(ctx, f, 1); return true;
        // These six cases differ in their destination alone. The targets are adjacent 16-byte
        // vectors, two from 35344 and four from 34384, so a wrong offset overwrites a neighbour.
        case 0xD70: interp_vector(ctx, I, 35344); return true;
        case 0xDA4: interp_vector(ctx, I, 35360); return true;
        case 0x10D4: interp_vector(ctx, I, 34384); return true;
        case 0x1108: interp_vector(ctx, I, 34400); return true;
        case 0x113C: interp_vector(ctx, I, 34416); return true;
        case 0x1170: interp_vector(ctx, I, 34432); return true;
        case 0xDD8: call(ctx, func_002E8D70, self, f); return true;
        case 0xDE8:
            // 0xFFFF in an entry's first halfword marks it free. Both entries are freed and their
            // floats are left alone, since case 0xE08 writes the float when it fills an entry.
            st<u16>(ctx, f + FighterScript::entry_list, 0xFFFF);
            st<u16>(ctx, f + FighterScript::entry_list + 8, 0xFFFF);
            return true;
        case 0xE08:
            for (u32 k = 0; k < 2; ++k) {
                poll(ctx);
                u32 entry = f + FighterScript::entry_list + 8 * k;
                // The signed load makes 0xFFFF compare equal to -1. The first free entry is filled
                // and the loop ends; when both are taken, the command is dropped silently.
                if (ld<s16>(ctx, entry) != -1) continue;
                st<u16>(ctx, entry, (u16)interp_u(ctx, I, 4));
                st_f(ctx, entry + 4, interp_f(ctx, I, 8));
                break;
            }
            return true;
        case 0x658: call(ctx, func_0031EA70, self, g, interp_f(ctx, I, 4)); return true;
        case 0x6E8: call(ctx, func_0031EA90, self, g, interp_f(ctx, I, 4)); return true;
        case 0x1210:
            // The gauge change is made when func_0031EB60 returns 0. That is the function behind
            // test 3 and behind the opcode gate in interp_run.
            if (call(ctx, func_0031EB60, self, g) == 0) call(ctx, func_0031EBB0, self, g, interp_f(ctx, I, 4));
            return true;
        case 0x1240:
            if (call(ctx, func_0031EB60, self, g) == 0) call(ctx, func_0031ED00, self, g, 0.0f);
            return true;
        case 0x128C: call(ctx, func_0031EB90, self, g); return true;
        case 0x12A0:
            if (call(ctx, func_0031EB60, self, g) == 0) {
                call(ctx, func_0031EAB0, self, g, interp_f(ctx, I, 4));
                // The gauge is updated first, then the display is told, with the side number from
                // +44 of the fighter's side record. All of it is skipped when the guard is
                // nonzero.
                u32 side = call(ctx, func_002EC980, self, f);
                u32 display = call(ctx, func_002F95E0, self, battle);
                call(ctx, func_0031AF80, self, display, (u32)ld<u16>(ctx, side + 44), 1u);
            }
            return true;
        case 0x130C:
        case 0x1330: {
            // Both commands act on the opponent and not on the script's own fighter. They differ
            // in a pair of arguments: 0x130C passes 1 and 0, 0x1330 passes 0 and 1.
            u32 opponent = call(ctx, func_002EAF00, self, f);
            bool first = offset == 0x130C;
            call(ctx, func_002E6F90, self, opponent, first ? 1u : 0u, first ? 0u : 1u, interp_f(ctx, I, 4));
            return true;
        }
        // The sound cases come in pairs that share a callee and differ in the last argument, 0 or
        // 1. Case 0xF10 has no such argument and is skipped while the script repeats.
        case 0xEC8: interp_sound(ctx, I, func_002E3F10, true, 0); return true;
        case 0xEEC: interp_sound(ctx, I, func_002E3F10, true, 1); return true;
        case 0xF10:
            if (FighterScript::repeated.get(ctx, f) == 0) interp_sound(ctx, I, func_002E3E20, false, 0);
            return true;
        case 0xF44: interp_sound(ctx, I, func_002E3E90, true, 0); return true;
        case 0xF68: interp_sound(ctx, I, func_002E3E90, true, 1); return true;
        case 0xF8C: call(ctx, func_002E3F10, self, f, 27, -2, -2, -2, 0u); return true;
        case 0xFB0:
            if (FighterScript::repeated.get(ctx, f) == 0) call(ctx, func_002E44E0, self, f, interp_u(ctx, I, 4));
            return true;
        case 0x1020:
            if (battle != 0) {
                call(ctx, func_002F7580, self, battle, interp_f(ctx, I, 4));
                call(ctx, func_002F7570, self, battle, interp_f(ctx, I, 8));
            }
            return true;
        case 0x1048: call(ctx, func_0035C7F0, self, battle + 708, interp_f(ctx, I, 4), interp_f(ctx, I, 8)); return true;
        case 0x1098:
            // The 16 bytes at +48 of the transform are copied to the frame, so the callee gets the
            // address of a copy and cannot alter the transform through it.
            st128(ctx, I.scratch, ld128(ctx, Fighter::transform.get(ctx, f) + 48));
            call(ctx, func_0023E6F0, self, ld<u32>(ctx, battle + 680), I.scratch, interp_f(ctx, I, 4));
            return true;
        case 0x11E8: {
            u32 side = call(ctx, func_002EC980, self, f);
            // The side number is sign-extended here, while case 0x12A0 passes the same halfword
            // zero-extended; each follows the type its callee is given.
            call(ctx, func_002F9750, self, battle, interp_u(ctx, I, 6), (s32)ld<s16>(ctx, side + 44), interp_f(ctx, I, 8),
                 interp_f(ctx, I, 12));
            return true;
        }
        case 0x1270:
            if (battle != 0) call(ctx, func_002F7460, self, battle);
            return true;
        case 0x184:
            // With no controller, this and the next two commands are accepted and do nothing.
            if (controller != 0) st<u8>(ctx, controller + 20, 0);
            return true;
        case 0x138C:
            if (controller != 0) vcall(ctx, controller, FighterController::vtable, 204, self, interp_f(ctx, I, 4));
            return true;
        case 0x13B8:
            if (controller != 0)
                vcall(ctx, controller, FighterController::vtable, 208, self, interp_f(ctx, I, 4), interp_f(ctx, I, 8));
            return true;
        default: break;
    }
    // Kept outside the switch because the offset is a command in the Japanese body alone. In the
    // European one it falls through to the slot cases, is not found there and is reported as
    // unknown.
    if (is_jp() && offset == 0x13E8) {  // waits while the fighter on side 1 faces an opponent in state 26
        u32 side = call(ctx, func_002EC980, self, f);
        if (ld<u16>(ctx, side + 44) == 1) {
            u32 opponent = call(ctx, func_002EAF00, self, f);
            if (call(ctx, func_002E9E10, self, opponent) == 26) EventCommandResult::hold.set(ctx, I.w, 1);
        }
        return true;
    }
    // Offsets not handled above get a last chance as slot commands, and the answer from there
    // becomes the answer for the whole lookup.
    return interp_slot_case(ctx, I, offset);
}

void interp_exit(GuestContext* ctx, u32 w, u32 out) {
    // Copies the result field by field at the guest's widths. Byte +1 is skipped, so the caller's
    // record keeps what it had there; the other nine bytes up to +9 are overwritten.
    st<u8>(ctx, out, ld<u8>(ctx, w));
    st<u16>(ctx, out + 2, ld<u16>(ctx, w + 2));
    for (u32 k = 4; k < 8; ++k) st<u8>(ctx, out + k, ld<u8>(ctx, w + k));  // no poll: four bytes
    st<u16>(ctx, out + 8, ld<u16>(ctx, w + 8));
}

void interp_run(GuestContext* ctx, u32 entry, u32 self) {
    u32 exit = is_jp() ? 0x1424 : 0x13E0;
    // entry is 0 for a normal call, with the result pointer, Fighter and command as arguments.
    // Otherwise it is the guest address of a case entry, and those three are taken from the saved
    // registers instead.
    bool at_case = entry != 0;
    // Entered at a case entry, the body runs on as the guest would: command in $s0, Fighter in
    // $s1, result pointer in $s2, its working result in this frame.
    u32 out = at_case ? (u32)reg(ctx, S2) : arg<0>(ctx);
    u32 f = at_case ? (u32)reg(ctx, S1) : arg<1>(ctx);
    u32 e = at_case ? (u32)reg(ctx, S0) : arg<2>(ctx);
    // Taken before any guest call can overwrite $a0. The Japanese entry at 0x344 expects the
    // controller there.
    u32 controller_a0 = arg<0>(ctx);
    Frame fr(ctx, 0x100);
    // The old register values must be saved before the set_reg calls below replace them, and the
    // arguments must be read before both.
    fr.save(S0, 0);
    fr.save(S1, 16);
    fr.save(S2, 32);
    fr.save(RA, 48);
    set_reg(ctx, S0, e);
    set_reg(ctx, S1, f);
    set_reg(ctx, S2, out);
    Interp I{f, e, fr.at(interp_result), fr.at(interp_scratch), self};
    // The four request flags start at 0, so a command that asks for nothing returns all clear. The
    // jump frame and the signal value and flag are not cleared here and mean something only when
    // their request flag is 1.
    EventCommandResult::jump.set(ctx, I.w, 0);
    EventCommandResult::restart.set(ctx, I.w, 0);
    EventCommandResult::hold.set(ctx, I.w, 0);
    EventCommandResult::signal.set(ctx, I.w, 0);
    u32 offset = 0;
    if (at_case) {
        offset = entry - self;
    } else {
        u16 opcode = EventCommand::opcode.get(ctx, e);
        bool open = true;
        // The guest call is made only if the gate is set. With the gate set and a result of 0,
        // opcodes 1, 4 and 80 still run and all others are skipped.
        if (FighterScript::gate.get(ctx, f) != 0 && call(ctx, func_0031EB60, self, f + Fighter::gauge) == 0)
            open = opcode == 80 || opcode == 1 || opcode == 4;
        // The limit is checked before the table is read: opcode 89 is valid in the Japanese table
        // but goes straight to the exit in the European program.
        if (open && opcode < (is_jp() ? 90u : 89u)) offset = ld<u32>(ctx, interp_opcodes + 4 * opcode) - self;
        else offset = exit;
    }
    // The empty branch is a command that does nothing: a closed gate, an opcode out of range, or a
    // table word or entry address that names the exit. The test branches below also require
    // at_case, because an opcode word pointing into a test is no command and must reach the fatal
    // call.
    if (offset == exit) {
    } else if (s32 t = interp_test_of(interp_if_entries, offset); at_case && t >= 0) {
        // Entered in the middle of a conditional, the test is already chosen, so the command's
        // test code is not read again; the signal operand still is.
        if (interp_test(ctx, I, (u32)t, FighterScript::controller.get(ctx, f), false)) interp_signal(ctx, I);
    } else if (s32 u = interp_test_of(interp_unless_entries, offset); at_case && u >= 0) {
        if (!interp_test(ctx, I, (u32)u, FighterScript::controller.get(ctx, f), false)) interp_signal(ctx, I);
    } else if (is_jp() && at_case && offset == 0x344) {
        // 0x344 lies 0x10 into the unless family's controller test at 0x334, so the outcome is
        // inverted as in that family and the controller comes from $a0.
        if (!interp_test(ctx, I, 2, controller_a0, true)) interp_signal(ctx, I);
    } else if (!interp_case(ctx, I, offset)) {
        // Adding self back prints the word as it stands in the table, which can be looked up
        // directly among the entries below.
        fatal(ctx, "event-script interpreter: opcode table word %08X is none of its case entries", offset + self);
    }
    interp_exit(ctx, I.w, out);
}
}  // namespace

// The European and Japanese registrations share one native body. They differ in base and size, and
// the extra 0x44 bytes equal the distance between the two exits, 0x13E0 and 0x1424.
GUEST_FUNCTION_EU(0x002FB800, 0x1430, func_002FB800) { interp_run(ctx, entry, self); }
GUEST_FUNCTION_JP(0x003005C0, 0x1474, func_002FB800) { interp_run(ctx, entry, self); }

// The case entries, at the same offsets in both bodies; the Japanese body adds its new command
// (+0x13e8), its exit further on and an entry inside the controller test.
GUEST_ENTRY2(0x002FB8E8, 0x003006A8, func_002FB800);
// In these pairs both addresses give the same offset from their own base: 0x002FB93C less
// 0x002FB800 and 0x003006FC less 0x003005C0 are both 0x13C. A new pair must keep that, as
// interp_run decodes the offset alone.
GUEST_ENTRY2(0x002FB93C, 0x003006FC, func_002FB800);
GUEST_ENTRY2(0x002FB960, 0x00300720, func_002FB800);
GUEST_ENTRY2(0x002FB984, 0x00300744, func_002FB800);
GUEST_ENTRY2(0x002FB9A0, 0x00300760, func_002FB800);
GUEST_ENTRY2(0x002FB9B4, 0x00300774, func_002FB800);
// The eight if tests start here, at 0x1E0, in the order of interp_if_entries.
GUEST_ENTRY2(0x002FB9E0, 0x003007A0, func_002FB800);
GUEST_ENTRY2(0x002FB9E8, 0x003007A8, func_002FB800);
GUEST_ENTRY2(0x002FB9F8, 0x003007B8, func_002FB800);
GUEST_ENTRY2(0x002FBA3C, 0x003007FC, func_002FB800);
GUEST_ENTRY2(0x002FBA50, 0x00300810, func_002FB800);
GUEST_ENTRY2(0x002FBA7C, 0x0030083C, func_002FB800);
GUEST_ENTRY2(0x002FBA9C, 0x0030085C, func_002FB800);
GUEST_ENTRY2(0x002FBAB8, 0x00300878, func_002FB800);
GUEST_ENTRY2(0x002FBAF0, 0x003008B0, func_002FB800);
// The eight unless tests start here, at 0x31C, after the unless command's own entry at 0x2F0.
GUEST_ENTRY2(0x002FBB1C, 0x003008DC, func_002FB800);
GUEST_ENTRY2(0x002FBB24, 0x003008E4, func_002FB800);
GUEST_ENTRY2(0x002FBB34, 0x003008F4, func_002FB800);
GUEST_ENTRY2(0x002FBB78, 0x00300938, func_002FB800);
GUEST_ENTRY2(0x002FBB8C, 0x0030094C, func_002FB800);
GUEST_ENTRY2(0x002FBBB8, 0x00300978, func_002FB800);
GUEST_ENTRY2(0x002FBBD8, 0x00300998, func_002FB800);
GUEST_ENTRY2(0x002FBBF4, 0x003009B4, func_002FB800);
GUEST_ENTRY2(0x002FBC30, 0x003009F0, func_002FB800);
GUEST_ENTRY2(0x002FBC88, 0x00300A48, func_002FB800);
GUEST_ENTRY2(0x002FBD0C, 0x00300ACC, func_002FB800);
GUEST_ENTRY2(0x002FBD90, 0x00300B50, func_002FB800);
GUEST_ENTRY2(0x002FBDA0, 0x00300B60, func_002FB800);
GUEST_ENTRY2(0x002FBDB0, 0x00300B70, func_002FB800);
GUEST_ENTRY2(0x002FBDC0, 0x00300B80, func_002FB800);
GUEST_ENTRY2(0x002FBDD4, 0x00300B94, func_002FB800);
GUEST_ENTRY2(0x002FBDE4, 0x00300BA4, func_002FB800);
GUEST_ENTRY2(0x002FBE08, 0x00300BC8, func_002FB800);
GUEST_ENTRY2(0x002FBE58, 0x00300C18, func_002FB800);
GUEST_ENTRY2(0x002FBE70, 0x00300C30, func_002FB800);
GUEST_ENTRY2(0x002FBE88, 0x00300C48, func_002FB800);
GUEST_ENTRY2(0x002FBEA0, 0x00300C60, func_002FB800);
GUEST_ENTRY2(0x002FBEB8, 0x00300C78, func_002FB800);
GUEST_ENTRY2(0x002FBECC, 0x00300C8C, func_002FB800);
GUEST_ENTRY2(0x002FBEE8, 0x00300CA8, func_002FB800);
GUEST_ENTRY2(0x002FBF00, 0x00300CC0, func_002FB800);
// From here to offset 0xD2C come the eighteen entries that interp_slot_case handles.
GUEST_ENTRY2(0x002FBF18, 0x00300CD8, func_002FB800);
GUEST_ENTRY2(0x002FBF70, 0x00300D30, func_002FB800);
GUEST_ENTRY2(0x002FBFF0, 0x00300DB0, func_002FB800);
GUEST_ENTRY2(0x002FC038, 0x00300DF8, func_002FB800);
GUEST_ENTRY2(0x002FC080, 0x00300E40, func_002FB800);
GUEST_ENTRY2(0x002FC0C8, 0x00300E88, func_002FB800);
GUEST_ENTRY2(0x002FC138, 0x00300EF8, func_002FB800);
GUEST_ENTRY2(0x002FC180, 0x00300F40, func_002FB800);
GUEST_ENTRY2(0x002FC1C8, 0x00300F88, func_002FB800);
GUEST_ENTRY2(0x002FC244, 0x00301004, func_002FB800);
GUEST_ENTRY2(0x002FC288, 0x00301048, func_002FB800);
GUEST_ENTRY2(0x002FC2C4, 0x00301084, func_002FB800);
GUEST_ENTRY2(0x002FC320, 0x003010E0, func_002FB800);
GUEST_ENTRY2(0x002FC37C, 0x0030113C, func_002FB800);
GUEST_ENTRY2(0x002FC428, 0x003011E8, func_002FB800);
GUEST_ENTRY2(0x002FC4A4, 0x00301264, func_002FB800);
GUEST_ENTRY2(0x002FC4E8, 0x003012A8, func_002FB800);
GUEST_ENTRY2(0x002FC52C, 0x003012EC, func_002FB800);
GUEST_ENTRY2(0x002FC570, 0x00301330, func_002FB800);
GUEST_ENTRY2(0x002FC5A4, 0x00301364, func_002FB800);
GUEST_ENTRY2(0x002FC5D8, 0x00301398, func_002FB800);
GUEST_ENTRY2(0x002FC5E8, 0x003013A8, func_002FB800);
GUEST_ENTRY2(0x002FC608, 0x003013C8, func_002FB800);
GUEST_ENTRY2(0x002FC668, 0x00301428, func_002FB800);
GUEST_ENTRY2(0x002FC698, 0x00301458, func_002FB800);
GUEST_ENTRY2(0x002FC6B0, 0x00301470, func_002FB800);
GUEST_ENTRY2(0x002FC6C8, 0x00301488, func_002FB800);
GUEST_ENTRY2(0x002FC6EC, 0x003014AC, func_002FB800);
GUEST_ENTRY2(0x002FC710, 0x003014D0, func_002FB800);
GUEST_ENTRY2(0x002FC744, 0x00301504, func_002FB800);
GUEST_ENTRY2(0x002FC768, 0x00301528, func_002FB800);
GUEST_ENTRY2(0x002FC78C, 0x0030154C, func_002FB800);
GUEST_ENTRY2(0x002FC7B0, 0x00301570, func_002FB800);
GUEST_ENTRY2(0x002FC7D8, 0x00301598, func_002FB800);
GUEST_ENTRY2(0x002FC808, 0x003015C8, func_002FB800);
GUEST_ENTRY2(0x002FC820, 0x003015E0, func_002FB800);
GUEST_ENTRY2(0x002FC848, 0x00301608, func_002FB800);
GUEST_ENTRY2(0x002FC864, 0x00301624, func_002FB800);
GUEST_ENTRY2(0x002FC87C, 0x0030163C, func_002FB800);
GUEST_ENTRY2(0x002FC898, 0x00301658, func_002FB800);
GUEST_ENTRY2(0x002FC8D4, 0x00301694, func_002FB800);
GUEST_ENTRY2(0x002FC908, 0x003016C8, func_002FB800);
GUEST_ENTRY2(0x002FC93C, 0x003016FC, func_002FB800);
GUEST_ENTRY2(0x002FC970, 0x00301730, func_002FB800);
GUEST_ENTRY2(0x002FC9A4, 0x00301764, func_002FB800);
GUEST_ENTRY2(0x002FC9B8, 0x00301778, func_002FB800);
GUEST_ENTRY2(0x002FC9CC, 0x0030178C, func_002FB800);
GUEST_ENTRY2(0x002FC9E8, 0x003017A8, func_002FB800);
GUEST_ENTRY2(0x002FCA10, 0x003017D0, func_002FB800);
GUEST_ENTRY2(0x002FCA40, 0x00301800, func_002FB800);
GUEST_ENTRY2(0x002FCA70, 0x00301830, func_002FB800);
GUEST_ENTRY2(0x002FCA8C, 0x0030184C, func_002FB800);
GUEST_ENTRY2(0x002FCAA0, 0x00301860, func_002FB800);
GUEST_ENTRY2(0x002FCAF4, 0x003018B4, func_002FB800);
GUEST_ENTRY2(0x002FCB0C, 0x003018CC, func_002FB800);
GUEST_ENTRY2(0x002FCB30, 0x003018F0, func_002FB800);
GUEST_ENTRY2(0x002FCB54, 0x00301914, func_002FB800);
GUEST_ENTRY2(0x002FCB68, 0x00301928, func_002FB800);
GUEST_ENTRY2(0x002FCB78, 0x00301938, func_002FB800);
GUEST_ENTRY2(0x002FCB8C, 0x0030194C, func_002FB800);
GUEST_ENTRY2(0x002FCBB8, 0x00301978, func_002FB800);
// The European exit, offset 0x13E0: entering here clears the request flags and copies the result
// out without running a command.
GUEST_ENTRY_EU(0x002FCBE0, func_002FB800);
// Offset 0x344, the one entry that takes the controller from $a0.
GUEST_ENTRY_JP(0x00300904, func_002FB800);
GUEST_ENTRY_JP(0x003019A8, func_002FB800);
// The Japanese exit, offset 0x1424.
GUEST_ENTRY_JP(0x003019E4, func_002FB800);

}  // namespace guest
