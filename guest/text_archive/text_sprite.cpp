// TextSprite: the 2D element whose picture is an 8-bit indexed TIM2 canvas; the canvas clears,
// the 4-bit glyph blit (where the high-resolution font attaches), the builder of the canvas and
// its texture, and the shared packet record of the sprites that have none of their own.
#include "guest/text_archive/text_archive.h"
#include "port/hooks.h"

namespace guest {

// Text is drawn by writing palette indices straight into the pixels of an in-memory TIM2 picture
// that the sprite's texture is set up from. func_00156000 does the building, and the two entries
// that take a rectangle or a source object only work out its arguments. It must run before a clear
// or a blit, because it stores the canvas address, stride and row count they use. Sprites built
// with record 0 share one packet record through the globals text_packet_record and
// text_packet_users; builds raise the count and destructors lower it. The last entries turn the
// address of an inner part back into the sprite and jump on to the real routine.
GUEST_DECLARE_EU(func_00156000);  // build
GUEST_DECLARE_EU(func_00156340);  // release
GUEST_DECLARE_EU(func_001563B0);  // destructor

namespace {
// Needs Element2D::root to be set already, since it writes through that pointer. The root may lie
// outside the sprite, so its adjust field records the distance to the sprite's own root slot: 0
// when the root is at o + own_root, otherwise o + own_root - root. text_from_root adds this back
// to find o.
void text_vtables(GuestContext* ctx, u32 o) {
    Element2D::vtable.set(ctx, o, TextSprite::vt_sprite);
    TextSprite::vtable216.set(ctx, o, TextSprite::vt_216);
    TextSprite::vtable220.set(ctx, o, TextSprite::vt_220);
    u32 root = Element2D::root.get(ctx, o);
    RootObject::vtable.set(ctx, root, TextSprite::vt_root);
    RootObject::adjust.set(ctx, root, (s32)(o + TextSprite::own_root - root));
}
// The sprite of a RootObject part: the part plus its delta, less the RootObject's own offset.
u32 text_from_root(GuestContext* ctx, u32 part) { return part + (u32)RootObject::adjust.get(ctx, part) - TextSprite::own_root; }

// The canvas rectangle a write may touch; a pixel outside it is skipped, once with a log line.
struct TextCanvas {
    // Guest address of the first pixel, one byte per pixel; 0 counts as having no canvas, and
    // text_inside then refuses every write.
    u32 pixels;
    s32 stride, rows;
};
TextCanvas text_canvas(GuestContext* ctx, u32 o) {
    return {TextSprite::canvas.get(ctx, o), TextSprite::row_stride.get(ctx, o), TextSprite::row_count.get(ctx, o)};
}
bool text_inside(const TextCanvas& c, s32 row, s32 column, const char* what) {
    if (c.pixels != 0 && row >= 0 && row < c.rows && column >= 0 && column < c.stride) return true;
    // One flag serves both the clears and the blits, so only the first cut-off of either kind is
    // logged.
    static bool told;
    if (!told) log_line("text", "%s outside the canvas (%d x %d) is cut off", what, c.stride, c.rows);
    told = true;
    return false;
}
}  // namespace

// ---- Construction ------------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x001564F0, 0xC0, func_001564F0) {
    u32 o = arg<0>(ctx);
    // Only the low 16 bits of the argument count. When they are non-zero the sprite uses its own
    // root part, and the pointer must be stored before text_vtables reads it; when zero, this
    // function leaves the root pointer to others.
    if ((u16)arg<1>(ctx) != 0) {
        Element2D::root.set(ctx, o, o + TextSprite::own_root);
        call(ctx, func_00141AA0, self, o + TextSprite::own_root);
    }
    call(ctx, func_0014E400, self, o, 0u);
    text_vtables(ctx, o);
    TextSprite::uses_shared_packets.set(ctx, o, 1);
    for (u32 off = 360; off <= 388; off += 4) st<u32>(ctx, o + off, 0);  // no poll: eight words
    ret(ctx, o);
}

// Destructor: the sprite's count on the shared record is dropped once; the last user deletes it.
GUEST_FUNCTION_EU(0x001563B0, 0x140, func_001563B0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    // The class's own tables go back in first, so the virtual calls below dispatch as TextSprite
    // even if a derived class had installed its own.
    text_vtables(ctx, o);
    // A record passed in by the caller is only forgotten here, not deleted.
    if (TextSprite::packet_record.get(ctx, o) != 0) {
        TextSprite::packet_record.set(ctx, o, 0);
    } else if (TextSprite::uses_shared_packets.get(ctx, o) != 0) {
        TextSprite::uses_shared_packets.set(ctx, o, 0);
        u16 users = ld<u16>(ctx, text_packet_users);
        // The test keeps the 16-bit count from wrapping from 0 to 65535.
        if (users != 0) {
            st<u16>(ctx, text_packet_users, --users);
            if (users == 0) {
                ta_delete(ctx, ld<u32>(ctx, text_packet_record), 28, self);
                // Clearing the pointer makes the next build on the shared record allocate a new
                // one.
                st<u32>(ctx, text_packet_record, 0);
            }
        }
    }
    vcall(ctx, o, 8, 24, self);
    call(ctx, func_0014E280, self, o, 0u);
    // With flags 0 the root part is left alone. Otherwise it gets RootObject's own table before
    // its virtual call, so that call no longer lands in TextSprite's entries.
    if (flags != 0 && o + TextSprite::own_root != 0) {
        RootObject::vtable.set(ctx, o + TextSprite::own_root, RootObject::vt_root);
        vcall(ctx, o + TextSprite::own_root, 16, 12, self);
    }
    ta_free_by_flags(ctx, o, flags, self);
    ret(ctx, o);
}

// Lets go of what func_00156000 made. The TIM2 file comes last because the holders and the texture
// were set up from it.
GUEST_FUNCTION_EU(0x00156340, 0x70, func_00156340) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00237EC0, self, TextSprite::file_holder.get(ctx, o), 1u);
    TextSprite::file_holder.set(ctx, o, 0);
    ta_delete(ctx, TextSprite::texture.get(ctx, o), 60, self);
    TextSprite::texture.set(ctx, o, 0);
    call(ctx, func_00237C50, self, TextSprite::picture_holder.get(ctx, o), 1u);
    TextSprite::picture_holder.set(ctx, o, 0);
    call(ctx, func_00100430, self, TextSprite::tim2_file.get(ctx, o));
    TextSprite::tim2_file.set(ctx, o, 0);
    TextSprite::packet_record.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x00156320, 0x20, func_00156320) {
    // Makes the same choice as the build: the sprite's own record if it has one, else the shared
    // one, which is 0 while none has been allocated.
    u32 record = TextSprite::packet_record.get(ctx, arg<0>(ctx));
    ret(ctx, record != 0 ? record : ld<u32>(ctx, text_packet_record));
}

GUEST_FUNCTION_EU(0x001565B0, 0x10, func_001565B0) {
    // Nothing is deleted here, so this is only right while no shared record exists.
    st<u16>(ctx, text_packet_users, 0);
    st<u32>(ctx, text_packet_record, 0);
}

// ---- Canvas operations --------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00155CB0, 0x60, func_00155CB0) {
    u32 o = arg<0>(ctx);
    u32 canvas = TextSprite::canvas.get(ctx, o);
    // The canvas is cleared as one unbroken run of bytes, which relies on rows having no gap
    // between them. For whole sizes the build gives that: width 128 yields a stride of 128 and a
    // canvas width of 127 + 1.
    s32 n = mul32(TextSprite::canvas_width.get(ctx, o), TextSprite::canvas_height.get(ctx, o));
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, canvas + (u32)i, 0);
    }
}

// clear_rect: x in 2-pixel units; exactly width bytes per row, rows row_stride apart, and only
// inside the canvas.
GUEST_FUNCTION_EU(0x00155D50, 0xF0, func_00155D50) {
    u32 o = arg<0>(ctx);
    s32 x = arg<1, s32>(ctx), y = arg<2, s32>(ctx), width = arg<3, s32>(ctx), height = arg<4, s32>(ctx);
    TextCanvas c = text_canvas(ctx, o);
    for (s32 r = 0; r < height; ++r) {
        poll(ctx);
        for (s32 i = 0; i < width; ++i) {  // no poll: one canvas row
            // With x = 3 and width = 5 the columns cleared are 6 to 10: x is doubled, width is
            // not.
            s32 row = add32(y, r), column = add32(mul32(2, x), i);
            if (text_inside(c, row, column, "a cleared rectangle")) st<u8>(ctx, c.pixels + (u32)row * (u32)c.stride + (u32)column, 0);
        }
    }
}

// The glyph blit: 4-bit pixels, low nibble left, each non-zero level written with the colour's
// low four bits above it; zero nibbles leave the canvas as it was. The high-resolution font
// records the blit first; the canvas always receives the game's own glyph.
GUEST_FUNCTION2(0x00155E40, 0xA0, 0x00156990, 0xA0, func_00155E40) {
    font_blit_hook(ctx);
    u32 o = arg<0>(ctx), source = arg<1>(ctx);
    s32 x = arg<2, s32>(ctx), y = arg<3, s32>(ctx), width = arg<4, s32>(ctx), height = arg<5, s32>(ctx);
    // The cast drops everything above the colour's low four bits. Colour 3 becomes 0x30, so a
    // pixel of level 0xA is stored as 0x3A.
    u8 colour = (u8)(arg<6>(ctx) << 4);
    TextCanvas c = text_canvas(ctx, o);
    for (s32 r = 0; r < height; ++r) {
        poll(ctx);
        s32 row = add32(y, r);
        for (s32 col = 0; col < width; col += 2) {  // no poll: one glyph row
            // The source moves on even when both pixels are cut off, which keeps the rest of the
            // glyph aligned. Rows follow each other without padding; an odd width of 5 takes three
            // bytes per row.
            u8 pair = ld<u8>(ctx, source++);
            s32 column = add32(mul32(2, x), col);
            // The nibble is tested first, so blank pixels beyond the edge do not trigger the log
            // line.
            if ((pair & 0xF) != 0 && text_inside(c, row, column, "a glyph"))
                st<u8>(ctx, c.pixels + (u32)row * (u32)c.stride + (u32)column, (u8)((pair & 0xF) | colour));
            // The right pixel has its own check, so a pair straddling the right edge still keeps
            // its left pixel.
            if ((pair >> 4) != 0 && text_inside(c, row, add32(column, 1), "a glyph"))
                st<u8>(ctx, c.pixels + (u32)row * (u32)c.stride + (u32)column + 1u, (u8)((pair >> 4) | colour));
        }
    }
}

GUEST_FUNCTION_EU(0x00155D10, 0x40, func_00155D10) {
    u32 o = arg<0>(ctx);
    // The float coordinates become integers and go through the virtual slot, so a derived class's
    // override is the one that runs.
    s32 x = ta_int(arg_f<0>(ctx)), y = ta_int(arg_f<1>(ctx));
    vcall(ctx, o, 8, 124, self, 0u, 0u, x, y);
}

// ---- Build -------------------------------------------------------------------------------------------

// Builds the canvas (a one-picture 8-bit TIM2 file), its texture and the element, on the
// caller's record or the shared one.
GUEST_FUNCTION_EU(0x00156000, 0x320, func_00156000) {
    u32 o = arg<0>(ctx), record = arg<1>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx), depth = arg_f<2>(ctx), width = arg_f<3>(ctx), height = arg_f<4>(ctx);
    if (record != 0) {
        TextSprite::packet_record.set(ctx, o, record);
    } else {
        TextSprite::packet_record.set(ctx, o, 0);
        st<u16>(ctx, text_packet_users, (u16)(ld<u16>(ctx, text_packet_users) + 1));
        u32 shared = ld<u32>(ctx, text_packet_record);
        s32 area = ta_int(fmul(width, height));
        if (shared != 0) {
            // Sizes are compared by area, not by side: a 128 x 128 buffer (16384) already serves a
            // 256 x 64 sprite, while 256 x 128 (32768) leads to the call with the new size.
            u32 buffer = RenderPacketRecord::image_buffer.get(ctx, shared);
            s32 capacity = mul32(ImageBuffer::width.get(ctx, buffer), ImageBuffer::height.get(ctx, buffer));
            if (capacity < area) call(ctx, func_0014FBC0, self, shared, ta_int(width), ta_int(height), 0u, 1u);
        } else {
            // 0x4000 is 128 x 128. A first sprite of 64 x 32 (2048) is raised to that size, and as
            // the local width and height change, its canvas, texture and element get it too.
            if (area < 0x4000) width = height = 128.0f;
            shared = ta_alloc(ctx, func_00100670, RenderPacketRecord::size_of, self, "func_00156000");
            call(ctx, func_0014FE60, self, shared);
            st<u32>(ctx, text_packet_record, shared);
            call(ctx, func_0014FCE0, self, shared, ta_int(width), ta_int(height), 0u, 1u);
        }
    }
    u32 file = call(ctx, func_002376C0, self, ta_int(width), ta_int(height), 5u, 3u);
    TextSprite::tim2_file.set(ctx, o, file);
    u32 file_holder = ta_alloc(ctx, func_00100670, 4, self, "func_00156000");
    call(ctx, func_00237F10, self, file_holder);
    TextSprite::file_holder.set(ctx, o, file_holder);
    call(ctx, func_00237EA0, self, file_holder, file);
    u32 picture_holder = ta_alloc(ctx, func_00100670, 4, self, "func_00156000");
    call(ctx, func_00237CA0, self, picture_holder);
    TextSprite::picture_holder.set(ctx, o, picture_holder);
    call(ctx, func_00237C40, self, picture_holder, call(ctx, func_00237CB0, self, file_holder, 0u));
    // This address comes from the picture inside the TIM2 file, so clears and blits change the
    // file's pixels directly.
    TextSprite::canvas.set(ctx, o, call(ctx, func_00237B40, self, picture_holder, 0u));
    TextSprite::clut.set(ctx, o, call(ctx, func_00237B10, self, picture_holder));
    u32 texture = ta_alloc(ctx, func_00100670, TextureImage::size, self, "func_00156000");
    call(ctx, func_0014F940, self, texture);
    TextSprite::texture.set(ctx, o, texture);
    u32 r = TextSprite::packet_record.get(ctx, o);
    // The shared record is read only now, after the branch above has made sure that it exists.
    call(ctx, func_0014F2D0, self, texture, file, r != 0 ? r : ld<u32>(ctx, text_packet_record), (u32)-1, 0u);
    call(ctx, func_0014E1C0, self, o);
    TexturedElement::texture.set(ctx, o, texture);
    Element2D::x.set(ctx, o, x);
    Element2D::y.set(ctx, o, y);
    call(ctx, func_0014E7A0, self, o, depth);
    TexturedElement::width.set(ctx, o, width);
    TexturedElement::height.set(ctx, o, height);
    TexturedElement::left.set(ctx, o, 0.0f);
    TexturedElement::top.set(ctx, o, 0.0f);
    // Right and bottom are the last pixel inside, 127 for a width of 128, which is why 1 is added
    // back for the canvas size below.
    TexturedElement::right.set(ctx, o, fsub(width, 1.0f));
    TexturedElement::bottom.set(ctx, o, fsub(height, 1.0f));
    call(ctx, func_0014DDB0, self, o);
    TextSprite::row_stride.set(ctx, o, ta_int(TexturedElement::width.get(ctx, o)));
    TextSprite::row_count.set(ctx, o, ta_int(TexturedElement::height.get(ctx, o)));
    TextSprite::canvas_width.set(ctx, o, add32(ta_int(TexturedElement::right.get(ctx, o)), 1));
    TextSprite::canvas_height.set(ctx, o, add32(ta_int(TexturedElement::bottom.get(ctx, o)), 1));
    // 112 entries make seven groups of 16, one for each colour from 0 to 6. The highest index
    // among them is colour 6 at level 15, 0x6F or 111.
    for (u32 i = 0; i < 112; ++i) {
        poll(ctx);
        call(ctx, func_002378A0, self, picture_holder, 0u, i, ld<u32>(ctx, text_palette + 4 * i));
    }
    vcall(ctx, o, 8, 116, self);
}

GUEST_FUNCTION_EU(0x00155EE0, 0x40, func_00155EE0) {
    u32 o = arg<0>(ctx), position = arg<1>(ctx), rect = arg<2>(ctx), record = arg<3>(ctx);
    // The rectangle holds left, top, right, bottom, with right and bottom exclusive: 10, 20, 138,
    // 84 gives 128 x 64.
    f32 width = fsub(ld_f(ctx, rect + 8), ld_f(ctx, rect)), height = fsub(ld_f(ctx, rect + 12), ld_f(ctx, rect + 4));
    call(ctx, func_00156000, self, o, record, ld_f(ctx, position), ld_f(ctx, position + 4), ld_f(ctx, position + 8), width, height);
}

GUEST_FUNCTION_EU(0x00155F20, 0xE0, func_00155F20) {
    u32 o = arg<0>(ctx), source = arg<1>(ctx), record = arg<2>(ctx);
    f32 v[5];
    for (u32 k = 0; k < 5; ++k) {  // no poll: five queries
        vcall(ctx, source, 96, 12 + 4 * k, self);
        // Each float result is saved before the next query can overwrite it. The order is x, y,
        // depth, width, height, as the build expects.
        v[k] = ret_f_of(ctx);
    }
    call(ctx, func_00156000, self, o, record, v[0], v[1], v[2], v[3], v[4]);
}

// ---- Entries of the secondary tables -----------------------------------------------------------------

GUEST_FUNCTION_EU(0x001565C0, 0x10, func_001565C0) {
    // Only the first argument register is replaced; the jump leaves the other arguments as the
    // caller set them, which the destructor entries need for their flags.
    set_reg(ctx, A0, text_from_root(ctx, arg<0>(ctx)));
    jump(ctx, func_0014DAD0);
}
GUEST_FUNCTION_EU(0x001565D0, 0x10, func_001565D0) {
    set_reg(ctx, A0, text_from_root(ctx, arg<0>(ctx)));
    jump(ctx, func_0014DB30);
}
GUEST_FUNCTION_EU(0x001565E0, 0x10, func_001565E0) {
    set_reg(ctx, A0, text_from_root(ctx, arg<0>(ctx)));
    jump(ctx, func_00156340);
}
GUEST_FUNCTION_EU(0x001565F0, 0x10, func_001565F0) {
    set_reg(ctx, A0, text_from_root(ctx, arg<0>(ctx)));
    jump(ctx, func_001563B0);
}
GUEST_FUNCTION_EU(0x00156600, 0x10, func_00156600) {
    // This part sits at a fixed offset within the sprite, so a plain subtraction finds it and no
    // adjust field is read.
    set_reg(ctx, A0, arg<0>(ctx) - TextSprite::part208);
    jump(ctx, func_001563B0);
}

}  // namespace guest
