// The player and tracks: creation from a block (classes, links, parents, the calls that set each
// track up), the construction displacements a sprite track goes through, and the frame steps.
#include "tests/guest/timeline/tl_fixture.h"

namespace {

using namespace guest;
using namespace tl_test;

constexpr u32 B = 0x00300000;

s32 g_displacement_seen;
// The image stage's class slot +20: notes the target displacement at that moment.
void image_stage_slot(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_displacement_seen = ld<s32>(ctx, arg<0>(ctx) + 2348);
}

class Tracks : public TimelineTest {
protected:
    u32 holder() {
        u32 h = mem(TimelineScriptHolder::size);
        run(ctx(), func_0022C610, h, 1u);
        return h;
    }
    // A runner table whose finished question and delay load are the real methods.
    void real_runner_slots(u32 r) {
        u32 table = mem(0x100);
        for (u32 off = 0; off < 0x100; off += 4) st<u32>(ctx(), table + off, slot_fn(k_runner_table, off));
        st<u32>(ctx(), table + 20, 0x0022FAA0);
        st<u32>(ctx(), table + 36, 0x0022FC20);
        TimelineRunner::vtable.set(ctx(), r, table);
    }
};

TEST_F(Tracks, CreationMakesThePlayerAndLinksTheTracksUnderTheirParents) {
    fake(slot_fn(k_image_class, 20), image_stage_slot);
    u32 h = holder();
    TimelineScriptHolder::element_word.set(ctx(), h, 0x00ABC000);
    TimelineScriptHolder::target_word.set(ctx(), h, 0x00DEF000);
    // Entry 1 shows a picture; entry 2 names itself, entry 3 a later entry.
    block(B, {{-1, {{0.0f, {{7, {}}}}, {1.0f, {}}}}, {0, {{0.0f, {{1, {0, 0}}}}, {1.0f, {{5, {1}}}}}}, {2, {}}, {4, {}}, {-1, {}}});
    run(ctx(), func_0022B8A0, B);
    g_calls.clear();
    run(ctx(), func_0022C190, h, B);

    std::vector<u32> sizes;
    for (const Call& c : calls_to(0x00100670)) sizes.push_back(c.a[0]);
    EXPECT_EQ(sizes, (std::vector<u32>{672, 672, 2416, 672, 672, 672}));
    u32 p = TimelineScriptHolder::player.get(ctx(), h);
    EXPECT_EQ(TimelineTrack::id.get(ctx(), p), -2);
    EXPECT_EQ(TimelineScriptHolder::track_count.get(ctx(), h), 5);

    std::vector<u32> nodes;
    for (u32 n = TimelineTrack::first_node.get(ctx(), p), prev = p + 80; n != 0; prev = n, n = TimelineNode::next.get(ctx(), n)) {
        EXPECT_EQ(TimelineNode::prev.get(ctx(), n), prev);
        EXPECT_EQ(TimelineNode::id.get(ctx(), n), (s16)nodes.size());
        nodes.push_back(n);
    }
    ASSERT_EQ(nodes.size(), 5u);
    const u32 parents[] = {p + 80, nodes[0], nodes[2], 0, p + 80};
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(TimelineNode::parent.get(ctx(), nodes[i]), parents[i]) << i;
    EXPECT_EQ(TimelineNode::parent_id.get(ctx(), nodes[3]), 4);

    // The sprite track is complete: its own tables, displacements 0, the holder's word.
    u32 s = nodes[1] - 80;
    EXPECT_EQ(TimelineTrack::vtable.get(ctx(), s), 0x004D96B0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 2344), 0x004D97E8u);
    EXPECT_EQ(ld<s32>(ctx(), s + 2348), 0);
    EXPECT_EQ(ld<s32>(ctx(), s + 2404), 0);
    EXPECT_EQ(TimelineSpriteTrack::owner_word.get(ctx(), s), 0x00ABC000u);
    EXPECT_EQ(slot_calls(k_image_class, 20).size(), 1u);
    EXPECT_EQ(g_displacement_seen, -200);  // the image stage's slot reached the part being built
    // A plain track: its target at +628 with displacement 0, its runner at +636.
    u32 t = nodes[0] - 80;
    EXPECT_EQ(TimelineNode::target.get(ctx(), nodes[0]), t + 628);
    EXPECT_EQ(ld<s32>(ctx(), t + 632), 0);
    EXPECT_EQ(TimelineTrack::runner.get(ctx(), t), t + 636);

    // Each track was set up through its target: event count, event array, the holder's word.
    auto counts = slot_calls(k_track_target, 164);
    ASSERT_EQ(counts.size(), 4u);  // the sprite track's target has its own table
    EXPECT_EQ(counts[0].a[0], t + 628);
    EXPECT_EQ(counts[0].a[1], 2u);
    EXPECT_EQ(slot_calls(k_track_target, 44)[0].a[1], ld<u32>(ctx(), B + 16) + 8);
    EXPECT_EQ(slot_calls(k_sprite_target, 52)[0].a[1], 0x00DEF000u);
    EXPECT_EQ(slot_calls(k_sprite_target, 48).size(), 1u);
}

TEST_F(Tracks, FailedAllocationEndsThroughTheFatalDump) {
    u32 h = holder();
    block(B, {{-1, {}}});
    run(ctx(), func_0022B8A0, B);
    g_fail_bytes = 672;
    EXPECT_DEATH(run(ctx(), func_0022C190, h, B), "672 bytes");
}

TEST_F(Tracks, StepHoldsADelayOfZeroAFrameAndKeepsTheOvershoot) {
    block(B, {{-1, {{0.5f, {{7, {}}}}, {1.5f, {}}}}});
    run(ctx(), func_0022B8A0, B);
    u32 t = mem(TimelineTrack::size);
    run(ctx(), func_0022EDE0, t, 1u);
    u32 r = TimelineTrack::runner.get(ctx(), t);
    real_runner_slots(r);
    TimelineRunner::events.set(ctx(), r, ld<u32>(ctx(), B + 16) + 8);
    TimelineRunner::flags.set(ctx(), r, 3);
    TimelineRunner::start_delay.set(ctx(), r, 0.0f);
    TimelineRunner::time_left.set(ctx(), r, 0.5f);
    g_calls.clear();

    run(ctx(), func_0022EAE0, t);  // waiting: the delay of 0 holds for this frame
    EXPECT_EQ(TimelineRunner::start_delay.get(ctx(), r), -1.0f);
    EXPECT_EQ(count_of(0x001F1AB0), 0u);

    run(ctx(), func_0022EAE0, t);  // 0.5 - 1 = -0.5; event 0 fires; 1.5 loaded, -0.5 kept: 1.0
    EXPECT_EQ(TimelineRunner::time_left.get(ctx(), r), 1.0f);
    EXPECT_EQ(TimelineRunner::event_index.get(ctx(), r), 1);
    EXPECT_EQ(slot_calls(k_track_target, 124).size(), 1u);
    auto steps = calls_to(0x001F1AB0);
    ASSERT_EQ(steps.size(), 7u);
    const u32 curves[] = {0, 144, 224, 304, 384, 464, 544};
    for (u32 i = 0; i < 7; ++i) {
        EXPECT_EQ(steps[i].a[0], t + curves[i]);
        EXPECT_EQ(steps[i].f[0], 1.0f);
    }

    // Finished (bit 3): nothing moves.
    TimelineRunner::flags.set(ctx(), r, 3 | 8);
    g_calls.clear();
    run(ctx(), func_0022EAE0, t);
    EXPECT_EQ(count_of(0x001F1AB0), 0u);
}

TEST_F(Tracks, SpriteStepUpdatesALoadedPictureEvenWhenStopped) {
    u32 t = mem(TimelineSpriteTrack::size);
    u32 r = mem(32);
    real_runner_slots(r);
    TimelineTrack::runner.set(ctx(), t, r);
    TimelineTrack::vtable.set(ctx(), t, class_table(k_sprite_class));
    for (u8 picture : {0, 1}) {
        TimelineSpriteTrack::picture_flags.set(ctx(), t, picture);
        g_calls.clear();
        run(ctx(), func_0022E000, t);
        EXPECT_EQ(slot_calls(k_sprite_class, 48).size(), picture);
        EXPECT_EQ(count_of(0x001F1AB0), 0u);
    }
}

TEST_F(Tracks, DestructorFlagsDecideTheBasesAndTheMemory) {
    struct Case {
        u32 flags;
        bool bases;
        bool freed;
    };
    for (Case k : {Case{0, false, false}, Case{1, true, true}, Case{0xFFFFFFFF, true, false}}) {
        u32 t = mem(TimelineTrack::size);
        run(ctx(), func_0022EDE0, t, 1u);
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_0022EC80, t, k.flags), t);
        EXPECT_EQ(ld<u32>(ctx(), t + 664), k.bases ? 0x004D9BC0u : 0x004D9B70u) << k.flags;
        EXPECT_EQ(g_freed.size(), k.freed ? 1u : 0u) << k.flags;
    }
}

}  // namespace
