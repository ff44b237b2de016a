// The six element bases: draw classes with fixed or sized vertex arrays in two halves, their
// constructors, and the flips that bind the other half after each packet build.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

// Stores an element's vertex data twice and switches between the two copies. A constructor runs
// the draw class's constructor, installs the element's tables, lays out the arrays and selects
// half 0; a later flip toggles the half word, binds the newly selected half and copies the
// previous values into it. Constructors and flips share the half word and the ElementArrays
// layouts, so offsets and strides must agree between them. ParticleElementDyn keeps its arrays in
// one heap block, the other bases inside the object. Colour channels are floored after scaling by
// 255 and cut to a byte: 0.5 gives 127, while 2.0 gives 510 and wraps to 254.
u32 element_colour_byte(f32 channel) { return (u32)cvt_w_s(__builtin_floorf(fmul(channel, 255.0f))) & 0xFF; }

// The first channel lands in the lowest byte and the fourth in the highest, so floats 1.0, 0.0,
// 0.0, 1.0 pack to 0xFF0000FF.
u32 element_colour_word(GuestContext* ctx, u32 c) {
    return element_colour_byte(ld_f(ctx, c)) | element_colour_byte(ld_f(ctx, c + 4)) << 8 |
           element_colour_byte(ld_f(ctx, c + 8)) << 16 | element_colour_byte(ld_f(ctx, c + 12)) << 24;
}

namespace {

// Where a base keeps its arrays: the offset of half 0 and the distance to half 1, per stream
// (0 where the base has none), and the count the streams and copies use.
struct ElementArrays {
    // Strides count elements, not bytes: a position takes 16 bytes, an auxiliary element or uv 8,
    // a colour 4. A stride may exceed the vertex count, because the 8-byte streams are padded to
    // an even count and colours to a multiple of four, which keeps a half a multiple of 16 bytes
    // long.
    u32 positions, position_stride;
    u32 aux, aux_stride;
    u32 uvs, uv_stride;
    u32 colours, colour_stride;
};

// Expects plain offsets from obj, not the absolute addresses element_flip takes. Positions run
// over 2 * n without a gap, which is right only while position_stride equals n.
void element_fill(GuestContext* ctx, u32 obj, const ElementArrays& a, u32 n) {
    for (u32 i = 0; i < 2 * n; ++i) {
        poll(ctx);
        u32 p = obj + a.positions + 16 * i;
        st_f(ctx, p, 0.0f);
        st_f(ctx, p + 4, 0.0f);
        st_f(ctx, p + 8, 0.0f);
        st_f(ctx, p + 12, 1.0f);
    }
    // The remaining streams are filled by stride rather than by n, so their padding elements get
    // defined values too. Auxiliary elements have no presence test: a layout must have them.
    for (u32 i = 0; i < 2 * a.aux_stride; ++i) {
        poll(ctx);
        st<u64>(ctx, obj + a.aux + 8 * i, 0);
    }
    for (u32 i = 0; a.uvs != 0 && i < 2 * a.uv_stride; ++i) {
        poll(ctx);
        st<u64>(ctx, obj + a.uvs + 8 * i, 0);
    }
    for (u32 i = 0; a.colours != 0 && i < 2 * a.colour_stride; ++i) {
        poll(ctx);
        st<u32>(ctx, obj + a.colours + 4 * i, 0x80808080u);
    }
}

// Binds half h of every array to the owner's streams and copies the other half into it; the
// arrays are absolute addresses here (base + offset).
void element_flip(GuestContext* ctx, u32 half_word, u32 owner, u32 n, const ElementArrays& a, u32 ra) {
    // The half word must hold 0 or 1. XOR with 1 then swaps the two, whereas another value would
    // put the offsets below outside the arrays.
    u32 h = ld<u32>(ctx, half_word) ^ 1;
    st<u32>(ctx, half_word, h);
    u32 o = h ^ 1;
    u32 pos = a.positions + 16 * a.position_stride * h, aux = a.aux + 8 * a.aux_stride * h;
    call(ctx, func_002A2F00, ra, owner, pos, n, 1u, 0u);
    call(ctx, func_002A2BE0, ra, owner, aux, n, 1u, 0u);
    // Carrying the old values over lets a caller rewrite only the vertices that change. Only n
    // elements are copied, not the padding, and the source half is left untouched.
    call(ctx, memcpy, ra, pos, a.positions + 16 * a.position_stride * o, 16 * n);
    call(ctx, memcpy, ra, aux, a.aux + 8 * a.aux_stride * o, 8 * n);
    if (a.colours != 0) {
        u32 col = a.colours + 4 * a.colour_stride * h;
        call(ctx, func_002A2CC0, ra, owner, col, n, 1u, 0u);
        call(ctx, memcpy, ra, col, a.colours + 4 * a.colour_stride * o, 4 * n);
    }
    if (a.uvs != 0) {
        u32 uv = a.uvs + 8 * a.uv_stride * h;
        call(ctx, func_002A2D80, ra, owner, uv, n, 1u, 0u);
        call(ctx, memcpy, ra, uv, a.uvs + 8 * a.uv_stride * o, 8 * n);
    }
}

// Offset 0 marks a stream the base lacks, so it has to stay 0 here; adding obj to it would make
// element_flip bind and copy a stream that does not exist.
ElementArrays element_shift(ElementArrays a, u32 obj) {
    a.positions += obj;
    a.aux += obj;
    if (a.uvs) a.uvs += obj;
    if (a.colours) a.colours += obj;
    return a;
}

namespace P4 = ParticleElement4;
namespace P5 = ParticleElement5;
namespace P14 = ParticleElement14;
namespace P50 = ParticleElement50;
namespace P66 = ParticleElement66;
namespace PD = ParticleElementDyn;

constexpr ElementArrays element_arrays_4{P4::positions, 4, P4::aux, 4, P4::uvs, 4, P4::colours, 4};
// Five vertices need 6 auxiliary elements (48 bytes) and 8 colours (32 bytes) a half after
// padding. The zero pair means no uv stream.
constexpr ElementArrays element_arrays_5{P5::positions, 5, P5::aux, 6, 0, 0, P5::colours, 8};
constexpr ElementArrays element_arrays_50{P50::positions, 50, P50::aux, 50, P50::uvs, 50, P50::colours, 52};
constexpr ElementArrays element_arrays_66{P66::positions, 66, P66::aux, 66, 0, 0, 0, 0};

// The 14-vertex base's arrays whole (28 positions, 28 auxiliary elements, 32 colours), as its
// constructor fills them whatever its count.
constexpr ElementArrays element_arrays_14_whole{P14::positions, P14::capacity, P14::aux, P14::capacity, 0, 0,
                                                P14::colours, 16};

// Half 1 begins right after the vertices in use, not after the full capacity: with a count of 5
// its positions start 80 bytes, its auxiliary elements 48 and its colours 32 bytes after half 0.
// Changing the count or strides later would move half 1.
ElementArrays element_arrays_14(GuestContext* ctx, u32 obj) {
    return {P14::positions, P14::count.get(ctx, obj), P14::aux, P14::aux_stride.get(ctx, obj), 0, 0,
            P14::colours, P14::colour_stride.get(ctx, obj)};
}

// The tables are set after the draw class's constructor has run, so that this element's are the
// ones left in place. n must equal the layout's position stride, and half_offset must be the word
// the matching flip toggles.
u32 element_construct_fixed(GuestContext* ctx, u32 obj, GuestFunction draw_class, u32 table, const ElementArrays& a,
                            u32 n, u32 half_offset, u32 ra) {
    call(ctx, draw_class, ra, obj, 0u);
    element_set_tables(ctx, obj, table);
    element_fill(ctx, obj, a, n);
    st<u32>(ctx, obj + half_offset, 0);
    return obj;
}

}  // namespace

GUEST_FUNCTION_EU(0x00191C60, 0x100, func_00191C60) {
    u32 obj = arg<0>(ctx);
    u32 n = arg<1>(ctx) & 0xFFFF;
    call(ctx, func_002B4C60, self, obj, 0u);
    element_set_tables(ctx, obj, PD::table);
    PD::block.set(ctx, obj, 0);
    PD::half.set(ctx, obj, 0);
    PD::count.set(ctx, obj, n);
    // Rounds up to an even count, and colours to a multiple of four: 5 vertices give strides of 6,
    // 6 and 8.
    PD::aux_stride.set(ctx, obj, (n + 1) & ~1u);
    PD::uv_stride.set(ctx, obj, (n + 1) & ~1u);
    PD::colour_stride.set(ctx, obj, (n + 3) & ~3u);
    u32 n2 = PD::aux_stride.get(ctx, obj), n2b = PD::uv_stride.get(ctx, obj), n4 = PD::colour_stride.get(ctx, obj);
    // The factor 2 covers both halves. For 5 vertices this is 2 * (80 + 48 + 48 + 32) = 416 bytes.
    u32 bytes = 2 * (16 * n + 8 * n2 + 8 * n2b + 4 * n4);
    u32 block = call(ctx, func_00100530, self, bytes);
    // The flips copy through these pointers: a failed allocation ends here.
    if (block == 0 && bytes != 0) fatal(ctx, "element with %u vertices: the game heap has no block of %u bytes", n, bytes);
    PD::block.set(ctx, obj, block);
    PD::positions.set(ctx, obj, block);
    // Each stream follows both halves of the one before. With 5 vertices, positions start at 0,
    // auxiliary elements at 160, uvs at 256 and colours at 352, ending at 416. These are absolute
    // pointers into the block, unlike the fixed bases' offsets.
    PD::aux.set(ctx, obj, block + 32 * n);
    PD::uvs.set(ctx, obj, PD::aux.get(ctx, obj) + 16 * n2);
    PD::colours.set(ctx, obj, PD::uvs.get(ctx, obj) + 16 * n2b);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x00192090, 0x660, func_00192090) {
    ret(ctx, element_construct_fixed(ctx, arg<0>(ctx), func_002B4C60, P50::table, element_arrays_50, 50, 3776, self));
}

// Holds 14 vertices a half; a larger count is cut to 14 instead of overrunning the arrays.
GUEST_FUNCTION_EU(0x00192850, 0x550, func_00192850) {
    u32 obj = arg<0>(ctx);
    u32 n = arg<1>(ctx) & 0xFFFF;
    // The cut comes before the count and strides are stored, so later flips work with the reduced
    // count as well.
    if (n > P14::capacity) {
        log_line("particles", "element of %u vertices a half holds only %u: cut to %u", n, P14::capacity, P14::capacity);
        n = P14::capacity;
    }
    call(ctx, func_002B4080, self, obj, 0u);
    element_set_tables(ctx, obj, P14::table);
    P14::count.set(ctx, obj, n);
    P14::aux_stride.set(ctx, obj, (n + 1) & ~1u);
    P14::colour_stride.set(ctx, obj, (n + 3) & ~3u);
    // Filling the full capacity makes the initial values independent of where the count places
    // half 1.
    element_fill(ctx, obj, element_arrays_14_whole, P14::capacity);
    P14::half.set(ctx, obj, 0);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x00192EF0, 0x520, func_00192EF0) {
    ret(ctx, element_construct_fixed(ctx, arg<0>(ctx), func_002B4080, P5::table, element_arrays_5, 5, 480, self));
}

GUEST_FUNCTION_EU(0x00193580, 0x660, func_00193580) {
    ret(ctx, element_construct_fixed(ctx, arg<0>(ctx), func_002B4C60, P4::table, element_arrays_4, 4, 448, self));
}

// The packet is built before slot 56 is called, so the builder still finds the half that was
// bound. Reversing the two calls would switch the streams before the packet had used them.
void element_draw_step(GuestContext* ctx, GuestFunction packet_builder, u32 ra) {
    u32 obj = arg<0>(ctx);
    call(ctx, packet_builder, ra, obj, arg<1>(ctx));
    vcall(ctx, obj, 0, 56, ra, obj);
}

// The inline construction of the 66-vertex base inside its two derived constructors.
u32 element_construct_66(GuestContext* ctx, u32 obj, u32 ra) {
    // 3328 is the half word that func_00191D60 toggles; the two must stay equal.
    return element_construct_fixed(ctx, obj, func_002B6810, P66::table, element_arrays_66, 66, 3328,
                                   ra);
}

GUEST_FUNCTION_EU(0x00191A10, 0x1B0, func_00191A10) {
    u32 obj = arg<0>(ctx), owner = arg<1>(ctx);
    u32 n = PD::count.get(ctx, obj);
    // The stream fields already hold absolute addresses, so element_shift is not applied; it would
    // add the object's address a second time.
    ElementArrays a{PD::positions.get(ctx, obj), n, PD::aux.get(ctx, obj), PD::aux_stride.get(ctx, obj),
                    PD::uvs.get(ctx, obj), PD::uv_stride.get(ctx, obj), PD::colours.get(ctx, obj),
                    PD::colour_stride.get(ctx, obj)};
    element_flip(ctx, obj + 180, owner, n, a, self);
}

GUEST_FUNCTION_EU(0x00191D60, 0x100, func_00191D60) {
    u32 obj = arg<0>(ctx);
    element_flip(ctx, obj + 3328, arg<1>(ctx), 66, element_shift(element_arrays_66, obj), self);
}

GUEST_FUNCTION_EU(0x00191E60, 0x230, func_00191E60) {
    u32 obj = arg<0>(ctx);
    element_flip(ctx, obj + 3776, arg<1>(ctx), 50, element_shift(element_arrays_50, obj), self);
}

GUEST_FUNCTION_EU(0x001926F0, 0x160, func_001926F0) {
    u32 obj = arg<0>(ctx);
    // Count and strides are read from the object at each flip, because this base's layout depends
    // on the count it was constructed with.
    element_flip(ctx, obj + 960, arg<1>(ctx), P14::count.get(ctx, obj), element_shift(element_arrays_14(ctx, obj), obj),
                 self);
}

GUEST_FUNCTION_EU(0x00192DA0, 0x150, func_00192DA0) {
    u32 obj = arg<0>(ctx);
    element_flip(ctx, obj + 480, arg<1>(ctx), 5, element_shift(element_arrays_5, obj), self);
}

GUEST_FUNCTION_EU(0x00193410, 0x170, func_00193410) {
    u32 obj = arg<0>(ctx);
    element_flip(ctx, obj + 448, arg<1>(ctx), 4, element_shift(element_arrays_4, obj), self);
}

// Default constructors of the vertex element types.
GUEST_FUNCTION_EU(0x001919F0, 0x20, func_001919F0) {
    // Gives the same origin with a fourth component of 1.0 that element_fill writes into
    // positions.
    u32 p = arg<0>(ctx);
    st_f(ctx, p, 0.0f);
    st_f(ctx, p + 4, 0.0f);
    st_f(ctx, p + 8, 0.0f);
    st_f(ctx, p + 12, 1.0f);
    ret(ctx, p);
}
GUEST_FUNCTION_EU(0x001919C0, 0x10, func_001919C0) {
    st<u64>(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}
// Sets the four channels to 0x80, matching the colour default in element_fill.
GUEST_FUNCTION_EU(0x001919D0, 0x20, func_001919D0) {
    st<u32>(ctx, arg<0>(ctx), 0x80808080u);
    ret(ctx, arg<0>(ctx));
}

}  // namespace guest
