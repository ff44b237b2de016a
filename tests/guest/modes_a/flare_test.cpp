// The HUD's side flare over the shared recording class table of the HUD tests: creation, the
// rays' timers, angles and glows, the burst's fade to its end, stop requests and the finish.
#include "tests/guest/modes_a/modes_a_fixture.h"

#include "guest/modes_a/battle_hud.h"

namespace guest {
GUEST_DECLARE_EU(func_0031ACD0);
GUEST_DECLARE_EU(func_0031B2D0);
GUEST_DECLARE_EU(func_0031AF80);
GUEST_DECLARE_EU(func_0031D4F0);
GUEST_DECLARE_EU(func_0031E420);
GUEST_DECLARE_EU(func_00319EC0);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_hud = 0x00400000, k_table = 0x00410000;
constexpr u32 k_slots = 0x00D40000;  // fakes for the flare's own class table 0x4DE500 and the sprites'
constexpr u32 k_sprite_class = 0x00D30400, k_system = 0x00470000;
constexpr u32 k_alloc = 0x00100670, k_array_alloc = 0x00100530, k_array_make = 0x00102580, k_system_fn = 0x00139590,
              k_place = 0x0030E910, k_owner_make = 0x0030FEE0, k_draw_state = 0x001419B0, k_fade_run = 0x0030DF30,
              k_step = 0x0030FB30, k_owner_release = 0x0030FBE0, k_array_delete = 0x001022C0, k_heap_free = 0x001004B0;
constexpr u32 k_holder_get = 0x00D70000, k_holder_set = 0x00D70010;
constexpr u32 k_flare = 0x00800000;

class FlareTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<GuestFunctionRecord> extra;
        for (u32 n = 0; n < 0x200; n += 4) extra.push_back({k_slots + n, 4, fake, "slot"});
        extra.push_back({k_holder_get, 4, holder_get, "angle get"});
        extra.push_back({k_holder_set, 4, holder_set, "angle set"});
        extra.push_back({k_alloc, 4, alloc, "alloc"});
        extra.push_back({k_array_alloc, 4, alloc, "array alloc"});
        extra.push_back({k_array_make, 4, array_make, "array make"});
        extra.push_back({k_owner_make, 4, owner_make, "owner make"});
        extra.push_back({k_system_fn, 4, fake, "system"});
        for (u32 a : {k_place, k_draw_state, k_fade_run, k_step, k_owner_release, k_array_delete, k_heap_free, 0x0030FCB0u,
                      0x0030E420u, 0x0030E320u, 0x0030E2A0u, 0x0030DE20u, 0x0030E070u, 0x0030E110u, 0x0030DFD0u,
                      0x0014E930u, 0x001F1E00u, 0x001F1AB0u, 0x002267C0u, 0x002267B0u, 0x002267A0u, 0x00226750u,
                      0x0030F550u, 0x00194460u})
            extra.push_back({a, 4, fake, "service"});
        install(0, extra);
        for (u32 vt : {0x004DE500u, 0x004DDB20u})
            for (u32 n = 0; n < 0x200; n += 4) st<u32>(ctx(), vt + n, k_slots + n);
        for (u32 n = 0; n < 0x200; n += 4) st<u32>(ctx(), k_sprite_class + n, k_slots + n);
        st<u32>(ctx(), 0x004C8900 + 8, k_holder_get);
        st<u32>(ctx(), 0x004C8900 + 12, k_holder_set);
        answers[k_system_fn] = k_system;
        st<u32>(ctx(), k_system, k_system + 0x100);
        st<u32>(ctx(), k_system + 0x100 + 48, 0xF4A3E5);
        st_f(ctx(), 0x004FFF00, 520.0f);
        BattleHud::value136.set(ctx(), k_hud, 9);
    }
    static void holder_get(GuestContext* c, u32) { ret_f(c, ld_f(c, arg<0>(c))); }
    static void holder_set(GuestContext* c, u32) { st_f(c, arg<0>(c), arg_f<0>(c)); }
    static void alloc(GuestContext* c, u32 entry) {
        fake(c, entry);
        ret(c, arg<0>(c) == 276 ? k_flare : 0x00900000u);
    }
    static void array_make(GuestContext* c, u32 entry) {
        fake(c, entry);
        ret(c, arg<0>(c) + 16);
    }
    // The owner constructor gives the flare 34 sprites with the recording class table.
    static void owner_make(GuestContext* c, u32 entry) {
        fake(c, entry);
        u32 o = arg<0>(c);
        SpriteOwner::records.set(c, o, 0x00A00000);
        SpriteOwner::count.set(c, o, 34);
        SpriteOwner::visibility.set(c, o, 0x00A10000);
        for (u32 i = 0; i < 34; ++i) st<u32>(c, 0x00A00000 + 320 * i + 8, k_sprite_class);
    }
    void update(f32 dt) { call(ctx(), func_0031D4F0, 0u, k_flare, dt); }
    u32 state() { return ld<u32>(ctx(), k_flare + 160); }
};

TEST_F(FlareTest, CreationPlacesTheFlareForItsSide) {
    for (u32 side = 0; side < 2; ++side) {
        calls.clear();
        call(ctx(), func_0031ACD0, 0u, k_hud, side);
        EXPECT_EQ(BattleHud::flare0.get(ctx(), k_hud + 4 * side), k_flare);
        EXPECT_EQ(SpriteOwner::vtable.get(ctx(), k_flare), 0x004DE500u);
        EXPECT_EQ(state(), 0x100u);
        EXPECT_EQ(ld<u32>(ctx(), k_flare + 264), side);
        EXPECT_EQ(ld<u32>(ctx(), k_flare + 164 + 8 * 7 + 4), 0x004C8900u);
        EXPECT_EQ(ld<u32>(ctx(), k_flare + 272), 0x00900010u);
        auto setup = calls_to(0x0030FCB0);
        ASSERT_EQ(setup.size(), 1u);
        EXPECT_EQ(setup[0].a[1], 0xF4A3E5u);
        EXPECT_EQ(setup[0].a[2], 0x00412300u);
        EXPECT_EQ(setup[0].a[4], 34u);
        auto place = calls_to(k_place);
        ASSERT_EQ(place.size(), 1u);
        EXPECT_EQ(ld_f(ctx(), place[0].a[1]), side == 0 ? 120.0f : 520.0f);
        auto value = calls_to(k_slots + HudSlot::value156);
        ASSERT_EQ(value.size(), 1u);
        EXPECT_EQ(value[0].a[1], 9u);
    }
}

// Rays: the groups' timers start 1.25 apart and fall by dt / 8; their angles turn 4 degrees per
// unit of dt and stay within -pi..pi; the glows grow by dt / 15 up to 6.0.
TEST_F(FlareTest, RaysCountTurnAndGrow) {
    call(ctx(), func_0031ACD0, 0u, k_hud, 0u);
    call(ctx(), func_0031B2D0, 0u, k_hud, 0u);
    EXPECT_EQ(HudSideState::flare_state.get(ctx(), k_hud), 1u);
    update(1.0f);
    EXPECT_EQ(state(), 0x101u);
    for (u32 i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(ld_f(ctx(), k_flare + 228 + 4 * i), 5.0f + 1.25f * (f32)i - 0.125f) << i;
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_flare + 164), -6.2831855f / 90.0f);  // group 0 from angle 0
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_flare + 260), 1.0f / 15.0f);
    for (int n = 0; n < 200; ++n) update(1.0f);
    EXPECT_EQ(ld_f(ctx(), k_flare + 260), 6.0f);
    for (u32 i = 0; i < 8; ++i) {
        f32 a = ld_f(ctx(), k_flare + 164 + 8 * i);
        EXPECT_LE(a, 3.1415927f);
        EXPECT_GE(a, -3.1415927f);
        f32 t = ld_f(ctx(), k_flare + 228 + 4 * i);
        EXPECT_GE(t, 0.0f);
        EXPECT_LT(t, 5.0f + 1.25f * 7);
    }
}

// Burst: the glow's fade falls by dt / 60; the update that reaches 0.0 sets 0.0 and finishes; the
// finish waits for the owner, then the release hook runs and the state is done.
TEST_F(FlareTest, BurstFadesOutAndFinishes) {
    BattleHud::elements.set(ctx(), k_hud, k_table);
    st<s32>(ctx(), 0x00413A00, 3);
    st<s32>(ctx(), 0x00413A04, -1);
    st_f(ctx(), 0x00413890 + 16 * 3 + 4, 40.0f);
    call(ctx(), func_0031AF80, 0u, k_hud, 0u, 1u);
    EXPECT_EQ(HudSideState::flare_state.get(ctx(), k_hud), 2u);
    auto place = calls_to(k_place);
    ASSERT_EQ(place.size(), 2u);  // the group's element off-screen, then the new flare
    EXPECT_EQ(place[0].a[0], k_table + 160 * 3);
    EXPECT_EQ(ld_f(ctx(), place[0].a[1]), 40.0f - 256.0f);
    EXPECT_EQ(state(), 0x200u);
    float_answers[k_slots + 120] = 0.5f;  // sprite 0's fade
    calls.clear();
    update(6.0f);
    EXPECT_EQ(state(), 0x201u);
    auto fades = calls_to(k_fade_run);  // the set-up's ring, the glow, then the ring
    ASSERT_EQ(fades.size(), 3u);
    EXPECT_FLOAT_EQ(fades[1].f[0], 0.4f);
    EXPECT_FLOAT_EQ(fades[2].f[0], 0.95f);  // ring scale -2.0 + 9.0 x 6 / 24 = 0.25
    float_answers[k_slots + 120] = 0.05f;
    calls.clear();
    update(6.0f);
    EXPECT_EQ(state(), 0xFF00u);
    EXPECT_EQ(calls_to(k_fade_run)[0].f[0], 0.0f);  // the glow's fade ends at 0.0
    update(1.0f);
    EXPECT_EQ(state(), 0xFF01u);  // the owner has not finished
    answers[k_slots + HudSlot::finished] = 1;
    calls.clear();
    update(1.0f);
    EXPECT_EQ(state(), 0xFFFFu);
    EXPECT_EQ(calls_to(k_slots + 12).size(), 1u);
    EXPECT_EQ(calls_to(k_step).size(), 1u);
}

// A stop request in a set-up state still runs the set-up, then finishes in the same update.
TEST_F(FlareTest, StopDuringSetUpAndTheReleases) {
    call(ctx(), func_0031ACD0, 0u, k_hud, 1u);
    call(ctx(), func_0031AF80, 0u, k_hud, 1u, 0u);  // stop: the flare's request byte
    EXPECT_EQ(ld<u8>(ctx(), k_flare + 268), 1);
    update(1.0f);
    EXPECT_EQ(state(), 0xFF00u);
    EXPECT_EQ(ld<u8>(ctx(), k_flare + 268), 0);
    EXPECT_FALSE(calls_to(0x0030E420).empty());  // the rays' set-up ran

    call(ctx(), func_0031E420, 0u, k_flare);
    call(ctx(), func_0031E420, 0u, k_flare);
    EXPECT_EQ(calls_to(k_array_delete).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_flare + 272), 0u);
    calls.clear();
    call(ctx(), func_00319EC0, 0u, k_flare, 0xFFFFFFFFu);  // the array delete's flag: no free
    EXPECT_TRUE(calls_to(k_heap_free).empty());
    EXPECT_EQ(calls_to(k_slots + 12).size(), 2u);
    EXPECT_EQ(SpriteOwner::vtable.get(ctx(), k_flare), 0x004DDB20u);
    call(ctx(), func_00319EC0, 0u, k_flare, 1u);
    EXPECT_EQ(calls_to(k_heap_free).size(), 1u);
    calls.clear();
    call(ctx(), func_00319EC0, 0u, 0u, 1u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace modes_a_test
