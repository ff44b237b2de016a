// The DVD device's reads: the request that takes the drive request block, the poll that turns
// the block's state into the handle's status through the jump table at 0x4ACD50, the server
// pass, and the stop.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_dvdr_outcomes = 0x004ACD50;
constexpr u32 k_dvdr_null_handle = 0x004ACED8;
constexpr u32 k_dvdr_stop_tries = 655360;

// The four outcomes of a poll, by their offsets in the poll function.
enum DvdOutcome : u32 { DVDR_ERROR = 0x58, DVDR_COMPLETE = 0x68, DVDR_RESET = 0x90, DVDR_RUNNING = 0xA4 };

void dvdr_release(GuestContext* ctx, u32 h, u32 self) {
    call(ctx, func_0025C288, self, DvdFileHandle::block.get(ctx, h));
    DvdFileHandle::block.set(ctx, h, 0);
}
void dvdr_outcome(GuestContext* ctx, u32 h, u32 outcome, u32 self) {
    switch (outcome) {
    case DVDR_ERROR:
        DvdFileHandle::status.set(ctx, h, 3);
        dvdr_release(ctx, h, self);
        break;
    case DVDR_COMPLETE: {
        u32 n = DvdFileHandle::requested.get(ctx, h);
        DvdFileHandle::transferred.set(ctx, h, n);
        DvdFileHandle::position.set(ctx, h, DvdFileHandle::position.get(ctx, h) + n);
        DvdFileHandle::status.set(ctx, h, 1);
        dvdr_release(ctx, h, self);
        break;
    }
    case DVDR_RESET:
        DvdFileHandle::status.set(ctx, h, 0);
        dvdr_release(ctx, h, self);
        break;
    default: break;
    }
}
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
    if (k == 0) {
        DvdFileHandle::status.set(ctx, h, 1);
        ret(ctx, 0);
        return;
    }
    u32 block = call(ctx, func_0025C200, self);
    DvdFileHandle::block.set(ctx, h, block);
    if (block == 0) {
        ret(ctx, 0);
        return;
    }
    s32 remaining = (s32)(DvdFileHandle::sectors.get(ctx, h) - DvdFileHandle::position.get(ctx, h));
    u32 n = (u32)(k < remaining ? k : remaining);
    for (u32 i = 0; i < 3; ++i) st<u8>(ctx, h + DvdFileHandle::mode + i, ld<u8>(ctx, k_dvd_read_mode + i));  // no poll: three bytes
    DvdFileHandle::requested.set(ctx, h, n);
    DvdFileHandle::buffer.set(ctx, h, buffer);
    call(ctx, func_00110098, self, buffer, buffer + n * 2048 - 1);
    u32 sector = ld<u32>(ctx, h + DvdFileHandle::record) + DvdFileHandle::position.get(ctx, h);
    if (call(ctx, func_0025C328, self, block, sector, n, buffer, h + DvdFileHandle::mode) == 0) {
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
        DvdFileHandle::position.set(ctx, h, DvdFileHandle::position.get(ctx, h) + n);
        ret(ctx, n);
        return;
    }
    DvdFileHandle::status.set(ctx, h, 2);
    ret(ctx, n);
}

// The poll, inside lock 2. Its outcomes are also entries of their own, entered with the handle
// in $s0, the lock held and the poll's frame ($s0 at +0, $ra at +8) on the stack; each ends as
// the poll does.
GUEST_FUNCTION_EU(0x0025E620, 0xC8, func_0025E620) {
    if (entry != 0 && entry != self) {
        dvdr_outcome(ctx, reg(ctx, S0), entry - self, self);
        u32 sp = reg(ctx, SP);
        set_reg64(ctx, S0, ld<u64>(ctx, sp + 0));
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 8));
        set_reg64(ctx, SP, reg64(ctx, SP) + 16);
        jump(ctx, func_002691C0);
        return;
    }
    u32 h = arg<0>(ctx);
    if (DvdFileHandle::block.get(ctx, h) == 0) return;
    Frame f(ctx, 16);
    f.save(S0, 0);
    f.save(RA, 8);
    set_reg(ctx, S0, h);
    call(ctx, func_00269148, self);
    u32 s = call(ctx, func_0025C4C8, self, DvdFileHandle::block.get(ctx, h));
    if (s < 10) {
        u32 target = ld<u32>(ctx, k_dvdr_outcomes + 4 * s);
        u32 outcome = target - self;
        if (outcome == DVDR_ERROR || outcome == DVDR_COMPLETE || outcome == DVDR_RESET || outcome == DVDR_RUNNING) {
            dvdr_outcome(ctx, h, outcome, self);
        } else {
            jump_ptr(ctx, target);
            return;
        }
    }
    call(ctx, func_002691C0, self);
}
GUEST_ENTRY_EU(0x0025E678, func_0025E620);
GUEST_ENTRY_EU(0x0025E688, func_0025E620);
GUEST_ENTRY_EU(0x0025E6B0, func_0025E620);
GUEST_ENTRY_EU(0x0025E6C4, func_0025E620);

GUEST_FUNCTION_EU(0x0025E6E8, 0x78, func_0025E6E8) {
    if (call(ctx, func_00269CD0, self, k_dvd_busy) == 0) return;
    for (u32 i = 0; i < DvdFileHandle::count; ++i) {
        poll(ctx);
        u32 h = DvdFileHandle::pool + DvdFileHandle::size * i;
        if (DvdFileHandle::in_use.get(ctx, h) == 1) call(ctx, func_0025E620, self, h);
    }
    st<u32>(ctx, k_dvd_busy, 0);
}

GUEST_FUNCTION_EU(0x0025EDD8, 0xE8, func_0025EDD8) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        call(ctx, func_0025E548, self, 0u, k_dvdr_null_handle);
        return;
    }
    if ((u8)DvdFileHandle::status.get(ctx, h) < 2) return;
    if (DvdFileHandle::block.get(ctx, h) != 0) call(ctx, func_0025C728, self, DvdFileHandle::block.get(ctx, h));
    for (u32 tries = 0;;) {
        poll(ctx);
        call(ctx, func_0025CCA8, self);
        call(ctx, func_0025E6E8, self);
        if ((s32)call(ctx, func_0025EEC0, self, h) != 2) break;
        if (++tries >= k_dvdr_stop_tries) {
            call(ctx, func_0024E8D0, self, 0x004ACF38u);
            break;
        }
    }
    DvdFileHandle::transferred.set(ctx, h, 0);
    DvdFileHandle::status.set(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x0025E5D0, 0x50, func_0025E5D0) {
    for (u32 i = 0; i < DvdFileHandle::count; ++i) {
        poll(ctx);
        u32 h = DvdFileHandle::pool + DvdFileHandle::size * i;
        if (DvdFileHandle::in_use.get(ctx, h) == 1 && DvdFileHandle::status.get(ctx, h) == 2) {
            ret(ctx, 1);
            return;
        }
    }
    ret(ctx, 0);
}

}  // namespace guest
