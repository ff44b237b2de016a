// The third share of the factory-class constructors: the single-part factory classes and the
// second-base entries of their destructors. Functions at guest 0x38AA40 to 0x3B3690 have a
// Japanese copy 0x6330 further on.
#pragma once
#include "guest/common_object_core/common_object_core.h"

namespace guest {

// A second-base entry: adjust_this(ctx, 160, destructor), $a0 back from the FactoryObject second
// base to the object, then the destructor as a tail call ($a1 and $ra unchanged).

}  // namespace guest
