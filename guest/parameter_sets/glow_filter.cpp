// The glow's one drawable: a half-size copy of the picture being drawn, rendered into the depth
// buffer's memory, darkened by the threshold colour and added back over the picture in rings of
// shifted, fading copies, each drawn as eight vertical strips.
#include "guest/engine/engine.h"
#include "guest/parameter_sets/parameter_sets.h"
#include "guest/render_state/render_state.h"

namespace guest {

// Construction clears the filter's object pointers, set-up allocates the textures, sprites and
// strips, and layout turns the current parameters into geometry. Set-up ends by calling layout,
// which can run again when parameters change because it reallocates nothing and keeps its inputs
// in the filter. The draw slot then only sends packets already prepared, patching the two things
// that depend on which frame buffer is in use: the source texture and the FRAME target. Set-up,
// layout and draw share the strip order, ring first, then direction, then column, so drawing a
// prefix of the array draws the inner rings.
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // rectangle constructor
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // sprite constructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // element: additive blending
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // texture image: picture and record
GUEST_DECLARE2(func_0014F3A0, 0x0014F3A0, 0x0014FCD0);  // texture image: size and packets
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // texture image constructor
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // texture record constructor
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour: set alpha
GUEST_DECLARE_EU(func_002A6F50);  // sprite packet draw
GUEST_DECLARE_EU(func_002A74B0);  // primitive packet draw
GUEST_DECLARE_EU(func_002AD460);  // StatePacket destructor
GUEST_DECLARE_EU(func_002AD4B0);  // StatePacket constructor
GUEST_DECLARE2(func_002AFE30, 0x002AFE30, 0x002B2D80);  // image buffer constructor
GUEST_DECLARE_EU(func_002B0DD0);  // FRAME packet: set
GUEST_DECLARE_EU(func_002B0E10);  // FRAME packet destructor
GUEST_DECLARE_EU(func_002B0E70);  // FRAME packet constructor
GUEST_DECLARE_EU(func_002B0FA0);  // blend packet: set
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // blend packet destructor
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // blend packet constructor
GUEST_DECLARE_EU(func_002B12E0);  // test packet: depth test
GUEST_DECLARE_EU(func_002B1310);  // test packet: destination alpha test
GUEST_DECLARE_EU(func_002B1350);  // test packet: alpha test
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // test packet destructor
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // test packet constructor
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height of the video mode
GUEST_DECLARE_EU(func_003B8000);

namespace {

// The strip width and its done flag live in guest memory, not in the filter, so every glow shares
// them.
constexpr u32 strip_width = 0x004BD770, strip_width_done = 0x00500388;
constexpr u32 directions = 0x004BD778;  // four (dx, dy) signed byte pairs
constexpr u32 strip_init_byte = 0x00500058;
constexpr f32 far_depth = 16777215.0f;
// These sizes are both allocation sizes and array strides, so they must match what the guest
// constructors fill in.
constexpr u32 image_size = 64, record_size = 32, buffer_size = 28, sprite_size = 384, rectangle_size = 304;
// The element classes' guest functions handed to the array routines.
constexpr u32 image_ctor = 0x0014F940, image_dtor = 0x0014F8D0, record_ctor = 0x0014FE60, record_dtor = 0x0014FDC0;
constexpr u32 sprite_ctor = 0x0014E400, sprite_dtor = 0x0014E280;
// Element fields and slots.
constexpr u32 el_vtable = 8, el_slot_setup = 20, el_slot_changed = 36;
constexpr u32 el_byte25 = 25, el_x = 32, el_y = 36, el_blend = 48;
// The left, top, right and bottom fields hold texture coordinates in texels, while width and
// height are the size on screen; the glow shifts its copies by making the two differ.
constexpr u32 sp_texture = 160, sp_width = 164, sp_height = 168, sp_left = 172, sp_top = 176, sp_right = 180,
              sp_bottom = 184, sp_colour = 192, sp_packet = 208, sp_texture_packet = 320, sp_byte352 = 352;
constexpr u32 rc_packet = 160, rc_width = 240, rc_height = 244, rc_colour = 256;
constexpr u32 packet_vtable = 8, packet_slot_send = 16;  // a StatePacket's table and send slot

struct Screen {
    s32 w, h;
};
Screen screen(GuestContext* ctx) {
    u32 e = ld<u32>(ctx, engine_object_ptr);
    return {EngineObject::display_width.get(ctx, e), EngineObject::display_height.get(ctx, e)};
}

// Entries 0 and 1 are the two pictures; set-up uses entry 2 as the depth buffer.
u32 frame_buffer(GuestContext* ctx, u32 i) { return ld<u32>(ctx, ld<u32>(ctx, frame_buffer_set_ptr) + 4 * i); }
u32 fb_block(GuestContext* ctx, u32 fb) { return ld<u32>(ctx, fb + 48); }

void colour(GuestContext* ctx, u32 at, f32 r, f32 g, f32 b, f32 a) {
    st_f(ctx, at, r);
    st_f(ctx, at + 4, g);
    st_f(ctx, at + 8, b);
    st_f(ctx, at + 12, a);
}

void send(GuestContext* ctx, u32 packet, u32 context, u32 ra) {
    vcall(ctx, packet, packet_vtable, packet_slot_send, ra, context);
}

// A texture over a frame buffer's own GS memory: an image buffer on the block into the record,
// then the image's record and size.
void buffer_texture(GuestContext* ctx, u32 image, u32 record, u32 fb, Screen s, u32 ra) {
    // Image and record are checked separately because either allocation may have failed. If only
    // the buffer allocation fails, the record gets 0 in its first word and the image is still set
    // up on it.
    if (record) {
        u32 buffer = call(ctx, func_00100670, ra, buffer_size);
        if (buffer) call(ctx, func_002AFE30, ra, buffer, (u32)(4 * s.w), (u32)s.h, 1u, fb_block(ctx, fb));
        st<u32>(ctx, record, buffer);
    }
    if (!image) return;
    call(ctx, func_0014F0A0, ra, image, 0u, record, (u32)-1, 0u);
    call(ctx, func_0014F3A0, ra, image, (u32)s.w, (u32)s.h, 1u, 1u, 0u);
}

}  // namespace

// Copies four words as raw bits, so float values pass through unchanged. It serves both colours
// and rectangles, and the glow layer uses it too.
void glow_copy16(GuestContext* ctx, u32 to, u32 from) {
    for (u32 k = 0; k < 16; k += 4) {
        poll(ctx);
        st<u32>(ctx, to + k, ld<u32>(ctx, from + k));
    }
}

GUEST_FUNCTION_EU(0x003B8AB0, 0xC0, func_003B8AB0) {
    u32 g = arg<0>(ctx);
    call(ctx, func_002AD4B0, self, g);
    GlowFilter::vptr.set(ctx, g, GlowFilter::vt);
    // Offsets 12 to 36 are the seven pointers that the destructor walks. They must be 0 before
    // set-up, since layout, draw and destruction each take 0 to mean that the object does not
    // exist.
    for (u32 off = 12; off <= 36; off += 4) {
        poll(ctx);
        st<u32>(ctx, g + off, 0);
    }
    call(ctx, func_002B1080, self, g + GlowFilter::blend);
    call(ctx, func_002B1430, self, g + GlowFilter::test);
    call(ctx, func_002B0E70, self, g + GlowFilter::frame_drawn, 0u, 0u, 0u, 0u);
    call(ctx, func_002B0E70, self, g + GlowFilter::frame_work, 0u, 0u, 0u, 0u);
    colour(ctx, g + GlowFilter::threshold_colour, 0.0f, 0.0f, 0.0f, 1.0f);
    colour(ctx, g + GlowFilter::glow_colour, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, g);
}

// $a0 the filter, $a1 the rings, $a2/$a3 the threshold and glow colours; $f12-$f15 step, falloff,
// work scale x and y. A member whose allocation fails stays 0 and is skipped.
GUEST_FUNCTION_EU(0x003B8440, 0x520, func_003B8440) {
    // Only the low 16 bits of the ring count are meaningful, and the filter stores it as a u16.
    u32 g = arg<0>(ctx), rings = arg<1>(ctx) & 0xFFFF, tc = arg<2>(ctx), gc = arg<3>(ctx);
    f32 step = arg_f<0>(ctx), falloff = arg_f<1>(ctx), kx = arg_f<2>(ctx), ky = arg_f<3>(ctx);
    Screen s = screen(ctx);

    // The block is 16 bytes larger than its elements, here 2 * 64 + 16 = 144. Elements are counted
    // from the address the construction call returns, not from the allocated one.
    u32 images = call(ctx, func_00102580, self, call(ctx, func_00100530, self, 2 * image_size + 16), image_ctor,
                      image_dtor, image_size, 2u);
    GlowFilter::buffer_images.set(ctx, g, images);
    u32 records = call(ctx, func_00102580, self, call(ctx, func_00100530, self, 2 * record_size + 16), record_ctor,
                       record_dtor, record_size, 2u);
    GlowFilter::buffer_records.set(ctx, g, records);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        // The null test comes before the offset is added; otherwise element 1 of a missing array
        // would be the non-null address 64 or 32 and would be written to.
        buffer_texture(ctx, images ? images + image_size * i : 0, records ? records + record_size * i : 0,
                       frame_buffer(ctx, i), s, self);
    }

    u32 image = call(ctx, func_00100670, self, image_size);
    if (image) image = call(ctx, func_0014F940, self, image);
    GlowFilter::work_image.set(ctx, g, image);
    u32 record = call(ctx, func_00100670, self, record_size);
    if (record) record = call(ctx, func_0014FE60, self, record);
    GlowFilter::work_record.set(ctx, g, record);
    u32 depth = frame_buffer(ctx, 2);
    buffer_texture(ctx, image, record, depth, s, self);
    // The FRAME register counts its base in units of 2048 words and its width in units of 64
    // pixels, hence the shift by 11 and, for a 640-pixel screen, a width of 10. Format 1 is 24-bit
    // colour, and the mask keeps the top byte of each word from being written.
    call(ctx, func_002B0DD0, self, g + GlowFilter::frame_work, ld<u32>(ctx, fb_block(ctx, depth) + 12) >> 11,
         (u32)div32(s.w, 64), 1u, 0xFF000000u);

    u32 source = call(ctx, func_00100670, self, sprite_size);
    if (source) source = call(ctx, func_0014E400, self, source, 1u);
    GlowFilter::source.set(ctx, g, source);
    if (source) {
        st<u8>(ctx, source + el_byte25, 0);
        vcall(ctx, source, el_vtable, el_slot_setup, self);
        // An integer 0 has the same bits as 0.0f, so this sets the float position that layout
        // writes with st_f on the strips.
        st<u32>(ctx, source + el_x, 0);
        st<u32>(ctx, source + el_y, 0);
        call(ctx, func_0014E7A0, self, source, far_depth);
        // The source samples the full picture, up to texel 639 on a 640-pixel screen. Its smaller
        // size on screen comes from layout, and that difference is what shrinks the copy.
        st_f(ctx, source + sp_right, cvt_s_w(s.w - 1));
        st_f(ctx, source + sp_bottom, cvt_s_w(s.h - 1));
        colour(ctx, source + sp_colour, 1.0f, 1.0f, 1.0f, 1.0f);
        // This is only the starting texture, the first buffer's image. The draw slot replaces the
        // sprite's texture packet with that of the buffer in use.
        st<u32>(ctx, source + sp_texture, images);
    }

    u32 rect = call(ctx, func_00100670, self, rectangle_size);
    if (rect) rect = call(ctx, func_0014CFE0, self, rect, 1u);
    GlowFilter::threshold.set(ctx, g, rect);
    if (rect) {
        st<u8>(ctx, rect + el_byte25, 0);
        vcall(ctx, rect, el_vtable, el_slot_setup, self);
        st<u32>(ctx, rect + el_x, 0);
        st<u32>(ctx, rect + el_y, 0);
        call(ctx, func_0014E7A0, self, rect, far_depth);
        // In the GS equation (A - B) * C + D the selectors 2, 0, 0, 1 stand for zero, source
        // colour, source alpha and destination, so a higher threshold alpha removes more light
        // from the copy.
        call(ctx, func_002B0FA0, self, rect + el_blend, 2u, 0u, 0u, 1u, 0u);  // destination - source x alpha
    }

    // The first value is the number of rings laid out and the second the number drawn. The second
    // can later be changed without reallocating.
    GlowFilter::rings.set(ctx, g, (u16)rings);
    GlowFilter::active_rings.set(ctx, g, (u16)rings);
    // Each ring needs 4 directions * 8 columns = 32 strips, so 4 rings give 128. The count is kept
    // in 16 bits: 2047 rings give 65504, but 2048 would wrap to 0.
    u16 count = (u16)((rings << 5) & 0xFFE0);
    GlowFilter::strip_count.set(ctx, g, count);
    u32 strips = call(ctx, func_00102580, self, call(ctx, func_00100530, self, sprite_size * count + 16), sprite_ctor,
                      sprite_dtor, sprite_size, (u32)count);
    GlowFilter::strips.set(ctx, g, strips);
    if (strips) {
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 strip = strips + sprite_size * i;
            vcall(ctx, strip, el_vtable, el_slot_setup, self);
            st<u8>(ctx, strip + sp_byte352, ld<u8>(ctx, strip_init_byte));
            st<u8>(ctx, strip + el_byte25, 0);
        }
    }

    Frame f(ctx, 0x40);
    u32 tcopy = f.at(0x10), gcopy = f.at(0x20);
    glow_copy16(ctx, tcopy, tc);
    glow_copy16(ctx, gcopy, gc);
    // Layout comes after the allocations because it writes into the sprites, the rectangle and the
    // strips, and gives each strip the work image.
    call(ctx, func_003B8000, self, g, tcopy, gcopy, step, falloff, kx, ky);

    u32 test = g + GlowFilter::test;
    // A failed alpha test in this mode still writes red, green and blue but leaves alpha and depth
    // alone, so the glow's passes do not disturb either.
    call(ctx, func_002B1350, self, test, 1u, 0u, 0x80u, 3u);  // never passes; keep red, green, blue
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, 2u);
    GlowFilter::hidden.set(ctx, g, 0);
}

// $a0 the filter, $a1/$a2 the threshold and glow colours; $f12-$f15 step, falloff, work scale x
// and y.
GUEST_FUNCTION_EU(0x003B8000, 0x440, func_003B8000) {
    u32 g = arg<0>(ctx), tc = arg<1>(ctx), gc = arg<2>(ctx);
    f32 step = arg_f<0>(ctx), falloff = arg_f<1>(ctx), kx = arg_f<2>(ctx), ky = arg_f<3>(ctx);
    Screen s = screen(ctx);
    f32 wf = cvt_s_w(s.w), hf = cvt_s_w(s.h);
    // The parameters are stored before any geometry is built: the glow alpha is read back from the
    // filter below, and the glow layer passes the stored scales in again when it changes the other
    // values.
    glow_copy16(ctx, g + GlowFilter::threshold_colour, tc);
    glow_copy16(ctx, g + GlowFilter::glow_colour, gc);
    GlowFilter::scale_x.set(ctx, g, kx);
    GlowFilter::scale_y.set(ctx, g, ky);
    GlowFilter::step.set(ctx, g, step);
    GlowFilter::falloff.set(ctx, g, falloff);

    if (u32 source = GlowFilter::source.get(ctx, g)) {
        // With a scale of 0.5 a 640-pixel width becomes 320. The threshold rectangle below gets
        // the same size, so it covers exactly the shrunken copy.
        st_f(ctx, source + sp_width, fmul(kx, wf));
        st_f(ctx, source + sp_height, fmul(ky, hf));
        vcall(ctx, source, el_vtable, el_slot_changed, self);
    }
    if (u32 rect = GlowFilter::threshold.get(ctx, g)) {
        st_f(ctx, rect + rc_width, fmul(kx, wf));
        st_f(ctx, rect + rc_height, fmul(ky, hf));
        glow_copy16(ctx, rect + rc_colour, tc);
        vcall(ctx, rect, el_vtable, el_slot_changed, self);
    }
    // The strip width is fixed by the first layout of any glow.
    if (ld<s8>(ctx, strip_width_done) == 0) {
        st<s8>(ctx, strip_width_done, 1);
        st_f(ctx, strip_width, fdiv(wf, 8.0f));
    }
    call(ctx, func_002BF970, self);
    // The height is the float result of the call just above, so no other guest call may come
    // between. The factor makes a vertical shift look as long as a horizontal one: with a height
    // of 448 and a 512 by 448 buffer it is (640 / 448) / (512 / 448) = 1.25, and with a 640 by 448
    // buffer it is 1.
    f32 aspect = fdiv(fdiv(640.0f, ret_f_of(ctx)), fdiv(wf, hf));
    f32 q = ld_f(ctx, g + GlowFilter::glow_colour + 12);
    f32 w = ld_f(ctx, strip_width);

    u32 strips = GlowFilter::strips.get(ctx, g);
    u32 count = GlowFilter::strip_count.get(ctx, g);
    u32 rings = GlowFilter::rings.get(ctx, g);
    for (u32 r = 0; r < rings; ++r) {
        poll(ctx);
        // Ring 0 is already shifted by one step, so a step of 2.5 gives 2.5, 5, 7.5 and 10 pixels.
        f32 k = fmul(cvt_s_w((s32)r + 1), step);
        for (u32 d = 0; d < 4; ++d) {
            poll(ctx);
            s32 dx = ld<s8>(ctx, directions + 2 * d), dy = ld<s8>(ctx, directions + 2 * d + 1);
            f32 ox = fmul(cvt_s_w(dx), k), oy = fmul(fmul(cvt_s_w(dy), k), aspect);
            for (u32 j = 0; j < 8; ++j) {
                poll(ctx);
                // For ring 1, direction 2, column 3 this gives (4 + 2) * 8 + 3 = 51. The check
                // below skips indices beyond the allocated strips, which also covers a count that
                // wrapped.
                u32 i = (4 * r + d) * 8 + j;
                if (!strips || i >= count) continue;
                u32 strip = strips + sprite_size * i;
                f32 x = fmul(cvt_s_w((s32)j), w);
                // The strip stays in its column and the texture moves the other way. On a
                // 640-pixel screen with a shift of 2.5, column 7 moving left samples 563.5 to
                // 643.5, cut to 639, and column 0 moving right starts at -1.5, raised to 0. The
                // right edge is computed before the left is clamped, so a clamped strip keeps its
                // screen width and stretches slightly fewer texels.
                f32 ul = fadd(fsub(x, ox), 1.0f);
                f32 ur = fadd(ul, w);
                if (dx == -1) {
                    f32 right = cvt_s_w(s.w - 1);
                    if (ur > right) ur = right;
                } else if (ul < 0.0f) {
                    ul = 0.0f;
                }
                f32 y, height, vt, vb;
                // Vertically the copy is cropped instead of clamped. With a height of 448, aspect
                // 1 and a shift of 2.5, the upward copy sits at 0, is 444.5 high and samples 3.5
                // to 447; the downward one sits at 1.5 with the same height and samples 0 to
                // 444.5.
                if (dy == -1) {
                    y = 0.0f;
                    height = fsub(fadd(hf, oy), 1.0f);
                    vt = fsub(1.0f, oy);
                    vb = fsub(hf, 1.0f);
                } else {
                    y = fsub(oy, 1.0f);
                    height = fsub(fsub(hf, oy), 1.0f);
                    vt = 0.0f;
                    vb = fsub(fsub(hf, oy), 1.0f);
                }
                st_f(ctx, strip + el_x, x);
                st_f(ctx, strip + el_y, y);
                st_f(ctx, strip + sp_width, w);
                st_f(ctx, strip + sp_height, height);
                // Coordinates so far are in full-screen pixels, but the strip samples the shrunken
                // work image, so they are scaled by the same factors as the copy: 3.5 becomes 1.75
                // at 0.5.
                st_f(ctx, strip + sp_left, fmul(kx, ul));
                st_f(ctx, strip + sp_right, fmul(kx, ur));
                st_f(ctx, strip + sp_top, fmul(ky, vt));
                st_f(ctx, strip + sp_bottom, fmul(ky, vb));
                call(ctx, func_0014E7A0, self, strip, far_depth);
                glow_copy16(ctx, strip + sp_colour, gc);
                // The copied colour carries the first ring's alpha, so the ring's own alpha must
                // be set after the copy.
                call(ctx, func_00162CD0, self, strip + sp_colour, q);
                call(ctx, func_0014E930, self, strip);
                st<u32>(ctx, strip + sp_texture, GlowFilter::work_image.get(ctx, g));
                vcall(ctx, strip, el_vtable, el_slot_changed, self);
            }
        }
        // Fading is applied once per ring, after its four directions: alpha 0.24 with falloff 0.8
        // gives 0.24, 0.192, 0.1536 and so on.
        q = fmul(q, falloff);
    }
}

// Slot +16: $a0 the filter, $a1 the layer's packet object.
GUEST_FUNCTION_EU(0x003B7E60, 0x1A0, func_003B7E60) {
    u32 g = arg<0>(ctx), x = arg<1>(ctx);
    u16 active = GlowFilter::active_rings.get(ctx, g);
    // Returning before the first send leaves the test and FRAME state as earlier packets set it.
    if (GlowFilter::hidden.get(ctx, g) != 0 || active == 0) return;
    // Flipping the lowest bit turns index 0 into 1 and 1 into 0, choosing the other buffer of the
    // pair as both the source of the copy and the final target.
    u32 b = ld<u32>(ctx, ld<u32>(ctx, display_buffers_ptr) + 40) ^ 1;
    u32 fb = frame_buffer(ctx, b);
    send(ctx, g + GlowFilter::test, x, self);
    send(ctx, g + GlowFilter::frame_work, x, self);
    if (u32 source = GlowFilter::source.get(ctx, g)) {
        if (u32 images = GlowFilter::buffer_images.get(ctx, g))
            st<u32>(ctx, source + sp_texture_packet, ld<u32>(ctx, images + image_size * b + 16));
        // Packet order matters: the work target must be set before the source is drawn, and the
        // threshold must follow the source because it subtracts from what is already there.
        send(ctx, source + el_blend, x, self);
        call(ctx, func_002A6F50, self, source + sp_packet, x);
    }
    if (u32 rect = GlowFilter::threshold.get(ctx, g)) {
        send(ctx, rect + el_blend, x, self);
        call(ctx, func_002A74B0, self, rect + rc_packet, x);
    }
    u32 frame = g + GlowFilter::frame_drawn;
    // The packet is rebuilt on each draw because the target alternates. The width is rounded up to
    // whole units of 64 pixels: 640 gives 10, 641 gives 11.
    call(ctx, func_002B0DD0, self, frame, ld<u32>(ctx, fb_block(ctx, fb) + 12) >> 11,
         (u32)(((ld<s32>(ctx, fb + 56) - 1) >> 6) + 1), ld<u32>(ctx, fb + 52), 0u);
    // The target goes back to the picture before the check for strips, so even a glow without
    // strips does not leave later drawing aimed at the work memory.
    send(ctx, frame, x, self);
    u32 strips = GlowFilter::strips.get(ctx, g);
    if (!strips) return;
    // One blend packet is enough for the whole run, since layout gave the strips the same additive
    // blending.
    send(ctx, strips + el_blend, x, self);
    u32 n = (u32)(active << 5) & 0xFFE0, count = GlowFilter::strip_count.get(ctx, g);
    if (n > count) {
        // More active rings than the glow was made with: only the strips that exist are drawn.
        static bool logged;
        if (!logged) log_line("guest", "glow: %u active rings but %u strips; the rest are not drawn", active, count);
        logged = true;
        n = count;
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, func_002A6F50, self, strips + sprite_size * i + sp_packet, x);
    }
}

GUEST_FUNCTION_EU(0x003B8960, 0x150, func_003B8960) {
    u32 g = arg<0>(ctx), flags = arg<1>(ctx);
    if (g) {
        // The filter's own table is put back first, as in a C++ destructor, so virtual calls made
        // during teardown resolve to this class.
        GlowFilter::vptr.set(ctx, g, GlowFilter::vt);
        const struct {
            u32 field, dtor;
        } arrays[] = {{12, image_dtor}, {16, record_dtor}, {28, sprite_dtor}};
        for (const auto& a : arrays) {
            poll(ctx);
            if (u32 first = ld<u32>(ctx, g + a.field)) call(ctx, func_001022C0, self, first, a.dtor);
            st<u32>(ctx, g + a.field, 0);
        }
        // The second value is where each object keeps its table pointer, which differs between
        // classes. Slot 8 is called with 1, the flag value that also makes this function release
        // its memory.
        const struct {
            u32 field, vtable;
        } singles[] = {{20, 60}, {24, 28}, {32, el_vtable}, {36, el_vtable}};
        for (const auto& m : singles) {
            poll(ctx);
            if (u32 o = ld<u32>(ctx, g + m.field)) vcall(ctx, o, m.vtable, 8, self, 1u);
            st<u32>(ctx, g + m.field, 0);
        }
        // The embedded packets are destroyed in the reverse of their construction order, then the
        // base. They lie inside the filter's block, so only the release below frees memory, and
        // only when the low 16 bits of the flags are positive as a signed number.
        call(ctx, func_002B0E10, self, g + GlowFilter::frame_work, (u32)-1);
        call(ctx, func_002B0E10, self, g + GlowFilter::frame_drawn, (u32)-1);
        call(ctx, func_002B13D0, self, g + GlowFilter::test, (u32)-1);
        call(ctx, func_002B1020, self, g + GlowFilter::blend, (u32)-1);
        call(ctx, func_002AD460, self, g, 0u);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, g);
    }
    ret(ctx, g);
}

}  // namespace guest
