// The event-script runner that every Fighter embeds: attach, start, the per-frame step over the
// due commands, resume, the table lookups, the command list's sort, and the four fighter
// operations that interpreter commands call.
#include "guest/battle_commands/battle_commands.h"

namespace guest {

// Runs a fighter's timed scripts as a cursor over a set's table of command addresses. Attaching
// takes the set from the script file, and starting turns a move number or state code into a first
// command index. Each step dispatches, through the runner's vtable, the commands whose frame has
// come, then moves the position on by the frame step. A stop command parks the cursor until
// func_002FB2D0 releases it. The later functions are fighter operations that read their operands
// straight from the command record.
GUEST_FUNCTION_EU(0x002FB3F0, 0x20, func_002FB3F0) {
    u32 r = arg<0>(ctx);
    EventScriptRunner::vtable.set(ctx, r, EventScriptRunner::vt_runner);
    EventScriptRunner::set.set(ctx, r, 0);
}

// The file must be relocated first, since its set field is copied as an address without looking at
// the relocated flag.
GUEST_FUNCTION_EU(0x002FB3D0, 0x20, func_002FB3D0) {
    u32 r = arg<0>(ctx);
    EventScriptRunner::set.set(ctx, r, EventScriptFile::set.get(ctx, arg<1>(ctx)));
    EventScriptRunner::position.set(ctx, r, 0.0f);
    EventScriptRunner::index.set(ctx, r, 0);
    EventScriptRunner::last_opcode.set(ctx, r, 0);
    EventScriptRunner::state_code.set(ctx, r, 0);
    EventScriptRunner::repeated.set(ctx, r, 0);
}

GUEST_FUNCTION_EU(0x002FB3C0, 0x10, func_002FB3C0) { EventScriptRunner::set.set(ctx, arg<0>(ctx), 0); }

namespace {
// The offset picks the table: 16 for move numbers, 20 for state codes. The key is cut to 16 bits
// but not checked against a table length; key 5 reads the u16 at byte 10.
u16 runner_script_index(GuestContext* ctx, u32 set, u32 table_field_offset, u32 key) {
    return ld<u16>(ctx, ld<u32>(ctx, set + table_field_offset) + 2 * (key & 0xFFFF));
}
// Clearing last_opcode matters: an end left by the previous script would stop the new one before
// its first command. The state code is left alone, so a repeat met in a move script begins the
// script of the last state started.
void runner_begin(GuestContext* ctx, u32 r, u16 index) {
    EventScriptRunner::index.set(ctx, r, index);
    EventScriptRunner::position.set(ctx, r, 0.0f);
    EventScriptRunner::last_opcode.set(ctx, r, 0);
    EventScriptRunner::repeated.set(ctx, r, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x002FAFC0, 0x20, func_002FAFC0) { ret(ctx, runner_script_index(ctx, arg<0>(ctx), 16, arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x002FAFA0, 0x20, func_002FAFA0) { ret(ctx, runner_script_index(ctx, arg<0>(ctx), 20, arg<1>(ctx))); }

// Returns 0 past the table, which the step and the resume take as "no next command". With 10
// commands, index 9 gives a word and index 10 gives 0.
GUEST_FUNCTION_EU(0x002FAFE0, 0x30, func_002FAFE0) {
    u32 set = arg<0>(ctx), i = arg<1>(ctx) & 0xFFFF;
    ret(ctx, i < EventScriptSet::command_count.get(ctx, set) ? ld<u32>(ctx, EventScriptSet::commands.get(ctx, set) + 4 * i) : 0);
}

// Unlike func_002FAFE0 there is no range check, so the index must be below command_count.
GUEST_FUNCTION_EU(0x002FB010, 0x20, func_002FB010) {
    u32 set = arg<0>(ctx);
    ret(ctx, ld<u32>(ctx, EventScriptSet::commands.get(ctx, set) + 4 * (arg<1>(ctx) & 0xFFFF)));
}

GUEST_FUNCTION_EU(0x002FB330, 0x40, func_002FB330) {
    u32 r = arg<0>(ctx);
    runner_begin(ctx, r, runner_script_index(ctx, EventScriptRunner::set.get(ctx, r), 16, arg<1>(ctx)));
}

GUEST_FUNCTION_EU(0x002FB370, 0x50, func_002FB370) {
    u32 r = arg<0>(ctx), code = arg<1>(ctx) & 0xFFFF;
    runner_begin(ctx, r, runner_script_index(ctx, EventScriptRunner::set.get(ctx, r), 20, code));
    EventScriptRunner::state_code.set(ctx, r, code);
}

// The index rests on the next command to run. At position 3 with commands at frames 2, 3 and 5,
// the first two run, the index stops on the third and the position grows by dt.
GUEST_FUNCTION_EU(0x002FB030, 0x2A0, func_002FB030) {
    u32 out = arg<0>(ctx), r = arg<1>(ctx);
    bool repeat = arg<2>(ctx) != 0;
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x20);
    u32 q = f.at(0);
    u8 signalled = 0, kind = 0, looped = 0;
    u16 value = 0;
    u32 set = EventScriptRunner::set.get(ctx, r);
    u32 p = (u32)cvt_w_s(EventScriptRunner::position.get(ctx, r)) & 0xFFFF;
    // A script whose commands keep restarting at frame 0 would never let the step end: after as
    // many commands as the set holds, the rest waits for the next frame.
    u32 budget = EventScriptSet::command_count.get(ctx, set), runs = 0;
    for (;;) {
        poll(ctx);
        u32 index = EventScriptRunner::index.get(ctx, r);
        u32 e = ld<u32>(ctx, EventScriptSet::commands.get(ctx, set) + 4 * index);
        u16 opcode = EventCommand::opcode.get(ctx, e);
        // A repeat is never dispatched and its frame is ignored. The restarted script waits for
        // the next step, when the position is already dt: with dt 1, its commands at frames 0 and
        // 1 then run together.
        if (opcode == EventCommand::repeat) {
            if (repeat) {
                u16 code = EventScriptRunner::state_code.get(ctx, r);
                runner_begin(ctx, r, runner_script_index(ctx, set, 20, code));
                EventScriptRunner::state_code.set(ctx, r, code);
                EventScriptRunner::repeated.set(ctx, r, 1);
            }
            break;
        }
        // After an end the index may already name the following command in the set; this keeps it
        // from being dispatched, in later steps too.
        if (EventScriptRunner::last_opcode.get(ctx, r) == EventCommand::end) break;
        if (p < EventCommand::frame.get(ctx, e)) break;
        if (++runs > budget) {
            static bool logged = false;
            if (!logged) {
                logged = true;
                log_line("guest", "event script at %08X runs more commands in one step than its set holds; the rest waits a frame", e);
            }
            break;
        }
        // The result block is not cleared here between commands, so the dispatched call has to set
        // each flag tested below.
        vcall_args(ctx, r, EventScriptRunner::vtable.offset, EventScriptRunner::slot_run, self, q, r, e);
        EventScriptRunner::last_opcode.set(ctx, r, opcode);
        // Only time moves, not the index: after a jump from frame 10 to 30, a following command at
        // frame 25 is due in this same step.
        if (EventCommandResult::jump.get(ctx, q) != 0) {
            p = EventCommandResult::jump_frame.get(ctx, q);
            EventScriptRunner::position.set(ctx, r, cvt_s_w((s32)p));
        }
        // The index is not reset here. The loop reads it again, so it goes on with whichever
        // command the dispatched call left there.
        if (EventCommandResult::restart.get(ctx, q) != 0) {
            EventScriptRunner::position.set(ctx, r, 0.0f);
            p = 0;
            looped = 1;
            continue;
        }
        // Taking dt off cancels the addition after the loop: position 12 with dt 1 goes to 11 and
        // back to 12. The index stays too, so the command is tried again next step.
        if (EventCommandResult::hold.get(ctx, q) != 0) {
            EventScriptRunner::position.set(ctx, r, fsub(EventScriptRunner::position.get(ctx, r), dt));
            break;
        }
        if (EventCommandResult::signal.get(ctx, q) != 0) {
            signalled = 1;
            kind = EventCommandResult::signal_flag.get(ctx, q) == 0 ? 1 : 0;
            value = EventCommandResult::signal_value.get(ctx, q);
            break;
        }
        if (EventScriptRunner::last_opcode.get(ctx, r) == EventCommand::stop) break;
        // Checking before the index is stored keeps it inside the table, because the load at the
        // top of the loop has no check.
        if (call(ctx, func_002FAFE0, self, set, (index + 1) & 0xFFFF) == 0) break;
        EventScriptRunner::index.set(ctx, r, (index + 1) & 0xFFFF);
    }
    EventScriptRunner::position.set(ctx, r, fadd(EventScriptRunner::position.get(ctx, r), dt));
    EventStepResult::signalled.set(ctx, out, signalled);
    EventStepResult::kind.set(ctx, out, kind);
    EventStepResult::value.set(ctx, out, value);
    EventStepResult::looped.set(ctx, out, looped);
}

// The position kept growing during the stop, so commands whose frames have passed are due at the
// next step. Call this once per stop: last_opcode changes only when a command runs, so a second
// call before that skips one.
GUEST_FUNCTION_EU(0x002FB2D0, 0x60, func_002FB2D0) {
    u32 r = arg<0>(ctx);
    if (EventScriptRunner::last_opcode.get(ctx, r) != EventCommand::stop) return;
    u32 next = (EventScriptRunner::index.get(ctx, r) + 1u) & 0xFFFF;
    if (call(ctx, func_002FAFE0, self, EventScriptRunner::set.get(ctx, r), next) != 0) EventScriptRunner::index.set(ctx, r, next);
}

GUEST_FUNCTION_EU(0x002FAF60, 0x30, func_002FAF60) {
    u32 set = arg<0>(ctx);
    call(ctx, qsort, self, EventScriptSet::list.get(ctx, set), (u32)EventScriptSet::list_count.get(ctx, set),
         CommandEntry::size, 0x002FAF90u);
}

// Both codes are 16-bit values widened to signed 32 bits, so the difference cannot overflow; the
// extremes are 65535 and -65535.
GUEST_FUNCTION_EU(0x002FAF90, 0x10, func_002FAF90) {
    ret(ctx, (s32)CommandEntry::code.get(ctx, arg<0>(ctx)) - (s32)CommandEntry::code.get(ctx, arg<1>(ctx)));
}

GUEST_FUNCTION_EU(0x002FB410, 0x10, func_002FB410) {}

namespace {
// The placement matrix's rotation applied to the command's three floats at `at`, into `w`.
void runner_turned_offset(GuestContext* ctx, u32 f, u32 e, u32 at, u32 frame, u32 w, u32 self) {
    u32 node = Fighter::transform.get(ctx, f);
    u32 m = frame, v = frame + 64;
    for (u32 k = 0; k < 4; ++k) st128(ctx, m + 16 * k, ld128(ctx, node + 16 * k));  // no poll: four rows
    // Replacing the copied translation row leaves the fighter's position out, so the result is an
    // offset and not a world point. The scratch area needs 80 bytes: the matrix, then the vector.
    st_f(ctx, m + 48, 0.0f);
    st_f(ctx, m + 52, 0.0f);
    st_f(ctx, m + 56, 0.0f);
    st_f(ctx, m + 60, 1.0f);
    st_f(ctx, v, ld_f(ctx, e + at));
    st_f(ctx, v + 4, ld_f(ctx, e + at + 4));
    st_f(ctx, v + 8, ld_f(ctx, e + at + 8));
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_002ACE80, self, w, v, m);
}
}  // namespace

GUEST_FUNCTION_EU(0x002FB420, 0xB0, func_002FB420) {
    u32 f = arg<0>(ctx), e = arg<1>(ctx);
    Frame fr(ctx, 0x70);
    u32 w = fr.at(0x50);
    runner_turned_offset(ctx, f, e, 4, fr.at(0), w, self);
    call(ctx, func_002E8EC0, self, f, w);
}

GUEST_FUNCTION_EU(0x002FB4D0, 0x1A0, func_002FB4D0) {
    u32 f = arg<0>(ctx), e = arg<1>(ctx);
    u32 number = ld<u16>(ctx, e + 4);
    u32 part = f != 0 ? f + 416 : 0;
    u32 obj = call(ctx, func_001E8970, self, f + Fighter::display_part, number, part,
                   ld<u32>(ctx, battle_commands_state(ctx) + 660), 0u);
    if (obj == 0) return;
    Frame fr(ctx, 0xB0);
    u32 r = fr.at(0x50), p = fr.at(0x60);
    runner_turned_offset(ctx, f, e, 8, fr.at(0), r, self);
    u32 node = Fighter::transform.get(ctx, f);
    for (u32 k = 0; k < 4; ++k) st128(ctx, p + 16 * k, ld128(ctx, node + 16 * k));  // no poll: four rows
    // The object gets the fighter's placement moved by the turned offset: a fighter at x 10 with a
    // turned x of 2 places it at 12.
    for (u32 k = 0; k < 3; ++k) st_f(ctx, p + 48 + 4 * k, fadd(ld_f(ctx, node + 48 + 4 * k), ld_f(ctx, r + 4 * k)));  // no poll: x, y, z
    st_f(ctx, p + 60, 1.0f);
    vcall(ctx, obj, 144, 116, self, p);
    vcall(ctx, obj, 144, 76, self, f != 0 ? f + Fighter::display_part : 0u);
    call(ctx, func_001E7720, self, f + Fighter::display_part, obj, number);
}

// Returns 0 for an index from 24 to 0xFFFD, so callers must test the result. The mask lets a
// sign-extended -1 reach the 0xFFFF slot.
u32 battle_commands_slot(GuestContext* ctx, u32 f, u32 index) {
    index &= 0xFFFF;
    if (index == 0xFFFE) return f + FighterScript::slot_fffe;
    if (index == 0xFFFF) return f + FighterScript::slot_ffff;
    if (index < 24) return f + FighterScript::slot_base + FighterScript::slot_size * index;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "event script names fighter slot %u, which the fighter does not have; the command is skipped", index);
    }
    return 0;
}

GUEST_FUNCTION_EU(0x002FB680, 0x150, func_002FB680) {
    u32 f = arg<0>(ctx), e = arg<1>(ctx);
    u32 s = battle_commands_slot(ctx, f, ld<u16>(ctx, e + 4));
    if (s == 0) return;
    call(ctx, func_00319D90, self, s, ld_f(ctx, e + 20));
    vcall(ctx, s, 624, 24, self);
    st_f(ctx, s + ModeSlot::point, ld_f(ctx, e + 8));
    st_f(ctx, s + ModeSlot::point + 4, ld_f(ctx, e + 12));
    st_f(ctx, s + ModeSlot::point + 8, ld_f(ctx, e + 16));
    st_f(ctx, s + ModeSlot::point + 12, 1.0f);
    u32 style = ld<u16>(ctx, e + 6);
    // Styles 23 and 24 have fixed names and also set the binding, to 1 and 2. Any other style
    // indexes a table of 4-byte name addresses without a range check.
    u32 name = style == 24 ? 0x004B7318u : style == 23 ? 0x004B7308u : ld<u32>(ctx, 0x003E8740u + 4 * style);
    u32 n = call(ctx, func_00151580, self, f + Fighter::display_part, name);
    if (style == 24) ModeSlot::binding.set(ctx, s, 2);
    if (style == 23) ModeSlot::binding.set(ctx, s, 1);
    ModeSlot::element.set(ctx, s, n);
    u32 opponent = call(ctx, func_002EAF00, self, f);
    call(ctx, func_0035D360, self, opponent + Fighter::stats);
}

GUEST_FUNCTION_EU(0x002FB670, 0x10, func_002FB670) {
    u32 s = arg<0>(ctx);
    ModeSlot::element.set(ctx, s, 0xFFFF);
    ModeSlot::in_use.set(ctx, s, 0);
}

}  // namespace guest
