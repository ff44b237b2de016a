// The labelled window: construction and the destructor's flags, release, the small methods, the
// builder's layout of label and corner icon, the position setter, the frame update and the thunks.
#include "guest/root_object/clock_tree.h"
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Checks a window made of a label at its start, a widget part at 812 and a separately allocated
// corner icon at 932. Each method has to carry its action to these pieces, which are fakes here,
// so the tests look at which piece was called, with what, and at the state word at 928. That state
// goes from 0 after construction to 1 when built, 2 when shown, 3 once the widget has opened and 4
// when hidden. The fixture's sys, part, margin and icon are what the fakes hand back to the
// window.
GUEST_DECLARE_EU(func_002BAF20);
GUEST_DECLARE_EU(func_002BAF40);
GUEST_DECLARE_EU(func_002BAF80);
GUEST_DECLARE_EU(func_002BAFC0);
GUEST_DECLARE_EU(func_002BAFF0);
GUEST_DECLARE_EU(func_002BB160);
GUEST_DECLARE_EU(func_002BB1B0);
GUEST_DECLARE_EU(func_002BB220);
GUEST_DECLARE_EU(func_002BB2D0);
GUEST_DECLARE_EU(func_002BB360);
GUEST_DECLARE_EU(func_002BB420);
GUEST_DECLARE_EU(func_002BB6E0);
GUEST_DECLARE_EU(func_002BB850);
GUEST_DECLARE_EU(func_002BB8B0);
GUEST_DECLARE_EU(func_002BB9E0);
GUEST_DECLARE_EU(func_002BBA10);
GUEST_DECLARE_EU(func_002BBA20);
GUEST_DECLARE_EU(func_002BBAC0);
GUEST_DECLARE_EU(func_002BBB00);
}  // namespace guest

namespace fe_test {
namespace {

// Calls through byte offset n of the test table are recorded at k_slot + n, whichever piece they
// were made on, so a[0] or the offset has to tell label, part and icon apart.
constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_root_ctor = 0x00141AA0, k_label_ctor = 0x00143280, k_widget_ctor = 0x00228E20, k_label_dtor = 0x00143130,
              k_parts_release = 0x00228DA0, k_widget_dtor = 0x00228FC0, k_label_release = 0x001433D0, k_show = 0x002284F0,
              k_hide = 0x002284B0, k_label_step = 0x001434C0, k_label_visible = 0x00143470, k_active = 0x00228540,
              k_label_ready = 0x00146240, k_draw_state = 0x001419B0, k_label_attach = 0x001434F0, k_icon_shown = 0x00145480,
              k_part_position = 0x002287B0, k_parts_setup = 0x00228990, k_part_place = 0x00228800, k_part_size = 0x00228760,
              k_part_float = 0x002285F0, k_label_init = 0x00144D20, k_icon_ctor = 0x001457B0, k_data_entry = 0x0022AC70,
              k_icon_setup = 0x001454D0, k_place = 0x0014E770, k_timer = 0x002283C0, k_label_machine = 0x00143530,
              k_phase = 0x00143100, k_icon_step = 0x00145350, k_element_step = 0x00145880, k_attach_current = 0x0014DB30;

class LabelledWindowTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        fake({0x00139590, k_root_ctor, k_label_ctor, k_widget_ctor, k_label_dtor, k_parts_release, k_widget_dtor, k_label_release,
              k_show, k_hide, k_label_step, k_label_visible, k_active, k_label_ready, k_draw_state, k_label_attach, k_icon_shown,
              k_part_position, k_parts_setup, k_part_place, k_part_size, k_part_float, k_label_init, k_icon_ctor, k_data_entry,
              k_icon_setup, k_place, k_timer, k_label_machine, k_phase, k_icon_step, k_element_step, k_attach_current});
        // The block returned by 0x00139590. Its first word is passed on to the data lookup, and
        // the word at 8, filled in by the attach test, points at the view.
        sys = mem(48);
        st<u32>(ctx(), sys, 0x00777000);
        on(0x00139590, [this](GuestContext*) { return sys; });
        // The widget's current part, with its table pointer at 36. Methods that act on the part
        // fetch it through k_active instead of keeping a pointer.
        part = mem(880);
        st<u32>(ctx(), part + 36, k_vt);
        on(k_active, [this](GuestContext*) { return part; });
        // The part's margin, 8 across and 6 down, is returned by pointer through offset 148. The
        // two values differ so that swapped axes show up in the layout numbers.
        margin = mem(8);
        st_f(ctx(), margin, 8.0f);
        st_f(ctx(), margin + 4, 6.0f);
        on(k_slot + 148, [this](GuestContext*) { return margin; });
        // The tests read label positions back at w + 16 + 32: the label's element starts at 16 and
        // its position 32 bytes into that.
        on(k_place, [](GuestContext* g) {  // the element keeps its position at +32
            for (u32 k = 0; k < 16; k += 4) st<u32>(g, arg<0>(g) + 32 + k, ld<u32>(g, arg<1>(g) + k));
            return 0u;
        });
    }
    // A window as its constructor leaves it, but with the test's class table and an icon.
    u32 window() {
        u32 w = mem(976);
        // The window has several table pointers, one per base or part; these three and the root's
        // are the ones that the tested methods call through. The icon must exist here because the
        // update calls it.
        for (u32 off : {768u, 24u, 868u}) st<u32>(ctx(), w + off, k_vt);
        u32 root = mem(32);
        st<u32>(ctx(), w + 28, root);
        st<u32>(ctx(), root + 16, k_vt);
        icon = mem(480);
        st<u32>(ctx(), icon + 8, k_vt);
        st<u32>(ctx(), w + 932, icon);
        st<u8>(ctx(), w + 936, 1);
        return w;
    }
    u32 sys = 0, part = 0, margin = 0, icon = 0;
};

// The fourth component is set to 1, which the layout has to preserve.
void vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
}

TEST_F(LabelledWindowTest, ConstructAndDestroyByFlags) {
    // As a flag 0x10000 has 0 in its low 16 bits, so it must leave the virtual base to the caller,
    // who has already stored the root's pointer at 28. With 1 the root is built inside the window
    // at 948.
    for (u32 flag : {1u, 0x10000u}) {
        g_calls.clear();
        u32 w = mem(976);
        u32 root = flag == 1 ? w + 948 : mem(32);
        if (flag != 1) st<u32>(ctx(), w + 28, root);
        EXPECT_EQ(run(ctx(), func_002BB8B0, w, flag), w);
        EXPECT_EQ(calls_to(k_root_ctor).size(), flag == 1 ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), w + 28), root);
        EXPECT_EQ(calls_to(k_label_ctor).at(0).a[1], 0u);
        EXPECT_EQ(calls_to(k_widget_ctor).at(0).a[0], w + 812);
        const std::pair<u32, u32> tables[] = {{768, 0x004DBB80}, {24, 0x004DBB88}, {232, 0x004DBBB8}, {236, 0x004DBBCC},
                                              {868, 0x004DBC40}, {832, 0x004DBC48}, {848, 0x004DBC54}, {884, 0x004DBC90}};
        for (auto [off, vt] : tables) EXPECT_EQ(ld<u32>(ctx(), w + off), vt) << off;
        EXPECT_EQ(ld<u32>(ctx(), root + 16), 0x004DBD00u);
        // The root's distance from its usual place at 948, 0 for a complete window; the root
        // thunks depend on it.
        EXPECT_EQ(ld<u32>(ctx(), root + 20), w + 948 - root);
        EXPECT_EQ(ld<u16>(ctx(), w + 928), 0u);
        EXPECT_EQ(ld<u8>(ctx(), w + 936), 1u);
        // The offset pair starts out as null, which the update takes as no offset to apply, while
        // the icon's enabled byte at 936 starts as 1.
        EXPECT_EQ(ld<u32>(ctx(), w + 940), 0u);
    }

    struct Case {
        // Two separate decisions hang on the flags: a nonzero value also destroys the virtual
        // base, and just a positive one frees the memory. So -1 releases the base but keeps the
        // block, and 0 does neither.
        u32 flags;
        bool base_released, freed;
    } cases[] = {{0, false, false}, {0xFFFFFFFF, true, false}, {1, true, true}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 w = mem(976);
        st<u32>(ctx(), w + 28, w + 948);
        // The destructor first puts the window's own tables back, so the test slot has to go into
        // the real table; a k_vt pointer in the object would be overwritten.
        st<u32>(ctx(), 0x004DBB80 + 160, k_slot + 160);  // the window's own table: its first slot called
        st<u32>(ctx(), 0x004C8A90 + 12, k_slot + 12);
        EXPECT_EQ(run(ctx(), func_002BB6E0, w, c.flags), w);
        EXPECT_EQ(calls_to(k_slot + 160).at(0).a[0], w);
        EXPECT_EQ(ld<u32>(ctx(), w + 868), 0x004D8E50u);
        EXPECT_EQ(ld<u32>(ctx(), w + 884), 0x004D8EA0u);
        EXPECT_EQ(calls_to(k_parts_release).at(0).a[0], w + 812);
        EXPECT_EQ(calls_to(k_widget_dtor).at(0).a[1], 0u);
        EXPECT_EQ(calls_to(k_label_dtor).at(0).a[1], 0u);
        // 964 is the root's table pointer, 948 + 16. It drops to the root's own table when the
        // base is destroyed and otherwise keeps the window's.
        EXPECT_EQ(ld<u32>(ctx(), w + 964), c.base_released ? 0x004C8A90u : 0x004DBD00u);
        EXPECT_EQ(calls_to(k_slot + 12).size(), c.base_released ? 1u : 0u);
        EXPECT_EQ(g_freed, c.freed ? std::vector<u32>{w} : std::vector<u32>{});
    }
    g_calls.clear();
    // A null window returns at once, with no calls and no free.
    EXPECT_EQ(run(ctx(), func_002BB6E0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LabelledWindowTest, ReleaseShowHideAndTheOffsetPair) {
    u32 w = window();
    // Allocates the pair of offsets, 8 bytes, and zeroes both words.
    run(ctx(), func_002BAF40, w);
    u32 pair = ld<u32>(ctx(), w + 940);
    ASSERT_NE(pair, 0u);
    EXPECT_EQ(ld<u32>(ctx(), pair), 0u);
    EXPECT_EQ(ld<u32>(ctx(), pair + 4), 0u);
    // Makes allocations of 8 bytes fail, which hits the pair and nothing else in this step. It
    // must be set back to 0 or later allocations of that size would fail as well.
    g_fail_bytes = 8;
    u32 w2 = window();
    run(ctx(), func_002BAF40, w2);  // a failed allocation leaves no pair
    EXPECT_EQ(ld<u32>(ctx(), w2 + 940), 0u);
    g_fail_bytes = 0;

    // Show sets the state to 2 and hide sets it to 4; both act on the widget at 812, and hide also
    // steps the label.
    run(ctx(), func_002BAFC0, w);
    EXPECT_EQ(ld<u16>(ctx(), w + 928), 2u);
    EXPECT_EQ(calls_to(k_show).at(0).a[0], w + 812);
    run(ctx(), func_002BAF80, w);
    EXPECT_EQ(ld<u16>(ctx(), w + 928), 4u);
    EXPECT_EQ(calls_to(k_hide).at(0).a[0], w + 812);
    EXPECT_EQ(calls_to(k_label_step).at(0).a[0], w);

    g_calls.clear();
    g_freed.clear();
    run(ctx(), func_002BB850, w);
    // Release covers the label, deletes the icon through offset 8 and frees the pair. Zeroing both
    // pointers and the state is what makes a second release harmless.
    EXPECT_EQ(calls_to(k_label_release).at(0).a[0], w);
    EXPECT_EQ(calls_to(k_slot + 8).size(), 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{pair});
    for (u32 off : {932u, 940u}) EXPECT_EQ(ld<u32>(ctx(), w + off), 0u);
    EXPECT_EQ(ld<u16>(ctx(), w + 928), 0u);
    g_calls.clear();
    run(ctx(), func_002BB850, w);  // twice: nothing more to delete or free
    EXPECT_EQ(calls_to(k_slot + 8).size(), 0u);
    // The second release still calls free, but with a null pointer.
    EXPECT_EQ(calls_to(0x001004B0).at(0).a[0], 0u);
}

TEST_F(LabelledWindowTest, PartMethodsVisibleReadyDrawAndAttach) {
    u32 w = window();
    // The result has to be the part's: 0x50 + 1 = 0x51. The label is called with the same
    // argument, but its answer is dropped.
    on(k_slot + 100, [](GuestContext* g) { return 0x50u + arg<1>(g); });
    EXPECT_EQ(run(ctx(), func_002BB160, w, 1u), 0x51u);
    EXPECT_EQ(calls_to(k_label_visible).at(0).a[1], 1u);
    EXPECT_EQ(calls_to(k_slot + 100).at(0).a[0], part);

    // Label, part and icon must all be ready. A 0 from the label or the part settles it; otherwise
    // the icon's own answer, 7 here, is returned as it is.
    struct Ready {
        u32 label, part, icon, want;
    } readies[] = {{1, 1, 7, 7}, {0, 1, 7, 0}, {1, 0, 7, 0}};
    for (const Ready& c : readies) {
        on(k_label_ready, [c](GuestContext*) { return c.label; });
        on(k_slot + 96, [c](GuestContext*) { return c.part; });
        on(k_slot + 140, [c](GuestContext*) { return c.icon; });
        EXPECT_EQ(run(ctx(), func_002BB1B0, w), c.want);
    }
    EXPECT_EQ(calls_to(k_label_ready).at(0).a[0], w + 16);

    // A draw state of 1, together with a nonzero answer through offset 136, lets the label be
    // stepped and the part and icon drawn; with state 2 and an answer of 0 none of the three
    // happens.
    for (u32 state : {1u, 2u}) {
        g_calls.clear();
        on(k_draw_state, [state](GuestContext*) { return state; });
        on(k_slot + 136, [state](GuestContext*) { return state == 1 ? 1u : 0u; });
        run(ctx(), func_002BB220, w);
        // The second query, index 1, concerns the part, whose draw state is taken at 48.
        EXPECT_EQ(calls_to(k_draw_state).at(1).a[0], part + 48);
        EXPECT_EQ(calls_to(k_label_step).size(), state == 1 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_slot + 92).size(), state == 1 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_slot + 44).size(), state == 1 ? 1u : 0u);
    }

    u32 view = mem(16);
    st<u32>(ctx(), sys + 8, view);
    g_calls.clear();
    run(ctx(), func_002BB2D0, w, 0x00E10000u);
    EXPECT_EQ(calls_to(k_label_attach).at(0).a[1], 0x00E10000u);
    EXPECT_EQ(calls_to(k_slot + 88).at(0).a[1], 0x00E10000u);
    // The part is given an address inside the view, 672 bytes in, taken from the pointer in the
    // system block.
    EXPECT_EQ(calls_to(k_slot + 112).at(0).a[1], view + 672);
    // Attaching hides the icon; the update shows it again when its conditions hold.
    const Call hidden = calls_to(k_icon_shown).at(0);
    EXPECT_EQ(hidden.a[0], icon);
    EXPECT_EQ(hidden.a[1], 0u);
}

TEST_F(LabelledWindowTest, BuilderLaysOutLabelAndCornerIcon) {
    // Without a given size the label gets the window's less the margin on both sides: 200 - 2 x 8
    // = 184 and 80 - 2 x 6 = 68. A given size replaces this and is taken without the margin.
    struct Case {
        bool label_size;
        f32 w, h;
    } cases[] = {{false, 184.0f, 68.0f}, {true, 0.0f, 5.0f}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = window();
        // The builder makes the icon itself, so the one from window() is taken away to make sure
        // that the pointer found afterwards is new.
        st<u32>(ctx(), w + 932, 0);
        u32 at = mem(16), size = mem(8), given = 0;
        vec(ctx(), at, 100.0f, 50.0f, 3.0f);
        st_f(ctx(), size, 200.0f);
        st_f(ctx(), size + 4, 80.0f);
        if (c.label_size) {
            given = mem(8);
            st<u32>(ctx(), given, 0x80000000);  // -0.0 becomes +0.0
            st_f(ctx(), given + 4, 5.0f);
        }
        f32 label[4] = {}, rect[4] = {}, corner[4] = {};
        // The position and rectangle are passed by pointer, so they are copied during the call.
        on(k_label_init, [&](GuestContext* g) {
            for (u32 k = 0; k < 4; ++k) {
                label[k] = ld_f(g, arg<1>(g) + 4 * k);
                rect[k] = ld_f(g, arg<2>(g) + 4 * k);
            }
            return 0u;
        });
        on(k_icon_setup, [&](GuestContext* g) {
            for (u32 k = 0; k < 4; ++k) corner[k] = ld_f(g, arg<2>(g) + 4 * k);
            return 0u;
        });
        on(k_data_entry, [](GuestContext*) { return 0x00D40000u; });
        run(ctx(), func_002BB420, w, at, size, 2u, 0x00D10000u, 0x00D20000u, 9u, given);
        const Call setup = calls_to(k_parts_setup).at(0);
        EXPECT_EQ(setup.a[1], 2u);
        EXPECT_EQ(setup.a[2], 0x00D10000u);
        EXPECT_EQ(setup.a[3], 9u);
        EXPECT_FLOAT_EQ(calls_to(k_part_float).at(0).f12, 1.0f);
        EXPECT_EQ(calls_to(k_slot + 104).at(0).a[1], 1u);
        EXPECT_EQ(calls_to(k_slot + 144).at(0).a[1], 0x004B2760u);
        EXPECT_EQ(ld<u16>(ctx(), w + 774), 0x4000u);
        EXPECT_EQ(rect[0], 0.0f);
        EXPECT_EQ(f2u(rect[2]), f2u(c.w));  // positive zero
        EXPECT_FLOAT_EQ(rect[3], c.h);
        // The label sits inside the window by one margin, 100 + 8 and 50 + 6, and 0.1 further in
        // depth than the window's 3.
        EXPECT_FLOAT_EQ(label[0], 108.0f);
        EXPECT_FLOAT_EQ(label[1], 56.0f);
        EXPECT_FLOAT_EQ(label[2], 3.1f);
        const Call init = calls_to(k_label_init).at(0);
        EXPECT_EQ(init.a[3], 0x00D20000u);
        EXPECT_EQ(init.a[4], 9u);
        EXPECT_EQ(ld<u16>(ctx(), w + 928), 1u);
        u32 made = ld<u32>(ctx(), w + 932);
        ASSERT_NE(made, 0u);
        EXPECT_EQ(calls_to(k_icon_ctor).at(0).a[1], 1u);
        // The icon hangs 48 units in from the far corner: 100 + 200 - 48 = 252 and 50 + 80 - 48 =
        // 82. Its depth is the window's plus 1, so it differs from the label's.
        EXPECT_FLOAT_EQ(corner[0], 252.0f);
        EXPECT_FLOAT_EQ(corner[1], 82.0f);
        EXPECT_FLOAT_EQ(corner[2], 4.0f);
        EXPECT_EQ(calls_to(k_data_entry).at(0).a[0], 0x00777000u);
        EXPECT_EQ(calls_to(k_data_entry).at(0).a[1], 4u);
        // The entry found by the lookup, number 4 in the system block's data, is what the icon is
        // set up with.
        EXPECT_EQ(calls_to(k_icon_setup).at(0).a[1], 0x00D40000u);
        EXPECT_EQ(calls_to(k_icon_shown).at(0).a[1], 1u);
        // The margin is asked for twice to place the label and twice more to work out its size,
        // which a given size makes unnecessary.
        EXPECT_EQ(calls_to(k_slot + 148).size(), c.label_size ? 2u : 4u);
    }

    g_calls.clear();
    u32 w = window(), at = mem(16);
    vec(ctx(), at, 10.0f, 20.0f, 1.0f);
    // Moving the window uses the builder's rule: the part goes to the position as given, the label
    // to 10 + 8, 20 + 6 and 1 + 0.1.
    run(ctx(), func_002BB360, w, at);
    const f32 want[4] = {18.0f, 26.0f, 1.1f, 1.0f};
    for (u32 k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(ld_f(ctx(), w + 16 + 32 + 4 * k), want[k]) << k;
    EXPECT_EQ(calls_to(k_part_place).at(0).a[1], at);
}

TEST_F(LabelledWindowTest, UpdateOpensAnimatesTheIconAndOffsetsTheLabel) {
    // State 2 moves to 3 when the widget's own state reaches 3, and the phase call is made in that
    // one update. The frozen byte holds back the label's state machine but neither this change nor
    // the icon. The icon runs in states 2 and 3 if the status byte has 0x40 and the icon is
    // enabled; otherwise it is told to hide.
    struct Case {
        u16 state, widget_state;
        u8 frozen, status, enabled;
        u16 state_after;
        bool machine, phase, icon_runs;
    } cases[] = {
        {2, 2, 0, 0x40, 1, 2, true, false, true},  {2, 3, 0, 0x40, 1, 3, true, true, true},
        {2, 3, 1, 0x40, 1, 3, false, true, true},  {4, 3, 0, 0x40, 1, 4, true, false, false},
        {3, 3, 0, 0x00, 1, 3, true, false, false}, {3, 3, 0, 0x40, 0, 3, true, false, false},
    };
    // The icon is stepped by the global draw step; an uneven value like 1.25 shows that it is not
    // a constant.
    st_f(ctx(), default_draw_step, 1.25f);
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = window();
        st<u16>(ctx(), w + 928, c.state);
        st<u16>(ctx(), w + 916, c.widget_state);
        st<u8>(ctx(), w + 944, c.frozen);
        st<u8>(ctx(), w + 505, c.status);
        st<u8>(ctx(), w + 936, c.enabled);
        run(ctx(), func_002BAFF0, w);
        EXPECT_EQ(calls_to(k_timer).at(0).a[0], w + 812);
        EXPECT_EQ(ld<u16>(ctx(), w + 928), c.state_after);
        EXPECT_EQ(calls_to(k_label_machine).size(), c.machine ? 1u : 0u);
        EXPECT_EQ(calls_to(k_phase).size(), c.phase ? 1u : 0u);
        EXPECT_EQ(calls_to(k_icon_shown).at(0).a[1], c.icon_runs ? 1u : 0u);
        auto steps = calls_to(k_icon_step);
        ASSERT_EQ(steps.size(), c.icon_runs ? 1u : 0u);
        if (c.icon_runs) { EXPECT_FLOAT_EQ(steps[0].f12, 1.25f); }
        EXPECT_TRUE(calls_to(k_element_step).empty());  // no offset pair
    }

    g_calls.clear();
    u32 w = window(), pair = mem(8), a = mem(16);
    // With a pair present the update places the label anew from the part's position. It ends up 8
    // less across (30 to 22) and 4 less down (40 to 36), with depth and fourth component
    // unchanged, and the label's element is then stepped.
    st<u32>(ctx(), w + 940, pair);
    st_f(ctx(), w + 464, 4.0f);
    st_f(ctx(), w + 456, 2.0f);
    vec(ctx(), a, 30.0f, 40.0f, 5.0f);
    on(k_part_position, [a](GuestContext*) { return a; });
    run(ctx(), func_002BAFF0, w);
    const f32 want[4] = {22.0f, 36.0f, 5.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(ld_f(ctx(), w + 16 + 32 + 4 * k), want[k]) << k;
    EXPECT_EQ(calls_to(k_element_step).at(0).a[0], w + 16);
}

TEST_F(LabelledWindowTest, ThunksReachTheWindow) {
    u32 w = window();
    u32 root = w + 948;
    // With a displacement of 0 a root thunk just takes off 948 to reach the window.
    st<u32>(ctx(), root + 20, 0);  // a complete window: its RootObject where the class puts it
    st<u32>(ctx(), w + 28, root);
    // The thunk entered at 224 leads into the destructor, which puts the real tables back and
    // calls through them, so the test slots go there.
    st<u32>(ctx(), 0x004DBB80 + 160, k_slot + 160);
    st<u32>(ctx(), 0x004C8A90 + 12, k_slot + 12);
    // The a0 column gives the piece that must be reached: the window for most rows, its element at
    // 16 for the root thunk, and the widget at 812 for the position query, which needs no way back
    // to the window.
    struct Case {
        GuestFunction thunk;
        u32 entered, target, a0;
    } cases[] = {{func_002BB9E0, root, k_attach_current, w + 16}, {func_002BBA10, w + 224, k_slot + 160, w},
                 {func_002BBA20, w + 16, k_label_visible, w},     {func_002BBAC0, w + 812, k_part_position, w + 812},
                 {func_002BBB00, w + 812, k_label_attach, w}};
    for (const Case& c : cases) {
        g_calls.clear();
        run(ctx(), c.thunk, c.entered, 0x3u);
        ASSERT_FALSE(g_calls.empty());
        const Call first = calls_to(c.target).at(0);
        EXPECT_EQ(first.a[0], c.a0);
    }
}

}  // namespace
}  // namespace fe_test
