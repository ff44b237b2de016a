// The base object's constructors: its base part, then its own vtable and cleared words.
#include "guest/base_objects/base_objects.h"

namespace guest {

// The Japanese copy's class tables have no known Japanese place: it stops at the first.
GUEST_FUNCTION2(0x00321210, 0x40, 0x00325FE0, 0x40, func_00321210) {
    u32 o = arg<0>(ctx);
    BaseObject::vtable.set(ctx, o, eu_data(ctx, BaseObject::vt_part, "the BaseObject base class table"));
    BaseObject::word.set(ctx, o, 0);
    BaseObject::vtable.set(ctx, o, eu_data(ctx, BaseObject::vt, "the BaseObject class table"));
    st<u32>(ctx, o + 12, 0);
    st<u32>(ctx, o + 16, 0);
    st<u32>(ctx, o + 20, 0);
    st<u32>(ctx, o + 24, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00321910, 0x20, func_00321910) {
    u32 o = arg<0>(ctx);
    BaseObject::vtable.set(ctx, o, BaseObject::vt_part);
    BaseObject::word.set(ctx, o, 0);
    ret(ctx, o);
}

}  // namespace guest
