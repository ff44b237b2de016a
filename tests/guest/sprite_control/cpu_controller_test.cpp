// The computer opponent's controller: its random answers over a seeded sequence of draws, the
// kind-weighted decision through the case table, the action latch of the per-frame step, the
// queries, the port's counter decision and decision gate, and its life cycle.
#include "guest/battle_commands/fighter_controller.h"
#include "runtime/release.h"
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00314F50);
GUEST_DECLARE_EU(func_00314FE0);
GUEST_DECLARE_EU(func_00314FF0);
GUEST_DECLARE_EU(func_00315000);
GUEST_DECLARE_EU(func_00315040);
GUEST_DECLARE_EU(func_003150B0);
GUEST_DECLARE_EU(func_003150E0);
GUEST_DECLARE_EU(func_00315110);
GUEST_DECLARE_EU(func_00315140);
GUEST_DECLARE_EU(func_00315160);
GUEST_DECLARE_EU(func_00315330);
GUEST_DECLARE_EU(func_00315340);
GUEST_DECLARE_EU(func_00315350);
GUEST_DECLARE_EU(func_00315360);
GUEST_DECLARE_EU(func_00315370);
GUEST_DECLARE_EU(func_00315380);
GUEST_DECLARE_EU(func_003153C0);
GUEST_DECLARE_EU(func_003153D0);
GUEST_DECLARE_EU(func_00315420);
GUEST_DECLARE_EU(func_00315470);
GUEST_DECLARE_EU(func_003154B0);
GUEST_DECLARE_EU(func_003154F0);
GUEST_DECLARE_EU(func_00315540);
GUEST_DECLARE_EU(func_00315590);
GUEST_DECLARE_EU(func_003155D0);
GUEST_DECLARE_EU(func_00315610);
GUEST_DECLARE_EU(func_00315620);
GUEST_DECLARE2(func_00315650, 0x00315650, 0x0031A490);
GUEST_DECLARE_EU(func_00315790);
GUEST_DECLARE2(func_003157B0, 0x003157B0, 0x0031A5F0);
GUEST_DECLARE2(func_00315070, 0x00315070, 0x00319EB0);
GUEST_DECLARE2(func_00315310, 0x00315310, 0x0031A150);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_draw = 0x00194460, k_category = 0x0023C250, k_opponent = 0x002EAF00, k_base_step = 0x002FF490,
              k_fighter_of = 0x002FF570, k_detach = 0x002FF610, k_attach = 0x002FF640, k_decide = 0x003B4860,
              k_decide_jp = 0x003BABC0, k_yes_no = 0x003B48A0, k_choose = 0x003B5D00, k_params = 0x003B6680,
              k_free = 0x001004B0;
constexpr u32 k_cleanup = 0x00D00100, k_base_cleanup = 0x00D00200, k_member_reset = 0x00D00300;
constexpr u32 k_c = 0x00C00000, k_fighter = 0x00C10000, k_foe = 0x00C20000, k_ids = 0x00C30000;
constexpr u32 k_member_vtable = 0x00D01000;

class CpuControllerTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        use(0);
    }
    void use(int release) {
        g_release_addresses = g_release_address_rows[release];
        install(release, {k_draw, k_category, k_opponent, k_base_step, k_fighter_of, k_detach, k_attach, k_decide,
                          k_decide_jp, k_yes_no, k_choose, k_params, k_free, k_cleanup, k_base_cleanup,
                          k_member_reset});
        for (u32 i = 0; i < CpuController::size; i += 4) st<u32>(ctx(), k_c + i, 0);
        FighterController::table.set(ctx(), k_c, CpuController::vt_cpu);
        st<u32>(ctx(), CpuController::vt_cpu + 164, k_cleanup);
        st<u32>(ctx(), 0x004DD420 + 164, k_base_cleanup);
        CpuController::member_vtable.set(ctx(), k_c, k_member_vtable);
        st<u32>(ctx(), k_member_vtable + 8, k_member_reset);
        answers[k_fighter_of] = k_fighter;
        answers[k_opponent] = k_foe;
    }
    void draws(std::initializer_list<u32> r) { sequences[k_draw] = std::deque<u32>(r); }
    u32 run(GuestFunction fn, u32 a1 = 0) {
        calls.clear();
        call(ctx(), fn, 0x00100000u, k_c, a1);
        return reg(ctx(), V0);
    }
    void frame(u16 code) {
        actions[k_choose] = [code](GuestContext* c) {
            st<u16>(c, arg<0>(c), code);
            st<u32>(c, arg<0>(c) + 4, 0x1234u + code);
        };
        calls.clear();
        set_reg(ctx(), A0, k_c);
        ctx()->fpr[12] = 1.5f;
        func_00315650(ctx(), 0);
    }
};

TEST_F(CpuControllerTest, RandomAnswers) {
    struct Row {
        GuestFunction fn;
        u32 r, result;
    };
    const Row rows[] = {
        {func_00315000, 9, 2},  {func_00315000, 10, 1}, {func_00315000, 74, 1}, {func_00315000, 75, 0},
        {func_00315000, 209, 2}, {func_00315040, 7, 1},  {func_00315040, 8, 0},  {func_003150B0, 3, 1},
        {func_003150B0, 4, 0},   {func_003150E0, 9, 1},  {func_003150E0, 10, 0}, {func_00315110, 0xFFFFFFFF, 0},
        {func_00315110, 5, 2},   {func_00314FE0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.r);
        draws({row.r});
        EXPECT_EQ(run(row.fn), row.result);
    }
    EXPECT_EQ(run(func_00314FF0), k_c);
    // The counter decision away from the clash event's site: 6 in 100, 62 in 100, the rest none.
    for (auto [r, result] : {std::pair<u32, u32>{5, 2}, {6, 1}, {67, 1}, {168, 0}}) {
        draws({r});
        EXPECT_EQ(run(func_00315070), result) << r;
        EXPECT_EQ(of(k_draw).size(), 1u);
    }
}

TEST_F(CpuControllerTest, KindWeightedDecision) {
    // The case table names the nine case entries; category t takes entry t.
    const u32 offsets[] = {0x80, 0x90, 0xa0, 0xb4, 0xc8, 0xdc, 0xf0, 0x104, 0x118};
    for (u32 t = 0; t < 9; ++t) st<u32>(ctx(), 0x004B7D70 + 4 * t, 0x00315160 + offsets[t]);
    CpuController::probability.set(ctx(), k_c, 0.5f);
    st<u16>(ctx(), k_ids, 17);
    struct Row {
        u16 code;
        u32 category;
        f32 scale;
        std::vector<u32> r;
        u32 result;
        u32 drawn;
    };
    const u32 half = 0x80000000u;  // u = 0.5
    const Row rows[] = {
        {4, 0, 0.5f, {0}, 0, 0},                      // not code 5: nothing drawn
        {5, 0, 0.5f, {2}, 0, 1},                      // 18 in 20 end after one draw
        {5, 0, 0.5f, {21, half - 256}, 1, 2},         // factor 1.0: u just below 0.5
        {5, 0, 0.5f, {21, half}, 0, 2},
        {5, 2, 0.5f, {1, 0x70000000}, 1, 2},          // 0.9 x 0.5 = 0.45 > 0.4375
        {5, 3, 0.5f, {1, 0x70000000}, 0, 2},          // 0.8 x 0.5 = 0.4 < 0.4375
        {5, 9, 0.5f, {0, 0}, 0, 2},                   // past the table: factor 0
        {5, 0, 0.0f, {0, 0}, 0, 2},                   // no scale: never
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "code " << row.code << " category " << row.category);
        CpuController::action.set(ctx(), k_c, row.code);
        CpuController::probability.set(ctx(), k_c, row.scale);
        answers[k_category] = row.category;
        sequences[k_draw] = std::deque<u32>(row.r.begin(), row.r.end());
        set_reg(ctx(), S0, 0x5555);
        EXPECT_EQ(run(func_00315160, k_ids), row.result);
        EXPECT_EQ(of(k_draw).size(), row.drawn);
        if (row.drawn == 2) { EXPECT_EQ(of(k_category).at(0).a[0], 17u); }
        EXPECT_EQ(reg(ctx(), S0), 0x5555u);
    }
}

TEST_F(CpuControllerTest, ActionLatchOfTheFrameStep) {
    struct Step {
        u16 code;
        u16 foe_state;
        std::vector<u32> r;
        u8 latched, variant, forced;
        u32 drawn;
    };
    const Step steps[] = {
        {3, 0, {1, 0}, 1, 1, 0, 2},  // taken up: the variant, then the forced bit drawn
        {3, 0, {0, 0}, 1, 1, 0, 0},  // held: nothing drawn
        {0, 0, {}, 0, 1, 0, 0},      // another code lets go, the bits stay
        {4, 5, {0}, 1, 0, 1, 1},     // the opponent's state 5 forces it: one draw
        {7, 0, {}, 0, 0, 1, 0},
        {2, 2, {1}, 1, 1, 1, 1},     // state 2 also forces it
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        st<u16>(ctx(), k_foe + 34980, s.foe_state);
        sequences[k_draw] = std::deque<u32>(s.r.begin(), s.r.end());
        frame(s.code);
        EXPECT_EQ(CpuController::action.get(ctx(), k_c), s.code);
        EXPECT_EQ(CpuController::action_value.get(ctx(), k_c), 0x1234u + s.code);
        EXPECT_EQ(CpuController::latched.get(ctx(), k_c), s.latched);
        EXPECT_EQ(CpuController::variant.get(ctx(), k_c), s.variant);
        EXPECT_EQ(CpuController::forced.get(ctx(), k_c), s.forced);
        EXPECT_EQ(of(k_draw).size(), s.drawn);
        // The member's choice first, the base step last with the frame time.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().what, k_choose);
        EXPECT_EQ(calls.front().a[1], k_c + 24);
        EXPECT_EQ(calls.back().what, k_base_step);
        EXPECT_EQ(calls.back().a[0], k_c);
        EXPECT_EQ(calls.back().f[0], 1.5f);
    }
    // The forced test fetches the Fighter and its opponent afresh for each of its two looks.
    st<u16>(ctx(), k_foe + 34980, 2);
    CpuController::latched.set(ctx(), k_c, 0);
    sequences[k_draw] = {0};
    frame(3);
    std::vector<u32> seen = order();
    EXPECT_EQ((std::vector<u32>(seen.begin() + 1, seen.end())),
              (std::vector<u32>{k_draw, k_fighter_of, k_opponent, k_fighter_of, k_opponent, k_base_step}));
}

TEST_F(CpuControllerTest, Queries) {
    struct Query {
        GuestFunction fn;
        u32 w;     // the code it needs, or 99: any of 2, 3, 4
        int l, f, v;  // -1: not tested
        bool not_w;
    };
    const Query queries[] = {
        {func_00315330, 6, -1, -1, -1, false}, {func_00315340, 7, -1, -1, -1, true},
        {func_00315350, 7, -1, -1, -1, false}, {func_00315360, 1, -1, -1, -1, true},
        {func_00315370, 1, -1, -1, -1, false}, {func_00315380, 99, 1, 1, -1, false},
        {func_003153D0, 4, 1, 1, 0, false},    {func_00315420, 4, 1, 1, 1, false},
        {func_00315470, 3, 1, 1, -1, false},   {func_003154B0, 2, 1, 1, -1, false},
        {func_003154F0, 4, 1, 0, 0, false},    {func_00315540, 4, 1, 0, 1, false},
        {func_00315590, 3, 1, 0, -1, false},   {func_003155D0, 2, 1, 0, -1, false},
        {func_00315610, 0, -1, -1, -1, false},
    };
    for (u32 w = 0; w < 9; ++w) {
        for (u32 bits = 0; bits < 8; ++bits) {
            u32 l = bits & 1, f = bits >> 1 & 1, v = bits >> 2 & 1;
            CpuController::action.set(ctx(), k_c, (u16)w);
            CpuController::latched.set(ctx(), k_c, (u8)(l * 3));  // any non-zero latch
            CpuController::forced.set(ctx(), k_c, (u8)(f * 5));
            CpuController::variant.set(ctx(), k_c, (u8)v);
            for (const Query& q : queries) {
                bool code = q.w == 99 ? (w >= 2 && w <= 4) : q.not_w ? w != q.w : w == q.w;
                bool want = code && (q.l < 0 || (l != 0) == (q.l != 0)) && (q.f < 0 || (f != 0) == (q.f != 0)) &&
                            (q.v < 0 || v == (u32)q.v);
                EXPECT_EQ(run(q.fn), want ? 1u : 0u) << "w " << w << " bits " << bits;
            }
            EXPECT_EQ(run(func_003153C0), 0u);
            // With a latch the variant is a bit, so the combined query is the union of the four.
            u32 any = run(func_003153D0) | run(func_00315420) | run(func_00315470) | run(func_003154B0);
            EXPECT_EQ(run(func_00315380), any);
        }
    }
}

// The gate asks the member's decision at the release's own address.
TEST_F(CpuControllerTest, DecisionGateInBothReleases) {
    for (int release : {0, 1}) {
        use(release);
        u32 decide = release == 0 ? k_decide : k_decide_jp;
        ASSERT_TRUE(testing_support::program_has(release, decide));
        calls.clear();
        answers[decide] = 1;
        EXPECT_EQ(run(func_00315310), 1u);
        auto asked = of(decide);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].a[0], k_c + 24);
    }
}

TEST_F(CpuControllerTest, LifeCycle) {
    // Set-up: the member's parameter sets, the latch cleared, the attach's answer.
    CpuController::latched.set(ctx(), k_c, 1);
    answers[k_attach] = 0x77;
    set_reg(ctx(), A0, k_c);
    set_reg(ctx(), A1, k_fighter);
    set_reg(ctx(), A2, 9);
    ctx()->fpr[12] = 2.0f;
    calls.clear();
    func_003157B0(ctx(), 0);
    EXPECT_EQ(reg(ctx(), V0), 0x77u);
    EXPECT_EQ(CpuController::latched.get(ctx(), k_c), 0u);
    EXPECT_EQ(order(), (std::vector<u32>{k_params, k_attach}));
    EXPECT_EQ(calls[0].a[0], k_c + 24);
    EXPECT_EQ(calls[0].a[1], k_fighter);
    EXPECT_EQ(calls[0].f[0], 2.0f);
    EXPECT_EQ(calls[1].a[0], k_c);
    EXPECT_EQ(calls[1].a[2], 9u);

    // Reset: the countdown to 0 and the member's reset with the member.
    FighterController::countdown.set(ctx(), k_c, 3.0f);
    answers[k_member_reset] = 0x66;
    EXPECT_EQ(run(func_00315620), 0x66u);
    EXPECT_EQ(ld<u32>(ctx(), k_c + 16), 0u);
    EXPECT_EQ(of(k_member_reset).at(0).a[0], k_c + 24);

    run(func_00315790);
    EXPECT_EQ(of(k_detach).at(0).a[0], k_c);
    run(func_00315140);
    EXPECT_EQ(of(k_yes_no).at(0).a[0], k_c + 24);

    // Destruction: the class's clean-up, then the base's with the base table; freed only for a
    // positive flag.
    for (auto [flag, freed] : {std::pair<u32, bool>{1, true}, {0, false}, {0x8000, false}, {0x10001, true}}) {
        FighterController::table.set(ctx(), k_c, CpuController::vt_cpu);
        EXPECT_EQ(run(func_00314F50, flag), k_c);
        EXPECT_EQ(FighterController::table.get(ctx(), k_c), 0x004DD420u);
        std::vector<u32> want{k_cleanup, k_base_cleanup};
        if (freed) want.push_back(k_free);
        EXPECT_EQ(order(), want) << flag;
    }
    calls.clear();
    call(ctx(), func_00314F50, 0x00100000u, 0u, 1u);
    EXPECT_EQ(reg(ctx(), V0), 0u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace sctest
