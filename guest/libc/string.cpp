// newlib's string functions over guest memory. Comparisons return the difference of the first
// differing characters as unsigned values, as newlib's do.
#include "guest/libc/libc_internal.h"

namespace guest {

GUEST_UNLISTED(strlen) { ret(ctx, libc_strlen(ctx, arg<0>(ctx))); }

// strcpy(destination, source) -> destination, the NUL included.
GUEST_UNLISTED(strcpy) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx);
    libc_move(ctx, dst, src, libc_strlen(ctx, src) + 1);
    ret(ctx, dst);
}

// strncpy(destination, source, n): at most n characters, the rest of the n bytes zero; a source
// of n characters or more leaves no terminator.
GUEST_UNLISTED(strncpy) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx), n = arg<2>(ctx);
    u32 i = 0;
    for (; i < n; ++i) {
        poll(ctx);
        u8 c = ld<u8>(ctx, src + i);
        st<u8>(ctx, dst + i, c);
        if (c == 0) break;
    }
    if (i < n) {
        u32 rest = n - i;
        if (u8* d = libc_span(dst + i, rest)) __builtin_memset(d, 0, rest);
        else for (u32 k = i; k < n; ++k) {
            poll(ctx);
            st<u8>(ctx, dst + k, 0);
        }
    }
    ret(ctx, dst);
}

GUEST_UNLISTED(strcat) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx);
    libc_move(ctx, dst + libc_strlen(ctx, dst), src, libc_strlen(ctx, src) + 1);
    ret(ctx, dst);
}

// strncat(destination, source, n): appends at most n characters, then always a NUL.
GUEST_UNLISTED(strncat) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx), n = arg<2>(ctx);
    u32 end = dst + libc_strlen(ctx, dst);
    u32 i = 0;
    for (; i < n; ++i) {
        poll(ctx);
        u8 c = ld<u8>(ctx, src + i);
        if (c == 0) break;
        st<u8>(ctx, end + i, c);
    }
    st<u8>(ctx, end + i, 0);
    ret(ctx, dst);
}

GUEST_UNLISTED(strcmp) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    for (u32 i = 0;; ++i) {
        poll(ctx);
        u8 x = ld<u8>(ctx, a + i), y = ld<u8>(ctx, b + i);
        if (x != y || x == 0) {
            ret(ctx, (u32)((s32)x - (s32)y));
            return;
        }
    }
}

GUEST_UNLISTED(strncmp) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx), n = arg<2>(ctx);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u8 x = ld<u8>(ctx, a + i), y = ld<u8>(ctx, b + i);
        if (x != y || x == 0) {
            ret(ctx, (u32)((s32)x - (s32)y));
            return;
        }
    }
    ret(ctx, 0);
}

// The "C" locale's tolower: ASCII letters only.
static KV_INLINE s32 string_lower(u8 c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

GUEST_UNLISTED(strcasecmp) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    for (u32 i = 0;; ++i) {
        poll(ctx);
        s32 x = string_lower(ld<u8>(ctx, a + i)), y = string_lower(ld<u8>(ctx, b + i));
        if (x != y || x == 0) {
            ret(ctx, (u32)(x - y));
            return;
        }
    }
}

// strchr(string, character) -> the first occurrence or 0; the NUL counts as part of the string.
GUEST_FUNCTION(0x0012A0E8, 0x100, strchr, "func_0012A0E8") {
    u32 s = arg<0>(ctx);
    u8 c = (u8)arg<1>(ctx);
    for (;; ++s) {
        poll(ctx);
        u8 x = ld<u8>(ctx, s);
        if (x == c) {
            ret(ctx, s);
            return;
        }
        if (x == 0) {
            ret(ctx, 0);
            return;
        }
    }
}

// strrchr(string, character) -> the last occurrence or 0; the NUL counts as part of the string.
GUEST_FUNCTION(0x0012AB38, 0x50, strrchr, "func_0012AB38") {
    u32 s = arg<0>(ctx);
    u8 c = (u8)arg<1>(ctx);
    u32 found = 0;
    for (;; ++s) {
        poll(ctx);
        u8 x = ld<u8>(ctx, s);
        if (x == c) found = s;
        if (x == 0) break;
    }
    ret(ctx, found);
}

// strstr(text, fragment) -> the first occurrence of the fragment in the text, or 0; an empty
// fragment is found at the start.
GUEST_LISTED_EU(0x0012AB88, 0x80, strstr) {
    u32 text = arg<0>(ctx), frag = arg<1>(ctx);
    u8 first = ld<u8>(ctx, frag);
    if (first == 0) {
        ret(ctx, text);
        return;
    }
    for (u32 t = text;; ++t) {
        poll(ctx);
        u8 x = ld<u8>(ctx, t);
        if (x == 0) break;
        if (x != first) continue;
        u32 i = 1;
        for (;; ++i) {
            poll(ctx);
            u8 f = ld<u8>(ctx, frag + i);
            if (f == 0) {
                ret(ctx, t);
                return;
            }
            if (ld<u8>(ctx, t + i) != f) break;
        }
    }
    ret(ctx, 0);
}

}  // namespace guest
