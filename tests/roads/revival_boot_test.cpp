// The revival by presses: the port executable itself on the one disc of road_disc.cpp. The
// player's presses carry the flow from entry to the versus' select (boot_run.h), where the player
// chooses both sides (mode 2: side 0 the pad's, side 1 the computer's): CROSS picks side 0's
// character, LEFT moves the cursor from side 1's first cell onto the same character, the one whose
// command list has the attack, and CROSS picks it; CROSS accepts the follow-up's stage. In the
// fight RIGHT walks side 0 to the computer, whose own decisions strike until the player's life is
// gone. Revival is on (the training settings' default), so the knock-out is not final: the battle
// hands both fighters to the clash event, whose mash phase is the knocked-out side's, the pad's.
// The mash reads the pad's newly pressed face or direction buttons through the controller's mash
// read. UP and DOWN in turn, one each blank, are a new press in every frame: the mash gauge passes
// 50.0 and the phase goes on to its success follow-up, which fades back into the fight once the
// player's animation of the clash (the fighters' one animation, a second long) has ended: the
// player is revived with the comeback life and rises, then walks again on the presses, and the
// computer's strikes knock it out again and again; after three revivals their count caps the
// mash's gauge at 40.0, short of the success, and the next knock-out decides the round for the
// computer.
// Without presses the gauge stays at 0, the mash's time runs out and the round is the computer's at
// once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;
using boot_trace::Traced;
using boot_trace::from_fatal;
using boot_trace::trace_of;

// What a RAM dump of a shot holds of the fight and the clash event's mash phase.
struct RevivalAtShot {
    bool read = false;
    unsigned step = 0, character[2] = {}, state[2] = {}, revivals[2] = {}, limit = 0, timed_out = 0;
    float life[2] = {}, remaining = 0;
    int winner = 0;
    unsigned clash_state = 0, mash_step = 0, mashing_side = 0, mash_result = 0;
    float mash_gauge = 0, mash_duration = 0, mash_speed = 0, mash_timer = 0;
    float tuning[5] = {};  // the mash phase's tuning values (0x4A8250 + 8j) as the start-up left them
};
RevivalAtShot revival_at_shot(const std::string& dump) {
    RevivalAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    for (uint32_t j = 0; j < 5; ++j) r.tuning[j] = ram.f32_at(0x004A8250 + 8 * j);
    const uint32_t b = ram.u32_at(0x0050023C);  // battle_state
    if (b == 0) return r;
    r.read = true;
    r.step = ram.u32_at(b, 2), r.winner = (int16_t)ram.u32_at(b + 1896, 2);
    r.limit = ram.u32_at(b + 846, 2), r.remaining = ram.f32_at(b + 1884), r.timed_out = ram.u32_at(b + 1893, 1);
    for (int s = 0; s < 2; ++s) {
        const uint32_t f = ram.u32_at(b + 968 + 4 * s);
        if (f == 0) continue;
        r.character[s] = ram.u32_at(f + 1046, 2), r.state[s] = ram.u32_at(f + 34704), r.life[s] = ram.f32_at(f + 34736);
        r.revivals[s] = ram.u32_at(f + 34826, 2);
    }
    const uint32_t e = ram.u32_at(b + 1536);  // the NovaburstEvent
    if (e != 0) {
        r.clash_state = ram.u32_at(e + 416), r.mash_step = ram.u32_at(e + 1620), r.mashing_side = ram.u32_at(e + 412);
        r.mash_result = ram.u32_at(e + 1492, 1), r.mash_gauge = ram.f32_at(e + 1760), r.mash_duration = ram.f32_at(e + 1752);
        r.mash_speed = ram.f32_at(e + 1764), r.mash_timer = ram.f32_at(e + 1756);
    }
    return r;
}

// The presses into the fight are boot_run.h's; the fight starts at blank 3234, and the computer's
// strikes knock the player out at 4512 (at 4751 where the player's presses move its fighter).
// With presses, UP and DOWN in turn from before the knock-out to the run's end; the shots every 120
// blanks from before the knock-out while the mash phases (their 180 frames) may come, then every
// 400. The revived player, whose presses win the mashes, is knocked out again some 400 blanks after
// each revival; the fourth knock-out, whose mash the count of three revivals caps below the
// success, decides the round some 2,000 blanks after the first (between the shots at 6740 and
// 6860), so the mashed run's shots stand 120 apart to k_mashed_dense_to and the run goes on a
// thousand blanks past that.
constexpr unsigned k_mash_from = 4100, k_mashed_blanks = 8000, k_unmashed_blanks = 6000, k_shots_from = 4100,
                   k_unmashed_dense_to = 5500, k_mashed_dense_to = 7000, k_dense_shot_every = 120, k_shot_every = 400;

struct RevivalRun {
    BootRun run;
    std::vector<Traced> trace;
    std::vector<std::pair<unsigned, RevivalAtShot>> shots;  // the shots in their order, the last the run's end
    // The shot of KVORAN_RAM_DUMP_WHEN: its blank (0 when there was none) and what it holds.
    unsigned when_blank = 0;
    RevivalAtShot when;
};

// The mash phase's sub-state as KVORAN_RAM_DUMP_WHEN reads it: battle_state (0x50023C), its
// NovaburstEvent (+1536), the sub-state (+1620). The sub-states after the mash, the success
// follow-up (5) and the failure follow-up (6), last a frame each on the disc: the fighters' one
// animation has ended long before, so that the success's wait for the end of the player's clash
// animation is over at its first frame, and the failure's gauge is already 0. Only a shot taken
// when the word holds the sub-state can find them, whatever the run's pace.
std::string dump_when_the_mash_is_in(unsigned sub_state) {
    return "KVORAN_RAM_DUMP_WHEN=50023C+600+654=" + std::to_string(sub_state);
}

class Revival : public Boot {
protected:
    RevivalRun revival_run(unsigned blanks, unsigned dense_to, const std::string& presses, const std::string& env) {
        std::string earlier;
        std::vector<unsigned> at;
        for (unsigned v = k_shots_from; v < blanks; v += v < dense_to ? k_dense_shot_every : k_shot_every)
            at.push_back(v), earlier += std::to_string(v) + ",";
        at.push_back(blanks);
        RevivalRun r{run(blanks, "--press " + presses, 0, "KVORAN_RAM_DUMP=1 " + env, earlier), {}, {}};
        r.trace = trace_of(r.run.output);
        print_counts(r.trace, r.run.frames, blanks);
        expect_the_title_waited_for_start(r.trace);
        const WhenShot when = take_ram_when(r.run.output);
        if (when.blank != 0) {
            r.when_blank = when.blank;
            r.when = revival_at_shot(when.ram);
            const RevivalAtShot& s = r.when;
            printf("the shot when the mash's sub-state was %u, at vertical blank %u: lives %g and %g, revivals %u, the player's "
                   "state %u; clash state %u, side %u, gauge %g, speed %g, timer %g of %g, result %u\n",
                   s.mash_step, r.when_blank, s.life[0], s.life[1], s.revivals[0], s.state[0], s.clash_state, s.mashing_side,
                   s.mash_gauge, s.mash_speed, s.mash_timer, s.mash_duration, s.mash_result);
        }
        for (unsigned v : at) {
            r.shots.push_back({v, revival_at_shot(take_ram(v))});
            const RevivalAtShot& s = r.shots.back().second;
            printf("vertical blank %u: battle %d step %u, characters %u and %u, states %u and %u, lives %g and %g, "
                   "revivals %u and %u, winner %d, time %g of %u (out %u); clash state %u, mash sub-state %u of side %u, "
                   "gauge %g of %g frames, result %u\n",
                   v, s.read, s.step, s.character[0], s.character[1], s.state[0], s.state[1], s.life[0], s.life[1],
                   s.revivals[0], s.revivals[1], s.winner, s.remaining, s.limit, s.timed_out, s.clash_state, s.mash_step,
                   s.mashing_side, s.mash_gauge, s.mash_duration, s.mash_result);
        }
        return r;
    }

    // What both roads share: the fight on the one character, the player knocked out by the computer's
    // strikes, the revival's clash with the pad's mash phase, whose tuning the start-up copied from its
    // defaults (the duration of 180 frames read through it). Whether a shot fell in the phase, which a
    // won mash may pass between two shots.
    bool expect_the_knock_out_opens_the_pads_mash(const RevivalRun& r) {
        EXPECT_EQ(r.run.status, 0) << from_fatal(r.run.output);
        EXPECT_EQ(r.run.output.find("*** FATAL"), std::string::npos) << from_fatal(r.run.output);
        const int engine = thread_of(r.trace, "func_002A7900");
        const std::vector<std::string> want = {
            // the fight: the computer's attack (its move's request, its slot, the hit on the player)
            "func_002F2BA0", "func_002F9140", "func_00315160", "func_002E9D90", "func_002FB680", "func_002E7560",
            // the player's knock-out, not final: the revival's clash, the mash phase, its set-up, the pad's
            // mash read
            "func_002E6290", "func_002F0650", "func_001B9F00", "func_001BA950", "func_002FF9D0"};
        const size_t at = in_order(r.trace, engine, want);
        EXPECT_EQ(at, want.size()) << (at < want.size() ? want[at] : "") << "\n" << from_fatal(r.run.output);
        const float tuning[5] = {0.5f, 0.5f, 10.0f, -1.0f, 180.0f};
        const RevivalAtShot& end = r.shots.back().second;
        for (int j = 0; j < 5; ++j) EXPECT_EQ(end.tuning[j], tuning[j]) << j;
        bool mash_seen = false;
        for (const auto& [v, s] : r.shots) {
            SCOPED_TRACE(v);
            if (!s.read) continue;
            EXPECT_EQ(s.character[0], 0u);
            EXPECT_EQ(s.character[1], 0u);
            // The computer is never knocked out: the player does not strike.
            EXPECT_EQ(s.life[1], 100.0f);
            // (the phase's sub-states 3 to 6, and 7 and 8 after them, which the phase's end leaves)
            if ((s.clash_state == 8 || s.clash_state == 9) && s.mash_step >= 3 && s.mash_step <= 8) {
                mash_seen = true;
                EXPECT_EQ(s.mashing_side, 0u);
                // (the phase's time halved for a fighter revived three times; until that phase's set-up
                // its sub-states 7 and 8 are the clash before's)
                if (s.revivals[0] < 3) {
                    EXPECT_EQ(s.mash_duration, 180.0f);
                } else if (s.mash_step <= 6) {
                    EXPECT_EQ(s.mash_duration, 90.0f);
                }
                EXPECT_LE(s.life[0], 0.0f);
            }
        }
        return mash_seen;
    }
};

TEST_F(Revival, TheComputersStrikesKnockThePlayerOutAndItsPressesWinTheRevivalsMashAndTheFightGoesOn) {
    std::string presses = presses_to_the_fight();
    for (unsigned v = k_mash_from; v < k_mashed_blanks; ++v) presses += "," + std::to_string(v) + (v % 2 ? ":DOWN:1" : ":UP:1");
    const RevivalRun r = revival_run(k_mashed_blanks, k_mashed_dense_to, presses, dump_when_the_mash_is_in(5));
    expect_the_knock_out_opens_the_pads_mash(r);
    // The success step itself, in the shot of its one frame: the gauge past 50.0 within the phase's
    // time, the speed set to 0.1 (no drag at 50.0 and above), the result byte not yet written
    // (the follow-up writes it as it fades back in), the player still down and not yet revived.
    {
        const RevivalAtShot& s = r.when;
        ASSERT_NE(r.when_blank, 0u) << "no shot of the success follow-up\n" << from_fatal(r.run.output);
        ASSERT_TRUE(s.read);
        EXPECT_GE(r.when_blank, blank_of(r.trace, "func_001BA950")) << "after the mash's set-up";
        EXPECT_LE(r.when_blank, blank_of(r.trace, "func_00307120")) << "before the comeback life";
        EXPECT_EQ(s.mash_step, 5u);
        EXPECT_EQ(s.clash_state, 8u);
        EXPECT_EQ(s.mashing_side, 0u);
        EXPECT_EQ(s.mash_gauge, 50.25f) << "past 50.0";
        EXPECT_EQ(s.mash_speed, 0.1f);
        EXPECT_EQ(s.mash_timer, 17.0f) << "17 of the phase's frames";
        EXPECT_EQ(s.mash_duration, 180.0f);
        EXPECT_EQ(s.mash_result, 0u);
        EXPECT_LE(s.life[0], 0.0f);
        EXPECT_EQ(s.revivals[0], 0u);
        EXPECT_EQ(s.step, 6u) << "the battle in its knock-out step";
    }
    // The presses won the first mash: in a shot of the mash phase its gauge past 50.0 and the phase
    // in its success follow-up (sub-state 5) or after it, or still mashing with a gauge above 0; or,
    // where the phase fell between two shots, the gauge and the success it left once the player is
    // revived. A mash after three revivals (the Fighter's count +34826) lasts half as long and its
    // gauge is capped at 40.0, which the presses cannot pass.
    bool won = false;
    for (const auto& [v, s] : r.shots) {
        if (s.read && s.revivals[0] == 1 && s.mash_result == 1 && s.mash_gauge > 50.0f) won = true;
        // (before its set-up, sub-state 1, the phase's words hold what the event's allocation or the
        // clash before left)
        if (!s.read || (s.clash_state != 8 && s.clash_state != 9) || s.mash_step < 3 || s.mash_step > 8) continue;
        EXPECT_EQ(s.mashing_side, 0u) << v;
        if (s.revivals[0] >= 3) {
            if (s.mash_step == 4) {
                EXPECT_LE(s.mash_gauge, 40.0f) << v << ", the mash after three revivals";
            }
            EXPECT_NE(s.mash_step, 5u) << v << ", the mash after three revivals";
            continue;
        }
        // (the second and third mashes are won too; a shot in a mash's first frames, before a press
        // has counted, finds its gauge at 0)
        if (s.mash_step == 4) {
            EXPECT_GE(s.mash_gauge, 0.0f) << v;
            if (s.mash_timer >= 10.0f) {
                EXPECT_GT(s.mash_gauge, 0.0f) << v << ", " << s.mash_timer << " frames in";
            }
        }
        if (s.mash_step >= 5) {
            EXPECT_NE(s.mash_step, 6u) << v;  // not the failure follow-up
            EXPECT_GT(s.mash_gauge, 50.0f) << v;
            won = true;
        }
    }
    EXPECT_TRUE(won) << "no shot after the mash was won";
    // Revived: the phase's result a success, the comeback life set, and the fight again (battle step
    // 4) with the player standing on that life, the round undecided. The revived player rises
    // (state 27, in which every hit is turned away), leaves it and acts again: a strike (a move,
    // its code + 1000), the guard (1 and its hit 2) or a step (the walk 4 to 7, a group's 8 to 19);
    // here the presses' UP and DOWN walk it. The computer's strikes land again and knock it out
    // once more.
    EXPECT_NE(thread_of(r.trace, "func_00307120"), -1) << "the comeback life never set\n" << from_fatal(r.run.output);
    const auto acts = [](unsigned state) { return state >= 1000 || state == 1 || state == 2 || (state >= 4 && state <= 19); };
    bool fighting_again = false, acting_again = false, down_again = false;
    for (const auto& [v, s] : r.shots) {
        if (!s.read || s.revivals[0] == 0) continue;
        EXPECT_LE(s.revivals[0], 3u) << v;
        if (s.step == 4) {
            EXPECT_EQ(s.mash_result, 1u) << v << ", the fight after a won mash";
            EXPECT_EQ(s.winner, -1) << v;
        }
        if (s.step == 4 && s.life[0] > 0.0f) fighting_again = true;
        if (s.step == 4 && s.life[0] > 0.0f && acts(s.state[0])) acting_again = true;
        if (s.life[0] <= 0.0f) down_again = true;
    }
    EXPECT_TRUE(fighting_again) << "no shot of the fight after the revival";
    EXPECT_TRUE(acting_again) << "no shot of the revived player's strike, guard or step";
    EXPECT_TRUE(down_again) << "no shot of the revived player knocked out again";
    // The next decided round: the knock-out whose mash was lost final, after the third revival, the
    // round the computer's, its time not run out.
    const RevivalAtShot& end = r.shots.back().second;
    ASSERT_TRUE(end.read);
    printf("at the end: battle step %u, winner %d, the player's life %g after %u revivals, time %g of %u, out %u\n", end.step,
           end.winner, end.life[0], end.revivals[0], end.remaining, end.limit, end.timed_out);
    EXPECT_EQ(end.step, 7u) << "the round decided";
    EXPECT_EQ(end.timed_out, 0u);
    EXPECT_EQ(end.winner, 1);
    EXPECT_LE(end.life[0], 0.0f);
    EXPECT_EQ(end.revivals[0], 3u);
}

TEST_F(Revival, TheComputersStrikesKnockThePlayerOutAndWithoutAMashTheRoundIsTheComputers) {
    const RevivalRun r = revival_run(k_unmashed_blanks, k_unmashed_dense_to, presses_to_the_fight(), dump_when_the_mash_is_in(6));
    // (the phase, which runs out its 180 frames, longer than the shots' spacing)
    EXPECT_TRUE(expect_the_knock_out_opens_the_pads_mash(r)) << "no shot in the mash phase";
    // The failure step, in the shot of its one frame: the phase's time run out with the gauge at
    // 0, the speed set to -0.1, the result a failure.
    {
        const RevivalAtShot& s = r.when;
        ASSERT_NE(r.when_blank, 0u) << "no shot of the failure follow-up\n" << from_fatal(r.run.output);
        ASSERT_TRUE(s.read);
        EXPECT_EQ(s.mash_step, 6u);
        EXPECT_EQ(s.mashing_side, 0u);
        EXPECT_EQ(s.mash_gauge, 0.0f);
        EXPECT_EQ(s.mash_speed, -0.1f);
        EXPECT_EQ(s.mash_timer, s.mash_duration) << "its 180 frames run out";
        EXPECT_EQ(s.mash_result, 0u);
        EXPECT_LE(s.life[0], 0.0f);
    }
    // No revival: the comeback life never set; the mash's gauge 0 throughout, its result a failure.
    EXPECT_EQ(thread_of(r.trace, "func_00307120"), -1) << from_fatal(r.run.output);
    for (const auto& [v, s] : r.shots) {
        if (s.read && (s.clash_state == 8 || s.clash_state == 9) && s.mash_step >= 3 && s.mash_step <= 8) {
            EXPECT_EQ(s.mash_gauge, 0.0f) << v;
        }
    }
    // The round decided by the knock-out: the computer's, the player down.
    const RevivalAtShot& end = r.shots.back().second;
    ASSERT_TRUE(end.read);
    EXPECT_EQ(end.step, 7u);
    EXPECT_EQ(end.winner, 1);
    EXPECT_EQ(end.revivals[0], 0u);
    EXPECT_EQ(end.mash_result, 0u);
    EXPECT_LE(end.life[0], 0.0f);
    EXPECT_EQ(end.state[0], 50u);
}

}  // namespace
