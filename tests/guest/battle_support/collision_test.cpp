// The stage's collision tests over a hand-built grid: sweep and push-out with its report, the two
// probes, the segment walk. The intersection routines are host stand-ins that test the faces'
// planes only (the tests' faces are larger than the grid).
#include <cmath>

#include "tests/guest/battle_support/bs_functions.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0023CC20);
GUEST_DECLARE_EU(func_0023D570);
GUEST_DECLARE_EU(func_0023D350);
GUEST_DECLARE_EU(func_0023DCD0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The grid record holds the cell size at +0, the x and z origin at +4 and +8, and the column and
// row counts as half-words at +12 and +14. Cells are 8 bytes each, row by row, and begin with a
// pointer to their face list.
constexpr u32 GRID = 0x00700000;
constexpr u32 CELLS = 0x00700100;
constexpr u32 FACES = 0x00710000;
constexpr u32 LISTS = 0x00720000;

// The layout library's grid look-ups over the test's grid record.
void grid_position(GuestContext* ctx, u32) {
    // The grid is reached in two steps: the stage's collision pointer, then the word at +8 of the
    // object it points to.
    u32 grid = ld<u32>(ctx, CellLayout::collision.get(ctx, arg<0>(ctx)) + 8);
    f32 cs = ld_f(ctx, grid);
    // Rounding down, not towards zero, keeps points left of the origin outside: with cells of 10,
    // x = 15 gives column 1 and x = -5 gives -1, where a plain cast would give 0.
    st<s32>(ctx, arg<2>(ctx), (s32)std::floor((ld_f(ctx, arg<1>(ctx)) - ld_f(ctx, grid + 4)) / cs));
    st<s32>(ctx, arg<3>(ctx), (s32)std::floor((ld_f(ctx, arg<1>(ctx) + 8) - ld_f(ctx, grid + 8)) / cs));
    // The answer is 1 even for a position outside the grid; grid_cell does the range check.
    ret(ctx, 1);
}
void grid_cell(GuestContext* ctx, u32) {
    u32 grid = ld<u32>(ctx, CellLayout::collision.get(ctx, arg<0>(ctx)) + 8);
    s32 c = (s16)arg<1>(ctx), r = (s16)arg<2>(ctx);
    s32 cols = ld<u16>(ctx, grid + 12), rows = ld<u16>(ctx, grid + 14);
    // Outside the grid the answer is a null cell. Inside, cell (5, 1) of a grid with 10 columns is
    // number 15, at CELLS + 120.
    ret(ctx, c < 0 || r < 0 || c >= cols || r >= rows ? 0u : CELLS + 8 * (u32)(r * cols + c));
}
void word8(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 8)); }
f32 dot3(GuestContext* ctx, u32 a, u32 b) {
    return ld_f(ctx, a) * ld_f(ctx, b) + ld_f(ctx, a + 4) * ld_f(ctx, b + 4) + ld_f(ctx, a + 8) * ld_f(ctx, b + 8);
}
// Sphere against a face's plane: the centre's projection when it lies within the radius.
void sphere_face(GuestContext* ctx, u32) {
    u32 face = arg<0>(ctx), c = arg<1>(ctx), r = arg<2>(ctx);
    f32 radius = arg_f<0>(ctx);
    // This is the signed distance from the plane through the face's first corner, along the normal
    // at +48. It is a true distance only for a normal of length 1.
    f32 dist = dot3(ctx, c, face + 48) - dot3(ctx, face, face + 48);
    // A distance equal to the radius is a miss, and so is a NaN, because the comparison is negated
    // as a whole.
    if (!(std::fabs(dist) < radius)) {
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < 3; ++i) st_f(ctx, r + 4 * i, ld_f(ctx, c + 4 * i) - dist * ld_f(ctx, face + 48 + 4 * i));
    ret(ctx, 1);
}
// Segment against a face's plane: the crossing point, w from the gp float.
void segment_face(GuestContext* ctx, u32) {
    u32 face = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx), p = arg<3>(ctx);
    f32 da = dot3(ctx, a, face + 48) - dot3(ctx, face, face + 48), db = dot3(ctx, b, face + 48) - dot3(ctx, face, face + 48);
    // A positive product means that both ends lie on the same side. Equal distances mean a segment
    // parallel to the plane or within it, and turning these away keeps the division below from
    // dividing by zero. An end exactly on the plane still counts as a crossing.
    if (da * db > 0 || da == db) {
        ret(ctx, 0);
        return;
    }
    // For the segment from x = 42 to 58 and the wall at 50, da is -8 and db is 8, so t is 0.5 and
    // the crossing lies at x = 50.
    f32 t = da / (da - db);
    for (u32 i = 0; i < 3; ++i) st_f(ctx, p + 4 * i, ld_f(ctx, a + 4 * i) + t * (ld_f(ctx, b + 4 * i) - ld_f(ctx, a + 4 * i)));
    st_f(ctx, p + 12, 1.0f);
    ret(ctx, 1);
}
void copy4(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, arg<0>(ctx) + i, ld<u32>(ctx, arg<1>(ctx) + i));
}
void diff4(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 12; i += 4) st_f(ctx, arg<0>(ctx) + i, ld_f(ctx, arg<1>(ctx) + i) - ld_f(ctx, arg<2>(ctx) + i));
    st_f(ctx, arg<0>(ctx) + 12, 1.0f);
}
// newlib's abs (the C library is not linked here: the fixture has its own floorf).
void int_abs(GuestContext* ctx, u32) { ret(ctx, (u32)std::abs(arg<0, s32>(ctx))); }

struct V {
    f32 x, y, z;
};

// The fixture installs the host routines at the guest addresses, then builds the chain from stage
// to owner to grid. Tests add faces and enter them in cells; a face in no cell's list is never
// reached through the grid.
class Collision : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x001688A0, grid_position);
        fake(0x00164400, grid_cell);
        fake(0x0014A6D0, word8);
        fake(0x00123E98, int_abs);
        fake(0x00148990, sphere_face);
        fake(0x00148F90, segment_face);
        fake(0x00149470, copy4);
        fake(0x0019F550, diff4);
        fake(0x00123EB0, int_abs);
        stage = mem(480);
        u32 owner = mem(16);
        CellLayout::collision.set(ctx(), stage, owner);
        st<u32>(ctx(), owner + 8, GRID);
        // Ten by ten cells of 10 units cover 0 to 100 in x and z.
        grid(10.0f, 10, 10);
        contacts = mem(80);
    }
    void grid(f32 cs, u16 cols, u16 rows) {
        st_f(ctx(), GRID, cs);
        st_f(ctx(), GRID + 4, 0.0f);
        st_f(ctx(), GRID + 8, 0.0f);
        st<u16>(ctx(), GRID + 12, cols);
        st<u16>(ctx(), GRID + 14, rows);
        // Clearing the cells removes every face list, so cell_faces has to come after any call of
        // grid.
        for (u32 i = 0; i < 8u * cols * rows; i += 4) st<u32>(ctx(), CELLS + i, 0);
    }
    // Face i: the triangle a, b, c with its normal, flags and group.
    u32 face(u32 i, V a, V b, V c, V n, u32 flags, u16 group = 0) {
        u32 f = FACES + CollisionFace::size * i;
        const V corners[3] = {a, b, c};
        // Corners are stored 16 bytes apart with w = 1, and the normal follows at +48 with w = 0.
        for (u32 k = 0; k < 3; ++k) vec(f + 16 * k, corners[k]);
        vec(f + 48, n, 0.0f);
        CollisionFace::flags.set(ctx(), f, flags);
        CollisionFace::group.set(ctx(), f, group);
        CollisionFace::state.set(ctx(), f, 0);
        return f;
    }
    // A horizontal floor at height y over the whole grid, normal n.y.
    u32 floor_face(u32 i, f32 y, f32 ny, u32 flags) {
        // The corner order changes with the sign of the normal, so that the winding (b - a) x (c -
        // a) points the same way as the normal passed in.
        return ny > 0 ? face(i, {-1000, y, -1000}, {-1000, y, 3000}, {3000, y, -1000}, {0, ny, 0}, flags)
                      : face(i, {-1000, y, -1000}, {3000, y, -1000}, {-1000, y, 3000}, {0, ny, 0}, flags);
    }
    // Cell (c, r)'s list A holds faces first .. first + n - 1.
    void cell_faces(u32 c, u32 r, u32 first, u16 n) {
        // The column count of 10 is fixed here and in the cell address below; with a grid of
        // another width the list would land in the wrong cell.
        u32 list = LISTS + 16 * (r * 10 + c);
        FaceList::count.set(ctx(), list, n);
        FaceList::faces.set(ctx(), list, FACES + CollisionFace::size * first);
        st<u32>(ctx(), CELLS + 8 * (r * 10 + c), list);
    }
    void vec(u32 at, V v, f32 w = 1.0f) {
        st_f(ctx(), at, v.x);
        st_f(ctx(), at + 4, v.y);
        st_f(ctx(), at + 8, v.z);
        st_f(ctx(), at + 12, w);
    }
    V get(u32 at) { return {ld_f(ctx(), at), ld_f(ctx(), at + 4), ld_f(ctx(), at + 8)}; }
    u32 segment(V a, V b) {
        u32 s = mem(32);
        vec(s, a);
        vec(s + 16, b);
        return s;
    }
    u32 stage = 0, contacts = 0;
};

void expect_near(V got, V want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST_F(Collision, SweepPushesOutAndReports) {
    floor_face(0, 0.0f, -1.0f, 0x20024);  // kind A 4, kind B 2, push-out
    cell_faces(0, 0, 0, 1);
    u32 result = mem(16);
    // The sphere has radius 2 and ends at height 1.5 above a floor at 0, so it is 0.5 too deep and
    // is lifted to 2.0. The floor's normal points down, and the push goes the opposite way.
    run(ctx(), func_0023CC20, stage, contacts, 0u, segment({5, 1.5f, 5}, {5.5f, 1.5f, 5}), result, 2.0f);
    EXPECT_EQ(reg(ctx(), V0), 1u);
    expect_near(get(result), {5.5f, 2.0f, 5}, "pushed up by the depth");
    EXPECT_EQ(ld<u8>(ctx(), contacts + 0), 2);
    EXPECT_EQ(ld<u8>(ctx(), contacts + 5), 1);
    EXPECT_EQ(ld<u8>(ctx(), contacts + 9), 1);
    EXPECT_EQ(SweepContacts::a4_count.get(ctx(), contacts), 1);
    expect_near(get(contacts + 64), {5.5f, 0, 5}, "contact point");
    expect_near(get(contacts + 32), {0, 1, 0}, "push direction");
}

TEST_F(Collision, SweepSkipsWhatCannotPush) {
    // Each case breaks one condition for a push. In the last, the host routine does report a touch
    // (1.99995 is below 2), but the depth of 0.00005 is too small to act on.
    struct Case {
        const char* what;
        u32 flags;
        u16 state;
        V from, to;
    };
    const Case cases[] = {
        {"start equal to end", 0x20000, 0, {5, 1, 5}, {5, 1, 5}},
        {"not a push-out face", 0x10000, 0, {5, 1, 5}, {5.5f, 1, 5}},
        {"disabled face", 0x20000, 1, {5, 1, 5}, {5.5f, 1, 5}},
        {"too shallow a touch", 0x20000, 0, {5, 1.99995f, 5}, {5.5f, 1.99995f, 5}},
    };
    for (const Case& k : cases) {
        floor_face(0, 0.0f, -1.0f, k.flags);
        // The state must be set after floor_face, which resets it to 0.
        CollisionFace::state.set(ctx(), FACES, k.state);
        cell_faces(0, 0, 0, 1);
        u32 result = mem(16);
        for (u32 i = 0; i < 80; ++i) st<u8>(ctx(), contacts + i, 0);
        EXPECT_EQ(run(ctx(), func_0023CC20, stage, contacts, 0u, segment(k.from, k.to), result, 2.0f), 0u) << k.what;
        // Without a push the result is still written: it is the end point of the segment.
        expect_near(get(result), k.to, k.what);
        EXPECT_EQ(ld<u8>(ctx(), contacts), 0) << k.what;
    }
}

// The contacts record is not cleared between the calls, so each new touch adds to the ones before.
TEST_F(Collision, KindFourContactsAverageAndCountsStopAt255) {
    floor_face(0, 0.0f, -1.0f, 0x200F4);  // kind A 4, kind B 15
    cell_faces(0, 0, 0, 1);
    u32 centre = mem(16);
    vec(centre, {0, 1, 0});
    EXPECT_EQ(run(ctx(), func_0023CF20, stage, contacts, 0u, 0u, 0u, centre, 2.0f), 1u);
    vec(centre, {2, 1, 4});
    run(ctx(), func_0023CF20, stage, contacts, 0u, 0u, 0u, centre, 2.0f);
    // The two touches are at (0, 0, 0) and (2, 0, 4), directly below the centres.
    expect_near(get(contacts + 64), {1, 0, 2}, "midpoint");
    EXPECT_EQ(ld_f(ctx(), contacts + 76), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), contacts + 22), 2);  // kind B 15 lands on the kind-A-5 group byte

    st<u8>(ctx(), contacts, 254);
    st<u8>(ctx(), contacts + 5, 255);
    vec(centre, {2, 1, 4});
    run(ctx(), func_0023CF20, stage, contacts, 0u, 0u, 0u, centre, 2.0f);
    EXPECT_EQ(ld<u8>(ctx(), contacts), 255);
    EXPECT_EQ(ld<u8>(ctx(), contacts + 5), 0);
}

TEST_F(Collision, ProbesKeepTheHighestOrTheNearestGroundCrossing) {
    // The probes read their start values from these two guest floats, so the test has to fill them
    // in. The low one comes back as the height when the first probe finds nothing.
    st_f(ctx(), 0x004FFC7C, -1.0e9f);
    st_f(ctx(), 0x004FFC80, 1.0e9f);
    floor_face(0, 10.0f, 1.0f, 0x10000);
    floor_face(1, 30.0f, 1.0f, 0);
    floor_face(2, 21.0f, 1.0f, 0x10000);
    floor_face(3, 17.0f, 1.0f, 0x10000);
    // The probe point (15, 20, 15) falls in cell (1, 1), so all four floors are listed there.
    cell_faces(1, 1, 0, 4);
    u32 point = mem(16), result = mem(16);
    vec(point, {15, 20, 15});
    EXPECT_EQ(run(ctx(), func_0023D570, stage, point, result), 1u);
    // This probe takes the highest crossing whatever the flags: the floor at 30 lacks 0x10000 and
    // lies above the point, yet it wins.
    EXPECT_EQ(ld_f(ctx(), result + 4), 30.0f);
    EXPECT_EQ(run(ctx(), func_0023D350, stage, point, result, 40.0f), 1u);
    EXPECT_EQ(ld_f(ctx(), result + 4), 21.0f);  // 1 away; 17 is 3 away; 30 is not ground

    // Outside the grid: nothing found, the ground probe leaves the result alone.
    vec(point, {-5, 20, 15});
    vec(result, {7, 7, 7});
    EXPECT_EQ(run(ctx(), func_0023D350, stage, point, result, 40.0f), 0u);
    expect_near(get(result), {7, 7, 7}, "untouched");
    EXPECT_EQ(run(ctx(), func_0023D570, stage, point, result), 0u);
    // Unlike the ground probe, this one writes its result even when it answers 0, so callers must
    // check the answer before using the height.
    EXPECT_EQ(ld_f(ctx(), result + 4), -1.0e9f);
}

TEST_F(Collision, WalkFindsTheFirstCrossingAlongTheNormal) {
    // A wall at x = 50 with its normal along +x, in cell (5, 1) only.
    face(0, {50, -100, -100}, {50, 100, -100}, {50, -100, 300}, {1, 0, 0}, 0);
    // Cell (5, 1) spans x from 50 to 60 and z from 10 to 20, so a walk has to get into that cell
    // to see the wall.
    cell_faces(5, 1, 0, 1);
    u32 cross = mem(16), copy = mem(96);
    struct Case {
        const char* what;
        V from, to;
        u32 want;
    };
    // The walk follows the longer of the x and z extents. A segment with equal extents (10 and 10)
    // finds nothing although it crosses the wall's plane, and one that moves only in y has no
    // extent to follow.
    const Case cases[] = {
        {"along x, with the normal", {42, 5, 10}, {58, 5, 12}, 1},
        {"along x, against the normal", {58, 5, 12}, {42, 5, 10}, 0},
        {"along z", {49, 5, 11}, {51, 5, 19}, 1},
        {"equal extents", {45, 5, 15}, {55, 5, 25}, 0},
        {"only y moves", {50, 0, 15}, {50, 9, 15}, 0},
    };
    for (const Case& k : cases) {
        // The copy is zeroed before each case, so the word at +84 shows whether more than the
        // face's 84 bytes were written.
        for (u32 i = 0; i < 96; i += 4) st<u32>(ctx(), copy + i, 0);
        EXPECT_EQ(run(ctx(), func_0023DCD0, stage, segment(k.from, k.to), cross, copy), k.want) << k.what;
        if (k.want == 1) {
            EXPECT_NEAR(ld_f(ctx(), cross), 50.0f, 1e-3) << k.what;
            EXPECT_EQ(ld<u32>(ctx(), copy + 64), 0u) << k.what;
            EXPECT_EQ(ld_f(ctx(), copy + 48), 1.0f) << k.what;
            EXPECT_EQ(ld<u32>(ctx(), copy + 84), 0u) << k.what;  // 84 bytes only
        }
    }
    // A grid whose cells are below one unit, or a stage without a grid, finds nothing.
    st_f(ctx(), GRID, 0.5f);
    EXPECT_EQ(run(ctx(), func_0023DCD0, stage, segment({42, 5, 10}, {58, 5, 12}), cross, copy), 0u);
    // The cell size goes back to 10 first, so that the missing collision pointer is the only
    // reason left for the 0 below.
    st_f(ctx(), GRID, 10.0f);
    CellLayout::collision.set(ctx(), stage, 0);
    EXPECT_EQ(run(ctx(), func_0023DCD0, stage, segment({42, 5, 10}, {58, 5, 12}), cross, copy), 0u);
}

}  // namespace
