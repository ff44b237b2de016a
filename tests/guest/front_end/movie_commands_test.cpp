// The movie thread's start, requests, polls and actions over a fake engine, pool and player.
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002C25D0, 0x002C25D0, 0x002C5620);
GUEST_DECLARE_EU(func_002C2740);
GUEST_DECLARE_EU(func_002C28A0);
GUEST_DECLARE2(func_002C2AF0, 0x002C2AF0, 0x002C5BB0);
GUEST_DECLARE_EU(func_002C2C60);
GUEST_DECLARE2(func_002C2D30, 0x002C2D30, 0x002C5E70);
GUEST_DECLARE_EU(func_002C2D90);
GUEST_DECLARE2(func_002C2DD0, 0x002C2DD0, 0x002C5ED0);
GUEST_DECLARE2(func_002C2E40, 0x002C2E40, 0x002C5F40);
GUEST_DECLARE2(func_002C2F10, 0x002C2F10, 0x002C6010);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_playing = 0x0029EC70, k_idle = 0x0029ECE0, k_stop = 0x0029ECF0, k_loop = 0x0029EF10,
              k_start = 0x0029EFC0, k_enter = 0x0029F150, k_remove = 0x002A0330, k_append = 0x002A0380,
              k_pool = 0x002A9A30, k_post = 0x002AA9E0, k_child = 0x002AAA70, k_self = 0x002AAB80,
              k_clear = 0x002AAE80, k_delayed = 0x002AB580, k_call_record = 0x002AB670, k_root = 0x002AC240,
              k_name = 0x002AD620, k_slots = 0x00022000;

class MovieCommandsTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_playing, k_idle, k_stop, k_loop, k_start, k_enter, k_remove, k_append, k_pool, k_post, k_child,
              k_self, k_clear, k_delayed, k_call_record, k_root, k_name});
        table(0x00C90000, k_slots);
        on(k_pool, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        t = mem(192);
        MovieThread::busy.set(ctx(), t, 1);
        m = mem(112);
        st<u32>(ctx(), m + 4, 0x00C90000);
        st<u32>(ctx(), m + 68, 0x00C60000);
        st<u8>(ctx(), m + 95, 128);
        st<u32>(ctx(), 0x00500204, 0x00C88000);
    }
    // The interfaces the posted commands target, in order.
    std::vector<u32> posted() {
        std::vector<u32> out;
        for (const Call& c : calls_to(k_post)) out.push_back(ld<u32>(ctx(), c.a[1] + 8) - t);
        return out;
    }
    u32 t = 0, m = 0;
};

TEST_F(MovieCommandsTest, PlaybackFromStartToRelease) {
    EXPECT_EQ(run(ctx(), func_002C25D0, t), 0u) << "busy right after construction";
    EXPECT_EQ(run(ctx(), func_002C28A0, t), 1u) << "no movie: ending";
    on(k_self, [](GuestContext*) { return 0x00C77000u; });
    run(ctx(), func_002C2AF0, t, 0x00C55000u);
    EXPECT_EQ(MovieThread::file_name.get(ctx(), t), 0x00C55000u);
    EXPECT_EQ(calls_to(k_child).at(0).a[0], 0x00C77000u);
    EXPECT_EQ(posted(), (std::vector<u32>{148, 156}));
    u32 cmd = calls_to(k_post).at(1).a[1];
    EXPECT_EQ(ld<u32>(ctx(), cmd), 0x004DC300u);
    EXPECT_EQ(ld<u32>(ctx(), cmd + 12), 32u);

    MovieThread::movie.set(ctx(), t, m);
    run(ctx(), func_002C2E40, t);
    EXPECT_EQ(MovieThread::started.get(ctx(), t), 1u);
    EXPECT_EQ(MovieObject::drawing.get(ctx(), m), 1u);
    EXPECT_EQ(MovieObject::started.get(ctx(), m), 1u);
    EXPECT_EQ(MovieObject::pictures.get(ctx(), m), -1);
    EXPECT_EQ(calls_to(k_name).at(0).a[1], 0x00C55000u);
    EXPECT_EQ(calls_to(k_append).at(0).a[0], 0x00C88000u);
    EXPECT_EQ(calls_to(k_loop).at(0).a[1], 0u);
    // A second play only resumes.
    MovieObject::paused.set(ctx(), m, 1);
    g_calls.clear();
    run(ctx(), func_002C2E40, t);
    EXPECT_EQ(MovieObject::paused.get(ctx(), m), 0u);
    EXPECT_EQ(calls_to(k_start).size(), 1u);
    EXPECT_TRUE(calls_to(k_enter).empty());

    // The poll sees the end of the stream and posts the fade; playing stays 1 until it has run.
    g_calls.clear();
    on(k_idle, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_002C2740, t), 1u);
    EXPECT_EQ(posted(), std::vector<u32>{164});
    run(ctx(), func_002C2D90, t);
    EXPECT_EQ(run(ctx(), func_002C2740, t), 0u);
    EXPECT_EQ(run(ctx(), func_002C28A0, t), 1u);
    g_calls.clear();
    st<u8>(ctx(), m + 95, 0);
    EXPECT_EQ(run(ctx(), func_002C25D0, t), 0u);
    EXPECT_EQ(posted(), (std::vector<u32>{160, 152})) << "alpha 0: the end request";
    EXPECT_EQ(MovieThread::started.get(ctx(), t), 0u);

    run(ctx(), func_002C2DD0, t);
    EXPECT_EQ(MovieObject::drawing.get(ctx(), m), 0u);
    EXPECT_EQ(MovieObject::started.get(ctx(), m), 0u);
    EXPECT_EQ(calls_to(k_remove).at(0).a[1], m);
    EXPECT_EQ(run(ctx(), func_002C2D30, t), 0u) << "nothing scheduled yet";
    EXPECT_EQ(run(ctx(), func_002C2C60, t), 1u);
    u32 record = MovieThread::release_record.get(ctx(), t);
    EXPECT_NE(record, 0u);
    EXPECT_EQ(calls_to(k_call_record).at(0).a[1], t + 144);
    EXPECT_EQ(calls_to(k_delayed).at(0).a[2], 2u);
    EXPECT_EQ(run(ctx(), func_002C2C60, t), 0u) << "already scheduled";
    EXPECT_EQ(run(ctx(), func_002C2D30, t), 1u);
    EXPECT_EQ(calls_to(k_slots + 8).at(0).a[0], m);
    EXPECT_EQ(MovieThread::movie.get(ctx(), t), 0u);
    EXPECT_EQ(run(ctx(), func_002C25D0, t), 1u);
}

// The Japanese play and stop actions keep the object's started byte at +112 (its 128-byte layout):
// an object marked there is neither entered again nor stopped through the European byte.
TEST_F(MovieCommandsTest, TheJapaneseActionsReadTheStartedByteAtItsOwnPlace) {
    select(1);
    MovieThread::movie.set(ctx(), t, m);
    st<u8>(ctx(), m + 112, 1);
    EXPECT_EQ(run(ctx(), func_002C2E40, t), 1u);
    EXPECT_EQ(MovieThread::started.get(ctx(), t), 1u);
    EXPECT_TRUE(g_calls.empty()) << "already started: no file is entered";
    st<u8>(ctx(), m + 112, 0);
    st<u8>(ctx(), m + 108, 1);  // the European byte counts for nothing here
    EXPECT_EQ(run(ctx(), func_002C2DD0, t), 1u);
    EXPECT_EQ(MovieThread::started.get(ctx(), t), 0u);
    EXPECT_TRUE(g_calls.empty()) << "not started: nothing is stopped";
}

// The Japanese thread object lives for the whole run: its create action only makes it busy again,
// its release action keeps the movie, and its poll deletes the movie once the thread is idle and
// the player has nothing outstanding. The player queries and the thread records have no Japanese
// addresses, so the poll of a playing movie and the start stop at them.
TEST_F(MovieCommandsTest, TheJapaneseThreadKeepsItsObjectAndThePollDeletesTheMovie) {
    select(1);
    MovieThread::busy.set(ctx(), t, 0);
    MovieThread::started.set(ctx(), t, 1);
    EXPECT_EQ(call(ctx(), func_002C2F10, 0x00100008u, t), 1u);
    EXPECT_EQ(MovieThread::busy.get(ctx(), t), 1u);
    EXPECT_EQ(MovieThread::started.get(ctx(), t), 0u);
    EXPECT_EQ(MovieThread::movie.get(ctx(), t), 0u);
    EXPECT_TRUE(g_calls.empty());

    MovieThread::movie.set(ctx(), t, m);
    EXPECT_EQ(run(ctx(), func_002C2D30, t), 0u);  // nothing to release
    MovieThread::release_record.set(ctx(), t, 0x00C50000);
    EXPECT_EQ(run(ctx(), func_002C2D30, t), 1u);
    EXPECT_EQ(MovieThread::release_record.get(ctx(), t), 0u);
    EXPECT_EQ(MovieThread::busy.get(ctx(), t), 0u);
    EXPECT_EQ(MovieThread::movie.get(ctx(), t), m);
    EXPECT_TRUE(g_calls.empty()) << "the movie is not deleted";

    MovieThread::busy.set(ctx(), t, 1);
    EXPECT_EQ(run(ctx(), func_002C25D0, t), 0u);  // busy: not started, nothing more
    MovieThread::busy.set(ctx(), t, 0);
    st<u32>(ctx(), m + 68, 0);
    EXPECT_EQ(run(ctx(), func_002C25D0, t), 0u);  // no player
    st<u32>(ctx(), m + 68, 0x00C60000);
    EXPECT_DEATH(run(ctx(), func_002C25D0, t), "call to func_0029ECE0, which is not built for the Japanese release");
    MovieThread::started.set(ctx(), t, 1);
    EXPECT_DEATH(run(ctx(), func_002C25D0, t), "call to func_0029EC70, which is not built for the Japanese release");
    EXPECT_DEATH(run(ctx(), func_002C2AF0, t, 0x00C40000u), "call to func_002AAB80, which is not built for the Japanese release");
}

}  // namespace
}  // namespace fe_test
