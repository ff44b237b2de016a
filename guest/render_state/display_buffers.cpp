// DisplayBuffers: turns one frame's draw chains into one VIF1 transfer (a CALL per registered
// chain, an END packet with a GS FINISH write), and the GS set-up that clears GS local memory.
#include "guest/engine/engine.h"
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_002ADCA0);

// Creation, once: the 64-quadword master chain, the list of registered chains, the VIF1 channel
// in tag-transfer mode and the callback part on the engine's GS-interrupt list.
GUEST_FUNCTION_EU(0x002ADD00, 0xF0, func_002ADD00) {
    if (ld<u32>(ctx, display_buffers_ptr) != 0) return ret(ctx, 0);
    u32 buffers = call(ctx, func_00100670, self, DisplayBuffers::size_of);
    if (buffers == 0) {
        st<u32>(ctx, display_buffers_ptr, 0);
        return ret(ctx, 0);
    }
    call(ctx, func_002AECD0, self, buffers, DisplayBuffers::half_qwords);
    DisplayBuffers::callback_table.set(ctx, buffers, rs_callback_base_table);
    ChainBuffer::table.set(ctx, buffers, rs_display_buffers_table);
    DisplayBuffers::callback_table.set(ctx, buffers, rs_display_callback_table);
    DisplayBuffers::list.set(ctx, buffers, buffers + DisplayBuffers::array);
    DisplayBuffers::list_again.set(ctx, buffers, buffers + DisplayBuffers::array);
    call(ctx, func_002AB2A0, self, buffers + DisplayBuffers::array, 64u, 4u);
    DisplayBuffers::zero.set(ctx, buffers, 0);
    DisplayBuffers::transfer_ticks.set(ctx, buffers, 0);
    u32 channel = call(ctx, func_00105E08, self, 1u);
    DisplayBuffers::vif1_channel.set(ctx, buffers, channel);
    st<u32>(ctx, channel, ld<u32>(ctx, channel) | 0x40);  // CHCR.TTE: VIF1 takes the tags' upper halves
    call(ctx, func_002A8A80, self, ld<u32>(ctx, interrupt_dispatcher_ptr), buffers + DisplayBuffers::callback, 0u);
    st<u32>(ctx, display_buffers_ptr, buffers);
    ret(ctx, buffers);
}

GUEST_FUNCTION_EU(0x002ADCC0, 0x40, func_002ADCC0) {
    u32 pointer = display_buffers_ptr;
    u32 buffers = ld<u32>(ctx, pointer);
    if (buffers == 0) return;
    vcall(ctx, buffers, ChainBuffer::table.offset, 0x08, self, 1u);
    st<u32>(ctx, pointer, 0);
}

GUEST_FUNCTION_EU(0x002ADDF0, 0xA0, func_002ADDF0) {
    u32 buffers = arg<0>(ctx), flags = arg<1>(ctx);
    if (buffers != 0) {
        ChainBuffer::table.set(ctx, buffers, rs_display_buffers_table);
        DisplayBuffers::callback_table.set(ctx, buffers, rs_display_callback_table);
        call(ctx, func_002A8A00, self, ld<u32>(ctx, interrupt_dispatcher_ptr), buffers + DisplayBuffers::callback);
        call(ctx, func_002AB240, self, buffers + DisplayBuffers::array, 0u);
        call(ctx, func_002AEC70, self, buffers, 0u);
        rs_free_by_flags(ctx, buffers, flags, self);
    }
    ret(ctx, buffers);
}

// The flush: closes every registered chain and calls it from the master half, ends the master
// half with FINISH, flips it and starts VIF1 on it. Every chain leaves the list.
GUEST_FUNCTION_EU(0x002ADBE0, 0xC0, func_002ADBE0) {
    u32 buffers = arg<0>(ctx);
    s32 n = PointerArray::count.get(ctx, DisplayBuffers::list.get(ctx, buffers));
    u32 list = DisplayBuffers::list_again.get(ctx, buffers);
    u32 calls = 0;
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 chain = call(ctx, func_002AAE30, self, list, 0u);
        u32 half = call(ctx, func_00240B60, self, chain);
        if (half != 0) {
            if (KV_UNLIKELY(++calls > DisplayBuffers::max_chains))
                fatal(ctx, "func_002ADBE0: draw chain overflow: more than %u chains in one transfer", DisplayBuffers::max_chains);
            call(ctx, func_002AE9C0, self, buffers, half, 0u);
        }
        call(ctx, func_002AAEF0, self, list, chain);
    }
    call(ctx, func_002AE8B0, self, buffers);
    u32 master = call(ctx, func_00240B60, self, buffers);
    call(ctx, func_0010F8E0, self, 0u);  // the REF tags point into cached memory
    call(ctx, func_00106138, self, DisplayBuffers::vif1_channel.get(ctx, buffers), master);
    DisplayBuffers::start_ticks.set(ctx, buffers, (u16)ld<u32>(ctx, k_timer0_count));
}

// The GS-interrupt callback, entered through the callback part at +64.
GUEST_FUNCTION_EU(0x002ADE90, 0x10, func_002ADE90) { rs_thunk(ctx, DisplayBuffers::callback, func_002ADCA0); }

// Ticks of timer 0 from the transfer's start to the GS interrupt; the part stays registered.
GUEST_FUNCTION_EU(0x002ADCA0, 0x20, func_002ADCA0) {
    u32 buffers = arg<0>(ctx);
    u32 now = ld<u32>(ctx, k_timer0_count);
    DisplayBuffers::transfer_ticks.set(ctx, buffers, (u16)(now - DisplayBuffers::start_ticks.get(ctx, buffers)));
    ret(ctx, 0);
}

// GS set-up: resets the paths, the DMA controller and VU0, then writes zeros over all 4 MiB of
// GS local memory in sixteen uploads of a 256 KiB buffer.
GUEST_FUNCTION_EU(0x002AE5C0, 0x110, func_002AE5C0) {
    constexpr u32 bytes = 0x40000;
    call(ctx, sceGsResetPath, self);
    call(ctx, func_00105E30, self, 1u);
    call(ctx, func_00107BC0, self);
    u32 buffer = rs_alloc_checked(ctx, func_00100530, bytes, self, "func_002AE5C0");
    for (u32 at = buffer; at < buffer + bytes; at += 16) {
        poll(ctx);
        st128(ctx, at, u128{0, 0});
    }
    Frame f(ctx, 0x70);
    u32 transfer = f.at(0);  // the SDK's 96-byte load-image packet
    for (u32 i = 0; i < 16; ++i) {
        poll(ctx);
        call(ctx, func_001051D0, self, transfer, i * 1024, 1u, 0u, 0u, 0u, 64u, 1024u);
        call(ctx, func_0010F8E0, self, 0u);
        call(ctx, func_001053B8, self, transfer, buffer);
        call(ctx, sceGsSyncPath, self, 0u, 0u);
    }
    call(ctx, func_00100430, self, buffer);
}

}  // namespace guest
