// The menu screens' deleting destructors and the entries that reach them from the Task's
// secondary bases.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
// The two numbers are a function's addresses for g_release_index 0 and 1. func_00368590,
// func_00368750 and func_00368910 are given the Task itself, func_00368B10 and func_00368B60 a
// pointer 4 or 24 bytes into it, and func_00368AD0 hands back a constant.
GUEST_DECLARE2(func_00368590, 0x00368590, 0x0036E8C0);
GUEST_DECLARE2(func_00368750, 0x00368750, 0x0036EA80);
GUEST_DECLARE2(func_00368910, 0x00368910, 0x0036EC40);
GUEST_DECLARE2(func_00368AD0, 0x00368AD0, 0x0036EE00);
GUEST_DECLARE2(func_00368B10, 0x00368B10, 0x0036EE40);
GUEST_DECLARE2(func_00368B60, 0x00368B60, 0x0036EE90);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 TASK = 0x00400000, CHILDREN = 0x00400100, CHILD = 0x00400200, LOADER = 0x00400300;
constexpr u32 PACKETS = 0x00400400, LAYOUT = 0x00400500;
constexpr u32 CHILD_VT = 0x00401000, MEMBER_VT = 0x00401100;
constexpr u32 CHILD_DELETE = 0x00030010, MEMBER_DELETE = 0x00030020;

std::vector<std::pair<const char*, u32>> g_calls;
void child_delete(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 1u);
    g_calls.push_back({"child", arg<0>(ctx)});
}
void member_delete(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 1u);
    g_calls.push_back({"member", arg<0>(ctx)});
}
void array_release(GuestContext* ctx, u32) { g_calls.push_back({"array", arg<0>(ctx)}); }
// The Task part must be told 0, since the deleting destructor frees the whole object itself
// afterwards; a 1 here would ask for a second free.
void task_destructor(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 0u);
    g_calls.push_back({"task", arg<0>(ctx)});
}
void release(GuestContext* ctx, u32) { g_calls.push_back({"free", arg<0>(ctx)}); }

class MenuScreenTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        h.install({{CHILD_DELETE, 4, child_delete, "child delete"},
                   {MEMBER_DELETE, 4, member_delete, "member delete"},
                   {0x00100430, 4, array_release, "array release"},
                   {0x00139F30, 4, task_destructor, "task destructor"},
                   {0x001004B0, 4, release, "free"}});
        std::memset(g_ram + TASK, 0, 0x600);
        // The table pointer sits at a different offset in each class: 56 in the child, 8, 28 and
        // 176 in the members. Deletion goes through slot 44 for the child and slot 8 for a member.
        st<u32>(ctx(), CHILD_VT + 44, CHILD_DELETE);
        st<u32>(ctx(), MEMBER_VT + 8, MEMBER_DELETE);
        st<u32>(ctx(), CHILD + 56, CHILD_VT);
        st<u32>(ctx(), LOADER + 8, MEMBER_VT);
        st<u32>(ctx(), PACKETS + 28, MEMBER_VT);
        st<u32>(ctx(), LAYOUT + 176, MEMBER_VT);
        st<u32>(ctx(), TASK + 60, CHILDREN);
        st<s32>(ctx(), TASK + 64, 2);
        st<u32>(ctx(), CHILDREN, CHILD);
        // The count says 2 but the second entry is null, so the destructor has to skip it; the
        // expected log holds a single child.
        st<u32>(ctx(), CHILDREN + 4, 0);
        st<u32>(ctx(), TASK + 72, PACKETS);
        st<u32>(ctx(), TASK + 76, LAYOUT);
        st<u32>(ctx(), TASK + 80, 0);
        // 5 is binary 101, so bit 1 is clear: PACKETS must survive while LAYOUT is deleted.
        st<u32>(ctx(), TASK + 84, 5);
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
};

TEST_F(MenuScreenTaskTest, TheDestructorReleasesTheChildrenAndTheOwnedMembers) {
    EXPECT_EQ(call(ctx(), func_00368590, 0, TASK, 1u), TASK);
    // The order matters: the child is reached through the array, so it goes before the array, and
    // the Task part runs before the memory under it is freed.
    std::vector<std::pair<const char*, u32>> want = {
        {"child", CHILD}, {"array", CHILDREN}, {"member", LAYOUT}, {"task", TASK}, {"free", TASK}};
    ASSERT_EQ(g_calls.size(), want.size());
    for (u32 i = 0; i < want.size(); ++i) {
        EXPECT_STREQ(g_calls[i].first, want[i].first) << i;
        EXPECT_EQ(g_calls[i].second, want[i].second) << i;
    }
    EXPECT_EQ(ld<u32>(ctx(), CHILDREN), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 60), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 76), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 72), PACKETS);  // borrowed: its bit is clear
    // The object ends as a MenuScreenTask.
    EXPECT_EQ(ld<u32>(ctx(), TASK + 56), 0x004DC040u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 20), 0x004DC048u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 36), 0x004DC054u);
    EXPECT_EQ(call(ctx(), func_00368590, 0, 0u, 1u), 0u);
}

TEST_F(MenuScreenTaskTest, TheFlagsAndTheEntriesOfTheSecondaryBases) {
    // The low 16 bits of the flags, taken as signed, decide the free: 0x8000 is -32768 and keeps
    // the memory, 0x10001 is cut to 1 and frees it. The pointers at +24 and +4 must be moved back,
    // because the call returns TASK.
    const struct {
        GuestFunction fn;
        u32 a0, flags;
        bool freed;
    } cases[] = {{func_00368750, TASK, 0, false},       {func_00368910, TASK, 1, true},
                 {func_00368910, TASK, 0x8000, false},  {func_00368B60, TASK + 24, 1, true},
                 {func_00368B10, TASK + 4, 0x10001, true}};
    for (const auto& c : cases) {
        g_calls.clear();
        // With no ownership bit set the members stay, and the last log entry is the free or,
        // without one, the Task destructor.
        st<u32>(ctx(), TASK + 84, 0);
        EXPECT_EQ(call(ctx(), c.fn, 0, c.a0, c.flags), TASK);
        EXPECT_STREQ(g_calls.back().first, c.freed ? "free" : "task") << c.flags;
        EXPECT_EQ(g_calls.back().second, TASK);
    }
}

TEST_F(MenuScreenTaskTest, TheConstantMethodInBothReleases) {
    for (auto [release, want] : {std::pair{0, 0x004BBF18u}, {1, 0x004C27D8u}}) {
        g_release_index = release;
        EXPECT_EQ(call(ctx(), func_00368AD0, 0), want);
    }
}

}  // namespace
