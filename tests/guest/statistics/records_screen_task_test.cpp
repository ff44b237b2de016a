// The Japanese records screen's destructor: the companion task, the board's sprite owners, loader
// and (only when the board made it) view, the board's own second clean-up, the Task part and the
// memory by the flags; the entries from the secondary bases; the class's small methods.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_JP(func_00367510);
GUEST_DECLARE_JP(func_00367680);
GUEST_DECLARE_JP(func_003678E0);
GUEST_DECLARE_JP(func_003678F0);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 TASK = 0x00400000, COMPANION = 0x00400100, LOADER = 0x00400200, VIEW = 0x00400300, OWNERS = 0x00400400;
constexpr u32 VT = 0x00401000, F_DELETE = 0x00200010;

std::vector<std::string> g_calls;
std::string hex(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}
void del(GuestContext* ctx, u32) { g_calls.push_back("delete " + hex(arg<0>(ctx)) + " " + std::to_string(arg<1>(ctx))); }
void array_destroy(GuestContext* ctx, u32) { g_calls.push_back("owners " + hex(arg<0>(ctx)) + " " + hex(arg<1>(ctx))); }
void task_destructor(GuestContext* ctx, u32) { g_calls.push_back("task " + hex(arg<0>(ctx)) + " " + std::to_string(arg<1>(ctx))); }
void release(GuestContext* ctx, u32) { g_calls.push_back("free " + hex(arg<0>(ctx))); }

class RecordsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 1;
        g_calls.clear();
        h.install({{F_DELETE, 4, del, "delete"},
                   {0x001022C0, 4, array_destroy, "array destruction"},
                   {0x00139F30, 4, task_destructor, "task destructor"},
                   {0x001004B0, 4, release, "free"}});
        std::memset(g_ram + TASK, 0, 100);
        st<u32>(ctx(), VT + 8, F_DELETE);
        st<u32>(ctx(), VT + 44, F_DELETE);
        st<u32>(ctx(), COMPANION + 56, VT);
        st<u32>(ctx(), LOADER + 8, VT);
        st<u32>(ctx(), VIEW + 176, VT);
        st<u32>(ctx(), TASK + 60, LOADER);
        st<u32>(ctx(), TASK + 64, OWNERS);
        st<u32>(ctx(), TASK + 68, VIEW);
        st<u8>(ctx(), TASK + 72, 1);
        st<u32>(ctx(), TASK + 88, COMPANION);
    }
    void TearDown() override { g_release_index = -1; }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
};

TEST_F(RecordsScreenTest, TheDestructorReleasesTheBoardAndTheCompanion) {
    EXPECT_EQ(call(ctx(), func_00367510, 0, TASK, 1u), TASK);
    const std::vector<std::string> want = {"delete 400100 1", "owners 400400 1787D0", "delete 400200 1", "delete 400300 1",
                                           "owners 0 1787D0", "task 400000 0",        "free 400000"};
    EXPECT_EQ(g_calls, want);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 56), 0x004E6AB0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 20), 0x004E6AB8u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 36), 0x004E6AC4u);
    for (u32 at : {60u, 64u, 68u, 88u}) EXPECT_EQ(ld<u32>(ctx(), TASK + at), 0u) << at;
}

TEST_F(RecordsScreenTest, ABorrowedViewStaysAndTheFlagsDecideTheMemory) {
    st<u8>(ctx(), TASK + 72, 0);
    call(ctx(), func_00367510, 0, TASK, 0x10000u);  // the low half is 0: the memory stays
    const std::vector<std::string> want = {"delete 400100 1", "owners 400400 1787D0", "delete 400200 1",
                                           "owners 0 1787D0", "task 400000 0"};
    EXPECT_EQ(g_calls, want);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 68), VIEW);
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_00367510, 0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(RecordsScreenTest, TheSecondaryBasesReachTheSameTask) {
    for (auto [fn, by] : {std::pair<GuestFunction, u32>{func_003678E0, 4u}, {func_003678F0, 24u}}) {
        SetUp();
        call(ctx(), fn, 0, TASK + by, 1u);
        EXPECT_EQ(g_calls.back(), "free 400000") << by;
        EXPECT_EQ(g_calls.front(), "delete 400100 1") << by;
    }
    EXPECT_EQ(call(ctx(), func_00367680, 0), 0x004C26D0u);
}

}  // namespace
