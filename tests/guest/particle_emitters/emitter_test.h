// Shared fixture of the particle emitter tests: the area's table, fakes at every function of the
// areas it calls and a seeded generator at the random entry.
#pragma once
#include <initializer_list>
#include <map>
#include <vector>

#include "guest/particle_emitters/particle_emitters.h"
#include "tests/guest/scene_updaters/fake_area.h"

namespace emitter_test {

using namespace guest;
using fake_area::Call;
using fake_area::g_calls;
using fake_area::run;

inline constexpr u32 k_random = 0x00194460;

// What the block writes of the sprite emitters left in one quad.
struct Quad {
    f32 centre[3] = {};
    f32 corners[4] = {};
    f32 uv[4] = {};
    f32 angle = 0.0f;
    u32 colour = 0;
    u32 flag = 0;
};

class EmitterTest : public fake_area::FakeAreaTest {
protected:
    void SetUp() override;
    const GuestTableSet& tables() override;
    std::vector<u32> faked() override;
    // The generator answers these values in turn, then 0.
    void random_values(std::vector<u32> v);
    f32 vec(u32 at, u32 i) { return ld_f(ctx(), at + 4 * i); }
    // Length, normalise, scale and add on the host, as the engine's routines do.
    void vector_maths();
    // Identity, the turns about x, y and z, the copies, the product and the transform of row
    // vectors on the host.
    void matrix_maths();
    // The camera-facing draws' neighbours on the host: matrix_maths, the transpose, the matrix
    // from sixteen floats, the SDK's product, the screen queries (width 512, the given height),
    // and a projection that is the identity.
    void camera_maths(f32 height);
    // A Matrix4 in guest memory from sixteen values in row order.
    void matrix(u32 at, std::initializer_list<f32> v);
    // The block writes kept per quad in `quads`; each must reach the block at `quad_block`.
    void record_quads();
    static u32 alpha(const Quad& q) { return q.colour >> 24; }
    // The fakes behind the sprite pools' set-ups: the drawable reset (+616 = `owner`), the array
    // construction running the constructor on every element, the rotated stream's constructor
    // (its table is class table 7), the three-float copy, and the quads recorded.
    void rotated_pool(u32 owner);
    // The runtime's array construction: the constructor run on every element behind the header.
    void array_construction();
    u32 pool_stream = 0;

    std::map<u32, Quad> quads;
    u32 quad_block = 0;

    std::vector<u32> random_;
    size_t random_next_ = 0;
};

}  // namespace emitter_test
