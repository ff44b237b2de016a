// What the DVD device and the IOP file device share over their handle pools: the highest free
// record, the busy scan, the poll of a handle's drive request through a jump table, the server
// pass, the stop's wait and the device's name comparison.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// The poll's outcomes, by their offsets in the poll function.
enum DeviceOutcome : u32 { DEVICE_ERROR = 0x58, DEVICE_COMPLETE = 0x68, DEVICE_RESET = 0x90, DEVICE_RUNNING = 0xA4 };

void device_release(GuestContext* ctx, u32 h, const DevicePool& p, u32 self) {
    call(ctx, func_0025C288, self, ld<u32>(ctx, h + p.block));
    st<u32>(ctx, h + p.block, 0);
}

void device_outcome(GuestContext* ctx, u32 h, u32 outcome, const DevicePool& p, u32 self) {
    switch (outcome) {
    case DEVICE_ERROR:
        st<s8>(ctx, h + 2, 3);
        device_release(ctx, h, p, self);
        break;
    case DEVICE_COMPLETE: {
        u32 n = ld<u32>(ctx, h + p.requested);
        st<u32>(ctx, h + p.transferred, n);
        st<u32>(ctx, h + p.position, ld<u32>(ctx, h + p.position) + n);
        st<s8>(ctx, h + 2, 1);
        device_release(ctx, h, p, self);
        break;
    }
    case DEVICE_RESET:
        st<s8>(ctx, h + 2, 0);
        device_release(ctx, h, p, self);
        break;
    default: break;
    }
}
}  // namespace

u32 device_highest_free(GuestContext* ctx, const DevicePool& p) {
    u32 found = 0;
    for (u32 i = 0; i < p.count; ++i) {
        poll(ctx);
        u32 h = p.pool + p.size * i;
        if (ld<u8>(ctx, h) == 0) found = h;
    }
    return found;
}

bool device_any_busy(GuestContext* ctx, const DevicePool& p) {
    for (u32 i = 0; i < p.count; ++i) {
        poll(ctx);
        u32 h = p.pool + p.size * i;
        if (ld<u8>(ctx, h) == 1 && ld<s8>(ctx, h + 2) == 2) return true;
    }
    return false;
}

// The poll, inside lock 2. Its outcomes are also entries of their own, entered with the handle
// in $s0, the lock held and the poll's frame ($s0 at +0, $ra at +8) on the stack; each ends as
// the poll does.
void device_poll(GuestContext* ctx, u32 entry, u32 self, const DevicePool& p) {
    if (entry != 0) {
        device_outcome(ctx, reg(ctx, S0), entry - self, p, self);
        u32 sp = reg(ctx, SP);
        set_reg64(ctx, S0, ld<u64>(ctx, sp + 0));
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 8));
        set_reg64(ctx, SP, reg64(ctx, SP) + 16);
        jump(ctx, func_002691C0);
        return;
    }
    u32 h = arg<0>(ctx);
    if (ld<u32>(ctx, h + p.block) == 0) return;
    Frame f(ctx, 16);
    f.save(S0, 0);
    f.save(RA, 8);
    set_reg(ctx, S0, h);
    call(ctx, func_00269148, self);
    u32 s = call(ctx, func_0025C4C8, self, ld<u32>(ctx, h + p.block));
    if (s < 10) {
        u32 target = ld<u32>(ctx, p.outcomes + 4 * s);
        u32 outcome = target - self;
        if (outcome == DEVICE_ERROR || outcome == DEVICE_COMPLETE || outcome == DEVICE_RESET || outcome == DEVICE_RUNNING) {
            device_outcome(ctx, h, outcome, p, self);
        } else {
            jump_ptr(ctx, target);
            return;
        }
    }
    call(ctx, func_002691C0, self);
}

// The server pass, not re-entered: its busy word is taken by the test-and-set.
void device_server_pass(GuestContext* ctx, const DevicePool& p, GuestFunction device_poll_fn, u32 self) {
    if (call(ctx, func_00269CD0, self, p.busy) == 0) return;
    for (u32 i = 0; i < p.count; ++i) {
        poll(ctx);
        u32 h = p.pool + p.size * i;
        if (ld<u8>(ctx, h) == 1) call(ctx, device_poll_fn, self, h);
    }
    st<u32>(ctx, p.busy, 0);
}

// The stop's wait: the drive layer's pass and the device's, until the handle is not busy or
// the tries run out (then the message); the handle ends idle either way.
void device_stop_wait(GuestContext* ctx, u32 h, const DevicePool& p, const DeviceStop& s, u32 self) {
    if (ld<u32>(ctx, h + p.block) != 0) call(ctx, func_0025C728, self, ld<u32>(ctx, h + p.block));
    for (u32 tries = 0;;) {
        poll(ctx);
        call(ctx, func_0025CCA8, self);
        call(ctx, s.server_pass, self);
        if ((s32)call(ctx, s.status, self, h) != 2) break;
        if (++tries > s.limit) {
            call(ctx, func_0024E8D0, self, s.message);
            break;
        }
        if (s.delay) call(ctx, s.delay, self);
    }
    st<u32>(ctx, h + p.transferred, 0);
    st<s8>(ctx, h + 2, 0);
}

// Two names equal in length whose characters are equal pair by pair under the device's
// character comparison (0 when equal).
bool device_names_equal(GuestContext* ctx, u32 a, u32 b, GuestFunction compare, u32 self) {
    u32 n = call(ctx, strlen, self, a);
    if (n != call(ctx, strlen, self, b)) return false;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (call(ctx, compare, self, (u32)ld<u8>(ctx, a + i), (u32)ld<u8>(ctx, b + i)) != 0) return false;
    }
    return true;
}

}  // namespace guest
