// The tracked sound bank over recording fakes of the sound bank and the task: the pan of a
// position, a tracked voice's life with and without keep-alives, the refusals, stop-all, release
// and destruction.
#include "guest/factory_methods_a/tracked_sound_bank.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_play = 0x001B5FF0, k_stop_one = 0x001B5E90;

class TrackedBankTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x0013A040u, 0x0013AA20u, 0x0013A4F0u, 0x00139AB0u, 0x00139F30u, 0x001B6630u, 0x001B6550u,
                      0x001B5C90u, 0x001B6510u, 0x001B5C20u, 0x001B5E20u, 0x001B5E90u})
            fake(a, recording_fake);
        g_result[0x0013AA20] = 0x00DD0000;
        bank = mem(148);
        run(ctx(), func_001EEED0, bank);
        position = mem(16);
    }
    void init(u32 count) { run(ctx(), func_001EEE30, bank, count); }
    u32 voice(u32 i) { return ld<u32>(ctx(), bank + 140) + 16 * i; }
    u32 play(u32 key, u32 handle) {
        g_result[k_play] = handle;
        return run(ctx(), func_001EEC70, bank, key, 100u, 40u);
    }
    void step() { run(ctx(), func_001EEB10, bank); }
    u32 bank = 0, position = 0;
};

TEST_F(TrackedBankTest, ThePanFollowsThePositionAcrossTheHalfWidth) {
    struct Case {
        f32 w, x;
        u32 pan;
    } cases[] = {{1.0f, -1.0f, 0},  {1.0f, 0.0f, 63}, {1.0f, 1.0f, 126}, {1.0f, 1.02f, 127}, {1.0f, -3.0f, 0},
                 {0.0f, 0.5f, 127}, {0.0f, -0.5f, 0}, {0.0f, 0.0f, 127}, {2.0f, 1.0f, 94}};
    for (const Case& c : cases) {
        g_calls.clear();
        st_f(ctx(), bank + 144, c.w);
        st_f(ctx(), position, c.x);
        g_result[k_play] = 0x55;
        EXPECT_EQ(run(ctx(), func_001EE950, bank, 0x1234u, position), 0x55u);
        auto p = calls_to(k_play);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].a[1], 0x1234u);
        EXPECT_EQ(p[0].a[2], 127u);
        EXPECT_EQ(p[0].a[3], c.pan) << c.w << " " << c.x;
    }
    // The panned tracked play passes the same pan on to the tracked play.
    init(2);
    g_calls.clear();
    st_f(ctx(), bank + 144, 1.0f);
    st_f(ctx(), position, 1.0f);
    g_result[k_play] = 9;
    EXPECT_EQ(run(ctx(), func_001EE8D0, bank, 3u, position), 9u);
    EXPECT_EQ(calls_to(k_play).at(0).a[3], 126u);
    EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(0)), 3);
}

TEST_F(TrackedBankTest, ATrackedVoiceLivesWhileItsOwnerKeepsIt) {
    init(3);
    EXPECT_EQ(calls_to(0x001B6510).at(0).a[1], 3u);
    EXPECT_EQ(calls_to(0x0013A4F0).at(0).a[1], bank + 76);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(i)), -1);

    EXPECT_EQ(play(0x1FF, 0x77), 0x77u);
    EXPECT_EQ(calls_to(k_play).at(0).a[1], 0xFFu);  // the sound number is the key's low byte
    EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(0)), 0x1FF);
    EXPECT_EQ(TrackedVoice::countdown.get(ctx(), voice(0)), 2);
    EXPECT_EQ(calls_to(0x001B5C20).at(0).a[1], 0x77u);
    EXPECT_EQ(play(0x1FF, 0x99), 0x77u);  // still tracked: the same handle, nothing played
    EXPECT_EQ(count_of(k_play), 1u);
    EXPECT_EQ(play(0x0FF, 0x88), 0x88u);  // another key with the same sound number
    EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(1)), 0x0FF);

    // Key 0x0FF is kept before the third step; key 0x1FF is not.
    step();
    step();
    EXPECT_EQ(TrackedVoice::countdown.get(ctx(), voice(0)), 0);
    EXPECT_EQ(count_of(k_stop_one), 0u);
    EXPECT_EQ(run(ctx(), func_001EEC00, bank, 0x0FFu), 1u);
    EXPECT_EQ(run(ctx(), func_001EEC00, bank, 0x0FFu), 0u);  // already marked
    step();
    auto stops = calls_to(k_stop_one);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].a[1], 0x77u);
    EXPECT_EQ(stops[0].a[2], 1u);
    EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(0)), -1);
    EXPECT_EQ(TrackedVoice::handle.get(ctx(), voice(0)), -1);
    EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(1)), 0x0FF);
    step();
    EXPECT_EQ(count_of(k_stop_one), 2u);
    EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(1)), -1);
}

TEST_F(TrackedBankTest, PlaysAreRefusedWithoutAFreeEntryOrAVoice) {
    EXPECT_EQ(play(1, 5), 0u);  // no entries yet
    init(1);
    EXPECT_EQ(play(1, 0), 0u);  // the bank played nothing: the entry stays free
    EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(0)), -1);
    EXPECT_EQ(play(1, 5), 5u);
    g_calls.clear();
    EXPECT_EQ(play(1, 6), 0u);  // full, even for the key it tracks
    EXPECT_EQ(play(2, 6), 0u);
    EXPECT_EQ(count_of(k_play), 0u);

    // An array that could not be allocated leaves a bank without entries.
    u32 other = mem(148);
    run(ctx(), func_001EEED0, other);
    g_fail_bytes = 4 * 16 + 16;
    run(ctx(), func_001EEE30, other, 4u);
    EXPECT_EQ(ld<u32>(ctx(), other + 140), 0u);
    g_result[k_play] = 5;
    EXPECT_EQ(run(ctx(), func_001EEC70, other, 1u, 100u, 40u), 0u);
    run(ctx(), func_001EEB10, other);
    EXPECT_EQ(run(ctx(), func_001EEC00, other, 1u), 0u);
}

TEST_F(TrackedBankTest, StopAllReleaseAndDestruction) {
    init(2);
    play(4, 0x41);
    play(5, 0x51);
    run(ctx(), func_001EE9D0, bank);
    EXPECT_EQ(count_of(0x001B5E20), 1u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(TrackedVoice::key.get(ctx(), voice(i)), -1);
        EXPECT_EQ(TrackedVoice::kept.get(ctx(), voice(i)), 0);
    }
    EXPECT_EQ(count_of(0x00139AB0), 0u);  // the task runs on

    u32 array = ld<u32>(ctx(), bank + 140);
    run(ctx(), func_001EEDE0, bank);
    EXPECT_EQ(g_freed, std::vector<u32>{array - 16});
    EXPECT_EQ(ld<u32>(ctx(), bank + 140), 0u);
    EXPECT_EQ(ld<u16>(ctx(), bank + 136), 0);
    EXPECT_EQ(calls_to(0x00139AB0).at(0).a[0], bank + 76);

    // Initialised again from another bank, then destroyed through the links' entry.
    u32 source = mem(148);
    st<u16>(ctx(), source + 136, 5);
    run(ctx(), func_001EEA50, bank, source);
    EXPECT_EQ(ld<u16>(ctx(), bank + 136), 5);
    EXPECT_EQ(calls_to(0x001B5C90).at(0).a[1], source);
    array = ld<u32>(ctx(), bank + 140);
    g_calls.clear();
    g_freed.clear();
    st<u32>(ctx(), bank + 72, 0);
    EXPECT_EQ(run(ctx(), func_001EEF50, bank + 100, 1u), bank);
    EXPECT_EQ(ld<u32>(ctx(), bank + 72), 0x004D19F0u);
    EXPECT_EQ(ld<u32>(ctx(), bank + 132), 0x004D1A04u);
    EXPECT_EQ(order_of({0x00139AB0, 0x00139F30, 0x001B6550}), (std::vector<u32>{0, 1, 2}));
    EXPECT_EQ(calls_to(0x00139F30).at(0).a[1], 0u);
    EXPECT_EQ(g_freed, (std::vector<u32>{array - 16, bank}));
    EXPECT_EQ(run(ctx(), func_001EE810, 0u, 1u), 0u);
}

}  // namespace
