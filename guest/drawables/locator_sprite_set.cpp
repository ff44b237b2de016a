// The locator sprite set: one sprite drawable with an instance at every locator of the layout
// owner's second list whose name has the set's prefix, and the motion record its class animates.
#include "guest/drawables/drawables.h"

namespace guest {

namespace {

// Calls visit(record) for every matching locator, in order; the count is read again each time.
template <class Visit>
void locator_sprite_set_each(GuestContext* ctx, u32 owner, u32 length, u32 self, Visit visit) {
    // The count and the record base are both read from the owner again on every pass, so no
    // address is held across the calls made in between.
    for (u32 i = 0; i < LayoutOwner::second_count.get(ctx, owner); ++i) {
        poll(ctx);
        u32 record = LayoutOwner::second_records.get(ctx, owner) + LayoutOwner::locator_size * i;
        // Compares only the first `length` characters, so a name that runs on past the prefix
        // still matches, while a shorter one fails at its terminator.
        if (call(ctx, strncmp, self, LocatorSpriteSet::prefix, record + LayoutOwner::locator_name, length) == 0)
            visit(record);
    }
}

}  // namespace

GUEST_FUNCTION_EU(0x00304C10, 0x290, func_00304C10) {
    u32 set = arg<0>(ctx);
    u32 owner = arg<1>(ctx);
    u32 length = call(ctx, strlen, self, LocatorSpriteSet::prefix);
    u32 n = 0;
    // First of two passes with the same test: func_002BCD20 below takes the number of instances,
    // so it must be known before the first is placed.
    locator_sprite_set_each(ctx, owner, length, self, [&](u32) { ++n; });
    if (n != 0) {
        u32 d = call(ctx, func_00100670, self, TwinkleField::size_of);
        if (d != 0) {
            call(ctx, func_00303970, self, d);
            drawable_store_vtables(ctx, d, TwinkleField::vt);
            TwinkleField::stream.set(ctx, d, 0);
            TwinkleField::timer.set(ctx, d, 0.0f);
            TwinkleField::count.set(ctx, d, 0);
            call(ctx, func_002CF1B0, self, d + TwinkleField::colour.offset, 128u, 128u, 128u, 128u);
            TwinkleField::lowest.set(ctx, d, 0);
            TwinkleField::span.set(ctx, d, 0);
            LocatorSpriteSet::drawable.set(ctx, set, d);
            Frame f(ctx, 0x20);
            u32 colour = f.at(0), position = f.at(0x10);
            st<u32>(ctx, colour, 0x80807050u);  // bytes 0x50, 0x70, 0x80, 0x80
            ctx->fpr[12] = 20.0f;
            call(ctx, func_002BCD20, self, d, n, set + LocatorSpriteSet::rect, colour, 64u, 128u);
            // j numbers matches, not locators: matches at locators 2 and 5 become instances 0 and
            // 1, which keeps j below n.
            u32 j = 0;
            locator_sprite_set_each(ctx, owner, length, self, [&](u32 record) {
                drawables_copy_vec(ctx, position, record + 48);
                call(ctx, func_002BCAB0, self, d, j, position);
                ++j;
            });
        }
    }
    // Made even when no locator matched or the drawable's allocation gave 0. If this allocation
    // gives 0, that 0 is stored below, and func_00304930 tests for it before stepping the motion.
    u32 m = call(ctx, func_00100670, self, SpriteSetMotion::size_of);
    if (m != 0) {
        st<u32>(ctx, m, 0);
        st<u32>(ctx, m + 4, 0);
        call(ctx, func_002AC130, self, m + 16);
        call(ctx, func_002AC130, self, m + 80);
        drawables_set_vec(ctx, m + 144, 0.0f, 0.0f, 0.0f, 1.0f);
        drawables_set_vec(ctx, m + 160, 0.0f, 0.0f, 0.0f, 1.0f);
        call(ctx, func_002AC130, self, m + 176);
    }
    LocatorSpriteSet::motion.set(ctx, set, m);
}

// The drawable is deleted through its own table with flag 1, while the motion record goes straight
// to func_001004B0. Both fields end at 0, so a second release skips the drawable.
void locator_sprite_set_release(GuestContext* ctx, u32 set, u32 self) {
    u32 d = LocatorSpriteSet::drawable.get(ctx, set);
    if (d != 0) vcall(ctx, d, 8, DrawableBase::slot_delete, self, 1u);
    LocatorSpriteSet::drawable.set(ctx, set, 0);
    call(ctx, func_001004B0, self, LocatorSpriteSet::motion.get(ctx, set));
    LocatorSpriteSet::motion.set(ctx, set, 0);
}

GUEST_FUNCTION_EU(0x00304BC0, 0x50, func_00304BC0) { locator_sprite_set_release(ctx, arg<0>(ctx), self); }

}  // namespace guest
