// The Japanese program's surface scatter: a point-list builder of the model sparkle that spreads
// the requested points over the mesh's triangles in proportion to their area, each at a random
// place inside its triangle, and binds each to the joints of the vertex closing the triangle.
#include "guest/scene_updaters/scene_updaters.h"
#include "guest/timeline/timeline.h"

namespace guest {

// The routines the scatter calls, at their Japanese copies.
GUEST_DECLARE2(func_0013FEC0, 0x0013FEC0, 0x001400A0);  // model data
GUEST_DECLARE2(func_00142650, 0x00142650, 0x00142830);  // model space to joint space
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // MT19937
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // row vector times matrix
GUEST_DECLARE2(func_002AD200, 0x002AD200, 0x002B0150);  // cross product
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // length
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_002ACF00, 0x002ACF00, 0x002AFE50);  // divide a vector by $f12 in place
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE_JP(func_002343E0);
GUEST_DECLARE_JP(func_00234480);

namespace {

namespace S = ModelSparkle;
namespace P = SparklePoint;

constexpr u32 scatter_point_ctor = 0x002341E0, scatter_matrix_ctor = 0x00184550;
constexpr u32 scatter_cases = 0x004AFA60;  // the seven case addresses of the triangle point pick
constexpr u32 scatter_case_count = 7;
constexpr u32 scatter_case_offsets[scatter_case_count] = {0x7C, 0x88, 0x94, 0xA0, 0xB8, 0xF4, 0x130};

// A mesh of the model data (MeshRecord) marked for the scatter.
constexpr u32 scatter_mesh_marked = 0x8;

// Stack space of the scatter's calls.
struct ScatterFrame {
    u32 e1, e2, cross, node, m1, m2, point, normal;
};

f32 scatter_random(GuestContext* ctx, u32 self) { return fdiv((f32)call(ctx, func_00194460, self), 4294967296.0f); }

u32 scatter_vertex(GuestContext* ctx, u32 part, u32 j) { return MeshRecord::positions.get(ctx, part) + 16 * j; }

// Half the length of (V[j-1] - V[j]) x (V[j-2] - V[j]).
f32 scatter_area(GuestContext* ctx, u32 part, u32 j, const ScatterFrame& f, u32 self) {
    u32 a = scatter_vertex(ctx, part, j - 2), b = scatter_vertex(ctx, part, j - 1), c = scatter_vertex(ctx, part, j);
    for (u32 k = 0; k < 12; k += 4) {  // no poll: x, y and z
        st_f(ctx, f.e1 + k, fsub(ld_f(ctx, b + k), ld_f(ctx, c + k)));
        st_f(ctx, f.e2 + k, fsub(ld_f(ctx, a + k), ld_f(ctx, c + k)));
    }
    st_f(ctx, f.e1 + 12, 1.0f);
    st_f(ctx, f.e2 + 12, 1.0f);
    call(ctx, func_002AD200, self, f.cross, f.e1, f.e2);
    call(ctx, func_002AD340, self, f.cross);
    return fdiv(ret_f_of(ctx), 2.0f);
}

bool scatter_closes(GuestContext* ctx, u32 part, u32 j) { return ld_f(ctx, scatter_vertex(ctx, part, j) + 12) != 0.0f; }

// The vertex normal in floats, w included.
void scatter_normal(GuestContext* ctx, u32 part, u32 j, u32 out) {
    u32 n = MeshRecord::normals.get(ctx, part) + 8 * j;
    for (u32 c = 0; c < 4; ++c)  // no poll: four components
        st_f(ctx, out + 4 * c, fdiv(cvt_s_w(ld<s16>(ctx, n + 2 * c)), 4096.0f));
}

void scatter_zero(GuestContext* ctx, u32 v) {
    for (u32 c = 0; c < 16; c += 4) st<u32>(ctx, v + c, 0);  // no poll: four words
}

// Places one point of the triangle closed by vertex j into record p.
void scatter_place(GuestContext* ctx, u32 part, u32 j, u32 p, u32 matrices, const ScatterFrame& f, u32 self) {
    u32 bone = MeshRecord::bone_indices.get(ctx, part) + 4 * j;
    u32 s0 = ld<u8>(ctx, bone), s1 = ld<u8>(ctx, bone + 1);
    u32 weights = MeshRecord::weights.get(ctx, part);
    u32 b0 = ld<u8>(ctx, part + MeshRecord::palette + s0);
    if (weights == 0 || s1 == 255) {
        call(ctx, func_00234480, self, p + P::position_a, 0u, scatter_vertex(ctx, part, j - 1),
             scatter_vertex(ctx, part, j - 2), scatter_vertex(ctx, part, j));
        scatter_zero(ctx, p + P::position_b);
        scatter_zero(ctx, p + P::normal_b);
        scatter_normal(ctx, part, j, p + P::normal_a);
        P::joint_a.set(ctx, p, (u16)b0);
        P::joint_b.set(ctx, p, 255);
    } else {
        u32 b1 = ld<u8>(ctx, part + MeshRecord::palette + s1);
        for (u32 c = 0; c < 64; c += 16) {  // no poll: four rows
            st128(ctx, f.m1 + c, ld128(ctx, matrices + 64 * b0 + c));
            st128(ctx, f.m2 + c, ld128(ctx, matrices + 64 * b1 + c));
        }
        call(ctx, func_00234480, self, f.point, 0u, scatter_vertex(ctx, part, j - 2), scatter_vertex(ctx, part, j - 1),
             scatter_vertex(ctx, part, j));
        st_f(ctx, f.point + 12, ld_f(ctx, scatter_vertex(ctx, part, j) + 12));
        call(ctx, func_002ACE80, self, p + P::position_a, f.point, f.m1);
        call(ctx, func_002ACE80, self, p + P::position_b, f.point, f.m2);
        // The normal turns with the joints' rotations alone.
        const f32 last_row[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (u32 c = 0; c < 4; ++c) {  // no poll: four components
            st_f(ctx, f.m1 + 48 + 4 * c, last_row[c]);
            st_f(ctx, f.m2 + 48 + 4 * c, last_row[c]);
        }
        scatter_normal(ctx, part, j, f.normal);
        call(ctx, func_002ACE80, self, p + P::normal_a, f.normal, f.m1);
        call(ctx, func_002ACE80, self, p + P::normal_b, f.normal, f.m2);
        call(ctx, func_002AD410, self, p + P::normal_a);
        call(ctx, func_002AD410, self, p + P::normal_b);
        P::joint_a.set(ctx, p, (u16)b0);
        P::joint_b.set(ctx, p, (u16)b1);
        P::weight.set(ctx, p, ld_f(ctx, weights + 8 * j));
    }
    P::phase.set(ctx, p, fmul(90.0f, scatter_random(ctx, self)));
}

u32 scatter_array(GuestContext* ctx, u32 ctor, u32 size, u32 count, u32 self) {
    u32 bytes = count * size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    if (block == 0) fatal(ctx, "func_00233640: the game heap has no block of %u bytes", bytes);
    return call(ctx, func_00102580, self, block, ctor, 0u, size, count);
}

}  // namespace

GUEST_FUNCTION_JP(0x00233640, 0xB94, func_00233640) {
    u32 obj = arg<0>(ctx), mesh = arg<1>(ctx), model = arg<2>(ctx), a3 = arg<3>(ctx);
    u32 header = call(ctx, func_0013FEC0, self, mesh);
    u32 part_count = ld<u16>(ctx, header + 2), parts = ld<u32>(ctx, header + 8);
    u32 marked = 0;
    for (u32 k = 0; k < part_count; ++k) {
        poll(ctx);
        if (MeshRecord::flags.get(ctx, parts + MeshRecord::size * k) & scatter_mesh_marked) ++marked;
    }
    if (vcall(ctx, obj, 16, 124, self, mesh, model, a3) == 0 || marked == 0) return ret(ctx, 0);
    S::owner.set(ctx, obj, model);
    Frame frame(ctx, 0x140);
    const ScatterFrame f{frame.at(0x00), frame.at(0x10), frame.at(0x20), frame.at(0x40),
                         frame.at(0x80), frame.at(0xC0), frame.at(0x100), frame.at(0x110)};
    // Every part takes part, marked or not; a part of fewer than three vertices has no triangle.
    f32 total = 0.0f;
    for (u32 k = 0; k < part_count; ++k) {
        poll(ctx);
        u32 part = parts + MeshRecord::size * k;
        u32 n = MeshRecord::vertex_count.get(ctx, part);
        for (u32 j = 2; j < n; ++j) {
            poll(ctx);
            if (scatter_closes(ctx, part, j)) total = fadd(total, scatter_area(ctx, part, j, f, self));
        }
    }
    u32 wanted = S::max_points.get(ctx, obj);
    f32 step = fdiv(total, cvt_s_w((s32)wanted));
    u32 points = scatter_array(ctx, scatter_point_ctor, P::size_of, wanted, self);
    S::points.set(ctx, obj, points);
    u32 nodes = ld<u16>(ctx, model + 898);
    u32 matrices = scatter_array(ctx, scatter_matrix_ctor, 64, nodes, self);
    for (u32 k = 0; k < nodes; ++k) {
        poll(ctx);
        call(ctx, func_00142650, self, f.node, ld<u32>(ctx, model + 900) + 288 * k);
        for (u32 c = 0; c < 64; c += 16) st128(ctx, matrices + 64 * k + c, ld128(ctx, f.node + c));  // no poll: four rows
    }
    // What is left of the area after a triangle (at most one step) carries over to the next.
    f32 acc = 0.0f;
    u32 placed = 0;
    for (u32 k = 0; k < part_count && placed < wanted; ++k) {
        poll(ctx);
        u32 part = parts + MeshRecord::size * k;
        u32 n = MeshRecord::vertex_count.get(ctx, part);
        for (u32 j = 2; j < n && placed < wanted; ++j) {
            poll(ctx);
            if (!scatter_closes(ctx, part, j)) continue;
            acc = fadd(acc, scatter_area(ctx, part, j, f, self));
            while (acc > step && placed < wanted) {
                poll(ctx);
                acc = fsub(acc, step);
                scatter_place(ctx, part, j, points + P::size_of * placed, matrices, f, self);
                ++placed;
            }
        }
    }
    S::point_count.set(ctx, obj, (u16)placed);
    call(ctx, func_00100430, self, matrices - 16);
    ret(ctx, 1);
}

// A corner, the centroid Q of the three, or the centroid of Q with two corners; w 1.0.
GUEST_FUNCTION_JP(0x00234480, 0x1A8, func_00234480) {
    u32 out = arg<0>(ctx), pass = arg<1>(ctx), p0 = arg<2>(ctx), p1 = arg<3>(ctx), p2 = arg<4>(ctx);
    u32 c = 0;
    while (c < scatter_case_count && entry != self + scatter_case_offsets[c]) {
        poll(ctx);
        ++c;
    }
    // Entered at its first entry: the generator picks the case through the game's jump table.
    if (c == scatter_case_count) {
        u32 target = ld<u32>(ctx, scatter_cases + 4 * remu32(call(ctx, func_00194460, self), 7));
        c = 0;
        while (c < scatter_case_count && self + scatter_case_offsets[c] != target) {
            poll(ctx);
            ++c;
        }
        if (c == scatter_case_count) fatal(ctx, "func_00234480: the case table gives 0x%08X, none of its cases", target);
    }
    Frame frame(ctx, 0x20);
    u32 q = frame.at(0x00), point = frame.at(0x10);
    u32 corners[3] = {p0, p1, p2};
    if (c < 3) {
        st128(ctx, point, ld128(ctx, corners[c]));
    } else {
        call(ctx, func_002343E0, self, c == 3 ? point : q, pass, p0, p1, p2);
        if (c > 3) {
            corners[c - 4] = q;
            call(ctx, func_002343E0, self, point, pass, corners[0], corners[1], corners[2]);
        }
    }
    st128(ctx, out, ld128(ctx, point));
    st_f(ctx, out + 12, 1.0f);
}
GUEST_ENTRY_JP(0x002344FC, func_00234480);
GUEST_ENTRY_JP(0x00234508, func_00234480);
GUEST_ENTRY_JP(0x00234514, func_00234480);
GUEST_ENTRY_JP(0x00234520, func_00234480);
GUEST_ENTRY_JP(0x00234538, func_00234480);
GUEST_ENTRY_JP(0x00234574, func_00234480);
GUEST_ENTRY_JP(0x002345B0, func_00234480);

GUEST_FUNCTION_JP(0x002343E0, 0xA0, func_002343E0) {
    u32 out = arg<0>(ctx), p0 = arg<2>(ctx), p1 = arg<3>(ctx), p2 = arg<4>(ctx);
    Frame frame(ctx, 0x10);
    u32 sum = frame.at(0);
    for (u32 c = 0; c < 12; c += 4)  // no poll: x, y and z
        st_f(ctx, sum + c, fadd(fadd(ld_f(ctx, p0 + c), ld_f(ctx, p1 + c)), ld_f(ctx, p2 + c)));
    st_f(ctx, sum + 12, 1.0f);
    call(ctx, func_002ACF00, self, sum, 3.0f);
    st_f(ctx, sum + 12, 1.0f);
    st128(ctx, out, ld128(ctx, sum));
}

}  // namespace guest
