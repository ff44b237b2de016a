// The movie task around its step: construction, selection, the destructor and its entries.
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_screens/ms_functions.h"

namespace fe_test {
namespace {

constexpr u32 k_task_ctor = 0x0013A040, k_task_dtor = 0x00139F30;

class MovieTaskTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_task_ctor, k_task_dtor});
        table(0x00005000, 0x00020000);
    }
};

TEST_F(MovieTaskTest, ConstructSelectAndDestroy) {
    u32 t = mem(76);
    memset(g_ram + t, 0xCD, 76);
    EXPECT_EQ(run(ctx(), func_002C3900, t), t);
    ASSERT_EQ(calls_to(k_task_ctor).size(), 1u);
    EXPECT_EQ(calls_to(k_task_ctor)[0].a[1], 1536u);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC320u);
    EXPECT_EQ(ld<u32>(ctx(), t + 20), 0x004DC328u);
    EXPECT_EQ(ld<u32>(ctx(), t + 36), 0x004DC334u);
    EXPECT_EQ(ld<u16>(ctx(), t + 60), 0u);
    EXPECT_EQ(ld<u32>(ctx(), t + 68), 0u);
    st<u16>(ctx(), t, 2);
    run(ctx(), func_002C38F0, t, 0x10003u);
    EXPECT_EQ(ld<u16>(ctx(), t + 0), 0u);
    EXPECT_EQ(ld<u16>(ctx(), t + 64), 3u);
    EXPECT_EQ(ld<u8>(ctx(), t + 72), 0u);
    EXPECT_EQ(run(ctx(), func_002C3650), 0x004B2808u);

    // A player object is deleted through its slot +8; the base's tables are back for the Task.
    u32 player = mem(16);
    st<u32>(ctx(), player, 0x00005000);
    st<u32>(ctx(), t + 68, player);
    EXPECT_EQ(run(ctx(), func_002C3990, t + 24, 1u), t);
    ASSERT_EQ(calls_to(0x00020008).size(), 1u);
    EXPECT_EQ(calls_to(0x00020008)[0].a[0], player);
    EXPECT_EQ(calls_to(0x00020008)[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), t + 68), 0u);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004D1CE0u);
    ASSERT_EQ(calls_to(k_task_dtor).size(), 1u);
    EXPECT_EQ(calls_to(k_task_dtor)[0].a[1], 0u);
    EXPECT_EQ(g_freed, std::vector<u32>{t});
}

TEST_F(MovieTaskTest, DeleteFlags) {
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0, false}, {0x10000, false}, {0xFFFF, false}};
    for (const Case& c : cases) {
        g_freed.clear();
        u32 t = mem(76);
        EXPECT_EQ(run(ctx(), func_002C3980, t + 4, c.flags), t);
        EXPECT_EQ(!g_freed.empty(), c.freed) << c.flags;
    }
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002C3670, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace fe_test
