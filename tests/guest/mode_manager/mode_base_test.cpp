// Object holders and rings release, poll and keep the objects of a mode by their rules; the game
// mode base builds and destroys its overlays, answers its events and forwards sound requests.
#include <gtest/gtest.h>

#include <vector>

#include "guest/mode_manager/mode_manager.h"
#include "tests/guest/mode_manager/jp_mode_services.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_modes_guest_tables;

namespace guest {
GUEST_DECLARE_EU(func_001E73E0);
GUEST_DECLARE2(func_001E7390, 0x001E7390, 0x001E8D80);
GUEST_DECLARE2(func_001E72D0, 0x001E72D0, 0x001E8CC0);
GUEST_DECLARE2(func_001E7240, 0x001E7240, 0x001E8C30);
GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);
GUEST_DECLARE2(func_001E7EB0, 0x001E7EB0, 0x001E98D0);
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);
GUEST_DECLARE_EU(func_001E8720);
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);
GUEST_DECLARE_EU(func_001E89F0);
GUEST_DECLARE2(func_001E70F0, 0x001E70F0, 0x001E8A20);
GUEST_DECLARE2(func_001E86F0, 0x001E86F0, 0x001EA330);
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);
GUEST_DECLARE_JP(func_001E8FC0);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 k_vtable = 0x00D00000;
constexpr u32 k_release = 0x00D10000, k_busy = 0x00D10010, k_notify = 0x00D10020;

struct Event {
    u32 what;
    u32 a[3];
    f32 f12;
};
std::vector<Event>* g_events = nullptr;
std::vector<u32>* g_idle = nullptr;  // objects whose busy query answers 0

void record(GuestContext* ctx, u32 entry) {
    g_events->push_back({entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)}, arg_f<0>(ctx)});
    ret(ctx, 0);
}
void busy(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    bool idle = false;
    for (u32 o : *g_idle) idle = idle || o == arg<0>(ctx);
    ret(ctx, idle ? 0 : 1);
}

// The services the mode base calls, at each release's address (0: the Japanese program has none
// that the descriptions place).
constexpr u32 k_services[][2] = {{0x002CEFA0, 0x002D2280}, {0x002CED40, 0x002D2020}, {0x002CED50, 0},
                                 {0x002CEE10, 0},          {0x002CEEA0, 0},          {0x002CEEE0, 0},
                                 {0x002CEF10, 0},          {0x002CEF60, 0x002D2240}, {0x002E4240, 0},
                                 {0x002E45D0, 0},          {0x001004B0, 0x001004B0}, {0, 0x0016FEF0}};

class ModeBaseTest : public ::testing::Test {
protected:
    void SetUp() override { install(0); }
    // The release's table with the recording fakes.
    void install(int release) {
        g_events = &events;
        g_idle = &idle;
        g_release_index = release;
        const GuestTableSet& t = g_modes_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
        records.push_back({k_release, 4, record, "slot88"});
        records.push_back({k_busy, 4, busy, "slot96"});
        records.push_back({k_notify, 4, record, "slot104"});
        // A service stands in only where the release's program has it: elsewhere the mode base's
        // call is the program's own call into nothing.
        for (const auto& a : k_services)
            if (a[release] != 0 && testing_support::program_has(release, a[release]))
                records.push_back({a[release], 4, record, "service"});
        h.install(records);
        st<u32>(ctx(), k_vtable + 88, k_release);
        st<u32>(ctx(), k_vtable + 96, k_busy);
        st<u32>(ctx(), k_vtable + 104, k_notify);
    }
    void TearDown() override {
        g_events = nullptr;
        g_idle = nullptr;
    }
    GuestContext* ctx() { return &h.ctx; }
    u32 object(u32 n) {
        u32 o = 0x00C00000 + 0x200 * n;
        st<u32>(ctx(), o + 144, k_vtable);
        return o;
    }
    template <class... A>
    void run(GuestFunction fn, A... args) {
        call(ctx(), fn, 0x00100008u, args...);
    }
    // The calls among the slot fakes, as {slot fake, object}.
    std::vector<std::pair<u32, u32>> slots() const {
        std::vector<std::pair<u32, u32>> out;
        for (const Event& e : events) {
            if (e.what == k_release || e.what == k_busy || e.what == k_notify) out.push_back({e.what, e.a[0]});
        }
        return out;
    }

    testing_support::GuestHarness h;
    std::vector<Event> events;
    std::vector<u32> idle;
};

using Slots = std::vector<std::pair<u32, u32>>;

TEST_F(ModeBaseTest, HolderReleaseRuleSetReleasePollQuery) {
    u32 holder = 0x00B00000, a = object(1), b = object(2);
    // Set over a held object with flag 0: slot +88 once, then the new object.
    run(func_001E7530, holder, a, 0u);
    EXPECT_TRUE(slots().empty());
    run(func_001E7530, holder, b, 0x101u);
    EXPECT_EQ(slots(), (Slots{{k_release, a}}));
    EXPECT_EQ(ObjectHolder::object.get(ctx(), holder), b);
    EXPECT_EQ(ObjectHolder::keep.get(ctx(), holder), 1u);
    // With the flag set the release is slot +104 with (1, 0), never +88; the flag stays.
    events.clear();
    run(func_001E74C0, holder);
    EXPECT_EQ(slots(), (Slots{{k_notify, b}}));
    EXPECT_EQ(events.back().a[1], 1u);
    EXPECT_EQ(events.back().a[2], 0u);
    EXPECT_EQ(ObjectHolder::object.get(ctx(), holder), 0u);
    EXPECT_EQ(ObjectHolder::keep.get(ctx(), holder), 1u);

    // Poll and query: a busy object stays; an idle one is released by the poll, 0 from the query.
    run(func_001E7530, holder, a, 0u);
    events.clear();
    run(func_001E7430, holder);
    EXPECT_EQ(ObjectHolder::object.get(ctx(), holder), a);
    run(func_001E73E0, holder);
    EXPECT_EQ(reg(ctx(), V0), a);
    idle.push_back(a);
    run(func_001E73E0, holder);
    EXPECT_EQ(reg(ctx(), V0), 0u);
    events.clear();
    run(func_001E7430, holder);
    EXPECT_EQ(slots(), (Slots{{k_busy, a}, {k_release, a}}));
    EXPECT_EQ(ObjectHolder::object.get(ctx(), holder), 0u);
    // Empty: no virtual call; reset releases nothing.
    events.clear();
    run(func_001E73E0, holder);
    EXPECT_EQ(reg(ctx(), V0), 0u);
    run(func_001E7430, holder);
    run(func_001E74C0, holder);
    run(func_001E7530, holder, b, 0u);
    run(func_001E75C0, holder);
    EXPECT_TRUE(slots().empty());
    EXPECT_EQ(ObjectHolder::object.get(ctx(), holder), 0u);
}

TEST_F(ModeBaseTest, RingKeepsTheEightLatest) {
    u32 ring = 0x00B00000;
    st<u32>(ctx(), ring, 0xFFFF);
    run(func_001E7390, ring);
    EXPECT_EQ(ObjectHolderRing::next.get(ctx(), ring), 0u);
    for (u32 i = 0; i < 9; ++i) run(func_001E72D0, ring, object(i), 0u);
    EXPECT_EQ(ObjectHolderRing::next.get(ctx(), ring), 1u);
    EXPECT_EQ(ld<u32>(ctx(), ring + 4), object(8));
    EXPECT_EQ(slots(), (Slots{{k_release, object(0)}}));
    // Release all: every held object once, in order; the index stays for the next add.
    events.clear();
    run(func_001E7240, ring);
    Slots all{{k_release, object(8)}};
    for (u32 i = 1; i < 8; ++i) all.push_back({k_release, object(i)});
    EXPECT_EQ(slots(), all);
    EXPECT_EQ(ObjectHolderRing::next.get(ctx(), ring), 1u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), ring + 4 + 8 * i), 0u);
    // A damaged index adds nothing rather than writing past the ring.
    st<u32>(ctx(), ring, 8);
    st<u32>(ctx(), ring + 68, 0x12345678);
    run(func_001E72D0, ring, object(3), 0u);
    EXPECT_EQ(ld<u32>(ctx(), ring + 68), 0x12345678u);
}

// The Japanese mode's 32 holders: its slot in place of the European empty one asks every held
// object, then releases each by the holder rule; the manager's forwarder to slot +84.
TEST_F(ModeBaseTest, JapaneseHoldersReleasedAndTheFurtherForwarder) {
    install(1);
    u32 mode = 0x00B00000, a = object(1), b = object(2), c = object(3);
    const u32 at[3] = {0, 5, 31}, held[3] = {a, b, c}, keep[3] = {0, 1, 0};
    for (u32 i = 0; i < 3; ++i) {
        u32 holder = mode + GameMode::holders + 8 * at[i];
        ObjectHolder::object.set(ctx(), holder, held[i]);
        ObjectHolder::keep.set(ctx(), holder, (u8)keep[i]);
    }
    st<u32>(ctx(), mode + 392, 0xABCD);  // past the holders: left alone
    run(func_001E70F0, mode);
    EXPECT_EQ(slots(), (Slots{{k_busy, a}, {k_busy, b}, {k_busy, c}, {k_release, a}, {k_notify, b}, {k_release, c}}));
    for (u32 i = 0; i < 3; ++i) {
        u32 holder = mode + GameMode::holders + 8 * at[i];
        EXPECT_EQ(ObjectHolder::object.get(ctx(), holder), 0u);
        EXPECT_EQ(ObjectHolder::keep.get(ctx(), holder), keep[i]);
    }
    EXPECT_EQ(ld<u32>(ctx(), mode + 392), 0xABCDu);
    // The forwarder: slot +84 of the current mode with the manager's a1..a3; none without a mode.
    u32 manager = 0x00A00000, table = 0x00D20000;
    st<u32>(ctx(), mode + GameMode::vtable.offset, table);
    st<u32>(ctx(), table + 84, k_notify);
    events.clear();
    run(func_001E8FC0, manager, 1u, 2u, 3u);
    EXPECT_TRUE(events.empty());
    ModeManager::mode.set(ctx(), manager, mode);
    run(func_001E8FC0, manager, 1u, 2u, 3u);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a[0], mode);
    EXPECT_EQ(events[0].a[1], 1u);
    EXPECT_EQ(events[0].a[2], 2u);
}

TEST_F(ModeBaseTest, ConstructAndDestroy) {
    u32 mode = 0x00B00000, owner = 0x00B10000;
    for (u32 i = 0; i < 144; i += 4) st<u32>(ctx(), mode + i, 0xCDCDCDCD);
    run(func_001E87D0, mode, owner);
    EXPECT_EQ(reg(ctx(), V0), mode);
    EXPECT_EQ(GameMode::vtable.get(ctx(), mode), 0x004D0940u);
    EXPECT_EQ(GameMode::flags.get(ctx(), mode), 0u);
    EXPECT_EQ(GameMode::owner.get(ctx(), mode), owner);
    EXPECT_EQ(GameMode::first_marker.get(ctx(), mode), 0u);
    EXPECT_EQ(GameMode::second_marker.get(ctx(), mode), 0u);
    EXPECT_EQ(GameMode::fighter.get(ctx(), mode), 0u);
    EXPECT_EQ(ld<u32>(ctx(), mode + 48), 0x004D08A8u);
    EXPECT_EQ(ld<u32>(ctx(), mode + 112), 0x004D08A8u);
    // Each overlay: initialised at the owner for 30.0, then its colour.
    std::vector<Event> inits, colours;
    for (const Event& e : events) {
        if (e.what == 0x002CEFA0) inits.push_back(e);
        if (e.what == 0x002CED40) colours.push_back(e);
    }
    ASSERT_EQ(inits.size(), 2u);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(inits[0].a[0], mode + 16);
    EXPECT_EQ(inits[1].a[0], mode + 80);
    EXPECT_EQ(inits[0].a[1], owner);
    EXPECT_EQ(inits[0].f12, 30.0f);
    EXPECT_EQ(colours[0].a[0], mode + 16);
    EXPECT_EQ(colours[1].a[0], mode + 80);

    // Destruction: both overlays released by the body, then by the members; freed for flags > 0.
    struct Row {
        u32 flags;
        bool freed;
    };
    for (Row r : {Row{0, false}, Row{1, true}, Row{0x10000, false}, Row{0xFFFF, false}}) {
        events.clear();
        run(func_001E7EB0, mode, r.flags);
        std::vector<u32> seen;
        for (const Event& e : events) seen.push_back(e.what == 0x002CEF60 ? e.a[0] : e.what);
        std::vector<u32> want{mode + 16, mode + 80, mode + 80, mode + 16};
        if (r.freed) want.push_back(0x001004B0);
        EXPECT_EQ(seen, want) << r.flags;
    }
    events.clear();
    run(func_001E7EB0, 0u, 1u);
    EXPECT_TRUE(events.empty());
}

// The Japanese GameMode is 400 bytes: 32 holders from +136, its tables 0x4D7270 and 0x4D71D8.
// Its destructor and overlay release empty the holders without releasing what they hold.
TEST_F(ModeBaseTest, JapaneseDestructorAndOverlayReleaseEmptyTheHolders) {
    install(1);
    u32 mode = 0x00B00000;
    auto fill = [&] {
        for (u32 i = 0; i < 32; ++i) {
            ObjectHolder::object.set(ctx(), mode + GameMode::holders + 8 * i, object(i));
            ObjectHolder::keep.set(ctx(), mode + GameMode::holders + 8 * i, (u8)(i & 1));
        }
        st<u32>(ctx(), mode + 392, 0xABCD);
    };
    auto holders_empty = [&] {
        for (u32 i = 0; i < 32; ++i) {
            if (ObjectHolder::object.get(ctx(), mode + GameMode::holders + 8 * i) != 0) return false;
            if (ObjectHolder::keep.get(ctx(), mode + GameMode::holders + 8 * i) != 0) return false;
        }
        return ld<u32>(ctx(), mode + 392) == 0xABCDu;
    };
    fill();
    run(func_001E86F0, mode);
    EXPECT_TRUE(holders_empty());
    EXPECT_TRUE(slots().empty());
    std::vector<u32> seen;
    for (const Event& e : events) seen.push_back(e.what == jp_game_mode::jp_overlay_release ? e.a[0] : e.what);
    EXPECT_EQ(seen, (std::vector<u32>{mode + 16, mode + 80}));

    fill();
    events.clear();
    run(func_001E7EB0, mode, 1u);
    EXPECT_EQ(reg(ctx(), V0), mode);
    jp_game_mode::expect_jp_mode_tables(ctx(), mode);
    EXPECT_TRUE(holders_empty());
    EXPECT_TRUE(slots().empty());
    seen.clear();
    for (const Event& e : events) seen.push_back(e.what == jp_game_mode::jp_overlay_release ? e.a[0] : e.what);
    EXPECT_EQ(seen, (std::vector<u32>{mode + 16, mode + 80, mode + 80, mode + 16, jp_game_mode::heap_free}));
}

// The Japanese event hook adopts the object of any other code whose u16 +350 is not 0, into the
// first holder that is empty or holds an object no longer busy; a busy full set adopts nothing.
TEST_F(ModeBaseTest, JapaneseEventHookAdoptsObjects) {
    install(1);
    u32 mode = 0x00B00000, busy_one = object(40), idle_one = object(41), a = object(42), b = object(43);
    for (u32 o : {a, b}) st<u16>(ctx(), o + 350, 1);
    ObjectHolder::object.set(ctx(), mode + GameMode::holders, busy_one);
    ObjectHolder::object.set(ctx(), mode + GameMode::holders + 8, idle_one);
    ObjectHolder::keep.set(ctx(), mode + GameMode::holders + 8, 0);
    idle.push_back(idle_one);
    run(func_001E8090, mode, a, 12u);
    // Holder 0 is busy and kept; holder 1's idle object is released, then a is held with flag 0.
    EXPECT_EQ(ObjectHolder::object.get(ctx(), mode + GameMode::holders), busy_one);
    EXPECT_EQ(ObjectHolder::object.get(ctx(), mode + GameMode::holders + 8), a);
    EXPECT_EQ(slots(), (Slots{{k_busy, busy_one}, {k_busy, idle_one}, {k_release, idle_one}}));
    // The next object goes to the first empty holder after the busy ones.
    events.clear();
    idle.clear();
    run(func_001E8090, mode, b, 13u);
    EXPECT_EQ(ObjectHolder::object.get(ctx(), mode + GameMode::holders + 16), b);
    // An object whose +350 is 0 is not adopted; codes 47 and 46 still set the markers.
    u32 c = object(44);
    run(func_001E8090, mode, c, 14u);
    for (u32 i = 0; i < 32; ++i) EXPECT_NE(ObjectHolder::object.get(ctx(), mode + GameMode::holders + 8 * i), c);
    run(func_001E8090, mode, a, 47u);
    EXPECT_EQ(GameMode::second_marker.get(ctx(), mode), 1u);
    // All 32 busy: a 33rd object changes nothing.
    for (u32 i = 0; i < 32; ++i) ObjectHolder::object.set(ctx(), mode + GameMode::holders + 8 * i, object(i));
    st<u16>(ctx(), c + 350, 1);
    events.clear();
    run(func_001E8090, mode, c, 15u);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ObjectHolder::object.get(ctx(), mode + GameMode::holders + 8 * i), object(i));
    EXPECT_EQ(slots().size(), 32u);
}

// The Japanese constructor initialises both overlays through the Japanese program's overlay
// set-up; the overlay step calls an overlay routine that the Japanese program lacks (no
// description places the step).
TEST_F(ModeBaseTest, JapaneseConstructorAndOverlayStepStopAtTheOverlayRoutines) {
    install(1);
    u32 mode = 0x00B00000, owner = 0x00B10000;
    ASSERT_TRUE(testing_support::program_has(1, 0x002D2280));
    run(func_001E87D0, mode, owner);
    std::vector<Event> inits;
    for (const Event& e : events)
        if (e.what == 0x002D2280) inits.push_back(e);
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[0].a[0], mode + 16);
    EXPECT_EQ(inits[1].a[0], mode + 80);
    EXPECT_EQ(inits[0].a[1], owner);
    EXPECT_EQ(inits[0].f12, 30.0f);
    EXPECT_EQ(ld<u32>(ctx(), mode + 132), jp_game_mode::jp_vt_game_mode);
    EXPECT_DEATH(run(func_001E85F0, mode, 1.0f), "func_002CED50, which is not built for the Japanese release");
}

TEST_F(ModeBaseTest, EventsAndSoundRequests) {
    u32 mode = 0x00B00000, owner = 0x00B10000;
    run(func_001E87D0, mode, owner);
    events.clear();
    run(func_001E8090, mode, 0u, 12u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(GameMode::first_marker.get(ctx(), mode), 0u);
    run(func_001E8090, mode, 0u, 47u);
    EXPECT_EQ(GameMode::second_marker.get(ctx(), mode), 1u);
    run(func_001E8090, mode, 0u, 46u);
    run(func_001E8090, mode, 0u, 46u);
    EXPECT_EQ(GameMode::first_marker.get(ctx(), mode), 1u);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].what, 0x002CEE10u);
    EXPECT_EQ(events[1].a[0], mode + 16);
    EXPECT_EQ(events[1].a[1], owner);

    struct Row {
        GuestFunction fn;
        u32 fighter;
        s32 id;
        u32 want;  // the request made, or 0
    };
    for (Row r : {Row{func_001E8010, 0x00B20000, 5, 0x002E4240}, Row{func_001E8040, 0x00B20000, 0, 0x002E45D0},
                  Row{func_001E8010, 0x00B20000, -1, 0}, Row{func_001E8040, 0, 5, 0}}) {
        events.clear();
        run(func_001E8720, mode, r.fighter);
        run(r.fn, mode, r.id);
        if (r.want == 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].what, r.want);
        EXPECT_EQ(events[0].a[0], r.fighter);
        EXPECT_EQ(events[0].a[1], (u32)r.id);
        EXPECT_EQ(events[0].a[2], 0u);
    }
}

}  // namespace

namespace {

using namespace guest;

constexpr u32 k_table = 0x004A8F70;
constexpr u32 k_alloc = 0x00100670;

struct FactoryEvent {
    u32 what, a0, a1;
};
std::vector<FactoryEvent>* g_built = nullptr;
u32 g_fail_size = 0;
u32 g_next_block = 0;

void factory_alloc(GuestContext* ctx, u32 entry) {
    g_built->push_back({entry, arg<0>(ctx), 0});
    if (arg<0>(ctx) == g_fail_size) return ret(ctx, 0);
    u32 block = g_next_block;
    g_next_block += (arg<0>(ctx) + 0xFFF) & ~0xFFFu;
    st<u32>(ctx, block + 132, 0x00D20000);  // the mode's table, for its slot +12
    ret(ctx, block);
}
void factory_record(GuestContext* ctx, u32 entry) {
    g_built->push_back({entry, arg<0>(ctx), arg<1>(ctx)});
    ret(ctx, 0);
}

class ModeFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_built = &built;
        g_fail_size = 0;
        g_next_block = 0x01000000;
        g_release_index = 0;
        const GuestTableSet& t = g_modes_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        records.push_back({k_alloc, 4, factory_alloc, "alloc"});
        for (u32 a : {0x00328A50u, 0x00316C10u, 0x00344E70u, 0x0033F200u, 0x00316F20u, 0x00345810u, 0x00340D80u,
                      0x0032CA80u, 0x00327120u, 0x00330260u, 0x00343300u, 0x00334010u, 0x00348E40u, 0x00349530u, 0x00347550u, 0x00D30000u, 0x002CEFA0u, 0x002CED40u}) {
            records.push_back({a, 4, factory_record, "fake"});
        }
        h.install(records);
        st<u32>(ctx(), 0x00D20000 + 12, 0x00D30000);
        st<u32>(ctx(), GameMode::vt_base + 12, 0x00D30000);  // the plain mode's hook
        // The case table: id i goes to label i % 31.
        for (u32 i = 0; i < 49; ++i) st<u32>(ctx(), k_table + 4 * i, k_labels[i % 31]);
    }
    void TearDown() override { g_built = nullptr; }
    GuestContext* ctx() { return &h.ctx; }
    void build(u16 id) {
        built.clear();
        ModeManager::id.set(ctx(), manager, id);
        call(ctx(), func_001E89F0, 0x00100008u, manager);
    }
    std::vector<u32> what() const {
        std::vector<u32> out;
        for (const FactoryEvent& e : built) out.push_back(e.what == k_alloc ? e.a0 : e.what);
        return out;
    }
    static constexpr u32 k_labels[31] = {
        0x001E8A50, 0x001E8A74, 0x001E8A98, 0x001E8ABC, 0x001E8AE4, 0x001E8B08, 0x001E8B2C, 0x001E8B50,
        0x001E8B74, 0x001E8B9C, 0x001E8BC0, 0x001E8BE4, 0x001E8C08, 0x001E8C2C, 0x001E8C50, 0x001E8C74,
        0x001E8C98, 0x001E8CBC, 0x001E8CE0, 0x001E8D04, 0x001E8D28, 0x001E8D4C, 0x001E8D70, 0x001E8D94,
        0x001E8DB8, 0x001E8DDC, 0x001E8E00, 0x001E8E24, 0x001E8E48, 0x001E8E6C, 0x001E8E90};
    testing_support::GuestHarness h;
    std::vector<FactoryEvent> built;
    u32 manager = 0x00B00000;
};

// Mode ids through the table to their case, the construction-time slot before the companion, the
// companion of the id; ids past the table build the plain mode. The plain mode's constructor is
// the real one, which calls the overlay services.
TEST_F(ModeFactoryTest, ModesAndCompanionsById) {
    struct Row {
        u16 id;
        std::vector<u32> want;  // sizes allocated and functions called, in order
    };
    const u32 hook = 0x00D30000;
    const Row rows[] = {
        {0, {3344, 0x00328A50, hook}},
        {1, {384, 0x00316C10, hook, 24, 0x00316F20}},
        {30, {368, 0x00344E70, hook, 24, 0x00347550}},
        {41, {2608, 0x00343300, hook, 80, 0x00345810}},
        {43, {544, 0x00334010, hook, 72, 0x00340D80}},
        {15, {336, 0x00348E40, hook, 44, 0x00327120}},
        {26, {2608, 0x00349530, hook, 44, 0x0032CA80}},
        {49, {144, 0x002CEFA0, 0x002CED40, 0x002CEFA0, 0x002CED40, hook}},
        {0xFFFF, {144, 0x002CEFA0, 0x002CED40, 0x002CEFA0, 0x002CED40, hook}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ModeManager::companion.set(ctx(), manager, 0xC0C0C0C0);
        build(r.id);
        std::vector<u32> seen = what();
        EXPECT_EQ(seen, r.want);
        u32 mode = ModeManager::mode.get(ctx(), manager);
        EXPECT_EQ(built[0].a0, r.want[0]);
        EXPECT_NE(mode, 0u);
        if (r.want.size() > 3 && r.want[r.want.size() - 2] < 0x1000) {
            EXPECT_EQ(built.back().a0, ModeManager::companion.get(ctx(), manager));
            EXPECT_EQ(built.back().a1, manager);
        } else {
            EXPECT_EQ(ModeManager::companion.get(ctx(), manager), 0xC0C0C0C0u);
        }
    }
}

TEST_F(ModeFactoryTest, FailedAllocationsStoreZero) {
    g_fail_size = 384;
    ModeManager::companion.set(ctx(), manager, 0xC0C0C0C0);
    build(1);
    EXPECT_EQ(what(), (std::vector<u32>{384, 24, 0x00316F20}));
    EXPECT_EQ(ModeManager::mode.get(ctx(), manager), 0u);
    g_fail_size = 24;
    build(1);
    EXPECT_EQ(ModeManager::companion.get(ctx(), manager), 0u);
    EXPECT_NE(ModeManager::mode.get(ctx(), manager), 0u);
}

}  // namespace
