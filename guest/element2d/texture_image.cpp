// TextureImage: a TIM2 picture in guest memory made a GS texture, placed in a TextureArea. The
// Japanese variants of the changed operations are in texture_image_jp.cpp.
#include "guest/element2d/element2d.h"

namespace guest {

// Turns a TIM2 picture in guest memory into GS transfer packets and register objects, and skips
// the upload when the target area still holds that picture. texture_image_set_from_tim2 reads the
// file, prepares the CLUT and then the image; func_0014EE90 later appends both packets to a chain.
// The texture's key and forced fields, compared with the area's key words, decide whether that
// happens. The texture owns its packets and register objects, which texture_image_release
// destroys, but only points at the file's data and the area. When the heap returns 0, the null
// pointer is stored and later steps test for it.
void texture_image_construct(GuestContext* ctx, u32 t, u32 vtable) {
    TextureImage::vtable.set(ctx, t, vtable);
    const u32 cleared[] = {0, 4, 8, 12, 16, 20, 24, 32};
    for (u32 offset : cleared) st<u32>(ctx, t + offset, 0);  // no poll: eight words
    TextureImage::key.set(ctx, t, -1);
}

// Allocates 128 bytes and passes them to func_002B0BC0, whose result is the packet. A failed
// allocation gives 0, which callers store unchanged.
u32 texture_image_new_transfer(GuestContext* ctx, u32 self) {
    u32 packet = call(ctx, func_00100670, self, 128u);
    if (packet != 0) packet = call(ctx, func_002B0BC0, self, packet);
    return packet;
}

// The CLUT data directly follows the pixel data: pixels at 0x1040 with an image size of 0x4000 put
// the CLUT at 0x5040. A colour count of 0 means there is no CLUT and gives 0.
u32 texture_image_clut_address(GuestContext* ctx, u32 file) {
    if (ld<u16>(ctx, file + TextureImage::tim2_clut_colours) == 0) return 0;
    return texture_image_pixel_address(ctx, file) + ld<u32>(ctx, file + TextureImage::tim2_image_size);
}

// The area and the clut address must already be stored in the texture, because func_0014F750 reads
// both. A CLUT type of 0x83 with image type 5, for instance, gives layout 1 (the image type is not
// 4), storage 1 (bit 0x80 is set) and psm 0 (the low six bits are 3, neither 1 nor 2).
void texture_image_take_clut(GuestContext* ctx, u32 t, u32 file, u32 self) {
    TextureImage::clut_transfer.set(ctx, t, texture_image_new_transfer(ctx, self));
    u32 type = ld<u8>(ctx, file + TextureImage::tim2_clut_type);
    TextureImage::clut_layout.set(ctx, t, ld<u8>(ctx, file + TextureImage::tim2_image_type) == 4 ? 0 : 1);
    TextureImage::clut_storage.set(ctx, t, (type & 0x80) != 0 ? 1 : 0);
    TextureImage::clut_psm.set(ctx, t, ((type & 0x3F) == 1 || (type & 0x3F) == 2) ? 2 : 0);
    // The three format fields must be set before this call, which sizes the rectangle from them.
    call(ctx, func_0014F750, self, t);
    call(ctx, func_0014F2F0, self, t, TextureImage::clut_layout.get(ctx, t), TextureImage::clut_storage.get(ctx, t),
         TextureImage::clut_psm.get(ctx, t));
}

// Types 1 to 3 map straight to a format. For type 5 and for everything else the answer depends on
// the format of the area's image buffer, so the area field must be set before the call.
u32 texture_image_choose_psm(GuestContext* ctx, u32 t, u32 image_type) {
    switch (image_type) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    default: break;
    }
    u32 area_psm = ImageBuffer::psm.get(ctx, TextureArea::image.get(ctx, TextureImage::area.get(ctx, t)));
    if (image_type == 5) return area_psm == 19 ? 19 : 27;
    return area_psm == 19 ? 20 : 44;
}

void texture_image_fill_image(GuestContext* ctx, u32 t, u32 base, u32 packet, u32 self) {
    if (packet == 0) return;  // the heap had no block for it: nothing to fill
    u32 psm = TextureImage::psm.get(ctx, t);
    bool stride = TextureImage::area_stride.get(ctx, t) != 0;
    s32 value = stride ? ImageBuffer::width.get(ctx, TextureArea::image.get(ctx, TextureImage::area.get(ctx, t)))
                       : (s32)TextureImage::width.get(ctx, t);
    bool wide = psm == 36 || psm == 44 || psm == 20 || psm == 27 || psm == 19;
    s32 m = wide ? 128 : 64;
    // Rounds up to a multiple of m, which must be a power of two: 100 with m = 64 becomes (99 &
    // ~63) + 64 = 128, and 128 stays 128.
    value = (s32)(((u32)(value - 1) & ~(u32)(m - 1)) + (u32)m);
    if (stride) {
        // Only a width taken from the area is scaled by format: an area 512 wide gives 256 for psm
        // 2 and 128 for psm 0, hence buffer widths of 4 and 2 below.
        if (psm == 58 || psm == 50 || psm == 10 || psm == 2) value = div32(value, 2);
        if (psm == 1 || psm == 0) value = div32(value, 4);
    }
    s32 buffer_width = ((value - 1) >> 6) + 1;
    Frame f(ctx, 0x20);
    u32 rect = f.at(0);
    st<u32>(ctx, rect, 0);
    st<u32>(ctx, rect + 4, 0);
    // The rectangle keeps the picture's true size; the rounding affects only the buffer width.
    st<u32>(ctx, rect + 8, TextureImage::width.get(ctx, t));
    st<u32>(ctx, rect + 12, TextureImage::height.get(ctx, t));
    call(ctx, func_002B09B0, self, packet, TextureImage::pixels.get(ctx, t), (u32)base, (u32)buffer_width, psm, rect);
}

// Image and CLUT buffers both keep their memory block in the first word, so one helper serves
// both. The block's start is divided by 64: 0x4000 gives base 0x100.
u32 texture_image_base(GuestContext* ctx, u32 area_object) {
    return (u32)(GsMemoryBlock::start.get(ctx, ld<u32>(ctx, area_object)) >> 6);
}

// The order is image, CLUT, flush object; an absent packet is skipped, but the flush object is
// still appended. No key is checked or recorded here, so the callers do both.
void texture_image_send(GuestContext* ctx, u32 t, u32 chain, u32 self) {
    const u32 packets[] = {TextureImage::image_transfer.get(ctx, t), TextureImage::clut_transfer.get(ctx, t)};
    for (u32 packet : packets) {  // no poll: two packets
        if (packet != 0) vcall(ctx, packet, 8, 16, self, chain);
    }
    call(ctx, func_002B19D0, self, (u32)texture_image_flush_object, chain);
}

// Each pointer is zeroed after its object is destroyed, so a second run finds nothing left to
// destroy.
void texture_image_release(GuestContext* ctx, u32 t, u32 self) {
    const u32 transfers[] = {8, 12};
    for (u32 offset : transfers) {  // no poll: two packets
        u32 packet = ld<u32>(ctx, t + offset);
        if (packet != 0) vcall(ctx, packet, 8, 8, self, 1u);
        st<u32>(ctx, t + offset, 0);
    }
    struct Object {
        u32 offset, vtable;
    };
    const Object objects[] = {{16, TextureImage::texture_regs_vtable}, {20, TextureImage::clut_regs_vtable}};
    for (Object o : objects) {  // no poll: two objects
        u32 object = ld<u32>(ctx, t + o.offset);
        if (object != 0) vcall(ctx, object, o.vtable, 20, self);
        // The pointer is read again because the slot 20 call may have changed it.
        object = ld<u32>(ctx, t + o.offset);
        if (object != 0) vcall(ctx, object, o.vtable, 8, self, 1u);
        st<u32>(ctx, t + o.offset, 0);
    }
    // The pixels, the CLUT data and the area do not belong to the texture, so their pointers are
    // cleared without freeing anything.
    const u32 forgotten[] = {0, 4, 24, 32};
    for (u32 offset : forgotten) st<u32>(ctx, t + offset, 0);  // no poll: four words
}

// ---- The operations both releases share ----------------------------------------------------------

GUEST_FUNCTION2(0x0014F8D0, 0x70, 0x00150410, 0x70, func_0014F8D0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        // Putting this class's table back first makes the release call below go to the base
        // version, even if a derived table was in place.
        TextureImage::vtable.set(ctx, t, TextureImage::vt_texture);
        vcall(ctx, t, TextureImage::vtable.offset, TextureImage::slot_release, self);
        e2d_free_by_flags(ctx, t, flags, self);
    }
    ret(ctx, t);
}

GUEST_FUNCTION2(0x0014F2D0, 0x20, 0x0014FC00, 0x20, func_0014F2D0) { jump(ctx, func_0014F0A0); }

GUEST_FUNCTION2(0x0014F2F0, 0xB0, 0x0014FC20, 0xB0, func_0014F2F0) {
    u32 t = arg<0>(ctx);
    TextureImage::clut_layout.set(ctx, t, arg<1>(ctx));
    TextureImage::clut_storage.set(ctx, t, arg<2>(ctx));
    TextureImage::clut_psm.set(ctx, t, arg<3>(ctx));
    if (TextureImage::clut_transfer.get(ctx, t) == 0) TextureImage::clut_transfer.set(ctx, t, texture_image_new_transfer(ctx, self));
    u32 regs = call(ctx, func_00100670, self, 160u);
    if (regs != 0)
        regs = call(ctx, func_002ADB70, self, regs, TextureImage::clut_layout.get(ctx, t), TextureImage::clut_storage.get(ctx, t),
                    TextureImage::clut_psm.get(ctx, t));
    TextureImage::clut_regs.set(ctx, t, regs);
    if (regs != 0) vcall(ctx, regs, TextureImage::clut_regs_vtable, 16, self, TextureArea::clut.get(ctx, TextureImage::area.get(ctx, t)));
    // When set_from_tim2 prepares a new texture, the texture register object does not exist yet,
    // so this link is skipped and func_0014F3A0 makes it instead. If the object is already there,
    // it is linked to the new CLUT registers here.
    u32 texture_regs = TextureImage::texture_regs.get(ctx, t);
    if (texture_regs != 0) call(ctx, func_002AF830, self, texture_regs, TextureImage::clut_regs.get(ctx, t));
}

// The register object, attached to the image area and the CLUT: bilinear magnification, nearest
// minification, one level, repeating coordinates.
GUEST_FUNCTION2(0x0014F3A0, 0x1B0, 0x0014FCD0, 0x1B0, func_0014F3A0) {
    u32 t = arg<0>(ctx), width = arg<1>(ctx), height = arg<2>(ctx), psm = arg<3>(ctx), psm2 = arg<4>(ctx), stride = arg<5>(ctx);
    TextureImage::width.set(ctx, t, (u16)width);
    TextureImage::height.set(ctx, t, (u16)height);
    u32 area = TextureImage::area.get(ctx, t);
    s32 reg_width = (s32)width;
    // With the stride flag the object is built from the area's width, not the picture's: an area
    // 512 wide gives 128 for psm 0 or 1.
    if (stride != 0) {
        reg_width = ImageBuffer::width.get(ctx, TextureArea::image.get(ctx, area));
        if (psm == 0 || psm == 1) reg_width = div32(reg_width, 4);
    }
    u32 regs = call(ctx, func_00100670, self, 256u);
    if (regs != 0) regs = call(ctx, func_002AF8F0, self, regs, (u32)reg_width, height, psm, psm2);
    TextureImage::texture_regs.set(ctx, t, regs);
    if (regs == 0) return;  // the heap had no block: nothing to attach or set
    vcall(ctx, regs, TextureImage::texture_regs_vtable, 16, self, TextureArea::image.get(ctx, area));
    // The object was built with the area's width, so the picture's own size is written over its
    // first two halfwords.
    if (stride != 0) {
        st<u16>(ctx, regs, (u16)width);
        st<u16>(ctx, regs + 2, (u16)height);
    }
    call(ctx, func_002AF830, self, regs, TextureImage::clut.get(ctx, t) != 0 ? TextureImage::clut_regs.get(ctx, t) : 0u);
    u32 packet = regs + TextureImage::texture_regs_packet;
    call(ctx, func_002B1760, self, packet, 1u, 0u, 0u);
    call(ctx, func_002B1720, self, packet, 1u, 0u);
    call(ctx, func_002B16E0, self, packet, 0u, 1u);
    call(ctx, func_002B16B0, self, packet, 0u, 0u);
    call(ctx, func_002B1650, self, packet, 0u, 0u, 0u, 0u);
}

// The CLUT rectangle: 8 x 2 and 16 x 1 for 16 entries, 16 x 16 for 256. The guest leaves 256
// entries in the linear storage unsized; they get the one row the GS reads them from.
GUEST_FUNCTION2(0x0014F750, 0x90, 0x00150280, 0x90, func_0014F750) {
    u32 t = arg<0>(ctx);
    u32 packet = TextureImage::clut_transfer.get(ctx, t);
    if (packet == 0) return;  // the heap had no block for it: nothing to fill
    u32 base = texture_image_base(ctx, TextureArea::clut.get(ctx, TextureImage::area.get(ctx, t)));
    bool eight_bit = TextureImage::clut_layout.get(ctx, t) != 0, linear = TextureImage::clut_storage.get(ctx, t) != 0;
    u32 width = eight_bit ? (linear ? 256 : 16) : (linear ? 16 : 8);
    u32 height = eight_bit ? (linear ? 1 : 16) : (linear ? 1 : 2);
    Frame f(ctx, 0x20);
    u32 rect = f.at(0);
    st<u32>(ctx, rect, 0);
    st<u32>(ctx, rect + 4, 0);
    st<u32>(ctx, rect + 8, width);
    st<u32>(ctx, rect + 12, height);
    call(ctx, func_002B09B0, self, packet, TextureImage::clut.get(ctx, t), base, width + 1, TextureImage::clut_psm.get(ctx, t), rect);
}

GUEST_FUNCTION2(0x0014EFB0, 0x20, 0x0014F8B0, 0x20, func_0014EFB0) {
    // Refills the existing packet from the new CLUT address. Neither key nor forced changes, so
    // func_0014EE90 still skips the upload while the area holds this key.
    TextureImage::clut.set(ctx, arg<0>(ctx), arg<1>(ctx));
    call(ctx, func_0014F750, self, arg<0>(ctx));
}

// Appends the transfers unless the area already holds this texture in all five key words.
GUEST_FUNCTION2(0x0014EE90, 0x120, 0x0014F790, 0x120, func_0014EE90) {
    u32 t = arg<0>(ctx), chain = arg<1>(ctx);
    if (TextureImage::loaded.get(ctx, t) == 0) return;
    s32 key = TextureImage::key.get(ctx, t);
    u32 area = TextureImage::area.get(ctx, t);
    // A key of -1 also means "none" in an area, so a match would prove nothing; such a texture is
    // sent on each call.
    if (TextureImage::forced.get(ctx, t) == 0 && key != -1) {
        bool held = true;
        for (u32 i = 0; i < TextureArea::key_count && held; ++i) {
            poll(ctx);
            held = ld<s32>(ctx, area + TextureArea::keys + 4 * i) == key;
        }
        if (held) return;
    }
    texture_image_send(ctx, t, chain, self);
    // Words 1 to 4 of the five, at +12 to +24, are the quarter words slot textures compare, so
    // writing them all tells a slot texture with another key that its quarter was overwritten.
    for (u32 i = 0; i < TextureArea::key_count; ++i) {
        poll(ctx);
        st<s32>(ctx, area + TextureArea::keys + 4 * i, key);
    }
    TextureImage::forced.set(ctx, t, 0);
}

GUEST_FUNCTION2(0x0014EE30, 0x60, 0x0014F730, 0x60, func_0014EE30) {
    u32 t = arg<0>(ctx);
    const u32 packets[] = {TextureImage::image_transfer.get(ctx, t), TextureImage::clut_transfer.get(ctx, t)};
    for (u32 packet : packets) {  // no poll: two packets
        if (packet != 0) vcall(ctx, packet, 8, 12, self);
    }
}

GUEST_FUNCTION2(0x0014EE20, 0x10, 0x0014F720, 0x10, func_0014EE20) {}

// ---- The European forms of the operations the Japanese release changed ---------------------------
// (Their Japanese variants are in texture_image_jp.cpp.)

GUEST_FUNCTION_EU(0x0014F940, 0x40, func_0014F940) {
    texture_image_construct(ctx, arg<0>(ctx), TextureImage::vt_texture);
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x0014F0A0, 0x230, func_0014F0A0) { texture_image_set_from_tim2(ctx, self); }

GUEST_FUNCTION_EU(0x0014F550, 0x200, func_0014F550) {
    // Only the first argument is read, so area and image_transfer must be set in the texture
    // before the call.
    u32 t = arg<0>(ctx);
    u32 base = texture_image_base(ctx, TextureArea::image.get(ctx, TextureImage::area.get(ctx, t)));
    texture_image_fill_image(ctx, t, base, TextureImage::image_transfer.get(ctx, t), self);
}

GUEST_FUNCTION_EU(0x0014EFD0, 0xD0, func_0014EFD0) { texture_image_replace(ctx, self); }

GUEST_FUNCTION_EU(0x0014F7E0, 0xF0, func_0014F7E0) { texture_image_release(ctx, arg<0>(ctx), self); }

// set_from_tim2 of both releases: the Japanese one records the block-upload byte, and its image
// transfer set-up takes the image area and the packet (the European one reads them itself).
void texture_image_set_from_tim2(GuestContext* ctx, u32 self) {
    u32 t = arg<0>(ctx), file = arg<1>(ctx), area = arg<2>(ctx), key = arg<3>(ctx), stride = arg<4>(ctx);
    TextureImage::key.set(ctx, t, (s32)key);
    TextureImage::forced.set(ctx, t, 0);
    TextureImage::area.set(ctx, t, area);
    TextureImage::area_stride.set(ctx, t, (u8)stride);
    // Without a file the key and area are still recorded, but loaded stays 0 and the upload
    // returns at once.
    if (file == 0) {
        TextureImage::pixels.set(ctx, t, 0);
        TextureImage::clut.set(ctx, t, 0);
        TextureImage::loaded.set(ctx, t, 0);
        return;
    }
    // This must precede the image transfer set-up, which picks its path by this byte.
    if (is_jp()) TextureImage::block_upload.set(ctx, t, (u8)call(ctx, func_003CD640, self, file));
    TextureImage::width.set(ctx, t, ld<u16>(ctx, file + TextureImage::tim2_width));
    TextureImage::height.set(ctx, t, ld<u16>(ctx, file + TextureImage::tim2_height));
    TextureImage::pixels.set(ctx, t, texture_image_pixel_address(ctx, file));
    u32 clut = texture_image_clut_address(ctx, file);
    TextureImage::clut.set(ctx, t, clut);
    // The CLUT comes before the image because func_0014F3A0, called below, attaches the CLUT
    // register object made here.
    if (clut != 0) texture_image_take_clut(ctx, t, file, self);
    if (TextureImage::pixels.get(ctx, t) != 0) {
        TextureImage::image_transfer.set(ctx, t, texture_image_new_transfer(ctx, self));
        u32 psm = texture_image_choose_psm(ctx, t, ld<u8>(ctx, file + TextureImage::tim2_image_type));
        TextureImage::psm.set(ctx, t, psm);
        call(ctx, func_0014F550, self, t, TextureArea::image.get(ctx, area), TextureImage::image_transfer.get(ctx, t));
        call(ctx, func_0014F3A0, self, t, (u32)TextureImage::width.get(ctx, t), (u32)TextureImage::height.get(ctx, t), psm, psm, stride);
    }
    TextureImage::loaded.set(ctx, t, 1);
}

void texture_image_replace(GuestContext* ctx, u32 self) {
    // Reuses the packets, formats and register objects of the earlier set-up, so the new picture
    // must have the same image and CLUT types. The file is read at once and must not be null.
    u32 t = arg<0>(ctx), file = arg<1>(ctx), take_pixels = arg<2>(ctx), take_clut = arg<3>(ctx);
    TextureImage::width.set(ctx, t, ld<u16>(ctx, file + TextureImage::tim2_width));
    TextureImage::height.set(ctx, t, ld<u16>(ctx, file + TextureImage::tim2_height));
    if (take_clut != 0 && ld<u16>(ctx, file + TextureImage::tim2_clut_colours) != 0) {
        TextureImage::clut.set(ctx, t, texture_image_clut_address(ctx, file));
        call(ctx, func_0014F750, self, t);
    }
    if (take_pixels != 0) {
        TextureImage::pixels.set(ctx, t, texture_image_pixel_address(ctx, file));
        u32 image = TextureArea::image.get(ctx, TextureImage::area.get(ctx, t));
        call(ctx, func_0014F550, self, t, image, TextureImage::image_transfer.get(ctx, t));
    }
}

}  // namespace guest
