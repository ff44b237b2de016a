// The holder: its five steps, the calls by id (the first track or every one), the questions,
// the deletion of the tracks, the destructor's flags, and walks over a player without tracks.
#include "tests/guest/timeline/tl_fixture.h"

namespace {

using namespace guest;
using namespace tl_test;

// Hand-built tracks: each a 2416-byte object whose target (at +628) has its own recording
// table, so that the calls of each track can be told apart.
class Holder : public TimelineTest {
protected:
    void SetUp() override {
        TimelineTest::SetUp();
        h = mem(TimelineScriptHolder::size);
        run(ctx(), func_0022C610, h, 1u);
        p = mem(TimelineTrack::size);
        TimelineScriptHolder::player.set(ctx(), h, p);
        TimelineTrack::vtable.set(ctx(), p, class_table(k_other));
        parts(p);
        g_calls.clear();
    }
    // Track i (table 2 + i) of the kind and id, appended to the list.
    u32 track(u32 i, s32 kind, s16 id) {
        u32 t = mem(TimelineSpriteTrack::size);
        u32 n = t + 80;
        TimelineNode::target.set(ctx(), n, t + 628);
        TimelineTarget::vtable.set(ctx(), t + 628, class_table(2 + i));
        TimelineNode::kind.set(ctx(), n, kind);
        TimelineNode::id.set(ctx(), n, id);
        TimelineTrack::vtable.set(ctx(), t, class_table(2 + i));
        parts(t);
        u32 tail = p + 80;
        while (TimelineNode::next.get(ctx(), tail) != 0) tail = TimelineNode::next.get(ctx(), tail);
        TimelineNode::next.set(ctx(), tail, n);
        TimelineNode::prev.set(ctx(), n, tail);
        TimelineScriptHolder::track_count.set(ctx(), h, (s16)(TimelineScriptHolder::track_count.get(ctx(), h) + 1));
        return t;
    }
    // The runner and target parts where a complete TimelineTrack has them.
    void parts(u32 t) {
        TimelineTrack::runner.set(ctx(), t, t + 636);
        TimelineRunner::target.set(ctx(), t + 636, t + 628);
    }
    u16 step() { return ld<u16>(ctx(), TimelineScriptHolder::task.get(ctx(), h)); }
    size_t calls(u32 i, u32 slot) { return slot_calls(2 + i, slot).size(); }
    u32 h = 0, p = 0;
};

TEST_F(Holder, ConstructorBuildsTheTaskBaseAndDestructorFlagsDecide) {
    EXPECT_EQ(TimelineScriptHolder::task.get(ctx(), h), h + 44);
    EXPECT_EQ(ld<u32>(ctx(), h + 44 + 56), 0x004D91A8u);
    EXPECT_EQ(ld<s32>(ctx(), h + 44 + 60), 0);
    struct Case {
        u32 flags;
        size_t task_destroyed;
        size_t freed;
    };
    for (Case k : {Case{0, 0, 0}, Case{1, 1, 1}}) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_0022C560, h, k.flags), h);
        EXPECT_EQ(count_of(0x00139F30), k.task_destroyed);
        EXPECT_EQ(g_freed.size(), k.freed);
    }
}

TEST_F(Holder, StepsLoadStartWaitAndEnd) {
    run(ctx(), func_0022C3F0, h, 0u);  // the owner's reset clears the count: tracks come after it
    track(0, 1, 0);
    track(1, 2, 1);
    run(ctx(), func_0022BFA0, h);
    EXPECT_EQ(step(), 1);
    run(ctx(), func_0022BFA0, h);  // no track reports loaded
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(calls(0, 32), 1u);
    g_result[slot_fn(3, 240)] = 1;  // the sprite track is loaded: start in the same frame
    run(ctx(), func_0022BFA0, h);
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(calls(0, 20), 1u);
    EXPECT_EQ(calls(0, 124), 0u);
    EXPECT_EQ(calls(1, 124), 1u);
    EXPECT_EQ(calls(1, 232), 1u);
    g_result[slot_fn(3, 236)] = 0x100;  // a low byte of 0 is not finished
    run(ctx(), func_0022BFA0, h);
    EXPECT_EQ(step(), 3);
    g_result[slot_fn(3, 236)] = 1;
    g_freed.clear();
    run(ctx(), func_0022BFA0, h);  // the end: tracks deleted last to first, then the player
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(calls(1, 252), 1u);
    EXPECT_EQ(calls(0, 208), 1u);
    EXPECT_EQ(TimelineScriptHolder::player.get(ctx(), h), 0u);
    EXPECT_EQ(count_of(0x00139AB0), 1u);
    EXPECT_EQ(g_freed.size(), 2u);  // the plain track and the player
}

TEST_F(Holder, CallsByIdReachTheFirstOrEveryTrack) {
    track(0, 1, 5);
    track(1, 2, 5);
    track(2, 1, 6);
    run(ctx(), func_0022BAC0, h, 5u, 9u);  // the first with the id only
    EXPECT_EQ(calls(0, 124) + calls(1, 124) + calls(2, 124), 1u);
    EXPECT_EQ(calls(0, 124), 1u);
    run(ctx(), func_0022BD20, h, 5u);  // every one with the id
    EXPECT_EQ(calls(0, 136) + calls(1, 136), 2u);
    EXPECT_EQ(calls(2, 136), 0u);
    run(ctx(), func_0022BAC0, h, (u32)-2, 9u);
    EXPECT_EQ(calls(2, 124), 1u);

    // The question with -2 stops at the first 0; with an id it passes the answer on.
    g_result[slot_fn(3, 140)] = 0;
    g_result[slot_fn(2, 140)] = 7;
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0022BB60, h, (u32)-2), 0u);
    EXPECT_EQ(calls(2, 140), 0u);
    EXPECT_EQ(run(ctx(), func_0022BB60, h, 5u), 7u);
    EXPECT_EQ(run(ctx(), func_0022BB60, h, 8u), 1u);

    // Readiness: -2, an absent id and a plain track are ready; a sprite track says its bit.
    u32 plain = ld<u32>(ctx(), p + 88) - 80;
    u32 sprite = TimelineNode::next.get(ctx(), plain + 80) - 80;
    TimelineNode::vtable.set(ctx(), plain + 80, class_table(2));  // its slot +8 answers 0
    TimelineNode::vtable.set(ctx(), sprite + 80, class_table(3));
    g_result[slot_fn(3, 8)] = 1;
    TimelineNode::id.set(ctx(), sprite + 80, 7);
    EXPECT_EQ(run(ctx(), func_0022B9A0, h, (u32)-2), 1u);
    EXPECT_EQ(run(ctx(), func_0022B9A0, h, 9u), 1u);
    EXPECT_EQ(run(ctx(), func_0022B9A0, h, 5u), 1u);
    for (u8 bit : {0, 1}) {
        TimelineSpriteTrack::picture_flags.set(ctx(), sprite, bit);
        EXPECT_EQ(run(ctx(), func_0022B9A0, h, 7u), (u32)bit);
    }
}

TEST_F(Holder, AbsentIdsAndAnEmptyPlayerEndTheWalks) {
    // No tracks: every walk ends at once, the source rectangle call for an absent id does nothing.
    run(ctx(), func_0022BF30, h);
    run(ctx(), func_0022BA40, h, 0x1234u, 3u);
    EXPECT_EQ(run(ctx(), func_0022BE50, h), 1u);
    EXPECT_EQ(g_calls.size(), 0u);
    // -2 reaches the player's own class slot +56.
    run(ctx(), func_0022BA40, h, 0x1234u, (u32)-2);
    auto c = slot_calls(k_other, 56);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].a[0], p);
    EXPECT_EQ(c[0].a[1], 0x1234u);
    // No player at all: ready.
    TimelineScriptHolder::player.set(ctx(), h, 0);
    EXPECT_EQ(run(ctx(), func_0022BE50, h), 1u);
}

}  // namespace
