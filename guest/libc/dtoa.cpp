// Exact binary-to-decimal conversion of doubles (the digits newlib's _dtoa_r gives), on big
// integers: the double is the fraction r/s scaled by a power of ten, and each digit is one
// multiplication by ten and a quotient below ten. Fixed-length modes round the exact value,
// ties to even; the shortest mode is Steele and White's free-format algorithm with the
// round-to-nearest-even reading of the neighbouring doubles.
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

// Little-endian 32-bit words; n words in use, the top one non-zero (n = 0 is zero). 40 words
// hold the largest numbers the conversion meets: 2^1076 scales and 10^324 multiples of 2^55.
constexpr int DTOA_WORDS = 40;
struct DtoaBig {
    u32 w[DTOA_WORDS];
    int n;
};

void dtoa_set(DtoaBig& a, u64 v) {
    a.w[0] = (u32)v;
    a.w[1] = (u32)(v >> 32);
    a.n = a.w[1] ? 2 : (a.w[0] ? 1 : 0);
}

void dtoa_trim(DtoaBig& a) {
    while (a.n > 0 && a.w[a.n - 1] == 0) --a.n;  // no poll: host data
}

void dtoa_shl(DtoaBig& a, int bits) {
    if (a.n == 0 || bits == 0) return;
    int words = bits >> 5, rest = bits & 31;
    int top = a.n + words + 1;
    if (top > DTOA_WORDS) top = DTOA_WORDS;  // cannot happen for doubles
    for (int i = top - 1; i >= 0; --i) {  // no poll: host data
        int src = i - words;
        u32 hi = (src >= 0 && src < a.n) ? a.w[src] : 0;
        u32 lo = (src - 1 >= 0 && src - 1 < a.n) ? a.w[src - 1] : 0;
        a.w[i] = rest ? (hi << rest) | (lo >> (32 - rest)) : hi;
    }
    a.n = top;
    dtoa_trim(a);
}

void dtoa_mul_small(DtoaBig& a, u32 m) {
    u64 carry = 0;
    for (int i = 0; i < a.n; ++i) {  // no poll: host data
        u64 p = (u64)a.w[i] * m + carry;
        a.w[i] = (u32)p;
        carry = p >> 32;
    }
    if (carry && a.n < DTOA_WORDS) a.w[a.n++] = (u32)carry;
}

void dtoa_mul_pow10(DtoaBig& a, int k) {
    static const u32 k_pow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    while (k >= 9) {  // no poll: host data
        dtoa_mul_small(a, k_pow10[9]);
        k -= 9;
    }
    if (k > 0) dtoa_mul_small(a, k_pow10[k]);
}

int dtoa_cmp(const DtoaBig& a, const DtoaBig& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)  // no poll: host data
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

void dtoa_add(DtoaBig& a, const DtoaBig& b) {
    int n = a.n > b.n ? a.n : b.n;
    u64 carry = 0;
    for (int i = 0; i < n; ++i) {  // no poll: host data
        u64 s = (u64)(i < a.n ? a.w[i] : 0) + (i < b.n ? b.w[i] : 0) + carry;
        a.w[i] = (u32)s;
        carry = s >> 32;
    }
    a.n = n;
    if (carry && a.n < DTOA_WORDS) a.w[a.n++] = (u32)carry;
}

// a -= b, with a >= b.
void dtoa_sub(DtoaBig& a, const DtoaBig& b) {
    s64 borrow = 0;
    for (int i = 0; i < a.n; ++i) {  // no poll: host data
        s64 d = (s64)a.w[i] - (i < b.n ? b.w[i] : 0) - borrow;
        borrow = d < 0;
        a.w[i] = (u32)d;
    }
    dtoa_trim(a);
}

// The quotient r / s when it is below ten; r becomes the remainder.
int dtoa_digit(DtoaBig& r, const DtoaBig& s) {
    int d = 0;
    while (dtoa_cmp(r, s) >= 0) {  // no poll: host data
        dtoa_sub(r, s);
        ++d;
    }
    return d;
}

// Compares a + b with c.
int dtoa_cmp_sum(const DtoaBig& a, const DtoaBig& b, const DtoaBig& c) {
    DtoaBig t = a;
    dtoa_add(t, b);
    return dtoa_cmp(t, c);
}

void dtoa_text(DtoaDigits* out, const char* text, int decpt) {
    int i = 0;
    for (; text[i]; ++i) out->digits[i] = text[i];  // no poll: host data
    out->digits[i] = 0;
    out->count = i;
    out->decpt = decpt;
}

// Adds one unit in the last of the count digits; a carry out of the first makes "1" one place up.
void dtoa_bump(DtoaDigits* out, int* count) {
    int i = *count - 1;
    while (i >= 0 && out->digits[i] == '9') --i;  // no poll: host data
    if (i < 0) {
        out->digits[0] = '1';
        *count = 1;
        ++out->decpt;
    } else {
        ++out->digits[i];
        *count = i + 1;
    }
}

}  // namespace

void libc_dtoa(u64 bits, int mode, int ndigits, DtoaDigits* out) {
    out->sign = (int)(bits >> 63);
    u32 biased = (u32)(bits >> 52) & 0x7FF;
    u64 frac = bits & 0xFFFFFFFFFFFFFull;
    if (biased == 0x7FF) {
        dtoa_text(out, frac ? "NaN" : "Infinity", 9999);
        return;
    }
    if (biased == 0 && frac == 0) {
        dtoa_text(out, "0", 1);
        return;
    }
    if (mode == 1) mode = 0;
    if (mode == 4) mode = 2;
    if (mode == 5) mode = 3;
    if (mode < 0 || mode > 3) mode = 0;
    if (mode == 2 && ndigits <= 0) ndigits = 1;

    u64 f = biased ? frac | (1ull << 52) : frac;
    int e = biased ? (int)biased - 1075 : -1074;
    int length = 64 - __builtin_clzll(f);

    // The value is r / s (mode 0: doubled or quadrupled with its half-gaps m+ and m-).
    DtoaBig r, s, mp, mm;
    bool even = (f & 1) == 0;
    bool uneven_gap = f == (1ull << 52) && e > -1074;  // the double below is closer
    dtoa_set(r, f);
    dtoa_set(s, 1);
    if (mode == 0) {
        int up = uneven_gap ? 2 : 1;
        dtoa_shl(r, up);
        dtoa_set(mp, 1);
        dtoa_set(mm, 1);
        if (uneven_gap) dtoa_shl(mp, 1);
        if (e >= 0) {
            dtoa_shl(r, e);
            dtoa_shl(mp, e);
            dtoa_shl(mm, e);
            dtoa_shl(s, up);
        } else {
            dtoa_shl(s, up - e);
        }
    } else if (e >= 0) {
        dtoa_shl(r, e);
    } else {
        dtoa_shl(s, -e);
    }

    // decpt k: the least power of ten above the value (for mode 0, above its upper half-gap).
    int top = e + length - 1;  // 2^top <= value < 2^(top+1)
    int k = (int)__builtin_floor(top * 0.30102999566398114) + 1;
    if (k >= 0) {
        dtoa_mul_pow10(s, k);
    } else {
        dtoa_mul_pow10(r, -k);
        if (mode == 0) {
            dtoa_mul_pow10(mp, -k);
            dtoa_mul_pow10(mm, -k);
        }
    }
    for (;;) {  // no poll: host data
        int c = mode == 0 ? dtoa_cmp_sum(r, mp, s) : dtoa_cmp(r, s);
        if (mode == 0 ? (even ? c < 0 : c <= 0) : c < 0) break;
        dtoa_mul_small(s, 10);
        ++k;
    }
    while (mode != 0) {  // no poll: host data; the estimate is never above k, but stay exact
        DtoaBig t = r;
        dtoa_mul_small(t, 10);
        if (dtoa_cmp(t, s) >= 0) break;
        r = t;
        --k;
    }
    out->decpt = k;
    int count = 0;

    if (mode == 0) {
        for (;;) {  // no poll: host data
            dtoa_mul_small(r, 10);
            dtoa_mul_small(mp, 10);
            dtoa_mul_small(mm, 10);
            int d = dtoa_digit(r, s);
            int low = dtoa_cmp(r, mm);
            bool tc1 = even ? low <= 0 : low < 0;
            int high = dtoa_cmp_sum(r, mp, s);
            bool tc2 = even ? high >= 0 : high > 0;
            if (!tc1 && !tc2 && count < LIBC_DTOA_MAX - 2) {
                out->digits[count++] = (char)('0' + d);
                continue;
            }
            bool up;
            if (tc1 && !tc2) {
                up = false;
            } else if (!tc1 && tc2) {
                up = true;
            } else {
                DtoaBig twice = r;
                dtoa_shl(twice, 1);
                int c = dtoa_cmp(twice, s);
                up = c > 0 || (c == 0 && (d & 1));
            }
            out->digits[count++] = (char)('0' + d);
            if (up) dtoa_bump(out, &count);
            break;
        }
    } else {
        int want = mode == 2 ? ndigits : k + ndigits;
        if (want < 0) want = -1;
        if (want > LIBC_DTOA_MAX - 2) want = LIBC_DTOA_MAX - 2;
        if (want <= 0) {
            // Rounds to nothing, or to one unit at the last place asked for.
            bool one = false;
            if (want == 0) {
                DtoaBig twice = r;
                dtoa_shl(twice, 1);
                one = dtoa_cmp(twice, s) > 0;
            }
            if (one) {
                out->digits[0] = '1';
                count = 1;
                out->decpt = k + 1;
            } else {
                out->decpt = -ndigits;
            }
        } else {
            while (count < want) {  // no poll: host data
                dtoa_mul_small(r, 10);
                out->digits[count++] = (char)('0' + dtoa_digit(r, s));
                if (r.n == 0) break;
            }
            if (r.n != 0) {
                dtoa_shl(r, 1);
                int c = dtoa_cmp(r, s);
                if (c > 0 || (c == 0 && ((out->digits[count - 1] - '0') & 1))) dtoa_bump(out, &count);
            }
        }
    }
    while (count > 0 && out->digits[count - 1] == '0') --count;  // no poll: host data
    out->digits[count] = 0;
    out->count = count;
}

// The last result of _dtoa_r: its block is released at the next call, as newlib keeps its
// result in the reentrancy record until the next conversion.
static u32 g_dtoa_result;

void libc_dtoa_reset() { g_dtoa_result = 0; }

// _dtoa_r($a0 reent, $a1 the double, $a2 mode, $a3 ndigits, $t0 decpt address, $t1 sign
// address, $t2 end address) -> the digits, a NUL-terminated string in newlib's heap, or 0 when
// the heap has no room for it.
GUEST_UNLISTED(_dtoa_r) {
    u32 reent = arg<0>(ctx);
    u64 value = arg64<1>(ctx);
    s32 mode = arg<2, s32>(ctx), ndigits = arg<3, s32>(ctx);
    u32 decpt_at = arg<4>(ctx), sign_at = arg<5>(ctx), end_at = arg<6>(ctx);
    DtoaDigits d;
    libc_dtoa(value, mode, ndigits, &d);
    if (decpt_at) st<u32>(ctx, decpt_at, (u32)d.decpt);
    if (sign_at) st<u32>(ctx, sign_at, (u32)d.sign);
    call(ctx, func_00127490, self, reent);
    if (g_dtoa_result) libc_free_locked(ctx, reent, g_dtoa_result, self);
    u32 block = libc_malloc_locked(ctx, reent, (u32)d.count + 1, self);
    g_dtoa_result = block;
    call(ctx, __malloc_unlock, self, reent);
    if (block) {
        libc_to_guest(ctx, block, d.digits, (u32)d.count + 1);
        if (end_at) st<u32>(ctx, end_at, block + (u32)d.count);
    }
    ret(ctx, block);
}

}  // namespace guest
