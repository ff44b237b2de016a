// The stage run, drum entry 0, as a player plays it on the disc as written, by presses alone from
// the title's prompt: START opens the drum at the story, CROSS confirms it and the flow's state 11
// starts the stage flow, whose opening choice (a choice list over the 3D backdrop) CROSS answers
// with its first entry, a run at level 0. The run goes through the disc's stage table, one stage
// of each kind: the scene, the battle, the notice of what the battle unlocked, the ending (the
// level's completion and its unlocks, the closing roll) and the progress prompt, which saves the
// run to the memory card through the save flow. A second kvoran on the same card folder loads the
// save and its stage run's opening choice offers the levels the completion opened. A battle the
// player does not fight is lost on its time-out and goes on to the continue prompt of a lost
// battle, whose "no" ends the run without the battle's unlock and whose "continue" fights the
// battle again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

// The guest's save image and its fields.
constexpr uint32_t k_save_image = 0x00539C20, k_save_size = 3496, k_unlock_flags = 0x00539C30;
constexpr uint32_t k_completion = 0x00539D70, k_counter = 0x00539D6C, k_progress = 0x00539D6E;
// The battle's level-0 unlock (the disc's record); the ending's are 120 and 175 to 213 (the
// collection's music), the completion derives 119.
constexpr uint32_t k_battle_unlock = 62;
// The class tables the road meets: the title scene, the stage flow and its opening choice.
constexpr uint32_t k_title_table = 0x004D9E20, k_stage_flow_table = 0x004DBFF0, k_choice_table = 0x004E04E0;

// The presses of the road up to the opening choice: CROSS for the variant select and the
// save-data question, START while the title's prompt may wait for it, CROSS to confirm the drum's
// entry 0 (the drum opens at the story, the first title having cleared the last menu result).
std::string presses_to_the_story() {
    std::string script = presses_to_the_drum();
    for (unsigned v = k_player_confirm_at; v <= k_player_confirm_at + 180; v += 60) script += "," + std::to_string(v) + ":CROSS:10";
    return script;
}

// The stage flow starts at blank 2157, and its opening choice soon after: the choice list builds
// its backdrop, loads its text package and shows its first list. The trip's
// CROSSes from k_choice_from on answer it (its first entry, a run at level 0) and then fall into
// the scene, the battle's set-up and its call before the fight, which take no CROSS.
constexpr unsigned k_choice_from = 2300;
// The fight: it starts at blank 2467; the trip walks side 0's fighter to the computer's and
// strikes from k_fight_from + 400 on, SQUARE every 24 blanks until the computer's life is gone
// (the knock-out at 3933) and its result display has closed.
constexpr Trip k_stage_trip = {k_choice_from, 3300, 5000};
// After the battle: the notice's message (CROSS), the ending's closing roll (START cuts it short
// once its pages show; before that it takes no START), and the progress prompt: its notice of the
// ending's unlocks (CROSS), its question whether to save and the save flow's question before it
// creates the save, which save_answers() takes from k_prompt_answers_at on, yes to both (CROSS, and
// UP and CROSS for the save flow's, whose cursor opens on no). The notice comes at blank 4618, the
// roll at 5062 and the prompt at 5646. Each stage's presses come in a window of their own, several
// a window; the roll's STARTs end before the run can have come back to the title, whose prompt a
// START would leave for the drum, and before the prompt's answers.
constexpr unsigned k_notice_crosses_from = 5040, k_notice_crosses_to = 5840, k_roll_starts_from = 5400,
                   k_roll_starts_to = 6700, k_prompt_answers_at = 6900;
// RAM every k_shot_every blanks from k_end_shots_from on: the first that finds the flow back at the
// title after the run shows how the run ended (the title's prompt closes on its music later on and
// the rotation goes on to the random battle).
constexpr unsigned k_won_blanks = 8800, k_end_shots_from = 6000, k_shot_every = 200;

std::string presses_of_the_won_run() {
    std::string script = presses_to_the_story() + trip_presses(k_stage_trip);
    for (unsigned v = k_notice_crosses_from + 200; v <= k_notice_crosses_to; v += 200) script += "," + std::to_string(v) + ":CROSS:10";
    for (unsigned v = k_roll_starts_from; v <= k_roll_starts_to; v += 100) script += "," + std::to_string(v) + ":START:10";
    return script + save_answers(k_prompt_answers_at);
}

// The milestones of the won run after the title, in the order the game's code ran them on the
// engine thread the first time.
const std::vector<std::string> k_won_run = {
    // CROSS confirms the drum's entry 0: the result's bit, the menu's release, the title's end; the
    // selection state turns the result 0 into state 11, whose entry builds the stage flow
    "func_0013DC10", "func_00233B60", "func_002363A0", "func_0013C900+0x138", "func_0013D450+0x170", "func_002BE230",
    // the opening choice: the choice list, its text package's loader, its 3D backdrop, its first list
    "func_003673B0", "func_00367F10", "func_003681C0", "func_00311B20",
    // the scene stage: the stream channel, the scene screen built, started and loaded with its script,
    // the stage bonuses from its flags once it has ended, the channel given back
    "func_001B7BD0", "func_001A80F0", "func_001A6FB0", "func_001A6F00", "func_001A28A0", "func_002BE090", "func_001B7AA0",
    // the battle stage: the side records filled, the time limit, the BattleState built and set up
    // from the match record, the fight, the strike, the knock-out, the revival's clash, the release
    "func_002BDF80", "func_00351070", "func_002FA470", "func_002F9E50", "func_002F2BA0", "func_002E9D90", "func_002E6290",
    "func_002F0650", "func_002F24D0",
    // the battle's level-0 unlock; the notice stage: any new mark, the scene stage task, its unlock
    // notice, the first marked entry shown
    "func_002DA940", "func_002DA730", "func_003652F0", "func_003659C0", "func_002DA6F0",
    // the ending: the completion counter, the closing roll built, set up, stepped, unpacked, its
    // pages filled, released and destroyed
    "func_002DA640", "func_002DC030", "func_002DBDC0", "func_002DB1B0", "func_002DAF90", "func_002DAE80", "func_002DBF00",
    "func_002DAC70",
    // the progress prompt and its save flow: the file source of the three files, the prompt's
    // destructor, the stage flow's
    "func_00366270", "func_002D8330", "func_002D9610", "func_00368750", "func_002BDE60"};

// What a RAM dump holds of the save data and of the flow: the completion bytes, the counter and
// the saved stage index, the unlock flags, the drum's cursor states, the flow's
// state and its child's class, and, while the child is the stage flow, its step, its stage index
// and its child's class and step.
struct RunAtShot {
    bool read = false;
    unsigned completion[4] = {}, counter = 0, progress = 0;
    unsigned flag(uint32_t entry) const { return flags.empty() ? 0 : flags[entry]; }
    std::vector<unsigned> flags;
    unsigned drum[7] = {};
    int state = 0;
    unsigned child_table = 0, stage_step = 0, stage_index = 0, stage_child_table = 0, stage_child_step = 0, stage_child = 0;
    std::string image;  // the save image's 3496 bytes
};
RunAtShot run_at_shot(const std::string& dump) {
    RunAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    r.read = true;
    for (uint32_t i = 0; i < 4; ++i) r.completion[i] = ram.u32_at(k_completion + i, 1);
    r.counter = ram.u32_at(k_counter, 2), r.progress = ram.u32_at(k_progress, 2);
    for (uint32_t e = 0; e < 214; ++e) r.flags.push_back(ram.u32_at(k_unlock_flags + e, 1));
    for (uint32_t i = 0; i < 7; ++i) r.drum[i] = ram.u32_at(0x003E8EB0 + 12 * i);
    r.image = dump.substr(k_save_image, k_save_size);
    const FlowAtShot flow = flow_at_shot(dump);
    r.state = flow.state, r.child_table = flow.child_table;
    if (r.child_table == k_stage_flow_table) {
        const uint32_t f = flow_task_at(ram), s = ram.u32_at(f + 64);
        r.stage_step = ram.u32_at(s, 2), r.stage_index = ram.u32_at(s + 132);
        r.stage_child = ram.u32_at(s + 60);
        if (r.stage_child) r.stage_child_table = ram.u32_at(r.stage_child + 56), r.stage_child_step = ram.u32_at(r.stage_child, 2);
    }
    return r;
}

// The card folder's file of the game's save, whole ("" when there is none).
std::string card_file(const std::string& dir, const std::string& name) {
    return boot_trace::read_file(dir + "/data/kvoran/memcard1/BESLES-90817ASTREON/" + name);
}

// The milestones of the lost battle up to its continue prompt's choosing step, after the title.
const std::vector<std::string> k_lost_battle = {
    // the stage flow, its choice and scene, the battle built and fought
    "func_0013D450+0x170", "func_002BE230", "func_003673B0", "func_001A80F0", "func_002BE090", "func_002FA470",
    "func_002F9E50", "func_002F2BA0",
    // the round decided (the main update, its message), the continue prompt built (phase 50: the HUD
    // hidden first): its constructor, its start with its camera, its per-frame dispatcher
    "func_002ECE50", "func_002ECAD0", "func_002EF6D0", "func_00319F50", "func_00362F20", "func_003625C0", "func_00363AD0",
    "func_00362CB0",
    // its opening: the pictures set up and placed, the reaction's text set up, its kind-0 reaction,
    // its attach; the children's per-frame methods (the reaction, the camera, the pictures)
    "func_00362000", "func_00364D10", "func_003649D0", "func_003645B0", "func_00364030", "func_003644F0", "func_00363C50",
    "func_00362FE0", "func_003648A0",
    // its choosing step
    "func_00361C00"};
// And after the answer: the closing step, the children closed and asked whether they are done
// (the pictures, the reaction), the answer read in phase 51, the prompt deleted with its members.
const std::vector<std::string> k_prompt_answered = {"func_003616D0", "func_00364C10", "func_00364470", "func_00364B90",
                                                    "func_00364360", "func_00362CA0", "func_00362E60", "func_00362B80",
                                                    "func_00364EE0", "func_00364790", "func_003639B0"};

// The fixture of the stage run's boots: the first of a run's shots (from `from`, one every `every`
// blanks up to `to`) that finds the flow back at the title after the stage flow ran in an earlier
// one, or 0; and a run of the lost battle.
class StageRunBoot : public Boot {
protected:
    unsigned first_title_after_the_run(unsigned from, unsigned to, unsigned every) const {
        bool ran = false;
        for (unsigned v = from; v < to; v += every) {
            const RunAtShot s = run_at_shot(boot_trace::read_file(ram_dump(v)));
            if (s.child_table == k_stage_flow_table) ran = true;
            if (ran && s.state == 7 && s.child_table == k_title_table) return v;
        }
        return 0;
    }
    // A run of the lost battle (RAM dumps at `shots` and at its end): its exit status, no fatal
    // dump, and on the engine thread, in order, the lost battle's milestones, its prompt answered
    // and `then`. The trace, with `r` the run.
    std::vector<Traced> run_the_lost_battle(unsigned blanks, const std::string& script, const std::string& shots,
                                            const std::vector<std::string>& then, BootRun& r) {
        r = run(blanks, "--press " + script, 0, "KVORAN_RAM_DUMP=1", shots);
        std::vector<Traced> trace = checked_trace(r, blanks);
        expect_the_drum_ready(trace, k_player_confirm_at);
        std::vector<std::string> want = k_lost_battle;
        want.insert(want.end(), k_prompt_answered.begin(), k_prompt_answered.end());
        want.insert(want.end(), then.begin(), then.end());
        const size_t at = in_order(trace, thread_of(trace, "func_002A7900"), want);
        EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
        return trace;
    }
};

// The won run and its save, then a second kvoran on the same card folder.
//
// The first run: the drum's entry 0, the story, starts the stage flow (state 11), whose opening
// choice is a choice list over the menu screens' 3D backdrop (layout preset 24) with its text
// package (file 1859); CROSS takes its first entry, a run at level 0 on the one stage table. The
// scene stage plays its script (file 4801, whose one command sets side 0's flag 2) and turns its
// flags into the stage bonuses (side 0's slot 0 the value of flag 2's position, 3.0); the battle
// stage fills both side records from battle record 9 (the player's character 0 with half the full
// life, the computer's character 1), adds the bonuses and the difficulty, builds the BattleState
// from the match record (kind 1, the options' time limit 600, stage 0), and the player wins it by
// a knock-out with SQUARE strikes; the battle's level-0 record unlocks entry 62, and the notice
// stage (a scene stage task running an unlock notice) shows it; the ending records level 0's
// completion (byte 0x539D70, the counter 0x539D6C), unlocks entries 120 and 175 to 213, and plays
// the closing roll, which START cuts short; the progress prompt, the last entry, puts the saved
// stage index back to 0, shows the ending's unlocks in its own notice, asks whether to save, and
// its save flow asks before creating the save, which CROSS agrees to each time, and writes the
// save image, the icon model and the icon descriptor to the card folder. The stage table's end
// closes the run and the flow is back at the title.
//
// The second kvoran: the save-data state's question, which CROSS answers, loads the save; its
// image is the first run's, completion, counter and unlock flags included. The drum's entries 2 to
// 4 stay locked (the run unlocks none of their flags 59 to 61: 59 takes all four levels' completion,
// 60 and 61 the ladder's clear); the stage run's opening choice, whose first entry CROSS takes,
// opens its second list now, the levels, with level 1 open (its row enabled) as level 0's
// completion allows, levels 2 and 3 locked.
TEST_F(StageRunBoot, TheStageRunPlaysEachKindOfStageWinsItsBattleSavesItsCompletionAndASecondKvoranLoadsIt) {
    const unsigned before_strike = k_stage_trip.fight_from + 380;
    std::string earlier = std::to_string(before_strike) + ",";
    for (unsigned v = k_end_shots_from; v < k_won_blanks; v += k_shot_every) earlier += std::to_string(v) + ",";
    const BootRun r = run(k_won_blanks, "--press " + presses_of_the_won_run(), 0, "KVORAN_RAM_DUMP=1 KVORAN_HEAP_LOG=237340",
                          earlier);
    const std::vector<Traced> trace = checked_trace(r, k_won_blanks);
    expect_the_drum_ready(trace, k_player_confirm_at);
    expect_the_save_prompt_ready(trace, k_prompt_answers_at);
    const int engine = thread_of(trace, "func_002A7900");
    std::vector<std::string> want = k_player_road;
    want.resize(want.size() - 11);  // the player's road up to its drum menu's input state (no DOWN)
    want.insert(want.end(), k_won_run.begin(), k_won_run.end());
    const size_t at = in_order(trace, engine, want);
    EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.output);
    printf("the stage flow at vertical blank %u, the scene at %u, the fight at %u, the knock-out at %u, the notice at %u, "
           "the roll at %u, the prompt at %u, the save at %u, the run's end at %u\n",
           blank_of(trace, "func_002BE230"), blank_of(trace, "func_001A80F0"), blank_of(trace, "func_002F2BA0"),
           blank_of(trace, "func_002E6290"), blank_of(trace, "func_003659C0"), blank_of(trace, "func_002DC030"),
           blank_of(trace, "func_00366270"), blank_of(trace, "func_002D9610"), blank_of(trace, "func_002BDE60"));
    // The scene is no battle: the scene stage ran before the battle was built; the strikes came in
    // the fight, after the walk.
    EXPECT_LT(blank_of(trace, "func_002BE090"), blank_of(trace, "func_002FA470"));
    EXPECT_GE(blank_of(trace, "func_002E9D90"), k_stage_trip.fight_from + 400) << r.output;

    // In the fight, before the first strike: the match record the battle stage built, side 0 the
    // player's character 0 on the pad (controller kind 0) with the life of battle record 0, 50,
    // side 1 the computer's character 1 (kind 1) with the full life; kind 1, the time limit of the
    // options' default (600), stage 0 (the stage entry's +6).
    const std::string fight = take_ram(before_strike);
    const BattleAtShot b = battle_at_shot(fight);
    ASSERT_TRUE(b.read) << "the RAM of the shot at " << before_strike;
    const RamDump ram{fight};
    const uint32_t battle = ram.u32_at(0x0050023C);
    printf("the fight: step %u, lives %g and %g, match kind %u, time limit %u, stage %u, characters %u and %u, "
           "controller kinds %u and %u\n",
           b.step, b.life[0], b.life[1], ram.u32_at(battle + 728, 2), b.limit, ram.u32_at(battle + 844, 2),
           ram.u32_at(battle + 732, 2), ram.u32_at(battle + 784, 2), ram.u32_at(battle + 734, 2), ram.u32_at(battle + 786, 2));
    EXPECT_EQ(b.step, 4u);
    EXPECT_EQ(b.life[0], 50.0f);
    EXPECT_EQ(b.life[1], 100.0f);
    EXPECT_EQ(ram.u32_at(battle + 728, 2), 1u);
    EXPECT_EQ(b.limit, 600u);
    EXPECT_EQ(ram.u32_at(battle + 844, 2), 0u);
    EXPECT_EQ(ram.u32_at(battle + 732, 2), 0u);
    EXPECT_EQ(ram.u32_at(battle + 784, 2), 1u);
    EXPECT_EQ(ram.u32_at(battle + 734, 2), 0u);
    EXPECT_EQ(ram.u32_at(battle + 786, 2), 1u);
    EXPECT_EQ(ram.u32_at(battle + 742, 2), 50u);
    // The computer's difficulty, its side record's float +48: the options' default level 1 gives
    // its factor 0.3, to which the run's first battle adds no base.
    EXPECT_EQ(ram.u32_at(battle + 784 + 48), 0x3E99999Au);
    // The stage bonuses the scene's flag gave, in the stage flow and added to side 0's record: its
    // float +16, side 1's left at 0.0.
    const uint32_t stage_flow = ram.u32_at(flow_task_at(ram) + 64);
    printf("the stage bonuses: side 0's slot 0 %g, side 1's %g; the side records' +16: %g and %g\n", ram.f32_at(stage_flow + 144),
           ram.f32_at(stage_flow + 176), ram.f32_at(battle + 732 + 16), ram.f32_at(battle + 784 + 16));
    EXPECT_EQ(ram.f32_at(stage_flow + 144), 3.0f);
    for (uint32_t j = 1; j < 16; ++j) EXPECT_EQ(ram.f32_at(stage_flow + 144 + 4 * j), 0.0f) << j;
    EXPECT_EQ(ram.f32_at(battle + 732 + 16), 3.0f);
    EXPECT_EQ(ram.f32_at(battle + 784 + 16), 0.0f);

    // Back at the title, the stage flow gone.
    const unsigned title_at = first_title_after_the_run(k_end_shots_from, k_won_blanks, k_shot_every);
    ASSERT_NE(title_at, 0u) << "no shot found the flow back at the title after the run";
    printf("the title again at vertical blank %u\n", title_at);
    // At the end: level 0 completed once, the saved stage index back to 0; the battle's unlock and
    // the ending's entries unlocked, their new marks cleared by the notices that showed them (bit 0
    // and bit 2 left), the level entries 119 and 120 (no mark).
    for (unsigned v = k_end_shots_from; v < k_won_blanks; v += k_shot_every) remove(ram_dump(v).c_str());
    const RunAtShot end = run_at_shot(take_ram(k_won_blanks));
    ASSERT_TRUE(end.read) << "the RAM of the last shot";
    printf("the end: completion %u %u %u %u, counter %u, saved index %u, entries 62 %02X, 119 %02X, 120 %02X, 175 %02X, "
           "213 %02X\n",
           end.completion[0], end.completion[1], end.completion[2], end.completion[3], end.counter, end.progress, end.flag(62),
           end.flag(119), end.flag(120), end.flag(175), end.flag(213));
    EXPECT_EQ(end.completion[0], 1u);
    EXPECT_EQ(end.completion[1] + end.completion[2] + end.completion[3], 0u);
    EXPECT_EQ(end.counter, 1u);
    EXPECT_EQ(end.progress, 0u);
    EXPECT_EQ(end.flag(k_battle_unlock), 0x05u);
    for (uint32_t e : {119u, 120u}) EXPECT_EQ(end.flag(e), 0x05u) << e;
    for (uint32_t e = 175; e <= 213; ++e) EXPECT_EQ(end.flag(e), 0x05u) << e;
    for (uint32_t e : {59u, 60u, 61u, 121u, 122u}) EXPECT_EQ(end.flag(e) & 1, 0u) << e;
    // The card folder holds the save the save flow wrote: the data file is the live image (its
    // checksum refreshed at the write), the icon model and the icon descriptor beside it.
    const std::string data = card_file(dir_, "BESLES-90817ASTREON");
    EXPECT_EQ(data.size(), k_save_size);
    EXPECT_TRUE(data == end.image) << "the card's data file differs from the live save image";
    EXPECT_EQ(card_file(dir_, "icon.icn").size(), 1008u);
    EXPECT_EQ(card_file(dir_, "icon.sys").size(), 964u);
    // The title before the run and after it.
    const auto titles = tagged(r.output, "heap");
    ASSERT_GE(titles.size(), 2u) << from_fatal(r.output);
    printf("the title at vertical blank %u: %s; after the run at %u: %s\n", titles[0].first, titles[0].second.c_str(),
           titles[1].first, titles[1].second.c_str());
    EXPECT_GT(titles[1].first, blank_of(trace, "func_002BDE60"));

    // The second kvoran, on the same card folder.
    const unsigned second_choice_at = 2700, second_blanks = 3400;
    std::string second = presses_to_the_story() + "," + std::to_string(second_choice_at) + ":CROSS:10";
    const BootRun r2 = run(second_blanks, "--press " + second, 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> trace2 = checked_trace(r2, second_blanks);
    expect_the_drum_ready(trace2, k_player_confirm_at);
    EXPECT_NE(r2.output.find("read BESLES-90817ASTREON: 3496 bytes"), std::string::npos) << r2.output;
    const std::string dump2 = take_ram(second_blanks);
    const RunAtShot loaded = run_at_shot(dump2);
    ASSERT_TRUE(loaded.read) << "the RAM of the second kvoran's last shot";
    printf("the second kvoran: completion %u, counter %u, entries 62 %02X, 120 %02X, 175 %02X; drum states %u %u %u %u %u "
           "%u %u; the stage flow's step %X, its child %08X at step %X\n",
           loaded.completion[0], loaded.counter, loaded.flag(62), loaded.flag(120), loaded.flag(175), loaded.drum[0],
           loaded.drum[1], loaded.drum[2], loaded.drum[3], loaded.drum[4], loaded.drum[5], loaded.drum[6], loaded.stage_step,
           loaded.stage_child_table, loaded.stage_child_step);
    // What the save gave back: the card's data file over the live image, completion, counter and
    // unlock flags as the first run left them.
    EXPECT_EQ(loaded.completion[0], 1u);
    EXPECT_EQ(loaded.counter, 1u);
    EXPECT_EQ(loaded.flag(k_battle_unlock), 0x05u);
    for (uint32_t e = 175; e <= 213; ++e) EXPECT_EQ(loaded.flag(e), 0x05u) << e;
    EXPECT_TRUE(loaded.image == data) << "the live image differs from the card's data file";
    // The title's drum: the story and the versus open, entries 2 to 4 still locked (state 2).
    EXPECT_EQ(loaded.drum[0], 3u);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(loaded.drum[i], 2u) << i;
    // The opening choice shows its second list, the levels: its rows' enable bytes (the list
    // widget's +188 array), level 0 and level 1 open, levels 2 and 3 locked.
    EXPECT_EQ(loaded.state, 11);
    EXPECT_EQ(loaded.stage_step, 1u);
    EXPECT_EQ(loaded.stage_child_table, k_choice_table);
    EXPECT_EQ(loaded.stage_child_step, 0x103u);
    const RamDump ram2{dump2};
    const uint32_t list = ram2.u32_at(ram2.u32_at(loaded.stage_child + 60)), enabled = list ? ram2.u32_at(list + 188) : 0;
    ASSERT_NE(enabled, 0u) << "the second list's enable bytes";
    unsigned rows[4];
    for (uint32_t i = 0; i < 4; ++i) rows[i] = ram2.u32_at(enabled + i, 1);
    printf("the second list's rows enabled: %u %u %u %u\n", rows[0], rows[1], rows[2], rows[3]);
    EXPECT_NE(rows[0], 0u);
    EXPECT_NE(rows[1], 0u);
    EXPECT_EQ(rows[2], 0u);
    EXPECT_EQ(rows[3], 0u);
}

// The lost battle: the road to the opening choice as the won run's, then a player who does not
// fight. The computer's fighter does not strike either; the round goes to its time-out after the
// options' 60 seconds (the options record's time setting, whose default no disc word sets, and the
// battle clock's rate, which every battle shares: the stage run has no word of its own for a shorter
// round), and the time-out's score gives it to the computer, whose life (the full life) is above the
// player's (half of it): no knock-out. The main update decides the round, plays its message and, the
// match record allowing a continue (its initialiser's default, which the stage flow keeps), goes on to
// the continue prompt of a lost battle (battle phase 50) and builds it: the BattleChoiceTask with its
// pictures, its camera and the fighter's reaction over the stage's centre, its text package (file 6)
// and its picture package (file 3), its opening stream (146), the reaction's voice (147) and its two
// items.
//
// The fight starts at blank 2467, the round is decided 3,616 blanks later (at 6083; the round's
// clock runs in blanks), and the prompt's items take a press some 140 blanks after that, from its
// choosing step at 6222.
constexpr unsigned k_prompt_from = 6300;

// The presses of the road to a lost battle: the won run's up to the opening choice, whose CROSSes
// fall in the scene and the battle's set-up, then nothing in the fight.
std::string presses_to_the_lost_battle() {
    std::string script = presses_to_the_story();
    for (unsigned v = k_choice_from; v + 100 < k_stage_trip.fight_from; v += 60) script += press_at(v, "CROSS");
    return script;
}

// What a RAM dump holds of the continue prompt (the BattleState's +700) and of its children.
struct PromptAtShot {
    bool read = false;
    unsigned step = 0, phase = 0, picture_step = 0, camera_step = 0, camera_segment = 0, widget_table = 0;
    int result = 0, reaction_kind = -1;
    float reaction_speed = 0, spot[3] = {};
};
PromptAtShot prompt_at_shot(const std::string& dump) {
    PromptAtShot p;
    const RamDump ram{dump};
    const uint32_t b = ram.u32_at(0x0050023C), t = b ? ram.u32_at(b + 700) : 0;
    if (!ram.whole() || t == 0) return p;
    p.read = true;
    p.step = ram.u32_at(t, 2), p.phase = ram.u32_at(t + 60, 2), p.result = (int32_t)ram.u32_at(t + 108);
    const uint32_t pictures = ram.u32_at(t + 92), reaction = ram.u32_at(t + 96), camera = ram.u32_at(t + 100);
    const uint32_t widget = ram.u32_at(t + 88);
    if (pictures) p.picture_step = ram.u32_at(pictures, 2);
    if (reaction) p.reaction_kind = (int32_t)ram.u32_at(reaction + 148), p.reaction_speed = ram.f32_at(reaction + 144);
    if (camera) p.camera_step = ram.u32_at(camera, 2), p.camera_segment = ram.u32_at(camera + 80, 2);
    if (widget) p.widget_table = ram.u32_at(widget + 56);
    const uint32_t placement = ram.u32_at(ram.u32_at(t + 68) + 44);
    for (int k = 0; k < 3; ++k) p.spot[k] = ram.f32_at(placement + 48 + 4 * k);
    return p;
}

// A shot of the prompt waiting for its answer: the BattleState's phase 51 with the computer the
// round's winner and the prompt in its choosing step; its pictures and camera in their opening
// steps, the reaction of the opening (kind 0, the speed 0.3 it gives the fighter's update), the
// fighter on the stage's centre in x and z; the stage flow still at its battle (step 0x702, the stage
// index of the battle, 1), nothing unlocked.
void expect_the_prompt_waits(const std::string& dump, unsigned blank) {
    const BattleAtShot b = battle_at_shot(dump);
    const PromptAtShot p = prompt_at_shot(dump);
    const RunAtShot run = run_at_shot(dump);
    ASSERT_TRUE(b.read && p.read) << "the prompt at the shot at " << blank;
    printf("at blank %u: the battle's phase %u, winner %d; the prompt's step %u, result %d; pictures step %u, camera step "
           "%u segment %u, reaction kind %d speed %g; the fighter at %g %g %g; the stage flow's step %X, index %u\n",
           blank, b.phase, b.winner, p.step, p.result, p.picture_step, p.camera_step, p.camera_segment, p.reaction_kind,
           p.reaction_speed, p.spot[0], p.spot[1], p.spot[2], run.stage_step, run.stage_index);
    EXPECT_EQ(b.phase, 51u);
    EXPECT_EQ(b.winner, 1);
    EXPECT_EQ(b.time_out, 1u);
    EXPECT_EQ(p.step, 2u);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.widget_table, 0x004D8A90u);
    EXPECT_EQ(p.picture_step, 0u);
    EXPECT_EQ(p.camera_step, 0u);
    EXPECT_EQ(p.camera_segment, 1u);
    EXPECT_EQ(p.reaction_kind, 0);
    EXPECT_EQ(p.reaction_speed, 0.3f);
    // The stage's centre (stage 0's record at 0x4B57A0, the origin, which the fights' start
    // positions and cameras share), where the fighter stood 80 units to the left of it.
    EXPECT_EQ(p.spot[0], 0.0f);
    EXPECT_EQ(p.spot[2], 0.0f);
    EXPECT_EQ(run.stage_step, 0x702u);
    EXPECT_EQ(run.stage_index, 1u);
    EXPECT_EQ(run.flag(k_battle_unlock) & 1, 0u);
}

// The second item, "no": DOWN moves the prompt's cursor to it and CROSS takes it. The items' list
// wraps, so that a second DOWN would take the cursor back to "continue": one DOWN, well after the
// prompt takes presses (from its choosing step at 6222), and CROSS after it. The prompt closes on its closing stream
// (164) and ends; the main update reads its result, 2, ends the battle with the computer the
// winner, and the stage flow copies the result: its +72, the winner, is not 0, so the battle stage
// sets the stop flag (+140) and leaves the stage index as it was, unlocking nothing; the next
// dispatch ends the run, and the flow is back at the title. Level 0 is not completed, its saved
// index stays 0 and the battle's unlock stays locked.
TEST_F(StageRunBoot, AStageRunBattleLostOnItsTimeOutAndGivenUpAtItsContinuePromptEndsTheRun) {
    constexpr unsigned k_no_at = 7150, k_waiting_at = 7100, k_blanks = 8000;
    std::string script = presses_to_the_lost_battle() + press_at(k_no_at, "DOWN");
    for (unsigned v = k_no_at + 40; v <= k_no_at + 160; v += 60) script += press_at(v, "CROSS");
    // After the answer: the battle released in the stage flow's step 0x703, the run ended by the
    // next dispatch.
    BootRun r;
    const std::vector<Traced> trace =
        run_the_lost_battle(k_blanks, script, std::to_string(k_waiting_at) + ",", {"func_002F24D0", "func_002BDE60"}, r);
    // No strike, no knock-out, no second fight, no unlock, no other stage.
    for (const char* never : {"func_002E9D90", "func_002E6290", "func_002F0650", "func_002EF380", "func_002DA940",
                              "func_002DA730", "func_003652F0", "func_00366270", "func_002DC030"})
        EXPECT_EQ(first_line(trace, never), trace.size()) << never;
    printf("the fight at vertical blank %u, the round decided at %u, the continue prompt at %u, its choosing at %u, its "
           "closing at %u, its answer read at %u, the battle released at %u, the stage flow's end at %u\n",
           blank_of(trace, "func_002F2BA0"), blank_of(trace, "func_002ECE50"), blank_of(trace, "func_00362F20"),
           blank_of(trace, "func_00361C00"), blank_of(trace, "func_003616D0"), blank_of(trace, "func_00362CA0"),
           blank_of(trace, "func_002F24D0"), blank_of(trace, "func_002BDE60"));
    EXPECT_EQ(blank_of(trace, "func_002ECE50"), blank_of(trace, "func_002F2BA0") + 3616);
    EXPECT_GE(blank_of(trace, "func_003616D0"), k_no_at);
    // The run's end comes at the dispatch after the battle's release, two blanks later.
    EXPECT_EQ(blank_of(trace, "func_002BDE60"), blank_of(trace, "func_002F24D0") + 2);

    expect_the_prompt_waits(take_ram(k_waiting_at), k_waiting_at);
    // At the end: the flow back at the title, level 0 not completed, the saved index 0, the
    // battle's unlock locked.
    const RunAtShot end = run_at_shot(take_ram(k_blanks));
    ASSERT_TRUE(end.read) << "the RAM of the last shot";
    printf("the end: the flow's state %d, its child %08X; completion %u, counter %u, saved index %u, entry 62 %02X\n", end.state,
           end.child_table, end.completion[0], end.counter, end.progress, end.flag(k_battle_unlock));
    EXPECT_EQ(end.state, 7);
    EXPECT_EQ(end.child_table, k_title_table);
    EXPECT_EQ(end.completion[0], 0u);
    EXPECT_EQ(end.counter, 0u);
    EXPECT_EQ(end.progress, 0u);
    EXPECT_EQ(end.flag(k_battle_unlock) & 1, 0u);
}

// The first item, "continue": CROSS takes it, once the prompt's items show (CROSS every second
// from k_prompt_from, after its choosing step has begun). The prompt's closing
// fades back in from white and ends; the main update reads its result, 1, and restarts the fight:
// the lives of a new fight (the player's 50, the computer's full life), the clock from the time
// limit again. Then the player fights it as the won run's: RIGHT walks side 0's fighter to the
// computer's, SQUARE strikes until the knock-out (from k_again_from on, after the answer, so that
// no strike falls in the lost fight). The battle is won: the stage flow goes
// on, the battle's level-0 record unlocks entry 62 and the next entry, the notice, shows it.
TEST_F(StageRunBoot, AStageRunBattleLostOnItsTimeOutAndContinuedAtItsContinuePromptIsFoughtAgainAndWon) {
    constexpr unsigned k_again_from = 7300, k_waiting_at = 6250, k_before_strike = k_again_from + 380, k_blanks = 9600;
    std::string script = presses_to_the_lost_battle();
    for (unsigned v = k_prompt_from; v + 100 < k_again_from; v += 60) script += press_at(v, "CROSS");
    // The second fight, as the won run's trip plays it, without its select and its post-match answer.
    script += trip_presses({k_again_from, k_again_from, k_blanks + 400});
    // After the answer: the fight restarted, the strike, the knock-out, the revival's clash, the
    // battle released; the battle's level-0 unlock and the notice stage with its unlock notice.
    BootRun r;
    const std::vector<Traced> trace = run_the_lost_battle(
        k_blanks, script, std::to_string(k_waiting_at) + "," + std::to_string(k_before_strike) + ",",
        {"func_002EF380", "func_002E9D90", "func_002E6290", "func_002F0650", "func_002F24D0", "func_002DA940", "func_002DA730",
         "func_003652F0", "func_003659C0"},
        r);
    printf("the fight at vertical blank %u, the round decided at %u, the continue prompt at %u, its answer read at %u, the "
           "fight again at %u, the first strike at %u, the knock-out at %u, the notice at %u\n",
           blank_of(trace, "func_002F2BA0"), blank_of(trace, "func_002ECE50"), blank_of(trace, "func_00362F20"),
           blank_of(trace, "func_00362CA0"), blank_of(trace, "func_002EF380"), blank_of(trace, "func_002E9D90"),
           blank_of(trace, "func_002E6290"), blank_of(trace, "func_003659C0"));
    // The strikes came in the second fight only.
    EXPECT_GT(blank_of(trace, "func_002E9D90"), blank_of(trace, "func_002EF380"));

    // The prompt waiting for its answer.
    expect_the_prompt_waits(take_ram(k_waiting_at), k_waiting_at);
    // The fight again, before the first strike: the battle's step 4, the lives of a new fight, the
    // clock run from the time limit, no prompt; the stage flow still at its battle.
    const std::string again = take_ram(k_before_strike);
    const BattleAtShot b = battle_at_shot(again);
    const RunAtShot during = run_at_shot(again);
    ASSERT_TRUE(b.read) << "the battle at " << k_before_strike;
    printf("at blank %u: the battle's step %u, lives %g and %g, %.9g of %u remaining, winner %d; the stage flow's step %X, "
           "index %u\n",
           k_before_strike, b.step, b.life[0], b.life[1], b.remaining, b.limit, b.winner, during.stage_step, during.stage_index);
    EXPECT_EQ(b.step, 4u);
    EXPECT_EQ(b.life[0], 50.0f);
    EXPECT_EQ(b.life[1], 100.0f);
    EXPECT_EQ(b.limit, 600u);
    EXPECT_EQ(b.remaining, 458.992523f);
    EXPECT_EQ(prompt_at_shot(again).read, false);
    EXPECT_EQ(during.stage_step, 0x702u);
    EXPECT_EQ(during.stage_index, 1u);
    // At the end: the run on at the notice (stage index 2), the battle's unlock given.
    const RunAtShot end = run_at_shot(take_ram(k_blanks));
    ASSERT_TRUE(end.read) << "the RAM of the last shot";
    printf("the end: the flow's state %d, the stage flow's step %X, index %u, its child %08X; entry 62 %02X, completion %u\n",
           end.state, end.stage_step, end.stage_index, end.stage_child_table, end.flag(k_battle_unlock), end.completion[0]);
    EXPECT_EQ(end.state, 11);
    EXPECT_EQ(end.stage_step, 0x801u);
    EXPECT_EQ(end.stage_index, 2u);
    EXPECT_EQ(end.flag(k_battle_unlock) & 1, 1u);
    EXPECT_EQ(end.completion[0], 0u);
}

// ---- The fourth level's ending opens the ladder ----

// The opening choice's two lists, both wrapping: the first's entry 0 (a new run) opens the second,
// the levels, when level 0 is done; the second's rows 1 to 3 are open once the level before each
// is done, and it opens on row 0. The first list's entry 1, the resume, is closed with the saved
// index 0, and a CROSS on it is refused. CROSS and UP by turns take the first list's entry 0 and
// then the second list's last row, UP from row 0, whichever press the first list meets first: a
// CROSS on entry 0 takes it, an UP moves its cursor to entry 1, where the next CROSS is refused
// and the next UP brings it back. After each CROSS the next UP waits longer than the second list
// takes to show, so that a CROSS that took the first list is followed in the second by one UP and
// one CROSS. Once a level is chosen the later presses fall in the scene and
// the battle's set-up, which take neither.
constexpr unsigned k_level_presses_from = 2400, k_level_presses_to = 4200, k_up_after_cross = 300, k_cross_after_up = 60;
std::string presses_to_level_3() {
    std::string script;
    for (unsigned v = k_level_presses_from; v <= k_level_presses_to; v += k_up_after_cross + k_cross_after_up) {
        script += press_at(v, "CROSS");
        if (v + k_up_after_cross < k_level_presses_to) script += press_at(v + k_up_after_cross, "UP");
    }
    return script;
}

// The milestones of the fourth level's run after the title.
const std::vector<std::string> k_level_3_run = {
    // the stage flow, its opening choice with its lists
    "func_0013D450+0x170", "func_002BE230", "func_003673B0", "func_00311B20",
    // the scene stage, the battle stage built, fought and won by a knock-out, the battle released
    "func_001A80F0", "func_002BE090", "func_002BDF80", "func_00351070", "func_002FA470", "func_002F9E50", "func_002F2BA0",
    "func_002E9D90", "func_002E6290", "func_002F24D0",
    // the notice stage's test for new marks; the ending's unlocks and its closing roll
    "func_002DA730", "func_002DA940", "func_002DC030", "func_002DBDC0", "func_002DAC70",
    // the progress prompt and its save flow, the prompt's destructor, the stage flow's
    "func_00366270", "func_002D8330", "func_002D9610", "func_00368750", "func_002BDE60"};

// The fourth level played on a card whose levels 0 to 2 are done. The card's save is the game's
// own save image, from a first run to the title's drum, with the completion bytes of levels 0 to 2
// set and its checksum refreshed, as a save from earlier sessions. The second run loads it, asking
// nothing; the stage run's opening choice opens its second list, whose four levels are all open,
// and its last row starts a run at level 3. The player wins its battle by a knock-out (level 3
// has no battle unlock, so no notice follows), and the ending marks level 3 done, unlocks its
// entries 43 and 58 and, all four levels now done, entries 59 (the ladder) and 121, with 120 and
// 175 to 213 as at every level, and plays its closing roll, which START cuts short; the level's
// completion counts no run (the counter is level 0's). The progress prompt shows the new marks and
// saves over the card's save. A third run on that card finds the drum's entry 2, the ladder, open;
// entries 3 and 4 stay locked, which only the ladder's clear opens.
//
// The presses: the story as the won run's, then the level's presses (presses_to_level_3), which end
// before the fight's: from k_level_3_fight_from the fight's presses meet the fight (which starts at
// blank 2927) and win it (the knock-out at 4627). The closing roll comes at 5302; the STARTs that
// cut it short begin at k_level_3_starts_from, well after the fight, since a START in the fight
// would open the pause, and end before the prompt's answers, which save_answers() takes from
// k_level_3_save_at on, before which the run cannot come back to the title.
constexpr unsigned k_level_3_fight_from = 4300, k_level_3_starts_from = 6000, k_level_3_save_at = 7200,
                   k_level_3_blanks = k_level_3_save_at + 1900, k_level_3_end_shots_from = k_level_3_save_at + 200;

TEST_F(StageRunBoot, TheFourthLevelsEndingAfterLevelsZeroToTwoUnlocksTheLadderOnTheCardForASecondKvoran) {
    const unsigned drum_shot = k_player_down_at - 20;
    const BootRun first = run(drum_shot, "--press " + player_presses_to_select(), 0, "KVORAN_RAM_DUMP=1");
    EXPECT_EQ(first.status, 0) << from_fatal(first.output);
    expect_the_title_waited_for_start(trace_of(first.output));
    const std::string defaults = take_ram(drum_shot);
    ASSERT_TRUE(RamDump{defaults}.whole());
    std::string image = defaults.substr(k_save_image, k_save_size);
    for (uint32_t level = 0; level < 3; ++level) image[k_completion - k_save_image + level] = 1;
    const std::string saved = save_checksum_refreshed(image);
    for (uint32_t e : {43u, 58u, 59u, 60u, 61u, 121u}) EXPECT_EQ(saved[k_unlock_flags - k_save_image + e] & 1, 0) << e;
    put_save_on_card(dir_, saved);

    // The second run: the fourth level to its save.
    const unsigned in_fight = k_level_3_fight_from + 100;
    std::string script = presses_to_the_story() + presses_to_level_3() +
                         fight_and_confirm_presses(k_level_3_fight_from, k_level_3_save_at - 250) +
                         save_answers(k_level_3_save_at);
    for (unsigned v = k_level_3_starts_from; v + 200 <= k_level_3_save_at; v += 100) script += press_at(v, "START");
    std::string earlier = std::to_string(in_fight) + ",";
    for (unsigned v = k_level_3_end_shots_from; v < k_level_3_blanks; v += k_shot_every) earlier += std::to_string(v) + ",";
    // One more shot once the ending has made its last unlock, entry 213's: when the word that holds
    // its flag reads as the unlock leaves it, with entry 212's beside it unlocked too and the two
    // bytes after them as the save held them. Its unlocks stand made there, their new marks not yet
    // shown.
    std::string last = saved.substr(k_unlock_flags - k_save_image + 212, 4);
    for (int k = 0; k < 2; ++k) last[k] = (char)(((uint8_t)last[k] | 0x0D) & ~0x02);
    uint32_t last_word = 0;
    memcpy(&last_word, last.data(), 4);
    char when_setting[64];
    snprintf(when_setting, sizeof when_setting, "KVORAN_RAM_DUMP_WHEN=%X=%X", k_unlock_flags + 212, last_word);
    const BootRun r = run(k_level_3_blanks, "--press " + script, 0, std::string("KVORAN_RAM_DUMP=1 ") + when_setting, earlier);
    const std::vector<Traced> trace = checked_trace(r, k_level_3_blanks);
    expect_the_drum_ready(trace, k_player_confirm_at);
    expect_the_save_prompt_ready(trace, k_level_3_save_at);
    EXPECT_NE(r.output.find("read BESLES-90817ASTREON: 3496 bytes"), std::string::npos) << "the card's save was not loaded";
    expect_in_order(trace, k_level_3_run, r.output);
    printf("the stage flow at vertical blank %u, the scene at %u, the fight at %u, the knock-out at %u, the roll at %u, the "
           "prompt at %u, the save at %u, the run's end at %u\n",
           blank_of(trace, "func_002BE230"), blank_of(trace, "func_001A80F0"), blank_of(trace, "func_002F2BA0"),
           blank_of(trace, "func_002E6290"), blank_of(trace, "func_002DC030"), blank_of(trace, "func_00366270"),
           blank_of(trace, "func_002D9610"), blank_of(trace, "func_002BDE60"));
    EXPECT_EQ(first_line(trace, "func_002DA640"), trace.size()) << "the completion counter counts level 0's runs only";
    EXPECT_EQ(first_line(trace, "func_003652F0"), trace.size()) << "a notice after a battle that unlocks nothing";

    // In the fight: the stage flow's run at level 3, its battle the stage table's entry 1.
    {
        const std::string fight = take_ram(in_fight);
        const RamDump ram{fight};
        const RunAtShot s = run_at_shot(fight);
        ASSERT_EQ(s.child_table, k_stage_flow_table) << "the stage flow at blank " << in_fight;
        const uint32_t stage_flow = ram.u32_at(flow_task_at(ram) + 64);
        printf("at blank %u: the stage flow's level %d, step %X, index %u\n", in_fight, (int32_t)ram.u32_at(stage_flow + 128),
               s.stage_step, s.stage_index);
        EXPECT_EQ(ram.u32_at(stage_flow + 128), 3u) << "the run's level";
        EXPECT_EQ(s.stage_step, 0x702u);
        EXPECT_EQ(s.stage_index, 1u);
    }
    // The ending: the stage flow at its closing roll (0xA01) on the table's entry 3; level 3 marked
    // done and, all four levels done, the ladder's entry 59 and entry 121 unlocked beside level 3's
    // 43 and 58 (bits 0 and 2), each entry that is no level's with its new mark (bit 3).
    {
        const WhenShot when = take_ram_when(r.output);
        ASSERT_NE(when.blank, 0u) << "no shot found the four levels done\n" << from_fatal(r.output);
        const unsigned blank = when.blank;
        const RunAtShot s = run_at_shot(when.ram);
        ASSERT_TRUE(s.read);
        printf("the ending at blank %u: the stage flow's step %X, index %u, its child %08X; entries 43 %02X, 58 %02X, 59 %02X, "
               "120 %02X, 121 %02X, 175 %02X\n",
               blank, s.stage_step, s.stage_index, s.stage_child_table, s.flag(43), s.flag(58), s.flag(59), s.flag(120),
               s.flag(121), s.flag(175));
        EXPECT_GE(blank, blank_of(trace, "func_002E6290")) << "after the knock-out";
        EXPECT_EQ(s.child_table, k_stage_flow_table);
        EXPECT_EQ(s.stage_step, 0xA01u) << "at its closing roll";
        EXPECT_EQ(s.stage_index, 3u);
        EXPECT_EQ(s.completion[3], 1u);
        for (uint32_t e : {43u, 58u, 59u, 120u, 121u}) EXPECT_EQ(s.flag(e) & 0x07, 0x05u) << "entry " << e << " unlocked";
        EXPECT_EQ(s.flag(59), 0x0Du) << "the ladder unlocked with its new mark";
        for (uint32_t e = 175; e <= 213; ++e) EXPECT_EQ(s.flag(e) & 1, 1u) << e;
        for (uint32_t e : {60u, 61u}) EXPECT_EQ(s.flag(e) & 1, 0u) << e;
    }

    // Back at the title: level 3 done beside the saved three, its entries and the ladder's unlocked,
    // their new marks shown by the prompt's notice; the card's data file is the save image.
    const unsigned title_at = first_title_after_the_run(k_level_3_end_shots_from, k_level_3_blanks, k_shot_every);
    ASSERT_NE(title_at, 0u) << "no shot found the flow back at the title after the run";
    for (unsigned v = k_level_3_end_shots_from; v < k_level_3_blanks; v += k_shot_every) remove(ram_dump(v).c_str());
    const RunAtShot end = run_at_shot(take_ram(k_level_3_blanks));
    ASSERT_TRUE(end.read) << "the RAM of the last shot";
    printf("the title again at blank %u; the end: completion %u %u %u %u, counter %u, saved index %u; entries 43 %02X, 58 %02X, "
           "59 %02X, 60 %02X, 61 %02X, 120 %02X, 121 %02X, 175 %02X\n",
           title_at, end.completion[0], end.completion[1], end.completion[2], end.completion[3], end.counter, end.progress,
           end.flag(43), end.flag(58), end.flag(59), end.flag(60), end.flag(61), end.flag(120), end.flag(121), end.flag(175));
    for (uint32_t level = 0; level < 4; ++level) EXPECT_EQ(end.completion[level], 1u) << level;
    EXPECT_EQ(end.counter, run_at_shot(defaults).counter) << "the counter as the save held it";
    EXPECT_EQ(end.progress, 0u);
    for (uint32_t e : {43u, 58u, 59u, 120u, 121u}) EXPECT_EQ(end.flag(e) & 0x07, 0x05u) << "entry " << e << " unlocked";
    EXPECT_EQ(end.flag(59) & 0x08, 0u) << "the ladder's new mark, shown";
    for (uint32_t e = 175; e <= 213; ++e) EXPECT_EQ(end.flag(e) & 1, 1u) << e;
    for (uint32_t e : {60u, 61u}) EXPECT_EQ(end.flag(e) & 1, 0u) << e;
    const std::string data = card_file(dir_, "BESLES-90817ASTREON");
    ASSERT_EQ(data.size(), k_save_size);
    EXPECT_TRUE(data == end.image) << "the card's data file differs from the live save image";
    for (uint32_t e : {59u, 121u})
        EXPECT_EQ(data[k_unlock_flags - k_save_image + e] & 0x07, 0x05) << "entry " << e << " on the card";
    EXPECT_EQ(data[k_completion - k_save_image + 3], 1) << "level 3's completion on the card";

    // The third run, on that card: the save loaded, the drum's entry 2 open (its cursor record's
    // state 3), entries 3 and 4 locked (state 2).
    const BootRun third = run(drum_shot, "--press " + player_presses_to_select(), 0, "KVORAN_RAM_DUMP=1");
    EXPECT_EQ(third.status, 0) << from_fatal(third.output);
    expect_the_title_waited_for_start(trace_of(third.output));
    EXPECT_NE(third.output.find("read BESLES-90817ASTREON: 3496 bytes"), std::string::npos) << "the card's save was not loaded";
    const RunAtShot drum = run_at_shot(take_ram(drum_shot));
    ASSERT_TRUE(drum.read);
    printf("the third run at blank %u: entry 59 %02X; the drum's states %u %u %u %u %u %u %u\n", drum_shot, drum.flag(59),
           drum.drum[0], drum.drum[1], drum.drum[2], drum.drum[3], drum.drum[4], drum.drum[5], drum.drum[6]);
    EXPECT_EQ(drum.flag(59), (unsigned)(uint8_t)data[k_unlock_flags - k_save_image + 59]);
    EXPECT_EQ(drum.drum[2], 3u) << "the ladder open";
    EXPECT_EQ(drum.drum[3], 2u);
    EXPECT_EQ(drum.drum[4], 2u);
}

}  // namespace
