// The time-trial mode: a fixed ladder of battles and scenes against the clock; the battle won at
// position 11 ends the run with the time rewards, the ranking, two result tasks and the closing
// task, and the mode returns to the select. A lost battle ends it, or restarts it on a retry.
#include "guest/modes_b/modes_b.h"
#include "guest/modes_b/play_mode.h"
#include "guest/save_data/save_data.h"

namespace guest {

namespace TimeTrialMode {
// Battles won in this run. It also sets the opponent's strength, becomes the match record's id and
// is shown to the pre-battle and first result tasks. Scenes move `position` but not this count, so
// the two can differ.
constexpr Field<s32, 128> won;
constexpr Field<f32, 132> total_time;
constexpr Field<s32, 136> rank;
// Cleared at step 0 and read only at step 0x500, so a request takes effect between ladder entries
// and never in the middle of a battle or scene.
constexpr Field<u8, 140> end_request;
// Index of the current ladder record. It goes up after a scene or a won battle, except after the
// win that ends the run.
constexpr Field<s32, 144> position;
constexpr Field<u32, 148> table;
constexpr Field<u32, 152> array;
constexpr u32 size = 156;
constexpr u32 vt_main = 0x004DE800, vt_items = 0x004DE808, vt_links = 0x004DE814;
}  // namespace TimeTrialMode

namespace {
constexpr u32 time_trial_table = 0x00413B20, time_trial_rewards = 0x00413B90;
constexpr DataAddr time_trial_ranking{0x00539D9C, 0x00540C28};  // the save image's float ranking
constexpr u32 time_trial_data = 0x004B86C0;
// The same code goes into the match record, the pre-battle task and both result tasks, so a change
// here reaches all of them.
constexpr u32 time_trial_mode_code = 4;
}  // namespace

GUEST_DECLARE_EU(func_00360E50);  // pre-battle task constructor
GUEST_DECLARE_EU(func_00360C60);  // pre-battle task set-up
GUEST_DECLARE_EU(func_0035C810);  // resource id of the variant
GUEST_DECLARE_EU(func_00351070);  // match record time limit
GUEST_DECLARE_EU(func_001753C0);  // tell two fighters of one character apart
GUEST_DECLARE_EU(func_002DA440);  // ranking position, smaller first
GUEST_DECLARE_EU(func_002DA2A0);  // ranking insert
GUEST_DECLARE_EU(func_00326470);  // time-trial destructor

// Address of the current ladder record. `position` is not range-checked, and `table` must already
// have been set by step 0.
static u32 time_trial_record(GuestContext* ctx, u32 mode) {
    return TimeTrialMode::table.get(ctx, mode) + LadderRecord::size * (u32)TimeTrialMode::position.get(ctx, mode);
}

// Builds the match record in a stack frame and launches it: the player's side from the record's
// `first`, the opponent's from its `second`. The pass over both fighters comes after both sides
// are filled in, because it compares them.
static void time_trial_battle(GuestContext* ctx, u32 mode, u32 ra) {
    u32 r = time_trial_record(ctx, mode);
    Frame f(ctx, 0xB0);
    u32 m = f.at(0x10);
    play_mode_match_init(ctx, m, ra);
    MatchRecord::roster.set(ctx, m, 0);
    MatchRecord::kind.set(ctx, m, time_trial_mode_code);
    u32 player = m + MatchRecord::side_entries, opponent = player + SideSetup::size;
    play_mode_side(ctx, player, LadderRecord::first.get(ctx, r), 0, (u16)PlayMode::selection.get(ctx, mode));
    MatchRecord::roster.set(ctx, m + 4, 0);
    play_mode_side(ctx, opponent, LadderRecord::second.get(ctx, r), 1, 0);
    // The opponent gets stronger with each win: 0.75 * won / 11. No wins give 0.0, four give about
    // 0.27 and eleven would give 0.75. The cap at 1.0 starts to matter only from fifteen wins.
    f32 strength = fadd(0.0f, fdiv(fmul(0.75f, cvt_s_w(TimeTrialMode::won.get(ctx, mode))), 11.0f));
    SideSetup::controller_value.set(ctx, opponent, strength > 1.0f ? 1.0f : strength);
    MatchRecord::half_116.set(ctx, m, LadderRecord::stage.get(ctx, r));
    call(ctx, func_00351070, ra, m);
    MatchRecord::id.set(ctx, m, (u16)TimeTrialMode::won.get(ctx, mode));
    call(ctx, func_001753C0, ra, m, 0u);
    play_mode_battle_launch(ctx, mode, m, ra);
}

// Each time limit the total meets unlocks its entry, in order, until one is missed.
static void time_trial_rewards_check(GuestContext* ctx, u32 mode, u32 ra) {
    f32 total = TimeTrialMode::total_time.get(ctx, mode);
    // Entries are 8 bytes: a float limit, then two s16 values whose sum is the flag to unlock. A
    // limit of zero or less ends the table. As the first miss stops the walk, limits must run from
    // loosest to tightest: with 300, 200, 100 and a total of 250, only the first unlocks.
    for (u32 r = eu_data(ctx, time_trial_rewards, "the time trial's rewards");; r += 8) {
        poll(ctx);
        f32 limit = ld_f(ctx, r);
        if (limit <= 0.0f || total > limit) return;
        call(ctx, func_002DA940, ra, (u32)unlock_flags, (u32)(s32)(ld<s16>(ctx, r + 4) + ld<s16>(ctx, r + 6)));
    }
}

// Books a finished battle. A winner other than 0 is a loss for the player: without a retry the
// mode ends, with one it goes to 0x200, which clears the whole run. A win that isn't the last
// moves `position` and leaves the step as the battle's release left it.
static void time_trial_result(GuestContext* ctx, u32 mode, u32 ra) {
    u32 result = mode + PlayMode::result;
    if (BattleResult::winner.get(ctx, result) != 0) {
        Task::step.set(ctx, mode, BattleResult::retry.get(ctx, result) == 0 ? 0xFF00 : 0x200);
        return;
    }
    TimeTrialMode::won.set(ctx, mode, TimeTrialMode::won.get(ctx, mode) + 1);
    TimeTrialMode::total_time.set(ctx, mode,
                                  fadd(TimeTrialMode::total_time.get(ctx, mode), BattleResult::match_time.get(ctx, result)));
    s32 position = TimeTrialMode::position.get(ctx, mode);
    if (position <= 10) {
        TimeTrialMode::position.set(ctx, mode, position + 1);
        return;
    }
    time_trial_rewards_check(ctx, mode, ra);
    Task::step.set(ctx, mode, 0x800);
}

// The Japanese update lies where the European order puts it and takes its European twin's size; its
// second result task takes its values at +60 (the shared step does that), and its ladder table,
// rewards and ranking have no Japanese address.
GUEST_FUNCTION2(0x00326510, 0xB40, 0x0032B420, 0xB40, func_00326510) {
    u32 mode = arg<0>(ctx);
    // Runs one step per pass. A case that sets `again` has its successor run in the same update;
    // the others wait for the next one.
    for (bool again = true; again;) {
        poll(ctx);
        again = false;
        switch (Task::step.get(ctx, mode)) {
        case 0x000:
            TimeTrialMode::table.set(ctx, mode, eu_data(ctx, time_trial_table, "the time trial's ladder table"));
            PlayMode::select_mode.set(ctx, mode, 5);
            PlayMode::character.set(ctx, mode, 0);
            PlayMode::select_option.set(ctx, mode, 1);
            PlayMode::selection.set(ctx, mode, 0);
            PlayMode::word120.set(ctx, mode, 0);
            PlayMode::stage.set(ctx, mode, 0);
            TimeTrialMode::end_request.set(ctx, mode, 0);
            Task::step.set(ctx, mode, 0x200);
            break;
        case 0x200:
            // Retries and finished runs both come back here, so position, wins and time must be
            // cleared before the new selection.
            TimeTrialMode::position.set(ctx, mode, 0);
            TimeTrialMode::won.set(ctx, mode, 0);
            TimeTrialMode::total_time.set(ctx, mode, 0.0f);
            play_mode_select_start(ctx, mode, self);
            again = true;
            break;
        case 0x201: {
            bool ended;
            if (!play_mode_select_wait(ctx, mode, &ended, self)) break;
            // Writes the chosen character into the ladder table itself, in battle records only; in
            // scene records `first` picks the scene and must stay. The table keeps the change, so
            // this has to run after every selection.
            for (u32 r = eu_data(ctx, time_trial_table, "the time trial's ladder table"); LadderRecord::kind.get(ctx, r) != 0;
                 r += LadderRecord::size) {
                poll(ctx);
                if (LadderRecord::kind.get(ctx, r) == 2) LadderRecord::first.set(ctx, r, (u16)PlayMode::character.get(ctx, mode));
            }
            Task::step.set(ctx, mode, 0x500);
            break;
        }
        case 0x500:
            if (TimeTrialMode::end_request.get(ctx, mode) != 0) {
                Task::step.set(ctx, mode, 0xFF00);
                break;
            } else {
                u32 t = play_mode_alloc(ctx, 124, "pre-battle task", self);
                call(ctx, func_00360E50, self, t);
                PlayMode::child.set(ctx, mode, t);
                call(ctx, func_00360C60, self, t, time_trial_mode_code, TimeTrialMode::table.get(ctx, mode),
                     (u32)TimeTrialMode::won.get(ctx, mode), TimeTrialMode::total_time.get(ctx, mode));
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
            // Kind 2 is a battle, kind 1 a scene, and an unknown kind ends the mode. Kind 0, the
            // table's end, goes to the results without the reward check, which only the last win
            // runs.
            u8 kind = LadderRecord::kind.get(ctx, time_trial_record(ctx, mode));
            Task::step.set(ctx, mode, kind == 0 ? 0x800 : kind == 2 ? 0x700 : kind == 1 ? 0x600 : 0xFF00);
            break;
        }
        case 0x600: {
            u32 id = call(ctx, func_0035C810, self, (u32)LadderRecord::first.get(ctx, time_trial_record(ctx, mode)));
            play_mode_scene_start(ctx, mode, id, false, self);
            again = true;
            break;
        }
        case 0x601:
        case 0x602:
            // The position moves on only once the scene has finished, and the next entry starts
            // again at the pre-battle task.
            if (play_mode_scene_step(ctx, mode, false, self)) {
                Task::step.set(ctx, mode, 0x500);
                TimeTrialMode::position.set(ctx, mode, TimeTrialMode::position.get(ctx, mode) + 1);
            }
            break;
        case 0x700:
            time_trial_battle(ctx, mode, self);
            again = true;
            break;
        case 0x702:
            play_mode_battle_copy(ctx, mode);
            break;
        case 0x703:
            if (play_mode_battle_release(ctx, mode, self)) time_trial_result(ctx, mode, self);
            break;
        case 0x800: {
            Frame f(ctx, 0x10);
            u32 rec = f.at(0);
            // The ranking entry is the total time followed by the character. Ranks 0 to 4 are
            // inserted; a higher one is only reported. The rank is kept in the mode because step
            // 0x802 needs it after this frame is gone.
            st_f(ctx, rec, TimeTrialMode::total_time.get(ctx, mode));
            st<s32>(ctx, rec + 4, PlayMode::character.get(ctx, mode));
            s32 rank = (s32)call(ctx, func_002DA440, self, (u32)time_trial_ranking, rec);
            TimeTrialMode::rank.set(ctx, mode, rank);
            if (rank < 5) call(ctx, func_002DA2A0, self, (u32)time_trial_ranking, (u32)rank, rec);
            play_mode_first_result(ctx, mode, time_trial_mode_code, (u32)rank, (u32)TimeTrialMode::won.get(ctx, mode),
                                   TimeTrialMode::total_time.get(ctx, mode), self);
            again = true;
            break;
        }
        case 0x801:
        case 0x803:
        case 0x901:
            // Shared wait for three child tasks: 0x801 leads to the second result, 0x803 to the
            // closing task and 0x901 back to the select.
            if (play_mode_child_ended(ctx, mode)) {
                u16 step = Task::step.get(ctx, mode);
                play_mode_release_child(ctx, mode, self);
                Task::step.set(ctx, mode, step == 0x801 ? 0x802 : step == 0x803 ? 0x900 : 0x200);
            }
            break;
        case 0x802: {
            play_mode_second_result(ctx, mode, time_trial_mode_code, (u32)TimeTrialMode::rank.get(ctx, mode), self);
            again = true;
            break;
        }
        case 0x900:
            play_mode_closing_start(ctx, mode, self);
            break;
        case 0xFF00:
            call(ctx, func_00100430, self, TimeTrialMode::array.get(ctx, mode));
            TimeTrialMode::array.set(ctx, mode, 0);
            call(ctx, func_00139AB0, self, mode);
            Task::step.set(ctx, mode, 0xFF01);
            break;
        // Steps without a case do nothing; 0xFF01, set once the mode has ended, rests here.
        default:
            break;
        }
    }
}

GUEST_FUNCTION_EU(0x00326470, 0x80, func_00326470) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    static constexpr u32 vt[3] = {TimeTrialMode::vt_main, TimeTrialMode::vt_items, TimeTrialMode::vt_links};
    ret(ctx, play_mode_destroy(ctx, mode, flags, vt, self));
}
// Entered with a pointer 4 bytes into the object. It restores the object's start and jumps, so the
// flags argument reaches the destructor unchanged.
GUEST_FUNCTION_EU(0x00327050, 0x10, func_00327050) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00326470);
}
// The same adjustment for a pointer 24 bytes into the object.
GUEST_FUNCTION_EU(0x00327060, 0x10, func_00327060) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00326470);
}
GUEST_FUNCTION_EU(0x003264F0, 0x10, func_003264F0) { ret(ctx, time_trial_data); }
GUEST_FUNCTION_EU(0x00326500, 0x10, func_00326500) {}

}  // namespace guest
