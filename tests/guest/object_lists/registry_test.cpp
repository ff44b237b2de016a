// The object registry and the pool owners: handles and their serial, routing by the owner's list
// and by category over a synthetic id range table, range requests and object lists, attach and
// release of the owners.
#include "guest/object_lists/object_lists.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00170D00);
GUEST_DECLARE_EU(func_0016F410);
GUEST_DECLARE_EU(func_00170270);
GUEST_DECLARE_EU(func_0016F600);
GUEST_DECLARE_EU(func_0016F6B0);
GUEST_DECLARE_EU(func_0016FA10);
GUEST_DECLARE_EU(func_0016FA60);
GUEST_DECLARE_EU(func_00170010);
GUEST_DECLARE_EU(func_0016FE30);
GUEST_DECLARE_EU(func_0016FAC0);
GUEST_DECLARE_EU(func_0016FD90);
GUEST_DECLARE_EU(func_0016FF70);
GUEST_DECLARE_EU(func_00170450);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// Recording tables 1..12 for the pools of the twelve slots; table 13 for the owners' parents.
constexpr u32 k_pool_table = 1;

class Registry : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x0013A040u, 0x00240AE0u, 0x001F1620u, 0x00171FD0u, 0x00139F30u})
            fake(a, recording_fake);
        // The pools' main vtable as the disc has it: recording slots.
        class_slots(CategoryPool::vt_main.eu, k_pool_table);
        run(ctx(), func_00170D00);
        owner = mem(PoolOwner::size);
    }
    // A pool of the given category in registry slot i, made by hand.
    u32 pool_in_slot(u32 i, u32 category, u32 table) {
        u32 pool = mem(CategoryPool::size);
        CategoryPool::vtable.set(ctx(), pool, class_table(table));
        CategoryPool::category.set(ctx(), pool, category);
        st<u32>(ctx(), ObjectRegistry::slots.eu + 4 * i, pool);
        return pool;
    }
    void give(u32 handle) {
        u16 n = PoolOwner::count.get(ctx(), owner);
        st<u16>(ctx(), owner + PoolOwner::handles + 2 * n, (u16)handle);
        PoolOwner::count.set(ctx(), owner, (u16)(n + 1));
    }
    void range(u32 category, u16 low, u16 high) {
        u32 rec = IdRangeRecord::table.eu + IdRangeRecord::size * category;
        IdRangeRecord::low.set(ctx(), rec, low);
        IdRangeRecord::high.set(ctx(), rec, high);
    }
    u32 owner = 0;
};

TEST_F(Registry, HandlesCarryTheSlotAndASerialThatWrapsTo16) {
    EXPECT_EQ(run(ctx(), func_00170820, 100u, 8u, 0u, 1u), 0x0010u);
    EXPECT_EQ(run(ctx(), func_00170820, 102u, 4u, 0u, 0u), 0x0021u);
    u32 pool = ld<u32>(ctx(), ObjectRegistry::slots.eu);
    ASSERT_NE(pool, 0u);
    EXPECT_EQ(CategoryPool::vtable.get(ctx(), pool), CategoryPool::vt_main.eu);
    EXPECT_EQ(CategoryPool::category.get(ctx(), pool), 105u);
    EXPECT_EQ(calls_to(0x0013A040)[0].a[1], 1536u);
    auto start = calls_to(slot_fn(k_pool_table, CategoryPool::slot_start));
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0].a[0], pool);
    EXPECT_EQ((std::vector<u32>{start[0].a[1], start[0].a[2], start[0].a[3], start[0].a[4]}),
              (std::vector<u32>{100, 8, 0, 1}));

    // Slot 1 stays taken; slot 0 is freed after each registration: serials 48 .. 0xFFF0, then 16.
    u32 last = 0;
    for (u32 n = 3; n <= 4096; ++n) {
        st<u32>(ctx(), ObjectRegistry::slots.eu, 0);
        last = run(ctx(), func_00170820, 1u, 1u, 0u, 0u);
        ASSERT_NE(last & 0xFFF0, 0u);
        if (n == 4095) {
            EXPECT_EQ(last, 0xFFF0u);
        }
    }
    EXPECT_EQ(last, 0x0010u);
}

TEST_F(Registry, AFullRegistryOrAnEmptyHeapGivesNoHandle) {
    g_fail_bytes = CategoryPool::size;
    EXPECT_EQ(run(ctx(), func_00170820, 1u, 1u, 0u, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), ObjectRegistry::slots.eu), 0u);
    g_fail_bytes = 0;
    for (u32 i = 0; i < 12; ++i) EXPECT_NE(run(ctx(), func_00170820, 1u, 1u, 0u, 0u), 0u);
    u16 counter = ld<u16>(ctx(), ObjectRegistry::handle_counter);
    size_t allocations = count_of(0x00100670);
    EXPECT_EQ(run(ctx(), func_00170820, 1u, 1u, 0u, 0u), 0u);
    EXPECT_EQ(ld<u16>(ctx(), ObjectRegistry::handle_counter), counter);
    EXPECT_EQ(count_of(0x00100670), allocations);
}

TEST_F(Registry, RequestsAskTheOwnersPoolsThenEveryPoolOfTheCategory) {
    range(0, 10, 19);
    range(1, 20, 29);
    range(2, 0, 50);  // empty: skipped by the search
    u32 a = pool_in_slot(2, 1, 2), b = pool_in_slot(5, 0, 3), c = pool_in_slot(7, 0, 4);
    (void)a;
    (void)b;
    (void)c;
    g_result[slot_fn(4, CategoryPool::slot_takes)] = 1;  // pool c takes what it is asked
    g_result[slot_fn(4, CategoryPool::slot_request)] = 0xC0C0;
    g_result[slot_fn(2, CategoryPool::slot_takes)] = 1;
    g_result[slot_fn(2, CategoryPool::slot_request)] = 0xA0A0;

    struct Case {
        u32 id;
        bool owns_a;
        u32 result;
        u32 asked_b;
    };
    // Id 12 has category 0: b refuses, c takes it. With the owner holding a (category 1), a is
    // asked first whatever its category. Id 60 has no category (105): no pool of that category.
    const Case cases[] = {{12, false, 0xC0C0, 1}, {12, true, 0xA0A0, 0}, {60, false, 0, 0}, {0, false, 0, 0}};
    for (const Case& k : cases) {
        g_calls.clear();
        PoolOwner::count.set(ctx(), owner, 0);
        if (k.owns_a) give(0x0032);
        EXPECT_EQ(run(ctx(), func_0016F410, owner, k.id, 7u, 8u, 0u), k.result) << k.id;
        EXPECT_EQ(count_of(slot_fn(3, CategoryPool::slot_takes)), k.asked_b) << k.id;
        for (const Call& r : g_calls) {
            if (r.address == slot_fn(4, CategoryPool::slot_request) || r.address == slot_fn(2, CategoryPool::slot_request)) {
                EXPECT_EQ((std::vector<u32>{r.a[1], r.a[2], r.a[3], r.a[4]}), (std::vector<u32>{k.id, 7, 8, owner}));
            }
        }
    }

    // Ids 1 to 98 ignore the owner's list; 99 goes to its first pool without asking.
    PoolOwner::count.set(ctx(), owner, 0);
    give(0x0032);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_00170270, owner, 12u, 0u, 0u, 0u), 0xC0C0u);
    EXPECT_EQ(count_of(slot_fn(2, CategoryPool::slot_takes)), 0u);
    range(3, 90, 120);
    pool_in_slot(8, 3, 5);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_00170270, owner, 99u, 0u, 0u, 0u), 0xA0A0u);
    EXPECT_EQ(count_of(slot_fn(2, CategoryPool::slot_takes)), 0u);
    EXPECT_EQ(count_of(slot_fn(5, CategoryPool::slot_request)), 0u);

    EXPECT_EQ(run(ctx(), func_0016F600, owner, 5u), 1u);
    EXPECT_EQ(run(ctx(), func_0016FA60, owner, 1u), a);
    EXPECT_EQ(run(ctx(), func_0016FA60, owner, 0u), 0u);
    PoolOwner::count.set(ctx(), owner, 0);
    EXPECT_EQ(run(ctx(), func_0016F600, owner, 5u), 0u);
}

TEST_F(Registry, RangeRequestsAndObjectListsGoToTheFirstPoolWhoseRangeHoldsTheId) {
    range(4, 30, 33);
    range(5, 40, 39);  // high below low: the one id 40
    pool_in_slot(0, 4, 2);
    pool_in_slot(1, 5, 3);
    pool_in_slot(2, 105, 4);  // never started: the range {0}
    give(0x0010);
    give(0x0021);
    give(0x0032);
    struct Case {
        u32 id, table;
    };
    for (const Case& k : {Case{30, 2}, Case{33, 2}, Case{34, 0}, Case{40, 3}, Case{41, 0}, Case{0, 4}}) {
        g_calls.clear();
        run(ctx(), func_0016F6B0, owner, k.id, 9u);
        for (u32 t = 2; t <= 4; ++t)
            EXPECT_EQ(count_of(slot_fn(t, CategoryPool::slot_range)), t == k.table ? 1u : 0u) << k.id;
    }

    // An object list of 710 pairs and its 0 is dispatched whole; 711 ids without a 0 are not.
    u32 run_at = mem(4 * 712);
    for (u32 k = 0; k < 710; ++k) {
        st<u16>(ctx(), run_at + 4 * k, (u16)(30 + k % 4));
        st<u16>(ctx(), run_at + 4 * k + 2, (u16)k);
    }
    g_calls.clear();
    run(ctx(), func_0016FA10, owner, run_at);
    auto sent = calls_to(slot_fn(2, CategoryPool::slot_range));
    ASSERT_EQ(sent.size(), 710u);
    EXPECT_EQ(sent[709].a[1], 30u + 709 % 4);
    EXPECT_EQ(sent[709].a[2], 709u);
    st<u16>(ctx(), run_at + 4 * 710, 31);
    g_calls.clear();
    run(ctx(), func_0016FA10, owner, run_at);
    EXPECT_EQ(g_calls.size(), 0u);
}

TEST_F(Registry, TheBatchTakesThePadCallbackOutAndPutsItBackInFront) {
    u32 device = mem(256), vblank = mem(256);
    g_result[0x002A44B0] = device;
    st<u32>(ctx(), 0x00500210, vblank);
    u32 callbacks = mem(32);
    st<u32>(ctx(), vblank + 164, callbacks);  // the dispatcher's word +164: its callback array
    u32 empty = mem(4);
    for (u32 in_list : {1u, 0u}) {
        g_calls.clear();
        g_result[0x002AADE0] = in_list;
        run(ctx(), func_0016FA10, owner, empty);
        EXPECT_EQ(calls_to(0x002AADE0)[0].a[0], callbacks);
        EXPECT_EQ(calls_to(0x002AADE0)[0].a[1], device + 148);
        EXPECT_EQ(count_of(0x002A8FB0), in_list);
        auto back = calls_to(0x002A9030);
        ASSERT_EQ(back.size(), in_list);
        if (in_list) {
            EXPECT_EQ((std::vector<u32>{back[0].a[0], back[0].a[1], back[0].a[2]}),
                      (std::vector<u32>{vblank, device + 148, 0}));
        }
    }
}

TEST_F(Registry, OwnersAppendTwelveHandlesAttachTheirPoolsAndReleaseThem) {
    range(6, 1, 5);
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(run(ctx(), func_00170010, owner, 6u, 1u, 0u, 0u), 0x10u * (i + 1) | i);
    EXPECT_EQ(PoolOwner::count.get(ctx(), owner), 12);
    // A thirteenth would be written past the list: refused, nothing registered.
    u32 next_word = ld<u32>(ctx(), owner + PoolOwner::size);
    EXPECT_EQ(run(ctx(), func_00170010, owner, 6u, 1u, 0u, 0u), 0u);
    EXPECT_EQ(PoolOwner::count.get(ctx(), owner), 12);
    EXPECT_EQ(ld<u32>(ctx(), owner + PoolOwner::size), next_word);

    // Attach: under the default owner when no parent is given; byte 128 + 4 * slot; modes by category.
    CategoryPool::category.set(ctx(), ld<u32>(ctx(), ObjectRegistry::slots.eu + 4 * 3), 99);
    CategoryPool::category.set(ctx(), ld<u32>(ctx(), ObjectRegistry::slots.eu + 4 * 4), 98);
    class_slots(0x00005F00, 13);
    st<u32>(ctx(), default_draw_owner.eu + 12, 0x00005F00);
    PoolOwner::vtable.set(ctx(), owner, class_table(14));
    g_calls.clear();
    run(ctx(), func_0016FE30, owner, 0x00ABC000u, 0u);
    EXPECT_EQ(count_of(slot_fn(14, PoolOwner::slot_detach)), 0u);
    auto add = calls_to(slot_fn(13, PoolOwner::slot_add_child));
    ASSERT_EQ(add.size(), 1u);
    EXPECT_EQ(add[0].a[0], default_draw_owner.eu);
    EXPECT_EQ(add[0].a[1], owner);
    auto attach = calls_to(slot_fn(k_pool_table, CategoryPool::slot_attach));
    ASSERT_EQ(attach.size(), 12u);
    EXPECT_EQ(attach[3].a[1], 140u);
    EXPECT_EQ(attach[3].a[2], 3u);
    EXPECT_EQ(attach[4].a[2], 2u);
    EXPECT_EQ(attach[5].a[2], 0u);
    EXPECT_EQ(attach[11].a[1], 172u);
    EXPECT_EQ(attach[0].a[3], 0x00ABC000u);
    EXPECT_EQ(attach[0].a[4], owner);
    u32 other = mem(PoolOwner::size);
    PoolOwner::vtable.set(ctx(), other, 0x00005F00);
    PoolOwner::parent.set(ctx(), owner, other);
    run(ctx(), func_0016FE30, owner, 0u, other);
    EXPECT_EQ(count_of(slot_fn(14, PoolOwner::slot_detach)), 1u);

    // Questions: every pool answers slot +140 with 0 (the recorder's default), none +124.
    EXPECT_EQ(run(ctx(), func_0016FD90, owner), 0u);
    EXPECT_EQ(run(ctx(), func_0016FF70, owner), 0u);
    // Its last steps entered through the table return $v0 as they find it, asking no pool.
    g_result[slot_fn(k_pool_table, CategoryPool::slot_any)] = 1;
    for (u32 at : {0x8Cu, 0x94u}) {
        fake(0x0016FF70 + at, func_0016FF70, 0);
        set_reg(ctx(), V0, 7);
        g_calls.clear();
        EXPECT_EQ(call_ptr(ctx(), 0x0016FF70 + at, 0x00100008u, owner), 7u) << at;
        EXPECT_EQ(count_of(slot_fn(k_pool_table, CategoryPool::slot_any)), 0u) << at;
    }
    g_result[slot_fn(k_pool_table, CategoryPool::slot_any)] = 0;
    g_result[slot_fn(k_pool_table, CategoryPool::slot_all)] = 1;
    EXPECT_EQ(run(ctx(), func_0016FD90, owner), 1u);
    g_result[slot_fn(k_pool_table, CategoryPool::slot_range)] = 0x5151;
    EXPECT_EQ(run(ctx(), func_00170450, owner, 33u, 4u), 0x5151u);
    EXPECT_EQ(calls_to(slot_fn(k_pool_table, CategoryPool::slot_range)).back().a[2], 4u);

    // Release: slot +44 with 1 on each, slots and entries 0, the count kept, out of the parent.
    u32 parent = mem(64), before = mem(64);
    PoolOwner::parent.set(ctx(), owner, parent);
    PoolOwner::child.set(ctx(), parent, before);
    PoolOwner::next.set(ctx(), before, owner);
    PoolOwner::next.set(ctx(), owner, 0);
    g_calls.clear();
    run(ctx(), func_0016FAC0, owner);
    EXPECT_EQ(count_of(slot_fn(k_pool_table, CategoryPool::slot_release)), 12u);
    EXPECT_EQ(calls_to(slot_fn(k_pool_table, CategoryPool::slot_release))[0].a[1], 1u);
    for (u32 i = 0; i < 12; ++i) {
        EXPECT_EQ(ld<u32>(ctx(), ObjectRegistry::slots.eu + 4 * i), 0u);
        EXPECT_EQ(ld<u16>(ctx(), owner + PoolOwner::handles + 2 * i), 0u);
    }
    EXPECT_EQ(PoolOwner::count.get(ctx(), owner), 12);
    EXPECT_EQ(PoolOwner::next.get(ctx(), before), 0u);
    EXPECT_EQ(PoolOwner::parent.get(ctx(), owner), 0u);
    g_calls.clear();
    run(ctx(), func_0016FAC0, owner);
    EXPECT_EQ(count_of(slot_fn(k_pool_table, CategoryPool::slot_release)), 0u);
    EXPECT_EQ(run(ctx(), func_0016FD90, owner), 1u);
}

}  // namespace
