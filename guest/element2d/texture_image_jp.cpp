// The Japanese release's texture code: the variants of the TextureImage operations it changed
// (block upload of pre-arranged TIM2 data, the CLUT fields reset) and SlotTextureImage, whose
// texture lies in a quarter of a shared area.
#include "guest/element2d/element2d.h"
#include "guest/element2d/slot_texture_image.h"

namespace guest {

namespace {
// Prepares and uploads textures for the Japanese release, including ones that occupy one quarter
// of a shared area. A slot texture carves a sub-block out of the shared image memory, builds its
// own image buffer and area on it, and then goes through the ordinary TIM2 set-up with that
// private area. Changing quarter rebuilds the sub-block and image and refills the same packet.
// Uploads are tracked twice, by a key word per quarter in the shared area and by the keys of the
// private area. The texture owns its private area and sub-block, while the shared area is only
// referenced and must outlive it.
void texture_image_jp_reset_clut(GuestContext* ctx, u32 t) {
    TextureImage::clut_layout.set(ctx, t, 1);
    TextureImage::clut_storage.set(ctx, t, 0);
    TextureImage::clut_psm.set(ctx, t, 0);
    TextureImage::block_upload.set(ctx, t, 0);
}

// A width rounded up to a multiple of m, as the guest does it.
s32 texture_image_jp_round(s32 x, s32 m) { return (s32)(((u32)(x - 1) & ~(u32)(m - 1)) + (u32)m); }

// The GsSubBlock of quarter q of the shared area's image memory.
u32 texture_image_jp_sub_block(GuestContext* ctx, u32 t, s32 q, u32 self) {
    // shared_area must be set before this is called. A block of size 0x4000 starting at 0x10000
    // has quarters of 0x1000, so quarter 2 starts at 0x12000. The value of q is not checked here.
    u32 whole = ImageBuffer::memory.get(ctx, TextureArea::image.get(ctx, SlotTextureImage::shared_area.get(ctx, t)));
    s32 quarter = div32(GsMemoryBlock::size.get(ctx, whole), 4);
    u32 block = call(ctx, func_00100670, self, GsMemoryBlock::size_of);
    if (block != 0) {
        call(ctx, func_002B04B0, self, block, (u32)quarter, (u32)(GsMemoryBlock::start.get(ctx, whole) + quarter * q),
             GsMemoryBlock::mask.get(ctx, whole));
        // Written after the constructor call so that the sub-block's table is the one left in
        // force.
        GsMemoryBlock::table.set(ctx, block, SlotTextureImage::vt_sub_block);
    }
    return block;
}

// The buffer takes the shared image's format but the given size, and lies on the texture's current
// sub_block, so that field must be updated first. Returns 0 when the heap has no block.
u32 texture_image_jp_image_on(GuestContext* ctx, u32 t, u32 width, u32 height, u32 self) {
    u32 image = call(ctx, func_00100670, self, ImageBuffer::size_of);
    if (image == 0) return 0;
    u32 shared_image = TextureArea::image.get(ctx, SlotTextureImage::shared_area.get(ctx, t));
    return call(ctx, func_002AFE30, self, image, width, height, ImageBuffer::psm.get(ctx, shared_image),
                SlotTextureImage::sub_block.get(ctx, t));
}
}  // namespace

// ---- Variants of the European operations -----------------------------------------------------------

GUEST_FUNCTION_JP(0x00150480, 0x50, func_0014F940) {
    u32 t = arg<0>(ctx);
    texture_image_construct(ctx, t, TextureImage::vt_texture);
    texture_image_jp_reset_clut(ctx, t);
    ret(ctx, t);
}

GUEST_FUNCTION_JP(0x0014F9B0, 0x250, func_0014F0A0) { texture_image_set_from_tim2(ctx, self); }

GUEST_FUNCTION_JP(0x0014F8D0, 0xE0, func_0014EFD0) { texture_image_replace(ctx, self); }

GUEST_FUNCTION_JP(0x00150310, 0x100, func_0014F7E0) {
    u32 t = arg<0>(ctx);
    texture_image_release(ctx, t, self);
    // These are the constructor's values again. With block_upload at 0, a later image set-up takes
    // the ordinary path unless a new file sets the byte.
    TextureImage::clut_psm.set(ctx, t, 0);
    TextureImage::clut_layout.set(ctx, t, 1);
    TextureImage::clut_storage.set(ctx, t, 0);
    TextureImage::block_upload.set(ctx, t, 0);
}

// set_image_transfer($a0 texture, $a1 image area, $a2 transfer packet): a pre-arranged picture
// goes up as 32-bit GS blocks whose rectangle comes from the exponents of its size.
GUEST_FUNCTION_JP(0x0014FE80, 0x400, func_0014F550) {
    // A nonzero entry means control arrived through one of the inner addresses registered below
    // the function; the body cannot be resumed from its middle, so this stops.
    if (entry != 0)
        fatal(ctx, "the texture set-up was entered at %08X, inside its block upload, where no code of the game enters", entry);
    u32 t = arg<0>(ctx), image = arg<1>(ctx), packet = arg<2>(ctx);
    u32 base = texture_image_base(ctx, image);
    if (TextureImage::block_upload.get(ctx, t) == 0) {
        texture_image_fill_image(ctx, t, base, packet, self);
        return;
    }
    u32 width = TextureImage::width.get(ctx, t), height = TextureImage::height.get(ctx, t);
    // Width in units of 64, rounded up: 256 gives 4 and 260 gives 5.
    s32 b = (s32)(width + 63) >> 6;
    s32 ew = (s32)call(ctx, func_003CD660, self, width);
    s32 eh = (s32)call(ctx, func_003CD660, self, height);
    bool stride = TextureImage::area_stride.get(ctx, t) != 0;
    switch (TextureImage::psm.get(ctx, t)) {
    case 19:
        // With the stride flag the area's width replaces the picture's: 512 gives 8 here and 4
        // after the halving.
        if (stride) b = div32(texture_image_jp_round(ImageBuffer::width.get(ctx, image), 128), 64);
        b >>= 1;
        // Both sides are halved, because four 8-bit texels fill one 32-bit texel: 256 x 128 goes
        // up as 128 x 64, which is 32768 bytes either way.
        --ew;
        --eh;
        break;
    case 20:
        b >>= 1;
        // Eight 4-bit texels fill one 32-bit texel, so three is taken off the exponents in total,
        // split by shape: 256 x 256 becomes 128 x 64, and 256 x 128 becomes 64 x 64.
        if (ew == eh) {
            ew -= 1;
            eh -= 2;
        } else {
            ew -= 2;
            eh -= 1;
        }
        break;
    case 2:
        if (stride) b = div32(texture_image_jp_round(ImageBuffer::width.get(ctx, image), 64), 64);
        // Two 16-bit texels fill one 32-bit texel, so one side is halved: the height for a square
        // picture (256 x 256 becomes 256 x 128), otherwise the width (256 x 128 becomes 128 x
        // 128).
        if (ew == eh) {
            --eh;
        } else {
            --ew;
        }
        break;
    default: break;
    }
    // The halving can reach 0: a picture 64 wide in format 20 has b = 1, then 0.
    if (b == 0) b = 1;
    // A size too small for the format's adjustment leaves an exponent below 0: one texel then.
    if (ew < 0) ew = 0;
    if (eh < 0) eh = 0;
    u32 transfer = TextureImage::image_transfer.get(ctx, t);
    if (transfer == 0) return;  // the heap had no block for it: nothing to fill
    Frame f(ctx, 0x20);
    u32 rect = f.at(0);
    st<u32>(ctx, rect, 0);
    st<u32>(ctx, rect + 4, 0);
    st<u32>(ctx, rect + 8, 1u << (ew & 31));
    st<u32>(ctx, rect + 12, 1u << (eh & 31));
    // The format passed is 0 whatever the texture's own psm, since the rectangle and b now count
    // 32-bit texels.
    call(ctx, func_002B09B0, self, transfer, TextureImage::pixels.get(ctx, t), base, (u32)b, 0u, rect);
}
// These addresses lie inside the range of func_0014F550, 0x0014FE80 to 0x00150280. Registering
// them sends a jump into the middle to the check at its top.
GUEST_ENTRY_JP(0x00150000, func_0014F550);
GUEST_ENTRY_JP(0x00150008, func_0014F550);
GUEST_ENTRY_JP(0x0015000C, func_0014F550);
GUEST_ENTRY_JP(0x00150014, func_0014F550);
GUEST_ENTRY_JP(0x00150018, func_0014F550);
GUEST_ENTRY_JP(0x0015001C, func_0014F550);
GUEST_ENTRY_JP(0x00150048, func_0014F550);
GUEST_ENTRY_JP(0x0015007C, func_0014F550);

// ---- SlotTextureImage and GsSubBlock -------------------------------------------------------------

GUEST_FUNCTION_JP(0x0014F6B0, 0x70, func_0014F6B0) {
    u32 t = arg<0>(ctx);
    texture_image_construct(ctx, t, TextureImage::vt_texture);
    texture_image_jp_reset_clut(ctx, t);
    // Replaces the table that the base construction has just written.
    TextureImage::vtable.set(ctx, t, SlotTextureImage::vt_slot_texture);
    SlotTextureImage::shared_area.set(ctx, t, 0);
    SlotTextureImage::own_area.set(ctx, t, 0);
    SlotTextureImage::sub_block.set(ctx, t, 0);
    // 5 lies outside 0 to 3, so it stands for no quarter: the first real quarter given to
    // func_0014F220 differs from it, and the upload skips its quarter step.
    SlotTextureImage::quarter.set(ctx, t, 5);
    ret(ctx, t);
}

// Its Japanese table name is also the European name of the replace_image operation.
GUEST_FUNCTION_JP(0x0014EFD0, 0x90, slot_texture_image_destroy, "func_0014EFD0") {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        // Release runs once through the derived table and once through the base one, as nested
        // destructors would. The release code zeroes the pointers it has dealt with, so the second
        // pass does not destroy them again.
        TextureImage::vtable.set(ctx, t, SlotTextureImage::vt_slot_texture);
        vcall(ctx, t, TextureImage::vtable.offset, TextureImage::slot_release, self);
        TextureImage::vtable.set(ctx, t, TextureImage::vt_texture);
        vcall(ctx, t, TextureImage::vtable.offset, TextureImage::slot_release, self);
        e2d_free_by_flags(ctx, t, flags, self);
    }
    ret(ctx, t);
}

GUEST_FUNCTION_JP(0x0014F640, 0x70, func_0014F640) {
    u32 t = arg<0>(ctx);
    u32 own = SlotTextureImage::own_area.get(ctx, t);
    // The private area goes before the sub-block because its image buffer lies on that block. The
    // shared area is merely forgotten.
    if (own != 0) vcall(ctx, own, TextureArea::vtable.offset, 8, self, 1u);
    SlotTextureImage::own_area.set(ctx, t, 0);
    u32 block = SlotTextureImage::sub_block.get(ctx, t);
    if (block != 0) vcall(ctx, block, 0, 8, self, 1u);
    SlotTextureImage::sub_block.set(ctx, t, 0);
    SlotTextureImage::shared_area.set(ctx, t, 0);
    call(ctx, func_0014F7E0, self, t);
}

// set_from_tim2($a0, $a1 TIM2 file, $a2 shared area, $a3 key, $t0 quarter, $t1 stride flag).
GUEST_FUNCTION_JP(0x0014F4A0, 0x1A0, func_0014F4A0) {
    u32 t = arg<0>(ctx), file = arg<1>(ctx), shared = arg<2>(ctx), key = arg<3>(ctx), q = arg<4>(ctx), stride = arg<5>(ctx);
    // The order matters: the sub-block is cut from shared_area, and the image is then placed on
    // the stored sub_block.
    SlotTextureImage::shared_area.set(ctx, t, shared);
    SlotTextureImage::quarter.set(ctx, t, (s32)q);
    SlotTextureImage::sub_block.set(ctx, t, texture_image_jp_sub_block(ctx, t, (s32)q, self));
    u32 image = texture_image_jp_image_on(ctx, t, ld<u16>(ctx, file + TextureImage::tim2_width), ld<u16>(ctx, file + TextureImage::tim2_height), self);
    u32 area = call(ctx, func_00100670, self, TextureArea::size);
    if (area != 0) texture_area_construct(ctx, area, self);
    SlotTextureImage::own_area.set(ctx, t, area);
    if (area == 0) return;  // the heap had no block: no area to place the texture in
    TextureArea::image.set(ctx, area, image);
    call(ctx, func_0014FA20, self, area);
    // The private area is passed as the texture's area, so format choice, base address and
    // register set-up all work on the quarter alone.
    call(ctx, func_0014F0A0, self, t, file, area, key, stride);
    call(ctx, func_0014F550, self, t, TextureArea::image.get(ctx, area), TextureImage::image_transfer.get(ctx, t));
}

GUEST_FUNCTION_JP(0x0014F220, 0x1B0, func_0014F220) {
    u32 t = arg<0>(ctx);
    s32 q = arg<1, s32>(ctx);
    if (SlotTextureImage::quarter.get(ctx, t) == q) return;
    SlotTextureImage::quarter.set(ctx, t, q);
    u32 own = SlotTextureImage::own_area.get(ctx, t);
    // The old image and block are kept until the packet and registers refer to the new ones, and
    // are destroyed at the end. The private area must already exist, because its image is read
    // here without a check.
    u32 kept_image = TextureArea::image.get(ctx, own), kept_block = SlotTextureImage::sub_block.get(ctx, t);
    SlotTextureImage::sub_block.set(ctx, t, texture_image_jp_sub_block(ctx, t, q, self));
    u32 image = texture_image_jp_image_on(ctx, t, TextureImage::width.get(ctx, t), TextureImage::height.get(ctx, t), self);
    TextureArea::image.set(ctx, own, image);
    TextureImage::area.set(ctx, t, own);
    call(ctx, func_0014F550, self, t, TextureArea::image.get(ctx, own), TextureImage::image_transfer.get(ctx, t));
    u32 regs = TextureImage::texture_regs.get(ctx, t);
    if (regs != 0) {
        // Slot 20 is also what texture_image_release calls before destroying the object, and slot
        // 16 is what func_0014F3A0 uses to attach an image, so the registers are taken off the old
        // image before going onto the new one.
        vcall(ctx, regs, TextureImage::texture_regs_vtable, 20, self);
        vcall(ctx, regs, TextureImage::texture_regs_vtable, 16, self, TextureArea::image.get(ctx, TextureImage::area.get(ctx, t)));
        vcall(ctx, regs, TextureImage::texture_regs_vtable, 24, self);
    }
    // The image goes first, since it was built on the block destroyed next.
    if (kept_image != 0) vcall(ctx, kept_image, ImageBuffer::table.offset, 8, self, 1u);
    if (kept_block != 0) vcall(ctx, kept_block, 0, 8, self, 1u);
    call(ctx, func_0014F550, self, t, TextureArea::image.get(ctx, own), TextureImage::image_transfer.get(ctx, t));
}

// The upload: the quarter's key in the shared area, then the own area's key.
GUEST_FUNCTION_JP(0x0014F060, 0x1C0, func_0014F060) {
    u32 t = arg<0>(ctx), chain = arg<1>(ctx);
    if (TextureImage::loaded.get(ctx, t) == 0) return;
    s32 key = TextureImage::key.get(ctx, t);
    u32 shared = SlotTextureImage::shared_area.get(ctx, t);
    s32 q = SlotTextureImage::quarter.get(ctx, t);
    if (q < 0 || q > 3) {
        // The quarter's key word would lie past the shared area's four quarter words.
        static bool told;
        if (!told) log_line("element2d", "slot texture %08X has no quarter (%d): its quarter step is skipped", t, q);
        told = true;
    } else {
        // Quarter 0 uses the word at +12 and quarter 3 the one at +24. These are four of the five
        // words func_0014EE90 fills, so a whole texture sent into the shared area replaces them
        // all.
        u32 word = shared + 12 + 4 * (u32)q;
        if (TextureImage::forced.get(ctx, t) != 0 || ld<s32>(ctx, word) != key) {
            u32 transfer = TextureImage::image_transfer.get(ctx, t);
            // Only the image goes up in this step; the CLUT is sent with the private area's step
            // below.
            if (transfer != 0) vcall(ctx, transfer, 8, 16, self, chain);
            call(ctx, func_002B19D0, self, (u32)texture_image_flush_object, chain);
            // Changing the first key word as well makes func_0014EE90 see a mismatch for a whole
            // texture with another key that was in this area.
            TextureArea::key.set(ctx, shared, key);
            st<s32>(ctx, word, key);
            TextureImage::forced.set(ctx, t, 0);
        }
    }
    u32 own = SlotTextureImage::own_area.get(ctx, t);
    // Once the private area carries the key, this step is skipped, and moving to another quarter
    // does not reset it; only the quarter step above then repeats the image.
    if (TextureArea::key.get(ctx, own) != key) {
        TextureImage::forced.set(ctx, t, 1);
        texture_image_send(ctx, t, chain, self);
        u32 area = TextureImage::area.get(ctx, t);
        for (u32 i = 0; i < TextureArea::key_count; ++i) {
            poll(ctx);
            st<s32>(ctx, area + TextureArea::keys + 4 * i, key);
        }
        TextureImage::forced.set(ctx, t, 0);
    }
}

GUEST_FUNCTION_JP(0x0014F430, 0x70, func_0014F430) {
    u32 block = arg<0>(ctx), flags = arg<1>(ctx);
    if (block != 0) {
        GsMemoryBlock::table.set(ctx, block, SlotTextureImage::vt_sub_block);
        // The table steps back to the base class before the base destructor runs. That call gets
        // flags of 0, and the caller's flags go to e2d_free_by_flags.
        GsMemoryBlock::table.set(ctx, block, TextureArea::vt_gs_block);
        call(ctx, func_002AB970, self, block, 0u);
        e2d_free_by_flags(ctx, block, flags, self);
    }
    ret(ctx, block);
}

}  // namespace guest
