// The battle's pause menu on the disc: the menu's classes (the menu, its interface's base and its
// item list with the list's menu widget held as a virtual base), the pause item tables and the
// list's text packages. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The list's text packages by kind (0 the other matches', 1 the versus'), read by file index.
constexpr uint32_t k_pause_texts[2] = {28, 29};
// Their strings: the items, the question and its two answers (kind 1 skips string 4).
constexpr uint32_t k_pause_strings[2] = {6, 8};

// The command lists' text file (one for every character id), which the text list window opens by
// its name.
constexpr uint32_t k_command_list_file = 30, k_characters = 49;
constexpr uint32_t k_command_list_name = k_pause_names;

// A text block of the command list: the count n, n offsets (in halfwords from the block), then the
// texts; two rows of two texts, every text an empty message (the escape and the end code).
std::vector<uint8_t> command_list_block() {
    std::vector<uint8_t> b;
    const uint32_t n = 5;
    le16(b, n);
    for (uint32_t j = 0; j < n; ++j) le16(b, 1 + n);
    le16(b, 0);
    le16(b, 0xFFFF);
    return b;
}

// The interface both the menu and its list derive from (0x4DCEB0, the base both destructors put back
// before their last call).
void pause_menu_base(Table& t) {
    t.given(0x004DCEB0 + 8, 0x002E20A0,
            "PauseMenuBase +8, the deleting destructor: func_002E20A0, the interface's own (its release through +16, "
            "the memory freed for positive flags)");
    t.chosen(0x004DCEB0 + 16, 0x002E2110,
             "PauseMenuBase +16, the release the base destructor calls with the base's table in place (the list's and "
             "the menu's destructors end in it): func_002E2110, an empty method of the pause-menu classes, as the "
             "interface owns nothing to release (which empty method stands there is not fixed)");
}

// The menu (0x4DCE10 at +0; its SteppedTask part at +4 with 0x4DCE4C at +60): the interface's
// slots the battle and the menu call, and the task's slots its scheduler and steps call.
void battle_pause_menu(Table& t) {
    const uint32_t v = 0x004DCE10;
    const struct { uint32_t slot, function; const char* role; } own[] = {
        {8, 0x002E2D30, "the deleting destructor the battle calls with 1 once the menu answered: func_002E2D30"},
        {12, 0x002E1FE0, "the set-up (player, word, data-block entry): func_002E1FE0"},
        {16, 0x002E2000, "the release of its members (list, sub-screen, confirmation): func_002E2000"},
        {20, 0x002E2120, "the show, which starts the menu's task: func_002E2120"},
        {28, 0x002E2170, "the finished test the battle polls: func_002E2170, the task's state 4"},
        {32, 0x002E2180, "the result the battle reads: func_002E2180, the s16 +78"},
        {36, 0x002E2190, "the widget: func_002E2190, asked of the list"},
        {44, 0x002E21D0, "the busy test: func_002E21D0, asked of the list"},
        {52, 0x002E2200, "the sub-screen arguments (the battle's record of the fighter's mode id and the player): func_002E2200"},
    };
    for (const auto& e : own) t.given(v + e.slot, e.function, reading(std::string("BattlePauseMenu +") + std::to_string(e.slot) + ", " + e.role));
    const struct { uint32_t slot, function; const char* role; } unused[] = {
        {24, 0x002E2160, "the decision hook: func_002E2160, one of the classes' empty methods"},
        {40, 0x002E21C0, "the begin loading: func_002E21C0, one of the classes' empty methods"},
        {48, 0x002E2220, "the text package: func_002E2220, one of the menu's methods that answer 0"},
        {56, 0x002E2230, "the confirmation message index: func_002E2230, the menu's other method that answers 0"},
    };
    for (const auto& e : unused)
        t.chosen(v + e.slot, e.function,
                 reading(std::string("BattlePauseMenu +") + std::to_string(e.slot) + ", which nothing calls on the menu, " +
                         e.role + " (the menu's empty and zero methods exist, which slot holds which is not fixed)"));

    const uint32_t task = 0x004DCE4C;
    t.given(task + 68, 0x002E3A10,
            "BattlePauseMenu's task +68, the per-frame update: func_002E3A10, the entry (task, -4) to func_002E2500, the "
            "menu's five steps");
    t.given(task + 44, 0x002E3A20,
            "BattlePauseMenu's task +44, the deleting destructor: func_002E3A20, the entry (task, -4) to func_002E2D30");
    t.given(task + 80, 0x001F0D10,
            "BattlePauseMenu's task +80, the step its update moves through (then +84 with 0): func_001F0D10, the "
            "SteppedTask's set-step, which the menu keeps");
    t.given(task + 84, 0x001F0D40,
            "BattlePauseMenu's task +84, the sub-step of the confirmation: func_001F0D40, the SteppedTask's, which the "
            "menu keeps");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(task + slot, 0x002E39F0,
                 "BattlePauseMenu's task slots (+56 child started, +64 and +76 end, +72 started): func_002E39F0, the "
                 "entry (task, -4) to func_002E2240, the menu's empty task method (which slot holds it is not fixed)");
}

// The item list (0x4DCEF0 at +0): the interface's slots, and the six functions the list's own
// table holds from +60 on, the last of them the one the finished test (+28) answers with.
void pause_menu_list(Table& t) {
    const uint32_t v = 0x004DCEF0;
    const struct { uint32_t slot, function; const char* role; } own[] = {
        {8, 0x002E3610, "the deleting destructor the menu's release calls with 1: func_002E3610"},
        {12, 0x002E3270, "the set-up (items, frame, header picture): func_002E3270"},
        {16, 0x002E31E0, "the release of its sprite, texture, resource table and item table: func_002E31E0"},
        {20, 0x002E3070, "the show at a depth: func_002E3070"},
        {28, 0x002E3890, "the finished test: func_002E3890, which answers with the list's own +80"},
        {32, 0x002E38C0, "the result, the chosen item's value: func_002E38C0"},
        {36, 0x002E38D0, "the widget: func_002E38D0"},
        {40, 0x002E3170, "the begin loading of its text package, which its factory calls: func_002E3170"},
        {44, 0x002E3140, "the busy test the menu polls before the set-up: func_002E3140"},
        {48, 0x002E38E0, "the text package the confirmation reads: func_002E38E0"},
        {56, 0x002E3900, "the confirmation message index: func_002E3900"},
        {24, 0x002E3050,
         "the decision hook its update calls once the widget took a decision: func_002E3050, the hide, which the "
         "finished test's wait for the widget's fade-out needs (the list's update hides nothing itself)"},
        {52, 0x002E3880, "the sub-screen slot, never called on a list: func_002E3880, the other of the two hook methods"},
        {80, 0x002E2E20,
         "the finished test's answer: func_002E2E20, the combined query, the one of the six own functions that answers "
         "yes or no (its widget and header off the screen, once the decision hook hid them)"},
    };
    for (const auto& e : own) t.given(v + e.slot, e.function, reading(std::string("PauseMenuList +") + std::to_string(e.slot) + ", " + e.role));
    const uint32_t rest[5] = {0x002E2F00, 0x002E2EB0, 0x002E2E70, 0x002E3910, 0x002E3920};
    for (uint32_t k = 0; k < 5; ++k)
        t.chosen(v + 60 + 4 * k, rest[k],
                 "PauseMenuList's own table +60 to +76, which nothing calls through it: the other five of its six own "
                 "functions (update, show in a list, draw broadcast, the empty method, the name), in the order of the "
                 "widget slots they replace (the order is not fixed but for +80)");
}

// The list's menu widget, its virtual base (0x4DCF44 at +56): the item-list widget's methods it
// keeps and the four it replaces through the entries that find the list from the base.
void pause_list_widget(Table& t) {
    const uint32_t v = 0x004DCF44;
    const char* name = "the pause list's widget";
    item_list_widget_slots(t, v, name, {68, 112, 116, 120});
    widget_task_slots(t, v, name);
    t.given(v + 68, 0x002E3960,
            "the pause list's widget +68, the task's step: func_002E3960, the entry (base, to the list) to func_002E2F00, "
            "the list's update (the item list's update, the header placed, the decision taken)");
    t.given(v + 112, 0x002E39B0,
            "the pause list's widget +112, which the show calls with the draw list: func_002E39B0, the entry to "
            "func_002E2EB0, the item list's attach broadcast and the header's");
    t.chosen(v + 116, 0x002E39A0,
             "the pause list's widget +116, which the fade step notifies when a fade-out has reached 0: func_002E39A0, "
             "the entry to func_002E2E70, the item list's draw broadcast and the header's removal (the slot of the item "
             "list's draw broadcast it replaces)");
    t.given(v + 120, 0x002E3990,
            "the pause list's widget +120, the finished query: func_002E3990, the entry to func_002E2E20, the item "
            "list's readiness broadcast and the header's");
    t.given(v + 44, 0x002E39C0,
            "the pause list's widget +44, the deleting destructor: func_002E39C0, the entry (base, to the list) to "
            "func_002E3610");
    t.chosen(v + 152, 0x002285F0,
             "the pause list's widget +152, the fade level the part set-up, the show and the fade step set: the widget's "
             "opacity forwarder, as the mode-menu widget's");
    t.chosen(v + 124, 0x00225410,
             "the pause list's widget +124, which the widget layout func_00227950 calls with 1 for an item past the "
             "widget's extent: func_00225410, the item list's broadcast of the hidden flag, as the mode-menu widget's, "
             "which the list keeps (it replaces the other three broadcasts; the slot's function is not named)");
    t.chosen(v + 168, 0x001AA440,
             "the pause list's widget +168, which the list's set-up calls with {0.0, 32.0} to put its items below the "
             "header: func_001AA440, the screen classes' widget entry that stores two floats as the item column's x and "
             "y offsets (+132, +136), the setter of the pair the widget's +172 reads");
    t.given(v + 180, 0x00227260,
            "the pause list's widget +180, the item creation (widget, item text list, record): func_00227260, the menu "
            "widget's, which the list does not replace");
}

// The command list the menu's item of value 2 opens: the text list window (0x4DCCC0 at +56, a
// SteppedTask), and the file table that gives each character's text file.
void text_list_window(Table& t) {
    const uint32_t v = 0x004DCCC0;
    t.given(v + 68, 0x002DF390,
            "TextListWindow +68, the per-frame update: func_002DF390 (the load and build, then the wait for its widget)");
    t.given(v + 44, 0x002DEE00,
            "TextListWindow +44, the deleting destructor the pause menu calls with 1 once the window ended: func_002DEE00");
    t.given(v + 80, 0x001F0D10,
            "TextListWindow +80, which its build calls with 1 (the step 1, the state back to 0): func_001F0D10, the "
            "SteppedTask's set-step");
    t.given(v + 84, 0x001F0D40,
            "TextListWindow +84, which its load calls with the state + 1: func_001F0D40, the SteppedTask's sub-step set");
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(v + slot, 0x002DF570,
                 "TextListWindow's task slots (+56 child started, +64 and +76 end, +72 started): func_002DF570, the "
                 "window's empty method (which slot holds it is not fixed)");
    // The window's loader is a plain ArchiveFile, whose +12 opens by name: the table's words are the
    // files' names (a file index there would be looked up as the address of a name, found in no
    // entry, and the read refused).
    t.text(k_command_list_name, "BTL\\CMDLIST.PKG", "the file name of the command lists' text file (disc data)", true);
    t.chosen(0x003DA590 + 4 * k_command_list_file, k_command_list_name,
             "file-name table: the entry of the command lists' text file (disc data)");
    for (uint32_t id = 0; id < k_characters; ++id)
        t.chosen(0x004B2AB0 + 4 * id, k_command_list_name,
                 "the command list's file of each character id (the text list window's file table, disc data): the "
                 "name of one text file of the disc's own for every character, which the window's ArchiveFile opens "
                 "through its +12, the open by name");
}

// The question the menu's item of value 4 asks: a labelled window (0x4DBB80 at +768, a text
// window) with the question of the list's text package, its place and size, and two answers in a
// mode-menu widget. The window's other slots (its text selection +180, its deletion +156, its close
// +376, its readiness +364) stand with the caption's and the clash panel's. Its place (0x4B2780)
// and size (0x4B2768) are the screen layout constants the start-up writes.
void pause_question(Table& t) {
    const uint32_t v = 0x004DBB80;
    t.chosen(v + 372, 0x002BAFC0,
             "the labelled window +372, which the pause menu's question calls with its draw list to put it on the "
             "screen: func_002BAFC0, the window's show (its widget shown with that draw list, state 2), its one "
             "method that shows it (nothing gives the slot)");
}

}  // namespace

void pause_words(Table& t) {
    pause_menu_base(t);
    battle_pause_menu(t);
    pause_menu_list(t);
    pause_list_widget(t);
    text_list_window(t);
    pause_question(t);
    // The pause menu's leave at once (value 3) ends the battle with its exit byte +1899; the battle
    // loop then opens its select again, after the reset of its result.
    t.chosen(0x004CB070 + 12, 0x0013DC20,
             "SelectionResult (the ChoicePair, 0x4CB070) +12, which the battle loop calls on its result before it "
             "opens the select again (a battle left without the exit to the title): func_0013DC20, the result base's "
             "clear of bit 0, the counterpart of the set (+8 resolves and sets it), so that the select starts from the "
             "requested record and resolves anew (nothing gives the slot)");
    // The pause rule asks each side's controller its kind (+152): the pad's answers 0, the computer's 1.
    t.chosen(0x004DE0D0 + 152, 0x002FCDA0,
             "CpuController +152, the kind code, 1 for the computer's controller (the pause rule, the round's result, "
             "the behaviours' wait and the clash event ask it): func_002FCDA0, the event-script module's constant "
             "routine that answers 1 (the computer's methods hold no such answer; which function holds the kind is "
             "not fixed)");
    // The pause item tables: pairs of {u16 value, u16 marker}, the first marker 0xFFFF closing it.
    const uint32_t kind0[4] = {1, 2, 4, 0xFFFF0000}, kind1[5] = {1, 2, 3, 4, 0xFFFF0000};
    for (uint32_t k = 0; k < 4; ++k)
        t.chosen_numbers(0x00411FB0 + 4 * k, kind0[k],
                         "the pause item table of the other matches (kind 0, three items): 1 resume, 2 the fighter's "
                         "command list, 4 leave after the confirmation, then the end marker (the values' meanings are "
                         "the menu's and the battle's; which items a kind offers is disc data)");
    for (uint32_t k = 0; k < 5; ++k)
        t.chosen_numbers(0x00411FC0 + 4 * k, kind1[k],
                         "the pause item table of the versus (kind 1, four items): 1 resume, 2 the fighter's command "
                         "list, 3 leave at once, 4 leave after the confirmation, then the end marker (which items a kind "
                         "offers is disc data)");
}

void pause_files(Files& f) {
    // Each a package of the string blocks of the seven variants, every string an empty message.
    for (uint32_t kind = 0; kind < 2; ++kind)
        f[k_pause_texts[kind]] = resource_package(std::vector<std::vector<uint8_t>>(7, message_table(k_pause_strings[kind])));
    f[k_command_list_file] = resource_package(std::vector<std::vector<uint8_t>>(7, command_list_block()));
}

}  // namespace road_disc
