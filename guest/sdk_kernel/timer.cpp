// The kernel library's timer counter service on EE timer 2: a 64-bit system time in bus cycles
// over the 16-bit counter, 128 counter handles that count while started, and one alarm per
// handle served by the timer-2 interrupt handler. Each handle operation has an interrupt-context
// form and a thread form that runs it with interrupts off. The runtime raises no timer
// interrupt, so the handler is registered but never entered here.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

namespace TimerServiceState {
constexpr DataAddr BASE = 0x003D7E88;
constexpr Field<u64, 0x00> overflows;
constexpr Field<s32, 0x08> handler_id;  // negative while the service is not set up
constexpr Field<u32, 0x0C> sequence;
constexpr Field<u32, 0x10> in_use;
constexpr Field<u32, 0x14> free_list;
constexpr Field<u32, 0x18> alarm_list;
constexpr Field<s32, 0x1C> running;  // the id whose callback runs, or -1
}  // namespace TimerServiceState

namespace TimerCounter {
constexpr u32 COUNT = 128, SIZE = 64;
constexpr DataAddr pool = 0x00505EC0;
constexpr Field<u32, 0x00> next;
constexpr Field<u32, 0x04> prev;
constexpr Field<u32, 0x08> tag;
constexpr Field<u32, 0x0C> flags;
constexpr Field<u64, 0x10> started_at;
constexpr Field<u64, 0x18> base_count;
constexpr Field<u64, 0x20> target;
constexpr Field<u32, 0x28> callback;
constexpr Field<u32, 0x2C> gp;
constexpr Field<u32, 0x30> argument;
constexpr u32 COUNTING = 1, ALARM = 2;
}  // namespace TimerCounter

void func_00118F80(GuestContext* ctx, u32 entry);  // writes MODE, below

namespace {
constexpr u32 timer_count_reg = 0x10001000, timer_mode_reg = 0x10001010;
constexpr u32 MODE_ENABLE = 0x80, MODE_EQUAL = 0x400, MODE_OVERFLOW = 0x800;
constexpr u32 TIMER_ERR_SETUP = 0x80008001, TIMER_ERR_ID = 0x80008002, TIMER_ERR_NONE = 0x80008005;
constexpr u32 TIMER_ERR_BUSY = 0x80000010, TIMER_ERR_HANDLER = 0x80009021;
constexpr u32 timer_cause = 11;
constexpr u32 timer_near = 0x7333;      // alarms this close (0.2 ms) share one interrupt
constexpr u32 timer_min_step = 0x3999;  // the shortest repeat interval (0.1 ms)


u32 timer_mode(GuestContext* ctx) { return ld<u32>(ctx, timer_mode_reg); }
u32 timer_count(GuestContext* ctx) { return ld<u32>(ctx, timer_count_reg); }

// The handle of an id, or 0 when the id names no allocated handle of the pool.
u32 timer_handle_of(GuestContext* ctx, u32 id) {
    if ((s32)id < 0) return 0;
    u32 h = (id >> 10) << 6;
    if (h - TimerCounter::pool >= TimerCounter::COUNT * TimerCounter::SIZE) return 0;  // not a handle
    return TimerCounter::tag.get(ctx, h) == (id & 0x3FF) ? h : 0;
}
bool timer_busy(GuestContext* ctx, u32 id) { return TimerServiceState::running.get(ctx, TimerServiceState::BASE) == (s32)id; }
u32 timer_id(GuestContext* ctx, u32 h) { return (h << 4) | TimerCounter::tag.get(ctx, h); }

u64 timer_count_of(GuestContext* ctx, u32 h, u64 now) {
    using namespace TimerCounter;
    u64 c = base_count.get(ctx, h);
    return (flags.get(ctx, h) & COUNTING) ? c + (now - started_at.get(ctx, h)) : c;
}
u64 timer_due(GuestContext* ctx, u32 h) {
    using namespace TimerCounter;
    return target.get(ctx, h) + started_at.get(ctx, h) - base_count.get(ctx, h);
}
bool timer_listed(GuestContext* ctx, u32 h) {
    using namespace TimerCounter;
    return (flags.get(ctx, h) & (COUNTING | ALARM)) == (COUNTING | ALARM);
}
u64 timer_now(GuestContext* ctx, u32 ra) {
    call(ctx, func_001197E0, ra);
    return ret64_of(ctx);
}

// The handler's and the arming's reading of the time: an overflow still pending is counted and
// cleared first; the scale is 4 x clock select.
u64 timer_handler_now(GuestContext* ctx, u32 ra) {
    using namespace TimerServiceState;
    u32 n = timer_count(ctx), m = timer_mode(ctx);
    if (m & MODE_OVERFLOW) {
        overflows.set(ctx, BASE, overflows.get(ctx, BASE) + 1);
        call(ctx, func_00118F80, ra, m & ~MODE_EQUAL);
        n = timer_count(ctx);
    }
    return ((overflows.get(ctx, BASE) << 16) | n) << (4 * (timer_mode(ctx) & 3));
}

// The thread form of a handle operation: the interrupt-context form with interrupts off.
void timer_thread_form(GuestContext* ctx, GuestFunction interrupt_form, u32 ra) {
    u64 a[4] = {arg64<0>(ctx), arg64<1>(ctx), arg64<2>(ctx), arg64<3>(ctx)};
    bool were_on = sdk_interrupts_off(ctx, ra);
    call(ctx, interrupt_form, ra, a[0], a[1], a[2], a[3]);
    u64 result = ret64_of(ctx);
    sdk_interrupts_restore(ctx, were_on, ra);
    ret64(ctx, result);
}
}  // namespace

// Kernel-mode store ($a0 address, $a1 word): at error level with exception level off, returning
// through the error-level return.
GUEST_FUNCTION(0x00118F00, 0x70, func_00118F00) {
    u32 address = arg<0>(ctx), value = arg<1>(ctx);
    u32 eie = mfc0(ctx, COP0_STATUS) & STATUS_EIE;
    if (eie) {
        do {
            poll(ctx);
            ee_disable_interrupts(ctx);
        } while (interrupts_enabled(ctx));
    }
    mtc0(ctx, COP0_STATUS, ((mfc0(ctx, COP0_STATUS) | 4) & ~2u) | eie);
    st<u32>(ctx, address, value);
    mtc0(ctx, COP0_ERROREPC, reg(ctx, RA));
    mtc0(ctx, COP0_STATUS, mfc0(ctx, COP0_STATUS) & ~4u);  // eret from error level
}

GUEST_FUNCTION(0x00118F70, 0x10, func_00118F70) { call(ctx, func_00118F00, self, 0xB0001000u, arg<0>(ctx)); }
GUEST_FUNCTION(0x00118F80, 0x10, func_00118F80) { call(ctx, func_00118F00, self, 0xB0001010u, arg<0>(ctx)); }
GUEST_FUNCTION(0x00118F90, 0x10, func_00118F90) { call(ctx, func_00118F00, self, 0xB0001020u, arg<0>(ctx)); }

// The system time in bus cycles; interrupts must be off.
GUEST_FUNCTION(0x001197E0, 0x50, func_001197E0) {
    using namespace TimerServiceState;
    u32 n = timer_count(ctx), m = timer_mode(ctx);
    u64 v = overflows.get(ctx, BASE);
    if (m & MODE_OVERFLOW) {  // an overflow not yet counted
        n = timer_count(ctx);
        ++v;
    }
    u32 select = m & 3;
    ret64(ctx, ((v << 16) | n) << (select == 0 ? 0 : 2 << select));
}

GUEST_FUNCTION(0x00119830, 0x80, func_00119830) {
    bool were_on = sdk_interrupts_off(ctx, self);
    call(ctx, func_001197E0, self);
    u64 now = ret64_of(ctx);
    sdk_interrupts_restore(ctx, were_on, self);
    ret64(ctx, now);
}

// Arms the compare for the earliest due alarm ($a0 now), alarms close behind it included;
// postponed while a callback runs.
GUEST_FUNCTION(0x001192F0, 0x190, func_001192F0) {
    using namespace TimerServiceState;
    using namespace TimerCounter;
    u64 now = arg64<0>(ctx);
    if (running.get(ctx, BASE) >= 0) return;
    u32 m = timer_mode(ctx);
    u32 head = alarm_list.get(ctx, BASE);
    if (head == 0) {
        call(ctx, func_00118F90, self, 0u);
        call(ctx, func_00118F80, self, m & ~MODE_OVERFLOW);
        return;
    }
    u64 t = timer_due(ctx, head);
    for (u32 h = next.get(ctx, head); h != 0 && timer_due(ctx, h) < t + timer_near; h = next.get(ctx, h)) {
        poll(ctx);
        t = timer_due(ctx, h);
    }
    u32 scale = 4 * (m & 3);
    if ((s64)(t - now) < (s64)timer_near) {
        call(ctx, func_00118F90, self, timer_count(ctx) + (timer_near >> scale));
        call(ctx, func_00118F80, self, m & ~MODE_OVERFLOW);
    } else {
        call(ctx, func_00118F80, self, m & ~MODE_OVERFLOW);
        call(ctx, func_00118F90, self, (u32)(t >> scale));
    }
}

// Inserts a handle into the alarm list by due time, after its equals.
GUEST_FUNCTION(0x00119480, 0x88, func_00119480) {
    using namespace TimerServiceState;
    using namespace TimerCounter;
    u32 handle = arg<0>(ctx);
    u64 key = timer_due(ctx, handle);
    u32 before = 0, h = alarm_list.get(ctx, BASE);
    while (h != 0 && !(key < timer_due(ctx, h))) {
        poll(ctx);
        before = h;
        h = next.get(ctx, h);
    }
    next.set(ctx, handle, h);
    prev.set(ctx, handle, before);
    if (h) prev.set(ctx, h, handle);
    if (before) next.set(ctx, before, handle);
    else alarm_list.set(ctx, BASE, handle);
}

// Unlinks a handle from the alarm list; returns the handle that followed it.
GUEST_FUNCTION(0x00119508, 0x38, func_00119508) {
    using namespace TimerServiceState;
    using namespace TimerCounter;
    u32 handle = arg<0>(ctx);
    u32 before = prev.get(ctx, handle), after = next.get(ctx, handle);
    if (before) next.set(ctx, before, after);
    else alarm_list.set(ctx, BASE, after);
    if (after) prev.set(ctx, after, before);
    prev.set(ctx, handle, 0);
    ret(ctx, after);
}

// The timer-2 interrupt handler: runs the callbacks of the alarms that are due, then arms the
// compare for the next.
GUEST_FUNCTION(0x00119540, 0x2A0, func_00119540) {
    using namespace TimerServiceState;
    using namespace TimerCounter;
    u32 entered_a2 = arg<2>(ctx);
    u32 own_gp = reg(ctx, GP);
    if ((timer_mode(ctx) & MODE_EQUAL) && alarm_list.get(ctx, BASE) != 0) {
        for (u32 h = alarm_list.get(ctx, BASE); h != 0;) {
            poll(ctx);
            u64 now = timer_handler_now(ctx, self);
            if (now < timer_due(ctx, h)) break;
            u32 after = call(ctx, func_00119508, self, h);
            u32 id = timer_id(ctx, h);
            running.set(ctx, BASE, (s32)id);
            set_reg(ctx, GP, gp.get(ctx, h));
            set_reg(ctx, T0, entered_a2);
            u32 r = call_ptr(ctx, callback.get(ctx, h), self, id, target.get(ctx, h), timer_count_of(ctx, h, now),
                             argument.get(ctx, h));
            set_reg(ctx, GP, own_gp);
            if (r == 0) {
                flags.set(ctx, h, flags.get(ctx, h) & ~ALARM);
            } else if (r == 0xFFFFFFFFu) {
                next.set(ctx, h, free_list.get(ctx, BASE));
                free_list.set(ctx, BASE, h);
                tag.set(ctx, h, 0);
                flags.set(ctx, h, 0);
                in_use.set(ctx, BASE, in_use.get(ctx, BASE) - 1);
            } else {
                target.set(ctx, h, target.get(ctx, h) + (r > timer_min_step - 1 ? r : timer_min_step));
                call(ctx, func_00119480, self, h);
            }
            h = after;
        }
    }
    running.set(ctx, BASE, -1);
    call(ctx, func_001192F0, self, timer_handler_now(ctx, self));
    timer_handler_now(ctx, self);
    ee_enable_interrupts(ctx);
    ret(ctx, 0);
}

// Set-up ($a0 clock select): the pool, the alarm records, the interrupt handler, and timer 2
// counting with both interrupts enabled.
GUEST_FUNCTION(0x00118FA0, 0x158, func_00118FA0) {
    using namespace TimerServiceState;
    using namespace TimerCounter;
    u32 select = arg<0>(ctx);
    if (handler_id.get(ctx, BASE) >= 0) return ret(ctx, TIMER_ERR_SETUP);
    overflows.set(ctx, BASE, 0);
    in_use.set(ctx, BASE, 0);
    call(ctx, memset, self, pool, 0u, COUNT * SIZE);
    free_list.set(ctx, BASE, pool);
    for (u32 i = 0; i < COUNT; ++i) {
        poll(ctx);
        next.set(ctx, pool + SIZE * i, i + 1 < COUNT ? pool + SIZE * (i + 1) : 0);
    }
    call(ctx, func_0011A268, self);
    s32 id = (s32)call(ctx, func_0010F350, self, timer_cause, 0x00119540u, 0u, 0u);
    if (id < 0) return ret(ctx, TIMER_ERR_HANDLER);
    handler_id.set(ctx, BASE, id);
    bool were_on = sdk_interrupts_off(ctx, self);
    u32 mode = (timer_mode(ctx) & ~3u) | select;
    if (!(mode & MODE_ENABLE)) {
        call(ctx, func_00118F70, self, 0u);
        call(ctx, func_00118F90, self, 0xFFFFu);
        call(ctx, func_00118F80, self, mode | 0xF80);
    } else {
        call(ctx, func_00118F80, self, mode | 0x300);
    }
    call(ctx, func_001101A8, self, timer_cause);
    sdk_interrupts_restore(ctx, were_on, self);
    ret(ctx, 0);
}

// End: refused while not set up or while handles are in use.
GUEST_FUNCTION(0x001190F8, 0xB8, func_001190F8) {
    using namespace TimerServiceState;
    if (handler_id.get(ctx, BASE) < 0) return ret(ctx, TIMER_ERR_SETUP);
    if (in_use.get(ctx, BASE) != 0) return ret(ctx, TIMER_ERR_BUSY);
    bool were_on = sdk_interrupts_off(ctx, self);
    if (call(ctx, func_0010F360, self, timer_cause, (u32)handler_id.get(ctx, BASE)) == 0) {
        call(ctx, func_00110140, self, timer_cause);
        call(ctx, func_00118F80, self, 0xC00u);
        call(ctx, func_00118F70, self, 0u);
    }
    overflows.set(ctx, BASE, 0);
    handler_id.set(ctx, BASE, -1);
    sdk_interrupts_restore(ctx, were_on, self);
    ret(ctx, 0);
}

GUEST_FUNCTION(0x001191B0, 0x30, func_001191B0) {
    using namespace TimerServiceState;
    if (handler_id.get(ctx, BASE) < 0) return ret(ctx, TIMER_ERR_SETUP);
    ret(ctx, timer_mode(ctx) & 3);
}

// Starts timer 2: 0 when it started, 1 when it was counting already.
GUEST_FUNCTION(0x001191E0, 0x90, func_001191E0) {
    bool were_on = sdk_interrupts_off(ctx, self);
    u32 m = timer_mode(ctx);
    if (m & MODE_ENABLE) {
        sdk_interrupts_restore(ctx, were_on, self);
        return ret(ctx, 1);
    }
    call(ctx, func_00118F80, self, (m | MODE_ENABLE) & ~(MODE_EQUAL | MODE_OVERFLOW));
    call(ctx, func_001192F0, self, timer_now(ctx, self));
    sdk_interrupts_restore(ctx, were_on, self);
    ret(ctx, 0);
}

// Stops timer 2: 1 when it was counting.
GUEST_FUNCTION(0x00119270, 0x80, func_00119270) {
    bool were_on = sdk_interrupts_off(ctx, self);
    u32 m = timer_mode(ctx);
    u32 was_counting = (m & MODE_ENABLE) ? 1 : 0;
    if (was_counting) call(ctx, func_00118F80, self, m & ~(MODE_ENABLE | MODE_EQUAL | MODE_OVERFLOW));
    sdk_interrupts_restore(ctx, were_on, self);
    ret(ctx, was_counting);
}

// Allocate: a stopped handle at count 0, or 0x80008005.
GUEST_FUNCTION(0x001198B0, 0x70, func_001198B0) {
    using namespace TimerServiceState;
    using namespace TimerCounter;
    u32 h = free_list.get(ctx, BASE);
    if (h == 0) return ret(ctx, TIMER_ERR_NONE);
    callback.set(ctx, h, 0);
    in_use.set(ctx, BASE, in_use.get(ctx, BASE) + 1);
    flags.set(ctx, h, 0);
    free_list.set(ctx, BASE, next.get(ctx, h));
    base_count.set(ctx, h, 0);
    u32 seq = sequence.get(ctx, BASE) + 1;
    sequence.set(ctx, BASE, seq);
    tag.set(ctx, h, ((seq * 2) & 0x3FE) | 1);
    ret(ctx, timer_id(ctx, h));
}

// Free (id): a handle with its alarm in the list is unlinked, without re-arming.
GUEST_FUNCTION(0x00119968, 0xA0, func_00119968) {
    using namespace TimerServiceState;
    using namespace TimerCounter;
    u32 id = arg<0>(ctx);
    u32 h = timer_handle_of(ctx, id);
    if (!h) return ret(ctx, TIMER_ERR_ID);
    if (timer_busy(ctx, id)) return ret(ctx, TIMER_ERR_BUSY);
    // Only a counting handle with an alarm is in the list; unlinking any other would cut the list.
    if (timer_listed(ctx, h)) call(ctx, func_00119508, self, h);
    tag.set(ctx, h, 0);
    flags.set(ctx, h, 0);
    next.set(ctx, h, free_list.get(ctx, BASE));
    free_list.set(ctx, BASE, h);
    in_use.set(ctx, BASE, in_use.get(ctx, BASE) - 1);
    ret(ctx, 0);
}

// Usage ($a0, $a1 where to store the handles in use and the handles free, either may be 0).
GUEST_FUNCTION(0x00119A58, 0x50, func_00119A58) {
    using namespace TimerServiceState;
    u32 used_at = arg<0>(ctx), free_at = arg<1>(ctx);
    if (handler_id.get(ctx, BASE) < 0) return ret(ctx, TIMER_ERR_SETUP);
    u32 used = in_use.get(ctx, BASE);
    if (used_at) st<u32>(ctx, used_at, used);
    if (free_at) st<u32>(ctx, free_at, TimerCounter::COUNT - used);
    ret(ctx, 0);
}

// Start (id): 0 started, 1 counting already.
GUEST_FUNCTION(0x00119B08, 0xB0, func_00119B08) {
    using namespace TimerCounter;
    u32 id = arg<0>(ctx);
    u32 h = timer_handle_of(ctx, id);
    if (!h) return ret(ctx, TIMER_ERR_ID);
    if (timer_busy(ctx, id)) return ret(ctx, TIMER_ERR_BUSY);
    if (flags.get(ctx, h) & COUNTING) return ret(ctx, 1);
    u64 now = timer_now(ctx, self);
    started_at.set(ctx, h, now);
    flags.set(ctx, h, flags.get(ctx, h) | COUNTING);
    if (flags.get(ctx, h) & ALARM) {
        call(ctx, func_00119480, self, h);
        call(ctx, func_001192F0, self, now);
    }
    ret(ctx, 0);
}

// Stop (id): 1 stopped, 0 not counting; the count so far is kept.
GUEST_FUNCTION(0x00119C08, 0xC8, func_00119C08) {
    using namespace TimerCounter;
    u32 id = arg<0>(ctx);
    u32 h = timer_handle_of(ctx, id);
    if (!h) return ret(ctx, TIMER_ERR_ID);
    if (timer_busy(ctx, id)) return ret(ctx, TIMER_ERR_BUSY);
    if (!(flags.get(ctx, h) & COUNTING)) return ret(ctx, 0);
    u64 now = timer_now(ctx, self);
    base_count.set(ctx, h, base_count.get(ctx, h) + (now - started_at.get(ctx, h)));
    flags.set(ctx, h, flags.get(ctx, h) & ~COUNTING);
    if (flags.get(ctx, h) & ALARM) {
        call(ctx, func_00119508, self, h);
        call(ctx, func_001192F0, self, now);
    }
    ret(ctx, 1);
}

// Set count (id, new count), thread form only: the old count, or -1.
GUEST_FUNCTION(0x00119D20, 0xD0, func_00119D20) {
    using namespace TimerCounter;
    u32 id = arg<0>(ctx);
    u64 count = arg64<1>(ctx);
    bool were_on = sdk_interrupts_off(ctx, self);
    u32 h = timer_handle_of(ctx, id);
    u64 old = ~0ull;
    if (h && !timer_busy(ctx, id)) {
        u64 now = timer_now(ctx, self);
        old = timer_count_of(ctx, h, now);
        if (flags.get(ctx, h) & COUNTING) started_at.set(ctx, h, now);
        base_count.set(ctx, h, count);
    }
    sdk_interrupts_restore(ctx, were_on, self);
    ret64(ctx, old);
}

// Base time (id): the system time at which the count was 0 (0 while stopped), or -1.
GUEST_FUNCTION(0x00119DF0, 0x48, func_00119DF0) {
    using namespace TimerCounter;
    u32 h = timer_handle_of(ctx, arg<0>(ctx));
    if (!h) return ret64(ctx, ~0ull);
    ret64(ctx, (flags.get(ctx, h) & COUNTING) ? started_at.get(ctx, h) - base_count.get(ctx, h) : 0);
}

// Count (id): the count, or -1.
GUEST_FUNCTION(0x00119E88, 0x70, func_00119E88) {
    u32 h = timer_handle_of(ctx, arg<0>(ctx));
    if (!h) return ret64(ctx, ~0ull);
    ret64(ctx, timer_count_of(ctx, h, timer_now(ctx, self)));
}

// Set alarm (id, target count, callback or 0 to remove, argument).
GUEST_FUNCTION(0x00119F48, 0xF8, func_00119F48) {
    using namespace TimerCounter;
    u32 id = arg<0>(ctx), fn = arg<2>(ctx), argument_value = arg<3>(ctx);
    u64 at_count = arg64<1>(ctx);
    u32 h = timer_handle_of(ctx, id);
    if (!h) return ret(ctx, TIMER_ERR_ID);
    if (timer_busy(ctx, id)) return ret(ctx, TIMER_ERR_BUSY);
    if (timer_listed(ctx, h)) call(ctx, func_00119508, self, h);
    callback.set(ctx, h, fn);
    if (fn == 0) {
        flags.set(ctx, h, flags.get(ctx, h) & ~ALARM);
    } else {
        target.set(ctx, h, at_count);
        flags.set(ctx, h, flags.get(ctx, h) | ALARM);
        gp.set(ctx, h, reg(ctx, GP));
        argument.set(ctx, h, argument_value);
        if (flags.get(ctx, h) & COUNTING) call(ctx, func_00119480, self, h);
    }
    call(ctx, func_001192F0, self, timer_now(ctx, self));
    ret(ctx, 0);
}

// The thread forms.
GUEST_FUNCTION(0x00119920, 0x48, func_00119920) { timer_thread_form(ctx, func_001198B0, self); }
GUEST_FUNCTION(0x00119A08, 0x50, func_00119A08) { timer_thread_form(ctx, func_00119968, self); }
GUEST_FUNCTION(0x00119AA8, 0x60, func_00119AA8) { timer_thread_form(ctx, func_00119A58, self); }
GUEST_FUNCTION(0x00119BB8, 0x50, func_00119BB8) { timer_thread_form(ctx, func_00119B08, self); }
GUEST_FUNCTION(0x00119CD0, 0x50, func_00119CD0) { timer_thread_form(ctx, func_00119C08, self); }
GUEST_FUNCTION(0x00119E38, 0x50, func_00119E38) { timer_thread_form(ctx, func_00119DF0, self); }
GUEST_FUNCTION(0x00119EF8, 0x50, func_00119EF8) { timer_thread_form(ctx, func_00119E88, self); }
GUEST_FUNCTION(0x0011A040, 0x80, func_0011A040) { timer_thread_form(ctx, func_00119F48, self); }

}  // namespace guest
