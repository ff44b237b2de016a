// The animation choice of a companion layer's set-up through the real screen part it builds on:
// both pass their third argument on to the model's load, which reads it as whether to load the
// model's animation package.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_002BAC40);
GUEST_DECLARE_EU(func_00323C40);
}  // namespace guest

namespace {

using namespace guest;

struct Load {
    u32 object, id, animations;
};
std::vector<Load> g_loads;
void model_load(GuestContext* c, u32) {
    g_loads.push_back({(u32)c->gpr[A0].lo, (u32)c->gpr[A1].lo, (u32)c->gpr[A2].lo});
    c->gpr[V0].lo = 0;
}

TEST(CompanionLoadChoice, TheSetUpsPassTheirAnimationChoiceOnToTheModelsLoad) {
    testing_support::GuestHarness h;
    g_release_index = 0;
    h.install({{0x0015A5D0, 4, model_load, "func_0015A5D0"}});
    constexpr u32 k_layer = 0x00300000;
    const struct {
        GuestFunction fn;
        const char* name;
    } setups[] = {{func_002BAC40, "the companion layer's set-up"}, {func_00323C40, "the screen part's"}};
    for (const auto& s : setups)
        for (u32 choice : {0u, 1u, 0x7FFF0001u}) {
            SCOPED_TRACE(testing::Message() << s.name << ", choice " << std::hex << choice);
            memset(g_ram + k_layer, 0, 2600);  // no companion asked for, the id's table entry empty
            g_loads.clear();
            call(&h.ctx, s.fn, 0x00100008u, k_layer, 0x10002u, choice);
            ASSERT_EQ(g_loads.size(), 1u);
            EXPECT_EQ(g_loads[0].object, k_layer);
            EXPECT_EQ(g_loads[0].id, 2u);  // the id in 16 bits
            EXPECT_EQ(g_loads[0].animations, choice);
        }
}

}  // namespace
