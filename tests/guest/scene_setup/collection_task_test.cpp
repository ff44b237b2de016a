// The collection screen task on fake objects, pads, fades and music: the constructor and
// destructor, the dispatch and its common tail, the build over the first frames, the menu with its
// cursor, buttons and confirm flash, a category's list, choice and viewer, the music list, the way
// out, and an inner entry of the per-frame method.
#include "tests/guest/scene_setup/collection_task_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002D2960);
GUEST_DECLARE_EU(func_002CF360);
}  // namespace guest

namespace fe_test {
namespace {

using namespace collection_test;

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
