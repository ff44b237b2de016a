// FrameTexturePair: two TextureImages whose pixels are the GS memory of the two display frame
// buffers, their packet records, and a flip flag; the base of the screen-capture sprites.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Gives each of the two display frame buffers a texture that uses the buffer's own memory, so
// showing a frame needs no copy of its pixels. The set-up allocates an array of textures and one
// of records and links them index by index through an image. Release frees both arrays and must
// run before another set-up, which overwrites the pointers.
GUEST_FUNCTION_EU(0x0015E980, 0x1A0, func_0015E980) {
    u32 pair = arg<0>(ctx), format = arg<1>(ctx);
    s32 w = ta_screen(ctx, 56), h = ta_screen(ctx, 60);
    u32 block = ta_alloc(ctx, func_00100530, 2 * TextureImage::size + 16, self, "func_0015E980");
    // The array address is what this call returns, not the block, which has 16 extra bytes; the
    // returned address is the one to keep and later to release.
    u32 textures = call(ctx, func_00102580, self, block, k_texture_image_ctor, k_texture_image_dtor, TextureImage::size, 2u);
    FrameTexturePair::textures.set(ctx, pair, textures);
    block = ta_alloc(ctx, func_00100530, 2 * RenderPacketRecord::size_of + 16, self, "func_0015E980");
    u32 records = call(ctx, func_00102580, self, block, k_packet_record_ctor, k_packet_record_dtor, RenderPacketRecord::size_of, 2u);
    FrameTexturePair::records.set(ctx, pair, records);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 texture = textures + TextureImage::size * i, record = records + RenderPacketRecord::size_of * i;
        u32 image = call(ctx, func_00100670, self, ImageBuffer::size_of);
        // A failed allocation skips the construction and leaves the record with a zero image.
        if (image != 0)
            call(ctx, func_002AFE30, self, image, (u32)(4 * w), (u32)h, format, FrameBufferImage::memory.get(ctx, ta_frame_buffer(ctx, i)));
        RenderPacketRecord::image_buffer.set(ctx, record, image);
        call(ctx, func_0014F0A0, self, texture, 0u, record, (u32)-1, 0u);
        call(ctx, func_0014F3A0, self, texture, (u32)w, (u32)h, format, format, 0u);
    }
}

GUEST_FUNCTION_EU(0x0015E010, 0x50, func_0015E010) {
    u32 pair = arg<0>(ctx);
    // Textures are destroyed before the records they refer to, and the cleared pointers mark the
    // pair as empty.
    call(ctx, func_001022C0, self, FrameTexturePair::textures.get(ctx, pair), k_texture_image_dtor);
    FrameTexturePair::textures.set(ctx, pair, 0);
    call(ctx, func_001022C0, self, FrameTexturePair::records.get(ctx, pair), k_packet_record_dtor);
    FrameTexturePair::records.set(ctx, pair, 0);
}

GUEST_FUNCTION_EU(0x0015E230, 0x70, func_0015E230) {
    u32 pair = arg<0>(ctx), flags = arg<1>(ctx);
    if (pair != 0) {
        // Setting the table first makes the virtual release run at the pair's level; a null pair
        // is returned untouched.
        FrameTexturePair::vtable.set(ctx, pair, FrameTexturePair::vt_pair);
        vcall(ctx, pair, 12, 16, self);
        ta_free_by_flags(ctx, pair, flags, self);
    }
    ret(ctx, pair);
}

}  // namespace guest
