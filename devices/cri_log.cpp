#include "devices/cri_log.h"

#include <cstdio>
#include <cstring>

#include "runtime/log.h"
#include "runtime/memory.h"

namespace {

constexpr u32 TEXT_LIMIT = 1023;
constexpr u32 SPEC_LIMIT = 30;
constexpr u32 STRING_LIMIT = 255;
// Width and precision above this could only be cut off again: the text holds 1023 characters.
constexpr int FIELD_LIMIT = 1023;

const Reg k_int_args[7] = {A1, A2, A3, T0, T1, T2, T3};

struct Cursor {
    GuestContext* ctx;
    u32 ints = 0;
    u32 floats = 0;
    u32 next_int() { return ints < 7 ? (u32)ctx->gpr[k_int_args[ints++]].lo : 0u; }
    f32 next_float() { return floats < 8 ? ctx->fpr[12 + floats++] : 0.0f; }
};

// The output text, never longer than its limit: what does not fit is cut off.
struct Text {
    char* out;
    size_t size;
    size_t length = 0;
    void append(const char* s, size_t n) {
        size_t room = size - 1 - length;
        if (n > room) n = room;
        memcpy(out + length, s, n);
        length += n;
        out[length] = 0;
    }
};

// A conversion taken apart. Only these pieces, checked, are handed to the host formatter:
// the guest's own characters never reach it.
struct Conversion {
    char flags[6];
    int width = -1;
    int precision = -1;
    char type = 0;
};

bool is_conversion(char c) { return c && strchr("diouxXcspfgeEG%", c) != nullptr; }

// Parses the characters between '%' and the conversion character. 0 when they are not a
// form this formatter serves (then the spec is copied out as text).
int parse(const char* body, size_t n, char type, Cursor& args, Conversion* c) {
    size_t i = 0, f = 0;
    c->type = type;
    while (i < n && strchr("-+ #0", body[i])) {
        if (!strchr(c->flags, body[i]) && f < sizeof c->flags - 1) c->flags[f++] = body[i];
        c->flags[f] = 0;
        ++i;
    }
    auto number = [&](int* out) {
        if (i < n && body[i] == '*') {
            *out = (s32)args.next_int();
            ++i;
            return;
        }
        int v = 0;
        bool any = false;
        while (i < n && body[i] >= '0' && body[i] <= '9') {
            v = v * 10 + (body[i++] - '0');
            if (v > FIELD_LIMIT) v = FIELD_LIMIT;
            any = true;
        }
        if (any) *out = v;
    };
    number(&c->width);
    if (c->width < -1) {  // a negative width from an argument means left-justified
        if (!strchr(c->flags, '-') && f < sizeof c->flags - 1) c->flags[f++] = '-', c->flags[f] = 0;
        c->width = c->width < -FIELD_LIMIT ? FIELD_LIMIT : -c->width;  // never negates INT_MIN
    }
    if (c->width > FIELD_LIMIT) c->width = FIELD_LIMIT;
    if (i < n && body[i] == '.') {
        ++i;
        c->precision = 0;
        number(&c->precision);
        if (c->precision < 0) c->precision = -1;  // a negative precision counts as none
        if (c->precision > FIELD_LIMIT) c->precision = FIELD_LIMIT;
    }
    // Length modifiers: the guest's arguments are 32-bit words and floats whatever they say.
    while (i < n && strchr("hlLqjzt", body[i])) ++i;
    return i == n;
}

// The host format of a checked conversion, with the given conversion character and only the
// flags that conversion defines.
void host_format(const Conversion& c, char type, char* out, size_t size) {
    const char* allowed = strchr("fgeEG", type) ? "-+ #0" : strchr("di", type) ? "-+ 0" : strchr("ouxX", type) ? "-#0" : "-";
    char flags[6];
    size_t f = 0;
    for (const char* p = c.flags; *p; ++p)
        if (strchr(allowed, *p)) flags[f++] = *p;
    flags[f] = 0;
    int n = snprintf(out, size, "%%%s", flags);
    if (c.width >= 0) n += snprintf(out + n, size - n, "%d", c.width);
    if (c.precision >= 0) n += snprintf(out + n, size - n, ".%d", c.precision);
    snprintf(out + n, size - n, "%c", type);
}

void format_one(const Conversion& c, Cursor& args, char* piece, size_t size) {
    char format[48];
    switch (c.type) {
        case 'f': case 'g': case 'e': case 'E': case 'G': {
            host_format(c, c.type, format, sizeof format);
            snprintf(piece, size, format, (double)args.next_float());
            return;
        }
        case 'd': case 'i': case 'c':
            host_format(c, c.type, format, sizeof format);
            snprintf(piece, size, format, (int)args.next_int());
            return;
        case 'o': case 'u': case 'x': case 'X':
            host_format(c, c.type, format, sizeof format);
            snprintf(piece, size, format, (unsigned)args.next_int());
            return;
        case 'p': {
            // A guest pointer is a 32-bit word: printed as 0x and hexadecimal digits, the way
            // the guest's printf does, not in the host's pointer form.
            char hex[16];
            snprintf(hex, sizeof hex, "0x%x", args.next_int());
            Conversion s = c;
            s.precision = -1;
            host_format(s, 's', format, sizeof format);
            snprintf(piece, size, format, hex);
            return;
        }
        case 's': {
            u32 address = args.next_int();
            char text[STRING_LIMIT + 1];
            if (!address) {
                snprintf(text, sizeof text, "(null)");
            } else {
                // Only main memory and the scratchpad: a log line must not read a register.
                u32 n = 0;
                for (; n < STRING_LIMIT; ++n) {
                    const u8* p = guest_host_ptr(address + n, 1);
                    if (!p) {
                        if (n == 0) snprintf(text, sizeof text, "(bad address %08X)", address), n = (u32)strlen(text);
                        break;
                    }
                    if (!*p) break;
                    text[n] = (char)*p;
                }
                text[n] = 0;
            }
            host_format(c, 's', format, sizeof format);
            snprintf(piece, size, format, text);
            return;
        }
    }
    piece[0] = 0;
}

}  // namespace

void cri_format(GuestContext* ctx, char* out, size_t size) {
    if (size > TEXT_LIMIT + 1) size = TEXT_LIMIT + 1;
    Text text{out, size};
    out[0] = 0;
    Cursor args{ctx};
    u32 format = (u32)ctx->gpr[A0].lo;
    char piece[TEXT_LIMIT + 1];
    for (u32 at = format;; ) {
        if (text.length + 64 > TEXT_LIMIT) break;
        char ch = (char)ld<u8>(ctx, at++);
        if (!ch) break;
        if (ch != '%') {
            text.append(&ch, 1);
            continue;
        }
        // The conversion spec: up to and including its conversion character.
        char spec[SPEC_LIMIT + 1];
        size_t length = 0, taken = 0;
        char type = 0;
        for (;;) {
            char s = (char)ld<u8>(ctx, at++);
            if (!s) break;
            if (length < SPEC_LIMIT) spec[length++] = s;
            ++taken;
            if (is_conversion(s)) {
                type = s;
                break;
            }
        }
        if (!type) break;  // the format ended inside a spec: it is dropped
        if (type == '%') {
            text.append("%", 1);
            continue;
        }
        Conversion c;
        c.flags[0] = 0;
        if (taken > SPEC_LIMIT || !parse(spec, length - 1, type, args, &c)) {
            // Not a conversion this formatter serves: shown as it stands.
            text.append("%", 1);
            text.append(spec, length);
            continue;
        }
        format_one(c, args, piece, sizeof piece);
        text.append(piece, strlen(piece));
    }
}

void cri_log(GuestContext* ctx) {
    // The middleware's messages are shown at every verbosity but -q's, which asks for no lines.
    if (g_verbosity <= 0) return;
    char text[TEXT_LIMIT + 1];
    cri_format(ctx, text, sizeof text);
    size_t n = strlen(text);
    fprintf(stderr, "[cri   ] %s%s", text, n == 0 || text[n - 1] != '\n' ? "\n" : "");
}
