// The record elements' releases, updates, channel transforms and record attaches, the fade
// element, and the scene's visibility requests and key tracks.
#include <cstring>

#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00199E40);
GUEST_DECLARE2(func_00199F60, 0x00199F60, 0x0019B120);
GUEST_DECLARE_EU(func_0019A180);
GUEST_DECLARE_EU(func_0019A7C0);
GUEST_DECLARE_EU(func_0019A870);
GUEST_DECLARE2(func_0019A920, 0x0019A920, 0x0019BAE0);
GUEST_DECLARE_EU(func_0019AC40);
GUEST_DECLARE_EU(func_0019AD90);
GUEST_DECLARE_EU(func_0019AF50);
GUEST_DECLARE_EU(func_0019AFE0);
GUEST_DECLARE_EU(func_0019B0B0);
GUEST_DECLARE_EU(func_0019B180);
GUEST_DECLARE_EU(func_0019B250);
GUEST_DECLARE_EU(func_0019B380);
}  // namespace guest

namespace rr_test {
namespace {

std::vector<f32> g_channel_times;
// Records the call, notes the time passed in the first float argument, then fills the sixteen
// floats at the output address with 2.0. An identity matrix holds just 1.0 and 0.0, so a 2.0 read
// back later proves the value came through here.
void fake_channel_matrix(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_channel_times.push_back(arg_f<0>(ctx));
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, 2.0f);
}

// Shared set-up for the element tests. Tests that loop over cases call SetUp() again for each
// pass, so the recorded times have to be cleared and the channel fake put back here, after the
// base set-up has run.
class MethodsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_channel_times.clear();
        fake(0x002A18A0, fake_channel_matrix);
    }
    // An element with every member: animation set (table 1 at +44), cursor (2 at +44), player or
    // linked object (3 at +56), visual (4 at +12 / +80 / +276), fade (5 at +12).
    u32 full_element(u32 visual_vtable) {
        // The numbers given to object() are its size, the offset of its table pointer and the
        // number of its recording table. A virtual call on a member can then be traced back to
        // that member by table number.
        u32 e = mem(40);
        // A non-zero marker with no object behind it. A release must zero this word, and no table
        // number stands for it in the expected deletions.
        RecordElement::main.set(ctx(), e, 0x1234);
        RecordElement::animation.set(ctx(), e, object(64, 44, 1));
        RecordElement::cursor.set(ctx(), e, object(48, 44, 2));
        st<u32>(ctx(), e + 20, object(160, 56, 3));
        // For offset 276 the word at +20 is overwritten with a table 4 object, so the table 3
        // object is no longer reachable from the element. That is why this case expects tables 1,
        // 2 and 4.
        if (visual_vtable == 276) st<u32>(ctx(), e + 20, object(1024, 276, 4));
        else RecordElement::visual.set(ctx(), e, object(128, visual_vtable, 4));
        RecordElement::fade.set(ctx(), e, object(64, 12, 5));
        return e;
    }
    // A model visual: main part at +0 and node at +4.
    u32 model_element(bool player, bool cursor) {
        // The visual is a pair of pointers followed by its table pointer at +12, so the updates
        // have to go through it to reach the main part and the node.
        u32 e = mem(40), v = object(64, 12, 4);
        st<u32>(ctx(), v, mem(288));
        st<u32>(ctx(), v + 4, mem(64));
        RecordElement::visual.set(ctx(), e, v);
        // A marker address with no object behind it; the tests using it check calls that reach
        // fakes.
        if (cursor) RecordElement::cursor.set(ctx(), e, 0x00DC0000);
        if (player) {
            u32 p = object(160, 56, 3), set = mem(64), playing = mem(32);
            st<u32>(ctx(), p + 28, playing);
            // The half-word at +16 of the object at the player's +28 says whether a channel is
            // playing. ChannelTransform sets it to 0 to get time 0 in place of the sample time.
            st<u16>(ctx(), playing + 16, 1);
            st<u32>(ctx(), p + 68, set);
            // The sample time sits in the player's set at +68, while the channel entries come from
            // the element's own set below. The two are kept apart so that a test notices when the
            // wrong one is read.
            AnimationSet::sample_time.set(ctx(), set, 6.5f);
            RecordElement::linked.set(ctx(), e, p);
            u32 own = mem(64);
            AnimationSet::entry_count.set(ctx(), own, 2);
            // Room for two entries of 16 bytes, so channel 1 starts at +16. A test that changes
            // the count must not go above 2.
            AnimationSet::entries.set(ctx(), own, mem(32));
            RecordElement::animation.set(ctx(), e, own);
        }
        return e;
    }
};

TEST_F(MethodsTest, ReleasesDeleteTheirMembers) {
    struct Case {
        GuestFunction fn;
        u32 visual_vtable;
        // The order matters: the whole vector is compared, so deleting the same members in another
        // sequence fails.
        std::vector<u32> deleted;  // recording tables whose slot +8 ran, in order
    } cases[] = {{func_0019A7C0, 12, {1, 2, 3, 4}}, {func_0019A870, 12, {1, 2, 3, 4}}, {func_0019A920, 276, {1, 2, 4}},
                 {func_0019AFE0, 80, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SetUp();
        u32 e = full_element(c.visual_vtable);
        run(ctx(), c.fn, e);
        std::vector<u32> got;
        for (const Call& call : g_calls)
            if (call.address >= k_slot_fns && (call.address & 0xFF) == 8) got.push_back((call.address - k_slot_fns) >> 8);
        EXPECT_EQ(got, c.deleted);
        EXPECT_EQ(RecordElement::main.get(ctx(), e), 0u);
        for (u32 off : {4u, 8u}) EXPECT_EQ(ld<u32>(ctx(), e + off), 0u);
        // Released twice: nothing left to delete.
        g_calls.clear();
        run(ctx(), c.fn, e);
        u32 again = 0;
        for (const Call& call : g_calls) again += call.address >= k_slot_fns && (call.address & 0xFF) == 8;
        EXPECT_EQ(again, 0u);
    }
}

// Model and placed-model updates: the cursor on the visual's main part, the channel-1 transform
// (identity without a player) into the node, and the player's still-playing byte.
TEST_F(MethodsTest, ModelUpdates) {
    // Both updates must meet the same expectations, each with and without a player.
    for (GuestFunction fn : {func_0019B180, func_0019B0B0}) {
        for (bool player : {false, true}) {
            SetUp();
            u32 e = model_element(player, true), v = RecordElement::visual.get(ctx(), e);
            // The value is wider than a byte on purpose: 0x1FF must come back as 0xFF, which shows
            // that the update passes on just the low byte. Without a player the result is 0.
            g_result[slot_fn(3, 16)] = 0x1FF;
            u32 step = mem(4);
            st_f(ctx(), step, 1.5f);
            EXPECT_EQ(run(ctx(), fn, e, step), player ? 0xFFu : 0u);
            // The cursor receives the address of the step, while the player's slot +16 below
            // receives its value, 1.5, as a float argument.
            EXPECT_EQ(calls_to(0x001B8B40).at(0).a[1], step);
            EXPECT_EQ(calls_to(0x001B8750).at(0).a[1], ld<u32>(ctx(), v));
            u32 node = ld<u32>(ctx(), v + 4);
            // Floats 0 and 1 of the matrix tell the two outcomes apart: the identity gives 1.0 and
            // 0.0, the faked channel gives 2.0 for both.
            EXPECT_EQ(ld_f(ctx(), node), player ? 2.0f : 1.0f);
            EXPECT_EQ(ld_f(ctx(), node + 4), player ? 2.0f : 0.0f);
            EXPECT_EQ(calls_to(0x002A1E20).at(0).a[0], node);
            if (player) {
                EXPECT_EQ(calls_to(slot_fn(3, 16)).at(0).f[0], 1.5f);
                EXPECT_EQ(g_channel_times, (std::vector<f32>{6.5f}));
                // Channel 1 of the element's own set is expected, one 16-byte entry past the start
                // of the array.
                EXPECT_EQ(calls_to(0x002A18A0).at(0).a[1], AnimationSet::entries.get(ctx(), RecordElement::animation.get(ctx(), e)) + 16);
            }
        }
    }
}

// The channel transform: the last channel for an index beyond the count, time 0 with no channel
// playing, the identity without a player or without channels.
TEST_F(MethodsTest, ChannelTransform) {
    // With one channel, index 1 falls back to channel 0; with two, index 1 is used as it stands.
    // The third case keeps channel 1 but reads time 0.0 because nothing is playing.
    struct Case {
        u32 channels, index, playing;
        bool player;
        u32 want_channel;  // 99: identity
        f32 time;
    } cases[] = {{1, 1, 1, true, 0, 6.5f}, {2, 1, 1, true, 1, 6.5f}, {2, 1, 0, true, 1, 0.0f}, {2, 1, 1, false, 99, 0.0f},
                 {0, 1, 1, true, 99, 0.0f}};
    for (const Case& c : cases) {
        SetUp();
        // Built with a player even for the case that wants none, because model_element adds the
        // animation set only along with the player. The link is cut afterwards, leaving the set in
        // place so that the missing player alone decides the result.
        u32 e = model_element(true, false);
        u32 set = RecordElement::animation.get(ctx(), e);
        AnimationSet::entry_count.set(ctx(), set, (u16)c.channels);
        st<u16>(ctx(), ld<u32>(ctx(), RecordElement::linked.get(ctx(), e) + 28) + 16, (u16)c.playing);
        if (!c.player) RecordElement::linked.set(ctx(), e, 0);
        u32 out = mem(64);
        run(ctx(), func_0019B250, out, e, c.index);
        if (c.want_channel == 99) {
            EXPECT_EQ(count_of(0x002A18A0), 0u);
            // Offset 20 is float 5, the second diagonal entry of a four by four matrix, so 1.0
            // there fits the identity and could not come from the fake.
            EXPECT_EQ(ld_f(ctx(), out + 20), 1.0f);
            continue;
        }
        EXPECT_EQ(calls_to(0x002A18A0).at(0).a[1], AnimationSet::entries.get(ctx(), set) + 16 * c.want_channel);
        EXPECT_EQ(g_channel_times.at(0), c.time);
    }
}

// The overlay update: no player leaves the node alone; a fade element takes the cursor on its
// element-list part and the transform on its VertexStream.
TEST_F(MethodsTest, OverlayUpdate) {
    u32 e = model_element(false, true);
    u32 node = ld<u32>(ctx(), RecordElement::visual.get(ctx(), e) + 4);
    // A marker that neither the identity nor the fake would write. Unlike the model updates, which
    // store an identity when there is no player, this update must leave it as it is.
    st_f(ctx(), node, 7.0f);
    u32 step = mem(4);
    run(ctx(), func_0019AC40, e, step);
    EXPECT_EQ(ld_f(ctx(), node), 7.0f);
    EXPECT_EQ(count_of(0x002A1E20), 0u);

    SetUp();
    e = model_element(true, true);
    // With the visual gone, the parts have to come from the fade holder: the cursor's target at +4
    // and the transform's destination at +8.
    RecordElement::visual.set(ctx(), e, 0);
    u32 fade = mem(16), stream = mem(64);
    st<u32>(ctx(), fade + 4, 0x00DD0000);
    st<u32>(ctx(), fade + 8, stream);
    RecordElement::fade.set(ctx(), e, fade);
    run(ctx(), func_0019AC40, e, step);
    EXPECT_EQ(calls_to(0x001B8750).at(0).a[1], 0x00DD0000u);
    EXPECT_EQ(ld_f(ctx(), stream), 2.0f);
    EXPECT_EQ(calls_to(0x002A1E20).at(0).a[0], stream);
}

TEST_F(MethodsTest, RecordAttaches) {
    // The faked constructor must still install a table pointer, or a virtual call on the new set
    // would find no recording slot.
    auto fake_set = [](GuestContext* ctx, u32 entry) {
        recording_fake(ctx, entry);
        AnimationSet::vtable.set(ctx, arg<0>(ctx), class_table(1));
    };
    fake(0x001559F0, fake_set);
    u32 e = mem(40), record = mem(64);
    run(ctx(), func_0019A180, e, record);
    EXPECT_EQ(calls_to(0x001400B0).at(0).a[0], record);
    u32 set = RecordElement::animation.get(ctx(), e);
    EXPECT_EQ(calls_to(0x00155540).at(0).a[0], set);
    // This attach gives the element a set but no player; func_0019A180 differs in that from
    // func_0019B380, tested below.
    EXPECT_EQ(RecordElement::linked.get(ctx(), e), 0u);

    for (bool refused : {false, true}) {
        SetUp();
        fake(0x001559F0, fake_set);
        auto fake_player = [](GuestContext* ctx, u32 entry) {
            recording_fake(ctx, entry);
            st<u32>(ctx, arg<0>(ctx) + 56, class_table(3));
        };
        fake(0x001553A0, fake_player);
        // Makes the 152-byte allocation fail, which is the player's. The set is still expected on
        // the element afterwards, so a refused player must not undo the first half of the attach.
        g_fail_bytes = refused ? 152 : 0;
        e = mem(40);
        run(ctx(), func_0019B380, e, record);
        u32 player = RecordElement::linked.get(ctx(), e);
        EXPECT_EQ(player == 0, refused);
        EXPECT_NE(RecordElement::animation.get(ctx(), e), 0u);
        // The player is handed the element's set once and its slot +16 runs once. With the player
        // refused neither call may happen, since there is no object to make it on.
        EXPECT_EQ(count_of(0x00154F40), refused ? 0u : 1u);
        EXPECT_EQ(count_of(slot_fn(3, 16)), refused ? 0u : 1u);
        if (!refused) { EXPECT_EQ(calls_to(0x00154F40).at(0).a[1], RecordElement::animation.get(ctx(), e)); }
    }
}

TEST_F(MethodsTest, FadeElementReplacesTheOverlayVisual) {
    for (bool refused : {false, true}) {
        SetUp();
        // The fade element and its parts share one block of 1168 bytes, so refusing that size
        // refuses all of them together.
        g_fail_bytes = refused ? 1168 : 0;
        st_f(ctx(), 0x00495038, 10.0f);
        auto fake_root = [](GuestContext* ctx, u32 entry) { recording_fake(ctx, entry); };
        fake(0x00141AA0, fake_root);
        auto fake_element2d = [](GuestContext* ctx, u32 entry) {
            recording_fake(ctx, entry);
            // Gives the faked 2D element a recording table at its +8, so that the later call
            // through slot +36 is seen as table 7.
            st<u32>(ctx, arg<0>(ctx) + 8, class_table(7));
        };
        fake(0x0014CFE0, fake_element2d);
        // Turns the table at 0x004CA8E0, which the holder gets at +12, into recording table 6. Its
        // slot +40 can then be replaced by the colour fake.
        class_slots(0x004CA8E0, 6);
        std::vector<f32> colour;
        // The fake captures nothing, so it reaches the local vector through this static pointer,
        // which is set again on each pass.
        static std::vector<f32>* colour_seen;
        colour_seen = &colour;
        auto fake_colour = [](GuestContext* ctx, u32 entry) {
            recording_fake(ctx, entry);
            // The floats are copied during the call, because the call record keeps just their
            // address and the memory may be reused afterwards.
            for (u32 i = 0; i < 4; ++i) colour_seen->push_back(ld_f(ctx, arg<1>(ctx) + 4 * i));
        };
        fake(slot_fn(6, 40), fake_colour);
        u32 e = mem(40);
        RecordElement::visual.set(ctx(), e, object(96, 80, 4));
        run(ctx(), func_0019AD90, e);
        // Checked before the refused branch on purpose: the old visual is deleted and its word
        // cleared even when the new block cannot be had, which leaves the element with neither
        // visual nor fade.
        EXPECT_EQ(count_of(slot_fn(4, 8)), 1u);
        EXPECT_EQ(RecordElement::visual.get(ctx(), e), 0u);
        u32 f = RecordElement::fade.get(ctx(), e);
        EXPECT_EQ(f == 0, refused);
        if (refused) {
            EXPECT_EQ(RecordElement::main.get(ctx(), e), 0u);
            EXPECT_EQ(count_of(0x00172D00) + count_of(0x0014E7A0), 0u);
            continue;
        }
        // The main word points into the middle of the fade's block, not at an allocation of its
        // own. It is valid just as long as that block is.
        EXPECT_EQ(RecordElement::main.get(ctx(), e), f + 448);
        EXPECT_EQ(ld<u32>(ctx(), f), f + 16);
        EXPECT_EQ(ld<u32>(ctx(), f + 8), f + 736);
        EXPECT_EQ(ld<u32>(ctx(), f + 12), 0x004CA8E0u);
        EXPECT_EQ(ld<u32>(ctx(), f + 16 + 388), 0x004CA910u);  // over the ScreenFade's own
        EXPECT_EQ(RootObject::vtable.get(ctx(), f + 420), 0x004CA920u);
        EXPECT_EQ(ld<u32>(ctx(), f + 724), 0x004CA944u);
        EXPECT_EQ(ld<u32>(ctx(), f + 880), 0x004CA98Cu);
        for (u32 off : {416u, 440u, 728u, 1152u}) EXPECT_EQ(ld<u32>(ctx(), f + off), 0u) << off;
        // The init takes the holder, not the element's word that points to it: it reads the fade and
        // list pointers at its argument's +0 and +4.
        EXPECT_EQ(calls_to(0x00172D00).at(0).a[0], f);
        EXPECT_EQ(calls_to(0x0014CFE0).at(0).a[0], f + 16 + 64);
        EXPECT_EQ(calls_to(0x0014E7A0).at(0).f[0], 8.0f);
        EXPECT_EQ(colour, (std::vector<f32>{1.0f, 1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(calls_to(slot_fn(7, 36)).at(0).a[0], f + 16 + 64);
        // order_of must give 0 then 1: the call at 0x0014E7A0 comes before slot +36 of the 2D
        // element.
        EXPECT_EQ(order_of({0x0014E7A0, slot_fn(7, 36)}), (std::vector<u32>{0, 1}));
    }
}

TEST_F(MethodsTest, ScreenFadeConstructor) {
    u32 p = mem(400);
    // The filler makes untouched memory visible: a field that reads 0 below was written by the
    // constructor and did not merely start out as zero.
    memset(g_ram + p, 0xEE, 400);
    EXPECT_EQ(run(ctx(), func_0019AF50, p), p);
    EXPECT_EQ(ld<u32>(ctx(), p + 388), 0x004CA9B0u);
    // Three groups of four floats, at +16, +32 and +48. The first float of each must be 0.0 and
    // the fourth 1.0.
    for (u32 v : {16u, 32u, 48u}) {
        EXPECT_EQ(ld_f(ctx(), p + v), 0.0f);
        EXPECT_EQ(ld_f(ctx(), p + v + 12), 1.0f);
    }
    for (u32 off : {368u, 372u, 376u, 380u}) EXPECT_EQ(ld<u32>(ctx(), p + off), 0u);
    EXPECT_EQ(ld<u8>(ctx(), p + 384), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p), 0xEEEEEEEEu);  // progress left for the fade's initialisation
}

// The visibility request reaches every element set but type 2's, and every playing actor.
TEST_F(MethodsTest, VisibilityRequests) {
    std::vector<u16> requests;
    static std::vector<u16>* seen;
    seen = &requests;
    auto capture = [](GuestContext* ctx, u32 entry) {
        recording_fake(ctx, entry);
        // The request is passed by address, so its half-word is read while the call runs.
        seen->push_back(ld<u16>(ctx, arg<1>(ctx)));
    };
    struct Case {
        u32 a, b;
        // Bit 0 is set when a is non-zero and bit 1 when b is, whatever their size: a = 0, b = 7
        // gives 2, a = 5, b = 0 gives 1, and both set give 3.
        u16 want;
    } cases[] = {{0, 0, 0}, {0, 7, 2}, {5, 0, 1}, {1, 1, 3}};
    for (const Case& c : cases) {
        SetUp();
        requests.clear();
        fake(0x001F2090, capture);
        fake(0x001E5710, capture);
        fake(0x001E1220, capture);
        u32 set = new_set();
        RecordSet::sets.set(ctx(), set, mem(48));
        RecordSet::count_sets.set(ctx(), set, 2);
        RecordSet::overlay_set.set(ctx(), set, mem(24));
        // Present but expected to get no request. If it did, there would be six requests in place
        // of five.
        RecordSet::set2.set(ctx(), set, mem(24));
        RecordSet::bound.set(ctx(), set, mem(240));
        // Three cues cover the three outcomes: the first has both an actor and an animation, the
        // second has an animation but an empty slot, and the third has no animation.
        u32 table = mem(ActorCueTable::size), cues = mem(3 * ActorCue::size);
        ActorCueTable::cues.set(ctx(), table, cues);
        ActorCueTable::count.set(ctx(), table, 3);
        cue_table_set_actor(ctx(), table, 0, 0x00DE0000);
        ActorCue::animation.set(ctx(), cues, 1);
        ActorCue::slot.set(ctx(), cues + ActorCue::size, 4);  // empty slot: skipped
        ActorCue::animation.set(ctx(), cues + ActorCue::size, 1);
        RecordSet::table.set(ctx(), set, table);  // the third cue has no animation set
        run(ctx(), func_00199E40, set, c.a, c.b);
        // Checks number and value at once. Three requests go to the two listed sets and the
        // overlay set, and the other two go through the actor and bound fakes.
        EXPECT_EQ(requests, std::vector<u16>(5, c.want)) << c.a << " " << c.b;
        EXPECT_EQ(count_of(0x001F2090), 3u);
        EXPECT_EQ(calls_to(0x001E5710).at(0).a[0], 0x00DE0000u);
    }
    SetUp();
    run(ctx(), func_00199E40, new_set(), 1u, 1u);  // a bare scene does nothing
    EXPECT_EQ(count_of(0x001F2090) + count_of(0x001E5710) + count_of(0x001E1220), 0u);
}

TEST_F(MethodsTest, KeyTracks) {
    st_f(ctx(), 0x004B27A0, 1.0f);
    // One entry for each way a cursor can end up. The entries marked as stepped number three and
    // those marked as valued one, which are the call counts checked at the end.
    struct Cursor {
        u16 key;  // the track's actor key, 0 for no track
        u16 index, count;
        f32 delay;
        u16 value;
        bool stepped, valued;
    } cursors[] = {
        {99, 0, 2, 0.0f, 3, false, false},    // names no actor
        {0, 0, 2, 0.0f, 3, true, false},      // no track: key 255
        {5, 2, 2, 0.0f, 3, false, false},     // all keys done
        {5, 0, 2, 2.0f, 3, true, false},      // still delayed
        {0x0105, 0, 2, 0.5f, 4, true, true},  // the second actor of kind 5
    };
    u32 set = new_set(), table = mem(ActorCueTable::size), array = mem(KeyTrackCursor::size * 5);
    u32 first = mem(ModeManager::size), second = mem(ModeManager::size);
    ModeManager::id.set(ctx(), first, 5);
    ModeManager::id.set(ctx(), second, 5);
    // The two actors with id 5 sit in slots 1 and 6, with empty slots between. The second is
    // therefore found by counting matches, not by using the key's high byte as a slot number.
    cue_table_set_actor(ctx(), table, 1, first);
    cue_table_set_actor(ctx(), table, 6, second);
    RecordSet::table.set(ctx(), set, table);
    for (u32 i = 0; i < 5; ++i) {
        const Cursor& c = cursors[i];
        u32 k = array + KeyTrackCursor::size * i;
        // A cursor with key 0 keeps a null track. It must still be stepped, but no value is sent
        // for it.
        if (c.key != 0) {
            u32 track = mem(32);
            st<u16>(ctx(), track + 12, c.key);
            KeyTrackCursor::track.set(ctx(), k, track);
        }
        KeyTrackCursor::index.set(ctx(), k, c.index);
        KeyTrackCursor::count.set(ctx(), k, c.count);
        KeyTrackCursor::delay.set(ctx(), k, c.delay);
        KeyTrackCursor::code.set(ctx(), k, c.value);
    }
    RecordSet::keys.set(ctx(), set, array);
    RecordSet::count_keys.set(ctx(), set, 5);
    u32 step = mem(4);
    st_f(ctx(), step, 1.5f);
    EXPECT_EQ(run(ctx(), func_00199F60, set, step), 1u);
    auto steps = calls_to(0x002BD880);
    ASSERT_EQ(steps.size(), 3u);
    // The first step goes to entry 1, because entry 0 names an actor that is not in the table and
    // is passed over.
    EXPECT_EQ(steps[0].a[0], array + KeyTrackCursor::size);
    EXPECT_EQ(steps[0].f[0], 1.5f);
    auto values = calls_to(0x00157FC0);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].a[0], second);
    EXPECT_EQ(values[0].a[1], 4u);
    // Nothing left to step: 0.
    RecordSet::count_keys.set(ctx(), set, 1);
    EXPECT_EQ(run(ctx(), func_00199F60, set, step), 0u);
}

}  // namespace
}  // namespace rr_test
