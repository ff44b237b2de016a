// The occlusion glow: a camera-facing glow whose brightness rises while the depth read back under
// its centre, one frame late, shows the centre in front of the scene, and falls otherwise.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE(func_001023D0);     // in-place array construction
GUEST_DECLARE_EU(func_0015D2C0);  // depth readback: initialise
GUEST_DECLARE_EU(func_0015D230);  // request a pixel's depth
GUEST_DECLARE_EU(func_0015D1F0);  // the last request's depth
GUEST_DECLARE_EU(func_001EA460);  // test-state preset
GUEST_DECLARE_EU(func_001ED330);  // camera-facing draw pass
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product A x B
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE_EU(func_002BF930);  // screen width
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE_EU(func_002BF920);  // screen height
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height for the video mode

namespace {
namespace OG = OcclusionGlow;
namespace OGE = SpriteElementSlots;

f32 glow_query(GuestContext* ctx, GuestFunction query, u32 ra) {
    call(ctx, query, ra);
    return ret_f_of(ctx);
}

// A screen coordinate truncated to an integer and back, as the comparisons take it.
f32 glow_trunc(f32 v) { return cvt_s_w(cvt_w_s(v)); }

}  // namespace

GUEST_FUNCTION_EU(0x001CD610, 0x30, func_001CD610) {
    u32 slot = arg<0>(ctx);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, slot + k, 0);  // no poll: four words
    st<u16>(ctx, slot + 16, 0);
    st<u32>(ctx, slot + 20, OG::slot_vt);
    ret(ctx, slot);
}

GUEST_FUNCTION_EU(0x001CD470, 0x1A0, func_001CD470) {
    u32 obj = arg<0>(ctx), colour = arg<1>(ctx), w0 = arg<2>(ctx), w1 = arg<3>(ctx), w2 = arg<4>(ctx), w3 = arg<5>(ctx);
    f32 value = arg_f<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    OG::value.set(ctx, obj, value);
    st128(ctx, obj + OG::colour, ld128(ctx, colour));
    u32 e = obj + OG::element_part;
    OG::element.set(ctx, obj, e);
    vcall(ctx, e, 0, OGE::slot_init, self);
    Frame f(ctx, 0x10);
    u32 half = f.at(0);
    element_vector(ctx, half, 0.5f, 0.5f, 0.5f, 0.5f);
    vcall(ctx, e, 0, OGE::slot_colour, self, half);
    vcall(ctx, e, 0, OGE::slot_size, self, 1.0f, 1.0f);
    vcall(ctx, e, 0, OGE::slot_cell, self, w0, w1, w2, w3);
    vcall(ctx, e, 0, OGE::slot_commit, self);
    call(ctx, func_002A27F0, self, OG::render_owner.get(ctx, obj), e);
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, self, obj + OG::colour);
    call(ctx, func_001EA460, self, obj + 96);
    // The draw step reads back through it every frame: it must exist.
    u32 readback = pe_alloc_checked(ctx, func_00100670, OG::readback_size, self, "func_001CD470");
    st<u32>(ctx, readback + 52, OG::readback_vt);
    call(ctx, func_001023D0, self, readback, 0x001CD610u, OG::slot_dtor, 24u, 2u);
    st<u8>(ctx, readback + 48, 0);
    OG::readback.set(ctx, obj, readback);
    call(ctx, func_0015D2C0, self, readback);
    OG::expected.set(ctx, obj, 0);
    st<u32>(ctx, obj + OG::expected.offset + 4, 0);
    OG::slot.set(ctx, obj, 0);
    OG::brightness.set(ctx, obj, 0.0f);
}

GUEST_FUNCTION_EU(0x001CD000, 0x400, func_001CD000) {
    u32 obj = arg<0>(ctx), c = arg<1>(ctx), proj = arg<2>(ctx);
    f32 cx = fdiv(glow_query(ctx, func_002BF930, self), 2.0f), cy = fdiv(glow_query(ctx, func_002BF920, self), 2.0f);
    f32 wd = glow_query(ctx, func_002BF9A0, self), ht = glow_query(ctx, func_002BF970, self);
    if (OG::skip.get(ctx, obj) != 0) return;
    Frame f(ctx, 0x70);
    u32 m = f.at(0), origin = f.at(64), p = f.at(80), colour = f.at(96);
    call(ctx, func_002ABB90, self, m, obj + ParticleEmitter::world_matrix, proj);
    element_vector(ctx, origin, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002ACE80, self, p, origin, m);
    f32 x = ld_f(ctx, p), y = ld_f(ctx, p + 4), z = ld_f(ctx, p + 8), w = ld_f(ctx, p + 12);
    f32 sx = fadd(fsub(fdiv(x, w), 2048.0f), cx), sy = fadd(fsub(fdiv(y, w), 2048.0f), cy), zs = fdiv(z, w);
    f32 tx = glow_trunc(sx), ty = glow_trunc(sy);
    u32 k = OG::slot.get(ctx, obj), readback = OG::readback.get(ctx, obj);
    bool on_screen = 0.0f <= tx && tx < wd && 0.0f <= ty && ty < ht;
    if (w > 0.0f && fneg(wd) <= tx && tx < fmul(2.0f, wd) && fneg(ht) <= ty && ty < fmul(2.0f, ht)) {
        u32 d = call(ctx, func_0015D1F0, self, readback);
        u32 expected = ld<u32>(ctx, obj + OG::expected.offset + 4 * (k ^ 1));
        // A read depth of 0 counts as hidden.
        bool visible = d != 0 && (f32)expected >= (f32)d && on_screen;
        f32 b = OG::brightness.get(ctx, obj);
        b = visible ? fadd(b, 0.1f) : fsub(b, 0.1f);
        if (b > 1.0f) b = 1.0f;
        if (b < 0.0f) b = 0.0f;
        OG::brightness.set(ctx, obj, b);
        st128(ctx, colour, ld128(ctx, obj + OG::colour));
        st_f(ctx, colour + 12, fmul(0.5f, b));
        vcall(ctx, obj, 8, ParticleEmitter::slot_colour, self, colour);
        call(ctx, func_001ED330, self, obj, c, proj);
    } else {
        OG::brightness.set(ctx, obj, 0.0f);
    }
    u32 px = 0, py = 0, depth = 0;
    if (zs > 0.0f && on_screen) {
        px = (u32)cvt_w_s(sx) & 0xFFFF;
        py = (u32)cvt_w_s(sy) & 0xFFFF;
        depth = (u32)cvt_w_s(zs);
    }
    call(ctx, func_0015D230, self, readback, c, px, py);
    st<u32>(ctx, obj + OG::expected.offset + 4 * k, depth);
    OG::slot.set(ctx, obj, k ^ 1);
}

GUEST_FUNCTION_EU(0x001CD400, 0x70, func_001CD400) {
    u32 obj = arg<0>(ctx);
    if (u32 readback = OG::readback.get(ctx, obj)) {
        vcall(ctx, readback, 52, 8, self, 1u);
        OG::readback.set(ctx, obj, 0);
    }
    sprite_part_release(ctx, obj, OG::element.offset, self);
}

}  // namespace guest
