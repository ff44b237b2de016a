// newlib's number conversions and its formatted string scan: strtol, strtoul and atoi with the C
// standard's rules (long is 64 bits on the EE), and sscanf with its conversions, widths,
// assignment suppression and size modifiers.
#include "guest/libc/libc_internal.h"

// The host C library's correctly rounded decimal conversions, for sscanf's float fields.
extern "C" double strtod(const char* text, char** end);
extern "C" float strtof(const char* text, char** end);

namespace guest {

namespace {

KV_INLINE bool scan_space(u8 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

KV_INLINE int scan_digit(u8 c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Reads one character of the subject: from guest memory, or from a host buffer when `host` is
// set (sscanf's width-limited fields).
struct ScanText {
    GuestContext* ctx;
    u32 guest;
    const char* host;
    u32 host_n;
    u8 at(u32 i) const {
        if (host) return i < host_n ? (u8)host[i] : 0;
        return ld<u8>(ctx, guest + i);
    }
};

struct ScanNumber {
    u64 magnitude;  // saturated at 2^64 - 1 on overflow
    bool negative;
    bool overflow;
    u32 length;  // characters of the subject sequence, 0 when there is none
    bool bad_base;
};

// The subject sequence of strtol/strtoul: blanks, a sign, an optional 0x for base 16 (or base 0),
// the digits of the base.
ScanNumber scan_number(const ScanText& t, s32 base) {
    ScanNumber r{0, false, false, 0, false};
    if (base < 0 || base == 1 || base > 36) {
        r.bad_base = true;
        return r;
    }
    u32 i = 0;
    while (scan_space(t.at(i))) {
        poll(t.ctx);
        ++i;
    }
    if (t.at(i) == '+' || t.at(i) == '-') r.negative = t.at(i++) == '-';
    if ((base == 0 || base == 16) && t.at(i) == '0' && (t.at(i + 1) | 0x20) == 'x' && scan_digit(t.at(i + 2)) < 16) {
        i += 2;
        base = 16;
    } else if (base == 0) {
        base = t.at(i) == '0' ? 8 : 10;
    }
    u32 first = i;
    for (;; ++i) {
        poll(t.ctx);
        int d = scan_digit(t.at(i));
        if (d >= base) break;
        if (r.magnitude > divu64(~0ull - (u64)d, (u64)base)) r.overflow = true;
        if (r.overflow) r.magnitude = ~0ull;
        else r.magnitude = r.magnitude * (u64)base + (u64)d;
    }
    r.length = i > first ? i : 0;
    return r;
}

u64 scan_to_unsigned(GuestContext* ctx, const ScanNumber& n, bool set_errno) {
    if (n.overflow) {
        if (set_errno) libc_set_errno(ctx, LIBC_ERANGE);
        return ~0ull;
    }
    return n.negative ? 0 - n.magnitude : n.magnitude;
}

s64 scan_to_signed(GuestContext* ctx, const ScanNumber& n, bool set_errno) {
    u64 limit = n.negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
    if (n.overflow || n.magnitude > limit) {
        if (set_errno) libc_set_errno(ctx, LIBC_ERANGE);
        return n.negative ? (s64)0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFll;
    }
    return n.negative ? (s64)(0 - n.magnitude) : (s64)n.magnitude;
}

// strtol and strtoul: the number, with *end (when the address is not 0) after the subject
// sequence, or at the text when there is none.
u64 scan_strto(GuestContext* ctx, u32 text, u32 end_at, s32 base, bool is_signed) {
    ScanText t{ctx, text, nullptr, 0};
    ScanNumber n = scan_number(t, base);
    if (n.bad_base) libc_set_errno(ctx, LIBC_EINVAL);
    if (end_at) st<u32>(ctx, end_at, text + n.length);
    if (n.length == 0) return 0;
    return is_signed ? (u64)scan_to_signed(ctx, n, true) : scan_to_unsigned(ctx, n, true);
}

enum ScanSize { SCAN_INT, SCAN_CHAR, SCAN_SHORT, SCAN_LONG, SCAN_32, SCAN_DOUBLE };

void scan_store(GuestContext* ctx, u32 at, ScanSize size, u64 v) {
    switch (size) {
    case SCAN_CHAR: st<u8>(ctx, at, (u8)v); break;
    case SCAN_SHORT: st<u16>(ctx, at, (u16)v); break;
    case SCAN_LONG:
    case SCAN_DOUBLE: st<u64>(ctx, at, v); break;
    default: st<u32>(ctx, at, (u32)v); break;
    }
}

// Copies the longest prefix of the input (at most width characters) that can begin a number of
// the base into buf; returns its length.
u32 scan_collect_integer(GuestContext* ctx, u32 in, u32 width, int base, char* buf, u32 cap) {
    u32 n = 0;
    auto peek = [&](u32 i) { return i < width ? ld<u8>(ctx, in + i) : (u8)0; };
    if (peek(n) == '+' || peek(n) == '-') buf[n] = (char)peek(n), ++n;
    if ((base == 0 || base == 16) && peek(n) == '0' && (peek(n + 1) | 0x20) == 'x') {
        buf[n] = '0', buf[n + 1] = (char)peek(n + 1);
        n += 2;
    }
    int b = base ? base : 16;
    while (n + 1 < cap && scan_digit(peek(n)) < b) {
        poll(ctx);
        buf[n] = (char)peek(n);
        ++n;
    }
    buf[n] = 0;
    return n;
}

u32 scan_collect_float(GuestContext* ctx, u32 in, u32 width, char* buf, u32 cap) {
    u32 n = 0;
    auto peek = [&](u32 i) { return i < width ? ld<u8>(ctx, in + i) : (u8)0; };
    auto take = [&]() {
        if (n + 1 < cap) buf[n] = (char)peek(n);
        ++n;
    };
    // Takes the run of digits that follows; returns how many.
    auto take_digits = [&]() {
        u32 k = 0;
        for (; peek(n) >= '0' && peek(n) <= '9'; ++k) {
            poll(ctx);
            take();
        }
        return k;
    };
    if (peek(n) == '+' || peek(n) == '-') take();
    u32 digits = take_digits();
    if (peek(n) == '.') {
        take();
        digits += take_digits();
    }
    if (digits && (peek(n) | 0x20) == 'e') {
        u32 mark = n;
        take();
        if (peek(n) == '+' || peek(n) == '-') take();
        if (take_digits() == 0) n = mark;  // no exponent digits: the e is not part of the number
    }
    if (n >= cap) n = cap - 1;
    buf[n] = 0;
    return digits ? n : 0;
}

// The scan itself: returns the number of fields assigned, or -1 when the input ended before
// the first conversion.
int scan_format(GuestContext* ctx, u32 in, u32 fmt, u32 ap) {
    u32 start = in;
    int assigned = 0;
    bool converted = false;
    auto next_slot = [&]() {
        u32 v = ld<u32>(ctx, ap);
        ap += 8;
        return v;
    };
    for (;;) {
        poll(ctx);
        u8 c = ld<u8>(ctx, fmt++);
        if (c == 0) break;
        if (scan_space(c)) {
            while (scan_space(ld<u8>(ctx, fmt))) {
                poll(ctx);
                ++fmt;
            }
            while (scan_space(ld<u8>(ctx, in))) {
                poll(ctx);
                ++in;
            }
            continue;
        }
        if (c != '%') {
            u8 x = ld<u8>(ctx, in);
            if (x == 0) return converted ? assigned : -1;
            if (x != c) break;
            ++in;
            continue;
        }
        bool suppress = false;
        u32 width = 0;
        ScanSize size = SCAN_INT;
        c = ld<u8>(ctx, fmt++);
        if (c == '*') {
            suppress = true;
            c = ld<u8>(ctx, fmt++);
        }
        while (c >= '0' && c <= '9') {
            poll(ctx);
            if (width < 0x10000000) width = width * 10 + (c - '0');
            c = ld<u8>(ctx, fmt++);
        }
        for (;;) {
            poll(ctx);
            if (c == 'h') size = size == SCAN_SHORT ? SCAN_CHAR : SCAN_SHORT;
            else if (c == 'l' || c == 'q' || c == 'L' || c == 'j') size = SCAN_LONG;
            else if (c == 'z' || c == 't') size = SCAN_32;
            else break;
            c = ld<u8>(ctx, fmt++);
        }
        if (c == 0) break;
        if (c == 'n') {
            if (!suppress) scan_store(ctx, next_slot(), size, in - start);
            continue;
        }
        if (c != 'c' && c != '[') {
            while (scan_space(ld<u8>(ctx, in))) {
                poll(ctx);
                ++in;
            }
        }
        if (ld<u8>(ctx, in) == 0) return converted ? assigned : -1;
        if (width == 0) width = c == 'c' ? 1 : 0xFFFFFFFFu;

        int base = -1;
        bool is_signed = false;
        switch (c) {
        case '%':
            if (ld<u8>(ctx, in) != '%') return assigned;
            ++in;
            continue;
        case 'c': {
            u32 dst = suppress ? 0 : next_slot();
            u32 n = 0;
            for (; n < width; ++n) {
                poll(ctx);
                u8 x = ld<u8>(ctx, in + n);
                if (x == 0) break;
                if (dst) st<u8>(ctx, dst + n, x);
            }
            in += n;
            break;
        }
        case 's':
        case '[': {
            bool set[256];
            if (c == 's') {
                for (int i = 0; i < 256; ++i) set[i] = !scan_space((u8)i) && i != 0;  // no poll: host data
            } else {
                bool negate = false;
                u8 x = ld<u8>(ctx, fmt);
                if (x == '^') {
                    negate = true;
                    x = ld<u8>(ctx, ++fmt);
                }
                for (int i = 0; i < 256; ++i) set[i] = false;  // no poll: host data
                if (x == ']') {
                    set[']'] = true;
                    x = ld<u8>(ctx, ++fmt);
                }
                while (x != ']' && x != 0) {
                    poll(ctx);
                    u8 hi = ld<u8>(ctx, fmt + 2);
                    if (ld<u8>(ctx, fmt + 1) == '-' && hi != ']' && hi != 0 && hi >= x) {
                        for (int i = x; i <= hi; ++i) set[i] = true;  // no poll: host data
                        fmt += 3;
                    } else {
                        set[x] = true;
                        ++fmt;
                    }
                    x = ld<u8>(ctx, fmt);
                }
                if (x == ']') ++fmt;
                if (negate)
                    for (int i = 0; i < 256; ++i) set[i] = !set[i];  // no poll: host data
                set[0] = false;
            }
            u32 dst = suppress ? 0 : next_slot();
            u32 n = 0;
            for (; n < width; ++n) {
                poll(ctx);
                u8 x = ld<u8>(ctx, in + n);
                if (!set[x]) break;
                if (dst) st<u8>(ctx, dst + n, x);
            }
            if (n == 0) return assigned;
            if (dst) st<u8>(ctx, dst + n, 0);
            in += n;
            break;
        }
        case 'D':
            size = SCAN_LONG;
            [[fallthrough]];
        case 'd':
            base = 10;
            is_signed = true;
            break;
        case 'i':
            base = 0;
            is_signed = true;
            break;
        case 'O':
            size = SCAN_LONG;
            [[fallthrough]];
        case 'o':
            base = 8;
            break;
        case 'U':
            size = SCAN_LONG;
            [[fallthrough]];
        case 'u':
            base = 10;
            break;
        case 'p':
            size = SCAN_INT;
            [[fallthrough]];
        case 'x':
        case 'X':
            base = 16;
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            char buf[512];
            u32 n = scan_collect_float(ctx, in, width, buf, sizeof buf);
            if (n == 0) return assigned;
            in += n;
            if (!suppress) {
                u32 dst = next_slot();
                IeeeScope ieee;
                if (size == SCAN_LONG) st<u64>(ctx, dst, d2u(strtod(buf, nullptr)));
                else st<u32>(ctx, dst, f2u(strtof(buf, nullptr)));
            }
            break;
        }
        default:
            return assigned;  // not a conversion: a matching failure
        }
        if (base >= 0) {
            char buf[128];
            u32 n = scan_collect_integer(ctx, in, width, base, buf, sizeof buf);
            ScanText t{ctx, 0, buf, n};
            ScanNumber num = scan_number(t, base);
            if (num.length == 0) return assigned;
            in += num.length;
            if (!suppress) {
                u64 v = is_signed ? (u64)scan_to_signed(ctx, num, false) : scan_to_unsigned(ctx, num, false);
                scan_store(ctx, next_slot(), size, v);
            }
        }
        converted = true;
        if (!suppress) ++assigned;
    }
    return assigned;
}

}  // namespace

// strtol($a0 text, $a1 end address, $a2 base) -> long (64 bits); overflow gives the limit of the
// sign and error number 34.
GUEST_UNLISTED(strtol) { ret64(ctx, scan_strto(ctx, arg<0>(ctx), arg<1>(ctx), arg<2, s32>(ctx), true)); }

// strtoul($a0 text, $a1 end address, $a2 base) -> unsigned long (64 bits); a minus sign negates.
GUEST_LISTED_EU(0x0012C010, 0x40, strtoul) {
    ret64(ctx, scan_strto(ctx, arg<0>(ctx), arg<1>(ctx), arg<2, s32>(ctx), false));
}

// atoi(text): (int) strtol(text, 0, 10).
GUEST_UNLISTED(atoi) { ret(ctx, (u32)scan_strto(ctx, arg<0>(ctx), 0, 10, true)); }

// sscanf($a0 text, $a1 format, pointers from $a2) -> fields assigned, or -1 (EOF) when the text
// ends before the first conversion.
GUEST_LISTED_EU(0x00129CC8, 0x80, sscanf) {
    Frame f(ctx, 48);
    for (int i = 2; i < 8; ++i) st<u64>(ctx, f.at(8 * (i - 2)), reg64(ctx, k_arg_regs[i]));  // no poll: six stores
    ret(ctx, (u32)scan_format(ctx, arg<0>(ctx), arg<1>(ctx), f.at(0)));
}

}  // namespace guest
