// The mode companion: construction and destruction with its sprite table, and the sprite
// placement: points relative to the owner's records, the direction from point 1 to point 0, the
// in-use test with its forcing flags, and a count past the positions' room refused.
#include <gtest/gtest.h>

#include <vector>

#include "guest/mode_manager/mode_manager.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_modes_guest_tables;

namespace guest {
GUEST_DECLARE2(func_001E8730, 0x001E8730, 0x001EA3D0);
GUEST_DECLARE_EU(func_001E7D90);
GUEST_DECLARE2(func_001E8100, 0x001E8100, 0x001E9CA0);
GUEST_DECLARE2(func_001E8950, 0x001E8950, 0x001EA790);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 k_delete = 0x001022C0, k_free = 0x001004B0, k_name_index = 0x00151580, k_record = 0x00158A30,
              k_copy = 0x0013ADA0, k_row = 0x00147BD0, k_unit = 0x00147BA0, k_transform = 0x002ACE80,
              k_normalise = 0x002AD410, k_place = 0x0030A2B0;
constexpr u32 k_owner = 0x00B00000, k_comp = 0x00B10000, k_table = 0x00B20000, k_list = 0x00B30000;
constexpr u32 k_rec = 0x00B40000;  // the owner's records, 288 bytes each

struct Ev {
    u32 what, a0, a1, a2;
    f32 vec[4];  // the quadword at a0 (the normalise's vector, before it)
    f32 f12;
};
std::vector<Ev>* g_ev = nullptr;

void rec_call(GuestContext* ctx, u32 entry) {
    Ev e{entry, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), {}, arg_f<0>(ctx)};
    if (entry == k_normalise) {
        for (int i = 0; i < 4; ++i) e.vec[i] = ld_f(ctx, arg<0>(ctx) + 4 * i);
    }
    g_ev->push_back(e);
    ret(ctx, 0);
}
void record_of(GuestContext* ctx, u32 entry) {
    rec_call(ctx, entry);
    ret(ctx, k_rec + 288 * arg<1>(ctx));
}
void matrix_copy(GuestContext* ctx, u32 entry) {  // identity, then the 64 bytes
    rec_call(ctx, entry);
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, arg<0>(ctx) + i, ld<u32>(ctx, arg<1>(ctx) + i));
    ret(ctx, arg<0>(ctx));
}
void row(GuestContext* ctx, u32 entry) {
    rec_call(ctx, entry);
    ret(ctx, arg<0>(ctx) + 48);
}
void unit(GuestContext* ctx, u32 entry) {
    rec_call(ctx, entry);
    for (int i = 0; i < 3; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, 0.0f);
    st_f(ctx, arg<0>(ctx) + 12, 1.0f);
}
void transform(GuestContext* ctx, u32 entry) {  // a0 = a1 x a2, row vectors
    rec_call(ctx, entry);
    u32 out = arg<0>(ctx), v = arg<1>(ctx), m = arg<2>(ctx);
    for (u32 c = 0; c < 4; ++c) {
        f32 s = 0;
        for (u32 r = 0; r < 4; ++r) s += ld_f(ctx, v + 4 * r) * ld_f(ctx, m + 16 * r + 4 * c);
        st_f(ctx, out + 4 * c, s);
    }
}

class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ev = &ev;
        g_release_index = 0;
        const GuestTableSet& t = g_modes_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        for (u32 a : {k_delete, k_free, k_name_index, k_normalise, k_place}) records.push_back({a, 4, rec_call, "fake"});
        records.push_back({k_record, 4, record_of, "record"});
        records.push_back({k_copy, 4, matrix_copy, "copy"});
        records.push_back({k_row, 4, row, "row"});
        records.push_back({k_unit, 4, unit, "unit"});
        records.push_back({k_transform, 4, transform, "transform"});
        h.install(records);
        call(ctx(), func_001E8730, 0x00100008u, k_comp, k_owner);
        // The owner: no in-use objects unless a test sets them; no mode or companion.
        u32 held732 = 0x00B50000, held772 = 0x00B51000, names = 0x00B52000;
        st<u32>(ctx(), k_owner + 732, held732);
        st<u16>(ctx(), held732 + 16, 0);
        st<u32>(ctx(), k_owner + 772, held772);
        st<u32>(ctx(), held772 + 52, names);
        ModeManager::mode.set(ctx(), k_owner, 0);
        ModeManager::companion.set(ctx(), k_owner, 0);
        // Records 0 and 1: identity rotation, translations (10, 0, 0) and (0, 20, 0).
        for (u32 r = 0; r < 2; ++r) {
            for (u32 i = 0; i < 16; ++i) st_f(ctx(), k_rec + 288 * r + 64 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        }
        st_f(ctx(), k_rec + 112, 10.0f);
        st_f(ctx(), k_rec + 288 + 112 + 4, 20.0f);
    }
    void TearDown() override { g_ev = nullptr; }
    GuestContext* ctx() { return &h.ctx; }
    void point(u32 i, f32 x, f32 y, f32 z, u16 record) {
        st_f(ctx(), k_list + 20 * i, x);
        st_f(ctx(), k_list + 20 * i + 4, y);
        st_f(ctx(), k_list + 20 * i + 8, z);
        st<u16>(ctx(), k_list + 20 * i + 16, record);
    }
    std::vector<Ev> of(u32 what) const {
        std::vector<Ev> out;
        for (const Ev& e : ev) {
            if (e.what == what) out.push_back(e);
        }
        return out;
    }
    void place(u32 count) {
        ev.clear();
        call(ctx(), func_001E8100, 0x00100008u, k_comp, k_table, k_list, count, 0.5f);
    }
    testing_support::GuestHarness h;
    std::vector<Ev> ev;
};

TEST_F(CompanionTest, ConstructAndDestroyWithAnEmptyTable) {
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), 0x004D08F0u);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 4), k_owner);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 16), 0x004D08D8u);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 12), 0u);
    for (u32 flags : {0u, 1u}) {
        ev.clear();
        call(ctx(), func_001E7D90, 0x00100008u, k_comp, flags);
        ASSERT_FALSE(of(k_delete).empty());
        EXPECT_EQ(of(k_delete)[0].a0, 0u);
        EXPECT_EQ(of(k_delete)[0].a1, 0x001E7E20u);
        EXPECT_EQ(of(k_free).size(), flags);
    }
    EXPECT_EQ(call(ctx(), func_001E8950, 0x00100008u), 8u);
}

TEST_F(CompanionTest, PlacementPointsAndDirection) {
    // Count 0: the direction is (0, -1, 0) before it is normalised.
    place(0);
    ASSERT_EQ(of(k_normalise).size(), 1u);
    EXPECT_EQ(of(k_normalise)[0].vec[1], -1.0f);
    EXPECT_EQ(of(k_normalise)[0].vec[0], 0.0f);
    ASSERT_EQ(of(k_place).size(), 1u);
    EXPECT_EQ(of(k_place)[0].a0, k_table);
    EXPECT_EQ(of(k_place)[0].f12, 0.5f);
    // Two points: each relative to its record; the record handed on carries them.
    point(0, 1.0f, 2.0f, 3.0f, 0);
    point(1, 0.0f, 1.0f, 0.0f, 1);
    place(2);
    ASSERT_EQ(of(k_place).size(), 1u);
    u32 record = of(k_place)[0].a1;
    u32 positions = ld<u32>(ctx(), record + 8);
    EXPECT_EQ(ld<u32>(ctx(), record), k_owner);
    EXPECT_EQ(ld<u32>(ctx(), record + 4), k_list);
    EXPECT_EQ(ld<u16>(ctx(), record + 12), 2u);
    EXPECT_EQ(ld_f(ctx(), positions), 11.0f);
    EXPECT_EQ(ld_f(ctx(), positions + 4), 2.0f);
    EXPECT_EQ(ld_f(ctx(), positions + 8), 3.0f);
    EXPECT_EQ(ld_f(ctx(), positions + 16 + 4), 21.0f);
    EXPECT_EQ(ld_f(ctx(), positions + 16 + 12), 1.0f);
    // d = p0 - (p1 + (0, 1, 0)) = (11, -20, 3)
    EXPECT_EQ(of(k_normalise)[0].vec[0], 11.0f);
    EXPECT_EQ(of(k_normalise)[0].vec[1], -20.0f);
    EXPECT_EQ(of(k_normalise)[0].vec[2], 3.0f);
    // More points than the 30 the positions hold: nothing placed.
    place(31);
    EXPECT_TRUE(of(k_place).empty());
    EXPECT_TRUE(of(k_record).empty());
}

TEST_F(CompanionTest, InUseRecordsHoldThePlacementUnlessForced) {
    u32 held732 = ld<u32>(ctx(), k_owner + 732), names = 0x00B52000;
    st<u16>(ctx(), held732 + 16, 1);
    // The table's first entry (of one) leads, through record 1 of its rig (of two records, three
    // nodes), to the name the owner's record index is asked for.
    u32 entries = 0x00B60000, named = 0x00B61000, data = 0x00B64000;
    st<u32>(ctx(), k_table, data);
    st<u16>(ctx(), data, 1);
    st<u32>(ctx(), k_table + 4, entries);
    st<u16>(ctx(), entries + 84, 3);
    st<u32>(ctx(), entries + 96, named);
    st<u32>(ctx(), named + 4, 0x00B62000);
    u32 busy = 0x00B63000;
    st<u16>(ctx(), busy + 8, 1);
    st<u32>(ctx(), names + 0 + 8, busy);  // index 0 (the fake answers 0): its third object is in use
    place(0);
    ASSERT_EQ(of(k_name_index).size(), 1u);
    EXPECT_EQ(of(k_name_index)[0].a1, 0x00B62000u + 166);
    EXPECT_TRUE(of(k_place).empty());
    // Flag bit 2 on the owner's mode or companion (not the one passed in) forces it.
    u32 mode = 0x00B70000, other = 0x00B71000;
    st<u16>(ctx(), mode, 4);
    ModeManager::mode.set(ctx(), k_owner, mode);
    place(0);
    EXPECT_EQ(of(k_place).size(), 1u);
    st<u16>(ctx(), mode, 0);
    st<u16>(ctx(), k_comp, 4);
    place(0);
    EXPECT_TRUE(of(k_place).empty());
    st<u16>(ctx(), other, 4);
    ModeManager::companion.set(ctx(), k_owner, other);
    place(0);
    EXPECT_EQ(of(k_place).size(), 1u);
    // Objects not in use do not hold it.
    ModeManager::companion.set(ctx(), k_owner, 0);
    st<u16>(ctx(), busy + 8, 0);
    place(0);
    EXPECT_EQ(of(k_place).size(), 1u);
}

// The in-use test reads record 1 of the first entry's rig. A table without entries, or whose
// first rig binds a single record, has no such record: the test is skipped (no name asked, the
// placement made) instead of reading past the arrays.
TEST_F(CompanionTest, WithoutASecondRecordInTheFirstEntryTheInUseTestIsSkipped) {
    u32 held732 = ld<u32>(ctx(), k_owner + 732), names = 0x00B52000;
    st<u16>(ctx(), held732 + 16, 1);
    u32 entries = 0x00B60000, data = 0x00B64000, busy = 0x00B63000;
    st<u16>(ctx(), busy + 8, 1);
    st<u32>(ctx(), names + 8, busy);  // a record in use, were the test made
    st<u32>(ctx(), k_table, data);
    st<u32>(ctx(), k_table + 4, entries);
    // A stale word where record 1's address would be read from: the test must not follow it.
    st<u32>(ctx(), entries + 96, 0x3EAA7EFA);
    struct Case {
        u16 chains, nodes;
    };
    for (const Case& k : {Case{0, 3}, Case{1, 2}, Case{1, 0}}) {
        st<u16>(ctx(), data, k.chains);
        st<u16>(ctx(), entries + 84, k.nodes);
        place(0);
        EXPECT_TRUE(of(k_name_index).empty()) << k.chains << " " << k.nodes;
        EXPECT_EQ(of(k_place).size(), 1u) << k.chains << " " << k.nodes;
    }
}

}  // namespace
