// Two factory classes that draw sprites through particle elements: class 0x4D09C0 with two sprite
// parts, class 0x4D0A40 with one; their destructors with the this-adjusting entries, their clear
// and set-up methods, and one empty method that lies with them.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

namespace {

constexpr PartClass sprite_part_9e0 = {0x004CF9E0, part_node, true, 688, func_00191820, func_00182C90, nullptr};
constexpr PartClass sprite_part_8a0 = {0x004CF8A0, part_node, true, 688, func_00191820, func_00182C90, nullptr};
constexpr PartClass sprite_part_760 = {0x004CF760, part_node, true, 624, func_00191820, func_0017F030, nullptr};
// The part at 1600 stands before the one at 352, the reverse of the order in which func_001E95E0
// appends them. The clear list below runs the other way.
constexpr FactoryPart sprite_two_parts[] = {{1600, &sprite_part_8a0}, {352, &sprite_part_9e0}};
constexpr FactoryPart sprite_one_part[] = {{352, &sprite_part_760}};
constexpr u16 sprite_two_clear[] = {352, 1600};
constexpr u16 sprite_one_clear[] = {352};

// Writes four consecutive floats, 16 bytes, which is why the two colours in func_001E95E0 lie 0x10
// apart in its frame.
void sprite_colour(GuestContext* ctx, u32 at, f32 r, f32 g, f32 b, f32 a) {
    st_f(ctx, at, r);
    st_f(ctx, at + 4, g);
    st_f(ctx, at + 8, b);
    st_f(ctx, at + 12, a);
}

}  // namespace

// The number passed must equal the length of the part table; the same holds for the clear lists.
GUEST_FUNCTION_EU(0x001E9390, 0x200, func_001E9390) { factory_destroy(ctx, DataAddr{0x004D09C0}, sprite_two_parts, 2, self); }
GUEST_FUNCTION_EU(0x001E97D0, 0x100, func_001E97D0) { factory_destroy(ctx, DataAddr{0x004D0A40}, sprite_one_part, 1, self); }
// Entry for calls made through a base that lies 160 bytes into the object.
GUEST_FUNCTION_EU(0x001E9960, 0x10, func_001E9960) { adjust_this(ctx, 160, func_001E9390); }
GUEST_FUNCTION_EU(0x001E9950, 0x10, func_001E9950) { adjust_this(ctx, 160, func_001E97D0); }

GUEST_FUNCTION_EU(0x001E9590, 0x50, func_001E9590) { factory_clear(ctx, arg<0>(ctx), sprite_two_clear, 2, self); }
GUEST_FUNCTION_EU(0x001E9710, 0x40, func_001E9710) { factory_clear(ctx, arg<0>(ctx), sprite_one_clear, 1, self); }

GUEST_FUNCTION_EU(0x001E95E0, 0x130, func_001E95E0) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x20);
    u32 white = f.at(0), blue = f.at(0x10);
    // The old attachment words are cleared before the new parts are listed.
    call(ctx, func_001B5750, self, o);
    sprite_colour(ctx, white, 1.0f, 1.0f, 1.0f, 1.0f);
    call(ctx, func_001D8070, self, o + 352, white, 0u, 64u, 32u, 32u, 8u, 15u, 10.0f);
    // Each part is set up before it is appended. The part at 352 comes first and the one at 1600
    // second, and the list loops visit them in that order.
    part_append(ctx, o, o + 352, self);
    f32 r = random_unit(ctx, self);
    // The alpha is 0.2 + 0.3 * r: r = 0 gives 0.2, r = 0.5 gives 0.35 and r = 1 gives 0.5.
    sprite_colour(ctx, blue, 0.6f, 0.9f, 1.0f, fadd(0.2f, fmul(0.3f, r)));
    call(ctx, func_001D7E20, self, o + 1600, blue, 224u, 32u, 32u, 32u, 30.0f);
    part_append(ctx, o, o + 1600, self);
}

GUEST_FUNCTION_EU(0x001E9750, 0x70, func_001E9750) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 white = f.at(0);
    call(ctx, func_001B5750, self, o);
    sprite_colour(ctx, white, 1.0f, 1.0f, 1.0f, 1.0f);
    // Same numbers as the first part of func_001E95E0 except the last, 1.0 instead of 10.0, and a
    // different set-up function. No random value is drawn.
    call(ctx, func_001D7980, self, o + 352, white, 0u, 64u, 32u, 32u, 8u, 15u, 1.0f);
    part_append(ctx, o, o + 352, self);
}

GUEST_FUNCTION_EU(0x001E97C0, 0x10, func_001E97C0) {}

}  // namespace guest
