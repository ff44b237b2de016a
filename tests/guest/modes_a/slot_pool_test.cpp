// The attack slots of a FighterCombat: construction defaults, the pool and its shared fallback
// slot, the resets, the AttackInfo defaults and setters, and the record-block helpers.
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00317BC0);
GUEST_DECLARE_EU(func_00317E90);
GUEST_DECLARE_EU(func_003187C0);
GUEST_DECLARE_EU(func_003194A0);
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);
GUEST_DECLARE_EU(func_003199B0);
GUEST_DECLARE2(func_00319CA0, 0x00319CA0, 0x0031E9E0);
GUEST_DECLARE2(func_00317D70, 0x00317D70, 0x002F55E0);
GUEST_DECLARE2(func_00317D30, 0x00317D30, 0x002F55A0);
GUEST_DECLARE2(func_00317E00, 0x00317E00, 0x002F5670);
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);
GUEST_DECLARE_EU(func_00319D30);
GUEST_DECLARE_EU(func_00319C10);
GUEST_DECLARE_EU(func_00319BD0);
}  // namespace guest

namespace modes_a_test {
namespace {

class SlotPoolTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The +32 default's constants in the executable's data.
        st_f(ctx(), 0x004B7838, 0.25f);
        st_f(ctx(), 0x004B7840, 0.75f);
        st<u16>(ctx(), 0x004B7830, 7);
        build_combat(k_combat_a);
    }
    u32 take() { return call(ctx(), func_00318060, 0u, k_combat_a); }
    void expect_info_defaults(u32 s) {
        u32 i = s + ModeSlot::info;
        EXPECT_EQ(AttackInfo::damage.get(ctx(), i), 0.0f);
        EXPECT_EQ(ld<u32>(ctx(), i + 4), 0u);
        EXPECT_EQ(AttackInfo::stun.get(ctx(), i), -1.0f);
        EXPECT_EQ(ld_f(ctx(), i + 12), 0.0f);
        EXPECT_EQ(ld_f(ctx(), i + 16), 1.0f);
        EXPECT_EQ(ld_f(ctx(), i + 28), 1.0f);
        EXPECT_EQ(AttackInfo::set2_x.get(ctx(), i), 0.25f);
        EXPECT_EQ(AttackInfo::set2_y.get(ctx(), i), 0.75f);
        EXPECT_EQ(AttackInfo::set2_z.get(ctx(), i), 1.0f);
        EXPECT_EQ(AttackInfo::set2_code.get(ctx(), i), 7);
        for (u32 k = 48; k < 80; k += 4) EXPECT_EQ(ld<u32>(ctx(), i + k), 0u) << k;
        EXPECT_EQ(AttackInfo::set1_code.get(ctx(), i), 0);
        EXPECT_EQ(AttackInfo::sound.get(ctx(), i), 0);
        for (u32 k = 88; k < 108; k += 4) EXPECT_EQ(ld<u32>(ctx(), i + k), 0u) << k;
        EXPECT_EQ(AttackInfo::kind.get(ctx(), i), -1);
        EXPECT_EQ(AttackInfo::mode_code.get(ctx(), i), 0);
        EXPECT_EQ(AttackInfo::value112.get(ctx(), i), 5.0f);
    }
};

TEST_F(SlotPoolTest, ConstructionGivesEachClassItsTableAndTheDefaultShape) {
    u32 b = body(k_combat_a, 0), s = slot(k_combat_a, 0);
    EXPECT_EQ(HitVolume::vtable.get(ctx(), b), HitVolume::vt_body);
    EXPECT_EQ(HitVolume::vtable.get(ctx(), s), ModeSlot::vt_slot);
    EXPECT_EQ(ModeSlot::element.get(ctx(), s), 0xFFFF);
    for (u32 v : {b, s}) {
        EXPECT_EQ(HitVolume::type.get(ctx(), v), 0u);
        EXPECT_EQ(HitVolume::active.get(ctx(), v), 0);
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::contact + 12), 1.0f);
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::quad + 48 + 12), 1.0f);
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::transform + 20), 1.0f);  // identity
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::records + 24 + 0), 1.0f); // a record's constructed member
    }
    EXPECT_EQ(ld_f(ctx(), s + ModeSlot::info + 16), 1.0f);  // the +12 pair's second float
}

// With every slot free the pool's first entry, slot 4; with entries 0 to 18 active the last;
// then the one shared fallback slot, built once and never activated.
TEST_F(SlotPoolTest, PoolHandsOutTheFirstFreeSlotThenTheSharedFallback) {
    u32 first = take();
    EXPECT_EQ(first, k_combat_a + 14160);
    EXPECT_EQ(HitVolume::active.get(ctx(), first), 1);
    HitVolume::active.set(ctx(), first, 0);
    for (u32 i = 0; i < 19; ++i) HitVolume::active.set(ctx(), k_combat_a + 14160 + 768 * i, 1);
    EXPECT_EQ(take(), k_combat_a + 14160 + 768 * 19);
    EXPECT_EQ(ld<u8>(ctx(), ModeSlot::fallback_built), 0);
    EXPECT_EQ(take(), ModeSlot::fallback);
    EXPECT_EQ(ld<u8>(ctx(), ModeSlot::fallback_built), 1);
    EXPECT_EQ(HitVolume::vtable.get(ctx(), ModeSlot::fallback), ModeSlot::vt_slot);
    EXPECT_EQ(HitVolume::active.get(ctx(), ModeSlot::fallback), 0);
    ModeSlot::element.set(ctx(), ModeSlot::fallback, 5);  // a second build would write 0xFFFF again
    build_combat(k_combat_b);
    for (u32 i = 0; i < 20; ++i) HitVolume::active.set(ctx(), k_combat_b + 14160 + 768 * i, 1);
    EXPECT_EQ(call(ctx(), func_00318060, 0u, k_combat_b), ModeSlot::fallback);
    EXPECT_EQ(ModeSlot::element.get(ctx(), ModeSlot::fallback), 5);
    // Slots 0 to 3 are never handed out.
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(HitVolume::active.get(ctx(), slot(k_combat_a, k)), 0) << k;
}

// A slot taken again is fresh: shape, records, flags, contact and AttackInfo, while its local
// offset and transform keep what its last user left.
TEST_F(SlotPoolTest, SlotTakenAgainIsFreshButKeepsItsPlacement) {
    u32 s = take();
    HitVolume::type.set(ctx(), s, 3);
    for (u32 r : {128u, 252u, 376u}) {
        st<u8>(ctx(), s + r, 1);
        st<u32>(ctx(), s + r + 4, 0x1234);
    }
    HitVolume::hit_a.set(ctx(), s, 1);
    HitVolume::hit_b.set(ctx(), s, 1);
    vec(s + HitVolume::contact, 1, 2, 3, 4);
    vec(s + HitVolume::offset, 5, 6, 7);
    st_f(ctx(), s + HitVolume::position, 9.0f);
    st_f(ctx(), s + ModeSlot::info + 112, 42.0f);
    HitVolume::disabled.set(ctx(), s, 1);
    call_ptr(ctx(), ld<u32>(ctx(), ModeSlot::vt_slot + 20), 0u, s);  // given back
    EXPECT_EQ(take(), s);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), 0u);
    for (u32 r : {128u, 252u, 376u}) {
        EXPECT_EQ(ld<u8>(ctx(), s + r), 0);
        EXPECT_EQ(ld<u32>(ctx(), s + r + 4), 0u);
    }
    EXPECT_EQ(HitVolume::hit_a.get(ctx(), s), 0);
    EXPECT_EQ(HitVolume::hit_b.get(ctx(), s), 0);
    EXPECT_EQ(HitVolume::disabled.get(ctx(), s), 0);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::contact), 0.0f);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::contact + 12), 1.0f);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::offset), 5.0f);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::position), 9.0f);
    expect_info_defaults(s);
}

// The resets by position: 0 to 3, 0 to 23, then 24 and 25; none touches shapes or records
// except the last, which clears the shape and the local offset.
TEST_F(SlotPoolTest, ResetsTouchTheirSlotsOnly) {
    struct Case {
        GuestFunction fn;
        u32 first, last;  // slots reset
    } cases[] = {{func_00317BC0, 0, 3}, {func_00317E90, 0, 23}, {func_00318500, 24, 25}};
    for (const Case& c : cases) {
        for (u32 k = 0; k < 26; ++k) {
            u32 s = slot(k_combat_a, k);
            HitVolume::active.set(ctx(), s, 1);
            HitVolume::type.set(ctx(), s, 2);
            st<u8>(ctx(), s + 128, 1);
            vec(s + HitVolume::offset, 3, 3, 3);
            AttackInfo::value112.set(ctx(), s + ModeSlot::info, 42.0f);
        }
        call(ctx(), c.fn, 0u, k_combat_a);
        for (u32 k = 0; k < 26; ++k) {
            u32 s = slot(k_combat_a, k);
            bool reset = k >= c.first && k <= c.last;
            EXPECT_EQ(HitVolume::active.get(ctx(), s), reset ? 0 : 1) << k;
            EXPECT_EQ(AttackInfo::value112.get(ctx(), s + ModeSlot::info), reset ? 5.0f : 42.0f) << k;
            EXPECT_EQ(ld<u8>(ctx(), s + 128), 1) << k;
            bool cleared = reset && k >= 24;
            EXPECT_EQ(HitVolume::type.get(ctx(), s), cleared ? 0u : 2u) << k;
            EXPECT_EQ(ld_f(ctx(), s + HitVolume::offset), cleared ? 0.0f : 3.0f) << k;
            if (reset) expect_info_defaults(s);
        }
    }
}

// The whole part: the object set applied with the caller's arguments, body volumes made the
// table's spheres and activated, slots emptied and deactivated.
TEST_F(SlotPoolTest, WholeResetBuildsTheBodyFromTheTable) {
    for (u32 k = 0; k < 11; ++k) {
        u32 r = FighterCombat::body_table_address + 20 * k;
        st_f(ctx(), r, (f32)k);
        st_f(ctx(), r + 4, 1.0f);
        st_f(ctx(), r + 8, 2.0f);
        st_f(ctx(), r + 12, 0.5f + (f32)k);
    }
    for (u32 k = 0; k < 26; ++k) {
        HitVolume::active.set(ctx(), slot(k_combat_a, k), 1);
        HitVolume::type.set(ctx(), slot(k_combat_a, k), 3);
    }
    call(ctx(), func_003187C0, 0u, k_combat_a, 17u, 3u);
    auto sets = calls_to(k_object_set);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].a[0], k_combat_a);
    EXPECT_EQ(sets[0].a[1], 17u);
    EXPECT_EQ(sets[0].a[2], 3u);
    EXPECT_EQ(FighterCombat::body_table.get(ctx(), k_combat_a), FighterCombat::body_table_address);
    for (u32 k = 0; k < 11; ++k) {
        u32 v = body(k_combat_a, k);
        EXPECT_EQ(HitVolume::active.get(ctx(), v), 1);
        EXPECT_EQ(HitVolume::type.get(ctx(), v), 1u);
        EXPECT_EQ(HitVolume::sphere_radius.get(ctx(), v), 0.5f + (f32)k);
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::offset), (f32)k);
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::offset + 8), 2.0f);
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::offset + 12), 1.0f);
    }
    for (u32 k = 0; k < 26; ++k) {
        EXPECT_EQ(HitVolume::active.get(ctx(), slot(k_combat_a, k)), 0) << k;
        EXPECT_EQ(HitVolume::type.get(ctx(), slot(k_combat_a, k)), 0u) << k;
    }
    expect_info_defaults(slot(k_combat_a, 24));
}

TEST_F(SlotPoolTest, RecordBlockCountsEachNonZeroFlagOnce) {
    u32 b = body(k_combat_a, 0) + HitVolume::records;
    const u8 flags[] = {1, 0, 2, 0, 1};
    const u32 at[] = {0, 124, 248, 372, 373};
    for (u32 k = 0; k < 5; ++k) st<u8>(ctx(), b + at[k], flags[k]);
    EXPECT_EQ(call(ctx(), func_003199D0, 0u, b), 3u);
    call(ctx(), func_003199B0, 0u, b);
    EXPECT_EQ(call(ctx(), func_003199D0, 0u, b), 0u);
}

// The setters and value types that pack or unpack their arguments.
TEST_F(SlotPoolTest, SettersAndValueTypesPlaceTheirArguments) {
    u32 s = slot(k_combat_a, 1), i = s + ModeSlot::info;
    set_reg64(ctx(), A1, (u64)f2u(2.0f) << 32 | f2u(1.0f));
    set_reg(ctx(), A0, i);
    func_00319CA0(ctx(), 0);
    EXPECT_EQ(ld_f(ctx(), i + 12), 1.0f);
    EXPECT_EQ(ld_f(ctx(), i + 16), 2.0f);

    st<u8>(ctx(), i + 83, 0xEE);
    call(ctx(), func_00319C10, 0u, i, 9u, 0x1234u);
    EXPECT_EQ(AttackInfo::sound_positional.get(ctx(), i), 9);
    EXPECT_EQ(AttackInfo::sound.get(ctx(), i), 0x1234);
    EXPECT_EQ(ld<u8>(ctx(), i + 83), 0xEE);

    u32 kv = 0x00400000, kv2 = 0x00400040;
    ctx()->fpr[12] = 1.5f;
    ctx()->fpr[13] = 2.5f;
    ctx()->fpr[14] = 3.5f;
    EXPECT_EQ(call(ctx(), func_00317D70, 0u, kv, 1u, 2u, 3u, 4u), kv);
    EXPECT_EQ(KeyedVector::key3.get(ctx(), kv), 4);
    EXPECT_EQ(KeyedVector::z.get(ctx(), kv), 3.5f);
    EXPECT_EQ(call(ctx(), func_00317D30, 0u, kv2, kv), kv2);
    EXPECT_EQ(KeyedVector::key1.get(ctx(), kv2), 2);
    EXPECT_EQ(KeyedVector::y.get(ctx(), kv2), 2.5f);
    call(ctx(), func_00319BD0, 0u, i, kv);
    EXPECT_EQ(KeyedVector::key2.get(ctx(), i + AttackInfo::effect_words), 3);

    EXPECT_EQ(call(ctx(), func_00317E00, 0u, kv, 0xBEEFu), kv);
    EXPECT_EQ(ld<u16>(ctx(), kv + 12), 0xBEEF);
    EXPECT_EQ(ld_f(ctx(), kv + 8), 3.5f);

    // The shape setters write the type and their own fields only.
    st_f(ctx(), s + HitVolume::sphere_radius.offset, 7.0f);
    vec(0x00400100, 1, 2, 3);
    call(ctx(), func_00319D70, 0u, s, 0x00400100u, 0.75f);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), 2u);
    EXPECT_EQ(HitVolume::capsule_radius.get(ctx(), s), 0.75f);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::capsule_end + 8), 3.0f);
    EXPECT_EQ(HitVolume::sphere_radius.get(ctx(), s), 7.0f);
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), 0x00400200 + 4 * k, (f32)k);
    call(ctx(), func_00319D30, 0u, s, 0x00400200u);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), 3u);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::quad + 60), 15.0f);
    EXPECT_EQ(HitVolume::capsule_radius.get(ctx(), s), 0.75f);
}

// The attack record's setters and the gauge's round value in the Japanese release, each through
// its Japanese address in that table, as the Japanese set-up of a special attack uses them.
TEST_F(SlotPoolTest, TheJapaneseAttackSettersAndRoundValue) {
    install(1);
    const u32 r = 0x00400000, floats = 0x00400100, gauge = 0x00400200;
    for (u32 i = 0; i < 116; i += 4) st<u32>(ctx(), r + i, 0xCDCDCDCD);
    call_ptr(ctx(), 0x0031E960, 0u, r, 14u);
    EXPECT_EQ(AttackInfo::set1_code.get(ctx(), r), 14);
    call_ptr(ctx(), 0x0031E9E0, 0u, r, (u64)f2u(3.0f) << 32 | f2u(8.0f));
    st_f(ctx(), floats, 0.0f);
    st_f(ctx(), floats + 4, 0.5f);
    st_f(ctx(), floats + 8, 1.0f);
    call_ptr(ctx(), 0x0031E9A0, 0u, r, floats);
    const struct {
        u32 offset;
        f32 want;
    } words[] = {{12, 8.0f}, {16, 3.0f}, {20, 0.0f}, {24, 0.5f}, {28, 1.0f}};
    for (auto& w : words) EXPECT_EQ(ld_f(ctx(), r + w.offset), w.want) << w.offset;
    EXPECT_EQ(ld<u32>(ctx(), r + 32), 0xCDCDCDCDu);
    EXPECT_EQ(ld<u32>(ctx(), r + 8), 0xCDCDCDCDu);
    GaugeRecord::round_value.set(ctx(), gauge, 5.0f);
    call_ptr(ctx(), 0x00323880, 0u, gauge, 0.0f);
    EXPECT_EQ(GaugeRecord::round_value.get(ctx(), gauge), 0.0f);
}

}  // namespace
}  // namespace modes_a_test

namespace modes_a_test {
namespace {

class JapaneseSlotPoolTest : public SlotPoolTest {};

// The slot pool's Japanese twins, through their Japanese addresses: the pool hands out its first
// free slot, the shape setters and the record-block count work as in Europe. A full pool has no
// fallback there: no description gives the Japanese fallback slot.
TEST_F(JapaneseSlotPoolTest, TheTwinsServeThePoolAndItsShapes) {
    install(1);
    const u32 s = k_combat_a + 14160;
    EXPECT_EQ(call_ptr(ctx(), 0x0031EAA0, 0u, s), s + 32);
    call_ptr(ctx(), 0x0031EAD0, 0u, s, 4.5f);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), HitVolume::sphere);
    EXPECT_EQ(HitVolume::sphere_radius.get(ctx(), s), 4.5f);
    const u32 end = 0x00400300;
    st_f(ctx(), end, 1.0f);
    st_f(ctx(), end + 4, 2.0f);
    st_f(ctx(), end + 8, 3.0f);
    st_f(ctx(), end + 12, 1.0f);
    call_ptr(ctx(), 0x0031EAB0, 0u, s, end, 2.5f);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), HitVolume::capsule);
    EXPECT_EQ(HitVolume::capsule_radius.get(ctx(), s), 2.5f);
    const u32 block = 0x00400400;
    for (u32 k = 0; k < 400; k += 4) st<u32>(ctx(), block + k, 0);
    st<u8>(ctx(), block + 124, 1);
    st<u8>(ctx(), block + 373, 1);
    EXPECT_EQ(call_ptr(ctx(), 0x0031E710, 0u, block), 2u);
    for (u32 i = 0; i < 20; ++i) HitVolume::active.set(ctx(), s + 768 * i, 1);
    EXPECT_DEATH(call_ptr(ctx(), 0x0031CDA0, 0u, k_combat_a), "Japanese fallback slot's address is not known");
}

}  // namespace
}  // namespace modes_a_test
