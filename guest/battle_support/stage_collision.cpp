// The stage's collision tests: the sphere sweep with its push-out report, the vertical probes and
// the segment walk through the grid cells in travel order.
#include "guest/battle_support/battle_support.h"

namespace guest {

namespace {

// Works on vectors in guest memory to push a moving sphere out of stage faces, find floor heights
// under a point and find where a segment first meets a face. Each query finds a grid cell, takes
// its face list and skips disabled faces. The sweep hands each step to the per-cell push-out,
// which moves the centre in place and adds to a contact record that nothing here clears. Segment
// queries pick the longer horizontal axis, then visit cells in travel order until the per-cell
// test reports a crossing. Temporary vectors live in a guest Frame, because the called functions
// take addresses.
struct CollisionVec {
    f32 x, y, z, w;
};

CollisionVec collision_ld(GuestContext* ctx, u32 a) { return {ld_f(ctx, a), ld_f(ctx, a + 4), ld_f(ctx, a + 8), ld_f(ctx, a + 12)}; }
void collision_st(GuestContext* ctx, u32 a, CollisionVec v) {
    st_f(ctx, a, v.x);
    st_f(ctx, a + 4, v.y);
    st_f(ctx, a + 8, v.z);
    st_f(ctx, a + 12, v.w);
}
// Moves the vector as four integer words, so the bit patterns, w included, arrive unchanged. The
// callers that need w = 1.0 set it afterwards.
void collision_copy(GuestContext* ctx, u32 to, u32 from) {
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, to + i, ld<u32>(ctx, from + i));  // no poll: one vector
}
// to = a - b in x, y, z, w = 1.0.
void collision_sub(GuestContext* ctx, u32 to, u32 a, u32 b) {
    CollisionVec x = collision_ld(ctx, a), y = collision_ld(ctx, b);
    collision_st(ctx, to, {fsub(x.x, y.x), fsub(x.y, y.y), fsub(x.z, y.z), 1.0f});
}
// to += v in x, y, z, w = 1.0.
void collision_add(GuestContext* ctx, u32 to, u32 v) {
    CollisionVec x = collision_ld(ctx, to), y = collision_ld(ctx, v);
    collision_st(ctx, to, {fadd(x.x, y.x), fadd(x.y, y.y), fadd(x.z, y.z), 1.0f});
}
// Ignores w. The result is squared: the push-out takes its root to get a depth, while the ground
// probe compares two squares directly, which gives the same order without a root.
f32 collision_dist2(CollisionVec a, CollisionVec b) {
    f32 dx = fsub(a.x, b.x), dy = fsub(a.y, b.y), dz = fsub(a.z, b.z);
    return fadd(fadd(fmul(dx, dx), fmul(dy, dy)), fmul(dz, dz));
}

// The face list A (or B) of a cell, 0 when the cell or the list is missing.
u32 collision_list(GuestContext* ctx, u32 self, u32 stage, u32 column, u32 row, bool list_b) {
    u32 cell = call(ctx, func_00164400, self, stage, column & 0xFFFF, row & 0xFFFF);
    // The cell begins with two list addresses: list A at offset 0 and list B at offset 4.
    return cell != 0 ? ld<u32>(ctx, cell + (list_b ? 4 : 0)) : 0;
}

// Bit 0 of the state word switches a face off for every test here. func_0023E830 ORs bits into the
// same word for a whole face group, so passing it a value with bit 0 set removes that group from
// collision.
KV_INLINE bool collision_disabled(GuestContext* ctx, u32 face) { return (CollisionFace::state.get(ctx, face) & 1) != 0; }

// The cell of a point, found through the grid owner.
u32 collision_cell_of(GuestContext* ctx, u32 self, Frame& f, u32 stage, u32 point) {
    // Uses offsets 0x70 and 0x74 of the caller's frame as output slots, so a caller needs a frame
    // of at least 0x78 bytes and must keep its own vectors out of that range. The value returned
    // is the cell's list A, not the cell itself.
    u32 col = f.at(0x70), row = f.at(0x74);
    st<u32>(ctx, col, 0);
    st<u32>(ctx, row, 0);
    call(ctx, func_001688A0, self, stage, point, col, row);
    return collision_list(ctx, self, stage, ld<u32>(ctx, col), ld<u32>(ctx, row), false);
}

// newlib's abs, at its entry inside abort.
s32 collision_abs(GuestContext* ctx, u32 self, s32 v) { return (s32)call_at(ctx, func_00123E98, 0x00123EB0, self, v); }

// The grid record and integer cell size of a walk; false for a stage without a grid or a grid
// whose cells are below one unit, which the walks cannot step through.
bool collision_grid(GuestContext* ctx, u32 self, u32 stage, u32* grid, s32* cs) {
    u32 owner = CellLayout::collision.get(ctx, stage);
    *grid = owner != 0 ? call(ctx, func_0014A6D0, self, owner) : 0;
    *cs = *grid != 0 ? cvt_w_s(CollisionGrid::cell_size.get(ctx, *grid)) : 0;
    // The walks divide by this integer, so zero must not get through. A cell size of 0.5 converts
    // to 0 and is refused, as is a missing owner or grid.
    if (*cs > 0) return true;
    static bool logged;
    // The flag is shared by all stages: after the first message, later failures return false
    // silently.
    if (!logged) {
        logged = true;
        log_line("battle", "stage %08X has no collision grid to walk (grid %08X): the walk finds nothing", stage, *grid);
    }
    return false;
}

}  // namespace

// Sweeps a sphere from the segment's start to its end in steps of half its radius, at most 20.
GUEST_FUNCTION_EU(0x0023CC20, 0x2FC, func_0023CC20) {
    u32 stage = arg<0>(ctx), contacts = arg<1>(ctx), selector = (u16)arg<2>(ctx), seg = arg<3>(ctx), result = arg<4>(ctx);
    f32 radius = arg_f<0>(ctx);
    Frame f(ctx, 0x80);
    u32 p = f.at(0), e = f.at(0x10), dir = f.at(0x20), n = f.at(0x30), tmp = f.at(0x40), col = f.at(0x70), row = f.at(0x74);
    // The end point is the default answer. It stays in the result when no step is pushed;
    // otherwise the result is the centre after the last push.
    collision_copy(ctx, result, seg + 16);
    collision_copy(ctx, p, seg);
    st_f(ctx, p + 12, 1.0f);
    collision_copy(ctx, e, seg + 16);
    st_f(ctx, e + 12, 1.0f);
    collision_sub(ctx, tmp, seg, seg + 16);
    call(ctx, func_002AD340, self, tmp);
    f32 left = ret_f_of(ctx);
    collision_sub(ctx, dir, e, p);
    call(ctx, func_002AD410, self, dir);
    f32 half = fmul(0.5f, radius);
    u32 pushed = 0;
    // Two distances control the loop. `left` starts at the segment's length and loses each step
    // taken, while `d` is measured afresh from the current, possibly pushed, centre. Whichever
    // runs out first ends the sweep.
    if (!(left <= 0.0f)) {
        for (u32 i = 0; i < 20; ++i) {
            poll(ctx);
            collision_sub(ctx, tmp, p, e);
            call(ctx, func_002AD340, self, tmp);
            f32 d = ret_f_of(ctx);
            if (d <= 0.0f) break;
            f32 step = half;
            // The last step is shortened so that it lands on the end. With radius 2 and a free
            // path of 2.5 the steps are 1, 1 and 0.5. Twenty steps cover at most ten radii.
            if (!(half < d)) {
                if (d < 0.0001f) break;
                step = d;
            }
            call(ctx, func_002ACFD0, self, tmp, dir, step);
            collision_copy(ctx, n, p);
            collision_add(ctx, n, tmp);
            call(ctx, func_001688A0, self, stage, n, col, row);
            u32 c = ld<u32>(ctx, col) & 0xFFFF, r = ld<u32>(ctx, row) & 0xFFFF;
            // The call may move `n` in place, so the copies below must come after it. The next
            // step starts from the pushed centre but keeps the original direction.
            if (call(ctx, func_0023CF20, self, stage, contacts, selector, c, r, n, radius) == 1) {
                collision_copy(ctx, result, n);
                pushed = 1;
            }
            collision_copy(ctx, p, n);
            left = fsub(left, step);
            if (left <= 0.0f) break;
        }
    }
    ret(ctx, pushed);
}

// Pushes the sphere out of every push-out face of one cell it overlaps, and reports the pushes.
GUEST_FUNCTION_EU(0x0023CF20, 0x3B4, func_0023CF20) {
    u32 stage = arg<0>(ctx), contacts = arg<1>(ctx), selector = (u16)arg<2>(ctx);
    u32 column = arg<3>(ctx), row = arg<4>(ctx), centre = arg<5>(ctx);
    f32 radius = arg_f<0>(ctx);
    Frame f(ctx, 0x80);
    u32 q = f.at(0), r = f.at(0x10), nn = f.at(0x20), tmp = f.at(0x30), t2 = f.at(0x40);
    collision_copy(ctx, q, centre);
    // Selector 1 takes list B; every other value takes list A.
    u32 list = collision_list(ctx, self, stage, column, row, selector == 1);
    if (list == 0) {
        ret(ctx, 0);
        return;
    }
    u32 count = FaceList::count.get(ctx, list), faces = FaceList::faces.get(ctx, list);
    bool pushed = false;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 face = faces + CollisionFace::size * i;
        u32 flags = CollisionFace::flags.get(ctx, face);
        if (collision_disabled(ctx, face) || (flags & CollisionFace::push_out) == 0) continue;
        collision_st(ctx, r, {0.0f, 0.0f, 0.0f, 1.0f});
        // Tests against `q`, which already holds the pushes from earlier faces of this cell, so
        // the order of the list affects the final position.
        if (call(ctx, func_00148990, self, face, q, r, radius) != 1) continue;
        CollisionVec normal = collision_ld(ctx, face + CollisionFace::normal);
        // The push goes against the stored normal, and func_0023DD40 accepts crossings that go
        // along it. Both must keep the same sense of which side of a face is open.
        collision_st(ctx, nn, {fmul(normal.x, -1.0f), fmul(normal.y, -1.0f), fmul(normal.z, -1.0f), 0.0f});
        st<u32>(ctx, nn + 12, CollisionFace::normal_w.get(ctx, face));
        // Depth is how far the sphere reaches past the contact point: radius 2 with the contact
        // 1.5 away gives a push of 0.5. Depths under 0.0001 neither move the sphere nor count as
        // contacts.
        f32 depth = fsub(radius, fsqrt(collision_dist2(collision_ld(ctx, q), collision_ld(ctx, r))));
        if (depth < 0.0001f) continue;
        call(ctx, func_002ACFD0, self, tmp, nn, depth);
        collision_add(ctx, q, tmp);
        pushed = true;
        // The low two nibbles of the flags are two separate kinds, each with its own row of byte
        // counters. Flags ending in 0x25 give a = 5 and b = 2.
        u32 a = flags & 0xF, b = (flags >> 4) & 0xF;
        const u32 kinds[2] = {SweepContacts::kind_a + a, SweepContacts::kind_b + b};
        for (u32 at : kinds) {
            poll(ctx);
            st<u8>(ctx, contacts + at, (u8)(ld<u8>(ctx, contacts + at) + 1));
            // The total rises once per kind, so twice per push, and stops at 255.
            u8 counts = SweepContacts::kind_counts.get(ctx, contacts);
            if (counts != 255) SweepContacts::kind_counts.set(ctx, contacts, (u8)(counts + 1));
        }
        // Keeps only the latest push direction, not scaled by depth, with the face's own normal_w
        // in w.
        collision_copy(ctx, contacts + SweepContacts::push, nn);
        if (a == 2) SweepContacts::group_a2.set(ctx, contacts, (u8)CollisionFace::group.get(ctx, face));
        if (a == 5) SweepContacts::group_a5.set(ctx, contacts, (u8)CollisionFace::group.get(ctx, face));
        if (a == 4) {
            u32 avg = contacts + SweepContacts::a4_point;
            u16 n = SweepContacts::a4_count.get(ctx, contacts);
            // The first contact of kind 4 sets the point; later ones adjust the stored point by a
            // halved vector made from it and the new contact.
            if (n == 0) {
                call(ctx, func_00149470, self, avg, r);
            } else {
                call(ctx, func_0019F550, self, tmp, r, avg);
                call(ctx, func_002ACFD0, self, tmp, tmp, 0.5f);
                call(ctx, func_0023D320, self, t2, avg);
                call(ctx, func_0023D2E0, self, avg, t2, tmp);
            }
            // Stopping at 0xFFFF keeps the count from wrapping to 0, which would make the next
            // contact count as the first again.
            if (n != 0xFFFF) SweepContacts::a4_count.set(ctx, contacts, (u16)(n + 1));
        }
    }
    // The caller's centre is written only after a push, and only once all faces are done.
    if (pushed) collision_copy(ctx, centre, q);
    ret(ctx, pushed ? 1 : 0);
}

// Both inputs are loaded before the store, so the destination may be one of them.
GUEST_FUNCTION_EU(0x0023D2E0, 0x3C, func_0023D2E0) {
    CollisionVec p = collision_ld(ctx, arg<1>(ctx)), v = collision_ld(ctx, arg<2>(ctx));
    collision_st(ctx, arg<0>(ctx), {fadd(p.x, v.x), fadd(p.y, v.y), fadd(p.z, v.z), 1.0f});
}

// The destination is filled with 0, 0, 0, 1 before the source is read, so the two must be
// different vectors. Returns the destination address.
GUEST_FUNCTION_EU(0x0023D320, 0x24, func_0023D320) {
    u32 to = arg<0>(ctx);
    collision_st(ctx, to, {0.0f, 0.0f, 0.0f, 1.0f});
    collision_copy(ctx, to, arg<1>(ctx));
    ret(ctx, to);
}

// The highest crossing of a vertical line 100000 units each way from the point.
GUEST_FUNCTION_EU(0x0023D570, 0x1A4, func_0023D570) {
    u32 stage = arg<0>(ctx), point = arg<1>(ctx), result = arg<2>(ctx);
    Frame f(ctx, 0x80);
    u32 a = f.at(0), b = f.at(0x10), d = f.at(0x20), p = f.at(0x30);
    // The result's y doubles as the running maximum, so it needs its starting value before the
    // loop. This also happens when there is no face list, while x, z and w are then left alone.
    st_f(ctx, result + 4, ld_f(ctx, 0x004FFC7C));
    u32 list = collision_cell_of(ctx, self, f, stage, point);
    if (list == 0) {
        ret(ctx, 0);
        return;
    }
    CollisionVec pt = collision_ld(ctx, point);
    collision_st(ctx, a, {pt.x, fsub(pt.y, 100000.0f), pt.z, 1.0f});
    collision_st(ctx, b, {pt.x, fadd(pt.y, 100000.0f), pt.z, 1.0f});
    collision_sub(ctx, d, b, a);
    u32 count = FaceList::count.get(ctx, list), faces = FaceList::faces.get(ctx, list);
    u32 found = 0;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 face = faces + CollisionFace::size * i;
        if (collision_disabled(ctx, face)) continue;
        collision_st(ctx, p, {0.0f, 0.0f, 0.0f, 1.0f});
        // Any enabled face counts here, with or without the ground flag. Crossings at heights 3,
        // 12 and 7 leave 12 in the result, provided they exceed the starting value.
        if (call(ctx, func_00148F90, self, face, a, b, p, d) == 1 && ld_f(ctx, p + 4) > ld_f(ctx, result + 4)) {
            collision_copy(ctx, result, p);
            found = 1;
        }
    }
    ret(ctx, found);
}

// The ground crossing nearest to the point within half the height each way.
GUEST_FUNCTION_EU(0x0023D350, 0x21C, func_0023D350) {
    u32 stage = arg<0>(ctx), point = arg<1>(ctx), result = arg<2>(ctx);
    f32 h = arg_f<0>(ctx);
    Frame f(ctx, 0x80);
    u32 a = f.at(0), b = f.at(0x10), d = f.at(0x20), p = f.at(0x30);
    u32 list = collision_cell_of(ctx, self, f, stage, point);
    if (list == 0) {
        ret(ctx, 0);
        return;
    }
    CollisionVec pt = collision_ld(ctx, point);
    f32 half = fmul(0.5f, h);
    // With height 4 and the point at y = 10, the probe runs from 8 to 12.
    collision_st(ctx, a, {pt.x, fsub(pt.y, half), pt.z, 1.0f});
    collision_st(ctx, b, {pt.x, fadd(pt.y, half), pt.z, 1.0f});
    collision_sub(ctx, d, b, a);
    collision_copy(ctx, result, a);
    // The starting y acts as the distance to beat: a crossing is accepted only if it is nearer to
    // the point than this placeholder. The result therefore means something only when 1 is
    // returned.
    st_f(ctx, result + 4, ld_f(ctx, 0x004FFC80));
    u32 count = FaceList::count.get(ctx, list), faces = FaceList::faces.get(ctx, list);
    u32 found = 0;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 face = faces + CollisionFace::size * i;
        if (collision_disabled(ctx, face) || (CollisionFace::flags.get(ctx, face) & CollisionFace::ground) == 0) continue;
        collision_st(ctx, p, {0.0f, 0.0f, 0.0f, 1.0f});
        if (call(ctx, func_00148F90, self, face, a, b, p, d) != 1) continue;
        CollisionVec at = collision_ld(ctx, point);
        // The comparison is strict, so of two equally near crossings the earlier face in the list
        // is kept.
        if (collision_dist2(at, collision_ld(ctx, result)) > collision_dist2(at, collision_ld(ctx, p))) {
            collision_copy(ctx, result, p);
            found = 1;
        }
    }
    ret(ctx, found);
}

// The first crossing of a segment, walking the cells along its longer axis.
GUEST_FUNCTION_EU(0x0023DCD0, 0x6C, func_0023DCD0) {
    u32 seg = arg<1>(ctx);
    f32 dx = fabs_(fsub(ld_f(ctx, seg + 16), ld_f(ctx, seg)));
    f32 dz = fabs_(fsub(ld_f(ctx, seg + 24), ld_f(ctx, seg + 8)));
    // The axis with the larger difference becomes the outer one. Its difference is then above
    // zero, so the slope division in collision_walk is defined and the slope stays between -1 and
    // 1. A zero-length segment takes neither jump.
    if (dz < dx) {
        jump(ctx, func_0023DA00);
    } else if (dz > dx) {
        jump(ctx, func_0023D720);
    } else {
        ret(ctx, 0);
    }
}

namespace {

// One walk: the outer axis (rows for the walk along z) stepped from the start's line to the
// end's, the inner axis over the band the segment's line crosses in each, clamped to the segment.
// `outer` is the offset of the outer coordinate in a Vector4 (8 for z), `inner` the other (0).
void collision_walk(GuestContext* ctx, u32 self, u32 outer, u32 inner) {
    u32 stage = arg<0>(ctx), seg = arg<1>(ctx), cross = arg<2>(ctx), copy = arg<3>(ctx);
    u32 grid;
    s32 cs;
    if (!collision_grid(ctx, self, stage, &grid, &cs)) {
        ret(ctx, 0);
        return;
    }
    // The grid record keeps its x origin at offset 4 and its z origin at offset 8.
    f32 origin_outer = ld_f(ctx, grid + (outer == 8 ? 8 : 4)), origin_inner = ld_f(ctx, grid + (inner == 8 ? 8 : 4));
    f32 so = ld_f(ctx, seg + outer), eo = ld_f(ctx, seg + 16 + outer), si = ld_f(ctx, seg + inner), ei = ld_f(ctx, seg + 16 + inner);
    // Converts to whole units before dividing: 37.9 with cells of 10 gives index 3.
    auto index_rel = [&](f32 rel) { return div32(cvt_w_s(rel), cs); };
    s32 i0 = index_rel(fsub(si, origin_inner)), i1 = index_rel(fsub(ei, origin_inner));
    s32 o0 = index_rel(fsub(so, origin_outer)), o1 = index_rel(fsub(eo, origin_outer));
    f32 slope = fdiv(fsub(ei, si), fsub(eo, so));
    // Inner position where the line meets outer position 0, both relative to the origin, so inner
    // = base + outer * slope. From x 5, z 5 to x 15, z 45 with origin 0, the slope is 0.25 and the
    // base 3.75.
    f32 base = fsub(fsub(si, origin_inner), fmul(fsub(so, origin_outer), slope));
    s32 istep = fsub(ei, si) >= 0.0f ? 1 : -1, ostep = fsub(eo, so) >= 0.0f ? 1 : -1;
    s32 outer_n = collision_abs(ctx, self, sub32(o1, o0));
    for (s32 k = 0; k <= outer_n; ++k) {
        poll(ctx);
        s32 line = add32(o0, k * ostep);
        s32 line_edge = mul32(line, cs), next_edge = mul32(add32(line, 1), cs);
        s32 in_at = ostep == 1 ? line_edge : next_edge, out_at = ostep == 1 ? next_edge : line_edge;
        s32 c_in = index_rel(fadd(base, fmul(cvt_s_w(in_at), slope)));
        s32 c_out = index_rel(fadd(base, fmul(cvt_s_w(out_at), slope)));
        if (istep == 1) {
            c_in = c_in > i0 ? c_in : i0;
            c_out = c_out < i1 ? c_out : i1;
        } else {
            c_in = c_in < i0 ? c_in : i0;
            c_out = c_out > i1 ? c_out : i1;
        }
        s32 inner_n = collision_abs(ctx, self, sub32(c_in, c_out));
        for (s32 j = 0; j <= inner_n; ++j) {
            poll(ctx);
            s32 cell_inner = add32(c_in, j * istep);
            // Columns follow x and rows follow z, whichever is outer. The mask below turns an
            // index of -1 into 0xFFFF.
            u32 column = (u32)(outer == 8 ? cell_inner : line), row = (u32)(outer == 8 ? line : cell_inner);
            // Stopping at the first hit is right only because the cells come in travel order;
            // reordering either loop would change which crossing is reported.
            if (call(ctx, func_0023DD40, self, stage, column & 0xFFFF, row & 0xFFFF, seg, cross, copy) == 1) {
                ret(ctx, 1);
                return;
            }
        }
    }
    ret(ctx, 0);
}

}  // namespace

// The targets of func_0023DCD0: this one steps through rows along z, the next through columns
// along x.
GUEST_FUNCTION_EU(0x0023D720, 0x2DC, func_0023D720) { collision_walk(ctx, self, 8, 0); }
GUEST_FUNCTION_EU(0x0023DA00, 0x2CC, func_0023DA00) { collision_walk(ctx, self, 0, 8); }

// The first face of one cell that the segment crosses along its normal; its first 84 bytes go to
// the face copy.
GUEST_FUNCTION_EU(0x0023DD40, 0x1CC, func_0023DD40) {
    u32 stage = arg<0>(ctx), column = arg<1>(ctx), row = arg<2>(ctx), seg = arg<3>(ctx), cross = arg<4>(ctx), copy = arg<5>(ctx);
    Frame f(ctx, 0x20);
    u32 d = f.at(0);
    u32 list = collision_list(ctx, self, stage, column, row, false);
    if (list == 0) {
        ret(ctx, 0);
        return;
    }
    collision_sub(ctx, d, seg + 16, seg);
    u32 count = FaceList::count.get(ctx, list), faces = FaceList::faces.get(ctx, list);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 face = faces + CollisionFace::size * i;
        if (collision_disabled(ctx, face)) continue;
        // The crossing goes straight into the caller's vector, even for a face that the direction
        // check then rejects, so `cross` is valid only when 1 is returned. Within a cell, list
        // order decides which face wins, not distance.
        if (call(ctx, func_00148F90, self, face, seg, seg + 16, cross, d) != 1) continue;
        call(ctx, func_002AD2E0, self, d, face + CollisionFace::normal);
        if (!(ret_f_of(ctx) >= 0.0f)) continue;
        for (u32 o = 0; o < CollisionFace::copy_size; o += 4) {
            poll(ctx);
            st<u32>(ctx, copy + o, ld<u32>(ctx, face + o));
        }
        ret(ctx, 1);
        return;
    }
    ret(ctx, 0);
}

}  // namespace guest
