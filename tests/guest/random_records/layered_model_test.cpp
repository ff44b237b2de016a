// The material groups' states, opacity and drawing, and the layered model's grouping, attach,
// detach, move, hide and thunks.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
// Runs guest functions on objects laid out by hand in guest memory and judges them by the fields
// they change and the calls they make. Fakes at fixed guest addresses log calls in g_calls, and
// the four state setters also keep their last arguments in g_states, keyed by packet address.
// GroupTest works on a single material group; ModelTest adds a model with three groups whose
// tables record too, so a model function is checked by which group it called. Loops call SetUp by
// hand to start a case on fresh objects, and tests clear the logs after preparation so that only
// the function under test counts.
GUEST_DECLARE_EU(func_0019D240);
GUEST_DECLARE_EU(func_0019D270);
GUEST_DECLARE_EU(func_0019D2A0);
GUEST_DECLARE_EU(func_0019D380);
GUEST_DECLARE_EU(func_0019D570);
GUEST_DECLARE_EU(func_0019D7F0);
GUEST_DECLARE_EU(func_0019D830);
GUEST_DECLARE_EU(func_0019D880);
GUEST_DECLARE_EU(func_0019D940);
GUEST_DECLARE_EU(func_0019DAD0);
GUEST_DECLARE_EU(func_0019DCF0);
GUEST_DECLARE_EU(func_0019E0F0);
GUEST_DECLARE_EU(func_0019E2B0);
GUEST_DECLARE_EU(func_0019E2E0);
GUEST_DECLARE_EU(func_0019E440);
GUEST_DECLARE_EU(func_0019E4D0);
GUEST_DECLARE_EU(func_0019E550);
}  // namespace guest

namespace rr_test {
namespace {

// Numbers of the recording tables. They must differ from one another, since slot_fn(number,
// offset) is how a test tells whose slot was called.
constexpr u32 t_group = 11, t_state = 12, t_material = 13, t_model_vt = 14;

// The four setters' last values on a state packet, by address.
struct States {
    // The packet address is the map key and is left out here. A vector stays empty until its
    // setter runs, so comparing with {} checks that there was no call.
    std::vector<u32> alpha, dest, depth, blend;
};
std::map<u32, States> g_states;
void fake_alpha(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_states[arg<0>(ctx)].alpha = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)};
}
void fake_dest(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_states[arg<0>(ctx)].dest = {arg<1>(ctx), arg<2>(ctx)};
}
void fake_depth(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_states[arg<0>(ctx)].depth = {arg<1>(ctx), arg<2>(ctx)};
}
void fake_blend(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_states[arg<0>(ctx)].blend = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx)};
}

class GroupTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_states.clear();
        fake(0x002B1350, fake_alpha);
        fake(0x002B1310, fake_dest);
        fake(0x002B12E0, fake_depth);
        fake(0x002B0FA0, fake_blend);
    }
    // A group with its tables recording; the states' tables at +8 of each packet.
    u32 group() {
        u32 g = object(MaterialGroup::size, MaterialGroup::vtable.offset, t_group);
        st<u32>(ctx(), g + MaterialGroup::test + 8, class_table(t_state));
        st<u32>(ctx(), g + MaterialGroup::blend + 8, class_table(t_state));
        return g;
    }
    // The flags steer the tests: 4 exempts a material from fading in Opacity, 0x10 lets Draw skip
    // it, and Grouping sorts on the low bits.
    u32 material(u16 flags, u16 id = 0) {
        u32 m = object(288, 0, t_material);
        MaterialRecord::flags.set(ctx(), m, flags);
        MaterialRecord::id.set(ctx(), m, id);
        st<u32>(ctx(), m + MaterialRecord::blend + 8, class_table(t_state));
        st<u32>(ctx(), m + MaterialRecord::test + 8, class_table(t_state));
        return m;
    }
    // operator[] adds an empty entry for an unknown address, so a check that a packet was never
    // touched must use g_states.count instead.
    States& test_of(u32 g) { return g_states[g + MaterialGroup::test]; }
    States& blend_of(u32 g) { return g_states[g + MaterialGroup::blend]; }
};

TEST_F(GroupTest, BlendModes) {
    // The vectors hold the setter arguments after the packet address. Mode 9 expects the same as
    // mode 0: alpha {1, 7, 0, 0} and no blend call.
    struct Case {
        u32 mode;
        std::vector<u32> alpha, blend;
    } cases[] = {{4, {1, 5, 120, 3}, {0, 1, 0, 1, 0}}, {1, {1, 0, 128, 3}, {0, 2, 0, 1, 0}}, {2, {1, 0, 128, 3}, {2, 0, 0, 1, 0}},
                 {0, {1, 7, 0, 0}, {}},                {9, {1, 7, 0, 0}, {}}};
    for (const Case& c : cases) {
        SetUp();
        u32 g = group();
        run(ctx(), func_0019E0F0, g, c.mode);
        EXPECT_EQ(test_of(g).alpha, c.alpha) << c.mode;
        EXPECT_EQ(test_of(g).dest, (std::vector<u32>{0, 0}));
        EXPECT_EQ(test_of(g).depth, (std::vector<u32>{1, 2}));
        EXPECT_EQ(blend_of(g).blend, c.blend) << c.mode;
        EXPECT_EQ(count_of(slot_fn(t_state, 12)), 2u);
    }
}

TEST_F(GroupTest, AllocateAppendRelease) {
    u32 g = group();
    run(ctx(), func_0019E4D0, g, 2u);
    EXPECT_EQ(MaterialGroup::capacity.get(ctx(), g), 2);
    u32 array = MaterialGroup::materials.get(ctx(), g);
    EXPECT_EQ(ld<u32>(ctx(), array + 4), 0u);
    EXPECT_EQ(test_of(g).alpha, (std::vector<u32>{1, 7, 0, 0}));  // blend mode 0
    // 0x100 and 0x101 take slots 0 and 1; 0x102 meets count 2 at capacity 2 and is dropped, the
    // array not growing.
    for (u32 i = 0; i < 3; ++i) run(ctx(), func_0019E2B0, g, 0x100u + i);  // the third finds it full
    EXPECT_EQ(MaterialGroup::count.get(ctx(), g), 2);
    EXPECT_EQ(ld<u32>(ctx(), array + 4), 0x101u);
    // Non-zero values first, so that the zeros read after the release prove it reset them.
    MaterialGroup::flags.set(ctx(), g, 3);
    MaterialGroup::hidden.set(ctx(), g, 1);
    run(ctx(), func_0019E440, g);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], array);
    EXPECT_EQ(MaterialGroup::materials.get(ctx(), g) + MaterialGroup::count.get(ctx(), g) + MaterialGroup::flags.get(ctx(), g), 0u);
    EXPECT_EQ(MaterialGroup::hidden.get(ctx(), g), 0);
    // Release sets the blend state again: this is the alpha of modes 1 and 2, no longer mode 0's
    // from the allocation.
    EXPECT_EQ(test_of(g).alpha, (std::vector<u32>{1, 0, 128, 3}));
}

// Opacity below 1.0 fades the opaque materials and the group; 1.0 restores the materials' own.
TEST_F(GroupTest, Opacity) {
    // Alpha is the opacity scaled by 128, so 0.5 gives 64 and 1.0 gives 128.
    struct Case {
        f32 o;
        u32 alpha;
    } cases[] = {{0.5f, 64}, {1.0f, 128}, {0.0f, 0}};
    for (const Case& c : cases) {
        SetUp();
        u32 g = group();
        run(ctx(), func_0019E4D0, g, 2u);
        u32 opaque = material(0), tested = material(4);
        run(ctx(), func_0019E2B0, g, opaque);
        run(ctx(), func_0019E2B0, g, tested);
        // Allocation has already set mode 0 on the group, so both logs are emptied before the
        // opacity call.
        g_states.clear();
        g_calls.clear();
        u32 o = mem(4);
        st_f(ctx(), o, c.o);
        run(ctx(), func_0019DCF0, g, o);
        EXPECT_EQ(blend_of(g).blend, (std::vector<u32>{0, 1, 2, 1, c.alpha})) << c.o;
        EXPECT_EQ(test_of(g).alpha, (std::vector<u32>{0, 5, 0, 1}));
        if (c.o < 1.0f) {
            // The opaque material gets the same blend values as the group, while the one with flag
            // 4 gets no entry at all.
            EXPECT_EQ(g_states[opaque + MaterialRecord::blend].blend, (std::vector<u32>{0, 1, 2, 1, c.alpha}));
            EXPECT_EQ(calls_to(0x00153C00).at(0).a[1], 64u);
            EXPECT_EQ(g_states.count(tested + MaterialRecord::blend), 0u);
            EXPECT_EQ(count_of(0x00153D70), 0u);
        } else {
            EXPECT_EQ(count_of(0x00153D70), 2u);
            EXPECT_EQ(g_states.count(opaque + MaterialRecord::blend), 0u);
        }
    }
}

TEST_F(GroupTest, Draw) {
    // Group flag 1 skips materials with flag 0x10, leaving one of the two. Group flag 2 replaces
    // the shared packets' slot 16 with 0x00152CF0. A hidden group draws nothing and does not call
    // its own slot 24 either.
    struct Case {
        u16 flags;
        u8 hidden;
        u32 drawn;  // materials drawn (the second has flag 0x10)
        bool shared, own;
    } cases[] = {{0, 0, 2, true, false}, {1, 0, 1, true, false}, {2, 0, 2, false, true}, {0, 1, 0, false, false}};
    for (const Case& c : cases) {
        SetUp();
        u32 g = group();
        run(ctx(), func_0019E4D0, g, 2u);
        run(ctx(), func_0019E2B0, g, material(0));
        run(ctx(), func_0019E2B0, g, material(0x10));
        MaterialGroup::flags.set(ctx(), g, c.flags);
        MaterialGroup::hidden.set(ctx(), g, c.hidden);
        g_calls.clear();
        run(ctx(), func_0019E2E0, g, 0x00DC0000u);
        EXPECT_EQ(count_of(slot_fn(t_material, 24)), c.drawn);
        EXPECT_EQ(count_of(0x00152C90), c.drawn);
        EXPECT_EQ(count_of(slot_fn(t_group, 24)), c.hidden ? 0u : 1u);
        // Still two calls in the flag 1 case, where one material is drawn, so the shared packets
        // are applied per group and not per material.
        EXPECT_EQ(count_of(slot_fn(t_state, 16)), c.shared ? 2u : 0u);
        EXPECT_EQ(count_of(0x00152CF0), c.own ? 2u : 0u);
        if (c.drawn) { EXPECT_EQ(calls_to(slot_fn(t_material, 24)).at(0).a[1], 0x00DC0000u); }
    }
    SetUp();
    u32 g = group();  // no materials: nothing drawn
    run(ctx(), func_0019E2E0, g, 0u);
    EXPECT_EQ(count_of(slot_fn(t_group, 24)), 0u);
}

class ModelTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        class_slots(0x004CD380, t_group);
        model = object(LayeredModel::size, LayeredModel::vtable.offset, t_model_vt);
        for (u32 g = 0; g < 3; ++g) {
            u32 group = layered_group(model, g);
            MaterialGroup::vtable.set(ctx(), group, class_table(t_group));
            st<u32>(ctx(), group + MaterialGroup::test + 8, class_table(t_state));
            st<u32>(ctx(), group + MaterialGroup::blend + 8, class_table(t_state));
        }
        root = model + LayeredModel::root;
        ElementList::root.set(ctx(), model, root);
        // A made-up address: a move to owner 0 is recognised by this value turning up as the new
        // owner.
        SystemObject::root_node.set(ctx(), system_object, 0x00D10000);
    }
    // A draw owner with three draw lists.
    u32 owner() {
        // The chain the model follows: owner +208 leads to three pointers, each to a list whose
        // first word is its array, with the entry count at array +16.
        u32 o = mem(256), lists = mem(32);
        st<u32>(ctx(), o + 208, lists);
        for (u32 k = 0; k < 3; ++k) {
            u32 list = mem(16), array = mem(32);
            st<u32>(ctx(), list, array);
            // Different counts let the insert position tell the lists apart: an append to list 2
            // must be given index 2.
            st<u32>(ctx(), array + 16, k);  // list k holds k entries
            st<u32>(ctx(), lists + 4 * k, list);
        }
        auto entry = [](GuestContext* ctx, u32 e) {
            recording_fake(ctx, e);
            ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4 * arg<1>(ctx)));
        };
        fake(0x002AAE30, entry);
        return o;
    }
    u32 model = 0, root = 0;
};

// Materials sorted by blend class, with the flag override and the mark.
TEST_F(ModelTest, Grouping) {
    // Flag 4 gives group 1 and mode 4, ahead of flag 1 (flags 5). Flag 1 gives group 2 and mode 1,
    // ahead of flag 2 (flags 3). Flag 2 alone gives group 2 and mode 2, and none of them group 0
    // and mode 0.
    struct Case {
        u16 flags, override;
        u32 group, mode;
    } cases[] = {{5, 0, 1, 4}, {3, 0, 2, 1}, {2, 0, 2, 2}, {0, 0, 0, 0}, {7, 0x20, 0, 0}, {0x18, 0x21, 2, 1}};
    for (const Case& c : cases) {
        SetUp();
        fake(slot_fn(t_group, 32), recording_fake);
        u32 m = material(c.flags);
        u32 elements = mem(8);
        st<u32>(ctx(), elements + 4, m);  // element 0 is empty
        ElementList::elements.set(ctx(), model, elements);
        ElementList::count.set(ctx(), model, 2);
        // Override 0 means none: applied as a value it would turn flags 5 into 0 and pick group 0.
        // Otherwise it replaces the bits in 0x27 and keeps the rest: 0x18 with 0x21 becomes 0x39,
        // which has flag 1 and goes to group 2.
        LayeredModel::flag_override.set(ctx(), model, c.override);
        LayeredModel::mark.set(ctx(), model, 1);
        run(ctx(), func_0019D380, model);
        EXPECT_EQ(count_of(slot_fn(t_group, 32)), 3u);
        // Room is asked for the whole element count, the empty element included, though one
        // material is appended.
        EXPECT_EQ(calls_to(slot_fn(t_group, 32)).at(0).a[1], 2u);
        auto added = calls_to(slot_fn(t_group, 40));
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].a[0], layered_group(model, c.group)) << c.flags;
        EXPECT_EQ(added[0].a[1], m);
        States& st = test_of(layered_group(model, c.group));
        // 5, 7 and 0 are the second alpha values of mode 4, mode 0 and modes 1 and 2, as listed in
        // BlendModes.
        EXPECT_EQ(st.alpha.at(1), c.mode == 4 ? 5u : c.mode == 0 ? 7u : 0u) << c.flags;
        if (c.override) { EXPECT_EQ(MaterialRecord::flags.get(ctx(), m), (c.flags & 0xFFD8) | (c.override & 0x27)); }
        EXPECT_EQ(calls_to(0x00153C00).at(0).a[1], 32u);
        EXPECT_EQ(calls_to(slot_fn(t_group, 52)).at(0).a[0], layered_group(model, 2));
    }
}

TEST_F(ModelTest, AttachDetachAndMove) {
    u32 o = owner();
    // Parent 0 selects the default, 0x00539670. Each group goes to the list of its own index here,
    // where func_0019D940 uses a single list for all three.
    run(ctx(), func_0019DAD0, model, o, 0u);
    EXPECT_EQ(LayeredModel::owner.get(ctx(), model), o);
    EXPECT_EQ(LayeredModel::parent.get(ctx(), model), 0x00539670u);
    auto inserts = calls_to(0x002AB090);
    ASSERT_EQ(inserts.size(), 3u);
    for (u32 g = 0; g < 3; ++g) {
        EXPECT_EQ(inserts[g].a[0], ld<u32>(ctx(), ld<u32>(ctx(), ld<u32>(ctx(), o + 208) + 4 * g)));
        EXPECT_EQ(inserts[g].a[1], layered_group(model, g));
        EXPECT_EQ(inserts[g].a[2], g);  // appended
    }
    EXPECT_EQ(calls_to(0x00240980).at(0).a[1], model + LayeredModel::node);
    EXPECT_EQ(calls_to(0x00152AF0).at(0).a[1], o);

    // Attached already: only the state step.
    RootObject::state.set(ctx(), root, 1);
    g_calls.clear();
    // The zero owner and parent are not stored, as the move below still finds o as the owner.
    run(ctx(), func_0019D940, model, 0u, 0u, 2u);
    EXPECT_EQ(count_of(0x002AB090), 0u);
    EXPECT_EQ(count_of(0x00152AF0), 1u);

    // Move to the same owner: nothing; to another: detach then attach with the old parent.
    g_calls.clear();
    run(ctx(), func_0019D570, model, o);
    EXPECT_TRUE(g_calls.empty());
    // Slots 24 and 20 only record, so the model is not really detached and still holds o and its
    // parent for the detach further down.
    run(ctx(), func_0019D570, model, 0u);  // the default owner
    EXPECT_EQ(order_of({slot_fn(t_model_vt, 24), slot_fn(t_model_vt, 20)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(calls_to(slot_fn(t_model_vt, 20)).at(0).a[1], 0x00D10000u);
    EXPECT_EQ(calls_to(slot_fn(t_model_vt, 20)).at(0).a[2], 0x00539670u);

    // Detach: groups out of the node and the owner's lists, node out of the parent.
    g_calls.clear();
    run(ctx(), func_0019D880, model);
    EXPECT_EQ(count_of(0x002A3210), 3u);
    // One call for each of the three groups and a fourth for the model's own node.
    EXPECT_EQ(count_of(0x00240930), 4u);
    EXPECT_EQ(calls_to(0x00152AA0).at(0).a[1], o);
    EXPECT_EQ(LayeredModel::owner.get(ctx(), model) + LayeredModel::parent.get(ctx(), model), 0u);
    g_calls.clear();
    run(ctx(), func_0019D570, model, 0x1234u);  // not attached: nothing
    EXPECT_TRUE(g_calls.empty());
}

// One draw list for every group, chosen by the layer.
TEST_F(ModelTest, SingleListAttach) {
    struct Case {
        u32 layer, list;
    } cases[] = {{2, 0}, {1, 2}, {0, 1}, {7, 1}};
    for (const Case& c : cases) {
        SetUp();
        u32 o = owner();
        run(ctx(), func_0019D940, model, o, 0x00D20000u, c.layer);
        EXPECT_EQ(LayeredModel::parent.get(ctx(), model), 0x00D20000u);
        u32 want = ld<u32>(ctx(), ld<u32>(ctx(), ld<u32>(ctx(), o + 208) + 4 * c.list));
        for (const Call& call : calls_to(0x002AB090)) EXPECT_EQ(call.a[0], want) << c.layer;
        // Without this count the loop above would pass even if nothing had been inserted.
        EXPECT_EQ(count_of(0x002AB090), 3u);
    }
}

TEST_F(ModelTest, OpacityFlagsHideAndRelease) {
    run(ctx(), func_0019D2A0, model, 0.5f);
    auto faded = calls_to(slot_fn(t_group, 60));
    ASSERT_EQ(faded.size(), 1u);
    EXPECT_EQ(faded[0].a[0], layered_group(model, 0));
    // Full opacity puts groups 1 and 2 back on fixed modes, 4 and 1.
    run(ctx(), func_0019D2A0, model, 1.0f);
    EXPECT_EQ(test_of(layered_group(model, 1)).alpha.at(1), 5u);  // mode 4
    EXPECT_EQ(blend_of(layered_group(model, 2)).blend, (std::vector<u32>{0, 2, 0, 1, 0}));  // mode 1

    run(ctx(), func_0019D240, model, 0x3u);
    run(ctx(), func_0019D270, model, 0x1u);
    // Setting 3 and then clearing 1 leaves 3 & ~1 = 2 in all three groups.
    for (u32 g = 0; g < 3; ++g) EXPECT_EQ(MaterialGroup::flags.get(ctx(), layered_group(model, g)), 2);

    // Hiding passes over a group without materials, so group 1 is given a count by hand and group
    // 0 stays at 0.
    MaterialGroup::count.set(ctx(), layered_group(model, 1), 1);
    run(ctx(), func_0019D7F0, model, 1u);
    EXPECT_EQ(MaterialGroup::hidden.get(ctx(), layered_group(model, 0)), 0);
    EXPECT_EQ(MaterialGroup::hidden.get(ctx(), layered_group(model, 1)), 1);
    EXPECT_EQ(ld<u8>(ctx(), root + 8), 1);
    // The RootObject thunk reaches the same body from the RootObject part.
    RootObject::adjust.set(ctx(), root, 0);
    // Given the address of the root part, the thunk has to step back to the model; the argument 0
    // shows group 1 again.
    run(ctx(), func_0019E550, root, 0u);
    EXPECT_EQ(MaterialGroup::hidden.get(ctx(), layered_group(model, 1)), 0);

    // g_result makes 0x001419B0 return the state: 0 and 3 count as released, 1 and 2 do not.
    struct Case {
        u32 state, released;
    } states[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}};
    for (const Case& c : states) {
        g_result[0x001419B0] = c.state;
        EXPECT_EQ(run(ctx(), func_0019D830, model), c.released) << c.state;
    }
}

}  // namespace
}  // namespace rr_test
