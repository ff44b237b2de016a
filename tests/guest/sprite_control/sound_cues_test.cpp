// Sound cues on fake channels: cue lists stepped over time, bank sets by mask, and stream cues
// through their states with the started and ended events.
#include "guest/frame_core/frame_core.h"
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_003136A0);
GUEST_DECLARE_EU(func_00313680);
GUEST_DECLARE_EU(func_00313460);
GUEST_DECLARE_EU(func_003131C0);
GUEST_DECLARE_EU(func_00313200);
GUEST_DECLARE2(func_00313AC0, 0x00313AC0, 0x00318900);
GUEST_DECLARE2(func_00313930, 0x00313930, 0x00318770);
GUEST_DECLARE_EU(func_003138F0);
GUEST_DECLARE2(func_00313820, 0x00313820, 0x00318660);
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);
GUEST_DECLARE_EU(func_003136C0);
GUEST_DECLARE2(func_003131A0, 0x003131A0, 0x00317F50);
GUEST_DECLARE2(func_00312E40, 0x00312E40, 0x00317BF0);
GUEST_DECLARE2(func_00312DA0, 0x00312DA0, 0x00317BE0);
GUEST_DECLARE2(func_00312E50, 0x00312E50, 0x00317C00);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_system = 0x00139590, k_stop_all = 0x001B5E20, k_stop_fx = 0x001B5E90, k_play = 0x001B5FF0,
              k_load = 0x001B60C0, k_open = 0x001B62D0, k_music = 0x001B7530, k_voice = 0x001B75B0,
              k_queue = 0x001B76E0, k_find = 0x001B79A0, k_busy = 0x001B8110, k_ended = 0x001B8190,
              k_playing = 0x001B8290, k_stop = 0x001B8300, k_start = 0x001B84F0, k_construct = 0x00102580,
              k_delete = 0x001022C0, k_free_array = 0x00100430;
constexpr u32 k_sys = 0x00C00000, k_mgr = 0x00C01000, k_chans = 0x00C02000, k_list = 0x00C03000,
              k_table = 0x00C04000, k_sysbank = 0x00C05000;
constexpr u32 k_channel0 = 0x00C10000;  // channel i at + 0x100 * i

class SoundCuesTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_system, k_stop_all, k_stop_fx, k_play, k_load, k_open, k_music, k_voice,
                                   k_queue, k_find, k_busy, k_ended, k_playing, k_stop, k_start, k_construct,
                                   k_delete, k_free_array});
        install(0, fakes);
        answers[k_system] = k_sys;
        SystemObject::stream_manager.set(ctx(), k_sys, k_mgr);
        SystemObject::sound_bank.set(ctx(), k_sys, k_sysbank);
        st<u32>(ctx(), k_mgr + 4, k_chans);
        for (u32 i = 0; i < 4; ++i) {
            st<u32>(ctx(), k_chans + 4 * i, k_channel0 + 0x100 * i);
            st<s32>(ctx(), k_mgr + 16 + 4 * i, 100 + (s32)i);
        }
        st<s32>(ctx(), 0x004FF994, 2);  // channels
        // Channels that answer by their own words: +0x80 busy, +0x84 ended, +0x88 playing.
        for (auto [fn, word] : {std::pair<u32, u32>{k_busy, 0x80}, {k_ended, 0x84}, {k_playing, 0x88}}) {
            actions[fn] = [word](GuestContext* c) { set_reg(c, V0, ld<u32>(c, arg<0>(c) + word)); };
        }
        // Files on channels: the word at channel + 0x8C; no free channel answers -1, else -2.
        actions[k_find] = [this](GuestContext* c) {
            for (s32 i = 0; i < 4; ++i) {
                if (ld<u32>(c, k_channel0 + 0x100 * i + 0x8C) == arg<1>(c)) return set_reg(c, V0, (u32)i);
            }
            set_reg(c, V0, free_channel ? (u32)-2 : (u32)-1);
        };
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), k_channel0 + 0x100 * i + 0x8C, 0);
    }
    void cue(u32 i, f32 time, u32 command) {
        st_f(ctx(), k_table + 8 * i, time);
        st<u32>(ctx(), k_table + 8 * i + 4, command);
    }
    void step(f32 dt) {
        calls.clear();
        call(ctx(), func_00313460, 0u, k_list, dt);
    }
    bool free_channel = true;
};

TEST_F(SoundCuesTest, CueListRunsDueCuesInOrder) {
    auto play = [](u32 slot, u32 sound, u32 vol, u32 pan) { return slot << 27 | sound << 14 | vol << 7 | pan; };
    cue(0, 0.0f, play(1, 300, 100, 64));
    cue(1, 0.0f, play(2, 301, 90, 0));
    cue(2, 5.0f, 1u << 30 | 1u << 27);   // stop effect, slot 1
    cue(3, 5.0f, 1u << 30 | 6u << 27);   // stop effect, slot 6 (never played)
    cue(4, 6.0f, 3u << 30 | 77);         // stop stream 77, which no channel holds
    cue(5, -1.0f, 0);
    call(ctx(), func_003136A0, 0u, k_list, 0x00C06000u, k_table);
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), k_list + 24 + 4 * i, 0);
    sequences[k_play] = {0xA1, 0xA2};
    step(0.0f);  // dt 0 still runs what is due now
    auto plays = of(k_play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].a[0], 0x00C06000u);
    EXPECT_EQ((std::vector<u32>{plays[0].a[1], plays[0].a[2], plays[0].a[3]}), (std::vector<u32>{300, 100, 64}));
    EXPECT_EQ(ld<u32>(ctx(), k_list + 24 + 4), 0xA1u);
    EXPECT_EQ(ld<u32>(ctx(), k_list + 24 + 8), 0xA2u);
    step(4.5f);
    EXPECT_TRUE(of(k_stop_fx).empty());
    step(0.5f);  // due exactly now
    auto stops = of(k_stop_fx);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].a[1], 0xA1u);
    EXPECT_EQ(stops[1].a[1], 0u);  // the whole bank's voices
    step(1.0f);
    EXPECT_EQ(SoundCueList::next_run.get(ctx(), k_list), 5);
    EXPECT_TRUE(of(k_stop).empty());
    step(100.0f);  // at the end: the elapsed time still grows
    EXPECT_EQ(SoundCueList::elapsed.get(ctx(), k_list), 106.0f);
    // Stopped: no pass at all, not even the reap.
    st<u32>(ctx(), k_channel0 + 0x84, 1);
    call(ctx(), func_00313680, 0u, k_list, 1u);
    step(1.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(SoundCueList::elapsed.get(ctx(), k_list), 0.0f);
    call(ctx(), func_00313680, 0u, k_list, 0u);
    cue(0, -1.0f, 0);
    step(1.0f);
    auto reaped = of(k_stop);
    ASSERT_EQ(reaped.size(), 1u);
    EXPECT_EQ(reaped[0].a[0], k_channel0);
    EXPECT_EQ(ld_f(ctx(), reaped[0].a[1]), 0.0f);
}

TEST_F(SoundCuesTest, StreamCuesWaitForTheirChannel) {
    cue(0, 1.0f, 2u << 30 | 500);
    cue(1, 1.0f, 2u << 30 | 501);
    cue(2, -1.0f, 0);
    call(ctx(), func_003136A0, 0u, k_list, 0x00C06000u, k_table);
    // The prepare pass queues 500; 501 waits, no channel being free afterwards.
    actions[k_queue] = [this](GuestContext* c) {
        st<u32>(c, k_channel0 + 0x8C, arg<1>(c));
        free_channel = false;
    };
    step(0.5f);
    EXPECT_EQ(of(k_queue).size(), 1u);
    EXPECT_EQ(of(k_queue)[0].a[1], 500u);
    EXPECT_EQ(SoundCueList::next_prepare.get(ctx(), k_list), 1);
    // Due, but the channel still prepares: the run pass waits and holds 501 back.
    st<u32>(ctx(), k_channel0 + 0x80, 1);
    step(0.5f);
    EXPECT_EQ(SoundCueList::next_run.get(ctx(), k_list), 0);
    st<u32>(ctx(), k_channel0 + 0x80, 0);
    step(0.0f);
    EXPECT_EQ(SoundCueList::next_run.get(ctx(), k_list), 1);
    EXPECT_EQ(of(k_voice).at(0).a[1], 0u);
    EXPECT_EQ(of(k_voice).at(0).f[0], 1.0f);
    EXPECT_EQ(of(k_start).at(0).a[0], k_channel0);
    EXPECT_EQ(call(ctx(), func_00313200, 0u, k_list, 500u), 0u);
    st<u32>(ctx(), k_channel0 + 0x88, 1);
    EXPECT_EQ(call(ctx(), func_00313200, 0u, k_list, 500u), 1u);
    EXPECT_EQ(call(ctx(), func_00313200, 0u, k_list, 999u), 0u);
    // The bank's load: done with no bank or no pending load.
    answers[k_load] = 1;
    EXPECT_EQ(call(ctx(), func_003131C0, 0u, k_list), 0u);
    answers[k_load] = 0;
    EXPECT_EQ(call(ctx(), func_003131C0, 0u, k_list), 1u);
    SoundCueList::bank.set(ctx(), k_list, 0);
    calls.clear();
    EXPECT_EQ(call(ctx(), func_003131C0, 0u, k_list), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SoundCuesTest, BankSets) {
    constexpr u32 k_set = 0x00C07000;
    for (u32 i = 0; i < 5; ++i) st<s32>(ctx(), 0x004FFED0 + 4 * i, i < 4 ? 40 + (s32)i : -1);
    actions[k_construct] = [](GuestContext* c) {
        for (u32 k = 0; k < arg<4>(c); ++k) st<u32>(c, arg<0>(c) + 16 + 76 * k + 72, k_record_table);
        set_reg(c, V0, arg<0>(c) + 16);
    };
    call(ctx(), func_00313AC0, 0u, k_set);
    // Bits 1 and 3, and bit 7 past the table's end.
    call(ctx(), func_00313930, 0u, k_set, 0x8Au);
    EXPECT_EQ(SoundBankSet::count.get(ctx(), k_set), 2);
    u32 map = SoundBankSet::map.get(ctx(), k_set), banks = SoundBankSet::banks.get(ctx(), k_set);
    const s32 want[] = {-1, 0, -1, 1};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<s32>(ctx(), map + 4 * i), want[i]);
    auto opens = of(k_open);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].a[0], banks);
    EXPECT_EQ(opens[0].a[1], 41u);
    EXPECT_EQ(opens[1].a[0], banks + 76);
    EXPECT_EQ(opens[1].a[1], 43u);
    EXPECT_EQ(opens[1].a[2], 0xFFFFFFFFu);
    EXPECT_EQ(of(k_record_fn + 12).at(0).a[1], 2u);

    // Load steps: -1 stops at the first bank still loading.
    sequences[k_load] = {1};
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00313820, 0u, k_set, (u32)-1), 1u);
    EXPECT_EQ(of(k_load).size(), 1u);
    sequences[k_load] = {0, 0};
    EXPECT_EQ(call(ctx(), func_00313820, 0u, k_set, (u32)-1), 0u);
    calls.clear();
    answers[k_load] = 1;
    EXPECT_EQ(call(ctx(), func_00313820, 0u, k_set, 4u), 1u);
    EXPECT_EQ(of(k_load).at(0).a[0], banks + 76);

    // Play by number: 0 the system's bank.
    answers[k_play] = 0x55;
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00313770, 0u, k_set, 0u, 7u, 100u, 64u), 0x55u);
    EXPECT_EQ(of(k_play).at(0).a[0], k_sysbank);
    call(ctx(), func_00313770, 0u, k_set, 2u, 7u, 100u, 64u);
    EXPECT_EQ(of(k_play).at(1).a[0], banks);

    // Stop all: the value truncated toward zero.
    for (auto [value, n] : {std::pair<f32, u32>{250.7f, 250}, {-0.9f, 0}}) {
        calls.clear();
        call(ctx(), func_003136C0, 0u, k_set, value);
        auto stops = of(k_stop_all);
        ASSERT_EQ(stops.size(), 3u);
        EXPECT_EQ(stops[0].a[0], k_sysbank);
        for (const Call& c : stops) EXPECT_EQ(c.a[1], n);
    }
    calls.clear();
    call(ctx(), func_003138F0, 0u, k_set);
    EXPECT_EQ(of(k_delete).at(0).a[1], 0x001B6550u);
    EXPECT_EQ(of(k_free_array).at(0).a[0], map);
    EXPECT_EQ(SoundBankSet::banks.get(ctx(), k_set), 0u);
    // Mask 0: an empty set; the load step answers 0 at once.
    call(ctx(), func_00313930, 0u, k_set, 0u);
    EXPECT_EQ(SoundBankSet::count.get(ctx(), k_set), 0);
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00313820, 0u, k_set, (u32)-1), 0u);
    EXPECT_TRUE(of(k_load).empty());
}

TEST_F(SoundCuesTest, StreamCueStates) {
    constexpr u32 k_cue = 0x00C08000;
    st<u32>(ctx(), k_cue + 20, 0xFFFFFFFF);
    call(ctx(), func_003131A0, 0u, k_cue);
    EXPECT_EQ(StreamCue::auto_start.get(ctx(), k_cue), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_cue + 20), 0xFFFFFFFFu);
    auto cue_step = [&]() {
        calls.clear();
        call(ctx(), func_00312E50, 0u, k_cue);
        return StreamCue::events.get(ctx(), k_cue);
    };
    // Idle without a channel: the request waits.
    answers[k_queue] = (u32)-1;
    call(ctx(), func_00312E40, 0u, k_cue, 600u, 0u);
    EXPECT_EQ(cue_step(), 0u);
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 0);
    answers[k_queue] = 1;
    cue_step();
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 1);
    EXPECT_EQ(StreamCue::serial.get(ctx(), k_cue), 101);
    EXPECT_EQ(StreamCue::file.get(ctx(), k_cue), 0);
    st<u32>(ctx(), k_channel0 + 0x100 + 0x80, 1);  // still preparing
    EXPECT_EQ(cue_step(), 0u);
    st<u32>(ctx(), k_channel0 + 0x100 + 0x80, 0);
    EXPECT_EQ(cue_step(), 0u);  // no auto-start: loaded and waiting
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 1);
    StreamCue::auto_start.set(ctx(), k_cue, 1);
    st<u32>(ctx(), k_channel0 + 0x100 + 0x88, 1);  // playing once started
    EXPECT_EQ(cue_step(), 1u);
    EXPECT_EQ(of(k_music).at(0).a[1], 1u);
    EXPECT_EQ(of(k_start).at(0).a[0], k_channel0 + 0x100);
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 2);
    EXPECT_EQ(cue_step(), 0u);
    // A stop with its fade; stopping until the channel no longer plays, then the ended event.
    calls.clear();
    call(ctx(), func_00312DA0, 0u, k_cue, 1.5f);
    EXPECT_EQ(ld_f(ctx(), of(k_stop).at(0).a[1]), 1.5f);
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 3);
    EXPECT_EQ(cue_step(), 0u);
    st<u32>(ctx(), k_channel0 + 0x100 + 0x88, 0);
    EXPECT_EQ(cue_step(), 2u);
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 0);
    // A new request while playing stops it at once, even for the same file.
    call(ctx(), func_00312E40, 0u, k_cue, 600u, 1u);
    cue_step();
    cue_step();
    ASSERT_EQ(StreamCue::state.get(ctx(), k_cue), 2);
    call(ctx(), func_00312E40, 0u, k_cue, 600u, 1u);
    cue_step();
    EXPECT_EQ(ld_f(ctx(), of(k_stop).at(0).a[1]), 0.0f);
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 3);
    cue_step();
    cue_step();
    // Taken over while playing: idle, the channel left alone; a later stop leaves it alone too.
    cue_step();
    ASSERT_EQ(StreamCue::state.get(ctx(), k_cue), 2);
    st<s32>(ctx(), k_mgr + 16 + 4, 999);
    cue_step();
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 0);
    calls.clear();
    call(ctx(), func_00312DA0, 0u, k_cue, 1.0f);
    EXPECT_TRUE(of(k_stop).empty());
    EXPECT_EQ(StreamCue::state.get(ctx(), k_cue), 3);
    // The Japanese construct clears the stop request; its stop only sets it.
    g_release_index = 1;
    st<u8>(ctx(), k_cue + 13, 7);
    call(ctx(), func_003131A0, 0u, k_cue);
    EXPECT_EQ(StreamCue::stop_request.get(ctx(), k_cue), 0u);
    calls.clear();
    call(ctx(), func_00312DA0, 0u, k_cue, 1.0f);
    EXPECT_EQ(StreamCue::stop_request.get(ctx(), k_cue), 1u);
    EXPECT_TRUE(calls.empty());
}

// The Japanese bank set (0x318770) makes its map and stops at the bank file table, whose Japanese
// place no description gives.
TEST_F(SoundCuesTest, TheJapaneseBankSetStopsAtTheBankTable) {
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_00313930, 0u, 0x00C07000u, 1u),
                 testing_support::unknown_japanese_datum("the sound bank files", 0x004FFED0));
}

}  // namespace
}  // namespace sctest
