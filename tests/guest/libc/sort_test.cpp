// qsort over guest arrays with a comparison function reached through the table.
#include <algorithm>
#include <random>

#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

constexpr u32 ARRAY = 0x00500000;
constexpr u32 COMPARE = 0x00200000;

int g_compares;
u32 g_low, g_high;  // the array's extent, which every compared element lies in

// Compares the signed 32-bit keys at the start of two elements.
void compare_keys(GuestContext* ctx, u32) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    ++g_compares;
    if (a < g_low || b < g_low || a >= g_high || b >= g_high) ADD_FAILURE() << "element outside the array";
    s32 x = (s32)ld<u32>(ctx, a), y = (s32)ld<u32>(ctx, b);
    ret(ctx, (u32)(x < y ? -1 : x > y ? 1 : 0));
}

class SortTest : public LibcTest {
protected:
    void SetUp() override {
        LibcTest::SetUp();
        h.add(COMPARE, compare_keys, "compare_keys");
        g_compares = 0;
    }
    // Sorts count elements of the given size whose first word is the key and second the tag.
    std::vector<std::pair<s32, u32>> sort(const std::vector<s32>& keys, u32 size) {
        g_low = ARRAY;
        g_high = ARRAY + (u32)keys.size() * size;
        for (u32 i = 0; i < keys.size(); ++i) {
            for (u32 k = 0; k < size; ++k) st<u8>(ctx(), ARRAY + i * size + k, (u8)(i + k));
            st<u32>(ctx(), ARRAY + i * size, (u32)keys[i]);
            if (size >= 8) st<u32>(ctx(), ARRAY + i * size + 4, i);
        }
        call(ctx(), guest::qsort, 0, ARRAY, (u32)keys.size(), size, COMPARE);
        std::vector<std::pair<s32, u32>> out;
        for (u32 i = 0; i < keys.size(); ++i)
            out.push_back({(s32)ld<u32>(ctx(), ARRAY + i * size), size >= 8 ? ld<u32>(ctx(), ARRAY + i * size + 4) : 0});
        return out;
    }
};

TEST_F(SortTest, SortsRandomArraysIntoAPermutation) {
    std::mt19937 rng(5);
    for (u32 n : {0u, 1u, 2u, 6u, 7u, 8u, 40u, 41u, 100u, 1000u}) {
        for (u32 size : {4u, 12u}) {
            std::vector<s32> keys(n);
            for (s32& k : keys) k = (s32)(rng() % (n / 3 + 2)) - 5;  // many equal keys
            auto out = sort(keys, size);
            std::vector<s32> want = keys;
            std::sort(want.begin(), want.end());
            for (u32 i = 0; i < n; ++i) ASSERT_EQ(out[i].first, want[i]) << n << " " << i;
            if (size >= 8) {
                std::vector<u32> tags;
                for (auto& p : out) tags.push_back(p.second);
                std::sort(tags.begin(), tags.end());
                for (u32 i = 0; i < n; ++i) ASSERT_EQ(tags[i], i);
            }
        }
    }
}

TEST_F(SortTest, ShortArraysAndOrderedInputKeepEqualElementsInPlace) {
    // Below seven elements the sort is an insertion sort, which is stable.
    auto out = sort({3, 1, 3, 1, 2, 1}, 8);
    std::vector<std::pair<s32, u32>> want = {{1, 1}, {1, 3}, {1, 5}, {2, 4}, {3, 0}, {3, 2}};
    EXPECT_EQ(out, want);
    // A sorted array of distinct keys needs no swap in the first pass and goes to the
    // insertion sort, which makes n - 1 comparisons after the pivot pass.
    std::vector<s32> sorted(50);
    for (int i = 0; i < 50; ++i) sorted[i] = i;
    g_compares = 0;
    out = sort(sorted, 8);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(out[i], (std::pair<s32, u32>{i, (u32)i}));
    EXPECT_LT(g_compares, 200);
}

}  // namespace
}  // namespace libc_test
