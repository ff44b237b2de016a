// The factory classes' clear methods from 0x17F190 to 0x180840 (and one further on), and the set-up
// methods of that stretch whose parts are common parts.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// Byte offsets of parts within the object. factory_clear gets a bare pointer, so the count passed
// beside it has to equal the length of the list.
constexpr u16 clear_352[] = {352}, clear_352_992[] = {352, 992}, clear_384[] = {384}, clear_384_1984[] = {384, 1984};

// Resets the part at +384 with its entry id but, unlike common_part_setup, does not append it, so
// that the caller can adjust the part first and append it last.
void clear_setup_common(GuestContext* ctx, u32 o, u32 id, u32 ra) { call(ctx, func_001EAC90, ra, o + 384, id); }

}  // namespace

GUEST_FUNCTION_EU(0x0017F1A0, 0x40, func_0017F1A0) { factory_clear(ctx, arg<0>(ctx), clear_352, 1, self); }
GUEST_FUNCTION_EU(0x0017F2F0, 0x50, func_0017F2F0) { factory_clear(ctx, arg<0>(ctx), clear_352_992, 2, self); }
GUEST_FUNCTION_EU(0x0017F540, 0x50, func_0017F540) { factory_clear(ctx, arg<0>(ctx), clear_352_992, 2, self); }
GUEST_FUNCTION_EU(0x0017F7E0, 0x40, func_0017F7E0) { factory_clear(ctx, arg<0>(ctx), clear_352, 1, self); }
// Each set-up method below begins where one of these clear methods ends, and the two name the same
// part offsets: this one ends at 0x0017F910, where the set-up of the part at +384 starts. A part
// added to or moved in one has to change in the other.
GUEST_FUNCTION_EU(0x0017F8D0, 0x40, func_0017F8D0) { factory_clear(ctx, arg<0>(ctx), clear_384, 1, self); }
GUEST_FUNCTION_EU(0x0017F9E0, 0x40, func_0017F9E0) { factory_clear(ctx, arg<0>(ctx), clear_384, 1, self); }
GUEST_FUNCTION_EU(0x0017FA60, 0x40, func_0017FA60) { factory_clear(ctx, arg<0>(ctx), clear_384, 1, self); }
GUEST_FUNCTION_EU(0x0017FC00, 0x50, func_0017FC00) { factory_clear(ctx, arg<0>(ctx), clear_384_1984, 2, self); }
GUEST_FUNCTION_EU(0x0017FCE0, 0x40, func_0017FCE0) { factory_clear(ctx, arg<0>(ctx), clear_384, 1, self); }
GUEST_FUNCTION_EU(0x0017FD60, 0x50, func_0017FD60) { factory_clear(ctx, arg<0>(ctx), clear_384_1984, 2, self); }
GUEST_FUNCTION_EU(0x0017FE60, 0x40, func_0017FE60) { factory_clear(ctx, arg<0>(ctx), clear_384, 1, self); }
GUEST_FUNCTION_EU(0x001802E0, 0x40, func_001802E0) { factory_clear(ctx, arg<0>(ctx), clear_352, 1, self); }
GUEST_FUNCTION_EU(0x001803D0, 0x40, func_001803D0) { factory_clear(ctx, arg<0>(ctx), clear_352, 1, self); }
GUEST_FUNCTION_EU(0x00180480, 0x40, func_00180480) { factory_clear(ctx, arg<0>(ctx), clear_384, 1, self); }
GUEST_FUNCTION_EU(0x00180500, 0x40, func_00180500) { factory_clear(ctx, arg<0>(ctx), clear_352, 1, self); }

// Entered at +0x10 with the object in $s0 and its 32-byte frame open ($s0 at +0, $ra at +16).
GUEST_FUNCTION_EU(0x001825F0, 0x50, func_001825F0) {
    // Both entries share the body. Only the inner one has a guest frame to close, so it alone
    // restores $ra and $s0 and gives back the 32 bytes at the end.
    bool inner = entry == self + 0x10;
    u32 o = inner ? reg(ctx, S0) : arg<0>(ctx);
    part_release(ctx, o + 384, self);
    part_release(ctx, o + 1792, self);
    call(ctx, func_001B56D0, self, o);
    if (inner) {
        static constexpr SavedRegister saved[] = {{RA, 16, false}, {S0, 0, false}};
        frame_leave(ctx, 32, saved, 2);
    }
}
GUEST_ENTRY_EU(0x00182600, func_001825F0);

GUEST_FUNCTION_EU(0x0017F910, 0x50, func_0017F910) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    clear_setup_common(ctx, o, 38, self);
    // Byte 1332 of the part: 384 + 1332 = 1716. It is set after the reset and before the part is
    // appended.
    st<u8>(ctx, o + 1716, 1);
    part_append(ctx, o, o + 384, self);
}

GUEST_FUNCTION_EU(0x0017FA20, 0x40, func_0017FA20) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    common_part_setup(ctx, o, 384, 36, self);
}

GUEST_FUNCTION_EU(0x0017FAA0, 0x40, func_0017FAA0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    ext_part_setup(ctx, o, 384, 37, self);
}

// Both float calls go to the part at +384.
GUEST_FUNCTION_EU(0x0017FC50, 0x90, func_0017FC50) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    ext_part_setup(ctx, o, 384, 35, self);
    part_slot(ctx, o + 384, 328, self, 0.0f);
    // The second part starts 1600 bytes after the first and uses the same entry id, 35.
    ext_part_setup(ctx, o, 1984, 35, self);
    part_slot(ctx, o + 384, 328, self, 1.5f);
}

GUEST_FUNCTION_EU(0x0017FD20, 0x40, func_0017FD20) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    ext_part_setup(ctx, o, 384, 33, self);
}

GUEST_FUNCTION_EU(0x0017FDB0, 0x80, func_0017FDB0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    ext_part_setup(ctx, o, 384, 32, self);
    part_slot(ctx, o + 384, 328, self, 0.0f);
    st<u8>(ctx, o + 1716, 1);
    ext_part_setup(ctx, o, 1984, 34, self);
    // The same byte of the second part as +1716 is of the first: 1984 + 1332 = 3316.
    st<u8>(ctx, o + 3316, 1);
}

GUEST_FUNCTION_EU(0x0017FEA0, 0x50, func_0017FEA0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    clear_setup_common(ctx, o, 31, self);
    st<u8>(ctx, o + 1716, 1);
    // The alpha test preset goes to the address 96 bytes into the part, 384 + 96 = 480, before the
    // part joins the list.
    call(ctx, func_001EA5B0, self, o + 480);
    part_append(ctx, o, o + 384, self);
}

GUEST_FUNCTION_EU(0x001804C0, 0x40, func_001804C0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    common_part_setup(ctx, o, 384, 26, self);
}

}  // namespace guest
