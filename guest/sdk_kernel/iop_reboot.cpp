// IOP reboot and synchronisation: the request to reboot the IOP with a path, and the check that
// tells when the IOP is back (running the IOP reset callbacks).
#include "guest/sdk_kernel/sif.h"
#include "runtime/log.h"

namespace guest {

namespace {
constexpr DataAddr iop_reboot_console_open = 0x003D67D0;  // the console output flag
constexpr DataAddr iop_reboot_prefix = 0x00416630;        // the request's prefix string
constexpr DataAddr iop_reboot_too_long = 0x00416640;      // format of the message for a path that does not fit
constexpr u32 iop_reboot_buffer_size = 80;
}  // namespace

// The console output is reopened at its next use. $v0 keeps the upper half of the flag's
// address as the store's base register.
GUEST_FUNCTION(0x0010FAE0, 0x10, func_0010FAE0) {
    u32 flag = iop_reboot_console_open;
    st<u32>(ctx, flag, 0);
    ret(ctx, (flag + 0x8000) & 0xFFFF0000);
}

// 1 when the IOP has finished its reboot, after the reset callbacks ran with event 1; 0 while
// it has not. The caller loops.
GUEST_FUNCTION(0x00117C98, 0x50, sceSifSyncIop, "func_00117C98") {
    if (!(call(ctx, func_0010FA70, self, k_sif_reg_status) & 0x40000)) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0010FAE0, self);
    call(ctx, func_0011A810, self, 1u, 1u);
    call(ctx, func_0011A810, self, 0u, 1u);
    ret(ctx, 1);
}

// Ask for an IOP reboot with a path: the reset command's result (1 sent, 0 refused), or 0 when
// the path is too long. The RPC and command layers are shut down first.
GUEST_FUNCTION(0x00117CE8, 0x110, sceSifRebootIop, "func_00117CE8") {
    u32 path = arg<0>(ctx);
    u32 n = call(ctx, strlen, self, path) + 11;
    if (n > iop_reboot_buffer_size) {
        call(ctx, func_00111888, self, iop_reboot_too_long, path);
        ret(ctx, 0);
        return;
    }
    call(ctx, func_001120C0, self, 0u);
    call(ctx, func_00112260, self);

    Frame f(ctx, 0x70);
    u32 buffer = f.at(0x10);
    u32 at = 0;
    bool cut = false;
    auto append = [&](u32 text) {
        for (u8 c; (c = ld<u8>(ctx, text++)) != 0;) {
            poll(ctx);
            if (at == iop_reboot_buffer_size - 1) {
                cut = true;
                return;
            }
            st<u8>(ctx, buffer + at++, c);
        }
    };
    append(iop_reboot_prefix);
    append(path);
    st<u8>(ctx, buffer + at, 0);
    if (cut) {
        // The length check leaves room for a prefix of 10 characters; a longer one would run
        // past the buffer.
        static u32 told;
        if (!told++) log_line("sif", "IOP reboot request longer than %u characters: cut", iop_reboot_buffer_size - 1);
    }
    ret(ctx, call(ctx, func_00117B18, self, buffer, 0u));
}

}  // namespace guest
