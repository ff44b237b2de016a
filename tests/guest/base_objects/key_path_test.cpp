// Key paths: the solve's second derivatives, evaluation by segment, ownership of the arrays; and
// the base object's constructors.
#include <cmath>

#include "tests/guest/base_objects/slot_fixture.h"

namespace {

using namespace guest;
using namespace slot_test;

class KeyPathTest : public SlotTest {
protected:
    static constexpr u32 k_path = 0x00100000, k_keys = 0x00101000;
    // Keys {x, y, z, time}.
    void keys(std::initializer_list<std::array<f32, 4>> list) {
        u32 i = 0;
        for (const auto& k : list) {
            for (u32 c = 0; c < 4; ++c) st_f(ctx(), k_keys + 16 * i + 4 * c, k[c]);
            ++i;
        }
    }
    // The kind is the index of the last component in use: 0 for x, 1 for x and y, 2 for x, y and
    // z. A planes address of 0 makes the path allocate its own array, and a nonzero copy makes it
    // take its own copy of the keys.
    void setup(u32 kind, u32 n, u32 planes = 0, u32 copy = 0) {
        run(func_00320B80, k_path, kind, n, k_keys, planes, copy);
    }
    // The planes lie one after another, count floats each. With 4 keys, entry 1 of the z plane (g
    // = 2) is at 4 x (4 x 2 + 1) = 36 bytes.
    f32 plane(u32 g, u32 i) {
        return ld_f(ctx(), KeyPath::planes.get(ctx(), k_path) + 4 * (KeyPath::count.get(ctx(), k_path) * g + i));
    }
    // Evaluates the path again on every call: the time goes in through fpr[12], and the result
    // lands in the first words of the path itself, whose address the function returns.
    f32 at(f32 t, u32 component = 0) {
        ctx()->fpr[12] = t;
        EXPECT_EQ(run(func_0031F9C0, k_path), k_path);
        return ld_f(ctx(), k_path + 4 * component);
    }
};

TEST_F(KeyPathTest, ThreeKeysGiveTheNaturalSpline) {
    keys({{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 2}});
    setup(0, 3);
    EXPECT_EQ(plane(0, 0), 0.0f);
    EXPECT_EQ(plane(0, 1), -0.5f);
    EXPECT_EQ(plane(0, 2), 0.0f);
    const f32 cases[][2] = {{0.5f, 0.6875f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.5f, 0.6875f}, {2.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(at(c[0]), c[1]) << c[0];
    // Outside the keys the end cubics extrapolate.
    EXPECT_EQ(at(-1.0f), -1.0f);
    // The last segment starts at time 1 with value 1, so time 3 is 2 units into it: 1 + 2 x (0 + 2
    // x (0.5 x 2 - 1.5)) = -1.
    EXPECT_EQ(at(3.0f), -1.0f);
    EXPECT_EQ(ld_f(ctx(), k_path + 4), 0.0f);
    // Evaluating a path of kind 0 writes x alone, so this 1 was put there by the setup.
    EXPECT_EQ(ld_f(ctx(), k_path + 12), 1.0f);
}

// Equal slopes on both sides of each inner key make every right-hand side 0, so the planes are 0
// and the curve is the line itself. At 2.5 that gives x = 2 x 2.5 = 5, y = 10 - 5 = 5 and z = -4 +
// 5 = 1, without rounding.
TEST_F(KeyPathTest, CollinearKeysInterpolateExactlyInEveryComponent) {
    keys({{0, 10, -4, 0}, {2, 8, -2, 1}, {4, 6, 0, 2}, {6, 4, 2, 3}, {8, 2, 4, 4}, {10, 0, 6, 5}});
    setup(2, 6);
    for (u32 g = 0; g < 3; ++g)
        for (u32 i = 0; i < 6; ++i) EXPECT_EQ(plane(g, i), 0.0f) << g << " " << i;
    EXPECT_EQ(at(2.5f, 0), 5.0f);
    EXPECT_EQ(at(2.5f, 1), 5.0f);
    EXPECT_EQ(at(2.5f, 2), 1.0f);
    EXPECT_EQ(at(6.0f, 0), 12.0f);  // past the last key: segment n - 2 continues
}

TEST_F(KeyPathTest, SplineMatchesAReferenceSolve) {
    // Uneven times: the Thomas solve of the natural spline, in doubles, within float rounding.
    const double t[] = {0, 0.5, 2, 2.5, 4, 7}, v[] = {1, 3, -2, 0, 5, 4};
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        st_f(ctx(), k_keys + 16 * i, (f32)v[i]);
        st_f(ctx(), k_keys + 16 * i + 4, 0.0f);
        st_f(ctx(), k_keys + 16 * i + 12, (f32)t[i]);
    }
    setup(1, n);
    // m starts at 0 and its two end entries are never written, which is the natural end condition.
    // The right-hand sides carry no factor of 6, so m is a sixth of the second derivative, as in
    // the path's planes.
    double h[n], s[n], diag[n], rhs[n], m[n] = {};
    for (int i = 0; i < n - 1; ++i) h[i] = t[i + 1] - t[i], s[i] = (v[i + 1] - v[i]) / h[i];
    for (int j = 1; j < n - 1; ++j) diag[j] = 2 * (t[j + 1] - t[j - 1]), rhs[j] = s[j] - s[j - 1];
    // Forward elimination must go upwards, as each row uses the already reduced row before it. For
    // j = 2: f = 1.5 / 4 = 0.375, so the diagonal 4 becomes 4 - 0.375 x 1.5 = 3.4375.
    for (int j = 2; j < n - 1; ++j) {
        double f = h[j - 1] / diag[j - 1];
        diag[j] -= f * h[j - 1];
        rhs[j] -= f * rhs[j - 1];
    }
    // Back substitution runs downwards because row k needs m[k + 1]; the first step reads the
    // fixed 0 at the end.
    for (int k = n - 2; k >= 1; --k) m[k] = (rhs[k] - h[k] * m[k + 1]) / diag[k];
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(plane(0, i), m[i], 1e-5) << i;
        EXPECT_EQ(plane(1, i), 0.0f);
    }
    const double q = 3.1;  // segment 3
    double u = q - t[3], b = s[3] - h[3] * (m[4] + 2 * m[3]);
    EXPECT_NEAR(at((f32)q), v[3] + u * (b + u * ((m[4] - m[3]) * u / h[3] + 3 * m[3])), 1e-4);
}

// The solve's entries in the z plane's back substitution, entered through the table with the
// solve's values in $s0 to $s6: the plane from that row down, then the y and x planes in full, then
// H and D freed.
TEST_F(KeyPathTest, SolveEntriesFinishTheZPlaneAndSolveTheRest) {
    keys({{0, 0, 0, 0}, {1, 4, 0, 1}, {0, 0, 0, 2}, {2, 2, 0, 3}});
    setup(1, 4);  // the y and x planes as a full solve leaves them
    u32 full = KeyPath::planes.get(ctx(), k_path);
    std::vector<f32> want;
    // The first 8 floats are the x and y planes of 4 keys. They depend on the keys alone, so the
    // entries below must reproduce them.
    for (u32 i = 0; i < 8; ++i) want.push_back(ld_f(ctx(), full + 4 * i));
    const u32 entries[] = {0x00320010, 0x0032001C, 0x00320020, 0x00320024, 0x00320028, 0x0032002C,
                           0x00320034, 0x00320038, 0x00320044, 0x00320048, 0x00320050};
    for (u32 e : entries) {
        // Every entry address leads to the same function, so the call through the table has to
        // carry on from the address it was given.
        h.add(e, func_0031FBF0, "key path solve entry", 0);
        u32 planes = 0x00102000, hs = 0x00103000, ds = 0x00103100;
        // The marker -7 shows that the x and y planes are written by this call and are not left
        // from an earlier pass.
        for (u32 i = 0; i < 12; ++i) st_f(ctx(), planes + 4 * i, -7.0f);
        // A z system after its forward pass: z holds the reduced right-hand sides, dv the reduced
        // diagonal and hv the time steps. It is written at byte 32, behind two planes of 16 bytes.
        const f32 z[4] = {0, 6, 8, 0}, hv[4] = {1, 1, 1, 1}, dv[4] = {0, 2, 4, 0};
        for (u32 i = 0; i < 4; ++i) {
            st_f(ctx(), planes + 32 + 4 * i, z[i]);
            st_f(ctx(), hs + 4 * i, hv[i]);
            st_f(ctx(), ds + 4 * i, dv[i]);
        }
        g_freed.clear();
        const u32 regs[7] = {4, 2, k_keys, planes, hs, ds, 2};
        const Reg s[7] = {S0, S1, S2, S3, S4, S5, S6};
        for (u32 i = 0; i < 7; ++i) set_reg(ctx(), s[i], regs[i]);
        guest_call(ctx(), e);
        // Rows 2 and 1: (8 - 0) / 4 = 2, then (6 - 2) / 2 = 2.
        const f32 z_want[4] = {0, 2, 2, 0};
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), planes + 32 + 4 * i), z_want[i]) << std::hex << e << " " << i;
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld_f(ctx(), planes + 4 * i), want[i]) << std::hex << e << " " << i;
        EXPECT_EQ(g_freed, (std::vector<u32>{hs, ds})) << std::hex << e;
    }
}

// Constant keys make each component come out as its own number, c + 1. The -9 markers go in after
// the setup, which writes to these words too. The fourth word keeps its marker for every kind.
TEST_F(KeyPathTest, KindsWriteOnlyTheirComponents) {
    keys({{1, 2, 3, 0}, {1, 2, 3, 1}, {1, 2, 3, 2}});
    for (u32 kind = 0; kind < 3; ++kind) {
        setup(kind, 3);
        for (u32 c = 0; c < 4; ++c) st_f(ctx(), k_path + 4 * c, -9.0f);
        at(0.5f);
        for (u32 c = 0; c < 4; ++c) EXPECT_EQ(ld_f(ctx(), k_path + 4 * c), c <= kind ? (f32)(c + 1) : -9.0f) << kind;
    }
}

// Two keys have no inner row to solve, so both entries are 0 and the path is a line of slope (4 -
// 0) / (3 - 1) = 2: time 5 gives 2 x (5 - 1) = 8. The third key lies beyond the count and must not
// matter.
TEST_F(KeyPathTest, FewKeysGiveTheLineOrNoPath) {
    keys({{0, 0, 0, 1}, {4, 0, 0, 3}, {99, 99, 99, 99}});
    setup(0, 2);
    EXPECT_EQ(plane(0, 0), 0.0f);
    EXPECT_EQ(plane(0, 1), 0.0f);
    EXPECT_EQ(at(2.0f), 2.0f);
    EXPECT_EQ(at(5.0f), 8.0f);
    // With fewer than two keys there is no segment: evaluating still returns the path's address
    // but leaves its x as it was.
    for (u32 n : {1u, 0u}) {
        setup(0, n);
        st_f(ctx(), k_path, -9.0f);
        EXPECT_EQ(at(2.0f), -9.0f) << n;
    }
}

// The owns field decides what the release frees. The first setup borrows the planes and copies the
// keys, so the copy alone is freed; the second does the reverse. The freed list is cleared before
// each release to keep the setup's own frees out of the comparison.
TEST_F(KeyPathTest, CopiedAndBorrowedArrays) {
    keys({{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 2}});
    const u32 planes = 0x00102000;
    setup(0, 3, planes, 1);
    EXPECT_EQ(KeyPath::planes.get(ctx(), k_path), planes);
    EXPECT_EQ(KeyPath::owns.get(ctx(), k_path), KeyPath::owns_keys);
    u32 copy = KeyPath::keys.get(ctx(), k_path);
    EXPECT_NE(copy, k_keys);
    st_f(ctx(), k_keys + 16, 50.0f);  // the caller's keys change; the path's do not
    EXPECT_EQ(at(1.0f), 1.0f);
    g_freed.clear();
    run(func_00320B20, k_path);
    EXPECT_EQ(g_freed, std::vector<u32>{copy});
    EXPECT_EQ(KeyPath::keys.get(ctx(), k_path), 0u);
    EXPECT_EQ(KeyPath::count.get(ctx(), k_path), 0);
    setup(0, 3);
    u32 own = KeyPath::planes.get(ctx(), k_path);
    EXPECT_EQ(KeyPath::owns.get(ctx(), k_path), KeyPath::owns_planes);
    g_freed.clear();
    run(func_00320B20, k_path);
    EXPECT_EQ(g_freed, std::vector<u32>{own});
    EXPECT_EQ(KeyPath::keys.get(ctx(), k_path), k_keys);  // borrowed: left alone
}

// The 0x5A fill shows which words are written. The first constructor stores words 0 and 8; the
// second stores its own class table at 8 in place of the base one and also clears 12 to 24.
// Neither touches word 4.
TEST_F(SlotTest, BaseObjectConstructorsWriteTheirWordsOnly) {
    const u32 o = 0x00100000;
    memset(g_ram + o, 0x5A, 32);
    EXPECT_EQ(run(func_00321910, o), o);
    EXPECT_EQ(ld<u32>(ctx(), o), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x4DE600u);
    EXPECT_EQ(ld<u32>(ctx(), o + 12), 0x5A5A5A5Au);
    EXPECT_EQ(run(func_00321210, o), o);
    for (u32 at : {0u, 12u, 16u, 20u, 24u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x4DE5E0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 4), 0x5A5A5A5Au);
    EXPECT_EQ(ld<u32>(ctx(), o + 28), 0x5A5A5A5Au);
}

// The Japanese constructor (0x325FE0) stops at its base class table, whose Japanese place no
// description gives.
TEST_F(SlotTest, TheJapaneseBaseObjectConstructorStopsAtItsClassTable) {
    // The death check runs the call in a child process, so the test process itself goes on after
    // the stop.
    g_release_index = 1;
    EXPECT_DEATH(run(func_00321210, 0x00100000u),
                 testing_support::unknown_japanese_datum("the BaseObject base class table", 0x004DE600));
}

}  // namespace
