// The GS library's image transfer: the upload packet, the upload through the GIF channel and
// the read-back of a rectangle of GS memory through VIF1.
#include "guest/sdk_graphics/sdk_graphics.h"

namespace guest {

namespace {
constexpr DataAddr gs_image_upload_cases = 0x00415B00;    // 59 words: the case of each format
constexpr DataAddr gs_image_readback_cases = 0x00415D10;  // the same for the read-back
constexpr DataAddr gs_image_too_large = 0x00415AD0;
constexpr DataAddr gs_image_upload_timeout = 0x00415BF0;
constexpr DataAddr gs_image_channel_timeout = 0x00415C30;
constexpr DataAddr gs_image_finish_timeout = 0x00415C68;
constexpr DataAddr gs_image_bulk_timeout = 0x00415C98;
constexpr DataAddr gs_image_fifo_timeout = 0x00415CD8;
constexpr DataAddr gs_image_vif1_end = 0x003D6550;  // the VIF1 code quadword of a read-back's end
constexpr u32 gs_image_max_format = 58;

// The formats' cases: the offset of each case's entry inside its function, by pixel size.
enum GsImagePixel : u32 { GS_IMAGE_4, GS_IMAGE_3, GS_IMAGE_2, GS_IMAGE_1, GS_IMAGE_HALF, GS_IMAGE_NONE };
constexpr u32 gs_image_upload_entries[6] = {0x6c, 0x78, 0x8c, 0x98, 0xa4, 0xac};
constexpr u32 gs_image_readback_entries[6] = {0x9c, 0xd4, 0x124, 0x15c, 0x190, 0x1dc};

// The case a format continues at: the table word, matched against the function's entries; a
// word that names none of them is a computed jump, as the guest's own code makes it.
GsImagePixel gs_image_case(GuestContext* ctx, u32 table, u32 format, u32 self, const u32 (&entries)[6]) {
    if (format > gs_image_max_format) return GS_IMAGE_NONE;
    u32 target = ld<u32>(ctx, table + 4 * format);
    for (u32 i = 0; i < 6; ++i) {  // no poll: a six-entry host table
        if (target == self + entries[i]) return (GsImagePixel)i;
    }
    jump_ptr(ctx, target);
    fatal(ctx, "GS image transfer: format %u's case %08X returned", format, target);
}

// The case an inner entry stands for, or -1 for an entry that is no size case.
s32 gs_image_entry_case(u32 offset, const u32 (&entries)[6]) {
    for (u32 i = 0; i < 6; ++i) {  // no poll: a six-entry host table
        if (offset == entries[i]) return (s32)i;
    }
    return -1;
}

// One wait of a transfer: polls until the channel's STR clears, sharing the call's budget.
bool gs_image_wait_str(GuestContext* ctx, u32 chcr, u32* counter) {
    while (ld<u32>(ctx, chcr) & HwReg::chcr_str) {
        poll(ctx);
        if (*counter > k_gfx_poll_budget) return false;
        ++*counter;
    }
    return true;
}

bool gs_image_wait_fifo(GuestContext* ctx, u32* counter) {
    while ((ld<u32>(ctx, HwReg::vif1_stat) & 0x1F000000u) == 0) {
        poll(ctx);
        if (*counter > k_gfx_poll_budget) return false;
        ++*counter;
    }
    return true;
}

void gs_image_reset(GuestContext* ctx) {
    st<u64>(ctx, GsReg::csr, 0x100);
    st<u64>(ctx, GsReg::busdir, 0);
    st<u32>(ctx, HwReg::gif_ctrl, 1);
    st<u32>(ctx, HwReg::vif1_fbrst, 1);
}
}  // namespace

// Upload packet ($a0 packet; $a1 base, $a2 buffer width, $a3 format, $t0 x, $t1 y, $t2 width,
// $t3 height as halfwords): 6 quadwords, or 0 when the image exceeds 32767 quadwords. The
// format table's targets are the entries of the size cases: entered at one, its count is taken
// and the packet built from the arguments, which stay in their registers in this leaf up to its
// message.
GUEST_FUNCTION(0x001051D0, 0x1E8, func_001051D0) {
    const u32 packet = arg<0>(ctx);
    const s64 dbp = arg<1, s16>(ctx), dbw = arg<2, s16>(ctx), dpsm = arg<3, s16>(ctx);
    const s64 x = arg<4, s16>(ctx), y = arg<5, s16>(ctx);
    const s32 w = arg<6, s16>(ctx), h = arg<7, s16>(ctx);
    s32 count = 0;
    const GsImagePixel pixel = entry != 0 ? (GsImagePixel)gs_image_entry_case(entry - self, gs_image_upload_entries)
                                          : gs_image_case(ctx, gs_image_upload_cases, (u32)(s32)dpsm, self, gs_image_upload_entries);
    switch (pixel) {
    case GS_IMAGE_4: count = (w * h) >> 2; break;
    case GS_IMAGE_3: count = (3 * w * h) >> 4; break;
    case GS_IMAGE_2: count = (w * h) >> 3; break;
    case GS_IMAGE_1: count = (w * h) >> 4; break;
    case GS_IMAGE_HALF: count = (w * h) >> 5; break;
    case GS_IMAGE_NONE: count = 0; break;
    }
    if (count > 32767) {
        call(ctx, func_00111888, self, (u32)gs_image_too_large);
        ret(ctx, 0);
        return;
    }
    st128(ctx, packet + 80, u128{0, 0});
    st128(ctx, packet, u128{0, 0});
    st<u64>(ctx, packet + 80, (u64)(count & 0x7FFF) | 1ull << 15 | 2ull << 58);  // image tag, EOP
    st<u64>(ctx, packet + 0, 0x1000000000000004ull);  // NLOOP 4, one A+D register
    st<u64>(ctx, packet + 8, 0xE);
    st<u64>(ctx, packet + 16, (u64)dbp << 32 | (u64)dbw << 48 | (u64)dpsm << 56);  // BITBLTBUF
    st<u64>(ctx, packet + 24, 0x50);
    st<u64>(ctx, packet + 32, (u64)x << 32 | (u64)y << 48);  // TRXPOS
    st<u64>(ctx, packet + 40, 0x51);
    st<u64>(ctx, packet + 48, (u64)(s64)w | (u64)(s64)h << 32);  // TRXREG
    st<u64>(ctx, packet + 56, 0x52);
    st<u64>(ctx, packet + 72, 0x53);
    st<u64>(ctx, packet + 64, 0);  // TRXDIR: host to GS memory
    ret(ctx, 6);
}
GUEST_ENTRY(0x0010523C, func_001051D0);
GUEST_ENTRY(0x00105248, func_001051D0);
GUEST_ENTRY(0x0010525C, func_001051D0);
GUEST_ENTRY(0x00105268, func_001051D0);
GUEST_ENTRY(0x00105274, func_001051D0);
GUEST_ENTRY(0x0010527C, func_001051D0);

// Upload ($a0 packet, $a1 image): the packet, then the image, through the GIF channel; 0, or
// -1 when a wait for the channel spends the call's budget. The second transfer is not awaited.
// The entry at +0x48 is the first wait's test: with the arguments still in $a0 and $a1 and the
// budget not yet spent, going on from there reads the channel again and does what the whole does.
GUEST_FUNCTION(0x001053B8, 0x180, func_001053B8) {
    const u32 packet = arg<0>(ctx), image = arg<1>(ctx);
    u32 counter = 0;
    if (!gs_image_wait_str(ctx, HwReg::d2_chcr, &counter)) {
        call(ctx, func_00111888, self, (u32)gs_image_upload_timeout);
        ret(ctx, (u32)-1);
        return;
    }
    st<u32>(ctx, HwReg::d2_qwc, 6);
    st<u32>(ctx, HwReg::d2_madr, gs_dma_address(packet));
    st<u32>(ctx, HwReg::d2_chcr, 0x101);
    if (!gs_image_wait_str(ctx, HwReg::d2_chcr, &counter)) {
        call(ctx, func_00111888, self, (u32)gs_image_upload_timeout);
        ret(ctx, (u32)-1);
        return;
    }
    st<u32>(ctx, HwReg::d2_qwc, (u32)(ld<u64>(ctx, packet + 80) & 0x7FFF));
    st<u32>(ctx, HwReg::d2_madr, gs_dma_address(image));
    st<u32>(ctx, HwReg::d2_chcr, 0x101);
    ret(ctx, 0);
}
GUEST_ENTRY(0x00105400, func_001053B8);

namespace {
// What a read-back holds from its sizes on: the kept interrupt mask and the shared poll budget.
struct GsStoreImage {
    u32 packet, dest;
    s32 bulk, fifo, rest, extra;
    u32 kept, counter;
};

// Where an inner entry of the read-back's sequence goes on, as the function's entries place them.
enum GsStorePoint : u32 { GS_STORE_DIRECTION, GS_STORE_BUSDIR, GS_STORE_BULK, GS_STORE_FIFO };
struct GsStoreEntry {
    u32 offset;
    GsStorePoint point;
};
constexpr GsStoreEntry gs_store_entries[] = {
    {0x348, GS_STORE_DIRECTION}, {0x350, GS_STORE_DIRECTION}, {0x360, GS_STORE_BUSDIR}, {0x368, GS_STORE_BUSDIR},
    {0x370, GS_STORE_BULK},      {0x380, GS_STORE_BULK},      {0x384, GS_STORE_BULK},  {0x388, GS_STORE_BULK},
    {0x39c, GS_STORE_BULK},      {0x4c8, GS_STORE_FIFO},
};

// Steps 6 to 11 from the given point: the FIFO turned towards memory, the bulk by DMA, the rest
// through the FIFO, then the finish; the result in $v0.
void gs_store_image_from(GuestContext* ctx, GsStoreImage& s, GsStorePoint from, u32 self) {
    if (from <= GS_STORE_DIRECTION) st<u32>(ctx, HwReg::vif1_stat, 0x800000);  // the FIFO from the GS
    if (from <= GS_STORE_BUSDIR) st<u64>(ctx, GsReg::busdir, 1);
    if (from <= GS_STORE_BULK && s.bulk != 0) {
        st<u32>(ctx, HwReg::d1_qwc, (u32)s.bulk);
        st<u32>(ctx, HwReg::d1_madr, gs_dma_address(s.dest));
        st<u32>(ctx, HwReg::d1_chcr, 0x100);
        if (!gs_image_wait_str(ctx, HwReg::d1_chcr, &s.counter)) {
            call(ctx, func_00111888, self, (u32)gs_image_bulk_timeout);
            gs_image_reset(ctx);
            ret(ctx, (u32)-1);
            return;
        }
    }
    const u32 tail = s.dest + 16 * (u32)(s.bulk + s.fifo);
    bool fifo_ok = true;
    for (s32 i = 0; i < s.fifo && fifo_ok; ++i) {
        poll(ctx);
        fifo_ok = gs_image_wait_fifo(ctx, &s.counter);
        if (fifo_ok) st128(ctx, s.dest + 16 * (u32)(s.bulk + i), ld128(ctx, HwReg::vif1_fifo));
    }
    if (fifo_ok && s.rest != 0) {
        fifo_ok = gs_image_wait_fifo(ctx, &s.counter);
        if (fifo_ok) {
            u128 last = ld128(ctx, HwReg::vif1_fifo);
            u8 bytes[16];
            __builtin_memcpy(bytes, &last, 16);
            for (s32 i = 0; i < s.rest; ++i) {
                poll(ctx);
                st<u8>(ctx, tail + (u32)i, bytes[i]);
            }
        }
    }
    for (s32 i = 0; fifo_ok && i < s.extra; ++i) {
        poll(ctx);
        fifo_ok = gs_image_wait_fifo(ctx, &s.counter);
        if (fifo_ok) ld128(ctx, HwReg::vif1_fifo);
    }
    if (!fifo_ok) {
        call(ctx, func_00111888, self, (u32)gs_image_fifo_timeout);
        gs_image_reset(ctx);
        ret(ctx, (u32)-1);
        return;
    }
    st<u32>(ctx, HwReg::vif1_stat, 0);
    st<u64>(ctx, GsReg::busdir, 0);
    call(ctx, func_0010F9A0, self, s.kept);
    st<u64>(ctx, GsReg::csr, 2);
    st128(ctx, HwReg::vif1_fifo, ld128(ctx, gs_image_vif1_end));
    ret(ctx, 0);
}
}  // namespace

// Read-back ($a0 the caller's store packet, $a1 destination): the packet through VIF1, then the
// rectangle from the GS, the bulk by DMA and the rest through the VIF1 FIFO; 0, or -1 after a
// time-out. The format table's targets are the entries of the size cases; nothing is called
// before them, so they find the packet and the destination in $a0 and $a1. The other entries
// continue the sequence after its kernel calls, on what the function keeps in saved registers:
// $s0 the packet, $s1 the destination, $s2 the bulk, $s3 the FIFO quadwords, $s4 the remainder,
// $s5 the extra quadwords, $s6 the kept interrupt mask, $s7 the poll budget spent.
GUEST_FUNCTION(0x00105538, 0x690, sceGsExecStoreImage, "func_00105538") {
    if (entry != 0) {
        for (const GsStoreEntry& e : gs_store_entries) {  // no poll: a host table of ten entries
            if (entry != self + e.offset) continue;
            GsStoreImage s{(u32)reg(ctx, S0),       (u32)reg(ctx, S1),       (s32)reg(ctx, S2), (s32)reg(ctx, S3),
                           (s32)reg(ctx, S4),       (s32)reg(ctx, S5),       (u32)reg(ctx, S6), (u32)reg(ctx, S7)};
            gs_store_image_from(ctx, s, e.point, self);
            return;
        }
    }
    const u32 packet = arg<0>(ctx), dest = arg<1>(ctx);
    const u64 trxreg = ld<u64>(ctx, packet + 64);
    const s32 w = (s32)(trxreg & 0xFFF), h = (s32)((trxreg >> 32) & 0xFFF);
    const u32 format = (u32)(ld<u64>(ctx, packet + 32) >> 24) & 0x3F;
    s32 n = 0, q = 0, r = 0, hr = 0, full = 0;
    const GsImagePixel pixel = entry != 0 ? (GsImagePixel)gs_image_entry_case(entry - self, gs_image_readback_entries)
                                          : gs_image_case(ctx, gs_image_readback_cases, format, self, gs_image_readback_entries);
    switch (pixel) {
    case GS_IMAGE_4:
        n = (w * h) << 2, r = n & 0xC, hr = (h + 3) & 0x1FFC, full = (w * hr) >> 2, q = n >> 4;
        break;
    case GS_IMAGE_3:
        n = 3 * w * h, r = n & 0xF, hr = (h + 15) & 0x1FF0, full = (3 * w * hr) >> 4, q = n >> 4;
        break;
    case GS_IMAGE_2:
        n = 2 * w * h, r = n & 0xE, hr = (h + 7) & ~7, full = (w * hr) >> 3, q = n >> 4;
        break;
    case GS_IMAGE_1:
        n = w * h, r = n & 0xF, hr = (h + 7) & ~7, full = (w * hr) >> 4, q = n >> 4;
        break;
    case GS_IMAGE_HALF:
        n = (w * h) >> 1, r = n & 0xF, hr = (h + 7) & ~7, full = (w * hr) >> 5, q = (w * h) >> 5;
        break;
    case GS_IMAGE_NONE: break;
    }
    GsStoreImage s{packet, dest, q & ~7, q & 7, r, 0, 0, 0};
    if (r != 0) {
        s.extra = full - s.bulk - s.fifo - 1;
        st_uncached<u64>(ctx, (packet + 64) | 0x20000000u, (trxreg & 0xFFF) | (u64)(u32)hr << 32);
    }

    if (!gs_image_wait_str(ctx, HwReg::d1_chcr, &s.counter)) {
        call(ctx, func_00111888, self, (u32)gs_image_channel_timeout);
        ret(ctx, (u32)-1);
        return;
    }
    u32 mask = call(ctx, func_0010F980, self);
    s.kept = call(ctx, func_0010F9A0, self, mask | 0x200);
    st<u64>(ctx, GsReg::csr, 2);  // clears FINISH
    st<u32>(ctx, HwReg::d1_qwc, 7);
    st<u32>(ctx, HwReg::d1_madr, gs_dma_address(packet));
    st<u32>(ctx, HwReg::d1_chcr, 0x101);
    if (!gs_image_wait_str(ctx, HwReg::d1_chcr, &s.counter)) {
        call(ctx, func_00111888, self, (u32)gs_image_channel_timeout);
        ret(ctx, (u32)-1);
        return;
    }
    while ((ld<u64>(ctx, GsReg::csr) & 2) == 0) {
        poll(ctx);
        if (s.counter > k_gfx_poll_budget) {
            call(ctx, func_00111888, self, (u32)gs_image_finish_timeout);
            st128(ctx, HwReg::vif1_fifo, ld128(ctx, gs_image_vif1_end));
            ret(ctx, (u32)-1);
            return;
        }
        ++s.counter;
    }
    gs_store_image_from(ctx, s, GS_STORE_DIRECTION, self);
}
GUEST_ENTRY(0x001055D4, sceGsExecStoreImage);
GUEST_ENTRY(0x0010560C, sceGsExecStoreImage);
GUEST_ENTRY(0x0010565C, sceGsExecStoreImage);
GUEST_ENTRY(0x00105694, sceGsExecStoreImage);
GUEST_ENTRY(0x001056C8, sceGsExecStoreImage);
GUEST_ENTRY(0x00105714, sceGsExecStoreImage);
GUEST_ENTRY(0x00105880, sceGsExecStoreImage);
GUEST_ENTRY(0x00105888, sceGsExecStoreImage);
GUEST_ENTRY(0x00105898, sceGsExecStoreImage);
GUEST_ENTRY(0x001058A0, sceGsExecStoreImage);
GUEST_ENTRY(0x001058A8, sceGsExecStoreImage);
GUEST_ENTRY(0x001058B8, sceGsExecStoreImage);
GUEST_ENTRY(0x001058BC, sceGsExecStoreImage);
GUEST_ENTRY(0x001058C0, sceGsExecStoreImage);
GUEST_ENTRY(0x001058D4, sceGsExecStoreImage);
GUEST_ENTRY(0x00105A00, sceGsExecStoreImage);

}  // namespace guest
