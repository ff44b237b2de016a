// The game heap: its shape after set-up, allocation and release (splits, merges, the free-block
// array), its statistics and its checks, in both releases.
#include "guest/sdk_kernel/heap.h"
#include "port/heap_report.h"
#include "tests/guest/sdk_kernel/sdk_test.h"

namespace guest {
GUEST_DECLARE(func_00100320);
GUEST_DECLARE(func_00100220);
GUEST_DECLARE(func_00100300);
GUEST_DECLARE(func_001002F0);
GUEST_DECLARE(func_00100430);
GUEST_DECLARE(func_001007B0);
GUEST_DECLARE(func_001002C0);
GUEST_DECLARE(func_00102580);
GUEST_DECLARE(func_001022C0);
}  // namespace guest

namespace {

using namespace guest;
using namespace sdk_test;

struct Layout {
    int release;
    u32 desc, ready, top_down, base, size, tag, setup_text, check_text;
    u32 stats_outside, stats_free;
};
const Layout k_layouts[2] = {
    {0, 0x00500410, 0x00500080, 0x00500084, 0x005BD100, 0x01A42F00, 0x004154C0, 0x004154D0, 0x004153C0, 6017408,
     0x01A42E40},
    {1, 0x00507290, 0x00506F00, 0x00506F04, 0x005C4000, 0x01A3C000, 0x0041BEC0, 0x0041BED0, 0x0041BDC0, 6045824,
     0x01A3BF40},
};

struct Block {
    u32 size, flags;
    s32 slot;
    u32 prev, next;
};

class HeapTest : public SdkKernelTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SdkKernelTest::SetUp();
        L = k_layouts[GetParam()];
        release(L.release);
        g_malloc_result = 0x00600000;
    }
    u32 alloc(u32 bytes) { return call(ctx(), func_00100670, 0, bytes); }
    u32 alloc_top(u32 bytes) { return call(ctx(), func_00100320, 0, bytes); }
    void release_payload(u32 p) { call(ctx(), func_001004B0, 0, p); }
    // Builds the heap the way main does, then forgets the calls it made.
    void build() {
        call(ctx(), func_00100310, 0);
        release_payload(alloc(4));
        g_calls.clear();
    }
    Block block(u32 b) {
        using namespace HeapBlock;
        return {size.get(ctx(), b), flags.get(ctx(), b), free_slot.get(ctx(), b), prev.get(ctx(), b), next.get(ctx(), b)};
    }
    u32 slot(u32 i) { return ld<u32>(ctx(), L.desc + 12 + 4 * i); }
    s32 free_count() { return ld<s16>(ctx(), L.desc + 48); }
    u32 in_use() { return ld<u32>(ctx(), L.desc + 8); }
    std::vector<u32> held() {
        std::vector<u32> v;
        for (s32 i = 0; i < free_count(); ++i) v.push_back(slot((u32)i));
        return v;
    }
    std::vector<u32> stats() {
        const u32 record = 0x00700000;
        call_at(ctx(), func_00100220, 0x00100230, 0, record);
        std::vector<u32> v;
        for (u32 i = 0; i < 5; ++i) v.push_back(ld<u32>(ctx(), record + 4 * i));
        return v;
    }
    u32 header_of(u32 payload) { return payload - 64; }
    // The heap takes the engine's interrupt lock, which the Japanese program has at no known address:
    // there the steps end at it, as the Japanese start-up does.
    std::string stop() const {
        return L.release ? "call to func_002A8650, which is not built for the Japanese release and has no address there" : "";
    }
    Layout L;
};

INSTANTIATE_TEST_SUITE_P(Releases, HeapTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "JP" : "EU"; });

TEST_P(HeapTest, FirstAllocationBuildsTheHeap) {
    KV_RUN_OR_STOP(stop(), {
        call(ctx(), func_00100310, 0);
        u32 p = alloc(4);
        // The newlib probe, the set-up line, then the allocation under the lock.
        std::vector<Record> m = calls_to(0xA110C), f = calls_to(0xF4EE), pr = calls_to(0x001285D8);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].a[0], 0x2000000u - L.base - 0x1010);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].a[0], 0x00600000u);
        ASSERT_EQ(pr.size(), 1u);
        EXPECT_EQ(pr[0].a[0], L.setup_text);
        EXPECT_EQ(pr[0].a[1], L.base);
        EXPECT_EQ(pr[0].a[2], 0x2000000u);
        EXPECT_EQ(u2d(pr[0].a3_wide), (f64)L.size / 1048576.0);
        EXPECT_EQ(g_calls.back().address, 0x002A8600u);
        EXPECT_EQ(g_lock_taken, 1u);
        EXPECT_EQ(g_lock_depth, 0);
        EXPECT_EQ(ld<u8>(ctx(), L.ready), 1u);
        // A 4-byte request takes 128 bytes from the bottom of the free block.
        u32 first = L.base + 64;
        EXPECT_EQ(p, first + 64);
        Block a = block(first);
        EXPECT_EQ(a.size, 128u);
        EXPECT_EQ(a.flags, 0x8001u);  // resident: the mark is set while the heap is built
        EXPECT_EQ(a.slot, -1);
        EXPECT_EQ(held(), std::vector<u32>{first + 128});
        EXPECT_EQ(block(first + 128).slot, 0);
        EXPECT_EQ(in_use(), 2u);
    });
}

TEST_P(HeapTest, ShapeAfterMainsProbe) {
    KV_RUN_OR_STOP(stop(), {
        call(ctx(), func_00100310, 0);
        u32 p = alloc(4);
        // Right after the set-up only the sentinel is in use.
        release_payload(p);
        EXPECT_EQ(stats(), (std::vector<u32>{L.stats_outside, 64, 0, L.stats_free, 1}));
        using namespace HeapBlock;
        u32 s = L.base, b = L.base + 64;
        Block sentinel = block(s);
        EXPECT_EQ(sentinel.size, 64u);
        EXPECT_EQ(sentinel.flags, 0x8001u);
        EXPECT_EQ(sentinel.slot, -1);
        EXPECT_EQ(sentinel.prev, b);
        EXPECT_EQ(sentinel.next, b);
        EXPECT_EQ(data.get(ctx(), s), s + 64);
        EXPECT_EQ(tag_a.get(ctx(), s), L.tag);
        EXPECT_EQ(tag_b.get(ctx(), s), 0u);
        Block f = block(b);
        EXPECT_EQ(f.size, L.size - 128);
        EXPECT_EQ(b + f.size, 0x1FFFFC0u);  // the last 64 bytes of memory belong to no block
        EXPECT_EQ(f.flags, 0u);
        EXPECT_EQ(f.slot, 0);
        EXPECT_EQ(f.prev, s);
        EXPECT_EQ(f.next, s);
        EXPECT_EQ(data.get(ctx(), b), b + 64);
        EXPECT_EQ(tag_a.get(ctx(), b), 0u);  // a release clears the tags
        EXPECT_EQ(ld<u32>(ctx(), L.desc), s);
        EXPECT_EQ(ld<u8>(ctx(), L.desc + 4), 1u);
        EXPECT_EQ(in_use(), 1u);
        EXPECT_EQ(free_count(), 1);
        EXPECT_EQ(slot(0), b);
        for (u32 i = 1; i < 9; ++i) EXPECT_EQ(slot(i), 0u) << i;
        EXPECT_TRUE(has_magic(ctx(), b + 128));  // the split's header stays, absorbed
        EXPECT_EQ(g_lock_depth, 0);
    });
}

TEST_P(HeapTest, RequestSizesInUnitsOf64) {
    KV_RUN_OR_STOP(stop(), {
        build();
        struct Case {
            u32 bytes, block;
        } cases[] = {{0, 64}, {1, 128}, {64, 128}, {65, 192}, {1000, 1088}};
        u32 expected = L.base + 64;
        for (const Case& c : cases) {
            u32 p = alloc(c.bytes);
            EXPECT_EQ(p, expected + 64) << c.bytes;
            EXPECT_EQ(block(header_of(p)).size, c.block) << c.bytes;
            EXPECT_EQ(p % 64, 0u);
            expected += c.block;
        }
    });
}

TEST_P(HeapTest, HolesAreGivenWholeOrSplit) {
    KV_RUN_OR_STOP(stop(), {
        build();
        // Holes of exactly 256, 320 and 384 bytes between in-use blocks.
        u32 x[7];
        u32 sizes[7] = {64, 192, 64, 256, 64, 320, 64};
        for (int i = 0; i < 7; ++i) x[i] = alloc(sizes[i] - 64);
        release_payload(x[1]);
        release_payload(x[3]);
        release_payload(x[5]);
        u32 h1 = header_of(x[1]), h3 = header_of(x[3]), h5 = header_of(x[5]);
        EXPECT_EQ((std::vector<u32>{h1, h3, h5, header_of(x[6]) + 64}), held());
        // 192 needed: the 192-byte hole fits exactly and is given whole, the array closes up.
        EXPECT_EQ(alloc(128), x[1]);
        EXPECT_EQ(block(h1).size, 192u);
        EXPECT_EQ((std::vector<u32>{h3, h5, header_of(x[6]) + 64}), held());
        // needed + 64: whole, the spare 64 bytes included.
        EXPECT_EQ(alloc(128), x[3]);
        EXPECT_EQ(block(h3).size, 256u);
        // needed + 128: split; the rest stays free in the same slot.
        EXPECT_EQ(alloc(128), x[5]);
        EXPECT_EQ(block(h5).size, 192u);
        EXPECT_EQ(held()[0], h5 + 192);
        Block rest = block(h5 + 192);
        EXPECT_EQ(rest.size, 128u);
        EXPECT_EQ(rest.flags, 0u);
        EXPECT_EQ(rest.slot, 0);
        EXPECT_EQ(rest.prev, h5);
        EXPECT_EQ(rest.next, header_of(x[6]));
        EXPECT_EQ(block(header_of(x[6])).prev, h5 + 192);
    });
}

TEST_P(HeapTest, TopDownCarvesFromTheTop) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 b = L.base + 64;
        u32 p = alloc_top(100);
        EXPECT_EQ(p, 0x1FFFFC0u - 192 + 64);  // a header made at the top end of the free block
        EXPECT_EQ(block(b).size, L.size - 128 - 192);
        EXPECT_EQ(block(b).slot, 0);
        EXPECT_EQ(slot(0), b);
        EXPECT_EQ(block(header_of(p)).prev, b);
        EXPECT_EQ(block(header_of(p)).next, L.base);
        // heap_top_down turns the general entry top-down as well, through the accessors.
        call(ctx(), func_00100300, 0, 0x101u);
        EXPECT_EQ(call(ctx(), func_001002F0, 0), 1u);
        EXPECT_EQ(alloc(0), header_of(p) - 64 + 64);
        call(ctx(), func_00100300, 0, 0u);
        EXPECT_EQ(alloc(0), b + 64);
    });
}

TEST_P(HeapTest, TopDownTakesTheHighestFreeBlockThatFits) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 low = alloc(256), mid = alloc(0), high = alloc(512);
        alloc(0);
        release_payload(low);
        release_payload(high);
        // The topmost free block is the big rest; make it unusable by taking it whole top-down.
        u32 rest = held().back();
        u32 big = alloc_top(block(rest).size - 64);
        EXPECT_EQ(header_of(big), rest);
        u32 p = alloc_top(100);  // the 576-byte hole of high is the highest that fits
        EXPECT_EQ(header_of(p), header_of(high) + 576 - 192);
        EXPECT_EQ(block(header_of(high)).size, 576u - 192);
        (void)mid;
    });
}

TEST_P(HeapTest, ReleaseMergesWithBothNeighbours) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 a = alloc(0), b = alloc(0), c = alloc(0), d = alloc(0);
        release_payload(a);
        release_payload(c);
        u32 ha = header_of(a), hc = header_of(c), hd = header_of(d);
        EXPECT_EQ((std::vector<u32>{ha, hc, hd + 64}), held());
        u32 before = in_use();
        release_payload(b);
        // One free block over a, b and c, at a's slot; c's slot removed and refilled from above.
        EXPECT_EQ(block(ha).size, 192u);
        EXPECT_EQ(block(ha).next, hd);
        EXPECT_EQ(block(hd).prev, ha);
        EXPECT_EQ((std::vector<u32>{ha, hd + 64}), held());
        EXPECT_EQ(block(hc).slot, -1);
        EXPECT_EQ(in_use(), before - 1);
        EXPECT_EQ(g_lock_depth, 0);
    });
}

TEST_P(HeapTest, EightLowFreeBlocksAndTheWalkBeyond) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 p[20];
        for (u32& x : p) x = alloc(0);
        u32 rest = header_of(p[19]) + 64;
        release_payload(p[5]);
        release_payload(p[1]);
        release_payload(p[3]);
        EXPECT_EQ((std::vector<u32>{header_of(p[1]), header_of(p[3]), header_of(p[5]), rest}), held());
        for (u32 i : {7u, 9u, 11u, 13u}) release_payload(p[i]);
        EXPECT_EQ(free_count(), 8);
        // The ninth free block below the rest pushes the rest out of the array.
        release_payload(p[15]);
        EXPECT_EQ(free_count(), 8);
        EXPECT_EQ(held().back(), header_of(p[15]));
        EXPECT_EQ(block(rest).slot, 8);
        EXPECT_EQ(slot(8), 0u);
        // One above eight held lower blocks stays out.
        release_payload(p[17]);
        EXPECT_EQ(block(header_of(p[17])).slot, -1);
        EXPECT_EQ(free_count(), 8);
        // A request none of the eight can meet walks the list above the eighth.
        EXPECT_EQ(alloc(64), rest + 64);
        EXPECT_EQ(block(rest).size, 128u);
    });
}

TEST_P(HeapTest, ArrayReleaseFindsTheHeaderBelow) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 a = alloc(96);
        alloc(0);
        // The array deletion passes the array's 16-byte header, the payload itself.
        call(ctx(), func_00100430, 0, a);
        EXPECT_EQ(block(header_of(a)).flags, 0u);
        u32 b = alloc(96);
        EXPECT_EQ(b, a);
        call(ctx(), func_001004B0, 0, b + 16);  // one 16-byte step down
        EXPECT_EQ(block(header_of(b)).flags, 0u);
        EXPECT_EQ(calls_to(0x001285D8).size(), 0u);  // no damage reported
    });
}

// Array deletion of the C++ run-time support over the real heap: the elements are destroyed last
// to first, then the array's block goes back to the heap.
std::vector<u32> g_destroyed;
void fake_element_ctor(GuestContext*, u32) {}
void fake_element_dtor(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 0xFFFFFFFFu);  // destroy, do not free each element
    g_destroyed.push_back(arg<0>(ctx));
}

TEST_P(HeapTest, ArrayDeletionDestroysLastToFirstThenReleasesTheBlock) {
    KV_RUN_OR_STOP(stop(), {
        build();
        fake(0x00030000, fake_element_ctor, "ctor");
        fake(0x00030010, fake_element_dtor, "dtor");
        u32 storage = alloc(16 + 3 * 32);
        u32 array = call(ctx(), func_00102580, 0, storage, 0x00030000u, 0x00030010u, 32u, 3u);
        ASSERT_EQ(array, storage + 16);
        g_destroyed.clear();
        call(ctx(), func_001022C0, 0, array, 0x00030010u);
        EXPECT_EQ(g_destroyed, (std::vector<u32>{array + 64, array + 32, array}));
        EXPECT_EQ(block(header_of(storage)).flags, 0u);
        EXPECT_EQ(alloc(16 + 3 * 32), storage);  // the same block is free for the next request
    });
}

TEST_P(HeapTest, ClearAndReleaseThroughData) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 a = alloc(8);
        st<u32>(ctx(), a, 0x12345678);
        EXPECT_EQ(call(ctx(), func_001007B0, 0, a, 0x10000u), a);  // flag 0 as 16 bits: kept
        EXPECT_EQ(ld<u32>(ctx(), a), 0u);
        EXPECT_EQ(block(header_of(a)).flags, 0x8001u);  // still resident: the mark is set until the game clears it
        EXPECT_EQ(call(ctx(), func_001007B0, 0, a, 1u), a);
        EXPECT_EQ(block(header_of(a)).flags, 0u);
        EXPECT_EQ(call(ctx(), func_001007B0, 0, 0u, 1u), 0u);
        release_payload(0);  // ignored
        EXPECT_EQ(g_lock_depth, 0);
    });
}

TEST_P(HeapTest, ResidentMarkAndStatistics) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 a = alloc(100);  // 192 bytes, resident
        call(ctx(), func_001002C0, 0, 0x100u);  // low byte 0
        EXPECT_EQ(ld<u8>(ctx(), L.desc + 4), 0u);
        u32 b = alloc(0);  // 64 bytes
        u32 c = alloc(0);
        EXPECT_EQ(block(header_of(a)).flags, 0x8001u);
        EXPECT_EQ(block(header_of(b)).flags, 0x0001u);
        release_payload(a);  // a released resident block counts as free
        std::vector<u32> s = stats();
        EXPECT_EQ(s[1], 64u);
        EXPECT_EQ(s[2], 128u);
        EXPECT_EQ(s[3], L.stats_free - 192);  // b and c in use; the two free blocks lose a header each
        EXPECT_EQ(s[4], 3u);
        EXPECT_EQ(s[0], 0x2000000u - (s[1] + s[2] + s[3]));
        (void)c;
    });
}

TEST_P(HeapTest, ExhaustionAnswersZeroAndBuildsNothing) {
    KV_RUN_OR_STOP(stop(), {
        build();
        for (u32 a = 0; a < 64; a += 4) st<u32>(ctx(), a, 0xDEADBEEF);
        u32 in = in_use();
        EXPECT_EQ(alloc(L.size), 0u);
        EXPECT_EQ(alloc_top(0x7FFFFFC0u), 0u);
        for (u32 a = 0; a < 64; a += 4) EXPECT_EQ(ld<u32>(ctx(), a), 0xDEADBEEFu);
        EXPECT_EQ(in_use(), in);
        EXPECT_EQ(g_lock_depth, 0);
        // Everything but the last header still fits.
        u32 all = alloc(L.size - 192);
        EXPECT_NE(all, 0u);
        EXPECT_EQ(free_count(), 0);
    });
}

TEST_P(HeapTest, DamagedBlocksAreReportedAndUsedAsFound) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 a = alloc(0);
        u32 ha = header_of(a);
        // The next block's back link is wrong.
        u32 n = block(ha).next;
        st<u32>(ctx(), n + 12, 0x00123400);
        release_payload(a);
        std::vector<Record> pr = calls_to(0x001285D8);
        // Reported by the core release and again by the block release: lines 3 and 4 each time.
        ASSERT_EQ(pr.size(), 4u);
        EXPECT_EQ(pr[0].a[0], L.check_text + 0x80);
        EXPECT_EQ(pr[1].a[0], L.check_text + 0xC0);
        EXPECT_EQ(pr[2].a[0], L.check_text + 0x80);
        EXPECT_EQ(pr[3].a[0], L.check_text + 0xC0);
        EXPECT_EQ(block(ha).flags, 0u);  // the release went on
    });
}

TEST_P(HeapTest, BlockCheckResults) {
    KV_RUN_OR_STOP(stop(), {
        build();
        u32 good = L.base + 64;
        EXPECT_EQ(heap_check_and_report(ctx(), good, 0), 0u);
        EXPECT_EQ(heap_check_and_report(ctx(), 0x12000000, 0), 4u);
        EXPECT_EQ(heap_check_and_report(ctx(), 0x00700000, 0), 1u);
        std::vector<Record> pr = calls_to(0x001285D8);
        ASSERT_EQ(pr.size(), 7u);  // four lines for 4, three for 1
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(pr[i].a[0], L.check_text + 0x40 * i);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(pr[4 + i].a[0], L.check_text + 0x40 * (i + 1));
        // The previous block's forward link wrong: 3, one line.
        u32 a = alloc(0);
        st<u32>(ctx(), block(header_of(a)).prev + 16, 0x00100000);
        EXPECT_EQ(heap_check_and_report(ctx(), header_of(a), 0), 3u);
    });
}

// The port's heap report reads, from guest memory alone, what the heap's own statistics walk
// counts, through allocations, splits and merges; it stops at a damaged link instead of walking on.
TEST_P(HeapTest, ThePortsHeapFiguresAreTheStatisticsWalks) {
    KV_RUN_OR_STOP(stop(), {
        HeapFigures f;
        call(ctx(), func_00100310, 0);
        st<u32>(ctx(), L.desc, 0);
        EXPECT_EQ(heap_figures(&f), 0);  // not built yet
        EXPECT_EQ(f.broken_at, 0u);
        build();
        std::vector<u32> held;
        for (u32 bytes : {100u, 0u, 5000u, 64u, 700u, 1u}) held.push_back(alloc(bytes));
        held.push_back(alloc_top(3000));
        for (size_t i : {1u, 3u, 2u}) release_payload(held[i]);  // a hole, then two merging into it
        for (int round = 0; round < 2; ++round) {
            const std::vector<u32> s = stats();
            ASSERT_EQ(heap_figures(&f), 1);
            EXPECT_EQ(f.free_bytes, s[3]);
            EXPECT_EQ(f.used_blocks, s[4]);
            EXPECT_EQ(f.free_blocks, 2u);  // the merged hole and the rest below the top-down block
            EXPECT_EQ(f.broken_at, 0u);
            EXPECT_LT(f.largest, f.free_bytes);
            for (size_t i : {0u, 4u, 5u, 6u}) release_payload(held[i]);
            held = {};
            if (round == 0) {
                // All released: one free block over the whole heap but the sentinel.
                ASSERT_EQ(heap_figures(&f), 1);
                EXPECT_EQ(f.free_bytes, L.size - 192);
                EXPECT_EQ(f.free_blocks, 1u);
                EXPECT_EQ(f.used_blocks, 1u);
                EXPECT_EQ(f.largest, f.free_bytes);
                for (u32 bytes : {100u, 0u, 5000u, 64u, 700u, 1u}) held.push_back(alloc(bytes));
                held.push_back(alloc_top(3000));
                for (size_t i : {1u, 3u, 2u}) release_payload(held[i]);
            }
        }
        u32 a = alloc(0);
        st<u32>(ctx(), block(header_of(a)).next + 12, 0x00123400);
        EXPECT_EQ(heap_figures(&f), 0);
        EXPECT_EQ(f.broken_at, header_of(a));
    });
}

// The free-block array on a hand-built heap of ten free blocks, 64 bytes apart.
class FreeArrayTest : public SdkKernelTest {
protected:
    static constexpr u32 ARRAY = 0x00700000 + 12, SENTINEL = 0x00710000;
    u32 blk(u32 i) { return SENTINEL + 64 * (i + 1); }
    void SetUp() override {
        SdkKernelTest::SetUp();
        using namespace HeapBlock;
        for (u32 i = 0; i < 11; ++i) {
            u32 b = SENTINEL + 64 * i;
            set_magic(ctx(), b);
            size.set(ctx(), b, 64);
            flags.set(ctx(), b, i == 0 ? 0x8001 : 0);
            free_slot.set(ctx(), b, -1);
            next.set(ctx(), b, i == 10 ? SENTINEL : b + 64);
            prev.set(ctx(), b, i == 0 ? SENTINEL + 640 : b - 64);
        }
    }
    u32 insert(u32 b) { return call(ctx(), func_00101870, 0, ARRAY, b); }
    u32 remove(u32 b) { return call(ctx(), func_00101C90, 0, ARRAY, SENTINEL, b); }
    s32 count() { return ld<s16>(ctx(), ARRAY + 36); }
    u32 slot(u32 i) { return ld<u32>(ctx(), ARRAY + 4 * i); }
    s32 slot_of(u32 b) { return HeapBlock::free_slot.get(ctx(), b); }
};

TEST_F(FreeArrayTest, InsertionKeepsAddressOrderAndAtMostEight) {
    for (u32 i : {4u, 0u, 2u, 6u, 5u, 1u, 3u, 7u}) EXPECT_EQ(insert(blk(i)), 1u);
    EXPECT_EQ(count(), 8);
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_EQ(slot(i), blk(i));
        EXPECT_EQ(slot_of(blk(i)), (s32)i);
    }
    EXPECT_EQ(insert(blk(3)), 1u);  // already held: nothing changes
    EXPECT_EQ(count(), 8);
    // Above all eight: left out, free_slot untouched.
    EXPECT_EQ(insert(blk(9)), 0u);
    EXPECT_EQ(slot_of(blk(9)), -1);
    EXPECT_EQ(count(), 8);
    // Below some entry of a full array: the eighth drops out, slot 8 is cleared.
    remove(blk(3));
    EXPECT_EQ(count(), 8);  // the removal refilled from above: blk(8)
    EXPECT_EQ(slot(7), blk(8));
    EXPECT_EQ(insert(blk(3)), 1u);
    EXPECT_EQ(count(), 8);
    EXPECT_EQ(slot(3), blk(3));
    EXPECT_EQ(slot(7), blk(7));
    EXPECT_EQ(slot(8), 0u);
    EXPECT_EQ(slot_of(blk(8)), 8);  // dropped, and keeps the value 8
}

TEST_F(FreeArrayTest, RemovalClosesUpAndRefillsOnce) {
    for (u32 i : {1u, 3u, 5u}) insert(blk(i));
    HeapBlock::flags.set(ctx(), blk(6), 1);
    HeapBlock::flags.set(ctx(), blk(7), 1);
    EXPECT_EQ(remove(blk(3)), 1u);
    EXPECT_EQ(slot_of(blk(3)), -1);
    ASSERT_EQ(count(), 3);  // blk(5) moved down, then the first free block above it appended
    EXPECT_EQ(slot(0), blk(1));
    EXPECT_EQ(slot(1), blk(5));
    EXPECT_EQ(slot_of(blk(5)), 1);
    EXPECT_EQ(slot(2), blk(8));
    EXPECT_EQ(remove(blk(3)), 0u);  // no longer held
}

TEST_F(FreeArrayTest, RemovingTheOnlyEntryLeavesTheArrayEmpty) {
    insert(blk(4));
    EXPECT_EQ(remove(blk(4)), 1u);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(slot_of(blk(4)), -1);
}

TEST_F(FreeArrayTest, RemovingTheTopEntryNeverRefillsWithItself) {
    // A take of a whole block removes it while it still reads as free.
    insert(blk(0));
    insert(blk(1));
    for (u32 i = 2; i < 10; ++i) HeapBlock::flags.set(ctx(), blk(i), 1);
    EXPECT_EQ(remove(blk(1)), 1u);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(slot(0), blk(0));
    EXPECT_EQ(slot_of(blk(1)), -1);
}

// Rounding up in signed 32-bit arithmetic with the EE's division: a unit of 0 gives 0 and
// INT_MIN / -1 does not trap.
TEST_F(SdkKernelTest, RoundingUpToAMultiple) {
    struct Case {
        s32 value, unit, result;
    };
    const Case cases[] = {{0, 64, 0},         {1, 64, 64},  {64, 64, 64},
                          {65, 64, 128},      {32, 64, 64}, {-1, 64, 0},
                          {-129, 64, -64},    {5, 0, 0},    {-5, 0, 0},
                          {INT32_MIN + 2, -1, INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ((s32)call(ctx(), func_00101EE0, 0, c.value, c.unit), c.result) << c.value << " to " << c.unit;
}

TEST_F(FreeArrayTest, DamagedCountsWriteNothingOutside) {
    st<s16>(ctx(), ARRAY + 36, 40);
    u32 after = ld<u32>(ctx(), ARRAY + 40);
    EXPECT_EQ(insert(blk(0)), 0u);
    HeapBlock::free_slot.set(ctx(), blk(0), 2);
    EXPECT_EQ(remove(blk(0)), 0u);
    EXPECT_EQ(ld<u32>(ctx(), ARRAY + 40), after);
    EXPECT_EQ(count(), 40);
}

}  // namespace
