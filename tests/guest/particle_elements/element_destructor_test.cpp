// The element destructors: each level's tables and release under them, the draw class's
// destructor, the free on positive 16-bit flags, and the second-table entries.
#include "tests/guest/particle_elements/element_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001942C0);
GUEST_DECLARE_EU(func_00194340);
GUEST_DECLARE_EU(func_001942B0);
GUEST_DECLARE_EU(func_00194360);
GUEST_DECLARE_EU(func_00194350);
GUEST_DECLARE_EU(func_00193F40);
GUEST_DECLARE_EU(func_00193F60);
GUEST_DECLARE_EU(func_00193FA0);
}  // namespace guest

namespace element_test {
namespace {

class ElementDestructorTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        // Slot +64 of every class table records the table installed when it runs.
        const u32 tables[] = {QuadParticle::table, k_pivot_quad_table, k_rising_quad_table, k_streak_quad_table,
                              k_flat_quad_table,   k_soft_disc_table,  RayElement::table};
        for (u32 t : tables) {
            st<u32>(ctx(), t + 64, slot(4, 64));
        }
        on(slot(4, 64), [this](GuestContext* c) {
            // The tables share one fake, so the object's first word is what tells the levels
            // apart: a streak leaves three entries here, streak, pivot and quad, in the order its
            // levels ran.
            seen.push_back(ld<u32>(c, arg<0>(c)));
            return 0u;
        });
    }
    std::vector<u32> seen;
};

// The release is called through the table the object holds at that moment, so each level has to
// store its own table before it releases. The list in each case is therefore an order, not a set,
// and an empty list means no recorded release.
TEST_F(ElementDestructorTest, EachLevelReleasesUnderItsOwnTablesThenTheDrawClassGoes) {
    struct Case {
        const char* name;
        GuestFunction fn;
        u32 shift;  // 64 for a second-table entry
        std::vector<u32> releases;
        u32 last_table, draw_destructor;
    } cases[] = {
        {"quad", func_00191820, 0, {QuadParticle::table}, ParticleElement4::table, 0x002B4BF0},
        {"quad second", func_001942C0, 64, {QuadParticle::table}, ParticleElement4::table, 0x002B4BF0},
        {"streak",
         func_00193D50,
         0,
         {k_streak_quad_table, k_pivot_quad_table, QuadParticle::table},
         ParticleElement4::table,
         0x002B4BF0},
        {"streak second",
         func_00194340,
         64,
         {k_streak_quad_table, k_pivot_quad_table, QuadParticle::table},
         ParticleElement4::table,
         0x002B4BF0},
        {"rising",
         func_00194090,
         0,
         {k_rising_quad_table, k_pivot_quad_table, QuadParticle::table},
         ParticleElement4::table,
         0x002B4BF0},
        {"ray", func_00193FF0, 0, {RayElement::table}, ParticleElement5::table, 0x002B4010},
        {"soft disc", func_00190860, 0, {k_soft_disc_table}, ParticleElement14::table, 0x002B4010},
        {"spiral arm", func_00194350, 64, {}, ParticleElement66::table, 0x002B67A0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Only the low 16 bits count, read as a signed number: 0x10001 gives 1 and frees, while
        // 0x8000 gives -32768 and does not.
        struct Flags {
            u32 flags;
            size_t frees;
        } flag_cases[] = {{1, 1}, {0x10001, 1}, {0, 0}, {0x8000, 0}};
        for (const Flags& f : flag_cases) {
            g_calls.clear();
            seen.clear();
            u32 obj = mem(600);
            // A second-table entry receives the address 64 bytes into the object and has to step
            // back by that much, so both kinds of entry return the same start address.
            EXPECT_EQ(run(ctx(), k.fn, obj + k.shift, f.flags), obj);
            EXPECT_EQ(seen, k.releases);
            EXPECT_EQ(ld<u32>(ctx(), obj), k.last_table);
            // The second table pointer, at +64, moves together with the first and lies 0x28 past
            // it.
            EXPECT_EQ(ld<u32>(ctx(), obj + 64), k.last_table + 0x28);
            auto draw = calls_to(k.draw_destructor);
            ASSERT_EQ(draw.size(), 1u);
            EXPECT_EQ(draw[0].a[0], obj);
            // The draw class's destructor gets flags of 0 whatever the caller passed, which leaves
            // the decision to free with the outermost level and keeps it to one free per object.
            EXPECT_EQ(draw[0].a[1], 0u);
            EXPECT_EQ(count(0x001004B0), f.frees) << std::hex << f.flags;
        }
    }
    // Flag 1 asks for a free, so this shows that the null test comes before the flag test.
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_00191820, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty()) << "a null object calls nothing";
}

TEST_F(ElementDestructorTest, SizedAndRibbonLevelsFreeTheirBlocks) {
    u32 obj = mem(256);
    // Five words get distinct values, 0x009000A0 to 0x009000B0, so that the address freed tells
    // which of them owns the block: the last one, at +176.
    for (u32 off = 160; off <= 176; off += 4) st<u32>(ctx(), obj + off, 0x00900000 + off);
    // The array pointer lies 16 bytes past its header, so the release has to be given 0x00A00000.
    st<u32>(ctx(), obj + 212, 0x00A00010);
    run(ctx(), func_00194360, obj + 64, 0u);
    auto frees = calls_to(0x001004B0);
    ASSERT_EQ(frees.size(), 1u);
    EXPECT_EQ(frees[0].a[0], 0x00900000u + 176);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], 0x00A00000u) << "the array's header";
    for (u32 off = 160; off <= 176; off += 4) EXPECT_EQ(ld<u32>(ctx(), obj + off), 0u);
    EXPECT_EQ(ld<u32>(ctx(), obj + 212), 0u);
    g_calls.clear();
    // The object's word at +176 is now 0, and flags of 0 rule out a free of the object itself, so
    // a count of 0 covers both.
    run(ctx(), func_001942B0, obj + 64, 0u);
    EXPECT_EQ(count(0x001004B0), 0u) << "no block, nothing freed";
}

TEST_F(ElementDestructorTest, RaySettersHalveOnlyTheWidthAndKeepTheAngleUnwrapped) {
    u32 ray = mem(600);
    run(ctx(), func_00193F40, ray, 3.0f, 3.0f);
    EXPECT_EQ(RayElement::half_width.get(ctx(), ray), 1.5f);
    EXPECT_EQ(RayElement::length.get(ctx(), ray), 3.0f);
    run(ctx(), func_00193F60, ray, 0.0f);
    EXPECT_EQ(RayElement::cos_angle.get(ctx(), ray), 1.0f);
    EXPECT_EQ(RayElement::sin_angle.get(ctx(), ray), 0.0f);
    // Four quarter turns add up to 6.2831855, and the stored angle stays there instead of
    // returning to 0; its cosine is 1 again within rounding.
    for (int i = 0; i < 4; ++i) run(ctx(), func_00193FA0, ray, 1.5707964f);
    EXPECT_NEAR(RayElement::angle.get(ctx(), ray), 6.2831855f, 1e-6);
    EXPECT_NEAR(RayElement::cos_angle.get(ctx(), ray), 1.0f, 1e-6);
}

}  // namespace
}  // namespace element_test
