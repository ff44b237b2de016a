// The object factory's case region: the frame that the factory's entry builds and that every case
// and the common tail share, the table of the region's case starts, and the functions the cases
// call. European table only: no Japanese address is known for the region.
#pragma once
#include "guest/common_object_core/common_object_core.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // game-heap array allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE_EU(func_001723E0);  // index of the id-range record holding a type id (105: none)
GUEST_DECLARE_EU(func_0038A0B0);  // an object's type word
GUEST_DECLARE_EU(func_00369E24);  // the case region, entered at its case starts, inner entries and tail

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

}  // namespace guest
