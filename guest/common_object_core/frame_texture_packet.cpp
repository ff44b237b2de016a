// FrameTexturePacket and FrameTexturePair: ready-made GIF packets that set the texture registers to
// read one of the display's two frame buffers, and the pair an emitter draws with.
#include "guest/common_object_core/common_object_core.h"
#include "guest/render_state/render_state.h"

namespace guest {

namespace {

// The rounded-up base-2 logarithm of a size, at most 10; -1 for 0.
s32 frame_texture_log2(u32 v) {
    // The downward scan leaves h at the highest set bit, and the last step rounds up if lower bits
    // remain: 512 gives 9, 448 goes from 8 to 9, 640 from 9 to 10. Zero keeps -1, and h >= 0
    // guards the shift against it.
    s32 h = -1;
    for (s32 b = 31; b >= 0; --b) {  // no poll: 32 bits of a host value
        if (v >> b & 1) {
            h = b;
            break;
        }
    }
    if (h >= 0 && v > (1u << h)) ++h;
    return h > 10 ? 10 : h;
}

}  // namespace

GUEST_FUNCTION_EU(0x001EA1A0, 0x190, func_001EA1A0) {
    using namespace FrameTexturePacket;
    u32 p = arg<0>(ctx), r = arg<1>(ctx);
    // The 3 in the tag's low bits counts the register writes that follow (tex1, tex0, clamp), so
    // adding or dropping one means changing it too.
    tag_low.set(ctx, p, 0x1000000000008003ull);
    tag_high.set(ctx, p, 0xE);
    tex1.set(ctx, p, 0x221);
    tex1_address.set(ctx, p, 0x14);
    tex0.set(ctx, p, 0x400000000ull);
    tex0_address.set(ctx, p, 0x06);
    s32 width = FrameBufferRecord::width.get(ctx, r), height = FrameBufferRecord::height.get(ctx, r);
    clamp.set(ctx, p, 10 | (u64)(u32)width << 14 | (u64)(u32)height << 34);
    clamp_address.set(ctx, p, 0x08);
    u32 base = ld<u32>(ctx, FrameBufferRecord::memory.get(ctx, r) + 12);
    u16 low = ld<u16>(ctx, tex0.addr(p));
    // Bits 14 and 15 of this halfword already belong to the buffer width, hence the kept 0xC000.
    st<u16>(ctx, tex0.addr(p), (u16)(((base >> 6) & 0x3FE0) | (low & 0xC000)));
    // Width in units of 64 pixels, rounded up: 640 gives (639 >> 6) + 1 = 10, 641 gives 11.
    u32 tbw = (u32)(((width - 1) >> 6) + 1) & 0x3F;
    u64 v = tex0.get(ctx, p);
    tex0.set(ctx, p, (v & ~(0x3Full << 14)) | (u64)tbw << 14);
    u16 half = ld<u16>(ctx, tex0.addr(p) + 2);
    st<u16>(ctx, tex0.addr(p) + 2, (u16)((half & ~0x3F0) | 0x10));
    u8 byte = ld<u8>(ctx, tex0.addr(p) + 3);
    st<u8>(ctx, tex0.addr(p) + 3, (u8)((byte & 0xC3) | ((u32)frame_texture_log2((u32)width) & 0xF) << 2));
    v = tex0.get(ctx, p);
    // This field spans bits 30 to 33, across the word boundary, so it needs the 64-bit rewrite.
    tex0.set(ctx, p, (v & ~(0xFull << 30)) | ((u64)((u32)frame_texture_log2((u32)height) & 0xF) << 30));
}

GUEST_FUNCTION_EU(0x001EA160, 0x30, func_001EA160) {
    // 64 bytes are the tag and three data and address pairs, 16 bytes each.
    call(ctx, func_002AEB00, self, arg<1>(ctx), arg<0>(ctx), 64u, 0x13000000u, 0x50000004u);
}

GUEST_FUNCTION_EU(0x001EA0E0, 0x80, func_001EA0E0) {
    u32 pair = arg<0>(ctx), swap = arg<1>(ctx);
    u32 records = ld<u32>(ctx, frame_buffer_set_ptr);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        // A non-zero swap crosses the two: packet 0 is built from record 1 and packet 1 from
        // record 0.
        u32 j = swap == 0 ? i : 1 - i;
        vcall(ctx, pair + FrameTexturePacket::size * i, FrameTexturePacket::vtable.offset, FrameTexturePacket::slot_build, self,
              ld<u32>(ctx, records + 4 * j));
    }
}

GUEST_FUNCTION_EU(0x001EA0A0, 0x40, func_001EA0A0) {
    u32 pair = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        vcall(ctx, pair + FrameTexturePacket::size * i, FrameTexturePacket::vtable.offset, FrameTexturePacket::slot_release, self);
    }
}

GUEST_FUNCTION_EU(0x001EA030, 0x70, func_001EA030) {
    u32 pair = arg<0>(ctx), packets = arg<1>(ctx);
    // h indexes the pair without a range check, so it must be 0 or 1.
    u32 h = ld<u32>(ctx, ld<u32>(ctx, display_buffers_ptr) + 40);
    vcall(ctx, pair + FrameTexturePair::state_packet, StatePacket::table.offset, 16, self, packets);
    vcall(ctx, pair + FrameTexturePacket::size * h, FrameTexturePacket::vtable.offset, FrameTexturePacket::slot_send, self, packets);
}

}  // namespace guest
