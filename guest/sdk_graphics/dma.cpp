// The DMA library: channel look-up, controller reset and settings, transfer starts in three
// modes and two directions, waits with a time-out that stops the channel, and the stall address.
#include "guest/sdk_graphics/sdk_graphics.h"

namespace guest {

namespace {
constexpr DataAddr dma_channel_table = 0x003D6570;  // ten channel bases
constexpr DataAddr dma_reset_flags = 0x00415E18;    // ten words: reset the channel when non-zero
constexpr DataAddr dma_stall_source_codes = 0x00415E40;
constexpr DataAddr dma_stall_drain_codes = 0x00415E50;
constexpr DataAddr dma_mfifo_drain_codes = 0x00415E60;
constexpr DataAddr dma_timeout_message = 0x00415E00;
constexpr DataAddr dma_settings_copy = 0x005005D0;
constexpr u32 dma_settings_size = 20;

// Channel registers from the base.
constexpr u32 dma_chcr = 0x00, dma_madr = 0x10, dma_qwc = 0x20, dma_tadr = 0x30;
constexpr u32 dma_asr0 = 0x40, dma_asr1 = 0x50, dma_sadr = 0x80;
constexpr u32 dma_reset_order[6] = {dma_sadr, dma_chcr, dma_tadr, dma_madr, dma_asr1, dma_asr0};
constexpr u32 dma_suspend = 0x10000;  // D_ENABLEW bit 16

// The start functions' common steps: the address in its DMA form, the channel idle, the address
// register (left alone when it reads all ones), then QWC and CHCR with MOD cleared first.
void dma_start(GuestContext* ctx, u32 self, u32 base, u32 address_reg, u32 address, u32 qwc, u32 set, u32 clear) {
    if (address_reg != 0) address = call(ctx, func_00105DA8, self, address);
    call(ctx, func_00105CB0, self, base);
    if (address_reg != 0 && ld<u32>(ctx, base + address_reg) != 0xFFFFFFFFu) st<u32>(ctx, base + address_reg, address);
    u32 chcr = ld<u32>(ctx, base + dma_chcr);
    st<u32>(ctx, base + dma_qwc, qwc);
    st<u32>(ctx, base + dma_chcr, ((chcr & ~0xCu) | set) & ~clear);
}
}  // namespace

// The base of channel $a0, or 0 for a number of 10 or more.
GUEST_FUNCTION(0x00105E08, 0x28, func_00105E08) {
    const u32 n = arg<0>(ctx);
    ret(ctx, n < 10 ? ld<u32>(ctx, dma_channel_table + 4 * n) : 0);
}

// The DMA form of an address: a scratchpad address as its offset with bit 31 set.
GUEST_FUNCTION(0x00105DA8, 0x28, func_00105DA8) {
    const u32 a = arg<0>(ctx);
    ret(ctx, (a >> 28) == 7 ? 0x80000000u | (a & 0x0FFFFFFFu) : a);
}

// Clears $a1 bytes from $a0 on, one at a time.
GUEST_FUNCTION(0x00105DD0, 0x38, func_00105DD0) {
    const u32 a = arg<0>(ctx), n = arg<1>(ctx);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, a + i, 0);
    }
}

// Controller reset ($a0 enable): the flagged channels' registers, the status and mask bits and
// the settings cleared; the DMA enabled when $a0 is 1. $v0 = the enable bit before.
GUEST_FUNCTION(0x00105E30, 0xE0, func_00105E30) {
    const u32 enable = arg<0>(ctx);
    const u32 was_enabled = ld<u32>(ctx, HwReg::d_ctrl) & 1;
    for (u32 ch = 0; ch < 10; ++ch) {
        poll(ctx);
        if (ld<u32>(ctx, dma_reset_flags + 4 * ch) == 0) continue;
        const u32 base = ld<u32>(ctx, dma_channel_table + 4 * ch);
        for (u32 r : dma_reset_order) {  // no poll: six stores
            st<u32>(ctx, base + r, 0);
        }
    }
    st<u32>(ctx, HwReg::d_stat, 0xFF1F);
    st<u32>(ctx, HwReg::d_stat, ld<u32>(ctx, HwReg::d_stat) & 0xFF1F0000u);
    {
        Frame f(ctx, 0x30);
        const u32 settings = f.at(0x10);
        call(ctx, func_00105DD0, self, settings, dma_settings_size);
        call(ctx, func_00105F10, self, settings);
    }
    if (enable == 1) st<u32>(ctx, HwReg::d_ctrl, ld<u32>(ctx, HwReg::d_ctrl) | 1);
    ret(ctx, was_enabled);
}

// Settings ($a0 DmaSettings): 0, or -1 to -4 for the first of bytes 0-3 out of range.
GUEST_FUNCTION(0x00105F10, 0x1D8, func_00105F10) {
    const u32 rec = arg<0>(ctx);
    u32 ctrl = ld<u32>(ctx, HwReg::d_ctrl);
    const u32 source = ld<u8>(ctx, rec), drain = ld<u8>(ctx, rec + 1), mfifo = ld<u8>(ctx, rec + 2);
    const u32 release = ld<u8>(ctx, rec + 3);
    if (source > 9 || drain > 9 || mfifo > 9 || release > 6) {
        ret(ctx, source > 9 ? -1 : drain > 9 ? -2 : mfifo > 9 ? -3 : -4);
        return;
    }
    ctrl = (ctrl & ~0x30u) | (u32)ld<u8>(ctx, dma_stall_source_codes + source) << 4;
    ctrl = (ctrl & ~0xC0u) | (((u32)ld<u8>(ctx, dma_stall_drain_codes + drain) << 6) & 0x3FC0);
    ctrl = (ctrl & ~0xCu) | (((u32)ld<u8>(ctx, dma_mfifo_drain_codes + mfifo) << 2) & 0x3FC);
    if (release == 0) {
        ctrl &= ~2u;
    } else {
        ctrl = (ctrl & ~0x300u) | 2 | (release - 1) << 8;
    }
    st<u32>(ctx, HwReg::d_ctrl, ctrl);
    st<u32>(ctx, HwReg::d_pcr, (u32)ld<u16>(ctx, rec + 4) << 16 | ld<u16>(ctx, rec + 6));
    st<u32>(ctx, HwReg::d_sqwc, (u32)ld<u16>(ctx, rec + 10) << 16 | ld<u16>(ctx, rec + 8));
    st<u32>(ctx, HwReg::d_rbor, ld<u32>(ctx, rec + 12));
    st<u32>(ctx, HwReg::d_rbsr, ld<u32>(ctx, rec + 16));
    st<u64>(ctx, dma_settings_copy, ld<u64>(ctx, rec));
    st<u64>(ctx, dma_settings_copy + 8, ld<u64>(ctx, rec + 8));
    st<u32>(ctx, dma_settings_copy + 16, ld<u32>(ctx, rec + 16));
    ret(ctx, 0);
}

// The settings applied last, copied to $a0; $v0 = $a0.
GUEST_FUNCTION(0x001060E8, 0x38, func_001060E8) {
    const u32 dest = arg<0>(ctx);
    st<u64>(ctx, dest, ld<u64>(ctx, dma_settings_copy));
    st<u64>(ctx, dest + 8, ld<u64>(ctx, dma_settings_copy + 8));
    st<u32>(ctx, dest + 16, ld<u32>(ctx, dma_settings_copy + 16));
    ret(ctx, dest);
}

// Stall address: $v0 = the old D_STADR, then D_STADR = $a0.
GUEST_FUNCTION(0x00106120, 0x18, func_00106120) {
    const u32 old = ld<u32>(ctx, HwReg::d_stadr);
    st<u32>(ctx, HwReg::d_stadr, arg<0>(ctx));
    ret(ctx, old);
}

// Wait until the channel's STR clears; once the budget is spent every further pass reports
// the time-out and stops the channel, which ends the wait.
GUEST_FUNCTION(0x00105CB0, 0x70, func_00105CB0) {
    const u32 base = arg<0>(ctx);
    u32 count = 0;
    while (ld<u32>(ctx, base + dma_chcr) & HwReg::chcr_str) {
        poll(ctx);
        if (count < k_gfx_poll_budget) {
            ++count;
            continue;
        }
        call(ctx, func_00111888, self, (u32)dma_timeout_message);
        call(ctx, func_00106448, self, base);
    }
}

// Wait until the channel's MADR is not below $a1, for $a2 passes (0: the full budget). A spent
// budget reports the time-out and stops the channel, and the wait ends there: a stopped channel
// no longer moves MADR.
GUEST_FUNCTION(0x00105D20, 0x88, func_00105D20) {
    const u32 base = arg<0>(ctx), address = arg<1>(ctx);
    const u32 budget = arg<2>(ctx) != 0 ? arg<2>(ctx) : k_gfx_poll_budget;
    u32 count = 0;
    while (ld<u32>(ctx, base + dma_madr) < address) {
        poll(ctx);
        if (count >= budget) {
            call(ctx, func_00111888, self, (u32)dma_timeout_message);
            call(ctx, func_00106448, self, base);
            return;
        }
        ++count;
    }
}

// Stop: STR cleared with interrupts off and the controller suspended; $v0 = CHCR before.
GUEST_FUNCTION(0x00106448, 0x98, func_00106448) {
    const u32 base = arg<0>(ctx);
    const bool were_on = gfx_interrupts_off(ctx, self);
    const u32 enabler = ld<u32>(ctx, HwReg::d_enabler);
    if (!(enabler & dma_suspend)) st<u32>(ctx, HwReg::d_enablew, enabler | dma_suspend);
    const u32 chcr = ld<u32>(ctx, base + dma_chcr);
    st<u32>(ctx, base + dma_chcr, chcr & ~HwReg::chcr_str);
    st<u32>(ctx, HwReg::d_enablew, enabler);
    gfx_interrupts_restore(ctx, were_on, self);
    ret(ctx, chcr);
}

// Chain transfer from memory ($a0 channel, $a1 tag address).
GUEST_FUNCTION(0x00106138, 0x68, func_00106138) {
    dma_start(ctx, self, arg<0>(ctx), dma_tadr, arg<1>(ctx), 0, 0x105, 0);
}
// Normal transfer from memory ($a0 channel, $a1 address, $a2 quadwords).
GUEST_FUNCTION(0x001061A0, 0x78, func_001061A0) {
    dma_start(ctx, self, arg<0>(ctx), dma_madr, arg<1>(ctx), arg<2>(ctx), 0x101, 0);
}
// Interleave transfer from memory.
GUEST_FUNCTION(0x00106218, 0x78, func_00106218) {
    dma_start(ctx, self, arg<0>(ctx), dma_madr, arg<1>(ctx), arg<2>(ctx), 0x109, 0);
}
// Chain transfer to memory ($a0 channel).
GUEST_FUNCTION(0x00106290, 0x48, func_00106290) { dma_start(ctx, self, arg<0>(ctx), 0, 0, 0, 0x104, 1); }
// Normal transfer to memory ($a0 channel, $a1 address, $a2 quadwords).
GUEST_FUNCTION(0x001062D8, 0x80, func_001062D8) {
    dma_start(ctx, self, arg<0>(ctx), dma_madr, arg<1>(ctx), arg<2>(ctx), 0x100, 1);
}
// Interleave transfer to memory.
GUEST_FUNCTION(0x00106358, 0x80, func_00106358) {
    dma_start(ctx, self, arg<0>(ctx), dma_madr, arg<1>(ctx), arg<2>(ctx), 0x108, 1);
}

// Channel state ($a0 channel, $a1 mode): mode 1 gives STR at once; any other waits, then 0.
GUEST_FUNCTION(0x001063D8, 0x38, func_001063D8) {
    const u32 base = arg<0>(ctx);
    if (arg<1>(ctx) == 1) {
        ret(ctx, (ld<u32>(ctx, base + dma_chcr) >> 8) & 1);
        return;
    }
    call(ctx, func_00105CB0, self, base);
    ret(ctx, 0);
}

// Address state ($a0 channel, $a1 address, $a2 mode, $a3 passes): mode 1 gives whether MADR
// is still below the address; any other waits for it, then 0.
GUEST_FUNCTION(0x00106410, 0x38, func_00106410) {
    const u32 base = arg<0>(ctx), address = arg<1>(ctx), count = arg<3>(ctx);
    if (arg<2>(ctx) == 1) {
        ret(ctx, ld<u32>(ctx, base + dma_madr) < address ? 1 : 0);
        return;
    }
    call(ctx, func_00105D20, self, base, address, count);
    ret(ctx, 0);
}

// Swaps the word at $a0 for $a1; $v0 = bit 8 of the word it held.
GUEST_FUNCTION(0x001064E0, 0x18, func_001064E0) {
    const u32 a = arg<0>(ctx);
    const u32 old = ld<u32>(ctx, a);
    st<u32>(ctx, a, arg<1>(ctx));
    ret(ctx, (old >> 8) & 1);
}

}  // namespace guest
