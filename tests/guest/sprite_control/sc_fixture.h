// The fixture of the sprite control tests: the area's table in either release, recording fakes
// at any address with set answers, a heap that hands out fresh blocks (or fails a set size) and a
// capture of the stores that reach the GS registers.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "guest/sprite_control/sprite_control.h"
#include "tests/support/guest_harness.h"

namespace sctest {

using namespace guest;

struct Call {
    u32 what;
    u32 a[8];
    f32 f[4];
    u32 ra;
};
struct GsWrite {
    u32 address;
    u64 value;
};

inline constexpr u32 k_heap = 0x01000000;
// Class tables whose slot s names the fake at base + s: a record's, its RootObject part's and
// an owner's.
inline constexpr u32 k_record_table = 0x00D80000, k_record_fn = 0x00E00000;
inline constexpr u32 k_root_table = 0x00D81000, k_root_fn = 0x00E10000;
inline constexpr u32 k_owner_table = 0x00D82000, k_owner_fn = 0x00E20000;
inline constexpr u32 k_table_slots = 512;

class ScTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }
    // The release's table with a recording fake at every address of `fakes`.
    void install(int release, const std::vector<u32>& fakes = {});
    // Fakes at every slot of the three class tables above, the tables written.
    std::vector<u32> table_fakes();
    // Calls made to `what`, in order.
    std::vector<Call> of(u32 what) const;
    // The addresses called, in order (fakes only).
    std::vector<u32> order() const;

    testing_support::GuestHarness h;
    std::vector<Call> calls;
    std::map<u32, u32> answers;  // a fake's $v0 (0 when absent)
    std::map<u32, f32> float_answers;
    std::map<u32, std::deque<u32>> sequences;  // answers given in turn, before `answers`
    std::map<u32, std::function<void(GuestContext*)>> actions;  // run by the fake before it answers
    u32 fail_bytes = 0xFFFFFFFF;  // a heap request of this size gives 0
    u32 next_block = k_heap;
    std::vector<GsWrite> gs;
};

}  // namespace sctest
