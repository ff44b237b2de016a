// The hardware-timer time base of the SFD layer: one EE timer counting at the bus clock / 256
// (576000 ticks a second), its 16-bit count extended to 64 bits, the tick rate and conversions.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Turns a 16-bit hardware count into a 64-bit tick count and converts ticks to microseconds,
// milliseconds and seconds. Start-up picks the timer, sets the rate and clears the extension
// records; a matching stop is needed for each start, because the mode register goes back only when
// the user count reaches 0. The time read folds each wrap of the counter into a stored high part,
// and a second copy of that record serves a read that interrupts another. The conversions all
// divide by the shared rate, which is 1 when there is no timer.
GUEST_DECLARE_EU(func_0025A040);  // named integer setting
GUEST_DECLARE_EU(func_0029CAD0);

inline constexpr u32 tb_rate = 0x00410268;  // 64-bit ticks per second
inline constexpr u32 tb_users = 0x00410270;
inline constexpr u32 tb_timer = 0x00410274;
inline constexpr u32 tb_saved_mode = 0x00410278;
inline constexpr u32 tb_record_a = 0x00539430;  // {64-bit high part, 16-bit last count}
inline constexpr u32 tb_record_b = 0x00539440;
// Address of the record a nested read must use: record b while the outer read changes record a,
// otherwise record a.
inline constexpr u32 tb_reader_record = 0x00539450;
inline constexpr u32 tb_nesting = 0x00539454;
inline constexpr u32 tb_mode_registers = 0x004B2030;   // per timer number
inline constexpr u32 tb_count_registers = 0x004B2040;  // per timer number
inline constexpr u32 tb_setting_timer = 0x004B2050, tb_setting_rate = 0x004B2058;
inline constexpr u32 k_tb_mode = 0x82, k_tb_mode_mask = 0xC7;
inline constexpr s64 k_tb_ticks_per_second = 576000;

// Each table holds one register address per timer, so timer 2 reads the word at +8. Callers rule
// out -1 first, which would index before the table.
KV_INLINE u32 time_base_register(GuestContext* ctx, u32 table, s32 timer) { return ld<u32>(ctx, table + 4 * (u32)timer); }

GUEST_FUNCTION_EU(0x0029C638, 0x158, func_0029C638) {
    s32 n = arg<0, s32>(ctx);
    Frame f(ctx, 16);
    if (call(ctx, func_0025A040, self, tb_setting_timer, f.at(0)) == 0) n = ld<s32>(ctx, f.at(0));
    s32 users = ld<s32>(ctx, tb_users) + 1;
    st<s32>(ctx, tb_users, users);
    // A further user of the same timer leaves here, so the running time is not reset under the
    // earlier users.
    if (users >= 2 && n == ld<s32>(ctx, tb_timer)) return;
    st<s32>(ctx, tb_timer, n);
    if (n == -1) return st<s64>(ctx, tb_rate, 1);
    s64 rate = k_tb_ticks_per_second;
    if (call(ctx, func_0025A040, self, tb_setting_rate, f.at(0)) == 0) rate = ld<s32>(ctx, f.at(0));
    st<s64>(ctx, tb_rate, rate);
    u32 mode_reg = time_base_register(ctx, tb_mode_registers, n), count_reg = time_base_register(ctx, tb_count_registers, n);
    u32 mode = ld<u32>(ctx, mode_reg);
    st<u32>(ctx, tb_saved_mode, mode);
    // A timer already in the wanted mode is left running, as clearing its count would disturb
    // whoever started it.
    if ((mode & k_tb_mode_mask) != k_tb_mode) {
        st<u32>(ctx, count_reg, 0);
        st<u32>(ctx, mode_reg, k_tb_mode);
    }
    // The current count becomes the first last-seen value with a high part of 0, so time begins at
    // this count, not necessarily at 0.
    u32 c = ld<u32>(ctx, count_reg);
    st<u64>(ctx, tb_record_a, 0);
    st<u16>(ctx, tb_record_a + 8, (u16)c);
    st128(ctx, tb_record_b, ld128(ctx, tb_record_a));
    st<u32>(ctx, tb_reader_record, tb_record_a);
    st<u32>(ctx, tb_nesting, 0);
}

GUEST_FUNCTION_EU(0x0029C790, 0x70, func_0029C790) {
    s32 users = ld<s32>(ctx, tb_users) - 1;
    st<s32>(ctx, tb_users, users);
    s32 timer = ld<s32>(ctx, tb_timer);
    if (users == 0 && timer != -1) {
        u32 saved = ld<u32>(ctx, tb_saved_mode);
        // Written back only if start-up had replaced the mode, by the same test. Bits 10 and 11
        // are the timer's flags, which are cleared by writing 1, so the flip leaves a flag set
        // that was set when saved.
        if ((saved & k_tb_mode_mask) != k_tb_mode) st<u32>(ctx, time_base_register(ctx, tb_mode_registers, timer), saved ^ 0xC00);
    }
    if (users < 0) st<s32>(ctx, tb_users, 0);
}

// The time in ticks: the high part grows by 65536 when the 16-bit count wrapped since the last read.
GUEST_FUNCTION_EU(0x0029C800, 0x128, func_0029C800) {
    s32 timer = ld<s32>(ctx, tb_timer);
    if (ld<s32>(ctx, tb_users) <= 0 || timer == -1) return ret64(ctx, 0);
    u32 count_reg = time_base_register(ctx, tb_count_registers, timer);
    s32 nesting = ld<s32>(ctx, tb_nesting) + 1;
    st<s32>(ctx, tb_nesting, nesting);
    u64 result;
    // Only the outermost read updates record a. With a stored high part of 0 and last count 65000,
    // a count of 100 means a wrap, and the result is 65536 + 100 = 65636. Reads must come less
    // than 65536 ticks apart, about 0.11 seconds at 576000 a second, or a wrap goes unseen.
    if (nesting == 1) {
        st128(ctx, tb_record_b, ld128(ctx, tb_record_a));
        st<u32>(ctx, tb_reader_record, tb_record_b);
        u16 c = (u16)ld<u32>(ctx, count_reg);
        u64 high = ld<u64>(ctx, tb_record_a);
        if (c < ld<u16>(ctx, tb_record_a + 8)) {
            high += 65536;
            st<u64>(ctx, tb_record_a, high);
        }
        st<u16>(ctx, tb_record_a + 8, c);
        st<u32>(ctx, tb_reader_record, tb_record_a);
        result = high + c;
    } else {
        // A nested read works out the wrap for itself and stores nothing, so the outer read still
        // finds and records it.
        u32 r = ld<u32>(ctx, tb_reader_record);
        u16 c = (u16)ld<u32>(ctx, count_reg);
        result = ld<u64>(ctx, r) + c + (c < ld<u16>(ctx, r + 8) ? 65536 : 0);
    }
    st<s32>(ctx, tb_nesting, ld<s32>(ctx, tb_nesting) - 1);
    ret64(ctx, result);
}

GUEST_FUNCTION_EU(0x0029C928, 0x30, func_0029C928) {
    // The count is discarded; the call matters for keeping the wrap record up to date.
    call(ctx, func_0029C800, self);
    ret(ctx, ld<s64>(ctx, tb_rate) == 1 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0029C970, 0x10, func_0029C970) { ret64(ctx, ld<u64>(ctx, tb_rate)); }
GUEST_FUNCTION_EU(0x0029CAD0, 0x10, func_0029CAD0) { st<u64>(ctx, tb_rate, arg64<0>(ctx)); }
GUEST_FUNCTION_EU(0x0029C958, 0x18, func_0029C958) { jump(ctx, func_0029CAD0); }

GUEST_FUNCTION_EU(0x0029C980, 0x40, func_0029C980) {
    // Multiplying first keeps the fraction: 576 ticks at 576000 a second give 1000 microseconds.
    // The product wraps once the ticks pass about 9.2 million million.
    ret64(ctx, (u64)div64(sfd_mul64((s64)arg64<0>(ctx), 1000000), ld<s64>(ctx, tb_rate)));
}
GUEST_FUNCTION_EU(0x0029C9C0, 0x38, func_0029C9C0) {
    ret64(ctx, (u64)div64(sfd_mul64((s64)arg64<0>(ctx), 1000), ld<s64>(ctx, tb_rate)));
}
GUEST_FUNCTION_EU(0x0029C9F8, 0x28, func_0029C9F8) { ret64(ctx, (u64)div64((s64)arg64<0>(ctx), ld<s64>(ctx, tb_rate))); }

// Takes the low 32 bits as signed, so the float conversions suit spans up to 2147483647 ticks,
// about 62 minutes at 576000 a second.
KV_INLINE f32 time_base_ticks(GuestContext* ctx) { return cvt_s_w(arg<0, s32>(ctx)); }
KV_INLINE f32 time_base_rate(GuestContext* ctx) { return cvt_s_w(ld<s32>(ctx, tb_rate)); }
GUEST_FUNCTION_EU(0x0029CA20, 0x40, func_0029CA20) { ret_f(ctx, fdiv(fmul(time_base_ticks(ctx), 1000000.0f), time_base_rate(ctx))); }
GUEST_FUNCTION_EU(0x0029CA60, 0x40, func_0029CA60) { ret_f(ctx, fdiv(fmul(time_base_ticks(ctx), 1000.0f), time_base_rate(ctx))); }
GUEST_FUNCTION_EU(0x0029CAA0, 0x30, func_0029CAA0) { ret_f(ctx, fdiv(time_base_ticks(ctx), time_base_rate(ctx))); }

GUEST_FUNCTION_EU(0x0029CAE0, 0x20, func_0029CAE0) { jump(ctx, func_00296998); }
GUEST_FUNCTION_EU(0x0029CB00, 0x40, func_0029CB00) { jump(ctx, func_002969B8); }

}  // namespace guest
