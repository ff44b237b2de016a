// The program's link of guest code: a function that only a call by name reaches is there even
// when it is compiled apart and its library is linked as a plain archive, and one callee
// declared in three headers of one file compiles.
#include <gtest/gtest.h>

#include "tests/runtime/form_probe/probe.h"
#include "tests/runtime/form_probe/probe_b.h"
#include "tests/runtime/form_probe/probe_c.h"
#include "tests/support/guest_harness.h"

namespace {

TEST(GuestLink, AFunctionReachedOnlyByNameIsInTheProgram) {
    testing_support::GuestHarness h{testing_support::synthetic_program};
    h.add(0x00100600, guest::func_00100600, "func_00100600");
    EXPECT_EQ(guest::call(&h.ctx, guest::func_00100600, 0, 20u), 41u);
    EXPECT_EQ(guest::call_ptr(&h.ctx, 0x00100600, 0, 1u), 3u);
}

}  // namespace
