// The small virtual methods of the factory and part classes that lie among their destructors:
// forwarders, vector setters and getters, the render-mode setters of a node drawable, constant
// results and the queueing of the transform block.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

constexpr u32 small_root = 496, small_root_table = 512;  // the RootObject of the part at +352
constexpr u32 small_colour = 464, small_block = 448, small_mode_record = 616;

// Slot `slot` of the part's RootObject, with every other argument register as it came.
void small_root_forward(GuestContext* ctx, u32 slot) {
    u32 o = arg<0>(ctx);
    u32 target = ld<u32>(ctx, ld<u32>(ctx, o + small_root_table) + slot);
    set_reg(ctx, A0, o + small_root);
    jump_ptr(ctx, target);
}

void small_mode(GuestContext* ctx, u32 mode, u32 ra) {
    call(ctx, func_002A2670, ra, ld<u32>(ctx, arg<0>(ctx) + small_mode_record), mode);
}

}  // namespace

GUEST_FUNCTION_EU(0x00189020, 0x30, func_00189020) { small_root_forward(ctx, 28); }
GUEST_FUNCTION_EU(0x00189050, 0x30, func_00189050) { small_root_forward(ctx, 32); }
GUEST_FUNCTION_EU(0x001891E0, 0x10, func_001891E0) { quad_move(ctx, arg<0>(ctx) + 992, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x001891F0, 0x20, func_001891F0) {
    u32 o = arg<0>(ctx);
    st_f(ctx, o + 1008, fmul(0.5f, arg_f<0>(ctx)));
    st_f(ctx, o + 1012, fmul(0.5f, arg_f<1>(ctx)));
}
GUEST_FUNCTION_EU(0x00189210, 0x10, func_00189210) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00189220, 0x20, func_00189220) { small_mode(ctx, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x00189240, 0x20, func_00189240) { small_mode(ctx, 0x8000, self); }
GUEST_FUNCTION_EU(0x00189260, 0x20, func_00189260) { small_mode(ctx, 0, self); }
GUEST_FUNCTION_EU(0x00189280, 0x20, func_00189280) { small_mode(ctx, 0x8002, self); }
GUEST_FUNCTION_EU(0x001892A0, 0x20, func_001892A0) { small_mode(ctx, 1, self); }
GUEST_FUNCTION_EU(0x001892C0, 0x10, func_001892C0) {}
GUEST_FUNCTION_EU(0x001892D0, 0x10, func_001892D0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001892E0, 0x20, func_001892E0) {
    call(ctx, func_0029F8B0, self, arg<0>(ctx) + small_block, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x00189300, 0x10, func_00189300) { quad_move(ctx, arg<0>(ctx) + small_colour, arg<1>(ctx)); }
// The reverse order of the setter: the result address first, the object second.
GUEST_FUNCTION_EU(0x00189310, 0x10, func_00189310) { quad_move(ctx, arg<0>(ctx), arg<1>(ctx) + small_colour); }
GUEST_FUNCTION_EU(0x00189320, 0x30, func_00189320) {
    jump_ptr(ctx, ld<u32>(ctx, ld<u32>(ctx, arg<0>(ctx) + RenderStateObject::vtable.offset) + 188));
}
// The slot's vector through a local: the result's words are set to (0, 0, 0, 1) first, then
// overwritten by the local's quadword.
GUEST_FUNCTION_EU(0x00189350, 0x50, func_00189350) {
    u32 result = arg<0>(ctx), o = arg<1>(ctx);
    Frame f(ctx, 0x30);
    u32 local = f.at(0);
    vcall_args(ctx, o, RenderStateObject::vtable.offset, 192, self, local, o);
    vector_put(ctx, result, 0.0f, 0.0f, 0.0f, 1.0f);
    st128(ctx, result & ~15u, ld128(ctx, local));
}

}  // namespace guest
