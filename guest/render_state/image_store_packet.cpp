// ImageStorePacket: the VIF1 packet, held ready, that reads a rectangle of GS local memory back
// into main memory (BITBLTBUF, TRXPOS, TRXREG, FINISH and TRXDIR 1 behind MSKPATH3 and FLUSHA).
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_0029CCD0);

GUEST_FUNCTION_EU(0x0029CE10, 0x40, func_0029CE10) {
    u32 packet = arg<0>(ctx);
    call(ctx, func_002AD4B0, self, packet);
    ImageStorePacket::destination.set(ctx, packet, 0);
    StatePacket::table.set(ctx, packet, rs_image_store_table);
    call(ctx, func_0029CCD0, self, packet);
    ret(ctx, packet);
}

GUEST_FUNCTION_EU(0x0029CCD0, 0xE0, func_0029CCD0) {
    u32 packet = arg<0>(ctx);
    st128(ctx, packet + 0x20, u128{0, 0});
    st<u32>(ctx, packet + 0x10, k_vif_nop);
    st<u32>(ctx, packet + 0x14, 0x06008000);  // MSKPATH3: PATH3 masked
    st<u32>(ctx, packet + 0x18, k_vif_flusha);
    st<u32>(ctx, packet + 0x1C, k_vif_direct | 6);
    st<u64>(ctx, packet + 0x60, 0);  // FINISH
    st<u64>(ctx, packet + 0x70, 1);  // TRXDIR: GS to memory
    st<u64>(ctx, packet + 0x20, 0x1000000000008005ull);
    st<u64>(ctx, packet + 0x28, 0xE);
    st<u64>(ctx, packet + 0x38, 0x50);
    st<u64>(ctx, packet + 0x48, 0x51);
    st<u64>(ctx, packet + 0x58, 0x52);
    st<u64>(ctx, packet + 0x68, 0x61);
    st<u64>(ctx, packet + 0x78, 0x53);
}

// Set-up: source buffer and rectangle, destination; the packet is written back from the cache
// for the DMA that carries it.
GUEST_FUNCTION_EU(0x0029CBD0, 0x100, func_0029CBD0) {
    u32 packet = arg<0>(ctx), rect = arg<5>(ctx), psm = arg<4>(ctx);
    ImageStorePacket::destination.set(ctx, packet, arg<1>(ctx));
    st<u64>(ctx, packet + 0x30, arg64<2>(ctx) | arg64<3>(ctx) << 16 | arg64<4>(ctx) << 24);
    u64 x = ld<u32>(ctx, rect), y = ld<u32>(ctx, rect + 4);
    u32 width = ld<u32>(ctx, rect + 8), height = ld<u32>(ctx, rect + 12);
    st<u64>(ctx, packet + 0x40, x | y << 16);
    st<u64>(ctx, packet + 0x50, width | (u64)height << 32);
    u32 q = (width * height) >> 4;
    switch (psm) {
    case 0x02: case 0x0A: case 0x32: case 0x3A: q *= 2; break;
    case 0x01: case 0x31: q *= 3; break;
    case 0x00: case 0x30: q *= 4; break;
    }
    ImageStorePacket::qwords.set(ctx, packet, q);
    call(ctx, func_0010FF58, self, packet + 0x10, packet + 0x80);
}

GUEST_FUNCTION_EU(0x0029CDB0, 0x60, func_0029CDB0) { rs_packet_destroy(ctx, rs_image_store_table, self); }

}  // namespace guest
