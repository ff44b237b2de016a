// The play step of a record-built scene: the first step, the busy answer, the cue cases over a
// fake jump table and the animated elements' part emission.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00195FE0, 0x00195FE0, 0x00196FD0);
}  // namespace guest

namespace rr_test {
namespace {

constexpr u32 t_effect = 13;

// The keyframe holder's step sees the step after the scene clock's.
std::vector<f32> g_clock_steps;
void fake_holder_step(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_clock_steps.push_back(ld_f(ctx, arg<1>(ctx)));
    ret_f(ctx, ld_f(ctx, arg<1>(ctx)));
}
struct Placed {
    f32 x, y, z;
};
std::vector<Placed> g_placed;
void fake_effect_matrix(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 m = arg<1>(ctx);
    g_placed.push_back({ld_f(ctx, m + 48), ld_f(ctx, m + 52), ld_f(ctx, m + 56)});
}

class PlayTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_clock_steps.clear();
        g_placed.clear();
        fake(0x0015C070, fake_holder_step);
        fake(slot_fn(t_effect, 116), fake_effect_matrix);
        st<u32>(ctx(), random_mag01 + 4, 0x9908B0DFu);
        st<s32>(ctx(), random_index, 625);
        for (u32 k = 0; k < 12; ++k) st<u16>(ctx(), 0x004FF910 + 4 * k, (u16)(900 + k));
        st<u16>(ctx(), 0x004FF908, 950);
        // Kinds 0 to 7 take the case entries in order; kinds 8 to 13 the last.
        static const u32 cases[8] = {0x608, 0x8B0, 0x9D8, 0xAF0, 0xC08, 0xD20, 0xF60, 0x10C8};
        for (u32 k = 0; k < 14; ++k) st<u32>(ctx(), 0x004957F0 + 4 * k, 0x00195FE0 + cases[k < 8 ? k : 7]);
        effect = object(160, 144, t_effect);
        g_result[0x0016F600] = 1;
        g_result[0x0016F410] = effect;
        set = new_set();
        RecordSet::first_step.set(ctx(), set, 0);
        RecordSet::list0.set(ctx(), set, object(72, 12, t_list));
    }
    // Cue elements of the given kinds, without track cursors; one linked object each.
    u32 cues(std::initializer_list<u16> kinds) {
        u32 n = (u32)kinds.size(), array = mem(RecordElement::size_linked * n), i = 0;
        for (u16 k : kinds) {
            u32 e = array + RecordElement::size_linked * i++;
            RecordElement::kind.set(ctx(), e, k);
            RecordElement::linked.set(ctx(), e, object(64, 56, 14));
        }
        RecordSet::cues.set(ctx(), set, array);
        RecordSet::count_cues.set(ctx(), set, (u16)n);
        return array;
    }
    u32 step(f32 s) { return run(ctx(), func_00195FE0, set, s); }
    // The ids of the effects spawned, in order.
    std::vector<u32> spawned() {
        std::vector<u32> out;
        for (const Call& c : calls_to(0x0016F410)) out.push_back(c.a[1]);
        return out;
    }
    u32 set = 0, effect = 0;
};

TEST_F(PlayTest, FirstStepPlaysZeroAndResetsTheTreeRecords) {
    RecordSet::first_step.set(ctx(), set, 1);
    RecordSet::holder.set(ctx(), set, mem(128));
    for (u32 r : {0x005239A0u, 0x005239F8u}) st<u32>(ctx(), r + 16, 5), st<u8>(ctx(), r + 32, 1), st_f(ctx(), r + 20, 3.0f);
    EXPECT_EQ(step(3.0f), 0u);
    EXPECT_EQ(step(3.0f), 0u);
    EXPECT_EQ(g_clock_steps, (std::vector<f32>{0.0f, 3.0f}));
    EXPECT_EQ(RecordSet::first_step.get(ctx(), set), 0);
    for (u32 r : {0x005239A0u, 0x005239F8u}) {
        EXPECT_EQ(ld<u32>(ctx(), r + 16), 0u);
        EXPECT_EQ(ld<u8>(ctx(), r + 32), 0u);
        EXPECT_EQ(ld_f(ctx(), r + 20), 1.0f);
    }
}

// Whatever part still runs keeps the answer at 1.
TEST_F(PlayTest, AnswersBusyWhileAnyPartRuns) {
    struct Case {
        const char* name;
        f32 length, time;  // the keyframe holder's
        u32 actors_busy, keys_busy;
        u32 want;
    } cases[] = {
        {"all finished", 10.0f, 10.0f, 0, 0, 0}, {"keyframes left", 10.0f, 5.0f, 0, 0, 1},
        {"actors busy", 0.0f, 0.0f, 2, 0, 1},     {"key tracks busy", 0.0f, 0.0f, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        u32 holder = mem(128), data = mem(16);
        st<u32>(ctx(), holder + 64, data);
        st_f(ctx(), data + 4, c.length);
        st_f(ctx(), holder + 112, c.time);
        RecordSet::holder.set(ctx(), set, holder);
        // One active cue whose actor's update answers 0 while it is busy.
        u32 table = mem(ActorCueTable::size), cue = mem(ActorCue::size);
        ActorCueTable::cues.set(ctx(), table, cue);
        ActorCueTable::count.set(ctx(), table, 1);
        ActorCue::animation.set(ctx(), cue, 1);
        cue_table_set_actor(ctx(), table, 0, object(ModeManager::size, 276, t_actor));
        RecordSet::table.set(ctx(), set, table);
        g_result[slot_fn(t_actor, 240)] = c.actors_busy ? 0 : 1;
        if (c.keys_busy) {
            // A key-track cursor without a track, with a key left: stepped, so running.
            u32 cursor = mem(KeyTrackCursor::size);
            KeyTrackCursor::count.set(ctx(), cursor, 1);
            RecordSet::keys.set(ctx(), set, cursor);
            RecordSet::count_keys.set(ctx(), set, 1);
        }
        EXPECT_EQ(step(1.0f), c.want) << c.name;
    }
}

// Cue elements without a track cursor are on every frame: a continuous case spawns each frame,
// the once-per-activation case once, a keeping case once; a kind above 13 never spawns.
TEST_F(PlayTest, CueCasesSpawnByKind) {
    u32 array = cues({0, 1, 5, 14});
    for (int i = 0; i < 3; ++i) step(1.0f);  // no poll: test
    EXPECT_EQ(spawned(), (std::vector<u32>{900, 902, 910, 900, 900}));
    EXPECT_EQ(RecordElement::effect.get(ctx(), array + 2 * RecordElement::size_linked), effect);
    EXPECT_EQ(count_of(slot_fn(14, 16)), 12u);  // every linked object stepped, kind 14's too
    // The cues' placement is the identity here (their players have no AnimationSet): the
    // scatter keeps x and z within 6 of the origin and y at 0; the once case lowers y.
    ASSERT_EQ(g_placed.size(), 4u);
    u32 scattered = 0;
    for (const Placed& p : g_placed) {
        if (p.y != 0.0f) {
            EXPECT_FLOAT_EQ(p.y, -0.01f);
            EXPECT_EQ(p.x, 0.0f);
            continue;
        }
        ++scattered;
        EXPECT_GE(p.x, -6.0f);
        EXPECT_LE(p.x, 6.0f);
        EXPECT_GE(p.z, -6.0f);
        EXPECT_LE(p.z, 6.0f);
        EXPECT_TRUE(p.x != 0.0f || p.z != 0.0f);
    }
    EXPECT_EQ(scattered, 3u);
    // The keeping case gave its aim vector once.
    u32 aims = 0;
    for (const Call& c : calls_to(slot_fn(t_effect, 104))) aims += c.a[1] == 9;
    EXPECT_EQ(aims, 1u);
}

// A cue whose track goes off clears its fired bit and releases its kept effect.
TEST_F(PlayTest, CueOffReleasesItsEffect) {
    u32 array = cues({1, 6});
    u32 cursor = mem(48);
    for (u32 i = 0; i < 2; ++i) RecordElement::cursor.set(ctx(), array + RecordElement::size_linked * i, cursor);
    g_result[0x001B8A80] = 1;
    step(1.0f);
    step(1.0f);
    EXPECT_EQ(spawned(), (std::vector<u32>{902, 6 + 27}));
    u32 keeper = array + RecordElement::size_linked;
    EXPECT_EQ(RecordElement::effect.get(ctx(), keeper), effect);
    g_result[0x001B8A80] = 0;
    g_calls.clear();
    step(1.0f);
    auto released = calls_to(0x0016F2F0);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].a[1], 6u + 27);
    EXPECT_EQ(released[1].a[1], 6u + 695);
    EXPECT_EQ(RecordElement::effect.get(ctx(), keeper), 0u);
    EXPECT_EQ(RecordElement::attributes.get(ctx(), array) & RecordElement::fired, 0);
    g_result[0x001B8A80] = 1;
    g_calls.clear();
    step(1.0f);
    EXPECT_EQ(spawned(), (std::vector<u32>{902, 6 + 27}));  // both fire again
}

// Flagged animated elements emit at one part per frame, walking to the AnimationSet's count.
TEST_F(PlayTest, AnimatedElementsWalkTheirParts) {
    struct Case {
        u32 channels;  // 0: no AnimationSet
        bool list;
        std::vector<u32> parts;
    } cases[] = {{3, true, {1, 2, 1, 2}}, {0, true, {1, 1, 1, 1}}, {3, false, {}}};
    for (const Case& c : cases) {
        SetUp();
        if (!c.list) RecordSet::list0.set(ctx(), set, 0);
        u32 e = mem(RecordElement::size_animated), v = object(1024, 276, t_animated), parts = mem(16);
        st<u32>(ctx(), v + 900, parts);
        RecordElement::animated_visual.set(ctx(), e, v);
        RecordElement::attributes.set(ctx(), e, 0x10);
        RecordElement::part.set(ctx(), e, 1);
        RecordElement::link.set(ctx(), e, 4);
        if (c.channels != 0) {
            u32 anim = mem(AnimationSet::size_of);
            AnimationSet::entry_count.set(ctx(), anim, (u16)c.channels);
            RecordElement::animation.set(ctx(), e, anim);
        }
        RecordSet::animated.set(ctx(), set, e);
        RecordSet::count_animated.set(ctx(), set, 1);
        g_result[slot_fn(t_animated, 132)] = 1;
        for (int i = 0; i < 4; ++i) step(1.0f);  // no poll: test
        std::vector<u32> got;
        for (const Call& call : calls_to(0x0016F410)) {
            EXPECT_EQ(call.a[1], 950u);
            got.push_back((call.a[2] - parts) / 288);
        }
        EXPECT_EQ(got, c.parts) << c.channels;
        EXPECT_EQ(count_of(0x001E5A70), c.parts.size());
    }
}

}  // namespace
}  // namespace rr_test
