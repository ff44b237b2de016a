// Triangle-strip packets (textured and coloured) with their float vertices and the sprite quad:
// ready-made GIF packets whose vertex registers are filled from floats and appended to the
// frame's DMA packet, and the primitive word behind their PrimAttributes interface.
#include "guest/engine/engine.h"

namespace guest {

// Turns float vertices into packed vertex words in a prebuilt GIF buffer and appends that buffer
// to a DMA packet. The constructor allocates and zeroes the buffer, writes its 48-byte head and
// can also make the float array; each draw converts the floats afresh, so changes to them show at
// the next draw. Attribute setters edit the head directly, and thin entry points adjust an
// interface pointer before jumping to them. The sprite quad's draw and the modifier pass of render
// settings also live here, the latter walking a PointerArray.
GUEST_DECLARE_EU(func_002AD4B0);  // StatePacket constructor
GUEST_DECLARE_EU(func_002AD460);  // StatePacket destructor
GUEST_DECLARE_EU(func_002AEB60);  // DMA append
GUEST_DECLARE_EU(func_002A5880);  // render settings reset
GUEST_DECLARE_EU(func_002A5D80);
GUEST_DECLARE_EU(func_002A5E00);
GUEST_DECLARE_EU(func_002A5E60);
GUEST_DECLARE_EU(func_002A5EB0);
GUEST_DECLARE_EU(func_002A63D0);
GUEST_DECLARE_EU(func_002A6400);
GUEST_DECLARE_EU(func_002A6420);
GUEST_DECLARE_EU(func_002A6440);
GUEST_DECLARE_EU(func_002ABC40);

namespace {
constexpr u64 strip_prim_mask = 0xFC007FFFFFFFFFFFull;

// The 11-bit PRIM field of a GIF tag doubleword.
u32 strip_field(GuestContext* ctx, u32 tag) { return (u32)(ld<u64>(ctx, tag) >> 47) & 0x7FF; }
// Replaces bits 47 to 57 alone; bits of the field above the eleventh are dropped.
void strip_set_field(GuestContext* ctx, u32 tag, u32 field) {
    st<u64>(ctx, tag, (ld<u64>(ctx, tag) & strip_prim_mask) | ((u64)(field & 0x7FF) << 47));
}

// XYZ2 of a float vertex: x and y scaled and offset, truncated and not masked; z unsigned.
u64 strip_xyz(GuestContext* ctx, u32 v, f32 scale, f32 ox, f32 oy) {
    s32 x = cvt_w_s(fmadd(ox, ld_f(ctx, v), scale));
    s32 y = cvt_w_s(fmadd(oy, ld_f(ctx, v + 4), scale));
    f32 z = ld_f(ctx, v + 8);
    // The signed conversion reaches only below 2^31, so larger depths are converted less 2^31 and
    // get the top bit back. For 3000000000 that is 852516352 with bit 31 set.
    u32 zi = z >= 2147483648.0f ? ((u32)cvt_w_s(fsub(z, 2147483648.0f)) | 0x80000000u) : (u32)cvt_w_s(z);
    // With no masks, x and y have to come out within 0 to 65535; a negative value would set the
    // bits above its own field through sign extension.
    return ((u64)(s64)y << 16) | (u64)(s64)x | ((u64)zi << 32);
}

// RGBA from float colours in which 1.0 is full intensity.
u32 strip_rgba(GuestContext* ctx, u32 c) {
    u32 rgba = 0;
    for (u32 i = 0; i < 4; ++i) {  // no poll: four components
        // 0.5 gives 128, while 1.0 gives 256 and is held to 255; negative components become 0.
        f32 x = fmin_(fmax_(fmul(ld_f(ctx, c + 4 * i), 256.0f), 0.0f), 255.0f);
        rgba |= ((u32)cvt_w_s(x) & 0xFF) << (8 * i);
    }
    return rgba;
}

// Both kinds share this path; the textured object has one more word, the attached object at o +
// 44, which moves its vertex pointer and count 4 bytes further on.
void strip_write(GuestContext* ctx, bool textured, u32 self) {
    u32 o = arg<0>(ctx), packet = arg<1>(ctx);
    if (textured) {
        u32 attached = ld<u32>(ctx, o + 44);
        if (attached != 0) vcall(ctx, attached, 20, 32, self, packet);
    }
    // The shift at o + 4 becomes a float factor: a shift of 4 scales by 16.
    f32 scale = cvt_s_w((s32)(1u << (ld<u32>(ctx, o + 4) & 31)));
    f32 ox = cvt_s_w(ld<s32>(ctx, packet + 288)), oy = cvt_s_w(ld<s32>(ctx, packet + 292));
    u32 buffer = ld<u32>(ctx, o + 36);
    u32 count = ld<u16>(ctx, o + (textured ? 52 : 48));
    u32 vertices = ld<u32>(ctx, o + (textured ? 48 : 44));
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        if (textured) {
            // Vertex words follow the 48-byte head. A textured vertex shrinks from 48 bytes of
            // floats to 24: texture coordinates, colour, the word from v + 40, then position.
            u32 v = vertices + 48 * i, out = buffer + 48 + 24 * i;
            st<u64>(ctx, out + 16, strip_xyz(ctx, v, scale, ox, oy));
            st<u32>(ctx, out + 8, strip_rgba(ctx, v + 16));
            st<u32>(ctx, out + 12, ld<u32>(ctx, v + 40));
            st<u32>(ctx, out + 0, ld<u32>(ctx, v + 32));
            st<u32>(ctx, out + 4, ld<u32>(ctx, v + 36));
        } else {
            u32 v = vertices + 32 * i, out = buffer + 48 + 16 * i;
            st<u64>(ctx, out + 8, strip_xyz(ctx, v, scale, ox, oy));
            st<u32>(ctx, out + 0, strip_rgba(ctx, v + 16));
            // The bits of 1.0f, in the place where a textured vertex carries its word from v + 40.
            st<u32>(ctx, out + 4, 0x3F800000);
        }
    }
    // Whole quadwords, rounded up: an odd textured count would otherwise lose its last 8 bytes.
    s32 size = (ld<s32>(ctx, o + 40) + 15) & ~15;
    call(ctx, func_002AEB60, self, packet, buffer, size, 0x13000000u, 0x50000000u | (u32)(size >> 4));
}

// The packet constructors share their steps; the textured one carries an attached object.
void strip_construct(GuestContext* ctx, u32 o, u32 attached, u32 n, u32 flag, bool textured, u32 self) {
    call(ctx, func_002AD4B0, self, o);
    st<u32>(ctx, o + 8, textured ? 0x004DA960 : 0x004DA9A0);
    st<u32>(ctx, o + 12, textured ? 0x004DA974 : 0x004DA9B4);
    u32 stride = textured ? 24 : 16;
    // Asks for the 48-byte head plus 24 bytes a vertex when textured, 16 when coloured. The
    // buffer's address and size are then taken from o + 20 and o + 24.
    call(ctx, func_002AB430, self, o + 16, n * stride + 48, 128);
    st<u16>(ctx, o + (textured ? 52 : 48), (u16)n);
    st<u8>(ctx, o + (textured ? 54 : 50), (u8)flag);
    st<u32>(ctx, o + 36, ld<u32>(ctx, o + 20));
    st<u32>(ctx, o + 40, ld<u32>(ctx, o + 24));
    // Has to come before the head is written, as it clears the whole buffer.
    call(ctx, memset, self, ld<u32>(ctx, o + 36), 0u, ld<u32>(ctx, o + 40));
    // The vertex count goes into the low bits of the second tag. Bit 15 is already set in the
    // constant, so n has to stay below 0x8000.
    const u64 head[6] = {textured ? 0x100E400000000001ull : 0x1000000000000001ull, 0xE, textured ? 5ull : 12ull,
                         textured ? 8ull : 0ull, (textured ? 0x3400000000008000ull : 0x2400000000008000ull) | n,
                         textured ? 0x512ull : 0x51ull};
    for (u32 i = 0; i < 6; ++i) st<u64>(ctx, ld<u32>(ctx, o + 36) + 8 * i, head[i]);  // no poll: six words
    if (textured) st<u32>(ctx, o + 44, attached);
    // With flag 0 no float array is made and the pointer field is not written here, so it needs a
    // valid address before a strip with vertices is drawn.
    if (flag != 0) {
        u32 record = textured ? 48 : 32;
        u32 block = call(ctx, func_00100530, self, n * record + 16);
        // The two code addresses are those of func_002A6120 and func_002A6660, which set up one
        // record each.
        u32 array = call(ctx, func_00102580, self, block, textured ? 0x002A6120u : 0x002A6660u, 0u, record, n);
        st<u32>(ctx, o + (textured ? 48 : 44), array);
        // Runs after the record constructors and wipes the 1.0 values they wrote, so the records
        // start as all zeros.
        call(ctx, memset, self, array, 0u, n * record);
    }
}

void strip_destroy(GuestContext* ctx, bool textured, u32 self) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, o + 12, textured ? 0x004DA974 : 0x004DA9B4);
    st<u32>(ctx, o + 8, textured ? 0x004DA960 : 0x004DA9A0);
    u32 array = ld<u32>(ctx, o + (textured ? 48 : 44));
    // The stored flag tells whether the packet made the array itself; an array supplied from
    // outside is left alone. The records start 16 bytes into their block, so the block's address
    // is 16 lower.
    if (ld<u8>(ctx, o + (textured ? 54 : 50)) != 0 && array != 0) call(ctx, func_00100430, self, array - 16);
    call(ctx, func_002AB360, self, o + 16, -1);
    call(ctx, func_002AD460, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

// Callers of the interface hold the address o + 12. Taking 12 off gives the object, and the jump
// leaves the other arguments as they came.
void strip_adjust(GuestContext* ctx, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - 12);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A5B10, 0x270, func_002A5B10) { strip_write(ctx, true, self); }
GUEST_FUNCTION_EU(0x002A61A0, 0x230, func_002A61A0) { strip_write(ctx, false, self); }

GUEST_FUNCTION_EU(0x002A5F70, 0x1B0, func_002A5F70) {
    u32 o = arg<0>(ctx);
    // The count is cut to the 16 bits in which it is stored and the flag to 8, so a flag of 0x100
    // counts as 0.
    strip_construct(ctx, o, arg<1>(ctx), arg<2>(ctx) & 0xFFFF, arg<3>(ctx) & 0xFF, true, self);
    ret(ctx, o);
}
GUEST_FUNCTION_EU(0x002A64F0, 0x170, func_002A64F0) {
    u32 o = arg<0>(ctx);
    strip_construct(ctx, o, 0, arg<1>(ctx) & 0xFFFF, arg<2>(ctx) & 0xFF, false, self);
    ret(ctx, o);
}
GUEST_FUNCTION_EU(0x002A5ED0, 0xA0, func_002A5ED0) { strip_destroy(ctx, true, self); }
GUEST_FUNCTION_EU(0x002A6450, 0xA0, func_002A6450) { strip_destroy(ctx, false, self); }

// PrimAttributes of the textured strip: the PRIM field of the first tag.
GUEST_FUNCTION_EU(0x002A5D80, 0x80, func_002A5D80) {
    u32 tag = ld<u32>(ctx, arg<0>(ctx) + 36);
    // The low three bits are cleared first because the next step can only add bits. A field of
    // 0x1C set to 5 goes through 0x18 to 0x1D.
    strip_set_field(ctx, tag, strip_field(ctx, tag) & ~7u);
    strip_set_field(ctx, tag, strip_field(ctx, tag) | arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A5E00, 0x60, func_002A5E00) {
    u32 tag = ld<u32>(ctx, arg<0>(ctx) + 36);
    strip_set_field(ctx, tag, strip_field(ctx, tag) & ~arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A5E60, 0x50, func_002A5E60) {
    u32 tag = ld<u32>(ctx, arg<0>(ctx) + 36);
    strip_set_field(ctx, tag, strip_field(ctx, tag) | arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A5EB0, 0x20, func_002A5EB0) { ret(ctx, strip_field(ctx, ld<u32>(ctx, arg<0>(ctx) + 36))); }

// PrimAttributes of the coloured strip: the PRIM register value.
GUEST_FUNCTION_EU(0x002A63D0, 0x30, func_002A63D0) {
    // The coloured strip keeps its attributes in the third doubleword of the head, at buffer + 16,
    // not in the tag; these four functions therefore work on a plain value.
    u32 value = ld<u32>(ctx, arg<0>(ctx) + 36) + 16;
    st<u64>(ctx, value, ld<u64>(ctx, value) & ~7ull);
    st<u64>(ctx, value, ld<u64>(ctx, value) | (u64)(s64)arg<1, s32>(ctx));
}
GUEST_FUNCTION_EU(0x002A6400, 0x20, func_002A6400) {
    u32 value = ld<u32>(ctx, arg<0>(ctx) + 36) + 16;
    // The inverted mask is sign-extended, which keeps the upper 32 bits while bit 31 of the
    // argument is clear.
    st<u64>(ctx, value, ld<u64>(ctx, value) & (u64)(s64)(s32)~arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A6420, 0x20, func_002A6420) {
    u32 value = ld<u32>(ctx, arg<0>(ctx) + 36) + 16;
    st<u64>(ctx, value, ld<u64>(ctx, value) | (u64)(s64)arg<1, s32>(ctx));
}
GUEST_FUNCTION_EU(0x002A6440, 0x10, func_002A6440) { ret(ctx, ld<u32>(ctx, ld<u32>(ctx, arg<0>(ctx) + 36) + 16)); }

// Interface entries of the textured strip; the four after them do the same for the coloured one.
GUEST_FUNCTION_EU(0x002A6160, 0x10, func_002A6160) { strip_adjust(ctx, func_002A5D80); }
GUEST_FUNCTION_EU(0x002A6170, 0x10, func_002A6170) { strip_adjust(ctx, func_002A5E00); }
GUEST_FUNCTION_EU(0x002A6180, 0x10, func_002A6180) { strip_adjust(ctx, func_002A5E60); }
GUEST_FUNCTION_EU(0x002A6190, 0x10, func_002A6190) { strip_adjust(ctx, func_002A5EB0); }
GUEST_FUNCTION_EU(0x002A6690, 0x10, func_002A6690) { strip_adjust(ctx, func_002A63D0); }
GUEST_FUNCTION_EU(0x002A66A0, 0x10, func_002A66A0) { strip_adjust(ctx, func_002A6400); }
GUEST_FUNCTION_EU(0x002A66B0, 0x10, func_002A66B0) { strip_adjust(ctx, func_002A6420); }
GUEST_FUNCTION_EU(0x002A66C0, 0x10, func_002A66C0) { strip_adjust(ctx, func_002A6440); }

GUEST_FUNCTION_EU(0x002A6120, 0x40, func_002A6120) {
    u32 v = arg<0>(ctx);
    for (u32 i = 0; i < 3; ++i) st_vec(ctx, v + 16 * i, {{0, 0, 0, 1.0f}});  // no poll: three rows
    ret(ctx, v);
}
GUEST_FUNCTION_EU(0x002A6660, 0x30, func_002A6660) {
    u32 v = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) st_vec(ctx, v + 16 * i, {{0, 0, 0, 1.0f}});  // no poll: two rows
    ret(ctx, v);
}

// The sprite quad: the rectangle's corners rotated about z, scaled and moved, into the XYZ2 words
// of its embedded 4-vertex strip, which is then appended.
GUEST_FUNCTION_EU(0x002A66D0, 0x340, func_002A66D0) {
    u32 q = arg<0>(ctx), p = arg<1>(ctx);
    u32 attached = ld<u32>(ctx, q + 196);
    if (attached != 0) vcall(ctx, attached, 20, 32, self);
    u32 s = ld<u32>(ctx, q + 4) & 31;
    f32 x = cvt_s_w((s32)(ld<u32>(ctx, q + 160) << s)), y = cvt_s_w((s32)(ld<u32>(ctx, q + 164) << s));
    // Halved as a signed integer before the shift, so an odd size loses a unit: a width of 5 gives
    // a half width of 2 and, with s 4, 32.
    f32 w2 = cvt_s_w((s32)((u32)(ld<s32>(ctx, q + 168) >> 1) << s));
    f32 h2 = cvt_s_w((s32)((u32)(ld<s32>(ctx, q + 172) >> 1) << s));
    Frame f(ctx, 0x110);
    u32 k = f.at(0), t = f.at(0x40), r = f.at(0x80), m = f.at(0xC0), angle = f.at(0x100);
    // Corners are laid out around the origin in strip order, matching the texture words written by
    // func_002A6C20.
    st_vec(ctx, k + 0, {{fneg(w2), fneg(h2), 0, 1.0f}});
    st_vec(ctx, k + 16, {{w2, fneg(h2), 0, 1.0f}});
    st_vec(ctx, k + 32, {{fneg(w2), h2, 0, 1.0f}});
    st_vec(ctx, k + 48, {{w2, h2, 0, 1.0f}});
    call(ctx, func_002AC130, self, t);
    st_vec(ctx, t + 48, {{x, y, 0, 1.0f}});
    // The rotation needs this identity first: func_002ABE20 writes rows 0 to 2 and keeps row 3 as
    // it finds it.
    call(ctx, func_002AC130, self, r);
    st_vec(ctx, angle, {{0, 0, ld_f(ctx, q + 192), 1.0f}});
    call(ctx, func_002ABE20, self, r, angle);
    call(ctx, func_002ABC40, self, t, q + 176);
    // The rotation is the first factor, so the corners turn about their own centre before t moves
    // them to x and y.
    call(ctx, func_002ABB90, self, m, r, t);
    call(ctx, func_002ABB30, self, k, m);
    f32 ox = cvt_s_w(ld<s32>(ctx, p + 288)), oy = cvt_s_w(ld<s32>(ctx, p + 292));
    for (u32 i = 0; i < 4; ++i) {  // no poll: four corners
        s32 gx = cvt_w_s(fadd(ld_f(ctx, k + 16 * i), ox)), gy = cvt_w_s(fadd(ld_f(ctx, k + 16 * i + 4), oy));
        u32 word = q + 80 + 24 * i;
        // Keeps the upper half, where the constructor and the depth setter put the depth, and
        // replaces only X and Y.
        u64 xyz = ld<u64>(ctx, word) & 0xFFFFFFFF00000000ull;
        st<u64>(ctx, word, xyz | ((u32)gx & 0xFFFF) | (((u64)((u32)gy & 0xFFFF)) << 16));
    }
    // The 144 bytes are the 48-byte head and four corners of 24, or 9 units of 16.
    call(ctx, func_002AEB60, self, p, q + 16, 144, 0x13000000u, 0x50000009u);
}

// The modifier pass of a render-setting object: reset, then its modifiers last-added first.
GUEST_FUNCTION_EU(0x002A56C0, 0x80, func_002A56C0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002A5880, self, o);
    u32 holder = ld<u32>(ctx, o + 208);
    // Without a holder the reset is the whole pass.
    if (holder == 0) return;
    u32 list = ld<u32>(ctx, holder);
    s32 n = PointerArray::count.get(ctx, list);
    // Walks from the highest index down; the count is read once before the loop, so a modifier
    // should not shorten the list while it runs.
    for (s32 i = n - 1; i >= 0; --i) {
        poll(ctx);
        u32 e = call(ctx, func_002AAE30, self, list, i);
        vcall(ctx, e, 32, 12, self, o);
    }
}

}  // namespace guest
