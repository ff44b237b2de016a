// DepthProbe: the depth-buffer value at one screen position, one frame late, through two buffers
// that alternate: each request copies the 8 x 8 block around the position into a shared image
// in GS local memory and moves that image into the buffer's 256-byte block.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Reads back depth values through two buffers used in turn, so that a result can be fetched while
// the next request goes to the other buffer. Creation must come first; a request then appends its
// transfers to a list and flips the current index, and the read takes the buffer that is not
// current, which is the one last requested. All probes share one small image in GS memory, created
// with the first buffer and deleted with the last through the count in probe_users.
GUEST_DECLARE_EU(func_0015D560);  // create a buffer
GUEST_DECLARE_EU(func_0015D2F0);  // build a buffer

namespace {
constexpr u32 probe_buffer_dtor = 0x0015D180;
u32 probe_buffer(u32 probe, u32 i) { return probe + DepthProbeBuffer::size_of * i; }
// Returns the allocated address itself; the constructor's result is not used.
u32 probe_new_packet(GuestContext* ctx, u32 bytes, GuestFunction ctor, u32 self) {
    u32 p = ta_alloc(ctx, func_00100670, bytes, self, "func_0015D560");
    call(ctx, ctor, self, p);
    return p;
}
}  // namespace

GUEST_FUNCTION_EU(0x0015D560, 0xF0, func_0015D560) {
    u32 b = arg<0>(ctx);
    // The first buffer created makes the shared 8 x 8 image; later ones find probe_image set and
    // reuse it.
    if (ld<u32>(ctx, probe_image) == 0) {
        u32 r = ta_alloc(ctx, func_00100670, RenderPacketRecord::size_of, self, "func_0015D560");
        call(ctx, func_0014FE60, self, r);
        st<u32>(ctx, probe_image, r);
        call(ctx, func_0014F980, self, r, 8u, 8u);
    }
    // Counted before the block is assigned, because a zero block is what marks a buffer not yet
    // counted. One probe with its two buffers brings the count from 0 to 2.
    if (DepthProbeBuffer::block.get(ctx, b) == 0) st<s32>(ctx, probe_users, ld<s32>(ctx, probe_users) + 1);
    u32 block = ta_alloc(ctx, func_00100530, 256, self, "func_0015D560");
    // The cleared block makes a read before the first request return 0.
    call(ctx, memset, self, block, 0u, 256u);
    DepthProbeBuffer::block.set(ctx, b, block);
    DepthProbeBuffer::copy_packet.set(ctx, b, probe_new_packet(ctx, 96, func_002B1240, self));
    DepthProbeBuffer::second_packet.set(ctx, b, probe_new_packet(ctx, 12, func_002B1A50, self));
    DepthProbeBuffer::store_image.set(ctx, b, probe_new_packet(ctx, 144, func_0029CE10, self));
    DepthProbeBuffer::index.set(ctx, b, 0);
}

GUEST_FUNCTION_EU(0x0015D490, 0xD0, func_0015D490) {
    u32 b = arg<0>(ctx);
    // A buffer whose block is already 0 does not lower the count again, so releasing twice keeps
    // it right.
    if (DepthProbeBuffer::block.get(ctx, b) != 0) st<s32>(ctx, probe_users, ld<s32>(ctx, probe_users) - 1);
    if (ld<s32>(ctx, probe_users) == 0) {
        ta_delete(ctx, ld<u32>(ctx, probe_image), 28, self);
        // Zero lets the next creation build a new image.
        st<u32>(ctx, probe_image, 0);
    }
    call(ctx, func_00100430, self, DepthProbeBuffer::block.get(ctx, b));
    DepthProbeBuffer::block.set(ctx, b, 0);
    ta_delete(ctx, DepthProbeBuffer::copy_packet.get(ctx, b), 8, self);
    DepthProbeBuffer::copy_packet.set(ctx, b, 0);
    ta_delete(ctx, DepthProbeBuffer::second_packet.get(ctx, b), 8, self);
    DepthProbeBuffer::second_packet.set(ctx, b, 0);
    ta_delete(ctx, DepthProbeBuffer::store_image.get(ctx, b), 8, self);
    DepthProbeBuffer::store_image.set(ctx, b, 0);
}

// Build: the 8 x 8 block of the depth buffer around (x, y) into the shared image (PSMZ24 read as
// PSMCT24), then the image into the buffer's block.
GUEST_FUNCTION_EU(0x0015D2F0, 0x1A0, func_0015D2F0) {
    u32 b = arg<0>(ctx), list = arg<1>(ctx), x = arg<2>(ctx) & 0xFFFF, y = arg<3>(ctx) & 0xFFFF;
    // Keeps the position inside the block for the later read. For (130, 77) it is 2 + 8 * 5 = 42,
    // and the block copied starts at (128, 72).
    DepthProbeBuffer::index.set(ctx, b, (u16)((x & 7) + 8 * (y & 7)));
    u32 depth = FrameBufferSet::depth.get(ctx, ld<u32>(ctx, frame_buffer_set_ptr));
    // The base is rounded down to a multiple of 2048 and then expressed in units of 64: 0x46900
    // becomes 0x46800, then 0x11A0. Widths are in units of 64 pixels, so 512 gives 8.
    s32 source_base = (s32)(ta_gs_base(ctx, FrameBufferImage::memory.get(ctx, depth)) & ~0x7FFu) / 64;
    s32 source_width = FrameBufferImage::width.get(ctx, depth) / 64;
    u32 image = RenderPacketRecord::image_buffer.get(ctx, ld<u32>(ctx, probe_image));
    s32 dest_base = (s32)ta_gs_base(ctx, ImageBuffer::memory.get(ctx, image)) / 64;
    s32 dest_width = ImageBuffer::width.get(ctx, image) / 64;
    Frame f(ctx, 0x20);
    u32 source = f.at(0), dest = f.at(16);
    ta_set_rect(ctx, source, (s32)(x & ~7u), (s32)(y & ~7u), 8, 8);
    ta_set_rect(ctx, dest, 0, 0, 8, 8);
    u32 copy = DepthProbeBuffer::copy_packet.get(ctx, b);
    ta_fill_transfer(ctx, copy, (u32)source_base, (u32)source_width, 0x31, source, (u32)dest_base, (u32)dest_width, 1, dest, self);
    // The order in the list matters: the store reads the image that the copy fills, and the next
    // request overwrites that image.
    vcall(ctx, copy, 8, 16, self, list);
    vcall(ctx, DepthProbeBuffer::second_packet.get(ctx, b), 8, 16, self, list);
    u32 store = DepthProbeBuffer::store_image.get(ctx, b);
    call(ctx, func_0029CBD0, self, store, DepthProbeBuffer::block.get(ctx, b), (u32)dest_base, (u32)dest_width,
         ImageBuffer::psm.get(ctx, image), dest);
    vcall(ctx, store, 8, 16, self, list);
}

GUEST_FUNCTION_EU(0x0015D230, 0x50, func_0015D230) {
    u32 probe = arg<0>(ctx);
    u8 current = DepthProbe::current.get(ctx, probe);
    call(ctx, func_0015D2F0, self, probe_buffer(probe, current), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
    // Flipped after the build, so the buffer just requested becomes the one func_0015D1F0 reads.
    DepthProbe::current.set(ctx, probe, current ^ 1);
}

GUEST_FUNCTION_EU(0x0015D1F0, 0x40, func_0015D1F0) {
    u32 o = probe_buffer(arg<0>(ctx), DepthProbe::current.get(ctx, arg<0>(ctx)) ^ 1);
    // Entries are 4 bytes, so index 42 is read at byte 168 of the 256. The mask keeps the 24 depth
    // bits and drops the top byte.
    ret(ctx, ld<u32>(ctx, DepthProbeBuffer::block.get(ctx, o) + 4 * DepthProbeBuffer::index.get(ctx, o)) & 0xFFFFFF);
}

GUEST_FUNCTION_EU(0x0015D2C0, 0x30, func_0015D2C0) {
    u32 probe = arg<0>(ctx);
    call(ctx, func_0015D560, self, probe_buffer(probe, 0));
    call(ctx, func_0015D560, self, probe_buffer(probe, 1));
    DepthProbe::current.set(ctx, probe, 0);
}

GUEST_FUNCTION_EU(0x0015D280, 0x40, func_0015D280) {
    u32 probe = arg<0>(ctx);
    // Each buffer is released through its own table, and the index returns to 0 as after creation.
    vcall(ctx, probe_buffer(probe, 0), 20, 12, self);
    vcall(ctx, probe_buffer(probe, 1), 20, 12, self);
    DepthProbe::current.set(ctx, probe, 0);
}

GUEST_FUNCTION_EU(0x0015D180, 0x70, func_0015D180) {
    u32 b = arg<0>(ctx), flags = arg<1>(ctx);
    if (b != 0) {
        // The table is set first so that the virtual release runs at this class's level; the
        // memory goes last.
        DepthProbeBuffer::vtable.set(ctx, b, DepthProbeBuffer::vt_buffer);
        vcall(ctx, b, 20, 12, self);
        ta_free_by_flags(ctx, b, flags, self);
    }
    ret(ctx, b);
}

GUEST_FUNCTION_EU(0x0015D100, 0x80, func_0015D100) {
    u32 probe = arg<0>(ctx), flags = arg<1>(ctx);
    if (probe != 0) {
        DepthProbe::vtable.set(ctx, probe, DepthProbe::vt_probe);
        vcall(ctx, probe, 52, 12, self);
        // Destroys both embedded buffers with func_0015D180, after the probe's own release.
        // Buffers already released have a zero block and leave the user count alone.
        call(ctx, func_00102360, self, probe, probe_buffer_dtor, DepthProbeBuffer::size_of, 2u);
        ta_free_by_flags(ctx, probe, flags, self);
    }
    ret(ctx, probe);
}

}  // namespace guest
