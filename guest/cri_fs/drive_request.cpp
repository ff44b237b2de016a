// The drive layer's one read request block: taking and releasing it, the CD-library and
// file-server read requests, the stop request and the server pass that advances a read
// through its steps. Every drive or file-server call is bracketed by progress codes.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Carries one read at a time through a single shared block, whose state goes from 0 (free for a
// request) to 1 (recorded), 2 (under way) and then 3 (finished) or 9 (failed). The request
// functions only record what to read. The pass, func_0025CCA8, must be called again and again: it
// picks the step for the block's kind, and that step starts the read and polls it. A stop is also
// only flagged, and the next step carries it out. Bookkeeping on the block runs inside the
// func_00269148/func_002691C0 pair, while the busy word keeps passes, waits and the drive command
// apart.
constexpr u32 k_drv_block = DriveRequestBlock::address;
// 1 while a pass, a wait or the drive command func_0025D288 owns the drive layer, 0 when free. The
// other files name the same address k_fs_busy and k_wait_busy, so the three constants must stay
// equal.
constexpr u32 k_drv_busy = 0x003FA5C4;
constexpr u32 k_drv_lock_step1 = 0x003FA5C8;
constexpr u32 k_drv_lock_step2 = 0x003FA5CC;
constexpr u32 k_drv_lock_error = 0x003FA5D0;
constexpr u32 k_drv_check_errors = 0x003FA5D4;
constexpr u32 k_drv_in_error_query = 0x003FA5DC;
constexpr u32 k_drv_started = 0x003FA5E0;
// Counts reads that finished, were aborted or were completed by a wait. A file-server read that
// fails in its request or its status query is not counted, so started minus ended is not an exact
// number of running reads.
constexpr u32 k_drv_ended = 0x003FA5E4;
constexpr u32 k_drv_takes = 0x003FA5E8;
constexpr u32 k_drv_releases = 0x003FA5EC;
constexpr u32 k_drv_previous_code = 0x003FA5F0;
constexpr u32 k_drv_current_code = 0x003FA5F4;
constexpr u32 k_drv_mode_override = 0x003FA600;
constexpr u32 k_drv_mode_value = 0x003FA604;
constexpr u32 k_drv_step1_table = 0x004AC860;
constexpr u32 k_drv_step2_table = 0x004AC890;

// The load and the store are separate, so two increments that overlap would count once; callers
// rely on the lock or the busy word they hold.
KV_INLINE void drv_count(GuestContext* ctx, u32 word) { st<s32>(ctx, word, ld<s32>(ctx, word) + 1); }
KV_INLINE void drv_progress(GuestContext* ctx, u32 code, u32 self) { call(ctx, func_0025D130, self, code); }
// States in which the block has no read pending: 0, 3 and 9. In 1 or 2 a new request would
// overwrite fields the step still uses.
KV_INLINE bool drv_accepts(u32 state) { return state == 0 || state == 3 || state == 9; }

// Where the stop dispatch of a step goes, from its entry or from the state's table word.
enum DrvStop { DRV_NONE, DRV_ABORT, DRV_RESET, DRV_DONE, DRV_JUMPED };
// Picks the stop action in two ways. A nonzero entry names it directly, by its offset from the
// step's own address; otherwise a pending stop looks up the word for the current state in the
// step's table, so state 2 reads the word at table + 8. DRV_NONE means carry on with the normal
// step.
DrvStop drv_stop_stage(GuestContext* ctx, u32 block, u32 entry, u32 self, u32 table, u32 abort, u32 reset, u32 done) {
    if (entry == self + abort) return DRV_ABORT;
    if (entry == self + reset) return DRV_RESET;
    if (entry == self + done) return DRV_DONE;
    if (DriveRequestBlock::stop.get(ctx, block) != 1) return DRV_NONE;
    u32 s = DriveRequestBlock::state.get(ctx, block);
    // The tables are read for states 0 to 9 only; a larger state drops the stop instead of reading
    // past them.
    if (s >= 10) {
        DriveRequestBlock::stop.set(ctx, block, 0);
        return DRV_NONE;
    }
    u32 target = ld<u32>(ctx, table + 4 * s);
    if (target == self + abort) return DRV_ABORT;
    if (target == self + reset) return DRV_RESET;
    if (target == self + done) return DRV_DONE;
    // A target that is none of the three known actions is run as guest code. The caller must
    // return at once on DRV_JUMPED, since that code has taken over the rest of the step.
    jump_ptr(ctx, target);
    return DRV_JUMPED;
}
}  // namespace

// Keeps the last two codes. Callers set a code ending in 00 before a drive call and another after
// it, so a current code of 0x1800 means the call that starts a CD read has not returned yet, and
// 0x1801 that it has.
GUEST_FUNCTION_EU(0x0025D130, 0x20, func_0025D130) {
    st<u32>(ctx, k_drv_previous_code, ld<u32>(ctx, k_drv_current_code));
    st<u32>(ctx, k_drv_current_code, arg<0>(ctx));
}

// Clears the one block whatever argument the callers pass.
GUEST_FUNCTION_EU(0x0025C1D0, 0x30, func_0025C1D0) {
    call(ctx, memset, self, k_drv_block, 0u, DriveRequestBlock::size);
}

// Hands out the block's address, or 0 when it is already taken. The test and the taking happen
// under one lock, so two callers cannot both get it.
GUEST_FUNCTION_EU(0x0025C200, 0x88, func_0025C200) {
    call(ctx, func_00269148, self);
    u32 result = 0;
    if (DriveRequestBlock::taken.get(ctx, k_drv_block) == 0) {
        // The clear comes first because it wipes the whole block; done later, it would erase the
        // taken mark and the fields set below.
        call(ctx, func_0025C1D0, self, k_drv_block);
        DriveRequestBlock::taken.set(ctx, k_drv_block, 1);
        DriveRequestBlock::marker.set(ctx, k_drv_block, 0xFF);
        DriveRequestBlock::state.set(ctx, k_drv_block, 0);
        drv_count(ctx, k_drv_takes);
        DriveRequestBlock::stop.set(ctx, k_drv_block, 0);
        result = k_drv_block;
    }
    call(ctx, func_002691C0, self);
    ret(ctx, result);
}

// Gives the block back. An address other than the one block's only prints a message and changes
// nothing. A block still in state 1 or 2 prints a message too, but is cleared and released all the
// same.
GUEST_FUNCTION_EU(0x0025C288, 0xA0, func_0025C288) {
    u32 block = arg<0>(ctx);
    call(ctx, func_00269148, self);
    if (block != k_drv_block) {
        call(ctx, func_00111888, self, 0x004AC750u, block, k_drv_block);
    } else {
        if (!drv_accepts(DriveRequestBlock::state.get(ctx, block))) call(ctx, func_00111888, self, 0x004AC790u);
        call(ctx, func_0025C1D0, self, block);
        DriveRequestBlock::taken.set(ctx, block, 0);
        drv_count(ctx, k_drv_releases);
    }
    call(ctx, func_002691C0, self);
}

// CD read request: refused at once while the drive is busy.
GUEST_FUNCTION_EU(0x0025C328, 0xF0, func_0025C328) {
    // The fifth argument is the address of four mode bytes. They are copied into the block below,
    // so the caller's copy need not outlive this call.
    u32 block = arg<0>(ctx), sector = arg<1>(ctx), count = arg<2>(ctx), buffer = arg<3>(ctx), mode = arg<4>(ctx);
    drv_progress(ctx, 0x1200, self);
    u32 busy = call(ctx, func_00122F20, self, 1u);
    drv_progress(ctx, 0x1201, self);
    // This early return comes before the lock is taken, so there is nothing to unlock. The caller
    // sees 0, the same answer as for a block that still has a read pending.
    if (busy == 1) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00269148, self);
    u32 result = 0;
    if (drv_accepts(DriveRequestBlock::state.get(ctx, block))) {
        // State 1 only queues the read; the next pass that finds kind 1 starts it. The result 1
        // therefore means accepted, not started.
        DriveRequestBlock::state.set(ctx, block, 1);
        DriveRequestBlock::kind.set(ctx, block, 1);
        DriveRequestBlock::sector.set(ctx, block, sector);
        for (u32 i = 0; i < 4; ++i) st<u8>(ctx, block + DriveRequestBlock::mode + i, ld<u8>(ctx, mode + i));  // no poll: four bytes
        DriveRequestBlock::count.set(ctx, block, count);
        DriveRequestBlock::buffer.set(ctx, block, buffer);
        // Drops a stop left over from an earlier read, which would otherwise cancel this one at
        // the next pass.
        DriveRequestBlock::stop.set(ctx, block, 0);
        result = 1;
    }
    call(ctx, func_002691C0, self);
    ret(ctx, result);
}

// Records a file-server read: descriptor, first sector, byte count and buffer, the sector and
// count as 64-bit values. Unlike the CD request it does not ask whether the drive is busy; only
// the block's state can refuse it, with 0.
GUEST_FUNCTION_EU(0x0025C418, 0xB0, func_0025C418) {
    u32 block = arg<0>(ctx), descriptor = arg<1>(ctx), buffer = arg<4>(ctx);
    u64 sector = arg64<2>(ctx), bytes = arg64<3>(ctx);
    call(ctx, func_00269148, self);
    u32 result = 0;
    if (drv_accepts(DriveRequestBlock::state.get(ctx, block))) {
        DriveRequestBlock::descriptor.set(ctx, block, (s32)descriptor);
        DriveRequestBlock::kind.set(ctx, block, 2);
        DriveRequestBlock::state.set(ctx, block, 1);
        DriveRequestBlock::file_buffer.set(ctx, block, buffer);
        DriveRequestBlock::file_bytes.set(ctx, block, bytes);
        DriveRequestBlock::file_sector.set(ctx, block, sector);
        DriveRequestBlock::stop.set(ctx, block, 0);
        result = 1;
    }
    call(ctx, func_002691C0, self);
    ret(ctx, result);
}

// Only raises the flag. The read goes on until a pass reaches the step, so a caller that needs it
// stopped must keep running passes, as device_stop_wait does. Address 0 or a stop already pending
// just prints a message.
GUEST_FUNCTION_EU(0x0025C728, 0x68, func_0025C728) {
    u32 block = arg<0>(ctx);
    call(ctx, func_00269148, self);
    if (block == 0) {
        call(ctx, func_00111888, self, 0x004AC7D0u);
    } else if (DriveRequestBlock::stop.get(ctx, block) == 1) {
        call(ctx, func_00111888, self, 0x004AC7F0u);
    } else {
        DriveRequestBlock::stop.set(ctx, block, 1);
    }
    call(ctx, func_002691C0, self);
}

// The pass: excluded from itself and from the waits by the busy word.
GUEST_FUNCTION_EU(0x0025CCA8, 0xF0, func_0025CCA8) {
    // 0 means the word was already taken, by another pass, a wait or the drive command; this call
    // then does nothing and leaves the work to a later one.
    if (call(ctx, func_00269CD0, self, k_drv_busy) == 0) return;
    if (DriveRequestBlock::kind.get(ctx, k_drv_block) == 1) {
        // The switch is read again after the step to decide on the unlock, so it must not change
        // in between or lock and unlock would no longer pair. wait_set_switch waits on the busy
        // word before it stores.
        if (ld<s32>(ctx, k_drv_lock_step1) == 1) call(ctx, func_00269178, self);
        call(ctx, func_0025C8E0, self, k_drv_block);
        if (ld<s32>(ctx, k_drv_lock_step1) == 1) call(ctx, func_002691F0, self);
    }
    if (DriveRequestBlock::kind.get(ctx, k_drv_block) == 2) {
        // func_0025D1B0 sets this switch and the file-server wrappers' switch together. With both
        // at 1, the wrappers called by the step take the same lock again inside this one, so the
        // lock has to allow nesting.
        if (ld<s32>(ctx, k_drv_lock_step2) == 1) call(ctx, func_00269178, self);
        call(ctx, func_0025CAC8, self, k_drv_block);
        if (ld<s32>(ctx, k_drv_lock_step2) == 1) call(ctx, func_002691F0, self);
    }
    // Past the test-and-set, control must reach this store; a return added above it would leave
    // the word at 1 and shut out later passes.
    st<s32>(ctx, k_drv_busy, 0);
}

// The CD-library read step. Its stop dispatch enters abort, reset or done through the table
// at 0x4AC860; entered at one of them, it works on the one block.
GUEST_FUNCTION_EU(0x0025C8E0, 0x1E8, func_0025C8E0) {
    u32 block = entry != 0 ? k_drv_block : arg<0>(ctx);
    DrvStop stage = drv_stop_stage(ctx, block, entry, self, k_drv_step1_table, 0x50, 0xC8, 0xD0);
    if (stage == DRV_JUMPED) return;
    if (stage == DRV_ABORT) {
        drv_progress(ctx, 0x1600, self);
        u32 accepted = call(ctx, func_00123D10, self);
        drv_progress(ctx, 0x1601, self);
        if (accepted == 0) call(ctx, func_00111888, self, 0x004AC838u, ld<u32>(ctx, k_drv_in_error_query));
        drv_progress(ctx, 0x1700, self);
        // With argument 0 this call waits, where 1 only asks. The state goes to 0 after the wait,
        // so the block is not offered for a new request while the drive may still be writing to
        // the old buffer.
        call(ctx, func_00122F20, self, 0u);
        drv_progress(ctx, 0x1701, self);
        DriveRequestBlock::state.set(ctx, block, 0);
        drv_count(ctx, k_drv_ended);
    }
    if (stage == DRV_ABORT || stage == DRV_RESET) DriveRequestBlock::state.set(ctx, block, 0);
    if (stage != DRV_NONE) DriveRequestBlock::stop.set(ctx, block, 0);
    // Read after the stop was handled: an abort or reset leaves 0 here, so neither part below
    // runs.
    u32 s = DriveRequestBlock::state.get(ctx, block);
    if (s == 1) {
        drv_progress(ctx, 0x1800, self);
        // Replaces one of the four mode bytes just before the start, so the override also reaches
        // requests recorded before it was switched on. The other three bytes stay as requested.
        if (ld<s32>(ctx, k_drv_mode_override) == 1) DriveRequestBlock::mode_byte1.set(ctx, block, ld<u8>(ctx, k_drv_mode_value));
        u32 r = call(ctx, func_00123930, self, DriveRequestBlock::sector.get(ctx, block),
                     DriveRequestBlock::count.get(ctx, block), DriveRequestBlock::buffer.get(ctx, block),
                     block + DriveRequestBlock::mode);
        drv_progress(ctx, 0x1801, self);
        if (r == 1) {
            drv_count(ctx, k_drv_started);
            DriveRequestBlock::state.set(ctx, block, 2);
            // Updating s as well lets the same pass go straight on to the first poll.
            s = 2;
        } else {
            DriveRequestBlock::state.set(ctx, block, 9);
            DriveRequestBlock::error.set(ctx, block, -1);
            s = 9;
        }
    }
    if (s == 2) {
        drv_progress(ctx, 0x1900, self);
        u32 busy = call(ctx, func_00122F20, self, 1u);
        drv_progress(ctx, 0x1901, self);
        // Must run before the state changes, because func_0025C790 checks nothing unless the state
        // is 2. Its answer counts only once the drive is idle: with busy 0, code 32 gives state 3
        // and code 48 gives state 9. While the drive is busy the state stays 2 and the next pass
        // asks again.
        u32 failed = call(ctx, func_0025C790, self, block);
        if (busy == 0) {
            DriveRequestBlock::state.set(ctx, block, failed == 1 ? 9 : 3);
            drv_count(ctx, k_drv_ended);
        }
    }
}
// The three entries are the stop actions' own addresses: 0x25C8E0 plus 0x50, 0xC8 and 0xD0 give
// 0x25C930, 0x25C9A8 and 0x25C9B0. They must agree with the offsets passed to drv_stop_stage.
GUEST_ENTRY_EU(0x0025C930, func_0025C8E0);
GUEST_ENTRY_EU(0x0025C9A8, func_0025C8E0);
GUEST_ENTRY_EU(0x0025C9B0, func_0025C8E0);

// The file-server read step, with its own stop table at 0x4AC890.
GUEST_FUNCTION_EU(0x0025CAC8, 0x1D0, func_0025CAC8) {
    u32 block = entry != 0 ? k_drv_block : arg<0>(ctx);
    DrvStop stage = drv_stop_stage(ctx, block, entry, self, k_drv_step2_table, 0x50, 0x70, 0x78);
    if (stage == DRV_JUMPED) return;
    if (stage == DRV_ABORT) {
        // No cancel is sent here: the abort waits inside the pass for the read to end. The wait
        // may leave state 9, which the next line turns into 0.
        call(ctx, func_0025C528, self, block);
        DriveRequestBlock::state.set(ctx, block, 0);
        drv_count(ctx, k_drv_ended);
    }
    if (stage == DRV_ABORT || stage == DRV_RESET) DriveRequestBlock::state.set(ctx, block, 0);
    if (stage != DRV_NONE) DriveRequestBlock::stop.set(ctx, block, 0);
    u32 s = DriveRequestBlock::state.get(ctx, block);
    s32 descriptor = DriveRequestBlock::descriptor.get(ctx, block);
    if (s == 1) {
        drv_progress(ctx, 0x2000, self);
        // Sectors are 2048 bytes, so sector 16 becomes byte offset 32768.
        u64 offset = DriveRequestBlock::file_sector.get(ctx, block) * 2048;
        s32 r = (s32)call(ctx, func_0025D310, self, descriptor, offset, 0u);
        drv_progress(ctx, 0x2001, self);
        if (r < 0) {
            DriveRequestBlock::state.set(ctx, block, 9);
            DriveRequestBlock::error.set(ctx, block, r);
        }
        drv_progress(ctx, 0x2100, self);
        // The count is stored in 64 bits but passed on in 32. A result of 0 or more only means the
        // server accepted the read; its end is found by the status query below.
        r = (s32)call(ctx, func_0025D500, self, descriptor, DriveRequestBlock::file_buffer.get(ctx, block),
                      (u32)DriveRequestBlock::file_bytes.get(ctx, block));
        drv_progress(ctx, 0x2101, self);
        if (r < 0) {
            DriveRequestBlock::state.set(ctx, block, 9);
            DriveRequestBlock::error.set(ctx, block, r);
            s = 9;
        } else {
            DriveRequestBlock::state.set(ctx, block, 2);
            drv_count(ctx, k_drv_started);
            s = 2;
        }
    }
    if (s == 2) {
        Frame f(ctx, 16);
        u32 status = f.at(0);
        drv_progress(ctx, 0x2200, self);
        s32 r = (s32)call(ctx, func_0025D3C8, self, descriptor, 1u, status);
        // A failed query ends the read with error -1, whereas func_0025C528 stores the server's
        // own code for the same failure.
        if (r < 0) {
            drv_progress(ctx, 0x2201, self);
            DriveRequestBlock::state.set(ctx, block, 9);
            DriveRequestBlock::error.set(ctx, block, -1);
        } else {
            drv_progress(ctx, 0x2202, self);
            // A status of 0 means the read has ended. With another value the state stays 2 and the
            // next pass asks again.
            if (ld<u32>(ctx, status) == 0) {
                DriveRequestBlock::state.set(ctx, block, 3);
                drv_count(ctx, k_drv_ended);
            }
        }
    }
}
GUEST_ENTRY_EU(0x0025CB18, func_0025CAC8);
GUEST_ENTRY_EU(0x0025CB38, func_0025CAC8);
GUEST_ENTRY_EU(0x0025CB40, func_0025CAC8);

// CD error check while reading: codes -1, 0 and 32 do not fail a read.
GUEST_FUNCTION_EU(0x0025C790, 0x110, func_0025C790) {
    u32 block = arg<0>(ctx);
    if (ld<s32>(ctx, k_drv_check_errors) == 0 || DriveRequestBlock::state.get(ctx, block) != 2) {
        ret(ctx, 0);
        return;
    }
    // Marks the query as in progress for the status report and the abort message, so it has to be
    // cleared before each return that follows.
    st<s32>(ctx, k_drv_in_error_query, 1);
    s32 code;
    // The two branches ask the same question but use different progress codes, so 0x1400 shows a
    // query made under the lock and 0x1500 one made without it.
    if (ld<s32>(ctx, k_drv_lock_error) == 1) {
        call(ctx, func_00269178, self);
        drv_progress(ctx, 0x1400, self);
        code = (s32)call(ctx, func_00123C78, self);
        drv_progress(ctx, 0x1401, self);
        call(ctx, func_002691F0, self);
    } else {
        drv_progress(ctx, 0x1500, self);
        code = (s32)call(ctx, func_00123C78, self);
        drv_progress(ctx, 0x1501, self);
    }
    st<s32>(ctx, k_drv_in_error_query, 0);
    if (code == -1 || code == 0 || code == 32) {
        ret(ctx, 0);
        return;
    }
    DriveRequestBlock::error.set(ctx, block, code);
    call(ctx, func_00111888, self, 0x004AC808u, (u32)code);
    ret(ctx, 1);
}

}  // namespace guest
