// newlib's formatted output: the vfprintf conversions (d i o u x X c s p n % e E f F g G, and the
// long forms D O U), flags (- + space # 0), widths and precisions (also from the arguments, *),
// and the size modifiers (hh h l ll q L j z t). Arguments come from 8-byte slots in guest memory,
// one per argument whatever its size: an int in the low word, a long or a long long (64 bits on
// the EE) in the whole slot, a pointer in the low word, a double as its 64 bits.
//
// As newlib prints them: %p as 0x and lower-case hexadecimal digits (0x0 for a null pointer);
// a null string as "(null)", cut by the precision like any string; infinity and not-a-number as
// "Inf" and "NaN" (with "-" for negative infinity), never zero-padded; a negative zero with its
// "-"; an unknown conversion character prints itself.
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

enum : u32 {
    FMT_LEFT = 1,      // -
    FMT_ALT = 2,       // #
    FMT_ZERO = 4,      // 0
    FMT_HEXPREFIX = 8  // 0x or 0X before the digits
};

enum FormatSize { SIZE_INT, SIZE_CHAR, SIZE_SHORT, SIZE_LONG, SIZE_32 };

struct FormatOut {
    GuestContext* ctx;
    FormatSink* sink;
    u64 count;
    bool failed;
};

void format_flush(FormatOut& o) {
    if (o.sink->used && !o.failed && o.sink->flush(o.ctx, o.sink, o.sink->buffer, o.sink->used) != 0) o.failed = true;
    o.sink->used = 0;
}

void format_put(FormatOut& o, const u8* p, u32 n) {
    o.count += n;
    FormatSink* s = o.sink;
    while (n > 0) {
        poll(o.ctx);  // a full buffer goes out through the sink's guest calls
        u32 room = (u32)sizeof(s->buffer) - s->used;
        u32 chunk = n < room ? n : room;
        __builtin_memcpy(s->buffer + s->used, p, chunk);
        s->used += chunk;
        p += chunk;
        n -= chunk;
        if (s->used == sizeof(s->buffer)) format_flush(o);
    }
}

void format_put(FormatOut& o, const char* text, u32 n) { format_put(o, (const u8*)text, n); }

void format_pad(FormatOut& o, char c, s64 n) {
    static const char k_blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    static const char k_zeros[16] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
    const char* run = c == '0' ? k_zeros : k_blanks;
    while (n > 0) {
        poll(o.ctx);
        u32 k = n < 16 ? (u32)n : 16u;
        format_put(o, run, k);
        n -= k;
    }
}

// Bytes of a guest string: up to the NUL, or at most `limit` bytes when limit >= 0.
void format_guest_string(FormatOut& o, u32 s, u32 n) {
    u8 chunk[256];
    while (n > 0) {
        poll(o.ctx);
        u32 k = n < sizeof chunk ? n : (u32)sizeof chunk;
        libc_from_guest(o.ctx, chunk, s, k);
        format_put(o, chunk, k);
        s += k;
        n -= k;
    }
}

u32 format_guest_length(GuestContext* ctx, u32 s, s32 limit) {
    if (limit < 0) return libc_strlen(ctx, s);
    u32 n = 0;
    while (n < (u32)limit && ld<u8>(ctx, s + n) != 0) {
        poll(ctx);
        ++n;
    }
    return n;
}

// A float conversion's text after its sign: the digits of the conversion, the place of the
// point, the count of fraction digits and the exponent. Digits beyond those the conversion gives
// are zeros, so the text's length is known before any of it is written.
struct FloatLayout {
    DtoaDigits d;
    bool exponent_form;
    bool point;  // the point is written even without fraction digits (#)
    int fraction;
    char e;
    int exponent;
    char exponent_digits[8];
    int exponent_n;

    char digit(int i) const { return i >= 0 && i < d.count ? d.digits[i] : '0'; }

    s64 length() const {
        s64 n = (fraction > 0 || point) ? 1 + (s64)fraction : 0;
        if (exponent_form) return n + 1 + 2 + exponent_n;
        return n + (d.decpt > 0 ? d.decpt : 1);
    }

    // Digits first to last-1 of the digit string (zeros beyond it).
    static void put_digits(FormatOut& o, const FloatLayout& f, int first, int last) {
        int have_end = f.d.count < last ? f.d.count : last;
        if (first < 0) {
            int zeros = (last < 0 ? last : 0) - first;
            format_pad(o, '0', zeros);
            first = 0;
        }
        if (first < have_end) format_put(o, f.d.digits + first, (u32)(have_end - first));
        int from = first > have_end ? first : have_end;
        if (last > from) format_pad(o, '0', last - from);
    }

    void emit(FormatOut& o) const {
        if (exponent_form) {
            put_digits(o, *this, 0, 1);
            if (fraction > 0 || point) format_put(o, ".", 1);
            put_digits(o, *this, 1, 1 + fraction);
            char tail[2] = {e, exponent < 0 ? '-' : '+'};
            format_put(o, tail, 2);
            char text[8];
            for (int i = 0; i < exponent_n; ++i) text[i] = exponent_digits[exponent_n - 1 - i];  // no poll: host data
            format_put(o, text, (u32)exponent_n);
            return;
        }
        if (d.decpt <= 0) format_put(o, "0", 1);
        else put_digits(o, *this, 0, d.decpt);
        if (fraction > 0 || point) format_put(o, ".", 1);
        put_digits(o, *this, d.decpt, d.decpt + fraction);
    }

    void set_exponent(int x) {
        exponent_form = true;
        exponent = x;
        u32 v = x < 0 ? (u32)-x : (u32)x;
        exponent_n = 0;
        do {  // no poll: host data
            exponent_digits[exponent_n++] = (char)('0' + v % 10);
            v /= 10;
        } while (v);
        if (exponent_n < 2) exponent_digits[exponent_n++] = '0';
    }
};

// Lays out a finite double for e, f or g (upper case for E, F, G) with the given precision.
void float_layout(FloatLayout& f, u64 bits, char conv, int prec, bool alt) {
    char lower = (char)(conv | 0x20);
    bool zero = (bits & 0x7FFFFFFFFFFFFFFFull) == 0;
    f.exponent_form = false;
    f.point = alt;
    f.e = conv == 'E' || conv == 'G' ? 'E' : 'e';
    if (lower == 'f') {
        libc_dtoa(bits, 3, prec, &f.d);
        if (f.d.count == 0) f.d.decpt = 1;  // rounded away: all digits are zeros
        f.fraction = prec;
        return;
    }
    if (lower == 'e') {
        libc_dtoa(bits, 2, prec + 1, &f.d);
        f.fraction = prec;
        f.set_exponent(zero ? 0 : f.d.decpt - 1);
        return;
    }
    // g: prec significant digits; the exponent form for exponents below -4 or from prec up;
    // trailing zeros dropped unless #.
    if (prec == 0) prec = 1;
    libc_dtoa(bits, 2, prec, &f.d);
    if (zero) f.d.decpt = 1;
    int x = f.d.decpt - 1;
    if (x < -4 || x >= prec) {
        f.fraction = alt ? prec - 1 : f.d.count - 1;
        f.set_exponent(x);
    } else {
        f.fraction = alt ? prec - 1 - x : f.d.count - f.d.decpt;
        if (f.fraction < 0) f.fraction = 0;
    }
}

// Unsigned digits of v in base 8, 10 or 16, written backwards from end; returns their start.
char* format_digits(char* end, u64 v, u32 base, const char* xdigits) {
    char* p = end;
    do {  // no poll: host data
        *--p = xdigits[v % base];
        v /= base;
    } while (v);
    return p;
}

u64 format_unsigned(u64 slot, FormatSize size) {
    switch (size) {
    case SIZE_CHAR: return (u8)slot;
    case SIZE_SHORT: return (u16)slot;
    case SIZE_LONG: return slot;
    default: return (u32)slot;
    }
}

s64 format_signed(u64 slot, FormatSize size) {
    switch (size) {
    case SIZE_CHAR: return (s8)slot;
    case SIZE_SHORT: return (s16)slot;
    case SIZE_LONG: return (s64)slot;
    default: return (s32)slot;
    }
}

}  // namespace

int libc_vformat(GuestContext* ctx, FormatSink* sink, u32 format, u32 ap) {
    FormatOut o{ctx, sink, 0, false};
    sink->used = 0;
    u32 fmt = format;
    auto next_slot = [&]() {
        u64 v = ld<u64>(ctx, ap);
        ap += 8;
        return v;
    };
    for (;;) {
        poll(ctx);
        // The literal run up to the next conversion.
        u32 run = fmt;
        u8 ch;
        while ((ch = ld<u8>(ctx, fmt)) != 0 && ch != '%') {
            poll(ctx);
            ++fmt;
        }
        if (fmt != run) format_guest_string(o, run, fmt - run);
        if (ch == 0) break;
        ++fmt;

        u32 flags = 0;
        char sign = 0;
        s64 width = 0;
        s32 prec = -1;
        FormatSize size = SIZE_INT;
        for (;;) {
            poll(ctx);
            ch = ld<u8>(ctx, fmt++);
            if (ch == '-') flags |= FMT_LEFT;
            else if (ch == '+') sign = '+';
            else if (ch == ' ') { if (!sign) sign = ' '; }
            else if (ch == '#') flags |= FMT_ALT;
            else if (ch == '0') flags |= FMT_ZERO;
            else break;
        }
        if (ch == '*') {
            s32 w = (s32)next_slot();
            if (w < 0) {
                flags |= FMT_LEFT;
                width = -(s64)w;
            } else {
                width = w;
            }
            ch = ld<u8>(ctx, fmt++);
        } else {
            while (ch >= '0' && ch <= '9') {
                poll(ctx);
                if (width < 0x7FFFFFFF) width = width * 10 + (ch - '0');
                ch = ld<u8>(ctx, fmt++);
            }
        }
        if (ch == '.') {
            ch = ld<u8>(ctx, fmt++);
            if (ch == '*') {
                s32 p = (s32)next_slot();
                prec = p < 0 ? -1 : p;
                ch = ld<u8>(ctx, fmt++);
            } else {
                prec = 0;
                while (ch >= '0' && ch <= '9') {
                    poll(ctx);
                    if (prec < 0x7FFFFFF) prec = prec * 10 + (ch - '0');
                    ch = ld<u8>(ctx, fmt++);
                }
            }
        }
        for (;;) {
            poll(ctx);
            if (ch == 'h') size = size == SIZE_SHORT ? SIZE_CHAR : SIZE_SHORT;
            else if (ch == 'l' || ch == 'q' || ch == 'L' || ch == 'j') size = SIZE_LONG;
            else if (ch == 'z' || ch == 't') size = SIZE_32;
            else break;
            ch = ld<u8>(ctx, fmt++);
        }
        if (flags & FMT_LEFT) flags &= ~FMT_ZERO;

        char buf[72];
        char* end = buf + sizeof buf;
        const char* body = nullptr;  // host text of the conversion
        u32 body_n = 0;
        u32 guest_body = 0;  // or guest string
        bool from_guest = false;
        s32 dprec = -1;  // minimum digits of an integer conversion
        char prefix_ch = 0;
        FloatLayout fl;
        bool is_float = false;
        bool ended = false;

        u32 base = 10;
        const char* xdigits = "0123456789abcdef";
        u64 uvalue = 0;
        bool is_int = false;
        switch (ch) {
        case 'c':
            buf[0] = (char)(u8)next_slot();
            body = buf;
            body_n = 1;
            sign = 0;
            break;
        case 'D':
            size = SIZE_LONG;
            [[fallthrough]];
        case 'd':
        case 'i': {
            s64 v = format_signed(next_slot(), size);
            if (v < 0) {
                uvalue = 0 - (u64)v;
                sign = '-';
            } else {
                uvalue = (u64)v;
            }
            is_int = true;
            break;
        }
        case 'O':
            size = SIZE_LONG;
            [[fallthrough]];
        case 'o':
            uvalue = format_unsigned(next_slot(), size);
            base = 8;
            sign = 0;
            is_int = true;
            break;
        case 'p':
            uvalue = (u32)next_slot();
            base = 16;
            flags |= FMT_HEXPREFIX;
            prefix_ch = 'x';
            sign = 0;
            is_int = true;
            break;
        case 'U':
            size = SIZE_LONG;
            [[fallthrough]];
        case 'u':
            uvalue = format_unsigned(next_slot(), size);
            sign = 0;
            is_int = true;
            break;
        case 'X':
            xdigits = "0123456789ABCDEF";
            [[fallthrough]];
        case 'x':
            uvalue = format_unsigned(next_slot(), size);
            base = 16;
            sign = 0;
            if ((flags & FMT_ALT) && uvalue != 0) {
                flags |= FMT_HEXPREFIX;
                prefix_ch = (char)ch;
            }
            is_int = true;
            break;
        case 's': {
            u32 s = (u32)next_slot();
            sign = 0;
            if (s == 0) {
                static const char k_null[] = "(null)";
                body = k_null;
                body_n = 6;
                if (prec >= 0 && (u32)prec < body_n) body_n = (u32)prec;
            } else {
                guest_body = s;
                body_n = format_guest_length(ctx, s, prec);
                from_guest = true;
            }
            break;
        }
        case 'n': {
            u32 at = (u32)next_slot();
            switch (size) {
            case SIZE_CHAR: st<u8>(ctx, at, (u8)o.count); break;
            case SIZE_SHORT: st<u16>(ctx, at, (u16)o.count); break;
            case SIZE_LONG: st<u64>(ctx, at, o.count); break;
            default: st<u32>(ctx, at, (u32)o.count); break;
            }
            continue;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G': {
            u64 bits = next_slot();
            if (prec < 0) prec = 6;
            bool negative = (bits >> 63) != 0;
            if ((bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) {
                if (bits & 0xFFFFFFFFFFFFFull) {
                    body = "NaN";
                } else {
                    body = "Inf";
                    if (negative) sign = '-';
                }
                body_n = 3;
                flags &= ~FMT_ZERO;
                break;
            }
            if (negative) sign = '-';
            float_layout(fl, bits, (char)ch, prec, (flags & FMT_ALT) != 0);
            is_float = true;
            break;
        }
        case 0:  // the format ends inside the conversion
            ended = true;
            break;
        default:
            buf[0] = (char)ch;
            body = buf;
            body_n = 1;
            sign = 0;
            break;
        }
        if (ended) break;

        if (is_int) {
            if (prec >= 0) flags &= ~FMT_ZERO;
            dprec = prec;
            char* p = end;
            if (uvalue != 0 || prec != 0) p = format_digits(end, uvalue, base, xdigits);
            if (base == 8 && (flags & FMT_ALT) && (p == end || *p != '0')) *--p = '0';
            body = p;
            body_n = (u32)(end - p);
        }

        // [blanks] [sign] [0x] [zeros] [precision zeros] body [blanks]
        s64 size_n = is_float ? fl.length() : (s64)body_n;
        s64 real = dprec > (s32)body_n ? dprec : size_n;
        if (sign) ++real;
        if (flags & FMT_HEXPREFIX) real += 2;
        if (!(flags & (FMT_LEFT | FMT_ZERO))) format_pad(o, ' ', width - real);
        if (sign) format_put(o, &sign, 1);
        if (flags & FMT_HEXPREFIX) {
            char ox[2] = {'0', prefix_ch};
            format_put(o, ox, 2);
        }
        if ((flags & (FMT_LEFT | FMT_ZERO)) == FMT_ZERO) format_pad(o, '0', width - real);
        if (dprec > (s32)body_n) format_pad(o, '0', dprec - (s64)body_n);
        if (is_float) fl.emit(o);
        else if (from_guest) format_guest_string(o, guest_body, body_n);
        else format_put(o, body, body_n);
        if (flags & FMT_LEFT) format_pad(o, ' ', width - real);
    }
    format_flush(o);
    if (o.failed || o.count > 0x7FFFFFFF) return -1;
    return (int)o.count;
}

namespace {

int format_to_guest(GuestContext* ctx, FormatSink* sink, const u8* bytes, u32 n) {
    libc_to_guest(ctx, sink->dest, bytes, n);
    sink->dest += n;
    return 0;
}

int format_to_stream(GuestContext* ctx, FormatSink* sink, const u8* bytes, u32 n) {
    return libc_stream_put(ctx, sink->stream, bytes, n, sink->ra);
}

// Formats into the guest buffer and stores the NUL after the text; returns its length.
u32 format_string(GuestContext* ctx, u32 buffer, u32 format, u32 ap) {
    FormatSink sink;
    sink.flush = format_to_guest;
    sink.dest = buffer;
    int n = libc_vformat(ctx, &sink, format, ap);
    st<u8>(ctx, sink.dest, 0);
    return (u32)n;
}

}  // namespace

// vfprintf($a0 FILE, $a1 format, $a2 argument list) -> bytes written, or -1 (EOF) when the
// stream cannot be written or a write failed.
GUEST_UNLISTED(vfprintf) {
    u32 file = arg<0>(ctx), format = arg<1>(ctx), ap = arg<2>(ctx);
    int stream = libc_stream_of(ctx, file);
    if (stream < 0) {
        static u32 told;
        if (!told++) log_line("libc", "vfprintf: %08X is not a standard stream", file);
        ret(ctx, (u32)-1);
        return;
    }
    FormatSink sink;
    sink.flush = format_to_stream;
    sink.stream = stream;
    sink.ra = self;
    int n = libc_vformat(ctx, &sink, format, ap);
    ret(ctx, (u32)(n < 0 || libc_stream_error(stream) ? -1 : n));
}

// printf($a0 format, arguments from $a1) on stdout. Like every variadic function it stores
// $a1-$t3 in the seven 8-byte slots just below the caller's stack arguments, so that one list
// runs through both.
GUEST_FUNCTION(0x001285D8, 0x60, printf, "func_001285D8") {
    Frame f(ctx, 64);
    for (int i = 1; i < 8; ++i) st<u64>(ctx, f.at(8 * i), reg64(ctx, k_arg_regs[i]));  // no poll: seven stores
    u32 format = arg<0>(ctx);
    u32 file = libc_stream_file(ctx, 1);
    ret(ctx, call(ctx, vfprintf, self, file, format, f.at(8)));
}

// sprintf($a0 buffer, $a1 format, arguments from $a2) -> the text's length.
GUEST_UNLISTED(sprintf) {
    Frame f(ctx, 48);
    for (int i = 2; i < 8; ++i) st<u64>(ctx, f.at(8 * (i - 2)), reg64(ctx, k_arg_regs[i]));  // no poll: six stores
    ret(ctx, format_string(ctx, arg<0>(ctx), arg<1>(ctx), f.at(0)));
}

// vsprintf($a0 buffer, $a1 format, $a2 argument list) -> the text's length.
GUEST_UNLISTED(vsprintf) { ret(ctx, format_string(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }

}  // namespace guest
