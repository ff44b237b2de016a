/*
 * Gives guest functions host-side answers, so that emitter code can run without the engine areas
 * it calls. A handler reads its integer arguments with arg, takes float arguments from fpr[12]
 * upwards, works on guest memory and leaves a float result in fpr[0]. SetUp installs just the
 * random generator; a test switches on the other groups as it needs them, and a later answer for
 * an address replaces the earlier one. camera_maths builds on matrix_maths, and rotated_pool on
 * record_quads and array_construction. The addresses answered here also stand in the list that
 * faked returns.
 */
#include "tests/guest/particle_emitters/emitter_test.h"

#include <cmath>

extern const GuestTableSet g_emitters_guest_tables;

namespace emitter_test {

const GuestTableSet& EmitterTest::tables() { return g_emitters_guest_tables; }

void EmitterTest::SetUp() {
    FakeAreaTest::SetUp();
    random_.clear();
    random_next_ = 0;
    // The handler looks at the member list on each call, so values given after SetUp still take
    // effect. Once the list is used up it answers 0 and does not fail.
    on(k_random, [this](GuestContext*) { return random_next_ < random_.size() ? random_[random_next_++] : 0u; });
}

void EmitterTest::vector_maths() {
    on(0x002AD340, [](GuestContext* c) {
        u32 v = arg<0>(c);
        f32 x = ld_f(c, v), y = ld_f(c, v + 4), z = ld_f(c, v + 8);
        // The length is a float result, so it goes back in fpr[0]; the returned 0 carries no
        // meaning.
        c->fpr[0] = std::sqrt(x * x + y * y + z * z);
        return 0u;
    });
    on(0x002AD410, [](GuestContext* c) {
        u32 v = arg<0>(c);
        f32 x = ld_f(c, v), y = ld_f(c, v + 4), z = ld_f(c, v + 8);
        // The vector must not be zero, or the factor would be infinite. The fourth component is
        // left as it was.
        f32 k = 1.0f / std::sqrt(x * x + y * y + z * z);
        st_f(c, v, x * k), st_f(c, v + 4, y * k), st_f(c, v + 8, z * k);
        return v;
    });
    on(0x002ACFD0, [](GuestContext* c) {
        u32 out = arg<0>(c), in = arg<1>(c);
        // Scales all four components by the float argument. Each element is read just before it is
        // written, so out and in may be the same vector.
        for (u32 i = 0; i < 16; i += 4) st_f(c, out + i, ld_f(c, in + i) * c->fpr[12]);
        return out;
    });
    on(0x002AD0F0, [](GuestContext* c) {
        for (u32 i = 0; i < 16; i += 4) st_f(c, arg<0>(c) + i, ld_f(c, arg<1>(c) + i) + ld_f(c, arg<2>(c) + i));
        return 0u;
    });
}

void EmitterTest::matrix_maths() {
    on(0x002AC130, [](GuestContext* c) {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix stored row by row, and they
        // are the ones divisible by 5.
        for (u32 k = 0; k < 16; ++k) st_f(c, arg<0>(c) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
        return 0u;
    });
    // Elements (row * 4 + column) that take cos, cos, sin and -sin.
    auto turn = [](u32 c1, u32 c2, u32 plus, u32 minus) {
        // The handler outlives this call, so it has to capture the four indices by value. It
        // writes just those four elements; the matrix must already be the identity for the result
        // to be a pure turn.
        return [=](GuestContext* c) {
            u32 m = arg<0>(c);
            f32 co = std::cos(c->fpr[12]), si = std::sin(c->fpr[12]);
            st_f(c, m + 4 * c1, co), st_f(c, m + 4 * c2, co), st_f(c, m + 4 * plus, si), st_f(c, m + 4 * minus, -si);
            return arg<0>(c);
        };
    };
    on(0x002AC0A0, turn(5, 10, 6, 9));  // about x: m11, m22 cos, m12 sin, m21 -sin
    on(0x002AC040, turn(0, 10, 8, 2));  // about y: m00, m22 cos, m20 sin, m02 -sin
on(0x0013AEA0, [](GuestContext* c) {
        for (u32 k = 0; k < 16; ++k) st_f(c, arg<0>(c) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
        return arg<0>(c);
    });
    on(0x0013ADA0, [](GuestContext* c) {
        // Copied as words and not as floats, which keeps the bits of all 64 bytes exactly.
        for (u32 k = 0; k < 64; k += 4) st<u32>(c, arg<0>(c) + k, ld<u32>(c, arg<1>(c) + k));
        return arg<0>(c);
    });
    on(0x0013AD00, [](GuestContext* c) {  // m = Rz x m
        u32 m = arg<0>(c);
        // The angle comes through a pointer, unlike the turns about x and y, which take it in a
        // register. Rows 0 and 1 mix with each other, so both are computed into r before either is
        // stored; rows 2 and 3 stay. A quarter turn makes row 0 the old row 1 and row 1 the
        // negated old row 0.
        f32 a = ld_f(c, arg<1>(c)), co = std::cos(a), si = std::sin(a), r[8];
        for (u32 j = 0; j < 4; ++j) {
            r[j] = co * ld_f(c, m + 4 * j) + si * ld_f(c, m + 16 + 4 * j);
            r[4 + j] = -si * ld_f(c, m + 4 * j) + co * ld_f(c, m + 16 + 4 * j);
        }
        for (u32 k = 0; k < 8; ++k) st_f(c, m + 4 * k, r[k]);
        return m;
    });
    on(0x002ABB90, [](GuestContext* c) {
        // The product of the second and third arguments, in that order, is collected here first,
        // so the output may be one of the inputs.
        f32 r[16];
        for (u32 i = 0; i < 4; ++i)
            for (u32 j = 0; j < 4; ++j) {
                r[4 * i + j] = 0.0f;
                for (u32 k = 0; k < 4; ++k) r[4 * i + j] += ld_f(c, arg<1>(c) + 16 * i + 4 * k) * ld_f(c, arg<2>(c) + 16 * k + 4 * j);
            }
        for (u32 k = 0; k < 16; ++k) st_f(c, arg<0>(c) + 4 * k, r[k]);
        return 0u;
    });
    on(0x002ACE80, [](GuestContext* c) {
        f32 r[4] = {};
        // The vector is a row on the left of the matrix: component j sums v[i] * m[i][j]. Row 3,
        // the translation, is thus weighted by the vector's fourth component.
        for (u32 j = 0; j < 4; ++j)
            for (u32 i = 0; i < 4; ++i) r[j] += ld_f(c, arg<1>(c) + 4 * i) * ld_f(c, arg<2>(c) + 16 * i + 4 * j);
        for (u32 j = 0; j < 4; ++j) st_f(c, arg<0>(c) + 4 * j, r[j]);
        return 0u;
    });
}

void EmitterTest::matrix(u32 at, std::initializer_list<f32> v) {
    u32 k = 0;
    for (f32 x : v) st_f(ctx(), at + 4 * k++, x);
}

void EmitterTest::camera_maths(f32 height) {
    matrix_maths();
    on(0x002ABA00, [](GuestContext* c) {
        u32 m = arg<0>(c);
        // Swaps the pairs 01/10, 02/20 and 12/21 and leaves the fourth row and column alone. For a
        // pure rotation this transpose is also the inverse.
        for (auto [i, j] : {std::pair{1u, 4u}, {2u, 8u}, {6u, 9u}}) {
            f32 t = ld_f(c, m + 4 * i);
            st_f(c, m + 4 * i, ld_f(c, m + 4 * j));
            st_f(c, m + 4 * j, t);
        }
        return arg<0>(c);
    });
    on(0x002AC180, [](GuestContext* c) {
        u32 m = arg<0>(c), sp = reg(c, SP);
        // The first eight floats arrive in fpr[12] to fpr[19]. The other eight lie on the guest
        // stack, one in each 8-byte slot, hence the step of 8 when reading and 4 when writing.
        for (u32 k = 0; k < 8; ++k) st_f(c, m + 4 * k, c->fpr[12 + k]);
        for (u32 k = 0; k < 8; ++k) st_f(c, m + 32 + 4 * k, ld_f(c, sp + 8 * k));
        return m;
    });
    on(0x00106578, [](GuestContext* c) {  // result = B x A
        f32 r[16] = {};
        for (u32 i = 0; i < 4; ++i)
            for (u32 j = 0; j < 4; ++j)
                for (u32 k = 0; k < 4; ++k) r[4 * i + j] += ld_f(c, arg<2>(c) + 16 * i + 4 * k) * ld_f(c, arg<1>(c) + 16 * k + 4 * j);
        for (u32 k = 0; k < 16; ++k) st_f(c, arg<0>(c) + 4 * k, r[k]);
        return 0u;
    });
    for (u32 query : {0x002BF930u, 0x002BF9A0u, 0x002BF920u})
        on(query, [](GuestContext* c) {
            c->fpr[0] = 512.0f;
            return 0u;
        });
    on(0x002BF970, [height](GuestContext* c) {
        c->fpr[0] = height;
        return 0u;
    });
    on(0x00161EC0, [](GuestContext* c) {
        // An identity projection makes the expected screen matrices simple: the view times the
        // screen mapping.
        for (u32 k = 0; k < 16; ++k) st_f(c, arg<0>(c) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
        return 0u;
    });
}

void EmitterTest::array_construction() {
    on(0x00102580, [](GuestContext* c) {
        u32 first = arg<0>(c) + 16, ctor = arg<1>(c), size = arg<3>(c), n = arg<4>(c);
        // Elements start behind a 16-byte header and are built in rising order by calling the
        // guest constructor, so its own code or fake runs for each of them.
        for (u32 i = 0; i < n; ++i) call_ptr(c, ctor, 0x00100008u, first + size * i);
        return first;
    });
}

void EmitterTest::rotated_pool(u32 owner) {
    record_quads();
    on(0x001EBF90, [owner](GuestContext* c) {
        st<u32>(c, arg<0>(c) + 616, owner);
        return 0u;
    });
    array_construction();
    on(0x002B8160, [this](GuestContext* c) {
        pool_stream = arg<0>(c);
        // The block's address is known only once the guest code constructs its stream. The
        // recorders compare against it when they are called, so installing them earlier does no
        // harm.
        quad_block = pool_stream + SpriteStream::block;
        st<u32>(c, pool_stream, table(7));
        return pool_stream;
    });
    on(0x001CA290, [](GuestContext* c) {
        for (u32 k = 0; k < 12; k += 4) st_f(c, arg<0>(c) + k, ld_f(c, arg<1>(c) + k));
        return 0u;
    });
}

void EmitterTest::record_quads() {
    // The explicit reference return matters: a deduced type would give a copy and the recorded
    // values would be lost. Indexing the map creates an entry with default values at the first
    // write to a quad.
    auto quad = [this](GuestContext* c) -> Quad& {
        EXPECT_EQ(arg<0>(c), quad_block);
        return quads[arg<1>(c)];
    };
    on(0x002B8BB0, [quad](GuestContext* c) {
        for (u32 k = 0; k < 3; ++k) quad(c).centre[k] = ld_f(c, arg<2>(c) + 4 * k);
        return 0u;
    });
    on(0x002B88F0, [quad](GuestContext* c) {
        f32 w = ld_f(c, arg<2>(c)), h = ld_f(c, arg<2>(c) + 4);
        Quad& q = quad(c);
        // A size becomes corners around the centre: width 4 and height 2 give (-2, -1) and (2, 1).
        q.corners[0] = -w / 2, q.corners[1] = -h / 2, q.corners[2] = w / 2, q.corners[3] = h / 2;
        return 0u;
    });
    on(0x002B8820, [quad](GuestContext* c) {
        for (u32 k = 0; k < 4; ++k) quad(c).uv[k] = ld_f(c, arg<2>(c) + 4 * k);
        return 0u;
    });
    on(0x002B8620, [quad](GuestContext* c) {
        quad(c).angle = ld_f(c, arg<2>(c));
        return 0u;
    });
    on(0x002B8A90, [quad](GuestContext* c) {
        quad(c).colour = ld<u32>(c, arg<2>(c));
        return 0u;
    });
    on(0x002B8730, [quad](GuestContext* c) {
        // The flag is the argument itself, whereas the other recorders read their values through a
        // pointer.
        quad(c).flag = arg<2>(c);
        return 0u;
    });
}

void EmitterTest::random_values(std::vector<u32> v) {
    random_ = std::move(v);
    // Starting again at the front lets a second call replace the whole sequence in the middle of a
    // test.
    random_next_ = 0;
}

std::vector<u32> EmitterTest::faked() {
    return {0x00100670, 0x00100530, 0x00100300, 0x001004B0, 0x00100430, k_random,
            0x0018D950, 0x0018C420, 0x0018D010, 0x0018CDA0, 0x0018C3C0, 0x0018C2D0, 0x0018C3E0, 0x0018D7A0,
            0x0018B840, 0x00191BC0, 0x002A27F0, 0x002A27A0, 0x002A1E20, 0x0013AEA0, 0x0013ADA0, 0x00164B80,
            0x001ED930, 0x001ED6F0, 0x001ED570, 0x001ED910, 0x002AD410, 0x002ACFD0, 0x002AD0F0, 0x002AC130, 0x0018D2A0,
            // The duel script task's neighbours.
            0x0013A040, 0x0013A470, 0x00139AB0, 0x00139F30, 0x00139590, 0x00321910, 0x003217E0, 0x00321630,
            0x00321440, 0x00321A60, 0x00321680, 0x00157630, 0x001569F0, 0x0022C610, 0x0022C3F0, 0x0022BE40,
            0x0022B8A0, 0x0022C190, 0x0022BF30, 0x0022BD20, 0x0022BB60, 0x0022BED0, 0x0022BE50, 0x003136A0,
            0x00313680, 0x00313460, 0x001B5E20, 0x0017BFE0, 0x0035C810,
            // The sprite emitters' drawables and mesh streams.
            0x001EBF90, 0x001EBD20, 0x001EBF50, 0x00102580, 0x002B84E0, 0x002B8BB0, 0x002B88F0, 0x002B8820,
            0x002B8A90, 0x002B8730, 0x002B8160, 0x002B8620, 0x001CA290, 0x002AC0A0, 0x002AC040,
            // The sprite-particle effect base of the spinning emitters.
            0x001DE9B0, 0x001DEA50, 0x001DF610, 0x001DF1C0,
            // The camera-facing draws: the ring element, the packets, the screen and the camera.
            0x0018AFF0, 0x0018ADF0, 0x002B1A50, 0x002B19F0, 0x00106578, 0x002ABA00, 0x002AC180, 0x002BF930,
            0x002BF9A0, 0x002BF920, 0x002BF970, 0x00161EC0, 0x002B0F40, 0x002B12C0, 0x001EA6C0, 0x001EA460,
            0x0018DA30, 0x0013AD00, 0x0018E690, 0x0018E510, 0x002AD340, 0x001EBC00, 0x0018FDB0, 0x002A2670, 0x0018E270, 0x001EA4D0, 0x0018D7E0, 0x0018C520, 0x00162980, 0x001C9B60, 0x001C95F0, 0x001CA1E0,
            0x001C9F10, 0x0015D2C0, 0x0015D230, 0x0015D1F0, 0x001023D0, 0x001ED330,
            0x001EAC90, 0x001EABB0, 0x001EA710, 0x002A7610, 0x002A7670, 0x002B1350, 0x002B1310, 0x002B12E0,
            0x002B0DD0, 0x00152A10, 0x001ECB30,
            // The key paths.
            0x0014A1A0, 0x0014A250, 0x0014A030, 0x0014A0E0, 0x0014A0F0, 0x0014A040, 0x00149C50,
            // The helix trail's elements.
            0x0018D550, 0x001918C0, 0x00191820, 0x0018B420, 0x002ACE80, 0x001022C0,
            0x001EB7B0, 0x001EB8E0, 0x002AD2E0, 0x00147530, 0x00147860, 0x0013AE00, 0x002ABB90};
}

}  // namespace emitter_test
