// The select scene's state body over fake pads, cursor graphs, loaders and child tasks, with the
// folder's real sides: a whole two-player select to the result pair and the task's end, the
// selection styles by mode, backing out into the mode menu, and the pads' auto-repeat.
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/character_select/select_fakes.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00178930);
GUEST_DECLARE2(func_001755E0, 0x001755E0, 0x00176360);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;
using namespace select_test;

constexpr u32 k_body = 0x001755E0;
constexpr u32 k_cursor_table = 13, k_view_table = 14,
              k_result_table = 5, k_scene_table = 6, k_child_table = 7, k_holder_table = 8;

constexpr u32 k_others[] = {
    // pads, tasks, sound, streams, fades
    0x00138DE0, 0x0013A040, 0x0013A470, 0x00139AB0, 0x0013C340, 0x001B78A0, 0x001B75B0, 0x001B84F0, 0x001B8110,
    0x001B8300, 0x001B72D0, 0x002CE580, 0x0030CCB0, 0x0030D1B0, 0x0030D170, 0x00172D40, 0x00313190, 0x00313770,
    0x00313820, 0x00312DA0, 0x00312E40, 0x00312E50,
    // the caption handle
    0x00311150, 0x00311050, 0x00310B20, 0x00310B90, 0x00310A20, 0x003109B0, 0x003108B0, 0x00310F10, 0x00310850,
    0x002C5120, 0x00310D10, 0x00310F90, 0x00310EB0, 0x00310FD0,
    // the sides and the scene's owner
    0x0030FCB0, 0x002B0FA0, 0x0014EE30, 0x0030D620, 0x002A1E20, 0x001419B0, 0x0014B060, 0x0031EFD0, 0x0031F200,
    0x0031F450, 0x0030F550, 0x0030F310, 0x0030E810, 0x0030EC50, 0x0015CEB0, 0x00162130, 0x002A0780, 0x0030E910,
    0x0030CC50, 0x002BFA70, 0x0031F0B0,
    // the mode menu's builder
    0x0013E120, 0x0013BA20, 0x0014E7A0, 0x00224180, 0x00226380, 0x00228060, 0x002284F0, 0x00228570, 0x00228DA0,
    0x00228FC0, 0x0022A4B0, 0x002265B0, 0x00162CD0};

// Pads: pressed and held per port; port -1 ORs both.
u16 g_pressed[2], g_held[2];
u16 pad_word(const u16 (&w)[2], s32 port) { return port < 0 ? (u16)(w[0] | w[1]) : w[port & 1]; }
void fake_pressed(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, pad_word(g_pressed, arg<1, s32>(ctx)));
}
void fake_held(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, pad_word(g_held, arg<1, s32>(ctx)));
}

// Cursor graphs: the chosen index lives in the graph's word +24; a confirm takes record 3.
s32 g_value[2];
u32 g_scene;
u32 graph_side(GuestContext* ctx) { return arg<0>(ctx) == g_scene + SelectScene::cursors ? 0 : 1; }
void fake_chosen(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, CursorGraph::chosen.get(ctx, arg<0>(ctx)));
}
void fake_choose(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    CursorGraph::chosen.set(ctx, arg<0>(ctx), 3);
}
void fake_value(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_value[graph_side(ctx)]);
}
void fake_choosable(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, 1);
}
// The generator: 0, 0, 0, 1, 2, ... so that two sides on one character first draw the same variant.
u32 g_draws;
void fake_random(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_draws < 3 ? 0 : g_draws - 2);
    ++g_draws;
}

// The readiness query: the side in $s0 at the calls from the twelve-piece loop of the detach.
std::vector<u32> g_strip_sides;
void fake_ready(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    if (reg(ctx, RA) == 0x00177318) g_strip_sides.push_back(reg(ctx, S0));
    ret(ctx, 1);
}

u32 g_ready, g_holder_t, g_frames_record;
void fake_task_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    u32 t = arg<0>(ctx);
    Task::step.set(ctx, t, 0);
    Task::state.set(ctx, t, 0);
    st<u32>(ctx, t + 116, g_ready);  // the loader's ready bytes, as its own step would set them
}
void fake_companion(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    Task::step.set(ctx, arg<0>(ctx), 0);
    Task::state.set(ctx, arg<0>(ctx), 2);
}
void fake_holder(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 20, g_holder_t);
    st<u32>(ctx, arg<0>(ctx) + 24, g_frames_record);
}
void fake_handle_owner(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx), scratch(1008));
}
// Voice records as their constructor leaves them; the step clears the event flags.
void fake_voice_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    for (u32 w = 0; w < 24; w += 4) st<u32>(ctx, arg<0>(ctx) + w, 0);
}
void fake_voice_step(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 20, 0);
}
void fake_system(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, ld<u32>(ctx, 0x005000A0));
}
u32 g_enabled, g_backdrop_root;
void fake_widget_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ItemListWidget::enabled.set(ctx, arg<0>(ctx), g_enabled);
}
void fake_backdrop_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 8, class_table(2));
    st<u32>(ctx, arg<0>(ctx) + 12, g_backdrop_root);
}

class SceneBody : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        scratch_reset();
        for (u32 a : k_others) fake(a, recording_fake);
        fake(0x0013E020, fake_pressed);
        fake(0x0013E080, fake_held);
        fake(0x0031F3E0, fake_chosen);
        fake(0x0031F380, fake_choose);
        fake(0x0031F3F0, fake_value);
        fake(0x0031F3C0, fake_value);
        fake(0x0031F320, fake_choosable);
        fake(0x00194460, fake_random);
        fake(0x0013A040, fake_task_ctor);
        fake(0x002CE600, fake_companion);
        fake(0x00321210, fake_holder);
        fake(0x00310D60, fake_handle_owner);
        fake(0x0030DD60, piece_ctor);
        fake(0x0030FEE0, owner_ctor);
        fake(0x001419B0, fake_ready);
        fake(0x00139590, fake_system);
        fake(0x003131A0, fake_voice_ctor);
        fake(0x00312E50, fake_voice_step);
        fake(0x002265B0, fake_widget_ctor);
        fake(0x0014CFE0, fake_backdrop_ctor);
        g_enabled = mem(8);
        g_backdrop_root = object(32, 16, 3);
        g_pressed[0] = g_pressed[1] = g_held[0] = g_held[1] = 0;
        g_value[0] = 7;
        g_value[1] = 7;
        g_draws = 0;
        st_f(ctx(), default_draw_step, 1.0f);
        g_result[0x00172D40] = 1;  // fades are done
        g_result[0x002BFA70] = 1;
        g_result[0x00310FD0] = 1;
        g_result[0x001B72D0] = 1;
        g_result[slot_fn(k_root_table, 24)] = 1;  // pieces and owners report their release
        g_result[slot_fn(k_owner_table, 164)] = 1;
        // The system object: draw target, stream manager with three channels.
        u32 system = mem(32), streams = mem(16), channels = mem(16);
        st<u32>(ctx(), 0x005000A0, system);
        st<u32>(ctx(), system + 8, 0x00A00000);
        st<u32>(ctx(), system + 20, streams);
        st<u32>(ctx(), streams + 4, channels);
        for (u32 n = 0; n < 3; ++n) st<u32>(ctx(), channels + 4 * n, 0x00A10000 + 0x100 * n);
        st<s32>(ctx(), 0x004FF994, 3);
        // The resource holder's records: frames, and the text block of the mode menu.
        u32 frames = mem(64 * 141);
        g_frames_record = mem(16);
        st<u32>(ctx(), g_frames_record, frames);
        g_holder_t = mem(32);
        u32 texts = mem(600);
        st<u32>(ctx(), g_holder_t + 20, texts);
        st<u32>(ctx(), texts + 584, 0x00B00000);
        st<u32>(ctx(), g_holder_t + 24, 0x40);
        g_ready = mem(48);
        for (u32 k = 0; k < 48; ++k) st<u8>(ctx(), g_ready + k, 2);
        // Voice table: entry v = {file 100 + v, caption v}.
        for (u32 v = 0; v < 132; ++v) {
            st<u32>(ctx(), 0x003E7880 + 8 * v, 100 + v);
            st<s32>(ctx(), 0x003E7880 + 8 * v + 4, (s32)v);
        }
        class_slots(0x004CB050, k_holder_table);
        class_slots(ChoicePair::vt_pair, k_result_table);
        class_slots(SelectScene::vt_main, k_scene_table);
        class_slots(0x004CB150, k_child_table);
        class_slots(FollowUpSelect::vt_main, k_child_table);
        class_slots(0x004D8A90, 1);  // the mode menu's widget
        // The four mode tables: one entry per mode index.
        const u32 slide_in[6] = {0x850, 0x878, 0x878, 0x878, 0x878, 0x878};
        const u32 styles[6] = {0xa1c, 0xa3c, 0xa5c, 0xa80, 0xaa4, 0xa5c};
        const u32 slide_out[6] = {0x16ac, 0x16a4, 0x16a4, 0x16a4, 0x16a4, 0x16a4};
        const u32 follow_up[6] = {0x1994, 0x199c, 0x19a4, 0x19ac, 0x19b4, 0x19b4};
        for (u32 m = 0; m < 6; ++m) {
            st<u32>(ctx(), 0x004957B0 + 4 * m, k_body + slide_in[m]);
            st<u32>(ctx(), 0x00495790 + 4 * m, k_body + styles[m]);
            st<u32>(ctx(), 0x00495770 + 4 * m, k_body + slide_out[m]);
            st<u32>(ctx(), 0x00495750 + 4 * m, k_body + follow_up[m]);
        }
    }
    // A scene as a game mode leaves it: constructed, settings with the mode index, views, sound
    // player, fade panel, and the cursor graphs over 45 available records.
    u32 make_scene(s32 mode) {
        s = heap_take(SelectScene::size);
        g_scene = s;
        run(ctx(), func_00178930, s);
        st<s32>(ctx(), s + 120, mode);
        SelectScene::view0.set(ctx(), s, object(1552, 176, k_view_table));
        SelectScene::view1.set(ctx(), s, object(1552, 176, k_view_table));
        SelectScene::sound_player.set(ctx(), s, 0x00A20000);
        SelectScene::fade_panel.set(ctx(), s, mem(FadePanel::size));
        SelectScene::render_record.set(ctx(), s, 0x00A30000);
        u32 records = mem(SlotRecord::size * 45);
        for (u32 k = 0; k < 45; ++k) {
            SlotRecord::state.set(ctx(), records + 12 * k, 3);
            SlotRecord::id.set(ctx(), records + 12 * k, (s32)k);
        }
        for (u32 i = 0; i < 2; ++i) {
            u32 g = s + SelectScene::cursors + 32 * i;
            CursorGraph::cursor.set(ctx(), g, object(32, 8, k_cursor_table));
            CursorGraph::records.set(ctx(), g, records);
            CursorGraph::chosen.set(ctx(), g, -1);
        }
        u32 order = mem(16);
        SelectScene::order_entries.set(ctx(), s, order);
        st<s32>(ctx(), s + 236, 2);
        return s;
    }
    // The scene past its first frame, with the companion task ready.
    void start(s32 mode) {
        make_scene(mode);
        frame();
        Task::step.set(ctx(), SelectScene::companion.get(ctx(), s), 255);
    }
    u16 step() { return Task::step.get(ctx(), s); }
    u32 side(u32 i) { return SelectScene::sides.get(ctx(), s) + SelectSide::size * i; }
    void frame() { run(ctx(), func_001755E0, s); }
    // Frames until the step is `to` (at most 400); the number of frames run.
    int until(u16 to) {
        for (int n = 0; n < 400; ++n) {
            if (step() == to) return n;
            frame();
        }
        ADD_FAILURE() << "step stayed at " << std::hex << step() << ", not " << to;
        return -1;
    }
    void press(u32 port, u16 buttons) {
        g_pressed[port] = buttons;
        frame();
        g_pressed[port] = 0;
    }
    std::vector<Call> sounds() { return calls_to(0x00313770); }
    u32 s = 0;
};

TEST_F(SceneBody, TwoPlayersPickAtOnceThenTheFollowUpAndTheResultPairEndTheTask) {
    make_scene(1);
    frame();
    frame();
    EXPECT_EQ(step(), 1u);  // waiting for the companion task's 255
    // Step 0 ran: companion, backdrop fade 257 at once, select music 117 on channel 2.
    auto music = calls_to(0x001B78A0);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].a[1], 117u);
    EXPECT_EQ(music[0].a[2], 2u);
    // Once it answers, steps 1 to 3 and 0x100 run in one frame: holder, loader, sides, slide-in.
    Task::step.set(ctx(), SelectScene::companion.get(ctx(), s), 255);
    frame();
    EXPECT_EQ(step(), 0x101u);
    auto fades = calls_to(0x0030CCB0);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades[0].a[1], 257u);
    EXPECT_EQ(fades[0].f[0], 0.0f);
    EXPECT_EQ(fades[1].a[1], 256u);
    EXPECT_EQ(fades[1].f[0], 1.0f);
    EXPECT_EQ(Task::step.get(ctx(), SelectScene::companion.get(ctx(), s)), 256u);
    ASSERT_NE(SelectScene::sides.get(ctx(), s), 0u);
    EXPECT_EQ(SelectSide::index.get(ctx(), side(1)), 1u);
    EXPECT_EQ(SelectSide::graph.get(ctx(), side(1)), s + 192);
    EXPECT_EQ(SelectSide::view.get(ctx(), side(1)), SelectScene::view1.get(ctx(), s));
    EXPECT_EQ(SelectSide::set_up.get(ctx(), side(1)), 1u);  // mode 1 keeps both sides active
    auto slide = calls_to(slot_fn(k_owner_table, 40));
    ASSERT_FALSE(slide.empty());
    EXPECT_EQ(slide.back().f[0], 496.0f);
    EXPECT_EQ(slide.back().f[2], 60.0f);

    EXPECT_GT(until(0x401), 0);
    EXPECT_EQ(SelectSide::set_up.get(ctx(), side(0)), 1u);
    // Port 0 confirms with Cross, port 1 with Triangle: both on character 7.
    g_calls.clear();
    press(0, 0x4000);
    EXPECT_EQ(step(), 0x401u);
    EXPECT_EQ(SelectSide::step.get(ctx(), side(0)) & 0xFF00, 0x300u);  // confirmed, and stepped once
    press(1, 0x1000);
    EXPECT_EQ(step(), 0x800u);
    auto s8 = sounds();
    ASSERT_EQ(s8.size(), 2u);
    for (const Call& c : s8) {
        EXPECT_EQ(c.a[1], 1u);
        EXPECT_EQ(c.a[2], 8u);
    }
    // The voices differ although both sides took the same character and first drew variant 0.
    s32 v0 = ld<s32>(ctx(), s + 332), v1 = ld<s32>(ctx(), s + 336);
    EXPECT_EQ(v0, 21);
    EXPECT_EQ(v1, 22);
    auto voices = calls_to(0x00312E40);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[1].a[1], 122u);
    EXPECT_EQ(voices[1].a[0], SelectScene::voices.get(ctx(), s) + 24);
    // The confirm's byte: 1 without Cross.
    EXPECT_EQ(ld<u8>(ctx(), s + 128), 0u);
    EXPECT_EQ(ld<u8>(ctx(), s + 129), 1u);

    // Both sides leave, then the follow-up selection opens for both ports.
    EXPECT_GT(until(0xA01), 0);
    u32 t = ld<u32>(ctx(), s + 256);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(ld<s32>(ctx(), t + 100), -1);
    EXPECT_EQ(ld<u32>(ctx(), t + 184), SelectScene::view0.get(ctx(), s));
    EXPECT_EQ(ld<u32>(ctx(), t + 92), SelectScene::repeat_interval_bits);
    // It accepts ten-entry choice 6.
    st<u8>(ctx(), t + 108, 1);
    frame();
    EXPECT_EQ(ld<u8>(ctx(), SelectScene::companion.get(ctx(), s) + 88), 1u);
    st<u32>(ctx(), t + 60, 1);
    st<s32>(ctx(), t + 68, 6);
    Task::state.set(ctx(), t, Task::ended);
    g_calls.clear();
    frame();
    EXPECT_EQ(step(), 0xB00u);
    EXPECT_EQ(ld<u32>(ctx(), s + 256), 0u);
    frame();
    EXPECT_EQ(step(), 0xB01u);
    auto deleted = calls_to(slot_fn(k_child_table, Task::slot_delete));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].a[1], 1u);
    // The result pair: the settings' record A with the confirmation order, values and choice.
    EXPECT_EQ(ld<u16>(ctx(), s + 68), 0u);
    EXPECT_EQ(ld<u16>(ctx(), s + 70), 1u);
    EXPECT_EQ(ld<s32>(ctx(), s + 72), 1);
    EXPECT_EQ(ld<u16>(ctx(), s + 76), 7u);
    EXPECT_EQ(ld<u16>(ctx(), s + 78), 7u);
    EXPECT_EQ(ld<s32>(ctx(), s + 84), 6);
    auto resolved = calls_to(slot_fn(k_result_table, 8));
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].a[0], s + 60);
    ASSERT_EQ(calls_to(0x001B8300).size(), 1u);
    EXPECT_EQ(calls_to(0x001B8300)[0].a[0], 0x00A10200u);

    // The teardown waits for the companion task's 0x103, detaches every piece, and ends the task.
    frame();
    EXPECT_EQ(step(), 0xB01u);
    u32 c = SelectScene::companion.get(ctx(), s);
    Task::step.set(ctx(), c, 0x103);
    frame();
    EXPECT_EQ(step(), 0xFF00u);
    g_calls.clear();
    g_strip_sides.clear();
    set_reg(ctx(), S0, 0x5A5A);
    frame();
    EXPECT_EQ(step(), 0xFF01u);  // the companion task has not ended yet
    EXPECT_EQ(Task::step.get(ctx(), c), 0xFF00u);
    // The twelve readiness calls the wide-select hook knows, with the side in $s0 for each.
    ASSERT_EQ(g_strip_sides.size(), 24u);
    for (u32 n = 0; n < 24; ++n) EXPECT_EQ(g_strip_sides[n], side(n / 12)) << n;
    EXPECT_EQ(reg(ctx(), S0), 0x5A5Au);
    EXPECT_EQ(count_of(slot_fn(k_piece_table, 24)), 2u * 70u);
    Task::state.set(ctx(), c, Task::ended);
    g_calls.clear();
    frame();
    EXPECT_EQ(step(), 0xFF03u);
    EXPECT_EQ(count_of(0x001B8300), 3u);
    EXPECT_EQ(count_of(slot_fn(k_scene_table, SelectScene::slot_release_members)), 1u);
    ASSERT_EQ(count_of(0x00139AB0), 1u);
    EXPECT_EQ(calls_to(0x00139AB0)[0].a[0], s);
}

TEST_F(SceneBody, TheModeTablePicksTheStyleAndThePadActiveSides) {
    struct Case {
        s32 mode;
        u16 step;
        u8 active0, active1;
        s32 chooser;
    } cases[] = {{0, 0x301, 1, 0, -1}, {1, 0x401, 1, 1, -1}, {2, 0x501, 1, 0, 0},
                 {3, 0x601, 0, 1, 1},  {4, 0x701, 0, 0, 0},  {6, 0x200, 1, 1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode);
        SetUp();
        start(k.mode);
        st<s32>(ctx(), s + 252, -1);
        EXPECT_GE(until(0x103), 0);
        for (int n = 0; n < 3; ++n) frame();
        EXPECT_EQ(step(), k.step);
        EXPECT_EQ(SelectSide::set_up.get(ctx(), side(0)), k.active0);
        EXPECT_EQ(SelectSide::set_up.get(ctx(), side(1)), k.active1);
        EXPECT_EQ(ld<s32>(ctx(), s + 252), k.chooser);
    }
}

TEST_F(SceneBody, BackingOutOpensTheModeMenuWhoseAnswerRestartsOrLeaves) {
    struct Case {
        s32 mode;
        u16 cancel_step;
        u32 menu_flags;
        s32 menu_mode;
        u16 after;
        s32 mode_after;
    } cases[] = {
        {1, 0x401, 1, 3, 0x200, 3},   // a new mode
        {1, 0x401, 1, -1, 0xC00, 1},  // no mode: the select is left
        {4, 0x701, 0, 2, 0x200, 4},   // closed without a choice
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " answer " << k.menu_mode);
        SetUp();
        start(k.mode);
        EXPECT_GE(until(k.cancel_step), 0);
        g_calls.clear();
        press(0, 0x2000);
        EXPECT_EQ(step(), 0x900u);
        // The method returned at once: no sound in the sequential style, and no common tail.
        EXPECT_EQ(sounds().size(), k.mode == 4 ? 0u : 1u);
        EXPECT_EQ(count_of(slot_fn(k_owner_table, SpriteOwner::slot_step)), 0u);
        frame();
        EXPECT_EQ(step(), 0x901u);
        u32 m = ld<u32>(ctx(), s + 256);
        ASSERT_NE(m, 0u);
        EXPECT_EQ(ModeMenu::texts.get(ctx(), m), 0x00B00040u);
        EXPECT_EQ(ld<u32>(ctx(), m + 120), 0x00A20000u);
        st<u32>(ctx(), m + 64, k.menu_flags);
        st<s32>(ctx(), m + 72, k.menu_mode);
        Task::state.set(ctx(), m, Task::ended);
        g_calls.clear();
        frame();
        EXPECT_EQ(step(), k.after);
        EXPECT_EQ(ld<s32>(ctx(), s + 120), k.mode_after);
        EXPECT_EQ(ld<u32>(ctx(), s + 256), 0u);
        EXPECT_EQ(count_of(0x00312DA0), k.after == 0xC00 ? 2u : 0u);
    }
}

TEST_F(SceneBody, AutoRepeatCarriesAPressAtOnceThenAHeldButtonAfterTheDelayAndEveryFrame) {
    make_scene(1);
    Task::step.set(ctx(), s, 0xEEEE);  // a step with no code: only the repeat and the tail run
    SelectScene::fade_panel.set(ctx(), s, 0);
    g_pressed[1] = 0x0010;
    g_held[1] = 0x0010;
    frame();
    g_pressed[1] = 0;
    std::vector<u16> words{ld<u16>(ctx(), s + 266)};
    for (int n = 0; n < 17; ++n) {
        frame();
        words.push_back(ld<u16>(ctx(), s + 266));
    }
    for (size_t n = 0; n < words.size(); ++n) EXPECT_EQ(words[n], n == 0 || n >= 15 ? 0x0010u : 0u) << n;
    EXPECT_EQ(ld<u16>(ctx(), s + 264), 0u);
    // Let go: the word clears and the timer runs out.
    g_held[1] = 0;
    frame();
    frame();
    EXPECT_EQ(ld<u16>(ctx(), s + 266), 0u);
    EXPECT_EQ(ld_f(ctx(), s + 272), 0.0f);
}

TEST_F(SceneBody, CancelsWithdrawTheLastChoiceOrLeaveBySelectionStyle) {
    // Player 1 alone: Circle leaves the select with the cancel sound, music and backdrop fading over 0.5.
    start(0);
    EXPECT_GE(until(0x301), 0);
    g_calls.clear();
    press(0, 0x2000);
    EXPECT_EQ(step(), 0xC00u);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].a[2], 5u);
    frame();
    EXPECT_EQ(step(), 0xFF00u);  // the fade reports done at once
    ASSERT_EQ(calls_to(0x001B8300).size(), 1u);
    EXPECT_EQ(ld_f(ctx(), calls_to(0x001B8300)[0].a[1]), 0.5f);
    EXPECT_EQ(calls_to(0x0030CCB0).back().a[1], 257u);
    EXPECT_EQ(calls_to(0x0030CCB0).back().f[0], 0.5f);

    // Player 1 for both sides: a cancel while choosing side 1 withdraws side 0's choice.
    SetUp();
    start(2);
    EXPECT_GE(until(0x501), 0);
    press(0, 0x4000);
    EXPECT_EQ(step(), 0x502u);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), 3);
    g_calls.clear();
    press(1, 0x2000);  // the other port's Circle does nothing here
    EXPECT_EQ(step(), 0x502u);
    press(0, 0x2000);
    EXPECT_EQ(step(), 0x501u);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), -1);
    EXPECT_EQ(sounds().size(), 1u);

    // Both pads in turn: the second side's cancel withdraws the first side's choice, with the sound.
    SetUp();
    start(4);
    EXPECT_GE(until(0x701), 0);
    press(1, 0x4000);
    EXPECT_EQ(ld<s32>(ctx(), s + 252), 1);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), 3);
    g_calls.clear();
    press(0, 0x2000);
    EXPECT_EQ(step(), 0x701u);
    EXPECT_EQ(ld<s32>(ctx(), s + 252), 0);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), -1);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].a[1], 0u);
}

TEST_F(SceneBody, ModeFiveFinishesWithoutTheFollowUpSelection) {
    start(5);
    EXPECT_GE(until(0x501), 0);
    press(0, 0x4000);
    press(0, 0x4000);  // player 1 picks side 2 as well
    EXPECT_EQ(step(), 0x800u);
    EXPECT_GT(until(0xB01), 0);
    for (const Call& c : calls_to(0x00100670)) EXPECT_NE(c.a[0], FollowUpSelect::size);  // none made
    EXPECT_EQ(ld<u8>(ctx(), SelectScene::companion.get(ctx(), s) + 88), 1u);
    EXPECT_EQ(ld<s32>(ctx(), s + 72), 5);
    EXPECT_EQ(count_of(slot_fn(k_result_table, 8)), 1u);
}

}  // namespace
