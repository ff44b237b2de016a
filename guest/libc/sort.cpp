// newlib's qsort: Bentley and McIlroy's quicksort as the BSD C library has it, so that equal
// elements end in the order newlib leaves them: insertion sort below seven elements, the pivot
// from the middle, a median of three from eight elements and a median of three medians from
// 41, split into less, equal (gathered at both ends, then moved to the middle) and greater,
// and a switch to insertion sort when a partition pass swapped nothing. The smaller side is not
// chosen: the left part recurses, the right part loops.
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

struct SortContext {
    GuestContext* ctx;
    u32 compare;  // guest address of the comparison function
    u32 ra;
    u32 size;
};

KV_INLINE s32 sort_cmp(SortContext& s, u32 a, u32 b) { return (s32)call_ptr(s.ctx, s.compare, s.ra, a, b); }

void sort_swap(SortContext& s, u32 a, u32 b, u32 n) {
    GuestContext* ctx = s.ctx;
    u8* p = libc_span(a, n);
    u8* q = libc_span(b, n);
    if (p && q) {
        for (u32 i = 0; i < n; ++i) {  // no poll: host views of the two elements
            u8 t = p[i];
            p[i] = q[i];
            q[i] = t;
        }
        return;
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u8 t = ld<u8>(ctx, a + i);
        st<u8>(ctx, a + i, ld<u8>(ctx, b + i));
        st<u8>(ctx, b + i, t);
    }
}

u32 sort_med3(SortContext& s, u32 a, u32 b, u32 c) {
    if (sort_cmp(s, a, b) < 0) {
        if (sort_cmp(s, b, c) < 0) return b;
        return sort_cmp(s, a, c) < 0 ? c : a;
    }
    if (sort_cmp(s, b, c) > 0) return b;
    return sort_cmp(s, a, c) < 0 ? a : c;
}

void sort_insertion(SortContext& s, u32 a, u32 n) {
    GuestContext* ctx = s.ctx;
    u32 es = s.size;
    for (u32 m = a + es; m < a + n * es; m += es) {
        poll(ctx);
        for (u32 l = m; l > a && sort_cmp(s, l - es, l) > 0; l -= es) {
            poll(ctx);
            sort_swap(s, l, l - es, es);
        }
    }
}

void sort_run(SortContext& s, u32 a, u32 n) {
    GuestContext* ctx = s.ctx;
    u32 es = s.size;
    for (;;) {
        poll(ctx);
        if (n < 7) {
            sort_insertion(s, a, n);
            return;
        }
        u32 m = a + (n / 2) * es;
        if (n > 7) {
            u32 l = a, h = a + (n - 1) * es;
            if (n > 40) {
                u32 d = (n / 8) * es;
                l = sort_med3(s, l, l + d, l + 2 * d);
                m = sort_med3(s, m - d, m, m + d);
                h = sort_med3(s, h - 2 * d, h - d, h);
            }
            m = sort_med3(s, l, m, h);
        }
        sort_swap(s, a, m, es);
        u32 pa = a + es, pb = pa;
        u32 pc = a + (n - 1) * es, pd = pc;
        bool swapped = false;
        for (;;) {
            poll(ctx);
            s32 r;
            while (pb <= pc && (r = sort_cmp(s, pb, a)) <= 0) {
                poll(ctx);
                if (r == 0) {
                    swapped = true;
                    sort_swap(s, pa, pb, es);
                    pa += es;
                }
                pb += es;
            }
            while (pb <= pc && (r = sort_cmp(s, pc, a)) >= 0) {
                poll(ctx);
                if (r == 0) {
                    swapped = true;
                    sort_swap(s, pc, pd, es);
                    pd -= es;
                }
                pc -= es;
            }
            if (pb > pc) break;
            sort_swap(s, pb, pc, es);
            swapped = true;
            pb += es;
            pc -= es;
        }
        if (!swapped) {
            sort_insertion(s, a, n);
            return;
        }
        u32 pn = a + n * es;
        u32 r = pa - a < pb - pa ? pa - a : pb - pa;
        if (r) sort_swap(s, a, pb - r, r);
        r = pd - pc < pn - pd - es ? pd - pc : pn - pd - es;
        if (r) sort_swap(s, pb, pn - r, r);
        if ((r = pb - pa) > es) sort_run(s, a, divu32(r, es));
        if ((r = pd - pc) <= es) return;
        a = pn - r;
        n = divu32(r, es);
    }
}

}  // namespace

// qsort($a0 base, $a1 count, $a2 element size, $a3 comparison function): the comparison is
// called through the table with the two elements' addresses and returns a signed int.
GUEST_UNLISTED(qsort) {
    SortContext s{ctx, arg<3>(ctx), self, arg<2>(ctx)};
    u32 base = arg<0>(ctx), n = arg<1>(ctx);
    if (n < 2 || s.size == 0) return;
    sort_run(s, base, n);
}

}  // namespace guest
