// CRI log formats from the guest: any format and any register values must format within the
// text's bounds, without the host formatter ever seeing a conversion it was not built for.
#include <cstdlib>
#include <cstring>

#include "devices/cri_log.h"
#include "runtime/log.h"
#include "runtime/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = alloc_guest_ram() == 0;
    if (!ready) abort();
    GuestContext ctx{};
    // The first 60 bytes are $a1-$t3 and $f12-$f19, the rest the format.
    const size_t head = 7 * 4 + 8 * 4;
    if (size < head) return 0;
    static const Reg regs[7] = {A1, A2, A3, T0, T1, T2, T3};
    for (int i = 0; i < 7; ++i) {
        u32 v;
        memcpy(&v, data + 4 * i, 4);
        // Half of the string arguments point at the format itself.
        ctx.gpr[regs[i]].lo = (v & 1) ? 0x00100000u + (v >> 1) % 4096 : v;
    }
    memcpy(ctx.fpr + 12, data + 28, 32);
    size_t n = size - head < 4095 ? size - head : 4095;
    memcpy(g_ram + 0x100000, data + head, n);
    g_ram[0x100000 + n] = 0;
    ctx.gpr[A0].lo = 0x100000;
    char out[1024];
    cri_format(&ctx, out, sizeof out);
    if (strlen(out) > 1023) abort();
    return 0;
}
