// The title scene task: the dispatch on the last menu result after loading, the picture it
// builds, the prompt, opening the drum menu and reading its result, and the release.
#include "tests/guest/scene_updaters/scene_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00236450);
}  // namespace guest

namespace scene_test {
namespace {

namespace T = TitleSceneTask;
// Each kind of object gets its own table number, so the slot address in the log tells whose method
// was called. The numbers 7 and 10 are used directly further down.
constexpr u32 LOADER_T = 3, ELEMENT_T = 4, ROOT_T = 5, MENU_T = 6;
constexpr u32 SYS = 0x00A00000;

class TitleSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The task is laid out by hand instead of being constructed, so the tests can enter it at
        // any state. It holds just what the update reads on the tested paths.
        t = mem(T::size_of);
        st<u32>(ctx(), t + 120, table(ELEMENT_T));
        u32 root = mem(32);
        st<u32>(ctx(), root + 16, table(ROOT_T));
        T::picture_root.set(ctx(), t, root);
        T::corners.set(ctx(), t, mem(32));
        T::uvs.set(ctx(), t, mem(32));
        T::colours.set(ctx(), t, mem(64));
        // The prompt test expects one alpha call per colour, so this count is where its four calls
        // come from.
        T::colour_count.set(ctx(), t, 4);
        st<u32>(ctx(), SYS + 24, mem(16));  // the stream-request task, idle
        on(0x00139590, [](GuestContext*) { return SYS; });
        // RAM starts zeroed, so the draw step must be given. At 1.0 the prompt hands 1.0 / 60 to
        // its pulse.
        st_f(ctx(), default_draw_step, 1.0f);
        // The launcher the loading state builds calls its start through its class table.
        st<u32>(ctx(), 0x004D9E00 + 24, slot(10, 24));
    }
    u16 state() { return T::state.get(ctx(), t); }
    void update() { run(ctx(), func_00236450, t); }
    // A loader that has finished, with a package of three entries and a 300 by 200 picture.
    void loaded() {
        u32 loader = mem(32);
        st<u32>(ctx(), loader + 8, table(LOADER_T));
        T::loader.set(ctx(), t, loader);
        u32 pkg = mem(64), offsets = mem(16);
        st<u32>(ctx(), pkg + 20, offsets);
        st<u32>(ctx(), pkg + 24, 0x00B00000);
        st<u16>(ctx(), pkg + 32, 3);
        // The last of three entries has index 2, so its offset sits at 2 * 4 = 8. The script
        // address expected later is 0x00B00000 + 0x1200 = 0x00B01200.
        st<u32>(ctx(), offsets + 8, 0x1200);
        TitleLoader::package.set(ctx(), loader, pkg);
        picture = mem(128);
        st<u16>(ctx(), picture + 116, 300);
        st<u16>(ctx(), picture + 118, 200);
        // The loader holds a pointer to a pointer, so the picture is reached through this extra
        // word.
        u32 ref = mem(8);
        st<u32>(ctx(), ref, picture);
        TitleLoader::picture_ref.set(ctx(), loader, ref);
        on(0x003131C0, [](GuestContext*) { return 1u; });
        // Acts as a constructor: it stores a recognisable task address in the object's first word
        // and returns the object, as the caller uses both.
        on(0x0022C610, [](GuestContext* c) { return st<u32>(c, arg<0>(c), 0x00B80000), arg<0>(c); });
        T::state.set(ctx(), t, 0x0001);
    }
    u32 t = 0, picture = 0;
};

TEST_F(TitleSceneTest, LoadingBuildsThePictureAndDispatchesOnTheLastMenuResult) {
    const u32 fn = 0x00236450;
    // The guest's jump table lies in RAM that SetUp cleared, so the dispatch needs it written
    // here. Eight entries cover the results -1 to 6: -1 takes entry 0, 3 takes one of the others,
    // and 7 falls past the end, which leaves the state at 0x0001.
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), 0x004A9290 + 4 * i, i == 0 ? fn + 0x784 : fn + 0x76c);
    struct Case {
        s16 last;
        u16 next;
        // A result of -1 is replaced by 0 in the global, while 3 and 7 stay as they were.
        s16 kept;
    } cases[] = {{-1, 0x0100, 0}, {3, 0x0200, 3}, {7, 0x0001, 7}};
    for (const Case& k : cases) {
        g_calls.clear();
        // Cleared so that the address checked below must come from this pass and not from the case
        // before.
        T::script.set(ctx(), t, 0);
        st<s16>(ctx(), k_last_menu_result, k.last);
        loaded();
        update();
        EXPECT_EQ(state(), k.next) << k.last;
        EXPECT_EQ(ld<s16>(ctx(), k_last_menu_result), k.kept);
        EXPECT_EQ(T::script.get(ctx(), t), 0x00B01200u) << "the package's last entry";
        EXPECT_EQ(calls_to(0x0022B8A0).at(0).a[0], 0x00B01200u);
        EXPECT_EQ(calls_to(0x0013A470).at(0).a[1], 0x00B80000u) << "the holder's task";
        EXPECT_EQ(count(0x0022BDB0), k.next == 0x0200 ? 1u : 0u);
    }
    // The pairs run down the left edge and then down the right. The corners are half the picture's
    // size either side of the origin: 300 / 2 = 150 and 200 / 2 = 100.
    const f32 uvs[8] = {0, 0, 0, 200, 300, 0, 300, 200}, corners[8] = {-150, -100, -150, 100, 150, -100, 150, 100};
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(ld_f(ctx(), T::uvs.get(ctx(), t) + 4 * k), uvs[k]);
        EXPECT_EQ(ld_f(ctx(), T::corners.get(ctx(), t) + 4 * k), corners[k]);
    }
    EXPECT_EQ(T::texture.get(ctx(), t), picture + 64);
    EXPECT_EQ(T::picture_x.get(ctx(), t), 256.0f);
    EXPECT_EQ(T::picture_y.get(ctx(), t), 365.0f);
}

TEST_F(TitleSceneTest, LoadingWaitsForEveryLoad) {
    loaded();
    // The loader's slot +16 answers 0 unless told otherwise, which counts as finished. A 1 here
    // means it is still loading, and the update must then leave the scene unbuilt.
    on(slot(LOADER_T, 16), [](GuestContext*) { return 1u; });
    update();
    EXPECT_EQ(state(), 0x0001);
    EXPECT_EQ(count(0x00236340) + count(0x0022C610), 0u);
    EXPECT_EQ(T::launcher.get(ctx(), t), 0u);
}

TEST_F(TitleSceneTest, PromptOpensOnStartEndsWithTheMusicOrPulses) {
    T::holder.set(ctx(), t, mem(108));
    on(0x0022BB60, [](GuestContext*) { return 1u; });
    // The float result is set by ret_f, and the 0 returned afterwards fills just the integer
    // register.
    on(0x0030CC50, [](GuestContext* c) { return ret_f(c, 0.5f), 0u; });
    struct Case {
        // A start press decides first, with music still playing. Without a press, stopped music
        // leads to 0x0300, and running music moves on to the pulsing state. An alpha of -1 marks
        // cases that must set no alpha.
        u32 buttons, music;
        u16 next;
        size_t cues;
        f32 alpha;
    } cases[] = {{0x0008, 1, 0x0200, 1, -1.0f}, {0x0000, 0, 0x0300, 0, -1.0f}, {0x0000, 1, 0x0102, 0, 0.75f}};
    for (const Case& k : cases) {
        g_calls.clear();
        T::state.set(ctx(), t, 0x0100);
        on(0x0013E020, [&](GuestContext*) { return k.buttons; });
        on(0x00313200, [&](GuestContext*) { return k.music; });
        update();
        EXPECT_EQ(state(), k.next);
        EXPECT_EQ(T::keep.get(ctx(), t), -1);
        EXPECT_EQ(count(0x00313770), k.cues);
        if (k.cues) {
            EXPECT_EQ(calls_to(0x00313770)[0].a[2], 11u);
        }
        auto alphas = calls_to(0x00162CD0);
        EXPECT_EQ(alphas.size(), k.alpha < 0 ? 0u : 4u);
        for (const Call& c : alphas) EXPECT_EQ(c.f[0], k.alpha);
        if (k.alpha >= 0) {
            EXPECT_EQ(calls_to(0x0030CC50).at(0).f[0], 1.0f / 60.0f);
        }
    }
}

TEST_F(TitleSceneTest, MenuResultIsKeptAndDecidesBetweenClosingAndThePrompt) {
    T::holder.set(ctx(), t, mem(108));
    u32 controller = mem(64);
    T::controller.set(ctx(), t, controller);
    struct Case {
        // A non-zero result closes the scene, and 0 goes back to the prompt. The chosen value is
        // kept both ways.
        u32 result;
        s32 value;
        u16 next;
    } cases[] = {{1, 4, 0xFF00}, {0, 2, 0x0100}};
    for (const Case& k : cases) {
        g_calls.clear();
        u32 menu = mem(DrumMenuTask::size_of);
        st<u32>(ctx(), menu + 56, table(MENU_T));
        // The scene reads the result once the menu task has ended, so the menu is built in that
        // state.
        Task::state.set(ctx(), menu, Task::ended);
        DrumMenuTask::result.set(ctx(), menu, k.result);
        DrumMenuTask::confirmed.set(ctx(), menu, k.value);
        T::menu.set(ctx(), t, menu);
        // A non-zero word makes the clearing visible.
        st<u32>(ctx(), controller + 40, 9);
        T::state.set(ctx(), t, 0x0202);
        update();
        EXPECT_EQ(state(), k.next);
        EXPECT_EQ(ld<s16>(ctx(), k_last_menu_result), k.value);
        EXPECT_EQ(T::keep.get(ctx(), t), k.value);
        EXPECT_EQ(T::menu.get(ctx(), t), 0u);
        EXPECT_EQ(calls_to(slot(MENU_T, 44)).at(0).a[1], 1u);
        // Going back to the prompt makes this call; closing does not.
        EXPECT_EQ(count(0x0022BC10), k.result ? 0u : 1u);
        EXPECT_EQ(ld<u32>(ctx(), controller + 40), 0u);
    }
}

TEST_F(TitleSceneTest, OpeningTheMenuStartsItAtTheKeptEntry) {
    T::controller.set(ctx(), t, mem(64));
    T::launcher.set(ctx(), t, mem(32));
    // The menu's start entry comes from this global, so 3 must turn up in the new menu task.
    st<s16>(ctx(), k_last_menu_result, 3);
    T::state.set(ctx(), t, 0x0201);
    update();
    EXPECT_EQ(state(), 0x0202);
    u32 menu = T::menu.get(ctx(), t);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(DrumMenuTask::entry.get(ctx(), menu), 3);
    EXPECT_EQ(DrumMenuTask::launcher.get(ctx(), menu), T::launcher.get(ctx(), t));
    EXPECT_EQ(calls_to(0x0013A470).at(0).a[1], menu);
}

// The release, once the script holder's task has ended, the stream task is idle and a stream
// channel is free: the picture leaves its layer and gives back its storage (its packet and
// vertex arrays), the parts built go, and the task ends with the kept entry for the next title.
TEST_F(TitleSceneTest, TheReleaseGivesBackThePicturesStorageAndEndsTheTask) {
    u32 holder = mem(108), holder_task = mem(64);
    // The holder's first word is its task, whose ended state lets the release proceed, and +40 is
    // its class table.
    st<u32>(ctx(), holder, holder_task);
    st<u32>(ctx(), holder + 40, table(7));
    Task::state.set(ctx(), holder_task, Task::ended);
    T::holder.set(ctx(), t, holder);
    T::keep.set(ctx(), t, 3);
    // The answer 1 reports a free stream channel. With the default 0 the release would be missing
    // one of its conditions.
    on(0x001B72D0, [](GuestContext*) { return 1u; });
    T::state.set(ctx(), t, 0xFF02);
    update();
    std::vector<u32> order;
    // The filter keeps just the four calls whose order matters, so other recorded calls do not
    // affect the comparison. The element leaves its layer before its storage is given back, and
    // the task's end comes last.
    for (const Call& c : g_calls)
        if (c.address == slot(ELEMENT_T, 24) || c.address == 0x0014C350 || c.address == slot(7, 8) || c.address == 0x00139AB0)
            order.push_back(c.address);
    EXPECT_EQ(order, (std::vector<u32>{slot(ELEMENT_T, 24), 0x0014C350, slot(7, 8), 0x00139AB0}));
    // The element starts at t + 112, which puts its table pointer at +8, the t + 120 written in
    // SetUp.
    EXPECT_EQ(calls_to(0x0014C350).at(0).a[0], t + 112);
    EXPECT_EQ(T::holder.get(ctx(), t), 0u);
    // The entry in keep is written back to the global, where the next title scene reads it.
    EXPECT_EQ(ld<s16>(ctx(), k_last_menu_result), 3);
}

}  // namespace
}  // namespace scene_test
