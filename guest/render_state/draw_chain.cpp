// DrawChain and its two kinds: the per-frame chain the game draws into, with its draw
// environment, scissor and frame clear; ScreenDrawChain also owns the double-buffered display.
#include "guest/render_state/render_state.h"

namespace guest {

namespace {
constexpr u32 draw_chain_env(u32 index) {
    return index == 0 ? DisplayEnvironmentPair::draw0 : DisplayEnvironmentPair::draw1;
}
}  // namespace

// Builds the base chain, then the four packets it holds, and only then sets their register values.
// The packets are torn down in the reverse order by func_002AE6D0.
GUEST_FUNCTION_EU(0x002AE770, 0x140, func_002AE770) {
    u32 chain = arg<0>(ctx), quadwords = arg<1>(ctx);
    call(ctx, func_002AECD0, self, chain, quadwords);
    ChainBuffer::table.set(ctx, chain, rs_draw_chain_table);
    call(ctx, func_002B1430, self, chain + DrawChain::clear_test);
    call(ctx, func_002B1430, self, chain + DrawChain::draw_test);
    call(ctx, func_002B1560, self, chain + DrawChain::scissor, 0u, 0u, 0u, 0u);
    {
        // Scratch space for the sprite constructor's inputs: the corners in the first quadword and
        // the colour in the second.
        Frame f(ctx, 0x20);
        u32 corners = f.at(0), colour = f.at(0x10);
        st128(ctx, corners, u128{0, 0});
        st<u32>(ctx, colour, 0x80808080);
        call(ctx, func_002A7760, self, chain + DrawChain::sprite, corners, colour, 0u);
    }
    // Clearing is on from the start, but the scissor and the clear colour begin as zeros, and
    // func_002AE550 and func_002AE500 supply the real rectangles.
    DrawChain::clear_flag.set(ctx, chain, 1);
    DrawChain::offset_x.set(ctx, chain, 0);
    DrawChain::offset_y.set(ctx, chain, 0);
    st128(ctx, chain + DrawChain::scissor_rect, u128{0, 0});
    st<u32>(ctx, chain + DrawChain::clear_colour, 0);
    u32 clear = chain + DrawChain::clear_test;
    // Both tests pass for every pixel, so the clear sprite replaces old contents whatever depth is
    // already stored.
    call(ctx, func_002B1350, self, clear, 1u, 1u, 0u, 0u);  // alpha test ALWAYS
    call(ctx, func_002B1310, self, clear, 0u, 0u);
    call(ctx, func_002B12E0, self, clear, 1u, 1u);  // depth test ALWAYS
    call(ctx, func_002A7670, self, chain + DrawChain::sprite, chain + DrawChain::clear_colour);
    u32 draw = chain + DrawChain::draw_test;
    // A pixel with alpha below 128 fails, but FB_ONLY still lets it write colour while leaving
    // depth alone, so faint edges do not hide what is drawn behind them later.
    call(ctx, func_002B1350, self, draw, 1u, 5u, 128u, 1u);  // alpha GEQUAL 0x80, FB_ONLY
    call(ctx, func_002B1310, self, draw, 0u, 0u);
    call(ctx, func_002B12E0, self, draw, 1u, 2u);  // depth GEQUAL
    ret(ctx, chain);
}

GUEST_FUNCTION_EU(0x002ADF50, 0x40, func_002ADF50) {
    u32 chain = arg<0>(ctx);
    call(ctx, func_002AE770, self, chain, arg<1>(ctx));
    // Replaces the table set by func_002AE770, so it has to follow that call.
    ChainBuffer::table.set(ctx, chain, rs_plain_draw_chain_table);
    ret(ctx, chain);
}

// ScreenDrawChain: the screen offsets, the frame buffer set and the two display and draw
// environments, each draw environment drawing into the buffer the other display shows.
GUEST_FUNCTION_EU(0x002AE0E0, 0x220, func_002AE0E0) {
    u32 chain = arg<0>(ctx), params = arg<1>(ctx);
    call(ctx, func_002AE770, self, chain, 4096u);
    ChainBuffer::table.set(ctx, chain, rs_screen_draw_chain_table);
    s32 width = ld<s32>(ctx, params + 8), height = ld<s32>(ctx, params + 12);
    u32 psm = ld<u32>(ctx, params + 32), zpsm = ld<u32>(ctx, params + 36);
    s32 x = ld<s16>(ctx, params + 40), y = ld<s16>(ctx, params + 44);
    // Centres the picture in the 4096 x 4096 GS coordinate space. A 640 x 448 screen gets offsets
    // of 1728 and 1824, which func_002AE590 adds to its points.
    st<s32>(ctx, rs_screen_offset_x, (4096 - width) >> 1);
    st<s32>(ctx, rs_screen_offset_y, (4096 - height) >> 1);
    // An existing set is kept as it is, whatever size or format is passed, so the old one must be
    // released before a screen of another shape is set up.
    call(ctx, func_002AEE00, self, width, height, psm, zpsm);
    u32 set = ld<u32>(ctx, frame_buffer_set_ptr);
    if (KV_UNLIKELY(set == 0)) fatal(ctx, "func_002AE0E0: the game heap has no block of 12 bytes for the frame buffer set");
    u32 pair = rs_display_env_pair;
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        call(ctx, func_001047D0, self, pair + 40 * i, psm, width, height, x, y);
    }
    u32 count0 = call(ctx, func_00104CD0, self, pair + DisplayEnvironmentPair::draw0, psm, width, height, 2u, zpsm);
    u32 count1 = call(ctx, func_00104CD0, self, pair + DisplayEnvironmentPair::draw1, psm, width, height, 2u, zpsm);
    // The loop count sits in the low 15 bits of the GIF tag, below EOP, and register 0xE is A+D. A
    // count of 8 gives a low half of 0x8008, from which func_002AE300 takes the 8 back.
    constexpr u64 tag_bits = 0x8000 | 1ull << 60;  // EOP, NREG 1
    st128(ctx, pair + DisplayEnvironmentPair::draw0_tag, u128{(u64)(s64)(s32)count0 | tag_bits, 0xE});
    st128(ctx, pair + DisplayEnvironmentPair::draw1_tag, u128{(u64)(s64)(s32)count1 | tag_bits, 0xE});
    st<u64>(ctx, pair + DisplayEnvironmentPair::draw0 + DisplayEnvironmentPair::test, 0x5180B);
    st<u64>(ctx, pair + DisplayEnvironmentPair::draw1 + DisplayEnvironmentPair::test, 0x5180B);
    // Page numbers of the three buffers into bits 0-8 of the display and draw registers.
    auto page = [&](u32 image) {
        u32 memory = FrameBufferImage::memory.get(ctx, image);
        // Starts are counted in 32-bit words and a GS page holds 2048 of them, so a buffer at word
        // 286720 has page number 140.
        return ((u32)GsMemoryBlock::start.get(ctx, memory) >> 11) & 0x1FF;
    };
    // Only the nine page bits are replaced; the width and format fields set by the calls above
    // must survive.
    auto put_page = [&](u32 at, u32 value) { st<u32>(ctx, at, (ld<u32>(ctx, at) & ~0x1FFu) | value); };
    u32 a = page(FrameBufferSet::colour_a.get(ctx, set));
    u32 b = page(FrameBufferSet::colour_b.get(ctx, set));
    u32 z = page(FrameBufferSet::depth.get(ctx, set));
    // The pairing is crosswise: while display 0 shows A, draw 0 fills B, and the other half does
    // the opposite. Both draw environments use the one depth buffer.
    put_page(pair + DisplayEnvironmentPair::display0 + DisplayEnvironmentPair::dispfb, a);
    put_page(pair + DisplayEnvironmentPair::draw1 + DisplayEnvironmentPair::frame, a);
    put_page(pair + DisplayEnvironmentPair::draw1 + DisplayEnvironmentPair::zbuf, z);
    put_page(pair + DisplayEnvironmentPair::draw0 + DisplayEnvironmentPair::zbuf, z);
    put_page(pair + DisplayEnvironmentPair::display1 + DisplayEnvironmentPair::dispfb, b);
    put_page(pair + DisplayEnvironmentPair::draw0 + DisplayEnvironmentPair::frame, b);
    ret(ctx, chain);
}

// Begin: the current half's draw environment by one REF tag, then the scissor.
GUEST_FUNCTION_EU(0x002AE300, 0x90, func_002AE300) {
    u32 chain = arg<0>(ctx), target = arg<1>(ctx);
    // The half comes from the shared DisplayBuffers object and not from this chain, so the chain
    // and the display set-up in func_002ADF90 agree on the environment.
    u32 index = ChainBuffer::half_index.get(ctx, ld<u32>(ctx, display_buffers_ptr));
    u32 tag = rs_display_env_pair + (index == 0 ? DisplayEnvironmentPair::draw0_tag : DisplayEnvironmentPair::draw1_tag);
    u32 n = ld<u32>(ctx, tag) & 0x7FFF;
    // The transfer is the GIF tag plus its n quadwords. For n = 8 that is 8 * 16 + 16 = 144 bytes
    // and a DIRECT count of 9; the two must match or VIF1 would misread what follows.
    call(ctx, func_002AEB00, self, target, tag, ((n << 4) & 0x7FFF0) + 16, k_vif_flusha, k_vif_direct + 1 + n);
    // Sent after the environment, so the chain's own scissor is the one in force for the drawing
    // that follows.
    vcall(ctx, chain + DrawChain::scissor, StatePacket::table.offset, StatePacket::slot_send, self, chain);
}

// Issue for the coming frame: register with DisplayBuffers, begin, and clear in 64-pixel strips
// between the clear and the drawing depth/alpha tests.
GUEST_FUNCTION_EU(0x002AE390, 0x170, func_002AE390) {
    u32 chain = arg<0>(ctx);
    u32 buffers = ld<u32>(ctx, display_buffers_ptr);
    u32 list = DisplayBuffers::list.get(ctx, buffers);
    call(ctx, func_002AB090, self, list, chain, PointerArray::count.get(ctx, list));
    vcall(ctx, chain, ChainBuffer::table.offset, DrawChain::slot_begin, self, chain);
    // Without a clear neither test packet is sent, so the tests of the draw environment stay in
    // force.
    if (DrawChain::clear_flag.get(ctx, chain) == 0) return;
    vcall(ctx, chain + DrawChain::clear_test, StatePacket::table.offset, StatePacket::slot_send, self, chain);
    // The strips are drawn by rewriting these four fields before each send, so the full rectangle
    // is saved here and put back after the loop; otherwise the next frame would clear only the
    // last strip.
    s32 x = DrawChain::clear_x.get(ctx, chain), y = DrawChain::clear_y.get(ctx, chain);
    s32 w = DrawChain::clear_width.get(ctx, chain), h = DrawChain::clear_height.get(ctx, chain);
    if (w > 0) {
        s32 strips = w >> 6;
        s32 left = w, at = x;
        for (;;) {
            poll(ctx);
            DrawChain::clear_x.set(ctx, chain, at);
            DrawChain::clear_y.set(ctx, chain, y);
            // A width of 200 gives strips = 3 and sends 64, 64, 64 and then 200 & 63 = 8.
            DrawChain::clear_width.set(ctx, chain, strips != 0 ? 64 : left & 63);
            DrawChain::clear_height.set(ctx, chain, h);
            vcall(ctx, chain + DrawChain::sprite, StatePacket::table.offset, StatePacket::slot_send, self, chain);
            at += 64;
            strips -= 1;
            s32 before = left;
            left -= 64;
            // The test uses the width before the subtraction, so an exact multiple ends without an
            // empty strip: 640 stops after ten.
            if (before <= 64) break;
        }
    }
    DrawChain::clear_x.set(ctx, chain, x);
    DrawChain::clear_y.set(ctx, chain, y);
    DrawChain::clear_width.set(ctx, chain, w);
    DrawChain::clear_height.set(ctx, chain, h);
    vcall(ctx, chain + DrawChain::draw_test, StatePacket::table.offset, StatePacket::slot_send, self, chain);
}

// The primitive offset of a point, in 1/16 pixel from the screen's corner in GS space.
GUEST_FUNCTION_EU(0x002AE590, 0x30, func_002AE590) {
    u32 chain = arg<0>(ctx), point = arg<1>(ctx);
    // The shift turns whole pixels into the GS's 4-bit fraction. On a screen 640 wide, x = 10
    // becomes (10 + 1728) * 16 = 27808.
    DrawChain::offset_x.set(ctx, chain, (ld<s32>(ctx, point) + ld<s32>(ctx, rs_screen_offset_x)) << 4);
    DrawChain::offset_y.set(ctx, chain, (ld<s32>(ctx, point + 4) + ld<s32>(ctx, rs_screen_offset_y)) << 4);
}

GUEST_FUNCTION_EU(0x002AE550, 0x40, func_002AE550) {
    u32 chain = arg<0>(ctx), rect = arg<1>(ctx);
    s32 x = ld<s32>(ctx, rect), y = ld<s32>(ctx, rect + 4), w = ld<s32>(ctx, rect + 8), h = ld<s32>(ctx, rect + 12);
    u32 keep = chain + DrawChain::scissor_rect;
    st<s32>(ctx, keep, x);
    st<s32>(ctx, keep + 4, y);
    st<s32>(ctx, keep + 8, w);
    st<s32>(ctx, keep + 12, h);
    // GS scissor bounds are inclusive, hence the 1 taken off: x = 0 with width 640 becomes 0 to
    // 639. The rectangle kept above stays in position and size form.
    call(ctx, func_002B14C0, self, chain + DrawChain::scissor, x, sub32(add32(x, w), 1), y, sub32(add32(y, h), 1));
}

GUEST_FUNCTION_EU(0x002AE500, 0x50, func_002AE500) {
    u32 chain = arg<0>(ctx), rect = arg<1>(ctx);
    // Only the size is taken from the rectangle; the clear starts at 0, 0 whatever position it
    // holds.
    DrawChain::clear_x.set(ctx, chain, 0);
    DrawChain::clear_y.set(ctx, chain, 0);
    DrawChain::clear_width.set(ctx, chain, ld<s32>(ctx, rect + 8));
    DrawChain::clear_height.set(ctx, chain, ld<s32>(ctx, rect + 12));
    call(ctx, func_002A7610, self, chain + DrawChain::sprite, 0u);
}

// Display set-up of the current half: the draw environment's offset (half a line down for the
// second field in frame mode), the pair written back from the cache, the display registers.
GUEST_FUNCTION_EU(0x002ADF90, 0xA0, func_002ADF90) {
    u32 index = ChainBuffer::half_index.get(ctx, ld<u32>(ctx, display_buffers_ptr));
    u32 display = rs_display_env_pair + 40 * index;
    u32 draw = rs_display_env_pair + draw_chain_env(index);
    // Bit 1 of SMODE2 selects frame mode and bit 13 of the GS CSR tells the current field. The
    // field is read again on each call because the half-line offset depends on it.
    bool frame_mode = (ld<u64>(ctx, display + DisplayEnvironmentPair::smode2) & 2) != 0;
    bool field = (ld<u64>(ctx, k_gs_csr) & (1u << 13)) != 0;
    call(ctx, func_00105C08, self, draw, 2048u, 2048u, frame_mode && !field ? 1u : 0u);
    // The draw environment is sent by reference, and DMA reads main memory, not the data cache.
    // The write-back must therefore follow the offset change above.
    call(ctx, func_0010FF58, self, rs_display_env_pair, rs_display_env_pair + DisplayEnvironmentPair::size_of);
    call(ctx, func_00104B48, self, display);
}

GUEST_FUNCTION_EU(0x002AE6D0, 0xA0, func_002AE6D0) {
    u32 chain = arg<0>(ctx), flags = arg<1>(ctx);
    if (chain != 0) {
        ChainBuffer::table.set(ctx, chain, rs_draw_chain_table);
        call(ctx, func_002A76F0, self, chain + DrawChain::sprite, -1);
        call(ctx, func_002B1500, self, chain + DrawChain::scissor, -1);
        call(ctx, func_002B13D0, self, chain + DrawChain::draw_test, -1);
        call(ctx, func_002B13D0, self, chain + DrawChain::clear_test, -1);
        // The base destructor gets flags 0, and the caller's flags go to rs_free_by_flags below,
        // once nothing more is read from the chain.
        call(ctx, func_002AEC70, self, chain, 0u);
        rs_free_by_flags(ctx, chain, flags, self);
    }
    ret(ctx, chain);
}

GUEST_FUNCTION_EU(0x002ADEA0, 0xB0, func_002ADEA0) {
    u32 chain = arg<0>(ctx), flags = arg<1>(ctx);
    if (chain == 0) return ret(ctx, 0);
    ChainBuffer::table.set(ctx, chain, rs_plain_draw_chain_table);
    ret(ctx, call(ctx, func_002AE6D0, self, chain, flags));
}

GUEST_FUNCTION_EU(0x002AE030, 0xB0, func_002AE030) {
    u32 chain = arg<0>(ctx), flags = arg<1>(ctx);
    if (chain == 0) return ret(ctx, 0);
    ChainBuffer::table.set(ctx, chain, rs_screen_draw_chain_table);
    // Releases the shared frame buffer set and zeroes its pointer, so a later ScreenDrawChain
    // creates a fresh one.
    call(ctx, func_002AED70, self);
    ret(ctx, call(ctx, func_002AE6D0, self, chain, flags));
}

}  // namespace guest
