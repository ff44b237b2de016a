// The menu widget stages: construction, fade machine, node links, part set-up, forwarders and
// the destructors, on fake tasks, parts and class tables.
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_widgets/mw_functions.h"

namespace fe_test {
namespace {

// Runs the widget's guest functions in simulated memory, with the engine routines and virtual
// methods they reach replaced by fakes that record address, arguments and f12 in g_calls. The
// fixture lays out class tables whose entries are fake addresses, so a virtual call is recognised
// by table base plus slot offset. Tests take a widget from the real constructor, preset its fields
// by raw offset, run an entry point, then check the fields and the recorded calls. The record
// accumulates, so it has to be cleared before calls are counted; widget() does this as its last
// step.
constexpr u32 k_task_ctor = 0x0013A040, k_task_dtor = 0x00139F30, k_task_end = 0x00139AB0,
              k_sched = 0x0013AA20, k_task_start = 0x0013A4F0, k_get_system = 0x00139590,
              k_array_delete = 0x001022C0, k_free_array = 0x00100430,
              k_root_ctor = 0x00141AA0, k_element_ctor = 0x0014E400;
// The fake bases are spaced far apart so an address names both table and slot: 0x00020098 is the
// widget's slot 152, while 0x00030098 would be the same slot of a part.
constexpr u32 k_widget_vt = 0x004D8D90, k_slots = 0x00020000;  // widget slot N is a fake at k_slots + N
constexpr u32 k_part_vt = 0x00006000, k_part_slots = 0x00030000;
constexpr u32 k_node_slots = 0x00060000, k_root_slots = 0x00070000;

// Shared ground for the widget tests. The constructors store real table addresses into the
// objects, so the tables must be filled before any object is built.
class MenuWidgetTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_task_ctor, k_task_dtor, k_task_end, k_sched, k_task_start, k_get_system,
              k_array_delete, k_free_array, k_root_ctor, k_element_ctor, 0x0014E770, 0x00162CD0});
        table(k_widget_vt, k_slots);
        table(k_part_vt, k_part_slots);
        // Part set-up writes these table addresses into the part itself, so a test cannot
        // substitute k_part_vt there. Different slot bases for image and frame let PartSetUp see
        // which class was really built.
        table(0x004D8F70, 0x00050000);  // the image part's final table (its slots below +0x70)
        table(0x004D8FE0, 0x00040000);  // the frame part's final table
        table(0x004C8AE0, k_node_slots);  // the object-tree node's table
        // The root object at 0x005239A0 keeps its table pointer at +12, hence the store to
        // 0x005239AC; the table sits 0x400 further on, clear of the object's own fields.
        table(0x005239A0 + 0x400, k_root_slots);
        st<u32>(ctx(), 0x005239AC, 0x005239A0 + 0x400);
        system_ = mem(64);
        st<u32>(ctx(), system_, 0x00777000);
        // The lambda reads system_ when the call happens, so it returns whatever block the fixture
        // holds at that moment.
        on(k_get_system, [this](GuestContext*) { return system_; });
        // The second offset shows up in the constructor test: 0x00880000 + 0x8000 gives the
        // 0x00888000 expected at widget +124.
        const u32 ids[] = {3, 4}, offsets[] = {0x40, 0x8000};
        mw_test::variant_package(ctx(), 0x00777000, mem(16), 0x00880000, ids, offsets, 2);
    }
    // A widget as the constructor leaves it, its node step value given.
    u32 widget(f32 step = 1.0f) {
        // The 0xCD fill makes a field the constructor skips stand out instead of passing for a
        // zero. The step is stored after the constructor runs because the constructor zeroes +84.
        u32 w = mem(200);
        memset(g_ram + w, 0xCD, 200);
        run(ctx(), func_00228100, w);
        st_f(ctx(), w + 84, step);
        g_calls.clear();
        return w;
    }
    u32 part() {
        u32 p = mem(880);
        st<u32>(ctx(), p + 36, k_part_vt);
        return p;
    }
    u32 system_ = 0;
};

TEST_F(MenuWidgetTest, ConstructorsBuildEachStage) {
    u32 w = mem(200);
    memset(g_ram + w, 0xCD, 200);
    EXPECT_EQ(run(ctx(), func_00228100, w), w);
    ASSERT_EQ(calls_to(k_task_ctor).size(), 1u);
    EXPECT_EQ(calls_to(k_task_ctor)[0].a[1], 1536u);
    // The expected words are raw bits: 0x3F800000 at +80 is the float 1.0. The entry for +116
    // expects the fill pattern, which proves that the constructor leaves that field unset.
    struct Word {
        u32 offset, value;
    } words[] = {{56, 0x004D8D90}, {20, 0x004D8D98}, {36, 0x004D8DA4}, {72, 0x004D8DE0}, {60, 0}, {64, 0},
                 {68, 0}, {76, 0}, {80, 0x3F800000}, {84, 0}, {88, 0}, {96, 0}, {100, 0}, {108, 0}, {112, 0},
                 {124, 0x00888000}, {128, 0x0041A4D0}, {132, 0}, {136, 0}, {140, 0}, {144, 0},
                 {116, 0xCDCDCDCD}};
    for (const Word& x : words) EXPECT_EQ(ld<u32>(ctx(), w + x.offset), x.value) << x.offset;
    // One 32-bit read covers two 16-bit fields, the state at +104 and the selector at +106. The
    // read at +148 likewise covers the item count and the first visible index at +150.
    EXPECT_EQ(ld<u32>(ctx(), w + 104), 0u);  // fade state and selector
    EXPECT_EQ(ld<u16>(ctx(), w + 120), 0u);
    EXPECT_EQ(ld<u32>(ctx(), w + 148), 0u);
    EXPECT_EQ(ld<u8>(ctx(), w + 152), 0u);

    // The FadeWidget constructor stops after its stage.
    u32 f = mem(200);
    memset(g_ram + f, 0xCD, 200);
    EXPECT_EQ(run(ctx(), func_00228E20, f), f);
    EXPECT_EQ(ld<u32>(ctx(), f + 56), 0x004D8E50u);
    EXPECT_EQ(ld<u32>(ctx(), f + 72), 0x004D8EA0u);
    EXPECT_EQ(ld<u32>(ctx(), f + 112), 0u);
    // Still the fill pattern: +124 belongs to a later stage, which the full constructor sets to
    // 0x00888000.
    EXPECT_EQ(ld<u32>(ctx(), f + 124), 0xCDCDCDCDu);
}

// State 2 raises the level and state 4 lowers it, by 0.1 at step 1 and by nothing at step 0.
// Reaching 1 clamps and enters state 3, so 0.95 is written as 1.0. Reaching 0 enters state 1 and
// calls slot 116 instead of writing a level. States 0, 1 and 3 read the level but change nothing.
TEST_F(MenuWidgetTest, FadeMachine) {
    struct Case {
        u16 state;
        f32 level, step;
        u16 after;
        bool writes;
        f32 written;
        bool faded;
    } cases[] = {
        {2, 0.5f, 1.0f, 2, true, 0.6f, false},  {2, 0.95f, 1.0f, 3, true, 1.0f, false},
        {2, 0.9f, 1.0f, 3, true, 1.0f, false},  {2, 0.3f, 0.0f, 2, true, 0.3f, false},
        {4, 0.5f, 1.0f, 4, true, 0.4f, false},  {4, 0.05f, 1.0f, 1, false, 0.0f, true},
        {4, 0.1f, 1.0f, 1, false, 0.0f, true},  {4, 0.7f, 0.0f, 4, true, 0.7f, false},
        {0, 0.5f, 1.0f, 0, false, 0.0f, false}, {1, 0.5f, 1.0f, 1, false, 0.0f, false},
        {3, 0.5f, 1.0f, 3, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        u32 w = widget(c.step);
        st<u16>(ctx(), w + 104, c.state);
        // 0xFFFF is no state in the table, so a write that never happened cannot look like a
        // match.
        u16 state_at_write = 0xFFFF;
        on(k_slots + 156, [&](GuestContext* x) {
            ret_f(x, c.level);
            return 0u;
        });
        on(k_slots + 152, [&](GuestContext* x) {
            state_at_write = ld<u16>(x, w + 104);
            return 0u;
        });
        run(ctx(), func_002283C0, w);
        SCOPED_TRACE(testing::Message() << c.state << " " << c.level << " " << c.step);
        EXPECT_EQ(calls_to(k_slots + 156).size(), 1u);
        EXPECT_EQ(ld<u16>(ctx(), w + 104), c.after);
        auto writes = calls_to(k_slots + 152);
        ASSERT_EQ(writes.size(), c.writes ? 1u : 0u);
        if (c.writes) {
            // 0.5 plus 0.1 is not exact in binary, so the comparison allows for float rounding.
            EXPECT_FLOAT_EQ(writes[0].f12, c.written);
            EXPECT_EQ(state_at_write, c.after);  // state 3 is stored before the final write
        }
        EXPECT_EQ(calls_to(k_slots + 116).size(), c.faded ? 1u : 0u);
    }
}

// Showing restarts the fade even from state 3: it calls slot 112 first, then sets the level to 0
// through slot 152. Hiding enters state 4 and sets the level to 1, but does nothing if the widget
// is already in state 4.
TEST_F(MenuWidgetTest, ShowAndHide) {
    u32 w = widget();
    st<u16>(ctx(), w + 104, 3);
    run(ctx(), func_002284F0, w);
    EXPECT_EQ(ld<u16>(ctx(), w + 104), 2u);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].address, k_slots + 112);
    EXPECT_EQ(g_calls[1].address, k_slots + 152);
    EXPECT_EQ(g_calls[1].f12, 0.0f);

    g_calls.clear();
    run(ctx(), func_002284B0, w);
    EXPECT_EQ(ld<u16>(ctx(), w + 104), 4u);
    ASSERT_EQ(calls_to(k_slots + 152).size(), 1u);
    EXPECT_EQ(calls_to(k_slots + 152)[0].f12, 1.0f);
    g_calls.clear();
    run(ctx(), func_002284B0, w);  // already fading out: nothing
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MenuWidgetTest, DestructorsReleaseStagesAndFreeOnFlags) {
    // The flag cases fit a test of the low 16 bits as a signed number above zero: 1 frees,
    // 0xFFFFFFFF reads as -1 and does not, and 0x10000 has a low half of 0 and does not.
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0, false}, {0xFFFFFFFF, false}, {0x10000, false}};
    for (const Case& c : cases) {
        // widget() clears only the call record, so the list of freed blocks has to be emptied here
        // for each case.
        g_freed.clear();
        u32 w = widget();
        u32 frame = part(), image = part();
        st<u32>(ctx(), w + 108, frame);
        st<u32>(ctx(), w + 112, image);
        st<u16>(ctx(), w + 106, 1);
        // The stored pointer lies 16 bytes past the start of its block, so the release must be
        // handed 0x00999000.
        st<u32>(ctx(), w + 4, 0x00999010);
        EXPECT_EQ(run(ctx(), func_00228250, w, c.flags), w);
        auto deletes = calls_to(k_part_slots + 8);
        ASSERT_EQ(deletes.size(), 2u);
        EXPECT_EQ(deletes[0].a[0], frame);
        EXPECT_EQ(deletes[1].a[0], image);
        EXPECT_EQ(deletes[0].a[1], 1u);
        EXPECT_EQ(ld<u32>(ctx(), w + 108), 0u);
        EXPECT_EQ(ld<u32>(ctx(), w + 112), 0u);
        EXPECT_EQ(ld<u16>(ctx(), w + 106), 0u);
        ASSERT_EQ(calls_to(k_free_array).size(), 1u);
        EXPECT_EQ(calls_to(k_free_array)[0].a[0], 0x00999000u);
        EXPECT_EQ(ld<u32>(ctx(), w + 4), 0u);
        EXPECT_EQ(calls_to(k_task_end).size(), 1u);
        ASSERT_EQ(calls_to(k_node_slots + 20).size(), 1u);  // the node's teardown
        EXPECT_EQ(calls_to(k_node_slots + 20)[0].a[0], w + 60);
        ASSERT_EQ(calls_to(k_task_dtor).size(), 1u);
        // The base destructor is passed 0 whatever flags the caller gave, which leaves the
        // decision to free with the outer destructor.
        EXPECT_EQ(calls_to(k_task_dtor)[0].a[1], 0u);
        // Destruction ends with different table addresses from those the constructor stored,
        // 0x004D8D90 at +56 and 0x004D8DE0 at +72.
        EXPECT_EQ(ld<u32>(ctx(), w + 56), 0x004D8F00u);
        EXPECT_EQ(ld<u32>(ctx(), w + 72), 0x004C8AC0u);
        EXPECT_EQ(!g_freed.empty(), c.freed) << c.flags;
    }
    g_calls.clear();
    // A null object returns 0 from both destructors before any call is made.
    EXPECT_EQ(run(ctx(), func_00228250, 0u, 1u), 0u);
    EXPECT_EQ(run(ctx(), func_00228FC0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MenuWidgetTest, MenuWidgetDestructorThroughEachEntry) {
    // Entries with a nonzero offset receive a pointer into the middle of the widget and must step
    // back to its start, which is why each has to return w. Two entries share offset 60, so the
    // function, not the offset, tells which stages run.
    struct Case {
        GuestFunction fn;
        u32 offset, flags;
        u8 not_owned;
        bool freed;
    } cases[] = {{func_002239A0, 0, 1, 0, true},   {func_0022AAF0, 4, 0, 0, false},
                 {func_0022AB00, 24, 1, 1, true},  {func_0022AB10, 60, 0xFFFFFFFF, 0, false},
                 {func_0022AAB0, 60, 1, 0, true}};
    for (const Case& c : cases) {
        g_freed.clear();
        u32 w = widget();
        u32 frame = part();
        st<u32>(ctx(), w + 108, frame);
        st<u16>(ctx(), w + 106, 1);
        st<u32>(ctx(), w + 4, 0x00999010);
        st<u32>(ctx(), w + 140, 0x00AA0010);
        st<u16>(ctx(), w + 148, 3);
        st<u8>(ctx(), w + 152, c.not_owned);
        EXPECT_EQ(run(ctx(), c.fn, w + c.offset, c.flags), w);
        SCOPED_TRACE(c.offset);
        bool whole = c.fn != func_0022AAB0;  // that entry reaches the WidgetTask stage alone
        auto del = calls_to(k_array_delete);
        ASSERT_EQ(del.size(), whole && !c.not_owned ? 1u : 0u);
        if (!del.empty()) { EXPECT_EQ(del[0].a[1], 0x00223D10u); }
        if (whole) {
            // An array that is not owned keeps its pointer as well as its memory, yet the count is
            // zeroed in both cases.
            EXPECT_EQ(ld<u32>(ctx(), w + 140), c.not_owned ? 0x00AA0010u : 0u);
            EXPECT_EQ(ld<u16>(ctx(), w + 148), 0u);
            EXPECT_EQ(calls_to(k_part_slots + 8).size(), 1u);  // the fade stage finds nothing left
            EXPECT_EQ(calls_to(k_free_array).size(), 1u);
        }
        EXPECT_EQ(calls_to(k_task_dtor).size(), 1u);
        EXPECT_EQ(ld<u32>(ctx(), w + 56), 0x004D8F00u);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u);
    }
}

// Runs the menu stage's teardown body alone, without the later stages, so the ownership byte at
// +152 is the only thing that varies.
TEST_F(MenuWidgetTest, MenuBodyKeepsItemsNotOwned) {
    for (u8 not_owned : {0, 1}) {
        u32 w = widget();
        st<u32>(ctx(), w + 140, 0x00AA0010);
        st<u16>(ctx(), w + 148, 3);
        st<u8>(ctx(), w + 152, not_owned);
        run(ctx(), func_00228060, w);
        auto deletes = calls_to(k_array_delete);
        ASSERT_EQ(deletes.size(), not_owned ? 0u : 1u);
        if (!not_owned) { EXPECT_EQ(deletes[0].a[1], 0x00223D10u); }
        EXPECT_EQ(ld<u32>(ctx(), w + 140), not_owned ? 0x00AA0010u : 0u);
        EXPECT_EQ(ld<u16>(ctx(), w + 148), 0u);
    }
}

// A node holds its parent at +0, its next sibling at +4 and its first child at +8. Taking out the
// first child must move the parent's head pointer, while the middle and last cases must relink the
// sibling before them.
TEST_F(MenuWidgetTest, NodeDetach) {
    // Parent P with the children A, B, C (nodes of 44 bytes); each case detaches one widget node.
    struct Case {
        int position;  // 0 first child, 1 middle, 2 last, -1 not in the list, -2 no parent
    } cases[] = {{0}, {1}, {2}, {-1}, {-2}};
    for (const Case& c : cases) {
        u32 p = mem(44), w = widget(), n = w + 60;
        u32 a = mem(44), b = mem(44);
        u32 order[3];
        if (c.position == 0) order[0] = n, order[1] = a, order[2] = b;
        else if (c.position == 1) order[0] = a, order[1] = n, order[2] = b;
        else order[0] = a, order[1] = b, order[2] = n;
        // For the negative cases another node takes the third place, so the widget's node is
        // absent from the list even when its parent field names P.
        if (c.position < 0) order[2] = mem(44);
        st<u32>(ctx(), p + 8, order[0]);
        st<u32>(ctx(), order[0] + 4, order[1]);
        st<u32>(ctx(), order[1] + 4, order[2]);
        st<u32>(ctx(), order[2] + 4, 0);
        st<u32>(ctx(), n + 0, c.position == -2 ? 0 : p);
        // A leftover sibling value that must be cleared even though no list entry leads to this
        // node.
        if (c.position < 0) st<u32>(ctx(), n + 4, 0x1234);
        run(ctx(), func_00228F10, w);
        EXPECT_EQ(ld<u32>(ctx(), n + 0), 0u);
        EXPECT_EQ(ld<u32>(ctx(), n + 4), 0u);
        if (c.position >= 0) {
            std::vector<u32> left;
            for (u32 at = ld<u32>(ctx(), p + 8); at != 0; at = ld<u32>(ctx(), at + 4)) left.push_back(at);
            EXPECT_EQ(left, (std::vector<u32>{a, b})) << c.position;
        } else if (c.position == -1) {
            EXPECT_EQ(ld<u32>(ctx(), p + 8), order[0]);
        }
    }
    u32 w = widget();
    run(ctx(), func_00228F90, w);  // attach: the root's slot +12 with the node
    ASSERT_EQ(calls_to(k_root_slots + 12).size(), 1u);
    EXPECT_EQ(calls_to(k_root_slots + 12)[0].a[0], 0x005239A0u);
    EXPECT_EQ(calls_to(k_root_slots + 12)[0].a[1], w + 60);
}

TEST_F(MenuWidgetTest, PartSetUp) {
    // Mode 1 builds the frame part at +108, mode 2 the image part at +112, and mode 3 neither. The
    // task is started from states 0 and 4 but not from 2 or 3, whatever the mode.
    struct Case {
        u32 mode, task_state;
        u32 field;    // 0 none built
        u32 slots;    // the final table's fakes
        bool starts;
    } cases[] = {{1, 0, 108, 0x00040000, true}, {2, 4, 112, 0x00050000, true}, {1, 2, 108, 0x00040000, false},
                 {2, 3, 112, 0x00050000, false}, {3, 0, 0, 0, true}};
    for (const Case& c : cases) {
        u32 w = widget();
        st<u32>(ctx(), w + 48, c.task_state);
        run(ctx(), func_00228990, w, c.mode, 0x00500000u, 0x00510000u);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ld<u16>(ctx(), w + 104), 1u);
        EXPECT_EQ(ld<u16>(ctx(), w + 106), c.mode);
        if (c.field != 0) {
            u32 p = ld<u32>(ctx(), w + c.field);
            ASSERT_NE(p, 0u);
            EXPECT_EQ(ld<u32>(ctx(), w + (c.field == 108 ? 112 : 108)), 0u);
            EXPECT_EQ(ld_f(ctx(), p + 12), 1.0f);
            EXPECT_EQ(ld_f(ctx(), p + 32), 1.0f);
            EXPECT_EQ(ld<u32>(ctx(), p + 36), c.slots == 0x00040000 ? 0x004D8FE0u : 0x004D8F70u);
            EXPECT_EQ(ld<u32>(ctx(), p + 64), c.slots == 0x00040000 ? 0x004D900Cu : 0x004D8F9Cu);
            EXPECT_EQ(ld<u32>(ctx(), p + 864), 0u);
            EXPECT_EQ(ld<u16>(ctx(), p + 848), 0u);
            auto elements = calls_to(k_element_ctor);
            // The two elements lie 384 bytes apart, at +80 and +464, so the second ends at +848,
            // where the 16-bit field checked above begins.
            ASSERT_EQ(elements.size(), 2u);
            EXPECT_EQ(elements[0].a[0], p + 80);
            EXPECT_EQ(elements[1].a[0], p + 464);
            EXPECT_EQ(calls_to(k_root_ctor)[0].a[0], p + 48);
            auto attach = calls_to(c.slots + 84);
            ASSERT_EQ(attach.size(), 1u);
            EXPECT_EQ(attach[0].a[0], p);
            EXPECT_EQ(attach[0].a[1], 0x00500000u);
            EXPECT_EQ(attach[0].a[2], 0x00510000u);
        } else {
            EXPECT_EQ(ld<u32>(ctx(), w + 108), 0u);  // no part: nothing is called through 0
            EXPECT_TRUE(calls_to(0x00100670).empty());
        }
        ASSERT_EQ(calls_to(k_slots + 152).size(), 1u);
        EXPECT_EQ(calls_to(k_slots + 152)[0].f12, 0.0f);
        EXPECT_EQ(calls_to(k_task_start).size(), c.starts ? 1u : 0u);
    }
    // A failed allocation leaves the field 0 and the selector set.
    g_fail_bytes = 880;
    u32 w = widget();
    run(ctx(), func_00228990, w, 1u, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), w + 108), 0u);
    // The selector can therefore name a part that does not exist, so a nonzero selector alone does
    // not prove that the pointer is set.
    EXPECT_EQ(ld<u16>(ctx(), w + 106), 1u);
}

TEST_F(MenuWidgetTest, ForwardersReachTheActivePart) {
    // Selector 1 routes to the frame and 2 to the image; 0 makes no call and returns 0. Where
    // second is false the caller's 0x4242 is not passed on, and the second argument register holds
    // the part's address instead. f12 and the part's result pass through unchanged.
    struct Case {
        GuestFunction fn;
        u32 slot;
        bool second;
    } cases[] = {{func_00228800, 12, true}, {func_002287B0, 16, false}, {func_00228760, 20, true},
                 {func_00228710, 24, false}, {func_00227F20, 24, false}, {func_002286A0, 28, true},
                 {func_00228640, 32, false}, {func_002285F0, 36, false}, {func_002285A0, 40, false},
                 {func_00228940, 88, true},  {func_002288F0, 92, false}, {func_002288A0, 96, false},
                 {func_00228850, 100, true}};
    for (const Case& c : cases) {
        for (u16 selector : {1, 2, 0}) {
            u32 w = widget(), frame = part(), image = part();
            st<u32>(ctx(), w + 108, frame);
            st<u32>(ctx(), w + 112, image);
            st<u16>(ctx(), w + 106, selector);
            on(k_part_slots + c.slot, [](GuestContext*) { return 77u; });
            h.ctx.fpr[12] = 0.25f;
            u32 r = run(ctx(), c.fn, w, 0x4242u);
            auto calls = calls_to(k_part_slots + c.slot);
            SCOPED_TRACE(testing::Message() << c.slot << " selector " << selector);
            if (selector == 0) {
                EXPECT_TRUE(calls.empty());
                EXPECT_EQ(r, 0u);
                continue;
            }
            u32 active = selector == 2 ? image : frame;
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].a[0], active);
            EXPECT_EQ(calls[0].a[1], c.second ? 0x4242u : active);
            EXPECT_EQ(calls[0].f12, 0.25f);
            EXPECT_EQ(r, 77u);
            EXPECT_EQ(run(ctx(), func_00228540, w), active);
        }
    }
}

TEST_F(MenuWidgetTest, SetUpWithCreatedItemsMeasuresTheWidest) {
    // A row's width is the sum of its three fields, giving 60, 70 and 12 for rows 0 to 2. The
    // maximum runs from first up to, but not including, count: starting at 2 leaves only 12, and
    // starting at 3 or 5 leaves no row, so 0.
    struct Case {
        u16 first, count;
        f32 widest;
    } cases[] = {{0, 3, 70.0f}, {1, 3, 70.0f}, {2, 3, 12.0f}, {3, 3, 0.0f}, {5, 3, 0.0f}};
    u32 items = mem(528 * 6);  // the layout flags the rows before the first visible one too
    for (int i = 0; i < 6; ++i) st<u32>(ctx(), items + 528 * i + 8, k_part_vt);
    const f32 widths[3][3] = {{10, 20, 30}, {40, 20, 10}, {4, 4, 4}};  // +456, +448, +440
    for (int i = 0; i < 3; ++i) {
        st_f(ctx(), items + 528 * i + 456, widths[i][0]);
        st_f(ctx(), items + 528 * i + 448, widths[i][1]);
        st_f(ctx(), items + 528 * i + 440, widths[i][2]);
        st<u32>(ctx(), items + 528 * i + 8, k_part_vt);  // any table of fakes
    }
    for (const Case& c : cases) {
        u32 w = widget();
        st<u16>(ctx(), w + 150, c.first);
        st<u16>(ctx(), w + 148, c.count);
        // Starts as not owned, and +144 starts at 9, so the later checks prove that set-up takes
        // ownership of the created items and resets that field.
        st<u8>(ctx(), w + 152, 1);
        st_f(ctx(), w + 144, 9.0f);
        on(k_slots + 180, [&](GuestContext*) { return items; });
        run(ctx(), func_00227F70, w, 0x00600000u, 1u, 0x00500000u, 0x00510000u);
        EXPECT_EQ(ld_f(ctx(), w + 116), c.widest) << c.first;
        EXPECT_EQ(ld<u32>(ctx(), w + 140), items);
        EXPECT_EQ(ld<u8>(ctx(), w + 152), 0u);
        EXPECT_EQ(ld_f(ctx(), w + 144), 0.0f);
        ASSERT_EQ(calls_to(k_slots + 180).size(), 1u);
        EXPECT_EQ(calls_to(k_slots + 180)[0].a[1], 0x00600000u);
        EXPECT_EQ(calls_to(k_slots + 180)[0].a[2], 0x00510000u);
        EXPECT_EQ(calls_to(k_slots + 144).size(), 1u);  // the layout ran: it sets the extent
    }
}

}  // namespace
}  // namespace fe_test
