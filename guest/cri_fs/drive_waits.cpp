// The drive layer's waits for a read, its short queries, the switches that put its steps
// under lock kind 4, the read-mode override and its status report.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Lets callers wait for the block's read, ask how it stands and change the drive layer's settings.
// The main wait, func_0025C5F8, takes the same busy word as the server pass, so the two do not
// normally work on the block together; it then waits by the read's kind and sets the final state
// itself. The queries read shared words or ask the drive without changing the block's state. The
// lock and error-check switches are stored only after a wait on the busy word, because a pass
// reads them more than once.
constexpr u32 k_wait_block = DriveRequestBlock::address;
constexpr u32 k_wait_busy = 0x003FA5C4;
constexpr u32 k_wait_busy_count = 0x003FA5D8;
constexpr u32 k_wait_in_error_query = 0x003FA5DC;
constexpr u32 k_wait_ended = 0x003FA5E4;
constexpr u32 k_wait_busy_limit = 425984000;
constexpr s32 k_wait_take_tries = 1000;
constexpr s32 k_wait_status_tries = 36864;

KV_INLINE void wait_progress(GuestContext* ctx, u32 code, u32 self) { call(ctx, func_0025D130, self, code); }

// The lock-kind switches: after the busy word was seen free, the low byte sign-extended.
void wait_set_switch(GuestContext* ctx, u32 word, u32 self) {
    // Taken before the call, which may reuse the argument registers. Only the low byte counts:
    // 0x101 gives 1, 0x100 gives 0 and 0xFF gives -1. The lock switches work only at exactly 1,
    // while the error check is on for a nonzero value.
    s32 value = (s8)arg<0>(ctx);
    // This wait has a limit; if it runs out, the switch is stored all the same.
    call(ctx, func_0025CDB8, self);
    st<s32>(ctx, word, value);
}
}  // namespace

// The wait for a read: takes the busy word (giving up after 1000 tries), waits in the way of
// the read's kind and marks the read finished. A wait that never owned the busy word leaves
// it alone at its end: it may belong to a pass still at work on the block.
GUEST_FUNCTION_EU(0x0025C5F8, 0x110, func_0025C5F8) {
    u32 block = arg<0>(ctx);
    bool owned = false;
    for (s32 tries = 0; tries < k_wait_take_tries; ++tries) {
        poll(ctx);
        // The test and the store below must not be split, or a pass could take the word between
        // them. The pair is closed on both paths, and before the delay, so that the owner can go
        // on and free the word.
        call(ctx, func_00269118, self);
        if (ld<s32>(ctx, k_wait_busy) != 1) {
            st<s32>(ctx, k_wait_busy, 1);
            call(ctx, func_00269130, self);
            owned = true;
            break;
        }
        call(ctx, func_00269130, self);
        call(ctx, func_0025C4D0, self);
    }
    // Only a read already started is waited for. One still in state 1 returns at once, so a pass
    // must have started it first.
    if (DriveRequestBlock::state.get(ctx, block) == 2) {
        if (DriveRequestBlock::kind.get(ctx, k_wait_block) == 1) call(ctx, func_0025C500, self, block);
        if (DriveRequestBlock::kind.get(ctx, k_wait_block) == 2) call(ctx, func_0025C528, self, block);
        // func_0025C528 reports a failed query by setting state 9, which must not be overwritten
        // with 3.
        if (DriveRequestBlock::state.get(ctx, block) != 9) {
            DriveRequestBlock::state.set(ctx, block, 3);
            st<s32>(ctx, k_wait_ended, ld<s32>(ctx, k_wait_ended) + 1);
        }
    }
    if (owned) {
        st<s32>(ctx, k_wait_busy, 0);
    } else {
        static u32 told;
        // The counter lets the message out once per run; later cases stay silent.
        if (!told++) log_line("cri", "drive layer: a wait never owned the busy word; it leaves it to its owner");
    }
}

GUEST_FUNCTION_EU(0x0025C708, 0x20, func_0025C708) { call(ctx, func_0025C5F8, self, k_wait_block); }

// Argument 0 makes the drive call wait until the drive is done; the queries pass 1 to ask without
// waiting.
GUEST_FUNCTION_EU(0x0025C500, 0x28, func_0025C500) {
    wait_progress(ctx, 0x1300, self);
    call(ctx, func_00122F20, self, 0u);
    wait_progress(ctx, 0x1301, self);
}

// The file-server wait: the status request until the server reports the read ended.
GUEST_FUNCTION_EU(0x0025C528, 0xD0, func_0025C528) {
    u32 block = arg<0>(ctx);
    Frame f(ctx, 16);
    u32 status = f.at(0);
    // Starting at 1 makes the loop send at least one request; after that, the server's answer
    // decides.
    st<u32>(ctx, status, 1);
    s32 tries = 0;
    while (ld<u32>(ctx, status) == 1) {
        poll(ctx);
        wait_progress(ctx, 0x1100, self);
        s32 r = (s32)call(ctx, func_0025D3C8, self, DriveRequestBlock::descriptor.get(ctx, block), 1u, status);
        wait_progress(ctx, 0x1101, self);
        if (r < 0) {
            DriveRequestBlock::error.set(ctx, block, r);
            DriveRequestBlock::state.set(ctx, block, 9);
            return;
        }
        ++tries;
        call(ctx, func_0025C4D0, self);
        // The test follows the increment, so the wait gives up after 36865 requests.
        if (tries > k_wait_status_tries) {
            call(ctx, func_00111888, self, 0x004AC7B0u);
            return;
        }
    }
}

// A short delay between tries: 511 polls and no other effect.
GUEST_FUNCTION_EU(0x0025C4D0, 0x30, func_0025C4D0) {
    for (u32 i = 0; i < 511; ++i) {
        poll(ctx);
    }
}

// Watches the busy word without taking it, so another owner may take it right after the return.
// The count is kept in guest memory and restarts at 0 with each call.
GUEST_FUNCTION_EU(0x0025CDB8, 0x68, func_0025CDB8) {
    st<u32>(ctx, k_wait_busy_count, 0);
    while (ld<s32>(ctx, k_wait_busy) == 1) {
        poll(ctx);
        u32 n = ld<u32>(ctx, k_wait_busy_count) + 1;
        st<u32>(ctx, k_wait_busy_count, n);
        if (n > k_wait_busy_limit) {
            call(ctx, func_00111888, self, 0x004AC8B8u);
            return;
        }
    }
}

// Queries.
GUEST_FUNCTION_EU(0x0025C4C8, 0x8, func_0025C4C8) { ret(ctx, (u32)(s32)ld<s8>(ctx, arg<0>(ctx) + 2)); }
GUEST_FUNCTION_EU(0x0025CC98, 0x10, func_0025CC98) { ret(ctx, ld<u32>(ctx, k_wait_busy)); }
GUEST_FUNCTION_EU(0x0025CD98, 0x10, func_0025CD98) { ret(ctx, (u32)(s32)ld<s8>(ctx, k_wait_block + 1)); }
// A new request does not reset this code, so read it together with the state.
GUEST_FUNCTION_EU(0x0025CDA8, 0x10, func_0025CDA8) { ret(ctx, (u32)DriveRequestBlock::error.get(ctx, k_wait_block)); }
GUEST_FUNCTION_EU(0x0025D110, 0x10, func_0025D110) { ret(ctx, ld<u32>(ctx, k_wait_ended)); }
GUEST_FUNCTION_EU(0x0025D120, 0x10, func_0025D120) { ret(ctx, ld<u32>(ctx, 0x003FA5E0)); }
GUEST_FUNCTION_EU(0x0025D150, 0x10, func_0025D150) { ret(ctx, ld<u32>(ctx, 0x003FA5F4)); }
// Returns only the low byte, which is also the part the read step uses: a stored 0x102 comes back
// as 2.
GUEST_FUNCTION_EU(0x0025C8C0, 0x10, func_0025C8C0) { ret(ctx, ld<u8>(ctx, 0x003FA604)); }
GUEST_FUNCTION_EU(0x0025C8D0, 0x10, func_0025C8D0) { ret(ctx, ld<u32>(ctx, 0x003FA600)); }

GUEST_FUNCTION_EU(0x0025CF10, 0x40, func_0025CF10) {
    wait_progress(ctx, 0x2300, self);
    u32 r = call(ctx, func_00122F20, self, 1u);
    wait_progress(ctx, 0x2301, self);
    ret(ctx, r);
}

// Answers 1 while the server reports the read as unfinished. 0 covers three cases: no read in
// state 2, a failed query, and a finished read. The state stays as it is; only a pass or a wait
// moves it on.
GUEST_FUNCTION_EU(0x0025CF50, 0xA0, func_0025CF50) {
    if (DriveRequestBlock::state.get(ctx, k_wait_block) != 2) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 16);
    u32 status = f.at(0);
    call(ctx, func_00269118, self);
    wait_progress(ctx, 0x2400, self);
    s32 r = (s32)call(ctx, func_0025D3C8, self, DriveRequestBlock::descriptor.get(ctx, k_wait_block), 1u, status);
    u32 result;
    if (r < 0) {
        wait_progress(ctx, 0x2401, self);
        result = 0;
    } else {
        wait_progress(ctx, 0x2402, self);
        result = ld<u32>(ctx, status) != 0 ? 1 : 0;
    }
    call(ctx, func_00269130, self);
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x0025CFF0, 0x50, func_0025CFF0) {
    s8 kind = ld<s8>(ctx, k_wait_block + 1);
    if (kind == 1) {
        // Doubling keeps the kinds apart: a busy CD query of 1 becomes 2, while a running
        // file-server read gives 1.
        ret(ctx, 2 * call(ctx, func_0025CF10, self));
    } else if (kind == 2) {
        ret(ctx, call(ctx, func_0025CF50, self));
    } else {
        ret(ctx, 0);
    }
}

// Settings.
GUEST_FUNCTION_EU(0x0025C8A0, 0x10, func_0025C8A0) { st<u32>(ctx, 0x003FA604, arg<0>(ctx)); }
// The override takes effect only at exactly 1, and the step reads it when it starts a read, so one
// already under way keeps its mode.
GUEST_FUNCTION_EU(0x0025C8B0, 0x10, func_0025C8B0) { st<u32>(ctx, 0x003FA600, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0025CE20, 0x38, func_0025CE20) { wait_set_switch(ctx, 0x003FA5C8, self); }
// func_0025D1B0 writes this word too and copies it to the switch the file-server wrappers test.
// This setter leaves that copy alone, so it changes the lock around the step only.
GUEST_FUNCTION_EU(0x0025CE58, 0x38, func_0025CE58) { wait_set_switch(ctx, 0x003FA5CC, self); }
GUEST_FUNCTION_EU(0x0025CE90, 0x38, func_0025CE90) { wait_set_switch(ctx, 0x003FA5D0, self); }
GUEST_FUNCTION_EU(0x0025CEC8, 0x38, func_0025CEC8) { wait_set_switch(ctx, 0x003FA5D4, self); }
// Forces the failed state from outside. The steps act only on states 1 and 2, so they stop polling
// the read, and the block accepts a new request. The stored error code is not changed.
GUEST_FUNCTION_EU(0x0025CF00, 0x10, func_0025CF00) { DriveRequestBlock::state.set(ctx, k_wait_block, 9); }

GUEST_FUNCTION_EU(0x0025D040, 0xD0, func_0025D040) {
    call(ctx, func_00111888, self, 0x004AC8E8u);
    call(ctx, func_00111888, self, 0x004AC8F8u, ld<u32>(ctx, k_wait_busy));
    call(ctx, func_00111888, self, 0x004AC918u, ld<u32>(ctx, k_wait_in_error_query));
    call(ctx, func_00111888, self, 0x004AC938u, (u32)DriveRequestBlock::state.get(ctx, k_wait_block));
    u32 kind = DriveRequestBlock::kind.get(ctx, k_wait_block);
    if (kind == 1) call(ctx, func_00111888, self, 0x004AC958u, kind);
    if (kind == 2) call(ctx, func_00111888, self, 0x004AC978u, kind);
    // This is a live query, not a stored value. For a CD read, or a file-server read in state 2,
    // it overwrites the two kept progress codes, so fetch those before calling the report if they
    // matter.
    u32 r = call(ctx, func_0025CFF0, self);
    call(ctx, func_00111888, self, 0x004AC998u, r);
    ret(ctx, 0);
}

}  // namespace guest
