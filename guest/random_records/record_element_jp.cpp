// The Japanese release's record element: 32 bytes, with a companion drawable at +24 that the
// element creates when its record asks for one and deletes with its other members. The companion
// is a class of its own over the angle-array drawable (the character model's render member),
// which builds and destroys the levels below the companion's own.
#include "guest/random_records/random_records.h"

namespace guest {

GUEST_DECLARE_JP(func_00199AF0);                        // the angle-array drawable's constructor
GUEST_DECLARE2(func_0015A160, 0x0015A160, 0x0015AD50);  // and its destructor

namespace {

namespace RecordElementJp {
constexpr Field<u32, 24> companion;
}  // namespace RecordElementJp

// The companion's four tables and the drawable's slots the element uses (table through +16).
constexpr u32 companion_tables[4][2] = {{16, 0x004E0650}, {176, 0x004E0674}, {360, 0x004E0694}, {456, 0x004E06A8}};
constexpr u32 companion_size = 624, companion_vtable = 16, companion_slot_setup = 128;

}  // namespace

GUEST_FUNCTION_JP(0x0019AF60, 0x40, func_00199DA0) {
    u32 e = arg<0>(ctx);
    RecordElement::vtable.set(ctx, e, RecordElement::vt_base);
    RecordElement::main.set(ctx, e, 0);
    RecordElement::animation.set(ctx, e, 0);
    RecordElement::cursor.set(ctx, e, 0);
    RecordElement::attributes.set(ctx, e, 0);
    RecordElement::display.set(ctx, e, 0);
    RecordElement::vtable.set(ctx, e, RecordElement::vt_animated);
    RecordElement::animated_visual.set(ctx, e, 0);
    RecordElementJp::companion.set(ctx, e, 0);
    ret(ctx, e);
}

// The companion's destructor: its own level, then the angle-array drawable's levels.
GUEST_FUNCTION_JP(0x0019BB90, 0x1A0, func_0019BB90) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        for (const auto& t : companion_tables) st<u32>(ctx, o + t[0], t[1]);  // no poll: four tables
        vcall(ctx, o, companion_vtable, 12, self);
        set_reg(ctx, A0, o);
        set_reg(ctx, A1, flags);
        return jump(ctx, func_0015A160);
    }
    ret(ctx, 0);
}

// The companion goes after the element's word +0 is cleared and before its visual.
GUEST_FUNCTION_JP(0x0019BAE0, 0xB0, func_0019A920) {
    u32 e = arg<0>(ctx);
    delete_member(ctx, e + RecordElement::animation.offset, AnimationSet::vtable.offset, self);
    delete_member(ctx, e + RecordElement::cursor.offset, TrackCursor::vtable.offset, self);
    RecordElement::main.set(ctx, e, 0);
    delete_member(ctx, e + RecordElementJp::companion.offset, companion_vtable, self);
    delete_member(ctx, e + RecordElement::animated_visual.offset, RecordVisual::animated_vtable, self);
}

// The element's companion for its record and main object. The game's code called the new
// companion's set-up through a null object when the heap refused the block; that call is skipped.
GUEST_FUNCTION_JP(0x00199A40, 0xB0, func_00199A40) {
    u32 e = arg<0>(ctx), record = arg<1>(ctx), main = arg<2>(ctx);
    u32 c = call(ctx, func_00100670, self, companion_size);
    if (c != 0) {
        call(ctx, func_00199AF0, self, c);
        for (const auto& t : companion_tables) st<u32>(ctx, c + t[0], t[1]);  // no poll: four tables
    }
    RecordElementJp::companion.set(ctx, e, c);
    if (c == 0) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("guest", "record element %08X: the game heap has no block of %u bytes for its companion", e, companion_size);
        }
        return;
    }
    vcall(ctx, c, companion_vtable, companion_slot_setup, self, record, main, 128u, 0u);
}

}  // namespace guest
