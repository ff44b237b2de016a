// Nodes: construction, the child list, destruction of subtrees, dirty marking, the transform
// update, the view depth and the intrusive item lists.
#include <cstring>
#include <string>

#include "guest/frame_core/frame_core.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);
GUEST_DECLARE2(func_002A59A0, 0x002A59A0, 0x002A88F0);
GUEST_DECLARE_EU(func_002409D0);
GUEST_DECLARE_EU(func_00240980);
GUEST_DECLARE_EU(func_00240930);
GUEST_DECLARE_EU(func_00240890);
GUEST_DECLARE_EU(func_002A1DD0);
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);
GUEST_DECLARE_EU(func_002A2470);
GUEST_DECLARE_EU(func_002A2410);
GUEST_DECLARE_EU(func_002A2210);
GUEST_DECLARE_EU(func_002A1CF0);
GUEST_DECLARE_EU(func_002A27F0);
GUEST_DECLARE_EU(func_002A27A0);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

// A test class whose slot +8 is the TransformNode destructor (recording) and +16 its update.
void node_delete(GuestContext* ctx, u32) {
    record(ctx, 0x00740008);
    call(ctx, func_002A2410, 0, arg<0>(ctx), arg<1>(ctx));
}
void node_update(GuestContext* ctx, u32) { jump(ctx, func_002A2210); }

class NodeTest : public EngineTest {
protected:
    const u32 vt = 0x00740000;
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x00740008, node_delete, "delete");
        fake(0x00740010, node_update, "update");
        st<u32>(ctx(), vt + 8, 0x00740008);
        st<u32>(ctx(), vt + 16, 0x00740010);
    }
    u32 next_ = 0x00800000;
    u32 make() {
        u32 n = next_;
        next_ += 0x100;
        call(ctx(), func_002A2470, 0, n);
        Node::vtable.set(ctx(), n, vt);
        return n;
    }
    u32 children(u32 n) { return ld<u32>(ctx(), Node::child_list.get(ctx(), n)); }
    s32 count(u32 n) { return PointerArray::count.get(ctx(), children(n)); }
    void add(u32 p, u32 c) { call(ctx(), func_00240980, 0, p, c); }
};

TEST_F(NodeTest, ConstructionGivesIdentitiesAChildListAndTheTransformDefaults) {
    u32 n = make();
    EXPECT_EQ(matrix(n), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(matrix(n + 64), matrix(n));
    u32 block = Node::child_list.get(ctx(), n);
    EXPECT_EQ(ld<u32>(ctx(), block), block + 4);
    EXPECT_EQ(PointerArray::capacity.get(ctx(), block + 4), 16);
    EXPECT_EQ(vec(n + 160), (std::vector<f32>{1, 1, 1, 1}));
    EXPECT_EQ(vec(n + 176), (std::vector<f32>{0, 0, 0, 1}));
    g_heap_fails = true;
    u32 bare = 0x00900000;
    call(ctx(), func_00240AE0, 0, bare);
    EXPECT_EQ(Node::child_list.get(ctx(), bare), 0u);
    EXPECT_EQ(call(ctx(), func_00240930, 0, bare, n), 0u);
    EXPECT_EQ(call(ctx(), func_00240890, 0, bare, 1u), 0u);
}

// The Japanese program has the node and light set constructors 0x2F50 higher, but the vtables they
// store have no known Japanese address: there the construction ends in the fatal dump naming it.
TEST_F(NodeTest, TheJapaneseConstructorsStopAtTheirVtables) {
    g_release_index = 1;
    EXPECT_TRUE(testing_support::program_has(1, 0x00243A30));
    EXPECT_TRUE(testing_support::program_has(1, 0x002A88F0));
    EXPECT_DEATH(call(ctx(), func_00240AE0, 0, 0x00900000u),
                 testing_support::unknown_japanese_datum("Node constructor: the node vtable", 0x004DA330));
    EXPECT_DEATH(call(ctx(), func_002A59A0, 0, 0x00900000u),
                 testing_support::unknown_japanese_datum("light set constructor: its vtable", 0x004DA928));
}

TEST_F(NodeTest, ChildrenAreListedUnlinkedAndDestroyedInInsertionOrder) {
    u32 p = make(), a = make(), b = make(), c = make();
    add(p, a), add(p, b), add(p, c), add(p, 0u);
    EXPECT_EQ(count(p), 3);
    EXPECT_EQ(Node::parent.get(ctx(), b), p);
    EXPECT_EQ(Node::flags.get(ctx(), c) & 2, 2u);  // the new child is marked with the parent's subtree
    add(p, b);  // twice: listed twice, removed once
    EXPECT_EQ(call(ctx(), func_00240930, 0, p, b), 1u);
    EXPECT_EQ(count(p), 3);
    EXPECT_EQ(call(ctx(), func_002AAE30, 0, children(p), 2), b);
    EXPECT_EQ(call(ctx(), func_00240930, 0, p, 0x00A00000u), 0u);
    Node::parent.set(ctx(), b, p);

    g_calls.clear();
    call(ctx(), func_002409D0, 0, p, 2u);  // 2: frees
    auto deleted = calls_to(0x00740008);
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ((std::vector<u32>{deleted[0].a[0], deleted[1].a[0], deleted[2].a[0]}), (std::vector<u32>{a, c, b}));
    for (u32 n : {a, b, c}) EXPECT_EQ(Node::parent.get(ctx(), n), 0u);
    EXPECT_EQ(Node::child_list.get(ctx(), p), 0u);
    auto freed = calls_to(0x001004B0);
    EXPECT_EQ(freed.back().a[0], p);

    for (u32 flag : {0x10000u, 0xFFFFu}) {
        u32 q = make();
        g_calls.clear();
        call(ctx(), func_002409D0, 0, q, flag);
        for (const Call& f : calls_to(0x001004B0)) EXPECT_NE(f.a[0], q) << flag;
    }
}

TEST_F(NodeTest, ANodeWhoseParentDoesNotListItLeavesTheParentAlone) {
    u32 p = make(), a = make(), stray = make();
    add(p, a);
    Node::parent.set(ctx(), stray, p);
    call(ctx(), func_002409D0, 0, stray, 0u);
    EXPECT_EQ(count(p), 1);
    EXPECT_EQ(Node::parent.get(ctx(), stray), p);
}

TEST_F(NodeTest, RemoveChildrenWithoutDestroyingLeavesThemAsRoots) {
    u32 p = make();
    std::vector<u32> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(make());
        add(p, kids.back());
    }
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_00240890, 0, p, 0u), 1u);
    EXPECT_EQ(count(p), 0);
    EXPECT_TRUE(calls_to(0x00740008).empty());
    for (u32 k : kids) EXPECT_EQ(Node::parent.get(ctx(), k), 0u);
}

TEST_F(NodeTest, DirtyMarkingReachesTheWholeSubtree) {
    std::vector<u32> chain{make()};
    for (int i = 0; i < 9; ++i) {
        chain.push_back(make());
        add(chain[(size_t)i], chain.back());
    }
    for (u32 n : chain) Node::flags.set(ctx(), n, 0x1);
    call(ctx(), func_002A1E20, 0, chain[0]);
    for (u32 n : chain) EXPECT_EQ(Node::flags.get(ctx(), n), 0x3u);
}

// A child that is the parent itself or lies above it would close a cycle: it is not linked (told
// once), and the tree stays as it was, so the walks over it end. Any other link goes through.
TEST_F(NodeTest, ALinkThatWouldCloseACycleIsRefused) {
    u32 a = make(), b = make(), c = make(), d = make();
    add(a, b);
    add(b, c);
    ::testing::internal::CaptureStderr();
    add(a, a);
    add(c, a);
    add(c, b);
    add(c, d);  // no cycle
    add(d, b);  // b lies above d now
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(a), 1);
    EXPECT_EQ(count(b), 1);
    EXPECT_EQ(count(c), 1);
    EXPECT_EQ(count(d), 0);
    EXPECT_EQ(Node::parent.get(ctx(), a), 0u);
    EXPECT_EQ(Node::parent.get(ctx(), b), a);
    EXPECT_EQ(Node::parent.get(ctx(), d), c);
    char told[96];
    snprintf(told, sizeof told, "node %08X: not linked under %08X, which is the node itself or lies below it", a, a);
    const size_t at = log.find(told);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("not linked under", at + strlen(told)), std::string::npos) << log;  // once
    for (u32 n : {a, b, c, d}) Node::flags.set(ctx(), n, 0);
    call(ctx(), func_002A1E20, 0, a);
    for (u32 n : {a, b, c, d}) EXPECT_EQ(Node::flags.get(ctx(), n), 0x2u);
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    put_matrix(0x00A00000, identity);
    call(ctx(), func_002A2210, 0, a, 0x00A00000u, 0u);
    for (u32 n : {a, b, c, d}) EXPECT_EQ(Node::flags.get(ctx(), n), 0u);
}

// A chain deeper than the walks go ends the dirty mark and the transform update in the fatal dump
// that names the node at the bound, 1,024 levels below the start; one level less is walked whole.
using NodeDeathTest = NodeTest;
TEST_F(NodeDeathTest, TheWalksEndInTheFatalDumpPastTheirDepth) {
    std::vector<u32> chain{make()};
    for (u32 i = 0; i < 1025; ++i) {
        chain.push_back(make());
        add(chain[i], chain.back());
    }
    char node[16];
    snprintf(node, sizeof node, "%08X", chain[1024]);
    EXPECT_DEATH(call(ctx(), func_002A1E20, 0, chain[0]),
                 std::string("node ") + node + ": the dirty mark reached it 1024 levels below where it began, deeper than any tree");
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    put_matrix(0x00A00000, identity);
    EXPECT_DEATH(call(ctx(), func_002A2210, 0, chain[0], 0x00A00000u, 0u),
                 std::string("node ") + node + ": the transform update reached it 1024 levels below where it began");
    call(ctx(), func_00240930, 0, chain[1023], chain[1024]);
    call(ctx(), func_002A1E20, 0, chain[0]);
    EXPECT_EQ(Node::flags.get(ctx(), chain[1023]), 0x2u);
    call(ctx(), func_002A2210, 0, chain[0], 0x00A00000u, 0u);
    EXPECT_EQ(Node::flags.get(ctx(), chain[1023]), 0u);
}

TEST_F(NodeTest, TheTransformUpdateRebuildsDirtyMatricesDownTheTree) {
    const std::vector<f32> parent_world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    const u32 pw = 0x00A00000;
    put_matrix(pw, parent_world.data());
    u32 p = make(), c = make();
    add(p, c);
    Node::flags.set(ctx(), p, 0x3);
    call(ctx(), func_002A2210, 0, p, pw, 0x1234u);
    EXPECT_EQ(matrix(p + 64), parent_world);  // default parameters: local is the identity
    EXPECT_EQ(Node::flags.get(ctx(), p), 0u);
    EXPECT_EQ(Node::flags.get(ctx(), c), 0u);

    // Scale 2, quaternion identity, translation with w 0: the diagonal and row 3 as given.
    put_vec(c + 160, 2, 3, 4, 9);
    put_vec(c + 192, 5, 6, 7, 0);
    for (u32 flags : {0x5u, 0x1u}) {
        Node::flags.set(ctx(), c, flags);
        call(ctx(), func_002A2210, 0, c, pw, 0u);
        EXPECT_EQ(matrix(c), (std::vector<f32>{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 0})) << flags;
        EXPECT_EQ(Node::flags.get(ctx(), c) & 1, 0u);
    }
    // A clean parent still updates its dirty child, with its own world matrix.
    put_vec(c + 192, 5, 6, 7, 1);
    Node::flags.set(ctx(), c, 0x3);
    call(ctx(), func_002A1CF0, 0, p, pw, 0u);
    EXPECT_EQ(matrix(c + 64), (std::vector<f32>{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 15, 26, 37, 1}));
}

TEST_F(NodeTest, ViewDepthIsTheWOfTheWorldPosition) {
    u32 n = make();
    put_vec(n + 112, 1, 2, 3, 1);
    const std::vector<f32> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    put_matrix(0x00A00000, m.data());
    call(ctx(), func_002A1DD0, 0, n, 0x00A00000u);
    EXPECT_EQ(Node::view_depth.get(ctx(), n), 3.0f);
}

void item_attached(GuestContext* ctx, u32) { record(ctx, 0x00750020); }

TEST_F(NodeTest, IntrusiveItemListsAttachInOrderAndDetachAnywhere) {
    fake(0x00750020, item_attached, "attached");
    const u32 ivt = 0x00750000, owner = 0x00A10000;
    st<u32>(ctx(), ivt + 32, 0x00750020);
    st<u32>(ctx(), owner + 16, 77);
    st<u32>(ctx(), owner + 36, 0);
    const u32 P = 0x00A20000, Q = 0x00A20100, R = 0x00A20200;
    for (u32 i : {P, Q, R}) {
        st<u32>(ctx(), i, ivt);
        st<u32>(ctx(), i + 68, 0);
    }
    call(ctx(), func_002A27A0, 0, owner, P);  // empty owner: nothing called
    EXPECT_TRUE(g_calls.empty());
    for (u32 i : {P, Q, R}) call(ctx(), func_002A27F0, 0, owner, i);
    EXPECT_EQ(calls_to(0x00750020).size(), 3u);
    EXPECT_EQ(calls_to(0x00750020)[0].a[1], 77u);
    EXPECT_EQ(ld<u32>(ctx(), owner + 36), P);
    EXPECT_EQ(ld<u32>(ctx(), P + 68), Q + 64);
    EXPECT_EQ(ld<u32>(ctx(), Q + 68), R + 64);
    call(ctx(), func_002A27A0, 0, owner, 0u);
    call(ctx(), func_002A27A0, 0, owner, 0x00A20300u);
    EXPECT_EQ(ld<u32>(ctx(), owner + 36), P);
    call(ctx(), func_002A27A0, 0, owner, P);
    EXPECT_EQ(ld<u32>(ctx(), owner + 36), Q);
    EXPECT_EQ(ld<u32>(ctx(), P + 68), 0u);
    call(ctx(), func_002A27A0, 0, owner, R);
    EXPECT_EQ(ld<u32>(ctx(), Q + 68), 0u);
    call(ctx(), func_002A27A0, 0, owner, Q);
    EXPECT_EQ(ld<u32>(ctx(), owner + 36), 0u);
}

// The 496-byte node class that its many owners build inline: the node is built with its lists,
// its member is its attachment, and nothing is written past its end (a slot once passed the two
// arguments of the attachment the other way round and wrote beyond the block).
TEST_F(NodeTest, TheSystemRootNodeIsBuiltWithItsMemberAsItsAttachment) {
    const u32 n = 0x00A30000;
    for (u32 off = 0; off < 512; off += 4) st<u32>(ctx(), n + off, 0xA5A5A5A5u);
    system_root_node_build(ctx(), n, 64u, 128u, 64u, 0);
    EXPECT_EQ(ld<u32>(ctx(), n + SystemRootNode::core), n + SystemRootNode::array);
    EXPECT_EQ(ld<u32>(ctx(), n + SystemRootNode::member_core), n + SystemRootNode::core);
    EXPECT_EQ(Node::vtable.get(ctx(), n), (u32)SystemRootNode::vt_root_node);
    EXPECT_EQ(ld<u32>(ctx(), n + 236), n + SystemRootNode::member);
    EXPECT_NE(ld<u32>(ctx(), n + 140) & 0x40u, 0u);
    for (u32 off = SystemRootNode::size; off < 512; off += 4) EXPECT_EQ(ld<u32>(ctx(), n + off), 0xA5A5A5A5u) << off;
}

}  // namespace
