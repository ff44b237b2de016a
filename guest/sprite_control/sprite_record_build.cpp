// Sprite record construction and storage set-up, the record's accessors, and the this-adjusting
// entries that lead from a record's or a strip piece's virtual base back to the full object.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_0014BBB0, 0x0014BBB0, 0x0014BDB0);
GUEST_DECLARE2(func_0014BC10, 0x0014BC10, 0x0014BE10);
GUEST_DECLARE2(func_0014C3D0, 0x0014C3D0, 0x0014C5E0);  // the textured element's per-item storage
GUEST_DECLARE2(func_0014C680, 0x0014C680, 0x0014C890);  // the textured element's constructor
GUEST_DECLARE2(func_00177A40, 0x00177A40, 0x001788F0);  // StripPiece destructor
GUEST_DECLARE2(func_0030D540, 0x0030D540, 0x00312440);  // StripPiece draw pass
GUEST_DECLARE_EU(func_0030D950);  // StripPiece teardown
GUEST_DECLARE_EU(func_0030F200);  // SpriteRecord destructor
GUEST_DECLARE_EU(func_0030F2D0);  // SpriteRecord release

namespace {

// this = this + the adjustment word at `word` of the base - the base's place in the object.
void sprite_record_adjust(GuestContext* ctx, u32 word, u32 place) {
    u32 base = arg<0>(ctx);
    set_reg(ctx, A0, base + ld<u32>(ctx, base + word) - place);
}

}  // namespace

GUEST_FUNCTION_EU(0x0030FAA0, 0x90, func_0030FAA0) {
    u32 record = arg<0>(ctx);
    u32 in_charge = arg<1>(ctx);
    if ((in_charge & 0xFFFF) != 0) {
        SpriteRecord::root.set(ctx, record, record + SpriteRecord::own_root);
        call(ctx, func_00141AA0, self, record + SpriteRecord::own_root);
    }
    call(ctx, func_0014C680, self, record, 0u);
    SpriteRecord::vtable.set(ctx, record, SpriteRecord::vt_record);
    u32 b = SpriteRecord::root.get(ctx, record);
    st<u32>(ctx, b + 16, SpriteRecord::vt_root);
    st<u32>(ctx, b + 20, record + SpriteRecord::own_root - b);
    SpriteRecord::storage.set(ctx, record, 0);
    ret(ctx, record);
}

// Storage for four points; position, depth and extents from them, the scales at 1.0.
GUEST_FUNCTION_EU(0x0030F9E0, 0xC0, func_0030F9E0) {
    u32 record = arg<0>(ctx);
    call(ctx, func_0014C3D0, self, record, 4u);
    u32 p = ld<u32>(ctx, record + 160);
    SpriteRecord::x.set(ctx, record, ld_f(ctx, p));
    SpriteRecord::y.set(ctx, record, ld_f(ctx, p + 4));
    SpriteRecord::depth.set(ctx, record, ld_f(ctx, record + 40));
    st_f(ctx, record + 208, fsub(ld_f(ctx, p + 8), ld_f(ctx, p)));
    st_f(ctx, record + 212, fsub(ld_f(ctx, p + 12), ld_f(ctx, p + 4)));
    for (u32 at = 216; at <= 228; at += 4) {  // no poll: four fields
        st_f(ctx, record + at, 1.0f);
    }
    for (u32 at = 232; at <= 240; at += 4) {  // no poll: three fields
        st_f(ctx, record + at, 0.0f);
    }
    for (u32 at = 244; at <= 264; at += 4) {  // no poll: six fields
        st_f(ctx, record + at, 1.0f);
    }
    st<u32>(ctx, record + 268, 0);
    st<u32>(ctx, record + 272, 0);
    st<u32>(ctx, record + 276, 0);
}

GUEST_FUNCTION_EU(0x00310310, 0x10, func_00310310) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 196)); }
GUEST_FUNCTION_EU(0x00310320, 0x10, func_00310320) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 200)); }
GUEST_FUNCTION_EU(0x00310330, 0x10, func_00310330) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 204)); }
GUEST_FUNCTION_EU(0x00310340, 0x10, func_00310340) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 216)); }
GUEST_FUNCTION_EU(0x00310350, 0x10, func_00310350) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 220)); }
GUEST_FUNCTION_EU(0x00310360, 0x10, func_00310360) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 224)); }
GUEST_FUNCTION_EU(0x00310370, 0x10, func_00310370) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 228)); }
GUEST_FUNCTION_EU(0x00310380, 0x10, func_00310380) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 240)); }
GUEST_FUNCTION_EU(0x00310390, 0x10, func_00310390) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 252)); }
GUEST_FUNCTION_EU(0x003103A0, 0x10, func_003103A0) { st_f(ctx, arg<0>(ctx) + 252, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x003103B0, 0x10, func_003103B0) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 256)); }
GUEST_FUNCTION_EU(0x003103C0, 0x10, func_003103C0) { st_f(ctx, arg<0>(ctx) + 256, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x003103D0, 0x10, func_003103D0) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 260)); }
GUEST_FUNCTION_EU(0x003103E0, 0x10, func_003103E0) { st_f(ctx, arg<0>(ctx) + 260, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x003103F0, 0x10, func_003103F0) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 272)); }
GUEST_FUNCTION_EU(0x00310400, 0x10, func_00310400) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 276)); }
GUEST_FUNCTION_EU(0x00310410, 0x10, func_00310410) { ret(ctx, ld<u8>(ctx, arg<0>(ctx) + 268) & 3u); }
GUEST_FUNCTION_EU(0x00310420, 0x10, func_00310420) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 152)); }

// Entries from a record's RootObject (at +284 of a complete record).
GUEST_FUNCTION_EU(0x00310430, 0x10, func_00310430) {
    sprite_record_adjust(ctx, 20, SpriteRecord::own_root);
    jump(ctx, func_0014BBB0);
}
GUEST_FUNCTION_EU(0x00310440, 0x10, func_00310440) {
    sprite_record_adjust(ctx, 20, SpriteRecord::own_root);
    jump(ctx, func_0014BC10);
}
GUEST_FUNCTION_EU(0x00310450, 0x10, func_00310450) {
    sprite_record_adjust(ctx, 20, SpriteRecord::own_root);
    jump(ctx, func_0030F2D0);
}
GUEST_FUNCTION_EU(0x00310460, 0x10, func_00310460) {
    sprite_record_adjust(ctx, 20, SpriteRecord::own_root);
    jump(ctx, func_0030F200);
}
// Entries from a strip piece's RootObject (+84) and VertexStream (+112).
GUEST_FUNCTION_EU(0x00310470, 0x10, func_00310470) {
    sprite_record_adjust(ctx, 20, StripPiece::own_root);
    jump(ctx, func_0030D950);
}
GUEST_FUNCTION_EU(0x00310480, 0x10, func_00310480) {
    sprite_record_adjust(ctx, 20, StripPiece::own_root);
    jump(ctx, func_00177A40);
}
GUEST_FUNCTION_EU(0x00310490, 0x10, func_00310490) {
    sprite_record_adjust(ctx, 416, StripPiece::own_stream);
    jump(ctx, func_0030D540);
}
GUEST_FUNCTION_EU(0x003104A0, 0x10, func_003104A0) {
    sprite_record_adjust(ctx, 416, StripPiece::own_stream);
    jump(ctx, func_00177A40);
}
GUEST_FUNCTION_EU(0x003104B0, 0x10, func_003104B0) { ret(ctx, 0x004B7D48); }
GUEST_FUNCTION_EU(0x003104C0, 0x10, func_003104C0) {}

}  // namespace guest
