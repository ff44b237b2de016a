// The movie thread's construction and destructor entries, and its command classes.
#include "guest/front_end/front_end.h"
#include "guest/engine/engine.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// These entries build and destroy the thread object and run its commands. Some take a pointer into
// the middle of the thread, such as +32, +160 or +168, and must step back to its start before
// working on it. The constructor is the one entry here with a Japanese address as well.
GUEST_DECLARE_EU(func_002C2FC0);
GUEST_DECLARE2(func_002C30F0, 0x002C30F0, 0x002C6160);
GUEST_DECLARE_EU(func_002C3260);
GUEST_DECLARE_EU(func_002C3400);
GUEST_DECLARE_EU(func_002C3550);
GUEST_DECLARE_EU(func_002C3600);
GUEST_DECLARE_EU(func_002C3630);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_thread_ctor = 0x002AAC90, k_thread_dtor = 0x002AABF0, k_pool_back = 0x002A99F0, k_entry_dtor = 0x002A9C30,
              k_slots = 0x00022000;

// Fakes just the engine's thread and pool functions. The player's functions are not faked, so the
// tests here keep to paths that do not reach them.
class MovieThreadTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_thread_ctor, k_thread_dtor, k_pool_back, k_entry_dtor});
    }
};

TEST_F(MovieThreadTest, ConstructAndDestroy) {
    u32 t = mem(192);
    EXPECT_EQ(run(ctx(), func_002C30F0, t, 0x00C70000u, 0x10020u, 2048u), t);
    const Call base = calls_to(k_thread_ctor).at(0);
    EXPECT_EQ(base.a[1], 0x00C70000u);
    // The third argument is cut to 16 bits on the way to the engine constructor: 0x10020 arrives
    // as 0x20.
    EXPECT_EQ(base.a[2], 0x20u);
    EXPECT_EQ(base.a[3], 2048u);
    // Pairs of offset and final table address. The tables at +144 to +168 belong to seven one-word
    // interfaces. The same list serves the destructor, which puts these tables back before tearing
    // down.
    const u32 finals[10][2] = {{0, 0x004DC200}, {84, 0x004DC210}, {88, 0x004DC220}, {144, 0x004DC238}, {148, 0x004DC248},
                               {152, 0x004DC258}, {156, 0x004DC268}, {160, 0x004DC278}, {164, 0x004DC288}, {168, 0x004DC298}};
    for (const auto& f : finals) EXPECT_EQ(ld<u32>(ctx(), t + f[0]), f[1]) << f[0];
    EXPECT_EQ(MovieThread::busy.get(ctx(), t), 1u);
    EXPECT_EQ(MovieThread::movie.get(ctx(), t), 0u);

    // Through the +32 entry with a flag that does not free.
    for (u32 off = 0; off < 192; off += 4) st<u32>(ctx(), t + off, 0);
    // Set again after the wipe, so that the zero read below is the destructor's doing.
    MovieThread::busy.set(ctx(), t, 1);
    // The pointer is 32 bytes into the object, and the result is the object's start.
    EXPECT_EQ(run(ctx(), func_002C3550, t + 32, 0x10000u), t);
    for (const auto& f : finals) EXPECT_EQ(ld<u32>(ctx(), t + f[0]), f[1]) << f[0];
    EXPECT_EQ(MovieThread::busy.get(ctx(), t), 0u);
    EXPECT_EQ(calls_to(k_thread_dtor).at(0).a[1], 0u);
    EXPECT_TRUE(g_freed.empty());
    // The continuation entry: $v0 goes into +144, the object and flag come in $s1 and $s0.
    ctx()->gpr[S1].lo = t;
    // Flag 1 asks for the object to be freed, unlike the call above.
    ctx()->gpr[S0].lo = 1;
    ctx()->gpr[V0].lo = 0x1234;
    // Cleared to show that entering midway still writes the tables after +144.
    st<u32>(ctx(), t + 148, 0);
    call_at(ctx(), func_002C2FC0, 0x002C306C, 0x00100008u);
    EXPECT_EQ(ld<u32>(ctx(), t + 144), 0x1234u);
    EXPECT_EQ(ld<u32>(ctx(), t + 148), 0x004DC248u);
    EXPECT_EQ(g_freed, std::vector<u32>{t});
    EXPECT_EQ(reg(ctx(), V0), t);
    g_calls.clear();
    // Entering with a null object returns 0 and calls nothing, although the flag asks for a free.
    EXPECT_EQ(call_at(ctx(), func_002C2FC0, 0x002C3020, 0x00100008u, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

// The Japanese worker thread object is built by the same constructor at 0x2C6160, up to the engine
// thread constructor, whose Japanese address no description gives.
TEST_F(MovieThreadTest, TheJapaneseConstructorStopsAtTheEngineThreadConstructor) {
    select(1);
    u32 t = mem(192);
    EXPECT_DEATH(run(ctx(), func_002C30F0, t, 0x00C70000u, 32u, 2048u),
                 "call to func_002AAC90, which is not built for the Japanese release");
}

TEST_F(MovieThreadTest, CommandsAndInterfaces) {
    u32 t = mem(192);
    st<u32>(ctx(), t + 160, 0x00C90000);
    table(0x00C90000, k_slots);
    // Adding one to the argument shows both which pointer the action received and that its result
    // is passed back: t + 160 gives t + 161.
    on(k_slots + 12, [](GuestContext* c) { return arg<0>(c) + 1; });
    u32 cmd = mem(20);
    EngineMessage::target.set(ctx(), cmd, t + 160);
    EXPECT_EQ(run(ctx(), func_002C3260, cmd), t + 161) << "the run is the interface's action";
    // The movie is fresh and not marked as started, so the stop has just the thread's own started
    // flag to clear.
    MovieThread::movie.set(ctx(), t, mem(112));
    MovieThread::started.set(ctx(), t, 1);
    EXPECT_EQ(run(ctx(), func_002C3600, t + 160), 1u) << "the stop action on the thread itself";
    EXPECT_EQ(MovieThread::started.get(ctx(), t), 0u);
    EXPECT_EQ(run(ctx(), func_002C3630, t + 168), t);
    struct Case {
        u32 flags;
        // Flag 1 hands the 20-byte command back to the pool, flag 0 leaves it alone. The pool fake
        // merely records, so the same command can be used for both cases.
        bool pooled;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_002C3400, cmd, c.flags), cmd);
        EXPECT_EQ(EngineMessage::vtable.get(ctx(), cmd), 0x004DC2F0u);
        EXPECT_EQ(calls_to(k_entry_dtor).at(0).a[1], 0u);
        EXPECT_EQ(calls_to(k_pool_back).size(), c.pooled ? 1u : 0u);
        if (c.pooled) {
            EXPECT_EQ(calls_to(k_pool_back).at(0).a[1], 20u);
        }
    }
    EXPECT_EQ(run(ctx(), func_002C3400, 0u, 1u), 0u);
}

}  // namespace
}  // namespace fe_test
