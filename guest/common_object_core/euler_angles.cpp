// A rotation matrix turned into the three Euler angles of one of six axis orders. The main entry
// sets up its frame and dispatches through the jump table of guest data at 0x4A9040 to one of six
// variants, each an entry point of its own inside the function; every variant ends in the main
// entry's store of the result and its epilogue.
#include "guest/common_object_core/common_object_core.h"
#include "guest/libc/libc.h"

namespace guest {

namespace {

constexpr u32 euler_jump_table = 0x004A9040;
constexpr f32 euler_pi = 3.1415927f;  // 0x40490FDB

// The main entry's 64-byte frame: the local result L at +0, $s0 (the matrix) at +16, $s1 (the
// result address) at +32, $ra at +48.
constexpr u32 euler_frame = 64;
constexpr SavedRegister euler_saved[] = {{RA, 48, false}, {S1, 32, true}, {S0, 16, true}};

struct EulerVariant {
    u32 offset;
    u8 p, q, into1;  // a1 = atan2f(m[p], m[q]) into component into1
    u8 s, into2;     // a2 = -asinf(m[s]) into component into2
    u8 t, into3;     // a3 = asinf(m[t] / cos a2) into component into3
    u8 u;            // a3 = pi - a3 when m[u] < 0
};
// Matrix elements as 4 * row + column.
constexpr EulerVariant euler_variants[6] = {
    {0x50, 1, 0, 2, 2, 1, 6, 0, 10},   {0xD8, 2, 0, 1, 1, 2, 9, 0, 5},   {0x160, 4, 5, 2, 6, 0, 2, 1, 10},
    {0x1E8, 6, 5, 0, 4, 2, 8, 1, 0},   {0x270, 8, 10, 1, 9, 0, 1, 2, 5}, {0x2F8, 9, 10, 0, 8, 1, 4, 2, 0},
};

f32 euler_element(GuestContext* ctx, u32 m, u32 i) { return ld_f(ctx, m + 4 * i); }

// Step 4 and the epilogue: the result word by word, then L over it with one 128-bit store.
void euler_finish(GuestContext* ctx) {
    u32 sp = reg(ctx, SP), out = reg(ctx, S1);
    st_f(ctx, out, 0.0f);
    st_f(ctx, out + 4, 0.0f);
    st_f(ctx, out + 8, 0.0f);
    st_f(ctx, out + 12, 1.0f);
    st128(ctx, out, ld128(ctx, sp));
    frame_leave(ctx, euler_frame, euler_saved, 3);
}

void euler_variant(GuestContext* ctx, const EulerVariant& v, u32 ra) {
    u32 l = reg(ctx, SP), m = reg(ctx, S0);
    call(ctx, atan2f, ra, euler_element(ctx, m, v.p), euler_element(ctx, m, v.q));
    st_f(ctx, l + 4 * v.into1, ret_f_of(ctx));
    call(ctx, asinf, ra, euler_element(ctx, m, v.s));
    f32 a2 = fneg(ret_f_of(ctx));
    st_f(ctx, l + 4 * v.into2, a2);
    call(ctx, cosf, ra, a2);
    f32 k = ret_f_of(ctx);
    if (k != 0.0f) {
        call(ctx, asinf, ra, fdiv(euler_element(ctx, m, v.t), k));
        f32 a3 = ret_f_of(ctx);
        if (euler_element(ctx, m, v.u) < 0.0f) a3 = fsub(euler_pi, a3);
        st_f(ctx, l + 4 * v.into3, a3);
    }
    euler_finish(ctx);
}

}  // namespace

GUEST_FUNCTION_EU(0x001E9970, 0x3B0, func_001E9970) {
    for (const EulerVariant& v : euler_variants) {  // no poll: six host records
        if (entry == self + v.offset) return euler_variant(ctx, v, self);
    }
    u32 out = arg<0>(ctx), m = arg<1>(ctx), order = arg<2>(ctx);
    set_reg64(ctx, SP, reg64(ctx, SP) - euler_frame);
    u32 sp = reg(ctx, SP);
    st128(ctx, sp + 16, ctx->gpr[S0]);
    st128(ctx, sp + 32, ctx->gpr[S1]);
    st<u64>(ctx, sp + 48, reg64(ctx, RA));
    set_reg(ctx, S0, m);
    set_reg(ctx, S1, out);
    st128(ctx, sp, u128{0, (u64)0x3F800000 << 32});
    if (order >= 6) return euler_finish(ctx);
    jump_ptr(ctx, ld<u32>(ctx, euler_jump_table + 4 * order));
}
GUEST_ENTRY_EU(0x001E99C0, func_001E9970);
GUEST_ENTRY_EU(0x001E9A48, func_001E9970);
GUEST_ENTRY_EU(0x001E9AD0, func_001E9970);
GUEST_ENTRY_EU(0x001E9B58, func_001E9970);
GUEST_ENTRY_EU(0x001E9BE0, func_001E9970);
GUEST_ENTRY_EU(0x001E9C68, func_001E9970);

}  // namespace guest
