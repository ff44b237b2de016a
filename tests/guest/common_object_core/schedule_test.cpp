// The scheduled object's schedule (start, run, finish, loop and rewind), the placing of its anchors,
// the variant factory's classes, the building of a schedule from its record, and the object holder
// part with the destructors of the block.
#include "tests/guest/common_object_core/co_fixture.h"

namespace {

using namespace guest;
using namespace co_test;

// The FN_ addresses are recorders that slot() puts into table words, so a virtual call shows up in
// the call list under that address. PART_TABLE is reached through the word at byte 8 of a part,
// OBJ_TABLE through the word at byte 144 of an object. From ADD_CHILD on, the values are addresses
// of the tested program itself, faked at their own place.
enum : u32 {
    PART_TABLE = 0x00002000, OBJ_TABLE = 0x00002200,
    FN_ATTACH = 0x1200, FN_DETACH = 0x1204, FN_STEP = 0x1208, FN_SEEK = 0x120C, FN_ALIVE = 0x1210, FN_SET_MATRIX = 0x1214,
    FN_DELETE = 0x1218, FN_W80 = 0x121C, FN_W84 = 0x1220, FN_BODY = 0x1224, FN_SECOND = 0x1228, FN_REG_DATA = 0x122C,
    FN_REG_WORD = 0x1230, FN_QUERY = 0x1234, FN_RELEASE = 0x1238,
    ADD_CHILD = 0x00240980, REMOVE_CHILD = 0x00240930, DIRTY = 0x002A1E20, PRODUCT = 0x002ABB90, IDENTITY = 0x002AC130,
    NODE_DTOR = 0x002409D0, REMOVE_CHILDREN = 0x00240890, ARRAY_DELETE = 0x001022C0, ANCHORS = 0x001B22F0,
    PACKAGE_ENTRY = 0x001F0F00, TABLE_ENTRY = 0x001F0FC0, FREE = 0x001004B0,
};

// Holds one scheduled object and the parts hung on its anchors. Schedule tests call anchors()
// first, then choose what FN_STEP, FN_ALIVE or FN_SEEK answer, and read the outcome from the
// recorded calls and the anchor states. The parts are bare blocks with a table word, so nothing
// but the schedule's own logic decides what happens.
class Schedule : public CoTest {
protected:
    void SetUp() override {
        CoTest::SetUp();
        for (u32 a : std::initializer_list<u32>{ADD_CHILD, REMOVE_CHILD, DIRTY, PRODUCT, NODE_DTOR, REMOVE_CHILDREN, ARRAY_DELETE, 0x002AC180u}) fake(a);
        // The identity is really written instead of only recorded, because the placing test reads
        // the anchor's matrix back and expects 1.0 at byte 60.
        fake_do(IDENTITY, [](GuestContext* c) { put_identity(c, arg<0>(c)); });
        slot(PART_TABLE, 88, FN_ATTACH);
        slot(PART_TABLE, 92, FN_DETACH);
        slot(PART_TABLE, 96, FN_STEP);
        slot(PART_TABLE, 100, FN_SEEK);
        slot(PART_TABLE, 8, FN_DELETE);
        slot(PART_TABLE, 80, FN_W80);
        slot(PART_TABLE, 84, FN_W84);
        // The object answers 1, alive, by default. A test that wants it dead sets the answer to 0.
        slot(OBJ_TABLE, 96, FN_ALIVE, 1);
        slot(OBJ_TABLE, 116, FN_SET_MATRIX);
        slot(OBJ_TABLE, 60, FN_REG_DATA);
        slot(OBJ_TABLE, 68, FN_REG_WORD);
        obj = mem(400);
        st<u32>(ctx(), obj + 144, OBJ_TABLE);
    }
    // n anchors, each with a part; anchor i starts at start[i].
    void anchors(std::initializer_list<u16> starts) {
        // Anchors lie in one block of 208 bytes each, so anchor i is at a + 208 * i. The object
        // keeps the address and the count separately, and both have to be set before a step.
        u32 n = (u32)starts.size(), a = mem(208 * n), i = 0;
        ScheduledObject::anchors.set(ctx(), obj, a);
        ScheduledObject::anchor_count.set(ctx(), obj, (s16)n);
        for (u16 s : starts) {
            u32 p = mem(176);
            st<u32>(ctx(), p + 8, PART_TABLE);
            parts.push_back(p);
            // The part slots are words from byte 204 of the object, and slot i belongs to anchor
            // i. The pairing is by index alone.
            st<u32>(ctx(), obj + 204 + 4 * i, p);
            PartAnchor::start.set(ctx(), a + 208 * i, s);
            // Index 23 hangs the anchor below the object itself in the attach modes 0, 1 and 2, as
            // the placing test shows, so these schedules need no record table.
            PartAnchor::record_index.set(ctx(), a + 208 * i, 23);
            ++i;
        }
        PartList::count.set(ctx(), obj, (s16)n);
    }
    u32 state(u32 i) { return PartAnchor::state.get(ctx(), PartAnchor::at(ctx(), obj, i)); }
    // The step, and which parts' slots saw calls in it.
    u32 step(f32 dt) {
        calls.clear();
        return run(ctx(), func_001B4440, obj, dt);
    }
    // Takes the first argument of the recorded calls to fn, in call order. For a slot call that is
    // the part or object called, so comparing with parts checks both which parts were reached and
    // in which order.
    std::vector<u32> callees(u32 fn) {
        std::vector<u32> out;
        for (const Call& c : calls_to(fn)) out.push_back(c.a[0]);
        return out;
    }
    u32 obj = 0;
    std::vector<u32> parts;
};

// Elapsed time goes 1.0, 5.0, 6.0 against the starts 0, 5 and 5. The return value stays 0 while a
// part still runs and becomes 1 in the step that finishes the last one.
TEST_F(Schedule, StartsInIndexOrderStepsAndFinishes) {
    anchors({0, 5, 5});
    result(FN_STEP, 0);
    EXPECT_EQ(step(1.0f), 0u);
    EXPECT_EQ(callees(FN_ATTACH), std::vector<u32>{parts[0]});
    EXPECT_EQ(callees(FN_STEP), std::vector<u32>{parts[0]});  // started and stepped in one step
    EXPECT_EQ(step(4.0f), 0u);  // elapsed 5.0 equals both starts
    EXPECT_EQ(callees(FN_ATTACH), (std::vector<u32>{parts[1], parts[2]}));
    // Both starts come before the first part step, so starting is a pass of its own over the
    // anchors and the new parts are then stepped together with the old one.
    EXPECT_EQ(order_of({FN_ATTACH, FN_STEP}), (std::vector<u32>{FN_ATTACH, FN_ATTACH, FN_STEP, FN_STEP, FN_STEP}));
    // From here on the parts answer 1, done. Three detaches in a single step show that finishing
    // does not wait for a later step.
    result(FN_STEP, 1);
    EXPECT_EQ(step(1.0f), 1u);
    EXPECT_EQ(callees(FN_DETACH).size(), 3u);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(state(i), PartAnchor::finished);
}

// The alive question comes before the clock: with the answer 0 the step reports 1, elapsed stays
// 0.0 despite the 3.0 passed in, and the anchor with start 0 is not started.
TEST_F(Schedule, ADeadObjectFinishesWithoutTimeOrParts) {
    anchors({0});
    result(FN_ALIVE, 0);
    EXPECT_EQ(step(3.0f), 1u);
    EXPECT_EQ(ScheduledObject::elapsed.get(ctx(), obj), 0.0f);
    EXPECT_TRUE(calls_to(FN_ATTACH).empty());
}

// With mode 2 the anchor still becomes finished when its part answers 1, but the part is not
// detached and the step returns 0, so the caller never sees completion here.
TEST_F(Schedule, KeepModeNeverCompletesAndKeepsFinishedPartsAttached) {
    anchors({0});
    ScheduledObject::mode.set(ctx(), obj, 2);
    result(FN_STEP, 1);
    EXPECT_EQ(step(1.0f), 0u);
    EXPECT_TRUE(calls_to(FN_DETACH).empty());
    EXPECT_EQ(state(0), PartAnchor::finished);
}

TEST_F(Schedule, LoopRewindsAndKeepsTheOvershoot) {
    anchors({5, 20, 30});
    ScheduledObject::mode.set(ctx(), obj, 1);
    ScheduledObject::loop_start.set(ctx(), obj, 10);
    ScheduledObject::loop_end.set(ctx(), obj, 40);
    result(FN_STEP, 0);
    step(25.0f);  // anchors 0 and 1 run
    // A seek answer of 1 means the part has nothing left at the new time, so the rewind marks its
    // anchor finished. The second rewind below uses 0 to see the anchor stay running.
    result(FN_SEEK, 1);
    EXPECT_EQ(step(16.5f), 0u);  // 41.5: anchor 2 starts, then the rewind
    // The loop is 40 - 10 = 30 long, and 41.5 - 30 = 11.5. Setting the clock to the loop start
    // would give 10.0 and lose the 1.5 that ran past the end.
    EXPECT_EQ(ScheduledObject::elapsed.get(ctx(), obj), 11.5f);
    // Running anchors: 0 (start 5, before the loop start) is sought by 5 and finishes; 1 and 2
    // start at or after the loop start, are detached and wait again.
    auto seeks = calls_to(FN_SEEK);
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0].a[0], parts[0]);
    // From start 5 to the loop start 10 the part has 5.0 of its own time to catch up.
    EXPECT_EQ(seeks[0].f[0], 5.0f);
    EXPECT_EQ(state(0), PartAnchor::finished);
    EXPECT_EQ(state(1), PartAnchor::waiting);
    EXPECT_EQ(state(2), PartAnchor::waiting);
    // A finished anchor is started again on the next rewind and sought.
    result(FN_SEEK, 0);
    calls.clear();
    // Calls the rewind directly, without a step, so the attach seen here can only come from the
    // rewind and not from the pass that starts waiting anchors.
    run(ctx(), func_001B4710, obj);
    EXPECT_EQ(callees(FN_ATTACH), std::vector<u32>{parts[0]});
    EXPECT_EQ(state(0), PartAnchor::running);
}

// The step completes although anchor 1 never leaves waiting: an empty slot must not hold the
// schedule open, and its anchor state is left alone.
TEST_F(Schedule, AnEmptySlotCountsAsFinished) {
    anchors({0, 0});
    st<u32>(ctx(), obj + 208, 0);  // slot 1 holds no part
    result(FN_STEP, 1);
    EXPECT_EQ(step(1.0f), 1u);
    EXPECT_EQ(state(1), PartAnchor::waiting);
}

// Runs the placing of one anchor for pairs of attach mode and record index. Index 23 gives the
// object as parent whatever the mode tried. With index 2, mode 0 goes below the default parent
// with a matrix product, mode 1 goes directly below the record, and mode 3 adds the anchor to no
// parent.
TEST_F(Schedule, StartAnchorPlacesItByAttachMode) {
    anchors({0});
    u32 a = PartAnchor::at(ctx(), obj, 0);
    // Three records of 288 bytes, so index 2 is at 2 * 288 = 576, the offset the cases and the
    // matrix check use.
    u32 records = mem(288 * 3);
    PartList::records.set(ctx(), obj, records);
    PartAnchor::offset_x.set(ctx(), a, 3.0f);
    ScheduledObject::part_matrix.set(ctx(), obj, 0x4444);
    struct Case {
        u16 mode, index;
        u32 parent;
        bool product;
    };
    for (Case c : {Case{0, 23, obj, false}, Case{1, 23, obj, false}, Case{2, 23, obj, false}, Case{0, 2, default_parent_node, true},
                   Case{1, 2, records + 576, false}, Case{3, 2, 0, false}}) {
        // The anchor is reused for every case, so the call list has to be emptied or the counts
        // below would add up.
        calls.clear();
        PartAnchor::attach_mode.set(ctx(), a, c.mode);
        PartAnchor::record_index.set(ctx(), a, c.index);
        run(ctx(), func_001B4900, obj, a, parts[0]);
        auto add = calls_to(ADD_CHILD);
        if (c.parent == 0) {
            EXPECT_TRUE(add.empty()) << c.mode;
        } else {
            ASSERT_EQ(add.size(), 1u) << c.mode;
            EXPECT_EQ(add[0].a[0], c.parent) << c.mode;
            EXPECT_EQ(add[0].a[1], a);
        }
        EXPECT_EQ(calls_to(PRODUCT).size(), c.product ? 1u : 0u) << c.mode;
        // The record's matrix is at byte 64, after its node address used as the parent in mode 1.
        if (c.product) { EXPECT_EQ(calls_to(PRODUCT)[0].a[2], records + 576 + 64); }
        // Offset x lands in the translation row, at byte 48. The product is only recorded, so the
        // product case keeps the identity with its offset too.
        EXPECT_EQ(ld_f(ctx(), a + 48), 3.0f);
        EXPECT_EQ(ld_f(ctx(), a + 60), 1.0f);
        EXPECT_EQ(calls_to(DIRTY)[0].a[0], a);
        // The part is attached with the object's part matrix and the anchor, in that order, in
        // every case, even where no parent was given.
        EXPECT_EQ(calls_to(FN_ATTACH)[0].a[1], 0x4444u);
        EXPECT_EQ(calls_to(FN_ATTACH)[0].a[2], a);
    }
}

TEST_F(Schedule, AttachLeavesThePartsToTheirAnchorsAndDestroyPartsDeletesAll) {
    anchors({0, 0});
    fake(0x1240);
    // Gives the default draw owner a table whose word at byte 12 is a recorder, so a call through
    // that slot has somewhere to land.
    st<u32>(ctx(), default_draw_owner + 12, 0x2400);
    st<u32>(ctx(), 0x2400 + 12, 0x1240);
    // Attaching the object stores the part matrix 0x888 and leaves the parts alone. They are
    // attached one by one when their anchors start, with the matrix stored here.
    run(ctx(), func_001B4E60, obj, 0u, 0u, 0x888u);
    EXPECT_TRUE(calls_to(FN_ATTACH).empty());
    EXPECT_EQ(PartList::count.get(ctx(), obj), 2);
    EXPECT_EQ(ScheduledObject::part_matrix.get(ctx(), obj), 0x888u);
    // A part beyond the count is deleted too.
    u32 extra = mem(176);
    st<u32>(ctx(), extra + 8, PART_TABLE);
    // Slot 5 lies past the count of 2. It shows that destruction walks the slots themselves and
    // not the count, otherwise this part would be left behind.
    st<u32>(ctx(), obj + 204 + 4 * 5, extra);
    // Read before the call, since destroying the parts sets the field to 0.
    u32 anchors_at = ScheduledObject::anchors.get(ctx(), obj);
    run(ctx(), func_001B4EE0, obj);
    EXPECT_EQ(callees(FN_DELETE), (std::vector<u32>{parts[0], parts[1], extra}));
    // The 1 passed along is the delete flag. The destructor test at the end shows that it makes a
    // destructor free its memory.
    EXPECT_EQ(calls_to(FN_DELETE)[0].a[1], 1u);
    EXPECT_EQ(calls_to(ARRAY_DELETE)[0].a[0], anchors_at);
    EXPECT_EQ(calls_to(ARRAY_DELETE)[0].a[1], 0x001B2440u);
    EXPECT_EQ(ScheduledObject::schedule_id.get(ctx(), obj), -1);
    EXPECT_EQ(ScheduledObject::anchors.get(ctx(), obj), 0u);
    EXPECT_EQ(PartList::count.get(ctx(), obj), 0);
}

// ---- The variant factory ---------------------------------------------------------------------------
class Factory : public CoTest {
protected:
    void SetUp() override {
        CoTest::SetUp();
        // Every constructor, reset and orientation callee records; the part's slot +80 too.
        for (u32 a : {0x00183610u, 0x002B1080u, 0x002B1430u, 0x00141AA0u, 0x002B7B40u, 0x002A2950u, 0x002B2810u,
                      0x001538E0u, 0x002A25B0u, 0x00150D60u, 0x002AC130u,
                      0x00149480u, 0x00152580u, 0x00155990u, 0x002B7A10u,
                      0x0013E630u, 0x0013AEA0u, 0x0013AE00u, 0x0013ADA0u, 0x002AC180u,
                      0x002B0FA0u, 0x002B1350u, 0x002B1310u, 0x002B12E0u, 0x001B8C90u})
            fake(a);
        // The resets run for real: their presets notify through slot +12 of both packets' tables.
        for (u32 v : {0x004D0E50u, 0x004D0B30u, 0x004D0CC0u, 0x004D1920u, 0x004D1850u, 0x004D12E0u, 0x004D1160u,
                      0x004D0FE0u, (u32)ObjectHolderPart::vt_holder}) {
            slot(v, 12, 0x1310);
            slot(v + 0x14, 12, 0x1310);
        }
        fake_do(0x00183640, [](GuestContext* c) { node_layout_store(c, arg<0>(c), NodeDrawable::vt); });
        fake(0x002AD200);  // the axis setters' cross product and normalisation
        fake(0x002AD410);
        table = mem(32);
        entries = mem(28 * 2);
        // Two table entries of 28 bytes. Only id 7 has the word at byte 4 set, so the same kind
        // can be made with the table bit through id 7 and without it through id 8.
        PartTable::count.set(ctx(), table, 2);
        PartTable::entries.set(ctx(), table, entries);
        st<u32>(ctx(), entries, 7);
        st<u32>(ctx(), entries + 4, 1);  // id 7 takes bit 0x100
        st<u32>(ctx(), entries + 28, 8);
        fake_do(TABLE_ENTRY, [this](GuestContext* c) {
            u32 id = arg<1>(c), e = entries;
            while (e < entries + 56 && ld<u32>(c, e) != id) e += 28;
            // An id that is not in the table yields entries + 56, one past the last entry. That is
            // the end mark the factory has to recognise before it reads an entry.
            ret(c, e);
        });
        // Each class's table: slot +80 records.
        for (u32 v : {0x004D1920u, 0x004D1850u, 0x004D12E0u, 0x004D0B30u, 0x004D1160u, 0x004D0FE0u, 0x004D0E50u, 0x004D0CC0u})
            slot(v, 80, 0x1300);
    }
    // Runs the factory and returns the new part, or 0. Where out is given, the kind finally used
    // is written there, with the table bit merged in.
    u32 make(u32 kind, s32 id, u32 out = 0) { return run(ctx(), func_001B2530, kind, (u32)id, table, out); }
    u32 table = 0, entries = 0;
};

TEST_F(Factory, SelectorTable) {
    // One row per selection: the kind and id asked for, then the bytes allocated, the table word
    // at byte 8 and the kind reported. Kind 6 with id 8 stays 6 and takes 1168 bytes; with id 7 it
    // becomes 6 + 0x100 = 0x106, another class of 1408 bytes.
    struct Case {
        u32 kind;
        s32 id;
        u32 bytes, v8;
        bool element_part;
        u32 final_kind;
    };
    // Every class's reset runs its blend preset on the new object once.
    const Case cases[] = {
        {1, 8, 624, 0x4D1920, false, 1},       {2, -1, 688, 0x4D1850, false, 2},
        {3, 8, 624, 0x4D12E0, false, 3},       {4, 8, 1472, 0x4D0B30, false, 4},
        {6, 8, 1168, 0x4D1160, true, 6},       {6, 7, 1408, 0x4D0E50, false, 0x106},
        {0x80, 8, 1264, 0x4D0FE0, true, 0x80}, {0x80, 7, 1600, 0x4D0CC0, false, 0x180},
        {0x90, 8, 1264, 0x4D0FE0, true, 0x90},
    };
    const u32 reset = 0x002B0FA0;
    for (const Case& c : cases) {
        calls.clear();
        u32 out = mem(4);
        u32 o = make(c.kind, c.id, out);
        ASSERT_NE(o, 0u) << c.kind;
        // The first argument of the allocator is the size, which tells the classes apart even
        // before their tables are looked at.
        EXPECT_EQ(calls_to(0x00100670)[0].a[0], c.bytes) << c.kind;
        EXPECT_EQ(ld<u32>(ctx(), o + 8), c.v8) << c.kind;
        ASSERT_EQ(calls_to(reset).size(), 1u) << c.kind;
        EXPECT_EQ(calls_to(reset)[0].a[0], o);
        EXPECT_EQ(ld<u32>(ctx(), out), c.final_kind) << c.kind;
        // The new part is handed the same table it was looked up in, through its slot +80.
        EXPECT_EQ(calls_to(0x1300)[0].a[1], table);
        if (c.element_part) {  // the element part's reset keeps the key and no time limit
            EXPECT_EQ(ld<s32>(ctx(), o + 400), c.id);
            EXPECT_EQ(ld_f(ctx(), o + 408), -1.0f);
        }
    }
}

// Checks the fixed places inside the finished objects. The root base of the first class is at byte
// 1340, with its table word 16 bytes in and its offset word 20 bytes in. The offset word must be 0
// in a complete object, and the pointer to the base must lead back into the same object.
TEST_F(Factory, VirtualBasesOffsetWordsAndEntryIds) {
    u32 part = make(6, 7);  // CommonPart
    EXPECT_EQ(CommonObjectBase::root_ptr.get(ctx(), part), part + 1340);
    EXPECT_EQ(ld<u32>(ctx(), part + 1340 + 16), 0x004D0FB8u);
    EXPECT_EQ(ld<u32>(ctx(), part + 1340 + 20), 0u);
    EXPECT_EQ(CommonPart::entry_id.get(ctx(), part), 7u);
    EXPECT_EQ(calls_to(0x00155990)[0].a[1], 8u);  // the AnimationSet argument of the base built in place
    u32 ext = make(0x80, 7);
    EXPECT_EQ(CommonPartExt::entry_id.get(ctx(), ext), 7u);
    EXPECT_EQ(ld<u32>(ctx(), ext + 1516 + 16), 0x004D0E2Cu);
    u32 compact = make(0x80, 8);
    // In the smaller class the pointer at byte 800 leads to a root at byte 520, not to one behind
    // the other members as in the first class.
    EXPECT_EQ(ld<u32>(ctx(), compact + 800), compact + 520);
    EXPECT_EQ(ld<u32>(ctx(), compact + 520 + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), compact + 544 + 276), 0x004D10ECu);
    EXPECT_EQ(ld<u32>(ctx(), compact + 832 + 144), 0x004D1134u);
    u32 placed = make(4, 8);
    EXPECT_EQ(ld<u32>(ctx(), placed + 1412), 8u);
    EXPECT_EQ(ld<u32>(ctx(), placed + 1416 + 16), 0x004D0C9Cu);
}

// Bits above the class bits choose how the part is turned. 0x90 is 0x80 + 0x10 and sets one axis
// pair from two vectors built first, one with x = 1.0 and one with z = -1.0.
TEST_F(Factory, OrientationSteps) {
    make(0x90, 8);
    auto set = calls_to(0x002AD200);
    ASSERT_EQ(set.size(), 1u);
    auto v = calls_to(0x0013E630);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].f[0], 1.0f);
    EXPECT_EQ(v[1].f[2], -1.0f);
    EXPECT_EQ(set[0].a[1], v[0].a[0]);  // direction, then the second vector
    EXPECT_EQ(set[0].a[2], v[1].a[0]);
    calls.clear();
    // 0x2A0 is 0x200 + 0x80 + 0x20. Although 0x20 is set, no axis setter runs; another function
    // gets a fixed address instead, and the word at byte 516 becomes 2.
    u32 o = make(0x2A0, 8);
    EXPECT_TRUE(calls_to(0x002AD200).empty());
    EXPECT_EQ(calls_to(0x0013AE00)[0].a[1], 0x004FF984u);
    EXPECT_EQ(ld<u32>(ctx(), o + 516), 2u);
    calls.clear();
    make(0x1F0, 7);  // 0x180 with all three vector bits: three axis calls
    EXPECT_EQ(calls_to(0x002AD200).size(), 3u);
}

TEST_F(Factory, NothingForHoldersUnknownSelectorsMissingIdsAndFailedAllocations) {
    u32 out = mem(4);
    // A marker value, to show that a refused kind leaves the out word untouched.
    st<u32>(ctx(), out, 0x55);
    EXPECT_EQ(make(5, 7, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 0x55u);
    EXPECT_EQ(make(0x70, 8), 0u);
    EXPECT_EQ(make(1, 7), 0u);  // 1 with the table bit is no class
    // An id the table lacks adds no bit.
    calls.clear();
    u32 o = make(6, 99, out);
    EXPECT_EQ(ld<u32>(ctx(), out), 6u);
    EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x004D1160u);
    calls.clear();
    // 1168 is the size asked for by kind 6 with id 8, so exactly this allocation fails and the
    // factory has to return 0 without going on to the object.
    fail_bytes = 1168;
    EXPECT_EQ(make(6, 8), 0u);
    EXPECT_TRUE(calls_to(0x001EBB90).empty());
}

TEST_F(Factory, BuildScheduleAndCreateParts) {
    u32 obj = mem(400), owner = mem(200), other = mem(200), rec = mem(32 + 3 * 32);
    st<u32>(ctx(), obj + 144, 0x2200);
    slot(0x2200, 60, FN_REG_DATA);
    slot(0x2200, 68, FN_REG_WORD);
    ScheduledObject::schedule_id.set(ctx(), obj, 4);
    // Two registry slots are taken, 3 by the owner and 5 by another object. These indexes come
    // back as the group of an anchor and as the last argument of the registrations.
    st<u32>(ctx(), ObjectRegistry::slots + 4 * 3, owner);
    st<u32>(ctx(), ObjectRegistry::slots + 4 * 5, other);
    st<u32>(ctx(), owner + 56, 0x2300);
    st<u32>(ctx(), other + 56, 0x2300);
    slot(0x2300, 124, FN_QUERY);
    // Only this object has pictures, so two data registrations but a single word registration are
    // expected.
    CategoryPool::pictures.set(ctx(), other, 1);
    CategoryPool::textures.set(ctx(), other, 0xBEEF);
    ScheduleRecord::entry_count.set(ctx(), rec, 3);
    ScheduleRecord::word10.set(ctx(), rec, 0x1234);
    const u32 kinds[3] = {5, 6, 1};
    // The source decides the group. Entry 0 has source -1 and keeps 9, entry 1 has source 0 and
    // its 9 is replaced by 3, the slot of the owner.
    const s16 sources[3] = {-1, 0, -1}, groups[3] = {9, 9, 2}, ids[3] = {-5, 7, 8};
    for (u32 i = 0; i < 3; ++i) {
        // Entries follow a header of 32 bytes and are 32 bytes each.
        u32 e = rec + 32 + 32 * i;
        ScheduleEntry::kind.set(ctx(), e, kinds[i]);
        ScheduleEntry::start.set(ctx(), e, (u16)(10 * i));
        ScheduleEntry::group_source.set(ctx(), e, sources[i]);
        ScheduleEntry::group.set(ctx(), e, groups[i]);
        ScheduleEntry::entry_id.set(ctx(), e, ids[i]);
        ScheduleEntry::offset_z.set(ctx(), e, 2.0f);
        st<u8>(ctx(), e + 31, 0x42);
    }
    fake(PACKAGE_ENTRY, rec);
    u32 anchors_block = mem(3 * 208);
    // Hands out a block the test knows, and sets address and count as the building code expects to
    // find them. The anchors can then be read at their offsets.
    fake_do(ANCHORS, [anchors_block](GuestContext* c) {
        ScheduledObject::anchors.set(c, arg<0>(c), anchors_block);
        ScheduledObject::anchor_count.set(c, arg<0>(c), (s16)arg<1>(c));
    });
    run(ctx(), func_001B4230, obj, owner);
    EXPECT_EQ(calls_to(PACKAGE_ENTRY)[0].a[0], owner + 104);
    EXPECT_EQ(calls_to(PACKAGE_ENTRY)[0].a[1], 4u);
    EXPECT_EQ(ScheduledObject::word378.get(ctx(), obj), 0x1234);
    u32 a1 = anchors_block + 208;
    EXPECT_EQ(PartAnchor::group.get(ctx(), anchors_block), 9);  // a negative source keeps its group
    EXPECT_EQ(PartAnchor::group.get(ctx(), a1), 3);             // the owner's registry slot
    EXPECT_EQ(PartAnchor::start.get(ctx(), a1), 10);
    EXPECT_EQ(PartAnchor::offset_z.get(ctx(), a1), 2.0f);
    EXPECT_EQ(ld<u8>(ctx(), a1 + 191), 0x42);
    auto data = calls_to(FN_REG_DATA);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].a[1], owner + 104);
    EXPECT_EQ(data[0].a[2], 3u);
    ASSERT_EQ(calls_to(FN_REG_WORD).size(), 1u);
    EXPECT_EQ(calls_to(FN_REG_WORD)[0].a[1], 0xBEEFu);
    EXPECT_EQ(calls_to(FN_REG_WORD)[0].a[2], 5u);
    // Create parts for group 3: the holder (kind 5) always, anchor 1 by its group, anchor 2 not.
    calls.clear();
    run(ctx(), func_001B4080, obj, table, 3u);
    // Slots keep the index of their anchor, so a skipped anchor leaves its slot 0 instead of
    // moving later parts forward.
    u32 holder = PartList::entry(ctx(), obj, 0), made = PartList::entry(ctx(), obj, 1);
    ASSERT_NE(holder, 0u);
    EXPECT_EQ(ObjectHolderPart::request_id.get(ctx(), holder), 0);  // id -5 asks for 0
    EXPECT_EQ(ld<u32>(ctx(), holder + 8), ObjectHolderPart::vt_holder);
    EXPECT_EQ(calls_to(0x002B0FA0)[0].a[0], holder);  // its render-state reset, the first part's
    EXPECT_EQ(ld<u32>(ctx(), made + 8), 0x004D0E50u);
    EXPECT_EQ(PartAnchor::kind.get(ctx(), a1), 0x106u);  // the kind written back
    EXPECT_EQ(PartList::entry(ctx(), obj, 2), 0u);
    EXPECT_EQ(PartList::count.get(ctx(), obj), 2);
    calls.clear();
    // A second run for the same group allocates nothing and leaves the count at 2: a filled slot
    // is not built again.
    run(ctx(), func_001B4080, obj, table, 3u);
    EXPECT_TRUE(calls_to(0x00100670).empty());
    EXPECT_EQ(PartList::count.get(ctx(), obj), 2);
    // A group call reaches the parts of its group only.
    slot(0x004D0E50, 84, FN_W84);
    // The holder's anchor has group 9, so a call for group 3 passes it by and reaches the second
    // part alone.
    run(ctx(), func_001B3FD0, obj, 0x99u, 3u);
    ASSERT_EQ(calls_to(FN_W84).size(), 1u);
    EXPECT_EQ(calls_to(FN_W84)[0].a[0], made);
}

TEST_F(Factory, ARecordOfThirtyTwoEntriesIsIgnored) {
    u32 obj = mem(400), rec = mem(64);
    ScheduledObject::schedule_id.set(ctx(), obj, 4);
    ScheduledObject::word378.set(ctx(), obj, 0x77);
    // A count of 32 is refused as a whole, not cut down: no anchors are made and the word at
    // word378 keeps its 0x77.
    ScheduleRecord::entry_count.set(ctx(), rec, 32);
    fake(PACKAGE_ENTRY, rec);
    fake(ANCHORS);
    run(ctx(), func_001B4230, obj, 0x5000u);
    EXPECT_TRUE(calls_to(ANCHORS).empty());
    EXPECT_EQ(ScheduledObject::word378.get(ctx(), obj), 0x77);
    // With id -1 there is no schedule to look up, so not even the package is asked.
    ScheduledObject::schedule_id.set(ctx(), obj, -1);
    calls.clear();
    run(ctx(), func_001B4230, obj, 0x5000u);
    EXPECT_TRUE(calls.empty());
}

// ---- The object holder part and the destructors of the block ----------------------------------------
TEST_F(Schedule, HolderPartPollsReleasesAndForgets) {
    u32 part = mem(192), held = mem(400);
    st<u32>(ctx(), held + 144, OBJ_TABLE);
    slot(OBJ_TABLE, 88, FN_RELEASE);
    EXPECT_EQ(run(ctx(), func_001B5910, part), 1u);
    run(ctx(), func_001B58D0, part);
    EXPECT_TRUE(calls.empty());
    ObjectHolderPart::held.set(ctx(), part, held);
    EXPECT_EQ(run(ctx(), func_001B5910, part), 0u);
    result(FN_ALIVE, 0);
    EXPECT_EQ(run(ctx(), func_001B5910, part), 1u);
    EXPECT_EQ(ObjectHolderPart::held.get(ctx(), part), 0u);
    ObjectHolderPart::held.set(ctx(), part, held);
    run(ctx(), func_001B58D0, part);
    EXPECT_EQ(calls_to(FN_RELEASE).size(), 1u);
    EXPECT_EQ(ObjectHolderPart::held.get(ctx(), part), 0u);
    ObjectHolderPart::held.set(ctx(), part, held);
    // This entry is given the address of the base at byte 144 and has to step back to the start of
    // the part to find the held object.
    set_reg(ctx(), A0, part + 144);
    func_001B5BE0(ctx(), 0);  // through the RootObject part's table
    EXPECT_EQ(ObjectHolderPart::held.get(ctx(), part), 0u);
}

TEST_F(Schedule, ScheduledObjectDestructorsRunTheirLevelsAndFreeByTheLowHalf) {
    const u32 body_sub = 0x1250, body_scheduled = 0x1254, body_factory = 0x1258;
    slot(0x004CD640, 52, body_sub);
    slot(0x004CD740, 52, body_scheduled);
    slot(0x004CD7D0, 52, body_factory);
    slot(0x004C8AE0, 20, FN_SECOND);
    // 0x10000 is not zero as a word, but its low 16 bits are, so the memory must stay. With 1 it
    // is freed, after the last destructor.
    for (u32 flags : {0x10000u, 1u}) {
        calls.clear();
        freed.clear();
        u32 o = mem(400);
        // The call comes in with the address of the second base, 160 bytes into the object, and
        // must return the start of the object. Freeing the address it was given would hand back
        // the middle of a block.
        EXPECT_EQ(run(ctx(), func_001B5C00, o + 160, flags), o);  // through the second base
        // The bodies run from the most derived level down, then the second base and the node, the
        // reverse of construction.
        std::vector<u32> want = {body_sub, body_scheduled, body_factory, FN_SECOND, NODE_DTOR};
        if (flags == 1) want.push_back(FREE);
        EXPECT_EQ(order_of({body_sub, body_scheduled, body_factory, FN_SECOND, NODE_DTOR, FREE}), want);
        EXPECT_EQ(calls_to(FN_SECOND)[0].a[0], o + 160);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004C8AC0u);
    }
}

}  // namespace
