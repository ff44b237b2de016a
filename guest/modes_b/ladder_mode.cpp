// The ladder mode: after the character select it walks the ladder table one position after the
// other (battles against opponents drawn per run, scenes, an unlock notice, a closing task and a
// window), unlocking the character's clear on the way; a lost battle ends it.
#include "guest/modes_b/modes_b.h"
#include "guest/modes_b/play_mode.h"
#include "guest/save_data/save_data.h"
#include "guest/scene_updaters/scene_updaters.h"

namespace guest {

namespace LadderMode {
// Battles won in this run. It is zeroed in step 0x200, raised by ladder_win, and passed on to the
// pre-battle task and into the match record's id.
constexpr Field<s32, 128> won;
constexpr Field<f32, 132> total_time;
// Cleared in step 0x000 and looked at only in step 0x500, so a request takes effect between
// positions and not in the middle of a scene or battle.
constexpr Field<u8, 136> end_request;
// Index of the current record in the ladder table. ladder_win, ladder_position_done and steps
// 0x800 and 0x900 each advance it by one, and step 0x502 can jump it ahead.
constexpr Field<s32, 140> position;
constexpr Field<u32, 144> table;
constexpr Field<u32, 148> array;
// Set to 1 once a won battle's result carries its skip mark, and kept until the next run starts.
// At position 13 it sends the ladder straight to 15.
constexpr Field<u8, 152> skip;
// Both piles are allocated in step 0x000, drawn from by func_003246E0, and emptied and freed in
// step 0xFF00.
constexpr Field<u32, 156> characters;  // draw pile
constexpr Field<u32, 160> stages;      // draw pile
// Made in step 0xA00 for the window and also held here, because it has to be released separately
// after the window.
constexpr Field<u32, 164> render_item;
constexpr u32 size = 168;
constexpr u32 vt_main = 0x004DE760, vt_items = 0x004DE768, vt_links = 0x004DE774;
}  // namespace LadderMode

namespace {
constexpr DataAddr ladder_table{0x00413A80, 0x0041A420};
// Table of pointers to SideSetup lists, each closed by an entry whose character is end_mark. A
// battle record with a list flag uses its first or second value as the index.
constexpr u32 ladder_fighter_lists = 0x004FFF08;  // gp-30824
constexpr u32 ladder_data = 0x004B86B0;
constexpr u32 ladder_mode_code = 2;
}  // namespace

GUEST_DECLARE_EU(func_001753B0);  // character pile constructor
GUEST_DECLARE2(func_00175370, 0x00175370, 0x001760C0);  // character pile fill
GUEST_DECLARE2(func_00175100, 0x00175100, 0x00175E40);  // stage pile constructor
GUEST_DECLARE2(func_001750C0, 0x001750C0, 0x00175E00);  // stage pile fill
GUEST_DECLARE2(func_00175110, 0x00175110, 0x00175E50);  // character draw
GUEST_DECLARE2(func_00174E60, 0x00174E60, 0x00175B90);  // stage draw
GUEST_DECLARE2(func_00175090, 0x00175090, 0x00175DD0);  // stage pile empty
GUEST_DECLARE_EU(func_00175340);  // character pile empty
GUEST_DECLARE_EU(func_00360E50);  // pre-battle task constructor
GUEST_DECLARE_EU(func_00360C60);  // pre-battle task set-up
GUEST_DECLARE_EU(func_0035C810);  // resource id of the variant
GUEST_DECLARE_EU(func_00351070);  // match record time limit
GUEST_DECLARE_EU(func_001753C0);  // tell two fighters of one character apart
GUEST_DECLARE2(func_002DA730, 0x002DA730, 0x002DDD60);  // any entry newly marked
GUEST_DECLARE2(func_002DC030, 0x002DC030, 0x002E0540);  // PictureRoll constructor
GUEST_DECLARE2(func_002DBDC0, 0x002DBDC0, 0x002E02B0);  // PictureRoll set-up
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render item constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // render item packets
GUEST_DECLARE_EU(func_003246E0);  // ladder preparation
GUEST_DECLARE_EU(func_003240C0);  // ladder mode destructor
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // the Japanese release setting: 0

// Does no range check. The table is closed by a record of kind 0, and callers must not pass a
// position beyond it.
static u32 ladder_record(GuestContext* ctx, u32 mode, s32 position) {
    return LadderMode::table.get(ctx, mode) + LadderRecord::size * (u32)position;
}

// The opponents and stages of positions 0 to 10 drawn for the run; every battle the player's.
GUEST_FUNCTION_EU(0x003246E0, 0x100, func_003246E0) {
    u32 mode = arg<0>(ctx);
    u32 c = arg<1>(ctx);
    // Fills the eleven records whatever their kind. The draws overwrite the table in guest memory,
    // so this has to run again for each new run, after the character is chosen.
    for (u32 i = 0; i < 11; ++i) {
        poll(ctx);
        u32 r = ladder_table + LadderRecord::size * i;
        u32 id;
        // Draws until the id is neither the player's own character nor 15, 16 or 17. With c = 4,
        // draws of 15, 4 and 9 store 9. The loop has no other way out, so the pile must be able to
        // yield another id.
        do {
            poll(ctx);
            id = call(ctx, func_00175110, self, LadderMode::characters.get(ctx, mode));
        } while (id == c || id == 15 || id == 16 || id == 17);
        LadderRecord::second.set(ctx, r, (u16)id);
        do {
            poll(ctx);
            id = call(ctx, func_00174E60, self, LadderMode::stages.get(ctx, mode));
        } while (id == 5);
        LadderRecord::stage.set(ctx, r, (u16)id);
    }
    if (LadderRecord::kind.get(ctx, ladder_table) == 0) return;
    // Unlike the draws, this goes on to the closing record, so battles after position 10 get the
    // player too. Only kind 2 is touched because a scene record keeps its own id in first.
    for (u32 r = ladder_table; LadderRecord::kind.get(ctx, r) != 0; r += LadderRecord::size) {
        poll(ctx);
        if (LadderRecord::kind.get(ctx, r) == 2) LadderRecord::first.set(ctx, r, (u16)c);
    }
}

// The match of the battle at the position: the computer grows stronger with every battle.
static void ladder_battle(GuestContext* ctx, u32 mode, u32 ra) {
    // Counts the battles from the start up to and including this one; s is then the number before
    // it. The count comes from the table rather than from won, so a battle that was jumped over
    // still counts.
    s32 position = LadderMode::position.get(ctx, mode);
    s32 n = 0;
    for (s32 i = 0; i <= position; ++i) {
        poll(ctx);
        if (LadderRecord::kind.get(ctx, ladder_record(ctx, mode, i)) == 2) ++n;
    }
    s32 s = n > 0 ? n - 1 : 0;
    // The match record is built in this function's frame, so m is valid only until it returns. The
    // opponent's entry lies directly behind the player's.
    Frame f(ctx, 0xB0);
    u32 m = f.at(0x10);
    play_mode_match_init(ctx, m, ra);
    MatchRecord::kind.set(ctx, m, ladder_mode_code);
    u32 r = ladder_record(ctx, mode, position);
    u8 flags = LadderRecord::flags.get(ctx, r);
    u32 player = m + MatchRecord::side_entries, opponent = player + SideSetup::size;
    u16 selection = (u16)PlayMode::selection.get(ctx, mode);
    // Bit 0 of the flags gives the player a list of fighters instead of a single one, and bit 1
    // does the same for the opponent; 3 means both. A single fighter leaves that side's roster
    // pointer at 0.
    if ((flags & 1) == 0) {
        MatchRecord::roster.set(ctx, m, 0);
        play_mode_side(ctx, player, LadderRecord::first.get(ctx, r), 0, selection);
    } else {
        // func_003246E0 has put the player's character in first, so the list is picked by that
        // character.
        u32 list = ld<u32>(ctx, eu_data(ctx, ladder_fighter_lists, "the ladder's fighter lists") + 4 * LadderRecord::first.get(ctx, r));
        MatchRecord::roster.set(ctx, m, list);
        // Only the list's first entry receives the selection.
        SideSetup::flag.set(ctx, list, selection);
    }
    // Each earlier battle adds 0.75 / 12 = 0.0625. The first battle gives 0, the fifth has s = 4
    // and gives 0.25, and the cap would first cut in at s = 17.
    f32 strength = fdiv(fmul(0.75f, cvt_s_w(s)), 12.0f);
    if (strength > 1.0f) strength = 1.0f;
    if ((flags & 2) == 0) {
        MatchRecord::roster.set(ctx, m + 4, 0);
        play_mode_side(ctx, opponent, LadderRecord::second.get(ctx, r), 1, 0);
        SideSetup::controller_value.set(ctx, opponent, strength);
    } else {
        u32 list = ld<u32>(ctx, eu_data(ctx, ladder_fighter_lists, "the ladder's fighter lists") + 4 * LadderRecord::second.get(ctx, r));
        MatchRecord::roster.set(ctx, m + 4, list);
        // Strength goes into every entry up to the end mark, since each listed opponent needs it.
        // The values are written into the list itself and stay there until a later battle
        // overwrites them.
        for (u32 e = list; SideSetup::character.get(ctx, e) != SideSetup::end_mark; e += SideSetup::size) {
            poll(ctx);
            SideSetup::controller_value.set(ctx, e, strength);
            SideSetup::flag.set(ctx, e, 0);
        }
    }
    MatchRecord::half_116.set(ctx, m, LadderRecord::stage.get(ctx, r));
    MatchRecord::id.set(ctx, m, (u16)LadderMode::won.get(ctx, mode));
    // The battle at position 14 has its time limit set to 0; the others get theirs from
    // func_00351070.
    if (position == 14) MatchRecord::time_limit.set(ctx, m, 0);
    else call(ctx, func_00351070, ra, m);
    call(ctx, func_001753C0, ra, m, 0u);
    play_mode_battle_launch(ctx, mode, m, ra);
}

// Called once the battle has been released. Winner 0 is the player's side. Anything else moves to
// the clean-up step without touching the counters; on a win this function leaves Task::step as it
// found it.
static void ladder_win(GuestContext* ctx, u32 mode, u32 ra) {
    u32 result = mode + PlayMode::result;
    if (BattleResult::winner.get(ctx, result) != 0) {
        Task::step.set(ctx, mode, 0xFF00);
        return;
    }
    if (BattleResult::skip.get(ctx, result) != 0) LadderMode::skip.set(ctx, mode, 1);
    LadderMode::won.set(ctx, mode, LadderMode::won.get(ctx, mode) + 1);
    LadderMode::total_time.set(ctx, mode, fadd(LadderMode::total_time.get(ctx, mode), BattleResult::match_time.get(ctx, result)));
    s32 position = LadderMode::position.get(ctx, mode);
    // Tested before the position is advanced, so 11 and 14 name the battle just won. Position 11
    // unlocks the character's own entries first and then 15, 60 and 61; position 14 unlocks 16 and
    // 17.
    if (position == 11) {
        call(ctx, func_00324160, ra, mode, (u32)PlayMode::character.get(ctx, mode));
        const u32 entries[] = {15, 60, 61};
        for (u32 e : entries) call(ctx, func_002DA940, ra, (u32)unlock_flags, e);  // no poll: three entries
    } else if (position == 14) {
        const u32 entries[] = {16, 17};
        for (u32 e : entries) call(ctx, func_002DA940, ra, (u32)unlock_flags, e);  // no poll: two entries
    }
    LadderMode::position.set(ctx, mode, position + 1);
}

// Shared ending of scenes and the window: go to the next record and back to step 0x500, which
// decides whether a pre-battle task comes first.
static void ladder_position_done(GuestContext* ctx, u32 mode) {
    LadderMode::position.set(ctx, mode, LadderMode::position.get(ctx, mode) + 1);
    Task::step.set(ctx, mode, 0x500);
}

// The Japanese update lies where the European order puts it and takes its European twin's size. It
// never plays the record at position 15 (its release setting answers 0 there), and its clear
// unlocks are the Japanese ones.
GUEST_FUNCTION2(0x003247E0, 0xE20, 0x003296C0, 0xE20, func_003247E0) {
    u32 mode = arg<0>(ctx);
    // A step that sets again is followed by the next step within the same update; otherwise the
    // new step waits for the next call. The switch rereads Task::step on each pass.
    for (bool again = true; again;) {
        poll(ctx);
        again = false;
        u16 step = Task::step.get(ctx, mode);
        switch (step) {
        case 0x000: {
            u32 pile = play_mode_alloc(ctx, 12, "character pile", self);
            call(ctx, func_001753B0, self, pile);
            call(ctx, func_00175370, self, pile);
            LadderMode::characters.set(ctx, mode, pile);
            pile = play_mode_alloc(ctx, 12, "stage pile", self);
            call(ctx, func_00175100, self, pile);
            call(ctx, func_001750C0, self, pile);
            LadderMode::stages.set(ctx, mode, pile);
            LadderMode::table.set(ctx, mode, (u32)ladder_table);
            PlayMode::select_mode.set(ctx, mode, 5);
            PlayMode::character.set(ctx, mode, 0);
            PlayMode::select_option.set(ctx, mode, 1);
            PlayMode::selection.set(ctx, mode, 0);
            PlayMode::word120.set(ctx, mode, 0);
            PlayMode::stage.set(ctx, mode, 0);
            LadderMode::end_request.set(ctx, mode, 0);
            Task::step.set(ctx, mode, 0x200);
            break;
        }
        // Resets the counters of the run before the select screen starts. The piles and the table
        // pointer from step 0x000 are kept.
        case 0x200:
            LadderMode::position.set(ctx, mode, 0);
            LadderMode::won.set(ctx, mode, 0);
            LadderMode::total_time.set(ctx, mode, 0.0f);
            LadderMode::skip.set(ctx, mode, 0);
            play_mode_select_start(ctx, mode, self);
            again = true;
            break;
        case 0x201: {
            bool ended;
            if (play_mode_select_wait(ctx, mode, &ended, self)) {
                // Has to follow the selection, because the draws exclude the chosen character, and
                // to precede step 0x500, which hands the table to the pre-battle task.
                call(ctx, func_003246E0, self, mode, (u32)PlayMode::character.get(ctx, mode));
                Task::step.set(ctx, mode, 0x500);
            }
            break;
        }
        // An end request wins over everything else. Positions 0 to 11 show the pre-battle task
        // first; from 12 on the record is played directly.
        case 0x500:
            if (LadderMode::end_request.get(ctx, mode) != 0) {
                Task::step.set(ctx, mode, 0xFF00);
            } else if (LadderMode::position.get(ctx, mode) >= 12) {
                Task::step.set(ctx, mode, 0x502);
            } else {
                u32 t = play_mode_alloc(ctx, 124, "pre-battle task", self);
                call(ctx, func_00360E50, self, t);
                PlayMode::child.set(ctx, mode, t);
                call(ctx, func_00360C60, self, t, ladder_mode_code, LadderMode::table.get(ctx, mode),
                     (u32)LadderMode::won.get(ctx, mode), 0.0f);
                call(ctx, func_0013A470, self, mode, t);
                Task::step.set(ctx, mode, 0x501);
                again = true;
            }
            break;
        case 0x501:
            if (play_mode_child_ended(ctx, mode)) {
                play_mode_release_child(ctx, mode, self);
                Task::step.set(ctx, mode, 0x502);
                again = true;
            }
            break;
        case 0x502: {
            // The order of these two tests matters. In the Japanese release a skip at position 13
            // first moves to 15 and then, when the setting answers 0, on to 16 in the same pass.
            if (LadderMode::position.get(ctx, mode) == 13 && LadderMode::skip.get(ctx, mode) != 0)
                LadderMode::position.set(ctx, mode, 15);
            if (is_jp() && LadderMode::position.get(ctx, mode) == 15 && (u16)call(ctx, func_0023FC40, self) == 0)
                LadderMode::position.set(ctx, mode, 16);
            // The record's kind indexes the step to take: 1 scene, 2 battle, 3 unlock notice, 4
            // closing task, 5 window. Kind 0, the table's end, and kinds of 6 or more lead to the
            // clean-up.
            u8 kind = LadderRecord::kind.get(ctx, ladder_record(ctx, mode, LadderMode::position.get(ctx, mode)));
            static constexpr u16 next[] = {0xFF00, 0x600, 0x700, 0x800, 0x900, 0xA00};
            Task::step.set(ctx, mode, kind < 6 ? next[kind] : 0xFF00);
            break;
        }
        case 0x600: {
            u32 r = ladder_record(ctx, mode, LadderMode::position.get(ctx, mode));
            u32 id = call(ctx, func_0035C810, self, (u32)LadderRecord::first.get(ctx, r));
            play_mode_scene_start(ctx, mode, id, true, self);
            again = true;
            break;
        }
        case 0x601:
        case 0x602:
            if (play_mode_scene_step(ctx, mode, true, self)) ladder_position_done(ctx, mode);
            break;
        case 0x700:
            ladder_battle(ctx, mode, self);
            again = true;
            break;
        case 0x701:
            Task::step.set(ctx, mode, 0x702);
            again = true;
            break;
        case 0x702:
            play_mode_battle_copy(ctx, mode);
            break;
        // ladder_win runs only once the release reports that it is done, and reads the result kept
        // inside the mode object.
        case 0x703:
            if (play_mode_battle_release(ctx, mode, self)) ladder_win(ctx, mode, self);
            break;
        case 0x800: {
            // Advanced before the test so that both outcomes have moved on: with nothing newly
            // marked the notice is left out and the ladder continues at 0x500.
            LadderMode::position.set(ctx, mode, LadderMode::position.get(ctx, mode) + 1);
            if (call(ctx, func_002DA730, self, (u32)unlock_flags) == 0) {
                Task::step.set(ctx, mode, 0x500);
                break;
            }
            play_mode_notice_start(ctx, mode, self);
            Task::step.set(ctx, mode, 0x801);
            again = true;
            break;
        }
        // The notice and the closing task wait here alike. Their start steps already advanced the
        // position, so calling ladder_position_done here would pass over a record.
        case 0x801:
        case 0x901:
            if (play_mode_child_ended(ctx, mode)) {
                play_mode_release_child(ctx, mode, self);
                Task::step.set(ctx, mode, 0x500);
            }
            break;
        case 0x900: {
            LadderMode::position.set(ctx, mode, LadderMode::position.get(ctx, mode) + 1);
            play_mode_closing_start(ctx, mode, self);
            again = true;
            break;
        }
        case 0xA00: {
            u32 item = play_mode_alloc(ctx, 32, "render item", self);
            call(ctx, func_0014FE60, self, item);
            call(ctx, func_0014FCE0, self, item, 512u, 512u, 0u, 1u);
            LadderMode::render_item.set(ctx, mode, item);
            u32 w = play_mode_alloc(ctx, 576, "window", self);
            call(ctx, func_002DC030, self, w);
            PlayMode::child.set(ctx, mode, w);
            call(ctx, func_002DBDC0, self, w);
            // The window receives the render item's address before it is handed to func_0013A470.
            // The mode keeps the same address for the release in step 0xA01.
            st<u32>(ctx, w + 76, item);
            call(ctx, func_0013A470, self, mode, w);
            Task::step.set(ctx, mode, 0xA01);
            break;
        }
        case 0xA01:
            if (play_mode_child_ended(ctx, mode)) {
                // The window goes first because it still holds the render item's address; only
                // then is the item released through its virtual table and the field cleared.
                play_mode_release_child(ctx, mode, self);
                vcall(ctx, LadderMode::render_item.get(ctx, mode), 28, 8, self, 1u);
                LadderMode::render_item.set(ctx, mode, 0);
                st<s16>(ctx, k_last_menu_result, -1);
                ladder_position_done(ctx, mode);
            }
            break;
        // Clean-up for a lost battle, an end request and the end of the table. Each pile is
        // emptied before its memory is freed, and its field is zeroed so that it cannot be freed
        // twice.
        case 0xFF00: {
            call(ctx, func_00100430, self, LadderMode::array.get(ctx, mode));
            LadderMode::array.set(ctx, mode, 0);
            if (u32 pile = LadderMode::stages.get(ctx, mode)) {
                call(ctx, func_00175090, self, pile);
                call(ctx, func_001004B0, self, pile);
                LadderMode::stages.set(ctx, mode, 0);
            }
            if (u32 pile = LadderMode::characters.get(ctx, mode)) {
                call(ctx, func_00175340, self, pile);
                call(ctx, func_001004B0, self, pile);
                LadderMode::characters.set(ctx, mode, 0);
            }
            call(ctx, func_00139AB0, self, mode);
            Task::step.set(ctx, mode, 0xFF01);
            break;
        }
        // Step 0xFF01 ends up here: after the clean-up, further updates do nothing.
        default:
            break;
        }
    }
}

// Hands the three virtual tables, the object and the caller's flags to play_mode_destroy and
// returns its result.
GUEST_FUNCTION_EU(0x003240C0, 0x80, func_003240C0) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    static constexpr u32 vt[3] = {LadderMode::vt_main, LadderMode::vt_items, LadderMode::vt_links};
    ret(ctx, play_mode_destroy(ctx, mode, flags, vt, self));
}
// The destructor's entries for the Task's embedded parts.
GUEST_FUNCTION_EU(0x00325600, 0x10, func_00325600) {
    // The caller holds the address of the part at offset 4, so 4 is taken off to get back to the
    // object. The flags argument passes through the jump unchanged.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_003240C0);
}
// The same adjustment for the part at offset 24.
GUEST_FUNCTION_EU(0x00325610, 0x10, func_00325610) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_003240C0);
}

// Returns the address of the data, not its contents.
GUEST_FUNCTION_EU(0x00324140, 0x10, func_00324140) { ret(ctx, ladder_data); }
GUEST_FUNCTION_EU(0x00324150, 0x10, func_00324150) {}

}  // namespace guest
