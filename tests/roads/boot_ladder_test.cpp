// The title's ladder, survival and time trial (drum entries 2, 3 and 4) as a player plays them:
// the port executable on the one disc, from the title's prompt by presses alone, each mode through
// its select, its pre-battle screens, its battles won by knock-outs (or lost by a player who does
// not fight), its notices, results, rankings and closing save prompt, back to the title; each
// opened by KVORAN_UNLOCK_ALL, and the ladder by a save that holds its unlock flag too, its clear's
// unlocks saved to the card, which opens survival and the time trial to a later run.
#include "tests/roads/boot_run.h"

using namespace boot_run;

namespace {

// The drum's entries of the three modes, and the flow's states and case entries they lead to.
constexpr unsigned k_ladder_entry = 2, k_survival_entry = 3, k_time_trial_entry = 4;

// The play modes' classes (their main class table at +56).
constexpr uint32_t k_ladder_class = 0x004DE760, k_survival_class = 0x004DE7B0, k_time_trial_class = 0x004DE800;
constexpr uint32_t k_notice_class = 0x004E03F0, k_pre_battle_class = 0x004E0110, k_closing_class = 0x004E0490;

// The card's save as the game writes it: its folder, the data file (the save image) and the image's
// place in guest memory.
constexpr const char* k_save_folder = "BESLES-90817ASTREON";
constexpr uint32_t k_save_image = 0x00539C20, k_save_image_size = 3496, k_unlock_flags = 0x00539C30;

// The milestones of the player's road from the title's prompt to the drum menu's confirmation,
// the player's road's own (k_player_road) up to the title's end; on a card that holds a save, the
// save-data state's question runs the load flow where, on an empty card, it releases its save flow.
std::vector<std::string> road_to_the_drum(bool loads_a_save) {
    std::vector<std::string> want;
    for (const std::string& m : k_player_road) {
        want.push_back(loads_a_save && m == "func_002D6E30" ? "func_002D7490" : m);
        if (m == "func_002363A0") break;
    }
    return want;
}

// What a shot's RAM holds of a play mode, the flow's child: its class and step, its child (the
// select, a pre-battle screen, a notice, the closing task), the player's character, the battles
// won, the position in its table and its total time; and of the battle it runs, the match kind,
// both sides' characters, the opponent's strength, the stage and the time limit.
struct ModeAtShot {
    bool read = false, mode = false, battle = false;
    int flow_state = 0;
    uint32_t table = 0, child = 0, child_table = 0;
    unsigned step = 0;
    int character = 0, won = 0, position = 0;
    float total = 0;
    unsigned kind = 0, player = 0, opponent = 0, stage = 0, limit = 0, battle_step = 0;
    float strength = 0;
};
ModeAtShot mode_at_shot(const std::string& dump, uint32_t position_offset = 140) {
    ModeAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    r.read = true;
    const uint32_t flow = flow_task_at(ram);
    if (flow == 0) return r;
    r.flow_state = (int32_t)ram.u32_at(flow + 60);
    const uint32_t m = ram.u32_at(flow + 64);
    if (m == 0) return r;
    r.table = ram.u32_at(m + 56);
    r.mode = r.table == k_ladder_class || r.table == k_survival_class || r.table == k_time_trial_class;
    if (!r.mode) return r;
    r.step = ram.u32_at(m, 2);
    r.child = ram.u32_at(m + 60);
    r.child_table = r.child ? ram.u32_at(r.child + 56) : 0;
    r.character = (int32_t)ram.u32_at(m + 108);
    r.won = (int32_t)ram.u32_at(m + 128);
    r.position = (int32_t)ram.u32_at(m + position_offset);
    r.total = ram.f32_at(m + 132);
    const uint32_t b = ram.u32_at(m + 64);
    if (b == 0) return r;
    r.battle = true;
    r.battle_step = ram.u32_at(b, 2);
    r.kind = ram.u32_at(b + 728, 2);
    r.player = ram.u32_at(b + 732, 2);
    r.opponent = ram.u32_at(b + 784, 2);
    r.strength = ram.f32_at(b + 784 + 48);
    r.stage = ram.u32_at(b + 844, 2);
    r.limit = ram.u32_at(b + 846, 2);
    return r;
}

// The ladder's table as a shot's RAM holds it (the preparation writes into it): each position's
// kind, opponent and stage.
struct LadderRecordAt {
    unsigned kind, opponent, stage;
};
std::vector<LadderRecordAt> ladder_at_shot(const std::string& dump, uint32_t table, unsigned count) {
    const RamDump ram{dump};
    std::vector<LadderRecordAt> r;
    for (unsigned i = 0; i < count; ++i)
        r.push_back({ram.u32_at(table + 8 * i, 1), ram.u32_at(table + 8 * i + 4, 2), ram.u32_at(table + 8 * i + 6, 2)});
    return r;
}

// Shots every `every` blanks from `from` up to `end` (the last one at `end`): the earlier ones as
// run() takes them, and their blanks.
struct Shots {
    std::vector<unsigned> blanks;
    std::string earlier;
};
Shots shots_every(unsigned from, unsigned every, unsigned end) {
    Shots s;
    for (unsigned v = from; v < end; v += every) {
        s.blanks.push_back(v);
        s.earlier += std::to_string(v) + ",";
    }
    s.blanks.push_back(end);
    return s;
}

// The save's data file on the card of a run's folder.
std::string card_data(const std::string& dir) {
    return boot_trace::read_file(dir + "/data/kvoran/memcard1/" + k_save_folder + "/" + k_save_folder);
}

// A play mode's road: the player's presses to the mode's drum entry, CROSS every second through its
// select and first screens up to `select_to`, then the road's own presses; the run to `end` with
// KVORAN_UNLOCK_ALL (which opens the entry; without `unlock_all`, a save on the card must), the
// title's heap lines and a RAM shot every 600 blanks from 3000 (`shots` adds shots of its own).
// The run's exit, the absence of a fatal dump and the milestones, after the player's road to the
// drum, in the order the engine thread first ran them.
class PlayModeRoad : public Boot {
protected:
    struct Road {
        BootRun run;
        std::vector<Traced> trace;
        std::vector<unsigned> shots;
    };
    Road play(unsigned entry, unsigned select_to, const std::string& more, unsigned end, const std::vector<std::string>& milestones,
              std::vector<unsigned> shots = {}, bool unlock_all = true) {
        std::string presses = player_presses_to_entry(entry);
        for (unsigned v = player_entry_confirm_at(entry) + 400; v + 100 < select_to; v += 60) presses += press_at(v, "CROSS");
        Road road;
        for (unsigned v : shots_every(3000, 600, end).blanks) shots.push_back(v);
        std::sort(shots.begin(), shots.end());
        shots.erase(std::unique(shots.begin(), shots.end()), shots.end());
        road.shots = shots;
        std::string earlier;
        for (size_t k = 0; k + 1 < shots.size(); ++k) earlier += std::to_string(shots[k]) + ",";
        road.run = run(shots.back(), "--press " + presses + more, 0,
                       std::string(unlock_all ? "KVORAN_UNLOCK_ALL=1 " : "") + "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=237340", earlier);
        road.trace = checked_trace(road.run, end);
        expect_the_drum_ready(road.trace, entry ? k_player_down_at : player_entry_confirm_at(0));
        std::vector<std::string> want = road_to_the_drum(!unlock_all);
        want.insert(want.end(), milestones.begin(), milestones.end());
        const size_t at = in_order(road.trace, thread_of(road.trace, "func_002A7900"), want);
        EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(road.run.output);
        return road;
    }
    // The RAM of the road's first shot after the blank (taking it), or "" when none is.
    std::string first_shot_after(Road& road, unsigned blank) {
        for (unsigned v : road.shots)
            if (v > blank) return take_ram(v);
        return "";
    }
    // The shots up to the blank, each taken and handed to `look` with its blank; the others are
    // left for first_shot_after().
    template <class Look>
    void shots_until(Road& road, unsigned blank, Look look) {
        for (unsigned v : road.shots)
            if (v <= blank) look(v, take_ram(v));
    }
};

// ---- The ladder: a win at position 11 with its clear and the save ----

// The ladder's road on the disc as written, KVORAN_UNLOCK_ALL=1 opening its entry: the player's
// presses reach the title's drum menu and turn it two entries, to the ladder; CROSS confirms it
// (the title ends with the result 2, the selection state goes to state 13, whose case builds the
// LadderMode) and confirms the select's first character, 0, the one fighter of the disc that
// strikes. The ladder prepares its table (the opponents and stages of positions 0 to 10 drawn from
// the open characters and stages: every character is open, none is the player's or 15 to 17, no
// stage is 5) and walks it: before each of positions 0 to 11 the pre-battle screen (the character
// list with its picture task, its art, the portrait and its sound bank), which CROSS closes; at
// position 0 a battle (match kind 2, the drawn opponent at strength 0.0) won by side 0's knock-out;
// at position 1 the notice of every entry the unlock-all carries the new mark for, one message a
// CROSS; positions 2 to 10 notices that pass at once; at position 11 the clear's battle against
// character 2 at strength 0.0625 (its second battle), won again: the clear unlocks (the character's
// clear case, then entries 15, 60 and 61); position 12's notice; position 13's closing task, the
// save prompt, whose question CROSS answers with yes: the card flow checks the card, asks before it
// creates the save (its cursor on no: UP and CROSS, yes) and writes it; the end record ends the
// ladder and the flow is back at the title. The card's data file is the save image of the game's
// memory. (The unlock-all sets every flag each blank, so the clear's own unlocks show in the road
// of a save below.) The fights' and screens' presses end at k_ladder_presses_to, some 900 blanks
// after the save prompt (at blank 9993), and save_answers() answers the prompt's questions from
// k_ladder_save_at on.
constexpr unsigned k_ladder_win_end = 12600, k_ladder_presses_to = 10900, k_ladder_save_at = 11200, k_ladder_fight_from = 3900;

TEST_F(PlayModeRoad, TheLadderWinsToPosition11WithItsClearAndSavesToTheCard) {
    Road road = play(k_ladder_entry, k_ladder_fight_from,
                     fight_and_confirm_presses(k_ladder_fight_from, k_ladder_presses_to) + save_answers(k_ladder_save_at),
                     k_ladder_win_end,
                     {// state 13, the ladder's case and its task; the draw piles and the select
                      "func_0013C900+0x158", "func_0013D450+0x314", "func_003247E0", "func_001753B0", "func_00178930",
                      "func_00178330", "func_001755E0",
                      // the confirmed select: the ladder's preparation, the pre-battle screen with its picture
                      // task, art holder and portrait, released
                      "func_003246E0", "func_00360E50", "func_00360C60", "func_0035FDE0", "func_00360F30", "func_00360FA0",
                      "func_00360EC0", "func_00360CC0", "func_00361580",
                      // position 0's battle, its fight, a strike, the knock-out, the result display, its release
                      "func_002F9E50", "func_002F2BA0", "func_002E9D90", "func_002E6290", "func_0032A210", "func_002F24D0",
                      // position 1's notice: its stage, text loader and backdrop task, the notice task taking the
                      // marks one by one, released
                      "func_003652F0", "func_00367F10", "func_003681C0", "func_003659C0", "func_002DA6F0", "func_00368590",
                      "func_00365130",
                      // position 11's win: the clear's unlocks; the save prompt, the save flow writing the files,
                      // the prompt's release; the ladder's end
                      "func_00324160", "func_00366270", "func_002D8330", "func_002D9610", "func_00368750", "func_003240C0"});
    expect_the_save_prompt_ready(road.trace, k_ladder_save_at);
    const std::vector<Traced>& trace = road.trace;
    printf("the ladder at vertical blank %u, its first pre-battle screen at %u, the first fight at %u, its knock-out at "
           "%u, the notice at %u, the clear at %u, the save prompt at %u, the save flow at %u, the ladder's end at %u\n",
           blank_of(trace, "func_003247E0"), blank_of(trace, "func_0035FDE0"), blank_of(trace, "func_002F2BA0"),
           blank_of(trace, "func_002E6290"), blank_of(trace, "func_003659C0"), blank_of(trace, "func_00324160"),
           blank_of(trace, "func_00366270"), blank_of(trace, "func_002D8330"), blank_of(trace, "func_003240C0"));

    // The shots: the ladder in its battles of positions 0 and 11, at its notice, and its table as
    // the preparation left it.
    // The shots up to the ladder's end (the title's drum opens again at the ladder, and the presses
    // go on into a second one), and the first after it.
    bool first_battle = false, clear_battle = false, notice = false;
    std::vector<LadderRecordAt> table;
    const unsigned ended = blank_of(trace, "func_003240C0");
    shots_until(road, ended, [&](unsigned v, const std::string& dump) {
        const ModeAtShot m = mode_at_shot(dump);
        if (m.mode && m.table == k_ladder_class && table.empty() && m.step >= 0x500) table = ladder_at_shot(dump, 0x00413A80, 15);
        if (m.battle && m.battle_step == 4) {
            printf("at %u: position %d, won %d, battle step %u, kind %u, characters %u and %u, strength %g, stage %u, "
                   "time limit %u\n",
                   v, m.position, m.won, m.battle_step, m.kind, m.player, m.opponent, m.strength, m.stage, m.limit);
            EXPECT_EQ(m.kind, 2u) << v;
            EXPECT_EQ(m.player, 0u) << v;
            EXPECT_EQ(m.character, 0) << v;
            if (m.position == 0) {
                first_battle = true;
                EXPECT_EQ(m.won, 0) << v;
                EXPECT_EQ(m.strength, 0.0f) << v;
                if (!table.empty()) {
                    EXPECT_EQ(m.opponent, table[0].opponent) << v;
                    EXPECT_EQ(m.stage, table[0].stage) << v;
                }
            } else if (m.position == 11) {
                clear_battle = true;
                EXPECT_EQ(m.won, 1) << v;
                EXPECT_EQ(m.opponent, 2u) << v;
                EXPECT_EQ(m.strength, 0.0625f) << v;
                EXPECT_EQ(m.stage, 0u) << v;
            }
        }
        // (the notice's step has already moved the position on)
        if (m.mode && m.child_table == k_notice_class && m.position == 2) notice = true;
    });
    const std::string after = first_shot_after(road, ended);
    EXPECT_TRUE(first_battle) << "no shot in position 0's fight";
    EXPECT_TRUE(clear_battle) << "no shot in position 11's fight";
    EXPECT_TRUE(notice) << "no shot at position 1's notice";
    ASSERT_TRUE(RamDump{after}.whole()) << "no shot after the ladder's end";
    ASSERT_EQ(table.size(), 15u) << "no shot of the prepared ladder";
    for (unsigned i = 0; i <= 10; ++i) {
        EXPECT_NE(table[i].opponent, 0u) << i;
        EXPECT_TRUE(table[i].opponent < 15 || table[i].opponent > 17) << i;
        EXPECT_LT(table[i].opponent, 44u) << i;
        EXPECT_NE(table[i].stage, 5u) << i;
        EXPECT_LT(table[i].stage, 10u) << i;
    }
    EXPECT_EQ(table[11].opponent, 2u);
    EXPECT_EQ(table[14].kind, 0u);

    // Back at the title after the ladder, which its case released; the card holds the save, its data
    // file the game's save image as the last shot has it (every unlock flag set, the unlock-all's).
    const auto titles = tagged(road.run.output, "heap");
    ASSERT_GE(titles.size(), 2u) << from_fatal(road.run.output);
    EXPECT_GT(titles[1].first, ended);
    const std::string card = dir_ + "/data/kvoran/memcard1/" + k_save_folder + "/";
    const std::string data = boot_trace::read_file(card + k_save_folder);
    ASSERT_EQ(data.size(), k_save_image_size) << card;
    EXPECT_EQ(boot_trace::read_file(card + "icon.sys").size(), 964u);
    const std::vector<uint8_t> icon = road_disc::icon_model();
    EXPECT_EQ(boot_trace::read_file(card + "icon.icn"), std::string(icon.begin(), icon.end()));
    EXPECT_EQ(data, after.substr(k_save_image, k_save_image_size)) << "the card's data file is not the game's save image";
}

// ---- The unlock by save: a save that opens the ladder, the clear's unlocks on the card ----

// The save image with one unlock entry unlocked as the game's unlock does it (bits 0 and 2 and the
// new mark set, bit 1 cleared) and its checksum refreshed.
std::string with_entry_unlocked(std::string image, uint32_t entry) {
    char& flag = image[k_unlock_flags - k_save_image + entry];
    flag = (char)(((uint8_t)flag | 0x0D) & ~0x02);
    return save_checksum_refreshed(image);
}

// The unlock entries (the European table's 214) a shot's RAM holds with their new mark (bit 3),
// which a notice shows.
std::vector<uint32_t> new_marks(const RamDump& ram) {
    std::vector<uint32_t> marked;
    for (uint32_t e = 0; e < 214; ++e)
        if (ram.u32_at(k_unlock_flags + e, 1) & 0x08) marked.push_back(e);
    return marked;
}

// Whether a run's card layer read the save's data file, the whole image.
bool read_the_save(const std::string& output) {
    for (const auto& line : tagged(output, "mc"))
        if (line.second.rfind("read ", 0) == 0 && line.second.find(std::string(k_save_folder) + ": 3496 bytes") != std::string::npos)
            return true;
    return false;
}

// The ladder opened by a save, as a save that holds its unlock flag (59) opens it, without
// KVORAN_UNLOCK_ALL. A first run to the title gives the game's own save image (the defaults the
// start-up wrote, no card holding a save); the test unlocks entry 59 in it as the game's unlock
// does, refreshes its checksum and puts it on the card with the icon files, as a save from an
// earlier session. A second run on that card: the save-data state's load flow reads the save over
// the live image, asking nothing; the drum's set-up opens entry 2 (its cursor
// record's state 3) and leaves 3 and 4 locked (state 2). The player's presses take the ladder to
// its clear as in the road above, against the open characters 1 to 4 (position 1's notice shows the
// ladder's new mark alone): the clear of character 0 unlocks entries 62, 63 and 44, and the ladder
// entries 15, 60 and 61, each with its new mark, which position 12's notice shows and clears; the
// save prompt saves the image to the card, over the save there (the save flow's question before
// it overwrites the save opens on no: UP and CROSS, yes). A third run on that card loads it and finds entries 2
// to 4 open: the drum turned three entries, CROSS starts survival.
// (Its notices show a few marks where the unlock-all's show every entry's: the ladder ends some
// 1700 blanks sooner than the road above.) The fights' and screens' presses end at
// k_saved_ladder_presses_to, well after the save prompt, and save_answers() answers the prompt's
// questions from k_saved_ladder_save_at on.
constexpr unsigned k_saved_ladder_end = 10800, k_saved_ladder_presses_to = 9200, k_saved_ladder_save_at = 9500;

TEST_F(PlayModeRoad, ASaveThatOpensTheLadderLetsItsClearUnlockSurvivalAndTheTimeTrialOnTheCard) {
    const unsigned drum_shot = k_player_down_at - 20;
    const BootRun first = run(drum_shot, "--press " + player_presses_to_select(), 0, "KVORAN_RAM_DUMP=1");
    EXPECT_EQ(first.status, 0) << from_fatal(first.output);
    expect_the_title_waited_for_start(trace_of(first.output));
    const std::string defaults = take_ram(drum_shot);
    ASSERT_TRUE(RamDump{defaults}.whole());
    const std::string saved = with_entry_unlocked(defaults.substr(k_save_image, k_save_image_size), 59);
    for (uint32_t e = 59; e <= 61; ++e) EXPECT_EQ(saved[k_unlock_flags - k_save_image + e] & 1, e == 59 ? 1 : 0) << e;
    put_save_on_card(dir_, saved);

    Road road = play(k_ladder_entry, k_ladder_fight_from,
                     fight_and_confirm_presses(k_ladder_fight_from, k_saved_ladder_presses_to) +
                         save_answers(k_saved_ladder_save_at),
                     k_saved_ladder_end,
                     {// the ladder, its first fight; position 1's notice taking the ladder's mark; the clear's
                      // unlocks, the save prompt, the save flow writing the files, the end
                      "func_0013C900+0x158", "func_0013D450+0x314", "func_003247E0", "func_003246E0", "func_002F2BA0",
                      "func_002E6290", "func_003652F0", "func_003659C0", "func_002DA6F0", "func_00365130", "func_00324160",
                      "func_002DA940", "func_00366270", "func_002D8330", "func_002D9610", "func_003240C0"},
                     {drum_shot}, false);
    expect_the_save_prompt_ready(road.trace, k_saved_ladder_save_at);
    const std::vector<Traced>& trace = road.trace;
    EXPECT_TRUE(read_the_save(road.run.output)) << "the load read no save from the card\n" << road.run.output;
    const unsigned ended = blank_of(trace, "func_003240C0");
    printf("the ladder at vertical blank %u, its first knock-out at %u, the clear at %u, the save flow at %u, the ladder's "
           "end at %u\n",
           blank_of(trace, "func_003247E0"), blank_of(trace, "func_002E6290"), blank_of(trace, "func_00324160"),
           blank_of(trace, "func_002D8330"), ended);
    const std::vector<uint32_t> cleared = {15, 44, 60, 61, 62, 63};
    std::vector<LadderRecordAt> table;
    shots_until(road, ended, [&](unsigned v, const std::string& dump) {
        const RamDump ram{dump};
        ASSERT_TRUE(ram.whole()) << v;
        if (v != drum_shot) {
            const ModeAtShot m = mode_at_shot(dump);
            if (m.mode && m.table == k_ladder_class && table.empty() && m.step >= 0x500) table = ladder_at_shot(dump, 0x00413A80, 15);
            return;
        }
        for (uint32_t e = 59; e <= 61; ++e)
            EXPECT_EQ(ram.u32_at(0x003E8EB0 + 12 * (e - 57)), e == 59 ? 3u : 2u) << "the drum's cursor record " << e - 57;
        EXPECT_EQ(ram.u32_at(k_unlock_flags + 59, 1), (uint32_t)(uint8_t)saved[k_unlock_flags - k_save_image + 59]);
        for (uint32_t e : cleared) EXPECT_EQ(ram.u32_at(k_unlock_flags + e, 1) & 1, 0u) << e;
        EXPECT_EQ(new_marks(ram), std::vector<uint32_t>{59}) << "the entries a notice would show";
    });
    // The opponents drawn from the characters the save opens, 1 to 4 (0 is the player's).
    ASSERT_EQ(table.size(), 15u) << "no shot of the prepared ladder";
    for (unsigned i = 0; i <= 10; ++i) {
        EXPECT_GE(table[i].opponent, 1u) << i;
        EXPECT_LE(table[i].opponent, 4u) << i;
    }
    EXPECT_EQ(table[11].opponent, 2u);
    const std::string after = first_shot_after(road, ended);
    const RamDump at_end{after};
    ASSERT_TRUE(at_end.whole()) << "no shot after the ladder's end";
    for (uint32_t e : cleared) EXPECT_EQ(at_end.u32_at(k_unlock_flags + e, 1) & 0x0F, 0x05u) << "entry " << e << ": unlocked, its mark shown";
    EXPECT_EQ(at_end.u32_at(k_unlock_flags + 59, 1) & 0x0F, 0x05u) << "the ladder's mark, shown at position 1";
    EXPECT_EQ(new_marks(at_end), std::vector<uint32_t>{}) << "a mark no notice showed";
    const std::string data = card_data(dir_);
    EXPECT_EQ(data, after.substr(k_save_image, k_save_image_size)) << "the card's data file is not the game's save image";

    // The third run: the load, the drum's entries 2 to 4 open, survival started.
    const unsigned third_end = k_player_select_from + 600;
    const BootRun third = run(third_end, "--press " + player_presses_to_entry(k_survival_entry), 0, "KVORAN_RAM_DUMP=1",
                              std::to_string(drum_shot) + ",");
    const std::vector<Traced> loaded = checked_trace(third, third_end);
    EXPECT_TRUE(read_the_save(third.output)) << "the load read no save from the card\n" << third.output;
    const std::vector<std::string> want = {"func_0013D450+0x110", "func_002D7490", "func_0013D450+0x140", "func_00235B80",
                                           "func_0013C900+0x168", "func_0013D450+0x3e0", "func_003258F0"};
    const size_t found = in_order(loaded, thread_of(loaded, "func_002A7900"), want);
    EXPECT_EQ(found, want.size()) << (found < want.size() ? want[found] : "") << "\n" << from_fatal(third.output);
    const RamDump at_drum{take_ram(drum_shot)};
    ASSERT_TRUE(at_drum.whole());
    for (uint32_t e = 59; e <= 61; ++e) {
        EXPECT_EQ(at_drum.u32_at(k_unlock_flags + e, 1), (uint32_t)(uint8_t)data[k_unlock_flags - k_save_image + e]) << e;
        EXPECT_EQ(at_drum.u32_at(0x003E8EB0 + 12 * (e - 57)), 3u) << "the drum's cursor record " << e - 57;
    }
    const ModeAtShot m = mode_at_shot(take_ram(third_end));
    EXPECT_EQ(m.flow_state, 14);
    EXPECT_EQ(m.table, k_survival_class);
}

// A ranking table of five {value, character} records in a shot's RAM.
struct RankAt {
    uint32_t value, character;
};
std::vector<RankAt> ranking_at(const RamDump& ram, uint32_t table) {
    std::vector<RankAt> r;
    for (uint32_t k = 0; k < 5; ++k) r.push_back({ram.u32_at(table + 8 * k), ram.u32_at(table + 8 * k + 4)});
    return r;
}

// ---- Survival: round after round until a loss, its record and ranking ----

// Survival on the disc as written, KVORAN_UNLOCK_ALL=1 opening its entry: the drum turned three
// entries, CROSS confirms survival (state 14, whose handler builds the SurvivalMode and keeps it at
// 0x50033C) and the select's first character. The battle (match kind 3) asks the mode for its
// opponent (drawn from the open characters, at strength w / 30 for w wins) and, each fight won by
// side 0's knock-out, for the milestone (none below 4 wins): the winner's life grows and the next
// fight of the series follows in the same battle against the next drawn opponent, after the call
// with the win count; the run's strikes win one fight. Then the player stops fighting: the next
// fight runs out of time with both lives whole (a draw by time-out), the battle ends with its draw
// and time-out flags and survival keeps the run's record: the win count's place in the survival
// ranking of the save image, inserted there; the record result screen and the ranking screen, each
// closed by CROSS; the closing save prompt (the notice of every entry the unlock-all marked new,
// one message a CROSS; the question; the card flow's save, whose question before it creates the
// save takes UP and CROSS); and the select again for the next run.
// The screens' CROSSes end at k_survival_crosses_to, some 2,000 blanks after the save prompt (at
// blank 8436), and save_answers() answers the prompt's questions from k_survival_save_at on.
constexpr unsigned k_survival_end = 13200, k_survival_fight_from = 3000, k_survival_strikes = 1000,
                   k_survival_crosses_to = 10400, k_survival_save_at = 10700;

TEST_F(PlayModeRoad, SurvivalFightsRoundAfterRoundUntilALossAndKeepsTheRunsPlaceInItsRanking) {
    std::string presses = fight_and_confirm_presses(k_survival_fight_from, k_survival_fight_from + k_survival_strikes);
    for (unsigned v = k_survival_fight_from + k_survival_strikes; v < k_survival_crosses_to; v += 24) presses += press_at(v, "CROSS", 5);
    presses += save_answers(k_survival_save_at);
    Road road = play(k_survival_entry, k_survival_fight_from, presses, k_survival_end,
                     {// state 14: its handler builds the mode; its update, the draw pile and the select
                      "func_0013C900+0x168", "func_0013D450+0x3e0", "func_0013C580", "func_003258F0", "func_001753B0",
                      "func_00178930", "func_001755E0",
                      // the battle asks for its opponent; the fight, a strike, the knock-out; the milestone
                      // check, the winner's life bonus
                      "func_002F9E50", "func_003257C0", "func_002F2BA0", "func_002E9D90", "func_002E6290", "func_003256C0",
                      "func_0031ED90",
                      // the run's record: its place in the ranking, inserted; the record result screen, the
                      // ranking screen; the closing save prompt, its notice, the save flow
                      "func_002DA610", "func_002DA470", "func_0035FD00", "func_0035FCE0", "func_0035EC80", "func_0035E700",
                      "func_0035E6F0", "func_0035DA80", "func_00366270", "func_003659C0", "func_002D8330", "func_00368750"});
    expect_the_save_prompt_ready(road.trace, k_survival_save_at);
    const std::vector<Traced>& trace = road.trace;
    printf("survival at vertical blank %u, its first fight at %u, the first knock-out at %u, the record at %u, the "
           "ranking screen at %u, the save prompt at %u, the save flow at %u\n",
           blank_of(trace, "func_003258F0"), blank_of(trace, "func_002F2BA0"), blank_of(trace, "func_002E6290"),
           blank_of(trace, "func_002DA610"), blank_of(trace, "func_0035DA80"), blank_of(trace, "func_00366270"),
           blank_of(trace, "func_002D8330"));

    // The fights: match kind 3, the opponent at the strength of the wins so far (each fight of the
    // series draws anew); the survival's pointer at 0x50033C is the mode while it runs.
    const unsigned recorded = blank_of(trace, "func_002DA610"), saved = blank_of(trace, "func_00368750");
    std::set<unsigned> strengths;
    shots_until(road, saved, [&](unsigned v, const std::string& dump) {
        if (v > recorded) return;
        const ModeAtShot m = mode_at_shot(dump);
        const RamDump ram{dump};
        if (m.mode && m.table == k_survival_class) {
            EXPECT_EQ(ram.u32_at(0x0050033C), ram.u32_at(flow_task_at(ram) + 64)) << v;
        }
        if (!m.battle || m.battle_step != 4) return;
        const unsigned wins = ram.u32_at(ram.u32_at(0x0050023C) + 1910, 2);
        printf("at %u: kind %u, characters %u and %u, %u wins, strength %g, time limit %u\n", v, m.kind, m.player, m.opponent, wins,
               m.strength, m.limit);
        EXPECT_EQ(m.kind, 3u) << v;
        EXPECT_EQ(m.player, 0u) << v;
        EXPECT_TRUE(m.opponent != 33 && m.opponent != 34 && m.opponent != 26 && m.opponent < 44) << v;
        const float strength = wins * 0.033333335f;
        EXPECT_EQ(m.strength, strength < 1.0f ? strength : 1.0f) << v;
        strengths.insert(wins);
    });
    const std::string after = first_shot_after(road, saved);

    // The run's record: its wins at its place of the survival ranking (the defaults 8, 6, 4, 2, 0
    // below the better ones), the character 0's; the card holds the save image as it then stands.
    ASSERT_TRUE(RamDump{after}.whole()) << "no shot after the save";
    const RamDump ram{after};
    const std::vector<RankAt> rank = ranking_at(ram, 0x00539D74);
    const uint32_t mode = ram.u32_at(0x0050033C), place = ram.u32_at(mode + 132);
    printf("the ranking:");
    for (const RankAt& e : rank) printf(" %u (character %u)", e.value, e.character);
    printf("; the run's place %u\n", place);
    // The run won one fight: its place is the fifth, above the last default.
    const uint32_t defaults[5] = {8, 6, 4, 2, 0};
    ASSERT_EQ(place, 4u);
    EXPECT_EQ(rank[place].character, 0u);
    EXPECT_EQ(rank[place].value, 1u);
    EXPECT_EQ(strengths.size(), 2u) << "the shots in the series' first and second fights";
    for (uint32_t k = 0, d = 0; k < 5; ++k) {
        if (k == place) continue;
        EXPECT_EQ(rank[k].value, defaults[d++]) << k;
    }
    EXPECT_EQ(card_data(dir_), after.substr(k_save_image, k_save_image_size)) << "the card's data file is not the game's save image";
    // After the closing task, survival's select again.
    const ModeAtShot m = mode_at_shot(after);
    EXPECT_EQ(m.flow_state, 14);
    EXPECT_EQ(m.table, k_survival_class);
}

// ---- The time trial: against its clock to its result ----

// The time trial on the disc as written, KVORAN_UNLOCK_ALL=1 opening its entry: the drum turned
// four entries, CROSS confirms the time trial (state 15, whose case builds the TimeTrialMode) and the
// select's first character, whom the mode writes into every battle of its table. Before each
// position the pre-battle screen shows the time so far (the character list's time kind); positions
// 0 to 10 are a scene each (the scripted scene of the table's file); at position 11 the battle
// (match kind 4, opponent 3 at strength 0.0, stage 0) is won by side 0's knock-out, and the result
// display shows the fight's time. The run is complete: the total time meets the first reward's
// limit (its entry unlocked), takes its place in the time ranking of the save image, the record
// result screen and the ranking screen show it, the closing save prompt saves it (the save flow's
// question before it creates the save takes UP and CROSS), and the select follows for the next run.
// The fights' and screens' presses end at k_time_trial_presses_to, some 2,400 blanks after the save
// prompt (at blank 6500), and save_answers() answers the prompt's questions from
// k_time_trial_save_at on.
constexpr unsigned k_time_trial_end = 10200, k_time_trial_fight_from = 3000, k_time_trial_presses_to = 8900,
                   k_time_trial_save_at = 9200;

TEST_F(PlayModeRoad, TheTimeTrialRunsItsTableAgainstTheClockToItsResultAndRankingAndSavesThem) {
    Road road = play(k_time_trial_entry, k_time_trial_fight_from,
                     fight_and_confirm_presses(k_time_trial_fight_from, k_time_trial_presses_to) + save_answers(k_time_trial_save_at),
                     k_time_trial_end,
                     {// state 15, the time trial's case and its task; the select
                      "func_0013C900+0x178", "func_0013D450+0x3f0", "func_00326510", "func_00178930", "func_001755E0",
                      // position 0: the pre-battle screen, then the scene: the scripted scene built, started, stepped
                      "func_00360E50", "func_00360C60", "func_0035FDE0", "func_001A80F0", "func_001A6FB0", "func_001A6F00",
                      "func_001A28A0",
                      // position 11's battle won; the result display
                      "func_002F9E50", "func_002F2BA0", "func_002E9D90", "func_002E6290", "func_0032A210", "func_002F24D0",
                      // the run's place in the time ranking, inserted; the record result and ranking screens; the
                      // save
                      "func_002DA440", "func_002DA2A0", "func_0035FD00", "func_0035EC80", "func_0035E700", "func_0035DA80",
                      "func_00366270", "func_002D8330", "func_00368750"});
    expect_the_save_prompt_ready(road.trace, k_time_trial_save_at);
    const std::vector<Traced>& trace = road.trace;
    printf("the time trial at vertical blank %u, its first scene at %u, the fight at %u, its knock-out at %u, the ranking "
           "at %u, the save flow at %u\n",
           blank_of(trace, "func_00326510"), blank_of(trace, "func_001A28A0"), blank_of(trace, "func_002F2BA0"),
           blank_of(trace, "func_002E6290"), blank_of(trace, "func_002DA440"), blank_of(trace, "func_002D8330"));

    // The shots: the pre-battle screens show the time kind; the battle is position 11's.
    const unsigned ranked = blank_of(trace, "func_002DA440"), saved = blank_of(trace, "func_00368750");
    bool battle = false, pre_battle = false;
    shots_until(road, saved, [&](unsigned v, const std::string& dump) {
        if (v > ranked) return;
        const ModeAtShot m = mode_at_shot(dump, 144);
        if (m.mode && m.child_table == k_pre_battle_class) {
            pre_battle = true;
            EXPECT_EQ(RamDump{dump}.u32_at(m.child + 96), 4u) << v;  // the character list's kind: the time
        }
        if (m.battle && m.battle_step == 4) {
            battle = true;
            printf("at %u: position %d, kind %u, characters %u and %u, strength %g, stage %u\n", v, m.position, m.kind, m.player,
                   m.opponent, m.strength, m.stage);
            EXPECT_EQ(m.position, 11) << v;
            EXPECT_EQ(m.kind, 4u) << v;
            EXPECT_EQ(m.player, 0u) << v;
            EXPECT_EQ(m.opponent, 3u) << v;
            EXPECT_EQ(m.strength, 0.0f) << v;
            EXPECT_EQ(m.stage, 0u) << v;
        }
    });
    const std::string after = first_shot_after(road, saved);
    EXPECT_TRUE(pre_battle) << "no shot at a pre-battle screen";
    EXPECT_TRUE(battle) << "no shot in the fight";

    // The run's total time at its place of the time ranking (below it the defaults, moved down),
    // the character 0's; the card holds the save image.
    ASSERT_TRUE(RamDump{after}.whole()) << "no shot after the save";
    const RamDump ram{after};
    const uint32_t mode = ram.u32_at(flow_task_at(ram) + 64);
    const uint32_t place = ram.u32_at(mode + 136);  // kept past the select, which clears the total
    const float total = ram.f32_at(0x00539D9C);
    printf("the run's place %u, its total time %.9g\n", place, total);
    EXPECT_EQ(place, 0u);
    EXPECT_EQ(total, 774.0f);
    EXPECT_EQ(ram.u32_at(0x00539D9C + 4), 0u);
    const float defaults[4] = {7200.0f, 14400.0f, 21600.0f, 28800.0f};
    for (uint32_t k = 1; k < 5; ++k) EXPECT_EQ(ram.f32_at(0x00539D9C + 8 * k), defaults[k - 1]) << k;
    EXPECT_EQ(card_data(dir_), after.substr(k_save_image, k_save_image_size)) << "the card's data file is not the game's save image";
}

// ---- The ladder lost: a draw by time-out, the continue prompt refused ----

// The ladder's road to its first battle as in the win, KVORAN_UNLOCK_ALL=1 opening its entry; then
// the player does not fight. The round runs out of time with both lives whole: a draw (winner -1,
// the draw and time-out flags). The match allows a continue, so the battle opens its continue
// prompt (the battle choice task with its picture, camera and fighter reaction tasks, its texts,
// pictures and streams): the menu's two items, the cursor on the first (continue). DOWN moves it
// to the second and CROSS picks it: the prompt's result 2, the refusal, closes it; the battle ends
// and the ladder, whose battle was lost, ends at once and the flow is back at the title. The presses
// come as a pair every 480 blanks from well before the prompt: DOWN, then CROSS 12 blanks later, so
// that the first pair the open menu takes picks the second item: the prompt takes presses from its
// choosing step at blank 6691, and the pair at 6920 answers it.
constexpr unsigned k_ladder_loss_end = 12000, k_ladder_loss_answers_from = 5000, k_ladder_loss_cycle = 480;

TEST_F(PlayModeRoad, TheLadderLostByATimeOutDrawRefusesTheContinuePromptAndEndsAtTheTitle) {
    std::string presses;
    for (unsigned v = k_ladder_loss_answers_from; v + 100 < k_ladder_loss_end; v += k_ladder_loss_cycle)
        presses += press_at(v, "DOWN") + press_at(v + 12, "CROSS");
    // A shot every 150 blanks about the prompt, which stands some 300.
    std::vector<unsigned> dense;
    for (unsigned v = 6000; v < 8400; v += 150) dense.push_back(v);
    Road road = play(k_ladder_entry, k_ladder_fight_from, presses, k_ladder_loss_end,
                     {"func_0013C900+0x158", "func_0013D450+0x314", "func_003247E0", "func_003246E0", "func_0035FDE0",
                      // the battle and its fight; after the time-up, the continue prompt built and started (its
                      // camera task), its opening, its picture and reaction tasks, its choosing, its closing, its
                      // result read
                      "func_002F9E50", "func_002F2BA0", "func_00362F20", "func_003625C0", "func_00363AD0", "func_00362CB0",
                      "func_00362000", "func_00364D10", "func_003645B0", "func_00364030", "func_00361C00", "func_003616D0",
                      "func_00362CA0",
                      // the battle released, the ladder's end
                      "func_002F24D0", "func_003240C0"},
                     dense);
    const std::vector<Traced>& trace = road.trace;
    printf("the fight at vertical blank %u, the continue prompt at %u, its choice at %u, its closing at %u, the ladder's "
           "end at %u\n",
           blank_of(trace, "func_002F2BA0"), blank_of(trace, "func_00362F20"), blank_of(trace, "func_00361C00"),
           blank_of(trace, "func_003616D0"), blank_of(trace, "func_003240C0"));
    // The clear never came: no clear unlock ran; nor did the fight start again.
    EXPECT_EQ(first_line(trace, "func_00324160"), trace.size());
    EXPECT_EQ(first_line(trace, "func_002EF380"), trace.size());
    EXPECT_EQ(blank_of(trace, "func_003616D0"), 6933u) << "the prompt's closing after the pair at 6920";

    // The shots: the fight (both lives whole, the time running out) and the prompt after the draw.
    const unsigned ended = blank_of(trace, "func_003240C0");
    bool fight = false, prompt = false;
    shots_until(road, ended, [&](unsigned v, const std::string& dump) {
        const BattleAtShot b = battle_at_shot(dump);
        if (!b.read) return;
        if (b.step == 4) {
            fight = true;
            EXPECT_EQ(b.life[0], 100.0f) << v;
            EXPECT_EQ(b.life[1], 100.0f) << v;
        }
        const RamDump ram{dump};
        const uint32_t choice = ram.u32_at(ram.u32_at(0x0050023C) + 700);
        if (b.step == 7 && choice != 0) {
            prompt = true;
            printf("at %u: the draw (winner %d, draw %u, time-out %u), the prompt at its step %u\n", v, b.winner, b.draw,
                   b.time_out, ram.u32_at(choice, 2));
            EXPECT_EQ(ram.u32_at(choice + 56), 0x004E0210u) << v;
            EXPECT_EQ(b.winner, -1) << v;
            EXPECT_EQ(b.draw, 1u) << v;
            EXPECT_EQ(b.time_out, 1u) << v;
        }
    });
    EXPECT_TRUE(fight) << "no shot in the fight";
    EXPECT_TRUE(prompt) << "no shot at the continue prompt";
    // Back at the title after the ladder's end.
    const auto titles = tagged(road.run.output, "heap");
    ASSERT_GE(titles.size(), 2u) << from_fatal(road.run.output);
    EXPECT_GT(titles[1].first, ended);
}

}  // namespace
