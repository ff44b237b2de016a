// The unload of a record-built scene, the release of its actor cue table, and the destructors of
// the table and of the bound type-10000 object.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0019A3B0, 0x0019A3B0, 0x0019B570);
GUEST_DECLARE_EU(func_0019A9B0);
GUEST_DECLARE_EU(func_0019AA80);
GUEST_DECLARE_EU(func_0019A290);
}  // namespace guest

namespace rr_test {
namespace {

// Which element each release saw, and the animated and cue counts at that moment.
struct Release {
    u32 element;
    u16 animated, cues;
};
std::vector<Release> g_releases;
u32 g_set;
void fake_release(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_releases.push_back({arg<0>(ctx), RecordSet::count_animated.get(ctx, g_set), RecordSet::count_cues.get(ctx, g_set)});
}

class UnloadTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_releases.clear();
        fake(slot_fn(t_element, 12), fake_release);
        set = g_set = new_set();
    }
    // An array of n elements with a runtime header and the recording element table.
    u32 array(u32 field, u32 count_offset, u32 size, u32 n) {
        u32 block = mem(16 + size * n), first = block + 16;
        st<u32>(ctx(), block, size);
        st<u32>(ctx(), block + 4, n);
        for (u32 i = 0; i < n; ++i) RecordElement::vtable.set(ctx(), first + size * i, class_table(t_element));
        st<u32>(ctx(), set + field, first);
        if (count_offset) st<u16>(ctx(), set + count_offset, (u16)n);
        return first;
    }
    u32 set = 0;
};

TEST_F(UnloadTest, UnloadTakesEverythingDown) {
    u32 animated = array(RecordSet::animated.offset, RecordSet::count_animated.offset, 28, 3);
    u32 cues = array(RecordSet::cues.offset, RecordSet::count_cues.offset, 32, 2);
    array(RecordSet::models.offset, RecordSet::count_model.offset, 36, 1);
    array(RecordSet::overlays.offset, RecordSet::count_overlay.offset, 40, 1);
    array(RecordSet::placed.offset, RecordSet::count_placed.offset, 36, 1);
    array(RecordSet::sets.offset, RecordSet::count_sets.offset, 24, 1);
    array(RecordSet::keys.offset, RecordSet::count_keys.offset, 24, 1);
    array(RecordSet::lights300.offset, RecordSet::count300.offset, 28, 2);
    u32 table = mem(ActorCueTable::size), owned = object(ModeManager::size, 276, t_actor), lent = object(ModeManager::size, 276, t_actor);
    cue_table_set_actor(ctx(), table, 0, owned);
    cue_table_set_owned(ctx(), table, 0, 1);
    cue_table_set_actor(ctx(), table, 3, lent);
    RecordSet::table.set(ctx(), set, table);
    RecordSet::table_filled.set(ctx(), set, 1);
    u32 bound = mem(240), member = object(64, 44, 1);
    st<u32>(ctx(), bound + 152, member);
    RecordSet::bound.set(ctx(), set, bound);
    RecordSet::bound_flag.set(ctx(), set, 1);
    RecordSet::count_10002.set(ctx(), set, 2);
    RecordSet::read_buffer.set(ctx(), set, 0x00DD0000);
    RecordSet::owns_read.set(ctx(), set, 1);
    RecordSet::decoded.set(ctx(), set, 0x00DE0000);
    RecordSet::holder.set(ctx(), set, 0x00DF0000);
    RecordSet::overlay.set(ctx(), set, object(20, 16, 2));
    RecordSet::overlay_set.set(ctx(), set, object(24, 20, 3));
    RecordSet::timing.set(ctx(), set, 0x1111);
    RecordSet::clock.set(ctx(), set, 9.0f);
    g_calls.clear();
    run(ctx(), func_0019A3B0, set);

    // Animated elements last first seeing the decremented count; cues first first seeing it whole.
    ASSERT_EQ(g_releases.size(), 3u + 2 + 1 + 1 + 1);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(g_releases[i].element, animated + 28 * (2 - i));
        EXPECT_EQ(g_releases[i].animated, 2 - i);
    }
    EXPECT_EQ(g_releases[3].element, cues);
    EXPECT_EQ(g_releases[4].element, cues + 32);
    EXPECT_EQ(g_releases[4].cues, 2);
    // Only the owned actor's first buffer is freed; the cues are released.
    auto buffers = calls_to(0x0015AE40);
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(buffers[0].a[0], owned);
    EXPECT_EQ(buffers[0].a[1], 1u);
    EXPECT_EQ(buffers[0].a[5], 1u);
    EXPECT_EQ(ActorCueTable::count.get(ctx(), table), 0);  // its cues released
    EXPECT_EQ(RecordSet::table_filled.get(ctx(), set), 0);
    EXPECT_EQ(RecordSet::table.get(ctx(), set), table);  // the table itself stays
    // The bound object's bindings go, the object stays.
    EXPECT_EQ(calls_to(0x001E1220).at(0).a[1], 0x004FF8E4u);
    EXPECT_EQ(count_of(slot_fn(1, 8)), 1u);
    EXPECT_EQ(ld<u32>(ctx(), bound + 152), 0u);
    EXPECT_EQ(RecordSet::bound.get(ctx(), set), bound);
    EXPECT_EQ(RecordSet::bound_flag.get(ctx(), set) + RecordSet::count_10002.get(ctx(), set), 0);
    // Arrays deleted, buffers freed, holder detached, overlay and element sets deleted.
    EXPECT_EQ(count_of(0x001022C0), 8u + 1);  // five element arrays, sets, keys, two light arrays
    auto frees = calls_to(0x00100430);
    ASSERT_EQ(frees.size(), 2u);
    EXPECT_EQ(frees[0].a[0], 0x00DD0000u);
    EXPECT_EQ(frees[1].a[0], 0x00DE0000u);
    EXPECT_EQ(calls_to(0x0015C310).at(0).a[1], 0u);
    EXPECT_EQ(count_of(slot_fn(2, 8)) + count_of(slot_fn(3, 8)), 2u);
    EXPECT_EQ(count_of(0x00156AD0), 1u);
    for (u32 off : {36u, 68u, 72u, 76u, 88u, 92u, 96u, 104u, 108u, 156u, 160u, 164u, 168u, 172u, 176u, 180u})
        EXPECT_EQ(ld<u32>(ctx(), set + off), 0u) << "+" << off;
    for (u32 off = 134; off <= 152; off += 2) EXPECT_EQ(ld<u16>(ctx(), set + off), 0u) << "+" << off;
    EXPECT_EQ(RecordSet::clock.get(ctx(), set), 9.0f);

    // Unloaded again: only the resets repeat.
    g_calls.clear();
    g_releases.clear();
    run(ctx(), func_0019A3B0, set);
    EXPECT_TRUE(g_releases.empty());
    EXPECT_EQ(count_of(0x00156AD0), 1u);
    EXPECT_EQ(count_of(0x001E1220), 1u);  // the bound object is still there
    EXPECT_EQ(count_of(0x0015AE40), 0u);  // the table is no longer filled
}

// The Japanese unload hands the bound object the unload's request word, whose Japanese address no
// description gives: it stops there, naming the word, and never hands on the European address.
TEST_F(UnloadTest, TheJapaneseUnloadStopsAtTheRequestWord) {
    u32 bound = mem(240);
    RecordSet::bound.set(ctx(), set, bound);
    use_japanese();
    EXPECT_DEATH(run(ctx(), func_0019A3B0, set),
                 testing_support::unknown_japanese_datum("the unload's request word", 0x004FF8E4));
}

// A buffer the owner handed in is only forgotten; byte +194 stays without a table.
TEST_F(UnloadTest, LentBufferAndMissingTable) {
    RecordSet::read_buffer.set(ctx(), set, 0x00DD0000);
    RecordSet::table_filled.set(ctx(), set, 1);
    run(ctx(), func_0019A3B0, set);
    EXPECT_EQ(RecordSet::read_buffer.get(ctx(), set), 0u);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], 0u);  // only the (empty) decoded copy
    EXPECT_EQ(RecordSet::table_filled.get(ctx(), set), 1);
}

TEST_F(UnloadTest, TableReleaseAndDestructor) {
    for (bool owns : {false, true}) {
        SetUp();
        class_slots(ActorCueTable::vt_table, 4);
        u32 table = object(ActorCueTable::size, ActorCueTable::vtable.offset, 4), cues = mem(3 * ActorCue::size);
        u32 a = object(ModeManager::size, 276, t_actor);
        ActorCueTable::cues.set(ctx(), table, cues);
        ActorCueTable::count.set(ctx(), table, 3);
        cue_table_set_actor(ctx(), table, 1, a);
        ActorCue::slot.set(ctx(), cues, 1);
        ActorCue::animation.set(ctx(), cues, 5);
        ActorCue::slot.set(ctx(), cues + ActorCue::size, 2);  // an empty slot: skipped
        ActorCue::animation.set(ctx(), cues + ActorCue::size, 5);
        ActorCue::slot.set(ctx(), cues + 2 * ActorCue::size, 1);  // no animation set
        RecordSet::table.set(ctx(), set, table);
        RecordSet::owns_table.set(ctx(), set, owns);
        RecordSet::table_filled.set(ctx(), set, 1);
        run(ctx(), func_0019A9B0, set);
        auto steps = calls_to(0x001E5710);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].a[0], a);
        EXPECT_EQ(steps[0].a[1], 0x004FF8E0u);
        EXPECT_EQ(count_of(slot_fn(4, 8)), owns ? 1u : 0u);
        EXPECT_EQ(RecordSet::table.get(ctx(), set), 0u);
        EXPECT_EQ(RecordSet::owns_table.get(ctx(), set) + RecordSet::table_filled.get(ctx(), set), 0);
    }

    // The destructor deletes owned actors only and clears every slot.
    for (u32 flags : {0u, 1u}) {
        SetUp();
        u32 table = mem(ActorCueTable::size), owned = object(ModeManager::size, 276, t_actor),
            lent = object(ModeManager::size, 276, t_list);
        cue_table_set_actor(ctx(), table, 0, owned);
        cue_table_set_owned(ctx(), table, 0, 1);
        cue_table_set_actor(ctx(), table, 11, lent);
        EXPECT_EQ(run(ctx(), func_0019AA80, table, flags), table);
        EXPECT_EQ(ActorCueTable::vtable.get(ctx(), table), ActorCueTable::vt_table);
        EXPECT_EQ(count_of(0x001E5710), 2u);
        EXPECT_EQ(calls_to(0x001E5710)[0].a[1], 0x004FF8D4u);
        EXPECT_EQ(calls_to(slot_fn(t_actor, 8)).at(0).a[1], 1u);
        EXPECT_EQ(count_of(slot_fn(t_list, 8)), 0u);
        for (u32 i = 0; i < 12; ++i) EXPECT_EQ(cue_table_actor(ctx(), table, i) + cue_table_owned(ctx(), table, i), 0u);
        EXPECT_EQ(ActorCueTable::count.get(ctx(), table), 0);  // the cues released
        EXPECT_EQ(g_freed.size(), flags);
    }
    EXPECT_EQ(run(ctx(), func_0019AA80, 0u, 1u), 0u);
}

TEST_F(UnloadTest, BoundObjectDestructor) {
    for (u32 flags : {0u, 1u}) {
        SetUp();
        u32 o = mem(240);
        EXPECT_EQ(run(ctx(), func_0019A290, o, flags), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 224), 0x004CD1F8u);
        EXPECT_EQ(ld<u32>(ctx(), o + 188), ResourcePackage::vt_package);
        EXPECT_EQ(order_of({0x001E3270, 0x00156AD0, 0x001575C0}), (std::vector<u32>{0, 1, 2}));
        EXPECT_EQ(calls_to(0x001575C0).at(0).a[0], o + 172);
        EXPECT_EQ(calls_to(0x001575C0).at(0).a[1], 0u);
        EXPECT_EQ(g_freed.size(), flags);
    }
    EXPECT_EQ(run(ctx(), func_0019A290, 0u, 1u), 0u);
}

}  // namespace
}  // namespace rr_test
