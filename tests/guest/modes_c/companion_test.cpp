// The mode companions of this area over faked mode-manager services: the part animation
// companion's lookup of its eight parts and its pose call, the sprite table companion's build and
// its flag-gated sprite step, and both deleting destructors.
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0032CA80);
GUEST_DECLARE_EU(func_0032C9B0);
GUEST_DECLARE_EU(func_0032CA50);
GUEST_DECLARE_EU(func_00330260);
GUEST_DECLARE_EU(func_003302C0);
GUEST_DECLARE_EU(func_003302B0);
GUEST_DECLARE_EU(func_003301B0);
}  // namespace guest

namespace modes_c_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_companion = 0x00600000, k_owner = 0x00610000, k_mode = 0x00620000, k_other = 0x00630000;
// The guest services the companions call. SetUp puts host fakes at these addresses, so a test can
// check which arguments reach each one.
constexpr u32 k_base_ctor = 0x001E8730, k_table_build = 0x0030A380, k_count = 0x001E8950, k_step = 0x001E8100,
              k_by_name = 0x00151580, k_pose = 0x00157950, k_array_delete = 0x001022C0, k_free = 0x001004B0;

// Runs the companions' guest code against recording fakes. Each test fills by hand what a real
// service would have left in memory, then clears calls so that its counts cover one step only.
class CompanionTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_base_ctor, k_table_build, k_count, k_step, k_pose, k_array_delete, k_free},
                {{k_by_name, 4, fake_by_name, "record by name"}});
        answers[k_count] = 8;
        // Each of the eight name words is different, so a lookup that reads the wrong entry yields
        // a wrong record number below.
        for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), 0x00413D70 + 4 * i, 0x1000 + i);
    }
    // Names 0x1000 + i are records 10 + i, except name 0x1003, which the owner lacks.
    static void fake_by_name(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 name = arg<1>(ctx);
        // Name 0x1005 gives record 15. The missing name gives 0xFFFF, the 16-bit value the
        // companion is expected to store unchanged.
        ret(ctx, name == 0x1003 ? 0xFFFFu : 10 + (name - 0x1000));
    }
};

TEST_F(CompanionTest, PartCompanionFindsItsPartsAndPosesThem) {
    // A nonzero start value, so the 0.0 expected below can only come from the constructor.
    st_f(ctx(), k_companion + 24, 7.0f);
    EXPECT_EQ(call(ctx(), func_0032CA80, 0u, k_companion, k_owner), k_companion);
    ASSERT_EQ(calls_to(k_base_ctor).size(), 1u);
    EXPECT_EQ(calls_to(k_base_ctor)[0].a[1], k_owner);
    EXPECT_EQ(ld<u32>(ctx(), k_companion + 20), 0x004DEA70u);
    EXPECT_EQ(ld_f(ctx(), k_companion + 24), 0.0f);
    // Records are halfwords from +28 on, and a missing part keeps its place: entry 3 holds 0xFFFF
    // while entry 4 still holds 14.
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u16>(ctx(), k_companion + 28 + 2 * i), i == 3 ? 0xFFFFu : 10 + i) << i;
    EXPECT_EQ(calls_to(k_by_name)[7].a[0], k_owner);

    // The pose step takes its first argument from this word, so it has to be set before the call.
    st<u32>(ctx(), k_companion + 4, k_owner);  // the base constructor is a fake
    calls.clear();
    call(ctx(), func_0032CA50, 0u, k_companion, 0.5f);
    ASSERT_EQ(calls.size(), 1u);
    const Call& c = calls[0];
    EXPECT_EQ(c.fn, k_pose);
    EXPECT_EQ(c.a[0], k_owner);
    EXPECT_EQ(c.a[1], k_companion + 28);
    EXPECT_EQ(c.a[2], 8u);
    // The address of the float at +24 is passed, not its value.
    EXPECT_EQ(c.a[3], k_companion + 24);
    EXPECT_EQ(c.a[4], 0u);
    EXPECT_EQ(c.f[0], 0.5f);
}

TEST_F(CompanionTest, SpriteCompanionBuildsItsTableAndStepsOnFlagTwo) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    EXPECT_EQ(call(ctx(), func_00330260, 0u, k_companion, k_owner), k_companion);
    EXPECT_EQ(ld<u32>(ctx(), k_companion + 20), 0x004DEC40u);
    st<u32>(ctx(), k_companion + 4, k_owner);
    ASSERT_EQ(calls_to(k_table_build).size(), 1u);
    EXPECT_EQ(calls_to(k_table_build)[0].a[0], k_companion + 8);
    EXPECT_EQ(calls_to(k_table_build)[0].a[2], 0x004B8CB8u);
    // The accessor returns the table embedded at +8, the same address the build received.
    EXPECT_EQ(call(ctx(), func_003302B0, 0u, k_companion), k_companion + 8);

    struct Case {
        u32 mode, mode_flags, other, other_flags;
        bool steps;
    };
    // Either record's bit 1 is enough. 0xFFFD has every bit except that one, so the second case
    // steps through the other record's 2; 3 contains the bit, while 1 and 4 do not. A zero pointer
    // counts as no flag.
    for (const Case& c : {Case{k_mode, 2, 0, 0, true}, Case{k_mode, 0xFFFD, k_other, 2, true},
                          Case{0, 0, k_other, 3, true}, Case{k_mode, 1, k_other, 4, false}, Case{0, 0, 0, 0, false}}) {
        st<u32>(ctx(), k_owner + 4016, c.mode);
        st<u32>(ctx(), k_owner + 4020, c.other);
        st<u16>(ctx(), k_mode, (u16)c.mode_flags);
        st<u16>(ctx(), k_other, (u16)c.other_flags);
        calls.clear();
        call(ctx(), func_003301B0, 0u, k_companion, 0.75f);
        ASSERT_EQ(calls_to(k_step).size(), c.steps ? 1u : 0u) << c.mode << " " << c.other;
        // With the flag clear not even the count is requested, so the flags are tested before any
        // service runs.
        if (!c.steps) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        Call s = calls_to(k_step)[0];
        EXPECT_EQ(s.a[0], k_companion);
        EXPECT_EQ(s.a[1], k_companion + 8);
        EXPECT_EQ(s.a[2], 0x004A8ED0u);
        EXPECT_EQ(s.a[3], 8u);
        EXPECT_EQ(s.f[0], 0.75f);
    }
}

TEST_F(CompanionTest, DestructorsEmptyTheTableAndFreeOnlyForPositiveFlags) {
    for (auto dtor : {func_0032C9B0, func_003302C0}) {
        // The flags are judged as a signed halfword: 0xFFFF is -1 and does not free, although its
        // lowest bit is set.
        for (u32 flags : {1u, 0u, 0xFFFFu}) {
            // Refilled on each pass, because the destructor zeroes both words.
            st<u32>(ctx(), k_companion + 8, 0x4B8CB8);
            st<u32>(ctx(), k_companion + 12, 0x00640010);
            calls.clear();
            EXPECT_EQ(call(ctx(), dtor, 0u, k_companion, flags), k_companion);
            EXPECT_EQ(ld<u32>(ctx(), k_companion + 20), 0x004D08F0u);
            EXPECT_EQ(ld<u32>(ctx(), k_companion + 16), 0x004D08D8u);
            EXPECT_EQ(ld<u32>(ctx(), k_companion + 8), 0u);
            EXPECT_EQ(ld<u32>(ctx(), k_companion + 12), 0u);
            ASSERT_EQ(calls_to(k_array_delete).size(), 1u);
            EXPECT_EQ(calls_to(k_array_delete)[0].a[0], 0x00640010u);
            EXPECT_EQ(calls_to(k_array_delete)[0].a[1], 0x001E7E20u);
            // The array goes whatever the flags are; only the companion's own memory depends on
            // them.
            EXPECT_EQ(calls_to(k_free).size(), flags == 1 ? 1u : 0u);
        }
        calls.clear();
        // A null companion returns 0 before anything is touched, even with flags that ask for the
        // free.
        EXPECT_EQ(call(ctx(), dtor, 0u, 0u, 1u), 0u);
        EXPECT_TRUE(calls.empty());
    }
}

}  // namespace
}  // namespace modes_c_test
