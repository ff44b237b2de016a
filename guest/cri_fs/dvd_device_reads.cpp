// The DVD device's reads: the request that takes the drive request block, the poll that turns
// the block's state into the handle's status through the jump table at 0x4ACD50, the server
// pass, and the stop.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Starts sector reads on a handle and follows them to their end. func_0025EC30 takes the drive
// request block, issues the request and leaves the handle at status 2; the server pass
// func_0025E6E8 then works with func_0025E620 as its poll, and func_0025EDD8 stops a read early.
// With k_dvd_sync at 1 a read does not depend on the server pass: it waits inside the call and
// sets status 1 itself.
constexpr u32 k_dvdr_null_handle = 0x004ACED8;
}  // namespace

GUEST_FUNCTION_EU(0x0025EC30, 0x1A8, func_0025EC30) {
    u32 h = arg<0>(ctx), buffer = arg<2>(ctx);
    s32 k = arg<1, s32>(ctx);
    if (h == 0) {
        call(ctx, func_0025E548, self, 0u, k_dvdr_null_handle);
        ret(ctx, 0);
        return;
    }
    if (k < 0) {
        call(ctx, func_0025E548, self, h, 0x004ACEF0u);
        ret(ctx, 0);
        return;
    }
    if (buffer == 0) {
        call(ctx, func_0025E548, self, h, 0x004ACF10u);
        ret(ctx, 0);
        return;
    }
    if (DvdFileHandle::status.get(ctx, h) == 2) {
        ret(ctx, 0);
        return;
    }
    // A read of no sectors counts as finished at once and does not take the request block.
    if (k == 0) {
        DvdFileHandle::status.set(ctx, h, 1);
        ret(ctx, 0);
        return;
    }
    u32 block = call(ctx, func_0025C200, self);
    DvdFileHandle::block.set(ctx, h, block);
    // No block was given, so the status stays as it was and the caller can try again.
    if (block == 0) {
        ret(ctx, 0);
        return;
    }
    s32 remaining = (s32)(DvdFileHandle::sectors.get(ctx, h) - DvdFileHandle::position.get(ctx, h));
    // Clipped to what is left of the file: at position 2 of 3 sectors, a request for 4 reads 1.
    u32 n = (u32)(k < remaining ? k : remaining);
    for (u32 i = 0; i < 3; ++i) st<u8>(ctx, h + DvdFileHandle::mode + i, ld<u8>(ctx, k_dvd_read_mode + i));  // no poll: three bytes
    DvdFileHandle::requested.set(ctx, h, n);
    DvdFileHandle::buffer.set(ctx, h, buffer);
    call(ctx, func_00110098, self, buffer, buffer + n * 2048 - 1);
    u32 sector = ld<u32>(ctx, h + DvdFileHandle::record) + DvdFileHandle::position.get(ctx, h);
    if (call(ctx, func_0025C328, self, block, sector, n, buffer, h + DvdFileHandle::mode) == 0) {
        // The block is given back here, as no read is running that would lead to its release
        // later.
        call(ctx, func_0025C288, self, block);
        DvdFileHandle::block.set(ctx, h, 0);
        ret(ctx, 0);
        return;
    }
    if (ld<u32>(ctx, k_dvd_sync) == 1) {
        call(ctx, func_00122F20, self, 0u);
        call(ctx, func_0025CDB8, self);
        call(ctx, func_0025CCA8, self);
        call(ctx, func_0025C5F8, self, block);
        call(ctx, func_0025C288, self, block);
        DvdFileHandle::block.set(ctx, h, 0);
        DvdFileHandle::transferred.set(ctx, h, n);
        DvdFileHandle::status.set(ctx, h, 1);
        // Moves on by the sectors read, so the next read continues where this one ended.
        DvdFileHandle::position.set(ctx, h, DvdFileHandle::position.get(ctx, h) + n);
        ret(ctx, n);
        return;
    }
    DvdFileHandle::status.set(ctx, h, 2);
    ret(ctx, n);
}

// The poll of a handle's drive request; its outcomes are entries of their own.
GUEST_FUNCTION_EU(0x0025E620, 0xC8, func_0025E620) { device_poll(ctx, entry, self, k_dvd_pool); }
GUEST_ENTRY_EU(0x0025E678, func_0025E620);
GUEST_ENTRY_EU(0x0025E688, func_0025E620);
GUEST_ENTRY_EU(0x0025E6B0, func_0025E620);
GUEST_ENTRY_EU(0x0025E6C4, func_0025E620);

GUEST_FUNCTION_EU(0x0025E6E8, 0x78, func_0025E6E8) { device_server_pass(ctx, k_dvd_pool, func_0025E620, self); }

GUEST_FUNCTION_EU(0x0025EDD8, 0xE8, func_0025EDD8) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        call(ctx, func_0025E548, self, 0u, k_dvdr_null_handle);
        return;
    }
    if ((u8)DvdFileHandle::status.get(ctx, h) < 2) return;
    device_stop_wait(ctx, h, k_dvd_pool, {func_0025E6E8, func_0025EEC0, nullptr, 0x9FFFF, 0x004ACF38}, self);
}

GUEST_FUNCTION_EU(0x0025E5D0, 0x50, func_0025E5D0) { ret(ctx, device_any_busy(ctx, k_dvd_pool) ? 1 : 0); }

}  // namespace guest
