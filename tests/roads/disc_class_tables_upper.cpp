// The disc's class tables and tables of code addresses from 0x4D0000 on (disc_class_tables.h).
//
// A class whose table holds its parts' tables inside it (a part's table at an offset of the
// class's own, as the class's constructor stores them) is one entry from the lowest of them; the
// ModeCompanion's slots are this half's only (mode companions lie all in it).
#include <utility>

#include "tests/roads/disc_class_tables.h"

namespace road_disc {

namespace {

// A ModeCompanion's slots (pointer at its +20) that its ModeManager calls: the release, the
// driver, the hooks, the draw passes, the forwarders (the light, the lit flag, the colour) and the
// start's table query.
const SlotSet k_mode_companion{
    "ModeCompanion",
    {
        {8, "the deleting destructor the manager's release calls with 1"},
        {12, "the manager's hook func_001E7940 (the transform update with a parent matrix)"},
        {16, "the start the manager's driver makes once, on the frame it was built"},
        {20, "the per-frame step the manager's driver makes (non-zero: busy)"},
        {24, "the manager's hook func_001E78C0 (the add to a scene)"},
        {28, "the manager's hook func_001E7840 (the removal from a scene)"},
        {32, "the draw the manager's draw and timed passes make with the step"},
        {36, "the manager's forwarder func_0019C310, after the mode's +40"},
        {40, "the manager's forwarder func_0019C380, after the mode's +44"},
        {44, "the light add the manager's func_001954F0 passes on"},
        {48, "the light removal the manager's func_00194F40 passes on"},
        {52, "the lit flag the manager's func_00195580 passes on"},
        {56, "the manager's two-argument forwarder func_0019CC30, after the mode's +100"},
        {60, "the colour the manager's colour set func_00194FD0 passes on"},
        {64, "the manager's hook func_001E77B0 (the opacity with a float)"},
        {68, "the sprite transform table the start func_001E8580 asks for"},
    }};

// A class's table entry; `own` holds its own named slots, `parts` the bases whose tables lie
// inside it, `unreached` the slots of its sets that no caller reaches on the class.
void add(std::vector<ClassTable>& classes, uint32_t address, uint32_t span, const char* name,
         std::vector<const SlotSet*> stands_for, std::vector<NamedSlot> own, std::vector<PartTable> parts = {},
         std::vector<NamedSlot> unreached = {}) {
    // The initialiser is positional, so it leans on the member order of ClassTable: the null
    // stands between the class's own slots and its parts, and no entry built through this helper
    // gives that member anything else. The vectors come in by value and are moved on, but
    // stands_for holds bare SlotSet pointers, so a set has to outlive the list; k_mode_companion
    // does, being at namespace scope. Nothing here looks for an address already listed or for
    // spans that overlap, so an entry given twice stays in the list twice.
    classes.push_back({address, span, name, std::move(stands_for), std::move(own), nullptr, std::move(parts),
                       std::move(unreached)});
}

}  // namespace

// Appends one entry after another in ascending address order and leaves code as it came in.
// Reading down the list, an entry's address plus its span never passes the next entry's address,
// and a new class belongs where that stays true. As a check, 0x4D1AF0 + 168 is 0x4D1B98, exactly
// where the following entry starts. The span is in bytes, so the last word it covers lies at span
// minus 4. The vector is neither cleared nor reserved, so a second call with the same one would
// add the whole half again.
void upper_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code) {
    (void)code;
    // The own slots are counted from the start of the whole table, also where they belong to a
    // part. The test part at +20 has its change notification at 20 + 12 = 32, the counterpart of
    // the blend part's +12. The render node at +104 gives 116, 120, 124 and 128, its +12, +16, +20
    // and +24. The RootObject part runs from 40 for 36 bytes, so 76 is the first word behind it.
    // Of the parts, that one alone is handed over as a part table, since its slots come from a
    // shared set.
    add(classes, 0x004D05C0, 172, "QuadParticleSet (its blend part; its test part at +20, RootObject part at +40, render node at +104, list record at +136)",
        {},
        {
            {8, "the deletion with 1 the mode manager's release makes of its base set"},
            {12, "the render state's change notification its presets make"},
            {32, "the render state's change notification its presets make"},
            {76, "the release its destructor calls with the set's tables"},
            {84, "the texture the selection binds"},
            {92, "which the emission stop calls"},
            {96, "which the emission step calls with the frame step"},
            {112, "the entry (-176) to the set's destructor"},
            {116, "the preparation before a sorted draw"},
            {120, "the transform update"},
            {124, "the draw the bucket draw makes (target, matrix)"},
            {128, "the node's own draw with the chain"},
            {160, "the draw its draw pass makes of every bound render member"},
            {164, "the attach (draw owner, parent node)"},
            {168, "the detach"},
        },
        {{40, "its RootObject part", {&k_root_part_slots}}});
    // The release hook at +12 is listed here and again for the ModeManager because a virtual call
    // made from a destructor goes through the table of the level being destroyed. By the time this
    // base's destructor runs, the derived tables are no longer in place, so the base's own +12 is
    // the one reached, and it needs an entry at its own address.
    add(classes, 0x004D0680, 16, "ModeManagerBase",
        {},
        {
            {12, "the release hook its destructor calls with the class's tables"},
        });
    // The plain manager is the record-built scenes' actor; its table runs on over the words of its
    // node part's table (+72) and its Task part's (+104), which nothing calls on a plain manager.
    add(classes, 0x004D0780, 244, "ModeManager (its node part at +72)",
        {},
        {
            {8, "the deleting destructor an actor table calls with 1 on an actor it owns"},
            {12, "the release hook its destructor calls with the ModeManager's tables"},
            {24, "the detach from the actor owner the record scene's stop makes"},
            {28, "the released query the record scene's release query asks of every actor"},
            {64, "the colour the record scene's stop sets back to white, and the model's opacity writes back"},
            {68, "the colour get the model's opacity makes (result in $a0, the object in $a1)"},
            {84, "its node part's +12, the preparation before a sorted draw"},
            {88, "its node part's +16, the transform update the node walk makes (parent matrix, word)"},
            {92, "its node part's +20, the draw the bucket draw makes"},
            {96, "its node part's +24, the node's own draw with the chain"},
            {140, "the light add the record scene's start makes with each type-300 light"},
            {144, "the light removal the record scene's stop makes"},
            {148, "the lit flag the record scene's start sets for a light of kind 2"},
            {152, "the model package's handler the completion pass calls"},
            {156, "the animation package's handler the completion pass calls"},
            {160, "the pose package's handler the completion pass calls"},
            {168, "the relocatable block's handler the completion pass calls"},
            {172, "the attach to the draw owner the actor preparation makes at the scene's start"},
            {176, "the transform update with a parent matrix the model's func_00158BC0 makes"},
            {180, "the kind the actor binding gives a new actor (key, 0)"},
            {184, "the loading query the record scene asks of every active actor"},
            {220, "the flag the cue update and the actor preparation pass"},
            {224, "each per-actor data record and its index the cue table's start hands the actor"},
            {228, "called after the attach +172 at the scene's start"},
            {240, "the actor's step with the frame step the cue table's update and the actor binding make"},
        });
    // At 0x4D0884 this table lies 260 bytes after the ModeManager's at 0x4D0780, while the
    // manager's span of 244 ends at 0x4D0874. The 16 bytes between belong to neither entry, so
    // this part is listed with an address of its own and not as a part inside the manager. Its
    // slots come wholly from the shared RootObject set, and the 36 bytes are the length the other
    // RootObject tables built on that set have.
    add(classes, 0x004D0884, 36, "the ModeManager's RootObject part",
        {&k_root_part_slots},
        {
        });
    // One slot is named out of 80 bytes, the last word at +76. It is reached with this class's
    // tables back in place, which is the state during the base level of a destruction. A derived
    // object that is still whole goes through its own table instead, so this entry speaks for the
    // base level alone.
    add(classes, 0x004D12E0, 80, "DrawableBase",
        {},
        {
            {76, "the destructor body its destructor calls with the DrawableBase's tables back"},
        });
    add(classes, 0x004D1A04, 80, "the sound holder's Task part",
        {},
        {
            {56, "the sound holder's Task part's task slots (table 0x4D1A04, which the banks' destructors store before"},
            {64, "the sound holder's Task part's task slots (table 0x4D1A04, which the banks' destructors store before"},
            {72, "the sound holder's Task part's task slots (table 0x4D1A04, which the banks' destructors store before"},
            {76, "the sound holder's Task part's task slots (table 0x4D1A04, which the banks' destructors store before"},
        });
    // The vertex stream part at +72 is not passed as a part table; its slots are written out at
    // whole-table offsets. Take 72 from them and the node's pattern appears: 80, 84, 88, 92 and 96
    // are its +8 deletion, +12 preparation, +16 transform update, +20 draw and +24 own draw. The
    // two finishing slots are alternatives, +160 for a companion that has loaded data and +164 for
    // one without a data file.
    add(classes, 0x004D1AF0, 168, "ModelCopyElementExt (its vertex stream part at +72)",
        {},
        {
            {8, "the deletion with 1 the companion layer's release makes of its companion"},
            {12, "the release hook each destructor level calls first with its own tables"},
            {20, "which the shadow stage's pass walk calls with the projector's shadow node and 0"},
            {24, "which the other pass walk calls with the shadow node"},
            {28, "the ready query the shadow stage asks of its subjects"},
            {80, "the deletion of a list member"},
            {84, "the preparation before a sorted draw"},
            {88, "the transform update the node walk makes"},
            {92, "the draw the view's bucket draw makes (target, matrix)"},
            {96, "which the model's draw update calls first with the chain"},
            {160, "the companion's finish with its loaded data (model, the layer as source)"},
            {164, "the companion's finish without a data file (the layer as source)"},
        });
    // This entry starts where the element's ends (0x4D1AF0 + 168 = 0x4D1B98) and holds two tables.
    // The first 40 bytes take in the RootObject part, whose +28 is the hidden-byte setter, the
    // same offset as in the Fighter's RootObject part. The ModelCopy's own table begins at +40, so
    // the 52 given here is its +12, the release hook that ModelCopyElementExt also has at +12.
    add(classes, 0x004D1B98, 56, "the ModelCopy's RootObject part (with the ModelCopy's own table at +40)",
        {},
        {
            {28, "the hidden-byte setter the companion layer's opacity calls"},
            {52, "the release hook each destructor level calls first with its own tables"},
        });
    // The pattern of the plain task entries below: 80 bytes, so words up to +76, the shared task
    // set for what a task has in common, and +44 named once more on the class because who deletes
    // the task differs from class to class. The argument 1 is the deleting form of the destructor
    // call, which destroys the object and then frees it.
    add(classes, 0x004D1C90, 80, "BattleLoopTask",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    // Three shared sets describe this widget together, and the own list adds the slots whose
    // callers are its owners. The owner places it through +128 with a pointer, +132 gives the
    // position vector back for the update, and +120 has to report the end before the choice is
    // read. The yes/no window and the pause list's widget have the same three sets and the same
    // 184 bytes, so a change to what a widget slot means concerns those two entries as well.
    add(classes, 0x004D8A90, 184, "the mode-menu widget",
        {&k_task_slots, &k_menu_widget_slots, &k_widget_layout_slots},
        {
            {44, "the deletion with 1 its owner makes once it answered"},
            {120, "the finished query its owners poll before reading the choice"},
            {128, "with which its owner places it (a pointer to a position vector)"},
            {132, "the position vector its update reads"},
            {136, "which the sizing step calls with the size it computes"},
            {172, "the item column's offsets by value (result record, widget), which the item list's highlight adds to the margins"},
        });
    // Its 140 bytes end exactly where its RootObject's table begins: 0x4D8B50 + 0x8C = 0x4D8BDC.
    // The table runs 24 bytes past the 116 of CornerIcon, the other entry that has just the two
    // element sets and no further part. Four of the five own slots lie in that tail or open it, at
    // 116, 128, 132 and 136. For the flag at +136 the sense is inverted: 1 means outside the view.
    add(classes, 0x004D8B50, 140, "MenuItemText",
        {&k_element_base_slots, &k_sprite_element_slots},
        {
            {8, "the deleting destructor"},
            {116, "the canvas clear, which the text sprite's build makes last"},
            {128, "the line break the text drawing calls at code 1"},
            {132, "the readiness check the broadcasts make"},
            {136, "the out-of-view flag the layout and the broadcasts pass (1 = outside)"},
        });
    add(classes, 0x004D8BDC, 36, "MenuItemText's RootObject",
        {&k_root_part_slots},
        {
        });
    // The item list reaches this object by broadcast, with the scene through +36 and with the draw
    // through +20. The two forwarders at +24 and +28 hold no state of their own: one brings back
    // the band root's answer, the other hands a call on to it. Its destructor goes through the
    // release hook at +12 before anything else, so a derived hook would have to be run before that
    // level is gone.
    add(classes, 0x004D8D20, 40, "CursorHighlight",
        {},
        {
            {8, "its deleting destructor"},
            {12, "the release hook its destructor calls first"},
            {20, "which the item list's draw broadcast calls"},
            {24, "the forwarder that answers from the band root's"},
            {28, "the forwarder to the band root's"},
            {36, "which the item list's attach broadcast calls with the scene"},
        });
    // Middle link of a chain of three: the highlight calls the pool, and the pool calls its
    // sprites. The readiness at +20 is the one slot here that brings an answer back up; attach,
    // draw step and hide flag carry a call downwards. The deleting destructor takes +8, which
    // pushes the passed-on calls one word further than in the sprite's table.
    add(classes, 0x004D8D50, 28, "HighlightSpritePool",
        {},
        {
            {8, "its deleting destructor"},
            {12, "the attach the highlight passes on with the scene"},
            {16, "the draw step the highlight passes on"},
            {20, "the readiness the highlight asks"},
            {24, "the hide flag the highlight passes on with its argument"},
        });
    // With no destructor slot named, this table starts its calls at +8, so each of them sits one
    // word lower than its counterpart in the pool: attach 12 becomes 8, draw step 16 becomes 12,
    // readiness 20 becomes 16 and hide flag 24 becomes 20. An offset taken over from the pool's
    // entry unchanged would therefore name the next operation.
    add(classes, 0x004D8D70, 24, "HighlightSprite",
        {},
        {
            {8, "the attach the pool passes on"},
            {12, "the draw step the pool passes on"},
            {16, "the readiness the pool asks"},
            {20, "the hide flag the pool passes on"},
        });
    // The order of the offsets is not the order of the calls. A task starts through +72, and at
    // its end +76 is called first and +64 second, so clean-up placed at +64 already finds the work
    // of +76 done. Several other task-shaped entries list the same four offsets, 56, 64, 72 and
    // 76.
    add(classes, 0x004D8F00, 80, "the WidgetTask stage",
        {},
        {
            {56, "child started, +64 and +76 end, +72 started): the task base's method that returns at once (no function is fixed for these slots)"},
            {64, "the task's end, second call"},
            {72, "the task's start"},
            {76, "the task's end, first call"},
        });
    // The RootObject base lies at +44, so the draw gate at 76 is that base's +32, the offset at
    // which the Fighter's RootObject part has its query before drawing. The base's 36 bytes end at
    // 80, where the part's own operations go on. The two address queries hand out pointers into
    // the object: the position vector is the part itself, at its offset 0, and the size pair is at
    // +16, so a caller holds them no longer than the part lives.
    add(classes, 0x004D8FE0, 108, "the frame part, the caption's window part (its RootObject base at +44)",
        {},
        {
            {8, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {12, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {16, "the position query (the address of its position vector, the part itself)"},
            {20, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {24, "the size query (the address of its size pair, +16)"},
            {28, "the cell size set from two floats"},
            {32, "the cell size query"},
            {36, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {40, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {76, "the draw gate the widget layout asks for each item"},
            {80, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {84, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {88, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {92, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {96, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {100, "the frame part (the caption's window part), from the widget parts' interface and the frame part's versions"},
            {104, "which the labelled window's builder calls with 1"},
        });
    // Only the last word of the 84 bytes is named. The destructor of this stage calls it with its
    // own table in place, so the release that runs is the third stage's, whatever a class derived
    // from it put at +80.
    add(classes, 0x004D9050, 84, "the widget part's third stage",
        {},
        {
            {80, "the release its destructor calls with its own table (the third stage's release)"},
        });
    // The set-up at +152 reports failure as 0, and the object is still there afterwards: the
    // model's set-up then has to delete the failed member through +8 with 1. That destructor
    // begins with the release at +12, so the release also runs on a list whose set-up did not get
    // to its end and has to cope with members that were never filled.
    add(classes, 0x004D90C0, 156, "ModelElementList",
        {},
        {
            {8, "the deleting destructor the model's set-up calls with 1 on a failed member"},
            {12, "the release its destructor calls first"},
            {152, "the set-up from a model package (package, owner; 0 = failure)"},
        });
    // The holder can be deleted through either of two tables. Owners that know it as a holder use
    // +8 here; its Task part has its own table further on, at 0x4D91A8, with the deletion at +44
    // as in the other task tables. The 12 bytes from 0x4D9190 end at 0x4D919C, short of that
    // second table, so the two are separate entries.
    add(classes, 0x004D9190, 12, "TimelineScriptHolder",
        {},
        {
            {8, "the deletion its owners make with 1"},
        });
    add(classes, 0x004D91A8, 80, "TimelineScriptHolder's Task part",
        {&k_task_slots},
        {
            {44, "the deletion with 1"},
        });
    // The caller of +20 is the constructor of the sprite track, made while the object still counts
    // as its image track layer. A virtual call at that moment goes through the layer's table, so
    // this function runs and not the sprite track's own +20. That is why the layer's table needs
    // an entry next to the finished class's.
    add(classes, 0x004D9450, 24, "TimelineImageTrack",
        {},
        {
            {20, "which the sprite track's constructor calls at the layer stage"},
        });
    // Same offset as in the image track's table, other caller: on the finished object the holder's
    // start reaches the reset through +20, and it does so before it looks at the kind. The reset
    // therefore runs for a track whatever the test for kind 2 then says.
    add(classes, 0x004D96B0, 24, "TimelineSpriteTrack",
        {},
        {
            {20, "the reset the holder's start calls before it tests kind 2"},
        });
    // The node table inside starts at +8, so the 16 in this list is that table's own +8. Two slots
    // frame the life of a track: +20 comes right after the construction of the new player, and
    // +208 comes before the destructor, when the object is still whole and its virtual calls still
    // reach its own versions.
    add(classes, 0x004D9970, 212, "TimelineTrack (its node table at +8)",
        {},
        {
            {16, ") +8, which the holder's readiness asks of a track"},
            {20, "which the creation calls on the new player right after its construction"},
            {56, "which the holder's func_0022BA40 calls on the player with a source rectangle's corners (id -2)"},
            {208, "which the holder's deletion calls on each track before its destructor"},
        });
    // Command numbers do not follow the offsets, and several commands spread over slots by how
    // many values they carry. Command 6 takes 112 for three values, 116 for two and 120 for one.
    // Command 13 has 180 for two or three, 176 for one and 168 as the last call of the three-value
    // form; command 14 mirrors this 16 bytes higher, at 196, 192 and 184. Without values a query
    // comes first, at 148 or 156, and its answer goes into the one-value slot. In the creation +12
    // comes first, +24 second and +48 last.
    add(classes, 0x004D9A58, 272, "the plain track's target",
        {},
        {
            {12, "the first call the creation makes on a new track"},
            {16, "which the holder's start of its player's tracks calls on each track"},
            {20, "which the holder's step calls on each track once it has loaded"},
            {24, "the second call of the creation"},
            {32, "which the holder's load calls on each track before it asks +240"},
            {36, "the load picture of the interpreter's picture command (5)"},
            {44, "which the creation calls with the entry's event array"},
            {48, "the creation's last call, with no argument"},
            {52, "which the creation calls with the holder's word +8 (its binding)"},
            {60, "the move position of the interpreter's command 0"},
            {64, "the position motion type of command 0 with four arguments"},
            {68, "the two-axis position jump of command 1"},
            {72, "the three-axis position jump of command 1"},
            {80, "the script interpreter's command 15 with two values"},
            {84, "the script interpreter's command 15 with one value"},
            {88, "the opacity motion type of command 4"},
            {92, "the opacity move of command 4"},
            {96, "the opacity set of command 4"},
            {100, "the opacity get a sprite child's draw preparation reads of its parent"},
            {104, "the script interpreter's command 10"},
            {108, "the script interpreter's command 11"},
            {112, "the script interpreter's command 6 with three values"},
            {116, "the script interpreter's command 6 with two values"},
            {120, "the script interpreter's command 6 with one value"},
            {124, "the show or hide that the title's menu state calls on every track with 0 once the script has played out, and the script interpreter's commands 7 and 8 with 1 and 0"},
            {128, "the script interpreter's command 16 with a 16-bit value"},
            {136, "which the title calls with 0 when it leaves its prompt and with 1 when it opens its menu at once"},
            {140, "the question the title's prompt and its closing wait on for every track (non-zero: played out)"},
            {148, "the script interpreter's command 13 without values, whose answer it passes to +176"},
            {156, "the script interpreter's command 14 without values, whose answer it passes to +192"},
            {160, "which the holder's func_0022BC10 calls with a value"},
            {164, "which the creation calls with the entry's event count (16 bits)"},
            {168, "the script interpreter's command 13 with three values, last"},
            {176, "the script interpreter's command 13 with one value (or its own query's answer)"},
            {180, "the script interpreter's command 13 with two or three values"},
            {184, "the script interpreter's command 14 with three values, last"},
            {192, "the script interpreter's command 14 with one value (or its own query's answer)"},
            {196, "the script interpreter's command 14 with two or three values"},
            {200, "the script interpreter's command 18 with three values, last"},
            {204, "the script interpreter's command 18 with two or three values"},
            {208, "the script interpreter's command 18 with one value"},
            {212, "the rotation a sprite child's draw preparation reads of its parent"},
            {216, "the scale a sprite child's draw preparation reads of its parent"},
            {220, "the position x a sprite child's draw preparation reads of its parent"},
            {224, "the position y a sprite child's draw preparation reads of its parent"},
            {228, "the position z a sprite child's draw preparation reads of its parent"},
            {240, "the loaded answer the holder's load waits for"},
            {248, "the set source rectangle of commands 2 and 3 and of the holder's func_0022BA40"},
            {252, "the get source rectangle of commands 2 and 3 (result buffer, object)"},
            {256, "the pivot of commands 19 to 23"},
            {268, "the script interpreter's command 24"},
        });
    // The same slot serves both ends of a run: +28 gets 0 from the start and 1 from the stop, so
    // the argument is what tells them apart. The interpreter calls +20 after every event, whatever
    // its command was, while +24, +44 and +48 belong to single commands (9, 17 and 12). The
    // picture table at +64 is asked for and not set from here.
    add(classes, 0x004D9B70, 68, "the timeline runner",
        {},
        {
            {20, "which the interpreter calls at the end of every event"},
            {24, "the interpreter's command 9 with one value"},
            {28, "which its start calls with 0 and its stop with 1"},
            {44, "the interpreter's command 17"},
            {48, "the jump of the interpreter's command 12"},
            {64, "the picture table the interpreter's picture command asks for"},
        });
    // Exactly 80 bytes long, this table is followed at 0x4D9DA0 + 0x50 = 0x4D9DF0 by the menu's
    // result object. The two share nothing but the border, and the span has to stop there, or the
    // result object's words would count as task slots.
    add(classes, 0x004D9DA0, 80, "DrumMenuTask",
        {&k_task_slots},
        {
            {44, "the deletion the title makes with 1"},
        });
    // Here +8 is an ordinary call and not a destructor, unlike in many of the 12-byte tables of
    // this list. It gets the address of the result word and not its value, so the receiver can
    // read or write the word in place, as long as the object that holds it is alive.
    add(classes, 0x004D9DF0, 12, "the drum menu's result object",
        {},
        {
            {8, "called on confirmation with the address of the result word (+64)"},
        });
    // The calls have a fixed order: the start at +24 right after construction, then +16 until it
    // answers zero, since non-zero means not ready, and at the end +20 until the screen has
    // closed, before the deletion through +8. The deletion in turn begins with the method at +12,
    // which the destructor calls on its own table.
    add(classes, 0x004D9E00, 28, "ScreenLauncher",
        {},
        {
            {8, "the deletion its owners make with 1"},
            {12, "the method its destructor calls first on its own table"},
            {16, "the readiness the drum menu waits on (non-zero: not ready)"},
            {20, "the closed query the drum menu's closing asks"},
            {24, "its start (called right after construction)"},
        });
    add(classes, 0x004D9E20, 80, "TitleSceneTask",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    // Two queries with opposite senses: +16 is non-zero while the loader still works, +20 is
    // non-zero once it is through. Waiting on the wrong one would end at once or never. The start
    // at +24 comes before both and needs the scene's render-packet record. Several art holders
    // further down describe their +16 by reference to this loader, so the reading of 0 as done
    // holds there too.
    add(classes, 0x004D9E70, 28, "TitleLoader",
        {},
        {
            {8, "the deletion the scene makes with 1"},
            {16, "non-zero while it is loading"},
            {20, "non-zero once it has finished"},
            {24, "its start (the scene's render-packet record)"},
        });
    // A frame client's interface in 16 bytes: the callback at +12, and at +8 a deleting destructor
    // that is used just when the registration owns its client. For a client that is merely
    // registered the slot stays uncalled, and its owner keeps the duty to delete it. The AdxTask's
    // frame-task interface has the same two slots.
    add(classes, 0x004D9E90, 16, "the application object",
        {},
        {
            {8, "the frame client's deleting destructor, which a registration that owns its client calls with 1"},
            {12, "its frame callback"},
        });
    // The view part at +16 supplies the slots from 24 to 52: less 16 they are its +8 destructor,
    // +12 issue, +16 call before opening, +20 release, +24 draw start, +28 projection parameters
    // and +36 recomputation. ScreenLayoutView has a view part at the same place and shows the same
    // offsets. At +60 stands the operation each destructor level calls first, where DrawPass has
    // its own; the words from 64 on lie beyond DrawPass's 64 bytes and are this class's additions.
    add(classes, 0x004D9EA0, 80, "CellDrawPass (its view part at +16)",
        {},
        {
            {8, "the deletion with 1 the shadow projector's release makes of its pass"},
            {12, "which the view aim calls after writing the position and angles"},
            {24, "the cell draw pass's destructor"},
            {28, "the issue"},
            {32, "called before the view is opened"},
            {36, "the draw target's release"},
            {40, "the camera's draw start"},
            {44, "the projection parameters"},
            {52, "the projection recomputed after the field of view or the viewport changes"},
            {56, "which the shadow projector calls with a rectangle and its capture record"},
            {60, "the operation each destructor level calls first"},
            {64, "which the stage's attach walk calls on each projector's pass"},
            {68, "which the stage's detach walk and the projector's release call"},
            {72, "which the chain calls first and three forwarders call on"},
            {76, "which the attach walk calls with a count"},
        });
    // Two packet interfaces lie one after the other. The blend part at the front has destructor,
    // change notification and send at 8, 12 and 16; the test part at +20 repeats the three at 28,
    // 32 and 36, which are 20 + 8, 20 + 12 and 20 + 16. A preset therefore reports to the
    // notification of the part it changed, and both lead to the same batch object. The words from
    // 44 on are the batch's own.
    add(classes, 0x004D9F00, 52, "OutlineBatch (its test part at +20)",
        {},
        {
            {8, "the deleting destructor"},
            {12, "which the blend preset calls after it changed the blend part"},
            {16, "the send"},
            {28, "the OutlineBatch destructor"},
            {32, "the change notification the test preset makes"},
            {36, "the OutlineBatch send"},
            {44, "the release"},
            {48, "the build (the rectangle)"},
        });
    // The offsets from 8 to 48 follow the layer elements' common order, which TargetQuad and
    // SpriteRecord keep too: the once-only call at 12 comes before the attach at 28, and a removal
    // request at 44 goes through the detach at 32 first. Showing an element is possible in two
    // ways, at 40 in the current scene and at 48 in a layer the caller names. The class adds words
    // up to 84, and that last one takes the screen rectangle from the keyframed sprite's set-up.
    add(classes, 0x004D9F70, 88, "TargetFrameSprite",
        {},
        {
            {8, "deleting destructor"},
            {12, "the once-only call, which the attach makes first (the strip element's)"},
            {16, "draw (the cell's own, inside its render-target state)"},
            {20, "which the draw pass's set-up calls first"},
            {24, "the release each destructor calls first"},
            {28, "attach to a layer (the strip element's)"},
            {32, "the removal request's first call, the detach from the layer (the strip element's)"},
            {36, "called after its corners or texture coordinates change"},
            {40, "show in the current scene (the strip element's)"},
            {44, "removal request, which the stop and the default layout make (the strip element's)"},
            {48, "show in a given layer, which the spawn and the chain make with the overlay element"},
            {84, "which the keyframed frame sprite's screen set-up calls with its screen rectangle"},
        });
    // Lies 112 bytes after the sprite's table (0x4D9FE0 - 0x4D9F70 = 0x70), while that table's
    // span is 88, so it is an entry of its own. A preset that changes the TEST packet sees this
    // part alone and reports through +12, which is how the sprite learns that its packet has to be
    // taken up anew.
    add(classes, 0x004D9FE0, 16, "TargetFrameSprite's TEST packet part",
        {},
        {
            {12, "the change notification its test preset makes"},
        });
    // Its 52 bytes stop after the show in a given layer at +48, the last of the slots it shares
    // with TargetFrameSprite, which goes on to 88. The update at +36 answers to a change of the
    // corners here, where the frame sprite's also answers to a change of the texture coordinates.
    // Callers that know an object as a layer element can use either class through the same
    // offsets.
    add(classes, 0x004DA030, 52, "TargetQuad",
        {},
        {
            {8, "deleting destructor"},
            {12, "the once-only call, which the attach makes first (the strip element's)"},
            {16, "draw (the cell's own, inside its render-target state)"},
            {20, "which the draw pass's set-up calls first"},
            {24, "the release each destructor calls first"},
            {28, "attach to a layer (the strip element's)"},
            {32, "the removal request's first call, the detach from the layer (the strip element's)"},
            {36, "called after its corners change"},
            {40, "show in the current scene (the strip element's)"},
            {44, "removal request, which the stop and the default layout make (the strip element's)"},
            {48, "show in a given layer, which the spawn and the chain make with the overlay element"},
        });
    add(classes, 0x004DA078, 16, "TargetQuad's TEST packet part",
        {},
        {
            {12, "the change notification its test preset makes"},
        });
    add(classes, 0x004DA0E4, 16, "RenderTargetTestState's TEST packet part",
        {},
        {
            {12, "the owner notification"},
        });
    // The operation at +60 is the last word of the 64 bytes. CellDrawPass has a slot at the same
    // offset, called by each destructor level first: while the pass is whole the derived one runs,
    // and once this level's destructor has put the DrawPass's tables back, the one listed here.
    add(classes, 0x004DA140, 64, "DrawPass",
        {},
        {
            {60, "the operation its destructor calls first with the DrawPass's tables back"},
        });
    // The two queries ask for different things. The wait on +28 ends when it answers 0, and it is
    // made by the battle's set-up and by the mode manager's busy query; +32 is the ready query the
    // battle makes for its registry object. For the tree of DrawParts, a part leaves its old
    // parent through +16 before a new attach, so that no two parents list the same child, and
    // pools then register through +12.
    add(classes, 0x004DA1A0, 40, "BattleRegistryList (the pool owners' table)",
        {},
        {
            {8, "the deletion with 1 the battle's teardown makes of its registry object"},
            {12, "add a child DrawPart (the pools' attach registers there)"},
            {16, "detach from the parent before a new attach"},
            {20, "the DrawPart release hook"},
            {28, "which the battle's set-up and the mode manager's busy query wait on until it answers 0"},
            {32, "the ready query the battle's readiness asks of its registry object"},
            {36, "the release its destructor calls first with the list's own table"},
        });
    // The Node part starts at +80, right behind the 80 bytes a plain task table takes, so the 96
    // in this list is the part's +16, the update a node gets from its parent. Readiness at +156 is
    // reported by 0, and +180 takes 1 when the ending starts and 0 once the lead-in has run. The
    // release at +160 is called by each destructor level with its own tables, so it works level by
    // level. The attach at +168 and the detach at +176 have to be paired, as both concern the same
    // two draw groups.
    add(classes, 0x004DA1D0, 212, "BattleStage (its Node part at +80)",
        {&k_task_slots},
        {
            {44, "the release the battle's teardown makes of its stage Task with 1"},
            {96, "the update from the parent"},
            {156, "which answers 0 once the package is ready (the starters call it too)"},
            {160, "which each level of the stage's destructor calls with its own tables"},
            {164, "the ready query"},
            {168, "the attach to the two draw groups"},
            {176, "the detach from the two draw groups"},
            {180, "which the battle's ending start calls with 1 and its lead-in with 0 once it has run"},
            {184, "which the cell visibility pass asks for each cell in the view (the layout"},
            {188, "set the shade (the address of an RGBA vector)"},
            {192, "the per-frame step ($f12 the frame step)"},
            {204, "called before the parts' step"},
            {208, "which the shadow stage's aim asks of the stage for each subject it finds the root bone of (non-zero: its +212 gives the subject's own light direction)"},
        });
    add(classes, 0x004DA2C0, 80, "SlideShowTask",
        {&k_task_slots},
        {
            {44, "the deletion its owner makes with 1"},
        });
    // The task drives this object by its step number. Step 0 calls the set-up at +24 with 0 right
    // after construction, step 1 stays until +16 no longer answers non-zero, and when the pictures
    // are done the set is deleted through +8 with 1. The table follows the task's directly, at
    // 0x4DA2C0 + 80 = 0x4DA310.
    add(classes, 0x004DA310, 28, "SlideFrameSet",
        {},
        {
            {8, "the deletion with 1 the task makes once its pictures are done"},
            {16, "the query the task's step 1 waits on (non-zero: still loading)"},
            {24, "the set-up the task's step 0 calls with 0 right after construction"},
        });
    add(classes, 0x004DA368, 12, "the stream wrapper",
        {},
        {
            {8, "its deleting destructor"},
        });
    // What +16 returns depends on the kind that +12 reports: kind 1 stands for a file inside an
    // AFS partition, and the open argument is then a packed partition id. A plain FileSource
    // returns a name at the same offset. Code that opens a source has to keep kind and argument
    // together, since an id read as a name pointer would lead nowhere.
    add(classes, 0x004DA390, 20, "PartitionFileSource",
        {},
        {
            {8, "its deleting destructor"},
            {12, "the kind query, which answers 1 (a file of an AFS partition)"},
            {16, "the open argument (the packed partition id)"},
        });
    // Open and size stand at +12 and +20, the same as in AdxfFile's table 32 bytes further on, so
    // a user of either reader needs no knowledge of the class. What differs is how the file is
    // found: this one opens a file of a partition, the other one opens by name. The size is given
    // in bytes by both.
    add(classes, 0x004DA3B0, 24, "AdxfAfsFile",
        {},
        {
            {8, "its destructor"},
            {12, "the open of the partition file"},
            {20, "the file size in bytes"},
        });
    add(classes, 0x004DA3D0, 24, "AdxfFile",
        {},
        {
            {8, "its destructor"},
            {12, "the open by name"},
            {20, "the file size in bytes (the FileOpener's)"},
        });
    // The first of two tables that touch: 0x4DA3F0 + 12 = 0x4DA3FC. The same offset means
    // different things in them, since +8 is the vertical-blank operation here and the deleting
    // destructor in the frame-task interface. Whoever calls +8 must hold the pointer that belongs
    // to the right interface.
    add(classes, 0x004DA3F0, 12, "AdxTask",
        {},
        {
            {8, "its vertical-blank operation"},
        });
    add(classes, 0x004DA3FC, 16, "AdxTask's frame-task interface",
        {},
        {
            {8, "the frame client's deleting destructor, which a registration that owns its client calls with 1"},
            {12, "the frame operation, which the service registry calls"},
        });
    // The thread record starts at +16, so the body at 24 is the record's +8. The manager's own
    // loop stands at +48, the last word of the 52 bytes. EnginePadDevice, the EngineObject's
    // thread part and the InterruptDispatcher have the same shape, with the common thread body at
    // 24 and the loop of the class at 48.
    add(classes, 0x004DA420, 52, "the movie manager (its thread record at +16)",
        {},
        {
            {24, "the part at +32's body (the thread body loop)"},
            {48, "the manager thread's loop"},
        });
    add(classes, 0x004DA570, 12, "ViewAim",
        {},
        {
            {8, "which its apply calls first"},
        });
    // A draw target's four basic slots in a row: destructor, issue, create and release at 8, 12,
    // 16 and 20. The create makes a plain chain for this group. ObjectList has 24 bytes too and
    // the same order, with its owner group's walk as the caller of the issue.
    add(classes, 0x004DA5F0, 24, "MainLayerGroup",
        {},
        {
            {8, "deleting destructor"},
            {12, "the group issue"},
            {16, "the draw target's create (a plain chain)"},
            {20, "its release"},
        });
    add(classes, 0x004DA6A0, 20, "TransformNode",
        {},
        {
            {16, "its update"},
        });
    // The destructor's first step is the class's own release at +12, so the members go before the
    // base levels. The 64 passed to +16 is bit 6 of the GS register PRIM, which switches alpha
    // blending on. The strip piece's build sets the blend equation just before and the bit right
    // after; without the bit the GS would ignore the equation for these primitives.
    add(classes, 0x004DA6E0, 28, "MeshGroup",
        {},
        {
            {8, "the deleting destructor its owners call with 1"},
            {12, "the class's own release step, which its destructor calls first"},
            {16, "which the strip piece's build calls with 64 (PRIM's alpha-blend bit) right after it sets normal alpha blending"},
            {24, "which the node it is bound to calls with the chain as its bound item's draw"},
        });
    // Two classes stand over the BucketNode, each with a table of its own, and this is the first.
    // Both keep update and draw at 16 and 20, and the tables lie 48 bytes apart (0x4DA730 and
    // 0x4DA760). An object's table pointer holds just one of the two addresses, so an entry for
    // one would not cover objects of the other.
    add(classes, 0x004DA730, 24, "BucketNode (the first class over it)",
        {},
        {
            {16, "the update (kept by the classes over it)"},
            {20, "the draw (kept by the classes over it)"},
        });
    add(classes, 0x004DA760, 24, "BucketNode (the second class over it)",
        {},
        {
            {16, "the update (kept by the classes over it)"},
            {20, "the draw (kept by the classes over it)"},
        });
    // The base names the clear at +24, its last word. The three readers below have their clear at
    // the same offset and go on with the read at 28 and the mode-change test at 32, which lie past
    // this table's 28 bytes.
    add(classes, 0x004DA780, 28, "pad reader base",
        {},
        {
            {24, "its clear"},
        });
    // One device object with three listed tables: this one, the poll target 56 bytes further on at
    // 0x4DA7E8, and the vertical-blank part at 0x4DA7FC, which begins where the poll target's 20
    // bytes end. The thread's loop at +48 handles messages, so work reaches the device thread by
    // message while the blank callback and the poll come in through the other two tables.
    add(classes, 0x004DA7B0, 52, "EnginePadDevice (its thread record at +16)",
        {},
        {
            {24, "the part at +32's body (the thread body loop)"},
            {48, "the device thread's message loop"},
        });
    add(classes, 0x004DA7E8, 20, "EnginePadDevice's poll target",
        {},
        {
            {8, "its thread getter"},
            {16, "its poll"},
        });
    add(classes, 0x004DA7FC, 12, "EnginePadDevice's vertical-blank part",
        {},
        {
            {8, "its callback"},
        });
    // The reader behind a channel can change while the channel stays, as a pad is plugged in,
    // pulled out or switched to another mode. For that reason the connected test at 12 and the
    // reader-kind test at 16 are questions to the channel, and the update at 20 is the call that
    // carries it from one frame to the next.
    add(classes, 0x004DA840, 24, "PadChannel",
        {},
        {
            {8, "deleting destructor"},
            {12, "connected test"},
            {16, "reader-kind test"},
            {20, "update"},
        });
    add(classes, 0x004DA860, 16, "TypeTag",
        {},
        {
            {8, "deleting destructor"},
            {12, "equality"},
        });
    // A message object in its smallest form: the sender builds it, the receiving thread calls
    // execute at +12, and the deleting destructor at +8 lets whoever ends up with it free it
    // without knowing its class. FrameMessage, DisplayRequest and the InterruptMessages have the
    // same two slots in 16 bytes.
    add(classes, 0x004DA870, 16, "PadPollMessage",
        {},
        {
            {8, "deleting destructor"},
            {12, "execute"},
        });
    // The analog, no-pad and digital readers list the same six offsets in the same 36 bytes, so
    // one can take the place of another without the caller changing. The tag at +20 tells the
    // kinds apart, and the mode-change test at +32 is asked of the reader itself. The no-pad
    // reader answers the same calls, so an empty port needs no null test before a read.
    add(classes, 0x004DA880, 36, "the analog pad reader",
        {},
        {
            {8, "its destructor"},
            {12, "the frame step"},
            {20, "its tag"},
            {24, "the clear"},
            {28, "the read"},
            {32, "the mode-change test"},
        });
    add(classes, 0x004DA8D0, 36, "the no-pad reader",
        {},
        {
            {8, "its destructor"},
            {12, "the frame step"},
            {20, "its tag"},
            {24, "the clear"},
            {28, "the read"},
            {32, "the mode-change test"},
        });
    add(classes, 0x004DA900, 36, "the digital pad reader",
        {},
        {
            {8, "its destructor"},
            {12, "the frame step"},
            {20, "its tag"},
            {24, "the clear"},
            {28, "the read"},
            {32, "the mode-change test"},
        });
    // Setting and clearing PRIM bits are two calls, +48 and +52, and the vertex updates use both
    // for the bits they have pending. The primitive type has its own slot at +56, because it is a
    // field of several bits in PRIM and not a flag that could be or-ed in. A change is announced
    // through +12 before the write at +16 sends the packet.
    add(classes, 0x004DA960, 60, "TexturedStripPacket",
        {},
        {
            {8, "its deleting destructor"},
            {12, "the change notification the element's once-only call makes"},
            {16, "its write"},
            {48, "with which the strip elements' vertex updates set their pending PRIM bits"},
            {52, "with which the vertex updates clear their pending PRIM bits"},
            {56, "set the primitive type"},
        });
    // Offset for offset the textured packet's table, with the same 60 bytes, which lets the strip
    // elements work on either packet with the same vertex updates. The tables stand 64 bytes apart
    // (0x4DA960 and 0x4DA9A0), so 4 bytes between them belong to neither.
    add(classes, 0x004DA9A0, 60, "ColouredStripPacket",
        {},
        {
            {8, "its deleting destructor"},
            {12, "the change notification the element's once-only call makes"},
            {16, "its send"},
            {48, "with which the strip elements' vertex updates set their pending PRIM bits"},
            {52, "with which the vertex updates clear their pending PRIM bits"},
            {56, "set the primitive type"},
        });
    add(classes, 0x004DAA60, 20, "the engine's flat sprite packet",
        {},
        {
            {12, "the change notification the draw pass's screen item makes after its setters"},
            {16, "its send"},
        });
    // The first table listed for the EngineObject. Create and release of the frame packet stand at
    // 16 and 20, as in the MainLayerGroup. It ends at 0x4DAAA0 + 24 = 0x4DAAB8, the address of the
    // object's thread part, so a span one word longer would take in the first word of that table.
    add(classes, 0x004DAAA0, 24, "EngineObject's layer group",
        {},
        {
            {16, "create the frame packet"},
            {20, "release it"},
        });
    add(classes, 0x004DAAB8, 52, "EngineObject's thread part (its thread record at +16)",
        {},
        {
            {24, "the part at +32's body (the thread body loop)"},
            {48, "the run method (-112"},
        });
    // A table of 12 bytes has room for one named slot, the kick at +8. It starts 4 bytes after the
    // thread part's end at 0x4DAAEC and is followed without a gap by the FrameMessage target part
    // at 0x4DAAFC.
    add(classes, 0x004DAAF0, 12, "EngineObject's vertical-blank part",
        {},
        {
            {8, "the kick"},
        });
    // A frame step reaches the engine as a message whose execute then calls +12 here, so the step
    // is made by whoever executes the message. This table ends at 0x4DAB0C, where the
    // EngineDisplay's begins: touching tables need not belong to one object.
    add(classes, 0x004DAAFC, 16, "EngineObject's FrameMessage target part",
        {},
        {
            {12, "the frame step"},
        });
    add(classes, 0x004DAB0C, 16, "EngineDisplay",
        {},
        {
            {12, "the display mode change"},
        });
    // The message that carries the frame step; its target is the EngineObject part listed shortly
    // before. Deleting and executing are separate slots, so running a message through +12 does not
    // in itself say that it is freed.
    add(classes, 0x004DAB50, 16, "FrameMessage",
        {},
        {
            {8, "deleting destructor"},
            {12, "execute"},
        });
    add(classes, 0x004DAB70, 16, "DisplayRequest",
        {},
        {
            {8, "deleting destructor"},
            {12, "execute"},
        });
    add(classes, 0x004DAB80, 12, "DisplayModeRecord",
        {},
        {
            {8, "deleting destructor"},
        });
    // The dispatcher's own table is followed by one interface table per interrupt source. The main
    // one ends at 0x4DABC4, the first interface starts at 0x4DABC8, and the four interfaces then
    // lie 16 bytes apart without a gap up to 0x4DAC08. Its thread records are at +16 and +24, and
    // the slot at 24 is the first record's +8, the common thread body, while the dispatcher's run
    // loop is at +48.
    add(classes, 0x004DAB90, 52, "InterruptDispatcher (its thread records at +16 and +24)",
        {},
        {
            {24, "the part at +32's body (the thread body loop)"},
            {48, "the dispatcher's run loop"},
        });
    // The four interfaces exist so that one dispatcher can tell its sources apart by the table a
    // call arrives through, without an extra argument. The client dispatch is at +12 in each of
    // them. The getter at +8 gives the dispatcher the interface belongs to, which is needed where
    // just the interface pointer is at hand.
    add(classes, 0x004DABC8, 16, "InterruptDispatcher's vertical-blank-start interface",
        {},
        {
            {8, "the getter of the dispatcher the interface holds beside its dispatch (nothing calls it)"},
            {12, "the client dispatch"},
        });
    add(classes, 0x004DABD8, 16, "InterruptDispatcher's vertical-blank-end interface",
        {},
        {
            {8, "the getter of the dispatcher the interface holds beside its dispatch (nothing calls it)"},
            {12, "the client dispatch"},
        });
    add(classes, 0x004DABE8, 16, "InterruptDispatcher's GS interface",
        {},
        {
            {8, "the getter of the dispatcher the interface holds beside its dispatch (nothing calls it)"},
            {12, "the client dispatch"},
        });
    add(classes, 0x004DABF8, 16, "InterruptDispatcher's SBUS interface",
        {},
        {
            {8, "the getter of the dispatcher the interface holds beside its dispatch (nothing calls it)"},
            {12, "the client dispatch"},
        });
    // One message class per interrupt source, four tables 16 bytes apart from 0x4DAC20 to
    // 0x4DAC50, in the same order as the dispatcher's interfaces: blank start, blank end, GS,
    // SBUS. The slots are alike in all of them, so it is the table address that says which source
    // a queued message stands for.
    add(classes, 0x004DAC20, 16, "InterruptMessage (vertical-blank start)",
        {},
        {
            {8, "deleting destructor"},
            {12, "execute"},
        });
    add(classes, 0x004DAC30, 16, "InterruptMessage (vertical-blank end)",
        {},
        {
            {8, "deleting destructor"},
            {12, "execute"},
        });
    add(classes, 0x004DAC40, 16, "InterruptMessage (GS)",
        {},
        {
            {8, "deleting destructor"},
            {12, "execute"},
        });
    add(classes, 0x004DAC50, 16, "InterruptMessage (SBUS)",
        {},
        {
            {8, "deleting destructor"},
            {12, "execute"},
        });
    add(classes, 0x004DACB0, 12, "FrameRegistration",
        {},
        {
            {8, "its deleting destructor"},
        });
    // The clock takes part in the same four interrupt sources as the dispatcher, through four
    // tables of 12 bytes that follow one another at 0x4DACD0, 0x4DACDC, 0x4DACE8 and 0x4DACF4.
    // Each has room for a single call at +8. The frames are counted at the start of the vertical
    // blank, so the count moves on before any code that waits for the blank's end runs.
    add(classes, 0x004DACD0, 12, "the frame clock's vertical-blank-start interface",
        {},
        {
            {8, "the count"},
        });
    add(classes, 0x004DACDC, 12, "the frame clock's vertical-blank-end interface",
        {},
        {
            {8, "frame clock's vertical-blank-end interface +8: "},
        });
    add(classes, 0x004DACE8, 12, "the frame clock's GS interface",
        {},
        {
            {8, "frame clock's GS interface +8: "},
        });
    add(classes, 0x004DACF4, 12, "the frame clock's SBUS interface",
        {},
        {
            {8, "frame clock's SBUS interface +8: "},
        });
    add(classes, 0x004DAD68, 12, "AlignedBuffer",
        {},
        {
            {8, "deleting destructor"},
        });
    // The destructor also frees the block that holds the name, so the pointer that +16 hands out
    // is good just as long as the source lives. The PartitionFileSource has the same span and
    // answers +16 with a packed id instead, which needs no memory to be freed.
    add(classes, 0x004DADF0, 20, "FileSource",
        {},
        {
            {8, "its destructor (the name block freed)"},
            {16, "the open-argument query of a plain FileSource (the name)"},
        });
    add(classes, 0x004DAE10, 36, "GsClut",
        {},
        {
            {8, "GS CLUT"},
            {16, "GS CLUT"},
            {20, "GS CLUT"},
            {32, "GS CLUT"},
        });
    add(classes, 0x004DAE4C, 12, "DisplayBuffers' GS-interrupt part",
        {},
        {
            {8, "its callback entry"},
        });
    // The draw layer's destructor deletes its frame packet through +8, so the layer owns the
    // packet it created. The begin at +12 is the slot in which this chain and the ScreenDrawChain
    // differ; the second table starts where this one ends, at 0x4DAE70.
    add(classes, 0x004DAE60, 16, "PlainDrawChain",
        {},
        {
            {8, "the deletion a draw layer's destructor makes of its frame packet with 1"},
            {12, "the draw chains' begin"},
        });
    add(classes, 0x004DAE70, 16, "ScreenDrawChain",
        {},
        {
            {12, "the begin"},
        });
    // Its table has the length of the CLUT's, 36 bytes, and its +32 does what the CLUT's +32 does.
    // The texture names one slot more, at +24. Code that treats both as GS images can go by the
    // common offsets 8, 16, 20 and 32.
    add(classes, 0x004DAEC0, 36, "GsTexture",
        {},
        {
            {8, "GS texture"},
            {16, "GS texture"},
            {20, "GS texture"},
            {24, "GS texture"},
            {32, "as the CLUT's"},
        });
    add(classes, 0x004DAEF8, 12, "ClutBuffer",
        {},
        {
            {8, "its deleting destructor"},
        });
    add(classes, 0x004DAF08, 12, "ImageBuffer",
        {},
        {
            {8, "its deleting destructor (the GS memory given back)"},
        });
    // The first of ten packet tables, each 20 bytes long and 32 bytes after the one before, from
    // 0x4DAF30 to 0x4DB050. All ten have the destructor at 8 and the send at 16. The change
    // notification at 12 is named for just three of them, this one, BlendStatePacket and
    // TestStatePacket, whose setters are followed by such a call; here the texture's transfer
    // reset makes it.
    add(classes, 0x004DAF30, 20, "ImageUploadPacket",
        {},
        {
            {8, "destructor"},
            {12, "the change notification, which the texture's transfer reset makes"},
            {16, "send"},
        });
    add(classes, 0x004DAF50, 20, "FogColourPacket",
        {},
        {
            {8, "destructor"},
            {16, "send"},
        });
    add(classes, 0x004DAF70, 20, "FramePacket",
        {},
        {
            {8, "destructor"},
            {16, "send"},
        });
    // An element's once-only call makes the notification at +12, so the blend settings count as
    // changed before the first send at +16. A packet object inside a larger class has a table of
    // its own for this interface; in OutlineBatch the same three offsets stand at the front of the
    // batch's table.
    add(classes, 0x004DAF90, 20, "BlendStatePacket",
        {},
        {
            {8, "its destructor"},
            {12, "the change notification, which the elements' once-only call makes"},
            {16, "its send"},
        });
    add(classes, 0x004DAFB0, 20, "LocalCopyPacket",
        {},
        {
            {8, "destructor"},
            {16, "send"},
        });
    // The element layer's reset calls the notification at +12 last, after the values are set, so
    // that whoever listens sees the complete state and not a half-written one. Where a class owns
    // a packet of this kind as a part, as TargetQuad and TargetFrameSprite do, the part's separate
    // table has its +12 for the same purpose.
    add(classes, 0x004DAFD0, 20, "TestStatePacket",
        {},
        {
            {8, "deleting destructor"},
            {12, "the change notification, which the element layer's reset calls last"},
            {16, "its send"},
        });
    add(classes, 0x004DAFF0, 20, "ScissorPacket",
        {},
        {
            {8, "destructor"},
            {16, "its send"},
        });
    add(classes, 0x004DB010, 20, "TexturePacket",
        {},
        {
            {8, "destructor"},
            {16, "send"},
        });
    add(classes, 0x004DB030, 20, "ConstantPacket",
        {},
        {
            {8, "destructor"},
            {16, "send"},
        });
    add(classes, 0x004DB050, 20, "ZBufferPacket",
        {},
        {
            {8, "destructor"},
            {16, "send"},
        });
    // The draw-list part at +40 accounts for the last two slots: 48 is its +8 deletion and 52 its
    // +12 pre-draw, which the walk makes before the draw at 36. The 88 the emitters pass to +12 is
    // a mask for the GS register PRIM: 64 + 16 + 8, alpha blending, texture mapping and Gouraud
    // shading. The constructors already call +28 and +32, and a call from a constructor reaches
    // the version of the level being built.
    add(classes, 0x004DB070, 56, "SpriteMesh (its draw-list part at +40)",
        {},
        {
            {12, "set PRIM attribute bits (the emitters pass 88)"},
            {28, "set the vertex count (their constructors call it)"},
            {32, "the program selection (mode 0x8000 from the constructor)"},
            {36, "the draw into the chain"},
            {48, "the deletion of a list member"},
            {52, "the pre-draw the draw-list walk calls before the draw"},
        });
    add(classes, 0x004DB0F0, 16, "ColourMember",
        {},
        {
            {8, "the deleting destructor its owners call with 1"},
            {12, "which the mesh group calls with the chain for its material"},
        });
    // Three parameter classes share this shape: 16 bytes, with the apply at +12. The VU constant
    // block calls it on its parameters when it is rebuilt and passes itself, so a parameter writes
    // its values into the block it is given and needs no pointer to it. A value changed afterwards
    // shows up with the next rebuild.
    add(classes, 0x004DB150, 16, "KindParam (the first)",
        {},
        {
            {12, "the apply the VU constant block's rebuild calls with the block"},
        });
    add(classes, 0x004DB170, 16, "KindParam (the second)",
        {},
        {
            {12, "the apply the VU constant block's rebuild calls with the block"},
        });
    add(classes, 0x004DB1B0, 16, "KindParam (the third)",
        {},
        {
            {12, "the apply the VU constant block's rebuild calls with the block"},
        });
    // Same layout as the sprite meshes, with the draw-list part at +40 and its +8 and +12 at 48
    // and 52. The mesh can be deleted in two ways: owners and the mesh group use +24, a list that
    // knows it as a member uses 48, which belongs to the part. The palette has to be uploaded in
    // the pre-draw, because the batches that follow already look their colours up in it.
    add(classes, 0x004DB350, 56, "the textured StripMesh (its draw-list part at +40)",
        {},
        {
            {12, "set PRIM attribute bits"},
            {24, "the deletion its owners and the mesh group make with 1"},
            {28, "set the vertex count"},
            {32, "the program selection"},
            {36, "the draw"},
            {48, "the deletion of a list member"},
            {52, "the pre-draw (what precedes the batches; the palette classes upload their palette there)"},
        });
    // The node's draw at +24 stands for itself and its bound items, and +16 carries the transform
    // on to the children. The destructor calls the release at +28 so that bound items do not keep
    // pointing at a node that is gone. In classes that hold a node as a part the same offsets are
    // counted from the part: with the part at +72, the draw is at 96.
    add(classes, 0x004DB750, 32, "RenderNode",
        {},
        {
            {16, "the transform update of the children"},
            {24, "the node's own draw (chain)"},
            {28, "the release of bound items its destructor calls"},
        });
    // Ends at 0x4DB830 + 56 = 0x4DB868, where the ShadowProjector's 12 bytes begin. Against the
    // plain SpriteMesh the slot +24 is named in addition: an emitter's release calls it with 1 to
    // destroy and free the mesh, so the emitter owns what it created and must not use the pointer
    // afterwards.
    add(classes, 0x004DB830, 56, "BufferedSpriteMesh (its draw-list part at +40)",
        {},
        {
            {12, "set PRIM attribute bits (the emitters pass 88)"},
            {24, "which the emitter release calls with 1 to destroy and free it"},
            {28, "set the vertex count (their constructors call it)"},
            {32, "the program selection (mode 0x8000 from the constructor)"},
            {36, "the draw"},
            {48, "the deletion of a list member"},
            {52, "the pre-draw the draw-list walk calls before the draw"},
        });
    add(classes, 0x004DB868, 12, "ShadowProjector",
        {},
        {
            {8, "the deletion with 1 the shadow stage's clear makes of each projector"},
        });
    add(classes, 0x004DB880, 164, "ShadowStage",
        {},
        {
            {160, "the same call at the shadow stage's level"},
        });
    // The release hook at +12 is called by the destructor with this class's tables in place, so
    // the layer's own version runs even if a derived object is being destroyed. By then the
    // derived part has already been taken down.
    add(classes, 0x004DBA90, 16, "CompanionLayer",
        {},
        {
            {12, "the release hook its destructor calls with the class's tables"},
        });
    // Two countings meet here. The own slots are counted from the start of the 384 bytes, the
    // slots inside a part from the part: the canvas clear at 124 is the element part's 124 - 8 =
    // 116, MenuItemText's offset for it, and the part's 128 would be 136 in the own list. The part
    // at +192 is given twice, once with the task set and once with the menu widget's, because just
    // the first has an unreached slot. That is the part's 44, or 236 from the start. The owners
    // delete through 156 with 1.
    add(classes, 0x004DBB80, 384, "the labelled window, the caption (its text element part at +8, its widget at +192)",
        {},
        {
            {44, "the draw update"},
            {48, "the sprite element's show in the current scene (puts it on the screen), which the class does not replace"},
            {52, "the draw request"},
            {120, "show in a given layer"},
            {124, "the canvas clear"},
            {148, "the line break the text-code handler calls on a text's code 1"},
            {152, "the text-code handler its typing loop calls with the code after an escape"},
            {156, "its disposal (the release calls it with 1)"},
            {160, "the release hook its destructor calls first (as the text label's destructor calls its +160)"},
            {164, "the hide flag its owners pass (1 hides)"},
            {172, "called with a view's element member or 0"},
            {176, "the request to leave the draw lists"},
            {180, "the message selection"},
            {188, "which the save flow calls with the address of an s16 (its message id, 0xFFFF after the set-up)"},
            {336, "the extent set from a pointer to two floats"},
            {340, "the margins (x, y) its label is inset by"},
            {356, "which the clash cue handler's tail calls on its speaker panel with the address of the position vector"},
            {364, "which the clash event's wind-down asks of its speaker panel each frame until it answers non-zero"},
            {376, "which its owners call when the window is to go (message window, the clash event's clear step on its speaker panel)"},
            {380, "which the clash event calls on its speaker panel with a flag"},
        },
        {{8, "its 2D element part", {&k_element_base_slots}, {
              {120, "the canvas placement at a float position its label's typing makes at a cursor code"},
              {124, "the canvas fill rectangle its label's typing makes at the message end"},
              {128, "the line break the text drawing func_001467C0 calls at code 1"},
          }},
         {192, "its Task part", {&k_task_slots}, {},
          {
              {44, "the deletion: the windows' owners delete them through their label's table (+156), or destroy "
                   "an embedded one with its destructor, never through the widget part's"},
          }},
         {192, "its menu widget", {&k_menu_widget_slots}}});
    // Begins where the window's 384 bytes end: 0x4DBB80 + 0x180 = 0x4DBD00. The RootObject set
    // covers the part in general, and +20 is named again because the window has a draw step there.
    // FighterReactionTask lists the same step at 108, its RootObject part at +88 plus 20.
    add(classes, 0x004DBD00, 36, "the labelled window's RootObject part",
        {&k_root_part_slots},
        {
            {20, "the draw step"},
        });
    add(classes, 0x004DBFF0, 80, "StageFlowTask",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    // The first of three task tables that follow each other without a gap, 80 bytes each:
    // 0x4DC090, 0x4DC0E0 and 0x4DC130. The RootObject set is not among its slots, so this entry
    // describes it as a task and nothing more, with its owner as the one who deletes it.
    add(classes, 0x004DC090, 80, "OverlayScreenTask",
        {&k_task_slots},
        {
            {44, "the deletion its owner makes with 1"},
        });
    add(classes, 0x004DC0E0, 80, "RandomBattleTask",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    add(classes, 0x004DC130, 80, "VariantSelectTask",
        {&k_task_slots},
        {
            {44, "its destructor (the Task's deleting slot)"},
        });
    add(classes, 0x004DC320, 80, "the movie task",
        {&k_task_slots},
        {
            {44, "its deletion by the top-level flow"},
        });
    // Opens a run without gaps: the menu task, its preview task, then six page tables of 48 bytes
    // each from 0x4DC420 up to 0x4DC540. The menu itself is deleted by the flow, while the preview
    // is deleted by the menu's release, so the preview has to be gone before the menu's own
    // members are.
    add(classes, 0x004DC380, 80, "OptionsMenuTask",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    add(classes, 0x004DC3D0, 80, "the options preview task",
        {&k_task_slots},
        {
            {44, "the deletion the menu's release makes with 1"},
        });
    // The menu handles its pages through a common set of ten slots. A page is built at 16, updated
    // every frame at 20 and asked at 40 whether it has finished. The accept at 32 writes the
    // choices into the options record, and the result at 12 and the close at 36 follow when the
    // menu leaves it. Only then does the page switch delete it through 8, whose destructor starts
    // with the release at 24. A page deleted without the accept leaves the options record as it
    // was.
    add(classes, 0x004DC420, 48, "ControllerSettingsPage",
        {},
        {
            {8, "the deleting destructor the menu's page switch calls with 1"},
            {12, "the result the menu reads"},
            {16, "the build (text reference, picture table)"},
            {20, "the per-frame update"},
            {24, "the release its destructor calls first"},
            {28, "the caption's text number for the row under the cursor"},
            {32, "the accept (the commit into the options record)"},
            {36, "the close the menu calls once on leaving"},
            {40, "the finished query"},
            {44, "the title's alpha"},
        });
    add(classes, 0x004DC450, 48, "SoundSettingsPage",
        {},
        {
            {8, "the deleting destructor the menu's page switch calls with 1"},
            {12, "the result the menu reads"},
            {16, "the build (text reference, picture table)"},
            {20, "the per-frame update"},
            {24, "the release its destructor calls first"},
            {28, "the caption's text number for the row under the cursor"},
            {32, "the accept (the commit into the options record)"},
            {36, "the close the menu calls once on leaving"},
            {40, "the finished query"},
            {44, "the alpha of the menu's title picture"},
        });
    add(classes, 0x004DC480, 48, "MemoryCardPage",
        {},
        {
            {8, "the deleting destructor the menu's page switch calls with 1"},
            {12, "the result the menu reads"},
            {16, "the build (text reference, picture table)"},
            {20, "the per-frame update"},
            {24, "the release its destructor calls first"},
            {28, "the caption's text number for the row under the cursor"},
            {32, "the accept (the commit into the options record)"},
            {36, "the close the menu calls once on leaving"},
            {40, "the finished query"},
            {44, "the alpha of the menu's title picture"},
        });
    add(classes, 0x004DC4B0, 48, "GameSettingsPage",
        {},
        {
            {8, "the deleting destructor the menu's page switch calls with 1"},
            {12, "the result the menu reads"},
            {16, "the build (text reference, picture table)"},
            {20, "the per-frame update"},
            {24, "the release its destructor calls first"},
            {28, "the caption's text number for the row under the cursor"},
            {32, "the accept (the commit into the options record)"},
            {36, "the close the menu calls once on leaving"},
            {40, "the finished query"},
            {44, "the alpha of the menu's title picture"},
        });
    // The main page has the same ten slots, but its accept at +32 has no commit into the options
    // record: the four settings pages do that for their own values. The menu can still treat it
    // like the others, since the calls and their order are the same.
    add(classes, 0x004DC4E0, 48, "OptionsMainPage",
        {},
        {
            {8, "the deleting destructor the menu's page switch calls with 1"},
            {12, "the result the menu reads"},
            {16, "the build (text reference, picture table)"},
            {20, "the per-frame update"},
            {24, "the release its destructor calls first"},
            {28, "the caption's text number for the row under the cursor"},
            {32, "the accept"},
            {36, "the close the menu calls once on leaving"},
            {40, "the finished query"},
            {44, "the alpha of the menu's title picture"},
        });
    // The common base of the pages. The build at 16 and the caption's text number at 28 are
    // replaced by every kind of page, so the versions here matter just as placeholders in the
    // table. The other slots can be kept by a page that has nothing to add. A new page class has
    // to supply at least those two.
    add(classes, 0x004DC510, 48, "OptionsPage",
        {},
        {
            {8, "the deleting destructor the menu's page switch calls with 1"},
            {12, "the result the menu reads"},
            {16, "the build, which every kind replaces"},
            {20, "the per-frame update"},
            {24, "the release its destructor calls first"},
            {28, "the caption's text number, which every kind replaces"},
            {32, "the accept"},
            {36, "the close the menu calls once on leaving"},
            {40, "the finished query"},
            {44, "the alpha of the menu's title picture"},
        });
    // Up and down are separate calls, 32 for the step to the right and 36 for the step to the
    // left, and a value can be set without a step through 40. Showing the value has a slot of its
    // own at 44, so a setter can change the number and leave it to this call to bring the picture
    // up to date. The release at 16 is called by each destructor level with its own tables in
    // place.
    add(classes, 0x004DC540, 60, "SliderSelector",
        {},
        {
            {12, "the per-frame update"},
            {16, "the release each destructor level calls"},
            {20, "the readiness query"},
            {28, "the hide"},
            {32, "the step up (right)"},
            {36, "the step down (left)"},
            {40, "the value setter"},
            {44, "the value display"},
            {48, "the place"},
            {56, "the build"},
        });
    add(classes, 0x004DC580, 60, "ListSelector",
        {},
        {
            {12, "the per-frame update"},
            {16, "the release each destructor level calls"},
            {20, "the readiness query"},
            {28, "the hide"},
            {32, "the step up (right)"},
            {36, "the step down (left)"},
            {40, "the value setter"},
            {44, "the value display"},
            {48, "the place"},
            {56, "the build"},
        });
    // The smallest of the three selectors: its 52 bytes end after the place at 48, and neither the
    // value display at 44 nor the build at 56 is named. Slots it has in common with SliderSelector
    // and ListSelector stand at equal offsets, so the pages can step and place any of the three
    // alike.
    add(classes, 0x004DC5C0, 52, "ArrowSelector",
        {},
        {
            {12, "the per-frame update"},
            {16, "the release each destructor level calls"},
            {20, "the readiness query"},
            {28, "the hide"},
            {32, "the step up (right)"},
            {36, "the step down (left)"},
            {40, "the value setter"},
            {48, "the place"},
        });
    add(classes, 0x004DC600, 80, "LoopingSceneTask",
        {&k_task_slots},
        {
            {44, "the deletion the select makes with 1"},
        });
    // The create calls +164 once with the source model. The build passes 0x40, which is 64 and
    // again the alpha-blend bit of PRIM, to +44 before it makes the parts additive; an additive
    // equation has an effect only on primitives that are drawn with that bit set. The overlay's
    // release deletes the ghost through +8 with 1, and the source model is not touched by that.
    add(classes, 0x004DC650, 168, "PoseGhost",
        {},
        {
            {8, "the deleting destructor the overlay's release calls with 1"},
            {44, "which its build calls with 0x40 before making its parts additive"},
            {164, "which the overlay's create calls once with the source model"},
        });
    add(classes, 0x004DC720, 80, "CollectionTask",
        {&k_task_slots},
        {
            {44, "the deletion the top-level flow makes with 1 once the task has ended"},
        });
    // The owner starts the load at 24 right after construction and then polls 16 every frame until
    // it answers 0. Zero means loaded here, so the test is the reverse of a ready flag. The
    // deletion at 8 runs the release at 12 first, and resources that tasks still draw with must
    // not be deleted before those tasks have ended.
    add(classes, 0x004DC770, 28, "CollectionResources",
        {},
        {
            {8, "the deletion its owner makes with 1"},
            {12, "the release its destructor calls first"},
            {16, "the query its owner polls every frame (0 once loaded)"},
            {24, "the load its owner starts right after construction"},
        });
    // Ownership runs in levels: the top-level flow deletes the collection task, the collection
    // task deletes this one and the model, sprite and picture viewers, and the model viewer
    // deletes its display task. In each case the deletion comes after the task has ended, since a
    // task deleted while running would leave the scheduler with a dead entry.
    add(classes, 0x004DC790, 80, "ScreenSequenceTask",
        {&k_task_slots},
        {
            {44, "the deletion the collection task makes with 1 once the task has ended"},
        });
    add(classes, 0x004DC7E0, 80, "ModelViewerTask",
        {&k_task_slots},
        {
            {44, "the deletion the collection task makes with 1 once the task has ended"},
        });
    add(classes, 0x004DC830, 80, "ModelDisplayTask",
        {&k_task_slots},
        {
            {44, "the deletion the model viewer makes with 1 once the task has ended"},
        });
    add(classes, 0x004DC880, 28, "ModelViewerResources",
        {},
        {
            {8, "the deletion its owner makes with 1"},
            {12, "the release its destructor calls first"},
            {16, "the query its owner polls every frame (0 once loaded)"},
            {24, "the load its owner starts right after construction"},
        });
    add(classes, 0x004DC8A0, 80, "SpriteViewerTask",
        {&k_task_slots},
        {
            {44, "the deletion the collection task makes with 1 once the task has ended"},
        });
    // Release and ready query at 12 and 16 are the BaseObject's, which the class keeps unchanged;
    // what it adds is the load at 24. The viewer passes the resources' own word at +16 to the
    // load, and that word belongs to the object, not to the table, although the number is the same
    // as the ready query's offset. PictureViewerResources is built the same way.
    add(classes, 0x004DC8F0, 28, "SpriteViewerResources",
        {},
        {
            {8, "the deletion its viewer makes with 1"},
            {12, "the BaseObject's release the class keeps"},
            {16, "the BaseObject's ready method the class keeps"},
            {24, "SpriteViewerResources (0x4DC8F0) +24, the load its viewer starts with the resources' word +16"},
        });
    add(classes, 0x004DC910, 80, "PictureViewerTask",
        {&k_task_slots},
        {
            {44, "the deletion the collection task makes with 1 once the task has ended"},
        });
    add(classes, 0x004DC960, 28, "PictureViewerResources",
        {},
        {
            {8, "the deletion its viewer makes with 1"},
            {12, "the BaseObject's release the class keeps"},
            {16, "the BaseObject's ready method the class keeps"},
            {24, "PictureViewerResources (0x4DC960) +24, the load its viewer starts with the resources' word +16"},
        });
    // An owner stores the pointer, calls +100 and then sets the mode, in that order, so that the
    // mode finds the flow already prepared. The operation at +104 has two callers, the end of the
    // flow and the destructor, so on a flow that finished and is then deleted it runs twice and
    // the second run has to find nothing left to do.
    add(classes, 0x004DC980, 108, "SaveFlow",
        {&k_task_slots},
        {
            {44, "its deleting destructor"},
            {100, "which its owners call right after storing it, before they set the mode"},
            {104, "called when the object finishes and first in its destructor"},
        });
    // Its slots agree with the mode-menu widget's, down to +172, which returns two offsets by
    // value: the caller passes a result record first and the widget second, as is usual for a
    // returned structure that does not fit a register. The flows delete the window through +44
    // once the answer has been read.
    add(classes, 0x004DC9F0, 184, "the yes/no window",
        {&k_task_slots, &k_menu_widget_slots, &k_widget_layout_slots},
        {
            {44, "the deleting destructor through which the flows destroy it once answered"},
            {120, "the finished query its owners poll before reading the choice"},
            {128, "with which its owner places it (a pointer to a position vector)"},
            {132, "the position vector its update reads"},
            {136, "which the sizing step calls with the size it computes"},
            {172, "the item column's offsets by value (result record, widget), which the item list's highlight adds to the margins"},
        });
    add(classes, 0x004DCAB0, 80, "PictureRoll (the ending's closing roll)",
        {&k_task_slots},
        {
            {44, "the deletion its owner makes with 1"},
        });
    add(classes, 0x004DCB00, 12, "ResourceTable",
        {},
        {
            {8, "its deleting destructor"},
        });
    // The SaveFlow's destructor stores this table into its work part before the last call, so the
    // call at +16 goes to this version and no longer to one a derived class installed. It is the
    // last thing done to the part, so nothing may rely on the work area after it.
    add(classes, 0x004DCB10, 20, "the card work area",
        {},
        {
            {16, "which the SaveFlow's destructor stores and calls last on the work part"},
        });
    // The Task part begins at +116, the length of the plain CornerIcon's table, where the two
    // element sets end. The deletion listed at 160 is thus the part's +44, and the class's own
    // slots begin at 116 + 80 = 196, behind the part. The set-up there takes a flag for running by
    // itself: without the auto-run no task steps the element, and the owner has to call +208 every
    // frame, as the choice picture task does. The finished query at 204 makes sense after a close.
    add(classes, 0x004DCB30, 212, "AnimatedElement (its Task part at +116)",
        {&k_element_base_slots, &k_sprite_element_slots},
        {
            {8, "the deleting destructor"},
            {160, "the deletion"},
            {196, "the set-up its owners call with a capacity and the auto-run flag"},
            {200, "the join of a given owner's scene, which its owners call with their draw word"},
            {204, "the finished query the result display asks of each picture after its close"},
            {208, "the per-frame step the choice picture task makes of its sprite every frame (the sprite set up without its own task)"},
        },
        {{116, "its Task part", {&k_task_slots}}});
    // Its address is 220 bytes after the element's own table (0x4DCC0C - 0x4DCB30 = 0xDC), 8 bytes
    // past the end of that table's 212. The release hook at +12 is called by the destructor and is
    // therefore named on top of the shared set.
    add(classes, 0x004DCC0C, 36, "AnimatedElement's RootObject part",
        {&k_root_part_slots},
        {
            {12, "the release hook its destructor calls"},
        });
    // The base has the first three slots of an effect: deletion at 8, start at 12 and the release
    // hook at 16, which the destructors of all levels go through. EchoEffect and CurveEffect keep
    // these and go on with stop, finished query, finish and update at 20, 24, 28 and 32.
    add(classes, 0x004DCC30, 20, "ElementEffect",
        {},
        {
            {8, "the deleting destructor"},
            {12, "the start"},
            {16, "the release hook the destructors call"},
        });
    // Stop at 20 and finish at 28 are two different endings with the query at 24 between them: an
    // owner that wants to know when the effect is over asks 24 after the per-frame update at 32.
    // CurveEffect has the same seven offsets in the same 36 bytes, so an element can hold either
    // through an ElementEffect pointer.
    add(classes, 0x004DCC60, 36, "EchoEffect",
        {},
        {
            {8, "the deleting destructor"},
            {12, "the start"},
            {16, "the release hook"},
            {20, "the stop"},
            {24, "the finished query"},
            {28, "the finish"},
            {32, "the per-frame update"},
        });
    add(classes, 0x004DCC90, 36, "CurveEffect",
        {},
        {
            {8, "the deleting destructor"},
            {12, "the start its creator calls"},
            {16, "the release hook"},
            {20, "the stop"},
            {24, "the finished query"},
            {28, "the finish"},
            {32, "the per-frame update"},
        });
    // Changing the step through +80 also puts the state back to 0, so a new step starts from its
    // beginning; +84 moves the state alone, and the load does this by passing the present state
    // plus one. A call of +84 followed by one of +80 would lose the state just set. The pause menu
    // deletes the window through +44 with 1 after it has ended.
    add(classes, 0x004DCCC0, 88, "TextListWindow",
        {},
        {
            {44, "the deleting destructor the pause menu calls with 1 once the window ended"},
            {56, "child started, +64 and +76 end, +72 started)"},
            {64, "child started, +64 and +76 end, +72 started)"},
            {68, "the per-frame update"},
            {72, "child started, +64 and +76 end, +72 started)"},
            {76, "child started, +64 and +76 end, +72 started)"},
            {80, "which its build calls with 1 (the step 1, the state back to 0)"},
            {84, "which its load calls with the state + 1"},
        });
    // Two list parts inside the table have their deletion slot at their +8: the item container
    // part at +8 gives 16 and the link part, placed 12 bytes later at +20, gives 28. A list that
    // holds the task through one of these parts can delete it without knowing the class. The
    // class's deleting destructor is at +8 and not at the task's usual +44, so that 44 goes into
    // the unreached list, the last argument, and the empty list before it stands for no part
    // tables.
    add(classes, 0x004DCD20, 88, "the interlude task",
        {&k_task_slots},
        {
            {8, "the deleting destructor func_002E1B70 the class gives at +8 (no run deletes the permanent interlude)"},
            {16, "its item container part's (+8) entry func_002E1FC0 to the deleting destructor"},
            {28, "its link part's (+8) entry func_002E1FD0 to the deleting destructor"},
            {80, "set the step (then +84 with 0)"},
            {84, "set the sub-step (u16 +60)"},
        },
        {},
        {
            {44, "the deletion: the interlude is built once and lives for the whole run, and its class gives its "
                 "deleting destructor at +8"},
        });
    // Attach at 12 and detach at 16 form a pair on one scene part. The fade-out at 36 only begins
    // the fade: the idle query at 20 tells when it is over, and the detach should come after that,
    // or the picture would vanish at once. InterludeGauge has the same offsets, so the interlude
    // can run both alike.
    add(classes, 0x004DCD80, 40, "InterludePicture",
        {},
        {
            {8, "deleting destructor"},
            {12, "attach to a scene part"},
            {16, "detach"},
            {20, "idle query"},
            {28, "element count"},
            {36, "begin the fade-out"},
        });
    add(classes, 0x004DCDB0, 40, "InterludeGauge",
        {},
        {
            {8, "deleting destructor"},
            {12, "attach to a scene part"},
            {16, "detach"},
            {20, "idle query"},
            {28, "element count"},
            {36, "begin the fade-out"},
        });
    // The battle's calls in order are the set-up at 12, the show at 20, which starts the menu's
    // task, the finished test at 28 every frame, the result at 32, and the deletion at 8 with 1.
    // The result has to be read before the deletion, as it lives in the menu. The slots up to 56
    // agree with those of PauseMenuList, though some of them are used on the list only.
    add(classes, 0x004DCE10, 60, "BattlePauseMenu",
        {},
        {
            {8, "the deleting destructor the battle calls with 1 once the menu answered"},
            {12, "the set-up (player, word, data-block entry)"},
            {16, "the release of its members (list, sub-screen, confirmation)"},
            {20, "the show, which starts the menu's task"},
            {24, "which nothing calls on the menu, the decision hook"},
            {28, "the finished test the battle polls"},
            {32, "the result the battle reads"},
            {36, "the widget"},
            {40, "which nothing calls on the menu, the begin loading"},
            {44, "the busy test"},
            {48, "which nothing calls on the menu, the text package"},
            {52, "the sub-screen arguments (the battle's record of the fighter's mode id and the player)"},
            {56, "which nothing calls on the menu, the confirmation message index"},
        });
    // Follows the menu's main table without a gap, at 0x4DCE10 + 60 = 0x4DCE4C. Setting the step
    // through +80 also clears the sub-step through +84, so the confirmation always begins at
    // sub-step 0 when its step is entered.
    add(classes, 0x004DCE4C, 88, "BattlePauseMenu's Task part",
        {&k_task_slots},
        {
            {44, "the deleting destructor"},
            {80, "the step its update moves through (then +84 with 0)"},
            {84, "the sub-step of the confirmation"},
        });
    add(classes, 0x004DCEB0, 20, "PauseMenuBase",
        {},
        {
            {8, "the deleting destructor"},
            {16, "the release the base destructor calls with the base's table in place (the list's and the menu's destructors end in it)"},
        });
    // The list needs its text package before it can be built: the factory begins the loading at
    // 40, the menu polls the busy test at 44, and just then the set-up at 12 gets items, frame and
    // header picture. After the show at 20 the update calls the decision hook at 24 once the
    // widget has decided, and 28 and 32 give end and result. The 84 bytes end at 0x4DCF44, where
    // the widget's table begins.
    add(classes, 0x004DCEF0, 84, "PauseMenuList",
        {},
        {
            {8, "the deleting destructor the menu's release calls with 1"},
            {12, "the set-up (items, frame, header picture)"},
            {16, "the release of its sprite, texture, resource table and item table"},
            {20, "the show at a depth"},
            {24, "the decision hook its update calls once the widget took a decision"},
            {28, "the finished test"},
            {32, "the result, the chosen item's value"},
            {36, "the widget"},
            {40, "the begin loading of its text package, which its factory calls"},
            {44, "the busy test the menu polls before the set-up"},
            {48, "the text package the confirmation reads"},
            {52, "the sub-screen slot, never called on a list"},
            {56, "the confirmation message index"},
            {60, "to +76, which nothing calls through it"},
            {64, "to +76, which nothing calls through it"},
            {68, "to +76, which nothing calls through it"},
            {72, "to +76, which nothing calls through it"},
            {76, "to +76, which nothing calls through it"},
            {80, "the finished test's answer"},
        });
    // The set-up passes {0.0, 32.0} to +168, an x and a y offset, so the items keep their column
    // and move 32 units down to make room for the header. Without that call they would start at
    // the header's height. The remaining slots are those of the other two widgets of 184 bytes.
    add(classes, 0x004DCF44, 184, "the pause list's widget",
        {&k_task_slots, &k_menu_widget_slots, &k_widget_layout_slots},
        {
            {44, "the deleting destructor"},
            {120, "the finished query"},
            {128, "with which its owner places it (a pointer to a position vector)"},
            {132, "the position vector its update reads"},
            {136, "which the sizing step calls with the size it computes"},
            {168, "which the list's set-up calls with {0.0, 32.0} to put its items below the header"},
            {172, "the item column's offsets by value (result record, widget), which the item list's highlight adds to the margins"},
        });
    // Motion code asks an object like this for its numbers and does not hold them itself, so
    // another object with the same two slots changes the behaviour without a change in the
    // integrator. The slide force object has the same shape, with a deceleration at 8 in place of
    // the acceleration and the scale factor at 12.
    add(classes, 0x004DD010, 16, "the air force object",
        {},
        {
            {8, "the acceleration the air motion's integrator asks"},
            {12, "the scale factor a launch asks"},
        });
    // The Task part starts at +20 and takes 80 bytes, up to 100. The slot marked unreached is
    // counted from the part, so its 44 is 20 + 44 = 64 in the whole table. It goes unused because
    // the battle and the fighters own their banks as banks and delete them through +8; a scheduler
    // that holds the Task pointer has no share in the ownership.
    add(classes, 0x004DD0B0, 120, "BattleSoundBank (its Task part at +20)",
        {},
        {
            {8, "the deletion the battle's teardown makes of its bank with 1"},
            {12, "which the battle and the fighters call with a voice count"},
            {116, "which the battle's main update calls with 250 when it opens the winner's results window"},
        },
        {{20, "its Task part", {&k_task_slots}, {},
          {
              {44, "the deletion: the banks' owners (the battle, the fighters) delete them through their own "
                   "table's +8, never through the Task part's"},
          }}});
    add(classes, 0x004DD1B0, 16, "the slide force object",
        {},
        {
            {8, "the deceleration the slide's integrator asks"},
            {12, "the scale factor a hit's and a landing's slide start ask"},
        });
    // The ModeManager part at +68 explains much of the list: subtract 68 and the plain manager's
    // offsets appear. 132 and 136 are its colour slots 64 and 68, 152 to 164 its node part's 84 to
    // 96, 220 and 224 its package handlers 152 and 156, and 244 its transform update 176. The node
    // part therefore stands at 68 + 72 = 140. In a frame 52 runs before the movement, 56 before
    // the arena step and 60 after it. At the start the battle asks 364 until it answers 0.
    add(classes, 0x004DD1C0, 392, "Fighter (its parts at +68, +140 and its ModeManager part's tables, +336)",
        {},
        {
            {8, "which slot"},
            {12, "add a child DrawPart (the request list of its mode manager attaches there)"},
            {24, "the attach to a draw group the side forwards"},
            {28, "the detach the side forwards"},
            {32, "the attached query the side asks first"},
            {36, "the ready query the side forwards"},
            {40, "the transform query (a Matrix4 returned through $a0, the fighter in $a1) whose row 3 is its position, the choice camera's path centre"},
            {44, "the choice camera's second point (its look-at)"},
            {52, "the first per-frame slot, before the fighters move"},
            {56, "the second per-frame slot, between the pre-update and the arena step"},
            {60, "the last per-frame slot, after the fighters moved"},
            {112, "called with 0x20 when the battle finishes the fighter"},
            {132, "the colour set (an actor's colour slot)"},
            {136, "the colour get (result in $a0, the object in $a1)"},
            {152, "the preparation before a sorted draw"},
            {156, "the transform update the node walk makes (parent matrix, word)"},
            {160, "the draw the bucket draw makes"},
            {164, "the node's own draw with the chain"},
            {208, "which attaches a colour parameter (part, parameter)"},
            {212, "which detaches it again"},
            {220, "the model package's handler the completion pass calls"},
            {224, "the animation package's handler the completion pass calls once the package has arrived"},
            {236, "the relocatable block's handler the completion pass calls once the block has arrived"},
            {244, "the transform update with a parent matrix (the fighter's draw transform refresh)"},
            {276, "the ModeManager part's +208, the slot-pool owner the projectile modes ask for (func_00318060's pool)"},
            {280, "the owning Fighter the hit passes ask for"},
            {284, "the ModeManager part's +216, the keyed creation of a projectile's effect object the modes make"},
            {300, "which every state start calls with $f12 = 1.0 (step 5; the clash event gives the hidden opponent 0.0)"},
            {324, "which the battle calls with no argument after it sets or clears bit 8 (the battle's time step) of the mode's and the companion's flags"},
            {328, "the attacker's notice after one of its slots hit a body (the slot in $a1)"},
            {332, "the defender's notice after a body volume was hit"},
            {348, "the run of one command its step calls"},
            {356, "the operation its destructor calls first with the Fighter's tables back"},
            {364, "which the battle's set-up asks every frame until it answers 0 once the fighter's start is done"},
            {384, "the creation of a factory object by type the mode classes ask of their fighter (type id, 0, the battle's word +660, the battle's +608)"},
            {388, "which the battle calls with no argument on both fighters when a clash event starts and ends and when a fight starts again"},
        });
    // Begins directly behind the Fighter's 392 bytes: 0x4DD1C0 + 0x188 = 0x4DD348. The model
    // layers ask +32 before they copy the pose, so a fighter that is not to be drawn costs no
    // copy. The setter at +28 writes the hidden byte.
    add(classes, 0x004DD348, 36, "the Fighter's RootObject part",
        {},
        {
            {28, "the hidden-byte setter"},
            {32, "the query before drawing (the model layers ask it before they copy the pose)"},
        });
    add(classes, 0x004DD370, 36, "BattleSide",
        {},
        {
            {24, "then its"},
            {28, "then its"},
            {32, "the ready query"},
        });
    // The task offsets are named one by one and no shared set is given, so a change to the set of
    // task slots does not reach this entry. +80 stores the step, clears the two flag bytes and
    // sets phase 0, while +84 changes the phase alone. In phase 1 of the teardown +96 is asked
    // again and again until it answers non-zero, so the state must not be deleted on the first
    // call.
    add(classes, 0x004DD3A0, 100, "BattleState",
        {},
        {
            {44, "its destructor (its creators' release, flags 1)"},
            {56, "child started, +64 and +76 end, +72 started)"},
            {64, "child started, +64 and +76 end, +72 started)"},
            {68, "its per-frame update"},
            {72, "child started, +64 and +76 end, +72 started)"},
            {76, "child started, +64 and +76 end, +72 started)"},
            {80, "set the step (the flag bytes +64/+65 cleared, the step stored, phase 0)"},
            {84, "set the phase (u16 +60)"},
            {96, "the ending-wait query the teardown repeats until it answers non-zero (phase 1)"},
        });
    add(classes, 0x004DD408, 12, "BattleHud",
        {},
        {
            {8, "the release the battle's teardown makes of its HUD with 1"},
        });
    // The base controller's table has 168 bytes, those of PadController and CpuController have 212
    // each. The release at +164 is its last word and is called by the last level of the
    // destructors, when the derived parts are gone and this table is in place again.
    add(classes, 0x004DD420, 168, "FighterController",
        {},
        {
            {164, "the release the destructors' last level calls"},
        });
    // With an empty own list, everything known of this controller comes through the shared
    // controller set, which the CpuController uses too. The fighter can thus be driven by a pad or
    // by the computer through the same slots, and a slot whose meaning changes is changed in the
    // set and not here.
    add(classes, 0x004DD500, 212, "PadController",
        {&k_fighter_controller_slots},
        {
        });
    add(classes, 0x004DD5F0, 28, "BattleCamera",
        {},
        {
            {24, "the view the battle's camera step asks for (result record, camera)"},
        });
    // The battle camera first calls the init at 12 and then the reset at 16, and later takes a
    // view from 20 each step. The view is returned by value: the caller's result record is the
    // first argument and the behaviour the second. BattleCamera passes a view on to the battle in
    // the same way, at its +24.
    add(classes, 0x004DD610, 24, "FramingCamera",
        {},
        {
            {12, "the init the battle camera's initialisation calls before the reset"},
            {16, "the reset"},
            {20, "the view (result, behaviour, time step)"},
        });
    // An object for a kind that shows nothing. The three operations at 24, 28 and 32 are empty so
    // that the layout can call them on any of its kinds without a test for this one. The ready
    // query at 36 is the base's and has to answer as ready, or the layout would wait for an object
    // that never loads anything.
    add(classes, 0x004DD970, 40, "the inert kind object",
        {},
        {
            {8, "the deleting destructor"},
            {12, "the set-up against the layout right after its construction"},
            {16, "the release its destructor calls first"},
            {20, "): an empty method of the package objects' base (the PackageObject's own is not given)"},
            {24, "the class's three empty operations, in their address order (an inert kind attaches and holds nothing)"},
            {28, "the class's three empty operations, in their address order (an inert kind attaches and holds nothing)"},
            {32, "the class's three empty operations, in their address order (an inert kind attaches and holds nothing)"},
            {36, "the ready query the layout's ready query asks (PackageObject's, which the inert classes keep; nothing gives it)"},
        });
    // Adding at 20 and taking out at 24 both work on a draw list that the view gives, so the same
    // list must be used for the pair. The scale handed to +12 is a pointer whose first two floats
    // are width and height. The destructor calls +16 before anything else, while the piece is
    // still whole.
    add(classes, 0x004DD9B0, 28, "StripPiece",
        {},
        {
            {12, "which the select calls with a pointer to the piece's scale (width and height first)"},
            {16, "which the piece's destructor calls first"},
            {20, "which adds the piece to a draw list the view gives"},
            {24, "which takes the piece out of a draw list the view gives"},
        });
    add(classes, 0x004DD9D0, 36, "StripPiece's RootObject",
        {&k_root_part_slots},
        {
        });
    // The third table of the piece, directly behind its RootObject's (0x4DD9D0 + 36 = 0x4DD9F4).
    // The node slots are at their plain offsets here, since the table starts with the part. The
    // draw list calls 12 with the view matrix before it sorts, because the sort key depends on the
    // depth in that view; the draw at 20 follows in sorted order.
    add(classes, 0x004DD9F4, 32, "StripPiece's node part",
        {},
        {
            {8, "the deleting destructor from the node part"},
            {12, "which the draw list calls with the view matrix before it sorts"},
            {16, "the transform update its parent's update calls"},
            {20, "the draw the draw lists call with the packet and the view's matrix"},
            {24, "the node's own draw, which the RenderNode's draw with its bound items calls first"},
            {28, "the release of its bound items"},
        });
    // The offsets from 8 to 48 are the layer elements' usual ones, and the setters follow one
    // float at a time: position at 52 and 56, depth at 60, size at 64 and 68, colour at 72 to 80,
    // opacity at 84. Two slots set pairs instead, the size at 180 and the scale at 184. The
    // setters do not by themselves rebuild the vertices: that is the update at 36, which the
    // owner's commit calls after its changes.
    add(classes, 0x004DDA20, 216, "SpriteRecord",
        {},
        {
            {8, "the deleting destructor"},
            {12, "the once-only call the attach makes first"},
            {16, "the draw the layer calls"},
            {20, "called once on every record right after the array's construction (the elements' reset slot)"},
            {24, "the detach its destructor calls"},
            {28, "the attach to a layer"},
            {32, "the removal request's first call, the detach"},
            {36, "the update the owner's commit and the layout's re-apply call, its vertex update"},
            {40, "the show in the current scene"},
            {44, "the removal request"},
            {48, "the show in a given layer"},
            {52, "the position x"},
            {56, "the position y"},
            {60, "the depth"},
            {64, "the width in texels"},
            {68, "the height in texels"},
            {72, "the colour's red"},
            {76, "the colour's green"},
            {80, "the colour's blue"},
            {84, "the opacity"},
            {96, "the depth query the HUD's build adds to before it sets the depth (+60)"},
            {100, "the width query"},
            {104, "the height query"},
            {120, "the opacity query the HUD's flare reads its burst's fade with"},
            {124, "and +208 (the drum's second alpha)"},
            {128, "and +208 (the drum's second alpha)"},
            {132, "the float the layout hands as its depth order and the drum as its cosine"},
            {148, "the alpha the menus fade the drum entries with (1.0 when a layout is applied)"},
            {152, "the x and y offset queries ($f0) the select's panel refresh scales the picture's offsets by and the HUD's build reads for side 1's portrait"},
            {156, "the x and y offset queries ($f0) the select's panel refresh scales the picture's offsets by and the HUD's build reads for side 1's portrait"},
            {176, "the getter of +260"},
            {180, "the size update an owner without cells makes in place of the width and the height (+64, +68)"},
            {184, "the scale x and y (two floats)"},
            {188, "the scale x query"},
            {192, "the scale y query"},
            {196, "the two-float offset the arrows and the drum entries are given"},
            {208, "and +208 (the drum's second alpha)"},
            {212, "the mirror bits"},
        });
    add(classes, 0x004DDAFC, 36, "SpriteRecord's RootObject",
        {&k_root_part_slots},
        {
        });
    // An owner keeps a group of sprite records and moves them together. The menus start a move at
    // 40 with target and time, the update at 144 advances the motion, and the commit at 180 writes
    // the outcome into the records. Closing takes two steps: 160 begins it and 164 has to answer
    // non-zero before the owner may be deleted. Without the commit a new position would stay in
    // the owner and not reach the screen.
    add(classes, 0x004DDB20, 184, "SpriteOwner",
        {},
        {
            {12, "the release hook its destructor calls"},
            {28, "which the box set-ups call with 2"},
            {32, "the set-target operation"},
            {40, "the move to ($f12, $f13) over the time $f14 the menus start"},
            {64, "the first installer of the default motion functions"},
            {68, "the second installer"},
            {72, "the third installer"},
            {76, "the fourth installer"},
            {80, "the fifth installer"},
            {96, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {100, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {104, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {108, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {112, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {116, "the first float call of the set-up (0.0)"},
            {120, "the second float call of the set-up (0.0)"},
            {124, "the set-up's call with its float (the owner table's depth)"},
            {136, "the busy query the menus wait on"},
            {144, "the per-frame update with the time step"},
            {148, "the motion step"},
            {152, "the deleting destructor the HUD's description names"},
            {156, "the draw target the menus hand over (an element part or 0)"},
            {160, "the begin-closing call of the menus' closing states and of the HUD's detach of its groups from the layout screen"},
            {164, "the closed query the menus wait on (non-zero when closed)"},
            {168, "the hide operation"},
            {176, "the per-frame step with the frame time in $f12"},
            {180, "the commit of the records"},
        });
    add(classes, 0x004DDBE0, 80, "BattleMenuTask",
        {&k_task_slots},
        {
            {44, "the deletion the battle makes with 1 once the task ended"},
        });
    // With 116 bytes this is the plain length of an element that has both element sets, and just
    // the deleting destructor is the class's own matter. The RootObject's table follows without a
    // gap at 0x4DDCF0 + 0x74 = 0x4DDD64.
    add(classes, 0x004DDCF0, 116, "CornerIcon",
        {&k_element_base_slots, &k_sprite_element_slots},
        {
            {8, "the deleting destructor"},
        });
    add(classes, 0x004DDD64, 36, "CornerIcon's RootObject",
        {&k_root_part_slots},
        {
        });
    // The scene mode manager's table runs on over the words of its node part's table (+72) and its
    // Task part's (+104), as the plain ModeManager's does.
    add(classes, 0x004DDD90, 260, "SceneModeManager (its node part at +72)",
        {},
        {
            {8, "the deletion with 1 its host's release func_003143E0 and step func_003141E0 make"},
            {12, "the release hook its destructor func_00312090 calls with the class's tables"},
            {24, "the end request (the view's scene member or 0) its host's request func_00313E40 and end "
                 "func_003141A0 make"},
            {28, "the finished query its host's step func_003141E0 and query func_00314390 make"},
            {84, "the preparation before a sorted draw"},
            {88, "the transform update the node walk makes (parent matrix, word)"},
            {92, "the draw the bucket draw makes"},
            {96, "the node's own draw with the chain"},
            {196, "the hold with a byte its host's request func_00313E40 and hold flags func_00313B30 and "
                  "func_00313AD0 make"},
            {240, "the update with the frame time its host's step func_003141E0 makes"},
        });
    // Located at 0x4DDD90 + 260 = 0x4DDE94, where the span of the manager's own entry ends. That
    // span is longer than its last named slot at 240 needs, and it closes the gap up to this
    // table.
    add(classes, 0x004DDE94, 36, "SceneModeManager's RootObject part",
        {&k_root_part_slots},
        {
        });
    // Offsets follow the ModeManager's where the work is the same: the node part at +72 gives 84
    // to 96, the package handlers stay at 152, 156 and 168, and the per-frame call stays at 240.
    // The scene starts with an id at 180, is polled at 184 until it answers 0 and is attached at
    // 172 once ready. Its closing begins at 260, which puts the state word to 4; the release at 12
    // follows after the parts report done, and the owner's deletion at 8 comes last.
    add(classes, 0x004DDEC0, 264, "SubScene (its node part at +72)",
        {},
        {
            {8, "the deletion with 1 its owners make once it has closed"},
            {12, "the release its destructor calls first and its closing calls once its parts are done"},
            {84, "the preparation before a sorted draw"},
            {88, "the transform update the node walk makes (parent matrix, word)"},
            {92, "the draw the bucket draw makes"},
            {96, "the node's own draw with the chain"},
            {152, "the model package's handler the completion pass calls"},
            {156, "the animation package's handler the completion pass calls once the package has arrived"},
            {168, "the relocatable block's handler the completion pass calls once the block has arrived"},
            {172, "which the model display calls once the scene is ready with the view's scene member (the screen's +928)"},
            {180, "the start with an id (the model display's entry)"},
            {184, "the query its owners poll while it loads (non-zero: not ready)"},
            {196, "the flag the scene script's model switch func_0019FBB0 passes"},
            {240, "the per-frame update by its state word with the frame time"},
            {260, "the start of the closing (its state word then 4, and its release follows once its parts report done)"},
        });
    add(classes, 0x004DDFC8, 36, "SubScene's RootObject part",
        {&k_root_part_slots},
        {
            {32, "the query before drawing the model's update asks"},
        });
    // The part at +80 has its table at 0x4DDFF0 + 0x50 = 0x4DE040, so the slot named at 96 is that
    // table's +16, the node update, which arrives only after the start has hung the layout under
    // the scene root. The busy query at 156 is non-zero while building, and in state 4 the update
    // itself calls 160. After the stop at 208 the closed query at 164 tells the launcher when the
    // drum menu may go on closing.
    add(classes, 0x004DDFF0, 212, "BackdropLayout (its part at +80)",
        {&k_task_slots},
        {
            {44, "the deletion with 1"},
            {96, "table 0x4DE040) +16, the update the scene root's walk calls once the start has hung the layout under it: nothing gives the slot"},
            {156, "the busy query (non-zero while the layout is still building)"},
            {160, "which its update calls in state 4 once the layout is ready"},
            {164, "the closed query the launcher passes on to the drum menu's closing"},
            {168, "the primary-table method that a scene's show calls through"},
            {192, "the per-frame update its owners call with the frame time"},
            {208, "the stop"},
        });
    add(classes, 0x004DE0D0, 212, "CpuController",
        {&k_fighter_controller_slots},
        {
        });
    // Constructors call +8 on every record of the controller and of the decision member, so it
    // works as an initialiser and not as a destructor. It has to be able to run on a record that
    // holds nothing yet.
    add(classes, 0x004DE1A8, 12, "CpuAction",
        {},
        {
            {8, "which the controller's and the decision member's constructors call on every record"},
        });
    // The companions have no slots beyond the shared set defined above, whose last offset is 68,
    // so each takes 68 + 4 = 72 bytes. The mode ids in the names tell which modes use the class;
    // one class can serve several ids, as this one does 28 and 39. A slot added to the set would
    // apply to each companion entry at once and lengthen their tables.
    add(classes, 0x004DE240, 72, "the sprite-table companion of mode ids 28 and 39",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DE320, 72, "the sprite companion",
        {&k_mode_companion},
        {
        });
    // Deactivate at 20 and activate at 24 are the two slots all three volume classes share, this
    // one, the body volume and ModeSlot. Resets go through the deactivate and take a volume out of
    // the hit tests, while a volume comes back in through the activate when the body is set up or
    // a slot is taken.
    add(classes, 0x004DE4A0, 28, "HitVolume",
        {},
        {
            {20, "the deactivate their resets call"},
            {24, "the activate the body set-up and the slot taker call"},
        });
    add(classes, 0x004DE4C0, 28, "the body volume",
        {},
        {
            {20, "the deactivate their resets call"},
            {24, "the activate the body set-up and the slot taker call"},
        });
    add(classes, 0x004DE4E0, 28, "ModeSlot",
        {},
        {
            {20, "the deactivate their resets call"},
            {24, "the activate the body set-up and the slot taker call"},
        });
    // The flare has the SpriteOwner's 184 bytes and names the same offsets, because it is driven
    // like one. Two callers differ: the HUD deletes the flare itself through 152 once it is done,
    // and calls the update at 176 on it. The commit at 180 is made last in the owner's step, after
    // the motion, so the records show the values of the same frame.
    add(classes, 0x004DE500, 184, "HudFlare",
        {},
        {
            {12, "the release hook its destructor calls"},
            {28, "which the box set-ups call with 2"},
            {32, "the set-target operation"},
            {40, "the move to ($f12, $f13) over the time $f14 the menus start"},
            {64, "the first installer of the default motion functions"},
            {68, "the second installer"},
            {72, "the third installer"},
            {76, "the fourth installer"},
            {80, "the fifth installer"},
            {96, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {100, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {104, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {108, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {112, "which the HUD's description reads as the group's position query and the set position calls after each change"},
            {116, "the first float call of the set-up (0.0)"},
            {120, "the second float call of the set-up (0.0)"},
            {124, "the set-up's call with its float (the owner table's depth)"},
            {136, "the busy query the menus wait on"},
            {144, "the per-frame update with the time step"},
            {148, "the motion step"},
            {152, "the deleting destructor the HUD calls once the flare is done"},
            {156, "the draw target the menus hand over (an element part or 0)"},
            {160, "the begin-closing call of the menus' closing states and of the HUD's detach of its groups from the layout screen"},
            {164, "the closed query the menus wait on (non-zero when closed)"},
            {168, "the hide operation"},
            {176, "the per-frame update the HUD calls"},
            {180, "the commit the owner's step (func_0030FB30) makes last"},
        });
    // The release hook stands at +12 here as in many classes of this list, and the destructor
    // calls it with this table in place. The viewer resources keep this version and do not replace
    // it, which is why their tables refer to the BaseObject at the same offset.
    add(classes, 0x004DE5E0, 16, "BaseObject",
        {},
        {
            {12, "the release hook its destructor calls"},
        });
    add(classes, 0x004DE600, 16, "the BaseObject base part",
        {},
        {
            {12, "its release hook"},
        });
    add(classes, 0x004DE620, 16, "CompanionScreenPart",
        {},
        {
            {12, "the same call at its level"},
        });
    // Owners load the package at 44, ask 48 while it is loading, start at 56, play at 52 with the
    // frame time and stop at 60. The start makes the attach pass at 8 and the stop the detach pass
    // at 12, so the two stay paired by going through start and stop. After a stop the elements
    // still have to report their release at 16 before the battle's teardown deletes the event
    // through 20 with 1.
    add(classes, 0x004DE710, 72, "NovaburstEvent",
        {},
        {
            {8, "the attach pass the record set's start calls"},
            {12, "the detach pass the record set's stop calls"},
            {16, "the elements-released query the release query ends with"},
            {20, "the release the battle's teardown makes with 1"},
            {24, "the release hook its destructor calls first"},
            {28, "the release of the actor table (the RecordObjectSet's slot of that role"},
            {32, "which the reset calls first"},
            {36, "which the stop step calls with the event"},
            {40, "the record set's package file read"},
            {44, "the record set's package load, which the clash event calls with the data through its table at +200"},
            {48, "the record set's loading query"},
            {52, "the record set's play step, which the clash event calls with the frame time"},
            {56, "the record set's start its owners make"},
            {60, "the record set's stop its owners make"},
            {64, "the start hook and the stop's gate its step asks"},
            {68, "which owners holding a set by pointer reach at"},
        });
    // The three modes lie one after another, 80 bytes each, at 0x4DE760, 0x4DE7B0 and 0x4DE800,
    // and the first companion with mode id 15 begins at 0x4DE850. All three are deleted by the
    // flow through the task's +44.
    add(classes, 0x004DE760, 80, "LadderMode",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    add(classes, 0x004DE7B0, 80, "SurvivalMode",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    add(classes, 0x004DE800, 80, "TimeTrialMode",
        {&k_task_slots},
        {
            {44, "the deletion the flow makes with 1"},
        });
    add(classes, 0x004DE850, 72, "RecordIndexCompanion (mode id 15)",
        {&k_mode_companion},
        {
        });
    // The two Task parts at +8 and +20 explain two like-sounding slots: 8 + 8 = 16 and 20 + 8 = 28
    // are both the deletion of a list member, one through each part. The battle uses neither and
    // deletes the display through 44. All three lead to the end of the same object, so exactly one
    // may be called.
    add(classes, 0x004DE920, 80, "ResultDisplay (its Task parts at +8 and +20)",
        {&k_task_slots},
        {
            {16, "the deletion of a list member"},
            {28, "the deletion of a list member"},
            {44, "the deletion the battle makes with 1 once the display ended"},
        });
    // A mode and its companion get the same hooks from the manager at different offsets. The
    // mode's 16 to 44 correspond to the companion's 12 to 40, 4 lower: the start is 20 here and 16
    // there, the step 24 and 20. The mode's 88 to 108 correspond to the companion's 44 to 64, so
    // the light add at 88 is 44 there. In between, 48 to 80 have no counterpart in the companion's
    // set. For the forwarders the mode is called before its companion. The step answers non-zero
    // while the mode is busy.
    add(classes, 0x004DE970, 116, "PlainMode",
        {},
        {
            {8, "the deleting destructor the manager's release calls"},
            {12, "the construction-time hook the factory calls"},
            {16, "which the manager's transform update hook calls (mode, matrix, word)"},
            {20, "the start the manager makes once (flag bit 0 is the started bit)"},
            {24, "the per-frame step (non-zero = busy)"},
            {28, "which the manager's scene add and removal hooks call (mode, scene)"},
            {32, "which the manager's scene add and removal hooks call (mode, scene)"},
            {36, "the draw and timed passes with the step"},
            {40, "which the mode-type enables func_00314480 and func_001C0FA0 and the manager's forwarder func_0019C310 call"},
            {44, "which the manager's forwarder func_0019C380 calls"},
            {48, "which maps the id of an object the fighter asks its manager part to make (a group's follow-up asks for object 61 every 4.0)"},
            {56, "which the manager's id query func_001E7720 calls with a value and the id +48 mapped"},
            {60, "which a fighter's state start calls through"},
            {64, "which the manager's forwarder func_001E76C0 calls"},
            {68, "which the manager's forwarder func_001E7680 calls"},
            {72, "which the manager's forwarder func_001E7640 calls"},
            {76, "which the manager's forwarder func_001E7600 calls"},
            {80, "which the manager's forwarder func_001E75D0 calls"},
            {88, "which the manager's light add func_001954F0 calls"},
            {92, "which the manager's light removal func_00194F40 calls"},
            {96, "which the manager's lit flag func_00195580 calls"},
            {100, "which the manager's two-argument forwarder func_0019CC30 calls"},
            {104, "which the manager's colour override"},
            {108, "which the manager's float hook"},
            {112, "which the manager's forwarder func_001E70B0 calls"},
        });
    add(classes, 0x004DEA70, 72, "PartAnimationCompanion (mode id 26)",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DEC40, 72, "the sprite-table companion of mode ids 29 and 37",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF030, 72, "the companion of mode id 33",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF100, 72, "ProjectileModeCompanion (mode id 25)",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF1D0, 72, "the part-animation companion of mode id 43",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF2A0, 72, "VolleyCompanion (mode id 18)",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF370, 72, "BeamModeCompanion (mode id 32)",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF440, 72, "the companion of mode id 41",
        {&k_mode_companion},
        {
        });
    // Three mode ids share this one class, so its entry stands once with its one table. The shared
    // set holds for it unchanged, as it does for the companions that serve a single id, and an id
    // needs no entry of its own.
    add(classes, 0x004DF510, 72, "PointTableCompanion (mode ids 30, 31 and 40)",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF5E0, 72, "HeldObjectCompanion (mode id 34)",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF6B0, 72, "the sprite-table companion of mode id 23",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DF780, 72, "the sprite-table companion of mode id 35",
        {&k_mode_companion},
        {
        });
    add(classes, 0x004DFFA0, 80, "BattleMessageTask",
        {&k_task_slots},
        {
            {44, "the deletion"},
        });
    add(classes, 0x004DFFF0, 80, "RankingScreen",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
        });
    // With the view part at +16, the slots 24 to 52 are that part's 8 to 36, in the order
    // CellDrawPass has them. Position or angles changed means the view matrix is rebuilt through
    // 12, and a change of the lens or viewport goes through 52, since the two matrices are kept
    // apart. The screen that owns the view deletes it in its release.
    add(classes, 0x004E0040, 56, "ScreenLayoutView (its view part at +16)",
        {},
        {
            {8, "the deletion with 1 its screen's release makes"},
            {12, "the view matrix rebuild"},
            {24, "its destructor"},
            {28, "the issue slot"},
            {32, "called before the view is opened"},
            {36, "the draw target's release"},
            {40, "the camera's draw start"},
            {44, "the projection set-up"},
            {52, "which recomputes the projection"},
        });
    // Five art holders share this shape of 28 bytes: load at 24, query at 16 with the title
    // loader's meaning, release hook at 12 and deletion at 8. The holder belongs to its screen,
    // which starts the load and has to see the query answer 0 before it draws with the art.
    add(classes, 0x004E0080, 28, "RankingArtHolder",
        {},
        {
            {8, "the deletion with 1"},
            {12, "the release hook"},
            {16, "as the title's loader's"},
            {24, "the loader its screen starts it with"},
        });
    add(classes, 0x004E00A0, 80, "RecordResultScreen",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
        });
    add(classes, 0x004E00F0, 28, "RecordArtHolder",
        {},
        {
            {8, "the deletion with 1"},
            {12, "the release hook"},
            {16, "as the title's loader's"},
            {24, "the loader its screen starts it with"},
        });
    add(classes, 0x004E0110, 80, "CharacterListScreen",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
        });
    add(classes, 0x004E0160, 28, "PortraitHolder",
        {},
        {
            {8, "the deletion with 1"},
            {12, "the release hook"},
            {16, "as the title's loader's"},
            {24, "the loader its screen starts it with"},
        });
    add(classes, 0x004E0180, 28, "CharacterListArtHolder",
        {},
        {
            {8, "the deletion with 1"},
            {12, "the release hook"},
            {16, "as the title's loader's"},
            {24, "the loader its screen starts it with"},
        });
    add(classes, 0x004E01A0, 80, "ScreenImageTask",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
        });
    add(classes, 0x004E01F0, 28, "ScreenImageHolder",
        {},
        {
            {8, "the deletion with 1"},
            {12, "the release hook"},
            {16, "as the title's loader's"},
            {24, "the loader its screen starts it with"},
        });
    // Step and phase are kept in two levels. +80 stores a step and then goes through +84 with 0,
    // so the phase handler also sees the change of a step; +84 alone moves on within a step. The
    // 92 bytes are one word more than the 88 of ChoiceCameraTask, and that word at +88 is the
    // release of the members, which the destructor calls.
    add(classes, 0x004E0210, 92, "BattleChoiceTask (the continue prompt)",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
            {80, "the step change (the step, then the phase 0 through +84)"},
            {84, "the phase change"},
            {88, "which its destructor calls to release the members"},
        });
    add(classes, 0x004E0270, 88, "ChoiceCameraTask",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
            {80, "the step change (the step, then the phase 0 through +84)"},
            {84, "the phase change"},
        });
    // The RootObject part starts at +88, behind the step and phase slots of the task. Its release
    // hook and draw step are 88 + 12 = 100 and 88 + 20 = 108, and its 36 bytes end at 124, where
    // the class's own slots begin. The choice task attaches the reaction at 128 with the scene
    // object, closes it at 132 and waits on 136; the release at 124 is left to the destructor.
    add(classes, 0x004E02D0, 140, "FighterReactionTask (its RootObject part at +88)",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
            {80, "the step change (the step, then the phase 0 through +84)"},
            {84, "the phase change"},
            {100, "the release hook"},
            {108, "the draw step"},
            {124, "the release its destructor calls first"},
            {128, "the attach with the scene object the choice task makes"},
            {132, "the close the choice task makes"},
            {136, "the finished query"},
        },
        {{88, "its RootObject part", {&k_root_part_slots}}});
    // Laid out like FighterReactionTask, with the same 140 bytes and the RootObject part at the
    // same +88. The choice task can therefore treat its pictures and reactions alike: a close
    // through 132 starts the leaving, and 136 has to report the end before the deletion through 44
    // with 1.
    add(classes, 0x004E0360, 140, "ChoicePictureTask (its RootObject part at +88)",
        {&k_task_slots},
        {
            {44, "the deletion its mode makes with 1 once it has ended"},
            {80, "the step change (the step, then the phase 0 through +84)"},
            {84, "the phase change"},
            {100, "the release hook"},
            {108, "the draw step"},
            {124, "the release its destructor calls first"},
            {128, "the attach with the scene object"},
            {132, "the close the choice task makes"},
            {136, "the finished query the choice task waits on"},
        },
        {{88, "its RootObject part", {&k_root_part_slots}}});
    // The first of four stage flow tasks without a gap between them, at 0x4E03F0, 0x4E0440,
    // 0x4E0490 and 0x4E04E0, which end at 0x4E0530, the address of the text package loader. The
    // owner deletes each through the task's +44 with 1.
    add(classes, 0x004E03F0, 80, "SceneStageTask (the stage flow's notice stage)",
        {&k_task_slots},
        {
            {44, "the deletion its owner makes with 1"},
        });
    add(classes, 0x004E0440, 80, "UnlockNoticeTask",
        {&k_task_slots},
        {
            {44, "the deletion its owner makes with 1"},
        });
    add(classes, 0x004E0490, 80, "SavePromptTask (the stage flow's progress prompt)",
        {&k_task_slots},
        {
            {44, "the deletion its owner makes with 1"},
        });
    add(classes, 0x004E04E0, 80, "ChoiceListTask (the stage flow's opening choice)",
        {&k_task_slots},
        {
            {44, "the deletion its owner makes with 1"},
        });
    // The set-up at 24 comes right after the construction and gets the screens' packet record. The
    // queries at 16 and 20 have the title loader's opposite senses, one non-zero while loading and
    // one non-zero when finished. The screens' release deletes the loader, so texts taken from its
    // package are not to be used after that.
    add(classes, 0x004E0530, 28, "TextPackageLoader",
        {},
        {
            {8, "the deletion with 1 the screens' release makes"},
            {12, "the release hook its destructor calls"},
            {16, "as the title's loader's"},
            {20, "as the title's loader's"},
            {24, "the set-up the screens call with their packet record right after building it"},
        });
    add(classes, 0x004E0550, 80, "CollectionBackdropTask",
        {&k_task_slots},
        {
            {44, "the deletion the collection task's member release makes with 1 once the task has ended"},
        });
    // Two callers use the reset at +8, the controller's reset and the set-up of the parameter set,
    // so a new set of parameters never meets decisions made with the old one. The decider's action
    // queue has a table of its own, with a reset at the same offset.
    add(classes, 0x004E2020, 12, "ComputerDecider",
        {},
        {
            {8, "the reset the controller's reset and the parameter-set set-up call"},
        });
    add(classes, 0x004E2050, 12, "the decider's action queue",
        {},
        {
            {8, "the queue reset"},
        });
    // The issue at 12 comes from the walk of the group that owns the list. The create at 16 is the
    // render layer's version, while the release at 20 is the draw layer's, kept as it is; the two
    // have to fit each other, since the release frees what the create made.
    add(classes, 0x004E2060, 24, "ObjectList",
        {},
        {
            {8, "the deleting destructor"},
            {12, "the issue its owner group's walk calls"},
            {16, "the render layer's packet set-up"},
            {20, "the draw layer's frame packet release, which the list keeps"},
        });
    // The draw at 16 is made once a frame by the render layer, which passes its packet object; the
    // filter writes into that packet and holds none of its own. The table is 20 bytes long and is
    // the last entry of the list.
    add(classes, 0x004E2080, 20, "GlowFilter",
        {},
        {
            {8, "the deleting destructor"},
            {16, "the draw the render layer makes once a frame with its packet object"},
        });
}

}  // namespace road_disc
