// The category pool: its groups filled by the object-list builder from a fake factory, handed out
// in turn, released when idle and stepped while busy; its start, loading and teardown over a fake
// ArchiveFile; the destructors of the pool's records and of the factory root.
#include <algorithm>

#include "guest/object_lists/object_lists.h"
#include "guest/root_object/root_object.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/object_lists/jp_pool_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00171070, 0x00171070, 0x00171C90);
GUEST_DECLARE_EU(func_00171390);
GUEST_DECLARE_EU(func_00171580);
GUEST_DECLARE_EU(func_00171620);
GUEST_DECLARE_EU(func_001714C0);
GUEST_DECLARE_EU(func_00170F30);
GUEST_DECLARE_EU(func_001700E0);
GUEST_DECLARE_EU(func_00170E80);
GUEST_DECLARE2(func_00170C10, 0x00170C10, 0x00171830);
GUEST_DECLARE_EU(func_0016FBD0);
GUEST_DECLARE2(func_00171FD0, 0x00171FD0, 0x00172CF0);
GUEST_DECLARE_EU(func_00171CF0);
GUEST_DECLARE2(func_00171A40, 0x00171A40, 0x00172710);
GUEST_DECLARE_EU(func_00171710);
GUEST_DECLARE2(func_00171A30, 0x00171A30, 0x00172650);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_object_table = 3;  // the factory's objects
constexpr u32 k_object_size = 400;
constexpr u32 k_archive_table = 5;
constexpr u32 k_archive_vtable = 0x00005800;
constexpr u32 k_root_table = 6;

// Busy answers of the objects by address (slot +96), and ready answers (slot +80).
std::map<u32, u32> g_busy, g_ready;
// The file reads still to poll before they finish.
u32 g_polls_left;

void object_slot(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 o = arg<0>(ctx);
    if (entry == slot_fn(k_object_table, PoolObject::slot_busy)) ret(ctx, g_busy[o]);
    if (entry == slot_fn(k_object_table, PoolObject::slot_ready)) ret(ctx, g_ready.count(o) ? g_ready[o] : 1u);
}

// The object factory: count objects of 400 bytes with recording table 3.
void fake_factory(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 count = arg<2>(ctx), first_out = arg<3>(ctx), size_out = arg<4>(ctx);
    u32 block = heap_take(count * k_object_size + 16) + 16;
    for (u32 i = 0; i < count; ++i) st<u32>(ctx, block + k_object_size * i + 144, class_table(k_object_table));
    st<u32>(ctx, first_out, block);
    st<u16>(ctx, size_out, (u16)k_object_size);
    ret(ctx, g_result.count(entry) ? g_result[entry] : 1u);
}

// The texture support record: its vtable at +28 is recording table 10.
void fake_support_constructor(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    st<u32>(ctx, arg<0>(ctx) + 28, class_table(10));
}

void archive_slot(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    if (entry == slot_fn(k_archive_table, 32)) ret(ctx, 0x300);
    if (entry == slot_fn(k_archive_table, 24)) ret(ctx, g_polls_left > 0 ? g_polls_left-- : 0u);
}
void fake_archive_constructor(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    st<u32>(ctx, arg<0>(ctx) + 16, k_archive_vtable);
}

class Pool : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        g_busy.clear();
        g_ready.clear();
        g_polls_left = 0;
        for (u32 a : {0x0013A040u, 0x00240AE0u, 0x002409D0u, 0x001F1620u, 0x00139F30u, 0x001F14C0u, 0x001F13E0u,
                      0x001F1300u, 0x001F1010u, 0x001F1230u, 0x0014F940u, 0x0014F8D0u, 0x0014F2D0u,
                      0x0014FCE0u, 0x0022AC70u, 0x0013A4F0u, 0x0013AA20u, 0x0013A470u, 0x00139AB0u, 0x00139590u})
            fake(a, recording_fake);
        fake(0x00368B90, fake_factory);
        fake(0x00157630, fake_archive_constructor);
        fake(0x0014FE60, fake_support_constructor);
        for (u32 off : {PoolObject::slot_busy, PoolObject::slot_ready}) fake(slot_fn(k_object_table, off), object_slot);
        for (u32 off : {24u, 32u}) fake(slot_fn(k_archive_table, off), archive_slot);
        class_slots(k_archive_vtable, k_archive_table);
        class_slots(PoolArray::vt_class.eu, 4);
        class_slots(ClockNode::vt_node, 7);
        class_slots(CategoryPool::vt_main.eu, 1);
        class_slots(PoolRoot::vt_main.eu, k_root_table);
        class_slots(0x004CD7D0, 8);  // the factory root's main vtable
        pool = mem(CategoryPool::size);
        CategoryPool::vtable.set(ctx(), pool, CategoryPool::vt_main.eu);
        st<u32>(ctx(), pool + CategoryPool::root + PoolObject::vtable, PoolRoot::vt_main.eu);
    }
    // A table of n free groups in the pool.
    void groups(u32 n) {
        u32 g = mem(PoolGroup::size * n);
        for (u32 j = 0; j < n; ++j) run(ctx(), func_001722E0, g + PoolGroup::size * j);
        CategoryPool::groups.set(ctx(), pool, g);
        CategoryPool::group_count.set(ctx(), pool, (u16)n);
    }
    u32 group(u32 j) { return CategoryPool::groups.get(ctx(), pool) + PoolGroup::size * j; }
    u32 object_of(u32 j, u32 i) { return pool_group_object(ctx(), group(j), i); }
    u32 pool = 0;
};

TEST_F(Pool, TheBuilderFillsTheFirstFreeGroupOnceAndBindsTextures) {
    groups(4);
    CategoryPool::pictures.set(ctx(), pool, 2);
    CategoryPool::textures.set(ctx(), pool, 0x00A00000);
    run(ctx(), func_00171070, pool, 12u, 3u);
    run(ctx(), func_00171070, pool, 12u, 5u);  // already present: nothing changes
    EXPECT_EQ(PoolGroup::type.get(ctx(), group(0)), 12);
    EXPECT_EQ(PoolGroup::count.get(ctx(), group(0)), 3);
    EXPECT_EQ(count_of(0x00368B90), 1u);
    u32 array = PoolGroup::array.get(ctx(), group(0));
    EXPECT_EQ(PoolArray::vtable.get(ctx(), array), PoolArray::vt_class.eu);
    EXPECT_EQ(PoolArray::element_size.get(ctx(), array), (s32)k_object_size);
    EXPECT_EQ(calls_to(slot_fn(k_object_table, PoolObject::slot_texture))[0].a[1], 0x00A00000u);
    run(ctx(), func_00171070, pool, 15u, 2u);
    auto textures = calls_to(slot_fn(k_object_table, PoolObject::slot_texture));
    ASSERT_EQ(textures.size(), 5u);
    EXPECT_EQ(textures[4].a[1], 0x00A00040u);
    EXPECT_EQ(calls_to(slot_fn(k_object_table, PoolObject::slot_package))[0].a[1], pool + 104);

    // A kind answer with a low byte: the objects attach to the pool instead.
    g_result[slot_fn(k_object_table, PoolObject::slot_kind)] = 0x101;
    run(ctx(), func_00171070, pool, 20u, 2u);
    EXPECT_EQ(count_of(slot_fn(k_object_table, PoolObject::slot_attach)), 2u);
    run(ctx(), func_00171070, pool, 23u, 1u);
    // The table is full; root types and a count of 0 are refused before it is walked.
    size_t made = count_of(0x00368B90);
    for (u32 t : {21u, 0u, 46u, 47u}) run(ctx(), func_00171070, pool, t, 1u);
    run(ctx(), func_00171070, pool, 22u, 0x10000u);
    EXPECT_EQ(count_of(0x00368B90), made);
    EXPECT_EQ(run(ctx(), func_00171390, pool, 0x1000Fu), 1u);
    EXPECT_EQ(run(ctx(), func_00171390, pool, 21u), 0u);
    EXPECT_EQ(run(ctx(), func_00171580, pool, 46u, 0u, 0u, 0u), pool + 176);

    // A factory that fails leaves the group's type and count with no array.
    CategoryPool::group_count.set(ctx(), pool, 0);
    groups(1);
    g_result[0x00368B90] = 0;
    run(ctx(), func_00171070, pool, 9u, 2u);
    EXPECT_EQ(PoolGroup::type.get(ctx(), group(0)), 9);
    EXPECT_EQ(PoolGroup::array.get(ctx(), group(0)), 0u);
    EXPECT_EQ(run(ctx(), func_00171580, pool, 9u, 0u, 0u, 0u), 0u);
    EXPECT_EQ(run(ctx(), func_00171620, pool), 1u);
}

TEST_F(Pool, HandOutCyclesPastBusyObjectsAndStartsTheOneFound) {
    groups(2);
    run(ctx(), func_00171070, pool, 7u, 3u);
    struct Case {
        u32 cursor;
        std::vector<u32> busy;
        int result;  // object index, -1 for none
        u32 cursor_after;
    };
    const Case cases[] = {{0, {}, 0, 1}, {2, {}, 2, 0}, {1, {1}, 2, 0}, {1, {0, 1, 2}, -1, 1}};
    for (const Case& k : cases) {
        g_busy.clear();
        for (u32 b : k.busy) g_busy[object_of(0, b)] = 1;
        PoolGroup::cursor.set(ctx(), group(0), (u16)k.cursor);
        PoolGroup::busy.set(ctx(), group(0), 0);
        g_calls.clear();
        u32 got = run(ctx(), func_00171580, pool, 7u, 0xA1u, 0xA3u, 0u);
        EXPECT_EQ(got, k.result < 0 ? 0u : object_of(0, (u32)k.result)) << k.cursor;
        EXPECT_EQ(PoolGroup::cursor.get(ctx(), group(0)), k.cursor_after) << k.cursor;
        EXPECT_EQ(PoolGroup::busy.get(ctx(), group(0)), k.result < 0 ? 0 : 1);
        auto start = calls_to(slot_fn(k_object_table, PoolObject::slot_start));
        ASSERT_EQ(start.size(), k.result < 0 ? 0u : 1u);
        if (k.result >= 0) {
            EXPECT_EQ((std::vector<u32>{start[0].a[1], start[0].a[2], start[0].a[3]}),
                      (std::vector<u32>{0xA1, pool + 60, 0xA3}));
        }
    }
    // Three hand-outs from cursor 0 with none busy: objects 0, 1, 2 and the cursor back at 0.
    g_busy.clear();
    PoolGroup::cursor.set(ctx(), group(0), 0);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(run(ctx(), func_00171580, pool, 7u, 0u, 0u, 0u), object_of(0, i));
    EXPECT_EQ(PoolGroup::cursor.get(ctx(), group(0)), 0);
}

TEST_F(Pool, IdleGroupsAreReleasedAndBusyGroupsStepped) {
    groups(3);
    run(ctx(), func_00171070, pool, 7u, 2u);
    run(ctx(), func_00171070, pool, 8u, 2u);
    // Group 0 of type 7 is not idle; a second group of type 7 made by hand is released.
    PoolGroup::type.set(ctx(), group(1), 7);
    g_ready[object_of(0, 1)] = 0;
    PoolGroup::busy.set(ctx(), group(1), 1);
    run(ctx(), func_00170F30, pool, 0x10007u);
    EXPECT_EQ(PoolGroup::type.get(ctx(), group(0)), 7);
    EXPECT_EQ(PoolGroup::type.get(ctx(), group(1)), PoolGroup::free_type);
    EXPECT_EQ(PoolGroup::array.get(ctx(), group(1)), 0u);
    EXPECT_EQ(PoolGroup::busy.get(ctx(), group(1)), 1);
    EXPECT_EQ(calls_to(slot_fn(4, 8)).at(0).a[1], 1u);

    // The busy step through the owner: only busy groups, kept busy while one object answers busy.
    u32 owner = mem(PoolOwner::size);
    st<u32>(ctx(), ObjectRegistry::slots.eu + 4 * 2, pool);
    PoolOwner::first_handle.set(ctx(), owner, 0x0052);
    PoolGroup::busy.set(ctx(), group(0), 1);
    PoolGroup::busy.set(ctx(), group(1), 0);
    g_busy[object_of(0, 1)] = 1;
    g_calls.clear();
    run(ctx(), func_001700E0, owner);
    EXPECT_EQ(count_of(slot_fn(k_object_table, PoolObject::slot_step)), 2u);
    EXPECT_EQ(PoolGroup::busy.get(ctx(), group(0)), 1);
    g_busy.clear();
    run(ctx(), func_001700E0, owner);
    EXPECT_EQ(PoolGroup::busy.get(ctx(), group(0)), 0);
    g_calls.clear();
    run(ctx(), func_001700E0, owner);
    EXPECT_EQ(count_of(slot_fn(k_object_table, PoolObject::slot_step)), 0u);

    // The release walker: slot +88 on every object, busy words cleared.
    PoolGroup::busy.set(ctx(), group(0), 1);
    g_calls.clear();
    run(ctx(), func_001714C0, pool);
    EXPECT_EQ(count_of(slot_fn(k_object_table, PoolObject::slot_release)), 2u);
    EXPECT_EQ(PoolGroup::busy.get(ctx(), group(0)), 0);
    g_ready.clear();
    EXPECT_EQ(run(ctx(), func_00171620, pool), 1u);
    g_ready[object_of(0, 0)] = 0;
    EXPECT_EQ(run(ctx(), func_00171620, pool), 0u);
}

TEST_F(Pool, DestructorsRunTheirLevelsAndFreeOnlyForPositiveFlags) {
    // The pool array: every object destroyed in place with -1, the block given back.
    u32 array = mem(PoolArray::size);
    PoolArray::base.set(ctx(), array, 0x00B00010);
    PoolArray::count.set(ctx(), array, 0);
    PoolArray::element_size.set(ctx(), array, 64);
    run(ctx(), func_00170E80, array, 0u);
    EXPECT_EQ(g_freed, (std::vector<u32>{0x00B00010}));
    EXPECT_EQ(PoolArray::base.get(ctx(), array), 0u);

    // The factory root: slot +52 with the root vtable, the draw part's release hook, the node.
    u32 o = mem(352);
    struct Case {
        u32 flags;
        size_t freed;
    };
    for (const Case& k : {Case{0, 0}, Case{0xFFFF, 0}, Case{1, 1}, Case{0x18000, 0}}) {
        g_freed.clear();
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_00170C10, o, k.flags), o);
        EXPECT_EQ(calls_to(slot_fn(8, PoolObject::slot_body)).size(), 1u);
        EXPECT_EQ(calls_to(slot_fn(7, 20))[0].a[0], o + 160);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), ClockNode::vt_link);
        EXPECT_EQ(calls_to(0x002409D0)[0].a[1], 0u);
        EXPECT_EQ(g_freed.size(), k.freed) << k.flags;
    }
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_00170C10, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());

    // The pool: teardown first, then the root node, the package part, the draw part, the task.
    g_calls.clear();
    run(ctx(), func_0016FBD0, pool, 0u);
    EXPECT_EQ(order_of({slot_fn(1, CategoryPool::slot_teardown), slot_fn(k_root_table, PoolObject::slot_body),
                        0x001F14C0, slot_fn(7, 20), 0x00139F30}),
              (std::vector<u32>{0, 1, 3, 2, 3, 4}));
    EXPECT_EQ(CategoryPool::vtable_package.get(ctx(), pool), PackagePart::vt_class.eu);
    EXPECT_EQ(CategoryPool::vtable_draw.get(ctx(), pool), ClockNode::vt_link);
}

TEST_F(Pool, StartLoadsAtOnceOrStepByStepAndTeardownUndoesIt) {
    u32 cat = 7, rec = IdRangeRecord::table.eu + IdRangeRecord::size * cat;
    IdRangeRecord::picture_count.set(ctx(), rec, 2);
    st<u32>(ctx(), rec + 4, 1488);  // the system object's data block stands for it
    st<u32>(ctx(), rec + 8, 0x321);
    IdRangeRecord::first_package.set(ctx(), rec, 0x55);
    IdRangeRecord::second_package.set(ctx(), rec, 0x66);
    u32 sys = mem(64);
    st<u32>(ctx(), sys, 0x00D00000);
    g_result[0x00139590] = sys;
    g_result[0x0022AC70] = 0x00D10000;

    // At once: both pictures and the first package before start returns; never the second.
    g_polls_left = 2;
    run(ctx(), func_00171FD0, pool, cat, 3u, 0u, 1u);
    EXPECT_EQ(CategoryPool::pictures.get(ctx(), pool), 2);
    EXPECT_EQ(CategoryPool::step.get(ctx(), pool), 100);
    EXPECT_EQ(CategoryPool::loading.get(ctx(), pool), 0);
    EXPECT_EQ(CategoryPool::group_count.get(ctx(), pool), 3);
    EXPECT_EQ(PoolGroup::type.get(ctx(), group(2)), PoolGroup::free_type);
    u32 buffers = CategoryPool::buffers.get(ctx(), pool);
    EXPECT_EQ(ld<u32>(ctx(), buffers), 0x00D10000u);
    EXPECT_NE(ld<u32>(ctx(), buffers + 4), 0u);
    EXPECT_EQ(calls_to(slot_fn(k_archive_table, 12)).size(), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_archive_table, 12))[0].a[1], 0x321u);
    EXPECT_EQ(count_of(0x001F13E0), 1u);
    EXPECT_EQ(count_of(0x001F1300), 0u);
    EXPECT_EQ(count_of(slot_fn(k_root_table, PoolObject::slot_init)), 1u);
    EXPECT_EQ(calls_to(0x0013A4F0).size(), 1u);

    // Attach once per start: the pool makes its texture support record and builds two textures.
    u32 owner_vt = 0x00005A00;
    class_slots(owner_vt, 9);
    st<u32>(ctx(), default_draw_owner.eu + 12, owner_vt);
    run(ctx(), func_00171A40, pool, 0u, 0u, 0u, 0u);
    run(ctx(), func_00171A40, pool, 0u, 0u, 0u, 0u);
    EXPECT_EQ(CategoryPool::owns_texture_support.get(ctx(), pool), 1);
    EXPECT_EQ(count_of(0x0014F2D0), 2u);
    EXPECT_EQ(calls_to(slot_fn(9, 12)).at(0).a[1], pool + 60);
    EXPECT_EQ(count_of(slot_fn(9, 12)), 1u);

    // Teardown: the system block is not freed, the other buffer and the buffer block are.
    CategoryPool::draw_owner.set(ctx(), pool, default_draw_owner.eu);
    PoolOwner::child.set(ctx(), default_draw_owner.eu, pool + 60);
    g_freed.clear();
    u32 second = ld<u32>(ctx(), buffers + 4);
    run(ctx(), func_00171710, pool);
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), second), g_freed.end());
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), buffers), g_freed.end());
    EXPECT_EQ(std::find(g_freed.begin(), g_freed.end(), 0x00D10000u), g_freed.end());
    EXPECT_EQ(CategoryPool::category.get(ctx(), pool), 105u);
    EXPECT_EQ(CategoryPool::groups.get(ctx(), pool), 0u);
    EXPECT_EQ(CategoryPool::draw_owner.get(ctx(), pool), 0u);
    EXPECT_EQ(PoolOwner::child.get(ctx(), default_draw_owner.eu), 0u);

    // Step by step: pictures, then the two packages, then running.
    g_calls.clear();
    run(ctx(), func_00171FD0, pool, cat, 1u, 0x00777000u, 0u);
    EXPECT_EQ(calls_to(0x0013A470).at(0).a[0], 0x00777000u);
    EXPECT_EQ(CategoryPool::loading.get(ctx(), pool), 1);
    g_result[0x001F1230] = 1;
    std::vector<u32> states;
    for (int frame = 0; frame < 12 && CategoryPool::step.get(ctx(), pool) != 100; ++frame) {
        if (frame == 8) g_result[0x001F1230] = 0;
        run(ctx(), func_00171CF0, pool);
        states.push_back(CategoryPool::step.get(ctx(), pool));
    }
    EXPECT_EQ(states, (std::vector<u32>{1, 0, 1, 2, 3, 3, 3, 3, 4, 5, 100}));
    EXPECT_EQ(CategoryPool::loading.get(ctx(), pool), 0);
    EXPECT_EQ(count_of(0x001F1300), 1u);

    // A step word outside the states ends the task.
    CategoryPool::step.set(ctx(), pool, 7);
    run(ctx(), func_00171CF0, pool);
    EXPECT_EQ(calls_to(0x00139AB0).back().a[0], pool);
}

}  // namespace

namespace guest {
GUEST_DECLARE_JP(func_0016FEF0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

class PoolJp : public jp_pool_test::JpPoolTest {
protected:
    void SetUp() override {
        JpPoolTest::SetUp();
        for (u32 a : {0x001509B0u, 0x00150830u, 0x0014F4A0u, 0x0014F220u}) fake(a, recording_fake);
    }
};

// Picture 0 fits (128 x 128), picture 1 is too wide (129), picture 2 was never read. Each build
// gets the quarter flag in $t0 and no stride flag: $t1 is 0, not what the calls before it left.
TEST_F(PoolJp, AttachStepsEightyBytesAndKeepsTheFlagOnlyForPicturesThatFitTheCanvas) {
    u32 pool = pool_of({{128, 128}, {129, 16}, {0, 0}}, 0x00A00000);
    h.clobber_arguments_after_calls();
    run(ctx(), func_00171A40, pool, 0u, 7u, support, 0u);
    auto built = calls_to(0x0014F4A0);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].a[0], 0x00A00000u);
    EXPECT_EQ(built[0].a[4], 7u);
    EXPECT_EQ(built[1].a[0], 0x00A00050u);
    EXPECT_EQ(built[1].a[4], 0u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(built[i].a[1], picture(pool, i));
        EXPECT_EQ(built[i].a[2], support);
        EXPECT_EQ(built[i].a[3], built[i].a[0]);
        EXPECT_EQ(built[i].a[5], 0u);
    }
    EXPECT_EQ(calls_to(slot_fn(9, 12)).at(0).a[0], 0x0052A878u);
    EXPECT_EQ(CategoryPool::owns_texture_support.get(ctx(), pool), 0);

    // The texture operation that the Japanese program puts in place of the empty one.
    st<u16>(ctx(), 0x00A00000 + 52, 100);
    st<u16>(ctx(), 0x00A00050 + 54, 128);
    st<u16>(ctx(), 0x00A000A0 + 52, 300);
    run(ctx(), func_00171A30, pool, 5u);
    auto ops = calls_to(0x0014F220);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ((std::vector<u32>{ops[0].a[1], ops[1].a[1], ops[2].a[1]}), (std::vector<u32>{5, 5, 0}));
    EXPECT_EQ(ops[2].a[0], 0x00A000A0u);
    EXPECT_EQ(ops[0].a[2], canvas);
    EXPECT_EQ(ops[0].a[3], 0x00A00000u);
    EXPECT_EQ(run(ctx(), func_0016FEF0, 0x1234u), 0u);
}

// The draw part that the Japanese registry (0x171430) builds in a new pool ends with the
// Japanese node class's table, not the European one.
TEST_F(PoolJp, TheDrawPartTakesTheJapaneseNodeTable) {
    u32 part = mem(64);
    for (u32 off = 0; off < 32; off += 4) st<u32>(ctx(), part + off, 0xDEADBEEF);
    object_lists_draw_part_construct(ctx(), part);
    EXPECT_EQ(ld<u32>(ctx(), part + 12), 0x004CF3E0u);
    for (u32 off : {0u, 4u, 8u, 16u, 24u, 28u}) EXPECT_EQ(ld<u32>(ctx(), part + off), 0u) << off;
    EXPECT_EQ(ld<f32>(ctx(), part + 20), 1.0f);
}

// The Japanese start (0x172CF0) begins with the package part's set-up, which has no Japanese
// address.
TEST_F(PoolJp, TheStartStopsAtThePackagePartSetUp) {
    u32 pool = mem(CategoryPool::size);
    EXPECT_DEATH(run(ctx(), func_00171FD0, pool, 3u, 1u, 0u, 1u), "call to func_001F1620, which is not built for the Japanese release");
}

}  // namespace

