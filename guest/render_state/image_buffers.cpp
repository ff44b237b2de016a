// ImageBuffer and ClutBuffer: where an image or a CLUT lives in GS local memory, with its
// page-rounded geometry; a buffer either owns its allocation record or shares another's.
#include "guest/render_state/render_state.h"

namespace guest {

namespace {
struct ImageBuffersPage {
    u32 width_shift, height_shift, pixels_per_word_shift;
};
ImageBuffersPage image_buffers_page(u32 psm) {
    switch (psm) {
    case 0x14: case 0x24: case 0x2C: return {7, 7, 3};
    case 0x13: case 0x1B: return {7, 6, 2};
    case 0x02: case 0x0A: case 0x32: case 0x3A: return {6, 6, 1};
    case 0x00: case 0x01: case 0x30: case 0x31: return {6, 5, 0};
    }
    return {0, 0, 0};
}

// Whole 64-word blocks of GS memory, from the allocator (the record, or 0 when it has no room).
u32 image_buffers_allocate(GuestContext* ctx, s32 words, u32 psm, u32 self) {
    return call(ctx, func_002B0600, self, eu_data(ctx, gs_memory_manager, "GS memory: the manager"), (words + 63) & ~63, 6u, psm);
}

void image_buffers_destroy(GuestContext* ctx, u32 table_offset, u32 table, u32 shared_offset, u32 self) {
    u32 buffer = arg<0>(ctx), flags = arg<1>(ctx);
    if (buffer != 0) {
        st<u32>(ctx, buffer + table_offset, table);
        u32 memory = ld<u32>(ctx, buffer);
        // A buffer whose allocation failed has nothing to give back.
        if (ld<u8>(ctx, buffer + shared_offset) == 0 && memory != 0)
            call(ctx, func_002B0560, self, gs_memory_manager, memory);
        rs_free_by_flags(ctx, buffer, flags, self);
    }
    ret(ctx, buffer);
}
}  // namespace

GUEST_FUNCTION2(0x002AFE30, 0x180, 0x002B2D80, 0x180, func_002AFE30) {
    u32 buffer = arg<0>(ctx), psm = arg<3>(ctx), shared = arg<4>(ctx);
    s32 width = arg<1, s32>(ctx), height = arg<2, s32>(ctx);
    ImageBuffer::table.set(ctx, buffer, eu_data(ctx, rs_image_buffer_table, "image buffer constructor: its class table"));
    ImageBuffer::psm.set(ctx, buffer, psm);
    ImageBuffer::shared.set(ctx, buffer, shared != 0 ? 1 : 0);
    ImageBuffersPage page = image_buffers_page(psm);
    s32 pages = ((width - 1) >> page.width_shift) + 1;
    s32 rows = ((height - 1) >> page.height_shift) + 1;
    ImageBuffer::pages.set(ctx, buffer, pages);
    ImageBuffer::width.set(ctx, buffer, pages << page.width_shift);
    ImageBuffer::height.set(ctx, buffer, rows << page.height_shift);
    if (shared != 0) {
        ImageBuffer::memory.set(ctx, buffer, shared);
        return ret(ctx, buffer);
    }
    u32 pixels = (u32)ImageBuffer::width.get(ctx, buffer) * (u32)ImageBuffer::height.get(ctx, buffer);
    s32 words = (s32)pixels >> page.pixels_per_word_shift;
    ImageBuffer::memory.set(ctx, buffer, image_buffers_allocate(ctx, words, psm, self));
    ret(ctx, buffer);
}

GUEST_FUNCTION_EU(0x002AFDB0, 0x80, func_002AFDB0) {
    image_buffers_destroy(ctx, ImageBuffer::table.offset, rs_image_buffer_table, ImageBuffer::shared.offset, self);
}

// CLUT layouts (entries across by down): CSM1 8 x 2 or 16 x 16, CSM2 16 x 1 or 256 x 1.
GUEST_FUNCTION_EU(0x002AFC80, 0x130, func_002AFC80) {
    u32 buffer = arg<0>(ctx), selector = arg<1>(ctx), csm = arg<2>(ctx), psm = arg<3>(ctx), shared = arg<4>(ctx);
    ClutBuffer::table.set(ctx, buffer, rs_clut_buffer_table);
    ClutBuffer::psm.set(ctx, buffer, psm);
    ClutBuffer::shared.set(ctx, buffer, shared != 0 ? 1 : 0);
    if (selector > 1 || csm > 1) {
        // No layout to size a request from: nothing is allocated.
        static u32 told;
        if (!told++) log_line("gs", "func_002AFC80: CLUT selector %u or storage mode %u outside 0..1; no GS memory", selector, csm);
        ClutBuffer::memory.set(ctx, buffer, 0);
        return ret(ctx, buffer);
    }
    static const s32 across[2][2] = {{8, 16}, {16, 256}}, down[2][2] = {{2, 16}, {1, 1}};
    s32 w = across[csm][selector], h = down[csm][selector];
    u32 halving = csm == 0 ? (psm == 0x02 || psm == 0x0A) : psm == 0x02;
    ClutBuffer::width.set(ctx, buffer, w);
    ClutBuffer::height.set(ctx, buffer, h);
    if (shared != 0) {
        ClutBuffer::memory.set(ctx, buffer, shared);
        return ret(ctx, buffer);
    }
    ClutBuffer::memory.set(ctx, buffer, image_buffers_allocate(ctx, (w * h) >> halving, psm, self));
    ret(ctx, buffer);
}

GUEST_FUNCTION_EU(0x002AFC00, 0x80, func_002AFC00) {
    image_buffers_destroy(ctx, ClutBuffer::table.offset, rs_clut_buffer_table, ClutBuffer::shared.offset, self);
}

}  // namespace guest
