// The fixture of the common object base tests: the core's fixture, with a recording fake at every
// function of another area these classes call, every word of the class-table stretch of guest data
// leading to one recording slot, and a part table whose slots each lead to a fake of their own.
#pragma once
#include "guest/common_object/common_object.h"
#include "tests/guest/common_object_core/co_fixture.h"

namespace co_test {

enum : u32 {
    VSLOT = 0x00001F00,       // every slot of the classes' own tables (guest data 0x4C8000 to 0x4D2000)
    PART_TABLE = 0x00003000,  // the test parts' table: slot N leads to PART_SLOT + N
    PART_SLOT = 0x00010000,
    OBJECT_TABLE = 0x00003400,  // the factory object's table at +144: slot N leads to OBJECT_SLOT + N
    OBJECT_SLOT = 0x00011000,
};

class Co26Test : public CoTest {
protected:
    void SetUp() override;
    // A zeroed factory object of `bytes` with the test tables at +144 and at +8 of each part.
    u32 factory(u32 bytes, std::initializer_list<u32> parts);
    // The calls of the part table's slot `slot`, and the parts (offsets from `object`) they went to.
    std::vector<Call> slot_calls(u32 slot) const { return calls_to(PART_SLOT + slot); }
    std::vector<u32> slot_parts(u32 slot, u32 object) const;
    // The part list's entries as offsets from the object.
    std::vector<u32> listed(u32 object);
    // The part list's first entries put back to a count of 0, as a fresh object has it.
    void empty_list(u32 object);
};

}  // namespace co_test
