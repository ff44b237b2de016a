// Actor binding, the actor cue table and the cue playback over fake actors and a synthetic
// package.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0019B510);
GUEST_DECLARE_EU(func_0019B7C0);
GUEST_DECLARE_EU(func_0019B8D0);
GUEST_DECLARE_EU(func_0019BB80);
GUEST_DECLARE_EU(func_0019BC40);
GUEST_DECLARE_EU(func_0019BF20);
GUEST_DECLARE_EU(func_0019C020);
GUEST_DECLARE_EU(func_0019C400);
GUEST_DECLARE_EU(func_0019C750);
GUEST_DECLARE_EU(func_0019C7B0);
GUEST_DECLARE_EU(func_0019C880);
GUEST_DECLARE_EU(func_0019CAD0);
GUEST_DECLARE_EU(func_0019CCC0);
GUEST_DECLARE_EU(func_0019CEF0);
GUEST_DECLARE_EU(func_0019D190);
GUEST_DECLARE_EU(func_0019D1F0);
}  // namespace guest

namespace rr_test {
namespace {

// A new ModeManager: zeroed, with the recording actor table; slot +180 gives it its kind.
void fake_manager(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    memset(g_ram + arg<0>(ctx), 0, ModeManager::size);
    ModeManager::vtable.set(ctx, arg<0>(ctx), class_table(t_actor));
}
void fake_take_kind(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    ModeManager::id.set(ctx, arg<0>(ctx), (u16)(arg<1>(ctx) & 0xFF));
}
// A new AnimationSet: its table is recording table 1.
void fake_animation_set(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    AnimationSet::vtable.set(ctx, arg<0>(ctx), class_table(1));
}
// The n-th record of a type in the synthetic package's view.
void fake_record_of_type(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 view = arg<0>(ctx), type = arg<1>(ctx), n = arg<2>(ctx);
    for (u32 i = 0; i < ResourcePackage::count.get(ctx, view); ++i) {
        if (ld<u16>(ctx, ResourcePackage::types.get(ctx, view) + 2 * i) != type) continue;
        if (n-- == 0) return ret(ctx, ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * i));
    }
    ret(ctx, 0);
}

class ActorTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        fake(0x001E7F50, fake_manager);
        fake(slot_fn(t_actor, 180), fake_take_kind);
        fake(0x001568A0, fake_record_of_type);
        fake(0x001559F0, fake_animation_set);
        class_slots(ActorCueTable::vt_table, 4);
        table = mem(ActorCueTable::size);
        run(ctx(), func_0019D1F0, table);
        run(ctx(), func_0019D190, table);
    }
    u32 actor(u16 id, u32 slot, bool owned, u32 word924 = 0) {
        u32 a = object(ModeManager::size, 276, t_actor);
        ModeManager::id.set(ctx(), a, id);
        ModeManagerBase::variant.set(ctx(), a, word924);
        ModeManager::root.set(ctx(), a, mem(64));
        cue_table_set_actor(ctx(), table, slot, a);
        cue_table_set_owned(ctx(), table, slot, owned);
        return a;
    }
    s32 find_or_make(u32 key, u32 view = 0) {
        u32 word = mem(4);
        st<u32>(ctx(), word, key);
        return (s32)run(ctx(), func_0019BC40, table, word, 0x5151u, view);
    }
    // A set whose view holds the records.
    u32 view_of(const std::vector<Record>& records) {
        u32 set = new_set();
        u32 data = package(records);
        u32 n = ld<u32>(ctx(), data);
        ResourcePackage::offsets.set(ctx(), set, data + 16);
        ResourcePackage::base.set(ctx(), set, data);
        ResourcePackage::types.set(ctx(), set, data + 16 + 4 * (n + 1));
        ResourcePackage::count.set(ctx(), set, (u16)n);
        return set;
    }
    u32 table = 0;
};

TEST_F(ActorTest, SearchByKindAndInstance) {
    actor(5, 2, false);
    actor(7, 3, false);
    actor(5, 6, false);
    struct Case {
        u32 key;
        s32 slot;
    } cases[] = {{0x0005, 2}, {0x0105, 6}, {0x0205, -1}, {0x0007, 3}, {0x0009, -1}, {0x1207, 3}};
    for (const Case& c : cases) {
        if (c.key == 0x1207) continue;  // instance 0x12 of kind 7: none
        EXPECT_EQ((s32)run(ctx(), func_0019C750, table, c.key), c.slot) << std::hex << c.key;
    }
    EXPECT_EQ((s32)run(ctx(), func_0019C750, table, 0x1207u), -1);
}

TEST_F(ActorTest, FindOrCreateTheActorOfAKind) {
    u32 view = view_of({{3004, fields(16, {{14, 5}})}});
    st<u16>(ctx(), 0x004FF8C8, 0x33);  // selector 5's draw mode
    s32 first = find_or_make(4, view);
    s32 again = find_or_make(4, view);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(count_of(0x001E7F50), 1u);
    u32 a = cue_table_actor(ctx(), table, 0);
    EXPECT_EQ(cue_table_owned(ctx(), table, 0), 1);
    EXPECT_EQ(ModeManager::context.get(ctx(), a), 0x5151u);
    EXPECT_EQ(ModeManagerBase::no_requests.get(ctx(), a), 1);
    EXPECT_EQ(ModeManager::draw_mode.get(ctx(), a), 0x33);
    EXPECT_EQ(calls_to(0x001E5250).at(0).a[0], a);
    // Instance 1 of the kind makes a second actor.
    EXPECT_EQ(find_or_make(0x0104), 1);
    EXPECT_EQ(count_of(0x001E7F50), 2u);
    // An owned actor that has been used (word +924) is replaced; a lent one is reused.
    ModeManagerBase::variant.set(ctx(), a, 1);
    g_calls.clear();
    EXPECT_EQ(find_or_make(4), 0);
    EXPECT_EQ(calls_to(slot_fn(t_actor, 8)).at(0).a[0], a);
    EXPECT_NE(cue_table_actor(ctx(), table, 0), a);
    u32 lent = actor(9, 5, false, 1);
    EXPECT_EQ(find_or_make(9), 5);
    EXPECT_EQ(cue_table_actor(ctx(), table, 5), lent);
}

// A thirteenth actor is not placed: the one made for it is deleted; a full table takes no actor
// handed in.
TEST_F(ActorTest, FullTable) {
    for (u32 i = 0; i < 12; ++i) actor((u16)(20 + i), i, true);
    g_calls.clear();
    EXPECT_EQ(find_or_make(40), -1);
    EXPECT_EQ(count_of(0x001E7F50), 1u);
    EXPECT_EQ(count_of(slot_fn(t_actor, 8)), 1u);
    u32 extra = object(ModeManager::size, 276, t_actor);
    EXPECT_EQ((s32)run(ctx(), func_0019BF20, table, extra, 0u), -1);
    for (u32 i = 0; i < 12; ++i) EXPECT_NE(cue_table_actor(ctx(), table, i), extra);
}

TEST_F(ActorTest, HandInCopyAndMerge) {
    // Hand-in: not owned; the colour record applied when asked and present.
    u32 holder = SystemObject::text_holder.get(ctx(), system_object);
    st<u32>(ctx(), holder + 48, 0x00DA0000);
    EXPECT_EQ((s32)run(ctx(), func_0019BF20, table, 0u, 1u), 0);  // null: only the first empty slot
    u32 given = object(ModeManager::size, 276, t_actor);
    ModeManager::render_member.set(ctx(), given, 0x00DB0000);
    EXPECT_EQ((s32)run(ctx(), func_0019BF20, table, given, 1u), 0);
    EXPECT_EQ(cue_table_owned(ctx(), table, 0), 0);
    EXPECT_EQ(calls_to(0x002B7C20).at(0).a[1], 0x00DA0000u);
    EXPECT_EQ(calls_to(0x001E5210).at(0).a[1], 0x00DA0000u);

    // Copy: packed into the first slots, none owned, no cues.
    run(ctx(), func_0019D190, table);
    u32 x = actor(1, 3, true), y = actor(2, 7, true);
    u32 copy = run(ctx(), func_0019B7C0, table);
    EXPECT_EQ(cue_table_actor(ctx(), copy, 0), x);
    EXPECT_EQ(cue_table_actor(ctx(), copy, 1), y);
    EXPECT_EQ(cue_table_owned(ctx(), copy, 0) + cue_table_owned(ctx(), copy, 1), 0);
    EXPECT_EQ(ActorCueTable::count.get(ctx(), copy) + (s32)ActorCueTable::cues.get(ctx(), copy), 0);
    EXPECT_EQ(ActorCueTable::vtable.get(ctx(), copy), ActorCueTable::vt_table);

    // Merge B {2, 3} into A {1, 2 (owned)}.
    run(ctx(), func_0019D190, table);
    u32 a1 = actor(1, 0, true), a2 = actor(2, 1, true);
    u32 b = table;
    table = mem(ActorCueTable::size);
    run(ctx(), func_0019D190, table);
    u32 b2 = actor(2, 0, true), b3 = actor(3, 1, true);
    u32 a = b;
    b = table;
    g_calls.clear();
    run(ctx(), func_0019B510, a, b);
    EXPECT_EQ(calls_to(slot_fn(t_actor, 8)).at(0).a[0], a1);  // kind 1 gone from A, deleted
    EXPECT_EQ(cue_table_actor(ctx(), a, 1), a2);
    EXPECT_EQ(cue_table_actor(ctx(), a, 0), b3);  // the first empty slot
    EXPECT_EQ(cue_table_owned(ctx(), a, 0), 1);
    EXPECT_EQ(cue_table_owned(ctx(), b, 1), 0);
    EXPECT_EQ(cue_table_actor(ctx(), b, 1), b3);  // B keeps the pointer
    EXPECT_EQ(cue_table_actor(ctx(), b, 0), b2);
    EXPECT_EQ(cue_table_owned(ctx(), b, 0), 1);
}

TEST_F(ActorTest, CueArrayAndCueFill) {
    for (bool refused : {false, true}) {
        SetUp();
        g_fail_bytes = refused ? 3 * 32 + 16 : 0;
        run(ctx(), func_0019BB80, table, 3u);
        EXPECT_EQ(ActorCueTable::count.get(ctx(), table), refused ? 0 : 3);
        EXPECT_EQ(ActorCueTable::cues.get(ctx(), table) == 0, refused);
    }
    // Cue 1 of kind 4: its animation, the 700 and 900 cursors in the words the guest data names.
    st<u32>(ctx(), 0x004FF8D8, 2);
    st<u32>(ctx(), 0x004FF8DC, 0);
    u32 view = view_of({{704, fields(16, {})}, {904, fields(16, {})}, {3004, fields(16, {})}, {968, fields(16, {})}});
    u32 a = actor(4, 3, true);
    g_result[0x001E79E0] = 0;  // the actor is ready
    u32 n = mem(4), slot = mem(4), data = mem(64);
    st<u32>(ctx(), n, 1);
    st<u32>(ctx(), slot, 3);
    run(ctx(), func_0019B8D0, table, n, slot, data, view, 4u);
    u32 cue = ActorCueTable::cues.get(ctx(), table) + 32;
    EXPECT_EQ(ActorCue::slot.get(ctx(), cue), 3);
    EXPECT_NE(ActorCue::animation.get(ctx(), cue), 0u);
    EXPECT_EQ(calls_to(0x00151A40).at(0).a[0], a);
    EXPECT_EQ(ActorCue::started.get(ctx(), cue), 1);
    auto binds = calls_to(0x001B8C20);
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].a[0], ld<u32>(ctx(), cue + ActorCue::cursors + 8));  // index 2: the 700 track
    EXPECT_EQ(binds[1].a[0], ld<u32>(ctx(), cue + ActorCue::cursors));      // index 0: the 900 track
    EXPECT_NE(ActorCue::key_record.get(ctx(), cue), 0u);
    // A kind above 63 gets no 700 cursor; a slot of -1 reads no actor.
    u32 cue2 = ActorCueTable::cues.get(ctx(), table) + 64;
    st<u32>(ctx(), n, 2);
    st<u32>(ctx(), slot, 0xFFFFFFFFu);
    g_calls.clear();
    run(ctx(), func_0019B8D0, table, n, slot, data, view, 68u);
    EXPECT_EQ(count_of(0x001B8C20), 1u);
    EXPECT_EQ(count_of(0x00151A40), 0u);
    EXPECT_EQ(ActorCue::started.get(ctx(), cue2), 0);
}

TEST_F(ActorTest, BuildStartAndRelease) {
    // Two cues of kind 2 and one of kind 5 (an empty entry), with actor data records for kind 2.
    std::vector<Record> records = {{10 + 2, fields(32, {})}, {4002, fields(16, {})}, {10 + 5, {}}, {10 + 2, fields(32, {})},
                                   {4002, fields(16, {})},   {9, fields(16, {})},    {3002, fields(32, {{4, 1}, {8, 0}})}};
    st<u32>(ctx(), ld<u32>(ctx(), system_object) + 48, 0);
    u32 data = package(records);
    g_result[0x001E79E0] = 1;  // the actors are not ready yet
    run(ctx(), func_0019CCC0, table, data, 0x5151u);
    ASSERT_EQ(ActorCueTable::count.get(ctx(), table), 3);
    u32 cues = ActorCueTable::cues.get(ctx(), table);
    EXPECT_EQ(ActorCue::slot.get(ctx(), cues), 0);
    EXPECT_EQ(ActorCue::slot.get(ctx(), cues + 32), 1);
    EXPECT_EQ(ActorCue::slot.get(ctx(), cues + 64), 0);
    EXPECT_EQ(ActorCue::animation.get(ctx(), cues + 32), 0u);  // the empty entry
    EXPECT_NE(ActorCue::animation.get(ctx(), cues + 64), 0u);
    EXPECT_EQ(count_of(0x001E7F50), 2u);
    EXPECT_EQ(count_of(0x001575C0), 1u);

    // The start: kind 2's actor sees its data records once per cue; the display resource too.
    u32 view = view_of(records);
    g_calls.clear();
    run(ctx(), func_0019CAD0, table, view);
    auto given = calls_to(slot_fn(t_actor, 224));
    ASSERT_EQ(given.size(), 2u + 2);  // two records for each of kind 2's two cues
    EXPECT_EQ(given[1].a[2], 1u);
    EXPECT_EQ(count_of(0x00158220), 3u);

    // The release clears every key's fired bit and frees the array.
    u32 key = ActorCue::key_record.get(ctx(), cues);
    ASSERT_NE(key, 0u);
    st<u32>(ctx(), key + 16, CueKeyRecord::fired | CueKeyRecord::event_key);
    g_calls.clear();
    run(ctx(), func_0019CEF0, table);
    EXPECT_EQ(ld<u32>(ctx(), key + 16), CueKeyRecord::event_key);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], cues - 16);
    EXPECT_EQ(ActorCueTable::count.get(ctx(), table) + (s32)ActorCueTable::cues.get(ctx(), table), 0);
    EXPECT_EQ(count_of(slot_fn(1, 8)), 2u);  // the two animation sets deleted
    EXPECT_NE(cue_table_actor(ctx(), table, 0), 0u);  // actors stay without record flag bit 31
}

// Record flag bit 31 takes the actor out of its slot, deleting it only when owned.
TEST_F(ActorTest, ReleaseTakesActorsOut) {
    for (bool owned : {false, true}) {
        SetUp();
        u32 a = actor(3, 4, owned);
        run(ctx(), func_0019BB80, table, 1u);
        u32 cue = ActorCueTable::cues.get(ctx(), table), record = mem(32);
        ActorCue::slot.set(ctx(), cue, 4);
        ActorCue::key_record.set(ctx(), cue, record);
        st<u32>(ctx(), record + 8, 0x80000004u);
        g_calls.clear();
        run(ctx(), func_0019CEF0, table);
        EXPECT_EQ(cue_table_actor(ctx(), table, 4), 0u);
        EXPECT_EQ(count_of(slot_fn(t_actor, 8)), owned ? 1u : 0u);
        EXPECT_EQ(count_of(0x001E5060), 0u);  // bit 2 only without bit 31
        (void)a;
    }
}

class CueTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        a = actor(1, 0, true);
        run(ctx(), func_0019BB80, table, 1u);
        cue = ActorCueTable::cues.get(ctx(), table);
        ActorCue::animation.set(ctx(), cue, 0x77);
        record = mem(64);
        ActorCue::key_record.set(ctx(), cue, record);
        // Keys: 10 state (value 1, code 2), 20 event 300, 30 state (value 2, code 3).
        key(0, CueKeyRecord::state_key | 0x200 | 1, 10);
        key(1, CueKeyRecord::event_key | (300u << 12), 20);
        key(2, CueKeyRecord::state_key | 0x300 | 2, 30);
        st<s32>(ctx(), record + 4, 3);
        // State values 0 to 10 take the case entries in order, the last ones repeated.
        static const u32 cases[8] = {0x174, 0x180, 0x188, 0x190, 0x198, 0x1A0, 0x1A8, 0x1B0};
        for (u32 v = 0; v <= 10; ++v) st<u32>(ctx(), 0x00495870 + 4 * v, 0x0019C880 + cases[v < 8 ? v : 7]);
        fake(0x0015C8D0, fake_current_key);
        g_result[slot_fn(t_actor, 240)] = 1;
    }
    void key(u32 i, u32 word, u16 end) {
        st<u32>(ctx(), record + 16 + 8 * i, word);
        st<u16>(ctx(), record + 16 + 8 * i + 4, end);
    }
    // The first key whose end is greater than the time, else the last.
    static void fake_current_key(GuestContext* ctx, u32 entry) {
        recording_fake(ctx, entry);
        u32 keys = arg<0>(ctx);
        s32 n = ld<s32>(ctx, arg<1>(ctx));
        f32 t = ld_f(ctx, arg<2>(ctx));
        for (s32 i = 0; i < n; ++i)
            if ((f32)ld<u16>(ctx, keys + 8 * (u32)i + 4) > t) return ret(ctx, keys + 8 * (u32)i);
        ret(ctx, keys + 8 * (u32)(n - 1));
    }
    u32 cue_step(f32 s) {
        u32 p = mem(4);
        st_f(ctx(), p, s);
        return run(ctx(), func_0019C880, cue, p, a);
    }
    u32 a = 0, cue = 0, record = 0;
};

// The state key in effect and the event reported once as the cue time passes the keys.
TEST_F(CueTest, CueStepStatesAndEvents) {
    struct Step {
        f32 s;
        f32 time;
        u32 code, value, event;
    } steps[] = {{10.0f, 5.0f, 2, 1, 0}, {10.0f, 10.0f, 2, 1, 300}, {2.0f, 11.0f, 3, 2, 0}, {20.0f, 21.0f, 3, 2, 0},
                 {30.0f, 36.0f, 3, 2, 0}};
    for (const Step& s : steps) {
        g_calls.clear();
        EXPECT_EQ(cue_step(s.s), s.event) << s.time;
        EXPECT_EQ(ActorCue::time.get(ctx(), cue), s.time);
        EXPECT_EQ(calls_to(0x00158340).at(0).a[1], s.code) << s.time;
        EXPECT_EQ(calls_to(0x00157FA0).at(0).a[1], s.value) << s.time;
    }
    // The event query finds the key whatever its fired bit; not after its end.
    struct Query {
        f32 t;
        u32 low, high;
        s32 want;
    } queries[] = {{15.0f, 300, 399, 300}, {25.0f, 300, 399, -1}, {15.0f, 301, 399, -1}, {0.0f, 0, 511, 300}};
    for (const Query& q : queries) EXPECT_EQ((s32)run(ctx(), func_0019C7B0, cue, q.low, q.high, q.t), q.want) << q.t;
    ActorCue::key_record.set(ctx(), cue, 0);
    EXPECT_EQ((s32)run(ctx(), func_0019C7B0, cue, 0u, 511u, 0.0f), -1);
}

TEST_F(CueTest, StateValuesAboveTenGiveZero) {
    key(0, CueKeyRecord::state_key | 11, 10);
    cue_step(2.0f);
    EXPECT_EQ(calls_to(0x00157FA0).at(0).a[1], 0u);
    key(0, CueKeyRecord::state_key | 6, 10);  // case +0x1a8
    g_calls.clear();
    cue_step(2.0f);
    EXPECT_EQ(calls_to(0x00157FA0).at(0).a[1], 4u);
}

// A case entry entered through the table stores its own display value for the actor in $s2 and
// reports the current key's event for the cue in $s0 (once), without advancing the cue: neither
// the cursors, the time nor the display entry are touched.
TEST_F(CueTest, CaseEntriesStoreTheirValueAndReportTheEvent) {
    const u32 cases[8][2] = {{0x174, 0}, {0x180, 1}, {0x188, 2}, {0x190, 2}, {0x198, 3}, {0x1A0, 3}, {0x1A8, 4}, {0x1B0, 5}};
    ActorCue::time.set(ctx(), cue, 15.0f);  // inside the event key's span
    set_reg(ctx(), S0, cue);
    set_reg(ctx(), S2, a);
    for (const auto& k : cases) {
        SCOPED_TRACE(k[0]);
        h.add(0x0019C880 + k[0], func_0019C880, "func_0019C880+case", 0);
        g_calls.clear();
        u32 event = call_ptr(ctx(), 0x0019C880 + k[0], 0x00100008u, 0u, 0u, 0u);
        EXPECT_EQ(event, k[0] == 0x174 ? 300u : 0u);  // the first reports it, the others find it fired
        ASSERT_EQ(calls_to(0x00157FA0).size(), 1u);
        EXPECT_EQ(calls_to(0x00157FA0)[0].a[0], a);
        EXPECT_EQ(calls_to(0x00157FA0)[0].a[1], k[1]);
        EXPECT_TRUE(calls_to(0x00158340).empty());
        EXPECT_EQ(ActorCue::time.get(ctx(), cue), 15.0f);
    }
}

// The table update cuts the step into sub-steps of 2.0 for the cue and the actor alike.
TEST_F(CueTest, TableUpdateSubSteps) {
    u32 step = mem(4);
    st_f(ctx(), step, 5.0f);
    st<u32>(ctx(), record + 8, 1);  // the update drives slot +220
    key(0, CueKeyRecord::state_key | (1u << 30), 10);
    EXPECT_EQ(run(ctx(), func_0019C400, table, step, 0u), 0u);
    EXPECT_EQ(ActorCue::time.get(ctx(), cue), 2.5f);
    std::vector<f32> subs;
    for (const Call& c : calls_to(slot_fn(t_actor, 240))) subs.push_back(c.f[0]);
    EXPECT_EQ(subs, (std::vector<f32>{2.0f, 2.0f, 1.0f}));
    auto drives = calls_to(slot_fn(t_actor, 220));
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].a[1], 0u);
    EXPECT_EQ(drives[1].a[1], 1u);  // the current key has bit 30
    EXPECT_EQ(count_of(0x001E51A0), 0u);  // no seek
    // An actor update answering 0 makes the answer 1; a step of 0 runs nothing.
    g_result[slot_fn(t_actor, 240)] = 0x100;
    EXPECT_EQ(run(ctx(), func_0019C400, table, step, 0u), 1u);
    st_f(ctx(), step, 0.0f);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0019C400, table, step, 0u), 0u);
    EXPECT_EQ(count_of(slot_fn(t_actor, 240)) + count_of(0x00158340), 0u);
}

// The seek flag follows the second cursor into the actor's +2480 object.
TEST_F(CueTest, SeekFollowsTheSecondCursor) {
    ld<u32>(ctx(), cue);
    st<u32>(ctx(), cue + ActorCue::cursors + 4, object(48, 44, t_cursor));
    u32 step = mem(4);
    st_f(ctx(), step, 1.0f);
    g_result[0x001B8A80] = 1;
    run(ctx(), func_0019C400, table, step, 1u);
    EXPECT_EQ(ActorCue::flags.get(ctx(), cue) & 1, 1);
    EXPECT_EQ(calls_to(0x001E51A0).at(0).a[2], 8u);
    g_result[0x001B8A80] = 0;
    g_calls.clear();
    run(ctx(), func_0019C400, table, step, 1u);
    EXPECT_EQ(ActorCue::flags.get(ctx(), cue) & 1, 0);
    EXPECT_EQ(calls_to(0x001E51A0).at(0).a[2], 0u);
    g_calls.clear();
    run(ctx(), func_0019C400, table, step, 1u);
    EXPECT_EQ(count_of(0x001E51A0), 0u);
}

// Scene start preparation of each active cue's actor.
TEST_F(CueTest, PrepareActorsAtStart) {
    st<u16>(ctx(), record + 12, 2);  // display mode
    st<u32>(ctx(), record + 8, 4);   // bit 2: func_001E5060
    g_result[0x001CA3B0] = 3;
    g_result[0x001E79E0] = 0;
    run(ctx(), func_0019C020, table, 0x00DB0000u);
    EXPECT_EQ(ld<u32>(ctx(), ModeManager::root.get(ctx(), a) + 4), 2u);
    EXPECT_EQ(calls_to(0x0015AE40).at(0).a[0], a);  // owned: its first buffer freed
    EXPECT_EQ(ActorCue::started.get(ctx(), cue), 1);
    EXPECT_EQ(calls_to(slot_fn(t_actor, 172)).at(0).a[1], 0x00DB0000u);
    EXPECT_EQ(calls_to(slot_fn(t_actor, 220)).at(0).a[1], 1u);  // flag bit 0 clear
    EXPECT_EQ(calls_to(0x001E5060).at(0).a[1], 0u);
    EXPECT_EQ(order_of({slot_fn(t_actor, 172), slot_fn(t_actor, 228)}), (std::vector<u32>{0, 1}));
    // An attached actor is left alone.
    st<u32>(ctx(), ModeManager::root.get(ctx(), a) + 60, 1);
    auto attached = [](GuestContext* ctx, u32 entry) {
        recording_fake(ctx, entry);
        ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 60));
    };
    fake(0x001419B0, attached);
    g_calls.clear();
    run(ctx(), func_0019C020, table, 0u);
    EXPECT_EQ(count_of(slot_fn(t_actor, 172)), 0u);
}

}  // namespace
}  // namespace rr_test
