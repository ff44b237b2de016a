// Two factory classes that keep their emitter part, a particle node drawable, on the game heap:
// the set-up creates it as an array of one element with one random parameter, the clear deletes it.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

struct HeapEmitterClass {
    u32 bytes, element_size;
    u32 ctor, dtor;
    f32 base, range;
    bool colour_only;  // the test preset that writes colour only
};

void heap_emitter_setup(GuestContext* ctx, const HeapEmitterClass& k, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, ra, o);
    u32 block = call(ctx, func_00100530, ra, k.bytes);
    u32 part = block != 0 ? call(ctx, func_00102580, ra, block, k.ctor, k.dtor, k.element_size, 1u) : 0;
    st<u32>(ctx, o + 352, part);
    f32 v = fadd(k.base, fmul(k.range, random_unit(ctx, ra)));
    // The game's code configured a null part when the allocation failed; the rest is skipped.
    if (part == 0) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("guest", "emitter part of %08X: the game heap has no block of %u bytes", o, k.bytes);
        }
        return;
    }
    call(ctx, func_001D9540, ra, ld<u32>(ctx, o + 352), 0u, v);
    call(ctx, func_001EA6C0, ra, ld<u32>(ctx, o + 352));
    if (k.colour_only) call(ctx, func_001EA460, ra, ld<u32>(ctx, o + 352) + 96);
    part_append(ctx, o, ld<u32>(ctx, o + 352), ra);
}

void heap_emitter_clear(GuestContext* ctx, u32 dtor, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001022C0, ra, ld<u32>(ctx, o + 352), dtor);
    st<u32>(ctx, o + 352, 0);
    call(ctx, func_001B56D0, ra, o);
}

void heap_emitter_message(GuestContext* ctx, u32 ra) {
    u32 o = arg<0>(ctx), code = arg<1>(ctx), data = arg<2>(ctx);
    u32 part = ld<u32>(ctx, o + 352);
    if (code == 5) {
        call(ctx, func_001D9000, ra, part, ld_f(ctx, data));
    } else if (code == 3) {
        part_slot(ctx, part, 308, ra, data);
    }
}

const HeapEmitterClass heap_emitter_ex = {1296, 1280, 0x00182F20, 0x00182B50, 60.0f, 60.0f, true};
const HeapEmitterClass heap_emitter_plain = {1280, 1264, 0x00183500, 0x00183030, 90.0f, 30.0f, false};

}  // namespace

GUEST_FUNCTION_EU(0x00182E30, 0xF0, func_00182E30) { heap_emitter_setup(ctx, heap_emitter_ex, self); }
GUEST_FUNCTION_EU(0x00183420, 0xE0, func_00183420) { heap_emitter_setup(ctx, heap_emitter_plain, self); }
GUEST_FUNCTION_EU(0x00182B10, 0x40, func_00182B10) { heap_emitter_clear(ctx, 0x00182B50, self); }
GUEST_FUNCTION_EU(0x001833E0, 0x40, func_001833E0) { heap_emitter_clear(ctx, 0x00183030, self); }
GUEST_FUNCTION_EU(0x00182AB0, 0x60, func_00182AB0) { heap_emitter_message(ctx, self); }
GUEST_FUNCTION_EU(0x00183380, 0x60, func_00183380) { heap_emitter_message(ctx, self); }

}  // namespace guest
