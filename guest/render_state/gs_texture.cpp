// GsTexture (over GsTextureLayout): one texture kept resident in GS memory, with its upload
// packet, its TEX1_1/TEX0_1/CLAMP_1 packet and its CLUT.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_002AF9F0);
GUEST_DECLARE_EU(func_002AF830);

namespace {
// Bytes of a texture of the format, for the copy of its pixels.
s32 gs_texture_bytes(u32 psm, s32 width, s32 height) {
    s32 pixels = width * height;
    switch (psm) {
    // Two pixels share a byte in these formats, so a 64 x 64 texture takes 4096 / 2 = 2048 bytes.
    case 36: case 44: case 20: return div32(pixels, 2);
    case 27: case 19: return pixels;
    case 10: case 2: return pixels * 2;
    // Formats 1 and 49 count four bytes a pixel like the 32-bit ones, although they use only 24
    // bits of each word.
    case 49: case 48: case 1: case 0: return pixels * 4;
    }
    return 0;
}
// log2 rounded up, at most 10 (1024 texels).
u32 gs_texture_log2(s32 size) {
    u32 v = (u32)size;
    // Zero has to leave here, because __builtin_clz is undefined for it.
    if (v == 0) return 0;
    u32 top = 31 - (u32)__builtin_clz(v);
    // A set bit below the top one means the size is not a power of two and rounds up: 256 gives 8,
    // while 300 has top 8 with 44 left over and gives 9.
    u32 result = top + ((v & ((1u << top) - 1)) != 0 ? 1 : 0);
    return result > 10 ? 10 : result;
}
}  // namespace

// A copy of `bytes` of pixel data in a 128-byte aligned block owned through an AlignedBuffer
// record; its aligned start. Shared with the CLUT object.
u32 rs_copy_into_aligned(GuestContext* ctx, u32 holder_field, u32 data, s32 bytes, u32 self, const char* who) {
    u32 record = rs_alloc_checked(ctx, func_00100670, AlignedBuffer::size_of, self, who);
    call(ctx, func_002AB430, self, record, bytes, 128u);
    u32 start = AlignedBuffer::start.get(ctx, record);
    // Only a positive size without a block is fatal; a zero-byte copy may go on with a start of 0.
    if (KV_UNLIKELY(bytes > 0 && start == 0)) fatal(ctx, "%s: the game heap has no block for a %d-byte copy", who, bytes);
    // The holder keeps the record, not the aligned start, because rs_release_buffers deletes the
    // copy through its record.
    st<u32>(ctx, holder_field, record);
    call(ctx, memcpy, self, start, data, bytes);
    return start;
}

// Puts a buffer owned elsewhere into an empty slot. A filled slot, or a buffer without GS memory,
// returns 0 and changes nothing. The shared flag set here is what later keeps rs_release_buffers
// from deleting the buffer, so its owner must keep it alive while it is attached.
u32 rs_attach_buffer(GuestContext* ctx, u32 slot, u32 flags, u32 buffer) {
    if (ld<u32>(ctx, slot) != 0 || ld<u32>(ctx, buffer) == 0) return 0;  // a buffer's +0: its GS memory
    st<u32>(ctx, slot, buffer);
    st<u32>(ctx, flags, ld<u32>(ctx, flags) | k_upload_shared);
    return 1;
}

// Empties both the buffer slot and the pixel copy, and returns 1 even when there was nothing to
// release. Both fields are zeroed after use, so a second call does nothing.
u32 rs_release_buffers(GuestContext* ctx, u32 slot, u32 buffer_table_offset, u32 copy, u32 flags, u32 self) {
    u32 buffer = ld<u32>(ctx, slot);
    if (buffer != 0) {
        // The shared bit must be tested before the flags are cleared below, or a borrowed buffer
        // would be deleted under its owner.
        if ((ld<u32>(ctx, flags) & k_upload_shared) == 0) vcall(ctx, buffer, buffer_table_offset, 0x08, self, 1u);
        st<u32>(ctx, slot, 0);
        // Clearing the whole word also drops a pending or repeated upload, which would otherwise
        // write to GS memory this object no longer holds.
        st<u32>(ctx, flags, 0);
    }
    u32 record = ld<u32>(ctx, copy);
    // The copy belongs to this object even when the buffer is shared, so no flag is consulted.
    if (record != 0) {
        vcall(ctx, record, AlignedBuffer::vtable.offset, 0x08, self, 1u);
        st<u32>(ctx, copy, 0);
    }
    return 1;
}

// With a chain the upload goes out at once; without one the pending bit leaves it to the next
// send. The every-send bit is set or cleared anew by each call, so a later call with `every` at 0
// ends the repetition.
void rs_upload_now_or_later(GuestContext* ctx, u32 upload, u32 flags, u32 chain, u32 every, u32 self) {
    if (chain != 0) vcall(ctx, upload, StatePacket::table.offset, StatePacket::slot_send, self, chain);
    u32 f = ld<u32>(ctx, flags);
    if (chain == 0) f |= k_upload_pending;
    st<u32>(ctx, flags, every != 0 ? f | k_upload_every_send : f & ~k_upload_every_send);
}

// Layout: texture size, upload size and buffer widths. Upload mode 0 reshapes 4-, 8- and 16-bit
// textures into PSMCT32 rectangles; any other mode is the upload's own format.
GUEST_FUNCTION_EU(0x002AF9F0, 0x210, func_002AF9F0) {
    u32 layout = arg<0>(ctx), psm = arg<3>(ctx), mode = arg<4>(ctx);
    s16 width = arg<1, s16>(ctx), height = arg<2, s16>(ctx);
    GsTextureLayout::height.set(ctx, layout, height);
    GsTextureLayout::width.set(ctx, layout, width);
    GsTextureLayout::table.set(ctx, layout, rs_texture_layout_table);
    GsTextureLayout::psm.set(ctx, layout, psm);
    GsTextureLayout::upload_mode.set(ctx, layout, mode);
    s32 w = width, h = height;
    if (mode == 0) {
        // The reshaped rectangle holds the same bytes at four per pixel: format 19 at 256 x 128 is
        // 32768 bytes and becomes 128 x 64. Only the formats listed set an upload size, and dbw is
        // computed from it below, so mode 0 needs one of them.
        switch (psm) {
        case 20: GsTextureLayout::upload_width.set(ctx, layout, (s16)(w / 4)); GsTextureLayout::upload_height.set(ctx, layout, (s16)(h / 2)); break;
        case 19: GsTextureLayout::upload_width.set(ctx, layout, (s16)(w / 2)); GsTextureLayout::upload_height.set(ctx, layout, (s16)(h / 2)); break;
        case 2: GsTextureLayout::upload_width.set(ctx, layout, (s16)(w / 2)); GsTextureLayout::upload_height.set(ctx, layout, (s16)h); break;
        case 1: case 0: GsTextureLayout::upload_width.set(ctx, layout, (s16)w); GsTextureLayout::upload_height.set(ctx, layout, (s16)h); break;
        }
        s32 upload_width = GsTextureLayout::upload_width.get(ctx, layout);
        // Buffer widths count units of 64 pixels, rounded up: width 100 gives (99 >> 6) + 1 = 2.
        // The two differ after reshaping: format 19 at width 256 has tbw 4, but its 128-wide
        // upload has dbw 2.
        GsTextureLayout::tbw.set(ctx, layout, (s16)(((w - 1) >> 6) + 1));
        GsTextureLayout::dbw.set(ctx, layout, (s16)(((upload_width - 1) >> 6) + 1));
    } else {
        GsTextureLayout::upload_width.set(ctx, layout, (s16)w);
        GsTextureLayout::upload_height.set(ctx, layout, (s16)h);
        s32 rounded = w;
        switch (psm) {
        // The 4- and 8-bit formats have pages 128 pixels wide, so their buffer width comes out
        // even: width 64 rounds to 128 and gives 2, where a 32-bit format gives 1.
        case 36: case 44: case 20: case 27: case 19: rounded = (w + 127) & ~127; break;
        case 58: case 50: case 10: case 2: case 49: case 48: case 1: case 0: rounded = (w + 63) & ~63; break;
        }
        s16 bw = (s16)(((rounded - 1) >> 6) + 1);
        GsTextureLayout::tbw.set(ctx, layout, bw);
        GsTextureLayout::dbw.set(ctx, layout, bw);
    }
    ret(ctx, layout);
}

GUEST_FUNCTION_EU(0x002AF9A0, 0x50, func_002AF9A0) {
    rs_destroy(ctx, GsTextureLayout::table.offset, rs_texture_layout_table, nullptr, self);
}

// Builds the layout first, then the two embedded packets, and only then fills in the default
// registers, since the setters write into a packet that must already be constructed. The texture
// starts without image, CLUT, copy or flags, which the attach, allocate and release methods read
// as empty.
GUEST_FUNCTION_EU(0x002AF8F0, 0xB0, func_002AF8F0) {
    u32 texture = arg<0>(ctx);
    call(ctx, func_002AF9F0, self, texture, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    // The layout constructor has just stored its own table, so this must come after it for virtual
    // calls to reach the texture's methods.
    GsTextureLayout::table.set(ctx, texture, rs_texture_table);
    u32 packet = texture + GsTexture::packet;
    call(ctx, func_002B1950, self, packet);
    call(ctx, func_002B0BC0, self, texture + GsTexture::upload);
    GsTexture::image.set(ctx, texture, 0);
    GsTexture::clut.set(ctx, texture, 0);
    GsTexture::copy.set(ctx, texture, 0);
    GsTexture::flags.set(ctx, texture, 0);
    call(ctx, func_002B1760, self, packet, 1u, 0u, 0u);  // LCM 1
    call(ctx, func_002B1720, self, packet, 0u, 0u);      // nearest
    call(ctx, func_002B16E0, self, packet, 0u, 1u);      // MTBA 1
    call(ctx, func_002B16B0, self, packet, 1u, 1u);      // clamp
    call(ctx, func_002B1650, self, packet, 0u, 0u, 0u, 0u);
    ret(ctx, texture);
}

// Attach a shared ImageBuffer (one that has GS memory) when none is set.
GUEST_FUNCTION_EU(0x002AF760, 0x40, func_002AF760) {
    u32 texture = arg<0>(ctx);
    // The buffer's size and format are not compared with the texture's; matching them is up to the
    // caller.
    ret(ctx, rs_attach_buffer(ctx, GsTexture::image.addr(texture), GsTexture::flags.addr(texture), arg<1>(ctx)));
}

// Allocate an ImageBuffer of its own; 1 when it got GS memory.
GUEST_FUNCTION_EU(0x002AF7A0, 0x90, func_002AF7A0) {
    u32 texture = arg<0>(ctx);
    // This 0 looks the same to the caller as a failed allocation, but here the existing image
    // stays in use.
    if (GsTexture::image.get(ctx, texture) != 0) return ret(ctx, 0);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx);
    u32 buffer = rs_alloc_checked(ctx, func_00100670, ImageBuffer::size_of, self, "func_002AF7A0");
    call(ctx, func_002AFE30, self, buffer, in1, in2, GsTextureLayout::psm.get(ctx, texture), 0u);
    // The buffer is kept even when it got no GS memory, so a retry has to release it first, or the
    // test at the top returns 0 again.
    GsTexture::image.set(ctx, texture, buffer);
    ret(ctx, ImageBuffer::memory.get(ctx, buffer) != 0 ? 1 : 0);
}

// Set pixel data: optionally copied, the upload prepared and sent now (into a chain) or at the
// next send; with `every`, at every send.
GUEST_FUNCTION_EU(0x002AF340, 0x220, func_002AF340) {
    u32 texture = arg<0>(ctx), chain = arg<1>(ctx), data = arg<2>(ctx), copy = arg<3>(ctx), every = arg<4>(ctx);
    if (copy != 0) {
        s32 bytes = gs_texture_bytes(GsTextureLayout::psm.get(ctx, texture), GsTextureLayout::width.get(ctx, texture),
                                     GsTextureLayout::height.get(ctx, texture));
        // From here on the upload reads the copy, so the caller's own data is no longer needed.
        data = rs_copy_into_aligned(ctx, GsTexture::copy.addr(texture), data, bytes, self, "func_002AF340");
    }
    // Neither the image nor its memory is tested, so an attach or allocate must have returned 1
    // before this call.
    u32 memory = ImageBuffer::memory.get(ctx, GsTexture::image.get(ctx, texture));
    // Base pointers count blocks of 64 words. Image buffers request 64-word alignment, so the
    // shift loses nothing: start 0x2840 becomes 0xA1.
    u32 dbp = (u32)GsMemoryBlock::start.get(ctx, memory) >> 6;
    {
        Frame f(ctx, 0x10);
        u32 rect = f.at(0);
        // One half is zero; the other has the width in its low word and the height in its high
        // word, so 128 x 64 gives 0x0000004000000080. The u32 casts keep a sign from spreading
        // into the neighbouring word.
        st128(ctx, rect, u128{0, (u64)(u32)GsTextureLayout::upload_height.get(ctx, texture) << 32 |
                                       (u32)GsTextureLayout::upload_width.get(ctx, texture)});
        call(ctx, func_002B09B0, self, texture + GsTexture::upload, data, dbp, (s32)GsTextureLayout::dbw.get(ctx, texture),
             GsTextureLayout::upload_mode.get(ctx, texture), rect);
    }
    rs_upload_now_or_later(ctx, texture + GsTexture::upload, GsTexture::flags.addr(texture), chain, every, self);
    ret(ctx, 0);
}

// Send: the pending upload with the texture flush packet, the CLUT, then the TEX registers.
GUEST_FUNCTION_EU(0x002AF290, 0xB0, func_002AF290) {
    u32 texture = arg<0>(ctx), chain = arg<1>(ctx);
    u32 flags = GsTexture::flags.get(ctx, texture);
    if ((flags & (k_upload_pending | k_upload_every_send)) != 0) {
        // Only the pending bit goes; the every-send bit stays and brings the next send back into
        // this branch.
        GsTexture::flags.set(ctx, texture, flags & ~k_upload_pending);
        vcall(ctx, texture + GsTexture::upload, StatePacket::table.offset, StatePacket::slot_send, self, chain);
        // The flush follows the upload and precedes the registers, so that drawing does not sample
        // old texels from the GS texture cache.
        call(ctx, func_002B19D0, self, rs_texture_flush_packet, chain);
    }
    u32 clut = GsTexture::clut.get(ctx, texture);
    // The CLUT goes ahead of the register packet because a TEX0 write can load the palette from GS
    // memory, where the new entries must already be.
    if (clut != 0) vcall(ctx, clut, GsClut::table.offset, GsClut::slot_send, self, chain);
    vcall(ctx, texture + GsTexture::packet, StatePacket::table.offset, StatePacket::slot_send, self, chain);
}

// TEX0_1 from the image's GS address and size and from the CLUT.
GUEST_FUNCTION_EU(0x002AF560, 0x170, func_002AF560) {
    u32 texture = arg<0>(ctx), packet = texture + GsTexture::packet;
    u32 image = GsTexture::image.get(ctx, texture);
    // Without an image the address, size and format already in the packet stay as they were.
    if (image != 0) {
        u32 tbp = (u32)GsMemoryBlock::start.get(ctx, ImageBuffer::memory.get(ctx, image)) >> 6;
        call(ctx, func_002B1880, self, packet, tbp, (s32)GsTextureLayout::tbw.get(ctx, texture), GsTextureLayout::psm.get(ctx, texture),
             gs_texture_log2(GsTextureLayout::width.get(ctx, texture)), gs_texture_log2(GsTextureLayout::height.get(ctx, texture)));
    }
    u32 clut = GsTexture::clut.get(ctx, texture);
    if (clut == 0) {
        call(ctx, func_002B17C0, self, packet, 0u, 0u, 0u, 0u, 1u);
    } else if (u32 buffer = GsClut::buffer.get(ctx, clut); buffer != 0) {
        u32 cbp = (u32)GsMemoryBlock::start.get(ctx, ClutBuffer::memory.get(ctx, buffer)) >> 6;
        call(ctx, func_002B17C0, self, packet, cbp, GsClut::psm.get(ctx, clut), GsClut::csm.get(ctx, clut), 0u, 1u);
    }
}

// Set the CLUT and refresh TEX0_1; +0x20 is the texture's destructor.
GUEST_FUNCTION_EU(0x002AF830, 0xC0, func_002AF830) {
    u32 texture = arg<0>(ctx);
    // Two routines share this body: an entry at 0x002AF850, which is 0x20 past the start, runs the
    // destructor, and the normal entry sets the CLUT.
    if (entry == self + 0x20) {
        u32 flags = arg<1>(ctx);
        if (texture != 0) {
            // Restoring the texture's own table makes the virtual release below resolve to this
            // class, whatever table the object carried. Release runs while the packets still
            // exist; the layout table goes in last, before the memory is freed.
            GsTextureLayout::table.set(ctx, texture, rs_texture_table);
            vcall(ctx, texture, GsTextureLayout::table.offset, GsTexture::slot_release, self);
            call(ctx, func_002B0B60, self, texture + GsTexture::upload, -1);
            call(ctx, func_002B18F0, self, texture + GsTexture::packet, -1);
            GsTextureLayout::table.set(ctx, texture, rs_texture_layout_table);
            rs_free_by_flags(ctx, texture, flags, self);
        }
        return ret(ctx, texture);
    }
    // The pointer is only borrowed: neither release nor the destructor deletes it, so the CLUT
    // must outlive its use here. Zero is allowed and makes the refresh write the no-CLUT fields.
    GsTexture::clut.set(ctx, texture, arg<1>(ctx));
    // Going through the table lets a derived class supply its own refresh; the texture is still
    // the first argument for it.
    jump_ptr(ctx, ld<u32>(ctx, GsTextureLayout::table.get(ctx, texture) + GsTexture::slot_refresh));
}
GUEST_ENTRY_EU(0x002AF850, func_002AF830);

// Release: the image's GS memory unless shared, and the pixel copy.
GUEST_FUNCTION_EU(0x002AF6D0, 0x90, func_002AF6D0) {
    u32 texture = arg<0>(ctx);
    // The CLUT pointer and the register packet are left alone, so TEX0_1 names the old address
    // until a new image is set and the refresh runs.
    ret(ctx, rs_release_buffers(ctx, GsTexture::image.addr(texture), ImageBuffer::table.offset, GsTexture::copy.addr(texture),
                                GsTexture::flags.addr(texture), self));
}

}  // namespace guest
