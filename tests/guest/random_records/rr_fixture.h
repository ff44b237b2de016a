// The record-built scene tests' fixture: the frame core tests' fakes, plus fakes at the frame
// core's own functions the scenes call, element constructors that give each element recording
// tables and visuals, and a package view over a simple synthetic package layout.
#pragma once
#include <vector>

#include "guest/random_records/random_records.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00194380);
GUEST_DECLARE_EU(func_0019A0F0);
GUEST_DECLARE_EU(func_0019A1F0);
GUEST_DECLARE_EU(func_0019A320);
GUEST_DECLARE_EU(func_0019A360);
GUEST_DECLARE_EU(func_0019B430);
GUEST_DECLARE_EU(func_001972A0);
GUEST_DECLARE_EU(func_00194B20);
GUEST_DECLARE2(func_00195B00, 0x00195B00, 0x00196A90);
GUEST_DECLARE2(func_001957E0, 0x001957E0, 0x00196720);
GUEST_DECLARE_EU(func_00194A60);
GUEST_DECLARE_EU(func_00198A20);
}  // namespace guest

namespace rr_test {

using namespace fc_test;
using namespace guest;

// Recording tables the fixture gives: elements (slot +16 method, +20 visual), animated visuals
// (+276), model visuals (+12), their main parts (+276), the set's second table, registry lists,
// the package view, track cursors, actors.
inline constexpr u32 t_element = 2, t_animated = 3, t_model = 4, t_part = 5, t_set = 6, t_list = 7, t_view = 8, t_cursor = 9,
                     t_actor = 10;

struct Record {
    u16 type;
    std::vector<u8> bytes;  // empty: an empty entry
};

class SceneTest : public FrameCoreTest {
protected:
    void SetUp() override;
    // A set built by its constructor and cleared, with its tables the recording ones.
    u32 new_set();
    // A synthetic package: u32 entry count at +0; from +16 the entry offsets (one more than the
    // count, from the package base) then the u16 record types; the records after them.
    u32 package(const std::vector<Record>& records);
    // The same package "CMPS"-packed: the decoded size at +8, the bytes from +16 (the fake decoder
    // copies them).
    u32 packed(const std::vector<Record>& records);
    u32 system_object = 0;
};

// A record's bytes: u16 values at their offsets.
std::vector<u8> fields(u32 size, std::initializer_list<std::pair<u32, u16>> values);

}  // namespace rr_test
