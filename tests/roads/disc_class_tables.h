// The class tables the disc writes, each with the slots that the program's code names for its
// class and for the classes and interfaces it stands for (the caller that calls a slot, or the
// class whose method it holds), and the disc's other tables of code addresses (jump tables, case
// tables, callbacks kept in records). The disc test walks them: every named slot holds a built
// guest function, and every code address the disc writes lies in one listed table.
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

struct ClassTable {
    uint32_t address;
    uint32_t span;                           // the bytes of the table the disc writes, from `address`
    const char* name;                        // the class (a part table: the class and its part)
    std::vector<const SlotSet*> stands_for;  // the bases and interfaces whose slots it answers
    std::vector<NamedSlot> own;              // the slots named for the class itself
    const char* unnamed = nullptr;           // where no code names a slot of it: why
};

// A run of code addresses on the disc that is no class table.
struct CodeTable {
    uint32_t address;
    uint32_t span;  // bytes
    const char* what;
};

// The tables of the data segment below 0x4D0000, and those from it on.
void lower_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code);
void upper_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code);

}  // namespace road_disc
