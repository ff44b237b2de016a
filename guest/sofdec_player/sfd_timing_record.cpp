// The timing record of an SFD handle: the decode history (a ring of 32 that overwrites its
// oldest entry, with its sum and count), the audio sample queue (32 entries of sample counts
// with one rate word), and the walk back through the history.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_timing_slot(s32 count) { return (u32)rem32(count, (s32)SfdTimingRecord::ring_size); }
}  // namespace

// History put (handle, value).
GUEST_FUNCTION_EU(0x00285BE8, 0x88, func_00285BE8) {
    u32 t = arg<0>(ctx) + SfdHandle::time_block;
    s32 value = arg<1, s32>(ctx);
    sfd_lock(ctx, self);
    SfdTimingRecord::history_sum.set(ctx, t, SfdTimingRecord::history_sum.get(ctx, t) + value);
    s32 n = SfdTimingRecord::history_count.get(ctx, t) + 1;
    st<s32>(ctx, t + SfdTimingRecord::history + 4 * sfd_timing_slot(n), value);
    SfdTimingRecord::history_count.set(ctx, t, n);
    sfd_unlock(ctx, self);
}

// Queue put (handle, samples, rate) -> 1 stored, 0 full.
GUEST_FUNCTION_EU(0x00285C70, 0xB8, func_00285C70) {
    u32 t = arg<0>(ctx) + SfdHandle::time_block;
    s32 samples = arg<1, s32>(ctx), rate = arg<2, s32>(ctx);
    sfd_lock(ctx, self);
    s32 w = SfdTimingRecord::queue_written.get(ctx, t);
    u32 r = 0;
    if (w - SfdTimingRecord::queue_read.get(ctx, t) < (s32)SfdTimingRecord::ring_size) {
        SfdTimingRecord::queue_rate.set(ctx, t, rate);
        st<s32>(ctx, t + SfdTimingRecord::queue + 4 * sfd_timing_slot(w), samples);
        SfdTimingRecord::queue_written.set(ctx, t, w + 1);
        r = 1;
    }
    sfd_unlock(ctx, self);
    ret(ctx, r);
}

// Queue take (handle, out samples, out rate) -> 1 taken, 0 empty (samples -1).
GUEST_FUNCTION_EU(0x00285D28, 0xD0, func_00285D28) {
    u32 t = arg<0>(ctx) + SfdHandle::time_block, out_samples = arg<1>(ctx), out_rate = arg<2>(ctx);
    sfd_lock(ctx, self);
    s32 r = SfdTimingRecord::queue_read.get(ctx, t);
    u32 result = 0;
    if (SfdTimingRecord::queue_written.get(ctx, t) - r <= 0) {
        st<s32>(ctx, out_samples, -1);
    } else {
        st<s32>(ctx, out_rate, SfdTimingRecord::queue_rate.get(ctx, t));
        st<s32>(ctx, out_samples, ld<s32>(ctx, t + SfdTimingRecord::queue + 4 * sfd_timing_slot(r)));
        SfdTimingRecord::queue_read.set(ctx, t, r + 1);
        result = 1;
    }
    sfd_unlock(ctx, self);
    ret(ctx, result);
}

// History walk (handle, in/out budget, in factor, out index) -> the status query's result or
// 0xFF000162. Walks back from the newest value to the first not above the budget; it stops at
// the oldest value stored, so it never reads in front of the ring.
GUEST_FUNCTION_EU(0x00285DF8, 0x158, func_00285DF8) {
    u32 h = arg<0>(ctx), budget = arg<1>(ctx), factor_at = arg<2>(ctx), out_index = arg<3>(ctx);
    if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000162, self));
    st<u32>(ctx, out_index, 0);
    u32 r = call(ctx, func_00295618, self, h, budget, factor_at);
    u32 t = h + SfdHandle::time_block;
    s32 factor = ld<s32>(ctx, factor_at);
    if (SfdTimingRecord::history_sum.get(ctx, t) == 0 || factor == 1) return ret(ctx, r);
    sfd_lock(ctx, self);
    s32 n = SfdTimingRecord::history_count.get(ctx, t);
    s32 oldest = n - (s32)SfdTimingRecord::ring_size + 1;
    if (oldest < 1) oldest = 1;
    s32 limit = ld<s32>(ctx, budget), divisor = SfdTimingRecord::walk_divisor.get(ctx, t);
    s32 k = n, v = 0;
    for (u32 i = 0; i < SfdTimingRecord::ring_size; ++i) {
        poll(ctx);
        s32 word = ld<s32>(ctx, t + SfdTimingRecord::history + 4 * sfd_timing_slot(k));
        v = (s32)call(ctx, func_002784E8, self, word, factor, divisor);
        if (v <= limit || k <= oldest) break;
        --k;
    }
    st<s32>(ctx, out_index, k);
    st<s32>(ctx, budget, limit - v > 0 ? limit - v : 0);
    sfd_unlock(ctx, self);
    ret(ctx, r);
}

}  // namespace guest
