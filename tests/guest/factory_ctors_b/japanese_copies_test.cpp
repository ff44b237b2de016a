// The Japanese copies of the factory-class constructors and destructors: each runs from the
// Japanese table at its European address + 0x6330, stores the Japanese tables, calls the Japanese
// callees and sets return addresses inside itself.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0038C0E0, 0x0038C0E0, 0x00392410);
GUEST_DECLARE2(func_003951B0, 0x003951B0, 0x0039B4E0);
GUEST_DECLARE2(func_003A3240, 0x003A3240, 0x003A9570);
GUEST_DECLARE2(func_003A5220, 0x003A5220, 0x003AB550);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class JapaneseCopies : public FactoryTest {};

constexpr u32 k_jp_node = 0x00243A30, k_jp_common_part = 0x00392720, k_jp_root = 0x00141C80,
              k_jp_object_base = 0x001B4F00, k_jp_part_dtor = 0x001EF820, k_jp_root_dtor = 0x00171830;

// The CommonPart copy's fake for the worked case: the object's tables when the part is built.
u32 g_tables_at_part[2];
void part_with_tables(GuestContext* ctx, u32) {
    const u32 o = arg<0>(ctx) - 384;
    g_tables_at_part[0] = ld<u32>(ctx, o + 144);
    g_tables_at_part[1] = ld<u32>(ctx, o + 172);
    ret(ctx, arg<0>(ctx));
}

// The copy of func_003A52D0 through the Japanese table at 0x3AB600.
TEST_F(JapaneseCopies, SinglePartClassStoresTheJapaneseTablesAndCallsTheJapaneseSteps) {
    japanese();
    const u32 o = object(1856);
    EXPECT_EQ(call_ptr(ctx(), 0x003AB600, 0x00100008u, o, 1u), o);
    // The root's constructor is the copy at 0x390ED0: its Node call returns inside it.
    ASSERT_EQ(fns(), (std::vector<u32>{k_jp_node, k_jp_common_part}));
    EXPECT_EQ(calls[0].a0, o);
    EXPECT_EQ(calls[0].ra, 0x00390EE4u);
    EXPECT_EQ(calls[1], (Call{k_jp_common_part, o + 384, 1, 8, k_any32, 0, 0, 0, 0, 0, 0, {}, 0}));
    EXPECT_EQ(calls[1].ra, 0x003AB63Cu);
    EXPECT_EQ(ld<u32>(ctx(), o + 1792), 16u);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004E76A0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004E76B8u);
    // The base's tables stand when the part is built.
    h.add(k_jp_common_part, part_with_tables, "part");
    call_ptr(ctx(), 0x003AB600, 0x00100008u, o, 1u);
    EXPECT_EQ(g_tables_at_part[0], 0x004E89A0u);
    EXPECT_EQ(g_tables_at_part[1], 0x004E89B8u);
}

// The FactoryObject constructor's copy: the root's tables and the registers it leaves.
TEST_F(JapaneseCopies, FactoryObjectCopyLeavesTheJapaneseRootTables) {
    japanese();
    const u32 o = object(384);
    EXPECT_EQ(call_ptr(ctx(), 0x00390ED0, 0x00100008u, o), o);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D4100u);
    EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004D4118u);
    EXPECT_EQ(reg(ctx(), V1), 0x004D4100u);
    EXPECT_EQ(ld<u32>(ctx(), o + 180), 0x3F800000u);
    for (u32 at = 204; at < 332; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ra, 0x00390EE4u);
}

// Leaf constructors of the three subsystems, by the Japanese table: the root's copy, the part
// (the CommonPart copy at 0x392720, or the CommonPartExt copy built here, which reaches the
// RootObject and CommonObjectBase constructors), the key, the leaf's tables moved by 0x6A80.
TEST_F(JapaneseCopies, LeafConstructorsOfEachShare) {
    const struct {
        u32 jp;
        bool ext;
        u32 key, table;  // European table
    } rows[] = {
        {0x0039B590, false, 9, 0x004E1BA0},   // func_00395260
        {0x003A9620, false, 1, 0x004E10A0},   // func_003A32F0
        {0x003A17C0, true, 20, 0x004E1620},   // func_0039B490
        {0x003AE3B0, false, 7, 0x004E0BA0},   // func_003A8080
    };
    japanese();
    for (const auto& r : rows) {
        calls.clear();
        const u32 o = object(2048);
        EXPECT_EQ(call_ptr(ctx(), r.jp, 0x00100008u, o, 1u), o) << std::hex << r.jp;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].fn, k_jp_node);
        EXPECT_EQ(calls[0].ra, 0x00390EE4u);
        if (r.ext) {
            const std::vector<Call> root = calls_to(k_jp_root), base = calls_to(k_jp_object_base);
            ASSERT_EQ(root.size(), 1u);
            ASSERT_EQ(base.size(), 1u);
            EXPECT_EQ(root[0].a0, o + 384 + 1516);
            EXPECT_EQ(root[0].ra, 0x003955F0u);
            EXPECT_EQ(base[0], (Call{k_jp_object_base, o + 384, 0, 8, k_any32, 0, 0, 0, 0, 0, 0, {}, 0}));
            // The CommonPartExt level's first word, moved by 0x6930.
            EXPECT_EQ(ld<u32>(ctx(), o + 384 + 8), 0x004D75F0u);
            EXPECT_EQ(ld<u32>(ctx(), o + 1984), r.key);
        } else {
            const std::vector<Call> part = calls_to(k_jp_common_part);
            ASSERT_EQ(part.size(), 1u);
            EXPECT_EQ(part[0], (Call{k_jp_common_part, o + 384, 1, 8, k_any32, 0, 0, 0, 0, 0, 0, {}, 0}));
            EXPECT_EQ(part[0].ra, r.jp + 0x3C);
            EXPECT_EQ(ld<u32>(ctx(), o + 1792), r.key);
        }
        EXPECT_EQ(ld<u32>(ctx(), o + 144), r.table + 0x6A80) << std::hex << r.jp;
        EXPECT_EQ(ld<u32>(ctx(), o + 172), r.table + 0x6A80 + 0x18) << std::hex << r.jp;
    }
}

// Leaf destructors of the three subsystems: the leaf's and the base's Japanese tables, the base's
// release call, the part and the root by their Japanese destructors, the free under the flag test.
TEST_F(JapaneseCopies, LeafDestructorsOfEachShare) {
    const struct {
        GuestFunction fn;
        u32 jp, table, base;  // European tables
        u32 ra_part, ra_root, ra_free;  // offsets from the copy's address
    } rows[] = {
        {func_0038C0E0, 0x00392410, 0x004E1FA0, 0x004E1F20, 0, 0, 0},
        {func_003951B0, 0x0039B4E0, 0x004E1BA0, 0x004E1F20, 0, 0, 0},
        {func_003A3240, 0x003A9570, 0x004E10A0, 0x004E1F20, 0x6C, 0x78, 0x90},
        {func_003A5220, 0x003AB550, 0x004E0C20, 0x004E1F20, 0, 0, 0},
    };
    japanese();
    const u32 base_release = slot(0x004E1F20 + 0x6A80, 52);
    for (const auto& r : rows) {
        const u32 own = slot(r.table + 0x6A80, 52);
        for (const u64 flags : {1ull, 0ull}) {
            calls.clear();
            const u32 o = object(1856);
            EXPECT_EQ(run(ctx(), r.fn, o, flags), o);
            std::vector<Call> want = {vc(base_release, o), dc(k_jp_part_dtor, o + 384, k_minus_one), dc(k_jp_root_dtor, o, 0)};
            if (flags == 1) want.push_back(vc(0x001004B0, o));
            EXPECT_EQ(calls, want) << std::hex << r.jp;
            EXPECT_TRUE(calls_to(own).empty());
            ASSERT_EQ(calls.size(), want.size());
            // The base's tables stand when its release call runs.
            EXPECT_EQ(calls[0].w144, r.base + 0x6A80);
            EXPECT_EQ(calls[0].w172, r.base + 0x6A80 + 0x18);
            EXPECT_EQ(calls[1].ra, r.jp + r.ra_part);
            EXPECT_EQ(calls[2].ra, r.jp + r.ra_root);
            if (flags == 1) EXPECT_EQ(calls[3].ra, r.jp + r.ra_free);
        }
    }
}

}  // namespace
