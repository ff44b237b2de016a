// The timeline interpreter: runs every command of a track's current event, then moves the
// runner on to the next event. The case for an opcode comes from the game's dispatch table.
#include "guest/timeline/timeline.h"

namespace guest {

namespace {

constexpr u32 interpreter_cases = 0x004A91D0;  // 26 case addresses
constexpr u32 interpreter_case_count = 26;

// The case entries' offsets from the function's start, in address order.
constexpr u32 interpreter_case_offsets[interpreter_case_count] = {
    0x0E0, 0x150, 0x1B8, 0x228, 0x2A8, 0x348, 0x400, 0x498, 0x4B8, 0x4D8, 0x520, 0x540, 0x560,
    0x5A8, 0x6B8, 0x7C8, 0x828, 0x868, 0x898, 0x930, 0x990, 0x9B8, 0x9E8, 0xA10, 0xA40, 0xA58,
};

// The command stream of one event: a coded value is an s32 in an integer-coded list, else an f32
// truncated the EE's way.
struct InterpreterStream {
    GuestContext* ctx;
    u32 runner;
    u32 at;
    bool integer;
    void recode() { integer = (TimelineRunner::flags.get(ctx, runner) & 2) != 0; }
    s32 coded() {
        s32 v = integer ? ld<s32>(ctx, at) : cvt_w_s(ld_f(ctx, at));
        at += 4;
        return v;
    }
    f32 real() {
        f32 v = ld_f(ctx, at);
        at += 4;
        return v;
    }
};

// Cases of the form "value; one value at once, two a move, three also a motion type".
void interpreter_set_move_type(InterpreterStream& s, u32 self, u32 a, s32 count, u32 set, u32 move, u32 type) {
    GuestContext* ctx = s.ctx;
    f32 v = s.real();
    if (count == 1) {
        timeline_slot(ctx, a, set, self, v);
    } else {
        f32 d = s.real();
        timeline_slot(ctx, a, move, self, v, d);
    }
    if (count == 3) {
        s.recode();
        timeline_slot(ctx, a, type, self, (u32)s.coded());
    }
}

// Opacity takes its channel (4 = all) after the values.
void interpreter_opacity(InterpreterStream& s, u32 self, u32 a, s32 count) {
    GuestContext* ctx = s.ctx;
    f32 v = s.real();
    if (count == 1) {
        timeline_slot(ctx, a, 96, self, 4u, v);
    } else {
        f32 d = s.real();
        timeline_slot(ctx, a, 92, self, 4u, v, d);
    }
    if (count == 3) {
        s.recode();
        timeline_slot(ctx, a, 88, self, (u32)s.coded(), 4u);
    }
}

// The value cases 13 and 14: none reads the getter back, one sets, two move, three also type.
void interpreter_channel(InterpreterStream& s, u32 self, u32 a, s32 count, u32 get, u32 set, u32 move, u32 type) {
    GuestContext* ctx = s.ctx;
    if (count == 0) {
        timeline_slot(ctx, a, get, self);
        timeline_slot(ctx, a, set, self, ret_f_of(ctx));
    } else if (count == 1) {
        timeline_slot(ctx, a, set, self, s.real());
    } else if (count == 2 || count == 3) {
        f32 v = s.real();
        f32 d = s.real();
        timeline_slot(ctx, a, move, self, v, d);
        if (count == 3) {
            s.recode();
            timeline_slot(ctx, a, type, self, (u32)s.coded());
        }
    }
}

// The case c of the current command, its arguments at the stream's pointer.
void interpreter_case(InterpreterStream& s, u32 c, s32 count, u32 sp, u32 self) {
    GuestContext* ctx = s.ctx;
    u32 r = s.runner, a = TimelineRunner::target.get(ctx, r), rect = sp + 112;
    switch (c) {
    case 0: {
        f32 x = s.real(), y = s.real(), d = s.real();
        timeline_slot(ctx, a, 60, self, x, y, d);
        if (count == 4) {
            s.recode();
            timeline_slot(ctx, a, 64, self, (u32)s.coded());
        }
        break;
    }
    case 1: {
        f32 x = s.real(), y = s.real();
        if (count == 2) {
            timeline_slot(ctx, a, 68, self, x, y);
        } else if (count == 3) {
            timeline_slot(ctx, a, 72, self, x, y, s.real());
        }
        break;
    }
    case 2:
    case 3: {
        // Slot +252 returns the rectangle through a buffer: the buffer in $a0, the target in $a1.
        u32 got = sp + (c == 2 ? 80 : 96);
        call_ptr(ctx, ld<u32>(ctx, TimelineTarget::vtable.get(ctx, a) + 252), self, got, a);
        f32 w = s.real(), h = s.real();
        f32 l = ld_f(ctx, got), t = ld_f(ctx, got + 4), rr = ld_f(ctx, got + 8), b = ld_f(ctx, got + 12);
        if (c == 2) {
            st_f(ctx, rect + 0, l);
            st_f(ctx, rect + 4, t);
            st_f(ctx, rect + 8, fadd(l, w));
            st_f(ctx, rect + 12, fadd(t, h));
        } else {
            st_f(ctx, rect + 0, w);
            st_f(ctx, rect + 4, h);
            st_f(ctx, rect + 8, fadd(w, fsub(rr, l)));
            st_f(ctx, rect + 12, fadd(h, fsub(b, t)));
        }
        timeline_slot(ctx, a, 248, self, rect);
        break;
    }
    case 4: interpreter_opacity(s, self, a, count); break;
    case 5: {
        s16 n = (s16)s.coded();
        u32 table = vcall(ctx, r, 28, 64, self);
        u32 q = ld<u32>(ctx, table);
        u32 picture = q == 0 ? ld<u32>(ctx, ld<u32>(ctx, table + 8) + 4 * (u32)(s32)n)
                             : ld<u32>(ctx, ld<u32>(ctx, q + 20) + 4 * (u32)(s32)n) + ld<u32>(ctx, q + 24);
        table = vcall(ctx, r, 28, 64, self);
        timeline_slot(ctx, a, 36, self, picture, table, 1u, 1u);
        break;
    }
    case 6: interpreter_set_move_type(s, self, a, count, 120, 116, 112); break;
    case 7: timeline_slot(ctx, a, 124, self, 1u); break;
    case 8: timeline_slot(ctx, a, 124, self, 0u); break;
    case 9:
        if (count == 1) {
            vcall(ctx, r, 28, 24, self, 1u, s.real());
        } else {
            vcall(ctx, r, 28, 28, self, 1u);
        }
        break;
    case 10: timeline_slot(ctx, a, 104, self, 1u); break;
    case 11: timeline_slot(ctx, a, 108, self, 1u); break;
    case 12:
        vcall(ctx, r, 28, 48, self, (u32)s.coded());
        TimelineRunner::event_index.set(ctx, r, (s16)(TimelineRunner::event_index.get(ctx, r) - 1));
        break;
    case 13: interpreter_channel(s, self, a, count, 148, 176, 180, 168); break;
    case 14: interpreter_channel(s, self, a, count, 156, 192, 196, 184); break;
    case 15: {
        f32 v = s.real();
        if (count == 1) {
            timeline_slot(ctx, a, 84, self, v);
        } else if (count == 2) {
            timeline_slot(ctx, a, 80, self, v, s.real());
        }
        break;
    }
    case 16: timeline_slot(ctx, a, 128, self, (u32)(s32)(s16)s.coded()); break;
    case 17:
        vcall(ctx, r, 28, 44, self, 1u);
        vcall(ctx, r, 28, 28, self, 1u);
        break;
    case 18: interpreter_set_move_type(s, self, a, count, 208, 204, 200); break;
    case 19:
        if (count == 0) {
            timeline_slot(ctx, a, 256, self, 0.5f, 0.5f);
        } else if (count == 2) {
            f32 x = s.real();
            timeline_slot(ctx, a, 256, self, x, s.real());
        }
        break;
    case 20: timeline_slot(ctx, a, 256, self, 0.5f, 0.0f); break;
    case 21: timeline_slot(ctx, a, 256, self, 0.5f, 1.0f); break;
    case 22: timeline_slot(ctx, a, 256, self, 0.0f, 0.5f); break;
    case 23: timeline_slot(ctx, a, 256, self, 1.0f, 0.5f); break;
    case 24: timeline_slot(ctx, a, 268, self, s.real()); break;
    case 25: break;
    }
}

// Steps 4 to 6 from the command the counter k stands at (this one included); a case entry starts
// at its case with the command's argument count. Between commands the interpreter keeps $s0 the
// runner, $s1 the argument pointer, $s2 the commands left and $s3 the argument count, which is
// where its case entries find them.
void interpreter_commands(InterpreterStream& s, s32 k, s32 entered, s32 count, u32 sp, u32 self) {
    GuestContext* ctx = s.ctx;
    for (; k != 0; --k) {
        poll(ctx);
        u32 c = (u32)entered;
        if (entered < 0) {
            s.recode();
            u32 op = (u32)s.coded();
            count = s.coded();
            if (op >= interpreter_case_count) continue;
            u32 target = ld<u32>(ctx, interpreter_cases + 4 * op);
            c = 0;
            while (c < interpreter_case_count && self + interpreter_case_offsets[c] != target) {
                poll(ctx);
                ++c;
            }
            if (c == interpreter_case_count)
                fatal(ctx, "timeline command %u jumps to %08X, which is not one of its cases", op, target);
            set_reg(ctx, S0, s.runner);
            set_reg(ctx, S1, s.at);
            set_reg(ctx, S2, (u32)k);
            set_reg(ctx, S3, (u32)count);
        }
        entered = -1;
        interpreter_case(s, c, count, sp, self);
    }
    u32 r = s.runner;
    TimelineRunner::event_index.set(ctx, r, (s16)(TimelineRunner::event_index.get(ctx, r) + 1));
    vcall(ctx, r, 28, 20, self);
}

// The frame: $s0..$s3 at +0, +16, +32, +48, $ra at +64, the slot +252 results at +80 and +96,
// the rectangle at +112.
constexpr u32 interpreter_frame = 0x80;
constexpr Reg interpreter_saved[] = {S0, S1, S2, S3, RA};

}  // namespace

GUEST_FUNCTION_EU(0x0022EF70, 0xAA0, func_0022EF70) {
    if (entry != 0) {  // a case entry, on the frame and registers of a run
        u32 c = 0;
        while (c < interpreter_case_count && entry != self + interpreter_case_offsets[c]) {  // no poll: the case table
            ++c;
        }
        if (c == interpreter_case_count) fatal(ctx, "timeline interpreter entered at %08X", entry);
        u32 sp = reg(ctx, SP);
        InterpreterStream s{ctx, reg(ctx, S0), reg(ctx, S1), false};
        s.recode();
        interpreter_commands(s, (s32)reg(ctx, S2), (s32)c, (s32)reg(ctx, S3), sp, self);
        for (u32 i = 0; i < 5; ++i) set_reg64(ctx, interpreter_saved[i], ld<u64>(ctx, sp + 16 * i));  // no poll: five registers
        set_reg(ctx, SP, sp + interpreter_frame);
        return;
    }
    Frame f(ctx, interpreter_frame);
    for (u32 i = 0; i < 5; ++i) f.save(interpreter_saved[i], 16 * i);  // no poll: five registers
    u32 rect = f.at(112);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, rect + 4 * i, 0);  // no poll: four stores
    u32 r = arg<0>(ctx);
    s16 index = TimelineRunner::event_index.get(ctx, r);
    u32 list = TimelineEvent::commands.get(ctx, TimelineRunner::events.get(ctx, r) + TimelineEvent::size * (u32)(s32)index);
    InterpreterStream s{ctx, r, list, false};
    s.recode();
    s32 k = list != 0 ? s.coded() : 0;  // an event without a list has no commands
    interpreter_commands(s, k, -1, 0, f.at(0), self);
}
GUEST_ENTRY_EU(0x0022F050, func_0022EF70);
GUEST_ENTRY_EU(0x0022F0C0, func_0022EF70);
GUEST_ENTRY_EU(0x0022F128, func_0022EF70);
GUEST_ENTRY_EU(0x0022F198, func_0022EF70);
GUEST_ENTRY_EU(0x0022F218, func_0022EF70);
GUEST_ENTRY_EU(0x0022F2B8, func_0022EF70);
GUEST_ENTRY_EU(0x0022F370, func_0022EF70);
GUEST_ENTRY_EU(0x0022F408, func_0022EF70);
GUEST_ENTRY_EU(0x0022F428, func_0022EF70);
GUEST_ENTRY_EU(0x0022F448, func_0022EF70);
GUEST_ENTRY_EU(0x0022F490, func_0022EF70);
GUEST_ENTRY_EU(0x0022F4B0, func_0022EF70);
GUEST_ENTRY_EU(0x0022F4D0, func_0022EF70);
GUEST_ENTRY_EU(0x0022F518, func_0022EF70);
GUEST_ENTRY_EU(0x0022F628, func_0022EF70);
GUEST_ENTRY_EU(0x0022F738, func_0022EF70);
GUEST_ENTRY_EU(0x0022F798, func_0022EF70);
GUEST_ENTRY_EU(0x0022F7D8, func_0022EF70);
GUEST_ENTRY_EU(0x0022F808, func_0022EF70);
GUEST_ENTRY_EU(0x0022F8A0, func_0022EF70);
GUEST_ENTRY_EU(0x0022F900, func_0022EF70);
GUEST_ENTRY_EU(0x0022F928, func_0022EF70);
GUEST_ENTRY_EU(0x0022F958, func_0022EF70);
GUEST_ENTRY_EU(0x0022F980, func_0022EF70);
GUEST_ENTRY_EU(0x0022F9B0, func_0022EF70);
GUEST_ENTRY_EU(0x0022F9C8, func_0022EF70);

}  // namespace guest
