// The class with three ElementParts and a CommonPart (constructor 0x39DD50).
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

GUEST_FUNCTION2(0x0039DD50, 1276, 0x003A4080, 1276, func_0039DD50) {
    FactoryCtor c(ctx, 4);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D6680);
    ctor_element_part(ctx, c.o + 352, self);
    ctor_element_part(ctx, c.o + 1616, self);
    ctor_element_part(ctx, c.o + 2880, self);
    ctor_common_part(ctx, c.o + 4160, 2, self);
}

}  // namespace guest
