// Shared fixture of the render-state tests: guest memory with the folder's table and the fakes of
// rs_fakes.h installed, and helpers to build and read chains and GS memory.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/guest/render_state/rs_fakes.h"

namespace rs_test {

// A GS memory block as the tests compare it.
struct Block {
    s32 start, size;
    u32 mask;
    bool operator==(const Block& o) const { return start == o.start && size == o.size && mask == o.mask; }
};
inline std::ostream& operator<<(std::ostream& os, const Block& b) {
    return os << "{" << std::hex << b.start << ", " << b.size << ", " << b.mask << std::dec << "}";
}

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    // Registers another fake in the test table.
    void fake(u32 address, GuestFunction fn, const char* name, u32 size = 4) { h.add(address, fn, name, size); }
    // A guest slot of a class table.
    void slot(u32 table, u32 offset, u32 target) { st<u32>(ctx(), table + offset, target); }

    // A zeroed, 16-byte aligned block of test memory (not from the game heap).
    u32 mem(u32 bytes);
    void put_string(u32 address, const std::string& text);

    // The GS memory manager at 0x539BC0 as the static initialisers build it: one free block of all
    // 0x100000 words. Then its free list, and one block.
    void gs_manager();
    std::vector<Block> gs_blocks();
    Block block(u32 address);

    // A ChainBuffer of n quadwords per half, and what its current half holds.
    u32 new_chain(u32 quadwords = 256);
    std::vector<u128> chain_qwords(u32 chain);
    u32 chain_used(u32 chain);

    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
};

// Calls a guest function with arguments and returns $v0.
template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}

inline bool same(const u128& a, u64 lo, u64 hi) { return a.lo == lo && a.hi == hi; }
::testing::AssertionResult qword_is(const u128& q, u64 lo, u64 hi);

}  // namespace rs_test
