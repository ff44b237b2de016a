// The GS library's path reset and path synchronisation: VIF1, VU1 and the GIF as a whole.
#include "guest/sdk_graphics/sdk_graphics.h"

namespace guest {

namespace {
constexpr DataAddr gs_path_vif1_setup = 0x003D6530;  // two quadwords of VIF1 codes
// The messages naming the wait that timed out, in the order of the waits.
constexpr DataAddr gs_path_wait_messages[5] = {0x00415938, 0x00415A18, 0x00415A48, 0x00415A78, 0x00415AA0};
// The register report after a time-out: format and register, line by line.
struct GsPathReportLine {
    DataAddr format;
    u32 reg;
};
constexpr GsPathReportLine gs_path_report[10] = {
    {0x00415968, HwReg::d1_chcr}, {0x00415978, HwReg::d1_tadr}, {0x00415988, HwReg::d1_madr},
    {0x00415998, HwReg::d1_qwc},  {0x004159A8, HwReg::d2_chcr}, {0x004159B8, HwReg::d2_tadr},
    {0x004159C8, HwReg::d2_madr}, {0x004159D8, HwReg::d2_qwc},  {0x004159E8, HwReg::vif1_stat},
    {0x00415A00, HwReg::gif_stat},
};
constexpr u32 gs_path_tail_lines = 6;  // the report's lines from D2_MADR on
constexpr u32 gs_path_vu1_running = 0x100;  // COP2 control register 29, bit 8

// The five idle conditions, in the order of the waits.
bool gs_path_idle(GuestContext* ctx, u32 which) {
    switch (which) {
    case 0: return (ld<u32>(ctx, HwReg::d1_chcr) & HwReg::chcr_str) == 0;
    case 1: return (ld<u32>(ctx, HwReg::d2_chcr) & HwReg::chcr_str) == 0;
    case 2: return (ld<u32>(ctx, HwReg::vif1_stat) & 0x1F000003u) == 0;
    case 3: return (vu0_cfc2(ctx, 29) & gs_path_vu1_running) == 0;
    default: return (ld<u32>(ctx, HwReg::gif_stat) & 0xC00u) == 0;
    }
}

void gs_path_print_report(GuestContext* ctx, u32 from, u32 ra) {
    for (u32 i = from; i < 10; ++i) {
        poll(ctx);
        call(ctx, func_00111888, ra, (u32)gs_path_report[i].format, ld<u32>(ctx, gs_path_report[i].reg));
    }
}
}  // namespace

// Path reset: VIF1, VU1 and the GIF, and VIF1's two set-up quadwords. Its address is not known.
GUEST_UNLISTED(sceGsResetPath) {
    st<u32>(ctx, HwReg::vif1_fbrst, 1);
    st<u32>(ctx, HwReg::vif1_err, 2);
    vu0_ctc2(ctx, 28, vu0_cfc2(ctx, 28) | 0x200);  // VU1 reset
    st128(ctx, HwReg::vif1_fifo, ld128(ctx, gs_path_vif1_setup));
    st128(ctx, HwReg::vif1_fifo, ld128(ctx, gs_path_vif1_setup + 16));
    st<u32>(ctx, HwReg::gif_ctrl, 1);
}

// Path synchronisation ($a0 mode): mode 0 waits for the five paths with one shared poll budget
// and gives 0, or -1 after reporting a time-out; any other mode gives the busy bits at once.
// The entry at +0x228 prints the report's last four lines and gives -1.
GUEST_FUNCTION(0x00104EB8, 0x318, sceGsSyncPath, "func_00104EB8") {
    if (entry == self + 0x228) {
        gs_path_print_report(ctx, gs_path_tail_lines, self);
        ret(ctx, (u32)-1);
        return;
    }
    const u32 mode = arg<0>(ctx);
    if (mode != 0) {
        u32 busy = 0;
        if (ld<u32>(ctx, HwReg::d1_chcr) & HwReg::chcr_str) busy |= 0x01;
        if (ld<u32>(ctx, HwReg::d2_chcr) & HwReg::chcr_str) busy |= 0x02;
        if (ld<u32>(ctx, HwReg::vif1_stat) & 0x1F000003u) busy |= 0x04;
        if (vu0_cfc2(ctx, 29) & gs_path_vu1_running) busy |= 0x08;
        if (ld<u32>(ctx, HwReg::gif_stat) & 0xC00u) busy |= 0x10;
        ret(ctx, busy);
        return;
    }
    u32 counter = 0;
    for (u32 which = 0; which < 5; ++which) {
        poll(ctx);
        while (!gs_path_idle(ctx, which)) {
            poll(ctx);
            if (counter > k_gfx_poll_budget) {
                call(ctx, func_00111888, self, (u32)gs_path_wait_messages[which], counter);
                gs_path_print_report(ctx, 0, self);
                ret(ctx, (u32)-1);
                return;
            }
            ++counter;
        }
    }
    ret(ctx, 0);
}
GUEST_ENTRY(0x001050E0, sceGsSyncPath);

}  // namespace guest
