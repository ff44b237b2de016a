// ArrayPairRecord: two arrays sharing one element count, which the record may own.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_FUNCTION_EU(0x002B26D0, 0x30, func_002B26D0) {
    u32 record = arg<0>(ctx);
    ArrayPairRecord::first.set(ctx, record, 0);
    ArrayPairRecord::second.set(ctx, record, 0);
    ArrayPairRecord::count.set(ctx, record, 0);
    ArrayPairRecord::owns.set(ctx, record, 0);
    ArrayPairRecord::table.set(ctx, record, rs_array_pair_table);
    ret(ctx, record);
}

// Set, once: refused while the record holds a count.
GUEST_FUNCTION_EU(0x002B2600, 0x30, func_002B2600) {
    u32 record = arg<0>(ctx);
    if (ArrayPairRecord::count.get(ctx, record) != 0) return ret(ctx, 0);
    ArrayPairRecord::first.set(ctx, record, arg<1>(ctx));
    ArrayPairRecord::second.set(ctx, record, arg<2>(ctx));
    ArrayPairRecord::count.set(ctx, record, arg<3>(ctx));
    ArrayPairRecord::owns.set(ctx, record, (u8)arg<4>(ctx));
    ret(ctx, 1);
}

// The first array is released at its 16-byte array header, the second at its stored address.
GUEST_FUNCTION_EU(0x002B2630, 0xA0, func_002B2630) {
    u32 record = arg<0>(ctx), flags = arg<1>(ctx);
    if (record == 0) return ret(ctx, 0);
    ArrayPairRecord::table.set(ctx, record, rs_array_pair_table);
    if (ArrayPairRecord::owns.get(ctx, record) != 0) {
        u32 first = ArrayPairRecord::first.get(ctx, record), second = ArrayPairRecord::second.get(ctx, record);
        if (first != 0) call(ctx, func_00100430, self, first - 16);
        if (second != 0) call(ctx, func_00100430, self, second);
        ArrayPairRecord::owns.set(ctx, record, 0);
    }
    ArrayPairRecord::count.set(ctx, record, 0);
    rs_free_by_flags(ctx, record, flags, self);
    ret(ctx, record);
}

}  // namespace guest
