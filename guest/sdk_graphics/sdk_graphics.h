// The console SDK's GS, DMA, VU0 and MPEG libraries: the records their files share, the data
// addresses that move between the releases, and the functions they call in other areas.
#pragma once
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"
#include "runtime/vu0.h"

namespace guest {

// ---- The SDK kernel library -------------------------------------------------------------------
GUEST_DECLARE(func_001186A0);  // interrupts off: 1 when they were on
GUEST_DECLARE(func_001186F8);  // interrupts on
GUEST_DECLARE(func_00111888);  // SDK printf
GUEST_DECLARE(func_00110140);  // disable an INTC cause, interrupts kept
GUEST_DECLARE(func_0010F260);  // 2 SetGsCrt
GUEST_DECLARE(func_0010F360);  // 17 RemoveIntcHandler
GUEST_DECLARE(func_0010F8E0);  // 100 data-cache flush
GUEST_DECLARE(func_0010F980);  // 112 read the GS interrupt mask
GUEST_DECLARE(func_0010F9A0);  // 113 set the GS interrupt mask
GUEST_DECLARE(func_00113AB0);  // IOP file open
GUEST_DECLARE(func_001140F0);  // IOP file read
GUEST_DECLARE(func_00113D38);  // IOP file close

// Interrupts off through the SDK's pair; its answer says whether to turn them back on, so a
// caller that had them off finds them off afterwards.
KV_INLINE bool gfx_interrupts_off(GuestContext* ctx, u32 ra) { return call(ctx, func_001186A0, ra) != 0; }
KV_INLINE void gfx_interrupts_restore(GuestContext* ctx, bool were_on, u32 ra) {
    if (were_on) call(ctx, func_001186F8, ra);
}

// ---- Hardware registers ---------------------------------------------------------------------
namespace GsReg {
constexpr u32 pmode = 0x12000000, smode2 = 0x12000020;
constexpr u32 dispfb1 = 0x12000070, display1 = 0x12000080, dispfb2 = 0x12000090, display2 = 0x120000A0;
constexpr u32 extbuf_area = 0x120000C0, bgcolor = 0x120000E0;
constexpr u32 csr = 0x12001000, busdir = 0x12001040;
}  // namespace GsReg

namespace HwReg {
constexpr u32 gif_ctrl = 0x10003000, gif_stat = 0x10003020;
constexpr u32 vif0_fbrst = 0x10003810, vif0_err = 0x10003820, vif0_mark = 0x10003830;
constexpr u32 vif1_stat = 0x10003C00, vif1_fbrst = 0x10003C10, vif1_err = 0x10003C20;
constexpr u32 vif0_fifo = 0x10004000, vif1_fifo = 0x10005000;
constexpr u32 d1_chcr = 0x10009000, d1_madr = 0x10009010, d1_qwc = 0x10009020, d1_tadr = 0x10009030;
constexpr u32 d2_chcr = 0x1000A000, d2_madr = 0x1000A010, d2_qwc = 0x1000A020, d2_tadr = 0x1000A030;
constexpr u32 d_ctrl = 0x1000E000, d_stat = 0x1000E010, d_pcr = 0x1000E020, d_sqwc = 0x1000E030;
constexpr u32 d_rbsr = 0x1000E040, d_rbor = 0x1000E050, d_stadr = 0x1000E060;
constexpr u32 d_enabler = 0x1000F520, d_enablew = 0x1000F590;
constexpr u32 chcr_str = 0x100;
}  // namespace HwReg

// The waits of the GS and DMA libraries give up after this many passes.
inline constexpr u32 k_gfx_poll_budget = 0x1000000;

// The DMA form of an address for the GS library's transfers: the scratchpad (bits 28-30 all
// set) as its offset with bit 31 set, anything else without its segment bits.
KV_INLINE u32 gs_dma_address(u32 a) {
    return (a & 0x70000000u) == 0x70000000u ? (a & 0x0FFFFFFFu) | 0x80000000u : a & 0x0FFFFFFFu;
}

// ---- GsModeState: the mode of the last mode set-up ----------------------------------------------
inline constexpr DataAddr gs_mode_state = 0x003D6520;
namespace GsModeState {
constexpr Field<u16, 0x0> interlace;
constexpr Field<u16, 0x2> mode;
constexpr Field<u16, 0x4> field_frame;
constexpr Field<u16, 0x6> revision;
constexpr Field<u32, 0x8> handler_set;
constexpr Field<u32, 0xC> handler_id;
}  // namespace GsModeState

// ---- GsDisplayEnv: the display registers of one buffer -----------------------------------------
namespace GsDisplayEnv {
constexpr Field<u64, 0x00> pmode;
constexpr Field<u64, 0x08> smode2;
constexpr Field<u64, 0x10> dispfb;
constexpr Field<u64, 0x18> display;
constexpr Field<u64, 0x20> bgcolor;
}  // namespace GsDisplayEnv

// ---- DMA library --------------------------------------------------------------------------------
GUEST_DECLARE(func_00105CB0);  // wait for a channel to stop
GUEST_DECLARE(func_00105D20);  // wait for a channel to pass an address
GUEST_DECLARE(func_00105DA8);  // DMA form of an address
GUEST_DECLARE(func_00105DD0);  // clear bytes
GUEST_DECLARE(func_00105F10);  // apply controller settings
GUEST_DECLARE(func_00106448);  // stop a channel
GUEST_DECLARE(func_00104C08);  // frame-buffer page count

// ---- VU0 library ----------------------------------------------------------------------------------
GUEST_DECLARE(func_00106578);  // matrix product
GUEST_DECLARE(func_00106608);  // cross product
GUEST_DECLARE(func_001066E8);  // normalise
GUEST_DECLARE(func_00106768);  // transpose
GUEST_DECLARE(func_001067F0);  // rigid inverse
GUEST_DECLARE(func_00106B40);  // scale by a scalar
GUEST_DECLARE(func_00106BA8);  // translate
GUEST_DECLARE(func_00106C28);  // copy a vector
GUEST_DECLARE(func_00106E20);  // identity
GUEST_DECLARE(func_00106E78);  // sine and cosine kernel
GUEST_DECLARE(func_00106EF0);  // rotate about z
GUEST_DECLARE(func_00106FE0);  // rotate about x
GUEST_DECLARE(func_001070D8);  // rotate about y

}  // namespace guest
