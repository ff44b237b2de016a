// The select scene state body tests' fixture: fake pads, cursor graphs, loaders, child tasks,
// the sides' and owner's parts and the mode tables, over a scene as a game mode leaves it.
#pragma once
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/character_select/select_fakes.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00178930);
GUEST_DECLARE2(func_001755E0, 0x001755E0, 0x00176360);
}  // namespace guest

namespace scene_body {

using namespace guest;
using namespace fc_test;
using namespace select_test;

inline constexpr u32 k_body = 0x001755E0;
inline constexpr u32 k_cursor_table = 13, k_view_table = 14,
              k_result_table = 5, k_scene_table = 6, k_child_table = 7, k_holder_table = 8;

inline constexpr u32 k_others[] = {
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
inline u16 g_pressed[2], g_held[2];
inline u16 pad_word(const u16 (&w)[2], s32 port) { return port < 0 ? (u16)(w[0] | w[1]) : w[port & 1]; }
inline void fake_pressed(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, pad_word(g_pressed, arg<1, s32>(ctx)));
}
inline void fake_held(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, pad_word(g_held, arg<1, s32>(ctx)));
}

// Cursor graphs: the chosen index lives in the graph's word +24; a confirm takes record 3.
inline s32 g_value[2];
inline u32 g_scene;
inline u32 graph_side(GuestContext* ctx) { return arg<0>(ctx) == g_scene + SelectScene::cursors ? 0 : 1; }
inline void fake_chosen(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, CursorGraph::chosen.get(ctx, arg<0>(ctx)));
}
inline void fake_choose(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    CursorGraph::chosen.set(ctx, arg<0>(ctx), 3);
}
inline void fake_value(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_value[graph_side(ctx)]);
}
inline void fake_choosable(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, 1);
}
// The generator: 0, 0, 0, 1, 2, ... so that two sides on one character first draw the same variant.
inline u32 g_draws;
inline void fake_random(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_draws < 3 ? 0 : g_draws - 2);
    ++g_draws;
}

// The readiness query: the side in $s0 at the calls from the twelve-piece loop of the detach.
inline std::vector<u32> g_strip_sides;
inline void fake_ready(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    if (reg(ctx, RA) == 0x00177318) g_strip_sides.push_back(reg(ctx, S0));
    ret(ctx, 1);
}

inline u32 g_ready, g_holder_t, g_frames_record;
inline void fake_task_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    u32 t = arg<0>(ctx);
    Task::step.set(ctx, t, 0);
    Task::state.set(ctx, t, 0);
    st<u32>(ctx, t + 116, g_ready);  // the loader's ready bytes, as its own step would set them
}
inline void fake_companion(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    Task::step.set(ctx, arg<0>(ctx), 0);
    Task::state.set(ctx, arg<0>(ctx), 2);
}
inline void fake_holder(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 20, g_holder_t);
    st<u32>(ctx, arg<0>(ctx) + 24, g_frames_record);
}
inline void fake_handle_owner(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx), scratch(1008));
}
// Voice records as their constructor leaves them; the step clears the event flags.
inline void fake_voice_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    for (u32 w = 0; w < 24; w += 4) st<u32>(ctx, arg<0>(ctx) + w, 0);
}
inline void fake_voice_step(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 20, 0);
}
inline void fake_system(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, ld<u32>(ctx, 0x005000A0));
}
inline u32 g_enabled, g_backdrop_root;
inline void fake_widget_ctor(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ItemListWidget::enabled.set(ctx, arg<0>(ctx), g_enabled);
}
inline void fake_backdrop_ctor(GuestContext* ctx, u32 e) {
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

}  // namespace scene_body
