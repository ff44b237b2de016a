// Chains on hand-built nodes: the build from a chain table (with its mended limits), the walk and
// node step, the push out of body spheres, and the per-frame anchoring.
#include <cmath>
#include <cstring>

#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0030A380, 0x0030A380, 0x0030F240);
GUEST_DECLARE2(func_0030B5E0, 0x0030B5E0, 0x003104A0);
GUEST_DECLARE2(func_0030B600, 0x0030B600, 0x003104C0);
GUEST_DECLARE_EU(func_0030B390);
GUEST_DECLARE_EU(func_0030C1A0);
GUEST_DECLARE_EU(func_0030ACD0);
GUEST_DECLARE_EU(func_0030B7D0);
}  // namespace guest

namespace sctest {
namespace {

namespace CN = sprite_chain::ChainNode;

constexpr u32 k_scale = 0x002ACFD0, k_norm = 0x002AD410, k_len = 0x002AD340, k_xform = 0x002ACE80,
              k_unit = 0x00149480, k_segment = 0x00149700, k_find = 0x00151580, k_record = 0x00151560,
              k_construct = 0x00102580, k_delete = 0x001022C0, k_free_array = 0x00100430, k_dirty = 0x002A1E20,
              k_identity = 0x002AC130, k_lookat = 0x00147BE0, k_copy = 0x0013ADA0, k_inverse = 0x002ABA40,
              k_accum = 0x00142850, k_product = 0x002ABB90, k_static_id = 0x0013AEA0, k_roty = 0x0013AE00,
              k_rotx = 0x00180B40;
constexpr u32 k_set = 0x00C00000, k_owner = 0x00C01000, k_table = 0x00C02000, k_records = 0x00C10000,
              k_chain = 0x00C20000, k_spheres = 0x00C30000, k_centres = 0x00C31000;

f32 lane(GuestContext* c, u32 a, int i) { return ld_f(c, a + 4 * i); }
void identity(GuestContext* c, u32 m) {
    for (int i = 0; i < 16; ++i) st_f(c, m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}

class ChainTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_scale, k_norm, k_len, k_xform, k_unit, k_segment, k_find, k_record,
                                   k_construct, k_delete, k_free_array, k_dirty, k_identity, k_lookat, k_copy,
                                   k_inverse, k_accum, k_product, k_static_id, k_roty, k_rotx, 0x001004B0});
        install(0, fakes);
        // The engine's vector routines, in host arithmetic.
        actions[k_scale] = [](GuestContext* c) {
            u32 d = arg<0>(c), s = arg<1>(c);
            f32 k = arg_f<0>(c), v[4];
            for (int i = 0; i < 4; ++i) v[i] = lane(c, s, i) * k;
            for (int i = 0; i < 4; ++i) st_f(c, d + 4 * i, v[i]);
        };
        actions[k_norm] = [](GuestContext* c) {
            u32 a = arg<0>(c);
            f32 l = std::sqrt(lane(c, a, 0) * lane(c, a, 0) + lane(c, a, 1) * lane(c, a, 1) + lane(c, a, 2) * lane(c, a, 2));
            for (int i = 0; i < 3; ++i) st_f(c, a + 4 * i, lane(c, a, i) / l);
        };
        actions[k_len] = [](GuestContext* c) {
            u32 a = arg<0>(c);
            ret_f(c, std::sqrt(lane(c, a, 0) * lane(c, a, 0) + lane(c, a, 1) * lane(c, a, 1) + lane(c, a, 2) * lane(c, a, 2)));
        };
        actions[k_xform] = [](GuestContext* c) {
            u32 d = arg<0>(c), v = arg<1>(c), m = arg<2>(c);
            f32 out[4];
            for (int j = 0; j < 4; ++j) {
                out[j] = 0;
                for (int i = 0; i < 4; ++i) out[j] += lane(c, v, i) * lane(c, m + 16 * i, j);
            }
            for (int j = 0; j < 4; ++j) st_f(c, d + 4 * j, out[j]);
        };
        actions[k_unit] = [](GuestContext* c) {
            for (int i = 0; i < 4; ++i) st_f(c, arg<0>(c) + 4 * i, i == 3 ? 1.0f : 0.0f);
        };
        for (u32 fn : {k_identity, k_lookat, k_static_id, k_accum}) actions[fn] = [](GuestContext* c) { identity(c, arg<0>(c)); };
        actions[k_copy] = [](GuestContext* c) { memmove(g_ram + arg<0>(c), g_ram + arg<1>(c), 64); };
        // The construction runs the real constructor on each element.
        actions[k_construct] = [](GuestContext* c) {
            u32 block = arg<0>(c), ctor = arg<1>(c), size = arg<3>(c), count = arg<4>(c);
            st<u32>(c, block + 4, count);
            for (u32 i = 0; i < count; ++i) call_ptr(c, ctor, 0x00102600u, block + 16 + size * i, 1u);
            set_reg(c, V0, block + 16);
        };
        // Records by name: "r<digit>" is record digit; "zz" none.
        actions[k_find] = [](GuestContext* c) {
            char name[8];
            guest_string(c, arg<1>(c), name, sizeof name);
            set_reg(c, V0, name[0] == 'r' ? (u32)(name[1] - '0') : 0xFFFFu);
        };
        actions[k_record] = [](GuestContext* c) { set_reg(c, V0, k_records + 288 * arg<1>(c)); };
        st<u32>(ctx(), 0x003E8750, 0x00C03F00);  // the skipped name: "r1"
        write_string(0x00C03F00, "r1");
        for (u32 i = 0; i < 10; ++i) {
            char name[4] = {'r', (char)('0' + i), 0, 0};
            write_string(k_records + 288 * i + 166, name);
            st<u8>(ctx(), k_records + 288 * i + 272, 0);
        }
    }
    void write_string(u32 at, const char* s) { memcpy(g_ram + at, s, strlen(s) + 1); }
    // A table of chains, each {n links named by records, damping, force, offset}.
    u32 table(const std::vector<std::vector<const char*>>& chains) {
        st<u16>(ctx(), k_table, (u16)chains.size());
        st<u32>(ctx(), k_table + 4, k_table + 0x10);
        u32 at = k_table + 0x100;
        for (size_t i = 0; i < chains.size(); ++i) {
            u32 e = at, links = at + 0x40;
            st<u32>(ctx(), k_table + 0x10 + 4 * i, e);
            st<u16>(ctx(), e, (u16)chains[i].size());
            st<u32>(ctx(), e + 4, links);
            const f32 values[] = {0.9f, 1, 2, 3, 4, 5, 6};
            for (int v = 0; v < 7; ++v) st_f(ctx(), e + 8 + 4 * v, values[v]);
            for (size_t j = 0; j < chains[i].size(); ++j) {
                u32 l = links + 16 * j, name = links + 0x400 + 8 * j;
                write_string(name, chains[i][j]);
                st<u32>(ctx(), l, name);
                st_f(ctx(), l + 4, 10.0f + j);
                st_f(ctx(), l + 8, j == 2 ? 7.0f : -1.0f);
                st<u8>(ctx(), l + 12, j == 2 ? 0x80 : 0);
            }
            at += 0x800;
        }
        return k_table;
    }
    u32 chain_at(u32 i) { return ChainSet::chains.get(ctx(), k_set) + Chain::size * i; }
    u32 node(u32 rig, u32 i) { return ChainNodeList::nodes.get(ctx(), rig) + CN::size * i; }
    void vec(u32 a, f32 x, f32 y, f32 z, f32 w = 1.0f) {
        st_f(ctx(), a, x);
        st_f(ctx(), a + 4, y);
        st_f(ctx(), a + 8, z);
        st_f(ctx(), a + 12, w);
    }
};

TEST_F(ChainTest, BuildFromATable) {
    call(ctx(), func_0030A380, 0u, k_set, k_owner, table({{"r0", "r1", "r2"}, {}}));
    u32 c0 = chain_at(0), rig = c0 + Chain::rig;
    ASSERT_EQ(ChainNodeList::count.get(ctx(), rig), 4u);
    const f32 weights[] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(CN::weight.get(ctx(), node(rig, i)), weights[i]);
    EXPECT_EQ(CN::length.get(ctx(), node(rig, 1)), 11.0f);
    EXPECT_EQ(CN::length.get(ctx(), node(rig, 3)), 1.0f);  // the tip
    EXPECT_EQ(CN::bend.get(ctx(), node(rig, 3)), 7.0f);
    EXPECT_EQ(CN::collides.get(ctx(), node(rig, 2)), 1u);  // 0x80 reads as 1
    EXPECT_EQ(CN::collides.get(ctx(), node(rig, 3)), 1u);
    EXPECT_EQ(CN::collides.get(ctx(), node(rig, 0)), 0u);
    EXPECT_EQ(Chain::damping.get(ctx(), c0), 0.9f);
    EXPECT_EQ(ld_f(ctx(), c0 + 16 + 8), 3.0f);
    EXPECT_EQ(ld_f(ctx(), rig + 32 + 4), 5.0f);
    EXPECT_EQ(ld<u32>(ctx(), ChainRig::records.get(ctx(), rig) + 8), k_records + 288 * 2);
    EXPECT_EQ(ChainRig::owner.get(ctx(), rig), k_owner);
    // Every bound record but the one of the skipped name is flagged.
    EXPECT_EQ(ld<u8>(ctx(), k_records + 272), 1u);
    EXPECT_EQ(ld<u8>(ctx(), k_records + 288 + 272), 0u);
    // No links: one node, no values.
    EXPECT_EQ(ChainNodeList::count.get(ctx(), chain_at(1) + Chain::rig), 1u);
    EXPECT_EQ(call(ctx(), func_0030B5E0, 0u, rig, 0x10002u), node(rig, 2));
    call(ctx(), func_0030B600, 0u, rig, 2.5f);
    EXPECT_EQ(CN::length.get(ctx(), node(rig, 3)), 2.5f);
}

// The mended limits: more than 32 links are cut to 32; a name no record carries leaves its chain
// unbuilt; a node array that cannot be had stops the build.
TEST_F(ChainTest, BuildLimits) {
    std::vector<const char*> long_chain(40, "r3");
    call(ctx(), func_0030A380, 0u, k_set, k_owner, table({long_chain, {"r0", "zz"}, {"r0", "r2"}}));
    EXPECT_EQ(ChainNodeList::count.get(ctx(), chain_at(0) + Chain::rig), 33u);
    EXPECT_EQ(ChainNodeList::count.get(ctx(), chain_at(1) + Chain::rig), 0u);
    EXPECT_EQ(ChainNodeList::count.get(ctx(), chain_at(2) + Chain::rig), 3u);
    next_block = k_heap;
    fail_bytes = 33 * 112 + 16;
    calls.clear();
    call(ctx(), func_0030A380, 0u, k_set, k_owner, table({long_chain, {"r0", "r2"}}));
    EXPECT_EQ(ChainNodeList::nodes.get(ctx(), chain_at(0) + Chain::rig), 0u);
    EXPECT_EQ(ChainNodeList::count.get(ctx(), chain_at(1) + Chain::rig), 0u);
    EXPECT_EQ(of(k_find).size(), 32u);
    // No chain array: nothing further.
    fail_bytes = 1 * 128 + 16;
    calls.clear();
    call(ctx(), func_0030A380, 0u, k_set, k_owner, table({{"r0"}}));
    EXPECT_EQ(ChainSet::chains.get(ctx(), k_set), 0u);
    EXPECT_TRUE(of(k_find).empty());
}

TEST_F(ChainTest, WalkAndNodeStep) {
    // A hand-built straight chain of 5 nodes along x, 10 apart, segment length 10.
    u32 list = 0x00C40000;
    for (u32 i = 0; i < 112 * 5 + 16; i += 4) st<u32>(ctx(), list + i, 0);
    ChainNodeList::nodes.set(ctx(), list, list + 0x100);
    ChainNodeList::count.set(ctx(), list, 5);
    for (u32 i = 0; i < 5; ++i) {
        u32 n = node(list, i);
        CN::length.set(ctx(), n, 10.0f);
        CN::bend.set(ctx(), n, -1.0f);
        CN::weight.set(ctx(), n, 0.5f);
        vec(n + CN::position, 10.0f * i, 0, 0);
        vec(n + CN::velocity, 0, 0, 0);
    }
    for (u32 i = 0; i < 128; i += 4) st<u32>(ctx(), k_chain + i, 0);
    vec(k_chain + Chain::force, 2, 3, 4);
    Chain::damping.set(ctx(), k_chain, 1.0f);
    Chain::y_limit.set(ctx(), k_chain, 100.0f);
    Chain::first.set(ctx(), k_chain, 2);
    // No step for t <= 0.
    for (f32 t : {0.0f, -1.0f}) {
        calls.clear();
        call(ctx(), func_0030B390, 0u, list, k_chain, t);
        EXPECT_TRUE(calls.empty());
    }
    call(ctx(), func_0030B390, 0u, list, k_chain, 1.0f);
    // Nodes 0 to 2 untouched; 3 and 4 pulled by the force and held within 10 of their predecessor.
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld_f(ctx(), node(list, i) + CN::position), 10.0f * i);
    for (u32 i = 3; i < 5; ++i) {
        u32 n = node(list, i), p = node(list, i - 1);
        f32 dx = lane(ctx(), n + 16, 0) - lane(ctx(), p + 16, 0), dy = lane(ctx(), n + 16, 1) - lane(ctx(), p + 16, 1),
            dz = lane(ctx(), n + 16, 2) - lane(ctx(), p + 16, 2);
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 10.0f, 1e-4f) << i;
    }
    EXPECT_EQ(ld<u32>(ctx(), node(list, 4) + CN::velocity + 12), ld<u32>(ctx(), 0x004FFEC0));
    // Directions: every node, the tip a copy of the one before.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lane(ctx(), node(list, 4) + CN::direction, i), lane(ctx(), node(list, 3) + CN::direction, i));
    EXPECT_NEAR(lane(ctx(), node(list, 1) + CN::direction, 0), 1.0f, 1e-6f);

    // The force scaled by the weight in x and z: (2, 3, 4) x 0.5 gains (1, 3, 2); within its
    // length the node keeps its integrated place; above the y limit it is held at the limit.
    Chain::first.set(ctx(), k_chain, 0);
    Chain::scaled_force.set(ctx(), k_chain, 1);
    Chain::y_limit.set(ctx(), k_chain, 1.0f);
    ChainNodeList::count.set(ctx(), list, 2);
    vec(node(list, 0) + CN::position, 0, 0, 0);
    vec(node(list, 1) + CN::position, 1, 0, 0);
    vec(node(list, 0) + CN::velocity, 0, 0, 0);
    vec(node(list, 1) + CN::velocity, 0, 0, 0);
    call(ctx(), func_0030B390, 0u, list, k_chain, 1.0f);
    u32 n1 = node(list, 1);
    EXPECT_EQ(lane(ctx(), n1 + 16, 0), 2.0f);
    EXPECT_EQ(lane(ctx(), n1 + 16, 1), 1.0f);  // 3 above the limit of 1
    EXPECT_EQ(lane(ctx(), n1 + 16, 2), 2.0f);
    EXPECT_EQ(lane(ctx(), n1 + 48, 1), 3.0f + (1.0f - 3.0f));  // the correction is in the velocity
}

TEST_F(ChainTest, PushOutOfSpheres) {
    for (u32 i = 0; i < 128; i += 4) st<u32>(ctx(), k_chain + i, 0);
    u32 c = k_chain + Chain::collider, pos = 0x00C50000;
    ChainCollider::records.set(ctx(), c, k_spheres);
    ChainCollider::centres.set(ctx(), c, k_centres);
    for (u32 i = 0; i < 6; ++i) {
        st_f(ctx(), k_spheres + 20 * i + 12, 2.0f);
        vec(k_centres + 16 * i, 100.0f * i, 0, 0);
    }
    // Inside sphere 5: onto its surface. Spheres 0 and 1 never count; on the surface stays.
    struct Row {
        u16 count;
        f32 x;
        f32 want;
    };
    const Row rows[] = {{6, 501.0f, 502.0f}, {2, 501.0f, 501.0f}, {6, 100.5f, 100.5f}, {6, 502.0f, 502.0f}};
    for (const Row& row : rows) {
        ChainCollider::count.set(ctx(), c, row.count);
        vec(pos, row.x, 0, 0);
        call(ctx(), func_0030C1A0, 0u, 0u, pos, k_chain);
        EXPECT_NEAR(ld_f(ctx(), pos), row.want, 1e-4f) << row.x;
    }
    // No sphere records: nothing moves.
    ChainCollider::records.set(ctx(), c, 0);
    vec(pos, 501.0f, 0, 0);
    call(ctx(), func_0030C1A0, 0u, 0u, pos, k_chain);
    EXPECT_EQ(ld_f(ctx(), pos), 501.0f);
    // Spheres that always find the node inside: 19 restarts, then one pass over the rest; it ends.
    ChainCollider::records.set(ctx(), c, k_spheres);
    ChainCollider::count.set(ctx(), c, 4);
    actions[k_len] = [](GuestContext* g) { ret_f(g, 0.0f); };
    vec(pos, 0.5f, 0.001f, 0);
    calls.clear();
    call(ctx(), func_0030C1A0, 0u, 0u, pos, k_chain);
    EXPECT_EQ(of(k_norm).size(), 21u);
}

TEST_F(ChainTest, PerFrameAnchoring) {
    // A rig of 4 nodes bound to records 0 to 2.
    call(ctx(), func_0030A380, 0u, k_set, k_owner, table({{"r0", "r1", "r2"}}));
    u32 chain = chain_at(0), rig = chain + Chain::rig;
    Chain::damping.set(ctx(), chain, 1.0f);
    Chain::y_limit.set(ctx(), chain, 1000.0f);
    vec(chain + Chain::force, 0, 0, 0);
    vec(rig + 32, 0, 0, 0);
    st<u32>(ctx(), k_owner + 912, 0x00C60000);
    for (u32 i = 0; i < 3; ++i) {
        u32 r = k_records + 288 * i;
        st<u32>(ctx(), r + 144, k_record_table);
        st<u32>(ctx(), r + 160, k_records);
        identity(ctx(), r);
        identity(ctx(), r + 208);
        vec(r + 112, 0, -10.0f * i, 0);
    }
    for (u32 i = 0; i < 4; ++i) vec(node(rig, i) + CN::position, 0, -10.0f * i, 0);
    for (u32 i = 0; i < 4; ++i) vec(node(rig, i) + CN::velocity, 0.5f, 0, 0);
    // The anchor jumps by exactly 10: the chain is carried along and its velocities cleared.
    vec(k_records + 112, 10.0f, 0, 0);
    call(ctx(), func_0030ACD0, 0u, rig, chain, 1.0f);
    EXPECT_EQ(ld_f(ctx(), node(rig, 0) + CN::position), 10.0f);
    for (u32 i = 1; i < 4; ++i) EXPECT_NEAR(ld_f(ctx(), node(rig, i) + CN::position), 10.0f, 1e-4f) << i;
    EXPECT_EQ(of(k_record_fn + 16).at(0).a[0], k_records + 288);
    EXPECT_EQ(of(k_record_fn + 16).at(0).a[1], k_records + 64);
    // With no root offset node 0's rest point is record 1's world position.
    EXPECT_EQ(lane(ctx(), node(rig, 0) + CN::rest, 1), -10.0f);

    // No record 0: nothing at all changes.
    u32 first = ld<u32>(ctx(), ChainRig::records.get(ctx(), rig));
    st<u32>(ctx(), ChainRig::records.get(ctx(), rig), 0);
    calls.clear();
    call(ctx(), func_0030ACD0, 0u, rig, chain, 1.0f);
    EXPECT_TRUE(calls.empty());
    st<u32>(ctx(), ChainRig::records.get(ctx(), rig), first);
    // Fewer than two bound records: not stepped (the record 1 it would ask is not there).
    ChainNodeList::count.set(ctx(), rig, 2);
    calls.clear();
    call(ctx(), func_0030ACD0, 0u, rig, chain, 1.0f);
    EXPECT_TRUE(calls.empty());
}

// The Japanese build is the same function at 0x30F240; the address of the chain constructor it
// hands to the array routine is not known there, so a table with chains stops at it.
TEST_F(ChainTest, TheJapaneseBuildStopsAtTheChainConstructor) {
    install(1, {k_construct});
    EXPECT_TRUE(testing_support::program_has(1, 0x0030F240));
    u32 t = table({{"r0", "r1"}});
    EXPECT_DEATH(call_ptr(ctx(), 0x0030F240, 0u, k_set, k_owner, t), "the chain constructor");
}

// The node array's Japanese copies: the accessors at 0x3104A0 and 0x3104C0 run as the European
// ones; the array at 0x310510 stops at the node class's constructor, unplaced there.
TEST_F(ChainTest, TheJapaneseNodeArrayStopsAtTheNodeConstructor) {
    install(1, {k_construct});
    u32 list = 0x00C40000, nodes = 0x00C41000;
    ChainNodeList::nodes.set(ctx(), list, nodes);
    ChainNodeList::count.set(ctx(), list, 3);
    EXPECT_EQ(call_ptr(ctx(), 0x003104A0, 0u, list, 0x10002u), nodes + CN::size * 2);
    ctx()->fpr[12] = 0.65f;
    call_ptr(ctx(), 0x003104C0, 0u, list);
    EXPECT_EQ(ld_f(ctx(), nodes + CN::size * 2 + CN::length.offset), 0.65f);
    EXPECT_DEATH(call_ptr(ctx(), 0x00310510, 0u, list, 18u), "the chain node constructor");
}

}  // namespace
}  // namespace sctest
