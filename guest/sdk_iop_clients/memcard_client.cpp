// The memory-card client: its start and end, the service thread's priority, the requests posted
// into the one request block (each with a synchronous twin) and their collection.
#include "devices/memcard.h"
#include "guest/sdk_iop_clients/iop_clients.h"
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

GUEST_DECLARE(func_00130BB0);  // the service thread
GUEST_DECLARE(func_0012FFE8);
GUEST_DECLARE(func_00130068);
GUEST_DECLARE(func_001300E8);
GUEST_DECLARE(func_00130178);
GUEST_DECLARE(func_001302D0);
GUEST_DECLARE(func_001303C8);
GUEST_DECLARE(func_001304C0);
GUEST_DECLARE(func_00130590);
GUEST_DECLARE(func_00130660);
GUEST_DECLARE(func_00130768);
GUEST_DECLARE(func_00130838);
GUEST_DECLARE(func_00130910);
GUEST_DECLARE(func_001309E8);
GUEST_DECLARE(func_00130AE0);

namespace {
constexpr DataAddr memcard_client_stack = 0x0050C300;
constexpr DataAddr memcard_client_terminate_message = 0x004183E0;
constexpr u32 memcard_client_stack_size = 0xC000;
constexpr u32 memcard_client_priority = 1;
constexpr u32 memcard_client_max_path = 127;

// What a request carries besides its slot and code.
struct McRequest {
    u32 code;
    u32 path, path2;  // guest addresses, 0 for none
    u32 words[4];
    u32 count;        // argument words written from +0x00C
};

// The checks in their order, then the block filled and handed to the service thread.
u32 mc_post(GuestContext* ctx, u32 self, const McRequest& r) {
    const u32 slot = arg<0>(ctx), block = memcard_request_block;
    if (ld<u32>(ctx, memcard_client_ready) == 0) return MC_NOT_STARTED;
    if (call(ctx, func_001367C0, self, slot) == 0) return MC_NOT_OPEN;
    if (MemcardRequestBlock::code.get(ctx, block) != 0) return MC_BUSY;
    if (r.path != 0 && call(ctx, strlen, self, r.path) > memcard_client_max_path) return MC_PATH_TOO_LONG;
    if (r.path2 != 0 && call(ctx, strlen, self, r.path2) > memcard_client_max_path) return MC_PATH_TOO_LONG;
    MemcardRequestBlock::slot.set(ctx, block, slot);
    MemcardRequestBlock::code.set(ctx, block, r.code);
    if (r.path != 0) call(ctx, strcpy, self, block + MemcardRequestBlock::path, r.path);
    if (r.path2 != 0) call(ctx, strcpy, self, block + MemcardRequestBlock::path2, r.path2);
    for (u32 i = 0; i < r.count; ++i) {  // no poll: at most four words
        st<u32>(ctx, block + MemcardRequestBlock::args + 4 * i, r.words[i]);
    }
    memcard_request_done(ctx);
    return 0;
}

// A synchronous twin: the request with the registers as they are, then the wait for its result.
void mc_sync_twin(GuestContext* ctx, u32 self, GuestFunction request) {
    const u32 r = call(ctx, request, self);
    if (r != 0) {
        ret(ctx, r);
        return;
    }
    Frame f(ctx, 0x20);
    const u32 result = f.at(0x10);
    call(ctx, func_00130E70, self, 0u, 0u, result);
    ret(ctx, ld<u32>(ctx, result));
}

// The priority setters: invalid for 0 or less, else 0 whatever the kernel answered.
void mc_priority(GuestContext* ctx, u32 self, GuestFunction change) {
    const s32 priority = arg<0, s32>(ctx);
    if (priority <= 0) {
        ret(ctx, MC_INVALID);
        return;
    }
    call(ctx, change, self, ld<u32>(ctx, memcard_thread_id), priority);
    ret(ctx, 0);
}
}  // namespace

// Start ($a0 must be 0): the two semaphores, the service thread, the card side's set-ups, then
// the thread started; 0, or an error code.
GUEST_FUNCTION(0x0012FC08, 0x140, func_0012FC08) {
    if (ld<u32>(ctx, memcard_client_ready) == 1) {
        ret(ctx, 0);
        return;
    }
    if (arg<0>(ctx) != 0) {
        ret(ctx, MC_INVALID);
        return;
    }
    st<u32>(ctx, memcard_client_ready, 1);
    st<s32>(ctx, memcard_reply_sema, -1);
    st<s32>(ctx, memcard_thread_id, -1);
    st<s32>(ctx, memcard_second_sema, -1);
    Frame f(ctx, 0x40);
    const u32 param = f.at(0x10);
    st<s32>(ctx, param + 4, 1);
    st<s32>(ctx, param + 8, 0);
    const s32 second = (s32)call(ctx, func_0010F660, self, param);
    st<s32>(ctx, memcard_second_sema, second);
    if (second < 0) {
        call(ctx, func_0012FD48, self);
        ret(ctx, MC_NO_SEMA);
        return;
    }
    const s32 reply = (s32)call(ctx, func_0010F660, self, param);
    st<s32>(ctx, memcard_reply_sema, reply);
    if (reply < 0) {
        call(ctx, func_0012FD48, self);
        ret(ctx, MC_NO_SEMA);
        return;
    }
    MemcardRequestBlock::code.set(ctx, memcard_request_block, 0);
    st<u32>(ctx, param + 4, 0x00130BB0);  // the dispatcher
    st<u32>(ctx, param + 8, memcard_client_stack);
    st<u32>(ctx, param + 12, memcard_client_stack_size);
    st<u32>(ctx, param + 16, sdk_gp);
    st<u32>(ctx, param + 20, memcard_client_priority);
    const s32 thread = (s32)call(ctx, func_0010F460, self, param);
    st<s32>(ctx, memcard_thread_id, thread);
    if (thread < 0) {
        call(ctx, func_0012FD48, self);
        ret(ctx, MC_NO_THREAD);
        return;
    }
    call(ctx, func_001365C0, self);
    call(ctx, func_00135980, self);
    call(ctx, func_00131938, self);
    call(ctx, func_0010F480, self, thread, 0u);
    ret(ctx, 0);
}

// End: the semaphores and the thread deleted; 0, or an error code with nothing changed.
GUEST_FUNCTION(0x0012FD48, 0xC8, func_0012FD48) {
    if (ld<u32>(ctx, memcard_client_ready) == 0) {
        ret(ctx, MC_NOT_STARTED);
        return;
    }
    if (MemcardRequestBlock::code.get(ctx, memcard_request_block) != 0) {
        ret(ctx, MC_BUSY);
        return;
    }
    const s32 second = ld<s32>(ctx, memcard_second_sema), reply = ld<s32>(ctx, memcard_reply_sema);
    if (second >= 0) call(ctx, func_0010F670, self, second);
    if (reply >= 0) call(ctx, func_0010F670, self, reply);
    const s32 thread = ld<s32>(ctx, memcard_thread_id);
    if (thread >= 0) {
        if ((s32)call(ctx, func_0010F4B0, self, thread) < 0)
            call(ctx, func_00111888, self, (u32)memcard_client_terminate_message);
        call(ctx, func_0010F470, self, thread);
    }
    call(ctx, func_00136668, self);
    st<u32>(ctx, memcard_client_ready, 0);
    ret(ctx, 0);
}

// The service thread's priority ($a0), from a thread and from interrupt context.
GUEST_FUNCTION(0x0012FF78, 0x38, func_0012FF78) { mc_priority(ctx, self, func_0010F4F0); }
GUEST_FUNCTION(0x0012FFB0, 0x38, func_0012FFB0) { mc_priority(ctx, self, func_0010F500); }

// Sync ($a0 mode: 0 waits, else polls; $a1 code word or 0, $a2 result word or 0): -1 with no
// request outstanding, 0 while a poll finds it unserved, 1 once collected (the code cleared).
GUEST_FUNCTION(0x00130E70, 0xA8, func_00130E70) {
    const u32 mode = arg<0>(ctx), code_word = arg<1>(ctx), result_word = arg<2>(ctx);
    const u32 block = memcard_request_block;
    const u32 code = MemcardRequestBlock::code.get(ctx, block);
    if (code == 0) {
        ret(ctx, (u32)-1);
        return;
    }
    if (code_word != 0) st<u32>(ctx, code_word, code);
    if (mode == 0) {
        call(ctx, func_0010F6A0, self, ld<u32>(ctx, memcard_reply_sema));
    } else if ((s32)call(ctx, func_0010F6B0, self, ld<u32>(ctx, memcard_reply_sema)) < 0) {
        ret(ctx, 0);
        return;
    }
    if (result_word != 0) st<s32>(ctx, result_word, MemcardRequestBlock::result.get(ctx, block));
    if (code_word != 0) st<u32>(ctx, code_word, MemcardRequestBlock::code.get(ctx, block));
    MemcardRequestBlock::code.set(ctx, block, 0);
    ret(ctx, 1);
}

// Poll and wait ($a0 code word, $a1 result word).
GUEST_FUNCTION(0x00130F18, 0x28, func_00130F18) { ret(ctx, call(ctx, func_00130E70, self, 1u, arg<0>(ctx), arg<1>(ctx))); }
GUEST_FUNCTION(0x00130F40, 0x28, func_00130F40) { ret(ctx, call(ctx, func_00130E70, self, 0u, arg<0>(ctx), arg<1>(ctx))); }

// The requests ($a0 the port slot; codes and arguments as the dispatcher reads them).
// Code 3 has inner entries at its basic blocks, each going on from there with the registers as it
// finds them: the slot is the one the function keeps across its call in $s0, the error codes are
// made by or-ing their low half into $v0.
GUEST_FUNCTION(0x0012FFE8, 0x80, func_0012FFE8) {
    if (entry == 0) return ret(ctx, mc_post(ctx, self, {3, 0, 0, {}, 0}));
    const u32 at = entry - self, slot = (u32)reg(ctx, S0);
    if (at == 0x20) return ret(ctx, (u32)reg(ctx, V0) | 0x8001);
    if (at == 0x50) return ret(ctx, MC_BUSY);
    if (at == 0x70) return;  // the common return, $v0 as it stands
    u32 block = memcard_request_block;
    if (at == 0x24) {
        if (call(ctx, func_001367C0, self, slot) == 0) return ret(ctx, MC_NOT_OPEN);
    } else {
        block = (u32)reg(ctx, V1);  // +0x48: the busy check on the block in $v1
    }
    if (MemcardRequestBlock::code.get(ctx, block) != 0) return ret(ctx, MC_BUSY);
    MemcardRequestBlock::slot.set(ctx, block, slot);
    MemcardRequestBlock::code.set(ctx, block, 3);
    memcard_request_done(ctx);
    ret(ctx, 0);
}
GUEST_ENTRY(0x00130008, func_0012FFE8);
GUEST_ENTRY(0x0013000C, func_0012FFE8);
GUEST_ENTRY(0x00130030, func_0012FFE8);
GUEST_ENTRY(0x00130038, func_0012FFE8);
GUEST_ENTRY(0x00130058, func_0012FFE8);
GUEST_FUNCTION(0x00130068, 0x80, func_00130068) { ret(ctx, mc_post(ctx, self, {4, 0, 0, {}, 0})); }
GUEST_FUNCTION(0x001300E8, 0x90, func_001300E8) { ret(ctx, mc_post(ctx, self, {2, 0, 0, {arg<1>(ctx)}, 1})); }
GUEST_FUNCTION(0x00130178, 0xD8, func_00130178) {
    ret(ctx, mc_post(ctx, self, {14, arg<1>(ctx), 0, {arg<2>(ctx)}, 1}));
}
GUEST_FUNCTION(0x00130250, 0x80, func_00130250) { ret(ctx, mc_post(ctx, self, {100, 0, 0, {}, 0})); }
GUEST_FUNCTION(0x001302D0, 0xF8, func_001302D0) {
    ret(ctx, mc_post(ctx, self, {5, arg<1>(ctx), 0, {arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)}, 3}));
}
GUEST_FUNCTION(0x001303C8, 0xF8, func_001303C8) {
    ret(ctx, mc_post(ctx, self, {6, arg<1>(ctx), 0, {arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)}, 3}));
}
GUEST_FUNCTION(0x001304C0, 0xD0, func_001304C0) { ret(ctx, mc_post(ctx, self, {7, arg<1>(ctx), 0, {0x8417}, 1})); }
GUEST_FUNCTION(0x00130590, 0xD0, func_00130590) { ret(ctx, mc_post(ctx, self, {8, arg<1>(ctx), 0, {}, 0})); }
GUEST_FUNCTION(0x00130660, 0x108, func_00130660) {
    ret(ctx, mc_post(ctx, self, {10, arg<1>(ctx), 0, {arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx)}, 4}));
}
GUEST_FUNCTION(0x00130768, 0xD0, func_00130768) { ret(ctx, mc_post(ctx, self, {11, arg<1>(ctx), 0, {0x8427}, 1})); }
GUEST_FUNCTION(0x00130838, 0xD8, func_00130838) {
    ret(ctx, mc_post(ctx, self, {12, arg<1>(ctx), 0, {arg<2>(ctx)}, 1}));
}
GUEST_FUNCTION(0x00130910, 0xD8, func_00130910) {
    ret(ctx, mc_post(ctx, self, {13, arg<1>(ctx), 0, {arg<2>(ctx) & 0xFFFF}, 1}));
}
GUEST_FUNCTION(0x001309E8, 0xF8, func_001309E8) { ret(ctx, mc_post(ctx, self, {9, arg<1>(ctx), arg<2>(ctx), {}, 0})); }
GUEST_FUNCTION(0x00130AE0, 0xD0, func_00130AE0) { ret(ctx, mc_post(ctx, self, {15, arg<1>(ctx), 0, {}, 0})); }

// The synchronous twins.
GUEST_FUNCTION(0x00130F68, 0x40, func_00130F68) { mc_sync_twin(ctx, self, func_001300E8); }
GUEST_FUNCTION(0x00130FA8, 0x40, func_00130FA8) { mc_sync_twin(ctx, self, func_0012FFE8); }
GUEST_FUNCTION(0x00130FE8, 0x40, func_00130FE8) { mc_sync_twin(ctx, self, func_00130068); }
GUEST_FUNCTION(0x00131028, 0x40, func_00131028) { mc_sync_twin(ctx, self, func_001302D0); }
GUEST_FUNCTION(0x00131068, 0x40, func_00131068) { mc_sync_twin(ctx, self, func_001303C8); }
GUEST_FUNCTION(0x001310A8, 0x40, func_001310A8) { mc_sync_twin(ctx, self, func_001304C0); }
GUEST_FUNCTION(0x001310E8, 0x40, func_001310E8) { mc_sync_twin(ctx, self, func_00130590); }
GUEST_FUNCTION(0x00131128, 0x40, func_00131128) { mc_sync_twin(ctx, self, func_001309E8); }
GUEST_FUNCTION(0x00131168, 0x40, func_00131168) { mc_sync_twin(ctx, self, func_00130768); }
GUEST_FUNCTION(0x001311A8, 0x40, func_001311A8) { mc_sync_twin(ctx, self, func_00130838); }
GUEST_FUNCTION(0x001311E8, 0x40, func_001311E8) { mc_sync_twin(ctx, self, func_00130660); }
GUEST_FUNCTION(0x00131228, 0x40, func_00131228) {
    set_reg(ctx, A2, arg<2>(ctx) & 0xFFFF);
    mc_sync_twin(ctx, self, func_00130910);
}
GUEST_FUNCTION(0x00131268, 0x40, func_00131268) { mc_sync_twin(ctx, self, func_00130178); }
GUEST_FUNCTION(0x001312A8, 0x40, func_001312A8) { mc_sync_twin(ctx, self, func_00130AE0); }

}  // namespace guest
