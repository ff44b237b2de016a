// The fighter status burst: the status only for code 1 and a positive duration, four passes of
// which a pass without an object draws once, the offsets within 1.0 with the third draw as x.
#include <array>
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00339120);
GUEST_DECLARE_EU(func_0031E480);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_mode = 0x00600000, k_obj = 0x00610000, k_obj_vt = 0x00D80000;
constexpr u32 k_param = 0x00D80120, k_place = 0x00D80130, k_random = 0x00194460, k_part = 0x00158A30;

// Drives the burst with scripted random draws and create answers. The fakes log their calls in
// calls, while rows keeps the position that each placement was given.
class StatusBurstTest : public CombatTest {
protected:
    std::deque<u32> randoms, creates;
    std::vector<std::array<f32, 4>> rows;
    void SetUp() override {
        CombatTest::SetUp();
        // The part and parameter fakes only log their call. The random, create and place fakes log
        // it too, so an empty calls list also proves that nothing was drawn.
        std::vector<GuestFunctionRecord> extra;
        extra.push_back({k_param, 4, fake, "parameter"});
        extra.push_back({k_part, 4, fake, "part"});
        extra.push_back({k_random, 4, fake_random, "random"});
        extra.push_back({k_own_create, 4, fake_create, "create"});
        extra.push_back({k_place, 4, fake_place, "place"});
        install(0, extra);
        // The burst creates its objects through the combat object's vtable, so this entry is what
        // leads those calls to fake_create.
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        FighterCombat::vtable.set(ctx(), k_combat_a, k_combat_vt);
        st<u32>(ctx(), k_obj + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        GameMode::owner.set(ctx(), k_mode, k_combat_a);
        // Twelve u16 ids, 300 to 311, so a part id shows which index was drawn: 301 means index 1.
        for (u32 k = 0; k < 12; ++k) st<u16>(ctx(), 0x004B8EB0 + 2 * k, 300 + k);
        // Writes the words 0x60, 0x64, 0x68 and 0x6C. The loop ends just before 0x004B4070, the
        // duration that the test sets itself.
        for (u32 k = 0; k < 16; k += 4) st<u32>(ctx(), 0x004B4060 + k, 0x60 + k);
    }
    static StatusBurstTest* me() { return static_cast<StatusBurstTest*>(current()); }
    // An exhausted queue answers 0, which stands for a failed create or a draw of 0.
    static u32 next(std::deque<u32>& q) {
        u32 v = q.empty() ? 0 : q.front();
        if (!q.empty()) q.pop_front();
        return v;
    }
    static void fake_random(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, next(me()->randoms));
    }
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, next(me()->creates));
    }
    static void fake_place(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 m = arg<1>(ctx);
        // Copied during the call, because the log holds only the matrix address and not its
        // contents.
        me()->rows.push_back({ld_f(ctx, m + 48), ld_f(ctx, m + 52), ld_f(ctx, m + 56), ld_f(ctx, m + 60)});
    }
};

TEST_F(StatusBurstTest, CodeDurationAndDraws) {
    const u32 gauge = k_fighter_a + 34736;
    st_f(ctx(), 0x004B4070, 5.0f);
    call(ctx(), func_00339120, 0u, k_mode, k_fighter_a, 2u);
    EXPECT_TRUE(calls.empty());

    creates = {0, k_obj, 0, 0};
    // Pass one uses 25. Pass two uses 0xFFFFFFFF for its part and the next three for the offset,
    // as its create succeeds. Passes three and four use 1 and 2.
    randoms = {25, 0xFFFFFFFFu, 0x40000000u, 0x80000000u, 0xC0000000u, 1, 2};
    // The upper half of the code is ignored: 0x10001 acts as code 1.
    call(ctx(), func_00339120, 0u, k_mode, k_fighter_a, 0x10001u);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, gauge, 2u), 1u);
    // The last word of the vector filled in SetUp, 0x60 + 12, shows that the copy reached its end.
    EXPECT_EQ(ld<u32>(ctx(), k_fighter_a + 34656 + 12), 0x6Cu);
    auto parts = calls_to(k_part);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].a[1], 301u);  // 25 mod 12
    EXPECT_EQ(parts[1].a[1], 303u);  // 0xFFFFFFFF mod 12, unsigned
    EXPECT_EQ(parts[2].a[1], 301u);  // after the object's three draws
    EXPECT_EQ(parts[3].a[1], 302u);
    auto cr = calls_to(k_own_create);
    EXPECT_EQ(cr[1].a[1], 170u);
    EXPECT_EQ(cr[1].a[4], k_battle + 564);
    auto p = calls_to(k_param);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(ld_f(ctx(), p[0].a[2]), 3.0f);
    EXPECT_EQ(ld_f(ctx(), p[1].a[2]), 5.0f);
    ASSERT_EQ(rows.size(), 1u);
    // Each draw maps from 0..2^32 to -1.0..1.0. The third, 0xC0000000, is 0.75 of the range and
    // gives x = 0.5; the first, 0x40000000, gives z = -0.5.
    EXPECT_EQ(rows[0], (std::array<f32, 4>{0.5f, 0.0f, -0.5f, 1.0f}));

    // A duration of 0.0: no status and no vector, the four effects all the same.
    st_f(ctx(), 0x004B4070, 0.0f);
    // Cleared because the first burst left 0x6C here, which would hide whether this one writes the
    // vector.
    st<u32>(ctx(), k_fighter_a + 34656 + 12, 0);
    calls.clear();
    call(ctx(), func_00339120, 0u, k_mode, k_fighter_a, 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_fighter_a + 34656 + 12), 0u);
    EXPECT_EQ(calls_to(k_part).size(), 4u);
}

}  // namespace
}  // namespace modes_d_test
