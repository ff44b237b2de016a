// Named nodes: transform nodes with a name, a link to a parent NamedNode and a rest matrix; the
// resets to the rest pose and the inverse of the accumulated rest or local transform.
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE_EU(func_00142720);
GUEST_DECLARE_EU(func_00142920);

namespace {
void named_copy(GuestContext* ctx, u32 dst, u32 src) {
    for (u32 i = 0; i < 4; ++i) st_vec(ctx, dst + 16 * i, ld_vec(ctx, src + 16 * i));  // no poll: four rows
}

// Levels of the inverse chains that this guest thread is inside, the level of the node the
// innermost one is at: each level is the chain's own call for the parent, and a record whose
// parent links loop would recurse for ever.
thread_local u32 named_chain_depth;

// inverse(matrix at `offset` of the chain) x M, up the parent links.
void named_inverse_chain(GuestContext* ctx, u32 offset, GuestFunction self_fn, u32 self) {
    u32 out = arg<0>(ctx), n = arg<1>(ctx), m = arg<2>(ctx);
    Frame f(ctx, 0xC0);
    u32 a = f.at(0), b = f.at(0x40), o = f.at(0x80);
    named_copy(ctx, a, n + offset);
    call(ctx, func_002ABA40, self, a);
    call(ctx, func_002ABB90, self, b, a, m);
    u32 p = NamedNode::named_parent.get(ctx, n);
    if (p != 0) {
        if (named_chain_depth >= node_depth_limit) node_too_deep(ctx, "inverse chain", n, "above");
        ++named_chain_depth;
        call(ctx, self_fn, self, o, p, b);
        --named_chain_depth;
        named_copy(ctx, b, o);
    }
    call(ctx, func_002AC130, self, o);
    named_copy(ctx, o, b);
    named_copy(ctx, out, o);
}

void named_from_identity(GuestContext* ctx, GuestFunction chain, u32 self) {
    u32 out = arg<0>(ctx), n = arg<1>(ctx);
    static_identity_ensure(ctx, self);
    Frame f(ctx, 0x40);
    named_copy(ctx, f.at(0), static_identity_matrix);
    call(ctx, chain, self, out, n, f.at(0));
}
}  // namespace

GUEST_FUNCTION_EU(0x00142D70, 0x50, func_00142D70) {
    u32 n = arg<0>(ctx);
    call(ctx, func_00240AE0, self, n);
    Node::vtable.set(ctx, n, NamedNode::vt_named_node);
    NamedNode::named_parent.set(ctx, n, 0);
    call(ctx, func_002AC130, self, n + NamedNode::rest);
    st<u8>(ctx, n + 272, 0);
    st<u8>(ctx, n + NamedNode::name, 0);
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x00142D00, 0x70, func_00142D00) {
    u32 n = arg<0>(ctx), flag = arg<1>(ctx);
    if (n != 0) {
        Node::vtable.set(ctx, n, NamedNode::vt_named_node);
        call(ctx, func_00240890, self, n, 0u);
        call(ctx, func_002409D0, self, n, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, n);
    }
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x00142DC0, 0x10, func_00142DC0) {}

GUEST_FUNCTION_EU(0x00142C80, 0x50, func_00142C80) { call(ctx, strcpy, self, arg<0>(ctx) + NamedNode::name, arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x00142C50, 0x30, func_00142C50) {
    ret(ctx, call(ctx, strncmp, self, arg<0>(ctx) + NamedNode::name, arg<1>(ctx), 32u) == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00142CD0, 0x30, func_00142CD0) {
    u32 n = arg<0>(ctx), parent = arg<1>(ctx);
    u32 before = NamedNode::named_parent.get(ctx, n);
    NamedNode::named_parent.set(ctx, n, parent);
    call(ctx, func_00240980, self, parent, n);
    // The hierarchy keeps the node where it was when the parent is the node itself or lies below
    // it; the named link goes back with it, or the inverse chains would follow it round for ever.
    if (Node::parent.get(ctx, n) != parent) NamedNode::named_parent.set(ctx, n, before);
}

GUEST_FUNCTION_EU(0x00142C10, 0x40, func_00142C10) {
    u32 n = arg<0>(ctx);
    named_copy(ctx, n, n + NamedNode::rest);
    call(ctx, func_002A1E20, self, n);
}

GUEST_FUNCTION_EU(0x00142BA0, 0x70, func_00142BA0) {
    u32 n = arg<0>(ctx);
    call(ctx, func_002A1E20, self, n);
    for (u32 i = 0; i < 9; ++i) {  // no poll: nine elements
        u32 at = 16 * (i / 3) + 4 * (i % 3);
        st<u32>(ctx, n + at, ld<u32>(ctx, n + NamedNode::rest + at));
    }
}

GUEST_FUNCTION_EU(0x00142B60, 0x40, func_00142B60) {
    u32 n = arg<0>(ctx);
    Vec4 row = ld_vec(ctx, n + NamedNode::rest + 48);
    call(ctx, func_002A1E20, self, n);
    st_vec(ctx, n + 48, row);
}

GUEST_FUNCTION_EU(0x00142A50, 0x110, func_00142A50) {
    u32 n = arg<0>(ctx);
    static_identity_ensure(ctx, self);
    Frame f(ctx, 0x90);
    u32 copy = f.at(0), s = f.at(0x40), v = f.at(0x80);
    named_copy(ctx, copy, static_identity_matrix);
    st<u32>(ctx, v, ld<u32>(ctx, copy + 0));
    st<u32>(ctx, v + 4, ld<u32>(ctx, copy + 20));
    st<u32>(ctx, v + 8, ld<u32>(ctx, copy + 40));
    call(ctx, func_002A1E20, self, n);
    call(ctx, func_002AC130, self, s);
    call(ctx, func_002ABC40, self, s, v);
    call(ctx, func_00106578, self, n, n, s);
}

GUEST_FUNCTION_EU(0x00142720, 0x130, func_00142720) { named_inverse_chain(ctx, NamedNode::rest, func_00142720, self); }
GUEST_FUNCTION_EU(0x00142920, 0x130, func_00142920) { named_inverse_chain(ctx, 0, func_00142920, self); }
GUEST_FUNCTION2(0x00142650, 0xD0, 0x00142830, 0xD0, func_00142650) { named_from_identity(ctx, func_00142720, self); }
GUEST_FUNCTION_EU(0x00142850, 0xD0, func_00142850) { named_from_identity(ctx, func_00142920, self); }

// ---- WindowLayout ----------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00144CE0, 0x10, func_00144CE0) {
    st<u8>(ctx, arg<0>(ctx), ld<u8>(ctx, arg<1>(ctx)));
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x00144CF0, 0x30, func_00144CF0) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx);
    u32 w[4] = {ld<u32>(ctx, s), ld<u32>(ctx, s + 4), ld<u32>(ctx, s + 8), ld<u32>(ctx, s + 12)};
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, d + 4 * i, w[i]);  // no poll: four words
    ret(ctx, d);
}

GUEST_FUNCTION_EU(0x00144EA0, 0x40, func_00144EA0) {
    u32 r = arg<0>(ctx);
    st<u8>(ctx, r + 36, 0);
    st<s16>(ctx, r + 38, 0);
    const f32 defaults[6] = {0.0f, 0.0f, 100.0f, 2.0f, 5.0f, u2f(0x3DCCCCCDu)};
    for (u32 i = 0; i < 6; ++i) st_f(ctx, r + 40 + 4 * i, defaults[i]);  // no poll: six floats
}

namespace {
// far = (far - near) + new near, then near = new near.
void window_move(GuestContext* ctx, u32 r, u32 near_at, u32 far_at, f32 to) {
    st_f(ctx, r + far_at, fadd(fsub(ld_f(ctx, r + far_at), ld_f(ctx, r + near_at)), to));
    st_f(ctx, r + near_at, to);
}
}  // namespace

GUEST_FUNCTION_EU(0x00144EE0, 0x90, func_00144EE0) {
    u32 r = arg<0>(ctx);
    f32 x = arg_f<0>(ctx);
    f32 t = ld_f(ctx, r + 4);
    window_move(ctx, r, 0, 8, x);
    window_move(ctx, r, 4, 12, t);
    window_move(ctx, r, 20, 28, x);
    window_move(ctx, r, 24, 32, t);
    vcall(ctx, r, 96, 12, self);
}

GUEST_FUNCTION_EU(0x00144F80, 0x90, func_00144F80) {
    u32 r = arg<0>(ctx);
    f32 y = arg_f<0>(ctx);
    window_move(ctx, r, 0, 8, ld_f(ctx, r + 0));
    window_move(ctx, r, 4, 12, y);
    window_move(ctx, r, 20, 28, ld_f(ctx, r + 20));
    window_move(ctx, r, 24, 32, y);
    vcall(ctx, r, 96, 16, self);
}

GUEST_FUNCTION_EU(0x00145020, 0x30, func_00145020) {
    u32 r = arg<0>(ctx);
    st_f(ctx, r + 16, arg_f<0>(ctx));
    vcall(ctx, r, 96, 20, self);
}

GUEST_FUNCTION_EU(0x00144F70, 0x10, func_00144F70) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00145010, 0x10, func_00145010) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 4)); }
GUEST_FUNCTION_EU(0x00145050, 0x10, func_00145050) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 16)); }
GUEST_FUNCTION_EU(0x00145060, 0x10, func_00145060) {
    ctx->fpr[0] = ld_f(ctx, arg<0>(ctx));
    ctx->fpr[1] = ld_f(ctx, arg<0>(ctx) + 8);
}
GUEST_FUNCTION_EU(0x00145070, 0x10, func_00145070) {
    ctx->fpr[0] = ld_f(ctx, arg<0>(ctx) + 4);
    ctx->fpr[1] = ld_f(ctx, arg<0>(ctx) + 12);
}

}  // namespace guest
