/*
 * Builds the guest objects that the render-state tests start from, running the guest functions
 * themselves and reading the results back through the field accessors. Blocks from mem() come from
 * a bump pointer of the fixture, while the first free GS block is taken from the fake game heap,
 * so a test can tell the two apart. A test that allocates GS memory calls gs_manager() first.
 */
#include "tests/guest/render_state/rs_test.h"

#include <cstring>

namespace rs_test {

using namespace guest;

::testing::AssertionResult qword_is(const u128& q, u64 lo, u64 hi) {
    if (q.lo == lo && q.hi == hi) return ::testing::AssertionSuccess();
    char text[160];
    snprintf(text, sizeof text, "%016llX %016llX, wanted %016llX %016llX", (unsigned long long)q.hi, (unsigned long long)q.lo,
             (unsigned long long)hi, (unsigned long long)lo);
    return ::testing::AssertionFailure() << text;
}

void RenderStateTest::SetUp() { rs_install(h); }

u32 RenderStateTest::mem(u32 bytes) {
    u32 at = mem_next_;
    // Sizes round up to 16, so 24 bytes take 32 and the next block stays aligned.
    mem_next_ += (bytes + 15) & ~15u;
    memset(g_ram + at, 0, bytes);
    return at;
}

void RenderStateTest::put_string(u32 address, const std::string& text) {
    // The loop runs one past the last character to write the terminating zero.
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
}

void RenderStateTest::gs_manager() {
    const u32 manager = 0x00539BC0;
    run(ctx(), func_002B04B0, manager, 0u, -1, 0u);
    GsMemoryBlock::table.set(ctx(), manager, 0x004DAF18);
    u32 whole = rs_heap_take(GsMemoryBlock::size_of);
    run(ctx(), func_002B04B0, whole, 0x100000u, 0u, 0u);
    // The manager is the list's head, so gs_blocks() starts at its next and leaves the manager
    // out.
    GsMemoryBlock::next.set(ctx(), manager, whole);
}

std::vector<Block> RenderStateTest::gs_blocks() {
    std::vector<Block> out;
    for (u32 b = GsMemoryBlock::next.get(ctx(), 0x00539BC0); b != 0; b = GsMemoryBlock::next.get(ctx(), b))
        out.push_back(block(b));
    return out;
}

Block RenderStateTest::block(u32 b) {
    return {GsMemoryBlock::start.get(ctx(), b), GsMemoryBlock::size.get(ctx(), b), GsMemoryBlock::mask.get(ctx(), b)};
}

u32 RenderStateTest::new_chain(u32 quadwords) {
    u32 chain = mem(ChainBuffer::size_of);
    run(ctx(), func_002AECD0, chain, quadwords);
    return chain;
}

std::vector<u128> RenderStateTest::chain_qwords(u32 chain) {
    std::vector<u128> out;
    // Reads the half being filled, from its start up to the write pointer.
    for (u32 a = ChainBuffer::half_start.get(ctx(), chain); a < ChainBuffer::write.get(ctx(), chain); a += 16) out.push_back(ld128(ctx(), a));
    return out;
}

u32 RenderStateTest::chain_used(u32 chain) {
    return ChainBuffer::write.get(ctx(), chain) - ChainBuffer::half_start.get(ctx(), chain);
}

}  // namespace rs_test
