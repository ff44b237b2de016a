// The model sparkle: small additive sprites bound to the joints of a screen object's skinned
// model. Its object methods, its point builder and its per-frame update.
#include "guest/engine/engine.h"
#include "guest/scene_updaters/scene_updaters.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE_JP(func_0019BB90);  // the record companion's destructor
GUEST_DECLARE(memcpy, 0x00127218);
GUEST_DECLARE(fmodf, 0x0011F8C8);
GUEST_DECLARE_EU(func_002B7F10);  // drawable: engine object
GUEST_DECLARE2(func_002B7C20, 0x002B7C20, 0x002BAB70);  // drawable: bind colour record
GUEST_DECLARE_EU(func_002B7BE0);  // drawable: remove item
GUEST_DECLARE_EU(func_002B7C00);  // drawable: add item
GUEST_DECLARE_EU(func_002B7C30);  // drawable: base draw
GUEST_DECLARE_EU(func_002B7D70);  // drawable: base attach
GUEST_DECLARE_EU(func_002B7CC0);  // drawable: base detach
GUEST_DECLARE_EU(func_001EA710);  // additive blend preset
GUEST_DECLARE_EU(func_001EA4D0);  // test preset
GUEST_DECLARE_EU(func_002B8160);  // sprite mesh stream
GUEST_DECLARE_EU(func_002B8BB0);  // block writes: position
GUEST_DECLARE_EU(func_002B88F0);  // corner offsets
GUEST_DECLARE_EU(func_002B8620);  // rotation
GUEST_DECLARE_EU(func_002B8820);  // texture rectangle
GUEST_DECLARE_EU(func_002B8A90);  // colour
GUEST_DECLARE_EU(func_002B8730);  // show flag
GUEST_DECLARE_EU(func_00240980);  // node: add child
GUEST_DECLARE_EU(func_00240930);  // node: remove child
GUEST_DECLARE_EU(func_002A3210);  // draw owner: remove entry
GUEST_DECLARE_EU(func_002AAE30);  // pointer array: entry
GUEST_DECLARE2(func_0015A160, 0x0015A160, 0x0015AD50);  // ModelSparkle destructor
GUEST_DECLARE2(func_0013FEC0, 0x0013FEC0, 0x001400A0);  // model data
GUEST_DECLARE_EU(func_00156730);  // part primitive count
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // joint by name
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // Matrix4 default constructor
GUEST_DECLARE2(func_00142650, 0x00142650, 0x00142830);  // model space to joint space
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random
GUEST_DECLARE2(func_00231770, 0x00231770, 0x002341E0);
GUEST_DECLARE_EU(func_00232580);
GUEST_DECLARE2(func_002326D0, 0x002326D0, 0x002354D0);
GUEST_DECLARE_EU(func_002319F0);
GUEST_DECLARE_EU(func_00231A60);

namespace {
namespace S = ModelSparkle;
namespace P = SparklePoint;

constexpr u32 sparkle_show_flag = 0x004FFC3C;

// An array of count points that the sparkle writes at once: a failed allocation ends here.
u32 sparkle_new_points(GuestContext* ctx, u32 count, u32 ra, const char* who) {
    u32 bytes = count * P::size_of + 16;
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "%s: the game heap has no block of %u bytes for the sparkle points", who, bytes);
    return call(ctx, func_00102580, ra, block, rel(0x00231770u, 0x002341E0u), 0u, P::size_of, count);
}

void sparkle_presets(GuestContext* ctx, u32 obj, u32 ra) {
    call(ctx, func_001EA710, ra, obj + 352);
    call(ctx, func_001EA4D0, ra, obj + 448);
}

u32 sparkle_draw_owner(GuestContext* ctx, u32 owner, u32 ra) {
    return owner != 0 ? owner : SystemObject::root_node.get(ctx, call(ctx, func_00139590, ra));
}

f32 sparkle_random(GuestContext* ctx, u32 ra) { return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f); }

}  // namespace

GUEST_FUNCTION2(0x00231770, 0x200, 0x002341E0, 0x200, func_00231770) {
    u32 p = arg<0>(ctx);
    for (u32 v = 0; v < 64; v += 16) {  // no poll: four vectors
        st_f(ctx, p + v, 0.0f);
        st_f(ctx, p + v + 4, 0.0f);
        st_f(ctx, p + v + 8, 0.0f);
        st_f(ctx, p + v + 12, 1.0f);
    }
    ret(ctx, p);
}

// The initialisation; the Japanese one reaches the point builder through the object's slot +120.
static void sparkle_init(GuestContext* ctx, bool jp, u32 self) {
    u32 obj = arg<0>(ctx), model = arg<1>(ctx), owner = arg<2>(ctx);
    u16 count = (u16)arg<3>(ctx);
    u8 flag = (u8)arg<4>(ctx);
    call(ctx, func_002B7F10, self, obj);
    S::max_points.set(ctx, obj, count);
    u32 built = jp ? vcall(ctx, obj, 16, 120, self, model, owner, (u32)flag)
                   : call(ctx, func_002326D0, self, obj, model, owner, (u32)flag);
    if (built == 0) return ret(ctx, 0);
    call(ctx, func_00232580, self, obj);
    sparkle_presets(ctx, obj, self);
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x00232F30, 0xA0, func_00232F30) { sparkle_init(ctx, false, self); }
GUEST_FUNCTION_JP(0x00235D50, 0xA0, func_00232F30) { sparkle_init(ctx, true, self); }

GUEST_FUNCTION_EU(0x00231670, 0x100, func_00231670) {
    u32 obj = arg<0>(ctx), source = arg<1>(ctx), owner = arg<2>(ctx);
    S::copied.set(ctx, obj, 1);
    call(ctx, func_002B7F10, self, obj);
    S::owner.set(ctx, obj, owner);
    S::max_points.set(ctx, obj, S::max_points.get(ctx, source));
    S::point_count.set(ctx, obj, S::point_count.get(ctx, source));
    u32 n = S::point_count.get(ctx, obj);
    S::points.set(ctx, obj, sparkle_new_points(ctx, n, self, "sparkle copy"));
    call(ctx, memcpy, self, S::points.get(ctx, obj), S::points.get(ctx, source), n * P::size_of);
    call(ctx, func_00232580, self, obj);
    call(ctx, func_002B7C20, self, obj, RenderNodeDrawable::source.get(ctx, source));
    sparkle_presets(ctx, obj, self);
}

GUEST_FUNCTION_EU(0x00231970, 0x80, func_00231970) {
    u32 obj = arg<0>(ctx);
    RenderNodeDrawable::source.set(ctx, obj, 0);
    S::owner.set(ctx, obj, 0);
    if (u32 mesh = S::mesh.get(ctx, obj)) {
        call(ctx, func_002B7BE0, self, obj, mesh);
        vcall(ctx, mesh, 0, 24, self, 1u);
        S::mesh.set(ctx, obj, 0);
    }
    if (u32 points = S::points.get(ctx, obj)) {
        call(ctx, func_00100430, self, points - 16);
        S::points.set(ctx, obj, 0);
    }
    S::max_points.set(ctx, obj, 0);
    S::point_count.set(ctx, obj, 0);
    S::copied.set(ctx, obj, 0);
}

GUEST_FUNCTION_EU(0x00232580, 0x150, func_00232580) {
    u32 obj = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 n = S::point_count.get(ctx, obj);
    // The mesh is built and written at once: a failed allocation ends here.
    u32 mesh = scene_alloc_checked(ctx, 144, self, "sparkle mesh set-up (sprite mesh)");
    call(ctx, func_002B8160, self, mesh, n);
    S::mesh.set(ctx, obj, mesh);
    vcall(ctx, mesh, 0, 12, self, 88u);
    u32 block = mesh + 112, v = f.at(0), word = f.at(0x10), rect = f.at(0x20);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, v + k, 0);  // no poll: a zero vector
    const f32 tex[4] = {0.564453125f, 0.095703125f, 0.685546875f, 0.216796875f};
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, func_002B8BB0, self, block, i, v);
        st<u32>(ctx, word, 0x80FFFFFFu);
        call(ctx, func_002B8A90, self, block, i, word);
        st_f(ctx, word, 0.1f);
        st_f(ctx, word + 4, 0.1f);
        call(ctx, func_002B88F0, self, block, i, word);
        for (u32 k = 0; k < 4; ++k) st_f(ctx, rect + 4 * k, tex[k]);  // no poll: four floats
        call(ctx, func_002B8820, self, block, i, rect);
        call(ctx, func_002B8730, self, block, i, sparkle_show_flag);
    }
    call(ctx, func_002B7C00, self, obj, mesh);
}

GUEST_FUNCTION2(0x00232490, 0xF0, 0x00235250, 0xF0, func_00232490) {
    u32 obj = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    if (step < -90.0f || step > 90.0f) step = (call(ctx, fmodf, self, step, 90.0f), ret_f_of(ctx));
    for (u32 i = 0; i < S::point_count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 p = S::points.get(ctx, obj) + P::size_of * i;
        f32 phase = fadd(P::phase.get(ctx, p), step);
        if (!(phase < 90.0f)) phase = fsub(phase, 90.0f);
        if (phase < 0.0f) phase = fadd(phase, 90.0f);
        P::phase.set(ctx, p, phase);
    }
}

GUEST_FUNCTION_EU(0x002319F0, 0x70, func_002319F0) {
    u32 obj = arg<0>(ctx), draw = arg<1>(ctx), view = arg<2>(ctx);
    if (vcall(ctx, obj, 16, 32, self) != 0) return;
    call(ctx, func_00231A60, self, obj, view);
    call(ctx, func_002B7C30, self, obj, draw, view);
}

// Stands twice among the default parent's children: once here, once through the base attach.
GUEST_FUNCTION_EU(0x00232360, 0x130, func_00232360) {
    u32 obj = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    call(ctx, func_00240980, self, default_parent_node, obj + 32);
    u32 owner = sparkle_draw_owner(ctx, in1, self);
    u32 which = ld<u32>(ctx, obj + 4);
    if (which <= 2) {
        const u32 entries[3] = {1, 2, 0};
        u32 list = call(ctx, func_002AAE30, self, owner + 208, entries[which]);
        u32 array = ld<u32>(ctx, list);
        call(ctx, func_002AB090, self, array, obj + 32, ld<u32>(ctx, array + 16));
    }
    call(ctx, func_002B7D70, self, obj, 0u, 0u);
}

GUEST_FUNCTION_EU(0x002322E0, 0x80, func_002322E0) {
    u32 obj = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    call(ctx, func_00240930, self, default_parent_node, obj + 32);
    call(ctx, func_002A3210, self, sparkle_draw_owner(ctx, in1, self), obj + 32);
    call(ctx, func_002B7CC0, self, obj, 0u);
}

GUEST_FUNCTION_EU(0x00232FD0, 0x10, func_00232FD0) {
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    jump(ctx, func_002319F0);
}
GUEST_FUNCTION_EU(0x00232FE0, 0x10, func_00232FE0) {
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    jump(ctx, func_0015A160);
}
GUEST_FUNCTION_EU(0x00232FF0, 0x10, func_00232FF0) {
    set_reg(ctx, A0, arg<0>(ctx) - 352);
    jump(ctx, func_0015A160);
}
GUEST_FUNCTION_EU(0x00233000, 0x10, func_00233000) {
    set_reg(ctx, A0, arg<0>(ctx) - 448);
    jump(ctx, func_0015A160);
}

// The Japanese release asks the object whether it takes the model: the sparkle takes model data
// of kind 3, the class derived from it every model.
GUEST_FUNCTION_JP(0x002354A0, 0x30, func_002354A0) { ret(ctx, ld<u16>(ctx, ld<u32>(ctx, arg<1>(ctx) + 8) + 12) == 3 ? 1u : 0u); }
GUEST_FUNCTION_JP(0x00235490, 0x10, func_00235490) { ret(ctx, 1); }

// The Japanese release's entries of the sparkle's destructor from its three further bases.
GUEST_FUNCTION_JP(0x00235DF0, 0x10, func_00235DF0) {
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    jump(ctx, func_0015A160);
}
GUEST_FUNCTION_JP(0x00235E00, 0x10, func_00235E00) {
    set_reg(ctx, A0, arg<0>(ctx) - 352);
    jump(ctx, func_0015A160);
}
GUEST_FUNCTION_JP(0x00235E10, 0x10, func_00235E10) {
    set_reg(ctx, A0, arg<0>(ctx) - 448);
    jump(ctx, func_0015A160);
}
// And those of the record companion's destructor, the class the Japanese record elements derive
// from the sparkle.
GUEST_FUNCTION_JP(0x00235E30, 0x10, func_00235E30) {
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    jump(ctx, func_0019BB90);
}
GUEST_FUNCTION_JP(0x00235E40, 0x10, func_00235E40) {
    set_reg(ctx, A0, arg<0>(ctx) - 352);
    jump(ctx, func_0019BB90);
}
GUEST_FUNCTION_JP(0x00235E50, 0x10, func_00235E50) {
    set_reg(ctx, A0, arg<0>(ctx) - 448);
    jump(ctx, func_0019BB90);
}

// Spreads the points evenly over the vertices of the marked parts and binds them to joints.
// The point builder. The Japanese one asks the object's slot +124 whether the model suits it, where
// the European one tests the model data's kind, and finds the excluded joints' names elsewhere.
static void sparkle_build(GuestContext* ctx, bool jp, u32 self) {
    u32 obj = arg<0>(ctx), model = arg<1>(ctx), owner = arg<2>(ctx);
    u32 flag = arg<3>(ctx) & 0xFF;
    u32 data = call(ctx, func_0013FEC0, self, model);
    u32 parts = ld<u32>(ctx, data + 8), part_count = ld<u16>(ctx, data + 2);
    u32 flagged = 0;
    for (u32 k = 0; k < part_count; ++k) {
        poll(ctx);
        if (ld<u16>(ctx, parts + 48 * k + 8) & 0x8) ++flagged;
    }
    u32 excluded[2] = {0xFFFF, 0xFFFF};
    if (flag) {
        excluded[0] = call(ctx, func_00151580, self, owner, ld<u32>(ctx, rel(0x003E8760, 0x003EEF80))) & 0xFFFF;
        excluded[1] = call(ctx, func_00151580, self, owner, ld<u32>(ctx, rel(0x003E8754, 0x003EEF74))) & 0xFFFF;
    }
    bool suits = jp ? vcall(ctx, obj, 16, 124, self, model, owner, flag) != 0 : ld<u16>(ctx, data + 12) == 3;
    if (!suits || flagged == 0) return ret(ctx, 0);
    S::owner.set(ctx, obj, owner);
    u32 total = 0;
    for (u32 k = 0; k < part_count; ++k) {
        poll(ctx);
        u32 part = parts + 48 * k;
        if (ld<u16>(ctx, part + 8) & 0x8) total += call(ctx, func_00156730, self, part) & 0xFFFF;
    }
    u32 max = S::max_points.get(ctx, obj), step = 1;
    if (total < max) {
        S::point_count.set(ctx, obj, (u16)total);
    } else {
        S::point_count.set(ctx, obj, (u16)max);
        step = divu32(total, max) + 1;
    }
    u32 capacity = S::point_count.get(ctx, obj);
    S::points.set(ctx, obj, sparkle_new_points(ctx, capacity, self, "sparkle point builder"));
    u32 joints = ld<u16>(ctx, owner + 898);
    u32 mblock = call(ctx, func_00100530, self, joints * 64 + 16);
    if (mblock == 0) fatal(ctx, "sparkle point builder: the game heap has no block of %u bytes for the joint matrices", joints * 64 + 16);
    u32 matrices = call(ctx, func_00102580, self, mblock, rel(0x00183610u, 0x00184550u), 0u, 64u, joints);
    for (u32 j = 0; j < joints; ++j) {
        poll(ctx);
        call(ctx, func_00142650, self, matrices + 64 * j, ld<u32>(ctx, owner + 900) + 288 * j);
    }
    // A joint matrix without its translation, and the normal as floats.
    Frame f(ctx, 0x60);
    u32 r0 = f.at(0x00), nv = f.at(0x40);
    u32 n = 0, s = 0;
    bool overflow_logged = false;
    for (u32 k = 0; k < part_count; ++k) {
        poll(ctx);
        u32 part = parts + 48 * k;
        if (!(ld<u16>(ctx, part + 8) & 0x8)) continue;
        u32 vertices = ld<u16>(ctx, part + 2);
        u32 pos = ld<u32>(ctx, part + 12), nor = ld<u32>(ctx, part + 16), slots = ld<u32>(ctx, part + 28),
            weights = ld<u32>(ctx, part + 32);
        for (u32 v = 0; v < vertices; ++v) {
            poll(ctx);
            if (ld_f(ctx, pos + 16 * v + 12) != 1.0f) continue;
            bool offered = s == 0;
            if (++s == step) s = 0;
            if (!offered) continue;
            u32 b0 = ld<u8>(ctx, slots + 4 * v), b1 = ld<u8>(ctx, slots + 4 * v + 1);
            u32 j0 = ld<u8>(ctx, part + 36 + b0), j1 = b1 != 255 ? ld<u8>(ctx, part + 36 + b1) : 0xFFFF;
            if (flag && (j0 == excluded[0] || j0 == excluded[1] ||
                         (b1 != 255 && (j1 == excluded[0] || j1 == excluded[1]))))
                continue;
            // The builder keeps to the points it allocated.
            if (n >= capacity) {
                if (!overflow_logged) log_line("sparkle", "point builder: more accepted vertices than its %u points; the rest are left out", capacity);
                overflow_logged = true;
                continue;
            }
            u32 p = S::points.get(ctx, obj) + P::size_of * n;
            if (weights == 0 || b1 == 255) {
                st128(ctx, p + P::position_a, ld128(ctx, pos + 16 * v));
                for (u32 c = 0; c < 4; ++c)  // no poll: four components
                    st_f(ctx, p + P::normal_a + 4 * c, fdiv(cvt_s_w(ld<s16>(ctx, nor + 8 * v + 2 * c)), 4096.0f));
                for (u32 c = 0; c < 16; c += 4) {  // no poll: two zero vectors
                    st<u32>(ctx, p + P::position_b + c, 0);
                    st<u32>(ctx, p + P::normal_b + c, 0);
                }
                P::joint_a.set(ctx, p, (u16)j0);
                P::joint_b.set(ctx, p, 255);
            } else {
                u32 m0 = matrices + 64 * j0, m1 = matrices + 64 * j1;
                call(ctx, func_002ACE80, self, p + P::position_a, pos + 16 * v, m0);
                call(ctx, func_002ACE80, self, p + P::position_b, pos + 16 * v, m1);
                // The normal as floats, then through each joint's rotation alone.
                for (u32 c = 0; c < 4; ++c)  // no poll: four components
                    st_f(ctx, nv + 4 * c, fdiv(cvt_s_w(ld<s16>(ctx, nor + 8 * v + 2 * c)), 4096.0f));
                for (u32 side = 0; side < 2; ++side) {  // no poll: the two joints
                    u32 m = side == 0 ? m0 : m1;
                    for (u32 c = 0; c < 48; c += 16) st128(ctx, r0 + c, ld128(ctx, m + c));  // no poll: three rows
                    st_f(ctx, r0 + 48, 0.0f);
                    st_f(ctx, r0 + 52, 0.0f);
                    st_f(ctx, r0 + 56, 0.0f);
                    st_f(ctx, r0 + 60, 1.0f);
                    u32 out = p + (side == 0 ? P::normal_a : P::normal_b);
                    call(ctx, func_002ACE80, self, out, nv, r0);
                    call(ctx, func_002AD410, self, out);
                }
                P::joint_a.set(ctx, p, (u16)j0);
                P::joint_b.set(ctx, p, (u16)j1);
                P::weight.set(ctx, p, ld_f(ctx, weights + 8 * v));
            }
            P::phase.set(ctx, p, fmul(90.0f, sparkle_random(ctx, self)));
            ++n;
        }
    }
    S::point_count.set(ctx, obj, (u16)n);
    call(ctx, func_00100430, self, matrices - 16);
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x002326D0, 0x860, func_002326D0) { sparkle_build(ctx, false, self); }
GUEST_FUNCTION_JP(0x002354D0, 0x860, func_002326D0) { sparkle_build(ctx, true, self); }

}  // namespace guest
