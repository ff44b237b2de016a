// The small float-holding class the select's side views and several screens embed: its constructor
// stores the class table and a value of 0.
#include "guest/character_select/float_cell.h"

#include "guest/release_layout.h"

namespace guest {

namespace {
constexpr DataAddr float_cell_vtable = FloatCell::vt;
}  // namespace

// $a0 = the 8-byte object; $v0 = $a0.
GUEST_FUNCTION2(0x00178910, 0x20, 0x00179800, 0x20, func_00178910) {
    u32 cell = arg<0>(ctx);
    FloatCell::vptr.set(ctx, cell, float_cell_vtable);
    FloatCell::value.set(ctx, cell, 0.0f);
    ret(ctx, cell);
}

}  // namespace guest
