// The one-register packets (FramePacket, ZBufferPacket, ScissorPacket, FogColourPacket) and the
// TexturePacket with TEX1_1, TEX0_1 and CLAMP_1.
#include "guest/render_state/render_state.h"

namespace guest {

namespace {
// A packet of one register: the tag, the value and its register address.
void register_packets_build(GuestContext* ctx, u32 table, u64 value, u32 address, u32 self) {
    u32 packet = arg<0>(ctx);
    rs_packet_head(ctx, packet, table, 1, true, self);
    rs_packet_pair(ctx, packet, 0, value, address);
    ret(ctx, packet);
}
// Read-modify-write of a TexturePacket value at the offset: the bits of `clear` get `bits`.
KV_INLINE void register_packets_update(GuestContext* ctx, u32 offset, u64 clear, u64 bits) {
    u32 at = arg<0>(ctx) + offset;
    st<u64>(ctx, at, (ld<u64>(ctx, at) & ~clear) | bits);
}

KV_INLINE u64 register_packets_frame(GuestContext* ctx) {
    return arg64<1>(ctx) | arg64<2>(ctx) << 16 | arg64<3>(ctx) << 24 | arg64<4>(ctx) << 32;
}
KV_INLINE u64 register_packets_zbuf(GuestContext* ctx) { return arg64<1>(ctx) | arg64<2>(ctx) << 24 | arg64<3>(ctx) << 32; }
KV_INLINE u64 register_packets_scissor(GuestContext* ctx) {
    return arg64<1>(ctx) | arg64<2>(ctx) << 16 | arg64<3>(ctx) << 32 | arg64<4>(ctx) << 48;
}
KV_INLINE u64 register_packets_fog(GuestContext* ctx) { return arg64<1>(ctx) | arg64<2>(ctx) << 8 | arg64<3>(ctx) << 16; }
}  // namespace

// FramePacket: FRAME_1 = FBP | FBW << 16 | PSM << 24 | FBMSK << 32.
GUEST_FUNCTION_EU(0x002B0E70, 0xD0, func_002B0E70) {
    register_packets_build(ctx, rs_frame_packet_table, register_packets_frame(ctx), 0x4C, self);
}
GUEST_FUNCTION_EU(0x002B0E10, 0x60, func_002B0E10) { rs_packet_destroy(ctx, rs_frame_packet_table, self); }
GUEST_FUNCTION_EU(0x002B0DD0, 0x40, func_002B0DD0) { RegisterPacket::value.set(ctx, arg<0>(ctx), register_packets_frame(ctx)); }
GUEST_FUNCTION_EU(0x002B0DB0, 0x20, func_002B0DB0) { rs_packet_send(ctx, 32, self); }

// ZBufferPacket: ZBUF_1 = ZBP | PSM << 24 | ZMSK << 32.
GUEST_FUNCTION_EU(0x002B1B40, 0xB0, func_002B1B40) {
    register_packets_build(ctx, rs_zbuffer_packet_table, register_packets_zbuf(ctx), 0x4E, self);
}
GUEST_FUNCTION_EU(0x002B1AE0, 0x60, func_002B1AE0) { rs_packet_destroy(ctx, rs_zbuffer_packet_table, self); }
GUEST_FUNCTION_EU(0x002B1AB0, 0x30, func_002B1AB0) { RegisterPacket::value.set(ctx, arg<0>(ctx), register_packets_zbuf(ctx)); }
GUEST_FUNCTION_EU(0x002B1A90, 0x20, func_002B1A90) { rs_packet_send(ctx, 32, self); }

// ScissorPacket: SCISSOR_1 = SCAX0 | SCAX1 << 16 | SCAY0 << 32 | SCAY1 << 48.
GUEST_FUNCTION_EU(0x002B1560, 0xD0, func_002B1560) {
    register_packets_build(ctx, rs_scissor_packet_table, register_packets_scissor(ctx), 0x40, self);
}
GUEST_FUNCTION_EU(0x002B1500, 0x60, func_002B1500) { rs_packet_destroy(ctx, rs_scissor_packet_table, self); }
GUEST_FUNCTION_EU(0x002B14C0, 0x40, func_002B14C0) {
    RegisterPacket::value.set(ctx, arg<0>(ctx), register_packets_scissor(ctx));
}
GUEST_FUNCTION_EU(0x002B14A0, 0x20, func_002B14A0) { rs_packet_send(ctx, 32, self); }

// FogColourPacket: FOGCOL = red | green << 8 | blue << 16.
GUEST_FUNCTION_EU(0x002B0D00, 0xB0, func_002B0D00) {
    register_packets_build(ctx, rs_fog_packet_table, register_packets_fog(ctx), 0x3D, self);
}
GUEST_FUNCTION_EU(0x002B0CA0, 0x60, func_002B0CA0) { rs_packet_destroy(ctx, rs_fog_packet_table, self); }
GUEST_FUNCTION_EU(0x002B0C70, 0x30, func_002B0C70) { RegisterPacket::value.set(ctx, arg<0>(ctx), register_packets_fog(ctx)); }
GUEST_FUNCTION_EU(0x002B0C50, 0x20, func_002B0C50) { rs_packet_send(ctx, 32, self); }

// TexturePacket: TEX1_1 0, TEX0_1 with TCC, CLAMP_1 CLAMP in both directions.
GUEST_FUNCTION_EU(0x002B1950, 0x80, func_002B1950) {
    u32 packet = arg<0>(ctx);
    rs_packet_head(ctx, packet, rs_texture_packet_table, 3, true, self);
    rs_packet_pair(ctx, packet, 0, 0, 0x14);
    rs_packet_pair(ctx, packet, 1, 0x400000000ull, 0x06);
    rs_packet_pair(ctx, packet, 2, 5, 0x08);
    ret(ctx, packet);
}
GUEST_FUNCTION_EU(0x002B18F0, 0x60, func_002B18F0) { rs_packet_destroy(ctx, rs_texture_packet_table, self); }
GUEST_FUNCTION_EU(0x002B1630, 0x20, func_002B1630) { rs_packet_send(ctx, 64, self); }

// TEX0_1 bits 0-33: TBP0, TBW, PSM, TW, TH.
GUEST_FUNCTION_EU(0x002B1880, 0x70, func_002B1880) {
    u64 bits = arg64<1>(ctx) | arg64<2>(ctx) << 14 | arg64<3>(ctx) << 20 | arg64<4>(ctx) << 26 | arg64<5>(ctx) << 30;
    register_packets_update(ctx, TexturePacket::tex0.offset, (1ull << 34) - 1, bits);
}
// TEX0_1 bits 37-63: CBP, CPSM, CSM, CSA, CLD.
GUEST_FUNCTION_EU(0x002B17C0, 0x80, func_002B17C0) {
    u64 bits = arg64<1>(ctx) << 37 | arg64<2>(ctx) << 51 | arg64<3>(ctx) << 55 | arg64<4>(ctx) << 56 | arg64<5>(ctx) << 61;
    register_packets_update(ctx, TexturePacket::tex0.offset, ~((1ull << 37) - 1), bits);
}
// TEX0_1 bits 35-36: TFX.
GUEST_FUNCTION_EU(0x002B1840, 0x40, func_002B1840) {
    register_packets_update(ctx, TexturePacket::tex0.offset, 3ull << 35, arg64<1>(ctx) << 35);
}
// TEX1_1 LCM, L and K (K as a signed 32-bit number in bits 32-63).
GUEST_FUNCTION_EU(0x002B1760, 0x60, func_002B1760) {
    u64 k = (u64)(s64)arg<3, s32>(ctx) << 32;
    register_packets_update(ctx, TexturePacket::tex1.offset, 1 | 3ull << 19 | 0xFFFFFFFFull << 32, arg64<1>(ctx) | arg64<2>(ctx) << 19 | k);
}
// TEX1_1 MXL and MTBA.
GUEST_FUNCTION_EU(0x002B16E0, 0x40, func_002B16E0) {
    register_packets_update(ctx, TexturePacket::tex1.offset, 7ull << 2 | 1ull << 9, arg64<1>(ctx) << 2 | arg64<2>(ctx) << 9);
}
// TEX1_1 MMAG and MMIN.
GUEST_FUNCTION_EU(0x002B1720, 0x40, func_002B1720) {
    register_packets_update(ctx, TexturePacket::tex1.offset, 1ull << 5 | 7ull << 6, arg64<1>(ctx) << 5 | arg64<2>(ctx) << 6);
}
// CLAMP_1 WMS and WMT.
GUEST_FUNCTION_EU(0x002B16B0, 0x30, func_002B16B0) {
    register_packets_update(ctx, TexturePacket::clamp.offset, 0xF, arg64<1>(ctx) | arg64<2>(ctx) << 2);
}
// CLAMP_1 MINU, MAXU, MINV, MAXV (bits 4-43).
GUEST_FUNCTION_EU(0x002B1650, 0x60, func_002B1650) {
    u64 bits = arg64<1>(ctx) << 4 | arg64<2>(ctx) << 14 | arg64<3>(ctx) << 24 | arg64<4>(ctx) << 34;
    register_packets_update(ctx, TexturePacket::clamp.offset, ((1ull << 44) - 1) & ~0xFull, bits);
}

}  // namespace guest
