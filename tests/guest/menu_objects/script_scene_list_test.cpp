// The script scene list over fakes: scenes appended in order with their package entries, the
// holder built from a scene, a full pool, and the destruction.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// Runs the guest's scene list functions in a harness where the addresses they call are fakes. Most
// fakes push their address and first two arguments to s_log, while allocations come from the bump
// pointer s_heap, so a test judges a step by the log and by the guest memory left behind. SetUp
// builds a list for four scenes with func_002DC670; add appends through func_002DC180,
// func_002DC380 builds a holder from a scene by index, and func_002DC560 destroys the list.
// Because the log is shared, a test clears it just before the step whose calls it counts.
struct SCall {
    u32 address, a0, a1;
};
std::vector<SCall> s_log;
u32 s_heap;

template <u32 Address>
void s_logged(GuestContext* ctx, u32) {
    s_log.push_back({Address, arg<0>(ctx), arg<1>(ctx)});
}
// Both allocation entry points share this fake and log as 0x00100670. The rounding keeps blocks
// 32-byte aligned with at least 32 spare bytes between them: a request of 4 advances the heap by
// 64, one of 33 by 96.
void s_alloc(GuestContext* ctx, u32) {
    s_log.push_back({0x00100670, arg<0>(ctx), 0});
    ret(ctx, s_heap);
    s_heap += (arg<0>(ctx) + 63) & ~31u;
}
// Word +20 gets the start of the package's entry table, 8 bytes in, which is why SetUp writes
// entry i at kPackage + 8 + 4 * i.
void s_attach(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 24, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 20, arg<1>(ctx) + 8);
}

constexpr u32 kObj = 0x00600000, kPackage = 0x00610000, kNumbers = 0x00620000;

class ScriptSceneListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        s_log.clear();
        s_heap = 0x00700000;
        // The heap starts as 0xEE bytes, so a field the guest forgets to write does not pass for
        // zero.
        std::memset(g_ram + 0x00700000, 0xEE, 0x10000);
        h.add(0x00100670, s_alloc, "alloc");
        h.add(0x00100530, s_alloc, "array alloc");
        h.add(0x001004B0, s_logged<0x001004B0>, "free");
        h.add(0x00100430, s_logged<0x00100430>, "array free");
        h.add(0x00157630, s_logged<0x00157630>, "archive file");
        h.add(0x001569F0, s_attach, "attach");
        h.add(0x00156AD0, s_logged<0x00156AD0>, "reset");
        h.add(0x001575C0, s_logged<0x001575C0>, "destroy");
        h.add(0x0022C610, s_logged<0x0022C610>, "holder");
        h.add(0x0022C3F0, s_logged<0x0022C3F0>, "holder draw list");
        h.add(0x0022BE40, s_logged<0x0022BE40>, "holder binding");
        h.add(0x0022C190, s_logged<0x0022C190>, "holder player");
        h.add(0x0022BF30, s_logged<0x0022BF30>, "holder start");
        h.add(0x00139590, +[](GuestContext* ctx, u32) { ret(ctx, 0x00630000); }, "system object");
        st<u32>(ctx(), 0x00630008, 0x00640000);
        // Entry i holds the offset 0x100 * i, so number 2 must resolve to kPackage + 0x200 and
        // number 5 to kPackage + 0x500.
        for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), kPackage + 8 + 4 * i, 0x100 * i);
        // The number list ends at -1; the second list at +0x40 begins with it and so names no
        // entries.
        const s32 numbers[] = {2, 5, -1};
        for (u32 i = 0; i < 3; ++i) st<s32>(ctx(), kNumbers + 4 * i, numbers[i]);
        st<s32>(ctx(), kNumbers + 0x40, -1);
        // The 4 is the pool's capacity, which the full-pool test fills exactly.
        call(ctx(), func_002DC670, 0u, kObj, 4u);
    }
    GuestContext* ctx() { return &h.ctx; }
    u32 add(u32 script, u32 numbers = kNumbers) {
        return call(ctx(), func_002DC180, 0u, kObj, script, kPackage, 0xBEEFu, numbers);
    }
    std::vector<SCall> calls_to(u32 a) {
        std::vector<SCall> out;
        for (const auto& c : s_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    testing_support::GuestHarness h;
};

TEST_F(ScriptSceneListTest, ScenesAreAppendedInOrderAndBuildTheirHolders) {
    EXPECT_EQ(add(0x1000), 0u);
    EXPECT_EQ(add(0x2000, kNumbers + 0x40), 1u);  // no entries: an empty array
    EXPECT_EQ(add(0x3000), 2u);
    for (u32 index = 0; index < 3; ++index) {
        s_log.clear();
        u32 holder = call(ctx(), func_002DC380, 0u, kObj, index);
        EXPECT_EQ(calls_to(0x0022C610)[0].a0, holder);
        EXPECT_EQ(calls_to(0x0022C3F0)[0].a1, 0x00640000u + 672);
        EXPECT_EQ(calls_to(0x0022C190)[0].a1, 0x1000u * (index + 1)) << index;
        // The binding has no accessor, so its address is taken from the holder call that receives
        // it.
        u32 binding = calls_to(0x0022BE40)[0].a1;
        EXPECT_EQ(ld<u32>(ctx(), binding), 0u);
        EXPECT_EQ(ld<u32>(ctx(), binding + 4), 0xBEEFu);
        u32 resources = ld<u32>(ctx(), binding + 8);
        // Scene 1 was added with the empty number list, so its array has no elements to compare.
        if (index != 1) {
            EXPECT_EQ(ld<u32>(ctx(), resources), kPackage + 0x200);
            EXPECT_EQ(ld<u32>(ctx(), resources + 4), kPackage + 0x500);
        }
        EXPECT_EQ(calls_to(0x0022BF30).size(), 1u);
    }
}

// Mended: the guest keeps a refused scene's records allocated, and a holder asked for a scene past
// the count reads the sentinel's uninitialised value word.
TEST_F(ScriptSceneListTest, AFullPoolRefusesTheSceneAndFreesItsRecords) {
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(add(0x1000 * (i + 1)), i);
    s_log.clear();
    // A refusal returns 3, the same as the last successful add, so the return value alone cannot
    // tell them apart; the frees below do.
    EXPECT_EQ(add(0x9000), 3u);
    EXPECT_EQ(calls_to(0x001004B0).size(), 2u);  // the scene and its binding
    EXPECT_EQ(calls_to(0x00100430).size(), 1u);  // its resources
    s_log.clear();
    call(ctx(), func_002DC380, 0u, kObj, 7u);
    EXPECT_TRUE(calls_to(0x0022C190).empty());
}

TEST_F(ScriptSceneListTest, DestroyingFreesEveryScene) {
    add(0x1000);
    add(0x2000);
    // The list pointer is read first because destruction clears the word at kObj.
    u32 l = ld<u32>(ctx(), kObj);
    s_log.clear();
    call(ctx(), func_002DC560, 0u, kObj);
    // Two frees for each of the two scenes plus one for the list make 5, with the list last.
    EXPECT_EQ(calls_to(0x001004B0).size(), 5u);  // two scenes and their bindings, the list
    EXPECT_EQ(calls_to(0x001004B0).back().a0, l);
    EXPECT_EQ(calls_to(0x00100430).size(), 3u);  // two resource arrays, the pool
    EXPECT_EQ(ld<u32>(ctx(), kObj), 0u);
    // A second SetUp rebuilds an unfilled list in the same fixture and rewinds the heap.
    SetUp();
    s_log.clear();
    call(ctx(), func_002DC560, 0u, kObj);  // empty: the pool and the list only
    EXPECT_EQ(calls_to(0x001004B0).size(), 1u);
    EXPECT_EQ(calls_to(0x00100430).size(), 1u);
}

}  // namespace
}  // namespace menu_objects_test
