// The memory-card client's two port slots: a port opened over the device bus into a free slot,
// closed, tested, and found again by its device handle.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

namespace {
constexpr DataAddr memcard_ports_reply0 = 0x00520240;  // the two halves of the device reply
constexpr DataAddr memcard_ports_reply1 = 0x005202C0;
}  // namespace

// Open port ($a0 a port request record: port word, kind 2 or 3, a zero word, a further word):
// the slot index, or an error code.
GUEST_FUNCTION(0x0012FE10, 0x98, func_0012FE10) {
    const u32 rec = arg<0>(ctx);
    if (ld<u32>(ctx, memcard_client_ready) == 0) {
        ret(ctx, MC_NOT_STARTED);
        return;
    }
    const u32 kind = ld<u32>(ctx, rec + 4);
    if (kind - 2 > 1 || ld<u32>(ctx, rec + 8) != 0) {
        ret(ctx, MC_INVALID);
        return;
    }
    Frame f(ctx, 0x30);
    const u32 words = f.at(0x10);
    st<u32>(ctx, words, ld<u32>(ctx, rec) | 1);
    st<u32>(ctx, words + 4, 2);
    st<u32>(ctx, words + 8, kind);
    st<u32>(ctx, words + 12, 0);
    st<u32>(ctx, words + 16, ld<u32>(ctx, rec + 12));
    st<u8>(ctx, words + 20, 0);
    const s32 slot = (s32)call(ctx, func_001366F0, self, words);
    ret(ctx, slot >= 0 ? (u32)slot : MC_NO_SLOT);
}

// Close port ($a0 slot): 0, or an error code.
GUEST_FUNCTION(0x0012FEA8, 0x60, func_0012FEA8) {
    const u32 slot = arg<0>(ctx);
    if (ld<u32>(ctx, memcard_client_ready) == 0) {
        ret(ctx, MC_NOT_STARTED);
        return;
    }
    if (MemcardRequestBlock::code.get(ctx, memcard_request_block) != 0) {
        ret(ctx, MC_BUSY);
        return;
    }
    ret(ctx, call(ctx, func_001367F0, self, slot) != 0 ? 0 : MC_NOT_OPEN);
}

// Look up a port ($a0, $a1 the device-bus look-up's two words): the slot holding the handle,
// -1 when none, or an error code.
GUEST_FUNCTION(0x0012FF08, 0x70, func_0012FF08) {
    const u32 a = arg<0>(ctx), b = arg<1>(ctx);
    if (ld<u32>(ctx, memcard_client_ready) == 0) {
        ret(ctx, MC_NOT_STARTED);
        return;
    }
    if (MemcardRequestBlock::code.get(ctx, memcard_request_block) != 0) {
        ret(ctx, MC_BUSY);
        return;
    }
    Frame f(ctx, 0x30);
    const u32 rec = f.at(0x10);
    st<u32>(ctx, rec + 8, a);
    st<u32>(ctx, rec + 12, b);
    const s32 handle = (s32)call(ctx, func_0012F528, self, rec);
    if (handle < 0) {
        ret(ctx, MC_NOT_OPEN);
        return;
    }
    ret(ctx, call(ctx, func_00136858, self, handle));
}

// The first free slot, or -1.
GUEST_FUNCTION(0x001366B8, 0x38, func_001366B8) {
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        if (MemcardPortSlot::in_use.get(ctx, memcard_slot(i)) == 0) {
            ret(ctx, i);
            return;
        }
    }
    ret(ctx, (u32)-1);
}

// Open over the device bus ($a0 five words): the slot index, or -1. A refused open leaves its
// answer in the slot's handle word, the slot free.
GUEST_FUNCTION(0x001366F0, 0xD0, func_001366F0) {
    const u32 words = arg<0>(ctx);
    const s32 slot = (s32)call(ctx, func_001366B8, self);
    if (slot < 0) {
        ret(ctx, (u32)-1);
        return;
    }
    Frame f(ctx, 0x40);
    const u32 request = f.at(0x10);
    st<u32>(ctx, request, ld<u32>(ctx, words) | 1);
    st<u32>(ctx, request + 4, 2);
    for (u32 i = 2; i < 5; ++i) {  // no poll: three words
        st<u32>(ctx, request + 4 * i, ld<u32>(ctx, words + 4 * i));
    }
    st<u8>(ctx, request + DeviceBusOpenRequest::name, 0);
    call(ctx, memset, self, (u32)memcard_ports_reply0, 0u, 256u);
    const s32 handle = (s32)call(ctx, func_0012F038, self, request, (u32)memcard_ports_reply0, (u32)memcard_ports_reply1);
    const u32 s = memcard_slot((u32)slot);
    MemcardPortSlot::handle.set(ctx, s, handle);
    if (handle < 0) {
        ret(ctx, (u32)-1);
        return;
    }
    MemcardPortSlot::in_use.set(ctx, s, 1);
    ret(ctx, (u32)slot);
}

// 1 when the index is 0 or 1 and its slot is in use.
GUEST_FUNCTION(0x001367C0, 0x30, func_001367C0) {
    const u32 index = arg<0>(ctx);
    ret(ctx, index < 2 && MemcardPortSlot::in_use.get(ctx, memcard_slot(index)) != 0 ? 1 : 0);
}

// Close slot ($a0): its handle closed and the slot freed; 1, or 0 when it was not open.
GUEST_FUNCTION(0x001367F0, 0x68, func_001367F0) {
    const u32 index = arg<0>(ctx);
    if (call(ctx, func_001367C0, self, index) == 0) {
        ret(ctx, 0);
        return;
    }
    const u32 s = memcard_slot(index);
    call(ctx, func_0012F110, self, MemcardPortSlot::handle.get(ctx, s));
    MemcardPortSlot::in_use.set(ctx, s, 0);
    ret(ctx, 1);
}

// The first slot in use whose handle is $a0, or -1.
GUEST_FUNCTION(0x00136858, 0x48, func_00136858) {
    const s32 handle = arg<0, s32>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        const u32 s = memcard_slot(i);
        if (MemcardPortSlot::in_use.get(ctx, s) != 0 && MemcardPortSlot::handle.get(ctx, s) == handle) {
            ret(ctx, i);
            return;
        }
    }
    ret(ctx, (u32)-1);
}

}  // namespace guest
