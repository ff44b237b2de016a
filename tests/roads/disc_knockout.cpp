// The knock-out's part of the one disc: the fighters' event-script files (a state script for each
// state the battle reaches and an attack move), the interpreter's opcodes and tests those scripts
// use, the fighters' body volumes, the damage and the reactions of a hit, the revival's mash, the
// winner's result display and the round's end music, the computer's and the pad's remaining
// queries, the controller decision's cases for every state and the framing camera's distances,
// and the Aurix activation's gauge drain, the battle's effect set and the HUD's side flare.
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The event-script opcodes of this disc (the interpreter's table at 0x4B7370 gives each its body).
// Three numbers are the program's: 1, the end the runner gives its meaning, and 4 and 80, the two
// the interpreter's gate lets through besides it (knockout_words gives their bodies); the others
// are the disc's.
constexpr uint16_t k_op_end = 1, k_op_signal_if = 4, k_op_gate = 80, k_op_mark = 10, k_op_move = 11, k_op_slot = 12,
                   k_op_attack = 13, k_op_reaction = 14, k_op_slot_off = 15, k_op_aurix = 16, k_op_effect_set = 17;
// The signal-if test code that always holds (the test table at 0x4B7350 gives each code its test).
constexpr uint16_t k_test_always = 0;
// The attack: move 0, asked for by command 0 of the command table, whose one step is a press of
// the logical button 0x0002 (the button the options assign to action 1, SQUARE by default); model
// 0's fighter (the versus' first character) has it in its command list.
constexpr uint16_t k_attack_move = 0, k_attack_command = 0;
constexpr uint32_t k_attacking_model = 0;
// The attack command's step record, in this part's own data.
constexpr uint32_t k_attack_step = k_knockout_data;

// The node-name table's entries of the bones the body volumes and the attack follow (the
// skeleton's: waist 0, root 1, spine 2, chest 3, head 4, the arms 6 to 13, the legs 14 to 21).
constexpr uint16_t k_name_waist = 0, k_name_spine = 2, k_name_chest = 3, k_name_head = 4, k_name_arm_l = 7,
                   k_name_forearm_l = 8, k_name_arm_r = 11, k_name_forearm_r = 12, k_name_thigh_l = 14,
                   k_name_shin_l = 15, k_name_thigh_r = 18, k_name_shin_r = 19;

// ---- The event-script file ----------------------------------------------------------------------

// One command: its frame, its opcode, then its parameters.
struct Command {
    std::vector<uint8_t> b;
};
Command command(uint16_t frame, uint16_t opcode, std::initializer_list<uint16_t> halves = {},
                std::initializer_list<float> floats = {}) {
    Command c;
    le16(c.b, frame);
    le16(c.b, opcode);
    for (uint16_t h : halves) le16(c.b, h);
    for (float f : floats) le32(c.b, f32_bits(f));
    return c;
}

// The script mark (the phase word the settled test and the camera read) and the command level; a
// move's first command also carries its follow-up flag (0: none).
Command mark(uint16_t frame, uint16_t m) { return command(frame, k_op_mark, {m, 0, 0, 0}); }
Command end(uint16_t frame) { return command(frame, k_op_end, {0, 0}); }
// A signal to the plain state `state` (bit 15 clear: the step's selector 1, a state script).
Command to_state(uint16_t frame, uint16_t state) { return command(frame, k_op_signal_if, {k_test_always, state}); }

// The scripts and their place in the command table, the state and move tables and the command list.
struct ScriptFile {
    std::vector<Command> commands;
    std::map<uint16_t, uint16_t> states, moves;  // code to its script's first command
    struct Entry {
        uint16_t code, state, kind, requirement;
    };
    std::vector<Entry> list;

    uint16_t script(std::initializer_list<Command> s) {
        const uint16_t first = (uint16_t)commands.size();
        commands.insert(commands.end(), s.begin(), s.end());
        return first;
    }
    std::vector<uint8_t> bytes() const {
        constexpr uint32_t set = 16, codes = 64;
        const uint32_t table = set + 28, state_table = table + 4 * (uint32_t)commands.size(),
                       move_table = state_table + 2 * codes, list_at = move_table + 2 * codes,
                       code = list_at + 8 * (uint32_t)list.size();
        std::vector<uint8_t> b;
        le32(b, 0x20060426);
        le32(b, 0);
        le32(b, set);
        le32(b, 0);  // not yet relocated
        le32(b, 0);
        le16(b, (uint32_t)list.size());
        le16(b, (uint32_t)commands.size());
        le32(b, table);
        le32(b, 0);
        le32(b, move_table);
        le32(b, state_table);
        le32(b, list.empty() ? 0 : list_at);
        uint32_t at = code;
        for (const Command& c : commands) {
            le32(b, at);
            at += ((uint32_t)c.b.size() + 3) & ~3u;
        }
        for (const auto* table_of : {&states, &moves})
            for (uint32_t c = 0; c < codes; ++c) {
                const auto it = table_of->find((uint16_t)c);
                le16(b, it == table_of->end() ? 0 : it->second);
            }
        for (const Entry& e : list) {
            le16(b, e.code);
            le16(b, e.state);
            le16(b, e.kind);
            le16(b, e.requirement);
        }
        for (const Command& c : commands) {
            b.insert(b.end(), c.b.begin(), c.b.end());
            b.resize((b.size() + 3) & ~size_t{3}, 0);
        }
        return b;
    }
};

// The reaction states a hit asks for (the reaction table's blocks), which play for a moment and
// give the fighter back to the neutral state.
constexpr uint16_t k_reaction_states[] = {31, 32, 33, 34, 35, 36, 37, 38, 39, 16, 19, 49, 42, 43, 44, 45, 46, 47, 48};

// The Aurix activation, state 26 (the level-3 request): the frames it plays before the fighter is
// back in state 0.
constexpr uint16_t k_activation_frames = 600;

}  // namespace

// A fighter's event-script file. Every state's script marks the fighter settled (script mark 1)
// and ends, but for these: the states 4 to 7 (the ones a held direction asks for), whose script
// moves the fighter by 2.0 forward, along its own z axis (towards the other fighter), and starts
// the state again in the next frame, so that the fighter walks while the direction is held; the
// reaction states a hit asks for, the reactions a fighter's controller chooses for a hit in the
// guard (20 to 22), the recovery its controller may ask for at a landing (23) and the revived
// fighter's rising (27), which give the fighter back to state 0 after 20 frames (chosen, as no
// script is given: the rising, which the battle asks for as the revival's clash ends and in which
// every hit is turned away, must end for the revived fighter to fight again); the guard hit's
// states (2, and 3 for a description that asks for it), which give the fighter back to the guard
// (state 1) after 12 frames, whose behaviour lets it go once its controller stops guarding; the
// groups' states (8 to 19), each of which goes on to the next of its group after 20
// frames and the closing one to state 0; state 26, the Aurix activation, which starts the
// activation (its gauge record locked at level 4) and switches the battle's effect set on, then
// gives the fighter back to state 0 after k_activation_frames; state 50 (the fighter down once its
// life is gone), which marks it down (8). Move 0 is
// the attack: it marks the fighter, starts its slot 0 as a sphere in front of its chest, gives the
// slot its attack value (20, through the gauge record's attack value) and the reaction code 0,
// takes the slot back after its six frames and gives the fighter back to state 0. Model 0's
// fighter has the attack in its command list: command 0 asks for move 0 (a move, with no Aurix
// level needed). The others have none: the computer's characters of the random battle (0 and 2,
// 160 apart, which the computer's decisions of this disc never move) and of the versus (1) fight
// without striking, as before.
std::vector<uint8_t> fighter_script_file(uint32_t model) {
    ScriptFile s;
    const uint16_t settled = s.script({mark(0, 1), end(0)});
    uint16_t forward[4];
    for (uint16_t k = 0; k < 4; ++k)
        forward[k] = s.script({command(0, k_op_move, {}, {0.0f, 0.0f, 2.0f}), to_state(1, (uint16_t)(4 + k))});
    const uint16_t reaction = s.script({to_state(20, 0), end(21)});
    const uint16_t guard_hit = s.script({to_state(12, 1), end(13)});
    const uint16_t down = s.script({mark(0, 8), end(0)});
    const uint16_t activation = s.script({mark(0, 1), command(0, k_op_aurix), command(0, k_op_effect_set),
                                          to_state(k_activation_frames, 0), end(k_activation_frames + 1)});
    const uint16_t attack = s.script({
        mark(0, 1),
        // slot 0 on the chest (node-name entry 3): 14.0 in front of it, a sphere of radius 6.0
        command(2, k_op_slot, {0, k_name_chest}, {0.0f, 0.0f, 14.0f, 6.0f}),
        command(2, k_op_attack, {0, 20}),
        command(2, k_op_reaction, {0, 0}),
        command(8, k_op_slot_off, {0, 0}),
        to_state(18, 0),
        end(19),
    });
    for (uint16_t c = 0; c < 64; ++c) s.states[c] = c >= 4 && c < 8 ? forward[c - 4] : settled;
    for (uint16_t c : k_reaction_states) s.states[c] = reaction;
    for (uint16_t c : {20, 21, 22, 23, 27}) s.states[c] = reaction;
    s.states[2] = s.states[3] = guard_hit;
    // The groups (8 to 10, 11 to 13, 14 to 16, 17 to 19): each state goes on to the next after 20
    // frames, the closing state to state 0.
    for (uint16_t first = 8; first < 20; first += 3)
        for (uint16_t k = 0; k < 3; ++k)
            s.states[first + k] = s.script({mark(0, 1), to_state(20, k < 2 ? first + k + 1 : 0), end(21)});
    s.states[26] = activation;
    s.states[50] = down;
    s.moves[k_attack_move] = attack;
    if (model == k_attacking_model) s.list.push_back({k_attack_command, k_attack_move, 0, 0});
    return s.bytes();
}

void knockout_words(Table& t) {
    // ---- The event-script interpreter's opcode table (0x4B7370) and its signal-if tests ----
    const struct { uint16_t opcode; uint32_t entry; const char* role; } opcodes[] = {
        {k_op_end, 0x13E0, "1 (the end, which the runner gives its meaning): the interpreter's exit, the target of opcodes without a body"},
        {k_op_mark, 0xE8, "10: func_002FB800+0xe8, the script mark and command level"},
        {k_op_move, 0x1064, "11: func_002FB800+0x1064, the move by an offset in the fighter's frame"},
        {k_op_slot, 0x700, "12: func_002FB800+0x700, the start of a fighter slot (a sphere at a node with an offset)"},
        {k_op_attack, 0x770, "13: func_002FB800+0x770, a slot's attack value from the gauge record"},
        {k_op_reaction, 0xA44, "14: func_002FB800+0xa44, a slot's reaction code (its hit description's +80)"},
        {k_op_slot_off, 0x718, "15: func_002FB800+0x718, the slot taken back (its deactivate)"},
        {k_op_aurix, 0x128C, "16: func_002FB800+0x128c, the Aurix activation's start (the gauge record locked at level 4)"},
        {k_op_effect_set, 0x1270, "17: func_002FB800+0x1270, the battle's effect set switched on"},
    };
    for (const auto& o : opcodes)
        t.chosen(0x004B7370 + 4 * o.opcode, 0x002FB800 + o.entry,
                 reading(std::string("the event-script opcode table, opcode ") + o.role +
                         " (nothing gives which opcode leads to which body; the disc's scripts use these)"));
    // The interpreter's gate (a fighter's byte +34717 set while its gauge record is not active) lets
    // the opcodes 1, 4 and 80 alone through: besides the end, the two commands a gated script cannot
    // do without once its activation is over, or it could neither leave its state nor open its gate.
    t.chosen(0x004B7370 + 4 * k_op_signal_if, 0x002FB800 + 0x1B4,
             "the event-script opcode table, opcode 4, which the interpreter's gate lets through: func_002FB800+0x1b4, "
             "the signal-if command, a script's way out of its state (which of the gate's two numbers leads to which "
             "body nothing gives; the disc's scripts end their timed states with it)");
    t.chosen(0x004B7370 + 4 * k_op_gate, 0x002FB800 + 0x12F4,
             "the event-script opcode table, opcode 80, which the interpreter's gate lets through: func_002FB800+0x12f4, "
             "the gate's own command, the one way to open the gate again (which of the gate's two numbers leads to "
             "which body nothing gives; no script of the disc sets the gate)");
    t.chosen(0x004B7350 + 4 * k_test_always, 0x002FB800 + 0x1E0,
             "the signal-if test table, code 0: func_002FB800+0x1e0, the test that always holds, which the disc's "
             "scripts end their timed states with (nothing gives which code leads to which test)");

    // ---- The controllers' behaviours and the decision's case of every state ----
    // The behaviour slots +8 to +60 of both controllers' tables (the behaviours are the base
    // controller's, which both classes keep): +8 the scripted command trial of the move states
    // (code + 1000 and every state of 62 and above, which the decision's default case hands to +8),
    // +12 the fullest behaviour, and the other twelve in their address order in the slots left.
    const struct { uint32_t slot, function; const char* role; } behaviours[] = {
        {8, 0x002FF110, "func_002FF110, the behaviour whose scripted command trial takes a move's follow-up while the move's script "
                        "has its window open, falling back on +12: the move states' (code + 1000), which the decision's "
                        "default case hands to +8"},
        {12, 0x002FEB00, "func_002FEB00, the fullest behaviour (the state-1 step, commands, groups, state 24, states 4 to 7, state "
                         "0), which the behaviours that fall back on slot +12 extend: the neutral state's"},
        {16, 0x002FDEC0, "func_002FDEC0, the air states' (it asks for state 48, the fall)"},
        {20, 0x002FDEE0, "func_002FDEE0, the hit reactions' (slot +12 once the hit's stun time is over)"},
        {24, 0x002FDF40, "func_002FDF40, the gauge behaviour, state 24's (it leaves state 24 itself)"},
        {28, 0x002FE1D0, "func_002FE1D0, a behaviour that does nothing"},
        {32, 0x002FE1E0, "func_002FE1E0, the recovery's (the computer waits out the state's first 8.0, then state 24 or a command)"},
        {36, 0x002FE360, "func_002FE360, a behaviour that does nothing"},
        {40, 0x002FE370, "func_002FE370, a behaviour that does nothing"},
        {44, 0x002FE380, "func_002FE380, the guard's (commands, state 24, and back to state 0 in state 1)"},
        {48, 0x002FE520, "func_002FE520, the rising's (commands, the guard, and a group while the state is young)"},
        {52, 0x002FE6F0, "func_002FE6F0, a group's first state's (the group's script goes on once its direction is released)"},
        {56, 0x002FE910, "func_002FE910, a group's follow-up's (the group held while a direction is held, else its closing state)"},
        {60, 0x002FEE80, "func_002FEE80, a group's closing state's (the neutral steps once the fighter is on the floor)"},
    };
    for (uint32_t table : {0x004DE0D0u, 0x004DD500u})
        for (const auto& b : behaviours)
            t.chosen(table + b.slot, b.function,
                     reading(std::string(table == 0x004DE0D0u ? "CpuController" : "PadController") + " +" +
                             std::to_string(b.slot) + ", a behaviour slot: " + b.role +
                             " (nothing places the behaviours in their slots)"));
    // The decision's case table (62 words at 0x4B7520): each state to the case of its behaviour's
    // slot, or to the case without a behaviour.
    const struct { uint32_t entry, slot; } cases[] = {{0x1B4, 12}, {0x244, 16}, {0x25C, 20}, {0x274, 24}, {0x28C, 28},
                                                       {0x2A4, 32}, {0x1CC, 36}, {0x1E4, 40}, {0x1FC, 44}, {0x214, 48},
                                                       {0x22C, 52}, {0x2BC, 56}, {0x2D4, 60}};
    const auto case_of = [&](uint32_t slot) {
        for (const auto& c : cases)
            if (c.slot == slot) return c.entry;
        return 0x2E8u;  // no behaviour
    };
    for (uint32_t state = 0; state < 62; ++state) {
        uint32_t slot = 0;
        const char* why = "a state whose fighter is not the controller's to move (the fall, the fighter down or lying, "
                          "the landings): the case without a behaviour, func_002FF190+0x2e8";
        if (state == 0 || state == 3 || (state >= 4 && state <= 7)) {
            slot = 12, why = "the neutral states (0, 3 and 4 to 7, the ones a held direction asks for): the case of slot +12, the "
                             "fullest behaviour, which goes back to state 0 once the rest query says so";
        } else if (state == 1 || state == 2) {
            slot = 44, why = "the guard (states 1 and 2): the case of slot +44, the guard's behaviour";
        } else if (state == 8 || state == 11 || state == 14 || state == 17) {
            slot = 52, why = "a group's first state (8, 11, 14, 17): the case of slot +52";
        } else if (state == 9 || state == 12 || state == 15 || state == 18) {
            slot = 56, why = "a group's follow-up (9, 12, 15, 18): the case of slot +56";
        } else if (state == 10 || state == 13 || state == 16 || state == 19) {
            slot = 60, why = "a group's closing state (10, 13, 16, 19): the case of slot +60";
        } else if ((state >= 20 && state <= 22) || (state >= 31 && state <= 39)) {
            slot = 20, why = "the reactions to a hit (20 to 22 after a guard, 31 to 39): the case of slot +20, which acts once "
                             "the stun time is over";
        } else if (state == 23) {
            slot = 32, why = "state 23, the recovery a landing may ask for: the case of slot +32";
        } else if (state == 24) {
            slot = 24, why = "state 24, the gauge charge: the case of slot +24, the gauge behaviour";
        } else if (state == 25) {
            slot = 12, why = "state 25, the Aurix level-2 request the pad holds with its button (hits turned away while "
                             "it lasts): the case of slot +12, the fullest behaviour, whose state-0 step gives the fighter "
                             "back to state 0 once the rest query says so, and whose commands and groups leave it too";
        } else if (state == 26) {
            slot = 28, why = "state 26, the Aurix activation: the case of slot +28, a behaviour that does nothing, so that "
                             "the activation plays out its script, which gives the fighter back to state 0";
        } else if (state == 27) {
            slot = 48, why = "state 27, the revived fighter rising: the case of slot +48";
        } else if (state >= 42 && state <= 47) {
            slot = 16, why = "the air states (42 to 47): the case of slot +16";
        }
        t.chosen(0x004B7520 + 4 * state, 0x002FF190 + case_of(slot),
                 reading(std::string("the controller decision's case table, state ") + std::to_string(state) + ": " + why +
                         " (the table is disc data nothing gives)"));
    }

    // ---- The state groups' tables: the class tests, the state timer and the pad's release test ----
    for (uint32_t state = 9; state < 20; ++state) {
        const bool first = state == 11 || state == 14 || state == 17;
        t.chosen(0x004B7250 + 4 * (state - 9), 0x002EBAC0 + (first ? 0x38 : 0x30),
                 "the group request's class test (11 words at 0x4B7250, states 9 to 19): the states a group has reached "
                 "beyond its first (follow-ups and closing states) answer yes, func_002EBAC0+0x30, so that a group entered "
                 "from one starts at its follow-up, the groups' first states no, +0x38, so that an entry from them counts "
                 "(the table is disc data nothing gives)");
        const bool follow_up = state == 9 || state == 12 || state == 15 || state == 18;
        t.chosen(0x004B7180 + 4 * (state - 9), 0x002E4AC0 + (follow_up ? 0x768 : 0x770),
                 "the fighter step's state timer table (11 words at 0x4B7180, states 9 to 19): the follow-ups, which a "
                 "held direction keeps, grow the timer, func_002E4AC0+0x768; the other states clear it, +0x770 (the table "
                 "is disc data nothing gives)");
    }
    for (uint32_t state = 8; state < 20; ++state)
        t.chosen(0x004B7280 + 4 * (state - 8), 0x002EBB10 + 0x30,
                 "the group handling's class test (12 words at 0x4B7280, states 8 to 19): every state of the four "
                 "groups answers yes, func_002EBB10+0x30 (the table is disc data nothing gives)");
    for (uint32_t state = 8; state < 19; ++state) {
        const uint32_t block = state < 11 ? 0x160 : state < 14 ? 0x104 : state < 17 ? 0xA8 : 0x4C;
        t.chosen(0x004B7620 + 4 * (state - 8), 0x002FFED0 + block,
                 "the pad's group-release test (11 words at 0x4B7620, states 8 to 18): each group's states to the block "
                 "of the direction its group query enters it with (8 to 10 the first vertical direction, +0x160; 11 to "
                 "13 the second, +0x104; 14 to 16 the first horizontal, +0xa8; 17 and 18 the second, +0x4c), as the "
                 "pad's queries +84 to +96 stand on the disc");
    }

    t.chosen(0x004DE970 + 48, 0x001E7780,
             "PlainMode +48, which maps the id of an object the fighter asks its manager part to make (a group's "
             "follow-up asks for object 61 every 4.0): func_001E7780, the game mode unit's entry that answers its "
             "second argument, the id unchanged, as the mode adds nothing");

    // ---- The controllers' queries the other files leave 0 ----
    t.chosen(0x004DD500 + 124, 0x002FFD30,
             "PadController +124, the Aurix level-2 request (state 25): func_002FFD30, assignment entry 6 held with no "
             "direction (with a direction the same button asks for a group), of the pad's two queries not placed");
    t.chosen(0x004DD500 + 128, 0x002FFA50,
             "PadController +128, the level-3 request (state 26): func_002FFA50, a face button among the buttons of the "
             "last 30 frames, the other of the pad's two queries not placed");
    t.chosen(0x004DE0D0 + 124, 0x00315310,
             "CpuController +124, the Aurix level-2 request (state 25): func_00315310, the computer's decision call "
             "(a rare yes, never while the training opponent is idle)");
    t.chosen(0x004DE0D0 + 128, 0x00315330,
             "CpuController +128, the level-3 request (state 26): func_00315330, action code 6, the code with a query of "
             "its own that no other slot asks");
    t.chosen(0x004DE0D0 + 140, 0x00315380,
             "CpuController +140, stay in the current group: func_00315380, an action of code 2, 3 or 4 still taken up "
             "and forced (the actions that enter a group)");
    t.chosen(0x004DE0D0 + 100, 0x00315140,
             "CpuController +100, in a group state let the group's script go on: func_00315140, the decision member's "
             "random yes, which grows with the computer's reactivity (no action query answers a release)");

    // ---- The attack's command: command 0 of the command table (0x4A9600) ----
    t.chosen_numbers(0x004A9600 + 8 * k_attack_command, 1,
                     "the command table, command 0 (the attack model 0's command list names): one step (u16 +0); the "
                     "game's commands are disc data nothing gives");
    t.chosen(0x004A9600 + 8 * k_attack_command + 4, k_attack_step, "the command table, command 0: its step record");
    t.chosen_numbers(k_attack_step, 0x0002,
                     "command 0's step: a press of the logical button 0x0002 (the button the options assign to "
                     "action 1, SQUARE by default), no button held (the halves +0 and +2)");
    t.chosen_numbers(k_attack_step + 4, 10u << 16,
                     "command 0's step: no button that must not be held, and a window of 10 history entries (the "
                     "halves +4 and +6)");

    // ---- A hit: the reaction states, the damage, the gauge gains ----
    const uint32_t blocks[19] = {0xEC,  0x11C, 0x14C, 0x17C, 0x1AC, 0x1DC, 0x20C, 0x23C, 0x26C, 0x29C,
                                 0x2CC, 0x2FC, 0x32C, 0x35C, 0x38C, 0x3BC, 0x3EC, 0x41C, 0x44C};
    for (uint32_t code = 0; code < 20; ++code)
        t.chosen(0x004B71E0 + 4 * code, 0x002E7070 + blocks[code < 19 ? code : 0],
                 "the reaction table: reaction code k to the k-th request block of func_002E7070 (states 31 to 39, 16, "
                 "19, 49, 50, 42 to 47), code 19 to state 31's as every code above 19 (the game's table is disc data "
                 "nothing gives)");
    t.chosen_numbers(0x004B7868, f32_bits(0.5f),
                     "the damage floor factor K of the life damage (f32 at 0x4B7868: a hit takes B x ((1 - K) x life/100 "
                     "+ K)): 0.5, so that a hit on a fighter near the end of its life still takes half its damage and "
                     "the life runs out (0 would only ever take a share of what is left)");
    t.chosen_numbers(0x004B7858, f32_bits(0.9f),
                     "the hit factor of a sequence (f32 at 0x4B7858: each hit of a sequence after the second takes this "
                     "share of the one before): 0.9");
    t.chosen_numbers(0x004B7860, f32_bits(0.5f),
                     "the damage floor of a sequence (f32 at 0x4B7860: a hit takes at least this share of its damage): "
                     "0.5");
    t.chosen_numbers(0x004B7870, f32_bits(2.0f),
                     "the attacker's gauge gain per unit of damage dealt (f32 at 0x4B7870): 2.0");
    t.chosen_numbers(0x004B7880, f32_bits(1.0f),
                     "the hit fighter's gauge gain per unit of life lost (f32 at 0x4B7880): 1.0");
    for (uint32_t level = 0; level < 5; ++level)
        t.chosen_numbers(0x00411FE0 + 4 * level, f32_bits(1.0f),
                         "the attack value's factor of each gauge level (five f32 at 0x411FE0): 1.0 at every level, so "
                         "that an attack takes the value its script gives");

    // ---- The fighters' motion force objects: the slide (0x4DD1B0) and the air motion (0x4DD010) ----
    t.chosen(0x004DD1B0 + 8, 0x002E8860,
             "the slide force object +8, the deceleration the slide's integrator asks: func_002E8860, half the f32 at "
             "0x4B77D8 (the fighter's constant functions of that kind; nothing places them in the force tables)");
    t.chosen(0x004DD1B0 + 12, 0x002E8850,
             "the slide force object +12, the scale factor a hit's and a landing's slide start ask: func_002E8850, 20.0");
    t.chosen_numbers(0x004B77D8, f32_bits(20.0f),
                     "the slide's deceleration, twice over (f32 at 0x4B77D8, halved by func_002E8860): 20.0, so that a "
                     "slide of strength s moves the fighter s units back");
    t.chosen(0x004DD010 + 8, 0x002E8410,
             "the air force object +8, the acceleration the air motion's integrator asks: func_002E8410, 9.8, the "
             "fall's constant");
    t.chosen(0x004DD010 + 12, 0x002E8840, "the air force object +12, the scale factor a launch asks: func_002E8840, 20.0");

    // ---- The fighters' body volumes: the table at 0x4B8390 (11 records of 20 bytes) ----
    const struct { uint16_t name; float x, y, z, radius; } bodies[11] = {
        {k_name_chest, 0, 0, 0, 10.0f},     {k_name_waist, 0, 0, 0, 10.0f},     {k_name_head, 0, 2, 0, 7.0f},
        {k_name_spine, 0, 0, 0, 9.0f},      {k_name_arm_l, 5, 0, 0, 4.0f},      {k_name_forearm_l, 5, 0, 0, 4.0f},
        {k_name_arm_r, -5, 0, 0, 4.0f},     {k_name_forearm_r, -5, 0, 0, 4.0f}, {k_name_thigh_l, 0, -11, 0, 5.0f},
        {k_name_shin_l, 0, -11, 0, 4.0f},   {k_name_thigh_r, 0, -11, 0, 5.0f},
    };
    for (uint32_t i = 0; i < 11; ++i) {
        const uint32_t r = 0x004B8390 + 20 * i;
        const char* why = "the body-volume table (11 records of 20 bytes at 0x4B8390: the offset from the bone, the "
                          "sphere's radius, the bone's node-name entry): the chest, waist, head and spine, the upper "
                          "and lower arms and the legs of the disc's skeleton, each a sphere about its bone (the game's "
                          "volumes are disc data nothing gives)";
        const float floats[4] = {bodies[i].x, bodies[i].y, bodies[i].z, bodies[i].radius};
        for (uint32_t k = 0; k < 4; ++k)
            if (floats[k] != 0.0f) t.chosen_numbers(r + 4 * k, f32_bits(floats[k]), why);
        if (bodies[i].name != 0) t.chosen_numbers(r + 16, bodies[i].name, why);
    }

    // ---- The framing camera's eye distance: from the fighters' near and far distances ----
    t.chosen_numbers(0x004B76E8, f32_bits(80.0f),
                     "the framing camera's near distance of the fighters (f32 at 0x4B76E8; the far one at 0x4B76D0 is "
                     "320.0): 80.0, half the start distance (0 leaves the eye on the fighters' midpoint)");
    t.chosen_numbers(0x004B76D8, f32_bits(1.2f),
                     "the framing camera's eye-distance factor at the near distance (f32 at 0x4B76D8: the eye stands this "
                     "many times the fighters' distance from their midpoint): 1.2");
    t.chosen_numbers(0x004B76E0, f32_bits(0.9f),
                     "the framing camera's eye-distance factor at the far distance (f32 at 0x4B76E0): 0.9, the eye pulled "
                     "in less than the fighters part");

    // ---- The Fighter's primary table (0x4DD1C0) ----
    t.given(0x004DD1C0 + 384, 0x002EBE40,
            "Fighter +384, the creation of a factory object by type the mode classes ask of their fighter (the "
            "Fighter, type id, 0, the battle's word +660, the battle's +608; the object or 0): func_002EBE40, the "
            "Fighter's operation that hands those arguments to its ModeManager part's keyed creation func_001E8970, "
            "the one operation of its primary table that creates an object");
    t.chosen(0x004DD1C0 + 388, 0x002EA820,
             "Fighter +388, which the battle calls with no argument on both fighters when a clash event starts and ends "
             "and when a fight starts again: func_002EA820, the Fighter's state reset (state bytes, its slots, the "
             "stage's ground height, state 0), its one operation of that kind with no argument but the Fighter (nothing "
             "gives the slot)");

    // ---- The Aurix activation (state 26): the locked gauge's drain once the state is over, the gain
    // hold after it, and the battle's effect set that shows while it lasts ----
    t.chosen_numbers(0x004B7800, f32_bits(1.0f),
                     "the locked gauge's drain (f32 at 0x4B7800, times the battle's step time, each frame the fighter is "
                     "not in state 26): 1.0, the activation's 333.33334 spent in some 330 frames (0 would keep it for "
                     "good)");
    t.chosen_numbers(0x004B7810, f32_bits(60.0f),
                     "the gauge record's gain hold once an activation is spent (f32 at 0x4B7810, counted down by the "
                     "fighter's speed factor): 60.0, a second without gains");
    const struct { uint32_t address; float value; const char* role; } effect_set[] = {
        {0x004B78B0, 0.05f, "its fade-in rate (0x4B78B0): 0.05, shown over 20 frames"},
        {0x004B78B8, 0.05f, "its fade-out rate (0x4B78B8): 0.05, hidden over 20 frames"},
        {0x004B78C0, 0.3f, "its lowest fade value (0x4B78C0): 0.3, the models at most 0.7 opaque and the stage shaded so far"},
        {0x004B78C8, 0.02f, "model 0's turning speed (0x4B78C8): 0.02 radians a frame"},
        {0x004B78CC, 0.03f, "model 1's turning speed (0x4B78CC): 0.03"},
        {0x004B78D0, 0.05f, "model 2's turning speed (0x4B78D0): 0.05"},
        {0x004B78D8, 0.3f, "the models' tilt (0x4B78D8): 0.3 radians"},
        {0x004B78E0, 0.05f, "the size wave along x (0x4B78E0 frequency, 0x4B78E8 amplitude): 0.05"},
        {0x004B78E8, 0.1f, "the size wave along x's amplitude: 0.1"},
        {0x004B78F0, 0.07f, "the size wave along y (0x4B78F0 frequency, 0x4B78F8 amplitude): 0.07"},
        {0x004B78F8, 0.1f, "the size wave along y's amplitude: 0.1"},
        {0x004B7900, 0.09f, "the size wave along z (0x4B7900 frequency, 0x4B7908 amplitude): 0.09"},
        {0x004B7908, 0.1f, "the size wave along z's amplitude: 0.1"},
        {0x004B7910, 0.1f, "the overlay's pulse (0x4B7910 frequency, 0x4B7918 amplitude, 0x4B7920 base): 0.1"},
        {0x004B7918, 0.25f, "the overlay's pulse amplitude: 0.25"},
        {0x004B7920, 0.25f, "the overlay's pulse base: 0.25, its alpha between 0.25 and 0.5"},
    };
    for (const auto& e : effect_set)
        t.chosen_numbers(e.address, f32_bits(e.value),
                         reading(std::string("the battle's effect set, which fades in while a fighter is in state 26 or "
                                             "its gauge record locked: ") +
                                 e.role + " (disc data nothing gives; 0 would never show it)"));

    // The HUD's side flare the activation's end starts (HudFlare, 0x4DE500, a SpriteOwner): its own
    // release hook, deleting destructor and per-frame update, the owner's methods in every other slot.
    sprite_owner_slots(t, 0x004DE500, "HudFlare", {12, 152, 176, 180});
    t.chosen(0x004DE500 + 180, 0x0030E6A0,
             "HudFlare +180, the commit the owner's step (func_0030FB30) makes last: the flare's class replaces only "
             "its release hook (+12), deleting destructor (+152) and per-frame update (+176), so it keeps the "
             "SpriteOwner's own commit, func_0030E6A0 (every record's +36), as the owner's table holds it; the step "
             "the flare's update makes after its release (state 0xFF01) has taken the records commits nothing");
    t.given(0x004DE500 + 12, 0x0031E420,
            "HudFlare +12, the release hook its destructor calls: func_0031E420, the flare's (the owner's release, then "
            "its curves)");
    t.given(0x004DE500 + 152, 0x00319EC0, "HudFlare +152, the deleting destructor the HUD calls once the flare is done: func_00319EC0");
    t.given(0x004DE500 + 176, 0x0031D4F0, "HudFlare +176, the per-frame update the HUD calls: func_0031D4F0");

    // ---- The revival: a knock-out that is not final hands both fighters to the clash event with cue 1,
    // whose scene (8, plus the knocked-out fighter's scene offset) is the mash phase of the
    // knocked-out side ----
    for (uint32_t id : {8u, 9u})
        t.chosen(0x004A8550 + 4 * id, 0x001C25B0 + 0x35C,
                 "the clash scene start's table, scenes 8 and 9 (the revival's mash phase): func_001C25B0+0x35c, the "
                 "start action that sets +1620 = 1, the sub-state from which the mash phase starts (no other action "
                 "writes it)");
    t.chosen(0x004A8550 + 4 * 35, 0x001C25B0 + 0x30C,
             "the clash scene start's table, scene 35 (the winner's line the round's end cues): func_001C25B0+0x30c, the "
             "first of the two start actions that set +1444 = 1, the sub-state from which scene 35's handler starts");
    for (uint32_t state = 0; state < 31; ++state)
        t.chosen(0x004A8290 + 4 * state, 0x001B8F30 + 0x108,
                 "the clash event's per-state refresh table (31 words at 0x4A8290): every state to the case that "
                 "refreshes nothing, func_001B8F30+0x108 (the other two cases act on character 32's mode objects alone, "
                 "and no fighter of this disc is character 32; which state takes which case is disc data)");
    const uint32_t mash_cases[9] = {0xA00, 0x60, 0x70, 0xD4, 0x1B0, 0x800, 0x8E4, 0x944, 0x980};
    for (uint32_t k = 0; k < 9; ++k)
        t.given(0x004A8340 + 4 * k, 0x001B9F00 + mash_cases[k],
                "the mash phase's jump table, sub-states 0 to 8: sub-state 0 to the idle case func_001B9F00+0xa00, "
                "sub-state k to the k-th of the others (start, fade in, overlay in, mash, success, failure, fade, end)");
    t.chosen(0x004DE0D0 + 188, 0x00315040,
             "CpuController +188, the clash mash read (a press this frame): func_00315040, the computer's yes one "
             "frame in three (the pad's read answers a press; nothing places the computer's draws)");
    t.chosen(0x004DE0D0 + 208, 0x00314FE0,
             "CpuController +208, the vibration with time and strength the mash phase asks after each read: "
             "func_00314FE0, the computer's method that answers 0 and changes nothing (the computer has no pad to "
             "vibrate; nothing places the slot)");
    // The clash panels' reads through a side's controller: the charge panel's press test of a gauge
    // button (+196, a pad mask in $a1; non-zero counts as a press) and the prompt lane's answer
    // to the head prompt (+200, its button code in $a1; 1 hit, 2 miss, anything else no answer yet).
    t.chosen(0x004DD500 + 196, 0x002FF910,
             "PadController +196, the press test the charge panel makes of each gauge button with its pad mask (leaves "
             "it to the table: nothing places the slot): func_002FF910, 1 when a button of the mask's low 16 bits is "
             "newly pressed, of the pad's operations not placed the one read that takes a mask");
    t.chosen(0x004DD500 + 200, 0x002FF960,
             "PadController +200, the answer the prompt lanes ask with the head prompt's button code (1 hit, 2 miss, "
             "other no answer yet; leaves it to the table: nothing places the slot): func_002FF960, of the pad's "
             "operations not placed the one whose answers are the slot's three (0 none pressed, 1 the code's button, "
             "2 another), the second of the face-button read's two bodies (the first is the counter read +192)");
    t.chosen(0x004DE0D0 + 196, 0x00315040,
             "CpuController +196, the charge panel's press test of a gauge button: func_00315040, the computer's "
             "mash draw, yes one call in three, which its clash mash read +188 holds too (the computer has no pad "
             "whose mask it could test, and a press test that answers now and then is the mash's; nothing places "
             "the computer's draws)");
    t.chosen(0x004DE0D0 + 200, 0x00315110,
             "CpuController +200, the answer to the head prompt (1 hit, 2 miss, other no answer yet): func_00315110, "
             "the computer's draw of 0, 1 or 2, the one method whose answers are the slot's three (nothing places "
             "the computer's draws)");
    // The mash phase's five tuning values (0x4A8250 + 8j) are the start-up's copies of its defaults
    // (0x4B7960 + 8j), which stand here: a press every frame outruns the drag (the speed grows by a
    // quarter step a frame at a frame time of 1.0, faster at a longer one), a press one frame in two
    // or three does not, and without presses the gauge stays at 0 until the time is up.
    const struct { float value; const char* role; } tuning[5] = {
        {0.5f, "j = 0, the press bonus (0x4A8250, times the phase's bonus factor and the frame time): 0.5"},
        {0.5f, "j = 1, the press step (0x4A8258: the speed a press adds, and the drag's unit, 1.5 or 2.0 of it a frame): 0.5"},
        {10.0f, "j = 2, the speed ceiling (0x4A8260): 10.0"},
        {-1.0f, "j = 3, the speed floor (0x4A8268): -1.0, the gauge sinking without presses"},
        {180.0f, "j = 4, the phase's duration (0x4A8270, halved for a fighter revived three times): 180.0, three seconds"},
    };
    for (uint32_t j = 0; j < 5; ++j)
        t.chosen_numbers(0x004B7960 + 8 * j, f32_bits(tuning[j].value),
                         reading(std::string("the mash phase's tuning defaults, which the start-up copies to its tuning "
                                             "values (0x4B7960 + 8j to 0x4A8250 + 8j), ") +
                                 tuning[j].role + " (disc data nothing gives)"));
    const float rates[4] = {1.0f, 0.8f, 0.6f, 0.4f};
    for (uint32_t k = 0; k < 4; ++k)
        t.chosen_numbers(0x004B7990 + 8 * k, f32_bits(rates[k]),
                         "the mash phase's bonus factor by the fighter's revival count (four f32 from 0x4B7990, 8 apart, "
                         "which the set-up copies to its rate table): 1.0, 0.8, 0.6, 0.4, each revival harder");
    t.chosen_numbers(0x004B7988, f32_bits(1.0f),
                     "the mash phase's share of the bonus factor the gauge does not scale (f32 at 0x4B7988): 1.0, the "
                     "factor whatever the gauge");
    t.chosen_numbers(0x004B79B0, f32_bits(0.1f), "the mash phase's vibration time (f32 at 0x4B79B0): 0.1");
    t.chosen_numbers(0x004B79B8, f32_bits(1.0f), "the mash phase's vibration strength factor (f32 at 0x4B79B8): 1.0");
    t.chosen_numbers(0x004B27A0, f32_bits(1.0f), "the mash success's cursor delay limit (f32 at 0x4B27A0): 1.0");
    t.chosen_numbers(0x004FFA28, f32_bits(10.0f), "the mash phase's overlay element depth (f32 at gp-32072): 10.0");
    t.chosen_numbers(0x004FFA2C, f32_bits(1.0f), "the mash phase's overlay element alpha (f32 at gp-32068): 1.0");

    t.chosen(0x004DD0B0 + 116, 0x001EE9D0,
             "BattleSoundBank +116, which the battle's main update calls with 250 when it opens the winner's results "
             "window: func_001EE9D0, the tracked bank's stop-all (every sound of the bank stopped, its tracked voices "
             "freed), one of the two methods of the class that only its tables reach (the other, the count "
             "initialiser, stands at +12)");

    // ---- The winner's result display (ResultDisplay, task table 0x4DE920, a Task) ----
    t.given(0x004DE920 + 68, 0x00328DF0,
            "ResultDisplay +68, the task's step the scheduler makes once a frame: func_00328DF0, its per-frame step");
    t.given(0x004DE920 + 72, 0x0032A190,
            "ResultDisplay +72, the started operation the battle's add under it makes: func_0032A190, its start (the "
            "resource table and the result package's request)");
    t.given(0x004DE920 + 44, 0x002EF300,
            "ResultDisplay +44, the deletion the battle makes with 1 once the display ended: func_002EF300, its "
            "destructor");
    t.chosen(0x004DE920 + 76, 0x0032A110,
             "ResultDisplay +76, the end's first call (the display's own end, and its destructor's): func_0032A110, its "
             "release of the table, textures and pictures, the one of its methods that undoes the start and the build "
             "(as the battle message task's +76; nothing gives the slot)");
    task_slots(t, 0x004DE920, {56, 64});
    t.given(0x004DE928 + 8, 0x0032A280,
            "ResultDisplay's item container table +8, the deletion of a list member: func_0032A280 (-4), to its "
            "destructor");
    t.given(0x004DE934 + 8, 0x0032A290,
            "ResultDisplay's links table +8, the deletion of a list member: func_0032A290 (-24), to its destructor");
    // Its pictures (AnimatedElement: primary table 0x4DCB30 over the sprite element, RootObject part
    // 0x4DCC0C, Task part 0x4DCBA4).
    sprite_element_class(t, 0x004DCB30, "AnimatedElement",
                         {{8, 0x002DDE80, "the deleting destructor: func_002DDE80, the picture's own"},
                          {24, 0x002DDC10, "the release its destructor level calls first: func_002DDC10, the picture's "
                                           "release of its effects and their list, the release its RootObject part's hook "
                                           "leads to (func_002DED50), which the class replaces as the text element does "
                                           "its own"},
                          {196, 0x002DDE00, "the set-up its owners call with a capacity and the auto-run flag: func_002DDE00"},
                          {200, 0x002DD920, "the join of a given owner's scene, which its owners call with their draw "
                                            "word: func_002DD920"}});
    t.chosen(0x004DCB30 + 204, 0x002DD760,
             "AnimatedElement +204, the finished query the result display asks of each picture after its close: "
             "func_002DD760, the picture's ready-to-release query (its draw entry retired and its effects finished), its "
             "one query of that kind (nothing gives the slot)");
    // Its RootObject part's readiness query (+24, the slot every owner of a RootObject part asks
    // whether the object may be released) is the class's own: its ready-to-release query through
    // the part's this-adjusting entry, which also waits for its effects, in place of the plain
    // RootObject's draw-entry test; the hide and the draw gate are the RootObject's.
    t.given(0x004DCC0C + 24, 0x002DED20,
            "AnimatedElement's RootObject part +24, the readiness query the owners of a RootObject part ask: "
            "func_002DED20, the entry from the part to the picture's ready-to-release query func_002DD760 (its draw "
            "entry retired and every effect finished), the class's own query of that role, which replaces the plain "
            "RootObject's func_0013C490 there");
    t.given(0x004DCC0C + 28, 0x0013C4E0, "AnimatedElement's RootObject +28: func_0013C4E0, the RootObject's hidden-byte setter");
    t.given(0x004DCC0C + 32, 0x0013C4F0, "AnimatedElement's RootObject +32, the draw gate: func_0013C4F0, the RootObject's");
    t.given(0x004DCC0C + 12, 0x002DED50,
            "AnimatedElement's RootObject part +12, the release hook its destructor calls: func_002DED50, the entry to "
            "the picture's release of its effects and list");
    t.given(0x004DCBA4 + 68, 0x002DEDA0,
            "AnimatedElement's Task part +68, the step the scheduler makes: func_002DEDA0 (-356), the entry to the "
            "picture's per-frame step");
    t.given(0x004DCBA4 + 44, 0x002DEDD0,
            "AnimatedElement's Task part +44, the deletion: func_002DEDD0 (-356), the entry to its deleting destructor");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004DCBA4 + slot, 0x002DEDB0,
                 "AnimatedElement's Task part's task slots (+56 child started, +64 and +76 end, +72 started): "
                 "func_002DEDB0 (-356), the entry to the picture's task method that does nothing (which slot holds it is "
                 "not fixed)");
    // The pictures' effects: the ElementEffect base (0x4DCC30), the CurveEffect (0x4DCC90) the
    // slides and fades make, the EchoEffect (0x4DCC60) of the grade picture.
    const struct { uint32_t table, slot, function; const char* reading; } effects[] = {
        {0x004DCC30, 8, 0x002DD430, "ElementEffect +8, the deleting destructor: func_002DD430"},
        {0x004DCC30, 12, 0x002DD4A0, "ElementEffect +12, the start: func_002DD4A0, the base's, which does nothing"},
        {0x004DCC30, 16, 0x002DD4B0, "ElementEffect +16, the release hook the destructors call: func_002DD4B0, the base's, which does nothing"},
        {0x004DCC90, 8, 0x002DEC80, "CurveEffect +8, the deleting destructor: func_002DEC80"},
        {0x004DCC90, 12, 0x002DD4A0, "CurveEffect +12, the start its creator calls: func_002DD4A0, the base's, which the class keeps"},
        {0x004DCC90, 16, 0x002DD4B0, "CurveEffect +16, the release hook: func_002DD4B0, the base's, which the class keeps"},
        {0x004DCC90, 20, 0x002DE950, "CurveEffect +20, the stop: func_002DE950"},
        {0x004DCC90, 24, 0x002DED10, "CurveEffect +24, the finished query: func_002DED10"},
        {0x004DCC90, 28, 0x002DE940, "CurveEffect +28, the finish: func_002DE940"},
        {0x004DCC90, 32, 0x002DE960, "CurveEffect +32, the per-frame update: func_002DE960"},
        {0x004DCC60, 8, 0x002DEBF0, "EchoEffect +8, the deleting destructor: func_002DEBF0"},
        {0x004DCC60, 12, 0x002DE6E0, "EchoEffect +12, the start: func_002DE6E0, the build of its copies"},
        {0x004DCC60, 16, 0x002DE6A0, "EchoEffect +16, the release hook: func_002DE6A0, the deletion of its copy array"},
        {0x004DCC60, 20, 0x002DE110, "EchoEffect +20, the stop: func_002DE110"},
        {0x004DCC60, 24, 0x002DE080, "EchoEffect +24, the finished query: func_002DE080"},
        {0x004DCC60, 28, 0x002DE070, "EchoEffect +28, the finish: func_002DE070"},
        {0x004DCC60, 32, 0x002DE190, "EchoEffect +32, the per-frame update: func_002DE190"},
    };
    for (const auto& e : effects) t.given(e.table + e.slot, e.function, e.reading);
    // Its layout (23 records of x, y, depth and picture at 0x413C00) and its grade pictures (six
    // words at 0x413BE0): the pictures in rows down the left of the screen, their textures in order.
    for (uint32_t i = 0; i < 23; ++i) {
        const uint32_t r = 0x00413C00 + 16 * i;
        const char* why = "the result display's layout (23 records at 0x413C00: x, y, depth, picture): the panel's "
                          "pictures in rows of five, 60 apart from (40, 40), each its own picture (the game's layout is "
                          "disc data nothing gives)";
        t.chosen_numbers(r, 40 + 60 * (i % 5), why);
        t.chosen_numbers(r + 4, 40 + 40 * (i / 5), why);
        t.chosen_numbers(r + 8, 1, why);
        if (i != 0) t.chosen_numbers(r + 12, i, why);
    }
    for (uint32_t g = 1; g < 6; ++g)
        t.chosen_numbers(0x00413BE0 + 4 * g, g,
                         "the result display's grade picture table (six words at 0x413BE0): grade g to picture offset g, "
                         "the package's grade pictures in their order");

    // ---- The round's result: the time node's rate, the sequence's times, the overlay ----
    t.chosen_numbers(0x004B7928, f32_bits(0.25f),
                     "the battle time node's rate once a knock-out decided the round (f32 at 0x4B7928, which also scales "
                     "every time of the result sequence): 0.25, the fight played on at a quarter of its pace (0 stops "
                     "the battle's time, and the sequence, whose clock runs on it, never ends)");
    t.chosen_numbers(0x004B7930, f32_bits(120.0f),
                     "the result sequence's length (f32 at 0x4B7930, times the rate at 0x4B7928): 120.0, the sequence "
                     "ending 120 frames after the knock-out");
    t.chosen_numbers(0x004B7950, f32_bits(30.0f),
                     "the result sequence's repeat interval of its pending sound (f32 at 0x4B7950, times the rate): 30.0 "
                     "frames");
    t.chosen_numbers(0x004B7938, f32_bits(60.0f),
                     "the result sequence's start of the overlay's fade-in (f32 at 0x4B7938, times the rate): 60.0 frames");
    t.chosen_numbers(0x004B7940, f32_bits(110.0f),
                     "the result sequence's end of the overlay's fade-in (f32 at 0x4B7940, times the rate): 110.0 frames");
    t.chosen_numbers(0x004B7948, f32_bits(0.5f),
                     "the overlay's alpha at the end of the result's fade-in (f32 at 0x4B7948, which the clash step also "
                     "gives the overlay when it hides it): 0.5");
    t.chosen_numbers(0x004B7958, f32_bits(30.0f),
                     "the clash step's fade time (f32 at 0x4B7958: the screen fades by 60 over it a second): 30.0, half a "
                     "second");
    t.chosen_numbers(0x00495048, f32_bits(1.0f),
                     "the music's fade-out time once a round is decided (f32 at 0x495048, handed to the music task's "
                     "stop): 1.0");
    t.chosen_numbers(0x004FFE44, f32_bits(0.5f),
                     "the overlay's alpha once a round is decided (f32 at gp-31020): 0.5");
    t.chosen_numbers(0x004FFE24, f32_bits(16.0f),
                     "the overlay's inset once a round is decided (f32 at gp-31052: the text overlay's rectangle that far "
                     "inside the screen's edges): 16.0");
}

void knockout_files(Files& f) {
    // The result display's package (archive file 2232, variant 0 adds nothing): 31 TIM2 pictures.
    std::vector<std::vector<uint8_t>> pictures;
    for (uint32_t i = 0; i < 31; ++i) pictures.push_back(tim2_picture(16, 16, 5 * i));
    f[2232] = resource_package(pictures);
    // The round's end music the winner's message asks for (stream files 162 and 163, the message with
    // a winner's life whole or not and the one against the computer): the disc's ADX music.
    for (uint32_t file : {162u, 163u}) f[file] = music().bytes();
    // The clash event's own files 6 and 7 (12311, 12312), which its set-up requests for every clash
    // and the mash phase's resource holder builds its picture and its script from: a package whose
    // entry 1 is a TIM2 picture, and a timeline script of one plain track.
    f[12311] = resource_package({tim2_picture(16, 16, 70), tim2_picture(32, 16, 80)});
    f[12312] = one_track_script();
}

}  // namespace road_disc
