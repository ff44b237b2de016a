// Short virtual methods of the effect classes: matrix and vector setters, the point (0, 0, 0, 1)
// by value, two forwards to other slots and the placing of the common part's node; and the two
// value routines between positions and translation matrices.
#include "guest/root_object/root_object.h"
#include "guest/effects/effects.h"
#include "guest/release_layout.h"

namespace guest {

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node mark dirty

static void accessors_copy(GuestContext* ctx, u32 to, u32 from, u32 rows) {
    for (u32 i = 0; i < rows; ++i) {
        poll(ctx);
        st128(ctx, to + 16 * i, ld128(ctx, from + 16 * i));
    }
}

static void accessors_point(GuestContext* ctx, u32 at) {
    st_f(ctx, at, 0.0f);
    st_f(ctx, at + 4, 0.0f);
    st_f(ctx, at + 8, 0.0f);
    st_f(ctx, at + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x001DC7C0, 0x30, func_001DC7C0) { accessors_copy(ctx, arg<0>(ctx) + 1344, arg<1>(ctx), 4); }
GUEST_FUNCTION_EU(0x001DCBE0, 0x30, func_001DCBE0) { accessors_copy(ctx, arg<0>(ctx) + 320, arg<1>(ctx), 4); }
GUEST_FUNCTION_EU(0x001DCC10, 0x10, func_001DCC10) { accessors_copy(ctx, arg<0>(ctx) + 368, arg<1>(ctx), 1); }
GUEST_FUNCTION_EU(0x001DC7F0, 0x20, func_001DC7F0) { accessors_point(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001DCC20, 0x20, func_001DCC20) { accessors_point(ctx, arg<0>(ctx)); }

// A forward to another slot of the object in $a1, every argument register as received.
static void accessors_forward(GuestContext* ctx, u32 slot) {
    jump_ptr(ctx, ld<u32>(ctx, ld<u32>(ctx, arg<1>(ctx) + 8) + slot));
}
GUEST_FUNCTION_EU(0x001DC810, 0x30, func_001DC810) { accessors_forward(ctx, 352); }
GUEST_FUNCTION_EU(0x001DCC40, 0x30, func_001DCC40) { accessors_forward(ctx, 224); }

GUEST_FUNCTION_EU(0x001DD4F0, 0x70, func_001DD4F0) {
    u32 o = arg<0>(ctx), v = arg<1>(ctx);
    Frame f(ctx, 0x50);
    u32 m = f.at(0);
    call(ctx, func_002AC130, self, m);
    st128(ctx, m + 48, ld128(ctx, v));
    accessors_copy(ctx, o + 480, m, 4);
    ret(ctx, call(ctx, func_002A1E20, self, o + 480));
}

// The translation matrix of a point and a matrix's translation row: the Japanese copies at
// 0x1E1340 and 0x1E1430 are the same, over that program's static identity and its guard.
GUEST_FUNCTION2(0x001DFA10, 0xF0, 0x001E1340, 0xF0, func_001DFA10) {
    u32 result = arg<0>(ctx), v = arg<1>(ctx);
    Frame f(ctx, 176);
    static_identity_ensure(ctx, self);
    u32 local = f.at(96);
    call(ctx, func_002AC130, self, local);
    accessors_copy(ctx, local, static_identity_matrix, 4);
    st128(ctx, local + 48, ld128(ctx, v));
    call(ctx, func_002AC130, self, result);
    accessors_copy(ctx, result, local, 4);
}

GUEST_FUNCTION2(0x001DFB00, 0x20, 0x001E1430, 0x20, func_001DFB00) {
    u32 result = arg<0>(ctx);
    accessors_point(ctx, result);
    st128(ctx, result, ld128(ctx, arg<1>(ctx) + 48));
}

}  // namespace guest
