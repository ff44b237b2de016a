// The object factory: its entry with the default case, the cases that are functions of their own,
// and the case region with the common tail. The frame that the entry builds and that every case
// and the tail share, the table of the region's case starts, and the functions the cases call.
// The Japanese program holds the same factory 0x6330 higher: the case region there passes the
// Japanese addresses of its classes' constructors and destructors where the descriptions give them.
#pragma once
#include "guest/common_object_core/common_object_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // game-heap array allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE_EU(func_001723E0);  // index of the id-range record holding a type id (105: none)
GUEST_DECLARE_EU(func_0038A0B0);  // an object's type word
GUEST_DECLARE2(func_00368B90, 0x00368B90, 0x0036EEC0);  // the factory entry
GUEST_DECLARE2(func_00369E24, 0x00369E24, 0x00370154);  // the case region, entered at its case starts, inner entries and tail

// The factory frame: 13744 bytes below the caller's $sp, built by the factory's entry.
namespace FactoryFrame {
constexpr u32 saved_s = 0;  // $s0 to $s7, a quadword each
constexpr u32 saved_fp = 128;
constexpr Field<u64, 144> saved_ra;
constexpr Field<u32, 9972> registry_object;  // of the current element, type id 29 only
constexpr Field<u32, 12428> callback;        // creation parameter for +352
constexpr Field<u32, 12432> mode;            // creation parameter for +368
constexpr Field<u16, 13680> type_id;
constexpr Field<u16, 13696> count;
constexpr Field<u32, 13712> array_out;  // where the array's address goes, or 0
constexpr Field<u32, 13728> size_out;   // where the element size goes (u16), or 0
constexpr u32 size = 13744;
}  // namespace FactoryFrame

// One case start of the region: the class it builds and the creation parameters it sets.
struct FactoryCase {
    u32 entry;
    u32 constructor;
    u32 destructor;
    u16 element_size;
    s16 index;     // -1: keeps the factory's index parameter
    u8 mode;       // 0: keeps the factory's mode parameter
    u32 callback;  // 0: keeps the factory's callback parameter
};
extern const FactoryCase k_factory_cases[];
extern const u32 k_factory_case_count;

// The type id whose elements are handed an object of the registry.
inline constexpr u16 k_factory_registry_type = 29;

// A case's work: count x size + 16 bytes, the array built in them when there is a block, then the
// array in $s1, the element size in $s0 and the case's own creation parameters for the tail.
void factory_case_build(GuestContext* ctx, u32 self, const FactoryCase& c);
// The common tail every case ends in: the pass over the elements, the results for the caller and
// the return from the factory with the caller's registers. Both releases' cases end here: the
// Japanese program's tail is the same code.
void factory_common_tail(GuestContext* ctx, u32 self);

}  // namespace guest
