// Set-ups of the factory classes that keep their parts as 400-byte part records, a set-up that
// resets only the list, and a forwarder of a time value to every listed part.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

GUEST_DECLARE_EU(func_001B1730);  // part-record append
GUEST_DECLARE_EU(func_001B16A0);  // part-record start
GUEST_DECLARE_EU(func_001B4FF0);  // part list reset (second copy)
GUEST_DECLARE_EU(func_001B5170);  // every listed part's slot +96 with a float
GUEST_DECLARE_EU(func_00141B60);  // object-tree evaluation step

namespace {

struct RecordEntry {
    u8 id, word, half;
    f32 value;
    u32 value_at;  // 0, or the guest address the float is read from
};

void records_setup(GuestContext* ctx, u32 o, const RecordEntry (&entries)[3], u32 n, u32 ra) {
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        const RecordEntry& e = entries[i];
        f32 v = e.value_at != 0 ? ld_f(ctx, e.value_at) : e.value;
        call(ctx, func_001B1730, ra, o, (u32)e.id, (u32)e.word, (u32)e.half, v);
    }
    call(ctx, func_001B16A0, ra, o);
}

}  // namespace

GUEST_FUNCTION_EU(0x001F2780, 0x30, func_001F2780) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B4FF0, self, o);
    st<u16>(ctx, o + 380, 0);
    st<u16>(ctx, o + 382, 30);
}

GUEST_FUNCTION_EU(0x001F27B0, 0xA0, func_001F27B0) {
    u32 o = arg<0>(ctx);
    static constexpr RecordEntry entries[3] = {{3, 2, 0, 17.0f, 0}, {5, 0, 0, 0.0f, 0}, {}};
    records_setup(ctx, o, entries, 2, self);
    // The second base is evaluated again only when its factor is not already 3.
    if (ld_f(ctx, o + 180) == 3.0f) return;
    st<u32>(ctx, o + 200, 0);
    st<u32>(ctx, o + 196, 0);
    st<u8>(ctx, o + 192, 0);
    st_f(ctx, o + 180, 3.0f);
    call(ctx, func_00141B60, self, o + FactoryObject::second, fmul(3.0f, ld_f(ctx, o + 184)));
}

GUEST_FUNCTION_EU(0x001F2850, 0x20, func_001F2850) {
    call(ctx, func_001B5170, self, arg<0>(ctx), arg_f<0>(ctx));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001F2DF0, 0x80, func_001F2DF0) {
    static constexpr RecordEntry entries[3] = {{26, 2, 0, 10.0f, 0}, {27, 2, 0, 0.0f, 0x004B42E0}, {28, 0, 0, 0.0f, 0}};
    records_setup(ctx, arg<0>(ctx), entries, 3, self);
}
GUEST_FUNCTION_EU(0x001F2E70, 0x80, func_001F2E70) {
    static constexpr RecordEntry entries[3] = {{23, 2, 0, 10.0f, 0}, {24, 2, 0, 0.0f, 0x004B42D8}, {25, 0, 0, 0.0f, 0}};
    records_setup(ctx, arg<0>(ctx), entries, 3, self);
}
GUEST_FUNCTION_EU(0x001F2EF0, 0x80, func_001F2EF0) {
    static constexpr RecordEntry entries[3] = {{20, 2, 0, 10.0f, 0}, {21, 2, 0, 0.0f, 0x004B42D0}, {22, 0, 0, 0.0f, 0}};
    records_setup(ctx, arg<0>(ctx), entries, 3, self);
}

}  // namespace guest
