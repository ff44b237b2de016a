// The skeleton builder over the real node tree: the bones' links through the named node's link
// and the engine's add-child, the dirty mark and the transform update, and the inverse chains up
// the parent bones. A skeleton whose parents would close a cycle, or a tree deeper than the walks
// go, ends neither the builder nor a walk in the host's stack.
#include <cstring>
#include <string>
#include <vector>

#include "guest/element2d/element2d.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001522C0, 0x001522C0, 0x00152E10);
GUEST_DECLARE_EU(func_00142D70);
GUEST_DECLARE_EU(func_00142850);
GUEST_DECLARE_EU(func_002A1CF0);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

constexpr u32 k_stream_class = 0x00750000;  // the model node's class: the plain node's update at +16
constexpr u32 k_models = 0x00400000, k_model_size = 0x400;
constexpr u32 k_skeletons = 0x00500000, k_skeleton_size = 0x4000;
constexpr u32 k_out = 0x00780000;

// The array construction as the program's runtime does it: the header, then each element built
// through its constructor.
void array_construct(GuestContext* ctx, u32) {
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), dtor = arg<2>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    st<u32>(ctx, block, size);
    st<u32>(ctx, block + 4, count);
    st<u32>(ctx, block + 8, dtor);
    for (u32 i = 0; i < count; ++i) call_ptr(ctx, ctor, 0, block + 16 + size * i, 1u);  // no poll: test fake
    ret(ctx, block + 16);
}
// The model data's skeleton block, as the model file's accessor answers it.
void model_block(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 8)); }

class SkeletonTreeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x00102580, array_construct, "func_00102580");
        fake(0x0013FEC0, model_block, "func_0013FEC0");
        fake(0x00142D70, func_00142D70, "func_00142D70");
        fake(0x002A1CF0, func_002A1CF0, "func_002A1CF0");
        // The bone class: its transform update is the plain node's; the model node's the same.
        st<u32>(ctx(), NamedNode::vt_named_node + 16, 0x002A1CF0);
        st<u32>(ctx(), k_stream_class + 16, 0x002A1CF0);
    }
    u32 model(u32 k) { return k_models + k_model_size * k; }
    u32 stream(u32 k) { return model(k) + ModelElement::stream; }
    u32 bone(u32 k, u32 i) { return ModelElement::bones.get(ctx(), model(k)) + NamedNode::size * i; }
    // Bone i's rest matrix moves along x by 2^i for the first sixteen, 1 for the others.
    static f32 step(u32 i) { return i < 16 ? (f32)(1u << i) : 1.0f; }
    // Model k built from bones given by their parents.
    void build(u32 k, const std::vector<u16>& parents) {
        call(ctx(), func_00240AE0, 0, stream(k));
        Node::vtable.set(ctx(), stream(k), k_stream_class);
        const u32 data = k_skeletons + k_skeleton_size * k, block = data + 16, bones = data + 32;
        st<u32>(ctx(), data + 8, block);
        SkeletonData::count.set(ctx(), block, (u16)parents.size());
        SkeletonData::bones.set(ctx(), block, bones);
        for (u32 i = 0; i < parents.size(); ++i) {
            const u32 d = bones + BoneData::size * i;
            const f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, step(i), 0, 0, 1};
            put_matrix(d, m);
            BoneData::parent.set(ctx(), d, parents[i]);
            st<u8>(ctx(), d + BoneData::name, (u8)('a' + i % 26));
            st<u8>(ctx(), d + BoneData::name + 1, 0);
        }
        call(ctx(), func_001522C0, 0, model(k), data);
    }
    std::vector<u32> children(u32 node) {
        const u32 array = ld<u32>(ctx(), Node::child_list.get(ctx(), node));
        std::vector<u32> out;
        for (s32 i = 0; i < PointerArray::count.get(ctx(), array); ++i)
            out.push_back(ld<u32>(ctx(), PointerArray::data.get(ctx(), array) + 4 * (u32)i));
        return out;
    }
    // The tree below model k updated from its node under the identity, as the frame's walk does it;
    // first marked dirty.
    void update(u32 k) {
        const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        put_matrix(k_out, identity);
        vcall(ctx(), stream(k), Node::vtable.offset, 16, 0, k_out, 0u);
    }
    void mark_and_update(u32 k) {
        call(ctx(), func_002A1E20, 0, stream(k));
        update(k);
    }
};

// Each bone's parent as the links leave it: the parent's index, or 0xFFFF under the model. A
// parent that is the bone itself or lies below it would close a cycle: the bone hangs under the
// model instead, logged once. A parent of a larger index that closes none links as given (at the
// bone's turn in the first pose the parent's world matrix is the one from before the parent's own
// turn, and the parent's turn poses its subtree again). Every bone ends posed by its chain.
TEST_F(SkeletonTreeTest, ParentsThatWouldCloseACycleHangTheBoneUnderTheModel) {
    struct Case {
        const char* what;
        std::vector<u16> parents;
        std::vector<u16> linked;
    };
    const Case cases[] = {
        {"a bone under itself", {0xFFFF, 1}, {0xFFFF, 0xFFFF}},
        {"two bones under each other", {1, 0}, {1, 0xFFFF}},
        {"a cycle of three under a root", {0xFFFF, 3, 1, 2}, {0xFFFF, 3, 1, 0xFFFF}},
        {"a parent of a larger index", {0xFFFF, 2, 0}, {0xFFFF, 2, 0}},
    };
    ::testing::internal::CaptureStderr();
    for (u32 k = 0; k < 4; ++k) {
        const Case& c = cases[k];
        build(k, c.parents);
        ASSERT_EQ(ModelElement::bone_count.get(ctx(), model(k)), c.parents.size()) << c.what;
        std::vector<u32> under_model;
        std::vector<f32> chain_x;
        for (u32 i = 0; i < c.parents.size(); ++i) {
            const u32 b = bone(k, i);
            const u16 p = c.linked[i];
            EXPECT_EQ(NamedNode::parent_index.get(ctx(), b), p) << c.what << ", bone " << i;
            EXPECT_EQ(Node::parent.get(ctx(), b), p == 0xFFFF ? stream(k) : bone(k, p)) << c.what << ", bone " << i;
            EXPECT_EQ(NamedNode::named_parent.get(ctx(), b), p == 0xFFFF ? 0u : bone(k, p)) << c.what << ", bone " << i;
            if (p == 0xFFFF) under_model.push_back(b);
            f32 x = 0;
            for (u32 j = i; j != 0xFFFF; j = c.linked[j]) x += step(j);
            chain_x.push_back(x);
            EXPECT_EQ(ld_f(ctx(), b + Node::world + 48), x) << c.what << ", bone " << i;
        }
        EXPECT_EQ(children(stream(k)), under_model) << c.what;
        // The walks of the tree end, and so do the inverse chains up the parent bones (the
        // inverse of the chain's translation).
        mark_and_update(k);
        for (u32 i = 0; i < c.parents.size(); ++i) {
            EXPECT_EQ(ld_f(ctx(), bone(k, i) + Node::world + 48), chain_x[i]) << c.what << ", bone " << i;
            EXPECT_EQ(Node::flags.get(ctx(), bone(k, i)) & Node::flag_world_dirty, 0u) << c.what << ", bone " << i;
            call(ctx(), func_00142850, 0, k_out, bone(k, i));
            EXPECT_EQ(ld_f(ctx(), k_out + 48), -chain_x[i]) << c.what << ", bone " << i;
        }
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    char first[96];
    snprintf(first, sizeof first, "bone %08X: parent 1 is the bone itself or lies below it, hung under the model", bone(0, 1));
    const size_t at = log.find(first);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("is the bone itself or lies below it", at + strlen(first)), std::string::npos) << log;  // once
}

// Ten skeletons of 105 bones in one chain, each model hung under the last bone of the one before:
// the dirty mark and the transform update from the first model go below 1,024 levels and end in
// the fatal dump naming the node at that depth (bone 69 of the tenth model: nine models of 106
// levels lie above it). Nine of them stay within the bound and are walked whole.
using SkeletonTreeDeathTest = SkeletonTreeTest;
TEST_F(SkeletonTreeDeathTest, AChainDeeperThanTheWalksGoEndsInTheFatalDump) {
    std::vector<u16> chain(105);
    for (u32 i = 0; i < 105; ++i) chain[i] = i == 0 ? 0xFFFF : (u16)(i - 1);
    for (u32 k = 0; k < 10; ++k) {
        build(k, chain);
        if (k != 0) call(ctx(), func_00240980, 0, bone(k - 1, 104), stream(k));
    }
    ASSERT_EQ(Node::parent.get(ctx(), bone(9, 104)), bone(9, 103));
    char node[16];
    snprintf(node, sizeof node, "%08X", bone(9, 69));
    EXPECT_DEATH(call(ctx(), func_002A1E20, 0, stream(0)),
                 std::string("node ") + node + ": the dirty mark reached it 1024 levels below where it began, deeper than any tree");
    EXPECT_DEATH(update(0), std::string("node ") + node + ": the transform update reached it 1024 levels below where it began");
    // Nine models deep (954 levels) the walks go through.
    call(ctx(), func_00240930, 0, bone(8, 104), stream(9));
    mark_and_update(0);
    const f32 per_model = (f32)((1u << 16) - 1 + 105 - 16);
    EXPECT_EQ(ld_f(ctx(), bone(8, 104) + Node::world + 48), 9.0f * per_model);
    EXPECT_EQ(Node::flags.get(ctx(), bone(8, 104)) & Node::flag_world_dirty, 0u);
}

}  // namespace
