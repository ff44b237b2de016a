// Shared fixture of the scene updater tests: the area's table and a fake at every address of
// another area that the title scene, the drum menu and the launcher call.
#pragma once
#include "guest/scene_updaters/scene_updaters.h"
#include "tests/guest/scene_updaters/fake_area.h"

namespace scene_test {

using namespace guest;
using fake_area::Call;
using fake_area::g_calls;
using fake_area::k_slot_base;
using fake_area::run;

class SceneTest : public fake_area::FakeAreaTest {
protected:
    const GuestTableSet& tables() override;
    std::vector<u32> faked() override;
};

}  // namespace scene_test
