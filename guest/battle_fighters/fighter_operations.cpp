// The Fighter's small virtual operations, its two direct accessors, a sound-bank operation beside
// them, and the this-adjusting entries through which its secondary tables reach them.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // ModeManager: 288-byte record
GUEST_DECLARE_EU(func_001C0FA0);  // clash event operation on the ModeManager part
GUEST_DECLARE_EU(func_001E8970);  // ModeManager operation
GUEST_DECLARE_EU(func_001EEA50);  // sound holder set-up
GUEST_DECLARE_EU(func_003188D0);
GUEST_DECLARE_EU(func_003188F0);
GUEST_DECLARE_EU(func_00318910);
GUEST_DECLARE_EU(func_002E3C30);  // gauge display operation
GUEST_DECLARE_EU(func_002E8E40);
GUEST_DECLARE_EU(func_002E8E50);
GUEST_DECLARE_EU(func_002EA6C0);  // start poll
GUEST_DECLARE_EU(func_002EACD0);  // release
GUEST_DECLARE_EU(func_002EBE40);
GUEST_DECLARE_EU(func_002EBE60);
GUEST_DECLARE_EU(func_002EBE80);
GUEST_DECLARE_EU(func_002EBEA0);
GUEST_DECLARE_EU(func_002EBEC0);

// A Matrix4 returned by value: the identity, then the four rows of `source`.
static void operations_matrix_out(GuestContext* ctx, u32 result, u32 source, u32 self) {
    call(ctx, func_002AC130, self, result);
    for (u32 row = 0; row < 64; row += 16) st128(ctx, result + row, ld128(ctx, source + row));  // no poll: four rows
}

static void operations_record_matrix(GuestContext* ctx, u32 index_offset, u32 self) {
    u32 result = arg<0>(ctx), f = arg<1>(ctx);
    u32 r = call(ctx, func_00151560, self, f + Fighter::display_part, (u32)ld<u16>(ctx, f + index_offset));
    operations_matrix_out(ctx, result, r + 64, self);
}

GUEST_FUNCTION2(0x002EAF00, 0x30, 0x002EF6F0, 0x30, func_002EAF00) {
    u32 link = call(ctx, func_002EC980, self, arg<0>(ctx));
    u32 side = call(ctx, func_002EC3A0, self, link);
    ret(ctx, call(ctx, func_002EC550, self, side, 0u));
}

GUEST_FUNCTION_EU(0x002EA800, 0x20, func_002EA800) { st<u32>(ctx, arg<0>(ctx) + 35096, 0x3DCCCCCD); }

GUEST_FUNCTION_EU(0x002EBB60, 0x10, func_002EBB60) {}
GUEST_FUNCTION_EU(0x002EBB70, 0x10, func_002EBB70) {}
GUEST_FUNCTION_EU(0x002EBCC0, 0x10, func_002EBCC0) {}
GUEST_FUNCTION_EU(0x002EBCD0, 0x10, func_002EBCD0) {}
GUEST_FUNCTION_EU(0x002EBB80, 0x10, func_002EBB80) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x002EBC30, 0x10, func_002EBC30) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002EBE30, 0x10, func_002EBE30) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x002EBEC0, 0x10, func_002EBEC0) { ret(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x002EBB90, 0x50, func_002EBB90) {
    operations_matrix_out(ctx, arg<0>(ctx), Fighter::transform.get(ctx, arg<1>(ctx)), self);
}
GUEST_FUNCTION_EU(0x002EBBE0, 0x50, func_002EBBE0) {
    operations_matrix_out(ctx, arg<0>(ctx), Fighter::transform.get(ctx, arg<1>(ctx)), self);
}

GUEST_FUNCTION_EU(0x002EBC40, 0x10, func_002EBC40) {
    u32 f = arg<0>(ctx);
    st128(ctx, f + FighterBase::vector_a, ld128(ctx, Fighter::transform.get(ctx, f) + 48));
}

GUEST_FUNCTION_EU(0x002EBC50, 0x70, func_002EBC50) {
    u32 f = arg<0>(ctx);
    u32 t = Fighter::transform.get(ctx, f) + 48, p = f + FighterBase::vector_a, m = f + FighterBase::vector_b;
    for (u32 i = 0; i < 12; i += 4) st_f(ctx, m + i, fsub(ld_f(ctx, t + i), ld_f(ctx, p + i)));  // no poll: x, y, z
    Vector4::w.set(ctx, m, 1.0f);
}

GUEST_FUNCTION_EU(0x002EBD30, 0x60, func_002EBD30) { operations_record_matrix(ctx, 1024, self); }
GUEST_FUNCTION_EU(0x002EBD90, 0x60, func_002EBD90) { operations_record_matrix(ctx, 2252, self); }

GUEST_FUNCTION_EU(0x002EBD00, 0x30, func_002EBD00) {
    ret(ctx, call(ctx, func_001419B0, self, Fighter::root_object.get(ctx, arg<0>(ctx))) == 1 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002EBDF0, 0x40, func_002EBDF0) {
    u32 root = Fighter::root_object.get(ctx, arg<0>(ctx));
    ret(ctx, (vcall(ctx, root, 16, 32, self) & 0xFF) == 0 ? 1 : 0);
}

// Operations of the ModeManager part, handed on with the other arguments as they are.
static void operations_on_part(GuestContext* ctx, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) + Fighter::display_part);
    jump(ctx, fn);
}
GUEST_FUNCTION_EU(0x002EBE40, 0x20, func_002EBE40) { operations_on_part(ctx, func_001E8970); }
GUEST_FUNCTION_EU(0x002EBE60, 0x20, func_002EBE60) { operations_on_part(ctx, func_003188D0); }
GUEST_FUNCTION_EU(0x002EBE80, 0x20, func_002EBE80) { operations_on_part(ctx, func_003188F0); }
GUEST_FUNCTION_EU(0x002EBEA0, 0x20, func_002EBEA0) { operations_on_part(ctx, func_00318910); }

GUEST_FUNCTION_EU(0x002EBCE0, 0x20, func_002EBCE0) {
    u32 bank = arg<0>(ctx), source = arg<1>(ctx);
    st_f(ctx, bank + 144, ld_f(ctx, source + 144));
    call(ctx, func_001EEA50, self, bank, source);
}

// This-adjusting entries: $a0 moves from the secondary part to the Fighter (or its part). The
// Japanese table, 0x2F0920 to 0x2F0A40, keeps their order with its own two entries after the
// second -128 one (fighter_entries.cpp): it ends at func_002EC220's twin, and the entries after
// that one have no Japanese place.
static void operations_adjust(GuestContext* ctx, s32 by, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) + (u32)by);
    jump(ctx, fn);
}
static void operations_adjust_root(GuestContext* ctx, u32 to, GuestFunction fn) {
    u32 root = arg<0>(ctx);
    set_reg(ctx, A0, root + (u32)RootObject::adjust.get(ctx, root) - to);
    jump(ctx, fn);
}
GUEST_FUNCTION2(0x002EC1C0, 0x10, 0x002F09C0, 0x10, func_002EC1C0) { operations_adjust(ctx, -128, func_002E3C30); }
GUEST_FUNCTION2(0x002EC1D0, 0x10, 0x002F09D0, 0x10, func_002EC1D0) { operations_adjust(ctx, -128, func_002EBE40); }
GUEST_FUNCTION2(0x002EC1E0, 0x10, 0x002F0A00, 0x10, func_002EC1E0) { operations_adjust(ctx, -128, func_002EA6C0); }
GUEST_FUNCTION2(0x002EC1F0, 0x10, 0x002F0A10, 0x10, func_002EC1F0) { operations_adjust(ctx, -128, func_002EACD0); }
GUEST_FUNCTION2(0x002EC200, 0x10, 0x002F0A20, 0x10, func_002EC200) { operations_adjust(ctx, -128, func_002EBED0); }
GUEST_FUNCTION2(0x002EC210, 0x10, 0x002F0A30, 0x10, func_002EC210) { operations_adjust(ctx, -128, func_002E8E40); }
GUEST_FUNCTION2(0x002EC220, 0x10, 0x002F0A40, 0x10, func_002EC220) { operations_adjust(ctx, -128, func_002E8E50); }
GUEST_FUNCTION_EU(0x002EC230, 0x10, func_002EC230) { operations_adjust(ctx, -128, func_002EBE60); }
GUEST_FUNCTION_EU(0x002EC240, 0x10, func_002EC240) { operations_adjust(ctx, -128, func_002EBE80); }
GUEST_FUNCTION_EU(0x002EC250, 0x10, func_002EC250) { operations_adjust(ctx, -128, func_002EBEA0); }
GUEST_FUNCTION_EU(0x002EC260, 0x10, func_002EC260) { operations_adjust(ctx, -128, func_002EBEC0); }
GUEST_FUNCTION2(0x002EC1A0, 0x10, 0x002F09A0, 0x10, func_002EC1A0) { operations_adjust(ctx, -416, func_002EBED0); }
GUEST_FUNCTION2(0x002EC1B0, 0x10, 0x002F09B0, 0x10, func_002EC1B0) { operations_adjust(ctx, -832, func_002EBED0); }
GUEST_FUNCTION_EU(0x002EC290, 0x20, func_002EC290) { operations_adjust(ctx, -34464, func_002EBED0); }
GUEST_FUNCTION2(0x002EC140, 0x20, 0x002F0940, 0x20, func_002EC140) { operations_adjust_root(ctx, Fighter::own_root, func_002EBE60); }
GUEST_FUNCTION2(0x002EC160, 0x20, 0x002F0960, 0x20, func_002EC160) { operations_adjust_root(ctx, Fighter::own_root, func_002EACD0); }
GUEST_FUNCTION2(0x002EC180, 0x20, 0x002F0980, 0x20, func_002EC180) { operations_adjust_root(ctx, Fighter::own_root, func_002EBED0); }
GUEST_FUNCTION2(0x002EC120, 0x20, 0x002F0920, 0x20, func_002EC120) { operations_adjust_root(ctx, 35312, func_001C0FA0); }

}  // namespace guest
