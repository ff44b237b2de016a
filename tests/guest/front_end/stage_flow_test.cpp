// The stage flow task's step on fake child tasks, scene screens, battles and save-data functions:
// the opening choice and resume, the dispatch, notices, prompts, the ending, scene stages with their
// bonuses and battle stages.
#include <algorithm>

#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002BE090);
GUEST_DECLARE2(func_002BE230, 0x002BE230, 0x002C10F0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_task_ctor = 0x0013A040, k_add_child = 0x0013A470, k_task_end = 0x00139AB0, k_array = 0x00100530,
              k_array_build = 0x00102580, k_free_array = 0x00100430, k_system = 0x00139590;
constexpr u32 k_unlock = 0x002DA940, k_new_marks = 0x002DA730, k_counter = 0x002DA640;
constexpr u32 k_item_ctor = 0x0014FE60, k_item_picture = 0x0014FCE0, k_window_ctor = 0x002DC030, k_window_setup = 0x002DBDC0;
constexpr u32 k_screen_ctor = 0x001A80F0, k_screen_init = 0x001A6FB0, k_screen_play = 0x001A6F00, k_variant_id = 0x0035C810;
constexpr u32 k_add_channel = 0x001B7BD0, k_remove_channel = 0x001B7AA0;
constexpr u32 k_clear_side = 0x0013C6B0, k_match_options = 0x003510E0, k_time_limit = 0x00351070, k_level_factor = 0x00351040;
constexpr u32 k_battle_ctor = 0x002FA470, k_battle_setup = 0x002F9E50, k_battle_released = 0x002F24D0, k_30fps = 0x00138B20;
constexpr u32 k_options = 0x002C5110, k_options_factor = 0x002C5130;
// Every class's deleting slot +44 and the item's slot +8 come here.
constexpr u32 k_delete = 0x00021000, k_item_delete = 0x00021004;
constexpr u32 k_unlocks = 0x00539C30, k_saved_index = 0x00539D6E, k_completion = 0x00539D70;

class StageFlowTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_task_ctor, k_add_child, k_task_end, k_array, k_array_build, k_free_array, k_system, k_unlock,
              k_new_marks, k_counter, k_item_ctor, k_item_picture, k_window_ctor, k_window_setup, k_screen_ctor,
              k_screen_init, k_screen_play, k_variant_id, k_add_channel, k_remove_channel, k_clear_side,
              k_match_options, k_time_limit, k_level_factor, k_battle_ctor, k_battle_setup, k_battle_released,
              k_30fps, k_options, k_options_factor, k_delete, k_item_delete});
        on(k_array, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(k_array_build, [](GuestContext* c) { return arg<0>(c) + 16; });
        on(k_system, [](GuestContext*) { return 0x00C80000u; });
        st<u32>(ctx(), 0x00C80000 + 20, 0x00C80100);  // the system object's stream manager
        st<s32>(ctx(), 0x00410D90, -1);                // no level-0 unlocks
        // The bonuses' jump table: group g selects slot 7 - g.
        for (u32 g = 0; g < 8; ++g) st<u32>(ctx(), 0x004B27B0 + 4 * g, 0x002BE148 + 24 * (7 - g));
        for (u32 vt : {0x004E04E0u, 0x004E03F0u, 0x004E0490u, 0x00C90000u}) st<u32>(ctx(), vt + 44, k_delete);
        st<u32>(ctx(), 0x00C90100 + 8, k_item_delete);
        t = mem(220);
        memset(g_ram + t, 0xCD, 220);
        Task::step.set(ctx(), t, 0);
    }
    // The options record at 0x539D08 with the level factor `factor`, and the battle: the match
    // record its set-up is given is kept in `match`, the new battle task's state (+48) set to
    // `state` where one is given.
    void fake_the_battle(std::vector<u8>& match, f32 factor, s32 state = -1) {
        on(k_options, [](GuestContext*) { return 0x00539D08u; });
        on(k_options_factor, [factor](GuestContext* x) {
            ret_f(x, factor);
            return 0u;
        });
        on(k_battle_setup, [&match](GuestContext* x) {
            match.assign(g_ram + arg<1>(x), g_ram + arg<1>(x) + 132);
            return 0u;
        });
        on(k_battle_ctor, [state](GuestContext* x) {
            st<u32>(x, arg<0>(x) + 56, 0x00C90000);
            if (state >= 0) st<s32>(x, arg<0>(x) + 48, state);
            return arg<0>(x);
        });
    }
    void step() { run(ctx(), func_002BE230, t); }
    u16 at() { return Task::step.get(ctx(), t); }
    u32 child() { return StageFlowTask::child.get(ctx(), t); }
    void end_child(s32 result) {
        st<s32>(ctx(), child() + 48, 4);
        MenuScreenTask::result.set(ctx(), child(), result);
    }
    // A stage table of the kinds given (checkpoint flags in the high byte), at the level's table.
    u32 stages(std::initializer_list<u32> kinds, u32 level = 0) {
        u32 table = mem(8 * ((u32)kinds.size() + 1));
        u32 i = 0;
        for (u32 k : kinds) {
            st<u8>(ctx(), table + 8 * i, (u8)k);
            st<u8>(ctx(), table + 8 * i + 1, (u8)(k >> 8));
            st<u16>(ctx(), table + 8 * i + 2, (u16)(10 + i));
            ++i;
        }
        st<u32>(ctx(), 0x00410EC0 + 4 * level, table);
        return table;
    }
    // The flow at the dispatch of entry `index` of a table.
    void at_entry(u32 table, s32 index, s32 level = 0) {
        Task::step.set(ctx(), t, 0x500);
        StageFlowTask::table.set(ctx(), t, table);
        StageFlowTask::index.set(ctx(), t, index);
        StageFlowTask::level.set(ctx(), t, level);
        StageFlowTask::stop.set(ctx(), t, 0);
        StageFlowTask::child.set(ctx(), t, 0);
    }
    // Entries 0 to 4 of the table (kinds 1 to 5) each go to their stage's first step.
    void dispatches_each_kind(u32 table) {
        const u16 steps[] = {0x600, 0x700, 0x800, 0x900, 0xA00};
        for (s32 i = 0; i < 5; ++i) {
            at_entry(table, i);
            step();
            EXPECT_EQ(at(), steps[i]);
        }
    }
    // The entries unlocked through the unlock call at `unlock`, each on the flags at `flags`.
    std::vector<u32> unlocked(u32 unlock = k_unlock, u32 flags = k_unlocks) {
        std::vector<u32> out;
        for (const Call& c : calls_to(unlock)) {
            EXPECT_EQ(c.a[0], flags);
            out.push_back(c.a[1]);
        }
        return out;
    }
    u32 t = 0;
};

TEST_F(StageFlowTest, OpeningChoiceAndResume) {
    struct Case {
        const char* what;
        s32 result;
        u16 saved;
        s32 level, index;
        u16 step;
        bool ended;
    } cases[] = {
        {"resume on a checkpoint", 4, 4, 0, 4, 0x500, false},
        {"resume three entries back", 4, 7, 0, 4, 0x500, false},
        {"resume with no checkpoint before", 4, 2, 0, 0, 0x500, false},
        {"new run at level 2", 2, 7, 2, 0, 0x500, false},
        {"leave", 7, 7, 0, 7, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        u32 level0 = stages({1, 2, 3, 1, 0x8002, 2, 1, 4, 0});
        u32 level2 = stages({2, 5}, 2);
        st<u16>(ctx(), k_saved_index, c.saved);
        Task::step.set(ctx(), t, 0);
        step();
        EXPECT_EQ(at(), 1u);
        u32 menu = child();
        ASSERT_EQ(calls_to(k_task_ctor).size(), 1u);
        EXPECT_EQ(calls_to(k_task_ctor)[0].a[0], menu);
        EXPECT_EQ(calls_to(k_task_ctor)[0].a[1], 1536u);
        EXPECT_EQ(ld<u32>(ctx(), menu + 56), 0x004E04E0u);
        EXPECT_EQ(ld<u32>(ctx(), menu + 20), 0x004E04E8u);
        EXPECT_EQ(ld<u32>(ctx(), menu + 36), 0x004E04F4u);
        EXPECT_EQ(ld<u32>(ctx(), menu + 96), t);
        EXPECT_EQ(MenuScreenTask::child_count.get(ctx(), menu), 1);
        EXPECT_EQ(ld<u32>(ctx(), MenuScreenTask::children.get(ctx(), menu)), 0u);
        for (u32 off : {68u, 72u, 76u, 80u, 84u, 88u, 92u, 100u}) EXPECT_EQ(ld<u32>(ctx(), menu + off), 0u) << off;
        EXPECT_EQ(calls_to(k_add_child)[0].a[1], menu);
        EXPECT_EQ(StageFlowTask::index.get(ctx(), t), (s32)c.saved);
        step();
        EXPECT_EQ(at(), 1u) << "waits for the menu";
        end_child(c.result);
        step();
        EXPECT_EQ(at(), c.step);
        EXPECT_EQ(child(), 0u);
        ASSERT_EQ(calls_to(k_delete).size(), 1u);
        EXPECT_EQ(calls_to(k_delete)[0].a[0], menu);
        EXPECT_EQ(calls_to(k_delete)[0].a[1], 1u);
        EXPECT_EQ(StageFlowTask::level.get(ctx(), t), c.level);
        EXPECT_EQ(StageFlowTask::index.get(ctx(), t), c.index);
        EXPECT_EQ(StageFlowTask::table.get(ctx(), t), c.level == 2 ? level2 : level0);
        EXPECT_EQ(calls_to(k_task_end).size(), c.ended ? 1u : 0u);
    }
}

TEST_F(StageFlowTest, Dispatch) {
    u32 table = stages({1, 2, 3, 4, 5, 6, 0});
    dispatches_each_kind(table);
    EXPECT_TRUE(calls_to(k_task_end).empty());
    for (s32 i : {5, 6}) {
        g_calls.clear();
        st<u16>(ctx(), 0x004FFC64, 0);
        at_entry(table, i);
        step();
        EXPECT_EQ(at(), 0x500u);
        EXPECT_EQ(ld<u16>(ctx(), 0x004FFC64), 0xFFFFu) << "kind " << i + 1;
        EXPECT_EQ(calls_to(k_task_end).size(), 1u);
    }
    g_calls.clear();
    at_entry(table, 0);
    StageFlowTask::stop.set(ctx(), t, 1);
    step();
    EXPECT_EQ(at(), 0x500u);
    EXPECT_EQ(calls_to(k_task_end).size(), 1u);
}

TEST_F(StageFlowTest, NoticesAndPrompts) {
    u32 table = stages({3, 4, 4, 0});
    at_entry(table, 0);
    step();
    step();  // nothing newly marked: no notice, the index moves on
    EXPECT_EQ(at(), 0x500u);
    EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 1);
    EXPECT_TRUE(calls_to(k_task_ctor).empty());

    on(k_new_marks, [](GuestContext*) { return 1u; });
    at_entry(table, 0);
    step();
    step();
    EXPECT_EQ(at(), 0x801u);
    u32 notice = child();
    EXPECT_EQ(ld<u32>(ctx(), notice + 56), 0x004E03F0u);
    step();
    EXPECT_EQ(at(), 0x801u);
    end_child(0);
    step();
    EXPECT_EQ(at(), 0x500u);
    EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 1);

    struct Case {
        s32 index, level, answer;
        u16 saved, step;
    } cases[] = {{1, 2, 0, 2, 0x500}, {2, 2, 0, 77, 0x500}, {2, 0, 1, 0, 0x902}};
    for (const Case& c : cases) {
        g_calls.clear();
        st<u16>(ctx(), k_saved_index, 77);
        at_entry(table, c.index, c.level);
        step();
        step();
        EXPECT_EQ(at(), 0x901u);
        u32 prompt = child();
        EXPECT_EQ(ld<u32>(ctx(), prompt + 56), 0x004E0490u);
        EXPECT_EQ(ld<u8>(ctx(), prompt + 100), c.index == 1 ? 1u : 0u) << "another entry follows";
        EXPECT_EQ(MenuScreenTask::child_count.get(ctx(), prompt), 2);
        EXPECT_EQ(StageFlowTask::index.get(ctx(), t), c.index + 1);
        EXPECT_EQ(ld<u16>(ctx(), k_saved_index), c.saved) << c.index << " level " << c.level;
        end_child(c.answer);
        step();
        EXPECT_EQ(at(), c.step);
        EXPECT_EQ(calls_to(k_delete).size(), 1u);
        EXPECT_EQ(calls_to(k_task_end).size(), c.answer != 0 ? 1u : 0u);
    }
}

TEST_F(StageFlowTest, EndingCompletionAndUnlocks) {
    u32 table = stages({5, 0});
    struct Case {
        s32 level;
        u8 before[4], after[4];
        bool all;
    } cases[] = {
        {1, {1, 1, 0, 1}, {1, 1, 0, 1}, false},
        {2, {1, 1, 0, 1}, {1, 1, 1, 1}, true},
        {3, {1, 0, 0, 0}, {1, 0, 0, 1}, false},
        {0, {0, 1, 1, 1}, {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), k_completion + i, c.before[i]);
        st<u16>(ctx(), k_saved_index, 9);
        on(k_window_ctor, [](GuestContext* x) {
            st<u32>(x, arg<0>(x) + 56, 0x00C90000);
            return arg<0>(x);
        });
        on(k_item_ctor, [](GuestContext* x) {
            st<u32>(x, arg<0>(x) + 28, 0x00C90100);
            return arg<0>(x);
        });
        at_entry(table, 0, c.level);
        step();
        step();
        EXPECT_EQ(at(), 0xA01u);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u8>(ctx(), k_completion + i), c.after[i]) << c.level << " byte " << i;
        std::vector<u32> want{120};
        if (c.level == 3) want.insert(want.end(), {43, 58});
        if (c.level == 2) want.push_back(42);
        if (c.all) want.insert(want.end(), {59, 121});
        for (u32 e = 175; e <= 213; ++e) want.push_back(e);
        EXPECT_EQ(unlocked(), want) << c.level;
        EXPECT_EQ(ld<u16>(ctx(), k_saved_index), c.level == 0 ? 0u : 9u);
        EXPECT_EQ(calls_to(k_counter).size(), c.level == 0 ? 1u : 0u);
        u32 item = StageFlowTask::ending_item.get(ctx(), t), window = child();
        const Call picture = calls_to(k_item_picture).at(0);
        EXPECT_EQ(picture.a[0], item);
        EXPECT_EQ(picture.a[1], 512u);
        EXPECT_EQ(picture.a[2], 512u);
        EXPECT_EQ(picture.a[4], 1u);
        EXPECT_EQ(calls_to(k_window_setup).at(0).a[0], window);
        EXPECT_EQ(ld<u32>(ctx(), window + 76), item);
        step();
        EXPECT_EQ(at(), 0xA01u);
        st<s32>(ctx(), window + 48, 4);
        step();
        EXPECT_EQ(at(), 0x500u);
        EXPECT_EQ(calls_to(k_delete).at(0).a[0], window);
        EXPECT_EQ(calls_to(k_item_delete).at(0).a[0], item);
        EXPECT_EQ(child(), 0u);
        EXPECT_EQ(StageFlowTask::ending_item.get(ctx(), t), 0u);
        EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 1);
    }
}

TEST_F(StageFlowTest, StageBonusesFromFlags) {
    for (u32 p = 0; p < 6; ++p) st_f(ctx(), 0x00410EF0 + 4 * p, 0.5f + (f32)p);
    struct Case {
        std::initializer_list<u32> flags;
        u32 slot;  // of the 16, or 16 for none
        f32 value;
    } cases[] = {{{}, 16, 0}, {{0, 5}, 7, 5.5f}, {{48}, 15, 0.5f}, {{47, 44}, 0, 5.5f}, {{95}, 8, 5.5f}};
    for (const Case& c : cases) {
        u32 screen = mem(1876);
        for (u32 k : c.flags) st<u32>(ctx(), screen + 1048 + 4 * (k / 32), ld<u32>(ctx(), screen + 1048 + 4 * (k / 32)) | 1u << (k % 32));
        memset(g_ram + t + 144, 0x77, 64);
        run(ctx(), func_002BE090, t, screen);
        for (u32 s = 0; s < 16; ++s) EXPECT_EQ(ld_f(ctx(), t + 144 + 4 * s), s == c.slot ? c.value : 0.0f) << "slot " << s;
    }
    // A table word outside the eight cases is a computed jump to it.
    fake({0x00C70000});
    st<u32>(ctx(), 0x004B27B0, 0x00C70000);
    u32 screen = mem(1876);
    st<u32>(ctx(), screen + 1048, 1);
    run(ctx(), func_002BE090, t, screen);
    EXPECT_EQ(calls_to(0x00C70000).size(), 1u);
}

// A case entry entered through the table stores its slot for the flag the loop is at ($s0 task,
// $s1 screen, $s2 side, $s3 flag of the side) and goes on with the loop from the next flag: the
// side's other slots keep what they held, a later side is cleared and filled as usual.
TEST_F(StageFlowTest, BonusCaseEntriesStoreTheirSlotAndGoOnWithTheLoop) {
    for (u32 p = 0; p < 6; ++p) st_f(ctx(), 0x00410EF0 + 4 * p, 0.5f + (f32)p);
    struct Case {
        u32 at, side, flag;
        std::initializer_list<u32> flags;
        std::vector<std::pair<u32, f32>> stored;  // slot of the 16, value; the entered side's others keep 0x77
    } cases[] = {
        {0x100, 0, 2, {}, {{3, 2.5f}}},
        {0xB8, 1, 47, {95}, {{8, 5.5f}}},            // the loop ends there: flag 95 is not taken again
        {0x130, 0, 10, {20}, {{5, 4.5f}, {4, 2.5f}}},  // flag 20 (group 3) after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        u32 screen = mem(1876);
        for (u32 k : c.flags) st<u32>(ctx(), screen + 1048 + 4 * (k / 32), ld<u32>(ctx(), screen + 1048 + 4 * (k / 32)) | 1u << (k % 32));
        memset(g_ram + t + 144, 0x77, 64);
        h.add(0x002BE090 + c.at, func_002BE090, "func_002BE090+case", 0);
        set_reg(ctx(), S0, t);
        set_reg(ctx(), S1, screen);
        set_reg(ctx(), S2, c.side);
        set_reg(ctx(), S3, c.flag);
        call_ptr(ctx(), 0x002BE090 + c.at, 0x00100008u, 0u, 0u);
        for (u32 s = 0; s < 16; ++s) {
            auto hit = std::find_if(c.stored.begin(), c.stored.end(), [&](const auto& x) { return x.first == s; });
            if (hit != c.stored.end()) EXPECT_EQ(ld_f(ctx(), t + 144 + 4 * s), hit->second) << "slot " << s;
            else if (s / 8 == c.side) EXPECT_EQ(ld<u32>(ctx(), t + 144 + 4 * s), 0x77777777u) << "slot " << s;
            else EXPECT_EQ(ld<u32>(ctx(), t + 144 + 4 * s), s / 8 > c.side ? 0u : 0x77777777u) << "slot " << s;
        }
    }
}

TEST_F(StageFlowTest, SceneStageChain) {
    u32 table = stages({1, 0});
    on(k_variant_id, [](GuestContext* c) { return arg<0>(c) + 1000; });
    st<u32>(ctx(), 0x004FFCB0, 0xAAAA);
    st<u32>(ctx(), 0x004FFCB4, 0xBBBB);
    st<s32>(ctx(), 0x00410D90, 0);
    st<s32>(ctx(), 0x00410D94, 61);
    st<s32>(ctx(), 0x00410D98, 3);
    st<s32>(ctx(), 0x00410D9C, 62);
    st<s32>(ctx(), 0x00410DA0, 0);
    st<s32>(ctx(), 0x00410DA4, 63);
    st<s32>(ctx(), 0x00410DA8, -1);
    for (s32 level : {0, 1}) {
        g_calls.clear();
        on(k_screen_ctor, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 56, 0x00C90000);
            st<u8>(c, arg<0>(c) + 108, 1);
            st<s32>(c, arg<0>(c) + 1036, 0);
            st<u32>(c, arg<0>(c) + 948 + 4, 33);
            return arg<0>(c);
        });
        at_entry(table, 0, level);
        step();
        step();
        EXPECT_EQ(at(), 0x601u);
        u32 first = child();
        EXPECT_EQ(calls_to(k_screen_ctor).at(0).a[1], t);
        EXPECT_EQ(calls_to(k_add_channel).at(0).a[0], 0x00C80100u);
        EXPECT_EQ(ld<u32>(ctx(), first + 844), 0xAAAAu);
        EXPECT_EQ(calls_to(k_screen_play).at(0).a[1], 1010u) << "the id with the variant offset";
        step();
        EXPECT_EQ(at(), 0x601u) << "the screen is busy";
        st<u8>(ctx(), first + 108, 0);
        step();
        EXPECT_EQ(at(), 0x602u);
        on(k_screen_ctor, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 56, 0x00C90000);
            st<u8>(c, arg<0>(c) + 108, 0);
            st<s32>(c, arg<0>(c) + 1036, -1);
            st<u32>(c, arg<0>(c) + 1048, 1);
            return arg<0>(c);
        });
        step();
        EXPECT_EQ(at(), 0x601u);
        EXPECT_EQ(calls_to(k_delete).at(0).a[0], first);
        u32 second = child();
        EXPECT_EQ(ld<u32>(ctx(), second + 844), 0xBBBBu);
        EXPECT_EQ(calls_to(k_screen_play).at(1).a[1], 33u) << "the next id goes in unchanged";
        step();
        EXPECT_EQ(at(), 0x500u);
        EXPECT_EQ(calls_to(k_delete).at(1).a[0], second);
        EXPECT_EQ(calls_to(k_remove_channel).at(0).a[0], 0x00C80100u);
        EXPECT_EQ(child(), 0u);
        EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 1);
        EXPECT_EQ(unlocked(), level == 0 ? (std::vector<u32>{61, 63}) : std::vector<u32>{}) << level;
    }
}

TEST_F(StageFlowTest, BattleStage) {
    // Level-0 table: the battle at index 5 is the third battle.
    const u8 kinds[] = {1, 2, 3, 2, 4, 2, 0};
    for (u32 i = 0; i < 7; ++i) {
        st<u8>(ctx(), 0x004109D0 + 8 * i, kinds[i]);
        st<u16>(ctx(), 0x004109D0 + 8 * i + 2, 3);
        st<u16>(ctx(), 0x004109D0 + 8 * i + 6, 0x4242);
    }
    // Battle 3: side 0 a single fighter, side 1 the opponent list 2 of two fighters.
    u32 rec = 0x004102F0 + 48 * 3;
    st<s32>(ctx(), rec, 7);
    st_f(ctx(), rec + 8, 1.0f);
    st<s32>(ctx(), rec + 24, -1);
    st<u16>(ctx(), rec + 28, 2);
    u32 list = mem(24 * 3);
    st<s32>(ctx(), list, 20);
    st<s32>(ctx(), list + 24, 21);
    st<u32>(ctx(), list + 48, 0xFFFF);
    st<u32>(ctx(), 0x00410ED0 + 8, list);
    for (u32 j = 0; j < 8; ++j) st_f(ctx(), t + 144 + 4 * j, 0.25f);
    for (u32 j = 0; j < 8; ++j) st_f(ctx(), t + 176 + 4 * j, 0.0f);
    const u32 options = 0x00539D08;
    st<s32>(ctx(), options, 2);
    st_f(ctx(), 0x00410EB0 + 8, 0.4f);
    std::vector<u8> match;
    fake_the_battle(match, 0.5f, 3);
    st<u16>(ctx(), 0x005000E4, 2);
    at_entry(0x004109D0, 5, 0);
    step();
    step();
    EXPECT_EQ(at(), 0x702u);
    ASSERT_EQ(match.size(), 132u);
    auto m16 = [&](u32 off) { return (u32)(match[off] | match[off + 1] << 8); };
    auto mf = [&](u32 off) {
        f32 v;
        memcpy(&v, &match[off], 4);
        return v;
    };
    auto m32 = [&](u32 off) {
        u32 v;
        memcpy(&v, &match[off], 4);
        return v;
    };
    EXPECT_EQ(m16(0), 1u);
    EXPECT_EQ(m16(4), 7u);
    EXPECT_EQ(mf(4 + 20), 1.25f) << "the side's float plus its bonus";
    EXPECT_EQ(mf(4 + 16), 0.25f);
    EXPECT_EQ(m32(108), 0u);
    u32 a = StageFlowTask::list_1.get(ctx(), t);
    EXPECT_EQ(m32(112), a);
    EXPECT_EQ(StageFlowTask::list_0.get(ctx(), t), 0u);
    EXPECT_EQ(m16(116), 0x4242u);
    EXPECT_EQ(match[120], 0u);
    EXPECT_EQ(m32(128), 0u) << "battle 3 is neither 12 nor 16";
    EXPECT_EQ(calls_to(k_array).at(0).a[0], 3u * 52 + 16);
    EXPECT_EQ(ld<u16>(ctx(), a), 20u);
    EXPECT_EQ(ld<u16>(ctx(), a + 52), 21u);
    EXPECT_EQ(ld<u16>(ctx(), a + 2), 1u) << "side 1's flag";
    EXPECT_EQ(ld<u16>(ctx(), a + 104), 0xFFFFu);
    // Difficulty: 0.4 * 2 / 16 + 0.007 * i + 0.5.
    EXPECT_NEAR(ld_f(ctx(), a + 48), 0.55f, 1e-6);
    EXPECT_NEAR(ld_f(ctx(), a + 52 + 48), 0.557f, 1e-6);

    // The result comes back once the battle has ended, and is released once it says so.
    u32 b = StageFlowTask::battle.get(ctx(), t);
    step();
    EXPECT_EQ(at(), 0x702u);
    st<s32>(ctx(), b + 48, 4);
    for (u32 i = 0; i < 34; ++i) st<u8>(ctx(), b + 1892 + i, (u8)(i + 1));
    st<u16>(ctx(), b + 1896, 0);
    step();
    EXPECT_EQ(at(), 0x703u);
    EXPECT_EQ(ld<u8>(ctx(), t + 68), 1u);
    EXPECT_EQ(ld<u8>(ctx(), t + 77), 10u);
    EXPECT_EQ(ld<u32>(ctx(), t + 80), ld<u32>(ctx(), b + 1904));
    EXPECT_EQ(ld<u16>(ctx(), t + 100), ld<u16>(ctx(), b + 1924));
    step();
    EXPECT_EQ(at(), 0x703u) << "not released yet";
    on(k_battle_released, [](GuestContext*) { return 1u; });
    step();
    EXPECT_EQ(at(), 0x500u);
    EXPECT_EQ(calls_to(k_delete).at(0).a[0], b);
    EXPECT_EQ(calls_to(k_free_array).at(0).a[0], a - 16);
    EXPECT_EQ(calls_to(k_30fps).at(0).a[0], 0u);
    EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 6);
    EXPECT_EQ(StageFlowTask::stop.get(ctx(), t), 0u);
}

TEST_F(StageFlowTest, BattleDifficultyAndStop) {
    struct Case {
        s32 level;
        f32 table, factor;
        u16 variant, id;
        f32 difficulty;
        u32 word128;
    } cases[] = {{2, 0.4f, 0.5f, 0, 16, 0.9f, 0}, {2, 0.8f, 0.5f, 0, 12, 1.0f, 131}, {1, 0.5f, 0.5f, 1, 16, 1.0f, 131}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 table = mem(16);
        st<u8>(ctx(), table, 2);
        st<u16>(ctx(), table + 2, c.id);
        u32 rec = 0x004102F0 + 48 * c.id;
        st<s32>(ctx(), rec, 1);
        st<s32>(ctx(), rec + 24, 2);
        st<s32>(ctx(), 0x00539D08, 1);
        st_f(ctx(), 0x00410EB0 + 4, c.table);
        st<u16>(ctx(), 0x005000E4, c.variant);
        std::vector<u8> match;
        fake_the_battle(match, c.factor, 4);
        on(k_battle_released, [](GuestContext*) { return 1u; });
        at_entry(table, 0, c.level);
        step();
        step();
        EXPECT_EQ(at(), 0x703u) << "an ended battle is taken in the same frame";
        f32 d;
        memcpy(&d, &match.at(104), 4);
        EXPECT_NEAR(d, c.difficulty, 1e-6) << c.level;
        u32 w;
        memcpy(&w, &match.at(128), 4);
        EXPECT_EQ(w, c.word128);
        EXPECT_TRUE(calls_to(k_array).empty());
        // A stop request: the index stays and the next dispatch ends the run.
        st<s16>(ctx(), t + 72, -1);
        step();
        EXPECT_EQ(StageFlowTask::stop.get(ctx(), t), 1u);
        EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 0);
        step();
        EXPECT_EQ(calls_to(k_task_end).size(), 1u);
        EXPECT_TRUE(unlocked().empty());
    }
}


// The options level indexes the four difficulties at 0x410EB0. The record comes from the memory
// card: a level past them (the review's -2000000000 read 0x236ABEB0, 1000000 a word of code) takes
// the default level 1's, and the record keeps it.
TEST_F(StageFlowTest, AnOptionsLevelPastTheDifficultiesTakesTheDefaultLevels) {
    const f32 difficulties[4] = {0.125f, 0.25f, 0.375f, 0.5f};
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), 0x00410EB0 + 4 * k, difficulties[k]);
    struct Case {
        s32 level;
        f32 difficulty;
    } cases[] = {{0, 0.125f}, {1, 0.25f},        {3, 0.5f},           {4, 0.25f},      {-1, 0.25f},
                 {1000000, 0.25f}, {-2000000000, 0.25f}, {0x7FFFFFFF, 0.25f}, {INT32_MIN, 0.25f}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 table = mem(16);
        st<u8>(ctx(), table, 2);
        st<u16>(ctx(), table + 2, 3);
        u32 rec = 0x004102F0 + 48 * 3;
        st<s32>(ctx(), rec, 1);
        st<s32>(ctx(), rec + 24, 2);
        st<s32>(ctx(), 0x00539D08, c.level);
        std::vector<u8> match;
        fake_the_battle(match, 0.0f);  // the factor of a level other than 1 to 3
        at_entry(table, 0, 1);  // a run at level 1, whose battles take the difficulty alone
        step();
        step();
        ASSERT_EQ(match.size(), 132u) << c.level;
        f32 d;
        memcpy(&d, &match.at(104), 4);
        EXPECT_EQ(d, c.difficulty) << c.level;
        EXPECT_EQ(ld<s32>(ctx(), 0x00539D08), c.level) << "the record keeps the level";
    }
}

// The Japanese step (0x2C10F0): the opening movie of a new level-0 run (steps 2 and 3), the ending
// entries 14 further on, and no ending window at levels 1 to 3, over the Japanese class tables of
// the children and the Japanese end code. Its level tables have no known Japanese place: the steps
// reading them stop there.
class StageFlowJpTest : public StageFlowTest {
protected:
    void SetUp() override {
        StageFlowTest::SetUp();
        fake({k_unlock_jp, k_release_code, k_movie_ctor, k_movie_reset, k_new_marks_jp});
        select(1);
    }
    std::vector<u32> unlocked_jp() { return unlocked(k_unlock_jp, 0x00540AB0u); }  // the Japanese unlock flags
    static constexpr u32 k_unlock_jp = 0x002DDFF0, k_release_code = 0x00242B60, k_movie_ctor = 0x002C6990,
                         k_movie_reset = 0x002C6970, k_new_marks_jp = 0x002DDD60;
    const std::string k_no_level_tables =
        testing_support::unknown_japanese_datum("the stage flow's level tables", 0x00410EC0);
};

TEST_F(StageFlowJpTest, TheOpeningMovieRunsBeforeTheFirstDispatch) {
    EXPECT_DEATH(step(), k_no_level_tables);  // step 0 takes the level-0 table
    // A resumed run (choice 4) goes to the dispatch as in the European program.
    u32 table = stages({0x82, 1, 0});
    StageFlowTask::table.set(ctx(), t, table);
    StageFlowTask::index.set(ctx(), t, 1);
    u32 menu = mem(104);
    StageFlowTask::child.set(ctx(), t, menu);
    st<u32>(ctx(), menu + 56, 0x00C90000);
    Task::step.set(ctx(), t, 1);
    end_child(4);
    step();
    EXPECT_EQ(at(), 0x500u);
    EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 0);
    EXPECT_TRUE(calls_to(k_release_code).empty());
    // A new run (choice 0) reads the level table first.
    StageFlowTask::child.set(ctx(), t, menu);
    Task::step.set(ctx(), t, 1);
    end_child(0);
    EXPECT_DEATH(step(), k_no_level_tables);
    // Step 2 builds the 72-byte movie task at movie 0 and adds it.
    Task::step.set(ctx(), t, 2);
    g_calls.clear();
    step();
    EXPECT_EQ(at(), 3u);
    u32 built = child();
    ASSERT_EQ(calls_to(k_movie_ctor).size(), 1u);
    EXPECT_EQ(calls_to(k_movie_ctor)[0].a[0], built);
    ASSERT_EQ(calls_to(k_movie_reset).size(), 1u);
    EXPECT_EQ(calls_to(k_movie_reset)[0].a[0], built);
    EXPECT_EQ(calls_to(k_movie_reset)[0].a[1], 0u);
    EXPECT_EQ(ld<u16>(ctx(), built + 68), 0u);
    ASSERT_EQ(calls_to(k_add_child).size(), 1u);
    EXPECT_EQ(calls_to(k_add_child)[0].a[0], t);
    EXPECT_EQ(calls_to(k_add_child)[0].a[1], built);
    // Step 3 waits for the movie task, deletes it and goes to the dispatch.
    u32 movie = mem(72);
    st<u32>(ctx(), movie + 56, 0x00C90000);
    StageFlowTask::child.set(ctx(), t, movie);
    Task::step.set(ctx(), t, 3);
    step();
    EXPECT_EQ(at(), 3u);
    st<s32>(ctx(), movie + 48, 4);
    step();
    EXPECT_EQ(at(), 0x500u);
    EXPECT_EQ(calls_to(k_delete).back().a[0], movie);
    EXPECT_EQ(child(), 0u);
    // The European step has neither.
    select(0);
    for (u16 s : {2, 3}) {
        Task::step.set(ctx(), t, s);
        StageFlowTask::child.set(ctx(), t, movie);
        g_calls.clear();
        step();
        EXPECT_EQ(at(), s);
        EXPECT_TRUE(g_calls.empty());
    }
}

TEST_F(StageFlowJpTest, TheEndingUnlocksTheJapaneseEntriesAndShowsNoWindowAtLevelsOneToThree) {
    u32 table = stages({5, 0});
    constexpr u32 completion = 0x00540AA0 + 348;  // the Japanese save image's completion bytes
    struct Case {
        s32 level;
        u8 before[4];
        std::vector<u32> first;  // the unlocks before the 39 of the ending
    } cases[] = {
        {1, {1, 0, 1, 1}, {134, 59, 135}},  // all four completed: 59 and the Japanese 135
        {2, {1, 1, 0, 0}, {134, 42}},
        {3, {0, 0, 0, 0}, {134, 43, 58}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), completion + i, c.before[i]);
        at_entry(table, 0, c.level);
        step();
        step();
        EXPECT_EQ(at(), 0x500u) << c.level;
        EXPECT_EQ(StageFlowTask::index.get(ctx(), t), 1);
        EXPECT_EQ(ld<u8>(ctx(), completion + (u32)c.level), 1u);
        std::vector<u32> want = c.first;
        for (u32 e = 189; e <= 227; ++e) want.push_back(e);
        EXPECT_EQ(unlocked_jp(), want) << c.level;
        EXPECT_EQ(calls_to(k_release_code).size(), 1u);
        EXPECT_TRUE(calls_to(k_window_ctor).empty());
        EXPECT_TRUE(calls_to(k_item_ctor).empty());
    }
}

// An entry of another kind sets the Japanese end code (the title scene's last menu result) to -1
// and ends the flow; the European word is left alone.
TEST_F(StageFlowJpTest, TheDispatchSetsTheJapaneseEndCode) {
    u32 table = stages({1, 2, 3, 4, 5, 6, 0});
    dispatches_each_kind(table);
    at_entry(table, 5);
    st<u16>(ctx(), 0x00506A64, 3);
    st<u16>(ctx(), 0x004FFC64, 3);
    g_calls.clear();
    step();
    EXPECT_EQ(ld<u16>(ctx(), 0x00506A64), 0xFFFFu);
    EXPECT_EQ(ld<u16>(ctx(), 0x004FFC64), 3u);
    ASSERT_EQ(calls_to(k_task_end).size(), 1u);
    EXPECT_EQ(calls_to(k_task_end)[0].a[0], t);
}

// The notice and the prompt are built over the Japanese class tables: the child's +56, +20 and
// +36, with the base's words cleared, added under the flow.
TEST_F(StageFlowJpTest, TheChildrenTakeTheJapaneseClassTables) {
    u32 table = stages({3, 4, 0});
    on(k_new_marks_jp, [](GuestContext*) { return 1u; });
    memset(g_ram + g_heap_next, 0xCD, 0x1000);  // the children's blocks, dirty
    const struct {
        const char* what;
        s32 index;
        u32 bytes;
        u16 step;
        u32 tables[3];
    } cases[] = {{"notice", 0, 100, 0x801, {0x004E6E70, 0x004E6E78, 0x004E6E84}},
                 {"prompt", 1, 108, 0x901, {0x004E6F10, 0x004E6F18, 0x004E6F24}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        at_entry(table, c.index);
        step();
        g_calls.clear();
        step();
        EXPECT_EQ(at(), c.step);
        u32 child_task = child();
        ASSERT_EQ(calls_to(0x00100670).size(), 1u);
        EXPECT_EQ(calls_to(0x00100670)[0].a[0], c.bytes);
        ASSERT_EQ(calls_to(k_task_ctor).size(), 1u);
        EXPECT_EQ(calls_to(k_task_ctor)[0].a[0], child_task);
        EXPECT_EQ(calls_to(k_task_ctor)[0].a[1], 1536u);
        EXPECT_EQ(ld<u32>(ctx(), child_task + 56), c.tables[0]);
        EXPECT_EQ(ld<u32>(ctx(), child_task + 20), c.tables[1]);
        EXPECT_EQ(ld<u32>(ctx(), child_task + 36), c.tables[2]);
        for (u32 off : {72u, 76u, 80u, 84u}) EXPECT_EQ(ld<u32>(ctx(), child_task + off), 0u) << off;
        ASSERT_EQ(calls_to(k_add_child).size(), 1u);
        EXPECT_EQ(calls_to(k_add_child)[0].a[1], child_task);
    }
}

}  // namespace
}  // namespace fe_test
