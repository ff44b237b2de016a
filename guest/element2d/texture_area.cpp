// TextureArea: the image and CLUT areas of GS memory that textures are placed in, and the
// GsMemoryBlock destructor.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// A new image area of the format, when the size is not empty; 0 when the heap has no block.
u32 texture_area_image(GuestContext* ctx, u32 width, u32 height, u32 psm, u32 self) {
    if (width == 0 || height == 0) return 0;
    u32 object = call(ctx, func_00100670, self, ImageBuffer::size_of);
    // The constructor's result replaces the raw block, and that is the address the caller stores.
    if (object != 0) object = call(ctx, func_002AFE30, self, object, width, height, psm, 0u);
    return object;
}
// Takes no size, only the depth: 1 for the 8-bit formats, 0 for the 4-bit ones. Returns 0 when the
// heap has no block.
u32 texture_area_clut(GuestContext* ctx, u32 eight_bit, u32 self) {
    u32 object = call(ctx, func_00100670, self, ClutBuffer::size_of);
    if (object != 0) object = call(ctx, func_002AFC80, self, object, eight_bit, 0u, 0u, 0u);
    return object;
}
// Each word is cleared after its area is deleted, so this may be repeated or run on an area that
// holds nothing. The key is left as it is.
void texture_area_destroy_areas(GuestContext* ctx, u32 area, u32 self) {
    u32 image = TextureArea::image.get(ctx, area);
    if (image != 0) vcall(ctx, image, ImageBuffer::table.offset, 8, self, 1u);
    TextureArea::image.set(ctx, area, 0);
    u32 clut = TextureArea::clut.get(ctx, area);
    if (clut != 0) vcall(ctx, clut, ClutBuffer::table.offset, 8, self, 1u);
    TextureArea::clut.set(ctx, area, 0);
}
// Stores over the image and CLUT words without destroying what they held; func_0014FBC0 empties
// them first for that reason. An empty size leaves the image word as it was, and the CLUT is made
// regardless of the image.
void texture_area_indexed(GuestContext* ctx, u32 area, u32 width, u32 height, u32 high, u32 with_clut, u32 self) {
    // 19 and 27 are the two formats func_0014FA20 treats as 8-bit, which is why the CLUT below is
    // always asked for with 1.
    if (width != 0 && height != 0) TextureArea::image.set(ctx, area, texture_area_image(ctx, width, height, high == 0 ? 19 : 27, self));
    if (with_clut != 0) TextureArea::clut.set(ctx, area, texture_area_clut(ctx, 1, self));
    TextureArea::key.set(ctx, area, -1);
}
}  // namespace

void texture_area_construct(GuestContext* ctx, u32 area, u32 self) {
    TextureArea::vtable.set(ctx, area, TextureArea::vt_area);
    TextureArea::image.set(ctx, area, 0);
    TextureArea::clut.set(ctx, area, 0);
    TextureArea::key.set(ctx, area, -1);
    call(ctx, func_0023BA70, self, area);
    // Starts at 1, so the first entry is not written here. The others copy the key word as it
    // stands after func_0023BA70.
    for (u32 i = 1; i < TextureArea::key_count; ++i) {
        poll(ctx);
        st<s32>(ctx, area + TextureArea::keys + 4 * i, TextureArea::key.get(ctx, area));
    }
}

GUEST_FUNCTION2(0x0014FE60, 0x70, 0x001509B0, 0x70, func_0014FE60) {
    u32 area = arg<0>(ctx);
    texture_area_construct(ctx, area, self);
    ret(ctx, area);
}

GUEST_FUNCTION2(0x0014FDC0, 0xA0, 0x00150910, 0xA0, func_0014FDC0) {
    u32 area = arg<0>(ctx), flags = arg<1>(ctx);
    if (area != 0) {
        TextureArea::vtable.set(ctx, area, TextureArea::vt_area);
        // The areas go while the TextureArea table is in place, before func_0023BA60 and before
        // the memory itself may be freed.
        texture_area_destroy_areas(ctx, area, self);
        call(ctx, func_0023BA60, self, area);
        e2d_free_by_flags(ctx, area, flags, self);
    }
    ret(ctx, area);
}

GUEST_FUNCTION2(0x0014FCE0, 0xE0, 0x00150830, 0xE0, func_0014FCE0) {
    texture_area_indexed(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), self);
}

GUEST_FUNCTION2(0x0014FBC0, 0x120, 0x00150710, 0x120, func_0014FBC0) {
    u32 area = arg<0>(ctx);
    // All arguments are read before the first guest call, which may reuse the registers they came
    // in.
    u32 width = arg<1>(ctx), height = arg<2>(ctx), high = arg<3>(ctx), with_clut = arg<4>(ctx);
    // The old areas go before the new ones are made, so the two sets never exist together. With an
    // empty size and no CLUT asked for, the area ends up holding neither.
    texture_area_destroy_areas(ctx, area, self);
    texture_area_indexed(ctx, area, width, height, high, with_clut, self);
}

GUEST_FUNCTION2(0x0014FB00, 0xC0, 0x00150650, 0xC0, func_0014FB00) {
    u32 area = arg<0>(ctx), width = arg<1>(ctx), height = arg<2>(ctx), psm = arg<3>(ctx), with_clut = arg<4>(ctx);
    if (width != 0 && height != 0) TextureArea::image.set(ctx, area, texture_area_image(ctx, width, height, psm, self));
    // Needs the image word set first, since func_0014FA20 picks the CLUT's depth from the image's
    // format. A CLUT already there is kept.
    if (with_clut != 0 && TextureArea::clut.get(ctx, area) == 0) call(ctx, func_0014FA20, self, area);
    TextureArea::key.set(ctx, area, -1);
}

GUEST_FUNCTION2(0x0014F980, 0xA0, 0x001504D0, 0xA0, func_0014F980) {
    u32 area = arg<0>(ctx), width = arg<1>(ctx), height = arg<2>(ctx);
    if (width != 0 && height != 0) TextureArea::image.set(ctx, area, texture_area_image(ctx, width, height, 0, self));
    // A new image of format 0 gets no CLUT from this call, as 0 is not among the formats it
    // accepts. With an empty size the earlier image stays, and its format decides.
    if (TextureArea::clut.get(ctx, area) == 0) call(ctx, func_0014FA20, self, area);
    TextureArea::key.set(ctx, area, -1);
}

// A CLUT area matching the image area's format: 8-bit and 4-bit formats only.
GUEST_FUNCTION2(0x0014FA20, 0xE0, 0x00150570, 0xE0, func_0014FA20) {
    u32 area = arg<0>(ctx);
    // An existing CLUT is kept without comparing its depth with the image's format.
    if (TextureArea::clut.get(ctx, area) != 0) return;
    u32 image = TextureArea::image.get(ctx, area);
    if (image == 0) {
        // The guest reads the format through a null area here; an empty record gets no CLUT.
        log_line("element2d", "texture area %08X has no image area to match a CLUT area to", area);
        return;
    }
    u32 psm = ImageBuffer::psm.get(ctx, image);
    // Format 19 or 27 gives a CLUT made with 1, and 20, 36 or 44 one made with 0. For another
    // format the word stays 0.
    if (psm == 19 || psm == 27) {
        TextureArea::clut.set(ctx, area, texture_area_clut(ctx, 1, self));
    } else if (psm == 20 || psm == 36 || psm == 44) {
        TextureArea::clut.set(ctx, area, texture_area_clut(ctx, 0, self));
    }
}

GUEST_FUNCTION2(0x0014FED0, 0x10, 0x00150A20, 0x10, func_0014FED0) {}
GUEST_FUNCTION2(0x0014FEE0, 0x10, 0x00150A30, 0x10, func_0014FEE0) {}

GUEST_FUNCTION2(0x0014EDC0, 0x60, 0x0014F3D0, 0x60, func_0014EDC0) {
    u32 block = arg<0>(ctx), flags = arg<1>(ctx);
    if (block != 0) {
        GsMemoryBlock::table.set(ctx, block, TextureArea::vt_gs_block);
        // The base teardown is passed 0, while the caller's flags go to e2d_free_by_flags, which
        // comes last because the block may be gone after it.
        call(ctx, func_002AB970, self, block, 0u);
        e2d_free_by_flags(ctx, block, flags, self);
    }
    ret(ctx, block);
}

}  // namespace guest
