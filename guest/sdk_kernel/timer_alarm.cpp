// One-shot alarms over the timer service's counter handles, and the conversions between bus
// cycles (147,456,000 a second) and seconds, microseconds and frequencies.
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

namespace TimerAlarm {
constexpr u32 COUNT = 64, SIZE = 16;
constexpr DataAddr pool = 0x00507EC0;
constexpr DataAddr free_head = 0x005082C0;
constexpr Field<u32, 0x0> next;
constexpr Field<u32, 0x4> counter;  // the handle's id; 0 once given back
constexpr Field<u32, 0x8> function;
constexpr Field<u32, 0xC> argument;
}  // namespace TimerAlarm

namespace {
constexpr u64 alarm_bus_hz = 147456000;
constexpr u32 ALARM_ERR_FUNCTION = 0x80000016, ALARM_ERR_NONE = 0x80008005, ALARM_ERR_ID = 0x80008002;

u32 alarm_id(u32 record, u32 counter) { return (record << 4) | (counter & 0xFE) | 1; }

// The record of an alarm id, or 0 when the id is none of the pool's.
u32 alarm_record_of(GuestContext* ctx, u32 id) {
    u32 record = (id >> 8) << 4;
    if ((s32)id < 0 || record - TimerAlarm::pool >= TimerAlarm::COUNT * TimerAlarm::SIZE) return 0;
    return (id & 0xFF) == (TimerAlarm::counter.get(ctx, record) & 0xFF) ? record : 0;
}

void alarm_give_back(GuestContext* ctx, u32 record) {
    TimerAlarm::next.set(ctx, record, ld<u32>(ctx, TimerAlarm::free_head));
    TimerAlarm::counter.set(ctx, record, 0);
    st<u32>(ctx, TimerAlarm::free_head, record);
}

// Set alarm ($a0 delay in bus cycles, $a1 function, $a2 argument), in either form: a record, a
// counter handle started at 0 with its alarm at the delay, and the handles' callback.
void alarm_set(GuestContext* ctx, bool thread_form, u32 ra) {
    using namespace TimerAlarm;
    u64 delay = arg64<0>(ctx);
    u32 fn = arg<1>(ctx), argument_value = arg<2>(ctx);
    if (fn == 0) return ret(ctx, ALARM_ERR_FUNCTION);
    bool were_on = thread_form && sdk_interrupts_off(ctx, ra);
    u32 record = ld<u32>(ctx, free_head);
    if (record == 0) {
        sdk_interrupts_restore(ctx, were_on, ra);
        return ret(ctx, ALARM_ERR_NONE);
    }
    st<u32>(ctx, free_head, next.get(ctx, record));
    u32 id = call(ctx, thread_form ? func_00119920 : func_001198B0, ra);
    if ((s32)id < 0) {
        alarm_give_back(ctx, record);
        sdk_interrupts_restore(ctx, were_on, ra);
        return ret(ctx, id);
    }
    function.set(ctx, record, fn);
    argument.set(ctx, record, argument_value);
    counter.set(ctx, record, id);
    call(ctx, thread_form ? func_0011A040 : func_00119F48, ra, id, delay, 0x0011A2B8u, record);
    call(ctx, thread_form ? func_00119BB8 : func_00119B08, ra, id);
    sdk_interrupts_restore(ctx, were_on, ra);
    ret(ctx, alarm_id(record, id));
}
}  // namespace

// Set-up: every record free.
GUEST_FUNCTION(0x0011A268, 0x50, func_0011A268) {
    using namespace TimerAlarm;
    st<u32>(ctx, free_head, pool);
    for (u32 i = 0; i < COUNT; ++i) {
        poll(ctx);
        next.set(ctx, pool + SIZE * i, i + 1 < COUNT ? pool + SIZE * (i + 1) : 0);
    }
}

GUEST_FUNCTION(0x0011A318, 0x130, func_0011A318) { alarm_set(ctx, true, self); }
GUEST_FUNCTION(0x0011A448, 0xF0, func_0011A448) { alarm_set(ctx, false, self); }

// The handles' alarm callback ($a0 counter id, $a1 target, $a2 count, $a3 the record): calls the
// user's function; when it returns 0 the record goes back and the handle is released too.
GUEST_FUNCTION(0x0011A2B8, 0x60, func_0011A2B8) {
    using namespace TimerAlarm;
    u32 record = arg<3>(ctx);
    u32 r = call_ptr(ctx, function.get(ctx, record), self, alarm_id(record, arg<0>(ctx)), arg64<1>(ctx),
                     arg64<2>(ctx), argument.get(ctx, record));
    if (r == 0) {
        alarm_give_back(ctx, record);
        return ret(ctx, 0xFFFFFFFFu);
    }
    ret(ctx, r);
}

// Release alarm, thread form: the handle is freed whatever that answers.
GUEST_FUNCTION(0x0011A538, 0xA8, func_0011A538) {
    u32 id = arg<0>(ctx);
    bool were_on = sdk_interrupts_off(ctx, self);
    u32 record = alarm_record_of(ctx, id);
    if (record == 0) {
        sdk_interrupts_restore(ctx, were_on, self);
        return ret(ctx, ALARM_ERR_ID);
    }
    call(ctx, func_00119A08, self, TimerAlarm::counter.get(ctx, record));
    alarm_give_back(ctx, record);
    sdk_interrupts_restore(ctx, were_on, self);
    ret(ctx, 0);
}

// Release alarm, interrupt-context form: the record is kept when the handle cannot be freed.
GUEST_FUNCTION(0x0011A5E0, 0x78, func_0011A5E0) {
    u32 record = alarm_record_of(ctx, arg<0>(ctx));
    if (record == 0) return ret(ctx, ALARM_ERR_ID);
    u32 r = call(ctx, func_00119968, self, TimerAlarm::counter.get(ctx, record));
    if (r != 0) return ret(ctx, r);
    alarm_give_back(ctx, record);
    ret(ctx, 0);
}

// Bus cycles to seconds ($a1) and microseconds ($a2), each stored where its address is not 0.
GUEST_FUNCTION(0x0011A0C0, 0xA8, func_0011A0C0) {
    u64 cycles = arg64<0>(ctx);
    u32 seconds_at = arg<1>(ctx), micro_at = arg<2>(ctx);
    u64 seconds = cycles / alarm_bus_hz;
    if (seconds_at) st<u32>(ctx, seconds_at, (u32)seconds);
    if (micro_at) st<u32>(ctx, micro_at, (u32)((cycles - seconds * alarm_bus_hz) * 1000000 / alarm_bus_hz));
}

// Seconds and microseconds to bus cycles.
GUEST_FUNCTION(0x0011A168, 0x70, func_0011A168) {
    u64 seconds = arg<0>(ctx), micro = arg<1>(ctx);
    ret64(ctx, seconds * alarm_bus_hz + micro * alarm_bus_hz / 1000000);
}

// Bus cycles per period to a frequency ($f0).
GUEST_FUNCTION(0x0011A1D8, 0x58, func_0011A1D8) {
    u64 count = arg64<0>(ctx);
    f32 f = (s64)count < 0 ? fadd((f32)(s64)((count >> 1) | (count & 1)), (f32)(s64)((count >> 1) | (count & 1)))
                           : (f32)(s64)count;
    ret_f(ctx, fdiv(147456000.0f, f));
}

// A frequency ($f12) to bus cycles per period, truncated.
GUEST_FUNCTION(0x0011A230, 0x38, func_0011A230) {
    f32 q = fdiv(147456000.0f, arg_f<0>(ctx));
    u64 r = !(q > 0.0f) ? 0 : q >= 18446744073709551616.0f ? ~0ull : (u64)q;
    ret64(ctx, r);
}

}  // namespace guest
