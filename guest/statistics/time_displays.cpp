// The Japanese program's time displays of the time screen and the result screen: a time in frames
// shown as minutes, seconds and hundredths, counted from whole milliseconds, the minutes modulo an
// hour.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // draw a number into digit records
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);  // a record's size from its frame
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // sprite rectangle set-up

namespace {

constexpr u32 owner_size = 160;
constexpr u32 owner_slot_show = 168;
constexpr u32 record_vptr = 8, record_slot_width = 100, record_slot_x = 124;
constexpr u32 mode_time = 4;

struct TimeDisplay {
    u32 mode, time, owners, owner, first;
    bool centred;
};

void show_time(GuestContext* ctx, u32 screen, const TimeDisplay& t, u32 ra) {
    if (ld<s32>(ctx, screen + t.mode) != (s32)mode_time) return;
    u32 ms = time_milliseconds(ld_f(ctx, screen + t.time));
    u32 hundredths = (ms % 1000) / 10, seconds = (ms / 1000) % 60, minutes = (ms / 60000) % 60;
    u32 owner = ld<u32>(ctx, screen + t.owners) + owner_size * t.owner;
    u32 r = t.first;
    call(ctx, func_0030E580, ra, owner, r, 2u, hundredths);
    call(ctx, func_0030E580, ra, owner, r + 2, 2u, seconds);
    call(ctx, func_0030E580, ra, owner, r + 4, 2u, minutes);
    for (u32 tens = r + 1; tens <= r + 5; tens += 2) {
        poll(ctx);
        vcall(ctx, owner, 0, owner_slot_show, ra, 0u, tens);
    }
    if (!t.centred) return;
    call(ctx, func_0030F550, ra, owner, 44u, 0u, 0u);
    call(ctx, func_0030F310, ra, owner, 0u);
    u32 record = ld<u32>(ctx, owner + 144);
    vcall(ctx, record, record_vptr, record_slot_width, ra);
    f32 w = ret_f_of(ctx);
    vcall(ctx, record, record_vptr, record_slot_x, ra, fsub(368.0f, fmul(0.5f, w)));
}

}  // namespace

u32 time_milliseconds(f32 frames) {
    f32 ms = fmul(fdiv(frames, 60.0f), 1000.0f);
    if (ms >= 2147483648.0f) return 0x80000000u + (u32)cvt_w_s(fsub(ms, 2147483648.0f));
    return (u32)cvt_w_s(ms);
}

// The time screen: owner 3 of its sprite owners, centred on x = 368.
GUEST_FUNCTION_JP(0x00364A10, 0x280, func_00364A10) { show_time(ctx, arg<0>(ctx), {92, 104, 76, 3, 1, true}, self); }

// The result screen: owner 13 of its sprite owners.
GUEST_FUNCTION_JP(0x00365DF0, 0x210, func_00365DF0) { show_time(ctx, arg<0>(ctx), {96, 116, 80, 13, 2, false}, self); }

}  // namespace guest
