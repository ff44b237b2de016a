// The display circuits: one object holding the images of PMODE, SMODE2, both DISPFB and DISPLAY
// registers and BGCOLOR. Set up once for the video mode; every frame points both read circuits at
// the buffer that is not being drawn and writes the seven registers to the GS.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

namespace {

constexpr u32 display_circuits_gs_pmode = 0x12000000, display_circuits_gs_smode2 = 0x12000020,
              display_circuits_gs_dispfb1 = 0x12000070, display_circuits_gs_display1 = 0x12000080,
              display_circuits_gs_dispfb2 = 0x12000090, display_circuits_gs_display2 = 0x120000A0,
              display_circuits_gs_bgcolor = 0x120000E0;

// Read-modify-write of one bit-field of a register image.
void display_circuits_field(GuestContext* ctx, u32 image, u32 shift, u32 bits, u64 value) {
    u64 mask = ((1ull << bits) - 1) << shift;
    u64 old = ld<u64>(ctx, image);
    st<u64>(ctx, image, (old & ~mask) | ((value << shift) & mask));
}
// A field of a pair: the second image first, then the first, as the game sets them.
void display_circuits_pair(GuestContext* ctx, u32 first, u32 shift, u32 bits, u64 value) {
    display_circuits_field(ctx, first + 8, shift, bits, value);
    display_circuits_field(ctx, first, shift, bits, value);
}
void display_circuits_position(GuestContext* ctx, u32 display, u32 dx, u32 dy) {
    display_circuits_field(ctx, display, 0, 12, dx);
    display_circuits_field(ctx, display, 12, 11, dy);
}

// The frame-buffer record of a half of the display's pair.
u32 display_circuits_buffer(GuestContext* ctx, u32 half_offset) {
    return ld<u32>(ctx, ld<u32>(ctx, frame_buffer_set_ptr) + half_offset);
}
u32 display_circuits_half(GuestContext* ctx) {
    return ChainBuffer::half_index.get(ctx, ld<u32>(ctx, display_buffers_ptr));
}

// The defaults of both releases; the Japanese one takes the display height from the buffer.
void display_circuits_defaults(GuestContext* ctx, u32 o, u32 dh) {
    u32 pmode = o + DisplayCircuits::pmode.offset;
    display_circuits_field(ctx, pmode, 0, 1, 0);  // EN1
    display_circuits_field(ctx, pmode, 1, 1, 1);  // EN2
    display_circuits_field(ctx, pmode, 2, 3, 1);  // CRTMD
    display_circuits_field(ctx, pmode, 5, 1, 1);  // MMOD
    display_circuits_field(ctx, pmode, 6, 1, 1);  // AMOD
    display_circuits_field(ctx, pmode, 7, 1, 0);  // SLBG
    DisplayCircuits::alp.set(ctx, o, 0);
    u32 smode2 = o + DisplayCircuits::smode2.offset;
    display_circuits_field(ctx, smode2, 0, 1, 1);  // INT
    display_circuits_field(ctx, smode2, 1, 1, 0);  // FFMD
    display_circuits_field(ctx, smode2, 2, 2, 0);  // DPMS
    u32 fb = o + DisplayCircuits::dispfb1.offset;
    display_circuits_pair(ctx, fb, 0, 9, 128);  // FBP
    display_circuits_pair(ctx, fb, 9, 6, 8);    // FBW
    display_circuits_pair(ctx, fb, 15, 5, 0);   // PSM
    display_circuits_pair(ctx, fb, 32, 11, 0);  // DBX
    display_circuits_pair(ctx, fb, 43, 11, 0);  // DBY
    u32 d = o + DisplayCircuits::display1.offset;
    display_circuits_pair(ctx, d, 0, 12, 636);   // DX
    display_circuits_pair(ctx, d, 12, 11, 50);   // DY
    display_circuits_pair(ctx, d, 23, 4, 4);     // MAGH
    display_circuits_pair(ctx, d, 27, 2, 0);     // MAGV
    display_circuits_pair(ctx, d, 32, 12, 2559); // DW
    display_circuits_pair(ctx, d, 44, 11, dh);   // DH
    u32 bg = o + DisplayCircuits::bgcolor.offset;
    st<u8>(ctx, bg, 0);
    st<u8>(ctx, bg + 1, 0);
    st<u8>(ctx, bg + 2, 0);
    DisplayCircuits::set_up.set(ctx, o, 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x0030C460, 0x390, func_0030C460) { display_circuits_defaults(ctx, arg<0>(ctx), 511); }
GUEST_FUNCTION_JP(0x00311320, 0x3B0, func_0030C460) {
    u32 height = (u32)FrameBufferImage::height.get(ctx, display_circuits_buffer(ctx, display_circuits_half(ctx) * 4));
    display_circuits_defaults(ctx, arg<0>(ctx), height - 1);
}

// The per-frame output.
GUEST_FUNCTION2(0x0030C7F0, 0x140, 0x003116D0, 0x140, func_0030C7F0) {
    u32 o = ld<u32>(ctx, display_circuits_ptr);
    if (o == 0) return;
    u32 buffer = display_circuits_buffer(ctx, (display_circuits_half(ctx) * 4) ^ 4);
    u32 fb = o + DisplayCircuits::dispfb1.offset;
    u32 base = ld<u32>(ctx, FrameBufferImage::memory.get(ctx, buffer) + 12);
    display_circuits_pair(ctx, fb, 0, 9, (base >> 11) & 0x1FF);
    s32 width = FrameBufferImage::width.get(ctx, buffer);
    display_circuits_pair(ctx, fb, 9, 6, (u32)((width - 1) >> 6) + 1);
    u32 psm = FrameBufferImage::psm.get(ctx, buffer);
    display_circuits_pair(ctx, fb, 15, 5, psm == 0 ? 1 : psm);
    st<u64>(ctx, display_circuits_gs_pmode, DisplayCircuits::pmode.get(ctx, o));
    st<u64>(ctx, display_circuits_gs_smode2, DisplayCircuits::smode2.get(ctx, o));
    st<u64>(ctx, display_circuits_gs_bgcolor, DisplayCircuits::bgcolor.get(ctx, o));
    st<u64>(ctx, display_circuits_gs_dispfb1, DisplayCircuits::dispfb1.get(ctx, o));
    st<u64>(ctx, display_circuits_gs_display1, DisplayCircuits::display1.get(ctx, o));
    st<u64>(ctx, display_circuits_gs_dispfb2, DisplayCircuits::dispfb2.get(ctx, o));
    st<u64>(ctx, display_circuits_gs_display2, DisplayCircuits::display2.get(ctx, o));
}

// Create when missing, then the blended set-up for the video mode.
GUEST_FUNCTION2(0x0030C930, 0x2C0, 0x00311810, 0x2C0, func_0030C930) {
    if (ld<u32>(ctx, display_circuits_ptr) == 0) {
        u32 o = call(ctx, func_00100670, self, DisplayCircuits::size);
        if (o == 0) return;
        for (u32 i = 0; i < 7; ++i) {  // no poll: seven images
            st<u64>(ctx, o + 8 * i, 0);
        }
        DisplayCircuits::set_up.set(ctx, o, 0);
        call(ctx, func_0030C460, self, o);
        st<u32>(ctx, display_circuits_ptr, o);
    }
    u32 o = ld<u32>(ctx, display_circuits_ptr);
    call(ctx, func_0030C460, self, o);
    display_circuits_field(ctx, o + DisplayCircuits::pmode.offset, 0, 1, 1);  // EN1
    DisplayCircuits::alp.set(ctx, o, 128);
    bool ntsc = call(ctx, func_002BFA70, self) != 0;
    display_circuits_position(ctx, o + DisplayCircuits::display1.offset, ntsc ? 634 : 654, ntsc ? 51 : 73);
    display_circuits_position(ctx, o + DisplayCircuits::display2.offset, ntsc ? 638 : 658, ntsc ? 50 : 72);
    DisplayCircuits::set_up.set(ctx, o, 1);
}

GUEST_FUNCTION2(0x0030CBF0, 0x10, 0x00311AD0, 0x10, func_0030CBF0) { st<u32>(ctx, display_circuits_ptr, 0); }

}  // namespace guest
