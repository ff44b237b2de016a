// The game-mode manager: the first frame builds, starts and steps the mode and companion in
// order; later frames only step; the passes draw what is started and hold the companion off; the
// take-over builds a started mode; the release destroys both once.
#include <gtest/gtest.h>

#include <vector>

#include "guest/frame_core/frame_core.h"
#include "guest/mode_manager/mode_manager.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_modes_guest_tables;

namespace guest {
GUEST_DECLARE_EU(func_001E79E0);
GUEST_DECLARE2(func_001E7110, 0x001E7110, 0x001E8B00);
GUEST_DECLARE_EU(func_001E7B20);
GUEST_DECLARE_EU(func_001E7B30);
GUEST_DECLARE2(func_001E7BF0, 0x001E7BF0, 0x001E9610);
GUEST_DECLARE_EU(func_001E7D30);
GUEST_DECLARE_EU(func_001E9340);
GUEST_DECLARE_EU(func_001E9360);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 k_mode_vt = 0x00D00000, k_comp_vt = 0x00D01000;
constexpr u32 k_mode_slot = 0x00D10000, k_comp_slot = 0x00D20000;  // + slot offset
constexpr u32 k_factory = 0x001E89F0, k_busy = 0x001E6740, k_first = 0x001E5420, k_create = 0x001E5250,
              k_copy = 0x001E64D0, k_base_id = 0x001CA3B0, k_alloc = 0x00100670, k_transition = 0x0033A380,
              k_hand = 0x003380C0, k_sprites = 0x00309FA0, k_update = 0x001E4C60, k_place = 0x00158CC0,
              k_event_base = 0x002BAA10;

struct Ev {
    u32 what, a0, a1, a2;
    f32 f12;
};
struct State {
    std::vector<Ev> ev;
    u32 busy = 0;
    u32 base_id = 0;
    u32 mode_step = 0, comp_step = 0;
    u32 alloc_result = 0x01000000;
};
State* g = nullptr;
constexpr u32 k_manager = 0x00B00000, k_mode = 0x00B10000, k_comp = 0x00B20000;

void rec(GuestContext* ctx, u32 entry) {
    g->ev.push_back({entry, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx)});
    u32 r = 0;
    if (entry == k_busy) r = g->busy;
    if (entry == k_base_id) r = g->base_id;
    if (entry == k_alloc) r = g->alloc_result;
    if (entry == k_mode_slot + 24) r = g->mode_step;
    if (entry == k_comp_slot + 20) r = g->comp_step;
    if (entry == k_place) r = 0x1234;
    ret(ctx, r);
}
constexpr u32 k_mode_ctor = 0x00328A50, k_comp_ctor = 0x00316F20;
constexpr u32 k_case_table = 0x004A8F70;
// The heap: the mode and the companion at fixed places, any other size at alloc_result.
void heap(GuestContext* ctx, u32 entry) {
    rec(ctx, entry);
    u32 size = arg<0>(ctx);
    ret(ctx, size == 3344 ? k_mode : size == 24 ? k_comp : g->alloc_result);
}
void mode_ctor(GuestContext* ctx, u32 entry) {
    rec(ctx, entry);
    st<u16>(ctx, arg<0>(ctx), 0);
    st<u32>(ctx, arg<0>(ctx) + 132, k_mode_vt);
}
void comp_ctor(GuestContext* ctx, u32 entry) {
    rec(ctx, entry);
    st<u16>(ctx, arg<0>(ctx), 0);
    st<u32>(ctx, arg<0>(ctx) + 20, k_comp_vt);
}

class ModeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g = &s;
        g_release_index = 0;
        const GuestTableSet& t = g_modes_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        records.push_back({k_alloc, 4, heap, "alloc"});
        records.push_back({k_mode_ctor, 4, mode_ctor, "mode ctor"});
        records.push_back({k_comp_ctor, 4, comp_ctor, "companion ctor"});
        for (u32 a : {k_busy, k_first, k_create, k_copy, k_base_id, k_transition, k_hand, k_sprites, k_update, k_place,
                      k_event_base}) {
            records.push_back({a, 4, rec, "fake"});
        }
        for (u32 slot = 8; slot <= 112; slot += 4) {
            records.push_back({k_mode_slot + slot, 4, rec, "mode slot"});
            records.push_back({k_comp_slot + slot, 4, rec, "companion slot"});
            st<u32>(ctx(), k_mode_vt + slot, k_mode_slot + slot);
            st<u32>(ctx(), k_comp_vt + slot, k_comp_slot + slot);
        }
        h.install(records);
        ModeManager::mode.set(ctx(), k_manager, 0);
        ModeManager::companion.set(ctx(), k_manager, 0);
        ModeManagerBase::particles.set(ctx(), k_manager, 0);
        // Mode ids 0 and 1 build the same mode class; id 1 has a companion.
        st<u32>(ctx(), k_case_table, 0x001E8A50);
        st<u32>(ctx(), k_case_table + 4, 0x001E8A50);
        ModeManager::id.set(ctx(), k_manager, 1);
    }
    void TearDown() override { g = nullptr; }
    GuestContext* ctx() { return &h.ctx; }
    u32 run(GuestFunction fn, u32 a1 = 0) {
        s.ev.clear();
        return call(ctx(), fn, 0x00100008u, k_manager, a1);
    }
    u32 run_f(GuestFunction fn, f32 step) {
        s.ev.clear();
        return call(ctx(), fn, 0x00100008u, k_manager, step);
    }
    // The calls in order, the mode factory's work shown as one k_factory.
    std::vector<u32> seen() const {
        std::vector<u32> out;
        for (const Ev& e : s.ev) {
            bool factory_part = (e.what == k_alloc && (e.a0 == 3344 || e.a0 == 24)) || e.what == k_comp_ctor ||
                                e.what == k_mode_slot + 12;
            if (!factory_part) out.push_back(e.what == k_mode_ctor ? k_factory : e.what);
        }
        return out;
    }
    testing_support::GuestHarness h;
    State s;
};

TEST_F(ModeManagerTest, FirstFrameBuildsStartsAndStepsThenOnlySteps) {
    s.busy = 1;
    EXPECT_EQ(run(func_001E79E0), 1u);
    EXPECT_EQ(seen(), (std::vector<u32>{k_busy}));
    s.busy = 0;
    s.mode_step = 0x105;  // the low byte counts
    s.comp_step = 0;
    EXPECT_EQ(run(func_001E79E0), 0u);  // the companion's answer when there is one
    EXPECT_EQ(seen(), (std::vector<u32>{k_busy, k_factory, k_mode_slot + 20, k_comp_slot + 16, k_first, k_create,
                                        k_mode_slot + 24, k_comp_slot + 20}));
    EXPECT_EQ(ld<u16>(ctx(), k_mode) & 1, 1u);
    EXPECT_EQ(ld<u16>(ctx(), k_comp) & 1, 1u);
    s.comp_step = 3;
    EXPECT_EQ(run(func_001E79E0), 3u);
    EXPECT_EQ(seen(), (std::vector<u32>{k_busy, k_mode_slot + 24, k_comp_slot + 20}));
    // The base's object is created only when it is missing; without a companion the mode answers.
    run(func_001E7D30);
    ModeManager::id.set(ctx(), k_manager, 0);
    ModeManagerBase::particles.set(ctx(), k_manager, 0x00C00000);
    EXPECT_EQ(run(func_001E79E0), 5u);
    EXPECT_EQ(seen(), (std::vector<u32>{k_busy, k_factory, k_mode_slot + 20, k_first, k_mode_slot + 24}));
}

TEST_F(ModeManagerTest, ReleaseDestroysModeThenCompanionOnce) {
    run(func_001E79E0);
    run(func_001E7D30);
    EXPECT_EQ(seen(), (std::vector<u32>{k_mode_slot + 8, k_comp_slot + 8}));
    EXPECT_EQ(s.ev[0].a1, 1u);
    EXPECT_EQ(s.ev[1].a1, 1u);
    EXPECT_EQ(ModeManager::mode.get(ctx(), k_manager), 0u);
    EXPECT_EQ(ModeManager::companion.get(ctx(), k_manager), 0u);
    run(func_001E7D30);
    EXPECT_TRUE(s.ev.empty());
    // Through the RootObject part: its +20 leads back to the manager.
    run(func_001E79E0);
    u32 root = 0x00B80000;
    st<u32>(ctx(), root + 20, k_manager + 4096 - root);
    s.ev.clear();
    call(ctx(), func_001E9340, 0x00100008u, root);
    EXPECT_EQ(seen(), (std::vector<u32>{k_mode_slot + 8, k_comp_slot + 8}));
    // Through the sub-object at +288.
    run(func_001E79E0);
    s.ev.clear();
    call(ctx(), func_001E9360, 0x00100008u, k_manager + 288, 7u, 9u);
    EXPECT_EQ(seen(), (std::vector<u32>{k_mode_slot + 16, k_event_base, k_comp_slot + 12}));
    EXPECT_EQ(s.ev[1].a0, k_manager);
}

TEST_F(ModeManagerTest, DrawPassesAndTheCompanionHoldOff) {
    run(func_001E79E0);
    run(func_001E7B20);
    for (int pass = 0; pass < 4; ++pass) {
        run_f(func_001E7B30, 0.5f);
        EXPECT_EQ(seen(), (std::vector<u32>{k_mode_slot + 36, k_sprites})) << pass;
        EXPECT_EQ(s.ev[1].a0, k_comp + 8);
    }
    run_f(func_001E7B30, 0.5f);
    EXPECT_EQ(seen(), (std::vector<u32>{k_mode_slot + 36, k_comp_slot + 32}));
    EXPECT_EQ(s.ev[0].f12, 0.5f);
    // Objects not started are not drawn.
    st<u16>(ctx(), k_mode, 0);
    st<u16>(ctx(), k_comp, 0);
    run_f(func_001E7B30, 0.5f);
    EXPECT_TRUE(s.ev.empty());
}

TEST_F(ModeManagerTest, TimedPassTakesTheBattleStepWhenAsked) {
    run(func_001E79E0);
    ModeManagerBase::particles.set(ctx(), k_manager, 0x00C00000);
    u32 battle = 0x00C10000;
    st_f(ctx(), battle + 588, 2.0f);
    struct Row {
        u16 mode_flags, comp_flags;
        u32 battle;
        f32 want;
    };
    for (Row r : {Row{1, 1 | 8, battle, 2.0f}, Row{1 | 8, 1, battle, 2.0f}, Row{1, 1 | 8, 0, 0.25f},
                  Row{1, 1, battle, 0.25f}}) {
        st<u16>(ctx(), k_mode, r.mode_flags);
        st<u16>(ctx(), k_comp, r.comp_flags);
        st<u32>(ctx(), battle_state_ptr, r.battle);
        EXPECT_EQ(run_f(func_001E7BF0, 0.25f), 0x34u);
        EXPECT_EQ(seen(), (std::vector<u32>{k_update, k_place, k_mode_slot + 36, k_comp_slot + 32}));
        EXPECT_EQ(s.ev[0].f12, r.want);
        EXPECT_EQ(s.ev[1].f12, 0.25f);
    }
    ModeManagerBase::particles.set(ctx(), k_manager, 0);
    run_f(func_001E7BF0, 0.25f);
    EXPECT_EQ(seen(), (std::vector<u32>{k_place, k_mode_slot + 36, k_comp_slot + 32}));
}

TEST_F(ModeManagerTest, TakeOver) {
    u32 source = 0x00B40000;
    // A source without a mode: only the base copy.
    ModeManager::mode.set(ctx(), source, 0);
    run(func_001E7110, source);
    EXPECT_EQ(seen(), (std::vector<u32>{k_copy}));
    // Base id 4: a started 352-byte transition mode that takes the source's mode.
    ModeManager::mode.set(ctx(), source, 0x00B50000);
    s.base_id = 0x10004;
    s.alloc_result = 0x01000000;
    st<u16>(ctx(), 0x01000000, 0);
    run(func_001E7110, source);
    EXPECT_EQ(seen(), (std::vector<u32>{k_copy, k_base_id, k_alloc, k_transition, k_hand}));
    EXPECT_EQ(s.ev[2].a0, 352u);
    EXPECT_EQ(s.ev[4].a1, 0x00B50000u);
    EXPECT_EQ(ModeManager::mode.get(ctx(), k_manager), 0x01000000u);
    EXPECT_EQ(ld<u16>(ctx(), 0x01000000), 1u);
    // Without a block, nothing is handed over or stored.
    ModeManager::mode.set(ctx(), k_manager, 0);
    s.alloc_result = 0;
    run(func_001E7110, source);
    EXPECT_EQ(seen(), (std::vector<u32>{k_copy, k_base_id, k_alloc}));
    EXPECT_EQ(ModeManager::mode.get(ctx(), k_manager), 0u);
    // Any other base id: the factory's mode, started, so the driver only steps it.
    s.base_id = 2;
    run(func_001E7110, source);
    EXPECT_EQ(seen(), (std::vector<u32>{k_copy, k_base_id, k_factory}));
    EXPECT_EQ(ld<u16>(ctx(), k_mode) & 1, 1u);
    run(func_001E79E0);
    EXPECT_EQ(seen(), (std::vector<u32>{k_busy, k_mode_slot + 24, k_comp_slot + 20}));
    run_f(func_001E7B30, 1.0f);
    EXPECT_EQ(seen(), (std::vector<u32>{k_mode_slot + 36}));  // the companion was not started
}

// The Japanese take-over (608-byte transition mode) starts with the base copy, a function of the
// mode manager's base that no description places in the Japanese program: it ends there.
TEST_F(ModeManagerTest, TheJapaneseTakeOverStopsAtTheBaseCopy) {
    g_release_index = 1;
    const GuestTableSet& t = g_modes_guest_tables;
    h.install(std::vector<GuestFunctionRecord>(t.table[1], t.table[1] + t.count[1]));
    ModeManager::mode.set(ctx(), 0x00B40000, 0x00B50000);
    EXPECT_DEATH(run(func_001E7110, 0x00B40000), "func_001E64D0, which is not built for the Japanese release");
}

}  // namespace
