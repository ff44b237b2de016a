// The render-target state parts of the target cells: RenderTargetState (the drawable's own FRAME
// and ZBUF settings on the back buffer, and their restore), its test variant with a TEST packet
// before and after the content, and the ScissorState that narrows the scissor to a rectangle.
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
// These are guest addresses, not host functions, because the array helpers receive them as values
// and run them per element. The ZBUF constructor is func_0023A840 at the end of this file.
constexpr u32 state_frame_ctor = 0x001B8E80, state_frame_dtor = 0x002B0E10;
constexpr u32 state_zbuf_ctor = 0x0023A840, state_zbuf_dtor = 0x002B1AE0;
constexpr u32 state_scissor_ctor = 0x00239F80, state_scissor_dtor = 0x002B1500;

// FBP and FBW of the back buffer (a partial 64-pixel unit counts), ZBP of the depth buffer.
void state_buffers(GuestContext* ctx, u32* fbp, u32* fbw, u32* psm, u32* zbp) {
    // The buffers are looked up on each call, so the packets follow whichever image is the back
    // buffer at that moment. A base of 0x46000 shifts down to page 0x8C; a width of 640 gives 10
    // units and 641 gives 11.
    u32 back = ta_back_buffer(ctx), depth = FrameBufferSet::depth.get(ctx, ld<u32>(ctx, frame_buffer_set_ptr));
    *fbp = (u32)((s32)ta_gs_base(ctx, FrameBufferImage::memory.get(ctx, back)) >> 11);
    *fbw = (u32)(((FrameBufferImage::width.get(ctx, back) - 1) >> 6) + 1);
    *psm = FrameBufferImage::psm.get(ctx, back);
    *zbp = (u32)((s32)ta_gs_base(ctx, FrameBufferImage::memory.get(ctx, depth)) >> 11);
}
void state_begin(GuestContext* ctx, u32 p, u32 target, u32 self) {
    u32 fbp, fbw, psm, zbp;
    state_buffers(ctx, &fbp, &fbw, &psm, &zbp);
    // The begin uses the format and write mask stored in the state, not the format of the back
    // buffer that state_buffers also returns. The packet is refilled on each begin, so changes to
    // those fields take effect at the next draw.
    call(ctx, func_002B0DD0, self, p + RenderTargetState::frame1, fbp, fbw, RenderTargetState::frame_psm.get(ctx, p),
         RenderTargetState::fbmsk.get(ctx, p));
    vcall(ctx, p + RenderTargetState::frame1, 8, 16, self, target);
    call(ctx, func_002B1AB0, self, p + RenderTargetState::zbuf1, zbp, RenderTargetState::zbuf_psm.get(ctx, p),
         (u32)RenderTargetState::zmsk.get(ctx, p));
    vcall(ctx, p + RenderTargetState::zbuf1, 8, 16, self, target);
}
// Puts back fixed settings rather than what was in force before the begin: the back buffer in its
// own format, with both write masks 0 so that colour and depth are written again. It fills the
// second packet of each pair and leaves the begin's packets as they are.
void state_end(GuestContext* ctx, u32 p, u32 target, u32 self) {
    u32 fbp, fbw, psm, zbp;
    state_buffers(ctx, &fbp, &fbw, &psm, &zbp);
    call(ctx, func_002B0DD0, self, p + RenderTargetState::frame2, fbp, fbw, psm, 0u);
    vcall(ctx, p + RenderTargetState::frame2, 8, 16, self, target);
    // The depth format is the stored one here too; only the mask differs from the begin.
    call(ctx, func_002B1AB0, self, p + RenderTargetState::zbuf2, zbp, RenderTargetState::zbuf_psm.get(ctx, p), 0u);
    vcall(ctx, p + RenderTargetState::zbuf2, 8, 16, self, target);
}
}  // namespace

// The frame buffer set must exist before this runs, because the default formats are read from its
// images. The test argument must match the one later given to target_state_destroy, which decides
// by it whether the two TEST packets are taken down.
void target_state_build(GuestContext* ctx, u32 p, bool test, u32 self) {
    RenderTargetState::vtable.set(ctx, p, RenderTargetState::vt_state);
    // Constructs two packets of 48 bytes in a row, one for the begin and one for the end; the
    // teardown walks the same pair from the same start.
    call(ctx, func_001023D0, self, p + RenderTargetState::frame1, state_frame_ctor, state_frame_dtor, 48u, 2u);
    call(ctx, func_001023D0, self, p + RenderTargetState::zbuf1, state_zbuf_ctor, state_zbuf_dtor, 48u, 2u);
    RenderTargetState::fbmsk.set(ctx, p, 0);
    RenderTargetState::zmsk.set(ctx, p, 0);
    RenderTargetState::frame_psm.set(ctx, p, FrameBufferImage::psm.get(ctx, ta_back_buffer(ctx)));
    RenderTargetState::zbuf_psm.set(ctx, p, FrameBufferImage::psm.get(ctx, FrameBufferSet::depth.get(ctx, ld<u32>(ctx, frame_buffer_set_ptr))));
    if (!test) return;
    call(ctx, func_002B1430, self, p + RenderTargetState::test1);
    StatePacket::table.set(ctx, p + RenderTargetState::test1, TestStatePart::vt_part);
    // The tables move to the test level only after the plain state is complete. test1 gets a table
    // of its own for this level, while test2 stays an ordinary test packet.
    RenderTargetState::vtable.set(ctx, p, RenderTargetState::vt_test_state);
    StatePacket::table.set(ctx, p + RenderTargetState::test1, RenderTargetState::vt_test_part);
    call(ctx, func_002B1430, self, p + RenderTargetState::test2);
    StatePacket::table.set(ctx, p + RenderTargetState::test2, TestStatePart::vt_part);
    call(ctx, func_001EA5B0, self, p + RenderTargetState::test1);
    call(ctx, func_001EA5B0, self, p + RenderTargetState::test2);
}

void target_state_destroy(GuestContext* ctx, u32 p, bool test, u32 self) {
    if (test) {
        // The test level's tables come back first, then the parts go in reverse order of
        // construction: test2, test1, the ZBUF pair and last the FRAME pair.
        RenderTargetState::vtable.set(ctx, p, RenderTargetState::vt_test_state);
        StatePacket::table.set(ctx, p + RenderTargetState::test1, RenderTargetState::vt_test_part);
        StatePacket::table.set(ctx, p + RenderTargetState::test2, TestStatePart::vt_part);
        call(ctx, func_002B13D0, self, p + RenderTargetState::test2, 0u);
        StatePacket::table.set(ctx, p + RenderTargetState::test1, TestStatePart::vt_part);
        call(ctx, func_002B13D0, self, p + RenderTargetState::test1, 0u);
    }
    // From here on the object is a plain state again, whichever level it was built at.
    RenderTargetState::vtable.set(ctx, p, RenderTargetState::vt_state);
    call(ctx, func_00102360, self, p + RenderTargetState::zbuf1, state_zbuf_dtor, 48u, 2u);
    call(ctx, func_00102360, self, p + RenderTargetState::frame1, state_frame_dtor, 48u, 2u);
}

void scissor_state_build(GuestContext* ctx, u32 p, u32 self) {
    ScissorState::vtable.set(ctx, p, ScissorState::vt_state);
    call(ctx, func_001023D0, self, p + ScissorState::own, state_scissor_ctor, state_scissor_dtor, 48u, 2u);
    ScissorState::x.set(ctx, p, 0);
    ScissorState::y.set(ctx, p, 0);
    ScissorState::width.set(ctx, p, 0);
    ScissorState::height.set(ctx, p, 0);
    // A new scissor state is switched off, so its begin and end send nothing until this field is
    // set.
    ScissorState::enabled.set(ctx, p, 0);
}

GUEST_FUNCTION_EU(0x0023B170, 0xC0, func_0023B170) { state_begin(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x0023B0B0, 0xC0, func_0023B0B0) { state_end(ctx, arg<0>(ctx), arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x0023AF20, 0xD0, func_0023AF20) {
    u32 p = arg<0>(ctx), target = arg<1>(ctx);
    state_begin(ctx, p, target, self);
    // TEST follows FRAME and ZBUF. The send is called directly, as the table of test1 belongs to
    // the enclosing object, whereas test2 below goes through its own table.
    call(ctx, func_002B12C0, self, p + RenderTargetState::test1, target);
}

GUEST_FUNCTION_EU(0x0023AE50, 0xD0, func_0023AE50) {
    u32 p = arg<0>(ctx), target = arg<1>(ctx);
    // The end mirrors the begin: the second TEST packet goes first, then FRAME and ZBUF return to
    // the back buffer settings.
    vcall(ctx, p + RenderTargetState::test2, 8, 16, self, target);
    state_end(ctx, p, target, self);
}

// The scissor begin takes the target list's rectangle for the restore, then sends the own one.
GUEST_FUNCTION_EU(0x0023B030, 0x70, func_0023B030) {
    u32 p = arg<0>(ctx), target = arg<1>(ctx);
    if (ScissorState::enabled.get(ctx, p) == 0) return;
    s32 x = ld<s32>(ctx, target + k_target_list_rect), y = ld<s32>(ctx, target + k_target_list_rect + 4);
    s32 w = ld<s32>(ctx, target + k_target_list_rect + 8), h = ld<s32>(ctx, target + k_target_list_rect + 12);
    // Width and height become end coordinates, passed in the order x, x end, y, y end: x 16, y 8,
    // w 100, h 50 gives 16, 116, 8, 58. The restore packet is only filled here; func_0023B000
    // sends it.
    call(ctx, func_002B14C0, self, p + ScissorState::restore, (u32)x, (u32)(x + w), (u32)y, (u32)(y + h));
    vcall(ctx, p + ScissorState::own, 8, 16, self, target);
}

GUEST_FUNCTION_EU(0x0023B000, 0x30, func_0023B000) {
    u32 p = arg<0>(ctx);
    // The flag is tested again, so it must not change between begin and end. Cleared in between,
    // it would leave the narrow scissor in force; set in between, it would send a restore packet
    // this draw did not fill.
    if (ScissorState::enabled.get(ctx, p) != 0) vcall(ctx, p + ScissorState::restore, 8, 16, self, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0023A6C0, 0xF0, func_0023A6C0) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        // The true here and the false in the next destructor select the level being destroyed.
        // Both return the object's address even after its memory may have been freed, and a null
        // object comes back as 0.
        target_state_destroy(ctx, p, true, self);
        ta_free_by_flags(ctx, p, flags, self);
    }
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x0023A7B0, 0x90, func_0023A7B0) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        target_state_destroy(ctx, p, false, self);
        ta_free_by_flags(ctx, p, flags, self);
    }
    ret(ctx, p);
}

// Element constructor for the ZBUF pair, reached by address from target_state_build; it starts a
// packet with three zero values and returns the object.
GUEST_FUNCTION_EU(0x0023A840, 0x30, func_0023A840) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002B1B40, self, o, 0u, 0u, 0u);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0023AE40, 0x10, func_0023AE40) {}
GUEST_FUNCTION_EU(0x0023AFF0, 0x10, func_0023AFF0) {}
GUEST_FUNCTION_EU(0x0023B0A0, 0x10, func_0023B0A0) {}

}  // namespace guest
