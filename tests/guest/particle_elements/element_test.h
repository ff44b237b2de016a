// Shared fixture of the particle element tests: the area's table, the engine's and the C
// library's, and fakes at the draw classes, the heap and the common object base.
#pragma once
#include "guest/particle_elements/particle_elements.h"
#include "tests/guest/scene_updaters/fake_area.h"

namespace element_test {

using namespace guest;
using fake_area::Call;
using fake_area::g_calls;
using fake_area::run;

class ElementTest : public fake_area::FakeAreaTest {
protected:
    void SetUp() override;
    const GuestTableSet& tables() override;
    std::vector<u32> faked() override;
    // A class table in guest data whose buffer flip (slot +56) is the base's real one and whose
    // other slots are fakes.
    void class_table(u32 primary, u32 flip, u32 k);
};

}  // namespace element_test
