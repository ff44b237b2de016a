// The Japanese release's record object set: the element classes at its own addresses and tables,
// and the value and update passes over its 32-byte main elements with their companions.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00199C90, 0x00199C90, 0x0019AE50);
GUEST_DECLARE2(func_00199BB0, 0x00199BB0, 0x0019AD70);
GUEST_DECLARE2(func_00199A60, 0x00199A60, 0x0019AC20);
GUEST_DECLARE2(func_001997E0, 0x001997E0, 0x0019A9A0);
GUEST_DECLARE2(func_00199D20, 0x00199D20, 0x0019AEE0);
GUEST_DECLARE2(func_00199C00, 0x00199C00, 0x0019ADC0);
GUEST_DECLARE2(func_00199B10, 0x00199B10, 0x0019ACD0);
GUEST_DECLARE2(func_001999C0, 0x001999C0, 0x0019AB80);
GUEST_DECLARE2(func_00199630, 0x00199630, 0x0019A7F0);
}  // namespace guest

namespace rr_test {
namespace {

constexpr u32 t_companion = 11;
// The Japanese tables of the element classes: base, linked, overlay, animated, model, placed.
constexpr u32 jp_base = 0x004D3BB0, jp_linked = 0x004D3BF0, jp_overlay = 0x004D3BD0, jp_animated = 0x004D3B40,
              jp_model = 0x004D3B60, jp_placed = 0x004D3B80;

class RecordSetJp : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        set = new_set();  // the set's own fields only: its constructor is the European one here
        use_japanese();
    }
    // Main elements 32 bytes apart, each with its visual; those marked get a companion.
    void mains(std::initializer_list<bool> companions, u16 display) {
        u32 n = (u32)companions.size(), array = mem(32 * n), i = 0;
        for (bool with : companions) {
            u32 e = array + 32 * i++;
            RecordElement::animated_visual.set(ctx(), e, object(1024, 276, t_animated));
            RecordElement::display.set(ctx(), e, display);
            if (with) st<u32>(ctx(), e + 24, object(624, 16, t_companion));
        }
        RecordSet::animated.set(ctx(), set, array);
        RecordSet::count_animated.set(ctx(), set, (u16)n);
    }
    u32 element(u32 i) { return RecordSet::animated.get(ctx(), set) + 32 * i; }
    u32 set = 0;
};

TEST_F(RecordSetJp, ElementClassesUseTheJapaneseTables) {
    struct Ctor {
        GuestFunction ctor;
        u32 vtable;
    } ctors[] = {{func_00199C90, jp_linked}, {func_00199BB0, jp_model}, {func_00199A60, jp_placed}, {func_001997E0, jp_overlay}};
    for (const Ctor& c : ctors) {
        u32 e = mem(48);
        EXPECT_EQ(run(ctx(), c.ctor, e), e);
        EXPECT_EQ(RecordElement::vtable.get(ctx(), e), c.vtable);
    }
    const u32 tables[][2] = {{jp_base, 1}, {jp_linked, 2}, {jp_overlay, 3}, {jp_animated, 4}, {jp_model, 5}, {jp_placed, 6}};
    for (const auto& t : tables) st<u32>(ctx(), t[0] + 12, slot_fn(t[1], 12));
    struct Dtor {
        GuestFunction dtor;
        std::vector<u32> releases;
    } dtors[] = {{func_00199D20, {1}},    {func_00199C00, {2, 1}}, {func_00199B10, {2, 1}},
                 {func_001999C0, {2, 1}}, {func_00199630, {3, 2, 1}}};
    for (const Dtor& d : dtors) {
        g_calls.clear();
        g_freed.clear();
        u32 e = mem(48);
        EXPECT_EQ(run(ctx(), d.dtor, e, 1u), e);
        std::vector<u32> got;
        for (const Call& call : g_calls)
            if ((call.address & 0xFF) == 12 && call.address >= k_slot_fns) got.push_back((call.address - k_slot_fns) >> 8);
        EXPECT_EQ(got, d.releases);
        EXPECT_EQ(RecordElement::vtable.get(ctx(), e), jp_base);
        EXPECT_EQ(g_freed, std::vector<u32>{e});
    }
}

// The value pass hands each main element's value to its companion right after its visual; a
// kind-3 element takes the set's second owner when there is one, the pass's value otherwise.
TEST_F(RecordSetJp, ValuePassDrivesTheCompanionsBesideTheMainVisuals) {
    struct Case {
        u16 display;
        u32 owner2, want;
    } cases[] = {{0, 0x00DA0000, 0x00DB0000}, {3, 0, 0x00DB0000}, {3, 0x00DA0000, 0x00DA0000}};
    for (const Case& c : cases) {
        SetUp();
        mains({true, false, true}, c.display);
        RecordSet::owner2.set(ctx(), set, c.owner2);
        g_calls.clear();
        run(ctx(), func_001957E0, set, 0x00DB0000u);
        EXPECT_EQ(order_of({slot_fn(t_animated, 24), slot_fn(t_companion, 112), slot_fn(t_animated, 144)}),
                  (std::vector<u32>{0, 1, 2, 0, 2, 0, 1, 2}));
        auto visual = calls_to(slot_fn(t_animated, 24)), companion = calls_to(slot_fn(t_companion, 112));
        ASSERT_EQ(companion.size(), 2u);
        EXPECT_EQ(visual[0].a[0], RecordElement::animated_visual.get(ctx(), element(0)));
        EXPECT_EQ(visual[1].a[0], RecordElement::animated_visual.get(ctx(), element(1)));
        EXPECT_EQ(companion[0].a[0], ld<u32>(ctx(), element(0) + 24));
        EXPECT_EQ(companion[1].a[0], ld<u32>(ctx(), element(2) + 24));
        for (const Call& call : visual) EXPECT_EQ(call.a[1], c.want);
        for (const Call& call : companion) EXPECT_EQ(call.a[1], c.want);
        // Neither light flag: the Japanese default light.
        for (const Call& call : calls_to(slot_fn(t_animated, 144))) EXPECT_EQ(call.a[1], 0x0052BD90u);
    }
}

// The update pass: light, value, companion value, frame value, then the companion's angles by the
// set's frame value. The angle advance is a copy of another area's function that the Japanese
// program does not have yet: an element without a companion gets neither step, one with a
// companion ends at that call.
TEST_F(RecordSetJp, UpdatePassAdvancesTheCompanions) {
    mains({false}, 0);
    g_calls.clear();
    run(ctx(), func_00195B00, set, 0x00DB0000u);
    EXPECT_EQ(order_of({slot_fn(t_animated, 140), slot_fn(t_animated, 20), slot_fn(t_companion, 132), slot_fn(t_animated, 132)}),
              (std::vector<u32>{0, 1, 3}));
    EXPECT_EQ(calls_to(slot_fn(t_animated, 140)).at(0).a[1], 0x0052BD90u);
    mains({true}, 0);
    EXPECT_DEATH(run(ctx(), func_00195B00, set, 0x00DB0000u), "call to 00235250, which is not a known function");
}

}  // namespace
}  // namespace rr_test
