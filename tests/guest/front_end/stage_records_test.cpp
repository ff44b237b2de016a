// The key-track cursor on hand-built tracks, match side records, the stage table count and the
// stage flow task's destructor.
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002BD880, 0x002BD880, 0x002C07D0);
GUEST_DECLARE_EU(func_002BD950);
GUEST_DECLARE_EU(func_002BDE60);
GUEST_DECLARE_EU(func_002BDF00);
GUEST_DECLARE_EU(func_002BDF80);
GUEST_DECLARE_EU(func_002BE060);
GUEST_DECLARE_EU(func_002BF680);
GUEST_DECLARE_EU(func_002BF820);
GUEST_DECLARE_EU(func_002BF8F0);
GUEST_DECLARE_EU(func_002BF900);
}  // namespace guest

namespace fe_test {
namespace {

class StageRecordsTest : public FrontEndTest {
protected:
    // A bound track with its keys {code, end time} and start delay; the cursor is reset.
    u32 cursor(std::initializer_list<std::pair<u16, f32>> keys, f32 delay) {
        // The keys are laid out at +32 as 8-byte entries, code at +0 and end time at +4, and the
        // pointer at +28 has to lead to them. The cursor itself is a separate 20-byte block whose
        // first word is the track.
        u32 t = mem(KeyTrack::header + 8 * (u32)keys.size());
        st<u32>(ctx(), t + 8, 0x70000u + (u32)keys.size());  // the cursor keeps the low 16 bits
        st_f(ctx(), t + 24, delay);
        st<u32>(ctx(), t + 28, t + 32);
        u32 k = t + 32;
        for (auto [code, end] : keys) {
            st<u16>(ctx(), k, code);
            st_f(ctx(), k + 4, end);
            k += 8;
        }
        u32 c = mem(20);
        st<u32>(ctx(), c, t);
        run(ctx(), func_002BD950, c);
        return c;
    }
    // The step length goes in through fpr 12, so it has to be set just before the call and is not
    // one of run's arguments.
    void step(u32 c, f32 dt) {
        ctx()->fpr[12] = dt;
        run(ctx(), func_002BD880, c);
    }
    struct State {
        f32 clock, delay;
        u16 index, code;
    };
    // The floats are compared exactly, which works because the times and steps used here are small
    // values that binary floats hold without rounding.
    void expect(u32 c, State s, int n) {
        EXPECT_EQ(KeyTrackCursor::clock.get(ctx(), c), s.clock) << "step " << n;
        EXPECT_EQ(KeyTrackCursor::delay.get(ctx(), c), s.delay) << "step " << n;
        EXPECT_EQ(KeyTrackCursor::index.get(ctx(), c), s.index) << "step " << n;
        EXPECT_EQ(KeyTrackCursor::code.get(ctx(), c), s.code) << "step " << n;
    }
};

// A key's end time still belongs to the key: at clock 10 the index is 0, and it moves to 1 at 15.
// The code reported is that of the key current when the step began, so the step to 15 still gives
// 1 and the step to 20 gives 2. Past the last key the code becomes 5, and the clock then stands
// still at 25.
TEST_F(StageRecordsTest, KeyTrackPlaysOnce) {
    u32 c = cursor({{1, 10.0f}, {2, 20.0f}}, 0.0f);
    EXPECT_EQ(KeyTrackCursor::count.get(ctx(), c), 2u);
    const State after[] = {{5, 0, 0, 1}, {10, 0, 0, 1}, {15, 0, 1, 1}, {20, 0, 1, 2}, {25, 0, 2, 5}, {25, 0, 2, 5}};
    for (int i = 0; i < 6; ++i) {
        step(c, 5.0f);
        expect(c, after[i], i + 1);
    }
    // A start delay: its overshoot carries into the clock, and no key is read in that step.
    c = cursor({{3, 2.0f}, {4, 2.0f}, {7, 9.0f}}, 3.0f);
    const State delayed[] = {{0, 1, 0, 5}, {1, -1, 0, 5}, {3, -1, 2, 3}, {5, -1, 2, 7}};
    for (int i = 0; i < 4; ++i) {
        step(c, 2.0f);
        if (i == 3) {  // a step back and forth stays on the key
            step(c, -2.0f);
            step(c, 2.0f);
        }
        expect(c, delayed[i], i + 1);
    }
}

TEST_F(StageRecordsTest, KeyTrackWithoutTrackOrKeys) {
    u32 c = mem(20);
    // A stale 3.0f left in the cursor, which the reset has to clear even though no track is bound.
    st<u32>(ctx(), c + 8, 0x40400000);
    run(ctx(), func_002BD950, c);
    expect(c, {0, 0, 0, 5}, 0);
    EXPECT_EQ(KeyTrackCursor::count.get(ctx(), c), 0u);
    step(c, 1.0f);
    expect(c, {0, 0, 0, 5}, 1);
    // With a single key ending at 1, one step of 2 passes the last key at once, so the end code
    // replaces the key's own code.
    c = cursor({{9, 1.0f}}, 0.0f);
    step(c, 2.0f);
    expect(c, {2, 0, 1, 5}, 1);  // the one key's code, then 5, in the same call
}

TEST_F(StageRecordsTest, SideRecordFill) {
    fake({0x00351040, 0x00139F30});
    u32 r = mem(52);
    // Filling with 0xEE first makes a field that was cleared differ from one that was left alone.
    // The first 48 bytes must become zero, while the part at +48 is handed to a faked function and
    // is not checked here.
    memset(g_ram + r, 0xEE, 52);
    EXPECT_EQ(run(ctx(), func_002BDF00, r), r);
    for (u32 off = 0; off < 48; off += 4) EXPECT_EQ(ld<u32>(ctx(), r + off), 0u) << off;
    EXPECT_EQ(calls_to(0x00351040)[0].a[0], r + 48);

    u32 s = mem(24);
    // The value is wider than the 16-bit field it goes to, so 0x12345 must arrive as 0x2345.
    st<s32>(ctx(), s, 0x12345);
    st<u16>(ctx(), s + 4, 7);
    st<u16>(ctx(), s + 6, 9);
    st_f(ctx(), s + 8, 1.5f);
    st_f(ctx(), s + 12, -2.0f);
    st_f(ctx(), s + 16, -0.0f);
    st_f(ctx(), s + 20, 4.0f);
    struct Case {
        u32 flag;
        // A flag that is not zero is stored as 1 in the three halfwords at +2, +4 and +6, so 5
        // must not come through as 5.
        u16 v;
    } cases[] = {{5, 1}, {0, 0}};
    for (const Case& c : cases) {
        // The record is filled again for each case, since the checks at +14 and +48 depend on
        // finding the 0xEE bytes untouched.
        memset(g_ram + r, 0xEE, 52);
        run(ctx(), func_002BDF80, 0u, c.flag, r, s);
        EXPECT_EQ(ld<u16>(ctx(), r), 0x2345u);
        for (u32 off = 2; off <= 6; off += 2) EXPECT_EQ(ld<u16>(ctx(), r + off), c.v);
        EXPECT_EQ(ld<u16>(ctx(), r + 8), 0u);
        EXPECT_EQ(ld<u16>(ctx(), r + 10), 7u);
        EXPECT_EQ(ld<u16>(ctx(), r + 12), 9u);
        EXPECT_EQ(ld<u16>(ctx(), r + 14), 0xEEEEu) << "not written";
        // The four floats land in four pairs of words, each padded with a zero: 1.5 at +20, -2.0
        // turned into 2.0 at +28, -0.0 at +32 and 4.0 at +40. They are compared as words because a
        // float comparison would take -0.0 for 0.0.
        const u32 words[8] = {0, 0x3FC00000, 0, 0x40000000, 0x80000000, 0, 0x40800000, 0};
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), r + 16 + 4 * i), words[i]) << i;
        EXPECT_EQ(ld<u32>(ctx(), r + 48), 0xEEEEEEEEu) << "not written";
    }
}

TEST_F(StageRecordsTest, StageTableAndDestructor) {
    fake({0x00139F30});
    // The count runs over 8-byte entries up to the first kind of 0, whatever the other kinds are:
    // four entries here, and none once the first is cleared.
    const u8 kinds[] = {3, 1, 2, 4, 0};
    for (u32 i = 0; i < 5; ++i) st<u8>(ctx(), StageEntry::level0_table + 8 * i, kinds[i]);
    EXPECT_EQ(run(ctx(), func_002BE060), 4u);
    st<u8>(ctx(), StageEntry::level0_table, 0);
    EXPECT_EQ(run(ctx(), func_002BE060), 0u);

    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0x10000, false}, {0xFFFF, false}};
    for (const Case& c : cases) {
        g_freed.clear();
        u32 t = mem(220);
        EXPECT_EQ(run(ctx(), func_002BDE60, t, c.flags), t);
        EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DBFF0u);
        EXPECT_EQ(ld<u32>(ctx(), t + 20), 0x004DBFF8u);
        EXPECT_EQ(ld<u32>(ctx(), t + 36), 0x004DC004u);
        EXPECT_EQ(!g_freed.empty(), c.freed) << c.flags;
    }
    // A null object comes back as null even with the freeing flag set.
    EXPECT_EQ(run(ctx(), func_002BDE60, 0u, 1u), 0u);
}

TEST_F(StageRecordsTest, ChildTaskReleasesWhatItOwns) {
    fake({0x00139F30, 0x00100430});
    // Calls through this table arrive at 0x00020000 plus the slot's offset, so slot +8 is counted
    // at 0x00020008 and slot +0x2C at 0x0002002C.
    table(0x00005000, 0x00020000);
    u32 sub = mem(64);
    st<u32>(ctx(), sub + 56, 0x00005000);
    struct Case {
        const char* what;
        bool array;
        u32 owns, a, b, c;
        u32 deletes;  // calls of slot +8
        bool keeps_a, keeps_c;
    };
    u32 obj = mem(256);
    // One object stands in for the loader, the packets and the layout. Each is deleted through a
    // table pointer at a different offset, so all three places are filled.
    for (u32 off : {8u, 28u, 176u}) st<u32>(ctx(), obj + off, 0x00005000);
    const Case cases[] = {
        {"no array, nothing owned", false, 0, obj, obj, obj, 0, true, true},
        {"+72 owned but empty", false, 2, obj, 0, obj, 0, true, true},
        {"all three owned", true, 7, obj, obj, obj, 3, false, false},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 t = mem(100);
        u32 array = mem(8);
        // The array has two entries and the first stays empty, so the walk has to pass over it and
        // still release the second through slot +0x2C.
        st<u32>(ctx(), array + 4, sub);
        if (c.array) {
            MenuScreenTask::children.set(ctx(), t, array);
            MenuScreenTask::child_count.set(ctx(), t, 2);
        }
        MenuScreenTask::owns.set(ctx(), t, c.owns);
        MenuScreenTask::loader.set(ctx(), t, c.a);
        MenuScreenTask::packets.set(ctx(), t, c.b);
        MenuScreenTask::layout.set(ctx(), t, c.c);
        // The entry is given an address 24 bytes into the task and must step back to its start,
        // which the returned t shows.
        EXPECT_EQ(run(ctx(), func_002BF8F0, t + 24, 0x10000u), t) << c.what;
        EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC040u);
        EXPECT_EQ(calls_to(0x00020008).size(), c.deletes) << c.what;
        EXPECT_EQ(calls_to(0x0002002C).size(), c.array ? 1u : 0u) << c.what;
        EXPECT_EQ(calls_to(0x00100430).size(), c.array ? 2u : 1u) << c.what;
        EXPECT_EQ(MenuScreenTask::loader.get(ctx(), t) != 0, c.keeps_a) << c.what;
        EXPECT_EQ(MenuScreenTask::packets.get(ctx(), t) != 0, (c.owns & 2) == 0) << c.what;
        EXPECT_EQ(MenuScreenTask::layout.get(ctx(), t) != 0, c.keeps_c) << c.what;
        if (c.array) {
            EXPECT_EQ(ld<u32>(ctx(), array + 4), 0u);
        }
        EXPECT_TRUE(g_freed.empty()) << "0x10000 does not free";
    }
    // The stage flow task's entry from its +20 table.
    u32 t = mem(220);
    EXPECT_EQ(run(ctx(), func_002BF900, t + 4, 1u), t);
    // The list is not cleared before this call, because the last case above has just shown it to
    // be empty.
    EXPECT_EQ(g_freed, std::vector<u32>{t});
    // The BaseObject subclass: both base levels' slot +12, then freed.
    g_calls.clear();
    g_freed.clear();
    u32 o = mem(16);
    st<u32>(ctx(), 0x004DE5E0 + 12, 0x00020100);
    st<u32>(ctx(), 0x004DE600 + 12, 0x00020104);
    fake({0x00020100, 0x00020104});
    EXPECT_EQ(run(ctx(), func_002BF820, o, 1u), o);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].address, 0x00020100u);
    EXPECT_EQ(g_calls[1].address, 0x00020104u);
    EXPECT_EQ(g_freed, std::vector<u32>{o});
}

}  // namespace
}  // namespace fe_test
