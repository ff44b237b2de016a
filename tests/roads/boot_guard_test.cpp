// A strike into the guarding computer, by presses alone on the disc as written: the port executable
// itself, with the training settings' file in the data folder switching the training mode on with
// the computer idle and its block "always", so that the training opponent hook writes the guard's
// action code into the computer's controller every frame and the computer's decision keeps its
// fighter in the guard (state 1). The player's presses carry the flow into a versus against the
// computer on one character (boot_run.h), RIGHT walks side 0 to the computer and SQUARE strikes it
// again and again. Each hit on the guarding fighter goes through the hit dispatch's controller test:
// the computer's controller answers whether it takes the hit with a reaction of its own (its class
// table's +132) and which (+136: states 21, 20 or 22); a no sends the hit to the guard hit, whose
// stagger (state 2) gives the fighter back to the guard. Both happen, the shots find the computer's
// fighter in both, and the fight goes on. The training's block puts every strike into the guard:
// the computer's own decisions guard now and then only, at moments a run's timing decides.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"
#include "tests/roads/road_disc.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace boot_run;
using boot_trace::Traced;
using boot_trace::from_fatal;
using boot_trace::trace_of;

// The fight starts at blank 3234: the walk of the shared road and, from k_guard_strikes_from on,
// SQUARE every 24 blanks with a short RIGHT before every fifth, which closes in on the computer
// again wherever the guard's slides drove it (the first strike lands in the guard at 4113). The
// strikes end well before the run, whose last stretch shows the fight going on without them.
constexpr unsigned k_guard_strikes_from = 4100, k_guard_strikes_to = 6900, k_guard_blanks = 7500;
// Two more walks after the shared road's.
constexpr unsigned k_guard_walks[2] = {4300, 4600};
// The window of entry counts: the strikes and 300 blanks after them.
constexpr unsigned k_guard_count_window[2] = {k_guard_strikes_from, k_guard_strikes_to + 300};
// The shots: one before the strikes start, then every 300 blanks; every 50 while the strikes land,
// a spacing that does not keep step with the strikes' 24 blanks, so that the shots meet each moment
// of a guard hit's stagger (12 frames, found in 17 of the 55 shots of the fight).
constexpr unsigned k_guard_shots_from = 3800, k_guard_shot_every = 300, k_guard_dense_from = 4400,
                   k_guard_dense_shot_every = 50;
// A reaction of the controller's choice lasts a frame or two: its behaviour hands the fighter back
// to the guard once the hit's stun time is over, which a guarded hit's is at once. The shot of
// KVORAN_RAM_DUMP_WHEN finds it: the computer's fighter (battle_state 0x50023C, its +972) in
// state 22 (its +34704), the one the controller's draw gives most.
constexpr const char* k_guard_reaction_shot = "KVORAN_RAM_DUMP_WHEN=50023C+3CC+8790=16";

// What a RAM dump of a shot holds of the fight: the battle's step and phase, the game's count of
// vertical blanks at its last frame step; each side's fighter's state and life, and its
// controller's class; the computer's statistics of the hits it took (for the reader): clean,
// guarded, answered by a reaction state of its controller's choice.
struct GuardAtShot {
    bool read = false;
    unsigned step = 0, phase = 0, frame_blank = 0;
    unsigned state[2] = {}, controller_table[2] = {};
    float life[2] = {};
    unsigned clean = 0, guarded = 0, reactions = 0;
};
GuardAtShot guard_at_shot(const std::string& dump) {
    GuardAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    const uint32_t b = ram.u32_at(0x0050023C);  // battle_state
    if (b == 0) return r;
    r.read = true;
    r.step = ram.u32_at(b, 2), r.phase = ram.u32_at(b + 60, 2);
    r.frame_blank = ram.u32_at(ram.u32_at(0x005000A0) + 36);
    for (int s = 0; s < 2; ++s) {
        const uint32_t f = ram.u32_at(b + 968 + 4 * s), c = ram.u32_at(b + 976 + 4 * s);
        if (f != 0) r.state[s] = ram.u32_at(f + 34704), r.life[s] = ram.f32_at(f + 34736);
        if (c != 0) r.controller_table[s] = ram.u32_at(c + 8);
    }
    const uint32_t stats = ram.u32_at(b + 972) + 35280;
    r.clean = ram.u32_at(stats + 26, 2), r.guarded = ram.u32_at(stats + 28, 2), r.reactions = ram.u32_at(stats + 30, 2);
    return r;
}

// The controller interface's slots, in the order of the class table: the behaviours, the queries
// of the decision and of the Fighter's code, the kind code, the life cycle, the clash reads, the
// clash panels' press test and prompt answer, and the two vibrations. The battle, the Fighter, the
// event scripts, the clash event and its panels call each of them on either controller.
std::vector<uint32_t> controller_slots() {
    std::vector<uint32_t> slots;
    for (uint32_t s = 8; s <= 108; s += 4) slots.push_back(s);
    for (uint32_t s = 116; s <= 172; s += 4) slots.push_back(s);
    for (uint32_t s : {188u, 192u, 196u, 200u, 204u, 208u}) slots.push_back(s);
    return slots;
}

// Both controllers' class tables on the disc hold, at every slot of the interface, a function the
// program has: none of the calls the fight makes on a controller goes to 0.
TEST(BootDisc, BothControllersAnswerEverySlotOfTheControllerInterfaceWithAFunctionOfTheProgram) {
    std::map<uint32_t, uint32_t> value;
    for (const road_disc::DiscWord& w : road_disc::words()) value[w.address] = w.value;
    for (const auto& [table, name] : {std::pair<uint32_t, const char*>{0x004DE0D0, "CpuController"}, {0x004DD500, "PadController"}})
        for (uint32_t slot : controller_slots()) {
            SCOPED_TRACE(std::string(name) + " +" + std::to_string(slot));
            const auto it = value.find(table + slot);
            ASSERT_NE(it, value.end()) << "no word on the disc";
            EXPECT_TRUE(testing_support::program_has(0, it->second)) << std::hex << it->second;
        }
}

TEST_F(Boot, AStrikeIntoTheGuardingComputerTakesTheGuardHitOrTheControllersReactionAndTheFightGoesOn) {
    ASSERT_TRUE(put_guard_training(dir_));
    std::string presses = presses_to_the_fight(), earlier;
    for (unsigned v : k_guard_walks) presses += "," + std::to_string(v) + ":RIGHT:60";
    for (unsigned v = k_guard_strikes_from, k = 0; v < k_guard_strikes_to; v += 24, ++k) {
        if (k % 5 == 0) presses += "," + std::to_string(v) + ":RIGHT:8";
        presses += "," + std::to_string(v + 10) + ":SQUARE:6";
    }
    std::vector<unsigned> shots;
    for (unsigned v = k_guard_shots_from; v < k_guard_blanks;
         v += v >= k_guard_dense_from && v < k_guard_strikes_to ? k_guard_dense_shot_every : k_guard_shot_every)
        shots.push_back(v), earlier += std::to_string(v) + ",";
    shots.push_back(k_guard_blanks);
    const BootRun r = run(k_guard_blanks, "--press " + presses, 0,
                          "KVORAN_RAM_DUMP=1 KVORAN_TRACE_COUNT=" + std::to_string(k_guard_count_window[0]) + "," +
                              std::to_string(k_guard_count_window[1]) + " " + k_guard_reaction_shot,
                          earlier);
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, k_guard_blanks);
    expect_the_title_waited_for_start(trace);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const std::map<std::string, unsigned> counts = entry_counts(r.output);
    const auto count = [&](const char* name) { return counts.count(name) ? counts.at(name) : 0u; };
    printf("in the strikes: %u hits dispatched, %u controller tests (+132), %u reactions chosen (+136), %u guard hits\n",
           count("func_002E7560"), count("func_003150E0"), count("func_00315000"), count("func_002E6CE0"));
    // The fight, the computer's guard (its controller's query +104 answers the guard's action code yes,
    // and the guard's behaviour runs), the strike's hit dispatched to the guarding fighter, whose
    // controller is asked +132; after it the guard hit (a no) and the controller's choice of a
    // reaction (+136, after a yes).
    const int engine = thread_of(trace, "func_002A7900");
    const std::vector<std::string> want = {"func_002F2BA0", "func_002F9140", "func_00315370", "func_002FE380",
                                           "func_00317050", "func_002E7560", "func_003150E0"};
    const size_t reached = in_order(trace, engine, want);
    EXPECT_EQ(reached, want.size()) << (reached < want.size() ? want[reached] : "") << "\n" << from_fatal(r.output);
    const size_t asked = first_line(trace, "func_003150E0");
    EXPECT_LT(asked, first_line(trace, "func_002E6CE0"));
    EXPECT_LT(asked, first_line(trace, "func_00315000"));
    // Every controller test answered: each yes asked +136 once, each no went to the guard hit, as did
    // the hits in the guard hit's own state; both answers came many times: of 87 tests, 30 yes and
    // 57 guard hits.
    const unsigned tests = count("func_003150E0"), yes = count("func_00315000"), guard_hits = count("func_002E6CE0");
    EXPECT_EQ(tests, 87u) << "the strikes that landed in the guard";
    EXPECT_EQ(yes, 30u);
    EXPECT_EQ(guard_hits, 57u);
    EXPECT_GE(guard_hits, tests - yes);

    std::vector<GuardAtShot> at;
    for (unsigned v : shots) {
        at.push_back(guard_at_shot(take_ram(v)));
        const GuardAtShot& s = at.back();
        printf("vertical blank %u: battle %d step %u phase %u (frame at %u), states %u and %u, lives %g and %g, "
               "controllers %X and %X; the computer's hits: %u clean, %u guarded, %u reactions\n",
               v, s.read, s.step, s.phase, s.frame_blank, s.state[0], s.state[1], s.life[0], s.life[1],
               s.controller_table[0], s.controller_table[1], s.clean, s.guarded, s.reactions);
    }
    // The shots of the fight: the computer's controller the computer's class, its fighter seen in the
    // guard and in the guard hit's stagger (state 2).
    unsigned fought = 0, guarding = 0, staggered = 0;
    for (size_t k = 0; k < at.size(); ++k) {
        const GuardAtShot& s = at[k];
        SCOPED_TRACE(shots[k]);
        if (!s.read || s.step != 4) continue;
        ++fought;
        EXPECT_EQ(s.controller_table[0], 0x004DD500u);
        EXPECT_EQ(s.controller_table[1], 0x004DE0D0u);
        guarding += s.state[1] == 1, staggered += s.state[1] == 2;
    }
    printf("the computer in %u shots of the fight: %u in the guard, %u in its stagger\n", fought, guarding, staggered);
    EXPECT_EQ(fought, 55u);
    EXPECT_EQ(guarding, 37u);
    EXPECT_EQ(staggered, 17u) << "the shots of the guard hit's stagger";
    // The reaction its controller chose, in its own shot: state 22 in the fight, after the
    // controller's first choice of a reaction.
    const WhenShot when = take_ram_when(r.output);
    ASSERT_NE(when.blank, 0u) << "no shot of the computer in state 22";
    const GuardAtShot reaction = guard_at_shot(when.ram);
    printf("the shot of the reaction at vertical blank %u: step %u, states %u and %u\n", when.blank, reaction.step,
           reaction.state[0], reaction.state[1]);
    ASSERT_TRUE(reaction.read);
    EXPECT_EQ(reaction.step, 4u);
    EXPECT_EQ(reaction.state[1], 22u);
    EXPECT_EQ(reaction.controller_table[1], 0x004DE0D0u);
    EXPECT_GE(when.blank, blank_of(trace, "func_00315000")) << "after the controller's first choice of a reaction";
    // The fight goes on past the strikes: still in its fight step, its frames still stepping, one a
    // blank, the round undecided, the computer back in the guard.
    const GuardAtShot& end = at.back(), &before = at[at.size() - 3];
    ASSERT_TRUE(end.read);
    ASSERT_TRUE(before.read);
    EXPECT_EQ(end.step, 4u);
    EXPECT_EQ(end.phase, 41u);
    EXPECT_EQ(end.frame_blank - before.frame_blank, 600u);
    EXPECT_EQ(end.state[1], 1u);
}

}  // namespace
