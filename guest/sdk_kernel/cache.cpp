// The kernel library's data-cache range operations, the interrupt-cause calls that keep the
// interrupt state around the kernel call, and two waits for the next vertical-blank start.
// Guest memory has no cache: a line walk finds no line to act on (the tag register reads 0), so
// the range operations leave memory as it is.
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

namespace {
constexpr u32 cache_intc_stat = 0x1000F000;
constexpr u32 cache_vblank_start = 4;  // INTC_STAT bit 2
constexpr u32 cache_ways = 2;
constexpr u32 cache_index_end = 4096;  // 64 lines of 64 bytes per way

// The line walk over [$a0, $a1] (64-byte aligned) from the index in $t0: per index, the tag of
// each way makes a line address, and a line inside the range is one the cache instruction acts
// on. Leaves $t0 at the index where it ended.
void cache_line_walk(GuestContext* ctx, u32 index) {
    for (; index < cache_index_end; index += 64) {
        poll(ctx);
        // Each way's line at this index; with no cache here, none lies in [start, end] to act on.
        for (u32 way = 0; way < cache_ways; ++way)  // no poll: the two ways, straight-line in the guest
            set_reg(ctx, (Reg)(T1 + way), (mfc0(ctx, COP0_TAGLO) & 0xFFFFF000u) + index);
        set_reg(ctx, T0, index + 64);
    }
    set_reg(ctx, T0, index);
}

// The range operation with interrupts held off: they are switched only when they were on.
void cache_range_guarded(GuestContext* ctx, GuestFunction walk, u32 ra) {
    bool were_on = interrupts_enabled(ctx);
    u32 start = arg<0>(ctx), end = arg<1>(ctx);
    if (were_on) call(ctx, func_001186A0, ra);
    set_reg(ctx, A0, start & ~63u);
    set_reg(ctx, A1, end & ~63u);
    call(ctx, walk, ra);
    if (were_on) call(ctx, func_001186F8, ra);
}

// An interrupt-cause kernel call with the interrupt state kept around it.
void cache_cause_call(GuestContext* ctx, GuestFunction kernel_entry, u32 ra) {
    u32 cause = arg<0>(ctx);
    bool were_on = interrupts_enabled(ctx);
    if (were_on) call(ctx, func_001186A0, ra);
    u32 result = call(ctx, kernel_entry, ra, cause);
    if (were_on) call(ctx, func_001186F8, ra);
    ret(ctx, result);
}

// Acknowledges the vertical-blank start in INTC_STAT with interrupts off.
void cache_acknowledge_vblank(GuestContext* ctx, u32 ra) {
    bool were_on = sdk_interrupts_off(ctx, ra);
    st<u32>(ctx, cache_intc_stat, cache_vblank_start);
    sdk_interrupts_restore(ctx, were_on, ra);
}
}  // namespace

// Line walk A; walk B differs only in the cache instruction, and has entries into its loop that
// go on with the index the registers hold.
GUEST_FUNCTION(0x0010FEB0, 0xA8, func_0010FEB0) { cache_line_walk(ctx, 0); }
GUEST_FUNCTION(0x0010FFF0, 0xA8, func_0010FFF0) { cache_line_walk(ctx, entry > self ? reg(ctx, T0) : 0); }
GUEST_ENTRY(0x00110004, func_0010FFF0);
GUEST_ENTRY(0x0011000C, func_0010FFF0);
GUEST_ENTRY(0x00110010, func_0010FFF0);
GUEST_ENTRY(0x0011003C, func_0010FFF0);

GUEST_FUNCTION(0x0010FF58, 0x80, func_0010FF58) { cache_range_guarded(ctx, func_0010FEB0, self); }
GUEST_FUNCTION(0x00110098, 0x80, func_00110098) { cache_range_guarded(ctx, func_0010FFF0, self); }

// The unguarded forms: align the range and go on in the walk.
GUEST_FUNCTION(0x0010FFD8, 0x18, func_0010FFD8) {
    set_reg(ctx, A0, arg<0>(ctx) & ~63u);
    set_reg(ctx, A1, arg<1>(ctx) & ~63u);
    cache_line_walk(ctx, 0);
}
GUEST_FUNCTION(0x00110118, 0x18, func_00110118) {
    set_reg(ctx, A0, arg<0>(ctx) & ~63u);
    set_reg(ctx, A1, arg<1>(ctx) & ~63u);
    cache_line_walk(ctx, 0);
}

// 1 when bit 0 of Status is clear.
GUEST_FUNCTION(0x00110130, 0x10, func_00110130) { ret(ctx, (mfc0(ctx, COP0_STATUS) & 1) ? 0 : 1); }

GUEST_FUNCTION(0x00110140, 0x68, func_00110140) { cache_cause_call(ctx, func_0010F3B0, self); }
GUEST_FUNCTION(0x001101A8, 0x68, func_001101A8) { cache_cause_call(ctx, func_0010F3A0, self); }
GUEST_FUNCTION(0x00110210, 0x68, func_00110210) { cache_cause_call(ctx, func_0010F3D0, self); }
GUEST_FUNCTION(0x00110278, 0x68, func_00110278) { cache_cause_call(ctx, func_0010F3C0, self); }

// The interrupt-context forms: the kernel call and its result.
GUEST_FUNCTION(0x001102E0, 0x20, func_001102E0) { ret(ctx, call(ctx, func_0010F400, self, arg<0>(ctx))); }
GUEST_FUNCTION(0x00110300, 0x20, func_00110300) { ret(ctx, call(ctx, func_0010F410, self, arg<0>(ctx))); }
GUEST_FUNCTION(0x00110320, 0x20, func_00110320) { ret(ctx, call(ctx, func_0010F420, self, arg<0>(ctx))); }
GUEST_FUNCTION(0x00110340, 0x20, func_00110340) { ret(ctx, call(ctx, func_0010F430, self, arg<0>(ctx))); }

// Waits for the next vertical-blank start: acknowledge, poll INTC_STAT, acknowledge again.
GUEST_FUNCTION(0x0010FAF0, 0x90, func_0010FAF0) {
    cache_acknowledge_vblank(ctx, self);
    while (!(ld<u32>(ctx, cache_intc_stat) & cache_vblank_start)) poll(ctx);
    cache_acknowledge_vblank(ctx, self);
}

// The same, ending also when the kernel sets the word it was given (number 115); returns the
// 64-bit slot the kernel was to fill.
GUEST_FUNCTION(0x0010FB80, 0xA8, func_0010FB80) {
    Frame f(ctx, 0x30);
    u32 flag = f.at(0x10), slot = f.at(0x18);
    st<u32>(ctx, flag, 0);
    call(ctx, func_0010F9D0, self, flag, slot);
    cache_acknowledge_vblank(ctx, self);
    while (!(ld<u32>(ctx, cache_intc_stat) & cache_vblank_start) && ld<u32>(ctx, flag) == 0) poll(ctx);
    cache_acknowledge_vblank(ctx, self);
    ret64(ctx, ld<u64>(ctx, slot));
}

}  // namespace guest
