// The virtual methods of the factory classes from 0x182360 to 0x184080 that their kind and one
// table row tell: clears, set-ups, a step, message methods, a vector setter and continuation
// entries.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

constexpr u16 methods3_352[] = {352}, methods3_384[] = {384}, methods3_four[] = {352, 1552, 2752, 3392},
              methods3_three[] = {352, 1552, 2192};

}  // namespace

GUEST_FUNCTION_EU(0x00182540, 0x40, func_00182540) { factory_clear(ctx, arg<0>(ctx), methods3_352, 1, self); }
GUEST_FUNCTION_EU(0x00182870, 0x40, func_00182870) { factory_clear(ctx, arg<0>(ctx), methods3_352, 1, self); }
GUEST_FUNCTION_EU(0x00182940, 0x40, func_00182940) { factory_clear(ctx, arg<0>(ctx), methods3_352, 1, self); }
GUEST_FUNCTION_EU(0x00183740, 0x40, func_00183740) { factory_clear(ctx, arg<0>(ctx), methods3_384, 1, self); }
GUEST_FUNCTION_EU(0x00183C80, 0x40, func_00183C80) { factory_clear(ctx, arg<0>(ctx), methods3_384, 1, self); }
GUEST_FUNCTION_EU(0x00183CC0, 0x70, func_00183CC0) { factory_clear(ctx, arg<0>(ctx), methods3_four, 4, self); }
GUEST_FUNCTION_EU(0x00183E10, 0x70, func_00183E10) { factory_clear(ctx, arg<0>(ctx), methods3_four, 4, self); }
GUEST_FUNCTION_EU(0x00184020, 0x60, func_00184020) { factory_clear(ctx, arg<0>(ctx), methods3_three, 3, self); }

// The clear of the held pointer: no part is released.
GUEST_FUNCTION_EU(0x00182A40, 0x20, func_00182A40) {
    u32 o = arg<0>(ctx);
    st<u32>(ctx, o + 2160, 0);
    call(ctx, func_001B56D0, self, o);
}

GUEST_FUNCTION_EU(0x00182580, 0x40, func_00182580) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001D76C0, self, o + 352);
    part_append(ctx, o, o + 352, self);
}

GUEST_FUNCTION_EU(0x001825C0, 0x30, func_001825C0) {
    ctx->fpr[12] = fmul(2.0f, arg_f<0>(ctx));
    jump(ctx, func_001B5170);
}

GUEST_FUNCTION_EU(0x001828B0, 0x50, func_001828B0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    part_slot(ctx, o + 352, 288, self, 40.0f);
    part_append(ctx, o, o + 352, self);
}

GUEST_FUNCTION_EU(0x00182900, 0x40, func_00182900) {
    u32 o = arg<0>(ctx);
    if (arg<1>(ctx) == 1) vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_release, self);
}

GUEST_FUNCTION_EU(0x00182980, 0x40, func_00182980) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001D8550, self, o + 352);
    part_append(ctx, o, o + 352, self);
}

// Entered at +0x40, its code-3 call: $a0 = the held part, $t9 = its table, its 16-byte frame open
// with $ra at +0.
GUEST_FUNCTION_EU(0x001829C0, 0x70, func_001829C0) {
    if (entry == self + 0x40) {
        call_ptr(ctx, ld<u32>(ctx, reg(ctx, T9) + 300), self, arg<0>(ctx), arg<2>(ctx));
        static constexpr SavedRegister saved[] = {{RA, 0, false}};
        frame_leave(ctx, 16, saved, 1);
        return;
    }
    u32 o = arg<0>(ctx), code = arg<1>(ctx), data = arg<2>(ctx);
    u32 held = ld<u32>(ctx, o + 2160);
    if (code == 5) {
        quad_move(ctx, held + 1776, data);
    } else if (code == 3) {
        part_slot(ctx, held, 300, self, data);
    } else if (code == 7) {
        quad_move(ctx, held + 1792, data);
    }
}
GUEST_ENTRY_EU(0x00182A00, func_001829C0);

GUEST_FUNCTION_EU(0x00182A30, 0x10, func_00182A30) { quad_move(ctx, arg<0>(ctx) + 1760, arg<1>(ctx)); }

// The part's address as a base-class conversion: 0 for a null object.
GUEST_FUNCTION_EU(0x00182A60, 0x50, func_00182A60) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    u32 p = o != 0 ? o + 352 : 0;
    st<u32>(ctx, o + 2160, p);
    call(ctx, func_001D8B10, self, p, 120.0f);
    part_append(ctx, o, ld<u32>(ctx, o + 2160), self);
}

GUEST_FUNCTION_EU(0x00183780, 0x40, func_00183780) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    common_part_setup(ctx, o, 384, 16, self);
}

}  // namespace guest
