// The suspend and restart of the IPU's DMA transfers around the MPEG library's own use of the
// IPU: the channel registers and the IPU's bit-stream state saved and put back, the toIPU
// transfer rewound by the bytes still inside the IPU's input FIFO.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_0028F940, 0x0028F940, 0x00292890);
GUEST_DECLARE2(func_0028F990, 0x0028F990, 0x002928E0);
GUEST_DECLARE2(func_0028F9F8, 0x0028F9F8, 0x00292948);

// Waits, polling the kernel, until the IPU_CTRL bits in `mask` read 0.
static void ipu_dma_wait(GuestContext* ctx, u32 mask, const char* what) {
    for (u32 polls = 0; ld<u32>(ctx, IPU_CTRL) & mask; ++polls) {
        poll(ctx);
        if (polls == k_ipu_wait_polls) fatal(ctx, "IPU: %s never cleared (IPU_CTRL %08X)", what, ld<u32>(ctx, IPU_CTRL));
    }
}

// The program's points at +0x14 to +0x50 inside the suspend are not listed: they are known only
// as instruction offsets, with no step of the sequence named for any of them, so no body could go
// on from there; nothing enters them.
GUEST_FUNCTION2(0x00290000, 256, 0x00292F50, 256, func_00290000) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx);
    call(ctx, func_0010F6A0, self, semaphore.get(ctx, ring));
    running.set(ctx, ring, 0);
    call(ctx, func_0028F9F8, self, 5u);
    to_madr.set(ctx, ring, ld<u32>(ctx, TO_IPU_MADR));
    to_tadr.set(ctx, ring, ld<u32>(ctx, TO_IPU_TADR));
    to_qwc.set(ctx, ring, ld<u32>(ctx, TO_IPU_QWC));
    to_chcr.set(ctx, ring, ld<u32>(ctx, TO_IPU_CHCR));
    ipu_dma_wait(ctx, 0xF0, "the output FIFO count");
    call(ctx, func_0028F990, self, 0u);
    from_madr.set(ctx, ring, ld<u32>(ctx, FROM_IPU_MADR));
    from_qwc.set(ctx, ring, ld<u32>(ctx, FROM_IPU_QWC));
    from_chcr.set(ctx, ring, ld<u32>(ctx, FROM_IPU_CHCR));
    ipu_bp.set(ctx, ring, ld<u32>(ctx, IPU_BP));
    ipu_ctrl.set(ctx, ring, ld<u32>(ctx, IPU_CTRL));
    call(ctx, func_0010F680, self, semaphore.get(ctx, ring));
    ret(ctx, 1);
}

// Steps 4's stores and 5 to 8: the read index and queued count stored, fromIPU and the IPU's bit
// position put back, toIPU restarted when sectors are queued.
static void ipu_dma_restart_rest(GuestContext* ctx, u32 ring, s32 r, s32 q, u32 madr, u32 qwc, u32 tadr, u32 chcr, u32 self) {
    using namespace IpuInputRing;
    read_index.set(ctx, ring, r);
    queued.set(ctx, ring, q);
    if (from_madr.get(ctx, ring) != 0 && from_qwc.get(ctx, ring) != 0) {
        st<u32>(ctx, FROM_IPU_MADR, from_madr.get(ctx, ring));
        st<u32>(ctx, FROM_IPU_QWC, from_qwc.get(ctx, ring));
        call(ctx, func_0028F990, self, from_chcr.get(ctx, ring) | 0x100);
    }
    ipu_dma_wait(ctx, 0x80000000u, "the busy bit");
    st<u32>(ctx, IPU_CMD, ipu_bp.get(ctx, ring) & 0x7F);
    ipu_dma_wait(ctx, 0x80000000u, "the busy bit");
    st<u32>(ctx, TO_IPU_MADR, madr);
    st<u32>(ctx, TO_IPU_TADR, tadr);
    st<u32>(ctx, TO_IPU_QWC, qwc);
    if (q != 0) call(ctx, func_0028F9F8, self, chcr);
    st<u32>(ctx, IPU_CTRL, ipu_ctrl.get(ctx, ring));
    running.set(ctx, ring, 1);
    call(ctx, func_0010F680, self, semaphore.get(ctx, ring));
    ret(ctx, 1);
}

// The entry at +0x10C is the store of the read index and the queued count: from there the restart
// goes on with what it keeps across its calls, $s0 the ring, $s1 the read index, $s2 the queued
// count, $s3 to $s6 the toIPU MADR, QWC, TADR and CHCR to restart with.
GUEST_FUNCTION2(0x00290100, 788, 0x00293050, 788, func_00290100) {
    using namespace IpuInputRing;
    if (entry == self + 0x10C) {
        return ipu_dma_restart_rest(ctx, (u32)reg(ctx, S0), (s32)reg(ctx, S1), (s32)reg(ctx, S2), (u32)reg(ctx, S3),
                                    (u32)reg(ctx, S4), (u32)reg(ctx, S5), (u32)reg(ctx, S6), self);
    }
    u32 ring = arg<0>(ctx);
    call(ctx, func_0010F6A0, self, semaphore.get(ctx, ring));
    s32 n = sectors.get(ctx, ring), r = read_index.get(ctx, ring), q = queued.get(ctx, ring);
    u32 base_address = base.get(ctx, ring), size = (u32)ring_size.get(ctx, ring), tag_list = tags.get(ctx, ring);
    u32 bp = ipu_bp.get(ctx, ring), saved_madr = to_madr.get(ctx, ring), saved_chcr = to_chcr.get(ctx, ring);
    u32 held = ((bp >> 16) & 3) + ((bp >> 8) & 15);
    u32 madr = saved_madr - 16 * held;
    u32 qwc = to_qwc.get(ctx, ring) + held;
    u32 tadr = to_tadr.get(ctx, ring);
    u32 chcr = saved_chcr | 0x100;
    if (madr < base_address) {
        // Back across the ring's start: the end of the last sector, then the chain from tag 0.
        qwc = (base_address - madr) >> 4;
        madr += size;
        tadr = tag_list & 0x0FFFFFFF;
        u32 id = saved_madr == base_address || saved_madr == base_address + size ? 0 : 3;
        chcr = id << 28 | (saved_chcr & 0x0FFFFFFF) | 0x100;
        s32 d = rem32(n - r, n);
        if (d < 0 || d >= q) r = n - 1, ++q;
    } else {
        s32 old = (s32)call(ctx, func_0028F940, self, ring, saved_madr);
        s32 now = (s32)call(ctx, func_0028F940, self, ring, madr);
        if (now != old) {
            // Back into the previous sector: its rest, then the old sector again from its start.
            qwc = (((u32)old * 2048 + base_address) - madr) >> 4;
            tadr = (tag_list + 16 * (u32)old) & 0x0FFFFFFF;
            u32 first_free = base_address + 2048 * (u32)rem32(q + r, n);
            u32 o = remu32(saved_madr - base_address, size) + base_address;
            u32 id = o == first_free ? 0 : 3;
            chcr = id << 28 | (saved_chcr & 0x0FFFFFFF) | 0x100;
            s32 d = rem32(n + now - r, n);
            if (d < 0 || d >= q) r = now, ++q;
        }
    }
    ipu_dma_restart_rest(ctx, ring, r, q, madr, qwc, tadr, chcr, self);
}
GUEST_ENTRY2(0x0029020C, 0x0029315C, func_00290100);

}  // namespace guest
