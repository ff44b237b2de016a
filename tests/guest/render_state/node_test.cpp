// Keyframe track sampling, RenderNode (transform update, light sets, bound items, draws) and
// RenderNodeDrawable (joining and leaving the scene, its draw and its parts).
#include <algorithm>

#include "tests/guest/render_state/rs_test.h"

namespace {

using namespace guest;
using namespace rs_test;

// Each test builds a track with track() and samples it through a guest function that takes its
// time in fpr[12]. The key values encode their own index and component, so a result shows which
// keys were used: 18.0 in the last component is halfway between 13 (key 1) and 23 (key 2).
class Keyframes : public RenderStateTest {
protected:
    // A track of keys whose value is (10 k, 10 k + 1, 10 k + 2, 10 k + 3).
    u32 track(std::vector<u16> times) {
        // Sixteen bytes per key for four floats, two per key for a 16-bit time, and 20 for the
        // track itself.
        u32 values = mem(16 * (u32)times.size()), stamps = mem(2 * (u32)times.size()), t = mem(20);
        for (u32 k = 0; k < times.size(); ++k) {
            for (u32 c = 0; c < 4; ++c) st_f(ctx(), values + 16 * k + 4 * c, (f32)(10 * k + c));
            st<u16>(ctx(), stamps + 2 * k, times[k]);
        }
        // Runs before func_002B2600, which then hands the track its value array, its time array
        // and the key count.
        run(ctx(), func_002B26D0, t);
        run(ctx(), func_002B2600, t, values, stamps, (u32)times.size(), 0u);
        return t;
    }
    // Gives only the first component, which is 10 k for key k, so 15.0 means halfway between keys
    // 1 and 2.
    f32 vector_x(u32 t, f32 time) {
        u32 out = mem(16);
        // The time travels in a float register and not in the argument list, so it has to be set
        // before the call.
        ctx()->fpr[12] = time;
        run(ctx(), func_002B20C0, out, t);
        return ld_f(ctx(), out);
    }
};

TEST_F(Keyframes, VectorsClampAndInterpolate) {
    u32 one = track({7});
    // With a single key there is no interval: times before, on and after 7 all give key 0, whose
    // first component is 0.
    for (f32 t : {0.0f, 7.0f, 100.0f}) EXPECT_EQ(vector_x(one, t), 0.0f);
    u32 t = track({0, 10, 30});
    // Times outside the keys clamp to the nearest end, so -1 gives key 0 and 31 gives key 2
    // without extrapolating.
    EXPECT_EQ(vector_x(t, -1.0f), 0.0f);
    EXPECT_EQ(vector_x(t, 0.0f), 0.0f);
    EXPECT_EQ(vector_x(t, 30.0f), 20.0f);
    EXPECT_EQ(vector_x(t, 31.0f), 20.0f);
    // Time 20 lies between the keys at 10 and 30: (20 - 10) / (30 - 10) = 0.5, and 10 + 0.5 * 10 =
    // 15.
    EXPECT_EQ(vector_x(t, 20.0f), 15.0f);  // i = 1, f = 0.5
    EXPECT_EQ(vector_x(t, 5.0f), 5.0f);
    u32 out = mem(16);
    ctx()->fpr[12] = 20.0f;
    run(ctx(), func_002B20C0, out, t);
    EXPECT_EQ(ld_f(ctx(), out + 12), 18.0f);  // all four components
    // A time on an inner key: the interval the bisection reaches, here i = 1 with factor 1.
    u32 four = track({0, 5, 10, 20});
    // Time 10 is key 2 itself, reached as the end of the interval 5 to 10: 10 + 1 * (20 - 10) =
    // 20.
    EXPECT_EQ(vector_x(four, 10.0f), 20.0f);
}

// The quaternion sampler finds its interval and factor as the vector one does, but leaves the
// blend to 0x002AC710. The test therefore checks the arguments of that call: destination, two
// source keys and the factor in f12.
TEST_F(Keyframes, QuaternionsGoThroughTheSlerp) {
    u32 t = track({0, 10, 30});
    u32 out = mem(16);
    ctx()->fpr[12] = 20.0f;
    run(ctx(), func_002B2350, out, t);
    std::vector<Call> slerp = calls_to(0x002AC710);
    ASSERT_EQ(slerp.size(), 1u);
    EXPECT_EQ(slerp[0].a[0], out);
    EXPECT_EQ(slerp[0].f12, 0.5f);
    EXPECT_EQ(ld_f(ctx(), slerp[0].a[1]), 10.0f);  // the local copies of keys 1 and 2
    EXPECT_EQ(ld_f(ctx(), slerp[0].a[2]), 20.0f);
    u32 four = track({0, 5, 10, 20});
    ctx()->fpr[12] = 10.0f;
    run(ctx(), func_002B2350, out, four);
    // The first sample's call is still recorded, so back() picks the new one. Factor 1 with key 1
    // as the first source shows the interval 5 to 10 and not 10 to 20 with factor 0.
    EXPECT_EQ(calls_to(0x002AC710).back().f12, 1.0f);
    EXPECT_EQ(ld_f(ctx(), calls_to(0x002AC710).back().a[1]), 10.0f);
    // Clamped: the key itself, no slerp.
    g_calls.clear();
    ctx()->fpr[12] = 99.0f;
    run(ctx(), func_002B2350, out, four);
    EXPECT_TRUE(calls_to(0x002AC710).empty());
    // The last component of key 3 is 10 * 3 + 3 = 33, so the whole key was copied to the output.
    EXPECT_EQ(ld_f(ctx(), out + 12), 33.0f);
}

// Keys 1 and 2 share time 10, an interval of zero length that gives a factor nothing to divide by.
// Both samplers must return key 2 (20.0, not 10.0), and the quaternion one must do so without a
// slerp.
TEST_F(Keyframes, TwoKeysAtOneTimeGiveTheLaterKey) {
    u32 t = track({0, 10, 10, 20});
    EXPECT_EQ(vector_x(t, 10.0f), 20.0f);
    u32 out = mem(16);
    g_calls.clear();
    ctx()->fpr[12] = 10.0f;
    run(ctx(), func_002B2350, out, t);
    EXPECT_TRUE(calls_to(0x002AC710).empty());
    EXPECT_EQ(ld_f(ctx(), out), 20.0f);
}

TEST_F(Keyframes, AnEmptyTrackWritesNothing) {
    u32 t = track({});
    u32 out = mem(16);
    // A marker that shows whether either sampler wrote to the first word of the output.
    st<u32>(ctx(), out, 0x12345678);
    ::testing::internal::CaptureStderr();
    run(ctx(), func_002B20C0, out, t);
    run(ctx(), func_002B2350, out, t);
    // Both calls share one capture, so a single message is enough to pass this check.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no keys"), std::string::npos);
    EXPECT_EQ(ld<u32>(ctx(), out), 0x12345678u);
}

// Builds nodes, child lists and items directly in guest memory. Tests then run the guest functions
// on them and read back fields and recorded calls.
class Nodes : public RenderStateTest {
protected:
    // The second constructor argument decides whether the node deletes its bound items when it
    // releases them.
    u32 node(u32 owns = 0) {
        u32 n = mem(320);
        run(ctx(), func_002B7B40, n, owns);
        return n;
    }
    // A child list block with its PointerArray.
    void children(u32 parent, std::vector<u32> kids) {
        // Word 0 of the block points to the array at +4, which keeps its data pointer at +0 and
        // its count at +16. The spare word in data keeps its size above zero for an empty list.
        u32 block = mem(28), data = mem(4 * (u32)kids.size() + 4);
        st<u32>(ctx(), block, block + 4);
        st<u32>(ctx(), block + 4, data);
        st<s32>(ctx(), block + 4 + 16, (s32)kids.size());
        for (u32 i = 0; i < kids.size(); ++i) st<u32>(ctx(), data + 4 * i, kids[i]);
        Node::child_list.set(ctx(), parent, block);
    }
    u32 identity() {
        u32 m = mem(64);
        // A step of 20 bytes is one row of four floats plus one column, so the writes land on the
        // diagonal at 0, 20, 40 and 60.
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), m + 20 * i, 1.0f);
        return m;
    }
    u32 item() {
        // Word 0 is the item's function table; the link to the next item is at +4.
        u32 i = mem(16);
        st<u32>(ctx(), i, k_item_table);
        return i;
    }
};

TEST_F(Nodes, Construction) {
    u32 n = node(1);
    EXPECT_EQ(Node::vtable.get(ctx(), n), 0x004DB750u);
    EXPECT_EQ(Node::flags.get(ctx(), n), RenderNode::flag_owns_items);
    EXPECT_EQ(ld_f(ctx(), n + 208), 1.0f);
    EXPECT_EQ(ld_f(ctx(), n + 236), 1.0f);
    EXPECT_EQ(ld_f(ctx(), n + 240), 1.0f);
    EXPECT_EQ(RenderNode::light_set.get(ctx(), n), 0u);
    EXPECT_EQ(RenderNode::items.get(ctx(), n), 0u);
    EXPECT_EQ(Node::flags.get(ctx(), node(0)), 0u);
}

TEST_F(Nodes, TransformUpdateRebuildsLocalThenWorld) {
    u32 n = node(), parent_world = identity();
    Node::flags.set(ctx(), n, Node::flag_local_dirty | Node::flag_world_dirty);
    run(ctx(), func_002B7860, n, parent_world, 0x00C0FFE0u);
    EXPECT_EQ(ld_f(ctx(), n + 64), 7.0f);   // the world matrix from the rebuilt local one
    EXPECT_EQ(ld_f(ctx(), n + 240), 7.0f);  // and its copy for VU1
    // Both dirty flags are cleared by the update, so the next one does no matrix work unless a
    // flag is set again.
    EXPECT_EQ(Node::flags.get(ctx(), n), 0u);
    EXPECT_EQ(RenderNode::light_set.get(ctx(), n), 0x00C0FFE0u);
    // Local only: the world matrix and its copy stay.
    st_f(ctx(), n + 64, 3.0f);
    st_f(ctx(), n + 240, 3.0f);
    Node::flags.set(ctx(), n, Node::flag_local_dirty);
    run(ctx(), func_002B7860, n, parent_world, 0u);
    EXPECT_EQ(ld_f(ctx(), n + 64), 3.0f);
    EXPECT_EQ(ld_f(ctx(), n + 240), 3.0f);
    // The count covers both updates: the world product ran in the first one only, because the
    // second had just the local flag set.
    EXPECT_EQ(calls_to(0x002ABB90).size(), 1u);
}

// A node's own light set takes precedence over the one handed down, and its children receive
// whichever applies. A world matrix is rebuilt only where the dirty flag is set.
TEST_F(Nodes, ChildrenGetTheWorldMatrixAndTheLightSet) {
    u32 root = node(), a = node(), b = node(), own = mem(220);
    children(root, {a, b});
    run(ctx(), func_002B79A0, root, own);
    EXPECT_EQ(Node::flags.get(ctx(), root) & RenderNode::flag_own_light_set, RenderNode::flag_own_light_set);
    g_calls.clear();
    run(ctx(), func_002B7860, root, identity(), 0x00C0FFE0u);
    EXPECT_EQ(calls_to(0x002A56C0)[0].a[0], own);  // its own block rebuilt
    // Neither child was marked dirty, so the light set is passed down regardless of the transform
    // flags.
    EXPECT_EQ(RenderNode::light_set.get(ctx(), a), own);
    EXPECT_EQ(RenderNode::light_set.get(ctx(), b), own);
    // Last child first.
    run(ctx(), func_002B79A0, root, 0u);
    EXPECT_EQ(Node::flags.get(ctx(), root) & RenderNode::flag_own_light_set, 0u);
    EXPECT_EQ(RenderNode::light_set.get(ctx(), root), 0u);
    // Only the children are marked, so exactly two world products are expected and none for the
    // root.
    Node::flags.set(ctx(), a, Node::flag_world_dirty);
    Node::flags.set(ctx(), b, Node::flag_world_dirty);
    g_calls.clear();
    run(ctx(), func_002B7860, root, identity(), 0x00C0FFE0u);
    std::vector<Call> world = calls_to(0x002ABB90);
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[0].a[0], b + 64);
    EXPECT_EQ(world[1].a[0], a + 64);
    // The third argument is the root's stored world matrix, not the identity matrix passed to the
    // update.
    EXPECT_EQ(world[0].a[2], root + 64);
    EXPECT_EQ(RenderNode::light_set.get(ctx(), a), 0x00C0FFE0u);
}

TEST_F(Nodes, BoundItemsInOrderAndTheirRelease) {
    u32 n = node(0), i1 = item(), i2 = item(), i3 = item();
    // Binding appends at the tail, so the chain keeps the binding order i1, i2, i3.
    for (u32 i : {i1, i2, i3}) run(ctx(), func_002B7A10, n, i);
    EXPECT_EQ(RenderNode::items.get(ctx(), n), i1);
    EXPECT_EQ(ld<u32>(ctx(), i1 + 4), i2);
    EXPECT_EQ(ld<u32>(ctx(), i2 + 4), i3);
    run(ctx(), func_002B79D0, n, i1);
    // Unbinding the first item moves the head on to its successor.
    EXPECT_EQ(RenderNode::items.get(ctx(), n), i2);
    // Not owning: released, the chain stays as it is.
    run(ctx(), func_002B7A50, n);
    EXPECT_EQ(RenderNode::items.get(ctx(), n), i2);
    EXPECT_TRUE(calls_to(FN_ITEM_DELETE).empty());
    // Owning: every item deleted with its link cleared first.
    u32 owner = node(1);
    // i2 still links to i3, because the release above left the chain alone. Adding i1 to it makes
    // the three items deleted below.
    run(ctx(), func_002B7A10, owner, i2);
    run(ctx(), func_002AB920, i2, i1);
    g_freed.clear();
    run(ctx(), func_002B7AC0, owner, 1u);  // the destructor releases through the table's slot +28
    std::vector<Call> deleted = calls_to(FN_ITEM_DELETE);
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ(deleted[0].a[0], i2);
    EXPECT_EQ(deleted[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), i2 + 4), 0u);
    // The inner call gets 0 although the destructor was given 1, and the node's block is still the
    // last one freed.
    EXPECT_EQ(calls_to(0x002A2410)[0].a[1], 0u);
    EXPECT_EQ(g_freed.back(), owner);
    // A null node is accepted even with the delete argument set, and the result is 0.
    EXPECT_EQ(run(ctx(), func_002B7AC0, 0u, 1u), 0u);
}

TEST_F(Nodes, DrawsItselfThenItsItems) {
    u32 n = node(), i1 = item(), i2 = item(), chain = new_chain(16);
    run(ctx(), func_002B7A10, n, i1);
    run(ctx(), func_002B7A10, n, i2);
    RenderNode::light_set.set(ctx(), n, 0x00C0FFE0u);
    run(ctx(), func_002B77B0, n, chain, 5u);
    std::vector<u32> order;
    // Walks the shared call log, since calls_to looks at one address at a time and would lose the
    // order between different functions.
    for (const Call& c : g_calls)
        if (c.address == 0x0029F990 || c.address == 0x0029F8B0 || c.address == FN_ITEM_DRAW) order.push_back(c.a[0]);
    EXPECT_EQ(order, (std::vector<u32>{0x00C0FFE0u, n + 208, i1, i2}));
    EXPECT_EQ(calls_to(FN_ITEM_DRAW)[0].a[1], chain);
}

// Assembles a 592-byte drawable by hand from its parts. The 320-byte node starts at +32 and so
// ends where the next part begins, at +352; tests address the node part as d + 32.
class Drawable : public Nodes {
protected:
    u32 d = 0;
    void SetUp() override {
        Nodes::SetUp();
        d = mem(592);
        run(ctx(), func_002B7B40, d + 32, 1u);
        run(ctx(), func_002B1080, d + 352);
        run(ctx(), func_002B1430, d + 448);
        run(ctx(), func_002B2810, d + 512);
        // The table pointers are stored after the part constructors have run, so those cannot
        // overwrite them.
        st<u32>(ctx(), d + 16, 0x004DB770);
        st<u32>(ctx(), d + 176, 0x004DB794);
        st<u32>(ctx(), d + 360, 0x004DB7B4);
        st<u32>(ctx(), d + 456, 0x004DB7C8);
        // The system object: its default draw owner (+12) with a table of three lists, frame counter +40.
        u32 owner = mem(224), blocks = mem(12);
        st<u32>(ctx(), k_system_object + 12, owner);
        st<u32>(ctx(), k_system_object + 40, 1234);
        st<u32>(ctx(), owner + 208, blocks);
        st<s32>(ctx(), owner + 208 + 16, 3);
        // Each list is reached as blocks[i], then block, then array, whose entries are behind its
        // first word and whose count is at +16.
        for (u32 i = 0; i < 3; ++i) {
            u32 block = mem(4), array = mem(24);
            st<u32>(ctx(), array, mem(64));
            st<u32>(ctx(), block, array);
            st<u32>(ctx(), blocks + 4 * i, block);
            lists[i] = array;
        }
        // Drops the calls recorded during construction, so that tests can index theirs from 0.
        g_calls.clear();
    }
    // Addresses of the three arrays, kept so that tests can read their counts and entries
    // directly.
    u32 lists[3] = {};
};

TEST_F(Drawable, TheItemListIsBoundToTheNode) {
    run(ctx(), func_002B7F10, d);
    u32 list = RenderNodeDrawable::items.get(ctx(), d);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 48u);
    EXPECT_EQ(calls_to(0x002A2950)[0].a[1], 0u);
    EXPECT_EQ(RenderNode::items.get(ctx(), d + 32), list);
    EXPECT_EQ(MeshGroup::material.get(ctx(), list), d + 512);
    EXPECT_EQ(ld_f(ctx(), d + 524), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), d + 528), 0u);
    // Release: unbound and deleted; parent and source cleared.
    RenderNodeDrawable::source.set(ctx(), d, 0x00C01000);
    RenderNodeDrawable::parent.set(ctx(), d, 0x00C02000);
    run(ctx(), func_002B7EB0, d);
    EXPECT_EQ(RenderNodeDrawable::items.get(ctx(), d), 0u);
    // The node part was built as owning its items, so a list left bound here would be deleted
    // again when the node releases them.
    EXPECT_EQ(RenderNode::items.get(ctx(), d + 32), 0u);
    EXPECT_EQ(calls_to(FN_ITEM_DELETE)[0].a[0], list);
    EXPECT_EQ(RenderNodeDrawable::source.get(ctx(), d), 0u);
    EXPECT_EQ(RenderNodeDrawable::parent.get(ctx(), d), 0u);
    // Set only now, because the first func_002B7F10 call above needs its 48-byte allocation to
    // succeed.
    g_fail_bytes = 48;
    EXPECT_DEATH(run(ctx(), func_002B7F10, d), "func_002B7F10: the game heap has no block of 48 bytes");
}

TEST_F(Drawable, JoiningPicksTheParentAndTheList) {
    // The selector is not the list index: 2, 0 and 1 go to lists 0, 1 and 2. Selector 3 joins
    // none, which -1 expresses because it never equals i.
    const struct {
        s32 selector, list;
    } cases[] = {{2, 0}, {0, 1}, {1, 2}, {3, -1}};
    for (auto c : cases) {
        g_calls.clear();
        // Without this reset the entry added by the previous case would still be counted, for
        // instance in list 0 during the second case.
        for (u32 a : lists) st<s32>(ctx(), a + 16, 0);
        RenderNodeDrawable::selector.set(ctx(), d, c.selector);
        RenderNodeDrawable::hidden.set(ctx(), d, 1);
        // With zero for both remaining arguments, the parent falls back to 0x00539670 and the
        // lists come from the system object's default owner.
        run(ctx(), func_002B7D70, d, 0u, 0u);
        EXPECT_EQ(RenderNodeDrawable::parent.get(ctx(), d), 0x00539670u);
        EXPECT_EQ(calls_to(0x00240980)[0].a[0], 0x00539670u);
        EXPECT_EQ(calls_to(0x00240980)[0].a[1], d + 32);
        for (s32 i = 0; i < 3; ++i) {
            s32 count = ld<s32>(ctx(), lists[i] + 16);
            EXPECT_EQ(count, i == c.list ? 1 : 0) << c.selector;
            if (i == c.list) {
                // The inner load gets the entry array and the outer one its first entry, which is
                // the node part and not the drawable itself.
                EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), lists[i])), d + 32);
            }
        }
        EXPECT_EQ(RenderNodeDrawable::hidden.get(ctx(), d), 0);
        EXPECT_EQ(RenderNodeDrawable::state.get(ctx(), d), 1);
    }
    u32 parent = node();
    run(ctx(), func_002B7D70, d, 0u, parent);
    EXPECT_EQ(RenderNodeDrawable::parent.get(ctx(), d), parent);
}

TEST_F(Drawable, LeavingStampsAnObjectThatWasInTheScene) {
    u32 owner = mem(224);
    RenderNodeDrawable::parent.set(ctx(), d, 0x00C02000);
    RenderNodeDrawable::state.set(ctx(), d, 1);
    // An explicit owner is used as given; passing 0 further down falls back to the one at +12 of
    // the system object.
    run(ctx(), func_002B7CC0, d, owner);
    EXPECT_EQ(calls_to(0x00240930)[0].a[0], 0x00C02000u);
    EXPECT_EQ(calls_to(0x00240930)[0].a[1], d + 32);
    EXPECT_EQ(RenderNodeDrawable::parent.get(ctx(), d), 0u);
    EXPECT_EQ(calls_to(0x002A3210)[0].a[0], owner);
    EXPECT_EQ(RenderNodeDrawable::state.get(ctx(), d), 2);
    // The value is the system object's frame counter, set to 1234 in SetUp. It is copied only when
    // the state goes from 1 to 2.
    EXPECT_EQ(RenderNodeDrawable::stamp.get(ctx(), d), 1234u);
    // Never joined: nothing to remove from a parent, the state stays.
    g_calls.clear();
    RenderNodeDrawable::state.set(ctx(), d, 0);
    RenderNodeDrawable::stamp.set(ctx(), d, 0);
    run(ctx(), func_002B7CC0, d, 0u);
    // The parent was already cleared by the first call, so the removal is skipped, while
    // 0x002A3210 is still called.
    EXPECT_TRUE(calls_to(0x00240930).empty());
    EXPECT_EQ(calls_to(0x002A3210)[0].a[0], ld<u32>(ctx(), k_system_object + 12));
    EXPECT_EQ(RenderNodeDrawable::state.get(ctx(), d), 0);
    EXPECT_EQ(RenderNodeDrawable::stamp.get(ctx(), d), 0u);
}

TEST_F(Drawable, DrawSendsItsSourceItsPacketsThenItsNode) {
    u32 chain = new_chain(64), source = mem(64), source_table = mem(32);
    st<u32>(ctx(), source + 60, source_table);
    st<u32>(ctx(), source + 16, 0x00C03000);
    // The draw calls the source through slot +16 of the table that source + 60 points to.
    slot(source_table, 16, FN_RECORDER);
    run(ctx(), func_002B7C20, d, source);
    // Setting the source also copies its word at +16 into the part at +512.
    EXPECT_EQ(ColourMember::extra.get(ctx(), d + 512), 0x00C03000u);
    RenderNode::light_set.set(ctx(), d + 32, 0x00C0FFE0u);
    run(ctx(), func_002B8EE0, d + 32, chain, 0u);  // through the node part's thunk
    // The thunk was given d + 32, so finding the source shows that it stepped back to the start of
    // the drawable.
    EXPECT_EQ(calls_to(FN_RECORDER)[0].a[0], source);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_EQ(q.size(), 9u);  // the blend packet, then the test packet
    EXPECT_EQ(q[2].lo, 0x44u);
    EXPECT_EQ(q[8].lo, 0x5100Bu);
    EXPECT_EQ(calls_to(0x0029F990)[0].a[0], 0x00C0FFE0u);  // then the node
    // Hidden: nothing at all.
    RenderNodeDrawable::hidden.set(ctx(), d, 1);
    u32 other = new_chain(64);
    g_calls.clear();
    run(ctx(), func_002B7C30, d, other, 0u);
    EXPECT_EQ(chain_used(other), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Drawable, MeshesAlphaAndTheDestructorThunks) {
    run(ctx(), func_002B7F10, d);
    u32 list = RenderNodeDrawable::items.get(ctx(), d);
    run(ctx(), func_002B7C00, d, 0x00C04000u);
    run(ctx(), func_002B7BE0, d, 0x00C04000u);
    // Mesh calls are forwarded to the item list, which is why func_002B7F10 has to create it
    // first.
    EXPECT_EQ(calls_to(0x002A27F0)[0].a[0], list);
    EXPECT_EQ(calls_to(0x002A27A0)[0].a[1], 0x00C04000u);
    ctx()->fpr[12] = 0.5f;
    run(ctx(), func_002B7BB0, d);
    // Offset 268 is +236 in the node part (32 + 236), which starts at 1.0. The float before it
    // still reads 1.0, so only this one took the new value.
    EXPECT_EQ(ld_f(ctx(), d + 268), 0.5f);
    EXPECT_EQ(ld_f(ctx(), d + 264), 1.0f);
    const struct {
        GuestFunction thunk;
        u32 part;
    } thunks[] = {{func_002B8EF0, 32}, {func_002B8F00, 352}, {func_002B8F10, 448}};
    // Each thunk receives the address of a part and must subtract that part's offset, for example
    // d + 352 - 352 = d, while passing the delete argument through unchanged.
    for (auto t : thunks) {
        g_calls.clear();
        run(ctx(), t.thunk, d + t.part, 1u);
        std::vector<Call> destroy = calls_to(0x00159F90);
        ASSERT_EQ(destroy.size(), 1u);
        EXPECT_EQ(destroy[0].a[0], d);
        EXPECT_EQ(destroy[0].a[1], 1u);
    }
}

}  // namespace
