// The static initialisers: the start-up functions that the constructor list runs before the
// game's engine starts. Each builds one source file's global objects in place, fills its tables
// and puts the objects' destructors on the exit-time destructor chain.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00102A50);  // registers a destructor on the chain: (object, destructor, record)
GUEST_DECLARE(func_001023D0);  // constructs a static array in place

// A stage's colour parameters: a kind-0 part and two kind-1 elements, each a KindParam of a
// derived class that adds no field. The readers take the kind-0 part and element 0.
namespace StageParamSet {
constexpr u32 size_of = 176;
constexpr u32 part = 0x00, element0 = 0x30, element1 = 0x70;
constexpr u32 element_size = 64;
// Its destructor, as the initialisers register it for each set.
inline constexpr DataAddr dtor{0x002E3A70, 0x002E80B0};
}  // namespace StageParamSet

// The derived classes' vtables: a stage set's kind-0 part (and every unit kind-0 parameter), and
// its elements.

// A code address an initialiser hands on as data (a destructor it registers, an element
// constructor or destructor for the array routine) whose Japanese address no description gives:
// the same value in both releases. The Japanese program has no function there, so the call that
// reaches it (the destructor chain's run at the end of main) ends in the fatal dump naming it.
KV_INLINE constexpr u32 si_unplaced(u32 european) { return european; }

// Builds a StageParamSet at set from a kind-0 temporary and an element temporary constructed in
// the caller's frame from the values already stored there (part value; element value and
// vector); the temporaries' words +20 to +28 come along. Element 1 keeps its default state.
void stage_set_from_temporaries(GuestContext* ctx, u32 self, u32 set, u32 part_value, u32 part, u32 element_value,
                                u32 vector, u32 element);

// The initialiser of one object with a one-argument constructor: in a 16-byte frame, the
// constructor on the object, then its destructor registered at record.
void si_construct_and_register(GuestContext* ctx, u32 self, GuestFunction ctor, u32 object, u32 dtor, u32 record);
// An EngineList at list (its words +0 and +8 naming the pointer array at its +12 of the given
// capacity, +4 = 0), its destructor registered at record.
void si_engine_list(GuestContext* ctx, u32 self, u32 list, u32 capacity, u32 dtor, u32 record);

// Stores a Vector4 (x, y, z, w) at a guest address.
void si_store_vec4(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w);

// An unsigned count from a guest float: 2^31 and above lose 2^31 before the truncation toward
// zero, which saturates.
s32 si_float_count(f32 v);

// A kind-0 parameter of value (1, 1, 1, 1) of the derived class at object, built through the
// 16-byte local value and registered with its destructor at record.
// `record` is the European address of the destructor record, which has no known Japanese one:
// the Japanese build ends at the registration, in the fatal dump naming `record_name`.
void unit_kind_param_build(GuestContext* ctx, u32 self, u32 value, u32 object, u32 record, const char* record_name);

}  // namespace guest
