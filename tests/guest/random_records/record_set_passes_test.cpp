// The element passes, the status queries with the effect id preparation, and the ModeManager's
// forwarders and destructor.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00195610);
GUEST_DECLARE_EU(func_001954F0);
GUEST_DECLARE_EU(func_00194F40);
GUEST_DECLARE_EU(func_00195580);
GUEST_DECLARE_EU(func_00194FD0);
GUEST_DECLARE_EU(func_0019C310);
GUEST_DECLARE_EU(func_0019C380);
GUEST_DECLARE_EU(func_0019AB60);
}  // namespace guest

namespace rr_test {
namespace {

// Each tag gives a fake class its own slots, so calls to the same offset on different kinds stay
// apart. slot_fn(tag, n) is the key for the calls recorded at byte offset n of that class's table,
// and also for the answer preset in g_result.
constexpr u32 t_overlay = 11, t_fade = 12, t_mode = 13, t_companion = 14, t_root = 15;

class PassesTest : public SceneTest {
protected:
    // The looping tests call this again for each case, so set then names a new set. Anything hung
    // on the earlier set has to be built again after the call, and answers in g_result are
    // assigned after it too.
    void SetUp() override {
        SceneTest::SetUp();
        set = new_set();
    }
    // One element of each kind; the animated one with the given flags and display code.
    void elements(u16 animated_flags, u16 display, bool overlay_visual, bool overlay_fade) {
        u32 a = mem(RecordElement::size_animated);
        animated_visual = object(1024, 276, t_animated);
        RecordElement::animated_visual.set(ctx(), a, animated_visual);
        RecordElement::attributes.set(ctx(), a, animated_flags);
        RecordElement::display.set(ctx(), a, display);
        RecordSet::animated.set(ctx(), set, a);
        RecordSet::count_animated.set(ctx(), set, 1);
        // Model and placed elements have the same shape here, so one loop builds both and stores
        // each through its field offset in the set. Both visuals carry t_model, which is why calls
        // to that tag come in pairs.
        for (u32 field : {RecordSet::models.offset, RecordSet::placed.offset}) {
            u32 e = mem(RecordElement::size_model), v = object(64, 12, t_model);
            // The first word of a visual points to its part, a separate object with its own class
            // table at +276. The elements-released query is answered by the part, not by the
            // visual.
            st<u32>(ctx(), v, object(288, 276, t_part));
            RecordElement::visual.set(ctx(), e, v);
            RecordElement::display.set(ctx(), e, display);
            st<u32>(ctx(), set + field, e);
        }
        RecordSet::count_model.set(ctx(), set, 1);
        RecordSet::count_placed.set(ctx(), set, 1);
        u32 o = mem(RecordElement::size_overlay);
        // The visual and the fade element are independent: an overlay can have either, both or
        // neither. The tests use visual alone, fade alone and both.
        if (overlay_visual) {
            u32 v = object(96, 80, t_overlay);
            st<u32>(ctx(), v, object(288, 276, t_part));
            RecordElement::visual.set(ctx(), o, v);
        }
        if (overlay_fade) RecordElement::fade.set(ctx(), o, object(64, 12, t_fade));
        // Code 3 selects the second owner for animated and model elements. Giving it to the
        // overlay as well lets the attach test show that overlays keep the pass's owner even when
        // owner2 is set.
        RecordElement::display.set(ctx(), o, 3);
        RecordSet::overlays.set(ctx(), set, o);
        RecordSet::count_overlay.set(ctx(), set, 1);
        u32 cue = mem(RecordElement::size_linked);
        RecordElement::cursor.set(ctx(), cue, 0x00D80000);
        RecordElement::linked.set(ctx(), cue, object(64, 56, 1));
        RecordSet::cues.set(ctx(), set, cue);
        RecordSet::count_cues.set(ctx(), set, 1);
        // The two light lists differ in length and in addresses, so the lights an element receives
        // show which list was chosen. The addresses serve as plain values to compare.
        u32 lights = mem(2 * LightRecord::size);
        LightRecord::light.set(ctx(), lights, 0x00D90000);
        LightRecord::light.set(ctx(), lights + LightRecord::size, 0x00D90100);
        RecordSet::lights300.set(ctx(), set, lights);
        RecordSet::count300.set(ctx(), set, 2);
        u32 l301 = mem(LightRecord::size);
        LightRecord::light.set(ctx(), l301, 0x00D90200);
        RecordSet::lights301.set(ctx(), set, l301);
        RecordSet::count301.set(ctx(), set, 1);
    }
    // Returns the second argument of each recorded call to one slot of the animated visual, in
    // call order. Slot 140 gives a light during attach and slot 144 takes it away during detach.
    std::vector<u32> lights_given(u32 slot) {
        std::vector<u32> out;
        for (const Call& c : calls_to(slot_fn(t_animated, slot))) out.push_back(c.a[1]);
        return out;
    }
    u32 set = 0, animated_visual = 0;
};

// The attach pass: the order of the arrays, the lights by flag, owner' for display code 3, and the
// key tracks only for a non-zero start offset; the detach pass takes the same lights away.
TEST_F(PassesTest, AttachAndDetachPasses) {
    // Flag 0x20 picks the two lights of lights300 and 0x40 the single one of lights301. With 0x60
    // both bits are set and lights300 wins; with neither bit the element gets the default light
    // 0x00524F10.
    struct Case {
        u16 flags, display;
        u32 owner2;
        f32 offset;
        std::vector<u32> lights;
        bool lit_flag;
        bool second_owner;
    } cases[] = {
        {0x20, 0, 0, 0.0f, {0x00D90000, 0x00D90100}, true, false},
        {0x60, 3, 0x00DA0000, 1.5f, {0x00D90000, 0x00D90100}, true, true},
        {0x40, 3, 0, 0.0f, {0x00D90200}, true, false},
        {0x00, 1, 0x00DA0000, 2.0f, {0x00524F10}, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        elements(c.flags, c.display, true, false);
        // One key cursor with a count of 1 and no track set here is enough to see whether the key
        // tracks are stepped, which depends on the start offset alone.
        u32 key = mem(KeyTrackCursor::size);
        KeyTrackCursor::count.set(ctx(), key, 1);
        RecordSet::keys.set(ctx(), set, key);
        RecordSet::count_keys.set(ctx(), set, 1);
        RecordSet::owner2.set(ctx(), set, c.owner2);
        RecordSet::start_offset.set(ctx(), set, c.offset);
        g_calls.clear();
        run(ctx(), func_00195B00, set, 0x00DB0000u);
        // The second owner needs both display code 3 and a non-zero owner2. The third case has
        // code 3 but owner2 is 0, and the fourth has owner2 but code 1, so both fall back to
        // 0x00DB0000.
        u32 want_owner = c.second_owner ? c.owner2 : 0x00DB0000u;
        // The expected numbers are positions in the list of functions above them, in call order.
        // Position 2 appears twice because the model and the placed element each make one call;
        // the animated element comes last.
        EXPECT_EQ(order_of({0x001B8B40, slot_fn(t_overlay, 16), slot_fn(t_model, 24), slot_fn(t_animated, 20)}),
                  (std::vector<u32>{0, 1, 2, 2, 3}));
        EXPECT_EQ(lights_given(140), c.lights) << c.flags;
        // This call happens once per lit element, not once per light: the first case hands over
        // two lights and still expects a count of 1. The default light does not cause it.
        EXPECT_EQ(count_of(0x001CA960), c.lit_flag ? 1u : 0u);
        EXPECT_EQ(calls_to(slot_fn(t_animated, 20)).at(0).a[1], want_owner);
        EXPECT_EQ(calls_to(slot_fn(t_model, 24)).at(0).a[1], want_owner);
        EXPECT_EQ(calls_to(slot_fn(t_overlay, 16)).at(0).a[1], 0x00DB0000u);  // overlays: the pass's owner
        // The animated visual and the cue's linked object receive the start offset even when it is
        // 0; only the stepping of the key tracks is skipped then.
        EXPECT_EQ(calls_to(slot_fn(t_animated, 132)).at(0).f[0], c.offset);
        EXPECT_EQ(calls_to(slot_fn(1, 16)).at(0).f[0], c.offset);
        EXPECT_EQ(count_of(0x002BD880), c.offset != 0.0f ? 1u : 0u);  // the key tracks stepped

        // The attach calls are dropped here, so the counts below belong to the detach pass alone.
        // It runs on the set just attached and must choose the same lights and owner again from
        // the flags and display code.
        g_calls.clear();
        run(ctx(), func_001957E0, set, 0x00DB0000u);
        EXPECT_EQ(lights_given(144), c.lights);
        EXPECT_EQ(count_of(0x001CA960), 0u);
        EXPECT_EQ(calls_to(slot_fn(t_animated, 24)).at(0).a[1], want_owner);
        EXPECT_EQ(count_of(slot_fn(t_model, 28)), 2u);
        EXPECT_EQ(calls_to(slot_fn(t_overlay, 20)).at(0).a[1], 0x00DB0000u);
    }
}

// The overlay element without its own visual uses its fade element.
TEST_F(PassesTest, FadeOverlayAttachesAfterTheAnimatedElements) {
    // Without a visual the overlay is attached through its fade element, and its place in the
    // order changes: an overlay visual goes before the animated elements, a fade element after
    // them.
    elements(0, 0, false, true);
    run(ctx(), func_00195B00, set, 0x00DB0000u);
    EXPECT_EQ(order_of({slot_fn(t_animated, 20), slot_fn(t_fade, 20)}), (std::vector<u32>{0, 1}));
    run(ctx(), func_001957E0, set, 0x00DB0000u);
    EXPECT_EQ(calls_to(slot_fn(t_fade, 28)).at(0).a[1], 0x00DB0000u);
}

// The elements-released query answers 0 at the first part still holding a draw entry.
TEST_F(PassesTest, ElementsReleasedQuery) {
    EXPECT_EQ(run(ctx(), func_00195610, set), 1u);  // no elements: released at once
    struct Case {
        u32 animated, part, overlay_part, fade;
        u32 want;
    } cases[] = {{1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {1, 0, 1, 1, 0}, {1, 1, 1, 0, 0}, {1, 1, 0, 1, 0}};
    for (const Case& c : cases) {
        SetUp();
        // The overlay gets both a visual and a fade element, so the query has to ask both. In the
        // fourth case only the fade element answers 0, and that alone makes the result 0.
        elements(0, 0, true, true);
        g_result[slot_fn(t_animated, 28)] = c.animated;
        g_result[slot_fn(t_part, 28)] = c.part && c.overlay_part;
        g_result[slot_fn(t_fade, 32)] = c.fade;
        if (c.part != c.overlay_part) {
            // The model parts answer 1, the overlay's part answers 0.
            u32 v = RecordElement::visual.get(ctx(), RecordSet::overlays.get(ctx(), set));
            st<u32>(ctx(), ld<u32>(ctx(), v) + 276, class_table(t_root));
            g_result[slot_fn(t_part, 28)] = 1;
            g_result[slot_fn(t_root, 28)] = 0;
        }
        EXPECT_EQ(run(ctx(), func_00195610, set), c.want) << c.animated << c.part << c.overlay_part << c.fade;
    }
}

// The query answers 1 while something still loads. It asks the package read, the bound object, the
// actors and the first list in that order and stops at the first busy one, which is why a busy
// bound object leaves the actor unasked.
TEST_F(PassesTest, LoadingQuery) {
    struct Case {
        const char* name;
        bool open, reading;
        u32 bound_busy, actor_busy, list_busy;
        bool cue_active;
        u32 want;
        bool handed_over, actor_asked;
    } cases[] = {
        {"read in progress", true, true, 1, 1, 1, true, 1, false, false},
        {"read finished", true, false, 0, 0, 0, true, 0, true, true},
        {"bound object loads", false, false, 1, 0, 0, true, 1, false, false},
        {"active actor loads", false, false, 0, 1, 0, true, 1, false, true},
        {"inactive actor not asked", false, false, 0, 1, 0, false, 0, false, false},
        {"first list loads", false, false, 0, 0, 1, true, 1, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        ResourcePackage::open.set(ctx(), set, c.open);
        // A non-zero answer means that the read is still running. The query then returns 1 at
        // once; when the read has ended, the buffer is handed over and the remaining sources are
        // asked in the same call.
        g_result[slot_fn(t_view, 24)] = c.reading;
        RecordSet::read_buffer.set(ctx(), set, 0x00DC0000);
        RecordSet::bound.set(ctx(), set, mem(240));
        RecordSet::bound_flag.set(ctx(), set, 1);
        g_result[0x001E1CE0] = c.bound_busy;
        u32 table = mem(ActorCueTable::size), cue = mem(ActorCue::size);
        ActorCueTable::cues.set(ctx(), table, cue);
        ActorCueTable::count.set(ctx(), table, 1);
        // An actor is asked only while its cue's animation is non-zero. The inactive row keeps the
        // actor busy and still expects 0.
        ActorCue::animation.set(ctx(), cue, c.cue_active ? 1u : 0u);
        cue_table_set_actor(ctx(), table, 0, object(ModeManager::size, 276, t_actor));
        RecordSet::table.set(ctx(), set, table);
        g_result[slot_fn(t_actor, 184)] = c.actor_busy;
        RecordSet::list0.set(ctx(), set, object(72, 12, t_list));
        // This list would answer busy if asked, so the two rows that expect 0 would fail if the
        // query went past the first list.
        st<u32>(ctx(), set + 116, object(72, 12, 1));
        g_result[slot_fn(t_list, 28)] = c.list_busy;
        g_result[slot_fn(1, 28)] = 1;  // lists +116 and +120 are not asked
        EXPECT_EQ(run(ctx(), func_001972A0, set), c.want) << c.name;
        auto handed = calls_to(slot_fn(t_set, 44));
        EXPECT_EQ(handed.size(), c.handed_over ? 1u : 0u) << c.name;
        if (c.handed_over) { EXPECT_EQ(handed[0].a[1], 0x00DC0000u); }
        EXPECT_EQ(count_of(slot_fn(t_actor, 184)), c.actor_asked ? 1u : 0u) << c.name;
    }
}

// Here 1 means released, the reverse of the loading query, and one holder that answers 0 is enough
// to make the result 0. Each failing row turns off a single source.
TEST_F(PassesTest, ReleaseQuery) {
    struct Case {
        const char* name;
        u32 list3, bound, overlay_root, actor, elements;
        bool element;  // the overlay holder holds an element
        u32 want;
    } cases[] = {
        {"all released", 1, 1, 1, 1, 1, true, 1},          {"third list holds", 0, 1, 1, 1, 1, true, 0},
        {"bound object holds", 1, 0, 1, 1, 1, true, 0},    {"overlay holds", 1, 1, 0, 1, 1, true, 0},
        {"holder without element", 1, 1, 0, 1, 1, false, 1}, {"an actor holds", 1, 1, 1, 0, 1, true, 0},
        {"elements hold", 1, 1, 1, 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        RecordSet::list0.set(ctx(), set, object(72, 12, t_list));
        // The list at +120 has a different tag from the first one, so it can refuse while the
        // first agrees. This shows that the release query goes beyond the first list, unlike the
        // loading query.
        st<u32>(ctx(), set + 120, object(72, 12, 1));
        g_result[slot_fn(t_list, 32)] = 1;
        g_result[slot_fn(1, 32)] = c.list3;
        RecordSet::bound.set(ctx(), set, mem(240));
        RecordSet::bound_flag.set(ctx(), set, 1);
        g_result[0x001E2BC0] = c.bound;
        u32 holder = mem(20);
        // The chain is holder, then element, then the object at element +12 that is asked. With an
        // empty holder there is nothing to ask, so that row expects 1 although the preset answer
        // is 0.
        if (c.element) {
            u32 element = mem(64);
            st<u32>(ctx(), element + 12, object(64, 16, t_root));
            st<u32>(ctx(), holder, element);
        }
        RecordSet::overlay.set(ctx(), set, holder);
        g_result[slot_fn(t_root, 24)] = c.overlay_root;
        u32 table = mem(ActorCueTable::size);
        // Index 5 shows that the query looks past the first actor entry. Unlike loading, release
        // waits for an actor whether or not a cue is active.
        cue_table_set_actor(ctx(), table, 5, object(ModeManager::size, 276, t_actor));  // no cue needed
        RecordSet::table.set(ctx(), set, table);
        g_result[slot_fn(t_actor, 28)] = c.actor;
        // The elements' answer is taken through the set's own slot 16, so no elements are built in
        // this test.
        g_result[slot_fn(t_set, 16)] = c.elements;
        EXPECT_EQ(run(ctx(), func_00194B20, set), c.want) << c.name;
    }
}

// An id a list already handles is not prepared; one whose mapped code is 0 never is.
TEST_F(PassesTest, EffectIdPreparation) {
    // Preparation needs three things: no list handles the id, the result of 0x0016FA60 is
    // non-zero, and so is the mapped code. Each of the last three rows breaks one of them.
    struct Case {
        u32 handled_by;  // 0 none, else the list (1 to 3) that handles it
        u32 room, code;
        bool prepared;
    } cases[] = {{0, 5, 77, true}, {3, 5, 77, false}, {0, 0, 77, false}, {0, 5, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        u32 lists[3];
        for (u32 k = 0; k < 3; ++k) {
            lists[k] = mem(72);
            st<u32>(ctx(), set + 112 + 4 * k, lists[k]);
        }
        // All three lists are asked through the same function, so one preset answer could not tell
        // them apart. The fake returns the word at +64 of the list it was given, and the test sets
        // that word in one list only.
        auto handles = [](GuestContext* ctx, u32 entry) {
            recording_fake(ctx, entry);
            ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 64));
        };
        fake(0x0016F600, handles);
        if (c.handled_by) st<u32>(ctx(), lists[c.handled_by - 1] + 64, 1);
        g_result[0x0016FA60] = c.room;
        g_result[0x00172310] = c.code;
        u32 id = mem(4);
        // The id is passed by address and read as 16 bits. 321 goes into the mapping at
        // 0x00172310, and its result 77, not 321, is what the first list prepares.
        st<u16>(ctx(), id, 321);
        run(ctx(), func_00194A60, set, id, 16u);
        auto prepared = calls_to(0x0016F6B0);
        EXPECT_EQ(prepared.size(), c.prepared ? 1u : 0u);
        if (c.prepared) {
            EXPECT_EQ(prepared[0].a[0], lists[0]);
            EXPECT_EQ(prepared[0].a[1], 77u);
            EXPECT_EQ(prepared[0].a[2], 16u);
            EXPECT_EQ(calls_to(0x00172310).at(0).a[0], 321u);
        }
    }
}

// Each forwarder does the element work, then the mode's and the companion's slots when present.
TEST_F(PassesTest, ModeManagerForwarders) {
    // The slots are byte offsets in the mode's and the companion's tables. A work address of 0
    // marks a forwarder for which no element work is checked.
    struct Row {
        GuestFunction fn;
        u32 work, mode_slot, companion_slot;
    } rows[] = {{func_001954F0, 0x003239E0, 88, 44}, {func_00194F40, 0x003239C0, 92, 48}, {func_00195580, 0x003239A0, 96, 52},
                {func_00194FD0, 0x001593A0, 104, 60}, {func_0019C310, 0, 40, 36},          {func_0019C380, 0, 44, 40}};
    for (const Row& r : rows) {
        // Bit 0 of parts attaches the mode and bit 1 the companion, so 0 to 3 covers all four
        // combinations. A missing object must be skipped without affecting the other one.
        for (u32 parts = 0; parts < 4; ++parts) {
            SetUp();
            u32 m = mem(ModeManager::size);
            if (parts & 1) ModeManager::mode.set(ctx(), m, object(160, 132, t_mode));
            if (parts & 2) ModeManager::companion.set(ctx(), m, object(64, 20, t_companion));
            run(ctx(), r.fn, m, 0x4444u);
            if (r.work) { EXPECT_EQ(calls_to(r.work).at(0).a[1], 0x4444u); }
            EXPECT_EQ(count_of(slot_fn(t_mode, r.mode_slot)), parts & 1 ? 1u : 0u);
            EXPECT_EQ(count_of(slot_fn(t_companion, r.companion_slot)), parts & 2 ? 1u : 0u);
            if (parts == 3) {
                EXPECT_EQ(calls_to(slot_fn(t_companion, r.companion_slot))[0].a[1], 0x4444u);
                EXPECT_EQ(calls_to(slot_fn(t_mode, r.mode_slot))[0].a[1], 0x4444u);
            }
        }
    }
}

// The destructor: flags 0 leave the virtual base and the memory; 1 releases both; -1 the base only.
TEST_F(PassesTest, ModeManagerDestructor) {
    // As a signed 16-bit value 0xFFFF is -1: non-zero, so the virtual base is released, but the
    // memory is kept.
    struct Case {
        u32 flags;
        bool base, freed;
    } cases[] = {{0, false, false}, {1, true, true}, {0xFFFF, true, false}};
    for (const Case& c : cases) {
        SetUp();
        // The destructor stores its own table addresses in the object, so the recording slots are
        // installed at those fixed addresses instead of in a table made for the test.
        class_slots(0x004D0780, t_actor);
        class_slots(RootObject::vt_root, t_root);
        // The root is placed 2000 bytes into the object, so the adjustment the destructor stores
        // must be 4096 - 2000 = 2096. A distance of 4096 would make the expected value 0.
        u32 m = mem(ModeManager::size + 64), root = m + 2000;
        ModeManager::root.set(ctx(), m, root);
        EXPECT_EQ(run(ctx(), func_0019AB60, m, c.flags), m);
        EXPECT_EQ(ModeManager::vtable.get(ctx(), m), 0x004D0780u);
        EXPECT_EQ(ModeManager::vt_432.get(ctx(), m), 0x004D07C8u);
        EXPECT_EQ(RootObject::vtable.get(ctx(), root), 0x004D0884u);
        EXPECT_EQ(RootObject::adjust.get(ctx(), root), (s32)(4096 - 2000));
        // These two calls come in this order whatever the flags are; the flags decide only about
        // the virtual base and the memory.
        EXPECT_EQ(order_of({slot_fn(t_actor, 12), 0x001E6920}), (std::vector<u32>{0, 1}));
        EXPECT_EQ(count_of(slot_fn(t_root, 12)), c.base ? 1u : 0u);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u);
    }
    // A null object is answered with 0 even when the flags ask for a release.
    EXPECT_EQ(run(ctx(), func_0019AB60, 0u, 1u), 0u);
}

}  // namespace
}  // namespace rr_test
