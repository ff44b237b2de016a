// The entries through which the guest's standard library reaches the system: the heap break,
// the process-end request, descriptor queries and entries that only fail. Read and write are in
// debug_channel.cpp and console_output.cpp.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

namespace {
constexpr DataAddr libsys_break = 0x003D67D4;
constexpr u32 libsys_enomem = 12, libsys_eio = 5;

void libsys_set_errno(GuestContext* ctx, u32 value, u32 ra) { st<u32>(ctx, call(ctx, func_001254D0, ra), value); }

void libsys_fail(GuestContext* ctx) { ret(ctx, 0xFFFFFFFFu); }
void libsys_fail_io(GuestContext* ctx, u32 ra) {
    libsys_set_errno(ctx, libsys_eio, ra);
    ret(ctx, 0xFFFFFFFFu);
}
}  // namespace

// The heap break ($a0 a signed increment): the previous break, or -1 with error number 12 when
// the new break would pass the kernel's heap end. Interrupts are off around it.
GUEST_FUNCTION(0x0010FD60, 0xB0, func_0010FD60) {
    u32 increment = arg<0>(ctx);
    bool were_on = interrupts_enabled(ctx);
    if (were_on) {
        ee_disable_interrupts(ctx);
        while (interrupts_enabled(ctx)) {
            poll(ctx);
            ee_disable_interrupts(ctx);
        }
    }
    u32 old = ld<u32>(ctx, libsys_break);
    u32 wanted = old + increment;
    u32 end = call(ctx, func_0010F640, self);
    u32 result;
    if (end < wanted) {
        libsys_set_errno(ctx, libsys_enomem, self);
        result = 0xFFFFFFFFu;
    } else {
        st<u32>(ctx, libsys_break, wanted);
        result = old;
    }
    if (were_on) ee_enable_interrupts(ctx);
    ret(ctx, result);
}

// File status: a character device.
GUEST_FUNCTION(0x0010FE18, 0x18, func_0010FE18) {
    u32 record = arg<1>(ctx);
    st<u64>(ctx, record + 72, 0);
    st<u32>(ctx, record + 4, 0x2000);
    ret(ctx, 0);
}

GUEST_FUNCTION(0x0010FE10, 0x8, func_0010FE10) { ret(ctx, 1); }  // every descriptor is a terminal
GUEST_FUNCTION(0x0010FE30, 0x8, func_0010FE30) { ret(ctx, 1); }

GUEST_FUNCTION(0x0010FD48, 0x8, func_0010FD48) { libsys_fail(ctx); }
GUEST_FUNCTION(0x0010FD50, 0x8, func_0010FD50) { libsys_fail(ctx); }
GUEST_FUNCTION(0x0010FD58, 0x8, func_0010FD58) { libsys_fail(ctx); }  // seek
GUEST_FUNCTION(0x0010FD20, 0x28, func_0010FD20) { libsys_fail_io(ctx, self); }
GUEST_FUNCTION(0x0010FE60, 0x28, func_0010FE60) { libsys_fail_io(ctx, self); }
GUEST_FUNCTION(0x0010FE88, 0x28, func_0010FE88) { libsys_fail_io(ctx, self); }

// The process-end request: with $a0 = 1 the program ends with the status in $a1.
GUEST_FUNCTION(0x0010FE38, 0x28, func_0010FE38) {
    if (arg<0>(ctx) == 1) call(ctx, func_00118D48, self, arg<1>(ctx));
    ret(ctx, 0);
}

}  // namespace guest
