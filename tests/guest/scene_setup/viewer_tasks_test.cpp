// The viewers' destructors on fake members: the members released in order and cleared, the Task
// part, the delete flag, and the second-base entries reaching the same destructor.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Checks the viewers' destructors by building one object whose members fit all four classes and
// recording what each destructor calls and frees. Fake class tables turn a member's virtual
// release into a recorded address, so the release order can be compared as a plain list. The same
// object is then entered through its second-base entries, which take a pointer into its middle.
// Call and free records are shared globals, so they are cleared before a new viewer is built for
// each case.
GUEST_DECLARE_EU(func_002D5A80);
GUEST_DECLARE_EU(func_002D5B40);
GUEST_DECLARE_EU(func_002D5C80);
GUEST_DECLARE_EU(func_002D5D90);
GUEST_DECLARE_EU(func_002D5B00);
GUEST_DECLARE_EU(func_002D5D70);
GUEST_DECLARE_EU(func_002D5E90);
GUEST_DECLARE_EU(func_002D5EA0);
GUEST_DECLARE_EU(func_002D5EF0);
GUEST_DECLARE_EU(func_002D5F20);
}  // namespace guest

namespace fe_test {
namespace {

// A member released through its table is recorded as its vt base plus the slot, for example
// k_owner_vt + 152.
constexpr u32 k_res_vt = 0x00090000, k_owner_vt = 0x00090400, k_display_vt = 0x00090800;
constexpr u32 k_res_table = 0x00091000, k_owner_table = 0x00091200, k_display_table = 0x00091400;
constexpr u32 k_task_dtor = 0x00139F30, k_graph_cleanup = 0x0031F610, k_handle = 0x003110C0, k_array_delete = 0x001022C0;

class ViewerTasksTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_task_dtor, k_graph_cleanup, k_handle, k_array_delete});
        table(k_res_table, k_res_vt);
        table(k_owner_table, k_owner_vt);
        table(k_display_table, k_display_vt);
    }
    // A viewer with every member present.
    u32 viewer() {
        // Each member keeps its table word at a different offset: +8 in the first, +0 in the owner
        // and +56 in the display. A word stored elsewhere would not be found by the destructor's
        // virtual call.
        u32 v = mem(100), res = mem(16), owner = mem(16), display = mem(64);
        st<u32>(ctx(), res + 8, k_res_table);
        st<u32>(ctx(), owner, k_owner_table);
        st<u32>(ctx(), display + 56, k_display_table);
        st<u32>(ctx(), v + 68, res);
        st<u32>(ctx(), v + 72, mem(32));
        // The classes use this word differently: func_002D5B40 hands it to the array delete, while
        // func_002D5C80 and func_002D5D90 release it through slot 152.
        st<u32>(ctx(), v + 76, owner);
        st<u32>(ctx(), v + 80, display);
        return v;
    }
};

TEST_F(ViewerTasksTest, DestructorsReleaseTheirMembersInOrderThenTheTask) {
    struct Case {
        GuestFunction fn;
        u32 vt;
        std::vector<u32> order;  // the member calls, in order
    } cases[] = {
        {func_002D5A80, 0x004DC790, {}},
        {func_002D5B40, 0x004DC7E0, {k_array_delete, k_res_vt + 8, k_graph_cleanup, k_display_vt + 44}},
        {func_002D5C80, 0x004DC8A0, {k_res_vt + 8, k_graph_cleanup, k_owner_vt + 152}},
        {func_002D5D90, 0x004DC910, {k_res_vt + 8, k_graph_cleanup, k_owner_vt + 152, k_handle}},
    };
    for (const Case& k : cases) {
        // The value 0x10000 has its low 16 bits clear and must not free the object, so a
        // destructor that tested the whole word would fail here.
        for (u32 flags : {1u, 0u, 0x10000u}) {
            g_calls.clear();
            g_freed.clear();
            u32 v = viewer();
            // Both pointers are read before the run, because the destructor clears member words as
            // it goes.
            u32 graph = ld<u32>(ctx(), v + 72), display = ld<u32>(ctx(), v + 80);
            EXPECT_EQ(run(ctx(), k.fn, v, flags), v);
            EXPECT_EQ(ld<u32>(ctx(), v + 56), k.vt);
            std::vector<u32> order;
            // The Task destructor and 0x001004B0 are left out, so the list holds the member
            // releases alone; the Task call is checked separately.
            for (const Call& c : g_calls)
                if (c.address != k_task_dtor && c.address != 0x001004B0) order.push_back(c.address);
            EXPECT_EQ(order, k.order);
            // Without the delete flag the Task destructor must be the last call, which places it
            // after all the member releases.
            EXPECT_EQ(g_calls.back().address == k_task_dtor || flags == 1, true);
            // The Task part gets flag 0 whatever the caller passed, so it does not free the object
            // itself; that is left to the outer destructor.
            EXPECT_EQ(calls_to(k_task_dtor).at(0).a[1], 0u);
            // The cursor graph's block is freed with it; the object only by the flag.
            bool graph_freed = std::find(g_freed.begin(), g_freed.end(), graph) != g_freed.end();
            EXPECT_EQ(graph_freed, !k.order.empty());
            EXPECT_EQ(std::find(g_freed.begin(), g_freed.end(), v) != g_freed.end(), flags == 1);
            if (!k.order.empty()) {
                for (u32 off : {68u, 72u, 76u}) EXPECT_EQ(ld<u32>(ctx(), v + off), 0u) << off;
            }
            if (k.fn == func_002D5D90) {
                // In this class the word at +80 goes to k_handle as it is, not through a table
                // slot.
                EXPECT_EQ(calls_to(k_handle).at(0).a[0], display);
            }
        }
    }
    g_calls.clear();
    // A null object returns 0 and makes no calls, even with the delete flag set.
    EXPECT_EQ(run(ctx(), func_002D5B40, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
    // A model viewer whose members are gone still hands its array word to the array delete.
    u32 v = mem(100);
    run(ctx(), func_002D5B40, v, 0u);
    EXPECT_EQ(calls_to(k_array_delete).at(0).a[0], 0u);
    EXPECT_EQ(calls_to(k_array_delete).at(0).a[1], 0x00177920u);
    EXPECT_TRUE(calls_to(k_graph_cleanup).empty());
}

// Each entry receives the object's address plus 4 or 24 and must subtract that amount: the
// returned pointer and the Task destructor's argument both have to be v, not v + amount. Flag 0
// keeps the object allocated so its table word can be read afterwards.
TEST_F(ViewerTasksTest, SecondBaseEntriesDestroyTheWholeObject) {
    struct Case {
        GuestFunction entry;
        u32 amount, vt;
    } cases[] = {{func_002D5E90, 4, 0x004DC910}, {func_002D5EA0, 24, 0x004DC910}, {func_002D5EF0, 4, 0x004DC7E0},
                 {func_002D5F20, 24, 0x004DC790}};
    for (const Case& k : cases) {
        g_calls.clear();
        u32 v = viewer();
        EXPECT_EQ(run(ctx(), k.entry, v + k.amount, 0u), v);
        EXPECT_EQ(ld<u32>(ctx(), v + 56), k.vt);
        EXPECT_EQ(calls_to(k_task_dtor).at(0).a[0], v);
    }
    // These two take no object and return fixed addresses.
    EXPECT_EQ(run(ctx(), func_002D5B00), 0x004B28F0u);
    EXPECT_EQ(run(ctx(), func_002D5D70), 0x004B28D0u);
}

}  // namespace
}  // namespace fe_test
