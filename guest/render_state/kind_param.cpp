// KindParam: a 16-byte value with a kind; kinds 1 and 2 add a vector and a float. Applied to the
// engine's LightSet as its ambient colour (kind 0), a directional light (1) or a point light (2).
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_002B3190);
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);
GUEST_DECLARE_EU(func_002B3140);
GUEST_DECLARE_EU(func_002B30A0);
GUEST_DECLARE_EU(func_002B2FE0);

namespace {
// The apply operations continue in the LightSet's own with the arguments exchanged.
KV_INLINE void kind_param_apply(GuestContext* ctx, GuestFunction light_set_operation) {
    // Both registers are read before either is written, because A0 still holds param on entry;
    // storing block first would lose it.
    u32 param = arg<0>(ctx), block = arg<1>(ctx);
    set_reg(ctx, A0, block);
    set_reg(ctx, A1, param);
    jump(ctx, light_set_operation);
}
}  // namespace

// The innermost constructor: it copies the 16-byte value and leaves kind at -1, which stands until
// a derived constructor stores its own number. Like the other constructors, it returns param.
GUEST_FUNCTION_EU(0x002B3190, 0x30, func_002B3190) {
    u32 param = arg<0>(ctx);
    rs_copy_qword(ctx, param + KindParam::value, arg<1>(ctx));
    KindParam::kind.set(ctx, param, -1);
    KindParam::table.set(ctx, param, rs_kind_param_base_table);
    ret(ctx, param);
}

// The base constructor has to run first, since it stores kind -1 and the base table, which would
// otherwise overwrite the kind 0 and table written here.
GUEST_FUNCTION2(0x002B3100, 0x40, 0x002B6050, 0x40, func_002B3100) {
    u32 param = arg<0>(ctx);
    call(ctx, func_002B3190, self, param, arg<1>(ctx));
    KindParam::kind.set(ctx, param, 0);
    KindParam::table.set(ctx, param, eu_data(ctx, rs_kind_param0_table, "kind-0 KindParam table"));
    ret(ctx, param);
}

// The vector address is taken before the nested call, which loads the argument registers with its
// own values. The call leaves kind 0 and its table behind, and both are then replaced.
GUEST_FUNCTION2(0x002B3040, 0x50, 0x002B5F90, 0x50, func_002B3040) {
    u32 param = arg<0>(ctx), vector = arg<2>(ctx);
    call(ctx, func_002B3100, self, param, arg<1>(ctx));
    KindParam::table.set(ctx, param, eu_data(ctx, rs_kind_param1_table, "kind-1 KindParam table"));
    KindParam::kind.set(ctx, param, 1);
    rs_copy_qword(ctx, param + KindParam::vector, vector);
    ret(ctx, param);
}

// Building a kind-2 value passes through the whole chain, so kind goes -1, 0, 1, 2 and the table
// changes at each step. The float is read first because the nested calls may reuse its register.
GUEST_FUNCTION_EU(0x002B3230, 0x50, func_002B3230) {
    u32 param = arg<0>(ctx);
    f32 scalar = arg_f<0>(ctx);
    call(ctx, func_002B3040, self, param, arg<1>(ctx), arg<2>(ctx));
    KindParam::table.set(ctx, param, rs_kind_param2_table);
    KindParam::scalar.set(ctx, param, scalar);
    KindParam::kind.set(ctx, param, 2);
    ret(ctx, param);
}

// The four destructors mirror the constructors: kind 2 names kind 1's destructor as its base, kind
// 1 names kind 0's, kind 0 names this one, and this one passes nullptr to end the chain.
GUEST_FUNCTION_EU(0x002B3140, 0x50, func_002B3140) { rs_destroy(ctx, KindParam::table.offset, rs_kind_param_base_table, nullptr, self); }
GUEST_FUNCTION_EU(0x002B30A0, 0x60, func_002B30A0) { rs_destroy(ctx, KindParam::table.offset, rs_kind_param0_table, func_002B3140, self); }
GUEST_FUNCTION_EU(0x002B2FE0, 0x60, func_002B2FE0) { rs_destroy(ctx, KindParam::table.offset, rs_kind_param1_table, func_002B30A0, self); }
GUEST_FUNCTION_EU(0x002B31D0, 0x60, func_002B31D0) { rs_destroy(ctx, KindParam::table.offset, rs_kind_param2_table, func_002B2FE0, self); }

GUEST_FUNCTION_EU(0x002B3090, 0x10, func_002B3090) { kind_param_apply(ctx, func_002A5850); }  // value: ambient
GUEST_FUNCTION_EU(0x002B2FD0, 0x10, func_002B2FD0) { kind_param_apply(ctx, func_002A57C0); }  // directional
GUEST_FUNCTION_EU(0x002B31C0, 0x10, func_002B31C0) { kind_param_apply(ctx, func_002A5740); }  // point light

}  // namespace guest
