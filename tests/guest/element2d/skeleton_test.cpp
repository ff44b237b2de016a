// Skinned model elements: the skeleton builders (links, names, the world-matrix pass, the cut at
// 105 bones), the model build's inverse bind table, the animation player's layers and pose
// transition, the per-frame pose update with root motion, the scene protocol and bone lookups;
// the billboard's facing transform.
#include <cstring>
#include <string>

#include "tests/guest/element2d/e2d_test.h"

namespace guest {
GUEST_DECLARE2(func_00151E50, 0x00151E50, 0x001529A0);
GUEST_DECLARE2(func_00151FA0, 0x00151FA0, 0x00152AF0);
GUEST_DECLARE2(func_00154D90, 0x00154D90, 0x001558E0);
GUEST_DECLARE2(func_00151620, 0x00151620, 0x00152170);
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);
GUEST_DECLARE2(func_001513C0, 0x001513C0, 0x00151F10);
GUEST_DECLARE2(func_00151C80, 0x00151C80, 0x001527D0);
GUEST_DECLARE2(func_00151DD0, 0x00151DD0, 0x00152920);
GUEST_DECLARE2(func_00154C60, 0x00154C60, 0x001557B0);
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);
GUEST_DECLARE2(func_00150270, 0x00150270, 0x00150DC0);
GUEST_DECLARE2(func_001546D0, 0x001546D0, 0x00155220);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_element = 0x00600000, k_data = 0x00640000, k_skeleton = 0x00641000, k_bone_data = 0x00642000;
const u32 k_set = 0x00650000, k_entries = 0x00651000, k_track = 0x00652000;
const u32 k_sets_array = 0x00653000, k_out = 0x00654000;

u32 g_skeleton;                          // what the model data's block query answers
std::vector<std::vector<u32>> g_tables;  // inverse bind tables seen by the part builder

void store_matrix(GuestContext* ctx, u32 at, const f32 (&m)[16]) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx, at + 4 * i, m[i]);  // no poll: host data
}
void identity_into(GuestContext* ctx, u32 at) {
    const f32 id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    store_matrix(ctx, at, id);
}
void fake_block(GuestContext* ctx, u32) { ret(ctx, g_skeleton); }
void fake_identity(GuestContext* ctx, u32) {
    record(ctx, 0x002AC130);
    identity_into(ctx, arg<0>(ctx));
}
void fake_sixteen(GuestContext* ctx, u32) {
    record(ctx, 0x002AC180);
    identity_into(ctx, arg<0>(ctx));
}
// The bones' construction: each gets the test's vtable 1 and no parent.
void fake_bones(GuestContext* ctx, u32) {
    record(ctx, 0x00102580);
    u32 first = arg<0>(ctx) + 16;
    for (u32 i = 0; arg<3>(ctx) == NamedNode::size && i < arg<4>(ctx); ++i) {  // no poll: test fake
        for (u32 w = 0; w < NamedNode::size; w += 4) st<u32>(ctx, first + NamedNode::size * i + w, 0);  // no poll: test fake
        Node::vtable.set(ctx, first + NamedNode::size * i, k_vtables + 0x100);
    }
    ret(ctx, first);
}
void fake_name_copy(GuestContext* ctx, u32) {
    record(ctx, 0x00142C80);
    char text[64];
    guest_string(ctx, arg<1>(ctx), text, sizeof text);
    for (u32 i = 0; i <= std::strlen(text); ++i) st<u8>(ctx, arg<0>(ctx) + NamedNode::name + i, (u8)text[i]);  // no poll: test fake
}
void fake_parent_link(GuestContext* ctx, u32) {
    record(ctx, 0x00142CD0);
    NamedNode::named_parent.set(ctx, arg<0>(ctx), arg<1>(ctx));
}
// A bone's transform update: world = the parent transform, its m00 plus 1.
void fake_update(GuestContext* ctx, u32) {
    record(ctx, k_methods + 4);
    u32 b = arg<0>(ctx), m = arg<1>(ctx);
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, b + Node::world + i, ld<u32>(ctx, m + i));  // no poll: test fake
    st_f(ctx, b + Node::world, ld_f(ctx, m) + 1.0f);
}
// The inverse bind matrix of a bone: identity with the bone's address in m30.
void fake_inverse(GuestContext* ctx, u32) {
    record(ctx, 0x00142850);
    identity_into(ctx, arg<0>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 48, arg<1>(ctx));
}
void fake_part_builder(GuestContext* ctx, u32) {
    record(ctx, 0x001416F0);
    std::vector<u32> t;
    for (u32 i = 0; i < 105 * 16; ++i) t.push_back(ld<u32>(ctx, arg<4>(ctx) + 4 * i));  // no poll: test fake
    g_tables.push_back(t);
}
void fake_append(GuestContext* ctx, u32) {
    record(ctx, 0x002AB090);
    u32 array = arg<0>(ctx);
    s32 n = PointerArray::count.get(ctx, array);
    st<u32>(ctx, PointerArray::data.get(ctx, array) + 4 * (u32)n, arg<1>(ctx));
    PointerArray::count.set(ctx, array, n + 1);
}
void fake_reset(GuestContext* ctx, u32) {
    record(ctx, 0x002AAE80);
    PointerArray::count.set(ctx, arg<0>(ctx), 0);
}
void fake_layer_start(GuestContext* ctx, u32) {
    record(ctx, 0x001550C0);
    u32 layer = arg<0>(ctx);
    e2d_put_words(ctx, layer, arg<1>(ctx), 0, f2u(arg_f<0>(ctx)), 0);
    MixerSlot::fresh.set(ctx, layer, 1);
}
u32 g_time_result;
void fake_time_advance(GuestContext* ctx, u32) {
    record(ctx, 0x002A1640);
    ret(ctx, g_time_result);
}
// Vectors the pose update's evaluators answer: (tag, tag + 1, tag + 2, tag + 3).
template <u32 A, int Tag>
void fake_vector(GuestContext* ctx, u32) {
    record(ctx, A);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, (f32)(Tag + (int)i));  // no poll: test fake
}
// The rotation matrix of a quaternion: identity with the quaternion's x in m01.
void fake_quat_matrix(GuestContext* ctx, u32) {
    record(ctx, 0x00147860);
    identity_into(ctx, arg<0>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 4, ld<u32>(ctx, arg<1>(ctx)));
}
// The state packets' constructors give the packets a vtable of fake methods.
void fake_state_packet(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 8, k_vtables + 0x100 * 5); }
void fake_rest(GuestContext* ctx, u32) {
    record(ctx, 0x00142C10);
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, arg<0>(ctx) + i, ld<u32>(ctx, arg<0>(ctx) + NamedNode::rest + i));  // no poll: test fake
}

class SkeletonTest : public ElementTest {
protected:
    void SetUp() override {
        g_tables.clear();
        g_time_result = 0;
        extra = {
            {0x0013FEC0, 4, fake_block, "func_0013FEC0"},
            {0x002AC130, 4, fake_identity, "func_002AC130"},
            {0x002AC180, 4, fake_sixteen, "func_002AC180"},
            {0x00102580, 4, fake_bones, "func_00102580"},
            {0x00142C80, 4, fake_name_copy, "func_00142C80"},
            {0x00142CD0, 4, fake_parent_link, "func_00142CD0"},
            {k_methods + 4, 4, fake_update, "update"},
            {0x00142850, 4, fake_inverse, "func_00142850"},
            {0x001416F0, 4, fake_part_builder, "func_001416F0"},
            {0x002AB090, 4, fake_append, "func_002AB090"},
            {0x002AAE80, 4, fake_reset, "func_002AAE80"},
            {0x001550C0, 4, fake_layer_start, "func_001550C0"},
            {0x002A1640, 4, fake_time_advance, "func_002A1640"},
            {0x002A1270, 4, fake_vector<0x002A1270, 10>, "func_002A1270"},
            {0x002A1A60, 4, fake_vector<0x002A1A60, 20>, "func_002A1A60"},
            {0x002A13C0, 4, fake_vector<0x002A13C0, 30>, "func_002A13C0"},
            {0x002A19F0, 4, fake_vector<0x002A19F0, 40>, "func_002A19F0"},
            {0x00155A50, 4, fake_vector<0x00155A50, 50>, "func_00155A50"},
            {0x00147860, 4, fake_quat_matrix, "func_00147860"},
            {0x00142C10, 4, fake_rest, "func_00142C10"},
            {0x002A25B0, 4, fake<0x002A25B0>, "func_002A25B0"},
            {0x001417A0, 4, fake<0x001417A0>, "func_001417A0"},
            {0x00140230, 4, fake<0x00140230>, "func_00140230"},
            {0x002B1080, 4, fake_state_packet, "func_002B1080"},
            {0x002B1430, 4, fake_state_packet, "func_002B1430"},
            {0x002B79A0, 4, fake<0x002B79A0>, "func_002B79A0"},
        };
        for (u32 a : {0x00240980u, 0x002A1E20u, 0x00142BA0u, 0x00142B60u, 0x00142A50u, 0x00106578u, 0x002AAE30u, 0x00154520u + 0u,
                      0x002AAEF0u, 0x00142C50u, 0x002A15E0u, 0x00240930u, 0x00240890u, 0x002A3210u, 0x0013AEA0u, 0x0013AE00u,
                      0x0013ADA0u, 0x002ACE80u, 0x00147E50u, 0x001475E0u, 0x00155360u, 0x002A14E0u}) {
            if (a == 0x00154520u) continue;  // the library's own
            extra.push_back({a, 4, generic(a), "fake"});
        }
        ElementTest::SetUp();
        vtable(1);
        vtable(5);
        clear(k_element, 1024);
        player_lists(k_element);
        clear(0x00500080, 16);  // the identity's guard byte
        g_skeleton = k_skeleton;
    }
    static GuestFunction generic(u32 a);
    // The test's own fake at `a`, in place of any other (call release() after).
    void replace(u32 a, GuestFunction fn) {
        std::vector<GuestFunctionRecord> kept;
        for (const GuestFunctionRecord& r : extra)
            if (r.address != a) kept.push_back(r);
        kept.push_back({a, 4, fn, "fake"});
        extra = kept;
    }
    // The player's two lists, as its base constructor makes them.
    void player_lists(u32 element) {
        const u32 p = element + 704;
        for (u32 n : {0u, 1u}) {
            u32 list = p + 4 + 28 * n, storage = k_sets_array + 0x400 * n + (element == k_element ? 0 : 0x800);
            clear(list, 24);
            PointerArray::data.set(ctx(), list, storage);
            st<u32>(ctx(), p + 28 * n, list);
        }
    }
    // A skeleton block of bones given as (parent, name).
    void skeleton(const std::vector<std::pair<u16, std::string>>& bones) {
        clear(k_skeleton, 16);
        SkeletonData::count.set(ctx(), k_skeleton, (u16)bones.size());
        SkeletonData::bones.set(ctx(), k_skeleton, k_bone_data);
        for (u32 i = 0; i < bones.size(); ++i) {
            u32 d = k_bone_data + BoneData::size * i;
            clear(d, BoneData::size);
            identity_into(ctx(), d);
            st_f(ctx(), d + 48, (f32)i);  // rest translation x = the index
            BoneData::parent.set(ctx(), d, bones[i].first);
            for (u32 c = 0; c <= bones[i].second.size(); ++c) st<u8>(ctx(), d + BoneData::name + c, (u8)bones[i].second.c_str()[c]);
        }
    }
    u32 bone(u32 i) { return ModelElement::bones.get(ctx(), k_element) + NamedNode::size * i; }
    std::string name(u32 i) {
        char text[64];
        guest_string(ctx(), bone(i) + NamedNode::name, text, sizeof text);
        return text;
    }
};

template <u32 A>
void generic_fake(GuestContext* ctx, u32) {
    record(ctx, A);
}
GuestFunction SkeletonTest::generic(u32 a) {
    switch (a) {
#define E2D_FAKE(x) \
    case x: return generic_fake<x>;
        E2D_FAKE(0x00240980u) E2D_FAKE(0x002A1E20u) E2D_FAKE(0x00142BA0u) E2D_FAKE(0x00142B60u) E2D_FAKE(0x00142A50u)
        E2D_FAKE(0x00106578u) E2D_FAKE(0x002AAE30u) E2D_FAKE(0x002AAEF0u) E2D_FAKE(0x00142C50u) E2D_FAKE(0x002A15E0u)
        E2D_FAKE(0x00240930u) E2D_FAKE(0x00240890u) E2D_FAKE(0x002A3210u) E2D_FAKE(0x0013AEA0u) E2D_FAKE(0x0013AE00u)
        E2D_FAKE(0x0013ADA0u) E2D_FAKE(0x002ACE80u) E2D_FAKE(0x00147E50u) E2D_FAKE(0x001475E0u) E2D_FAKE(0x00155360u)
        E2D_FAKE(0x002A14E0u) E2D_FAKE(0x002ABB90u) E2D_FAKE(0x00147BD0u) E2D_FAKE(0x00147BA0u) E2D_FAKE(0x00147530u)
        E2D_FAKE(0x002B7860u) E2D_FAKE(0x002AD410u)
#undef E2D_FAKE
    default: return nullptr;
    }
}

TEST_F(SkeletonTest, BonesLinkNameAndPoseUnderTheirParentsInIndexOrder) {
    // Bone 2 hangs under bone 3, which has the higher index: it sees bone 3's world matrix from
    // before bone 3's own turn.
    std::string long_name(50, 'n');
    skeleton({{0xFFFF, "root"}, {0, long_name}, {3, "late"}, {0, "arm"}});
    ModelElement::height_blend.set(ctx(), k_element, 0);
    call(ctx(), func_001522C0, 0, k_element, k_data);

    EXPECT_EQ(ModelElement::bone_count.get(ctx(), k_element), 4);
    EXPECT_EQ(ModelElement::height_blend.get(ctx(), k_element), 1);
    ASSERT_EQ(calls_to(0x00100530).size(), 1u);
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 4 * 288 + 16u);
    const Call build = calls_to(0x00102580)[0];
    EXPECT_EQ(build.a[1], 0x00142D70u);
    EXPECT_EQ(build.a[2], 0x00142D00u);
    EXPECT_EQ(build.a[3], 288u);

    EXPECT_EQ(name(0), "root");
    EXPECT_EQ(name(1), std::string(41, 'n'));  // cut and terminated
    EXPECT_EQ(name(3), "arm");
    const u16 parents[4] = {0xFFFF, 0, 3, 0};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(NamedNode::parent_index.get(ctx(), bone(i)), parents[i]);
        EXPECT_EQ(ld_f(ctx(), bone(i) + NamedNode::rest + 48), (f32)i);
    }
    ASSERT_EQ(calls_to(0x00240980).size(), 1u);  // only the root hangs under the model's node
    EXPECT_EQ(calls_to(0x00240980)[0].a[0], k_element + 288);
    EXPECT_EQ(calls_to(0x00240980)[0].a[1], bone(0));
    EXPECT_EQ(NamedNode::named_parent.get(ctx(), bone(0)), 0u);
    EXPECT_EQ(NamedNode::named_parent.get(ctx(), bone(2)), bone(3));

    // The parent transforms handed to the updates, by their m00: the identity for the root, then
    // each parent's world matrix at the child's turn.
    const std::vector<Call> updates = calls_to(k_methods + 4);
    ASSERT_EQ(updates.size(), 4u);
    const f32 m00[4] = {1.0f, 2.0f, 0.0f, 2.0f};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(updates[i].a[0], bone(i));
        EXPECT_EQ(u2f(updates[i].at_a1[0]), m00[i]) << i;
        EXPECT_EQ(updates[i].a[2], 0u);
        EXPECT_EQ(ld_f(ctx(), bone(i) + 48), (f32)i);  // local = rest
    }
    EXPECT_EQ(calls_to(0x002AC180).size(), 1u);  // the identity is built once
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 1);
}

TEST_F(SkeletonTest, SkeletonCountsAndTheCutAt105) {
    struct Case {
        u32 count;
        u16 built;
        u32 allocations;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {105, 105, 1}, {107, 105, 1}};
    for (const Case& c : cases) {
        g_calls.clear();
        std::vector<std::pair<u16, std::string>> bones(c.count, {0xFFFF, "b"});
        if (c.count == 107) bones[3].first = 106;  // a parent beyond the bones built
        skeleton(bones);
        ModelElement::bones.set(ctx(), k_element, 0x1234);
        ModelElement::height_blend.set(ctx(), k_element, 0);
        call(ctx(), func_001522C0, 0, k_element, k_data);
        EXPECT_EQ(ModelElement::bone_count.get(ctx(), k_element), c.built) << c.count;
        EXPECT_EQ(calls_to(0x00100530).size(), c.allocations) << c.count;
        if (c.allocations != 0) { EXPECT_EQ(calls_to(0x00100530)[0].a[0], c.built * 288u + 16u); }
        if (c.count == 0) { EXPECT_EQ(ModelElement::bones.get(ctx(), k_element), 0x1234u); }  // kept
        EXPECT_EQ(calls_to(0x00240980).size(), c.built) << c.count;
        EXPECT_EQ(calls_to(0x00142CD0).size(), 0u);
        EXPECT_EQ(ModelElement::height_blend.get(ctx(), k_element), 1);
    }
}

// The model build's inverse bind table holds 105 matrices in its frame: a skeleton of 200 bones is
// built with 105 (told once however often it comes), every one of them gets its matrix, and the
// caller's frame above the table keeps its words.
TEST_F(SkeletonTest, ASkeletonPastTheTableIsCutTo105AndToldOnce) {
    std::vector<std::pair<u16, std::string>> bones(200, {0xFFFF, "b"});
    for (u32 i = 1; i < 200; ++i) bones[i].first = (u16)(i - 1);
    skeleton(bones);
    st<u16>(ctx(), k_skeleton + 2, 1);  // one material, so that the part builder sees the table
    st<u32>(ctx(), k_skeleton + 8, 0x00643000);
    clear(0x00643000, 48);
    const u32 sp = reg(ctx(), SP) - 128;
    set_reg(ctx(), SP, sp);
    for (u32 k = 0; k < 64; k += 4) st<u32>(ctx(), sp + k, 0x5AFE0000 + k);
    ::testing::internal::CaptureStderr();
    for (u32 pass = 0; pass < 2; ++pass) call(ctx(), func_00151E50, 0, k_element, k_data, 0u);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ModelElement::bone_count.get(ctx(), k_element), 105);
    EXPECT_EQ(reg(ctx(), SP), sp);
    for (u32 k = 0; k < 64; k += 4) EXPECT_EQ(ld<u32>(ctx(), sp + k), 0x5AFE0000 + k) << k;
    ASSERT_EQ(g_tables.size(), 2u);
    for (u32 i = 0; i < 105; ++i) EXPECT_EQ(g_tables[1][16 * i + 12], bone(i)) << i;
    // Told once in the process: here, unless a cut skeleton came before.
    const size_t at = log.find("a skeleton of ");
    if (at != std::string::npos) {
        EXPECT_NE(log.find("a skeleton of 200 bones, built with 105"), std::string::npos) << log;
        EXPECT_EQ(log.find("a skeleton of ", at + 1), std::string::npos) << log;
    }
}

TEST_F(SkeletonTest, AHeapWithoutTheBoneArrayEndsTheProgram) {
    skeleton({{0xFFFF, "root"}});
    replace(0x00100530, fake<0x00100530>);  // answers 0
    release(0);
    EXPECT_DEATH(call(ctx(), func_001522C0, 0, k_element, k_data), "no 304 bytes for a skeleton of 1 bones");
}

TEST_F(SkeletonTest, ModelBuildHandsEachBonesInverseBindMatrixToThePartBuilder) {
    skeleton({{0xFFFF, "root"}, {0, "a"}});
    // One material, so that the part builder sees the table.
    st<u16>(ctx(), k_skeleton + 2, 1);
    st<u32>(ctx(), k_skeleton + 8, 0x00643000);
    clear(0x00643000, 48);
    call(ctx(), func_00151E50, 0, k_element, k_data, 0u);

    ASSERT_EQ(g_tables.size(), 1u);
    const std::vector<u32>& t = g_tables[0];
    for (u32 i = 0; i < 105; ++i) {
        EXPECT_EQ(u2f(t[16 * i]), 1.0f);
        EXPECT_EQ(t[16 * i + 12], i < 2 ? bone(i) : 0u) << i;  // bone i's inverse, identity beyond
    }
    EXPECT_EQ(calls_to(0x001416F0)[0].a[3], ModelElement::bones.get(ctx(), k_element));
    EXPECT_EQ(ModelElement::root_bone.get(ctx(), k_element), 0xFFFF);
    EXPECT_EQ(ld_f(ctx(), k_element + ModelElement::root_position + 12), 1.0f);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), k_element + ModelElement::model_vector + 4 * k), 1.0f);
    // The player's bone list holds both bones and a pose array of two entries.
    EXPECT_EQ(AnimationMixer::target_count.get(ctx(), k_element + 704), 2);
    const std::vector<Call> poses = calls_to(0x00102580);
    ASSERT_GE(poses.size(), 2u);
    EXPECT_EQ(poses[1].a[1], 0x00154B00u);
    EXPECT_EQ(poses[1].a[3], 48u);
    EXPECT_EQ(poses[1].a[4], 2u);
}

TEST_F(SkeletonTest, CopySharesNothingButTheModelState) {
    skeleton({{0xFFFF, "root"}, {0, "a"}});
    call(ctx(), func_001522C0, 0, k_element, k_data);
    const u32 source = k_element, target = 0x00660000;
    ModelElement::root_bone.set(ctx(), source, 1);
    ModelElement::height_blend.set(ctx(), source, 0);
    e2d_put_words(ctx(), source + ModelElement::model_vector, 1, 2, 3, 4);
    e2d_put_words(ctx(), source + ModelElement::root_position, 9, 9, 9, 9);
    clear(target, 1024);
    player_lists(target);
    g_calls.clear();
    call(ctx(), func_00151FA0, 0, target, source);

    const u32 tb = ModelElement::bones.get(ctx(), target);
    ASSERT_NE(tb, ModelElement::bones.get(ctx(), source));
    EXPECT_EQ(ModelElement::bone_count.get(ctx(), target), 2);
    EXPECT_EQ(NamedNode::named_parent.get(ctx(), tb + 288), tb);  // linked to its own bone 0
    EXPECT_EQ(calls_to(0x00240980)[0].a[0], target + 288);
    char text[8];
    guest_string(ctx(), tb + 288 + NamedNode::name, text, sizeof text);
    EXPECT_STREQ(text, "a");
    EXPECT_EQ(ModelElement::root_bone.get(ctx(), target), 1);
    EXPECT_EQ(ModelElement::height_blend.get(ctx(), target), 0);
    EXPECT_EQ(ld<u32>(ctx(), target + ModelElement::model_vector + 8), 3u);
    EXPECT_EQ(ld<u32>(ctx(), target + ModelElement::root_position), 0u);  // restarts at the origin
    EXPECT_EQ(ld_f(ctx(), target + ModelElement::root_position + 12), 1.0f);
    const Call packet = calls_to(0x002B0FF0)[0];
    EXPECT_EQ(packet.a[0], target + 608);
    EXPECT_EQ(packet.a[1], source + 608);
}

// ---- The animation player ----------------------------------------------------------------------
struct LayerState {
    u32 set;
    f32 weight, fade, elapsed;
    u8 restart;
};

TEST_F(SkeletonTest, LayersShareTheWeightBudgetNewestFirst) {
    const u32 player = k_element + 704, a = k_set, b = k_set + 0x100;
    struct Case {
        LayerState layer0, layer1;
        f32 step;
        f32 weight0, weight1;
        std::vector<std::pair<u32, f32>> advanced;  // (set, step) of each time advance
        bool older_cleared;
    };
    const Case cases[] = {
        // A new layer's first advance uses a step of 0; a fade of 0 takes the whole budget.
        {{a, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, 1.0f, 1.0f, 0.0f, {{a, 0.0f}}, false},
        // Half faded in: half the budget, the older layer takes what is left.
        {{a, 0, 2.0f, 0.5f, 0}, {b, 0.3f, 0, 0, 0}, 1.0f, 0.5f, 0.5f, {{a, 0.5f}, {b, 0.5f}}, false},
        // Fully faded in: weight exactly 1.0, the older layer's weight 0 stands still and it leaves.
        {{a, 0, 1.0f, 0.75f, 0}, {b, 0.3f, 0, 0, 0}, 1.0f, 1.0f, 0.0f, {{a, 0.5f}}, true},
        // 0.999 of the budget: the older layer keeps playing with the rest.
        {{a, 0, 1000.0f, 998.5f, 0}, {b, 0.3f, 0, 0, 0}, 1.0f, 0.999f, 0.001f, {{a, 0.5f}, {b, 0.5f}}, false},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        clear(player, 164);
        clear(a, 64);
        clear(b, 64);
        AnimationMixer::active_list.set(ctx(), player, player + 32);
        for (u32 i = 0; i < 2; ++i) {
            const LayerState& s = i == 0 ? c.layer0 : c.layer1;
            u32 l = player + 68 + 20 * i;
            e2d_put_words(ctx(), l, s.set, f2u(s.weight), f2u(s.fade), f2u(s.elapsed));
            MixerSlot::fresh.set(ctx(), l, s.restart);
        }
        g_time_result = 1;
        EXPECT_EQ(call(ctx(), func_00154700, 0, player, c.step), 1u);  // layer 0's end flag
        EXPECT_NEAR(MixerSlot::weight.get(ctx(), player + 68), c.weight0, 1e-5);
        EXPECT_NEAR(AnimationSet::weight.get(ctx(), a), c.weight0, 1e-5);
        const std::vector<Call> adv = calls_to(0x002A1640);
        ASSERT_EQ(adv.size(), c.advanced.size());
        for (u32 i = 0; i < adv.size(); ++i) {
            EXPECT_EQ(adv[i].a[0], c.advanced[i].first);
            EXPECT_EQ(adv[i].f, c.advanced[i].second);
        }
        if (c.older_cleared) {
            EXPECT_EQ(MixerSlot::set.get(ctx(), player + 88), 0u);
            ASSERT_EQ(calls_to(0x002AAEF0).size(), 1u);
            EXPECT_EQ(calls_to(0x002AAEF0)[0].a[1], b);
        } else if (c.layer1.set != 0) {
            EXPECT_NEAR(AnimationSet::weight.get(ctx(), b), c.weight1, 1e-5);
        }
    }
}

// A model element of two bones with a player over one set whose bone entries are given.
class PoseTest : public SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        skeleton({{0xFFFF, "root"}, {0, "a"}});
        call(ctx(), func_00152580, 0, k_element, 1u);
        call(ctx(), func_00151E50, 0, k_element, k_data, 0u);
        clear(k_set, 64);
        AnimationSet::entries.set(ctx(), k_set, k_entries);
        AnimationSet::sample_time.set(ctx(), k_set, 0.25f);
        clear(k_entries, 32);
        clear(k_track, 16);
        AnimationTrack::key_count.set(ctx(), k_track, 3);
        clear(k_track + 16, 16);  // a track without keys
    }
    void play(u16 entries, u8 loops) {
        AnimationSet::entry_count.set(ctx(), k_set, entries);
        AnimationSet::play_flag.set(ctx(), k_set, loops);
        call(ctx(), func_001547D0, 0, k_element + 704, k_set, (u32)loops, 0.0f);
        AnimationSet::sample_time.set(ctx(), k_set, 0.25f);
    }
    u32 bone(u32 i) { return ModelElement::bones.get(ctx(), k_element) + NamedNode::size * i; }
};

TEST_F(PoseTest, NoSetPlayingPutsEveryBoneAtRestAndReportsNoMotion) {
    g_calls.clear();
    e2d_put_words(ctx(), k_out, 7, 7, 7, 7);
    ModelElement::root_bone.set(ctx(), k_element, 0);
    EXPECT_EQ(call(ctx(), func_00151620, 0, k_element, k_out, 1.0f), 0u);
    EXPECT_EQ(calls_to(0x00142C10).size(), 2u);
    EXPECT_TRUE(calls_to(0x002A1640).empty());  // the player did not advance
    EXPECT_EQ(ld<u32>(ctx(), k_out), 7u);
}

TEST_F(PoseTest, BonesTakeRotationHeightAndScaleFromTheirTracksAndTheRootTravels) {
    // Bone 0: rotation and translation tracks. Bone 1: a rotation track without keys and a scale.
    AnimationBoneEntry::rotation.set(ctx(), k_entries, k_track);
    AnimationBoneEntry::translation.set(ctx(), k_entries, k_track);
    AnimationBoneEntry::rotation.set(ctx(), k_entries + 16, k_track + 16);
    AnimationBoneEntry::scale.set(ctx(), k_entries + 16, k_track);
    play(2, 1);
    ModelElement::root_bone.set(ctx(), k_element, 0);
    e2d_put_words(ctx(), k_element + ModelElement::root_position, f2u(1.0f), f2u(1.0f), f2u(1.0f), f2u(1.0f));
    g_time_result = 1;  // the looping set wraps in this step
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_00151620, 0, k_element, k_out, 2.0f), 1u);

    // The player advances by half the step (restart: 0 in the first frame of a layer).
    ASSERT_EQ(calls_to(0x002A1640).size(), 1u);
    // Bone 0: the blended rotation (x = 10) in m01, x and z from the newest set (20, 22), the
    // height blended (31), w 1.0.
    EXPECT_EQ(ld_f(ctx(), bone(0) + 4), 10.0f);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 48), 20.0f);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 52), 31.0f);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 56), 22.0f);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 60), 1.0f);
    EXPECT_EQ(calls_to(0x002A1A60)[0].f, 0.25f);  // at the set's time
    EXPECT_EQ(calls_to(0x002A13C0)[0].f, 1.0f);
    // Bone 1: rest rotation and translation, the scale through the matrix product with D.
    ASSERT_EQ(calls_to(0x00142BA0).size(), 1u);
    EXPECT_EQ(calls_to(0x00142BA0)[0].a[0], bone(1));
    EXPECT_EQ(calls_to(0x00142B60)[0].a[0], bone(1));
    ASSERT_EQ(calls_to(0x00106578).size(), 1u);
    EXPECT_EQ(calls_to(0x00106578)[0].a[0], bone(1));
    EXPECT_EQ(calls_to(0x00106578)[0].a[1], bone(1));
    EXPECT_EQ(calls_to(0x00142A50)[0].a[0], bone(0));
    // Root motion: (20, 31, 22) - (1, 1, 1), plus the last key (50, 51, 52) of the wrap; w 1.0.
    const f32 motion[4] = {19.0f + 50.0f, 30.0f + 51.0f, 21.0f + 52.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), k_out + 4 * k), motion[k]) << k;
    EXPECT_EQ(ld_f(ctx(), k_element + ModelElement::root_position + 4), 31.0f);
    EXPECT_EQ(calls_to(0x00155A50)[0].a[1], k_entries);
}

TEST_F(PoseTest, HeightBlendOffTakesTheTranslationWholeAndAnEndWithoutLoopAddsNoKey) {
    AnimationBoneEntry::translation.set(ctx(), k_entries, k_track);
    play(1, 0);
    ModelElement::height_blend.set(ctx(), k_element, 0);
    ModelElement::root_bone.set(ctx(), k_element, 0);
    g_time_result = 1;
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_00151620, 0, k_element, k_out, 1.0f), 1u);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 52), 21.0f);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 60), 23.0f);  // its w included
    EXPECT_TRUE(calls_to(0x002A13C0).empty());
    EXPECT_TRUE(calls_to(0x00155A50).empty());
    EXPECT_EQ(ld_f(ctx(), k_out), 20.0f);
    // Bone 1 lies beyond the set's entries: untouched.
    ASSERT_EQ(calls_to(0x00142BA0).size(), 1u);
    EXPECT_EQ(calls_to(0x00142BA0)[0].a[0], bone(0));
    EXPECT_EQ(calls_to(0x00142A50).size(), 1u);
}

TEST_F(PoseTest, TransitionBlendsRotationAndHeightFromTheCapturedPoseExceptHeldBones) {
    const u32 player = k_element + 704;
    for (u32 i = 0; i < 2; ++i) st_f(ctx(), bone(i) + 52, 2.0f);  // captured height 2
    play(0, 0);
    call(ctx(), func_001547D0, 0, player, k_set, 0u, 4.0f);
    EXPECT_EQ(call(ctx(), func_001546D0, 0, player), 1u);
    NamedNode::pose_held.set(ctx(), bone(1), 1);
    for (u32 i = 0; i < 2; ++i) e2d_put_words(ctx(), bone(i) + 48, f2u(5.0f), f2u(10.0f), f2u(6.0f), f2u(1.0f));  // animated
    g_calls.clear();
    call(ctx(), func_00154520, 0, player, 1.0f);
    ASSERT_EQ(calls_to(0x001475E0).size(), 1u);
    EXPECT_EQ(calls_to(0x001475E0)[0].f, 0.25f);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 48), 5.0f);
    EXPECT_EQ(ld_f(ctx(), bone(0) + 52), 4.0f);  // 2 + (10 - 2) / 4
    EXPECT_EQ(ld_f(ctx(), bone(0) + 56), 6.0f);
    EXPECT_EQ(ld_f(ctx(), bone(1) + 52), 10.0f);  // held: as animated
    // The step that reaches the duration ends the transition and leaves the bones as animated.
    call(ctx(), func_00154520, 0, player, 3.0f);
    EXPECT_EQ(call(ctx(), func_001546D0, 0, player), 0u);
    EXPECT_EQ(PoseAnimationPlayer::transition_elapsed.get(ctx(), player), 0.0f);
    EXPECT_EQ(calls_to(0x001475E0).size(), 1u);
    // A transition of 0 does not run at all.
    call(ctx(), func_001547D0, 0, player, k_set, 0u, 0.0f);
    EXPECT_EQ(call(ctx(), func_001546D0, 0, player), 0u);
}

TEST_F(PoseTest, RemainingTimeCountsTheLengthUnsigned) {
    const u32 player = k_element + 704;
    MixerSlot::set.set(ctx(), player + 68, k_set);  // a set in layer 0 but none active
    call(ctx(), func_00154C60, 0, player);
    EXPECT_EQ(ret_f_of(ctx()), 0.0f);
    play(0, 0);
    AnimationSet::length.set(ctx(), k_set, 0x80000000u);
    AnimationSet::sample_time.set(ctx(), k_set, 0.0f);
    call(ctx(), func_00154C60, 0, player);
    EXPECT_EQ(ret_f_of(ctx()), 2147483648.0f);
}

// ---- The scene protocol, release and bone lookups ----------------------------------------------
TEST_F(PoseTest, SceneProtocolAndReleaseOfTheSkeleton) {
    const u32 root = k_element + 912;
    RootObject::entry_flag.set(ctx(), root, 3);  // no draw list
    g_calls.clear();
    call(ctx(), func_00151C80, 0, k_element, 0u, 0u);
    EXPECT_EQ(ModelElement::parent.get(ctx(), k_element), 0x00539670u);
    EXPECT_EQ(calls_to(0x00240980)[0].a[1], k_element + 288);
    EXPECT_TRUE(calls_to(0x002AAE30).empty());
    EXPECT_EQ(RootObject::state.get(ctx(), root), 1u);  // the draw entry reset

    const u32 bones = ModelElement::bones.get(ctx(), k_element);
    const u32 pose = PoseAnimationPlayer::pose.get(ctx(), k_element + 704);
    g_calls.clear();
    call(ctx(), func_00151DD0, 0, k_element);
    EXPECT_EQ(calls_to(0x00240930)[0].a[0], 0x00539670u);
    EXPECT_EQ(ModelElement::parent.get(ctx(), k_element), 0u);
    EXPECT_EQ(calls_to(0x00240890)[0].a[0], k_element + 288);
    ASSERT_EQ(calls_to(0x001022C0).size(), 1u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[0], bones);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[1], 0x00142D00u);
    EXPECT_EQ(ModelElement::bones.get(ctx(), k_element), 0u);
    EXPECT_EQ(calls_to(0x00100430)[0].a[0], pose - 16);
    EXPECT_EQ(PoseAnimationPlayer::pose.get(ctx(), k_element + 704), 0u);
}

TEST_F(PoseTest, BoneLookups) {
    g_returns[0x00142C50] = 1;  // every name matches: the lowest index wins
    EXPECT_EQ(call(ctx(), func_00151580, 0, k_element, 0x00670000u), 0u);
    ModelElement::bone_count.set(ctx(), k_element, 0);
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_00151580, 0, k_element, 0x00670000u), 0xFFFFu);
    EXPECT_TRUE(calls_to(0x00142C50).empty());
    for (int r : {0, 1}) {
        release(r);
        EXPECT_EQ(call(ctx(), func_00151560, 0, k_element, 0x10001u), ModelElement::bones.get(ctx(), k_element) + 288);
    }
    release(0);
    // The point turned about the pivot: the turn's matrix product gets U = B + (V - O) - P.
    e2d_put_words(ctx(), k_element + 288 + 48, f2u(1.0f), f2u(2.0f), f2u(3.0f), f2u(1.0f));  // O
    u32 b = ModelElement::bones.get(ctx(), k_element) + 288 + 112;
    e2d_put_words(ctx(), b, f2u(10.0f), f2u(20.0f), f2u(30.0f), f2u(1.0f));
    e2d_put_words(ctx(), 0x00670000, f2u(1.0f), f2u(2.0f), f2u(3.0f), f2u(1.0f));  // V = O
    e2d_put_words(ctx(), 0x00670010, f2u(4.0f), f2u(4.0f), f2u(4.0f), f2u(1.0f));  // P
    g_calls.clear();
    call(ctx(), func_001513C0, 0, k_out, k_element, 0x00670000u, 0x00670010u);
    const Call turn = calls_to(0x002ACE80)[0];
    EXPECT_EQ(u2f(turn.at_a1[0]), 6.0f);
    EXPECT_EQ(u2f(turn.at_a1[1]), 16.0f);
    EXPECT_EQ(u2f(turn.at_a1[2]), 26.0f);
    EXPECT_EQ(calls_to(0x0013AE00)[0].a[1], 0x004FF7F8u);
    // The fake product leaves its output as it was (the frame's zeros): the result is P, w 1.0.
    EXPECT_EQ(ld_f(ctx(), k_out + 12), 1.0f);
}

// ---- The billboard's facing transform ---------------------------------------------------------
f32 g_dot;
void fake_dot(GuestContext* ctx, u32) {
    record(ctx, 0x002AD2E0);
    ret_f(ctx, g_dot);
}
void fake_apply(GuestContext* ctx, u32) {
    record(ctx, 0x002ACE80);
    e2d_put_words(ctx, arg<0>(ctx), f2u(1.0f), f2u(2.0f), f2u(3.0f), f2u(1.0f));
}

void fake_system_recorded(GuestContext* ctx, u32) {
    record(ctx, 0x00139590);
    ret(ctx, k_system);
}

TEST_F(SkeletonTest, BillboardFacesTheViewpointWithTheTurnWhenItsAxisPointsAway) {
    const u32 obj = 0x00680000, stream = obj + 400, parent = 0x00681000, view = 0x00682000;
    replace(0x002AD2E0, fake_dot);
    replace(0x00139590, fake_system_recorded);
    replace(0x002ACE80, fake_apply);
    for (u32 a : {0x002ABB90u, 0x00147BD0u, 0x00147BA0u, 0x00147530u, 0x002B7860u, 0x002AD410u}) replace(a, generic(a));
    release(0);
    struct Case {
        f32 dot;
        u32 view_word;  // the current view word; 0: the system object's view
        bool turned;
    };
    const Case cases[] = {{-0.5f, view, true}, {0.0f, view, false}, {0.5f, 0, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_dot = c.dot;
        clear(obj, 832);
        StaticModelElement::stream.set(ctx(), obj, stream);
        Node::flags.set(ctx(), stream, 0x43);
        st<u32>(ctx(), 0x005000D0, c.view_word);
        SystemObject::layout_view.set(ctx(), k_system, view);
        e2d_put_words(ctx(), view + 128, f2u(1.0f), f2u(1.0f), f2u(1.0f), f2u(1.0f));
        call(ctx(), func_00150270, 0, obj, parent, 0x77u);

        const std::vector<Call> products = calls_to(0x002ABB90);
        ASSERT_EQ(products.size(), c.turned ? 4u : 3u);
        EXPECT_EQ(products[0].a[1], stream);  // M = local x parent
        EXPECT_EQ(products[0].a[2], parent);
        const Call& extra_step = products[products.size() - 2];
        EXPECT_EQ(extra_step.a[1], obj + 16);
        EXPECT_EQ(products.back().a[1], extra_step.a[0]);  // W = (extra x T) x M
        EXPECT_EQ(products.back().a[2], products[0].a[0]);
        const Call arc = calls_to(0x00147530)[0];
        const f32 from[4] = {c.turned ? -1.0f : 1.0f, c.turned ? -2.0f : 2.0f, c.turned ? -3.0f : 3.0f, 1.0f};
        for (u32 k = 0; k < 4; ++k) EXPECT_EQ(u2f(arc.at_a1[k]), from[k]) << c.dot;
        EXPECT_EQ(calls_to(0x0013AE00).size(), c.turned ? 1u : 0u);
        if (c.turned) {
            EXPECT_EQ(calls_to(0x0013AE00)[0].a[1], 0x004FF7F4u);
            EXPECT_EQ(products[1].a[1], calls_to(0x0013AEA0)[0].a[0]);  // T = Y x A
        }
        EXPECT_EQ(calls_to(0x00139590).size(), c.view_word == 0 ? 1u : 0u);
        EXPECT_EQ(Node::flags.get(ctx(), stream), 0x40u);
        const Call update = calls_to(0x002B7860)[0];
        EXPECT_EQ(update.a[0], stream);
        EXPECT_EQ(update.a[1], stream + 64);
        EXPECT_EQ(update.a[2], 0x77u);
    }
}

}  // namespace
