// Entries of the package-owning layout class's second base (at +44): the base's address turned
// back into the object's.
#include "guest/object_lists/object_lists.h"

namespace guest {

GUEST_DECLARE_EU(func_0016E740);  // register the layout object with the scene
GUEST_DECLARE_EU(func_0016DF00);  // the class's destructor

GUEST_FUNCTION_EU(0x0016EF70, 0x10, func_0016EF70) {
    set_reg(ctx, A0, arg<0>(ctx) - 44);
    jump(ctx, func_0016E740);
}

GUEST_FUNCTION_EU(0x0016EF80, 0x10, func_0016EF80) {
    set_reg(ctx, A0, arg<0>(ctx) - 44);
    jump(ctx, func_0016DF00);
}

}  // namespace guest
