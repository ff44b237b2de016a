// The scene's windows over recording fakes: the choice window and its replacement, the follow-up
// menu by progress, the stage and corner icon with the camera aimed from a sub-scene, and the
// text window's rectangle, frame switch, full-screen area and advance latch.
#include <vector>

#include "guest/menu_widgets/menu_widgets.h"
#include "guest/screens/screens.h"
#include "tests/guest/screens/screens_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A1050);
GUEST_DECLARE_EU(func_001A1020);
GUEST_DECLARE_EU(func_001A0E60);
GUEST_DECLARE_EU(func_001A0FF0);
GUEST_DECLARE_EU(func_001A15E0);
GUEST_DECLARE_EU(func_001A1450);
GUEST_DECLARE_EU(func_001A13F0);
GUEST_DECLARE_EU(func_001A12E0);
GUEST_DECLARE_EU(func_001A1D80);
GUEST_DECLARE_EU(func_001A1720);
GUEST_DECLARE_EU(func_001A1600);
GUEST_DECLARE_EU(func_001A16A0);
GUEST_DECLARE_EU(func_001A1810);
GUEST_DECLARE_EU(func_001A1930);
GUEST_DECLARE_EU(func_001A1910);
GUEST_DECLARE_EU(func_001A1C70);
GUEST_DECLARE_EU(func_001A16E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;
using namespace screens_test;

// slot_fn combines one of these numbers with a slot's byte offset into the address a faked virtual
// call is recorded under, so classes sharing a number share their counts. ChoiceWidget and
// IconChoiceWidget both use 3, while the icon's two tables have numbers of their own from the
// fixture.
constexpr u32 k_widget_table = 3, k_object_table = 4, k_member_table = 6, k_quad_root_table = 7, k_root_base_table = 8;
constexpr u32 k_system_view = 0x00A30000;

// The result is read from 0x005000A0 at the time of the call, so SetUp can register this fake
// first and store the system block's address there afterwards.
void fake_system(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, ld<u32>(ctx, 0x005000A0));
}

// Builds one scene by hand with a stage, a corner icon, a scene object and text data already in
// place, so a test can call a single scene function without running the constructors. The tests
// that do run the construction replace the stage and the icon.
class SceneWindows : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        fake(0x00139590, fake_system);
        u32 system = mem(32);
        st<u32>(ctx(), 0x005000A0, system);
        // The system block's words at +0 and +8 get different values so that a test can tell which
        // of them the code passed on: the follow-up menu uses the first, the icon's attach call
        // and the full-screen text area the second.
        st<u32>(ctx(), system + 0, 0x00A20000);
        st<u32>(ctx(), system + 8, k_system_view);
        class_slots(ChoiceWidget::vt_own[0], k_widget_table);
        class_slots(IconChoiceWidget::vt_own[0], k_widget_table);
        // The follow-up menu's constructor leaves the class's table at +56.
        fake(0x00311810, [](GuestContext* ctx, u32 e) {
            recording_fake(ctx, e);
            st<u32>(ctx, arg<0>(ctx) + 56, IconChoiceWidget::vt_own[0]);
            ret(ctx, arg<0>(ctx));
        });
        // The follow-up menu's table reaches into the icon's: the icon's own slots over it.
        class_slots(CornerIcon::vt_main, k_icon_table);
        class_slots(CornerIcon::vt_root, k_icon_root_table);
        class_slots(RootObject::vt_root, k_root_base_table);
        s = mem(ScriptedScene::size);
        // These two addresses are checked as plain numbers: the word at +140 must arrive as an
        // argument of the item set-up calls, and the word at +852 must reach 0x002284F0 with 672
        // added.
        st<u32>(ctx(), s + 140, 0x00A60000);
        st<u32>(ctx(), s + 852, 0x00A50000);
        // Text data: entry id starts at 2 x the u16 at index id + 1.
        text = mem(128);
        // The index counts in halfwords. Entry 3 has its index word at text + 8, which holds 19,
        // so its text begins at text + 38. Neighbouring entries begin 2 bytes apart, which gives
        // each id an address of its own to compare.
        for (u32 id = 0; id < 16; ++id) st<u16>(ctx(), text + 2 * id + 2, (u16)(16 + id));

        ScriptedScene::text_data.set(ctx(), s, text);
        icon = mem(CornerIcon::size);
        CornerIcon::vtable.set(ctx(), icon, CornerIcon::vt_main);
        // The root is a part inside the icon's own block, yet it is reached through a pointer, so
        // both the pointer and the part's table at +16 must be set before a function calls the
        // root's slots.
        CornerIcon::root.set(ctx(), icon, icon + CornerIcon::root_part);
        st<u32>(ctx(), icon + CornerIcon::root_part + 16, CornerIcon::vt_root);
        st<u32>(ctx(), s + 1044, icon);
        stage = mem(SceneStage::size);
        ScriptedScene::stage.set(ctx(), s, stage);
        object_ = object(1000, 768, k_object_table);
        // The object carries a second table at +812, besides its own at +768, with a separate
        // number so that calls through the two are recorded apart.
        st<u32>(ctx(), object_ + 812, class_table(k_member_table));
        ScriptedScene::scene_object.set(ctx(), s, object_);
    }
    // Computes the address directly from the rule SetUp wrote into the index, so the expected
    // value does not depend on the lookup being tested.
    u32 text_at(u32 id) { return text + 2 * (16 + id); }
    // Turns four floats into whole numbers so that a point can be compared as one list. Fractions
    // are cut off, and the step through s32 keeps a negative value defined before it becomes
    // unsigned.
    std::vector<u32> vector_at(u32 at) {
        std::vector<u32> v;
        for (u32 k = 0; k < 4; ++k) v.push_back((u32)(s32)ld_f(ctx(), at + 4 * k));
        return v;
    }
    u32 s = 0, text = 0, icon = 0, stage = 0, object_ = 0;
};

TEST_F(SceneWindows, ChoiceWindowOpensReplacesAndPlacesTheCornerIcon) {
    u32 pos = mem(16), size = mem(8);
    const f32 p[4] = {100.0f, 50.0f, 7.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), pos + 4 * k, p[k]);
    st_f(ctx(), size + 0, 200.0f);
    st_f(ctx(), size + 4, 80.0f);
    // The faked slots answer with pointers to these vectors, so the widget appears to sit at (100,
    // 50, 7) with a size of 200 x 80. The expected icon position follows from these numbers.
    g_result[slot_fn(k_widget_table, ChoiceWidget::slot_position)] = pos;
    g_result[slot_fn(k_widget_table, ChoiceWidget::slot_size)] = size;

    // With no window open: a new one, its items from text entry 3.
    EXPECT_EQ(run(ctx(), func_001A1050, s, 0x10003u), 1u);
    u32 w = SceneFollowUp::window.get(ctx(), s);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(ld<u32>(ctx(), w + 56), ChoiceWidget::vt_own[0]);
    EXPECT_EQ(ld<u32>(ctx(), w + 72), ChoiceWidget::vt_own[3]);
    EXPECT_EQ(ChoiceWidget::array.get(ctx(), w), 0u);
    Call items = calls_to(0x00224180).at(0);
    // The argument was 0x10003, of which the low 16 bits count, so the id is 3. The call gets a
    // pointer to an array of text addresses, hence the extra load before comparing.
    EXPECT_EQ(ld<u32>(ctx(), items.a[1]), text_at(3));
    EXPECT_EQ((std::vector<u32>{items.a[2], items.a[3], items.a[4], items.a[5], items.a[6]}),
              (std::vector<u32>{2, 0xFFFFFFFF, 0, 2, 0x00A60000}));
    EXPECT_EQ(vector_at(calls_to(slot_fn(k_widget_table, ChoiceWidget::slot_place)).at(0).a[1]),
              (std::vector<u32>{320, 100, 300000, 1}));
    EXPECT_EQ(ItemListWidget::confirm_locked.get(ctx(), w) + ItemListWidget::cancel_locked.get(ctx(), w), 2u);
    EXPECT_EQ(calls_to(0x002284F0).at(0).a[1], 0x00A50000u + 672);
    // The icon 48 inside the right and bottom edges, one depth unit back.
    EXPECT_EQ(calls_to(0x0014E770).at(0).a[0], icon);
    // x is 100 + 200 - 48 = 252, y is 50 + 80 - 48 = 82 and the depth is 7 + 1 = 8.
    EXPECT_EQ(vector_at(calls_to(0x0014E770).at(0).a[1]), (std::vector<u32>{252, 82, 8, 1}));
    EXPECT_EQ(count_of(slot_fn(k_icon_table, CornerIcon::slot_place_done)), 1u);

    // A window whose close query answers 0 stays, and nothing else happens.
    g_calls.clear();
    g_result[slot_fn(k_widget_table, ChoiceWidget::slot_close_query)] = 0;
    // The return value tells the caller whether a new window was opened: 0 here because the old
    // one refused to close, 1 in the runs before and after.
    EXPECT_EQ(run(ctx(), func_001A1050, s, 1u), 0u);
    EXPECT_EQ(SceneFollowUp::window.get(ctx(), s), w);
    EXPECT_EQ(count_of(0x00100670) + count_of(0x0014E770), 0u);
    // One that lets go is deleted and replaced.
    g_result[slot_fn(k_widget_table, ChoiceWidget::slot_close_query)] = 1;
    EXPECT_EQ(run(ctx(), func_001A1050, s, 1u), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_widget_table, ChoiceWidget::slot_delete)).at(0).a[0], w);
    EXPECT_EQ(calls_to(slot_fn(k_widget_table, ChoiceWidget::slot_delete)).at(0).a[1], 1u);
    EXPECT_NE(SceneFollowUp::window.get(ctx(), s), w);

    run(ctx(), func_001A1020, s);
    EXPECT_EQ(count_of(slot_fn(k_widget_table, ChoiceWidget::slot_refresh)), 1u);
    // The next function takes the window itself, not the scene. It marks the list as decided with
    // a decision of -1, so the window ends without an item having been picked.
    u32 hide = SceneFollowUp::window.get(ctx(), s);
    run(ctx(), func_001A0FF0, hide);
    EXPECT_EQ(ItemListWidget::decided.get(ctx(), hide), 1u);
    EXPECT_EQ(ItemListWidget::decision.get(ctx(), hide), -1);
    EXPECT_EQ(calls_to(0x002284B0).at(0).a[0], hide);

    // A failed 200-byte allocation ends through the fatal dump.
    SceneFollowUp::window.set(ctx(), s, 0);
    // Allocations of exactly this size now fail. The window pointer was cleared first so that the
    // run goes straight to the allocation instead of asking an old window to close. The death
    // check runs in a child process, so it leaves this process's state alone.
    g_fail_bytes = ChoiceWidget::size;
    EXPECT_DEATH(run(ctx(), func_001A1050, s, 1u), "200-byte ChoiceWidget");
}

TEST_F(SceneWindows, WidgetDestructorsRunTheWholeChainAndFreeOnlyForAPositiveFlag) {
    // The flag is judged by its low 16 bits as a signed number: 0xFFFFFFFF is -1 and 0x10000 is 0,
    // so neither frees the block, and of these four values just 1 does.
    for (u32 flags : {0u, 0xFFFFFFFFu, 0x10000u, 1u}) {
        SCOPED_TRACE(flags);
        g_calls.clear();
        g_freed.clear();
        u32 w = mem(ChoiceWidget::size);
        ChoiceWidget::array.set(ctx(), w, 0x00B00000);
        EXPECT_EQ(run(ctx(), func_001A0E60, w, flags), w);
        // order_of lists the recorded calls by their index in the given list. So 0, 1, 0, 2, 3, 4
        // means that 0x00226380 runs both before and after the array goes to 0x00100430, and the
        // remaining three follow in turn.
        EXPECT_EQ(order_of({0x00226380, 0x00100430, 0x00228060, 0x00228DA0, 0x00228FC0}),
                  (std::vector<u32>{0, 1, 0, 2, 3, 4}));
        EXPECT_EQ(calls_to(0x00100430).at(0).a[0], 0x00B00000u);
        EXPECT_EQ(ChoiceWidget::array.get(ctx(), w), 0u);
        // The destructors write their own tables as they run, and the last one left at +56 is
        // MenuWidget's.
        EXPECT_EQ(ld<u32>(ctx(), w + 56), (u32)MenuWidget::vt_fade[0]);
        EXPECT_EQ(!g_freed.empty() && g_freed.back() == w, flags == 1);

        g_calls.clear();
        g_freed.clear();
        u32 m = mem(IconChoiceWidget::size);
        IconChoiceWidget::array.set(ctx(), m, 0x00B10000);
        EXPECT_EQ(run(ctx(), func_001A12E0, m, flags), m);
        EXPECT_EQ(order_of({0x00100430, 0x00226380, 0x0017E420}), (std::vector<u32>{0, 1, 0, 2}));
        EXPECT_EQ(calls_to(0x00100430).at(0).a[0], 0x00B10000u);
        // The inner destructor is given 0 even when the outer flag is 1. Freeing is left to the
        // outer destructor, so the block is released once, after its parts are gone.
        EXPECT_EQ(calls_to(0x0017E420).at(0).a[1], 0u);
        EXPECT_EQ(!g_freed.empty() && g_freed.back() == m, flags == 1);
    }
    // A null widget with the freeing flag set is accepted and comes back as 0.
    EXPECT_EQ(run(ctx(), func_001A0E60, 0u, 1u), 0u);
}

TEST_F(SceneWindows, FollowUpMenuOpensEntriesUpToTheProgress) {
    // Stores four 8-byte pairs from s + 948 on: text ids 1, 3, 5 and 7, each followed by 100 to
    // 103. The odd ids leave the even id after each one for the entry's alternative text.
    for (u32 i = 0; i < 4; ++i) run(ctx(), func_001A15E0, s, i, 2 * i + 1, 100 + i);
    // An index past the four is ignored.
    run(ctx(), func_001A15E0, s, 4u, 9u, 9u);
    EXPECT_EQ(ld<u32>(ctx(), s + 948 + 8 * 2), 5u);
    EXPECT_EQ(ld<u32>(ctx(), s + 948 + 8 * 3 + 4), 103u);
    // A fifth pair would land at s + 980, which is also where the menu's built entry list begins,
    // so an index that was not rejected would write into that list.
    EXPECT_EQ(ld<u32>(ctx(), s + 948 + 32), 0u);
    ScriptedScene::scene_object.set(ctx(), s, object_);
    st<s32>(ctx(), s + 844, 0x1FFFE);  // its low 16 bits, sign-extended: -2
    // Entry i is open when i <= progress, and the initial selection is the progress capped at 3.
    // Progress 2 opens entries 0 to 2 and starts on 2. 0xFFFF must be read as unsigned: it opens
    // the four and starts on 3, where a signed -1 would open none.
    struct Case {
        u16 progress;
        u32 open, initial;
    } cases[] = {{0, 1, 0}, {2, 3, 2}, {3, 4, 3}, {0xFFFF, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        g_calls.clear();
        st<u16>(ctx(), 0x00539D6C, c.progress);
        run(ctx(), func_001A1450, s);
        for (u32 i = 0; i < 4; ++i) {
            // The built entries are 12 bytes each: a state word, then the address of the text to
            // show. With progress 0, entry 1 is closed and shows id 4 in place of its own id 3.
            u32 e = s + 980 + 12 * i;
            bool open = i < c.open;
            EXPECT_EQ(ld<u32>(ctx(), e), open ? 3u : 0u) << i;
            // An unavailable entry shows the next text id, its alternative text.
            EXPECT_EQ(ld<u32>(ctx(), e + 4), text_at(open ? 2 * i + 1 : 2 * i + 2)) << i;
        }
        u32 w = SceneFollowUp::menu_widget.get(ctx(), s);
        Call b = calls_to(0x00311680).at(0);
        // The fourth argument, a[3], is left out of this comparison. 0xFFFFFFFE is the -2 taken
        // from the low half of the word at s + 844.
        EXPECT_EQ((std::vector<u32>{b.a[0], b.a[1], b.a[2], b.a[4], b.a[5], b.a[6], b.a[7]}),
                  (std::vector<u32>{w, s + 980, 4, 0xFFFFFFFE, 0, 4, 0x00A60000}));
        EXPECT_EQ(calls_to(0x0022ACB0).at(0).a[0], 0x00A20000u);
        EXPECT_EQ(calls_to(0x00311800).at(0).a[1], c.initial);
    }
    // An unavailable entry still holding the default -1 shows text id 0.
    st<s32>(ctx(), s + 948 + 8 * 3, -1);
    st<u16>(ctx(), 0x00539D6C, 0);
    run(ctx(), func_001A1450, s);
    // Progress 0 keeps entry 3 closed, so its id is raised by one as for other closed entries: -1
    // + 1 = 0. The address read is the text word of the fourth 12-byte entry.
    EXPECT_EQ(ld<u32>(ctx(), s + 980 + 36 + 4), text_at(0));

    // Shown: the object's +774 cleared, the menu state 1, the window frame on.
    u32 w = SceneFollowUp::menu_widget.get(ctx(), s);
    // A nonzero start value makes the clearing visible, since fresh memory would read 0 anyway.
    st<u16>(ctx(), object_ + 774, 9);
    g_calls.clear();
    run(ctx(), func_001A13F0, s);
    EXPECT_EQ(ld<u16>(ctx(), object_ + 774), 0u);
    EXPECT_EQ(IconChoiceWidget::menu_state.get(ctx(), w), 1);
    EXPECT_EQ(calls_to(0x002284F0).at(0).a[1], 0x00A50000u + 672);
    EXPECT_EQ(calls_to(0x00313B30).at(0).a[1], 1u);
}

TEST_F(SceneWindows, StageAndCornerIconConstructionAndDestruction) {
    run(ctx(), func_001A1D80, s);
    // Both pointers are read again after the run, because the construction has replaced the stage
    // and icon that SetUp stored in the scene.
    u32 st_ = ScriptedScene::stage.get(ctx(), s), ic = ld<u32>(ctx(), s + 1044);
    ASSERT_NE(st_, 0u);
    EXPECT_EQ(count_of(0x00149480), 3u);
    EXPECT_EQ(ld<u32>(ctx(), st_ + 80 + 32), KindParam::vt_kind1);
    EXPECT_EQ(ld<u32>(ctx(), st_ + 144 + 32), KindParam::vt_kind0);
    EXPECT_EQ(calls_to(0x00314420).at(0).a[0], st_);
    // The icon's root pointer must lead to the part at +424 of the same block. The destructor
    // tested below releases the root through its table at +16 of that part.
    EXPECT_EQ(CornerIcon::root.get(ctx(), ic), ic + 424);
    EXPECT_EQ(calls_to(0x00141AA0).at(0).a[0], ic + 424);
    EXPECT_EQ(calls_to(0x0014E400).at(0).a[1], 0u);
    EXPECT_EQ(ld<u32>(ctx(), ic + 424 + 16), CornerIcon::vt_root);
    EXPECT_EQ(ld<u32>(ctx(), ic + 424 + 20), 0u);
    EXPECT_EQ(calls_to(0x0014F940).at(0).a[0], ic + 356);
    EXPECT_EQ(calls_to(0x00311A10).at(0).a[1], 0x00A60000u);
    EXPECT_EQ(calls_to(slot_fn(k_icon_table, CornerIcon::slot_attach)).at(0).a[1], k_system_view + 672);
    EXPECT_EQ(calls_to(slot_fn(k_icon_root_table, 28)).at(0).a[1], 1u);

    // Flags 0 leave the root alone and keep the icon; 1 releases the root and frees it.
    for (u32 flags : {0u, 1u}) {
        // The same icon goes through the destructor twice, and the order matters: the pass with
        // flag 0 leaves the root and its table in place, so the pass with flag 1 still finds a
        // root to release.
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_001A1720, ic, flags), ic);
        EXPECT_EQ(calls_to(0x0014F8D0).at(0).a[1], 0xFFFFFFFFu);
        EXPECT_EQ(count_of(slot_fn(k_icon_table, 24)), 1u);
        // Releasing the root puts RootObject's table in place of the icon's own root table, and
        // the release is then counted under slot 12 of that base table.
        EXPECT_EQ(ld<u32>(ctx(), ic + 424 + 16), flags ? u32(RootObject::vt_root) : CornerIcon::vt_root);
        EXPECT_EQ(count_of(slot_fn(k_root_base_table, 12)), flags);
        EXPECT_EQ(!g_freed.empty() && g_freed.back() == ic, flags == 1);
    }

    // Failed allocations end through the fatal dump.
    for (u32 bytes : {SceneStage::size, CornerIcon::size}) {
        // The failure is chosen by block size. The stage takes 224 bytes and the icon 448, so each
        // pass fails one of the two allocations, and the dump's message shows which.
        g_fail_bytes = bytes;
        EXPECT_DEATH(run(ctx(), func_001A1D80, s), bytes == SceneStage::size ? "224-byte SceneStage" : "448-byte CornerIcon");
    }
}

TEST_F(SceneWindows, CornerIconStepAndTheCameraFromASubScene) {
    st_f(ctx(), s + 84, 2.0f);
    // The icon animates when no window request is up or when a choice window is open. The one case
    // that stops it is a raised request with no window. Slot 28 of the root receives the opposite
    // of that answer, and the animation call gets the frame step from s + 84.
    struct Case {
        u8 request;
        bool window;
        bool animates;
    } cases[] = {{0, false, true}, {1, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        SceneStage::window_request.set(ctx(), stage, c.request);
        SceneFollowUp::window.set(ctx(), s, c.window ? 0x00B20000u : 0u);
        run(ctx(), func_001A1600, s);
        EXPECT_EQ(calls_to(slot_fn(k_icon_root_table, 28)).at(0).a[1], c.animates ? 0u : 1u);
        EXPECT_EQ(count_of(0x003118E0), c.animates ? 1u : 0u);
        if (c.animates) { EXPECT_EQ(calls_to(0x003118E0).at(0).f[0], 2.0f); }
    }
    CornerIcon::timer.set(ctx(), icon, 5.0f);
    run(ctx(), func_001A16A0, s);
    EXPECT_EQ(CornerIcon::timer.get(ctx(), icon), 0.0f);

    // The camera: a negative slot and an empty one only raise the camera request.
    u32 screen = mem(900);
    st<u32>(ctx(), s + 856, screen);
    // The sub-scene pointers lie at s + 904 + 4 * slot. Slots 2 and 7 are still zero in the fresh
    // scene, so this loop has to come before slot 2 is filled below.
    for (s32 slot : {-1, 2, 7}) {
        g_calls.clear();
        run(ctx(), func_001A1810, s, 0u, (u32)slot, 1u);
        EXPECT_EQ(calls_to(0x00313AD0).at(0).a[1], 1u);
        EXPECT_EQ(count_of(0x00313E40) + count_of(0x0015CEB0), 0u);
    }
    // Camera 1 of the table at the sub-scene's mode id 2: its record's eye and aimed points.
    u32 sub = mem(1000), table = mem(32), records = mem(3 * 136);
    st<u16>(ctx(), sub + 918, 2);
    st<u32>(ctx(), s + 904 + 4 * 2, sub);
    SceneStage::cameras.set(ctx(), stage, table);
    // The camera table holds 8-byte entries after an 8-byte head, so camera 1 is at +16. It points
    // to records of 136 bytes indexed by mode id, and id 2 selects the one at +272, the last that
    // fits the block.
    st<u32>(ctx(), table + 8 + 8 * 1, records);
    u32 r = records + 2 * 136;
    const f32 eye[3] = {1.0f, 2.0f, 3.0f}, aim[3] = {4.0f, 5.0f, 6.0f};
    for (u32 k = 0; k < 3; ++k) {
        st_f(ctx(), r + 4 * k, eye[k]);
        st_f(ctx(), r + 16 + 4 * k, aim[k]);
    }
    // Starts at 9 so that the 0 expected after the run has to come from a write.
    st<u32>(ctx(), screen + 832, 9);
    g_calls.clear();
    run(ctx(), func_001A1810, s, 0u, 2u, 1u);
    Call m = calls_to(0x00313E40).at(0);
    EXPECT_EQ((std::vector<u32>{m.a[0], m.a[1], m.a[2], m.a[3]}), (std::vector<u32>{stage, sub, 1, 2}));
    // With a camera found, the request is set to 0 instead of raised, since the screen has been
    // aimed directly.
    EXPECT_EQ(calls_to(0x00313AD0).at(0).a[1], 0u);
    // The records' fourth floats were left at zero, so the closing 1 in both points is supplied by
    // the code and not copied.
    EXPECT_EQ(vector_at(screen + 800), (std::vector<u32>{1, 2, 3, 1}));
    EXPECT_EQ(vector_at(screen + 816), (std::vector<u32>{4, 5, 6, 1}));
    EXPECT_EQ(ld<u32>(ctx(), screen + 832), 0u);
    EXPECT_EQ(calls_to(0x0015CEB0).at(0).a[0], screen + 784);
}

TEST_F(SceneWindows, TextWindowRectangleAndFrame) {
    st_f(ctx(), 0x00495038, 100.0f);
    st_f(ctx(), object_ + 816, 10.0f);
    st_f(ctx(), object_ + 820, 20.0f);
    st<s32>(ctx(), s + 844, 0x12345);
    u32 loader = mem(AssetLoader::size);
    st<u32>(ctx(), s + 872, loader);
    g_result[0x003148C0] = 0x00B30000;
    // The icon follows the window's size: x is w + 32 and y is h + 40, with the depth at 81. A
    // window of 300 x 200 puts it at (332, 240), and an empty one at (32, 40).
    struct Case {
        f32 w, h;
        std::vector<u32> icon_at;
    } cases[] = {{0.0f, 0.0f, {32, 40, 81, 1}}, {300.0f, 200.0f, {332, 240, 81, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        g_calls.clear();
        st<u8>(ctx(), object_ + 505, 0x01);
        // The scene has no window sprites yet, so this also runs the closing frame switch with
        // both sprite pointers null.
        run(ctx(), func_001A1930, s, 7u, 100.0f, 200.0f, c.w, c.h);
        // The left edge is the given x of 100 moved right by 40, and the right edge is measured
        // from there: 140 + 300 = 440 in the second case. The top stays at 200 as given.
        EXPECT_EQ(ScriptedScene::text_left.get(ctx(), s), 140.0f);
        EXPECT_EQ(ScriptedScene::text_top.get(ctx(), s), 200.0f);
        EXPECT_EQ(ScriptedScene::text_right.get(ctx(), s), 140.0f + c.w);
        EXPECT_EQ(ScriptedScene::text_bottom.get(ctx(), s), 200.0f + c.h);
        EXPECT_EQ(ScriptedScene::text_rect_set.get(ctx(), s), 1u);
        EXPECT_EQ(calls_to(0x0016DE00).at(0).f[0], 140.0f);
        // The object's own margins, 10 and 20 at +816 and +820, are added to the size: 300 x 200
        // is stored as 310 x 220. The plain height goes to +184.
        EXPECT_EQ(ld_f(ctx(), object_ + 824), c.w + 10.0f);
        EXPECT_EQ(ld_f(ctx(), object_ + 828), c.h + 20.0f);
        EXPECT_EQ(ld_f(ctx(), object_ + 184), c.h);
        // Bit 0x80 is added while the bit already set stays: 0x01 becomes 0x81. The advance latch
        // reads another bit of this same byte, so overwriting it whole would disturb that signal.
        EXPECT_EQ(ld<u8>(ctx(), object_ + 505), 0x81u);
        // One less than the 100.0 stored at 0x00495038. The full-screen area leaves the same value
        // here.
        EXPECT_EQ(ld_f(ctx(), object_ + 832), 99.0f);
        EXPECT_EQ(ld<u16>(ctx(), calls_to(slot_fn(k_object_table, 188)).at(0).a[1]), 0x2345u);
        EXPECT_EQ(count_of(slot_fn(k_object_table, 388)), 1u);
        EXPECT_EQ(calls_to(0x003148C0).at(0).a[0], loader + 36);
        // The stage's camera table is whatever 0x003148C0 returned for the loader part at +36. It
        // is set here as part of placing the text window.
        EXPECT_EQ(SceneStage::cameras.get(ctx(), stage), 0x00B30000u);
        EXPECT_EQ(vector_at(calls_to(0x0014E770).at(0).a[1]), c.icon_at);
        // It ends with the frame switched off, which leaves the icon as it is.
        EXPECT_EQ(calls_to(0x00313B30).at(0).a[1], 0u);
        EXPECT_EQ(count_of(slot_fn(k_icon_root_table, 28)), 0u);
    }

    // The frame on: the two window sprites stop at frame 0 and show, the icon comes on.
    u32 quad = mem(SpriteQuad::size), sp64 = mem(SceneSprite::size), sp65 = mem(SceneSprite::size);
    st<u32>(ctx(), quad + 12, object(32, 16, k_quad_root_table));
    SceneSprite::quad.set(ctx(), sp64, quad);
    ScriptedScene::sprite_64.set(ctx(), s, sp64);
    ScriptedScene::sprite_65.set(ctx(), s, sp65);
    // The frame counter starts at 9 so that its reset to 0 can be seen. Sprite 65 is left without
    // a quad, so the switch must also manage a sprite that has none.
    st<u16>(ctx(), sp64 + 382, 9);
    CornerIcon::timer.set(ctx(), icon, 3.0f);
    g_calls.clear();
    run(ctx(), func_001A1910, s, 0u);
    EXPECT_EQ(ld<u8>(ctx(), object_ + 956), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_object_table, 164)).at(0).a[1], 1u);
    for (u32 sp : {sp64, sp65}) {
        EXPECT_EQ(ld<u16>(ctx(), sp + 382), 0u);
        EXPECT_EQ(ld<u8>(ctx(), sp + 380), 1u);
    }
    EXPECT_EQ(calls_to(slot_fn(k_quad_root_table, 28)).at(0).a[1], 1u);
    EXPECT_EQ(calls_to(slot_fn(k_icon_root_table, 28)).at(0).a[1], 1u);
    EXPECT_EQ(CornerIcon::timer.get(ctx(), icon), 0.0f);
    // Sprite 64 without sprite 65 frames with 64 alone.
    ScriptedScene::sprite_65.set(ctx(), s, 0);
    g_calls.clear();
    run(ctx(), func_001A1930, s, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    // The previous run left this byte at 1, so the 0 shows that the rectangle set-up switched the
    // frame off through sprite 64 alone.
    EXPECT_EQ(ld<u8>(ctx(), sp64 + 380), 0u);
    EXPECT_EQ(calls_to(slot_fn(k_quad_root_table, 28)).at(0).a[1], 0u);
}

TEST_F(SceneWindows, FullScreenTextAreaAndTheAdvanceLatch) {
    st_f(ctx(), 0x00495038, 100.0f);
    ScriptedScene::text_left.set(ctx(), s, 5.0f);
    // Until files_ready is set, the function returns 0 before doing anything: no call is recorded
    // and the old left edge of 5 survives. A caller can try again on a later frame.
    EXPECT_EQ(run(ctx(), func_001A1C70, s), 0u);
    EXPECT_EQ(ScriptedScene::text_left.get(ctx(), s), 5.0f);
    EXPECT_EQ(g_calls.size(), 0u);
    ScriptedScene::files_ready.set(ctx(), s, 1);
    // Raised beforehand to show that a successful run clears it, while the byte at +848 goes from
    // 0 to 1.
    st<u8>(ctx(), s + 1040, 1);
    EXPECT_EQ(run(ctx(), func_001A1C70, s), 1u);
    Call rect = calls_to(slot_fn(k_object_table, 348)).at(0);
    EXPECT_EQ(vector_at(rect.a[1]), (std::vector<u32>{0, 0, 512, 256}));
    EXPECT_EQ(rect.a[2], text);
    EXPECT_EQ(ScriptedScene::text_rect_set.get(ctx(), s), 1u);
    EXPECT_EQ(ld_f(ctx(), object_ + 832), 99.0f);
    EXPECT_EQ(ld<u8>(ctx(), s + 1040), 0u);
    EXPECT_EQ(ld<u8>(ctx(), s + 848), 1u);
    EXPECT_EQ((std::vector<u32>{calls_to(0x001624B0).at(0).a[0], calls_to(0x001624B0).at(0).a[1]}),
              (std::vector<u32>{k_system_view, 1}));

    // 1 while the signal is up, once more after it drops, then 0.
    const u8 signal[] = {0x40, 0x40, 0x00, 0x00, 0xBF};
    // The signal is bit 0x40 alone, which the last value proves: 0xBF has the other seven bits set
    // and still gives 0. The latch is kept between calls, so the third call answers 1 from the
    // second one's signal and uses it up. The order of the values is part of the test.
    const u32 want[] = {1, 1, 1, 0, 0};
    for (u32 i = 0; i < 5; ++i) {
        st<u8>(ctx(), object_ + 505, signal[i]);
        EXPECT_EQ(run(ctx(), func_001A16E0, s), want[i]) << i;
    }
}

// The new stage is aimed at the scene's layout screen with the window request raised and the
// camera request down, not with what the calls before it left in $a2 and $a3.
TEST_F(SceneWindows, TheNewStageAimsAtTheSceneScreenWithItsRequests) {
    st<u32>(ctx(), s + 856, 0x00A70000);
    // Overwrites the argument registers after each call, as real callees may. Without it, the
    // right values could still be lying in the registers and hide an argument that was never set.
    h.clobber_arguments_after_calls();
    run(ctx(), func_001A1D80, s);
    u32 st_ = ScriptedScene::stage.get(ctx(), s);
    Call aim = calls_to(0x00314420).at(0);
    // The third and fourth arguments are the window request, 1, and the camera request, 0. The
    // screen is the word stored at s + 856.
    EXPECT_EQ((std::vector<u32>{aim.a[0], aim.a[1], aim.a[2], aim.a[3]}), (std::vector<u32>{st_, 0x00A70000, 1, 0}));
}

}  // namespace
