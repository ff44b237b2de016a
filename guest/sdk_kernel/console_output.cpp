// The kernel library's console output: the SDK formatter with its conversion entries, the two
// printf entries, the float printer, the line-buffering character output, the standard
// library's write entry, the console write and the serial-port output.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

#include "port/console_write.h"

namespace guest {

void func_001110F0(GuestContext* ctx, u32 entry);  // the float printer, below

namespace {
constexpr DataAddr conout_line_buffer = 0x00501400;
constexpr DataAddr conout_routine = 0x003D67E4;  // print_output_routine
constexpr DataAddr conout_line_count = 0x003D67E0;
constexpr DataAddr conout_ready = 0x003D67D0;
constexpr u32 conout_line_size = 128;
constexpr DataAddr conout_conversions = 0x00416480;  // 73 entry addresses, "0" to "x"
constexpr DataAddr conout_float_formats[3] = {{0x00416450}, {0x00416458}, {0x00416460}};
constexpr DataAddr conout_float_k1 = 0x00416468, conout_float_k2 = 0x00416470, conout_float_k3 = 0x00416478;
constexpr u32 conout_serial_status = 0x1000F130, conout_serial_data = 0x1000F180;

// The formatter's inner entries, as offsets from its first.
enum : u32 {
    FMT_ZERO_PAD = 0x94,
    FMT_LONG = 0x118,
    FMT_SHORT = 0x124,
    FMT_OCTAL = 0x12C,
    FMT_HEX = 0x1E8,
    FMT_SIGNED = 0x2A8,
    FMT_UNSIGNED = 0x398,
    FMT_FLOAT = 0x468,
    FMT_STRING = 0x4BC,
    FMT_CHAR = 0x560,
    FMT_NOTHING = 0x5A8,
};
constexpr u8 FMT_SIZE_LONG = 108, FMT_SIZE_SHORT = 104;

// The formatter's frame: the 32-byte digit buffer (byte 31 its NUL) and the registers that carry
// its state from one entry to the next: $s0 format, $s1 argument slot, $s2 size modifier, $s3
// pad start (0 none), $s4 1 when interrupts were on at entry.
constexpr u32 FMT_FRAME = 0x70;
constexpr Reg FMT_STATE[5] = {S0, S1, S2, S3, S4};
constexpr u32 FMT_SAVE = 0x20;

struct ConoutFormat {
    u32 fmt, slot, size, pad, interrupts_were_on;
};

void conout_emit(GuestContext* ctx, s8 ch, u32 ra) { call_ptr(ctx, ld<u32>(ctx, conout_routine), ra, (s32)ch); }

// One integer conversion: digits backwards from byte 30, then output from the first digit, or
// from the pad start when zero padding begins before it. ra is the formatter's address.
void conout_integer(GuestContext* ctx, ConoutFormat& s, u32 kind, u32 ra) {
    u32 digits = reg(ctx, SP);  // the digit buffer at the frame's bottom
    u64 raw = ld<u64>(ctx, s.slot);
    s.slot += 8;
    bool is_signed = kind == FMT_SIGNED;
    u64 v = s.size == FMT_SIZE_LONG    ? raw
            : s.size == FMT_SIZE_SHORT ? (is_signed ? (u64)(s64)(s16)raw : (u64)(u16)raw)
                                       : (is_signed ? (u64)(s64)(s32)raw : (u64)(u32)raw);
    st<u8>(ctx, digits + 31, 0);
    if (is_signed && (s64)v < 0) {
        conout_emit(ctx, '-', ra);
        v = 0 - v;
    }
    s32 p = 30;
    if (v == 0) {
        st<u8>(ctx, digits + 30, '0');
        p = 29;
    }
    static const char hex[] = "0123456789abcdef";
    while (v != 0 && p >= 0) {
        poll(ctx);
        u32 d;
        if (kind == FMT_OCTAL) {
            d = (u32)(v & 7);
            v >>= 3;
        } else if (kind == FMT_HEX) {
            d = (u32)(v & 15);
            v >>= 4;
        } else if (is_signed) {
            d = call(ctx, __moddi3, ra, v, (u64)10);
            call(ctx, __divdi3, ra, v, (u64)10);
            v = ret64_of(ctx);
        } else {
            d = call(ctx, __umoddi3, ra, v, (u64)10);
            call(ctx, __udivdi3, ra, v, (u64)10);
            v = ret64_of(ctx);
        }
        st<u8>(ctx, digits + (u32)p, d < 16 ? (u8)hex[d] : (u8)('0' + d));
        --p;
    }
    u32 start = digits + (u32)(p + 1);
    if (s.pad != 0 && s.pad < start) start = s.pad;
    for (u32 at = start; ld<u8>(ctx, at) != 0; ++at) {
        poll(ctx);
        conout_emit(ctx, ld<s8>(ctx, at), ra);
    }
}

// The formatter (at `self`) from one of its entries: the main loop, the dispatch through the
// conversion table and the conversions. Known entries continue here; any other target the table
// names is jumped to with the state in its registers.
void conout_run(GuestContext* ctx, ConoutFormat& s, u32 at_entry, u32 self) {
    enum { MAIN_LOOP, DISPATCH, AT_ENTRY } step = at_entry == self ? MAIN_LOOP : AT_ENTRY;
    u32 target = at_entry;
    auto is_digit = [](s8 c) { return c >= '0' && c <= '9'; };
    for (;;) {
        poll(ctx);
        if (step == MAIN_LOOP) {
            s8 ch = ld<s8>(ctx, s.fmt);
            if (ch == 0) return;
            s.size = 0;
            s.pad = 0;
            if (ch != '%') {
                conout_emit(ctx, ch, self);
                ++s.fmt;
                continue;
            }
            ++s.fmt;
            step = DISPATCH;
        }
        if (step == DISPATCH) {
            s8 k = (s8)(u8)(ld<u8>(ctx, s.fmt) - 0x30);
            if (k < 0 || k > 72) {  // "%" and the character produce nothing
                ++s.fmt;
                step = MAIN_LOOP;
                continue;
            }
            target = ld<u32>(ctx, conout_conversions + 4 * (u32)k);
        }
        step = MAIN_LOOP;
        switch (target - self) {
        case FMT_ZERO_PAD: {
            s8 first = ld<s8>(ctx, s.fmt + 1);
            if (!is_digit(first)) {
                ++s.fmt;
                step = DISPATCH;
                break;
            }
            u32 width = (u32)(first - '0');
            s8 second = ld<s8>(ctx, s.fmt + 2);
            if (is_digit(second)) {
                width = width * 10 + (u32)(second - '0');
                if (width > 31) width = 31;
                s.fmt += 3;
            } else {
                s.fmt += 2;
            }
            u32 digits = reg(ctx, SP);
            for (u32 i = 0; i < width; ++i) {
                poll(ctx);
                st<u8>(ctx, digits + 31 - width + i, '0');
            }
            s.pad = digits + 31 - width;
            step = DISPATCH;
            break;
        }
        case FMT_LONG:
        case FMT_SHORT:
            s.size = target - self == FMT_LONG ? FMT_SIZE_LONG : FMT_SIZE_SHORT;
            ++s.fmt;
            step = DISPATCH;
            break;
        case FMT_OCTAL:
        case FMT_HEX:
        case FMT_SIGNED:
        case FMT_UNSIGNED:
            conout_integer(ctx, s, target - self, self);
            ++s.fmt;
            break;
        case FMT_FLOAT: {
            u64 bits = ld<u64>(ctx, s.slot);
            s.slot += 8;
            call(ctx, func_001222E0, self, bits);
            f32 single = ret_f_of(ctx);
            if (single == 0.0f) {
                conout_emit(ctx, '0', self);
            } else {
                call(ctx, func_00121728, self, single);
                call(ctx, func_001110F0, self, ret64_of(ctx));
            }
            ++s.fmt;
            break;
        }
        case FMT_STRING: {
            u32 text = ld<u32>(ctx, s.slot);
            s.slot += 8;
            if (ld<u8>(ctx, text) == 0) {
                for (const char* p = "(null)"; *p; ++p) {
                    poll(ctx);
                    conout_emit(ctx, *p, self);
                }
            } else {
                for (u32 at = text; ld<u8>(ctx, at) != 0; ++at) {
                    poll(ctx);
                    conout_emit(ctx, ld<s8>(ctx, at), self);
                }
            }
            ++s.fmt;
            break;
        }
        case FMT_CHAR:
            conout_emit(ctx, ld<s8>(ctx, s.slot), self);
            s.slot += 8;
            ++s.fmt;
            break;
        case FMT_NOTHING:
            ++s.fmt;
            break;
        default: {
            const u32 values[5] = {s.fmt, s.slot, s.size, s.pad, s.interrupts_were_on};
            for (int i = 0; i < 5; ++i) set_reg(ctx, FMT_STATE[i], values[i]);  // no poll: registers
            jump_ptr(ctx, target);
            s.fmt = 0;  // the jumped-to code ended the run
            return;
        }
        }
    }
}
}  // namespace

// The formatter ($a0 format, $a1 the first 8-byte argument slot); $v0 = 0. Its conversion entries
// are reached through the table at 0x416480 and go on with the state in $s0-$s4.
GUEST_FUNCTION(0x00111258, 0x5F8, func_00111258) {
    ConoutFormat s{};
    u32 at_entry = entry == 0 ? self : entry;
    if (at_entry == self) {
        u32 fmt = arg<0>(ctx), slot = arg<1>(ctx);
        set_reg64(ctx, SP, reg64(ctx, SP) - FMT_FRAME);
        for (int i = 0; i < 5; ++i)  // no poll: registers
            st<u64>(ctx, reg(ctx, SP) + FMT_SAVE + 8 * i, reg64(ctx, FMT_STATE[i]));
        st<u64>(ctx, reg(ctx, SP) + FMT_SAVE + 40, reg64(ctx, RA));
        s.interrupts_were_on = call(ctx, func_001186A0, self);
        s.fmt = fmt;
        s.slot = slot;
    } else {
        u32* fields[5] = {&s.fmt, &s.slot, &s.size, &s.pad, &s.interrupts_were_on};
        for (int i = 0; i < 5; ++i) *fields[i] = reg(ctx, FMT_STATE[i]);  // no poll: registers
    }
    conout_run(ctx, s, at_entry, self);
    if (s.fmt == 0) return;  // ended by code the table led to
    if (s.interrupts_were_on) call(ctx, func_001186F8, self);
    u32 sp = reg(ctx, SP);
    for (int i = 0; i < 5; ++i)  // no poll: registers
        set_reg64(ctx, FMT_STATE[i], ld<u64>(ctx, sp + FMT_SAVE + 8 * i));
    set_reg64(ctx, RA, ld<u64>(ctx, sp + FMT_SAVE + 40));
    set_reg64(ctx, SP, reg64(ctx, SP) + FMT_FRAME);
    ret(ctx, 0);
}
GUEST_ENTRY(0x001112EC, func_00111258);
GUEST_ENTRY(0x00111370, func_00111258);
GUEST_ENTRY(0x0011137C, func_00111258);
GUEST_ENTRY(0x00111384, func_00111258);
GUEST_ENTRY(0x00111440, func_00111258);
GUEST_ENTRY(0x00111500, func_00111258);
GUEST_ENTRY(0x001115F0, func_00111258);
GUEST_ENTRY(0x001116C0, func_00111258);
GUEST_ENTRY(0x00111714, func_00111258);
GUEST_ENTRY(0x001117B8, func_00111258);
GUEST_ENTRY(0x00111800, func_00111258);

// The printf entries: the seven register arguments go into 8-byte slots that run on into the
// caller's stack arguments. func_00111888 formats through the line buffer, func_00111850
// through whatever output routine is set.
static void conout_printf(GuestContext* ctx, u32 frame, bool line_buffered, u32 ra) {
    u32 fmt = arg<0>(ctx);
    Frame f(ctx, frame);
    u32 slots = f.at(frame - 56);
    for (int i = 1; i < 8; ++i)  // no poll: registers
        st<u64>(ctx, slots + 8 * (u32)(i - 1), ctx->gpr[k_arg_regs[i]].lo);
    u32 saved = ld<u32>(ctx, conout_routine);
    if (line_buffered) st<u32>(ctx, conout_routine, 0x00110F70);
    call(ctx, func_00111258, ra, fmt, slots);
    if (line_buffered) st<u32>(ctx, conout_routine, saved);
    ret(ctx, 0);
}
GUEST_FUNCTION(0x00111888, 0x60, func_00111888) { conout_printf(ctx, 176, true, self); }
GUEST_FUNCTION(0x00111850, 0x38, func_00111850) { conout_printf(ctx, 144, false, self); }

// Line-buffering character output ($a0 the character): a full buffer or a line feed hands the
// line to the host debug channel.
GUEST_FUNCTION(0x00110F70, 0xB0, func_00110F70) {
    s8 ch = (s8)arg<0>(ctx);
    s32 n = ld<s32>(ctx, conout_line_count);
    if (n < 0 || n >= 126) {  // a count below 0 is damage: start the line afresh
        st<s32>(ctx, conout_line_count, 0);
        st<u8>(ctx, conout_line_buffer + conout_line_size - 1, 0);
        call(ctx, func_001109C0, self, conout_line_buffer);
        n = 0;
    }
    if (ch == '\n') {
        st<s32>(ctx, conout_line_count, 0);
        st<s8>(ctx, conout_line_buffer + (u32)n, ch);
        st<u8>(ctx, conout_line_buffer + (u32)n + 1, 0);
        call(ctx, func_001109C0, self, conout_line_buffer);
        return;
    }
    st<s32>(ctx, conout_line_count, n + 1);
    st<s8>(ctx, conout_line_buffer + (u32)n, ch);
}

// The float printer's rounding conversion ($a0 the bits of a double; its sign is ignored).
GUEST_FUNCTION(0x00111058, 0x98, func_00111058) {
    u64 bits = arg64<0>(ctx);
    s32 e = (s32)((bits >> 52) & 0x7FF) - 1075;
    u64 mantissa = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    u64 result;
    if (e < -53) {
        result = 0;
    } else if (e > 12) {
        result = 9999;
    } else if (e >= 0) {
        result = mantissa << e;
    } else {
        u64 quarters = e + 2 >= 0 ? mantissa << (e + 2) : mantissa >> -(e + 2);
        result = quarters / 4 + (quarters % 4 == 3 ? 1 : 0);  // three quarters round up, a half does not
    }
    ret(ctx, (u32)result);
}

// The float printer ($a0 the bits of a double): a mantissa line and an exponent line.
GUEST_FUNCTION(0x001110F0, 0x168, func_001110F0) {
    constexpr u64 ten = 0x4024000000000000ull, one = 0x3FF0000000000000ull;
    // A finite double needs at most a few hundred steps; an infinity or NaN would never stop.
    constexpr u32 step_limit = 1100;
    u64 x = arg64<0>(ctx);
    s32 e = 0;
    auto compare = [&](u64 a, u64 b) { return (s32)call(ctx, __cmpdf2, self, a, b); };
    auto double_op = [&](GuestFunction op, u64 a, u64 b) {
        call(ctx, op, self, a, b);
        return ret64_of(ctx);
    };
    if (compare(x, 0) < 0) {
        x = double_op(__subdf3, 0, x);
        conout_emit(ctx, '-', self);
    }
    u32 steps = 0;
    if (compare(x, ld<u64>(ctx, conout_float_k1)) < 0) {
        while (compare(x, ld<u64>(ctx, conout_float_k2)) < 0 && steps++ < step_limit) {
            poll(ctx);
            x = double_op(__muldf3, x, ten);
            --e;
        }
    } else {
        while (compare(x, one) >= 0 && steps++ < step_limit) {
            poll(ctx);
            x = double_op(__divdf3, x, ten);
            ++e;
        }
    }
    if (steps > step_limit) {
        static u32 told;
        if (!told++) log_line("main", "SDK printf: a float that never scales (infinity or NaN) is printed as it stands");
    }
    u64 scaled = double_op(__muldf3, x, ld<u64>(ctx, conout_float_k3));
    call(ctx, func_00121328, self, scaled);
    u32 mantissa = call(ctx, func_00111058, self, ret64_of(ctx));
    call(ctx, func_00111850, self, conout_float_formats[0], mantissa);
    call(ctx, func_00111850, self, conout_float_formats[e >= 0 ? 1 : 2], (u32)e);
}

// The standard library's write entry ($a0 descriptor, $a1 buffer, $a2 length): descriptors 1
// and 2 reach the console write once the console channel is open.
GUEST_FUNCTION(0x0010FC28, 0x80, func_0010FC28) {
    u32 fd = arg<0>(ctx), buffer = arg<1>(ctx), length = arg<2>(ctx);
    if (fd != 1 && fd != 2) return ret(ctx, 0xFFFFFFFFu);
    if (ld<u32>(ctx, conout_ready) == 0) {
        if (call(ctx, func_00110E70, self) == 0) return ret(ctx, 0xFFFFFFFFu);
        st<u32>(ctx, conout_ready, 1);
    }
    ret(ctx, call(ctx, func_00110C28, self, buffer, length));
}

// The console write ($a0 bytes, $a1 length): the bytes go unchanged to the host's standard error.
GUEST_FUNCTION(0x00110C28, 0x178, func_00110C28) { guest_write_stderr(ctx, entry); }

// Serial-port character output: waits for the port, then writes the byte.
GUEST_FUNCTION(0x00110F30, 0x40, func_00110F30) {
    u8 ch = (u8)arg<0>(ctx);
    while (ld<u32>(ctx, conout_serial_status) & 0x8000) poll(ctx);
    st<u8>(ctx, conout_serial_data, ch);
}

// The same with a carriage return before every line feed.
GUEST_FUNCTION(0x00111020, 0x38, func_00111020) {
    u32 ch = arg<0>(ctx);
    if ((u8)ch == '\n') call(ctx, func_00110F30, self, 13u);
    call(ctx, func_00110F30, self, ch);
}

}  // namespace guest
