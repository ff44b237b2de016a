// The third share of the factory-class constructors: the single-part factory classes and the
// second-base entries of their destructors. Functions at guest 0x38AA40 to 0x3B3690 have a
// Japanese copy 0x6330 further on.
#pragma once
#include "guest/common_object_core/common_object_core.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

// The part kinds the drawable factory classes share, each at p with its return address ra:
// a NodeDrawable part with the family w and its two words; the drawable part 0x4D01A0 over the
// DrawableBase (its fields and identity matrix); the 0x4CE8A0 part over the 0x4CE960 class with
// its two floats, two words and two points.
void drawable_classes_node_part(GuestContext* ctx, u32 p, DataAddr w, u32 ra);
void drawable_classes_part_4d01a0(GuestContext* ctx, u32 p, u32 ra);
void drawable_classes_part_4ce8a0(GuestContext* ctx, u32 p, u32 ra);

// A second-base entry: adjust_this(ctx, 160, destructor), $a0 back from the FactoryObject second
// base to the object, then the destructor as a tail call ($a1 and $ra unchanged).

}  // namespace guest
