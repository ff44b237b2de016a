// The transfer packets: LocalCopyPacket (a GS-to-GS copy), ImageUploadPacket (pixels from main
// memory, sent by DMA REF in chunks of at most 0x7FFF quadwords) and ConstantPacket (a REF to a
// fixed GIF packet of the program's read-only data).
#include "guest/render_state/render_state.h"

namespace guest {

namespace {
void transfer_packets_build(GuestContext* ctx, u32 table, bool eop, u64 trxdir, u32 self) {
    u32 packet = arg<0>(ctx);
    rs_packet_head(ctx, packet, table, 4, eop, self);
    st<u64>(ctx, packet + 0x28, 0x50);  // BITBLTBUF, TRXPOS and TRXREG values wait for the set-up
    st<u64>(ctx, packet + 0x38, 0x51);
    st<u64>(ctx, packet + 0x48, 0x52);
    rs_packet_pair(ctx, packet, 3, trxdir, 0x53);
}
// Image size in quadwords: width x height / 16, then scaled by the bits per pixel of the format.
s32 transfer_packets_qwords(u32 psm, u32 width, u32 height) {
    s32 q = (s32)((width * height) >> 4);
    switch (psm) {
    case 0x14: case 0x24: case 0x2C: return q / 2;
    case 0x02: case 0x0A: case 0x32: case 0x3A: return q * 2;
    case 0x01: case 0x31: return q * 3;
    case 0x00: case 0x30: return q * 4;
    }
    return q;
}
}  // namespace

GUEST_FUNCTION_EU(0x002B1240, 0x80, func_002B1240) {
    u32 o = arg<0>(ctx);
    transfer_packets_build(ctx, rs_local_copy_table, true, 2, self);  // TRXDIR 2: GS to GS
    ret(ctx, o);
}
GUEST_FUNCTION_EU(0x002B11E0, 0x60, func_002B11E0) { rs_packet_destroy(ctx, rs_local_copy_table, self); }

// Copy set-up: source buffer and rectangle, destination buffer and point (the ninth argument is
// the first word of the caller's stack frame).
GUEST_FUNCTION_EU(0x002B1130, 0xB0, func_002B1130) {
    u32 packet = arg<0>(ctx), source = arg<4>(ctx), point = ld<u32>(ctx, reg(ctx, SP));
    TransferPacket::bitbltbuf.set(ctx, packet, arg64<1>(ctx) | arg64<2>(ctx) << 16 | arg64<3>(ctx) << 24 |
                                                   arg64<5>(ctx) << 32 | arg64<6>(ctx) << 48 | arg64<7>(ctx) << 56);
    u64 sx = ld<u32>(ctx, source), sy = ld<u32>(ctx, source + 4);
    u64 dx = ld<u32>(ctx, point), dy = ld<u32>(ctx, point + 4);
    TransferPacket::trxpos.set(ctx, packet, sx | sy << 16 | dx << 32 | dy << 48);
    TransferPacket::trxreg.set(ctx, packet, (u64)ld<u32>(ctx, source + 8) | (u64)ld<u32>(ctx, source + 12) << 32);
}
GUEST_FUNCTION_EU(0x002B1110, 0x20, func_002B1110) { rs_packet_send(ctx, 80, self); }

GUEST_FUNCTION2(0x002B0BC0, 0x90, 0x002B3B10, 0x90, func_002B0BC0) {
    u32 packet = arg<0>(ctx);
    transfer_packets_build(ctx, eu_data(ctx, rs_image_upload_table, "image transfer packet: its class table"), false, 0, self);  // TRXDIR 0: to the GS
    st128(ctx, packet + ImageUploadPacket::image_tag.offset, u128{0x0800000000008000ull, 0});  // IMAGE, EOP
    ImageUploadPacket::data.set(ctx, packet, 0);
    ret(ctx, packet);
}
GUEST_FUNCTION_EU(0x002B0B60, 0x60, func_002B0B60) { rs_packet_destroy(ctx, rs_image_upload_table, self); }

// Upload set-up. The IMAGE tag carries the first chunk: the whole image below 0x8000 quadwords,
// else the remainder modulo 0x7FFF (or one full chunk when there is none); the send follows it
// with full chunks. +116 keeps the whole size, so that an image of exactly two full chunks is
// told apart from one of a single chunk.
GUEST_FUNCTION2(0x002B09B0, 0x1B0, 0x002B3900, 0x1B0, func_002B09B0) {
    u32 packet = arg<0>(ctx), rect = arg<5>(ctx);
    ImageUploadPacket::data.set(ctx, packet, arg<1>(ctx));
    u32 psm = arg<4>(ctx);
    TransferPacket::bitbltbuf.set(ctx, packet, arg64<2>(ctx) << 32 | arg64<3>(ctx) << 48 | arg64<4>(ctx) << 56);
    u32 x = ld<u32>(ctx, rect), y = ld<u32>(ctx, rect + 4), width = ld<u32>(ctx, rect + 8), height = ld<u32>(ctx, rect + 12);
    TransferPacket::trxpos.set(ctx, packet, (u64)x << 32 | (u64)y << 48);
    TransferPacket::trxreg.set(ctx, packet, width | (u64)height << 32);
    s32 q = transfer_packets_qwords(psm, width, height);
    ImageUploadPacket::qwords.set(ctx, packet, (u32)q);
    u32 first = (u32)q & k_upload_chunk;
    if (q >= 0x8000) {
        s32 r = q % (s32)k_upload_chunk;
        first = r == 0 ? k_upload_chunk : (u32)r;
    }
    u64 tag = ImageUploadPacket::image_tag.get(ctx, packet);
    ImageUploadPacket::image_tag.set(ctx, packet, (tag & ~0x7FFFull) | first);
}

// Upload send: the six header quadwords by copy, the pixels by REF, chunk after chunk.
GUEST_FUNCTION_EU(0x002B0800, 0x1B0, func_002B0800) {
    u32 packet = arg<0>(ctx), chain = arg<1>(ctx);
    call(ctx, func_002AEB60, self, chain, packet + StatePacket::gif, 96u, k_vif_flusha, k_vif_direct | 6);
    u32 n = (u32)ImageUploadPacket::image_tag.get(ctx, packet) & 0x7FFF;
    u32 source = ImageUploadPacket::data.get(ctx, packet);
    call(ctx, func_002AEB00, self, chain, source, n * 16, k_vif_nop, k_vif_directhl | n);
    s32 total = (s32)ImageUploadPacket::qwords.get(ctx, packet);
    if (total < 0x8000) return;
    s32 further = (total - (s32)n) / (s32)k_upload_chunk;
    u32 tag = rs_upload_chunk_tag;
    u32 m = ld<u32>(ctx, tag) & 0x7FFF;
    source += n * 16;
    for (s32 i = 0; i < further; ++i) {
        poll(ctx);
        call(ctx, func_002AEB00, self, chain, tag, 16u, k_vif_flusha, k_vif_direct | 1);
        call(ctx, func_002AEB00, self, chain, source, m * 16, k_vif_nop, k_vif_directhl | m);
        source += m * 16;
    }
}

GUEST_FUNCTION_EU(0x002B1A50, 0x40, func_002B1A50) {
    u32 packet = arg<0>(ctx);
    call(ctx, func_002AD4B0, self, packet);
    StatePacket::table.set(ctx, packet, rs_constant_packet_table);
    ret(ctx, packet);
}
GUEST_FUNCTION_EU(0x002B19F0, 0x60, func_002B19F0) { rs_packet_destroy(ctx, rs_constant_packet_table, self); }

// The send ignores its object: every instance refers to the one packet of read-only data.
GUEST_FUNCTION2(0x002B19D0, 0x20, 0x002B4920, 0x20, func_002B19D0) {
    call(ctx, func_002AEB00, self, arg<1>(ctx), eu_data(ctx, rs_flush_gif_packet, "texture flush: its GS packet"), 32u, k_vif_flusha, k_vif_direct | 2);
}

}  // namespace guest
