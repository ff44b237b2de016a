// Shared fixture of the particle emitter tests: the area's table, fakes at every function of the
// areas it calls and a seeded generator at the random entry.
#pragma once
#include <vector>

#include "guest/particle_emitters/particle_emitters.h"
#include "tests/guest/scene_updaters/fake_area.h"

namespace emitter_test {

using namespace guest;
using fake_area::Call;
using fake_area::g_calls;
using fake_area::run;

inline constexpr u32 k_random = 0x00194460;

class EmitterTest : public fake_area::FakeAreaTest {
protected:
    void SetUp() override;
    const GuestTableSet& tables() override;
    std::vector<u32> faked() override;
    // The generator answers these values in turn, then 0.
    void random_values(std::vector<u32> v);
    f32 vec(u32 at, u32 i) { return ld_f(ctx(), at + 4 * i); }

    std::vector<u32> random_;
    size_t random_next_ = 0;
};

}  // namespace emitter_test
