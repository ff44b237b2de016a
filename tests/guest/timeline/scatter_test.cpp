// The Japanese program's surface scatter over a hand-built mesh and model: the triangle point
// pick through its case table, the centroid, the area walk with its carried remainder, plain and
// joint-bound points, and the refusals.
#include <array>
#include <cmath>
#include <string>

#include "guest/scene_updaters/scene_updaters.h"
#include "tests/guest/timeline/tl_fixture.h"

namespace guest {
// Exercises the surface scatter and its two helpers, the triangle point pick and the centroid, in
// guest memory laid out by hand. The fixture replaces the generator, matrix fetch and vector
// routines with host fakes, so the expected points follow from arithmetic. A test queues generator
// words, builds a mesh, a model and a ModelSparkle object, then runs the scatter and reads the
// 80-byte point records back. The queue and its cursor are globals shared with the generator's
// fake, and SetUp clears both before each test.
GUEST_DECLARE_JP(func_00233640);
GUEST_DECLARE_JP(func_00234480);
GUEST_DECLARE_JP(func_002343E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace tl_test;

constexpr u32 k_pick = 0x00234480, k_cases = 0x004AFA60;
// Distances of the seven case bodies from the start of the pick. SetUp adds k_pick to each and
// stores the sums at k_cases as absolute addresses, in case order, so entry n must belong to
// remainder n of the generator word divided by 7.
constexpr u32 k_case_offsets[7] = {0x7C, 0x88, 0x94, 0xA0, 0xB8, 0xF4, 0x130};
constexpr u32 k_object_table = 12;

std::vector<u32> g_words;  // the generator's next words
// Assigning g_words does not rewind this cursor. A test that queues a second list must also set it
// to 0, or reading goes on from the old position.
size_t g_next;

struct V {
    f32 x, y, z, w;
};
V vload(GuestContext* ctx, u32 a) { return {ld_f(ctx, a), ld_f(ctx, a + 4), ld_f(ctx, a + 8), ld_f(ctx, a + 12)}; }
void vstore(GuestContext* ctx, u32 a, V v) {
    st_f(ctx, a, v.x);
    st_f(ctx, a + 4, v.y);
    st_f(ctx, a + 8, v.z);
    st_f(ctx, a + 12, v.w);
}

// An exhausted queue answers 0, which means the first corner or a phase of 0. A list that is too
// short therefore does not fail by itself; only the values it yields can show it.
void fake_words(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    ret(ctx, g_next < g_words.size() ? g_words[g_next++] : 0u);
}
// Returns the word at +8 of the object, which is where mesh() stores the header's address.
void fake_model_data(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 8));
}
void fake_node_matrix(GuestContext* ctx, u32 entry) {  // the node record holds its matrix here
    recording_fake(ctx, entry);
    for (u32 c = 0; c < 64; c += 4) st<u32>(ctx, arg<0>(ctx) + c, ld<u32>(ctx, arg<1>(ctx) + c));
}
// Multiplies a row vector by the matrix, so the translation sits in the fourth row and is scaled
// by w: a point with w 1 moves, a normal with w 0 only turns. The vector is read whole before the
// result is written, so source and destination may be the same.
void fake_transform(GuestContext* ctx, u32) {
    V v = vload(ctx, arg<1>(ctx));
    u32 m = arg<2>(ctx);
    f32 in[4] = {v.x, v.y, v.z, v.w}, out[4] = {};
    for (u32 j = 0; j < 4; ++j)
        for (u32 i = 0; i < 4; ++i) out[j] += in[i] * ld_f(ctx, m + 16 * i + 4 * j);
    vstore(ctx, arg<0>(ctx), {out[0], out[1], out[2], out[3]});
}
// The result's w is 1, not 0; the fakes for length and normalising leave w out of the length, so
// it cannot distort an area.
void fake_cross(GuestContext* ctx, u32) {
    V a = vload(ctx, arg<1>(ctx)), b = vload(ctx, arg<2>(ctx));
    vstore(ctx, arg<0>(ctx), {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y, 1.0f});
}
void fake_length(GuestContext* ctx, u32) {
    V a = vload(ctx, arg<0>(ctx));
    ret_f(ctx, std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
}
// Leaves w as it was. A zero vector would give NaN here, since nothing guards the division.
void fake_normalise(GuestContext* ctx, u32) {
    V a = vload(ctx, arg<0>(ctx));
    f32 n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    vstore(ctx, arg<0>(ctx), {a.x / n, a.y / n, a.z / n, a.w});
}
void fake_divide(GuestContext* ctx, u32) {  // the multiply by 1 / s of the vector unit
    V a = vload(ctx, arg<0>(ctx));
    f32 q = 1.0f / arg_f<0>(ctx);
    vstore(ctx, arg<0>(ctx), {a.x * q, a.y * q, a.z * q, a.w * q});
}

class Scatter : public TimelineTest {
protected:
    void SetUp() override {
        TimelineTest::SetUp();
        use_japanese();
        g_words.clear();
        g_next = 0;
        fake(0x001953A0, fake_words);
        fake(0x001400A0, fake_model_data);
        fake(0x00142830, fake_node_matrix);
        fake(0x002AFDD0, fake_transform);
        fake(0x002B0150, fake_cross);
        fake(0x002B0290, fake_length);
        fake(0x002B0360, fake_normalise);
        fake(0x002AFE50, fake_divide);
        fake(0x002341E0, recording_fake);
        fake(0x00184550, recording_fake);
        fake(slot_fn(k_object_table, 124), recording_fake);
        // Makes the object's slot +124 accept by default. With an answer of 0 the scatter returns
        // 0 before it writes a count or an owner.
        g_result[slot_fn(k_object_table, 124)] = 1;
        for (u32 k = 0; k < 7; ++k) st<u32>(ctx(), k_cases + 4 * k, k_pick + k_case_offsets[k]);
    }
    u32 vectors(std::initializer_list<V> list) {
        u32 at = mem(16 * (u32)list.size()), i = 0;
        for (const V& v : list) vstore(ctx(), at + 16 * i++, v);
        return at;
    }
    void expect_v(u32 at, V want, const char* what) {
        V got = vload(ctx(), at);
        EXPECT_FLOAT_EQ(got.x, want.x) << what;
        EXPECT_FLOAT_EQ(got.y, want.y) << what;
        EXPECT_FLOAT_EQ(got.z, want.z) << what;
        EXPECT_FLOAT_EQ(got.w, want.w) << what;
    }
    // A mesh object over parts {flags, vertices, normals, bones, weights, slot table}.
    struct Part {
        u16 flags;
        std::vector<V> vertices;
        // Fixed point with 4096 as 1.0: a stored 2048 comes back from the scatter as 0.5.
        std::vector<std::array<s16, 4>> normals;
        // Indices into slots, not node numbers. 255 as the second index means the vertex hangs on
        // one bone only.
        std::vector<std::array<u8, 2>> bones;
        std::vector<f32> weights;  // empty: none
        // Maps a bone index to a node of the model. With {1, 2, 0, 0}, bone 0 is node 1 and bone 1
        // is node 2.
        std::array<u8, 4> slots;
    };
    u32 mesh(const std::vector<Part>& parts) {
        u32 records = mem(48 * (u32)parts.size());
        for (u32 k = 0; k < parts.size(); ++k) {
            const Part& p = parts[k];
            u32 r = records + 48 * k, n = (u32)p.vertices.size();
            st<u16>(ctx(), r + 2, (u16)n);
            st<u16>(ctx(), r + 8, p.flags);
            // A part without weights gets a null weight pointer, not an array of zeros.
            u32 v = mem(16 * n), nor = mem(8 * n), b = mem(4 * n), w = p.weights.empty() ? 0 : mem(8 * n);
            for (u32 j = 0; j < n; ++j) {
                vstore(ctx(), v + 16 * j, p.vertices[j]);
                // Vertices beyond the end of the normals get a zero normal; likewise, missing
                // bones become 0 and 255.
                for (u32 c = 0; c < 4; ++c) st<s16>(ctx(), nor + 8 * j + 2 * c, j < p.normals.size() ? p.normals[j][c] : 0);
                st<u8>(ctx(), b + 4 * j, j < p.bones.size() ? p.bones[j][0] : 0);
                st<u8>(ctx(), b + 4 * j + 1, j < p.bones.size() ? p.bones[j][1] : 255);
                // Weights have no such default: a non-empty list needs one entry for each vertex,
                // or this reads past its end.
                if (w) st_f(ctx(), w + 8 * j, p.weights[j]);
            }
            st<u32>(ctx(), r + 12, v);
            st<u32>(ctx(), r + 16, nor);
            st<u32>(ctx(), r + 28, b);
            st<u32>(ctx(), r + 32, w);
            for (u32 s = 0; s < 4; ++s) st<u8>(ctx(), r + 36 + s, p.slots[s]);
        }
        u32 header = mem(16), m = mem(16);
        st<u16>(ctx(), header + 2, (u16)parts.size());
        st<u32>(ctx(), header + 8, records);
        st<u32>(ctx(), m + 8, header);
        return m;
    }
    // A model of three nodes: node k translates by (10k, 0, 0); node 2 also turns x into y.
    u32 model() {
        u32 m = mem(1024), nodes = mem(3 * 288);
        for (u32 k = 0; k < 3; ++k) {
            u32 n = nodes + 288 * k;
            f32 rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10.0f * (f32)k, 0, 0, 1};
            if (k == 2) {
                // Replaces the first two rows and keeps the translation, so node 2 maps (x, y) to
                // (20 - y, x). The local corner (4, 0) becomes (20, 4).
                const f32 turn[8] = {0, 1, 0, 0, -1, 0, 0, 0};
                for (u32 i = 0; i < 8; ++i) rows[i] = turn[i];
            }
            for (u32 i = 0; i < 16; ++i) st_f(ctx(), n + 4 * i, rows[i]);
        }
        st<u16>(ctx(), m + 898, 3);
        st<u32>(ctx(), m + 900, nodes);
        return m;
    }
    u32 object(u16 wanted) {
        u32 o = FrameCoreTest::object(ModelSparkle::size_of, 16, k_object_table);
        ModelSparkle::max_points.set(ctx(), o, wanted);
        return o;
    }
    u32 scatter(u32 o, u32 m, u32 md) { return run(ctx(), func_00233640, o, m, md, 0x77u); }
};

// The words cover all seven remainders. Cases 0 to 2 give the corners, 3 the centroid Q, and 4 to
// 6 the centroid of Q with two corners: case 4 takes the second and third, so x is (0 + 0 + 1) /
// 3. The corners carry w 5 to show that the result's w is set to 1 and not averaged. 0xFFFFFFFF
// must be divided as unsigned; as -1 it would not leave 3.
TEST_F(Scatter, PickTakesTheCaseTheGeneratorSelects) {
    u32 p = vectors({{3, 0, 0, 5}, {0, 6, 0, 5}, {0, 0, 9, 5}});
    u32 out = mem(16);
    const f32 third = 1.0f / 3.0f;
    struct Case {
        u32 word;
        V want;
    };
    const Case cases[] = {
        {0, {3, 0, 0, 1}},
        {8, {0, 6, 0, 1}},
        {0xFFFFFFFF, {1, 2, 3, 1}},  // 4294967295 % 7 = 3: Q
        {2, {0, 0, 9, 1}},
        {3, {1, 2, 3, 1}},
        {4, {1 * third, 8 * third, 12 * third, 1}},
        {5, {4 * third, 2 * third, 12 * third, 1}},
        {6, {4 * third, 8 * third, 3 * third, 1}},
    };
    for (const Case& k : cases) {
        g_words = {k.word};
        g_next = 0;
        run(ctx(), func_00234480, out, 0u, p, p + 16, p + 32);
        expect_v(out, k.want, std::to_string(k.word).c_str());
    }
    // The centroid on its own, and the pick entered at a case of its table.
    run(ctx(), func_002343E0, out, 0u, p, p + 16, p + 32);
    expect_v(out, {1, 2, 3, 1}, "centroid");
    g_calls.clear();
    // Enters behind the generator call and the table jump, so the corner comes from the entry
    // address alone and the generator must stay unasked.
    call_ptr(ctx(), k_pick + 0x94, 0x00100008, out, 0u, p, p + 16, p + 32);
    expect_v(out, {0, 0, 9, 1}, "entered at the third case");
    EXPECT_EQ(count_of(0x001953A0), 0u);
}

TEST_F(Scatter, PointsFollowTheAreaAndBindToTheClosingVertex) {
    // Part A, plain: two triangles of area 2. Part B, weighted, not marked: a triangle of area 4, a
    // vertex with w 0 that closes none, and a triangle of area 4 closed by a vertex of one bone.
    Part a{8, {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 2, 0, 1}, {2, 2, 0, 1}}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 4096, 0}},
           {{0, 0}, {0, 0}, {0, 0}, {0, 7}}, {}, {0, 0, 0, 0}};
    Part b{0, {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 2, 0, 1}, {0, 2, 2, 0}, {4, 2, 0, 1}},
           {{0, 0, 0, 0}, {0, 0, 0, 0}, {4096, 0, 0, 0}, {0, 0, 0, 0}, {0, 2048, 0, 4096}},
           {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 255}}, {0, 0, 0.75f, 0, 0}, {1, 2, 0, 0}};
    u32 m = mesh({a, b}), md = model(), o = object(6);
    // Per point the case pick, then the phase: a corner, a corner, Q, the last corner, a corner.
    g_words = {0, 0x80000000u, 1, 0, 3, 0x40000000u, 2, 0, 0, 0};
    // A point is placed only while the carried area exceeds the step. The carry runs 2 (none), 2 +
    // 2 = 4 (one point, 2 left), 2 + 4 = 6 (two points, 2 left) and again 6 (two points), which
    // makes five.
    EXPECT_EQ(scatter(o, m, md), 1u);
    // Total 12 over 6 points: step 2. The first triangle's 2 only reaches the step and carries over.
    EXPECT_EQ(ModelSparkle::point_count.get(ctx(), o), 5);
    EXPECT_EQ(ModelSparkle::owner.get(ctx(), o), md);
    u32 pts = ModelSparkle::points.get(ctx(), o);
    struct Want {
        // A bound point is stored twice, through its first node and through its second, and so is
        // its normal. A plain point leaves the second pair zero and stays in the mesh's own
        // coordinates.
        V at, second, normal, normal2;
        u16 j0, j1;
        // The phase is the generator word as a fraction of 2^32, times 90: 0x80000000 gives 45 and
        // 0x40000000 gives 22.5.
        f32 weight, phase;
    };
    const f32 third = 1.0f / 3.0f;
    const Want want[5] = {
        // Part A, triangle 3, corner V2 (plain points pick from V[j-1], V[j-2], V[j]).
        {{0, 2, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, 0, 255, -1, 45.0f},
        // Part B, triangle 2, bound to nodes 1 and 2: corner V1, then Q.
        {{14, 0, 0, 1}, {20, 4, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, 1, 2, 0.75f, 0.0f},
        {{10 + 4 * third, 2 * third, 0, 1}, {20 - 2 * third, 4 * third, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, 1, 2, 0.75f, 22.5f},
        // Part B, triangle 4, one bone: plain, corner V4 then V3.
        {{4, 2, 0, 1}, {0, 0, 0, 0}, {0, 0.5f, 0, 1}, {0, 0, 0, 0}, 2, 255, -1, 0.0f},
        {{0, 2, 2, 1}, {0, 0, 0, 0}, {0, 0.5f, 0, 1}, {0, 0, 0, 0}, 2, 255, -1, 0.0f},
    };
    for (u32 i = 0; i < 5; ++i) {
        u32 p = pts + 80 * i;
        std::string what = "point " + std::to_string(i);
        expect_v(p + 0, want[i].at, what.c_str());
        expect_v(p + 16, want[i].second, what.c_str());
        expect_v(p + 32, want[i].normal, what.c_str());
        expect_v(p + 48, want[i].normal2, what.c_str());
        EXPECT_EQ(ld<u16>(ctx(), p + 64), want[i].j0) << what;
        EXPECT_EQ(ld<u16>(ctx(), p + 66), want[i].j1) << what;
        // A weight of -1 in the table means it is not checked, as for the plain points.
        if (want[i].weight >= 0) { EXPECT_EQ(ld_f(ctx(), p + 68), want[i].weight) << what; }
        EXPECT_EQ(ld_f(ctx(), p + 72), want[i].phase) << what;
    }
    // The slot was asked with the scatter's own arguments; the joint matrices went back.
    std::vector<Call> asked = calls_to(slot_fn(k_object_table, 124));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].a[1], m);
    EXPECT_EQ(asked[0].a[3], 0x77u);
    // One matrix fetch for each of the model's three nodes, not one for each point.
    EXPECT_EQ(count_of(0x00142830), 3u);
    std::vector<Call> ctors = calls_to(0x00102580);
    ASSERT_EQ(ctors.size(), 2u);
    // The point array is built for the six points asked for, although five get filled. The second
    // array holds the three node matrices and is the last block freed.
    EXPECT_EQ(ctors[0].a[4], 6u);
    EXPECT_EQ(ctors[0].a[1], 0x002341E0u);
    EXPECT_EQ(ctors[1].a[4], 3u);
    EXPECT_EQ(g_freed.back(), ctors[1].a[0]);
}

// Result 0 is a refusal and must leave the object untouched, while result 1 with no points still
// stores the owner and a count of 0. No case may draw a generator word. The flat part has three
// vertices on one line, so its total area is 0 and no step can be formed.
TEST_F(Scatter, RefusalsAndEmptyLists) {
    Part flat{8, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}, {}, {}, {}, {0, 0, 0, 0}};
    Part tri{8, {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 2, 0, 1}}, {}, {}, {}, {0, 0, 0, 0}};
    Part unmarked = tri;
    unmarked.flags = 0;
    struct Case {
        const char* what;
        std::vector<Part> parts;
        u16 wanted;
        u32 slot_answer;
        u32 result;
    };
    const Case cases[] = {
        {"the slot refuses", {tri}, 4, 0, 0},
        {"no marked part", {unmarked}, 4, 1, 0},
        {"no point asked", {tri}, 0, 1, 1},
        {"zero area", {flat}, 4, 1, 1},
    };
    for (const Case& k : cases) {
        g_result[slot_fn(k_object_table, 124)] = k.slot_answer;
        g_calls.clear();
        u32 o = object(k.wanted), md = model();
        // A marker no run would produce here: it tells an untouched count from one written as 0.
        ModelSparkle::point_count.set(ctx(), o, 0xEEEE);
        EXPECT_EQ(scatter(o, mesh(k.parts), md), k.result) << k.what;
        EXPECT_EQ(ModelSparkle::point_count.get(ctx(), o), k.result ? 0 : 0xEEEE) << k.what;
        EXPECT_EQ(ModelSparkle::owner.get(ctx(), o), k.result ? md : 0u) << k.what;
        EXPECT_EQ(count_of(0x001953A0), 0u) << k.what;
    }
}

TEST_F(Scatter, FailedPointListEndsThroughTheFatalDump) {
    Part tri{8, {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 2, 0, 1}}, {}, {}, {}, {0, 0, 0, 0}};
    u32 m = mesh({tri}), md = model(), o = object(5);
    // Five records of 80 bytes plus 16 more make 416, the size the death message must name along
    // with the function.
    g_fail_bytes = 5 * 80 + 16;
    EXPECT_DEATH(scatter(o, m, md), "func_00233640.*416 bytes");
}

}  // namespace
