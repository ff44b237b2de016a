// The clash event's stream slots over a fake stream manager with two channels.
#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001BCED0);
GUEST_DECLARE_EU(func_001BC620);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 E = 0x00600000, SYS = 0x00620000, M = 0x00630000, CHANNELS = 0x00631000, CH0 = 0x00632000, CH1 = 0x00633000;
constexpr u32 STATE = 0x00634000;  // per channel: +0 loading, +4 ended

void fake_start(GuestContext* ctx, u32 e) {
    engine_test::record(ctx, e);
    s32 free = ld<s32>(ctx, STATE + 8);
    if (free >= 0) st<s32>(ctx, M + 16 + 4 * (u32)free, ld<s32>(ctx, M + 16 + 4 * (u32)free) + 1);
    ret(ctx, free);
}
u32 channel_no(u32 c) { return c == CH0 ? 0 : 1; }
void fake_loading(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, STATE + 16 + 8 * channel_no(arg<0>(ctx)))); }
void fake_release(GuestContext* ctx, u32 e) {
    engine_test::record(ctx, e);
    ret(ctx, ld<u32>(ctx, STATE + 20 + 8 * channel_no(arg<0>(ctx))));
}
void fake_stop(GuestContext* ctx, u32 e) {
    engine_test::record(ctx, e);
    st_f(ctx, STATE + 64, ld_f(ctx, arg<1>(ctx)));
}

class StreamSlotsTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        recorder(0x00139590, SYS);
        st<u32>(ctx(), SYS + 20, M);
        st<u32>(ctx(), M + 4, CHANNELS);
        st<u32>(ctx(), CHANNELS, CH0);
        st<u32>(ctx(), CHANNELS + 4, CH1);
        st<u32>(ctx(), CH0, 0x00635000);  // their stream wrappers
        st<u32>(ctx(), CH1, 0x00636000);
        fake(0x001B76E0, fake_start, "start");
        fake(0x001B8110, fake_loading, "loading");
        fake(0x001B8190, fake_release, "release");
        fake(0x001B8300, fake_stop, "stop");
        for (u32 a : {0x001B74B0u, 0x001B84F0u, 0x001B7630u, 0x001B7430u, 0x0029CF50u, 0x001B8080u}) recorder(a);
        for (u32 k = 0; k < 3; ++k) {
            st<s32>(ctx(), clash_stream_slot(E, k), -1);
            st<s32>(ctx(), clash_stream_slot(E, k) + 4, -1);
        }
        for (u32 m = 0; m < 8; ++m) st<u32>(ctx(), 0x004A83C0 + 4 * m, 0x001BC740 + 0x170);
        const u32 outcomes[6] = {0x88, 0xB4, 0xB4, 0xB4, 0xAC, 0x88};
        for (u32 s = 0; s < 6; ++s) st<u32>(ctx(), 0x004A83E0 + 4 * s, 0x001BCA90 + outcomes[s]);
    }
    u32 slot(u32 k) { return clash_stream_slot(E, k); }
    s32 state(u32 k) { return ClashStreamSlot::state.get(ctx(), slot(k)); }
    u32 start(u32 k, u32 file) {
        call(ctx(), func_001BC740, 0, E, k, 4u, file);
        return reg(ctx(), V0);
    }
};

TEST_F(StreamSlotsTest, StartPollAndKeepPrepared) {
    GuestContext* c = ctx();
    st<s32>(c, STATE + 8, 1);
    EXPECT_EQ(start(1, 0), 0u);
    EXPECT_EQ(start(1, 77), 1u);
    EXPECT_EQ(ClashStreamSlot::channel.get(c, slot(1)), 1);
    EXPECT_EQ(ClashStreamSlot::token.get(c, slot(1)), 1);
    EXPECT_EQ(state(1), 2);
    EXPECT_EQ(calls_to(0x001B8080).at(0).a[1], 1u);  // paused at once
    EXPECT_EQ(start(1, 77), 0u);                     // already there
    EXPECT_EQ(calls_to(0x001B76E0).size(), 1u);
    // Loading, then loaded and paused: the keep answers 1 (ready).
    st<u32>(c, STATE + 24, 1);
    EXPECT_EQ(call(c, func_001BCB70, 0, E, 1u), 1u);
    EXPECT_EQ(state(1), 1);
    st<u32>(c, STATE + 24, 0);
    recorder(0x0029CF50, 1);
    call(c, func_001BC620, 0, E, 0u, 0u);
    EXPECT_EQ(reg(c, V0), 1u);
    EXPECT_EQ(state(1), 4);
    // Another user took the channel: the poll ends the slot after the release test.
    st<s32>(c, M + 16 + 4, 9);
    engine_test::g_calls.clear();
    EXPECT_EQ(call(c, func_001BCB70, 0, E, 1u), 0u);
    EXPECT_EQ(calls_to(0x001B8190).size(), 1u);
    EXPECT_EQ(state(1), 5);
    EXPECT_EQ(ClashStreamSlot::channel.get(c, slot(1)), -1);
    // No free channel: the start answers 0 and leaves the slot without one.
    st<s32>(c, STATE + 8, -1);
    EXPECT_EQ(start(2, 5), 0u);
    EXPECT_EQ(ClashStreamSlot::channel.get(c, slot(2)), -1);
    // A slot without a channel polls as 0 and keeps its state.
    ClashStreamSlot::state.set(c, slot(0), 3);
    EXPECT_EQ(call(c, func_001BCB70, 0, E, 0u), 0u);
    EXPECT_EQ(state(0), 3);
}

// The case entries entered through the table: a start-mode entry sets the stream up by its own
// variant for the slot, manager and channel index in $s0..$s2 (the mode table names +0x170 for
// every mode); a state entry gives its own outcome for the event, slot, mode and file in $s0..$s3.
TEST_F(StreamSlotsTest, CaseEntriesRunTheirOwnVariantOrOutcome) {
    GuestContext* c = ctx();
    struct Start {
        u32 at;
        bool first;
    } starts[] = {{0x170, true}, {0x1E4, true}, {0x258, false}};
    for (const Start& k : starts) {
        SCOPED_TRACE(k.at);
        fake(0x001BC740 + k.at, func_001BC740, "func_001BC740+case", 0);
        ClashStreamSlot::state.set(c, slot(2), 0);
        set_reg(c, S0, slot(2));
        set_reg(c, S1, M);
        set_reg(c, S2, 1);
        engine_test::g_calls.clear();
        EXPECT_EQ(call_ptr(c, 0x001BC740 + k.at, 0x00100008u, 0u, 0u, 0u, 0u), 1u);
        EXPECT_EQ(calls_to(0x001B74B0).size(), k.first ? 2u : 0u);
        ASSERT_EQ(calls_to(0x001B7630).size(), k.first ? 0u : 1u);
        if (!k.first) {
            EXPECT_EQ(calls_to(0x001B7630)[0].a[1], 1u);
        }
        EXPECT_TRUE(calls_to(0x001B76E0).empty());  // no channel taken
        EXPECT_EQ(state(2), 2);
    }
    st<s32>(c, STATE + 8, 0);
    ClashStreamSlot::file.set(c, slot(1), 66);
    struct Keep {
        u32 at, file, v0, started;
    } keeps[] = {{0x88, 0, 0, 66}, {0x88, 12, 0, 12}, {0xAC, 0, 1, 0}, {0xB4, 0, 0, 0}};
    for (const Keep& k : keeps) {
        SCOPED_TRACE(k.at + k.file);
        fake(0x001BCA90 + k.at, func_001BCA90, "func_001BCA90+case", 0);
        ClashStreamSlot::channel.set(c, slot(1), -1);
        set_reg(c, S0, E);
        set_reg(c, S1, 1);
        set_reg(c, S2, 4);
        set_reg(c, S3, k.file);
        engine_test::g_calls.clear();
        EXPECT_EQ(call_ptr(c, 0x001BCA90 + k.at, 0x00100008u, 0u, 0u, 0u, 0u), k.v0);
        auto started = calls_to(0x001B76E0);
        ASSERT_EQ(started.size(), k.started != 0 ? 1u : 0u);
        if (k.started != 0) {
            EXPECT_EQ(started[0].a[1], k.started);
        }
        EXPECT_TRUE(calls_to(0x001B8110).empty());  // no poll of the slot
    }
}

// The first start variant starts the channel without looping and without a fade-in: its loop
// flag is 0, not what the volume setter's call left in $a1.
f32 g_fade_in;
void fake_channel_start(GuestContext* ctx, u32 e) {
    engine_test::record(ctx, e);
    g_fade_in = arg_f<0>(ctx);
}

TEST_F(StreamSlotsTest, TheFirstVariantStartsWithoutLoopOrFadeIn) {
    GuestContext* c = ctx();
    fake(0x001B84F0, fake_channel_start, "channel start");
    h.clobber_arguments_after_calls();
    for (u32 at : {0x170u, 0x1E4u}) {
        SCOPED_TRACE(at);
        fake(0x001BC740 + at, func_001BC740, "func_001BC740+case", 0);
        engine_test::g_calls.clear();
        g_fade_in = -1.0f;
        set_reg(c, S0, slot(2));
        set_reg(c, S1, M);
        set_reg(c, S2, 1);
        call_ptr(c, 0x001BC740 + at, 0x00100008u, 0u, 0u, 0u, 0u);
        auto started = calls_to(0x001B84F0);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].a[0], CH1);
        EXPECT_EQ(started[0].a[1], 0u);
        EXPECT_EQ(g_fade_in, 0.0f);
    }
}

TEST_F(StreamSlotsTest, StoppingAndTheLoadingQuestion) {
    GuestContext* c = ctx();
    st<s32>(c, STATE + 8, 0);
    start(0, 3);
    st<s32>(c, STATE + 8, 1);
    start(1, 4);
    // Both channels loading: every slot is polled, all three every time.
    st<u32>(c, STATE + 16, 1);
    engine_test::g_calls.clear();
    EXPECT_EQ(call(c, func_001BCED0, 0, E), 1u);
    // A fade length of 500 passes 0.5 seconds; slots are cleared to state 0.
    engine_test::g_calls.clear();
    call(c, func_001BCDA0, 0, E, 500.0f);
    EXPECT_EQ(calls_to(0x001B8300).size(), 2u);
    EXPECT_FLOAT_EQ(ld_f(c, STATE + 64), 0.5f);
    for (u32 k = 0; k < 2; ++k) {
        EXPECT_EQ(state(k), 0);
        EXPECT_EQ(ClashStreamSlot::channel.get(c, slot(k)), -1);
    }
    // A slot whose channel belongs to another user is cleared without stopping it.
    st<s32>(c, STATE + 8, 0);
    start(0, 3);
    st<s32>(c, M + 16, 40);
    engine_test::g_calls.clear();
    call(c, func_001BCDA0, 0, E, 0.0f);
    EXPECT_TRUE(calls_to(0x001B8300).empty());
    EXPECT_EQ(ClashStreamSlot::channel.get(c, slot(0)), -1);
}

}  // namespace
