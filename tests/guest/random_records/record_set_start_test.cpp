// The start and stop of a record-built scene over fake owners, lights, actors and cues.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00195060, 0x00195060, 0x00195FA0);
GUEST_DECLARE_EU(func_00194CA0);
}  // namespace guest

namespace rr_test {
namespace {

std::vector<f32> g_holder_steps;
void fake_holder_step(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_holder_steps.push_back(ld_f(ctx, arg<1>(ctx)));
}
// A RootObject's draw-entry state: the word the test left at its +60.
void fake_entry_state(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 60));
}

class StartTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_holder_steps.clear();
        fake(0x0015C070, fake_holder_step);
        fake(0x001419B0, fake_entry_state);
        SystemObject::layout_view.set(ctx(), system_object, 0x00D00000);
        SystemObject::root_node.set(ctx(), system_object, 0x00D10000);
        st<u32>(ctx(), interrupt_dispatcher_ptr, 0x00D20000);
        st<u32>(ctx(), 0x00D20000 + 164, 0x00D28000);  // the dispatcher's vertical-blank callback array
        g_result[0x002A44B0] = 0x00D30000;  // the pad device
        st_f(ctx(), 0x004FF944, 0.25f);
        st_f(ctx(), 0x004FF948, 0.5f);
        set = new_set();
        RecordSet::keyframes.set(ctx(), set, mem(16));
        RecordSet::holder.set(ctx(), set, mem(128));
        RecordSet::timing.set(ctx(), set, mem(64));  // a timing record without windows
    }
    // An actor cue table with one actor per cue; cue i active when active[i].
    u32 actors_table(std::initializer_list<bool> active, std::initializer_list<u32> states) {
        u32 table = mem(ActorCueTable::size), cues = mem(ActorCue::size * 4);
        ActorCueTable::cues.set(ctx(), table, cues);
        u32 i = 0;
        for (bool a : active) {
            u32 actor = object(ModeManager::size, ModeManager::vtable.offset, t_actor);
            u32 root = mem(64);
            ModeManager::root.set(ctx(), actor, root);
            st<u32>(ctx(), root + 60, states.begin()[i]);
            cue_table_set_actor(ctx(), table, i, actor);
            ActorCue::slot.set(ctx(), cues + ActorCue::size * i, (u16)i);
            ActorCue::animation.set(ctx(), cues + ActorCue::size * i, a ? 0x77u : 0u);
            actors.push_back(actor);
            ++i;
        }
        ActorCueTable::count.set(ctx(), table, (s32)i);
        RecordSet::table.set(ctx(), set, table);
        return table;
    }
    void lights(std::initializer_list<u32> kinds) {
        u32 array = mem(LightRecord::size * (u32)kinds.size());
        u32 i = 0;
        for (u32 k : kinds) {
            u32 light = mem(32);
            st<u32>(ctx(), light + 16, k);
            LightRecord::light.set(ctx(), array + LightRecord::size * i++, light);
            light_objects.push_back(light);
        }
        RecordSet::lights300.set(ctx(), set, array);
        RecordSet::count300.set(ctx(), set, (u16)i);
    }
    u32 set = 0;
    std::vector<u32> actors, light_objects;
};

// The keyframe holder's fast-forward and the pad callback's absence during long starts.
TEST_F(StartTest, StartFastForwardsToItsOffset) {
    struct Case {
        f32 offset;
        bool registered;
        std::vector<f32> steps;
        bool rebuilt;
        bool callback_out;
    } cases[] = {
        {0.0f, true, {0.0f}, false, false},         {1.5f, true, {1.5f}, false, false},
        {2.0f, true, {0.0f, 0.25f, 0.5f}, true, false}, {59.9f, true, {57.9f, 0.25f, 0.5f}, true, false},
        {60.0f, true, {58.0f, 0.25f, 0.5f}, true, true}, {60.0f, false, {58.0f, 0.25f, 0.5f}, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        RecordSet::start_offset.set(ctx(), set, c.offset);
        g_result[0x002AADE0] = c.registered;
        g_calls.clear();
        run(ctx(), func_00195060, set, 0u, 0u);
        EXPECT_EQ(g_holder_steps, c.steps) << c.offset;
        EXPECT_EQ(count_of(0x0015CEB0), c.rebuilt ? 1u : 0u) << c.offset;
        EXPECT_EQ(count_of(0x002A8FB0), c.callback_out ? 1u : 0u) << c.offset;
        EXPECT_EQ(count_of(0x002A9030), c.callback_out ? 1u : 0u) << c.offset;
        if (c.offset >= 60.0f) {  // the membership test is asked of the array the dispatcher points to
            ASSERT_EQ(count_of(0x002AADE0), 1u);
            EXPECT_EQ(calls_to(0x002AADE0)[0].a[0], 0x00D28000u);
            EXPECT_EQ(calls_to(0x002AADE0)[0].a[1], 0x00D30000u + 148);
        }
        if (c.callback_out) {
            EXPECT_EQ(calls_to(0x002A8FB0)[0].a[1], 0x00D30000u + 148);
            EXPECT_EQ(calls_to(0x002A9030)[0].a[2], 0u);  // back at the front
        }
        EXPECT_EQ(count_of(0x001004B0), c.offset >= 60.0f ? 1u : 0u) << c.offset;  // the byte is freed
        EXPECT_EQ(RecordSet::clock.get(ctx(), set), c.offset / 2);  // the clock stepped by the offset
        EXPECT_EQ(calls_to(0x0019C400).size(), 0u);  // no actor cue table
        EXPECT_EQ(RecordSet::started.get(ctx(), set), 1);
    }
}

// The Japanese long start reads the dispatcher's pointer at its own address; where it stops now is
// the pad device's function just before, which that program does not have yet.
TEST_F(StartTest, JapaneseLongStartStopsAtThePadDevice) {
    use_japanese();
    RecordSet::start_offset.set(ctx(), set, 60.0f);
    EXPECT_DEATH(run(ctx(), func_00195060, set, 0u, 0u), "call to func_002A44B0, which is not built for the Japanese release");
}

// Default owners, the overlay, lights on the active cues' actors, and the order of the passes.
TEST_F(StartTest, StartBindsOwnersLightsAndActors) {
    u32 holder = mem(20), element = object(64, 8, 12), root = mem(64);
    st<u32>(ctx(), holder, element);
    st<u32>(ctx(), element + 12, root);
    RecordSet::overlay.set(ctx(), set, holder);
    lights({2, 0});
    actors_table({true, false}, {0, 0});
    g_calls.clear();
    run(ctx(), func_00195060, set, 0u, 0u);
    EXPECT_EQ(RecordSet::owner.get(ctx(), set), 0x00D10000u);
    EXPECT_EQ(RecordSet::parent.get(ctx(), set), 0x00D00000u);
    EXPECT_EQ(calls_to(slot_fn(12, 112)).at(0).a[1], 0x00D00000u + 672);
    EXPECT_EQ(calls_to(slot_fn(t_set, 8)).at(0).a[1], 0x00D10000u);
    EXPECT_EQ(calls_to(slot_fn(t_actor, 172)).at(0).a[1], 0u);  // the actors get the start's own owner
    EXPECT_EQ(count_of(0x001CA560), 2u);
    // Light 0 (kind 2) and light 1 on the active actor only; slot +148 before the first add.
    auto adds = calls_to(slot_fn(t_actor, 140));
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0].a[0], actors[0]);
    EXPECT_EQ(adds[0].a[1], light_objects[0]);
    EXPECT_EQ(adds[1].a[1], light_objects[1]);
    EXPECT_EQ(count_of(slot_fn(t_actor, 148)), 1u);
    EXPECT_EQ(order_of({slot_fn(t_actor, 148), slot_fn(t_actor, 140)}), (std::vector<u32>{0, 1, 1}));
    EXPECT_EQ(order_of({0x001568A0, slot_fn(t_actor, 172), slot_fn(t_actor, 240)}).front(), 0u);  // actors started first

    // An attached overlay element is left as it is.
    st<u32>(ctx(), root + 60, 1);
    g_calls.clear();
    run(ctx(), func_00195060, set, 0x00D40000u, 0x00D50000u);
    EXPECT_EQ(count_of(slot_fn(12, 112)), 0u);
    EXPECT_EQ(RecordSet::owner.get(ctx(), set), 0x00D40000u);
    EXPECT_EQ(calls_to(slot_fn(t_actor, 172)).at(0).a[1], 0x00D40000u);
}

// The stop: gated by the start hook; detaches only active cues' attached actors.
TEST_F(StartTest, StopTakesTheSceneDown) {
    lights({0});
    actors_table({true, true, false}, {1, 0, 1});
    RecordSet::owner.set(ctx(), set, 0x00D10000);
    RecordSet::started.set(ctx(), set, 1);
    RecordSet::list0.set(ctx(), set, 0x00D60000);
    RecordSet::object_list.set(ctx(), set, 0x00D70000);
    st<u16>(ctx(), 0x004FF8C0, 9);

    g_result[slot_fn(t_set, 64)] = 0;
    g_calls.clear();
    run(ctx(), func_00194CA0, set, 0u);
    EXPECT_EQ(RecordSet::started.get(ctx(), set), 1);
    EXPECT_EQ(g_calls.size(), 1u);

    g_result[slot_fn(t_set, 64)] = 1;
    g_calls.clear();
    run(ctx(), func_00194CA0, set, 0u);
    EXPECT_EQ(RecordSet::started.get(ctx(), set), 0);
    EXPECT_EQ(calls_to(0x0016F380).at(0).a[1], 0x00D10000u);
    auto detached = calls_to(slot_fn(t_actor, 24));
    ASSERT_EQ(detached.size(), 1u);
    EXPECT_EQ(detached[0].a[0], actors[0]);
    EXPECT_EQ(detached[0].a[1], 0x00D10000u);
    EXPECT_EQ(ModeManager::draw_mode.get(ctx(), actors[0]), 9);
    EXPECT_EQ(ModeManager::draw_mode.get(ctx(), actors[2]), 0);
    EXPECT_EQ(calls_to(0x001E50B0).at(0).a[0], actors[0]);
    auto removed = calls_to(slot_fn(t_actor, 144));  // both active cues lose the light
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[1].a[0], actors[1]);
    EXPECT_EQ(calls_to(slot_fn(t_set, 12)).at(0).a[1], 0x00D10000u);
    EXPECT_EQ(calls_to(0x003B7880).at(0).a[0], 0x00D70000u);
}

}  // namespace
}  // namespace rr_test
