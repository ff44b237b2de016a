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

// The Japanese destructor (0x2C66E0) with flags 1: its own tables, then the base level's, the Task
// destructor seeing the base's, then the free. Its 72-byte task holds no player: +68 is left as
// it is. The flags count as a whole word above 0.
TEST_F(MovieTaskTest, TheJapaneseDestructorRestoresTheTablesAndFrees) {
    select(1);
    std::vector<u32> seen;  // +56, +20, +36 when the Task destructor runs
    u32 t = mem(72);
    on(k_task_dtor, [&](GuestContext* c) {
        for (u32 at : {56u, 20u, 36u}) seen.push_back(ld<u32>(c, t + at));
        return 0u;
    });
    st<u32>(ctx(), t + 68, 0xFFFF0000);
    EXPECT_EQ(run(ctx(), func_002C3670, t, 1u), t);
    EXPECT_EQ(seen, (std::vector<u32>{0x004D8610, 0x004D8618, 0x004D8624}));
    ASSERT_EQ(calls_to(k_task_dtor).size(), 1u);
    EXPECT_EQ(calls_to(k_task_dtor)[0].a[0], t);
    EXPECT_EQ(calls_to(k_task_dtor)[0].a[1], 0u);
    EXPECT_EQ(g_freed, std::vector<u32>{t});
    EXPECT_EQ(ld<u32>(ctx(), t + 68), 0xFFFF0000u);
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{0, false}, {0x10000, true}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        g_freed.clear();
        u32 u = mem(72);
        EXPECT_EQ(run(ctx(), func_002C3670, u, c.flags), u);
        EXPECT_EQ(!g_freed.empty(), c.freed) << c.flags;
    }
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002C3670, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace fe_test

namespace guest {
GUEST_DECLARE_JP(func_002C68D0);
GUEST_DECLARE_JP(func_002C6890);
GUEST_DECLARE_JP(func_002C6960);
GUEST_DECLARE2(func_002C38F0, 0x002C38F0, 0x002C6970);
}  // namespace guest

namespace fe_test {
namespace {

// The Japanese program's movie task reset and its worker thread object, kept at gp - 29888: the
// create constructs the object at the constructor's Japanese address (the front end's, faked here),
// the delete and the clear work on whatever the global holds.
class JapaneseMovieTaskTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x000E0008, 0x002C6160});
        select(1);
    }
};

TEST_F(JapaneseMovieTaskTest, ResetFitsTheSeventyTwoByteTaskAndTheWorkerLivesInItsGlobal) {
    u32 t = mem(80);
    memset(g_ram + t, 0xAB, 80);
    run(ctx(), func_002C38F0, t, 7u);
    EXPECT_EQ(ld<u16>(ctx(), t), 0u);
    EXPECT_EQ(ld<u16>(ctx(), t + 64), 7u);
    EXPECT_EQ(ld<u8>(ctx(), t + 66), 0u);
    EXPECT_EQ(ld<u16>(ctx(), t + 68), 0xFFFFu);
    EXPECT_EQ(ld<u8>(ctx(), t + 72), 0xABu);  // nothing past the task
    constexpr u32 global = 0x005070B0, engine_at = 0x00507084;
    st<u32>(ctx(), engine_at, 0x00D00000);
    run(ctx(), func_002C68D0);
    auto made = calls_to(0x002C6160);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].a[1], 0x00D00000u + 112);  // the engine's thread part
    EXPECT_EQ(made[0].a[2], 32u);
    EXPECT_EQ(made[0].a[3], 2048u);
    EXPECT_EQ(ld<u32>(ctx(), global), made[0].a[0]);
    st<u32>(ctx(), engine_at, 0);  // no engine: no thread part
    run(ctx(), func_002C68D0);
    EXPECT_EQ(calls_to(0x002C6160).at(1).a[1], 0u);
    g_fail_bytes = 192;  // no block: nothing is constructed and the global keeps 0
    st<u32>(ctx(), global, 5);
    run(ctx(), func_002C68D0);
    EXPECT_EQ(ld<u32>(ctx(), global), 0u);
    g_fail_bytes = 0;
    // The delete goes through the object's own table and clears the global.
    u32 w = mem(192), vt = mem(16);
    st<u32>(ctx(), vt + 8, 0x000E0008);
    st<u32>(ctx(), w, vt);
    st<u32>(ctx(), global, w);
    run(ctx(), func_002C6890);
    EXPECT_EQ(calls_to(0x000E0008).at(0).a[0], w);
    EXPECT_EQ(calls_to(0x000E0008).at(0).a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), global), 0u);
    g_calls.clear();
    run(ctx(), func_002C6890);  // nothing to delete
    EXPECT_TRUE(calls_to(0x000E0008).empty());
    st<u32>(ctx(), global, 5);
    run(ctx(), func_002C6960);
    EXPECT_EQ(ld<u32>(ctx(), global), 0u);
}

}  // namespace
}  // namespace fe_test
