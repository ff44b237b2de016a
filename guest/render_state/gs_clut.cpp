// GsClut: one colour look-up table kept resident in GS memory, with its upload packet.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_FUNCTION_EU(0x002ADB70, 0x70, func_002ADB70) {
    u32 clut = arg<0>(ctx);
    GsClut::table.set(ctx, clut, rs_clut_table);
    // The inputs are taken before the first call, which passes arguments of its own.
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx), in3 = arg<3>(ctx);
    call(ctx, func_002B0BC0, self, clut + GsClut::upload);
    GsClut::psm.set(ctx, clut, in1);
    GsClut::selector.set(ctx, clut, in2);
    GsClut::csm.set(ctx, clut, in3);
    GsClut::buffer.set(ctx, clut, 0);
    GsClut::copy.set(ctx, clut, 0);
    GsClut::flags.set(ctx, clut, 0);
    ret(ctx, clut);
}

// Attach a shared ClutBuffer (one that has GS memory) when none is set.
GUEST_FUNCTION_EU(0x002ADA40, 0x40, func_002ADA40) {
    u32 clut = arg<0>(ctx);
    ret(ctx, rs_attach_buffer(ctx, GsClut::buffer.addr(clut), GsClut::flags.addr(clut), arg<1>(ctx)));
}

GUEST_FUNCTION_EU(0x002ADA80, 0x70, func_002ADA80) {
    u32 clut = arg<0>(ctx);
    // A buffer already attached gives 0 and is left untouched; it has to be released before
    // another can be made.
    if (GsClut::buffer.get(ctx, clut) != 0) return ret(ctx, 0);
    u32 buffer = rs_alloc_checked(ctx, func_00100670, ClutBuffer::size_of, self, "func_002ADA80");
    call(ctx, func_002AFC80, self, buffer, GsClut::selector.get(ctx, clut), GsClut::csm.get(ctx, clut), GsClut::psm.get(ctx, clut), 0u);
    GsClut::buffer.set(ctx, clut, buffer);
    // The new buffer stays attached even if it got no GS memory, so the result is what tells the
    // caller whether colour data may be set.
    ret(ctx, ClutBuffer::memory.get(ctx, buffer) != 0 ? 1 : 0);
}

// Set colour data: the CLUT rectangle from the geometry tables, as for a texture's pixels.
GUEST_FUNCTION_EU(0x002AD770, 0x230, func_002AD770) {
    u32 clut = arg<0>(ctx), chain = arg<1>(ctx), data = arg<2>(ctx), copy = arg<3>(ctx), every = arg<4>(ctx);
    // The tables hold 16-bit entries in pairs, one per csm value: selector 1 with csm 0 is entry
    // 2, at byte 4.
    u32 index = GsClut::selector.get(ctx, clut) * 2 + GsClut::csm.get(ctx, clut);
    s32 width = ld<u16>(ctx, rs_clut_width_table + 2 * index), height = ld<u16>(ctx, rs_clut_height_table + 2 * index);
    u32 psm = GsClut::psm.get(ctx, clut);
    if (copy != 0) {
        // 256 colours take 512 bytes in formats 2 and 10 and 1024 in format 0. Without a copy the
        // packet is built on the caller's data, which must then last until the upload has gone
        // out.
        s32 bytes = psm == 10 || psm == 2 ? width * height * 2 : psm == 0 ? width * height * 4 : 0;
        data = rs_copy_into_aligned(ctx, GsClut::copy.addr(clut), data, bytes, self, "func_002AD770");
    }
    u32 buffer = GsClut::buffer.get(ctx, clut);
    // The start in words becomes a GS block number, 64 words to a block: word 4096 is block 64.
    u32 dbp = (u32)GsMemoryBlock::start.get(ctx, ClutBuffer::memory.get(ctx, buffer)) >> 6;
    // Buffer width counts in units of 64 pixels, rounded up, so a 16-wide table gives 1.
    s32 dbw = ((ClutBuffer::width.get(ctx, buffer) - 1) >> 6) + 1;
    {
        Frame f(ctx, 0x10);
        u32 rect = f.at(0);
        st128(ctx, rect, u128{0, (u64)(u32)height << 32 | (u32)width});
        call(ctx, func_002B09B0, self, clut + GsClut::upload, data, dbp, dbw, psm, rect);
    }
    rs_upload_now_or_later(ctx, clut + GsClut::upload, GsClut::flags.addr(clut), chain, every, self);
    ret(ctx, 0);
}

// Send (the texture's send calls it): the pending upload and the CLUT flush packet.
GUEST_FUNCTION_EU(0x002AD700, 0x70, func_002AD700) {
    u32 clut = arg<0>(ctx), chain = arg<1>(ctx);
    u32 flags = GsClut::flags.get(ctx, clut);
    if ((flags & (k_upload_pending | k_upload_every_send)) == 0) return;
    // Only the pending bit is dropped; with k_upload_every_send set, the next send uploads again.
    GsClut::flags.set(ctx, clut, flags & ~k_upload_pending);
    vcall(ctx, clut + GsClut::upload, StatePacket::table.offset, StatePacket::slot_send, self, chain);
    // The flush follows the upload in the chain, so it acts on the new colours.
    call(ctx, func_002B19D0, self, rs_clut_flush_packet, chain);
}

GUEST_FUNCTION_EU(0x002AD9B0, 0x90, func_002AD9B0) {
    u32 clut = arg<0>(ctx);
    ret(ctx, rs_release_buffers(ctx, GsClut::buffer.addr(clut), ClutBuffer::table.offset, GsClut::copy.addr(clut),
                                GsClut::flags.addr(clut), self));
}

// An empty slot of the table: nothing to do.
GUEST_FUNCTION_EU(0x002AD9A0, 0x10, func_002AD9A0) {}

GUEST_FUNCTION_EU(0x002ADAF0, 0x80, func_002ADAF0) {
    u32 clut = arg<0>(ctx), flags = arg<1>(ctx);
    if (clut != 0) {
        // The table is set back first, so the release call below runs this class's own slot.
        GsClut::table.set(ctx, clut, rs_clut_table);
        vcall(ctx, clut, GsClut::table.offset, GsClut::slot_release, self);
        call(ctx, func_002B0B60, self, clut + GsClut::upload, -1);
        rs_free_by_flags(ctx, clut, flags, self);
    }
    ret(ctx, clut);
}

}  // namespace guest
