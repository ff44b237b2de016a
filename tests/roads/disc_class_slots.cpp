// The slot sets of the bases and interfaces that the disc's classes stand for, each slot with the
// caller that calls it (disc_class_tables.h).
#include "tests/roads/disc_class_tables.h"

namespace road_disc {

// The frame core's calls of a task: the scheduler's, and the deletion with 1 that the system task
// table's destructor func_00138DF0 and every owner that deletes a task it holds make.
const SlotSet k_task_slots = {
    "task",
    {
        {44, "the deletion with 1 (destroy and free) the system task table's destructor func_00138DF0 and the "
             "owners of a task make"},
        {56, "a child was started under the task: the scheduler's add child func_0013A470 calls it on the parent"},
        {64, "the task's end, second call: the scheduler's end func_00139AB0 and end tree func_00139AF0"},
        {68, "the task's step, once a frame while the task is active: the scheduler's run"},
        {72, "the task was started: the scheduler's start func_0013A4F0 and add child func_0013A470"},
        {76, "the task's end, first call, once it left the scheduler's list: func_00139AB0 and func_00139AF0"},
    },
};

// The highest slot here is +32, so a table that lists this set needs a span of at least 36 bytes
// (32 + 4). The RootObject entries in disc_class_tables_lower.cpp that name the set have exactly
// that span. The StaticModelElement's RootObject part is only 32 bytes long, so its entry names
// +28 for itself instead of taking the set.
const SlotSet k_root_part_slots = {
    "RootObject part",
    {
        {24, "the readiness query its holder's owners and the element and text classes make of the part"},
        {28, "the show and hide of the holding object (the hidden flag), which the holders' owners call"},
        {32, "the draw gate the draw code asks before drawing (non-zero: do not draw)"},
    },
};

// The element library's own calls of an element's table; the owners' calls are the sprite
// element's (below), which the sprite and text classes keep.
const SlotSet k_element_base_slots = {
    "2D element",
    {
        {12, "the once-only call the attach methods make before attaching"},
        {16, "the draw with a draw argument, which ElementLayer calls"},
        {24, "the detach from the layer, which every destructor level calls first"},
        {28, "the attach to a layer, with the ElementLayer's address"},
        {32, "the first call of the removal request, before the draw entry is stamped"},
    },
};

// No offset here repeats one of k_element_base_slots, so a class can stand for both sets at once,
// as the icon sprite does. The deletion at +8 is left to each class's own list. The last slot is
// +112, so a table needs 116 bytes to hold the set; the 52-byte strip elements therefore take only
// the base set and name their +36, +40 and +44 themselves.
const SlotSet k_sprite_element_slots = {
    "sprite element",
    {
        {20, "the reset, which owners call right after construction"},
        {36, "the draw update, after a change of position, size or colour"},
        {40, "the show in the current scene (puts it on the screen)"},
        {44, "the removal request (takes it off the screen)"},
        {112, "the show in a given layer"},
    },
};

// The fade runs through four of these slots. The show notifies +112 and sets the level through
// +152; each frame the fade step reads the level with +156, sets it with +152, and notifies +116
// when a fade-out has come down to 0. The slot +180 fixes the smallest span at 184 bytes, which is
// just the span of the screens' list widget in the lower tables.
const SlotSet k_menu_widget_slots = {
    "menu widget",
    {
        {112, "the widget's show func_002284F0 notifies it before the fade-in"},
        {116, "the widget's fade step notifies it when a fade-out has reached 0"},
        {152, "the fade level set, which the show func_002284F0, the hide func_002284B0, the fade step and the part "
              "set-up call"},
        {156, "the fade level query the widget's fade step makes each frame"},
        {180, "the item creation (widget, item text list, record), which the set-up with created items calls"},
    },
};

// These offsets lie between those of k_menu_widget_slots without meeting any of them, so one
// widget can answer both sets. The slots are listed by offset and not in the order they are
// called: func_00227950 sets the extent through +144 before its other calls of the widget.
const SlotSet k_widget_layout_slots = {
    "item-list widget",
    {
        {124, "the widget layout func_00227950 calls it with 1 in place of the row test while the part's sub-object "
              "says so"},
        {140, "the extent query the widget layout func_00227950 makes (width, height)"},
        {144, "the extent set from two floats, which the widget layout func_00227950 makes first"},
        {148, "the margins query the widget layout func_00227950 makes (x, y)"},
    },
};

// The decision func_002FF190 splits the states in two. Its case table at 0x004B7520 spans 248
// bytes, 62 words for states 0 to 61, and leads to the behaviours at +12 to +60; state 62 and
// above go to +8. So +8 is no deletion in this interface: that is +156. The queries from +64 on
// are what the behaviours ask to choose the next state. The slots +132 and +136 work as a pair:
// only a yes from the first lets the second choose, with 0 giving state 22, 1 giving 20 and 2
// giving 21.
const SlotSet k_fighter_controller_slots = {
    "FighterController",
    {
        {8, "the behaviour of every state of 62 and above, which the controller decision func_002FF190 calls"},
        {12, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {16, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {20, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {24, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {28, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {32, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {36, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {40, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {44, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {48, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {52, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {56, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {60, "a per-state behaviour the controller decision func_002FF190 calls through its case table"},
        {64, "the behaviours' query: back to state 0"},
        {68, "the behaviours' query: state 4"},
        {72, "the behaviours' query: state 5"},
        {76, "the behaviours' query: state 6"},
        {80, "the behaviours' query: state 7"},
        {84, "the behaviours' query: enter the state group 8"},
        {88, "the behaviours' query: enter the state group 11"},
        {92, "the behaviours' query: enter the state group 14"},
        {96, "the behaviours' query: enter the state group 17"},
        {100, "the behaviours' query: in a group state, let the group's script go on"},
        {104, "the behaviours' query: enter state 1"},
        {108, "the behaviours' query: in state 1, back to state 0"},
        {116, "the behaviours' query: enter state 24"},
        {120, "the behaviours' query: in state 24, back to state 0"},
        {124, "the behaviours' query: the Aurix level-2 request (state 25)"},
        {128, "the behaviours' query: the level-3 request (state 26)"},
        {132, "the hit dispatch func_002E7560 asks it of a guarding fighter's controller: a yes lets +136 pick the next "
              "state"},
        {136, "the hit dispatch func_002E7560 after a yes of +132: 0, 1 or 2 request the state 22, 20 or 21"},
        {140, "the behaviours' and an event-script test's query: stay in the current group"},
        {144, "the fighter's code: a yes requests state 23"},
        {148, "the controller decision's query with a command-list entry"},
        {152, "the kind code the behaviours, the battle and the clash event ask"},
        {156, "the deleting destructor the battle's teardown func_002F1EE0 calls with 1 for each side's controller"},
        {160, "the set-up the battle's set-up func_002F5480 calls once right after the creation"},
        {164, "the release every destructor level calls"},
        {168, "the per-frame update the battle's per-frame step func_002F9140 calls"},
        {172, "the reset the attach func_002FF640 and the battle's fight start call"},
        {188, "the clash event's mash read: any face or direction button newly pressed"},
        {192, "the clash event's counter read with the expected face button"},
        {196, "the charge panel's press test of a gauge button with its pad mask (non-zero: a press this frame)"},
        {200, "the prompt lanes' answer to the head prompt with its button code (1 hit, 2 miss, other no answer yet)"},
        {204, "the vibration with one float the fighter's vibration requests make"},
        {208, "the vibration with a time and a strength the fighter and the clash event request"},
    },
};

}  // namespace road_disc
