// The scene's sound over recording fakes: the effect slots' choice, stopping by sound number,
// the music pair's cross-fade and alternation, and the voice lines with their speakers.
#include <utility>
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A2810);
GUEST_DECLARE_EU(func_001A2620);
GUEST_DECLARE_EU(func_001A2560);
GUEST_DECLARE_EU(func_001A2360);
GUEST_DECLARE_EU(func_001A22D0);
GUEST_DECLARE_EU(func_001A21D0);
GUEST_DECLARE_EU(func_001A20C0);
GUEST_DECLARE_EU(func_001A1F90);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The stream stops: the channel object and the time its float argument held.
std::vector<std::pair<u32, f32>> g_stops;
void fake_stop(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_stops.push_back({arg<0>(ctx), ld_f(ctx, arg<1>(ctx))});
}
// Effects still playing, by handle.
std::vector<s32> g_playing;
void fake_playing(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    u32 yes = 0;
    for (s32 h : g_playing) yes |= h == arg<1, s32>(ctx);
    ret(ctx, yes);
}

// The bank constructor leaves its vtable (recording table 3) and first voice slot 16.
void fake_bank(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 72, class_table(3));
    st<u16>(ctx, arg<0>(ctx) + 26, 16);
}

class SceneSound : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x001B6630, fake_bank);
        for (u32 a : {0x001B62D0u, 0x001B5E90u, 0x001B5CF0u, 0x001CB090u, 0x001B76E0u, 0x001B75B0u,
                      0x001B7530u, 0x001B84F0u, 0x001B8290u, 0x00157FC0u})
            fake(a, recording_fake);
        fake(0x001B8300, fake_stop);
        fake(0x001B5F90, fake_playing);
        g_stops.clear();
        g_playing.clear();
        s = mem(ScriptedScene::size);
        for (u32 b = 0; b < 3; ++b)
            for (u32 i = 0; i < 8; ++i) st<s32>(ctx(), s + 336 + 96 * b + 12 * i, -1);
        manager = mem(64);
        u32 channels = mem(32);
        st<u32>(ctx(), manager + 4, channels);
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), channels + 4 * i, 0x00A70000 + 0x100 * i);
        ScriptedScene::streams.set(ctx(), s, manager);
        for (u32 at : {640u, 644u, 648u, 652u, 656u, 660u}) st<s32>(ctx(), s + at, -1);
        st_f(ctx(), s + 672, 0.8f);
        st_f(ctx(), s + 676, 0.6f);
    }
    u32 channel(u32 i) { return 0x00A70000 + 0x100 * i; }
    u32 slot(u32 i) { return s + 336 + 96 + 12 * i; }  // bank 1
    u32 s = 0, manager = 0;
};

TEST_F(SceneSound, EffectsTakeAFreeOrEndedSlotElseTheEarliest) {
    run(ctx(), func_001A2810, s, 31u, 1u);
    u32 bank = ld<u32>(ctx(), s + 328);
    ASSERT_NE(bank, 0u);
    EXPECT_EQ(calls_to(0x001B6630).at(0).a[0], bank);
    EXPECT_EQ(calls_to(0x001B62D0).at(0).a[1], 31u);
    EXPECT_EQ(calls_to(0x001B62D0).at(0).a[2], 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(slot_fn(3, 12)).at(0).a[1], 8u);
    // Eight playing effects, stamps 50 40 30 20 20 60 70 80.
    const u32 stamps[8] = {50, 40, 30, 20, 20, 60, 70, 80};
    for (u32 i = 0; i < 8; ++i) {
        st<s32>(ctx(), slot(i), (s32)(100 + i));
        st<u32>(ctx(), slot(i) + 4, stamps[i]);
        g_playing.push_back((s32)(100 + i));
    }
    struct Case {
        s32 wanted;
        s32 ended;  // a handle that no longer plays, or 0
        u32 slot;
    } cases[] = {{-1, 0, 3}, {-1, 106, 6}, {5, 0, 5}};
    for (const Case& c : cases) {
        g_calls.clear();
        std::vector<s32> keep = g_playing;
        if (c.ended) std::erase(g_playing, c.ended);
        s32 handle = ld<s32>(ctx(), slot(c.slot));
        g_result_f[0x001CB090] = 1234.9f;
        run(ctx(), func_001A2620, s, 9u, 100u, 64u, 1u, (u32)c.wanted);
        EXPECT_EQ(ld<u32>(ctx(), slot(c.slot)), (16 + c.slot) << 16 | 9) << c.slot;
        EXPECT_EQ(ld<u32>(ctx(), slot(c.slot) + 4), 1234u);
        EXPECT_EQ(ld<u32>(ctx(), slot(c.slot) + 8), 9u);
        auto stop = calls_to(0x001B5E90);
        EXPECT_EQ(stop.size(), c.ended ? 0u : 1u) << c.slot;  // a busy slot's effect stops first
        if (!stop.empty()) {
            EXPECT_EQ((s32)stop[0].a[1], handle);
        }
        auto play = calls_to(0x001B5CF0).at(0);
        EXPECT_EQ((std::vector<u32>{play.a[1], play.a[2], play.a[3], play.a[4]}), (std::vector<u32>{16 + c.slot, 9, 100, 64}));
        g_playing = keep;
        st<s32>(ctx(), slot(c.slot), (s32)(100 + c.slot));
        st<u32>(ctx(), slot(c.slot) + 4, stamps[c.slot]);
    }
    // Stopping by sound number: the lower of two slots with that number only.
    st<u32>(ctx(), slot(2) + 8, 44);
    st<u32>(ctx(), slot(4) + 8, 44);
    g_calls.clear();
    run(ctx(), func_001A2560, s, 44u, 1u, 0xFFFFFFFFu);
    EXPECT_EQ(ld<s32>(ctx(), slot(2)), -1);
    EXPECT_EQ(ld<s32>(ctx(), slot(4)), 104);
    EXPECT_EQ(calls_to(0x001B5E90).at(0).a[2], 250u);
    run(ctx(), func_001A2560, s, 45u, 1u, 0xFFFFFFFFu);  // no slot holds it
    run(ctx(), func_001A2620, s, 9u, 100u, 64u, 0u, 0xFFFFFFFFu);  // no bank 0
    run(ctx(), func_001A2620, s, 9u, 100u, 64u, 3u, 0xFFFFFFFFu);  // no bank 3 at all
    EXPECT_EQ(count_of(0x001B5E90), 1u);
    EXPECT_EQ(count_of(0x001B5CF0), 0u);
}

TEST_F(SceneSound, MusicCrossFadesBetweenItsTwoSlots) {
    struct Case {
        f32 fade, out, in;
    } cases[] = {{0.0f, 0.1f, 0.0f}, {0.05f, 0.1f, 0.05f}, {2.0f, 2.0f, 2.0f}};
    u32 file = mem(4);
    st<u32>(ctx(), file, 500);
    for (const Case& c : cases) {
        g_calls.clear();
        g_stops.clear();
        st<u16>(ctx(), s + 636, 0);
        st<s32>(ctx(), s + 640, 1);   // slot 0 playing on channel 1
        st<s32>(ctx(), s + 644, -1);
        g_result[0x001B76E0] = 2;
        ctx()->fpr[12] = c.fade;
        run(ctx(), func_001A2360, s, file, 0xFFFFFFFFu);
        ASSERT_EQ(g_stops.size(), 1u);
        EXPECT_EQ(g_stops[0], std::make_pair(channel(1), c.out)) << c.fade;
        EXPECT_EQ(ld<u16>(ctx(), s + 636), 1u);
        EXPECT_EQ(ld<s32>(ctx(), s + 640), -1);
        EXPECT_EQ(ld<s32>(ctx(), s + 644), 2);
        EXPECT_EQ(ld<s32>(ctx(), s + 632), -1);
        EXPECT_EQ(calls_to(0x001B76E0).at(0).a[1], 500u);
        EXPECT_EQ(calls_to(0x001B75B0).at(0).f[0], 0.8f);
        auto start = calls_to(0x001B84F0).at(0);
        EXPECT_EQ(start.a[0], channel(2));
        EXPECT_EQ(start.a[1], 1u);  // -1 repeats
        EXPECT_EQ(start.f[0], c.in) << c.fade;
    }
    // The next play frees slot 1 at once and starts on slot 0; no channel: nothing starts.
    g_calls.clear();
    g_stops.clear();
    g_result[0x001B76E0] = 0xFFFFFFFF;
    ctx()->fpr[12] = 1.0f;
    run(ctx(), func_001A2360, s, file, 0u);
    EXPECT_EQ(g_stops, (std::vector<std::pair<u32, f32>>{{channel(2), 1.0f}}));
    EXPECT_EQ(ld<u16>(ctx(), s + 636), 0u);
    EXPECT_EQ(ld<s32>(ctx(), s + 640), -1);
    EXPECT_EQ(count_of(0x001B84F0), 0u);
    // The stop fades the current slot out.
    st<s32>(ctx(), s + 640, 3);
    ctx()->fpr[12] = 0.5f;
    run(ctx(), func_001A22D0, s);
    EXPECT_EQ(g_stops.back(), std::make_pair(channel(3), 0.5f));
    EXPECT_EQ(ld<s32>(ctx(), s + 640), -1);
}

TEST_F(SceneSound, VoiceLinesEndTheirSpeakersSpeech) {
    u32 sub = mem(4200);
    st<u16>(ctx(), sub + 4122, 7);
    st<f32>(ctx(), sub + 4116, 3.0f);
    st<u32>(ctx(), s + 904 + 4 * 2, sub);
    u32 file = mem(4);
    st<u32>(ctx(), file, 600);
    st<u32>(ctx(), manager + 16 + 4 * 1, 0x55);  // channel 1's serial
    g_result[0x001B76E0] = 1;
    run(ctx(), func_001A21D0, s, file, 2u);
    EXPECT_EQ(ld<s32>(ctx(), s + 648), 1);
    EXPECT_EQ(ld<u32>(ctx(), s + 664), 0x55u);
    EXPECT_EQ(ld<s32>(ctx(), s + 656), 2);
    EXPECT_EQ(calls_to(0x001B7530).at(0).f[0], 0.6f);
    EXPECT_EQ(calls_to(0x001B84F0).at(0).a[1], 0u);
    // Still playing and still ours: the watch leaves it.
    g_result[0x001B8290] = 1;
    run(ctx(), func_001A1F90, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 648), 1);
    // Taken over by another request: the watch frees the slot, stops the channel, ends the speech.
    st<u32>(ctx(), manager + 16 + 4 * 1, 0x56);
    run(ctx(), func_001A1F90, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 648), -1);
    EXPECT_EQ(ld<s32>(ctx(), s + 656), -1);
    EXPECT_EQ(g_stops, (std::vector<std::pair<u32, f32>>{{channel(1), 0.0f}}));
    EXPECT_EQ(ld<u16>(ctx(), sub + 4120), 7u);
    EXPECT_EQ(ld<u16>(ctx(), sub + 4124), 5u);
    EXPECT_EQ(ld<u32>(ctx(), sub + 4116), 0u);
    EXPECT_EQ(calls_to(0x00157FC0).at(0).a[1], 5u);
    // The stop of a line whose channel was taken over frees the slot without stopping it.
    g_stops.clear();
    g_calls.clear();
    run(ctx(), func_001A21D0, s, file, 0xFFFFFFFFu);  // no speaker
    st<u32>(ctx(), manager + 16 + 4 * 1, 0x57);
    run(ctx(), func_001A20C0, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 648), -1);
    EXPECT_TRUE(g_stops.empty());
    EXPECT_EQ(count_of(0x00157FC0), 0u);
}

}  // namespace
