// The memory-card client's service thread: it waits for a posted request, runs the case the
// request code's jump-table word names (the runtime's card operations, the folder's free-slot
// count, the page read and write), stores the result and signals completion, for ever.
#include "devices/memcard.h"
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

namespace {
constexpr DataAddr mc_dispatch_table = 0x00418400;  // 99 words, codes 2 to 100
constexpr DataAddr mc_dispatch_fs_ports = 0x00518408;
constexpr u32 mc_dispatch_fs_port_size = 2200;
constexpr u32 mc_dispatch_entry_size = 512;

// The cases, by their offset in the service thread's function.
enum McCase : u32 {
    MC_CASE_INFO = 0x64, MC_CASE_READ = 0x7c, MC_CASE_WRITE = 0xa0, MC_CASE_OK_A = 0xc4,
    MC_CASE_CREATE = 0xd8, MC_CASE_DELETE = 0xf4, MC_CASE_CREATE2 = 0x10c, MC_CASE_CHDIR = 0x128,
    MC_CASE_LIST = 0x144, MC_CASE_OK_C = 0x16c, MC_CASE_RENAME = 0x188, MC_CASE_OK_B = 0x1a4,
    MC_CASE_STAT = 0x1b8, MC_CASE_FREE = 0x250, MC_CASE_READ_PAGES = 0x268, MC_CASE_WRITE_PAGES = 0x28c,
    MC_CASE_REPLY = 0x2a8,
};
constexpr u32 mc_dispatch_cases[17] = {
    MC_CASE_INFO, MC_CASE_READ, MC_CASE_WRITE, MC_CASE_OK_A, MC_CASE_CREATE, MC_CASE_DELETE,
    MC_CASE_CREATE2, MC_CASE_CHDIR, MC_CASE_LIST, MC_CASE_OK_C, MC_CASE_RENAME, MC_CASE_OK_B,
    MC_CASE_STAT, MC_CASE_FREE, MC_CASE_READ_PAGES, MC_CASE_WRITE_PAGES, MC_CASE_REPLY,
};

// The case a guest address names inside the thread's function, or 0.
u32 mc_dispatch_case_at(u32 self, u32 address) {
    for (u32 c : mc_dispatch_cases) {  // no poll: a seventeen-entry host table
        if (address == self + c) return c;
    }
    return 0;
}

// Runs one case on the request block; the look-up case then fills the caller's record.
void mc_dispatch_run(GuestContext* ctx, u32 self, u32 which, u32 entry_buffer) {
    namespace B = MemcardRequestBlock;
    const u32 block = memcard_request_block;
    const u32 slot = B::slot.get(ctx, block);
    const u32 path = block + B::path, path2 = block + B::path2;
    const u32 a1 = ld<u32>(ctx, block + B::args), a2 = ld<u32>(ctx, block + B::args + 4);
    const u32 a3 = ld<u32>(ctx, block + B::args + 8), a4 = ld<u32>(ctx, block + B::args + 12);
    u32 r = 0;
    switch (which) {
    case MC_CASE_INFO: r = call(ctx, func_00132320, self, slot, a1); break;
    case MC_CASE_READ: r = call(ctx, func_001337D8, self, slot, path, a1, a2, a3); break;
    case MC_CASE_WRITE: r = call(ctx, func_001347F0, self, slot, path, a1, a2, a3); break;
    case MC_CASE_OK_A: r = call(ctx, func_001326B0, self, slot); break;
    case MC_CASE_CREATE:
    case MC_CASE_CREATE2: r = call(ctx, func_00134230, self, slot, path, a1); break;
    case MC_CASE_DELETE: r = call(ctx, func_00134D10, self, slot, path); break;
    case MC_CASE_CHDIR: r = call(ctx, func_00134F80, self, slot, path, a1); break;
    case MC_CASE_LIST: r = call(ctx, func_00135108, self, slot, path, a1, a2, a3, a4); break;
    case MC_CASE_OK_C: r = call(ctx, func_00135578, self, slot, path, a1 & 0xFFFF); break;
    case MC_CASE_RENAME: r = call(ctx, func_00135690, self, slot, path, path2); break;
    case MC_CASE_OK_B: r = call(ctx, func_00132FA8, self, slot); break;
    case MC_CASE_FREE: r = call(ctx, func_00135860, self, slot, path); break;
    case MC_CASE_READ_PAGES: r = call(ctx, func_00136E30, self, slot, a1, a2, 1u, a3); break;
    case MC_CASE_WRITE_PAGES: r = call(ctx, func_00137020, self, slot, a1, a2, a3); break;
    case MC_CASE_STAT: {
        r = call(ctx, func_00133320, self, slot, path, entry_buffer, 0u, 0u);
        if (r == 0x81010011) r = 0;
        if (r == 0x81019FFF) r = MEMCARD_NO_ENTRY;
        B::result.set(ctx, block, (s32)r);
        if (a1 != 0) {
            // The record gets the buffer's entry whatever the look-up answered.
            call(ctx, strcpy, self, a1 + 0x18, entry_buffer + 0x40);
            for (u32 i = 0; i < 8; ++i) {  // no poll: sixteen bytes
                st<u8>(ctx, a1 + i, ld<u8>(ctx, entry_buffer + 0x08 + i));
                st<u8>(ctx, a1 + 8 + i, ld<u8>(ctx, entry_buffer + 0x18 + i));
            }
            st<u32>(ctx, a1 + 0x10, ld<u32>(ctx, entry_buffer + 0x04));
            st<u16>(ctx, a1 + 0x14, ld<u16>(ctx, entry_buffer));
        }
        return;
    }
    default: return;  // the reply alone
    }
    B::result.set(ctx, block, (s32)r);
}
}  // namespace

// The service thread: serves each posted request and signals its completion; never returns.
// Entered at a case, it runs that case on the block and then goes on with the reply and loop.
GUEST_FUNCTION(0x00130BB0, 0x2C0, func_00130BB0) {
    Frame f(ctx, 0x220);
    const u32 entry_buffer = f.at(0x10);  // the look-up's entry, kept while the thread lives
    u32 first = entry != 0 ? mc_dispatch_case_at(self, entry) : 0;
    for (;;) {
        poll(ctx);
        u32 which = first;
        if (which == 0) {
            call(ctx, func_001374E0, self);
            const u32 code = MemcardRequestBlock::code.get(ctx, memcard_request_block);
            if (code - 2 < 99) {
                const u32 target = ld<u32>(ctx, mc_dispatch_table + 4 * (code - 2));
                which = mc_dispatch_case_at(self, target);
                if (which == 0) {
                    jump_ptr(ctx, target);
                    return;
                }
            }
        }
        first = 0;
        mc_dispatch_run(ctx, self, which, entry_buffer);
        call(ctx, func_0010F680, self, ld<u32>(ctx, memcard_reply_sema));
    }
}
GUEST_ENTRY(0x00130C14, func_00130BB0);
GUEST_ENTRY(0x00130C2C, func_00130BB0);
GUEST_ENTRY(0x00130C50, func_00130BB0);
GUEST_ENTRY(0x00130C74, func_00130BB0);
GUEST_ENTRY(0x00130C88, func_00130BB0);
GUEST_ENTRY(0x00130CA4, func_00130BB0);
GUEST_ENTRY(0x00130CBC, func_00130BB0);
GUEST_ENTRY(0x00130CD8, func_00130BB0);
GUEST_ENTRY(0x00130CF4, func_00130BB0);
GUEST_ENTRY(0x00130D1C, func_00130BB0);
GUEST_ENTRY(0x00130D38, func_00130BB0);
GUEST_ENTRY(0x00130D54, func_00130BB0);
GUEST_ENTRY(0x00130D68, func_00130BB0);
GUEST_ENTRY(0x00130E00, func_00130BB0);
GUEST_ENTRY(0x00130E18, func_00130BB0);
GUEST_ENTRY(0x00130E3C, func_00130BB0);
GUEST_ENTRY(0x00130E58, func_00130BB0);

// 1, doing nothing.
GUEST_FUNCTION(0x001374A0, 0x8, func_001374A0) { ret(ctx, 1); }

// Slot ready ($a0 slot): 1 unless the device-bus status test of its handle answers 3.
GUEST_FUNCTION(0x001374A8, 0x38, func_001374A8) {
    const s32 handle = MemcardPortSlot::handle.get(ctx, memcard_slot(arg<0>(ctx)));
    ret(ctx, call(ctx, func_0012F2E0, self, handle) != 3 ? 1 : 0);
}

// Waits for a posted request.
GUEST_FUNCTION(0x001374E0, 0x10, func_001374E0) { call(ctx, func_0010F6A0, self, ld<u32>(ctx, memcard_done_sema)); }

// Posts a request: the runtime's hand-over.
GUEST_FUNCTION(0x001374F0, 0x10, func_001374F0) { memcard_request_done(ctx); }

// Free entry slots of a folder ($a0 slot, $a1 path): the count, or an error code.
GUEST_FUNCTION(0x00135860, 0x120, func_00135860) {
    const u32 slot = arg<0>(ctx), path = arg<1>(ctx);
    if (call(ctx, func_001374A8, self, slot) == 0) {
        ret(ctx, 0x81010013);
        return;
    }
    if (slot >= 2 || ld<u32>(ctx, mc_dispatch_fs_ports + mc_dispatch_fs_port_size * slot + 0x88C) == 0) {
        ret(ctx, 0x8101006F);
        return;
    }
    Frame f(ctx, 0x330);
    const u32 absolute = f.at(0x10), entry_buffer = f.at(0x110), error = f.at(0x310);
    if (call(ctx, func_001317B0, self, slot, path, absolute) == 0 || call(ctx, func_001313B8, self, path) == 0) {
        ret(ctx, MC_INVALID);
        return;
    }
    if (call(ctx, func_00131348, self, absolute) == 0) {
        ret(ctx, MC_PATH_TOO_LONG);
        return;
    }
    const u32 r = call(ctx, func_00133320, self, slot, absolute, entry_buffer, 0u, 0u);
    st<u32>(ctx, error, r);
    if (r != 0x81010011) {
        ret(ctx, r);
        return;
    }
    if (!(ld<u16>(ctx, entry_buffer) & 0x20)) {
        ret(ctx, 0x81010014);
        return;
    }
    const u32 count = call(ctx, func_00133BE8, self, slot, ld<u32>(ctx, entry_buffer + 0x10),
                           ld<u32>(ctx, entry_buffer + 4), error);
    const u32 e = ld<u32>(ctx, error);
    ret(ctx, e != 0 ? e : count);
}

}  // namespace guest
