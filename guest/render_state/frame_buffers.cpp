// The display's frame and depth buffers: FrameBufferSet with two FrameBufferImages and one
// DepthBufferImage, each owning its GS memory and the FRAME_1 or ZBUF_1 packet describing it.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_002AEF80);
GUEST_DECLARE_EU(func_002AF130);

namespace {
// Page rounding of a buffer format: width and height shifts, and 1 when two pixels share a word.
struct FrameBuffersPage {
    u32 width_shift, height_shift, halving;
};
FrameBuffersPage frame_buffers_page(u32 psm, bool depth) {
    switch (psm) {
    case 0x3A: case 0x32: return {6, 6, 1};
    case 0x31: case 0x30: return {6, 5, 0};
    case 0x0A: case 0x02: if (!depth) return {6, 6, 1}; break;
    case 0x00: case 0x01: if (!depth) return {6, 5, 0}; break;
    }
    return {0, 0, 0};
}

// Steps shared by both constructors: the rounded size, and the page-aligned GS memory for it.
u32 frame_buffers_allocate(GuestContext* ctx, u32 image, s32 width, s32 height, u32 psm, bool depth, u32 self) {
    FrameBuffersPage page = frame_buffers_page(psm, depth);
    FrameBufferImage::psm.set(ctx, image, psm);
    s32 rounded_height = (((height - 1) >> page.height_shift) + 1) << page.height_shift;
    s32 rounded_width = (((width - 1) >> page.width_shift) + 1) << page.width_shift;
    FrameBufferImage::height.set(ctx, image, rounded_height);
    FrameBufferImage::width.set(ctx, image, rounded_width);
    s32 words = (s32)((u32)rounded_width * (u32)rounded_height) >> page.halving;
    u32 memory = call(ctx, func_002B0600, self, gs_memory_manager, words, 11u, psm);
    if (KV_UNLIKELY(memory == 0))
        fatal(ctx, "%s: GS local memory has no room for a %d x %d buffer (%d words)", depth ? "func_002AEF80" : "func_002AF130",
              rounded_width, rounded_height, words);
    FrameBufferImage::memory.set(ctx, image, memory);
    return (u32)GsMemoryBlock::start.get(ctx, memory) >> 11;
}

// A buffer the heap has no room for stays a null entry of the set, which the release skips.
u32 frame_buffers_new(GuestContext* ctx, GuestFunction construct, u32 width, u32 height, u32 psm, u32 self) {
    u32 image = call(ctx, func_00100670, self, FrameBufferImage::size_of);
    if (image == 0) return 0;
    return call(ctx, construct, self, image, width, height, psm);
}
}  // namespace

// Creation, once; GS memory goes to the depth buffer first, then A, then B.
GUEST_FUNCTION_EU(0x002AEE00, 0xF0, func_002AEE00) {
    u32 pointer = frame_buffer_set_ptr;
    if (ld<u32>(ctx, pointer) != 0) return;
    u32 width = arg<0>(ctx), height = arg<1>(ctx), psm = arg<2>(ctx), zpsm = arg<3>(ctx);
    u32 set = call(ctx, func_00100670, self, 12u);
    if (set == 0) {
        st<u32>(ctx, pointer, 0);
        return;
    }
    FrameBufferSet::depth.set(ctx, set, frame_buffers_new(ctx, func_002AEF80, width, height, zpsm, self));
    FrameBufferSet::colour_a.set(ctx, set, frame_buffers_new(ctx, func_002AF130, width, height, psm, self));
    FrameBufferSet::colour_b.set(ctx, set, frame_buffers_new(ctx, func_002AF130, width, height, psm, self));
    st<u32>(ctx, pointer, set);
}

GUEST_FUNCTION_EU(0x002AED70, 0x90, func_002AED70) {
    u32 pointer = frame_buffer_set_ptr;
    u32 set = ld<u32>(ctx, pointer);
    if (set == 0) return;
    const u32 order[3] = {FrameBufferSet::depth.offset, FrameBufferSet::colour_a.offset, FrameBufferSet::colour_b.offset};
    for (u32 offset : order) {
        poll(ctx);
        u32 image = ld<u32>(ctx, set + offset);
        if (image != 0) vcall(ctx, image, FrameBufferImage::table.offset, 0x08, self, 1u);
    }
    call(ctx, func_001004B0, self, set);
    st<u32>(ctx, pointer, 0);
}

GUEST_FUNCTION_EU(0x002AF130, 0x160, func_002AF130) {
    u32 image = arg<0>(ctx), width = arg<1>(ctx), height = arg<2>(ctx), psm = arg<3>(ctx);
    FrameBufferImage::table.set(ctx, image, rs_frame_image_table);
    call(ctx, func_002B0E70, self, image, 0u, 0u, 0u, 0u);
    u32 page = frame_buffers_allocate(ctx, image, (s32)width, (s32)height, psm, false, self);
    u32 fbw = ((FrameBufferImage::width.get(ctx, image) - 1) >> 6) + 1;
    call(ctx, func_002B0DD0, self, image, page, fbw, psm, 0u);
    ret(ctx, image);
}

GUEST_FUNCTION_EU(0x002AEF80, 0x120, func_002AEF80) {
    u32 image = arg<0>(ctx), width = arg<1>(ctx), height = arg<2>(ctx), psm = arg<3>(ctx);
    FrameBufferImage::table.set(ctx, image, rs_depth_image_table);
    call(ctx, func_002B1B40, self, image, 0u, 0u, 0u);
    u32 page = frame_buffers_allocate(ctx, image, (s32)width, (s32)height, psm, true, self);
    call(ctx, func_002B1AB0, self, image, page, psm, 0u);
    ret(ctx, image);
}

namespace {
void frame_buffers_destroy(GuestContext* ctx, u32 table, GuestFunction packet_destructor, u32 self) {
    u32 image = arg<0>(ctx), flags = arg<1>(ctx);
    if (image != 0) {
        FrameBufferImage::table.set(ctx, image, table);
        call(ctx, func_002B0560, self, gs_memory_manager, FrameBufferImage::memory.get(ctx, image));
        call(ctx, packet_destructor, self, image, -1);
        rs_free_by_flags(ctx, image, flags, self);
    }
    ret(ctx, image);
}
}  // namespace

// Sending a buffer object sends its register packet; +0x10 is the object's destructor.
GUEST_FUNCTION_EU(0x002AF0A0, 0x90, func_002AF0A0) {
    if (entry == self + 0x10) return frame_buffers_destroy(ctx, rs_frame_image_table, func_002B0E10, self);
    jump_ptr(ctx, ld<u32>(ctx, StatePacket::table.get(ctx, arg<0>(ctx)) + StatePacket::slot_send));
}
GUEST_ENTRY_EU(0x002AF0B0, func_002AF0A0);

GUEST_FUNCTION_EU(0x002AEEF0, 0x90, func_002AEEF0) {
    if (entry == self + 0x10) return frame_buffers_destroy(ctx, rs_depth_image_table, func_002B1AE0, self);
    jump_ptr(ctx, ld<u32>(ctx, StatePacket::table.get(ctx, arg<0>(ctx)) + StatePacket::slot_send));
}
GUEST_ENTRY_EU(0x002AEF00, func_002AEEF0);

}  // namespace guest
