// The twinkle field: point sprites in one mesh stream object whose alphas are redrawn at random
// every 2.0 time units.
#include "guest/common_object_core/object_protocol.h"
#include "guest/drawables/drawable_base.h"
#include "guest/drawables/drawables.h"
#include "guest/root_object/root_object.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

// Keeps a set of points in one separately allocated mesh stream object and gives them new random
// alphas each time the timer reaches 2.0. func_002BCD20 allocates the stream, fills in every point
// with alpha 0 and attaches the stream to the field's member; func_002BCAB0 then places single
// points. func_002BCB00 advances the timer and rewrites the colours, while the restart and reset
// functions clear that timer. The stream pointer and the point count are shared by all of these
// and are cleared together on release, so the loops over the points do nothing once the stream is
// gone.
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the next 32-bit random number
GUEST_DECLARE_EU(func_001CA290);  // copy three floats
GUEST_DECLARE_EU(func_001EBCF0);  // drawable: restart
GUEST_DECLARE_EU(func_001EBD20);  // drawable: reset
GUEST_DECLARE_EU(func_001EBF50);  // DrawableBase colour detach
GUEST_DECLARE_EU(func_001EBF90);  // DrawableBase reset
GUEST_DECLARE_EU(func_002A27A0);  // list_detach
GUEST_DECLARE_EU(func_002A27F0);  // list_attach
GUEST_DECLARE_EU(func_002A28D0);  // vertex-stream member destructor
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // blend-state packet destructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // test-state packet destructor
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // colour record destructor
GUEST_DECLARE2(func_002B7AC0, 0x002B7AC0, 0x002BAA10);  // render member destructor
GUEST_DECLARE_EU(func_002B84E0);  // mesh stream object constructor
GUEST_DECLARE_EU(func_002B8730);  // block: element flag
GUEST_DECLARE_EU(func_002B8820);  // block: element item
GUEST_DECLARE_EU(func_002B88F0);  // block: element float pair
GUEST_DECLARE_EU(func_002B8A90);  // block: element colour
GUEST_DECLARE_EU(func_002B8BB0);  // block: element position

namespace {
constexpr u32 twinkle_shown_flag = 0x004FFCA4, twinkle_reset_flag = 0x004FFCA8;
constexpr u32 twinkle_stream_size = 144, twinkle_block = 112;
constexpr f32 twinkle_period = 2.0f;

// The block lies 112 bytes into the stream object. The stream pointer is read afresh on each use
// and must not be null, since the offset is added without a test.
KV_INLINE u32 twinkle_block_of(GuestContext* ctx, u32 o) { return TwinkleField::stream.get(ctx, o) + twinkle_block; }

// Mid grey with the fourth byte, the alpha, at 0, so a point given this colour stays invisible
// until a twinkle gives it an alpha.
void twinkle_grey(GuestContext* ctx, u32 at) {
    st<u8>(ctx, at, 128);
    st<u8>(ctx, at + 1, 128);
    st<u8>(ctx, at + 2, 128);
    st<u8>(ctx, at + 3, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x002BCD20, 0x170, func_002BCD20) {
    u32 o = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF, source = arg<2>(ctx), colour = arg<3>(ctx);
    u32 lowest = arg<4>(ctx) & 0xFF, highest = arg<5>(ctx) & 0xFF;
    f32 size = arg_f<0>(ctx);
    call(ctx, func_001EBF90, self, o);
    TwinkleField::count.set(ctx, o, (u16)count);
    TwinkleField::lowest.set(ctx, o, (u8)lowest);
    // The span is the modulus for the random alpha, so `highest` itself is not reached: lowest 50
    // and highest 200 give span 150 and alphas from 50 to 199.
    TwinkleField::span.set(ctx, o, (u8)((highest - lowest) & 0xFF));
    TwinkleField::colour.set(ctx, o, ld<u32>(ctx, colour));
    u32 stream = call(ctx, func_00100670, self, twinkle_stream_size);
    // The constructor runs only on memory that was really obtained; a failed allocation leaves
    // `stream` at 0 for the test below.
    if (stream != 0) call(ctx, func_002B84E0, self, stream, count);
    TwinkleField::stream.set(ctx, o, stream);
    if (stream == 0) {
        // Without its mesh stream object the field has no points to set up or twinkle.
        log_line("guest", "func_002BCD20: no memory for the twinkle field's %u points", count);
        // A zero count keeps the update and reset loops from computing a block address from the
        // null stream.
        TwinkleField::count.set(ctx, o, 0);
        return;
    }
    vcall(ctx, stream, 0, 12, self, 88u);
    Frame f(ctx, 160);
    u32 grey = f.at(0), pair = f.at(8), unset_position = f.at(144);
    twinkle_grey(ctx, grey);
    st_f(ctx, pair, size);
    st_f(ctx, pair + 4, size);
    for (u32 i = 0; i < TwinkleField::count.get(ctx, o); ++i) {
        poll(ctx);
        call(ctx, func_002B8BB0, self, twinkle_block_of(ctx, o), i, unset_position);
        call(ctx, func_002B8A90, self, twinkle_block_of(ctx, o), i, grey);
        call(ctx, func_002B88F0, self, twinkle_block_of(ctx, o), i, pair);
        call(ctx, func_002B8820, self, twinkle_block_of(ctx, o), i, source);
        call(ctx, func_002B8730, self, twinkle_block_of(ctx, o), i, twinkle_shown_flag);
    }
    // Attached only after every point has its colour, size, item and flag. func_002BCCC0 undoes
    // this link before it lets the stream go.
    call(ctx, func_002A27F0, self, TwinkleField::member.get(ctx, o), TwinkleField::stream.get(ctx, o));
}

// Copies the caller's three floats into a local vector and hands that to the block's position
// setter. The index is not compared with the count here, so callers must keep it in range.
GUEST_FUNCTION_EU(0x002BCAB0, 0x50, func_002BCAB0) {
    u32 o = arg<0>(ctx), i = arg<1>(ctx), xyz = arg<2>(ctx);
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    call(ctx, func_001CA290, self, v, xyz);
    call(ctx, func_002B8BB0, self, twinkle_block_of(ctx, o), i, v);
}

GUEST_FUNCTION_EU(0x002BCB00, 0xE0, func_002BCB00) {
    u32 o = arg<0>(ctx);
    f32 timer = fadd(TwinkleField::timer.get(ctx, o), arg_f<0>(ctx));
    TwinkleField::timer.set(ctx, o, timer);
    // Until a full period has built up, the colours stay as they are; the function returns 0 on
    // both paths.
    if (timer < twinkle_period) return ret(ctx, 0);
    Frame f(ctx, 0x10);
    u32 word = f.at(0);
    for (u32 i = 0; i < TwinkleField::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 r = call(ctx, func_00194460, self);
        // With lowest 50, span 150 and a random value of 1000, the remainder is 100 and the alpha
        // becomes 150.
        u32 a = (TwinkleField::lowest.get(ctx, o) + remu32(r, TwinkleField::span.get(ctx, o))) & 0xFF;
        st<u32>(ctx, word, TwinkleField::colour.get(ctx, o));
        // The alpha byte has to be written after the whole colour word, which would otherwise
        // overwrite it; the other three bytes keep the field's colour.
        st<u8>(ctx, word + 3, (u8)a);
        call(ctx, func_002B8A90, self, twinkle_block_of(ctx, o), i, word);
    }
    // Takes off whole periods after a single redraw, however many have passed: 5.0 goes to 3.0 and
    // then 1.0. The comparison is strict, so a timer of exactly 2.0 stays and the next update
    // redraws at once.
    while (TwinkleField::timer.get(ctx, o) > twinkle_period) {
        poll(ctx);
        TwinkleField::timer.set(ctx, o, fsub(TwinkleField::timer.get(ctx, o), twinkle_period));
    }
    ret(ctx, 0);
}

// Restarts the wait for the next twinkle without touching the points, so they keep their present
// alphas until then.
GUEST_FUNCTION_EU(0x002BCBE0, 0x20, func_002BCBE0) {
    TwinkleField::timer.set(ctx, arg<0>(ctx), 0.0f);
    call(ctx, func_001EBCF0, self, arg<0>(ctx));
}

// Unlike the restart above, this also hides every point by setting its alpha to 0 and hands each
// one the reset flag, before the shared drawable reset runs with the caller's two arguments.
GUEST_FUNCTION_EU(0x002BCC00, 0xC0, func_002BCC00) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    TwinkleField::timer.set(ctx, o, 0.0f);
    Frame f(ctx, 0x10);
    u32 grey = f.at(0);
    twinkle_grey(ctx, grey);
    for (u32 i = 0; i < TwinkleField::count.get(ctx, o); ++i) {
        poll(ctx);
        call(ctx, func_002B8A90, self, twinkle_block_of(ctx, o), i, grey);
        call(ctx, func_002B8730, self, twinkle_block_of(ctx, o), i, twinkle_reset_flag);
    }
    call(ctx, func_001EBD20, self, o, a1, a2);
}

GUEST_FUNCTION_EU(0x002BCCC0, 0x60, func_002BCCC0) {
    u32 o = arg<0>(ctx);
    if (TwinkleField::stream.get(ctx, o) != 0) {
        // The stream must leave the member's list while it still exists, so the detach comes
        // before the virtual call that disposes of it.
        call(ctx, func_002A27A0, self, TwinkleField::member.get(ctx, o), TwinkleField::stream.get(ctx, o));
        u32 stream = TwinkleField::stream.get(ctx, o);
        if (stream != 0) vcall(ctx, stream, 0, 24, self, 1u);
        // Clearing the pointer makes a second call skip the whole block.
        TwinkleField::stream.set(ctx, o, 0);
    }
    TwinkleField::count.set(ctx, o, 0);
    call(ctx, func_001EBF50, self, o);
}

// Tears the object down from the most derived level to the base. Before each of the first three
// virtual calls it installs that level's tables, so the same slot reaches that level's own
// version. The embedded members go between those calls, from the highest offset to the lowest.
GUEST_FUNCTION_EU(0x002BD190, 0x1C0, func_002BD190) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    static const u32 k_drawable[5] = {DrawableBase::vt[0].eu, DrawableBase::vt[1].eu, DrawableBase::vt[2].eu,
                                      DrawableBase::vt[3].eu, DrawableBase::vt[4].eu};
    // Only the first three entries are installed; the two zeros just fill the array to the same
    // length as the other one.
    static const u32 k_render_state[5] = {RenderStateObject::vt_blend.eu, RenderStateObject::vt_test.eu, RenderStateObject::vt_root.eu, 0, 0};
    so_drawable_tables(ctx, o, TwinkleField::vt, 5);
    vcall(ctx, o, 8, 76, self);
    so_drawable_tables(ctx, o, k_drawable, 5);
    vcall(ctx, o, 8, 76, self);
    call(ctx, func_002B27C0, self, o + 544, 0xFFFFFFFFu);
    call(ctx, func_002A28D0, self, o + 496, 0u);
    call(ctx, func_002B7AC0, self, o + 176, 0u);
    so_drawable_tables(ctx, o, k_render_state, 3);
    vcall(ctx, o, 8, 76, self);
    st<u32>(ctx, o + 160, RootObject::vt_root);
    vcall(ctx, o + 144, 16, 12, self);
    st<u32>(ctx, o + 104, TestStatePart::vt_part);
    call(ctx, func_002B13D0, self, o + 96, 0u);
    st<u32>(ctx, o + 8, BlendStatePart::vt_part);
    call(ctx, func_002B1020, self, o, 0u);
    // Only the low 16 bits count, read as signed: 1 releases the memory, while 0 and 0xFFFF (-1)
    // leave it to the caller. The address is returned in either case, as a plain value.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

}  // namespace guest
