// In-place sort of 32-bit words under a guest comparator: bubble passes for short ranges, a
// recursive median-of-three quicksort for longer ones. The comparator is re-read from the sort
// context word at every comparison.
#include "guest/engine/engine.h"

namespace guest {

namespace {
// Sorts guest words in place, ascending by the signed result of a guest comparator. The entry
// stores the comparator in the context and picks bubble passes or quicksort by length; quicksort
// splits around a median and hands each side to itself or to the bubble passes. Ranges run from
// the first word's address to the last word's, both included. The comparator must be consistent,
// because the inner scans carry no bounds check.
s32 word_sort_cmp(GuestContext* ctx, u32 context, u32 a, u32 b, u32 self) {
    return (s32)call_ptr(ctx, ld<u32>(ctx, context), self, a, b);
}
void word_sort_swap(GuestContext* ctx, u32 p, u32 q) {
    u32 a = ld<u32>(ctx, p), b = ld<u32>(ctx, q);
    st<u32>(ctx, p, b);
    st<u32>(ctx, q, a);
}
void word_sort_bubble(GuestContext* ctx, u32 context, u32 first, u32 last, u32 self) {
    // Each pass carries the greatest remaining word to the end, which then drops out. Sorted input
    // does not stop it early: six words take 5 + 4 + 3 + 2 + 1 = 15 comparisons.
    while (first < last) {
        poll(ctx);
        for (u32 p = first; p < last; p += 4) {
            poll(ctx);
            if (word_sort_cmp(ctx, context, ld<u32>(ctx, p), ld<u32>(ctx, p + 4), self) > 0) word_sort_swap(ctx, p, p + 4);
        }
        last -= 4;
    }
}
}  // namespace

GUEST_DECLARE_EU(func_002AC350);

GUEST_FUNCTION_EU(0x002AC260, 0xF0, func_002AC260) {
    u32 context = arg<0>(ctx);
    u32 array = arg<1>(ctx);
    s32 n = arg<2, s32>(ctx);
    st<u32>(ctx, context, arg<3>(ctx));
    ret(ctx, context);
    if (n <= 0) return;
    u32 last = array + 4 * (u32)(n - 1);
    if (n >= 7) {
        call(ctx, func_002AC350, self, context, array, last);
    } else {
        word_sort_bubble(ctx, context, array, last, self);
    }
    ret(ctx, context);
}

GUEST_FUNCTION_EU(0x002AC350, 0x3C0, func_002AC350) {
    u32 context = arg<0>(ctx);
    u32 lo = arg<1>(ctx), hi = arg<2>(ctx);
    // Halving the word count rather than the byte distance keeps the address aligned: lo = 0x100
    // and hi = 0x118 give 24 / 4 / 2 = 3, so mid = 0x10C.
    u32 mid = lo + 4 * (((hi - lo) / 4) / 2);
    u32 L = ld<u32>(ctx, lo), M = ld<u32>(ctx, mid), H = ld<u32>(ctx, hi);
    u32 i = lo + 4, j = hi - 4;
    u32 pivot;
    auto cmp = [&](u32 a, u32 b) { return word_sort_cmp(ctx, context, a, b, self); };
    // The branches leave the three words in order with the median in `pivot`: 5, 2, 3 becomes 2,
    // 3, 5 with pivot 3.
    if (cmp(L, M) <= 0) {
        if (cmp(M, H) <= 0) {
            pivot = M;
        } else {
            st<u32>(ctx, hi, M);
            if (cmp(L, H) <= 0) {
                st<u32>(ctx, mid, H);
                pivot = H;
            } else {
                st<u32>(ctx, mid, L);
                pivot = L;
                st<u32>(ctx, lo, H);
            }
        }
    } else {
        if (cmp(M, H) <= 0) {
            st<u32>(ctx, lo, M);
            if (cmp(L, H) <= 0) {
                st<u32>(ctx, mid, L);
                pivot = L;
            } else {
                st<u32>(ctx, mid, H);
                pivot = H;
                st<u32>(ctx, hi, L);
            }
        } else {
            st<u32>(ctx, lo, H);
            st<u32>(ctx, hi, L);
            pivot = M;
        }
    }
    // Nothing has been swapped yet, so these first scans need the range ends as bounds.
    while (i < hi && cmp(ld<u32>(ctx, i), pivot) <= 0) {
        poll(ctx);
        i += 4;
    }
    while (lo < j && cmp(pivot, ld<u32>(ctx, j)) <= 0) {
        poll(ctx);
        j -= 4;
    }
    if (i < j) {
        word_sort_swap(ctx, i, j);
        i += 4;
        while (true) {
            poll(ctx);
            // The last swap left a greater word at j and a smaller one before i, and these stop
            // both scans.
            while (cmp(ld<u32>(ctx, i), pivot) <= 0) {
                poll(ctx);
                i += 4;
            }
            while (cmp(pivot, ld<u32>(ctx, j)) <= 0) {
                poll(ctx);
                j -= 4;
            }
            if (!(i < j)) break;
            word_sort_swap(ctx, i, j);
            i += 4;
        }
    }
    // Words between j and i equal the pivot and are already in place, so an all-equal range ends
    // here. A side of eight or more words recurses.
    if (lo < j) {
        if (lo + 24 < j) {
            call(ctx, func_002AC350, self, context, lo, j);
        } else {
            word_sort_bubble(ctx, context, lo, j, self);
        }
    }
    if (i < hi) {
        if (i + 24 < hi) {
            call(ctx, func_002AC350, self, context, i, hi);
        } else {
            word_sort_bubble(ctx, context, i, hi, self);
        }
    }
}

}  // namespace guest
