// The long run: one kvoran, by presses alone from the title's prompt, through every mode of the
// title's drum in turn (the stage run, the ladder, survival, the time trial, the collection, the
// options and the versus), each played to its end and back to the title, whose drum opens again at
// once at the entry just played; the heap as each title found it, but for the room that the scene
// root's child array keeps once grown.
#include <tuple>

#include "tests/roads/boot_run.h"

using namespace boot_run;

namespace {

// The drum turned from entry `from` to entry `to` (the drum does not wrap: DOWN turns it on, UP
// back), one press k_player_turn_every blanks apart from `at`, each held as the player's road's;
// then CROSS confirms the entry 100 blanks after the last turn, with a spare 60 blanks later
// which the drum's closing does not read. The confirmation's blank is drum_confirm_at().
constexpr unsigned drum_confirm_at(unsigned from, unsigned to, unsigned at) {
    return at + k_player_turn_every * (from > to ? from - to : to - from) + 100;
}
std::string drum_presses(unsigned from, unsigned to, unsigned at) {
    std::string script;
    for (unsigned k = 0; k < (from > to ? from - to : to - from); ++k)
        script += press_at(at + k_player_turn_every * k, from > to ? "UP" : "DOWN");
    const unsigned confirm = drum_confirm_at(from, to, at);
    return script + press_at(confirm, "CROSS") + press_at(confirm + 60, "CROSS");
}

// A fight without confirmations: every 96 blanks a RIGHT of 20 walks side 0's fighter to the
// computer's, then three SQUAREs strike (and close the winner's result display).
std::string fight_presses(unsigned from, unsigned to) {
    std::string script;
    for (unsigned v = from; v < to; v += 96) {
        script += press_at(v, "RIGHT", 20);
        for (unsigned k : {36u, 60u, 84u}) script += press_at(v + k, "SQUARE", 6);
    }
    return script;
}

// A play mode's record after its last battle, each screen waiting for its press, so that a press
// that comes after its screen has shown meets the screen it is meant for: CROSS closes the record
// result screen (at `from`) and the ranking screen; the closing save prompt shows a notice for
// each of `notices` new marks, one CROSS each (the notice shows the next at the frame after a
// CROSS, so presses 24 blanks apart each take one); the save answers take yes at its question
// whether to save and at the save flow's question before it creates the save (or writes over the
// one there), whose cursor opens on no; the flow writes the save and the mode's select follows,
// which CIRCLE leaves.
struct RecordTail {
    unsigned from, notices;
    constexpr unsigned ranking_at() const { return from + 400; }
    constexpr unsigned notices_from() const { return from + 800; }
    constexpr unsigned save_at() const { return notices_from() + 24 * notices + 400; }
    constexpr unsigned leave_at() const { return save_at() + 1350; }
    constexpr unsigned over_at() const { return leave_at() + 100; }
    std::string presses() const {
        std::string script = press_at(from, "CROSS") + press_at(ranking_at(), "CROSS");
        for (unsigned k = 0; k < notices; ++k) script += press_at(notices_from() + 24 * k, "CROSS", 5);
        return script + save_answers(save_at()) + press_at(leave_at(), "CIRCLE");
    }
};

// The notices that the unlock flags' new marks (bit 3) make at a shot: one for each marked entry
// below 62, one for each of the three groups above (62 to 166, 167 to 174, 175 on) with a marked
// entry, whose marks go together.
unsigned notices_at(const RamDump& ram) {
    unsigned notices = 0;
    bool group[3] = {};
    for (uint32_t e = 0; e < 214; ++e) {
        if ((ram.u32_at(0x00539C30 + e, 1) & 0x08) == 0) continue;
        if (e < 62) ++notices;
        else group[e <= 166 ? 0 : e <= 174 ? 1 : 2] = true;
    }
    return notices + group[0] + group[1] + group[2];
}

// ---- The road's blanks ----
//
// Each mode's presses start some 700 blanks after its title comes back. A mode's screens wait for
// their presses, so that a press later than needed costs only time; a press that comes earlier than
// its screen is lost.

// The stage run (entry 0): the player's road confirms the drum at the story; CROSS answers the
// opening choice with a run at level 0; the player does not fight, the battle is lost on its
// time-out (3,616 blanks of fight from blank 2467) and its continue prompt (taking presses from its
// choosing step at 6222) is answered with DOWN and CROSS: "no" ends the run after the prompt's
// closing, some 600 blanks.
constexpr unsigned k_stage_choice_from = 2300, k_stage_choice_to = 3200, k_stage_no_at = 7300;
// The ladder (entry 2): the drum turned two entries on; CROSS every second through its select and
// its first pre-battle screen; the fight (some 1,000 blanks after the confirmation) drawn on its
// time-out; the continue prompt (taking presses some 4,760 blanks after the confirmation) refused
// with DOWN and CROSS; the ladder ends.
constexpr unsigned k_ladder_turn = 8700;
constexpr unsigned k_ladder_confirm = drum_confirm_at(0, 2, k_ladder_turn), k_ladder_no_at = k_ladder_confirm + 5300;
// Survival (entry 3): CROSS through its select; the first fight (some 1,000 blanks after the
// confirmation) drawn on its time-out ends the run with no win; its record (some 4,720 after the
// confirmation) and its closing save prompt, whose notices show every entry KVORAN_UNLOCK_ALL
// marked new.
constexpr unsigned k_survival_turn = k_ladder_no_at + 1400;
constexpr unsigned k_survival_confirm = drum_confirm_at(2, 3, k_survival_turn);
constexpr unsigned k_unlock_all_notices = 56;
constexpr RecordTail k_survival_tail = {k_survival_confirm + 5400, k_unlock_all_notices};
// The time trial (entry 4): CROSS, RIGHT and SQUARE through its select, its pre-battle screens and
// scenes (its battle at position 11 some 3,220 blanks after the confirmation); then RIGHT and
// SQUARE alone through the battle, won by a knock-out, and its result display; its record, whose
// closing save prompt has no notice left.
constexpr unsigned k_time_trial_turn = k_survival_tail.over_at() + 700;
constexpr unsigned k_time_trial_confirm = drum_confirm_at(3, 4, k_time_trial_turn);
constexpr unsigned k_time_trial_fight = k_time_trial_confirm + 3220;
constexpr unsigned k_time_trial_crosses_to = k_time_trial_fight + 600;
constexpr RecordTail k_time_trial_tail = {k_time_trial_fight + 2400, 0};
// The collection (entry 5): its menu (up some 350 blanks after the confirmation), which CIRCLE leaves.
constexpr unsigned k_collection_turn = k_time_trial_tail.over_at() + 700;
constexpr unsigned k_collection_confirm = drum_confirm_at(4, 5, k_collection_turn), k_collection_leave = k_collection_confirm + 1100;
// The options (entry 6): the main list (up 277 blanks after the confirmation), which CIRCLE
// cancels.
constexpr unsigned k_options_turn = k_collection_leave + 700;
constexpr unsigned k_options_confirm = drum_confirm_at(5, 6, k_options_turn), k_options_leave = k_options_confirm + 1200;
// The versus (entry 1): the drum turned five entries back; the trip's first CROSS confirms it, the
// next ones the select's choices; the fight won by a knock-out; the post-match menu's third item
// leads back to the title.
constexpr unsigned k_versus_turn = k_options_leave + 800;
constexpr unsigned k_versus_confirm = drum_confirm_at(6, 1, k_versus_turn);
constexpr Trip k_versus_trip = {k_versus_confirm, k_versus_confirm + 1700, k_versus_confirm + 3400};
constexpr unsigned k_long_run_blanks = k_versus_trip.answer_at + 700;

std::string long_run_presses() {
    std::string script = player_presses_to_entry(0);
    for (unsigned v = k_stage_choice_from; v < k_stage_choice_to; v += 60) script += press_at(v, "CROSS");
    script += press_at(k_stage_no_at, "DOWN");
    for (unsigned v = k_stage_no_at + 40; v <= k_stage_no_at + 160; v += 60) script += press_at(v, "CROSS");

    script += drum_presses(0, 2, k_ladder_turn);
    for (unsigned v = k_ladder_confirm + 400; v < k_ladder_confirm + 1900; v += 60) script += press_at(v, "CROSS");
    script += press_at(k_ladder_no_at, "DOWN");
    for (unsigned v = k_ladder_no_at + 40; v <= k_ladder_no_at + 160; v += 60) script += press_at(v, "CROSS");

    script += drum_presses(2, 3, k_survival_turn);
    for (unsigned v = k_survival_confirm + 400; v < k_survival_confirm + 900; v += 60) script += press_at(v, "CROSS");
    script += k_survival_tail.presses();

    script += drum_presses(3, 4, k_time_trial_turn);
    // (CROSS alone in the select, where RIGHT would move the cursor off the first character)
    for (unsigned v = k_time_trial_confirm + 400; v < k_time_trial_confirm + 900; v += 60) script += press_at(v, "CROSS");
    script += fight_and_confirm_presses(k_time_trial_confirm + 900, k_time_trial_crosses_to);
    script += fight_presses(k_time_trial_crosses_to, k_time_trial_fight + 2000);
    script += k_time_trial_tail.presses();

    script += drum_presses(4, 5, k_collection_turn) + press_at(k_collection_leave, "CIRCLE");
    script += drum_presses(5, 6, k_options_turn) + press_at(k_options_leave, "CIRCLE");
    // The versus: the drum turned back, then the trip, whose first CROSS is the confirmation.
    for (unsigned k = 0; k < 5; ++k) script += press_at(k_versus_turn + k_player_turn_every * k, "UP");
    return script + trip_presses(k_versus_trip);
}

// The modes in their turn: the top-level flow's case entry that starts each, then milestones of its
// own play up to its end, each a function the run first runs in that mode.
struct Mode {
    const char* name;
    std::vector<std::string> play;  // from the case entry to the mode's end
};
const std::vector<Mode> k_modes = {
    {"the stage run",
     {// the case, the stage flow and its opening choice; the battle built from the match record
      "func_0013D450+0x170", "func_002BE230", "func_003673B0", "func_002FA470", "func_002F2BA0",
      // the continue prompt after the lost round, its choosing, its closing, its answer read; the
      // stage flow's end
      "func_00362F20", "func_00361C00", "func_003616D0", "func_00362CA0", "func_002BDE60"}},
    {"the ladder",
     {// the case, the ladder task, its preparation, its pre-battle screen; the ladder's end
      "func_0013D450+0x314", "func_003247E0", "func_003246E0", "func_0035FDE0", "func_003240C0"}},
    {"survival",
     {// the case and its handler, the mode, its opponent; the run's record, the record result
      // screen, the ranking screen, the closing save prompt and its notice; the save flow and its
      // files' bytes; the mode's destructor once its select is left
      "func_0013D450+0x3e0", "func_0013C580", "func_003258F0", "func_003257C0", "func_002DA610", "func_0035FD00",
      "func_0035DA80", "func_00366270", "func_003659C0", "func_002D8330", "func_002D9610", "func_00325640"}},
    {"the time trial",
     {// the case and the mode; in its battle a strike, the knock-out, the winner's result display;
      // the run's place in the time ranking, its record result screen's time display; the mode's
      // destructor once its select is left
      "func_0013D450+0x3f0", "func_00326510", "func_002E9D90", "func_002E6290", "func_0032A210", "func_002DA440",
      "func_002DA2A0", "func_0035EA70", "func_00326470"}},
    {"the collection",
     {// the case, the collection task and its first step, its resources' load and tables; the task's end
      "func_0013D450+0x4b4", "func_002D2960", "func_002CFD30", "func_002D2D90", "func_002D2A00", "func_002CF360"}},
    {"the options",
     {// the case, the options menu, its main page; its leave
      "func_0013D450+0x548", "func_002C5080", "func_002CB3F0", "func_002C4D40", "func_002C5000"}},
    {"the versus",
     {// the case, the battle loop; the post-match menu, the battle's teardown after its answer; the
      // battle loop's end
      "func_0013D450+0x22c", "func_001F04B0", "func_003104D0", "func_002EF270", "func_001F0410"}},
};

// The class tables the road meets: the title scene, the stage flow, the three play modes, the
// record result screen and the continue prompt of a lost battle.
constexpr uint32_t k_title_table = 0x004D9E20, k_stage_flow_table = 0x004DBFF0, k_ladder_table = 0x004DE760,
                   k_survival_table = 0x004DE7B0, k_time_trial_table = 0x004DE800, k_record_screen_table = 0x004E00A0,
                   k_continue_prompt_table = 0x004E0210;

// What a shot holds of the flow and of a play mode it runs: the flow's state and its child's class
// and step, the child's child's class, the last menu result (the drum's entry last confirmed).
struct LongRunAtShot {
    bool read = false;
    int state = -1, last_menu_result = -1;
    uint32_t child_table = 0, grandchild_table = 0;
    unsigned child_step = 0;
};
LongRunAtShot long_run_at_shot(const RamDump& ram) {
    LongRunAtShot r;
    const uint32_t flow = ram.whole() ? flow_task_at(ram) : 0;
    if (flow == 0) return r;
    r.read = true;
    r.state = (int32_t)ram.u32_at(flow + 60);
    r.last_menu_result = (int16_t)ram.u32_at(0x004FFC64, 2);
    const uint32_t child = ram.u32_at(flow + 64), grandchild = child ? ram.u32_at(child + 60) : 0;
    r.child_table = child ? ram.u32_at(child + 56) : 0;
    r.child_step = child ? ram.u32_at(child, 2) : 0;
    r.grandchild_table = grandchild ? ram.u32_at(grandchild + 56) : 0;
    return r;
}

// The continue prompt of a lost battle at its choosing step (the BattleState's +700), the round's
// winner and its time-out byte.
void expect_the_continue_prompt_waits(const RamDump& ram, int winner, unsigned blank) {
    const uint32_t battle = ram.u32_at(0x0050023C), prompt = battle ? ram.u32_at(battle + 700) : 0;
    ASSERT_NE(prompt, 0u) << "no continue prompt at " << blank;
    printf("at %u: the continue prompt's class %08X at its step %u; the round's winner %d, time-out %u\n", blank,
           ram.u32_at(prompt + 56), ram.u32_at(prompt, 2), (int16_t)ram.u32_at(battle + 1896, 2), ram.u32_at(battle + 1893, 1));
    EXPECT_EQ(ram.u32_at(prompt + 56), k_continue_prompt_table) << blank;
    EXPECT_EQ(ram.u32_at(prompt, 2), 2u) << blank;
    EXPECT_EQ((int16_t)ram.u32_at(battle + 1896, 2), winner) << blank;
    EXPECT_EQ(ram.u32_at(battle + 1893, 1), 1u) << blank;
}

// The modes' turns of the drum: the blank before each, where the title of the mode before is shown
// with its drum at that mode's entry.
struct Turn {
    unsigned at, entry_before;
};
constexpr Turn k_turns[6] = {{k_ladder_turn, 0},     {k_survival_turn, 2}, {k_time_trial_turn, 3},
                             {k_collection_turn, 4}, {k_options_turn, 5},  {k_versus_turn, 6}};

// One kvoran from entry through the seven modes of the drum, by presses alone, KVORAN_UNLOCK_ALL=1
// opening every entry: the stage run's battle lost on its time-out and its continue prompt refused;
// the ladder's first battle drawn on its time-out and its continue prompt refused; survival's first
// fight drawn on its time-out, its record, its ranking, its closing save prompt with the notices of
// every entry the unlock-all marked new, its save, and its select left; the time trial's table run
// to its battle won by a knock-out, its record, ranking and save, and its select left; the
// collection's menu and the options' main list, each left at once; the versus fought to a knock-out
// and its post-match menu answered with the title. Each mode's case of the top-level flow runs in
// turn with its own play and its end; between two modes the title, whose drum opens at once at the
// entry just played. The heap holds as many blocks at every title after the first, and from the
// title where the scene root's child array has the room it keeps, the same free bytes. (The first
// title, the prompt's, found the heap as the start-up and the movie left it: its free blocks are
// laid out otherwise.)
TEST_F(Boot, OneRunPlaysEveryModeInTurnBackToTheTitleWithTheHeapAsEachTitleFoundIt) {
    const unsigned stage_prompt = k_stage_no_at - 20, ladder_prompt = k_ladder_no_at - 20;
    const unsigned survival_record = k_survival_tail.from - 20, survival_saved = k_survival_tail.leave_at() - 20;
    const unsigned time_trial_record = k_time_trial_tail.from - 20, time_trial_saved = k_time_trial_tail.leave_at() - 20;
    std::vector<unsigned> shots = {stage_prompt, ladder_prompt, survival_record, survival_saved, time_trial_record, time_trial_saved};
    for (const Turn& t : k_turns) shots.push_back(t.at - 50);
    std::sort(shots.begin(), shots.end());
    std::string earlier;
    for (unsigned v : shots) earlier += std::to_string(v) + ",";
    const BootRun r = run(k_long_run_blanks, "--press " + long_run_presses(), 0,
                          "KVORAN_UNLOCK_ALL=1 KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=237340", earlier);
    const std::vector<Traced> trace = checked_trace(r, k_long_run_blanks);
    expect_the_drum_ready(trace, player_entry_confirm_at(0));

    // Each mode's case and play in turn on the engine thread, and the title after it: a heap line
    // of the title's load after the mode's end and before the next mode's case.
    const int engine = thread_of(trace, "func_002A7900");
    std::vector<std::string> want;
    for (const Mode& m : k_modes) want.insert(want.end(), m.play.begin(), m.play.end());
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    const auto titles = tagged(r.output, "heap");
    for (const auto& [v, text] : titles) printf("the title at vertical blank %u: %s\n", v, text.c_str());
    ASSERT_EQ(titles.size(), k_modes.size() + 1) << from_fatal(r.output);
    for (size_t k = 0; k < k_modes.size(); ++k) {
        const Mode& m = k_modes[k];
        printf("%s: its case at vertical blank %u, its end at %u, the title again at %u\n", m.name, blank_of(trace, m.play.front()),
               blank_of(trace, m.play.back()), titles[k + 1].first);
        EXPECT_GT(titles[k + 1].first, blank_of(trace, m.play.back())) << m.name;
        if (k + 1 < k_modes.size()) {
            EXPECT_LT(titles[k + 1].first, blank_of(trace, k_modes[k + 1].play.front())) << m.name;
        }
    }
    // Before each turn of the drum: the title, its drum at the entry just played; and the room of
    // the scene root's child array then, as at the title's heap line (the title hangs a few nodes).
    std::vector<unsigned> room;
    for (const Turn& t : k_turns) {
        const std::string dump = take_ram(t.at - 50);
        const LongRunAtShot s = long_run_at_shot(RamDump{dump});
        ASSERT_TRUE(s.read) << t.at - 50;
        EXPECT_EQ(s.state, 7) << t.at - 50;
        EXPECT_EQ(s.child_table, k_title_table) << t.at - 50;
        EXPECT_EQ(s.last_menu_result, (int)t.entry_before) << t.at - 50;
        room.push_back(scene_root_room(RamDump{dump}));
    }
    const std::string last = take_ram(k_long_run_blanks);
    room.push_back(scene_root_room(RamDump{last}));
    // The heap at every title after the first holds as many blocks in use. What the game keeps on
    // purpose is the room of the scene root's child array: it grows in the mode that first hangs
    // more nodes under the root than it has room for (16 entries at the start, 192 after the
    // ladder's visit, 208 after survival's) and keeps it for the rest of the run, its entries moved
    // each time to a new block (the ladder's lies in the middle of the heap, whose free space then
    // lies in more blocks). From the first title where the array has the room it keeps, the heap's
    // free bytes are the same at every title.
    printf("the scene root's child array's room at each title after the first:");
    for (unsigned n : room) printf(" %u", n);
    printf("\n");
    EXPECT_EQ(room[0], 16u) << "the scene root's child array after the stage run";
    size_t kept = 0;
    while (kept + 1 < room.size() && room[kept] != room.back()) ++kept;
    EXPECT_EQ(kept, 2u) << "the scene root's child array's room kept from survival's title on";
    // The room at the title's shot is the room at its heap line: the title hangs a few nodes.
    std::vector<heap_check::HeapAt> points;
    for (size_t k = 1; k < titles.size(); ++k)
        points.push_back(heap_check::heap_at(std::string("the title after ") + k_modes[k - 1].name, titles[k].second,
                                             room[k - 1], room[k - 1]));
    EXPECT_EQ(heap_check::expect_the_heap_as_first_found(points), kept);
    // The continue prompts of the stage run's battle (lost: the computer the winner) and of the
    // ladder's (drawn: no winner), each waiting at its choosing step before the DOWN that refuses it.
    {
        const std::string dump = take_ram(stage_prompt);
        const LongRunAtShot s = long_run_at_shot(RamDump{dump});
        EXPECT_EQ(s.state, 11);
        EXPECT_EQ(s.child_table, k_stage_flow_table);
        expect_the_continue_prompt_waits(RamDump{dump}, 1, stage_prompt);
    }
    {
        const std::string dump = take_ram(ladder_prompt);
        const LongRunAtShot s = long_run_at_shot(RamDump{dump});
        EXPECT_EQ(s.state, 13);
        EXPECT_EQ(s.child_table, k_ladder_table);
        expect_the_continue_prompt_waits(RamDump{dump}, -1, ladder_prompt);
    }
    // Survival and the time trial at their record result screen (the mode's step 0x801), then, once
    // saved, back at their select (step 0x201) with the card's data file the save image: survival's
    // record of no win takes no place in its ranking (the defaults stay); survival's notices took
    // every new mark, the time trial's total time took the first place of the time ranking.
    const std::string card = dir_ + "/data/kvoran/memcard1/BESLES-90817ASTREON/BESLES-90817ASTREON";
    for (const auto& [record, saved, state, table] :
         {std::tuple{survival_record, survival_saved, 14, k_survival_table},
          std::tuple{time_trial_record, time_trial_saved, 15, k_time_trial_table}}) {
        const std::string at_record = take_ram(record), at_saved = take_ram(saved);
        const RamDump before{at_record}, after{at_saved};
        const LongRunAtShot b = long_run_at_shot(before), a = long_run_at_shot(after);
        printf("at %u: the flow's state %d, the mode %08X at its step %X, its child %08X; %u notices\n", record, b.state,
               b.child_table, b.child_step, b.grandchild_table, notices_at(before));
        printf("at %u: the flow's state %d, the mode %08X at its step %X; %u notices\n", saved, a.state, a.child_table, a.child_step,
               notices_at(after));
        EXPECT_EQ(b.state, state) << record;
        EXPECT_EQ(b.child_table, table) << record;
        EXPECT_EQ(b.child_step, 0x801u) << record;
        EXPECT_EQ(b.grandchild_table, k_record_screen_table) << record;
        EXPECT_EQ(notices_at(before), state == 14 ? k_unlock_all_notices : 0u) << record;
        EXPECT_EQ(a.state, state) << saved;
        EXPECT_EQ(a.child_table, table) << saved;
        EXPECT_EQ(a.child_step, 0x201u) << saved;
        EXPECT_EQ(notices_at(after), 0u) << saved;
        if (state == 14) {
            for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(after.u32_at(0x00539D74 + 8 * k), 8u - 2 * k) << k;
        } else {
            const float total = after.f32_at(0x00539D9C);
            printf("the time trial's total time %.9g\n", total);
            EXPECT_EQ(total, 774.0f);
            EXPECT_EQ(boot_trace::read_file(card), at_saved.substr(0x00539C20, 3496)) << "the card's data file";
        }
    }
    // At the end: the title after the versus, its drum at the versus.
    const LongRunAtShot end = long_run_at_shot(RamDump{last});
    EXPECT_EQ(end.state, 7);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.last_menu_result, 1);
}

}  // namespace
