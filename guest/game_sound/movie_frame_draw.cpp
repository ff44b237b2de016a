// MovieFrameDraw: the StatePacket that puts a decoded movie frame into GS local memory as
// vertical strips, one ImageUploadPacket per strip, appended to the caller's chain once.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
// Set-up cuts the image of a frame record into equal vertical strips and builds one packet for
// each; send then has every prepared packet add itself to the caller's chain. Both share the
// packet array and the pending count: set-up writes the count and send uses it up, so a second
// send adds nothing until set-up has run again. The array is kept from frame to frame and is
// replaced only when a frame has more strips than it can hold.
constexpr u32 movie_frame_draw_packet = 128;  // ImageUploadPacket

void movie_frame_draw_release(GuestContext* ctx, u32 object, u32 self) {
    u32 packets = MovieFrameDraw::packets.get(ctx, object);
    if (packets == 0) return;
    call(ctx, func_001022C0, self, packets, 0x002B0B60u);
    // Pointer and capacity are cleared together, so the next frame with at least one strip builds
    // a new array instead of using the released one.
    MovieFrameDraw::packets.set(ctx, object, 0);
    MovieFrameDraw::capacity.set(ctx, object, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x0029EA10, 0x50, func_0029EA10) {
    u32 object = arg<0>(ctx), target = arg<1>(ctx);
    call(ctx, func_002AD4B0, self, object);
    MovieFrameDraw::target.set(ctx, object, target);
    MovieFrameDraw::packets.set(ctx, object, 0);
    st<u32>(ctx, object + 8, MovieFrameDraw::vt);
    MovieFrameDraw::capacity.set(ctx, object, 0);
    MovieFrameDraw::pending.set(ctx, object, 0);
    ret(ctx, object);
}

GUEST_FUNCTION_EU(0x0029E990, 0x80, func_0029E990) {
    u32 object = arg<0>(ctx), flags = arg<1>(ctx);
    if (object == 0) return ret(ctx, 0);
    st<u32>(ctx, object + 8, MovieFrameDraw::vt);
    movie_frame_draw_release(ctx, object, self);
    call(ctx, func_002AD460, self, object, 0u);
    gs_free_by_flags(ctx, object, flags, self);
    ret(ctx, object);
}

// Set-up: n strips of the frame, each an upload into the target image at its x position.
GUEST_FUNCTION_EU(0x0029E7D0, 0x1C0, func_0029E7D0) {
    u32 object = arg<0>(ctx), record = arg<1>(ctx);
    u32 target = MovieFrameDraw::target.get(ctx, object), image = MovieFrameRecord::image.get(ctx, record);
    // Leaves before the pending count is touched, so an earlier count stays as it was.
    if (target == 0 || image == 0) return;
    s32 n = MovieFrameRecord::strips.get(ctx, record);
    if (n > MovieFrameDraw::capacity.get(ctx, object)) {
        movie_frame_draw_release(ctx, object, self);
        MovieFrameDraw::capacity.set(ctx, object, n);
        // 12 strips take 12 * 128 + 16 = 1552 bytes; a later frame of 8 strips reuses that block.
        u32 bytes = (u32)n * movie_frame_draw_packet + 16;
        u32 block = gs_alloc_checked(ctx, func_00100530, bytes, self, "func_0029E7D0");
        MovieFrameDraw::packets.set(ctx, object, call(ctx, func_00102580, self, block, 0x002B0BC0u, 0x002B0B60u,
                                                      movie_frame_draw_packet, (u32)n));
    }
    s32 w = MovieFrameRecord::width.get(ctx, record), h = MovieFrameRecord::height.get(ctx, record);
    s32 strip = div32(w, n);
    s32 r = rem32(h, 16);
    s32 height = r == 0 ? h : h + r + 16;
    MovieFrameDraw::pending.set(ctx, object, n);
    // Four bytes a pixel: a strip 64 wide and 448 high takes 114688 bytes, and strip i starts i
    // times that far into the image.
    u32 step = (u32)(strip * height * 4);
    u32 memory = ld<u32>(ctx, target);  // the ImageBuffer's GsMemoryBlock
    u32 dbp = ld<u32>(ctx, memory + 12) >> 6;
    // Width in units of 64 pixels, rounded up: 640 gives 10, 641 gives 11.
    u32 dbw = ((ld<u32>(ctx, target + 8) - 1) >> 6) + 1;
    u32 packets = MovieFrameDraw::packets.get(ctx, object);
    if (n <= 0) return;
    Frame f(ctx, 16);
    u32 rect = f.at(0);
    for (s32 i = 0;; ++i) {
        poll(ctx);
        st<s32>(ctx, rect, i * strip);
        st<s32>(ctx, rect + 4, 0);
        st<s32>(ctx, rect + 8, strip);
        st<s32>(ctx, rect + 12, height);
        call(ctx, func_002B09B0, self, packets + movie_frame_draw_packet * (u32)i, image + (u32)i * step, dbp, dbw, 0u,
             rect);
        if (i + 1 >= MovieFrameDraw::pending.get(ctx, object)) break;
    }
}

// Send: the prepared packets appended once; the count runs down to -1.
GUEST_FUNCTION_EU(0x0029E750, 0x80, func_0029E750) {
    u32 object = arg<0>(ctx), chain = arg<1>(ctx);
    s32 k = MovieFrameDraw::pending.get(ctx, object);
    if (k <= 0) return;
    // With 3 pending the count is 2 before the first packet, then 1, 0 and -1 after the three
    // packets; the loop ends on reading 0.
    MovieFrameDraw::pending.set(ctx, object, k - 1);
    for (u32 p = MovieFrameDraw::packets.get(ctx, object);; p += movie_frame_draw_packet) {
        poll(ctx);
        vcall(ctx, p, 8, 16, self, chain);
        s32 v = MovieFrameDraw::pending.get(ctx, object);
        MovieFrameDraw::pending.set(ctx, object, v - 1);
        if (v <= 0) break;
    }
}

}  // namespace guest
