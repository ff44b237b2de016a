// Element switch sets: selection among the three elements by their draw states, readiness, stop
// with the frame stamp, show under a parent, release, and the build that skips an element the
// heap did not give.
#include <algorithm>

#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
GUEST_DECLARE2(func_00161A10, 0x00161A10, 0x00162610);
GUEST_DECLARE2(func_001611A0, 0x001611A0, 0x00161DA0);
GUEST_DECLARE2(func_00161100, 0x00161100, 0x00161D00);
GUEST_DECLARE2(func_00161350, 0x00161350, 0x00161F50);
GUEST_DECLARE2(func_00161440, 0x00161440, 0x00162040);
GUEST_DECLARE2(func_00161590, 0x00161590, 0x00162190);
GUEST_DECLARE2(func_00161820, 0x00161820, 0x00162420);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_set = 0x00600000, k_elements = 0x00610000, k_records = 0x00620000;

// The draw state of a RootObject part is its word +0, as the fake of the state query answers.
void fake_state(GuestContext* ctx, u32) {
    record(ctx, 0x001419B0);
    ret(ctx, ld<u32>(ctx, arg<0>(ctx)));
}
u32 g_fail_after;  // allocations that succeed before the heap has none
void fake_heap(GuestContext* ctx, u32) {
    g_calls.push_back({0x00100670, {arg<0>(ctx)}, 0, {}});
    if (g_fail_after == 0) return ret(ctx, 0);
    --g_fail_after;
    u32 block = g_heap;
    g_heap += (arg<0>(ctx) + 15) & ~15u;
    ret(ctx, block);
}

bool switch_idle(u32 s) { return s == 0 || s == 3; }

class SwitchTest : public ElementTest {
protected:
    void SetUp() override {
        extra = {{0x001419B0, 4, fake_state, "func_001419B0"}, {0x00100670, 4, fake_heap, "func_00100670"}};
        for (u32 a : {0x00240AE0u, 0x00240930u, 0x00240980u, 0x002A25B0u}) extra.push_back({a, 4, node_fake(a), "fake"});
        ElementTest::SetUp();
        clear(k_set, 208);
        call(ctx(), func_00161A10, 0, k_set);
    }
    static GuestFunction node_fake(u32 a) {
        switch (a) {
        case 0x00240AE0: return fake<0x00240AE0>;
        case 0x00240930: return fake<0x00240930>;
        case 0x00240980: return fake<0x00240980>;
        default: return fake<0x002A25B0>;
        }
    }
    // Element i (when `present`) with draw state s; its vtable is the fake methods of 2 + i.
    void element(u32 i, bool present, u32 s) {
        u32 e = k_elements + 0x1000 * i;
        st<u32>(ctx(), k_set + 192 + 4 * i, present ? e : 0);
        clear(e, 0x300);
        ElementList::root.set(ctx(), e, e + 0x200);
        RootObject::state.set(ctx(), e + 0x200, s);
        LayeredModel::vtable.set(ctx(), e, vtable(2 + i));
    }
    // The slot offsets called on element i, in order.
    std::vector<u32> slots(u32 i) {
        std::vector<u32> out;
        for (const Call& c : calls_to(k_methods + 4 * (2 + i))) out.push_back(c.a[1]);
        return out;
    }
};

TEST_F(SwitchTest, SelectStartsTheIdleChosenElementAndStopsTheRunningOthers) {
    struct Case {
        u32 states[3];
        bool present[3];
        u32 k, set_state;
        u32 started;  // element index started, 3 = none
        std::vector<u32> stopped;
        u32 set_after;
    };
    const Case cases[] = {
        {{0, 1, 1}, {true, true, true}, 0, 0, 0, {1, 2}, 1},
        {{3, 1, 2}, {true, true, true}, 1, 3, 3, {}, 1},   // the chosen one runs already: nothing starts
        {{1, 1, 0}, {true, true, true}, 3, 1, 3, {0, 1}, 1},  // k >= 3: every running element stops
        {{0, 0, 0}, {false, false, false}, 0, 2, 3, {}, 2},   // an empty set that is not idle stays
        {{0, 0, 0}, {false, false, false}, 0, 0, 3, {}, 1},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        for (u32 i = 0; i < 3; ++i) element(i, c.present[i], c.states[i]);
        RootObject::state.set(ctx(), k_set, c.set_state);
        RootObject::hidden.set(ctx(), k_set, 1);
        call(ctx(), func_001611A0, 0, k_set, c.k | 0x10000u, 0x55u);
        for (u32 i = 0; i < 3; ++i) {
            std::vector<u32> want;
            if (i == c.started) want.push_back(c.k == i ? 0x55u : 0u);
            if (std::find(c.stopped.begin(), c.stopped.end(), i) != c.stopped.end()) want.push_back(0x55u);
            EXPECT_EQ(slots(i), want) << i;
        }
        if (c.started < 3) {
            const Call start = calls_to(k_methods + 4 * (2 + c.started))[0];
            EXPECT_EQ(start.a[2], k_set + 32);  // under the set's node
        }
        EXPECT_EQ(RootObject::state.get(ctx(), k_set), c.set_after);
        EXPECT_EQ(RootObject::hidden.get(ctx(), k_set), c.set_after != c.set_state || switch_idle(c.set_state) ? 0 : 1);
    }
}

TEST_F(SwitchTest, ReadyStopShowAndRelease) {
    element(0, true, 1);
    element(1, false, 0);
    element(2, true, 0);
    RootObject::state.set(ctx(), k_set, 1);
    EXPECT_EQ(call(ctx(), func_00161100, 0, k_set), 0u);  // the set is running
    RootObject::state.set(ctx(), k_set, 3);
    g_returns[k_methods + 8] = 1;
    g_returns[k_methods + 16] = 1;
    EXPECT_EQ(call(ctx(), func_00161100, 0, k_set), 1u);
    g_returns[k_methods + 16] = 0;
    EXPECT_EQ(call(ctx(), func_00161100, 0, k_set), 0u);

    // show twice: the node moves from the default parent to the given one.
    g_calls.clear();
    call(ctx(), func_00161440, 0, k_set, 2u, 0x55u, 0u);
    EXPECT_EQ(ElementSwitchSet::parent.get(ctx(), k_set), 0x00539670u);
    call(ctx(), func_00161440, 0, k_set, 2u, 0x55u, 0x00650000u);
    ASSERT_EQ(calls_to(0x00240930).size(), 1u);
    EXPECT_EQ(calls_to(0x00240930)[0].a[0], 0x00539670u);
    EXPECT_EQ(calls_to(0x00240980)[1].a[0], 0x00650000u);

    // stop: the running element stops, a running set is stamped with the frame counter.
    SystemObject::frame_counter.set(ctx(), k_system, 77);
    for (u32 s : {1u, 3u}) {
        g_calls.clear();
        RootObject::state.set(ctx(), k_set, s);
        RootObject::stamp.set(ctx(), k_set, 5);
        ElementSwitchSet::parent.set(ctx(), k_set, 0x00650000);
        call(ctx(), func_00161350, 0, k_set, 0x66u);
        EXPECT_EQ(slots(0), (std::vector<u32>{0x66u}));
        EXPECT_EQ(RootObject::state.get(ctx(), k_set), s == 1 ? 2u : 3u);
        EXPECT_EQ(RootObject::stamp.get(ctx(), k_set), s == 1 ? 77 : 5);
        EXPECT_EQ(ElementSwitchSet::parent.get(ctx(), k_set), 0u);
    }

    // release: each present element deletes itself; all slots and the parent cleared.
    element(0, false, 0);
    element(1, true, 0);
    element(2, false, 0);
    ElementSwitchSet::parent.set(ctx(), k_set, 0x00650000);
    g_calls.clear();
    call(ctx(), func_00161590, 0, k_set);
    EXPECT_EQ(calls_to(k_methods + 12).size(), 1u);
    EXPECT_EQ(calls_to(k_methods + 12)[0].a[1], 1u);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), k_set + 192 + 4 * i), 0u);
}

TEST_F(SwitchTest, BuildSkipsTheRecordsWithoutDataAndTheElementsTheHeapRefused) {
    st<u32>(ctx(), k_records, 0x00660000);
    st<u32>(ctx(), k_records + 4, 0);
    st<u32>(ctx(), k_records + 8, 0x00670000);
    for (u32 s = 0; s < 0x80; s += 4) st<u32>(ctx(), 0x004CD2E0 + s, k_methods + 4 * 9);  // the class's vtable
    g_fail_after = 1;  // the second element finds no block
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), k_set + 192 + 4 * i, 0xDEAD);
    call(ctx(), func_00161820, 0, k_set, k_records, 1u, 2u, 3u);
    u32 e = ld<u32>(ctx(), k_set + 192);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_set + 196), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_set + 200), 0u);
    EXPECT_EQ(calls_to(0x00100670).size(), 2u);
    EXPECT_EQ(LayeredModel::vtable.get(ctx(), e), 0x004CD2E0u);
    EXPECT_EQ(ElementList::root.get(ctx(), e), e + 2236);
    EXPECT_EQ(RootObject::vtable.get(ctx(), e + 2236), 0x004CD35Cu);
    for (u32 l : {448u, 1040u, 1632u}) EXPECT_EQ(MaterialGroup::vtable.get(ctx(), e + l), 0x004CD380u);
    // Slot +100 builds the element from its record with the build's arguments and 1.
    const std::vector<Call> builds = calls_to(k_methods + 4 * 9);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].a[0], e);
    EXPECT_EQ(builds[0].a[1], 0x00660000u);
    EXPECT_EQ(builds[0].a[4], 3u);
    EXPECT_EQ(builds[0].a[5], 1u);
}

}  // namespace
