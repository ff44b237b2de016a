// IOP reboot and synchronisation: the request to reboot the IOP with a path, and the check that
// tells when the IOP is back (running the IOP reset callbacks).
#include "guest/sdk_kernel/sif.h"
#include "runtime/log.h"

namespace guest {

namespace {
// Data of this file in both releases.
struct IopRebootData {
    u32 console_open;  // the console output flag
    u32 prefix;        // the request's prefix string
    u32 too_long;      // format of the message for a path that does not fit
};
constexpr IopRebootData iop_reboot_data[2] = {
    {0x3D67D0, 0x416630, 0x416640},
    {0x3DCF50, 0x41D030, 0x41D040},
};
KV_INLINE const IopRebootData& iop_reboot() { return iop_reboot_data[is_jp() ? 1 : 0]; }

constexpr u32 iop_reboot_buffer_size = 80;
}  // namespace

// The console output is reopened at its next use. $v0 keeps the upper half of the flag's
// address as the store's base register.
GUEST_FUNCTION(0x0010FAE0, 0x10, func_0010FAE0) {
    u32 flag = iop_reboot().console_open;
    st<u32>(ctx, flag, 0);
    ret(ctx, (flag + 0x8000) & 0xFFFF0000);
}

// 1 when the IOP has finished its reboot, after the reset callbacks ran with event 1; 0 while
// it has not. The caller loops.
GUEST_FUNCTION(0x00117C98, 0x50, sceSifSyncIop, "func_00117C98") {
    if (!(call(ctx, func_0010FA70, 0x00117C98, k_sif_reg_status) & 0x40000)) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0010FAE0, 0x00117C98);
    call(ctx, func_0011A810, 0x00117C98, 1u, 1u);
    call(ctx, func_0011A810, 0x00117C98, 0u, 1u);
    ret(ctx, 1);
}

// Ask for an IOP reboot with a path: the reset command's result (1 sent, 0 refused), or 0 when
// the path is too long. The RPC and command layers are shut down first.
GUEST_FUNCTION(0x00117CE8, 0x110, sceSifRebootIop, "func_00117CE8") {
    const IopRebootData& d = iop_reboot();
    u32 path = arg<0>(ctx);
    u32 n = call(ctx, strlen, 0x00117CE8, path) + 11;
    if (n > iop_reboot_buffer_size) {
        call(ctx, func_00111888, 0x00117CE8, d.too_long, path);
        ret(ctx, 0);
        return;
    }
    call(ctx, func_001120C0, 0x00117CE8, 0u);
    call(ctx, func_00112260, 0x00117CE8);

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
    append(d.prefix);
    append(path);
    st<u8>(ctx, buffer + at, 0);
    if (cut) {
        // The length check leaves room for a prefix of 10 characters; a longer one would run
        // past the buffer.
        static u32 told;
        if (!told++) log_line("sif", "IOP reboot request longer than %u characters: cut", iop_reboot_buffer_size - 1);
    }
    ret(ctx, call(ctx, func_00117B18, 0x00117CE8, buffer, 0u));
}

}  // namespace guest
