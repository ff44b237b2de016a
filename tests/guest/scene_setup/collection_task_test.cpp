// The collection screen task on fake objects, pads, fades and music: the constructor and
// destructor, the dispatch and its common tail, the build over the first frames, the menu with its
// cursor, buttons and confirm flash, a category's list, choice and viewer, the music list, the way
// out, and an inner entry of the per-frame method.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002D2960);
GUEST_DECLARE_EU(func_002CF360);
GUEST_DECLARE2(func_002CFD30, 0x002CFD30, 0x002D3010);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_task_vt = 0x00080000, k_owner_vt = 0x00080400, k_rect_vt = 0x00080800, k_member_vt = 0x00080C00,
              k_high_vt = 0x00081000, k_res_vt = 0x00081400, k_list_vt = 0x00081800, k_viewer_vt = 0x00081C00,
              k_light_vt = 0x00082000;
constexpr u32 k_owner_table = 0x00083000, k_rect_table = 0x00083200, k_member_table = 0x00083400,
              k_high_table = 0x00083600, k_light_table = 0x00083800;
constexpr u32 k_frame_step = 0x00523A10, k_flags = 0x00539C30;
constexpr u32 k_cursor_move = 0x0031F4B0, k_cursor_value = 0x0031F3F0, k_pressed = 0x0013E020, k_sound = 0x00313770,
              k_faded = 0x00172D40, k_timed = 0x0030CCB0, k_play = 0x001B6E20, k_stop = 0x001B6E10,
              k_add_child = 0x0013A470, k_end = 0x00139AB0, k_wave = 0x0030CC50;

class CollectionTaskTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100320, 0x00100530, 0x00100430, 0x001022C0, 0x00102580, 0x00138DE0, 0x0013A040, 0x00139F30, k_end,
              k_add_child, 0x0013DFC0, k_pressed, 0x0013E630, 0x001419B0, 0x00149480, 0x0014B840, 0x0014BAD0,
              0x0014E7A0, 0x0014FE60, 0x0014FCE0, 0x00161C20, 0x00162490, 0x001624B0, k_faded, 0x00177FB0,
              0x00178910, 0x0017EAB0, 0x001A7E20, 0x001A7E50, 0x001A7E80, 0x001A7EE0, 0x001A7F20, 0x001A7F70,
              0x001A7FD0, 0x001A8000, k_stop, k_play, 0x00228570, 0x0022A4B0, 0x002284F0, 0x002A35D0, 0x002A36E0,
              0x002A59A0, 0x002AB090, 0x002AB2A0, 0x002DA670, k_wave, k_timed, 0x0030D140, 0x0030D170, 0x0030D1B0,
              0x0030E580, 0x0030FCB0, 0x0030FEE0, 0x00310850, 0x003108B0, 0x00310900, 0x003109B0, 0x00310A20,
              0x00310B20, 0x00310B90, 0x00310D10, 0x00310D60, 0x00310EB0, 0x00310F10, 0x00310F90, 0x00310FD0,
              0x00311050, 0x00311150, 0x003136C0, k_sound, 0x00313930, 0x00313AC0, 0x0031F200, 0x0031F2B0,
              k_cursor_value, k_cursor_move, 0x0031F610, 0x0031F810, 0x00321210, 0x00321A60, 0x00368510, 0x00368520,
              0x00368530, 0x00139590, 0x002265B0, 0x00224050, 0x0013BA20, 0x0014E900, 0x0014E770, 0x00162D00,
              0x00162CF0, 0x00162CE0, 0x00162CD0, 0x00311B10, 0x003110C0, 0x003138F0});
        table(k_owner_table, k_owner_vt);
        table(k_rect_table, k_rect_vt);
        table(k_member_table, k_member_vt);
        table(k_high_table, k_high_vt);
        table(k_light_table, k_light_vt);
        table(0x004DC770, k_res_vt);
        table(0x004CD450, k_list_vt);
        for (u32 vt : {0x004DC910u, 0x004DC8A0u, 0x004DC7E0u, 0x004DC790u}) table(vt, k_viewer_vt);
        on(0x00100320, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(0x00102580, [this](GuestContext* c) {  // the list's marks: header count and their RootObjects
            u32 block = arg<0>(c), count = arg<4>(c);
            st<u32>(c, block + 4, count);
            for (u32 r = 0; r < count; ++r) {
                u32 m = block + 16 + 384 * r, root = mem(32);
                st<u32>(c, m + 8, k_rect_table);
                st<u32>(c, m + 12, root);
                st<u32>(c, root + 16, k_member_table);
            }
            return block + 16;
        });
        on(0x00224050, [this](GuestContext* c) {  // the list widget's items, as its set-up leaves them
            u32 items = mem(528 * 60);  // one per entry listed
            for (u32 k = 0; k < 60; ++k) st<u32>(c, items + 528 * k + 8, k_rect_table);
            st<u32>(c, arg<0>(c) + 140, items);
            st<u32>(c, arg<0>(c) + 188, mem(64));
            return 0u;
        });
        on(0x00161C20, [this](GuestContext* c) { return st<u32>(c, arg<0>(c) + 560, mem(24)), 0u; });
        on(0x001A8000, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 64, k_light_table);
            st<u32>(c, arg<0>(c) + 336, k_light_table);
            return 0u;
        });
        on(0x0030FEE0, [this](GuestContext* c) {
            st<u32>(c, arg<0>(c), k_owner_table);
            return 0u;
        });
        on(0x0014BAD0, [this](GuestContext* c) {
            u32 r = arg<0>(c), member = mem(32);
            st<u32>(c, r + 8, k_rect_table);
            st<u32>(c, r + 12, member);
            st<u32>(c, member + 16, k_member_table);
            st<u32>(c, r + 160, mem(32));
            st<u32>(c, r + 164, mem(64));
            st<u16>(c, r + 168, 3);
            return 0u;
        });
        on(0x002DA670, [](GuestContext*) { return 37u; });
        system_ = mem(48);
        music_ = mem(16);
        st<u32>(ctx(), system_ + 24, music_);
        on(0x00139590, [this](GuestContext*) { return system_; });
        on(k_faded, [this](GuestContext*) { return faded_; });
        on(k_pressed, [this](GuestContext*) { return pressed_; });
        on(k_cursor_value, [this](GuestContext*) { return cursor_value_; });
        on(k_wave, [](GuestContext* c) { return c->fpr[0] = 0.5f, 0u; });
        st_f(ctx(), k_frame_step, 1.0f);
        data_ = mem(1024);
        on(0x00321A60, [this](GuestContext*) { return data_; });
    }
    // A task past its build, with fake members, its menu at `code`.
    u32 ready_task(u16 code) {
        u32 t = mem(192);
        st<u16>(ctx(), t, code);
        u32 res = mem(60), sprites = mem(64), slots = mem(8), frames = mem(8), frame_table = mem(128);
        CollectionResources::slots.set(ctx(), res, slots);
        CollectionResources::frames.set(ctx(), res, frames);
        st<u32>(ctx(), frames, frame_table);
        CollectionResources::sprites.set(ctx(), res, sprites);
        for (u32 k = 0; k < 5; ++k) st<u32>(ctx(), res + 32 + 4 * k, tables_[k] = mem(12 * 60));
        CollectionTask::resources.set(ctx(), t, res);
        u32 owner = mem(160), high = mem(2048);
        st<u32>(ctx(), owner, k_owner_table);
        st<u32>(ctx(), owner + 144, high);
        st<u32>(ctx(), high + 1920 + 8, k_high_table);
        CollectionTask::menu_sprites.set(ctx(), t, owner);
        u32 rect = mem(224), member = mem(32);
        st<u32>(ctx(), rect + 8, k_rect_table);
        st<u32>(ctx(), rect + 12, member);
        st<u32>(ctx(), member + 16, k_member_table);
        CollectionTask::rect.set(ctx(), t, rect);
        CollectionTask::picture.set(ctx(), t, mem(128));
        CollectionTask::screen_a.set(ctx(), t, mem(1424));
        CollectionTask::screen_b.set(ctx(), t, mem(1424));
        CollectionTask::scene_first.set(ctx(), t, mem(1552));
        CollectionTask::scene_second.set(ctx(), t, mem(1552));
        CollectionTask::backdrop.set(ctx(), t, mem(84));
        CollectionTask::sounds.set(ctx(), t, mem(12));
        // Tables for the member release.
        for (u32 screen : {CollectionTask::screen_a.get(ctx(), t), CollectionTask::screen_b.get(ctx(), t),
                           CollectionTask::scene_first.get(ctx(), t), CollectionTask::scene_second.get(ctx(), t)})
            st<u32>(ctx(), screen + 176, k_owner_table);
        st<u32>(ctx(), res + 8, 0x004DC770);
        st<u32>(ctx(), CollectionTask::backdrop.get(ctx(), t) + 56, k_owner_table);
        return t;
    }
    void frame(u32 t) { run(ctx(), func_002CFD30, t); }
    u16 code(u32 t) { return ld<u16>(ctx(), t); }
    void available(u32 category, std::initializer_list<u32> entries) {
        for (u32 e : entries) st<s32>(ctx(), tables_[category] + 12 * e, 3);
    }
    u32 system_ = 0, music_ = 0, data_ = 0;
    u32 faded_ = 0, pressed_ = 0, cursor_value_ = 0;
    u32 tables_[5] = {};
};

TEST_F(CollectionTaskTest, ConstructorClearsItsMembersAndDestructorReleasesThem) {
    u32 t = mem(192);
    memset(g_ram + t, 0xEE, 192);
    run(ctx(), func_002D2960, t);
    EXPECT_EQ(calls_to(0x0013A040).at(0).a[1], 1536u);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC720u);
    EXPECT_EQ(ld<u32>(ctx(), t + 20), 0x004DC728u);
    EXPECT_EQ(ld<u32>(ctx(), t + 36), 0x004DC734u);
    for (u32 off : {72u, 68u, 60u, 104u, 124u, 128u, 120u, 116u, 112u, 108u, 132u, 136u, 144u, 184u, 188u, 168u, 164u,
                    160u, 156u, 152u})
        EXPECT_EQ(ld<u32>(ctx(), t + off), 0u) << off;
    EXPECT_EQ(ld<u32>(ctx(), t + 96), 0xEEEEEEEEu);  // not the constructor's
    for (u32 flags : {1u, 0u, 0x10000u}) {
        g_calls.clear();
        g_freed.clear();
        st<u32>(ctx(), t + 56, 0);
        run(ctx(), func_002CF360, t, flags);
        EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC720u);
        ASSERT_EQ(calls_to(0x0031F610).size(), 1u);
        EXPECT_EQ(calls_to(0x0031F610)[0].a[0], t + 64);
        EXPECT_EQ(calls_to(0x00139F30).at(0).a[1], 0u);
        EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
    }
    g_calls.clear();
    run(ctx(), func_002CF360, 0u, 1u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CollectionTaskTest, UnknownCodesRunOnlyTheTailWhichSkipsMissingObjects) {
    u32 t = mem(192);
    st<u16>(ctx(), t, 0x0400);
    st_f(ctx(), k_frame_step, 0.25f);
    frame(t);
    EXPECT_TRUE(calls_to(0x00310F90).empty());
    EXPECT_TRUE(calls_to(0x0030D1B0).empty());
    EXPECT_EQ(code(t), 0x0400u);
    // With the objects present the tail updates each with the frame time.
    t = ready_task(0x0203);
    g_calls.clear();
    frame(t);
    EXPECT_EQ(calls_to(0x00310F90).at(0).f12, 0.25f);
    EXPECT_EQ(calls_to(k_owner_vt + 176).at(0).f12, 0.25f);
    EXPECT_EQ(calls_to(0x0030D1B0).at(0).f12, 0.25f);
    EXPECT_EQ(code(t), 0x0203u);
}

TEST_F(CollectionTaskTest, TheBuildMakesTheScreenThenWaitsForBackdropAndResources) {
    u32 t = mem(192);
    run(ctx(), func_002D2960, t);
    st<u16>(ctx(), t, 0);
    frame(t);
    EXPECT_EQ(code(t), 0x0001u);
    EXPECT_EQ(calls_to(0x0014FCE0).at(0).a[1], 512u);
    u32 first = CollectionTask::scene_first.get(ctx(), t), second = CollectionTask::scene_second.get(ctx(), t);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(ld<u32>(ctx(), first + 176), 0x004CAED0u);
    EXPECT_EQ(ld<u32>(ctx(), first + 1072), 0x004CAF08u);
    EXPECT_EQ(ld<u32>(ctx(), first + 1524), 0x4000u);
    EXPECT_EQ(ld<u32>(ctx(), second + 1524), 8192u);
    EXPECT_EQ(ld<u32>(ctx(), second + 1536), 10u);
    EXPECT_NE(ld<u32>(ctx(), first + 1424), 0u);  // the light set
    EXPECT_EQ(ld<u8>(ctx(), first + 228), 1u);
    EXPECT_EQ(ld<u8>(ctx(), CollectionTask::screen_a.get(ctx(), t) + 228), 1u);
    auto light_values = calls_to(k_light_vt + 16);
    ASSERT_EQ(light_values.size(), 2u);
    EXPECT_EQ(ld_f(ctx(), light_values[0].a[1]), 0.5f);
    u32 node = ld<u32>(ctx(), ld<u32>(ctx(), second + 1540));
    EXPECT_EQ(ld<u32>(ctx(), node + 144), 0x004C87B0u);
    EXPECT_EQ(calls_to(0x002AB090).at(0).a[1], node);
    u32 backdrop = CollectionTask::backdrop.get(ctx(), t);
    EXPECT_EQ(calls_to(0x00368520).at(0).a[2], second);
    EXPECT_EQ(calls_to(0x00368510).at(0).a[1], 24u);
    EXPECT_EQ(calls_to(k_add_child).at(0).a[1], backdrop);
    u32 res = CollectionTask::resources.get(ctx(), t);
    EXPECT_EQ(ld<u32>(ctx(), res + 8), 0x004DC770u);
    EXPECT_EQ(calls_to(k_res_vt + 24).at(0).a[1], CollectionTask::render.get(ctx(), t));
    EXPECT_EQ(ld<u8>(ctx(), res + 57), 1u);
    EXPECT_EQ(calls_to(k_play).at(0).a[1], 118u);
    // The menu waits for the backdrop's step 255 and the resources' answer 0.
    st<u16>(ctx(), backdrop, 3);
    frame(t);
    EXPECT_EQ(code(t), 0x0001u);
    st<u16>(ctx(), backdrop, 255);
    on(k_res_vt + 16, [](GuestContext*) { return 1u; });
    frame(t);
    EXPECT_EQ(code(t), 0x0001u);
    on(k_res_vt + 16, [](GuestContext*) { return 0u; });
    u32 slots = mem(8), frames = mem(8);
    st<u32>(ctx(), slots + 4, 91);
    st<u32>(ctx(), frames, 0x00456000);
    CollectionResources::slots.set(ctx(), res, slots);
    CollectionResources::frames.set(ctx(), res, frames);
    for (u32 i = 0; i < 16; ++i) st<u8>(ctx(), 0x00539BE0 + i, (u8)(i + 1));
    frame(t);
    EXPECT_EQ(code(t), 0x0100u);
    EXPECT_EQ(calls_to(0x0030FCB0).at(0).a[1], 0x00456000u);
    EXPECT_EQ(calls_to(0x0030E580).at(0).a[3], 37u);
    EXPECT_EQ(calls_to(k_owner_vt + 156).at(0).a[1], CollectionTask::screen_b.get(ctx(), t) + 672);
    u32 rect = CollectionTask::rect.get(ctx(), t);
    EXPECT_EQ(ld_f(ctx(), ld<u32>(ctx(), rect + 160) + 24), 136.0f);
    EXPECT_EQ(ld<u8>(ctx(), ld<u32>(ctx(), rect + 164) + 15), 16u);  // one colour per item
    EXPECT_EQ(calls_to(0x00321A60).at(0).a[0], 91u);
    EXPECT_EQ(calls_to(0x00310F10).at(0).a[1], CollectionTask::screen_a.get(ctx(), t));
}

TEST_F(CollectionTaskTest, TheMenuMovesTheCursorAndConfirmWinsOverLeave) {
    struct Case {
        u32 value, pressed;
        u16 want;
        std::vector<u32> sounds;
    } cases[] = {{1, 0, 0x0102, {1}}, {0, 0x6000, 0x0200, {2}}, {2, 0x2000, 0xFF00, {1, 3}}, {0, 0x1000, 0x0102, {}}};
    for (const Case& k : cases) {
        g_calls.clear();
        u32 t = ready_task(0x0102);
        cursor_value_ = k.value;
        pressed_ = k.pressed;
        faded_ = 0;
        frame(t);
        EXPECT_EQ(code(t), k.want);
        std::vector<u32> sounds;
        for (const Call& c : calls_to(k_sound)) sounds.push_back(c.a[2]);
        EXPECT_EQ(sounds, k.sounds);
        auto moved = calls_to(k_high_vt + 128);
        EXPECT_EQ(moved.size(), k.value != 0 ? 1u : 0u);
        if (k.value != 0) {
            EXPECT_EQ(moved[0].f12, 36.0f + 50.0f * (f32)k.value);
        }
        EXPECT_EQ(calls_to(k_high_vt + 148).at(0).f12, 0.5f + 0.5f * 0.75f);  // the pulse, also on a change
        EXPECT_TRUE(calls_to(k_timed).empty());  // the new state's body waits for the next frame
    }
}

TEST_F(CollectionTaskTest, TheConfirmFlashLastsUntilFortyFiveUnits) {
    u32 t = ready_task(0x0200);
    cursor_value_ = 2;
    st_f(ctx(), k_frame_step, 15.0f);
    frame(t);
    EXPECT_EQ(code(t), 0x0201u);
    EXPECT_EQ(CollectionTask::confirm_time.get(ctx(), t), 15.0f);
    frame(t);
    EXPECT_EQ(code(t), 0x0201u);
    frame(t);  // 45.0 itself ends it, and the cursor's category is chosen
    EXPECT_EQ(code(t), 0x0A00u);
    EXPECT_EQ(calls_to(k_high_vt + 148).back().f12, 0.75f);
    // A value outside the categories keeps the state.
    u32 u = ready_task(0x0202);
    cursor_value_ = 7;
    frame(u);
    EXPECT_EQ(code(u), 0x0202u);
}

TEST_F(CollectionTaskTest, AModelEntryIsChosenThroughThePositionTableAndItsViewerRuns) {
    u32 t = ready_task(0x0A00);
    available(2, {3, 5, 9});
    st<s32>(ctx(), t + 160, 5);
    frame(t);
    EXPECT_EQ(code(t), 0x0A01u);
    u32 list = CollectionTask::list.get(ctx(), t);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(calls_to(0x0013BA20).at(0).a[1], 5u);  // the kept entry is still available
    u32 positions = CollectionTask::positions.get(ctx(), t);
    EXPECT_EQ(ld<u32>(ctx(), positions + 4 * 9), 9u);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_list_vt + 128).at(0).a[1] + 8), 150001.0f);
    // The list is open: nothing happens.
    frame(t);
    EXPECT_EQ(code(t), 0x0A01u);
    on(k_list_vt + 120, [](GuestContext*) { return 1u; });
    st<s16>(ctx(), list + 184, 9);
    faded_ = 0;
    frame(t);
    EXPECT_EQ(code(t), 0x0A02u);
    EXPECT_EQ(ld<s32>(ctx(), t + 160), 9);
    EXPECT_EQ(CollectionTask::list.get(ctx(), t), 0u);
    EXPECT_EQ(CollectionTask::positions.get(ctx(), t), 0u);
    EXPECT_EQ(calls_to(k_list_vt + 44).at(0).a[1], 1u);
    faded_ = 1;
    g_calls.clear();
    frame(t);
    EXPECT_EQ(code(t), 0x0A04u);
    EXPECT_EQ(calls_to(k_owner_vt + 168).at(0).a[1], 1u);  // the menu parts hidden
    EXPECT_EQ(ld<u8>(ctx(), CollectionTask::scene_second.get(ctx(), t) + 228), 0u);  // untouched for models
    u32 v = CollectionTask::viewer.get(ctx(), t);
    EXPECT_EQ(ld<u32>(ctx(), v + 56), 0x004DC7E0u);
    EXPECT_EQ(ld<u32>(ctx(), v + 88), CollectionTask::screen_b.get(ctx(), t));
    EXPECT_EQ(ld<u32>(ctx(), v + 84), CollectionTask::scene_first.get(ctx(), t));
    EXPECT_EQ(ld<u32>(ctx(), v + 92), CollectionTask::resources.get(ctx(), t));
    EXPECT_EQ(ld<s32>(ctx(), v + 64), 9);
    EXPECT_EQ(calls_to(k_add_child).at(0).a[1], v);
    // The viewer ends: its entry becomes the kept choice and the menu comes back.
    st<s32>(ctx(), v + 60, 3);
    st<s32>(ctx(), v + 48, 4);
    frame(t);
    EXPECT_EQ(code(t), 0x0300u);
    EXPECT_EQ(ld<s32>(ctx(), t + 160), 3);
    EXPECT_EQ(CollectionTask::viewer.get(ctx(), t), 0u);
    cursor_value_ = 3;
    faded_ = 1;
    g_calls.clear();
    frame(t);  // 0x0300 to 0x0302 and the category of the cursor, asking for the menu music again
    EXPECT_EQ(code(t), 0x0B00u);
    EXPECT_EQ(calls_to(k_play).at(0).a[1], 118u);
}

TEST_F(CollectionTaskTest, ACancelledListGoesBackToTheMenuAndKeepsTheChoice) {
    u32 t = ready_task(0x0800);
    st<s32>(ctx(), t + 152, 4);  // no longer available: row 0
    frame(t);
    EXPECT_EQ(calls_to(0x0013BA20).at(0).a[1], 0u);
    on(k_list_vt + 120, [](GuestContext*) { return 1u; });
    st<s16>(ctx(), CollectionTask::list.get(ctx(), t) + 184, -1);
    g_calls.clear();
    frame(t);
    EXPECT_EQ(code(t), 0x0102u);
    EXPECT_EQ(ld<s32>(ctx(), t + 152), 4);
    EXPECT_TRUE(calls_to(k_timed).empty());
    // Category 3 preselects its kept choice whether or not it is available.
    u32 u = ready_task(0x0B00);
    st<s32>(ctx(), u + 164, 6);
    g_calls.clear();
    frame(u);
    EXPECT_EQ(calls_to(0x0013BA20).at(0).a[1], 6u);
}

TEST_F(CollectionTaskTest, TheMusicListPlaysAvailableTracksAndWaitsForSilence) {
    u32 t = ready_task(0x0C00);
    available(4, {2});
    for (u32 e = 0; e < 39; ++e) st<u32>(ctx(), 0x00411E20 + 4 * e, 500 + e);
    st<u8>(ctx(), k_flags + 175 + 2, 0x07);
    st<u8>(ctx(), k_flags + 175 + 1, 0x07);
    frame(t);
    u32 list = CollectionTask::list.get(ctx(), t);
    EXPECT_EQ(code(t), 0x0C01u);
    EXPECT_EQ(ld<u8>(ctx(), list + 181), 1u);
    EXPECT_EQ(calls_to(k_stop).at(0).f12, 0.5f);
    struct Case {
        u16 row;
        u32 pressed;
        bool plays, stops;
    } cases[] = {{2, 0x4000, true, false}, {1, 0x4000, false, false}, {1, 0x1000, false, true}, {2, 0x4000, true, false}};
    for (const Case& k : cases) {
        g_calls.clear();
        st<u16>(ctx(), list + 172, k.row);
        pressed_ = k.pressed;
        frame(t);
        EXPECT_EQ(code(t), 0x0C01u);
        EXPECT_EQ(calls_to(k_play).size(), k.plays ? 1u : 0u);
        if (k.plays) {
            EXPECT_EQ(calls_to(k_play)[0].a[1], 502u);
            EXPECT_EQ(calls_to(k_play)[0].f12, 0.5f);
        }
        EXPECT_EQ(calls_to(k_stop).size(), k.stops ? 1u : 0u);
    }
    EXPECT_EQ(ld<u8>(ctx(), k_flags + 177), 0x03u);
    EXPECT_EQ(ld<u8>(ctx(), k_flags + 176), 0x07u);
    on(k_list_vt + 120, [](GuestContext*) { return 1u; });
    pressed_ = 0;
    frame(t);
    EXPECT_EQ(code(t), 0x0C02u);
    st<u16>(ctx(), music_, 1);
    g_calls.clear();
    frame(t);
    EXPECT_EQ(code(t), 0x0C02u);  // the music still plays: asked to stop again
    EXPECT_EQ(calls_to(k_stop).size(), 1u);
    st<u16>(ctx(), music_, 0);
    g_calls.clear();
    frame(t);
    EXPECT_EQ(code(t), 0x0102u);
    EXPECT_EQ(CollectionTask::list.get(ctx(), t), 0u);
    EXPECT_EQ(calls_to(k_play).at(0).a[1], 118u);
}

TEST_F(CollectionTaskTest, LeavingWaitsForEveryPartThenReleasesAndEnds) {
    u32 t = ready_task(0xFF01);
    faded_ = 1;
    u32 backdrop = CollectionTask::backdrop.get(ctx(), t);
    on(k_owner_vt + 164, [](GuestContext*) { return 1u; });
    on(k_member_vt + 24, [](GuestContext*) { return 1u; });
    on(0x00310FD0, [](GuestContext*) { return 1u; });
    frame(t);
    EXPECT_EQ(code(t), 0xFF02u);  // the backdrop has not ended
    EXPECT_EQ(ld<u8>(ctx(), backdrop + 72), 1u);
    EXPECT_EQ(ld<u8>(ctx(), CollectionTask::resources.get(ctx(), t) + 57), 0u);
    st<s32>(ctx(), backdrop + 48, 4);
    st<u16>(ctx(), music_, 1);
    on(0x0030D140, [](GuestContext*) { return 1u; });
    g_calls.clear();
    frame(t);
    EXPECT_EQ(code(t), 0xFF04u);  // the music is not idle yet
    EXPECT_EQ(calls_to(0x003136C0).at(0).f12, 0.0f);
    EXPECT_EQ(ld<u8>(ctx(), CollectionTask::screen_a.get(ctx(), t) + 228), 0u);
    EXPECT_TRUE(calls_to(k_end).empty());
    st<u16>(ctx(), music_, 0);
    frame(t);
    EXPECT_EQ(calls_to(k_end).at(0).a[0], t);
    EXPECT_EQ(CollectionTask::menu_sprites.get(ctx(), t), 0u);  // the members released
}

TEST_F(CollectionTaskTest, AnInnerEntryFinishesTheScreenWithoutItsMemberConstructor) {
    u32 t = mem(192), s = mem(1552);
    run(ctx(), func_002D2960, t);
    CollectionTask::render.set(ctx(), t, 0x00440000);
    st<u32>(ctx(), s + 1424, 0x55);
    set_reg(ctx(), S0, s);
    set_reg(ctx(), S1, t);
    g_calls.clear();
    call_at(ctx(), func_002CFD30, 0x002D0058, 0x00100008u, 0u);
    auto members = calls_to(0x00178910), ctors = calls_to(0x00161C20);
    ASSERT_EQ(members.size(), 1u);  // only the second scene screen's
    EXPECT_EQ(members[0].a[0], CollectionTask::scene_second.get(ctx(), t) + 1512);
    ASSERT_EQ(ctors.size(), 1u);
    EXPECT_EQ(ctors[0].a[0], CollectionTask::scene_second.get(ctx(), t));
    EXPECT_EQ(CollectionTask::scene_first.get(ctx(), t), s);
    EXPECT_EQ(ld<u32>(ctx(), s + 1524), 0x4000u);
    EXPECT_NE(ld<u32>(ctx(), s + 1424), 0x55u);  // cleared, then the light set
    EXPECT_EQ(code(t), 0x0001u);
}

// The Japanese method (0x2D3010) on a bare task: a code outside its table runs only the tail, and
// its entry inside the dispatch (past the tests for 0xFF04 and 0xFF03) runs no body for those two
// codes, whose bodies stop at the sprite control's Japanese addresses (0x312020, 0x312070): this
// test does not link its area.
TEST_F(CollectionTaskTest, TheJapaneseDispatchEntrySkipsTheTwoCodesTestedBeforeIt) {
    select(1);
    u32 t = mem(192);
    st<u16>(ctx(), t, 0x0400);
    frame(t);
    EXPECT_EQ(code(t), 0x0400u);
    for (u16 c : {u16(0xFF04), u16(0xFF03)}) {
        st<u16>(ctx(), t, c);
        EXPECT_DEATH(frame(t), c == 0xFF04 ? "call to 00312020, which is not a known function"
                                           : "call to 00312070, which is not a known function");
        set_reg(ctx(), S1, t);
        set_reg(ctx(), V0, c);
        call_at(ctx(), func_002CFD30, 0x002D306C, 0x00100008u);
        EXPECT_EQ(code(t), c);
    }
}

// The Japanese lists: category 0 has 70 entries (a 280-byte state table); each list build then stops
// at its slot data, which has no Japanese address.
TEST_F(CollectionTaskTest, TheJapaneseListsHaveTheLongerFirstCategory) {
    select(1);
    on(0x00100320, [](GuestContext* c) {
        fprintf(stderr, "allocated %u bytes\n", arg<0>(c));
        return fe_heap_take(arg<0>(c));
    });
    struct Case {
        u32 category, bytes;
    };
    const Case cases[] = {{0, 280}, {1, 20}, {3, 32}, {4, 156}};
    for (const Case& k : cases) {
        u32 t = mem(192), res = mem(60);
        for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), res + 32 + 4 * i, mem(12 * 70));
        CollectionTask::resources.set(ctx(), t, res);
        st<u16>(ctx(), t, (u16)(0x0800 + 0x100 * k.category));
        EXPECT_DEATH(frame(t), "allocated " + std::to_string(k.bytes) + " bytes.*call to func_00321A60, which is not built")
            << k.category;
    }
}

// The Japanese build registers the system's layout member in the draw lists, then stops at the
// first scene screen's vectors, whose reset (func_00149480, at 0x149680 there) this test does not
// link.
TEST_F(CollectionTaskTest, TheJapaneseBuildStopsAtTheSceneScreensVectorReset) {
    fake({0x001630B0, 0x001509B0, 0x00150830, 0x00162820});  // the draw lists, render record, screen
    select(1);
    st<u32>(ctx(), system_ + 8, 0x00C40000);
    on(0x001630B0, [](GuestContext* c) { return fprintf(stderr, "draw lists %08X %u\n", arg<0>(c), arg<1>(c)), 0u; });
    u32 t = mem(192);
    EXPECT_DEATH(frame(t), "draw lists 00C40000 1.*call to 00149680, which is not a known function");
}

}  // namespace
}  // namespace fe_test
