// The allocator over a fake heap break: blocks are aligned, lie inside what the break handed
// out, are reused after release, and run out with 0; a seeded random run checks that live blocks
// never overlap and keep their contents.
#include <map>
#include <random>

#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

class MallocTest : public LibcTest {
protected:
    u32 alloc(u32 n) { return call(ctx(), guest::malloc, 0, n); }
    void release(u32 p) { call(ctx(), guest::free, 0, p); }
    u32 resize(u32 p, u32 n) { return call(ctx(), guest::realloc, 0, p, n); }
    bool inside(u32 p, u32 n) { return p >= g_fakes.heap_start && p + n <= g_fakes.brk; }
    void fill(u32 p, u32 n, u8 v) {
        for (u32 i = 0; i < n; ++i) st<u8>(ctx(), p + i, v);
    }
    bool holds(u32 p, u32 n, u8 v) {
        for (u32 i = 0; i < n; ++i)
            if (ld<u8>(ctx(), p + i) != v) return false;
        return true;
    }
};

TEST_F(MallocTest, BlocksAreAlignedDistinctAndInsideTheHeap) {
    u32 prev_end = 0;
    for (u32 n : {0u, 1u, 12u, 13u, 16u, 100u, 1000u, 4096u, 70000u}) {
        u32 p = alloc(n);
        ASSERT_NE(p, 0u) << n;
        EXPECT_EQ(p % 16, 0u) << n;
        EXPECT_TRUE(inside(p, n)) << n;
        EXPECT_GE(p, prev_end) << n;
        fill(p, n, 0x5A);
        prev_end = p + n;
    }
    EXPECT_GT(g_fakes.sbrk_calls, 0);
}

TEST_F(MallocTest, ReleasedBlocksAreReusedAndMerged) {
    u32 a = alloc(100), b = alloc(100), c = alloc(100), guard = alloc(16);
    release(b);
    EXPECT_EQ(alloc(100), b);  // the same size again takes the same block
    release(a);
    release(b);
    // a and b merged: one block of twice the size fits where a was.
    u32 ab = alloc(200);
    EXPECT_EQ(ab, a);
    EXPECT_LT(ab + 200, c + 1);
    release(c);
    release(ab);
    release(guard);
    // Everything merged back into the top: the next block starts where the first did.
    EXPECT_EQ(alloc(1000), a);
}

TEST_F(MallocTest, ExhaustionReturnsZeroAndLeavesTheHeapUsable) {
    g_fakes.heap_end = HEAP_START + 64 * 1024;
    u32 big = alloc(60 * 1024);
    ASSERT_NE(big, 0u);
    EXPECT_EQ(alloc(8 * 1024), 0u);
    EXPECT_EQ(ld<u32>(ctx(), REENT), 12u);  // the heap break's error number
    EXPECT_EQ(alloc(0x7FFFFFFF), 0u);
    EXPECT_EQ(alloc(0xFFFFFFFF), 0u);
    EXPECT_LE(g_fakes.brk, g_fakes.heap_end);
    release(big);
    EXPECT_NE(alloc(8 * 1024), 0u);
}

TEST_F(MallocTest, ALargeReleaseGivesMemoryBackToTheBreak) {
    u32 small = alloc(64);
    u32 big = alloc(1024 * 1024);
    ASSERT_NE(big, 0u);
    u32 high = g_fakes.brk;
    release(big);
    EXPECT_LT(g_fakes.brk, high - 1000 * 1024);
    EXPECT_TRUE(inside(small, 64));
    // And takes it again when needed.
    EXPECT_EQ(alloc(1024 * 1024), big);
}

TEST_F(MallocTest, ReallocKeepsTheContents) {
    u32 p = resize(0, 40);  // 0 allocates
    ASSERT_NE(p, 0u);
    fill(p, 40, 0x11);
    u32 q = resize(p, 20);  // shrinks in place
    EXPECT_EQ(q, p);
    EXPECT_TRUE(holds(q, 20, 0x11));
    u32 r = resize(q, 3000);  // at the top: grows in place
    EXPECT_EQ(r, q);
    EXPECT_TRUE(holds(r, 20, 0x11));
    u32 blocker = alloc(16);
    fill(r, 3000, 0x22);
    u32 s = resize(r, 9000);  // must move
    ASSERT_NE(s, 0u);
    EXPECT_NE(s, r);
    EXPECT_TRUE(holds(s, 3000, 0x22));
    EXPECT_TRUE(inside(s, 9000));
    // A failed resize leaves the block as it was.
    g_fakes.heap_end = g_fakes.brk;
    fill(blocker, 16, 0x33);
    EXPECT_EQ(resize(blocker, 0x01000000), 0u);
    EXPECT_TRUE(holds(blocker, 16, 0x33));
    // Growing into a free neighbour.
    u32 x = alloc(64), y = alloc(64), z = alloc(64);
    fill(x, 64, 0x44);
    release(y);
    EXPECT_EQ(resize(x, 120), x);
    EXPECT_TRUE(holds(x, 64, 0x44));
    EXPECT_NE(z, 0u);
}

TEST_F(MallocTest, CallocZeroesAndRefusesOverflow) {
    u32 p = alloc(256);
    fill(p, 256, 0xEE);
    release(p);
    u32 q = call(ctx(), guest::calloc, 0, 16u, 16u);
    EXPECT_EQ(q, p);
    EXPECT_TRUE(holds(q, 256, 0));
    EXPECT_EQ(call(ctx(), guest::calloc, 0, 0x10000u, 0x10001u), 0u);
    EXPECT_NE(call(ctx(), guest::calloc, 0, 0u, 5u), 0u);
}

TEST_F(MallocTest, BlocksNotInUseAreIgnoredOnRelease) {
    u32 a = alloc(48), b = alloc(48);
    fill(b, 48, 0x77);
    release(0);
    release(0x00100000);  // below the heap
    release(a + 4);       // not a block start
    release(a);
    release(a);  // twice
    EXPECT_EQ(resize(a, 10), 0u);
    EXPECT_TRUE(holds(b, 48, 0x77));
    u32 c = alloc(48);
    u32 d = alloc(48);
    EXPECT_NE(c, d);  // the double release did not hand the block out twice
}

TEST_F(MallocTest, MemoryTakenFromTheBreakBySomeoneElseIsLeftAlone) {
    u32 a = alloc(100);
    fill(a, 100, 0x99);
    u32 foreign = g_fakes.brk;
    g_fakes.brk += 0x3000;  // another user of the heap break
    u32 big = alloc(200000);
    ASSERT_NE(big, 0u);
    EXPECT_TRUE(big >= foreign + 0x3000 || big + 200000 <= foreign);
    EXPECT_TRUE(holds(a, 100, 0x99));
    // Memory below the gap is still used.
    u32 small = alloc(64);
    EXPECT_LT(small, foreign);
}

TEST_F(MallocTest, EveryEntryTakesTheAllocationLockOnce) {
    // The fixture checks on tear-down that the lock is released and never taken twice over.
    u32 p = alloc(10);
    EXPECT_EQ(g_fakes.lock_waits, 1);
    p = resize(p, 5000);
    EXPECT_EQ(g_fakes.lock_waits, 2);
    call(ctx(), guest::calloc, 0, 3u, 3u);
    EXPECT_EQ(g_fakes.lock_waits, 3);
    release(p);
    release(0);  // no block: no lock
    EXPECT_EQ(g_fakes.lock_waits, 4);
    g_fakes.heap_end = g_fakes.brk;
    EXPECT_EQ(alloc(1 << 20), 0u);  // a failure releases it too
    EXPECT_EQ(g_fakes.lock_waits, 5);
}

TEST_F(MallocTest, RandomRunKeepsLiveBlocksApartAndInsideTheHeap) {
    std::mt19937 rng(20240601);
    struct Live {
        u32 size;
        u8 tag;
    };
    std::map<u32, Live> live;
    auto check = [&](u32 p, u32 n) {
        ASSERT_EQ(p % 16, 0u);
        ASSERT_TRUE(inside(p, n)) << std::hex << p << " " << n;
        auto next = live.lower_bound(p);
        if (next != live.end()) {
            ASSERT_LE(p + n, next->first);
        }
        if (next != live.begin()) {
            auto prev = std::prev(next);
            ASSERT_LE(prev->first + prev->second.size, p);
        }
    };
    for (int step = 0; step < 6000; ++step) {
        u32 op = rng() % 10;
        if (op < 5 || live.empty()) {
            u32 n = rng() % 8 == 0 ? rng() % 100000 : rng() % 600;
            u32 p = alloc(n);
            if (!p) continue;
            check(p, n);
            u8 tag = (u8)rng();
            fill(p, n, tag);
            live[p] = {n, tag};
        } else {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            u32 p = it->first;
            Live l = it->second;
            ASSERT_TRUE(holds(p, l.size, l.tag)) << "block " << std::hex << p << " was overwritten";
            live.erase(it);
            if (op < 8) {
                release(p);
            } else {
                u32 n = rng() % 3000;
                u32 q = resize(p, n);
                if (!q) {
                    live[p] = l;
                    continue;
                }
                u32 kept = n < l.size ? n : l.size;
                ASSERT_TRUE(holds(q, kept, l.tag));
                check(q, n);
                fill(q, n, l.tag);
                live[q] = {n, l.tag};
            }
        }
    }
    for (auto& [p, l] : live) ASSERT_TRUE(holds(p, l.size, l.tag));
}

}  // namespace
}  // namespace libc_test
