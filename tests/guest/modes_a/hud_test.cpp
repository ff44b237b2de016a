// The battle HUD over elements built by hand: every sprite owner and sprite shares one class
// table whose slots are recording fakes, so each test reads which slots were called with what.
// The loader runs over a fake archive file that finishes each read at once.
#include "guest/modes_a/battle_hud.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0031D270);
GUEST_DECLARE_EU(func_0031D1D0);
GUEST_DECLARE_EU(func_0031D460);
GUEST_DECLARE_EU(func_0031C730);
GUEST_DECLARE_EU(func_0031C300);
GUEST_DECLARE_EU(func_0031A010);
GUEST_DECLARE_EU(func_0031A2A0);
GUEST_DECLARE_EU(func_0031B7B0);
GUEST_DECLARE_EU(func_0031B9D0);
GUEST_DECLARE_EU(func_0031AB40);
GUEST_DECLARE_EU(func_0031A920);
GUEST_DECLARE_EU(func_0031A8C0);
GUEST_DECLARE_EU(func_0031A7B0);
GUEST_DECLARE_EU(func_0031AA90);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_hud = 0x00400000, k_table = 0x00410000, k_sprites = 0x00440000;
constexpr u32 k_class = 0x00D30000, k_slots = 0x00D40000;  // slot n of the shared class table: k_slots + n
constexpr u32 k_archive_class = 0x00D50000, k_archive_slots = 0x00D60000;
constexpr u32 k_alloc = 0x00100670, k_array_alloc = 0x00100530, k_array_make = 0x00102580, k_array_free = 0x00100430,
              k_archive_make = 0x00157630, k_package_build = 0x00310210, k_variant = 0x0035C810, k_fold = 0x0017BFE0,
              k_heap_option = 0x00100300, k_render_make = 0x0014FE60, k_render_packets = 0x0014FCE0,
              k_owner_setup = 0x0030FCB0, k_owner_place = 0x0030E910, k_wave = 0x0030CC50, k_digits = 0x0030E580,
              k_rebuild = 0x0030EC50, k_frame = 0x0030F550, k_size_reset = 0x0030F310, k_records = 0x0030F4A0,
              k_anim = 0x0030E810, k_array_delete = 0x001022C0, k_archive_open = 0x00157510;
constexpr u32 k_owner_slot(u32 n) { return k_slots + n; }
constexpr u32 k_sprite_slot(u32 n) { return k_slots + 0x400 + n; }

class HudTest : public CombatTest {
protected:
    u32 heap = 0x00800000;
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<GuestFunctionRecord> extra;
        for (u32 n = 0; n < 0x200; n += 4) {
            extra.push_back({k_owner_slot(n), 4, fake, "owner slot"});
            extra.push_back({k_sprite_slot(n), 4, fake, "sprite slot"});
            extra.push_back({k_archive_slots + n, 4, fake, "archive slot"});
        }
        for (u32 a : {k_archive_open, k_array_free, k_package_build, k_heap_option, k_render_packets, k_owner_setup, k_owner_place,
                      k_wave, k_digits, k_rebuild, k_frame, k_size_reset, k_records, k_anim, k_array_delete})
            extra.push_back({a, 4, fake, "service"});
        extra.push_back({k_alloc, 4, alloc, "alloc"});
        extra.push_back({k_array_alloc, 4, alloc, "array alloc"});
        extra.push_back({k_array_make, 4, array_make, "array make"});
        extra.push_back({k_archive_make, 4, archive_make, "archive make"});
        extra.push_back({k_render_make, 4, record_and_self, "render make"});
        extra.push_back({k_variant, 4, variant, "variant"});
        extra.push_back({k_fold, 4, fold, "fold"});
        install(0, extra);
        for (u32 n = 0; n < 0x200; n += 4) {
            st<u32>(ctx(), k_class + n, k_owner_slot(n));
            st<u32>(ctx(), k_class + 0x400 + n, k_sprite_slot(n));
            st<u32>(ctx(), k_archive_class + n, k_archive_slots + n);
        }
        answers[k_archive_slots + 32] = 64;  // file size
        answers[k_digits] = 1;
        call(ctx(), func_0031D460, 0u, k_hud);
    }
    static HudTest* me() { return static_cast<HudTest*>(current()); }
    static void alloc(GuestContext* c, u32 entry) {
        fake(c, entry);
        u32 n = arg<0>(c);
        if (me()->answers.count(entry)) return;  // a test's answer (0: no memory)
        ret(c, me()->heap);
        me()->heap += (n + 15) & ~15u;
    }
    static void array_make(GuestContext* c, u32 entry) {
        fake(c, entry);
        ret(c, arg<0>(c) + 16);
    }
    static void archive_make(GuestContext* c, u32 entry) {
        fake(c, entry);
        st<u32>(c, arg<0>(c) + 16, k_archive_class);
        ret(c, arg<0>(c));
    }
    static void record_and_self(GuestContext* c, u32 entry) {
        fake(c, entry);
        ret(c, arg<0>(c));
    }
    static void variant(GuestContext* c, u32 entry) {
        fake(c, entry);
        ret(c, arg<0>(c) + 1000);
    }
    static void fold(GuestContext* c, u32 entry) {
        fake(c, entry);
        ret(c, arg<0>(c) >= 44 ? arg<0>(c) - 44 : arg<0>(c));
    }
    // Nineteen elements of eight sprites each, all with the shared class table.
    void build_elements() {
        BattleHud::elements.set(ctx(), k_hud, k_table);
        BattleHud::element_count.set(ctx(), k_hud, 19);
        for (u32 i = 0; i < 19; ++i) {
            u32 e = k_table + 160 * i;
            SpriteOwner::vtable.set(ctx(), e, k_class);
            SpriteOwner::records.set(ctx(), e, k_sprites + 320 * 8 * i);
            SpriteOwner::count.set(ctx(), e, 8);
            SpriteOwner::layout.set(ctx(), e, 0x00480000 + 0x100 * i);
            for (u32 k = 0; k < 8; ++k) {
                st<u32>(ctx(), SpriteOwner::record(ctx(), e, k) + 8, k_class + 0x400);
                st<s32>(ctx(), 0x00480000 + 0x100 * i + 16 * k + 4, (s32)(10 * k));  // layout x
            }
        }
    }
    u32 element(s32 side, u32 k) { return hud_element(ctx(), k_hud, side, k); }
    u32 sprite(u32 e, u32 i) { return SpriteOwner::record(ctx(), e, i); }
    // The calls of one slot on one object, in order.
    std::vector<Call> on(u32 object, u32 fn) {
        std::vector<Call> r;
        for (const Call& c : calls)
            if (c.fn == fn && c.a[0] == object) r.push_back(c);
        return r;
    }
    u32 loader() { return call(ctx(), func_0031CF50, 0u, k_hud); }
};

// All three packages load in order, one per call (open and first poll together); the call that
// completes the last returns 0. The portrait files lie five apart from 1564 by folded character.
TEST_F(HudTest, LoaderReadsThePackagesInOrder) {
    call(ctx(), func_0031D270, 0u, k_hud, 0x00470000u);
    EXPECT_EQ(BattleHud::object.get(ctx(), k_hud), 0x00470000u);
    EXPECT_EQ(BattleHud::object_supplied.get(ctx(), k_hud), 1);
    EXPECT_EQ(HudSideState::trail.get(ctx(), k_hud), 1.0f);
    call(ctx(), func_0031D1D0, 0u, k_hud, 45u, 7u);  // 45 folds to 1
    EXPECT_EQ(HudSideState::character.get(ctx(), k_hud), 1u);
    EXPECT_EQ(loader(), 1u);
    EXPECT_EQ(loader(), 1u);
    EXPECT_EQ(loader(), 0u);
    EXPECT_EQ(BattleHud::loader.get(ctx(), k_hud), 3u);
    std::vector<u32> opened;
    for (const Call& c : calls_to(k_archive_open)) opened.push_back(c.a[1]);
    EXPECT_EQ(opened, (std::vector<u32>{1808, 1000 + 1 * 5 + 1564, 1000 + 7 * 5 + 1564}));
    EXPECT_EQ(calls_to(k_package_build).size(), 3u);
    EXPECT_EQ(calls_to(k_archive_slots + 8).size(), 3u);  // each archive deleted after its read
    EXPECT_EQ(BattleHud::archive.get(ctx(), k_hud), 0u);
    EXPECT_EQ(loader(), 0u);  // done

    // The same characters again mark nothing: three scanning calls, then done.
    calls.clear();
    call(ctx(), func_0031D1D0, 0u, k_hud, 1u, 7u);
    EXPECT_EQ(loader(), 1u);
    EXPECT_EQ(loader(), 1u);
    EXPECT_EQ(loader(), 1u);
    EXPECT_EQ(loader(), 0u);
    EXPECT_TRUE(calls_to(k_archive_make).empty());

    // A new character for side 1 reloads its slot and releases the buffer it replaces.
    u32 old = BattleHud::buffer0.get(ctx(), k_hud + 8);
    call(ctx(), func_0031D1D0, 0u, k_hud, 1u, 8u);
    while (loader() != 0) {
    }
    auto freed = calls_to(k_array_free);
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0].a[0], old);
    EXPECT_NE(BattleHud::buffer0.get(ctx(), k_hud + 8), old);
}

// Without memory for the archive object the slot stays unloaded and the scan goes on.
TEST_F(HudTest, LoaderWithoutAnArchiveObjectSkipsTheSlot) {
    call(ctx(), func_0031D270, 0u, k_hud, 0x00470000u);
    answers[k_alloc] = 0;
    EXPECT_EQ(loader(), 1u);
    EXPECT_EQ(BattleHud::buffer0.get(ctx(), k_hud), 0u);
    answers.erase(k_alloc);
    EXPECT_EQ(loader(), 1u);  // slot 0's flag is clear now: on to slot 1
    EXPECT_EQ(loader(), 1u);
    EXPECT_EQ(loader(), 0u);
    EXPECT_EQ(calls_to(k_package_build).size(), 2u);
}

// The build counts the layout's entries, gives portraits 5 and 14 their side's package and
// record table, and places every element.
TEST_F(HudTest, BuildFollowsTheLayoutTable) {
    call(ctx(), func_0031D270, 0u, k_hud, 0x00470000u);
    u32 packages = BattleHud::packages.get(ctx(), k_hud);
    st<u32>(ctx(), packages, 0xA0);
    st<u32>(ctx(), packages + 8, 0xA1);
    st<u32>(ctx(), packages + 16, 0xA2);
    for (u32 i = 0; i < 19; ++i) {
        u32 at = 0x00413890 + 16 * i;
        st<u32>(ctx(), at, 0x1000 + i);
        st_f(ctx(), at + 4, (f32)i);
        st_f(ctx(), at + 12, 0.5f);
    }
    // The fake array construction builds nothing: the elements are made by hand at its address.
    build_elements();
    answers[k_array_alloc] = k_table - 16;
    call(ctx(), func_0031C730, 0u, k_hud);
    EXPECT_EQ(BattleHud::element_count.get(ctx(), k_hud), 19u);
    EXPECT_EQ(BattleHud::elements.get(ctx(), k_hud), k_table);
    auto setups = calls_to(k_owner_setup);
    ASSERT_EQ(setups.size(), 19u);
    for (u32 i = 0; i < 19; ++i) {
        EXPECT_EQ(setups[i].a[0], k_table + 160 * i);
        EXPECT_EQ(setups[i].a[1], i == 5 ? 0xA1u : i == 14 ? 0xA2u : 0xA0u) << i;
        EXPECT_EQ(setups[i].a[2], i == 5 || i == 14 ? 0x004137D0u : 0x00412670u) << i;
        EXPECT_EQ(setups[i].a[3], 0x1000 + i);
        EXPECT_EQ(setups[i].a[4], 0xFFFFFFFFu);
        EXPECT_EQ(setups[i].f[0], 0.5f);
    }
    EXPECT_EQ(calls_to(k_owner_place).size(), 19u);
}

// Without an element table every element operation does nothing.
TEST_F(HudTest, NoTableNoElementOperations) {
    answers[k_array_alloc] = 0;
    call(ctx(), func_0031C730, 0u, k_hud);
    EXPECT_EQ(BattleHud::elements.get(ctx(), k_hud), 0u);
    st_f(ctx(), 0x00490000, 0.25f);
    call(ctx(), func_0031B7B0, 0u, k_hud, 0u, 0x00490000u, 0u);
    EXPECT_EQ(HudSideState::life.get(ctx(), k_hud), 0.25f);
    call(ctx(), func_0031A010, 0u, k_hud, 15u, 1.0f);
    call(ctx(), func_0031A2A0, 0u, k_hud, 15u, 1.0f);
    call(ctx(), func_0031B9D0, 0u, k_hud, 1.0f);
    call(ctx(), func_0031AB40, 0u, k_hud, 30u);
    call(ctx(), func_0031A920, 0u, k_hud, 0u, 12u);
    call(ctx(), func_0031AA90, 0u, k_hud, 0u, 2u);
    call(ctx(), func_0031A7B0, 0u, k_hud, 0u, 5u);
    EXPECT_EQ(HudSideState::counter_value.get(ctx(), k_hud), 12);
    for (const Call& c : calls) EXPECT_FALSE(c.fn >= k_slots && c.fn < k_slots + 0x800) << std::hex << c.fn;
    EXPECT_EQ(call(ctx(), func_0031C300, 0u, k_hud), 1u);
}

// Groups slide by their id lists; the side flares hide after groups 1 and 2 even when those
// lists are empty, and a started flare keeps its side's group from coming home.
TEST_F(HudTest, GroupSlidesFollowTheirLists) {
    build_elements();
    const s32 lists[4][3] = {{0, -1, 0}, {-1, 0, 0}, {10, 11, -1}, {-1, 0, 0}};
    const u32 at[4] = {0x004139D0, 0x00413A00, 0x00413A10, 0x00413A20};
    for (u32 g = 0; g < 4; ++g)
        for (u32 n = 0; n < 3; ++n) st<s32>(ctx(), at[g] + 4 * n, lists[g][n]);
    for (u32 i = 0; i < 19; ++i) {
        st_f(ctx(), 0x00413890 + 16 * i + 4, 100.0f + (f32)i);
        st_f(ctx(), 0x00413890 + 16 * i + 8, 50.0f);
    }
    u32 flare = 0x004A0000;
    SpriteOwner::vtable.set(ctx(), flare, k_class);
    BattleHud::flare0.set(ctx(), k_hud, flare);
    call(ctx(), func_0031A010, 0u, k_hud, 0u, 1.0f);
    EXPECT_TRUE(calls.empty());
    call(ctx(), func_0031A010, 0u, k_hud, 0x7u, 2.0f);
    auto moves = calls_to(k_owner_slot(HudSlot::move_to));
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].a[0], k_table);
    EXPECT_EQ(moves[0].f[1], -206.0f);  // group 0: y - 256
    EXPECT_EQ(moves[1].a[0], k_table + 160 * 10);
    EXPECT_EQ(moves[1].f[0], 366.0f);  // group 2: x + 256
    EXPECT_EQ(moves[1].f[1], 306.0f);
    EXPECT_EQ(moves[2].f[2], 2.0f);
    auto hidden = on(flare, k_owner_slot(HudSlot::hide));
    ASSERT_EQ(hidden.size(), 1u);  // side 0's flare after the empty group 1
    EXPECT_EQ(hidden[0].a[1], 1u);

    calls.clear();
    HudSideState::flare_state.set(ctx(), k_hud + 64, 2);
    call(ctx(), func_0031A2A0, 0u, k_hud, 0x5u, 1.0f);
    moves = calls_to(k_owner_slot(HudSlot::move_to));
    ASSERT_EQ(moves.size(), 1u);  // group 2 stays out while side 1's flare runs
    EXPECT_EQ(moves[0].f[0], 100.0f);
}

// A bar's body is the width's share of (v - 0.05) / 0.95, whole units; below 0.05 the body
// hides and the caps shrink; mirrored bars grow to the left.
TEST_F(HudTest, BarsDrawTheirFraction) {
    build_elements();
    u32 e = element(0, 2);
    struct Case {
        f32 v;
        u32 width;
        bool mirrored;
        f32 body;   // body width, or -1 when hidden
        f32 scale;  // the caps' scale
    } cases[] = {{1.5f, 132, false, 132.0f, 1.0f}, {0.5f, 132, false, 62.0f, 1.0f}, {0.05f, 96, false, 0.0f, 1.0f},
                 {0.0499f, 96, false, -1.0f, 0.998f}, {0.5f, 132, true, 62.0f, 1.0f}};
    for (const Case& c : cases) {
        calls.clear();
        call(ctx(), func_0031A4E0, 0u, k_hud, e, 3u, c.width, c.mirrored ? 1u : 0u, c.v);
        auto scales = on(sprite(e, 3), k_sprite_slot(HudSlot::sprite_scale));
        ASSERT_EQ(scales.size(), 1u);
        EXPECT_FLOAT_EQ(scales[0].f[0], c.scale) << c.v;
        auto hide = on(e, k_owner_slot(HudSlot::hide));
        ASSERT_EQ(hide.size(), 1u);
        EXPECT_EQ(hide[0].a[1], c.body < 0 ? 1u : 0u);
        EXPECT_EQ(hide[0].a[2], 4u);
        if (c.body < 0) continue;
        auto width = on(sprite(e, 4), k_sprite_slot(HudSlot::sprite_width));
        ASSERT_EQ(width.size(), 1u);
        EXPECT_EQ(width[0].f[0], c.body) << c.v;
        if (c.mirrored) {
            EXPECT_EQ(on(sprite(e, 3), k_sprite_slot(HudSlot::sprite_x))[0].f[0], 30.0f - c.body);
            EXPECT_EQ(on(sprite(e, 4), k_sprite_slot(HudSlot::sprite_x))[0].f[0], -c.body);
        } else {
            EXPECT_EQ(on(sprite(e, 5), k_sprite_slot(HudSlot::sprite_x))[0].f[0], c.body);
        }
    }
}

// The trail: a rise moves it at once; a fall leaves it; a change during a drain stops it at the
// life shown before. The per-frame drain then brings it down to the life.
TEST_F(HudTest, LifeTrailFollowsItsRules) {
    build_elements();
    u32 r = k_hud;
    u32 p = 0x00490000;
    auto set_life = [&](f32 v) {
        st_f(ctx(), p, v);
        call(ctx(), func_0031B7B0, 0u, k_hud, 0u, p, 0u);
    };
    HudSideState::life.set(ctx(), r, 0.5f);
    HudSideState::trail.set(ctx(), r, 0.5f);
    set_life(0.75f);
    EXPECT_EQ(HudSideState::trail.get(ctx(), r), 0.75f);
    set_life(0.25f);
    EXPECT_EQ(HudSideState::trail.get(ctx(), r), 0.75f);
    HudSideState::trail_drain.set(ctx(), r, 1);
    set_life(0.125f);
    EXPECT_EQ(HudSideState::trail.get(ctx(), r), 0.25f);
    EXPECT_EQ(HudSideState::trail_drain.get(ctx(), r), 0u);

    HudSideState::trail_drain.set(ctx(), r, 1);
    call(ctx(), func_0031B9D0, 0u, k_hud, 6.0f);  // r0 = 0.1
    EXPECT_FLOAT_EQ(HudSideState::trail.get(ctx(), r), 0.15f);
    call(ctx(), func_0031B9D0, 0u, k_hud, 6.0f);
    EXPECT_EQ(HudSideState::trail.get(ctx(), r), 0.125f);
    EXPECT_EQ(HudSideState::trail_drain.get(ctx(), r), 0u);
}

// The pulses' rates: the life's by its thresholds, the level's by the level, with element 8 shown
// at level 4 only; every element steps; a finished flare is deleted.
TEST_F(HudTest, FrameUpdatePulsesStepsAndDeletesFinishedFlares) {
    build_elements();
    struct Case {
        f32 life;
        u16 level;
        f32 life_rate, level_rate;
    } cases[] = {{0.04f, 0, 0.06666667f, 0.016666668f}, {0.05f, 4, 0.033333335f, 0.2f}, {0.5f, 2, 0.016666668f, 0.06666667f}};
    for (const Case& c : cases) {
        calls.clear();
        HudSideState::life.set(ctx(), k_hud, c.life);
        HudSideState::level.set(ctx(), k_hud, c.level);
        call(ctx(), func_0031B9D0, 0u, k_hud, 1.0f);
        auto waves = calls_to(k_wave);
        ASSERT_EQ(waves.size(), 4u);
        EXPECT_EQ(waves[0].a[0], k_hud + 40);
        EXPECT_FLOAT_EQ(waves[0].f[0], c.life_rate) << c.life;
        EXPECT_EQ(waves[1].a[0], k_hud + 20);
        EXPECT_FLOAT_EQ(waves[1].f[0], c.level_rate) << c.level;
        auto mark = on(element(0, 8), k_owner_slot(HudSlot::hide));
        ASSERT_EQ(mark.size(), 1u);
        EXPECT_EQ(mark[0].a[1], c.level == 4 ? 0u : 1u);
        EXPECT_EQ(calls_to(k_owner_slot(HudSlot::step)).size(), 19u);
    }
    u32 flare = 0x004A0000;
    SpriteOwner::vtable.set(ctx(), flare, k_class);
    st<u32>(ctx(), flare + 160, 0xFFFF);
    BattleHud::flare0.set(ctx(), k_hud + 4, flare);
    call(ctx(), func_0031B9D0, 0u, k_hud, 1.0f);
    EXPECT_EQ(on(flare, k_owner_slot(HudSlot::release)).size(), 1u);
    EXPECT_EQ(BattleHud::flare0.get(ctx(), k_hud + 4), 0u);
}

// Counts below 3 are only stored; 99 at most; a new multiple of ten starts the flash.
TEST_F(HudTest, ComboCounterShowsFromThreeAndFlashesOnTens) {
    build_elements();
    u32 r = k_hud;
    struct Step {
        u16 n, stored;
        bool shown, flash;
    } steps[] = {{2, 2, false, false}, {10, 10, true, true}, {10, 10, true, false}, {120, 99, true, false},
                 {100, 99, true, false}, {20, 20, true, true}};
    for (const Step& s : steps) {
        calls.clear();
        HudSideState::flash.set(ctx(), r, 0);
        call(ctx(), func_0031A920, 0u, k_hud, 0u, (u32)s.n);
        EXPECT_EQ(HudSideState::counter_value.get(ctx(), r), s.stored) << s.n;
        auto digits = calls_to(k_digits);
        EXPECT_EQ(digits.size(), s.shown ? 1u : 0u) << s.n;
        if (s.shown) { EXPECT_EQ(digits[0].a[3], s.stored); }
        EXPECT_EQ(HudSideState::flash.get(ctx(), r), s.flash ? 1 : 0) << s.n;
    }
    EXPECT_EQ(HudSideState::counter_state.get(ctx(), r), 1u);
    EXPECT_EQ(calls_to(k_anim).size(), 0u);  // started once, at the first display
    call(ctx(), func_0031A8C0, 0u, k_hud, 0u);
    EXPECT_EQ(HudSideState::counter_state.get(ctx(), r), 2u);
    EXPECT_EQ(HudSideState::trail_drain.get(ctx(), r + 64), 1u);
    EXPECT_EQ(HudSideState::counter_value.get(ctx(), r), 0);
}

// The timer: 999 at most, every sprite moved right by 6 per digit beyond the first.
TEST_F(HudTest, TimerAndMarksAndCounter) {
    build_elements();
    u32 e = element(-1, 0);
    const struct {
        u16 t;
        u32 shown, digits;
    } cases[] = {{1000, 999, 3}, {45, 45, 2}, {7, 7, 1}};
    for (const auto& c : cases) {
        calls.clear();
        answers[k_digits] = c.digits;
        float_answers[k_sprite_slot(HudSlot::sprite_get_x)] = 5.0f;
        call(ctx(), func_0031AB40, 0u, k_hud, (u32)c.t);
        EXPECT_EQ(calls_to(k_digits)[0].a[3], c.shown);
        auto xs = on(sprite(e, 7), k_sprite_slot(HudSlot::sprite_x));
        ASSERT_EQ(xs.size(), 1u);
        EXPECT_EQ(xs[0].f[0], 5.0f + 6.0f * (f32)(c.digits - 1)) << c.t;
    }
    calls.clear();
    call(ctx(), func_0031AA90, 0u, k_hud, 1u, 2u);
    auto marks = on(element(1, 1), k_owner_slot(HudSlot::hide));
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].a[1], 0u);
    EXPECT_EQ(marks[1].a[1], 0u);
    EXPECT_EQ(marks[2].a[1], 1u);
    calls.clear();
    call(ctx(), func_0031A7B0, 0u, k_hud, 1u, 0u);
    EXPECT_EQ(on(element(1, 5), k_owner_slot(HudSlot::hide)).size(), 3u);
    EXPECT_TRUE(on(element(1, 5), k_owner_slot(HudSlot::apply)).empty());
}

}  // namespace
}  // namespace modes_a_test
