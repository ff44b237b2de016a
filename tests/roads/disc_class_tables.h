// The class tables the disc writes, each with the slots that the program's code names for its
// class and for the classes and interfaces it stands for (the caller that calls a slot, or the
// class whose method it holds), and the disc's other tables of code addresses (jump tables, case
// tables, callbacks kept in records). The disc test walks them over the executable the boot tests
// write: every named slot holds a built guest function, and every code address the disc writes lies
// in one listed table.
#pragma once
#include <cstdint>
#include <vector>

namespace road_disc {

// A slot of a class table that the program's code names.
struct NamedSlot {
    uint32_t slot;         // byte offset into the table
    const char* named_by;  // who calls it, or whose method it is
};

// The slots that several classes share: a base class's or an interface's.
struct SlotSet {
    const char* name;
    std::vector<NamedSlot> slots;
};

// A part of the class whose table lies within the class's own, `at` bytes in (a class that extends
// the table of a base it holds as a part): the part's slot +N is the class table's +(at + N).
struct PartTable {
    uint32_t at;
    const char* part;
    std::vector<const SlotSet*> stands_for;
    std::vector<NamedSlot> own = {};
    std::vector<NamedSlot> unreached = {};  // as the class table's
};

struct ClassTable {
    uint32_t address;
    uint32_t span;                           // the bytes of the table the disc writes, from `address`
    const char* name;                        // the class (a part table: the class and its part)
    std::vector<const SlotSet*> stands_for;  // the bases and interfaces whose slots it answers
    std::vector<NamedSlot> own;              // the slots named for the class itself
    const char* unnamed = nullptr;           // where no code names a slot of it: why
    std::vector<PartTable> parts = {};       // the parts whose tables lie within this one
    // Slots of the bases and interfaces it stands for that no caller reaches on this class, each with
    // why (`named_by`): the disc may leave them 0.
    std::vector<NamedSlot> unreached = {};
};

// A run of code addresses on the disc that is no class table.
struct CodeTable {
    uint32_t address;
    uint32_t span;  // bytes
    const char* what;
};

// The slot sets of the bases and interfaces that classes of both halves stand for
// (disc_class_slots.cpp).
extern const SlotSet k_task_slots;             // the frame core's calls of a task: the scheduler's and the deletion
extern const SlotSet k_root_part_slots;        // a RootObject part's table, as its holders' callers use it
extern const SlotSet k_element_base_slots;     // the 2D element base's own table
extern const SlotSet k_sprite_element_slots;   // the owners' calls of a sprite element
extern const SlotSet k_menu_widget_slots;      // the menu widget's fade machine and item creation
extern const SlotSet k_widget_layout_slots;    // the widget layout's calls of an item-list widget
extern const SlotSet k_fighter_controller_slots;  // the FighterController interface

// The tables of the data segment below 0x4D0000, and those from it on.
void lower_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code);
void upper_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code);

}  // namespace road_disc
