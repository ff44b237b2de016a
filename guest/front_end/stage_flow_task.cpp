// The stage flow task's per-frame step: the opening choice, the dispatch over the stage table,
// scene stages with their bonuses, battle stages, unlock notices, progress prompts and the ending.
#include "guest/save_data/save_data.h"
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"
#include "guest/menu_screens/options_record.h"
#include "guest/scene_updaters/scene_updaters.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // release of an array block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE(func_00139AB0);     // task_end
GUEST_DECLARE(func_0013A470);     // task_add_child
GUEST_DECLARE_EU(func_0013C6B0);  // a side record cleared from its arguments
GUEST_DECLARE(func_00138B20);  // the 30 fps scene request
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // 2D item constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // 2D item picture packets
GUEST_DECLARE_EU(func_001A6F00);  // scene screen: play a scene
GUEST_DECLARE_EU(func_001A6FB0);  // scene screen initialisation
GUEST_DECLARE_EU(func_001A80F0);  // scene screen constructor
GUEST_DECLARE_EU(func_001B7AA0);  // stream manager: remove a channel
GUEST_DECLARE_EU(func_001B7BD0);  // stream manager: add a channel
GUEST_DECLARE_EU(func_002BE090);  // the stage bonuses from a scene's flags
GUEST_DECLARE_EU(func_002BDF00);  // match side record constructor
GUEST_DECLARE_EU(func_002BDF80);  // match side record fill
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // the options record
GUEST_DECLARE_EU(func_002C5130);  // the options level factor
GUEST_DECLARE_EU(func_002DA640);  // saturating counter increment
GUEST_DECLARE2(func_002DA730, 0x002DA730, 0x002DDD60);  // any unlock entry newly marked
GUEST_DECLARE2(func_002DA940, 0x002DA940, 0x002DDFF0);  // unlock an entry
GUEST_DECLARE2(func_002DBDC0, 0x002DBDC0, 0x002E02B0);  // PictureRoll set-up
GUEST_DECLARE2(func_002DC030, 0x002DC030, 0x002E0540);  // PictureRoll constructor
GUEST_DECLARE_EU(func_002F24D0);  // the battle's release flag
GUEST_DECLARE2(func_002F9E50, 0x002F9E50, 0x002FEC10);  // battle set-up from a match record
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // the release code (0 in the Japanese program)
GUEST_DECLARE2(func_002C3900, 0x002C3900, 0x002C6990);  // MovieTask constructor
GUEST_DECLARE2(func_002C38F0, 0x002C38F0, 0x002C6970);  // MovieTask reset
GUEST_DECLARE_EU(func_002FA470);  // BattleState constructor
GUEST_DECLARE_EU(func_003510E0);  // match record from the options
GUEST_DECLARE_EU(func_00351070);  // match record time limit
GUEST_DECLARE_EU(func_0035C810);  // scene id with the resource variant

namespace {
constexpr u32 flow_level_tables = 0x00410EC0;
constexpr u32 flow_level0_unlocks = 0x00410D90;
constexpr u32 flow_battle_table = 0x004102F0;
constexpr u32 flow_opponent_lists = 0x00410ED0;
constexpr u32 flow_difficulty = 0x00410EB0;
constexpr u32 flow_difficulty_levels = 4;
// The Japanese difficulty: the counted levels scale table A, the others take table B alone.
constexpr u32 flow_difficulty_a_jp = 0x00417730, flow_difficulty_b_jp = 0x00417740;
constexpr u32 flow_bonus_values = 0x00410EF0;
constexpr u32 flow_bonus_jumps = 0x004B27B0;
constexpr u32 flow_first_screen_word = 0x004FFCB0, flow_next_screen_word = 0x004FFCB4;
constexpr u32 flow_screen_size = 1876, flow_battle_size = 1952;
constexpr s32 flow_ended = 4;
constexpr u32 flow_menu_words[] = {88, 92, 96, 100};
constexpr u32 flow_list_fields[] = {208, 212};
constexpr u32 flow_movie_task_size = 72;  // the Japanese program's opening movie

// The save image's counter, saved stage index and completion bytes (u16, u16, u8[4]).
KV_INLINE u32 flow_counter() { return save_data + SaveData::completion_counter(); }
KV_INLINE u32 flow_saved_index() { return save_data + SaveData::progress(); }
KV_INLINE u32 flow_completion() { return save_data + SaveData::completions(); }
KV_INLINE u32 flow_table(GuestContext* ctx, u32 level) {
    return ld<u32>(ctx, eu_data(ctx, flow_level_tables, "the stage flow's level tables") + 4 * level);
}

// Scene screen fields the scene stage reads and writes.
constexpr u32 screen_busy = 108, screen_word = 844, screen_follow = 948, screen_selected = 1036, screen_flags = 1048;

u32 flow_alloc(GuestContext* ctx, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "func_002BE230: no memory for %u bytes", bytes);
    return p;
}
u32 flow_alloc_array(GuestContext* ctx, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100530, ra, bytes);
    if (p == 0) fatal(ctx, "func_002BE230: no memory for an array of %u bytes", bytes);
    return p;
}
u32 flow_entry(GuestContext* ctx, u32 t) {
    return StageFlowTask::table.get(ctx, t) + StageEntry::size_of * (u32)StageFlowTask::index.get(ctx, t);
}
bool flow_child_ended(GuestContext* ctx, u32 child) { return ld<s32>(ctx, child + 48) == flow_ended; }
void flow_delete_task(GuestContext* ctx, u32 task, u32 ra) {
    if (task != 0) vcall(ctx, task, 56, Task::slot_delete, ra, 1u);
}
void flow_delete_child(GuestContext* ctx, u32 t, u32 ra) {
    flow_delete_task(ctx, StageFlowTask::child.get(ctx, t), ra);
    StageFlowTask::child.set(ctx, t, 0);
}
void flow_unlock(GuestContext* ctx, s32 entry, u32 ra) { call(ctx, func_002DA940, ra, (u32)unlock_flags, (u32)entry); }
void flow_next(GuestContext* ctx, u32 t) {
    StageFlowTask::index.set(ctx, t, StageFlowTask::index.get(ctx, t) + 1);
    Task::step.set(ctx, t, 0x500);
}

// The class tables (+56, +20, +36) of the three children: the opening menu (a ChoiceListTask), the
// unlock notice and the progress prompt (a SavePromptTask).
struct FlowChildTables {
    DataAddr main, items, links;
};
constexpr FlowChildTables flow_menu_tables{{0x004E04E0, 0x004E6F60}, {0x004E04E8, 0x004E6F68}, {0x004E04F4, 0x004E6F74}};
constexpr FlowChildTables flow_notice_tables{{0x004E03F0, 0x004E6E70}, {0x004E03F8, 0x004E6E78}, {0x004E0404, 0x004E6E84}};
constexpr FlowChildTables flow_prompt_tables{{0x004E0490, 0x004E6F10}, {0x004E0498, 0x004E6F18}, {0x004E04A4, 0x004E6F24}};

// A MenuScreenTask with its subclass's tables, the base's words cleared.
u32 flow_new_child(GuestContext* ctx, u32 bytes, const FlowChildTables& own, u32 ra) {
    u32 c = flow_alloc(ctx, bytes, ra);
    menu_screen_task_base_build(ctx, c, ra);
    task_level_tables(ctx, c, own.main, own.items, own.links);
    return c;
}

// The level-0 unlocks granted for passing the stage at the current index.
void flow_level0_unlock(GuestContext* ctx, u32 t, u32 ra) {
    s32 index = StageFlowTask::index.get(ctx, t);
    for (u32 r = eu_data(ctx, flow_level0_unlocks, "the level-0 unlock records"); ld<s32>(ctx, r) >= 0; r += 8) {
        poll(ctx);
        if (ld<s32>(ctx, r) == index) flow_unlock(ctx, ld<s32>(ctx, r + 4), ra);
    }
}

// ---- Opening choice ------------------------------------------------------------------------------
void flow_step_start(GuestContext* ctx, u32 t, u32 ra) {
    StageFlowTask::stop.set(ctx, t, 0);
    StageFlowTask::level.set(ctx, t, 0);
    StageFlowTask::table.set(ctx, t, flow_table(ctx, 0));
    StageFlowTask::index.set(ctx, t, ld<u16>(ctx, flow_saved_index()));
    u32 menu = flow_new_child(ctx, 104, flow_menu_tables, ra);
    for (u32 off : flow_menu_words) st<u32>(ctx, menu + off, 0);  // no poll: four fields
    StageFlowTask::child.set(ctx, t, menu);
    st<u32>(ctx, menu + 96, t);
    MenuScreenTask::child_count.set(ctx, menu, 1);
    u32 array = flow_alloc_array(ctx, 4, ra);
    st<u32>(ctx, array, 0);
    MenuScreenTask::children.set(ctx, menu, array);
    MenuScreenTask::result.set(ctx, menu, 0);
    call(ctx, func_0013A470, ra, t, menu);
    Task::step.set(ctx, t, 1);
}

void flow_step_choice(GuestContext* ctx, u32 t, u32 ra) {
    u32 menu = StageFlowTask::child.get(ctx, t);
    if (!flow_child_ended(ctx, menu)) return;
    s32 r = MenuScreenTask::result.get(ctx, menu);
    flow_delete_child(ctx, t, ra);
    if (r == 4) {
        // Resume at the nearest checkpoint at or before the saved index; the search stops at the
        // table's first entry rather than reading before it.
        while (StageFlowTask::index.get(ctx, t) > 0 && (StageEntry::flags.get(ctx, flow_entry(ctx, t)) & 0x80) == 0) {
            poll(ctx);
            StageFlowTask::index.set(ctx, t, StageFlowTask::index.get(ctx, t) - 1);
        }
        Task::step.set(ctx, t, 0x500);
    } else if (r >= 0 && r <= 3) {
        StageFlowTask::level.set(ctx, t, r);
        StageFlowTask::table.set(ctx, t, flow_table(ctx, (u32)r));
        StageFlowTask::index.set(ctx, t, 0);
        // The Japanese program opens a new run at level 0 with the opening movie (the release code
        // is 0 there, so it always does).
        bool movie = is_jp() && r == 0 && (call(ctx, func_0023FC40, ra) & 0xFFFF) == 0;
        Task::step.set(ctx, t, movie ? 2 : 0x500);
    } else {
        call(ctx, func_00139AB0, ra, t);
        Task::step.set(ctx, t, 2);
    }
}

void flow_step_dispatch(GuestContext* ctx, u32 t, u32 ra) {
    if (StageFlowTask::stop.get(ctx, t) != 0) {
        call(ctx, func_00139AB0, ra, t);
        return;
    }
    switch (StageEntry::kind.get(ctx, flow_entry(ctx, t))) {
    case StageEntry::scene: Task::step.set(ctx, t, 0x600); break;
    case StageEntry::battle: Task::step.set(ctx, t, 0x700); break;
    case StageEntry::notice: Task::step.set(ctx, t, 0x800); break;
    case StageEntry::prompt: Task::step.set(ctx, t, 0x900); break;
    case StageEntry::ending: Task::step.set(ctx, t, 0xA00); break;
    default:
        st<u16>(ctx, k_last_menu_result, 0xFFFF);
        call(ctx, func_00139AB0, ra, t);
    }
}

// ---- Scene stage -----------------------------------------------------------------------------------
u32 flow_stream_manager(GuestContext* ctx, u32 ra) {
    call(ctx, func_00139590, ra);
    return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra));
}

u32 flow_new_screen(GuestContext* ctx, u32 t, u32 word_address, u32 ra) {
    u32 screen = flow_alloc(ctx, flow_screen_size, ra);
    call(ctx, func_001A80F0, ra, screen, t);
    StageFlowTask::child.set(ctx, t, screen);
    call(ctx, func_001A6FB0, ra, screen);
    st<u32>(ctx, screen + screen_word, eu_ld<u32>(ctx, word_address, "the scene screens' start words"));
    return screen;
}

void flow_scene_wait(GuestContext* ctx, u32 t, u32 self) {
    u32 screen = StageFlowTask::child.get(ctx, t);
    if (ld<u8>(ctx, screen + screen_busy) != 0) return;
    s32 n = ld<s32>(ctx, screen + screen_selected);
    if (n != -1 && screen + screen_follow + 8 * (u32)n != 0) {
        Task::step.set(ctx, t, 0x602);
        return;
    }
    call(ctx, func_002BE090, self, t, screen);
    flow_delete_child(ctx, t, self);
    call(ctx, func_001B7AA0, self, flow_stream_manager(ctx, self));
    if (StageFlowTask::level.get(ctx, t) == 0) flow_level0_unlock(ctx, t, self);
    flow_next(ctx, t);
}

void flow_scene_start(GuestContext* ctx, u32 t, u32 self) {
    call(ctx, func_001B7BD0, self, flow_stream_manager(ctx, self));
    u32 screen = flow_new_screen(ctx, t, flow_first_screen_word, self);
    u32 id = call(ctx, func_0035C810, self, (u32)StageEntry::id.get(ctx, flow_entry(ctx, t)));
    call(ctx, func_001A6F00, self, screen, id, 0u);
    Task::step.set(ctx, t, 0x601);
    flow_scene_wait(ctx, t, self);
}

void flow_scene_next(GuestContext* ctx, u32 t, u32 ra) {
    u32 screen = StageFlowTask::child.get(ctx, t);
    s32 n = ld<s32>(ctx, screen + screen_selected);
    u32 next = ld<u32>(ctx, screen + screen_follow + 8 * (u32)n + 4);
    flow_delete_child(ctx, t, ra);
    screen = flow_new_screen(ctx, t, flow_next_screen_word, ra);
    call(ctx, func_001A6F00, ra, screen, next, 0u);
    Task::step.set(ctx, t, 0x601);
}

// ---- Battle stage ----------------------------------------------------------------------------------
f32 flow_difficulty_of(f32 base, f32 term) {
    f32 d = fadd(base, term);
    return d <= 1.0f ? d : 1.0f;  // a NaN gives 1.0 too
}

// The options level as the index of the difficulty tables (four floats, one a level). The level comes
// from the memory card: one past the tables takes the default level's difficulty, logged once.
s32 flow_level(GuestContext* ctx, u32 options) {
    s32 level = OptionsRecord::level.get(ctx, options);
    if (level >= 0 && level < (s32)flow_difficulty_levels) return level;
    static bool logged;
    if (!logged) {
        logged = true;
        log_line("guest", "stage flow: the options level %d has no difficulty: the battle takes level %d's", level,
                 OptionsRecord::default_words[0]);
    }
    return OptionsRecord::default_words[0];
}

// One side of the match record: a single fighter filled from the half, or an opponent list.
void flow_battle_side(GuestContext* ctx, u32 t, u32 side, u32 half, u32 record, u32 list_field, u32 ra) {
    u32 bonus = t + StageFlowTask::bonuses + 32 * side;
    auto add_bonuses = [&](u32 r) {
        for (u32 j = 0; j < 8; ++j) {
            poll(ctx);
            st_f(ctx, r + 16 + 4 * j, fadd(ld_f(ctx, r + 16 + 4 * j), ld_f(ctx, bonus + 4 * j)));
        }
    };
    u32 list_offset = side == 0 ? 208 : 212;
    if (ld<s32>(ctx, half) >= 0) {
        st<u32>(ctx, list_field, 0);
        call(ctx, func_002BDF80, ra, t, side, record, half);
        add_bonuses(record);
        return;
    }
    u32 l = ld<u32>(ctx, eu_data(ctx, flow_opponent_lists, "the opponent lists") + 4 * ld<u16>(ctx, half + 4));
    u32 n = 0;
    while (ld<u32>(ctx, l + 24 * n) != 0xFFFF) {
        poll(ctx);
        ++n;
    }
    u32 a = flow_alloc_array(ctx, (n + 1) * MatchSideRecord::size_of + 16, ra);
    a = call(ctx, func_00102580, ra, a, 0x002BDF00u, 0u, MatchSideRecord::size_of, n + 1);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 e = a + MatchSideRecord::size_of * i;
        call(ctx, func_002BDF80, ra, t, side, e, l + 24 * i);
        add_bonuses(e);
    }
    st<u16>(ctx, a + MatchSideRecord::size_of * n, 0xFFFF);
    st<u32>(ctx, t + list_offset, a);
    st<u32>(ctx, list_field, a);
}

void flow_battle_wait(GuestContext* ctx, u32 t) {
    u32 b = StageFlowTask::battle.get(ctx, t);
    if (!flow_child_ended(ctx, b)) return;
    u32 r = t + StageFlowTask::result;
    for (u32 i = 0; i < 3; ++i) st<u8>(ctx, r + i, ld<u8>(ctx, b + 1892 + i));  // no poll: three bytes
    st<u16>(ctx, r + 4, ld<u16>(ctx, b + 1896));
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx, r + 6 + i, ld<u8>(ctx, b + 1898 + i));  // no poll: four bytes
    st<u32>(ctx, r + 12, ld<u32>(ctx, b + 1904));
    st<u8>(ctx, r + 16, ld<u8>(ctx, b + 1908));
    st<u8>(ctx, r + 17, ld<u8>(ctx, b + 1909));
    st<u16>(ctx, r + 18, ld<u16>(ctx, b + 1910));
    st<u16>(ctx, r + 20, ld<u16>(ctx, b + 1912));
    st<u32>(ctx, r + 24, ld<u32>(ctx, b + 1916));
    st<u8>(ctx, r + 28, ld<u8>(ctx, b + 1920));
    st<u16>(ctx, r + 30, ld<u16>(ctx, b + 1922));
    st<u16>(ctx, r + 32, ld<u16>(ctx, b + 1924));
    Task::step.set(ctx, t, 0x703);
}

void flow_battle_start(GuestContext* ctx, u32 t, u32 ra) {
    Frame f(ctx, 0xB0);
    u32 m = f.at(0x10);
    s32 level = StageFlowTask::level.get(ctx, t), index = StageFlowTask::index.get(ctx, t);
    bool counted = level == 0 || level == 4;
    s32 ordinal = 0;
    if (counted && index >= 0) {
        const u32 level0 = eu_data(ctx, StageEntry::level0_table, "the level-0 stage table");
        s32 count = 0;
        for (s32 i = 0; i <= index; ++i) {
            poll(ctx);
            if (StageEntry::kind.get(ctx, level0 + StageEntry::size_of * (u32)i) == StageEntry::battle) ++count;
        }
        ordinal = count > 0 ? count - 1 : 0;
    }
    StageFlowTask::list_1.set(ctx, t, 0);
    StageFlowTask::list_0.set(ctx, t, 0);
    st<u32>(ctx, reg(ctx, SP), 0);  // the clearing call's ninth argument
    call(ctx, func_0013C6B0, ra, m + 4, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_0013C6B0, ra, m + 56, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_003510E0, ra, m);
    st<u16>(ctx, m, 1);
    u32 entry = flow_entry(ctx, t);
    u32 rec = eu_data(ctx, flow_battle_table, "the battle records") + 48 * StageEntry::id.get(ctx, entry);
    flow_battle_side(ctx, t, 0, rec, m + 4, m + 108, ra);
    flow_battle_side(ctx, t, 1, rec + 24, m + 56, m + 112, ra);

    u32 options = call(ctx, func_002C5110, ra);
    call(ctx, func_002C5130, ra, options);
    f32 factor = ret_f_of(ctx);
    s32 o = flow_level(ctx, options);
    u32 table = !is_jp() ? flow_difficulty : counted ? flow_difficulty_a_jp : flow_difficulty_b_jp;
    f32 base = ld_f(ctx, table + 4 * (u32)o);
    if (counted) base = fdiv(fmul(base, cvt_s_w(ordinal)), 16.0f);
    // The Japanese uncounted levels take table B alone, with neither the factor nor the step.
    bool alone = is_jp() && !counted;
    f32 own = fadd(0.0f, factor);
    if (ld<s32>(ctx, rec + 24) >= 0) {
        st_f(ctx, m + 104, flow_difficulty_of(base, alone ? 0.0f : own));
    } else {
        u32 a = StageFlowTask::list_1.get(ctx, t);
        for (u32 i = 0; ld<u16>(ctx, a + MatchSideRecord::size_of * i) != 0xFFFF; ++i) {
            poll(ctx);
            f32 term = fadd(fmul(__builtin_bit_cast(f32, 0x3BE56042u), cvt_s_w((s32)i)), own);
            st_f(ctx, a + MatchSideRecord::size_of * i + 48, flow_difficulty_of(base, alone ? 0.0f : term));
        }
    }
    st<u16>(ctx, m + 116, StageEntry::match_word.get(ctx, entry));
    call(ctx, func_00351070, ra, m);
    st<u8>(ctx, m + 120, index == 95 ? 1 : 0);
    u16 id = StageEntry::id.get(ctx, entry), variant = ld<u16>(ctx, variant_index);
    bool special = variant == 0 ? id == 12 : (id == 12 || id == 16);
    st<s32>(ctx, m + 128, special ? 131 : is_jp() && variant == 0 && id == 16 ? 135 : 0);

    u32 b = flow_alloc(ctx, flow_battle_size, ra);
    call(ctx, func_002FA470, ra, b);
    StageFlowTask::battle.set(ctx, t, b);
    call(ctx, func_002F9E50, ra, b, m);
    call(ctx, func_0013A470, ra, t, b);
    Task::step.set(ctx, t, 0x702);
    flow_battle_wait(ctx, t);
}

void flow_battle_release(GuestContext* ctx, u32 t, u32 ra) {
    if (call(ctx, func_002F24D0, ra, StageFlowTask::battle.get(ctx, t)) == 0) return;
    flow_delete_task(ctx, StageFlowTask::battle.get(ctx, t), ra);
    StageFlowTask::battle.set(ctx, t, 0);
    for (u32 off : flow_list_fields) {  // no poll: the two lists
        u32 l = ld<u32>(ctx, t + off);
        if (l != 0) call(ctx, func_00100430, ra, l - 16);
        st<u32>(ctx, t + off, 0);
    }
    call(ctx, func_00138B20, ra, 0u);
    Task::step.set(ctx, t, 0x500);
    if (StageFlowTask::stop_request.get(ctx, t) != 0) {
        StageFlowTask::stop.set(ctx, t, 1);
        return;
    }
    if (StageFlowTask::level.get(ctx, t) == 0) flow_level0_unlock(ctx, t, ra);
    StageFlowTask::index.set(ctx, t, StageFlowTask::index.get(ctx, t) + 1);
}

// ---- Notice, prompt and ending ------------------------------------------------------------------------
void flow_notice(GuestContext* ctx, u32 t, u32 ra) {
    if (call(ctx, func_002DA730, ra, (u32)unlock_flags) == 0) {
        flow_next(ctx, t);
        return;
    }
    u32 notice = flow_new_child(ctx, 100, flow_notice_tables, ra);
    st<u32>(ctx, notice + 88, 0);
    st<u32>(ctx, notice + 92, 0);
    StageFlowTask::child.set(ctx, t, notice);
    call(ctx, func_0013A470, ra, t, notice);
    Task::step.set(ctx, t, 0x801);
}

void flow_prompt(GuestContext* ctx, u32 t, u32 ra) {
    u32 prompt = flow_new_child(ctx, 108, flow_prompt_tables, ra);
    st<u8>(ctx, prompt + 100, 1);
    st<u32>(ctx, prompt + 88, 0);
    st<u32>(ctx, prompt + 92, 0);
    StageFlowTask::child.set(ctx, t, prompt);
    StageFlowTask::index.set(ctx, t, StageFlowTask::index.get(ctx, t) + 1);
    bool more = StageEntry::kind.get(ctx, flow_entry(ctx, t)) != 0;
    if (more) st<u16>(ctx, flow_saved_index(), (u16)StageFlowTask::index.get(ctx, t));
    else if (StageFlowTask::level.get(ctx, t) == 0) st<u16>(ctx, flow_saved_index(), 0);
    MenuScreenTask::child_count.set(ctx, prompt, 2);
    u32 array = flow_alloc_array(ctx, 8, ra);
    st<u32>(ctx, array, 0);
    st<u32>(ctx, array + 4, 0);
    MenuScreenTask::children.set(ctx, prompt, array);
    st<u8>(ctx, prompt + 100, more ? 1 : 0);
    MenuScreenTask::result.set(ctx, prompt, 0);
    call(ctx, func_0013A470, ra, t, prompt);
    Task::step.set(ctx, t, 0x901);
}

void flow_prompt_answer(GuestContext* ctx, u32 t, u32 ra) {
    u32 prompt = StageFlowTask::child.get(ctx, t);
    if (!flow_child_ended(ctx, prompt)) return;
    s32 r = MenuScreenTask::result.get(ctx, prompt);
    flow_delete_child(ctx, t, ra);
    if (r == 0) {
        Task::step.set(ctx, t, 0x500);
        return;
    }
    call(ctx, func_00139AB0, ra, t);
    Task::step.set(ctx, t, 0x902);
}

// The Japanese program's ending entries lie 14 further on (its first category is longer).
void flow_ending(GuestContext* ctx, u32 t, u32 ra) {
    flow_unlock(ctx, (s32)UnlockFlags::later(120), ra);
    switch (StageFlowTask::level.get(ctx, t)) {
    case 3:
        st<u8>(ctx, flow_completion() + 3, 1);
        flow_unlock(ctx, 43, ra);
        flow_unlock(ctx, 58, ra);
        break;
    case 2:
        st<u8>(ctx, flow_completion() + 2, 1);
        flow_unlock(ctx, 42, ra);
        break;
    case 1: st<u8>(ctx, flow_completion() + 1, 1); break;
    case 0:
        st<u16>(ctx, flow_saved_index(), 0);
        call(ctx, func_002DA640, ra, flow_counter());
        st<u8>(ctx, flow_completion(), 1);
        break;
    default: break;
    }
    u32 n = 0;
    while (n < 4 && ld<u8>(ctx, flow_completion() + n) != 0) {
        poll(ctx);
        ++n;
    }
    if (n == 4) {
        flow_unlock(ctx, 59, ra);
        flow_unlock(ctx, (s32)UnlockFlags::later(121), ra);
    }
    for (u32 e = 175; e <= 213; ++e) {
        poll(ctx);
        flow_unlock(ctx, (s32)UnlockFlags::later(e), ra);
    }
    // Only level 0, or a level outside 1 to 3, shows the Japanese ending window.
    s32 level = StageFlowTask::level.get(ctx, t);
    if (is_jp() && (call(ctx, func_0023FC40, ra) & 0xFFFF) == 0 && level >= 1 && level <= 3) {
        flow_next(ctx, t);
        return;
    }
    u32 item = flow_alloc(ctx, 32, ra);
    call(ctx, func_0014FE60, ra, item);
    StageFlowTask::ending_item.set(ctx, t, item);
    call(ctx, func_0014FCE0, ra, item, 512u, 512u, 0u, 1u);
    u32 window = flow_alloc(ctx, 576, ra);
    call(ctx, func_002DC030, ra, window);
    StageFlowTask::child.set(ctx, t, window);
    call(ctx, func_002DBDC0, ra, window);
    st<u32>(ctx, window + 76, item);
    call(ctx, func_0013A470, ra, t, window);
    Task::step.set(ctx, t, 0xA01);
}

// The Japanese opening movie: a 72-byte MovieTask at movie 0, with its +68 cleared.
void flow_movie_start(GuestContext* ctx, u32 t, u32 ra) {
    u32 movie = flow_alloc(ctx, flow_movie_task_size, ra);
    call(ctx, func_002C3900, ra, movie);
    StageFlowTask::child.set(ctx, t, movie);
    call(ctx, func_002C38F0, ra, movie, 0u);
    st<u16>(ctx, movie + 68, 0);
    call(ctx, func_0013A470, ra, t, movie);
    Task::step.set(ctx, t, 3);
}

void flow_movie_done(GuestContext* ctx, u32 t, u32 ra) {
    if (!flow_child_ended(ctx, StageFlowTask::child.get(ctx, t))) return;
    flow_delete_child(ctx, t, ra);
    Task::step.set(ctx, t, 0x500);
}

void flow_ending_done(GuestContext* ctx, u32 t, u32 ra) {
    if (!flow_child_ended(ctx, StageFlowTask::child.get(ctx, t))) return;
    flow_delete_child(ctx, t, ra);
    u32 item = StageFlowTask::ending_item.get(ctx, t);
    if (item != 0) vcall(ctx, item, 28, 8, ra, 1u);
    StageFlowTask::ending_item.set(ctx, t, 0);
    flow_next(ctx, t);
}
}  // namespace

namespace {
// The bonus loop from flag i of a side; `slot` >= 0: flag i's case is that slot's, already chosen
// (the side's slots were cleared before it).
void flow_bonus_loop(GuestContext* ctx, u32 t, u32 screen, u32 side, u32 i, s32 slot, u32 self) {
    for (; side < 2; ++side, i = 0) {
        poll(ctx);
        u32 base = t + StageFlowTask::bonuses + 32 * side;
        if (slot < 0 && i == 0) {
            for (u32 j = 0; j < 8; ++j) {
                poll(ctx);
                st<u32>(ctx, base + 4 * j, 0);
            }
        }
        for (; i < 48; ++i) {
            poll(ctx);
            if (slot >= 0) {
                st<u32>(ctx, base + 4 * (u32)slot, ld<u32>(ctx, flow_bonus_values + 4 * (i % 6)));
                slot = -1;
                continue;
            }
            u32 k = 48 * side + i;
            if ((ld<u32>(ctx, screen + screen_flags + 4 * (k / 32)) & (1u << (k % 32))) == 0) continue;
            u32 target = ld<u32>(ctx, flow_bonus_jumps + 4 * (i / 6));
            u32 offset = target - (self + 0xB8);
            if (target < self + 0xB8 || offset % 24 != 0 || offset / 24 >= 8) {
                jump_ptr(ctx, target);
                return;
            }
            st<u32>(ctx, base + 4 * (offset / 24), ld<u32>(ctx, flow_bonus_values + 4 * (i % 6)));
        }
    }
}
}  // namespace

// The flags a scene set become the sixteen stage bonuses: for each set flag the slot its group's
// jump-table word selects takes the value of its position in the group. A case entry stores its
// slot for the flag the loop is at and returns to the loop, with the loop's values where the
// function keeps them: $s0 the task, $s1 the screen, $s2 the side and $s3 the flag of the side.
GUEST_FUNCTION_EU(0x002BE090, 0x1A0, func_002BE090) {
    if (entry != 0) {
        u32 side = (u32)reg(ctx, S2), i = (u32)reg(ctx, S3);
        if (side >= 2 || i >= 48) {
            static bool logged = false;
            if (!logged) log_line("guest", "stage bonuses: side %u flag %u entered at %08X lies outside the loop; nothing stored", side, i, entry);
            logged = true;
            return;
        }
        return flow_bonus_loop(ctx, (u32)reg(ctx, S0), (u32)reg(ctx, S1), side, i, (s32)((entry - self - 0xB8) / 24), self);
    }
    flow_bonus_loop(ctx, arg<0>(ctx), arg<1>(ctx), 0, 0, -1, self);
}
GUEST_ENTRY_EU(0x002BE148, func_002BE090);
GUEST_ENTRY_EU(0x002BE160, func_002BE090);
GUEST_ENTRY_EU(0x002BE178, func_002BE090);
GUEST_ENTRY_EU(0x002BE190, func_002BE090);
GUEST_ENTRY_EU(0x002BE1A8, func_002BE090);
GUEST_ENTRY_EU(0x002BE1C0, func_002BE090);
GUEST_ENTRY_EU(0x002BE1D8, func_002BE090);
GUEST_ENTRY_EU(0x002BE1F0, func_002BE090);

// The Japanese step plays the opening movie (steps 2 and 3) and has its own ending entries and
// difficulty tables. No size is given for it: the European one.
GUEST_FUNCTION2(0x002BE230, 0x1450, 0x002C10F0, 0x1450, func_002BE230) {
    u32 t = arg<0>(ctx);
    switch (Task::step.get(ctx, t)) {
    case 0: flow_step_start(ctx, t, self); break;
    case 1: flow_step_choice(ctx, t, self); break;
    case 2:
        if (is_jp()) flow_movie_start(ctx, t, self);
        break;
    case 3:
        if (is_jp()) flow_movie_done(ctx, t, self);
        break;
    case 0x500: flow_step_dispatch(ctx, t, self); break;
    case 0x600: flow_scene_start(ctx, t, self); break;
    case 0x601: flow_scene_wait(ctx, t, self); break;
    case 0x602: flow_scene_next(ctx, t, self); break;
    case 0x700: flow_battle_start(ctx, t, self); break;
    case 0x701:
        Task::step.set(ctx, t, 0x702);
        flow_battle_wait(ctx, t);
        break;
    case 0x702: flow_battle_wait(ctx, t); break;
    case 0x703: flow_battle_release(ctx, t, self); break;
    case 0x800: flow_notice(ctx, t, self); break;
    case 0x801:
        if (flow_child_ended(ctx, StageFlowTask::child.get(ctx, t))) flow_next(ctx, t);
        break;
    case 0x900: flow_prompt(ctx, t, self); break;
    case 0x901: flow_prompt_answer(ctx, t, self); break;
    case 0xA00: flow_ending(ctx, t, self); break;
    case 0xA01: flow_ending_done(ctx, t, self); break;
    default: break;
    }
}

}  // namespace guest
