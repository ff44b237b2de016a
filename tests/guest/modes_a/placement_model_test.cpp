// The fighter's volumes placed on its model's element records through the element list's own
// look-ups (the name search and the record by index) and the engine's vector routines: a slot
// bound to an element the model has follows it, one whose element its model lacks stays where it
// was instead of taking a record past the model's table.
#include <gtest/gtest.h>

#include <cstring>

#include "guest/modes_a/modes_a.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_00318300);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 k_combat = 0x00200000, k_elements = 0x00300000, k_names = 0x00310000;
constexpr u32 k_element_size = 288, k_name_at = 166;  // a record's name, as a named node keeps it
// Where a slot's element 0xFFFF would lie: its record's matrix, which the placement must not take.
constexpr u32 k_past_the_table = k_elements + k_element_size * 0xFFFF;

void fake_interrupts(GuestContext* ctx, u32) { ret(ctx, 0u); }  // the vector routines' interrupt bracket

class PlacementOnTheModel : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        h.install({{0x001186A0, 4, fake_interrupts, "func_001186A0"}, {0x001186F8, 4, fake_interrupts, "func_001186F8"}});
        // A model of two element records, "chest" at (5, 40, 0) and "hand" at (9, 30, 2), each a
        // translation; and a record past the table at (999, 999, 999).
        element(0, "chest", 5.0f, 40.0f, 0.0f);
        element(1, "hand", 9.0f, 30.0f, 2.0f);
        translation(k_past_the_table + 64, 999.0f, 999.0f, 999.0f);
        FighterCombat::element_count.set(ctx(), k_combat, 2);
        st<u32>(ctx(), k_combat + 900, k_elements);
        // Body volume i names name number i % 3: "chest", "hand", and a name the model lacks.
        FighterCombat::body_table.set(ctx(), k_combat, FighterCombat::body_table_address);
        for (u32 i = 0; i < FighterCombat::body_count; ++i)
            st<u16>(ctx(), FighterCombat::body_table_address + BodyVolumeRecord::size * i + BodyVolumeRecord::name.offset, (u16)(i % 3));
        const char* names[3] = {"chest", "hand", "tail"};
        for (u32 n = 0; n < 3; ++n) {
            text(k_names + 0x20 * n, names[n]);
            st<u32>(ctx(), 0x003E8740 + 4 * n, k_names + 0x20 * n);
        }
        for (u32 i = 0; i < FighterCombat::body_count; ++i) identity(body(i) + HitVolume::transform);
        for (u32 j = 0; j < 4; ++j) identity(slot(j) + HitVolume::transform);
    }
    GuestContext* ctx() { return &h.ctx; }
    static u32 body(u32 i) { return k_combat + FighterCombat::body_volumes + HitVolume::size * i; }
    static u32 slot(u32 j) { return k_combat + FighterCombat::slots + ModeSlot::size * j; }
    void text(u32 at, const char* s) {
        for (size_t k = 0; k <= strlen(s); ++k) st<u8>(ctx(), at + (u32)k, (u8)s[k]);
    }
    void identity(u32 m) {
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
    }
    void translation(u32 m, f32 x, f32 y, f32 z) {
        identity(m);
        st_f(ctx(), m + 48, x);
        st_f(ctx(), m + 52, y);
        st_f(ctx(), m + 56, z);
    }
    void element(u32 e, const char* name, f32 x, f32 y, f32 z) {
        const u32 r = k_elements + k_element_size * e;
        text(r + k_name_at, name);
        translation(r + 64, x, y, z);
    }
    f32 x_of(u32 volume) { return ld_f(ctx(), volume + HitVolume::position); }
    f32 y_of(u32 volume) { return ld_f(ctx(), volume + HitVolume::position + 4); }

    testing_support::GuestHarness h;
};

// Slot 0 bound to the hand (element 1) with an offset takes the hand's place plus the offset;
// slot 1, started on a name its model lacks (element 0xFFFF), and slot 2, naming element 2 of a
// model of two, keep their places; the inactive slot 3 is left alone. The body volumes take their
// named records, and those whose name the model lacks stay where they were.
TEST_F(PlacementOnTheModel, ASlotOnAnElementTheModelLacksKeepsItsPlace) {
    const u16 elements[3] = {1, 0xFFFF, 2};
    for (u32 j = 0; j < 3; ++j) {
        HitVolume::active.set(ctx(), slot(j), 1);
        ModeSlot::element.set(ctx(), slot(j), elements[j]);
        ModeSlot::binding.set(ctx(), slot(j), 0);
    }
    st_f(ctx(), slot(0) + HitVolume::offset, 0.0f);
    st_f(ctx(), slot(0) + HitVolume::offset + 8, 14.0f);
    st_f(ctx(), slot(0) + HitVolume::offset + 12, 1.0f);
    for (u32 j : {1u, 2u}) st_f(ctx(), slot(j) + HitVolume::position, -7.0f);

    call(ctx(), func_00318300, 0u, k_combat);

    EXPECT_EQ(x_of(slot(0)), 9.0f);
    EXPECT_EQ(y_of(slot(0)), 30.0f);
    EXPECT_EQ(ld_f(ctx(), slot(0) + HitVolume::position + 8), 16.0f);
    for (u32 j : {1u, 2u}) {
        EXPECT_EQ(x_of(slot(j)), -7.0f) << "slot " << j;
        EXPECT_EQ(y_of(slot(j)), 0.0f) << "slot " << j;
    }
    EXPECT_EQ(x_of(slot(3)), 0.0f);
    for (u32 i = 0; i < FighterCombat::body_count; ++i) {
        const f32 want[3][2] = {{5.0f, 40.0f}, {9.0f, 30.0f}, {0.0f, 0.0f}};
        EXPECT_EQ(x_of(body(i)), want[i % 3][0]) << "body volume " << i;
        EXPECT_EQ(y_of(body(i)), want[i % 3][1]) << "body volume " << i;
    }
}

}  // namespace
