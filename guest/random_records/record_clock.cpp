// The scene clock of a record-built scene, which moves by half the frame step, slowed and stopped
// by the windows of the set's timing record; and the clash event's model pose reset.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
KV_INLINE bool clock_active(f32 clock, f32 start, f32 length) { return start <= clock && clock < fadd(start, length); }

// Whether any window of list k is active at the clock (the scan stops at the first).
bool clock_flag(GuestContext* ctx, u32 set, u32 timing, u32 k, f32 clock) {
    u32 list = ld<u32>(ctx, set + RecordSet::windows + 4 * k);
    for (u32 i = 0; i < ld<u16>(ctx, timing + 4 + 2 * k); ++i) {
        poll(ctx);
        u32 w = list + 8 * i;
        if (clock_active(clock, ld_f(ctx, w), ld_f(ctx, w + 4))) return true;
    }
    return false;
}

// The slow (list 2) or stop (list 3) windows: each active one with budget left consumes half the
// step and divides it by 10, or stops it.
f32 clock_windows(GuestContext* ctx, u32 set, u32 timing, u32 k, f32 step) {
    u32 list = ld<u32>(ctx, set + RecordSet::windows + 4 * k);
    for (u32 i = 0; i < ld<u16>(ctx, timing + 4 + 2 * k); ++i) {
        poll(ctx);
        u32 w = list + 8 * i;
        f32 length = ld_f(ctx, w + 4);
        if (!clock_active(RecordSet::clock.get(ctx, set), ld_f(ctx, w), length) || !(length > 0.0f)) continue;
        st_f(ctx, w + 4, fsub(length, fdiv(step, 2.0f)));
        step = k == 2 ? fdiv(step, 10.0f) : 0.0f;
    }
    return step;
}
}  // namespace

GUEST_FUNCTION_EU(0x00198A20, 0x230, func_00198A20) {
    u32 set = arg<0>(ctx);
    f32 step = ld_f(ctx, arg<1>(ctx));
    u32 timing = RecordSet::timing.get(ctx, set);
    if (timing == 0) {
        ret_f(ctx, step);
        return;
    }
    step = clock_windows(ctx, set, timing, 2, step);
    step = clock_windows(ctx, set, timing, 3, step);
    f32 clock = fadd(RecordSet::clock.get(ctx, set), fdiv(step, 2.0f));
    RecordSet::clock.set(ctx, set, clock);
    bool a = clock_flag(ctx, set, timing, 0, clock), b = clock_flag(ctx, set, timing, 1, clock);
    call(ctx, func_00199E40, self, set, a ? 1u : 0u, b ? 1u : 0u);
    ret_f(ctx, step);
}

GUEST_FUNCTION_EU(0x00198C50, 0xC0, func_00198C50) {
    u32 o = arg<1>(ctx);
    Frame f(ctx, 0x50);
    u32 m = f.at(0x10);
    call(ctx, func_002AC130, self, m);
    call(ctx, func_002AC130, self, m);
    for (u32 row = 0; row < 4; ++row) st128(ctx, o + 288 + 16 * row, ld128(ctx, m + 16 * row));  // no poll: four rows
    call(ctx, func_002A1E20, self, o + 288);
    call(ctx, func_002AC130, self, ld<u32>(ctx, o + 912));
    st<u8>(ctx, o + 2112, 1);
    st<u8>(ctx, o + 2113, 0);
    call(ctx, func_00155040, self, o + 704);
    for (u32 i = 0; i < ld<u16>(ctx, o + 898); ++i) {
        poll(ctx);
        call(ctx, func_00142C10, self, call(ctx, func_00151560, self, o, i));
    }
}

}  // namespace guest
