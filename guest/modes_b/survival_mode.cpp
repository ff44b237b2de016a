// The survival mode: battle after battle with the remaining life carried over until one is lost;
// scenes, notices and fixed opponents at set win counts; the count goes into the ranking and, from
// nine wins, unlocks the character's entry; then the result tasks, the closing task and the select.
#include "guest/modes_b/modes_b.h"
#include "guest/modes_b/play_mode.h"
#include "guest/save_data/save_data.h"

namespace guest {

namespace SurvivalMode {
// Grows by a battle's match time only when survival_result sees winner 0, so the time of a lost
// last battle is not in the total. It restarts at 0 with each pass through step 0x200.
constexpr Field<f32, 128> total_time;
// Zero-based ranking position from step 0x800, kept here because the second result task starts in
// a later step. It can be 5 or more, which means the run was not entered.
constexpr Field<s32, 132> rank;
// Looked at only in step 0x500, so a request takes effect between stages of the run and never
// breaks off a scene or a battle.
constexpr Field<u8, 136> end_request;
// Index into survival_scenes: 0, 1 or 2 for the scenes at 4, 9 and 19 wins.
constexpr Field<s32, 140> scene;
// Filled afresh by each func_003257C0 call, which returns its address, so a caller sees the values
// change on the next call.
constexpr u32 opponent = 144;  // side record
// Owned by the mode: allocated in step 0, kept through retries and new runs, given up in step
// 0xFF00.
constexpr Field<u32, 196> characters;  // draw pile
constexpr u32 size = 204;
constexpr u32 vt_main = 0x004DE7B0, vt_items = 0x004DE7B8, vt_links = 0x004DE7C4;
constexpr DataAddr live{0x0050033C, 0x005071C4};  // gp-29748: the running survival mode, or 0
}  // namespace SurvivalMode

namespace {
constexpr DataAddr survival_scenes{0x00413B10, 0x0041A4B0}, survival_ranking{0x00539D74, 0x00540C00};
constexpr u32 survival_start_life = 0x004B8490, survival_data = 0x004B86B8;
constexpr u32 survival_mode_code = 3;
}  // namespace

GUEST_DECLARE_EU(func_001753B0);  // character pile constructor
GUEST_DECLARE2(func_00175370, 0x00175370, 0x001760C0);  // character pile fill
GUEST_DECLARE2(func_00175110, 0x00175110, 0x00175E50);  // character draw
GUEST_DECLARE_EU(func_00175340);  // character pile empty
GUEST_DECLARE_EU(func_0035C810);  // resource id of the variant
GUEST_DECLARE_EU(func_00351070);  // match record time limit
GUEST_DECLARE_EU(func_002DA610);  // ranking position, larger first
GUEST_DECLARE_EU(func_002DA470);  // ranking insert
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);  // fold a character id
GUEST_DECLARE2(func_00325640, 0x00325640, 0x0032A550);  // survival destructor

static u16 survival_wins(GuestContext* ctx, u32 mode) { return BattleResult::wins.get(ctx, mode + PlayMode::result); }

// The next opponent, which the battle asks for: fixed at 4, 9 and 19 wins, else drawn.
GUEST_FUNCTION_EU(0x003257C0, 0x130, func_003257C0) {
    // The win count is 16 bits wide; the upper half of the register is masked off before the
    // comparisons.
    u32 mode = arg<0>(ctx), w = arg<1>(ctx) & 0xFFFF;
    u32 c = w == 4 ? 33 : w == 9 ? 34 : w == 19 ? 26 : 0xFFFFFFFF;
    // At 4, 9 and 19 wins the loop is skipped. At any other count it draws until the character is
    // none of the three reserved ones: with 7 wins, a draw of 33 is thrown away and the next one
    // tried. The pile must therefore be able to yield some other character, or the loop would not
    // end.
    while (c == 0xFFFFFFFF || (w != 4 && w != 9 && w != 19 && (c == 33 || c == 34 || c == 26))) {
        poll(ctx);
        c = call(ctx, func_00175110, self, SurvivalMode::characters.get(ctx, mode));
    }
    u32 r = mode + SurvivalMode::opponent;
    SideSetup::character.set(ctx, r, (u16)c);
    for (u32 k = 2; k <= 6; k += 2) st<u16>(ctx, r + k, 1);  // no poll: three fields
    // The flag marks a mirror match, but only while the player's selection is 0; with another
    // selection the same character leaves it 0.
    bool same = c == (u32)PlayMode::character.get(ctx, mode) && PlayMode::selection.get(ctx, mode) == 0;
    SideSetup::flag.set(ctx, r, same ? 1 : 0);
    for (u32 k = 16; k <= 40; k += 4) st<u32>(ctx, r + k, 0);  // no poll: seven words
    st_f(ctx, r + 44, 0.0f);
    // The value rises by a thirtieth per win and is capped at 1: 0 wins give 0, 15 give about 0.5,
    // and from about 30 on it stays at 1.
    f32 strength = fadd(0.0f, fmul(cvt_s_w((s32)w), 0.033333335f));
    SideSetup::controller_value.set(ctx, r, strength > 1.0f ? 1.0f : strength);
    ret(ctx, r);
}

// The milestones the battle reports: a scene count, or the unlock of 5, 10 and 20 wins.
GUEST_FUNCTION_EU(0x003256C0, 0x100, func_003256C0) {
    u32 w = arg<1>(ctx) & 0xFFFF;
    if (w == 19 || w == 9 || w == 4) return ret(ctx, 1);
    // The entry is the fixed opponent just beaten: 33 was met at 4 wins, so it comes up at 5;
    // likewise 34 at 10 and 26 at 20.
    u32 e = w == 20 ? 26 : w == 10 ? 34 : w == 5 ? 33 : 0;
    if (e == 0) return ret(ctx, 0);
    call(ctx, func_002DA940, self, unlock_flags, e);
    // The flag byte is read after the call above, so the answer reflects the state which that call
    // leaves. Without bit 3 the milestone is not reported.
    ret(ctx, (ld<u8>(ctx, unlock_flags + e) & 8) != 0 ? 1 : 0);
}

static void survival_battle(GuestContext* ctx, u32 mode, u32 ra) {
    Frame f(ctx, 0xB0);
    u32 m = f.at(0x10);
    // The common defaults must come first, because the lines below overwrite some of them. Only
    // the player's side is filled here; the opponent's comes from func_003257C0.
    play_mode_match_init(ctx, m, ra);
    MatchRecord::roster.set(ctx, m, 0);
    MatchRecord::kind.set(ctx, m, survival_mode_code);
    u32 player = m + MatchRecord::side_entries, result = mode + PlayMode::result;
    play_mode_side(ctx, player, (u16)PlayMode::character.get(ctx, mode), 0, (u16)PlayMode::selection.get(ctx, mode));
    f32 life = BattleResult::life.get(ctx, result);
    // The signed conversion only reaches 2147483647, so larger values are lowered by 2^31 first
    // and raised again as integers: 3000000000 becomes 852516352, then 3000000000 again. The
    // record keeps just the low 16 bits.
    u32 whole = life >= 2147483648.0f ? (u32)cvt_w_s(fsub(life, 2147483648.0f)) + 0x80000000u : (u32)cvt_w_s(life);
    SideSetup::starting_life.set(ctx, player, (u16)whole);
    SideSetup::starting_count.set(ctx, player, BattleResult::carried.get(ctx, result));
    MatchRecord::roster.set(ctx, m + 4, 0);
    MatchRecord::half_116.set(ctx, m, (u16)PlayMode::stage.get(ctx, mode));
    call(ctx, func_00351070, ra, m);
    MatchRecord::id.set(ctx, m, survival_wins(ctx, mode));
    MatchRecord::byte_124.set(ctx, m, 0);
    play_mode_battle_launch(ctx, mode, m, ra);
}

static void survival_result(GuestContext* ctx, u32 mode) {
    u32 result = mode + PlayMode::result;
    // Winner 0 leaves the step as it is, while every other outcome picks a new one: 0x800 for the
    // results, 0x200 for a fresh run or 0xFF00 to end the mode.
    s16 winner = BattleResult::winner.get(ctx, result);
    if (winner == 0) {
        SurvivalMode::total_time.set(ctx, mode, fadd(SurvivalMode::total_time.get(ctx, mode), BattleResult::match_time.get(ctx, result)));
    } else if (winner == 1) {
        Task::step.set(ctx, mode, 0x800);
    } else if (ld<u8>(ctx, result) == 0 && ld<u8>(ctx, result + 1) == 0 && ld<u8>(ctx, result + 2) == 0) {
        // Reached with no winner and none of the three leading flags set: the retry field alone
        // decides between a new run and the end.
        Task::step.set(ctx, mode, BattleResult::retry.get(ctx, result) == 0 ? 0xFF00 : 0x200);
    } else {
        Task::step.set(ctx, mode, 0x800);
    }
}

static void survival_reset_result(GuestContext* ctx, u32 mode) {
    u32 r = mode + PlayMode::result;
    for (u32 k = 0; k < 3; ++k) st<u8>(ctx, r + k, 0);  // no poll: three flags
    // Neither 0 nor 1, so a battle that leaves it untouched counts as neither a win nor a loss in
    // survival_result.
    BattleResult::winner.set(ctx, r, -1);
    for (u32 k = 6; k < 10; ++k) st<u8>(ctx, r + k, 0);  // no poll: four flags
    st<u32>(ctx, r + 12, 0);
    st<u8>(ctx, r + 16, 0);
    st<u8>(ctx, r + 17, 0);
    BattleResult::wins.set(ctx, r, 0);
    BattleResult::carried.set(ctx, r, 0);
    // Life carries over between battles, so this is the only place that refills it;
    // survival_battle reads it for each launch.
    BattleResult::life.set(ctx, r, eu_ld<f32>(ctx, survival_start_life, "the survival start life"));
    BattleResult::milestone.set(ctx, r, 0);
    st<s16>(ctx, r + 30, 0);
    st<s16>(ctx, r + 32, 0);
}

// The Japanese update lies where the European order puts it and takes its European twin's size; its
// run's record unlocks the character's entry from ten wins, at the fold + 137.
GUEST_FUNCTION2(0x003258F0, 0xB60, 0x0032A800, 0xB60, func_003258F0) {
    u32 mode = arg<0>(ctx);
    // A step that sets again has its successor run within the same call; the others wait for the
    // next update.
    for (bool again = true; again;) {
        poll(ctx);
        again = false;
        switch (Task::step.get(ctx, mode)) {
        case 0x000: {
            u32 pile = play_mode_alloc(ctx, 12, "character pile", self);
            call(ctx, func_001753B0, self, pile);
            call(ctx, func_00175370, self, pile);
            SurvivalMode::characters.set(ctx, mode, pile);
            PlayMode::select_mode.set(ctx, mode, 0);
            PlayMode::character.set(ctx, mode, 0);
            PlayMode::select_option.set(ctx, mode, 1);
            PlayMode::selection.set(ctx, mode, 0);
            PlayMode::word120.set(ctx, mode, 0);
            PlayMode::stage.set(ctx, mode, 0);
            SurvivalMode::end_request.set(ctx, mode, 0);
            Task::step.set(ctx, mode, 0x200);
            break;
        }
        case 0x200:
            survival_reset_result(ctx, mode);
            SurvivalMode::total_time.set(ctx, mode, 0.0f);
            play_mode_select_start(ctx, mode, self);
            again = true;
            break;
        case 0x201: {
            bool ended;
            if (play_mode_select_wait(ctx, mode, &ended, self)) Task::step.set(ctx, mode, 0x500);
            break;
        }
        case 0x500: {
            if (SurvivalMode::end_request.get(ctx, mode) != 0) {
                Task::step.set(ctx, mode, 0xFF00);
                break;
            }
            // With 4 wins the path is scene 0, then the battle; with 5 it is the notice, then the
            // battle. Both go on to 0x700 and not back here, as the unchanged count would choose
            // the same scene or notice again.
            u16 w = survival_wins(ctx, mode);
            if (w == 20 || w == 10 || w == 5) {
                Task::step.set(ctx, mode, 0xB00);
            } else if (w == 19 || w == 9 || w == 4) {
                SurvivalMode::scene.set(ctx, mode, w == 19 ? 2 : w == 9 ? 1 : 0);
                Task::step.set(ctx, mode, 0x600);
            } else {
                Task::step.set(ctx, mode, 0x700);
            }
            break;
        }
        case 0x600: {
            u32 id = call(ctx, func_0035C810, self, ld<u32>(ctx, survival_scenes + 4 * (u32)SurvivalMode::scene.get(ctx, mode)));
            // The first screen knows the player's character and stage before it starts.
            play_mode_scene_start_with(ctx, mode, id, true, self);
            again = true;
            break;
        }
        case 0x601:
        case 0x602:
            if (play_mode_scene_step(ctx, mode, true, self)) Task::step.set(ctx, mode, 0x700);
            break;
        case 0x700:
            survival_battle(ctx, mode, self);
            again = true;
            break;
        case 0x702:
            play_mode_battle_copy(ctx, mode);
            break;
        case 0x703:
            // The result is judged only once the release reports completion, and after it, so a
            // step chosen by survival_result is the one that stands.
            if (play_mode_battle_release(ctx, mode, self)) survival_result(ctx, mode);
            break;
        case 0x800: {
            u16 w = survival_wins(ctx, mode);
            // The threshold is nine wins in the European release and ten in the Japanese one.
            if (w >= rel(9u, 10u)) {
                u32 folded = call(ctx, func_0017BFE0, self, (u32)PlayMode::character.get(ctx, mode));
                call(ctx, func_002DA940, self, (u32)unlock_flags, UnlockFlags::later(folded + 123u));
            }
            Frame f(ctx, 0x10);
            u32 rec = f.at(0);
            st<s32>(ctx, rec, w);
            st<s32>(ctx, rec + 4, PlayMode::character.get(ctx, mode));
            // The record is two words, wins then character. The position is found before the
            // insertion, and only positions 0 to 4 are entered.
            s32 rank = (s32)call(ctx, func_002DA610, self, survival_ranking, rec);
            SurvivalMode::rank.set(ctx, mode, rank);
            if (rank < 5) call(ctx, func_002DA470, self, survival_ranking, (u32)rank, rec);
            play_mode_first_result(ctx, mode, survival_mode_code, (u32)rank, (u32)w, SurvivalMode::total_time.get(ctx, mode),
                                   self);
            again = true;
            break;
        }
        case 0x801:
        case 0x803:
        case 0x901:
        case 0xB01:
            if (play_mode_child_ended(ctx, mode)) {
                // The step is saved before the child is released and the successor is chosen from
                // that copy: 0x801 leads to 0x802, 0x803 to 0x900, 0x901 back to 0x200 for another
                // run, and 0xB01 to the battle.
                u16 step = Task::step.get(ctx, mode);
                play_mode_release_child(ctx, mode, self);
                Task::step.set(ctx, mode, step == 0x801 ? 0x802 : step == 0x803 ? 0x900 : step == 0x901 ? 0x200 : 0x700);
            }
            break;
        case 0x802: {
            play_mode_second_result(ctx, mode, survival_mode_code, (u32)SurvivalMode::rank.get(ctx, mode), self);
            again = true;
            break;
        }
        case 0x900:
            play_mode_closing_start(ctx, mode, self);
            break;
        case 0xB00: {
            play_mode_notice_start(ctx, mode, self);
            Task::step.set(ctx, mode, 0xB01);
            again = true;
            break;
        }
        case 0xFF00:
            if (u32 pile = SurvivalMode::characters.get(ctx, mode)) {
                // The pile is emptied before its own block is given back; the pointer is then
                // cleared so that nothing can reach it again.
                call(ctx, func_00175340, self, pile);
                call(ctx, func_001004B0, self, pile);
            }
            SurvivalMode::characters.set(ctx, mode, 0);
            call(ctx, func_00139AB0, self, mode);
            // This write follows the call that ends the task, so the mode's memory must outlive
            // that call. Step 0xFF01 has no case, which keeps the clean-up from running twice.
            Task::step.set(ctx, mode, 0xFF01);
            break;
        default:
            break;
        }
    }
}

// The Japanese destructor takes its European twin's size, as the distance to the Japanese update
// is the European one. The mode's class tables have no Japanese address.
GUEST_FUNCTION2(0x00325640, 0x80, 0x0032A550, 0x80, func_00325640) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode == 0) return ret(ctx, 0);
    // Cleared before the teardown, so the global no longer names a mode that is being destroyed.
    st<u32>(ctx, SurvivalMode::live, 0);
    eu_data(ctx, SurvivalMode::vt_main, "the survival mode's class tables");
    static constexpr u32 vt[3] = {SurvivalMode::vt_main, SurvivalMode::vt_items, SurvivalMode::vt_links};
    ret(ctx, play_mode_destroy(ctx, mode, flags, vt, self));
}
GUEST_FUNCTION_EU(0x00326450, 0x10, func_00326450) {
    // Entered with a pointer 4 bytes into the mode; it is moved back to the start, and the jump
    // passes the flags on unchanged.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00325640);
}
GUEST_FUNCTION_EU(0x00326460, 0x10, func_00326460) {
    // The same adjustment for a pointer 24 bytes into the mode.
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00325640);
}
// Returns the address of the data, not its contents.
GUEST_FUNCTION_EU(0x00325620, 0x10, func_00325620) { ret(ctx, survival_data); }
GUEST_FUNCTION_EU(0x00325630, 0x10, func_00325630) {}

}  // namespace guest
