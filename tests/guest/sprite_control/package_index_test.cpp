// The package index: counts and arrays by type, pictures, model data and relocated tables, the
// accessors and the release.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00314910);
GUEST_DECLARE_EU(func_00314DC0);
GUEST_DECLARE_EU(func_00314D10);
GUEST_DECLARE_EU(func_003148E0);
GUEST_DECLARE_EU(func_003148C0);
GUEST_DECLARE_EU(func_003148A0);
GUEST_DECLARE_EU(func_00314900);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_construct = 0x00102580, k_delete = 0x001022C0, k_free_array = 0x00100430, k_model = 0x001400B0,
              k_tim2 = 0x0014F2D0;
constexpr u32 k_index = 0x00C00000, k_pkg = 0x00C01000, k_offsets = 0x00C02000, k_types = 0x00C03000,
              k_base = 0x00C10000;

class PackageIndexTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        install(0, {k_construct, k_delete, k_free_array, k_model, k_tim2});
        actions[k_construct] = [](GuestContext* c) { set_reg(c, V0, arg<0>(c) + 16); };
        const u32 cases[8] = {0x228, 0x248, 0x280, 0x2a0, 0x2c0, 0x300, 0x3a0, 0x378};
        for (u32 t = 0; t < 8; ++t) st<u32>(ctx(), 0x004B7D50 + 4 * t, 0x00314910 + cases[t]);
        call(ctx(), func_00314DC0, 0u, k_index);
        ResourcePackage::offsets.set(ctx(), k_pkg, k_offsets);
        ResourcePackage::base.set(ctx(), k_pkg, k_base);
        ResourcePackage::types.set(ctx(), k_pkg, k_types);
        st<u32>(ctx(), k_pkg + 4, 3);
    }
    void package(const std::vector<u16>& types) {
        ResourcePackage::count.set(ctx(), k_pkg, (u16)types.size());
        for (size_t k = 0; k < types.size(); ++k) {
            st<u16>(ctx(), k_types + 2 * k, types[k]);
            st<u32>(ctx(), k_offsets + 4 * k, 0x100 * (k + 1));
        }
    }
    u32 data(u32 k) { return k_base + 0x100 * (k + 1); }
};

TEST_F(PackageIndexTest, EntriesByType) {
    package({1, 0, 1, 6, 5, 4, 9, 7});
    // Entry 4 is a relocation table of two words: 0x40 and 0.
    st<u32>(ctx(), data(4), 2);
    st<u32>(ctx(), data(4) + 8, 0x40);
    st<u32>(ctx(), data(4) + 16, 0);
    call(ctx(), func_00314910, 0u, k_index, k_pkg, 0x99u);
    const u32 counts[8] = {1, 2, 0, 0, 1, 1, 1, 1};
    for (u32 t = 0; t < 8; ++t) EXPECT_EQ(ld<u32>(ctx(), k_index + 4 * t), counts[t]) << t;
    auto pics = of(k_tim2);
    ASSERT_EQ(pics.size(), 2u);
    u32 first = PackageIndex::pictures.get(ctx(), k_index);
    EXPECT_EQ(pics[0].a[0], first);
    EXPECT_EQ(pics[0].a[1], data(0));
    EXPECT_EQ(pics[0].a[2], 0x99u);
    EXPECT_EQ(pics[0].a[3], 3u * 65536);
    EXPECT_EQ(pics[1].a[0], first + 64);
    EXPECT_EQ(pics[1].a[3], 3u * 65536 + 2);
    EXPECT_EQ(of(k_construct).at(0).a[1], 0x0014F940u);
    EXPECT_EQ(ld<u32>(ctx(), PackageIndex::type0.get(ctx(), k_index)), data(1));
    EXPECT_EQ(PackageIndex::type2.get(ctx(), k_index), 0u);  // no entries: no array
    EXPECT_EQ(PackageIndex::type3.get(ctx(), k_index), 0u);
    EXPECT_EQ(ld<u32>(ctx(), data(4) + 8), 0x40 + data(4));
    EXPECT_EQ(ld<u32>(ctx(), data(4) + 16), 0u);
    EXPECT_EQ(of(k_model).at(0).a[0], data(5));
    EXPECT_EQ(call(ctx(), func_003148E0, 0u, k_index, 0u), data(5));
    EXPECT_EQ(call(ctx(), func_003148C0, 0u, k_index, 0u), data(4));
    EXPECT_EQ(call(ctx(), func_003148A0, 0u, k_index, 0u), data(7));
    EXPECT_EQ(call(ctx(), func_00314900, 0u, k_index, 1u), first + 64);

    call(ctx(), func_00314D10, 0u, k_index);
    for (u32 i = 0; i < 60; i += 4) EXPECT_EQ(ld<u32>(ctx(), k_index + i), 0u) << i;
    EXPECT_EQ(of(k_delete).at(0).a[0], first);
    EXPECT_EQ(of(k_delete).at(0).a[1], 0x0014F8D0u);
}

// A case entry, entered through the table with the index, package, tag and entry number in $s0 to
// $s3, runs its case for that entry through the cursor the entries before it leave, then the rest
// of the walk.
TEST_F(PackageIndexTest, CaseEntriesHandleTheirEntryAndWalkOn) {
    package({1, 0, 1, 6, 5, 4, 9, 7});
    st<u32>(ctx(), data(4), 0);  // a relocation table without words
    call(ctx(), func_00314910, 0u, k_index, k_pkg, 0x99u);
    u32 first = PackageIndex::pictures.get(ctx(), k_index);
    auto enter = [&](u32 offset, u32 k) {
        calls.clear();
        st<u32>(ctx(), PackageIndex::type0.get(ctx(), k_index), 0);
        st<u32>(ctx(), PackageIndex::tracks.get(ctx(), k_index), 0);
        set_reg(ctx(), S0, k_index);
        set_reg(ctx(), S1, k_pkg);
        set_reg(ctx(), S2, 0x77);
        set_reg(ctx(), S3, k);
        call_ptr(ctx(), 0x00314910 + offset, 0x00100008u);
    };
    // The picture case at entry 2: the second picture, then entries 3 to 7.
    enter(0x248, 2);
    auto pics = of(k_tim2);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].a[0], first + 64);
    EXPECT_EQ(pics[0].a[2], 0x77u);
    EXPECT_EQ(pics[0].a[3], 3u * 65536 + 2);
    EXPECT_EQ(of(k_model).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), PackageIndex::tracks.get(ctx(), k_index)), data(7));
    EXPECT_EQ(ld<u32>(ctx(), PackageIndex::type0.get(ctx(), k_index)), 0u);  // entry 1 lies before
    // The case decides what is done, whatever the entry's type: case 0 at entry 0.
    enter(0x228, 0);
    EXPECT_EQ(ld<u32>(ctx(), PackageIndex::type0.get(ctx(), k_index)), data(0));
    EXPECT_EQ(of(k_tim2).size(), 1u);  // entry 2's picture; entry 0's is not made
    // The empty case at the last entry does nothing more.
    enter(0x3a0, 7);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ld<u32>(ctx(), PackageIndex::tracks.get(ctx(), k_index)), 0u);
}

// A type whose array cannot be had is left out: nothing is written through it.
TEST_F(PackageIndexTest, FailedArraysAreLeftOut) {
    package({2, 2, 0, 0, 0});
    fail_bytes = 3 * 4;
    call(ctx(), func_00314910, 0u, k_index, k_pkg, 0u);
    EXPECT_EQ(PackageIndex::type0.get(ctx(), k_index), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0), 0u);
    u32 records = PackageIndex::type2.get(ctx(), k_index);
    ASSERT_NE(records, 0u);
    EXPECT_EQ(of(k_construct).at(0).a[1], 0x00314D00u);
    EXPECT_EQ(ld<u32>(ctx(), records + 4), data(1));
    call(ctx(), func_00314D10, 0u, k_index);
    EXPECT_EQ(of(k_free_array).at(0).a[0], records - 16);
}

}  // namespace
}  // namespace sctest
